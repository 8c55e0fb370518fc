// TFortDialog: a full-screen overview of a town's seven creature dwellings. Each panel shows
// the dwelling's picture and name, the creature it produces with its animated portrait and
// combat statistics, the weekly growth and the creatures available now. A press anywhere on a
// panel opens the recruitment for that dwelling and the panel's count follows the purchase. A
// town of the sixth type with its portal (building 22) and an extra creature chosen shows an
// eighth panel for that creature. The town screen opens it from its fort buildings.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/ui/TStandardDialog.h"

class TResourceBar;
class TSpriteWidget;
struct Town;

// Control ids; per panel k (0-7) the ids are these bases + k.
enum : int {
  FORT_PICTURE = 1,  // the dwelling's picture
  FORT_BUILDING_NAME = 9,
  FORT_PANEL = 17,  // the panel's click area
  FORT_CREATURE_NAME = 25,
  FORT_AVAILABLE = 33,
  FORT_ATTACK = 41,
  FORT_DEFENCE = 49,
  FORT_LABEL = 57,  // + 8 x row: the statistic labels of rows 0-5
  FORT_DAMAGE = 105,
  FORT_HEALTH = 113,
  FORT_SPEED = 121,
  FORT_GROWTH = 129,
  FORT_STATUS_PICTURE = 137,
  FORT_STATUS = 138,
};
constexpr int FORT_EXTRA_PANEL = 7;
constexpr int FORT_STATISTIC_ROWS = 6;

// A creature's damage as the fort shows it: "3" when both ends are equal, else "2-4".
std::string FortDamageText(int minimum, int maximum);
// The panel (0-7) of a panel's control (ids 1-136), -1 for any other control.
int FortPanelOfControl(int id);

class TFortDialog : public TStandardDialog {
 public:
  // The panels of the town manager's town; a town of the sixth type with its portal chooses
  // its extra creature first when it has none.
  TFortDialog();
  ~TFortDialog() override;

  int HandleEvent(InputEvent& event) override;
  void UpdateStatusBar(int id);
  // The recruitment of a level's dwelling, when the dwelling stands; the panel's count and the
  // resource bar follow.
  void RecruitFromPanel(int level);
  // The extra creature's recruitment into the garrison (view only in another player's town).
  void RecruitExtraCreature();
  // The text of panel k's available count.
  void SetAvailableText(int panel, int count);

  Town* town = nullptr;
  bool hasExtraPanel = false;
  TResourceBar* resourceBar = nullptr;
  std::array<TSpriteWidget*, 8> creatureSprites{};
  int32_t fortBuilding = 9;
};
