// The adventure window and the adventure manager's commands on the generated art: the
// controls with their ids, places and hot keys; the hero and town list rules; the help index
// and the status line; the level and sleep buttons; keys and buttons (leaving, scrolling, end
// of turn with its reminder); and the turn hand-over between a computer and a human player.
#include <cstdio>
#include <set>

#include "AdventureWindowArt.h"
#include "AdvScreenFixture.h"
#include "adventure/screen/AdvManager.h"
#include "adventure/screen/AdvTurnScreen.h"
#include "adventure/screen/MapActions.h"
#include "adventure/screen/MapViewTables.h"
#include "adventure/screen/StatusModePanels.h"
#include "adventure/screen/TAdvChatLine.h"
#include "adventure/screen/TAdvMapWindow.h"
#include "adventure/screen/TResourceBar.h"
#include "engine/core/Settings.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "frontend/FrontEndHooks.h"
#include "frontend/SystemOptionsDialog.h"
#include "platform/Window.h"
#include "world/MapPoint.h"

namespace {

void AddAdventureScreenArt(DataSet& data) {
  AddDialogAndQuickViewArt(data);
  AddStatusPanelArt(data);
  AddAdventureWindowArt(data);
}

class AdvWindowTest : public AdvScreenTest {
 protected:
  const std::string& FolderPath() override {
    static const toolkit_test::GameFolder folder(AddAdventureScreenArt);
    return folder.Path();
  }
  void SetUp() override {
    AdvScreenTest::SetUp();
    adv.askYesNo = [this](const char* text) {
      questions.push_back(text);
      return answer;
    };
    win = adv.window;
  }
  void TearDown() override {
    turnScreen = nullptr;
    pendingGameEndRequest = CHOICE_NONE;
    AdvScreenTest::TearDown();
  }
  // Gives player 0 heroes 0 .. count-1, each on its own cell with full movement.
  void GiveHeroes(int count) {
    for (int id = 0; id < count; ++id) {
      Hero& h = game->heroes[id];
      h.id = id;
      h.owner = 0;
      std::snprintf(h.name, sizeof h.name, "Hero%d", id % 100);
      h.placement.x = static_cast<int16_t>(10 + id);
      h.placement.y = 10;
      h.placement.level = 0;
      h.movementLeft = h.maxMovement = 1500;
      game->players[0].AddHero(id);
      game->PlaceOnMap(h.placement, 34, id);
    }
  }
  void GiveTowns(int count) {
    game->towns.resize(count);
    Player& p = game->players[0];
    for (int t = 0; t < count; ++t) {
      Town& town = game->towns[t];
      town.townId = static_cast<uint8_t>(t);
      town.townType = static_cast<uint8_t>(t % 8);
      town.townOwner = 0;
      town.townX = static_cast<uint8_t>(4 + t);
      town.townY = 20;
      std::snprintf(town.townName, sizeof town.townName, "Town%d", t % 100);
      p.townIds[p.townCount++] = static_cast<uint8_t>(t);
    }
  }
  TWidget* Control(int id) { return win->FindWidget(id); }
  bool Active(int id) { return Control(id)->flags & WIDGET_ACTIVE; }
  std::string PortraitName(int row) {
    auto* p = dynamic_cast<TPicture*>(Control(ADV_HERO_PORTRAIT + row));
    return p && p->picture ? p->picture->Name() : "";
  }
  InputEvent Command(int subtype, int id, int modifiers = 0) {
    InputEvent e;
    e.type = EVENT_COMMAND;
    e.subtype = subtype;
    e.item = id;
    e.modifiers = modifiers;
    return e;
  }

