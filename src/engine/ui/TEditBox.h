// TEditBox: the single-line text entry. It takes the keyboard focus (by a click, by the window's
// SetFocus or by the CMD_FOCUS command), edits its text with Home, End, Left, Right, Delete,
// Backspace and printable characters, and reports every key it takes as CMD_PRESSED. Enter, Tab
// and Esc are left to the screen. The text never grows past the maximum length less one, and
// the maximum length is held at 600; a text set from outside is cut to fit. A box redraws
// itself on edits only once its caret is enabled. The chat line and the name entries derive
// from it and replace HandleKey and IsEndKey.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/TTextWidget.h"

class Bitmap8;
class Bitmap16;

class TEditBox : public TTextWidget {
 public:
  static constexpr int MAX_LENGTH = 600;
  static constexpr int BORDER_INSET = 4;      // borderMode that insets the text area
  static constexpr int SCROLLING_DISPLAY = 3; // displayMode that scrolls a long text sideways

  TEditBox(int x, int y, int width, int height, int maximumLength, const char* text, const char* fontName,
           int colour, int alignment, const char* backgroundName, int id, int borderMode, int insetX, int insetY);
  ~TEditBox() override;

  int HandleEvent(InputEvent& event) override;
  void Draw() override;
  void OnFocus() override { SetFocus(true); }
  void OnUnfocus() override { SetFocus(false); }
  // Copies the text (cut to the maximum length) and puts the caret at its end.
  void SetText(const char* text) override;

  virtual void SetFocus(bool focus);
  // The edit keys; 0 when not focused or for an end key, else 2 with the event rewritten.
  virtual int HandleKey(InputEvent& event);
  virtual bool IsEndKey(const InputEvent& event);
  virtual void EnableCaret(bool on);
  virtual void SaveUnder();

  // The character a key gives, keypad digits included; 0 for none (and for the braces).
  static int MapKeypadKey(const InputEvent& event);
  // Replaces the text (the caller stores the caret); in the scrolling display the first
  // visible character follows the caret.
  void InsertText(const std::string& text, int caret);
  void SetMaximumLength(int length);

  Bitmap8* background = nullptr;
  std::unique_ptr<Bitmap16> saveUnder;
  bool saveUnderValid = false;
  uint16_t caret = 0;
  uint16_t maximumLength;
  int16_t areaWidth;
  int16_t areaHeight;
  int16_t areaX;
  int16_t areaY;
  int16_t maximumLines = 1;
  int16_t displayMode = 0;
  int16_t firstVisible = 0;
  bool focused = false;
  bool caretEnabled = false;

 private:
  bool FitsFrom(int first, int end) const;
};
