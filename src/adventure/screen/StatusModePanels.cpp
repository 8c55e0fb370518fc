// The status panels of each mode. Panels read the game when they are built and never follow it
// afterwards, except the turn-wait panel, which follows the current player and the movement its
// heroes have left.
#include "adventure/screen/StatusModePanels.h"

#include <algorithm>
#include <cstring>

#include "adventure/screen/ArmyRow.h"
#include "engine/core/FormatString.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Sprite.h"
#include "engine/media/SoundManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "platform/Clock.h"
#include "world/Game.h"
#include "world/TurnSequence.h"
#include "world/tables/HeroTraits.h"

namespace {

// For widgets that need no id of their own because nothing looks them up.
constexpr int NO_ID = -1;
constexpr int CENTRED = 1, LEFT = 0;
constexpr int TEXT_COLOUR = 4;   // the panels' texts
constexpr int TITLE_COLOUR = 1;  // the turn-wait texts and the resource amount
constexpr const char* SMALL_FONT = "smalfont.fnt";
constexpr const char* MEDIUM_FONT = "medfont.fnt";
constexpr const char* TINY_FONT = "tiny.fnt";

// General texts.
constexpr int TEXT_WEEK = 64, TEXT_DAY = 65;
constexpr int TEXT_ALLIES = 391, TEXT_ENEMIES = 392;
constexpr int TEXT_TURN_OF = 631;

// Buildings the panels look at.
constexpr int BUILDING_FORT = 7, BUILDING_CITADEL = 8, BUILDING_CASTLE = 9;
constexpr int BUILDING_TOWN_HALL = 11, BUILDING_CITY_HALL = 12, BUILDING_CAPITOL = 13;
constexpr int BUILDING_SILO = 15;

// The game's current player when it is one of the eight, else null.
Player* CurrentPlayer() {
  return game && currentPlayerIndex >= 0 && currentPlayerIndex < MAX_PLAYERS ? &game->players[currentPlayerIndex]
                                                                             : nullptr;
}

// Checks the range before the index, so it also serves as the bounds test for callers that read
// the player's entry next.
bool InGame(int player) { return game && player >= 0 && player < MAX_PLAYERS && !game->playerDefeated[player]; }

uint32_t Now() { return platform::TimeGetTime(); }

// The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFFF0 to
// 0x00000010 it is 32. Comparing the two times directly would fail there.
bool DelayPassed(uint32_t last, int delay) { return static_cast<int32_t>(Now() - last) >= delay; }

// A missing widget or sprite counts as zero frames. The animation code relies on this to stop
// before it touches a null sprite.
int FrameCount(const TSpriteWidget* widget) {
  return widget && widget->sprite ? widget->sprite->FrameCount(widget->group) : 0;
}

}  // namespace

// --- TNewDayPanel ------------------------------------------------------------------------------

TNewDayPanel::TNewDayPanel(TWindow* window) : TStatusPanel(window) {
  AddPicture(0, 0, WIDTH, HEIGHT, 2000, "AdStatOt.pcx");
  // Without a game the panel shows the first day of the first week.
  int day = game ? game->day : 1, week = game ? game->week : 1, month = game ? game->month : 1;
  // Day 1 opens a new week except at the very start of the game: month 2, week 1, day 1 counts,
  // while month 1, week 1, day 1 is shown as an ordinary day.
  newWeek = day == 1 && !(week == 1 && month == 1);
  std::string caption;
  std::string spriteName;
  if (newWeek) {
    caption = FormatString("%s %d", GeneralText(TEXT_WEEK), week);
    // The clamp keeps the file name within the four numbered sprites whatever the week holds.
    spriteName = FormatString("NewWeek%d.def", std::clamp(week, 1, 4));
  } else {
    caption = FormatString("%s %d", GeneralText(TEXT_DAY), day);
    spriteName = "NewDay.def";
    // Played only for an ordinary day; the branch for a new week starts no sound here.
    PlaySoundAndForget("newday.wav", 30000, 3);
  }
  sprite = AddSprite(0, 0, 175, HEIGHT, 2001, spriteName.c_str(), 0);
  // Added after the sprite so that the caption is drawn on top of it.
  text = AddText(10, 10, 148, 146, caption, MEDIUM_FONT, TEXT_COLOUR, 2002, CENTRED);
  // Starts the clock at building time, so the first frame stays for a full delay.
  lastFrameTime = Now();
}

