// Automatic control: which stacks choose their own actions (a computer's, a hidden battle's,
// war machines whose hero cannot aim them, a human's under auto combat), the catapult's and the
// first aid tent's fixed choices, and the computer's choice for an ordinary stack.
//
// The choices themselves are the installed side controller's (the combat AI). Without one a
// computer stack takes the least legal choice, the same every time: shoot the first enemy it
// can, else strike the first enemy it can reach (moving beside it first when it must), else
// defend; and the side never wants to leave the battle.
#include <algorithm>

#include "combat/BattlefieldPaths.h"
#include "combat/CombatActionMsg.h"
#include "combat/CombatManager.h"
#include "combat/CombatSideController.h"
#include "engine/core/FormatString.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/AutoPlay.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/MessageBoxLayout.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/tables/HeroTraits.h"

namespace {

constexpr int CATAPULT = 118;
constexpr int BALLISTA = 119;
constexpr int FIRST_AID_TENT = 120;
constexpr int SURRENDER_MARGIN = 2500;   // gold the computer keeps beyond the price
constexpr int TEXT_ASK_RETREAT = 414;
constexpr int TEXT_OFFER_SURRENDER = 130;

// The eight wall targets of SiegeLayout.h.
constexpr const auto& WALL_TARGETS = siege::TARGET_TABLE;
constexpr int NUM_WALL_TARGETS = siege::TARGETS;
constexpr int WALLS_FIRST[] = {1, 2, 4, 5};
constexpr int WALLS_THEN[] = {7, 0, 6};
constexpr int FULL_WALL = 100;

// The skill that lets a hero aim a war machine, -1 for other creatures.
int MachineSkill(int creature) {
  switch (creature) {
    case CATAPULT: return SKILL_BALLISTICS;
    case BALLISTA: return SKILL_ARTILLERY;
    case FIRST_AID_TENT: return SKILL_FIRST_AID;
    default: return -1;
  }
}

int HeroSkill(const Hero* hero, int skill) { return hero ? hero->GetSkillLevel(skill) : 0; }

}  // namespace

int CombatManager::WallTargetAtHex(int hex) {
  for (int t = 0; t < NUM_WALL_TARGETS; ++t)
    if (WALL_TARGETS[t].hex == hex) return t;
  return -1;
}

bool CombatManager::IsWallTargetStanding(int target) const {
  if (target < 0 || target >= NUM_WALL_TARGETS) return false;
  const siege::Target& t = WALL_TARGETS[target];
  return siegeLevel >= t.minLevel && wallHitPoints[t.piece] > 0;
}

bool CombatManager::IsAutoControlled() const {
  if (IsHidden()) return true;
  const CombatStack* s = GetStack(actingStackSide, actingStackSlot);
  const int creature = s ? s->creatureId : -1;
  const int skill = MachineSkill(creature);
  if (skill >= 0) {
    if (tacticsPhase) return false;
    const int32_t setting = creature == CATAPULT ? settings.combatCatapult
                            : creature == BALLISTA ? settings.combatBallista
                                                   : settings.combatFirstAidTent;
    if ((autoCombat && setting) || HeroSkill(heroes[actingSide & 1], skill) == 0) return true;
  } else if (autoCombat && settings.combatAutoCreatures) {
    return true;
  }
  if (autoPlayFlag && IsActingSideLocal()) return true;
  return !sideIsHuman[actingSide & 1];
}

bool CombatManager::AutoCatapult() {
  const CombatStack* s = GetStack(actingStackSide, actingStackSlot);
  if (!s || s->creatureId != CATAPULT) return false;
  bool anyStanding = false;
  for (int t = 0; t < NUM_WALL_TARGETS; ++t) anyStanding = anyStanding || IsWallTargetStanding(t);
  if (siegeLevel == 0 || !anyStanding) {
    currentAction = {ACTION_SKIP, 0, 0, 0};
    return true;
  }
  const int skill = HeroSkill(heroes[actingSide & 1], SKILL_BALLISTICS);
  if (!IsAutoControlled() && skill > 0) return false;

  int target = -1;
  int standingWalls = 0;
  for (int t : WALLS_FIRST) standingWalls += IsWallTargetStanding(t);
  if (standingWalls > 0 && (skill == 0 || standingWalls == 4)) {
    // The weakest walls, one of them by lot.
    int lowest = FULL_WALL, ties = 0;
    for (int t : WALLS_FIRST) {
      if (!IsWallTargetStanding(t)) continue;
      const int hp = wallHitPoints[WALL_TARGETS[t].piece];
      if (hp < lowest) {
        lowest = hp;
        ties = 1;
      } else if (hp == lowest) {
        ++ties;
      }
    }
    int pick = ties > 0 ? RandomInRange(1, ties) : 0;
    for (int t : WALLS_FIRST)
      if (IsWallTargetStanding(t) && wallHitPoints[WALL_TARGETS[t].piece] == lowest && --pick == 0) target = t;
  }
  for (int t : WALLS_THEN)
    if (target < 0 && IsWallTargetStanding(t)) target = t;
  for (int t = 0; t < NUM_WALL_TARGETS && target < 0; ++t)
    if (IsWallTargetStanding(t)) target = t;
  currentAction = {ACTION_WALL_SHOT, -1, WALL_TARGETS[target].hex, 0};
  return true;
}

