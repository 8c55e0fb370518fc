// The set-up room's protocol: the host's header pump and its senders, the handling of every
// set-up message, the joining of a guest with its version check, the change of host and the
// blank records a guest holds until the host's arrive.
#include "frontend/SetupRoom.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/core/BinaryReader.h"
#include "engine/core/FormatString.h"
#include "engine/res/StartupTexts.h"
#include "frontend/ScenarioList.h"
#include "net/CDPlaySession.h"
#include "net/ChatLog.h"
#include "net/GameTransfer.h"
#include "net/NetMsgCatalogue.h"
#include "net/SessionPackets.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "world/Game.h"

namespace {

// A message of `type` whose body the writer fills.
NetMsg Build(int32_t type, const BinaryWriter& body) {
  NetMsg msg;
  // The length given to the header covers the header and the body. The header is set up before the
  // copy because the body goes into the same block, right behind it.
  msg.InitHeader(type, NET_MSG_HEADER_SIZE + static_cast<int32_t>(body.Size()));
  std::copy(body.Data().begin(), body.Data().end(), msg.block.begin() + NET_MSG_HEADER_SIZE);
  return msg;
}

NetMsg Empty(int32_t type) {
  NetMsg msg;
  msg.InitHeader(type, NET_MSG_HEADER_SIZE);
  return msg;
}

// Each value takes four bytes in the order given, so a handler must read them back in that order.
NetMsg Ints(int32_t type, std::initializer_list<int32_t> values) {
  BinaryWriter w;
  for (int32_t v : values) w.I32(v);
  return Build(type, w);
}

// Messages go guaranteed and uncompressed unless the caller says otherwise.
void Send(NetMsg msg, uint32_t to, bool compress = false, bool guaranteed = true) {
  SendNetMsgToId(msg, to, compress, guaranteed);
}

// A reader over the body of a plain message of the expected size.
BinaryReader BodyReader(const NetMsg& msg) {
  BinaryReader r(msg.block);
  r.Seek(NET_MSG_HEADER_SIZE);
  return r;
}

// A zero-terminated text of at most `n` bytes.
std::string BoundedText(std::span<const uint8_t> bytes) {
  // The length is bounded by the span, so a field filled to its last byte without a zero is still
  // read correctly.
  const char* text = reinterpret_cast<const char*>(bytes.data());
  return std::string(text, strnlen(text, bytes.size()));
}

std::string Trimmed(const std::string& text, size_t n) { return text.substr(0, std::min(text.size(), n)); }

// The leading number of a version part, and the rest.
void SplitPart(const std::string& part, long long& number, bool& hasNumber, std::string& rest) {
  // "12b" gives 12, a number, and the rest "b"; an empty part gives 0, no number and an empty
  // rest. Digits stop being taken once the value reaches 1000000000, so it cannot overflow, and
  // the digits left over fall into the rest.
  size_t i = 0;
  number = 0;
  while (i < part.size() && std::isdigit(static_cast<unsigned char>(part[i])) && number < 1000000000LL)
    number = number * 10 + (part[i++] - '0');
  hasNumber = i > 0;
  rest = part.substr(i);
}

// The result has at least one part: "1.0" gives "1" and "0", "1." gives "1" and "", and an empty
// version gives one empty part.
std::vector<std::string> Parts(const std::string& version) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t dot = version.find('.', start);
    parts.push_back(version.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

}  // namespace

// ---- Blank records, versions, the start wait's rule ------------------------------------------

GameSetup BlankGameSetup() {
  // Every colour starts in its own place with its own number as town, no handicap and no chosen
  // hero (255). BlankScenarioListEntry builds on this and raises the difficulty to 1.
  GameSetup s;
  for (int i = 0; i < 8; ++i) {
    s.playerOrder[i] = static_cast<uint8_t>(i);
    s.handicap[i] = 0;
    s.townType[i] = i;
    s.seat[i] = static_cast<uint8_t>(i);
    s.choosable[i] = static_cast<uint8_t>(i);
    s.chosenHero[i] = 255;
    s.startingBonus[i] = 3;
  }
  s.difficulty = 0;
  s.mapFileName.fill(0);
  s.headerApplied = s.defaultsPrepared = s.humanCount = 0;
  s.frontEndSetting = TURN_DURATION_NO_LIMIT;
  return s;
}

// Stands in for an entry that has not arrived yet: no colour is open to a human or a computer,
// there are no conditions and the file name is empty.
ScenarioListEntry BlankScenarioListEntry() {
  ScenarioListEntry e;
  e.victory = VictoryCondition{};
  e.loss = LossCondition{};
  for (ScenarioPlayer& p : e.header.players) {
    p = ScenarioPlayer{};
    p.human = p.computer = 0;
    p.aiBehaviour = -1;
    p.mainHero = -1;
    p.mainHeroPortrait = 255;
  }
  e.setup = BlankGameSetup();
  e.setup.difficulty = 1;
  e.name.clear();
  e.description.clear();
  e.fileTime = 0;
  e.playerDefeated.fill(0);
  e.humanFlags.fill(0);
  return e;
}

// Compares part by part, the leading number first and then the remaining text without regard to
// case. "1.10" is newer than "1.9" because 10 > 9, and "1.4b" is newer than "1.4" because "b"
// follows "".
int CompareVersions(const std::string& a, const std::string& b) {
  const std::vector<std::string> pa = Parts(a), pb = Parts(b);
  const size_t n = std::max(pa.size(), pb.size());
  for (size_t i = 0; i < n; ++i) {
    // A missing part counts as "0", so "1" and "1.0" are equal.
    const std::string x = i < pa.size() ? pa[i] : "0";
    const std::string y = i < pb.size() ? pb[i] : "0";
    long long nx, ny;
    bool hx, hy;
    std::string rx, ry;
    SplitPart(x, nx, hx, rx);
    SplitPart(y, ny, hy, ry);
    if (hx && hy && nx != ny) return nx < ny ? -1 : 1;
    // When only one part has a number, that one ranks higher, so "1.0" is newer than "1.x".
    if (hx != hy) return hx ? 1 : -1;
    const int text = strcasecmp(rx.c_str(), ry.c_str());
    if (text != 0) return text < 0 ? -1 : 1;
  }
  return 0;
}

// Only an older joiner is turned away: with "1.4" here, "1.3" is rejected while "1.4" and "1.5"
// may join. An own version below "1.0" rejects nobody.
bool VersionRejected(const std::string& own, const std::string& joiner) {
  return CompareVersions(own, "1.0") >= 0 && CompareVersions(own, joiner) > 0;
}

std::string IncompatibleVersionText(const std::string& format, const std::string& localFormat,
                                    const std::string& ownVersion, const std::string& hostVersion) {
  // Only two plain "%s" may stand in a format that came from another machine.
  auto twoPlainStrings = [](const std::string& f) {
    int strings = 0;
    for (size_t i = 0; i < f.size(); ++i) {
      if (f[i] != '%') continue;
      // This also refuses "%%", "%5s" and a "%" at the very end. The format is handed to a
      // printf-style call with exactly two strings, so any other conversion would read arguments
      // that are not there.
      if (i + 1 >= f.size() || f[i + 1] != 's') return false;
      ++strings;
      ++i;
    }
    return strings == 2;
  };
  // The local format passes the same test. If neither fits, the two versions are joined without a
  // format.
  const std::string& chosen = twoPlainStrings(format) ? format : localFormat;
  if (!twoPlainStrings(chosen)) return ownVersion + " / " + hostVersion;
  return FormatText(chosen.c_str(), ownVersion.c_str(), hostVersion.c_str());
}

NetMsg BuildPlayerTableMsg(const std::array<SetupPlayerSlot, MAX_SETUP_PLAYERS>& people,
                           const std::array<SetupPlayerSlot, MAX_SETUP_PLAYERS>& colours) {
  // OnPlayerTable reads the people first and then the colours, so this order is part of the
  // message.
  BinaryWriter w;
  for (const SetupPlayerSlot& s : people) s.Write(w);
  for (const SetupPlayerSlot& s : colours) s.Write(w);
  return Build(MSG_PLAYER_TABLE, w);
}

// ---- The room --------------------------------------------------------------------------------

SetupRoom::SetupRoom(Game& g, ScenarioList& l, PlayerSetup& s, SetupRoomView* view)
    : game(g), list(l), setup(s), view_(view ? view : &defaultView_) {}

SetupRoom::~SetupRoom() = default;

// A game without a network counts as hosted here. A network game whose session is gone does not.
bool SetupRoom::IsHost() { return !networkGameFlag || (networkSession && networkSession->IsHost()); }

void SetupRoom::CloseToNewcomers(bool closed) {
  if (!networkSession) return;
  std::unique_ptr<SessionDesc> desc = networkSession->GetSessionDesc();
  if (!desc) return;
  // Both bits are set or cleared together on a freshly fetched description, so its other flags
  // survive the write back.
  const uint32_t bits = DPSESSION_NEWPLAYERSDISABLED | DPSESSION_JOINDISABLED;
  desc->flags = closed ? desc->flags | bits : desc->flags & ~bits;
  networkSession->SetSessionDesc(*desc);
}

// Id 0 marks a free slot and never matches, so a message from sender 0 has no name.
std::string SetupRoom::NameOf(uint32_t id) const {
  for (const SetupPlayerSlot& s : setup.players)
    if (s.playerId != 0 && static_cast<uint32_t>(s.playerId) == id) return s.name;
  return {};
}

// Slots 0-3 fill the left column and the rest the right one. Free slots add no line, so the names
// below them move up.
void SetupRoom::NameColumns(std::string& left, std::string& right) const {
  left.clear();
  right.clear();
  for (int i = 0; i < MAX_SETUP_PLAYERS; ++i) {
    const SetupPlayerSlot& s = setup.players[static_cast<size_t>(i)];
    if (s.playerId != 0) (i < 4 ? left : right) += s.name + "\n";
  }
}

void SetupRoom::AnnounceJoin(const std::string& name) {
  BinaryWriter w;
  w.I32(static_cast<int32_t>(localNetworkId));
  w.FixedString(Trimmed(name, SETUP_NAME_SIZE - 1), SETUP_NAME_SIZE);
  // The name is cut one short of its field to keep a terminating zero. The version may fill its
  // field completely, which is why the receiver reads it with a bounded length.
  w.FixedString(Trimmed(productVersion, SETUP_VERSION_SIZE), SETUP_VERSION_SIZE);
  Send(Build(MSG_NEW_PLAYER, w), DPID_ALLPLAYERS);
}

// ---- The host's header pump ------------------------------------------------------------------

void SetupRoom::PumpHeaders(uint32_t now) {
  // Each slot serves one guest and keeps its own place in the list, so guests who join at
  // different times are served independently.
  for (auto& slot : headerSenders) {
    if (!slot) continue;
    HeaderSender& sender = *slot;
    // A lastSend of 0 means nothing was sent yet, so a new sender starts at once instead of
    // waiting for the interval.
    if (!sender.done && (sender.lastSend == 0 || platform::TimeReached(now, sender.lastSend + HEADER_PUMP_INTERVAL_MS))) {
      const uint32_t count = static_cast<uint32_t>(std::max(0, list.fileCount));
      if (sender.next < count) {
        // One pass sends at most HEADERS_PER_PASS entries and stops early at the end of the list,
        // which spreads a long list over several intervals.
        for (int i = 0; i < HEADERS_PER_PASS; ++i) {
          SendHeaderEntry(sender, static_cast<int32_t>(sender.next), list.LoadMode());
          ++sender.next;
          if (sender.requested.Count() != 0) ResendRequestedHeaders(sender);
          if (sender.next >= count) {
            // The confirmation request follows the last entry directly. The guest then either
            // confirms or asks for the entries it lacks.
            RequestConfirmation(sender);
            break;
          }
        }
      } else if (sender.requested.Count() != 0) {
        // Once the list has been sent, only requests cause more traffic. Each batch of answers
        // ends with a new confirmation request, so the exchange repeats until the guest lacks
        // nothing.
        ResendRequestedHeaders(sender);
        RequestConfirmation(sender);
      }
      // A clock value of 0 is stored as 1, because 0 would read as "never sent".
      sender.lastSend = now == 0 ? 1 : now;
    }
    if (sender.done) slot.reset();
  }
}

// The whole form carries the complete entry. The short form only names the file with its towns and
// time, and the guest builds the entry from its own copy or asks for the whole form.
void SetupRoom::SendHeaderEntry(HeaderSender& sender, int32_t index, bool whole) {
  if (index < 0 || index >= list.fileCount || index >= static_cast<int32_t>(list.entries.size())) return;
  const ScenarioListEntry& e = list.entries[static_cast<size_t>(index)];
  BinaryWriter w;
  w.I32(index);
  if (whole) {
    e.Write(w);
    Send(Build(MSG_GAME_HEADER, w), sender.id, true, true);
    return;
  }
  w.FixedString(Trimmed(e.FileName(), GAME_FILE_NAME_MAX), GAME_FILE_NAME_SIZE);
  // Bytes 16 to 47 of the set-up: the town of each colour.
  for (int32_t town : e.setup.townType) w.I32(town);
  w.U32(static_cast<uint32_t>(e.fileTime));
  w.U32(static_cast<uint32_t>(e.fileTime >> 32));
  // The short form goes without guarantee. A lost one leaves its entry unmarked at the guest, who
  // asks for it when told to confirm.
  Send(Build(MSG_GAME_FILE, w), sender.id, true, false);
}

void SetupRoom::ResendRequestedHeaders(HeaderSender& sender) {
  // Answers use the whole form, since the guest could not use the short one or never got it. The
  // queue is emptied afterwards so that no request is answered twice.
  for (uint32_t i = 0; i < sender.requested.Count(); ++i)
    if (const int32_t* index = sender.requested.Get(i)) SendHeaderEntry(sender, *index, true);
  sender.requested.Clear(true);
}

void SetupRoom::RequestConfirmation(HeaderSender& sender) { Send(Empty(MSG_CONFIRM_REQUEST), sender.id); }

// Takes the first free slot; when there is none, nothing is sent. The count must reach the guest
// before the entries, because the guest sizes its tables from it and refuses indices beyond them.
void SetupRoom::AddHeaderSender(uint32_t id) {
  for (auto& slot : headerSenders) {
    if (slot) continue;
    slot = std::make_unique<HeaderSender>();
    slot->id = id;
    BinaryWriter w;
    w.I32(list.fileCount);
    w.U8(list.LoadMode() ? 1 : 0);
    w.Zeros(3);
    Send(Build(MSG_GAME_HEADER_COUNT, w), id);
    // An empty list has nothing to send: the guest is asked to confirm at once.
    if (list.fileCount <= 0) RequestConfirmation(*slot);
    return;
  }
}

// A request is kept only while that guest's sender is active, and PumpHeaders answers it on a
// later pass.
void SetupRoom::QueueHeaderRequest(uint32_t id, int32_t index) {
  if (index < 0 || index >= list.fileCount) return;
  for (auto& slot : headerSenders)
    if (slot && slot->id == id && !slot->done) {
      slot->requested.Add(new int32_t(index));
      return;
    }
}

void SetupRoom::RemoveHeaderSender(uint32_t id) {
  for (auto& slot : headerSenders)
    if (slot && slot->id == id) slot.reset();
}

// Runs when a guest has confirmed that it holds the whole list, and brings it up to the host's
// present state.
void SetupRoom::CompleteHeaderSender(uint32_t id) {
  HeaderSender* sender = nullptr;
  for (auto& slot : headerSenders)
    if (slot && slot->id == id) sender = slot.get();
  // A repeated confirmation finds the sender done or gone and is ignored, so the state is sent
  // once per sender.
  if (!sender || sender->done) return;
  // The slot is only marked here; PumpHeaders frees it on its next pass.
  sender->done = true;
  // This has to go first: until it arrives the guest discards the filter, selection, set-up and
  // control messages that follow.
  Send(Empty(MSG_HEADERS_COMPLETE), id);
  Send(Ints(MSG_LIST_FILTER, {list.sizeFilter}), id);
  // The selection is a position in the filtered list, so the filter must be sent before it.
  Send(Ints(MSG_LIST_SELECT, {list.selected, list.scrollTop}), id);
  BinaryWriter w;
  game.setup.Write(w);
  Send(Build(MSG_GAME_SETUP, w), id);
  if (view_->OptionsShown()) Send(Ints(MSG_SETUP_CONTROL, {127}), id);
  else if (view_->ListShown()) Send(Ints(MSG_SETUP_CONTROL, {126}), id);
  // The difficulty travels as a button press: difficulty 2 becomes 107, within the 105-109 that a
  // guest accepts.
  Send(Ints(MSG_SETUP_CONTROL, {105 + std::min<int>(game.setup.difficulty, 4)}), id);
  SendPlayerTable(id);
  // Resolving conflicts may change the choices of people already at the table, so the results go
  // to everyone and not just to the new guest.
  setup.ResolveHeroConflicts();
  SendHeroChoices();
}

// Slot 0 is left out, and so are free slots and people without a colour.
void SetupRoom::SendHeroChoices() {
  for (int i = 1; i < MAX_SETUP_PLAYERS; ++i) {
    const SetupPlayerSlot& s = setup.players[static_cast<size_t>(i)];
    if (s.playerId != 0 && s.colour >= 0) SendSlot(s.colour, s.heroChoice);
  }
}

void SetupRoom::SendPlayerTable(uint32_t to) { Send(BuildPlayerTableMsg(setup.players, setup.colourRecords), to, true); }

void SetupRoom::SendGameSetup() {
  BinaryWriter w;
  game.setup.Write(w);
  Send(Build(MSG_GAME_SETUP, w), DPID_ALLPLAYERS);
}

void SetupRoom::SendControl(int id) { Send(Ints(MSG_SETUP_CONTROL, {id}), DPID_ALLPLAYERS); }
void SetupRoom::SendListSort(int column, int descending) {
  Send(Ints(MSG_LIST_SORT, {column, descending}), DPID_ALLPLAYERS);
}
void SetupRoom::SendListFilter(int size) { Send(Ints(MSG_LIST_FILTER, {size}), DPID_ALLPLAYERS); }
void SetupRoom::SendListSelect(int selected, int scrollTop) {
  Send(Ints(MSG_LIST_SELECT, {selected, scrollTop}), DPID_ALLPLAYERS);
}
void SetupRoom::SendStartOption(int colour, int town) {
  Send(Ints(MSG_PLAYER_START_OPTION, {colour, town}), DPID_ALLPLAYERS);
}
void SetupRoom::SendSlot(int colour, int heroChoice) { Send(Ints(MSG_PLAYER_SLOT, {colour, heroChoice}), DPID_ALLPLAYERS); }
void SetupRoom::SendSlotRequest(int step) { Send(Ints(MSG_PLAYER_SLOT_REQUEST, {step}), DPID_ALLPLAYERS); }
void SetupRoom::SendOption(int colour, int bonus) { Send(Ints(MSG_PLAYER_OPTION, {colour, bonus}), DPID_ALLPLAYERS); }

// ---- The guest's side of the list ------------------------------------------------------------

void SetupRoom::OnHeaderCount(const NetMsg& msg) {
  // Resets the guest's list to blank entries and waits for the real ones. Until the list is
  // complete, DispatchSetupMsg lets through only the messages needed to fetch it.
  BinaryReader r = BodyReader(msg);
  const int32_t count = r.I32();
  const uint8_t loadModeByte = r.U8();
  if (!r.Ok()) return;
  list.listLoaded = false;
  headersPending = true;
  (void)loadModeByte;  // the guest's window opened in the host's mode; the list keeps its own
  // At least one entry is kept even for a count of 0, so that the selected position 0 exists; the
  // upper limit bounds what a received number can allocate.
  list.fileCount = std::clamp(count, 1, MAX_SETUP_LIST_ENTRIES);
  list.entries.assign(static_cast<size_t>(list.fileCount), BlankScenarioListEntry());
  // During the transfer order also records what has arrived: -1 means still missing, and a
  // received entry gets its own index.
  list.order.assign(static_cast<size_t>(std::max(list.fileCount, 2)), -1);
  // A host with an empty list sends nothing: its one blank entry stands as received.
  if (count <= 0) list.order[0] = 0;
  list.visibleRows = std::min(listRowCount, list.fileCount);
  list.entryCount = list.fileCount;
  list.scrollTop = 0;
  list.selected = 0;
  list.sizeFilter = 0;
}

void SetupRoom::OnGameHeader(const NetMsg& msg) {
  BinaryReader r = BodyReader(msg);
  const int32_t index = r.I32();
  if (!r.Ok() || index < 0 || index >= list.fileCount || index >= static_cast<int32_t>(list.entries.size())) return;
  ScenarioListEntry entry;
  // A damaged entry leaves its place at -1, so RequestMissingHeaders asks for it later.
  if (!entry.Read(r)) return;
  list.entries[static_cast<size_t>(index)] = std::move(entry);
  list.order[static_cast<size_t>(index)] = index;
}

void SetupRoom::OnGameFileMsg(const NetMsg& msg) {
  // Short entries count only while a transfer is running; a late one must not overwrite a finished
  // list.
  if (list.fileCount <= 0 || list.entries.empty() || !headersPending) return;
  BinaryReader r = BodyReader(msg);
  const int32_t index = r.I32();
  const std::string name = BoundedText(r.View(GAME_FILE_NAME_SIZE));
  std::array<int32_t, 8> towns{};
  for (int32_t& t : towns) t = r.I32();
  uint64_t fileTime = r.U32();
  fileTime |= uint64_t{r.U32()} << 32;
  if (!r.Ok() || index < 0 || index >= list.fileCount) return;
  bool townsOk = true;
  for (int32_t t : towns) townsOk = townsOk && t >= -1 && t < 8;
  const uint32_t from = static_cast<uint32_t>(msg.SenderId());
  // The name comes from another machine, so it is checked before it is used to open a file here.
  // Town values must lie in -1 to 7.
  if (townsOk && name.size() <= GAME_FILE_NAME_MAX && platform::IsSafeFileName(name)) {
    auto scratch = std::make_unique<Game>();
    ScenarioListEntry entry;
    // The local file replaces the transfer only if it can be read, has the host's file time and
    // has the startable header version. The towns are still taken from the host, whose values may
    // differ from those in the file.
    if (list.ReadEntry(name, entry, *scratch) == 0 && entry.fileTime == fileTime &&
        entry.header.version == HEADER_VERSION_OK) {
      entry.setup.townType = towns;
      list.entries[static_cast<size_t>(index)] = std::move(entry);
      list.order[static_cast<size_t>(index)] = index;
      return;
    }
  }
  // Any mismatch ends in a request for the whole entry; its place stays at -1 until that arrives.
  Send(Ints(MSG_HEADER_REQUEST, {index}), from);
}

// Returns true while something is missing. The caller confirms only on false, so a guest cannot
// confirm an incomplete list.
bool SetupRoom::RequestMissingHeaders(uint32_t hostId) {
  bool any = false;
  for (int i = 0; i < list.fileCount && i < static_cast<int>(list.order.size()); ++i) {
    if (list.order[static_cast<size_t>(i)] != -1) continue;
    Send(Ints(MSG_HEADER_REQUEST, {i}), hostId);
    any = true;
  }
  return any;
}

// Setting listLoaded opens the way for the remaining set-up messages. The first entry is applied
// to the game at once, and the host's own selection follows in a later message.
void SetupRoom::OnHeadersComplete() {
  list.listLoaded = true;
  list.scrollTop = 0;
  list.selected = 0;
  headersPending = false;
  if (chatPanelShown) view_->ShowChatView(true);
  if (list.entryCount > 0) list.ApplySelectedEntry();
  view_->RedrawRoom();
}

void SetupRoom::OnGameSetup(const NetMsg& msg) {
  BinaryReader r = BodyReader(msg);
  GameSetup received;
  // The values are read into a local set-up and checked first, so a bad message changes neither
  // the game nor the slider.
  if (!received.Read(r) || received.frontEndSetting > TURN_DURATION_NO_LIMIT || received.difficulty > 4) return;
  game.setup = received;
  list.turnDurationIndex = received.frontEndSetting;
  view_->SetTurnDuration(received.frontEndSetting);
  view_->RedrawRoom();
}

void SetupRoom::OnListSelect(const NetMsg& msg) {
  BinaryReader r = BodyReader(msg);
  const int32_t selected = r.I32();
  const int32_t scrollTop = r.I32();
  if (!r.Ok()) return;
  // The last allowed top row leaves a full page: 30 entries with 18 rows give 12, and a list
  // shorter than a page gives 0.
  const int lastTop = std::max(0, list.entryCount - listRowCount);
  list.scrollTop = std::clamp(scrollTop, 0, lastTop);
  // A selection of -1 clears it. One beyond the list is ignored, though the scroll position still
  // changes.
  if (selected >= -1 && selected < list.entryCount) list.SelectEntry(selected, true);
  view_->RedrawRoom();
}

// The old host's list no longer counts, so the guest returns to the waiting state and stays there
// until the new host has sent its own.
void SetupRoom::OnSetupNewHost(const NetMsg& msg) {
  BinaryReader r = BodyReader(msg);
  const uint32_t id = r.U32();
  list.listLoaded = false;
  headersPending = true;
  if (chatPanelShown) view_->ShowChatView(false);
  list.scrollTop = 0;
  list.selected = 0;
  view_->ShowGuestWaiting();
  chatPanelShown = true;
  std::string name = r.Ok() ? NameOf(id) : std::string();
  if (name.empty()) name = "????????????";
  // The finished text is passed through "%s", so a percent sign in a player's name is not taken as
  // a format.
  chatLog.AddSystemLine("%s", FormatText(GeneralText(TEXT_SETUP_NEW_HOST), name.c_str()).c_str());
  view_->RefreshChat();
  view_->RedrawRoom();
}

// ---- Both sides ------------------------------------------------------------------------------

void SetupRoom::OnNewPlayerMsg(const NetMsg& msg) {
  BinaryReader r = BodyReader(msg);
  const int32_t id = r.I32();
  const std::string name = BoundedText(r.View(SETUP_NAME_SIZE));
  const std::string version = BoundedText(r.View(SETUP_VERSION_SIZE));
  if (!r.Ok() || id == 0) return;
  const uint32_t sender = static_cast<uint32_t>(msg.SenderId());
  // Only the host judges versions. It returns before the joiner is added, so a rejected one takes
  // no slot and receives no headers.
  if (IsHost() && VersionRejected(productVersion, version)) {
    BinaryWriter w;
    w.FixedString(Trimmed(productVersion, SETUP_VERSION_SIZE), SETUP_VERSION_SIZE);
    w.FixedString(Trimmed(GeneralText(TEXT_SETUP_VERSION), SETUP_FORMAT_SIZE - 1), SETUP_FORMAT_SIZE);
    Send(Build(MSG_INCOMPATIBLE_VERSION, w), sender);
    return;
  }
  // Guests add the newcomer too, so everybody's table and chat show the name without waiting for
  // the host's table.
  setup.AddSetupPlayer(id, name);
  if (chatPanelShown) view_->RebuildNameColumns();
  if (IsHost() && networkGameFlag) {
    AddHeaderSender(sender);
    SetupPlayerSlot* joiner = setup.FindSlotById(id);
    // With the options panel open, the people at the table keep their colours and the joiner gets
    // the first free one. Otherwise the colours are dealt afresh for everyone.
    if (view_->OptionsShown()) {
      if (joiner) joiner->colour = FreeColourForJoiner();
      view_->RedrawRoom();
    } else {
      setup.AssignDefaultColours();
    }
    SendPlayerTable(DPID_ALLPLAYERS);
  }
  chatLog.AddPlayerJoinedLine("%s", FormatText(GeneralText(TEXT_SETUP_JOINED), name.c_str()).c_str());
  view_->RefreshChat();
}

// Takes the lowest colour that nobody holds and a human may play; in a loaded game a defeated
// colour is passed over. If 0 is held and 1 is for the computer only, the joiner gets 2 when that
// is open. With none left the result is -1, no colour.
int SetupRoom::FreeColourForJoiner() const {
  for (int colour = 0; colour < MAX_PLAYERS; ++colour) {
    if (setup.FindSlotByColour(colour) || !game.scenarioHeader.players[colour].human) continue;
    if (list.LoadMode() && game.playerDefeated[colour]) continue;
    return colour;
  }
  return -1;
}

void SetupRoom::OnPlayerTable(const NetMsg& msg) {
  BinaryReader r = BodyReader(msg);
  std::array<SetupPlayerSlot, MAX_SETUP_PLAYERS> people, colours;
  // The whole table is read and checked before anything is changed, so a short or contradictory
  // message leaves the room as it was.
  for (SetupPlayerSlot& s : people)
    if (!s.Read(r)) return;
  for (SetupPlayerSlot& s : colours)
    if (!s.Read(r)) return;
  // One colour is held by one person at most.
  std::array<bool, MAX_PLAYERS> held{};
  for (const SetupPlayerSlot& s : people) {
    if (s.playerId == 0 || s.colour < 0) continue;
    if (held[static_cast<size_t>(s.colour)]) return;
    held[static_cast<size_t>(s.colour)] = true;
  }
  view_->RebuildNameColumns();
  // All colours are cleared first, so a person the host's table no longer lists cannot go on
  // holding one.
  for (SetupPlayerSlot& s : setup.players) s.colour = -1;
  for (const SetupPlayerSlot& s : people) {
    if (s.playerId == 0) continue;
    if (!setup.FindSlotById(s.playerId)) {
      setup.AddSetupPlayer(s.playerId, s.name);
      view_->RebuildNameColumns();
    }
    // The slot is looked up again because the person may just have been added, and a null result
    // is tolerated.
    if (SetupPlayerSlot* local = setup.FindSlotById(s.playerId)) *local = s;
  }
  setup.colourRecords = colours;
  for (int colour = 0; colour < MAX_PLAYERS; ++colour)
    view_->SetHandicapText(colour, setup.RecordOfColour(colour).handicap);
  // While the headers are still coming the selected scenario has not been applied, so the hero
  // candidates and the redraw are left for later.
  if (headersPending) return;
  setup.ComputeHeroCandidates();
  view_->RedrawRoom();
}

void SetupRoom::OnPlayerDropped(const NetMsg& msg) {
  const uint32_t id = static_cast<uint32_t>(msg.SenderId());
  std::string name;
  // Free slots hold id 0, so a message with sender 0 would otherwise match every one of them.
  if (id != 0)
    for (SetupPlayerSlot& s : setup.players)
      if (static_cast<uint32_t>(s.playerId) == id) {
        // The name is saved before the slot is cleared, since the chat line below needs it.
        name = s.name;
        s.playerId = 0;
        s.colour = s.townChoice = s.heroChoice = -1;
        s.name.clear();
      }
  // Stops the header transfer as well, or the pump would go on sending to someone who has left.
  RemoveHeaderSender(id);
  if (!name.empty()) chatLog.AddPlayerLeftLine("%s", FormatText(GeneralText(TEXT_SETUP_LEFT), name.c_str()).c_str());
  view_->RebuildNameColumns();
  view_->RefreshChat();
  view_->RedrawRoom();
}

// Turns this guest into the host. The others are told first, so that they drop the old list before
// the new counts reach them.
void SetupRoom::TakeOverAsHost() {
  chatLog.AddSystemLine("%s", GeneralText(TEXT_BECAME_HOST));
  view_->RefreshChat();
  Send(Ints(MSG_SETUP_NEW_HOST, {static_cast<int32_t>(localNetworkId)}), DPID_ALLPLAYERS);
  setup.kind = TABLE_NETWORK_HOST;
  headersPending = false;
  // The list is read again from this machine's own folder, now that it hosts.
  view_->ShowHostControls();
  list.scrollTop = 0;
  list.turnDurationIndex = std::min<int>(game.setup.frontEndSetting, TURN_DURATION_NO_LIMIT);
  list.SelectEntry(0, false);
  // The senders are rebuilt only after the list is in place, because AddHeaderSender announces its
  // fileCount right away. Every other person then receives the whole list anew.
  for (auto& slot : headerSenders) slot.reset();
  for (const SetupPlayerSlot& s : setup.players)
    if (s.playerId != 0 && static_cast<uint32_t>(s.playerId) != localNetworkId)
      AddHeaderSender(static_cast<uint32_t>(s.playerId));
  view_->RedrawRoom();
}

void SetupRoom::ShowPingReply(uint32_t id, const std::string& text) {
  const std::string name = NameOf(id);
  if (name.empty()) return;
  chatLog.Add("%s: %s", name.c_str(), text.c_str());
  view_->RefreshChat();
}

SetupPlayerSlot* SetupRoom::ColourRecord(int colour) {
  if (colour < 0 || colour >= MAX_PLAYERS) return nullptr;
  return &setup.RecordOfColour(colour);
}

// Accepts -1 or an index below the holder's candidateCount: with 3 candidates, -1 to 2. A colour
// that nobody holds is ignored.
void SetupRoom::SetHeroChoice(int colour, int choice) {
  SetupPlayerSlot* holder = colour >= 0 && colour < MAX_PLAYERS ? setup.FindSlotByColour(colour) : nullptr;
  if (!holder || choice < -1 || choice >= holder->candidateCount) return;
  holder->heroChoice = choice;
  view_->RedrawRoom();
}

// A guest asks only for a step forward or back. The host works out the resulting choice, sends it
// to all and applies it here, so everyone ends with the same hero.
void SetupRoom::OnSlotRequest(const NetMsg& msg) {
  if (!IsHost()) return;
  BinaryReader r = BodyReader(msg);
  const int32_t step = r.I32();
  SetupPlayerSlot* s = msg.SenderId() != 0 ? setup.FindSlotById(msg.SenderId()) : nullptr;
  // The sender can step only its own colour, which is taken from its slot and not from the
  // message.
  if (!r.Ok() || (step != 1 && step != -1) || !s || s->colour < 0 || s->candidateCount == 0) return;
  const int choice = setup.NextHeroChoice(*s, s->colour, step > 0);
  SendSlot(s->colour, choice);
  SetHeroChoice(s->colour, choice);
}

bool SetupRoom::OnGameTransmitStart(const NetMsg& msg, bool& close) {
  if (!MaySendGame(msg, false)) return false;
  list.listLoaded = true;
  // At a hot seat the first slot stands for the local person, since no network id identifies one.
  const SetupPlayerSlot* local = setup.kind == TABLE_HOT_SEAT ? &setup.players[0] : setup.LocalSlot();
  // Without a colour there is nobody to play in the arriving game, so this person leaves the
  // session before the message is shown and close is set.
  if (local && local->colour < 0) {
    view_->LeaveSession();
    close = true;
    view_->ShowMessage(GeneralText(TEXT_SETUP_NO_COLOUR));
    return true;
  }
  if (view_->ReceiveGame(msg)) return true;
  view_->EndProgram(TEXT_SESSION_LOST);
  return true;
}

// The version and the text format both come from the host. IncompatibleVersionText checks that
// format before using it. Both fields are read before leaving, so a short message does not end the
// session.
bool SetupRoom::OnIncompatibleVersion(const NetMsg& msg, bool& close) {
  BinaryReader r = BodyReader(msg);
  const std::string hostVersion = BoundedText(r.View(SETUP_VERSION_SIZE));
  const std::string format = BoundedText(r.View(SETUP_FORMAT_SIZE));
  if (!r.Ok()) return false;
  view_->LeaveSession();
  view_->ShowMessage(IncompatibleVersionText(format, GeneralText(TEXT_SETUP_VERSION), productVersion, hostVersion));
  close = true;
  return true;
}

// Handles one message and takes ownership of it. True means that the set-up phase is over, through
// the game's arrival, a version conflict or a lost session; false means that it goes on, whether
// or not the message was used. close additionally asks for the window to be closed.
bool SetupRoom::DispatchSetupMsg(NetMsgPtr msg, bool& close) {
  if (!msg) return false;
  const int32_t type = msg->Type();
  if (!list.listLoaded) {
    static constexpr int32_t beforeList[] = {MSG_GAME_TRANSMIT_START, MSG_CHAT, MSG_PLAYER_DROPPED, MSG_NEW_HOST,
                                             MSG_GAME_HEADER, MSG_GAME_HEADER_COUNT, MSG_HEADERS_COMPLETE,
                                             MSG_GAME_FILE, MSG_PLAYER_TABLE, MSG_CONFIRM_REQUEST, MSG_GAME_STARTING,
                                             MSG_INCOMPATIBLE_VERSION, MSG_SETUP_PING, MSG_SETUP_PING_REPLY,
                                             MSG_SESSION_LOST};
    // Types outside the table are dropped, not queued. The host sends the state they carry again
    // once the headers are complete.
    if (std::find(std::begin(beforeList), std::end(beforeList), type) == std::end(beforeList)) return false;
  }
  const uint32_t sender = static_cast<uint32_t>(msg->SenderId());
  // A person's own choices come only from people at the table.
  if ((type == MSG_PLAYER_SLOT_REQUEST || type == MSG_PLAYER_OPTION || type == MSG_PLAYER_START_OPTION) &&
      (sender == 0 || !setup.FindSlotById(static_cast<int32_t>(sender))))
    return false;
  BinaryReader r = BodyReader(*msg);
  switch (type) {
    case MSG_GAME_TRANSMIT_START:
      return OnGameTransmitStart(*msg, close);
    case MSG_CHAT: {
      const std::string name = NameOf(sender);
      // Chat from an id without a named slot is not shown.
      if (name.empty()) break;
      const std::string text = BoundedText(msg->Body());
      chatLog.Add("%s: %s", name.c_str(), text.c_str());
      view_->RefreshChat();
      break;
    }
    case MSG_PLAYER_DROPPED:
      OnPlayerDropped(*msg);
      break;
    case MSG_NEW_HOST:
      TakeOverAsHost();
      break;
    case MSG_GAME_HEADER:
      OnGameHeader(*msg);
      break;
    case MSG_GAME_HEADER_COUNT:
      OnHeaderCount(*msg);
      break;
    case MSG_HEADERS_COMPLETE:
      OnHeadersComplete();
      break;
    case MSG_GAME_SETUP:
      OnGameSetup(*msg);
      break;
    case MSG_LIST_SELECT:
      OnListSelect(*msg);
      break;
    case MSG_MAP_HEADER:
      game.ResetState();
      break;
    case MSG_HEADER_REQUEST: {
      const int32_t index = r.I32();
      if (r.Ok()) QueueHeaderRequest(sender, index);
      break;
    }
    case MSG_GAME_FILE:
      OnGameFileMsg(*msg);
      break;
    case MSG_LIST_SORT: {
      const int32_t column = r.I32();
      const int32_t descending = r.I32();
      if (!r.Ok() || column < SORT_BY_NAME || column > SORT_BY_LOSS) break;
      // The direction is set before sorting, because SortList takes only the column. Any non-zero
      // value counts as descending.
      list.sortDescending = descending != 0;
      list.SortList(column, true, true);
      break;
    }
    case MSG_LIST_FILTER: {
      const int32_t size = r.I32();
      // Only "all" and the four standard map sizes are accepted as a filter.
      if (r.Ok() && (size == 0 || size == 36 || size == 72 || size == 108 || size == 144)) list.FilterBySize(size);
      break;
    }
    case MSG_PLAYER_SLOT_REQUEST:
      OnSlotRequest(*msg);
      break;
    case MSG_PLAYER_SLOT: {
      const int32_t colour = r.I32();
      const int32_t choice = r.I32();
      if (r.Ok()) SetHeroChoice(colour, choice);
      break;
    }
    case MSG_PLAYER_OPTION: {
      const int32_t colour = r.I32();
      const int32_t bonus = r.I32();
      SetupPlayerSlot* record = ColourRecord(colour);
      // ColourRecord gives null for a colour outside the table, so an unknown colour is ignored
      // just like a bonus out of range.
      if (!r.Ok() || !record || bonus < BONUS_ARTIFACT || bonus > BONUS_RANDOM) break;
      record->startingBonus = bonus;
      view_->RedrawRow(colour);
      break;
    }
    case MSG_SETUP_NEW_HOST:
      OnSetupNewHost(*msg);
      break;
    case MSG_PLAYER_TABLE:
      OnPlayerTable(*msg);
      break;
    case MSG_NEW_PLAYER:
      OnNewPlayerMsg(*msg);
      break;
    case MSG_CONFIRM_REQUEST:
      // The confirmation is sent only when no entry is missing. Otherwise the requests just sent
      // make the host resend and ask again.
      if (!RequestMissingHeaders(sender)) Send(Empty(MSG_HEADER_CONFIRM), sender);
      break;
    case MSG_HEADER_CONFIRM:
      CompleteHeaderSender(sender);
      break;
    case MSG_SETUP_CONTROL: {
      // Only the host's presses that a guest mirrors: difficulty, the two panels, handicaps.
      const int32_t id = r.I32();
      // Any other id is ignored, so a message cannot press further buttons in this window.
      if (r.Ok() && ((id >= 105 && id <= 109) || id == 126 || id == 127 || (id >= 203 && id <= 210)))
        view_->ReplayPress(id);
      break;
    }
    case MSG_PLAYER_START_OPTION: {
      const int32_t colour = r.I32();
      const int32_t town = r.I32();
      SetupPlayerSlot* record = ColourRecord(colour);
      if (!r.Ok() || !record || town < -1 || town > 7) break;
      record->townChoice = town;
      // A hero chosen for the old town need not fit the new one, so the choice is dropped before
      // the candidates are worked out and conflicts resolved.
      record->heroChoice = -1;
      setup.ComputeHeroCandidates();
      setup.ResolveHeroConflicts();
      view_->RedrawRow(colour);
      break;
    }
    case MSG_GAME_STARTING: {
      NetMsgPtr held = view_->RunStartWait(sender);
      // The wait can end with a message it could not handle itself. That one is dispatched as if
      // it had just arrived, and its result becomes the result of this call.
      if (held) return DispatchSetupMsg(std::move(held), close);
      break;
    }
    case MSG_INCOMPATIBLE_VERSION:
      return OnIncompatibleVersion(*msg, close);
    case MSG_SETUP_PING: {
      const int32_t clock = r.I32();
      // The sender's clock value is returned unchanged, so the sender measures the round trip on
      // its own clock and the two machines need not agree on the time.
      if (r.Ok()) Send(Ints(MSG_SETUP_PING_REPLY, {clock}), sender);
      break;
    }
    case MSG_SETUP_PING_REPLY: {
      const int32_t clock = r.I32();
      int32_t elapsed = 0;
      // PingAnswerTime compares the returned clock with the present time and can refuse the value,
      // in which case no line is shown.
      if (!r.Ok() || !PingAnswerTime(static_cast<uint32_t>(clock), platform::TimeGetTime(), elapsed)) break;
      ShowPingReply(sender, FormatText(GeneralText(TEXT_SETUP_PING), elapsed));
      break;
    }
    case MSG_SESSION_LOST:
      view_->EndProgram(TEXT_SESSION_LOST);
      return true;
    default:
      break;
  }
  return false;
}
