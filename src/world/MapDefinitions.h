// The towns and heroes as the map file defines them, filled by the map reader and turned into
// Town and Hero records when a new game starts. In memory only; they are not saved.
#pragma once

#include <array>
#include <cstdint>

#include "world/Army.h"
#include "world/MapPoint.h"

struct MapTownDefinition {
  uint8_t owner = 255;                       // player, 255 none
  uint8_t hasCustomBuildings = 0;
  std::array<uint8_t, 6> builtBuildings{};   // 48-bit map building set
  std::array<uint8_t, 6> disabledBuildings{};
  uint8_t hasFort = 0;                       // used without custom buildings
  uint8_t hasGarrison = 0;
  Army garrison;                             // types -1 and counts 0 without one
  uint8_t hasName = 0;
  char name[13] = {};                        // at most 12 characters
  uint8_t townType = 0;                      // the template's subclass (the chosen type for a random town)
  uint8_t formation = 0;
  std::array<uint32_t, 3> spells{};          // bits 0-69: spells the map gives
};

struct MapHeroSettings {
  uint8_t owner = 255;                       // player
  int32_t heroId = -1;
  uint8_t hasName = 0;
  char name[13] = {};                        // at most 12 characters
  int32_t experience = 0;
  uint8_t hasPortrait = 0;
  uint8_t portrait = 0;
  uint8_t hasSkills = 0;
  int32_t skillCount = 0;                    // at most 8
  std::array<uint8_t, 8> skills{};           // secondary skill ids
  std::array<uint8_t, 8> skillLevels{};
  uint8_t hasArmy = 0;
  std::array<int32_t, 7> armyTypes{-1, -1, -1, -1, -1, -1, -1};
  std::array<int16_t, 7> armyCounts{};
  uint8_t formation = 0;
  uint8_t hasArtifacts = 0;
  std::array<uint8_t, 18> worn;              // 255 none
  std::array<uint8_t, 64> backpack;          // 255 none
  uint8_t backpackCount = 0;
  uint32_t position = mappoint::INVALID;     // entrance cell; invalid when not placed
  int8_t patrolRadius = -1;                  // negative for none

  MapHeroSettings() {
    worn.fill(255);
    backpack.fill(255);
  }
};
