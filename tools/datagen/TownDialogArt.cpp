#include "TownDialogArt.h"

#include <algorithm>
#include <string>
#include <vector>

#include "AdventureArtKit.h"
#include "DataSet.h"
#include "DisplayPictures.h"
#include "IconArtKit.h"
#include "MapArtKit.h"
#include "PictureWriter.h"
#include "RecruitArt.h"
#include "SpritesAndFonts.h"
#include "TownArt.h"
#include "WorldTablesKit.h"
#include "world/tables/SpellTraits.h"

namespace {

using datagen::FramePicture;
using namespace datagen::mapart;

constexpr uint8_t PLAYER_RAMP = 224;
constexpr uint8_t DARK_LINE = 250, LIGHT_LINE = 255, INK = 250;
constexpr uint8_t SUNKEN_FILL = 77;  // the dark grey of the boxes that hold texts and pictures
constexpr int HALL_CARD_W = 150, HALL_CARD_H = 70, HALL_BUILDINGS = 44;
const char* const HALL_SPRITES[8] = {"hallcstl.def", "hallramp.def", "halltowr.def", "hallinfr.def",
                                     "hallnecr.def", "halldung.def", "hallstrn.def", "hallfort.def"};
const char* const TYPE_CODES[8] = {"Cs", "Rm", "Tw", "In", "Nc", "Dn", "St", "Fr"};

// --- The town hall's building cards ---

// The building on its town's sky and ground, shrunk to fit the card and standing on its
// lower edge, in a dark frame.
FramePicture HallCard(int type, int building) {
  const TownLandColours land = TownLand(type);
  FramePicture card(HALL_CARD_W, HALL_CARD_H, land.skyBottom);
  card.FillRect(0, 0, HALL_CARD_W, HALL_CARD_H / 3, land.skyTop);
  card.FillRect(0, HALL_CARD_H - 12, HALL_CARD_W, 12, land.ground);
  const FramePicture still = DrawTownBuildingStill(type, building);
  const int roomW = HALL_CARD_W - 8, roomH = HALL_CARD_H - 6;
  const double scale = std::min({1.0, double(roomW) / still.width, double(roomH) / still.height});
  const int w = std::max(1, static_cast<int>(still.width * scale)),
            h = std::max(1, static_cast<int>(still.height * scale));
  const int left = (HALL_CARD_W - w) / 2, top = HALL_CARD_H - 3 - h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint16_t v = still.At(std::min(still.width - 1, static_cast<int>(x / scale)),
                                  std::min(still.height - 1, static_cast<int>(y / scale)));
      if (v != CLEAR) card.Set(left + x, top + y, v);
    }
  card.FrameRect(0, 0, HALL_CARD_W, HALL_CARD_H, Cube({30, 25, 20}));
  return card;
}

void AddHallCards(DataSet& data) {
  for (int type = 0; type < 8; ++type) {
    std::vector<FramePicture> cards;
    for (int b = 0; b < HALL_BUILDINGS; ++b) cards.push_back(HallCard(type, b));
    datagen::advart::AddSprite(data, HALL_SPRITES[type], datagen::advart::TYPE_INTERFACE, HALL_CARD_W, HALL_CARD_H,
                               TownArtPalette(),
                               {datagen::advart::Group(0, std::string("hc") + TYPE_CODES[type], 0, cards, 1)});
  }
}

