// Mode 4 of the marketplace: creatures of one of the hero's army slots sold for a resource. A
// hero never sells his last creature; a slot sold out becomes empty.
#include <algorithm>

#include "engine/core/FormatString.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSpriteWidget.h"
#include "screens/MarketRates.h"
#include "screens/MarketState.h"
#include "screens/TCreatureInfoDialog.h"
#include "screens/TMarketDialogs.h"
#include "world/Army.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/Game.h"
#include "world/Player.h"
#include "world/tables/CreatureTraits.h"

namespace {

constexpr int PICTURE_TYPE = 0x800;
constexpr int SPRITE_TYPE = 16;
constexpr int TEXT_UNIT = 162, TEXT_RIGHT_RESOURCES = 169, TEXT_SELL_HINT = 270, TEXT_LEFT_ARMY = 273;
constexpr int CREATURE_MARKET_TITLE = 70;  // building 21 of town type 6
constexpr int HELP_MODE_4 = 21;
constexpr int INFO_X = 119, INFO_Y = 20;

// Slots 0-2 and 3-5 make two rows of three, and slot 6 stands alone under the middle column.
// Frames, portraits and count labels all take their places from these two tables.
constexpr int PORTRAIT_X[ARMY_SLOTS] = {45, 128, 211, 45, 128, 211, 128};
constexpr int PORTRAIT_Y[ARMY_SLOTS] = {123, 123, 123, 221, 221, 221, 319};

// A creature's portrait frame in "twcrport.def".
int Portrait(int creature) { return creature + 2; }

// An id outside the table gives null, and so does the -1 that SlotType answers for an empty slot.
// Callers need only the one null test.
const CreatureTraits* TraitsOf(int creature) {
  return creature >= 0 && creature < NUM_CREATURES ? &creatureTraits[static_cast<size_t>(creature)] : nullptr;
}

// The count decides whether a slot is occupied, not the type. With no hero, or a slot out of range
// such as an offered item of -1, the answer is also -1, so a result of 0 or more proves that the
// hero exists.
int SlotType(int slot) {
  const Hero* hero = marketState.hero;
  if (!hero || slot < 0 || slot >= ARMY_SLOTS) return -1;
  const size_t s = static_cast<size_t>(slot);
  return hero->army.counts[s] > 0 ? hero->army.types[s] : -1;
}

}  // namespace

TMarketSellCreatureDialog::TMarketSellCreatureDialog(int x, int y) : TMarketDialog(x, y, MARKET_SELL_CREATURE) {
  AddBackground("TPMrkCrS.pcx");
  AddTitleAndHint(319, 47);
  Add(new TSpriteWidget(429, 457, 32, 32, WANTED_ICON, "resource.def", 0, 0, false, 0, SPRITE_TYPE));
  Add(new TSpriteWidget(128, 450, 58, 64, OFFERED_CREATURE, "twcrport.def", 0, 0, false, 0, SPRITE_TYPE));
  AddText(124, 518, 66, 20, GIVEN);
  AddText(411, 497, 66, 20, RECEIVED);
  AddText(28, 93, 257, 20, LEFT_TITLE);
  AddText(317, 139, 257, 20, RIGHT_TITLE);
  AddButton(306, 520, TRADE, "TPMrkB.def");
  AddButton(515, 451, TO_RESOURCES, "TPMrkBu5.def");
  AddButton(18, 521, TO_TRANSFER, "TPMrkBu1.def");
  AddButton(228, 520, MAXIMUM, "TPMrkBu6.def");
  AddResourceLabels(true);  // the slots' counts, moved under their portraits by the refresh
  AddResourceList(false);
  for (int s = 0; s < ARMY_SLOTS; ++s)
    Add(new TSpriteWidget(PORTRAIT_X[s], PORTRAIT_Y[s], 58, 64, SLOT_PORTRAITS + s, "twcrport.def", 0, 0, false, 0,
                          SPRITE_TYPE));
  // A frame begins 7 pixels left of its portrait and 3 above it. Being 90 high, it reaches 23
  // pixels below the 64-pixel portrait, where Refresh puts the count. The frames' ids, not the
  // portraits', are what LeftItem and OnOtherCommand turn into slots.
  for (int s = 0; s < ARMY_SLOTS; ++s)
    Add(new TPicture(PORTRAIT_X[s] - 7, PORTRAIT_Y[s] - 3, 72, 90, SLOT_FRAMES + s, "TPMrkSe4.pcx", PICTURE_TYPE));
  AddSlider();
  AddStatusBarAndOk();
}

