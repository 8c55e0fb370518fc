/*
 * Builds the town screen's controls once and then refreshes them from a town's state. The
 * constructor creates the widgets, hands each to the window through Own and attaches them
 * together; after that the Update methods reach them by control id, with SendEvent, flag changes
 * or a widget lookup. The town list's methods share firstVisibleTown, and the creature panel keeps
 * creatureTypes in step with the slots it shows, taking its dwelling help from CreatureGrowthHelp.
 * PaintBuildingMap works apart from the controls: it refills the id map from the masks of the
 * built buildings.
 */
#include "town/TTownWindow.h"

#include <algorithm>
#include <string>

#include "engine/core/ScanCodes.h"
#include "engine/gfx/Font.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TClickArea.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextOnBitmap.h"
#include "engine/ui/TTextWidget.h"
#include "world/Game.h"
#include "world/Player.h"
#include "world/Town.h"
#include "engine/core/FormatString.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/BuildingNames.h"
#include "world/tables/BuildingTables.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/TownBuildingTable.h"

namespace {

constexpr int TEXT_COLOUR_WHITE = 1;
constexpr int TEXT_COLOUR_GOLD = 4;
// The three list rows start at y 430, 462 and 494; the mark is placed by the same formula, so it
// follows these values too.
constexpr int LIST_X = 744, LIST_TOP = 430, LIST_ROW_HEIGHT = 32;
constexpr int STRIP_X = 305, STRIP_STEP = 62;
constexpr int UPPER_STRIP_Y = 387, LOWER_STRIP_Y = 483;
constexpr int SPLIT_KEY = 32, KEY_ENTER = 28, KEY_ESCAPE = 1;
constexpr int HALL = 10, TOWN_HALL = 11, CITY_HALL = 12, CAPITOL = 13;
constexpr int FORT = 7, CITADEL = 8, CASTLE = 9;

// The creature panel's slot places, four to a row.
constexpr int CREATURE_SLOT_X[] = {22, 77, 132, 187};
constexpr int CREATURE_SLOT_Y[] = {459, 507};

// Null for a missing player or game and for an index outside the player's list, which lets
// UpdateTownListRow treat a row past the last town as empty.
const Town* TownOfList(const Player* player, int index) {
  if (!player || !game || index < 0 || index >= player->townCount) return nullptr;
  const int id = player->townIds[static_cast<size_t>(index)];
  return id < static_cast<int>(game->towns.size()) ? &game->towns[static_cast<size_t>(id)] : nullptr;
}

}  // namespace

namespace {

constexpr int TEXT_CREATURE_CAPTION = 589, TEXT_CREATURE_GROWTH = 590, TEXT_BASIC_GROWTH = 591,
              TEXT_EXTRA_GROWTH = 592;
constexpr int GRAIL_BUILDING = 26, FEATURED_DWELLING_BUILDING = 22, FEATURED_TOWN_TYPE = 5;
// The artifact whose bearer adds to a level's growth (the same levels the town's growth rules
// give the bonus), -1 none.
constexpr int GROWTH_ARTIFACT[7] = {-1, -1, 118, 119, 120, 121, 122};

// An id outside the creature table gives an empty string, so the result can go straight into a
// format text. The pointer belongs to the table's string and must not be freed.
const char* CreatureName(int creature, bool plural) {
  if (creature < 0 || creature >= NUM_CREATURES) return "";
  const CreatureTraits& c = creatureTraits[static_cast<size_t>(creature)];
  return plural ? c.namePlural.c_str() : c.nameSingular.c_str();
}

}  // namespace

