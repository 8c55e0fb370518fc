// A stack's attacks: choosing melee or a shot, turning to face the target, strikes (breath, all
// around, the three heads of creature 47), the defender's one retaliation, second strikes and
// second shots, area shots, the abilities creatures use on the stacks they hit, damage returned
// by fire shields, and the berserk stack's choice of whom to attack.
//
// Each blow runs the combat manager's reaction pass, which plays the animations, casts the
// effects the blow left pending and takes the dead off the field: after a strike a target that
// died is dead, so it neither retaliates nor is struck again. Draws from the shared generator
// come in the order of the rules whether the battle is shown or not.
#include <algorithm>
#include <cmath>

#include "combat/BattlefieldPaths.h"
#include "engine/core/FormatString.h"
#include "combat/CombatManager.h"
#include "combat/CombatSideController.h"
#include "combat/stacks/CombatStack.h"
#include "engine/core/Random.h"
#include "engine/gfx/Sprite.h"
#include "engine/loop/MainWindow.h"
#include "engine/media/Sample.h"
#include "engine/media/SoundManager.h"
#include "engine/res/StartupTexts.h"
#include "platform/Clock.h"
#include "world/Hero.h"
#include "world/tables/HeroTraits.h"

namespace {

constexpr int ENEMIES = 1;    // GetEmptyDirectionMask kinds
constexpr int ANY_STACK = 2;
constexpr int STRIKE_PAUSE_MS = 150;
constexpr int ARTIFACT_AMMO_CART = 5;
constexpr int SOUND_SHOT = 3;
constexpr int SHOT_SOUND_LIMIT_MS = 10000;
constexpr int RAY_DELAY_MS = 115;
constexpr int RAY_COLOUR_35 = 302;
constexpr int RAY_COLOUR_74 = 304;

// Attack groups: breath strikes, the ballista's shots, everyone else's strikes; each up, level,
// down.
constexpr int GROUP_BREATH = 17;
constexpr int GROUP_BALLISTA = 14;
constexpr int GROUP_STRIKE = 11;

// Spells the attack abilities name.
constexpr int SPELL_AREA_SHOT = 21;
constexpr int SPELL_DEATH_CLOUD = 76;
constexpr int SPELL_THUNDERBOLT = 17;
constexpr int SPELL_FIRE_SHIELD = 29;
constexpr int SPELL_DEATH_STARE = 79;
constexpr int THUNDERBOLT_CHANCE = 20;
constexpr int DEATH_STARE_CHANCE = 11;  // a draw below it kills one creature

// Effect animations.
constexpr int ANIM_THUNDERBOLT = 1;
constexpr int ANIM_FIRE_SHIELD = 11;
constexpr int ANIM_THUNDERBOLT_HIT = 49;
constexpr int ANIM_LIFE_DRAIN = 74;
constexpr int ANIM_DEATH_STARE = 80;

// Action kinds.
constexpr int ACTION_ATTACK = 7;
constexpr int ACTION_SKIP = 12;

// Creatures 110 and 111 get the level group 12 whatever the direction. For the rest, directions 0,
// 5 and 6 pick the upper row, 2, 3 and 7 the lower, and any other value, 1 and 4 included, the
// level one. Breath is tested before creature 119: a breath strike in direction 7 gives 17 + 2 =
// 19, while 119 attacking in direction 0 gives 14.
int AttackGroup(int creature, int direction, bool breath) {
  if (creature == 110 || creature == 111) return GROUP_STRIKE + 1;
  const int row = direction == 0 || direction == 5 || direction == 6   ? 0
                  : direction == 2 || direction == 3 || direction == 7 ? 2
                                                                       : 1;
  return (breath ? GROUP_BREATH : creature == 119 ? GROUP_BALLISTA : GROUP_STRIKE) + row;
}

// A blow on one stack and what it did.
struct Blow {
  CombatStack* target = nullptr;
  int damage = 0;
  int kills = 0;
  // Taken before the damage lands, so that a life drain can be capped by what the target really
  // had to lose.
  int hitPointsBefore = 0;
};

// The stacks one attack struck, with the damage they returned in all.
struct Blows {
  std::vector<Blow> list;
  int returned = 0;

