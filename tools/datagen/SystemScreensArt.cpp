#include "SystemScreensArt.h"

#include <string>
#include <vector>

#include "AdventureWindowArt.h"
#include "DataSet.h"
#include "SpritesAndFonts.h"

using datagen::FramePicture;

namespace {

// Entries of the window palette (AdventureWindowArt.h).
constexpr uint8_t kStone = 10;
constexpr uint8_t kWood = 20;
constexpr uint8_t kGold = 30;
constexpr uint8_t kPlayer = 224;

// The dialog's background: stone with a frame in the player's colours (entries 224-255, which
// the game recolours), and wooden wells behind each group of controls.
void AddOptionsBackground(DataSet& data) {
  constexpr int W = 481, H = 487;
  IndexedCanvas c(W, H, kStone + 3);
  c.palette = WindowPalette();
  for (int i = 0; i < 6; ++i) c.FrameRect(i, i, W - 2 * i, H - 2 * i, static_cast<uint8_t>(kPlayer + 8 + 4 * i));
  c.FrameRect(6, 6, W - 12, H - 12, kGold + 6);
  struct Well {
    int x, y, w, h;
  };
  // Behind the walk speeds, computer speeds, scroll speeds, video, the switches, the volumes
  // and the commands.
  const Well wells[] = {{22, 52, 204, 62},  {22, 118, 204, 62}, {22, 184, 204, 62}, {22, 250, 204, 62},
                        {240, 48, 226, 196}, {22, 335, 204, 64}, {22, 402, 204, 64}, {240, 292, 226, 176}};
  for (const Well& w : wells) {
    c.FillRect(w.x, w.y, w.w, w.h, kWood + 2);
    c.FrameRect(w.x, w.y, w.w, w.h, kGold + 3, 2);
  }
  // The two volume tracks (music at y 359, sound at y 425): ten dark slots rising from quiet to
  // loud where the bars (18 x 36, at x 29 + 19 i) stand; the game shows only the bar at the
  // chosen volume, over its slot, so the slots show where the other volumes lie.
  for (int y : {359, 425})
    for (int i = 0; i < 10; ++i) {
      const int x = 29 + 19 * i, h = 3 + 3 * i;
      c.FillRect(x, y, 18, 36, kStone + 1);
      c.FrameRect(x, y, 18, 36, 0);
      c.FrameRect(x + 2, y + 33 - h, 14, h + 2, kGold + 2);
    }
  data.AddBitmapEntry("SysOpBck.pcx", WritePicture8(c));
}

// A button whose frame 1 is its up look and frame 0 its pressed look.
void AddCommandButton(DataSet& data, const std::string& name, int hue, const std::string& label) {
  std::vector<FramePicture> frames = ButtonSpriteFrames(100, 48, hue, label);
  std::swap(frames[0], frames[1]);
  AddInterfaceSprite(data, name, frames, 1);
}

// An option button: its disabled frame is the selected look, so it shows the highlight.
void AddOptionButton(DataSet& data, const std::string& name, int width, int hue, const std::string& label) {
  std::vector<FramePicture> frames = ButtonSpriteFrames(width, 32, hue, label);
  frames[2] = frames[3];
  AddInterfaceSprite(data, name, frames, 1);
}

// The volume bars: frame v is a bar of height growing with the volume v, 0 to 9.
std::vector<FramePicture> VolumeBars() {
  std::vector<FramePicture> frames;
  for (int v = 0; v < 10; ++v) {
    FramePicture p(18, 36, InterfaceHue(7, 0));
    p.FrameRect(0, 0, 18, 36, INK_BLACK);
    const int h = 3 + 3 * v;
    p.FillRect(3, 34 - h, 12, h, InterfaceHue(5, 3));
    p.FrameRect(2, 33 - h, 14, h + 2, INK_GOLD);
    frames.push_back(p);
  }
  return frames;
}

// The check box: frame 0 empty, frame 1 ticked.
std::vector<FramePicture> CheckBox() {
  std::vector<FramePicture> frames;
  for (int on = 0; on < 2; ++on) {
    FramePicture p(32, 24, InterfaceHue(7, 0));
    p.FrameRect(0, 0, 32, 24, INK_BLACK);
    p.FrameRect(6, 2, 20, 20, INK_GOLD);
    if (on) {
      for (int i = 0; i < 6; ++i) p.FillRect(9 + i, 12 + i, 2, 2, INK_WHITE);
      for (int i = 0; i < 10; ++i) p.FillRect(15 + i, 17 - i, 2, 2, INK_WHITE);
    }
    frames.push_back(p);
  }
  return frames;
}

void AddSystemOptionsArt(DataSet& data) {
  AddOptionsBackground(data);
  AddCommandButton(data, "soload.def", 10, "Load");
  AddCommandButton(data, "sosave.def", 10, "Save");
  AddCommandButton(data, "sorstrt.def", 2, "Restart");
  AddCommandButton(data, "somain.def", 6, "Main Menu");
  AddCommandButton(data, "soquit.def", 0, "Quit");
  AddCommandButton(data, "soretrn.def", 5, "Return");
  const char* walk[4] = {"1", "2", "3", "4"};
  for (int i = 0; i < 4; ++i) AddOptionButton(data, "sysopb" + std::to_string(1 + i) + ".def", 46, 8, walk[i]);
  const char* computer[4] = {"1", "2", "3", "Hide"};
  for (int i = 0; i < 4; ++i) AddOptionButton(data, "sysopb" + std::to_string(5 + i) + ".def", 46, 12, computer[i]);
  AddOptionButton(data, "sysopb9.def", 62, 4, "Slow");
  AddOptionButton(data, "sysob10.def", 62, 4, "Medium");
  AddOptionButton(data, "sysob11.def", 62, 4, "Fast");
  AddOptionButton(data, "sysob12.def", 94, 14, "High");
  AddOptionButton(data, "sysob13.def", 94, 14, "Low");
  AddInterfaceSprite(data, "syslb.def", VolumeBars(), 1);
  AddInterfaceSprite(data, "sysopchk.def", CheckBox(), 1);
}

// A table's background: a dark field with a band behind the headings and each of the 11 rows,
// framed in the table's own colour.
void AddHighScoreBackground(DataSet& data, const std::string& name, Rgb top, Rgb bottom, Rgb band) {
  RgbCanvas c(800, 600, {0, 0, 0});
  c.Gradient(0, 0, 800, 600, top, bottom);
  c.FrameRect(4, 4, 792, 592, {200, 170, 90}, 3);
  c.FillRect(84, 8, 576, 32, band);
  for (int row = 0; row < 11; ++row) c.FillRect(84, 50 + 50 * row, 560, 32, band);
  // The column where the rows' creatures stand.
  c.FrameRect(645, 22, 72, 560, {120, 100, 60}, 2);
  data.AddBitmapEntry(name, WritePicture24(c));
}

void AddHighScoreArt(DataSet& data) {
  AddHighScoreBackground(data, "hiscore.pcx", {20, 40, 70}, {8, 12, 30}, {30, 60, 100});
  AddHighScoreBackground(data, "hiscore2.pcx", {70, 30, 20}, {30, 10, 8}, {100, 50, 30});
  AddButtonSprite(data, "HiScExt.def", 41, 199, 5, "Exit");
  AddButtonSprite(data, "HiScRes.def", 41, 199, 0, "Reset");
  AddButtonSprite(data, "HiScCam.def", 41, 199, 2, "Camp");
  AddButtonSprite(data, "HiScSta.def", 41, 199, 10, "Std");
}

}  // namespace

void AddSystemScreensArt(DataSet& data) {
  AddSystemOptionsArt(data);
  AddHighScoreArt(data);
}
