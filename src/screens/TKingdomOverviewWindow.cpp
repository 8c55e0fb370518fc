// The kingdom overview: the window, its fixed controls, the pages, the keys, the icon column
// and the status line. The rows and what a press on them opens are in
// TKingdomOverviewWindow_Rows.cpp.
#include "screens/TKingdomOverviewWindow.h"

#include <algorithm>

#include "adventure/screen/AdvManager.h"
#include "adventure/screen/TResourceBar.h"
#include "engine/core/FormatString.h"
#include "engine/core/ScanCodes.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/MouseManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TClickArea.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "world/Game.h"
#include "world/tables/CreatureTraits.h"

// Builds and runs the full-screen kingdom window over one global state record, which the window's
// methods and the free functions share. ShowKingdomOverview fills the record, creates the window,
// runs it modally and tears it down. Input enters through HandleEvent, which hands releases to
// OnRelease, keys to OnKey, mouse moves to ShowStatusText and presses to OnKingdomOverviewClick.
// Scrolling ends in FillKingdomOverviewRows, while a change of page or of a hero's artifact mode
// goes through SetKingdomOverviewPage. The state owns the row and heading controls and the window
// is only lent them, so they must be taken out before either side is destroyed.
KingdomOverviewState kingdomOverview;

namespace {

constexpr int PICTURE_TYPE = 0x800, SPRITE_TYPE = 16, TEXT_TYPE = 8, BUTTON_TYPE = 2;
constexpr int ALIGN_CENTRE = 1;
constexpr int SCAN_HOME = 71, SCAN_END = 79;
constexpr int FADE_OUT = 1;
constexpr int AMBIENT_TRIM = 4;
constexpr int CAPTION_CATEGORY = 9;
constexpr int TEXT_INCOME_AREA = 256;
constexpr int ICON_COLUMN_X = 731, ICON_COLUMN_Y = 45, ICON_COLUMN_WIDTH = 66, ICON_COLUMN_HEIGHT = 398;
// "Overview.txt" lines.
enum : int {
  // The headings of a page are consecutive lines from its first: 0 and 1 for the heroes, 3 to 5
  // for the towns.
  LINE_HERO_HEADING = 0,
  LINE_TOWN_HEADING = 3,
  LINE_STATUS_HERO_PAGE = 11,
  LINE_STATUS_TOWN_PAGE = 12,
};
// The adventure window's help entries ("Help.txt" section 4) of the resource bar's amounts
// (1001-1007), its date (1008) and its areas (1009-1015): wood to gems, then gold, then the date.
constexpr int HELP_SECTION_ADVENTURE = 4;
constexpr int RESOURCE_BAR_HELP[15] = {19, 20, 21, 22, 23, 24, 18, 25, 19, 20, 21, 22, 23, 24, 18};

const char* CreatureName(int creature, bool plural) {
  if (creature < 0 || creature >= NUM_CREATURES) return "";
  const CreatureTraits& c = creatureTraits[static_cast<size_t>(creature)];
  return plural ? c.namePlural.c_str() : c.nameSingular.c_str();
}

TWindow* Window() { return kingdomOverview.window; }

// The comparison yields the index, so it stays 0 or 1 whatever the page holds; a page other than 1
// counts as the hero page.
int RowCount() { return kingdomOverview.rowCount[static_cast<size_t>(kingdomOverview.page == 1)]; }
// Hands out a reference, so callers scroll by assigning to it. It is bound to the page current at
// the call and does not follow a later page change.
int32_t& FirstRow() { return kingdomOverview.firstRow[static_cast<size_t>(kingdomOverview.page == 1)]; }

void CopyWholeScreen() {
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(0, 0, 800, 600);
}

}  // namespace

// --- Pieces -----------------------------------------------------------------------------------

const char* OverviewLine(int line) {
  // An index outside the table and a null entry both give "", so callers can use the result
  // without a check.
  return line >= 0 && line < OVERVIEW_TEXT_COUNT && overviewText[line] ? overviewText[line] : "";
}

