// TSmallTownDialog: the frame the blacksmith and the shipyard share: a 329x388 standard dialog
// at (235, 106) with its picture recoloured to the local player, a title and a text line, an
// animated picture that steps at most every 100 ms, a status line, and Buy and Cancel buttons
// that close it (Enter and Esc). Buy is disabled on a turn that is not a human's at this
// machine, and made inactive (no hit, not active) when the purchase is not open to the player.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/TStandardDialog.h"
#include "town/TownDialogCommon.h"

class TButton;
class TSpriteWidget;
class TTextWidget;

class TSmallTownDialog : public TStandardDialog {
 public:
  enum : int {
    X = 235,
    Y = 106,
    WIDTH = 329,
    HEIGHT = 388,
    BACKGROUND = 0,
    TITLE = 1,
    TEXT_LINE = 2,
    ANIMATION = 6,
    STATUS_PICTURE = 7,
    STATUS_LINE = 8,
    BUY = 30722,
    CANCEL = 30721,
    ANIMATION_STEP_MS = 100,
  };

  ~TSmallTownDialog() override;

  int HandleEvent(InputEvent& event) override;

  // The status text over a control.
  virtual std::string StatusTextFor(int id) const = 0;
  // A right-click on a control; nothing by default.
  virtual void OnRightClick(int id) { (void)id; }

  // True when Buy can be pressed: active, not kept from hits, not disabled.
  bool BuyOpen() const;
  TTextWidget* StatusLine() const { return statusLine_; }
  TSpriteWidget* Animation() const { return animation_; }

 protected:
  explicit TSmallTownDialog(const char* backgroundPicture);
  // Adds the status bar and the two buttons, attaches every control, applies the caption
  // category, recolours the picture, disables Buy unless a human at this machine plays, and
  // makes it inactive unless `buyOpen`. The last step of a derived constructor.
  void Finish(TSpriteWidget* animation, int captionCategory, bool buyOpen);

 private:
  void StepAnimation();

  TSpriteWidget* animation_ = nullptr;
  TTextWidget* statusLine_ = nullptr;
  TButton* buy_ = nullptr;
  StatusHover hover_;
  uint32_t nextAnimationTime_ = 0;
};