// Tells the caller when Animate next has work. Once the last frame is reached it returns false and
// leaves time untouched; the test matches the one in Animate so that the two agree on the end.
bool TNewDayPanel::NextFrameTime(uint32_t& time) const {
  if (currentFrame >= FrameCount(sprite) - 1) return false;
  time = lastFrameTime + static_cast<uint32_t>(frameDelay);
  return true;
}

void TNewDayPanel::Animate() {
  if (currentFrame >= FrameCount(sprite) - 1) return;  // played once; it stays on its last frame
  if (!DelayPassed(lastFrameTime, frameDelay)) return;
  sprite->SetFrame(++currentFrame);
  sprite->Draw();
  // The new frame has painted over the caption, so the caption is drawn again before the screen is
  // updated.
  text->Draw();
  sprite->UpdateScreen();
  // Counts from the end of the drawing, so a late call shifts the later frames instead of making
  // them catch up in a burst.
  lastFrameTime = Now();
}

// --- TGameStatusPanel --------------------------------------------------------------------------

TGameStatusPanel::TGameStatusPanel(TWindow* window) : TStatusPanel(window) {
  AddPicture(0, 0, WIDTH, HEIGHT, 2000, "AdStatin.pcx");
  if (Player* player = CurrentPlayer()) {
    // Stops at the size of the id array even if the town count is larger.
    for (int i = 0; i < player->townCount && i < MAX_PLAYER_TOWNS; ++i) {
      int id = player->townIds[i];
      if (id >= static_cast<int>(game->towns.size())) continue;
      const Town& town = game->towns[id];
      // Sorts the town into one of four groups by its best hall, testing from the highest down: 3
      // for the capitol, 2, 1, and 0 when none of the three stands. The group number is also the
      // icon's frame below.
      int kind = town.TestBuildingBit(BUILDING_CAPITOL, false)     ? 3
                 : town.TestBuildingBit(BUILDING_CITY_HALL, false) ? 2
                 : town.TestBuildingBit(BUILDING_TOWN_HALL, false) ? 1
                                                                   : 0;
      ++hallCounts[kind];
    }
  }
  for (int k = 0; k < 4; ++k) {
    int x = 7 + 42 * k;
    AddSprite(x - 1, 11, 38, 38, 2001 + k, "itmtl.def", k);
    // A group without towns keeps its icon but shows no zero.
    if (hallCounts[k] > 0)
      AddText(x, 56, 37, 17, FormatString("%d", hallCounts[k]), SMALL_FONT, TEXT_COLOUR, NO_ID, CENTRED);
  }
  AddText(10, 103, 57, 20, FormatString("%s:", GeneralText(TEXT_ALLIES)), SMALL_FONT, TEXT_COLOUR, NO_ID, LEFT);
  AddText(10, 134, 57, 20, FormatString("%s:", GeneralText(TEXT_ENEMIES)), SMALL_FONT, TEXT_COLOUR, NO_ID, LEFT);

  const bool viewer = viewingPlayerIndex >= 0 && viewingPlayerIndex < MAX_PLAYERS;
  // The two rows of flags advance separately, so both start at the left edge whatever the order of
  // the players.
  int alliesX = 67, enemiesX = 67;
  int id = 2005;
  for (int p = 0; p < MAX_PLAYERS; ++p) {
    if (!InGame(p)) continue;
    // The viewing player shares a team with itself and so appears among the allies. Without a
    // valid viewer everyone still in the game goes in the enemy row.
    bool ally = viewer && game->scenarioHeader.team[p] == game->scenarioHeader.team[viewingPlayerIndex];
    // A reference, so that the step below moves only the row just used: the first three allies
    // land at x 67, 82 and 97.
    int& x = ally ? alliesX : enemiesX;
    AddSprite(x, ally ? 102 : 133, 15, 20, id++, "itgflags.def", p);
    x += 15;
  }
}

// --- THeroStatusPanel --------------------------------------------------------------------------

THeroStatusPanel::THeroStatusPanel(TWindow* window) : TStatusPanel(window) {
  AddPicture(0, 0, WIDTH, HEIGHT, 2000, "AdStatHr.pcx");
  Player* player = CurrentPlayer();
  Hero* hero = player ? game->GetHero(player->selectedHero) : nullptr;
  // With no hero selected the panel keeps its background and nothing else.
  if (!hero) return;
  PlaceHeroSummary(*this, *hero, true);
  // The army row's ids begin at 2011, just past the last id the summary uses.
  if (hero->army.CountStacks() > 0) AddArmyRow(*this, hero->army, 2011, ArmyRowStyle{});
}

