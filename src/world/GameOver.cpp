// Elimination and the end of a game (see GameOver.h).
//
// CheckGameOver works on the running game (`game`). The computer may be playing a human's
// turn (autoPlayFlag): that player then lacks its human and local flags, which the checks
// need, so they are lent back to it for the checks and taken again afterwards.
#include "world/GameOver.h"

#include <string>

#include "engine/core/FormatString.h"
#include "engine/loop/ExitPath.h"
#include "engine/res/StartupTexts.h"
#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/TurnNetwork.h"
#include "world/TurnScreen.h"
#include "world/TurnSequence.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"

// Once set, CheckGameOver returns at once. The evaluation functions below can set it too, before
// CheckGameOver has settled localPlayerWon.
bool gameOver = false;
bool localPlayerWon = false;
bool wonByConquest = false;
bool gameOverChecksEnabled = true;

namespace {

constexpr int SHIPYARD_CLASS = 87;
constexpr int TEXT_PLAYER_OUT = 6;
constexpr int TEXT_LAST_TOWN_LOST = 7;
constexpr int TEXT_OUT_OF_TIME_LOCAL = 8;
constexpr int TEXT_OUT_OF_TIME = 9;
constexpr int TEXT_YOU_ARE_OUT = 96;
constexpr int TEXT_CONQUEST_WON = 660;

bool checking = false;  // the re-entrancy guard

bool ValidPlayer(int p) { return p >= 0 && p < MAX_PLAYERS; }

void Show(int textId, const std::string& text, int flagPlayer = -1, int timeoutMs = -1) {
  ScreenMessage m;
  m.textId = textId;
  m.text = text;
  if (flagPlayer >= 0) m.components.push_back({COMPONENT_PLAYER_FLAG, 0, flagPlayer});
  m.timeoutMs = timeoutMs;
  Screen().ShowMessage(m);
}

// Lends the human and local flags to the player whose turn the computer plays; -1 when none.
int LendAutoPlayFlags(Game& g) {
  if (!autoPlayFlag || autoPlayPlayer != currentPlayerIndex || !ValidPlayer(autoPlayPlayer)) return -1;
  Player& p = g.players[autoPlayPlayer];
  // A player who is already local is lent nothing, so TakeBackFlags will not strip flags that were
  // the player's own.
  if (p.isLocal) return -1;
  p.isHuman = p.isLocal = 1;
  return autoPlayPlayer;
}

// Clears both flags, so pass only the result of LendAutoPlayFlags; -1 does nothing.
void TakeBackFlags(Game& g, int lent) {
  if (lent >= 0) g.players[lent].isHuman = g.players[lent].isLocal = 0;
}

std::string ArtifactName(int id) { return id >= 0 && id < NUM_ARTIFACTS ? artifactTraits[id].name : std::string(); }
std::string CreatureName(int id, int count) {
  if (id < 0 || id >= NUM_CREATURES) return {};
  return count == 1 ? creatureTraits[id].nameSingular : creatureTraits[id].namePlural;
}
std::string TownNameAt(const Game& g, uint8_t x, uint8_t y, uint8_t level) {
  int t = g.FindTownAt(x, y, level);
  return t >= 0 ? g.towns[t].townName : std::string();
}
std::string HeroName(const Game& g, int id) { return id >= 0 && id < MAX_HEROES ? g.heroes[id].name : std::string(); }

}  // namespace

