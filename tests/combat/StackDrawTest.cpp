// Stacks drawn into a bitmap: the frame round the hex's reference point and mirrored when the
// stack faces left, the step offsets of a walk, outlines and tints, the count box's place and
// hue, the frame of an effect animation; the hovered stack; the animation loop's timing over
// its saved background, and turning round.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "BattleHarness.h"
#include "TestSprites.h"
#include "engine/core/Settings.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Palette.h"
#include "engine/res/ResourceManager.h"
#include "platform/Clock.h"

namespace {

using testart::TestSprites;
using datagen::FramePicture;

// The surface is filled with this before a draw, so a pixel of another colour is one that the draw
// has written.
constexpr uint16_t WHITE = 0xFFFF;
constexpr int MARK = 143;         // palette entry of the markers: (224, 32, 128), far from grey
// The effect sprite uses a palette entry of its own, so its pixels can be found apart from the
// creature's marker.
constexpr int EFFECT_MARK = 77;
constexpr int HEX = 86;           // row 5, column 1
constexpr int FRAME_WIDTH = 220;  // frames hold the reference point at (196, 267)
constexpr int FRAME_HEIGHT = 280;

void IgnoreResourceMessage(const char*, const char*) {}

struct Rect {
  // The defaults are an empty rectangle turned inside out, so the first pixel found sets all four
  // sides through min and max. A result equal to Rect{} therefore means that nothing was found.
  // Right and bottom are inclusive.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool operator==(const Rect&) const = default;
};
// Stands in the namespace of Rect so that the test library finds it and prints coordinates when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

// Draws into a surface of its own instead of the screen. The palette, the combat speed and the
// message hook are global, so SetUp saves them and TearDown puts them back for the tests that
// follow.
class StackDrawTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    savedHook = ResourceManager::SetMessageHook(IgnoreResourceMessage);
    savedGamePalette = gamePalette;
    // Entry 96 colours the outline of the acting stack, entry 112 that of a hovered or targeted
    // one. Pure green and pure red cannot be mistaken for each other.
    outlines.colours.fill(0);
    outlines.colours[96] = 0x07E0;
    outlines.colours[112] = 0xF800;
    gamePalette = &outlines;
    savedSpeed = settings.combatSpeed;
    surface.FillRect(0, 0, 800, 600, WHITE);
    manager->drawTarget = &surface;
    // Draw leaves the surface untouched while the battle is not displayed, so the tests start with
    // it shown.
    manager->displayed = 1;
    for (int id : {6, 8}) SetCreature(id, {}, id == 8 ? STACK_TWO_HEX : 0);
    // Group g, frame f: a 3 x 3 marker 4 + 4f pixels right of the reference point and 17 above
    // (group 0's stays put, so that only the step moves it); an outline pixel in group 2.
    creature = art.MakeGroups(SPRITE_TYPE_CREATURE, FRAME_WIDTH, FRAME_HEIGHT, {8, 0, 1, 4, 0, 0, 0, 1, 4, 3, 2},
                              [](int g, int f, int x, int y) -> uint16_t {
                                // 200 is the reference column 196 plus 4, and rows 250 to 252 lie
                                // 17 to 15 above row 267. Markers of neighbouring frames start 4
                                // pixels apart and are 3 wide, so they do not overlap.
                                const int left = 200 + (g == 0 ? 0 : 4 * f);
                                if (x >= left && x < left + 3 && y >= 250 && y < 253) return MARK;
                                // This pixel is 6 left of the reference point and 7 above it,
                                // where the outline test reads it. It holds an outline code
                                // instead of a colour and shows up only when the stack has an
                                // outline.
                                if (g == 2 && x == 190 && y == 260) return FramePicture::Code(5);
                                return FramePicture::kTransparent;
                              });
  }
  void TearDown() override {
    // The effect sprite comes from this fixture's art, so the manager must let go of it before the
    // fixture is destroyed.
    manager->effectSprite = nullptr;
    gamePalette = savedGamePalette;
    settings.combatSpeed = savedSpeed;
    // A ManualClock lives in the body of its test and is gone by now. The source must not go on
    // pointing at it.
    platform::SetClockSource(nullptr);
    ResourceManager::SetMessageHook(savedHook);
    BattleTest::TearDown();
  }

  CombatStack& Stack(int side, int slot, int id, int hex, Sprite* sprite) {
    CombatStack& s = Put(side, slot, id, 12, hex);
    // With nullptr the creature itself is not drawn, which leaves the count box or the effect as
    // the only thing on the surface.
    s.combatSprite = sprite;
    return s;
  }
  int X(int hex) const { return manager->hexes[hex].x; }
  int Y(int hex) const { return manager->hexes[hex].y; }
  // Bounds of the pixels that are (or, with `other`, are not) the colour.
  Rect Find(uint16_t colour, bool other = false) const {
    Rect r;
    for (int y = 0; y < surface.height; ++y)
      for (int x = 0; x < surface.width; ++x)
        if ((surface.Pixel(x, y) == colour) != other) {
          r.left = std::min(r.left, x);
          r.top = std::min(r.top, y);
          r.right = std::max(r.right, x);
          r.bottom = std::max(r.bottom, y);
        }
    return r;
  }
  uint16_t Mark() const { return creature->GetPaletteColours()[MARK]; }
  void Clear() { surface.FillRect(0, 0, 800, 600, WHITE); }

  TestSprites art;
  Sprite* creature = nullptr;
  Bitmap16 surface{800, 600};
  Palette outlines;
  Palette* savedGamePalette = nullptr;
  int32_t savedSpeed = 0;
  ResourceManager::MessageHook savedHook = nullptr;
};

