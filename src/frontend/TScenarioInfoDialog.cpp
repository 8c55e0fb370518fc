/*
 * Shows the running game's scenario as a panel that cannot be edited. ScenarioInfoRows first turns
 * the game's set-up into a list of checked rows; the dialog's constructor then loads the art those
 * rows need, builds a widget for each part of the panel and puts three click areas over each row.
 * The row widgets draw straight from the art the dialog holds, so the widgets must go before the
 * art is released. Colour, not position on the screen, ties a row to its pictures, its control ids
 * and its pop-ups. Input leads only to Back or to an information pop-up, and nothing is written
 * back to the game.
 */
#include "frontend/TScenarioInfoDialog.h"

#include "engine/core/FormatString.h"
#include "engine/core/ScanCodes.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Sprite.h"
#include "engine/res/ResourceManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "frontend/FrontEndTexts.h"
#include "frontend/InfoPopups.h"
#include "frontend/PlayerSetup.h"
#include "frontend/ScenarioList.h"
#include "frontend/TInfoClickArea.h"
#include "frontend/TSingleSelectionWindow.h"
#include "world/Game.h"
#include "world/tables/HeroTraits.h"

namespace {

constexpr int ROW_Y = 124;
// With all eight colours taking part, the last row starts at 124 + 50 * 7 = 474 and ends at 524,
// just above the turn duration heading at 528. A larger step would run into it.
constexpr int ROW_STEP = 50;
constexpr const char* SMALL_FONT = "smalfont.fnt";
constexpr const char* BIG_FONT = "bigfont.fnt";
// Indexed by colour, so the order matters: colour 0 gives "adoprpnl.pcx" and "adopflgr.pcx".
constexpr char PANEL_LETTERS[] = "rbygopts";
constexpr int ALIGN_CENTRE_BOTH = TEXT_ALIGN_CENTRE | TEXT_ALIGN_VCENTRE;
constexpr int ARRAY_TEXT_RANDOM_TOWN = 213;
constexpr int ARRAY_TEXT_DIFFICULTY = 137;
constexpr int TEXT_TITLE = 662;
constexpr int PICTURE_TYPE = 0x800;

// A null picture draws nothing. Portraits are loaded only for colours with a row, so empty slots
// are normal.
void DrawPicture(Bitmap8* picture, Bitmap16& screen, int x, int y) {
  if (picture) picture->BlitTo(0, 0, picture->width, picture->height, screen, x, y, false);
}

void DrawText(Font* font, Bitmap16& screen, const std::string& text, int x, int y, int w, int h, int colour,
              int alignment) {
  if (font) font->DrawText(text, screen, x, y, w, h, colour, alignment, -1);
}

}  // namespace

// Negative types and those above 10 share the last frame: -1 and 12 both give 11, so a stored
// value cannot ask for a frame outside the range.
int VictoryIconFrame(int type) { return type >= 0 && type <= 10 ? type : 11; }
int LossIconFrame(int type) { return type >= 0 && type <= 2 ? type : 3; }

// Walks the colours in order and packs those taking part without gaps, replacing values outside
// their tables by the markers that Draw and ShowHelpPopup test for. If colours 0, 2 and 5 take
// part, they get rows 0, 1 and 2 at y 124, 174 and 224.
std::vector<ScenarioInfoRow> ScenarioInfoRows(Game& game) {
  std::vector<ScenarioInfoRow> rows;
  for (int colour = 0; colour < 8; ++colour) {
    const size_t c = static_cast<size_t>(colour);
    if (!ColourTakesPart(game, colour)) continue;
    ScenarioInfoRow row;
    row.colour = colour;
    row.row = static_cast<int>(rows.size());
    row.y = ROW_Y + ROW_STEP * row.row;
    row.name = game.players[c].GetDisplayName();
    const ScenarioPlayer& block = game.scenarioHeader.players[c];
    // A block marked for neither human nor computer ends up on the computer line too.
    row.kindLine = block.human && block.computer ? ARRAY_TEXT_CAPABILITY : block.human ? ARRAY_TEXT_CAPABILITY + 1
                                                                                        : ARRAY_TEXT_CAPABILITY + 2;
    // -1 makes Draw leave the handicap text out.
    row.handicap = game.setup.handicap[c] < HANDICAP_COUNT ? game.setup.handicap[c] : -1;
    const int32_t town = game.setup.townType[c];
    row.town = town >= 0 && town < 8 ? town : -1;
    const int hero = game.setup.chosenHero[c];
    if (hero < NUM_HEROES) {
      row.hero = hero;
      // The name comes from the game's own hero list, which is checked for length because it may
      // hold fewer heroes than the table; the name is then empty. The portrait comes from the
      // fixed traits table.
      row.heroName = static_cast<size_t>(hero) < game.heroes.size() ? game.heroes[static_cast<size_t>(hero)].name : "";
      row.portrait = heroTraits[static_cast<size_t>(hero)].smallPortrait;
    } else {
      row.heroName = GeneralText(TEXT_NO_HERO);
      row.portrait = "hpsrand6.pcx";
    }
    const int bonus = game.setup.startingBonus[c];
    row.bonus = bonus >= BONUS_ARTIFACT && bonus <= BONUS_RANDOM ? bonus : BONUS_RANDOM;
    rows.push_back(row);
  }
  return rows;
}

