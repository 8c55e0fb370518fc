#include "SelectionWindowArt.h"

#include <algorithm>
#include <string>
#include <vector>

#include "DataSet.h"
#include "DisplayPictures.h"
#include "PictureWriter.h"
#include "SpritesAndFonts.h"
#include "world/tables/CreatureTraits.h"

namespace {

// An index of the general palette's colour cube; each channel 0-5.
uint8_t Cube(int r, int g, int b) { return static_cast<uint8_t>(34 + r * 36 + g * 6 + b); }

constexpr uint8_t kFrame = 251;  // a brown of the general palette

// A panel of the window: a dark field in a brown frame. From `clearFrom` on the picture is
// transparent (index 0), where the panel lies over the right-hand panel.
void AddPanel(DataSet& data, const std::string& name, int w, int h, uint8_t fill, int clearFrom) {
  IndexedCanvas c(w, h, fill);
  c.palette = GeneralPalette();
  c.FrameRect(0, 0, std::min(w, clearFrom), h, kFrame, 3);
  if (clearFrom < w) c.FillRect(clearFrom, 0, w - clearFrom, h, 0);
  data.AddBitmapEntry(name, WritePicture8(c));
}

// A small 48x32 picture with a label, for the option rows' random choices.
void AddTile(DataSet& data, const std::string& name, int w, int h, uint8_t fill, const std::string& label) {
  IndexedCanvas c(w, h, fill);
  c.palette = GeneralPalette();
  c.FrameRect(0, 0, w, h, 1, 1);
  c.Text(4, h / 2 - 7, 11, label, 1, true);
  data.AddBitmapEntry(name, WritePicture8(c));
}

// One icon per label.
void AddIcons(DataSet& data, const std::string& name, int width, int height, int hue,
              const std::vector<std::string>& labels) {
  AddIconSprite(data, name, static_cast<int>(labels.size()), width, height, hue,
                [&](int i) { return labels[static_cast<size_t>(i)]; });
}

std::vector<std::string> Numbered(const std::string& prefix, int count) {
  std::vector<std::string> labels;
  for (int i = 0; i < count; ++i) labels.push_back(prefix + std::to_string(i));
  return labels;
}

}  // namespace

