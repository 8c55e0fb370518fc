/*
 * Shrinks the large battle and icon drawings into 32 x 32 map cells and leaves outline and shadow
 * to Finish, which therefore has to come last on both paths.
 */
#include "MapCreatureArt.h"

#include "MapArtKit.h"
#include "MapObjectArt.h"

namespace datagen {

combatart::Placement MapCreaturePlacement() { return {32, 32, 32, 2, true, 1.4}; }
combatart::Placement MapArtifactPlacement() { return {32, 32, 32, 3, true, 1}; }

FramePicture MapCreaturePicture(int creature, int frame) {
  const combatart::LargeDrawing figure = combatart::DrawFigure(creature);
  FramePicture p = combatart::Shrink(&figure, MapCreaturePlacement(), nullptr);
  // Odd frames move the rows up by one before Finish runs, so outline and shadow follow the
  // figure; row 0 is dropped.
  if (frame % 2) {
    FramePicture up(p.width, p.height);
    for (int y = 1; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) up.At(x, y - 1) = p.At(x, y);
    p = up;
  }
  return Finish(p);
}

FramePicture MapArtifactPicture(int artifact) {
  const combatart::LargeDrawing drawing = combatart::DrawArtifactPicture(artifact);
  FramePicture p(32, 32);
  mapart::FillEllipse(p, 16, 28, 11, 3, mapart::Cube({240, 230, 150}));  // a glint on the ground
  const FramePicture item = combatart::Shrink(&drawing, MapArtifactPlacement(), nullptr);
  // Transparent pixels of the item are skipped, so the glint stays visible around it.
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (item.At(x, y) != FramePicture::kTransparent) p.At(x, y) = item.At(x, y);
  return Finish(p);
}

}  // namespace datagen
