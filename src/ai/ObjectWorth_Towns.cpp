// The worths of the objects a hero takes for his player: dwellings, mines and towns, and the
// visit of a town of his own. Taking an object from an enemy is its battle plus what owning it
// brings, raised by how eagerly the computer takes from that kind of owner; the scenario's
// aims (every dwelling, every mine, a named town) add objective worths.
#include <algorithm>

#include "adventure/actions/RewardRecords.h"
#include "ai/ArmyExchange.h"
#include "ai/ArtifactValue.h"
#include "ai/BattleSim.h"
#include "ai/HeroValue.h"
#include "ai/ObjectWorth.h"
#include "ai/ObjectWorthMeasures.h"
#include "world/ComputerPlayer.h"
#include "world/Game.h"
#include "world/tables/CreatureTraits.h"

namespace {

constexpr int GRAIL = 2, GRAIL_BUILDING = 26, SILO = 15;
constexpr int TOWN_COUNT_FLOOR = 1;
// A lost siege counted for a player who owns no town: half an objective.
constexpr int64_t NO_TOWN_SIEGE_LOSS = -2500000;

// The resources valued with the owner's weights, each truncated.
int64_t WeighEach(const AiMeasures& m, const std::array<int32_t, 7>& amounts) {
  // Each product is truncated before it is added, so fractions never build up across resources:
  // two resources of 1 unit at weight 0.6 give 0, not 1.
  int64_t v = 0;
  for (int r = 0; r < NUM_RESOURCES; ++r)
    v += TruncateWorth(amounts[static_cast<size_t>(r)] * m.w[static_cast<size_t>(r)]);
  return v;
}

// TownCaptureWorth divides by this, so an empty town list must still give 1.
int TownsInGame() { return std::max<int>(TOWN_COUNT_FLOOR, static_cast<int>(game->towns.size())); }

bool TownAtCondition(const Town& town, int x, int y, int level) {
  return town.townX == x && town.townY == y && town.townLevel == level;
}

}  // namespace

// The current player's own dwelling skips the battle and is worth its recruits alone, a teammate's
// is worth 0, and any other owner's guards must be beaten first.
int32_t DwellingWorth(const Hero& hero, uint32_t point, const MapCell& cell, int32_t routeCost) {
  const int index = game->FindDwellingAt(mappoint::X(point), mappoint::Y(point), mappoint::Level(point));
  if (index < 0) return 0;
  const AiMeasures m(hero);
  // A copy: the valuation buys nothing from the real dwelling.
  Dwelling dwelling = game->dwellings[static_cast<size_t>(index)];
  const int owner = dwelling.owner;
  int64_t b = 0;
  if (owner != m.current) {
    if (SameTeam(*game, owner, m.current)) return 0;
    if (HasGuardStack(dwelling.guards)) {
      b = m.Battle(dwelling.guards, cell);
      // Returned before anything is added, since the recruits or the objective share could lift a
      // lost battle above the threshold.
      if (b <= FORBIDDEN_WORTH) return static_cast<int32_t>(b);
    }
  }
  AiArmyExchange seller;
  seller.InitFromDwelling(m.current, dwelling);
  int32_t added = 0;
  int64_t r = AiRecruitPlan(seller, hero.army, hero.GetMoraleBonus(false, false), nullptr, m.currentPlayer->resources,
                            &added);
  // A walk of 400 or more to a dwelling already owned must add at least a third of the army's
  // value. With an army of 9000, recruits worth 2999 count as 0 and 3000 count in full.
  if (routeCost >= 400 && owner == m.current && int64_t{added} * 3 < hero.army.GetTotalValue()) r = 0;
  int64_t v = b + r;
  const VictoryCondition& vc = game->victoryCondition;
  const int first = dwelling.creatures[0];
  // Only dwellings whose first creature belongs to a town type earn the share. It splits one
  // objective over every dwelling on the map: with 20 of them, each adds 250000.
  if (vc.AllowsPlayer(*game, m.current) && vc.type == 8 && !SameTeam(*game, owner, m.current) && first >= 0 &&
      first < NUM_CREATURES && creatureTraits[static_cast<size_t>(first)].town >= 0 && !game->dwellings.empty())
    v += OBJECTIVE_WORTH / static_cast<int64_t>(game->dwellings.size());
  return ClampWorth(v);
}

