/*
 * Stores, transfers and tests the scenario's special victory and loss conditions. At game start
 * PrepareVictoryCondition turns map positions into hero indexes and drops conditions that cannot
 * apply by setting type to -1, which makes the later Check calls fail. During play a Check call
 * compares live game state with the condition and, on success, records the achievement in the
 * condition itself. Most victory tests depend on the global currentPlayerIndex, so it must be
 * right before they are called. Prepare must run with resolve before the hero tests, because those
 * compare heroIndex and not coordinates.
 */
#include "world/Conditions.h"

#include "engine/core/BinaryReader.h"
#include "world/CampaignState.h"
#include "world/Game.h"
#include "world/MapPoint.h"

void VictoryCondition::Write(BinaryWriter& w) const {
  w.I8(type);
  w.U8(standardEndingWins);
  w.U8(appliesToComputer);
  w.I8(artifact);
  w.I8(creature);
  // Fills bytes 5 to 7 so that creatureCount starts at 8; Read skips the same three, and both must
  // change together.
  w.Zeros(3);
  w.I32(creatureCount);
  w.I32(resource);
  w.I32(amount);
  for (uint8_t b : {townX, townY, townLevel, hallLevel, fortLevel, heroX, heroY, heroLevel}) w.U8(b);
  w.I8(heroIndex);
  for (uint8_t b : {monsterX, monsterY, monsterLevel, achieved}) w.U8(b);
  w.I8(winner);
  w.Zeros(2);
}

bool VictoryCondition::Read(BinaryReader& r) {
  // Everything is read into a local copy, so a short or rejected message leaves the current
  // condition untouched.
  VictoryCondition v;
  v.type = r.I8();
  v.standardEndingWins = r.U8();
  v.appliesToComputer = r.U8();
  v.artifact = r.I8();
  v.creature = r.I8();
  r.Skip(3);
  v.creatureCount = r.I32();
  v.resource = r.I32();
  v.amount = r.I32();
  for (uint8_t* b : {&v.townX, &v.townY, &v.townLevel, &v.hallLevel, &v.fortLevel, &v.heroX, &v.heroY, &v.heroLevel})
    *b = r.U8();
  v.heroIndex = r.I8();
  for (uint8_t* b : {&v.monsterX, &v.monsterY, &v.monsterLevel, &v.achieved}) *b = r.U8();
  v.winner = r.I8();
  r.Skip(2);
  // Only type and winner are range-checked here. Other values pass as read, which is why
  // CheckResources and CheckTownUpgrade test their own ranges before use.
  if (r.Ok() && (v.type < -1 || v.type > 10 || v.winner < -1 || v.winner > 7)) r.Fail("victory condition out of range");
  if (!r.Ok()) return false;
  *this = v;
  return true;
}

void LossCondition::Write(BinaryWriter& w) const {
  w.I8(type);
  for (uint8_t b : {townX, townY, townLevel, heroX, heroY, heroLevel}) w.U8(b);
  w.I8(heroIndex);
  w.I16(dayLimit);
  w.U8(achieved);
  w.I8(loser);
}

bool LossCondition::Read(BinaryReader& r) {
  LossCondition l;
  l.type = r.I8();
  for (uint8_t* b : {&l.townX, &l.townY, &l.townLevel, &l.heroX, &l.heroY, &l.heroLevel}) *b = r.U8();
  l.heroIndex = r.I8();
  l.dayLimit = r.I16();
  l.achieved = r.U8();
  l.loser = r.I8();
  if (r.Ok() && (l.type < -1 || l.type > 2 || l.loser < -1 || l.loser > 7)) r.Fail("loss condition out of range");
  if (!r.Ok()) return false;
  *this = l;
  return true;
}

// --- The tests -------------------------------------------------------------------------------

