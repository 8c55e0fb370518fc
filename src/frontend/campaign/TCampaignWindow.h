// TCampaignWindow: the campaign's briefing screen. The campaign's region picture fills the
// left, one region per scenario; the briefing panel on the right holds the campaign's and the
// selected scenario's texts, its teams and its starting bonuses.
//
// Selection mode: the player picks an available region and a bonus, and Begin starts that
// scenario as a new game (clip and narration first). View mode (from the adventure screen in a
// campaign game): the running scenario is shown read-only; Video plays its clip and narration
// again and Restart asks for the scenario to start over.
//
// Right-clicks name regions and bonuses; for about the first 750 ms the available regions
// blink three times and the screen ignores all input. Full-screen window run modally with the
// free callback CampaignWindowCallback; `campaignWindow` points to it meanwhile. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/TWindow.h"

class Game;
struct InputEvent;

// Control ids and results.
enum : int32_t {
  CAMPAIGN_BACKGROUND = 100,
  CAMPAIGN_NAME = 101,
  CAMPAIGN_TEXT = 102,
  CAMPAIGN_SCENARIO_NAME = 103,
  CAMPAIGN_SCENARIO_TEXT = 104,
  CAMPAIGN_RESTART = 111,
  CAMPAIGN_VIDEO = 112,
  CAMPAIGN_ALLY_FLAG = 113,       // 113..120
  CAMPAIGN_ENEMY_FLAG = 121,      // 121..128
  CAMPAIGN_SIZE_ICON = 129,
  CAMPAIGN_COMPLETED_REGION = 130,  // + scenario
  CAMPAIGN_AVAILABLE_REGION = 162,  // + scenario
  CAMPAIGN_SELECTED_REGION = 194,   // + scenario
  CAMPAIGN_BONUS_PICTURE = 226,     // + bonus
  CAMPAIGN_BONUS_FRAME = 229,       // + bonus
  CAMPAIGN_BONUS_HEADING = 232,
  CAMPAIGN_CANCEL = 30721,
  CAMPAIGN_BEGIN = 30722,
};

// General texts of the screen.
constexpr int TEXT_CAMPAIGN_HEADING = 39;
constexpr int TEXT_CAMPAIGN_BONUS_HEADING = 72;
constexpr int TEXT_CAMPAIGN_SCENARIO_HEADING = 497;
constexpr int TEXT_CAMPAIGN_ALLIES = 391;
constexpr int TEXT_CAMPAIGN_ENEMIES = 392;
constexpr int TEXT_CAMPAIGN_CANNOT_START = 11;

// The music of a campaign's window: each campaign plays its own theme.
const char* CampaignTheme(int campaignNumber);
// The scenarios whose bonus panel has two bonuses (campaigns 2 and 4, scenario 2).
int CampaignBonusCount(int campaignNumber, int scenario);
// "cbon%s%c%1d.pcx" of a campaign's scenario and bonus (0-2).
std::string CampaignBonusPicture(int campaignNumber, int scenario, int bonus);
// The bonus's text: line (first bonus text + 3 scenario + bonus + 1) of "campbttn.txt".
const char* CampaignBonusText(int campaignNumber, int scenario, int bonus);
// Decides which scenarios of `currentCampaign` can be chosen: one with an empty map name is
// marked completed and is never available; one is available when every scenario its mask
// names is completed. Written into the game's campaign state.
void DecideCampaignAvailability(Game& game);
// The player whose team the flags show: the first human byte of the scenario's settings, or
// in campaign 2 scenario 2 the byte of the chosen bonus (-1 while none is chosen).
int CampaignReferencePlayer(const Game& game, int scenario);

// The region blink: six 125 ms steps, the regions hidden on odd counts; input is ignored
// until the last step.
struct CampaignBlink {
  static constexpr int STEPS = 6;
  static constexpr uint32_t STEP_MS = 125;
  int counter = 0;
  uint32_t nextStep = 0;
  void Start(uint32_t now) {
    counter = STEPS;
    nextStep = now + STEP_MS;
  }
  bool Running() const { return counter != 0; }
  // True when a step fell due (the counter has dropped by one).
  bool Tick(uint32_t now);
  bool RegionsHidden() const { return counter % 2 != 0; }
};

class TCampaignWindow : public TWindow {
 public:
  TCampaignWindow(int ignored, bool viewMode);
  ~TCampaignWindow() override;

  // Runs the window modally: CAMPAIGN_BEGIN (the scenario was started), CAMPAIGN_CANCEL or
  // CAMPAIGN_RESTART.
  int Run();
  // Selects an available scenario (anything else is ignored).
  void SelectScenario(int scenario);
  // The bonus (selection mode): its frame shows, Begin becomes possible, the flags follow.
  void ChooseBonus(int bonus);
  void ShowAlliesAndEnemies();
  void UpdateBonusPictures();
  // The scenario's clip with its narration (Video and Begin).
  void PlayScenarioClip();
  // Begin: the chosen scenario starts as a new game. False, after telling the player, when it
  // cannot start; the window then stays open.
  bool BeginScenario();
  // Shows or hides the regions of every available scenario (the blink).
  void SetRegionsShown(bool shown);
  // The scenario a point of the window belongs to through the hit map; -1 for none.
  int ScenarioAt(int x, int y) const;
  // The control id stamped into the hit map at a point, 0 for none.
  uint16_t HitAt(int x, int y) const;
  void DrawAll();

  bool viewMode;
  bool loaded = false;     // the campaign file was read
  std::string loadError;   // why not
  int selected = -1;
  int savedMusicVolume = 0;
  std::vector<uint16_t> hitMap;  // 800 x 600 control ids, 0 none

 private:
  void BuildBonusPanel();
  void Stamp(int id);
  int bonusCount_ = 3;
  int scenarioCount_ = 0;  // of the campaign file read, 0 when it could not be
};

extern TCampaignWindow* campaignWindow;
extern CampaignBlink campaignBlink;
int CampaignWindowCallback(InputEvent& event);

// Opens the campaign window: selection mode for the campaign in the game's campaign state, or
// view mode for the running campaign scenario. The result as TCampaignWindow::Run.
int RunCampaignWindow(bool viewMode);

// The campaign front end of the command line: campaign 0-6 with the progress of its newest
// campaign save in GAMES (a fresh state when there is none), the campaign flag set and the
// window opened in selection mode. SELECTION_OK when a scenario was started.
int32_t RunCampaignSelection(int campaignNumber);
// The name of the newest campaign save (".CGM") in GAMES whose progress is of this campaign,
// and that progress; false when there is none (damaged saves are passed over).
bool FindNewestCampaignSave(int campaignNumber, std::string& name, std::vector<uint8_t>& state);
