/*
 * Lets a hero's army be upgraded in place at a hill fort, one stack at a time or all together, at
 * a gold price that depends on creature level. VisitHillFort builds the dialog on the stack and
 * runs it modally; HillFortCallback receives its events and reaches it through openHillFort.
 * Refresh copies the army into slots_, works out costs, totals and button states, and ShowSlot
 * puts each slot on screen. UpgradeSlot acts on that snapshot and changes the hero and the player
 * directly, so Refresh must follow before the next click is handled. Closing has nothing left to
 * apply.
 */
#include "screens/THillFortDialog.h"

#include <algorithm>

#include "engine/core/FormatString.h"
#include "engine/core/ScanCodes.h"
#include "engine/gfx/Font.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/loop/MouseManager.h"
#include "engine/res/ResourceManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TStandardDialog.h"
#include "engine/ui/TTextOnBitmap.h"
#include "engine/ui/TTextWidget.h"
#include "screens/TCreatureInfoDialog.h"
#include "screens/TStatusLineDialog.h"
#include "world/Army.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"

// Indexed by the creature's level counted from 0. Levels 4 to 6 pay the full gold price. Refresh
// does not read entry 0, because it handles level 0 as free before any cost is computed.
const std::array<float, 7> HillFortGoldFactor = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f};

// The callback is a plain function without an object, so this pointer is its way to the dialog.
// The constructor sets it and the destructor clears it; while it is null the callback swallows
// events.
THillFortDialog* openHillFort = nullptr;

namespace {

constexpr int HILL_FORT_CLASS = 35;
constexpr int PICTURE_TYPE = 0x800;
constexpr int BUTTON_TYPE = 2;
constexpr int ALIGN_CENTRE = 1, ALIGN_RIGHT = 2;
// Index of gold among the seven resources. It is the last one, so a loop over j < GOLD visits
// exactly the other six.
constexpr int GOLD = 6;
constexpr int INFO_X = 119, INFO_Y = 32;

// General text lines.
enum : int {
  TEXT_HERO = 16,
  TEXT_CANNOT_UPGRADE = 314,
  TEXT_TOO_EXPENSIVE = 315,
  TEXT_NOTHING_TO_UPGRADE = 316,
  TEXT_ALL_TOO_EXPENSIVE = 317,
  TEXT_UPGRADE_STACK = 319,
  TEXT_FREE = 345,
  TEXT_NOT_UPGRADABLE = 346,
  TEXT_UPGRADE_ALL = 433,
};

// The buttons' sprites by state: cannot, can, too expensive.
const char* const SLOT_BUTTON[3] = {"aphlf1y.def", "aphlf1g.def", "aphlf1r.def"};
// Indexed by upgradeAllState_ just as SLOT_BUTTON is by a slot's state: 0, 1 and 2 must keep the
// same meaning in both arrays, in Refresh, in ShowSlot and in the switches on these states.
const char* const ALL_BUTTON[3] = {"aphlf4y.def", "aphlf4g.def", "aphlf4r.def"};

int lastHoveredId = -1;  // the control under the mouse at the last move, kept from visit to visit

// Guards each lookup in creatureTraits. The -1 of an empty slot fails it, as does a number past
// the end of the table.
bool IsCreature(int type) { return type >= 0 && type < NUM_CREATURES; }

void Tell(int line, int style) {
  ShowMessageBox(GeneralText(line), style, -1, -1, COMPONENT_NONE, 0, COMPONENT_NONE, 0, -1, 0, COMPONENT_NONE, 0);
}

std::string HeroLine(const Hero& hero) {
  // A class outside the table falls back to class 0, so the name lookup stays within bounds.
  const int heroClass = hero.heroClass >= 0 && hero.heroClass < NUM_HERO_CLASSES ? hero.heroClass : 0;
  return FormatText(GeneralText(TEXT_HERO), hero.name, heroClassTraits[static_cast<size_t>(heroClass)].name.c_str());
}

const char* PortraitOf(const Hero& hero) {
  return hero.portrait < NUM_HEROES ? heroTraits[hero.portrait].largePortrait.c_str() : nullptr;
}

// An empty slot gives "", so hovering over it shows a blank status line instead of reading the
// table at -1.
const char* PluralName(int type) {
  return IsCreature(type) ? creatureTraits[static_cast<size_t>(type)].namePlural.c_str() : "";
}

// The line height of the font the counts are placed by.
int CountLineHeight() {
  // Without the font the height is 0 and the counts start at y 124, just below the portraits,
  // which span 60 to 124. With it they move up by one line, onto the portrait's lower edge.
  const Font* font = ResourceManager::GetFont("Calli10R.fnt");
  return font ? font->LineHeight() : 0;
}

}  // namespace

