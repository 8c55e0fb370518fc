// MapObjectArt: the pictures of the map objects (towns, creatures, resources, artifacts and
// every other kind of object the maps place), drawn by code on the object palette. Each kind of
// picture has one small drawing routine; an object class picks its routine and colours from a
// table. The pictures fill the object's whole frame (32 x 32 per cell, the anchor cell at the
// bottom right) and carry ground shadows and owner-flag pixels in the codes the map view's
// object blitters draw in their own passes.
#pragma once

#include <array>
#include <cstdint>

#include "SpriteWriter.h"

namespace datagen {

// The palette every map object sprite uses.
std::array<uint8_t, 768> ObjectPalette();

// The frame formats the object pictures are encoded in: shadow pixels are left to the shadow
// pass only by the 32-pixel segment encoding.
constexpr int OBJECT_FRAME_FORMAT = 3;

// A town: kind 0 castle, 1 fort, 2 village; its type gives the roof and banner colours.
FramePicture TownPicture(int kind, int townType, int frame);

// After drawing: a dark outline around the figure so it stands out from the ground, then its
// shadow cast down and to the left.
FramePicture Finish(FramePicture p);

// A figure of no creature in particular, by number (one of four shapes in a colour of its
// group): the stand-in a random monster shows until the game picks its creature. Each
// creature's own map picture is MapCreaturePicture (MapCreatureArt.h).
FramePicture StandInCreaturePicture(int creature, int frame);

// A resource pile, by resource (0 wood .. 6 gold).
FramePicture ResourcePicture(int resource);

// An artifact of no kind in particular (a sword, shield, amulet or crown by number): the
// stand-in a random artifact shows. Each artifact's own is MapArtifactPicture.
FramePicture StandInArtifactPicture(int artifact);

// Any other object by class and subclass, `width` x `height` cells.
FramePicture ObjectPicture(int objectClass, int subclass, int width, int height, int frame);

}  // namespace datagen