TEST_F(StackDrawTest, FrameStandsOnTheReferencePointAndIsMirroredFacingLeft) {
  CombatStack& s = Stack(0, 0, 6, HEX, creature);
  s.Draw(X(HEX), Y(HEX), false);
  EXPECT_EQ(Find(Mark()), (Rect{X(HEX) + 4, Y(HEX) - 17, X(HEX) + 6, Y(HEX) - 15}));
  Clear();
  s.facing = 0;
  s.Draw(X(HEX), Y(HEX), false);
  // Mirroring turns an offset d into -1 - d, so columns 4 to 6 become -5 to -7. The rows stay as
  // they are.
  EXPECT_EQ(Find(Mark()), (Rect{X(HEX) - 7, Y(HEX) - 17, X(HEX) - 5, Y(HEX) - 15}));
  Clear();
  s.drawOffsetX = 3;
  s.drawOffsetY = -2;
  s.Draw(X(HEX), Y(HEX), true);  // the count alone
  EXPECT_EQ(Find(Mark()), Rect{});
  Clear();
  manager->displayed = 0;
  s.Draw(X(HEX), Y(HEX), false);
  EXPECT_EQ(Find(WHITE, true), Rect{}) << "a hidden battle draws nothing";
  manager->displayed = 1;
  manager->battleOver = 1;
  s.Draw(X(HEX), Y(HEX), false);
  EXPECT_EQ(Find(WHITE, true), Rect{}) << "nor does a battle whose end is decided";
}

TEST_F(StackDrawTest, AWalkingStackIsDrawnAlongItsStep) {
  struct Case {
    int direction, dx, dy;
  };
  // Frame 4 of 8: 42 x 4 / 8 = 21 pixels up or down, 44 x 4 / 8 = 22 across (half on a slant).
  const Case cases[] = {{0, 11, -21}, {1, 22, 0}, {2, 11, 21}, {3, -11, 21},
                        {4, -22, 0},  {5, -11, -21}, {6, 0, -21}, {7, 0, 21}};
  CombatStack& s = Stack(0, 0, 6, HEX, creature);
  s.animGroup = 0;
  s.animFrame = 4;
  // Directions 0 to 5 go round the hex clockwise from the upper right, 6 and 7 are straight up and
  // down. Group 0's marker has the same place in its frames, so the shift measured is the step
  // alone.
  for (const Case& c : cases) {
    Clear();
    s.stepDirection = c.direction;
    s.Draw(X(HEX), Y(HEX), false);
    EXPECT_EQ(Find(Mark()).left, X(HEX) + 4 + c.dx) << c.direction;
    EXPECT_EQ(Find(Mark()).top, Y(HEX) - 17 + c.dy) << c.direction;
    EXPECT_EQ(manager->stepOffsetY, c.dy) << c.direction;
  }
  Clear();
  // The stack still has direction 7 and frame 4 from the last case, which would shift a walker by
  // 21 pixels. The stored stepOffsetY has to return to 0 as well.
  s.traits.flags |= STACK_FLIES;  // a flyer's frames carry no step
  s.Draw(X(HEX), Y(HEX), false);
  EXPECT_EQ(Find(Mark()).left, X(HEX) + 4);
  EXPECT_EQ(manager->stepOffsetY, 0);
}

