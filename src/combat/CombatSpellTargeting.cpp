// Choosing a spell in battle: the spell book's refusals, the spell turned into the cast action
// by what it needs (nothing, a stack, an obstacle, room for a wall, two hexes), the validity
// tests that the pickers and the computer players share, the stacks a raising spell works on,
// the texts of refused and accepted hexes, and the redirection of a spell aimed at a stack
// that turns spells aside. The pickers themselves are in CombatSpellTargeting_Pickers.cpp.
#include <algorithm>

#include "combat/CombatActionMsg.h"
#include "combat/CombatManager.h"
#include "combat/TCombatWindow.h"
#include "engine/core/FormatString.h"
#include "engine/core/Random.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/MouseManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "screens/TSpellBookDialog.h"
#include "world/Army.h"
#include "world/Hero.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/SpellTraits.h"

namespace {

constexpr int ARTIFACT_NO_MAGIC = 126;      // neither side casts while it is worn
constexpr int ARTIFACT_LOW_MAGIC = 83;      // spells of level 3 and above stay in the book
constexpr int LOW_MAGIC_LEVEL = 3;
// Returned by the spell book when no spell was chosen.
constexpr int BOOK_CLOSED = 30721;
constexpr int MOST_STACKS = 20;             // a side with this many stacks gets no more

// Spells the selection treats apart.
enum : int {
  // The values index spellTraits, so they must agree with that table's order. The four area spells
  // are reached as SPELL_RING + 0 to + 3, and the summons likewise from SPELL_FIRST_SUMMON.
  SPELL_QUAGMIRE = 10,
  SPELL_MINES = 11,
  SPELL_FORCE_FIELD = 12,
  SPELL_FIRE_WALL = 13,
  SPELL_EARTHQUAKE = 14,
  SPELL_CHAIN = 19,
  SPELL_RING = 20,
  SPELL_LAST_AREA = 23,
  SPELL_SHIELD_BREAKER = 34,
  SPELL_DISPEL = 35,
  SPELL_REVIVE = 38,
  SPELL_REANIMATE = 39,
  SPELL_SACRIFICE = 40,
  SPELL_PANIC = 57,
  SPELL_MADNESS = 59,
  SPELL_TELEPORT = 63,
  SPELL_CLEAR_OBSTACLE = 64,
  SPELL_MIRROR = 65,
  SPELL_FIRST_SUMMON = 66,
  SPELL_LAST_SUMMON = 69,
};

// Indexed by spell - 66, so the order matters: spell 67 gives creature 113.
constexpr int SUMMONED_CREATURES[] = {114, 113, 115, 112};  // by spell 66-69

// A mask of several bits; a spell with at least one of them set is treated as aimed at stacks.
constexpr int32_t SPELL_FLAG_STACK = 0x10070;   // aimed at (or affecting) stacks
constexpr int32_t SPELL_FLAG_OBSTACLE = 0x100;  // aimed at an obstacle's hex
// Includes HEX_FIRE_WALL, which the obstacle test takes out again at level 2.
constexpr int32_t HEX_SPELL_OBSTACLES = 0x3c;   // quicksand, mines, fire walls, force fields
constexpr int32_t HEX_FIRE_WALL = 0x10;

// General texts.
enum : int {
  TEXT_NOT_A_TARGET = 24,
  TEXT_CAST_HERE = 27,
  TEXT_CAST_ON = 28,
  TEXT_SHIELDED = 171,
  TEXT_HARMS_OWN = 172,
  TEXT_HELPS_ENEMY = 178,
  TEXT_CANNOT_RAISE = 180,
  TEXT_UNTOUCHED = 181,
  TEXT_NO_ROOM = 182,
  TEXT_NO_SIEGE = 183,
  TEXT_TOO_MANY_STACKS = 184,
  TEXT_NO_TARGET = 186,
  TEXT_LOW_MAGIC = 537,
  TEXT_FIELD_FORBIDS = 538,
  TEXT_OTHER_SUMMONED = 539,
  TEXT_HIS = 540,
  TEXT_HER = 541,
  TEXT_SACRIFICE_FIRST = 549,
  TEXT_SACRIFICE_SECOND = 550,
  TEXT_CLEAR_OBSTACLE = 551,
  TEXT_NO_MAGIC = 684,
  TEXT_CURSED_FIELD = 685,
  TEXT_TELEPORT_HERE = 26,
};

// Indexes the table unchecked, so callers test the id with ValidSpell first or pass a constant.
const std::string& SpellName(int spell) { return spellTraits[static_cast<size_t>(spell)].name; }

bool ValidSpell(int spell) { return spell >= 0 && spell < NUM_SPELLS; }

int Column(int hex) { return hex % COMBAT_COLUMNS; }
int Row(int hex) { return hex / COMBAT_COLUMNS; }


// Looks at the heroes of both sides, since the artifacts asked about bind friend and enemy alike.
// Gives the first wearer, or null.
const Hero* WearerOf(const CombatManager& cm, int artifact) {
  for (const Hero* h : cm.heroes)
    if (h && h->HasArtifact(artifact)) return h;
  return nullptr;
}

}  // namespace

