/*
 * Supplies the state and command handling that concrete controls build on. A derived HandleEvent
 * passes events to HandleBaseEvent, which updates flags and geometry and calls the virtual Draw
 * and DrawShade where a change must show. Positions are kept relative to the owner and turned into
 * screen positions at each use, so moving a window needs no change to its controls. The global
 * hoveredWidget is shared by all controls and makes the owner hear of a hover once per entry.
 */
#include "engine/ui/TWidget.h"

#include <cstring>

#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Palette.h"
#include "engine/gfx/Sprite.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/ResourceManager.h"
#include "engine/ui/TWindow.h"

TWidget* hoveredWidget = nullptr;

namespace {

// Returns a new[] block including the terminator, which FreeTexts later releases with delete[];
// null stays null.
char* CopyText(const char* text) {
  if (!text) return nullptr;
  size_t n = std::strlen(text) + 1;
  char* copy = new char[n];
  std::memcpy(copy, text, n);
  return copy;
}

}  // namespace

TWidget::TWidget(int left, int top, int w, int h, int newId, int newType) { Reset(left, top, w, h, newId, newType); }

TWidget::TWidget() = default;

TWidget::~TWidget() {
  // Without this the global would keep pointing at a deleted control.
  if (hoveredWidget == this) hoveredWidget = nullptr;
  FreeTexts();
}

// The links are dropped without telling the neighbours, so a control must be out of the draw list
// before it is reset. The texts are kept.
void TWidget::Reset(int left, int top, int w, int h, int newId, int newType) {
  owner = nullptr;
  down = up = nullptr;
  x = static_cast<int16_t>(left);
  y = static_cast<int16_t>(top);
  width = static_cast<int16_t>(w);
  height = static_cast<int16_t>(h);
  id = static_cast<int16_t>(newId);
  type = static_cast<int16_t>(newType);
  flags = INITIAL_FLAGS;
  order = -1;
}

TWidget* TWidget::Attach(int newOrder, TWindow* window) {
  order = static_cast<int16_t>(newOrder);
  owner = window;
  return nullptr;
}

// Goes through the virtual HandleEvent, so a derived control can answer before the base handling
// does.
int TWidget::SendCommand(int32_t subCode, intptr_t value) {
  InputEvent event{EVENT_COMMAND, subCode, id, 0, 0, 0, value, owner};
  return HandleEvent(event);
}

void TWidget::FreeTexts() {
  if (ownsTexts_) {
    delete[] help_;
    delete[] caption_;
  }
  caption_ = help_ = nullptr;
  ownsTexts_ = false;
}

void TWidget::SetTexts(const char* caption, const char* help, bool copy) {
  // The old copies go first, so the arguments must not point into texts this control owns.
  FreeTexts();
  if (copy) {
    caption_ = CopyText(caption);
    help_ = CopyText(help);
    ownsTexts_ = true;
  } else {
    caption_ = caption;
    help_ = help;
  }
}

void TWidget::DrawTo(uint16_t*, uint16_t) {}
int TWidget::GetHeight() { return height; }
int TWidget::GetWidth() { return width; }
void TWidget::OnFocus() {}
void TWidget::OnUnfocus() {}

void TWidget::NotifyHover() {
  if (owner) owner->OnWidgetHover(this);
}

// A window that is being filled in before it is shown takes the flags without drawing: its
// controls would paint over the screen below, into the background it saves and later puts back.
bool TWidget::OwnerOnScreen() const { return !owner || owner->shown; }

Bitmap16* TWidget::Screen() { return heroWindowManager ? heroWindowManager->screen.get() : nullptr; }

void TWidget::ApplyNamedPalette(Sprite* sprite, const char* paletteName) {
  if (!sprite || !paletteName) return;
  if (Palette* palette = ResourceManager::GetPalette(paletteName)) {
    sprite->SetPaletteColours(palette->colours.data());
    ResourceManager::Release(palette);
  }
}

int TWidget::ScreenX() const { return (owner ? owner->x : 0) + x; }
int TWidget::ScreenY() const { return (owner ? owner->y : 0) + y; }

