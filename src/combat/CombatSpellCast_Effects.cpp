// What each spell does once it is cast and not resisted: the bolts that strike one stack, the
// storms that strike every stack, timed effects on one stack or on all, dispelling, curing, the
// defence-splitting ray, the berserk area, the teleport, and the hand-over to the battlefield
// spells and to raising, cloning and summoning. A stack a mass spell reaches is marked, so its
// animation and its fall are played together for all of them.
#include <algorithm>
#include <cstdint>

#include "combat/CombatManager.h"
#include "combat/CombatSpellIds.h"
#include "engine/core/FormatString.h"
#include "engine/core/Random.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/media/SoundManager.h"
#include "engine/res/StartupTexts.h"
#include "world/Hero.h"
#include "world/tables/SpellTraits.h"

using namespace combat_spell;

namespace {

// The timed effects: on the stack aimed at, or on every stack the spell can reach.
constexpr int TIMED_SPELLS[] = {27, 28, 29, 30, 31, 32, 33, 34, 36, 41, 42, 43, 44, 45, 46, 48, 49, 50,
                                51, 52, 53, 54, 55, 56, 58, 60, 61, 62, 70, 73, 74};

constexpr int TEXT_FIRESTORM = 89;
constexpr int TEXT_DEFENCE_SPLIT = 92;
constexpr int TEXT_UNDEAD_BANE = 187;
constexpr int TEXT_DEATH_WAVE = 188;

constexpr int ANIM_LIGHTNING_FLASH = 1;
constexpr int LIGHTNING_FLASH_DELAY = 10;
constexpr int ANIM_BERSERK = 35;
constexpr int EFFECT_DELAY = 100;
// One of these four flag bits on a hex is enough for MassDispel to treat the obstacle there as
// laid by a spell.
constexpr int32_t HEX_SPELL_OBSTACLES = 0x3C;
// The fades below move tintValue by a literal 0.1 a step, so this count and that literal must
// change together to keep the range from 0 to 1.
constexpr int FADE_STEPS = 10;
constexpr int SOUND_WINCE = 2;  // the stack's own flinching sample
constexpr int FIELD_WIDTH = 800, FIELD_HEIGHT = 556;

// The pictures of the bolt (15) and of the ice lance (16) by the angle they fly at, degrees above
// level, straight up first.
constexpr int PROJECTILE_PICTURES = 5;
constexpr float PROJECTILE_ANGLES[PROJECTILE_PICTURES] = {90, 45, 0, -45, -90};
constexpr const char* BOLT_PICTURES[PROJECTILE_PICTURES] = {"ArcBolt0.def", "ArcBolt1.def", "ArcBolt2.def",
                                                            "ArcBolt3.def", "ArcBolt4.def"};
constexpr const char* LANCE_PICTURES[PROJECTILE_PICTURES] = {"FrLance0.def", "FrLance1.def", "FrLance2.def",
                                                             "FrLance3.def", "FrLance4.def"};
// Where a projectile leaves the casting hero's picture (the defender's is mirrored).
constexpr int CASTER_HAND_X = 67, CASTER_HAND_Y = 51, RIGHT_HAND_X = 733;
// Subtracted from the y of the target's hex, because y grows downward: the projectile ends 40
// pixels above the hex point.
constexpr int STACK_AIM_RAISE = 40;

bool IsTimedSpell(int spell) { return std::find(std::begin(TIMED_SPELLS), std::end(TIMED_SPELLS), spell) != std::end(TIMED_SPELLS); }

// Gives a reference into the manager's shared marks, so it serves both to test and to set. The
// marks outlive a spell: whoever starts a new set must clear them first, or stacks of the previous
// spell are animated again.
uint8_t& Mark(CombatManager& cm, const CombatStack& s) {
  return cm.stackMarks[static_cast<size_t>(s.side & 1)][static_cast<size_t>(s.slot)];
}

// Every spell effect goes but poison's, which no dispel lifts.
void DispelStack(CombatStack& s) {
  for (int id = 0; id < NUM_STACK_EFFECTS; ++id)
    if (id != SPELL_POISON) s.RemoveSpellEffect(id);
}

}  // namespace

// --- The effect table -------------------------------------------------------------------------

