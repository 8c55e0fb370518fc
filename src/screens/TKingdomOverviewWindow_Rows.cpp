// The kingdom overview's rows: a hero row or a town row built from the records, its status
// lines, and what a press on its controls opens.
#include <algorithm>

#include "adventure/screen/TResourceBar.h"
#include "engine/core/FormatString.h"
#include "engine/loop/Executive.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextButton.h"
#include "engine/ui/TTextWidget.h"
#include "screens/MoraleLuckExplanation.h"
#include "screens/Recruitment.h"
#include "screens/TCreatureInfoDialog.h"
#include "screens/THeroScreen.h"
#include "screens/TKingdomOverviewWindow.h"
#include "screens/TSpellBookDialog.h"
#include "world/Game.h"
#include "world/tables/BuildingTables.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"

using W = TKingdomOverviewWindow;

namespace {

// Widget type tags. Sprites, pictures and buttons take theirs through the constructor; a text
// widget has it assigned after construction, in RowBuilder::Text.
constexpr int PICTURE_TYPE = 0x800, SPRITE_TYPE = 16, TEXT_TYPE = 8, BUTTON_TYPE = 2;
constexpr int ALIGN_LEFT = 0, ALIGN_RIGHT = 2;
constexpr int COLOUR_PLAIN = 1, COLOUR_LABEL = 7;
constexpr int CREATURE_INFO_X = 119, CREATURE_INFO_Y = 20;
// The creature counts' boxes: one line of the tiny font.
constexpr int COUNT_HEIGHT = 13;
// An artifact id of 0 is a real artifact, so an empty place is told by a negative id and not by
// zero.
constexpr int SPELL_BOOK_ARTIFACT = 0;
constexpr int SPECIAL_TOWN_TYPE = 5, SPECIAL_DWELLING_BUILDING = 22;
// Two parallel runs of seven building ids: dwelling t is 30 + t and its upgrade 37 + t, so
// dwelling 2 is building 32 and its upgrade 39.
constexpr int FIRST_DWELLING_BUILDING = 30, FIRST_UPGRADE_BUILDING = 37;
constexpr int SPECIAL_GROUND_MAGIC = 46;
// Places of the garrison and visiting armies' slots in a town row: four above, three between.
constexpr int SLOT_DX[ARMY_SLOTS] = {0, 36, 72, 108, 18, 54, 90};
// Slots 4-6 sit 37 pixels lower and 18 pixels, half of the 36-pixel step, to the right, which puts
// them between the upper four.
constexpr int SLOT_DY[ARMY_SLOTS] = {0, 0, 0, 0, 37, 37, 37};
// General text lines.
enum : int {
  TEXT_NAME_AND_CLASS = 16,
  TEXT_HERO_LABEL = 259,
  TEXT_MODE_WORN_LOW = 260,
  TEXT_MODE_WORN_HIGH = 262,
  TEXT_MODE_BACKPACK = 263,
  TEXT_GROWTH_LABEL = 266,
  TEXT_AVAILABLE_LABEL = 267,
  TEXT_GROWTH = 589,
};
// "Overview.txt" lines.
enum : int {
  // The first of a run of lines: the click handler adds the pressed page button's distance from
  // HERO_PAGE.
  LINE_HELP_HERO_PAGE = 6,
  LINE_HELP_MODE = 8,  // 8-10
  LINE_STATUS_MODE = 13,  // 13-15
};

using namespace hero_screen_text;

// A number outside the table gives an empty string, so callers may hand over the -1 of
// ShownSpecialCreature unchecked. Otherwise the pointer leads into the creature table's own string
// and is not the caller's to free.
const char* CreatureName(int creature, bool plural) {
  if (creature < 0 || creature >= NUM_CREATURES) return "";
  const CreatureTraits& c = creatureTraits[static_cast<size_t>(creature)];
  return plural ? c.namePlural.c_str() : c.nameSingular.c_str();
}

// Both the type and the count must be set; a slot with a type but no creatures is empty. The slot
// is used as an index without a range test, so callers rule out -1 first.
bool Occupied(const Army& army, int slot) {
  return army.types[static_cast<size_t>(slot)] >= 0 && army.counts[static_cast<size_t>(slot)] > 0;
}

// The army slot the n-th shown creature of a packed army strip stands for; -1 past the last.
int NthOccupiedSlot(const Army& army, int n) {
  // The && makes n count down on occupied slots only. With slots 0, 3 and 5 filled and n = 1, slot
  // 0 lowers n to 0, the empty slots are passed over and slot 3 is returned; n = 3 runs off the
  // end.
  for (int slot = 0; slot < ARMY_SLOTS; ++slot)
    if (Occupied(army, slot) && n-- == 0) return slot;
  return -1;
}

// The limits of -3 and 3 matter to the icons: the row adds 3 to get a frame from 0 to 6.
int ClampedLuck(const Hero& hero) { return std::clamp(hero.GetLuckBonus(nullptr, false, true), -3, 3); }
int ClampedMorale(const Hero& hero) { return std::clamp(hero.GetMoraleBonus(false, true), -3, 3); }

// A right press gets the popup style and a left press the box with an OK button; no picture
// component goes with the text.
void Box(const std::string& text, bool right) {
  ShowMessageBox(text.c_str(), right ? MESSAGE_BOX_STYLE_POPUP : MESSAGE_BOX_STYLE_OK, -1, -1, COMPONENT_NONE, 0,
                 COMPONENT_NONE, 0, -1, 0, COMPONENT_NONE, 0);
}

// Null is accepted, so the result of GetHero can be passed straight in and an absent hero gives an
// empty status line.
std::string NameAndClass(const Hero* hero) {
  if (!hero) return "";
  // The class indexes heroClassTraits, so a value outside the table is pulled to its nearest end.
  const int heroClass = std::clamp(hero->heroClass, 0, NUM_HERO_CLASSES - 1);
  return FormatText(GeneralText(TEXT_NAME_AND_CLASS), hero->name, heroClassTraits[static_cast<size_t>(heroClass)].name);
}

// The picture is looked up by the hero's portrait number, not by the hero's id. A number at or
// past NUM_HEROES gives null.
const char* LargePortrait(const Hero& hero) {
  return hero.portrait < NUM_HEROES ? heroTraits[hero.portrait].largePortrait.c_str() : nullptr;
}

// Turns a visible row into a place in the scrolled hero list: with firstRow[0] = 3, row 2 is
// position 5. Null past the end of the list is what stops FillKingdomOverviewRows and makes
// presses and status lines there do nothing.
Hero* RowHero(int row) {
  const KingdomOverviewState& s = kingdomOverview;
  const int position = s.firstRow[0] + row;
  if (!game || position < 0 || position >= s.rowCount[0] || position >= MAX_PLAYER_HEROES) return nullptr;
  return game->GetHero(s.heroes[static_cast<size_t>(position)]);
}

// Unlike heroes, towns are read from the local player's own list, so the position is held against
// the player's town count as well as the stored row count.
Town* RowTown(int row) {
  const KingdomOverviewState& s = kingdomOverview;
  const int position = s.firstRow[1] + row;
  if (!game || position < 0 || position >= s.rowCount[1]) return nullptr;
  const Player& local = game->GetLocalPlayer();
  if (position >= local.townCount || position >= MAX_PLAYER_TOWNS) return nullptr;
  // A negative id turns into a huge number as size_t, so the single comparison with the town count
  // refuses it too.
  const size_t id = local.townIds[static_cast<size_t>(position)];
  return id < game->towns.size() ? &game->towns[id] : nullptr;
}

// The artifact a hero row's strip control shows: worn slot for k 119-127, backpack entry for
// k 130-137; null when the control shows none.
const Artifact* RowArtifact(const Hero& hero, int position, int k) {
  // Mode and backpack offset are stored by list position, not by visible row, so a hero keeps its
  // own view while the list scrolls.
  const KingdomOverviewState& s = kingdomOverview;
  const int mode = s.heroMode[static_cast<size_t>(position)];
  // Mode 0 shows worn slots 0-8 and mode 1 slots 9-17: the fourth control is slot 3 in the first
  // and slot 12 in the second.
  if (k >= W::HERO_WORN && k < W::HERO_WORN + 9) {
    if (mode == 2) return nullptr;
    return &hero.worn[static_cast<size_t>((k - W::HERO_WORN + 9 * mode) % 18)];
  }
  if (k >= W::HERO_BACKPACK && k < W::HERO_BACKPACK + 8) {
    // The backpack is shown as a ring. With 10 artifacts and an offset of 7, control 5 shows entry
    // (5 + 7) % 10 = 2. The test of m against count comes before the remainder, which also keeps
    // an empty backpack from dividing by zero.
    const int count = hero.CountBackpackArtifacts(true);
    const int m = k - W::HERO_BACKPACK;
    if (mode != 2 || m >= count) return nullptr;
    return &hero.backpack[static_cast<size_t>((m + s.backpackOffset[static_cast<size_t>(position)]) % count)];
  }
  return nullptr;
}

// Builds a row's controls into the state and the window.
class RowBuilder {
 public:
  // Each row has its own block of ids, ROW_STRIDE apart, and its own band 116 pixels high, so row
  // 2 starts at y = 232. The control list is a reference into the shared state and outlives the
  // builder.
  RowBuilder(TWindow& window, int row)
      : window_(window), controls_(kingdomOverview.rows[static_cast<size_t>(row)]),
        base_(W::ROW_BASE + W::ROW_STRIDE * row), top_(116 * row) {}

