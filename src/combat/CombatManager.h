// CombatManager: runs one battle at a time. Created once at start-up, reused for every battle
// and deleted at shutdown; reached through `combatManager`. The record holds the whole state of
// a battle: hexes, both sides' stacks, heroes and armies, the acting stack and the round.
//
// Its methods are split by aspect: CombatManager.cpp (the manager and the record),
// CombatManager_Setup.cpp (a battle recorded and its stacks placed), CombatManager_Open.cpp
// (the battle opened and closed, the battlefield's pictures), CombatManager_Geometry.cpp,
// CombatManager_TurnOrder.cpp, CombatManager_Siege.cpp, CombatManager_Reactions.cpp (what
// stacks show after a blow, flights and the damage line), CombatManager_Spells.cpp (spell
// damage and effect chance, the cast), CombatSpellAreas*.cpp (areas and chains),
// CombatManager_Actions.cpp (every action run, the network exchange), CombatManager_Auto.cpp
// (the stacks that choose by themselves) and CombatManager_End.cpp (the end of the battle and its aftermath), CombatManager_Input.cpp (the
// turn loop: the clock, the network's messages and the player's orders) and
// CombatManager_Screen.cpp (what the turn loop asks of the battle's window).
//
// A battle goes Init (by the battle start) -> Open (added to the manager chain) -> events ->
// Close; Open rebuilds every per-battle field, so nothing of one battle reaches the next.
//
// A battle that is not displayed (IsHidden) runs the same rules; every drawing, sound,
// animation and log step does nothing then. Init decides it once, so a battle never changes
// between shown and hidden half-way.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "combat/SiegeLayout.h"
#include "combat/SiegeWalls.h"
#include "combat/stacks/CombatStack.h"
#include "engine/core/Manager.h"
#include "world/MapPoint.h"

class Bitmap8;
class Bitmap16;
class Sprite;
struct ObstacleKind;
struct Army;
struct CreatureInfoValues;
struct InputEvent;
struct NetMsg;
struct Hero;
struct MapCell;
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

// The "Combat Speed" setting's factor on every animation delay and pause between strikes:
// 1.0, 0.63 or 0.40 for settings 0, 1 and 2 (a value out of range counts as the nearest).
double CombatSpeedFactor();

// A damage figure for the status line, written in the scale of the range's high end `high`:
// below 1000 as it is, up to 9999 in thousands with one decimal ("1.2k", "1k" for a round
// one), above that in whole thousands ("12k").
std::string FormatDamageNumber(int value, int high);
// The damage the attacker's whole stack is expected to do to the defender in one blow, as
// "low-high", or one figure when both ends come out equal.
std::string FormatDamageRange(const CombatStack& attacker, const CombatStack& defender, bool ranged, int distance);

// What a stack's turn is spent on: kind 0 none; the three parameters by kind.
struct CombatAction {
  int32_t kind = 0;
  int32_t param1 = 0;
  int32_t param2 = 0;
  int32_t param3 = 0;
};

// The defending hero's own attack, defence, power and spell points before the town's siege
// bonuses, as they were (not clamped), so that the end of the battle can put them back.
struct SavedHeroSkills {
  int32_t attack = 0;
  int32_t defence = 0;
  int32_t power = 0;
  int32_t spellPoints = 0;
};

// Cursor kinds over the battlefield, which are also the frames of the combat cursor set; the
// melee kinds 7-14 each point the strike from one side.
enum CursorKind : int {
  CURSOR_NONE = 0,
  CURSOR_WALK = 1,
  CURSOR_FLY = 2,
  CURSOR_SHOOT = 3,
  CURSOR_OWN_HERO = 4,
  CURSOR_INFO = 5,
  CURSOR_POINTER = 6,
  CURSOR_MELEE = 7,
  CURSOR_STRIKE_UP = 13,
  CURSOR_STRIKE_DOWN = 14,
  CURSOR_WEAK_SHOT = 15,
  CURSOR_WALL_SHOT = 16,
  CURSOR_FIRST_AID = 17,
  CURSOR_ABILITY = 20,
  CURSOR_ENEMY_HERO = 21,
  CURSOR_TOWER_INFO = 22,
};

// The lines of a battle that a departing player ends, by the side that left.
constexpr int TEXT_ATTACKER_LEFT = 416;
constexpr int TEXT_DEFENDER_LEFT = 417;

class CombatManager : public Manager {
 public:
  CombatManager();
  ~CombatManager() override;

  int Open(int priority) override;
  void Close() override;
  int Main(InputEvent& event) override;
  bool IsGameScreen() const override { return true; }

  // --- A battle recorded and its stacks placed (CombatManager_Setup.cpp) ---
  // Records one battle: the shared generator is seeded from the battle's map cell (seedX and
  // seedY, the cell's column and row), so a battle fought again at the same cell draws the
  // same numbers; owners and human flags, the siege level of the town, the terrain, the
  // background and whether the battle is shown. Null heroes, armies and town where absent;
  // defenderOwner is a player 0-7 or -1.
  void Init(uint32_t mapPosition, Hero* attacker, Army* attackerArmy, int defenderOwner, Town* besieged,
            Hero* defender, Army* defenderArmy, int seedX, int seedY, bool surroundedBattle);
  // The terrain and the special-ground flags from the town, the heroes and the battle's cell.
  void ChooseTerrain();
  // The background picture's name for the terrain and flags ChooseTerrain set.
  const char* ChooseBackground();
  // The rule that decides whether a battle is shown: always with the game's show-every-battle
  // byte; when two humans fight over the network only when either of them wants to see it;
  // otherwise by this machine's "Quick Combat" setting. Init stores the answer.
  bool DecideHidden() const;
  // Puts every per-battle field back to its start, saves the defending hero's skills and gives
  // it the town's bonuses, lays out the hexes and places the stacks (Open calls it).
  void ResetForBattle();
  // Fills both sides from their armies (by the formation tables, or the surrounded layout) and
  // adds the war machines of the heroes' artifacts; every slot of a side starts empty.
  void PlaceStacks(bool surroundedLayout);
  // Writes the side's surviving stacks back into its army: war machines, copies and (for an
  // owned side) stacks that spells made stay out.
  void WriteBackArmy(int side);
  // End of the battle: the defending hero gets back the attack, defence and power it had
  // before the town's bonuses; after a town battle its spell points are lowered to the saved
  // value when they are above it.
  void RestoreDefenderSkills();

  // --- The battle opened and closed (CombatManager_Open.cpp) ---
  // Take and give back the pictures the battlefield needs; nothing is loaded for a hidden
  // battle.
  void LoadBattlefieldImages();
  void ReleaseBattlefieldImages();
  // Where the battlefield is drawn: the test's bitmap when one is set, else the window
  // manager's screen; null when there is neither.
  Bitmap16* DrawSurface() const;
  // Drawing stops once the end of the battle has been decided.
  bool IsDrawingSuspended() const { return battleOver != 0; }
  // Builds the combat window (with the placement bar while stacks are placed) for a shown
  // battle, and takes it down again.
  void OpenCombatWindow();
  void CloseCombatWindow();