void CombatManager::ApplySpellEffectOfCast(const SpellCast& c) {
  // Dispatches on the spell id. Spells with a routine of their own return from the switch; the
  // rest fall through to the area range, the summon range and the timed list, in that order. A
  // null target means that CastSpell found no stack or that the spell needs none at this level, so
  // a case either does nothing or takes its mass form.
  const SpellTraits& traits = spellTraits[static_cast<size_t>(c.spell)];
  CombatStack* target = c.target;
  const Hero* caster = c.caster;
  const int spell = c.spell;
  switch (spell) {
    case SPELL_QUICKSAND:
    case SPELL_LAND_MINES:
      CastQuicksandOrMines(spell, c.level, c.side, c.amount);
      LogSpellCast(c.creatureCast, spell, nullptr);
      return;
    case SPELL_FORCE_FIELD:
      PlaceForceField(c.hex, c.level, c.side);
      LogSpellCast(c.creatureCast, spell, nullptr);
      return;
    case SPELL_FIRE_WALL:
      PlaceFireWall(c.hex, c.level, c.side, c.amount);
      LogSpellCast(c.creatureCast, spell, nullptr);
      return;
    case SPELL_EARTHQUAKE:
      Earthquake(c.level);
      LogSpellCast(c.creatureCast, spell, nullptr);
      return;
    case SPELL_ARCANE_BOLT:
    case SPELL_FROST_LANCE:
    case SPELL_LIGHTNING:
    case SPELL_DECAY:
      if (target) StrikeWithSpell(c, *target);
      return;
    case SPELL_CHAIN:
      // Takes the power and not c.amount, since the chain works out its own first damage and
      // halves it at the jumps.
      if (target) CastChainDamage(target->hex, c.level, c.power);
      return;
    case SPELL_DEATH_WAVE:
    case SPELL_UNDEAD_BANE:
      CastFieldDamage(spell, c.amount, caster);
      return;
    case SPELL_FIRESTORM:
      CastMassDamage(c.level, c.power);
      return;
    case SPELL_DISPEL:
      // One stack is dispelled without a roll here, as CastSpell has already made the resistance
      // roll for a hero's aimed spell.
      if (target) {
        PlayAnimationOnStack(traits.animation, target, EFFECT_DELAY, false);
        DispelStack(*target);
        LogSpellCast(c.creatureCast, spell, target);
      } else {
        MassDispel(c);
      }
      return;
    case SPELL_CREATURE_DISPEL:
      if (!target) return;
      // Narrower than DispelStack: only ids 10 to 69 are looked at, and of these only spells whose
      // kind is above zero are lifted.
      for (int id = 10; id < 70; ++id)
        if (spellTraits[static_cast<size_t>(id)].kind > 0) target->RemoveSpellEffect(id);
      LogSpellCast(c.creatureCast, spell, target);
      PlayAnimationOnStack(traits.animation, target, EFFECT_DELAY, false);
      return;
    case SPELL_CURE:
      if (target) {
        target->Cure(c.level, c.power, caster);
        PlayAnimationOnStack(traits.animation, target, EFFECT_DELAY, false);
        LogSpellCast(c.creatureCast, spell, target);
        return;
      }
      // The mass form rolls nothing: a living stack of the caster's side that is not under
      // EFFECT_CONTROL is cured when its chance is above zero. The marks set here tell
      // AnimateMarkedStacks whom to show.
      ClearStackMarks();
      for (auto& row : stacks)
        for (CombatStack& s : row)
          if (s.IsAlive() && s.side == c.side && !s.HasEffect(EFFECT_CONTROL) &&
              GetSpellEffectChance(spell, c.side, &s, false, true) > 0.0) {
            s.Cure(c.level, c.power, caster);
            Mark(*this, s) = 1;
          }
      LogSpellCast(c.creatureCast, spell, nullptr);
      AnimateMarkedStacks(traits.animation, false);
      return;
    case SPELL_REVIVE:
    case SPELL_RAISE:
      // Passes the hex and not c.target, so the raising routine works from the position alone.
      CastRaising(spell, c.hex, c.level, c.side, c.amount);
      return;
    case SPELL_SACRIFICE:
      // The second hex is part of this spell's own input; CastSpell therefore does not read it as
      // a redirection for this spell or for the teleport.
      CastSacrifice(c.hex, c.secondHex, c.level, c.power, c.side);
      return;
    case SPELL_DEFENCE_SPLIT:
      if (target) SplitDefence(c, *target);
      return;
    case SPELL_BERSERK:
      CastBerserkArea(c);
      return;
    case SPELL_TELEPORT:
      if (target) TeleportStack(*target, c.secondHex);
      LogSpellCast(c.creatureCast, spell, target);
      return;
    case SPELL_REMOVE_OBSTACLE:
      RemoveObstacleAt(c.hex);
      LogSpellCast(c.creatureCast, spell, nullptr);
      return;
    case SPELL_CLONE:
      // The cast is logged only when a clone was really made, so a failed attempt leaves no line.
      if (target && CloneStack(target->hex, c.level, c.side)) LogSpellCast(c.creatureCast, spell, target);
      return;
    case SPELL_POISON:
    case SPELL_BIND:
    case SPELL_AGING:
      if (!target) return;
      // Must come before the log: the line for SPELL_AGING works out the lost hit points from the
      // stack's figures as they stand when it is written. The caster is passed as null, unlike for
      // the timed spells below.
      target->ApplySpellEffect(spell, c.power, c.level, nullptr);
      LogSpellCast(c.creatureCast, spell, target);
      if (spell == SPELL_POISON) target->PlaySound(SOUND_WINCE);
      PlayAnimationOnStack(traits.animation, target, EFFECT_DELAY, false);
      return;
    default:
      break;
  }
  // Aimed at a hex and not at a stack, so an empty hex can be the centre. The damage is worked out
  // again from level and power; c.amount is not used.
  if (spell >= SPELL_FIRST_AREA && spell <= SPELL_LAST_AREA) {
    CastAreaDamage(c.hex, spell, c.level, c.power);
    return;
  }
  if (spell >= SPELL_FIRST_SUMMON && spell <= SPELL_LAST_SUMMON) {
    SummonCreatures(spell, SummonedCreatureOfSpell(spell), c.power, c.level, c.side);
    return;
  }
  if (!IsTimedSpell(spell)) return;  // the rest do nothing beyond the common steps
  if (!target) {
    if (spell == SPELL_STONE) return;  // only ever aimed
    // Leaves marks on the stacks it affected, and both the glow and the animation below read them.
    // Nothing in between may clear the marks.
    ApplySpellToAllStacks(caster, spell, c.level, c.power, c.side);
    LogSpellCast(c.creatureCast, spell, nullptr);
    if (spell == SPELL_GLOW) GlowMarkedStacks();
    AnimateMarkedStacks(traits.animation, false);
    return;
  }
  target->ApplySpellEffect(spell, c.power, c.level, caster);
  LogSpellCast(c.creatureCast, spell, target);
  if (spell == SPELL_GLOW) {
    // The glow works from marks alone, so a single target has to be made the only marked stack
    // first.
    ClearStackMarks();
    Mark(*this, *target) = 1;
    GlowMarkedStacks();
  }
  if (spell == SPELL_STONE) FadeToStone(*target);
  PlayAnimationOnStack(traits.animation, target, EFFECT_DELAY, false);
}

