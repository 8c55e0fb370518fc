// How a battle from the map runs, in the order of StartBattle: the turn timer stands still;
// a fight between computer sides goes to the simulation; otherwise the cursor is readied, a
// battle against a human of another machine is sent there (and, for a computer attacker,
// waited for), a local defender attacked by someone else is told by the hot-seat notice, and
// the battle runs here on the battle screen. Then levels, victory conditions, raised undead and
// the removal of beaten heroes (a garrison hero without the fade), and the screen as it was.
#include "adventure/actions/BattleStart.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "adventure/actions/BattleSetupMsg.h"
#include "adventure/actions/HeroWalk.h"
#include "adventure/actions/Visits.h"
#include "adventure/screen/AdvManager.h"
#include "adventure/screen/MapViewTables.h"
#include "engine/core/FormatString.h"
#include "engine/core/Random.h"
#include "engine/loop/MainWindow.h"
#include "engine/loop/MouseManager.h"
#include "engine/media/SoundManager.h"
#include "engine/res/StartupTexts.h"
#include "net/CDPlaySession.h"
#include "net/NetWaitDialogs.h"
#include "net/NetMsgCatalogue.h"
#include "net/TurnTimer.h"
#include "platform/Window.h"
#include "world/ComputerPlayer.h"
#include "world/Game.h"
#include "world/GameOver.h"
#include "world/Hero.h"
#include "world/MapPoint.h"
#include "world/Player.h"
#include "world/Town.h"
#include "world/TurnScreen.h"
#include "world/tables/CreatureTraits.h"

BattleScreen* battleScreen = nullptr;
std::array<int32_t, 2> battlePlayers{-1, -1};

BattleOutcome BattleScreen::Fight(const BattleRequest&) { return {}; }

BattleScreen& TheBattleScreen() {
  static BattleScreen silent;
  return battleScreen ? *battleScreen : silent;
}

