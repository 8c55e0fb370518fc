// The creatures' battle sprites: a look for each of the 122 creatures (its body plan, head,
// weapon and extras, size by level and colours by town; an upgraded form is larger and dressed
// differently), and the frames of every animation group the battle plays. Each sprite is named
// as the creature table names it and drawn round the hex reference (196, 267): a creature's feet
// stand on that point, a two-hex creature's body 22 pixels further toward its front hex.
// Frames that show the same pose are written once and listed in several groups.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "CombatCreatureArt.h"
#include "world/tables/CreatureTraits.h"

namespace datagen::combatart {

namespace {

constexpr int REF_X = 196, REF_Y = 267;  // the hex reference in every frame
constexpr double FEET = REF_Y - 2;       // where the feet stand
// Multiplies each row's size, so a row of size 1.25 is drawn at 1.25 * 1.15 = 1.4375 of the
// painter's units.
constexpr double SCALE = 1.15;           // a man-sized figure is about 64 pixels tall
constexpr int SHADES = 24;               // shades of each material

// DARK and BLACK also serve LookOf, which mixes them into the colours that a row leaves to be
// derived.
constexpr Colour STEEL{170, 178, 192}, GOLD{228, 186, 70}, BRONZE{190, 125, 60}, BONE{226, 220, 196},
    LEATHER{120, 82, 48}, SKIN{222, 172, 132}, DARK{58, 44, 36}, BLACK{40, 38, 46}, WHITE{232, 230, 222};

// One creature's description before defaults are filled in. Rows are brace-initialised by
// position, so the order of the fields matters: a new field belongs at the end with a default, or
// the values in H, Beast4, Of and the rider rows shift.
struct Row {
  Plan plan;
  uint8_t head, gear, beast;
  uint32_t extras;
  double size, girth, legs;
  Colour skin, cloth, trim;
  Colour metal = STEEL;
  // A red of -1 marks the hide as not given; LookOf tests only that component.
  Colour hide = {-1, 0, 0};  // legs, clubs, mounts; by default a darker cloth
  // For a machine this holds its number from 0 to 3 rather than a count of heads; LookOf tells the
  // two apart by the plan.
  int heads = 1;
};

// Builds a walking figure. The beast is only a filler here, and metal, hide and heads keep their
// defaults until a helper or an assignment changes them.
Row H(uint8_t head, uint8_t gear, uint32_t extras, double size, double girth, Colour skin, Colour cloth, Colour trim) {
  return {Plan::Humanoid, head, gear, B_HORSE, extras, size, girth, 1, skin, cloth, trim};
}
// Builds a four-legged creature with a bare head and no weapon. Rows that need either, such as the
// hawk and the satyr, assign it afterwards and before calling Up, so that both forms get it.
Row Beast4(uint8_t kind, uint32_t extras, double size, double girth, Colour skin, Colour cloth, Colour trim) {
  return {Plan::Beast, H_BARE, G_NONE, kind, extras, size, girth, 1, skin, cloth, trim};
}
// Serves the plans that need no build of their own: girth and legs are 1, and a row that wants
// another girth sets the field itself.
Row Of(Plan plan, uint8_t head, uint8_t gear, uint32_t extras, double size, Colour skin, Colour cloth, Colour trim) {
  return {plan, head, gear, B_HORSE, extras, size, 1, 1, skin, cloth, trim};
}
// The upgraded form: other colours and extras, a new head or weapon where given.
Row Up(Row r, Colour cloth, Colour trim, uint32_t addExtras = 0, int head = -1, int gear = -1) {
  // The row came in by value, so the base form stays as it was. Skin, metal, hide, girth, legs and
  // heads carry over unless a wrapping helper replaces them.
  r.cloth = cloth;
  r.trim = trim;
  // Extras can be added but not taken away: an upgraded friar keeps the base form's robe and gains
  // a cape.
  r.extras |= addExtras;
  // A value of -1 keeps the base form's head, and the next line treats the weapon the same way. To
  // change only the weapon, a caller must still pass the extras and a head.
  if (head >= 0) r.head = static_cast<uint8_t>(head);
  if (gear >= 0) r.gear = static_cast<uint8_t>(gear);
  // Applies to every upgraded row, so a base size of 1.25 becomes 1.35. The size written in a row
  // is that of the base form.
  r.size *= 1.08;
  return r;
}
// Like Metal, Hide and Build below, this changes a copy and returns it, so the calls can be nested
// round H or Up without touching the base row.
Row Skin(Row r, Colour skin) {
  r.skin = skin;
  return r;
}
Row Metal(Row r, Colour metal) {
  r.metal = metal;
  return r;
}
// An explicit hide survives Up. A row without one gets its hide from its own cloth, so an upgraded
// form's hide then follows its new cloth colour.
Row Hide(Row r, Colour hide) {
  r.hide = hide;
  return r;
}
// Overwrites both proportions, including the girth already passed to H, so the girth given here is
// the one that counts.
Row Build(Row r, double girth, double legs) {
  r.girth = girth;
  r.legs = legs;
  return r;
}

// The position in this list is the creature's id: AddCreatureSprites matches row and creature
// table entry by index. Eight towns of seven pairs make 112 rows, then come six neutral creatures
// and four machines, 122 in all. Inserting, dropping or swapping a row gives every row it
// displaces another creature's sprite.
std::vector<Row> Rows() {
  std::vector<Row> t;
  // Pushes the base form and then the upgraded one, so the two get neighbouring ids, the base form
  // first.
  auto pair = [&](const Row& base, const Row& up) {
    t.push_back(base);
    t.push_back(up);
  };
  // Bastion: soldiers in blue and steel, hawks, friars, riders, seraphs.
  Row spear = H(H_HELM, G_SPEAR, 0, 0.9, 1, SKIN, {50, 80, 170}, {200, 200, 210});
  // The 0 adds no extras; it is there only to reach the head and weapon arguments that follow it.
  pair(spear, Up(spear, {40, 60, 150}, {210, 40, 40}, 0, H_PLUME, G_HALBERD));
  // The hide is set on the base row, so the upgraded archer keeps these brown legs although its
  // cloth turns green.
  Row bow = Hide(H(H_BARE, G_BOW, 0, 0.92, 0.95, SKIN, {130, 95, 55}, {200, 190, 160}), {90, 70, 50});
  pair(bow, Up(bow, {60, 100, 60}, {230, 220, 190}, X_CAPE, H_HOOD));
  Row hawk = Metal(Beast4(B_CAT, X_FEATHERS, 1.25, 1, {205, 160, 80}, {230, 215, 170}, {240, 235, 220}), {230, 180, 60});
  // Must come before the pair below, because Up copies the row as it stands at that moment.
  hawk.head = H_BEAK;
  pair(hawk, Skin(Up(hawk, {200, 200, 215}, {150, 170, 205}, X_TAIL), {150, 130, 110}));
  Row knight = H(H_HELM, G_SWORD, X_SHIELD, 1.0, 1.1, SKIN, {60, 90, 180}, {230, 220, 200});
  pair(knight, Up(knight, {150, 40, 40}, {230, 190, 60}, X_CAPE, H_PLUME));
  Row friar = H(H_HOOD, G_STAFF, X_ROBE, 0.95, 1.05, SKIN, {130, 95, 60}, {250, 230, 140});
  pair(friar, Metal(Up(friar, {225, 220, 205}, {255, 220, 90}, X_CAPE), GOLD));
  // Riders have no helper of their own, so the row is spelled out in field order. Their hide is
  // given separately so that the mount does not take its colour from the rider's cloth.
  Row rider = Hide({Plan::Rider, H_HELM, G_SPEAR, B_HORSE, 0, 1.25, 1, 1, SKIN, {55, 85, 175}, {220, 210, 200}}, {140, 92, 52});
  // Hide is applied outside Up, so it replaces the base form's brown mount colour, which Up would
  // otherwise carry over.
  pair(rider, Hide(Metal(Up(rider, {235, 235, 240}, {200, 40, 40}, X_CAPE, H_PLUME, G_SWORD), GOLD), {228, 224, 215}));
  Row seraph = Metal(H(H_HALO, G_SWORD, X_FEATHERS | X_ROBE, 1.3, 1, {240, 205, 175}, {236, 236, 240}, {235, 235, 245}), GOLD);
  pair(seraph, Up(seraph, {245, 215, 110}, {255, 245, 200}, X_CAPE));
  // Grove: satyrs, dwarves, archers, winged mares, tree folk, stags, green and amber wyrms.
  Row satyr = Hide(Beast4(B_DEER, X_TORSO, 1.1, 1, {205, 160, 120}, {110, 80, 50}, {90, 140, 60}), {120, 85, 50});
  satyr.head = H_HORNS;
  satyr.gear = G_SPEAR;
  pair(satyr, Up(satyr, {80, 110, 50}, {200, 160, 60}, X_CAPE, H_HORNS, G_AXE));
  // The legs value of 0.7 is what shortens the figure below its size of 0.88; the upgraded form
  // inherits both proportions.
  Row dwarf = Build(H(H_BEARD, G_AXE, 0, 0.88, 1.35, SKIN, {130, 85, 45}, {200, 110, 40}), 1.35, 0.7);
  pair(dwarf, Up(dwarf, {90, 100, 130}, {230, 200, 150}, X_SHIELD, H_BEARD, G_HAMMER));
  Row elf = Build(Hide(H(H_EARS, G_BOW, 0, 0.95, 0.85, {235, 200, 165}, {60, 140, 60}, {230, 210, 120}), {70, 80, 50}), 0.85, 1.08);
  pair(elf, Up(elf, {40, 95, 50}, {160, 60, 40}, X_CAPE, H_HOOD));
  Row mare = Beast4(B_HORSE, X_FEATHERS, 1.3, 1, {235, 235, 242}, {200, 210, 230}, {246, 246, 252});
  pair(mare, Skin(Up(mare, {110, 130, 180}, {190, 205, 240}), {125, 150, 195}));
  Row tree = Build(H(H_BARK, G_NONE, 0, 1.45, 1.55, {115, 82, 52}, {70, 140, 55}, {90, 65, 40}), 1.55, 1.0);
  pair(tree, Skin(Up(tree, {200, 125, 40}, {110, 70, 45}, X_SPIKES), {95, 72, 56}));
  Row stag = Beast4(B_DEER, X_ANTLERS, 1.25, 1, {205, 212, 230}, {230, 235, 245}, {240, 240, 250});
  pair(stag, Skin(Up(stag, {240, 220, 160}, {250, 225, 120}), {228, 190, 92}));
  Row wyrm = Of(Plan::Dragon, H_BARE, G_NONE, 0, 1.55, {70, 170, 95}, {180, 220, 160}, {230, 230, 200});
  pair(wyrm, Skin(Up(wyrm, {240, 210, 130}, {255, 240, 200}), {215, 160, 50}));
  // Spire: tinkers, stone sentinels, golems, adepts, djinn, serpent wardens, colossi.
  Row tinker = Build(H(H_EARS, G_HAMMER, 0, 0.78, 0.95, {150, 170, 130}, {110, 90, 160}, {220, 200, 120}), 0.95, 0.8);
  pair(tinker, Up(tinker, {150, 60, 140}, {120, 220, 240}, 0, H_EARS, G_THROW));
  Row sentinel = H(H_HORNS, G_NONE, X_BAT_WINGS, 1.0, 1.1, {145, 145, 150}, {125, 125, 132}, {110, 110, 115});
  pair(sentinel, Skin(Up(sentinel, {60, 60, 78}, {150, 90, 200}), {66, 64, 80}));
  Row golem = Build(H(H_BLOCK, G_NONE, 0, 1.2, 1.6, {170, 120, 80}, {150, 105, 70}, {120, 200, 255}), 1.6, 0.95);
  pair(golem, Skin(Metal(Up(golem, {180, 120, 60}, {255, 120, 60}), BRONZE), BRONZE));
  Row adept = H(H_HAT, G_STAFF, X_ROBE, 0.98, 1, SKIN, {110, 60, 160}, {120, 200, 255});
  pair(adept, Up(adept, {40, 55, 145}, {255, 220, 90}, X_CAPE));
  Row djinn = Of(Plan::Spirit, H_BARE, G_SWORD, 0, 1.2, {95, 135, 225}, {230, 200, 90}, {250, 240, 150});
  pair(djinn, Skin(Up(djinn, {200, 60, 60}, {255, 230, 120}, 0, H_CROWN), {150, 95, 205}));
  Row naga = Of(Plan::Naga, H_CROWN, G_SWORD, X_SHIELD, 1.25, {95, 145, 115}, {210, 180, 80}, {240, 200, 80});
  pair(naga, Metal(Skin(Up(naga, {120, 40, 60}, {250, 220, 120}), {165, 75, 85}), GOLD));
  Row colossus = Build(H(H_BARE, G_SWORD, 0, 1.6, 1.3, {210, 205, 195}, {190, 180, 150}, {240, 230, 200}), 1.3, 1.05);
  pair(colossus, Skin(Up(colossus, {60, 80, 160}, {250, 240, 140}, X_CAPE, H_CROWN, G_ORB), {190, 200, 218}));
  // Furnace: cinderlings, seers, hellhounds, fiends, pit dwellers, blaze spirits, archfiends.
  Row imp = Build(H(H_HORNS, G_TRIDENT, X_TAIL, 0.72, 0.9, {200, 62, 42}, {90, 40, 30}, {240, 200, 80}), 0.9, 0.85);
  pair(imp, Skin(Up(imp, {60, 30, 30}, {255, 170, 60}, X_BAT_WINGS | X_SMALL_WINGS), {232, 122, 44}));
  Row seer = H(H_EYE, G_ORB, X_ROBE, 1.0, 1.15, {185, 95, 65}, {95, 85, 85}, {255, 150, 40});
  pair(seer, Up(seer, {160, 40, 30}, {255, 220, 80}, X_CAPE));
  Row hound = Beast4(B_DOG, X_MANE, 1.05, 1, {95, 42, 32}, {60, 30, 25}, {255, 120, 30});
  // The second head is an extras bit here; the heads count stays 1, unlike the hydra's.
  pair(hound, Skin(Up(hound, {40, 20, 20}, {255, 180, 40}, X_TWO_HEADS), {70, 32, 30}));
  Row fiend = Build(H(H_HORNS, G_AXE, X_TAIL, 1.15, 1.4, {155, 52, 48}, {70, 40, 35}, {230, 210, 170}), 1.4, 1.0);
  pair(fiend, Skin(Up(fiend, {50, 30, 50}, {250, 230, 190}, 0, H_HORNS, G_CLUB), {115, 42, 82}));
  Row pit = H(H_HORNS, G_SCYTHE, X_TAIL | X_ROBE, 1.2, 1.15, {175, 62, 32}, {45, 35, 40}, {250, 200, 90});
  pair(pit, Up(pit, {100, 20, 24}, {255, 120, 40}, X_BAT_WINGS | X_SMALL_WINGS));
  Row blaze = Of(Plan::Spirit, H_FLAME, G_SWORD, X_GLOW, 1.25, {242, 112, 34}, {200, 60, 20}, {255, 220, 80});
  pair(blaze, Skin(Up(blaze, {230, 140, 30}, {255, 250, 170}), {250, 200, 72}));
  Row devil = Build(H(H_HORNS, G_SWORD, X_BAT_WINGS | X_TAIL, 1.35, 1.15, {165, 32, 32}, {50, 30, 30}, {240, 200, 110}), 1.15, 1.05);
  pair(devil, Skin(Up(devil, {30, 20, 40}, {200, 255, 120}, X_CAPE, H_CROWN), {72, 22, 62}));
  // Barrow: bonewalkers, shamblers, wisps, bloodkin, gravecallers, dread riders, bone wyrms.
  Row skeleton = Metal(H(H_SKULL, G_SWORD, X_BONY | X_SHIELD, 0.92, 0.9, BONE, {110, 90, 70}, {140, 130, 110}), {150, 130, 110});
  pair(skeleton, Up(skeleton, {80, 80, 100}, {100, 160, 120}, X_CAPE, H_SKULL, G_HALBERD));
  Row zombie = H(H_BARE, G_NONE, 0, 0.98, 1.15, {130, 150, 110}, {110, 90, 70}, {150, 160, 120});
  pair(zombie, Skin(Up(zombie, {80, 70, 90}, {170, 170, 120}, 0, H_BARE, G_CLUB), {112, 122, 142}));
  Row wisp = Of(Plan::Spirit, H_HOOD, G_NONE, X_GLOW, 1.0, {172, 202, 222}, {120, 140, 170}, {200, 240, 255});
  pair(wisp, Skin(Up(wisp, {70, 60, 100}, {180, 140, 255}, 0, H_HOOD, G_SCYTHE), {112, 92, 152}));
  Row vamp = H(H_BARE, G_NONE, X_CAPE, 1.0, 0.95, {222, 216, 226}, {35, 30, 40}, {120, 15, 25});
  // No cape is passed, yet the upgraded form has one, since Up keeps the base form's extras.
  pair(vamp, Up(vamp, {110, 15, 25}, {40, 20, 30}, 0, H_CROWN, G_SWORD));
  Row lich = H(H_SKULL, G_STAFF, X_ROBE, 1.05, 1, BONE, {72, 52, 92}, {120, 255, 140});
  pair(lich, Up(lich, {40, 90, 72}, {200, 120, 255}, X_CAPE));
  Row dread = Hide({Plan::Rider, H_HELM, G_SPEAR, B_HORSE, 0, 1.25, 1, 1, BONE, {40, 38, 46}, {120, 200, 110}}, {62, 56, 66});
  // Set before the pair so that both riders carry this darker metal.
  dread.metal = {90, 92, 100};
  pair(dread, Hide(Up(dread, {30, 26, 36}, {160, 255, 120}, X_CAPE, H_SKULL, G_SCYTHE), {48, 40, 62}));
  Row bonewyrm = Of(Plan::Dragon, H_BARE, G_NONE, X_BONY, 1.55, BONE, {170, 160, 140}, {120, 255, 150});
  pair(bonewyrm, Skin(Up(bonewyrm, {110, 160, 150}, {190, 255, 240}, X_GLOW), {152, 202, 192}));
  // Warren: cave dwellers, screechers, gazers, stone witches, bull warriors, stingtails, drakes.
  Row trog = H(H_LIZARD, G_SPEAR, 0, 0.9, 1, {122, 122, 142}, {90, 70, 60}, {200, 90, 60});
  pair(trog, Skin(Up(trog, {60, 60, 70}, {230, 180, 60}, X_SHIELD, H_LIZARD, G_AXE), {92, 112, 100}));
  Row harpy = Hide(H(H_BARE, G_NONE, X_FEATHERS, 0.95, 0.85, {205, 165, 145}, {125, 102, 92}, {140, 110, 95}), {150, 120, 80});
  pair(harpy, Up(harpy, {70, 60, 82}, {70, 58, 82}, X_TAIL));
  Row gazer = Of(Plan::Eye, H_BARE, G_NONE, 0, 1.05, {162, 92, 112}, {240, 235, 225}, {120, 220, 80});
  gazer.hide = {130, 70, 90};
  pair(gazer, Skin(Up(gazer, {250, 240, 200}, {255, 70, 60}), {102, 62, 122}));
  Row witch = Of(Plan::Naga, H_SNAKES, G_BOW, 0, 1.2, {112, 152, 92}, {90, 70, 60}, {80, 150, 70});
  witch.hide = {110, 80, 50};
  pair(witch, Skin(Up(witch, {60, 40, 80}, {60, 120, 140}, 0, H_SNAKES), {72, 112, 122}));
  Row bull = Build(H(H_BULL, G_AXE, 0, 1.2, 1.35, {122, 82, 52}, {150, 60, 40}, {230, 220, 190}), 1.35, 1.05);
  pair(bull, Metal(Skin(Up(bull, {40, 40, 60}, {240, 230, 200}, X_CAPE), {82, 56, 42}), GOLD));
  Row manticore = Beast4(B_CAT, X_BAT_WINGS | X_STINGER | X_MANE, 1.3, 1, {192, 112, 62}, {150, 60, 50}, {150, 70, 40});
  pair(manticore, Skin(Up(manticore, {110, 50, 130}, {120, 40, 100}), {142, 72, 52}));
  Row drake = Of(Plan::Dragon, H_BARE, G_NONE, 0, 1.6, {192, 42, 42}, {230, 150, 90}, {240, 220, 200});
  pair(drake, Skin(Up(drake, {110, 100, 130}, {230, 230, 240}), {48, 42, 58}));
  // Hold: raiders, hound riders, axethrowers, brutes, thunderwings, boulder giants, tuskers.
  Row goblin = Build(H(H_EARS, G_CLUB, 0, 0.78, 0.9, {122, 152, 72}, {120, 90, 60}, {180, 60, 40}), 0.9, 0.8);
  pair(goblin, Skin(Up(goblin, {150, 40, 35}, {220, 200, 120}, 0, H_EARS, G_AXE), {102, 142, 62}));
  Row wolfer = Hide({Plan::Rider, H_EARS, G_SPEAR, B_DOG, 0, 1.15, 0.9, 1, {122, 152, 72}, {120, 90, 60}, {180, 60, 40}}, {110, 100, 95});
  pair(wolfer, Hide(Up(wolfer, {150, 40, 35}, {220, 200, 120}, 0, H_EARS, G_AXE), {70, 68, 76}));
  Row orc = Build(H(H_BARE, G_THROW, 0, 1.0, 1.2, {112, 142, 82}, {120, 80, 50}, {200, 180, 150}), 1.2, 1.0);
  pair(orc, Up(orc, {150, 40, 30}, {230, 200, 80}, X_SHIELD, H_HELM));
  Row ogre = Build(H(H_BARE, G_CLUB, 0, 1.3, 1.6, {172, 152, 102}, {120, 90, 60}, {150, 90, 50}), 1.6, 1.0);
  pair(ogre, Up(ogre, {90, 60, 140}, {120, 220, 255}, X_CAPE, H_BARE, G_STAFF));
  Row roc = Of(Plan::Bird, H_BARE, G_NONE, X_FEATHERS, 1.45, {132, 92, 52}, {200, 170, 120}, {160, 120, 70});
  roc.metal = {230, 190, 80};
  pair(roc, Skin(Up(roc, {160, 170, 200}, {110, 120, 160}, X_GLOW), {72, 82, 112}));
  Row cyclops = Build(H(H_EYE, G_THROW, 0, 1.5, 1.4, {192, 162, 122}, {120, 90, 60}, {120, 200, 255}), 1.4, 1.0);
  cyclops.hide = {130, 130, 125};
  pair(cyclops, Skin(Up(cyclops, {70, 70, 90}, {255, 120, 60}, X_SPIKES), {152, 152, 162}));
  Row tusker = Beast4(B_BEHEMOTH, X_TUSKS | X_HORNS, 1.5, 1.1, {142, 122, 102}, {170, 150, 130}, {235, 225, 200});
  pair(tusker, Skin(Up(tusker, {120, 60, 50}, {240, 240, 230}, X_SHIELD), {102, 92, 97}));
  // Mire: boglings, reed spitters, fen brutes, glimmerwings, stonegaze lizards, wing serpents, hydras.
  Row gnoll = H(H_DOG, G_FLAIL, 0, 0.95, 1.05, {152, 122, 72}, {90, 110, 60}, {200, 160, 90});
  pair(gnoll, Skin(Up(gnoll, {60, 80, 90}, {230, 200, 120}, X_SHIELD), {122, 102, 72}));
  Row lizard = H(H_LIZARD, G_BOW, X_TAIL, 0.98, 1, {92, 142, 82}, {120, 100, 60}, {220, 180, 80});
  pair(lizard, Skin(Up(lizard, {60, 90, 110}, {240, 140, 60}, X_CAPE), {62, 122, 112}));
  Row gorgon = Beast4(B_BULL, X_HORNS, 1.35, 1.05, {92, 112, 92}, {120, 140, 110}, {220, 210, 180});
  gorgon.metal = {110, 130, 120};
  pair(gorgon, Skin(Up(gorgon, {90, 100, 130}, {240, 230, 200}, X_SPIKES), {72, 82, 112}));
  Row fly = Of(Plan::Insect, H_BARE, G_NONE, 0, 1.1, {82, 172, 202}, {200, 240, 250}, {120, 255, 200});
  pair(fly, Skin(Up(fly, {255, 230, 190}, {255, 200, 60}), {222, 92, 42}));
  Row basilisk = Build(Beast4(B_LIZARD, 0, 1.3, 1, {112, 142, 72}, {160, 180, 120}, {220, 200, 90}), 1, 1);
  pair(basilisk, Skin(Up(basilisk, {190, 160, 100}, {240, 120, 50}, X_SPIKES), {142, 122, 62}));
  Row wyvern = Of(Plan::Dragon, H_BARE, G_NONE, X_TWO_LEGS | X_STINGER, 1.4, {102, 132, 72}, {190, 200, 140}, {230, 220, 160});
  wyvern.girth = 0.85;
  pair(wyvern, Skin(Up(wyvern, {210, 170, 120}, {240, 100, 60}), {132, 92, 62}));
  Row hydra = Of(Plan::Dragon, H_BARE, G_NONE, 0, 1.5, {102, 142, 92}, {170, 200, 140}, {230, 220, 180});
  hydra.heads = 5;
  hydra.girth = 1.1;
  // Needs a variable of its own because no helper sets the heads: Up copies the hydra's 5, and the
  // next line raises it to 6 before the pair is pushed.
  Row hydra2 = Skin(Up(hydra, {200, 140, 120}, {240, 240, 180}, X_SPIKES), {152, 62, 62});
  hydra2.heads = 6;
  pair(hydra, hydra2);
  // Neutral spirits and automatons.
  t.push_back(Of(Plan::Spirit, H_BARE, G_NONE, X_GLOW, 1.2, {202, 222, 242}, {160, 190, 230}, {240, 250, 255}));
  t.push_back(Build(H(H_BLOCK, G_NONE, X_SPIKES, 1.3, 1.6, {132, 102, 72}, {110, 90, 70}, {255, 180, 60}), 1.6, 0.9));
  t.push_back(Of(Plan::Spirit, H_FLAME, G_NONE, X_GLOW, 1.2, {250, 122, 32}, {220, 70, 20}, {255, 230, 90}));
  Row water = Of(Plan::Spirit, H_BARE, G_NONE, X_GLOW, 1.3, {72, 142, 232}, {40, 90, 190}, {200, 240, 255});
  water.girth = 1.7;
  t.push_back(water);
  t.push_back(Metal(Build(H(H_BLOCK, G_NONE, 0, 1.3, 1.5, {230, 190, 62}, {200, 160, 50}, {120, 255, 255}), 1.5, 1.0), GOLD));
  t.push_back(Build(H(H_BLOCK, G_NONE, X_GLOW, 1.35, 1.5, {172, 222, 232}, {140, 200, 220}, {255, 120, 220}), 1.5, 1.0));
  // War machines.
  for (int m = 0; m < 4; ++m) {
    Row r = Of(Plan::Machine, H_BARE, G_NONE, 0, 1.45, {150, 110, 70}, m == 2 ? Colour{236, 230, 215} : Colour{215, 205, 170},
               {200, 40, 40});
    r.hide = {150, 105, 62};
    // Carries the machine's number to LookOf, which moves it into the look's machine field.
    r.heads = m;
    t.push_back(r);
  }
  return t;
}

// Turns a row into the look the painter draws, filling in the colours that the row leaves open.
// Both the sprites and CreatureLook go through here, so a creature looks the same in each.
Look LookOf(const Row& r) {
  Look l;
  l.plan = r.plan;
  l.head = r.head;
  l.gear = r.gear;
  l.beast = r.beast;
  l.extras = r.extras;
  l.size = r.size;
  l.girth = r.girth;
  l.legs = r.legs;
  // Undoes the double use of heads: a hydra row with 5 gives 5 heads and machine 0, while the last
  // machine row with 3 gives 1 head and machine 3.
  l.heads = r.plan == Plan::Machine ? 1 : r.heads;
  l.machine = r.plan == Plan::Machine ? r.heads : 0;
  l.colours[M_SKIN] = r.skin;
  l.colours[M_CLOTH] = r.cloth;
  l.colours[M_METAL] = r.metal;
  l.colours[M_TRIM] = r.trim;
  l.colours[M_DARK] = r.plan == Plan::Machine ? DARK : mapart::Mix(r.skin, BLACK, 0.75);
  // The test is for zero or more, so a hide with no red at all still counts as given.
  l.colours[M_HIDE] = r.hide.r >= 0 ? r.hide : mapart::Mix(r.cloth, DARK, 0.45);
  // Replaces the dark colour chosen two lines above for these three plans, so it has to come after
  // it.
  if (r.plan == Plan::Beast || r.plan == Plan::Dragon || r.plan == Plan::Naga) l.colours[M_DARK] = mapart::Mix(r.skin, BLACK, 0.6);
  return l;
}

// The poses a sprite's frames are drawn in, by a two-letter key.
Pose PoseOf(const std::string& key) {
  // The letter picks the movement and the digit the step within it. Fields a key does not mention
  // keep the pose's defaults, and a key with an unlisted letter, such as "s0", gives the plain
  // standing pose.
  Pose q;
  char k = key[0];
  int n = key[1] - '0';
  // Maps the letters of both attack kinds to one aim: u and q give -1, l and r give 0, n and v
  // give 1.
  auto aimOf = [](char c) { return c == 'u' || c == 'q' ? -1 : c == 'n' || c == 'v' ? 1 : 0; };
  switch (k) {
    case 'b': q.breathe = n / 2.0; break;
    // The eight keys run from 0 to 0.875 in equal steps. The moving flag is needed because w0 has
    // a walk of 0 and would otherwise equal the standing pose.
    case 'w': q.moving = true; q.walk = n / 8.0; break;
    case 'h': q.recoil = n / 2.0; break;
    case 'd': q.guard = n / 2.0; break;
    // Five steps from 0.2 at k1 to 1 at k5.
    case 'k': q.fall = n / 5.0; break;
    case 't': q.squash = n == 1 ? 0.65 : 0.35; break;
    // The first step is the same for all three aims, so groups 11 to 13 share this one frame. The
    // strike then goes to 1 in the first step of its direction and back to 0.75 in the second.
    case 'a': q.strike = 0.5; break;
    case 'u': case 'l': case 'n': q.strike = n == 1 ? 1 : 0.75; q.aim = aimOf(k); break;
    case 'p': q.shot = 0.5; break;
    // Follows the strike's pattern: p0 gives 0.5, then the shot reaches 1 and eases to 0.8.
    case 'q': case 'r': case 'v': q.shot = n == 1 ? 1 : 0.8; q.aim = aimOf(k); break;
    default: break;
  }
  return q;
}

// One animation group: its number in the sprite and the pose keys of its frames in playing order.
// A key may occur in several groups, or twice in one.
struct GroupPlan {
  int index;
  std::vector<const char*> keys;
  bool shooters = false;  // only for creatures that shoot
};

const std::vector<GroupPlan>& Groups() {
  // Every key here must be one that PoseOf reads and DrawFrame can draw; an unknown letter would
  // silently show the standing pose. Group numbers are written out because they are not
  // continuous: 6 and 17 to 19 are absent. Groups 8 and 10 play the frames of 7 and 9 backwards.
  static const std::vector<GroupPlan> groups = {
      {0, {"w0", "w1", "w2", "w3", "w4", "w5", "w6", "w7"}},
      {1, {"s0", "b1", "b2", "b1"}},
      {2, {"s0", "b1", "b2", "b1"}},
      {3, {"h1", "h2", "h1"}},
      {4, {"d1", "d2", "d2", "d1"}},
      {5, {"k1", "k2", "k3", "k4", "k5"}},
      {7, {"t1", "t2"}},
      {8, {"t2", "t1"}},
      {9, {"t1", "t2"}},
      {10, {"t2", "t1"}},
      {11, {"a0", "u1", "u2"}},
      {12, {"a0", "l1", "l2"}},
      {13, {"a0", "n1", "n2"}},
      {14, {"p0", "q1", "q2"}, true},
      {15, {"p0", "r1", "r2"}, true},
      {16, {"p0", "v1", "v2"}, true},
      {20, {"b1", "w0"}},
      {21, {"w4", "b1"}},
  };
  return groups;
}

// A machine neither walks nor breathes: those frames are its standing one.
std::string KeyFor(const Look& look, const std::string& key) {
  // Since the key itself is replaced, "w3" and "b1" both lead to the one "s0" picture, and a
  // machine's group 0 lists that picture eight times. Its other keys, such as those for hits and
  // attacks, are drawn as usual.
  if (look.plan == Plan::Machine && (key[0] == 'w' || key[0] == 'b' || key[0] == 't')) return "s0";
  return key;
}

// Draws one pose into a fresh picture of the size AddCreature has measured. All frames of a
// creature share that size and origin, so the body does not jump between frames.
FramePicture DrawFrame(const Look& look, const Inks& inks, bool wide, const Pose& pose, int width, int height) {
  FramePicture f(width, height);
  Painter p(f, inks);
  // AddCreature's measuring loop uses the same origin and scale; change both together, or the
  // measured size no longer fits what is drawn here.
  p.tf.x = REF_X + (wide ? 22 : 0);
  p.tf.y = FEET;
  p.tf.scale = look.size * SCALE;
  p.tf.squash = pose.squash;
  DrawCreature(p, look, pose);
  // Half the shadow's width grows with the creature: a two-hex one of size 1.25 gets 30 * 1.25 *
  // 1.15, about 43 pixels, and a one-hex one of size 1 about 18.
  double reach = (wide ? 30 : 16) * look.size * SCALE * (look.plan == Plan::Machine ? 1.2 : 1);
  // The shadow narrows as the figure is squashed, but not below 0.3 of its reach. The poses t1 and
  // t2, at 0.65 and 0.35, both stay above that floor.
  p.GroundShadow(p.tf.x + 2, FEET + 1, reach * std::max(0.3, pose.squash), 4 + 2 * look.size * SCALE);
  p.Finish();
  return f;
}

// Makes one creature's whole sprite: it settles the look and inks, measures a frame size that
// holds for all groups, draws each distinct pose once and files the result under the name in the
// creature table.
void AddCreature(DataSet& data, int id, const Row& row) {
  const CreatureTraits& c = creatureTraits[id];
  const bool wide = (c.flags & 0x1) != 0, shooter = (c.flags & CREATURE_RANGED) != 0;
  Look look = LookOf(row);
  // Keeps the order of the look's colours, which is the order of the M_ indices that LookOf fills.
  std::vector<Colour> materials(std::begin(look.colours), std::end(look.colours));
  Inks inks(materials, SHADES);
  // The frame's size: the reference point plus the farthest any pose reaches, found on a
  // scratch frame.
  int right = REF_X + 40, bottom = REF_Y + 12;  // the shadow reaches 9 pixels below the feet
  // Stands for the rest by the far steps of each movement: full strike, full shot, complete fall
  // and strongest recoil, with standing and a stride.
  for (const char* key : {"s0", "l1", "r1", "k5", "w2", "h2"}) {
    FramePicture scratch(REF_X + 300, REF_Y + 40);
    Painter p(scratch, inks);
    p.tf = {REF_X + (wide ? 22.0 : 0.0), FEET, look.size * SCALE, 1, 0};
    DrawCreature(p, look, PoseOf(key));
    // The cast drops the fraction, so adding 1 rounds up: a reach of 250.4 counts as 251.
    right = std::max(right, static_cast<int>(p.Reach().first) + 1);
    bottom = std::max(bottom, static_cast<int>(p.Reach().second) + 1);
  }
  // Pixels count from 0, so with right at 236 the width of 238 leaves one spare column, and with
  // bottom at 279 the height of 280 makes that the last row.
  const int width = right + 2, height = bottom + 1;

  std::string stem = Stem(c.combatSprite);
  // Holds this creature's finished pictures by pose key, so a key that several groups use is drawn
  // only the first time.
  std::map<std::string, FramePicture> drawn;
  SpriteDef def;
  def.type = TYPE_CREATURE;
  def.width = width;
  def.height = height;
  def.palette = inks.Palette();
  for (const GroupPlan& g : Groups()) {
    // Groups 14 to 16 are left out altogether for creatures that do not shoot, rather than added
    // empty.
    if (g.shooters && !shooter) continue;
    SpriteGroupDef group{g.index, {}};
    for (const char* k : g.keys) {
      // The replaced key must serve both the lookup and the frame's name; using the original one
      // would draw and name a machine's standing frame again for each walking or breathing step.
      std::string key = KeyFor(look, k);
      auto it = drawn.find(key);
      if (it == drawn.end()) it = drawn.emplace(key, DrawFrame(look, inks, wide, PoseOf(key), width, height)).first;
      // The same key gives the same frame name in every group, which is how a repeated pose is
      // recognised as one frame.
      group.frames.push_back({stem + "_" + key, it->second, 1});
    }
    def.groups.push_back(std::move(group));
  }
  data.AddSpriteEntry(c.combatSprite, WriteSprite(def));
}

}  // namespace

void AddCreatureSprites(DataSet& data) {
  std::vector<Row> rows = Rows();
  // Stops at the shorter of the table and the list, so neither is read past its end; creatures
  // beyond the last row would get no sprite.
  for (int id = 0; id < NUM_CREATURES && id < static_cast<int>(rows.size()); ++id) AddCreature(data, id, rows[id]);
}

// Gives other drawing code the look used for the battle sprite. The rows are built on the first
// call and kept. An id past the end throws std::out_of_range, and so does a negative one, which
// the cast turns into a huge index.
Look CreatureLook(int id) {
  static const std::vector<Row> rows = Rows();
  return LookOf(rows.at(static_cast<size_t>(id)));
}

}  // namespace datagen::combatart