// --- Damage -----------------------------------------------------------------------------------

void CombatManager::StrikeWithSpell(const SpellCast& c, CombatStack& target) {
  // Strikes one stack: the projectile flies first, then the damage is taken, and the reactions are
  // played last, when the log line is already written.
  const SpellTraits& traits = spellTraits[static_cast<size_t>(c.spell)];
  const bool shown = !IsHidden();
  if (shown && (c.spell == SPELL_ARCANE_BOLT || c.spell == SPELL_FROST_LANCE) && IsFieldHex(target.hex)) {
    const CombatHex& at = hexes[static_cast<size_t>(target.hex)];
    // The right-hand start mirrors the left one across the 800-pixel field: 800 - 67 = 733.
    const int x0 = c.side == 0 ? CASTER_HAND_X : RIGHT_HAND_X;
    AnimateBolt(x0, CASTER_HAND_Y, at.x, at.y - STACK_AIM_RAISE, PROJECTILE_ANGLES, PROJECTILE_PICTURES,
                c.spell == SPELL_ARCANE_BOLT ? BOLT_PICTURES : LANCE_PICTURES);
  }
  if (c.spell == SPELL_LIGHTNING) PlayAnimationOnStack(ANIM_LIGHTNING_FLASH, &target, LIGHTNING_FLASH_DELAY, false);
  if (c.spell == SPELL_FROST_LANCE) PlayCombatSound("IceRayEx.wav");
  // c.amount is the raw figure from CastSpell: with a power of 5, a traits.power of 10 and a level
  // effect of 20 it is 10 * 5 + 20 = 70. What depends on the heroes and this target is applied
  // only here.
  const int damage = GetModifiedSpellDamage(c.amount, c.spell, c.caster, c.enemy, &target, true);
  const int killed = target.TakeDamage(damage);
  // Set by hand because this path does not go through the stack marks; ClearTransientStackState
  // resets both fields at the end of the cast.
  target.wasHit = 1;
  target.effectMarker = 1;
  // LogDamage writes nothing in a hidden battle, which is what the frost lance asks.
  LogDamage(traits.name, 1, damage, &target, killed);
  PlayReactions(traits.animation);
}

