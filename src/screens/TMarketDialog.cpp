// What the five market dialogs share: the frame and common controls, the resource lists, the
// selection protocol, the amount controls, the mode buttons and the status line.
#include <algorithm>

#include "engine/core/FormatString.h"
#include "engine/core/ScanCodes.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "screens/MarketState.h"
#include "screens/TMarketDialogs.h"
#include "world/Game.h"
#include "world/Player.h"
#include "world/Town.h"
#include "world/tables/ArtifactTraits.h"

namespace {

constexpr int PICTURE_TYPE = 0x800;
constexpr int BUTTON_TYPE = 2;
constexpr int SPRITE_TYPE = 16;
constexpr int SMALL_TEXT_COLOUR = 1;
constexpr int TITLE_COLOUR = 7;
constexpr int TEXT_AFTER_TRADE = 163, TEXT_BEFORE_TRADE = 164;
constexpr int TEXT_UNITS = 161, TEXT_UNIT = 162;
// Relative to the dialog's corner; ShowStatusText adds the window position when it updates the
// screen.
constexpr int STATUS_X = 8, STATUS_Y = 568, STATUS_W = 585, STATUS_H = 18;

// The resource places of the two lists: icon, frame and label corners by resource.
struct ListPlace {
  int iconX, iconY, frameX, frameY, labelX, labelY;
};
constexpr ListPlace LEFT_PLACES[7] = {{58, 190, 37, 180, 41, 230},   {141, 190, 120, 180, 124, 230},
                                      {223, 190, 203, 180, 207, 230}, {58, 269, 37, 259, 41, 309},
                                      {141, 269, 120, 259, 124, 309}, {223, 269, 203, 259, 207, 309},
                                      {141, 348, 120, 338, 124, 388}};
constexpr int RIGHT_SHIFT_X = 288;  // the right list stands this far right of the left one

// Works on a copy, so the left table stays unchanged. For resource 0 the right icon moves from 58
// to 346 and the frame from 37 to 325. Labels move by 287 and not 288, from 41 to 328.
ListPlace PlaceOf(bool left, int r) {
  ListPlace p = LEFT_PLACES[r];
  if (!left) {
    p.iconX += RIGHT_SHIFT_X;
    p.frameX += RIGHT_SHIFT_X;
    p.labelX += 287;
  }
  return p;
}

}  // namespace

TMarketDialog::TMarketDialog(int x, int y, int mode)
    : TStandardDialog(x, y, WIDTH, HEIGHT, WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW), mode_(mode) {
  controls.reserve(144);
  // Registers the dialog under its mode, which is how the slider callback finds it again.
  if (mode >= 0 && mode < MARKET_MODE_COUNT) marketState.dialogs[static_cast<size_t>(mode)] = this;
}

TMarketDialog::~TMarketDialog() {
  // Clears the entry only if it is still this dialog's, so a successor registered under the same
  // mode is kept.
  if (mode_ >= 0 && mode_ < MARKET_MODE_COUNT && marketState.dialogs[static_cast<size_t>(mode_)] == this)
    marketState.dialogs[static_cast<size_t>(mode_)] = nullptr;
  DeleteWidgets();
}

// --- Building ---

void TMarketDialog::AddBackground(const char* picture) {
  Add(new TPicture(0, 0, WIDTH, HEIGHT, BACKGROUND, picture, PICTURE_TYPE));
}

// Texts start empty and get their content by id through SetText during Refresh.
void TMarketDialog::AddText(int x, int y, int w, int h, int id) {
  Add(new TTextWidget(x, y, w, h, "", "smalfont.fnt", SMALL_TEXT_COLOUR, id, 1, 0));
}

void TMarketDialog::AddTitleAndHint(int hintX, int hintY) {
  Add(new TTextWidget(0, 15, WIDTH, 30, "", "bigfont.fnt", TITLE_COLOUR, TITLE, 1, 0));
  Add(new TTextWidget(hintX, hintY, 250, 77, "", "smalfont.fnt", SMALL_TEXT_COLOUR, HINT, 5, 0));
}

