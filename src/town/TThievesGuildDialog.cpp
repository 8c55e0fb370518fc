/*
 * Builds a full-screen comparison of the players in the game, one row per category and one column
 * per player. FillRankings drives it: for each row, RankPlayersByCategory gathers values,
 * SortPlayerRanking orders them and PlaceRankingFlags turns the sorted arrays into flag positions.
 * It then packs the players into columns from the left and adds as much detail as the level
 * allows. What a column shows is recorded in columnPlayer, bestHero, bestArmy and bestSlot, and
 * StatusText and OnRightClick turn a widget id back into a column index to read them. Those arrays
 * are a snapshot from when FillRankings ran.
 */
#include "town/TThievesGuildDialog.h"

#include <algorithm>

#include "adventure/screen/TResourceBar.h"
#include "engine/core/FormatString.h"
#include "engine/core/ScanCodes.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "screens/TCreatureInfoDialog.h"
#include "town/TownDialogCommon.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/Town.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"

namespace {

constexpr int CAPTIONS = 14;
constexpr int PICTURE_TYPE = 0x800;
constexpr int TEXT_SKILLS = 185, TEXT_EXIT = 601;
// One strip fewer than columns: strip i starts at x 317 + 66 * i, beside column i + 1, so the
// first column has none.
constexpr int COLUMNS = MAX_PLAYERS, STRIPS = 7;
// (787 - 259) / 66 gives eight places, enough for eight players whose values all differ.
constexpr int FIRST_PLACE_X = 259, PLACE_STEP = 66, PLACES_END_X = 787;
constexpr int RESOURCE_WOOD = 0, RESOURCE_MERCURY = 1, RESOURCE_ORE = 2, RESOURCE_SULFUR = 3, RESOURCE_CRYSTAL = 4,
              RESOURCE_GEMS = 5;
constexpr int PERSONALITY_SECTION = 13, SKILL_HELP_SECTION = 0, HUMAN_PERSONALITY = 3;
constexpr int CREATURE_INFO_X = 119, CREATURE_INFO_Y = 20;
constexpr int NO_ID = -1;
constexpr int LABEL_Y[RANKING_CATEGORIES] = {42, 74, 106, 138, 170, 202, 234, 266, 299};
constexpr int LOWER_LABEL_Y[3] = {392, 450, 500};
constexpr int SKILL_Y[4] = {396, 407, 418, 429};
// With the column index added these give ids 1-8, 10-17, 20-27 and 30-37, ranges that must not
// overlap each other or reach STATUS_PICTURE at 40.
constexpr int SKILL_ID_BASE[4] = {1, 10, 20, 30};

// Offsets of the flags of a place shared by f players (f = 1..8), left to right and then a
// second row under them.
constexpr int FLAG_DX[8][8] = {{18},
                               {12, 24},
                               {6, 18, 30},
                               {0, 12, 24, 36},
                               {0, 12, 24, 36, 18},
                               {0, 12, 24, 36, 18, 30},
                               {0, 12, 24, 36, 6, 18, 30},
                               {0, 12, 24, 36, 6, 18, 30, 42}};

const char* const PLAYER_PICTURES[MAX_PLAYERS] = {"PRRed.pcx",    "PRBlue.pcx",   "PRTan.pcx",  "PRGreen.pcx",
                                                  "PROrange.pcx", "PRPurple.pcx", "PRTeal.pcx", "PRRose.pcx"};

// Also false while there is no game, so a true result lets the caller go on to use game->players.
bool InGame(int player) { return game && player >= 0 && player < MAX_PLAYERS && !game->playerDefeated[player]; }

// The count is capped at the array size, and ids for which the game returns no hero are dropped,
// so callers need no null test.
std::vector<Hero*> HeroesOf(int player) {
  std::vector<Hero*> heroes;
  const Player& p = game->players[static_cast<size_t>(player)];
  for (int i = 0; i < p.heroCount && i < MAX_PLAYER_HEROES; ++i)
    if (Hero* hero = game->GetHero(p.heroIds[static_cast<size_t>(i)])) heroes.push_back(hero);
  return heroes;
}

std::vector<Town*> TownsOf(int player) {
  std::vector<Town*> towns;
  const Player& p = game->players[static_cast<size_t>(player)];
  for (int i = 0; i < p.townCount && i < MAX_PLAYER_TOWNS; ++i) {
    // Converted to size_t, a negative id would become huge and fail the same range check as one
    // past the end.
    const size_t id = p.townIds[static_cast<size_t>(i)];
    if (id < game->towns.size()) towns.push_back(&game->towns[id]);
  }
  return towns;
}

// Needs a live game and a valid player index; RankPlayersByCategory checks InGame first. An
// unknown category counts as 0, which still ranks above the -1 of a player who is out.
int32_t CategoryValue(int category, int player) {
  const Player& p = game->players[static_cast<size_t>(player)];
  const auto& r = p.resources;
  switch (category) {
    case 0: return p.townCount;
    case 1: return p.heroCount;
    case 2: return r[RESOURCE_GOLD];
    case 3: return r[RESOURCE_WOOD] + r[RESOURCE_ORE];
    case 4: return r[RESOURCE_MERCURY] + r[RESOURCE_SULFUR] + r[RESOURCE_CRYSTAL] + r[RESOURCE_GEMS];
    case 5: return game->CountObelisksVisited(player);
    case 6: {
      int32_t total = 0;
      for (const Hero* hero : HeroesOf(player))
        total += hero->CountEquippedArtifacts(true) + hero->CountBackpackArtifacts(true);
      return total;
    }
    case 7: {
      // Summed in 64 bits so that several large armies cannot overflow, then capped at INT32_MAX
      // to fit the ranking array.
      int64_t total = 0;
      for (const Hero* hero : HeroesOf(player)) total += GetHeroArmyStrength(*hero);
      for (Town* town : TownsOf(player))
        if (town->HasDefenders()) total += GetArmyStrength(nullptr, town->GetGarrisonArmy());
      return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
    }
    case 8: return game->GetPlayerGoldIncome(player, true);
    default: return 0;
  }
}

// The strongest creature of the player: over its towns' defenders, then its heroes' armies,
// the first stack of the greatest value per creature.
bool FindBestCreature(int player, Army& army, int32_t& slot) {
  // Starting at 0 with a strict comparison means a creature valued 0 is never picked, and a tie
  // keeps the one found earlier.
  int best = 0;
  bool found = false;
  auto consider = [&](const Army& candidate) {
    for (int s = 0; s < ARMY_SLOTS; ++s) {
      const int type = candidate.types[static_cast<size_t>(s)];
      // The type is range-checked before it indexes creatureTraits; a slot with no creatures left
      // is skipped even if its type is still set.
      if (type < 0 || type >= NUM_CREATURES || candidate.counts[static_cast<size_t>(s)] <= 0) continue;
      const int value = creatureTraits[static_cast<size_t>(type)].aiValue;
      if (value > best) {
        best = value;
        // The whole army is copied, so the popup opened later shows the stack among its neighbours
        // as they were at this moment. When nothing is found, neither output is written and the
        // caller's slot keeps its -1.
        army = candidate;
        slot = s;
        found = true;
      }
    }
  };
  for (Town* town : TownsOf(player)) consider(town->GetGarrisonArmy());
  for (const Hero* hero : HeroesOf(player)) consider(hero->army);
  return found;
}

}  // namespace