// Works by subtraction: each bonus that gets a line is taken off the total, and what is left goes
// to building 26. With growth 14, base 5 and a fort bonus of 5, 9 is to be explained and 4 remain
// after the fort line; with no other bonus, building 26 is shown with +4 if it stands. A new
// growth source needs its own step here, or its amount is credited to building 26.
std::string CreatureGrowthHelp(const Town& town, int slot) {
  const int creature = GetTownSlotCreature(town.townType, slot);
  const int growth = town.GetWeeklyGrowth(slot);
  const int base = creature >= 0 && creature < NUM_CREATURES ? creatureTraits[static_cast<size_t>(creature)].growth : 0;
  std::string help = FormatText(GeneralText(TEXT_CREATURE_GROWTH), CreatureName(creature, false), growth);
  if (growth <= base) return help;
  help += FormatText(GeneralText(TEXT_BASIC_GROWTH), base);
  int remaining = growth - base;
  if (const int fort = town.GetFortGrowthBonus(creature); fort > 0) {
    // The castle is tested before the citadel, so the highest level present names the line; the
    // fort is the fallback and is not tested.
    const int building = town.TestBuildingBit(CASTLE, false) ? CASTLE : town.TestBuildingBit(CITADEL, false) ? CITADEL : FORT;
    help += FormatString("\n%s %+d", GetBuildingName(town.townType, building), fort);
    remaining -= fort;
  }
  if (const int horde = town.GetHordeGrowth(slot); horde > 0) {
    help += FormatString("\n%s +%d", GetBuildingName(town.townType, town.GetHordeBuilding(slot)), horde);
    remaining -= horde;
  }
  // Slots 0-6 and 7-13 cover the same seven levels: slot 9 gives level 2 and so artifact 118.
  const int level = slot % 7;
  // The test against -1 keeps a level without an artifact from being used as an index into
  // artifactTraits below.
  if (town.townOwner >= 0 && GROWTH_ARTIFACT[level] >= 0)
    if (const int artifact = town.GetArtifactGrowthBonus(slot); artifact > 0) {
      help += FormatString("\n%s +%d", artifactTraits[static_cast<size_t>(GROWTH_ARTIFACT[level])].name.c_str(), artifact);
      remaining -= artifact;
    }
  if (const int extra = town.extraGrowth[static_cast<size_t>(slot)]; extra > 0) {
    help += FormatText(GeneralText(TEXT_EXTRA_GROWTH), extra);
    remaining -= extra;
  }
  // Has to stay last: the remainder means something only after every named bonus has been
  // subtracted.
  if (remaining > 0 && town.TestBuildingBit(GRAIL_BUILDING, true))
    help += FormatString("\n%s %+d", GetBuildingName(town.townType, GRAIL_BUILDING), remaining);
  return help;
}

// Tests the lowest level first, so a mask holding both the town hall and the capitol would give 1,
// not 3. The frame is right as long as the mask holds one level of this line at a time.
int TownHallIconFrame(const Town& town) {
  if (town.TestBuildingBit(TOWN_HALL, false)) return 1;
  if (town.TestBuildingBit(CITY_HALL, false)) return 2;
  if (town.TestBuildingBit(CAPITOL, false)) return 3;
  return 0;
}

int TownFortIconFrame(const Town& town) {
  if (town.TestBuildingBit(FORT, false)) return 0;
  if (town.TestBuildingBit(CITADEL, false)) return 1;
  if (town.TestBuildingBit(CASTLE, false)) return 2;
  return 3;
}

