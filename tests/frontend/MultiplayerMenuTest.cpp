// The multiplayer menu over a stand-in network: row states and session names, the slider, which
// buttons the name and the list allow, Cancel's two steps, joining with a password; the small
// dialogs' OK rules and their fields' keys; the hot-seat names.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MultiplayerArt.h"
#include "engine/ToolkitFixture.h"
#include "engine/core/ScanCodes.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TSlider.h"
#include "frontend/FrontEndHooks.h"
#include "frontend/THotSeatNamesDialog.h"
#include "frontend/TLinkedEditBox.h"
#include "frontend/TMultiplayerDialog.h"
#include "frontend/TTwoFieldDialog.h"
#include "net/CDPlaySession.h"
#include "platform/Clock.h"
#include "world/Game.h"

namespace {

// Every text given to frontEndHooks.showMessage lands here, in call order. The tests compare the
// whole vector, so SetUp empties it, and a test that expects a second message on its own has to
// clear it in between.
std::vector<std::string> messages;

// The first byte of the instance is the length of the name, so names of equal length share an
// instance ("game0" and "game1" both get 5). The application id must be this program's, because
// the list drops entries that carry another one.
SessionEntry Session(const std::string& name, uint32_t flags = 0, uint32_t current = 1, uint32_t max = 8) {
  SessionEntry e;
  e.name = name;
  e.flags = flags;
  e.currentPlayers = current;
  e.maxPlayers = max;
  e.instance[0] = static_cast<uint8_t>(name.size());
  e.application = TARNHOLT_APPLICATION_ID;
  return e;
}

// The menu over a network that offers the given sessions and knows one password.
class FakeMenu : public TMultiplayerDialog {
 public:
  // The connection type is recorded even when the opening fails, so the failure path has to come
  // through LeaveSession to reset it. The address is ignored: whatever is in `offered` answers at
  // any address.
  bool OpenConnection(int type, const std::string&) override {
    ConnectionType = type;
    return openOk;
  }
  // The list is rebuilt at each call, so a change to `offered` shows only after the next search.
  // Entries are fresh heap copies, which keeps later edits of `offered` away from rows already
  // listed. Finding nothing still returns true; an empty network is not an error.
  bool EnumerateSessions(uint32_t, uint32_t) override {
    sessions.Clear(true);
    for (const SessionEntry& e : offered) sessions.Add(new SessionEntry(e));
    return true;
  }
  bool HostSession(const std::string& game, const std::string& password) override {
    hosted.push_back(game + "/" + password);
    return true;
  }
  // The attempt is recorded before the password is checked, so refused joins appear in `joins`
  // too.
  bool JoinSessionEntry(const SessionEntry& e, const std::string& password) override {
    joins.push_back(e.name + "/" + password);
    // The condition groups as (password matches or none is required) ? DP_OK : error. An entry
    // without the password flag therefore accepts any text, while "wrong" on a keyed entry gives
    // DPERR_INVALIDPASSWORD.
    last = password == "ember" || !(e.flags & DPSESSION_PASSWORDREQUIRED) ? DP_OK : DPERR_INVALIDPASSWORD;
    return last == DP_OK;
  }
  // Counting the calls lets a test tell a dropped connection from a list that was merely hidden.
  void LeaveSession() override {
    ++leaves;
    ConnectionType = CONNECTION_NONE;
  }
  DpResult LastResult() const override { return last; }
  // The nested dialog's answer is the window manager's result, as when it runs.
  int RunDialog(TWindow& dialog) override {
    // Without an `answer` the nested dialog counts as cancelled. The returned value overwrites any
    // resultId that the dialog's own button handler left while `answer` ran.
    heroWindowManager->resultId = answer ? answer(dialog) : MESSAGE_BOX_CANCEL;
    return heroWindowManager->resultId;
  }

