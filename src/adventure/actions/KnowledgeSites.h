// KnowledgeSites: the visits that change what a player sees or may pass, and the map objects
// that sell through another screen: the viewpoint hut, the shroud shrine, the map seller,
// obelisks, coloured barriers and the tents of their keys, signs and floating messages, the
// tavern and the thieves' den, the siege workshop and the creature camp, and the computer
// player's answers at the merchant, the hill fort and the university (their screens are in
// MarketVisits.cpp).
//
// Keys, map purchases and obelisk visits are bits per player in the game (saved with it).
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

struct Hero;
struct MapCell;
class RecruitManager;

// The radius around each viewpoint that the viewpoint hut explores, the shroud shrine's
// radius and the map seller's price.
constexpr int VIEWPOINT_REVEAL_RADIUS = 10;
constexpr int SHROUD_SHRINE_RADIUS = 20;
constexpr int MAP_SELLER_PRICE = 1000;
// The siege workshop's one count of war machines on offer, shared by all three kinds.
constexpr int SIEGE_WORKSHOP_STOCK = 4000;

// The visit of a class this file serves; false for any other class (the market screens).
bool VisitKnowledgeObject(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);

// Every viewpoint's surroundings explored for the current player's team; with messages the
// view visits each for 2000 ms and returns to where it was.
void VisitViewpointHut(bool withMessages);
// The shrine's cover over radius 20 for every other team, told to the other machines.
void VisitShroudShrine(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);
// The cover itself, as the shrine casts it and as another machine's message repeats it: the
// explored marks of every team but the player's cleared within the radius, then whatever the
// players' own heroes, towns and flagged objects see explored again. Not recorded when
// `remote`.
void CastShroud(uint32_t point, int player, int radius, bool remote);
void VisitMapSeller(MapCell& cell, bool withMessages);
void VisitObelisk(Hero& hero, MapCell& cell, bool withMessages);
void VisitBarrier(MapCell& cell, uint32_t point, bool withMessages);
void VisitKeyTent(MapCell& cell, bool withMessages);
// Whether player (0-7) holds the key of the colour (0-7); false outside those ranges.
bool HoldsBarrierKey(int player, int colour);
// A sign's own message, or the sign text of its column.
std::string SignText(const MapCell& cell, int x);
// A sign, or (`floating`) a floating message that is taken off the map once read.
void VisitSign(MapCell& cell, uint32_t point, bool floating, bool withMessages);
void VisitSiegeWorkshop(Hero& hero, bool withMessages);
// The workshop's recruitment for the hero: the three war machines on the one count.
RecruitManager* NewSiegeWorkshopRecruitment(Hero& hero, int16_t& count);
// The camp's creatures: the recruitment screen for a human player's hero, the computer
// player's answer for a computer's, whether the visit shows messages or not.
void VisitCreatureCamp(Hero& hero, MapCell& cell, bool withMessages);
