/*
 * Shows a cached 8-bit picture and lets commands replace it or recolour it. The control holds one
 * cache reference, which SetBitmap exchanges and the destructor gives back. Both drawing methods
 * take their size from DrawnWidth and DrawnHeight.
 */
#include "engine/ui/TPicture.h"

#include <algorithm>

#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/gfx/Palette.h"
#include "engine/res/ResourceManager.h"

TPicture::TPicture(int left, int top, int w, int h, int newId, const char* pictureName, int newType)
    : TClickArea(left, top, w, h, newId, newType) {
  SetBitmap(pictureName);
}

TPicture::~TPicture() { ResourceManager::Release(picture); }

void TPicture::SetBitmap(const char* pictureName) {
  ResourceManager::Release(picture);
  picture = pictureName ? ResourceManager::GetBitmap8(pictureName) : nullptr;
}

void TPicture::SetPlayerColour(int playerColour) {
  if (!picture) return;
  // Both palettes of the picture get the player colour, so that they stay in step.
  ApplyPlayerColours(picture->palette.colours, playerColour);
  ApplyPlayerColours24(picture->sourcePalette, playerColour);
}

int TPicture::GetHeight() { return picture ? picture->height : 0; }
int TPicture::GetWidth() { return picture ? picture->width : 0; }
// The smaller size wins: a control 256 wide with a picture 64 wide draws 64 columns.
int TPicture::DrawnWidth() const { return picture ? std::min<int>(width, picture->width) : 0; }
int TPicture::DrawnHeight() const { return picture ? std::min<int>(height, picture->height) : 0; }

int TPicture::HandleEvent(InputEvent& event) {
  if (TakesInput() && event.type == EVENT_COMMAND && event.item == id) {
    switch (event.subtype) {
      case CMD_SET_PALETTE:
        if (picture) {
          if (Palette* palette = ResourceManager::GetPalette(reinterpret_cast<const char*>(event.value))) {
            // The palette is needed only during this call, so its reference is released at once.
            picture->SetPaletteColours(palette->colours);
            ResourceManager::Release(palette);
          }
        }
        // The command counts as used even when there is no picture or the palette is not found.
        return EVENT_USED;
      case CMD_SET_PICTURE:
        SetBitmap(reinterpret_cast<const char*>(event.value));
        return EVENT_USED;
      case CMD_SET_PLAYER_COLOUR:
        SetPlayerColour(static_cast<int>(event.value));
        return EVENT_USED;
      default:
        break;
    }
  }
  return TClickArea::HandleEvent(event);
}

void TPicture::Draw() {
  Bitmap16* screen = Screen();
  if (!picture || !screen) return;
  picture->BlitTo(0, 0, DrawnWidth(), DrawnHeight(), *screen, ScreenX(), ScreenY(), true);
}

void TPicture::DrawTo(uint16_t* pixels, uint16_t colour) {
  if (!picture) return;
  // The pitch is in bytes: 800 pixels of two bytes make 1600.
  picture->FillMask(0, 0, DrawnWidth(), DrawnHeight(), pixels, ScreenX(), ScreenY(), 800, 600, 1600, colour);
}
