// Modes 2 and 3 of the marketplace: an artifact bought from a merchant's stock, and one of the
// hero's artifacts sold. A purchase is paid only when the artifact can reach the hero (a free
// slot it fits, or room in the backpack); worn slots 13-17 (the war machines, the catapult and
// the spell book) are never for sale.
#include <algorithm>

#include "engine/core/FormatString.h"
#include "engine/core/ScanCodes.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSpriteWidget.h"
#include "screens/MarketRates.h"
#include "screens/MarketState.h"
#include "screens/THeroScreen.h"
#include "screens/TMarketDialogs.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/Game.h"
#include "world/Player.h"
#include "world/tables/ArtifactTraits.h"

namespace {

constexpr int PICTURE_TYPE = 0x800;
constexpr int SPRITE_TYPE = 16;
constexpr int BUTTON_TYPE = 2;
constexpr int TEXT_NOT_FOR_SALE = 22, TEXT_BACKPACK_FULL = 153;
constexpr int TEXT_RIGHT_RESOURCES = 169, TEXT_BUY_HINT = 268, TEXT_SELL_HINT = 269;
constexpr int TEXT_LEFT_RESOURCES = 271, TEXT_LEFT_ARTIFACTS = 272, TEXT_MAP_MERCHANT = 350;
constexpr int MERCHANT_TITLE_BUILDING = 22;  // the artifact merchant of town type 2
constexpr int HELP_MODE_2 = 19, HELP_MODE_3 = 20;
constexpr int FIRST_KEPT_SLOT = 13, LAST_KEPT_SLOT = 17, SPELL_BOOK_PLACE = 17;
// The number of backpack artifacts on screen at once. With more than this, the row scrolls and
// wraps around.
constexpr int VISIBLE_BACKPACK = 5;

// The seven stock places by index: two rows of three and the last one centred below. STOCK_X and
// STOCK_Y are read with the same index.
constexpr int STOCK_X[7] = {341, 424, 506, 341, 424, 506, 424};
constexpr int STOCK_Y[7] = {182, 182, 182, 261, 261, 261, 340};
// Screen corners of the hero's places, read with the same index as PLACE_Y. The last five entries,
// all at y 411 and 46 pixels apart, form the backpack row between the two scroll buttons; those
// before it are worn slots.
constexpr int PLACE_X[23] = {148, 207, 148, 22,  201, 148, 70,  249, 154, 22, 38, 54,
                             70,  203, 249, 249, 249, 249, 42,  88,  134, 180, 226};
constexpr int PLACE_Y[23] = {76,  288, 126, 115, 230, 177, 115, 230, 341, 189, 239, 290,
                             341, 76,  76,  122, 168, 357, 411, 411, 411, 411, 411};

// Returns 0 for -1 and other bad ids, so the result of StockArtifact can be passed in without a
// test.
int32_t CostOf(int artifact) {
  return artifact >= 0 && artifact < NUM_ARTIFACTS ? artifactTraits[static_cast<size_t>(artifact)].cost : 0;
}

std::string MerchantTitle() {
  return SPECIAL_BUILDING_COUNT > MERCHANT_TITLE_BUILDING && specialBuildingNames[MERCHANT_TITLE_BUILDING]
             ? specialBuildingNames[MERCHANT_TITLE_BUILDING]
             : "";
}

// Takes a place on the screen. Negative numbers give false, so an unselected side or an id below
// the frames can be tested directly.
bool KeptSlot(int place) { return place >= FIRST_KEPT_SLOT && place <= LAST_KEPT_SLOT; }

}  // namespace

// --- Mode 2 ---

