// Long games of computer players, for a maintainer to run by hand (too long for the test
// suite): the demo map with every player a computer, played headless day after day, saved and
// loaded at the start of every week. It checks that nothing crashes, that saving the loaded
// game gives the same bytes again, that no stock falls below 0 and that no hero with a goal
// stands still for more than a week; it prints each player's heroes, towns and gold month by
// month, the hires, each time the guard against a move that changes nothing ends a hero's day,
// and the day a game ended, if it did (the next seed's game then goes on until the days are
// played; --play-on keeps one game going with nobody put out). The scenario's special loss
// condition, a human's, is left out. The exit code is 0 when every check held.
//
//   computer_game_run [--days N] [--seed S] [--difficulty D] [--no-saves] [--play-on] [--verbose]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DemoFolder.h"
#include "adventure/actions/PathFinder.h"
#include "adventure/screen/AdvManager.h"
#include "ai/AdventureAI.h"
#include "ai/PlayerPlan.h"
#include "engine/core/BinaryReader.h"
#include "engine/core/Settings.h"
#include "engine/ui/AutoPlay.h"
#include "world/ComputerPlayer.h"
#include "world/DemoGame.h"
#include "world/Game.h"
#include "world/GameOver.h"
#include "world/TurnScreen.h"

namespace {

constexpr int DAYS_STILL_ALLOWED = 7;

class AnsweringScreen : public TurnScreen {
 public:
  int ShowMessage(const ScreenMessage&) override { return MESSAGE_ANSWER_OK; }
};

struct Options {
  int days = 112;
  int seed = 4711;
  int difficulty = 1;
  bool verbose = false;
  bool saves = true;  // save and load every week
  bool playOn = false;  // no player is put out and the game never ends
};

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](int& out) {
      if (i + 1 >= argc) return false;
      char* end = nullptr;
      const long v = std::strtol(argv[++i], &end, 10);
      if (!end || *end || v < 0 || v > 100000) return false;
      out = static_cast<int>(v);
      return true;
    };
    if (a == "--days") {
      if (!value(o.days)) return false;
    } else if (a == "--seed") {
      if (!value(o.seed)) return false;
    } else if (a == "--difficulty") {
      if (!value(o.difficulty) || o.difficulty > 4) return false;
    } else if (a == "--play-on") {
      o.playOn = true;
    } else if (a == "--no-saves") {
      o.saves = false;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else {
      return false;
    }
  }
  return true;
}

// Where each hero stood when it last moved, and its goal then.
struct HeroWatch {
  int x = -1, y = -1, level = -1;
  int sinceDay = 0;
  bool reported = false;
  int seenDay = 0;  // the last day the hero was on the player's list (not in a garrison)
};

int LiveTeams(const Game& g) {
  uint32_t teams = 0;
  for (int p = 0; p < MAX_PLAYERS; ++p)
    if (!g.playerDefeated[p] && (g.players[p].heroCount > 0 || g.players[p].townCount > 0))
      teams |= 1u << (g.scenarioHeader.team[p] & 31);
  int n = 0;
  for (; teams; teams &= teams - 1) ++n;
  return n;
}

int GoalClass(const Game& g, const Hero& h) {
  if (h.destX < 0 || !g.map.IsOnMap(h.destX, h.destY, h.destLevel)) return -1;
  return g.map.Cell(h.destX, h.destY, h.destLevel).objectClass;
}

// The players that play: those the map gives a town or a hero at the start.
std::vector<int> PlayingPlayers(const Game& g) {
  std::vector<int> out;
  for (int p = 0; p < MAX_PLAYERS; ++p)
    if (!g.playerDefeated[p] && (g.players[p].heroCount > 0 || g.players[p].townCount > 0)) out.push_back(p);
  return out;
}

void PrintMonth(const Game& g, const std::vector<int>& players, int day) {
  std::printf("day %3d  ", day);
  for (int p : players) {
    const Player& pl = g.players[p];
    if (g.playerDefeated[p]) std::printf("  p%d out            ", p);
    else std::printf("  p%d %d heroes %d towns %6d gold", p, pl.heroCount, pl.townCount, pl.resources[6]);
  }
  std::printf("\n");
}

