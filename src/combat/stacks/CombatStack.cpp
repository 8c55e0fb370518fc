// CombatStack set-up, links, round and turn bookkeeping and the accessors. The damage rules
// are in CombatStack_Damage.cpp, the spell effects in CombatStack_Effects.cpp.
#include "combat/stacks/CombatStack.h"

#include <algorithm>
#include <cmath>

#include "combat/CombatManager.h"
#include "engine/core/FormatString.h"
#include "engine/gfx/Sprite.h"
#include "engine/media/Sample.h"
#include "engine/media/SoundManager.h"
#include "engine/res/ResourceManager.h"
#include "platform/Clock.h"
#include "world/Army.h"
#include "world/Hero.h"
#include "world/tables/HeroTraits.h"

namespace {

// Battlefield terrain on which the creatures of each town type fight at home.
constexpr int NATIVE_TERRAIN[NUM_TOWN_TYPES] = {2, 2, 3, 7, 0, 6, 5, 4};

// The top of the sprite's standing frame is measured from this line.
constexpr int SPRITE_BASE_LINE = 267;

// Sound slots.
enum : int { SOUND_MOVE, SOUND_ATTACK, SOUND_WINCE, SOUND_SHOT, SOUND_KILL, SOUND_DEFEND, SOUND_EXTRA1, SOUND_EXTRA2 };

struct MissileEntry {
  int creature;
  const char* sprite;
};
// Creatures that shoot the same missile repeat its sprite name. A shooter without an entry here
// gets no missile sprite at all, so a new shooting creature needs a row.
constexpr MissileEntry MISSILES[] = {
    {2, "plcbowx.def"},   {3, "plcbowx.def"},   {8, "cprzeax.def"},   {9, "cprzeax.def"},
    {18, "pelfx.def"},    {19, "pelfx.def"},    {29, "cprgre.def"},   {34, "pmagex.def"},
    {35, "pmagex.def"},   {74, "pmagex.def"},   {75, "pmagex.def"},   {41, "cprgtix.def"},
    {44, "cprgogx.def"},  {45, "cprgogx.def"},  {64, "PLICH.def"},    {65, "PLICH.def"},
    {76, "pmedusx.def"},  {77, "pmedusx.def"},  {88, "porchx.def"},   {89, "porchx.def"},
    {94, "PCYCLBX.def"},  {95, "PCYCLBX.def"},  {100, "pplizax.def"}, {101, "pplizax.def"},
    {118, "SMCatx.def"},  {119, "SMBalx.def"},
};

const char* MissileSprite(int creature) {
  for (const MissileEntry& m : MISSILES)
    if (m.creature == creature) return m.sprite;
  return nullptr;
}

// ceil(base x q / 20) for the creature specialty, in whole numbers so that 20 x 0.15 is 3.
int SpecialtyRaise(int base, int q) {
  // The sum stays in integers: base 6 with q 2 gives n = 12 and (12 + 19) / 20 = 1, the ceiling of
  // 0.6. A base of 0 or q of 0 raises nothing.
  const int n = base * q;
  // Integer division drops the fraction, which for a negative n is already the ceiling: n = -30
  // gives -(30 / 20) = -1.
  return n >= 0 ? (n + 19) / 20 : -(-n / 20);
}

// Keeps a link single when the same neighbour turns up in two directions, as a two-hex stack can.
// RemoveStackFromList takes out one entry per call, so a duplicate would outlive the unlinking.
void AddUnique(std::vector<CombatStack*>& list, CombatStack* stack) {
  if (std::find(list.begin(), list.end(), stack) == list.end()) list.push_back(stack);
}

}  // namespace

CombatStack::CombatStack() = default;