void ShowBattleMessage(const std::string& text) {
  // Without a window manager the text goes to the hook instead, and is dropped if none is set.
  if (heroWindowManager)
    ShowMessageBox(text.c_str(), MESSAGE_BOX_STYLE_OK, -1, -1, COMPONENT_NONE, 0, COMPONENT_NONE, 0, -1, 0,
                   COMPONENT_NONE, 0);
  else if (messageBoxHooks.shown)
    messageBoxHooks.shown(text);
}

// --- The spell book ----------------------------------------------------------------------------

int CombatManager::OpenCombatSpellBook() {
  // Each refusal shows its own message and returns -1, the value SelectSpell ignores. Refusals
  // that hold for all spells come before the book opens.
  const int side = actingSide & 1;
  Hero* hero = heroes[static_cast<size_t>(side)];
  if (!hero) return -1;
  if (cursedGround) {
    ::ShowBattleMessage(GeneralText(TEXT_CURSED_FIELD));
    return -1;
  }
  if (spellsBlocked) {
    ::ShowBattleMessage(GeneralText(TEXT_FIELD_FORBIDS));
    return -1;
  }
  if (const Hero* wearer = WearerOf(*this, ARTIFACT_NO_MAGIC)) {
    ::ShowBattleMessage(FormatText(GeneralText(TEXT_NO_MAGIC), wearer->name, artifactTraits[ARTIFACT_NO_MAGIC].name));
    return -1;
  }
  // The hook gets the enemy's army and whether the ground is magic. With no hook set, the book
  // counts as closed.
  const int chosen = runSpellBook ? runSpellBook(*hero, armies[static_cast<size_t>(1 - side)], magicGround != 0)
                                  : BOOK_CLOSED;
  if (chosen == BOOK_CLOSED || !ValidSpell(chosen)) return -1;
  // Can be tested only now, because it depends on the level of the chosen spell: level 2 passes,
  // level 3 is refused while either hero wears the artifact.
  if (spellTraits[static_cast<size_t>(chosen)].level >= LOW_MAGIC_LEVEL && WearerOf(*this, ARTIFACT_LOW_MAGIC)) {
    ::ShowBattleMessage(FormatText(GeneralText(TEXT_LOW_MAGIC), artifactTraits[ARTIFACT_LOW_MAGIC].name, hero->name));
    return -1;
  }
  return chosen;
}

// Takes the same arguments the runSpellBook hook is called with and opens the book in its battle
// mode.
int CombatManager::RunBattleSpellBook(Hero& hero, const Army* enemyArmy, bool expert) {
  return RunSpellBook(hero, SPELL_BOOK_BATTLE, enemyArmy, expert);
}

// --- The selection -----------------------------------------------------------------------------

int CombatManager::SpellSchoolLevel(int spell, int side) const {
  // A side without a hero casts at level 0. The clamp keeps the result between 0 and 3, the range
  // the effect tables are indexed by.
  const Hero* hero = side == 0 || side == 1 ? heroes[static_cast<size_t>(side)] : nullptr;
  if (!hero || !ValidSpell(spell)) return 0;
  return std::clamp(hero->GetSchoolLevel(spellTraits[static_cast<size_t>(spell)].schools, magicGround != 0), 0, 3);
}

