/*
 * Turns a finished battle into the results window: free functions work out the outcome text and
 * music, the losses and each side's leading creature, and the constructor builds controls from
 * their answers. The constructor does nearly all the work, in a fixed order: AddSide for names and
 * portraits, then the outcome, then the casualty lists that AddCasualtyRow reads. It also opens
 * the clip, which Show paints and Hide closes. Run hands HandleEvent to the modal loop, where OK
 * or the deadline in autoCloseTime becomes a close command. The music is only chosen here;
 * musicIndex keeps the choice for the caller.
 */
#include "combat/TCombatResultsWindow.h"

#include <algorithm>

#include "combat/CombatManager.h"
#include "engine/core/FormatString.h"
#include "engine/core/ScanCodes.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/media/VideoPlayer.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "engine/gfx/Font.h"
#include "platform/Clock.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"

TCombatResultsWindow* combatResultsWindow = nullptr;

// Indexed by CombatResultsMusic, so the order must match that enum: entry 2, "defend castle",
// belongs to RESULTS_MUSIC_DEFEND_CASTLE.
const char* const COMBAT_RESULTS_TRACKS[6] = {"win battle",     "losecombat",       "defend castle",
                                              "retreat battle", "surrender battle", "losecastle"};

namespace {

constexpr const char* BIG_FONT = "BigFont.fnt";
constexpr const char* SMALL_FONT = "smalfont.fnt";
constexpr int HEADING_COLOUR = 1;
constexpr int TEXT_COLOUR = 4;
constexpr int CLIP_WON = 0;
constexpr int CLIP_LOST = 5;
// The outcome texts by how the battle ended (surrender, retreat, a fight to the end): the
// viewing side won (then the hero's experience), lost with a hero, lost without one.
constexpr int TEXT_WON[] = {303, 304, 305};
// Appended to the winning text when the viewer has a hero; it is formatted with the hero's name
// and the experience.
constexpr int TEXT_WON_EXPERIENCE = 306;
constexpr int TEXT_LOST_HERO[] = {307, 308, 309};
constexpr int TEXT_LOST[] = {310, 311, 312};

// Guards each lookup in creatureTraits and also marks a stack slot as unused: a slot whose id is
// out of range is skipped by the counting functions.
bool ValidCreature(int id) { return id >= 0 && id < NUM_CREATURES; }

// A side's stacks as they stand, 21 slots.
std::span<const CombatStack> SideStacks(const CombatManager& battle, int side) {
  // The span only borrows the battle's array, so it must not outlive the battle.
  return std::span<const CombatStack>(battle.stacks[side].data(), battle.stacks[side].size());
}

}  // namespace

// The viewer's result selects the group of texts and `how` selects the entry within it. A viewer
// who wins because the enemy retreated gets 304, while a beaten hero who retreated gets 308.
CombatResultsOutcome ChooseCombatResultsOutcome(int viewer, int winner, const Hero* viewerHero, bool viewerDefends,
                                                bool townFoughtFor, bool surrendered, bool retreated, int experience) {
  // This index fits all three text arrays, so their entries must stay in the order surrender,
  // retreat, fight to the end.
  const int how = surrendered ? 0 : retreated ? 1 : 2;
  CombatResultsOutcome out;
  // The range test keeps a battle without a winner out of this branch; a draw falls through and
  // reads as a loss.
  if (viewer == winner && (winner == 0 || winner == 1)) {
    out.text = GeneralText(TEXT_WON[how]);
    if (viewerHero) out.text += " " + FormatText(GeneralText(TEXT_WON_EXPERIENCE), viewerHero->name, experience);
    out.music = townFoughtFor && viewerHero && viewerDefends ? RESULTS_MUSIC_DEFEND_CASTLE : RESULTS_MUSIC_WIN;
    return out;
  }
  out.text = viewerHero ? FormatText(GeneralText(TEXT_LOST_HERO[how]), viewerHero->name) : GeneralText(TEXT_LOST[how]);
  // A lost town outranks surrender and retreat for the music, though not for the text: a heroless
  // viewer in a siege with `retreated` set reads 311 but hears RESULTS_MUSIC_LOSE_CASTLE.
  const bool castleLost = townFoughtFor && (!viewerHero || viewerDefends);
  out.music = castleLost ? RESULTS_MUSIC_LOSE_CASTLE
              : how == 0 ? RESULTS_MUSIC_SURRENDER
              : how == 1 ? RESULTS_MUSIC_RETREAT
                         : RESULTS_MUSIC_LOSE;
  return out;
}

