/*
 * Builds a modal dialog from pictures, a rectangle, texts, a sprite and buttons, then prints the
 * id it was answered with. RunMain hands requestedTestDialog to RunTestDialog when it is not
 * empty; "controls" is the one name that opens a dialog.
 */
#include "engine/TTestDialog.h"

#include <cstdio>

#include "engine/Font.h"
#include "engine/HeroWindowManager.h"
#include "engine/InputManager.h"
#include "engine/TButton.h"
#include "engine/TPicture.h"
#include "engine/TRectWidget.h"
#include "engine/TSpriteWidget.h"
#include "engine/TTextWidget.h"

std::string requestedTestDialog;

TTestDialog::TTestDialog()
    : TDialog((800 - WIDTH) / 2, (600 - HEIGHT) / 2, WIDTH, HEIGHT, WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW) {
  Own(new TPicture(0, 0, 256, HEIGHT, ID_BACKGROUND, "diboxbck.pcx", 0));
  // Continues the background where the first 256-wide piece ends, so WIDTH has to be larger than
  // 256.
  Own(new TPicture(256, 0, WIDTH - 256, HEIGHT, ID_BACKGROUND + 1, "diboxbck.pcx", 0));
  // The border spans the whole dialog, so it is flagged to stay out of hit testing.
  Own(new TRectWidget(0, 0, WIDTH, HEIGHT, ID_BORDER, 0xFFE0, 0))->flags |= WIDGET_NO_HIT;
  Own(new TTextWidget(0, 12, WIDTH, 24, "Controls", "medfont.fnt", 1, ID_TITLE, TEXT_ALIGN_CENTRE, 0));
  Own(new TSpriteWidget(131, 44, 58, 64, ID_CREST, "crest58.def", 3, 0, false, 0, SPRITE_PLACE_CORNER))
      ->SetTexts("A player's crest", "Right-click help of the crest", true);
  Own(new TButton(50, 150, 64, 30, ID_OK, "iOkay.def", 0, 1, true, SCAN_ENTER, 0))
      ->SetTexts("Accept the test", "Ends the test with the OK button's id", true);
  Own(new TButton(206, 150, 64, 30, ID_CANCEL, "iCancel.def", 0, 1, true, SCAN_ESCAPE, 0))
      ->SetTexts("Cancel the test", "Ends the test with the Cancel button's id", true);
  statusBar_ = Own(new TTextWidget(10, 206, WIDTH - 20, 22, "", "smalfont.fnt", 1, ID_STATUS,
                                   TEXT_ALIGN_CENTRE | TEXT_ALIGN_VCENTRE, 0));
  // Comes after the last Own call so that every widget is included.
  AttachAllWidgets();
}

TTestDialog::~TTestDialog() { DeleteWidgets(); }

bool IsTestDialogName(const std::string& name) { return name == "controls"; }

void RunTestDialog(const std::string& name) {
  if (name == "controls") {
    // The dialog is gone when this block ends, which is why the answer is read from the window
    // manager.
    TTestDialog dialog;
    dialog.RunModal(false);
  }
  std::fprintf(stderr, "tarnholt: test dialog %s answered %d\n", name.c_str(),
               static_cast<int>(heroWindowManager->resultId));
}
