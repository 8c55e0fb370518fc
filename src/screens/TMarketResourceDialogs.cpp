// Modes 0 and 1 of the marketplace: a resource traded for another at the market's rate, and a
// resource given to another player one for one (told to that player's machine in a network
// game).
#include <algorithm>

#include "engine/core/FormatString.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TPicture.h"
#include "net/CDPlaySession.h"
#include "screens/MarketRates.h"
#include "screens/MarketState.h"
#include "screens/TMarketDialogs.h"
#include "world/Game.h"
#include "world/Player.h"

namespace {

constexpr int PICTURE_TYPE = 0x800;
constexpr int SPRITE_TYPE = 16;
constexpr int TEXT_RESOURCE_HINT = 158, TEXT_TITLE_TOWN = 159, TEXT_TITLE_POST = 160;
constexpr int TEXT_UNIT = 162, TEXT_SAME_RESOURCE = 165;
constexpr int TEXT_GIFT_HINT = 166, TEXT_AFTER_GIFT = 167, TEXT_BEFORE_GIFT = 168;
constexpr int TEXT_RIGHT_RESOURCES = 169, TEXT_RIGHT_PLAYERS = 170, TEXT_PLAYER_PLACE = 198;
constexpr int TEXT_LEFT_RESOURCES = 271;
constexpr int HELP_MODE_0 = 17, HELP_MODE_1 = 18;  // the Help.txt sections of the two modes

// The player places of mode 1: flag, label and frame corners.
struct PlayerPlace {
  // Each row holds three top-left corners for one place. The 72x91 frame starts 7 left of and 3
  // above the flag and closes round both the 58x64 flag and the 66x20 label: in the first row it
  // spans 326-398 across and 81-172 down, while the label ends at 394 and 171.
  int flagX, flagY, labelX, labelY, frameX, frameY;
};
// Two rows of three and one centred below. The index is a position in the dialog's player list,
// not a player number.
constexpr PlayerPlace PLAYER_PLACES[7] = {
    {333, 84, 328, 151, 326, 81},    {416, 84, 411, 151, 409, 81},    {499, 84, 494, 151, 492, 81},
    {333, 202, 328, 269, 326, 199},  {416, 202, 411, 269, 409, 199},  {499, 202, 494, 269, 492, 199},
    {416, 320, 411, 387, 409, 317}};

// Gives "" for an index outside the table and for a null entry, so the result can go straight into
// a std::string or FormatText.
const char* ColourName(int player) {
  return player >= 0 && player < PLAYER_COLOR_NAME_COUNT && playerColorNames[player] ? playerColorNames[player] : "";
}

std::string MarketTitle() {
  return GeneralText(marketState.source == MARKET_FROM_TRADING_POST ? TEXT_TITLE_POST : TEXT_TITLE_TOWN);
}

// Packs the rate last stored in `marketState`, so the check, the trade and the preview of mode 0
// all work from the same numbers. It is only as fresh as the last ChooseRate.
TradeRate CurrentRate() { return {marketState.rate, marketState.rateDirection, marketState.maxAmount}; }

}  // namespace

// --- Mode 0 ---

TMarketResourceDialog::TMarketResourceDialog(int x, int y) : TMarketDialog(x, y, MARKET_RESOURCES) {
  AddBackground("TPMrkReS.pcx");
  AddTitleAndHint(319, 47);
  Add(new TSpriteWidget(141, 457, 32, 32, OFFERED_ICON, "resource.def", 0, 0, false, 0, SPRITE_TYPE));
  Add(new TSpriteWidget(429, 457, 32, 32, WANTED_ICON, "resource.def", 0, 0, false, 0, SPRITE_TYPE));
  AddText(124, 497, 66, 20, GIVEN);
  AddText(411, 497, 66, 20, RECEIVED);
  AddText(28, 140, 257, 20, LEFT_TITLE);
  AddText(317, 139, 257, 20, RIGHT_TITLE);
  AddButton(306, 520, TRADE, "TPMrkB.def");
  AddButton(18, 521, TO_TRANSFER, "TPMrkBu1.def");
  AddButton(18, 451, TO_BUY_ARTIFACT, "TPMrkBu2.def");
  AddButton(515, 451, TO_SELL_CREATURE, "TPMrkBu4.def");
  AddButton(228, 520, MAXIMUM, "TPMrkBu6.def");
  AddResourceList(true);
  AddResourceList(false);
  AddSlider();
  AddStatusBarAndOk();
}