TMarketBuyArtifactDialog::TMarketBuyArtifactDialog(int x, int y) : TMarketDialog(x, y, MARKET_BUY_ARTIFACT) {
  AddBackground("TPMrkAbS.pcx");
  AddTitleAndHint(319, 50);
  // The sprites here start with frame 0 as a placeholder; Refresh sets the real frame before it
  // shows a completed selection.
  Add(new TSpriteWidget(141, 457, 32, 32, OFFERED_ICON, "resource.def", 0, 0, false, 0, SPRITE_TYPE));
  Add(new TSpriteWidget(424, 448, 44, 44, WANTED_ARTIFACT, "artifact.def", 0, 0, false, 0, SPRITE_TYPE));
  AddText(124, 497, 66, 20, GIVEN);
  AddText(411, 497, 66, 20, RECEIVED);
  AddText(28, 140, 257, 20, LEFT_TITLE);
  AddText(317, 139, 257, 20, RIGHT_TITLE);
  AddButton(268, 520, TRADE, "TPMrkB.def");
  AddButton(515, 451, TO_RESOURCES, "TPMrkBu5.def");
  AddButton(18, 521, TO_TRANSFER, "TPMrkBu1.def");
  AddButton(18, 451, TO_SELL_ARTIFACT, "TPMrkBu3.def");
  AddResourceList(true);
  // The stock sprites take the position of the right-hand resource icons. That is why only the
  // labels and frames of the right list are added below, and not its icons.
  for (int j = 0; j < 7; ++j)
    Add(new TSpriteWidget(STOCK_X[j], STOCK_Y[j], 44, 44, STOCK + j, "artifact.def", 0, 0, false, 0, SPRITE_TYPE));
  AddResourceLabels(false);
  AddResourceFrames(false);
  // This call must stay last, because it also attaches all the widgets added so far.
  AddStatusBarAndOk();
}

// One value, -1, covers a missing stock, a place outside 0-6, a place already sold and an unknown
// artifact id, so callers need just one test.
int TMarketBuyArtifactDialog::StockArtifact(int place) const {
  const ArtifactStock* stock = marketState.stock;
  if (!stock || place < 0 || place >= 7) return -1;
  const int a = (*stock)[static_cast<size_t>(place)];
  return a >= 0 && a < NUM_ARTIFACTS ? a : -1;
}

int TMarketBuyArtifactDialog::LeftItem(int id) const {
  return id >= LEFT_FRAMES && id < LEFT_FRAMES + 7 ? id - LEFT_FRAMES : -1;
}

// An empty place cannot be selected: the press then falls through to OnOtherCommand.
int TMarketBuyArtifactDialog::RightItem(int id) const {
  const int j = id - RIGHT_FRAMES;
  return j >= 0 && j < 7 && StockArtifact(j) >= 0 ? j : -1;
}

// The amount is 1 or 0, since one artifact is bought at a time. At a rate of 40, holding 40 gives
// 1 and holding 39 gives 0, and with 0 Refresh leaves the trade button unclickable.
void TMarketBuyArtifactDialog::ChooseRate() {
  MarketState& m = marketState;
  const int32_t held = Held(m.offered);
  const TradeRate t = ArtifactPurchaseRate(m.offered, CostOf(StockArtifact(m.wanted)), m.marketCount, held);
  m.rate = t.rate;
  m.rateDirection = 0;
  m.maxAmount = t.maxAmount;
  m.amount = t.rate > 0 && held >= t.rate ? 1 : 0;
}

// Works out price and holdings afresh instead of relying on the stored m.rate. Every refusal
// returns before anything is changed, so a false result leaves resources, hero and stock as they
// were.
bool TMarketBuyArtifactDialog::Trade() {
  MarketState& m = marketState;
  const int artifact = StockArtifact(m.wanted);
  if (!m.hero || !currentPlayer || artifact < 0 || m.offered < 0 || m.offered >= 7) return false;
  const int32_t held = Held(m.offered);
  const TradeRate t = ArtifactPurchaseRate(m.offered, CostOf(artifact), m.marketCount, held);
  if (!TradeAllowed(t, 1, held)) return false;
  // This test must come before the payment, or a hero with no room would pay and get nothing.
  if (!HeroCanTakeArtifact(*m.hero, artifact)) {
    ShowMessageBox(GeneralText(TEXT_BACKPACK_FULL), MESSAGE_BOX_STYLE_OK, -1, -1, COMPONENT_NONE, 0, COMPONENT_NONE,
                   0, -1, 0, COMPONENT_NONE, 0);
    return false;
  }
  // The price is widened to 64 bits before it is negated, and AddTo clamps the sum.
  AddTo(currentPlayer->resources[static_cast<size_t>(m.offered)], -int64_t{t.rate});
  m.hero->GiveArtifact(Artifact{artifact, -1}, true);
  (*m.stock)[static_cast<size_t>(m.wanted)] = -1;
  // True tells the shared HandleEvent to clear both selections. The stock place has just been
  // emptied, so a selection kept on it would point at nothing.
  return true;
}