// Scans from hex 0 and returns the first hex that passes the strict test, or -1. SelectSpell uses
// it only to learn whether there is a target at all, before a picker is started.
int CombatManager::FindFirstSpellTarget(int spell, int level, int side) {
  for (int hex = 0; hex < NUM_COMBAT_HEXES; ++hex) {
    if (IsInEdgeColumn(hex)) continue;
    if (spell == SPELL_CHAIN) {
      // The caster's own stacks do not count as targets here, so the search fails if they are the
      // only ones.
      const CombatStack* there = GetStackOnHex(hex);
      if (there && there->side == side) continue;
    }
    if (IsValidSpellTarget(spell, level, hex, side, true)) return hex;
  }
  return -1;
}

// Turns the chosen spell into currentAction: param1 is the spell, param2 the hex aimed at and
// param3 the hex it is turned aside to. An id of -1 leaves the current action alone; otherwise the
// action is cleared first, so a refused spell leaves ACTION_NONE unless its branch had already set
// it.
void CombatManager::SelectSpell(int spell) {
  if (spell == -1) return;
  currentAction = {ACTION_NONE, -1, -1, -1};
  if (!ValidSpell(spell)) return;
  const int side = actingSide & 1;
  const int level = SpellSchoolLevel(spell, side);
  const CombatAction complete{ACTION_CAST_SPELL, spell, -1, -1};
  // The search that stack and obstacle spells start with: the action takes the spell once
  // some hex qualifies.
  auto search = [&]() {
    // Shows the message only when no hex qualifies; a picker the player abandons later gives none
    // here.
    if (FindFirstSpellTarget(spell, level, side) < 0) {
      ::ShowBattleMessage(GeneralText(TEXT_NO_TARGET));
      return false;
    }
    currentAction = complete;
    return true;
  };
  bool refused = false;
  switch (spell) {
    case SPELL_QUAGMIRE:
      currentAction = complete;
      break;
    case SPELL_MINES:
    case SPELL_EARTHQUAKE: {
      // Mines are refused while an enemy stands on its home ground, the earthquake outside a siege.
      const bool refusedHere = spell == SPELL_MINES ? nativeTerrain[static_cast<size_t>(1 - side)] != 0 : siegeLevel == 0;
      if (refusedHere)
        ::ShowBattleMessage(GeneralText(spell == SPELL_MINES ? TEXT_NO_TARGET : TEXT_NO_SIEGE));
      else
        currentAction = complete;
      break;
    }
    case SPELL_FORCE_FIELD:
    case SPELL_FIRE_WALL:
      // No search is made for a wall spell. The action is set first and the picker then works on
      // it.
      currentAction = complete;
      RunSpellPicker(PICK_WALL, spell, level);
      break;
    case SPELL_RING:
    case SPELL_RING + 1:
    case SPELL_RING + 2:
    case SPELL_LAST_AREA:
    case SPELL_MADNESS:
      currentAction = complete;
      RunSpellPicker(PICK_GENERAL, spell, level);
      break;
    case SPELL_SACRIFICE:
      currentAction = complete;
      // The victim is asked for only after a target was accepted, because || stops at the first
      // refusal.
      refused = !RunSpellPicker(PICK_SACRIFICE_TARGET, spell, level) ||
                !RunSpellPicker(PICK_SACRIFICE_VICTIM, spell, level);
      break;
    case SPELL_PANIC:
      break;
    case SPELL_TELEPORT:
      // Three steps in order: some stack must qualify, then one is picked, then its destination.
      // Each runs only if the one before succeeded.
      refused = !search() || !RunSpellPicker(PICK_TELEPORT_STACK, spell, level) ||
                !RunSpellPicker(PICK_TELEPORT_DESTINATION, spell, level);
      break;
    case SPELL_CLEAR_OBSTACLE:
      refused = !search() || !RunSpellPicker(PICK_GENERAL, spell, level);
      break;
    case SPELL_MIRROR:
      // The limit is tested before the search, so a full side is told about its number of stacks
      // and not that there is no target.
      if (stackCounts[static_cast<size_t>(side)] >= MOST_STACKS) {
        ::ShowBattleMessage(FormatText(GeneralText(TEXT_TOO_MANY_STACKS), stackCounts[static_cast<size_t>(side)]));
        refused = true;
      } else {
        refused = !search() || !RunSpellPicker(PICK_GENERAL, spell, level);
      }
      break;
    case SPELL_FIRST_SUMMON:
    case SPELL_FIRST_SUMMON + 1:
    case SPELL_FIRST_SUMMON + 2:
    case SPELL_LAST_SUMMON:
      // The hex is found later, by FindSummonHex, so no picker is needed.
      if (CanSideSummon(spell, side)) {
        currentAction = complete;
      } else {
        const Hero* hero = heroes[static_cast<size_t>(side)];
        const int summoned = summonedKind[static_cast<size_t>(side)];
        // The masculine text is also used when there is no hero or the hero's id is outside the
        // table.
        const bool his = !hero || hero->id < 0 || hero->id >= NUM_HEROES || heroTraits[hero->id].battleVariant == 0;
        ::ShowBattleMessage(FormatText(GeneralText(TEXT_OTHER_SUMMONED), hero ? hero->name : "",
                        summoned >= 0 ? GetCreatureName(summoned, 2) : std::string(),
                        GeneralText(his ? TEXT_HIS : TEXT_HER)));
      }
      break;
    default:
      if (!search()) break;
      if (!SpellNeedsTargetAtLevel(spell, level)) break;  // cast on every stack it may affect
      // Redirection is rolled once a hex was accepted; a spell cast on every stack has no single
      // target to turn aside.
      if (RunSpellPicker(PICK_GENERAL, spell, level)) RollSpellRedirection();
      break;
  }
  // For these four spells a refusal leaves the cursor as it is. In every other case, accepted or
  // refused, it goes back to the combat pointer.
  const bool keepsCursor = refused && (spell == SPELL_SACRIFICE || spell == SPELL_TELEPORT ||
                                       spell == SPELL_CLEAR_OBSTACLE || spell == SPELL_MIRROR);
  if (!keepsCursor) {
    cursorFrame = CURSOR_POINTER;
    cursorSet = CURSOR_SET_COMBAT;
    if (mouseManager) mouseManager->SetCursor(CURSOR_POINTER, CURSOR_SET_COMBAT);
  }
}