// Stacks of one creature type merge into one row: losses of 20 to 15 and 10 to 7 give a single row
// of 8.
std::vector<CombatCasualty> CountCasualties(std::span<const CombatStack> side) {
  std::vector<CombatCasualty> rows;
  for (const CombatStack& s : side) {
    if (!ValidCreature(s.creatureId)) continue;
    const int lost = s.startCount - s.count;
    // A stack that ended larger than it began is skipped, so its gain does not hide the losses of
    // another stack of the same type.
    if (lost <= 0) continue;
    auto it = std::find_if(rows.begin(), rows.end(), [&](const CombatCasualty& c) { return c.creature == s.creatureId; });
    if (it == rows.end())
      rows.push_back({s.creatureId, lost});
    else
      it->lost += lost;
  }
  return rows;
}

int CasualtyRowStartX(int n) {
  n = std::clamp(n, 0, TCombatResultsWindow::MAX_CASUALTY_TYPES);
  // One picture starts at 98 + 126 = 224. Seven start at (468 - 294) / 2 + 11 = 98, and the last
  // of them at 98 + 6 * 42 = 350.
  return (468 - TCombatResultsWindow::CASUALTY_STEP * n) / 2 + 11;
}

// Temporary stacks neither lead nor count. The stack's remaining count is not looked at, so a
// wiped-out stack still counts while its creature id is valid.
int LeadingCreature(std::span<const CombatStack> side, int& stackCount) {
  int best = -1;
  stackCount = 0;
  for (const CombatStack& s : side) {
    if (!ValidCreature(s.creatureId) || s.HasFlag(STACK_TEMPORARY)) continue;
    ++stackCount;
    // The strict comparison keeps the earlier stack on equal aiValue.
    if (best < 0 || creatureTraits[s.creatureId].aiValue > creatureTraits[best].aiValue) best = s.creatureId;
  }
  return best;
}

TCombatResultsWindow::TCombatResultsWindow(Hero* hero0, Hero* hero1, int viewingSide, int winner, bool townFoughtFor,
                                           int experience, const CombatManager& battle)
    : TWindow(X, Y, WIDTH, HEIGHT, WINDOW_SHADOW) {
  combatResultsWindow = this;
  const Hero* heroes[2] = {hero0, hero1};
  auto* frame = Own(new TPicture(0, 0, WIDTH, HEIGHT, RESULTS_DECOR, "CPResult.pcx", 0));
  if (game) frame->SetPlayerColour(game->GetLocalPlayer().colour);
  Own(new TTextWidget(0, 290, 466, 100, GeneralText(TEXT_RESULTS_BATTLEFIELD), BIG_FONT, HEADING_COLOUR, RESULTS_DECOR,
                      TEXT_ALIGN_CENTRE, 0));
  Own(new TTextWidget(0, 320, 466, 100, GeneralText(TEXT_RESULTS_ATTACKER_LOSSES), BIG_FONT, HEADING_COLOUR,
                      RESULTS_DECOR, TEXT_ALIGN_CENTRE, 0));
  Own(new TTextWidget(0, 412, 466, 100, GeneralText(TEXT_RESULTS_DEFENDER_LOSSES), BIG_FONT, HEADING_COLOUR,
                      RESULTS_DECOR, TEXT_ALIGN_CENTRE, 0));
  for (int side = 0; side < 2; ++side) AddSide(side, heroes[side], battle);
  // Both labels depend on the winner, not on the viewer. With winner -1 both sides are labelled
  // TEXT_RESULTS_DEFEATED.
  Own(new TTextWidget(17, 116, 84, 20, GeneralText(winner == 0 ? TEXT_RESULTS_VICTORIOUS : TEXT_RESULTS_DEFEATED),
                      SMALL_FONT, TEXT_COLOUR, RESULTS_DECOR, TEXT_ALIGN_CENTRE, 0));
  Own(new TTextWidget(367, 116, 84, 20, GeneralText(winner == 1 ? TEXT_RESULTS_VICTORIOUS : TEXT_RESULTS_DEFEATED),
                      SMALL_FONT, TEXT_COLOUR, RESULTS_DECOR, TEXT_ALIGN_CENTRE, 0));

  // After a draw viewingSide can be 2, which would index past the two heroes.
  const bool hasViewer = viewingSide == 0 || viewingSide == 1;
  const Hero* viewerHero = hasViewer ? heroes[viewingSide] : nullptr;
  // Either side's flag counts, so winner and loser are told of the same kind of ending.
  const bool surrendered = battle.surrendered[0] || battle.surrendered[1];
  const bool retreated = battle.retreated[0] || battle.retreated[1];
  // The null test in the defender argument matters when neither side has a hero: two null pointers
  // would compare equal and make the viewer a defender.
  const CombatResultsOutcome outcome =
      ChooseCombatResultsOutcome(viewingSide, winner, viewerHero, viewerHero && viewerHero == hero1, townFoughtFor,
                                 surrendered, retreated, experience);
  musicIndex = outcome.music;
  Own(new TTextWidget(68, 202, 332, 70, outcome.text.c_str(), SMALL_FONT, TEXT_COLOUR, RESULTS_OUTCOME,
                      TEXT_ALIGN_CENTRE, 0));
  for (int side = 0; side < 2; ++side) {
    // The list has to be filled before AddCasualtyRow, which reads it from the member.
    casualties[side] = CountCasualties(SideStacks(battle, side));
    AddCasualtyRow(side);
  }
  Own(new TPicture(384, 506, 66, 32, RESULTS_DECOR, "Box64x30.pcx", 0));
  // OK answers Enter and Escape as well.
  auto* ok = Own(new TButton(385, 507, 64, 30, RESULTS_OK, "iOkay.def", 0, 1, true, SCAN_ENTER, 0));
  ok->AddHotKey(SCAN_ESCAPE);
  AttachAllWidgets();
  // A draw has no viewing side and therefore gets the losing clip.
  clipRow = hasViewer && viewingSide == winner ? CLIP_WON : CLIP_LOST;
  VideoPlayer::Open(clipRow, CLIP_X, CLIP_Y, -1, -1, false, true, true);
}

