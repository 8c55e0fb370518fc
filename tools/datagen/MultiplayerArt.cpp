#include "MultiplayerArt.h"

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "AdventureWindowArt.h"
#include "DataSet.h"
#include "MapArtKit.h"
#include "SpritesAndFonts.h"

using datagen::FramePicture;
namespace art = datagen::mapart;

namespace {

// Entries of the window palette (AdventureWindowArt.h).
constexpr uint8_t kBlack = 0;
constexpr uint8_t kStone = 10;
constexpr uint8_t kWood = 20;
constexpr uint8_t kGold = 30;
constexpr uint8_t kGreen = 40;
constexpr uint8_t kBlue = 50;

// ---- Pictures ----

void FillDisc(IndexedCanvas& c, double cx, double cy, double r, uint8_t index) {
  for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
    for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x)
      if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= r * r) c.Put(x, y, index);
}

void Line(IndexedCanvas& c, double x0, double y0, double x1, double y1, double width, uint8_t index) {
  const int steps = static_cast<int>(std::hypot(x1 - x0, y1 - y0)) + 1;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    FillDisc(c, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, index);
  }
}

// A sunken well where a field or a list lies.
void Well(IndexedCanvas& c, int x, int y, int w, int h, uint8_t fill) {
  c.FillRect(x, y, w, h, fill);
  c.FrameRect(x - 2, y - 2, w + 4, h + 4, kGold + 3, 2);
}

// A dialog's body: stone with a gold and wood frame.
IndexedCanvas Body(int w, int h) {
  IndexedCanvas c(w, h, kStone + 3);
  c.palette = WindowPalette();
  for (int i = 0; i < 4; ++i) c.FrameRect(i, i, w - 2 * i, h - 2 * i, static_cast<uint8_t>(kWood + 2 + i));
  c.FrameRect(4, 4, w - 8, h - 8, kGold + 6, 2);
  // Faint masonry joints.
  for (int y = 14; y < h - 8; y += 22)
    for (int x = 8 + (y / 22 % 2) * 24; x < w - 8; x += 48) c.FillRect(x, y, 1, 8, kStone + 1);
  return c;
}

// The menu: the list's well with its twelve rows, the column of buttons, the name field and the
// status strip.
void AddMenuBackground(DataSet& data) {
  IndexedCanvas c = Body(454, 490);
  Well(c, 16, 77, 338, 335, kWood + 1);
  for (int row = 0; row < 12; ++row) c.FillRect(18, 112 + 25 * row, 317, 22, static_cast<uint8_t>(kWood + 2 + row % 2));
  c.FillRect(18, 89, 317, 20, kWood + 4);  // behind the column captions
  Well(c, 366, 72, 78, 346, kStone + 1);
  Well(c, 19, 436, 334, 18, kStone + 8);
  Well(c, 8, 465, 438, 18, kStone + 1);
  data.AddBitmapEntry("mupopup.pcx", WritePicture8(c));
}

// The picture over the list while no connection is chosen: a land of two shores with towns
// joined by roads, a sea between them.
void AddMap(DataSet& data) {
  IndexedCanvas c(338, 335, kBlue + 4);
  c.palette = WindowPalette();
  for (int y = 0; y < 335; ++y)
    for (int x = 0; x < 338; ++x) {
      const double shore = 120 + 40 * std::sin(y / 37.0) + 15 * std::cos(y / 11.0);
      const double east = 250 + 30 * std::sin(y / 23.0 + 1.0);
      if (x < shore || x > east) c.Put(x, y, static_cast<uint8_t>(kGreen + 3 + ((x / 9 + y / 13) % 3)));
    }
  const std::pair<int, int> towns[] = {{48, 50}, {82, 160}, {40, 270}, {296, 80}, {300, 210}, {280, 300}};
  for (size_t i = 0; i + 1 < std::size(towns); ++i) {
    auto [x0, y0] = towns[i];
    auto [x1, y1] = towns[i + 1];
    Line(c, x0, y0, x1, y1, 3, kGold + 5);
  }
  for (auto [x, y] : towns) {
    FillDisc(c, x, y, 9, kBlack);
    FillDisc(c, x, y, 7, kGold + 8);
    c.FillRect(x - 3, y - 12, 2, 8, kWood + 1);
    c.FillRect(x - 1, y - 12, 6, 4, kGold + 2);
  }
  c.FrameRect(0, 0, 338, 335, kGold + 4, 2);
  data.AddBitmapEntry("mumap.pcx", WritePicture8(c));
}