  // A widget that does not exist counts as disabled here, and as not visible below. The two flags
  // are read separately, so a hidden button can still report enabled.
  bool Enabled(int id) { return FindWidget(id) && !(FindWidget(id)->flags & WIDGET_DISABLED); }
  bool Visible(int id) { return FindWidget(id) && (FindWidget(id)->flags & WIDGET_VISIBLE); }
  // The text goes in by command instead of by key, so Refresh has to be called to bring the
  // buttons in line with the new name.
  void SetName(const char* name) {
    FindWidget(MULTIPLAYER_NAME)->SendCommand(CMD_SET_TEXT, reinterpret_cast<intptr_t>(name));
    Refresh();
  }
  // The click handler is called directly, past any mouse handling, so it runs even for a disabled
  // button. The result is the handler's wish to close the menu.
  bool Press(int id) {
    bool close = false;
    OnButtonClick(id, &close);
    return close;
  }
  // TCP/IP chosen: the list of the offered sessions.
  void OpenList(std::vector<SessionEntry> list) {
    offered = std::move(list);
    // The offer has to be in place before this press, since the press itself runs the first
    // search. A failed ASSERT leaves only this helper and not the calling test, which goes on with
    // the failure recorded.
    ASSERT_FALSE(Press(MULTIPLAYER_TCPIP));
    ASSERT_TRUE(ListShown());
  }

  std::vector<SessionEntry> offered;
  bool openOk = true;
  std::vector<std::string> hosted;
  std::vector<std::string> joins;
  int leaves = 0;
  DpResult last = DP_OK;
  // Stands in for the user of a nested dialog: it may fill in the fields, and it returns the
  // button's result.
  std::function<int(TWindow&)> answer;
};

class MultiplayerMenuTest : public ToolkitTest {
 protected:
  const std::string& FolderPath() override {
    // The function-local static builds the folder on the first call and keeps it until the program
    // ends, so all tests of the class share it and the returned reference stays valid.
    static const toolkit_test::GameFolder folder([](DataSet& data) { AddMultiplayerArt(data); });
    return folder.Path();
  }
  void SetUp() override {
    ToolkitTest::SetUp();
    ASSERT_TRUE(LoadHelpTexts());
    // The hooks are copied before showMessage is replaced, so that TearDown can put the earlier
    // ones back.
    hooks_ = frontEndHooks;
    messages.clear();
    frontEndHooks.showMessage = [](const char* text) { messages.push_back(text); };
    hotSeatNames.reset();
  }
  // The hooks, the names, the connection type and the game type are globals that outlive a test.
  // They are reset here so that one test's hot-seat game does not become the next one's starting
  // state.
  void TearDown() override {
    frontEndHooks = hooks_;
    hotSeatNames.reset();
    ConnectionType = CONNECTION_NONE;
    gameType = 0;
    ToolkitTest::TearDown();
  }
  // The event is local, so anything a handler writes into it is lost on return. A test that wants
  // the rewritten event has to build and dispatch its own.
  static int Key(TWindow& window, int scanCode, int modifiers = 0) {
    InputEvent e{EVENT_KEY_DOWN, scanCode, 0, modifiers, 0, 0, 0, &window};
    return window.DispatchEvent(e);
  }
  FrontEndHooks hooks_{};
};

// A closed state wins over a password: a keyed session that forbids joining is CLOSED, not
// PASSWORD. A full table, 8 of 8, is closed with no flag set at all.
TEST(MultiplayerSessions, RowStateComesFromTheFlagsAndTheCount) {
  struct Case {
    uint32_t flags, current, max;
    SessionRowState state;
  } cases[] = {
      {0, 1, 8, SESSION_ROW_OPEN},
      {DPSESSION_NEWPLAYERSDISABLED, 1, 8, SESSION_ROW_CLOSED},
      {DPSESSION_JOINDISABLED, 1, 8, SESSION_ROW_CLOSED},
      {0, 8, 8, SESSION_ROW_CLOSED},
      {DPSESSION_PASSWORDREQUIRED, 2, 8, SESSION_ROW_PASSWORD},
      {DPSESSION_PASSWORDREQUIRED | DPSESSION_JOINDISABLED, 2, 8, SESSION_ROW_CLOSED},
      {0x8000 | DPSESSION_MIGRATEHOST, 1, 8, SESSION_ROW_OPEN},  // other bits say nothing
  };
  for (const Case& c : cases) EXPECT_EQ(RowStateOf(Session("g", c.flags, c.current, c.max)), c.state) << c.flags;
}

TEST(MultiplayerSessions, TheSeparatorSplitsGameAndHost) {
  // The literal is broken after \xFA because a hex escape swallows every hex digit that follows;
  // written in one piece, the A of "Ayla" would become part of the escape.
  EXPECT_EQ(SplitSessionName("Dragons\xFA" "Ayla"), std::make_pair(std::string("Dragons"), std::string("Ayla")));
  EXPECT_EQ(SplitSessionName("Plain game"), std::make_pair(std::string("Plain game"), std::string()));
  // A leading separator gives an empty game name and keeps the host, while a name without a
  // separator is all game and no host.
  EXPECT_EQ(SplitSessionName("\xFA" "Bren"), std::make_pair(std::string(), std::string("Bren")));
  EXPECT_EQ(HostSessionFlags(CONNECTION_TCPIP), uint32_t{DPSESSION_MIGRATEHOST | DPSESSION_KEEPALIVE});
}

TEST_F(MultiplayerMenuTest, ThirteenSessionsGiveTheSliderTwoPositions) {
  // Twelve rows fit without scrolling, so up to 12 sessions need one position. Beyond that the
  // count is sessions minus 11: 13 sessions give 2, with the top row at 0 or 1.
  EXPECT_EQ(SessionSliderPositions(12), 1);
  EXPECT_EQ(SessionSliderPositions(0), 1);
  FakeMenu menu;
  std::vector<SessionEntry> list;
  for (int i = 0; i < 13; ++i) list.push_back(Session("game" + std::to_string(i)));
  menu.OpenList(list);
  auto* slider = dynamic_cast<TSlider*>(menu.FindWidget(MULTIPLAYER_SLIDER));
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->count, 2);
  menu.SessionListScrolled(1);
  EXPECT_EQ(menu.firstVisible, 1);
  // The last row now shows the thirteenth session, and clicking it selects it.
  menu.Press(MULTIPLAYER_ROW_FIRST + 11);
  // The selection is an index into the list, not a row number: row 11 with firstVisible 1 is index
  // 12.
  EXPECT_EQ(menu.selected, 12);
  list.pop_back();
  menu.offered = list;
  menu.enumerationTime = platform::TimeGetTime() - 5000;  // the next search is due
  // The event carries no input; handling it only gives the menu the chance to see that the search
  // is due. With 12 sessions left, position 1 no longer exists, so firstVisible must fall back to
  // 0.
  InputEvent none{};
  menu.HandleEvent(none);
  EXPECT_EQ(slider->count, 1);
  EXPECT_EQ(menu.firstVisible, 0);
}

