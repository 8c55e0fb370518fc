// CombatManager: runs one battle at a time. Created once at start-up, reused for every battle
// and deleted at shutdown; reached through `combatManager`. The record holds the whole state of
// a battle: hexes, both sides' stacks, heroes and armies, the acting stack and the round.
//
// Its methods are split by aspect: CombatManager.cpp (the manager and the record),
// CombatManager_Geometry.cpp, CombatManager_TurnOrder.cpp, CombatManager_Siege.cpp.
//
// A battle that is not displayed (IsHidden) runs the same rules; every drawing, sound,
// animation and log step does nothing then.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "combat/stacks/CombatStack.h"
#include "engine/core/Manager.h"

struct Army;
struct Hero;
struct Town;

constexpr int MAX_CORPSES_PER_HEX = 14;
constexpr uint8_t HEX_NONE = 255;   // no side, slot, part or obstacle
constexpr int HEX_DIRECTIONS = 6;

// Bits of CombatHex::flags.
enum CombatHexFlag : int32_t {
  HEX_OBSTACLE_ANCHOR = 0x1,
  HEX_BLOCKED = 0x2,
  HEX_SPELL_MARK_4 = 0x4,
  HEX_SPELL_MARK_8 = 0x8,
  HEX_TAKEN_MASK = 0x3f,
};

// A dead stack lying on a hex.
struct CombatCorpse {
  uint8_t side = HEX_NONE;
  uint8_t slot = HEX_NONE;
  uint8_t part = HEX_NONE;  // two-hex half marker of the hex it lay on
};

// One battlefield cell; hex number = column + 17 x row.
struct CombatHex {
  int16_t x = 0;            // reference point: where a stack on the hex is drawn
  int16_t y = 0;
  int16_t left = 0;         // screen rectangle
  int16_t top = 0;
  int16_t right = 0;
  int16_t bottom = 0;
  int16_t drawY = 0;        // second copy of the reference y
  int32_t flags = 0;        // CombatHexFlag bits
  uint8_t obstacle = HEX_NONE;
  uint8_t occupantSide = HEX_NONE;
  uint8_t occupantSlot = HEX_NONE;
  uint8_t occupantPart = HEX_NONE;  // 255 one-hex stack; 0 left, 1 right half of a two-hex one
  int32_t corpseCount = 0;          // 0 .. MAX_CORPSES_PER_HEX
  std::array<CombatCorpse, MAX_CORPSES_PER_HEX> corpses{};
  uint8_t extra0 = 0;
  uint8_t extra1 = HEX_NONE;

  // The stack standing on the hex (from the combat manager's stacks), or null.
  CombatStack* GetStack() const;
};

// Screen zones that HexAtPoint answers before the hexes under them.
enum HexZone : int {
  HEX_ZONE_LEFT_HERO = 252,    // the left hero's picture
  HEX_ZONE_RIGHT_HERO = 253,   // the right hero's picture
  HEX_ZONE_KEEP = 254,         // the right edge beside a besieged town's keep
  HEX_ZONE_UPPER_TOWER = 255,  // above the upper siege tower
};

// The attack-against-defence factor of the combat AI's estimates: 1.0 for every pair.
double ReturnOneReal(int attack, int defence);

// Steps between two hexes over the grid (edge columns included); 0 for a hex and itself.
int GetHexDistance(int a, int b);

class CombatManager : public Manager {
 public:
  CombatManager();
  ~CombatManager() override;

  int Open(int priority) override;
  void Close() override;
  int Main(InputEvent& event) override;
  bool IsGameScreen() const override { return true; }

  // --- The record (CombatManager.cpp) ---
  // True when the battle is not displayed: nothing is drawn, played or logged.
  bool IsHidden() const { return !displayed; }
  // The stack of a side and slot; null outside 0-1 and 0-20.
  CombatStack* GetStack(int side, int slot);
  const CombatStack* GetStack(int side, int slot) const;
  // The stack standing on a hex, or null (also for a hex outside 0-186).
  CombatStack* GetStackOnHex(int hex);
  // Clears every stack, hex occupant, corpse and per-battle mark (stack counts 0, acting stack
  // side 1, round 0), keeping the heroes, armies and battlefield kind.
  void ClearBattleState();
  // Stops the sounds and releases the sprites of every stack.
  void ReleaseStackImages();
  // Luck and morale of every stack from its controlling side's hero and army against the other's.
  void ApplyStackMoraleAndLuck();
  // Damage a reflecting defender returns to its attacker for a blow of `damage` against
  // `defenderHitPoints`: 0 unless the defender reflects (effect 29 or creature 53).
  int GetReflectedDamage(int damage, const CombatStack* attacker, const CombatStack* defender,
                         int defenderHitPoints) const;

  // --- What a displayed battle shows; each does nothing while the battle is hidden ---
  void PlayCombatSound(const char* name);
  // Entry 0-81 of the effect animation table over a stack.
  void PlayEffectAnimation(int effect, const CombatStack* stack);
  // A line of the combat log: general text `line` with up to two names.
  void AddLogLine(int line, const std::string& first, const std::string& second = {});

  // --- Siege tests the stack rules consult (CombatManager_Siege.cpp) ---
  bool IsMoatHex(int hex) const;
  bool IsAtOrBeyondWallLine(int hex) const;
  bool IsLineClearOfWalls(int from, int to) const;
  bool IsShotThroughWall(int side, int from, int to) const;
  bool IsLongShot(int side, int from, int to) const;
  // The wall hex and the moat hexes of each battlefield row.
  static const std::array<int, COMBAT_ROWS> WALL_LINE;
  static const std::array<int, COMBAT_ROWS> MOAT_COLUMN;
  static const std::array<int, COMBAT_ROWS> SECOND_MOAT_COLUMN;