TWidget* TMarketDialog::AddButton(int x, int y, int id, const char* sprite) {
  return Add(new TButton(x, y, 64, 32, id, sprite, 0, 1, false, 0, BUTTON_TYPE));
}

// Control ids run in step with the resources: the list's first id plus r. The same r picks the
// sprite frame.
void TMarketDialog::AddResourceIcons(bool left) {
  for (int r = 0; r < 7; ++r) {
    const ListPlace p = PlaceOf(left, r);
    Add(new TSpriteWidget(p.iconX, p.iconY, 32, 32, (left ? LEFT_ICONS : RIGHT_ICONS) + r, "resource.def", r, 0,
                          false, 0, SPRITE_TYPE));
  }
}

void TMarketDialog::AddResourceLabels(bool left) {
  for (int r = 0; r < 7; ++r) {
    const ListPlace p = PlaceOf(left, r);
    AddText(p.labelX, p.labelY, 66, 20, (left ? LEFT_LABELS : RIGHT_LABELS) + r);
  }
}

void TMarketDialog::AddResourceFrames(bool left) {
  for (int r = 0; r < 7; ++r) {
    const ListPlace p = PlaceOf(left, r);
    Add(new TPicture(p.frameX, p.frameY, 74, 70, (left ? LEFT_FRAMES : RIGHT_FRAMES) + r, "TPMrkSe1.pcx",
                     PICTURE_TYPE));
  }
}

void TMarketDialog::AddResourceList(bool left) {
  AddResourceIcons(left);
  AddResourceLabels(left);
  AddResourceFrames(left);
}

// The callback captures the mode and not the dialog, and looks the dialog up on each move. After
// the destructor has cleared the entry, a late call finds null and does nothing. The initial 11
// positions are replaced by Select once a rate is known.
void TMarketDialog::AddSlider() {
  slider_ = Add(new TSlider(
      231, 490, 137, 16, SLIDER, 11,
      [mode = mode_](int position, TWindow*) {
        if (TMarketDialog* d = marketState.dialogs[static_cast<size_t>(mode)]) d->OnSliderMoved(position);
      },
      false, 0, false));
}

void TMarketDialog::AddStatusBarAndOk() {
  Add(new TPicture(STATUS_X, STATUS_Y, STATUS_W, STATUS_H, STATUS_BAR, "StatBar.pcx", PICTURE_TYPE));
  AddText(STATUS_X, STATUS_Y, STATUS_W, STATUS_H, STATUS_LINE);
  // OK goes through Own and is remembered in ok_, not added with Add, so Control has to answer its
  // id separately.
  auto* ok = new TButton(515, 520, 64, 32, OK, "iOk6432.def", 0, 1, true, SCAN_ENTER, BUTTON_TYPE);
  ok->AddHotKey(SCAN_ESCAPE);
  ok_ = Own(ok);
  // Attaches everything created so far, so the constructors of the derived dialogs call this
  // function last.
  AttachAllWidgets();
}

// --- Queries ---

TWidget* TMarketDialog::Control(int id) const {
  if (id == OK) return ok_;
  return id >= 0 && id < ID_LIMIT ? controls_[static_cast<size_t>(id)] : nullptr;
}

std::string TMarketDialog::TextOf(int id) const {
  auto* text = dynamic_cast<TTextWidget*>(Control(id));
  return text ? text->Text() : std::string();
}

// Three flags can each block a control that otherwise takes input, so all of them have to be
// clear.
bool TMarketDialog::Clickable(int id) const {
  const TWidget* w = Control(id);
  return w && w->TakesInput() && !(w->flags & (WIDGET_DIMMED | WIDGET_NO_HIT | WIDGET_DISABLED));
}

bool TMarketDialog::Visible(int id) const {
  const TWidget* w = Control(id);
  return w && (w->flags & WIDGET_VISIBLE);
}

int TMarketDialog::FrameOf(int id) const {
  auto* sprite = dynamic_cast<TSpriteWidget*>(Control(id));
  return sprite ? sprite->frame : -1;
}