  // --- The battlefield drawn (CombatManager_Draw.cpp) ---
  // One frame of the battlefield: the background, the heroes, then row by row from the top and
  // layer by layer within a row the corpses and stacks, so that nearer things cover farther
  // ones (a stack with the excluded byte set is left out). With dirtyOnly only the rectangle of
  // the stacks marked for redraw is drawn; copyBackground puts the background under it first;
  // waitTick waits for the animation tick and moves it on by delay x the combat speed. With
  // update the drawn rectangle goes to the display. False when nothing could be drawn (hidden,
  // over, or no surface).
  bool DrawBattlefield(bool update, bool dirtyOnly = false, bool force = false, int delay = 0,
                       bool copyBackground = true, bool waitTick = false);
  // The background: the battlefield's picture with the grid and the shading drawn into it.
  void ComposeBackground();
  // Brings grid and shading in the background up to date (recompute: shade the acting stack's
  // reach first); true when anything changed.
  bool DrawGridAndShading(bool resetGrid, bool recompute);
  // The shading marks of the stack: 1 its own hexes and the enemies it can reach, 3 the empty
  // hexes it can reach.
  void ShadeReach(const CombatStack* stack);
  // The mouse-hex marker on `hex` (cleared for a hex off the grid or in an edge column); not
  // while an action runs unless forced.
  void MarkMouseHex(int hex, bool force);
  // Moves the marker to the hexes of `marks` (the hovered hex alone, or a spell's area).
  void DrawMouseHexMarker(int hex, std::span<const int> marks);
  // Takes the marker off and forgets its hexes.
  void ClearMouseHexMarker();
  // Dirty-rectangle handling: reset it, widen it by a rectangle (inclusive edges), copy it to
  // the display, and widen it by every stack marked for redraw.
  void ResetDirtyRect();
  void AddDirtyRect(int left, int top, int right, int bottom);
  void UpdateBattlefieldRect();
  void AddRedrawRectOfStacks();
  // One step of the idle animations: banners, the heroes' poses, the stacks' breathing and
  // the palette's cycling ranges. Every chance drawn here comes from the local generator.
  void RunIdleAnimationStep();
  // Effect animation 0-81 over a stack (with playCastGroup the stack plays its casting group
  // first), and at a hex by the animation's placement.
  void PlayAnimationOnStack(int animation, CombatStack* stack, int delay, bool playCastGroup);
  void PlayAnimationAtHex(int animation, int hex, int delay, bool keepLast);
  // The status text of the pointer over `hex` with cursor kind `kind` (the cursor kinds of the
  // input handling), shown on the log line; forced where it must replace recent log lines.
  void ShowStatusText(int kind, int hex);
  // The text ShowStatusText shows, and whether it is forced.
  std::string GetStatusText(int kind, int hex, bool& forced) const;
  // Why the acting creature's ability cannot be used on `hex`; empty when nothing refuses it.
  std::string GetAbilityRefusalText(const CombatStack& caster, int hex) const;
  // Screen positions of sprites and pictures drawn clipped to the battlefield and, while
  // clipping is on, to the dirty rectangle.
  void DrawSpriteClipped(Sprite* sprite, int group, int frame, int x, int y, bool mirror);
  void DrawBitmapClipped(Bitmap8* picture, int x, int y);
  void DrawBitmapClipped(const Bitmap16& picture, int x, int y);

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
  // Every stack of the side empty (off its hexes, creature -1, count 0, no links or marks).
  void ClearSide(int side);
  // Stops the sounds and releases the sprites of every stack.
  void ReleaseStackImages();
  // Luck and morale of every stack from its controlling side's hero and army against the other's,
  // with the morale and luck spells on it. Run when the battle opens and after every action,
  // so a spell cast or a change of side shows in the next roll.
  void RecomputeStackStats();
  // The same for one stack (a stack added during the battle).
  void ComputeMoraleAndLuck(CombatStack& stack);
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

  // --- The siege works: walls, gate, towers and wall shots (CombatManager_Siege.cpp, Siege*.cpp) ---
  // One arrow tower: its shooter, where the shooter stands and the frame it shows.
  struct SiegeTower {
    int32_t creature = -1;             // -1: no tower
    Sprite* sprite = nullptr;          // the shooter's battle sprite
    Sprite* missile = nullptr;
    int16_t x = 0, y = 0;              // the shooter's feet on the screen
    uint8_t aim = 0;
    int32_t group = 2, frame = 0;
  };
  // The pieces' hit points from the wall table (covers 1, the main walls one more at level 3)
  // and the wall line's hexes blocked; nothing outside a siege or in a surrounded battle.
  void SetUpSiegeWalls();
  // The three tower records: the keep from level 2, the two towers at level 3.
  void SetUpTowers();
  // The siege towers' shots of the round: the keep while it stands, at level 3 each tower.
  void FireTowers();
  // One tower's shot (0 keep, 1 lower, 2 upper) at the stack the side controller chooses.
  void FireTower(int tower);
  // The tower's dice: the town's building count, halved (rounded up) for the outer towers.
  int TowerDice(int tower) const;
  // Lowers the target's piece by `damage` (not below 0); a fallen piece opens its breach,
  // destroys the gate or takes its tower's cover with it.
  void DamageWall(int target, int damage);
  // The drawbridge comes up when it is down and nothing stands or lies in the gate.
  void CloseGateIfClear();
  // The catapult's and the wall-breakers' attack on the target named by `hex` (a wall target's
  // hex or zone): the row's shots, each retargeted when its part has fallen.
  void AttackWall(CombatStack& stack, int hex);
  void FireAtWall(CombatStack& stack, int target, int row);
  void AnimateWallShot(CombatStack& stack, int target, int damage);
  // The catapult row the stack shoots with: 94 row 1, 95 row 2, the catapult its hero's
  // Ballistics level; -1 for a stack that cannot shoot at walls.
  int WallShotRow(const CombatStack& stack) const;
  // Among `parts` other than `target`, the standing one nearest to it by number (a tie broken
  // by a draw of the shared generator); -1 when none stands.
  int FindStandingNeighbourPart(std::span<const int> parts, int target);
  // The stacks the last step killed leave their hexes; a shown battle fades them out.
  void FadeOutKilledStacks();
  // The battlefield as it stands, kept as the background a flight over it restores.
  void SaveFlightBackground();
  // The picture slot a piece shows now, -1 for none (not at this level, fallen, no picture).
  int SiegePieceSlot(int piece) const;
  void LoadSiegeImages();
  void ReleaseSiegeImages();
  // Draws the pieces that belong to `hex`: a row hex, or one of the apart values of SiegeLayout.h
  // (behind the field, with the upper tower; in front, with the lower tower).
  void DrawSiegePieces(int hex);
  std::array<SiegeTower, siege::TOWERS> towers{};
  std::array<std::array<Bitmap8*, siege::SLOTS>, siege::PIECES> siegePictures{};
  Sprite* wallExplosion = nullptr;     // the explosion of a wall shot, drawn over everything
  int32_t wallExplosionFrame = 0;
  int32_t wallExplosionX = 0, wallExplosionY = 0;  // its centre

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

