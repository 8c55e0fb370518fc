/*
 * Lays a caption over the picture that TButton draws: the constructor borrows a font by name, Draw
 * turns the flag bits into a text colour and offset, and the destructor gives the font back.
 */
#include "engine/ui/TTextButton.h"

#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Font.h"
#include "engine/res/ResourceManager.h"

TTextButton::TTextButton(int left, int top, int w, int h, int newId, const char* spriteName, const char* text,
                         const char* fontName, int normal, int pressed, bool close, int hotKey, int newType,
                         int newColour)
    : TButton(left, top, w, h, newId, spriteName, normal, pressed, close, hotKey, newType), colour(newColour) {
  caption = text ? text : "";
  font = ResourceManager::GetFont(fontName);
}

TTextButton::~TTextButton() { ResourceManager::Release(font); }

void TTextButton::Draw() {
  Bitmap16* screen = Screen();
  if (!(flags & WIDGET_VISIBLE) || !screen) return;
  TButton::Draw();
  if (!font) return;
  const bool pressed = (flags & WIDGET_PRESSED) != 0;
  const int textColour = (flags & (WIDGET_DIMMED | WIDGET_DISABLED)) ? colour + 2 : colour;
  // Unpressed text starts one pixel above the button's rectangle, so with the button at (100, 50)
  // it goes from (100, 49) to (101, 50) on a press.
  font->DrawText(caption, *screen, ScreenX() + (pressed ? 1 : 0), ScreenY() + (pressed ? 0 : -1), width, height,
                 textColour, TEXT_ALIGN_CENTRE | TEXT_ALIGN_VCENTRE, -1);
}