// Applies to a spell aimed at a living enemy stack that has the redirecting effect. The new hex
// goes into param3, while param2 keeps the hex the caster chose.
void CombatManager::RollSpellRedirection() {
  const int spell = currentAction.param1, side = actingSide & 1;
  if (currentAction.kind != ACTION_CAST_SPELL || spell == SPELL_DISPEL) return;
  const int hex = currentAction.param2;
  // Raising spells may point at a corpse, which GetStackOnHex would not give, so the target is
  // found the way the validity test finds it.
  const CombatStack* target = spell == SPELL_REVIVE || spell == SPELL_SACRIFICE ? FindStackToResurrect(side, hex)
                              : spell == SPELL_REANIMATE                       ? FindStackToReanimate(side, hex)
                                                                               : GetStackOnHex(hex);
  if (!target || target->side == side || !target->IsAlive() || !target->HasEffect(EFFECT_REDIRECT)) return;
  // A chance of 20 lets rolls 1 to 20 through, so 20 in 100 are turned aside; 0 never redirects
  // and 100 does each time.
  if (RandomInRange(1, 100) > target->params.redirectChance) return;
  RandomBag bag(0, stackCounts[static_cast<size_t>(side)] - 1);
  // Draws the caster's own stacks in random order until a living one turns up. If there is none,
  // param3 is left unset.
  for (int i = bag.Draw(); i >= 0; i = bag.Draw()) {
    const CombatStack* s = GetStack(side, i);
    if (s && s->IsAlive()) {
      currentAction.param3 = s->hex;
      return;
    }
  }
}

// --- What a spell may be aimed at --------------------------------------------------------------

