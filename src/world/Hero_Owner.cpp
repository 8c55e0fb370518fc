// A hero's owner and place on the map: giving a hero to a player, hiring it from a tavern,
// removing it from the game, and the small queries on the owner and the visit marks.
//
// A hero is in one of three states, kept in the game's hero pool and in `owner`: free (255),
// owned (the player's index; on the map or in a town's garrison) or reserved for a tavern (64).
#include <algorithm>
#include <cstdlib>

#include "engine/core/Random.h"
#include "engine/core/Saturating.h"
#include "world/BoatSites.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/WorldHooks.h"

// Moves a hero between the free pool, a player's roster, the map and the taverns, and answers
// small questions about its owner, its visit marks and the sites that can supply a boat. Hiring
// takes the gold and then uses the same routine as any other gift of a hero; removal takes the
// hero off the map and the roster again. The two globals tell removal how the hero left: either
// one sends it to its owner's tavern, and surrender also keeps its army. They are read but not
// reset here, so they must be right before each removal.
bool heroRetreated = false;
bool heroSurrendered = false;

namespace {

constexpr int HERO_OBJECT_CLASS = 34;
constexpr uint32_t BATTLE_BONUS_BITS = 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x80 | 0x100 | 0x200 | 0x400 | 0x800 |
                                       0x1000 | 0x2000 | 0x4000 | 0x8000 | 0x10000 | 0x100000 | 0x200000 |
                                       0x2000000 | 0x4000000 | 0x8000000 | 0x10000000 | 0x20000000;

bool ValidHeroId(int id) { return id >= 0 && id < MAX_HEROES; }

}  // namespace

// Checks everything before it changes anything, so a refused hero keeps its old owner, place and
// flags. Afterwards the roster, the pool entry and `owner` name the same player; code that changes
// one of them must change all three.
bool Hero::GiveToPlayer(int player, uint32_t position, bool clearFlags) {
  if (!game || !ValidHeroId(id) || player < 0 || player >= MAX_PLAYERS) return false;
  Player& p = game->players[player];
  if (p.heroCount < 0 || p.heroCount >= MAX_PLAYER_HEROES) return false;  // a ninth hero is refused
  // Recorded before the changes below, while the hero still has its old owner, place and flags.
  // The last argument needs the aboard bit, which clearFlags wipes a few lines later.
  worldHooks.recordHeroPlaced(*this, player, position, !clearFlags && (heroFlags & HERO_ABOARD));
  p.AddHero(id);
  game->heroPool[id] = static_cast<uint8_t>(player);
  placement.MoveTo(position);
  owner = static_cast<int8_t>(player);
  direction = 2;
  if (clearFlags) heroFlags = 0;
  // Placed only after MoveTo, because the map is given the placement with its new position.
  game->PlaceOnMap(placement, HERO_OBJECT_CLASS, id);
  worldHooks.broadcast(WorldMessage::HeroGiven, {id, static_cast<int32_t>(position), player});
  return true;
}

bool Hero::HireFromTavern(int player, uint32_t position) {
  if (!game || player < 0 || player >= MAX_PLAYERS || game->players[player].heroCount >= MAX_PLAYER_HEROES)
    return false;
  // The player's own taverns offer their pair; the pair of the game serves heroes offered
  // elsewhere. A hero in neither is hired without a refill.
  std::array<int32_t, 2>* pair = &game->players[player].tavernHeroIds;
  // The slot is looked up before the hero changes hands, and the refill below comes last, so that
  // the hired hero is already marked as owned when its place is filled again.
  auto slot = std::find(pair->begin(), pair->end(), id);
  if (slot == pair->end()) {
    pair = &game->tavernHeroes;
    slot = std::find(pair->begin(), pair->end(), id);
  }
  game->players[player].resources[RESOURCE_GOLD] -= heroHireCost;
  GiveToPlayer(player, position, true);
  if (slot != pair->end())
    game->RefillTavernSlot(*pair, static_cast<int>(slot - pair->begin()), game->setup.townType[player]);
  return true;
}