const char* ResourceBarHelp(int id, bool status) {
  const HelpTextPair* help = helpTexts[HELP_SECTION_ADVENTURE];
  // The 15 is the length of RESOURCE_BAR_HELP, so this test also keeps the lookup below inside the
  // table.
  if (!help || id < RESOURCE_BAR_AMOUNT || id >= RESOURCE_BAR_AMOUNT + 15) return "";
  // For example, control 1007 gives index 6 and help entry 18, while control 1008 gives index 7
  // and entry 25.
  const HelpTextPair& pair = help[RESOURCE_BAR_HELP[id - RESOURCE_BAR_AMOUNT]];
  const char* text = status ? pair.caption : pair.help;
  return text ? text : "";
}

// Starts from empty lists, so it can be called again on the same state. The order of the passes is
// the order of the icons in the column.
void CollectHoldingIcons(const Game& g, int player, KingdomOverviewState& state) {
  state.icons.clear();
  state.mineCounts = {};
  auto add = [&state](int32_t icon) {
    // Past the limit further icons are dropped silently; the mine counts do not go through here
    // and stay complete.
    if (state.icons.size() < MAX_OVERVIEW_ICONS) state.icons.push_back(icon);
  };
  for (const Mine& m : g.mines) {
    if (m.owner != player) continue;
    // The guarded test comes first: a guarded mine gets its own icon and is left out of the
    // resource counts, whatever its kind.
    if (m.guarded) add(ICON_ABANDONED_MINE);
    else if (m.kind < NUM_RESOURCES) ++state.mineCounts[m.kind];
    else if (m.kind == LIGHTHOUSE_KIND) add(ICON_LIGHTHOUSE);
  }
  for (const Dwelling& d : g.dwellings) {
    if (d.owner != player || d.creatures[0] < 0) continue;
    // Halving folds two neighbouring ids into one frame: creatures 14 and 15 both give 7. Ids 0 to
    // 111 give frames 0 to 55, just below ICON_LIGHTHOUSE. A dwelling starting at 112 or above
    // with a fourth creature below 116 adds no icon.
    if (d.creatures[0] < 112) add(d.creatures[0] / 2);
    else if (d.creatures[3] >= 116) add(ICON_SPECIAL_DWELLING);
  }
  for (const Garrison& garrison : g.garrisons) {
    if (garrison.owner != player) continue;
    // The cell is read only once the position is known to be on the map; a garrison off the map
    // falls to ICON_OTHER_GARRISON.
    const bool onMap = g.map.IsOnMap(garrison.x, garrison.y, garrison.level);
    add(onMap && g.map.Cell(garrison.x, garrison.y, garrison.level).subtype == 0 ? ICON_GARRISON : ICON_OTHER_GARRISON);
  }
  if (player >= 0 && player < MAX_PLAYERS && !g.players[static_cast<size_t>(player)].flaggedObjects.empty())
    add(ICON_FLAGGED_OBJECTS);
}

std::string HoldingIconText(int icon) {
  auto text = [](const char* t) { return std::string(t ? t : ""); };
  // Reverses the halving of CollectHoldingIcons: icon 7 becomes creature 14, so the even id of the
  // pair supplies the name.
  if (icon >= 0 && icon < ICON_LIGHTHOUSE) return CreatureName(2 * icon, true);
  switch (icon) {
    case ICON_LIGHTHOUSE: return text(specialBuildingNames[0]);
    case ICON_GARRISON:
    case ICON_OTHER_GARRISON: return text(objectNames[33]);
    case ICON_ABANDONED_MINE: return text(mineNames[7]);
    case ICON_SPECIAL_DWELLING: return text(objectNames[20]);  // the four-creature dwelling
    case ICON_FLAGGED_OBJECTS: return text(specialBuildingNames[3]);
    default: return "";
  }
}

std::string ExperienceText(int32_t experience) {
  // The thousands are cut, not rounded: 9999 shows as "9999", 10000 as "10k" and 12999 as "12k".
  return experience > 9999 ? FormatString("%dk", experience / 1000) : FormatString("%d", experience);
}

int ShownPrimarySkill(int skill, int value) { return std::clamp(value, skill < 2 ? 0 : 1, 99); }

// Id 505 is 305 past the base, which gives row 1 and offset 105. On false, row and k are left
// untouched.
bool SplitRowId(int id, int& row, int& k) {
  if (id < TKingdomOverviewWindow::ROW_BASE || id > 999) return false;
  row = (id - TKingdomOverviewWindow::ROW_BASE) / TKingdomOverviewWindow::ROW_STRIDE;
  k = (id - TKingdomOverviewWindow::ROW_BASE) % TKingdomOverviewWindow::ROW_STRIDE;
  return true;
}