// Rolls for the living stacks of both sides, damages those the spell takes hold on and marks them,
// so that their reactions play together afterwards.
void CombatManager::CastFieldDamage(int spell, int amount, const Hero* caster) {
  const int side = actingSide & 1;
  LogSpellCast(false, spell, nullptr);
  ClearStackMarks();
  int hit = 0, lastDamage = 0;
  for (auto& row : stacks)
    for (CombatStack& s : row) {
      // The test for life comes first, so a dead stack takes no roll. Changing the order of the
      // tests or of the loops would change which stack gets which random number, and network
      // machines must draw alike.
      if (!s.IsAlive() || !RollSpellEffect(spell, side, &s, false)) continue;
      Mark(*this, s) = 1;
      lastDamage = GetModifiedSpellDamage(amount, spell, caster, s.GetControllingHero(), &s, false);
      s.TakeDamage(lastDamage);
      ++hit;
    }
  // With exactly one stack hit, the log gives the damage worked out for that stack. With none or
  // several there is no single true figure, so the amount is modified for the caster alone,
  // without a target.
  const int shownDamage = hit == 1 ? lastDamage : GetModifiedSpellDamage(amount, spell, caster, nullptr, nullptr, false);
  // The two texts take different arguments: the second expects the spell's name before the number.
  const std::string line = spell == SPELL_DEATH_WAVE
                               ? FormatText(GeneralText(TEXT_DEATH_WAVE), shownDamage)
                               : FormatText(GeneralText(TEXT_UNDEAD_BANE), spellTraits[static_cast<size_t>(spell)].name, shownDamage);
  if (spell == SPELL_DEATH_WAVE) AddLogText(line);
  AnimateMarkedStacks(spellTraits[static_cast<size_t>(spell)].animation, false);
  if (spell != SPELL_DEATH_WAVE) AddLogText(line);
}

// Same scheme as CastFieldDamage, but the base amount is worked out here from power and level
// instead of being handed in.
void CombatManager::CastMassDamage(int level, int power) {
  const int side = actingSide & 1;
  const Hero* caster = heroes[static_cast<size_t>(side)];
  const int amount = GetSpellDamage(SPELL_FIRESTORM, power, level, nullptr, nullptr, nullptr, false);
  ClearStackMarks();
  for (auto& row : stacks)
    for (CombatStack& s : row) {
      if (!s.IsAlive() || !RollSpellEffect(SPELL_FIRESTORM, side, &s, false)) continue;
      s.TakeDamage(GetModifiedSpellDamage(amount, SPELL_FIRESTORM, caster, s.GetControllingHero(), &s, false));
      Mark(*this, s) = 1;
    }
  AnimateMarkedStacks(spellTraits[SPELL_FIRESTORM].animation, false);
  // This figure is worked out without a target even when just one stack was hit, so it can differ
  // from what a stack really took.
  AddLogText(FormatText(GeneralText(TEXT_FIRESTORM),
                        GetModifiedSpellDamage(amount, SPELL_FIRESTORM, caster, nullptr, nullptr, false)));
}

// --- Mass effects -----------------------------------------------------------------------------

void CombatManager::ApplySpellToAllStacks(const Hero* caster, int spell, int level, int power, int side) {
  // Used for timed spells cast without a target. It goes over both sides and leaves the choice of
  // side to the effect chance, which is given the casting side.
  ClearStackMarks();
  for (auto& row : stacks)
    for (CombatStack& s : row) {
      // Skipped before the draw, so these stacks use up no random number.
      if (!s.IsAlive() || s.HasEffect(EFFECT_CONTROL)) continue;
      // The chance becomes a whole percentage and is compared with a draw from 1 to 100. At 0.75
      // the draws 1 to 75 succeed and 76 to 100 fail; at 0 no draw succeeds, and at 1.0 none
      // fails.
      if (RandomInRange(1, 100) > static_cast<int>(GetSpellEffectChance(spell, side, &s, false, true) * 100.0)) continue;
      s.ApplySpellEffect(spell, power, level, caster);
      Mark(*this, s) = 1;
    }
}