// The two-field dialog: two field wells and the status strip.
void AddTwoFieldBackground(DataSet& data) {
  IndexedCanvas c = Body(232, 212);
  Well(c, 17, 66, 198, 23, kStone + 8);
  Well(c, 17, 115, 198, 23, kStone + 8);
  Well(c, 8, 186, 216, 18, kStone + 1);
  data.AddBitmapEntry("MuDialog.pcx", WritePicture8(c));
}

// The hot-seat dialog: eight name wells, each with a small figure before it, and the status strip.
void AddHotSeatBackground(DataSet& data) {
  IndexedCanvas c = Body(363, 407);
  for (int i = 0; i < 8; ++i) {
    const int y = 82 + 30 * i;
    Well(c, 59, y, 281, 18, kStone + 8);
    FillDisc(c, 38, y + 4, 4, kGold + 7);
    c.FillRect(34, y + 9, 9, 9, kGold + 5);
  }
  Well(c, 10, 382, 343, 18, kStone + 1);
  data.AddBitmapEntry("muhotsea.pcx", WritePicture8(c));
}

// ---- Buttons: a face without words, and a picture on it ----

using Icon = std::function<void(FramePicture& p, double cx, double cy, bool disabled)>;

uint16_t Ink(int hue, int shade, bool disabled) { return disabled ? uint16_t{INK_GREY} : InterfaceHue(hue, shade); }

void Figure(FramePicture& p, double cx, double cy, uint16_t ink) {
  art::FillEllipse(p, cx, cy - 7, 4, 4, ink);
  art::FillPolygon(p, {{cx - 6, cy + 9}, {cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx + 6, cy + 9}}, ink);
}

void Globe(FramePicture& p, double cx, double cy, double r, bool disabled) {
  art::FillEllipse(p, cx, cy, r, r, Ink(10, 2, disabled));
  art::FillEllipse(p, cx - r / 3, cy - r / 4, r / 3, r / 4, Ink(5, 3, disabled));
  art::FillEllipse(p, cx + r / 3, cy + r / 3, r / 4, r / 5, Ink(5, 3, disabled));
  art::DrawLine(p, cx - r, cy, cx + r, cy, 1, INK_WHITE);
  for (double k : {-0.5, 0.0, 0.5}) {
    for (double a = -1.5; a <= 1.5; a += 0.05) {
      const double x = cx + k * r * std::cos(a) * 1.2, y = cy + r * std::sin(a);
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) p.Set(static_cast<int>(x), static_cast<int>(y), INK_WHITE);
    }
  }
}

std::vector<FramePicture> IconButton(int width, int height, int hue, const Icon& icon) {
  std::vector<FramePicture> frames = ButtonSpriteFrames(width, height, hue, "");
  // The disabled look: the face a shade darker, under a grey picture.
  for (uint16_t& pixel : frames[2].pixels)
    if (pixel == InterfaceHue(hue, 1)) pixel = InterfaceHue(hue, 0);
  for (size_t f = 0; f < frames.size(); ++f) {
    const double shift = f == 1 ? 1 : 0;
    icon(frames[f], width / 2.0 + shift, height / 2.0 + shift, f == 2);
  }
  return frames;
}

void AddButton(DataSet& data, const char* name, int height, int hue, const Icon& icon) {
  AddInterfaceSprite(data, name, IconButton(64, height, hue, icon), 1);
}

