// The town screen's building table: for each town type (0-7) and building id (0-43) where the
// building's sprite stands on the 800x374 town view, how many frames it has, its sprite name
// ("TB" + type code + stem) and the name of its outline picture (empty when the building has
// none; the clickable mask is the same name with its second letter 'Z'). The game draws the
// town from it and the data generator draws the pictures to fit it, so both read this one table.
#pragma once

#include <cstdint>
#include <span>
#include <string>

constexpr int TOWN_TYPE_COUNT = 8;
constexpr int TOWN_BUILDING_IDS = 44;

struct TownBuildingEntry {
  int8_t frameCount = -1;  // -1: the type has no sprite for this id; 0-2 a still picture; more loop
  int16_t x = 0, y = 0;    // top left on the town view
  int16_t width = 0, height = 0;  // the size the sprite is drawn at
  std::string spriteName;   // without ".def"
  std::string outlineName;  // without ".pcx"; empty: no outline and no clickable mask
};

// "Cs", "Rm", "Tw", "In", "Nc", "Dn", "St", "Fr" for types 0-7; "" out of range.
const char* TownTypeCode(int townType);
// The stem of a building id's sprite name ("mage", "tvrn", ..., "up_6"); "" out of range.
const char* TownBuildingStem(int building);
// The entry of (type, building); an entry with frame count -1 out of range.
const TownBuildingEntry& GetTownBuildingEntry(int townType, int building);
// The building ids of a type in drawing order (later ones are drawn over earlier ones).
std::span<const int8_t> TownDrawingOrder(int townType);
// The picture names of the town view of a type: "TB" + code + "Back" (without ".pcx").
std::string TownBackgroundName(int townType);
// The clickable mask's name for an outline name: its second letter replaced by 'Z'.
std::string TownBuildingMaskName(const std::string& outlineName);
