// CombatStack: one creature stack on the battlefield. The combat manager owns 2 x 21 of them,
// built once and reused for every battle; every battle rule reads and changes these records
// directly. A record is made ready for a battle by Place (or Init alone for a scratch stack of
// the combat AI); nothing of the previous battle survives Init's Reset.
//
// Effects are kept under the id of the spell that causes them (0-79; 70-79 are creature
// abilities). What an effect applied to the stack's statistics is stored in its parameters,
// so ending it takes back exactly that, and Reset zeroes the parameters with the rounds.
//
// Rules: stack records are only ever touched from the main thread; a stack never owns another
// stack (the link vectors hold plain pointers into the combat manager's array).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "world/tables/CreatureAnimTraits.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/SpellTraits.h"

class Sample;
class Sprite;
struct Army;
struct Hero;
struct Town;

constexpr int COMBAT_SIDES = 2;
// Slots per side: 7 army stacks, up to 4 war machines and the stacks that spells, raising and
// copies add. Every per-stack array and loop of the battle uses this one bound.
constexpr int MAX_STACKS_PER_SIDE = 21;
constexpr int NUM_COMBAT_HEXES = 187;   // 17 columns x 11 rows
constexpr int COMBAT_COLUMNS = 17;
constexpr int COMBAT_ROWS = 11;
constexpr int NUM_STACK_EFFECTS = NUM_SPELLS;  // effect arrays are indexed by spell id
constexpr int STACK_SOUND_SLOTS = 8;
constexpr int UNLIMITED_RETALIATIONS = 5000;

// A hex number of the battlefield, 0-186.
inline bool IsFieldHex(int hex) { return hex >= 0 && hex < NUM_COMBAT_HEXES; }

// Bits of the traits' flags word: the creature table's static bits, then the ones the battle
// sets at run time.
enum StackFlag : int32_t {
  STACK_TWO_HEX = 0x1,
  STACK_FLIES = 0x2,
  STACK_SHOOTER = 0x4,
  STACK_BREATH = 0x8,                // also strikes the stack behind the target
  STACK_LIVING = 0x10,
  STACK_WAR_MACHINE = 0x40,          // no speed bonuses, no retaliation, no movement
  STACK_KIND_1 = 0x80,               // kinds against which effect 55 raises attack
  STACK_KIND_2 = 0x100,
  STACK_KIND_3 = 0x200,
  STACK_RAY = 0x800,
  STACK_NO_MELEE_PENALTY = 0x1000,   // a shooter that strikes in melee at full damage
  STACK_STRIKES_TWICE = 0x8000,
  STACK_NO_RETALIATION = 0x10000,    // its targets do not retaliate
  STACK_NO_MORALE = 0x20000,
  STACK_UNDEAD = 0x40000,
  STACK_STRIKES_AROUND = 0x80000,
  STACK_AREA_SHOT = 0x100000,
  // Run time.
  STACK_DEAD = 0x200000,             // removed from the battlefield
  STACK_TEMPORARY = 0x400000,        // created by a spell; does not count for victory
  STACK_COPY = 0x800000,             // one hit point in total; any damage destroys it
  STACK_BONUS_TURN = 0x1000000,      // good morale gave it another turn this round
  STACK_WAITING = 0x2000000,
  STACK_HAS_ACTED = 0x4000000,
  STACK_DEFENDING = 0x8000000,       // the defend bonus is in force
  STACK_NO_CORPSE = 0x10000000,
  STACK_TINT_HUE = 0x20000000,       // spell-flash tints while an effect animation plays
  STACK_TINT_SATURATION = 0x40000000,
};
constexpr int32_t STACK_ROUND_MARKS = STACK_BONUS_TURN | STACK_WAITING | STACK_HAS_ACTED;

