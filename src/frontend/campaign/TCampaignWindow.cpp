/*
 * Builds the campaign screen and runs it as a modal window, either to choose a scenario and a
 * bonus or, in view mode, to look at the scenario being played. The constructor loads the campaign
 * file into currentCampaign, collects a header and a setup per scenario, and creates the widgets
 * from them. CampaignWindowCallback then receives the events, finds the window through the global
 * campaignWindow and calls SelectScenario, ChooseBonus or BeginScenario. These share the global
 * game: selecting copies a setup into it, and beginning renames the chosen temporary map and
 * starts the game from it. The destructor removes the leftover temporary maps and, after view
 * mode, puts the game back.
 */
#include "frontend/campaign/TCampaignWindow.h"

#include <cstdio>

#include "engine/core/FormatString.h"
#include "engine/core/InputEvent.h"
#include "engine/core/ScanCodes.h"
#include "engine/core/Settings.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/gfx/Palette.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/loop/MouseManager.h"
#include "engine/media/SoundManager.h"
#include "engine/media/VideoPlayer.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TPicture16.h"
#include "engine/ui/TRectWidget.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "frontend/FrontEndHooks.h"
#include "frontend/InfoPopups.h"
#include "frontend/ScenarioList.h"
#include "frontend/campaign/CampaignFile.h"
#include "frontend/campaign/CampaignNarration.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "world/CampaignState.h"
#include "world/Game.h"
#include "world/tables/HeroTraits.h"

// Set by the constructor and cleared by the destructor, so one window can exist at a time. The
// callback has no other way to reach it.
TCampaignWindow* campaignWindow = nullptr;
CampaignBlink campaignBlink;

namespace {

constexpr int PICTURE_TYPE = 0x800;
constexpr int FRAME_COLOUR_ENTRY = 59;
constexpr int BONUS_Y = 455;
// One pixel above the pictures: the 60 by 66 frame surrounds the 58 by 64 picture by one pixel on
// each side.
constexpr int FRAME_Y = 454;
constexpr int THREE_PICTURE_X[3] = {520, 600, 680};
constexpr int TWO_PICTURE_X[2] = {545, 635};
constexpr int SIZE_ICON_OTHER = 4;
constexpr int HERO_OF_BONUS[2] = {117, 123};  // campaign 2 scenario 0: the bonus's starting hero
constexpr int RANDOM_STARTING_BONUS = 3;

// Set at the end of the constructor so that the blink is timed from the first callback and not
// from the slow loading before it.
bool firstCallback = false;

Game& G() { return *game; }

// Scenario 3 gives "camp03.tmp". The constructor, BeginScenario and the destructor must agree on
// this name.
std::string TempMapName(int scenario) { return FormatString("camp%02d.tmp", scenario); }

std::string MapsPath(const std::string& name) { return platform::ResolveGamePath("MAPS/" + name); }

int CurrentNumber() { return campaign::CurrentCampaign(G()); }

// Leaves the result in resultId, where Run picks it up after the modal loop, and turns the event
// into the command that closes the window.
int CloseWith(InputEvent& event, int32_t result) {
  heroWindowManager->resultId = result;
  event = InputEvent{EVENT_COMMAND, CMD_CLOSE, CLOSE_ITEM, 0, 0, 0, 0, event.window};
  return EVENT_REWRITTEN;
}

void ShowOrHide(TWindow& window, int id, bool shown, uint16_t bits) {
  window.SendEvent(EVENT_COMMAND, shown ? CMD_SET_FLAGS : CMD_CLEAR_FLAGS, id, bits);
}

int SizeIconFrame(int size) {
  switch (size) {
    case 36: return 0;
    case 72: return 1;
    case 108: return 2;
    case 144: return 3;
    default: return SIZE_ICON_OTHER;
  }
}

uint16_t FrameColour() {
  return playersPalette ? playersPalette->colours[FRAME_COLOUR_ENTRY] : 0xFFE0;
}

}  // namespace

// A number outside the catalogue gets the first campaign's theme.
const char* CampaignTheme(int campaignNumber) {
  return campaignNumber >= 0 && campaignNumber < CAMPAIGN_COUNT ? campaignCatalogue[static_cast<size_t>(campaignNumber)].theme
                                                                : campaignCatalogue[0].theme;
}

// Numbers count from zero: the third scenario of campaigns 2 and 4 offers two bonuses, every other
// one three.
int CampaignBonusCount(int campaignNumber, int scenario) {
  return (campaignNumber == 2 || campaignNumber == 4) && scenario == 2 ? 2 : 3;
}

