/*
 * Turns mouse and key events into commands carrying the button's id and draws the frame that its
 * flags call for. HandleEvent sends key presses to Press and left presses to Track, which calls
 * Press itself and then reads events until a mouse button comes up; both paths end in Release.
 * Press and Release rewrite the caller's event in place, so the command is read from the same
 * object. The press deadline and the modifier bits are globals shared between buttons and describe
 * only the latest press.
 */
#include "engine/ui/TButton.h"

#include <algorithm>

#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Sprite.h"
#include "engine/loop/IdleTick.h"
#include "engine/loop/InputManager.h"
#include "engine/loop/MainWindow.h"
#include "engine/media/Sample.h"
#include "engine/media/SoundManager.h"
#include "engine/res/ResourceManager.h"
#include "engine/ui/TWindow.h"
#include "platform/Clock.h"
#include "platform/WindowMessages.h"

uint32_t buttonPressDeadline = 0;
int32_t buttonPressModifiers = 0;
ButtonClickHook buttonClickHook = PlayButtonClick;

void PlayButtonClick() {
  if (!soundManager || !buttonClickSample) return;
  // Read before AllowSounds changes it, so that a muted turn can be resumed once the click has
  // been started.
  const bool allowed = soundManager->SoundsAllowed();
  soundManager->AllowSounds();
  buttonClickSample->group = 3;
  buttonClickSample->volume = 64;
  buttonClickSample->loops = 1;
  soundManager->PlaySample(buttonClickSample);
  if (!allowed) soundManager->BeginMutedTurn();
}

TButton::TButton(int left, int top, int w, int h, int newId, const char* spriteName, int normal, int pressed,
                 bool close, int hotKey, int newType)
    : TWidget(left, top, w, h, newId, newType),
      normalFrame(normal),
      pressedFrame(pressed),
      closeFlag(close),
      hotKeys{hotKey} {
  // Held until the destructor or CMD_SET_SPRITE gives it back; the drawing and size methods cope
  // with a null sprite.
  sprite = ResourceManager::GetSprite(spriteName);
}

TButton::~TButton() {
  if (sprite) ResourceManager::ReleaseSprite(sprite);
}

int TButton::GetHeight() { return sprite ? sprite->Height() : height; }
int TButton::GetWidth() { return sprite ? sprite->Width() : width; }
void TButton::DrawShade() {}

void TButton::SetPlayerColour(int playerColour) {
  if (sprite) sprite->SetPlayerColour(playerColour);
}

bool TButton::IsHotKey(int scanCode) const {
  return std::find(hotKeys.begin(), hotKeys.end(), scanCode) != hotKeys.end();
}

void TButton::Show() {
  Draw();
  UpdateScreen();
}

int TButton::Press(InputEvent& event) {
  flags |= WIDGET_PRESSED;
  if (buttonClickHook) buttonClickHook();
  Show();
  event.type = EVENT_COMMAND;
  event.subtype = CMD_PRESSED;
  event.item = id;
  buttonPressDeadline = platform::TimeGetTime() + PRESS_SHOW_MS;
  // HandleEvent releases the button one millisecond past the deadline: a press at 1000 sets 1060
  // and is released from 1061 on.
  if (type == BUTTON_AUTO_RELEASE) platform::WakeBy(buttonPressDeadline + 1);
  buttonPressModifiers = event.modifiers & MOD_PRESS_BITS;
  return EVENT_REWRITTEN;
}

int TButton::Release(InputEvent& event) {
  flags &= static_cast<uint16_t>(~WIDGET_PRESSED);
  Show();
  event.type = EVENT_COMMAND;
  event.subtype = closeFlag ? static_cast<int32_t>(CMD_CLOSE) : static_cast<int32_t>(CMD_RELEASED);
  event.item = id;
  event.modifiers = buttonPressModifiers;
  // Cleared so that a later release without a new press does not carry old button bits.
  buttonPressModifiers = 0;
  return EVENT_REWRITTEN;
}

// Press turns the event into a command, so the loop starts by fetching the next one and the caller
// does not see CMD_PRESSED for a held left press. It gets the release command, or EVENT_USED when
// the mouse button came up with the button no longer pressed.
int TButton::Track(InputEvent& event) {
  Press(event);
  while (event.type != EVENT_LEFT_RELEASE && event.type != EVENT_RIGHT_RELEASE) {
    if (event.type == EVENT_MOUSE_MOVE) {
      bool inside = HitTest(event);
      if (inside && !(flags & WIDGET_PRESSED)) {
        // Coming back over the button is a full new press, with the click sound and a new
        // deadline.
        Press(event);
      } else if (!inside && (flags & WIDGET_PRESSED)) {
        flags &= static_cast<uint16_t>(~WIDGET_PRESSED);
        Show();
      }
    }
    PumpMessages();
    IdleTick();
    event = inputManager->GetEvent();
  }
  // Released over the button: it reports; released elsewhere: nothing happened.
  if (flags & WIDGET_PRESSED) return Release(event);
  return EVENT_USED;
}