// Animation groups of a creature's battle sprite.
enum StackAnimGroup : int {
  ANIM_GROUP_MOVING = 0,
  ANIM_GROUP_MOUSE_OVER = 1,
  ANIM_GROUP_STANDING = 2,
  ANIM_GROUP_HIT = 3,
  ANIM_GROUP_DEFEND_HIT = 4,
  ANIM_GROUP_DEATH = 5,
  ANIM_GROUP_TURN_RIGHT_TO_LEFT = 7,       // then ANIM_GROUP_TURN_RIGHT_TO_LEFT_END
  ANIM_GROUP_TURN_LEFT_TO_RIGHT_END = 8,
  ANIM_GROUP_TURN_LEFT_TO_RIGHT = 9,       // then ANIM_GROUP_TURN_LEFT_TO_RIGHT_END
  ANIM_GROUP_TURN_RIGHT_TO_LEFT_END = 10,
  ANIM_GROUP_ATTACK_UP = 11,               // 11-13 up, straight, down
  ANIM_GROUP_SHOT_UP = 14,                 // 14-16
  ANIM_GROUP_BREATH_UP = 17,               // 17-19, breath or special attack
  ANIM_GROUP_START_MOVING = 20,
  ANIM_GROUP_STOP_MOVING = 21,
};

// Effect ids (spell ids) the stack rules give a meaning to.
enum StackEffect : int {
  EFFECT_MELEE_WARD = 27,       // melee damage taken x factor
  EFFECT_MISSILE_WARD = 28,     // ranged damage taken x factor
  EFFECT_REFLECT = 29,          // share of melee damage returned
  EFFECT_SCHOOL_WARD_FIRST = 30,  // 30-33: spell damage factor of one school each
  EFFECT_SCHOOL_WARD_LAST = 33,
  EFFECT_DISPEL = 34,
  EFFECT_REDIRECT = 36,
  SPELL_CURE = 37,
  EFFECT_DAMAGE_RAISE = 41,     // every creature deals its maximum + v
  EFFECT_DAMAGE_CUT = 42,       // every creature deals max(1, minimum - v)
  EFFECT_MELEE_ATTACK = 43,
  EFFECT_RANGED_ATTACK = 44,
  EFFECT_ATTACK_CUT = 45,
  EFFECT_DEFENCE_BONUS = 46,
  EFFECT_LASTING = 47,          // 255 rounds, never ended by RemoveSpellEffect
  EFFECT_ALL_ROUND = 48,        // attack, defence and speed
  EFFECT_MORALE_BONUS = 49,
  EFFECT_MORALE_CUT = 50,
  EFFECT_LUCK_BONUS = 51,
  EFFECT_LUCK_CUT = 52,
  EFFECT_HASTE = 53,
  EFFECT_SLOW = 54,
  EFFECT_KIND_ATTACK = 55,      // attack raised against the kinds of flags 0x80/0x100/0x200
  EFFECT_FRENZY = 56,           // defence turned into attack
  EFFECT_EXTRA_RETALIATIONS = 58,
  EFFECT_BERSERK = 59,
  EFFECT_CONTROL = 60,          // controlled by the other side
  EFFECT_SHOT_RESTRICTION = 61,
  EFFECT_BLIND = 62,            // no turns; retaliates at a factor
  EFFECT_STONE = 70,            // half damage, no turns; ends when hit
  EFFECT_POISON = 71,
  EFFECT_BOUND = 72,
  EFFECT_DISEASE = 73,
  EFFECT_PARALYSIS = 74,
  EFFECT_AGING = 75,
};