// The row data is copied but the art is kept by reference, so the dialog's art must outlive this
// widget.
TPlayerInfoRow::TPlayerInfoRow(const ScenarioInfoRow& row, const ScenarioInfoArt& art, bool multiplayer)
    : TWidget(0, row.y, 400, ROW_STEP, SCENARIO_INFO_PLAYER_ROW + row.colour, 0),
      info(row),
      art_(art),
      multiplayer_(multiplayer) {}

void TPlayerInfoRow::Draw() {
  Bitmap16* screen = Screen();
  if (!screen || !(flags & WIDGET_VISIBLE)) return;
  // Taking off the widget's own x gives the dialog's left edge, so the offsets below are dialog
  // coordinates and can be compared with the click areas made in the dialog's constructor.
  const int X = ScreenX() - x;
  const int Ry = ScreenY();
  const size_t c = static_cast<size_t>(info.colour);
  DrawPicture(art_.panels[c], *screen, X + 54, Ry - 2);
  DrawPicture(art_.flags[c], *screen, X + 11, Ry);
  DrawText(art_.small, *screen, info.name, X + 59, Ry, 97, 17, 1, TEXT_ALIGN_CENTRE);
  DrawText(art_.tiny, *screen, ArrayTextLine(info.kindLine), X + 59, Ry + 21, 46, 24, 4, ALIGN_CENTRE_BOTH);
  // Outside a multiplayer game the handicap is not shown even when the set-up holds one.
  if (multiplayer_ && info.handicap >= 0)
    DrawText(art_.tiny, *screen, ArrayTextLine(ARRAY_TEXT_HANDICAP + info.handicap), X + 107, Ry + 21, 50, 24, 4,
             ALIGN_CENTRE_BOTH);
  // The marker -1 for a random town falls on frame 0 without a special case; town 0 gives frame 2
  // and town 7 gives frame 16.
  if (art_.towns) art_.towns->DrawWholeFrame(2 * info.town + 2, PixelTarget::Of(*screen), X + 173, Ry, false, true);
  DrawText(art_.tiny, *screen, ArrayTextLine(info.town < 0 ? ARRAY_TEXT_RANDOM_TOWN : ARRAY_TEXT_TOWN + info.town),
           X + 161, Ry + 32, 71, 16, 1, TEXT_ALIGN_CENTRE);
  DrawPicture(art_.portraits[c], *screen, X + 249, Ry);
  DrawText(art_.tiny, *screen, info.heroName, X + 237, Ry + 32, 71, 16, 1, TEXT_ALIGN_CENTRE);
  if (art_.bonuses)
    art_.bonuses->DrawWholeFrame(StartingBonusFrame(info.bonus, info.town), PixelTarget::Of(*screen), X + 325, Ry,
                                 false, true);
  DrawText(art_.tiny, *screen, StartingBonusName(info.bonus), X + 313, Ry + 32, 71, 16, 1, TEXT_ALIGN_CENTRE);
}