TEST_F(StackDrawTest, OutlineOfTheHoveredActingOrTargetedStack) {
  struct Case {
    bool hovered, acting, target;
    uint16_t outline;
  };
  const Case cases[] = {
      {false, false, false, WHITE},  {false, false, true, 0xF800}, {false, true, false, 0x07E0},
      {false, true, true, 0x07E0},   // the acting stack's outline before the target's
      {true, true, false, 0xF800},   // the hovered stack's before both
  };
  CombatStack& s = Stack(0, 0, 6, HEX, creature);
  for (const Case& c : cases) {
    Clear();
    s.hovered = c.hovered;
    manager->actingOutline = c.acting;
    manager->actingOutlineHex = HEX;
    manager->targetHighlighted = c.target;
    manager->targetOutlineHex = HEX;
    s.Draw(X(HEX), Y(HEX), false);
    EXPECT_EQ(surface.Pixel(X(HEX) - 6, Y(HEX) - 7), c.outline) << c.hovered << c.acting << c.target;
  }
  Clear();
  manager->actingOutline = 1;
  manager->actingOutlineHex = HEX + 1;  // another hex
  // The last case left the stack hovered, and that outline comes before the others. It must be off
  // to show that the acting outline depends on the hex.
  s.hovered = 0;
  s.Draw(X(HEX), Y(HEX), false);
  EXPECT_EQ(surface.Pixel(X(HEX) - 6, Y(HEX) - 7), WHITE);
}

TEST_F(StackDrawTest, TintsOfTheStacksStateOnlyForTheDraw) {
  // Red and blue have 5 bits and move in steps of 8, green has 6 and moves in steps of 4. An even
  // grey can thus differ a little between channels after packing, and the margin of 9 lets that
  // pass.
  auto isGrey = [](uint16_t p) {
    const int r = (p >> 11) << 3, g = ((p >> 5) & 63) << 2, b = (p & 31) << 3;
    return std::abs(r - g) < 9 && std::abs(g - b) < 9;
  };
  struct Case {
    const char* name;
    std::function<void(CombatStack&)> state;
    bool grey;
  };
  // The last two rows settle the order where states meet: stone wins over the copy's tint, and a
  // spell's flash wins over stone.
  const Case cases[] = {
      {"petrified", [](CombatStack& s) { s.effectRounds[EFFECT_STONE] = 2; }, true},
      {"copy", [](CombatStack& s) { s.traits.flags |= STACK_COPY; }, false},
      {"petrified copy",
       [](CombatStack& s) {
         s.traits.flags |= STACK_COPY;
         s.effectRounds[EFFECT_STONE] = 2;
       },
       true},
      {"a spell's flash over a petrified stack",
       [](CombatStack& s) {
         s.effectRounds[EFFECT_STONE] = 2;
         s.traits.flags |= STACK_TINT_SATURATION;
         s.tintValue = 0.5f;
       },
       false},
  };
  // A copy of the sprite's colours from before the first draw. The sprite is shared by the stacks
  // that use it, so a tint left in its palette would colour the others too; each draw must put the
  // colours back.
  const std::array<uint16_t, 256> palette = [&] {
    std::array<uint16_t, 256> p{};
    std::copy(creature->GetPaletteColours(), creature->GetPaletteColours() + 256, p.begin());
    return p;
  }();
  for (const Case& c : cases) {
    Clear();
    CombatStack& s = Stack(0, 0, 6, HEX, creature);
    c.state(s);
    s.Draw(X(HEX), Y(HEX), false);
    // The middle pixel of the 3 x 3 marker, which covers offsets 4 to 6 across and -17 to -15
    // down.
    const uint16_t drawn = surface.Pixel(X(HEX) + 5, Y(HEX) - 16);
    EXPECT_NE(drawn, WHITE) << c.name;
    EXPECT_EQ(isGrey(drawn), c.grey) << c.name;
    EXPECT_EQ(drawn == palette[MARK], false) << c.name;
    EXPECT_TRUE(std::equal(palette.begin(), palette.end(), creature->GetPaletteColours())) << c.name;
    manager->ClearBattleState();
  }
}

