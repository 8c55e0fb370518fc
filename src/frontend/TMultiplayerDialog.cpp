// The multiplayer menu: its controls and views, the session list with its periodic search, and
// the ways into a game: hot seat, hosting, joining from the list and searching by address.
//
// The password typed for a game is handed straight to the session, which proves it to the host
// without sending it; the dialog shows it as stars and wipes it once used. It is never logged or
// saved.
#include "frontend/TMultiplayerDialog.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/FormatString.h"
#include "engine/core/ScanCodes.h"
#include "engine/core/Settings.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Sprite.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/ResourceManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TEditBox.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/TTextWidget.h"
#include "frontend/BusyCursor.h"
#include "frontend/FrontEndHooks.h"
#include "frontend/MultiplayerHelp.h"
#include "frontend/THotSeatNamesDialog.h"
#include "frontend/TTwoFieldDialog.h"
#include "net/CDPlaySession.h"
#include "platform/Clock.h"
#include "platform/NetHost.h"
#include "platform/OwnAddress.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "world/Game.h"
#include "world/TurnNetwork.h"

TMultiplayerDialog* currentMultiplayerDialog = nullptr;

namespace {

constexpr const char* SMALL_FONT = "smalfont.fnt";
constexpr int BUTTON_WIDTH = 64;
constexpr int BUTTON_HEIGHT = 48;
constexpr int BUTTON_X = 373;
constexpr int ROW_TOP = 112;
constexpr int ROW_HEIGHT = 25;
constexpr int TEXT_COLOUR = 1;
constexpr int SELECTED_COLOUR = 5;
constexpr int ADDRESS_COLOUR = 8;
constexpr int HELP_SLIDER_ROW = 224;
constexpr int HELP_CANCEL_ROW = 226;
constexpr uint32_t SESSION_FLAG_OWN_PROTOCOL = 0x2000;  // the session layer's own guaranteed delivery
// With ASYNC the call does not wait out the timeout, which suits the periodic search behind a live
// dialog. The variant below waits for the answers and serves the search by address, which joins
// straight afterwards.
constexpr uint32_t ENUMERATE_ASYNC = DPENUMSESSIONS_ALL | DPENUMSESSIONS_ASYNC | DPENUMSESSIONS_PASSWORDREQUIRED;
constexpr uint32_t ENUMERATE_WAIT = DPENUMSESSIONS_ALL | DPENUMSESSIONS_PASSWORDREQUIRED;
constexpr const char* SEARCH_ADDRESS_SETTING = "Network Search Address";

void Trace(const std::string& text) {
  if (std::getenv("TARNHOLT_TRACE")) std::fprintf(stderr, "tarnholt: %s\n", text.c_str());
}

// The name field: Enter is left to the dialog, and every key the field takes refreshes it.
class TPlayerNameField : public TEditBox {
 public:
  explicit TPlayerNameField(TMultiplayerDialog& dialog)
      : TEditBox(19, 436, 334, 18, MULTIPLAYER_NAME_LENGTH, settings.networkDefaultName, SMALL_FONT, TEXT_COLOUR,
                 TEXT_ALIGN_LEFT | TEXT_ALIGN_VCENTRE, nullptr, MULTIPLAYER_NAME, 0, 0, 0),
        dialog_(dialog) {}

  // Refresh runs after the base class has changed the text, so the buttons that need a name follow
  // it at once: deleting the last character disables them, typing the first enables them.
  int HandleKey(InputEvent& event) override {
    const int answer = TEditBox::HandleKey(event);
    if (answer != EVENT_UNUSED) dialog_.Refresh();
    return answer;
  }

 private:
  TMultiplayerDialog& dialog_;
};

// The old sent copy of an earlier network game, which drop recovery would otherwise take for
// this game's. Only a name of the game's own form is removed.
void DeleteOldSentCopy() {
  // The name comes from the settings and so could be anything. The prefix test (any case) and the
  // file name test both have to pass before something in DATA is removed; a file that is already
  // gone is no error here.
  const char* name = settings.networkSentCopyName;
  if (strncasecmp(name, "RMT", 3) != 0 || !platform::IsSafeFileName(name)) return;
  std::remove(platform::ResolveGamePath(std::string(".\\DATA\\") + name).c_str());
}

}  // namespace