// The rows are built in the initializer list, because the body needs them to choose the portraits
// and to create the row widgets.
TScenarioInfoDialog::TScenarioInfoDialog(Game& g)
    : TStandardDialog(18, 7, 763, 585, WINDOW_SAVE_BACKGROUND), game(g), rows(ScenarioInfoRows(g)) {
  art_.small = ResourceManager::GetFont(SMALL_FONT);
  art_.tiny = ResourceManager::GetFont("tiny.fnt");
  art_.towns = ResourceManager::GetSprite("itpa.def");
  art_.bonuses = ResourceManager::GetSprite("ScnrStar.def");
  for (size_t c = 0; c < 8; ++c) {
    art_.panels[c] = ResourceManager::GetBitmap8(FormatString("adop%cpnl.pcx", PANEL_LETTERS[c]).c_str());
    art_.flags[c] = ResourceManager::GetBitmap8(FormatString("adopflg%c.pcx", PANEL_LETTERS[c]).c_str());
  }
  // Each row takes its own hold on its portrait, even when several rows use the same picture; the
  // destructor gives back one per filled slot.
  for (const ScenarioInfoRow& row : rows)
    art_.portraits[static_cast<size_t>(row.colour)] = ResourceManager::GetBitmap8(row.portrait.c_str());

  const ScenarioHeader& header = game.scenarioHeader;
  const GameSetup& setup = game.setup;
  auto text = [this](int x, int y, int w, int h, const std::string& s, const char* font, int colour, int id,
                     int alignment) {
    Own(new TTextWidget(x, y, w, h, s.c_str(), font, colour, id, alignment, 0));
  };
  Own(new TPicture(393, 0, 370, 585, 100, "GSelPop1.pcx", PICTURE_TYPE));
  Own(new TPicture(0, 0, 557, 585, 102, "AdvOptBk.pcx", PICTURE_TYPE));
  const std::string colon = ":";
  text(411, 429, 334, 19, GeneralText(493) + colon, SMALL_FONT, 2, 129, ALIGN_CENTRE_BOTH);
  text(662, 429, 84, 19, GeneralText(219) + colon, SMALL_FONT, 2, 130, ALIGN_CENTRE_BOTH);
  text(411, 429, 90, 19, GeneralText(495), SMALL_FONT, 2, 131, ALIGN_CENTRE_BOTH);
  text(419, 22, 278, 18, GeneralText(496), SMALL_FONT, 2, 100, TEXT_ALIGN_VCENTRE);
  text(419, 108, 278, 18, GeneralText(497), SMALL_FONT, 2, 104, TEXT_ALIGN_VCENTRE);
  text(419, 282, 278, 18, GeneralText(498), SMALL_FONT, 2, 100, TEXT_ALIGN_VCENTRE);
  text(419, 338, 278, 18, GeneralText(499), SMALL_FONT, 2, 100, TEXT_ALIGN_VCENTRE);
  auto* sizeIcon = Own(new TSpriteWidget(711, 22, 29, 23, SCENARIO_INFO_SIZE_ICON, "scnrmpsz.def", 0, 0, false, 0,
                                         SPRITE_PLACE_CORNER));
  sizeIcon->SetFrame(MapSizeIconFrame(header.size));
  text(411, 397, 44, 23, GeneralText(391) + colon, SMALL_FONT, 4, 100, TEXT_ALIGN_VCENTRE | TEXT_ALIGN_RIGHT);
  text(576, 397, 58, 23, GeneralText(392) + colon, SMALL_FONT, 4, 324, TEXT_ALIGN_VCENTRE | TEXT_ALIGN_RIGHT);
  text(419, 40, 324, 30, header.name, BIG_FONT, 8, 100, TEXT_ALIGN_LEFT);
  text(419, 130, 300, 134, header.description, SMALL_FONT, 4, 100, TEXT_ALIGN_LEFT);
  const int mapDifficulty = header.difficulty < 5 ? header.difficulty : 0;
  text(411, 448, 89, 48, ArrayTextLine(ARRAY_TEXT_DIFFICULTY + mapDifficulty), SMALL_FONT, 4, 100, ALIGN_CENTRE_BOTH);
  const int difficulty = setup.difficulty < 5 ? setup.difficulty : 0;
  text(663, 448, 83, 48, FormatString("%d%%", difficultyRatings[static_cast<size_t>(difficulty)]), SMALL_FONT, 4, 100,
       ALIGN_CENTRE_BOTH);
  text(453, 299, 288, 32, game.DescribeVictoryCondition(), SMALL_FONT, 4, 100, TEXT_ALIGN_VCENTRE);
  text(453, 358, 288, 32, game.DescribeLossCondition(), SMALL_FONT, 4, 100, TEXT_ALIGN_VCENTRE);
  // All sixteen flags are created here without a colour; ShowAlliesAndEnemies decides which appear
  // and in what frame.
  for (int k = 0; k < 8; ++k) {
    Own(new TSpriteWidget(457 + 15 * k, 399, 15, 20, SCENARIO_INFO_ALLY_FLAG + k, "itgflags.def", 0, 0, false, 0,
                          SPRITE_PLACE_CORNER));
    Own(new TSpriteWidget(637 + 15 * k, 399, 15, 20, SCENARIO_INFO_ENEMY_FLAG + k, "itgflags.def", 0, 0, false, 0,
                          SPRITE_PLACE_CORNER));
  }
  // One area, x 453 to 762, covers both strips of flags.
  Own(new TInfoClickArea(453, 396, 310, 25, SCENARIO_INFO_TEAMS_AREA));
  const int headingX[4] = {55, 160, 236, 312};
  const int headingW[4] = {104, 75, 75, 75};
  const int headingId[4] = {278, 280, 281, 282};
  for (int i = 0; i < 4; ++i)
    text(headingX[i], 84, headingW[i], 36, GeneralText(518 + i), SMALL_FONT, 2, headingId[i], ALIGN_CENTRE_BOTH);
  text(55, 528, 334, 20, GeneralText(522), SMALL_FONT, 2, 279, ALIGN_CENTRE_BOTH);
  Own(new TButton(581, 529, 166, 40, SCENARIO_INFO_BACK, "scnrback.def", 0, 1, false, SCAN_ESCAPE, 0));
  // Checked once for two uses: the index into the duration texts and the slider's position.
  const int turnIndex = setup.frontEndSetting < TURN_DURATION_COUNT ? setup.frontEndSetting : TURN_DURATION_NO_LIMIT;
  auto* slider = Own(new TSlider(55, 551, 194, 16, SCENARIO_INFO_TURN_SLIDER, TURN_DURATION_COUNT, nullptr, true, 1, false));
  text(55, 18, 334, 59, GeneralText(TEXT_TITLE), BIG_FONT, 8, -1, ALIGN_CENTRE_BOTH);
  text(253, 550, 134, 18, turnDurationTexts[static_cast<size_t>(turnIndex)], SMALL_FONT, 4, -1, ALIGN_CENTRE_BOTH);
  const bool multiplayer = game.IsMultiplayer();
  for (const ScenarioInfoRow& row : rows) {
    Own(new TPlayerInfoRow(row, art_, multiplayer));
    // The three areas lie exactly over the town, hero and bonus pictures, which the row draws at x
    // 173, 249 and 325. Move them together with the offsets in TPlayerInfoRow::Draw. Their ids
    // count by colour, which is how ShowHelpPopup finds the row again.
    Own(new TInfoClickArea(173, row.y, 48, 32, SCENARIO_INFO_TOWN_AREA + row.colour));
    Own(new TInfoClickArea(249, row.y, 48, 32, SCENARIO_INFO_HERO_AREA + row.colour));
    Own(new TInfoClickArea(325, row.y, 48, 32, SCENARIO_INFO_BONUS_AREA + row.colour));
  }
  auto* victory = Own(new TSpriteWidget(417, 302, 32, 24, -1, "scnrvict.def", 0, 0, false, 0, SPRITE_PLACE_CORNER));
  victory->SetFrame(VictoryIconFrame(game.victoryCondition.type));
  auto* loss = Own(new TSpriteWidget(417, 359, 32, 24, -1, "scnrloss.def", 0, 0, false, 0, SPRITE_PLACE_CORNER));
  loss->SetFrame(LossIconFrame(game.lossCondition.type));
  // The sprites run from "gspbut3.def" for the lowest difficulty to "gspbut7.def" for the highest.
  for (int k = 0; k < 5; ++k)
    Own(new TButton(503 + 32 * k, 450, 30, 46, SCENARIO_INFO_DIFFICULTY + k,
                    FormatString("gspbut%d.def", 3 + k).c_str(), 0, 1, false, 0, 0));
  AttachAllWidgets();

  // Finds the flags by id, so it has to follow their creation.
  ShowAlliesAndEnemies();
  for (int k = 0; k < 5; ++k)
    if (TWidget* button = FindWidget(SCENARIO_INFO_DIFFICULTY + k)) {
      // The buttons serve only as a display: all five are disabled and the chosen one is
      // highlighted.
      button->SetEnabled(false);
      if (k == difficulty) button->flags |= WIDGET_HIGHLIGHTED;
    }
  // Texts are handed out by control id, so the widgets must exist by now and keep the ids they
  // share with the selection window. Without a loaded help table the call does nothing.
  ApplySelectionHelpTexts(*this);
  slider->SetPosition(turnIndex);
  slider->SetEnabled(false);
}

