#include "ai/AdventureAI.h"

AdventureAI* adventureAI = nullptr;

AdventureAI::AdventureAI() = default;
AdventureAI::~AdventureAI() = default;

int AdventureAI::ChooseLevelUpSkill(const Hero&, int skillA, int skillB, bool, bool) {
  return skillA >= 0 ? skillA : skillB;
}