SessionRowState RowStateOf(const SessionEntry& entry) {
  // Closed is tested first and wins over the password flag: a full game with a password, say 8 of
  // 8 players, shows as closed. The value also picks the frame of the state sprite in DrawRows.
  if ((entry.flags & (DPSESSION_NEWPLAYERSDISABLED | DPSESSION_JOINDISABLED)) || entry.currentPlayers >= entry.maxPlayers)
    return SESSION_ROW_CLOSED;
  return (entry.flags & DPSESSION_PASSWORDREQUIRED) ? SESSION_ROW_PASSWORD : SESSION_ROW_OPEN;
}

std::pair<std::string, std::string> SplitSessionName(const std::string& name) {
  // The inverse of the name built in HostSession: the part before the first separator is the game,
  // the rest is the host. A name without a separator is all game name, with an empty host.
  const size_t at = name.find(SESSION_NAME_SEPARATOR);
  if (at == std::string::npos) return {name, ""};
  return {name.substr(0, at), name.substr(at + 1)};
}

// Counts the positions the first visible row can take. With as many sessions as visible rows, or
// fewer, the result is 1 (position 0 only); three sessions more give 4, positions 0 to 3. It never
// falls below 1, so an empty list still has a valid position 0.
int SessionSliderPositions(int sessionCount) { return std::max(1, sessionCount - (MULTIPLAYER_VISIBLE_ROWS - 1)); }

uint32_t HostSessionFlags(int connectionType) {
  // TCP/IP gets keep-alive and host migration but not the session layer's own delivery. Serial and
  // modem links get keep-alive and that delivery, but no migration.
  uint32_t flags = DPSESSION_KEEPALIVE;
  if (connectionType != CONNECTION_SERIAL && connectionType != CONNECTION_MODEM) flags |= DPSESSION_MIGRATEHOST;
  if (connectionType != CONNECTION_TCPIP) flags |= SESSION_FLAG_OWN_PROTOCOL;
  return flags;
}

std::string SearchAddressSetting() {
  platform::SettingsStore store(settings.FilePath());
  char text[256] = {};
  // An absent store, an absent setting and an empty one all give an empty string, which
  // OpenConnection accepts without resolving. Only a non-empty text that does not resolve is
  // reported.
  if (!store.Open() || !store.GetString(SEARCH_ADDRESS_SETTING, text, sizeof text)) return "";
  platform::NetAddress address;
  if (*text && !platform::ResolveNetAddress(text, DEFAULT_GAME_PORT, address)) {
    std::fprintf(stderr, "tarnholt: the setting \"%s\" names no address; the whole local network is searched\n",
                 SEARCH_ADDRESS_SETTING);
    return "";
  }
  return text;
}

// ---- Building ----