int32_t MineWorth(const Hero& hero, const MapCell& cell) {
  if (cell.data < 0 || static_cast<size_t>(cell.data) >= game->mines.size()) return 0;
  const Mine& mine = game->mines[static_cast<size_t>(cell.data)];
  const AiMeasures m(hero);
  // The kind indexes both kDaily and the weights below, so one past the last resource has to be
  // turned away here.
  if (SameTeam(*game, mine.owner, m.current) || mine.kind >= NUM_RESOURCES) return 0;
  int64_t b = 0;
  // A guard type out of range or a count of 0 means an unguarded mine, and b stays 0.
  if (mine.guardType >= 0 && mine.guardType < NUM_CREATURES && mine.guardCount > 0) {
    Army guards;
    guards.InitEvenly(mine.guardType, mine.guardCount);
    b = m.Battle(guards, cell);
    if (b <= FORBIDDEN_WORTH) return static_cast<int32_t>(b);
  }
  static constexpr int kDaily[7] = {2, 1, 2, 1, 1, 1, 1000};
  // Two days of output at the owner's weights. Kind 0 at a weight of 100 gives 2 x 100 x 2 = 400,
  // which an aggression factor of 0.5 then raises to 600.
  const double income = kDaily[mine.kind] * m.w[mine.kind] * 2;
  int64_t v = b + TruncateWorth((AggressionFactor(mine.owner) + 1.0) * income);
  if (game->victoryCondition.type == 9 && !game->mines.empty())
    v += OBJECTIVE_WORTH / static_cast<int64_t>(game->mines.size());
  return ClampWorth(v);
}

int32_t TownCaptureWorth(const Hero& hero, const Town& town, int32_t routeCost, const MapCell& cell) {
  const AiMeasures m(hero);
  const Hero* garrisonHero = town.garrisonHero >= 0 ? game->GetHero(town.garrisonHero) : nullptr;
  Town copy = town;
  int64_t g = EstimateBattleGain(hero, garrisonHero, copy.GetGarrisonArmy(), &town, &cell);
  // A lost siege is passed on unchanged while the player owns a town. Without one it becomes a
  // fixed penalty, so the gains below can outweigh it.
  if (g <= FORBIDDEN_WORTH) {
    if (m.ownerPlayer->townCount > 0) return static_cast<int32_t>(g);
    g = NO_TOWN_SIEGE_LOSS;  // a player without towns still tries for one
  }
  int64_t s = TruncateWorth(town.GetGoldIncome(false) * m.w[RESOURCE_GOLD] * 3);
  if (town.TestBuildingBit(SILO, false)) s += 3 * WeighEach(m, town.GetSiloProduction());
  const int maxMovement = std::max(1, hero.GetMaxMovementPoints());
  // Whole days of walking after today's movement, added to the weekday. With cost 5000, 1000
  // movement left and 2000 a day, that is 2 days; from day 5 this reaches 7 and the next growth is
  // counted.
  const bool newWeek = (int64_t{routeCost} - hero.movementLeft) / maxMovement + game->day >= 7;
  for (int slot = 0; slot < TOWN_CREATURE_SLOTS; ++slot) {
    int64_t n = town.available[static_cast<size_t>(slot)];
    if (newWeek) n += town.GetWeeklyGrowth(slot);
    if (n <= 0) continue;
    // Slots 7 and up repeat the seven levels with the next creature id: slot 9 is the creature of
    // level 2, plus 1.
    const int type = GetTownCreatureType(town.townType, slot % 7) + (slot >= 7 ? 1 : 0);
    if (type < 0 || type >= NUM_CREATURES) continue;
    std::array<int32_t, 7> cost{};
    GetCreatureCost(type, cost);
    // What one creature is worth beyond its price. Those that cost more than they bring are left
    // out instead of lowering the sum.
    const int64_t d = creatureTraits[static_cast<size_t>(type)].aiValue - WeighEach(m, cost);
    if (d > 0) s += d * n;
  }
  // Aggression scales the income and creatures only; the objective worths and the battle are added
  // unscaled.
  int64_t t = TruncateWorth((AggressionFactor(town.townOwner) + 1.0) * static_cast<double>(s));
  const bool ownerHasTown = town.townOwner >= 0 && town.townOwner < MAX_PLAYERS &&
                            game->players[static_cast<size_t>(town.townOwner)].townCount > 0;
  // In a game of 10 towns, one of an owner who holds towns adds 500000, which cannot by itself
  // cover the 2500000 penalty above. A town without such an owner adds the full 5000000, which
  // can.
  t += ownerHasTown ? OBJECTIVE_WORTH / TownsInGame() : OBJECTIVE_WORTH;
  const LossCondition& lc = game->lossCondition;
  if (lc.type == 0 && TownAtCondition(town, lc.townX, lc.townY, lc.townLevel)) t += OBJECTIVE_WORTH;
  return ClampWorth(t + g);
}

