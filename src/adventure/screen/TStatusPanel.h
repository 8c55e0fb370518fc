// TStatusPanel: the base of the status panels, the 176x166 area at (614, 400) of the adventure
// window that shows one panel at a time (StatusModePanels.h holds one panel per status mode).
// The owner window hosts it (TAdvMapWindow::SetStatusPanel); the panel owns its controls and
// takes them out of the window when it is deleted, so it must be deleted before the window.
//
// Animate may be called as often as wanted: each panel paces itself by the millisecond clock.
#pragma once

#include <string>

#include "engine/ui/TPanel.h"

class TPicture;
class TSpriteWidget;
class TTextWidget;
class TWindow;

class TStatusPanel : public TPanel {
 public:
  static constexpr int X = 614, Y = 400, WIDTH = 176, HEIGHT = 166;

  explicit TStatusPanel(TWindow* owner);
  // A panel of the same kind elsewhere in a window (the quick views show the hero and town
  // panels' contents in windows of their own).
  TStatusPanel(TWindow* owner, int x, int y, int width, int height);
  ~TStatusPanel() override;

  // Advances the panel's animation when its time has come; the base has none.
  virtual void Animate();
  // While the panel animates, the clock time its next frame is due; false when no frame is to
  // come (the base).
  virtual bool NextFrameTime(uint32_t& time) const;

  // Controls are placed relative to the panel's origin.
  TPicture* AddPicture(int x, int y, int width, int height, int id, const char* name);
  TSpriteWidget* AddSprite(int x, int y, int width, int height, int id, const char* name, int frame);
  TTextWidget* AddText(int x, int y, int width, int height, const std::string& text, const char* font, int colour,
                       int id, int alignment);

 protected:
  // Draws the panel's visible controls again and copies the panel to the display.
  void RedrawControls();
};