void RankPlayersByCategory(int category, std::array<int32_t, MAX_PLAYERS>& values,
                           std::array<int32_t, MAX_PLAYERS>& order) {
  for (int i = 0; i < MAX_PLAYERS; ++i) {
    // The identity order lets the sort carry each slot number along with its value, so a sorted
    // position can be traced back to its player.
    order[static_cast<size_t>(i)] = i;
    values[static_cast<size_t>(i)] = InGame(i) ? CategoryValue(category, i) : -1;
  }
}

// Both arrays must be swapped together or values would belong to the wrong players. A swap can
// carry an entry past an equal one: values 1, 1, 2 with order 0, 1, 2 end as 2, 1, 1 with order 2,
// 1, 0. Among tied players this affects only who stands where within their shared place.
void SortPlayerRanking(std::array<int32_t, MAX_PLAYERS>& values, std::array<int32_t, MAX_PLAYERS>& order) {
  for (size_t i = 0; i + 1 < values.size(); ++i)
    for (size_t j = i + 1; j < values.size(); ++j)
      if (values[i] < values[j]) {
        std::swap(values[i], values[j]);
        std::swap(order[i], order[j]);
      }
}

// Rows open from the top of the category list: level 2 adds gold and wood with ore, level 3 the
// rare resources and obelisks, level 4 artifacts and army strength, level 5 income. A level of -1
// would give two rows, so FillRankings replaces it first.
int RankingRowsForLevel(int level) {
  if (level >= 5) return 9;
  if (level == 4) return 8;
  if (level == 3) return 6;
  if (level == 2) return 4;
  return 2;
}