  TAdvMapWindow* win = nullptr;
  std::vector<std::string> questions;
  bool answer = true;
};

TEST_F(AdvWindowTest, ControlsHaveTheirIdsPlacesSpritesAndHotKeys) {
  struct Expect {
    int id, x, y, w, h;
    const char* sprite;  // buttons only
    int hotKey;
  } table[] = {
      {0, 8, 8, 592, 544, nullptr, 0},          {1, 630, 26, 144, 144, nullptr, 0},
      {2, 605, 389, 188, 182, nullptr, 0},      {3, 679, 196, 32, 32, "iam002.def", 37},
      {4, 711, 196, 32, 32, "iam010.def", 22},  {5, 679, 228, 32, 32, "iam004.def", 16},
      {6, 711, 228, 32, 32, "iam005.def", 44},  {7, 679, 260, 32, 32, "iam006.def", 50},
      {8, 711, 260, 32, 32, "iam007.def", 46},  {9, 679, 292, 32, 32, "iam008.def", 30},
      {10, 711, 292, 32, 32, "iam009.def", 24}, {11, 679, 324, 64, 32, "iam000.def", 35},
      {12, 679, 356, 64, 32, "iam001.def", 18}, {13, 609, 196, 64, 16, "iam012.def", 0},
      {14, 609, 372, 64, 16, "iam013.def", 0},  {15, 617, 212, 48, 32, nullptr, 0},
      {19, 617, 340, 48, 32, nullptr, 0},       {20, 610, 213, 8, 32, nullptr, 0},
      {24, 610, 341, 8, 32, nullptr, 0},        {25, 666, 213, 8, 32, nullptr, 0},
      {29, 666, 341, 8, 32, nullptr, 0},        {30, 747, 196, 48, 16, "iam014.def", 0},
      {31, 747, 372, 48, 16, "iam015.def", 0},  {32, 747, 212, 48, 32, nullptr, 0},
      {36, 747, 340, 48, 32, nullptr, 0},       {200, 8, 556, 592, 18, nullptr, 0},
      {37, 54, 100, 520, 440, nullptr, 0},      {38, 8, 556, 592, 18, nullptr, 0},
  };
  for (const Expect& e : table) {
    SCOPED_TRACE(e.id);
    TWidget* w = Control(e.id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(std::vector<int>({w->x, w->y, w->width, w->height}), std::vector<int>({e.x, e.y, e.w, e.h}));
    if (!e.sprite) continue;
    auto* b = dynamic_cast<TButton*>(w);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->sprite, nullptr);
    EXPECT_STREQ(b->sprite->Name(), e.sprite);
    EXPECT_EQ(b->hotKeys.back(), e.hotKey);
    EXPECT_FALSE(b->closeFlag);
  }
  // Each id once.
  std::set<int> ids;
  for (TWidget* w : win->controls) EXPECT_TRUE(ids.insert(w->id).second) << w->id;
  EXPECT_NE(dynamic_cast<TAdvChatLine*>(Control(38)), nullptr);
  EXPECT_NE(win->ResourceBar(), nullptr);
  // While another screen runs in its place, no control takes events.
  win->SetControlsIgnoreEvents(true);
  for (TWidget* w : win->controls) EXPECT_TRUE(w->flags & WIDGET_INERT) << w->id;
  win->SetControlsIgnoreEvents(false);
  for (TWidget* w : win->controls) EXPECT_FALSE(w->flags & WIDGET_INERT) << w->id;
}

TEST_F(AdvWindowTest, SuspendedInPlaceItKeepsItsWindowWithInertControlsUntilResumed) {
  adv.state = MANAGER_OPEN;
  adv.computerCoverDrawn = true;
  EXPECT_TRUE(adv.SuspendInPlace());
  EXPECT_EQ(adv.state, MANAGER_SUSPENDED);
  EXPECT_FALSE(adv.computerCoverDrawn);
  ASSERT_FALSE(win->controls.empty());
  for (TWidget* w : win->controls) EXPECT_TRUE(w->flags & WIDGET_INERT) << w->id;
  // What the screen in its place spent shows on the resource bar once the map is back.
  ASSERT_TRUE(viewingPlayerIndex >= 0 && viewingPlayerIndex < MAX_PLAYERS);
  game->players[viewingPlayerIndex].resources[6] = 27950;
  adv.ResumeInPlace();
  EXPECT_EQ(adv.state, MANAGER_OPEN);
  for (TWidget* w : win->controls) EXPECT_FALSE(w->flags & WIDGET_INERT) << w->id;
  EXPECT_EQ(win->ResourceBar()->amountTexts[6]->Text(), "27950");
  adv.state = MANAGER_CLOSED;
}

TEST_F(AdvWindowTest, HeroListKeepsItsRowsInRangeAndEmptyRowsInactive) {
  GiveHeroes(3);
  ASSERT_TRUE(win->RedrawHeroList(-1, true, false));
  EXPECT_EQ(win->firstHeroRow, 0);
  EXPECT_TRUE(win->IsControlDimmed(ADV_HERO_UP));
  EXPECT_TRUE(win->IsControlDimmed(ADV_HERO_DOWN));
  for (int r = 0; r < 5; ++r) {
    SCOPED_TRACE(r);
    bool filled = r < 3;
    EXPECT_EQ(win->HeroIdAtRow(r), filled ? r : -1);
    for (int id : {15 + r, 20 + r, 25 + r}) EXPECT_EQ(Active(id), filled);
    if (!filled) {
      EXPECT_EQ(PortraitName(r), "hpsxxx.pcx");
    }
  }
  // The movement bar shows the hero's level.
  EXPECT_EQ(dynamic_cast<TSpriteWidget*>(Control(20))->frame, game->heroes[0].GetMovementBarLevel());

  // Nine heroes: index 7 brings the list to 9 - 5, not to 7; scrolling stops at the ends but
  // the list is drawn again.
  for (int id = 3; id < 9; ++id) {
    Hero& h = game->heroes[id];
    h.id = id;
    h.owner = 0;
    game->players[0].heroIds[id] = id;
  }
  game->players[0].heroCount = 8;  // a player keeps at most 8 heroes
  win->firstHeroRow = 0;
  win->RedrawHeroList(7, false, false);
  EXPECT_EQ(win->firstHeroRow, 3);
  EXPECT_FALSE(win->IsControlDimmed(ADV_HERO_UP));
  EXPECT_TRUE(win->IsControlDimmed(ADV_HERO_DOWN));
  win->ScrollHeroList(false);
  EXPECT_EQ(win->firstHeroRow, 3);
  win->ScrollHeroList(true);
  EXPECT_EQ(win->firstHeroRow, 2);
  win->firstHeroRow = 0;
  win->RedrawHeroList(4, false, false);  // already in view: unchanged
  EXPECT_EQ(win->firstHeroRow, 0);
}

TEST_F(AdvWindowTest, SelectionFramesAndTheHandOverBlank) {
  GiveHeroes(2);
  GiveTowns(2);
  game->players[0].selectedHero = 1;
  game->players[0].selectedTown = 1;
  win->RedrawHeroList(-1, true, false);
  win->RedrawTownList(-1, true, false);
  EXPECT_EQ(PortraitName(1), "hpsyyy.pcx");  // drawn over the selected hero's portrait
  EXPECT_NE(PortraitName(0), "hpsyyy.pcx");
  auto* town0 = dynamic_cast<TSpriteWidget*>(Control(32));
  auto* town1 = dynamic_cast<TSpriteWidget*>(Control(33));
  EXPECT_EQ(town0->frame, game->towns[0].GetPortraitFrame(false) + 2);
  EXPECT_EQ(town1->frame, 1);  // the selection frame
  EXPECT_EQ(dynamic_cast<TSpriteWidget*>(Control(34))->frame, 0);
  EXPECT_FALSE(Active(34));

  // While the hand-over hides the map, all ten rows are empty and nothing is framed.
  mapHidden = true;
  win->RedrawHeroList(-1, true, false);
  win->RedrawTownList(-1, true, false);
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(PortraitName(r), "hpsxxx.pcx");
    EXPECT_FALSE(Active(15 + r));
    EXPECT_FALSE(Active(32 + r));
    EXPECT_EQ(dynamic_cast<TSpriteWidget*>(Control(32 + r))->frame, 0);
  }
  mapHidden = false;
}