std::vector<int> CombatManager::SpellWallHexes(int spell, int level, int hex, int side) {
  // The chosen hex comes first, and level 2 adds a third hex. The results are not checked against
  // the field, so a caller must do that before using them as indexes.
  std::vector<int> shape{hex};
  const bool wide = level >= 2;
  if (spell == SPELL_FIRE_WALL) {
    const bool oddRow = Row(hex) % 2 != 0;
    // From hex 60 in an odd row the second hex is 43 for side 0 and 42 for side 1, and the third
    // is 26.
    shape.push_back(hex - (oddRow ? 17 : 16) - (side == 1 ? 1 : 0));
    if (wide) shape.push_back(hex - 34);
  } else {
    // The force field leans the other way: an offset hex in an even row above an odd row lies
    // one hex further left.
    for (int offset : {-16, -34}) {
      if (offset == -34 && !wide) break;
      int h = hex + offset;
      // From hex 60 in an odd row, 60 - 16 = 44 lies in an even row and becomes 43, while 60 - 34
      // = 26 lies in an odd row and stays.
      if (Row(hex) % 2 != 0 && Row(h) % 2 == 0) --h;
      shape.push_back(h);
    }
  }
  return shape;
}

// The spell's flags decide the test: a stack at the hex, an obstacle, or room for each hex of a
// wall. A spell of none of these kinds accepts any hex on the field.
bool CombatManager::IsValidSpellTarget(int spell, int level, int hex, int side, bool strict) {
  if (!IsFieldHex(hex) || !ValidSpell(spell)) return false;
  const int32_t flags = spellTraits[static_cast<size_t>(spell)].flags;
  if (flags & SPELL_FLAG_STACK) {
    CombatStack* stack = nullptr;
    // Only the strict test looks for a fallen stack for the sacrifice. Without strict it takes
    // whatever stands on the hex, as choosing the victim needs.
    if (spell == SPELL_REVIVE || (spell == SPELL_SACRIFICE && strict))
      stack = FindStackToResurrect(side, hex);
    else if (spell == SPELL_REANIMATE)
      stack = FindStackToReanimate(side, hex);
    else
      stack = GetStackOnHex(hex);
    // The stack may be null here, so CanSpellAffect also decides about an empty hex.
    return CanSpellAffect(spell, side, stack, strict);
  }
  const CombatHex& cell = hexes[static_cast<size_t>(hex)];
  if (flags & SPELL_FLAG_OBSTACLE) {
    if (cell.obstacle == HEX_NONE) return false;
    // Below level 2 no spell-made obstacle can be removed. At level 2 the mask is 0x3c without
    // 0x10, that is 0x2c, so fire walls can go too; level 3 removes them all.
    if (level < 2) return (cell.flags & HEX_SPELL_OBSTACLES) == 0;
    if (level == 2) return (cell.flags & HEX_SPELL_OBSTACLES & ~HEX_FIRE_WALL) == 0;
    return true;
  }
  if (spell == SPELL_FIRE_WALL || spell == SPELL_FORCE_FIELD) {
    // IsFieldHex has to come first: a wall near the top gives negative hexes, and the later tests
    // index the field with them.
    for (int h : SpellWallHexes(spell, level, hex, side))
      if (!IsFieldHex(h) || IsInEdgeColumn(h) || (hexes[static_cast<size_t>(h)].flags & HEX_TAKEN_MASK) || GetStackOnHex(h))
        return false;
  }
  return true;
}

// The stack must be able to stand at the new hex. Crossing the moat takes level 2 and passing
// walls level 3.
bool CombatManager::IsValidTeleportTarget(const CombatStack& stack, int hex) {
  if (!IsFieldHex(hex) || hex == stack.hex || !stack.CanStandAt(hex, false, nullptr)) return false;
  const int level = SpellSchoolLevel(SPELL_TELEPORT, actingSide & 1);
  // The hex number itself is compared, not its column, so the table must hold one hex number per
  // row.
  auto beforeMoat = [](int h) { return h < MOAT_COLUMN[static_cast<size_t>(Row(h))]; };
  // The moat bars the way only when start and destination lie on different sides of it.
  if (hasMoat && IsFieldHex(stack.hex) && beforeMoat(stack.hex) != beforeMoat(hex) && level < 2) return false;
  if (!IsLineClearOfWalls(stack.hex, hex) && level < 3) return false;
  return true;
}

