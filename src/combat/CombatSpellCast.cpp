// The cast of a spell in battle, whoever casts it: a hero from the spell book (the player's
// choice or the computer's), a creature using its ability, or an effect a blow left pending on a
// stack. Around the effect itself (CombatSpellCast_Effects.cpp) every cast runs the same steps:
// a hero is checked, may be watched by the enemy hero learning the spell, pays, raises the
// hand; the spell may be turned to another stack and resisted by the stack it is aimed at; and
// at the end the stacks stand again, the hero lowers the hand and the enemy's mana-drinking
// creatures take their share of the spent points.
//
// Every rule draw (learning, resistance, the effect rolls) comes from the shared generator in
// the same order whether the battle is shown or hidden, so both machines of a network battle and
// a hidden battle come to the same end.
#include <algorithm>
#include <cstdint>

#include "combat/CombatManager.h"
#include "combat/CombatSpellIds.h"
#include "combat/TCombatWindow.h"
#include "engine/core/FormatString.h"
#include "engine/core/Random.h"
#include "engine/gfx/Sprite.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/media/SoundManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TWidget.h"
#include "world/Army.h"
#include "world/Hero.h"
#include "world/tables/SpellTraits.h"

using namespace combat_spell;

namespace {

constexpr int SKILL_EAGLE_EYE = 11;
constexpr int32_t SPELL_FLAG_DURATION_BONUS = 0x4;
constexpr int ANIM_RESISTED = 78;
constexpr int ANIM_DRAIN = 76, ANIM_FILL = 75;
constexpr int CREATURE_MANA_DRINKER = 43;
constexpr int DRAIN_COST_DIVISOR = 5;
constexpr int EFFECT_DELAY = 100;
constexpr int SOUND_WAIT_MS = 3000;

// The hero picture's casting group and how many of its frames raise the hand; the rest lower
// it again after the spell.
constexpr int HERO_CAST_GROUP = 4;
constexpr int HERO_CAST_RAISE_FRAMES = 3;
constexpr int HERO_CAST_FRAME_MS = 100;

enum : int {
  TEXT_RESISTED = 190,
  TEXT_RESIST_MANY = 144,
  TEXT_RESIST_ONE = 145,
  TEXT_HERO_CASTS_ON = 196,
  TEXT_HERO_CASTS = 197,
  TEXT_CANNOT_CAST = 542,
  TEXT_DRAIN_ONE = 112,
  TEXT_DRAIN_MANY = 113,
  TEXT_CREATURE_CASTS_ONE = 566,
  TEXT_CREATURE_CASTS_MANY = 567,
  TEXT_CREATURE_CASTS_ON = 568,
};

// The cast lines of the creatures' own spells: the line for one creature and for more (the
// same when the count does not matter).
struct CreatureCastLine {
  int spell;
  int one;
  int many;
};
constexpr CreatureCastLine CREATURE_CAST_LINES[] = {
    {42, 558, 558}, {62, 557, 557}, {70, 559, 560}, {71, 562, 563}, {72, 561, 561},
    {73, 554, 555}, {74, 564, 565}, {75, 552, 553}, {78, 556, 556},
};

bool ValidSpell(int spell) { return spell >= 0 && spell < NUM_SPELLS; }

std::string NameOf(const CombatStack& s) { return GetCreatureName(s.creatureId, s.count); }

}  // namespace

// --- The cast ---------------------------------------------------------------------------------

