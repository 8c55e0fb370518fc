// MapActions: what the adventure screen asks of the map actions above it: one step of the
// current player's selected hero (paid, recorded, revealed and animated there), the visit of
// the object a walk reached, and the adventure options' replay of the action log. The map
// actions install theirs through `mapActions`; until they do (and in tests that install a
// recording one) the calls reach a MapActions whose step neither moves nor pays, so a walk
// ends at once, and whose visit and replay do nothing.
//
// Only the main thread calls it.
#pragma once

#include <cstddef>
#include <cstdint>

struct MapCell;
struct NetMsg;

class MapActions {
 public:
  virtual ~MapActions() = default;

  // One step of the current player's selected hero in a direction 0-7. `lastStep`: the last
  // step of its walk; `automatic`: a computer's or replayed step (events do not stop it, a
  // refused step empties its movement); `remote`: the replay of another machine's step. The
  // visit point receives the cell stepped towards; `movementExhausted` is set when the step
  // could not be paid, `stoppedByGuard` when a wandering monster stopped the hero. Returns the
  // cell whose object is to be visited, or null.
  virtual MapCell* MoveHeroStep(int direction, bool lastStep, uint32_t& visitPoint, bool& movementExhausted,
                                bool automatic, bool& stoppedByGuard, bool remote);
  // The visit of the object on `cell` at the packed point by the current player's selected
  // hero.
  virtual void VisitObject(MapCell* cell, uint32_t point);
  // The adventure options' replay of the action log.
  virtual void ReplayActionLog() {}
  // Another machine's map message (1049-1063, the reveals 1021 and 1022) or hero meeting (1064),
  // the whole block as it arrived; `sender` is the sending player, -1 when unknown.
  virtual void OnRemoteMessage(const uint8_t* bytes, size_t size, int sender) {
    (void)bytes;
    (void)size;
    (void)sender;
  }
  // Another machine's battle set-up (1005) against this machine's player, from player `sender`
  // (-1 when unknown): the battle is fought here.
  virtual void OnRemoteBattleStart(const NetMsg& msg, int sender) {
    (void)msg;
    (void)sender;
  }
};

extern MapActions* mapActions;

// The installed map actions, or the silent ones.
MapActions& Actions();