// Marks the player defeated, makes the player's map objects ownerless, removes the heroes and then
// deals with the network. Towns are not touched: CheckGameOver calls this only for players without
// one.
void EliminatePlayer(int p) {
  if (!game || !ValidPlayer(p)) return;
  Game& g = *game;
  heroRetreated = heroSurrendered = false;
  g.playerDefeated[p] = 1;
  for (int level = 0; level < g.map.Levels(); ++level)
    for (int y = 0; y < g.map.size; ++y)
      for (int x = 0; x < g.map.size; ++x) {
        const MapCell& c = g.map.Cell(x, y, level);
        // The owner is the low byte of the data read as signed, so 0xFF means -1, nobody. Testing
        // for the entrance picks one cell of the footprint instead of handling the shipyard once
        // per covered cell.
        if (c.objectClass == SHIPYARD_CLASS && (c.flags & CELL_ENTRANCE) && static_cast<int8_t>(c.data & 0xFF) == p)
          g.SetFlaggedObjectOwner(mappoint::Pack(x, y, level), -1);
      }
  for (size_t i = 0; i < g.mines.size(); ++i)
    if (g.mines[i].owner == p) g.SetMineOwner(static_cast<int>(i), -1, 1);
  for (size_t i = 0; i < g.dwellings.size(); ++i)
    if (g.dwellings[i].owner == p) g.SetDwellingOwner(static_cast<int>(i), -1);
  for (size_t i = 0; i < g.garrisons.size(); ++i)
    if (g.garrisons[i].owner == p) g.SetGarrisonOwner(static_cast<int>(i), -1);
  Player& player = g.players[p];
  // Counting down keeps the remaining indexes valid if a removal shortens heroIds.
  for (int i = player.heroCount - 1; i >= 0; --i)
    if (Hero* h = g.GetHero(player.heroIds[i])) h->RemoveFromGame(true, false);
  // Only heroes still reserved for this tavern go back to the pool; those in another state are
  // left as they are.
  for (int id : player.tavernHeroIds)
    if (id >= 0 && id < MAX_HEROES && g.heroPool[id] == HERO_POOL_RESERVED) g.heroPool[id] = HERO_POOL_FREE;
  if (!networkGameFlag) return;
  if (!player.IsHuman()) {
    Network().AnnounceComputerOut(p);
  } else if (p == g.GetLocalPlayerIndex()) {
    // This machine's player is out: the game goes on at the next live human's machine.
    for (int k = 1; k <= MAX_PLAYERS; ++k) {
      int next = (p + k) % MAX_PLAYERS;
      if (!g.players[next].IsHuman() || g.playerDefeated[next]) continue;
      // All three current-player variables must change together, and before the game is sent, so
      // that the sent state already has the next player on turn.
      currentPlayerIndex = next;
      currentPlayer = &g.players[next];
      currentPlayerBit = static_cast<uint8_t>(1u << next);
      if (!Network().SendSavedGame(next, true, false, false)) ShutdownAndExit(nullptr);
      break;
    }
    // Leaving comes last because the hand-over above still needs the session.
    Network().LeaveSession();
  } else {
    Network().AnnounceHumanOut(p);
  }
}

// Lists the undefeated members of p's team. The result tells the caller which wording to use:
// false for exactly one name, true otherwise. An invalid p gives an empty string and true.
bool FormatPlayerNameList(int p, std::string& out) {
  out.clear();
  if (!game) return false;
  Game& g = *game;
  std::vector<int> live;
  for (int i = 0; ValidPlayer(p) && i < MAX_PLAYERS; ++i)
    if (SameTeam(g, i, p) && !g.playerDefeated[i]) live.push_back(i);
  if (live.size() == 1) {
    out = g.GetPlayerName(p);
    return false;
  }
  size_t n = live.size();
  for (size_t k = 0; k < n; ++k) {
    out += g.GetPlayerName(live[k]);
    if (k + 1 == n) break;
    // Two names give "A & B", three give "A, B, & C".
    out += n == 2 ? " & " : k + 2 == n ? ", & " : ", ";
  }
  return true;
}

