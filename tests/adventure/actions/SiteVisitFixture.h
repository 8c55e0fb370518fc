// The fixture of the pickup, reward and learning-site visits: the adventure screen's test map
// with one hero of player 0, every box recorded as its text and components, questions and
// choices answered from prepared lists, and a computer player whose battles, worths and
// choices the test sets. Texts are their own line numbers ("e113 %s"), so a test sees which
// line was shown with which arguments.
#pragma once

#include <algorithm>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "MapViewFixture.h"
#include "WorldTablesFixture.h"
#include "adventure/actions/AdventureActionTexts.h"
#include "adventure/actions/Visits.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "world/ComputerPlayer.h"
#include "world/GameOver.h"
#include "world/MapPoint.h"
#include "world/WorldHooks.h"

namespace advtest {

// Each call appends one string to `shown`, in call order, so a test can compare both the wording
// and the sequence of boxes. The prefix tells the kinds apart: none for a plain box, "? " for a
// question, "ok? " for a confirmation, "choose" for a choice. The queues outlive a visit, so an
// answer left unused by one visit goes to the next.
class ScriptedDialogs : public VisitDialogs {
 public:
  std::vector<std::string> shown;
  std::deque<bool> answers;  // questions: Yes when none is left
  std::deque<int> choices;   // choice boxes: the first component when none is left
  // The two integers are dropped, so a test cannot check them through `shown`.
  void Tell(const std::string& text, int, int) override { shown.push_back(text); }
  bool Ask(const std::string& text) override {
    shown.push_back("? " + text);
    return NextAnswer();
  }
  bool Confirm(const std::string& text) override {
    shown.push_back("ok? " + text);
    return NextAnswer();
  }
  bool AskWithComponent(const std::string& text, int kind, int value) override {
    shown.push_back("? " + text + Component(kind, value));
    return NextAnswer();
  }
  // With an empty list the recorded string is the same as that of Tell.
  void TellWithComponents(const std::string& text, const std::vector<std::pair<int, int>>& components) override {
    std::string s = text;
    for (auto [kind, value] : components) s += Component(kind, value);
    shown.push_back(s);
  }
  // Style 2 with a footer is recorded as "choose2 footer text [k1 v1] [k2 v2]", and both
  // components are written whatever their values. A queued choice is returned unchecked, so tests
  // must queue values in the same coding as MESSAGE_BOX_CHOICE.
  int Choose(const std::string& text, int style, int kind1, int value1, int kind2, int value2, bool footer) override {
    shown.push_back("choose" + std::to_string(style) + (footer ? " footer " : " ") + text + Component(kind1, value1) +
                    Component(kind2, value2));
    if (choices.empty()) return MESSAGE_BOX_CHOICE;
    const int c = choices.front();
    choices.pop_front();
    return c;
  }
  static std::string Component(int kind, int value) {
    return " [" + std::to_string(kind) + " " + std::to_string(value) + "]";
  }
  // The empty case is handled first because back() on an empty vector is undefined.
  std::string Last() const { return shown.empty() ? "" : shown.back(); }