void Hero::RemoveFromGame(bool announce, bool quiet) {
  if (!game || !ValidHeroId(id)) return;
  // Packed now, while the placement still holds the cell that the broadcast has to name.
  uint32_t position = mappoint::Pack(placement.x, placement.y, placement.level);
  if (announce && !quiet) {
    worldHooks.broadcast(WorldMessage::HeroRemove, {id, static_cast<int32_t>(position)});
    worldHooks.recordHeroRemoved(*this, -1);
  }
  if (heroFlags & HERO_ABOARD) {
    // The boat entry is only marked as not present, so the other entries in the list keep their
    // places.
    if (Boat* boat = game->FindBoat(id, 1)) boat->present = 0;  // the boat is lost with its crew
    heroFlags &= ~HERO_ABOARD;
  }
  game->RemoveFromMap(placement);
  // A surrendered hero keeps its troops. For the others the slots are emptied here and
  // InitHeroArmy gives a new army at the end.
  if (!heroSurrendered)
    for (int i = 0; i < ARMY_SLOTS; ++i) army.ClearSlot(i);
  if (owner >= 0 && owner < MAX_PLAYERS) {
    Player& p = game->players[owner];
    p.RemoveHero(id);
    if (p.selectedHero == id) p.selectedHero = 255;
    worldHooks.heroLeftPlayer(id);
  }
  // Free is the default outcome; the tavern branch below overwrites it with the reserved mark.
  // `owner` must stay intact until after that branch, which uses it to find the tavern.
  game->heroPool[id] = HERO_POOL_FREE;
  if ((heroRetreated || heroSurrendered) && owner >= 0 && owner < MAX_PLAYERS) {
    std::array<int32_t, 2>& pair = game->players[owner].tavernHeroIds;
    int slot = RandomInRange(0, 1);
    // Picks a slot at random but spares a hero who already carries the tavern flag: if slot 0 is
    // drawn and its hero is flagged, slot 1 is taken instead.
    if (ValidHeroId(pair[slot]) && (game->heroes[pair[slot]].heroFlags & HERO_IN_TAVERN)) slot = 1 - slot;
    // The displaced hero returns to the pool only if still reserved; an entry that already names a
    // player is left alone.
    if (ValidHeroId(pair[slot]) && game->heroPool[pair[slot]] == HERO_POOL_RESERVED)
      game->heroPool[pair[slot]] = HERO_POOL_FREE;
    pair[slot] = id;
    game->heroPool[id] = HERO_POOL_RESERVED;
    heroFlags |= HERO_IN_TAVERN;
  }
  owner = -1;
  destX = destY = -1;
  // A hero waiting in a tavern keeps the spell points it had left, while one that returns to the
  // pool is refilled.
  if (!(heroFlags & HERO_IN_TAVERN)) spellPoints = static_cast<int16_t>(GetSpellPointMaximum());
  maxMovement = movementLeft = GetMaxMovementPoints();
  if (!heroSurrendered) game->InitHeroArmy(id);
}

// Works from the object that the hero's placement has saved from the cell beneath it. Null means
// the hero is not placed, does not stand on a town entrance, or the saved index lies outside the
// town list.
Town* Hero::GetTownVisited() const {
  if (!game || !placement.placed || placement.savedClass != 98 || !placement.savedEntrance) return nullptr;
  if (placement.savedData < 0 || static_cast<size_t>(placement.savedData) >= game->towns.size()) return nullptr;
  return &game->towns[placement.savedData];
}

bool Hero::IsOwnedByHuman() const { return game && owner >= 0 && owner < MAX_PLAYERS && game->players[owner].IsHuman(); }

Player* Hero::GetOwner() const { return game && owner >= 0 && owner < MAX_PLAYERS ? &game->players[owner] : nullptr; }

// A negative amount takes away. The sum saturates instead of wrapping and is then held at zero: 5
// with -8 gives 0.
void Hero::AddOwnerResource(int resource, int amount) {
  Player* p = GetOwner();
  if (!p || resource < 0 || resource >= NUM_RESOURCES) return;
  p->resources[resource] = std::max(0, AddSaturated(p->resources[resource], amount));
}

bool Hero::IsWithinPatrolArea(uint32_t position) const {
  if (patrolRadius < 0 || patrolX == 255) return true;
  if (mappoint::Level(position) != placement.level) return false;
  // Distance is counted in steps along the axes, not diagonally. With radius 3 around (10, 10),
  // the cell (12, 11) is inside at 3 and (12, 12) is outside at 4.
  return std::abs(mappoint::X(position) - patrolX) + std::abs(mappoint::Y(position) - patrolY) <= patrolRadius;
}

uint32_t FlaggedObjectBoatSpot(uint32_t at) {
  const int x = mappoint::X(at), y = mappoint::Y(at), level = mappoint::Level(at);
  if (!game || !game->map.IsOnMap(x, y, level)) return mappoint::INVALID;
  const uint32_t data = static_cast<uint32_t>(game->map.Cell(x, y, level).data);
  // Bits 8 to 15 hold x and bits 16 to 23 hold y, with x 255 for no spot. Data 0x140A00 gives (10,
  // 20), on the object's own level.
  const int bx = static_cast<int>((data >> 8) & 0xFF), by = static_cast<int>((data >> 16) & 0xFF);
  return bx != 255 && game->map.IsOnMap(bx, by, level) ? mappoint::Pack(bx, by, level) : mappoint::INVALID;
}