void AddMenuButtons(DataSet& data) {
  // Hot seat: three players round one table.
  AddButton(data, "muBhot.def", 48, 2, [](FramePicture& p, double cx, double cy, bool off) {
    for (int i = -1; i <= 1; ++i) Figure(p, cx + 15 * i, cy - 2, Ink(i + 6, 3, off));
    p.FillRect(static_cast<int>(cx - 22), static_cast<int>(cy + 8), 44, 5, Ink(1, 1, off));
  });
  // IPX: two machines joined by a wire.
  AddButton(data, "muBipx.def", 48, 8, [](FramePicture& p, double cx, double cy, bool off) {
    for (int s : {-1, 1}) {
      p.FillRect(static_cast<int>(cx + 16 * s - 8), static_cast<int>(cy - 10), 16, 12, Ink(11, 3, off));
      p.FrameRect(static_cast<int>(cx + 16 * s - 8), static_cast<int>(cy - 10), 16, 12, INK_BLACK);
      p.FillRect(static_cast<int>(cx + 16 * s - 3), static_cast<int>(cy + 2), 6, 4, INK_DARK);
    }
    art::DrawLine(p, cx - 16, cy + 10, cx + 16, cy + 10, 2, INK_GOLD);
  });
  // TCP/IP: the globe.
  AddButton(data, "muBtcp.def", 48, 10, [](FramePicture& p, double cx, double cy, bool off) { Globe(p, cx, cy, 15, off); });
  // Modem: a telephone handset.
  AddButton(data, "muBmodm.def", 48, 4, [](FramePicture& p, double cx, double cy, bool off) {
    const uint16_t ink = Ink(0, 1, off);
    art::DrawLine(p, cx - 14, cy - 6, cx + 14, cy - 6, 5, ink);
    art::FillEllipse(p, cx - 14, cy, 5, 7, ink);
    art::FillEllipse(p, cx + 14, cy, 5, 7, ink);
  });
  // Direct cable: two plugs on one cable.
  AddButton(data, "muBdrct.def", 48, 12, [](FramePicture& p, double cx, double cy, bool off) {
    const uint16_t ink = Ink(13, 3, off);
    art::DrawLine(p, cx - 12, cy + 4, cx + 12, cy - 4, 3, INK_DARK);
    for (int s : {-1, 1}) {
      p.FillRect(static_cast<int>(cx + 18 * s - 5), static_cast<int>(cy - 4 * s - 5), 10, 10, ink);
      p.FillRect(static_cast<int>(cx + 18 * s + (s > 0 ? 5 : -8)), static_cast<int>(cy - 4 * s - 3), 3, 2, INK_GOLD);
      p.FillRect(static_cast<int>(cx + 18 * s + (s > 0 ? 5 : -8)), static_cast<int>(cy - 4 * s + 1), 3, 2, INK_GOLD);
    }
  });
  // The online service: a globe with a star above it.
  AddButton(data, "mubonl.def", 48, 14, [](FramePicture& p, double cx, double cy, bool off) {
    Globe(p, cx, cy + 4, 11, off);
    std::vector<std::pair<double, double>> star;
    for (int i = 0; i < 10; ++i) {
      const double a = -art::PI / 2 + i * art::PI / 5, r = i % 2 ? 3 : 7;
      star.push_back({cx + 16 + r * std::cos(a), cy - 12 + r * std::sin(a)});
    }
    art::FillPolygon(p, star, off ? INK_GREY : INK_GOLD);
  });
  // Host: a tower flying a banner.
  AddButton(data, "muBhost.def", 48, 6, [](FramePicture& p, double cx, double cy, bool off) {
    const uint16_t stone = Ink(7, 3, off);
    p.FillRect(static_cast<int>(cx - 8), static_cast<int>(cy - 8), 16, 24, stone);
    for (int i = 0; i < 3; ++i) p.FillRect(static_cast<int>(cx - 8 + 6 * i), static_cast<int>(cy - 12), 4, 4, stone);
    p.FillRect(static_cast<int>(cx - 3), static_cast<int>(cy + 6), 6, 10, INK_BLACK);
    art::DrawLine(p, cx, cy - 12, cx, cy - 22, 1.5, INK_DARK);
    art::FillPolygon(p, {{cx, cy - 22}, {cx + 12, cy - 19}, {cx, cy - 16}}, Ink(0, 3, off));
  });
  // Join: an arrow into an open gate.
  AddButton(data, "muBjoin.def", 48, 5, [](FramePicture& p, double cx, double cy, bool off) {
    art::FillEllipse(p, cx + 10, cy - 4, 10, 10, Ink(7, 2, off));
    p.FillRect(static_cast<int>(cx), static_cast<int>(cy - 4), 21, 18, Ink(7, 2, off));
    art::FillEllipse(p, cx + 10, cy - 2, 6, 6, INK_BLACK);
    p.FillRect(static_cast<int>(cx + 4), static_cast<int>(cy - 2), 13, 16, INK_BLACK);
    art::DrawLine(p, cx - 24, cy + 4, cx + 4, cy + 4, 4, off ? INK_GREY : INK_GOLD);
    art::FillPolygon(p, {{cx + 2, cy - 4}, {cx + 12, cy + 4}, {cx + 2, cy + 12}}, off ? INK_GREY : INK_GOLD);
  });
  // Search: a magnifying glass.
  AddButton(data, "muBsrch.def", 48, 9, [](FramePicture& p, double cx, double cy, bool off) {
    art::FillEllipse(p, cx - 4, cy - 4, 12, 12, off ? INK_GREY : INK_GOLD);
    art::FillEllipse(p, cx - 4, cy - 4, 8, 8, Ink(10, 3, off));
    art::DrawLine(p, cx + 4, cy + 4, cx + 15, cy + 15, 5, INK_BROWN);
  });
  // Cancel, also the small dialogs' Cancel: a red cross on a face 32 high, which also sits well
  // in the menu's taller place.
  AddButton(data, "muBcanc.def", 32, 0, [](FramePicture& p, double cx, double cy, bool off) {
    const uint16_t ink = off ? INK_GREY : INK_WHITE;
    art::DrawLine(p, cx - 9, cy - 9, cx + 9, cy + 9, 4, ink);
    art::DrawLine(p, cx - 9, cy + 9, cx + 9, cy - 9, 4, ink);
  });
  // OK of the small dialogs: a tick.
  AddButton(data, "mubchck.def", 32, 5, [](FramePicture& p, double cx, double cy, bool off) {
    const uint16_t ink = off ? INK_GREY : INK_WHITE;
    art::DrawLine(p, cx - 10, cy, cx - 3, cy + 8, 4, ink);
    art::DrawLine(p, cx - 3, cy + 8, cx + 11, cy - 9, 4, ink);
  });
}