bool CombatManager::AutoFirstAidTent() {
  const CombatStack* tent = GetStack(actingStackSide, actingStackSlot);
  if (!tent || tent->creatureId != FIRST_AID_TENT) return false;
  const int side = tent->GetControllingSide() & 1;
  const CombatStack* patient = nullptr;
  for (const CombatStack& s : stacks[side]) {
    if (!s.IsAlive() || s.IsWarMachine() || s.damageTaken <= 0) continue;
    if (!patient || s.damageTaken >= patient->damageTaken) patient = &s;
  }
  if (!patient) {
    currentAction = {ACTION_DEFEND, 0, 0, 0};
    return true;
  }
  if (!IsAutoControlled() && HeroSkill(heroes[side], SKILL_FIRST_AID) > 0) return false;
  currentAction = {ACTION_HEAL, -1, patient->hex, 0};
  return true;
}

bool CombatManager::AiShouldRetreat() { return SideController().ShouldRetreat(*this); }

void CombatManager::AiChooseAction() {
  const int side = actingSide & 1;
  currentAction = {};
  {
    // The questions up to a leave that a human must be asked about are one decision.
    const SideDecision decision;
    if (SideController().TryHeroSpell(*this)) return;
    if (tacticsPhase || IsEscapeBarred() || !AiShouldRetreat()) {
      AiChooseStackAction();
      return;
    }
  }
  auto ask = [&](const std::string& text, int kind, int value) {
    if (IsHidden()) return false;
    ShowMessageBox(text.c_str(), MESSAGE_BOX_STYLE_YES_NO, -1, -1, kind, value, COMPONENT_NONE, 0, -1, 0,
                   COMPONENT_NONE, 0);
    return heroWindowManager && heroWindowManager->resultId == MESSAGE_BOX_YES;
  };
  const std::string heroName = heroes[side] ? heroes[side]->name : std::string();
  if (sideIsHuman[side]) {
    if (!retreatOffer || !ask(FormatText(GeneralText(TEXT_ASK_RETREAT), heroName.c_str()), COMPONENT_NONE, 0)) {
      retreatOffer = 0;
      AiChooseStackAction();
      return;
    }
  }
  if (heroes[0] && heroes[1] && (!town || side == 0)) {
    const int cost = GetSurrenderCost(side);
    int worth = 0;
    for (const CombatStack& s : stacks[side])
      if (s.IsAlive()) worth += s.count * s.traits.cost[RESOURCE_GOLD];
    const int owner = owners[side];
    const int gold = game && owner >= 0 && owner < MAX_PLAYERS ? game->players[owner].resources[RESOURCE_GOLD] : 0;
    if (sideIsHuman[side] && gold >= cost + SURRENDER_MARGIN && cost + SURRENDER_MARGIN < worth &&
        ask(FormatText(GeneralText(TEXT_OFFER_SURRENDER), heroName.c_str(), cost), COMPONENT_RESOURCE + RESOURCE_GOLD, cost)) {
      currentAction = {ACTION_SURRENDER, cost, 0, 0};
      return;
    }
  }
  currentAction = {ACTION_RETREAT, 0, 0, 0};
}

void CombatManager::AiChooseStackAction() {
  CombatStack* s = GetStack(actingStackSide, actingStackSlot);
  currentAction = {ACTION_DEFEND, 0, 0, 0};
  if (!s || !s->IsAlive()) return;
  if (s->creatureId == CATAPULT && AutoCatapult()) return;
  if (s->creatureId == FIRST_AID_TENT && AutoFirstAidTent()) return;
  if (!tacticsPhase && s->HasEffect(EFFECT_BERSERK)) {
    s->ChooseBerserkAction();
    return;
  }
  if (SideController().ChooseStackAction(*this)) return;
  currentAction = {ACTION_DEFEND, 0, 0, 0};
  if (tacticsPhase) return;
  std::vector<CombatStack*> enemies;
  for (auto& side : stacks)
    for (CombatStack& e : side)
      if (e.IsAlive() && s->IsEnemyOf(&e)) enemies.push_back(&e);
  for (CombatStack* e : enemies)
    if (s->CanShoot(e)) {
      currentAction = {ACTION_ATTACK, -1, e->hex, 0};
      return;
    }
  if (s->IsWarMachine()) return;
  for (CombatStack* e : enemies) {
    if (s->IsNextToHex(e->hex) || (e->IsTwoHex() && s->IsNextToHex(e->GetSecondHex()))) {
      currentAction = {ACTION_ATTACK, -1, e->hex, 0};
      return;
    }
  }
  BattlefieldPaths& paths = BattlePaths();
  for (CombatStack* e : enemies) {
    if (!s->CanReachToAttack(e->hex)) continue;
    // The route ends with the step onto the enemy: the hex before it is where the strike comes from.
    const std::vector<int>& route = paths.Route();
    const int from = route.size() >= 2 ? route[1] : s->hex;
    if (s->HasFlag(STACK_FLIES) && !paths.CanFlyTo(*s, from)) continue;
    currentAction = {ACTION_MOVE_AND_ATTACK, from, e->hex, 0};
    return;
  }
}
