#include "app/TestBattle.h"

#include <cstdio>
#include <cstring>

#include "combat/CombatManager.h"
#include "engine/loop/Executive.h"
#include "world/Army.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/MapPoint.h"
#include "world/Town.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"

std::string requestedTestBattle;

namespace {

constexpr int ARTIFACT_BALLISTA = 4;
constexpr int32_t FLAG_TWO_HEX = 0x1, FLAG_FLIES = 0x2, FLAG_SHOOTS = 0x4, FLAG_MACHINE = 0x40;

// The first creature of the table with the flags wanted among those it looks at, and not
// `other`; -1 when there is none.
int FindCreature(int32_t wanted, int other, int minSpeed, int maxSpeed) {
  constexpr int32_t LOOKED_AT = FLAG_TWO_HEX | FLAG_FLIES | FLAG_SHOOTS | FLAG_MACHINE;
  for (int id = 0; id < NUM_MAP_CREATURES; ++id) {
    const CreatureTraits& c = creatureTraits[id];
    if (id != other && (c.flags & LOOKED_AT) == wanted && c.speed >= minSpeed && c.speed <= maxSpeed) return id;
  }
  return -1;
}

}  // namespace

// "siege0" .. "siege7": the same attackers before the walls of a castle of that town type.
int SiegeTownType(const std::string& name) {
  if (name.size() != 6 || name.compare(0, 5, "siege") != 0 || name[5] < '0' || name[5] > '7') return -1;
  return name[5] - '0';
}

bool IsTestBattleName(const std::string& name) {
  return name == "fixture" || name == "tactics" || SiegeTownType(name) >= 0;
}

void RunTestBattle(const std::string& name) {
  if (!IsTestBattleName(name) || !combatManager || !executive || !game) return;
  const int shooter = FindCreature(FLAG_SHOOTS, -1, 1, 20);
  const int walker = FindCreature(0, -1, 5, 20);
  const int neutral = FindCreature(0, walker, 1, 4);
  if (shooter < 0 || walker < 0 || neutral < 0) {
    std::fprintf(stderr, "tarnholt: test battle %s: the creature table has no creatures for it\n", name.c_str());
    return;
  }

  Player& player = game->players[0];
  const Player saved = player;
  player.isHuman = 1;
  player.isLocal = 1;
  Hero hero;
  std::snprintf(hero.name, sizeof hero.name, "%s", heroTraits[0].name.c_str());
  hero.heroClass = heroTraits[0].heroClass;
  hero.owner = 0;
  hero.primary = {2, 2, 1, 1};
  hero.worn[1].id = ARTIFACT_BALLISTA;
  if (name == "tactics") {
    // An expert tactician who wants his placement phase: his side places its stacks first.
    hero.skillLevel[SKILL_TACTICS] = 3;
    hero.battleOptions |= 0x2;
  }
  Army army, enemy;
  army.Clear();
  enemy.Clear();
  army.types[0] = shooter;
  army.counts[0] = 12;
  army.types[1] = walker;
  army.counts[1] = 20;
  enemy.types[0] = neutral;
  enemy.counts[0] = 14;

  // A siege: a neutral castle (all three fortifications, three more buildings) held by one
  // stack, so that walls, moat, towers, catapult and gate all take part.
  Town town;
  const int siegeType = SiegeTownType(name);
  if (siegeType >= 0) {
    constexpr uint64_t CASTLE_AND_THREE = 1ull << 9 | 1ull << 0 | 1ull << 1 | 1ull << 2;
    town.townType = static_cast<int8_t>(siegeType);
    town.allowed = ~0ull;
    town.built = town.builtOrImplied = CASTLE_AND_THREE;
    enemy.counts[0] = 3;
  }
  combatManager->Init(mappoint::INVALID, &hero, &army, -1, siegeType >= 0 ? &town : nullptr, nullptr, &enemy, 0, 0,
                      false);
  combatManager->openField = 1;  // scripts aim at fixed hexes: nothing stands in the way
  combatManager->ResetForBattle();
  for (const auto& side : combatManager->stacks)
    for (const CombatStack& s : side)
      if (s.creatureId >= 0)
        std::fprintf(stderr, "tarnholt: test battle stack %d.%d creature %d count %d speed %d at hex %d\n", s.side,
                     s.slot, s.creatureId, s.count, s.GetSpeed(), s.hex);
  executive->RunModal(combatManager);
  std::fprintf(stderr, "tarnholt: test battle %s won by side %d, army 0:%s, army 1:%s, experience %d\n", name.c_str(),
               combatManager->battleResult, army.ListSlots().c_str(), enemy.ListSlots().c_str(),
               static_cast<int>(hero.experience));
  player = saved;
}
