// TownBuildingSprite: one building of the shown town's type on the town view: its animated
// sprite, the outline drawn while the mouse is over it, the clickable mask it paints into the
// building-id map, and the click area (id = the building) that makes presses on its rectangle
// reach the town manager. The town manager makes one for each building of the type's drawing
// order and shows only those the town has built.
#pragma once

#include <cstdint>

class Bitmap16;
class Bitmap8;
class Sprite;
class TClickArea;
class TownBuildingMap;
struct Town;

class TownBuildingSprite {
 public:
  // Loads the sprite "<name>.def" and, when the building has an outline, the outline picture
  // and its clickable mask (the outline's name with its second letter 'Z'). With a building id
  // (not -1) it makes a click area over the sprite's rectangle, not yet in any window.
  TownBuildingSprite(int townType, int building);
  ~TownBuildingSprite();
  TownBuildingSprite(const TownBuildingSprite&) = delete;
  TownBuildingSprite& operator=(const TownBuildingSprite&) = delete;

  // Draws the building into the screen by the frame rules of its type (advancing its animation
  // when asked); its outline over it when it is the outlined building and outlines are on;
  // and, when a map is given, its mask into the map.
  void Draw(const Town& town, Bitmap16& screen, bool advance, TownBuildingMap* map, int outlined,
            bool outlines);
  // Shown (and its click area taking presses) or hidden; from frame 0 again unless the
  // animation is to go on.
  void SetShown(bool shown, bool fromStart = true);

  int townType = 0;
  int building = -1;
  int frameCount = 0;
  int animationFrame = 0;
  int x = 0, y = 0;
  int width = 0, height = 0;
  bool visible = true;
  Sprite* sprite = nullptr;
  Bitmap8* outline = nullptr;
  Bitmap8* mask = nullptr;
  TClickArea* clickArea = nullptr;  // owned here; the window only lists it
};