// What the effects applied and the values the damage rules read, by effect id in brackets.
// Zeroed by Reset; the hit-point factor is set to 1.0 by Init.
struct StackEffectParams {
  int32_t damageRaise = 0;          // [41]
  int32_t damageCut = 0;            // [42]
  int32_t dispelLevel = 0;          // [34]
  int32_t meleeAttackBonus = 0;     // [43]
  int32_t rangedAttackBonus = 0;    // [44]
  int32_t attackCut = 0;            // [45] as applied: never more than the attack was
  int32_t defenceBonus = 0;         // [46] as applied
  int32_t allRoundBonus = 0;        // [48] added to attack and defence
  int32_t allRoundSpeed = 0;        // [48] added to speed (0 for a war machine)
  int32_t moraleBonus = 0;          // [49]
  int32_t moraleCut = 0;            // [50]
  int32_t luckBonus = 0;            // [51]
  int32_t luckCut = 0;              // [52]
  int32_t kindAttackLevel = 0;      // [55] school level
  int32_t extraRetaliations = 0;    // [58]
  float frenzyFactor = 0.0f;        // [56] defence-to-attack factor
  float blindFactor = 0.0f;         // [62] retaliation damage factor
  float reflectFactor = 0.0f;       // [29]
  float hitPointFactor = 1.0f;      // [71] lowered by poison, 0.5-1.0
  std::array<float, 4> schoolFactor{};  // [30]-[33]
  float meleeFactor = 0.0f;         // [27]
  float rangedFactor = 0.0f;        // [28]
  uint8_t retaliatingBlind = 0;     // set while retaliating under 62 (attack sequences)
  uint8_t retaliatingParalysed = 0; // set while retaliating under 74
  int32_t redirectChance = 0;       // [36]
  int32_t shotRestriction = 0;      // [61] school level
  float speedFactor = 0.0f;         // [54]
  int32_t speedBonus = 0;           // [53] as applied (0 for a war machine)
  int32_t diseaseDefenceCut = 0;    // [73] as applied, at most 2
  int32_t diseaseAttackCut = 0;     // [73] as applied, at most 2
};

class CombatStack {
 public:
  CombatStack();
  CombatStack(const CombatStack&) = default;
  CombatStack& operator=(const CombatStack&) = default;

  // --- Set-up (CombatStack.cpp) ---
  // Back to an unused record for a new battle (the binding vectors are left alone).
  void Reset();
  // A stack of `count` creatures of `creatureId` for `side`, `slot` on `hex`, with the hero's
  // skills, specialty and bonuses and the native-terrain bonus. A creature id outside 0-121
  // gives an empty stack (creature -1, count 0).
  void Init(int creatureId, int count, const Hero* hero, int side, int slot, int hex);
  // Init, then stands on its hex(es) in the combat manager's grid, takes the army slot, its
  // retaliations and its aura links.
  void Place(int creatureId, int count, const Hero* hero, int side, int slot, int hex, int armySlot);
  // Sprites, sounds and animation values; both do nothing while the battle is hidden.
  void LoadResources();
  void ReleaseResources();
  void SetLuck(const Hero* ownHero, const Army* ownArmy, const Town* town, const Hero* enemyHero,
               const Army* enemyArmy, bool specialBattlefield);
  void SetMorale(const Hero* ownHero, const Army* ownArmy, const Town* town, const Hero* enemyHero,
                 const Army* enemyArmy, bool specialBattlefield);
  // Retaliations of a new round: 1 (2 for creature 4, 5000 for creature 5) plus effect 58's,
  // none for war machines.
  void ResetRetaliations();
  void StartRound();
  void StartTurn();
  // Poison's step: hit-point factor 0.1 lower (not below 0.5) and the hit points that follow.
  // At a new round the stack is also marked as hit when its hit points fell.
  void ApplyPoisonStep(bool newRound);
  // Hit points from the maximum, the hit-point factor and aging; the top creature's damage
  // stays below them.
  void RecomputeHitPoints();

  // --- Links ---
  void LinkAura();
  void UnlinkAura();
  void UnlinkBinding();

