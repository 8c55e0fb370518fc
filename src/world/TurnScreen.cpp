/*
 * Answers for the screens while none is installed: message boxes return OK, and a level-up takes
 * offer A, else offer B, else reports a timeout.
 */
#include "world/TurnScreen.h"

TurnScreen* turnScreen = nullptr;

int TurnScreen::ShowMessage(const ScreenMessage&) { return MESSAGE_ANSWER_OK; }

int DefaultLevelUpChoice(int offerA, int offerB) {
  if (offerA >= 0) return LEVEL_UP_OFFER_A;
  if (offerB >= 0) return LEVEL_UP_OFFER_B;
  return LEVEL_UP_TIMED_OUT;
}

int TurnScreen::ChooseLevelUpSkill(const Hero&, int, int frameA, int frameB, const std::string&) {
  return DefaultLevelUpChoice(frameA, frameB);
}

TurnScreen& Screen() {
  static TurnScreen silent;
  return turnScreen ? *turnScreen : silent;
}
