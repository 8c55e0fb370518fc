#include "adventure/screen/ArmyRow.h"

#include "engine/core/FormatString.h"
#include "engine/ui/TPanel.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "world/Army.h"

std::string FormatStackCount(int count) {
  return count > 9999 ? FormatString("%dk", count / 1000) : FormatString("%d", count);
}

int AddArmyRow(TPanel& panel, const Army& army, int firstId, bool packed) {
  int id = firstId;
  int position = 0;
  for (int slot = 0; slot < ARMY_SLOTS; ++slot) {
    if (army.types[slot] < 0) continue;
    const int* at = ARMY_ROW_POSITIONS[packed ? position : slot];
    ++position;
    panel.Place(new TSpriteWidget(at[0], at[1], 32, 32, id++, "cprsmall.def", army.types[slot] + 2, 0, false, 0,
                                  SPRITE_PLACE_CORNER));
    panel.Place(new TTextWidget(at[0], at[1] + 34, 32, 13, FormatStackCount(army.counts[slot]).c_str(), "tiny.fnt", 4,
                                id++, 1, 0));
  }
  return id;
}