// The scenario becomes a letter and the bonus a digit from 1: scenario 1, bonus 0 ends in "b1.pcx"
// after the campaign's prefix.
std::string CampaignBonusPicture(int campaignNumber, int scenario, int bonus) {
  if (campaignNumber < 0 || campaignNumber >= CAMPAIGN_COUNT) return {};
  return FormatString("cbon%s%c%1d.pcx", campaignCatalogue[static_cast<size_t>(campaignNumber)].prefix,
                      static_cast<char>('a' + scenario), bonus + 1);
}

const char* CampaignBonusText(int campaignNumber, int scenario, int bonus) {
  if (campaignNumber < 0 || campaignNumber >= CAMPAIGN_COUNT) return "";
  const int line = campaignCatalogue[static_cast<size_t>(campaignNumber)].firstBonusText + 3 * scenario + bonus + 1;
  const char* text = line >= 1 && line <= CAMPAIGN_BUTTON_TEXT_COUNT ? campaignButtonText[line - 1] : nullptr;
  return text ? text : "";
}

// A scenario is available when each one it requires is completed. Its own completion is not looked
// at here, so callers that want a scenario still to be played must test IsCompleted as well.
void DecideCampaignAvailability(Game& game) {
  const int c = campaign::CurrentCampaign(game);
  for (int i = 0; i < currentCampaign.scenarioCount; ++i) {
    const CampaignScenario& s = currentCampaign.scenarios[static_cast<size_t>(i)];
    bool available = true;
    if (s.mapName.empty()) {
      // An empty slot counts as won: it unlocks what needs it and shows no region.
      available = false;
      campaign::SetCompleted(game, c, i, true);
    } else {
      for (int k = 0; k < currentCampaign.scenarioCount; ++k)
        if (s.Requires(k) && !campaign::IsCompleted(game, c, k)) available = false;
    }
    campaign::SetAvailable(game, i, available);
  }
}

// Gives the player whose team counts as the player's own side. In campaign 2, scenario 2, the
// chosen bonus decides which one, so the answer is -1 until a bonus is chosen.
int CampaignReferencePlayer(const Game& game, int scenario) {
  const int c = campaign::CurrentCampaign(game);
  const campaign::ScenarioSettings r = campaign::ReadSettings(game, c, scenario);
  if (c == 2 && scenario == 2) {
    const int bonus = campaign::ChosenBonus(game);
    return bonus == 0 || bonus == 1 ? r.human[bonus] : -1;
  }
  return r.human[0];
}

// Counts down by one at most per call, however late it comes. The signed differences keep it right
// when the clock wraps.
bool CampaignBlink::Tick(uint32_t now) {
  if (!Running() || static_cast<int32_t>(now - nextStep) < 0) return false;
  // Late steps do not pile up: the next one is a full step from now.
  nextStep = static_cast<int32_t>(now - nextStep) > static_cast<int32_t>(STEP_MS) ? now + STEP_MS : nextStep + STEP_MS;
  --counter;
  return true;
}

