// The game object and the rules that read or change many of its records at once.
//
// Every random pick draws from the shared generator in a fixed order, so that all machines
// of a network game, given the same seed, make the same choices.
#include "world/Game.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Random.h"
#include "engine/core/Saturating.h"
#include "world/CampaignState.h"
#include "world/GameOver.h"
#include "world/MapPoint.h"
#include "world/WorldHooks.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/BuildingTables.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/SpellTraits.h"

Game* game = nullptr;
int32_t currentPlayerIndex = 0;
uint8_t currentPlayerBit = 1;
Player* currentPlayer = nullptr;
int32_t localPlayerIndex = 0;
int32_t gameType = 0;
bool startingNewGame = false;

Game::Game()
    : mapHeroSettings(MAX_HEROES), campaignState(CAMPAIGN_STATE_SIZE, 0), heroes(MAX_HEROES) {
  // The array starts out zeroed, and 0 would mean a hero owned by player 0, so the pool has to be
  // filled with the free mark.
  heroPool.fill(HERO_POOL_FREE);
  for (int i = 0; i < MAX_PLAYERS; ++i) players[i].colour = static_cast<uint8_t>(i);
  campaign::Reset(*this);
  BuildBuildingRequirements();
}

Game::~Game() = default;

void Game::ResetForScenario() {
  for (Player& p : players) p.Reset();
  setup.defaultsPrepared = 0;
  gameOver = false;
  // The date, the grail and the hero records start afresh, as before a load.
  ResetState();
  worldHooks.scenarioReset();
  keymasterVisitedBy.fill(0);
}

const char* Game::GetPlayerName(int index) {
  if (index < 0 || index >= MAX_PLAYERS) index = 0;
  return players[index].GetDisplayName();
}

bool Game::IsHumanPlayer(int index) const {
  if (index < 0 || index >= MAX_PLAYERS) index = 0;
  return players[index].IsHuman();
}

bool Game::IsLocalHumanPlayer(int index) const {
  return index >= 0 && index < MAX_PLAYERS && players[index].IsLocalHuman();
}

// In a hot-seat game the local player is the current one if human. During a computer's turn it is
// the human with the highest index: with humans 0 and 2 and computer 5 moving, the result is 2. In
// other games localPlayerIndex is returned unchecked.
int Game::GetLocalPlayerIndex() const {
  if (gameType != GAME_TYPE_HOT_SEAT) return localPlayerIndex;
  if (currentPlayerIndex >= 0 && currentPlayerIndex < MAX_PLAYERS && players[currentPlayerIndex].IsHuman())
    return currentPlayerIndex;
  for (int i = MAX_PLAYERS - 1; i >= 0; --i)
    if (players[i].IsHuman()) return i;
  return 0;
}

Player& Game::GetLocalPlayer() {
  int i = GetLocalPlayerIndex();
  // The index can come straight from localPlayerIndex, so a value outside the player array falls
  // back to player 0.
  return players[i >= 0 && i < MAX_PLAYERS ? i : 0];
}

int Game::FindPlayerByNetworkId(int32_t id) const {
  for (int i = 0; i < MAX_PLAYERS; ++i)
    if (players[i].networkId == id) return i;
  return -1;
}

// An index below -1 is raised so that the search starts at player 0. For the last player the loop
// does not run and the answer is true.
bool Game::NoHumanPlayerAfter(int index) const {
  for (int i = std::max(index + 1, 0); i < MAX_PLAYERS; ++i)
    if (players[i].IsHuman()) return false;
  return true;
}

bool Game::IsMultiplayer() const { return networkGameFlag || gameType == GAME_TYPE_HOT_SEAT; }

bool Game::TeamHasHumanPlayer(int team) const {
  if (team < 0) return false;
  for (int i = 0; i < MAX_PLAYERS; ++i)
    if (scenarioHeader.team[i] == team && IsHumanPlayer(i)) return true;
  return false;
}

