// The abilities four creatures use in place of an attack: creature 13 brings fallen creatures of
// a living stack back, creature 51 raises the fallen as creature 48, creature 37 casts a random
// spell that helps the stack it aims at, and creature 91 casts spell 43. Each use spends one of
// the charges the creature's shots field holds. Also the battle's services these need: who may
// cast and what a spell can affect.
#include <algorithm>
#include <cmath>

#include "combat/CombatManager.h"
#include "combat/CombatSpellIds.h"
#include "engine/core/FormatString.h"
#include "engine/core/Random.h"
#include "engine/gfx/Sprite.h"
#include "engine/media/Sample.h"
#include "engine/media/SoundManager.h"
#include "engine/res/StartupTexts.h"
#include "world/Hero.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/SpellTraits.h"

using namespace combat_spell;

namespace {

// Shot creature ids, hit points per raiser and cast strength are fixed here; the ability code
// below reads no hero skill or power of its own.
constexpr int CREATURE_REVIVER = 13;    // brings back fallen creatures of a living stack
constexpr int CREATURE_RAISER = 51;     // raises the fallen as creature 48
constexpr int CREATURE_RAISED = 48;
constexpr int CREATURE_RANDOM_CASTER = 37;
constexpr int CREATURE_CASTER = 91;
constexpr int CASTER_SPELL = 43;
constexpr int CREATURE_BALLISTA = 119;
constexpr int CREATURE_FIRST_AID_TENT = 121;
constexpr int REVIVER_HIT_POINTS = 100;  // per reviving creature
constexpr int RAISER_HIT_POINTS = 50;    // per raising creature
constexpr int ABILITY_SCHOOL_LEVEL = 2;
constexpr int ABILITY_POWER = 6;
constexpr int FIRST_COMBAT_SPELL = 10, LAST_COMBAT_SPELL = 69;
constexpr int32_t SPELL_FLAG_CREATURE_CAST = 0x800;
constexpr int ARTIFACT_SPELL_BOOK = 0;
constexpr int ARTIFACT_NO_MAGIC = 126;
constexpr int SOUND_SHOT = 3;
constexpr int SOUND_WAIT_MS = 3000;
constexpr double STEEP_DEGREES = 25.0;
constexpr double PI = 3.14159265358979323846;

// An enemy held by one of these three effects, or with an id from 119 to 121, is not counted as a
// threat when the usefulness of a ward is weighed.
bool IsOutOfReach(const CombatStack& s) {
  return s.HasEffect(EFFECT_BLIND) || s.HasEffect(EFFECT_STONE) || s.HasEffect(EFFECT_PARALYSIS) ||
         (s.creatureId >= CREATURE_BALLISTA && s.creatureId <= CREATURE_FIRST_AID_TENT);
}

bool CanShootNow(const CombatStack& s) { return s.creatureId != CREATURE_BALLISTA && s.CanShoot(nullptr); }

// Whether a stack of the side, alive and free to act, meets the test.
template <typename Test>
bool AnyActiveStack(const CombatManager& cm, int side, Test test) {
  for (const CombatStack& s : cm.stacks[static_cast<size_t>(side)])
    if (s.IsAlive() && !IsOutOfReach(s) && test(s)) return true;
  return false;
}

}  // namespace

// --- The battle's services -------------------------------------------------------------------------

bool CombatManager::CanSideCastSpells(int side, bool needsSpellBook) const {
  if (spellsBlocked) return false;
  // A side other than 0 or 1 has no hero, so it fails when a spell book is required but may still
  // pass for creature abilities, which ask without one.
  const Hero* hero = side == 0 || side == 1 ? heroes[static_cast<size_t>(side)] : nullptr;
  if (needsSpellBook && (!hero || !hero->HasArtifact(ARTIFACT_SPELL_BOOK))) return false;
  // Both heroes are searched, since the artifact on either one stops casting for both sides.
  for (const Hero* h : heroes)
    if (h && h->HasArtifact(ARTIFACT_NO_MAGIC)) return false;
  return true;
}