TEST_F(AdvWindowTest, HelpIndexAndStatusLine) {
  struct Case {
    int id, entry;
  } cases[] = {{0, -1},     {1, 0},      {2, 1},      {3, 2},      {14, 13},  {15, 14},  {29, 14},
               {30, 15},    {31, 16},    {32, 17},    {36, 17},    {37, -1},  {1007, 18}, {1015, 18},
               {1001, 19},  {1009, 19},  {1006, 24},  {1014, 24},  {1008, 25}, {200, 26}, {1000, -1}};
  for (const Case& c : cases) EXPECT_EQ(TAdvMapWindow::GetHelpIndex(c.id), c.entry) << c.id;

  GiveHeroes(1);
  GiveTowns(1);
  win->RedrawHeroList(-1, false, false);
  win->RedrawTownList(-1, false, false);
  // A button shows its caption; a hero row names the hero; a town row the town and its kind.
  win->UpdateStatusLine(720, 370);
  EXPECT_EQ(win->StatusLineText(), helpTexts[4][11].caption);
  win->UpdateStatusLine(640, 225);
  EXPECT_EQ(win->StatusLineText().rfind("Hero0", 0), 0u) << win->StatusLineText();
  win->UpdateStatusLine(760, 225);
  EXPECT_EQ(win->StatusLineText(), std::string("Town0, ") + game->towns[0].GetTypeName());
  // Within one control the line is set once; an empty row has no hit, so the list area shows
  // nothing of its own.
  win->SetStatusLineText("kept");
  win->UpdateStatusLine(765, 230);
  EXPECT_EQ(win->StatusLineText(), "kept");
  win->UpdateStatusLine(760, 260);
  EXPECT_EQ(win->StatusLineText(), "");
  // With the chat line open the status line stays as it is.
  win->chatLine->Activate();
  win->SetStatusLineText("chat");
  win->UpdateStatusLine(720, 370);
  EXPECT_EQ(win->StatusLineText(), "chat");
  win->chatLine->Deactivate();
}