TEST_F(StackDrawTest, CountBoxBesideTheStackOrUnderItWhenTheWayAheadIsTaken) {
  struct Case {
    const char* name;
    int side, id, hex;
    std::function<void()> around;
    int offset;
    int dx, dy;  // the box's corner from the reference point
  };
  // Facing right the box starts half a hex of 44 ahead, at 22, plus the creature's offset. Facing
  // left its width of 30 goes on top: -22 - 30 - 4 = -56. With the way taken it is centred under
  // the stack at -15 and the offset is ignored. A two-hex stack adds 44: 66 and 29.
  const Case cases[] = {
      {"facing right", 0, 6, HEX, [] {}, 0, 22, -15},
      {"with the creature's offset", 0, 6, HEX, [] {}, 5, 27, -15},
      {"a stack ahead", 0, 6, HEX, [this] { Put(1, 0, 6, 1, HEX + 1); }, 5, -15, -15},
      {"a moving stack ahead", 0, 6, HEX, [this] { Put(1, 0, 6, 1, HEX + 1).moving = 1; }, 0, 22, -15},
      {"a wall ahead", 0, 6, HEX, [this] { manager->hexes[HEX + 1].flags |= HEX_BLOCKED; }, 0, -15, -15},
      {"facing left", 1, 6, 100, [] {}, 4, -56, -30},
      {"facing left, a stack ahead", 1, 6, 100, [this] { Put(0, 0, 6, 1, 99); }, 4, -15, -15},
      {"two hexes", 0, 8, HEX, [] {}, 0, 66, -15},
      {"two hexes, a stack two ahead", 0, 8, HEX, [this] { Put(1, 0, 6, 1, HEX + 2); }, 0, 29, -15},
  };
  for (const Case& c : cases) {
    Clear();
    manager->ClearBattleState();
    // Laid out anew because the wall row blocks a hex, which must not change where the box goes in
    // the rows after it.
    manager->LayOutHexes();
    c.around();
    // The stack takes slot 1 and the neighbours slot 0, so they cannot replace each other when
    // both are on the same side.
    CombatStack& s = Stack(c.side, 1, c.id, c.hex, nullptr);
    s.animTraits.animInt1 = c.offset;
    s.Draw(X(c.hex), Y(c.hex), false);
    const int bx = X(c.hex) + c.dx, by = Y(c.hex) + c.dy;
    // The painted part begins one pixel inside the box's corner and is 28 pixels wide and 9 high.
    // Nothing else was drawn, so it is found as whatever is not white.
    EXPECT_EQ(Find(WHITE, true), (Rect{bx + 1, by + 1, bx + 28, by + 9})) << c.name;
  }
}

TEST_F(StackDrawTest, CountBoxOnlyForAStandingLiveFighter) {
  struct Case {
    const char* name;
    std::function<void(CombatStack&)> state;
    bool shown;
  };
  // Groups 1 and 2 count as standing, so a hovered stack keeps its box. Group 12 hides it, except
  // while singleStackDrawing is set. An offset of 800 pushes the box beyond the 800 pixels of the
  // surface, where nothing may be written.
  const Case cases[] = {
      {"standing", [](CombatStack&) {}, true},
      {"hovered", [](CombatStack& s) { s.animGroup = 1; }, true},
      {"attacking", [](CombatStack& s) { s.animGroup = 12; }, false},
      {"attacking in its own animation", [this](CombatStack& s) {
         s.animGroup = 12;
         manager->singleStackDrawing = 1;
       }, true},
      {"walking", [](CombatStack& s) { s.moving = 1; }, false},
      {"dead", [](CombatStack& s) { s.traits.flags |= STACK_DEAD; }, false},
      {"war machine", [](CombatStack& s) { s.traits.flags |= STACK_WAR_MACHINE; }, false},
      {"box off the field", [](CombatStack& s) { s.drawOffsetX = 800; }, false},
  };
  for (const Case& c : cases) {
    Clear();
    // Reset before each case because one row switches it on, and the rows after it expect a hidden
    // box.
    manager->singleStackDrawing = 0;
    CombatStack& s = Stack(0, 0, 6, HEX, nullptr);
    c.state(s);
    s.Draw(X(HEX), Y(HEX), false);
    EXPECT_EQ(Find(WHITE, true) != Rect{}, c.shown) << c.name;
  }
  manager->singleStackDrawing = 0;
}