TMultiplayerDialog::TMultiplayerDialog() : TDialog(173, 55, 454, 490, WINDOW_SHADOW) {
  Own(new TPicture(0, 0, 454, 490, MULTIPLAYER_BACKGROUND, "mupopup.pcx", 0));
  struct Button {
    int id, y, hotKey;
    const char* sprite;
  };
  // Host, join and search share their positions with hot seat, IPX and TCP/IP (y 78, 135 and 192).
  // The view functions therefore have to hide one group whenever they show the other.
  const Button buttons[] = {{MULTIPLAYER_HOT_SEAT, 78, 0, "muBhot.def"},   {MULTIPLAYER_IPX, 135, 0, "muBipx.def"},
                            {MULTIPLAYER_TCPIP, 192, 0, "muBtcp.def"},     {MULTIPLAYER_MODEM, 249, 0, "muBmodm.def"},
                            {MULTIPLAYER_DIRECT, 306, 0, "muBdrct.def"},   {MULTIPLAYER_ONLINE, 363, 0, "mubonl.def"},
                            {MULTIPLAYER_HOST, 78, 0, "muBhost.def"},      {MULTIPLAYER_JOIN, 135, 0, "muBjoin.def"},
                            {MULTIPLAYER_SEARCH, 192, 0, "muBsrch.def"},   {MULTIPLAYER_CANCEL, 424, SCAN_ESCAPE, "muBcanc.def"}};
  for (const Button& b : buttons) {
    auto* button = Own(new TButton(BUTTON_X, b.y, BUTTON_WIDTH, BUTTON_HEIGHT, b.id, b.sprite, 0, 1, false, b.hotKey, 0));
    // The help row follows from the control id, so renumbering the buttons also shifts the texts
    // they get. Cancel lies outside that sequence and names its row itself.
    const int row = b.id == MULTIPLAYER_CANCEL ? HELP_CANCEL_ROW : b.id + 102;
    button->SetTexts(MultiplayerHelpRow(row).caption, MultiplayerHelpRow(row).help, true);
  }
  Own(new TTextWidget(43, 91, 127, 18, GeneralText(TEXT_GAME_NAME_CAPTION), SMALL_FONT, TEXT_COLOUR,
                      MULTIPLAYER_GAME_CAPTION, TEXT_ALIGN_CENTRE | TEXT_ALIGN_VCENTRE, 0));
  Own(new TTextWidget(173, 91, 127, 18, GeneralText(TEXT_HOST_NAME_CAPTION), SMALL_FONT, TEXT_COLOUR,
                      MULTIPLAYER_HOST_CAPTION, TEXT_ALIGN_CENTRE | TEXT_ALIGN_VCENTRE, 0));
  name_ = Own(new TPlayerNameField(*this));
  status_ = Own(new TTextWidget(8, 465, 438, 18, "", SMALL_FONT, TEXT_COLOUR, MULTIPLAYER_STATUS,
                                TEXT_ALIGN_CENTRE | TEXT_ALIGN_VCENTRE, 0));
  // The callback captures nothing and finds the dialog through currentMultiplayerDialog. That
  // pointer is set only further down, so a call during construction does nothing.
  slider_ = Own(new TSlider(337, 81, 16, 330, MULTIPLAYER_SLIDER, 1,
                            [](int position, TWindow*) {
                              if (currentMultiplayerDialog) currentMultiplayerDialog->SessionListScrolled(position);
                            },
                            true, 1, false));
  slider_->SetTexts(MultiplayerHelpRow(HELP_SLIDER_ROW).caption, MultiplayerHelpRow(HELP_SLIDER_ROW).help, true);
  for (int row = 0; row < MULTIPLAYER_VISIBLE_ROWS; ++row)
    Own(new TTextWidget(18, ROW_TOP + ROW_HEIGHT * row, 317, 22, "", SMALL_FONT, TEXT_COLOUR, MULTIPLAYER_ROW_FIRST + row,
                        TEXT_ALIGN_LEFT, 0));
  Own(new TPicture(16, 77, 338, 335, MULTIPLAYER_MAP, "mumap.pcx", 0));
  AttachAllWidgets();
  rowStates_ = ResourceManager::GetSprite("muGstat.def");
  SetFocus(MULTIPLAYER_NAME);
  name_->EnableCaret(true);

  currentMultiplayerDialog = this;
  DeleteOldSentCopy();
  ShowConnectionTypes();
  // The buttons look as they act from the first drawing on: the connections this platform has
  // no service for are disabled before the player types anything.
  Refresh();
}

TMultiplayerDialog::~TMultiplayerDialog() {
  // Cleared first, and only if it still points here, so that a slider callback cannot reach a
  // dialog that is being taken apart.
  if (currentMultiplayerDialog == this) currentMultiplayerDialog = nullptr;
  if (rowStates_) ResourceManager::ReleaseSprite(rowStates_);
  // The list owns its entries: Clear(true) deletes them, while Clear(false), used in
  // KeepListedSessions, only drops the pointers.
  sessions.Clear(true);
  DeleteWidgets();
}

// ---- Views ----

void TMultiplayerDialog::ShowControl(int id, bool show) {
  // A missing control is skipped. The own-address line depends on this: the views hide it by id
  // before StartTcpIp has created it.
  TWidget* w = FindWidget(id);
  if (!w) return;
  constexpr uint16_t SHOWN = WIDGET_ACTIVE | WIDGET_VISIBLE;
  w->flags = static_cast<uint16_t>(show ? (w->flags | SHOWN) : (w->flags & ~SHOWN));
}

void TMultiplayerDialog::EnableControl(int id, bool enable) {
  TWidget* w = FindWidget(id);
  // SetEnabled is called only on a real change: the condition holds when enabling a disabled
  // control or disabling an enabled one. Refresh can therefore ask for the same state after each
  // key at no cost.
  if (w && enable == ((w->flags & WIDGET_DISABLED) != 0)) w->SetEnabled(enable);
}

