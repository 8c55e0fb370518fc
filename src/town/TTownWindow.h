// TTownWindow: the town screen's one 800x600 window. The town view (the upper 800x374 pixels)
// is one click area; the panel below holds the town's name and portrait, the hall and fort
// icons, the income, the creature panel, the garrison and visitor strips, the town list, the
// buttons and the status bar.
//
// The window also holds the building-id map of the town view: full redraws clear it and paint
// each drawn building's clickable mask into it, so a screen point resolves to the building on
// top there.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/ui/TWindow.h"
#include "town/TownBuildingMap.h"

struct Player;
struct Town;
class TSpriteWidget;

// Control ids of the town screen.
enum TownControlId : int {
  TOWN_GARRISON_CREST = 100,
  TOWN_GARRISON_PORTRAIT = 122,
  TOWN_GARRISON_PORTRAIT_MARK = 123,
  TOWN_VISITOR_PORTRAIT = 124,
  TOWN_VISITOR_PORTRAIT_MARK = 125,
  TOWN_VIEW = 147,
  TOWN_PANEL = 148,
  TOWN_NAME = 149,
  TOWN_PORTRAIT = 150,
  TOWN_STATUS_BAR = 151,
  TOWN_LIST_UP = 152,
  TOWN_LIST_DOWN = 153,
  TOWN_SPLIT = 154,
  TOWN_LIST_FIRST_ROW = 155,
  TOWN_HALL_ICON = 158,
  TOWN_FORT_ICON = 159,
  TOWN_INCOME = 160,
  TOWN_LIST_MARK = 163,
  TOWN_CREATURE_FIRST_PICTURE = 164,
  TOWN_CREATURE_FIRST_TEXT = 172,
  TOWN_EXIT = 30720,
};

class TTownWindow : public TWindow {
 public:
  static constexpr int LIST_ROWS = 3;
  static constexpr int CREATURE_SLOTS = 8;
  static constexpr int VIEW_HEIGHT = 374;

  // Builds every control. The town list starts one row above the shown town (townIndex in the
  // player's list), kept within the list; without a player the list is empty.
  TTownWindow(const Player* player, int townIndex);
  ~TTownWindow() override;

  // The town view ignores events on its own: the town manager reads them.
  int OnEvent(InputEvent&) override { return 0; }
  void OnWidgetHover(TWidget*) override {}

  // Row r of the town list: the town's small portrait, marked when it is the shown one
  // (selectedIndex); an inactive frame 0 past the player's towns.
  void UpdateTownListRow(int row, int selectedIndex);
  // Every row, the mark, and the arrows dimmed out of reach where the list cannot move.
  void UpdateTownList(int selectedIndex);
  // The name, the portrait, the hall and fort icons and the income of the town.
  void UpdatePanel(const Town& town);

  // The creature panel: for each built dwelling in level order, the creature's small portrait
  // and its weekly growth, with a help text that explains the growth; then, for the sixth
  // town type with building 22, the featured creature; the slots past them are hidden.
  void UpdateCreaturePanel(Town& town);

  // A clickable mask by picture file name ("TZ....pcx"): its indices (rows from the top) and size; null pixels
  // when there is no such picture.
  struct Mask {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
  };
  using MaskLookup = std::function<Mask(const std::string& name)>;
  // Clears the id map and paints the clickable masks of the town's built buildings in
  // drawing order. A building without an outline has no mask and stays off the map.
  void PaintBuildingMap(const Town& town, const MaskLookup& masks);

  TownBuildingMap buildingMap;
  int32_t firstVisibleTown = 0;
  std::array<TSpriteWidget*, CREATURE_SLOTS> creaturePictures{};
  std::array<int32_t, CREATURE_SLOTS> creatureTypes{};

 private:
  const Player* player_;
  // Brings a control's flag bits to `on` for bits.
  void SetFlags(int id, uint16_t bits, bool on);
};

// The creature panel's help text of dwelling slot n (0-13) of the town: the weekly growth,
// and where it exceeds the creature's own, the base and each bonus on its own line.
std::string CreatureGrowthHelp(const Town& town, int slot);

// The hall icon's frame (1-3 for a town hall, city hall or capitol, else 0) and the fort
// icon's (0-2 for a fort, citadel or castle, else 3) of the built mask.
int TownHallIconFrame(const Town& town);
int TownFortIconFrame(const Town& town);
