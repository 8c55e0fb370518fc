/*
 * Maps an effect number to its sprite and placement bits through a constant table. The number is
 * the position in the table, so callers depend on the order of the entries, and the lookup answers
 * null outside it.
 */
#include "combat/CombatEffectTable.h"

namespace {

// Inserting or moving an entry renumbers those after it. Too many entries fail to compile, while
// too few leave null sprites at the end. The placement joins a low four-bit kind with bit 8: entry
// 72, sp04_.def, has 0x10F, which is kind 15 plus 0x100, so the kind must be masked out before it
// is compared.
constexpr CombatEffectAnimation EFFECTS[NUM_COMBAT_EFFECT_ANIMATIONS] = {
    {"C10spW.def", 0x100},  {"C11spA0.def", 2},     {"C01spA0.def", 1},     {"C02spA0.def", 1},
    {"C01spE0.def", 1},     {"C02spE0.def", 1},     {"C02spF0.def", 1},     {"C04spA0.def", 1},
    {"C04spE0.def", 1},     {"C04spF0.def", 1},     {"C05spE0.def", 0},     {"C05spF0.def", 1},
    {"C06spF0.def", 0xF},   {"C07spA0.def", 0xF},   {"C07spA1.def", 0x101}, {"C07spE0.def", 0x101},
    {"C08spE0.def", 1},     {"C08spF0.def", 1},     {"C09spA0.def", 1},     {"C09spE0.def", 0},
    {"C09spW0.def", 1},     {"C10spA0.def", 1},     {"C11spE0.def", 0},     {"C11spF0.def", 0},
    {"C11spW0.def", 0},     {"C12spA0.def", 1},     {"C13spA0.def", 0},     {"C13spE0.def", 1},
    {"C13spW0.def", 1},     {"C14spA0.def", 0x101}, {"C14spE0.def", 1},     {"C15spA0.def", 0},
    {"C15spE0.def", 0},     {"C15spE9.def", 0},     {"C18spW0.def", 0},     {"C01spF0.def", 1},
    {"C01spW0.def", 1},     {"C03spA0.def", 2},     {"C03spA1.def", 1},     {"C03spW0.def", 1},
    {"C04spW0.def", 1},     {"C05spW0.def", 1},     {"C06spW0.def", 1},     {"C07spF0.def", 4},
    {"C07spF9.def", 4},     {"C07spW0.def", 1},     {"C08spW5.def", 0x101}, {"C09spF0.def", 4},
    {"C10spF0.def", 1},     {"C11spA1.def", 0},     {"C12spE0.def", 0x101}, {"C12spF0.def", 1},
    {"C12spF1.def", 0x101}, {"C13spF.def", 1},      {"C16spE0.def", 1},     {"C17spE0.def", 4},
    {"C17spW0.def", 1},     {"C09spF3.def", 0},     {"C17spE2.def", 4},     {"C09spF2.def", 4},
    {"C15spE2.def", 4},     {"C15spE11.def", 4},    {"C07spF2.def", 4},     {"C07spF11.def", 4},
    {"C20SPX.DEF", 1},      {"C07spF60.def", 4},    {"C07spF62.def", 4},    {"sp11_.def", 1},
    {"sp02_.def", 0},       {"sp05_.def", 1},       {"sp10_.def", 0},       {"sp01_.def", 1},
    {"sp04_.def", 0x10F},   {"sp03_.def", 1},       {"sp06_.def", 0x101},   {"sp07_A.def", 1},
    {"sp07_B.def", 1},      {"sp08_.def", 0},       {"sp09_.def", 3},       {"sp12_.def", 0x101},
    {"c07spe0.def", 1},     {"poof.def", 0},
};

}  // namespace

// The pointer leads into the static table, so it stays valid and must not be freed. Effect 81
// gives the last entry; -1 and 82 give null.
const CombatEffectAnimation* GetCombatEffectAnimation(int effect) {
  return effect >= 0 && effect < NUM_COMBAT_EFFECT_ANIMATIONS ? &EFFECTS[effect] : nullptr;
}
