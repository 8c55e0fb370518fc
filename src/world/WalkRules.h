// WalkRules: whether a hero may take one step on the adventure map, by the map alone: the
// map's edge, blocked cells, water (boats, water walking, no corner cutting between water
// cells), landing from a boat, and the closed north side of most object entrances. The hero
// walk, the cursor keys and the pointer ask the same questions.
#pragma once

class Game;
struct Hero;

// The walking rules of a step from the hero's cell in a direction 0-7. With `ignoreSpells` a
// hero's flying and water walking (by spell or artifact) do not count.
bool CanStep(const Game& game, const Hero& hero, int direction, bool ignoreSpells);
// A step onto the cell ahead as a visit may take it: a hero there may be met by a hero on land,
// and from a boat only when that hero is in a boat too; any other cell as CanStep allows it.
bool CanEnterCell(const Game& game, const Hero& hero, int direction);