// Walks the sorted list once, taking one run of equal values per place. Values 9, 5, 5, 2 use
// three places: one flag at x 259 + 18 = 277, two at 325 + 12 = 337 and 325 + 24 = 349, and one at
// 391 + 18 = 409. In row 0 the first four flags of a place have y 41, further ones 45.
std::vector<RankingFlag> PlaceRankingFlags(int row, const std::array<int32_t, MAX_PLAYERS>& values,
                                           const std::array<int32_t, MAX_PLAYERS>& order,
                                           const std::array<bool, MAX_PLAYERS>& inGame) {
  std::vector<RankingFlag> flags;
  auto playing = [&](size_t k) {
    const int p = order[k];
    return p >= 0 && p < MAX_PLAYERS && inGame[static_cast<size_t>(p)];
  };
  // Lets the loop stop once each player in the game has a flag, leaving the places to the right
  // empty.
  const size_t total = static_cast<size_t>(std::count(inGame.begin(), inGame.end(), true));
  size_t k = 0, placed = 0;
  for (int x = FIRST_PLACE_X; x < PLACES_END_X && placed < total; x += PLACE_STEP) {
    while (k < order.size() && !playing(k)) ++k;
    if (k >= order.size()) break;
    // The first player of the group is taken unconditionally, so the group size f is at least 1
    // and FLAG_DX[f - 1] stays in range.
    const size_t first = k++;
    while (k < order.size() && playing(k) && values[k] == values[first]) ++k;
    const size_t f = k - first;
    for (size_t n = 0; n < f; ++n)
      flags.push_back({order[first + n], x + FLAG_DX[f - 1][n], 40 + 32 * row + (n < 4 ? 1 : 5)});
    placed += f;
  }
  return flags;
}

