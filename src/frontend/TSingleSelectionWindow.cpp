// The scenario selection window: building it, the art it holds while open, and the load and
// save windows run from the menu loop and the adventure screen. The list it shows is
// ScenarioList, the options panel PlayerSetup; its keys and buttons are in
// TSingleSelectionWindow_Input.cpp, the panels and redraws in TSingleSelectionWindow_Panels.cpp,
// the options panel's controls in TSingleSelectionWindow_Options.cpp and the game start in
// TSingleSelectionWindow_Start.cpp.
//
// The window is built behind the busy cursor: reading every header of a folder can take a
// while, and the two backgrounds are copied to the screen first so that the player does not
// look at a black screen meanwhile.
#include "frontend/TSingleSelectionWindow.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/FormatString.h"
#include "engine/core/Random.h"
#include "engine/core/ScanCodes.h"
#include "engine/core/Settings.h"
#include "engine/core/VersionInfo.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/gfx/Font.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/MouseManager.h"
#include "engine/res/ResourceManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TEditBox.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TPicture16.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextButton.h"
#include "engine/ui/TTextWidget.h"
#include "frontend/BusyCursor.h"
#include "frontend/FrontEndHooks.h"
#include "frontend/SetupRoom.h"
#include "frontend/THotSeatNamesDialog.h"
#include "frontend/TInfoClickArea.h"
#include "net/CDPlaySession.h"
#include "platform/Clock.h"
#include "world/CampaignState.h"
#include "world/Game.h"
#include "world/TurnNetwork.h"
#include "world/tables/HeroTraits.h"

TSingleSelectionWindow* selectionWindow = nullptr;
std::array<int32_t, 8> startHeroes{-1, -1, -1, -1, -1, -1, -1, -1};
std::array<int32_t, 8> startBonuses{3, 3, 3, 3, 3, 3, 3, 3};
std::string lastMapPath;

namespace {

constexpr const char* SMALL_FONT = "smalfont.fnt";
constexpr const char* MEDIUM_FONT = "medfont.fnt";
constexpr int ROW_HEIGHT = 25;
constexpr int ROWS_TOP = 122;
constexpr int SAVE_NAME_LENGTH = 60;
constexpr int LIST_SLIDER_HEIGHT = 480;
constexpr int LIST_SLIDER_HEIGHT_SAVE = 428;
constexpr int LIST_SLIDER_START_POSITIONS = 10;

constexpr char PLAYER_LETTERS[] = "rbygopts";

// The save-name field: the keys that are not text (Esc, Tab, Enter, backslash, full stop, the
// list keys, Ctrl+Delete, and with Shift 2, 5, 8, the key left of 1 and the slash key) go to the
// window; so does the slash without Shift, which would lead out of the saved-games folder.
class TSaveNameField : public TEditBox {
 public:
  TSaveNameField(TSingleSelectionWindow& window, int x, int y, int w, int h, const char* text)
      : TEditBox(x, y, w, h, SAVE_NAME_LENGTH + 1, text, SMALL_FONT, 1, TEXT_ALIGN_LEFT, nullptr, SEL_SAVE_NAME, 0,
                 0, 0),
        window_(window) {}

  bool IsEndKey(const InputEvent& event) override {
    const int key = event.subtype;
    const bool shift = event.modifiers & (MOD_SHIFT | MOD_SHIFT_ALT);
    switch (key) {
      case SCAN_ESCAPE:
      case SCAN_TAB:
      case SCAN_ENTER:
      case SCAN_BACKSLASH:
      case SCAN_FULL_STOP:
      case SCAN_SLASH:
      case SCAN_UP:
      case SCAN_PAGE_UP:
      case SCAN_DOWN:
      case SCAN_PAGE_DOWN:
        return true;
      case SCAN_DELETE:
        return event.modifiers & MOD_CTRL;
      case SCAN_2:
      case SCAN_5:
      case SCAN_8:
      case SCAN_GRAVE:
        return shift;
      default:
        return false;
    }
  }