bool TMarketBuyArtifactDialog::OnOtherCommand(InputEvent& event) {
  if (event.subtype != CMD_RIGHT_CLICK) return false;
  // An item below RIGHT_FRAMES gives a negative place and so -1, which makes this lookup harmless
  // before the range test on the next line.
  const int artifact = StockArtifact(event.item - RIGHT_FRAMES);
  if (event.item < RIGHT_FRAMES || event.item >= RIGHT_FRAMES + 7 || artifact < 0) return false;
  ShowArtifactInfo(Artifact{artifact, -1}, true);
  return true;
}

// Rebuilds the whole dialog from marketState and keeps nothing of its own, so it can follow any
// change of selection. When only one side is chosen, the idle hint replaces the offer and the
// preview disappears.
void TMarketBuyArtifactDialog::Refresh(bool redraw) {
  const MarketState& m = marketState;
  const bool complete = m.offered >= 0 && m.wanted >= 0;
  const int wanted = StockArtifact(m.wanted);
  const std::string hint = complete ? FormatText(GeneralText(TEXT_BUY_HINT), ArtifactName(wanted), m.rate,
                                                 UnitWord(m.rate), ResourceName(m.offered))
                                    : IdleHint();
  ShowHintAndTitles(hint, m.source == MARKET_FROM_MERCHANT ? GeneralText(TEXT_MAP_MERCHANT) : MerchantTitle(),
                    GeneralText(TEXT_LEFT_RESOURCES), GeneralText(TEXT_RIGHT_RESOURCES));
  // A pair the player cannot pay for has amount 0. Its price is still explained in the hint, but
  // the trade button takes no clicks.
  if (complete && m.amount != 0) Enable(TRADE);
  else NoHit(TRADE);
  for (int id : {static_cast<int>(OFFERED_ICON), static_cast<int>(GIVEN), static_cast<int>(WANTED_ARTIFACT),
                 static_cast<int>(RECEIVED)}) {
    if (complete) ShowControl(id);
    else HideControl(id);
  }
  // A merchant met on the map has no other modes to switch to here, so the three mode buttons are
  // hidden.
  for (int id : {static_cast<int>(TO_RESOURCES), static_cast<int>(TO_TRANSFER), static_cast<int>(TO_SELL_ARTIFACT)}) {
    if (m.source == MARKET_FROM_MERCHANT) HideControl(id);
    else Enable(id);
  }
  if (complete) {
    SetFrame(OFFERED_ICON, m.offered);
    // The resource side is the price times the amount, multiplied in 64 bits. An unaffordable pair
    // therefore shows 0 given for 0 received.
    SetText(GIVEN, Number(int64_t{m.amount} * m.rate));
    SetFrame(WANTED_ARTIFACT, wanted);
    SetText(RECEIVED, Number(m.amount));
  }
  ShowPlayerResources();
  for (int j = 0; j < 7; ++j) {
    const int a = StockArtifact(j);
    if (a >= 0) {
      SetFrame(STOCK + j, a);
      ShowControl(STOCK + j);
      std::string label;
      // The price reads as one artifact for so many units, for example "1/12". Holdings are passed
      // as 0 because only the rate is used here, not the maximum amount.
      if (m.offered >= 0) label = "1/" + Number(ArtifactPurchaseRate(m.offered, CostOf(a), m.marketCount, 0).rate);
      SetText(RIGHT_LABELS + j, label);
      ShowControl(RIGHT_LABELS + j);
      // The frame is the click target, so it becomes active wherever there is an artifact, even
      // though it is drawn only around the chosen one.
      Activate(RIGHT_FRAMES + j, true);
    } else {
      HideControl(STOCK + j);
      HideControl(RIGHT_LABELS + j);
      Activate(RIGHT_FRAMES + j, false);
    }
    // Comes after the branches because visibility depends on the selection alone. With wanted at
    // -1, no frame is shown.
    SetVisible(RIGHT_FRAMES + j, j == m.wanted);
  }
  Finish(redraw);
}

std::string TMarketBuyArtifactDialog::StatusText(int id) const {
  switch (id) {
    case TRADE: return HelpCaption(HELP_MODE_2, 0);
    case TO_RESOURCES: return HelpCaption(HELP_MODE_2, 1);
    case TO_TRANSFER: return HelpCaption(HELP_MODE_2, 2);
    case TO_SELL_ARTIFACT: return HelpCaption(HELP_MODE_2, 3);
    case OK: return HelpCaption(HELP_MODE_2, 4);
    default: break;
  }
  if (const int r = LeftItem(id); r >= 0) return ResourceName(r);
  if (id >= RIGHT_FRAMES && id < RIGHT_FRAMES + 7) return ArtifactName(StockArtifact(id - RIGHT_FRAMES));
  return "";
}

