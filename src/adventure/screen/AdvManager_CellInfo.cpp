// The right-click information on a map cell without a quick view of its own: a popup naming
// what lies there and what the player has learnt of it, near the cell, until the right button
// is released. The description is the rollover's, with line breaks and the popup's own rows.
#include <algorithm>

#include "adventure/screen/AdvManager.h"
#include "adventure/screen/RolloverText.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/MessageBoxLayout.h"
#include "world/Game.h"

namespace {

constexpr int TEXT_UNEXPLORED = 62;
constexpr int TEXT_OFF_MAP = 111;
constexpr int CELL = 32;
// The popup stays over the map view: at least 8 from the top and left, its right edge at
// most at 600 and its bottom at 552.
constexpr int POPUP_MIN = 8, POPUP_RIGHT = 600, POPUP_BOTTOM = 552;

}  // namespace

void AdvManager::PlaceCellInfo(int column, int row, int width, int height, int& x, int& y) {
  x = std::max(column * CELL, POPUP_MIN);
  y = std::max(row * CELL, POPUP_MIN);
  if (x + width > POPUP_RIGHT) x = POPUP_RIGHT - width;
  if (y + height > POPUP_BOTTOM) y = POPUP_BOTTOM - height;
}

std::string AdvManager::CellInfoText(int column, int row, int level) {
  if (!game) return "";
  GameMap& map = game->map;
  int x = viewX + column, y = viewY + row;
  if (!map.IsOnMap(x, y, level)) return GeneralText(TEXT_OFF_MAP);
  const int local = game->GetLocalPlayerIndex();
  if (local < 0 || local >= MAX_PLAYERS || !(map.visibility[map.CellIndex(x, y, level)] & (1u << local)))
    return GeneralText(TEXT_UNEXPLORED);
  Player& player = game->GetLocalPlayer();
  Hero* lifted = nullptr;
  if (column == CENTRE_COLUMN && row == CENTRE_ROW && selectedHeroLifted && &player == currentPlayer &&
      player.selectedHero < MAX_HEROES)
    lifted = &game->heroes[player.selectedHero];
  RolloverLift lift;
  lift.Lift(*game, x, y, level, lifted);
  return DescribeCell(*game, x, y, level, CurrentCellViewer(), CELL_INFO_SEPARATORS);
}

void AdvManager::ShowCellInfo(int column, int row, int level) {
  const std::string text = CellInfoText(column, row, level);
  int width = 0, height = 0;
  MeasureMessageBox(text.c_str(), &width, &height);
  int x = 0, y = 0;
  PlaceCellInfo(column, row, width, height, x, y);
  ShowMessageBox(text.c_str(), MESSAGE_BOX_STYLE_POPUP, x, y, COMPONENT_NONE, 0, COMPONENT_NONE, 0, -1, 0,
                 COMPONENT_NONE, 0);
}