// Only the frames count as items: id 30 gives resource 2, while the icon (21-27) and label (35-41)
// of a resource give -1.
int TMarketResourceDialog::LeftItem(int id) const { return id >= LEFT_FRAMES && id < LEFT_FRAMES + 7 ? id - LEFT_FRAMES : -1; }

int TMarketResourceDialog::RightItem(int id) const {
  return id >= RIGHT_FRAMES && id < RIGHT_FRAMES + 7 ? id - RIGHT_FRAMES : -1;
}

// The maximum depends on what the player holds at this moment, so it goes stale once a trade
// changes the stock. The amount itself is not touched here.
void TMarketResourceDialog::ChooseRate() {
  MarketState& m = marketState;
  const TradeRate t = ResourceTradeRate(m.offered, m.wanted, m.marketCount, Held(m.offered));
  m.rate = t.rate;
  m.rateDirection = t.rateDirection;
  m.maxAmount = t.maxAmount;
}

// The stored rate is tested against the stock as it is now, not as it was when the rate was
// chosen. Nothing is changed unless every test passes.
bool TMarketResourceDialog::Trade() {
  const MarketState& m = marketState;
  if (!currentPlayer || m.offered == m.wanted || !TradeAllowed(CurrentRate(), m.amount, Held(m.offered)))
    return false;
  // Both amounts are worked out before either stock changes, so taking the offered resource cannot
  // affect what is received.
  const TradeAmounts a = AmountsOfTrade(CurrentRate(), m.amount);
  AddTo(currentPlayer->resources[static_cast<size_t>(m.offered)], -a.given);
  AddTo(currentPlayer->resources[static_cast<size_t>(m.wanted)], a.received);
  return true;
}

void TMarketResourceDialog::Refresh(bool redraw) {
  const MarketState& m = marketState;
  // The same resource on both sides counts as an unfinished choice, matching the refusal in Trade.
  const bool complete = m.offered >= 0 && m.wanted >= 0 && m.offered != m.wanted;
  std::string hint = IdleHint();
  if (complete) {
    const bool byWanted = m.rateDirection == 0;  // rate offered units for one wanted unit
    // The wanted resource is named first in either direction. With rate 10 and direction 0 the
    // numbers passed are 1 wanted and 10 offered; with rate 5 and another direction they are 5
    // wanted and 1 offered.
    hint = FormatText(GeneralText(TEXT_RESOURCE_HINT), byWanted ? 1 : m.rate,
                      byWanted ? GeneralText(TEXT_UNIT) : UnitWord(m.rate), ResourceName(m.wanted),
                      byWanted ? m.rate : 1, byWanted ? UnitWord(m.rate) : GeneralText(TEXT_UNIT),
                      ResourceName(m.offered));
  }
  ShowHintAndTitles(hint, MarketTitle(), GeneralText(TEXT_LEFT_RESOURCES), GeneralText(TEXT_RIGHT_RESOURCES));
  ShowPreview(complete, {OFFERED_ICON, GIVEN, WANTED_ICON, RECEIVED});
  ShowTownModeButtons();
  // Frames and amounts are set only for a complete choice, since before that `offered` or `wanted`
  // may be negative and the rate may belong to an earlier pair.
  if (complete) {
    const TradeAmounts a = AmountsOfTrade(CurrentRate(), m.amount);
    SetFrame(OFFERED_ICON, m.offered);
    SetFrame(WANTED_ICON, m.wanted);
    SetText(GIVEN, Number(a.given));
    SetText(RECEIVED, Number(a.received));
  }
  ShowPlayerResources();
  // The label is what one unit of the offered resource brings: rate 10 in direction 0 reads
  // "1/10", rate 1 reads "1", and rate 5 in the other direction reads "5". It stays blank while
  // nothing is offered or when there is no positive rate.
  ShowRightResources([&m](int w) -> std::string {
    if (m.offered < 0) return "";
    if (w == m.offered) return GeneralText(TEXT_SAME_RESOURCE);
    // A holding of 0 will do because only the rate and direction are used here; the maximum is
    // ignored.
    const TradeRate t = ResourceTradeRate(m.offered, w, m.marketCount, 0);
    if (t.rate <= 0) return "";
    if (t.rateDirection == 0) return t.rate == 1 ? Number(1) : "1/" + Number(t.rate);
    return Number(t.rate);
  });
  Finish(redraw);
}