// A chance above zero is enough: a stack that resists most of the time still counts as affected,
// and only a certain failure rules it out.
bool CombatManager::CanSpellAffect(int spell, int side, const CombatStack* stack, bool strict) const {
  return GetSpellEffectChance(spell, side, stack, false, strict) > 0.0;
}

// --- What the abilities aim at ------------------------------------------------------------------------

bool IsCreatureSpellUseful(int spell, const CombatStack& target) {
  // The range check must come before the spell indexes spellTraits below.
  if (!combatManager || spell < 0 || spell >= NUM_SPELLS) return false;
  const CombatManager& cm = *combatManager;
  const int own = cm.actingSide & 1, other = 1 - own;
  // The gate for every spell: it must be flagged for creature casting, not already be on the
  // target, and have some chance to take hold. The switch then only asks whether the effect would
  // matter in this battle.
  if (!(spellTraits[static_cast<size_t>(spell)].flags & SPELL_FLAG_CREATURE_CAST) || target.HasEffect(spell) ||
      !cm.CanSpellAffect(spell, own, &target, true))
    return false;
  switch (spell) {
    // These wards are worth casting only while some active enemy stack cannot shoot and so has to
    // strike by hand.
    case SPELL_WARD_MELEE:
    case SPELL_EMBER_WARD:
      return AnyActiveStack(cm, other, [](const CombatStack& s) { return !CanShootNow(s); });
    case SPELL_WARD_RANGED:
      return AnyActiveStack(cm, other, [](const CombatStack& s) { return s.creatureId == CREATURE_BALLISTA || CanShootNow(s); });
    // These depend on the enemy hero alone: without one, or without a spell book in that hero's
    // hands, they are refused.
    case SPELL_RECOIL:
    case SPELL_FIRST_GUARD:
    case SPELL_FIRST_GUARD + 1:
    case SPELL_FIRST_GUARD + 2:
    case SPELL_FIRST_GUARD + 3:
    case SPELL_LAST_GUARD: {
      const Hero* enemy = cm.heroes[static_cast<size_t>(other)];
      return enemy && enemy->HasArtifact(ARTIFACT_SPELL_BOOK);
    }
    case SPELL_MEND:
      return target.damageTaken > 0;
    case CASTER_SPELL:
      return target.creatureId != CREATURE_BALLISTA && !CanShootNow(target);
    case SPELL_SHARP_AIM:
      return target.creatureId == CREATURE_BALLISTA || CanShootNow(target);
    // A stack that has already acted would gain nothing, so the flag rules it out.
    case SPELL_INVOCATION:
      return !target.HasFlag(STACK_HAS_ACTED);
    case SPELL_GIANTBANE:
      for (const CombatStack& s : cm.stacks[static_cast<size_t>(other)])
        if (s.IsAlive() && s.HasFlag(STACK_KIND_1)) return true;
      return false;
    // A flagged spell without a case of its own needs no more than the gate above.
    default:
      return true;
  }
}

// Both ends of the range are tried, in ascending order, and each spell enters at most once, so a
// random index gives every useful spell the same weight.
std::vector<int> UsefulCreatureSpells(const CombatStack& target) {
  std::vector<int> useful;
  for (int spell = FIRST_COMBAT_SPELL; spell <= LAST_COMBAT_SPELL; ++spell)
    if (IsCreatureSpellUseful(spell, target)) useful.push_back(spell);
  return useful;
}

int CombatStack::GetRaiseCount(const CombatStack& target) const {
  const int hitPoints = target.traits.hitPoints;
  if (hitPoints <= 0) return 0;
  // The reviver is limited by its losses as well as its pool. Three revivers have 300 points; at
  // 35 hit points each that pays for 8 creatures, but a stack that began with 10 and has 4 left
  // gets only 6.
  if (creatureId == CREATURE_REVIVER)
    return std::max(0, std::min(target.startCount - target.count, count * REVIVER_HIT_POINTS / hitPoints));
  const int raisedHitPoints = creatureTraits[CREATURE_RAISED].hitPoints;
  if (raisedHitPoints <= 0) return 0;
  // The corpse's own hit points cap the raiser's pool. Four raisers bring 200 points, but 10 dead
  // of 15 hit points offer 150; if creature 48 had 40 hit points, 3 would rise. The count also
  // never exceeds the stack's starting size. The products are taken in 64 bits so large stacks do
  // not overflow.
  const int64_t pool = std::min<int64_t>(static_cast<int64_t>(count) * RAISER_HIT_POINTS,
                                         static_cast<int64_t>(target.startCount) * hitPoints);
  return static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(target.startCount, pool / raisedHitPoints)));
}