// Sounds and sprites are only forgotten here, not released, so a stack that loaded any must go
// through ReleaseResources first.
void CombatStack::Reset() {
  sounds.fill(nullptr);
  activeEffects = 0;
  effectRounds.fill(0);
  effectOrder.clear();
  params = StackEffectParams{};
  resetClock = platform::TimeGetTime();
  pendingEffect = -1;
  masterSlot = -1;
  copySlot = -1;
  armySlot = -1;
  countShown = -1;
  lifetime = -1;
  combatSprite = nullptr;
  missileSprite = nullptr;
  spriteTop = 0;
  effectMarker = 0;
  turnStarted = 0;
  hovered = 0;
  // Drawing state of a walk or an animation the last battle may have ended in.
  moving = excluded = 0;
  drawOffsetX = drawOffsetY = 0;
  hexesMoved = 0;
  // Clears this record's own lists only. Entries for this stack in its neighbours' lists are taken
  // out by UnlinkAura.
  auraCovers.clear();
  auraSources.clear();
  // The battle computes them for the stack it places; an earlier occupant's never carry over.
  morale = luck = 0;
}

void CombatStack::Init(int id, int n, const Hero* hero, int newSide, int newSlot, int newHex) {
  Reset();
  const bool valid = id >= 0 && id < NUM_CREATURES;
  creatureId = valid ? id : -1;
  count = valid ? std::max(n, 0) : 0;
  drawLayer = 4;
  // A copy of the table row, so the bonuses below change this stack alone. It has to precede
  // IsWarMachine, which reads the copied flags.
  traits = valid ? creatureTraits[id] : CreatureTraits{};
  const bool warMachine = IsWarMachine();

  if (valid && hero) {
    traits.attack += hero->GetPrimary(0);
    traits.defence += hero->GetPrimary(1);
    if (hero->id >= 0 && hero->id < NUM_HEROES) {
      const HeroSpecialty& sp = heroSpecialties[hero->id];
      const int s = sp.subject;
      // The specialty covers its subject and the subject's upgrade, except that subject 119
      // matches only itself.
      if (sp.kind == SPECIALTY_CREATURE && (id == s || (s != 119 && id == GetUpgradedCreature(s)))) {
        // Integer division: hero level 10 and a creature with traits.level 2 give q = 10 / 3 = 3.
        // With a base attack of 7 the raise is (21 + 19) / 20 = 2. A hero level below traits.level
        // + 1 gives q = 0 and leaves only the speed point.
        const int q = hero->heroLevel / (traits.level + 1);
        // The base comes from the creature table, not from traits.attack, which already includes
        // the hero's primary skill and would inflate the raise.
        traits.attack += SpecialtyRaise(creatureTraits[id].attack, q);
        traits.defence += SpecialtyRaise(creatureTraits[id].defence, q);
        if (!warMachine) traits.speed += 1;
      }
    }
    if (!warMachine) traits.speed += hero->GetSpeedBonus();
    // Unlike the speed bonus, the health bonus reaches war machines too.
    traits.hitPoints += hero->GetHealthBonus();
  }

  native = 0;
  // The town range is tested before NATIVE_TERRAIN is indexed, so creatures without a listed town
  // simply get no bonus. Cursed ground cancels the bonus for both sides.
  if (valid && combatManager && !combatManager->cursedGround && traits.town >= 0 && traits.town < NUM_TOWN_TYPES &&
      NATIVE_TERRAIN[traits.town] == combatManager->terrain) {
    native = 1;
    if (!warMachine) traits.speed += 1;
    traits.attack += 1;
    traits.defence += 1;
  }

  // Side 0 starts facing right (1) and side 1 facing left (0). For a two-hex stack this also
  // decides on which side of `hex` its front hex lies.
  facing = 1 - newSide;
  side = newSide;
  slot = newSlot;
  hex = newHex;
  animFrame = 0;
  luckyStrike = 0;
  damageTaken = 0;
  targetSide = targetSlot = -1;
  animGroup = 2;
  attackPending = 0;
  params.retaliatingBlind = params.retaliatingParalysed = 0;
  returnedDamage = wasHit = died = 0;

  // These are taken after all set-up bonuses and before any effect, so they are the reference
  // values later changes are measured from. Moving them up would lose the hero's and the terrain's
  // share.
  startCount = count;
  startSpeed = traits.speed;
  maxHitPoints = traits.hitPoints;
  params.hitPointFactor = 1.0f;
}

