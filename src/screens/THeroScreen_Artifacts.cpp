// The hero screen's artifacts: the eighteen worn slots (each a lower and an upper control, so
// that a slot that can take the carried artifact shows the mark over what it holds), the five
// visible backpack places, and the presses that pick an artifact up and put it down.
#include "engine/loop/MouseManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TWidget.h"
#include "screens/HeroArtifactSlots.h"
#include "screens/THeroScreen.h"
#include "screens/TSpellBookDialog.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/tables/ArtifactTraits.h"

namespace {

constexpr int TEXT_CATAPULT = 313;
constexpr int SPECIAL_GROUND_CLASS = 46;
constexpr int VISIBLE_PLACES = 5;

bool LocalHumanTurn() { return currentPlayer && currentPlayer->IsLocalHuman(); }

void OkBox(const std::string& text, int kind = COMPONENT_NONE, int value = 0) {
  ShowMessageBox(text.c_str(), MESSAGE_BOX_STYLE_OK, -1, -1, kind, value, COMPONENT_NONE, 0, -1, 0, COMPONENT_NONE, 0);
}

}  // namespace

void THeroScreen::ShowArtifactSlot(int slot) {
  if (!heroScreenHero) return;
  const WornSlotFrames frames = WornSlotDisplay(*heroScreenHero, slot, heldArtifact);
  SetIcon(WORN_LOWER + slot, frames.lower);
  SetIcon(WORN_UPPER + slot, frames.upper);
}

void THeroScreen::ShowBackpack() {
  const Hero* hero = heroScreenHero;
  if (!hero) return;
  for (int k = 0; k < VISIBLE_PLACES; ++k) SetIcon(BACKPACK + k, hero->backpack[static_cast<size_t>(k)].id);
  // The arrows work only while something lies beyond the five places shown.
  const bool more = hero->GetLastBackpackIndex() >= VISIBLE_PLACES;
  for (int id : {BACKPACK_LEFT, BACKPACK_RIGHT}) {
    SetFlags(id, WIDGET_DIMMED, !more);
    SetFlags(id, WIDGET_ACTIVE, more);
  }
}

void THeroScreen::ShowArtifactsChanged() {
  DrawStats();
  for (int s = 0; s < NUM_BODY_SLOTS; ++s) ShowArtifactSlot(s);
  ShowBackpack();
  RedrawAll();
  if (mouseManager) {
    if (heldArtifact.id >= 0)
      mouseManager->SetCursor(heldArtifact.id, CURSOR_SET_ARTIFACT);
    else
      mouseManager->SetCursor(0, CURSOR_SET_DEFAULT);
  }
}

void THeroScreen::OnWornSlotPress(int slot, bool right) {
  Hero& hero = *heroScreenHero;
  if (heldArtifact.id >= 0) {
    if (right) return;
    // A refused exchange (the artifact taken off would have no place) changes nothing.
    if (DropOnWornSlot(hero, slot, heldArtifact) == WornDrop::IGNORED) return;
    ShowArtifactsChanged();
    return;
  }
  const Artifact worn = hero.worn[static_cast<size_t>(slot)];
  if (worn.id < 0) return;
  if (right) return ShowArtifactInfo(worn, true);
  if (slot == SPELL_BOOK_SLOT) {
    // Opened from here the book is only read.
    RunSpellBook(hero, SPELL_BOOK_VIEW, nullptr, hero.GetSpecialGround() == SPECIAL_GROUND_CLASS);
    return;
  }
  if (slot == CATAPULT_SLOT) return OkBox(GeneralText(TEXT_CATAPULT), COMPONENT_ARTIFACT, CATAPULT_ARTIFACT);
  if (!LocalHumanTurn()) return;
  heldArtifact = worn;
  hero.UnequipArtifact(slot);
  ShowArtifactsChanged();
}

void THeroScreen::OnBackpackPress(int place, bool right) {
  Hero& hero = *heroScreenHero;
  if (heldArtifact.id >= 0) {
    if (right) return;
    if (!DropInBackpack(hero, place, heldArtifact)) {
      OkBox(hero.GetBackpackAddText(heldArtifact.id));
      return;
    }
    ShowArtifactsChanged();
    return;
  }
  const Artifact entry = hero.backpack[static_cast<size_t>(place)];
  if (entry.id < 0) return;
  if (right) return ShowArtifactInfo(entry, true);
  if (!LocalHumanTurn()) return;
  heldArtifact = entry;
  hero.RemoveBackpackItem(place);
  ShowArtifactsChanged();
}
