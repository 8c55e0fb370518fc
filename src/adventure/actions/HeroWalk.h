// HeroWalk: one step of the current player's selected hero on the adventure map, as the
// screen's walk, the cursor keys, the computer players and the replay of another machine's
// step take it: what the step is (a plain move, boarding or leaving a boat, meeting a hero,
// attacking a town, visiting an object from beside it), its price, its records in the action
// log, the fog it lifts, its animation, the guard that stops it, and the cell whose object is
// to be visited. The screen reaches it through its MapActions (HeroWalkActions).
#pragma once

#include <cstdint>

#include "adventure/screen/MapActions.h"

struct Hero;
struct MapCell;

// One step in a direction 0-7 (see MapActions::MoveHeroStep for the flags). Returns the cell
// to visit, or null.
MapCell* MoveHeroStep(int direction, bool lastStep, uint32_t& visitPoint, bool& movementExhausted, bool automatic,
                      bool& stoppedByGuard, bool remote);
// The end of every step: the radar redrawn, a guard next to the hero's new cell stops it
// (unless the step was replayed, the hero did not move, is in a boat or boards one, or flies
// on before its last step), and the visit is kept only while the hero is still the current
// player's.
MapCell* FinishStep(Hero& hero, MapCell* visit, bool remote, int oldX, int oldY, bool lastStep, bool& stoppedByGuard);
// A step that visits the object ahead without moving: the hero pays the step, its
// destination is cleared and the object's cell is handed back.
MapCell* VisitFromBeside(Hero& hero, MapCell* cell, bool remote, bool lastStep, bool& stoppedByGuard, int stepCost,
                         int cheapestNext);
// A wandering monster in the 3 x 3 cells around the selected hero stops it: its destination
// is cleared, stoppedByGuard set and the monster met (EncounterGuardingMonster's -1); 0 when
// no monster is near.
int AttackGuardingMonster(bool& stoppedByGuard);
// Message 1050 to the other machines of a network game while this one holds the turn: the
// hero, the direction, the last-step flag and the hero's position before the step.
void SendHeroStepMsg(const Hero& hero, int direction, bool lastStep, uint32_t from);

// The map actions the adventure screen calls.
class HeroWalkActions : public MapActions {
 public:
  MapCell* MoveHeroStep(int direction, bool lastStep, uint32_t& visitPoint, bool& movementExhausted, bool automatic,
                        bool& stoppedByGuard, bool remote) override;
  // The visit of the object (Visits.h).
  void VisitObject(MapCell* cell, uint32_t point) override;
  // The replay (ActionLogReplay.h).
  void ReplayActionLog() override;
  // Map messages (RemoteMapMessages.h) and hero meetings (the trade screen opens).
  void OnRemoteMessage(const uint8_t* bytes, size_t size, int sender) override;
  // Battle set-ups (BattleStart.h).
  void OnRemoteBattleStart(const NetMsg& msg, int sender) override;
};

extern HeroWalkActions heroWalkActions;
