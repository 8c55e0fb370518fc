/*
 * Decides a battle by comparing one strength figure per army and emptying the weaker army's slots,
 * while the other keeps its counts untouched. Callers reach it through Finisher(), which looks up
 * the installed object on each call.
 */
#include "combat/HiddenBattleFinisher.h"

#include <algorithm>

#include "world/Army.h"
#include "world/tables/CreatureTraits.h"

HiddenBattleFinisher* hiddenBattleFinisher = nullptr;

namespace {

// What the army can take times what it deals in one round.
double ArmyMight(const Army& army) {
  double might = 0.0;
  for (int slot = 0; slot < ARMY_SLOTS; ++slot) {
    int k = army.types[slot];
    if (k < 0 || k >= NUM_CREATURES || army.counts[slot] <= 0) continue;
    const CreatureTraits& c = creatureTraits[k];
    double n = army.counts[slot];
    // Numbers count twice, in toughness and in damage: 10 creatures with 10 hit points and damage
    // 2 to 4 give 100 * 30 = 3000, and 20 of them 12000.
    might += c.hitPoints * n * std::max(1.0, (c.damageMin + c.damageMax) * 0.5 * n);
  }
  return might;
}

}  // namespace

void HiddenBattleFinisher::Finish(Hero*, Hero*, Army& attackerArmy, Army& defenderArmy, Town*, const MapCell*) {
  Army& loser = ArmyMight(attackerArmy) > ArmyMight(defenderArmy) ? defenderArmy : attackerArmy;
  for (int slot = 0; slot < ARMY_SLOTS; ++slot) loser.ClearSlot(slot);
}

HiddenBattleFinisher& Finisher() {
  static HiddenBattleFinisher plain;
  return hiddenBattleFinisher ? *hiddenBattleFinisher : plain;
}
