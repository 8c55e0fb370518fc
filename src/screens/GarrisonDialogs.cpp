/*
 * Runs a two-strip exchange that edits the armies through pointers its caller supplies. The
 * constructor puts both strips into the shared exchange state and the destructor takes them out
 * again. In between, pointer moves make UpdateStatusBar record the slot and ask the installed
 * rules for a text and a pending action; a press then has those rules carry out that action, so it
 * depends on the hover before it. The derived dialogs add their titles and small extras, and the
 * functions at the end open them modally.
 */
#include "screens/GarrisonDialogs.h"

#include <string>

#include "engine/core/FormatString.h"
#include "engine/core/ScanCodes.h"
#include "engine/gfx/Font.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/MouseManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "screens/ArmyExchange.h"
#include "screens/Recruitment.h"  // CreatureCountName
#include "world/Army.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/MapRecords.h"
#include "world/tables/CreatureTraits.h"

namespace {

constexpr int TEXT_WHITE = 1;
constexpr int TEXT_GOLD = 4;
constexpr int TEXT_TITLE = 7;
// These positions are relative to the dialog. Slot 3 stands at x 92 + 62 * 3 = 278.
constexpr int UPPER_Y = 126, LOWER_Y = 222, STRIP_X = 28, SLOT_X = 92, SLOT_STEP = 62;
constexpr int UPPER_MARKS = 115, LOWER_MARKS = 140, LOWER_PORTRAIT = 124;
constexpr int TEXT_GARRISON_TITLE = 595;
constexpr int TEXT_OFFERED_TITLE = 36;
constexpr int COMMAND_SPLIT_STACK = 0;  // "TCommand.txt": split the named stack
constexpr int COMMAND_SPLIT_NOTHING = 3;

// The strip and slot of a slot mark, or null.
TArmyStrip* StripOfMark(TGarrisonDialog& d, int id, int& slot) {
  if (id >= UPPER_MARKS && id < UPPER_MARKS + ARMY_SLOTS) {
    slot = id - UPPER_MARKS;
    return &d.upperStrip;
  }
  if (id >= LOWER_MARKS && id < LOWER_MARKS + ARMY_SLOTS) {
    slot = id - LOWER_MARKS;
    return &d.lowerStrip;
  }
  return nullptr;
}

// The control the pointer is over, dimmed ones included (the dimmed split button explains
// itself); -1 for none.
int ControlUnderPointer(TWindow& window, const InputEvent& event) {
  // A copy is dispatched because the window rewrites the event it is given, and the caller still
  // needs the original.
  InputEvent probe = event;
  return window.DispatchEvent(probe) == EVENT_REWRITTEN && probe.type == EVENT_MOUSE_MOVE ? probe.item : -1;
}

// Gives -1 when no stack is selected, which includes a selected owner picture (slot -1) and a
// strip without an army.
int SelectedType(const ArmyExchangeState& s) {
  if (!s.sourceStrip || !s.sourceStrip->army || s.sourceSlot < 0 || s.sourceSlot >= ARMY_SLOTS) return -1;
  return s.sourceStrip->army->types[static_cast<size_t>(s.sourceSlot)];
}

// The control is only created and owned here. The derived constructors run after the base has
// attached its widgets, so they must add it themselves, finding it as the last entry of controls.
void Title(TWindow* w, const std::string& text, const char* font) {
  w->Own(new TTextWidget(0, 20, TGarrisonDialog::WIDTH, 30, text.c_str(), font, TEXT_TITLE, GARRISON_TITLE,
                         TEXT_ALIGN_CENTRE, 0));
}

}  // namespace

