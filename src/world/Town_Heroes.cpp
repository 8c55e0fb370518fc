// A town's heroes: the garrison and visiting heroes, hiring from the tavern, the mage guild's
// spells and what it teaches, and the one-time and weekly bonuses of special buildings.
#include <algorithm>
#include <vector>

#include "engine/core/FormatString.h"
#include "engine/core/Random.h"
#include "engine/res/StartupTexts.h"
#include "world/Game.h"
#include "world/Town.h"
#include "world/WorldHooks.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/MovementTable.h"
#include "world/tables/SpellTraits.h"

namespace {

// Spells offered at guild levels 1 to 5. The library of type 2 shows one more, so BuildMageGuild
// draws one above these numbers for each level.
constexpr int GUILD_SLOTS[5] = {5, 5, 3, 2, 1};

bool ValidHero(int id) { return game && id >= 0 && id < MAX_HEROES; }

}  // namespace

// Overwrites visitingHero without looking at it, so the visitor's place must be free; SwapHeroes
// handles two heroes. The id is copied first because garrisonHero is cleared before the hero is
// given to the owner.
void Town::MoveGarrisonHeroOut() {
  if (!ValidHero(garrisonHero)) return;
  int id = garrisonHero;
  visitingHero = static_cast<int8_t>(id);
  garrisonHero = -1;
  game->heroes[id].GiveToPlayer(townOwner, mappoint::Pack(townX, townY, townLevel), false);
}

// The visitor leaves the map and the current player's list before the garrison hero is placed,
// since both use the town's cell. The ids are copied first because the two fields are overwritten
// on the way.
void Town::SwapHeroes() {
  if (!ValidHero(garrisonHero) || !ValidHero(visitingHero)) return;
  int entering = visitingHero, leaving = garrisonHero;
  Hero& hero = game->heroes[entering];
  game->RemoveFromMap(hero.placement);
  worldHooks.broadcast(WorldMessage::HeroToGarrison, {entering});
  if (currentPlayer) {
    currentPlayer->RemoveHero(entering);
    if (currentPlayer->selectedHero == entering) currentPlayer->selectedHero = 255;
  }
  worldHooks.heroLeftPlayer(entering);
  garrisonHero = static_cast<int8_t>(entering);
  visitingHero = -1;
  game->heroes[leaving].GiveToPlayer(currentPlayerIndex, mappoint::Pack(townX, townY, townLevel), false);
}

bool Player::MoveHeroIntoGarrison(Town& town) {
  if (!ValidHero(town.visitingHero) || town.garrisonHero != -1) return false;
  const int id = town.visitingHero;
  Hero& hero = game->heroes[id];
  // The merge can fail, so it comes before the messages, the map and the player's list are
  // touched.
  if (!hero.army.MergeFrom(town.garrison)) return false;
  worldHooks.recordHeroRemoved(hero, hero.owner);
  worldHooks.broadcast(WorldMessage::HeroToGarrison, {id});
  game->RemoveFromMap(hero.placement);
  RemoveHero(id);
  if (selectedHero == id) selectedHero = 255;
  worldHooks.heroLeftPlayer(id);
  town.garrisonHero = static_cast<int8_t>(id);
  town.visitingHero = -1;
  return true;
}

bool Town::GiveHeroHere(int heroId, int player, bool clearFlags) {
  return ValidHero(heroId) && game->heroes[heroId].GiveToPlayer(player, mappoint::Pack(townX, townY, townLevel), clearFlags);
}

bool Town::HireHero(int heroId, int player) {
  if (!ValidHero(heroId) || !game->heroes[heroId].HireFromTavern(player, mappoint::Pack(townX, townY, townLevel)))
    return false;
  // The hired hero stays in the town as its visitor, as a hero placed here at the start does.
  visitingHero = static_cast<int8_t>(heroId);
  TeachSpells(nullptr);
  return true;
}