// The widgets are deleted first because the player rows still refer to the art released below.
// Each resource is released only if it was obtained.
TScenarioInfoDialog::~TScenarioInfoDialog() {
  DeleteWidgets();
  if (art_.small) ResourceManager::Release(art_.small);
  if (art_.tiny) ResourceManager::Release(art_.tiny);
  if (art_.towns) ResourceManager::ReleaseSprite(art_.towns);
  if (art_.bonuses) ResourceManager::ReleaseSprite(art_.bonuses);
  for (auto* group : {&art_.panels, &art_.flags, &art_.portraits})
    for (Bitmap8*& picture : *group) {
      if (picture) ResourceManager::Release(picture);
      picture = nullptr;
    }
}

// Searches by colour because a row's index differs from its colour as soon as a lower colour takes
// no part.
const ScenarioInfoRow* TScenarioInfoDialog::RowOfColour(int colour) const {
  for (const ScenarioInfoRow& row : rows)
    if (row.colour == colour) return &row;
  return nullptr;
}

// Hides every flag first, so a repeated call leaves none over from the last one, then fills both
// strips from the left. A local index outside 0 to 7 falls back to colour 0.
void TScenarioInfoDialog::ShowAlliesAndEnemies() {
  const int local = game.GetLocalPlayerIndex();
  const int localColour = local >= 0 && local < 8 ? game.players[static_cast<size_t>(local)].colour : 0;
  const uint8_t team = game.scenarioHeader.team[static_cast<size_t>(localColour & 7)];
  for (int k = 0; k < 8; ++k) {
    for (int first : {SCENARIO_INFO_ALLY_FLAG, SCENARIO_INFO_ENEMY_FLAG})
      if (TWidget* flag = FindWidget(first + k)) flag->flags &= static_cast<uint16_t>(~WIDGET_VISIBLE);
  }
  int allies = 0, enemies = 0;
  for (const ScenarioInfoRow& row : rows) {
    // The local player's own colour has the same team and so appears among the allies.
    const bool ally = game.scenarioHeader.team[static_cast<size_t>(row.colour)] == team;
    // Each side counts for itself. If colours 0, 1 and 2 have teams 0, 1 and 0 and the local
    // colour is 0, ids 110 and 111 show frames 0 and 2, and id 118 shows frame 1.
    const int id = ally ? SCENARIO_INFO_ALLY_FLAG + allies++ : SCENARIO_INFO_ENEMY_FLAG + enemies++;
    if (auto* flag = dynamic_cast<TSpriteWidget*>(FindWidget(id))) {
      flag->flags |= WIDGET_VISIBLE;
      flag->SetFrame(row.colour);
    }
  }
}