TEST_F(AdvWindowTest, ThePointerDescribesTheCellInTheBottomLineExceptWhileTheChatLineIsOpen) {
  game->players[0].selectedHero = game->players[0].selectedTown = 255;
  game->towns.resize(1);
  std::snprintf(game->towns[0].townName, sizeof game->towns[0].townName, "Burg");
  MapCell& town = game->map.Cell(5, 5, 0);
  town.objectClass = 98;
  town.data = 0;
  town.flags |= CELL_ENTRANCE;
  const std::string described = std::string("Burg, ") + game->towns[0].GetTypeName();
  auto pointAt = [this](int x, int y) {
    adv.mouseColumn = -1;
    adv.OnMouseMove(32 * x + 16, 8 + 32 * y + 16);
  };
  pointAt(5, 5);
  EXPECT_EQ(win->StatusLineText(), described);
  // An unexplored cell leaves the line as it was.
  game->map.Visibility(6, 6, 0) = 0;
  game->map.Cell(6, 6, 0) = town;
  pointAt(6, 6);
  EXPECT_EQ(win->StatusLineText(), described);
  EXPECT_EQ(adv.cursorFrame, 0);
  win->chatLine->Activate();
  win->SetStatusLineText("chat");
  pointAt(5, 5);
  EXPECT_EQ(win->StatusLineText(), "chat");
  win->chatLine->Deactivate();
}

TEST_F(AdvWindowTest, LevelAndSleepButtonsChangeOnlyOnAChange) {
  EXPECT_TRUE(win->ShowLevelButton(0));
  EXPECT_FALSE(win->ShowLevelButton(0));
  EXPECT_TRUE(win->ShowLevelButton(1));
  EXPECT_STREQ(dynamic_cast<TButton*>(Control(4))->sprite->Name(), "iam003.def");
  EXPECT_TRUE(win->ShowSleepButton(1));
  EXPECT_FALSE(win->ShowSleepButton(1));
  auto* sleep = dynamic_cast<TButton*>(Control(6));
  EXPECT_STREQ(sleep->sprite->Name(), "iam011.def");
  EXPECT_EQ(sleep->hotKeys, std::vector<int32_t>{17});
  win->ShowSleepButton(0);
  EXPECT_EQ(sleep->hotKeys, std::vector<int32_t>{44});
}

TEST_F(AdvWindowTest, KeysLeaveScrollAndYieldToTheChatLine) {
  struct Case {
    int scanCode;
    bool yes;
    int choice;  // the next action when left
  } cases[] = {{1, true, CHOICE_MAIN_MENU}, {1, false, CHOICE_NONE}, {49, true, CHOICE_NEW_GAME},
               {38, true, CHOICE_LOAD_GAME}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scanCode);
    answer = c.yes;
    pendingGameEndRequest = CHOICE_NONE;
    questions.clear();
    InputEvent key;
    key.type = EVENT_KEY_DOWN;
    key.subtype = c.scanCode;
    bool exit = false;
    EXPECT_EQ(adv.OnKey(key, exit), 1);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(exit, c.yes);
    EXPECT_EQ(pendingGameEndRequest, c.choice);
  }
  // Esc through Main comes back as the request that ends the adventure loop.
  answer = true;
  InputEvent esc;
  esc.type = EVENT_KEY_DOWN;
  esc.subtype = 1;
  EXPECT_EQ(adv.Main(esc), EVENT_REWRITTEN);
  EXPECT_EQ(esc.type, EVENT_EXIT_REQUEST);

  // Ctrl and a cursor key scroll the view; without Ctrl nothing scrolls.
  settings.windowScrollSpeed = 0;
  adv.viewX = adv.viewY = 5;
  InputEvent up;
  up.type = EVENT_KEY_DOWN;
  up.subtype = 72;
  up.modifiers = MOD_CTRL;
  bool exit = false;
  adv.OnKey(up, exit);
  EXPECT_EQ(adv.viewY, 4);
  up.modifiers = 0;
  adv.OnKey(up, exit);
  EXPECT_EQ(adv.viewY, 4);

  // With the chat line open every key is left to it.
  win->chatLine->Activate();
  questions.clear();
  InputEvent again = esc;
  again.type = EVENT_KEY_DOWN;
  again.subtype = 1;
  EXPECT_EQ(adv.OnKey(again, exit), 0);
  EXPECT_TRUE(questions.empty());
  win->chatLine->Deactivate();
}