// Init has to come first because its Reset sets armySlot back to -1 and clears the effects that
// ResetRetaliations reads. An invalid creature id leaves the grid and the aura links untouched.
void CombatStack::Place(int id, int n, const Hero* hero, int newSide, int newSlot, int newHex, int newArmySlot) {
  Init(id, n, hero, newSide, newSlot, newHex);
  if (combatManager && creatureId >= 0) combatManager->PutStackOnHexes(*this, newHex);
  armySlot = newArmySlot;
  ResetRetaliations();
  LinkAura();
}

void CombatStack::ResetRetaliations() {
  retaliations = creatureId == 4 ? 2 : creatureId == 5 ? UNLIMITED_RETALIATIONS : 1;
  if (HasEffect(EFFECT_EXTRA_RETALIATIONS)) retaliations += params.extraRetaliations;
  // Comes last so that it also wipes out what effect 58 added.
  if (IsWarMachine()) retaliations = 0;
}

// --- Resources --------------------------------------------------------------------------------

void CombatStack::LoadResources() {
  if (IsBattleHidden() || creatureId < 0) return;
  animTraits = creatureAnimTraits[creatureId];
  baseMoveTime = animTraits.animTime0;

  const bool warMachine = IsWarMachine();
  const char* prefix = traits.soundPrefix ? traits.soundPrefix : "";
  const bool shotSound = HasFlag(STACK_SHOOTER) || creatureId == 37 || creatureId == 91;
  const bool extraSounds = creatureId == 54 || creatureId == 55 || creatureId == 62 || creatureId == 63;
  // The entries stand in the order of the SOUND_ slots, and a null one leaves its slot silent. War
  // machines have no move sound and use the wince sound for defending and, except creature 119,
  // for attacking.
  const char* formats[STACK_SOUND_SLOTS] = {
      warMachine ? nullptr : "%smove.82M",
      creatureId == 119 ? "%sshot.82M" : warMachine ? "%swnce.82M" : "%sattk.82M",
      "%swnce.82M",
      shotSound ? "%sshot.82M" : nullptr,
      "%skill.82M",
      warMachine ? "%swnce.82M" : "%sdfnd.82M",
      extraSounds ? "%sext1.82M" : nullptr,
      extraSounds ? "%sext2.82M" : nullptr,
  };
  for (int i = 0; i < STACK_SOUND_SLOTS; ++i) {
    if (!formats[i]) continue;
    const std::string name = FormatText(formats[i], prefix);
    sounds[i] = GetSample(name.c_str());
    if (!sounds[i]) continue;
    sounds[i]->group = 3;
    sounds[i]->volume = 64;
    sounds[i]->loops = i == SOUND_MOVE ? 0 : 1;
  }

  combatSprite = ResourceManager::GetSprite(traits.combatSprite ? traits.combatSprite : "");
  spriteTop = 0;
  if (combatSprite) {
    const SpriteGroup* standing = combatSprite->Group(2);
    const SpriteFrame* first = standing ? standing->Frame(0) : nullptr;
    // With a top margin of 180 this gives 267 - 180 = 87, and GetCentreY then goes 87 / 2 = 43 up
    // from the hex's reference point. A sprite without a standing frame counts as margin 0.
    spriteTop = SPRITE_BASE_LINE - (first ? first->Top() : 0);
  }
  const char* missile = HasFlag(STACK_SHOOTER) ? MissileSprite(creatureId) : nullptr;
  missileSprite = missile ? ResourceManager::GetSprite(missile) : nullptr;
}

// The pointers are nulled after release, so a second call, or one for a stack that never loaded
// anything, releases nothing twice.
void CombatStack::ReleaseResources() {
  if (missileSprite) ResourceManager::ReleaseSprite(missileSprite);
  if (combatSprite) ResourceManager::ReleaseSprite(combatSprite);
  missileSprite = combatSprite = nullptr;
  for (Sample*& s : sounds) {
    if (s) ResourceManager::Release(s);
    s = nullptr;
  }
}