TEST_F(StackDrawTest, CountBoxHueTellsWhatTheEffectsDo) {
  // Red for harm, green for help, yellow for both or neither, violet for no effect at all.
  enum Hue { RED, YELLOW, GREEN, VIOLET };
  auto hueOf = [](uint16_t p) {
    const int r = p >> 11, g = (p >> 5) & 63, b = p & 31;
    const int rr = r * 2, bb = b * 2;  // on green's 6-bit scale
    // Violet is tested first, as it also has more red than green and could be taken for red.
    // Yellow comes before red and green because it needs both of them strong with little blue.
    if (bb > rr && bb > g && rr > g) return VIOLET;
    if (rr > 40 && g > 40 && bb < 30) return YELLOW;
    if (rr > g && rr > bb) return RED;
    return g > rr && g > bb ? GREEN : VIOLET;
  };
  // The sign of kind decides the hue: -1 harms, 1 helps, 0 does neither. Two harmful effects are
  // still red, while one of each sign gives yellow, the same as a single neutral one.
  spellTraits[40].kind = -1;
  spellTraits[41].kind = -1;
  spellTraits[42].kind = 1;
  spellTraits[43].kind = 0;
  struct Case {
    std::vector<int> effects;
    Hue hue;
  };
  const Case cases[] = {
      {{}, VIOLET}, {{40}, RED}, {{40, 41}, RED}, {{42}, GREEN}, {{40, 42}, YELLOW}, {{43}, YELLOW},
  };
  for (const Case& c : cases) {
    Clear();
    CombatStack& s = Stack(0, 0, 6, HEX, nullptr);
    // An effect counts as active while its rounds are not 0, so a row starts from an empty list
    // before setting its own.
    s.effectRounds.fill(0);
    for (int id : c.effects) s.effectRounds[id] = 3;
    s.Draw(X(HEX), Y(HEX), false);
    // A point 8 pixels into the box and 5 below its top, as the box starts at (22, -15) from the
    // reference point.
    EXPECT_EQ(hueOf(surface.Pixel(X(HEX) + 30, Y(HEX) - 10)), c.hue) << c.effects.size();
  }
}

TEST_F(StackDrawTest, EffectFrameOverTheStack) {
  Sprite* effect = art.Solid(SPRITE_TYPE_CREATURE, 10, 12, 1, EFFECT_MARK);
  manager->effectSprite = effect;
  manager->effectFrame = 0;
  const uint16_t colour = effect->GetPaletteColours()[EFFECT_MARK];
  struct Case {
    int effect, id, side, hex;
    int left, top;  // from the reference point (the last case: on the screen)
  };
  // The picture is 10 x 12, so -5 centres it and -12 puts its lower edge at the reference point.
  // On the creature it is centred at half of spriteTop: -12 / 2 - 10 / 2 = -11. Above it, the
  // lower edge rises by the full 10: -22.
  const Case cases[] = {
      {10, 6, 0, HEX, -5, -12},        // at the feet
      {10, 8, 0, HEX, 22 - 5, -12},    // a two-hex stack's middle is ahead of its hex
      {10, 8, 1, 100, -22 - 5, -12},   // ... also facing left
      {2, 6, 0, HEX, -5, -6 - 5},      // on the creature: half its height above the middle
      {1, 6, 0, HEX, -5, -12 - 10},    // above it
  };
  CombatStack* s = nullptr;
  for (const Case& c : cases) {
    Clear();
    manager->ClearBattleState();
    s = &Stack(c.side, 0, c.id, c.hex, nullptr);
    s->spriteTop = 10;
    // Marks this stack as one that carries the manager's current effect. The effect's sprite,
    // frame and id are held by the manager.
    s->effectMarker = 1;
    s->traits.flags |= STACK_DEAD;  // no count box
    manager->effectId = c.effect;
    s->Draw(X(c.hex), Y(c.hex), false);
    EXPECT_EQ(Find(colour).left, X(c.hex) + c.left) << c.effect << " on " << c.id;
    EXPECT_EQ(Find(colour).top, Y(c.hex) + c.top) << c.effect << " on " << c.id;
  }
  Clear();
  // The sprite has a single frame, so index 1 is past its end. The draw must skip the effect
  // instead of reading a frame that does not exist.
  manager->effectFrame = 1;  // the animation has no frame left
  s->Draw(X(HEX), Y(HEX), false);
  EXPECT_EQ(Find(colour), Rect{});
}