std::string TMarketResourceDialog::StatusText(int id) const {
  switch (id) {
    case TRADE: return HelpCaption(HELP_MODE_0, 0);
    case MAXIMUM: return HelpCaption(HELP_MODE_0, 1);
    case TO_TRANSFER: return HelpCaption(HELP_MODE_0, 2);
    case TO_BUY_ARTIFACT: return HelpCaption(HELP_MODE_0, 3);
    case TO_SELL_CREATURE: return HelpCaption(HELP_MODE_0, 4);
    case OK: return HelpCaption(HELP_MODE_0, 5);
    default: break;
  }
  if (const int r = LeftItem(id); r >= 0) return ResourceName(r);
  if (const int r = RightItem(id); r >= 0) return ResourceName(r);
  return "";
}

// --- Mode 1 ---

TMarketTransferDialog::TMarketTransferDialog(int x, int y) : TMarketDialog(x, y, MARKET_TRANSFER) {
  AddBackground("TPMrkPtS.pcx");
  AddTitleAndHint(33, 47);
  Add(new TSpriteWidget(141, 457, 32, 32, OFFERED_ICON, "resource.def", 0, 0, false, 0, SPRITE_TYPE));
  Add(new TSpriteWidget(416, 451, 58, 64, RECIPIENT_FLAG, "crest58.def", 0, 0, false, 0, SPRITE_TYPE));
  AddText(124, 497, 66, 20, GIVEN);
  AddText(411, 517, 66, 20, RECEIVED);
  AddText(28, 140, 257, 20, LEFT_TITLE);
  AddText(317, 48, 257, 20, RIGHT_TITLE);
  AddButton(306, 520, TRADE, "TPMrkB.def");
  AddButton(515, 451, TO_RESOURCES, "TPMrkBu5.def");
  AddButton(18, 451, TO_BUY_ARTIFACT, "TPMrkBu2.def");
  AddButton(228, 520, MAXIMUM, "TPMrkBu6.def");
  AddResourceList(true);
  for (int j = 0; j < 7; ++j) {
    const PlayerPlace& p = PLAYER_PLACES[j];
    // Frame j is only a starting picture; Refresh replaces it with the number of the player listed
    // at that place.
    Add(new TSpriteWidget(p.flagX, p.flagY, 58, 64, PLAYER_FLAGS + j, "crest58.def", j, 0, false, 0, SPRITE_TYPE));
  }
  // These ids, 77-83, equal the base's RIGHT_LABELS. That works because this mode builds only the
  // left resource list; adding the right one too would make both claim the same entries of
  // `controls_`.
  for (int j = 0; j < 7; ++j) AddText(PLAYER_PLACES[j].labelX, PLAYER_PLACES[j].labelY, 66, 20, PLAYER_LABELS + j);
  for (int j = 0; j < 7; ++j)
    Add(new TPicture(PLAYER_PLACES[j].frameX, PLAYER_PLACES[j].frameY, 72, 91, PLAYER_FRAMES + j, "TPMrkSe2.pcx",
                     PICTURE_TYPE));
  AddSlider();
  AddStatusBarAndOk();
}

// Has to run before a recipient can be picked: until then the count is 0, RightItem finds nobody
// and Trade refuses. `marketState.wanted` is a place in this list, so listing again can change
// which player it means.
void TMarketTransferDialog::ListPlayers() { playerCount_ = ListGiftRecipients(currentPlayerIndex, players_); }

int TMarketTransferDialog::LeftItem(int id) const { return id >= LEFT_FRAMES && id < LEFT_FRAMES + 7 ? id - LEFT_FRAMES : -1; }

// Only places in use are items: with three players listed, id 72 gives place 2 and id 73 gives -1.
int TMarketTransferDialog::RightItem(int id) const {
  const int j = id - PLAYER_FRAMES;
  return j >= 0 && j < playerCount_ ? j : -1;
}

// The recipient plays no part; the limit comes from the giver's stock alone.
void TMarketTransferDialog::ChooseRate() {
  MarketState& m = marketState;
  const TradeRate t = ResourceGiftRate(Held(m.offered));
  m.rate = t.rate;
  m.rateDirection = t.rateDirection;
  m.maxAmount = t.maxAmount;
}

