// THotSeatNamesDialog: the names of the players who share this machine in a hot-seat game:
// eight name fields linked in a ring (the last field's next is the first), OK and Cancel. The
// first field starts with the name typed in the multiplayer menu and has the focus. OK is
// enabled exactly when at least two fields hold a name; it fills a new `hotSeatNames` record
// with the non-empty names in the order of the fields and closes with 30722; Cancel closes with
// 30721. The scenario selection window seats the names at its table. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/TStandardDialog.h"

class TLinkedEditBox;
class TTextWidget;

constexpr int HOT_SEAT_MAX_NAMES = 8;
constexpr int HOT_SEAT_NAME_SIZE = 21;  // 20 characters and the terminating zero
constexpr int TEXT_HOT_SEAT_TITLE = 447;

// The names of a hot-seat table, in the order of the dialog's fields.
struct HotSeatNames {
  int32_t count = 0;  // at most 8
  std::array<std::array<char, HOT_SEAT_NAME_SIZE>, HOT_SEAT_MAX_NAMES> names{};

  // Adds a name (cut to 20 characters) while there is room; false when there is none.
  bool Add(const std::string& name);
  std::vector<std::string> List() const;
};

// The names the hot-seat dialog accepted last; the selection window takes (and frees) them.
extern std::unique_ptr<HotSeatNames> hotSeatNames;

enum : int32_t {
  HOT_SEAT_PICTURE = 500,
  HOT_SEAT_FIRST_FIELD = 509,  // 509..516
  HOT_SEAT_STATUS = 518,
  HOT_SEAT_TITLE = 517,
  HOT_SEAT_OK = 519,
  HOT_SEAT_CANCEL = 520,
};

class THotSeatNamesDialog : public TStandardDialog {
 public:
  // `firstName`: the first field's text (the name typed in the multiplayer menu).
  explicit THotSeatNamesDialog(const std::string& firstName);
  ~THotSeatNamesDialog() override;

  int OnButtonClick(int id, bool* close) override;
  TTextWidget* GetStatusBar() override { return status_; }
  // OK is enabled exactly when two or more fields hold text; the dialog is redrawn.
  void UpdateOkButton();
  // The non-empty names in field order.
  std::unique_ptr<HotSeatNames> CollectNames() const;

  std::array<TLinkedEditBox*, HOT_SEAT_MAX_NAMES> fields{};

 private:
  TTextWidget* status_ = nullptr;
};