  // --- What moves and blows need of the manager (CombatManager_Reactions.cpp) ---
  // The reaction pass after a blow, a shot or a spell: attackers play their strike, hit stacks
  // flinch or defend, the dying fall, effect animation `effect` (-1 none) runs over the stacks
  // with the effect marker; then the pending effects are cast and the dead leave the field (a
  // killed war machine leaves its hero too). A hidden battle keeps only those rules.
  void PlayReactions(int effect);
  // Steps 1-3 of the pass: every stack's reaction group and frame count, the frames of the
  // longest attack (A) and the number of steps the pass lasts, max(E, R, A, R + A - 1).
  struct ReactionPlan {
    int steps = 0;
    int attackFrames = 0;
  };
  ReactionPlan PrepareReactions(int effect);
  // Loads entry `effect` of the effect animation table as the animation playing over the
  // battlefield, giving back the one before; false (none playing) when it cannot, for -1 and
  // while hidden.
  bool LoadEffectAnimation(int effect);
  // Where a shot leaves the shooter, which shot group it plays and which missile frame flies:
  // from the creature's missile origins (up, straight, down) and angle thresholds, the
  // shooter's hex point and facing, the target point and the missile sprite's frames.
  struct ShotGeometry {
    int x = 0;
    int y = 0;
    int group = 15;
    int frame = 0;
  };
  static ShotGeometry ComputeShotGeometry(int creature, int x, int y, bool facingRight, int targetX, int targetY,
                                          const Sprite* missile);
  // Flights over the battlefield, drawn over the saved background and restored behind them;
  // nothing while the battle is hidden. A stone in an arc (steps of 100 ms), a spell bolt
  // whose picture follows its direction, a missile whose frame does (steps of 33 ms); every
  // step scaled by the combat speed.
  void AnimateArc(int x0, int y0, int x1, int y1, const Sprite* sprite);
  void AnimateBolt(int x0, int y0, int x1, int y1, const float* angles, int pictures, const char* const* names);
  void AnimateMissile(int x0, int y0, int x1, int y1, const float* angles, const Sprite* sprite);
  // A shooter's ray (creatures with the ray flag) from the launch to the target point.
  void DrawRay(int x0, int y0, int x1, int y1, int colour, int length);
  // The log line of a blow: what the source did and, when it killed, how many of the target
  // (a war machine is destroyed; without a target "creature"/"creatures").
  static std::string FormatDamageLine(const std::string& name, int count, int damage, const CombatStack* target,
                                      int killed);
  void LogDamage(const std::string& name, int count, int damage, const CombatStack* target, int killed);
  // A finished line for the combat log; nothing while hidden.
  void AddLogText(const std::string& line);
  // The acting stack's outline on or off; the target's outline cleared (with a redraw).
  void SetActingOutline(bool on);
  void ClearTargetHighlight(bool redraw);
  // Waits `ms` scaled by the combat speed while the battle is shown.
  void Pause(int ms);
  // Takes the stack off its hexes and puts it on `hex` (and its second hex).
  void MoveStackToHex(CombatStack& stack, int hex);

  // --- Siege tests of moves (CombatManager_Siege.cpp) ---
  // Walls and obstacles (hex flag 2); the gate hexes 95 and 96 by the gate's state.
  bool IsHexBlocked(int hex) const;
  // The stack, standing on `hex`, would be a defender on the closed gate's hexes 94-96.
  bool IsDefenderAtGate(const CombatStack& stack, int hex) const;
  // The same for a stack not yet placed: controlled by `controllingSide`, on `hex` and
  // `secondHex` (-1 for a one-hex creature).
  bool IsDefenderAtGate(int controllingSide, int hex, int secondHex) const;
  // Lets the drawbridge down (gate state 1).
  void OpenGate();

  // --- Spell damage, effect chance, areas and chains (CombatManager_Spells.cpp,
  //     CombatSpellAreas.cpp, CombatSpellAreas_Chain.cpp) ---
  // Every spell in battle goes through these rules; the combat AI values its spells with them.
  //
  // The damage of a spell cast with `power` at school level `level`: powerFactor x power +
  // values[level], through GetModifiedSpellDamage.
  int GetSpellDamage(int spell, int power, int level, const Hero* caster, const Hero* targetHero,
                     const CombatStack* target, bool log);
  // A spell's damage after, in this order, the caster's bonuses (orbs, Sorcery, specialty), the
  // target creature's own resistance and the target's school protection. With `log` a shown
  // battle writes a line when the stack takes more or less than `base`. Without a target only
  // the caster's bonuses count (the target hero is not used).
  int GetModifiedSpellDamage(int base, int spell, const Hero* caster, const Hero* targetHero,
                             const CombatStack* target, bool log);
  // The stack's school protection: the first of the spell's schools, tried earth, air, fire,
  // water, that the stack is protected against scales the damage; the others are not tried.
  int ApplySchoolProtection(int damage, int spell, const CombatStack* target) const;
  // The chance 0..1 that the spell takes hold on the stack, cast for `casterSide`; 0 also means
  // the stack is no target for it. `redirected`: the spell was turned onto this stack, so the
  // side rules do not refuse it. `strict`: the stack is the cast's own target (for spell 40 the
  // one raised, otherwise the one sacrificed).
  double GetSpellEffectChance(int spell, int casterSide, const CombatStack* target, bool redirected,
                              bool strict) const;
  // One draw 1-100 of the shared generator against the chance (strict).
  bool RollSpellEffect(int spell, int casterSide, const CombatStack* target, bool redirected);
  // Skewed hex coordinates: u = column - (row + 1) / 2, v = row / 2 + column. A step to any of
  // a hex's six neighbours changes u, v or both by one in the same direction.
  struct SkewedHex {
    int u = 0;
    int v = 0;
  };
  static SkewedHex ToSkewed(int hex);
  // Back to a hex number; -1 off the 17 x 11 grid.
  static int FromSkewed(SkewedHex at);
  static int SkewedDistance(SkewedHex a, SkewedHex b);
  // Area hexes, appended in a fixed order: every hex within `radius` of `centre` in columns
  // 1-15 (never the edge columns), the centre only with `includeCentre`.
  void CollectAreaHexes(int centre, int radius, bool includeCentre, std::vector<int>& out) const;
  // The shape of spell 59 at school levels 0-3: radius 0, 0, 1, 2 with the centre.
  void CollectShapeHexes(int centre, int level, std::vector<int>& out) const;
  // The living stacks on those hexes, walked from the last hex to the first; each stack once
  // (a two-hex stack too). Uses and leaves the stack marks: a collected stack is marked.
  void CollectStacksInArea(int centre, int radius, bool includeCentre, std::vector<CombatStack*>& out);
  void CollectStacksInShape(int centre, int level, std::vector<CombatStack*>& out);
  // The stacks an area spell aimed at `centre` reaches: spell 59 by its shape; spell 22 radius
  // 2, the others radius 1; spell 20 leaves the centre out.
  void CollectStacksHitBySpell(int spell, int centre, int level, std::vector<CombatStack*>& out);
  // Clears the per-stack marks of a mass or area spell.
  void ClearStackMarks();
  // Spells 20-23: the animation at the centre, each stack reached rolled and damaged, one log
  // line for all, the hit stacks' reactions.
  void CastAreaDamage(int centre, int spell, int level, int power);
  // Spell 19: from the stack on `firstHex` the bolt jumps to the nearest stack on the screen
  // that it can affect and has not hit yet (4, 4, 5, 5 stacks by level), halving its damage at
  // every jump.
  void CastChainDamage(int firstHex, int level, int power);
  // The hex of the next stack of a chain from `from`: the nearest unmarked stack by screen
  // distance that the chain can affect (with `roll`, that passes its roll), side 0 before side
  // 1 and lower slots first on a tie; -1 when none.
  int FindNearestChainTarget(const CombatStack& from, bool roll);
  // The bolt's fixed shape: how far a segment may swerve, how often and how many times it
  // branches, how long a branch may run, the step time of the drawing and the core's colour.
  struct LightningShape {
    int swerve = 80;          // sideways deviation of a segment, percent of its length
    int branchChance = 9;     // percent per segment
    int maxBranches = 2;
    int branchLength = 305;   // most pixels a branch runs
    int stepMs = 10;          // the least time between two drawing steps
    int glow = 80;            // percent of the core's brightness in the halo
  };
  // Draws a jagged bolt from (x0, y0) to (x1, y1) progressively over the battlefield (nothing
  // in a hidden battle); deviations come from this machine's own generator.
  void DrawLightningBolt(bool hideCursor, int x0, int y0, int x1, int y1, const LightningShape& shape,
                         int segmentLength, int thickness);