  // --- Accessors ---
  bool IsDead() const { return (traits.flags & STACK_DEAD) != 0; }
  bool IsAlive() const { return creatureId >= 0 && count > 0 && !IsDead(); }
  bool HasFlag(int32_t flag) const { return (traits.flags & flag) != 0; }
  bool HasEffect(int id) const { return id >= 0 && id < NUM_STACK_EFFECTS && effectRounds[id] > 0; }
  bool IsWarMachine() const { return HasFlag(STACK_WAR_MACHINE); }
  bool IsTwoHex() const { return HasFlag(STACK_TWO_HEX); }
  int GetControllingSide() const;
  const Hero* GetControllingHero() const;
  const Hero* GetSideHero() const;
  bool IsEnemyOf(const CombatStack* other) const;
  int GetSecondHex() const;
  int GetSecondHexOffset(int direction) const;
  int GetCentreX() const;
  int GetCentreY() const;
  // The speed for moving: under effect 54 scaled by its factor (at least 1; 0 for a war machine).
  int GetSpeed() const;
  // Neighbour hexes from the combat manager's table: directions 0-5, and for two-hex creatures
  // 6 above and 7 below the middle; -1 off the grid or for a bad hex or direction.
  int GetNeighbourHex(int hex, int direction) const;
  // The same measured from the right-hand hex of a two-hex stack for directions 0-2, 6, 7 and
  // from its left-hand hex for 3-5.
  int GetAdjacentHex(int hex, int direction) const;
  void PlaySound(int slot) const;
  void StopSound(int slot) const;

  // --- Damage (CombatStack_Damage.cpp) ---
  int GetAttack(const CombatStack* target, bool ranged) const;
  int GetAttackBonus(const CombatStack* target, bool ranged) const;
  int GetDefence(const CombatStack* attacker, bool ignoreFrenzy) const;
  int GetDefenceBonus() const;
  int RollDamage(bool average) const;
  // Clears the lucky-strike flag and rolls it again for the strike about to be resolved.
  void RollLuckyStrike();
  int GetDamageBonus(int base, bool ranged, const CombatStack* target, bool quiet, int hexesMoved) const;
  double GetDamageFactor(const CombatStack* target, bool ranged) const;
  int ComputeDamage(const CombatStack* target, int base, bool ranged, bool quiet, int hexesMoved,
                    int* returnedDamage) const;
  int TakeDamage(int damage);
  void Kill();
  void EndEffectsOnEvent(int event);
  double GetAverageDamage() const;
  int EstimateDamage(const CombatStack* target, bool ranged, int creatures, bool capAtHitPoints,
                     int hexesMoved) const;
  bool CanShoot(const CombatStack* target) const;
  bool IsAdjacentToEnemy(const CombatStack* target) const;
  // count x hit points - damage taken (1 for a copy); with the flag minus the planned damage.
  int GetTotalHitPoints(bool excludePending) const;
  void SetPendingDamage(int amount);
  float GetReflectFactor() const;
  double GetUnitFightValue(int enemyAttackBonus, int enemyDefenceBonus, bool canShoot) const;
  int GetFightValue(int enemyAttackBonus, int enemyDefenceBonus) const;
  int GetFightValueOfDamage(int enemyAttackBonus, int enemyDefenceBonus, bool canShoot, int damage,
                            bool kill) const;