// The session rows' states: closed (a barred red disc), open (a green disc), password (a key).
void AddRowStates(DataSet& data) {
  std::vector<FramePicture> frames;
  for (int state = 0; state < 3; ++state) {
    FramePicture p(22, 22);
    if (state == 0) {
      art::FillEllipse(p, 11, 11, 9, 9, InterfaceHue(0, 2));
      p.FillRect(5, 9, 12, 4, INK_WHITE);
    } else if (state == 1) {
      art::FillEllipse(p, 11, 11, 9, 9, InterfaceHue(5, 3));
      art::FillEllipse(p, 9, 9, 3, 3, INK_WHITE);
    } else {
      art::FillEllipse(p, 6, 11, 5, 5, INK_GOLD);
      art::FillEllipse(p, 6, 11, 2, 2, INK_BLACK);
      p.FillRect(10, 10, 11, 3, INK_GOLD);
      p.FillRect(16, 13, 2, 4, INK_GOLD);
      p.FillRect(19, 13, 2, 3, INK_GOLD);
    }
    frames.push_back(p);
  }
  AddInterfaceSprite(data, "muGstat.def", frames, 1);
}

}  // namespace

void AddMultiplayerArt(DataSet& data) {
  AddMenuBackground(data);
  AddMap(data);
  AddTwoFieldBackground(data);
  AddHotSeatBackground(data);
  AddMenuButtons(data);
  AddRowStates(data);
}
