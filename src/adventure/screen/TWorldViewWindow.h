// TWorldViewWindow: the world view over the adventure screen: the reduced map of one level in
// the map area (drawn by AdvManager::DrawWorldViewAt), the radar marking what it shows, and a
// legend panel with the zoom, puzzle and OK buttons. AdvManager::ShowWorldView builds it, runs
// it modally and deletes it; the adventure manager's world view state holds the zoom, the
// origin and the reveal switches while it is open.
#pragma once

#include "engine/ui/TStandardDialog.h"

class AdvManager;

class TWorldViewWindow : public TStandardDialog {
 public:
  enum : int {
    ZOOM_SMALL = 16,   // 7 pixels per cell
    ZOOM_MEDIUM = 17,  // 11
    ZOOM_LARGE = 18,   // 16
    PUZZLE = 19,       // the puzzle map
    RADAR = 20,        // a click area over the radar
    OK = 30722,
  };

  explicit TWorldViewWindow(AdvManager& adv);
  ~TWorldViewWindow() override;

  int HandleEvent(InputEvent& event) override;

  // Lays the reduced map out for the current zoom around a centre cell (the shown cells kept
  // inside the map) and draws the radar at its origin.
  void SetLayout(int centreX, int centreY, int level, bool updateScreen);
  // A zoom button was released: its zoom, around the old centre.
  void ChangeZoom(int buttonId);
  // The radar was pressed or dragged at a screen point; s is the radar's pixels per cell.
  void MoveToRadarPoint(int x, int y, double s);
  // The radar's pixels per cell for the map size.
  static double RadarPixelsPerCell(int mapSize);

 private:
  // The reduced map at the current origin.
  void DrawMap();
  AdvManager& adv_;
};
