#include "world/TurnScreen.h"

TurnScreen* turnScreen = nullptr;

int TurnScreen::ShowMessage(const ScreenMessage&) { return MESSAGE_ANSWER_OK; }

TurnScreen& Screen() {
  static TurnScreen silent;
  return turnScreen ? *turnScreen : silent;
}