// The frame of an empty slot answers -1 just like a foreign control, so an empty slot is no item
// to offer.
int TMarketSellCreatureDialog::LeftItem(int id) const {
  const int s = id - SLOT_FRAMES;
  return s >= 0 && s < ARMY_SLOTS && SlotType(s) >= 0 ? s : -1;
}

int TMarketSellCreatureDialog::RightItem(int id) const {
  return id >= RIGHT_FRAMES && id < RIGHT_FRAMES + 7 ? id - RIGHT_FRAMES : -1;
}

// Stores the rate in marketState, where Refresh reads it for the hint and the preview. Without a
// hero the rate and the maximum are both 0.
void TMarketSellCreatureDialog::ChooseRate() {
  MarketState& m = marketState;
  const TradeRate t = m.hero ? GetCreatureTradeRate(*m.hero, m.offered, m.wanted, m.marketCount) : TradeRate{0, 1, 0};
  m.rate = t.rate;
  m.rateDirection = t.rateDirection;
  m.maxAmount = t.maxAmount;
}

// Every check comes before the first write, so a false answer leaves army and resources as they
// were.
bool TMarketSellCreatureDialog::Trade() {
  MarketState& m = marketState;
  if (!m.hero || !currentPlayer || SlotType(m.offered) < 0 || m.wanted < 0 || m.wanted >= 7) return false;
  Army& army = m.hero->army;
  const size_t s = static_cast<size_t>(m.offered);
  // The rate again from the army as it stands: the creatures sold must be there, and the last
  // creature of the hero stays.
  const TradeRate t = GetCreatureTradeRate(*m.hero, m.offered, m.wanted, m.marketCount);
  // A rate of 0 or less means no trade for this pair. The amount must lie between 1 and the
  // maximum just worked out, not the one ChooseRate stored earlier.
  if (t.rate <= 0 || m.amount < 1 || m.amount > t.maxAmount) return false;
  const TradeAmounts a = AmountsOfTrade(t, m.amount);
  if (a.given > SellableCreatures(army, m.offered)) return false;
  army.counts[s] -= static_cast<int32_t>(a.given);
  // Count and type are cleared together, so a slot sold out holds 0 and -1. Selling 5 of 5 ends
  // here; selling 4 of 5 leaves the type alone.
  if (army.counts[s] <= 0) {
    army.counts[s] = 0;
    army.types[s] = -1;
  }
  // The index is in range because wanted was checked against 0-6 at the top.
  AddTo(currentPlayer->resources[static_cast<size_t>(m.wanted)], a.received);
  return true;
}

// Handles just the right click on an occupied slot's frame, which opens the creature's
// information. For anything else false tells the caller that the command was not taken.
bool TMarketSellCreatureDialog::OnOtherCommand(InputEvent& event) {
  const int s = event.item - SLOT_FRAMES;
  if (event.subtype != CMD_RIGHT_CLICK || s < 0 || s >= ARMY_SLOTS || !marketState.hero || SlotType(s) < 0)
    return false;
  OpenCreatureInfo(marketState.hero->army, s, marketState.hero, nullptr, INFO_X, INFO_Y, false, true);
  return true;
}

