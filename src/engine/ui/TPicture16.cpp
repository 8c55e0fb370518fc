/*
 * Shows a cached 16-bit picture, which a command can replace. Draw and DrawAbsolute share DrawAt
 * and differ only in the position they pass.
 */
#include "engine/ui/TPicture16.h"

#include <algorithm>

#include "engine/gfx/Bitmap16.h"
#include "engine/res/ResourceManager.h"

TPicture16::TPicture16(int left, int top, int w, int h, int newId, const char* pictureName, int newType)
    : TClickArea(left, top, w, h, newId, newType) {
  if (pictureName) picture = ResourceManager::GetBitmap16(pictureName);
}

TPicture16::~TPicture16() { ResourceManager::Release(picture); }

int TPicture16::GetHeight() { return picture ? picture->height : 0; }
int TPicture16::GetWidth() { return picture ? picture->width : 0; }

int TPicture16::HandleEvent(InputEvent& event) {
  if (TakesInput() && event.type == EVENT_COMMAND && event.item == id) {
    // The pixels hold their own colours, so a palette command is taken without effect and does not
    // reach the base class.
    if (event.subtype == CMD_SET_PALETTE) return EVENT_USED;
    if (event.subtype == CMD_SET_PICTURE) {
      // The old reference is given back before the pointer is replaced; otherwise it would be
      // lost. A null name leaves the control empty.
      ResourceManager::Release(picture);
      const char* name = reinterpret_cast<const char*>(event.value);
      picture = name ? ResourceManager::GetBitmap16(name) : nullptr;
      return EVENT_USED;
    }
  }
  return TClickArea::HandleEvent(event);
}

void TPicture16::DrawAt(int screenX, int screenY) {
  Bitmap16* screen = Screen();
  if (!picture || !screen) return;
  picture->BlitTo(0, 0, std::min<int>(width, picture->width), std::min<int>(height, picture->height), screen->pixels,
                  screenX, screenY, screen->width, screen->height, screen->pitch, 0);
}

void TPicture16::Draw() { DrawAt(ScreenX(), ScreenY()); }
void TPicture16::DrawAbsolute() { DrawAt(x, y); }