void TMultiplayerDialog::ShowConnectionTypes() {
  // Zero means that no periodic search is due, so HandleEvent starts none while the connection
  // types show.
  enumerationTime = 0;
  lineChosen = false;
  listView_ = false;
  typesView_ = true;
  ShowControl(MULTIPLAYER_MAP, true);
  // The loop runs over an id range, so the connection buttons' ids have to stay between these two
  // ends. ShowSessionList hides them with the same range.
  for (int id = MULTIPLAYER_ONLINE; id <= MULTIPLAYER_DIRECT; ++id) ShowControl(id, true);
  for (int id : {MULTIPLAYER_HOST, MULTIPLAYER_JOIN, MULTIPLAYER_SEARCH, MULTIPLAYER_GAME_CAPTION,
                 MULTIPLAYER_HOST_CAPTION, MULTIPLAYER_ADDRESS, MULTIPLAYER_SLIDER})
    ShowControl(id, false);
  for (int row = 0; row < MULTIPLAYER_VISIBLE_ROWS; ++row) ShowControl(MULTIPLAYER_ROW_FIRST + row, false);
}

void TMultiplayerDialog::ShowSessionList() {
  listView_ = true;
  typesView_ = false;
  ShowControl(MULTIPLAYER_MAP, false);
  for (int id = MULTIPLAYER_ONLINE; id <= MULTIPLAYER_DIRECT; ++id) ShowControl(id, false);
  // Search stays hidden until StartTcpIp has opened the connection and shows it again.
  ShowControl(MULTIPLAYER_SEARCH, false);
  for (int id : {MULTIPLAYER_HOST, MULTIPLAYER_JOIN, MULTIPLAYER_GAME_CAPTION, MULTIPLAYER_HOST_CAPTION, MULTIPLAYER_SLIDER})
    ShowControl(id, true);
  for (int row = 0; row < MULTIPLAYER_VISIBLE_ROWS; ++row) ShowControl(MULTIPLAYER_ROW_FIRST + row, true);
}

// The pointer test covers a call made before the constructor has created the field; it then counts
// as no name. A single character of any kind, even a space, is enough.
bool TMultiplayerDialog::NameTestHolds() const { return name_ && !name_->Text().empty(); }

std::string TMultiplayerDialog::PlayerName() const { return name_ ? name_->Text() : std::string(); }

const SessionEntry* TMultiplayerDialog::SelectedSession() const {
  // The index is tested before the cast, since a negative one would turn into a huge unsigned
  // position. Callers have to expect null when nothing is selected.
  return selected >= 0 ? sessions.Get(static_cast<uint32_t>(selected)) : nullptr;
}

// Recomputes which buttons are enabled from the name, the view and the list, then redraws if the
// dialog is on screen. Code that changes one of these calls it afterwards. The constructor's call
// sets the button states before the first drawing.
void TMultiplayerDialog::Refresh() {
  const bool named = NameTestHolds();
  if (typesView_) {
    EnableControl(MULTIPLAYER_HOT_SEAT, named);
    EnableControl(MULTIPLAYER_TCPIP, named);
    // No IPX, modem, cable or online service here: drawn, never offered.
    for (int id : {MULTIPLAYER_IPX, MULTIPLAYER_MODEM, MULTIPLAYER_DIRECT, MULTIPLAYER_ONLINE}) EnableControl(id, false);
  } else if (listView_) {
    bool joinable = false;
    if (sessions.Count() > 0) {
      bool anyJoinable = false;
      // Only the visible rows are looked at, so Join needs the selected game to be in view and
      // open. With firstVisible 5 and selected 3 no row matches and Join is disabled until the
      // list is scrolled back.
      for (int row = 0; row < MULTIPLAYER_VISIBLE_ROWS; ++row) {
        const int index = firstVisible + row;
        const SessionEntry* e = sessions.Get(static_cast<uint32_t>(index));
        if (!e || RowStateOf(*e) == SESSION_ROW_CLOSED) continue;
        anyJoinable = true;
        if (index == selected) joinable = true;
      }
      joinable = joinable && anyJoinable && named;
    } else {
      joinable = lineChosen && named;
    }
    EnableControl(MULTIPLAYER_JOIN, joinable);
    EnableControl(MULTIPLAYER_HOST, named);
    // Searching ends in joining, which needs the name as well.
    EnableControl(MULTIPLAYER_SEARCH, named);
  }
  if (!shown) return;
  // The order matters: the widgets are drawn first, the session rows over them, and only then is
  // the finished rectangle copied to the display. Rows drawn earlier would be painted over.
  Redraw(false, -ALL_IDS, ALL_IDS);
  if (listView_) DrawRows();
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(x, y, width, height);
}

