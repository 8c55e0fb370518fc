// Sieges as a player meets them: the developer's siege of a neutral castle of each town type
// (--test-battle siegeT), shown and fought by auto combat, and fought hidden with "Quick
// Combat". The first frame shows the town's walls, gate, towers and moat where the generator
// drew them; auto combat then plays catapult, towers and stacks to the end.
#include "CombatArt.h"
#include "GameRun.h"
#include "combat/SiegeLayout.h"

#include <cstdlib>
#include <fstream>

namespace {

using e2e::GameRun;
using e2e::Shot;
using e2e::WriteScript;

// The colour a piece's picture gives the screen point, as the 16-bit display shows it; -1 where
// the picture is clear or does not reach.
int64_t PictureColour(const std::vector<SiegePicture>& works, int piece, int slot, int x, int y) {
  for (const SiegePicture& p : works) {
    if (p.piece != piece || p.slot != slot) continue;
    const int px = x - p.x, py = y - p.y;
    if (px < 0 || py < 0 || px >= p.canvas.width || py >= p.canvas.height) return -1;
    const uint8_t index = p.canvas.indices[static_cast<size_t>(py) * p.canvas.width + px];
    if (index == 0) return -1;
    const Rgb c = p.canvas.palette[index];
    return int64_t(c.red) << 16 | int64_t(c.green) << 8 | c.blue;
  }
  return -1;
}

bool Near(uint32_t shot, int64_t picture) {
  for (int shift : {16, 8, 0})
    if (std::abs(int((shot >> shift) & 0xFF) - int((picture >> shift) & 0xFF)) > 8) return false;
  return true;
}

// How many sampled points of the piece's picture the shot shows in the picture's colours.
int Matches(const Shot& shot, const std::vector<SiegePicture>& works, int piece, int slot, int& sampled) {
  int matched = 0;
  sampled = 0;
  for (const SiegePicture& p : works) {
    if (p.piece != piece || p.slot != slot) continue;
    for (int y = 0; y < p.canvas.height; y += 5)
      for (int x = 0; x < p.canvas.width; x += 5) {
        const int sx = p.x + x, sy = p.y + y;
        if (sx >= 800 || sy >= 556) continue;
        const int64_t c = PictureColour(works, piece, slot, sx, sy);
        if (c < 0) continue;
        ++sampled;
        matched += Near(shot.At(sx, sy), c);
      }
  }
  return matched;
}

class SiegeRun : public ::testing::TestWithParam<int> {};

TEST_P(SiegeRun, TheWorksStandOnTheFieldAndAutoCombatFightsTheSiegeToItsEnd) {
  const int type = GetParam();
  TempDir dir;
  GameRun game(dir);
  e2e::SkipFirstRun(dir);
  const std::string d = dir.path() + "/";
  const std::string name = "siege" + std::to_string(type);
  // The first frame comes before the towers and the catapult have shot; auto combat is asked
  // for once the player's first stack waits for orders.
  const std::string script = "wait 6000\nshot " + d + "start.bmp\nwait 24000\nkey a\nwait 600000\nkey Return\nwait 2000\n";
  EXPECT_EQ(game.Run({"--test-battle", name, "--script", WriteScript(dir, script)}), 0) << game.Stderr();
  const std::string err = game.Stderr();
  EXPECT_NE(err.find("tarnholt: test battle " + name + " won by side 0"), std::string::npos) << err;

  Shot start(d + "start.bmp");
  ASSERT_TRUE(start.Valid());
  const std::vector<SiegePicture> works = DrawSiegeWorks(type);
  // Where nothing stands in front of them, the walls, the gate, the raised drawbridge and the
  // towers show as drawn; most points of each, at least.
  struct Check {
    int piece, slot;
  };
  const Check checks[] = {{6, 2}, {8, 2}, {12, 2}, {siege::PIECE_GATE, 0}, {siege::PIECE_DRAWBRIDGE_COVER, 1},
                          {siege::PIECE_KEEP_COVER, 1}, {siege::PIECE_LOWER_TOWER_COVER, 1}};
  for (const Check& c : checks) {
    int sampled = 0;
    const int matched = Matches(start, works, c.piece, c.slot, sampled);
    EXPECT_GT(sampled, 10) << type << " piece " << c.piece;
    EXPECT_GT(matched * 10, sampled * 6) << type << " piece " << c.piece << ": " << matched << " of " << sampled;
  }
  if (siege::HasPicture(type, siege::PIECE_MOAT)) {
    int sampled = 0;
    const int matched = Matches(start, works, siege::PIECE_MOAT, 0, sampled);
    EXPECT_GT(matched * 10, sampled * 3) << type << " the moat, partly under the bank and bridge";
  }
}

INSTANTIATE_TEST_SUITE_P(EachTownType, SiegeRun, ::testing::Range(0, 8));

// Hidden: the same sieges run their rules without a frame and end in the results window.
TEST(SiegeRunHidden, EveryTownTypesSiegeIsFoughtWithQuickCombat) {
  for (int type = 0; type < 8; ++type) {
    TempDir dir;
    GameRun game(dir);
    e2e::SkipFirstRun(dir);
    std::ofstream(dir.path() + "/config/tarnholt.ini", std::ios::app) << "Quick Combat=1\n";
    const std::string name = "siege" + std::to_string(type);
    EXPECT_EQ(game.Run({"--test-battle", name, "--script", WriteScript(dir, "wait 20000\nkey Return\nwait 2000\n")}),
              0)
        << game.Stderr();
    EXPECT_NE(game.Stderr().find("tarnholt: test battle " + name + " won by side 0"), std::string::npos)
        << game.Stderr();
  }
}

}  // namespace
