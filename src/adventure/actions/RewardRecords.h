// RewardRecords: the records a scenario attaches to objects, and what they hand out. A guard
// record (a message and an army to beat) stands before an artifact, a resource pile or a
// spell scroll; a reward record (a message, guards, and experience, skills, spell points,
// morale, luck, resources, artifacts, spells and creatures) fills a reward box, which asks
// first and then vanishes, and a map event, which fires when a hero stops on its cell for the
// players it names and may stay for later visits. The map reader fills both lists
// (world/GameMap.h); the records never change during a game.
//
// The rewards are told in pages of up to eight pictured components, each page a message box.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct Army;
struct GuardRecord;
struct Hero;
struct MapCell;
struct RewardRecord;

// The records of a cell: the guard record of object data bits 19-30 when bit 31 is set, the
// reward record of bits 0-9. Null when the cell has none or the index lies outside the list.
const GuardRecord* GetGuardRecord(const MapCell& cell);
const RewardRecord* GetRewardRecord(const MapCell& cell);

// Whether an army holds a stack to fight.
bool HasGuardStack(const Army& army);
// The battle of the hero and its army against a record's guards (no owner, no town, no hero,
// a new seed): 0 when the hero won. The guards are fought as a copy; the record keeps them.
int FightRecordGuards(Hero& hero, uint32_t point, const Army& guards);
// General text 421 about an army of guards: the size word of the first stack, the guards'
// names joined by ", " with general text 142 before the last, and the creatures' name again
// (one stack) or general text 44 (several).
std::string DescribeGuardsQuestion(const Army& guards);

// The page of a reward's message: its text and up to 8 components. Only a visit with
// messages collects components; a full page is shown at once and a new, empty one begins.
class RewardPage {
 public:
  RewardPage(bool withMessages, std::string firstText, std::string currentText);
  // The text the next component brings to an empty page.
  void SetCurrentText(std::string text) { current_ = std::move(text); }
  // Adds a component (message-box kind, value).
  void Add(int kind, int value);
  // Shows the page when it holds a component, then starts an empty one.
  void Flush();
  // Shows the page when it has a text, components or not, then starts an empty one.
  void ShowIfText();
  const std::string& Text() const { return text_; }
  const std::vector<std::pair<int, int>>& Components() const { return components_; }

 private:
  void Show();
  bool withMessages_;
  std::string current_;
  std::string text_;
  std::vector<std::pair<int, int>> components_;
};

// Hands the record's rewards to the hero in their fixed order (experience shown first and
// given last, with the level-up), the page starting with `firstText`. True when anything was
// handed over. Resources never fall below 0, spell points never pass 999 (and a reward never
// lowers points above it), artifacts stop at a full backpack, spells need a spell book and
// Wisdom, creatures without room go through the exchange dialog (or the computer player).
bool GiveRewardRecord(const std::string& firstText, Hero& hero, MapCell& cell, uint32_t point, bool withMessages,
                      const RewardRecord& record);

// A reward box (class 6): the question, the guards, the rewards, then the box vanishes.
void VisitRewardBox(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);
// The event on the cell the hero stopped on: the guards, the rewards, a one-time event leaves
// the map, then the victory tests. The walk calls it for an event that fires for the current
// player.
void RunCellEvent(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);