// Keeps references to the hero and the player, so both must outlive the dialog. The controls get
// placeholder texts and frames here; Refresh gives them their real contents before the window is
// run.
THillFortDialog::THillFortDialog(Hero& hero, Player& player)
    : TWindow(50, 50, WIDTH, HEIGHT, WINDOW_SAVE_BACKGROUND), hero_(hero), player_(player) {
  auto* background = Own(new TPicture(0, 0, WIDTH, HEIGHT, BACKGROUND, "APhlftBk.pcx", PICTURE_TYPE));
  Own(new TTextWidget(0, 20, WIDTH, HEIGHT, objectNames[HILL_FORT_CLASS] ? objectNames[HILL_FORT_CLASS] : "",
                      "bigfont.fnt", 7, TITLE, ALIGN_CENTRE, 0));
  Own(new TPicture(30, 60, 58, 64, PORTRAIT, PortraitOf(hero), PICTURE_TYPE));
  statusLine_ = Own(new TTextOnBitmap(7, 322, 637, 19, "", "smalfont.fnt", "APhlftrt.pcx", 1, STATUS_LINE, ALIGN_CENTRE));
  auto* okFrame = Own(new TPicture(293, 274, 66, 32, BACKGROUND, "Box64x30.pcx", PICTURE_TYPE));
  auto* ok = Own(new TButton(294, 275, 64, 30, OK, "iOkay.def", 0, 1, false, SCAN_ESCAPE, BUTTON_TYPE));
  ok->AddHotKey(SCAN_ENTER);
  const int lineHeight = CountLineHeight();
  for (int i = 0; i < SLOTS; ++i) {
    // Army slots are 76 pixels apart: slot 0 starts at 104, slot 3 at 104 + 228 = 332. The totals
    // and the upgrade buttons use the same step, so the columns line up.
    const int x = 104 + 76 * i;
    Own(new TSpriteWidget(x + 3, 60, 58, 64, FIRST_CREATURE + i, "twcrport.def", 0, 0, false, 0, SPRITE_PLACE_CORNER));
    Own(new TTextWidget(x + 3, 124 - lineHeight, 58, 64, "", "Verd10B.fnt", 1, FIRST_COUNT + i, ALIGN_RIGHT, 0));
    Own(new TSpriteWidget(x, 128, 62, 18, FIRST_COST_ICON + i, "smalres.def", GOLD, 0, false, 0, SPRITE_PLACE_CORNER));
    Own(new TTextWidget(x, 128, 62, 18, "", "smalfont.fnt", 1, FIRST_GOLD_TEXT + i, ALIGN_RIGHT, 0));
    Own(new TSpriteWidget(x, 148, 62, 18, FIRST_OTHER_ICON + i, "smalres.def", GOLD, 0, false, 0, SPRITE_PLACE_CORNER));
    Own(new TTextWidget(x, 148, 62, 18, "", "smalfont.fnt", 1, FIRST_OTHER_TEXT + i, ALIGN_RIGHT, 0));
  }
  // Here j is a resource, not an army slot: it selects the icon's frame and later the entry of
  // totals_ shown beside it.
  for (int j = 0; j < 7; ++j) {
    const int x = 104 + 76 * j;
    Own(new TSpriteWidget(x, 237, 62, 20, FIRST_TOTAL_ICON + j, "smalres.def", j, 0, false, 0, SPRITE_PLACE_CORNER));
    Own(new TTextWidget(x, 237, 62, 20, "", "smalfont.fnt", 1, FIRST_TOTAL_TEXT + j, ALIGN_RIGHT, 0));
  }
  // Slot i also answers to the number key i + 1. The sprite given here is replaced by ShowSlot for
  // an occupied slot, while an empty slot keeps it.
  for (int i = 0; i < SLOTS; ++i)
    Own(new TButton(107 + 76 * i, 171, 58, 29, FIRST_UPGRADE + i, "aphlf1r.def", 0, 1, false, SCAN_1 + i,
                    BUTTON_TYPE));
  Own(new TButton(30, 232, 58, 29, UPGRADE_ALL, "aphlf4y.def", 0, 1, false, SCAN_A, BUTTON_TYPE));
  AttachAllWidgets();
  RecolourForLocalPlayer(background);
  RecolourForLocalPlayer(okFrame);
  openHillFort = this;
}