TGarrisonDialog::TGarrisonDialog(Hero* h, int owner, Army* army)
    : TStandardDialog(X, Y, WIDTH, HEIGHT, WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW), hero(h) {
  auto sprite = [this](int id, int x, int y, const char* name, int frame) {
    Own(new TSpriteWidget(x, y, 58, 64, id, name, frame, 0, false, 0, 0));
  };
  auto count = [this](int id, int x, int y) {
    Own(new TTextWidget(x, y, 58, 20, "", "Verd10B.fnt", TEXT_GOLD, id, TEXT_ALIGN_RIGHT, 0));
  };
  Own(new TPicture(0, 0, WIDTH, HEIGHT, GARRISON_BACKGROUND, "garrison.pcx", 0));
  sprite(100, STRIP_X, UPPER_Y, "crest58.def", 0);
  Own(new TPicture(STRIP_X, LOWER_Y, 58, 64, LOWER_PORTRAIT, nullptr, 0));
  for (int i = 0; i < ARMY_SLOTS; ++i) sprite(101 + i, SLOT_X + SLOT_STEP * i, UPPER_Y, "twcrport.def", 0);
  for (int i = 0; i < ARMY_SLOTS; ++i) count(108 + i, SLOT_X + SLOT_STEP * i, 175);
  // The marks share the coordinates of the slot pictures and are created after them; their ids are
  // the ones StripOfMark recognises.
  for (int i = 0; i < ARMY_SLOTS; ++i) sprite(UPPER_MARKS + i, SLOT_X + SLOT_STEP * i, UPPER_Y, "twcrport.def", 1);
  for (int i = 0; i < ARMY_SLOTS; ++i) sprite(126 + i, SLOT_X + SLOT_STEP * i, LOWER_Y, "twcrport.def", 0);
  for (int i = 0; i < ARMY_SLOTS; ++i) count(133 + i, SLOT_X + SLOT_STEP * i, 271);
  for (int i = 0; i < ARMY_SLOTS; ++i) sprite(LOWER_MARKS + i, SLOT_X + SLOT_STEP * i, LOWER_Y, "twcrport.def", 1);
  Own(new TPicture(7, 369, 535, 19, GARRISON_STATUS_BAR_PICTURE, "TStatBar.pcx", 0));
  Own(new TTextWidget(0, 369, WIDTH, 19, "", "smalfont.fnt", TEXT_GOLD, GARRISON_STATUS_BAR, TEXT_ALIGN_CENTRE, 0));
  Own(new TButton(88, 314, 64, 32, GARRISON_SPLIT, "iDv6432.def", 0, 1, false, 0, 0))->AddHotKey(SCAN_D);
  Own(new TButton(399, 314, 64, 30, GARRISON_OK, "iOK6432.def", 0, 1, true, 0, 0))->AddHotKey(SCAN_ENTER);
  AttachAllWidgets();
  SendEvent(EVENT_COMMAND, CMD_SET_PLAYER_COLOUR, GARRISON_BACKGROUND, game ? game->GetLocalPlayerIndex() : 0);

  // The state is shared with other screens, so any selection, hover or split mode left there is
  // cleared before this dialog's strips go in.
  ArmyExchangeState& s = GetArmyExchange().State();
  s.splitMode = false;
  s.hoverStrip = s.sourceStrip = s.targetStrip = nullptr;
  s.hoverSlot = s.sourceSlot = s.targetSlot = STRIP_NONE;
  s.pendingAction = EXCHANGE_NONE;
  SetWidgetFlags(GARRISON_SPLIT, WIDGET_NO_HIT);

  // The strips take screen coordinates, unlike the widgets above: the upper one starts at 125 + 28
  // = 153 across and 102 + 126 = 228 down.
  upperStrip.Init(X + STRIP_X, Y + UPPER_Y, 0, STRIP_OWNER_CREST, owner, owner, army, false, this);
  // Without a hero the lower strip has no army, so UpdateStatusBar offers no exchange on its
  // slots.
  if (hero)
    lowerStrip.Init(X + STRIP_X, Y + LOWER_Y, 1, STRIP_OWNER_PORTRAIT, hero->portrait, hero->owner, &hero->army, false,
                    this, hero->id);
  else
    lowerStrip.Init(X + STRIP_X, Y + LOWER_Y, 1, STRIP_OWNER_PORTRAIT, -1, -1, nullptr, false, this);
  s.garrisonStrip = &upperStrip;
  s.visitorStrip = &lowerStrip;
}