// The order matters: the file is loaded first, then headers and availability settle which scenario
// is selected, and only then are the widgets made, since the regions and the bonus panel depend on
// both.
TCampaignWindow::TCampaignWindow(int, bool view) : TWindow(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0), viewMode(view) {
  Game& g = G();
  const int c = CurrentNumber();
  if (viewMode) {
    // Loading the campaign and building the window write into the global game. View mode runs over
    // a game in progress, so its header blocks are kept here until the destructor copies them
    // back.
    savedGameCopy = new Game();
    CopyGameHeaderBlocks(*savedGameCopy, g);
    selected = campaign::CurrentScenario(g);
  } else {
    for (Player& p : g.players) p.Reset();
    // No bonus is chosen yet, which is why Begin starts disabled.
    campaign::SetChosenBonus(g, -1);
  }
  // A game that already names an external campaign file keeps it; otherwise the catalogue supplies
  // the name.
  if (!campaign::HasExternalFileName(g)) campaign::SetFileName(g, campaignCatalogue[static_cast<size_t>(c)].file);
  campaignWindow = this;
  // One entry per screen pixel holding the id of the region picture there, or 0 for none.
  hitMap.assign(static_cast<size_t>(SCREEN_WIDTH * SCREEN_HEIGHT), 0);
  std::string error;
  loaded = LoadCampaignFile(g, false, true, nullptr, error);
  if (!loaded) loadError = error;
  // A file that cannot be read leaves the campaign as it was, and the window without regions.
  scenarioCount_ = loaded ? currentCampaign.scenarioCount : 0;
  const int count = scenarioCount_;
  if (!viewMode) {
    campaign::SetScenarioCount(g, count);
    // The global setup and header serve as working space: each scenario's temporary map is named
    // in them, its header is applied, and the result is copied into currentCampaign. Clearing the
    // header first keeps the previous scenario's texts from showing up under a map that fails to
    // load.
    for (int i = 0; i < count; ++i) {
      g.setup.mapFileName.fill(0);
      std::snprintf(g.setup.mapFileName.data(), g.setup.mapFileName.size(), "%s", TempMapName(i).c_str());
      g.ResetState();
      // A map that cannot be read shows empty texts.
      g.scenarioHeader = ScenarioHeader{};
      g.ApplyScenarioHeader(nullptr);
      currentCampaign.headers[static_cast<size_t>(i)] = g.scenarioHeader;
      currentCampaign.setups[static_cast<size_t>(i)] = g.setup;
    }
    DecideCampaignAvailability(g);
  } else if (selected >= 0 && selected < MAX_CAMPAIGN_SCENARIOS) {
    // View mode does not go through the maps. It takes the header from the running game, because
    // SelectScenario reads its texts from currentCampaign.headers.
    currentCampaign.headers[static_cast<size_t>(selected)] = g.scenarioHeader;
  }

  if (!viewMode) {
    // The first scenario that can be chosen; the bonus panel takes its shape from it.
    selected = -1;
    for (int i = 0; i < count && selected < 0; ++i)
      if (campaign::IsAvailable(g, i) && !campaign::IsCompleted(g, c, i)) selected = i;
  }
  // Without a layout the background gets no picture name and the loop below makes no regions.
  const CampaignLayout* layout = loaded && currentCampaign.layout >= 0 ? &campaignLayouts[static_cast<size_t>(currentCampaign.layout)] : nullptr;
  Own(new TPicture16(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, CAMPAIGN_BACKGROUND, layout ? layout->background : nullptr,
                     PICTURE_TYPE));
  for (int i = 0; i < count && layout; ++i) {
    if (currentCampaign.scenarios[static_cast<size_t>(i)].mapName.empty()) continue;
    const CampaignRegion& region = layout->regions[static_cast<size_t>(i)];
    if (campaign::IsCompleted(g, c, i)) {
      Own(new TPicture(region.x, region.y, 20, 20, CAMPAIGN_COMPLETED_REGION + i,
                       CampaignRegionPicture(region, 2).c_str(), PICTURE_TYPE));
      // A completed region shows only its completed picture: clearing the flag skips the two
      // pictures below and makes SelectScenario refuse it.
      campaign::SetAvailable(g, i, false);
    }
    if (campaign::IsAvailable(g, i)) {
      Own(new TPicture(region.x, region.y, 20, 20, CAMPAIGN_AVAILABLE_REGION + i,
                       CampaignRegionPicture(region, 0).c_str(), PICTURE_TYPE));
      // Lies exactly over the available picture; selecting a scenario shows or hides it.
      Own(new TPicture(region.x, region.y, 20, 20, CAMPAIGN_SELECTED_REGION + i,
                       CampaignRegionPicture(region, 1).c_str(), PICTURE_TYPE));
    }
  }
  Own(new TPicture(456, 6, 330, 585, CAMPAIGN_BACKGROUND, "campbrf.pcx", PICTURE_TYPE));
  if (viewMode) {
    Own(new TButton(476, 536, 146, 40, CAMPAIGN_RESTART, "CBRESTB.DEF", 0, 1, false, SCAN_R, 0));
    Own(new TButton(705, 214, 64, 30, CAMPAIGN_VIDEO, "CBVIDEB.DEF", 0, 1, false, SCAN_V, 0));
  } else {
    // Begin waits for a bonus.
    Own(new TButton(476, 536, 146, 40, CAMPAIGN_BEGIN, "CBBEGIB.DEF", 0, 1, false, SCAN_ENTER, 0))->flags |=
        WIDGET_DISABLED;
  }
  Own(new TButton(624, 536, 146, 40, CAMPAIGN_CANCEL, "CBCANCB.DEF", 0, 1, false, SCAN_ESCAPE, 0));
  auto text = [this](int x, int y, int w, int h, const std::string& s, const char* font, int colour, int id, int align) {
    return Own(new TTextWidget(x, y, w, h, s.c_str(), font, colour, id, align, 0));
  };
  if (loaded && !currentCampaign.name.empty()) text(481, 22, 246, 32, currentCampaign.name, "bigfont.fnt", 8, CAMPAIGN_NAME, 4);
  text(481, 63, 270, 108, GeneralText(TEXT_CAMPAIGN_HEADING), "smalfont.fnt", 2, CAMPAIGN_TEXT, 0);
  if (loaded && !currentCampaign.description.empty())
    text(481, 86, 277, 120, currentCampaign.description, "smalfont.fnt", 4, CAMPAIGN_TEXT, 0);
  // Narrower in view mode to leave room for the video button: 481 + 217 = 698, and the button
  // begins at 705.
  text(481, 213, viewMode ? 217 : 281, 32, "", "bigfont.fnt", 8, CAMPAIGN_SCENARIO_NAME, 4);
  text(481, 253, 270, 108, GeneralText(TEXT_CAMPAIGN_SCENARIO_HEADING), "smalfont.fnt", 2, CAMPAIGN_TEXT, 0);
  text(481, 278, 277, 108, "", "smalfont.fnt", 4, CAMPAIGN_SCENARIO_TEXT, 0);
  Own(new TSpriteWidget(735, 26, 29, 23, CAMPAIGN_SIZE_ICON, "scnrmpsz.def", 0, 0, false, 0, SPRITE_PLACE_CORNER));
  text(480, 404, 44, 23, FormatString("%s:", GeneralText(TEXT_CAMPAIGN_ALLIES)), "smalfont.fnt", 4, CAMPAIGN_BACKGROUND, 6);
  text(612, 404, 58, 23, FormatString("%s:", GeneralText(TEXT_CAMPAIGN_ENEMIES)), "smalfont.fnt", 4, CAMPAIGN_BACKGROUND, 6);
  // Each side gets eight hidden flags, enough for all players to stand on one side.
  // ShowAlliesAndEnemies reveals them from the left.
  for (int k = 0; k < 8; ++k) {
    Own(new TSpriteWidget(526 + 15 * k, 406, 15, 20, CAMPAIGN_ALLY_FLAG + k, "itgflags.def", 0, 0, false, 0, SPRITE_PLACE_CORNER))->flags &=
        static_cast<uint16_t>(~WIDGET_VISIBLE);
    Own(new TSpriteWidget(673 + 15 * k, 406, 15, 20, CAMPAIGN_ENEMY_FLAG + k, "itgflags.def", 0, 0, false, 0, SPRITE_PLACE_CORNER))->flags &=
        static_cast<uint16_t>(~WIDGET_VISIBLE);
  }
  // Reads the selected scenario, so it cannot come before the choice above, and it adds the last
  // widgets before they are attached.
  BuildBonusPanel();
  AttachAllWidgets();

  // The loop over the maps left the last scenario's setup in the game; this puts the selected one
  // there.
  if (!viewMode && selected >= 0) g.setup = currentCampaign.setups[static_cast<size_t>(selected)];
  savedMusicVolume = settings.musicVolume;
  // Lowered before PlayMusic so that the theme starts with the new setting. A narration played
  // from here halves it again and restores this lower value: 8 becomes 4, then 2, then 4, and the
  // destructor brings back 8.
  if (viewMode) settings.musicVolume /= 2;
  if (soundManager) soundManager->PlayMusic(CampaignTheme(c), 0, true);
  if (viewMode) {
    const int bonus = campaign::ChosenBonus(g);
    for (int b = 0; b < bonusCount_; ++b) ShowOrHide(*this, CAMPAIGN_BONUS_FRAME + b, b == bonus, WIDGET_VISIBLE);
  }
  for (int i = 0; i < count; ++i) {
    // The regions were created as 20 by 20; their real sizes are taken over now that the widgets
    // are attached.
    for (int id : {CAMPAIGN_COMPLETED_REGION + i, CAMPAIGN_AVAILABLE_REGION + i, CAMPAIGN_SELECTED_REGION + i})
      if (TWidget* w = FindWidget(id)) {
        w->width = static_cast<int16_t>(w->GetWidth());
        w->height = static_cast<int16_t>(w->GetHeight());
      }
    if (TWidget* w = FindWidget(CAMPAIGN_SELECTED_REGION + i)) w->flags &= static_cast<uint16_t>(~WIDGET_VISIBLE);
    // Where regions overlap, the one stamped last owns the pixel. The selected pictures need no
    // stamp, as they share the place of the available ones.
    Stamp(CAMPAIGN_COMPLETED_REGION + i);
    Stamp(CAMPAIGN_AVAILABLE_REGION + i);
  }
  SelectScenario(selected);
  if (mouseManager) mouseManager->SetCursor(0, 1);
  firstCallback = true;
}