TEST_F(MultiplayerMenuTest, TheListKeepsSixtyFourSessionsOfThisGame) {
  FakeMenu menu;
  std::vector<SessionEntry> list;
  SessionEntry stranger = Session("other program");
  stranger.application = {};
  // The foreign session is offered first, so finding "game0" at index 0 proves that it was
  // filtered out and not just pushed past the limit. Of the 70 own sessions 64 stay, which gives
  // 64 - 11 = 53 slider positions.
  list.push_back(stranger);
  for (int i = 0; i < 70; ++i) list.push_back(Session("game" + std::to_string(i)));
  menu.OpenList(list);
  ASSERT_EQ(menu.sessions.Count(), MULTIPLAYER_MAX_SESSIONS);
  EXPECT_EQ(menu.sessions.Get(0)->name, "game0");
  EXPECT_EQ(dynamic_cast<TSlider*>(menu.FindWidget(MULTIPLAYER_SLIDER))->count, 64 - 11);
}

TEST_F(MultiplayerMenuTest, AnEmptyNameDisablesEveryConnectionButton) {
  FakeMenu menu;
  // Before any key: the buttons without a service here are drawn disabled from the start.
  for (int id : {MULTIPLAYER_IPX, MULTIPLAYER_MODEM, MULTIPLAYER_DIRECT, MULTIPLAYER_ONLINE})
    EXPECT_FALSE(menu.Enabled(id)) << id;
  menu.SetName("Ayla");
  EXPECT_TRUE(menu.Enabled(MULTIPLAYER_HOT_SEAT));
  EXPECT_TRUE(menu.Enabled(MULTIPLAYER_TCPIP));
  // What this platform cannot do is drawn but never offered.
  for (int id : {MULTIPLAYER_IPX, MULTIPLAYER_MODEM, MULTIPLAYER_DIRECT, MULTIPLAYER_ONLINE}) {
    EXPECT_TRUE(menu.Visible(id)) << id;
    EXPECT_FALSE(menu.Enabled(id)) << id;
  }
  menu.SetName("");
  for (int id : {MULTIPLAYER_HOT_SEAT, MULTIPLAYER_TCPIP}) EXPECT_FALSE(menu.Enabled(id)) << id;

  menu.SetName("Ayla");
  menu.OpenList({Session("Dragons\xFA" "Bren")});
  // Join needs a selected open row as well as a name. With the row chosen here, only the emptied
  // name can be what disables Join below.
  menu.Press(MULTIPLAYER_ROW_FIRST);
  for (int id : {MULTIPLAYER_HOST, MULTIPLAYER_JOIN, MULTIPLAYER_SEARCH}) EXPECT_TRUE(menu.Enabled(id)) << id;
  menu.SetName("");
  for (int id : {MULTIPLAYER_HOST, MULTIPLAYER_JOIN, MULTIPLAYER_SEARCH}) EXPECT_FALSE(menu.Enabled(id)) << id;
  // Enter is left to the dialog.
  menu.SetFocus(MULTIPLAYER_NAME);
  EXPECT_EQ(Key(menu, SCAN_ENTER), EVENT_UNUSED);
}