uint32_t Game::GetPuzzleMapOrigin() const {
  // Coordinates are kept to 10 bits, so a cell beyond the left or top edge wraps: grailX 5 gives
  // -4, stored as 1020. The random step below wraps in the same way.
  int x = (grailX - 9) & 0x3FF;
  int y = (grailY - 8) & 0x3FF;
  // Its own sequence from the grail's seed: opening the puzzle on one machine leaves the
  // shared generator where the other machines have it.
  SeededRandom random(81901u * static_cast<uint32_t>(int32_t{grailY}) +
                      67843u * static_cast<uint32_t>(int32_t{grailX}) + 79451u);
  x = (x + random.InRange(-2, 2)) & 0x3FF;
  y = (y + random.InRange(-2, 2)) & 0x3FF;
  return mappoint::Pack(x, y, grailLevel & 15);
}

MapCell* Game::GetCell(uint32_t point) {
  int x = mappoint::X(point), y = mappoint::Y(point), level = mappoint::Level(point);
  return map.IsOnMap(x, y, level) ? &map.Cell(x, y, level) : nullptr;
}

Hero* Game::GetHero(int id) { return id >= 0 && id < MAX_HEROES ? &heroes[id] : nullptr; }
Boat* Game::GetBoat(int index) { return index >= 0 && static_cast<size_t>(index) < boats.size() ? &boats[index] : nullptr; }

Boat* Game::FindBoat(int heroId, uint8_t occupied) {
  for (Boat& b : boats)
    if (b.present && b.heroAboard == heroId && b.occupied == occupied) return &b;
  return nullptr;
}

// Each obelisk holds one byte with a bit per player, so this counts the obelisks whose byte has
// the player's bit set.
int Game::CountObelisksVisited(int playerIndex) const {
  if (playerIndex < 0 || playerIndex >= MAX_PLAYERS) return 0;
  int n = 0;
  for (uint8_t bits : obeliskVisitedBy)
    if ((bits >> playerIndex) & 1) ++n;
  return n;
}

int Game::UpdatePuzzle(int playerIndex, bool countOnly) {
  int v = CountObelisksVisited(playerIndex);
  int n = std::min<int>(obeliskCount, MAX_OBELISKS);
  int r;
  // Without obelisks the result is 0 before bonus pieces are added, and puzzleRevealed keeps its
  // old value.
  if (n == 0) return 0;
  if (v >= n) {
    r = 48;
  } else {
    // The count grows slowly at first and faster near the end, meeting 48 when v reaches n. With 5
    // of 10 obelisks x is 0.5, and 5 + 38 * 0.5 * 1.5 / 2 is 19.25, cut to 19 pieces.
    double x = static_cast<double>(v) / n;
    r = static_cast<int>(v + (48 - n) * x * (x + 1) / 2);
  }
  if (playerIndex >= 0 && playerIndex < MAX_PLAYERS) r += players[playerIndex].bonusPuzzlePieces;
  r = std::min(r, 48);
  if (countOnly) return r;
  if (r == 48) {
    puzzleRevealed = (uint64_t{1} << 48) - 1;
    return r;
  }
  puzzleRevealed = 0;
  // The same pieces on every machine from the player's seed, drawn from a sequence of their
  // own so that one machine's look at the puzzle leaves the shared generator alone.
  SeededRandom random(static_cast<uint32_t>(playerIndex) * 424909u + 423869u);
  // Each pass reveals exactly one new piece. The sequence restarts from the same seed on each call
  // and does not depend on r, so a higher count keeps the pieces shown for a lower one and adds to
  // them.
  for (int l = 0; l < r; ++l) {
    int s = 0;
    while (((puzzleRevealed >> s) & 1) && s < 47) s += random.InRange(1, 5);
    // The walk ran to the end or past it, so a piece is picked among those still hidden instead.
    if (s >= 47 || ((puzzleRevealed >> s) & 1)) {
      // 48 - l pieces are hidden, but k stops at 47 - l, which leaves out the last of them. Piece
      // 47 therefore stays hidden until the full count is reached. As r is at most 47 here, l is
      // at most 46 and the range is never empty.
      int k = random.InRange(1, 47 - l);
      s = 47;
      for (int bit = 0, seen = 0; bit < 48; ++bit)
        if (!((puzzleRevealed >> bit) & 1) && ++seen == k) {
          s = bit;
          break;
        }
    }
    puzzleRevealed |= uint64_t{1} << s;
  }
  return r;
}

