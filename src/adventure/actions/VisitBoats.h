// The visits that move a hero between places or between land and water: boarding a boat,
// landing from one, a shipyard's boat, the one-way and two-way teleporters, the gates between
// the levels and the vortex with its toll; the teleport itself (TeleportHero); and the bodies of
// the messages these visits send (the area explored around a teleport's exit, 1021, and the
// meeting of two humans' heroes, 1064).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct Hero;
struct MapCell;

constexpr int ONE_WAY_EXIT_TEXT = 70;  // advevent.txt: the exit of a one-way teleporter
constexpr int GATE_WITHOUT_PARTNER_TEXT = 153;
constexpr int VORTEX_TEXT = 168;
constexpr int BOAT_PRICE_GOLD = 1000;
constexpr int BOAT_PRICE_WOOD = 10;
constexpr int VORTEX_WARD_ARTIFACT = 123;  // its wearer pays no toll
constexpr int MAX_BOATS_ON_MAP = 64;

// The hero boards the boat of the cell: the boat leaves the map and carries the hero, whose
// flying and water walking end and whose movement ends (unless unlimited).
void BoardBoat(Hero& hero, MapCell& cell);
// A hero in a boat steps ashore on a landing cell: movement ends (unless unlimited), the walk
// draws the hero again, the vanish sample and fade, and a guard next to the cell attacks.
void LandFromBoat(Hero& hero, MapCell& cell, uint32_t point);
// A shipyard: flagged for the current player (with or without messages); with messages, a
// boat is offered at its spot and paid for only when it was added.
void VisitShipyard(MapCell& cell, uint32_t point, bool withMessages);
void EnterOneWayTeleport(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);
void EnterTwoWayTeleport(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);
void EnterGate(Hero& hero, MapCell& cell, bool withMessages);
void EnterVortex(Hero& hero, MapCell& cell, bool withMessages);
// The vortex's toll from a human player's hero that lacks the ward: the stack of least fight
// value is halved (emptied when it had one creature and is not the only stack).
void PayVortexToll(Hero& hero, bool withMessages);

// Moves the hero to the packed destination at once. `sound`: a sample name or null; `remote`:
// another machine's teleport; `show`: the move is displayed; `unlogged`: the action log's
// replay. Unless remote or unlogged the teleport is recorded and sent to the other machines.
void TeleportHero(Hero& hero, uint32_t destination, const char* sound, bool remote, bool show, bool unlogged);

// Sends 1064 to the other hero's owner, compressed and guaranteed (nothing outside a network
// game).
void SendHeroMeetingMsg(const Hero& visitor, const Hero& other);