// The kept copy exists only in view mode, so only then are the volume and the game put back; after
// a selection the changes to the game stay. Removing a temporary map that is not there, such as
// the one renamed by BeginScenario, simply fails and is ignored.
TCampaignWindow::~TCampaignWindow() {
  if (savedGameCopy) {
    settings.musicVolume = savedMusicVolume;
    CopyGameHeaderBlocks(*game, *savedGameCopy);
    delete savedGameCopy;
    savedGameCopy = nullptr;
  }
  campaignWindow = nullptr;
  // Only "campaign.tmp" outlives the window: the scenario that was started.
  for (int i = 0; i < scenarioCount_; ++i) std::remove(MapsPath(TempMapName(i)).c_str());
  DeleteWidgets();
}

// Marks the picture's non-zero pixels with its id, so a region is hit by its shape and not by its
// rectangle. Pixel (3, 2) of a picture at (100, 50) marks screen point (103, 52); parts outside
// the screen are skipped.
void TCampaignWindow::Stamp(int id) {
  auto* picture = dynamic_cast<TPicture*>(FindWidget(id));
  if (!picture || !picture->picture) return;
  const Bitmap8& b = *picture->picture;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      const int sx = picture->x + x, sy = picture->y + y;
      if (sx < 0 || sy < 0 || sx >= SCREEN_WIDTH || sy >= SCREEN_HEIGHT) continue;
      if (b.pixels[static_cast<size_t>(y * b.pitch + x)] != 0)
        hitMap[static_cast<size_t>(sy * SCREEN_WIDTH + sx)] = static_cast<uint16_t>(id);
    }
}