int Game::CountMinesOfKind(int owner, int kind) const {
  return static_cast<int>(std::count_if(mines.begin(), mines.end(), [&](const Mine& m) {
    return m.owner == owner && m.kind == kind;
  }));
}

// The slot of a removed boat is used again before the list grows, so the other boats keep their
// indices. Growing the list can move the records, so Boat pointers taken earlier must not be used
// after this call.
int Game::AllocateBoat() {
  for (size_t i = 0; i < boats.size(); ++i)
    if (!boats[i].present) return static_cast<int>(i);
  if (boats.size() >= MAX_BOATS) return -1;
  boats.emplace_back();
  return static_cast<int>(boats.size() - 1);
}

int Game::AddBoat(int x, int y, int level, int owner, bool quiet, int kind) {
  int index = AllocateBoat();
  if (index < 0) return -1;
  Boat& b = boats[index];
  // A reused slot still holds the removed boat's values, so the record is reset before its fields
  // are set and PlaceOnMap looks at it.
  b = Boat{};
  b.placement.x = static_cast<int16_t>(x);
  b.placement.y = static_cast<int16_t>(y);
  b.placement.level = static_cast<int16_t>(level);
  b.kind = static_cast<uint8_t>(kind);
  b.index = static_cast<uint8_t>(index);
  b.present = 1;
  b.direction = 2;
  b.owner = static_cast<int8_t>(owner);
  b.heroAboard = -1;
  b.occupied = 0;
  PlaceOnMap(b.placement, 8, index);
  if (!quiet) worldHooks.broadcast(WorldMessage::BoatAdd, {static_cast<int32_t>(mappoint::Pack(x, y, level)), currentPlayerIndex});
  return index;
}

int Game::FindTownAt(int x, int y, int level) const {
  for (size_t i = 0; i < towns.size(); ++i)
    if (towns[i].townX == x && towns[i].townY == y && towns[i].townLevel == level) return static_cast<int>(i);
  return -1;
}

// The placement is masked to the widths of a packed point before comparing, so a coordinate of -1
// counts as 1023 and a level of -1 as 15. The lowest hero id wins when several match.
int Game::FindHeroAt(uint32_t point) const {
  for (int i = 0; i < MAX_HEROES; ++i) {
    const MapPlacement& p = heroes[i].placement;
    if ((p.x & 0x3FF) == mappoint::X(point) && (p.y & 0x3FF) == mappoint::Y(point) &&
        (p.level & 0xF) == mappoint::Level(point))
      return i;
  }
  return -1;
}

int Game::FindDwellingAt(int x, int y, int level) const {
  for (size_t i = 0; i < dwellings.size(); ++i)
    if (dwellings[i].x == x && dwellings[i].y == y && dwellings[i].level == level) return static_cast<int>(i);
  return -1;
}

// Free heroes of either class have equal chances. No number is drawn when there is no candidate,
// and the answer is then -1, not NO_FREE_HERO.
int Game::PickHeroForTownType(int townType, int, int) {
  if (townType < 0 || townType > 7) return -1;
  static constexpr int CLASSES[8][2] = {{0, 1}, {3, 2}, {5, 4}, {6, 7}, {8, 9}, {10, 11}, {12, 13}, {14, 15}};
  std::vector<int> candidates;
  for (int id = 0; id < MAX_HEROES; ++id) {
    int cls = heroes[id].heroClass;
    if (heroPool[id] == HERO_POOL_FREE && (cls == CLASSES[townType][0] || cls == CLASSES[townType][1]))
      candidates.push_back(id);
  }
  if (candidates.empty()) return -1;
  return candidates[RandomInRange(1, static_cast<int>(candidates.size())) - 1];
}

