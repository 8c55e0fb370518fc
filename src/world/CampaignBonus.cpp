// The starting bonuses of the campaign scenarios: what the bonus the player chose in the
// campaign window gives at the end of the scenario's game start, and the artifact carried
// over from the scenario before.
#include <vector>

#include "world/CampaignState.h"
#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/tables/ArtifactTraits.h"

namespace campaign {

namespace {

using Gift = BonusGift::Kind;
using Target = BonusGift::Target;
using BonusEntry = BonusGift;

// Id of the artifact that carries a spell; the spell itself goes into the second field of
// Artifact, which is -1 for every other artifact given here.
constexpr int SCROLL_ARTIFACT = 1;
// Indexes into Player::resources. Index 2 has no name here because no row gives it.
constexpr int WOOD = 0, MERCURY = 1, SULFUR = 3, CRYSTAL = 4, GEMS = 5, GOLD = 6;

// The first three fields are the key StartingBonusGifts searches by; the entries are handed out in
// the order they are listed.
struct BonusRow {
  int campaignNumber, scenario, bonus;
  std::vector<BonusEntry> entries;
};

// The meaning of `what` follows the gift: an artifact id, the spell of a scroll, a skill, or a
// creature type. The amount is a skill level or a creature count, and Give does not read it for
// artifacts and scrolls.
BonusEntry ToHero(int x, int y, int level, Gift gift, int what, int amount = 0) {
  return {gift, Target::Hero, x, y, level, what, amount};
}
// Only creatures and buildings reach a town; Give drops an artifact, scroll or skill that comes
// without a hero.
BonusEntry ToTown(int x, int y, int level, Gift gift, int what, int amount = 0) {
  return {gift, Target::Town, x, y, level, what, amount};
}
// The zero coordinates are fillers: GrantStartingBonus looks up a cell only for hero and town
// targets.
BonusEntry ToPlayer(int resource, int amount) { return {Gift::Resource, Target::Player, 0, 0, 0, resource, amount}; }

// The rows for each (campaign, scenario, bonus); combinations not listed give nothing.
const std::vector<BonusRow>& BonusTable() {
  using G = Gift;
  // Built on the first call and kept until the program ends, so references into it stay valid. As
  // an example, {1, 2, 0} brings the hero at (63, 20) to level 3 of skill 2. Campaign 2 scenario 0
  // and campaign 4 scenario 2 have no rows because their bonuses act through ApplyScenarioSettings
  // instead.
  static const std::vector<BonusRow> table = {
      {0, 0, 0, {ToHero(64, 57, 0, G::Artifact, 6)}},
      {0, 0, 1, {ToHero(64, 57, 0, G::Creatures, 0, 14)}},
      {0, 0, 2, {ToPlayer(MERCURY, 5), ToPlayer(SULFUR, 5), ToPlayer(CRYSTAL, 5), ToPlayer(GEMS, 5)}},
      {0, 1, 0, {ToHero(7, 35, 0, G::Creatures, 12, 1)}},
      {0, 1, 1, {ToHero(7, 35, 0, G::Creatures, 9, 3)}},
      {0, 1, 2, {ToHero(7, 35, 0, G::Scroll, 48)}},
      {0, 2, 0, {ToHero(36, 54, 0, G::Artifact, 91)}},
      {0, 2, 1, {ToHero(36, 54, 0, G::Artifact, 34)}},
      {0, 2, 2, {ToHero(36, 54, 0, G::Artifact, 115)}},
      {1, 0, 0, {ToPlayer(GOLD, 10000)}},
      {1, 0, 1, {ToTown(49, 85, 0, G::Creatures, 13, 2)}},
      {1, 0, 2, {ToTown(5, 104, 0, G::Creatures, 41, 2)}},
      {1, 1, 0, {ToHero(10, 65, 0, G::Scroll, 31)}},
      {1, 1, 1, {ToHero(10, 65, 0, G::Scroll, 16)}},
      {1, 1, 2, {ToHero(10, 65, 0, G::Scroll, 44)}},
      {1, 2, 0, {ToHero(63, 20, 0, G::Skill, 2, 3)}},
      {1, 2, 1, {ToHero(63, 20, 0, G::Artifact, 13)}},
      {1, 2, 2, {ToHero(63, 20, 0, G::Artifact, 7)}},
      {1, 3, 0, {ToHero(12, 36, 0, G::Skill, 5, 3)}},
      {1, 3, 1, {ToTown(12, 10, 0, G::Building, 0), ToTown(12, 35, 0, G::Building, 0), ToTown(8, 92, 0, G::Building, 0)}},
      {1, 3, 2, {ToTown(12, 35, 0, G::Building, 2)}},
      {2, 1, 0, {ToHero(13, 35, 0, G::Creatures, 93, 3)}},
      {2, 1, 1, {ToHero(13, 35, 0, G::Creatures, 95, 2)}},
      {2, 1, 2, {ToHero(13, 35, 0, G::Creatures, 97, 1)}},
      {3, 0, 0, {ToHero(34, 1, 0, G::Artifact, 98)}},
      {3, 0, 1, {ToHero(34, 1, 0, G::Skill, 2, 1)}},
      {3, 0, 2, {ToPlayer(GOLD, 2500)}},
      {3, 1, 0, {ToTown(14, 95, 0, G::Creatures, 5, 35)}},
      {3, 1, 1, {ToTown(60, 89, 0, G::Creatures, 33, 35)}},
      {3, 1, 2, {ToTown(92, 56, 0, G::Creatures, 19, 35)}},
      {3, 2, 0, {ToHero(12, 63, 0, G::Artifact, 36)}},
      {3, 2, 1, {ToHero(12, 63, 0, G::Artifact, 89)}},
      {3, 2, 2, {ToHero(12, 63, 0, G::Artifact, 124)}},
      {4, 0, 0, {ToHero(61, 52, 0, G::Scroll, 55)}},
      {4, 0, 1, {ToHero(61, 52, 0, G::Artifact, 31)}},
      {4, 0, 2, {ToHero(61, 52, 0, G::Creatures, 42, 100)}},
      {4, 1, 0, {ToTown(51, 59, 1, G::Building, 32)}},
      {4, 1, 1, {ToTown(51, 59, 1, G::Building, 0)}},
      {4, 1, 2, {ToTown(51, 59, 1, G::Building, 23)}},
      {5, 0, 0, {ToHero(27, 6, 0, G::Scroll, 24)}},
      {5, 0, 1, {ToHero(27, 6, 0, G::Creatures, 66, 1)}},
      {5, 0, 2, {ToTown(27, 6, 0, G::Building, 22)}},
      {5, 1, 0, {ToHero(69, 29, 0, G::Artifact, 55)}},
      {5, 1, 1, {ToTown(54, 5, 0, G::Building, 21)}},
      {5, 1, 2, {ToTown(54, 5, 0, G::Building, 18)}},
      {5, 2, 0, {ToHero(10, 7, 0, G::Artifact, 104)}},
      {5, 2, 1, {ToHero(10, 7, 0, G::Scroll, 33)}},
      {5, 2, 2, {ToHero(10, 7, 0, G::Creatures, 59, 25)}},
      {5, 3, 0, {ToHero(9, 7, 0, G::Scroll, 24)}},
      {5, 3, 1, {ToHero(93, 23, 0, G::Artifact, 56)}},
      {5, 3, 2, {ToHero(61, 7, 0, G::Creatures, 69, 3)}},
      {6, 0, 0, {ToHero(37, 49, 0, G::Artifact, 98)}},
      {6, 0, 1, {ToPlayer(GOLD, 5000)}},
      {6, 0, 2, {ToHero(37, 49, 0, G::Creatures, 20, 4)}},
      {6, 1, 0, {ToTown(60, 63, 0, G::Building, 2)}},
      {6, 1, 1, {ToPlayer(GOLD, 5000)}},
      {6, 1, 2, {ToHero(2, 1, 0, G::Creatures, 23, 3)}},
      {6, 2, 0, {ToHero(34, 35, 0, G::Creatures, 23, 3)}},
      {6, 2, 1, {ToHero(34, 35, 0, G::Creatures, 22, 6)}},
      {6, 2, 2, {ToPlayer(WOOD, 12)}},
  };
  return table;
}

// The hero standing on the cell when the game starts, or null.
Hero* HeroAt(Game& game, int x, int y, int level) {
  // The id is checked before it is used as an index, and the hero must also be marked as placed. A
  // null result makes Give skip the gift without an error.
  const int id = game.FindHeroAt(mappoint::Pack(x, y, level));
  if (id < 0 || id >= MAX_HEROES || !game.heroes[id].placement.placed) return nullptr;
  return &game.heroes[id];
}

// Null when no town is found on the cell, which drops the gift in the same way as a missing hero.
Town* TownAt(Game& game, int x, int y, int level) {
  const int id = game.FindTownAt(x, y, level);
  return id < 0 ? nullptr : &game.towns[static_cast<size_t>(id)];
}

// Creatures join only a stack of their own type; an army without one gets nothing.
void AddToStackOfType(Army& army, int type, int count) {
  // If the type fills several slots, the first one takes the whole count and the search ends.
  for (int slot = 0; slot < ARMY_SLOTS; ++slot)
    if (army.types[slot] == type) {
      // The slot is named on purpose: with slot -1 AddCreatures would fall back to an empty slot,
      // and creatures would join armies that have none of their type.
      army.AddCreatures(type, count, slot);
      return;
    }
}

// The caller passes a hero, a town or neither. A gift whose receiver is null does nothing.
void Give(Game& game, const BonusEntry& e, Hero* hero, Town* town) {
  switch (e.kind) {
    case Gift::Artifact:
      if (hero) hero->GiveArtifact(Artifact{e.what, -1}, true);
      break;
    case Gift::Scroll:
      if (hero) hero->GiveArtifact(Artifact{SCROLL_ARTIFACT, e.what}, true);
      break;
    case Gift::Skill:
      // The amount is passed as the level itself, 1 or 3 in the table's rows.
      if (hero) hero->SetSecondarySkillLevel(e.what, e.amount);
      break;
    case Gift::Creatures:
      // A town gift goes to the garrison army. The 35 creatures of type 5 in row {3, 1, 0}
      // therefore arrive only if that garrison already holds type 5.
      if (hero) AddToStackOfType(hero->army, e.what, e.amount);
      else if (town) AddToStackOfType(town->GetGarrisonArmy(), e.what, e.amount);
      break;
    case Gift::Building:
      if (town) town->Build(e.what, false, false);
      break;
    case Gift::Resource:
      // Resources are added to the stock of the current player, while the carried artifact in
      // GrantStartingBonus goes to the local player. The index is checked because it may hold no
      // player.
      if (currentPlayerIndex >= 0 && currentPlayerIndex < MAX_PLAYERS)
        game.players[currentPlayerIndex].resources[static_cast<size_t>(e.what)] += e.amount;
      break;
  }
}

}  // namespace

// The first matching row wins. A bonus of -1, the value for none chosen, matches no row and gives
// the empty list. The result refers to static storage, so the caller need not copy it.
const std::vector<BonusGift>& StartingBonusGifts(int campaignNumber, int scenario, int bonus) {
  static const std::vector<BonusGift> none;
  for (const BonusRow& row : BonusTable())
    if (row.campaignNumber == campaignNumber && row.scenario == scenario && row.bonus == bonus) return row.entries;
  return none;
}

// Runs once heroes and towns stand on the map, since the gifts find their receivers by cell. The
// carried artifact is given before the chosen bonus; without a full campaign block neither is.
void GrantStartingBonus(Game& game) {
  if (game.campaignState.size() < CAMPAIGN_STATE_SIZE) return;
  uint8_t maskEntry = 0;
  const int carried = CarriedKeyArtifact(game, &maskEntry);
  const int local = game.GetLocalPlayerIndex();
  // This also filters out -1, which CarriedKeyArtifact returns when nothing was carried over.
  if (carried >= 0 && carried < NUM_ARTIFACTS && local >= 0 && local < MAX_PLAYERS) {
    const Player& player = game.players[local];
    // The first hero in the player's list receives the artifact. A player without heroes does not
    // get it, but the visit below is still recorded.
    if (player.heroCount > 0 && player.heroIds[0] >= 0 && player.heroIds[0] < MAX_HEROES)
      game.heroes[player.heroIds[0]].GiveArtifact(Artifact{carried, -1}, true);
    // The byte stored beside the artifact selects the entry, and the player's number selects the
    // bit: player 2 sets 1 << 2 = 4. Bits of other players are kept.
    if (maskEntry < game.keymasterVisitedBy.size()) game.keymasterVisitedBy[maskEntry] |= static_cast<uint8_t>(1u << local);
  }

  const int c = CurrentCampaign(game), s = CurrentScenario(game), bonus = ChosenBonus(game);
  {
    Hero* hero = nullptr;
    Town* town = nullptr;
    for (const BonusEntry& e : StartingBonusGifts(c, s, bonus)) {
      // Each hero or town entry clears the other pointer. Give prefers the hero for creatures, so
      // a hero left from an earlier entry would take a later town's creatures.
      if (e.target == Target::Hero) {
        hero = HeroAt(game, e.x, e.y, e.level);
        town = nullptr;
      } else if (e.target == Target::Town) {
        town = TownAt(game, e.x, e.y, e.level);
        hero = nullptr;
      }
      Give(game, e, hero, town);
    }
  }
}

}  // namespace campaign