Town* PlayerTownWithBoatSpot(int player, uint32_t spot) {
  if (!game || player < 0 || player >= MAX_PLAYERS) return nullptr;
  const Player& p = game->players[static_cast<size_t>(player)];
  for (int i = 0; i < p.townCount && i < MAX_PLAYER_TOWNS; ++i) {
    const size_t t = p.townIds[static_cast<size_t>(i)];
    if (t >= game->towns.size()) continue;
    Town& town = game->towns[t];
    if (town.HasBoatSpot() && mappoint::Equals(mappoint::Pack(town.boatX, town.boatY, town.townLevel), spot)) return &town;
  }
  return nullptr;
}

bool PlayerOwnsBoatSite(int player, uint32_t spot) {
  if (!game || player < 0 || player >= MAX_PLAYERS) return false;
  for (uint32_t at : game->players[static_cast<size_t>(player)].flaggedObjects)
    if (mappoint::Equals(FlaggedObjectBoatSpot(at), spot)) return true;
  return false;
}

// Returns a cost as a negative value, or NO_OWN_SITE if the player has neither a town nor a
// flagged object for this spot. A town is tried first, and one still lacking building 6 adds that
// building's price to the price of the boat.
int Hero::AiOwnSiteCost(uint32_t position) const {
  const Player* p = GetOwner();
  if (!p || !game) return NO_OWN_SITE;
  std::array<int32_t, NUM_RESOURCES> cost{};
  if (const Town* town = PlayerTownWithBoatSpot(owner, position)) {
    if (!town->TestBuildingBit(6, true)) cost = town->GetBuildingCost(6);  // the shipyard comes first
  } else if (!PlayerOwnsBoatSite(owner, position)) {
    return NO_OWN_SITE;
  }
  cost[0] += 10;                // the boat: wood
  cost[RESOURCE_GOLD] += 1000;  // and gold
  return -p->ValueOfResources(cost);
}

// The position in this list is the index into `visitMarks`, so reordering it would give existing
// marks to other classes. Class 4 sits at 7, the word that HasVisitedObject and MarkObjectVisited
// use directly.
int HeroObjectMaskIndex(int objectClass) {
  static constexpr int kClasses[10] = {100, 23, 32, 51, 61, 102, 41, 4, 47, 107};
  for (int i = 0; i < 10; ++i)
    if (kClasses[i] == objectClass) return i;
  return -1;
}

bool Hero::HasUsedObject(int objectClass, int32_t objectData) const {
  int mask = HeroObjectMaskIndex(objectClass);
  // Only the low five bits of the data pick the mark, so 5 and 37 share bit 5.
  return mask >= 0 && ((static_cast<uint32_t>(visitMarks[mask]) >> (static_cast<uint32_t>(objectData) & 31)) & 1);
}

void Hero::MarkObjectUsed(int objectClass, int32_t objectData) {
  const int mask = HeroObjectMaskIndex(objectClass);
  if (mask < 0) return;
  visitMarks[mask] = static_cast<int32_t>(static_cast<uint32_t>(visitMarks[mask]) |
                                          (1u << (static_cast<uint32_t>(objectData) & 31)));
}

bool Hero::HasVisitedObject(int32_t objectData) const {
  return (static_cast<uint32_t>(visitMarks[7]) >> (static_cast<uint32_t>(objectData) % 32)) & 1;
}

void Hero::MarkObjectVisited(int32_t objectData) {
  visitMarks[7] = static_cast<int32_t>(static_cast<uint32_t>(visitMarks[7]) |
                                       (1u << (static_cast<uint32_t>(objectData) % 32)));
}

bool Hero::HasTownVisitMark(int town) const {
  if (town < 0 || town >= MAX_TOWNS) return false;
  if (town < 64) return (townVisitMarks >> town) & 1;
  // Towns from 64 on continue in the extra words: town 70 is bit 6 of word 0.
  return (extraTownVisitMarks[town / 64 - 1] >> (town % 64)) & 1;
}

void Hero::SetTownVisitMark(int town) {
  if (town < 0 || town >= MAX_TOWNS) return;
  if (town < 64)
    townVisitMarks |= uint64_t{1} << town;
  else
    extraTownVisitMarks[town / 64 - 1] |= uint64_t{1} << (town % 64);
}

void Hero::ClearBattleBonuses() {
  heroFlags &= ~BATTLE_BONUS_BITS;
  tempMorale = tempLuck = 0;
}

int Hero::SpriteGroupOfFacing(int facing) {
  switch (facing) {
    case 0: return 0;
    case 1: case 7: return 1;
    case 3: case 5: return 3;
    case 4: return 4;
    // Facings 2 and 6 land here, as does a value outside 0 to 7.
    default: return 2;
  }
}
