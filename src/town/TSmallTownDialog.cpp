/*
 * Supplies the common life of a small town dialog: background first, then the derived class's
 * controls, then Finish, which adds the status line and buttons and attaches everything.
 * HandleEvent reads the status line without a null test, so Finish must have run before events
 * arrive.
 */
#include "town/TSmallTownDialog.h"

#include <algorithm>

#include "engine/core/ScanCodes.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "platform/Clock.h"
#include "town/TownDialogCommon.h"

namespace {
constexpr int PICTURE_TYPE = 0x800;
constexpr int STATUS_X = 8, STATUS_Y = 363, STATUS_W = 312, STATUS_H = 17;
}  // namespace

TSmallTownDialog::TSmallTownDialog(const char* backgroundPicture)
    : TStandardDialog(X, Y, WIDTH, HEIGHT, WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW) {
  Own(new TPicture(0, 0, WIDTH, HEIGHT, BACKGROUND, backgroundPicture, PICTURE_TYPE));
}

TSmallTownDialog::~TSmallTownDialog() { DeleteWidgets(); }

void TSmallTownDialog::Finish(TSpriteWidget* animation, int captionCategory, bool buyOpen) {
  animation_ = animation;
  Own(new TPicture(STATUS_X, STATUS_Y, STATUS_W, STATUS_H, STATUS_PICTURE, "StatBar.pcx", PICTURE_TYPE));
  statusLine_ = Own(new TTextWidget(STATUS_X, STATUS_Y, STATUS_W, STATUS_H, "", "smalfont.fnt", 1, STATUS_LINE, 1, 0));
  buy_ = Own(new TButton(42, 312, 64, 30, BUY, "iBUY30.def", 0, 1, true, SCAN_ENTER, 0));
  Own(new TButton(224, 312, 64, 30, CANCEL, "iCancel.def", 0, 1, true, SCAN_ESCAPE, 0));
  AttachAllWidgets();
  if (!CurrentPlayerIsLocalHuman()) buy_->SetEnabled(false);
  ShowCaptionTexts(this, captionCategory);
  ColourForLocalPlayer(*this);
  // Inactivity is set apart from the disabling above; BuyOpen needs both to be absent.
  if (!buyOpen) MakeInactive(*buy_);
  nextAnimationTime_ = platform::TimeGetTime() + ANIMATION_STEP_MS;
}

bool TSmallTownDialog::BuyOpen() const {
  return buy_ && (buy_->flags & WIDGET_ACTIVE) && !(buy_->flags & (WIDGET_NO_HIT | WIDGET_DISABLED));
}

void TSmallTownDialog::StepAnimation() {
  const uint32_t now = platform::TimeGetTime();
  // The signed difference keeps the comparison right when the 32-bit millisecond counter wraps:
  // due at 0xFFFFFFF0 and now 0x10 gives 32, not a huge negative gap.
  if (static_cast<int32_t>(now - nextAnimationTime_) < 0) return;
  // For a step due at 1000, a call at 1030 sets the next to 1100 and a call at 1250 sets it to
  // 1250, so a long stall does not queue the missed steps.
  nextAnimationTime_ += std::max<uint32_t>(now - nextAnimationTime_, ANIMATION_STEP_MS);
  if (animation_) animation_->SetFrame(animation_->frame + 1);
  Redraw(true, -ALL_IDS, ALL_IDS);
}

int TSmallTownDialog::HandleEvent(InputEvent& event) {
  const int answer = TStandardDialog::HandleEvent(event);
  if (answer != EVENT_UNUSED) return answer;
  if (event.type == EVENT_MOUSE_MOVE) {
    if (hover_.Changed(*this, event)) {
      statusLine_->SetText(StatusTextFor(hover_.id).c_str());
      // The two status ids are neighbours, so this range redraws the bar and then its text.
      Redraw(false, STATUS_PICTURE, STATUS_LINE);
      if (heroWindowManager) heroWindowManager->UpdateScreenRect(x + STATUS_X, y + STATUS_Y, STATUS_W, STATUS_H);
    }
    // Mouse moves return here and do not step the animation.
    return EVENT_USED;
  }
  if (event.type == EVENT_COMMAND && event.subtype == CMD_RIGHT_CLICK) OnRightClick(event.item);
  StepAnimation();
  return EVENT_USED;
}
