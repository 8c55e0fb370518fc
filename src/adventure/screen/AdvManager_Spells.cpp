// The spell book opened from the adventure screen and the cast of the spell chosen there.
#include "adventure/screen/AdvManager.h"
#include "engine/loop/MouseManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "world/Game.h"
#include "world/Player.h"

namespace {

// Prepares the map view, lets the selected hero's player choose a spell, and casts it unless the
// book is cancelled or the ground under the hero forbids magic.
constexpr int CASTING_ON_MAP = 1;
constexpr int EXPERT_GROUND = 46;
constexpr int NO_SPELL_GROUND_TEXT = 538;
constexpr int BOOK_CANCELLED = 30721;

bool GroundForbidsSpells(int ground) { return ground == 21 || ground == 33; }

}  // namespace

void AdvManager::OpenSpellBook() {
  if (!game || !currentPlayer || currentPlayer->selectedHero >= MAX_HEROES) return;
  Hero& hero = game->heroes[currentPlayer->selectedHero];
  // A selected hero that is not lifted yet is lifted here, so the redraw below shows it at the
  // view centre.
  EnsureSelection(false, false, true);
  DrawMapView(false);
  UpdateMapViewOnScreen();
  cursorFrame = 0;
  if (mouseManager) mouseManager->SetCursor(0, CURSOR_SET_ADVENTURE);
  const int ground = hero.GetSpecialGround();
  const int spell = screenOpener ? screenOpener->OpenSpellBook(hero, CASTING_ON_MAP, ground == EXPERT_GROUND)
                                 : BOOK_CANCELLED;
  if (spell == BOOK_CANCELLED) return;
  // The ground is checked after the choice, so the book can still be read there. A set
  // tellSpellRefused takes the place of the message box.
  if (GroundForbidsSpells(ground) && tellSpellRefused)
    tellSpellRefused(GeneralText(NO_SPELL_GROUND_TEXT));
  else if (GroundForbidsSpells(ground))
    ShowMessageBox(GeneralText(NO_SPELL_GROUND_TEXT), MESSAGE_BOX_STYLE_OK, -1, -1, COMPONENT_NONE, 0, COMPONENT_NONE, 0, -1, 0,
                   COMPONENT_NONE, 0);
  else
    castAdventureSpell(spell);
  UpdateStatusPanel(true, true, true);
}