  int HandleKey(InputEvent& event) override {
    const int answer = TEditBox::HandleKey(event);
    // A name typed over the proposed one no longer overwrites the selected saved game.
    if (answer != EVENT_UNUSED && window_.list && window_.list->selected >= 0 &&
        strcasecmp(Text().c_str(), lastSaveName.c_str()) != 0)
      window_.list->SelectEntry(-1, true);
    return answer;
  }

 private:
  TSingleSelectionWindow& window_;
};

// With TARNHOLT_TRACE set: who sits at a hot-seat table, by id and name.
void TraceHotSeatTable(const PlayerSetup& setup) {
  if (!std::getenv("TARNHOLT_TRACE")) return;
  std::string seated;
  for (const SetupPlayerSlot& s : setup.players)
    if (s.playerId != 0) seated += (seated.empty() ? "" : ", ") + std::to_string(s.playerId) + " " + s.name;
  std::fprintf(stderr, "tarnholt: hot-seat table: %s\n", seated.c_str());
}

// The text of a general text line followed by ":".
std::string Label(int line) { return std::string(GeneralText(line)) + ":"; }

}  // namespace

bool TSingleSelectionWindow::IsHost() { return !networkGameFlag || (networkSession && networkSession->IsHost()); }

bool TSingleSelectionWindow::HotSeat() const { return gameType == GAME_TYPE_HOT_SEAT; }

bool TSingleSelectionWindow::Multiplayer() const { return networkGameFlag || HotSeat(); }

TSingleSelectionWindow::TSingleSelectionWindow(SelectionMode mode) : TStandardDialog(0, 0, 800, 600, 0) {
  const SetupTableKind table = networkGameFlag ? (IsHost() ? TABLE_NETWORK_HOST : TABLE_NETWORK_GUEST)
                                               : (HotSeat() ? TABLE_HOT_SEAT : TABLE_SINGLE);
  playerSetup = std::make_unique<PlayerSetup>(*game, table, mode == SELECT_LOAD_GAME);
  playerSetup->ResetAll();
  StartBusyCursor();

  loadMode = mode == SELECT_LOAD_GAME;
  saveMode = mode == SELECT_SAVE_GAME;
  selectionWindow = this;
  listRowCount = saveMode ? LIST_ROWS_SAVE : LIST_ROWS;
  if (saveMode) saveBaseName.clear();

  if (mode == SELECT_NEW_GAME) game->setup.frontEndSetting = TURN_DURATION_NO_LIMIT;
  turnDurationIndex = game->setup.frontEndSetting;
  VersionInfo().GetString("ProductVersion", productVersion);
  if (!saveMode)
    for (Player& player : game->players) player.Reset();
  // The list copies the running game's header blocks aside in save mode.
  list = std::make_unique<ScenarioList>(*game, mode, Multiplayer(), networkGameFlag);
  list->SetView(this);
  list->SetPlayerSetup(playerSetup.get());
  playerSetup->SetView(this);
  // The first click on a row is never the second half of a double click.
  list->lastClickTime = platform::TimeGetTime() - SELECTION_DOUBLE_CLICK_MS;

  BuildControls(mode);
  LoadResources();

  if (!saveMode && networkGameFlag) {
    // The set-up room: the host reads its list, a guest announces itself and waits for the host's.
    OpenSetupRoom();
  } else if (!saveMode) {
    // A hot-seat table seats the names the multiplayer menu took (and lets them go); otherwise
    // the local player sits alone at the table.
    if (HotSeat() && hotSeatNames) {
      playerSetup->FillHotSeat(hotSeatNames->List());
      hotSeatNames.reset();
      TraceHotSeatTable(*playerSetup);
    } else {
      playerSetup->FillSinglePlayer(settings.networkDefaultName);
    }
    list->BuildList();
    listRequested = true;
  }
  StopBusyCursor();

  if (list->entryCount > 0 || saveMode) ShowDifficulty(game->setup.difficulty);
  playerSetup->AssignDefaultColours();

  const bool listAtOnce = saveMode || (loadMode && !Multiplayer());
  if (listAtOnce) ShowListPanel();
  for (int id : {SEL_SHOW_LIST, SEL_SHOW_OPTIONS}) {
    SetControlFlags(id, WIDGET_ACTIVE | WIDGET_VISIBLE, true);
    EnableControl(id, true);
  }
  for (int id = SEL_DIFFICULTY_FIRST; id < SEL_DIFFICULTY_FIRST + 5; ++id) EnableControl(id, true);
  EnableControl(SEL_MAIN_BUTTON, IsHost());
  if (loadMode && list->noSavedGames) EnableControl(SEL_MAIN_BUTTON, false);

  ApplySelectionHelpTexts(*this);

  startHeroes.fill(-1);
  startBonuses.fill(3);

  if (saveMode && saveNameField) {
    SetFocus(SEL_SAVE_NAME);
    saveNameField->EnableCaret(true);
    if (list->entryCount == 0) list->SelectEntry(-1, false);
  }
  if (loadMode || saveMode)
    for (int id = SEL_DIFFICULTY_FIRST; id < SEL_DIFFICULTY_FIRST + 5; ++id) EnableControl(id, false);
}