// --- Mode 3 ---

TMarketSellArtifactDialog::TMarketSellArtifactDialog(int x, int y) : TMarketDialog(x, y, MARKET_SELL_ARTIFACT) {
  AddBackground("TPMrkAsS.pcx");
  AddTitleAndHint(319, 50);
  Add(new TSpriteWidget(429, 480, 32, 32, WANTED_ICON, "resource.def", 0, 0, false, 0, SPRITE_TYPE));
  Add(new TSpriteWidget(135, 469, 44, 44, OFFERED_ARTIFACT, "artifact.def", 0, 0, false, 0, SPRITE_TYPE));
  AddText(124, 519, 66, 20, GIVEN);
  AddText(411, 520, 66, 20, RECEIVED);
  AddText(28, 48, 257, 20, LEFT_TITLE);
  AddText(317, 139, 257, 20, RIGHT_TITLE);
  AddButton(268, 520, TRADE, "TPMrkB.def");
  AddButton(515, 471, TO_RESOURCES, "TPMrkBu5.def");
  AddButton(18, 521, TO_TRANSFER, "TPMrkBu1.def");
  AddButton(18, 471, TO_BUY_ARTIFACT, "TPMrkBu2.def");
  AddResourceList(false);
  for (int k = 0; k < PLACES; ++k)
    Add(new TSpriteWidget(PLACE_X[k], PLACE_Y[k], 44, 44, PLACE_SPRITES + k, "artifact.def", 0, 0, false, 0,
                          SPRITE_TYPE));
  // The left and right arrow keys work as hot keys of the two scroll buttons.
  Add(new TButton(18, 410, 22, 46, SCROLL_BACK, "hsbtns3.def", 0, 1, false, SCAN_LEFT, BUTTON_TYPE));
  Add(new TButton(271, 410, 22, 46, SCROLL_ON, "hsbtns5.def", 0, 1, false, SCAN_RIGHT, BUTTON_TYPE));
  // Each frame starts 2 pixels up and left of its sprite and is 48 pixels wide, which leaves a
  // 2-pixel border around the 44-pixel artifact.
  for (int k = 0; k < PLACES; ++k)
    Add(new TPicture(PLACE_X[k] - 2, PLACE_Y[k] - 2, 48, 48, PLACE_FRAMES + k, "TPMrkSe3.pcx", PICTURE_TYPE));
  AddStatusBarAndOk();
}

// Maps one of the five visible backpack places to an entry. Up to five artifacts are shown from
// the left and the scroll is ignored; beyond that the row is a ring. With 8 artifacts and scroll 6
// it shows entries 6, 7, 0, 1, 2. The modulo also brings a scroll left over from a fuller backpack
// back into range.
int TMarketSellArtifactDialog::BackpackEntryAt(const Hero& hero, int place, int scroll) {
  const int i = place - FIRST_BACKPACK_PLACE;
  if (i < 0 || i >= VISIBLE_BACKPACK) return -1;
  const int n = std::clamp<int>(hero.CountBackpackArtifacts(true), 0, BACKPACK_SIZE);
  if (n <= VISIBLE_BACKPACK) return i < n ? i : -1;
  return (scroll + i) % n;
}

// A place is where something is drawn; a position is where the hero holds it. They are equal for
// worn slots. In the backpack they differ by the scroll: with 8 artifacts and scroll 4, the third
// visible place is position FIRST_BACKPACK_PLACE + 6.
int TMarketSellArtifactDialog::PositionOfPlace(const Hero& hero, int place, int scroll) {
  if (place >= 0 && place < FIRST_BACKPACK_PLACE) return place;
  const int entry = BackpackEntryAt(hero, place, scroll);
  return entry >= 0 ? FIRST_BACKPACK_PLACE + entry : -1;
}

int TMarketSellArtifactDialog::ArtifactAtPlace(const Hero& hero, int place, int scroll) {
  const int position = PositionOfPlace(hero, place, scroll);
  const int a = position >= 0 ? ArtifactAtPosition(hero, position) : -1;
  return a >= 0 && a < NUM_ARTIFACTS ? a : -1;
}