// Places the portrait and name, and the skills, spell points, morale and luck only on request, so
// another panel can use the short form.
void PlaceHeroSummary(TStatusPanel& panel, const Hero& hero, bool withSkills) {
  // The portrait number is checked against the table, and a number outside it passes a null name
  // instead of reading past the end.
  panel.AddPicture(3, 2, 58, 64, 2001, hero.portrait < NUM_HEROES ? heroTraits[hero.portrait].largePortrait.c_str() : nullptr);
  panel.AddText(66, 2, 107, 17, std::string(hero.name, strnlen(hero.name, HERO_NAME_SIZE)), SMALL_FONT, TEXT_COLOUR, 2002, LEFT);
  if (!withSkills) return;
  const int skillX[4] = {65, 92, 120, 148};
  for (int k = 0; k < 4; ++k)  // GetPrimary shows 0-99 for attack and defense, 1-99 for power and knowledge
    panel.AddText(skillX[k], 51, 23, 16, FormatString("%d", hero.GetPrimary(k)), SMALL_FONT, TEXT_COLOUR, 2003 + k, CENTRED);
  panel.AddText(145, 93, 27, 14, FormatString("%d", hero.spellPoints), TINY_FONT, TEXT_COLOUR, 2010, CENTRED);
  // The shift by 3 turns a signed bonus into a frame number: -3 takes frame 0, a neutral 0 takes
  // frame 3 and +3 takes frame 6. Luck below uses the same shift.
  panel.AddSprite(5, 74, 22, 12, 2008, "imrl22.def", hero.GetMoraleBonus(false, true) + 3);
  panel.AddSprite(5, 91, 22, 12, 2009, "ilck22.def", hero.GetLuckBonus(nullptr, false, true) + 3);
}

// --- TTownStatusPanel --------------------------------------------------------------------------

TTownStatusPanel::TTownStatusPanel(TWindow* window) : TStatusPanel(window) {
  AddPicture(0, 0, WIDTH, HEIGHT, 2000, "AdStatCs.pcx");
  Player* player = CurrentPlayer();
  // A selection past the town list covers both no town and a stale index; the panel then stays
  // empty.
  if (!player || player->selectedTown >= game->towns.size()) return;
  Town& town = game->towns[player->selectedTown];
  PlaceTownSummary(*this, town, true);
  const Army& defenders = town.GetGarrisonArmy();
  // An empty garrison gets no row. The ids start at 2009, after the summary's last one.
  if (defenders.CountStacks() > 0) AddArmyRow(*this, defenders, 2009, ArmyRowStyle{.packed = true});
}

// Places the portrait, name and fort icon in both forms; the hall, garrison hero, silo and income
// come only with the details.
void PlaceTownSummary(TStatusPanel& panel, Town& town, bool withDetails) {
  panel.AddSprite(3, 2, 58, 64, 2001, "itpt.def", town.GetPortraitFrame(false));
  panel.AddText(66, 1, 107, 16, std::string(town.townName, strnlen(town.townName, TOWN_NAME_SIZE)), SMALL_FONT, TEXT_COLOUR, 2002, LEFT);
  if (withDetails) {
    // The built mask keeps only the highest building of each chain.
    int hall = town.TestBuildingBit(BUILDING_TOWN_HALL, false)   ? 1
               : town.TestBuildingBit(BUILDING_CITY_HALL, false) ? 2
               : town.TestBuildingBit(BUILDING_CAPITOL, false)   ? 3
                                                                 : 0;
    // Frame 0 stands for a town with none of the three halls, and 1 to 3 follow their rank.
    panel.AddSprite(67, 31, 34, 34, 2003, "itmtls.def", hall);
    if (town.garrisonHero >= 0) panel.AddPicture(149, 76, 22, 30, 2008, "townqkgh.pcx");
    if (town.TestBuildingBit(BUILDING_SILO, true)) {
      const auto& silo = town.GetSiloProduction();
      int shown[2], n = 0;
      // There is room for two icons, so the search stops once two produced resources are found, in
      // resource order.
      for (int r = 0; r < NUM_RESOURCES && n < 2; ++r)
        if (silo[r] != 0) shown[n++] = r;
      // A single icon sits in the middle at y 81, while two are stacked at 75 and 87.
      for (int k = 0; k < n; ++k) panel.AddSprite(6, n == 1 ? 81 : 75 + 12 * k, 20, 18, 2007, "smalres.def", shown[k]);
    }
    // The whole income: a large one would turn negative as a 16-bit value.
    panel.AddText(144, 54, 28, 12, FormatString("%d", town.GetGoldIncome(true)), TINY_FONT, TEXT_COLOUR, 2006, CENTRED);
  }
  // Here the frame for nothing built is 3, after the three fort levels, unlike the hall icon,
  // where it is 0.
  int fort = town.TestBuildingBit(BUILDING_FORT, false)      ? 0
             : town.TestBuildingBit(BUILDING_CITADEL, false) ? 1
             : town.TestBuildingBit(BUILDING_CASTLE, false)  ? 2
                                                             : 3;
  panel.AddSprite(105, 31, 34, 34, 2004, "itmcls.def", fort);
}

