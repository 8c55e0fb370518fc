/*
 * Builds a small dialog with one of each common control and runs it, or one of several message
 * boxes, by name. IsTestDialogName tells which names are known, and RunTestDialog shows the
 * matching dialog and prints the result id afterwards. Box names go through BoxStyle, which both
 * functions use, so the accepted range is set in one place.
 */
#include "engine/ui/TTestDialog.h"

#include <cstdio>

#include "engine/core/FormatString.h"
#include "engine/gfx/Font.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/InputManager.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TEditBox.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TRectWidget.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"

std::string requestedTestDialog;

TTestDialog::TTestDialog()
    : TDialog((800 - WIDTH) / 2, (600 - HEIGHT) / 2, WIDTH, HEIGHT, WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW) {
  Own(new TPicture(0, 0, 256, HEIGHT, ID_BACKGROUND, "diboxbck.pcx", 0));
  Own(new TPicture(256, 0, WIDTH - 256, HEIGHT, ID_BACKGROUND + 1, "diboxbck.pcx", 0));
  // The outline covers the whole dialog, so it is kept out of hit testing to leave the mouse to
  // the controls inside it.
  Own(new TRectWidget(0, 0, WIDTH, HEIGHT, ID_BORDER, 0xFFE0, 0))->flags |= WIDGET_NO_HIT;
  Own(new TTextWidget(0, 12, WIDTH, 24, "Controls", "medfont.fnt", 1, ID_TITLE, TEXT_ALIGN_CENTRE, 0));
  Own(new TSpriteWidget(131, 44, 58, 64, ID_CREST, "crest58.def", 3, 0, false, 0, SPRITE_PLACE_CORNER))
      ->SetTexts("A player's crest", "Right-click help of the crest", true);
  Own(new TButton(50, 150, 64, 30, ID_OK, "iOkay.def", 0, 1, true, SCAN_ENTER, 0))
      ->SetTexts("Accept the test", "Ends the test with the OK button's id", true);
  Own(new TButton(206, 150, 64, 30, ID_CANCEL, "iCancel.def", 0, 1, true, SCAN_ESCAPE, 0))
      ->SetTexts("Cancel the test", "Ends the test with the Cancel button's id", true);
  edit = Own(new TEditBox(20, 114, 130, 24, 10, "", "smalfont.fnt", 1, TEXT_ALIGN_LEFT | TEXT_ALIGN_VCENTRE, nullptr,
                   ID_EDIT, TEditBox::BORDER_INSET, 4, 4));
  edit->SetTexts("Type up to nine characters", nullptr, true);
  // The routine captures this dialog, so the slider must not outlive it.
  Own(new TSlider(170, 118, 130, 16, ID_SLIDER, 11, [this](int position, TWindow*) { sliderPosition = position; },
                  true, 5, true))
      ->SetTexts("A slider of 11 positions", nullptr, true);
  statusBar_ = Own(new TTextWidget(10, 206, WIDTH - 20, 22, "", "smalfont.fnt", 1, ID_STATUS,
                                   TEXT_ALIGN_CENTRE | TEXT_ALIGN_VCENTRE, 0));
  AttachAllWidgets();
  edit->EnableCaret(true);
}

// Runs before the members go, so sliderPosition still exists while the slider is deleted.
TTestDialog::~TTestDialog() { DeleteWidgets(); }

namespace {

constexpr const char* BOX_TEXT = "A message box of style %d. It shows its text, its components and its buttons.";

// Picks components to suit the style: two for the choosing styles, none for the popup, and
// otherwise three, one of them with a negative amount.
void ShowStyle(int style) {
  std::string text = FormatString(BOX_TEXT, style);
  if (style == MESSAGE_BOX_STYLE_CHOOSE || style == MESSAGE_BOX_STYLE_CHOOSE_OR_CANCEL)
    ShowMessageBox(text.c_str(), style, -1, -1, COMPONENT_GOLD, 500, COMPONENT_RESOURCE, 10, 1, 0, COMPONENT_NONE, 0);
  else if (style == MESSAGE_BOX_STYLE_POPUP)
    ShowMessageBox(text.c_str(), style, -1, -1, COMPONENT_NONE, 0, COMPONENT_NONE, 0, -1, 0, COMPONENT_NONE, 0);
  else
    ShowMessageBox(text.c_str(), style, -1, -1, COMPONENT_RESOURCE + 6, 1000, COMPONENT_RESOURCE, -7, -1, 0,
                   COMPONENT_EXPERIENCE, 250);
}

// Returns 0 for anything that is not a box name. The length limit leaves one or two digits, so the
// number cannot overflow: "box7" gives 7, while "box11" parses as 11 and is turned down by the
// range check.
int BoxStyle(const std::string& name) {
  if (name.rfind("box", 0) != 0 || name.size() < 4 || name.size() > 5) return 0;
  int style = 0;
  for (char c : name.substr(3)) {
    if (c < '0' || c > '9') return 0;
    style = style * 10 + (c - '0');
  }
  return style >= 1 && style <= 10 ? style : 0;
}

}  // namespace

bool IsTestDialogName(const std::string& name) {
  return name == "controls" || name == "timeout" || name == "list" || name == "fileerror" || BoxStyle(name) != 0;
}

// Any name not matched here is taken for a box, so callers should check it with IsTestDialogName
// first; an unknown one would reach ShowStyle with style 0.
void RunTestDialog(const std::string& name) {
  if (name == "controls") {
    TTestDialog dialog;
    dialog.RunModal(false);
    // Printed inside the block, while the dialog and its edit box still exist.
    std::fprintf(stderr, "tarnholt: test dialog controls edit \"%s\" slider %d\n", dialog.edit->Text().c_str(),
                 dialog.sliderPosition);
  } else if (name == "timeout") {
    autoPlayFlag = true;
    ShowMessageBox("This box answers by itself after two seconds.", MESSAGE_BOX_STYLE_OK, -1, -1, COMPONENT_NONE, 0,
                   COMPONENT_NONE, 0, -1, 0, COMPONENT_NONE, 0);
    // Cleared again so that later boxes are not shown in automatic play.
    autoPlayFlag = false;
  } else if (name == "list") {
    std::vector<std::pair<int, int>> items;
    // The first numbers run 0 to 6 and then start over at 0, while the amounts rise from 100 to
    // 1000.
    for (int i = 0; i < 10; ++i) items.push_back({i % 7, 100 * (i + 1)});
    ShowMessageBoxList("Ten components, eight to a box.", items, -1, -1, 0);
  } else if (name == "fileerror") {
    ShowFileError("GAMES/broken.GM1");
  } else {
    ShowStyle(BoxStyle(name));
  }
  std::fprintf(stderr, "tarnholt: test dialog %s answered %d\n", name.c_str(),
               static_cast<int>(heroWindowManager->resultId));
}
