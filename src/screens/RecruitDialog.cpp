// The recruitment dialog's and the cost popup's controls, and what both show of a creature.
#include <cstdio>
#include <string>

#include "engine/core/FormatString.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Palette.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/core/ScanCodes.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TEditBox.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TRectWidget.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "screens/Recruitment.h"
#include "world/Game.h"
#include "world/Town.h"
#include "world/tables/CreatureTraits.h"

namespace {

constexpr int TEXT_WHITE = 1;
constexpr int TEXT_GOLD = 4;
constexpr int TEXT_TITLE = 7;
constexpr int GOLD_FRAME = 6;
// Half of the 48 pixels between the gold column and the other resource's column, so that gold
// alone lands midway: its cost text moves from x 66 to 90, halfway to 114.
constexpr int GOLD_ONLY_SHIFT = 24;
constexpr int PANEL_Y = 65;
constexpr int AMOUNT_BUFFER = 10;  // at most 9 characters typed
constexpr int OUTLINE_COLOUR = 31;
constexpr int SELECTED_OUTLINE_COLOUR = 36;

int LocalPlayer() { return game ? game->GetLocalPlayerIndex() : 0; }

uint16_t PaletteColour(int index) {
  // Without a loaded palette, or for an index outside it, the colour is 0 instead of a read past
  // the table.
  return gamePalette && index >= 0 && index < Palette::COLOURS ? gamePalette->colours[static_cast<size_t>(index)] : 0;
}

TTextWidget* Text(TWindow* w, int id, int x, int y, int width, int height, const char* text, const char* font,
                  int colour) {
  return w->Own(new TTextWidget(x, y, width, height, text, font, colour, id, TEXT_ALIGN_CENTRE, 0));
}

TSpriteWidget* AddSprite(TWindow* w, int id, int x, int y, int width, int height, const char* name, int frame,
                      int group = 0, int type = 0) {
  return w->Own(new TSpriteWidget(x, y, width, height, id, name, frame, group, false, 0, type));
}

TRectWidget* Outline(TWindow* w, int id, int x, int y, int width, int height) {
  return w->Own(new TRectWidget(x, y, width, height, id, PaletteColour(OUTLINE_COLOUR), 0));
}

TButton* Button(TWindow* w, int id, int x, int y, const char* sprite, int key) {
  w->Own(new TPicture(x - 1, y - 1, 66, 34, -1, "Box64x32.pcx", 0));
  auto* b = w->Own(new TButton(x, y, 64, 32, id, sprite, 0, 1, false, 0, 0));
  b->AddHotKey(key);
  return b;
}

// The creature standing in its town's background: the picture and the sprite at (x, y).
TSpriteWidget* AddCreature(TWindow* w, int backgroundId, int spriteId, int x, int y, int type) {
  w->Own(new TPicture(x, y, 100, 130, backgroundId, CreatureBackgroundPicture(type), 0));
  // The background above is added for any type, but a type outside the table gets no sprite;
  // AnimateCreatures skips the null returned here.
  if (type < 0 || type >= NUM_CREATURES) return nullptr;
  return AddSprite(w, spriteId, x, y, 100, 130, creatureTraits[static_cast<size_t>(type)].combatSprite, 0, 2,
                SPRITE_PLACE_STANDING);
}

}  // namespace

const char* CreatureBackgroundPicture(int type) {
  static const char* const names[] = {"CrBkgNeu.pcx", "CrBkgCas.pcx", "CrBkgRam.pcx", "CrBkgTow.pcx", "CrBkgInf.pcx",
                                      "CrBkgNec.pcx", "CrBkgDun.pcx", "CrBkgStr.pcx", "CrBkgFor.pcx"};
  // The names are indexed by town + 1, so town -1 (neutral) gives entry 0 and town 7 gives entry
  // 8. Unknown creature types and towns out of range end at the neutral picture too.
  int town = type >= 0 && type < NUM_CREATURES ? creatureTraits[static_cast<size_t>(type)].town : -1;
  if (town < -1 || town > 7) town = -1;
  return names[town + 1];
}