  // --- Position, facing and movement (CombatStack_Move.cpp) ---
  // True for directions 0-2 while facing right, 3-5 while facing left, and 6 and 7.
  bool FacesDirection(int direction) const;
  // Neighbour of a hex in direction 0-5 from the combat manager's table, no facing rules; -1 none.
  int GetPlainNeighbourHex(int hex, int direction) const;
  // The hex is a table neighbour of the stack's hex or, for a two-hex stack, of its second hex.
  bool IsNextToHex(int hex) const;
  // Whether the stack fits with its own hex on `hex`: inside columns 1-15, not blocked, free of
  // other stacks, and for a two-hex stack the hex in front as well. With `allowShift` a two-hex
  // stack that does not fit in front may use the hex behind instead (free, or the acting
  // stack's); `headHex` (may be null) gets the own hex it would use.
  bool CanStandAt(int hex, bool allowShift, int* headHex) const;
  // A move order: flyers fly, creatures 54 and 55 teleport (both through the battlefield
  // paths), the others walk. False when refused (off the field, no room, no route) or when a
  // walk ended early.
  bool MoveTo(int hex, bool turnBack);
  // The route to `hex` within the stack's reach (its speed; 99 in the tactics phase; none while
  // bound): the step directions from the destination back to the start. False when none.
  bool FindPathTo(int hex, std::vector<int>& steps) const;
  // Whether the stack can reach the stack on `hex` to attack it this turn (any distance in the
  // tactics phase; nothing while it cannot move).
  bool CanReachToAttack(int hex) const;
  // Walks the route step by step; auras and bindings are left behind. A stop mark, a hidden
  // hazard or the stack's death ends the walk on the hex reached (false); hexesMoved keeps the
  // planned number of steps.
  bool WalkTo(int hex, bool turnBack);
  // One step of a walk in a neighbour direction, turning first when it points behind.
  void StepInDirection(int direction, bool last, bool first);
  // Fire walls and land mines on the stack's hexes; true when one struck.
  bool CheckHexHazards(bool moreSteps);
  // Bits of the neighbour directions of `hex` that hold no stack of the kind (1 enemies of this
  // stack, 2 any other stack): 0-7 for a two-hex stack; a one-hex stack has 6 and 7 always set.
  uint32_t GetEmptyDirectionMask(int hex, int kind) const;
  // The direction 0-7 from `fromHex` to `targetHex` or the target's second hex; -1 when not
  // adjacent.
  int DirectionToStack(int fromHex, const CombatStack* target, int targetHex) const;
  // The direction from `fromHex` to a hex of the target, one the stack faces if there is one;
  // -1 when not adjacent.
  int FindAttackDirection(int fromHex, const CombatStack* target) const;
  // Combat AI measures: keeps the target reachable in the fewest turns (the better value on a
  // tie) and marks the slots reachable this turn.
  void NoteReachableTarget(CombatStack* target, double value, int distance);
  int GetTurnsToReach(int speed) const;
  // Direction bits an attack from `fromHex` strikes: all of them, but for creature 47 only the
  // direction of the target and its two clockwise neighbours.
  uint32_t GetAttackedHexMask(int fromHex, const CombatStack* target, int targetHex) const;

  // --- Attacks, retaliation and attack abilities (CombatStack_Attack.cpp) ---
  // The attack on the stack standing on `hex`: a shot when the stack may shoot now (creature
  // 119 always), else melee, turning to face the target first (and back after with
  // `turnBack`). False for a hex off the field, an empty hex or the stack's own.
  bool AttackAt(int hex, bool turnBack);
  // Melee on the stack in a neighbour direction: the strike, at most one retaliation, and the
  // second strike of a creature that strikes twice.
  void MeleeAttack(int direction);
  // One melee strike on the target (all around, three directions for creature 47, or the
  // target and the stack behind it for a breath); true when the target must not retaliate.
  bool Strike(CombatStack* target, int direction);
  // The ranged attack on the stack named by the target side and slot: one or two shots.
  void Shoot();
  void ShootOnce(CombatStack* target);
  // The attacker's ability on the main target of a melee strike; true when it blocks the
  // retaliation. What takes hold is left as the target's pending effect.
  bool ApplyOnHitAbility(CombatStack* target);
  // Life drain, thunderbolt and death stare after a strike that dealt `damage` and killed
  // `kills` to a target that had `hitPointsBefore`.
  void ApplyAfterHitAbility(CombatStack* target, int damage, int kills, int hitPointsBefore);
  // Damage the defenders' shields returned to this attacker.
  void TakeReflectedDamage(int damage);
  // Fills the combat manager's current action for a berserk stack: attack a nearest stack of
  // either side, skip when there is none.
  void ChooseBerserkAction();
  // The other stacks at the smallest distance (path cost for a stack that cannot shoot now,
  // hex distance for one that can), of either side.
  void ListEnemiesByDistance(std::vector<CombatStack*>& nearest) const;
  // The shot animation, then the missile's flight or the ray to the target.
  void AnimateMissile(const CombatStack* target);