bool TMarketTransferDialog::Trade() {
  const MarketState& m = marketState;
  // `wanted` must be checked against the count before it indexes `players_`.
  if (!game || !currentPlayer || m.wanted < 0 || m.wanted >= playerCount_) return false;
  const int recipient = players_[static_cast<size_t>(m.wanted)];
  // The list may be older than the game state, so the recipient is tested again. The range tests
  // come first because the last one uses the number as an index.
  if (recipient < 0 || recipient >= MAX_PLAYERS || recipient == currentPlayerIndex ||
      game->playerDefeated[static_cast<size_t>(recipient)])
    return false;
  // Unlike mode 0, the rate is worked out afresh instead of being read from `marketState`.
  if (!TradeAllowed(ResourceGiftRate(Held(m.offered)), m.amount, Held(m.offered))) return false;
  // Widened to 64 bits before the sign is changed, as AddTo expects.
  AddTo(currentPlayer->resources[static_cast<size_t>(m.offered)], -int64_t{m.amount});
  Player& receiver = game->players[static_cast<size_t>(recipient)];
  AddTo(receiver.resources[static_cast<size_t>(m.offered)], m.amount);
  // Both stocks are already updated here; the message goes out only for a human recipient in a
  // network game.
  if (networkGameFlag && receiver.IsHuman()) {
    NetMsg msg = MakeResourcesSentMsg(game->GetLocalPlayerIndex(), m.offered, m.amount);
    SendNetMsg(msg, recipient, false, true);
  }
  return true;
}

void TMarketTransferDialog::Refresh(bool redraw) {
  const MarketState& m = marketState;
  const bool complete = m.offered >= 0 && m.wanted >= 0 && m.wanted < playerCount_;
  const int recipient = complete ? players_[static_cast<size_t>(m.wanted)] : -1;
  const std::string hint = complete ? FormatText(GeneralText(TEXT_GIFT_HINT), ResourceName(m.offered), ColourName(recipient))
                                    : GeneralText(m.tradeDone ? TEXT_AFTER_GIFT : TEXT_BEFORE_GIFT);
  ShowHintAndTitles(hint, MarketTitle(), GeneralText(TEXT_LEFT_RESOURCES), GeneralText(TEXT_RIGHT_PLAYERS));
  ShowPreview(complete, {OFFERED_ICON, GIVEN, RECEIVED, RECIPIENT_FLAG});
  ShowTownModeButtons();
  if (complete) {
    SetFrame(OFFERED_ICON, m.offered);
    // A gift is one for one, so a single number is enough; the text on the receiving side names
    // the player instead of repeating it.
    SetText(GIVEN, Number(m.amount));
    SetFrame(RECIPIENT_FLAG, recipient);
    SetText(RECEIVED, ColourName(recipient));
  }
  ShowPlayerResources();
  for (int j = 0; j < 7; ++j) {
    if (j < playerCount_) {
      const int player = players_[static_cast<size_t>(j)];
      SetText(PLAYER_LABELS + j, ColourName(player));
      ShowControl(PLAYER_LABELS + j);
      SetFrame(PLAYER_FLAGS + j, player);
      ShowControl(PLAYER_FLAGS + j);
      // The frame is made active even though it is mostly invisible, because it is the control
      // that takes the press. Unlisted places are made inactive.
      Activate(PLAYER_FRAMES + j, true);
    } else {
      HideControl(PLAYER_LABELS + j);
      HideControl(PLAYER_FLAGS + j);
      Activate(PLAYER_FRAMES + j, false);
    }
    SetVisible(PLAYER_FRAMES + j, j == m.wanted);
  }
  Finish(redraw);
}

std::string TMarketTransferDialog::StatusText(int id) const {
  switch (id) {
    case TRADE: return HelpCaption(HELP_MODE_1, 0);
    case MAXIMUM: return HelpCaption(HELP_MODE_1, 1);
    case TO_RESOURCES: return HelpCaption(HELP_MODE_1, 2);
    case TO_BUY_ARTIFACT: return HelpCaption(HELP_MODE_1, 3);
    case OK: return HelpCaption(HELP_MODE_1, 4);
    default: break;
  }
  if (const int r = LeftItem(id); r >= 0) return ResourceName(r);
  // Takes in all seven frames and tests the count before reading the list, so an unlisted place
  // gives an empty line.
  if (id >= PLAYER_FRAMES && id < PLAYER_FRAMES + 7) {
    const int j = id - PLAYER_FRAMES;
    return j < playerCount_ ? FormatText(GeneralText(TEXT_PLAYER_PLACE), ColourName(players_[static_cast<size_t>(j)]))
                            : "";
  }
  return "";
}
