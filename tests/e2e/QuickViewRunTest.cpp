// Right-click quick views and the adventure options as a player meets them: a new game on the
// demo map from the main menu; while the right button is held on the hero at the view centre,
// on a wandering monster, on the hero row and on the town row, each shows its popup, which
// leaves the screen as it was when the button comes up; A opens the adventure options and Esc
// closes them.
#include "GameRun.h"

namespace {

using e2e::GameRun;
using e2e::Shot;
using e2e::WriteScript;

TEST(QuickViewRun, RightButtonPopupsStayWhileHeldAndTheOptionsOpenAndClose) {
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  const std::string shot = dir.path() + "/";
  // The demo hero stands at the view centre (column 9, row 8); a wandering monster shows at
  // column 14, row 8; the hero and town rows are the first of the lists.
  struct Popup {
    const char* name;
    int x, y;              // where the right button is held
    int left, top, w, h;   // a part of the popup
  } const popups[] = {{"hero", 312, 280, 200, 170, 170, 170},
                      {"monster", 462, 282, 330, 140, 230, 230},
                      {"herorow", 640, 228, 420, 150, 160, 150},
                      {"townrow", 770, 228, 420, 150, 160, 150}};
  std::string script = "wait 10\nkey Escape\nwait 300\nkey n\nwait 3000\nmove 700 500\nwait 200\nshot " + shot +
                       "start.bmp\n";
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
  for (const Popup& p : popups) {
    SCOPED_TRACE(p.name);
    const Shot shown(shot + p.name + ".bmp"), after(shot + p.name + "-after.bmp");
    ASSERT_TRUE(shown.Valid() && after.Valid());
    EXPECT_GT(shown.Differences(start, p.left, p.top, p.w, p.h), p.w * p.h / 3);
    EXPECT_LT(after.Differences(start, p.left, p.top, p.w, p.h), p.w * p.h / 50);
  }
  // The options dialog (289 x 387 at 255, 106) and the map again after Esc.
  const Shot options(shot + "options.bmp"), closed(shot + "closed.bmp");
  ASSERT_TRUE(options.Valid() && closed.Valid());
  EXPECT_GT(options.Differences(start, 255, 106, 289, 387), 289 * 387 / 2);
  EXPECT_LT(closed.Differences(start, 255, 106, 289, 387), 289 * 387 / 50);
}

}  // namespace