  // --- Spell effects (CombatStack_Effects.cpp) ---
  // Starts or renews an effect: the queue length after a start, the stored level after a renewal;
  // 0 for an id outside 0-79.
  int ApplySpellEffect(int id, int rounds, int level, const Hero* caster);
  void RemoveSpellEffect(int id);
  void Cure(int level, int power, const Hero* caster);

  // --- Drawing and animation (CombatStack_Draw.cpp); nothing is drawn or played while the
  // battle is hidden or its end has been decided ---
  // Draws the stack with its hex's reference point at (x, y) into the battlefield's surface:
  // the frame of its group (mirrored when it faces left) with its outline and tint, the count
  // box and the frame of an effect animation playing over it; with countOnly just the last two.
  void Draw(int x, int y, bool countOnly);
  // Sets or clears the hovered byte (a hovered stack shows its mouse-over group); false when it
  // already had that value.
  bool SetHovered(bool on);
  // Keeps the battlefield drawn without this stack as the background of its animations.
  void SaveBackground();
  // Plays `frames` frames of `group` from `first` on the stack's hex (-1: to the group's end),
  // each over the saved background; the last frame stays.
  void PlayAnimation(int group, int frames, int first);
  // Faces the other way; a two-hex stack keeps its two hexes (its own hex moves to the other
  // one). With `animate` the turn groups play around it.
  void TurnAround(bool animate);

  // --- Abilities used in place of an attack (CreatureAbilities.cpp) ---
  // Whether the stack may use its ability on the hex: charges left, its side free to cast, and
  // a target the ability suits (creatures 13 and 51 raise, 37 and 91 cast).
  bool CanUseAbilityAt(int hex) const;
  bool CanRaiseAt(int hex) const;
  // Creatures the ability brings back to the target (13) or raises from its corpse (51).
  int GetRaiseCount(const CombatStack& target) const;
  // The ability's action: the animation, one charge spent, and the effect.
  void UseAbility(int hex);
  void RaiseAt(int hex);
  // Creature 37: one of the spells useful on the stack on the hex, chosen at random.
  void CastRandomSpellAt(int hex);
  // The animation group of the ability aimed at the hex: by the elevation, 17-19 or else 11-13.
  int AbilityGroup(int hex) const;