// The loaded sound of a slot while the battle is shown and sound can play; null otherwise.
static Sample* ShownSound(const std::array<Sample*, STACK_SOUND_SLOTS>& sounds, int soundSlot) {
  if (IsBattleHidden() || !soundManager || soundSlot < 0 || soundSlot >= STACK_SOUND_SLOTS) return nullptr;
  return sounds[soundSlot];
}

void CombatStack::PlaySound(int soundSlot) const {
  // Empty slots come back as null, so callers may ask for a sound the creature does not have.
  if (Sample* s = ShownSound(sounds, soundSlot)) soundManager->PlaySample(s);
}

void CombatStack::StopSound(int soundSlot) const {
  if (Sample* s = ShownSound(sounds, soundSlot)) soundManager->StopSample(s->handle);
}

// --- Luck and morale --------------------------------------------------------------------------

void CombatStack::SetLuck(const Hero* ownHero, const Army* ownArmy, const Town* town, const Hero* enemyHero,
                          const Army* enemyArmy, bool specialBattlefield) {
  luck = 0;
  // Artifact 85 on either hero fixes luck at 0 for this stack, and the early return skips the luck
  // effects as well.
  if (specialBattlefield || (ownHero && ownHero->HasArtifact(85)) || (enemyHero && enemyHero->HasArtifact(85))) return;
  if (ownArmy) luck = ComputeArmyLuck(ownHero, town, enemyHero, enemyArmy, false, false);
  if (HasEffect(EFFECT_LUCK_BONUS)) luck += params.luckBonus;
  if (HasEffect(EFFECT_LUCK_CUT)) luck -= params.luckCut;
}

void CombatStack::SetMorale(const Hero* ownHero, const Army* ownArmy, const Town* town, const Hero*,
                            const Army* enemyArmy, bool specialBattlefield) {
  morale = 0;
  if (specialBattlefield || HasFlag(STACK_NO_MORALE)) return;
  if (ownArmy) morale = ownArmy->GetMorale(ownHero, town, enemyArmy, false, false);
  if (HasEffect(EFFECT_MORALE_BONUS)) morale += params.moraleBonus;
  if (HasEffect(EFFECT_MORALE_CUT)) morale -= params.moraleCut;
  // Only a positive total is cancelled, so this has to follow the effects. Negative morale stays.
  if (morale > 0 && ownHero && ownHero->HasArtifact(84)) morale = 0;
  // The minimum for creatures 78 and 79 is applied last and wins over artifact 84: morale 2
  // becomes 0 above and then 1 here. The early return for a special battlefield still leaves them
  // at 0.
  if ((creatureId == 78 || creatureId == 79) && morale < 1) morale = 1;
}

// --- Links ------------------------------------------------------------------------------------

void RemoveStackFromList(std::vector<CombatStack*>& list, const CombatStack* stack) {
  // Searches from the back. A reverse iterator's base() points one element further on, hence
  // std::next before converting it for erase.
  auto it = std::find(list.rbegin(), list.rend(), stack);
  if (it != list.rend()) list.erase(std::next(it).base());
}

static bool HasAura(const CombatStack& s) { return s.creatureId == 24 || s.creatureId == 25; }

// Links depend on the current hex, so they must be dropped with UnlinkAura before the stack moves
// and built again where it ends up. Each link is entered on both stacks, and UnlinkAura relies on
// that pairing.
void CombatStack::LinkAura() {
  if (!combatManager || creatureId < 0 || hex < 0) return;
  const int directions = IsTwoHex() ? 8 : 6;
  for (int d = 0; d < directions; ++d) {
    CombatStack* p = combatManager->GetStackOnHex(GetAdjacentHex(hex, d));
    if (!p || p == this || p->IsDead()) continue;
    // The bearer counts for the side that controls it, the covered stack for the side it belongs
    // to. A bearer of side 0 under effect 60 therefore covers neighbours of side 1; the second
    // test below applies the same rule with the roles swapped.
    if (HasAura(*p) && p->GetControllingSide() == side) {
      AddUnique(p->auraCovers, this);
      AddUnique(auraSources, p);
    }
    if (HasAura(*this) && p->side == GetControllingSide()) {
      AddUnique(auraCovers, p);
      AddUnique(p->auraSources, this);
    }
  }
}