TThievesGuildDialog::TThievesGuildDialog(int level) : TStandardDialog(0, 0, 800, 600, WINDOW_SAVE_BACKGROUND) {
  // The arrays start zero-filled, and 0 is a valid player, hero and slot, so they must be set to
  // -1 before FillRankings writes the columns in use.
  columnPlayer.fill(-1);
  bestHero.fill(-1);
  bestSlot.fill(-1);
  Own(new TPicture(0, 0, 800, 600, BACKGROUND, "TPRank.pcx", PICTURE_TYPE));
  for (int i = 0; i < STRIPS; ++i)
    Own(new TSpriteWidget(317 + 66 * i, 7, 66, 540, FIRST_STRIP + i, "PRStrips.def", i, 0, false, 0,
                          SPRITE_PLACE_CORNER));
  // Each column starts with the first player's picture; FillRankings swaps in the right one once
  // it knows who stands there.
  for (int i = 0; i < COLUMNS; ++i)
    Own(new TPicture(253 + 66 * i, 334, 62, 109, FIRST_BACKGROUND + i, PLAYER_PICTURES[0], PICTURE_TYPE));
  for (int i = 0; i < COLUMNS; ++i)
    Own(new TTextWidget(253 + 66 * i, 12, 62, 30, "", "bigfont.fnt", 7, FIRST_HEADER + i, 1, 0));
  for (int j = 0; j < RANKING_CATEGORIES; ++j)
    Own(new TTextWidget(26, LABEL_Y[j], 224, 30, "", "medfont.fnt", 7, FIRST_LABEL + j, 1, 0));
  for (int k = 0; k < 3; ++k)
    Own(new TTextWidget(26, LOWER_LABEL_Y[k], 224, 30, "", "medfont.fnt", 7, 620 + k, 1, 0));
  Own(new TPicture(9, 556, 734, 18, STATUS_PICTURE, "TStatBar.pcx", PICTURE_TYPE));
  Own(new TTextWidget(9, 556, 734, 18, "", "smalfont.fnt", 1, STATUS_LINE, 1, 0));
  auto* exit = Own(new TButton(747, 556, 48, 40, EXIT, "TPMage1.def", 0, 1, true, SCAN_ENTER, 0));
  exit->AddHotKey(SCAN_ESCAPE);
  // Must follow the creation of the strips, headers and backgrounds, which it hides or changes by
  // id, and precede AttachAllWidgets, so that the flags and portraits it creates are attached with
  // the rest.
  FillRankings(level);
  AttachAllWidgets();
  ShowCaptionTexts(this, CAPTIONS);
  ColourForLocalPlayer(*this);
  resourceBar_ = new TResourceBar(this, true);
  resourceBar_->Update(false, false);
}

// The resource bar is a separate allocation held by a raw pointer, so it is deleted here, ahead of
// the window's widgets.
TThievesGuildDialog::~TThievesGuildDialog() {
  delete resourceBar_;
  DeleteWidgets();
}

