// TTwoFieldDialog: the small dialog of the multiplayer menu that asks for two texts: a game name
// and an optional password when hosting, the password of a session that needs one when joining
// (the first field then shows the game's name and cannot be edited), and a host's address when
// searching. Its two fields are linked both ways (TLinkedEditBox). OK (Enter) closes it with
// 30722 unless the first field is active and empty; Cancel (Esc) closes it with 30721. The
// password field shows stars; the caller wipes the texts once it has used them. Main thread only.
#pragma once

#include <string>

#include "engine/ui/TStandardDialog.h"

class TLinkedEditBox;
class TTextWidget;

enum : int32_t {
  TWO_FIELD_PICTURE = 500,
  TWO_FIELD_FIRST = 501,
  TWO_FIELD_SECOND = 502,
  TWO_FIELD_OK = 505,
  TWO_FIELD_CANCEL = 506,
  TWO_FIELD_STATUS = 507,
};

// General texts of the two-field dialog.
constexpr int TEXT_DEFAULT_GAME_NAME = 453;
constexpr int TEXT_PASSWORD_LABEL = 454;
constexpr int TEXT_SEARCH_ADDRESS_LABEL = 179;
constexpr int TEXT_SEARCH_HINT = 462;
constexpr int TWO_FIELD_LENGTH = 20;  // the fields' length limit: 19 characters

class TTwoFieldDialog : public TStandardDialog {
 public:
  enum class Use { Host, JoinWithPassword, Search };

  // `gameName`: the first field's text when joining (the game name part of the session name).
  explicit TTwoFieldDialog(Use use, const std::string& gameName = "");
  ~TTwoFieldDialog() override;

  int OnButtonClick(int id, bool* close) override;
  TTextWidget* GetStatusBar() override { return status_; }
  // While the first field is active, OK is enabled exactly when that field holds text.
  virtual void UpdateOkButton();

  std::string FirstText() const;
  std::string SecondText() const;
  // Overwrites both fields' texts.
  void Wipe();

  TLinkedEditBox* first = nullptr;
  TLinkedEditBox* second = nullptr;
  const Use use;

 private:
  TTextWidget* status_ = nullptr;
};