void TMultiplayerDialog::DrawRows() {
  Bitmap16* screen = TWidget::Screen();
  if (!screen) return;
  for (int row = 0; row < MULTIPLAYER_VISIBLE_ROWS; ++row) {
    const int index = firstVisible + row;
    const SessionEntry* e = sessions.Get(static_cast<uint32_t>(index));
    // Entries are contiguous, so the first missing one ends the list and the rows below keep only
    // their empty text widgets.
    if (!e) break;
    const int top = y + ROW_TOP + ROW_HEIGHT * row;
    if (rowStates_)
      rowStates_->DrawFrameTransparent(RowStateOf(*e), 0, 0, rowStates_->Width(), rowStates_->Height(),
                                       PixelTarget::Of(*screen), x + 18, top, false, true);
    if (!smallFont) continue;
    const auto [gameName, hostName] = SplitSessionName(e->name);
    const int colour = index == selected ? SELECTED_COLOUR : TEXT_COLOUR;
    constexpr int CENTRED = TEXT_ALIGN_CENTRE | TEXT_ALIGN_VCENTRE;
    // Unlike widget positions, these are screen coordinates, hence the added x and y. The offsets
    // 43 and 173 match the two captions above the columns; the player count stands at 304.
    smallFont->DrawText(gameName, *screen, x + 43, top, 128, 22, colour, CENTRED, -1);
    smallFont->DrawText(hostName, *screen, x + 173, top, 128, 22, colour, CENTRED, -1);
    smallFont->DrawText(FormatString("%d", static_cast<int>(e->currentPlayers)), *screen, x + 304, top, 30, 22, colour,
                        CENTRED, -1);
  }
}

void TMultiplayerDialog::SetSliderRange() {
  if (slider_) slider_->SetCount(SessionSliderPositions(static_cast<int>(sessions.Count())));
  // A shorter list can leave the old first row beyond the last position, so it is pulled back. If
  // the count drops from three more than the visible rows to exactly that many, a firstVisible of
  // 3 becomes 0.
  firstVisible = std::min(firstVisible, SessionSliderPositions(static_cast<int>(sessions.Count())) - 1);
}

void TMultiplayerDialog::SessionListScrolled(int position) {
  // The slider's position is clamped to the current list, so the first row stays within 0 and the
  // last position whatever the slider reports.
  firstVisible = std::clamp(position, 0, SessionSliderPositions(static_cast<int>(sessions.Count())) - 1);
  Refresh();
}

void TMultiplayerDialog::KeepListedSessions() {
  // Sorts the entries into those to keep and those to delete: other applications' sessions and
  // those beyond the maximum go. The kept ones retain their order.
  PtrArray<SessionEntry> kept;
  for (uint32_t i = 0; i < sessions.Count(); ++i) {
    SessionEntry* e = sessions.Get(i);
    if (e && e->application == TARNHOLT_APPLICATION_ID && kept.Count() < MULTIPLAYER_MAX_SESSIONS) {
      kept.Add(e);
    } else {
      delete e;
    }
  }
  // Ownership only moves between the two arrays, so both are emptied without deleting. Clear(true)
  // on either would destroy entries that the session list still shows.
  sessions.Clear(false);
  for (uint32_t i = 0; i < kept.Count(); ++i) sessions.Add(kept.Get(i));
  kept.Clear(false);
}

void TMultiplayerDialog::StartListEnumeration() {
  sessions.Clear(true);
  // The answer of the asynchronous search is not checked: whatever it has put into the list by now
  // is filtered and shown, and an empty list is a normal outcome.
  EnumerateSessions(interval, ENUMERATE_ASYNC);
  KeepListedSessions();
  // Zero is reserved for no search, so a clock that reads 0 is stored as 1. Without this the
  // periodic search would stop.
  enumerationTime = std::max<uint32_t>(platform::TimeGetTime(), 1);
  SetSliderRange();
  Refresh();
}

// ---- Events ----

int TMultiplayerDialog::HandleEvent(InputEvent& event) {
  // The check rides on incoming events instead of a timer. The unsigned subtraction survives a
  // wrap of the clock: started at 0xFFFFFFF0 and read at 0x10, it gives 32 ms.
  if (enumerationTime != 0 && platform::TimeGetTime() - enumerationTime > interval) {
    const int before = selected;
    StartListEnumeration();
    selected = before;
  }
  return TDialog::HandleEvent(event);
}