  // For sprites, texts and pictures y counts from the row's top, while x is the window's own.
  TSpriteWidget* Sprite(int k, int x, int y, int w, int h, const char* name, int frame) {
    return Add(new TSpriteWidget(x, top_ + y, w, h, base_ + k, name, frame, 0, false, 0, SPRITE_TYPE));
  }
  TTextWidget* Text(int k, int x, int y, int w, int h, const std::string& text, const char* font = "smalfont.fnt",
                    int align = 1, int colour = COLOUR_PLAIN) {
    auto* widget = Add(new TTextWidget(x, top_ + y, w, h, text.c_str(), font, colour, base_ + k, align, 0));
    widget->type = TEXT_TYPE;
    return widget;
  }
  void Picture(int k, int x, int y, const char* name) { Add(new TPicture(x, top_ + y, 58, 64, base_ + k, name, PICTURE_TYPE)); }
  // A button arrives already constructed, so nothing is shifted here: the caller has to work in
  // Top() and Id() itself.
  TButton* Button(TButton* button) { return Add(button); }
  int Id(int k) const { return base_ + k; }
  int Top() const { return top_; }

 private:
  template <class T>
  T* Add(T* widget) {
    // The state's list owns the widget and the window holds only a plain pointer. That is why
    // FillKingdomOverviewRows takes each widget out of the window before clearing the list.
    controls_.emplace_back(widget);
    window_.AddWidget(widget, -1);
    return widget;
  }
  TWindow& window_;
  std::vector<std::unique_ptr<TWidget>>& controls_;
  int base_;
  int top_;
};

void BuildHeroRow(TWindow& window, int row, Hero& hero) {
  const KingdomOverviewState& s = kingdomOverview;
  const int position = s.firstRow[0] + row;
  const int mode = s.heroMode[static_cast<size_t>(position)];
  RowBuilder b(window, row);
  // The strip's background depends on the mode: frame 4 behind worn artifacts, 5 behind the
  // backpack. Town rows use frame 6 of the same sprite.
  b.Sprite(W::ROW_FRAME, 22, 24, 701, 113, "OVSlot.def", mode == 2 ? 5 : 4);
  b.Text(W::HERO_NAME, 97, 31, 185, 20, hero.name, "smalfont.fnt", ALIGN_LEFT);
  b.Picture(W::HERO_PORTRAIT, 27, 30, LargePortrait(hero));
  for (int j = 0; j < 4; ++j) {
    b.Sprite(W::HERO_PRIMARY_ICON + j, 100 + 36 * j, 50, 32, 32, "pskil32.def", j);
    b.Text(W::HERO_PRIMARY_VALUE + j, 102 + 36 * j, 82, 30, 20,
           FormatString("%d", ShownPrimarySkill(j, hero.primary[static_cast<size_t>(j)])));
  }
  // Frame 3 is the neutral icon: a luck of -2 shows frame 1, a luck of 3 frame 6.
  b.Sprite(W::HERO_LUCK, 246, 52, 30, 20, "ILCK30.def", ClampedLuck(hero) + 3);
  b.Sprite(W::HERO_MORALE, 246, 77, 30, 20, "IMRL30.def", ClampedMorale(hero) + 3);
  // The army packed to the left: only occupied slots take a place.
  int x = 39;
  // The loop ends when NthOccupiedSlot gives -1, after at most ARMY_SLOTS turns. Ids follow the
  // packed place n and not the army slot, so whoever receives such an id must call NthOccupiedSlot
  // again to find the stack.
  for (int n = 0;; ++n) {
    const int slot = NthOccupiedSlot(hero.army, n);
    if (slot < 0) break;
    // Creature pictures in this sprite start at frame 2, so creature 0 is frame 2; the other
    // creature icons here add the same 2.
    b.Sprite(W::HERO_ARMY + n, x - 11, 101, 32, 32, "cprsmall.def", hero.army.types[static_cast<size_t>(slot)] + 2);
    b.Text(W::HERO_ARMY_COUNT + n, x, 122, 20, COUNT_HEIGHT, FormatString("%d", hero.army.counts[static_cast<size_t>(slot)]),
           "tiny.fnt", ALIGN_RIGHT);
    x += 36;
  }
  b.Sprite(W::HERO_SPECIALTY, 398, 30, 32, 32, "un32.def", hero.id);
  b.Sprite(W::HERO_EXPERIENCE_ICON, 352, 29, 32, 32, "pskil32.def", 4);
  b.Text(W::HERO_EXPERIENCE, 346, 49, 48, 20, ExperienceText(hero.experience), "tiny.fnt");
  b.Sprite(W::HERO_SPELL_POINTS_ICON, 302, 29, 32, 32, "pskil32.def", 5);
  b.Text(W::HERO_SPELL_POINTS, 294, 49, 48, 20, FormatString("%d/%d", int{hero.spellPoints}, hero.GetSpellPointMaximum()),
         "tiny.fnt");
  // Eight skill places side by side, so that a fifth skill never covers the first.
  for (int n = 0; n < MAX_HERO_SKILLS; ++n) {
    // An empty skill slot gets no widget but keeps its place, so the id and the x position both
    // stand for the slot number.
    const int skill = hero.GetSkillInSlot(n);
    if (skill < 0) continue;
    // Each skill has three frames in a row, one per level: skill 4 at level 1 is 3 * 4 + 1 + 2 =
    // 15, and at level 3 it is 17.
    b.Sprite(W::HERO_SKILL + n, 433 + 36 * n, 29, 32, 32, "secsk32.def", 3 * skill + hero.GetSkillLevel(skill) + 2);
  }
  b.Text(W::HERO_LABEL, 294, 71, 93, 20, GeneralText(TEXT_HERO_LABEL));
  if (mode != 2) {
    for (int k = 0; k < 9; ++k) {
      // The same index sum as in RowArtifact; the two must stay alike, or a press would open
      // another artifact than the one shown.
      const Artifact& a = hero.worn[static_cast<size_t>((k + 9 * mode) % 18)];
      // An empty worn slot still gets its sprite, with frame 0 in place of a negative one, and is
      // then hidden by clearing just the visible bit.
      auto* sprite = b.Sprite(W::HERO_WORN + k, 292 + 48 * k, 90, 44, 44, "artifact.def", std::max(a.id, 0));
      if (a.id < 0) sprite->flags &= static_cast<uint16_t>(~WIDGET_VISIBLE);
    }
  } else {
    // A backpack of fewer than eight artifacts fills only that many places, so nothing is shown
    // twice and an empty one never reaches the remainder below.
    const int count = hero.CountBackpackArtifacts(true);
    const int offset = s.backpackOffset[static_cast<size_t>(position)];
    for (int m = 0; m < count && m < 8; ++m)
      b.Sprite(W::HERO_BACKPACK + m, 316 + 48 * m, 90, 44, 44, "artifact.def",
               std::max(hero.backpack[static_cast<size_t>((m + offset) % count)].id, 0));
    // The two scroll buttons exist only in backpack mode, at either end of the strip.
    b.Button(new TButton(291, b.Top() + 90, 22, 46, b.Id(W::HERO_BACKPACK_BACK), "hsbtns3.def", 0, 1, false, 0, BUTTON_TYPE));
    b.Button(new TButton(697, b.Top() + 90, 22, 46, b.Id(W::HERO_BACKPACK_FORWARD), "hsbtns5.def", 0, 1, false, 0,
                         BUTTON_TYPE));
  }
  // The order matters: the index here is also the mode number, which picks the caption and the
  // button to highlight.
  const int modeButtons[3] = {W::HERO_MODE_WORN_LOW, W::HERO_MODE_WORN_HIGH, W::HERO_MODE_BACKPACK};
  const int captions[3] = {TEXT_MODE_WORN_LOW, TEXT_MODE_WORN_HIGH, TEXT_MODE_BACKPACK};
  for (int i = 0; i < 3; ++i) {
    auto* button = b.Button(new TTextButton(386 + 112 * i, b.Top() + 70, 108, 16, b.Id(modeButtons[i]), "OvButn3.def",
                                            GeneralText(captions[i]), "smalfont.fnt", 0, 1, false, 0, BUTTON_TYPE,
                                            COLOUR_LABEL));
    // The flag is set through the window by id, which works because Button has already added the
    // widget there.
    if (i == mode) window.SetWidgetFlags(button->id, WIDGET_HIGHLIGHTED);
  }
}

// One army of a town row at its places: sprites at k, counts at countK.
void AddTownArmy(RowBuilder& b, const Army& army, int k, int countK, int x, int countX, int countWidth) {
  // Here ids and places follow the real army slot, and empty slots leave gaps. A press on a town
  // row can therefore use the id's remainder as the slot directly, unlike the packed army of a
  // hero row.
  for (int j = 0; j < ARMY_SLOTS; ++j) {
    if (!Occupied(army, j)) continue;
    b.Sprite(k + j, x + SLOT_DX[j], 27 + SLOT_DY[j], 32, 32, "cprsmall.def", army.types[static_cast<size_t>(j)] + 2);
    b.Text(countK + j, countX + SLOT_DX[j], 48 + SLOT_DY[j], countWidth, COUNT_HEIGHT,
           FormatString("%d", army.counts[static_cast<size_t>(j)]), "tiny.fnt", ALIGN_RIGHT);
  }
}

// Uses game without a test; FillKingdomOverviewRows and RowTown have both checked it before a town
// gets here.
void BuildTownRow(TWindow& window, int row, Town& town) {
  RowBuilder b(window, row);
  b.Sprite(W::ROW_FRAME, 22, 24, 701, 113, "OVSlot.def", 6);
  b.Text(W::TOWN_NAME, 96, 32, 132, 19, town.townName, "smalfont.fnt", ALIGN_LEFT);
  b.Sprite(W::TOWN_PORTRAIT, 27, 30, 58, 64, "itpt.def", town.GetPortraitFrame(false));
  b.Sprite(W::TOWN_HALL, 91, 55, 38, 38, "itmtl.def", TownHallFrame(town));
  b.Sprite(W::TOWN_FORT, 133, 55, 38, 38, "itmcl.def", TownFortFrame(town));
  b.Text(W::TOWN_INCOME, 180, 77, 62, 20, FormatString("%d", town.GetGoldIncome(true)));
  Hero* garrisonHero = game->GetHero(town.garrisonHero);
  if (garrisonHero) b.Picture(W::TOWN_GARRISON_PORTRAIT, 265, 30, LargePortrait(*garrisonHero));
  // The garrison is drawn with or without a hero in it, while the visitor's army needs a visiting
  // hero.
  AddTownArmy(b, town.GetGarrisonArmy(), W::TOWN_GARRISON, W::TOWN_GARRISON_COUNT, 336, 347, 20);
  if (Hero* visitor = game->GetHero(town.visitingHero)) {
    b.Picture(W::TOWN_VISITOR_PORTRAIT, 497, 30, LargePortrait(*visitor));
    AddTownArmy(b, visitor->army, W::TOWN_VISITOR_ARMY, W::TOWN_VISITOR_COUNT, 568, 571, 28);
  }
  b.Text(W::TOWN_GROWTH_LABEL, 26, 102, 54, 32, GeneralText(TEXT_GROWTH_LABEL), "smalfont.fnt", ALIGN_LEFT, COLOUR_LABEL);
  b.Text(W::TOWN_AVAILABLE_LABEL, 373, 102, 56, 32, GeneralText(TEXT_AVAILABLE_LABEL), "smalfont.fnt", ALIGN_LEFT,
         COLOUR_LABEL);
  // One x serves both halves of the lower line: growth at x and available creatures 350 to the
  // right. The second dwelling has x = 118, so its icons stand at 115 and 468.
  int x = 81;
  // d is the town's creature slot, 0-13, and goes into the ids, so a press gives the slot back
  // however many dwellings stand before it.
  for (int d : TownRowDwellings(town)) {
    const int creature = GetTownSlotCreature(town.townType, d);
    b.Sprite(W::TOWN_GROWTH + d, x - 3, 102, 32, 32, "cprsmall.def", creature + 2);
    b.Text(W::TOWN_GROWTH_COUNT + d, x, 123, 28, COUNT_HEIGHT, FormatString("+%d", town.GetWeeklyGrowth(d)), "tiny.fnt", ALIGN_RIGHT);
    b.Sprite(W::TOWN_AVAILABLE + d, x + 350, 102, 32, 32, "cprsmall.def", creature + 2);
    b.Text(W::TOWN_AVAILABLE_COUNT + d, x + 353, 123, 28, COUNT_HEIGHT, FormatString("%d", int{town.available[static_cast<size_t>(d)]}),
           "tiny.fnt", ALIGN_RIGHT);
    x += 37;
  }
  // After the loop x is one step past the last dwelling, so the special creature takes the next
  // free place, or the first one if no dwelling is built.
  const int special = ShownSpecialCreature(town);
  if (special < 0) return;
  b.Sprite(W::TOWN_SPECIAL_GROWTH, x - 3, 102, 32, 32, "cprsmall.def", special + 2);
  // The growth is a fixed "+0"; the number that counts is the featuredGrowth shown on the right,
  // the same field the recruitment window is given to work on.
  b.Text(W::TOWN_SPECIAL_GROWTH_COUNT, x, 123, 28, COUNT_HEIGHT, "+0", "tiny.fnt", ALIGN_RIGHT);
  b.Sprite(W::TOWN_SPECIAL, x + 350, 102, 32, 32, "cprsmall.def", special + 2);
  b.Text(W::TOWN_SPECIAL_COUNT, x + 353, 123, 28, COUNT_HEIGHT, FormatString("%d", int{town.featuredGrowth}), "tiny.fnt",
         ALIGN_RIGHT);
}

// After a screen over the overview: the rows built again and the whole window shown.
void RebuildAndShow() {
  // The rows are built without drawing, since the full redraw that follows covers them.
  FillKingdomOverviewRows(false);
  if (TWindow* window = kingdomOverview.window) window->Redraw(true, -TWindow::ALL_IDS, TWindow::ALL_IDS);
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(0, 0, 800, 600);
}

void RunRecruitment(RecruitManager* recruit) {
  // Takes ownership of the manager and deletes it even when there is no executive to run it. Null
  // means there is nothing to open, and the rows stay as they are.
  if (!recruit) return;
  if (executive) executive->RunModal(recruit);
  delete recruit;
  // The bar comes first because filling the rows ends with an update of the whole 800 by 600
  // screen, which takes in the bar as well.
  if (kingdomOverview.resourceBar) kingdomOverview.resourceBar->Update(true, false);
  FillKingdomOverviewRows(true);
}

// The creature window of an army slot. A hero's army (also a garrison or visiting hero's in a
// town row) keeps its last stack: a hero never stands with no creature.
void OpenArmySlot(Army& army, int slot, Hero* hero, Town* town, bool heroArmy, bool right) {
  // The -1 test has to come first, as Occupied would index the army with it.
  if (slot < 0 || !Occupied(army, slot)) return;
  OpenCreatureInfo(army, slot, hero, town, CREATURE_INFO_X, CREATURE_INFO_Y, !heroArmy || army.CountStacks() > 1, right);
  // The army may be different after a left press, so the rows are built anew; a right press leaves
  // them alone.
  if (!right) FillKingdomOverviewRows(true);
}

void OnArtifactPress(Hero& hero, const Artifact* artifact, bool right) {
  // Covers controls that show nothing as well as empty worn slots, whose hidden sprites still have
  // ids.
  if (!artifact || artifact->id < 0) return;
  // The spell book opens on either button; for other artifacts the button decides how the
  // information is shown.
  if (artifact->id == SPELL_BOOK_ARTIFACT) OpenOverviewSpellBook(hero);
  else ShowArtifactInfo(*artifact, right);
}

// Every path returns false, because a hero row opens its windows itself. Only a press on a town's
// portrait returns true.
bool OnHeroRowClick(int row, int k, bool right) {
  Hero* hero = RowHero(row);
  if (!hero) return false;
  const int position = kingdomOverview.firstRow[0] + row;
  if (k == W::HERO_PORTRAIT) {
    ShowHeroScreen(hero->id, true, true, false);
    // This destroys and recreates all row widgets, the pressed one included, so no pointer to a
    // control may be used after it.
    RebuildAndShow();
  } else if (k >= W::HERO_ARMY && k < W::HERO_ARMY + 14) {
    // The 14 ids are two groups of seven, icons and counts, and the remainder treats a count like
    // its icon: an offset of 9 gives 2, the third occupied slot.
    OpenArmySlot(hero->army, NthOccupiedSlot(hero->army, (k - W::HERO_ARMY) % 7), hero, nullptr, true, right);
  } else if ((k >= W::HERO_WORN && k < W::HERO_WORN + 9) || (k >= W::HERO_BACKPACK && k < W::HERO_BACKPACK + 8)) {
    OnArtifactPress(*hero, RowArtifact(*hero, position, k), right);
  } else if (k == W::HERO_MODE_WORN_LOW || k == W::HERO_MODE_WORN_HIGH || k == W::HERO_MODE_BACKPACK) {
    // Only the right press is answered here, with the help for that mode; the backpack's line is
    // named outright as the third.
    if (right) Box(OverviewLine(LINE_HELP_MODE + (k == W::HERO_MODE_BACKPACK ? 2 : k - W::HERO_MODE_WORN_LOW)), true);
  } else if (k >= W::HERO_SKILL && k < W::HERO_SKILL + MAX_HERO_SKILLS) {
    ShowSecondarySkillInfo(*hero, k - W::HERO_SKILL, right);
  } else if (k >= W::HERO_PRIMARY_ICON && k < W::HERO_PRIMARY_ICON + 4) {
    Box(ArrayText(0, k - W::HERO_PRIMARY_ICON), right);
  } else if (k == W::HERO_LUCK) {
    ShowLuckExplanation(*hero, right ? MESSAGE_BOX_STYLE_POPUP : MESSAGE_BOX_STYLE_OK);
  } else if (k == W::HERO_MORALE) {
    ShowMoraleExplanation(*hero, right ? MESSAGE_BOX_STYLE_POPUP : MESSAGE_BOX_STYLE_OK);
  } else if (k == W::HERO_EXPERIENCE_ICON) {
    ShowExperienceInfo(*hero, right);
  } else if (k == W::HERO_SPELL_POINTS_ICON) {
    ShowSpellPointsInfo(*hero, right);
  } else if (k == W::HERO_SPECIALTY) {
    ShowSpecialtyInfo(*hero, right);
  }
  return false;
}

bool OnTownRowClick(int row, int k, bool right) {
  Town* town = RowTown(row);
  if (!town) return false;
  KingdomOverviewState& s = kingdomOverview;
  // No town screen is opened from here. The request and the town's id are left in the state, and
  // true tells the caller that one is waiting.
  if (k == W::TOWN_PORTRAIT) {
    s.townScreenRequest = 2;
    s.requestedTown = town->townId;
    return true;
  }
  if (k >= W::TOWN_GARRISON && k < W::TOWN_GARRISON + 14) {
    // The garrison counts as a hero's army while a hero is in it, and then its last stack has to
    // stay.
    OpenArmySlot(town->GetGarrisonArmy(), (k - W::TOWN_GARRISON) % 7, nullptr, town, town->garrisonHero >= 0, right);
  } else if (k >= W::TOWN_AVAILABLE && k < W::TOWN_AVAILABLE + 28) {
    const int d = (k - W::TOWN_AVAILABLE) % TOWN_CREATURE_SLOTS;
    // A right press only describes the creature; a left press recruits, and RunRecruitment accepts
    // a null manager.
    if (right) ShowDwellingCreatureInfo(*town, d);
    else RunRecruitment(RecruitManager::RecruitManagerForDwelling(town, d));
  } else if (k == W::TOWN_VISITOR_PORTRAIT || k == W::TOWN_GARRISON_PORTRAIT) {
    Hero* hero = game->GetHero(k == W::TOWN_VISITOR_PORTRAIT ? town->visitingHero : town->garrisonHero);
    if (!hero) return false;
    ShowHeroScreen(hero->id, hero->GetTownVisited() != nullptr, true, false);
    RebuildAndShow();
  } else if (k >= W::TOWN_VISITOR_ARMY && k < W::TOWN_VISITOR_ARMY + 14) {
    if (Hero* visitor = game->GetHero(town->visitingHero))
      OpenArmySlot(visitor->army, (k - W::TOWN_VISITOR_ARMY) % 7, nullptr, town, true, right);
  } else if (k == W::TOWN_SPECIAL || k == W::TOWN_SPECIAL_COUNT) {
    const int special = ShownSpecialCreature(*town);
    // With no special creature shown there is nothing to describe or sell.
    if (special < 0) return false;
    if (right) ShowCreatureInfoPopup(special, &town->featuredGrowth);
    // Only the town's own chosen creature is sold; the one shown for display is not yet it.
    else if (town->featuredCreature >= 0)
      RunRecruitment(new RecruitManager(&town->GetGarrisonArmy(), true, town->featuredCreature, &town->featuredGrowth));
  }
  return false;
}

}  // namespace