bool CombatStack::CanRaiseAt(int targetHex) const {
  if ((creatureId != CREATURE_REVIVER && creatureId != CREATURE_RAISER) || traits.shots < 1 || !combatManager)
    return false;
  const int own = GetControllingSide();
  if (!combatManager->CanSideCastSpells(own, false)) return false;
  const CombatStack* target = combatManager->FindStackToResurrect(own, targetHex);
  // The raiser needs a stack that is wholly dead, while the reviver has no such condition; for it,
  // a stack without losses is turned away by the zero count below.
  if (!target || (creatureId == CREATURE_RAISER && !target->IsDead())) return false;
  return GetRaiseCount(*target) > 0;
}

// Answers for the cursor without changing anything. UseAbility does not repeat this check, so a
// caller should ask here before spending a charge.
bool CombatStack::CanUseAbilityAt(int targetHex) const {
  if (traits.shots <= 0 || !combatManager || !IsFieldHex(targetHex)) return false;
  CombatManager& cm = *combatManager;
  const int own = GetControllingSide();
  if (!cm.CanSideCastSpells(own, false)) return false;
  const CombatStack* target = cm.GetStackOnHex(targetHex);
  switch (creatureId) {
    case CREATURE_REVIVER:
    case CREATURE_RAISER:
      return CanRaiseAt(targetHex);
    case CREATURE_RANDOM_CASTER:
      // The same list is built again when the spell is cast, so a hex accepted here has something
      // to draw from as long as the battle does not change in between.
      return target && !UsefulCreatureSpells(*target).empty();
    case CREATURE_CASTER:
      return target && cm.CanSpellAffect(CASTER_SPELL, own, target, true);
    default:
      return false;
  }
}

// --- The abilities used -------------------------------------------------------------------------------

void CombatStack::RaiseAt(int targetHex) {
  if (!combatManager) return;
  CombatManager& cm = *combatManager;
  CombatStack* target = cm.FindStackToResurrect(GetControllingSide(), targetHex);
  if (!target) return;
  // Fallen creatures of kind 48 are restored in their own stack even by the raiser, at its lower
  // rate of 50 points each; other corpses go on to be turned into a new kind.
  if (creatureId == CREATURE_REVIVER || target->creatureId == CREATURE_RAISED) {
    SoundPlay sound;
    if (!cm.IsHidden()) sound = ::PlaySound("Resurect.wav");
    const int perCreature = creatureId == CREATURE_REVIVER ? REVIVER_HIT_POINTS : RAISER_HIT_POINTS;
    cm.RaiseStack(*target, count * perCreature, false);
    // In a hidden battle no sound was started, so the sample is null and there is no wait.
    if (sound.sample) WaitForSoundAndRelease(SOUND_WAIT_MS, sound.sample, sound.handle);
    return;
  }
  cm.RaiseCorpseAsCreature(*this, *target);
}

void CombatStack::CastRandomSpellAt(int targetHex) {
  if (!combatManager) return;
  const CombatStack* target = combatManager->GetStackOnHex(targetHex);
  if (!target) return;
  const std::vector<int> useful = UsefulCreatureSpells(*target);
  if (useful.empty()) return;
  // The roll counts from 1, hence the step back when indexing: with three useful spells, 1 to 3
  // become entries 0 to 2.
  const int pick = RandomInRange(1, static_cast<int>(useful.size()));
  combatManager->CastSpell(useful[static_cast<size_t>(pick - 1)], targetHex, true, -1, ABILITY_SCHOOL_LEVEL,
                           ABILITY_POWER);
}

