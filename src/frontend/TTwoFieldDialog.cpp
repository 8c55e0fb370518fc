/*
 * Builds one dialog for three uses: the constructor picks labels, starting text and help rows by
 * use, then settles which fields can be edited and where the focus starts. Both fields run
 * UpdateOkButton through their afterKey hook, and it enables OK by the first field's text.
 * OnButtonClick tests the same condition again before it stores a result in the window manager and
 * asks to be closed. The texts stay in the fields for the owner to read until Wipe or the
 * destructor overwrites them.
 */
#include "frontend/TTwoFieldDialog.h"

#include "engine/core/ScanCodes.h"
#include "engine/gfx/Font.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TTextWidget.h"
#include "frontend/MultiplayerHelp.h"
#include "frontend/TLinkedEditBox.h"

namespace {

constexpr const char* SMALL_FONT = "smalfont.fnt";
constexpr int HELP_OK = 491;
constexpr int HELP_CANCEL = 492;
constexpr int HELP_HOST_NAME = 493;
constexpr int HELP_PASSWORD = 494;
constexpr int HELP_GAME_NAME = 495;
constexpr int HELP_SEARCH_ADDRESS = 496;
constexpr int LABEL_COLOUR = 1;

void SetStatusText(TWidget* widget, int row) {
  if (widget) widget->SetTexts(MultiplayerHelpRow(row).caption, nullptr, true);
}

}  // namespace

TTwoFieldDialog::TTwoFieldDialog(Use how, const std::string& gameName)
    : TStandardDialog(284, 194, 232, 212, WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW), use(how) {
  Own(new TPicture(0, 0, 232, 212, TWO_FIELD_PICTURE, "MuDialog.pcx", 0));
  std::string firstLabel;
  std::string secondLabel;
  std::string firstText;
  int firstHelp = HELP_HOST_NAME;
  // Search leaves firstText empty, so its OK starts disabled, while a join starts with the
  // caller's game name. Only Host keeps the starting value of firstHelp.
  switch (use) {
    case Use::Host:
      firstLabel = MultiplayerHelpRow(HELP_GAME_NAME).caption;
      secondLabel = GeneralText(TEXT_PASSWORD_LABEL);
      firstText = GeneralText(TEXT_DEFAULT_GAME_NAME);
      break;
    case Use::JoinWithPassword:
      firstLabel = MultiplayerHelpRow(HELP_GAME_NAME).caption;
      secondLabel = GeneralText(TEXT_PASSWORD_LABEL);
      firstText = gameName;
      firstHelp = HELP_GAME_NAME;
      break;
    case Use::Search:
      firstLabel = GeneralText(TEXT_SEARCH_ADDRESS_LABEL);
      secondLabel = GeneralText(TEXT_SEARCH_HINT);
      firstHelp = HELP_SEARCH_ADDRESS;
      break;
  }
  Own(new TTextWidget(17, 43, 198, 18, firstLabel.c_str(), SMALL_FONT, LABEL_COLOUR, -1, TEXT_ALIGN_LEFT, 0));
  first = Own(new TLinkedEditBox(17, 66, 198, 23, TWO_FIELD_LENGTH, firstText.c_str(), SMALL_FONT, TWO_FIELD_FIRST));
  Own(new TTextWidget(17, 92, 198, 18, secondLabel.c_str(), SMALL_FONT, LABEL_COLOUR, -1, TEXT_ALIGN_LEFT, 0));
  second = Own(new TLinkedEditBox(17, 115, 198, 23, TWO_FIELD_LENGTH, "", SMALL_FONT, TWO_FIELD_SECOND));
  second->masked = true;
  auto* ok = Own(new TButton(26, 143, 64, 32, TWO_FIELD_OK, "mubchck.def", 0, 1, false, SCAN_ENTER, 0));
  auto* cancel = Own(new TButton(142, 143, 64, 32, TWO_FIELD_CANCEL, "mubcanc.def", 0, 1, false, SCAN_ESCAPE, 0));
  status_ = Own(new TTextWidget(8, 186, 216, 18, "", SMALL_FONT, LABEL_COLOUR, TWO_FIELD_STATUS,
                                TEXT_ALIGN_CENTRE | TEXT_ALIGN_VCENTRE, 0));
  SetStatusText(first, firstHelp);
  SetStatusText(second, HELP_PASSWORD);
  SetStatusText(ok, HELP_OK);
  SetStatusText(cancel, HELP_CANCEL);
  first->LinkTo(second);
  second->LinkTo(first);
  // A key in the second field also rechecks OK, although only the first field's text decides. The
  // closure captures this, so it must not run once the dialog is gone.
  first->afterKey = second->afterKey = [this] { UpdateOkButton(); };
  AttachAllWidgets();

  if (use == Use::JoinWithPassword) {
    // The game's name is shown, not edited: the password field takes the keys.
    first->flags = static_cast<uint16_t>((first->flags & ~WIDGET_ACTIVE) | WIDGET_DISABLED);
    SetFocus(TWO_FIELD_SECOND);
  } else {
    if (use == Use::Search) {
      // Only the address is asked for: the line below it is a hint, not a field.
      second->flags = static_cast<uint16_t>(second->flags & ~(WIDGET_ACTIVE | WIDGET_VISIBLE));
      second->masked = false;
    }
    SetFocus(TWO_FIELD_FIRST);
  }
  // The carets come after the focus, so that nothing is drawn before the dialog is shown.
  first->EnableCaret(true);
  second->EnableCaret(true);
  // Gives OK its starting state before any key has run the hook. Called from a constructor, this
  // runs this class's version even if a derived class overrides it.
  UpdateOkButton();
}

// The texts are overwritten while the fields still exist; after DeleteWidgets both pointers would
// be dangling.
TTwoFieldDialog::~TTwoFieldDialog() {
  Wipe();
  DeleteWidgets();
}

void TTwoFieldDialog::Wipe() {
  if (first) first->Wipe();
  if (second) second->Wipe();
}

std::string TTwoFieldDialog::FirstText() const { return first ? first->Text() : std::string(); }
std::string TTwoFieldDialog::SecondText() const { return second ? second->Text() : std::string(); }

// An inactive first field, as when joining, leaves OK untouched, so an empty password can be
// confirmed.
void TTwoFieldDialog::UpdateOkButton() {
  if (!first || !(first->flags & WIDGET_ACTIVE)) return;
  TWidget* ok = FindWidget(TWO_FIELD_OK);
  if (!ok) return;
  const bool enable = !first->Text().empty();
  // OK is already in the wanted state: with empty text enable is false, and a set WIDGET_DISABLED
  // makes the right side false too.
  if (enable == !(ok->flags & WIDGET_DISABLED)) return;
  ok->SetEnabled(enable);
  if (shown) {
    ok->Draw();
    ok->UpdateScreen();
  }
}

int TTwoFieldDialog::OnButtonClick(int id, bool* close) {
  if (id == TWO_FIELD_OK) {
    // Repeats the test of UpdateOkButton, so an OK click with an empty active field leaves the
    // dialog open and sets no result.
    if (first && (first->flags & WIDGET_ACTIVE) && first->Text().empty()) return 1;
    if (heroWindowManager) heroWindowManager->resultId = MESSAGE_BOX_OK;
    *close = true;
  } else if (id == TWO_FIELD_CANCEL) {
    if (heroWindowManager) heroWindowManager->resultId = MESSAGE_BOX_CANCEL;
    *close = true;
  }
  return 1;
}