  // Returns a zeroed blow when the stack was not struck, so Strike can pass the result on without
  // testing for a miss.
  Blow Of(const CombatStack* target) const {
    for (const Blow& b : list)
      if (b.target == target) return b;
    return {};
  }
};

// One blow of `attacker` on `target` with its own damage roll. Only the first blow of a strike
// can be lucky: the lucky-strike flag is cleared after each.
void Hit(CombatStack& attacker, CombatStack& target, bool ranged, Blows& blows) {
  // The total must be read before TakeDamage changes the target; the blow keeps it for
  // ApplyAfterHitAbility.
  Blow b{&target, 0, 0, target.GetTotalHitPoints(false)};
  int returned = 0;
  const int base = attacker.RollDamage(false);
  // Shots pass no place for returned damage, so `returned` stays 0 and a shield can answer melee
  // blows alone.
  b.damage = attacker.ComputeDamage(&target, base, ranged, false, attacker.hexesMoved, ranged ? nullptr : &returned);
  b.kills = target.TakeDamage(b.damage);
  attacker.luckyStrike = 0;
  if (returned > 0) {
    // Marks the owner of the shield for TakeReflectedDamage, which shows the effect on it and
    // clears the mark. The amounts are summed so that the attacker pays once, after all its blows.
    target.returnedDamage = 1;
    blows.returned += returned;
  }
  blows.list.push_back(b);
}

// One log line for all the blows: the damage and kills summed, the target named only when the
// struck stacks are all of one creature.
void LogBlows(const CombatStack& attacker, const Blows& blows) {
  // The empty test also protects the calls to front() below.
  if (blows.list.empty() || !combatManager) return;
  int damage = 0, kills = 0;
  bool oneKind = true;
  for (const Blow& b : blows.list) {
    damage += b.damage;
    kills += b.kills;
    if (b.target->creatureId != blows.list.front().target->creatureId) oneKind = false;
  }
  combatManager->LogDamage(GetCreatureName(attacker.creatureId, attacker.count), attacker.count, damage,
                           oneKind ? blows.list.front().target : nullptr, kills);
}

const std::string& SpellName(int spell) { return spellTraits[spell].name; }

// The combat speed's pause between the blows of a displayed battle.
void PauseBetweenStrikes() {
  if (combatManager) combatManager->Pause(STRIKE_PAUSE_MS);
}

}  // namespace

// --- Melee --------------------------------------------------------------------------------------

bool CombatStack::AttackAt(int target, bool turnBack) {
  // Cleared before the checks, so a refused attack leaves no earlier target selected.
  targetSide = targetSlot = -1;
  if (!combatManager || !IsFieldHex(target)) return false;
  CombatManager& cm = *combatManager;
  CombatStack* victim = cm.GetStackOnHex(target);
  if (!victim || victim == this) return false;

  cm.SetActingOutline(false);
  cm.ClearTargetHighlight(false);
  // Shoot finds its victim through targetSide and targetSlot, so these must be set before the
  // branch below.
  targetSide = victim->side;
  targetSlot = victim->slot;
  targetHex = target;
  if (CanShoot(nullptr)) {
    Shoot();
  } else {
    const int direction = FindAttackDirection(hex, victim);
    bool turned = false;
    if (direction >= 0 && direction < HEX_DIRECTIONS && !FacesDirection(direction)) {
      if (!cm.IsHidden()) SaveBackground();
      TurnAround(true);
      // With turnBack false the attacker keeps facing its target after the strike. Shoot does its
      // own turning and does not look at this argument.
      turned = turnBack;
    }
    MeleeAttack(direction);
    if (turned && count > 0 && !IsDead()) TurnAround(true);
  }
  cm.SetActingOutline(true);
  return true;
}