// --- Pieces -----------------------------------------------------------------------------------

std::vector<int> TownRowDwellings(const Town& town) {
  std::vector<int> dwellings;
  for (int t = 0; t < 7; ++t) {
    // An upgrade is looked at only if its base dwelling is built, so each dwelling gives at most
    // one entry.
    if (!town.TestBuildingBit(FIRST_DWELLING_BUILDING + t, true)) continue;
    // An upgraded dwelling moves seven slots up: with buildings 30, 32 and 39 the result is 0 and
    // 9. The order stays that of the base dwellings.
    dwellings.push_back(town.TestBuildingBit(FIRST_UPGRADE_BUILDING + t, true) ? t + 7 : t);
  }
  return dwellings;
}

int TownHallFrame(const Town& town) {
  // Building 11 gives frame 1, 12 frame 2 and 13 frame 3; the first one found decides, and with
  // none of them the frame is 0.
  for (int building : {11, 12, 13})
    if (town.TestBuildingBit(building, false)) return building - 10;
  return 0;
}

int TownFortFrame(const Town& town) {
  // Building 7 gives frame 0, 8 frame 1 and 9 frame 2. Having none is frame 3, after the others,
  // unlike the hall, where it is frame 0.
  for (int building : {7, 8, 9})
    if (town.TestBuildingBit(building, false)) return building - 7;
  return 3;
}