// Draws twice: first a class by its weight, then one of that class's free heroes with equal
// chances. A town type outside 0-7 gives each class with a free hero the same weight.
int Game::PickRandomFreeHero(int townType, int avoidClass, bool ownTownOnly) {
  std::array<int, NUM_HERO_CLASSES> weight{}, freeCount{};
  int totalFree = 0;
  for (int id = 0; id < MAX_HEROES; ++id)
    if (heroPool[id] == HERO_POOL_FREE && heroes[id].heroClass >= 0 && heroes[id].heroClass < NUM_HERO_CLASSES) {
      ++freeCount[heroes[id].heroClass];
      ++totalFree;
    }
  for (int c = 0; c < NUM_HERO_CLASSES; ++c) {
    weight[c] = townType < 0 || townType > 7 ? 1 : heroClassTraits[c].tavernChance[townType];
    // A class without free heroes must weigh nothing, or the second draw below could get an empty
    // range.
    if (freeCount[c] == 0) weight[c] = 0;
  }
  // The avoided class is dropped only while some other class has a free hero; otherwise it stays,
  // so that a hero can still be found.
  if (avoidClass >= 0 && avoidClass < NUM_HERO_CLASSES && freeCount[avoidClass] < totalFree) weight[avoidClass] = 0;
  if (ownTownOnly && townType >= 0 && townType <= 7) {
    int own = 0;
    for (int c = 0; c < NUM_HERO_CLASSES; ++c)
      if (heroClassTraits[c].townType == townType) own += weight[c];
    // The choice narrows to the town's own classes only if they still have weight; otherwise the
    // other classes stay in.
    if (own > 0)
      for (int c = 0; c < NUM_HERO_CLASSES; ++c)
        if (heroClassTraits[c].townType != townType) weight[c] = 0;
  }
  int total = 0;
  for (int w : weight) total += w;
  if (total <= 0) return NO_FREE_HERO;
  int k = RandomInRange(1, total);
  int cls = 0;
  // Walks the running sum up to k. With weights 0, 3, 5 a k of 4 passes 0 and 3 and stops at class
  // 2. As k is at least 1, a class of weight 0 is never chosen.
  for (int running = 0; cls < NUM_HERO_CLASSES; ++cls) {
    running += weight[cls];
    if (running >= k) break;
  }
  int m = RandomInRange(1, freeCount[cls]);
  for (int id = 0; id < MAX_HEROES; ++id)
    if (heroPool[id] == HERO_POOL_FREE && heroes[id].heroClass == cls && --m == 0) return id;
  return NO_FREE_HERO;
}

// An index outside the player range, such as -1 for no owner, is on no team, so two unowned things
// do not count as allies.
bool SameTeam(const Game& g, int a, int b) {
  auto valid = [](int p) { return p >= 0 && p < MAX_PLAYERS; };
  return valid(a) && valid(b) && g.scenarioHeader.team[a] == g.scenarioHeader.team[b];
}

void Game::RecordHeroStep(const Hero& hero, int direction, uint32_t target) {
  worldHooks.recordHeroStep(hero, direction, target);
}
void Game::RecordHeroRemoved(const Hero& hero, int owner) { worldHooks.recordHeroRemoved(hero, owner); }
void Game::RecordHeroPlaced(const Hero& hero, int owner, uint32_t position, bool aboard) {
  worldHooks.recordHeroPlaced(hero, owner, position, aboard);
}
void Game::RecordBoatMoved(const Boat& boat, uint32_t position) { worldHooks.recordBoatMoved(boat, position); }
void Game::RecordBoatRemoved(const Boat& boat) { worldHooks.recordBoatRemoved(boat); }
void Game::RecordHeroTeleport(const Hero& hero, uint32_t destination) {
  worldHooks.recordHeroTeleport(hero, destination);
}
void Game::RecordMineOwner(int mine, int newOwner) {
  worldHooks.broadcast(WorldMessage::MineOwner, {mine, newOwner});
  worldHooks.recordMineOwner(mine, newOwner);
}
void Game::RecordTownOwner(int town, int newOwner) {
  worldHooks.broadcast(WorldMessage::TownOwner, {town, newOwner});
  worldHooks.recordTownOwner(town, newOwner);
}
void Game::RecordObjectRemoved(uint32_t position, int objectIndex, int32_t oldData, int oldSubtype) {
  worldHooks.recordObjectRemoved(position, objectIndex, oldData, oldSubtype);
}