void CombatStack::MeleeAttack(int direction) {
  if (!combatManager) return;
  CombatManager& cm = *combatManager;
  // Raised for the length of the attack; each way out from here on has to put back layer 4.
  drawLayer = 6;
  CombatStack* defender = cm.GetStackOnHex(GetAdjacentHex(hex, direction));
  if (!defender || defender == this) {
    drawLayer = 4;
    return;
  }

  // The defender turns to face its attacker while it is the acting stack for the drawing.
  const int back = defender->FindAttackDirection(defender->hex, this);
  bool defenderTurned = false;
  if (back >= 0 && back < HEX_DIRECTIONS && !defender->FacesDirection(back)) {
    // The real acting stack is saved here and restored right after the turn, because the rest of
    // the attack still belongs to the attacker.
    const int actingSide = cm.actingStackSide, actingSlot = cm.actingStackSlot;
    cm.actingStackSide = defender->side;
    cm.actingStackSlot = defender->slot;
    defender->TurnAround(true);
    cm.actingStackSide = actingSide;
    cm.actingStackSlot = actingSlot;
    defenderTurned = true;
  }
  // Both flags are recorded before the blow, since the effects themselves may be gone by the time
  // they matter. Strike reads retaliatingBlind after the reactions have run.
  defender->params.retaliatingBlind = defender->HasEffect(EFFECT_BLIND);
  defender->params.retaliatingParalysed = defender->HasEffect(EFFECT_PARALYSIS);
  // A petrified defender is freed by the blow but does not strike back.
  const bool wasPetrified = defender->HasEffect(EFFECT_STONE);

  const bool blocked = Strike(defender, direction);
  hexesMoved = 0;  // a charge counts for the first strike only

  const bool defenderStands = defender->count > 0 && !defender->IsDead();
  // Stone is tested twice: wasPetrified covers a defender that was stone before the blow, the
  // HasEffect call one turned to stone by it. `blocked` carries the answer of the on-hit ability
  // or of full blindness.
  if (defenderStands && !HasFlag(STACK_NO_RETALIATION) && !wasPetrified && !defender->HasEffect(EFFECT_STONE) &&
      defender->retaliations > 0 && !blocked) {
    PauseBetweenStrikes();
    // The retaliation is played with the other side acting. The value must be restored before the
    // second strike, which is the attacker's again.
    const int side = cm.actingSide;
    cm.actingSide = 1 - side;
    // The defender did not charge: a move it made earlier gives its retaliation no charge bonus.
    defender->hexesMoved = 0;
    // The same Strike serves the retaliation, so the defender's own abilities, luck and breath
    // apply, and the attacker may come out dead or disabled. The tests before the second strike
    // depend on that. The result is ignored, as nobody retaliates against a retaliation.
    defender->Strike(this, back);
    cm.actingSide = side;
    --defender->retaliations;
  }
  defender->params.retaliatingBlind = defender->params.retaliatingParalysed = 0;

  // Checked after the retaliation, which may have just blinded, petrified or paralysed the
  // attacker.
  const bool canStrikeAgain = !HasEffect(EFFECT_BLIND) && !HasEffect(EFFECT_STONE) && !HasEffect(EFFECT_PARALYSIS);
  // For shooters the same flag means a second shot, handled in Shoot, so in melee they strike
  // once.
  if (HasFlag(STACK_STRIKES_TWICE) && !HasFlag(STACK_SHOOTER) && canStrikeAgain && defender->count > 0 &&
      !defender->IsDead() && count > 0 && !IsDead()) {
    PauseBetweenStrikes();
    // The result is dropped: the second strike gives the defender no further retaliation.
    Strike(defender, direction);
  }
  if (defenderTurned && defender->count > 0 && !defender->IsDead()) defender->TurnAround(true);
  // Called once both strikes are over, so this event cannot end an effect between the first and
  // the second.
  EndEffectsOnEvent(1);
  targetSide = -1;
  drawLayer = 4;
}

