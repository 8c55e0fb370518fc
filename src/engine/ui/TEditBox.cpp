/*
 * Keeps one editable text with a caret index and draws it over a picture or over saved screen
 * pixels. HandleEvent passes a key to HandleKey, which edits a copy of the text, stores the caret
 * and hands the copy to InsertText for storing and scrolling. A click asks the owner window for
 * the focus, and CMD_FOCUS commands switch it on or off. Draw reads the text, caret and
 * firstVisible, so all three must be up to date before it runs.
 */
#include "engine/ui/TEditBox.h"

#include <algorithm>

#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/gfx/Font.h"
#include "engine/loop/InputManager.h"
#include "engine/res/ResourceManager.h"
#include "engine/ui/TWindow.h"

namespace {

// Scan codes of the edit keys.
enum : int {
  KEY_HOME = 71,
  KEY_LEFT = 75,
  KEY_RIGHT = 77,
  KEY_END = 79,
  KEY_DELETE = 83,
};
// Compared with the translated key, while the edit keys above are compared with the untranslated
// one.
constexpr int BACKSPACE = 127;
constexpr int DIMMED_COLOUR = 3;

}  // namespace

TEditBox::TEditBox(int left, int top, int w, int h, int maxLength, const char* text, const char* fontName,
                   int newColour, int newAlignment, const char* backgroundName, int newId, int borderMode,
                   int insetX, int insetY)
    : TTextWidget(left, top, w, h, nullptr, fontName, newColour, newId, newAlignment, 0), maximumLength(0) {
  // The limit must be set before the text: SetText cuts to it, and the initial 0 would leave every
  // text empty.
  SetMaximumLength(maxLength);
  SetText(text);
  if (borderMode == BORDER_INSET) {
    areaX = static_cast<int16_t>(left + insetX);
    areaY = static_cast<int16_t>(top + insetY);
    // The inset is taken off both sides: a width of 200 with insetX 4 leaves 192.
    areaWidth = static_cast<int16_t>(w - 2 * insetX);
    areaHeight = static_cast<int16_t>(h - 2 * insetY);
  } else {
    areaX = static_cast<int16_t>(left);
    areaY = static_cast<int16_t>(top);
    areaWidth = static_cast<int16_t>(w);
    areaHeight = static_cast<int16_t>(h);
  }
  if (backgroundName) background = ResourceManager::GetBitmap8(backgroundName);
}

TEditBox::~TEditBox() { ResourceManager::Release(background); }

void TEditBox::SetMaximumLength(int length) {
  // Clamping also keeps the value within 16 bits: 700 becomes 600 and -5 becomes 0. Text already
  // held is not cut until the next SetText.
  maximumLength = static_cast<uint16_t>(std::clamp(length, 0, MAX_LENGTH));
}

void TEditBox::SetText(const char* text) {
  text_ = text ? text : "";
  // The box holds at most maximum length - 1 characters, whoever sets them.
  size_t room = maximumLength > 0 ? maximumLength - 1u : 0u;
  // A maximum of 20 keeps 19 characters; a maximum of 0 or 1 keeps none.
  if (text_.size() > room) text_.resize(room);
  caret = static_cast<uint16_t>(text_.size());
}

void TEditBox::SetFocus(bool focus) {
  focused = focus;
  if (caretEnabled) {
    Draw();
    UpdateScreen();
  }
}

void TEditBox::EnableCaret(bool on) {
  caretEnabled = on;
  if (on && !background && !saveUnder) {
    saveUnder = std::make_unique<Bitmap16>(areaWidth, areaHeight);
    // Only the buffer is made here; the first Draw fills it, before any text of this box is drawn
    // by that call.
    saveUnderValid = false;
  }
}

void TEditBox::SaveUnder() {
  Bitmap16* screen = Screen();
  if (!saveUnder || !screen) return;
  screen->BlitToBitmap(ScreenX(), ScreenY(), saveUnder->width, saveUnder->height, *saveUnder, 0, 0, 0);
  saveUnderValid = true;
}

bool TEditBox::IsEndKey(const InputEvent& event) {
  return event.subtype == SCAN_ESCAPE || event.subtype == SCAN_TAB || event.subtype == SCAN_ENTER;
}

