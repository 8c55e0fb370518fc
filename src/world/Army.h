// Army: the seven creature slots of a hero, town, garrison, dwelling guard, creature bank or
// monster. Always stored and sent as the same 56 bytes (seven int32 types, -1 empty, then
// seven int32 counts). After every operation here an empty slot has count 0; a slot may hold
// a type with count 0 after InitEvenly. The same type may occupy more than one slot.
//
// Also here: morale and luck of an army and of one stack, the army-size words, and how far a
// spell affects a creature type.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class BinaryReader;
class BinaryWriter;
struct Hero;
struct Town;

constexpr int ARMY_SLOTS = 7;
constexpr size_t ARMY_SAVED_SIZE = 56;

struct Army {
  std::array<int32_t, ARMY_SLOTS> types;   // creature type per slot, -1 empty
  std::array<int32_t, ARMY_SLOTS> counts;  // creature count per slot

  Army() { Clear(); }
  void Clear();
  int ClearSlot(int slot);
  // Spreads `total` over the seven slots, the later slots taking the remainder.
  void InitEvenly(int type, int total);

  bool HasAnyCreature() const;
  bool HasOnlyUndead() const;
  bool HasCreatureType(int type) const;
  bool CanAcceptType(int type) const;
  int CountStacks() const;
  int GetTotalCount() const;
  int CountOfType(int type) const;
  // Sum of AI value x count over the occupied slots.
  int GetTotalValue() const;
  // Per town (index town + 1; 0 for neutral) the number of slots, war machines not counted;
  // returns the number of nonzero entries.
  int CountFactions(uint8_t* perTown = nullptr) const;
  // Slot -1: the slot with the type, else the first empty one, else false.
  bool AddCreatures(int type, int count, int slot);
  void SwapSlots(int slot, Army& other, int otherSlot);
  // Puts the stack of `slot` on top of `targetSlot` of `target` (which takes its type) and
  // empties `slot`; nothing for an empty slot or the slot onto itself.
  void MergeStackInto(int slot, Army& target, int targetSlot);
  // Moves every stack of `other` in; false (both unchanged) when they cannot fit in 7 slots.
  bool MergeFrom(Army& other);
  // Moves the most valuable stacks of `other` in, exchanging with the weakest when full.
  void AbsorbStrongestFrom(Army& other);
  // The terrain shared by the creatures' towns, -1 when none or mixed.
  int GetNativeTerrain() const;

  void Write(BinaryWriter& w) const;
  // False on a short read (the army is then unchanged).
  bool Read(BinaryReader& r);

  // Morale and luck: skip makes the result 0; clamp limits it to -3..+3.
  int GetMorale(const Hero* hero, const Town* town, const Army* enemy, bool skip, bool clamp) const;
  int GetStackMorale(int slot, const Hero* hero, const Town* town, bool skip, bool clamp) const;
  // The filled slots as " CREATURExCOUNT" each, or " none": for traces of scripted runs.
  std::string ListSlots() const;
  // The lines that explain a morale or luck shown to the player (`shown`, usually clamped),
  // one contribution a line: the hero's own, then the army's, the enemy's and the town's; a
  // last line accounts for the clamp. `creatureType` is the stack explained, or -1 for the
  // whole army. Skip gives the one line that says morale (luck) does not count here.
  std::string DescribeMorale(int creatureType, int shown, const Hero* hero, const Town* town, const Army* enemy,
                             bool skip) const;
  std::string DescribeLuck(int shown, const Hero* hero, const Town* town, const Hero* otherHero, const Army* enemy,
                           bool skip) const;

  bool operator==(const Army&) const = default;
};

int ComputeArmyLuck(const Hero* hero, const Town* town, const Hero* otherHero, const Army* enemy, bool skip,
                    bool clamp);
int ComputeStackLuck(int slot, const Hero* hero, const Town* town, bool skip, bool clamp);

// The band 0-8 of a creature count for the army-size words (1-4, 5-9, 10-19, 20-49, 50-99,
// 100-249, 250-499, 500-999, 1000+; counts below 5 take band 0).
int GetArmySizeBand(int count);
// The army-size word of the count's band in form 0-2; "" before the array texts are loaded.
const char* GetArmySizeText(int count, int form);

// The threat level of a ratio of a hero's strength to a monster's: 11 from 7 up, 2r - 2 from
// 1 to 7, then -1, -2 and -3 as the hero grows weaker.
int RatioToThreatLevel(float ratio);

// How far spell `spell` affects creature type `type`: 0 immune .. 1 full.
float SpellEffectivenessOnCreature(int spell, int type, const Hero* caster, const Hero* sideHero);
// Spell damage against the special creatures (integer arithmetic, truncating).
int AdjustSpellDamageForCreature(int damage, int spell, int type);