bool CombatStack::Strike(CombatStack* target, int direction) {
  // The value returned by Strike tells MeleeAttack whether the target has lost its retaliation; a
  // call without a target reports false.
  if (!combatManager || !target) return false;
  CombatManager& cm = *combatManager;
  // hitMarker is used below to strike each stack once, so marks from the previous strike must go
  // first.
  cm.ClearStackMarkers();

  const bool allAround = HasFlag(STACK_STRIKES_AROUND);
  uint32_t mask = 0;
  CombatStack* behind = nullptr;
  if (allAround) {
    // A set bit means a direction to skip. A berserk stack asks for any stack rather than enemies,
    // so its neighbours of both sides are struck.
    mask = GetEmptyDirectionMask(hex, HasEffect(EFFECT_BERSERK) ? ANY_STACK : ENEMIES);
    // The complement sets every bit outside the three heads' directions. If those were bits 0, 1
    // and 2, all bits from 3 up would be set and the loop could strike in 0 to 2 at most.
    if (creatureId == 47) mask |= ~ThreeDirectionMask(direction, IsTwoHex());
  } else {
    target->hitMarker = 1;
    if (HasFlag(STACK_BREATH)) {
      // The breath goes on one hex beyond the target, whoever stands there.
      const int straight = direction == 6 ? 5 : direction == 7 ? 3 : direction;
      behind = cm.GetStackOnHex(GetPlainNeighbourHex(GetAdjacentHex(hex, direction), straight));
      // A two-hex target may also fill the hex beyond, and its marker then keeps it from being
      // struck twice. The attacker is ruled out as well.
      if (behind && (behind->hitMarker || behind == this)) behind = nullptr;
      if (behind) behind->hitMarker = 1;
    }
  }

  // Rolled once per strike, before any Hit, since the first Hit uses the flag up.
  RollLuckyStrike();
  Blows blows;
  if (allAround) {
    // A two-hex stack has two further directions, 6 and 7.
    const int directions = IsTwoHex() ? 8 : HEX_DIRECTIONS;
    for (int d = 0; d < directions; ++d) {
      if (mask & (1u << d)) continue;
      CombatStack* struck = cm.GetStackOnHex(GetAdjacentHex(hex, d));
      // A two-hex neighbour can be met in more than one direction; the marker lets the first
      // meeting count and skips the others.
      if (!struck || struck == this || struck->hitMarker) continue;
      struck->hitMarker = 1;
      Hit(*this, *struck, false, blows);
      if (struck->side >= 0 && struck->side < COMBAT_SIDES && struck->slot >= 0 && struck->slot < MAX_STACKS_PER_SIDE)
        cm.redrawMarks[struck->side][struck->slot] = 1;
    }
  } else {
    // The target comes before the stack behind it, so a lucky strike falls on the target.
    Hit(*this, *target, false, blows);
    if (behind) Hit(*this, *behind, false, blows);
  }
  attackPending = 1;
  // The breath group is used when a second stack was really caught; a breathing stack with nobody
  // behind its target shows the ordinary strike.
  attackGroup = static_cast<uint8_t>(AttackGroup(creatureId, direction, behind != nullptr));

  // Must come after the blows, because it tests whether the target still has creatures, and before
  // the reactions, which act on the pendingEffect it sets.
  const bool blocked = ApplyOnHitAbility(target);
  cm.PlayReactions(-1);
  const Blow main = blows.Of(target);
  if (allAround || (behind && behind->creatureId != target->creatureId)) {
    LogBlows(*this, blows);
  } else {
    // A breath through two stacks of one kind names the target with its own losses only.
    cm.LogDamage(GetCreatureName(creatureId, count), count, main.damage, target, main.kills);
  }
  // The target has already been through its reactions here, so the figures saved in the blow are
  // passed instead of being read again.
  ApplyAfterHitAbility(target, main.damage, main.kills, main.hitPointsBefore);
  // Returned damage comes last: a stack that drains life is healed and refilled before the
  // shield's damage is taken from it.
  if (blows.returned > 0) TakeReflectedDamage(blows.returned);
  // A target that was blind before the blow and whose blindFactor is 0 does not strike back, even
  // though the blow may have ended the blindness.
  if (target->params.retaliatingBlind && target->params.blindFactor == 0.0f) return true;
  return blocked;
}

// --- Shots ------------------------------------------------------------------------------------

void CombatStack::Shoot() {
  if (!combatManager) return;
  CombatManager& cm = *combatManager;
  CombatStack* target = cm.GetStack(targetSide, targetSlot);
  if (!target || !target->IsAlive()) return;

  const int targetX = IsFieldHex(target->hex) ? cm.hexes[target->hex].x : 0;
  const int second = GetSecondHex();
  const int ownX = IsFieldHex(second) ? cm.hexes[second].x : 0;
  // Facing 1 is towards larger x and 0 towards smaller. With equal x the stack keeps its facing.
  const bool turned = (targetX > ownX && facing == 0) || (targetX < ownX && facing == 1);
  if (turned) {
    if (!cm.IsHidden()) SaveBackground();
    TurnAround(true);
  }

  ShootOnce(target);
  // Tested after the first shot, so no second one is spent on a dead target.
  const bool targetStands = target->count > 0 && !target->IsDead();
  if (HasFlag(STACK_STRIKES_TWICE) && targetStands) {
    ShootOnce(target);
  } else if (creatureId == 119 && targetStands) {
    // Creature 119 earns its second shot from its hero's artillery skill at level 2 or more;
    // without a controlling hero it fires once.
    const Hero* hero = GetControllingHero();
    if (hero && hero->GetSkillLevel(SKILL_ARTILLERY) >= 2) ShootOnce(target);
  }
  if (turned && count > 0 && !IsDead()) TurnAround(true);
  EndEffectsOnEvent(1);
}