int TEditBox::MapKeypadKey(const InputEvent& event) {
  // Keypad keys carry their scan code above the low byte: 18176 is 71 * 256 and gives '7'.
  if (event.subtype >= 256) {
    switch (event.subtype >> 8) {
      case 71: return '7';
      case 72: return '8';
      case 73: return '9';
      case 75: return '4';
      case 76: return '5';
      case 77: return '6';
      case 79: return '1';
      case 80: return '2';
      case 81: return '3';
      case 82: return '0';
      default: return 0;
    }
  }
  // The braces mark highlighted text for the font: they cannot be typed.
  if (event.subtype == '{' || event.subtype == '}') return 0;
  return event.subtype;
}

bool TEditBox::FitsFrom(int first, int end) const {
  // An empty range or a missing font counts as fitting, which ends the scrolling loops in
  // InsertText and Draw.
  if (!font || end <= first) return true;
  return font->GetTextWidth(std::string_view(text_).substr(first, end - first)) <= areaWidth;
}

void TEditBox::InsertText(const std::string& text, int newCaret) {
  text_ = text;
  if (displayMode != SCROLLING_DISPLAY) return;
  const int length = static_cast<int>(text_.size());
  // The range reaches one past the caret, so the character at the caret is kept in view too. The
  // loop below hides characters on the left until either the whole rest or this range fits.
  const int caretEnd = std::min(newCaret + 1, length);
  firstVisible = static_cast<int16_t>(std::min<int>(firstVisible, length));
  while (firstVisible < length && !FitsFrom(firstVisible, length) && !FitsFrom(firstVisible, caretEnd)) ++firstVisible;
  // Brings back one hidden character when there is room after a deletion. If five equal characters
  // fit, typing the eighth leaves firstVisible at 3; Backspace then leaves seven, and characters 2
  // to 6 fit, so it becomes 2.
  if (firstVisible > 0 && FitsFrom(firstVisible - 1, length)) --firstVisible;
}

int TEditBox::HandleKey(InputEvent& event) {
  if (!focused || IsEndKey(event)) return EVENT_UNUSED;
  std::string working = text_;
  // InsertText can replace the text without touching the caret, so the stored caret may lie past
  // the end.
  int at = std::min<int>(caret, static_cast<int>(working.size()));
  const int length = static_cast<int>(working.size());
  switch (event.subtype) {
    case KEY_HOME:
      at = 0;
      break;
    case KEY_LEFT:
      if (at > 0) --at;
      // Scrolls left with the caret; InsertText alone would not bring a caret left of the view
      // back into it.
      if (at < firstVisible) firstVisible = static_cast<int16_t>(at);
      break;
    case KEY_RIGHT:
      if (at < length) ++at;
      break;
    case KEY_END:
      at = length;
      break;
    case KEY_DELETE:
      if (at < length) working.erase(static_cast<size_t>(at), 1);
      break;
    default: {
      // The translation works on a copy, leaving the original event for the report at the end.
      InputEvent translated = event;
      if (inputManager) inputManager->TranslateKey(translated);
      const int ch = translated.subtype;
      if (ch == BACKSPACE) {
        if (at > 0) {
          working.erase(static_cast<size_t>(at - 1), 1);
          --at;
          if (at < firstVisible) firstVisible = static_cast<int16_t>(at);
        }
      } else if (ch != 0 && length + 1 < maximumLength) {
        // The length test above agrees with SetText: with a maximum of 20, a text of 18 still
        // takes a character and one of 19 does not.
        if (int c = MapKeypadKey(translated)) {
          std::string before = working;
          working.insert(working.begin() + at, static_cast<char>(c));
          ++at;
          // Outside the scrolling display a character that needs another line is refused.
          if (displayMode != SCROLLING_DISPLAY && font && font->CountLines(working, areaWidth) > maximumLines) {
            // Text and caret are undone together, so a refused character leaves both as they were.
            working = before;
            --at;
          }
        }
      }
      break;
    }
  }
  // Draw reads the stored caret, so it is set before the redraw below.
  caret = static_cast<uint16_t>(at);
  InsertText(working, at);
  if (caretEnabled) {
    Draw();
    UpdateScreen();
  }
  // Sent even when the key changed nothing, such as Left at the start of the text.
  event = InputEvent{EVENT_COMMAND, CMD_PRESSED, id, event.modifiers, event.x, event.y, 0, event.window};
  return EVENT_REWRITTEN;
}