// Subtracting the first id of a block gives the colour: 302 is the hero area of colour 2. These
// areas answer true even when no pop-up opens, as for a random town or no hero, so the base class
// is asked only about other ids.
bool TScenarioInfoDialog::ShowHelpPopup(int id) {
  if (id >= SCENARIO_INFO_HERO_AREA && id < SCENARIO_INFO_HERO_AREA + 8) {
    const ScenarioInfoRow* row = RowOfColour(id - SCENARIO_INFO_HERO_AREA);
    if (row && row->hero >= 0) ShowStartingHeroPopup(row->hero, row->portrait.c_str(), row->heroName.c_str());
    return true;
  }
  if (id >= SCENARIO_INFO_TOWN_AREA && id < SCENARIO_INFO_TOWN_AREA + 8) {
    const ScenarioInfoRow* row = RowOfColour(id - SCENARIO_INFO_TOWN_AREA);
    if (row && row->town >= 0) ShowTownTypePopup(row->town);
    return true;
  }
  if (id >= SCENARIO_INFO_BONUS_AREA && id < SCENARIO_INFO_BONUS_AREA + 8) {
    // Unlike the hero and town, a random bonus still opens its pop-up, and the town passed along
    // may be -1.
    if (const ScenarioInfoRow* row = RowOfColour(id - SCENARIO_INFO_BONUS_AREA))
      ShowStartingBonusPopup(row->bonus, row->town);
    return true;
  }
  if (id == SCENARIO_INFO_TEAMS_AREA) {
    TTeamsPopup popup(game);
    popup.Setup();
    ShowInfoPopup(popup);
    return true;
  }
  return TDialog::ShowHelpPopup(id);
}

int TScenarioInfoDialog::OnButtonClick(int id, bool* close) {
  if (id == SCENARIO_INFO_BACK) *close = true;
  return 0;
}

// Does nothing when no game is running. The dialog lives on the stack, so its widgets and art are
// freed as soon as the modal run ends.
void ShowScenarioInfoDialog() {
  if (!game) return;
  TScenarioInfoDialog dialog(*game);
  dialog.RunModal(false);
}