void CombatStack::ShootOnce(CombatStack* target) {
  if (!combatManager || !target) return;
  CombatManager& cm = *combatManager;
  // Each shot has its own luck roll, unlike the blows of a single strike, which share one.
  RollLuckyStrike();
  AnimateMissile(target);
  const Hero* ownHero = GetSideHero();
  // The last shot of a double shot is fired even without a shot left; the count stays at 0.
  if (!(ownHero && ownHero->HasArtifact(ARTIFACT_AMMO_CART))) traits.shots = std::max(0, traits.shots - 1);

  const bool areaShot = creatureId == 45;
  const bool deathCloud = creatureId == 64 || creatureId == 65;
  Blows blows;
  if (areaShot || deathCloud) {
    const int spell = areaShot ? SPELL_AREA_SHOT : SPELL_DEATH_CLOUD;
    if (!cm.IsHidden()) {
      cm.PlayCombatSound(spellTraits[spell].sound);
      cm.PlayEffectAnimation(spellTraits[spell].animation, target);
    }
    // The marks stop a two-hex stack from being hit once for each of its hexes in the area.
    cm.ClearStackMarks();
    const int centre = target->hex;
    // The step after the last direction stands for the centre itself, so neighbours are struck,
    // and draw their damage rolls, before the centre hex. A lucky shot goes to the first stack
    // struck.
    for (int d = 0; d <= HEX_DIRECTIONS; ++d) {
      const int h = d < HEX_DIRECTIONS ? GetPlainNeighbourHex(centre, d) : centre;
      CombatStack* struck = cm.GetStackOnHex(h);
      if (!struck || cm.stackMarks[struck->side][struck->slot]) continue;
      // The death cloud spares what does not live around the target.
      if (deathCloud && h != centre && !struck->HasFlag(STACK_LIVING)) continue;
      // Marked only after the living test. A two-hex target that is not living is passed over at
      // its neighbouring hex but must still be hit when the loop reaches the centre.
      cm.stackMarks[struck->side][struck->slot] = 1;
      Hit(*this, *struck, true, blows);
    }
    int total = 0;
    for (const Blow& b : blows.list) total += b.damage;
    // An area attack that did no damage is neither logged nor given a reaction pass.
    if (total >= 1) {
      LogBlows(*this, blows);
      cm.PlayReactions(areaShot ? spellTraits[spell].animation : -1);
    }
    return;
  }

  Hit(*this, *target, true, blows);
  cm.PlayReactions(-1);
  LogBlows(*this, blows);
  Sample* shot = sounds[SOUND_SHOT];
  // Holds the battle until the shot's sound has ended, or for ten seconds at most, and only when
  // the battle is displayed.
  if (!cm.IsHidden() && shot && soundManager) soundManager->WaitForSample(shot->handle, SHOT_SOUND_LIMIT_MS);
}