// What one game gave.
struct GameResult {
  int daysPlayed = 0;
  int endDay = 0;  // 0 when it had not ended
  int failures = 0;
};

// Plays one game of the demo map from `seed` for at most `days` days.
GameResult PlayGame(const Options& o, int seed, int days) {
  GameResult r;
  gameOver = localPlayerWon = wonByConquest = false;
  gameOverChecksEnabled = !o.playOn;
  localPlayerIndex = 0;
  auto g = std::make_unique<Game>();
  std::string error;
  if (!StartDemoGame(*g, seed, &error)) {
    std::printf("FAIL: the demo map did not start: %s\n", error.c_str());
    r.failures = 1;
    return r;
  }
  g->setup.difficulty = static_cast<int8_t>(o.difficulty);
  for (Player& p : g->players) p.isHuman = p.isLocal = 0;
  // The scenario's special loss (a town or hero lost) is the watching human's; with no human
  // it would end the game for the colour this machine happens to watch.
  g->lossCondition = LossCondition{};
  AdventureAI ai;
  computerPlayer = &ai;
  AdvManager adv;
  advManager = &adv;
  PathFinder finder;
  pathFinder = &finder;
  finder.AllocateGrids();
  ai.AnalyseMap();

  const std::vector<int> players = PlayingPlayers(*g);
  std::printf("\ngame of seed %d, difficulty %d, %zu computer players\n", seed, o.difficulty, players.size());
  PrintMonth(*g, players, g->DayNumber());

  std::map<int, HeroWatch> watch;
  std::vector<int> hires(MAX_PLAYERS, 0);
  std::vector<int> poorDays(MAX_PLAYERS, 0);  // days in a row with one hero or none and twice the price in hand
  std::vector<int> longestPoor(MAX_PLAYERS, 0);
  int lastDay = g->DayNumber();
  int turnsToday = 0;
  int stalls = 0;
  AdventureAI::onStalledMove = [&](const Hero& h) {
    ++stalls;
    std::printf("day %3d: a move of hero %d of player %d changed nothing, his day ends: at (%d,%d,%d), goal (%d,%d,%d) class %d\n",
                g->DayNumber(), h.id, h.owner, h.placement.x, h.placement.y, h.placement.level, h.destX, h.destY,
                h.destLevel, GoalClass(*g, h));
  };

  for (int guard = 0; guard < 100000 && g->DayNumber() <= days; ++guard) {
    const int player = currentPlayerIndex;
    if (player >= 0 && player < MAX_PLAYERS && !g->playerDefeated[player]) {
      const int heroesBefore = g->players[player].heroCount;
      currentPlayer = &g->players[player];
      AdventureAI::PlayTurn(player);
      const Player& p = g->players[player];
      if (p.heroCount > heroesBefore) {
        hires[player] += p.heroCount - heroesBefore;
        if (o.verbose) std::printf("day %3d: player %d hires, now %d heroes\n", g->DayNumber(), player, p.heroCount);
      }
      for (int i = 0; i < 7; ++i)
        if (p.resources[i] < 0) {
          std::printf("FAIL day %d: player %d has %d of resource %d\n", g->DayNumber(), player, p.resources[i], i);
          ++r.failures;
        }
      if (p.townCount > 0 && p.heroCount <= 1 && p.resources[6] >= 2 * heroHireCost) {
        longestPoor[player] = std::max(longestPoor[player], ++poorDays[player]);
      } else {
        poorDays[player] = 0;
      }
      // Heroes that stand where they stood, though they have somewhere to go.
      for (int i = 0; i < p.heroCount && i < MAX_PLAYER_HEROES; ++i) {
        const Hero* h = g->GetHero(p.heroIds[i]);
        if (!h) continue;
        HeroWatch& w = watch[h->id];
        // A hero back from a garrison, where he sat off the list, is watched afresh.
        const bool back = g->DayNumber() - w.seenDay > 1;
        w.seenDay = g->DayNumber();
        const bool moved = w.x != h->placement.x || w.y != h->placement.y || w.level != h->placement.level;
        if (moved || back || h->destX < 0 || h->asleep) {
          w = HeroWatch{h->placement.x, h->placement.y, h->placement.level, g->DayNumber(), false, g->DayNumber()};
          continue;
        }
        if (!w.reported && g->DayNumber() - w.sinceDay > DAYS_STILL_ALLOWED) {
          std::printf("FAIL day %d: hero %d of player %d has stood at (%d,%d,%d) since day %d; goal (%d,%d,%d) class %d\n",
                      g->DayNumber(), h->id, player, h->placement.x, h->placement.y, h->placement.level, w.sinceDay,
                      h->destX, h->destY, h->destLevel, GoalClass(*g, *h));
          w.reported = true;
          ++r.failures;
        }
      }
    }
    g->EndTurn();
    if (gameOver) {
      // The game is over: a special victory won, or the last team standing.
      r.endDay = g->DayNumber();
      std::printf("the game ended on day %d (%s)\n", r.endDay,
                  g->victoryCondition.achieved ? "the scenario's victory condition was met"
                  : LiveTeams(*g) <= 1         ? "one team is left"
                                               : "the watched colour is out");
      break;
    }
    if (++turnsToday > 4 * MAX_PLAYERS) {
      std::printf("FAIL day %d: the turns go round without a new day (player %d)\n", g->DayNumber(), currentPlayerIndex);
      ++r.failures;
      break;
    }
    if (g->DayNumber() == lastDay) continue;
    lastDay = g->DayNumber();
    turnsToday = 0;
    if (lastDay % 28 == 1) PrintMonth(*g, players, lastDay);
    if (lastDay % 7 != 1 || !o.saves) continue;

    // A new week: save, load what was saved, save again; the two saves must be the same.
    BinaryWriter first;
    if (g->WriteSavedGame(first, &error) != 0) {
      std::printf("FAIL day %d: the game did not save: %s\n", lastDay, error.c_str());
      ++r.failures;
      break;
    }
    if (!g->LoadGameFromBytes(first.Data(), &error)) {
      std::printf("FAIL day %d: the saved game did not load: %s\n", lastDay, error.c_str());
      ++r.failures;
      break;
    }
    BinaryWriter second;
    if (g->WriteSavedGame(second, &error) != 0 || second.Data() != first.Data()) {
      std::printf("FAIL day %d: saving the loaded game gave other bytes (%zu against %zu)\n", lastDay,
                  second.Data().size(), first.Data().size());
      ++r.failures;
    } else if (o.verbose) {
      std::printf("day %3d: saved, loaded and saved again: %zu bytes, the same\n", lastDay, first.Data().size());
    }
  }
  AdventureAI::onStalledMove = nullptr;
  std::printf("moves that changed nothing: %d\n", stalls);
  r.daysPlayed = std::min(g->DayNumber(), days);
  if (!r.endDay) PrintMonth(*g, players, g->DayNumber());
  for (int p : players)
    std::printf("player %d: %d hires, %d heroes, %d towns at the end; at most %d days in a row with one hero or none "
                "and %d gold or more\n",
                p, hires[p], g->players[p].heroCount, g->players[p].townCount, longestPoor[p], 2 * heroHireCost);
  computerPlayer = nullptr;
  advManager = nullptr;
  pathFinder = nullptr;
  game = nullptr;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::fprintf(stderr, "usage: computer_game_run [--days N] [--seed S] [--difficulty 0-4] [--no-saves] [--play-on] [--verbose]\n");
    return 2;
  }
  Folder();
  AnsweringScreen screen;
  turnScreen = &screen;
  autoPlayFlag = false;
  settings.autosave = 0;
  settings.blackoutComputer = 1;

  // A game that ends is followed by the next seed's, until the days are played.
  int failures = 0, played = 0, seed = o.seed;
  std::vector<int> ends;
  while (played < o.days) {
    const GameResult r = PlayGame(o, seed++, o.days - played);
    failures += r.failures;
    if (r.failures && !r.endDay && r.daysPlayed < o.days - played) break;
    played += std::max(r.daysPlayed, 1);
    if (r.endDay) ends.push_back(r.endDay);
  }
  std::printf("\n%d days played in %d game(s)", played, seed - o.seed);
  for (int d : ends) std::printf("; a game ended on day %d", d);
  std::printf("\n%s\n", failures ? "FAILED" : "every check held");
  turnScreen = nullptr;
  return failures ? 1 : 0;
}