std::string CreatureCountName(int type, int count) {
  if (type < 0 || type >= NUM_CREATURES) return "";
  const CreatureTraits& t = creatureTraits[static_cast<size_t>(type)];
  // Exactly one takes the singular; 0 takes the plural like any larger count.
  return count == 1 ? t.nameSingular : t.namePlural;
}

// Lays out the controls with an empty title, prices and totals; the manager fills them by widget
// id once the constructor has returned. goldOnly describes the first creature, and ShowPriceLayout
// moves the same widgets when another one is selected.
TRecruitDialog::TRecruitDialog(RecruitManager* m, bool goldOnly)
    : TWindow(X, Y, WIDTH, HEIGHT, WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW), manager(m) {
  const int shift = goldOnly ? GOLD_ONLY_SHIFT : 0;
  Own(new TPicture(0, 0, WIDTH, HEIGHT, RECRUIT_BACKGROUND, "TPrcrt.pcx", 0));
  Outline(this, 551, 64, 222, 99, 76);
  Outline(this, 552, 322, 222, 99, 76);
  Outline(this, 553, 172, 222, 67, 42);
  Outline(this, 554, 246, 222, 67, 42);
  Text(this, RECRUIT_TITLE, 15, 20, 456, 26, "", "bigfont.fnt", TEXT_TITLE);
  Text(this, RECRUIT_COST_LABEL, 66, 224, 95, 17, GeneralText(347), "smalfont.fnt", TEXT_WHITE);
  AddSprite(this, RECRUIT_GOLD_ICON, 74 + shift, 243, 32, 32, "resource.def", GOLD_FRAME);
  AddSprite(this, RECRUIT_OTHER_ICON, 122, 243, 32, 32, "resource.def", 0);
  Text(this, RECRUIT_GOLD_COST, 66 + shift, 279, 48, 17, "", "smalfont.fnt", TEXT_WHITE);
  Text(this, RECRUIT_OTHER_COST, 114, 279, 48, 17, "", "smalfont.fnt", TEXT_WHITE);
  Text(this, RECRUIT_AVAILABLE_LABEL, 173, 223, 65, 21, GeneralText(466), "smalfont.fnt", TEXT_WHITE);
  Text(this, RECRUIT_AVAILABLE, 174, 245, 63, 17, "", "smalfont.fnt", TEXT_WHITE);
  Text(this, RECRUIT_AMOUNT_LABEL, 247, 223, 65, 21, GeneralText(17), "smalfont.fnt", TEXT_WHITE);
  Own(new TEditBox(248, 245, 63, 17, AMOUNT_BUFFER, "0", "smalfont.fnt", TEXT_GOLD, TEXT_ALIGN_CENTRE, nullptr,
                   RECRUIT_AMOUNT, 0, 0, 0));
  // The callback carries no manager: RecruitAmountChanged finds it through the global
  // recruitDialog, which Open sets once this constructor has returned.
  slider = Own(new TSlider(176, 279, 135, 16, RECRUIT_SLIDER, 1,
                           [](int position, TWindow*) { RecruitAmountChanged(position); }, true, 0, false));
  Text(this, RECRUIT_TOTAL_LABEL, 324, 224, 95, 17, GeneralText(467), "smalfont.fnt", TEXT_WHITE);
  AddSprite(this, RECRUIT_TOTAL_GOLD_ICON, 332 + shift, 243, 32, 32, "resource.def", GOLD_FRAME);
  AddSprite(this, RECRUIT_TOTAL_OTHER_ICON, 380, 243, 32, 32, "resource.def", 0);
  Text(this, RECRUIT_TOTAL_GOLD, 324 + shift, 279, 48, 17, "", "smalfont.fnt", TEXT_WHITE);
  Text(this, RECRUIT_TOTAL_OTHER, 372, 279, 48, 17, "", "smalfont.fnt", TEXT_WHITE);
  Own(new TPicture(8, 370, 468, 18, RECRUIT_STATUS_BAR_PICTURE, "StatBar.pcx", 0));
  Text(this, RECRUIT_STATUS_BAR, 8, 370, 468, 18, "", "smalfont.fnt", TEXT_WHITE);
  maxButton = Button(this, RECRUIT_MAX, 134, 313, "ircbtns.def", SCAN_M);
  buyButton = Button(this, RECRUIT_BUY, 212, 313, "iBY6432.def", SCAN_ENTER);
  Button(this, RECRUIT_CANCEL, 290, 313, "iCN6432.def", SCAN_ESCAPE);
  // SetSlots packs the used types to the front, so the indexes 0 to count - 1 all hold a creature;
  // without a manager no panel is built.
  const int count = m ? m->TypeCount() : 0;
  for (int i = 0; i < count; ++i) AddCreaturePanel(i, count, m->types[static_cast<size_t>(i)]);
  AttachAllWidgets();
}