TEST_F(AdvWindowTest, ListButtonsAndRowsSelectAndScroll) {
  GiveHeroes(7);
  GiveTowns(2);
  win->RedrawHeroList(-1, false, false);
  bool exit = false;
  InputEvent down = Command(CMD_RELEASED, ADV_HERO_DOWN);
  adv.OnCommandButton(down, exit);
  EXPECT_EQ(win->firstHeroRow, 1);
  // A press on a hero row selects that hero and centres the view on it.
  InputEvent row = Command(CMD_PRESSED, ADV_HERO_PORTRAIT + 2);
  adv.OnControlPressed(row);
  EXPECT_EQ(game->players[0].selectedHero, 3);
  EXPECT_EQ(adv.viewX, game->heroes[3].placement.x - AdvManager::CENTRE_COLUMN);
  InputEvent townRow = Command(CMD_PRESSED, ADV_TOWN_ROW + 1);
  adv.OnControlPressed(townRow);
  EXPECT_EQ(game->players[0].selectedTown, 1);
  EXPECT_EQ(game->players[0].selectedHero, 255);
  EXPECT_EQ(adv.viewX, game->towns[1].townX - AdvManager::CENTRE_COLUMN);
  // Rows past the list's end do nothing.
  InputEvent past = Command(CMD_PRESSED, ADV_TOWN_ROW + 4);
  adv.OnControlPressed(past);
  EXPECT_EQ(game->players[0].selectedTown, 1);
}

TEST_F(AdvWindowTest, EndTurnAsksWhileAHeroCanMoveAndTheReminderIsOn) {
  GiveHeroes(1);
  int ended = 0;
  adv.endTurn = [&] { ++ended; };
  struct Case {
    int reminder, movement;
    bool yes;
    int asked, ended;
  } cases[] = {{1, 1500, false, 1, 0}, {1, 1500, true, 1, 1}, {0, 1500, false, 0, 1}, {1, 0, false, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.reminder << " " << c.movement << " " << c.yes);
    settings.moveReminder = c.reminder;
    game->heroes[0].movementLeft = c.movement;
    answer = c.yes;
    questions.clear();
    ended = 0;
    bool exit = false;
    InputEvent e = Command(CMD_RELEASED, ADV_END_TURN);
    adv.OnCommandButton(e, exit);
    EXPECT_EQ(static_cast<int>(questions.size()), c.asked);
    EXPECT_EQ(ended, c.ended);
  }
  settings.moveReminder = 0;
}

// The system options: the game is left for load, quit and the main menu, and for a restart
// only when the player agrees; the lifted hero is on its cell while the dialog is up and
// lifted again after.
TEST_F(AdvWindowTest, SystemOptionsLeaveForTheirCommandsAndTheHeroIsLiftedAgain) {
  GiveHeroes(1);
  adv.SelectHero(0, false, true, false);
  ASSERT_TRUE(adv.selectedHeroLifted);
  struct Case {
    int result;
    bool yes;
    bool exit;
    int pending;
    int asked;
  } cases[] = {{CHOICE_LOAD_GAME, false, true, CHOICE_LOAD_GAME, 0},
               {CHOICE_QUIT, false, true, CHOICE_QUIT, 0},
               {CHOICE_MAIN_MENU, false, true, CHOICE_MAIN_MENU, 0},
               {CHOICE_RESTART, true, true, CHOICE_RESTART, 1},
               {CHOICE_RESTART, false, false, CHOICE_NONE, 1},
               {SYSTEM_OPTIONS_RETURN, true, false, CHOICE_NONE, 0},
               {-1, true, false, CHOICE_NONE, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.result << " " << c.yes);
    bool liftedMeanwhile = true;
    adv.runSystemOptions = [&] {
      liftedMeanwhile = adv.selectedHeroLifted;
      return c.result;
    };
    answer = c.yes;
    questions.clear();
    pendingGameEndRequest = CHOICE_NONE;
    bool exit = false;
    InputEvent e = Command(CMD_RELEASED, ADV_SYSTEM_OPTIONS);
    adv.OnCommandButton(e, exit);
    EXPECT_EQ(exit, c.exit);
    EXPECT_EQ(pendingGameEndRequest, c.pending);
    EXPECT_EQ(static_cast<int>(questions.size()), c.asked);
    EXPECT_FALSE(liftedMeanwhile);
    EXPECT_TRUE(adv.selectedHeroLifted);
  }
}

