// The fixed tables and small rules of the adventure map view: the global drawing states shared
// with the rest of the adventure screen, the shroud edge pieces, the route-arrow turn shapes,
// the owner-flagged object classes and the sprite group of a facing.
#pragma once

#include "world/ActionLog.h"  // replayingActionLog
#include "world/GameMap.h"  // IsFlaggedObjectClass
#include "world/MoveCost.h"  // DirectionOffsets

#include <array>
#include <cstdint>

class Game;
struct MapCell;

// Global drawing states of the adventure screen.
extern bool showMoves;            // the map view redraws and animates what happens
extern bool mapHidden;            // hand-over or hidden computer moves: full shroud at origin (0, 0)
extern bool terrainOnlyView;      // the puzzle map's reveal: terrain and natural obstacles only
// replayingActionLog (world/ActionLog.h): the action log is being replayed.
extern uint8_t viewerMask;        // explored bits the map view, radar and world view show
// viewerMask follows the player whose view is shown: every player under solo play, this
// machine's player in a network game, else the game's viewing player.
void FollowViewingPlayer();
extern uint32_t nextMapAnimationTime;  // clock time of the next 180 ms map animation tick
extern bool soloPlay;             // the computer plays soloPlayer's turns
extern int32_t soloPlayer;
// Set from start-up until a network session begins at this machine; the hero walk reads it
// with the network game flag.
extern bool advStartUpFlag;

constexpr int MAP_ANIMATION_TICK_MS = 180;

// The shroud piece of an unexplored cell by the mask of its unexplored neighbours (1 above,
// 2 right, 4 below, 8 left, 16 above right, 32 below right, 64 below left, 128 above left):
// 0 the full shroud, else a piece code; 100 + c is piece c mirrored left to right.
extern const std::array<uint8_t, 256> kShroudEdgeTable;

// Route-arrow turn shape (0-23) of a step by the direction of this step and of the next one.
int TurnShape(int thisDirection, int nextDirection);

// Natural obstacles: shown in the puzzle map's terrain-only view.
bool IsNaturalObstacleClass(int objectClass);

// Hero and boat sprites share one group between facings 1/7, 2/6 and 3/5
// (Hero::SpriteGroupOfFacing); facings 5-7 are drawn mirrored.
constexpr bool FacingMirrored(int facing) { return facing >= 5; }

// Owner of the flagged object on a cell (looking under a hero), -1 when none.
int GetCellOwner(const Game& game, const MapCell& cell);