int NextBackpackOffset(int offset, int count, int step) {
  // Up to 8 artifacts there is nothing to scroll; leaving here also keeps a count of 0 away from
  // the modulo below.
  if (count <= 8) return offset;
  // Adding count before taking 1 off keeps the dividend from going negative: with 10 artifacts,
  // back from 0 gives 9 and forward from 9 gives 0.
  return step < 0 ? (offset + count - 1) % count : (offset + 1) % count;
}

// --- The window -------------------------------------------------------------------------------

TKingdomOverviewWindow::TKingdomOverviewWindow() : TStandardDialog(0, 0, 800, 600, 0) {
  controls.reserve(100);
  auto sprite = [this](int x, int y, int w, int h, int id, const char* name, int frame) {
    Own(new TSpriteWidget(x, y, w, h, id, name, frame, 0, false, 0, SPRITE_TYPE));
  };
  auto text = [this](int x, int y, int w, int h, int id) {
    Own(new TTextWidget(x, y, w, h, "", "smalfont.fnt", 1, id, ALIGN_CENTRE, 0))->type = TEXT_TYPE;
  };
  Own(new TPicture(0, 0, 800, 600, BACKGROUND, "OvCast.pcx", PICTURE_TYPE));
  Own(new TPicture(22, 4, 702, 20, TITLE, "OvTitle.pcx", PICTURE_TYPE));
  // These sprites get ids 201, 401, 601 and 801, one row stride apart, at y 25, 141, 257 and 373.
  for (int i = 0; i < OVERVIEW_ROWS; ++i) sprite(23, 25 + 116 * i, 701, 113, ROW_BASE + ROW_STRIDE * i + ROW_SLOT, "OVSlot.def", i);
  Own(new TPicture(ICON_COLUMN_X, ICON_COLUMN_Y, ICON_COLUMN_WIDTH, ICON_COLUMN_HEIGHT, ICON_BACK, "FlagBack.pcx",
                   PICTURE_TYPE));
  for (int i = 0; i < OVERVIEW_ICON_SLOTS; ++i) sprite(739, 47 + 57 * i, 50, 50, ICON + i, "FlagPort.def", 0);
  for (int i = 0; i < NUM_RESOURCES; ++i) sprite(20 + 80 * i, 494, 68, 54, MINE_ICON + i, "OvMines.def", i);
  for (int i = 0; i < NUM_RESOURCES; ++i) text(20 + 80 * i, 539, 68, 20, MINE_COUNT + i);
  text(590, 539, 126, 20, GOLD_INCOME);
  Own(new TClickArea(590, 505, 126, 57, INCOME_AREA, 1));
  Own(new TPicture(9, 555, 730, 19, STATUS_BAR, "TStatBar.pcx", PICTURE_TYPE));
  text(9, 556, 730, 18, STATUS_LINE);
  Own(new TButton(733, 4, 61, 18, ICONS_FIRST, "OvButn4.def", 0, 1, false, 0, BUTTON_TYPE));
  Own(new TButton(733, 466, 61, 18, ICONS_LAST, "OvButn4.def", 2, 3, false, 0, BUTTON_TYPE));
  Own(new TButton(733, 24, 61, 18, ICONS_UP, "OvButn4.def", 4, 5, false, 0, BUTTON_TYPE));
  Own(new TButton(733, 446, 61, 18, ICONS_DOWN, "OvButn4.def", 6, 7, false, 0, BUTTON_TYPE));
  // The routine ignores the window it is given, because KingdomOverviewSliderMoved works on the
  // global state.
  Own(new TSlider(4, 4, 16, 482, SLIDER, 2, [](int position, TWindow*) { KingdomOverviewSliderMoved(position); },
                  false, OVERVIEW_ROWS, false));
  Own(new TButton(748, 493, 48, 32, HERO_PAGE, "OvButn1.def", 0, 1, false, SCAN_H, BUTTON_TYPE));
  Own(new TButton(748, 528, 48, 32, TOWN_PAGE, "OvButn6.def", 0, 1, false, SCAN_T, BUTTON_TYPE));
  Own(new TButton(748, 563, 48, 32, CLOSE, "OvButn1.def", 3, 4, true, SCAN_ENTER, BUTTON_TYPE));
  AttachAllWidgets();
}