// The pointer is cleared only if it still names this dialog, so destroying one does not disconnect
// another that was opened after it.
THillFortDialog::~THillFortDialog() {
  if (openHillFort == this) openHillFort = nullptr;
  DeleteWidgets();
}

// The contents are filled before the modal loop starts, so the window does not open with
// placeholders. The argument false marks this first filling, which ShowSlot treats differently for
// empty slots. Without a window manager the result is 0.
int THillFortDialog::Run() {
  Refresh(false);
  if (!heroWindowManager) return 0;
  return heroWindowManager->RunModal(this, HillFortCallback, false);
}

// Each resource is compared on its own; a surplus of one does not make up for a lack of another.
// An exact match is enough.
bool THillFortDialog::Affordable(const std::array<int32_t, 7>& costs) const {
  for (size_t r = 0; r < costs.size(); ++r)
    if (costs[r] > player_.resources[r]) return false;
  return true;
}

// Several controls may share an id, as the background and the OK frame do, so a match that is not
// a text control is passed over and the search goes on. No match gives "".
std::string THillFortDialog::TextOf(int id) const {
  for (TWidget* w : controls)
    if (w && w->id == id)
      if (auto* text = dynamic_cast<TTextWidget*>(w)) return text->Text();
  return "";
}

// Rebuilds everything from the army and the player's resources, so nothing carries over from an
// earlier call. It must run after each change to either. The parameter is true for refreshes made
// while the dialog is running.
void THillFortDialog::Refresh(bool later) {
  totals_ = {};
  bool somethingUpgradable = false;
  for (int i = 0; i < SLOTS; ++i) {
    HillFortSlot& s = slots_[static_cast<size_t>(i)];
    const int type = hero_.army.types[static_cast<size_t>(i)];
    const int count = hero_.army.counts[static_cast<size_t>(i)];
    s.countText = FormatString("%d", count);
    s.goldText.clear();
    s.otherText.clear();
    s.otherResource = -1;
    s.creatureType = type;
    s.count = count;
    // The clamp keeps the level a valid index into the seven gold factors.
    s.level = IsCreature(type) ? std::clamp(creatureTraits[static_cast<size_t>(type)].level, 0, 6) : 0;
    s.costs = {};
    const bool upgradable = IsCreature(type) && IsUpgradableCreature(type);
    if (upgradable) {
      somethingUpgradable = true;
      // The costs stay zero here, so the stack counts as affordable, adds nothing to the totals
      // and has nothing deducted when upgraded.
      if (s.level == 0) {
        s.goldText = GeneralText(TEXT_FREE);
      } else {
        GetCreatureUpgradeCost(type, count, s.costs);
        // Only the gold is scaled, truncated toward zero.
        s.costs[GOLD] = static_cast<int32_t>(static_cast<float>(s.costs[GOLD]) * HillFortGoldFactor[static_cast<size_t>(s.level)]);
        totals_[GOLD] += s.costs[GOLD];
        // A slot has room for one resource besides gold. If a cost had several, the one with the
        // highest index would be displayed, while the totals and the later deduction still cover
        // them all.
        for (int j = 0; j < GOLD; ++j)
          if (s.costs[static_cast<size_t>(j)] != 0) {
            totals_[static_cast<size_t>(j)] += s.costs[static_cast<size_t>(j)];
            s.otherResource = j;
          }
        s.goldText = FormatString("%d", s.costs[GOLD]);
        if (s.otherResource >= 0) s.otherText = FormatString("%d", s.costs[static_cast<size_t>(s.otherResource)]);
      }
    } else {
      s.goldText = GeneralText(TEXT_NOT_UPGRADABLE);
    }
    ShowSlot(i, later);
  }
  for (int j = 0; j < 7; ++j) {
    // A resource that is no longer needed after an upgrade loses both its number and its icon.
    if (totals_[static_cast<size_t>(j)] <= 0) {
      SendEvent(EVENT_COMMAND, CMD_SET_TEXT, FIRST_TOTAL_TEXT + j, reinterpret_cast<intptr_t>(""));
      SendEvent(EVENT_COMMAND, CMD_CLEAR_FLAGS, FIRST_TOTAL_ICON + j, WIDGET_VISIBLE | WIDGET_ACTIVE);
    } else {
      const std::string total = FormatString("%d", totals_[static_cast<size_t>(j)]);
      SendEvent(EVENT_COMMAND, CMD_SET_TEXT, FIRST_TOTAL_TEXT + j, reinterpret_cast<intptr_t>(total.c_str()));
    }
  }
  // The button for all stacks is judged by the sum, not by the single slots. With 1000 gold and
  // two stacks costing 600 each, both slot buttons are in state 1, but this one is in state 2.
  upgradeAllState_ = somethingUpgradable && Affordable(totals_) ? 1 : !somethingUpgradable ? 0 : 2;
  SendEvent(EVENT_COMMAND, CMD_SET_SPRITE, UPGRADE_ALL, reinterpret_cast<intptr_t>(ALL_BUTTON[upgradeAllState_]));
}

