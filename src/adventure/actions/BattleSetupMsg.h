// The two messages of a network battle begun on the map: BattleSetupMsg (1005, 2768 bytes),
// which carries the whole set-up to the defender's machine and, from a computer attacker's
// battle fought there, the outcome back; and HeroSkillsMsg (1011, 60 bytes), with which a
// defending human's hero who won and levelled up tells the attacking machine his new skills.
//
// Both are read field by field and refused whole when anything is out of place: a message
// from any machine but the one expected, a wrong size or type, owners that are no players,
// hero, town and army records out of range (creatures -1 or 0-121, counts not negative, skill
// levels 0-3, artifacts and spells of the tables). Nothing is changed by a refused message.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/MapMessages.h"
#include "world/Army.h"
#include "world/Hero.h"
#include "world/Town.h"

constexpr size_t BATTLE_SETUP_MSG_SIZE = 2768;
constexpr size_t HERO_SKILLS_MSG_SIZE = 60;

// What BattleSetupMsg carries.
struct BattleSetup {
  int32_t sender = -1;             // the sending player (the header's index; set when read)
  uint32_t position = 0;           // packed map point of the battle
  int32_t seed = 0;
  int32_t result = 0;              // 0 in a set-up; the winner 0, 1 or -1 in a reply
  bool retreated = false;          // a side retreated (reply only)
  bool surrendered = false;        // a side surrendered (reply only)
  int32_t attackerOwner = -1;      // the attacking hero's owner, -1 without one
  int32_t attackerGold = 0;        // that player's gold
  int32_t defenderOwner = -1;      // -1 for neutral creatures
  int32_t defenderGold = 0;        // the gold of the defending hero's owner (0 without a hero)
  Army attackerArmy;
  Army defenderArmy;
  std::optional<Town> town;
  std::optional<Hero> attacker;
  std::optional<Hero> defender;
};

// The whole message, header included (sender index -1 and id 0 until the session stamps them).
std::vector<uint8_t> EncodeBattleSetup(const BattleSetup& setup);
// Reads a message that came from player `sender`, refused unless it is `expected.machine`; the
// battle must be one of the sender or of `expected.player`, the player it plays for (a computer
// player whose turn its machine plays). The sender's index is taken from the transport, never
// from the bytes. False with the reason.
bool DecodeBattleSetup(const uint8_t* bytes, size_t size, int sender, const TurnHolder& expected, BattleSetup& out,
                       std::string& error);

// What HeroSkillsMsg carries.
struct HeroSkills {
  int32_t heroId = -1;
  std::array<uint8_t, 28> levels{};     // 0-3 by secondary skill
  std::array<uint8_t, 4> primary{};                     // attack, defence, power, knowledge
  int32_t skillCount = 0;                                // skills learned, at most 8
};

HeroSkills HeroSkillsOf(const Hero& hero);
std::vector<uint8_t> EncodeHeroSkills(const HeroSkills& skills);
// As DecodeBattleSetup; the skills must name `expectedHero`, with levels 0-3 and a count that
// matches the skills learned (at most 8).
bool DecodeHeroSkills(const uint8_t* bytes, size_t size, int sender, int expectedSender, int expectedHero,
                      HeroSkills& out, std::string& error);
// Gives the hero the skills: a skill new to him takes the next skill slot.
void ApplyHeroSkills(const HeroSkills& skills, Hero& hero);
