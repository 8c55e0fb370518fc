// TSpriteWidget: shows one frame of a sprite: flags, portraits, icons, animated creatures and
// heroes in dialogs and panels. The control's type picks the placement: 16 at its corner, 17
// centred horizontally with its bottom 2 pixels above the control's bottom, 18 a creature
// standing in a box (clipped to the control); other types draw nothing. Presses report as on a
// click area. Two operations step an idle animation with weighted random choices of the next
// group; the choices are decorative, so they draw from the local generator and leave the shared
// sequence of a network game alone. The sprite is a shared cache object: palette and player
// colour commands change it for every user of the same name.
#pragma once

#include "engine/ui/TClickArea.h"

class Sprite;

// Placements (the control's type).
enum : int {
  SPRITE_PLACE_CORNER = 16,
  SPRITE_PLACE_CENTRED = 17,
  SPRITE_PLACE_STANDING = 18,
};

class TSpriteWidget : public TClickArea {
 public:
  // The row of a standing creature's sprite that lands on the control's bottom row is 274.
  static constexpr int STANDING_HEIGHT = 275;

  TSpriteWidget(int x, int y, int width, int height, int id, const char* spriteName, int frame, int group,
                bool mirror, int tag, int type);
  ~TSpriteWidget() override;

  int HandleEvent(InputEvent& event) override;
  void Draw() override;
  int GetHeight() override;
  int GetWidth() override;

  // frame = n modulo the current group's frame count (0 when the group has no frames).
  void SetFrame(int n);
  // Releases the sprite and takes the named one; group and frame stay.
  void SetSprite(const char* spriteName);
  void AdvanceCreatureAnimation();
  void AdvanceStandingAnimation();

  // The group the creature animation picks for a roll of 1..100, and the standing one's.
  static int CreatureGroupForRoll(int roll);
  static int StandingGroupForRoll(int roll);

  Sprite* sprite = nullptr;
  int32_t frame = 0;
  int32_t group = 0;
  bool mirror = false;
  int32_t nextGroup = 2;   // the group that follows group 21 (leaving the standing pose)
  int16_t tag = 0;         // kept for the owner

 private:
  bool GroupHasFrames(int g) const;
  // Steps to the next frame of the group; false at its end.
  bool StepFrame();
  void DrawPlaced(int px, int py);
  void DrawStanding(int px, int py);
};