int TEditBox::HandleEvent(InputEvent& event) {
  if (flags & WIDGET_INERT) return event.type == EVENT_COMMAND ? HandleBaseEvent(event) : EVENT_UNUSED;
  const bool disabled = (flags & WIDGET_DISABLED) != 0;
  const bool visible = (flags & WIDGET_VISIBLE) != 0;
  switch (event.type) {
    case EVENT_KEY_DOWN:
      if (disabled) return EVENT_UNUSED;
      // A hidden or dimmed box does not edit; its keys go to the base handler.
      if (visible && !(flags & WIDGET_DIMMED)) return HandleKey(event);
      return HandleBaseEvent(event);
    case EVENT_LEFT_PRESS:
      if (disabled || !visible || !HitTest(event)) return EVENT_UNUSED;
      // The focused flag is not set here; it changes when the box's own SetFocus is called.
      if (!focused && owner) owner->SetFocus(id);
      event = InputEvent{EVENT_COMMAND, CMD_PRESSED, id, event.modifiers, event.x, event.y, 0, event.window};
      return EVENT_REWRITTEN;
    case EVENT_RIGHT_PRESS:
      if (!visible || !HitTest(event)) return EVENT_UNUSED;
      event = InputEvent{EVENT_COMMAND, CMD_RIGHT_CLICK, id, MOD_RIGHT_BUTTON, event.x, event.y, 0, event.window};
      return EVENT_REWRITTEN;
    case EVENT_COMMAND:
      // Both cases are needed: the box named by the command takes the focus, and any other box
      // that holds it gives it up. The checks on focused avoid needless redraws.
      if (event.subtype == CMD_FOCUS) {
        if (event.item == id && !focused) SetFocus(true);
        if (event.item != id && focused) SetFocus(false);
        return EVENT_UNUSED;  // every edit box of the window sees it
      }
      if (event.item == id) {
        switch (event.subtype) {
          case CMD_SET_TEXT:
            SetText(reinterpret_cast<const char*>(event.value));
            return EVENT_USED;
          case CMD_GET_TEXT:
            // The pointer leads into text_ itself, so it must not be kept across a change of the
            // text or the end of the box.
            event.value = reinterpret_cast<intptr_t>(text_.c_str());
            return EVENT_USED;
          case CMD_SET_MAX_LENGTH:
            SetMaximumLength(static_cast<uint16_t>(event.value));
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

void TEditBox::Draw() {
  Bitmap16* screen = Screen();
  if (!(flags & WIDGET_VISIBLE) || !screen) return;
  if (background) {
    background->BlitTo(0, 0, std::min<int>(areaWidth, background->width), std::min<int>(areaHeight, background->height),
                       *screen, ScreenX(), ScreenY(), false);
  } else if (saveUnder) {
    if (!saveUnderValid) SaveUnder();
    // Putting the saved pixels back wipes the previous text and caret, which would otherwise show
    // through the new ones.
    saveUnder->BlitToBitmap(0, 0, saveUnder->width, saveUnder->height, *screen, ScreenX(), ScreenY(), 0);
  }
  if (!font) return;
  const int originX = owner ? owner->x : 0, originY = owner ? owner->y : 0;
  std::string shown = text_;
  int shownCaret = focused ? caret : -1;
  if (displayMode == SCROLLING_DISPLAY) {
    // SetText can shorten the text without moving firstVisible, so it is limited to the length
    // here to keep substr in range.
    int first = std::min<int>(firstVisible, static_cast<int>(text_.size()));
    int end = static_cast<int>(text_.size());
    while (end > first && !FitsFrom(first, end)) --end;
    shown = text_.substr(first, end - first);
    // The font gets the caret relative to the shown part: caret 8 with first 3 becomes 5.
    if (focused) shownCaret = caret - first;
  }
  font->DrawText(shown, *screen, originX + areaX, originY + areaY, areaWidth, areaHeight,
                 (flags & WIDGET_DIMMED) ? DIMMED_COLOUR : colour, alignment, shownCaret);
}