int32_t OwnTownVisitWorth(const Hero& hero, const Town& town, int32_t routeCost) {
  const AiMeasures m(hero);
  // One exchange on copies: the garrison's troops first, then the town's creatures bought.
  Town copy = town;
  Army army = hero.army, garrison = copy.GetGarrisonArmy();
  std::array<int32_t, 7> purse = m.ownerPlayer->resources;
  AiArmyExchange e;
  e.InitFromTown(m.owner, copy);
  for (AiRecruitOffer& offer : e.offers) offer.count = nullptr;
  const Hero* garrisonHero = town.garrisonHero >= 0 ? game->GetHero(town.garrisonHero) : nullptr;
  e.target = &army;
  e.source = &garrison;
  e.morale = static_cast<int16_t>(hero.GetMoraleBonus(false, false));
  // A garrison hero with the higher skill total gives 0, not a negative advantage: 20 against 12
  // is 8, 12 against 20 is 0.
  e.advantage = static_cast<int16_t>(
      std::max(0, hero.GetPrimarySkillTotal() - (garrisonHero ? garrisonHero->GetPrimarySkillTotal() : 0)));
  // The purse is attached only after this move, so the free troops go first and the buying then
  // works on the army they have already joined.
  const int64_t taken = e.MoveWhileGaining() / 2;
  e.purse = &purse;
  const int64_t bought = e.BuyWhileGaining(false);
  // Checked after both steps because valueAdded covers the whole exchange. The threshold is the
  // one DwellingWorth uses for a far walk.
  if (routeCost >= 400 && int64_t{e.valueAdded} * 3 < hero.army.GetTotalValue()) return 0;
  return ClampWorth(taken + bought);
}

int32_t TownWorth(const Hero& hero, uint32_t point, int32_t routeCost) {
  const int index = game->FindTownAt(mappoint::X(point), mappoint::Y(point), mappoint::Level(point));
  if (index < 0) return 0;
  const Town& town = game->towns[static_cast<size_t>(index)];
  const AiMeasures m(hero);
  const VictoryCondition& vc = game->victoryCondition;
  const bool namedTown = TownAtCondition(town, vc.townX, vc.townY, vc.townLevel);
  if (town.townOwner >= 0 && town.townOwner == hero.owner) {
    int64_t v = OwnTownVisitWorth(hero, town, routeCost);
    if (hero.OwnsArtifact(GRAIL) && town.IsAllowed(GRAIL_BUILDING) && !town.TestBuildingBit(GRAIL_BUILDING, false))
      v += vc.type == 4 && namedTown ? OBJECTIVE_WORTH : ValueOfArtifactForPlayer(Artifact{GRAIL, -1}, m.owner);
    if (vc.type == 10 && vc.AllowsPlayer(*game, m.current) && namedTown && hero.OwnsArtifact(vc.artifact))
      v += OBJECTIVE_WORTH;
    const Hero* garrisonHero = town.garrisonHero >= 0 ? game->GetHero(town.garrisonHero) : nullptr;
    // Artifacts 118 to 122 carried by the visitor count for what they would add to the garrison
    // hero, so they bring nothing when no hero is stationed there.
    if (garrisonHero)
      for (int a = 118; a <= 122; ++a)
        if (hero.OwnsArtifact(a)) v += ArtifactGainForHero(*garrisonHero, false, Artifact{a, -1});
    // A strong hero stationed in the town the scenario asks to hold.
    if (m.currentPlayer->heroCount > 1 && game->setup.difficulty > 0 && vc.type == 6 && namedTown &&
        !(garrisonHero && garrisonHero->GetPrimarySkillTotal() * 5 / 4 >= hero.GetPrimarySkillTotal()) &&
        StrongestHeroOfPlayer(m.current) != &hero)
      v += OBJECTIVE_WORTH;
    // These building bonuses count only while the hero has no visit mark for this town; later
    // visits are worth just the troops and aims above.
    if (!hero.HasTownVisitMark(town.townId)) {
      const bool b23 = town.TestBuildingBit(23, false);
      switch (town.townType) {
        case 2: if (b23) v += hero.aiKnowledgeWorth; break;
        case 3: if (b23) v += hero.aiPowerWorth; break;
        case 5: if (b23) v += TruncateWorth(1000.0 * hero.aiExperienceWeight); break;
        case 6: if (b23) v += m.levelWorth; break;
        case 7: if (town.TestBuildingBit(17, false)) v += m.levelWorth; break;
        default: break;
      }
    }
    // Several aims can meet in one town, such as the Grail and a named artifact at 5000000 each;
    // the cap keeps a visit to an own town at one objective.
    return ClampWorth(std::min<int64_t>(v, OBJECTIVE_WORTH));
  }
  if (SameTeam(*game, town.townOwner, m.current)) return 0;
  const MapCell* cell = game->GetCell(point);
  if (!cell) return 0;
  int64_t g = 0;
  // The visiting hero is fought with no town passed in, as a battle apart from the siege, and the
  // two results are added.
  if (const Hero* visitor = town.visitingHero >= 0 ? game->GetHero(town.visitingHero) : nullptr)
    g = EstimateBattleGain(hero, visitor, visitor->army, nullptr, cell);
  return ClampWorth(g + TownCaptureWorth(hero, town, routeCost, *cell));
}
