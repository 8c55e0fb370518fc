// TPanel: not a control but a helper that places controls relative to an origin inside a
// window, remembers the id range of what it placed, redraws that range, and can save and
// restore the screen under its area. The derived panels own their controls: they delete them
// and take them out of the owner's draw list.
#pragma once

#include <memory>
#include <vector>

class Bitmap16;
class TWidget;
class TWindow;

class TPanel {
 public:
  TPanel(int x, int y, int width, int height, TWindow* owner);
  TPanel();
  virtual ~TPanel();
  TPanel(const TPanel&) = delete;
  TPanel& operator=(const TPanel&) = delete;

  void SetArea(int x, int y, int width, int height, TWindow* owner);
  // Moves the control by the panel's origin, widens the id range and adds it to the owner.
  TWidget* AddWidget(TWidget* widget, int order);
  // Redraws the panel's controls (-65535 and 65535 stand for its own id range); with update
  // the panel's area goes to the display.
  void Redraw(bool update, int firstId, int lastId);
  void SaveBackground();
  void RestoreBackground();
  // For panels that own what they place: keeps the control in `controls` and adds it.
  template <class T>
  T* Place(T* widget) {
    controls.push_back(widget);
    AddWidget(widget, -1);
    return widget;
  }
  // Takes every control of `controls` out of the owner's draw list and deletes it.
  void DeleteControls();

  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::vector<TWidget*> controls;  // filled and used by derived panels
  TWindow* owner = nullptr;
  int lowestId = 65535;   // an empty range at first
  int highestId = -65535;
  std::unique_ptr<Bitmap16> savedBackground;
};