  // --- The cast of a spell (CombatSpellCast*.cpp) ---
  // One spell in battle. A hero's cast (creatureCast false; the level and power given are
  // replaced by the hero's) needs a side that may cast, may be learned by the enemy hero, costs
  // its points, can be resisted by the stack it is aimed at and feeds the enemy's creatures 43
  // with a fifth of its cost. A creature's ability casts with level 2 and power 6, an effect a
  // blow left pending with 0 and 3. `secondHex`: the stack sacrificed (40), the destination
  // (63), or else the stack the spell was turned to; -1 none.
  void CastSpell(int spell, int hex, bool creatureCast, int secondHex, int level, int power);
  // What the cast worked out before its effect.
  struct SpellCast {
    int spell = -1;
    int hex = -1;
    int secondHex = -1;
    int side = 0;                  // the acting side
    int level = 0;                 // school level 0-3
    int power = 0;                 // rounds of a timed effect, the multiplier of the power factor
    int amount = 0;                // power factor x power + the level's value
    bool creatureCast = false;
    bool redirected = false;
    Hero* caster = nullptr;        // none for a creature's cast
    Hero* enemy = nullptr;
    CombatStack* target = nullptr; // the stack aimed at; none for a mass or field spell
  };
  // The effect by spell id, once the cast was not resisted.
  void ApplySpellEffectOfCast(const SpellCast& cast);
  // Spells 15-18 on the stack: the projectile or flash, the damage, the log line, the fall.
  void StrikeWithSpell(const SpellCast& cast, CombatStack& target);
  // Spells 24 and 25: every stack rolled, the hit ones damaged and marked, one log line.
  void CastFieldDamage(int spell, int amount, const Hero* caster);
  // Spell 26 over the whole field.
  void CastMassDamage(int level, int power);
  // A timed effect on every stack not under another side's control that passes its roll;
  // those are marked.
  void ApplySpellToAllStacks(const Hero* caster, int spell, int level, int power, int side);
  // The animation over the marked stacks with their hit or death groups; the fallen leave.
  void AnimateMarkedStacks(int animation, bool flag);
  // Dispel without a target: every stack it may reach loses its effects (not poison), and every
  // trap and wall laid by spells goes.
  void MassDispel(const SpellCast& cast);
  // Spell 59: the stacks in the level's shape, each rolled.
  void CastBerserkArea(const SpellCast& cast);
  // Spell 47: the defence falls by the level's value (and the caster's specialty), not below 0.
  void SplitDefence(const SpellCast& cast, CombatStack& target);
  // Spell 63: the stack, freed from binding, appears on `destination`.
  void TeleportStack(CombatStack& stack, int destination);
  // Spell 43's glow over the marked stacks and spell 70's fade of a stack turning to stone.
  void GlowMarkedStacks();
  void FadeToStone(CombatStack& stack);
  // The hero picture's casting pose: the hand raised, or (lower) lowered again.
  void PlayHeroCastingPose(int side, bool lower);
  // After a cast every stack's hit, effect and draw state is back to rest.
  void ClearTransientStackState();
  // Creatures 43 under the side's control, switched stacks counted where they serve.
  int CountManaDrinkers(int side) const;
  // The side's hero takes a fifth of the enemy's spell cost when it has creatures 43; the
  // points gained (never past what a hero may hold).
  int DrainSpellPoints(int side, int cost);
  // The cast's log line (nothing while hidden), and the line itself.
  void LogSpellCast(bool creatureCast, int spell, const CombatStack* target);
  std::string FormatSpellCastLine(bool creatureCast, int spell, const CombatStack* target) const;

  // --- Actions (CombatManager_Actions.cpp) ---
  // Runs the pending action of the acting stack, whoever chose it: sent first to the other
  // machine of a two-human network battle with the seed both reseed with; then by kind, and the
  // battle moves on to the next stack or round. 1, or 2 when the battle ended (the event then
  // holds the exit request).
  int ExecuteAction(InputEvent& event);
  // Kind 6: a move (when p1 names another hex) and the attack on p2; true when the battle ended.
  bool ExecuteMoveAndAttack(InputEvent& event);
  // Kind 11: the tent heals the top creature of the stack on p2 by 1 .. 25 x its hero's factor.
  void ExecuteHeal(CombatStack& tent);
  // A new stack for the side in the first empty slot, or the slot of a dead summoned stack;
  // null when there is no slot or the hex is taken. With `show` it fades in (75 ms steps).
  CombatStack* AddStack(int side, int creature, int count, int hex, int32_t flags, bool show);
  // Every stack's next idle-animation time, drawn from this machine's own generator.
  void RandomizeIdleAnimations();
  // Every stack back to its standing group.
  void ResetStackAnimations();
  // The next round: marks, per-round flags and every stack's start-of-round reset; the tactics
  // phase ends here once the computer places stacks or the third round comes.
  void StartNewRound();
  // Whether this machine chooses the acting stack's action: not when two humans fight over the
  // network and the controlling side's owner is the other machine's human.
  bool IsActingSideLocal() const;
  // A combat action message received from `senderPlayer` (as the transport names it): taken only
  // from the machine of the side that controls the acting stack, with a valid kind and
  // parameters; the generator is reseeded and the action becomes the current one. False, with
  // the reason, for anything else (nothing changes).
  bool AcceptActionMessage(int senderPlayer, std::span<const uint8_t> bytes, std::string& error);
  // Either hero wears the artifact that keeps both sides from retreating or surrendering.
  bool IsEscapeBarred() const;
  // The message comes from the other machine, which controls the acting stack.
  bool IsFromActingPeer(int senderPlayer, std::string& error) const;
  // The other machine's end of the tactics phase, taken on the same terms: the phase ends and
  // the first round begins. False, with the reason, for anything else.
  bool AcceptTacticsEndMessage(int senderPlayer, std::span<const uint8_t> bytes, std::string& error);
  // The defence the defend action adds: 20% of the defence, at least 1.
  static int DefendBonus(int defence);
  // A wall shot, and a creature's ability used on a hex.
  void ShootWall(CombatStack& stack, int target);
  void UseCreatureAbility(CombatStack& stack, int hex);
  // An information box with general text `line` and a name; nothing while hidden.
  void ShowBattleMessage(int line, const std::string& name);