TCombatResultsWindow::~TCombatResultsWindow() {
  // The pointer is cleared only if it still names this window, so a newer window's registration
  // survives.
  if (combatResultsWindow == this) combatResultsWindow = nullptr;
  DeleteWidgets();
}

// Stores the side's name before making the text control that shows it. A side with neither a hero
// nor a counted stack keeps an empty name.
void TCombatResultsWindow::AddSide(int side, const Hero* hero, const CombatManager& battle) {
  const int px = side == 0 ? 21 : 392;
  const int portraitId = side == 0 ? RESULTS_PORTRAIT_LEFT : RESULTS_PORTRAIT_RIGHT;
  int stackCount = 0;
  const int leader = LeadingCreature(SideStacks(battle, side), stackCount);
  if (hero) {
    sideNames_[side] = hero->name;
    // The conditional yields a temporary string whose life the reference extends to the end of
    // this block, so c_str() stays valid during the constructor call.
    const std::string& portrait = hero->portrait < NUM_HEROES ? heroTraits[hero->portrait].largePortrait : std::string();
    Own(new TPicture(px, 38, 58, 64, portraitId, portrait.empty() ? nullptr : portrait.c_str(), 0));
  } else {
    if (leader >= 0)
      sideNames_[side] = stackCount == 1 ? creatureTraits[leader].nameSingular : creatureTraits[leader].namePlural;
    // Creature frames start two places in: creature 0 uses frame 2, and a leader of -1 selects
    // frame 1.
    Own(new TSpriteWidget(px, 38, 58, 64, portraitId, "TwCrPort.def", leader + 2, 0, side == 1, 0,
                          SPRITE_PLACE_CORNER));
  }
  if (side == 0) {
    Own(new TTextWidget(89, 37, 115, 20, sideNames_[0].c_str(), SMALL_FONT, TEXT_COLOUR, RESULTS_NAME_LEFT,
                        TEXT_ALIGN_LEFT, 0));
    Own(new TTextWidget(83, 112, 65, 20, "", SMALL_FONT, TEXT_COLOUR, RESULTS_NOTE_LEFT, TEXT_ALIGN_LEFT, 0));
  } else {
    Own(new TTextWidget(266, 37, 115, 20, sideNames_[1].c_str(), SMALL_FONT, TEXT_COLOUR, RESULTS_NAME_RIGHT,
                        TEXT_ALIGN_RIGHT, 0));
    Own(new TTextWidget(266, 38, 115, 20, "", SMALL_FONT, TEXT_COLOUR, RESULTS_NOTE_RIGHT, TEXT_ALIGN_RIGHT, 0));
  }
}