void TMultiplayerDialog::ShowMessage(int line) { frontEndHooks.showMessage(GeneralText(line)); }

void TMultiplayerDialog::CloseWithCancel(bool* close) {
  *close = true;
  // RunMultiplayerMenu takes any result but Cancel as a game to start, so leaving the menu has to
  // set it here, whatever an earlier box left behind.
  if (heroWindowManager) heroWindowManager->resultId = MESSAGE_BOX_CANCEL;
  LeaveSession();
}

void TMultiplayerDialog::CloseWithSuccess(bool* close) {
  // A nested dialog or box may have left Cancel as the last result: the menu's own is OK.
  *close = true;
  if (heroWindowManager) heroWindowManager->resultId = MESSAGE_BOX_OK;
}

void TMultiplayerDialog::Back() {
  if (!lineChosen) return;
  LeaveSession();
  ShowConnectionTypes();
  Refresh();
}

int TMultiplayerDialog::OnButtonClick(int id, bool* close) {
  switch (id) {
    case MULTIPLAYER_HOT_SEAT:
      if (ChooseHotSeat()) CloseWithSuccess(close);
      break;
    case MULTIPLAYER_TCPIP:
      ShowSessionList();
      if (!StartTcpIp()) CloseWithCancel(close);
      break;
    case MULTIPLAYER_HOST:
      // HostGame returns false both for a dismissed dialog and for a failed session, and the
      // result id tells them apart. Cancel there keeps the menu open; after OK the id is still OK,
      // so a session that could not be set up closes the menu.
      if (HostGame()) {
        CloseWithSuccess(close);
      } else if (heroWindowManager && heroWindowManager->resultId == MESSAGE_BOX_CANCEL) {
        Back();
      } else {
        CloseWithCancel(close);
      }
      break;
    case MULTIPLAYER_JOIN:
      if (JoinGame()) CloseWithSuccess(close);
      else Back();
      break;
    case MULTIPLAYER_SEARCH:
      if (SearchByAddress()) CloseWithSuccess(close);
      break;
    case MULTIPLAYER_CANCEL:
      // Cancel goes one step back: from the session list to the connection types, and from there
      // out of the menu.
      if (listView_) {
        LeaveSession();
        ShowConnectionTypes();
        Refresh();
      } else {
        CloseWithCancel(close);
      }
      break;
    default:
      if (id >= MULTIPLAYER_ROW_FIRST && id < MULTIPLAYER_ROW_FIRST + MULTIPLAYER_VISIBLE_ROWS) {
        const int index = firstVisible + (id - MULTIPLAYER_ROW_FIRST);
        // A click on an empty row below the last session leaves the selection as it was. With
        // firstVisible 2, a click on the third row selects index 4, provided at least 5 sessions
        // are listed.
        if (index < static_cast<int>(sessions.Count())) selected = index;
        Refresh();
      }
      // IPX, modem, cable and the online service stay disabled: nothing to do.
      break;
  }
  return 1;
}

// ---- The ways into a game ----

bool TMultiplayerDialog::ChooseHotSeat() {
  THotSeatNamesDialog names(PlayerName());
  if (RunDialog(names) != MESSAGE_BOX_OK) return false;
  // The game's globals are changed only after the names were confirmed, so a cancelled dialog
  // leaves the previous connection type and game type alone.
  ConnectionType = CONNECTION_HOTSEAT;
  gameType = GAME_TYPE_HOT_SEAT;
  return true;
}

bool TMultiplayerDialog::StartTcpIp() {
  if (!OpenConnection(CONNECTION_TCPIP, SearchAddressSetting())) {
    ShowMessage(TEXT_TCPIP_FAILED);
    return false;
  }
  for (int id : {MULTIPLAYER_HOST, MULTIPLAYER_JOIN, MULTIPLAYER_SEARCH}) ShowControl(id, true);
  EnableControl(MULTIPLAYER_SEARCH, true);
  EnableControl(MULTIPLAYER_JOIN, false);
  std::string address;
  // The address line is created on the first successful visit and found again by its id on later
  // ones, which only show it. If the own address is unknown the line is left out and the
  // connection goes on.
  if (!FindWidget(MULTIPLAYER_ADDRESS) && platform::GetOwnIpAddress(address)) {
    const std::string text = FormatText(GeneralText(TEXT_OWN_ADDRESS), address);
    AddWidget(Own(new TTextWidget(0, 16, 454, 50, text.c_str(), "bigfont.fnt", ADDRESS_COLOUR, MULTIPLAYER_ADDRESS,
                                  TEXT_ALIGN_CENTRE | TEXT_ALIGN_VCENTRE, 0)),
              -1);
  }
  ShowControl(MULTIPLAYER_ADDRESS, true);
  // The search ends in a Refresh, which sets the buttons by name and selection and so has the last
  // word over the two EnableControl calls above.
  StartListEnumeration();
  return true;
}

