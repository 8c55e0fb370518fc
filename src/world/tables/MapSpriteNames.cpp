/*
 * Constant lookup tables and one formatted name turn a map object's subtype into the file name of
 * its sprite. The tables hold string literals fixed at compile time, so they need no loading and
 * may be read at any moment. Nothing here checks an index: the caller keeps it inside the bounds
 * given in the header.
 */
#include "world/tables/MapSpriteNames.h"

#include <cstdio>

// Indexed directly by creature number, so the order is the data: entry 56 is AVWskel0.def and
// entry 112 is AVWelma0.def. An entry inserted or removed in the middle shifts the sprite of every
// later creature, and one too few leaves a null pointer at the end.
const char* const creatureMapSprites[NUM_CREATURE_MAP_SPRITES] = {
    "AvWPike.def",  "AVWpikx0.def", "AvWLCrs.def",  "AvWHCrs.def",  "AvWGrif.def",  "AVWgrix0.def", "AVWswrd0.def",
    "AVWswrx0.def", "AvWMonk.def",  "AVWmonx0.def", "AVWcvlr0.def", "AVWcvlx0.def", "AvWAngl.def",  "AvWArch.def",
    "AVWcent0.def", "AVWcenx0.def", "AVWdwrf0.def", "AVWdwrx0.def", "AVWelfw0.def", "AVWelfx0.def", "AVWpega0.def",
    "AVWpegx0.def", "AVWtree0.def", "AVWtrex0.def", "AVWunic0.def", "AVWunix0.def", "AVWdrag0.def", "AVWdrax0.def",
    "AVWgrem0.def", "AVWgrex0.def", "AVWgarg0.def", "AVWgarx0.def", "AVWgolm0.def", "AVWgolx0.def", "AVWmage0.def",
    "AVWmagx0.def", "AVWgeni0.def", "AVWgenx0.def", "AVWnaga0.def", "AVWnagx0.def", "AVWtitn0.def", "AVWtitx0.def",
    "AVWimp0.def",  "AVWimpx0.def", "AVWgog0.def",  "AVWgogx0.def", "AVWhoun0.def", "AVWhoux0.def", "AVWdemn0.def",
    "AVWdemx0.def", "AVWpitf0.def", "AVWpitx0.def", "AVWefre0.def", "AVWefrx0.def", "AVWdevl0.def", "AVWdevx0.def",
    "AVWskel0.def", "AVWskex0.def", "AVWzomb0.def", "AVWzomx0.def", "AvWWigh.def",  "AVWwigx0.def", "AVWvamp0.def",
    "AVWvamx0.def", "AVWlich0.def", "AVWlicx0.def", "AVWbkni0.def", "AVWbknx0.def", "AVWbone0.def", "AVWbonx0.def",
    "AVWtrog0.def", "AvWInfr.def",  "AVWharp0.def", "AVWharx0.def", "AVWbehl0.def", "AVWbehx0.def", "AvWMeds.def",
    "AVWmedx0.def", "AvWMino.def",  "AVWminx0.def", "AVWmant0.def", "AVWmanx0.def", "AvWRDrg.def",  "AVWddrx0.def",
    "AVWgobl0.def", "AVWgobx0.def", "AVWwolf0.def", "AVWwolx0.def", "AVWorc0.def",  "AVWorcx0.def", "AVWogre0.def",
    "AVWogrx0.def", "AVWroc0.def",  "AVWrocx0.def", "AVWcycl0.def", "AVWcycx0.def", "AVWbhmt0.def", "AVWbhmx0.def",
    "AVWgnll0.def", "AVWgnlx0.def", "AvWLizr.def",  "AVWlizx0.def", "AvWGorg.def",  "AVWgorx0.def", "AvWDFly.def",
    "AvWDFir.def",  "AvWBasl.def",  "AvWGBas.def",  "AvWWyvr.def",  "AVWwyvx0.def", "AvWHydr.def",  "AVWhydx0.def",
    "AVWelma0.def", "AVWelme0.def", "AVWelmf0.def", "AVWelmw0.def", "AVWglmg0.def", "AVWglmd0.def"};

const char* const resourceMapSprites[7] = {"avtwood0.def", "avtmerc0.def", "avtore0.def", "avtsulf0.def",
                                           "avtcrys0.def", "avtgems0.def", "avtgold0.def"};

// Whole names are stored because the spelling follows no single pattern: type 7 is AVCforz0.def in
// row 0 but AVCftrx0.def in row 1.
const char* const townMapSprites[3][8] = {
    {"AVCcasz0.def", "AVCramz0.def", "AVCtowz0.def", "AVCinfz0.def", "AVCnecz0.def", "AVCdunz0.def", "AVCstrz0.def",
     "AVCforz0.def"},
    {"AVCcasx0.def", "AVCramx0.def", "AVCtowx0.def", "AVCinfx0.def", "AVCnecx0.def", "AVCdunx0.def", "AVCstrx0.def",
     "AVCftrx0.def"},
    {"AVCcast0.def", "AVCramp0.def", "AVCtowr0.def", "AVCinft0.def", "AVCnecr0.def", "AVCdung0.def", "AVCstro0.def",
     "AVCftrt0.def"}};

const char* const holeMapSprites[8] = {"avlhold0.def", "avlhlds0.def", "avlholg0.def", "avlhlsn0.def",
                                       "avlhols0.def", "avlholr0.def", "avlholx0.def", "avlholl0.def"};

std::string ArtifactMapSprite(int artifact) {
  char name[16];
  // The mask keeps the number within 0-65535, at most five digits, so the longest name takes 13
  // bytes with its terminator and fits. Artifact 7 gives ava0007.def, and -1 gives ava65535.def.
  std::snprintf(name, sizeof name, "ava%04d.def", artifact & 0xFFFF);
  return name;
}