void CombatStack::AnimateMissile(const CombatStack* target) {
  // Purely display: a hidden battle leaves here with nothing changed, and ShootOnce deals with
  // ammunition and damage apart from it.
  if (!combatManager || !target || combatManager->IsHidden() || !IsFieldHex(hex) || !IsFieldHex(target->hex)) return;
  CombatManager& cm = *combatManager;
  const int targetX = target->GetCentreX(), targetY = target->GetCentreY();
  cm.redrawMarks[side & 1][slot] = 1;
  cm.DrawBattlefield(true);
  const CombatManager::ShotGeometry shot = CombatManager::ComputeShotGeometry(
      creatureId, cm.hexes[hex].x, cm.hexes[hex].y, facing == 1, targetX, targetY, missileSprite);

  // The shot itself: its frames over the attack time.
  animGroup = shot.group;
  animFrame = 0;
  PlaySound(SOUND_SHOT);
  int frames = animTraits.ShotFrameCount();
  // The sprite's own frame count stands in when the traits give none. If both are 0 the loop below
  // is skipped, and with it the division by `frames`.
  if (frames <= 0) frames = combatSprite ? combatSprite->FrameCount(shot.group) : 0;
  for (int f = 0; f < frames; ++f) {
    const uint32_t frameStart = platform::TimeGetTime();
    animFrame = f;
    cm.DrawBattlefield(true);
    // The attack time is shared among the frames: 600 ms over 6 frames at a speed factor of 1
    // gives 100 each. Waiting from frameStart counts the drawing time as part of the frame.
    WaitUntil(frameStart + static_cast<uint32_t>(CombatSpeedFactor() * animTraits.AttackTime() / frames));
  }

  const int dx = targetX - shot.x, dy = targetY - shot.y;
  const int distance = static_cast<int>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
  if (HasFlag(STACK_RAY)) {
    cm.Pause(RAY_DELAY_MS);
    const int colour = creatureId == 35 ? RAY_COLOUR_35 : creatureId == 74 || creatureId == 75 ? RAY_COLOUR_74 : 0;
    // The last argument grows with the length of the ray: a distance of 300 gives 300 / 15 + 15 =
    // 35.
    cm.DrawRay(shot.x, shot.y, targetX, targetY, colour, distance / 15 + 15);
    return;
  }
  // animFloats holds the creature's missile angle thresholds.
  cm.AnimateMissile(shot.x, shot.y, targetX, targetY, creatureAnimTraits[creatureId].animFloats.data(), missileSprite);
}

// --- Abilities ----------------------------------------------------------------------------------

bool CombatStack::ApplyOnHitAbility(CombatStack* target) {
  // The effect is left pending on the target rather than cast here. True means that it also takes
  // away the target's retaliation.
  if (!combatManager || !target) return false;
  CombatManager& cm = *combatManager;
  if (creatureId == 22 || creatureId == 23) {
    // Binding needs no roll: it holds whenever this stack does not bind the target yet.
    if (target->count <= 0 || std::find(binds.begin(), binds.end(), target) != binds.end()) return false;
    // A binding is recorded on both stacks, in binds here and in boundBy on the target; the two
    // lists have to agree.
    binds.push_back(target);
    if (std::find(target->boundBy.begin(), target->boundBy.end(), this) == target->boundBy.end())
      target->boundBy.push_back(this);
    target->pendingEffect = EFFECT_BOUND;
    return false;
  }

  struct OnHit {
    // Unused places are filled with -1.
    int creatures[4];
    bool livingOnly;
    int chance;  // per cent; 100 needs no draw
    int spell;
    bool blocksRetaliation;
  };
  static constexpr OnHit TABLE[] = {
      {{24, 25, -1, -1}, false, 20, EFFECT_BLIND, true},
      {{59, -1, -1, -1}, true, 20, EFFECT_DISEASE, false},
      {{66, 67, -1, -1}, false, 25, EFFECT_DAMAGE_CUT, false},
      {{69, -1, -1, -1}, true, 20, EFFECT_AGING, false},
      {{76, 77, 106, 107}, false, 20, EFFECT_STONE, true},
      {{81, -1, -1, -1}, false, 20, EFFECT_PARALYSIS, true},
      {{104, 105, -1, -1}, false, 100, 78, false},
      {{109, -1, -1, -1}, true, 30, EFFECT_POISON, false},
  };
  for (const OnHit& row : TABLE) {
    // The first row naming the creature decides; any failed test in it ends the search with false.
    if (std::find(std::begin(row.creatures), std::end(row.creatures), creatureId) == std::end(row.creatures)) continue;
    if (row.livingOnly && !target->HasFlag(STACK_LIVING)) return false;
    // The living test comes first, so an immune target uses up no draw. With a chance of 20, draws
    // 1 to 20 pass and 21 to 100 fail.
    if (row.chance < 100 && RandomInRange(1, 100) > row.chance) return false;
    // The count is tested after the spell roll, so a target killed by the blow still takes the
    // same draws from the generator.
    if (!cm.RollSpellEffect(row.spell, GetControllingSide(), target, false) || target->count <= 0) return false;
    target->pendingEffect = row.spell;
    return row.blocksRetaliation;
  }
  return false;
}

