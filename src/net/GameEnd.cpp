// Every message here has passed the catalogue and its codec: the player indexes are 0-7 and the
// condition records are whole.
#include "net/GameEnd.h"

#include <string>

#include "engine/core/FormatString.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/AutoPlay.h"
#include "net/CDPlaySession.h"
#include "net/NetMessages.h"
#include "world/Game.h"
#include "world/GameOver.h"
#include "world/TurnScreen.h"

namespace {

bool ValidPlayer(int index) { return index >= 0 && index < MAX_PLAYERS; }

// With a flagPlayer the line is a format that takes the player's name, and the flag is shown
// beside it; without one the text is used as it stands. The index goes straight into players, so
// callers must have checked it.
void ShowLine(int line, int flagPlayer = -1, int timeoutMs = -1) {
  ScreenMessage m;
  m.textId = line;
  m.text = flagPlayer >= 0 ? FormatText(GeneralText(line), game->players[static_cast<size_t>(flagPlayer)].name)
                           : std::string(GeneralText(line));
  if (flagPlayer >= 0) m.components.push_back({COMPONENT_PLAYER_FLAG, 0, flagPlayer});
  m.timeoutMs = timeoutMs;
  Screen().ShowMessage(m);
}

// The won and lost answers of a condition test become the local-won flag.
void TakeResult(bool won, bool lost) {
  // Won is applied last and so prevails if both are set; when neither is set, the flag keeps its
  // earlier value.
  if (lost) localPlayerWon = false;
  if (won) localPlayerWon = true;
}

}  // namespace

void OnPlayerEliminatedMsg(int index, bool showMessage) {
  if (!game || !ValidPlayer(index)) return;
  game->playerDefeated[static_cast<size_t>(index)] = 1;
  // Only this machine's own player ends the game here; for another player the defeated mark and
  // perhaps a notice are all that changes.
  if (index == localPlayerIndex) {
    LeaveNetworkSession();
    if (showMessage) ShowLine(TEXT_LOCAL_ELIMINATED);
    localPlayerWon = false;
    gameOver = true;
    return;
  }
  if (autoPlayFlag || !showMessage) return;
  ShowLine(TEXT_ELIMINATED, index, ELIMINATED_NOTICE_MS);
}

void OnVictoryConditionMetMsg(const NetMsg& msg) {
  VictoryConditionMetMsg met;
  if (!game || !DecodeNetMsg(msg, met)) return;
  // Stored before the evaluation, which works on the game's own record and not on the decoded
  // message.
  game->victoryCondition = met.condition;
  gameOver = true;
  bool won = false;
  bool lost = false;
  EvaluateVictoryCondition(game->victoryCondition, &won, &lost, true);
  TakeResult(won, lost);
}

void OnLossConditionMetMsg(const NetMsg& msg) {
  LossConditionMetMsg met;
  if (!game || !DecodeNetMsg(msg, met)) return;
  bool won = false;
  bool lost = false;
  EvaluateLossCondition(met.condition, &won, &lost, true);
  TakeResult(won, lost);
}

void OnPlayerWonMsg(const NetMsg& msg) {
  PlayerWonMsg winner;
  if (!game || !DecodeNetMsg(msg, winner)) return;
  gameOver = true;
  const int local = game->GetLocalPlayerIndex();
  const bool ours = ValidPlayer(local) && SameTeam(*game, winner.value, local);
  ShowLine(ours ? TEXT_TEAM_WON : TEXT_OTHER_PLAYER_WON);
  localPlayerWon = ours;
}

void PassTurnInNetworkGame(int index, bool showMessage) {
  if (!networkGameFlag || !game || !ValidPlayer(index) || index == game->GetLocalPlayerIndex()) return;
  NetMsg out = EncodeNetMsg(PlayerEliminatedMsg{index});
  SendNetMsg(out, NET_ALL_PLAYERS, false, true);
  // The same handler the other machines run on receipt is called directly, so the player is marked
  // defeated here without waiting for a message.
  OnPlayerEliminatedMsg(index, showMessage);
}
