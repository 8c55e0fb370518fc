/*
 * Decides where a carried artifact may be put down and moves it between the caller's variable and
 * the hero. Each successful put-down either empties that variable or fills it with the artifact
 * taken off, so an artifact is never in both places.
 */
#include "screens/HeroArtifactSlots.h"

#include "world/tables/ArtifactTraits.h"

Artifact heldArtifact;

namespace {

bool IsWarMachine(int artifact) { return artifact >= 3 && artifact <= 6; }

}  // namespace

bool ArtifactFitsSlot(int artifact, int slot) {
  if (artifact < 0 || artifact >= NUM_ARTIFACTS || slot < 0 || slot >= NUM_BODY_SLOTS) return false;
  // Bit n of the mask stands for slot n, so slot 2 tests the value 4.
  return (artifactTraits[static_cast<size_t>(artifact)].slots & (1u << slot)) != 0;
}

WornSlotFrames WornSlotDisplay(const Hero& hero, int slot, const Artifact& held) {
  WornSlotFrames frames;
  if (slot < 0 || slot >= NUM_BODY_SLOTS) return frames;
  const int worn = hero.worn[static_cast<size_t>(slot)].id;
  if (held.id >= 0 && ArtifactFitsSlot(held.id, slot)) {
    frames.lower = worn;
    frames.upper = ARTIFACT_SLOT_MARK;
  } else {
    frames.upper = worn;
  }
  return frames;
}

bool HeroHasPlaceFor(const Hero& hero, const Artifact& artifact) {
  for (int s = 0; s < NUM_BODY_SLOTS; ++s)
    if (hero.worn[static_cast<size_t>(s)].id == -1 && ArtifactFitsSlot(artifact.id, s)) return true;
  // Both the count and the last used index must leave room: a backpack with gaps but a filled last
  // place counts as full.
  return !IsWarMachine(artifact.id) && hero.backpackCount < BACKPACK_SIZE &&
         hero.GetLastBackpackIndex() < BACKPACK_SIZE - 1;
}

WornDrop DropOnWornSlot(Hero& hero, int slot, Artifact& held) {
  if (held.id < 0 || !ArtifactFitsSlot(held.id, slot)) return WornDrop::IGNORED;
  // A copy is needed, since the slot is emptied before this artifact is handed over.
  const Artifact worn = hero.worn[static_cast<size_t>(slot)];
  if (worn.id == -1) {
    if (!hero.EquipArtifact(held, slot)) return WornDrop::IGNORED;
    held = Artifact{};
    return WornDrop::EQUIPPED;
  }
  // Try the exchange on a copy first: the artifact taken off must keep a place of its own.
  Hero after = hero;
  after.UnequipArtifact(slot);
  if (!after.EquipArtifact(held, slot) || !HeroHasPlaceFor(after, worn)) return WornDrop::REFUSED;
  hero.UnequipArtifact(slot);
  hero.EquipArtifact(held, slot);
  held = worn;
  return WornDrop::EXCHANGED;
}

bool DropInBackpack(Hero& hero, int index, Artifact& held) {
  if (held.id < 0 || !hero.AddToBackpack(held, index)) return false;
  held = Artifact{};
  return true;
}

bool ReturnHeldArtifact(Hero& hero, Artifact& held) {
  if (held.id < 0) return true;
  // A war machine that fits no free slot stays held, and the result is then false.
  if (hero.EquipArtifact(held, -1) || hero.AddToBackpack(held, -1)) held = Artifact{};
  return held.id < 0;
}