  // --- Automatic control (CombatManager_Auto.cpp) ---
  // True when the computer chooses the acting stack's action.
  bool IsAutoControlled() const;
  // The catapult's and the first aid tent's own choices; true when they set the action.
  bool AutoCatapult();
  bool AutoFirstAidTent();
  // The action of an automatically controlled stack: retreat or surrender when the side wants
  // to leave, else the stack's own choice.
  void AiChooseAction();
  // Whether the computer wants its side out of the battle (the side controller's answer).
  bool AiShouldRetreat();
  // The stack's own choice: the side controller's, else shoot the first enemy it can, else
  // attack the first enemy it can reach, else defend.
  void AiChooseStackAction();
  // A wall target stands: it exists at the siege level and its segment has hit points left.
  bool IsWallTargetStanding(int target) const;

  // --- The end of the battle (CombatManager_End.cpp) ---
  // Decides whether the battle is over (a hidden battle past round 30 is first finished by
  // simulation, once); then ends it and turns the event into the exit request. 1 when it ended.
  int CheckBattleEnd(InputEvent& event);
  // Finishes the battle from the stacks as they stand, through the installed finisher: each
  // stack that came from an army slot takes the count the finisher left in that slot (0 is
  // dead); stacks made during the battle keep theirs. No count ever rises.
  void FinishBySimulation();
  // The battle's cell on the adventure map, or null.
  const MapCell* BattleCell() const;
  // The aftermath: the grail, counts to remove, raised undead, write-back, the defender's skills,
  // experience, learned spells and taken artifacts, the winner named.
  void EndBattle(int winner);
  // The gold the controlling side pays to surrender.
  int GetSurrenderCost() const;
  int GetSurrenderCost(int side) const;
  // Experience the winner's hero gains from the loser's losses (all 21 stacks of the side).
  int ComputeExperience(int winner) const;
  // The spoils of the winner's hero, in this order after the experience: the raised undead
  // join its army (56, else a third as many 57, else none; raisedCount and raisedCreature say
  // what joined), it learns the spells its side saw cast (ascending ids), and it takes the
  // loser's artifacts into `taken` (artifact, scroll spell).
  void RaiseFallen(int winner);
  void LearnSpellsSeen(int winner);
  void CaptureArtifacts(int winner, std::vector<std::pair<int32_t, int32_t>>& taken);
  // The results window for this machine's player (the winner, else the loser), its music, and
  // then the experience, spells and artifacts of a winner who plays here.
  void ShowResults(int winner);
  // The plain pointer, and the shown battlefield darkened to half behind the end's windows.
  void DimBattlefield();
  // Undead the winner's hero raises from the loser's losses (before the army has room checks).
  int ComputeRaisedUndead(int winner) const;
  // Announcements of 8 spells or artifacts a box; nothing while hidden.
  void ShowLearnedSpells(int side, int timeOut);
  void ShowCapturedArtifacts(int timeOut);
  // The texts of those boxes: general text 222 then the spell names, 8 to a box.
  std::vector<std::string> FormatLearnedSpells(int side) const;

  // --- The turn loop and the player's orders (CombatManager_Input.cpp) ---
  // One of the twelve sectors around a hovered enemy: where the acting stack would strike from
  // and the cursor frame that shows the direction of the strike.
  struct AttackSector {
    int32_t hex = -1;
    int32_t cursor = 0;
  };
  static constexpr int ATTACK_SECTORS = 12;
  using AttackSectors = std::array<AttackSector, ATTACK_SECTORS>;
  // The local input: mouse moves give cursor and status text, presses and the bar's controls
  // choose the acting stack's action (run by Main), keys change what is shown. Answers as Main.
  int HandleInput(InputEvent& event);
  // The clock part of Main: the animation tick (100 ms times the combat speed, a late tick not
  // caught up) and the idle animations, for loops that wait inside the battle.
  void RunAnimationTicks();
  // Readies the acting stack's turn for orders: outline, control bar, cursor; clears the action.
  void BeginStackInput();
  // The siege towers' shots, once a round.
  void RunTowerShots();
  // What a click on the hex would do (the cursor kinds); also stores the target it would strike.
  int GetHexCursorKind(int hex);
  // The twelve attack sectors around the target on `hex`, and the sector under the mouse.
  void ComputeAttackSectors(int hex);
  void UpdateAttackDirection(int x, int y, int hex);
  // The sector 0-11 of the point around the hex's centre (clockwise from straight up).
  static int PickAttackSector(int x, int y, int hex);
  // Every sector without a hex takes the entry of the nearest one that has one, in order 0-11.
  static void FillEmptySectors(AttackSectors& sectors);
  void HandleBattlefieldClick(int cursorKind);
  void HandleRightClick(int hex);
  void HandleControl(int id);
  void HandleKey(int scanCode);
  // During the tactics phase a side places its stacks only in its own columns.
  bool IsOutsideTacticsZone(int side, int hex) const;
  // The grid, the mouse-hex marker and the reach shading on or off, as the keys F6-F8 set them.
  void SetDisplayOptions(bool grid, bool mouseHex, bool shade, bool redraw);
  // Makes the stack on the hex the hovered one (its mouse-over animation), releasing the last.
  void SetHoverStack(int hex);
  // Cursor and status computed again after a change (a synthetic mouse move), or the plain
  // pointer when this machine gives no orders now.
  void RestoreBattleCursor();
  // The placement is over: the first round begins.
  void EndTacticsPhase();
  // Which controls of the bottom bar take input for the acting stack: {id, enabled}.
  std::vector<std::pair<int, bool>> ControlBarStates() const;
  void UpdateControlBar();
  // The towers' strength and state, for the information box.
  std::string FormatTowerInfo() const;
  void ShowTowerInfo(bool rightClick);
  // The creature window of a stack (a right-click box, or one closed by OK).
  void ShowStackInfo(const CombatStack& stack, bool rightClick);
  // What the creature window shows of a stack: its live values against the table's, its morale
  // and luck explained with the battle's sides, and the last three spells acting on it.
  CreatureInfoValues StackInfoValues(const CombatStack& stack) const;
  // A message of the network session: chat, the other machine's action or end of placement, a
  // player that left. Refused messages are logged and change nothing. True when it chose the
  // acting stack's action; `result` 2 when the battle ended.
  bool HandleNetMessage(const NetMsg& msg, InputEvent& event, int& result);
  // A player left the session (a message queued by this machine's session only): the side he
  // played leaves the battle. True when the battle ended.
  bool HandlePlayerDropped(int32_t networkId, InputEvent& event);
  // The machine of a side is gone (its player left, or a message to it could not be sent): the
  // player is told; an attacker's leaving ends the battle with the defender the winner, a
  // defender's counts as his retreat. True when the battle ended (`event` then holds the exit).
  bool LeaveWithSide(int side, InputEvent& event);
  // Sends a message to the machine of the side that does not control the acting stack. When it
  // cannot be sent that side is marked gone; the next step of the battle lets it leave.
  bool SendToPeer(const std::vector<uint8_t>& message);
  // A wall target's index 0-7 for a hex or tower zone, -1 for none (CombatManager_Auto.cpp).
  static int WallTargetAtHex(int hex);
  // A creature's ability aimed at the hex (CreatureAbilities.cpp).
  bool CanUseAbilityOn(const CombatStack& stack, int hex) const;

