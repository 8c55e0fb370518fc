// Saved games: the whole state of a running game in one gzip stream, in the GAMES folder (or
// DATA for the copies of network games, whose names begin "RMT"). The stream holds a 44-byte
// header (magic "Y7SVG", "Y7SVC" in a campaign, version 1, 32 zero bytes) and 36 sections in
// a fixed order; Game::WriteSavedGame and Game::ReadSavedGame give the order.
//
// Saving builds the whole stream in memory and writes it through a temporary file and a
// rename, so a failed save (or autosave) leaves the previous file as it was. Loading reads
// into a scratch game, checks every count, index and id, and only then replaces the running
// game; a refused file changes nothing. The load list reads only the header, into a
// SavedGameHeader, and never touches the game.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/Paths.h"
#include "world/CampaignState.h"
#include "world/Conditions.h"
#include "world/GameSetup.h"
#include "world/Player.h"
#include "world/ScenarioHeader.h"

class BinaryReader;

constexpr char SAVE_MAGIC[] = "Y7SVG";
constexpr char SAVE_MAGIC_CAMPAIGN[] = "Y7SVC";
constexpr size_t SAVE_MAGIC_SIZE = 8;
constexpr int32_t SAVE_VERSION = 1;
constexpr size_t SAVE_RESERVED_SIZE = 32;
constexpr size_t SAVE_HEADER_SIZE = SAVE_MAGIC_SIZE + 4 + SAVE_RESERVED_SIZE;  // 44
constexpr size_t MAX_SAVED_GAME_FILE = 64u << 20;     // compressed file we read at most
// The largest saved game a game of the largest map can make, derived from the records' limits;
// the inflated stream is refused past it (at once when its gzip trailer states more), and the
// network transfer announces no more:
//  - what a game takes from its map (texts, templates, objects, events, the guard, reward,
//    sign and seer records) is saved in no more than twice the bytes the map file holds it in;
//  - the cells of a 255 x 255 map and its underground, 22 bytes each, and a 4-byte draw entry
//    for every cell an object covers (at most 8 x 6 cells for each of 32767 objects);
//  - the action log: at most 2^20 entries of at most 32 bytes, and the fog's cells, each
//    revealed at most once to each of the 8 players, 4 bytes each;
//  - the game's own tables (heroes, towns, players and the rest), well within 1 MB.
constexpr size_t SAVED_MAP_CELLS = size_t{255} * 255 * 2;
constexpr size_t MAX_SAVED_GAME_BYTES = 2 * (size_t{64} << 20) + SAVED_MAP_CELLS * 22 + size_t{32767} * 48 * 4 +
                                        (size_t{1} << 20) * 32 + SAVED_MAP_CELLS * 8 * 4 + (size_t{1} << 20);
constexpr size_t MAX_SAVED_HEADER_BYTES = 1u << 20;   // sections 1-10 at their longest, and more
constexpr size_t MAX_RUMOUR_TEXT = 300;               // currentRumour without its zero
constexpr uint32_t MAX_SAVED_RUMOURS = 4096;
constexpr uint32_t MAX_ARTIFACT_MERCHANT_STOCKS = 127;  // signed byte count
constexpr uint32_t MAX_BYTE_LIST = 255;                  // lists saved with a byte count
constexpr uint32_t MAX_SHORT_LIST = 32767;               // lists saved with an int16 count
constexpr int SAVE_COMPRESSION_LEVEL = 6;

// General text lines used by saving.
constexpr int TEXT_SAVE_FAILED = 10;    // "%s" the name
constexpr int TEXT_DEFAULT_SAVE_NAME = 12;
constexpr int TEXT_AUTOSAVE_NAME = 77;
constexpr int TEXT_SAVING = 108;
constexpr int TEXT_OTHER_SAVE_NAME = 109;

// Sections 1 to 10 of a saved game: what the load list shows.
struct SavedGameHeader {
  bool campaign = false;                        // magic and campaign flag
  ScenarioHeader scenarioHeader;
  VictoryCondition victory;
  LossCondition loss;
  GameSetup setup;
  std::vector<uint8_t> campaignState;           // empty unless campaign
  std::string lastSaveName;
  int16_t resetMarker = 0;
  uint8_t savedByte2 = 0;
  std::array<uint8_t, MAX_PLAYERS> playerDefeated{};
  std::array<int32_t, MAX_PLAYERS> humanFlags{};  // 1 for a human player when saved
  int32_t currentPlayer = 0;                    // 0-7
};

// The human flags of the last saved game loaded or listed (the network set-up reads them).
extern std::array<int32_t, MAX_PLAYERS> savedGameHumanFlags;

// Reads the 44-byte header and sections 1 to 10. False, with the reason in the reader, on a
// short read, a version other than 1 or a value out of range.
bool ReadSavedGameHeader(BinaryReader& r, SavedGameHeader& header);

// The file name a save writes: with addExtension the name is cut at its first "." and gets
// `extension` (Game::SavedGameExtension).
std::string SavedGameFileName(const std::string& name, bool addExtension, const std::string& extension);
// The real path of a saved game in GAMES (or DATA); empty when the name is not a plain file
// name, so that no name leaves its folder.
std::string SavedGamePath(const std::string& fileName, bool dataFolder);
// Reads and inflates a saved game file. False, with the reason, when it is missing, too
// large or damaged.
bool ReadSavedGameFile(const std::string& realPath, std::vector<uint8_t>& bytes, std::string& error,
                       platform::FileProblem* problem = nullptr);
// What the player is told about a saved game (or campaign progress file) that could not be
// read or written: the general text of the failure naming the file, then why, in a sentence.
std::string SavedGameProblemText(int failureText, const std::string& fileName, platform::FileProblem problem);
