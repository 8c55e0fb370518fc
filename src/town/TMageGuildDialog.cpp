/*
 * Shows one town's mage guild as shelf places with a scroll on each place that holds a spell. A
 * control id carries its position: level and place are packed into one index on top of a shelf or
 * a scroll base, and hovering and pressing unpack it to find the spell. The constructor only
 * creates the widgets; ShowGuildSpells then shows, hides and sets their frames from the town's
 * data, so it has to run before the modal loop. OpenMageGuild keeps that order and first lets
 * OfferSpellBook decide whether the guild opens at all.
 */
#include "town/TMageGuildDialog.h"

#include <string>

#include "adventure/screen/TResourceBar.h"
#include "engine/core/ScanCodes.h"
#include "engine/gfx/Font.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/MessageBoxLayout.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TPicture16.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "town/TTownWindow.h"
#include "town/TownDialogs.h"
#include "town/TownManager.h"
#include "town/TownNetMsgHook.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/Town.h"
#include "world/tables/SpellTraits.h"

namespace {

constexpr int TEXT_NO_GOLD_FOR_BOOK = 214, TEXT_BUY_BOOK = 215, TEXT_GUILD_EXIT = 594;
constexpr int SPELL_BOOK = 0, LIBRARY = 22, TOWER = 2;
constexpr int STATUS_X = 8, STATUS_Y = 556, STATUS_W = 736, STATUS_H = 18;

const char* const GUILD_PICTURES[8] = {"TPMageCs.pcx", "TPMageRm.pcx", "TPMageTw.pcx", "TPMageIn.pcx",
                                       "TPMageNc.pcx", "TPMageDn.pcx", "TPMageSt.pcx", "TPMageFr.pcx"};

struct Place {
  int x, y;
};
// Rows are levels from 0, columns are places. A pair of -1 marks a column without a position,
// which the constructor skips by testing x alone. The rows hold 6, 5, 4, 3 and 2 positions, one
// more than a level's basic places, which leaves room for the library's extra place.
constexpr Place PLACES[GUILD_LEVELS][GUILD_PLACES] = {
    {{222, 445}, {312, 445}, {402, 445}, {520, 445}, {610, 445}, {700, 445}},
    {{48, 53}, {48, 147}, {48, 241}, {48, 335}, {48, 429}, {-1, -1}},
    {{570, 82}, {672, 82}, {570, 157}, {672, 157}, {-1, -1}, {-1, -1}},
    {{183, 42}, {183, 148}, {183, 253}, {-1, -1}, {-1, -1}, {-1, -1}},
    {{491, 325}, {591, 325}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}},
};

// The control's level and place for a shelf place or scroll id; false for other controls.
bool LevelAndPlace(int id, int& level, int& place) {
  // b stays -1 when neither range matches. With 5 levels of 6 places the shelf ids run from 10 to
  // 39 and the scroll ids from 40 to 69, so the ranges meet without overlapping.
  int b = -1;
  if (id >= GUILD_SHELF && id < GUILD_SHELF + GUILD_LEVELS * GUILD_PLACES)
    b = id - GUILD_SHELF;
  else if (id >= GUILD_SCROLL && id < GUILD_SCROLL + GUILD_LEVELS * GUILD_PLACES)
    b = id - GUILD_SCROLL;
  if (b < 0) return false;
  // Scroll id 53 gives b = 13, which is level 2, place 1.
  level = b / GUILD_PLACES;
  place = b % GUILD_PLACES;
  return true;
}

void ShowBox(int text, int style) {
  ShowMessageBox(GeneralText(text), style, -1, -1, COMPONENT_ARTIFACT, SPELL_BOOK, -1, 0, 0, -1, -1, 0);
}

}  // namespace

int GuildPlaces(const Town& town, int level) {
  if (level < 0 || level >= GUILD_LEVELS || !town.IsAllowed(level)) return 0;
  int places = GUILD_LEVELS - level;
  if (town.townType == TOWER && town.TestBuildingBit(LIBRARY, true)) ++places;
  return places;
}