TTownWindow::TTownWindow(const Player* player, int townIndex) : TWindow(0, 0, 800, 600, WINDOW_BASE), player_(player) {
  const int count = player ? player->townCount : 0;
  // The outer max comes last so that a short list starts at 0. With 6 towns, index 5 gives min(4,
  // 3) = 3 and rows 3-5; with 2 towns, the limit of -1 is raised to 0.
  firstVisibleTown = std::max(0, std::min(townIndex - 1, count - LIST_ROWS));
  // The array starts out as zeros, and 0 is a valid creature id, so empty slots need -1.
  creatureTypes.fill(-1);

  auto sprite = [this](int id, int x, int y, int w, int h, const char* name, int frame) {
    return Own(new TSpriteWidget(x, y, w, h, id, name, frame, 0, false, 0, SPRITE_PLACE_CORNER));
  };
  auto text = [this](int id, int x, int y, int w, int h, const char* value, const char* font, int colour,
                     int alignment) { return Own(new TTextWidget(x, y, w, h, value, font, colour, id, alignment, 0)); };
  auto button = [this](int id, int x, int y, int w, int h, const char* name, int normal, int pressed, bool closes,
                       std::initializer_list<int> keys) {
    auto* b = Own(new TButton(x, y, w, h, id, name, normal, pressed, closes, 0, 0));
    for (int key : keys) b->AddHotKey(key);
    return b;
  };

  // One pixel row taller than the view: it covers rows 0-374, while the panel picture starts at
  // row 374.
  Own(new TClickArea(0, 0, 800, VIEW_HEIGHT + 1, TOWN_VIEW, 1));
  Own(new TPicture(0, VIEW_HEIGHT, 800, 226, TOWN_PANEL, "townscrn.pcx", 0));
  sprite(TOWN_GARRISON_CREST, 241, UPPER_STRIP_Y, 58, 64, "crest58.def", 0);
  Own(new TPicture(241, UPPER_STRIP_Y, 58, 64, TOWN_GARRISON_PORTRAIT, nullptr, 0));
  sprite(TOWN_GARRISON_PORTRAIT_MARK, 241, UPPER_STRIP_Y, 58, 64, "twcrport.def", 1);
  Own(new TPicture(241, LOWER_STRIP_Y, 58, 64, TOWN_VISITOR_PORTRAIT, nullptr, 0));
  sprite(TOWN_VISITOR_PORTRAIT_MARK, 241, LOWER_STRIP_Y, 58, 64, "twcrport.def", 1);
  for (int r = 0; r < LIST_ROWS; ++r)
    sprite(TOWN_LIST_FIRST_ROW + r, LIST_X, LIST_TOP + LIST_ROW_HEIGHT * r, 48, 32, "ITPA.def", 0);
  // Created on the third row; UpdateTownListRow moves it to the shown town's row.
  sprite(TOWN_LIST_MARK, LIST_X, 494, 48, 32, "ITPA.def", 1);
  sprite(TOWN_PORTRAIT, 15, 387, 58, 64, "itpt.def", 0);
  sprite(TOWN_HALL_ICON, 80, 413, 38, 38, "itmtl.def", 0);
  sprite(TOWN_FORT_ICON, 122, 413, 38, 38, "itmcl.def", 0);
  text(TOWN_INCOME, 163, 434, 64, 18, "", "smalfont.fnt", TEXT_COLOUR_WHITE, TEXT_ALIGN_CENTRE | TEXT_ALIGN_VCENTRE);
  // Four slots to a row: slot 5 is at x 77, y 507, with its growth text 32 pixels lower.
  for (int j = 0; j < CREATURE_SLOTS; ++j)
    creaturePictures[static_cast<size_t>(j)] =
        sprite(TOWN_CREATURE_FIRST_PICTURE + j, CREATURE_SLOT_X[j % 4], CREATURE_SLOT_Y[j / 4], 32, 32, "cprsmall.def", 0);
  for (int j = 0; j < CREATURE_SLOTS; ++j)
    text(TOWN_CREATURE_FIRST_TEXT + j, CREATURE_SLOT_X[j % 4], CREATURE_SLOT_Y[j / 4] + 32, 32, 20, "", "smalfont.fnt",
         TEXT_COLOUR_GOLD, TEXT_ALIGN_CENTRE);
  // The garrison strip (101-121) and the visitor strip (126-146): portraits, counts, marks.
  for (auto [portraits, counts, marks, y, countY] :
       {std::tuple{101, 108, 115, UPPER_STRIP_Y, 436}, std::tuple{126, 133, 140, LOWER_STRIP_Y, 532}}) {
    // Each kind takes seven consecutive ids, so place k is always base + k: place 3 of the
    // garrison has portrait 104, count 111 and mark 118, the pictures at x 491.
    for (int k = 0; k < 7; ++k) sprite(portraits + k, STRIP_X + STRIP_STEP * k, y, 58, 64, "twcrport.def", 0);
    for (int k = 0; k < 7; ++k)
      text(counts + k, STRIP_X + STRIP_STEP * k, countY, 58, 20, "0", "Verd10B.fnt", TEXT_COLOUR_GOLD,
           TEXT_ALIGN_RIGHT);
    for (int k = 0; k < 7; ++k) sprite(marks + k, STRIP_X + STRIP_STEP * k, y, 58, 64, "twcrport.def", 1);
  }
  button(TOWN_LIST_UP, LIST_X, 414, 48, 16, "iam014.def", 0, 1, false, {});
  button(TOWN_LIST_DOWN, LIST_X, 526, 48, 16, "iam015.def", 0, 1, false, {});
  button(TOWN_SPLIT, LIST_X, 382, 48, 30, "tsbtns.def", 0, 1, false, {SPLIT_KEY});
  // The exit button has a dimmed frame of its own, after the split button's four.
  button(TOWN_EXIT, LIST_X, 544, 48, 30, "tsbtns.def", 4, 5, true, {KEY_ENTER, KEY_ESCAPE})->disabledFrame = 6;
  Own(new TTextOnBitmap(7, 555, 734, 19, "", "smalfont.fnt", "TStatBar.pcx", TEXT_COLOUR_WHITE, TOWN_STATUS_BAR,
                        TEXT_ALIGN_CENTRE));
  text(TOWN_NAME, 85, 387, 147, 20, "", "medfont.fnt", TEXT_COLOUR_WHITE, TEXT_ALIGN_LEFT);
  AttachAllWidgets();
}