// The state bars (built gold, buyable green, later red, never grey) and marks (a tick, a
// cross, a coin).
void AddHallStateArt(DataSet& data) {
  std::vector<FramePicture> bars;
  for (int hue : {2, 5, 0, -1}) {
    FramePicture bar(HALL_CARD_W, 17, hue < 0 ? uint16_t{INK_GREY} : InterfaceHue(hue, 1));
    bar.FillRect(0, 0, HALL_CARD_W, 3, hue < 0 ? uint16_t{INK_LIGHT} : InterfaceHue(hue, 3));
    bar.FrameRect(0, 0, HALL_CARD_W, 17, INK_BLACK);
    bars.push_back(bar);
  }
  AddInterfaceSprite(data, "TPTHBar.def", bars, 1);

  std::vector<FramePicture> marks;
  FramePicture tick(16, 16, INK_WHITE);
  tick.FrameRect(0, 0, 16, 16, INK_BLACK);
  DrawLine(tick, 3, 8, 6, 12, 2.5, InterfaceHue(5, 0));
  DrawLine(tick, 6, 12, 13, 3, 2.5, InterfaceHue(5, 0));
  marks.push_back(tick);
  FramePicture cross(16, 16, INK_WHITE);
  cross.FrameRect(0, 0, 16, 16, INK_BLACK);
  DrawLine(cross, 4, 4, 12, 12, 2.5, InterfaceHue(0, 0));
  DrawLine(cross, 12, 4, 4, 12, 2.5, InterfaceHue(0, 0));
  marks.push_back(cross);
  FramePicture coin(16, 16, INK_WHITE);
  coin.FrameRect(0, 0, 16, 16, INK_BLACK);
  FillEllipse(coin, 8, 8, 5, 5, INK_GOLD);
  DrawLine(coin, 4, 12, 12, 4, 2, InterfaceHue(0, 0));
  marks.push_back(coin);
  AddInterfaceSprite(data, "TPTHChk.def", marks, 1);
}

// The hall's backdrops: the dialogs' boards (the cards of each town type stand in their own
// places on them), a band for the title and one for the status bar.
void AddHallBackdrops(DataSet& data) {
  for (const char* name : {"TPTHBkCs.pcx", "TPTHBkRm.pcx", "TPTHBkTw.pcx"}) {
    IndexedCanvas c = DialogBackground(800, 600);
    c.FillRect(4, 4, 792, 28, static_cast<uint8_t>(PLAYER_RAMP + 10));
    c.FrameRect(2, 553, 745, 22, DARK_LINE);
    data.AddBitmapEntry(name, WritePicture8(c));
  }
}

// The purchase dialog: places for the picture, the texts and the costs.
void AddPurchaseBackground(DataSet& data) {
  IndexedCanvas c = DialogBackground(395, 520);
  SunkenBox(c, 124, 49, 150, 70);
  c.FrameRect(28, 130, 339, 160, DARK_LINE);
  c.FrameRect(28, 296, 339, 140, LIGHT_LINE);
  data.AddBitmapEntry("TPuBuild.pcx", WritePicture8(c));
}

void AddButtons(DataSet& data) {
  AddButtonSprite(data, "iBUY30.def", 64, 30, 5, "Buy");
  // The full-screen town dialogs' exit: a door.
  std::vector<FramePicture> frames;
  for (bool pressed : {false, true}) {
    FramePicture p(48, 40, InterfaceHue(2, pressed ? 0 : 2));
    p.FrameRect(0, 0, 48, 40, InterfaceHue(2, pressed ? 3 : 0));
    p.FillRect(16 + pressed, 8 + pressed, 16, 26, INK_BROWN);
    p.FrameRect(16 + pressed, 8 + pressed, 16, 26, INK_BLACK);
    p.Set(28 + pressed, 21 + pressed, INK_GOLD);
    frames.push_back(p);
  }
  AddInterfaceSprite(data, "TPMage1.def", frames, 1);
}

// --- The fort ---