TEST_F(MultiplayerMenuTest, JoinStaysDisabledOnAClosedRow) {
  FakeMenu menu;
  menu.SetName("Bren");
  // The first session is full (8 of 8), the second is open and the third asks for a password, so
  // the rows cover all three states.
  menu.OpenList({Session("Full\xFA" "Ayla", 0, 8, 8), Session("Open\xFA" "Cora"), Session("Keyed\xFA" "Dag", DPSESSION_PASSWORDREQUIRED)});
  menu.Press(MULTIPLAYER_ROW_FIRST);
  EXPECT_FALSE(menu.Enabled(MULTIPLAYER_JOIN));
  // Press gets past the disabled look, so this shows that the handler itself refuses a closed row.
  EXPECT_FALSE(menu.Press(MULTIPLAYER_JOIN));
  EXPECT_TRUE(menu.joins.empty());
  for (int row : {1, 2}) {
    menu.Press(MULTIPLAYER_ROW_FIRST + row);
    EXPECT_TRUE(menu.Enabled(MULTIPLAYER_JOIN)) << row;
  }
  // A click below the last session changes nothing.
  menu.Press(MULTIPLAYER_ROW_FIRST + 7);
  // Row 7 lies beyond the three sessions, so the choice of row 2 from the loop's last turn must
  // survive.
  EXPECT_EQ(menu.selected, 2);
}

TEST_F(MultiplayerMenuTest, CancelLeavesTheListFirstAndTheMenuSecond) {
  FakeMenu menu;
  menu.SetName("Ayla");
  menu.OpenList({Session("Dragons\xFA" "Bren")});
  EXPECT_EQ(ConnectionType, CONNECTION_TCPIP);
  // The time of the last search is nonzero while the list is open and goes back to 0 when it is
  // left.
  EXPECT_NE(menu.enumerationTime, 0u);
  EXPECT_FALSE(menu.Press(MULTIPLAYER_CANCEL));
  EXPECT_EQ(menu.leaves, 1);
  EXPECT_FALSE(menu.ListShown());
  EXPECT_EQ(menu.enumerationTime, 0u);
  EXPECT_TRUE(menu.Visible(MULTIPLAYER_TCPIP));
  EXPECT_TRUE(menu.Visible(MULTIPLAYER_MAP));
  EXPECT_FALSE(menu.Visible(MULTIPLAYER_HOST));
  // With the list gone, the same button now closes the menu, and the result is Cancel.
  EXPECT_TRUE(menu.Press(MULTIPLAYER_CANCEL));
  EXPECT_EQ(heroWindowManager->resultId, MESSAGE_BOX_CANCEL);
}