TSingleSelectionWindow::~TSingleSelectionWindow() {
  room.reset();
  ReleaseResources();
  // The list puts the running game's header blocks back in save mode.
  list.reset();
  if (selectionWindow == this) selectionWindow = nullptr;
  DeleteWidgets();
}

void TSingleSelectionWindow::BuildControls(SelectionMode mode) {
  const bool optionsPanel = OptionsPanelExists();
  const bool network = networkGameFlag && !saveMode;
  auto text = [&](int x, int y, int w, int h, const std::string& s, const char* font, int colour, int id) {
    return Own(new TTextWidget(x, y, w, h, s.c_str(), font, colour, id, TEXT_ALIGN_CENTRE, 0));
  };
  auto hide = [](TWidget* widget) { widget->flags &= static_cast<uint16_t>(~(WIDGET_ACTIVE | WIDGET_VISIBLE)); };

  const int background = RandomInRange(1, 100) < 51 ? 1 : 0;
  auto* back = Own(new TPicture16(0, 0, 800, 600, SEL_DECORATION, FormatString("gamselb%d.pcx", background).c_str(), 0));
  auto* right = Own(new TPicture(396, 6, 370, 585, SEL_DECORATION, "GSelPop1.pcx", 0));
  // Both backgrounds go to the screen at once: the list may take a while to read.
  if (heroWindowManager && heroWindowManager->screen) {
    back->Draw();
    right->Draw();
    heroWindowManager->UpdateScreenRect(0, 0, 800, 600);
  }
  hide(Own(new TPicture(39, 6, 445, 585, SEL_LIST_PANEL, "SCSelBck.pcx", 0)));
  // The list's title, filters and sort buttons belong to its panel: they show with it.
  hide(text(58, 24, 334, 23, ArrayText(ARRAY_SECTION_SELECTION_TITLES, mode), MEDIUM_FONT, 8, SEL_TITLE));
  if (optionsPanel) hide(Own(new TPicture(3, 6, 557, 585, SEL_OPTIONS_PANEL, "AdvOptBk.pcx", 0)));
  text(414, 435, 334, 19, Label(TEXT_SELECTION_DIFFICULTY), SMALL_FONT, 2, SEL_DIFFICULTY_LABEL);
  text(665, 435, 84, 19, Label(TEXT_SELECTION_RATING), SMALL_FONT, 2, SEL_RATING_LABEL);
  text(414, 435, 90, 19, GeneralText(TEXT_SELECTION_MAP_DIFFICULTY), SMALL_FONT, 2, SEL_MAP_DIFFICULTY_LABEL);
  const int headingIds[4] = {SEL_DECORATION, SEL_INFO_HEADING, SEL_DECORATION, SEL_DECORATION};
  const int headingYs[4] = {28, 114, 288, 344};
  for (int i = 0; i < 4; ++i)
    Own(new TTextWidget(422, headingYs[i], 278, 18, GeneralText(TEXT_SELECTION_HEADINGS + i), SMALL_FONT, 2,
                        headingIds[i], TEXT_ALIGN_LEFT, 0));
  if (network)
    Own(new TTextButton(622, 81, 128, 20, SEL_CHAT_TOGGLE, "gspbut2.def", "", SMALL_FONT, 0, 1, false, SCAN_TAB,
                        0, 1));
  Own(new TSpriteWidget(714, 28, 29, 23, SEL_SIZE_ICON, "scnrmpsz.def", 0, 0, false, 0, SPRITE_PLACE_CORNER));
  const bool teams = OptionsPanelExists();
  auto* allies = text(414, 403, 44, 23, Label(TEXT_SELECTION_ALLIES), SMALL_FONT, 2, SEL_DECORATION);
  auto* enemies = text(579, 403, 58, 23, Label(TEXT_SELECTION_ENEMIES), SMALL_FONT, 2, SEL_ENEMIES_LABEL);
  if (!teams) {
    hide(allies);
    hide(enemies);
  }
  for (int i = 0; i < 8; ++i) {
    hide(Own(new TSpriteWidget(460 + 15 * i, 405, 15, 20, SEL_ALLY_FLAG_FIRST + i, "itgflags.def", 0, 0, false, 0,
                               SPRITE_PLACE_CORNER)));
    hide(Own(new TSpriteWidget(640 + 15 * i, 405, 15, 20, SEL_ENEMY_FLAG_FIRST + i, "itgflags.def", 0, 0, false, 0,
                               SPRITE_PLACE_CORNER)));
  }
  if (teams) Own(new TInfoClickArea(456, 402, 310, 25, SEL_TEAMS_AREA));
  for (int i = 0; i < listRowCount; ++i)
    hide(Own(new TInfoClickArea(58, ROWS_TOP + ROW_HEIGHT * i, 314, ROW_HEIGHT, SEL_ROW_FIRST + i)));
  if (saveMode) {
    Own(new TPicture(39, 520, 363, 65, SEL_NAME_STRIP, "gsstrip.pcx", 0));
    // The proposed name is the last one saved, without its extension.
    lastSaveName = CutSaveName(lastSaveName);
    saveNameField = Own(new TSaveNameField(*this, 72, 542, 306, 21, lastSaveName.c_str()));
  }
  const char* sizeButtons[5] = {"scsmbut.def", "scmdbut.def", "sclgbut.def", "scxlbut.def", "scalbut.def"};
  for (int i = 0; i < 5; ++i)
    hide(Own(new TButton(161 + 47 * i, 52, 44, 33, SEL_SIZE_FILTER_FIRST + i, sizeButtons[i], 0, 1, false, 0, 0)));
  struct SortButton {
    const char* sprite;
    int x;
    int width;
    int height;
  };
  const SortButton sortButtons[5] = {{"scbutt1.def", 59, 31, 28},
                                     {"scbutt2.def", 91, 32, 28},
                                     {"scbutt3.def", 124, 184, 33},
                                     {"scbutt4.def", 309, 32, 28},
                                     {"scbutt5.def", 342, 32, 28}};
  for (int i = 0; i < 5; ++i)
    hide(Own(new TButton(sortButtons[i].x, 92, sortButtons[i].width, sortButtons[i].height, SEL_SORT_FIRST + i,
                         sortButtons[i].sprite, 0, 1, false, 0, 0)));
  listSlider = Own(new TSlider(376, 92, 16, saveMode ? LIST_SLIDER_HEIGHT_SAVE : LIST_SLIDER_HEIGHT, SEL_LIST_SLIDER,
                               LIST_SLIDER_START_POSITIONS,
                               [this](int position, TWindow*) { ScrollListTo(position); }, true, listRowCount,
                               false));
  hide(listSlider);
  if (optionsPanel) BuildOptionControls();
  if (optionsPanel) {
    const char* showText = GeneralText(loadMode ? TEXT_SELECTION_SHOW_LOAD : TEXT_SELECTION_SHOW_NEW);
    Own(new TTextButton(414, 81, 200, 20, SEL_SHOW_LIST, "gspbutt.def", showText, SMALL_FONT, 0, 1, false, SCAN_S,
                        0, 1));
    Own(new TTextButton(414, 509, 200, 20, SEL_SHOW_OPTIONS, "gspbutt.def", GeneralText(TEXT_SELECTION_OPTIONS),
                        SMALL_FONT, 0, 1, false, SCAN_A, 0, 1));
  }
  for (int i = 0; i < 5; ++i)
    Own(new TButton(506 + 32 * i, 456, 30, 46, SEL_DIFFICULTY_FIRST + i, FormatString("gspbut%d.def", 3 + i).c_str(),
                    0, 1, false, 0, 0));
  if (saveMode) {
    Own(new TButton(414, 535, 166, 40, SEL_MAIN_BUTTON, "scnrsav.def", 0, 1, false, SCAN_S, 0));
  } else if (loadMode) {
    auto* load = Own(new TButton(414, 535, 166, 40, SEL_MAIN_BUTTON, "scnrlod.def", 0, 1, false, SCAN_L, 0));
    load->AddHotKey(SCAN_ENTER);
  } else {
    Own(new TButton(414, 535, 166, 40, SEL_MAIN_BUTTON, "scnrbeg.def", 0, 1, false, SCAN_B, 0));
  }
  // Back is left out when a won campaign scenario is saved: that save carries its heroes on.
  const bool wonCampaignSave = saveMode && campaignGameFlag && game &&
                               campaign::IsCompleted(*game, campaign::CurrentCampaign(*game), campaign::CurrentScenario(*game));
  if (!wonCampaignSave) Own(new TButton(584, 535, 166, 40, SEL_BACK, "scnrback.def", 0, 1, false, SCAN_ESCAPE, 0));
  AttachAllWidgets();
}