CombatStack* CombatManager::FindStackToResurrect(int side, int hex) { return FindStackToRaise(side, hex, STACK_LIVING); }

CombatStack* CombatManager::FindStackToReanimate(int side, int hex) { return FindStackToRaise(side, hex, STACK_UNDEAD); }

// Serves both kinds of raising; creatureFlag selects living or undead. The result is a standing
// stack below its starting size or a fallen one with room to stand up, and null means nothing can
// be raised.
CombatStack* CombatManager::FindStackToRaise(int side, int hex, int32_t creatureFlag) {
  if (!IsFieldHex(hex) || (side != 0 && side != 1)) return nullptr;
  // A stack standing on the hex covers the corpses under it.
  if (CombatStack* standing = GetStackOnHex(hex))
    return standing->side == side && standing->HasFlag(creatureFlag) && standing->count < standing->startCount ? standing
                                                                                                              : nullptr;
  const CombatHex& cell = hexes[static_cast<size_t>(hex)];
  if (cell.flags & HEX_BLOCKED) return nullptr;
  // The body must have room again: the half of a two-hex creature needs its other half's hex.
  auto roomAt = [this](int h) {
    return IsFieldHex(h) && !IsInEdgeColumn(h) && !(hexes[static_cast<size_t>(h)].flags & HEX_BLOCKED) && !GetStackOnHex(h);
  };
  // Goes from the last corpse down, so the one on top is found first. Corpses of the other side or
  // the wrong kind are passed over.
  for (int i = std::min(cell.corpseCount, MAX_CORPSES_PER_HEX) - 1; i >= 0; --i) {
    const CombatCorpse& c = cell.corpses[static_cast<size_t>(i)];
    CombatStack* dead = GetStack(c.side, c.slot);
    if (c.side != side || !dead || !dead->IsDead() || dead->creatureId < 0 || !dead->HasFlag(creatureFlag)) continue;
    // Part 0 needs the hex to its right and part 1 the hex to its left. A matching body without
    // room ends the search, so a corpse below it is not offered instead.
    if (c.part == 0 && (Column(hex) + 1 >= COMBAT_COLUMNS || !roomAt(hex + 1))) return nullptr;
    if (c.part == 1 && (Column(hex) == 0 || !roomAt(hex - 1))) return nullptr;
    return dead;
  }
  return nullptr;
}

int CombatManager::SummonedCreatureOfSpell(int spell) {
  if (spell < SPELL_FIRST_SUMMON || spell > SPELL_LAST_SUMMON) return -1;
  return SUMMONED_CREATURES[spell - SPELL_FIRST_SUMMON];
}

// A side may have only one kind of summoned creature in a battle, and it needs a free stack slot:
// at 20 stacks it is refused.
bool CombatManager::CanSideSummon(int spell, int side) const {
  if (side != 0 && side != 1) return false;
  if (stackCounts[static_cast<size_t>(side)] >= MOST_STACKS) return false;
  const int summoned = summonedKind[static_cast<size_t>(side)];
  // A negative value means this side has summoned nothing yet.
  if (summoned < 0) return true;
  return summoned == SummonedCreatureOfSpell(spell);
}

// --- The texts of refused and accepted hexes ---------------------------------------------------