namespace {

// Gives -1 for a player number outside the table, such as the -1 of an unowned object, so callers
// need no check before asking.
int TeamOf(const Game& game, int player) {
  return player >= 0 && player < MAX_PLAYERS ? game.scenarioHeader.team[player] : -1;
}

bool TownAt(const Town& t, uint8_t x, uint8_t y, uint8_t level) {
  return mappoint::Equals(mappoint::Pack(t.townX, t.townY, t.townLevel), mappoint::PackBytes(x, y, level));
}

const Town* FindTown(const Game& game, uint8_t x, uint8_t y, uint8_t level) {
  for (const Town& t : game.towns)
    if (TownAt(t, x, y, level)) return &t;
  return nullptr;
}

// The army that defends a town: the garrisoned hero's, else the town's own garrison.
const Army& DefendingArmy(const Game& game, const Town& t) {
  // A garrisoned hero's army replaces the town's own garrison here; the two are not added
  // together.
  if (t.garrisonHero >= 0 && t.garrisonHero < MAX_HEROES) return game.heroes[t.garrisonHero].army;
  return t.garrison;
}

// Counts teams, not players: two humans on team 0 and one on team 1 give 2. The seen array keeps a
// team from counting twice.
int CountTeamsWithHumans(const Game& game) {
  bool seen[MAX_PLAYERS] = {};
  int n = 0;
  for (int p = 0; p < MAX_PLAYERS; ++p) {
    int team = TeamOf(game, p);
    if (game.IsHumanPlayer(p) && team >= 0 && team < MAX_PLAYERS && !seen[team]) {
      seen[team] = true;
      ++n;
    }
  }
  return n;
}

// An owner of -1 gives false, so unowned heroes and towns count as not held by humans.
bool OwnerTeamHasHuman(const Game& game, int owner) {
  return owner >= 0 && owner < MAX_PLAYERS && game.TeamHasHumanPlayer(TeamOf(game, owner));
}

// Matches the heroes' placement records and returns the lowest matching index, or -1 when no hero
// was placed there.
int FindPlacedHero(const Game& game, uint8_t x, uint8_t y, uint8_t level) {
  uint32_t target = mappoint::PackBytes(x, y, level);
  for (int i = 0; i < MAX_HEROES; ++i) {
    const MapPlacement& p = game.heroes[i].placement;
    if (mappoint::Equals(mappoint::Pack(p.x, p.y, p.level), target)) return i;
  }
  return -1;
}

}  // namespace

// Returns true so that a test can record the winner and answer in one statement.
bool VictoryCondition::Achieve(int player) {
  achieved = 1;
  winner = static_cast<int8_t>(player);
  return true;
}

// The range check must come before the array access. The tests call this first, and it is also
// what lets them index players[currentPlayerIndex] afterwards.
bool VictoryCondition::CurrentPlayerActive(const Game& game) const {
  return currentPlayerIndex >= 0 && currentPlayerIndex < MAX_PLAYERS && !game.playerDefeated[currentPlayerIndex];
}

bool VictoryCondition::AllowsPlayer(const Game& game, int player) const {
  return appliesToComputer || game.TeamHasHumanPlayer(TeamOf(game, player));
}

bool VictoryCondition::OpenToCurrentPlayer(const Game& game) const { return AllowsPlayer(game, currentPlayerIndex); }

bool VictoryCondition::CheckArtifact(const Game& game) {
  if (type != 0 || !CurrentPlayerActive(game) || !OpenToCurrentPlayer(game)) return false;
  const Player& p = game.players[currentPlayerIndex];
  // The loop is bounded by both the stored count and the array size, and ids outside the hero
  // table are passed over.
  for (int i = 0; i < p.heroCount && i < MAX_PLAYER_HEROES; ++i) {
    int id = p.heroIds[i];
    if (id >= 0 && id < MAX_HEROES && game.heroes[id].OwnsArtifact(artifact)) return Achieve(currentPlayerIndex);
  }
  return false;
}

bool VictoryCondition::CheckCreatures(const Game& game) {
  if (type != 1 || !CurrentPlayerActive(game) || !OpenToCurrentPlayer(game)) return false;
  auto countIn = [&](const Army& a) {
    int n = 0;
    for (int s = 0; s < ARMY_SLOTS; ++s)
      if (a.types[s] == creature && a.counts[s] > 0) n += a.counts[s];
    return n;
  };
  const Player& p = game.players[currentPlayerIndex];
  int total = 0;
  for (int i = 0; i < p.heroCount && i < MAX_PLAYER_HEROES; ++i)
    if (p.heroIds[i] >= 0 && p.heroIds[i] < MAX_HEROES) total += countIn(game.heroes[p.heroIds[i]].army);
  // Towns add their defending army to the heroes' total. With creatureCount 100, 60 with a hero
  // and 40 in a town are enough, since equality passes.
  for (const Town& t : game.towns)
    if (t.townOwner == currentPlayerIndex) total += countIn(DefendingArmy(game, t));
  return total >= creatureCount ? Achieve(currentPlayerIndex) : false;
}

bool VictoryCondition::CheckResources(const Game& game) {
  // The resource number is tested last but still before it indexes the player's stock.
  if (type != 2 || !CurrentPlayerActive(game) || !OpenToCurrentPlayer(game) || resource < 0 || resource > 6) return false;
  return game.players[currentPlayerIndex].resources[resource] >= amount ? Achieve(currentPlayerIndex) : false;
}