void CombatManager::CastSpell(int spell, int hex, bool creatureCast, int secondHex, int level, int power) {
  if (!ValidSpell(spell)) return;
  const SpellTraits& traits = spellTraits[static_cast<size_t>(spell)];
  const int side = actingSide & 1;
  const bool forced = magicGround != 0;
  Hero* caster = creatureCast ? nullptr : heroes[static_cast<size_t>(side)];
  Hero* enemy = heroes[static_cast<size_t>(1 - side)];
  if (!creatureCast && !caster) return;
  if (!creatureCast && !CanSideCastSpells(side, true)) {
    if (!IsHidden()) ::ShowBattleMessage(FormatText(GeneralText(TEXT_CANNOT_CAST), caster->name));
    return;
  }

  SpellCast cast;
  cast.spell = spell;
  cast.side = side;
  cast.hex = hex;
  cast.secondHex = secondHex;
  cast.creatureCast = creatureCast;
  cast.caster = caster;
  cast.enemy = enemy;
  if (creatureCast) {
    cast.level = forced ? 3 : std::clamp(level, 0, 3);
    cast.power = power;
  } else {
    cast.level = std::clamp(caster->GetSpellSchoolLevel(spell, forced), 0, 3);
    cast.power = heroSpellPower[static_cast<size_t>(side)] +
                 (traits.flags & SPELL_FLAG_DURATION_BONUS ? caster->GetSpellDurationBonus() : 0);
  }
  cast.amount = traits.power * cast.power + traits.effect[static_cast<size_t>(cast.level)];
  if (IsFieldHex(hex) && SpellNeedsTargetAtLevel(spell, cast.level)) {
    if (spell == SPELL_REVIVE || spell == SPELL_SACRIFICE)
      cast.target = FindStackToResurrect(side, hex);
    else if (spell == SPELL_RAISE)
      cast.target = FindStackToReanimate(side, hex);
    else
      cast.target = GetStackOnHex(hex);
  }

  int cost = 0;
  if (!creatureCast) {
    // The enemy hero may learn what he watches, within his Eagle Eye's reach.
    if (enemy && spell < NUM_CASTABLE_SPELLS) {
      const int eye = enemy->GetSkillLevel(SKILL_EAGLE_EYE);
      if (eye > 0 && !enemy->learned[static_cast<size_t>(spell)] && traits.level <= eye + 1 &&
          RandomInRange(1, 100) <= static_cast<int>(enemy->GetEagleEyeChance() * 100.0f))
        spellsToLearn[static_cast<size_t>(1 - side)].insert(spell);
    }
    cost = caster->GetSpellCost(spell, armies[static_cast<size_t>(1 - side)], forced);
    caster->SpendSpellPoints(cost);
    heroHasCast[static_cast<size_t>(side)] = 1;
    if (sideIsHuman[static_cast<size_t>(side)] && !IsHidden() && heroWindowManager)
      heroWindowManager->SendEvent(EVENT_COMMAND, CMD_SET_FLAGS, COMBAT_CAST, WIDGET_UPDATE_SCREEN | WIDGET_DIMMED);
  }
  SetActingOutline(false);
  ClearTargetHighlight(true);
  if (!creatureCast) PlayHeroCastingPose(side, false);

  if (secondHex != -1 && spell != SPELL_TELEPORT && spell != SPELL_SACRIFICE) {
    if (cast.target) PlayAnimationOnStack(spellTraits[SPELL_RECOIL].animation, cast.target, EFFECT_DELAY, false);
    cast.target = GetStackOnHex(secondHex);
    cast.redirected = true;
  }

  bool resisted = false;
  if (!creatureCast && cast.target) {
    const double chance = GetSpellEffectChance(spell, side, cast.target, cast.redirected, true);
    resisted = RandomInRange(1, 100) > static_cast<int>(chance * 100.0);
    if (resisted && !IsHidden()) {
      PlayCombatSound("MagicRes.wav");
      AddLogText(FormatText(GeneralText(TEXT_RESISTED), NameOf(*cast.target),
                            GeneralText(cast.target->count == 1 ? TEXT_RESIST_ONE : TEXT_RESIST_MANY)));
      PlayAnimationOnStack(ANIM_RESISTED, cast.target, EFFECT_DELAY, false);
    }
  }
  if (!resisted) {
    PlayCombatSound(traits.sound);
    ApplySpellEffectOfCast(cast);
  }

  // Epilogue, resisted or not.
  ClearTransientStackState();
  if (!creatureCast) PlayHeroCastingPose(side, true);
  SetActingOutline(true);
  if (!creatureCast && enemy && cost >= DRAIN_COST_DIVISOR) DrainSpellPoints(1 - side, cost);
}

void CombatManager::ClearTransientStackState() {
  for (auto& side : stacks)
    for (CombatStack& s : side) {
      s.wasHit = 0;
      s.effectMarker = 0;
      s.attackPending = 0;
      s.shooting = 0;
      s.countShown = -1;
      s.drawOffsetX = s.drawOffsetY = 0;
      if (s.IsAlive() && s.animGroup != ANIM_GROUP_STANDING) {
        s.animGroup = ANIM_GROUP_STANDING;
        s.animFrame = 0;
      }
    }
}

void CombatManager::PlayHeroCastingPose(int side, bool lower) {
  if (IsHidden() || side < 0 || side >= COMBAT_SIDES) return;
  Sprite* sprite = heroSprites[static_cast<size_t>(side)];
  const int frames = sprite ? sprite->FrameCount(HERO_CAST_GROUP) : 0;
  if (frames <= 0) return;
  const int raise = std::min(HERO_CAST_RAISE_FRAMES, frames);
  heroAnimGroup[static_cast<size_t>(side)] = HERO_CAST_GROUP;
  for (int f = lower ? raise : 0; f < (lower ? frames : raise); ++f) {
    heroAnimFrame[static_cast<size_t>(side)] = f;
    extraRedraw[static_cast<size_t>(side) + 2] = 1;
    DrawBattlefield(true, false, false, HERO_CAST_FRAME_MS, true, true);
  }
  if (!lower) return;
  heroAnimGroup[static_cast<size_t>(side)] = 0;
  heroAnimFrame[static_cast<size_t>(side)] = 0;
  extraRedraw[static_cast<size_t>(side) + 2] = 1;
  DrawBattlefield(true);
}