// Reports an achieved victory condition from the local player's side. The caller must set *won and
// *lost beforehand, since they are read even when nothing was achieved. With received set, the
// result is neither announced again nor allowed to set gameOver here.
bool EvaluateVictoryCondition(const VictoryCondition& v, bool* won, bool* lost, bool received) {
  if (!game || !v.achieved) return *won || *lost;
  Game& g = *game;
  int local = g.GetLocalPlayerIndex();
  bool ours = SameTeam(g, local, v.winner);
  bool wins = false;
  // Type 5 ends the game only for the winner's team; other teams neither lose nor see a message.
  if (v.type == 5) {
    if (!ours) return *won || *lost;
    *won = wins = true;
  } else if (ours) {
    *won = wins = true;
  } else {
    *lost = true;
  }
  std::string winners;
  bool several = FormatPlayerNameList(v.winner, winners);
  std::string winnerName = ValidPlayer(v.winner) ? g.GetPlayerName(v.winner) : "";
  // General text lines: won here, won received, lost here, lost received (one / several).
  static constexpr int TEXTS[11][5] = {
      {281, 638, 282, 632, 633}, {277, 277, 278, 634, 635}, {279, 279, 280, 636, 637}, {283, 639, 284, 640, 641},
      {285, 642, 286, 643, 644}, {253, 253, -1, -1, -1},    {250, 250, 251, 251, 251}, {287, 645, 288, 646, 647},
      {289, 289, 290, 648, 649}, {291, 291, 292, 650, 651}, {293, 652, 294, 653, 654}};
  // The outcome is already stored at this point, so an unknown type still counts as won or lost
  // but shows no text.
  if (v.type < 0 || v.type > 10) return *won || *lost;
  int line = wins ? TEXTS[v.type][received ? 1 : 0] : !received ? TEXTS[v.type][2] : TEXTS[v.type][several ? 4 : 3];
  if (line < 0) return *won || *lost;
  const char* f = GeneralText(line);
  std::string text;
  bool lostReceived = !wins && received;
  switch (v.type) {
    case 0:
      // The number and order of arguments must fit the chosen line. Received wins of type 0 have a
      // line of their own that also takes the winner's name.
      text = wins && received ? FormatText(f, winnerName.c_str(), ArtifactName(v.artifact).c_str())
             : lostReceived   ? FormatText(f, winners.c_str(), ArtifactName(v.artifact).c_str())
                              : FormatText(f, ArtifactName(v.artifact).c_str());
      break;
    case 1: {
      std::string creature = CreatureName(v.creature, v.creatureCount);
      text = lostReceived ? FormatText(f, winners.c_str(), v.creatureCount, creature.c_str())
                          : FormatText(f, v.creatureCount, creature.c_str());
      break;
    }
    case 2: {
      const char* resource = v.resource >= 0 && v.resource < RESOURCE_NAME_COUNT && resourceNames[v.resource]
                                 ? resourceNames[v.resource] : "";
      text = lostReceived ? FormatText(f, winners.c_str(), v.amount, resource) : FormatText(f, v.amount, resource);
      break;
    }
    case 5: text = FormatText(f, HeroName(g, v.heroIndex).c_str()); break;
    case 6: text = FormatText(f, TownNameAt(g, v.townX, v.townY, v.townLevel).c_str()); break;
    // Both win columns of types 8 and 9 hold the same line, so a received win needs no name.
    case 8: case 9: text = lostReceived ? FormatText(f, winners.c_str()) : f; break;
    default:  // 3, 4, 7, 10
      text = wins && received ? FormatText(f, winnerName.c_str()) : lostReceived ? FormatText(f, winners.c_str()) : f;
      break;
  }
  if (!received && networkGameFlag) {
    Network().AnnounceVictory(v.winner, v);
    gameOver = true;
  }
  Show(line, text);
  return *won || *lost;
}

// Types 0 and 1 hit only the loser's team, while type 2 hits everybody. In a game without a
// network only *lost is set, and CheckGameOver turns that into the end of the game.
bool EvaluateLossCondition(const LossCondition& l, bool* won, bool* lost, bool received) {
  if (!game || !l.achieved) return *won || *lost;
  Game& g = *game;
  int local = g.GetLocalPlayerIndex();
  int line = -1;
  std::string text;
  if (l.type == 0 && SameTeam(g, l.loser, local)) {
    line = 252;
    text = FormatText(GeneralText(line), TownNameAt(g, l.townX, l.townY, l.townLevel).c_str());
  } else if (l.type == 1 && SameTeam(g, l.loser, local)) {
    line = l.loser == local ? 254 : 671;
    std::string hero = HeroName(g, l.heroIndex);
    text = line == 254 ? FormatText(GeneralText(line), hero.c_str())
                       : FormatText(GeneralText(line), g.GetPlayerName(l.loser), hero.c_str());
  } else if (l.type == 2) {
    line = 255;
    text = GeneralText(line);
  }
  if (line >= 0) {
    *lost = true;
    if (received) {
      gameOver = true;
    } else if (networkGameFlag) {
      Network().AnnounceLoss(l.loser, l);
      gameOver = true;
    }
    Show(line, text);
  }
  return *won || *lost;
}