 private:
  // Ask, Confirm and AskWithComponent draw from this one queue, oldest first, so answers must be
  // queued in the order the boxes open.
  bool NextAnswer() {
    if (answers.empty()) return true;
    const bool a = answers.front();
    answers.pop_front();
    return a;
  }
};

// The public fields are the replies, set by a test before the visit; `calls` and `battles` record
// what the visit asked for.
class ScriptedComputer : public ComputerPlayer {
 public:
  bool attackerWins = true;
  int objectValue = 1;
  bool costExceedsGain = false;
  int betweenTwo = 2;
  int battles = 0;
  std::vector<std::string> calls;
  // On a win the defenders are emptied through the reference, so the caller sees the army gone. On
  // a loss neither side changes, and the attacker takes no casualties in either case.
  bool SimulateBattle(Hero&, Hero*, Army& defenders, Town*, const MapCell*) override {
    ++battles;
    if (attackerWins) defenders.Clear();
    return attackerWins;
  }
  int ValueOfObjectAt(const Hero&, uint32_t) override { return objectValue; }
  bool CostExceedsGain(const Hero&, int resource, int cost, int gain) override {
    calls.push_back("cost " + std::to_string(resource) + " " + std::to_string(cost) + " " + std::to_string(gain));
    return costExceedsGain;
  }
  int ChooseBetweenTwo(const Hero&) override { return betweenTwo; }
  void AcceptJoiningCreatures(Hero&, int type, int count) override {
    calls.push_back("join " + std::to_string(type) + " x" + std::to_string(count));
  }
  // Hires this many of a creature offer (at most what is offered).
  int hires = 0;
  // `count` goes in as the number offered and comes out as the number left: with `hires` 3 an
  // offer of 10 leaves 7, with `hires` 20 it leaves 0. The log entry is made first, so it shows
  // the original offer.
  void AcceptCreatureOffer(Hero&, int type, int16_t& count) override {
    calls.push_back("offer " + std::to_string(type) + " x" + std::to_string(count));
    count = static_cast<int16_t>(count - std::min<int>(hires, count));
  }
  void BuyWarMachines(Hero&) override { calls.push_back("war machines"); }
  // Only the first offer is logged, and the array is left as it was, so nothing is bought.
  void BuyAtArtifactMerchant(Hero&, std::array<int32_t, 7>& offers) override {
    calls.push_back("merchant " + std::to_string(offers[0]));
  }
  void BuyUpgrades(Hero&) override { calls.push_back("upgrades"); }
  void LearnSkills(const MapCell&, Hero&) override { calls.push_back("learn"); }
};

// SetUp swaps the global texts, managers and switches for test versions and TearDown puts them
// back. A derived fixture must call this SetUp before its own changes and this TearDown after
// undoing them.
class SiteVisitFixture : public MapViewFixture {
 protected:
  // Runs once for the suite, not before each test, so changes a test makes to the tables stay for
  // the next one unless it restores them.
  static void SetUpTestSuite() { ASSERT_TRUE(LoadGeneratedWorldTables()); }

  void SetUp() override {
    MapViewFixture::SetUp();
    savedAdv_ = advManager;
    savedEvents_ = adventureEventTexts;
    savedArtifactEvents_ = artifactEventTexts;
    advManager = &adv;
    // These globals point at members of the fixture, so TearDown must clear them before the object
    // is destroyed.
    visitDialogs = &dialogs;
    computerPlayer = &ai;
    crossFadesAllowed = false;
    gameOverChecksEnabled = false;
    game->players[0].isHuman = 0;  // battles are fought out by the scripted computer player
    game->day = 1;
    worldHooks = WorldHooks{};
    for (size_t i = 0; i < adventureEventTexts.size(); ++i) adventureEventTexts[i] = "e" + std::to_string(i);
    for (int line : {3, 4, 5, 8, 113, 117, 125, 135, 145, 155, 171, 172, 173, 175, 176, 177, 178, 179, 180, 181, 182,
                     183, 184, 185, 186})
      adventureEventTexts[static_cast<size_t>(line)] += " %s";
    for (int line : {6, 7}) adventureEventTexts[static_cast<size_t>(line)] += " %s %s";
    for (size_t i = 0; i < artifactEventTexts.size(); ++i) artifactEventTexts[i] = "a" + std::to_string(i);
    texts_.clear();
    for (int i = 0; i < 700; ++i) texts_.push_back("g" + std::to_string(i));
    texts_[44] = "creatures";
    texts_[142] = "and";
    texts_[421] = "g421 %s|%s|%s";
    textPointers_.clear();
    // Pointers are taken only once all strings are final: growing `texts_` or assigning to an
    // entry later could leave them dangling.
    for (const std::string& t : texts_) textPointers_.push_back(t.c_str());
    // Only the pointer and count are saved, since the general texts are replaced as a whole; the
    // event texts are overwritten in place and need full copies.
    savedTexts_ = generalText;
    savedTextCount_ = generalTextCount;
    generalText = textPointers_.data();
    generalTextCount = static_cast<int>(textPointers_.size());
    static const char* const kResources[RESOURCE_NAME_COUNT] = {"Wood", "Mercury", "Ore", "Sulfur",
                                                                "Crystal", "Gems", "Gold", "Mithril"};
    for (int r = 0; r < RESOURCE_NAME_COUNT; ++r) {
      savedResourceNames_[static_cast<size_t>(r)] = resourceNames[r];
      resourceNames[r] = kResources[r];
    }
  }

