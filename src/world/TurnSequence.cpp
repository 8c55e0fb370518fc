// The turn sequence (see TurnSequence.h).
#include "world/TurnSequence.h"

#include <algorithm>
#include <string>

#include "engine/core/FormatString.h"
#include "engine/core/Settings.h"
#include "engine/res/StartupTexts.h"
#include "world/Game.h"
#include "world/GameOver.h"
#include "world/TurnNetwork.h"
#include "world/TurnScreen.h"

int32_t viewingPlayerIndex = 0;
uint8_t viewingPlayerBit = 1;
int32_t networkTurnHolder = -1;
// autoPlayFlag belongs to the message box (engine/ui/AutoPlay.h), which answers by itself while it is set.
int32_t autoPlayPlayer = -1;
bool turnButtonsEnabled = false;
int32_t aiTurnCounter = 0;

namespace {

constexpr int MONSTER_CLASS = 54;
constexpr uint16_t VISIBILITY_GUARDED = 0x100;

}  // namespace

void Game::MarkMonsterGuardedCells() {
  for (int level = 0; level < map.Levels(); ++level)
    for (int y = 0; y < map.size; ++y)
      for (int x = 0; x < map.size; ++x) {
        bool guarded = false;
        for (int dy = -1; dy <= 1 && !guarded; ++dy)
          for (int dx = -1; dx <= 1 && !guarded; ++dx) {
            if (!map.IsOnMap(x + dx, y + dy, level)) continue;
            const MapCell& c = map.Cell(x + dx, y + dy, level);
            guarded = c.objectClass == MONSTER_CLASS && (c.flags & CELL_ENTRANCE);
          }
        uint16_t& v = map.Visibility(x, y, level);
        v = static_cast<uint16_t>(guarded ? (v | VISIBILITY_GUARDED) : (v & ~VISIBILITY_GUARDED));
      }
}

namespace {

// The next player after `ending`: the humans by index, then the computers by index, then a
// new day and the humans again. -1 when nobody is left to play (the game is over) or the game
// ended during the new day.
int ChooseNextPlayer(Game& g, int ending) {
  bool wantHuman = ending >= 0 && ending < MAX_PLAYERS && g.players[ending].IsHuman();
  int start = ending + 1;
  for (int newDays = 0; newDays < 2;) {
    for (int i = std::max(start, 0); i < MAX_PLAYERS; ++i)
      if (!g.playerDefeated[i] && g.players[i].IsHuman() == wantHuman) return i;
    start = 0;
    if (wantHuman) {
      wantHuman = false;
      continue;
    }
    g.NewDay();
    ++newDays;
    if (networkGameFlag) {
      g.lossCondition.CheckTimeExpired(g);
      CheckGameOver(GAME_OVER_EVALUATE);
    }
    if (gameOver) return -1;
    wantHuman = true;
  }
  return -1;
}

void RunEndOfTurnTests(Game& g) {
  VictoryCondition& v = g.victoryCondition;
  v.CheckArtifact(g);
  v.CheckCreatures(g);
  v.CheckResources(g);
  v.CheckTownUpgrade(g);
  v.CheckGrailBuilt(g);
  CheckGameOver(GAME_OVER_EVALUATE);
}

void MakeCurrent(Game& g, int player) {
  currentPlayerIndex = player;
  currentPlayer = &g.players[player];
  currentPlayerBit = static_cast<uint8_t>(1u << player);
}

// A network game passes to a human at another machine: the game travels there as a saved
// game, to that player or, when asked for or when no human plays after this machine's player
// today, to everyone. A failed send to everyone is tried once more to the new player alone,
// after the ending player's tests have run again; the day and the ending player's turn are not
// repeated, so nothing of them happens twice.
void HandTurnToRemoteHuman(Game& g, int ending, int next) {
  gameOverChecksEnabled = false;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const bool toAllAsked = sendGameToAllPending;
    sendGameToAllPending = false;
    int target = toAllAsked ? NET_ALL_PLAYERS : next;
    const bool lastSender = g.NoHumanPlayerAfter(g.GetLocalPlayerIndex());
    if (lastSender) target = NET_ALL_PLAYERS;
    if (Network().SendSavedGame(target, false, true, lastSender)) break;
    if (!toAllAsked) break;
    MakeCurrent(g, ending);
    gameOverChecksEnabled = true;
    RunEndOfTurnTests(g);
    if (gameOver) return;
    gameOverChecksEnabled = false;
    MakeCurrent(g, next);
  }
  networkTurnHolder = next;
}