TKingdomOverviewWindow::~TKingdomOverviewWindow() { DeleteWidgets(); }

// Only sets flags and frames; the callers redraw the column afterwards.
void TKingdomOverviewWindow::RefreshIcons() {
  const KingdomOverviewState& s = kingdomOverview;
  for (int i = 0; i < OVERVIEW_ICON_SLOTS; ++i) {
    const size_t index = static_cast<size_t>(s.firstIcon + i);
    if (index < s.icons.size()) {
      SetWidgetFlags(ICON + i, WIDGET_VISIBLE);
      SendEvent(EVENT_COMMAND, CMD_SET_FRAME, ICON + i, s.icons[index]);
    } else {
      ClearWidgetFlags(ICON + i, WIDGET_VISIBLE);
    }
  }
}

void TKingdomOverviewWindow::ShowStatusText(int id) {
  const std::string text = StatusText(id);
  SendEvent(EVENT_COMMAND, CMD_SET_TEXT, STATUS_LINE, reinterpret_cast<intptr_t>(text.c_str()));
  // The two ids are neighbours, so the range redraws the bar picture along with the text and the
  // previous text does not show through.
  Redraw(true, STATUS_BAR, STATUS_LINE);
}

void TKingdomOverviewWindow::OnKey(int scanCode) {
  int32_t& first = FirstRow();
  const int count = RowCount();
  switch (scanCode) {
    case SCAN_HOME: first = 0; break;
    case SCAN_PAGE_UP: first = std::max(0, first - OVERVIEW_ROWS); break;
    case SCAN_END: first = std::max(0, count - OVERVIEW_ROWS); break;
    // The inner minimum stops at the last full screen and the outer maximum handles short lists:
    // from row 5 of 10 it goes to 6, and with 3 entries it stays at 0.
    case SCAN_PAGE_DOWN: first = std::max(0, std::min(first + OVERVIEW_ROWS, count - OVERVIEW_ROWS)); break;
    // Other keys leave before the slider and the rows are touched.
    default: return;
  }
  // The slider's thumb follows the rows.
  if (auto* slider = dynamic_cast<TSlider*>(FindWidget(SLIDER))) {
    slider->SetPosition(first);
    slider->Draw();
  }
  FillKingdomOverviewRows(true);
}

// Handles the fixed buttons by id first, then the mode and arrow controls inside a hero row.
void TKingdomOverviewWindow::OnRelease(int id) {
  KingdomOverviewState& s = kingdomOverview;
  const int iconCount = static_cast<int>(s.icons.size());
  auto iconsMoved = [this] {
    RefreshIcons();
    // The range starts at the column's back picture, so an icon that has just been hidden is
    // painted over.
    Redraw(false, ICON_BACK, ICON + OVERVIEW_ICON_SLOTS - 1);
    if (heroWindowManager)
      heroWindowManager->UpdateScreenRect(ICON_COLUMN_X, ICON_COLUMN_Y, ICON_COLUMN_WIDTH, ICON_COLUMN_HEIGHT);
  };
  switch (id) {
    case ICONS_FIRST:
      s.firstIcon = 0;
      iconsMoved();
      return;
    case ICONS_LAST:
      // With 10 icons this goes to 3, showing icons 3 to 9. With fewer than 7 the right side is
      // negative and the test fails, which keeps firstIcon from going below 0.
      if (s.firstIcon < iconCount - OVERVIEW_ICON_SLOTS) s.firstIcon = iconCount - OVERVIEW_ICON_SLOTS;
      iconsMoved();
      return;
    case ICONS_UP:
      if (s.firstIcon > 0) --s.firstIcon;
      iconsMoved();
      return;
    case ICONS_DOWN:
      if (s.firstIcon < iconCount - OVERVIEW_ICON_SLOTS) ++s.firstIcon;
      iconsMoved();
      return;
    case HERO_PAGE:
    case TOWN_PAGE:
      // The two button ids are adjacent, so the difference is the page number, 0 or 1. The page
      // already shown is not built again.
      if (s.page != id - HERO_PAGE) SetKingdomOverviewPage(id - HERO_PAGE, true);
      CopyWholeScreen();
      return;
    default: break;
  }
  int row = 0, k = 0;
  if (s.page != 0 || !SplitRowId(id, row, k)) return;
  // Mode and offset belong to the list position and not to the visible row, so a hero keeps his
  // strip when the list scrolls.
  const int position = s.firstRow[0] + row;
  // The 8 is the size of heroMode, backpackOffset and heroes, all indexed by position below.
  if (position < 0 || position >= s.rowCount[0] || position >= 8) return;
  uint8_t& mode = s.heroMode[static_cast<size_t>(position)];
  switch (k) {
    case HERO_MODE_WORN_LOW:
    case HERO_MODE_WORN_HIGH:
      // Offsets 128 and 129 become modes 0 and 1.
      mode = static_cast<uint8_t>(k - HERO_MODE_WORN_LOW);
      SetKingdomOverviewPage(0, true);
      return;
    case HERO_MODE_BACKPACK:
      if (mode == 2) return;
      mode = 2;
      SetKingdomOverviewPage(0, true);
      return;
    case HERO_BACKPACK_BACK:
    case HERO_BACKPACK_FORWARD: {
      const Hero* hero = game ? game->GetHero(s.heroes[static_cast<size_t>(position)]) : nullptr;
      if (!hero) return;
      const int count = hero->CountBackpackArtifacts(true);
      uint8_t& offset = s.backpackOffset[static_cast<size_t>(position)];
      const int next = NextBackpackOffset(offset, count, k == HERO_BACKPACK_BACK ? -1 : 1);
      if (next == offset) return;
      offset = static_cast<uint8_t>(next);
      // An arrow changes only the strip, so this one row is refreshed instead of the whole page.
      RefreshKingdomOverviewBackpack(row);
      return;
    }
    default: return;
  }
}