// The slider, button and creature pointers refer to widgets the window owns, so they must not be
// used after this.
TRecruitDialog::~TRecruitDialog() { DeleteWidgets(); }

void TRecruitDialog::AddCreaturePanel(int slot, int count, int type) {
  // Row count - 1 holds the x of each 100-pixel panel, and every row is centred on x 243 like the
  // title: two creatures stand at 133 and 253 and span 133 to 353.
  static const int xs[4][4] = {{193}, {133, 253}, {30, 193, 356}, {28, 138, 248, 358}};
  if (slot < 0 || slot >= RECRUIT_SLOTS || count < 1 || count > RECRUIT_SLOTS) return;
  const int x = xs[count - 1][slot];
  creatures[static_cast<size_t>(slot)] =
      AddCreature(this, RECRUIT_CREATURE_BACKGROUND + slot, RECRUIT_CREATURE + slot, x, PANEL_Y, type);
  // The outline lies one pixel outside the 100x130 picture. Its id carries the slot, which OnPress
  // recovers by subtracting RECRUIT_OUTLINE.
  Outline(this, RECRUIT_OUTLINE + slot, x - 1, PANEL_Y - 1, 102, 132);
}

void TRecruitDialog::ShowPriceLayout(bool goldOnly) {
  const int shift = goldOnly ? GOLD_ONLY_SHIFT : 0;
  // These base positions repeat those of the constructor and must change with them. x is computed
  // from them and not shifted in place, so repeated calls do not drift.
  const std::pair<int, int> gold[] = {{RECRUIT_GOLD_ICON, 74}, {RECRUIT_GOLD_COST, 66}, {RECRUIT_TOTAL_GOLD_ICON, 332},
                                      {RECRUIT_TOTAL_GOLD, 324}};
  for (auto [id, x0] : gold)
    if (TWidget* w = FindWidget(id)) w->x = static_cast<int16_t>(x0 + shift);
  for (int id : {RECRUIT_OTHER_ICON, RECRUIT_TOTAL_OTHER_ICON, RECRUIT_OTHER_COST, RECRUIT_TOTAL_OTHER})
    if (TWidget* w = FindWidget(id)) {
      // The widgets are hidden and not deleted, because the next creature selected may cost a
      // second resource again.
      if (goldOnly)
        w->flags &= static_cast<uint16_t>(~(WIDGET_ACTIVE | WIDGET_VISIBLE));
      else
        w->flags |= WIDGET_ACTIVE | WIDGET_VISIBLE;
    }
}

void TRecruitDialog::MarkSelectedCreature(int slot) {
  // Recolours all four outline ids, so the earlier selection need not be remembered; a slot
  // outside 0-3 leaves every outline plain.
  for (int i = 0; i < RECRUIT_SLOTS; ++i)
    SendEvent(EVENT_COMMAND, CMD_SET_COLOUR, RECRUIT_OUTLINE + i,
              PaletteColour(i == slot ? SELECTED_OUTLINE_COLOUR : OUTLINE_COLOUR));
}