void TSingleSelectionWindow::LoadResources() {
  listArt_.small = ResourceManager::GetFont(SMALL_FONT);
  listArt_.big = ResourceManager::GetFont("bigfont.fnt");
  listArt_.victory = ResourceManager::GetSprite("scnrvict.def");
  listArt_.loss = ResourceManager::GetSprite("scnrloss.def");
  // The pictures of the option rows are held only where the options panel exists: the load and
  // save windows of a game for one player never show them.
  if (!OptionsPanelExists()) return;
  optionArt_.tiny = ResourceManager::GetFont("tiny.fnt");
  optionArt_.towns = ResourceManager::GetSprite("itpa.def");
  optionArt_.bonuses = ResourceManager::GetSprite("ScnrStar.def");
  specialties_ = ResourceManager::GetSprite("un44.def");
  for (int hero = 0; hero < MAX_HEROES; ++hero)
    optionArt_.portraits[static_cast<size_t>(hero)] = ResourceManager::GetBitmap8(heroTraits[hero].smallPortrait.c_str());
  randomPicture_ = ResourceManager::GetBitmap8("hpsrand.pcx");
  optionArt_.randomTown = ResourceManager::GetBitmap8("hpsrand0.pcx");
  optionArt_.randomHero = ResourceManager::GetBitmap8("hpsrand1.pcx");
  optionArt_.noHero = ResourceManager::GetBitmap8("hpsrand6.pcx");
  for (int colour = 0; colour < 8; ++colour) {
    optionArt_.panels[static_cast<size_t>(colour)] =
        ResourceManager::GetBitmap8(FormatString("adop%cpnl.pcx", PLAYER_LETTERS[colour]).c_str());
    flagPictures_[static_cast<size_t>(colour)] =
        ResourceManager::GetBitmap8(FormatString("adopflg%c.pcx", PLAYER_LETTERS[colour]).c_str());
  }
}

