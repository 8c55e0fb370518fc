// The status panels' base: every control is placed relative to the panel's origin; pictures
// take type 0x800, sprites place at their corner, texts have no fill.
#include "adventure/screen/TStatusPanel.h"

#include "engine/loop/HeroWindowManager.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "engine/ui/TWindow.h"

namespace {

constexpr int PICTURE_TYPE = 0x800;

}  // namespace

// --- TStatusPanel ------------------------------------------------------------------------------

TStatusPanel::TStatusPanel(TWindow* window) : TPanel(X, Y, WIDTH, HEIGHT, window) {}

TStatusPanel::TStatusPanel(TWindow* window, int left, int top, int w, int h) : TPanel(left, top, w, h, window) {}

TStatusPanel::~TStatusPanel() { DeleteControls(); }

// Empty rather than pure, so a panel without animation need not override it.
void TStatusPanel::Animate() {}

// The base leaves the time unwritten, so a caller must check the answer before reading it.
bool TStatusPanel::NextFrameTime(uint32_t&) const { return false; }

// Place hands the new control back with its own type, so a derived panel can keep the pointer and
// change the control later. The panel still owns it.
TPicture* TStatusPanel::AddPicture(int x, int y, int width, int height, int id, const char* name) {
  return Place(new TPicture(x, y, width, height, id, name, PICTURE_TYPE));
}

TSpriteWidget* TStatusPanel::AddSprite(int x, int y, int width, int height, int id, const char* name, int frame) {
  return Place(new TSpriteWidget(x, y, width, height, id, name, frame, 0, false, 0, SPRITE_PLACE_CORNER));
}

TTextWidget* TStatusPanel::AddText(int x, int y, int width, int height, const std::string& text, const char* font,
                                   int colour, int id, int alignment) {
  return Place(new TTextWidget(x, y, width, height, text.c_str(), font, colour, id, alignment, 0));
}

// Controls are drawn in list order, so where two overlap the later one ends on top; hidden ones
// are skipped.
void TStatusPanel::RedrawControls() {
  for (TWidget* widget : controls)
    if (widget->flags & WIDGET_VISIBLE) widget->Draw();
  // The panel's position is relative to its owner, so the owner's position is added to get screen
  // coordinates. An owner at (100, 50) and a panel at (20, 10) give (120, 60). Without an owner or
  // a window manager nothing is copied.
  if (owner && heroWindowManager) heroWindowManager->UpdateScreenRect(owner->x + x, owner->y + y, width, height);
}