// Sets the slot's state, which UpgradeSlot later acts on, as well as its controls. It needs the
// costs Refresh has just stored.
void THillFortDialog::ShowSlot(int i, bool later) {
  HillFortSlot& s = slots_[static_cast<size_t>(i)];
  auto send = [this](int subtype, int id, intptr_t value) { SendEvent(EVENT_COMMAND, subtype, id, value); };
  auto text = [](const std::string& t) { return reinterpret_cast<intptr_t>(t.c_str()); };
  if (s.creatureType == -1 || s.count <= 0) {
    s.state = 0;
    for (int id : {FIRST_CREATURE, FIRST_COUNT, FIRST_COST_ICON, FIRST_OTHER_ICON})
      send(CMD_CLEAR_FLAGS, id + i, WIDGET_VISIBLE | WIDGET_ACTIVE);
    // The button stops answering the mouse.
    send(CMD_SET_FLAGS, FIRST_UPGRADE + i, later ? WIDGET_DIMMED : WIDGET_NO_HIT);
    // Leaving here keeps the count "0" and the text for stacks that cannot be upgraded, both
    // prepared by Refresh even for an empty slot, off the screen.
    return;
  }
  // Creature pictures start at frame 2 of the sprite, so creature 0 uses frame 2 and creature 10
  // uses frame 12.
  send(CMD_SET_FRAME, FIRST_CREATURE + i, s.creatureType + 2);
  send(CMD_SET_TEXT, FIRST_COUNT + i, text(s.countText));
  send(CMD_SET_TEXT, FIRST_GOLD_TEXT + i, text(s.goldText));
  if (s.otherResource == -1) {
    send(CMD_CLEAR_FLAGS, FIRST_OTHER_ICON + i, WIDGET_VISIBLE | WIDGET_ACTIVE);
  } else {
    send(CMD_SET_FRAME, FIRST_OTHER_ICON + i, s.otherResource);
    send(CMD_SET_TEXT, FIRST_OTHER_TEXT + i, text(s.otherText));
  }
  const bool upgradable = IsCreature(s.creatureType) && IsUpgradableCreature(s.creatureType);
  s.state = !upgradable ? 0 : Affordable(s.costs) ? 1 : 2;
  send(CMD_SET_SPRITE, FIRST_UPGRADE + i, reinterpret_cast<intptr_t>(SLOT_BUTTON[s.state]));
}