int GuildSpellAt(const Town& town, int level, int place) {
  if (level < 0 || level >= GUILD_LEVELS || place < 0 || place >= GUILD_PLACES) return -1;
  // Entries at or past the level's count are not read, whatever the array holds there.
  if (place >= town.guildSpellCount[static_cast<size_t>(level)]) return -1;
  const int spell = town.guildSpells[static_cast<size_t>(level)][static_cast<size_t>(place)];
  // An id outside the spell table becomes -1, so a caller may index spellTraits with any answer
  // that is not negative.
  return spell >= 0 && spell < NUM_SPELLS ? spell : -1;
}

// The dialog keeps a reference to the town and reads its spells on each hover and press, so the
// town must outlive it.
TMageGuildDialog::TMageGuildDialog(const Town& t) : TStandardDialog(0, 0, 800, 600, 0), town(t) {
  Own(new TPicture16(0, 0, 800, 600, GUILD_BACKGROUND, "TPMage.pcx", 0));
  // A type outside 0-7 takes the first picture, as GUILD_PICTURES has eight entries.
  const int type = town.townType >= 0 && town.townType < 8 ? town.townType : 0;
  Own(new TPicture(332, 76, 141, 217, GUILD_PICTURE, GUILD_PICTURES[type], 0));
  for (int level = 0; level < GUILD_LEVELS; ++level)
    for (int k = 0; k < GUILD_PLACES; ++k) {
      const Place p = PLACES[level][k];
      if (p.x < 0) continue;
      // The shelf and the scroll of a place share this index and the same rectangle, so either id
      // leads to the same spell.
      const int index = GUILD_PLACES * level + k;
      Own(new TSpriteWidget(p.x, p.y, 83, 61, GUILD_SHELF + index, "TPMageS.def", 0, 0, false, 0, SPRITE_PLACE_CORNER));
      Own(new TSpriteWidget(p.x, p.y, 83, 61, GUILD_SCROLL + index, "spellscr.def", 0, 0, false, 0,
                            SPRITE_PLACE_CORNER));
    }
  AddStatusBarAndExit(*this, GUILD_STATUS_PICTURE, {9, 556, 734, 18}, GUILD_STATUS, {8, 556, 736, 18}, 747);
  AttachAllWidgets();
}

TMageGuildDialog::~TMageGuildDialog() { DeleteWidgets(); }

int TMageGuildDialog::SpellOfControl(int id) const {
  int level = 0, place = 0;
  return LevelAndPlace(id, level, place) ? GuildSpellAt(town, level, place) : -1;
}

void TMageGuildDialog::UpdateStatusText(int id) {
  std::string text;
  if (const int spell = SpellOfControl(id); spell >= 0)
    text = spellTraits[static_cast<size_t>(spell)].name;
  else if (id == TOWN_EXIT)
    text = GeneralText(TEXT_GUILD_EXIT);
  // An empty place or a control without a text leaves the string empty, which clears what was
  // shown before.
  ShowStatusText(*this, GUILD_STATUS_PICTURE, GUILD_STATUS, text, {STATUS_X, STATUS_Y, STATUS_W, STATUS_H});
}

int TMageGuildDialog::HandleEvent(InputEvent& event) {
  const int answer = TStandardDialog::HandleEvent(event);
  if (answer != EVENT_UNUSED) return answer;
  if (event.type == EVENT_MOUSE_MOVE) {
    const int id = ControlUnderPointer(*this, event);
    // The status line is redrawn only when the pointer reaches another control, not on each move.
    if (id != lastHoverId) {
      lastHoverId = id;
      UpdateStatusText(id);
    }
  } else if (event.type == EVENT_COMMAND && (event.subtype == CMD_PRESSED || event.subtype == CMD_RIGHT_CLICK)) {
    if (const int spell = SpellOfControl(event.item); spell >= 0) {
      // The box style follows the held button, not the command's subtype: a right press gives a
      // popup, any other press a box with OK.
      const bool right = (event.modifiers & MOD_RIGHT_BUTTON) != 0;
      ShowMessageBox(spellTraits[static_cast<size_t>(spell)].description[0].c_str(),
                     right ? MESSAGE_BOX_STYLE_POPUP : MESSAGE_BOX_STYLE_OK, -1, -1, COMPONENT_SPELL, spell, -1, 0, 0,
                     -1, -1, 0);
    }
  }
  return EVENT_USED;
}