namespace {

constexpr int TEXT_HOT_SEAT_DEFENDER = 48;   // "%s, ..." with the defender's name and what is attacked
constexpr int TEXT_ATTACKED_TOWN = 49;
constexpr int TEXT_ATTACKED_HERO = 50;
constexpr int TEXT_ATTACKED_ARMY = 430;
constexpr int TEXT_RAISED_MANY = 146;        // "%d %s rise ..."
constexpr int TEXT_RAISED_ONE = 147;         // "One %s rises ..."
// A player whose machine cannot be reached has left the battle: the attacker's, the defender's.
constexpr int TEXT_ATTACKER_GONE = 416;
constexpr int TEXT_DEFENDER_GONE = 417;
constexpr int SKILL_TACTICS = 19;
constexpr int COMPONENT_CREATURE_KIND = 21;  // a message box's creature picture: count x 65536 + id
// The start-up memory figure above which the adventure screen keeps its sprites in a battle.
constexpr int32_t KEEP_LEVEL_2_FIGURE = 2900;
constexpr int32_t KEEP_LEVEL_1_FIGURE = 900;

bool IsPlayer(int owner) { return owner >= 0 && owner < MAX_PLAYERS; }
bool IsHumanSide(int owner) { return IsPlayer(owner) && game && game->IsHumanPlayer(owner); }
bool IsLocalHumanSide(int owner) { return IsPlayer(owner) && game && game->IsLocalHumanPlayer(owner); }

const MapCell* CellAt(uint32_t position) {
  const int x = mappoint::X(position), y = mappoint::Y(position), level = mappoint::Level(position);
  return game->map.IsOnMap(x, y, level) ? &game->map.Cell(x, y, level) : nullptr;
}

// The turn timer stands still while a battle runs, and the computer's stand-in for a player
// is that player for the battle: both undone however the battle start is left.
class BattleFrame {
 public:
  BattleFrame() {
    turnTimer.Pause();
    if (soloPlay && game && IsPlayer(soloPlayer)) {
      game->players[soloPlayer].isHuman = 1;
      game->players[soloPlayer].isLocal = 1;
    }
  }
  ~BattleFrame() {
    turnTimer.Resume();
    if (soloPlay && game && IsPlayer(soloPlayer) && currentPlayerIndex == soloPlayer) {
      game->players[soloPlayer].isHuman = 0;
      game->players[soloPlayer].isLocal = 0;
    }
  }
  BattleFrame(const BattleFrame&) = delete;
  BattleFrame& operator=(const BattleFrame&) = delete;
};

// A message could not reach the player's machine: told as that player leaving.
void ShowPlayerGone(int player, int line) {
  const std::string text = FormatText(GeneralText(line), game && IsPlayer(player) ? game->GetPlayerName(player) : "");
  ScreenMessage m;
  m.textId = line;
  m.text = text;
  Screen().ShowMessage(m);
}

void TestHeroDefeated(int winnerOwner, const Hero* defeated) {
  if (defeated && game->victoryCondition.CheckHeroDefeated(*game, winnerOwner, *defeated))
    CheckGameOver(GAME_OVER_EVALUATE);
}

// The defender's hot-seat notice: his name and what of his is attacked.
void ShowDefenderNotice(int defenderOwner, const Town* town, const Hero* defender) {
  const int what = town ? TEXT_ATTACKED_TOWN : defender ? TEXT_ATTACKED_HERO : TEXT_ATTACKED_ARMY;
  ScreenMessage m;
  m.textId = TEXT_HOT_SEAT_DEFENDER;
  m.text = FormatText(GeneralText(TEXT_HOT_SEAT_DEFENDER), game->GetPlayerName(defenderOwner), GeneralText(what));
  m.components.push_back({COMPONENT_PLAYER_FLAG, 0, defenderOwner});
  Screen().ShowMessage(m);
}

// The undead a local winner raised, announced with a sound and their picture.
void AnnounceRaised(int count, int creature) {
  const bool known = creature >= 0 && creature < NUM_CREATURES;
  const std::string singular = known ? creatureTraits[creature].nameSingular : std::string();
  const std::string plural = known ? creatureTraits[creature].namePlural : std::string();
  const std::string text = count == 1 ? FormatText(GeneralText(TEXT_RAISED_ONE), singular.c_str())
                                      : FormatText(GeneralText(TEXT_RAISED_MANY), count, plural.c_str());
  const SoundPlay sound = PlaySound(FormatString("pickup%02d.82M", LocalRandomInRange(1, 7)).c_str());
  ScreenMessage m;
  m.textId = count == 1 ? TEXT_RAISED_ONE : TEXT_RAISED_MANY;
  m.text = text;
  m.components.push_back({COMPONENT_CREATURE_KIND, 0, count * 65536 + creature});
  Screen().ShowMessage(m);
  if (game->victoryCondition.CheckCreatures(*game)) CheckGameOver(GAME_OVER_EVALUATE);
  StopSoundAndRelease(sound.sample, sound.handle);
}

// The wait for the defending player's reply to a computer attacker's set-up: the reply copied
// over the battle's records, and its winner; 0 when the player left.
int AwaitRemoteBattle(int defenderOwner, Hero* attacker, Army* attackerArmy, Town* town, Hero* defender,
                      Army* defenderArmy) {
  NetMsgPtr reply = WaitForPlayerMessage(MSG_BATTLE_SETUP, defenderOwner);
  BattleSetup setup;
  if (!reply || !UnpackBattleSetup(*reply, defenderOwner, {defenderOwner, defenderOwner}, setup)) return 0;
  // Scripted runs see where the battle was fought.
  if (std::getenv("TARNHOLT_TRACE"))
    std::fprintf(stderr, "tarnholt: computer battle fought on player %d's machine: winner %d\n", defenderOwner,
                 static_cast<int>(setup.result));
  if (town && setup.town) *town = *setup.town;
  if (defender && setup.defender) *defender = *setup.defender;
  if (attacker && setup.attacker) *attacker = *setup.attacker;
  *attackerArmy = setup.attackerArmy;
  *defenderArmy = setup.defenderArmy;
  heroRetreated = setup.retreated;
  heroSurrendered = setup.surrendered;
  return setup.result;
}

// The defender's level-up after a battle: on his own machine (sending his skills to the
// attacker's machine when two humans fought over the network), waited for on the attacker's.
void DefenderLevelUp(Hero& defender, int attackerOwner, int defenderOwner, int winner) {
  const bool twoHumans = networkGameFlag && IsHumanSide(attackerOwner) && IsHumanSide(defenderOwner);
  if (!twoHumans || winner != 1) {
    defender.CheckLevelUp();
    return;
  }
  if (IsLocalHumanSide(defenderOwner)) {
    defender.CheckLevelUp();
    const std::vector<uint8_t> bytes = EncodeHeroSkills(HeroSkillsOf(defender));
    NetMsg msg;
    msg.block = bytes;
    if (!SendNetMsg(msg, currentPlayerIndex, false, true)) ShowPlayerGone(currentPlayerIndex, TEXT_ATTACKER_GONE);
    return;
  }
  NetMsgPtr msg = WaitForPlayerMessage(MSG_HERO_SKILLS, defenderOwner);
  HeroSkills skills;
  std::string error;
  if (msg && DecodeHeroSkills(msg->block.data(), msg->block.size(), defenderOwner, defenderOwner, defender.id, skills,
                              error)) {
    ApplyHeroSkills(skills, defender);
    return;
  }
  if (msg) std::fprintf(stderr, "dropped %s\n", error.c_str());
  defender.CheckLevelUp();  // the defending player left: his hero levels up here
}

// A beaten hero leaves the map; with the fade unless he held the town as its garrison.
void RemoveDefeatedHero(Hero* hero, bool fade) {
  if (!hero || hero->owner < 0) return;
  RemoveHeroWithEffect(hero, fade ? 0 : -1);
}

// A battle fought here for another machine's set-up ends with this machine's records as the
// sending machine's end: both heroes as the set-up carried them (the movement the attacker paid
// to get there, what the battle gave them: experience, spells, artifacts, level) with the
// armies that came out of it, and the town with its garrison. A record that changed hands while
// the battle ended (a beaten hero whose removal arrived first) is left as it is now.
void KeepBattleOutcome(const BattleSetup& s) {
  auto keepHero = [](const std::optional<Hero>& fought, const Army& army) {
    if (!fought) return;
    Hero* hero = game->GetHero(fought->id);
    if (!hero || hero->owner != fought->owner) return;
    *hero = *fought;
    hero->army = army;
  };
  keepHero(s.attacker, s.attackerArmy);
  keepHero(s.defender, s.defenderArmy);
  if (s.town && s.town->townId < game->towns.size()) {
    Town& town = game->towns[s.town->townId];
    if (town.townOwner != s.town->townOwner) return;
    town = *s.town;
    if (!s.defender) town.garrison = s.defenderArmy;
  }
}

}  // namespace