// Draws the spells for all five levels, whatever is built, so a later guild level only uncovers
// them. Each draw is weighted by guildChance: with chances 10, 20 and 5 the sum is 35, and n = 25
// falls to 15, then to -5, which picks the second. `taken` starts with the banned spells and grows
// with each pick, so no spell comes twice. A slot stays -1 when no chance is left.
void Town::BuildMageGuild() {
  std::array<uint32_t, 3> taken = bannedSpells;
  auto isTaken = [&taken](int s) { return (taken[s / 32] >> (s % 32)) & 1; };
  for (int level = 1; level <= 5; ++level) {
    auto& slots = guildSpells[level - 1];
    slots.fill(-1);
    for (int k = 0; k < GUILD_SLOTS[level - 1] + 1; ++k) {
      int sum = 0;
      for (int s = 0; s < NUM_CASTABLE_SPELLS; ++s)
        if (spellTraits[s].level == level && !isTaken(s)) sum += spellTraits[s].guildChance[std::clamp<int>(townType, 0, 7)];
      if (sum <= 0) continue;
      int n = RandomInRange(1, sum);
      for (int s = 0; s < NUM_CASTABLE_SPELLS; ++s) {
        if (spellTraits[s].level != level || isTaken(s)) continue;
        n -= spellTraits[s].guildChance[std::clamp<int>(townType, 0, 7)];
        if (n <= 0) {
          slots[k] = s;
          taken[s / 32] |= 1u << (s % 32);
          break;
        }
      }
    }
  }
  guildLevel = 0;
  for (int b = 0; b <= 4; ++b)
    if (TestBuildingBit(b, false)) guildLevel = static_cast<uint8_t>(b + 1);
  CountGuildSpells();
}

// Needs guildLevel to be current. Empty slots at the end are trimmed: level 3 with a library
// starts at 4 and drops to 3 if the fourth slot is -1. Levels not yet built stay at 0.
void Town::CountGuildSpells() {
  guildSpellCount.fill(0);
  bool library = townType == 2 && TestBuildingBit(22, true);
  for (int level = 1; level <= std::min<int>(guildLevel, 5); ++level) {
    int count = GUILD_SLOTS[level - 1] + (library ? 1 : 0);
    while (count > 0 && guildSpells[level - 1][count - 1] == -1) --count;
    guildSpellCount[level - 1] = static_cast<uint8_t>(count);
  }
}

void Town::TeachSpells(Hero* hero) {
  if (!hero) {
    for (int id : {int{visitingHero}, int{garrisonHero}})
      if (ValidHero(id)) TeachSpells(&game->heroes[id]);
    return;
  }
  if (hero->worn[17].id != 0 || !TestBuildingBit(0, true)) return;  // no spell book, or no guild
  // Wisdom level 0 allows spells up to level 2, and level 3 allows level 5. A guild of level 4 and
  // wisdom 1 teach up to level 3.
  int highest = std::min<int>(guildLevel, hero->GetSkillLevel(SKILL_WISDOM) + 2);
  for (int level = 1; level <= std::min(highest, 5); ++level)
    for (int k = 0; k < guildSpellCount[level - 1] && k < 6; ++k) hero->LearnSpell(guildSpells[level - 1][k]);
}

void Town::GrantVisitBonuses(Hero& hero) {
  bool shown = game && game->IsLocalHumanPlayer(townOwner);
  auto tell = [shown](const std::string& text) {
    if (shown) worldHooks.showMessage(text);
  };
  // The one-time bonuses mark the town in the hero's visit marks.
  auto once = [&](int building, int primary, int text) {
    // One mark per town is enough, because each town type has at most one bonus that uses it.
    if (!TestBuildingBit(building, true) || hero.HasTownVisitMark(townId)) return;
    hero.SetTownVisitMark(townId);
    hero.primary[primary] = static_cast<int8_t>(std::min(127, hero.primary[primary] + 1));
    tell(GeneralText(text));
  };
  switch (townType) {
    case 0:
      if (TestBuildingBit(21, true) && !(hero.heroFlags & HERO_STABLES)) {
        hero.heroFlags |= HERO_STABLES;
        hero.maxMovement += movementTable.stablesBonus;
        hero.movementLeft += movementTable.stablesBonus;
        tell(GeneralText(581));
      }
      break;
    case 2: once(23, 3, 582); break;
    case 3: once(23, 2, 583); break;
    case 5:
      if (TestBuildingBit(21, true) && weeklyBonusReady) {
        // The normal maximum is cut to a whole number before doubling: factor 1.25 and power 3
        // give 37, so 74. A hero who already has that much leaves the weekly bonus for another.
        int doubled = 2 * static_cast<int>(hero.GetIntelligenceFactor() * hero.GetPrimary(3) * 10);
        if (hero.spellPoints < doubled) {
          hero.spellPoints = static_cast<int16_t>(std::min(doubled, 32767));
          weeklyBonusReady = 0;
          tell(GeneralText(580));
        }
      }
      if (TestBuildingBit(23, true) && !hero.HasTownVisitMark(townId)) {
        hero.SetTownVisitMark(townId);
        int amount = static_cast<int>(hero.GetLearningFactor() * 1000);
        tell(FormatText(GeneralText(584), amount));
        hero.GainExperience(amount, true, true);
      }
      break;
    case 6: once(23, 0, 585); break;
    case 7: once(17, 1, 586); break;
    default: break;
  }
}