void CombatStack::UnlinkAura() {
  for (CombatStack* source : auraSources) RemoveStackFromList(source->auraCovers, this);
  auraSources.clear();
  for (CombatStack* covered : auraCovers) RemoveStackFromList(covered->auraSources, this);
  auraCovers.clear();
}

void CombatStack::UnlinkBinding() {
  // Works on a copy with the member already empty, so nothing called from the loop can alter the
  // list being walked.
  const std::vector<CombatStack*> bound = binds;
  binds.clear();
  for (CombatStack* b : bound) {
    RemoveStackFromList(b->boundBy, this);
    // A stack bound by two others stays bound when the first lets go; the effect ends with its
    // last binder.
    if (b->boundBy.empty()) b->RemoveSpellEffect(EFFECT_BOUND);
  }
  for (CombatStack* binder : boundBy) RemoveStackFromList(binder->binds, this);
  boundBy.clear();
}

// --- Rounds and turns -------------------------------------------------------------------------

void CombatStack::StartRound() {
  // STACK_DEFENDING is not among these marks: the defend bonus lasts into the new round until
  // StartTurn takes it back.
  traits.flags &= ~STACK_ROUND_MARKS;
  turnStarted = 0;
  ResetRetaliations();
  // Placement before the first round must not use up effect rounds or a copy's lifetime.
  if (combatManager && combatManager->tacticsPhase) return;
  for (int id = 0; id < NUM_STACK_EFFECTS; ++id) {
    // Frenzy is counted down in StartTurn instead, so it lasts until the stack's own turn comes.
    if (id == EFFECT_FRENZY || effectRounds[id] <= 0) continue;
    // The last round goes through RemoveSpellEffect rather than down to 0, since a bare 0 would
    // make HasEffect false while the changed statistics stayed. An effect stored with 3 goes to 2,
    // then 1, and ends at the third call.
    if (effectRounds[id] == 1)
      RemoveSpellEffect(id);
    else
      --effectRounds[id];
  }
  // Ordinary stacks hold -1 and pass both lifetime tests. A copy with 1 round left drops to 0 here
  // and is killed below.
  if (lifetime > 0) --lifetime;
  if (HasEffect(EFFECT_POISON)) ApplyPoisonStep(true);
  if (lifetime == 0) Kill();
}

void CombatStack::StartTurn() {
  // A second turn in the same round, after waiting or through good morale, must not heal again or
  // count frenzy down twice. StartRound clears the mark.
  if (turnStarted) return;
  turnStarted = 1;
  if (HasFlag(STACK_DEFENDING)) {
    // Takes back exactly what the defend action added, ahead of the placement check so that it
    // happens in either phase.
    traits.defence -= defendBonus;
    defendBonus = 0;
    traits.flags &= ~STACK_DEFENDING;
  }
  if (combatManager && combatManager->tacticsPhase) return;
  if ((creatureId == 60 || creatureId == 61) && damageTaken > 0) {
    // The top creature's wounds heal even when the battle is hidden; only the sound, log line and
    // animation depend on it being shown. Dead creatures do not return, as count is untouched.
    damageTaken = 0;
    if (!IsBattleHidden()) {
      combatManager->PlayCombatSound("Regener.wav");
      combatManager->AddLogLine(count == 1 ? 371 : 372, GetCreatureName(creatureId, count));
      combatManager->PlayEffectAnimation(79, this);
    }
  }
  if (HasEffect(EFFECT_FRENZY)) {
    if (effectRounds[EFFECT_FRENZY] < 2)
      RemoveSpellEffect(EFFECT_FRENZY);
    else
      --effectRounds[EFFECT_FRENZY];
  }
}

// --- Accessors --------------------------------------------------------------------------------

int CombatStack::GetControllingSide() const { return HasEffect(EFFECT_CONTROL) ? 1 - side : side; }