TTownWindow::~TTownWindow() { DeleteWidgets(); }

void TTownWindow::SetFlags(int id, uint16_t bits, bool on) {
  if (on)
    SetWidgetFlags(id, bits);
  else
    ClearWidgetFlags(id, bits);
}

// Switches the mark on but never off, so a selection change has to go through UpdateTownList,
// which hides it first.
void TTownWindow::UpdateTownListRow(int row, int selectedIndex) {
  const int index = firstVisibleTown + row;
  const int id = TOWN_LIST_FIRST_ROW + row;
  if (const Town* town = TownOfList(player_, index)) {
    SetFlags(id, WIDGET_ACTIVE, true);
    SendEvent(EVENT_COMMAND, CMD_SET_FRAME, id, town->GetPortraitFrame(true));
    if (index == selectedIndex) {
      if (TWidget* mark = FindWidget(TOWN_LIST_MARK)) mark->y = LIST_TOP + LIST_ROW_HEIGHT * row;
      SetFlags(TOWN_LIST_MARK, WIDGET_VISIBLE, true);
    }
  } else {
    SendEvent(EVENT_COMMAND, CMD_SET_FRAME, id, 0);
    SetFlags(id, WIDGET_ACTIVE, false);
  }
}

void TTownWindow::UpdateTownList(int selectedIndex) {
  const int count = player_ ? player_->townCount : 0;
  // Hidden before the rows are updated, so it stays hidden when the shown town is scrolled out of
  // the visible rows.
  SetFlags(TOWN_LIST_MARK, WIDGET_VISIBLE, false);
  for (int r = 0; r < LIST_ROWS; ++r) UpdateTownListRow(r, selectedIndex);
  SetFlags(TOWN_LIST_UP, WIDGET_NO_HIT, firstVisibleTown == 0);
  // With 5 towns the list stops at first row 2. With three towns or fewer both conditions hold and
  // neither arrow can be hit.
  SetFlags(TOWN_LIST_DOWN, WIDGET_NO_HIT, firstVisibleTown >= count - LIST_ROWS);
}

void TTownWindow::UpdatePanel(const Town& town) {
  SendEvent(EVENT_COMMAND, CMD_SET_TEXT, TOWN_NAME, reinterpret_cast<intptr_t>(town.townName));
  SendEvent(EVENT_COMMAND, CMD_SET_FRAME, TOWN_PORTRAIT, town.GetPortraitFrame(false));
  SendEvent(EVENT_COMMAND, CMD_SET_FRAME, TOWN_HALL_ICON, TownHallIconFrame(town));
  SendEvent(EVENT_COMMAND, CMD_SET_FRAME, TOWN_FORT_ICON, TownFortIconFrame(town));
  // Kept in a named local so that the characters are still alive while SendEvent runs.
  const std::string income = std::to_string(town.GetGoldIncome(true));
  SendEvent(EVENT_COMMAND, CMD_SET_TEXT, TOWN_INCOME, reinterpret_cast<intptr_t>(income.c_str()));
}

