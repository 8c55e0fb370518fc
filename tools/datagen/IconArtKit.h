// Small pictures (portraits, artifacts, resources) drawn with the battle painter: a drawing is
// made large once, then shrunk with smoothing into each picture size, over a backdrop or on a
// clear ground, its colours dithered into the map palette's cube so one palette serves every
// frame of a sprite. Private to the generator.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "CombatArtKit.h"

struct IndexedCanvas;

namespace datagen::combatart {

// A drawing made large: its pixels, the palette of its inks and the box it fills.
struct LargeDrawing {
  static constexpr int W = 640, H = 480;  // the scratch frame
  FramePicture picture{W, H};
  mapart::Palette rgb{};
  int left = W, top = H, right = 0, bottom = 0;  // right and bottom exclusive
  bool Empty() const { return right <= left; }
};

// Draws with a painter whose transform puts the local origin at (320, 400) and multiplies
// lengths by `scale`; `materials` are the inks' materials.
LargeDrawing DrawLarge(const std::vector<Colour>& materials, double scale, const std::function<void(Painter&)>& draw);
// The same with the local origin at the scratch frame's centre, for emblems drawn round it
// (room for 240 / scale units every way).
LargeDrawing DrawCentred(const std::vector<Colour>& materials, double scale, const std::function<void(Painter&)>& draw);

// The colour behind a picture's pixel centre (x, y).
using Backdrop = std::function<Colour(double x, double y)>;

struct Placement {
  int width = 0, height = 0;  // the frame
  int inner = 0;              // columns the picture uses, from the left; the rest stays clear
  int margin = 2;             // kept free round the drawing
  bool onFeet = false;        // the drawing's bottom on the lower margin, else centred
  double widen = 1;           // a drawing may be this much wider than the room it is given
};

// The drawing shrunk to fit the placement. With a backdrop every pixel of the picture is
// drawn; without one, only pixels the drawing mostly covers (the rest stay clear). A null
// drawing gives the backdrop alone.
FramePicture Shrink(const LargeDrawing* drawing, const Placement& at, const Backdrop& backdrop);
// The same shrinking, each kept pixel's colour handed to `put` as it is rather than dithered
// into the map palette: for pictures that carry a palette of their own.
void ShrinkColours(const LargeDrawing* drawing, const Placement& at, const Backdrop& backdrop,
                   const std::function<void(int x, int y, Colour c)>& put);

// A dark line round what is drawn on a clear ground, so the picture reads on any background.
void OutlinePicture(FramePicture& f);

// The map palette (the colour cube and a grey ramp) that shrunk pictures use.
const mapart::Palette& IconPalette();
// A colour as an entry of that palette, dithered by position.
uint16_t Dither(Colour c, int x, int y);

// A picture put into a panel bitmap at (x0, y0) in the nearest colours of the panel's palette
// (the general palette) outside the player's entries 224-249; clear pixels are left alone.
void PaintIntoPanel(IndexedCanvas& c, const FramePicture& f, int x0, int y0);

// A creature's battle figure drawn large, standing (IconArt_Portraits.cpp).
LargeDrawing DrawFigure(int id);
// The backdrop colour of a town (0-7; -1 no town) (IconArt_Portraits.cpp).
Colour TownTint(int town);
// A w x h portrait whose picture is `inner` wide (the rest clear), of `figure` or, without
// one, the empty backdrop, over the colours of the town (0-7, -1 none); framed by a dark edge
// with a light bevel inside it.
FramePicture Portrait(const LargeDrawing* figure, int town, int w, int h, int inner);
// Resource 0-6 (7 a chest of treasure) drawn large (IconArt_Resources.cpp).
LargeDrawing DrawResource(int r);

// The emblems skills and spells are drawn from (IconArt_Skills.cpp), by number: 0-27 the
// secondary skills' own, then the sword, shield, staff, open book, star, drop of mana, a glad
// and a grim face, an upturned horseshoe, a lightning bolt, a snowflake, a winged boot, a heart, a
// sailing ship, a pit of sand, a brick wall, an arrow, a burst of fire, a hand mirror, a spirit
// and a spiral.
enum Motif : int {
  SWORD = 28, SHIELD, STAFF, BOOK, STAR, MANA, GLAD, GRIM, HORSESHOE, BOLT, SNOWFLAKE, BOOT, HEART,
  SHIP, PIT, WALL, ARROW, BURST, MIRROR, SPIRIT, SPIRAL
};
LargeDrawing DrawMotifLarge(int m);
// A spell's emblem (each spell its own: a motif, often with a small sign of what it does on a
// seal at its lower right), the schools of every spell as the spell table gives them, and the colour of
// a school mask (8 earth, 4 water, 2 fire, 1 air; all four arcane, none a creature's own).
LargeDrawing DrawSpellEmblem(int spell);
std::vector<int> SpellSchools();
Colour SchoolColour(int schools);
// A w x h picture of a drawing over a ground of `ground` fading darker downwards, in a dark edge
// with a rim of `rimWidth` pixels; `margin` kept free round the drawing.
FramePicture OnPlate(const LargeDrawing* d, int w, int h, Colour ground, Colour rim, int rimWidth, int margin);
// An artifact drawn large, by id (IconArt_Artifacts.cpp).
LargeDrawing DrawArtifactPicture(int id);
// The first artifact past the war machines that is worn on the body slot (0 head, 2 neck,
// 3 right hand...).
int ArtifactWornOn(int slot);
// A town's hall (0 village, 1 town, 2 city, 3 capitol) and fort (0 fort, 1 citadel, 2 castle,
// 3 none yet) drawn large (IconArt_Towns.cpp); an hourglass (IconArt_Commands.cpp).
// The flag of player colour 0-7 on its pole (IconArt_Towns.cpp).
LargeDrawing DrawColourFlag(int player);
// The colour of player 0-7 (8 no player's grey).
Colour PlayerColour(int player);
LargeDrawing DrawHallPicture(int level);
// A town of a type (0-7) drawn large, its houses round the keep, walled when it has a fort.
LargeDrawing DrawTownLarge(int type, bool fort);
LargeDrawing DrawFortPicture(int level);
LargeDrawing DrawHourglass();
// Two swords crossed (IconArt_Scenario.cpp).
LargeDrawing DrawCrossedSwords();

// Push buttons with a picture on the face (IconArt_Commands.cpp): frames normal, pressed (the
// picture moved down a pixel, the bevel turned in), disabled (greyed) and highlighted (a gold
// line inside the rim), over a face of `face` in a bevelled rim; with `playerRim` the rim uses
// entries 226-255, which take the player's colours. The palette keeps the cube's two lightest
// colours out of the player entries.
const mapart::Palette& ButtonPalette();
// Entries 224 and 225 of the cube may take a player's colours: pixels in them move to 8 and 9,
// which hold the same colours in the button palette.
void KeepOffPlayerEntries(FramePicture& f);
std::vector<FramePicture> PictureButton(const LargeDrawing& d, int w, int h, Colour face, bool playerRim);
void AddPictureButton(DataSet& data, const std::string& name, const LargeDrawing& d, int w, int h, Colour face,
                      bool playerRim);

}  // namespace datagen::combatart