// Works from the state and costs of the last Refresh and does not check the resources again.
// Calling it twice for one slot without a Refresh between would deduct the price twice for a
// single upgrade. With explain false a slot that cannot be upgraded is skipped without a message,
// as the upgrade of all stacks requires.
void THillFortDialog::UpgradeSlot(int slot, bool explain) {
  if (slot < 0 || slot >= SLOTS) return;
  const HillFortSlot& s = slots_[static_cast<size_t>(slot)];
  switch (s.state) {
    case 1:
      if (s.creatureType == -1 || s.count <= 0 || !IsCreature(s.creatureType) || !IsUpgradableCreature(s.creatureType))
        return;
      // The upgraded creature is the one numbered directly after the basic one. The stack keeps
      // its slot and its count.
      hero_.army.types[static_cast<size_t>(slot)] = s.creatureType + 1;
      for (size_t r = 0; r < s.costs.size(); ++r) player_.resources[r] -= s.costs[r];
      return;
    case 2:
      if (explain) Tell(TEXT_TOO_EXPENSIVE, MESSAGE_BOX_STYLE_OK);
      return;
    default:
      if (explain) Tell(TEXT_CANNOT_UPGRADE, MESSAGE_BOX_STYLE_OK);
      return;
  }
}

// Handles presses that ask for information; upgrades wait for the button's release in the
// callback. A right press shows the hero's line as a pop-up, a left press as a box with OK.
void THillFortDialog::HandleClick(const InputEvent& event) {
  const bool right = (event.modifiers & MOD_RIGHT_BUTTON) != 0;
  int id = event.item;
  if (id == PORTRAIT) {
    ShowMessageBox(HeroLine(hero_).c_str(), right ? MESSAGE_BOX_STYLE_POPUP : MESSAGE_BOX_STYLE_OK, -1, -1,
                   COMPONENT_NONE, 0, COMPONENT_NONE, 0, -1, 0, COMPONENT_NONE, 0);
    return;
  }
  // A press on a stack's count is treated as one on its picture: FIRST_COUNT + 3 becomes
  // FIRST_CREATURE + 3.
  if (id >= FIRST_COUNT && id < FIRST_COUNT + SLOTS) id -= FIRST_COUNT - FIRST_CREATURE;
  if (id < FIRST_CREATURE || id >= FIRST_CREATURE + SLOTS) return;
  const int type = slots_[static_cast<size_t>(id - FIRST_CREATURE)].creatureType;
  if (type != -1 && IsCreature(type)) ShowCreatureTypeInfo(type, INFO_X, INFO_Y, right);
}