int TKingdomOverviewWindow::HandleEvent(InputEvent& event) {
  // The base class sees each event first; only what it leaves unused is handled below.
  const int answer = TStandardDialog::HandleEvent(event);
  if (answer != EVENT_UNUSED) return answer;
  switch (event.type) {
    case EVENT_COMMAND: {
      bool close = false;
      if (event.subtype == CMD_PRESSED) close = OnKingdomOverviewClick(event.item, (event.modifiers & MOD_RIGHT_BUTTON) != 0);
      else if (event.subtype == CMD_RIGHT_CLICK) close = OnKingdomOverviewClick(event.item, true);
      else if (event.subtype == CMD_RELEASED) OnRelease(event.item);
      if (!close) return EVENT_USED;
      // The close request travels by overwriting the caller's event and answering EVENT_REWRITTEN;
      // both are needed.
      event = InputEvent{EVENT_COMMAND, CMD_CLOSE, CLOSE_ITEM, 0, 0, 0, 0, this};
      return EVENT_REWRITTEN;
    }
    case EVENT_MOUSE_MOVE: {
      // Hit testing runs on a copy because DispatchEvent may rewrite the event it is given. An
      // answer other than a rewritten mouse move counts as no control, -1.
      InputEvent probe = event;
      const int id = DispatchEvent(probe) == EVENT_REWRITTEN && probe.type == EVENT_MOUSE_MOVE ? probe.item : -1;
      // The status line is written only when the control under the mouse changes, not on each
      // move.
      if (heroWindowManager && id != heroWindowManager->hoverId) {
        heroWindowManager->hoverId = id;
        ShowStatusText(id);
      }
      return EVENT_USED;
    }
    case EVENT_KEY_DOWN: OnKey(event.subtype); return EVENT_USED;
    default: return EVENT_USED;
  }
}

// --- Pages ------------------------------------------------------------------------------------