  // --- What the turn loop asks of the battle's window (CombatManager_Screen.cpp) ---
  void ScrollLog(int delta);
  void CheckLogTimeout();
  // The popup of the hex beside the battlefield: a hero's over its picture (zones 252 and 253),
  // a stack's on its side in the layout of "Combat Army Info Level" (none at level 0).
  void ShowPopups(int hex);
  void HidePopups();
  // The options dialog, run to its end; then the battlefield shows what it changed.
  void OpenCombatOptions();
  // The placement is over: the control bar takes the placement bar's place.
  void ShowControlBar();
  // Where the creature window of a stack drawn at (x, y) opens: up and left of it, kept on the
  // screen (x 0-502, y 0-275).
  static std::pair<int, int> StackInfoPlace(int x, int y);

  // --- The turn loop's state ---
  int32_t hoveredHex = -1;
  int32_t hoveredCursorKind = 0;
  int32_t shownStatusKind = -99;       // -99: no status text shown
  AttackSectors attackSectors{};
  int32_t attackFromHex = -1;          // the chosen sector's hex
  int32_t sectorCursor = 6;            // the cursor frame of the chosen sector
  int32_t hoveredSide = -1;            // the hovered stack
  int32_t hoveredSlot = -1;
  uint32_t nextAnimationTick = 0;      // ms
  uint32_t nextIdleAnimation = 0;      // ms
  int32_t takeoverControl = -1;        // the control whose press ended auto combat: its release is spent
  int32_t cursorFrame = -1;            // the cursor frame and set last given
  int32_t cursorSet = -1;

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
  std::array<int32_t, SIEGE_WALL_PIECES> wallHitPoints{};  // per wall piece of the siege wall table; 0 destroyed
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
  // The hexes of the step being animated: old and new hex, old and new second hex (-1 none).
  std::array<int32_t, 4> steppingHexes{-1, -1, -1, -1};
  // Per side: loss reaction, gain reaction and two states of the hero picture's reaction.
  std::array<std::array<uint8_t, COMBAT_SIDES>, 4> heroReactionMarks{};
  static constexpr int LOSS_REACTION = 0;
  static constexpr int GAIN_REACTION = 1;
  std::array<std::array<uint8_t, MAX_STACKS_PER_SIDE>, COMBAT_SIDES> stackMarks{};
  std::array<std::array<uint8_t, MAX_STACKS_PER_SIDE>, COMBAT_SIDES> removedMarks{};
  uint8_t anyRemoved = 0;              // some removed mark is set
  std::array<std::array<uint8_t, MAX_STACKS_PER_SIDE>, COMBAT_SIDES> redrawMarks{};
  uint8_t targetHighlighted = 0;       // a target stack is outlined

  // --- The battle's set-up (CombatManager_Setup.cpp) ---
  uint32_t mapPosition = mappoint::INVALID;  // the battle's cell on the adventure map
  MapCell* mapCell = nullptr;          // that cell; null without a game or off the map
  uint8_t onShip = 0;                  // terrain 8 because of a boat or a ship's deck
  uint8_t onBeach = 0;                 // the cell is on the coast
  std::string backgroundName;          // the background picture ChooseBackground chose
  int32_t backgroundState = 0;         // -1 once the background is chosen
  int32_t paletteScreenKind = 0;       // the idle tick's screen kind while the battle is open
  uint8_t retreatOffer = 0;            // ask a human before the computer retreats for it
  std::array<uint8_t, COMBAT_SIDES> heroHasCast{};
  std::array<int32_t, COMBAT_SIDES> heroSpellPower{};   // power 1-99 after the town's bonuses; 0 without hero
  std::array<int32_t, COMBAT_SIDES> summonedKind{-1, -1};  // creature the side summoned, -1 none
  std::array<std::set<int>, COMBAT_SIDES> spellsToLearn;    // spells each side saw cast
  SavedHeroSkills savedDefender;       // the defending hero's skills before the town's bonuses
  SavedHeroSkills defenderBonus;       // what the town's bonuses added (spell points included)
  CombatAction currentAction;
  int32_t autoCombat = 0;              // a human side lets the computer fight
  int32_t battleOver = 0;              // the end of the battle has been decided
  int32_t battleResult = 3;            // winner side, -1 nobody; 3 until the battle ends
  uint8_t actionRan = 0;               // an action ran since the round's bookkeeping
  uint8_t towersFired = 0;             // the siege towers have shot this round
  int32_t pendingHex = -1;             // hex the input chose for the action being prepared
  std::array<int32_t, COMBAT_SIDES> sidePlayers{-1, -1};  // player index of each side's machine
  int32_t unreachableSide = -1;        // a side whose machine a message could not reach, -1 none
  uint8_t idleGuard = 0;               // an action runs: the idle animations wait
  uint8_t finishedBySimulation = 0;    // a hidden battle past round 30 was finished once
  int32_t raisedCount = 0;             // undead the winner raised
  int32_t raisedCreature = -1;         // 56 or 57
  int32_t experienceGained = 0;        // the winner's hero's experience
  std::vector<std::pair<int32_t, int32_t>> capturedArtifacts;  // artifact and scroll spell

  // --- The battle on screen (CombatManager_Open.cpp, stacks/CombatStack_Draw.cpp) ---
  Bitmap16* drawTarget = nullptr;      // tests draw here; null: the window manager's screen
  std::unique_ptr<Bitmap16> battlefieldPicture;  // 683 x 472
  std::unique_ptr<Bitmap16> battlefieldBuffer;   // 800 x 600: the background a stack animates over
  std::unique_ptr<Bitmap16> barBuffer;           // 855 x 52
  std::unique_ptr<Bitmap16> backdrop;            // 800 x 556: the background picture the drawing starts from
  Bitmap8* cellGrid = nullptr;         // "ccellgrd.pcx"
  Bitmap8* cellShade = nullptr;        // "ccellshd.pcx"
  Bitmap8* numberBox = nullptr;        // "CmNumWin.pcx", the box behind stack counts
  std::array<Sprite*, COMBAT_SIDES> heroSprites{};
  std::array<Sprite*, COMBAT_SIDES> flagSprites{};
  std::array<int32_t, COMBAT_SIDES> heroAnimGroup{};
  std::array<int32_t, COMBAT_SIDES> heroAnimFrame{};
  std::array<int32_t, COMBAT_SIDES> flagFrames{0, 3};
  std::array<uint8_t, NUM_COMBAT_HEXES> movementShade{};
  uint8_t backgroundDrawn = 0;         // 0: the background must be drawn again
  uint8_t logActive = 0;               // the log accepts lines
  uint8_t actingOutline = 0;           // the acting stack is outlined (colour 96) on actingOutlineHex
  int32_t actingOutlineHex = -1;
  int32_t targetOutlineHex = -1;       // hex of the stack outlined as the target (colour 112)
  uint8_t singleStackDrawing = 0;      // a stack's own animation draws it alone
  int32_t stepOffsetY = 0;             // vertical part of the step being drawn
  uint32_t animationClock = 0;         // ms: when the next animation frame may show
  uint32_t idleAnimationClock = 0;     // ms: the second animation clock, set by Open
  uint32_t heroAnimationClock = 0;     // ms: the heroes' and flags' animations start here
  Sprite* effectSprite = nullptr;      // the effect animation playing over the battlefield
  int32_t effectId = -1;               // its entry in the effect table, -1 none
  int32_t effectFrame = 0;