void TCombatResultsWindow::AddCasualtyRow(int side) {
  const int rowY = CASUALTY_ROW_Y[side];
  const std::vector<CombatCasualty>& rows = casualties[side];
  if (rows.empty()) {
    Own(new TTextWidget(42, rowY + 10, 384, 36, GeneralText(TEXT_RESULTS_NO_LOSSES), SMALL_FONT, TEXT_COLOUR,
                        RESULTS_DECOR, TEXT_ALIGN_CENTRE, 0));
    return;
  }
  // Types beyond the seventh get no picture, but they remain in `casualties`.
  const int n = std::min<int>(static_cast<int>(rows.size()), MAX_CASUALTY_TYPES);
  int x = CasualtyRowStartX(n);
  for (int k = 0; k < n; ++k, x += CASUALTY_STEP) {
    Own(new TSpriteWidget(x, rowY, 32, 32, RESULTS_DECOR, "cprsmall.def", rows[k].creature + 2, 0, false, 0,
                          SPRITE_PLACE_CORNER));
    // The 42-wide text begins 5 left of the 32-wide picture, so both are centred on x + 16.
    Own(new TTextWidget(x - 5, rowY + 38, 42, 20, FormatString("%d", rows[k].lost).c_str(), SMALL_FONT, TEXT_COLOUR,
                        RESULTS_DECOR, TEXT_ALIGN_CENTRE, 0));
  }
}

int TCombatResultsWindow::Show(int newOrder, bool update) {
  // The base call and the redraw both leave the screen alone; the one update below comes after the
  // clip's frame has been decoded.
  const int answer = TWindow::Show(newOrder, false);
  Redraw(false, -ALL_IDS, ALL_IDS);
  VideoPlayer::DecodeFrame();
  if (update && heroWindowManager) heroWindowManager->UpdateScreenRect(0, 0, 800, 600);
  return answer;
}

void TCombatResultsWindow::Hide(bool update) {
  VideoPlayer::Close();
  TWindow::Hide(update);
}

// The answer is RESULTS_OK in either case; without a window manager the modal loop is not entered.
int TCombatResultsWindow::Run() {
  if (!heroWindowManager) return RESULTS_OK;
  heroWindowManager->RunModal(this, [this](InputEvent& event) { return HandleEvent(event); }, false);
  return RESULTS_OK;
}

int TCombatResultsWindow::HandleEvent(InputEvent& event) {
  IdleTick();
  const bool okReleased = event.type == EVENT_COMMAND && event.subtype == CMD_RELEASED && event.item == RESULTS_OK;
  // The signed difference survives the clock's wrap: a deadline of 0xFFFFFFF0 read at 0x00000010
  // gives 32, so the time is up, while at 0xFFFFFFE0 it gives -16. This holds for deadlines less
  // than 2^31 ms away.
  const bool timeUp = autoCloseTime != 0 && static_cast<int32_t>(platform::TimeGetTime() - autoCloseTime) >= 0;
  if (!okReleased && !timeUp) return EVENT_USED;
  autoCloseTime = 0;
  if (heroWindowManager) heroWindowManager->resultId = RESULTS_OK;
  // The event is rebuilt from empty so that no field of the original input travels on with the
  // close command.
  event = InputEvent{};
  event.type = EVENT_COMMAND;
  event.subtype = CMD_CLOSE;
  event.item = RESULTS_OK;
  return EVENT_REWRITTEN;
}

std::string TCombatResultsWindow::SideName(int side) const { return side == 0 || side == 1 ? sideNames_[side] : ""; }

// Several controls can share an id, as the RESULTS_DECOR headings do. Their texts are joined in
// control order, "A" and "B" giving "A|B"; controls that are not text widgets are passed over.
std::string TCombatResultsWindow::TextOf(int id) const {
  std::string text;
  for (TWidget* w : controls)
    if (w && w->id == id)
      if (auto* t = dynamic_cast<TTextWidget*>(w)) text += (text.empty() ? "" : "|") + t->Text();
  return text;
}