void Game::PlaceOnMap(MapPlacement& p, int objectClass, int index) {
  // A second call would save the placement's own mark as the content beneath it, and the real
  // content would be lost.
  if (p.placed) return;
  p.cellPosition = mappoint::Pack(p.x, p.y, p.level);
  if (!map.IsOnMap(p.x, p.y, p.level)) return;
  MapCell& cell = map.Cell(p.x, p.y, p.level);
  p.placed = 1;
  // What the cell held is saved before it is overwritten, for RemoveFromMap to put back. When two
  // placements share a cell, the later one must be taken off first, or old content returns over
  // the newer.
  p.savedClass = cell.objectClass;
  p.savedEntrance = (cell.flags & CELL_ENTRANCE) ? 1 : 0;
  p.savedData = cell.data;
  cell.flags |= CELL_ENTRANCE;
  cell.objectClass = objectClass;
  cell.data = index;
  // On a town entrance (class 98) the saved data is the town's index, so the town is told who
  // stands there.
  if (p.savedClass == 98 && p.savedEntrance && p.savedData >= 0 && static_cast<size_t>(p.savedData) < towns.size())
    towns[p.savedData].visitingHero = static_cast<int8_t>(index);
}

// Uses the placement's current coordinates to find the cell, so they must not change between
// PlaceOnMap and this call.
void Game::RemoveFromMap(MapPlacement& p) {
  if (!p.placed) return;
  p.placed = 0;
  if (!map.IsOnMap(p.x, p.y, p.level)) return;
  MapCell& cell = map.Cell(p.x, p.y, p.level);
  cell.objectClass = p.savedClass;
  // Only the entrance bit is put back; other flags keep changes made to the cell in the meantime.
  cell.flags = static_cast<uint16_t>(p.savedEntrance ? (cell.flags | CELL_ENTRANCE) : (cell.flags & ~CELL_ENTRANCE));
  cell.data = p.savedData;
  if (p.savedClass == 98 && p.savedEntrance && p.savedData >= 0 && static_cast<size_t>(p.savedData) < towns.size())
    towns[p.savedData].visitingHero = -1;
}

int Game::GetEstatesGold(const Hero& h) const {
  static constexpr int ESTATES[4] = {0, 125, 250, 500};
  int result = static_cast<int>(h.ApplySkillSpecialty(SKILL_ESTATES, ESTATES[h.GetSkillLevel(SKILL_ESTATES)]));
  // Subject 6 is gold. The 350 is added on top of the skill, so such a hero earns it even at skill
  // level 0.
  if (h.id >= 0 && h.id < NUM_HEROES && heroSpecialties[h.id].kind == SPECIALTY_RESOURCE && heroSpecialties[h.id].subject == 6)
    result += 350;
  return result;
}

// Sums mines, towns, worn artifacts and estates first and scales the total afterwards, so
// difficulty and handicap act on the whole sum. Each scaling cuts the result to a whole number.
int Game::GetPlayerGoldIncome(int p, bool withSilo) const {
  if (p < 0 || p >= MAX_PLAYERS) return 0;
  int gold = 1000 * CountMinesOfKind(p, 6);
  for (const Town& t : towns) {
    if (t.townOwner != p) continue;
    gold += t.GetGoldIncome(withSilo);
    // A garrison hero found through its town adds estates gold here; gold from worn artifacts is
    // counted in the loop over the player's hero list.
    if (t.garrisonHero >= 0 && t.garrisonHero < MAX_HEROES) gold += GetEstatesGold(heroes[t.garrisonHero]);
  }
  const Player& player = players[p];
  for (int i = 0; i < player.heroCount && i < MAX_PLAYER_HEROES; ++i) {
    int id = player.heroIds[i];
    if (id < 0 || id >= MAX_HEROES) continue;
    for (const Artifact& a : heroes[id].worn) gold += a.id == 115 ? 1000 : a.id == 116 ? 750 : a.id == 117 ? 500 : 0;
    gold += GetEstatesGold(heroes[id]);
  }
  if (!player.IsHuman()) {
    static constexpr float FACTOR[5] = {0.75f, 1.0f, 1.0f, 1.25f, 1.5f};
    // Computer players only: 2000 gold becomes 1500 at difficulty 0 and 3000 at difficulty 4.
    // Higher values use the last factor.
    gold = static_cast<int>(static_cast<float>(gold) * FACTOR[std::min<int>(setup.difficulty, 4)]);
  }
  if (setup.handicap[p] == 1) gold = static_cast<int>(static_cast<float>(gold) * 0.85f);
  if (setup.handicap[p] == 2) gold = static_cast<int>(static_cast<float>(gold) * 0.7f);
  return gold;
}