void TTownWindow::PaintBuildingMap(const Town& town, const MaskLookup& masks) {
  buildingMap.Clear();
  // The drawing order matters: Paint overwrites, so a later building takes the pixels it shares
  // with an earlier one.
  for (int8_t building : TownDrawingOrder(town.townType)) {
    if (!town.TestBuildingBit(building, false)) continue;
    const TownBuildingEntry& entry = GetTownBuildingEntry(town.townType, building);
    if (entry.outlineName.empty()) continue;
    const Mask mask = masks(TownBuildingMaskName(entry.outlineName) + ".pcx");
    if (mask.pixels) buildingMap.Paint(mask.pixels, mask.width, mask.height, entry.x, entry.y, building);
  }
}

// Fills the slots from the left without gaps, j being the next free one: with only levels 0 and 3
// built, they take slots 0 and 1. The town is not const because a featured creature may be picked
// on the way.
void TTownWindow::UpdateCreaturePanel(Town& town) {
  int j = 0;
  // Writes slot j and moves on without a bounds check; the seven levels cannot exceed the eight
  // slots, and the featured creature is checked by its caller.
  auto show = [&](int creature, int growth, const std::string& help) {
    const std::string caption = FormatText(GeneralText(TEXT_CREATURE_CAPTION), CreatureName(creature, false));
    const std::string count = FormatString("+%d", growth);
    for (int id : {TOWN_CREATURE_FIRST_PICTURE + j, TOWN_CREATURE_FIRST_TEXT + j}) {
      if (TWidget* w = FindWidget(id)) w->SetTexts(caption.c_str(), help.c_str(), true);
      SetFlags(id, WIDGET_VISIBLE, true);
    }
    // Portrait frames are offset by two: creature 0 uses frame 2.
    SendEvent(EVENT_COMMAND, CMD_SET_FRAME, TOWN_CREATURE_FIRST_PICTURE + j, creature + 2);
    SendEvent(EVENT_COMMAND, CMD_SET_TEXT, TOWN_CREATURE_FIRST_TEXT + j, reinterpret_cast<intptr_t>(count.c_str()));
    creatureTypes[static_cast<size_t>(j)] = creature;
    ++j;
  };
  for (int level = 0; level < 7; ++level) {
    if (!town.TestBuildingBit(30 + level, true)) continue;
    // Bits 30-36 are the dwellings and 37-43 their upgrades. Level 2 needs bit 32, and bit 39
    // turns slot 2 into slot 9, so an upgraded dwelling replaces the basic creature instead of
    // adding an entry.
    const int slot = town.TestBuildingBit(37 + level, true) ? level + 7 : level;
    show(GetTownSlotCreature(town.townType, slot), town.GetWeeklyGrowth(slot), CreatureGrowthHelp(town, slot));
  }
  if (town.townType == FEATURED_TOWN_TYPE && town.TestBuildingBit(FEATURED_DWELLING_BUILDING, false)) {
    // Picks a creature only when none is set; the test is repeated below because the pick may
    // leave it negative.
    if (town.featuredCreature < 0) town.PickOwnedDwellingCreature();
    if (town.featuredCreature >= 0 && j < CREATURE_SLOTS)
      show(town.featuredCreature, 0,
           FormatText(GeneralText(TEXT_CREATURE_GROWTH), CreatureName(town.featuredCreature, false), 0));
  }
  // Clears what an earlier refresh with more dwellings left in these slots.
  for (; j < CREATURE_SLOTS; ++j) {
    creatureTypes[static_cast<size_t>(j)] = -1;
    for (int id : {TOWN_CREATURE_FIRST_PICTURE + j, TOWN_CREATURE_FIRST_TEXT + j}) SetFlags(id, WIDGET_VISIBLE, false);
    SendEvent(EVENT_COMMAND, CMD_SET_TEXT, TOWN_CREATURE_FIRST_TEXT + j, reinterpret_cast<intptr_t>(""));
  }
}