int StartBattle(uint32_t position, Hero* attacker, Army* attackerArmy, int defenderOwner, Town* town, Hero* defender,
                Army* defenderArmy, int seed, bool applyToMap, bool surrounded) {
  if (!game || !attacker || !attackerArmy || !defenderArmy) return -1;
  BattleFrame frame;
  const int attackerOwner = attacker->owner;
  const bool attackerHuman = IsHumanSide(attackerOwner);
  const bool defenderHuman = IsHumanSide(defenderOwner);
  if (seed == -1) seed = RandomInRange(1, 1000);
  AdvManager* adv = advManager;
  if (adv) {
    adv->PutSelectedHeroOnMap(false, true);
    adv->InvalidateRouteSearch();
  }

  if (!attackerHuman && !defenderHuman && !soloPlay) {
    // Nobody watches: the simulation decides and writes everything back itself.
    const bool attackerWon = Computer().SimulateBattle(*attacker, defender, *defenderArmy, town, CellAt(position));
    TestHeroDefeated(attackerWon ? attackerOwner : defenderOwner, attackerWon ? defender : attacker);
    if (adv) adv->EnsureSelection(false, false, true);
    return attackerWon ? 0 : 1;
  }

  if (mouseManager) {
    mouseManager->SetCursor(2, CURSOR_SET_DEFAULT);
    mouseManager->Show(false);
  }
  const bool savedShowMoves = showMoves;
  const int32_t savedPlayer = currentPlayerIndex;
  int winner = -1;
  BattleOutcome outcome;
  bool foughtHere = true;

  if (IsPlayer(attackerOwner) && IsPlayer(defenderOwner) && defenderHuman && !IsLocalHumanSide(defenderOwner)) {
    // The defender plays on another machine: the set-up goes there.
    battlePlayers = {game->GetLocalPlayerIndex(), defenderOwner};
    const bool sent = SendBattleSetup(position, attacker, *attackerArmy, defenderOwner, town, defender, *defenderArmy,
                                      seed, defenderOwner, 0, false, false);
    if (!sent) {
      // A set-up that cannot reach the defender's machine counts as that player leaving.
      winner = 0;
      foughtHere = false;
    } else if (!attackerHuman) {
      // That machine fights a computer attacker's battle alone.
      winner = AwaitRemoteBattle(defenderOwner, attacker, attackerArmy, town, defender, defenderArmy);
      foughtHere = false;
    }
  } else if (IsLocalHumanSide(defenderOwner) && !IsLocalHumanSide(attackerOwner)) {
    showMoves = true;
    ShowDefenderNotice(defenderOwner, town, defender);
  }

  if (foughtHere) {
    showMoves = true;
    if (!attackerHuman) Computer().ArrangeArmyForBattle(*attacker, defender, *defenderArmy);
    if (!defenderHuman && defender && defender->GetSkillLevel(SKILL_TACTICS) > attacker->GetSkillLevel(SKILL_TACTICS))
      Computer().ArrangeArmyForBattle(*defender, attacker, *attackerArmy);
    if (adv) adv->spriteKeepLevel = memoryBudget > KEEP_LEVEL_2_FIGURE ? 2 : memoryBudget > KEEP_LEVEL_1_FIGURE ? 1 : 0;
    outcome = TheBattleScreen().Fight(
        {position, attacker, attackerArmy, defenderOwner, town, defender, defenderArmy, seed, surrounded});
    if (mouseManager) {
      mouseManager->SetCursor(0, CURSOR_SET_ADVENTURE);
      mouseManager->Show(false);
    }
    if (adv) adv->spriteKeepLevel = 0;
    if (!outcome.fought) {
      // No battle screen to fight on: nothing happened.
      showMoves = savedShowMoves;
      return -1;
    }
    winner = outcome.winner;
    heroRetreated = outcome.retreated;
    heroSurrendered = outcome.surrendered;
    attacker->CheckLevelUp();
    if (defender) DefenderLevelUp(*defender, attackerOwner, defenderOwner, winner);
  }

  // Victory conditions by the winner.
  if (winner == -1) {
    const bool met = (defender && game->victoryCondition.CheckHeroDefeated(*game, attackerOwner, *defender)) ||
                     game->victoryCondition.CheckHeroDefeated(*game, defenderOwner, *attacker);
    if (met) CheckGameOver(GAME_OVER_EVALUATE);
  } else if (winner == 0) {
    TestHeroDefeated(attackerOwner, defender);
  } else {
    TestHeroDefeated(defenderOwner, attacker);
  }

  if (outcome.raisedCount > 0 && outcome.raisedCreature >= 0 && winner == 0 && IsLocalHumanSide(attackerOwner))
    AnnounceRaised(outcome.raisedCount, outcome.raisedCreature);

  if (applyToMap) {
    const bool garrisonDefender = town && defender && town->garrisonHero == defender->id;
    if (winner == 1 || winner == -1) RemoveDefeatedHero(attacker, true);
    if (winner == 0 || winner == -1) RemoveDefeatedHero(defender, !garrisonDefender);
  }

  showMoves = savedShowMoves;
  currentPlayerIndex = savedPlayer;
  if (IsHumanSide(currentPlayerIndex)) {
    EnableMenuItems(true);
  } else {
    if (!networkGameFlag) Screen().BeginComputerTurn();
    EnableMenuItems(false);
  }
  if (adv) adv->EnsureSelection(false, false, true);
  if (applyToMap) heroRetreated = heroSurrendered = false;
  if (mouseManager) mouseManager->Show(false);
  CheckGameOver(GAME_OVER_EVALUATE);
  return winner;
}

