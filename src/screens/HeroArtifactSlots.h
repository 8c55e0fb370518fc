// The artifact carried on the mouse between a hero's worn slots and backpack, and the rules
// that decide where it may go. The hero screen and the hero trade screen share the one carried
// artifact; the rules here touch only the heroes' records, so either screen can use them.
//
// A carried artifact belongs to no hero until it is put down. So that closing a screen can
// always give it back, a put-down that would leave the artifact then carried without any place
// (no free fitting worn slot and a full backpack) is refused.
#pragma once

#include "world/Hero.h"

// The artifact on the mouse cursor; id -1 when none.
extern Artifact heldArtifact;

// Frame 127 of "artifact.def": the mark of a worn slot that can take the carried artifact.
constexpr int ARTIFACT_SLOT_MARK = 127;
constexpr int SPELL_BOOK_SLOT = 17;
constexpr int CATAPULT_SLOT = 16;
constexpr int CATAPULT_ARTIFACT = 3;
constexpr int SPELL_SCROLL_ARTIFACT = 1;

// Whether artifact `artifact` may be worn in slot 0-17.
bool ArtifactFitsSlot(int artifact, int slot);

// What the two controls of a worn slot show: the lower one (the worn artifact under a mark)
// and the upper one; -1 hides a control.
struct WornSlotFrames {
  int lower = -1;
  int upper = -1;
};
// With an artifact carried that fits the slot: the worn artifact below and the mark above;
// otherwise the worn artifact alone in the upper control.
WornSlotFrames WornSlotDisplay(const Hero& hero, int slot, const Artifact& held);

// Whether the hero has a place for the artifact: a free worn slot that fits it, or room in
// the backpack (never for a war machine).
bool HeroHasPlaceFor(const Hero& hero, const Artifact& artifact);

// The put-down of the carried artifact on worn slot `slot`, in its outcomes.
enum class WornDrop {
  IGNORED,    // it does not fit the slot
  EQUIPPED,   // the slot was free: nothing is carried now
  EXCHANGED,  // the slot's artifact is carried now
  REFUSED,    // the exchanged artifact would have no place left on the hero: nothing changed
};
// Puts `held` on the slot (the hero's bonuses follow), exchanging with what was worn there.
WornDrop DropOnWornSlot(Hero& hero, int slot, Artifact& held);

// Puts the carried artifact into the backpack at visible place `index` (the later entries
// move back). False when the backpack is full or the artifact is a war machine: the artifact
// stays carried and GetBackpackAddText tells why.
bool DropInBackpack(Hero& hero, int index, Artifact& held);

// Gives a carried artifact back to the hero: the first free fitting worn slot, else the end of
// the backpack. Empties `held` when it found a place; true when nothing is carried afterwards.
bool ReturnHeldArtifact(Hero& hero, Artifact& held);