  // --- Fields ---
  // Animation state read and written by the reaction pass and the drawing.
  uint8_t attackPending = 0;      // a resolved strike's animation is still to play
  uint8_t shooting = 0;           // the current animation group is a shot group (14-16)
  uint8_t attackGroup = 0;        // group of the pending attack (11-19)
  uint8_t reactionGroup = 255;    // group the reaction pass plays; 255 none
  uint8_t reactionFrames = 0;
  int32_t drawLayer = 4;          // 4 normally; 3, 6 or 7 while stepping or attacking
  int32_t targetSide = -1;        // stack attacked by the current action, -1 none
  int32_t targetSlot = -1;
  int32_t targetHex = -1;         // hex named by the current attack, move, flight or ability
  uint8_t effectMarker = 0;       // drawn under the current effect animation
  int32_t masterSlot = -1;        // for a temporary copy: the slot it copies
  int32_t copySlot = -1;          // the copy that vanishes with this stack
  int32_t lifetime = -1;          // rounds left for a temporary copy; -1 an ordinary stack
  uint8_t moving = 0;             // walking or flying: no count box
  uint8_t excluded = 0;           // left out of a background capture
  int32_t creatureId = -1;        // 0-121, -1 unused
  int32_t hex = -1;               // own hex; the rear hex of a two-hex creature
  int32_t animGroup = 2;
  int32_t animFrame = 0;
  int32_t facing = 1;             // 1 faces right, 0 left
  int32_t stepDirection = 0;      // neighbour direction of the step being animated
  int32_t count = 0;              // creatures alive
  int32_t countShown = -1;        // count printed while a damage animation runs; -1 the live count
  int32_t damageTaken = 0;        // hit points lost by the top creature, 0 .. hit points - 1
  int32_t armySlot = -1;          // 0-6, -1 created during the battle
  int32_t startCount = 0;
  int32_t startSpeed = 0;
  int32_t baseMoveTime = 0;       // ms, from the animation traits
  int32_t maxHitPoints = 0;       // per creature after the set-up bonuses
  int32_t luckyStrike = 0;        // 1 while the strike being resolved is lucky
  CreatureTraits traits;          // the creature's record; attack, defence, speed, hit points current
  uint8_t returnedDamage = 0;     // returned damage to an attacker in the current action
  uint8_t wasHit = 0;
  uint8_t died = 0;               // count reached 0 in the current action
  int32_t pendingEffect = -1;     // ability effect cast by the reaction pass after the strike
  uint8_t hitMarker = 0;          // struck by the current multi-target strike
  int32_t side = 0;
  int32_t slot = 0;
  uint32_t resetClock = 0;        // ms clock of the last Reset
  int32_t drawOffsetY = 0;
  int32_t drawOffsetX = 0;
  int32_t reactionFrameCounter = 0;
  CreatureAnimTraits animTraits;  // movement time here is the working copy
  Sprite* combatSprite = nullptr;
  Sprite* missileSprite = nullptr;
  int32_t spriteTop = 0;          // 267 minus the top margin of the standing frame
  std::array<Sample*, STACK_SOUND_SLOTS> sounds{};
  int32_t activeEffects = 0;      // entries of effectRounds above 0
  std::array<int32_t, NUM_STACK_EFFECTS> effectRounds{};  // rounds left, 0 not active
  std::array<int32_t, NUM_STACK_EFFECTS> effectLevel{};   // school level 0-3 of the cast
  std::deque<int32_t> effectOrder;  // effect ids in the order applied
  float tintValue = 0.0f;
  int32_t retaliations = 1;       // retaliations left this round
  StackEffectParams params;
  int32_t hexesMoved = 0;         // steps of the current move (the jousting bonus)
  uint8_t native = 0;             // fights on its native terrain
  int32_t defendBonus = 0;        // defence added by the defend action
  int32_t morale = 0;
  int32_t luck = 0;
  uint8_t turnStarted = 0;        // StartTurn has run this round
  uint8_t hovered = 0;
  std::vector<CombatStack*> binds;       // stacks this stack binds
  std::vector<CombatStack*> boundBy;     // stacks binding this one
  std::vector<CombatStack*> auraCovers;  // stacks in this stack's aura
  std::vector<CombatStack*> auraSources; // aura stacks covering this one
  int32_t pendingDamage = 0;      // damage the combat AI already planned against it
  int32_t removeAtEnd = 0;        // creatures taken off the count when the battle ends
  int32_t idleInterval = 0;       // ms between idle animations; 0 none
  uint32_t nextIdleTime = 0;      // ms clock of the next idle animation
  // Combat AI scratch.
  CombatStack* aiBestTarget = nullptr;
  double aiBestValue = 0.0;
  int32_t aiBestDistance = 0;
  uint32_t aiReachableMask = 0;   // bit per slot reachable this turn
  int32_t aiTurnKey = 0;          // rank from the end of the predicted acting order
};

// Whether a creature's cast of the spell would help the stack (the acting side casting).
bool IsCreatureSpellUseful(int spell, const CombatStack& target);
// The combat spells useful on the stack, in id order.
std::vector<int> UsefulCreatureSpells(const CombatStack& target);

// A direction and its two neighbours in the clockwise order around a one-hex or two-hex
// stack, as direction bits (0 for a direction the stack does not have).
uint32_t ThreeDirectionMask(int direction, bool twoHex);
// The singular name for a count of 1, else the plural; "" for an id outside 0-121.
std::string GetCreatureName(int creatureId, int count);
// Removes one reference (the last one) and keeps the order of the rest.
void RemoveStackFromList(std::vector<CombatStack*>& list, const CombatStack* stack);
// A neutral factor where a factor function is expected.
double ReturnOneRealWithArgument(double);