// --- TTurnWaitPanel ----------------------------------------------------------------------------

int32_t TTurnWaitPanel::MovementTotal(int player) {
  // Humans and players out of the game get 0, since no hourglass runs for them.
  if (!InGame(player) || game->players[player].IsHuman()) return 0;
  const Player& p = game->players[player];
  // The base of 1000 keeps the total above zero for a computer player without heroes. It also
  // starts the glass partly run: with 1500 points of hero movement the total is 2500, so 1000
  // already counts as spent before a hero moves.
  int32_t total = 1000;
  for (int i = 0; i < p.heroCount && i < MAX_PLAYER_HEROES; ++i)
    if (const Hero* hero = game->GetHero(p.heroIds[i])) total += hero->GetMaxMovementPoints();
  return total;
}

// Converts the movement used so far into an hourglass frame. With 11 frames, a total of 2500 and
// 500 left, 2000 is spent and the result is 10 * 2000 / 2500 = 8.
int TTurnWaitPanel::GlassTarget(int frames, int32_t total, int32_t left) {
  if (frames <= 0) return 0;
  // Without a total there is nothing to divide by, so the glass counts as run out.
  if (total <= 0) return frames - 1;
  // The rest is held between 0 and the total, so heroes with more movement than was counted give
  // frame 0 and not a negative one.
  int64_t spent = total - std::min(total, std::max(left, 0));
  // Multiplied in 64 bits and before the division: dividing first would round down to 0 until the
  // very end.
  return static_cast<int>(static_cast<int64_t>(frames - 1) * spent / total);
}

TTurnWaitPanel::TTurnWaitPanel(TWindow* window) : TStatusPanel(window) {
  AddPicture(0, 0, WIDTH, HEIGHT, 2190, "AdStatNx.pcx");
  playerShown = currentPlayerIndex;
  // With no current player the index may be -1, which is raised to 0 so that the crest gets a
  // valid frame.
  crest = AddSprite(20, 51, 58, 64, 2191, "crest58.def", std::max(playerShown, 0));
  sand = AddSprite(98, 51, 58, 64, 2192, "HourSand.def", 0);
  hourglass = AddSprite(98, 51, 58, 64, 2193, "HourGlas.def", 0);
  // Totals are taken for the whole table at once, and a player's entry is refreshed when its turn
  // comes up in Animate.
  for (int p = 0; p < MAX_PLAYERS; ++p) movementTotals[p] = MovementTotal(p);
  const Player* player = CurrentPlayer();
  const bool human = player && player->IsHuman();
  title = AddText(0, 20, WIDTH, 31, human ? GeneralText(TEXT_TURN_OF) : "", MEDIUM_FONT, TITLE_COLOUR, NO_ID, CENTRED);
  name = AddText(0, 123, WIDTH, 31, human ? game->GetPlayerName(currentPlayerIndex) : "", MEDIUM_FONT, TITLE_COLOUR,
                 NO_ID, CENTRED);
  lastFrameTime = Now();
}

// This panel has no last frame, so it asks to be called again for as long as it is shown.
bool TTurnWaitPanel::NextFrameTime(uint32_t& time) const {
  time = lastFrameTime + static_cast<uint32_t>(frameDelay);
  return true;
}