TEST_F(AdvWindowTest, EndedTurnPassesTheComputerPlayersAndANewDayBegins) {
  GiveHeroes(1);
  // Players 0 (a local human), 1 and 2 (computers) each hold a town.
  GiveTowns(3);
  Player& human = game->players[0];
  human.townCount = 1;
  for (int p = 1; p <= 2; ++p) {
    game->towns[p].townOwner = static_cast<int8_t>(p);
    game->players[p].townIds[game->players[p].townCount++] = static_cast<uint8_t>(p);
  }
  settings.moveReminder = 0;
  turnScreen = &adventureTurnScreen;
  std::vector<std::string> boxes;
  adventureTurnScreen.showBox = [&](const ScreenMessage& m) {
    boxes.push_back(m.text);
    return MESSAGE_ANSWER_OK;
  };
  std::vector<int> played;
  adv.playComputerTurn = [&](int p) {
    played.push_back(p);
    // While a computer player moves the turn controls are dimmed and the panel waits.
    EXPECT_TRUE(win->IsControlDimmed(ADV_END_TURN));
    EXPECT_EQ(adv.statusPanelKind, AdvManager::STATUS_TURN_WAIT);
  };
  bool exit = false;
  InputEvent end = Command(CMD_RELEASED, ADV_END_TURN);
  adv.OnCommandButton(end, exit);
  EXPECT_EQ(currentPlayerIndex, 1);
  for (int i = 0; i < 4 && currentPlayerIndex != 0; ++i) {
    InputEvent idle;
    adv.Main(idle);
  }
  EXPECT_EQ(played, (std::vector<int>{1, 2}));
  EXPECT_EQ(currentPlayerIndex, 0);
  EXPECT_EQ(game->day, 2);
  EXPECT_FALSE(win->IsControlDimmed(ADV_END_TURN));
  EXPECT_TRUE(boxes.empty()) << boxes.front();  // one human: no hand-over box
  adventureTurnScreen.showBox = nullptr;
}

// The turn controls go dim and light again together: one present shows all of them.
TEST_F(AdvWindowTest, TurnControlsChangeTogetherInOnePresent) {
  GiveHeroes(2);
  const int controls[] = {ADV_SLEEP, ADV_MOVE, ADV_SPELL, ADV_END_TURN};
  for (bool enable : {false, true}) {
    SCOPED_TRACE(enable ? "lit" : "dimmed");
    display->frames.clear();
    adventureTurnScreen.EnableTurnControls(enable);
    EXPECT_EQ(display->frames.size(), 1u);
    for (int id : controls) EXPECT_EQ(win->IsControlDimmed(id), !enable) << id;
  }
  display->frames.clear();
  adventureTurnScreen.EnableTurnControls(true);  // already lit: nothing to show
  EXPECT_TRUE(display->frames.empty());
}

TEST_F(AdvWindowTest, HotSeatHandOverHidesTheMapWhileItsBoxIsUp) {
  GiveHeroes(2);
  game->players[0].selectedHero = 0;
  turnScreen = &adventureTurnScreen;
  // A computer player moved last: the panel waits with its crest.
  SetCurrent(2);
  adventureTurnScreen.BeginComputerTurn();
  adventureTurnScreen.EndComputerTurnSetup();
  SetCurrent(0);
  int shown = 0;
  adventureTurnScreen.showBox = [&](const ScreenMessage& m) -> int {
    ++shown;
    EXPECT_EQ(m.text, "Blue, your turn has come.");
    EXPECT_EQ(m.components.size(), 1u);
    if (!m.components.empty()) {
      EXPECT_EQ(m.components[0].kind, 10);  // the player's flag
      EXPECT_EQ(m.components[0].value, 0);
    }
    EXPECT_TRUE(mapHidden);
    for (int r = 0; r < 5; ++r) EXPECT_FALSE(Active(15 + r));
    EXPECT_EQ(adv.statusPanelKind, AdvManager::STATUS_TURN_WAIT);
    // The panel shows whose turn it now is, not the computer that moved last.
    auto* panel = dynamic_cast<TTurnWaitPanel*>(win->StatusPanel());
    EXPECT_TRUE(panel && panel->playerShown == 0 && panel->crest->frame == 0);
    return MESSAGE_ANSWER_OK;
  };
  adventureTurnScreen.BeginHumanTurn("Blue, your turn has come.", 0);
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(mapHidden);
  EXPECT_TRUE(Active(15));
  EXPECT_NE(adv.statusPanelKind, AdvManager::STATUS_TURN_WAIT);
  // Without a hand-over text no box comes.
  adventureTurnScreen.BeginHumanTurn("", 0);
  EXPECT_EQ(shown, 1);
  adventureTurnScreen.showBox = nullptr;
}