void TMultiplayerDialog::CopyNameToSettings() {
  // At most 20 bytes are kept, so a name of 25 characters loses its last 5. HostSession and
  // JoinSessionEntry read the name from the settings, not from the field, which is why hosting and
  // joining from the list begin with this copy.
  std::snprintf(settings.networkDefaultName, sizeof settings.networkDefaultName, "%.20s", PlayerName().c_str());
}

bool TMultiplayerDialog::HostGame() {
  CopyNameToSettings();
  TTwoFieldDialog ask(TTwoFieldDialog::Use::Host);
  const int answer = RunDialog(ask);
  if (answer != MESSAGE_BOX_OK) {
    ask.Wipe();
    return false;
  }
  const std::string gameName = ask.FirstText();
  std::string password = ask.SecondText();
  ask.Wipe();
  // The two texts were copied out before the dialog was wiped. This local copy of the password is
  // overwritten in turn, whether or not hosting succeeded.
  const bool hosted = HostSession(gameName, password);
  std::fill(password.begin(), password.end(), '\0');
  return hosted;
}

bool TMultiplayerDialog::JoinGame() {
  CopyNameToSettings();
  const SessionEntry* chosen = SelectedSession();
  // The state is tested again here because the periodic search may have changed the entry since
  // Join was last enabled.
  if (!chosen || RowStateOf(*chosen) == SESSION_ROW_CLOSED) return false;
  const SessionEntry entry = *chosen;  // the periodic search may replace the list meanwhile
  std::string password;
  if (entry.flags & DPSESSION_PASSWORDREQUIRED) {
    // The question shows only the game's half of the session name. It appears only for a game that
    // asks for a password; the others are joined with an empty one.
    TTwoFieldDialog ask(TTwoFieldDialog::Use::JoinWithPassword, SplitSessionName(entry.name).first);
    if (RunDialog(ask) != MESSAGE_BOX_OK) return false;
    password = ask.SecondText();
    ask.Wipe();
  }
  const bool joined = JoinSessionEntry(entry, password);
  std::fill(password.begin(), password.end(), '\0');
  if (joined) return true;
  ShowMessage(LastResult() == DPERR_INVALIDPASSWORD ? TEXT_WRONG_PASSWORD : TEXT_JOIN_FAILED);
  return false;
}

bool TMultiplayerDialog::SearchByAddress() {
  TTwoFieldDialog ask(TTwoFieldDialog::Use::Search);
  if (RunDialog(ask) != MESSAGE_BOX_OK) return false;
  const std::string address = ask.FirstText();
  ask.Wipe();
  // The running connection has to end before one to the typed address is opened. An empty address
  // is not resolved and goes to ConnectByType as it is.
  LeaveSession();
  if (!OpenConnection(CONNECTION_TCPIP, address)) {
    ShowMessage(TEXT_TCPIP_FAILED);
    return false;
  }
  bool found = false;
  {
    // The guard's block ends before a message can appear, so the busy cursor covers only the
    // waiting search and not the box that follows.
    BusyCursorGuard busy;
    sessions.Clear(true);
    found = EnumerateSessions(interval, ENUMERATE_WAIT);
    KeepListedSessions();
    found = found && sessions.Count() > 0;
  }
  int failure = TEXT_NOTHING_FOUND;
  if (found) {
    // The first game found is taken, without asking which. It is copied because the list owns the
    // original, and it is tried with an empty password, so a protected game ends in the
    // wrong-password message.
    const SessionEntry entry = *sessions.Get(0);
    if (JoinSessionEntry(entry, "")) return true;
    // The result has to be read before LeaveSession below: without a session LastResult gives only
    // DPERR_GENERIC and the reason would be lost.
    failure = LastResult() == DPERR_INVALIDPASSWORD ? TEXT_WRONG_PASSWORD : TEXT_JOIN_FAILED;
  }
  ShowMessage(failure);
  LeaveSession();
  // Goes back to the connection of the normal list, with the address from the settings, so that
  // the menu stays usable after a search without success.
  if (OpenConnection(CONNECTION_TCPIP, SearchAddressSetting())) StartListEnumeration();
  return false;
}