  // --- Battlefield geometry (CombatManager_Geometry.cpp) ---
  // Fills every hex's screen position and rectangle and clears its contents.
  void LayOutHexes();
  // Fills `neighbours`. No entry ever names a hex of column 0 or 16 (see the .cpp).
  void BuildNeighbourTable();
  // The hex under a screen point, a zone number (HEX_ZONE_*, tried first) or -1.
  static int HexAtPoint(int x, int y);
  // True when both are hexes 0-186 and b is one of a's six table neighbours.
  bool AreNeighbours(int a, int b) const;
  // True when a table neighbour of `hex` holds an enemy of `stack` other than `excluded`.
  bool IsEnemyNextToHex(const CombatStack& stack, int hex, const CombatStack* excluded) const;
  // Marks `hex` (and, for a two-hex creature, the second hex its facing gives) as the
  // stack's; the stack's own hex field is the caller's to set. Nothing off the grid is marked.
  void PutStackOnHexes(CombatStack& stack, int hex);
  // Gives back the stack's hex and its second hex, as PutStackOnHexes marked them.
  void ClearStackFromHexes(const CombatStack& stack);

  // --- Turn order, morale and the end of the battle (CombatManager_TurnOrder.cpp) ---
  // Finds the next stack to act and makes it the acting stack; false when the round (or the
  // tactics phase) has nobody left, the acting side then being 1 outside the tactics phase.
  // With `moraleAllowed` a stack may lose its turn to bad morale on the way.
  bool SelectNextStack(bool moraleAllowed);
  // Makes the stack the acting one; creature 61 drains the enemy hero's spell points.
  void StartStackTurn(int side, int slot);
  // After a stack has acted: good morale may clear its turn mark for a bonus turn. Draws
  // one number 1-24 whenever it gets that far, whatever the morale.
  void RollGoodMorale(int side, int slot);
  // Before a stack acts: true when bad morale takes its turn (marked as had). Always draws
  // 1-12; a computer side then draws 1-4 and keeps its turn on a 1.
  bool RollBadMorale(int side, int slot);
  // A side has retreated or surrendered or has no stack left that can fight.
  bool IsBattleOver() const;
  // The side has a stack that counts and the other side is out of the battle. Both sides can
  // answer false at once (they fell together): nobody won.
  bool HasSideWon(int side) const;
  // Clears every stack's hit marker (the multi-target strike's "already struck").
  void ClearStackMarkers();

  // --- The record ---
  std::array<CombatHex, NUM_COMBAT_HEXES> hexes{};
  // Neighbour of every hex in directions 0 up-right .. 5 up-left; -1 none.
  std::array<std::array<int16_t, HEX_DIRECTIONS>, NUM_COMBAT_HEXES> neighbours{};
  int32_t terrain = 0;                 // battlefield terrain 0-9
  uint8_t magicGround = 0;
  uint8_t cursedGround = 0;            // cancels luck, morale and the native-terrain bonus
  uint8_t spellsBlocked = 0;
  uint8_t surrounded = 0;
  uint8_t displayed = 0;               // 0: a hidden battle (see IsHidden)
  int32_t siegeLevel = 0;              // 0 none, 1-3 fortification stage
  int32_t gateState = 3;               // 3 closed, 2 and 1 opening/open, 0 destroyed
  uint8_t hasMoat = 0;
  uint8_t doubleMoat = 0;
  Town* town = nullptr;                // the besieged town, null outside sieges
  std::array<Hero*, COMBAT_SIDES> heroes{};
  std::array<Army*, COMBAT_SIDES> armies{};
  std::array<int32_t, COMBAT_SIDES> owners{-1, -1};
  std::array<uint8_t, COMBAT_SIDES> sideIsHuman{};
  std::array<uint8_t, COMBAT_SIDES> sideIsLocalHuman{};
  std::array<int32_t, COMBAT_SIDES> stackCounts{};
  std::array<std::array<CombatStack, MAX_STACKS_PER_SIDE>, COMBAT_SIDES> stacks;
  std::array<uint8_t, COMBAT_SIDES> nativeTerrain{};
  std::array<uint8_t, COMBAT_SIDES> retreated{};
  std::array<uint8_t, COMBAT_SIDES> surrendered{};
  int32_t actingSide = 1;              // side in control of the acting stack
  int32_t actingStackSide = 1;         // the acting stack
  int32_t actingStackSlot = 0;
  uint8_t tacticsPhase = 0;
  int32_t tacticsDifference = 0;       // tactics level of hero 0 minus hero 1
  uint8_t waitingPass = 0;             // the round's normal pass has run out of stacks
  int32_t round = 0;
  // Per side: loss reaction, gain reaction and two states of the hero picture's reaction.
  std::array<std::array<uint8_t, COMBAT_SIDES>, 4> heroReactionMarks{};
  static constexpr int LOSS_REACTION = 0;
  static constexpr int GAIN_REACTION = 1;
  std::array<std::array<uint8_t, MAX_STACKS_PER_SIDE>, COMBAT_SIDES> stackMarks{};
  std::array<std::array<uint8_t, MAX_STACKS_PER_SIDE>, COMBAT_SIDES> removedMarks{};
  uint8_t anyRemoved = 0;              // some removed mark is set
  std::array<std::array<uint8_t, MAX_STACKS_PER_SIDE>, COMBAT_SIDES> redrawMarks{};
  uint8_t targetHighlighted = 0;       // a target stack is outlined
};

extern CombatManager* combatManager;

// True while no battle is displayed (also before the combat manager exists).
inline bool IsBattleHidden() { return !combatManager || combatManager->IsHidden(); }