  // --- The battlefield drawn (CombatManager_Draw.cpp) ---
  struct DirtyRect {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive; empty when right < left
    bool Empty() const { return right < left || bottom < top; }
  };
  struct MarkerSlot {
    int32_t hex = -1;                    // -1 free
    std::unique_ptr<Bitmap16> under;     // the background under the marker
  };
  static constexpr int MARKER_SLOTS = 19;
  DirtyRect dirtyRect;
  uint8_t collectDirty = 0;            // everything drawn widens the dirty rectangle
  uint8_t clipToDirty = 0;             // drawing stays inside the dirty rectangle
  uint8_t drawingSuppressed = 0;
  std::array<uint8_t, 7> extraRedraw{};  // the two banners, the two heroes and three more
  std::array<uint8_t, NUM_COMBAT_HEXES> previousShade{};
  std::unique_ptr<Bitmap16> gridClean;   // the grid area of the background without marks
  Bitmap8* markerPicture = nullptr;      // "CCellMrk.pcx"
  std::array<MarkerSlot, MARKER_SLOTS> markerSlots;
  int32_t markedHex = -1;
  std::array<std::array<uint8_t, MAX_STACKS_PER_SIDE>, COMBAT_SIDES> idlePlaying{};
  std::array<uint32_t, COMBAT_SIDES> heroPoseTime{};  // ms: when the hero's pose last changed
  int32_t idleSteps = 0;
  uint8_t idleStepRunning = 0;
  int32_t obstacleCounter = 0;         // the obstacles' animation frame counter

  // --- Obstacles (Obstacles.cpp) ---
  // A placed obstacle: a terrain obstacle of one of the kinds, a moat mine, or a spell's.
  struct Obstacle {
    Sprite* sprite = nullptr;            // null in a hidden battle and once removed
    const ObstacleKind* kind = nullptr;
    uint8_t anchor = 0;                  // the hex its cells count from
    uint8_t owner = HEX_NONE;            // 255 the field's; the side that laid a mine or spell
    uint8_t visible = 1;
    int32_t damage = 0;                  // a mine's damage
    int32_t state = 0;
    int32_t spell = -1;                  // -1 the field's
    uint8_t removed = 0;
    int32_t duration = 0;                // rounds a force field or fire wall stands, 0 for good
    int32_t removalAnimation = -1;       // effect animation played when a spell takes it away
  };
  std::vector<Obstacle> obstacles;     // their index is in the hexes they cover
  int32_t obstacleLayout = -1;         // the fixed layout placed, -1 none
  uint8_t openField = 0;               // no obstacles (the developer test battle); Init clears it
  // At Open: the wall line and the moat's mines in a siege (and no more, but in the sieges of
  // town type 6), the rails of two ships, else 5-12 hexes' worth of the battlefield's kinds
  // (10-16 in those sieges), with a fixed layout 40 times in 100 counting half its hexes.
  void PlaceObstacles();
  void LayMoatMines();
  // Kinds drawn without repetition until `amount` cells are placed; the cells placed.
  int PlaceRandomObstacles(int amount, uint32_t mask);
  // One obstacle of the kind at a random anchor that fits; false when none does.
  bool PlaceObstacle(int kind);
  bool ObstacleFits(const ObstacleKind& kind, int anchor) const;
  // A random layout of the mask blocked; the hexes it blocked (0 when none matches).
  int PlaceFixedLayout(uint32_t mask);
  void MarkObstacleHexes(const Obstacle& obstacle, int index, int anchor, int32_t bits);
  // Frees an obstacle's hexes and picture; 0 for an index that names none.
  int RemoveObstacle(int index);
  // The obstacle on the hex whose cells carry all of `flag` (a spell's trap or wall), or null
  // (also once removed).
  Obstacle* ObstacleOn(int hex, int32_t flag);
  const Obstacle* ObstacleOn(int hex, int32_t flag) const;
  void ReleaseObstacles();
  // The beach, magic or cursed ground's bit, else the terrain's; 0 on a ship's deck.
  uint32_t BattlefieldMask() const;
  bool IsFieldObstacleSiege() const;
  // The layout and the flat obstacles drawn into the ground; the standing ones of a row.
  void DrawGroundObstacles(Bitmap16& ground);
  void DrawStandingObstacles(int row);

  // --- Services of the creatures' abilities (CreatureAbilities.cpp) ---
  // Whether the side may cast at all (no ground or artifact against magic), and with a book.
  bool CanSideCastSpells(int side, bool needsSpellBook) const;
  // The spell can take hold on the stack, cast for the side and not redirected (its chance is
  // above 0); `strict` as for GetSpellEffectChance.
  bool CanSpellAffect(int spell, int side, const CombatStack* stack, bool strict) const;
  // The side's living stack with losses on the hex, or under a corpse there when none stands
  // (the rules are FindStackToRaise's, CombatSpellTargeting.cpp).
  CombatStack* FindStackToResurrect(int side, int hex);

  // --- Choosing a spell and its target (CombatSpellTargeting*.cpp) ---
  // The spell book of the acting side's hero: the chosen spell, or -1 when the side has no
  // hero, the field or a worn artifact forbids spells, the book closed without a choice, or an
  // artifact keeps the chosen spell's level out (each refusal told in a box).
  int OpenCombatSpellBook();
  // Turns the spell into the current action through the target picker it needs: kind 1 with
  // the spell, target hex and second hex (-1 where none) when complete, kind 0 when refused or
  // abandoned; nothing for -1.
  void SelectSpell(int spell);
  // The school level the side's hero casts the spell at (3 on a field that forces it, 0
  // without a hero).
  int SpellSchoolLevel(int spell, int side) const;
  // Whether the hex is a target the spell may be aimed at: a stack it works on (with strict,
  // the raising spells look under the corpses), an obstacle it may remove at the level, or
  // room for a wall's or force field's hexes.
  bool IsValidSpellTarget(int spell, int level, int hex, int side, bool strict);
  // Whether the stack may be teleported to the hex by the acting side's caster: across the
  // moat from school level 2, through a standing wall or the closed gate at level 3.
  bool IsValidTeleportTarget(const CombatStack& stack, int hex);
  // The side's stack that a raising spell works on at the hex: a standing stack with losses,
  // or on an empty hex the last laid corpse of the side whose body fits there. Resurrection
  // takes living creatures, reanimation the undead.
  CombatStack* FindStackToReanimate(int side, int hex);
  CombatStack* FindStackToRaise(int side, int hex, int32_t creatureFlag);
  // The creature a summoning spell calls (-1 for any other spell), and whether the side may
  // summon it: fewer than 20 stacks, and nothing or the same creature summoned before.
  static int SummonedCreatureOfSpell(int spell);
  bool CanSideSummon(int spell, int side) const;
  // Why a hex is refused for the spell (the default line when nothing more is known), and the
  // status line of an accepted hex; both also put on the status line by the Show forms.
  std::string GetSpellRefusalText(int spell, int hex, int defaultText);
  void ShowSpellRefusalText(int spell, int hex, int defaultText);
  std::string GetSpellTargetStatus(int spell, int hex, bool firstStep);
  void ShowSpellTargetStatus(int spell, int hex, bool firstStep);
  // Outlines the stacks an area spell centred on the hex would affect (and, with the mouse-hex
  // switch, the area's hexes), and takes those outlines off again.
  void ShowSpellAreaPreview(int spell, int level, int hex);
  bool ClearSpellPreviewMarks();  // true when any stack was marked
  // The first hex in hex order that the spell may be aimed at (for spell 19 none of the
  // caster's own); -1 when there is none.
  int FindFirstSpellTarget(int spell, int level, int side);
  // A spell aimed at an enemy under effect 36 may turn to a random stack of the caster's side:
  // its hex becomes the action's second hex.
  void RollSpellRedirection();
  // The target pickers: one modal event handler for every kind, whose state says which.
  enum SpellPickMode : int32_t {
    PICK_NONE = 0,
    PICK_GENERAL,      // a stack or hex, with the area outlined for area spells
    PICK_WALL,         // the force field's and the fire wall's hexes
    PICK_SACRIFICE_TARGET,
    PICK_SACRIFICE_VICTIM,
    PICK_TELEPORT_STACK,
    PICK_TELEPORT_DESTINATION,
  };
  struct SpellPick {
    int32_t mode = PICK_NONE;
    int32_t spell = -1;
    int32_t level = 0;
    int32_t lastHex = -1;       // the last hex examined
    int32_t acceptedHex = -1;   // the hex a press would take, -1 none
    uint8_t destinationStep = 0;
  };
  // Runs one picker to its end (a press on an accepted hex, Esc or a right press); false when
  // it was abandoned (the action then has kind 0).
  bool RunSpellPicker(int mode, int spell, int level);
  int HandleSpellPickEvent(InputEvent& event);
  void ExamineSpellPickHex(int hex);
  SpellPick spellPick;
  std::array<std::array<uint8_t, MAX_STACKS_PER_SIDE>, COMBAT_SIDES> previewMarks{};
  // The spell book dialog run for the acting hero (the enemy's army prices the spells; expert:
  // the field forces the top level): the chosen spell, or 30721 when closed without one.
  static int RunBattleSpellBook(Hero& hero, const Army* enemyArmy, bool expert);
  // Tests stand in for the book and for the modal loop a picker runs in (none: the window
  // manager's).
  std::function<int(Hero&, const Army*, bool)> runSpellBook = &CombatManager::RunBattleSpellBook;
  std::function<void(CombatManager&)> spellPickLoop;
  // The hexes an area spell covers around the centre (the shape by level for spell 59, two
  // hexes' reach for 22, one for the others, the centre left out for 20), in collection order
  // (CollectStacksHitBySpell takes the stacks on them); and the 2 or 3 hexes of a force field or
  // fire wall put up by the side at the target (the target first).
  std::vector<int> SpellAreaHexes(int spell, int centre, int level) const;
  static std::vector<int> SpellWallHexes(int spell, int level, int hex, int side);