void TSingleSelectionWindow::ReleaseResources() {
  auto font = [](Font*& f) {
    if (f) ResourceManager::Release(f);
    f = nullptr;
  };
  auto sprite = [](Sprite*& s) {
    if (s) ResourceManager::ReleaseSprite(s);
    s = nullptr;
  };
  auto picture = [](Bitmap8*& b) {
    if (b) ResourceManager::Release(b);
    b = nullptr;
  };
  font(listArt_.small);
  font(listArt_.big);
  font(optionArt_.tiny);
  sprite(listArt_.victory);
  sprite(listArt_.loss);
  sprite(optionArt_.towns);
  sprite(optionArt_.bonuses);
  sprite(specialties_);
  for (Bitmap8*& b : optionArt_.portraits) picture(b);
  for (Bitmap8*& b : optionArt_.panels) picture(b);
  for (Bitmap8*& b : flagPictures_) picture(b);
  for (Bitmap8** b : {&randomPicture_, &optionArt_.randomTown, &optionArt_.randomHero, &optionArt_.noHero}) picture(*b);
}

bool TSingleSelectionWindow::OptionsPanelExists() const { return !saveMode && (!loadMode || Multiplayer()); }

void TSingleSelectionWindow::SetControlFlags(int id, uint16_t bits, bool set) {
  SendEvent(EVENT_COMMAND, set ? CMD_SET_FLAGS : CMD_CLEAR_FLAGS, id, bits);
}

