/*
 * Collects the names of two to eight players from a ring of edit boxes and leaves them in the
 * global hotSeatNames. Each key typed in a field runs UpdateOkButton, which counts the filled
 * fields and enables or disables OK. A click on OK turns the fields into a fresh HotSeatNames
 * record, while Cancel leaves the global as it was; both set the window manager's result and ask
 * for the dialog to close.
 */
#include "frontend/THotSeatNamesDialog.h"

#include <algorithm>
#include <cstring>

#include "engine/core/ScanCodes.h"
#include "engine/gfx/Font.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TTextWidget.h"
#include "frontend/MultiplayerHelp.h"
#include "frontend/TLinkedEditBox.h"

std::unique_ptr<HotSeatNames> hotSeatNames;

namespace {

constexpr const char* SMALL_FONT = "smalfont.fnt";
constexpr int HELP_NAME_FIELD = 490;
constexpr int HELP_OK = 491;
constexpr int HELP_CANCEL = 492;
constexpr int TITLE_COLOUR = 8;
constexpr int TEXT_COLOUR = 1;

}  // namespace

// The slot is zeroed and at most 20 bytes are copied, so a terminating zero always remains: a name
// of 25 bytes keeps its first 20. List relies on that zero.
bool HotSeatNames::Add(const std::string& name) {
  if (count >= HOT_SEAT_MAX_NAMES) return false;
  auto& slot = names[static_cast<size_t>(count++)];
  slot.fill('\0');
  std::memcpy(slot.data(), name.data(), std::min(name.size(), slot.size() - 1));
  return true;
}

std::vector<std::string> HotSeatNames::List() const {
  std::vector<std::string> list;
  // The clamp keeps the loop inside the array even if count holds a value out of range.
  for (int i = 0; i < std::clamp(count, 0, HOT_SEAT_MAX_NAMES); ++i) list.emplace_back(names[static_cast<size_t>(i)].data());
  return list;
}

THotSeatNamesDialog::THotSeatNamesDialog(const std::string& firstName)
    : TStandardDialog(218, 96, 363, 407, WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW) {
  Own(new TPicture(0, 0, 363, 407, HOT_SEAT_PICTURE, "muhotsea.pcx", 0));
  Own(new TTextWidget(0, 30, 363, 150, GeneralText(TEXT_HOT_SEAT_TITLE), "bigfont.fnt", TITLE_COLOUR, HOT_SEAT_TITLE,
                      TEXT_ALIGN_CENTRE, 0));
  const HelpTextPair nameHelp = MultiplayerHelpRow(HELP_NAME_FIELD);
  for (int i = 0; i < HOT_SEAT_MAX_NAMES; ++i) {
    fields[static_cast<size_t>(i)] = Own(new TLinkedEditBox(59, 82 + 30 * i, 281, 18, HOT_SEAT_NAME_SIZE,
                                                            i == 0 ? firstName.c_str() : "", SMALL_FONT,
                                                            HOT_SEAT_FIRST_FIELD + i));
    fields[static_cast<size_t>(i)]->SetTexts(nameHelp.caption, nameHelp.help, true);
  }
  // Linking needs a second pass because each field points to the next, which must already exist.
  // The remainder closes the ring: for field 7, (7 + 1) % 8 gives field 0.
  for (int i = 0; i < HOT_SEAT_MAX_NAMES; ++i) {
    TLinkedEditBox* field = fields[static_cast<size_t>(i)];
    field->LinkTo(fields[static_cast<size_t>((i + 1) % HOT_SEAT_MAX_NAMES)]);
    field->afterKey = [this] { UpdateOkButton(); };
  }
  auto* ok = Own(new TButton(95, 338, 64, 32, HOT_SEAT_OK, "mubchck.def", 0, 1, false, SCAN_ENTER, 0));
  auto* cancel = Own(new TButton(205, 338, 64, 32, HOT_SEAT_CANCEL, "mubcanc.def", 0, 1, false, SCAN_ESCAPE, 0));
  ok->SetTexts(MultiplayerHelpRow(HELP_OK).caption, nullptr, true);
  cancel->SetTexts(MultiplayerHelpRow(HELP_CANCEL).caption, nullptr, true);
  status_ = Own(new TTextWidget(10, 382, 363 - 20, 18, "", SMALL_FONT, TEXT_COLOUR, HOT_SEAT_STATUS,
                                TEXT_ALIGN_CENTRE | TEXT_ALIGN_VCENTRE, 0));
  AttachAllWidgets();
  ok->SetEnabled(false);
  SetFocus(HOT_SEAT_FIRST_FIELD);
  for (TLinkedEditBox* field : fields) field->EnableCaret(true);
  // Sets OK from the initial texts. Only the first field can hold a name here, so OK stays
  // disabled until a second one is filled.
  UpdateOkButton();
}

THotSeatNamesDialog::~THotSeatNamesDialog() { DeleteWidgets(); }

void THotSeatNamesDialog::UpdateOkButton() {
  const auto filled = std::count_if(fields.begin(), fields.end(), [](const TLinkedEditBox* f) { return f && !f->Text().empty(); });
  if (TWidget* ok = FindWidget(HOT_SEAT_OK)) ok->SetEnabled(filled >= 2);
  // The constructor calls this before the dialog is on screen, so drawing waits until it is shown.
  if (shown) Redraw(true, -ALL_IDS, ALL_IDS);
}

// Gaps close up: names in fields 0 and 3 become entries 0 and 1. There are as many fields as
// record slots, so Add cannot run out of room.
std::unique_ptr<HotSeatNames> THotSeatNamesDialog::CollectNames() const {
  auto record = std::make_unique<HotSeatNames>();
  for (const TLinkedEditBox* field : fields)
    if (field && !field->Text().empty()) record->Add(field->Text());
  return record;
}

int THotSeatNamesDialog::OnButtonClick(int id, bool* close) {
  if (id == HOT_SEAT_OK) {
    // The assignment frees any earlier record that nobody has taken.
    hotSeatNames = CollectNames();
    if (heroWindowManager) heroWindowManager->resultId = MESSAGE_BOX_OK;
    *close = true;
  } else if (id == HOT_SEAT_CANCEL) {
    if (heroWindowManager) heroWindowManager->resultId = MESSAGE_BOX_CANCEL;
    *close = true;
  }
  // Other ids leave both close and the result untouched, so the dialog stays open.
  return 1;
}