std::string CombatManager::GetSpellRefusalText(int spell, int hex, int defaultText) {
  // The first reason that fits is given, from the most specific down, and the default text when
  // none does.
  const std::string fallback = GeneralText(defaultText);
  if (!ValidSpell(spell)) return fallback;
  const SpellTraits& traits = spellTraits[static_cast<size_t>(spell)];
  if (!(traits.flags & SPELL_FLAG_STACK)) {
    if (spell == SPELL_FORCE_FIELD || spell == SPELL_FIRE_WALL)
      return FormatText(GeneralText(TEXT_NO_ROOM), traits.name);
    return fallback;
  }
  const CombatStack* stack = GetStackOnHex(hex);
  if (!stack) return fallback;
  const int side = actingSide & 1;
  // Only spells below the dispel level are stopped: with level 4, a spell of level 3 gets this
  // text and one of level 4 goes on to the next test.
  if (stack->HasEffect(EFFECT_DISPEL) && traits.level < stack->params.dispelLevel)
    return FormatText(GeneralText(TEXT_SHIELDED), SpellName(SPELL_SHIELD_BREAKER),
                      GetCreatureName(stack->creatureId, stack->count));
  const bool own = stack->GetControllingSide() == side;
  // A negative kind marks a harmful spell and a positive one a helpful spell; 0 gets neither text.
  // The controlling side decides what counts as own.
  if (traits.kind < 0 && own) return FormatText(GeneralText(TEXT_HARMS_OWN), traits.name);
  if (traits.kind > 0 && !own) return FormatText(GeneralText(TEXT_HELPS_ENEMY), traits.name);
  // An effectiveness of zero or less means the creature cannot be affected; raising spells have
  // their own wording for it.
  if (SpellEffectivenessOnCreature(spell, stack->creatureId, heroes[static_cast<size_t>(side)],
                                   stack->GetSideHero()) <= 0.0f) {
    const std::string plural = GetCreatureName(stack->creatureId, 2);
    if (spell == SPELL_REVIVE || spell == SPELL_REANIMATE || spell == SPELL_SACRIFICE)
      return FormatText(GeneralText(TEXT_CANNOT_RAISE), traits.name, plural);
    return FormatText(GeneralText(TEXT_UNTOUCHED), plural, traits.name);
  }
  return fallback;
}

void CombatManager::ShowSpellRefusalText(int spell, int hex, int defaultText) {
  if (IsHidden() || !combatWindow) return;
  combatWindow->AddLogText(GetSpellRefusalText(spell, hex, defaultText), false, false);
}

// Builds the text for an accepted hex. The spells with fixed wording are dealt with first, and an
// invalid id gives an empty string.
std::string CombatManager::GetSpellTargetStatus(int spell, int hex, bool firstStep) {
  if (!ValidSpell(spell)) return {};
  const std::string& name = SpellName(spell);
  if (spell == SPELL_FORCE_FIELD || spell == SPELL_FIRE_WALL || (spell >= SPELL_RING && spell <= SPELL_LAST_AREA))
    return FormatText(GeneralText(TEXT_CAST_HERE), name);
  if (spell == SPELL_SACRIFICE) {
    if (firstStep) return GeneralText(TEXT_SACRIFICE_FIRST);
    const CombatStack* victim = GetStackOnHex(hex);
    return FormatText(GeneralText(TEXT_SACRIFICE_SECOND), victim ? GetCreatureName(victim->creatureId, victim->count)
                                                                 : std::string());
  }
  // The stack step of a teleport falls through to the general text below, which names the stack.
  if (spell == SPELL_TELEPORT && spellPick.destinationStep) return GeneralText(TEXT_TELEPORT_HERE);
  if (spell == SPELL_CLEAR_OBSTACLE) return GeneralText(TEXT_CLEAR_OBSTACLE);
  const int side = actingSide & 1;
  // Uses the same lookup as the validity test, so for a corpse the text names the fallen stack
  // that would rise.
  const CombatStack* stack = spell == SPELL_REVIVE      ? FindStackToResurrect(side, hex)
                             : spell == SPELL_REANIMATE ? FindStackToReanimate(side, hex)
                                                        : GetStackOnHex(hex);
  if (!stack) return FormatText(GeneralText(TEXT_CAST_HERE), name);
  return FormatText(GeneralText(TEXT_CAST_ON), name, GetCreatureName(stack->creatureId, stack->count));
}

// Like the refusal text, this goes to the combat window's log, and nothing is built when the
// battle is hidden or has no window.
void CombatManager::ShowSpellTargetStatus(int spell, int hex, bool firstStep) {
  if (IsHidden() || !combatWindow) return;
  combatWindow->AddLogText(GetSpellTargetStatus(spell, hex, firstStep), false, false);
}

// --- Areas -------------------------------------------------------------------------------------

std::vector<int> CombatManager::SpellAreaHexes(int spell, int centre, int level) const {
  std::vector<int> area;
  if (spell == SPELL_MADNESS)
    CollectShapeHexes(centre, level, area);
  else
    CollectAreaHexes(centre, spell == SPELL_RING + 2 ? 2 : 1, spell != SPELL_RING, area);
  return area;
}