void AddSelectionWindowArt(DataSet& data) {
  // The two backgrounds of the whole screen ("gamselb0.pcx", "gamselb1.pcx") are old maps,
  // painted with the campaign maps (CampaignData.cpp).
  AddPanel(data, "GSelPop1.pcx", 370, 585, Cube(1, 1, 1), 370);
  // The list and options panels end where the right-hand panel (from x 396) begins.
  AddPanel(data, "SCSelBck.pcx", 445, 585, Cube(0, 1, 1), 396 - 39 - 4);
  AddPanel(data, "AdvOptBk.pcx", 557, 585, Cube(1, 0, 1), 396 - 3 - 4);
  AddPanel(data, "gsstrip.pcx", 363, 65, Cube(1, 1, 0), 363);
  // The set-up room's chat: the frame around the players' names and the chat line's field.
  AddPanel(data, "CHATPLUG.pcx", 340, 114, Cube(0, 0, 1), 340);
  AddPanel(data, "ircentry.pcx", 331, 18, Cube(0, 0, 0), 331);
  // The random town, the random hero and "no hero" pictures of the option rows.
  AddTile(data, "hpsrand.pcx", 48, 32, Cube(2, 2, 2), "?");
  AddTile(data, "hpsrand0.pcx", 48, 32, Cube(3, 2, 1), "Town?");
  AddTile(data, "hpsrand1.pcx", 48, 32, Cube(1, 2, 3), "Hero?");
  AddTile(data, "hpsrand6.pcx", 48, 32, Cube(1, 1, 1), "None");
  // Per colour, in the order of the letters "rbygopts": the row panel and the flag.
  const char letters[] = "rbygopts";
  const uint8_t colours[8] = {Cube(4, 0, 0), Cube(0, 1, 4), Cube(5, 5, 0), Cube(0, 3, 0),
                              Cube(5, 3, 0), Cube(3, 0, 3), Cube(0, 3, 3), Cube(5, 3, 3)};
  for (int i = 0; i < 8; ++i) {
    const std::string letter(1, letters[i]);
    {
      // As wide as the room between the flag and the right-hand panel.
      IndexedCanvas c(336, 48, Cube(1, 1, 1));
      c.palette = GeneralPalette();
      c.FillRect(0, 0, 8, 48, colours[i]);
      c.FrameRect(0, 0, 336, 48, colours[i], 2);
      data.AddBitmapEntry("adop" + letter + "pnl.pcx", WritePicture8(c));
    }
    AddTile(data, "adopflg" + letter + ".pcx", 40, 40, colours[i], letter);
  }

  // Buttons: frames normal, pressed, disabled, highlighted.
  AddButtonSprite(data, "gspbutt.def", 200, 20, 6, "");
  AddButtonSprite(data, "gspbut2.def", 128, 20, 6, "");
  const char* sizeNames[5] = {"S", "M", "L", "XL", "All"};
  const char* sizeSprites[5] = {"scsmbut.def", "scmdbut.def", "sclgbut.def", "scxlbut.def", "scalbut.def"};
  for (int i = 0; i < 5; ++i) AddButtonSprite(data, sizeSprites[i], 44, 33, 8, sizeNames[i]);
  AddButtonSprite(data, "scbutt1.def", 31, 28, 9, "#");
  AddButtonSprite(data, "scbutt2.def", 32, 28, 9, "Sz");
  AddButtonSprite(data, "scbutt3.def", 184, 33, 9, "Name");
  AddButtonSprite(data, "scbutt4.def", 32, 28, 9, "Win");
  AddButtonSprite(data, "scbutt5.def", 32, 28, 9, "Lose");
  const char* difficulties[5] = {"1", "2", "3", "4", "5"};
  for (int i = 0; i < 5; ++i)
    AddButtonSprite(data, "gspbut" + std::to_string(3 + i) + ".def", 30, 46, 11 + i, difficulties[i]);
  // The option rows: a flag button and a handicap button per colour, and the arrows.
  const int hues[8] = {0, 11, 2, 5, 1, 13, 8, 3};
  for (int i = 0; i < 8; ++i) {
    const char upper = static_cast<char>(letters[i] - 'a' + 'A');
    AddButtonSprite(data, std::string("AOFLGB") + upper + ".DEF", 42, 50, hues[i], std::string(1, upper));
    AddButtonSprite(data, std::string("adopb2") + letters[i] + ".def", 50, 24, hues[i], "H");
  }
  AddButtonSprite(data, "adoplfa.def", 11, 24, 7, "<");
  AddButtonSprite(data, "adoprta.def", 11, 24, 7, ">");
  AddButtonSprite(data, "scnrbeg.def", 166, 40, 5, "Begin");
  AddButtonSprite(data, "scnrlod.def", 166, 40, 10, "Load");
  AddButtonSprite(data, "scnrsav.def", 166, 40, 10, "Save");
  AddButtonSprite(data, "scnrback.def", 166, 40, 0, "Back");

  // Icons (the colour flags "itgflags.def" are the status panels'): the map sizes, the victory and loss conditions, the starting
  // bonuses, the hero specialties and the small creature portraits.
  AddIcons(data, "scnrmpsz.def", 29, 23, 2, {"S", "M", "L", "XL", "*"});
  {
    std::vector<std::string> victory = Numbered("V", 11);
    victory.push_back("-");
    AddIcons(data, "scnrvict.def", 32, 24, 4, victory);
    AddIcons(data, "scnrloss.def", 32, 24, 12, {"L0", "L1", "L2", "-"});
  }
  {
    std::vector<std::string> bonuses = Numbered("R", 8);
    bonuses.insert(bonuses.end(), {"Gold", "Art", "?"});
    AddIcons(data, "ScnrStar.def", 48, 32, 6, bonuses);
  }
  AddIcons(data, "un44.def", 44, 44, 3, Numbered("", 128));
}