void CombatStack::ApplyAfterHitAbility(CombatStack* target, int damage, int kills, int hitPointsBefore) {
  if (!combatManager || !target) return;
  CombatManager& cm = *combatManager;
  const bool shown = !cm.IsHidden();
  // Kept at 1 or more because it is a divisor below.
  const int hp = std::max(1, traits.hitPoints);

  if (creatureId == 63 && target->HasFlag(STACK_LIVING)) {
    // Overkill heals nothing: 100 damage to a stack with 60 hit points left drains 60.
    const int drained = std::min(hitPointsBefore, damage);
    // All that the stack has lost since the start: the wounds of its top creature and its dead.
    // Capping the healing by it keeps the count from rising above startCount. The product is taken
    // in 64 bits so that large stacks do not overflow.
    const int64_t lost = damageTaken + static_cast<int64_t>(hp) * std::max(0, startCount - count);
    const int heal = static_cast<int>(std::min<int64_t>(lost, drained));
    if (heal <= 0) return;
    const int countBefore = count;
    // Healing beyond the top creature's wounds revives the dead, rounded up. With 40 hit points
    // each, 3 left of 5 and 10 damage taken, a heal of 60 gives -50; (50 + 39) / 40 revives 2, and
    // damageTaken becomes -50 + 80 = 30.
    damageTaken -= heal;
    int revived = 0;
    if (damageTaken < 0) {
      revived = (-damageTaken + hp - 1) / hp;
      count += revived;
      damageTaken += revived * hp;
    }
    // The stack is already healed at this point, so hidden and shown battles end with the same
    // numbers.
    if (!shown) return;
    const std::string line = FormatText(
        GeneralText(countBefore == 1 ? 362 : 363), GetCreatureName(creatureId, countBefore), heal, GetCreatureName(target->creatureId, target->count + kills));
    const std::string tail = revived == 1 ? GeneralText(364) : revived > 1 ? FormatText(GeneralText(365), revived) : "";
    cm.AddLogText(line + tail);
    cm.PlayCombatSound("DrainLif.wav");
    cm.PlayEffectAnimation(ANIM_LIFE_DRAIN, this);
    return;
  }

  if (creatureId == 93) {
    // The draw is made only when the target has survived; 1 to 20 out of 100 lets the bolt
    // through, and the spell roll may still stop it.
    if (target->count < 1 || RandomInRange(1, 100) > THUNDERBOLT_CHANCE) return;
    if (!cm.RollSpellEffect(SPELL_THUNDERBOLT, GetControllingSide(), target, false)) return;
    // The base is 10 per attacking creature, so 7 of them start from 70 before the heroes and the
    // target modify it.
    const int bolt = cm.GetModifiedSpellDamage(count * 10, SPELL_THUNDERBOLT, GetControllingHero(),
                                               target->GetControllingHero(), target, false);
    if (bolt < 1) return;
    if (shown) {
      cm.AddLogText(FormatText(GeneralText(368), GetCreatureName(target->creatureId, target->count)));
      cm.PlayCombatSound("LightBlt.wav");
      cm.PlayEffectAnimation(ANIM_THUNDERBOLT, target);
    }
    const int boltKills = target->TakeDamage(bolt);
    cm.LogDamage(SpellName(SPELL_THUNDERBOLT), 1, bolt, target, boltKills);
    // Set before the reaction pass that is given the hit animation, so that the struck stack is
    // marked for it.
    target->effectMarker = 1;
    cm.PlayReactions(ANIM_THUNDERBOLT_HIT);
    return;
  }

  if (creatureId == 103 && target->HasFlag(STACK_LIVING)) {
    int stares = 0;
    // One draw for each creature in the stack, made even if the blow has already emptied the
    // target. Draws 1 to 10 count, a chance of 10 in 100.
    for (int i = 0; i < count; ++i)
      if (RandomInRange(1, 100) < DEATH_STARE_CHANCE) ++stares;
    // The kills are limited to the target's count and to one for every ten attackers, rounded up:
    // 25 attackers kill at most (25 + 9) / 10 = 3. An emptied target gives 0 and ends the ability.
    stares = std::min({stares, target->count, (count + 9) / 10});
    if (stares < 1) return;
    if (shown) {
      const std::string attacker = GetCreatureName(creatureId, count);
      cm.AddLogText(stares == 1
                        ? FormatText(GeneralText(119), GetCreatureName(target->creatureId, 1), attacker)
                        : FormatText(GeneralText(120), stares, GetCreatureName(target->creatureId, 2), attacker));
      cm.PlayCombatSound(spellTraits[SPELL_DEATH_STARE].sound);
      cm.PlayEffectAnimation(ANIM_DEATH_STARE, target);
    }
    // Just enough damage to kill that many, less what the top creature has already suffered. Two
    // stares at 50 hit points each with 20 already taken need 2 * 50 - 20 = 80.
    const int64_t exact = static_cast<int64_t>(stares) * std::max(1, target->traits.hitPoints) - target->damageTaken;
    target->TakeDamage(static_cast<int>(std::min<int64_t>(exact, INT32_MAX)));
    cm.PlayReactions(-1);
  }
}