// A hot-seat game loaded with fewer people at the table than it had: a colour nobody holds now
// moves as a computer, and the screen opens without calling anyone to it.
TEST_F(AdvWindowTest, HotSeatScreenOpensWithAHandOverOnlyForAHumanToMove) {
  ResourceManager::SetStrict(false);  // the map's terrain art is not part of this folder
  gameType = GAME_TYPE_HOT_SEAT;
  game->players[1].isHuman = game->players[1].isLocal = 1;
  std::snprintf(game->players[1].name, sizeof game->players[1].name, "Bren");
  std::vector<std::string> boxes;
  adventureTurnScreen.showBox = [&](const ScreenMessage& m) {
    boxes.push_back(m.text);
    return MESSAGE_ANSWER_OK;
  };
  for (auto [mover, expected] : {std::pair<int, const char*>{2, nullptr}, {1, "Bren, your turn has come."}}) {
    boxes.clear();
    SetCurrent(mover);
    adv.Open(0);
    if (expected) {
      EXPECT_EQ(boxes, std::vector<std::string>{expected}) << mover;
    } else {
      EXPECT_TRUE(boxes.empty()) << boxes.front();
    }
    EXPECT_FALSE(mapHidden);
  }
  adv.ReleaseMapSprites();  // before the toolkit empties its cache
  adventureTurnScreen.showBox = nullptr;
  gameType = 0;
}

}  // namespace

namespace {

TEST_F(AdvWindowTest, ResourceMessageRedrawsTheResourceBar) {
  viewingPlayerIndex = 0;
  game->players[0].resources.fill(0);
  win->UpdateResourceBar(true, false);
  auto amount = [this](int k) { return static_cast<TTextWidget*>(Control(RESOURCE_BAR_AMOUNT + k))->Text(); };
  ASSERT_EQ(amount(6), "0");
  // A visit pays 750 gold and says so: the bar shows the new treasury at once.
  game->players[0].resources[6] = 750;
  adv.ShowResourceMessage("You find a chest of gold.", 6, 750);
  EXPECT_EQ(adv.statusPanelKind, AdvManager::STATUS_RESOURCE_MESSAGE);
  EXPECT_EQ(amount(6), "750");
}

}  // namespace

