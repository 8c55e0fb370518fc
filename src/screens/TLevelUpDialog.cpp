#include "screens/TLevelUpDialog.h"

namespace {

LevelUpDialogRunner levelUpRunner = nullptr;

}  // namespace

int DefaultLevelUpChoice(int offerA, int offerB) {
  if (offerA >= 0) return LEVEL_UP_OFFER_A;
  if (offerB >= 0) return LEVEL_UP_OFFER_B;
  return LEVEL_UP_TIMED_OUT;
}

int RunLevelUpDialog(const Hero& hero, int primarySkill, int frameA, int frameB, const std::string& message) {
  if (levelUpRunner) return levelUpRunner(hero, primarySkill, frameA, frameB, message);
  return DefaultLevelUpChoice(frameA, frameB);
}

void SetLevelUpDialogRunner(LevelUpDialogRunner runner) { levelUpRunner = runner; }