TEST_F(MultiplayerMenuTest, AFailedConnectionClosesTheMenuWithCancel) {
  FakeMenu menu;
  menu.SetName("Ayla");
  menu.openOk = false;
  EXPECT_TRUE(menu.Press(MULTIPLAYER_TCPIP));
  EXPECT_EQ(messages, std::vector<std::string>{GeneralText(TEXT_TCPIP_FAILED)});
  EXPECT_EQ(heroWindowManager->resultId, MESSAGE_BOX_CANCEL);
  // LeaveSession runs even though nothing was opened, because the failed attempt has already set
  // the connection type.
  EXPECT_EQ(menu.leaves, 1);
}

TEST_F(MultiplayerMenuTest, AWrongPasswordIsToldAndTheListStays) {
  FakeMenu menu;
  menu.SetName("Bren");
  menu.OpenList({Session("Keyed\xFA" "Ayla", DPSESSION_PASSWORDREQUIRED)});
  menu.Press(MULTIPLAYER_ROW_FIRST);
  // The answer captures this string by reference, so changing it later makes the same lambda type
  // the other password.
  std::string password = "wrong";
  std::string shownGame;
  menu.answer = [&](TWindow& w) {
    auto& ask = dynamic_cast<TTwoFieldDialog&>(w);
    shownGame = ask.FirstText();
    // The game's name is shown but its field is not active; only the password can be typed.
    EXPECT_FALSE(ask.first->flags & WIDGET_ACTIVE);
    ask.second->SetText(password.c_str());
    return MESSAGE_BOX_OK;
  };
  EXPECT_FALSE(menu.Press(MULTIPLAYER_JOIN));
  EXPECT_EQ(shownGame, "Keyed");
  EXPECT_EQ(messages, std::vector<std::string>{GeneralText(TEXT_WRONG_PASSWORD)});
  EXPECT_TRUE(menu.ListShown());
  // A refused password keeps the connection, so the second attempt needs no new search or
  // selection.
  EXPECT_EQ(menu.leaves, 0);
  password = "ember";
  EXPECT_TRUE(menu.Press(MULTIPLAYER_JOIN));
  // The join gets the entry with its full name, separator and host included, although the dialog
  // showed only the game part.
  EXPECT_EQ(menu.joins, (std::vector<std::string>{"Keyed\xFA" "Ayla/wrong", "Keyed\xFA" "Ayla/ember"}));
  EXPECT_EQ(heroWindowManager->resultId, MESSAGE_BOX_OK);
}

TEST_F(MultiplayerMenuTest, HostingTakesTheGameNameAndPassword) {
  FakeMenu menu;
  menu.SetName("Ayla");
  // Hosting needs no row, so an empty list is enough.
  menu.OpenList({});
  menu.answer = [](TWindow& w) {
    auto& ask = dynamic_cast<TTwoFieldDialog&>(w);
    EXPECT_EQ(ask.FirstText(), GeneralText(TEXT_DEFAULT_GAME_NAME));
    return MESSAGE_BOX_CANCEL;
  };
  // Cancel in the game-name dialog keeps the list.
  EXPECT_FALSE(menu.Press(MULTIPLAYER_HOST));
  EXPECT_TRUE(menu.ListShown());
  EXPECT_TRUE(menu.hosted.empty());
  menu.answer = [](TWindow& w) {
    auto& ask = dynamic_cast<TTwoFieldDialog&>(w);
    ask.first->SetText("Dragons");
    ask.second->SetText("ember");
    return MESSAGE_BOX_OK;
  };
  EXPECT_TRUE(menu.Press(MULTIPLAYER_HOST));
  EXPECT_EQ(menu.hosted, std::vector<std::string>{"Dragons/ember"});
  EXPECT_EQ(heroWindowManager->resultId, MESSAGE_BOX_OK);
}