int TMarketDialog::Offered() const { return marketState.offered; }
int TMarketDialog::Wanted() const { return marketState.wanted; }

std::string TMarketDialog::Number(int64_t n) { return FormatString("%lld", static_cast<long long>(n)); }

// Zero takes the singular text along with 1; the plural starts at 2.
const char* TMarketDialog::UnitWord(int64_t count) { return GeneralText(count > 1 ? TEXT_UNITS : TEXT_UNIT); }

const char* TMarketDialog::ResourceName(int r) {
  return r >= 0 && r < 7 && r < RESOURCE_NAME_COUNT && resourceNames[r] ? resourceNames[r] : "";
}

const char* TMarketDialog::ArtifactName(int a) {
  return a >= 0 && a < NUM_ARTIFACTS ? artifactTraits[static_cast<size_t>(a)].name.c_str() : "";
}

const char* TMarketDialog::HelpCaption(int section, int entry) {
  const HelpTextPair* pairs = section >= 0 && section < HELP_SECTION_COUNT ? helpTexts[section] : nullptr;
  return pairs && entry >= 0 && entry < helpSectionSizes[section] && pairs[entry].caption ? pairs[entry].caption : "";
}

// No current player or an index outside 0-6 counts as holding nothing, so a purchase then comes
// out as unaffordable.
int32_t TMarketDialog::Held(int resource) {
  return currentPlayer && resource >= 0 && resource < 7 ? currentPlayer->resources[static_cast<size_t>(resource)] : 0;
}

// The sum is made in 64 bits and clamped, so it stops at the limit instead of wrapping: 2147483600
// plus 100 gives 2147483647.
void TMarketDialog::AddTo(int32_t& stock, int64_t amount) {
  stock = static_cast<int32_t>(std::clamp<int64_t>(int64_t{stock} + amount, INT32_MIN, INT32_MAX));
}

// --- Flags ---

void TMarketDialog::ShowControl(int id) {
  // Leaves WIDGET_NO_HIT alone, so a control blocked by NoHit stays blocked. Use Enable to make it
  // clickable as well.
  if (TWidget* w = Control(id)) w->SendCommand(CMD_SET_FLAGS, WIDGET_ACTIVE | WIDGET_VISIBLE);
}

// Also clears WIDGET_NO_HIT, so a control that was blocked and then hidden takes clicks again once
// it is shown.
void TMarketDialog::HideControl(int id) {
  if (TWidget* w = Control(id)) w->SendCommand(CMD_CLEAR_FLAGS, WIDGET_NO_HIT | WIDGET_ACTIVE | WIDGET_VISIBLE);
}

void TMarketDialog::Enable(int id) {
  if (TWidget* w = Control(id)) {
    w->SendCommand(CMD_SET_FLAGS, WIDGET_ACTIVE | WIDGET_VISIBLE);
    w->SendCommand(CMD_CLEAR_FLAGS, WIDGET_NO_HIT);
  }
}

// The control stays on screen and keeps its other flags; Enable or HideControl lifts the block.
void TMarketDialog::NoHit(int id) {
  if (TWidget* w = Control(id)) w->SendCommand(CMD_SET_FLAGS, WIDGET_NO_HIT);
}

// Active and visible are switched separately because selection frames need one without the other:
// a frame that is not drawn must still accept the press that selects it.
void TMarketDialog::Activate(int id, bool on) {
  if (TWidget* w = Control(id)) w->SendCommand(on ? CMD_SET_FLAGS : CMD_CLEAR_FLAGS, WIDGET_ACTIVE);
}

void TMarketDialog::SetVisible(int id, bool on) {
  if (TWidget* w = Control(id)) w->SendCommand(on ? CMD_SET_FLAGS : CMD_CLEAR_FLAGS, WIDGET_VISIBLE);
}

void TMarketDialog::SetFrame(int id, int frame) {
  if (auto* sprite = dynamic_cast<TSpriteWidget*>(Control(id))) sprite->SetFrame(frame);
}

