// The message box's records and their arrangement. A MessageBoxComponent is one pictured item
// of a box (a resource, an artifact, a spell, a skill, a creature, a building...) with its
// caption; Init derives its picture, caption and sizes from its kind and value. A
// MessageBoxLayout holds the box's text, position, style, footer, time-out and up to 8
// components; Arrange sizes the box in 64-pixel steps within the 800x600 screen around its text
// (at most 718 pixels of text width) and places the components in one or two centred rows
// above the button row. The text is measured in "medfont.fnt", captions in "smalfont.fnt".
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Component kinds (the value's meaning depends on the kind).
enum : int32_t {
  COMPONENT_NONE = -1,
  COMPONENT_RESOURCE = 0,         // 0-6: wood, mercury, ore, sulfur, crystal, gems, gold; value: amount
  COMPONENT_ARTIFACT = 8,         // low 16 bits the artifact, high 16 bits a scroll's spell
  COMPONENT_SPELL = 9,
  COMPONENT_PLAYER_FLAG = 10,
  COMPONENT_LUCK = 11,            // 11-13
  COMPONENT_MORALE = 14,          // 14-16
  COMPONENT_EXPERIENCE = 17,
  COMPONENT_SECONDARY_SKILL = 20, // value: 3 x (skill + 1) + level - 1
  COMPONENT_CREATURE = 21,        // low 16 bits the creature, high 16 bits a count
  COMPONENT_BUILDING = 22,        // 22-29: town type kind - 22; value: the building
  COMPONENT_PRIMARY_SKILL = 30,   // 30-33
  COMPONENT_SPELL_POINTS = 34,
  COMPONENT_GOLD = 35,
};

// The names and descriptions the components take from the game's tables. The game's data
// tables are installed by app/Seams.cpp; until then they answer "" (no caption, no popup). A
// null answer counts as "".
struct MessageBoxItemTexts {
  std::function<const char*(int artifact)> artifactName = [](int) { return ""; };
  std::function<const char*(int artifact)> artifactDescription = [](int) { return ""; };
  std::function<const char*(int spell)> spellName = [](int) { return ""; };
  std::function<const char*(int spell)> spellDescription = [](int) { return ""; };
  std::function<const char*(int skill)> secondarySkillName = [](int) { return ""; };
  std::function<const char*(int skill, int level)> secondarySkillDescription = [](int, int) { return ""; };
  std::function<const char*(int creature, bool plural)> creatureName = [](int, bool) { return ""; };
  std::function<const char*(int townType, int building)> buildingName = [](int, int) { return ""; };
};
extern MessageBoxItemTexts messageBoxItemTexts;

struct MessageBoxComponent {
  static constexpr int CAPTION_MIN_WIDTH = 50;
  static constexpr int CAPTION_MAX_WIDTH = 110;
  static constexpr int SPELL_SCROLL = 1;  // the artifact that carries a spell

  // Sets kind and value and derives sprite name, frame, caption and sizes. Kind -1 leaves
  // everything empty.
  void Init(int kind, int value);
  // The right-click description of the component ("" for none).
  std::string Description() const;
  bool Present() const { return kind != COMPONENT_NONE; }

  int32_t kind = COMPONENT_NONE;
  int32_t value = 0;
  std::string spriteName;
  std::string caption;
  int32_t frame = 0;          // in the sprite's first group
  int32_t pictureX = 0;       // inside the box
  int32_t pictureY = 0;
  int32_t pictureWidth = 0;   // the sprite's size plus 2
  int32_t pictureHeight = 0;
  int32_t captionX = 0;
  int32_t captionY = 0;
  int32_t captionWidth = 0;   // 50 to 110
  int32_t captionHeight = 0;
};

struct MessageBoxLayout {
  static constexpr int MAX_COMPONENTS = 8;
  static constexpr int PER_ROW = 4;
  static constexpr int MIN_TEXT_WIDTH = 256;
  static constexpr int MAX_TEXT_WIDTH = 718;
  static constexpr int STEP = 64;
  static constexpr int BUTTON_ROW = 50;
  static constexpr int POPUP_STYLE = 4;

  // Sizes the box, centres it when asked (or when it would leave the screen) and places the
  // components.
  void Arrange();

  std::string text;
  int32_t x = -1;             // -1 centres
  int32_t y = -1;
  int32_t width = 0;
  int32_t height = 0;
  int32_t textX = 20;
  int32_t textY = 30;
  int32_t textWidth = 0;
  int32_t textHeight = 0;
  MessageBoxComponent components[MAX_COMPONENTS];
  int32_t style = 1;
  int32_t footer = -1;        // 1 shows the footer line
  int32_t timeOut = 0;        // milliseconds
};

// The size Arrange gives a popup (style 4) with the text and no components.
void MeasureMessageBox(const char* text, int* width, int* height);