// ---- The network, as the game has it ----

bool TMultiplayerDialog::OpenConnection(int type, const std::string& address) {
  platform::NetAddress resolved;
  // An address that does not resolve is refused before the connection type is touched or a session
  // begun.
  if (!address.empty() && !platform::ResolveNetAddress(address, DEFAULT_GAME_PORT, resolved)) return false;
  ConnectionType = type;
  BeginNetworkSession(type, PlayerName());
  if (!ConnectByType(address) || !networkSession) return false;
  DpCaps caps;
  // The interval serves both as the search timeout and as the pause between periodic searches.
  // TCP/IP has a fixed one; other types take the session's timeout plus 100 ms, so 400 gives 500.
  // If the capabilities cannot be read, the previous value stays.
  if (type == CONNECTION_TCPIP) interval = MULTIPLAYER_TCPIP_INTERVAL_MS;
  else if (networkSession->GetCaps(caps)) interval = caps.timeoutMs + 100;
  return true;
}

bool TMultiplayerDialog::EnumerateSessions(uint32_t timeoutMs, uint32_t flags) {
  return networkSession && networkSession->EnumSessions(sessions, timeoutMs, flags);
}

bool TMultiplayerDialog::HostSession(const std::string& gameName, const std::string& password) {
  if (!networkSession) return false;
  // Game and host travel in one session name: "Friday", the separator and "Anna" are split again
  // by SplitSessionName for the two columns of the list.
  const std::string name = gameName + SESSION_NAME_SEPARATOR + settings.networkDefaultName;
  if (!networkSession->HostSession(name, HostSessionFlags(ConnectionType), SESSION_MAX_PLAYERS, password)) return false;
  // The session has to exist before a player can be created in it. An id of 0 means that no player
  // was made, and hosting then counts as failed although the session was opened.
  localNetworkId = networkSession->CreatePlayer(settings.networkDefaultName);
  std::snprintf(localNetworkName, sizeof localNetworkName, "%.20s", settings.networkDefaultName);
  if (localNetworkId == 0) return false;
  networkPlayerCount = 1;
  // Stops the periodic search, which would otherwise start again from HandleEvent on the session
  // now in use.
  enumerationTime = 0;
  Trace("hosting the network game on port " + std::to_string(networkSession->Port()));
  return true;
}

bool TMultiplayerDialog::JoinSessionEntry(const SessionEntry& entry, const std::string& password) {
  if (!networkSession) return false;
  networkSession->JoinSession(entry.instance, password);
  // Success is read from lastResult, once after joining and once after creating the player, since
  // each call sets it anew. The caller uses the same field to choose its message.
  if (networkSession->lastResult != DP_OK) return false;
  localNetworkId = networkSession->CreatePlayer(settings.networkDefaultName);
  std::snprintf(localNetworkName, sizeof localNetworkName, "%.20s", settings.networkDefaultName);
  if (networkSession->lastResult != DP_OK || localNetworkId == 0) return false;
  networkPlayerCount = 1;
  enumerationTime = 0;
  Trace("joined the network game on port " + std::to_string(networkSession->Port()));
  return true;
}

void TMultiplayerDialog::LeaveSession() { LeaveNetworkSession(); }

DpResult TMultiplayerDialog::LastResult() const { return networkSession ? networkSession->lastResult : DPERR_GENERIC; }

int TMultiplayerDialog::RunDialog(TWindow& dialog) {
  dialog.RunModal(false);
  // The result lives in the window manager and is overwritten by the next dialog, so it is
  // returned at once. Without a window manager the dialog counts as cancelled.
  return heroWindowManager ? heroWindowManager->resultId : MESSAGE_BOX_CANCEL;
}

// ---- The front-end loop's entry ----

bool RunMultiplayerMenu() {
  TMultiplayerDialog menu;
  menu.RunModal(false);
  // Read while the menu object still exists; its destructor runs after the value is formed.
  // Without a window manager the answer is true, unlike in RunDialog.
  return !heroWindowManager || heroWindowManager->resultId != MESSAGE_BOX_CANCEL;
}
