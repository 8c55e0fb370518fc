#include "world/ComputerPlayer.h"

ComputerPlayer* computerPlayer = nullptr;

int ComputerPlayer::ChooseLevelUpSkill(const Hero&, int skillA, int skillB, bool, bool) {
  return skillA >= 0 ? skillA : skillB;
}

int ComputerPlayer::ValueOfObjectAt(const Hero&, uint32_t) { return 0; }

ComputerPlayer& Computer() {
  static ComputerPlayer silent;
  return computerPlayer ? *computerPlayer : silent;
}
