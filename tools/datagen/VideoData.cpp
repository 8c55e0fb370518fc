// The clips: one Smacker file per name the video table uses, each a small drawn scene. The
// transfer's progress ring, the spell book's page turns and the tavern's taproom have files of
// their own; the other scenes (VideoScene*.cpp) are chosen by the clip's family. The start-up
// clips carry a short tune as sound. A battle's end fills the frame on the combat results window,
// and the campaign scenes the caller names (those a scenario plays behind its narration, see
// CampaignScenarioClipSizes) the part of the screen they play in; the others keep their small size.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <string_view>

#include "MediaData.h"
#include "VideoScene.h"
#include "engine/media/VideoTable.h"

namespace {

class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}
  void Fill(int x, int y, int w, int h, uint8_t colour) {
    for (int row = std::max(y, 0); row < std::min(y + h, height_); ++row) {
      for (int col = std::max(x, 0); col < std::min(x + w, width_); ++col) {
        pixels_[static_cast<size_t>(row) * width_ + col] = colour;
      }
    }
  }
  std::vector<uint8_t> Take() { return std::move(pixels_); }

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
};

// The transfer's progress: 160x160, frame f (0 to 20) with f of the 20 marks around a ring lit
// and a bar along the bottom filled f twentieths of the way; the middle stays plain for the
// text the game draws over it.
SmackerClip DrawProgressClip() {
  constexpr int SIZE = 160;
  constexpr int MARKS = 20;
  SmackerClip clip;
  clip.width = SIZE;
  clip.height = SIZE;
  clip.frameMs = 100;
  // 0 black, 1 white, 2 the ground, 3 an unlit mark, 4 a lit mark, 5 the bar's track, 6 the bar.
  const uint8_t colours[7][3] = {{0, 0, 0}, {63, 63, 63}, {10, 12, 22}, {18, 20, 30}, {60, 48, 12}, {6, 6, 10}, {20, 50, 20}};
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) clip.palette[i][c] = i < 7 ? colours[i][c] : static_cast<uint8_t>(i % 64);
  for (int f = 0; f <= MARKS; ++f) {
    Canvas canvas(SIZE, SIZE);
    canvas.Fill(0, 0, SIZE, SIZE, 2);
    for (int m = 0; m < MARKS; ++m) {
      const double angle = 6.283185307 * m / MARKS - 1.570796327;
      const int cx = SIZE / 2 + static_cast<int>(std::lround(62 * std::cos(angle)));
      const int cy = SIZE / 2 - 8 + static_cast<int>(std::lround(62 * std::sin(angle)));
      canvas.Fill(cx - 5, cy - 5, 10, 10, static_cast<uint8_t>(m < f ? 4 : 3));
    }
    canvas.Fill(8, SIZE - 18, SIZE - 16, 10, 5);
    canvas.Fill(8, SIZE - 18, (SIZE - 16) * f / MARKS, 10, 6);
    clip.frames.push_back(canvas.Take());
  }
  return clip;
}

// The battle's end clips (the video table's first six rows and their loops) play in the frame
// drawn on the combat results window (DisplayPictures.cpp), inside its 2-pixel border: 256 x 122,
// of which the clip covers all but the last two rows (a clip's size is whole 4 x 4 blocks).
constexpr int RESULTS_CLIP_ROWS = 6, RESULTS_CLIP_WIDTH = 256, RESULTS_CLIP_HEIGHT = 120;

bool IsResultsClip(const std::string& name) {
  for (int row = 0; row < RESULTS_CLIP_ROWS; ++row)
    if (name == videoTable[row].clip || name == videoTable[row].loopClip) return true;
  return false;
}

// The scene of one clip, by its name.
SmackerClip DrawScene(const std::string& name, const ClipSizes& sizes) {
  using namespace datagen::clipart;
  static constexpr std::string_view OUTCOMES[] = {"Win3",    "LoseCstl", "LoseCslp",   "rtstart", "rtloop",   "Surrender",
                                                  "Defendall", "defendloop", "lbstart", "lbloop", "Endgame", "LoseGame"};
  if (name == "ProgressBar") return DrawProgressClip();
  if (name == "PgTrnLft" || name == "PgTrnRgh") return DrawPageTurnClip(name == "PgTrnRgh");
  if (name == "Tavern") return DrawTavernClip();
  if (name == "PBXLogo" || name == "QLMLogo") return DrawLogoClip(name == "QLMLogo");
  if (name == "Y7Intro") return DrawIntroClip();
  if (name == "buynow") return DrawCampClip();
  if (name == "Testing") return DrawWindmillClip();
  if (name == "Credits") return DrawScribeClip();
  if (name == "hsAnim" || name == "hsloop") return DrawTrophyClip(name == "hsloop");
  for (std::string_view outcome : OUTCOMES)
    if (name == outcome)
      return IsResultsClip(name) ? DrawOutcomeClip(name, RESULTS_CLIP_WIDTH, RESULTS_CLIP_HEIGHT) : DrawOutcomeClip(name);
  if (auto it = sizes.find(name); it != sizes.end())
    return DrawCampaignClip(name, it->second.first, it->second.second);  // "Good1A" and the rest
  return DrawCampaignClip(name);  // "cgood1", "Evil2ap1" and the rest of their families
}

}  // namespace

std::vector<GeneratedClip> DrawClips(const ClipSizes& sizes) {
  std::set<std::string> names;
  for (const VideoTableEntry& row : videoTable) {
    names.insert(row.clip);
    if (*row.loopClip) names.insert(row.loopClip);
  }
  std::vector<GeneratedClip> clips;
  for (const std::string& name : names) clips.push_back({name + ".smk", DrawScene(name, sizes)});
  return clips;
}