uint16_t TCampaignWindow::HitAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) return 0;
  return hitMap[static_cast<size_t>(y * SCREEN_WIDTH + x)];
}

// The three kinds of region have their own id ranges, so the scenario is the distance from the
// start of the range: CAMPAIGN_COMPLETED_REGION + 2 gives 2. Returns -1 where no region lies.
int TCampaignWindow::ScenarioAt(int x, int y) const {
  const int id = HitAt(x, y);
  for (int first : {CAMPAIGN_COMPLETED_REGION, CAMPAIGN_AVAILABLE_REGION, CAMPAIGN_SELECTED_REGION})
    if (id >= first && id < first + MAX_CAMPAIGN_SCENARIOS) return id - first;
  return -1;
}

void TCampaignWindow::BuildBonusPanel() {
  const int c = CurrentNumber();
  // With no scenario left to choose, the panel takes its shape from the campaign's current one.
  const int s = selected >= 0 ? selected : campaign::CurrentScenario(G());
  Own(new TTextWidget(500, 425, 250, 30, GeneralText(TEXT_CAMPAIGN_BONUS_HEADING), "medfont.fnt", 4,
                      CAMPAIGN_BONUS_HEADING, 5, 0));
  // The panel's shape follows the scenario shown first; the two-bonus scenarios are the last of
  // their campaigns, so a window never shows both shapes.
  bonusCount_ = CampaignBonusCount(c, s);
  for (int b = 0; b < bonusCount_; ++b) {
    const int x = bonusCount_ == 2 ? TWO_PICTURE_X[b] : THREE_PICTURE_X[b];
    Own(new TRectWidget(x - 1, FRAME_Y, 60, 66, CAMPAIGN_BONUS_FRAME + b, FrameColour(), 0))->flags &=
        static_cast<uint16_t>(~WIDGET_VISIBLE);
  }
  for (int b = 0; b < bonusCount_; ++b) {
    const int x = bonusCount_ == 2 ? TWO_PICTURE_X[b] : THREE_PICTURE_X[b];
    auto* picture = Own(new TPicture(x, BONUS_Y, 58, 64, CAMPAIGN_BONUS_PICTURE + b,
                                     CampaignBonusPicture(c, s, b).c_str(), PICTURE_TYPE));
    picture->SetTexts(CampaignBonusText(c, s, b), CampaignBonusText(c, s, b), true);
  }
}

// Refills the picture widgets made by BuildBonusPanel and adds none; a bonus without a widget is
// skipped.
void TCampaignWindow::UpdateBonusPictures() {
  const int c = CurrentNumber();
  for (int b = 0; b < CampaignBonusCount(c, selected); ++b)
    if (auto* picture = dynamic_cast<TPicture*>(FindWidget(CAMPAIGN_BONUS_PICTURE + b))) {
      picture->SetBitmap(CampaignBonusPicture(c, selected, b).c_str());
      picture->SetTexts(CampaignBonusText(c, selected, b), CampaignBonusText(c, selected, b), true);
    }
}