// --- The enemy's mana drinkers ----------------------------------------------------------------

int CombatManager::CountManaDrinkers(int side) const {
  int64_t total = 0;
  for (const auto& row : stacks)
    for (const CombatStack& s : row)
      if (s.IsAlive() && s.creatureId == CREATURE_MANA_DRINKER && s.GetControllingSide() == side) total += s.count;
  return static_cast<int>(std::min<int64_t>(total, INT32_MAX));
}

int CombatManager::DrainSpellPoints(int side, int cost) {
  Hero* hero = side == 0 || side == 1 ? heroes[static_cast<size_t>(side)] : nullptr;
  const int drinkers = CountManaDrinkers(side);
  if (!hero || drinkers <= 0 || cost < DRAIN_COST_DIVISOR) return 0;
  // Never past what a hero may hold (a hero already above it keeps his points).
  const int before = hero->spellPoints;
  const int ceiling = std::max(HERO_MAX_SPELL_POINTS, before);
  hero->spellPoints = static_cast<int16_t>(std::min(before + cost / DRAIN_COST_DIVISOR, ceiling));
  const int gained = hero->spellPoints - before;
  if (IsHidden()) return gained;
  AddLogText(FormatText(GeneralText(drinkers == 1 ? TEXT_DRAIN_ONE : TEXT_DRAIN_MANY),
                        GetCreatureName(CREATURE_MANA_DRINKER, drinkers), gained));
  const int drained = 1 - side;
  const int corner[COMBAT_SIDES] = {0, COMBAT_COLUMNS - 1};
  const SoundPlay drain = PlaySound("MagChDrn.wav");
  PlayAnimationAtHex(ANIM_DRAIN, corner[drained], EFFECT_DELAY, false);
  const SoundPlay fill = PlaySound("MagChFil.wav");
  PlayAnimationAtHex(ANIM_FILL, corner[side], EFFECT_DELAY, false);
  if (drain.sample) WaitForSoundAndRelease(SOUND_WAIT_MS, drain.sample, drain.handle);
  if (fill.sample) WaitForSoundAndRelease(SOUND_WAIT_MS, fill.sample, fill.handle);
  return gained;
}

// --- The log ----------------------------------------------------------------------------------

std::string CombatManager::FormatSpellCastLine(bool creatureCast, int spell, const CombatStack* target) const {
  if (!ValidSpell(spell)) return {};
  const std::string& spellName = spellTraits[static_cast<size_t>(spell)].name;
  if (!creatureCast) {
    const Hero* hero = heroes[static_cast<size_t>(actingSide & 1)];
    const std::string heroName = hero ? hero->name : std::string();
    return target ? FormatText(GeneralText(TEXT_HERO_CASTS_ON), heroName, spellName, NameOf(*target))
                  : FormatText(GeneralText(TEXT_HERO_CASTS), heroName, spellName);
  }
  for (const CreatureCastLine& line : CREATURE_CAST_LINES) {
    if (line.spell != spell || !target) continue;
    const int text = target->count == 1 ? line.one : line.many;
    if (spell != SPELL_AGING) return FormatText(GeneralText(text), NameOf(*target));
    const int lost = static_cast<int>(target->maxHitPoints * static_cast<double>(target->params.hitPointFactor) + 0.95) -
                     target->traits.hitPoints;
    return FormatText(GeneralText(text), NameOf(*target), lost);
  }
  const CombatStack* acting = GetStack(actingStackSide, actingStackSlot);
  const int count = acting ? acting->count : 1;
  std::string line = FormatText(GeneralText(count == 1 ? TEXT_CREATURE_CASTS_ONE : TEXT_CREATURE_CASTS_MANY),
                                acting ? NameOf(*acting) : std::string(), spellName);
  if (target) line += FormatText(GeneralText(TEXT_CREATURE_CASTS_ON), NameOf(*target));
  return line;
}

void CombatManager::LogSpellCast(bool creatureCast, int spell, const CombatStack* target) {
  if (IsHidden()) return;
  AddLogText(FormatSpellCastLine(creatureCast, spell, target));
}
