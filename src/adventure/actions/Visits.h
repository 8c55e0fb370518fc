// Visits: the door through which every visit of a map object passes. A local human's visit
// (VisitObject) plays the object's sound, runs the class's handler with messages and redraws;
// a quiet visit (VisitObjectQuietly: computer players, and a boat boarded or left in another
// machine's replayed step) has the same effect without texts, sounds or redraws. DispatchVisit
// chooses the handler by the cell's object class (2-113); the families that later work builds
// (monsters, captures, pickups, reward boxes, learning sites, creature banks, sites of map
// knowledge, seer huts, battles with heroes, the trade screen) are reached through
// VisitHandlers, whose default does nothing yet for the families not built. Also here: the shared operations the
// handlers use (an object taken off the map, the vanish and pickup effect, a hero taken out of
// the game) and the meeting of two heroes with the spells their scholars share.
//
// The boats, shipyards, teleporters, gates and vortices are in VisitBoats.cpp; the teleport
// itself in TeleportHero.cpp. Only the main thread visits.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct Hero;
struct MapCell;

// The boxes a visit with messages shows. The game's own message box serves; tests install a
// recorder through `visitDialogs`.
class VisitDialogs {
 public:
  virtual ~VisitDialogs() = default;
  // A box with OK; (-1, -1) centres it.
  virtual void Tell(const std::string& text, int x = -1, int y = -1);
  // A question with Yes and No; true for Yes.
  virtual bool Ask(const std::string& text);
  // A question with OK and Cancel; true for OK.
  virtual bool Confirm(const std::string& text);
  // The same with one pictured component (message-box kind, value), such as the gold asked.
  virtual bool AskWithComponent(const std::string& text, int kind, int value);
  // A box with OK and pictured components (message-box kind, value), eight to a box.
  virtual void TellWithComponents(const std::string& text, const std::vector<std::pair<int, int>>& components);
  // A choice between two pictured components: style 7 (OK once one is chosen) or 10 (also
  // Cancel), with the footer line when `footer`. The answer: MESSAGE_BOX_CHOICE plus the
  // chosen component's index, or whatever else closed the box (Cancel, a forced close).
  virtual int Choose(const std::string& text, int style, int kind1, int value1, int kind2, int value2, bool footer);
};

extern VisitDialogs* visitDialogs;
// The installed dialogs, or the game's message boxes.
VisitDialogs& Dialogs();

// The visit families that later work fills in, and the screens and battles a visit opens. Each
// does nothing until installed through `visitHandlers`. `withMessages` is false for a quiet
// visit, which asks the computer player wherever a human would decide.
class VisitHandlers {
 public:
  virtual ~VisitHandlers() = default;
  // A wandering monster: fight, join or flee (class 54; MonsterEncounters.h).
  virtual void EncounterMonster(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);
  // Towns, mines, lighthouses, dwellings, garrisons and captive heroes (17, 20, 33, 42, 53, 62,
  // 98), and an enemy hero met in its town (Captures.h).
  virtual void Capture(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);
  // Artifacts, resources, scrolls, chests and stores taken (5, 12, 22, 29, 39, 55, 79, 81, 82,
  // 86, 93, 101, 105, 109, 112; Pickups.h).
  virtual void PickUp(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);
  // A reward box: question, guards, reward (6; RewardRecords.h).
  virtual void OpenRewardBox(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);
  // Sites that raise a hero's skills, morale, luck, movement or spell points (LearningSites.h).
  virtual void VisitLearningSite(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);
  // Creature banks, guarded ruins, the spell vault and the graveyard (16, 24, 25, 63, 84, 85,
  // 108; CreatureBanks.h).
  virtual void RaidCreatureBank(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);
  // Map knowledge, keys, markets and signs: altars, merchants, barriers, tents, map sellers,
  // the shroud shrine, the hill fort, the viewpoint hut, obelisks, floating messages, camps,
  // signs, the tavern, the thieves' den's ranking, the trading post, the university and the
  // siege workshop.
  // The trading post and the artifact merchant open the marketplace (MarketVisits.cpp); the
  // rest are in KnowledgeSites.h.
  virtual void VisitKnowledgeSite(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);
  // A seer hut (83; SeerHutVisit.h): only a visit with messages speaks with the seer.
  virtual void VisitSeerHut(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);
  // A battle of the visitor against another team's hero on open ground, fought on the other
  // hero's cell.
  virtual void FightHero(Hero& visitor, Hero& other);
  // The trade screen of two heroes of one team (HeroTradeVisit.cpp); the computer player's
  // meeting of its heroes (the computer player's answer).
  virtual void RunHeroTrade(Hero& visitor, Hero& other);
  virtual void ComputerHeroesMeet(Hero& visitor, Hero& other);
};