void TTurnWaitPanel::Animate() {
  if (!DelayPassed(lastFrameTime, frameDelay)) return;
  // Set before the early returns below, so a tick with nothing to draw still waits a full delay.
  lastFrameTime = Now();
  Player* player = CurrentPlayer();
  if (!player) return;
  // Runs once at a change of player, to swap the crest, the texts and the visibility of the glass.
  if (currentPlayerIndex != playerShown) {
    playerShown = currentPlayerIndex;
    crest->SetFrame(playerShown);
    crest->Draw();
    crest->UpdateScreen();
    // The name under the crest follows it: another machine's human is named, a computer not.
    const bool human = player->IsHuman();
    if (title) title->SetText(human ? GeneralText(TEXT_TURN_OF) : "");
    if (name) name->SetText(human ? game->GetPlayerName(playerShown) : "");
    if (player->IsHuman()) {
      hourglass->flags &= static_cast<uint16_t>(~WIDGET_VISIBLE);
      sand->flags &= static_cast<uint16_t>(~WIDGET_VISIBLE);
      RedrawControls();  // so that the glass leaves the screen too
      // Nothing moves during a human's turn, so the glass is left as it is.
      return;
    }
    hourglass->flags |= WIDGET_VISIBLE;
    sand->flags |= WIDGET_VISIBLE;
    // Taken again because heroes may have been gained or lost since the panel was built. The glass
    // then starts from its first frame.
    movementTotals[playerShown] = MovementTotal(playerShown);
    glassLevel = 0;
    RedrawControls();  // the name of a human shown before leaves the panel
  }
  if (player->IsHuman()) return;

  int32_t left = 0;
  // A negative rest counts as zero, so one hero cannot reduce what the others have left.
  for (int i = 0; i < player->heroCount && i < MAX_PLAYER_HEROES; ++i)
    if (const Hero* hero = game->GetHero(player->heroIds[i])) left += std::max(hero->movementLeft, 0);
  int target = GlassTarget(FrameCount(hourglass), movementTotals[playerShown], left);
  // Moves one frame a tick toward the target and does not go back, so a large move runs the glass
  // smoothly and regained movement does not refill it.
  if (glassLevel < target) ++glassLevel;
  int sandFrames = FrameCount(sand);
  // The sand loops on its own, whatever the movement. The test avoids a modulo by zero when the
  // sprite is missing.
  sandFrame = sandFrames > 0 ? (sandFrame + 1) % sandFrames : 0;

  sand->SetFrame(sandFrame);
  hourglass->SetFrame(glassLevel);
  // The sand is drawn first and the glass over it. Both share one rectangle, so updating the
  // screen for the glass covers the two.
  sand->Draw();
  hourglass->Draw();
  hourglass->UpdateScreen();
  crest->SetFrame(currentPlayerIndex);
  crest->Draw();
  crest->UpdateScreen();
}

// --- TResourceMessagePanel and TTextMessagePanel -----------------------------------------------

TResourceMessagePanel::TResourceMessagePanel(TWindow* window, int resource, int amount, const std::string& message)
    : TStatusPanel(window) {
  AddPicture(0, 0, WIDTH, HEIGHT, 2000, "AdStatOt.pcx");
  AddText(10, 10, 156, 146, message, SMALL_FONT, TEXT_COLOUR, 2100, CENTRED);
  // A negative resource means a message without a picture or an amount.
  if (resource < 0) return;
  // Both are sized by what they show, so they are made first and placed once measured.
  auto* picture = new TSpriteWidget(0, 0, 0, 0, 2103, "resour82.def", resource, 0, false, 0, SPRITE_PLACE_CORNER);
  // The widget is made with zero size, and its measurements give the width used to centre it and
  // the height that positions the amount.
  int spriteWidth = picture->GetWidth(), spriteHeight = picture->GetHeight();
  picture->x = static_cast<int16_t>((WIDTH - spriteWidth) / 2);
  picture->y = 50;
  picture->width = static_cast<int16_t>(spriteWidth);
  picture->height = static_cast<int16_t>(spriteHeight);
  Place(picture);
  // The amount is centred under the picture. Its box spans the panel rather than the
  // amount's own width: the font wraps a glyph whose overhang passes the box's edge, and a box
  // cut to the measured width would lose the last digit to a hidden second line.
  auto* label = new TTextWidget(0, 0, WIDTH, 0, FormatString("%d", amount).c_str(), SMALL_FONT, TITLE_COLOUR, 2102,
                                CENTRED, 0);
  // The picture's top at 50 plus a gap of 5: a picture 60 high puts the amount at y 115.
  label->y = static_cast<int16_t>(spriteHeight + 55);
  // A label whose font is missing gets height 0 instead of reading through a null pointer.
  label->height = static_cast<int16_t>(label->font ? label->font->LineHeight() : 0);
  Place(label);
}

TTextMessagePanel::TTextMessagePanel(TWindow* window, const std::string& message) : TStatusPanel(window) {
  AddPicture(0, 0, WIDTH, HEIGHT, 2000, "AdStatOt.pcx");
  AddText(10, 10, 148, 146, message, SMALL_FONT, TEXT_COLOUR, 2100, CENTRED);
}
