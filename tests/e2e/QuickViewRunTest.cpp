// The pointer, right-click popups and the adventure options as a player meets them: a new game
// on the demo map from the main menu; over a reachable cell, a wandering monster, a creature
// dwelling and the hero the cursor shows what a press would do and the bottom line names what
// is there; while the right button is held on the hero at the view centre, on a monster, on
// the town, on the dwelling, on an unexplored cell, on the hero row and on the town row, each
// shows its popup (without the cursor over it), which leaves the screen as it was when the
// button comes up; A opens the adventure options and Esc closes them.
#include "GameRun.h"

namespace {

using e2e::GameRun;
using e2e::Shot;
using e2e::WriteScript;

// Colours of the generated cursor frames and of the bottom line's text as the 16-bit screen
// shows them: the move arrow, the attack's sword, the visit's star, the hero's shield.
constexpr uint32_t MOVE_ARROW = 0x29B242;
constexpr uint32_t ATTACK_SWORD = 0xDE2821;
constexpr uint32_t VISIT_STAR = 0x523CEF;
constexpr uint32_t HERO_SHIELD = 0x3161DE;
constexpr uint32_t LINE_TEXT = 0xF7DFA5;

// The bottom line under the map view.
int LineText(const Shot& shot) { return shot.Count(LINE_TEXT, 8, 556, 592, 18); }

TEST(QuickViewRun, PointerCursorsAndTextsThenRightButtonPopupsStayWhileHeldAndTheOptionsOpenAndClose) {
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  const std::string shot = dir.path() + "/";
  // The demo hero stands at the view centre (column 9, row 8) with the road beside it; a
  // wandering monster shows at column 14, row 8, a creature dwelling at column 13, row 6, the
  // hero's town at column 6, row 6; column 17, row 2 is unexplored; the hero and town rows are
  // the first of the lists.
  struct Pointer {
    const char* name;
    int x, y;
    uint32_t cursor;  // a colour of the cursor frame expected there
    bool text;        // the bottom line names what is there
  } const pointers[] = {{"reachable", 370, 290, MOVE_ARROW, false},
                        {"monster-cursor", 462, 282, ATTACK_SWORD, true},
                        {"dwelling-cursor", 420, 200, VISIT_STAR, true},
                        {"hero-cursor", 300, 280, HERO_SHIELD, true}};
  struct Popup {
    const char* name;
    int x, y;              // where the right button is held
    int left, top, w, h;   // a part of the popup
  } const popups[] = {{"hero", 312, 280, 200, 170, 170, 170},
                      {"monster", 462, 282, 330, 140, 230, 230},
                      {"town", 208, 216, 105, 110, 170, 160},
                      {"dwelling", 420, 200, 420, 200, 160, 110},
                      {"unexplored", 560, 100, 290, 74, 290, 110},
                      {"herorow", 640, 228, 420, 150, 160, 150},
                      {"townrow", 770, 228, 420, 150, 160, 150},
                      {"hero-again", 300, 268, 200, 170, 170, 170}};
  std::string script = std::string(e2e::NEW_DEMO_GAME) + "move 700 500\nwait 200\nshot " + shot + "start.bmp\n";
  for (const Pointer& p : pointers)
    script += "move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait 200\nshot " + shot + p.name +
              ".bmp\n";
  for (const Popup& p : popups) {
    const std::string at = std::to_string(p.x) + " " + std::to_string(p.y);
    script += "rdown " + at + "\nwait 300\nshot " + shot + p.name + ".bmp\nrup " + at + "\nwait 300\nmove 700 500\n" +
              "wait 200\nshot " + shot + p.name + "-after.bmp\n";
  }
  script += "key a\nwait 500\nshot " + shot + "options.bmp\nkey Escape\nwait 500\nshot " + shot + "closed.bmp\n";
  ASSERT_EQ(game.Run({"--script", WriteScript(dir, script)}), 0) << game.Stderr();
  EXPECT_EQ(game.Stderr().find("ResourceManager"), std::string::npos) << game.Stderr();

  const Shot start(shot + "start.bmp");
  ASSERT_TRUE(start.Valid());
  // Each cursor frame at the pointer, and no other's; the bottom line's text where there is
  // something to name (bare ground has none), different for each thing named.
  std::vector<const Shot*> named;
  std::vector<Shot> pointed;
  pointed.reserve(std::size(pointers));
  for (const Pointer& p : pointers) {
    SCOPED_TRACE(p.name);
    pointed.emplace_back(shot + p.name + ".bmp");
    const Shot& s = pointed.back();
    ASSERT_TRUE(s.Valid());
    for (uint32_t colour : {MOVE_ARROW, ATTACK_SWORD, VISIT_STAR, HERO_SHIELD}) {
      const int n = s.Count(colour, p.x - 4, p.y - 4, 36, 36) - start.Count(colour, p.x - 4, p.y - 4, 36, 36);
      if (colour == p.cursor) EXPECT_GT(n, 20) << std::hex << colour;
      else EXPECT_LE(n, 0) << std::hex << colour;
    }
    if (p.text) {
      EXPECT_GT(LineText(s), 100);
      for (const Shot* other : named) EXPECT_GT(s.Differences(*other, 8, 556, 592, 18), 50);
      named.push_back(&s);
    } else {
      EXPECT_EQ(LineText(s), 0);
    }
  }

  for (const Popup& p : popups) {
    SCOPED_TRACE(p.name);
    const Shot shown(shot + p.name + ".bmp"), after(shot + p.name + "-after.bmp");
    ASSERT_TRUE(shown.Valid() && after.Valid());
    EXPECT_GT(shown.Differences(start, p.left, p.top, p.w, p.h), p.w * p.h / 3);
    EXPECT_LT(after.Differences(start, p.left, p.top, p.w, p.h), p.w * p.h / 50);
  }
  // The hero's popup from two points of its cell is the same picture: no cursor over it.
  const Shot hero(shot + "hero.bmp"), heroAgain(shot + "hero-again.bmp");
  EXPECT_EQ(hero.Differences(heroAgain, 200, 170, 170, 170), 0);
  // The options dialog (289 x 387 at 255, 106) and the map again after Esc.
  const Shot options(shot + "options.bmp"), closed(shot + "closed.bmp");
  ASSERT_TRUE(options.Valid() && closed.Valid());
  EXPECT_GT(options.Differences(start, 255, 106, 289, 387), 289 * 387 / 2);
  EXPECT_LT(closed.Differences(start, 255, 106, 289, 387), 289 * 387 / 50);
}

}  // namespace
