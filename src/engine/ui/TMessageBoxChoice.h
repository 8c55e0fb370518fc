// TMessageBoxChoice: the outline around one component of a message box (a rectangle control of
// type 1024, id 30729 + the component's index). It reacts like a click area also while hidden,
// reporting press and release for the boxes whose components are choices; a right press shows
// the component's description instead. Its outline shows only on the selected choice.
#pragma once

#include "engine/ui/MessageBoxLayout.h"
#include "engine/ui/TRectWidget.h"

class TMessageBoxChoice : public TRectWidget {
 public:
  static constexpr int TYPE = 1024;

  TMessageBoxChoice(int x, int y, int width, int height, int id, int32_t colour, const MessageBoxComponent& item);

  // A right press shows the description and takes the click; anything else reports as usual.
  bool OnPress(bool down, bool right) override;

  int32_t kind;
  int32_t value;
};