int CountHumanPlayers(const Game& g) {
  int n = 0;
  for (const Player& p : g.players) n += p.IsHuman() ? 1 : 0;
  return n;
}

}  // namespace

void Game::Autosave() {
  if (!settings.autosave) return;
  Screen().SetRolloverText(GeneralText(TEXT_SAVING));
  SaveGame(GeneralText(TEXT_AUTOSAVE_NAME), true, false, true, false);
  Screen().SetRolloverText("");
}

void Game::EndTurn() {
  RunEndOfTurnTests(*this);
  if (gameOver) return;
  int ending = currentPlayerIndex;
  if (ending < 0 || ending >= MAX_PLAYERS) return;
  Player& endingPlayer = players[ending];
  for (int id : endingPlayer.tavernHeroIds)
    if (Hero* h = GetHero(id)) h->heroFlags &= ~HERO_IN_TAVERN;
  if (endingPlayer.IsLocalHuman()) Network().ResetTurnTimer();
  aiTurnCounter = 0;
  if (endingPlayer.IsLocalHuman()) Autosave();
  if (endingPlayer.townlessDaysLeft > 0) --endingPlayer.townlessDaysLeft;
  Screen().ClearSelections();

  int next = ChooseNextPlayer(*this, ending);
  if (next < 0) return;

  // The computer playing for a human asks, once a new day has begun, whether to go on.
  if (autoPlayFlag && next < ending && (!networkGameFlag || CountHumanPlayers(*this) == 1)) {
    Autosave();
    autoPlayFlag = false;
    ScreenMessage m;
    m.textId = TEXT_AUTOPLAY_GO_ON;
    m.text = GeneralText(TEXT_AUTOPLAY_GO_ON);
    m.style = 2;
    m.timeoutMs = 2000;
    if (Screen().ShowMessage(m) == MESSAGE_ANSWER_NO) {
      if (autoPlayPlayer >= 0 && autoPlayPlayer < MAX_PLAYERS) players[autoPlayPlayer].isHuman = players[autoPlayPlayer].isLocal = 1;
    } else {
      autoPlayFlag = true;
    }
  }

  MakeCurrent(*this, next);
  UpdateLocalTurnFlag();
  // The log keeps what the others did since this player's previous turn.
  actionLog.DropUpToPlayer(next);
  if (networkGameFlag && !players[next].IsHuman()) Network().AnnounceTurnStart(next);

  // Every hero of the new player, and each garrison hero of its towns, moves afresh.
  Player& p = players[next];
  for (int i = 0; i < p.heroCount && i < MAX_PLAYER_HEROES; ++i)
    if (Hero* h = GetHero(p.heroIds[i])) h->movementLeft = h->maxMovement = h->GetMaxMovementPoints();
  for (int i = 0; i < p.townCount && i < MAX_PLAYER_TOWNS; ++i) {
    if (p.townIds[i] >= towns.size()) continue;
    if (Hero* h = GetHero(towns[p.townIds[i]].garrisonHero)) {
      h->movementLeft = h->maxMovement = h->GetMaxMovementPoints();
      h->asleep = 0;
    }
  }

  if (!p.IsLocalHuman()) {
    Screen().BeginComputerTurn();
    turnButtonsEnabled = false;
    if (networkGameFlag && p.IsHuman()) {
      HandTurnToRemoteHuman(*this, ending, next);
      if (gameOver) return;
    }
    Screen().EndComputerTurnSetup();
  } else {
    viewingPlayerIndex = next;
    viewingPlayerBit = currentPlayerBit;
    std::string handOver;
    if (CountHumanPlayers(*this) > 1 && !networkGameFlag)
      handOver = FormatText(GeneralText(TEXT_HOT_SEAT_TURN), p.GetDisplayName());
    Screen().BeginHumanTurn(handOver, next);
    turnButtonsEnabled = true;
  }
  if (p.IsLocalHuman()) Network().StartTurnTimer();
  BeginLocalTurn();
  if (p.IsLocalHuman()) Screen().RefreshMouseOver();
}