void TCampaignWindow::ShowAlliesAndEnemies() {
  const Game& g = G();
  const int reference = CampaignReferencePlayer(g, selected);
  // Without a chosen bonus there is no player to compare teams with, so the flags stay as they are
  // until ChooseBonus calls again.
  if (CurrentNumber() == 2 && selected == 2 && reference < 0) return;
  for (int k = 0; k < 8; ++k)
    for (int first : {CAMPAIGN_ALLY_FLAG, CAMPAIGN_ENEMY_FLAG})
      if (TWidget* flag = FindWidget(first + k)) flag->flags &= static_cast<uint16_t>(~WIDGET_VISIBLE);
  const ScenarioHeader& header = selected >= 0 ? currentCampaign.headers[static_cast<size_t>(selected)] : g.scenarioHeader;
  int allies = 0, enemies = 0;
  for (int i = 0; i < 8; ++i) {
    // The cast makes a stored byte of 0xFF read as -1.
    if (static_cast<int8_t>(g.setup.handicap[static_cast<size_t>(i)]) < 0) continue;  // not in the game
    // The reference player counts as an ally too. With teams 0, 1, 0 and reference 0, players 0
    // and 2 take the first two ally flags and player 1 the first enemy flag. Without a reference
    // all players land among the enemies.
    const bool ally = reference >= 0 && reference < 8 && header.team[static_cast<size_t>(i)] == header.team[static_cast<size_t>(reference)];
    const int id = ally ? CAMPAIGN_ALLY_FLAG + allies++ : CAMPAIGN_ENEMY_FLAG + enemies++;
    if (auto* flag = dynamic_cast<TSpriteWidget*>(FindWidget(id))) {
      flag->flags |= WIDGET_VISIBLE;
      flag->SetFrame(i);
    }
  }
}

// Makes a scenario the current choice and refreshes all that depends on it. A bonus chosen earlier
// is kept when the scenario changes.
void TCampaignWindow::SelectScenario(int s) {
  Game& g = G();
  // View mode may show its own scenario again although that one need not be available any more.
  if (!campaign::IsAvailable(g, s) && !(viewMode && s == selected)) return;
  for (int i = 0; i < scenarioCount_; ++i)
    if (TWidget* w = FindWidget(CAMPAIGN_SELECTED_REGION + i)) {
      if (i == s) w->flags |= WIDGET_VISIBLE;
      else w->flags &= static_cast<uint16_t>(~WIDGET_VISIBLE);
    }
  selected = s;
  const ScenarioHeader& header = currentCampaign.headers[static_cast<size_t>(s)];
  if (auto* name = dynamic_cast<TTextWidget*>(FindWidget(CAMPAIGN_SCENARIO_NAME))) name->SetText(header.name.data());
  if (auto* text = dynamic_cast<TTextWidget*>(FindWidget(CAMPAIGN_SCENARIO_TEXT))) text->SetText(header.description.data());
  // Has to come before ShowAlliesAndEnemies, which reads the handicaps from this setup. View mode
  // leaves the running game's setup alone.
  if (!viewMode) g.setup = currentCampaign.setups[static_cast<size_t>(s)];
  if (auto* icon = dynamic_cast<TSpriteWidget*>(FindWidget(CAMPAIGN_SIZE_ICON))) icon->SetFrame(SizeIconFrame(header.size));
  UpdateBonusPictures();
  ShowAlliesAndEnemies();
  DrawAll();
}

// Ignored in view mode, where the bonus was fixed when the scenario began. The allies are worked
// out again because the reference player can depend on the bonus.
void TCampaignWindow::ChooseBonus(int bonus) {
  if (viewMode || bonus < 0 || bonus >= bonusCount_) return;
  campaign::SetChosenBonus(G(), bonus);
  for (int b = 0; b < bonusCount_; ++b) ShowOrHide(*this, CAMPAIGN_BONUS_FRAME + b, b == bonus, WIDGET_VISIBLE);
  if (TWidget* begin = FindWidget(CAMPAIGN_BEGIN)) begin->SetEnabled(true);
  ShowAlliesAndEnemies();
  DrawAll();
}