// Follows effect 60 to the other side's hero, while GetSideHero below keeps to the owner. The mask
// holds the index within 0-1.
const Hero* CombatStack::GetControllingHero() const {
  return combatManager ? combatManager->heroes[GetControllingSide() & 1] : nullptr;
}

const Hero* CombatStack::GetSideHero() const { return combatManager ? combatManager->heroes[side & 1] : nullptr; }

bool CombatStack::IsEnemyOf(const CombatStack* other) const {
  // Compares the other stack's owner with this stack's controller, so the relation is not
  // symmetric. A side 0 stack under effect 60 sees the rest of side 0 as enemies, and the pointer
  // test keeps it from being its own.
  return other && other != this && other->side != GetControllingSide();
}

int CombatStack::GetSecondHex() const {
  if (!IsTwoHex()) return hex;
  // `hex` is the rear hex, so the second one lies in front. A one-hex stack returned its own hex
  // above, which GetCentreX uses to leave x unshifted.
  return facing == 1 ? hex + 1 : hex - 1;
}

int CombatStack::GetSecondHexOffset(int direction) const {
  if (direction >= 0 && direction <= 2) return 1;
  if (direction >= 3 && direction <= 5) return -1;
  return facing == 1 ? 1 : -1;
}

int CombatStack::GetCentreX() const {
  if (!combatManager || hex < 0 || hex >= NUM_COMBAT_HEXES) return 0;
  int x = combatManager->hexes[hex].x;
  const int second = GetSecondHex();
  if (second > hex) x += 22;
  if (second < hex) x -= 22;
  return x;
}

int CombatStack::GetCentreY() const {
  if (!combatManager || hex < 0 || hex >= NUM_COMBAT_HEXES) return 0;
  return combatManager->hexes[hex].y - spriteTop / 2;
}

int CombatStack::GetSpeed() const {
  if (!HasEffect(EFFECT_SLOW)) return traits.speed;
  if (IsWarMachine()) return 0;
  // The cast drops the fraction: speed 5 at factor 0.5 gives 2, and speed 1 would give 0 but for
  // the minimum of 1.
  return std::max(1, static_cast<int>(traits.speed * params.speedFactor));
}

int CombatStack::GetNeighbourHex(int from, int direction) const {
  if (!combatManager || from < 0 || from >= NUM_COMBAT_HEXES) return -1;
  // Directions 6 and 7 are turned into table directions by facing before the range check, which
  // would otherwise reject them.
  if (direction == 6) direction = facing == 1 ? 5 : 0;
  if (direction == 7) direction = facing == 1 ? 3 : 2;
  if (direction < 0 || direction >= HEX_DIRECTIONS) return -1;
  return combatManager->neighbours[from][direction];
}

int CombatStack::GetAdjacentHex(int from, int direction) const {
  if (!IsTwoHex()) return GetNeighbourHex(from, direction);
  if (from < 0 || from >= NUM_COMBAT_HEXES) return -1;
  // The pair's right-hand and left-hand hexes when its rear hex is `from`.
  const int right = facing == 1 ? from + 1 : from;
  // For hex 40 the pair is 40 and 41 when facing right, 39 and 40 when facing left.
  const int left = right - 1;
  if (direction >= 3 && direction <= 5) return GetNeighbourHex(left, direction);
  // Facing right from hex 186 would make `right` 187, past the table's end. The left-hand hex
  // needs no such test here because GetNeighbourHex checks it.
  if (right >= NUM_COMBAT_HEXES) return -1;
  // Above and below the middle of the pair: up-left and down-left of the right-hand hex.
  if (direction == 6) direction = 5;
  // The mapping is fixed here, unlike in GetNeighbourHex, because the starting point is the
  // right-hand hex whichever way the stack faces.
  if (direction == 7) direction = 3;
  if (direction < 0 || direction > 5) return -1;
  return combatManager ? combatManager->neighbours[right][direction] : -1;
}

std::string GetCreatureName(int creatureId, int n) {
  if (creatureId < 0 || creatureId >= NUM_CREATURES) return {};
  return n == 1 ? creatureTraits[creatureId].nameSingular : creatureTraits[creatureId].namePlural;
}
