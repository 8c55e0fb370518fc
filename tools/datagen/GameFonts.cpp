// The game's fonts, rendered from DejaVu. Sizes follow their use: "bigfont" for titles,
// "medfont" for message-box text, "smalfont" for captions and most controls, "tiny" for
// small counts, "Calli10R" for the decorative serif texts, "Verd10B" for bold labels,
// "Credits" for the scrolling credits, "default" when another font is missing.
#include <string>

#include "DataSet.h"
#include "FontWriter.h"
#include "SpritesAndFonts.h"

namespace {

const char* const kFontDir = "/usr/share/fonts/truetype/dejavu/";

struct GameFont {
  const char* name;
  const char* face;
  int pixelSize;
  bool shadow;
  bool mono = false;  // hinted one-bit glyphs, for the smallest size
};

const GameFont kFonts[] = {
    {"bigfont.fnt", "DejaVuSans-Bold.ttf", 18, true},
    {"medfont.fnt", "DejaVuSans-Bold.ttf", 13, true},
    {"smalfont.fnt", "DejaVuSans.ttf", 11, true},
    {"tiny.fnt", "DejaVuSans.ttf", 8, false, true},
    {"Calli10R.fnt", "DejaVuSerif-Italic.ttf", 13, true},
    {"Verd10B.fnt", "DejaVuSans-Bold.ttf", 12, true},
    {"Credits.fnt", "DejaVuSerif-Bold.ttf", 15, true},
    {"default.fnt", "DejaVuSans.ttf", 12, true},
};

}  // namespace

void AddGameFonts(DataSet& data) {
  for (const GameFont& f : kFonts) {
    data.AddBitmapEntry(f.name, datagen::WriteFont(datagen::RenderFont(std::string(kFontDir) + f.face, f.pixelSize, f.shadow, f.mono)));
  }
}

void AddSpritesAndFonts(DataSet& data) {
  AddGameFonts(data);
  AddInterfaceSprites(data);
}