TEST_F(StackDrawTest, HoveringShowsTheMouseOverGroup) {
  Sprite* withMouseOver = art.MakeGroups(SPRITE_TYPE_CREATURE, 4, 4, {0, 2, 1}, [](int, int, int, int) {
    return FramePicture::kTransparent;
  });
  struct Case {
    Sprite* sprite;
    int group;
    bool hovered, on;
    bool changed;
    int groupAfter;
  };
  // A sprite with frames in group 1 changes to it, otherwise the stack falls back to group 2, even
  // out of group 12. SetHovered returns whether the state changed, and the redraw mark follows
  // that result.
  const Case cases[] = {
      {withMouseOver, 2, false, true, true, 1},
      {creature, 2, false, true, true, 2},   // no mouse-over frames: it stands
      {creature, 12, false, true, true, 2},
      {withMouseOver, 2, true, true, false, 2},  // already hovered: nothing changes
      {withMouseOver, 1, true, false, true, 1},  // switching off keeps the group
  };
  for (const Case& c : cases) {
    CombatStack& s = Stack(0, 3, 6, HEX, c.sprite);
    s.animGroup = c.group;
    // Frame 5 lies beyond the frames of the mouse-over sprite's groups, so switching the hover on
    // has to go back to frame 0 along with the change of group.
    s.animFrame = 5;
    s.hovered = c.hovered;
    manager->redrawMarks[0][3] = 0;
    EXPECT_EQ(s.SetHovered(c.on), c.changed);
    EXPECT_EQ(s.hovered, c.on);
    EXPECT_EQ(s.animGroup, c.groupAfter);
    EXPECT_EQ(manager->redrawMarks[0][3], c.changed);
    if (c.changed && c.on) { EXPECT_EQ(s.animFrame, 0); }
  }
}

TEST_F(StackDrawTest, AnimationFramesTakeTheirTimeAtEachCombatSpeed) {
  // This clock moves only when it is told to, so the waiting time can be compared to the
  // millisecond and the test does not really wait.
  platform::ManualClock clock{5000};
  platform::SetClockSource(&clock);
  struct Case {
    int group, speed, frames;
    uint32_t frameMs;
  };
  // Group 0 takes the movement time (800 ms here) over its 8 frames; others 100 ms a frame.
  const Case cases[] = {{3, 0, 4, 100}, {3, 1, 4, 63}, {3, 2, 4, 40}, {0, 0, 8, 100}, {0, 2, 8, 40}};
  CombatStack& s = Stack(0, 0, 6, HEX, creature);
  s.animTraits.animTime0 = 800;
  for (const Case& c : cases) {
    settings.combatSpeed = c.speed;
    const uint32_t start = clock.Now();
    // animationClock holds the time from which the next frame may be shown. Set to now, it lets
    // the first frame appear without a wait.
    manager->animationClock = start;
    s.PlayAnimation(c.group, -1, 0);
    EXPECT_EQ(s.animGroup, c.group);
    EXPECT_EQ(s.animFrame, c.frames - 1);
    // The first frame shows at once, each later one a frame time after the one before.
    EXPECT_EQ(clock.Now() - start, (c.frames - 1) * c.frameMs) << c.group << " at speed " << c.speed;
    // After the last frame it stands one frame time ahead of the clock: four frames of 100 ms take
    // 300, and the next one is due at 400. The last frame thus keeps its full time when another
    // animation follows.
    EXPECT_EQ(manager->animationClock, start + c.frames * c.frameMs);
  }
  // The second argument is the last frame to show, where -1 stands for the end of the group.
  s.PlayAnimation(3, 2, 1);
  EXPECT_EQ(s.animFrame, 2);
  manager->displayed = 0;
  s.PlayAnimation(7, -1, 0);
  EXPECT_EQ(s.animGroup, 3) << "a hidden battle plays nothing";
}

