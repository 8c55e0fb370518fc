/*
 * Turns a hero's morale or luck into a text and an icon number and puts both in a message box. The
 * functions for a hero pair its value with its description, and one shared builder makes the text,
 * told apart for the two cases by text section, fallback line and first icon. The icon comes back
 * through componentKind, so the text has to be built before the box is opened.
 */
#include "screens/MoraleLuckExplanation.h"

#include "engine/core/FormatString.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "world/Hero.h"

namespace {

// "Arraytxt.txt" sections of the luck and morale texts; in each the words good, neutral and bad,
// the heading that takes one of them, and the line for an explanation without modifiers.
constexpr int LUCK_SECTION = 6;
constexpr int MORALE_SECTION = 7;
constexpr int HEADING = 3;
constexpr int LUCK_NONE = 18;
constexpr int MORALE_NONE = 23;
constexpr int EXPLANATION_Y = 28;

std::string ExplanationText(int section, int none, int firstKind, int value, const std::string& explanation,
                            int& componentKind) {
  // One index serves twice: it picks the word (0 good, 1 neutral, 2 bad) and, added to firstKind,
  // the icon. A morale of -2 gives word 2 and, counting from 14, kind 16.
  const int word = value > 0 ? 0 : value == 0 ? 1 : 2;
  componentKind = firstKind + word;
  std::string text = FormatText(ArrayText(section, HEADING), ArrayText(section, word));
  text += explanation.empty() ? std::string(ArrayText(section, none)) : explanation;
  return text;
}

void ShowExplanation(const std::string& text, int kind, int style) {
  ShowMessageBox(text.c_str(), style, -1, EXPLANATION_Y, kind, 0, COMPONENT_NONE, 0, -1, 0, COMPONENT_NONE, 0);
}

}  // namespace

std::string MoraleExplanationText(int morale, const std::string& explanation, int& componentKind) {
  return ExplanationText(MORALE_SECTION, MORALE_NONE, COMPONENT_MORALE, morale, explanation, componentKind);
}

std::string LuckExplanationText(int luck, const std::string& explanation, int& componentKind) {
  return ExplanationText(LUCK_SECTION, LUCK_NONE, COMPONENT_LUCK, luck, explanation, componentKind);
}

std::string HeroMoraleExplanation(const Hero& hero, int& componentKind) {
  return MoraleExplanationText(hero.GetMoraleBonus(false, true), hero.DescribeMorale(), componentKind);
}

std::string HeroLuckExplanation(const Hero& hero, int& componentKind) {
  return LuckExplanationText(hero.GetLuckBonus(nullptr, false, true), hero.DescribeLuck(), componentKind);
}

void ShowMoraleExplanation(const Hero& hero, int style) {
  // The builder assigns this on every path, so the start value does not reach the box.
  int kind = COMPONENT_NONE;
  const std::string text = HeroMoraleExplanation(hero, kind);
  ShowExplanation(text, kind, style);
}

void ShowLuckExplanation(const Hero& hero, int style) {
  int kind = COMPONENT_NONE;
  const std::string text = HeroLuckExplanation(hero, kind);
  ShowExplanation(text, kind, style);
}