void TRecruitDialog::AnimateCreatures() {
  for (int i = 0; i < RECRUIT_SLOTS; ++i) {
    TSpriteWidget* s = creatures[static_cast<size_t>(i)];
    if (!s || !manager) continue;
    // A sprite and its type share the slot index, so the panels have to be built in the order of
    // the manager's types.
    if (IsWarMachine(manager->types[static_cast<size_t>(i)]))
      s->AdvanceStandingAnimation();
    else
      s->AdvanceCreatureAnimation();
  }
}

// Fills its texts right here, since no manager updates this popup afterwards. It reuses the
// dialog's ids for the controls both windows have.
TCreatureCostPopup::TCreatureCostPopup(int type, int available)
    : TWindow(X, Y, WIDTH, HEIGHT, WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW) {
  const RecruitPrice price = GetRecruitPrice(type);
  const int shift = price.otherResource < 0 ? GOLD_ONLY_SHIFT : 0;
  Own(new TPicture(0, 0, 161, 324, RECRUIT_BACKGROUND, "crtoinfo.pcx", 0));
  Text(this, 546, 0, 20, 161, 20, type >= 0 && type < NUM_CREATURES ? creatureTraits[static_cast<size_t>(type)].namePlural.c_str() : "",
       "smalfont.fnt", TEXT_WHITE);
  AddCreature(this, RECRUIT_CREATURE_BACKGROUND, RECRUIT_CREATURE, 30, 44, type);
  const std::string availableText = FormatString("%s %d", GeneralText(218), available);
  Text(this, RECRUIT_AVAILABLE, 30, 182, 100, 17, availableText.c_str(), "smalfont.fnt", TEXT_WHITE);
  Text(this, RECRUIT_COST_LABEL, 32, 218, 96, 19, GeneralText(347), "smalfont.fnt", TEXT_WHITE);
  AddSprite(this, RECRUIT_GOLD_ICON, 40 + shift, 238, 32, 32, "resource.def", GOLD_FRAME);
  // A gold-only price has no other resource to show, so frame 0 fills in until the icon is hidden
  // below.
  AddSprite(this, RECRUIT_OTHER_ICON, 90, 238, 32, 32, "resource.def", price.otherResource < 0 ? 0 : price.otherResource);
  Text(this, RECRUIT_GOLD_COST, 40 + shift, 273, 32, 17, FormatString("%d", price.gold).c_str(), "smalfont.fnt",
       TEXT_WHITE);
  Text(this, RECRUIT_OTHER_COST, 90, 273, 32, 17, FormatString("%d", price.otherCost).c_str(), "smalfont.fnt",
       TEXT_WHITE);
  AttachAllWidgets();
  // The second price is built in either case, so for a gold-only creature its icon and its cost
  // are both switched off here.
  if (price.otherResource < 0) {
    ClearWidgetFlags(RECRUIT_OTHER_ICON, WIDGET_ACTIVE | WIDGET_VISIBLE);
    ClearWidgetFlags(RECRUIT_OTHER_COST, WIDGET_ACTIVE | WIDGET_VISIBLE);
  }
  SendEvent(EVENT_COMMAND, CMD_SET_PLAYER_COLOUR, RECRUIT_BACKGROUND, LocalPlayer());
}

TCreatureCostPopup::~TCreatureCostPopup() { DeleteWidgets(); }

// The counter comes by pointer so that null can mean there is none, shown as 0. The popup is a
// local object and is destroyed as soon as WaitForClick returns.
void ShowCreatureInfoPopup(int type, const int16_t* available) {
  TCreatureCostPopup popup(type, available ? *available : 0);
  if (heroWindowManager) heroWindowManager->WaitForClick(&popup);
}

void ShowDwellingCreatureInfo(const Town& town, int dwelling) {
  // Both values index tables, so they are checked first. One dwelling number selects the creature
  // and its counter: town type 1 with dwelling 9 gives creature 19 and available[9].
  if (town.townType < 0 || town.townType > 7 || dwelling < 0 || dwelling >= TOWN_CREATURE_SLOTS) return;
  ShowCreatureInfoPopup(townDwellingCreatures[static_cast<size_t>(town.townType)][static_cast<size_t>(dwelling)],
                        &town.available[static_cast<size_t>(dwelling)]);
}