namespace {

TEST_F(AdvWindowTest, TheRadarMovesTheViewAndFollowsTheHeldButton) {
  adv.MoveViewToRadarPoint(AdvManager::RADAR_LEFT, AdvManager::RADAR_TOP);
  EXPECT_EQ(std::make_pair(adv.viewX, adv.viewY), std::make_pair(-9, -8));  // the map's corner at the centre
  // Held: the last move of each burst counts, kept inside the radar; the release ends it,
  // wherever it happens.
  platform::SetLeftButtonHeld(true);
  Mouse(MouseMessage::Move, 900, 500);
  Mouse(MouseMessage::LeftUp, 900, 500);
  adv.DragRadar();
  EXPECT_EQ(std::make_pair(adv.viewX, adv.viewY), std::make_pair(26, 27));
  int x = 0, y = 0;
  platform::GetMousePosition(x, y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(AdvManager::RADAR_LEFT + 143, AdvManager::RADAR_TOP + 143));
  platform::SetLeftButtonHeld(true);
  Mouse(MouseMessage::Move, 700, 300);
  Mouse(MouseMessage::Move, 650, 46);
  Mouse(MouseMessage::LeftUp, 650, 46);
  adv.DragRadar();
  EXPECT_EQ(std::make_pair(adv.viewX, adv.viewY), std::make_pair(-4, -3));
  // Without the button held the drag ends at once.
  platform::SetLeftButtonHeld(false);
  adv.DragRadar();
  EXPECT_EQ(std::make_pair(adv.viewX, adv.viewY), std::make_pair(-4, -3));
}

// Records the steps asked of the map actions.
struct StepRecorder : MapActions {
  std::vector<std::pair<int, bool>> steps;  // direction, last step
  MapCell* MoveHeroStep(int direction, bool lastStep, uint32_t&, bool&, bool, bool&, bool) override {
    steps.emplace_back(direction, lastStep);
    return nullptr;
  }
};

TEST_F(AdvWindowTest, CursorKeysStepTheSelectedHeroOnALocalTurnOnly) {
  GiveHeroes(1);
  Hero& hero = game->heroes[0];
  game->players[0].selectedHero = 0;
  StepRecorder recorder;
  MapActions* saved = mapActions;
  mapActions = &recorder;
  auto press = [&](int scanCode, int modifiers) {
    InputEvent key;
    key.type = EVENT_KEY_DOWN;
    key.subtype = scanCode;
    key.modifiers = modifiers;
    bool exit = false;
    return adv.OnKey(key, exit);
  };
  settings.windowScrollSpeed = 0;
  EXPECT_EQ(press(77, 0), 1);  // right
  press(79, 0);                // keypad 1: down-left
  using Steps = std::vector<std::pair<int, bool>>;
  EXPECT_EQ(recorder.steps, (Steps{{2, true}, {5, true}}));
  // With Ctrl the view scrolls and the hero stays.
  const int viewY = adv.viewY;
  press(80, MOD_CTRL);
  EXPECT_EQ(adv.viewY, viewY + 1);
  EXPECT_EQ(recorder.steps.size(), 2u);
  // Off the map: nothing.
  hero.placement.x = 35;
  game->PlaceOnMap(hero.placement, 34, 0);
  press(77, 0);
  EXPECT_EQ(recorder.steps.size(), 2u);
  // The chat line has the keys while it has the focus; a computer's turn takes no steps.
  win->chatLine->Activate();
  EXPECT_EQ(press(75, 0), 0);
  win->chatLine->Deactivate();
  SetCurrent(1);
  press(75, 0);
  EXPECT_EQ(recorder.steps.size(), 2u);
  SetCurrent(0);
  press(75, 0);
  EXPECT_EQ(recorder.steps.back(), std::make_pair(6, true));
  mapActions = saved;
}

TEST_F(AdvWindowTest, PressesOffTheMapOrOnUnseenCellsDoNothing) {
  GiveHeroes(1);
  GiveTowns(1);
  game->players[0].selectedHero = 255;
  game->players[0].selectedTown = 255;
  std::fill(game->map.visibility.begin(), game->map.visibility.end(), 0);
  game->PlaceOnMap(game->heroes[0].placement, 34, 0);
  adv.viewX = adv.viewY = 0;
  // The hero's cell (10, 10), unseen, by the left button; a point left of the map by either
  // (the right button's cell information on an unseen cell is the pointer's to test).
  InputEvent unseen;
  unseen.x = 10 * 32 + 8;
  unseen.y = 10 * 32 + 16;
  adv.OnMapViewPressed(unseen);
  for (int modifiers : {0, MOD_RIGHT_BUTTON}) {
    InputEvent press;
    press.modifiers = modifiers;
    press.x = 16;
    press.y = 10 * 32 + 16;
    adv.viewX = -9;
    adv.OnMapViewPressed(press);
    adv.viewX = 0;
  }
  EXPECT_EQ(game->players[0].selectedHero, 255);
  // Seen, the left press selects the player's hero.
  std::fill(game->map.visibility.begin(), game->map.visibility.end(), 1);
  InputEvent press;
  press.x = 10 * 32 + 8;
  press.y = 10 * 32 + 16;
  adv.OnMapViewPressed(press);
  EXPECT_EQ(game->players[0].selectedHero, 0);
}


// Every cell of a town's picture carries the town: a press there without a selected hero
// selects it, and with a hero selected the pointer's town command reaches it too.
TEST_F(AdvWindowTest, APressAnywhereOnATownsPictureReachesTheTown) {
  GiveHeroes(1);
  GiveTowns(2);
  game->players[0].selectedHero = 255;
  game->players[0].selectedTown = 0;
  Town& town = game->towns[1];
  for (int dx : {-1, 0}) {
    MapCell& cell = game->map.Cell(town.townX + dx, town.townY, 0);
    cell.objectClass = 98;
    cell.data = 1;
    if (dx == 0) cell.flags |= CELL_ENTRANCE;
  }
  adv.viewX = adv.viewY = 0;
  InputEvent press;
  press.x = (town.townX - 1) * 32 + 16;
  press.y = town.townY * 32 + 16;
  adv.OnMapViewPressed(press);
  EXPECT_EQ(game->players[0].selectedTown, 1);

  adv.SelectTown(0, true, false);
  adv.cellUnderMouse = mappoint::Pack(town.townX - 1, town.townY, 0);
  adv.pendingCommand = AdvManager::SELECT_TOWN_HERE;
  adv.RunPendingCommand();
  EXPECT_EQ(game->players[0].selectedTown, 1);
}

}  // namespace

namespace {

// The overview's answer, and the screens asked for after it.
class RecordingOpener : public AdvScreenOpener {
 public:
  void OpenTownScreen(int townId) override { towns.push_back(townId); }
  int OpenKingdomOverview() override {
    ++overviews;
    return askedTown;
  }
  int askedTown = -1;
  int overviews = 0;
  std::vector<int> towns;
};

// The kingdom button (and K) opens the overview; a town portrait pressed there opens that
// town's screen, closing it plainly brings the map back with no town screen.
TEST_F(AdvWindowTest, KingdomOverviewOpensTheTownItAskedFor) {
  GiveTowns(3);
  RecordingOpener opener;
  adv.screenOpener = &opener;
  bool exit = false;
  for (int asked : {-1, 2}) {
    opener.askedTown = asked;
    InputEvent e = Command(CMD_RELEASED, ADV_KINGDOM);
    adv.OnCommandButton(e, exit);
  }
  adv.screenOpener = nullptr;
  EXPECT_EQ(opener.overviews, 2);
  EXPECT_EQ(opener.towns, std::vector<int>{2});
  EXPECT_FALSE(exit);
}

}  // namespace