  // --- Spells that change the battlefield (CombatSpellField*.cpp) ---
  // Quicksand (10) or land mines (11) laid by `side` on free hexes drawn from a bag: 4, 4, 6, 8
  // by school level, fewer when fewer hexes are free; a mine holds the damage of `amount`.
  // Each is hidden from the enemy unless the enemy has a stack on its native terrain. The
  // hexes used, in the order laid.
  std::vector<int> CastQuicksandOrMines(int spell, int level, int side, int amount);
  // No edge column, none of hex flags 0x3F, no stack and no corpse.
  bool IsFreeTrapHex(int hex) const;
  // One spell obstacle of the spell's kind (force field by level) anchored at `hex`: its index
  // in the list, -1 when the list has no room left.
  int AddSpellObstacle(int spell, int level, int hex, int side, int damage);
  // The force field (12) at the hex: 2 hexes below level 2, 3 from level 2.
  void PlaceForceField(int hex, int level, int side);
  // The fire wall (13): one burning obstacle per segment of the side's wall at the hex.
  void PlaceFireWall(int hex, int level, int side, int amount);
  // At a new round the force fields and fire walls age; those whose rounds are over go.
  void AgeSpellObstacles();
  // Spell 64: the obstacle on the hex goes, with its removal animation or a cross-fade.
  void RemoveObstacleAt(int hex);
  // Spell 14: the screen shakes, the level's hits are shared out over the standing wall
  // sections and each section takes its hits when its explosion reaches frame 5.
  void Earthquake(int level);
  // The hits each of the eight wall sections gets: each hit goes to a section that can still
  // take one, drawn evenly among those.
  std::array<int, 8> DistributeEarthquakeHits(int hits);
  // A stack entering a mine's or fire wall's hex: the mine spares its owner's stacks and
  // strikes nobody while seen; the fire wall burns every stack. With `animate` the stack's
  // movement sound stops for the hit and starts again when it lives. True when it struck.
  bool MineTriggered(int hex, CombatStack& stack, bool animate);
  bool FireWallTriggered(int hex, CombatStack& stack, bool animate);
  // A sprite played once at each of the screen points at together (standing on them or
  // centred), each frame told to `onFrame` before it is drawn; false (nothing played) while
  // hidden or without the sprite.
  bool PlaySpriteAtPoints(const char* sprite, bool atFeet, const std::vector<std::pair<int, int>>& points, int delay,
                          const std::function<void(int)>& onFrame = {});
  // Entry 0-81 of the effect animation table at a hex.
  void PlayEffectAnimationAtHex(int effect, int hex);
  // Drawn over the battlefield while such an animation plays.
  void DrawFieldSpellOverlay();
  Sprite* overlaySprite = nullptr;
  int32_t overlayFrame = 0;
  uint8_t overlayAtFeet = 0;
  std::vector<std::pair<int, int>> overlayPoints;

  // --- Raising, cloning and summoning (CombatSpellRaise*.cpp) ---
  // Brings back creatures worth `hitPoints` (never above the start count); a fallen stack
  // stands again on its hexes and its corpses go. Temporary ones leave when the battle ends.
  // Logs the creatures gained. The number gained.
  int RaiseStack(CombatStack& stack, int hitPoints, bool temporary);
  // Spells 38 and 39 at the hex for the side with `hitPoints` already figured.
  void CastRaising(int spell, int hex, int level, int side, int hitPoints);
  // Spell 40: the victim on `victimHex` dies for the side's stack on `targetHex`.
  void CastSacrifice(int targetHex, int victimHex, int level, int power, int side);
  // Spell 65: a copy of the stack on the hex beside it, for the caster's side; false (and
  // text 189) when no hex within ten rings has room.
  bool CloneStack(int hex, int level, int side);
  // Where the copy for `side` stands: searched by the original's facing, with room for the copy
  // as it will face. -1 when none.
  int FindCloneHex(const CombatStack& stack, int side) const;
  // Spells 66-69: creatures for the side, placed from its own edge; null when no column has room.
  CombatStack* SummonCreatures(int spell, int creature, int power, int level, int side);
  int FindSummonHex(int creature, int side);
  // The creature ability that makes a dead stack's corpse a stack of creature 48.
  void RaiseCorpseAsCreature(CombatStack& raiser, CombatStack& dead);

  // Columns 0 and 16, where no stack stands and no spell is aimed.
  static bool IsInEdgeColumn(int hex) { return hex % COMBAT_COLUMNS == 0 || hex % COMBAT_COLUMNS == COMBAT_COLUMNS - 1; }
};

extern CombatManager* combatManager;

// A box with OK over the battle; with no window manager (a test) the text goes to the box hook
// alone.
void ShowBattleMessage(const std::string& text);

// True while no battle is displayed (also before the combat manager exists).
inline bool IsBattleHidden() { return !combatManager || combatManager->IsHidden(); }