void AddFortPictures(DataSet& data) {
  for (int panels : {7, 8}) {
    IndexedCanvas c = DialogBackground(800, 600);
    for (int k = 0; k < panels; ++k) {
      int ox = 394 * (k % 2), oy = 133 * (k / 2);
      if (k == 6 && panels == 7) ox = 196;
      c.FrameRect(ox + 8, oy + 20, 390, 130, static_cast<uint8_t>(PLAYER_RAMP + 14), 2);
      SunkenBox(c, ox + 14, oy + 43, 150, 70);
      SunkenBox(c, ox + 298, oy + 24, 95, 124);
    }
    data.AddBitmapEntry(panels == 8 ? "TPCastl8.pcx" : "TPCastl7.pcx", WritePicture8(c));
  }
  const char* const portraits[8] = {"TPCasCas.pcx", "TPCasRam.pcx", "TPCasTow.pcx", "TPCasInf.pcx",
                                    "TPCasNec.pcx", "TPCasDun.pcx", "TPCasStr.pcx", "TPCasFor.pcx"};
  const Rgb skies[8] = {{120, 160, 230}, {130, 190, 220}, {190, 210, 245}, {140, 40, 20},
                        {70, 80, 90},    {40, 25, 60},    {220, 170, 100}, {130, 150, 110}};
  const Rgb grounds[8] = {{90, 140, 60}, {70, 130, 50}, {220, 220, 230}, {70, 40, 30},
                          {70, 80, 70},  {50, 45, 60},  {170, 130, 80},  {80, 100, 50}};
  for (int t = 0; t < 8; ++t) {
    // Entries 1-64 the sky fading to white, 65 the ground, 66 the frame.
    IndexedCanvas c(100, 120, 65);
    for (int i = 0; i < 64; ++i) {
      auto mix = [i](uint8_t a) { return static_cast<uint8_t>(a + (235 - a) * i / 63); };
      c.palette[static_cast<size_t>(1 + i)] = {mix(skies[t].red), mix(skies[t].green), mix(skies[t].blue)};
    }
    c.palette[65] = grounds[t];
    c.palette[66] = {30, 25, 20};
    for (int y = 0; y < 84; ++y) c.FillRect(0, y, 100, 1, static_cast<uint8_t>(1 + y * 63 / 83));
    c.FrameRect(0, 0, 100, 120, 66);
    data.AddBitmapEntry(portraits[t], WritePicture8(c));
  }
  // The statistics' little icons, each row's own emblem: a sword for attack, a shield for
  // defense, an axe for damage, a heart for health, a boot for speed and a clover for growth.
  IndexedCanvas info(23, 121, SUNKEN_FILL);
  info.palette = GeneralPalette();
  info.FrameRect(0, 0, 23, 121, DARK_LINE);
  using namespace datagen::combatart;
  const int motifs[6] = {SWORD, SHIELD, 22, HEART, BOOT, 9};
  const int rows[6] = {1, 21, 42, 62, 83, 103};
  for (int s = 0; s < 6; ++s) {
    const LargeDrawing emblem = DrawMotifLarge(motifs[s]);
    FramePicture icon = Shrink(&emblem, Placement{19, 19, 19, 1}, nullptr);
    OutlinePicture(icon);
    PaintIntoPanel(info, icon, 2, rows[s]);
  }
  data.AddBitmapEntry("TPCaInfo.pcx", WritePicture8(info));
}

// --- The mage guild ---