TEST_F(MultiplayerMenuTest, SearchingAnAddressJoinsWhatAnswersThere) {
  FakeMenu menu;
  menu.SetName("Bren");
  menu.OpenList({});
  std::vector<std::string> opened;
  menu.answer = [](TWindow& w) {
    dynamic_cast<TTwoFieldDialog&>(w).first->SetText("10.0.0.7");
    return MESSAGE_BOX_OK;
  };
  // Nobody hosts there: told so, and the plain connection's list comes back.
  EXPECT_FALSE(menu.Press(MULTIPLAYER_SEARCH));
  EXPECT_EQ(messages, std::vector<std::string>{GeneralText(TEXT_NOTHING_FOUND)});
  EXPECT_TRUE(menu.ListShown());
  EXPECT_EQ(ConnectionType, CONNECTION_TCPIP);
  menu.offered = {Session("Dragons\xFA" "Ayla")};
  EXPECT_TRUE(menu.Press(MULTIPLAYER_SEARCH));
  // The session asks for no password, so it is joined at once with an empty one and without a
  // click on a row.
  EXPECT_EQ(menu.joins, std::vector<std::string>{"Dragons\xFA" "Ayla/"});
  // An address that names no machine opens nothing; the real connection refuses it before any
  // network call.
  messages.clear();
  menu.openOk = false;
  // Unlike a failed TCP/IP button, which closes the menu, a failed search leaves it open.
  EXPECT_FALSE(menu.Press(MULTIPLAYER_SEARCH));
  EXPECT_EQ(messages, std::vector<std::string>{GeneralText(TEXT_TCPIP_FAILED)});
  // The qualified call skips the override and runs the real method. Port 99999 is above 65535, the
  // highest port, so the text is refused and the network flag stays unset.
  EXPECT_FALSE(menu.TMultiplayerDialog::OpenConnection(CONNECTION_TCPIP, "10.0.0.7:99999"));
  EXPECT_FALSE(networkGameFlag);
}

TEST_F(MultiplayerMenuTest, TheTwoFieldDialogsOkRules) {
  TTwoFieldDialog search(TTwoFieldDialog::Use::Search);
  auto okEnabled = [](TTwoFieldDialog& d) { return !(d.FindWidget(TWO_FIELD_OK)->flags & WIDGET_DISABLED); };
  // Setting a field's text does not re-check OK by itself; that happens on the next key, which is
  // why a harmless arrow key follows each SetText.
  EXPECT_FALSE(okEnabled(search));
  bool close = false;
  search.OnButtonClick(TWO_FIELD_OK, &close);
  EXPECT_FALSE(close) << "an empty address is not accepted";
  search.first->SetText("127.0.0.1");
  Key(search, SCAN_RIGHT);  // any key re-checks
  EXPECT_TRUE(okEnabled(search));
  search.OnButtonClick(TWO_FIELD_OK, &close);
  EXPECT_TRUE(close);
  EXPECT_EQ(heroWindowManager->resultId, MESSAGE_BOX_OK);

  TTwoFieldDialog host(TTwoFieldDialog::Use::Host);
  // The host form starts with the default game name already filled in, so OK is available before
  // anything is typed.
  EXPECT_TRUE(okEnabled(host));
  host.first->SetText("");
  Key(host, SCAN_RIGHT);
  EXPECT_FALSE(okEnabled(host));
  // The accepted search left `close` true, so without this reset the Cancel check would pass
  // whatever the handler did.
  close = false;
  host.OnButtonClick(TWO_FIELD_CANCEL, &close);
  EXPECT_TRUE(close);
  EXPECT_EQ(heroWindowManager->resultId, MESSAGE_BOX_CANCEL);

  // Joining: the game's name cannot be edited, and an empty password is a password.
  TTwoFieldDialog join(TTwoFieldDialog::Use::JoinWithPassword, "Dragons");
  EXPECT_EQ(join.focusedId, TWO_FIELD_SECOND);
  EXPECT_TRUE(okEnabled(join));
  close = false;
  join.OnButtonClick(TWO_FIELD_OK, &close);
  EXPECT_TRUE(close);
  EXPECT_TRUE(join.second->masked);
}