bool TWidget::HitTest(const InputEvent& event) const {
  if (flags & WIDGET_NO_HIT) return false;  // shown, but presses pass through to what lies below
  // A mouse event carries x in subtype and y in item. With the owner at x 100 and a control at x
  // 20, 50 wide, screen columns 120 to 169 hit and 170 does not.
  int px = static_cast<int16_t>(event.subtype) - (owner ? owner->x : 0);
  int py = static_cast<int16_t>(event.item) - (owner ? owner->y : 0);
  return px >= x && px < x + width && py >= y && py < y + height;
}

void TWidget::UpdateScreen() const {
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(ScreenX(), ScreenY(), width, height);
}

void TWidget::DrawShade() {
  if (Bitmap16* screen = Screen()) screen->Darken(ScreenX(), ScreenY(), width, height);
}

void TWidget::SetEnabled(bool enable) { SendCommand(enable ? CMD_CLEAR_FLAGS : CMD_SET_FLAGS, WIDGET_DISABLED); }

int TWidget::HandleBaseEvent(InputEvent& event) {
  if (event.type == EVENT_MOUSE_MOVE) {
    if (!TakesInput() || !HitTest(event)) return EVENT_UNUSED;
    // The event stays a mouse move, but its item changes from the mouse y to the control's id, so
    // the hit test has to come first.
    event.item = id;
    if (hoveredWidget != this) {
      hoveredWidget = this;
      NotifyHover();
    }
    return EVENT_REWRITTEN;
  }
  if (event.type != EVENT_COMMAND) return EVENT_UNUSED;

  const bool inert = (flags & WIDGET_INERT) != 0;
  const uint16_t value = static_cast<uint16_t>(event.value);
  switch (event.subtype) {
    case CMD_REDRAW:
      if (inert || !(flags & WIDGET_VISIBLE)) return EVENT_UNUSED;
      Draw();
      // The shade darkens what is already on the screen, so it must follow a fresh Draw.
      if (flags & WIDGET_DIMMED) DrawShade();
      return EVENT_UNUSED;  // every control of the window gets it
    case CMD_SET_FLAGS:
      if (inert || event.item != id) return EVENT_UNUSED;
      // The comparison is exact: WIDGET_NO_HIT alone sets the dimmed bit and is not stored, but
      // together with other bits it is stored like them.
      if (value == WIDGET_NO_HIT) {
        flags |= WIDGET_DIMMED;
        return EVENT_USED;
      }
      flags |= value;
      if (value == WIDGET_DISABLED) return EVENT_USED;
      // This looks at the merged flags, so a control that was already dimmed is also repainted
      // when another bit is set.
      if ((flags & WIDGET_DIMMED) && OwnerOnScreen()) {
        Draw();
        DrawShade();
      }
      // A value of 0x4008 dims, paints, copies the rectangle to the display and leaves only 0x0008
      // of the two bits set.
      if (flags & WIDGET_UPDATE_SCREEN) {
        UpdateScreen();
        flags &= static_cast<uint16_t>(~WIDGET_UPDATE_SCREEN);
      }
      return EVENT_USED;
    case CMD_CLEAR_FLAGS:
      // An inert control accepts this command only if the value contains WIDGET_INERT; other bits
      // in the same value are then cleared too.
      if ((inert && !(value & WIDGET_INERT)) || event.item != id) return EVENT_UNUSED;
      if (value == WIDGET_NO_HIT) {
        flags &= static_cast<uint16_t>(~WIDGET_DIMMED);
        return EVENT_USED;
      }
      flags &= static_cast<uint16_t>(~value);
      // Here the value is tested, not the flags, since the bit has just been cleared. Drawing
      // without the shade restores the normal look.
      if ((value & WIDGET_DIMMED) && OwnerOnScreen()) Draw();
      if (value & WIDGET_UPDATE_SCREEN) UpdateScreen();
      return EVENT_USED;
    case CMD_SET_X:
    case CMD_SET_Y:
    case CMD_SET_WIDTH:
      // The conditional below selects the field itself as the target of the assignment. Nothing is
      // repainted, so the change shows at the next draw.
      if (inert || event.item != id) return EVENT_UNUSED;
      (event.subtype == CMD_SET_X ? x : event.subtype == CMD_SET_Y ? y : width) = static_cast<int16_t>(event.value);
      return EVENT_USED;
    default:
      return EVENT_UNUSED;
  }
}