int ShownSpecialCreature(const Town& town) {
  // -1 means that no special creature is shown: another town type, or its dwelling is not built.
  // Callers test for it or pass it to CreatureName, which turns it into an empty name.
  if (town.townType != SPECIAL_TOWN_TYPE || !town.TestBuildingBit(SPECIAL_DWELLING_BUILDING, true)) return -1;
  if (town.featuredCreature >= 0 && town.featuredCreature < NUM_CREATURES) return town.featuredCreature;
  if (!game) return -1;
  // The week's choice is the game's to make (and it draws from the shared generator): until it
  // is made, the owner's first dwelling stands in for the picture.
  for (const Dwelling& d : game->dwellings)
    if (d.owner == town.townOwner && d.creatures[0] >= 0 && d.creatures[0] < NUM_CREATURES) return d.creatures[0];
  return -1;
}

// --- Rows -------------------------------------------------------------------------------------

void FillKingdomOverviewRows(bool redraw) {
  KingdomOverviewState& s = kingdomOverview;
  TWindow* window = s.window;
  // The old rows are cleared before the tests for window and game, so a call without either still
  // leaves no stale controls. Clearing a row deletes its widgets, hence the removal from the
  // window first.
  for (auto& row : s.rows) {
    for (auto& control : row)
      if (window) window->RemoveWidget(control.get());
    row.clear();
  }
  if (!window || !game) return;
  for (int r = 0; r < OVERVIEW_ROWS; ++r) {
    if (s.page == 0) {
      Hero* hero = RowHero(r);
      // Rows fill from the top without gaps, so the first missing record ends the page.
      if (!hero) break;
      BuildHeroRow(*window, r, *hero);
    } else {
      Town* town = RowTown(r);
      if (!town) break;
      BuildTownRow(*window, r, *town);
    }
  }
  // Callers that redraw the window themselves pass false and get the rows built but not shown.
  if (!redraw) return;
  window->Redraw(false, W::HEADING, 999);
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(0, 0, 800, 600);
}