int TMarketSellArtifactDialog::Shown(int place) const {
  return marketState.hero ? ArtifactAtPlace(*marketState.hero, place, marketState.backpackScroll) : -1;
}

// Kept slots and empty places give -1 and cannot be offered. For kept slots the press then reaches
// OnOtherCommand, which explains the refusal.
int TMarketSellArtifactDialog::LeftItem(int id) const {
  const int k = id - PLACE_FRAMES;
  return k >= 0 && k < PLACES && !KeptSlot(k) && Shown(k) >= 0 ? k : -1;
}

int TMarketSellArtifactDialog::RightItem(int id) const {
  return id >= RIGHT_FRAMES && id < RIGHT_FRAMES + 7 ? id - RIGHT_FRAMES : -1;
}

// The rate belongs to the artifact now drawn at the offered place, so this must run again whenever
// scrolling changes what that place shows. Selling needs no stock of resources, so a positive rate
// is enough for an amount of 1.
void TMarketSellArtifactDialog::ChooseRate() {
  MarketState& m = marketState;
  const TradeRate t = m.hero ? GetArtifactTradeRate(*m.hero, PositionOfPlace(*m.hero, m.offered, m.backpackScroll),
                                                    m.wanted, m.marketCount)
                             : TradeRate{};
  m.rate = t.rate;
  m.rateDirection = 1;
  m.maxAmount = t.maxAmount;
  m.amount = t.rate > 0 ? 1 : 0;
}

bool TMarketSellArtifactDialog::Trade() {
  MarketState& m = marketState;
  if (!m.hero || !currentPlayer || KeptSlot(m.offered) || m.wanted < 0 || m.wanted >= 7) return false;
  Hero& hero = *m.hero;
  // The position is found once and used for the check, the price and the removal, so the artifact
  // paid for is the one taken away. An offered side of -1 also ends here, as it has no position.
  const int position = PositionOfPlace(hero, m.offered, m.backpackScroll);
  if (position < 0 || ArtifactAtPosition(hero, position) < 0) return false;
  const TradeRate t = GetArtifactTradeRate(hero, position, m.wanted, m.marketCount);
  if (t.rate <= 0) return false;
  AddTo(currentPlayer->resources[static_cast<size_t>(m.wanted)], t.rate);
  // Backpack entries count from 0 again, so the offset added by PositionOfPlace has to be taken
  // off.
  if (position < FIRST_BACKPACK_PLACE) hero.UnequipArtifact(position);
  else hero.RemoveBackpackItem(position - FIRST_BACKPACK_PLACE);
  return true;
}

bool TMarketSellArtifactDialog::OnOtherCommand(InputEvent& event) {
  MarketState& m = marketState;
  const int k = event.item - PLACE_FRAMES;
  // These presses arrive here because LeftItem refuses the kept slots.
  if (event.subtype == CMD_PRESSED && KeptSlot(k)) {
    ShowMessageBox(GeneralText(TEXT_NOT_FOR_SALE), MESSAGE_BOX_STYLE_OK, -1, -1, COMPONENT_NONE, 0, COMPONENT_NONE, 0,
                   -1, 0, COMPONENT_NONE, 0);
    return true;
  }
  // Empty places also count as handled, but open nothing. The spell book's place shows no artifact
  // information.
  if (event.subtype == CMD_RIGHT_CLICK && k >= 0 && k < PLACES && k != SPELL_BOOK_PLACE) {
    if (Shown(k) >= 0 && m.hero) {
      const int position = PositionOfPlace(*m.hero, k, m.backpackScroll);
      ShowArtifactInfo(position < FIRST_BACKPACK_PLACE
                           ? m.hero->worn[static_cast<size_t>(position)]
                           : m.hero->backpack[static_cast<size_t>(position - FIRST_BACKPACK_PLACE)],
                       true);
    }
    return true;
  }
  if (event.subtype == CMD_RELEASED && (event.item == SCROLL_BACK || event.item == SCROLL_ON) && m.hero) {
    const int n = std::clamp<int>(m.hero->CountBackpackArtifacts(true), 0, BACKPACK_SIZE);
    if (n <= VISIBLE_BACKPACK) return true;
    // Scrolling back adds n - 1 instead of subtracting 1, which keeps the sum from going negative:
    // with 8 artifacts, 0 goes back to 7, and 7 goes on to 0.
    m.backpackScroll = static_cast<uint8_t>((m.backpackScroll + (event.item == SCROLL_BACK ? n - 1 : 1)) % n);
    // The selection is kept as a place, so after scrolling a backpack place offers another
    // artifact and the old rate would be wrong.
    if (m.offered >= 0 && m.wanted >= 0) ChooseRate();
    Refresh(true);
    return true;
  }
  return false;
}