int CombatStack::AbilityGroup(int targetHex) const {
  if (!combatManager || !IsFieldHex(targetHex)) return ANIM_GROUP_BREATH_UP + 1;
  const CombatHex& h = combatManager->hexes[static_cast<size_t>(targetHex)];
  // Screen y grows downwards, so the difference is taken to make a higher target positive. The
  // horizontal distance loses its sign because UseAbility has already turned the stack towards the
  // hex.
  const double dx = std::abs(h.x - GetCentreX()), dy = GetCentreY() - h.y;
  const double degrees = std::atan2(dy, std::max(dx, 1e-9)) * 180.0 / PI;
  // The steps are 0 up, 1 level and 2 down. A hex 100 across and 60 above lies at about 31 degrees
  // and gives 0; at 40 above it is about 22 degrees and gives 1.
  const int step = degrees > STEEP_DEGREES ? 0 : degrees < -STEEP_DEGREES ? 2 : 1;
  // A sprite without frames in the special group falls back to the ordinary attack group of the
  // same direction.
  if (combatSprite && combatSprite->FrameCount(ANIM_GROUP_BREATH_UP + step) > 0) return ANIM_GROUP_BREATH_UP + step;
  return ANIM_GROUP_ATTACK_UP + step;
}

// Plays the animation if the battle is shown, then spends the charge and applies the effect, then
// restores the stack's pose. The middle part runs in hidden battles too, so the result does not
// depend on the display.
void CombatStack::UseAbility(int targetHex) {
  if (!combatManager) return;
  CombatManager& cm = *combatManager;
  const bool shown = !cm.IsHidden();
  bool turned = false;
  if (shown && IsFieldHex(targetHex)) {
    const int tx = cm.hexes[static_cast<size_t>(targetHex)].x, sx = GetCentreX();
    SaveBackground();
    // Facing 1 looks right and 0 looks left; a target straight above or below causes no turn.
    if ((tx > sx && facing == 0) || (tx < sx && facing == 1)) {
      TurnAround(true);
      turned = true;
    }
    cm.DrawBattlefield(true);
    const int group = AbilityGroup(targetHex);
    const int frames = combatSprite ? combatSprite->FrameCount(group) : 0;
    PlaySound(SOUND_SHOT);
    if (frames > 0) {
      // The attack time is shared among the frames by whole division, which the test for frames
      // above keeps from dividing by zero.
      const int frameTime = animTraits.AttackTime() / frames;
      animGroup = group;
      for (int f = 0; f < frames; ++f) {
        animFrame = f;
        cm.DrawBattlefield(true, false, false, frameTime, true, true);
      }
    }
  }
  // The charge goes before the effect is tried and is not given back if the target turns out to be
  // missing.
  traits.shots = std::max(0, traits.shots - 1);
  switch (creatureId) {
    case CREATURE_REVIVER:
    case CREATURE_RAISER: RaiseAt(targetHex); break;
    case CREATURE_RANDOM_CASTER: CastRandomSpellAt(targetHex); break;
    case CREATURE_CASTER:
      cm.CastSpell(CASTER_SPELL, targetHex, true, -1, ABILITY_SCHOOL_LEVEL, ABILITY_POWER);
      break;
    default: break;
  }
  if (shown) {
    // The shot may still be sounding after the effect, so it gets up to 3000 ms to finish before
    // the stack returns to standing.
    if (Sample* shot = sounds[SOUND_SHOT]; shot && soundManager) soundManager->WaitForSample(shot->handle, SOUND_WAIT_MS);
    cm.ResetDirtyRect();
    animGroup = ANIM_GROUP_STANDING;
    animFrame = 0;
    // Only a turn made above is undone, so the stack ends with the facing it began with.
    if (turned) TurnAround(true);
    cm.DrawBattlefield(true);
  }
}

// The combat manager's side of the action and of the cursor.
void CombatManager::UseCreatureAbility(CombatStack& stack, int hex) { stack.UseAbility(hex); }

bool CombatManager::CanUseAbilityOn(const CombatStack& stack, int hex) const { return stack.CanUseAbilityAt(hex); }
