// The clips: one Smacker file per name the video table uses. The transfer's progress ring, the
// spell book's page turns and the tavern's taproom are drawn scenes; each other clip is a small
// picture of its own colours with the clip's name written on it, a square moving across it and
// the frame number in the corner, so a player (and a test) can tell clips and frames apart. The
// start-up clips carry a short chord as sound.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "MediaData.h"
#include "engine/media/VideoTable.h"

namespace {

// 3x5 pixel letters and digits, one row per entry, highest of 3 bits at the left.
const uint8_t* Glyph(char c) {
  static const uint8_t letters[26][5] = {
      {2, 5, 7, 5, 5}, {6, 5, 6, 5, 6}, {3, 4, 4, 4, 3}, {6, 5, 5, 5, 6}, {7, 4, 6, 4, 7}, {7, 4, 6, 4, 4},
      {3, 4, 5, 5, 3}, {5, 5, 7, 5, 5}, {7, 2, 2, 2, 7}, {1, 1, 1, 5, 2}, {5, 5, 6, 5, 5}, {4, 4, 4, 4, 7},
      {5, 7, 7, 5, 5}, {6, 5, 5, 5, 5}, {2, 5, 5, 5, 2}, {6, 5, 6, 4, 4}, {2, 5, 5, 6, 3}, {6, 5, 6, 5, 5},
      {3, 4, 2, 1, 6}, {7, 2, 2, 2, 2}, {5, 5, 5, 5, 7}, {5, 5, 5, 5, 2}, {5, 5, 7, 7, 5}, {5, 5, 2, 5, 5},
      {5, 5, 2, 2, 2}, {7, 1, 2, 4, 7}};
  static const uint8_t digits[10][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7},
                                        {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2},
                                        {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return letters[c - 'A'];
  if (c >= '0' && c <= '9') return digits[c - '0'];
  return nullptr;
}

uint32_t Hash(const std::string& s) {
  uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h;
}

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
  // Text at scale 2: 8 pixels per character.
  void Text(int x, int y, const std::string& text, uint8_t colour) {
    for (char c : text) {
      if (const uint8_t* g = Glyph(c)) {
        for (int row = 0; row < 5; ++row) {
          for (int col = 0; col < 3; ++col) {
            if (g[row] & (4 >> col)) Fill(x + col * 2, y + row * 2, 2, 2, colour);
          }
        }
      }
      x += 8;
    }
  }
  std::vector<uint8_t> Take() { return std::move(pixels_); }

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
};

SmackerClip DrawClip(const std::string& name, bool withSound) {
  uint32_t h = Hash(name);
  SmackerClip clip;
  clip.width = name.size() > 10 ? 160 : 128;
  clip.height = 96;
  clip.frameMs = 100;
  // Palette: 0 black, 1 white, 2-7 the clip's own colours, then a grey ramp.
  const uint8_t fixed[8][3] = {{0, 0, 0}, {63, 63, 63}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  for (int i = 0; i < 256; ++i) {
    for (int c = 0; c < 3; ++c) clip.palette[i][c] = i < 8 ? fixed[i][c] : static_cast<uint8_t>(i % 64);
  }
  for (int i = 2; i < 8; ++i) {
    uint32_t v = h >> (i * 3);
    clip.palette[i][0] = static_cast<uint8_t>(8 + (v * 7) % 48);
    clip.palette[i][1] = static_cast<uint8_t>(8 + (v * 13) % 48);
    clip.palette[i][2] = static_cast<uint8_t>(8 + (v * 29) % 48);
  }
  const int frames = 6 + static_cast<int>(h % 5);
  for (int f = 0; f < frames; ++f) {
    Canvas canvas(clip.width, clip.height);
    canvas.Fill(0, 0, clip.width, clip.height, 2);
    canvas.Fill(0, clip.height - 20, clip.width, 20, 3);
    canvas.Text(6, 6, name, 1);
    int size = 14;
    canvas.Fill(4 + f * (clip.width - size - 8) / frames, 40 + (f % 3) * 5, size, size, static_cast<uint8_t>(4 + f % 4));
    canvas.Text(clip.width - 22, clip.height - 15, std::to_string(f), 0);
    clip.frames.push_back(canvas.Take());
  }
  if (withSound) {
    clip.audioRate = 22050;
    const int perFrame = 22050 * clip.frameMs / 1000;
    double base = 220.0 + (h % 7) * 27.5;
    for (int f = 0; f < frames; ++f) {
      std::vector<int16_t> piece(static_cast<size_t>(perFrame));
      for (int i = 0; i < perFrame; ++i) {
        double t = static_cast<double>(f * perFrame + i) / 22050.0;
        double v = std::sin(6.283185307 * base * t) + std::sin(6.283185307 * base * 1.25 * t) +
                   std::sin(6.283185307 * base * 1.5 * t);
        piece[static_cast<size_t>(i)] = static_cast<int16_t>(v * 3000.0);
      }
      clip.audio.push_back(std::move(piece));
    }
  }
  return clip;
}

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
    canvas.Text(SIZE - 22, 4, std::to_string(f), 1);
    clip.frames.push_back(canvas.Take());
  }
  return clip;
}

}  // namespace

std::vector<GeneratedClip> DrawClips() {
  std::set<std::string> names;
  for (const VideoTableEntry& row : videoTable) {
    names.insert(row.clip);
    if (*row.loopClip) names.insert(row.loopClip);
  }
  std::vector<GeneratedClip> clips;
  for (const std::string& name : names) {
    bool withSound = name == "PBXLogo" || name == "QLMLogo" || name == "Y7Intro";
    const bool pageTurn = name == "PgTrnLft" || name == "PgTrnRgh";
    clips.push_back({name + ".smk", name == "ProgressBar" ? DrawProgressClip()
                                    : pageTurn            ? DrawPageTurnClip(name == "PgTrnRgh")
                                    : name == "Tavern"    ? DrawTavernClip()
                                                          : DrawClip(name, withSound)});
  }
  return clips;
}