void TThievesGuildDialog::FillRankings(int level) {
  if (!game) return;
  // Only -1 is looked up; other levels, such as 99, are used as given.
  if (level == -1) level = game->CountThievesGuildTowns(game->GetLocalPlayerIndex());
  const int rows = RankingRowsForLevel(level);

  std::array<bool, MAX_PLAYERS> inGame{};
  int out = 0;
  for (int p = 0; p < MAX_PLAYERS; ++p) {
    inGame[static_cast<size_t>(p)] = InGame(p);
    out += inGame[static_cast<size_t>(p)] ? 0 : 1;
  }
  // The columns of the players out of the game go from the right.
  for (TWidget* w : controls) {
    // With three players out, strips 704-706, headers 805-807 and backgrounds 905-907 are hidden,
    // leaving five columns. The lower bound of each range is tested too, because with eight out
    // FIRST_STRIP + STRIPS - out falls below FIRST_STRIP.
    const int id = w->id;
    const bool strip = id >= FIRST_STRIP && id < FIRST_STRIP + STRIPS && id >= FIRST_STRIP + STRIPS - out;
    const bool header = id >= FIRST_HEADER && id < FIRST_HEADER + COLUMNS && id >= FIRST_HEADER + COLUMNS - out;
    const bool back =
        id >= FIRST_BACKGROUND && id < FIRST_BACKGROUND + COLUMNS && id >= FIRST_BACKGROUND + COLUMNS - out;
    if (strip || header || back) w->flags = static_cast<uint16_t>(w->flags & ~WIDGET_VISIBLE);
  }

  for (int j = 0; j < rows; ++j) {
    std::array<int32_t, MAX_PLAYERS> values{}, order{};
    RankPlayersByCategory(j, values, order);
    SortPlayerRanking(values, order);
    for (const RankingFlag& flag : PlaceRankingFlags(j, values, order, inGame))
      Own(new TSpriteWidget(flag.x, flag.y, 15, 20, NO_ID, "itgflags.def", flag.player, 0, false, 0,
                            SPRITE_PLACE_CORNER));
  }

  // Counts columns, not players: it advances only for a player in the game. If player 1 is out,
  // player 2 stands in column 1, which is why later lookups go through columnPlayer.
  int d = 0;
  for (int p = 0; p < MAX_PLAYERS; ++p) {
    if (!inGame[static_cast<size_t>(p)]) continue;
    columnPlayer[static_cast<size_t>(d)] = p;
    for (TWidget* w : controls)
      if (w->id == FIRST_BACKGROUND + d)
        if (auto* picture = dynamic_cast<TPicture*>(w)) picture->SetBitmap(PLAYER_PICTURES[p]);
    const int columnX = 66 * d;
    const Hero* best = nullptr;
    if (level >= 1) {
      int32_t strongest = 0;
      for (const Hero* hero : HeroesOf(p)) {
        const int32_t strength = GetHeroArmyStrength(*hero);
        // Strictly greater than a start of 0, so a hero whose army has no strength is not shown
        // and the first of equals wins.
        if (strength > strongest) {
          strongest = strength;
          best = hero;
        }
      }
      if (best) {
        bestHero[static_cast<size_t>(d)] = best->id;
        const char* portrait = best->portrait < NUM_HEROES ? heroTraits[best->portrait].smallPortrait.c_str() : "";
        Own(new TPicture(columnX + 260, 360, 48, 32, FIRST_PORTRAIT + d, *portrait ? portrait : nullptr, PICTURE_TYPE));
      }
    }
    // best is also null when none of the player's heroes has any army strength; the column then
    // has no skills either.
    if (level >= 2 && best) {
      Own(new TTextWidget(columnX + 258, 396, 53, 44, GeneralText(TEXT_SKILLS), "tiny.fnt", 1, NO_ID, 0, 0));
      for (int k = 0; k < 4; ++k) {
        // The first two skills may show 0, the last two show at least 1, and all four stop at 99.
        const int value = std::clamp<int>(best->primary[static_cast<size_t>(k)], k < 2 ? 0 : 1, 99);
        Own(new TTextWidget(columnX + 258, SKILL_Y[k], 53, 20, FormatString("%d", value).c_str(), "tiny.fnt", 1,
                            d + SKILL_ID_BASE[k], 2, 0));
      }
    }
    if (level >= 3) {
      const Player& player = game->players[static_cast<size_t>(p)];
      // Entry 3 is reserved for humans; a computer player's value is clamped to 0-2 so it can
      // never read as that entry.
      const int personality = player.IsHuman() ? HUMAN_PERSONALITY : std::clamp<int>(player.personality, 0, 2);
      Own(new TTextWidget(columnX + 251, 452, 66, 20, ArrayText(PERSONALITY_SECTION, personality), "smalfont.fnt", 1,
                          NO_ID, 1, 0));
    }
    // The search writes straight into this column's snapshot. Below level 4 it does not run, so
    // bestSlot stays -1 and the creature lookups find nothing.
    if (level >= 4 && FindBestCreature(p, bestArmy[static_cast<size_t>(d)], bestSlot[static_cast<size_t>(d)])) {
      const int creature = bestArmy[static_cast<size_t>(d)].types[static_cast<size_t>(bestSlot[static_cast<size_t>(d)])];
      // The portraits are the frames of the sprite's one group, as the army strips show them.
      Own(new TSpriteWidget(columnX + 255, 478, 58, 64, FIRST_CREATURE + d, "twcrport.def", creature + 2, 0, false, 0,
                            SPRITE_PLACE_CENTRED));
    }
    ++d;
  }
}