int TButton::HandleEvent(InputEvent& event) {
  if (type == BUTTON_AUTO_RELEASE && (flags & WIDGET_PRESSED)) {
    // Checked before the event's type, so the release takes the place of whichever event arrives
    // first after the deadline.
    if (platform::TimeReached(platform::TimeGetTime(), buttonPressDeadline + 1)) return Release(event);
    // The pump's rest ends in time for the release.
    platform::WakeBy(buttonPressDeadline + 1);
  }
  // A button that takes no input still passes commands to the base class, but the button's own
  // commands further down are not carried out.
  if (!TakesInput()) return event.type == EVENT_COMMAND ? HandleBaseEvent(event) : EVENT_UNUSED;

  const bool disabled = (flags & WIDGET_DISABLED) != 0;
  const bool visible = (flags & WIDGET_VISIBLE) != 0;
  const bool dimmed = (flags & WIDGET_DIMMED) != 0;
  switch (event.type) {
    case EVENT_KEY_DOWN:
      if (disabled || !visible || dimmed || !IsHotKey(event.subtype)) return EVENT_UNUSED;
      return Press(event);
    case EVENT_KEY_UP:
      if (disabled || !visible || dimmed) return EVENT_UNUSED;
      // Needs the pressed flag, so a key that went down before the button could react does not
      // report a release.
      if (IsHotKey(event.subtype) && (flags & WIDGET_PRESSED)) return Release(event);
      return EVENT_UNUSED;
    case EVENT_LEFT_PRESS:
      if (disabled || !visible || dimmed || !HitTest(event)) return EVENT_UNUSED;
      return Track(event);
    case EVENT_LEFT_RELEASE:
      if (disabled) return EVENT_UNUSED;
      if (visible && (flags & WIDGET_PRESSED)) return Release(event);
      return HandleBaseEvent(event);
    case EVENT_RIGHT_PRESS:
      // Disabled and dimmed buttons answer too, so that their help can be shown.
      if (!visible || !HitTest(event)) return EVENT_UNUSED;
      event.type = EVENT_COMMAND;
      event.subtype = CMD_RIGHT_CLICK;
      event.item = id;
      event.modifiers = MOD_RIGHT_BUTTON;
      return EVENT_REWRITTEN;
    case EVENT_COMMAND:
      if (event.item == id) {
        switch (event.subtype) {
          case CMD_SET_TEXT:
            // The text is copied, so the sender's buffer may go away afterwards; a null value
            // clears the caption.
            caption = event.value ? reinterpret_cast<const char*>(event.value) : "";
            return EVENT_USED;
          case CMD_SET_SPRITE:
            // The old sprite goes back before its pointer is overwritten. Nothing is redrawn here,
            // so the new picture shows at the next Draw.
            if (sprite) ResourceManager::ReleaseSprite(sprite);
            sprite = ResourceManager::GetSprite(reinterpret_cast<const char*>(event.value));
            return EVENT_USED;
          case CMD_SET_PALETTE:
            ApplyNamedPalette(sprite, reinterpret_cast<const char*>(event.value));
            return EVENT_USED;
          case CMD_SET_PLAYER_COLOUR:
            SetPlayerColour(static_cast<int>(event.value));
            return EVENT_USED;
          default:
            break;
        }
      }
      return HandleBaseEvent(event);
    default:
      return disabled ? EVENT_UNUSED : HandleBaseEvent(event);
  }
}

// Highlighting wins over the disabled look unless the button is pressed, and the disabled look
// wins over the pressed one. A frame the sprite lacks falls back to 0: with two frames, disabled
// frame 2 shows frame 0.
int TButton::CurrentFrame() const {
  int frame;
  if ((flags & WIDGET_HIGHLIGHTED) && !(flags & WIDGET_PRESSED))
    frame = HIGHLIGHTED_FRAME;
  else if (flags & (WIDGET_DIMMED | WIDGET_DISABLED))
    frame = disabledFrame;
  else if (flags & WIDGET_PRESSED)
    frame = pressedFrame;
  else
    frame = normalFrame;
  int count = sprite ? sprite->FrameCount(0) : 0;
  return frame >= count || frame < 0 ? 0 : frame;
}

void TButton::Draw() {
  Bitmap16* screen = Screen();
  if (!(flags & WIDGET_VISIBLE) || !sprite || !screen) return;
  sprite->DrawFrameTransparent(CurrentFrame(), 0, 0, sprite->Width(), sprite->Height(), PixelTarget::Of(*screen),
                               ScreenX(), ScreenY(), false, true);
}
