// The map pictures of creatures and artifacts: each creature's stack shows its own battle
// figure, each artifact the picture of its icon, shrunk into the 32 x 32 cell on the object
// palette, so that what lies on the map is what the player will meet or pick up.
#pragma once

#include "IconArtKit.h"
#include "SpriteWriter.h"

namespace datagen {

// Creature `creature` (its id, 0-121) standing, placed as its small portrait places it; frame 1
// shows it a pixel higher, as if breathing.
FramePicture MapCreaturePicture(int creature, int frame);
// Where a creature's figure stands in its map cell: as in its small portrait.
combatart::Placement MapCreaturePlacement();

// Artifact `artifact` (its id) lying on a glint of the ground.
FramePicture MapArtifactPicture(int artifact);
// Where an artifact's picture lies in its map cell.
combatart::Placement MapArtifactPlacement();

}  // namespace datagen
