/*
 * Supplies fallback answers for computer-player decisions, while Computer() hands callers the
 * installed object or, when the pointer is null, one shared silent instance.
 */
#include "world/ComputerPlayer.h"

#include "world/Hero.h"

ComputerPlayer* computerPlayer = nullptr;

int ComputerPlayer::ChooseLevelUpSkill(const Hero&, int skillA, int skillB, bool, bool) {
  return skillA >= 0 ? skillA : skillB;
}

int ComputerPlayer::ChooseBetweenTwo(const Hero& hero) { return hero.GetPrimary(3) < hero.GetPrimary(2) ? 3 : 2; }

int ComputerPlayer::ValueOfObjectAt(const Hero&, uint32_t) { return 0; }

bool ComputerPlayer::SimulateBattle(Hero& attacker, Hero* defender, Army& defenderArmy, Town*, const MapCell*) {
  return GetHeroArmyStrength(attacker) > GetArmyStrength(defender, defenderArmy);
}

ComputerPlayer& Computer() {
  static ComputerPlayer silent;
  // The pointer is read on each call, so a change takes effect at the next one.
  return computerPlayer ? *computerPlayer : silent;
}