// The order matters: mines, towns, artifacts, gold and specialties are added first, then the
// computer players' bonus is worked out from these sums, and the handicap cuts the result last.
void Game::UpdatePlayerIncome() {
  static constexpr int MINE_YIELD[6] = {2, 1, 2, 1, 1, 1};
  for (int p = 0; p < MAX_PLAYERS; ++p)
    if (!playerDefeated[p]) players[p].income.fill(0);
  // Gold mines, kind 6, are left out because GetPlayerGoldIncome counts them.
  for (const Mine& m : mines)
    if (m.owner >= 0 && m.owner < MAX_PLAYERS && m.kind < 6) players[m.owner].income[m.kind] += MINE_YIELD[m.kind];
  for (const Town& t : towns) {
    if (t.townOwner < 0 || t.townOwner >= MAX_PLAYERS) continue;
    Player& owner = players[t.townOwner];
    if (t.TestBuildingBit(15, false))
      for (int r = 0; r < NUM_RESOURCES; ++r) owner.income[r] += t.GetSiloProduction()[r];
    // These two town incomes count only on the first day of a week. The first is a tenth of the
    // gold held at the time of the call: 25000 in stock adds 2500.
    if (t.townType == 1 && day == 1) {
      if (t.TestBuildingBit(22, true)) owner.income[6] = AddSaturated(owner.income[6], owner.resources[6] / 10);
      if (t.TestBuildingBit(17, true) && t.weeklyResourceAmount > 0 && t.weeklyResourceKind >= 0 &&
          t.weeklyResourceKind < NUM_RESOURCES)
        owner.income[t.weeklyResourceKind] += t.weeklyResourceAmount;
    }
  }
  for (int p = 0; p < MAX_PLAYERS; ++p) {
    if (playerDefeated[p]) continue;
    Player& player = players[p];
    for (int i = 0; i < player.heroCount && i < MAX_PLAYER_HEROES; ++i) {
      int id = player.heroIds[i];
      if (id < 0 || id >= MAX_HEROES) continue;
      for (const Artifact& a : heroes[id].worn) {
        switch (a.id) {
          case 114: ++player.income[0]; break;
          case 111: ++player.income[1]; break;
          case 112: ++player.income[2]; break;
          case 113: ++player.income[3]; break;
          case 109: ++player.income[4]; break;
          case 110: ++player.income[5]; break;
          default: break;
        }
      }
    }
    // Passes false for the silo because the town loop above has already added the silo's
    // production.
    player.income[6] += GetPlayerGoldIncome(p, false);
  }
  for (int id = 0; id < MAX_HEROES; ++id) {
    int owner = heroes[id].owner;
    const HeroSpecialty& s = heroSpecialties[id];
    // Covers resources 0-5; the gold specialty is paid through GetEstatesGold.
    if (owner >= 0 && owner < MAX_PLAYERS && s.kind == SPECIALTY_RESOURCE && s.subject >= 0 && s.subject <= 5)
      players[owner].income[s.subject] += 1;
  }
  int difficulty = setup.difficulty;
  if (difficulty > 2) {
    int d = day;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
      Player& player = players[p];
      if (player.IsHuman() || playerDefeated[p]) continue;
      // Adds a quarter of v as a weekly total spread over whole days. For v = 2 the week's extra
      // is 3, so q is 0 and r is 3, and one unit is added on three days. Offset 6 makes these days
      // 1-3, offset 4 days 3-5.
      auto spread = [d](int32_t& v, int offset) {
        int t = (7 * v) / 4, q = t / 7, r = t % 7;
        v += q + (((d + offset) % 7 < r) ? 1 : 0);
      };
      spread(player.income[0], 6);
      spread(player.income[2], 4);
      for (int l = 0; l <= 5; ++l) {
        int32_t& v = player.income[l];
        // b is the week's extra: b / 7 comes daily and the rest is spread one unit a day, starting
        // a day later for each resource. At difficulty 4, v = 3 gives b = 6, so resource 0 gains 1
        // on days 1-6 and nothing on day 7.
        int b = v * (difficulty - 2);
        v += b / 7 + ((((d - l + 6) % 7 + 7) % 7 < b % 7) ? 1 : 0);
      }
    }
  }
  for (int p = 0; p < MAX_PLAYERS; ++p) {
    if (playerDefeated[p]) continue;
    float factor = setup.handicap[p] == 1 ? 0.15f : setup.handicap[p] == 2 ? 0.3f : 0.0f;
    if (factor == 0.0f) continue;
    // Gold is left out because GetPlayerGoldIncome has already applied the handicap to it. The
    // result is cut to a whole number, so an income of 1 drops to 0.
    for (int r = 0; r <= 5; ++r) {
      int32_t& v = players[p].income[r];
      v = static_cast<int32_t>(static_cast<float>(v) - static_cast<float>(v) * factor);
    }
  }
}