bool VictoryCondition::CheckTownUpgrade(const Game& game) {
  if (type != 3 || !CurrentPlayerActive(game)) return false;
  const Town* t = FindTown(game, townX, townY, townLevel);
  // An unowned town cannot win, and levels above 2 are refused because they would run past the
  // three hall and three fort bits tested below.
  if (!t || t->townOwner < 0 || hallLevel > 2 || fortLevel > 2) return false;
  // Both buildings are required. Hall level 1 with fort level 2, for example, tests bits 12 and 9.
  if (!t->TestBuildingBit(11 + hallLevel, true) || !t->TestBuildingBit(7 + fortLevel, true)) return false;
  return Achieve(t->townOwner);
}

bool VictoryCondition::CheckGrailBuilt(const Game& game) {
  if (type != 4 || !CurrentPlayerActive(game)) return false;
  // All three coordinates at 255 mean that any town will do.
  bool anyTown = townX == 255 && townY == 255 && townLevel == 255;
  for (int p = 0; p < MAX_PLAYERS; ++p) {
    // Allies' towns count too, and the win is recorded for the town's owner, who may not be the
    // current player.
    if (!SameTeam(game, p, currentPlayerIndex)) continue;
    const Player& player = game.players[p];
    for (int i = 0; i < player.townCount && i < MAX_PLAYER_TOWNS; ++i) {
      int id = player.townIds[i];
      if (id >= static_cast<int>(game.towns.size())) continue;
      const Town& t = game.towns[id];
      if ((anyTown || TownAt(t, townX, townY, townLevel)) && t.TestBuildingBit(26, true)) return Achieve(t.townOwner);
    }
  }
  return false;
}

bool VictoryCondition::CheckHeroDefeated(const Game& game, int player, const Hero& hero) {
  // heroIndex is the value resolved by PrepareVictoryCondition. Openness to the current player is
  // not tested here, and the caller names the winner.
  if (type != 5 || !CurrentPlayerActive(game) || hero.id != heroIndex) return false;
  return Achieve(player);
}

// Looks at coordinates only, whatever the condition's type, so a caller that cares about the type
// must check it separately.
bool VictoryCondition::IsTargetTown(const Town& town) const {
  return (townX == 255 && townY == 255 && townLevel == 255) || TownAt(town, townX, townY, townLevel);
}

bool VictoryCondition::IsCaptureTarget(const Game& game, const Town& town) const {
  return type == 6 && town.townId == game.FindTownAt(townX, townY, townLevel);
}

bool VictoryCondition::CheckTownCaptured(const Game& game) {
  if (type != 6 || !CurrentPlayerActive(game) || !OpenToCurrentPlayer(game)) return false;
  const Town* t = FindTown(game, townX, townY, townLevel);
  // Whoever owns the town at this moment is credited, so a capture must already be written to
  // townOwner before the call.
  return t ? Achieve(t->townOwner) : false;
}

bool VictoryCondition::CheckMonsterDefeated(const Game& game, const Hero& hero, uint32_t point) {
  if (type != 7 || !CurrentPlayerActive(game)) return false;
  if (mappoint::Differs(point, mappoint::PackBytes(monsterX, monsterY, monsterLevel))) return false;
  return Achieve(hero.owner);
}

bool VictoryCondition::CheckDwellingsFlagged(const Game& game) {
  if (type != 8 || !CurrentPlayerActive(game) || !OpenToCurrentPlayer(game)) return false;
  // One dwelling outside the current player's team is enough to fail; allies' dwellings count. An
  // empty list raises no objection, so the condition is then met.
  for (const Dwelling& d : game.dwellings)
    if (!SameTeam(game, d.owner, currentPlayerIndex)) return false;
  return Achieve(currentPlayerIndex);
}

bool VictoryCondition::CheckMinesFlagged(const Game& game) {
  if (type != 9 || !CurrentPlayerActive(game) || !OpenToCurrentPlayer(game)) return false;
  for (const Mine& m : game.mines)
    if (!SameTeam(game, m.owner, currentPlayerIndex)) return false;
  return Achieve(currentPlayerIndex);
}

bool VictoryCondition::CheckArtifactTransported(const Game& game, const Hero& hero, uint32_t point) {
  if (type != 10 || !CurrentPlayerActive(game) || !OpenToCurrentPlayer(game)) return false;
  // The hero must own the artifact at the moment the visited point equals the town's position;
  // owning it earlier does not count.
  if (mappoint::Differs(point, mappoint::PackBytes(townX, townY, townLevel)) || !hero.OwnsArtifact(artifact)) return false;
  return Achieve(hero.owner);
}

bool LossCondition::CheckTownLost(int player, const Town& town) {
  if (type != 0 || !TownAt(town, townX, townY, townLevel)) return false;
  achieved = 1;
  loser = static_cast<int8_t>(player);
  return true;
}