void SetKingdomOverviewPage(int page, bool redraw) {
  // Without a window only the page, its count and its first row are brought up to date.
  KingdomOverviewState& s = kingdomOverview;
  TWindow* window = Window();
  s.page = page == 1 ? 1 : 0;
  if (game) {
    const Player& local = game->GetLocalPlayer();
    s.rowCount[static_cast<size_t>(s.page)] = s.page == 0 ? local.heroCount : local.townCount;
  }
  // Has to come after s.page is assigned, since FirstRow and RowCount choose their entry by it.
  int32_t& first = FirstRow();
  const int count = RowCount();
  // The kept row may lie past a list that has become shorter: 5 with 6 entries becomes 2, and with
  // 4 or fewer it becomes 0.
  first = std::max(0, std::min(first, count - OVERVIEW_ROWS));
  if (!window) return;
  if (auto* slider = dynamic_cast<TSlider*>(window->FindWidget(TKingdomOverviewWindow::SLIDER))) {
    // The slider needs one position per possible first row: 6 entries give 3 positions (0 to 2),
    // and 4 or fewer give 1.
    slider->Reset(count > OVERVIEW_ROWS ? count - (OVERVIEW_ROWS - 1) : 1);
    // The thumb shows the rows kept from the last time.
    slider->SetPosition(first);
  }
  const int shown = s.page == 0 ? TKingdomOverviewWindow::HERO_PAGE : TKingdomOverviewWindow::TOWN_PAGE;
  const int other = s.page == 0 ? TKingdomOverviewWindow::TOWN_PAGE : TKingdomOverviewWindow::HERO_PAGE;
  window->ClearWidgetFlags(other, WIDGET_DIMMED);
  window->SetWidgetFlags(shown, WIDGET_DIMMED);
  // The window holds plain pointers to the headings, so they are removed from it before clear()
  // deletes them.
  for (auto& heading : s.headings) window->RemoveWidget(heading.get());
  s.headings.clear();
  struct Heading {
    int x, width, line;
  };
  static const Heading HERO_HEADINGS[] = {{28, 250, LINE_HERO_HEADING}, {435, 287, LINE_HERO_HEADING + 1}};
  static const Heading TOWN_HEADINGS[] = {
      {28, 230, LINE_TOWN_HEADING}, {266, 213, LINE_TOWN_HEADING + 1}, {499, 213, LINE_TOWN_HEADING + 2}};
  const Heading* headings = s.page == 0 ? HERO_HEADINGS : TOWN_HEADINGS;
  const int headingCount = s.page == 0 ? 2 : 3;
  for (int i = 0; i < headingCount; ++i) {
    auto heading = std::make_unique<TTextWidget>(headings[i].x, 3, headings[i].width, 20, OverviewLine(headings[i].line),
                                                 "medfont.fnt", 1, TKingdomOverviewWindow::HEADING + i, ALIGN_CENTRE, 0);
    heading->type = TEXT_TYPE;
    // The window gets the plain pointer and the state takes ownership next; moving the unique_ptr
    // leaves the widget at the same address.
    window->AddWidget(heading.get(), -1);
    s.headings.push_back(std::move(heading));
  }
  // The rows are filled without drawing because the range redrawn below, 100 to 999, covers them
  // together with the headings and page buttons.
  FillKingdomOverviewRows(false);
  if (redraw) window->Redraw(true, 100, 999);
}

void ClearKingdomOverviewControls() {
  KingdomOverviewState& s = kingdomOverview;
  // Each control leaves the window before its owner is cleared; with no window set, the controls
  // are simply deleted.
  for (auto& row : s.rows) {
    for (auto& control : row)
      if (s.window) s.window->RemoveWidget(control.get());
    row.clear();
  }
  for (auto& heading : s.headings)
    if (s.window) s.window->RemoveWidget(heading.get());
  s.headings.clear();
}

void KingdomOverviewSliderMoved(int position) {
  // A slider position is directly the list position of the top row.
  FirstRow() = std::max(0, position);
  FillKingdomOverviewRows(true);
}

// --- Status line ------------------------------------------------------------------------------

std::string TKingdomOverviewWindow::StatusText(int id) const {
  const KingdomOverviewState& s = kingdomOverview;
  auto text = [](const char* t) { return std::string(t ? t : ""); };
  if (id == INCOME_AREA) return text(GeneralText(TEXT_INCOME_AREA));
  if (id >= MINE_ICON && id < MINE_ICON + NUM_RESOURCES) return text(mineNames[id - MINE_ICON]);
  if (id >= ICON && id < ICON + OVERVIEW_ICON_SLOTS) {
    // Uses the same mapping as RefreshIcons, so the text belongs to the icon on show; a slot past
    // the list gives "".
    const size_t index = static_cast<size_t>(s.firstIcon + id - ICON);
    return index < s.icons.size() ? HoldingIconText(s.icons[index]) : "";
  }
  if (id == HERO_PAGE || id == TOWN_PAGE) return OverviewLine(id == HERO_PAGE ? LINE_STATUS_HERO_PAGE : LINE_STATUS_TOWN_PAGE);
  if (id >= RESOURCE_BAR_AMOUNT && id < RESOURCE_BAR_AMOUNT + 15) return ResourceBarHelp(id, true);
  int row = 0, k = 0;
  // The fixed ids tested above all lie outside 200 to 999, so they cannot be mistaken for row
  // controls.
  if (!SplitRowId(id, row, k)) return "";
  return KingdomOverviewRowStatus(row, k);
}