void CombatStack::TakeReflectedDamage(int damage) {
  if (!combatManager) return;
  CombatManager& cm = *combatManager;
  // Hit recorded no list of shield owners, only the flag on each, so every stack is searched.
  // Clearing the flag keeps the effect from showing again at the next returned damage.
  for (auto& side : cm.stacks)
    for (CombatStack& s : side) {
      if (!s.returnedDamage) continue;
      s.effectMarker = 1;
      cm.redrawMarks[s.side][s.slot] = 1;
      s.returnedDamage = 0;
    }
  // The whole sum is taken as one loss, even when several shields returned damage.
  const int kills = TakeDamage(damage);
  cm.PlayCombatSound(spellTraits[SPELL_FIRE_SHIELD].sound);
  cm.PlayReactions(ANIM_FIRE_SHIELD);
  cm.LogDamage(SpellName(SPELL_FIRE_SHIELD), 1, damage, this, kills);
}

// --- The berserk choice -----------------------------------------------------------------------

void CombatStack::ChooseBerserkAction() {
  if (!combatManager) return;
  CombatManager& cm = *combatManager;
  std::vector<CombatStack*> nearest;
  ListEnemiesByDistance(nearest);
  // Skipping is the order set beforehand: it stands when there is nobody to attack, or when the
  // planner below leaves the action as it is.
  cm.currentAction = CombatAction{ACTION_SKIP, 0, 0, 0};
  if (nearest.empty()) return;
  // Equally near stacks have equal chances. The draw is made even for a single candidate.
  CombatStack* victim = nearest[RandomInRange(0, static_cast<int>(nearest.size()) - 1)];
  if (CanShoot(nullptr)) {
    cm.currentAction = CombatAction{ACTION_ATTACK, 0, victim->hex, 0};
    // Shooting at its own side marks a loss reaction for that side's hero.
    if (victim->side == side) cm.heroReactionMarks[CombatManager::LOSS_REACTION][side & 1] = 1;
    return;
  }
  SideController().PlanMoveToAttack(*this, *victim, cm.currentAction);
}

void CombatStack::ListEnemiesByDistance(std::vector<CombatStack*>& nearest) const {
  nearest.clear();
  if (!combatManager) return;
  CombatManager& cm = *combatManager;
  // A stack that can shoot measures in hexes, as it need not walk. Otherwise the path costs
  // decide, and what it cannot reach drops out.
  const bool byPath = !CanShoot(nullptr);
  std::array<int, NUM_COMBAT_HEXES> costs{};
  if (byPath) BattlePaths().MarkReachable(*this, costs);

  int best = -1;
  for (auto& side : cm.stacks)
    for (CombatStack& s : side) {
      // Only the stack itself, those not alive and those off the field are left out; stacks of its
      // own side are candidates too.
      if (&s == this || !s.IsAlive() || !IsFieldHex(s.hex)) continue;
      int distance = -1;
      if (byPath) {
        // A two-hex stack is as near as the cheaper of its hexes; a negative cost means no path
        // there.
        for (int h : {s.hex, s.GetSecondHex()})
          if (IsFieldHex(h) && costs[h] >= 0 && (distance < 0 || costs[h] < distance)) distance = costs[h];
      } else {
        for (int from : {hex, GetSecondHex()})
          for (int to : {s.hex, s.GetSecondHex()})
            if (IsFieldHex(from) && IsFieldHex(to)) {
              const int d = GetHexDistance(from, to);
              if (distance < 0 || d < distance) distance = d;
            }
      }
      if (distance < 0) continue;
      if (best >= 0 && distance > best) continue;
      // A nearer stack empties the list and an equal one joins it: distances 4, 3, 3, 5 leave the
      // two stacks at 3.
      if (distance < best || best < 0) nearest.clear();
      best = distance;
      nearest.push_back(&s);
    }
}