TGarrisonDialog::~TGarrisonDialog() {
  ArmyExchangeState& s = GetArmyExchange().State();
  // The strips are members and die with the dialog, so no shared pointer may go on naming them.
  // Each is cleared only if it still points here, which leaves strips installed by another screen
  // alone.
  if (s.garrisonStrip == &upperStrip) s.garrisonStrip = nullptr;
  if (s.visitorStrip == &lowerStrip) s.visitorStrip = nullptr;
  for (TArmyStrip** p : {&s.sourceStrip, &s.targetStrip, &s.hoverStrip})
    if (*p == &upperStrip || *p == &lowerStrip) *p = nullptr;
  DeleteWidgets();
}

int TGarrisonDialog::HandleEvent(InputEvent& event) {
  // The base dialog sees the event first; only what it leaves unused is treated as an exchange.
  const int answer = TStandardDialog::HandleEvent(event);
  if (answer != EVENT_UNUSED) return answer;
  ArmyExchange& exchange = GetArmyExchange();
  ArmyExchangeState& s = exchange.State();

  if (event.type == EVENT_MOUSE_MOVE) {
    const int id = ControlUnderPointer(*this, event);
    // The text is rebuilt only on a change. Modifiers count as well as the control, since pressing
    // a key over the same slot can turn a move into a split.
    if (id != lastStatusId || event.modifiers != lastStatusModifiers) {
      lastStatusId = id;
      lastStatusModifiers = event.modifiers;
      UpdateStatusBar(event);
    }
    return EVENT_USED;
  }
  if (event.type != EVENT_COMMAND) return EVENT_USED;

  int slot = STRIP_NONE;
  TArmyStrip* strip = StripOfMark(*this, event.item, slot);
  const bool right = (event.modifiers & MOD_RIGHT_BUTTON) != 0;
  if (event.subtype == CMD_PRESSED && !right && (strip || event.item == LOWER_PORTRAIT)) {
    // The action was chosen by the last status update. It may change the selection, so the status
    // is worked out again at once and a second press without a pointer move gets a fresh action.
    exchange.DoExchangeAction(s.pendingAction, true, this);
    UpdateStatusBar(event);
  } else if (event.subtype == CMD_RELEASED && event.item == GARRISON_SPLIT) {
    // This only arms the split; the mode is passed to the rules when the pointer next reaches a
    // target slot.
    s.splitMode = true;
    upperStrip.Refresh(SelectedType(s));
    lowerStrip.Refresh(SelectedType(s));
  } else if ((event.subtype == CMD_RIGHT_CLICK || (event.subtype == CMD_PRESSED && right)) && strip) {
    s.hoverStrip = strip;
    s.hoverSlot = slot;
    // Empty slots open no window. The hero goes along only for the lower strip, because the upper
    // army is not his.
    if (strip->army && strip->army->types[static_cast<size_t>(slot)] >= 0 &&
        strip->army->counts[static_cast<size_t>(slot)] > 0)
      creatureWindowCalls.showStackPopup(*strip->army, slot, strip == &lowerStrip ? hero : nullptr);
  }
  return EVENT_USED;
}