void TSingleSelectionWindow::ShowControls(int firstId, int lastId, bool show) {
  for (int id = firstId; id <= lastId; ++id) SetControlFlags(id, WIDGET_ACTIVE | WIDGET_VISIBLE, show);
}

void TSingleSelectionWindow::EnableControl(int id, bool enable) {
  if (TWidget* widget = FindWidget(id)) widget->SetEnabled(enable);
}

// ---- The load and save windows of the menu loop and the adventure screen ----

namespace {

int32_t RunSelection(SelectionMode mode) {
  int32_t result;
  {
    TSingleSelectionWindow window(mode);
    window.Run();
    result = heroWindowManager->resultId;
  }
  return result == SELECTION_CANCELLED || result < 0 ? SELECTION_CANCELLED : SELECTION_OK;
}

}  // namespace

int32_t RunLoadGameSelection() { return RunSelection(SELECT_LOAD_GAME); }

int32_t RunNewGameSelection() { return RunSelection(SELECT_NEW_GAME); }

bool RunSaveGameSelection() {
  saveExtension = game->SavedGameExtension();
  if (mouseManager) mouseManager->SetCursor(0, CURSOR_SET_DEFAULT);
  {
    TSingleSelectionWindow window(SELECT_SAVE_GAME);
    window.Run();
  }
  if (saveBaseName.empty()) return false;
  bool saved;
  {
    BusyCursorGuard busy;
    saved = game->SaveGame(saveBaseName + saveExtension, false, false, true, false);
  }
  if (saved) frontEndHooks.showMessage(FormatText(GeneralText(TEXT_GAME_SAVED), saveBaseName.c_str()).c_str());
  return saved;
}

void ApplySelectionHelpTexts(TWindow& window) {
  if (!helpTexts[2]) return;
  std::vector<std::pair<const char*, const char*>> pairs;
  for (int id = SELECTION_HELP_FIRST_ID; id < SELECTION_HELP_END_ID; ++id) {
    const HelpTextPair& pair = helpTexts[2][id - SELECTION_HELP_FIRST_ID];
    pairs.emplace_back(pair.caption, pair.help);
  }
  window.SetWidgetTexts(pairs.data(), SELECTION_HELP_FIRST_ID, SELECTION_HELP_END_ID, false);
}
