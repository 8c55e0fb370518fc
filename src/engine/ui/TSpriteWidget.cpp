/*
 * Draws one frame of a shared sprite at a place chosen by the control's type, and steps idle
 * animations. Commands handled in HandleEvent change the sprite, group or frame that the next Draw
 * uses, without drawing themselves. The two Advance methods move one frame per call and, at the
 * end of a group, draw the next one from a weighted table, skipping groups the sprite lacks. The
 * creature animation can also put a transition group between the standing pose and the others.
 */
#include "engine/ui/TSpriteWidget.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Sprite.h"
#include "engine/res/ResourceManager.h"

namespace {

struct WeightedGroup {
  int group;
  int weight;
};

// The weights add up to 100 in both tables, matching the rolls of 1 to 100, so each weight is a
// percentage.
constexpr WeightedGroup CREATURE_GROUPS[] = {{0, 65}, {2, 15}, {4, 5},  {1, 5},  {3, 4},  {11, 1},
                                             {12, 1}, {13, 1}, {14, 1}, {15, 1}, {16, 1}};
constexpr WeightedGroup STANDING_GROUPS[] = {{2, 94}, {14, 2}, {15, 2}, {16, 2}};

constexpr int GROUP_BACK_TO_STANDING = 20;  // played when returning to group 0
constexpr int GROUP_LEAVE_STANDING = 21;    // played when leaving group 0

// Returns the first group whose running total reaches the roll. In the creature table the totals
// run 65, 80, 85, 90, 94 and so on, so a roll of 83 gives group 4. A roll above the sum falls to
// the last entry.
template <size_t N>
int GroupForRoll(const WeightedGroup (&table)[N], int roll) {
  int total = 0;
  for (const WeightedGroup& g : table) {
    total += g.weight;
    if (total >= roll) return g.group;
  }
  return table[N - 1].group;
}

// Draws until a group of the table that the sprite has frames for comes up; -1 when the sprite
// has none of them (it then keeps its pose).
template <size_t N, class HasFrames>
int DrawGroup(const WeightedGroup (&table)[N], HasFrames hasFrames) {
  bool any = false;
  for (const WeightedGroup& g : table) any = any || hasFrames(g.group);
  // Without this check the loop below would never end for a sprite that has none of the groups.
  if (!any) return -1;
  int chosen;
  // Rolling again keeps the proportions among the groups present: with only 0 and 2 of the
  // creature table, group 0 comes up in 65 of 80 cases.
  do chosen = GroupForRoll(table, LocalRandomInRange(1, 100));
  while (!hasFrames(chosen));
  return chosen;
}

}  // namespace

TSpriteWidget::TSpriteWidget(int left, int top, int w, int h, int newId, const char* spriteName, int newFrame,
                             int newGroup, bool mirrored, int newTag, int newType)
    : TClickArea(left, top, w, h, newId, newType),
      frame(newFrame),
      group(newGroup),
      mirror(mirrored),
      tag(static_cast<int16_t>(newTag)) {
  if (spriteName) sprite = ResourceManager::GetSprite(spriteName);
}

TSpriteWidget::~TSpriteWidget() {
  if (sprite) ResourceManager::ReleaseSprite(sprite);
}

int TSpriteWidget::GetHeight() { return sprite ? sprite->Height() : 0; }
int TSpriteWidget::GetWidth() { return sprite ? sprite->Width() : 0; }

// The modulo wraps numbers past the end, so frame 7 of a group of 5 becomes 2, and the check on
// the count avoids a division by zero.
void TSpriteWidget::SetFrame(int n) {
  int count = sprite ? sprite->FrameCount(group) : 0;
  frame = count > 0 ? n % count : 0;
}

void TSpriteWidget::SetSprite(const char* spriteName) {
  if (sprite) ResourceManager::ReleaseSprite(sprite);
  sprite = spriteName ? ResourceManager::GetSprite(spriteName) : nullptr;
}

