// The boxes that explain a morale or a luck: a heading that names it good, neutral or bad (from
// the value clamped to -3..+3) with its icon, and the lines of what makes it up. The hero screen
// and the hero trade open them for a hero; the creature information window builds the same
// text for a stack.
#pragma once

#include <string>

struct Hero;

// The text of the box and the icon's component kind (14-16 morale, 11-13 luck; good, neutral,
// bad). An empty explanation gives the line that no modifier acts.
std::string MoraleExplanationText(int morale, const std::string& explanation, int& componentKind);
std::string LuckExplanationText(int luck, const std::string& explanation, int& componentKind);

// The text and icon of a hero's own morale (luck) box: the heading, then each of the hero's
// modifiers on a line of its own.
std::string HeroMoraleExplanation(const Hero& hero, int& componentKind);
std::string HeroLuckExplanation(const Hero& hero, int& componentKind);

// Shows the hero's morale (luck) box in the message box style given: 1 with OK after a left
// press, 4 as a pop-up after a right-click. Changes nothing.
void ShowMoraleExplanation(const Hero& hero, int style);
void ShowLuckExplanation(const Hero& hero, int style);