// Ids are resolved by range. Id 12 lies in 10-17, so it names the second primary skill, whatever
// the column. Ids outside the known ranges give an empty text, which clears the status line.
std::string TThievesGuildDialog::StatusText(int id) const {
  for (int k = 0; k < 4; ++k)
    if (id >= SKILL_ID_BASE[k] && id < SKILL_ID_BASE[k] + COLUMNS)
      return primarySkillNames[k] ? primarySkillNames[k] : "";
  if (game && id >= FIRST_PORTRAIT && id < FIRST_PORTRAIT + COLUMNS)
    if (const Hero* hero = game->GetHero(bestHero[static_cast<size_t>(id - FIRST_PORTRAIT)])) return hero->name;
  if (id >= FIRST_CREATURE && id < FIRST_CREATURE + COLUMNS) {
    const size_t d = static_cast<size_t>(id - FIRST_CREATURE);
    const int slot = bestSlot[d];
    // The slot is tested before it is used as an index, since a column without a creature keeps
    // -1.
    const int creature = slot >= 0 ? bestArmy[d].types[static_cast<size_t>(slot)] : -1;
    if (creature >= 0 && creature < NUM_CREATURES) return creatureTraits[static_cast<size_t>(creature)].nameSingular;
  }
  if (id == EXIT) return GeneralText(TEXT_EXIT);
  return "";
}

void TThievesGuildDialog::UpdateStatusText(int id) {
  // The event carries only a raw pointer to the characters, so the string must stay alive until
  // SendEvent returns.
  const std::string text = StatusText(id);
  SendEvent(EVENT_COMMAND, CMD_SET_TEXT, STATUS_LINE, reinterpret_cast<intptr_t>(text.c_str()));
  Redraw(false, STATUS_PICTURE, STATUS_LINE);
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(9, 556, 734, 18);
}

// Skill help is open for every column, but the hero and creature popups open only where
// columnPlayer is the local player, so an opponent's details stay hidden.
void TThievesGuildDialog::OnRightClick(int id) {
  for (int k = 0; k < 4; ++k)
    if (id >= SKILL_ID_BASE[k] && id < SKILL_ID_BASE[k] + COLUMNS) {
      ShowMessageBox(ArrayText(SKILL_HELP_SECTION, k), MESSAGE_BOX_STYLE_POPUP, -1, -1, -1, 0, -1, 0, 0, -1, -1, 0);
      return;
    }
  const int local = game ? game->GetLocalPlayerIndex() : -1;
  if (id >= FIRST_PORTRAIT && id < FIRST_PORTRAIT + COLUMNS) {
    const size_t d = static_cast<size_t>(id - FIRST_PORTRAIT);
    if (columnPlayer[d] == local)
      if (const Hero* hero = game->GetHero(bestHero[d])) ShowHeroPopup(*hero);
  } else if (id >= FIRST_CREATURE && id < FIRST_CREATURE + COLUMNS) {
    const size_t d = static_cast<size_t>(id - FIRST_CREATURE);
    // A look only: the copy of the army, no town, no dismissal.
    if (columnPlayer[d] == local && bestSlot[d] >= 0)
      OpenCreatureInfo(bestArmy[d], bestSlot[d], nullptr, nullptr, CREATURE_INFO_X, CREATURE_INFO_Y, false, true);
  }
}

int TThievesGuildDialog::HandleEvent(InputEvent& event) {
  const int answer = TStandardDialog::HandleEvent(event);
  // The base class goes first; only events it leaves unused get the hover and right-click
  // handling.
  if (answer != EVENT_UNUSED) return answer;
  if (event.type == EVENT_MOUSE_MOVE) {
    // The status line is redrawn only when the pointer reaches another control, not on each mouse
    // move.
    if (hover_.Changed(*this, event)) UpdateStatusText(hover_.id);
    return EVENT_USED;
  }
  if (event.type == EVENT_COMMAND && event.subtype == CMD_RIGHT_CLICK) OnRightClick(event.item);
  return EVENT_USED;
}