bool LossCondition::CheckHeroLost(const Game& game, const Hero& hero) {
  if (type != 1) return false;
  // In the third campaign's third scenario either of its two heroes must survive.
  if (campaignGameFlag && campaign::CurrentCampaign(game) == 3 && campaign::CurrentScenario(game) == 2 &&
      (hero.id == 4 || hero.id == 5))
    heroIndex = static_cast<int8_t>(hero.id);
  // In the campaign exception heroIndex has just been overwritten with this hero's id, so the
  // comparison passes for either one: with heroIndex 4, losing hero 5 changes it to 5.
  if (hero.id != heroIndex) return false;
  achieved = 1;
  return true;
}

bool LossCondition::CheckTimeExpired(const Game& game) {
  // The limit day itself is still playable: with dayLimit 30, day 30 passes and day 31 loses. The
  // loser is whoever is current when the test runs.
  if (type != 2 || game.DayNumber() <= dayLimit) return false;
  achieved = 1;
  loser = static_cast<int8_t>(currentPlayerIndex);
  return true;
}

// --- Preparation at the start of a game ------------------------------------------------------

void Game::PrepareVictoryCondition(bool resolve) {
  VictoryCondition& v = victoryCondition;
  LossCondition& l = lossCondition;
  if (v.type == 0 || v.type == 4 || v.type == 10) {
    int active = 0;
    for (uint8_t d : playerDefeated) active += d ? 0 : 1;
    // Exactly one undefeated player switches the standard ending off; three, for example, leave it
    // on. The campaign cases below can only switch it off, never back on.
    bool standard = active != 1;
    if (campaignGameFlag) {
      int c = campaign::CurrentCampaign(*this), s = campaign::CurrentScenario(*this);
      if (((c == 5 || c == 3) && s == 0) || (c == 2 && s == 1)) standard = false;
    }
    v.standardEndingWins = standard ? 1 : 0;
  }
  if (v.type == 5) v.standardEndingWins = 1;
  // What follows overwrites type, heroIndex and creature from the present map, so passing false
  // keeps targets that were already resolved.
  if (!resolve) return;

  if (v.type == 5) {
    v.heroIndex = -1;
    int id = FindPlacedHero(*this, v.heroX, v.heroY, v.heroLevel);
    // The condition is dropped when no hero was placed there or a human team already owns him. An
    // unowned hero stays a valid target.
    if (id < 0 || OwnerTeamHasHuman(*this, heroes[id].owner)) v.type = -1;
    else v.heroIndex = static_cast<int8_t>(id);
  } else if (v.type == 7) {
    const MapCell* cell = GetCell(mappoint::PackBytes(v.monsterX, v.monsterY, v.monsterLevel));
    // Only the entrance cell of an object of class 54 is accepted, and its subtype is kept in
    // creature.
    if (cell && cell->objectClass == 54 && (cell->flags & CELL_ENTRANCE)) {
      v.creature = static_cast<int8_t>(cell->subtype);
    } else {
      v.type = -1;
      v.creature = -1;
      // With type -1 no special test can succeed, so the standard ending is switched on to leave a
      // way to win.
      v.standardEndingWins = 1;
    }
  } else if (v.type == 6) {
    int t = FindTownAt(v.townX, v.townY, v.townLevel);
    // A town already held by a human team drops the condition. A position without a town keeps
    // type 6, but CheckTownCaptured then finds nothing and stays false.
    if (t >= 0 && OwnerTeamHasHuman(*this, towns[t].townOwner)) v.type = -1;
  }

  // The hero and town losses below survive only with at most one team holding humans; two humans
  // on the same team still qualify. A time limit is left as it is.
  const bool oneHumanTeam = CountTeamsWithHumans(*this) <= 1;
  if (l.type == 1) {
    l.heroIndex = -1;
    int id = FindPlacedHero(*this, l.heroX, l.heroY, l.heroLevel);
    int owner = id >= 0 ? heroes[id].owner : -1;
    // An unowned hero is accepted along with one of the human team, but a computer team's hero
    // drops the condition.
    if (id >= 0 && oneHumanTeam && (owner < 0 || OwnerTeamHasHuman(*this, owner))) l.heroIndex = static_cast<int8_t>(id);
    else l.type = -1;
  } else if (l.type == 0) {
    int t = FindTownAt(l.townX, l.townY, l.townLevel);
    // Unlike the hero case, an unowned town drops the condition, because OwnerTeamHasHuman is
    // false for owner -1.
    if (!(oneHumanTeam && t >= 0 && OwnerTeamHasHuman(*this, towns[t].townOwner))) l.type = -1;
  }
}