void TMarketSellCreatureDialog::Refresh(bool redraw) {
  const MarketState& m = marketState;
  const bool complete = m.offered >= 0 && m.wanted >= 0;
  const int creature = SlotType(m.offered);
  const CreatureTraits* traits = TraitsOf(creature);
  std::string hint = IdleHint();
  if (complete) {
    const char* singular = traits ? traits->nameSingular.c_str() : "";
    const char* plural = traits ? traits->namePlural.c_str() : "";
    // Direction 1 means one creature brings m.rate units: rate 3 fills in 3 units for 1 creature.
    // Otherwise m.rate creatures bring one unit: rate 4 fills in 1 unit for 4 creatures, with the
    // plural name.
    hint = m.rateDirection == 1
               ? FormatText(GeneralText(TEXT_SELL_HINT), m.rate, UnitWord(m.rate), ResourceName(m.wanted), 1, singular)
               : FormatText(GeneralText(TEXT_SELL_HINT), 1, GeneralText(TEXT_UNIT), ResourceName(m.wanted), m.rate,
                            m.rate > 1 ? plural : singular);
  }
  const std::string heroName = m.hero ? m.hero->name : "";
  // The title stays empty when the name table is too short for this building or has no entry for
  // it.
  const char* title = SPECIAL_BUILDING_COUNT > CREATURE_MARKET_TITLE && specialBuildingNames[CREATURE_MARKET_TITLE]
                          ? specialBuildingNames[CREATURE_MARKET_TITLE]
                          : "";
  ShowHintAndTitles(hint, title, FormatText(GeneralText(TEXT_LEFT_ARMY), heroName.c_str()),
                    GeneralText(TEXT_RIGHT_RESOURCES));
  ShowPreview(complete, {GIVEN, OFFERED_CREATURE, WANTED_ICON, RECEIVED});
  if (complete) {
    const TradeAmounts a = AmountsOfTrade({m.rate, m.rateDirection, m.maxAmount}, m.amount);
    SetFrame(OFFERED_CREATURE, Portrait(creature));
    SetText(GIVEN, Number(a.given));
    SetFrame(WANTED_ICON, m.wanted);
    SetText(RECEIVED, Number(a.received));
  }
  // Each slot's controls are set afresh from the army, so a slot emptied by a trade loses its
  // portrait and count on the next refresh. The last step leaves the frame visible on the offered
  // slot alone.
  for (int s = 0; s < ARMY_SLOTS; ++s) {
    HideControl(SLOT_FRAMES + s);
    const int type = SlotType(s);
    if (type < 0) {
      HideControl(SLOT_PORTRAITS + s);
      HideControl(SLOT_LABELS + s);
    } else {
      Activate(SLOT_FRAMES + s, true);
      SetFrame(SLOT_PORTRAITS + s, Portrait(type));
      ShowControl(SLOT_PORTRAITS + s);
      // The hero needs no test here: SlotType answers a type only when there is one.
      SetText(SLOT_LABELS + s, Number(m.hero->army.counts[static_cast<size_t>(s)]));
      ShowControl(SLOT_LABELS + s);
      // The label goes 68 pixels below the portrait's top, which is 4 below its lower edge.
      if (TWidget* label = Control(SLOT_LABELS + s)) {
        label->x = static_cast<int16_t>(PORTRAIT_X[s] - 4);
        label->y = static_cast<int16_t>(PORTRAIT_Y[s] + 68);
      }
    }
    SetVisible(SLOT_FRAMES + s, s == m.offered);
  }
  // Each resource shows its own rate for the offered creature. Four creatures for one unit reads
  // "1/4", three units for one creature reads "3", and a rate of 1 reads "1" in either direction.
  // With nothing offered or no trade possible the label is blank.
  ShowRightResources([&m](int r) -> std::string {
    if (m.offered < 0 || !m.hero) return "";
    const TradeRate t = GetCreatureTradeRate(*m.hero, m.offered, r, m.marketCount);
    if (t.rate <= 0) return "";
    return t.rateDirection == 0 && t.rate != 1 ? "1/" + Number(t.rate) : Number(t.rate);
  });
  Finish(redraw);
}

std::string TMarketSellCreatureDialog::StatusText(int id) const {
  switch (id) {
    case TRADE: return HelpCaption(HELP_MODE_4, 0);
    case MAXIMUM: return HelpCaption(HELP_MODE_4, 1);
    case TO_RESOURCES: return HelpCaption(HELP_MODE_4, 2);
    case TO_TRANSFER: return HelpCaption(HELP_MODE_4, 3);
    case OK: return HelpCaption(HELP_MODE_4, 4);
    default: break;
  }
  if (const int r = RightItem(id); r >= 0) return ResourceName(r);
  if (id >= SLOT_FRAMES && id < SLOT_FRAMES + ARMY_SLOTS) {
    // An empty slot gives type -1, hence null traits and an empty status text.
    const CreatureTraits* traits = TraitsOf(SlotType(id - SLOT_FRAMES));
    return traits ? traits->namePlural : "";
  }
  return "";
}
