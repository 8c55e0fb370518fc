// TResourceBar: the strip along the bottom of the adventure screen, the puzzle map, the town
// screen (adventure layout) and the kingdom overview and mage guild (kingdom layout): the seven
// resource amounts of the viewing player and the date. It is a panel of controls placed in its
// owner window; it owns them and takes them out of the window when it is deleted, so it must
// be deleted before its owner. It keeps no game state: every Update reads the game afresh.
#pragma once

#include <array>
#include <cstdint>

#include "engine/ui/TPanel.h"

class TClickArea;
class TPicture;
class TTextWidget;
class TWindow;

// Control ids of the bar; the screens that own it map them to their help entries.
enum ResourceBarId : int {
  RESOURCE_BAR_BACKGROUND = 1000,  // the bar's picture
  RESOURCE_BAR_AMOUNT = 1001,      // amount texts 1001-1007, resources 0-6
  RESOURCE_BAR_DATE = 1008,        // the date text
  RESOURCE_BAR_AREA = 1009,        // click areas 1009-1015 over the resource icons
};

class TResourceBar : public TPanel {
 public:
  // Builds the controls (background in the local player's colour, then each resource's amount
  // and area, then the date) and adds them to the owner; nothing is filled in yet.
  TResourceBar(TWindow* owner, bool kingdom);
  ~TResourceBar() override;

  // Fills the amounts and the date from the game; with redraw the bar's controls are redrawn,
  // and with update too the bar's rectangle goes to the display.
  void Update(bool redraw, bool update);
  // The date alone, the amounts emptied (the hot-seat hand-over hides the next player's
  // kingdom until that player takes over); redrawn and copied to the display.
  void ShowDateOnly();

  uint8_t kingdomLayout;                        // 0 adventure layout, 1 kingdom layout
  std::array<TTextWidget*, 7> amountTexts{};    // by resource
  std::array<TClickArea*, 7> resourceAreas{};   // by resource
  TPicture* background = nullptr;
  TTextWidget* dateText = nullptr;

 private:
  // The background in the viewing player's colour, and the date text.
  void ColourBackground();
  void FillDate();
};