int TSpriteWidget::HandleEvent(InputEvent& event) {
  if (!TakesInput()) return event.type == EVENT_COMMAND ? HandleBaseEvent(event) : EVENT_UNUSED;
  switch (event.type) {
    case EVENT_LEFT_PRESS:
    case EVENT_RIGHT_PRESS:
      return TClickArea::HandleEvent(event);
    case EVENT_LEFT_RELEASE:
    case EVENT_RIGHT_RELEASE: {
      // Read before the call, because the click area may rewrite the event and its type with it.
      const bool right = event.type == EVENT_RIGHT_RELEASE;
      int answer = TClickArea::HandleEvent(event);
      // A sprite control's release after a right release says so in its modifiers.
      if (answer == EVENT_REWRITTEN && right) event.modifiers = MOD_RIGHT_BUTTON;
      return answer;
    }
    case EVENT_COMMAND:
      if (event.item != id) return HandleBaseEvent(event);
      switch (event.subtype) {
        case CMD_SET_FRAME:
          if (sprite) SetFrame(static_cast<int>(event.value & 0xFFFF));
          return EVENT_USED;
        case CMD_SET_COLOUR:
          tag = static_cast<int16_t>(event.value);
          return EVENT_USED;
        case CMD_SET_SPRITE:
          // The value is a pointer to the name, which must stay valid for the length of the call.
          SetSprite(reinterpret_cast<const char*>(event.value));
          return EVENT_USED;
        case CMD_SET_PALETTE:
          ApplyNamedPalette(sprite, reinterpret_cast<const char*>(event.value));
          return EVENT_USED;
        case CMD_SET_GROUP:
          group = static_cast<int>(event.value & 0xFFFF);
          // The old frame number may not exist in the new group.
          frame = 0;
          return EVENT_USED;
        case CMD_SET_PLAYER_COLOUR:
          if (sprite) sprite->SetPlayerColour(static_cast<int>(event.value));
          return EVENT_USED;
        default:
          return HandleBaseEvent(event);
      }
    default:
      return (flags & WIDGET_DISABLED) ? EVENT_UNUSED : HandleBaseEvent(event);
  }
}

void TSpriteWidget::Draw() {
  if (!sprite) return;
  int px = ScreenX(), py = ScreenY();
  switch (type) {
    case SPRITE_PLACE_CORNER:
      DrawPlaced(px, py);
      break;
    case SPRITE_PLACE_CENTRED:
      // Each axis is adjusted only when the sprite is smaller than the control. A sprite 58 by 32
      // in a control 64 by 40 moves 3 right and 6 down; a larger one stays at the corner.
      if (sprite->Width() < width) px += (width - sprite->Width()) / 2;
      if (sprite->Height() + 2 < height) py += height - sprite->Height() - 2;
      DrawPlaced(px, py);
      break;
    case SPRITE_PLACE_STANDING:
      DrawStanding(px, py);
      break;
    default:
      break;
  }
}

void TSpriteWidget::DrawPlaced(int px, int py) {
  Bitmap16* screen = Screen();
  if (!screen) return;
  const PixelTarget target = PixelTarget::Of(*screen);
  const int w = sprite->Width(), h = sprite->Height();
  // The sprite's own type picks the drawing call. Some of these calls take no group, so for them
  // only the frame number matters. The whole frame area is drawn, without clipping to the control.
  switch (sprite->Type()) {
    case SPRITE_TYPE_SPRITE:
      sprite->DrawFrame(group, frame, 0, 0, w, h, target, px, py, mirror, true);
      break;
    case SPRITE_TYPE_CREATURE:
    case SPRITE_TYPE_COMBAT_HERO:
      sprite->DrawFrameWithShadow(group, frame, 0, 0, w, h, target, px, py, mirror, 0);
      break;
    case SPRITE_TYPE_ADVOBJ:
      sprite->DrawObjectFrame(frame, 0, 0, w, h, target, px, py, mirror);
      break;
    case SPRITE_TYPE_HERO:
      sprite->DrawObjectGroupFrame(group, frame, 0, 0, w, h, target, px, py, mirror);
      break;
    case SPRITE_TYPE_TILESET:
      sprite->DrawTile(frame, 0, 0, w, h, target, px, py, mirror, false);
      break;
    case SPRITE_TYPE_POINTER:
      sprite->DrawWholeFrame(frame, target, px, py, mirror, true);
      break;
    case SPRITE_TYPE_INTERFACE:
      sprite->DrawFrameTransparent(frame, 0, 0, w, h, target, px, py, mirror, true);
      break;
    default:
      break;
  }
}