// Used for the blink. It shows the selected picture of every available region, not just the chosen
// one, so SelectScenario must follow the last step to hide the others. Completed regions stay
// visible throughout.
void TCampaignWindow::SetRegionsShown(bool shown) {
  for (int i = 0; i < scenarioCount_; ++i) {
    if (!campaign::IsAvailable(G(), i)) continue;
    for (int id : {CAMPAIGN_AVAILABLE_REGION + i, CAMPAIGN_SELECTED_REGION + i})
      if (TWidget* w = FindWidget(id)) {
        if (shown) w->flags |= WIDGET_VISIBLE;
        else w->flags &= static_cast<uint16_t>(~WIDGET_VISIBLE);
      }
  }
}

void TCampaignWindow::DrawAll() {
  Redraw(false, -ALL_IDS, ALL_IDS);
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
}

// Plays the clip of the game's current scenario and not of the selected one, so BeginScenario
// calls SetCurrent first. The player has to be open before the narration, whose loop draws the
// clip's frames, and is closed once that returns.
void TCampaignWindow::PlayScenarioClip() {
  const int c = CurrentNumber();
  const int s = campaign::CurrentScenario(G());
  const CampaignCatalogueEntry& entry = campaignCatalogue[static_cast<size_t>(c)];
  if (soundManager) soundManager->StopAllSamples(true);
  const ScenarioClipArea area = ScenarioClipAreaOf(c, s);
  VideoPlayer::Open(entry.firstClip + s, area.x, area.y, 0, 0, false, true, true);
  PlayCampaignNarration(entry.firstNarration + s);
  VideoPlayer::Close();
}

// Returns false when nothing was started, and the window then stays open.
bool TCampaignWindow::BeginScenario() {
  Game& g = G();
  const int c = CurrentNumber();
  if (selected < 0) return false;
  campaign::SetCurrent(g, c, selected);
  // An old file has to go first, since rename may refuse to replace an existing one, as it does on
  // Windows.
  std::remove(MapsPath("campaign.tmp").c_str());
  std::rename(MapsPath(TempMapName(selected)).c_str(), MapsPath("campaign.tmp").c_str());
  g.setup.mapFileName.fill(0);
  std::snprintf(g.setup.mapFileName.data(), g.setup.mapFileName.size(), "%s", "campaign.tmp");
  // Campaign 2, scenario 2, starts without its clip here. After the others the window is drawn
  // again, because the narration blanked the screen.
  if (!(c == 2 && selected == 2)) {
    PlayScenarioClip();
    DrawAll();
  }
  ShowLoadingBar();
  AdvanceLoadingBar(true);
  g.ResetForScenario();
  // Applied after the reset, which would otherwise wipe the scenario's settings.
  campaign::ApplyScenarioSettings(g);
  g.setup.startingBonus.fill(RANDOM_STARTING_BONUS);
  AdvanceLoadingBar(true);
  const campaign::ScenarioSettings r = campaign::ReadSettings(g, c, selected);
  // Branch 1 plays the second listed player, any other branch the first. The mask keeps the index
  // within the eight players: 9 would become 1.
  const int human = r.human[r.branch == 1 ? 1 : 0] & 7;
  Player& player = g.players[static_cast<size_t>(human)];
  player.isHuman = 1;
  player.isLocal = 1;
  std::snprintf(player.name, sizeof(player.name), "%s", settings.networkDefaultName);
  localPlayerIndex = human;
  // Comes after the human player has been marked and named as the local one.
  SetInitialCurrentPlayer(g);
  campaignGameFlag = true;
  std::string why;
  if (!g.StartNewGame("campaign.tmp", nullptr, &why)) {
    // The scenario's map is damaged: the player stays in the window and may choose again.
    HideLoadingBar();
    // Undoes the rename, so the scenario can be tried again and the destructor finds the map under
    // its temporary name.
    std::rename(MapsPath("campaign.tmp").c_str(), MapsPath(TempMapName(selected)).c_str());
    frontEndHooks.showMessage(GeneralText(TEXT_CAMPAIGN_CANNOT_START));
    campaignGameFlag = false;
    DrawAll();
    return false;
  }
  AdvanceLoadingBar(true);
  if (soundManager) soundManager->FadeOutMusic();
  AdvanceLoadingBar(true);
  return true;
}