void TownManager::ShowGuildSpells(TMageGuildDialog& dialog) {
  dialog.SendEvent(EVENT_COMMAND, CMD_SET_PLAYER_COLOUR, GUILD_BACKGROUND, game ? game->GetLocalPlayerIndex() : 0);
  if (!town) return;
  for (int level = 0; level < GUILD_LEVELS; ++level) {
    const int places = GuildPlaces(*town, level);
    for (int k = 0; k < GUILD_PLACES; ++k) {
      const int index = GUILD_PLACES * level + k, shelf = GUILD_SHELF + index, scroll = GUILD_SCROLL + index;
      const int spell = GuildSpellAt(*town, level, k);
      // A spell beyond the computed number of places still gets its shelf, so a scroll is not
      // shown without one.
      const bool placeShown = k < places || spell >= 0;
      dialog.SendEvent(EVENT_COMMAND, placeShown ? CMD_SET_FLAGS : CMD_CLEAR_FLAGS, shelf, WIDGET_VISIBLE);
      dialog.SendEvent(EVENT_COMMAND, CMD_SET_FRAME, shelf, spell >= 0 ? 0 : 1);
      dialog.SendEvent(EVENT_COMMAND, spell >= 0 ? CMD_SET_FLAGS : CMD_CLEAR_FLAGS, scroll, WIDGET_VISIBLE);
      // The spell's id is also its frame number in the scroll sprite.
      if (spell >= 0) dialog.SendEvent(EVENT_COMMAND, CMD_SET_FRAME, scroll, spell);
    }
  }
}

// True lets the guild open. The garrison hero is looked up only when there is no visiting hero, so
// a visitor who owns a book ends the matter for both. The town is read without a test, so the
// caller must have checked it.
bool TownManager::OfferSpellBook() {
  Hero* hero = game ? game->GetHero(town->visitingHero) : nullptr;
  if (!hero && game) hero = game->GetHero(town->garrisonHero);
  if (!hero || hero->OwnsArtifact(SPELL_BOOK) || !game->IsLocalHumanPlayer(currentPlayerIndex)) return true;
  // A reference, so the test after the box and the payment work on the player's live gold. Exactly
  // 500 gold is enough and leaves 0.
  auto& gold = game->players[static_cast<size_t>(currentPlayerIndex)].resources[RESOURCE_GOLD];
  if (gold < SPELL_BOOK_PRICE) {
    ShowBox(TEXT_NO_GOLD_FOR_BOOK, MESSAGE_BOX_STYLE_OK);
    return false;
  }
  ShowBox(TEXT_BUY_BOOK, MESSAGE_BOX_STYLE_YES_NO);
  if (!heroWindowManager || heroWindowManager->resultId != MESSAGE_BOX_YES) return false;
  // The purse and the hero are looked at again as the book is paid for.
  if (gold < SPELL_BOOK_PRICE || hero->OwnsArtifact(SPELL_BOOK)) return false;
  gold -= SPELL_BOOK_PRICE;
  hero->GiveArtifact(Artifact{SPELL_BOOK, -1}, true);
  return true;
}

void TownManager::OpenMageGuild() {
  if (!town || !OfferSpellBook()) return;
  TMageGuildDialog dialog(*town);
  ShowGuildSpells(dialog);
  TResourceBar bar(&dialog, true);
  // Locals are destroyed in reverse order: the scope ends while its bar still exists, and the bar
  // goes before the dialog it was given.
  TownGiftBarScope giftBar(netListener.get(), &bar);
  bar.Update(false, false);
  dialog.Redraw(false, -TWindow::ALL_IDS, TWindow::ALL_IDS);
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(0, 0, 800, 600);
  dialog.RunModal(false);
}