void TSpriteWidget::DrawStanding(int px, int py) {
  Bitmap16* screen = Screen();
  // Frame 0 of group 2 fixes the horizontal place for all groups, so the creature does not jump
  // sideways when the animation changes group.
  const SpriteFrame* reference = sprite->Frame(2, 0);
  if (!screen || !reference) return;
  int srcX = 0, srcY = 0;
  // A negative shift cannot move the target left of the control, so it cuts the source instead.
  // Width 100 with a stored width of 60 and left margin 40 gives 50 - 30 - 40 = -20: drawing
  // starts at source column 20, and the figure fills columns 20 to 79.
  int dx = width / 2 - reference->StoredWidth() / 2 - reference->Left();
  if (dx >= 0)
    px += dx;
  else
    srcX = -dx;
  // A control 130 high gives -145, so rows 145 to 274 of the sprite are shown.
  int dy = height - STANDING_HEIGHT;
  if (dy >= 0)
    py += dy;
  else
    srcY = -dy;
  // Nothing passes the control's right and bottom edges.
  int drawWidth = std::min(sprite->Width() - srcX, ScreenX() + width - px);
  int drawHeight = std::min(sprite->Height() - srcY, ScreenY() + height - py);
  if (drawWidth <= 0 || drawHeight <= 0) return;
  sprite->DrawFrameWithShadow(group, frame, srcX, srcY, drawWidth, drawHeight, PixelTarget::Of(*screen), px, py,
                              false, 0);
}

bool TSpriteWidget::GroupHasFrames(int g) const { return sprite && sprite->FrameCount(g) > 0; }

// Leaves the frame on the last one when it returns false, so a caller that finds no next group
// keeps that pose.
bool TSpriteWidget::StepFrame() {
  if (sprite && frame + 1 < sprite->FrameCount(group)) {
    ++frame;
    return true;
  }
  return false;
}

int TSpriteWidget::CreatureGroupForRoll(int roll) { return GroupForRoll(CREATURE_GROUPS, roll); }
int TSpriteWidget::StandingGroupForRoll(int roll) { return GroupForRoll(STANDING_GROUPS, roll); }

// A transition group is played to its end before its target starts. If group 0 ends and the roll
// is 70, group 2 is chosen: it waits in nextGroup while group 21 plays, then starts at frame 0. A
// sprite without the transition group changes over directly.
void TSpriteWidget::AdvanceCreatureAnimation() {
  if (!sprite || StepFrame()) return;
  if (group == GROUP_BACK_TO_STANDING || group == GROUP_LEAVE_STANDING) {
    group = group == GROUP_BACK_TO_STANDING ? 0 : nextGroup;
    frame = 0;
    return;
  }
  int chosen = DrawGroup(CREATURE_GROUPS, [this](int g) { return GroupHasFrames(g); });
  if (chosen < 0) return;
  if (chosen == 0 && group != 0 && GroupHasFrames(GROUP_BACK_TO_STANDING)) {
    chosen = GROUP_BACK_TO_STANDING;
  } else if (chosen != 0 && group == 0 && GroupHasFrames(GROUP_LEAVE_STANDING)) {
    nextGroup = chosen;
    chosen = GROUP_LEAVE_STANDING;
  }
  group = chosen;
  frame = 0;
}

// Has no transitions: the chosen group starts at once, and choosing the current group again
// replays it.
void TSpriteWidget::AdvanceStandingAnimation() {
  if (!sprite || StepFrame()) return;
  int chosen = DrawGroup(STANDING_GROUPS, [this](int g) { return GroupHasFrames(g); });
  if (chosen < 0) return;
  group = chosen;
  frame = 0;
}