// The guild hall: a dark stone room with a window, shelves on its walls.
void AddGuildPictures(DataSet& data) {
  RgbCanvas room(800, 600, {52, 44, 60});
  room.Gradient(0, 0, 800, 540, {40, 34, 52}, {86, 70, 80});
  room.FillRect(0, 540, 800, 60, {30, 24, 30});
  room.FillRect(322, 66, 161, 237, {24, 20, 28});
  for (int level = 0; level < 5; ++level)
    room.FrameRect(20 + level * 3, 20 + level * 3, 760 - level * 6, 520 - level * 6, {70, 60, 76});
  data.AddBitmapEntry("TPMage.pcx", WritePicture24(room));

  const char* const towers[8] = {"TPMageCs.pcx", "TPMageRm.pcx", "TPMageTw.pcx", "TPMageIn.pcx",
                                 "TPMageNc.pcx", "TPMageDn.pcx", "TPMageSt.pcx", "TPMageFr.pcx"};
  const std::array<uint8_t, 768> palette = TownArtPalette();
  for (int t = 0; t < 8; ++t) {
    IndexedCanvas c(141, 217, static_cast<uint8_t>(TownLand(t).skyBottom));
    for (int i = 0; i < 256; ++i)
      c.palette[static_cast<size_t>(i)] = {palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]};
    c.FillRect(0, 0, 141, 70, static_cast<uint8_t>(TownLand(t).skyTop));
    c.FillRect(0, 190, 141, 27, static_cast<uint8_t>(TownLand(t).ground));
    const FramePicture guild = DrawTownBuildingStill(t, 2);
    const int left = (141 - guild.width) / 2, top = 205 - guild.height;
    for (int y = 0; y < guild.height; ++y)
      for (int x = 0; x < guild.width; ++x)
        if (guild.At(x, y) != CLEAR && guild.At(x, y) < 256)
          c.Put(left + x, top + y, static_cast<uint8_t>(guild.At(x, y)));
    data.AddBitmapEntry(towers[t], WritePicture8(c));
  }

  // A shelf place: a board with a scroll's place (frame 0, it holds a spell) or bare.
  std::vector<FramePicture> shelves;
  for (bool holds : {true, false}) {
    FramePicture p(83, 61, CLEAR);
    p.FillRect(0, 50, 83, 11, INK_BROWN);
    p.FrameRect(0, 50, 83, 11, INK_BLACK);
    if (!holds) p.FrameRect(12, 8, 59, 40, INK_DARK);
    shelves.push_back(p);
  }
  AddInterfaceSprite(data, "TPMageS.def", shelves, 1);

  // A scroll per spell, sealed in its school's colour, with the spell's name.
  std::vector<FramePicture> scrolls;
  for (int s = 0; s < NUM_SPELLS; ++s) {
    FramePicture p(83, 61, CLEAR);
    p.FillRect(8, 6, 67, 44, INK_LIGHT);
    p.FillRect(4, 2, 75, 6, INK_GOLD);
    p.FillRect(4, 48, 75, 6, INK_GOLD);
    p.FrameRect(8, 6, 67, 44, INK_DARK_GOLD);
    FillEllipse(p, 66, 44, 5, 5, InterfaceHue((s * 5) % 16, 1));
    std::string name = datagen::worldtables::SpellName(s);
    std::string second;
    if (name.size() > 10) {
      size_t cut = name.rfind(' ', name.size() / 2 + 2);
      if (cut == std::string::npos) cut = name.find(' ');
      if (cut != std::string::npos) {
        second = name.substr(cut + 1);
        name = name.substr(0, cut);
      }
    }
    DrawInterfaceLabel(p, 41, second.empty() ? 27 : 20, name, INK_BLACK);
    if (!second.empty()) DrawInterfaceLabel(p, 41, 34, second, INK_BLACK);
    scrolls.push_back(p);
  }
  AddInterfaceSprite(data, "spellscr.def", scrolls, 1);
}

// The thieves' guild's player strips: a banner of each player's colour.
void AddPlayerBanners(DataSet& data) {
  const char* const names[8] = {"PRRed.pcx",    "PRBlue.pcx",   "PRTan.pcx",  "PRGreen.pcx",
                                "PROrange.pcx", "PRPurple.pcx", "PRTeal.pcx", "PRRose.pcx"};
  const PaletteColours players = PlayersPalette();
  for (int p = 0; p < 8; ++p) {
    // The player's 32 shades, light at the top, and a dark entry for the frame and the notch.
    IndexedCanvas c(62, 109, 16);
    for (int i = 0; i < 32; ++i) c.palette[static_cast<size_t>(i)] = players[static_cast<size_t>(32 * p + i)];
    c.palette[40] = {20, 16, 12};
    for (int y = 0; y < 109; ++y) c.FillRect(0, y, 62, 1, static_cast<uint8_t>(28 - y * 20 / 108));
    c.FrameRect(0, 0, 62, 109, 40, 2);
    // A notch cut into the lower end.
    for (int y = 92; y < 109; ++y) {
      const int width = (y - 92) * 2;
      c.FillRect(31 - width / 2, y, width, 1, 40);
    }
    data.AddBitmapEntry(names[p], WritePicture8(c));
  }
}

}  // namespace

void AddTownDialogArt(DataSet& data) {
  AddHallCards(data);
  AddHallStateArt(data);
  AddHallBackdrops(data);
  AddPurchaseBackground(data);
  AddButtons(data);
  AddFortPictures(data);
  AddGuildPictures(data);
  AddPlayerBanners(data);
}