bool SendBattleSetup(uint32_t position, const Hero* attacker, const Army& attackerArmy, int defenderOwner,
                     const Town* town, const Hero* defender, const Army& defenderArmy, int seed, int destination,
                     int result, bool retreated, bool surrendered) {
  BattleSetup s;
  s.position = position;
  s.seed = seed;
  s.result = result;
  s.retreated = retreated;
  s.surrendered = surrendered;
  s.attackerOwner = attacker ? attacker->owner : -1;
  s.attackerGold = attacker && game && IsPlayer(attacker->owner) ? game->players[attacker->owner].resources[RESOURCE_GOLD] : 0;
  s.defenderOwner = defenderOwner;
  s.defenderGold = defender && game && IsPlayer(defender->owner) ? game->players[defender->owner].resources[RESOURCE_GOLD] : 0;
  s.attackerArmy = attackerArmy;
  s.defenderArmy = defenderArmy;
  if (town) s.town = *town;
  if (attacker) s.attacker = *attacker;
  if (defender) s.defender = *defender;
  NetMsg msg;
  msg.block = EncodeBattleSetup(s);
  if (SendNetMsg(msg, destination, false, true)) return true;
  // The other machine cannot be reached: the player is told, and it counts as that player
  // having left the game.
  ShowPlayerGone(destination, destination == defenderOwner ? TEXT_DEFENDER_GONE : TEXT_ATTACKER_GONE);
  return false;
}