void CombatManager::AnimateMarkedStacks(int animation, bool) {
  // Tests creatureId and not IsAlive, so a stack the spell has just killed still gets its
  // animation and its fall.
  for (auto& row : stacks)
    for (CombatStack& s : row)
      if (s.creatureId >= 0 && Mark(*this, s)) s.effectMarker = 1;
  // The reaction pass plays the animation over the marked stacks with their hit or death
  // groups, then takes the fallen off the field (a war machine off its hero too).
  PlayReactions(animation);
}

void CombatManager::MassDispel(const SpellCast& c) {
  ClearStackMarks();
  for (auto& row : stacks)
    for (CombatStack& s : row) {
      // A chance above zero is enough; no random number is drawn for the mass dispel.
      if (!s.IsAlive() || GetSpellEffectChance(SPELL_DISPEL, c.side, &s, false, true) <= 0.0) continue;
      DispelStack(s);
      Mark(*this, s) = 1;
    }
  LogSpellCast(c.creatureCast, SPELL_DISPEL, nullptr);
  AnimateMarkedStacks(spellTraits[SPELL_DISPEL].animation, false);
  // The spells' traps and walls go with the rest.
  for (size_t i = 0; i < obstacles.size(); ++i) {
    const Obstacle& o = obstacles[i];
    // An obstacle counts as a spell's when some hex that refers to its index carries one of the
    // spell flags. Obstacles without such a hex stay on the field.
    const bool laidBySpell = std::any_of(hexes.begin(), hexes.end(), [&](const CombatHex& h) {
      return h.obstacle == i && (h.flags & HEX_SPELL_OBSTACLES);
    });
    if (o.removed || !laidBySpell) continue;
    // Copied before the removal, so the animation does not depend on what RemoveObstacle leaves in
    // the record.
    const int hex = o.anchor, removal = o.removalAnimation;
    RemoveObstacle(static_cast<int>(i));
    PlayEffectAnimationAtHex(removal, hex);
  }
  if (!IsHidden()) DrawBattlefield(true);
}

void CombatManager::CastBerserkArea(const SpellCast& c) {
  std::vector<CombatStack*> reached;
  // Collecting also clears the marks and marks the stacks found, so this method never sets a mark
  // itself. The radius is 0 at levels 0 and 1, 1 at level 2 and 2 at level 3, which covers at most
  // 1, 7 and 19 hexes.
  CollectStacksInShape(c.hex, c.level, reached);
  for (CombatStack* s : reached) {
    if (!RollSpellEffect(SPELL_BERSERK, c.side, s, false)) {
      // Takes back the collector's mark, or a stack that escaped the spell would be animated with
      // the rest.
      Mark(*this, *s) = 0;
      continue;
    }
    s->ApplySpellEffect(SPELL_BERSERK, c.power, c.level, c.caster);
  }
  LogSpellCast(c.creatureCast, SPELL_BERSERK, nullptr);
  AnimateMarkedStacks(ANIM_BERSERK, false);
}

// --- One stack --------------------------------------------------------------------------------

void CombatManager::SplitDefence(const SpellCast& c, CombatStack& target) {
  const int value = spellTraits[SPELL_DEFENCE_SPLIT].effect[static_cast<size_t>(c.level)];
  if (!IsHidden() && IsFieldHex(target.hex)) {
    const CombatHex& at = hexes[static_cast<size_t>(target.hex)];
    AnimateBolt(c.side == 0 ? CASTER_HAND_X : RIGHT_HAND_X, CASTER_HAND_Y, at.x, at.y - STACK_AIM_RAISE,
                PROJECTILE_ANGLES, PROJECTILE_PICTURES, BOLT_PICTURES);
  }
  // Summed in 64 bits so that a large specialty bonus cannot overflow before the clamp.
  int64_t drop = value;
  if (c.caster) drop += c.caster->GetSpecialtySpellBonus(SPELL_DEFENCE_SPLIT, target.traits.level, value);
  // The loss never exceeds the defence still there: with a drop of 5 and a defence of 3, lost is 3
  // and the defence ends at 0. A defence already at or below zero is left as it is. The log
  // reports this clamped loss, not the spell's nominal value.
  const int lost = static_cast<int>(std::clamp<int64_t>(drop, 0, std::max(0, target.traits.defence)));
  target.traits.defence -= lost;
  PlayAnimationOnStack(spellTraits[SPELL_DEFENCE_SPLIT].animation, &target, EFFECT_DELAY, false);
  target.ApplySpellEffect(SPELL_DEFENCE_SPLIT, c.power, c.level, c.caster);
  AddLogText(FormatText(GeneralText(TEXT_DEFENCE_SPLIT), lost));
}