TEST_F(StackDrawTest, AnimationDrawsOverTheSavedBackground) {
  platform::ManualClock clock{5000};
  platform::SetClockSource(&clock);
  CombatStack& s = Stack(0, 0, 6, HEX, creature);
  manager->battlefieldBuffer = std::make_unique<Bitmap16>(800, 600);
  Put(1, 0, 6, 5, 100).combatSprite = creature;
  // Saved after the other stack is in place and before the animation starts, since the loop
  // restores its frames from this picture.
  s.SaveBackground();
  // The background holds the field and the other stack, without this one.
  EXPECT_EQ(manager->battlefieldBuffer->Pixel(X(100) - 6, Y(100) - 16), Mark());
  EXPECT_NE(manager->battlefieldBuffer->Pixel(X(HEX) + 5, Y(HEX) - 16), Mark());
  // What the field looks like under frame 0's marker. The same colour has to be back there once
  // the later frames have been drawn.
  const uint16_t field = manager->battlefieldBuffer->Pixel(X(HEX) + 5, Y(HEX) - 16);
  s.PlayAnimation(3, -1, 0);
  // Frame 0's marker is gone again, frame 3's shows.
  EXPECT_EQ(surface.Pixel(X(HEX) + 5, Y(HEX) - 16), field);
  // Frame 3's marker starts at 4 + 4 x 3 = 16, so its middle is at 17.
  EXPECT_EQ(surface.Pixel(X(HEX) + 17, Y(HEX) - 16), Mark());
  EXPECT_EQ(surface.Pixel(X(100) - 6, Y(100) - 16), Mark());
}

TEST_F(StackDrawTest, TurningRoundKeepsATwoHexStacksHexes) {
  platform::ManualClock clock{5000};
  platform::SetClockSource(&clock);
  settings.combatSpeed = 0;
  CombatStack& s = Stack(0, 0, 8, 20, creature);
  ASSERT_EQ(manager->GetStackOnHex(21), &s);
  const auto parts = [this] { return std::make_pair(manager->hexes[20].occupantPart, manager->hexes[21].occupantPart); };
  const auto before = parts();
  s.TurnAround(false);
  EXPECT_EQ(s.facing, 0);
  EXPECT_EQ(s.hex, 21);
  // The two hexes swap roles: facing right the second hex is hex + 1, facing left it is hex - 1.
  // The main hex therefore moves from 20 to 21 and the stack covers the same ground.
  EXPECT_EQ(s.GetSecondHex(), 20);
  EXPECT_EQ(manager->GetStackOnHex(20), &s);
  EXPECT_EQ(manager->GetStackOnHex(21), &s);
  // The part numbers belong to the place on the field and not to the main hex, so they stay as
  // they were although hex has changed.
  EXPECT_EQ(parts(), before);

  // Animated, it plays the turning groups: from the left 9 (3 frames) and 8 (4), from the
  // right 7 (1) and 10 (2), then one standing frame.
  manager->animationClock = clock.Now();
  uint32_t start = clock.Now();
  s.TurnAround(true);
  // Groups 9 and 8 have 3 + 4 frames, and the standing frame makes 8. The first shows at once,
  // which leaves 7 waits of 100 ms.
  EXPECT_EQ(clock.Now() - start, 7 * 100u);
  EXPECT_EQ(s.facing, 1);
  EXPECT_EQ(s.hex, 20);
  EXPECT_EQ(s.animGroup, 2);
  EXPECT_EQ(s.animFrame, 0);
  // The turn before left animationClock one frame ahead. Without this reset the first frame would
  // wait another 100 ms and the turn would take 400 instead of 300.
  manager->animationClock = start = clock.Now();
  s.TurnAround(true);
  EXPECT_EQ(clock.Now() - start, 3 * 100u);
  EXPECT_EQ(s.facing, 0);

  CombatStack& one = Stack(1, 0, 6, 100, creature);
  one.TurnAround(false);
  // A stack on one hex changes its facing alone. Side 1 starts facing left, so the turn makes it
  // face right.
  EXPECT_EQ(one.facing, 1);
  EXPECT_EQ(one.hex, 100);
}

}  // namespace