// Candidates are gathered in id order, so the same draw gives the same creature on each machine.
// The answer is -1, with no draw, when no creature lies within the levels.
int Game::PickRandomCreature(int lowLevel, int highLevel) {
  std::vector<int> candidates;
  for (int id = 0; id < NUM_MAP_CREATURES; ++id)
    if (creatureTraits[id].level >= lowLevel && creatureTraits[id].level <= highLevel) candidates.push_back(id);
  if (candidates.empty()) return -1;
  return candidates[RandomInRange(0, static_cast<int>(candidates.size()) - 1)];
}

int Game::PickRandomArtifact(int mask) {
  auto collect = [&] {
    std::vector<int> ids;
    for (int id = 0; id < NUM_ARTIFACTS; ++id)
      if ((artifactTraits[id].artifactClass & mask) && !artifactInPlay[id]) ids.push_back(id);
    return ids;
  };
  std::vector<int> ids = collect();
  if (ids.empty()) {
    // When the classes are used up, their marks go back to the banned flags: artifacts handed out
    // earlier can be drawn again, banned ones cannot. Other classes keep their marks.
    for (int id = 0; id < NUM_ARTIFACTS; ++id)
      if (artifactTraits[id].artifactClass & mask) artifactInPlay[id] = artifactBanned[id];
    ids = collect();
    if (ids.empty()) return -1;
  }
  int id = ids[RandomInRange(0, static_cast<int>(ids.size()) - 1)];
  artifactInPlay[id] = 1;
  return id;
}

int Game::PickRandomSpell(int level) {
  auto collect = [&] {
    std::vector<int> ids;
    for (int id = 0; id < NUM_CASTABLE_SPELLS; ++id)
      if (spellTraits[id].level == level && spellTraits[id].schools != 0 && !spellInPlay[id]) ids.push_back(id);
    return ids;
  };
  std::vector<int> ids = collect();
  if (ids.empty()) {
    // Once the level is used up, its spells that belong to a school become available again and the
    // draw is made from the full set.
    for (int id = 0; id < NUM_CASTABLE_SPELLS; ++id)
      if (spellTraits[id].level == level && spellTraits[id].schools != 0) spellInPlay[id] = 0;
    ids = collect();
    if (ids.empty()) return -1;
  }
  int id = ids[RandomInRange(0, static_cast<int>(ids.size()) - 1)];
  spellInPlay[id] = 1;
  return id;
}