void CombatManager::TeleportStack(CombatStack& stack, int destination) {
  if (!IsFieldHex(destination)) return;
  // The cross-fade needs a shown battle drawn straight to the window; with a separate drawTarget
  // the new position is simply drawn.
  const bool toScreen = !IsHidden() && !drawTarget && heroWindowManager;
  if (!IsHidden()) DrawBattlefield(true);
  // Saved while the stack still stands at its old place, to give the cross-fade its starting
  // picture.
  if (toScreen) heroWindowManager->SaveRegion(0, 0, FIELD_WIDTH, FIELD_HEIGHT);
  // Has to happen while stack.hex still names the old position; the new hexes are filled only
  // after the field is changed.
  ClearStackFromHexes(stack);
  stack.RemoveSpellEffect(SPELL_BIND);
  int head = destination;
  // For a two-hex stack CanStandAt may move the head so that both halves fit. When it refuses,
  // head is set back to the destination, whatever was written to it.
  if (stack.IsTwoHex() && !stack.CanStandAt(destination, true, &head)) head = destination;
  stack.hex = head;
  PutStackOnHexes(stack, head);
  // Everything the rules depend on is done by now, so a hidden battle ends with the same position
  // as a shown one.
  if (IsHidden()) return;
  redrawMarks[static_cast<size_t>(stack.side)][static_cast<size_t>(stack.slot)] = 1;
  DrawBattlefield(!toScreen);
  if (toScreen) heroWindowManager->CrossFadeRegion(0, 0, FIELD_WIDTH, FIELD_HEIGHT, -1);
}

// --- Looks ------------------------------------------------------------------------------------

void CombatManager::GlowMarkedStacks() {
  // Purely a matter of looks: a hidden battle leaves before a flag or tint is touched.
  if (IsHidden()) return;
  // Runs a step over the living marked stacks. The marks do not change during the glow, so the
  // stacks given the tint flag at the start are the ones that lose it at the end.
  auto each = [&](auto&& f) {
    for (auto& row : stacks)
      for (CombatStack& s : row)
        if (s.IsAlive() && Mark(*this, s)) f(s);
  };
  each([](CombatStack& s) { s.traits.flags |= STACK_TINT_HUE; });
  for (int step = 0; step < 2 * FADE_STEPS; ++step) {
    // Rises and falls again over 20 steps: 0.0 at step 0, 0.5 at step 5, 1.0 at step 10 and 0.1 at
    // step 19.
    const float level = step < FADE_STEPS ? 0.1f * step : 1.0f - 0.1f * (step - FADE_STEPS);
    each([&](CombatStack& s) {
      s.tintValue = level;
      redrawMarks[static_cast<size_t>(s.side)][static_cast<size_t>(s.slot)] = 1;
    });
    DrawBattlefield(true, false, false, EFFECT_DELAY / 2, true, true);
  }
  // Removes the flag and the value together, so no tint lingers on the stacks once the glow is
  // over.
  each([](CombatStack& s) {
    s.traits.flags &= ~STACK_TINT_HUE;
    s.tintValue = 0.0f;
  });
}

void CombatManager::FadeToStone(CombatStack& stack) {
  if (IsHidden()) return;
  stack.traits.flags |= STACK_TINT_SATURATION;
  for (int step = 0; step < FADE_STEPS; ++step) {
    // Falls from 1.0 at step 0 to 0.1 at step 9; the value 0 is set only after the flag is gone.
    stack.tintValue = 1.0f - 0.1f * step;
    redrawMarks[static_cast<size_t>(stack.side)][static_cast<size_t>(stack.slot)] = 1;
    DrawBattlefield(true, false, false, EFFECT_DELAY / 2, true, true);
  }
  stack.traits.flags &= ~STACK_TINT_SATURATION;
  stack.tintValue = 0.0f;
}
