#include "CombatPopupArt.h"

#include <cmath>
#include <utility>
#include <vector>

#include "AdventureWindowArt.h"
#include "DataSet.h"
#include "PictureWriter.h"
#include "SpritesAndFonts.h"

namespace {

using datagen::FramePicture;

// Entries of the window palette (AdventureWindowArt.h).
enum : uint8_t { kStone = 10, kWood = 20, kGold = 30, kPlayer = 224 };

struct Well {
  int x, y, w, h;
};

// A panel of dressed stone in a frame of the player's colour, with dark wooden wells where its
// pictures and values sit.
IndexedCanvas Panel(int w, int h, int frame, const std::vector<Well>& wells) {
  IndexedCanvas c(w, h, kStone + 3);
  c.palette = WindowPalette();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((x * 5 + y * 11) % 7 == 0) c.Put(x, y, kStone + 4);
  for (int i = 0; i < frame; ++i)
    c.FrameRect(i, i, w - 2 * i, h - 2 * i, static_cast<uint8_t>(kPlayer + 8 + (24 * i) / frame));
  c.FrameRect(frame, frame, w - 2 * frame, h - 2 * frame, kGold + 6);
  for (const Well& well : wells) {
    c.FillRect(well.x, well.y, well.w, well.h, kWood + 1);
    c.FrameRect(well.x - 1, well.y - 1, well.w + 2, well.h + 2, kGold + 3);
  }
  return c;
}

// The three spell icons' places, from `top` on, 38 apart.
void AddIconWells(std::vector<Well>& wells, int top) {
  for (int i = 0; i < 3; ++i) wells.push_back({15, top + 38 * i, 48, 36});
}

// The options dialog's defaults button: a circling arrow that turns back to the start.
std::vector<FramePicture> DefaultsButton() {
  std::vector<FramePicture> frames = ButtonSpriteFrames(100, 48, 6, "");
  for (size_t f = 0; f < frames.size(); ++f) {
    FramePicture& p = frames[f];
    const int shift = f == 1 ? 1 : 0;
    const double cx = 50 + shift, cy = 24 + shift;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 100; ++x) {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        const double r = std::sqrt(dx * dx + dy * dy);
        const double angle = std::atan2(dy, dx);
        if (r > 10.0 && r < 14.5 && angle > -2.4) p.Set(x, y, f == 2 ? INK_GREY : INK_WHITE);
      }
    // The arrow head at the open end, pointing along the circle.
    for (int i = 0; i < 6; ++i)
      p.FillRect(static_cast<int>(cx) - 16 + i, static_cast<int>(cy) - 12 - i / 2, 12 - 2 * i, 1,
                 f == 2 ? INK_GREY : INK_GOLD);
  }
  // Frame 1 is the button's up look and frame 0 its pressed one, as the other command buttons.
  std::swap(frames[0], frames[1]);
  return frames;
}

}  // namespace

// The small morale or luck mark: for a value v of -3..+3 (frame v + 3), |v| marks in a row, green
// arrows up or red arrows down for morale, green or red clover leaves for luck, and a grey bar for
// none.
std::vector<FramePicture> MoraleLuckMarks(bool luck) {
  std::vector<FramePicture> frames;
  for (int v = -3; v <= 3; ++v) {
    FramePicture p(22, 12);
    if (v == 0) p.FillRect(5, 5, 12, 2, INK_GREY);
    const uint16_t ink = InterfaceHue(v > 0 ? 5 : 0, 3);
    const int n = v < 0 ? -v : v;
    for (int i = 0; i < n; ++i) {
      const int left = 11 - 7 * n / 2 + 7 * i;
      if (luck) {
        for (auto [dx, dy] : {std::pair{2, 1}, std::pair{0, 4}, std::pair{4, 4}, std::pair{2, 7}}) p.FillRect(left + dx, dy + 1, 2, 2, ink);
        p.Set(left + 3, 10, INK_DARK);
      } else {
        for (int row = 0; row < 4; ++row) {
          const int y = v > 0 ? 2 + row : 9 - row;
          p.FillRect(left + 3 - row, y, 1 + 2 * row, 1, ink);
        }
        p.FillRect(left + 2, v > 0 ? 6 : 2, 3, 4, ink);
      }
    }
    frames.push_back(p);
  }
  return frames;
}

void AddCombatPopupArt(DataSet& data) {
  // The hero: portrait, four skills, morale and luck, spell points.
  data.AddBitmapEntry("CHrPop.pcx", WritePicture8(Panel(78, 202, 3,
                                                        {{10, 6, 58, 64}, {8, 74, 62, 50}, {8, 130, 62, 26}, {7, 165, 64, 30}})));
  // The stack: portrait, four values, morale and luck, three spell icons.
  std::vector<Well> stack = {{10, 6, 58, 64}, {8, 74, 62, 50}, {8, 130, 62, 26}};
  AddIconWells(stack, 169);
  data.AddBitmapEntry("CCrPop.pcx", WritePicture8(Panel(78, 288, 3, stack)));
  std::vector<Well> spells;
  AddIconWells(spells, 7);
  data.AddBitmapEntry("SpellInf.pcx", WritePicture8(Panel(78, 126, 3, spells)));
  AddInterfaceSprite(data, "imrls.def", MoraleLuckMarks(false), 1);
  AddInterfaceSprite(data, "ilcks.def", MoraleLuckMarks(true), 1);

  // The options dialog: the display switches, the speed, the two volumes on the left; the
  // computer's help, the army information and the two buttons on the right.
  IndexedCanvas options = Panel(481, 431, 6,
                                {{18, 50, 214, 134}, {22, 202, 204, 60}, {22, 281, 204, 62}, {22, 347, 204, 62},
                                 {240, 52, 226, 180}, {240, 252, 226, 90}, {240, 353, 224, 60}});
  // The ten places of each volume's marker, as dark slots.
  for (int top : {303, 369})
    for (int k = 0; k < 10; ++k) {
      options.FillRect(29 + 19 * k, top, 18, 36, kWood);
      options.FrameRect(29 + 19 * k, top, 18, 36, kStone + 1);
    }
  data.AddBitmapEntry("comopbck.pcx", WritePicture8(options));
  AddInterfaceSprite(data, "codefaul.def", DefaultsButton(), 1);
}
