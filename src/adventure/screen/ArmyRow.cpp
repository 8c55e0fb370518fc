/*
 * Turns an army into picture and count controls on a panel. AddArmyRow walks the slots in order,
 * skips the empty ones and hands out ids as it goes.
 */
#include "adventure/screen/ArmyRow.h"

#include "engine/core/FormatString.h"
#include "engine/ui/TPanel.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "world/Army.h"

std::string FormatStackCount(int count) {
  return count > 9999 ? FormatString("%dk", count / 1000) : FormatString("%d", count);
}

int AddArmyRow(TPanel& panel, const Army& army, int firstId, const ArmyRowStyle& style) {
  int id = firstId;
  int position = 0;
  for (int slot = 0; slot < ARMY_SLOTS; ++slot) {
    if (army.types[slot] < 0) continue;
    // Packed, stacks in slots 0 and 4 take positions 0 and 1; otherwise they keep 0 and 4.
    const int* at = ARMY_ROW_POSITIONS[style.packed ? position : slot];
    ++position;
    const int creature = style.shownCreature >= 0 ? style.shownCreature : army.types[slot];
    panel.Place(new TSpriteWidget(at[0], at[1], 32, 32, id++, "cprsmall.def", creature + 2, 0, false, 0,
                                  SPRITE_PLACE_CORNER));
    // Without counts a stack uses one id instead of two, so callers should go by the returned id.
    if (style.counts == ArmyRowStyle::NO_COUNTS) continue;
    const int count = style.hideCounts ? 0 : army.counts[slot];
    std::string text = style.counts == ArmyRowStyle::WORDS ? GetArmySizeText(count, style.wordForm) : FormatStackCount(count);
    panel.Place(new TTextWidget(at[0], at[1] + 34, 32, 13, text.c_str(), "tiny.fnt", 4, id++, 1, 0));
  }
  return id;
}