void Game::InitHeroArmy(int heroId) {
  if (heroId < 0 || heroId >= MAX_HEROES) return;
  Hero& hero = heroes[heroId];
  // Traits go by the hero's own id, which may differ from its place in the list; the list index is
  // used when that id is out of range.
  const HeroTraits& t = heroTraits[hero.id >= 0 && hero.id < NUM_HEROES ? hero.id : heroId];
  hero.army.Clear();
  hero.army.types[0] = t.armyTypes[0];
  hero.army.counts[0] = RandomInRange(t.armyMin[0], t.armyMax[0]);
  int next = 1;
  if (RandomInRange(1, 100) <= 88 && t.armyTypes[1] >= 0) {
    // Types 119 and 120 in the second place mean a gift of artifact 4 or 6 instead of creatures.
    // No army slot is filled, so next stays 1.
    if (t.armyTypes[1] == 119) {
      hero.GiveArtifact(Artifact{4, -1}, true);
    } else if (t.armyTypes[1] == 120) {
      hero.GiveArtifact(Artifact{6, -1}, true);
    } else {
      hero.army.types[1] = t.armyTypes[1];
      hero.army.counts[1] = RandomInRange(t.armyMin[1], t.armyMax[1]);
      next = 2;
    }
  }
  if (RandomInRange(1, 100) <= 25 && t.armyTypes[2] >= 0) {
    // The third stack takes slot 1 when the second was not placed, so no gap is left between the
    // stacks.
    hero.army.types[next] = t.armyTypes[2];
    hero.army.counts[next] = RandomInRange(t.armyMin[2], t.armyMax[2]);
  }
}

// Counts hit points: 20 creatures with 10 each are worth 200, or 700 with a hero.
int Game::GetArmyValue(const Army& army, const Hero* hero) const {
  int value = 0;
  for (int i = 0; i < ARMY_SLOTS; ++i)
    if (army.counts[i] > 0 && army.types[i] >= 0 && army.types[i] < NUM_CREATURES)
      value += army.counts[i] * creatureTraits[army.types[i]].hitPoints;
  return hero ? value + 500 : value;
}

int Game::CountThievesGuildTowns(int playerIndex) const {
  return static_cast<int>(std::count_if(towns.begin(), towns.end(), [&](const Town& t) {
    return t.townOwner == playerIndex &&
           (t.TestBuildingBit(5, false) || (t.townType == 0 && t.TestBuildingBit(22, false)));
  }));
}

// Gathers the player bits of the whole team, so players 0 and 2 together give 5, and sets them on
// each cell whose terrain number has its bit in the mask. A mask of 256 picks terrain 8.
void Game::RevealTerrainForTeam(int playerIndex, uint16_t terrainMask) {
  if (playerIndex < 0 || playerIndex >= MAX_PLAYERS) return;
  uint16_t bits = 0;
  for (int i = 0; i < MAX_PLAYERS; ++i)
    if (scenarioHeader.team[i] == scenarioHeader.team[playerIndex]) bits |= static_cast<uint16_t>(1 << i);
  for (size_t c = 0; c < map.cells.size() && c < map.visibility.size(); ++c)
    if (map.cells[c].terrain < 16 && ((terrainMask >> map.cells[c].terrain) & 1)) map.visibility[c] |= bits;
}

void AddToArmySlots(int32_t* types, int type, int count, int slot) {
  // The counts must follow the types directly in memory, so callers pass the start of a block with
  // ARMY_SLOTS types and then as many counts.
  int32_t* counts = types + ARMY_SLOTS;
  if (slot < 0) {
    // Looks for the same type in the whole array before taking an empty slot, so a free slot
    // further forward does not split the stack.
    for (int i = 0; i < ARMY_SLOTS; ++i)
      if (types[i] == type) {
        counts[i] = AddSaturated(counts[i], count);
        return;
      }
    for (int i = 0; i < ARMY_SLOTS; ++i)
      if (types[i] == -1) {
        types[i] = type;
        counts[i] = count;
        return;
      }
    return;
  }
  // A given slot is overwritten, not added to, and a slot past the end is ignored.
  if (slot < ARMY_SLOTS) {
    types[slot] = type;
    counts[slot] = count;
  }
}