// Expects Refresh to have hidden the frame first: an empty place does not switch its frame off
// here. Kept slots become active too, so that a press on them can bring up the refusal.
void TMarketSellArtifactDialog::ShowSlot(int place) {
  const int a = Shown(place);
  if (a < 0) {
    HideControl(PLACE_SPRITES + place);
  } else {
    Activate(PLACE_FRAMES + place, true);
    ShowControl(PLACE_SPRITES + place);
    SetFrame(PLACE_SPRITES + place, a);
  }
  SetVisible(PLACE_FRAMES + place, place == marketState.offered);
}

void TMarketSellArtifactDialog::Refresh(bool redraw) {
  const MarketState& m = marketState;
  const bool complete = m.offered >= 0 && m.wanted >= 0;
  const int offered = complete ? Shown(m.offered) : -1;
  const std::string hint = complete ? FormatText(GeneralText(TEXT_SELL_HINT), m.rate, UnitWord(m.rate),
                                                 ResourceName(m.wanted), ArtifactName(offered))
                                    : IdleHint();
  const std::string heroName = m.hero ? m.hero->name : "";
  ShowHintAndTitles(hint, MerchantTitle(), FormatText(GeneralText(TEXT_LEFT_ARTIFACTS), heroName.c_str()),
                    GeneralText(TEXT_RIGHT_RESOURCES));
  // A complete pair is enough here, unlike in the purchase, where the player must also be able to
  // pay.
  if (complete) Enable(TRADE);
  else NoHit(TRADE);
  for (int id : {static_cast<int>(GIVEN), static_cast<int>(OFFERED_ARTIFACT), static_cast<int>(WANTED_ICON),
                 static_cast<int>(RECEIVED)}) {
    if (complete) Enable(id);
    else HideControl(id);
  }
  const int n = m.hero ? m.hero->CountBackpackArtifacts(true) : 0;
  for (int id : {static_cast<int>(SCROLL_BACK), static_cast<int>(SCROLL_ON)}) {
    // The buttons stay in view with a short backpack but take no clicks.
    if (n <= VISIBLE_BACKPACK) NoHit(id);
    else Enable(id);
  }
  if (complete) {
    SetFrame(OFFERED_ARTIFACT, offered);
    SetText(GIVEN, Number(m.amount));
    SetFrame(WANTED_ICON, m.wanted);
    SetText(RECEIVED, Number(int64_t{m.amount} * m.rate));
  }
  // Needs only the offered side, so the prices of all seven resources can be compared before one
  // is chosen. Until then the labels are empty.
  const int offeredPosition = m.hero && m.offered >= 0 ? PositionOfPlace(*m.hero, m.offered, m.backpackScroll) : -1;
  ShowRightResources([&m, offeredPosition](int r) -> std::string {
    if (offeredPosition < 0 || !m.hero) return "";
    return Number(GetArtifactTradeRate(*m.hero, offeredPosition, r, m.marketCount).rate);
  });
  for (int k = 0; k < PLACES; ++k) {
    // Clears the active flag left from the last refresh, so a place that was just sold or scrolled
    // empty stops taking clicks. ShowSlot turns it on again where an artifact is present.
    HideControl(PLACE_FRAMES + k);
    ShowSlot(k);
  }
  Finish(redraw);
}

std::string TMarketSellArtifactDialog::StatusText(int id) const {
  switch (id) {
    case TRADE: return HelpCaption(HELP_MODE_3, 0);
    case TO_RESOURCES: return HelpCaption(HELP_MODE_3, 1);
    case TO_TRANSFER: return HelpCaption(HELP_MODE_3, 2);
    case TO_BUY_ARTIFACT: return HelpCaption(HELP_MODE_3, 3);
    case OK: return HelpCaption(HELP_MODE_3, 4);
    default: break;
  }
  if (const int r = RightItem(id); r >= 0) return ResourceName(r);
  // The place goes through Shown, so the status line names the artifact visible after scrolling.
  // Empty places give an empty name.
  if (id >= PLACE_FRAMES && id < PLACE_FRAMES + PLACES) return ArtifactName(Shown(id - PLACE_FRAMES));
  return "";
}
