/*
 * Holds one building's pictures, click area and animation state, and draws it on the town screen.
 * The constructor loads the resources by names from the building table and the destructor releases
 * them. SetShown decides whether Draw does anything; Draw takes its frames from TownSpriteFrames
 * and stores the next one for the following call.
 */
#include "town/TownBuildingSprite.h"

#include <string>

#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/gfx/PixelTarget.h"
#include "engine/gfx/Sprite.h"
#include "engine/res/ResourceManager.h"
#include "engine/ui/TClickArea.h"
#include "engine/ui/TWidget.h"
#include "town/TownBuildingMap.h"
#include "world/Town.h"
#include "world/tables/TownBuildingTable.h"

TownBuildingSprite::TownBuildingSprite(int type, int id) : townType(type), building(id) {
  const TownBuildingEntry& entry = GetTownBuildingEntry(type, id);
  frameCount = entry.frameCount;
  x = entry.x;
  y = entry.y;
  sprite = ResourceManager::GetSprite((entry.spriteName + ".def").c_str());
  // Without a sprite the table's size is used, so the click area still has one.
  width = sprite ? sprite->Width() : entry.width;
  height = sprite ? sprite->Height() : entry.height;
  // Id -1 gets no click area, hence the null test in SetShown.
  if (id != -1) clickArea = new TClickArea(x, y, width, height, id, 1);
  if (!entry.outlineName.empty()) {
    outline = ResourceManager::GetBitmap8((entry.outlineName + ".pcx").c_str());
    mask = ResourceManager::GetBitmap8((TownBuildingMaskName(entry.outlineName) + ".pcx").c_str());
  }
}

TownBuildingSprite::~TownBuildingSprite() {
  delete clickArea;
  if (sprite) ResourceManager::ReleaseSprite(sprite);
  if (outline) ResourceManager::Release(outline);
  if (mask) ResourceManager::Release(mask);
}

void TownBuildingSprite::SetShown(bool shown, bool fromStart) {
  if (fromStart) animationFrame = 0;
  visible = shown;
  if (!clickArea) return;
  if (shown)
    clickArea->flags |= WIDGET_ACTIVE;
  else
    clickArea->flags &= static_cast<uint16_t>(~WIDGET_ACTIVE);
}

void TownBuildingSprite::Draw(const Town& town, Bitmap16& screen, bool advance, TownBuildingMap* map, int outlined,
                              bool outlines) {
  // A hidden building also stops animating and stays off the map.
  if (!visible) return;
  const TownSpriteStep step =
      TownSpriteFrames(townType, building, frameCount, animationFrame, town.built, town.builtOrImplied, advance);
  if (sprite) {
    const PixelTarget target = PixelTarget::Of(screen);
    sprite->DrawFrameTransparent(step.baseFrame, 0, 0, width, height, target, x, y, false, true);
    if (step.overFrame >= 0) sprite->DrawFrameTransparent(step.overFrame, 0, 0, width, height, target, x, y, false, true);
  }
  // Stored only after both frames are drawn; with advance false, it keeps the animation where it
  // is.
  animationFrame = step.nextFrame;
  if (outline && outlines && building == outlined) outline->BlitTo(0, 0, width, height, screen, x, y, true);
  // Uses the sprite's own position, so the clickable pixels line up with the picture.
  if (map && mask) map->Paint(mask->pixels.data(), mask->width, mask->height, x, y, building);
}