void RefreshKingdomOverviewBackpack(int row) {
  const KingdomOverviewState& s = kingdomOverview;
  TWindow* window = s.window;
  Hero* hero = RowHero(row);
  // Meant for a row already built in backpack mode: it sends new frames to existing sprites and
  // creates none.
  if (!window || !hero) return;
  const int position = s.firstRow[0] + row;
  const int count = hero->CountBackpackArtifacts(true);
  const int base = W::ROW_BASE + W::ROW_STRIDE * row;
  // The same ring sum as in BuildHeroRow and RowArtifact, so picture, press and status line agree
  // after the offset moves. With 10 artifacts and an offset of 9, the first place shows entry 9
  // and the second entry 0.
  for (int m = 0; m < count && m < 8; ++m)
    window->SendEvent(EVENT_COMMAND, CMD_SET_FRAME, base + W::HERO_BACKPACK + m,
                      std::max(hero->backpack[static_cast<size_t>((m + s.backpackOffset[static_cast<size_t>(position)]) % count)].id, 0));
  window->Redraw(false, base + W::HERO_BACKPACK, base + W::HERO_BACKPACK + 7);
  // Only the strip is brought to the screen; for row 1 the rectangle starts at y = 207.
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(293, 116 * row + 91, 428, 46);
}

// --- Presses ----------------------------------------------------------------------------------