void TMarketDialog::SetText(int id, const std::string& text) {
  if (auto* widget = dynamic_cast<TTextWidget*>(Control(id))) widget->SetText(text.c_str());
}

// --- Refresh pieces ---

std::string TMarketDialog::IdleHint() const {
  // tradeDone is set by a successful trade and cleared when the player switches mode, so the text
  // after a trade lasts for the rest of the stay in this mode.
  return GeneralText(marketState.tradeDone ? TEXT_AFTER_TRADE : TEXT_BEFORE_TRADE);
}

void TMarketDialog::ShowHintAndTitles(const std::string& hint, const std::string& title, const std::string& left,
                                      const std::string& right) {
  SetText(HINT, hint);
  SetText(TITLE, title);
  SetText(LEFT_TITLE, left);
  SetText(RIGHT_TITLE, right);
}

void TMarketDialog::ShowPlayerResources() {
  for (int r = 0; r < 7; ++r) {
    ShowControl(LEFT_ICONS + r);
    ShowControl(LEFT_FRAMES + r);
    ShowControl(LEFT_LABELS + r);
    SetText(LEFT_LABELS + r, currentPlayer ? Number(currentPlayer->resources[static_cast<size_t>(r)]) : "");
    // Must follow ShowControl, which made the frame both active and visible. This takes the
    // drawing away from all but the offered resource and leaves the frames clickable.
    SetVisible(LEFT_FRAMES + r, r == Offered());
  }
}

// The preview ids are the controls that describe the pending trade and differ by dialog. An
// incomplete pair hides them, while the trade and maximum buttons remain in view without taking
// clicks.
void TMarketDialog::ShowPreview(bool complete, std::initializer_list<int> preview) {
  if (complete) {
    for (int id : {static_cast<int>(TRADE), static_cast<int>(MAXIMUM)}) Enable(id);
    for (int id : preview) Enable(id);
    if (slider_) slider_->SetEnabled(true);
    return;
  }
  NoHit(TRADE);
  NoHit(MAXIMUM);
  for (int id : preview) HideControl(id);
  if (slider_) {
    // Returns the slider to 0 so that it does not show an amount from the previous pair.
    slider_->SetPosition(0);
    NoHit(SLIDER);
  }
}

void TMarketDialog::ShowTownModeButtons() {
  const MarketState& m = marketState;
  // A mode is offered only if the market belongs to a town, a hero is present, the town type is
  // listed and the building bit is set. Missing any one of these hides the button.
  auto townOffers = [&m](std::initializer_list<int> types, int building) {
    if (m.source != MARKET_FROM_TOWN || !m.hero || !m.town) return false;
    return std::find(types.begin(), types.end(), m.town->townType) != types.end() &&
           m.town->TestBuildingBit(building, false);
  };
  if (townOffers({2, 5}, 17)) Enable(TO_BUY_ARTIFACT);
  else HideControl(TO_BUY_ARTIFACT);
  // Dialogs without this button stop here and skip the second test.
  if (!Control(TO_SELL_CREATURE)) return;
  if (townOffers({6}, 21)) Enable(TO_SELL_CREATURE);
  else HideControl(TO_SELL_CREATURE);
}

void TMarketDialog::Finish(bool redraw) {
  if (redraw) Redraw(true, -ALL_IDS, ALL_IDS);
}

// --- Events ---

void TMarketDialog::ShowStatusText(int id) {
  SetText(STATUS_LINE, StatusText(id));
  // Redraws only the ids from the bar to the line, so moving the mouse does not repaint the whole
  // dialog.
  Redraw(false, STATUS_BAR, STATUS_LINE);
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(x + STATUS_X, y + STATUS_Y, STATUS_W, STATUS_H);
}

void TMarketDialog::OnSliderMoved(int position) {
  // A slider position is the amount itself, because Select gives the slider one position for each
  // amount from 0 to the maximum.
  marketState.amount = position;
  Refresh(true);
}