void CheckGameOver(int mode) {
  if (!game || !gameOverChecksEnabled || startingNewGame || gameOver || checking) return;
  // Blocks nested calls until the last line clears it. An early return added in between would
  // switch the checks off for good.
  checking = true;
  Game& g = *game;
  int lent = LendAutoPlayFlags(g);
  for (int j = 0; j < MAX_PLAYERS; ++j) {
    if (g.playerDefeated[j]) continue;
    Player& p = g.players[j];
    bool localCurrent = p.IsLocalHuman() && j == currentPlayerIndex;
    // Three cases: heroes without a town run on a countdown, owning a town cancels it, and having
    // neither means elimination at once.
    if (p.heroCount > 0 && p.townCount == 0) {
      // A negative value means that no countdown is running. It starts at 7 with a warning and
      // eliminates at 0; values between do nothing here, and the days are not counted down in this
      // function.
      if (p.townlessDaysLeft < 0) {
        if (localCurrent) Show(TEXT_LAST_TOWN_LOST, FormatText(GeneralText(TEXT_LAST_TOWN_LOST), g.GetPlayerName(j)), j);
        p.townlessDaysLeft = 7;
      } else if (p.townlessDaysLeft == 0) {
        EliminatePlayer(j);
        int line = localCurrent ? TEXT_OUT_OF_TIME_LOCAL : TEXT_OUT_OF_TIME;
        if (localCurrent) autoPlayFlag = false;
        Show(line, FormatText(GeneralText(line), g.GetPlayerName(j)), j);
      }
    } else if (p.townCount > 0) {
      p.townlessDaysLeft = -1;
    } else {
      EliminatePlayer(j);
      if (j == g.GetLocalPlayerIndex()) {
        autoPlayFlag = false;
        Show(TEXT_YOU_ARE_OUT, GeneralText(TEXT_YOU_ARE_OUT));
      } else {
        Show(TEXT_PLAYER_OUT, FormatText(GeneralText(TEXT_PLAYER_OUT), g.GetPlayerName(j)), j, 5000);
      }
    }
  }
  TakeBackFlags(g, lent);

  int local = g.GetLocalPlayerIndex();
  // Counted after the loop above, so players eliminated in this same call are no longer enemies.
  int enemies = 0;
  for (int j = 0; j < MAX_PLAYERS; ++j)
    if (!g.playerDefeated[j] && !SameTeam(g, j, local)) ++enemies;
  lent = LendAutoPlayFlags(g);
  bool won = false, lost = false;
  // The loss condition is looked at only when the victory condition decided nothing.
  if (!EvaluateVictoryCondition(g.victoryCondition, &won, &lost, false))
    EvaluateLossCondition(g.lossCondition, &won, &lost, false);
  // Defeating all enemies counts when there is no special condition (type -1) or when that
  // condition allows the ordinary ending as well.
  bool standardEnding = g.victoryCondition.type == -1 || g.victoryCondition.standardEndingWins;
  if (lost) gameOver = true, localPlayerWon = false;
  if (won) gameOver = true, localPlayerWon = true;
  // Tested after the special conditions, so conquest overrides a loss recorded just above.
  if (standardEnding && enemies == 0) {
    wonByConquest = gameOver = localPlayerWon = true;
    if (networkGameFlag) Network().AnnounceWinner(local);
    Show(TEXT_CONQUEST_WON, GeneralText(TEXT_CONQUEST_WON));
  } else if (!ValidPlayer(local) || g.playerDefeated[local]) {
    gameOver = true;
    localPlayerWon = false;
  }
  // The forced results come last and override whatever the checks decided.
  if (mode == GAME_OVER_FORCE_WIN) gameOver = localPlayerWon = true;
  if (mode == GAME_OVER_FORCE_LOSS) gameOver = true, localPlayerWon = false;
  // When the game is over the lent flags stay, so the player still counts as human and local for
  // whatever follows.
  if (!gameOver) TakeBackFlags(g, lent);
  checking = false;
}