// --- The run ----------------------------------------------------------------------------------

void ShowKingdomOverview() {
  KingdomOverviewState& s = kingdomOverview;
  // Cleared before the early return, so the caller never finds a request left from an earlier
  // opening.
  s.townScreenRequest = s.requestedTown = -1;
  if (!game) return;
  if (advManager) {
    advManager->TrimAmbientSounds(AMBIENT_TRIM);
    advManager->PutSelectedHeroOnMap(false, true);
  }
  if (heroWindowManager) heroWindowManager->Fade(FADE_OUT, true);
  s.headings.clear();
  for (auto& row : s.rows) row.clear();
  const int localIndex = game->GetLocalPlayerIndex();
  const Player& local = game->GetLocalPlayer();
  // Entries past the player's last hero stay -1.
  s.heroes.fill(-1);
  for (int i = 0; i < local.heroCount && i < MAX_PLAYER_HEROES; ++i) s.heroes[static_cast<size_t>(i)] = local.heroIds[static_cast<size_t>(i)];
  // The hero count is limited to the size of the heroes array, which positions index.
  s.rowCount = {std::clamp<int>(local.heroCount, 0, MAX_PLAYER_HEROES), std::max<int>(local.townCount, 0)};
  s.heroMode.fill(0);
  s.backpackOffset.fill(0);
  if (mouseManager) mouseManager->SetCursor(0, 0);

  auto window = std::make_unique<TKingdomOverviewWindow>();
  // Must be set before SetKingdomOverviewPage runs, which without it would return before building
  // headings and rows.
  s.window = window.get();
  for (int id : {int{TKingdomOverviewWindow::BACKGROUND}, int{TKingdomOverviewWindow::TITLE}})
    window->SendEvent(EVENT_COMMAND, CMD_SET_PLAYER_COLOUR, id, localIndex);
  ShowCaptionTexts(window.get(), CAPTION_CATEGORY);
  auto bar = std::make_unique<TResourceBar>(window.get(), true);
  s.resourceBar = bar.get();
  bar->Update(true, false);

  // Has to precede the mine counts and RefreshIcons below, which read what it collects.
  CollectHoldingIcons(*game, localIndex, s);
  for (int r = 0; r < NUM_RESOURCES; ++r) {
    const std::string count = FormatString("%d", s.mineCounts[static_cast<size_t>(r)]);
    window->SendEvent(EVENT_COMMAND, CMD_SET_TEXT, TKingdomOverviewWindow::MINE_COUNT + r,
                      reinterpret_cast<intptr_t>(count.c_str()));
  }
  // The icon column starts at the top on each opening, unlike the page and its first row.
  s.firstIcon = 0;
  window->RefreshIcons();
  window->Redraw(false, TKingdomOverviewWindow::ICON_BACK, TKingdomOverviewWindow::ICON + OVERVIEW_ICON_SLOTS - 1);
  const std::string income = FormatString("%d", game->GetPlayerGoldIncome(localIndex, true));
  window->SendEvent(EVENT_COMMAND, CMD_SET_TEXT, TKingdomOverviewWindow::GOLD_INCOME,
                    reinterpret_cast<intptr_t>(income.c_str()));
  SetKingdomOverviewPage(s.page, false);
  // Blocks until the window closes; the clean-up below relies on that.
  window->RunModal(true);
  if (heroWindowManager) heroWindowManager->Fade(FADE_OUT, true);

  // Runs while s.window is still set, because the controls are taken out through it. The resource
  // bar, built on the window, goes next and the window last.
  ClearKingdomOverviewControls();
  bar.reset();
  s.resourceBar = nullptr;
  window.reset();
  s.window = nullptr;
}