TEST_F(MultiplayerMenuTest, TheLinkedFieldsKeys) {
  TTwoFieldDialog host(TTwoFieldDialog::Use::Host);
  // The steps build on each other: each starts from the focus the previous one left, beginning and
  // ending on the first field. Enter moves between the linked fields just as Tab does.
  struct Step {
    int key, modifiers, focused;
  } steps[] = {{SCAN_TAB, 0, TWO_FIELD_SECOND},        {SCAN_TAB, MOD_SHIFT, TWO_FIELD_FIRST},
               {SCAN_DOWN, 0, TWO_FIELD_SECOND},       {SCAN_UP, 0, TWO_FIELD_FIRST},
               {SCAN_ENTER, 0, TWO_FIELD_SECOND},      {SCAN_ENTER, 0, TWO_FIELD_FIRST}};
  for (const Step& s : steps) {
    EXPECT_EQ(Key(host, s.key, s.modifiers), EVENT_USED) << s.key;
    EXPECT_EQ(host.focusedId, s.focused) << s.key;
  }
  // A link to a field that is not active is not followed: Enter goes on to OK.
  TTwoFieldDialog join(TTwoFieldDialog::Use::JoinWithPassword, "Dragons");
  EXPECT_EQ(Key(join, SCAN_UP), EVENT_UNUSED);
  EXPECT_EQ(join.focusedId, TWO_FIELD_SECOND);
  // Built by hand because the rewritten event is what matters: Enter comes back as a click on OK,
  // with the button's id in `item`.
  InputEvent enter{EVENT_KEY_DOWN, SCAN_ENTER, 0, 0, 0, 0, 0, &join};
  EXPECT_EQ(join.DispatchEvent(enter), EVENT_REWRITTEN);
  EXPECT_EQ(enter.item, TWO_FIELD_OK);

  // The hot-seat fields form a ring.
  THotSeatNamesDialog names("Ayla");
  names.SetFocus(HOT_SEAT_FIRST_FIELD + 7);
  // Field 7 is the last of the eight, so Tab wraps to field 0, and Up from there wraps back to
  // field 7.
  EXPECT_EQ(Key(names, SCAN_TAB), EVENT_USED);
  EXPECT_EQ(names.focusedId, HOT_SEAT_FIRST_FIELD);
  EXPECT_EQ(Key(names, SCAN_UP), EVENT_USED);
  EXPECT_EQ(names.focusedId, HOT_SEAT_FIRST_FIELD + 7);
}

TEST_F(MultiplayerMenuTest, HotSeatNeedsTwoNamesAndKeepsTheirOrder) {
  THotSeatNamesDialog names("Ayla");
  auto okEnabled = [&] { return !(names.FindWidget(HOT_SEAT_OK)->flags & WIDGET_DISABLED); };
  EXPECT_EQ(names.fields[0]->Text(), "Ayla");
  EXPECT_FALSE(okEnabled());
  names.fields[2]->SetText("Bren");
  names.fields[7]->SetText("Cora");
  // The names went in without a key event, so the OK rule has to be run explicitly.
  names.UpdateOkButton();
  EXPECT_TRUE(okEnabled());
  bool close = false;
  names.OnButtonClick(HOT_SEAT_OK, &close);
  EXPECT_TRUE(close);
  ASSERT_NE(hotSeatNames, nullptr);
  // Empty fields are dropped and the rest close up in field order: fields 0, 2 and 7 become three
  // consecutive names.
  EXPECT_EQ(hotSeatNames->count, 3);
  EXPECT_EQ(hotSeatNames->List(), (std::vector<std::string>{"Ayla", "Bren", "Cora"}));

  // Through the menu: the names accepted make a hot-seat game.
  FakeMenu menu;
  menu.SetName("Ayla");
  menu.answer = [](TWindow& w) {
    auto& dialog = dynamic_cast<THotSeatNamesDialog&>(w);
    dialog.fields[1]->SetText("Bren");
    bool done = false;
    // RunDialog of the fake menu shows no window, so the answer must press OK itself; that press
    // is what stores the names in hotSeatNames, replacing the three from above.
    dialog.OnButtonClick(HOT_SEAT_OK, &done);
    return MESSAGE_BOX_OK;
  };
  EXPECT_TRUE(menu.Press(MULTIPLAYER_HOT_SEAT));
  EXPECT_EQ(ConnectionType, CONNECTION_HOTSEAT);
  EXPECT_EQ(gameType, GAME_TYPE_HOT_SEAT);
  EXPECT_EQ(hotSeatNames->List(), (std::vector<std::string>{"Ayla", "Bren"}));
}

}  // namespace