extern VisitHandlers* visitHandlers;
// The installed handlers, or the silent ones.
VisitHandlers& Handlers();

// The visit by the current player's selected hero of the object on `cell` at the packed
// point: stale route search, sound, dispatch with messages, redraws, music, victory tests.
void VisitObject(MapCell* cell, uint32_t point);
// The same without messages: a reached destination is cleared, one movement point is spent
// (never below 0), the dispatch runs quietly, then the level-up check and the victory tests.
void VisitObjectQuietly(Hero& hero, MapCell* cell, uint32_t point);
// The class's handler. Classes outside 2-113, and those without a visit, do nothing.
void DispatchVisit(Hero& hero, MapCell* cell, uint32_t point, bool withMessages);

// The victory tests a visit can satisfy (the creatures gathered, the resources), each that
// holds followed by the game-over check.
void TestVisitVictory();
// With messages: the status panel back to its default at once (before a question).
void ShowDefaultStatusPanel(bool withMessages);
// With messages: the hero list, the resource bar and the status panel after a visit changed
// the hero or the treasury.
void RedrawAfterVisitChange(bool withMessages);

// The map's own cursor (frame 0 of the adventure set), shown.
void ShowAdventureCursor();
// advevent.txt's line in an OK box, only with messages.
void ShowAdventureEventText(int line, bool withMessages);

// The names joined with ", " and, before the last, the general text for "and".
std::string JoinWithAnd(const std::vector<std::string>& names);

// The sample a visit of the class plays ("" for none); a mine's depends on its guards.
std::string VisitSoundFor(int objectClass, int32_t data);
void PlayVisitSound(int objectClass, int32_t data);

// Takes the cell's object off the map: the first draw entry of the object on every cell of its
// footprint that lies on the map, the cell's data -1, the guarded cells again, message 1058 and
// the ambient sounds restarted. With `record`, the removal goes to the action log. An object
// index outside the object list does nothing.
void RemoveMapObject(MapCell* cell, uint32_t point, bool record);
// The same without recording, as another machine's pickup and the replay of the action log
// take an object off: a hero standing on the cell is lifted off it meanwhile and keeps its own
// data there.
void RemoveMapObjectUnrecorded(MapCell* cell, uint32_t point);
// The hero standing on the cell at the packed point, taken off the map so that the cell shows
// its own object and data; null when none stands there. PutHeroBack puts it on its cell again.
Hero* LiftHeroFromCell(MapCell& cell, uint32_t point);
void PutHeroBack(Hero* hero);
// The same, recorded, with the effect (0 vanish, 1 pickup) while the map holds still;
// `afterRemoval` (when given) runs between the removal and the effect.
void RemoveObjectWithEffect(MapCell* cell, uint32_t point, int effect, const std::function<void()>& afterRemoval = {});
// The sample and the cross-fade of the view's middle while moves are shown: 0 "killfade", 1 one
// of "pickup01"-"pickup07" (drawn by the local generator, so machines that do not show the
// move stay in step), anything else nothing.
void PlayVanishEffect(int effect);
// The sample and cross-fade alone (the map view drawn anew between them).
void PlayVanishSampleAndFade(const char* sample);
// Takes a hero out of the game with the effect; a hero whose loss loses the scenario ends it.
void RemoveHeroWithEffect(Hero* hero, int effect);

// The meeting of the visitor with the hero on `cell` (the cell's data is its id): allies share
// spells and trade, another team's hero is fought, or met in its town.
void VisitHero(Hero& visitor, MapCell* cell, uint32_t point, bool withMessages);
// Two heroes of one team share the spells that the better scholar of them can teach.
void ExchangeScholarSpells(Hero& first, Hero& second);
// The trade screen of two heroes; the other hero's human owner on another machine is told.
void OpenHeroTrade(Hero& visitor, Hero& other);