void TMarketDialog::Select(bool left, int index) {
  MarketState& m = marketState;
  // A reference, so the assignment below writes straight into the shared state of the chosen side.
  int32_t& side = left ? m.offered : m.wanted;
  if (side == index) return;  // the chosen item again: nothing changes, nothing is drawn
  side = index;
  // There is no rate until both sides are chosen. ChooseRate has to come first, since the slider's
  // length depends on the maxAmount it sets.
  if (m.offered >= 0 && m.wanted >= 0) {
    ChooseRate();
    if (slider_) {
      // One position more than the maximum, because 0 is a position too: a maximum of 7 gives
      // positions 0 to 7. A negative maximum leaves just 0. The amount also restarts at 0, whereas
      // dialogs without a slider keep the one from ChooseRate.
      slider_->Reset(std::max(m.maxAmount, 0) + 1);
      m.amount = 0;
    }
  }
  Refresh(true);
}

// The base version handles nothing. Derived dialogs override it for right clicks, refused presses
// and scrolling; HandleEvent ignores the returned value.
bool TMarketDialog::OnOtherCommand(InputEvent&) { return false; }

int TMarketDialog::HandleEvent(InputEvent& event) {
  const int answer = TStandardDialog::HandleEvent(event);
  if (answer != EVENT_UNUSED) return answer;
  if (event.type == EVENT_MOUSE_MOVE) {
    const int id = WidgetIdAt(event.x, event.y);
    // The status line is rewritten only when the mouse reaches another control, not on each
    // movement.
    if (id != hovered_) {
      hovered_ = id;
      ShowStatusText(id);
    }
    return EVENT_USED;
  }
  if (event.type != EVENT_COMMAND) return EVENT_USED;
  MarketState& m = marketState;
  // Items are selected on the press, buttons act on the release. The derived class decides which
  // ids count as left or right items, and -1 lets the event go on.
  if (event.subtype == CMD_PRESSED) {
    if (const int i = LeftItem(event.item); i >= 0) {
      Select(true, i);
      return EVENT_USED;
    }
    if (const int j = RightItem(event.item); j >= 0) {
      Select(false, j);
      return EVENT_USED;
    }
  }
  if (event.subtype == CMD_RELEASED) {
    switch (event.item) {
      case TRADE:
        if (m.amount == 0 || m.offered < 0 || m.wanted < 0) return EVENT_USED;
        // A refused trade keeps the selection and amount, so the player can try again or change
        // one side. Success clears both sides before Refresh, as the traded item may no longer
        // exist.
        if (Trade()) {
          m.offered = m.wanted = -1;
          m.tradeDone = 1;
          m.amount = 0;
        }
        Refresh(true);
        return EVENT_USED;
      case MAXIMUM:
        // A dialog without a slider has no maximum to set, so the event goes on to OnOtherCommand.
        if (!slider_) break;
        m.amount = std::max(m.maxAmount, 0);
        slider_->SetPosition(m.amount);
        Refresh(true);
        return EVENT_USED;
      case TO_RESOURCES:
      case TO_TRANSFER:
      case TO_BUY_ARTIFACT:
      case TO_SELL_ARTIFACT:
      case TO_SELL_CREATURE:
        // The result is the button's distance from TO_RESOURCES, which itself gives 0, so the
        // numbering of these ids determines which mode the caller sees.
        if (heroWindowManager) heroWindowManager->resultId = event.item - TO_RESOURCES;
        // marketState is shared by all the modes, and an index means something different in each.
        // The selection is cleared so that it does not carry over into the next dialog.
        m.offered = m.wanted = -1;
        m.tradeDone = 0;
        Refresh(true);
        // Turning the event into a close command is what ends this dialog; the result has to be
        // set before it.
        event = InputEvent{EVENT_COMMAND, CMD_CLOSE, CLOSE_ITEM, 0, 0, 0, 0, this};
        return EVENT_REWRITTEN;
      default:
        break;
    }
  }
  OnOtherCommand(event);
  return EVENT_USED;
}