// Handles an event in a fixed order: the opening blink, then right clicks, then released buttons.
// Whatever fits none of these is reported as unused.
int CampaignWindowCallback(InputEvent& event) {
  IdleTick();
  TCampaignWindow* window = campaignWindow;
  if (!window) return EVENT_UNUSED;
  const uint32_t now = platform::TimeGetTime();
  if (firstCallback) {
    firstCallback = false;
    campaignBlink.Start(now);
  }
  // While the regions blink no event is looked at, so nothing can be chosen until the blink is
  // over. Its last step selects the scenario again, which restores the highlight and draws the
  // window.
  if (campaignBlink.Running()) {
    if (campaignBlink.Tick(now)) {
      window->SetRegionsShown(!campaignBlink.RegionsHidden());
      if (campaignBlink.Running()) window->DrawAll();
      else window->SelectScenario(window->selected);
    }
    return EVENT_UNUSED;
  }
  if (event.type == EVENT_COMMAND && (event.modifiers & MOD_RIGHT_BUTTON)) {
    // Other commands made with the right button are swallowed, so they cannot pass for a left
    // click below.
    if (event.subtype != CMD_RIGHT_CLICK) return EVENT_USED;
    const int c = campaign::CurrentCampaign(*game);
    if (event.item >= CAMPAIGN_BONUS_PICTURE && event.item < CAMPAIGN_BONUS_FRAME) {
      const int bonus = event.item - CAMPAIGN_BONUS_PICTURE;
      // The first two bonuses of campaign 2, scenario 0, are heroes and show a portrait; the third
      // shows its text like any other.
      if (c == 2 && window->selected == 0 && bonus < 2) {
        const int hero = HERO_OF_BONUS[bonus];
        ShowStartingHeroPopup(hero, heroTraits[static_cast<size_t>(hero)].largePortrait.c_str(),
                              heroTraits[static_cast<size_t>(hero)].name.c_str());
      } else {
        frontEndHooks.showPopup(CampaignBonusText(c, window->selected, bonus));
      }
      return EVENT_USED;
    }
    // Looks up the point in the hit map and not the widget's id, so completed regions answer as
    // well and transparent corners do not.
    const int scenario = window->ScenarioAt(event.x, event.y);
    // Region texts are numbered like the narrations: with firstNarration 6, scenario 2 reads row
    // 8.
    const int row = scenario < 0 ? -1 : campaignCatalogue[static_cast<size_t>(c)].firstNarration + scenario;
    if (row >= 0 && row < REGION_TEXT_COUNT && regionText[row]) frontEndHooks.showPopup(regionText[row]);
    return EVENT_USED;
  }
  if (event.type != EVENT_COMMAND || event.subtype != CMD_RELEASED) return EVENT_UNUSED;
  const int id = event.item;
  // Relies on the order of the ids: available regions, selected regions, bonus pictures, bonus
  // frames. Both kinds of region lead to the same scenario, since the selected picture covers the
  // available one.
  if (id >= CAMPAIGN_AVAILABLE_REGION && id < CAMPAIGN_BONUS_PICTURE) {
    if (!window->viewMode)
      window->SelectScenario(id - (id >= CAMPAIGN_SELECTED_REGION ? CAMPAIGN_SELECTED_REGION : CAMPAIGN_AVAILABLE_REGION));
    return EVENT_USED;
  }
  if (id >= CAMPAIGN_BONUS_PICTURE && id < CAMPAIGN_BONUS_FRAME) {
    window->ChooseBonus(id - CAMPAIGN_BONUS_PICTURE);
    return EVENT_USED;
  }
  switch (id) {
    case CAMPAIGN_VIDEO:
      window->PlayScenarioClip();
      window->DrawAll();
      if (soundManager) soundManager->StopAllSamples(false);
      return EVENT_USED;
    case CAMPAIGN_BEGIN:
      if (!window->BeginScenario()) return EVENT_USED;
      return CloseWith(event, CAMPAIGN_BEGIN);
    // Both close the window with their own id as the result, which tells the caller which was
    // pressed.
    case CAMPAIGN_CANCEL:
    case CAMPAIGN_RESTART: return CloseWith(event, id);
    default: return EVENT_USED;
  }
}

// Returns once the modal loop has been closed, with the result CloseWith stored.
int TCampaignWindow::Run() {
  DrawAll();
  heroWindowManager->RunModal(this, CampaignWindowCallback, false);
  return heroWindowManager->resultId;
}

int RunCampaignWindow(bool viewMode) {
  if (!heroWindowManager || !game) return CAMPAIGN_CANCEL;
  TCampaignWindow window(0, viewMode);
  if (!window.loaded) {
    // A missing or damaged campaign file: the player is told and nothing starts.
    frontEndHooks.showMessage(GeneralText(TEXT_CAMPAIGN_CANNOT_START));
    return CAMPAIGN_CANCEL;
  }
  // The result is fetched before the local window is destroyed, and the destructor has finished by
  // the time the caller sees it. After view mode the game and the volume are therefore already
  // restored.
  return window.Run();
}