// Returns EVENT_REWRITTEN only after replacing the event with a close command, with the result
// already stored in the window manager. Every other path consumes the event.
int HillFortCallback(InputEvent& event) {
  IdleTick();
  THillFortDialog* fort = openHillFort;
  if (!fort) return EVENT_USED;
  // The turn ran out, or the network holds a message for the screen underneath: the visit
  // ends as with OK (every upgrade is already made).
  if (standardDialogHooks.forceClose()) {
    if (heroWindowManager) heroWindowManager->resultId = THillFortDialog::OK;
    event = InputEvent{EVENT_COMMAND, CMD_CLOSE, CLOSE_ITEM, 0, 0, 0, 0, fort};
    return EVENT_REWRITTEN;
  }
  if (event.type == EVENT_MOUSE_MOVE) {
    const int id = fort->WidgetIdAt(event.x, event.y);
    // Movement within the same control ends here, which saves setting the cursor and redrawing the
    // status line on each mouse move.
    if (id == lastHoveredId) return EVENT_USED;
    lastHoveredId = id;
    std::string status;
    bool overControl = true;
    if (id == THillFortDialog::PORTRAIT) {
      status = HeroLine(fort->FortHero());
    } else if (id == THillFortDialog::UPGRADE_ALL) {
      status = GeneralText(TEXT_UPGRADE_ALL);
    } else if (id >= THillFortDialog::FIRST_CREATURE && id < THillFortDialog::FIRST_CREATURE + THillFortDialog::SLOTS) {
      status = PluralName(fort->Slot(id - THillFortDialog::FIRST_CREATURE).creatureType);
    } else if (id >= THillFortDialog::FIRST_UPGRADE && id < THillFortDialog::FIRST_UPGRADE + THillFortDialog::SLOTS) {
      status = FormatText(GeneralText(TEXT_UPGRADE_STACK),
                          PluralName(fort->Slot(id - THillFortDialog::FIRST_UPGRADE).creatureType));
    } else {
      overControl = false;
    }
    // Away from the listed controls the status text is still empty, so the same code restores the
    // plain cursor and wipes the previous line.
    if (mouseManager) mouseManager->SetCursor(overControl ? 1 : 0, CURSOR_SET_DEFAULT);
    fort->SendEvent(EVENT_COMMAND, CMD_SET_TEXT, THillFortDialog::STATUS_LINE, reinterpret_cast<intptr_t>(status.c_str()));
    if (TWidget::Screen()) fort->Redraw(true, THillFortDialog::STATUS_LINE, THillFortDialog::STATUS_LINE);
    return EVENT_USED;
  }
  if (event.type != EVENT_COMMAND) return EVENT_USED;
  if (event.subtype == CMD_PRESSED || event.subtype == CMD_RIGHT_CLICK) {
    fort->HandleClick(event);
    return EVENT_USED;
  }
  if (event.subtype != CMD_RELEASED) return EVENT_USED;
  const int id = event.item;
  if (id == THillFortDialog::UPGRADE_ALL) {
    switch (fort->UpgradeAllState()) {
      case 0: Tell(TEXT_NOTHING_TO_UPGRADE, MESSAGE_BOX_STYLE_OK); break;
      case 1:
        // State 1 means the sum of all costs is covered, so deducting slot by slot cannot run
        // short. The slots need no Refresh in between, as each is upgraded once from its own
        // stored costs.
        for (int i = 0; i < THillFortDialog::SLOTS; ++i) fort->UpgradeSlot(i, false);
        break;
      default: Tell(TEXT_ALL_TOO_EXPENSIVE, MESSAGE_BOX_STYLE_OK); break;
    }
  } else if (id >= THillFortDialog::FIRST_UPGRADE && id < THillFortDialog::FIRST_UPGRADE + THillFortDialog::SLOTS) {
    fort->UpgradeSlot(id - THillFortDialog::FIRST_UPGRADE, true);
  } else if (id == THillFortDialog::OK) {
    if (heroWindowManager) heroWindowManager->resultId = THillFortDialog::OK;
    event = InputEvent{EVENT_COMMAND, CMD_CLOSE, CLOSE_ITEM, 0, 0, 0, 0, fort};
    return EVENT_REWRITTEN;
  } else {
    return EVENT_USED;
  }
  // Spending on one stack can put others out of reach, so all slots, totals and buttons are worked
  // out again, not just the one clicked.
  fort->Refresh(true);
  if (TWidget::Screen()) fort->Redraw(true, -TWindow::ALL_IDS, TWindow::ALL_IDS);
  return EVENT_USED;
}

// Does nothing without a window manager or a current player. The current player pays for the
// upgrades. The dialog is local, so leaving this function destroys it and clears openHillFort.
void VisitHillFort(Hero& hero) {
  if (!heroWindowManager || !currentPlayer) return;
  if (mouseManager) {
    mouseManager->SetCursor(0, CURSOR_SET_ADVENTURE);
    mouseManager->Show(true);
  }
  THillFortDialog dialog(hero, *currentPlayer);
  dialog.MoveTo(-1, -1);
  dialog.Run();
}