// Works from the control stored by the last pointer move, not from the event's own item; the event
// supplies only the modifiers. That lets HandleEvent call it after a press as well.
void TGarrisonDialog::UpdateStatusBar(InputEvent& event) {
  ArmyExchange& exchange = GetArmyExchange();
  ArmyExchangeState& s = exchange.State();
  // Resetting first means that a control with no branch of its own leaves nothing for a press to
  // carry out.
  s.pendingAction = EXCHANGE_NONE;
  const int id = lastStatusId;
  int slot = STRIP_NONE;
  TArmyStrip* strip = StripOfMark(*this, id, slot);
  if (strip && strip->army) {
    // A selected stack leads to an exchange only if its strip belongs to the current player;
    // otherwise the slot is described on its own.
    if (s.sourceSlot >= 0 && s.sourceStrip && s.sourceStrip->ownerPlayer == currentPlayerIndex) {
      s.targetStrip = strip;
      s.targetSlot = slot;
      // Split mode or either of the two lowest modifier bits asks for a split.
      exchange.DescribeSlotExchange(s.splitMode || (event.modifiers & 3) != 0, exchangeFlag);
    } else {
      exchange.DescribeSlot(strip, slot, exchangeFlag);
    }
  } else if (id == LOWER_PORTRAIT) {
    // The portrait becomes the target with the owner slot, and a press on it reaches the rules
    // through the same path as a slot.
    s.targetStrip = &lowerStrip;
    s.targetSlot = STRIP_OWNER_SLOT;
    s.pendingAction = EXCHANGE_HERO_SCREEN;
    s.statusText.clear();
  } else if (id == GARRISON_SPLIT) {
    const int type = SelectedType(s);
    if (s.sourceSlot < 0 || type < 0)
      s.statusText = townCommandText[COMMAND_SPLIT_NOTHING] ? townCommandText[COMMAND_SPLIT_NOTHING] : "";
    else
      s.statusText = FormatTextWith(townCommandText[COMMAND_SPLIT_STACK], {CreatureCountName(type, 2)});
  } else {
    s.statusText.clear();
  }
  SendEvent(EVENT_COMMAND, CMD_SET_TEXT, GARRISON_STATUS_BAR, reinterpret_cast<intptr_t>(s.statusText.c_str()));
  // Until the dialog is shown only the text is set; there is nothing on the screen to redraw.
  if (!shown) return;
  Redraw(false, GARRISON_STATUS_BAR_PICTURE, GARRISON_STATUS_BAR);
  // The rectangle matches the status bar picture, moved from dialog to screen coordinates.
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(x + 7, y + 369, 535, 19);
}

TMapGarrisonDialog::TMapGarrisonDialog(Hero* h, int owner, Army* army) : TGarrisonDialog(h, owner, army) {
  Title(this, GeneralText(TEXT_GARRISON_TITLE), "bigfont.fnt");
  AddWidget(controls.back(), -1);
  AddWidget(Own(new TSpriteWidget(190, 50, 128, 64, GARRISON_PICTURE, "AVCgar10.def", 0, 0, false, 0, 0)), -1);
}

TMapGarrisonDialog::~TMapGarrisonDialog() = default;

namespace {
// Names the first stack that has both a type and a positive count, so an empty slot 0 is passed
// over for slot 1. Without such a stack the title is empty.
std::string OfferedTitle(const Army* army) {
  if (!army) return "";
  for (int i = 0; i < ARMY_SLOTS; ++i)
    if (army->types[static_cast<size_t>(i)] >= 0 && army->counts[static_cast<size_t>(i)] > 0)
      return FormatTextWith(GeneralText(TEXT_OFFERED_TITLE),
                            {CreatureCountName(army->types[static_cast<size_t>(i)], army->counts[static_cast<size_t>(i)])});
  return "";
}
}  // namespace

TCreatureExchangeDialog::TCreatureExchangeDialog(Hero* h, Army* army)
    : TGarrisonDialog(h, h ? h->owner : -1, army) {
  // The base constructor runs with the flag still false; from here on it goes to the rules with
  // each slot description.
  exchangeFlag = true;
  // The title is worked out once, so it keeps naming the first stack even after that stack has
  // been moved.
  Title(this, OfferedTitle(army), "medfont.fnt");
  AddWidget(controls.back(), -1);
}

TCreatureExchangeDialog::~TCreatureExchangeDialog() = default;

void OpenMapGarrison(Hero* hero, Garrison* garrison) {
  if (!hero || !garrison) return;
  // The dialog gets the garrison's own army, so exchanges change the map record directly.
  TMapGarrisonDialog dialog(hero, garrison->owner, &garrison->army);
  dialog.RunModal(false);
}

void OfferArmyToHero(Hero* hero, Army* army) {
  if (!hero || !army) return;
  if (mouseManager) {
    mouseManager->SetCursor(0, CURSOR_SET_ADVENTURE);
    mouseManager->Show(true);
  }
  TCreatureExchangeDialog dialog(hero, army);
  dialog.RunModal(false);
}

void OfferCreaturesToHero(Hero* hero, int type, int count) {
  if (type < 0 || type >= NUM_CREATURES || count <= 0) return;
  // This army lives only for the call. That is long enough because the dialog runs modally and is
  // destroyed before OfferArmyToHero returns.
  Army offered;
  offered.AddCreatures(type, count, 0);
  OfferArmyToHero(hero, &offered);
}
