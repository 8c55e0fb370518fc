// New day, week and month: the date advances after the last computer player of a day; a new
// week brings growth, tavern and dwelling refills, map-object renewals, a week theme and a
// rumour; a new month a month theme, plague or new wandering monsters. The themes are kept by
// the running program, not by the saved game.
#pragma once

#include <cstdint>

// Week theme kinds: 0 ordinary (argument a week name 0-14), 1 a creature's week, 2 a week
// forced by a town building (argument the creature). Month theme kinds: 0 ordinary (argument
// a month name 0-9), 1 a creature's month, 2 plague.
extern int32_t weekThemeKind;
extern int32_t weekThemeArgument;
extern int32_t monthThemeKind;
extern int32_t monthThemeArgument;