bool OnKingdomOverviewClick(int id, bool right) {
  int row = 0, k = 0;
  // The same k stands for different controls on the two pages, so the page must choose the
  // handler. Ids outside the rows go on to the tests below.
  if (SplitRowId(id, row, k)) return kingdomOverview.page == 0 ? OnHeroRowClick(row, k, right) : OnTownRowClick(row, k, right);
  if (id == W::HERO_PAGE || id == W::TOWN_PAGE) {
    // A left press on a page button is not acted on here.
    if (right) Box(OverviewLine(LINE_HELP_HERO_PAGE + id - W::HERO_PAGE), true);
  } else if (id >= RESOURCE_BAR_AMOUNT && id < RESOURCE_BAR_AMOUNT + 15) {
    Box(ResourceBarHelp(id, false), right);
  }
  return false;
}

std::string KingdomOverviewRowStatus(int row, int k) {
  // Puts a bare name into the line pattern shared by creatures and primary skills.
  auto line1 = [](const char* name) { return FormatText(HeroScreenLine(LINE_PRIMARY), name); };
  if (kingdomOverview.page == 0) {
    Hero* hero = RowHero(row);
    if (!hero) return "";
    const int position = kingdomOverview.firstRow[0] + row;
    if (k == W::HERO_PORTRAIT) return NameAndClass(hero);
    if (k >= W::HERO_ARMY && k < W::HERO_ARMY + 14) {
      // The id gives a packed place, so it is turned back into an army slot as for a press.
      const int slot = NthOccupiedSlot(hero->army, (k - W::HERO_ARMY) % 7);
      return slot < 0 ? "" : line1(CreatureName(hero->army.types[static_cast<size_t>(slot)], true));
    }
    if ((k >= W::HERO_WORN && k < W::HERO_WORN + 9) || (k >= W::HERO_BACKPACK && k < W::HERO_BACKPACK + 8)) {
      const Artifact* artifact = RowArtifact(*hero, position, k);
      return artifact ? artifact->FormatName() : "";
    }
    // The two worn modes take their lines by id distance, while the backpack's is given as a fixed
    // offset of 2.
    if (k == W::HERO_MODE_WORN_LOW || k == W::HERO_MODE_WORN_HIGH) return OverviewLine(LINE_STATUS_MODE + k - W::HERO_MODE_WORN_LOW);
    if (k == W::HERO_MODE_BACKPACK) return OverviewLine(LINE_STATUS_MODE + 2);
    if (k >= W::HERO_SKILL && k < W::HERO_SKILL + MAX_HERO_SKILLS) {
      const int skill = hero->GetSkillInSlot(k - W::HERO_SKILL);
      if (skill < 0) return "";
      return FormatText(HeroScreenLine(LINE_SKILL), SkillLevelName(hero->GetSkillLevel(skill)),
                        secondarySkillTraits[static_cast<size_t>(skill)].name);
    }
    if (k >= W::HERO_PRIMARY_ICON && k < W::HERO_PRIMARY_ICON + 4) return line1(primarySkillNames[k - W::HERO_PRIMARY_ICON]);
    if (k == W::HERO_LUCK || k == W::HERO_MORALE) {
      const int value = k == W::HERO_LUCK ? ClampedLuck(*hero) : ClampedMorale(*hero);
      const int first = k == W::HERO_LUCK ? LINE_LUCK_GOOD : LINE_MORALE_GOOD;
      // The three lines follow each other as good, neutral and bad: a value of 2 takes the first,
      // 0 the second and -1 the third.
      return HeroScreenLine(first + (value > 0 ? 0 : value == 0 ? 1 : 2));
    }
    if (k == W::HERO_EXPERIENCE_ICON) return HeroScreenLine(LINE_EXPERIENCE);
    if (k == W::HERO_SPELL_POINTS_ICON) return HeroScreenLine(LINE_SPELL_POINTS);
    if (k == W::HERO_SPECIALTY) return HeroScreenLine(LINE_SPECIALTY);
    return "";
  }
  Town* town = RowTown(row);
  if (!town) return "";
  // Accepts a null army, so a town without a visitor gives an empty line instead of a test at each
  // call.
  auto slotName = [&](const Army* army, int slot) {
    return army && Occupied(*army, slot) ? line1(CreatureName(army->types[static_cast<size_t>(slot)], true)) : "";
  };
  Hero* visitor = game->GetHero(town->visitingHero);
  if (k >= W::TOWN_GARRISON && k < W::TOWN_GARRISON + 14) return slotName(&town->GetGarrisonArmy(), (k - W::TOWN_GARRISON) % 7);
  if (k >= W::TOWN_VISITOR_ARMY && k < W::TOWN_VISITOR_ARMY + 14)
    return slotName(visitor ? &visitor->army : nullptr, (k - W::TOWN_VISITOR_ARMY) % 7);
  // Available creatures are named in the singular, army stacks in the plural.
  if (k >= W::TOWN_AVAILABLE && k < W::TOWN_AVAILABLE + 28)
    return line1(CreatureName(GetTownSlotCreature(town->townType, (k - W::TOWN_AVAILABLE) % TOWN_CREATURE_SLOTS), false));
  if (k == W::TOWN_VISITOR_PORTRAIT) return NameAndClass(visitor);
  if (k == W::TOWN_GARRISON_PORTRAIT) return NameAndClass(game->GetHero(town->garrisonHero));
  if (k >= W::TOWN_GROWTH && k < W::TOWN_GROWTH + 28)
    return FormatText(GeneralText(TEXT_GROWTH),
                      CreatureName(GetTownSlotCreature(town->townType, (k - W::TOWN_GROWTH) % TOWN_CREATURE_SLOTS), false));
  if (k == W::TOWN_SPECIAL_GROWTH || k == W::TOWN_SPECIAL_GROWTH_COUNT)
    return FormatText(GeneralText(TEXT_GROWTH), CreatureName(ShownSpecialCreature(*town), false));
  // The name is that of the creature shown, even while it only stands in for a choice not yet
  // made.
  if (k == W::TOWN_SPECIAL || k == W::TOWN_SPECIAL_COUNT) return line1(CreatureName(ShownSpecialCreature(*town), false));
  return "";
}

void OpenOverviewSpellBook(Hero& hero) {
  // The book opens for viewing, and the last argument tells it whether the hero stands on that
  // special ground.
  RunSpellBook(hero, SPELL_BOOK_VIEW, nullptr, hero.GetSpecialGround() == SPECIAL_GROUND_MAGIC);
}