bool UnpackBattleSetup(const NetMsg& msg, int sender, const TurnHolder& expected, BattleSetup& out) {
  std::string error;
  if (!DecodeBattleSetup(msg.block.data(), msg.block.size(), sender, expected, out, error)) {
    std::fprintf(stderr, "dropped %s\n", error.c_str());
    return false;
  }
  // Gold is taken only for the battle's owners that are the sender, the player it plays for or
  // this machine's players.
  auto mayTake = [&](int owner) {
    return IsPlayer(owner) && game && (owner == sender || owner == expected.player || game->players[owner].isLocal);
  };
  if (game) {
    if (mayTake(out.attackerOwner)) game->players[out.attackerOwner].resources[RESOURCE_GOLD] = out.attackerGold;
    if (mayTake(out.defenderOwner)) game->players[out.defenderOwner].resources[RESOURCE_GOLD] = out.defenderGold;
    battlePlayers = {sender, game->GetLocalPlayerIndex()};
  }
  return true;
}

int OnRemoteBattleStart(const NetMsg& msg, int sender) {
  platform::RestoreAndRaiseMainWindow();
  BattleSetup s;
  // A set-up comes from the machine that holds the turn, for its player or for the computer
  // player whose turn it plays.
  if (!UnpackBattleSetup(msg, sender, CurrentTurnHolder(), s)) return 1;
  if (advManager && networkGameFlag && !localTurnFlag) {
    if (s.defender)
      advManager->SelectHero(s.defender->id, false, true, true);
    else if (s.town)
      advManager->SelectTown(s.town->townId, true, true);
  }
  Hero* attacker = s.attacker ? &*s.attacker : nullptr;
  Hero* defender = s.defender ? &*s.defender : nullptr;
  Town* town = s.town ? &*s.town : nullptr;
  Hero standIn;  // a battle without an attacking hero is not begun from the map
  const int winner = StartBattle(s.position, attacker ? attacker : &standIn, &s.attackerArmy, s.defenderOwner, town,
                                 defender, &s.defenderArmy, s.seed, false, false);
  KeepBattleOutcome(s);
  if (!IsHumanSide(s.attackerOwner))
    SendBattleSetup(s.position, attacker, s.attackerArmy, s.defenderOwner, town, defender, s.defenderArmy, s.seed,
                    sender, winner, heroRetreated, heroSurrendered);
  heroRetreated = heroSurrendered = false;
  return 1;
}

void HeroWalkActions::OnRemoteBattleStart(const NetMsg& msg, int sender) { ::OnRemoteBattleStart(msg, sender); }

NetMsgPtr WaitForPlayerMessage(int type, int player) {
  // The wait dialog of the battle set-up or of the hero's skills reads the queue itself.
  return RunPlayerMessageWait(type, player);
}