  void TearDown() override {
    for (int r = 0; r < RESOURCE_NAME_COUNT; ++r) resourceNames[r] = savedResourceNames_[static_cast<size_t>(r)];
    generalText = savedTexts_;
    generalTextCount = savedTextCount_;
    adventureEventTexts = savedEvents_;
    artifactEventTexts = savedArtifactEvents_;
    // The hooks and the two switches below are not saved: they return to fixed values, whatever
    // they were before the test.
    worldHooks = WorldHooks{};
    gameOverChecksEnabled = true;
    crossFadesAllowed = true;
    computerPlayer = nullptr;
    visitDialogs = nullptr;
    advManager = savedAdv_;
    MapViewFixture::TearDown();
  }

  static uint32_t P(int x, int y) { return mappoint::Pack(x, y, 0); }

  // Player 0's hero 1 of level 1 at (x, y), selected, with 1500 movement points and ten
  // creatures of type 0.
  Hero& Visitor(int x = 5, int y = 5) {
    Hero& h = AddHero(1, 0, x, y);
    h.movementLeft = h.maxMovement = 1500;
    h.heroLevel = 1;
    // Cleared first so that the army holds exactly the ten creatures added next.
    h.army.Clear();
    h.army.AddCreatures(0, 10, -1);
    adv.SelectHero(1, false, false, false);
    return h;
  }
  // An object of `objectClass` at (x, y) with its data and subtype.
  MapCell& Object(int objectClass, int x, int y, int32_t data, int subtype = 0) {
    const int t = AddTemplate(objectClass);
    AddObject(t, x, y, 1, data);
    MapCell& c = game->map.Cell(x, y, 0);
    c.subtype = static_cast<int16_t>(subtype);
    return c;
  }
  // The position is worked out from the cell's address, so `cell` must be a reference into the
  // map's own array, not a copy. On a map of size 36, index 188 gives x = 188 % 36 = 8 and y = 188
  // / 36 = 5. P packs level 0, so only cells of that level work.
  void Visit(Hero& hero, MapCell& cell, bool withMessages) {
    const int index = static_cast<int>(&cell - game->map.cells.data());
    DispatchVisit(hero, &cell, P(index % game->map.size, index / game->map.size), withMessages);
  }
  // Reads and writes player 0's stock, even when another player's hero makes the visit.
  int& Resource(int r) { return game->players[0].resources[static_cast<size_t>(r)]; }
  // Whether the object of the cell was taken off the map.
  static bool Removed(const MapCell& cell) { return cell.data == -1; }

  ScriptedDialogs dialogs;
  ScriptedComputer ai;

 private:
  AdvManager* savedAdv_ = nullptr;
  std::array<std::string, ADVENTURE_EVENT_TEXT_COUNT> savedEvents_;
  std::array<std::string, ARTIFACT_EVENT_TEXT_COUNT> savedArtifactEvents_;
  std::vector<std::string> texts_;
  // Points into the strings of `texts_`, so it is rebuilt whenever they are.
  std::vector<const char*> textPointers_;
  const char* const* savedTexts_ = nullptr;
  int savedTextCount_ = 0;
  std::array<const char*, RESOURCE_NAME_COUNT> savedResourceNames_{};
};

}  // namespace advtest
