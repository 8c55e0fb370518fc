/*
 * Drives volume rows and button groups by editing widget flags directly; a released marker passes
 * the device check, then updates the stored volume, the row and the sound manager, in that order.
 */
#include "frontend/OptionControls.h"

#include "engine/media/SoundManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TWindow.h"

namespace {
constexpr int TEXT_NO_SOUND_DEVICE = 151;
}

void ShowVolumeMarkers(TWindow& window, int firstMarker, int volume) {
  // All ten are hidden first because the previously shown step is not passed in.
  for (int i = 0; i < VOLUME_STEPS; ++i)
    if (TWidget* marker = window.FindWidget(firstMarker + i)) marker->flags &= static_cast<uint16_t>(~WIDGET_VISIBLE);
  if (auto* marker = dynamic_cast<TSpriteWidget*>(window.FindWidget(firstMarker + volume))) {
    marker->flags |= WIDGET_VISIBLE;
    marker->SetFrame(volume);
  }
}

void SelectInGroup(TWindow& window, int firstId, int lastId, int selectedId) {
  for (int id = firstId; id <= lastId; ++id)
    if (TWidget* button = window.FindWidget(id)) {
      if (id == selectedId)
        button->flags |= WIDGET_DIMMED;
      else
        button->flags &= static_cast<uint16_t>(~WIDGET_DIMMED);
    }
}

bool SetVolumeFromMarker(TWindow& window, int firstMarker, int step, int32_t& volume, int32_t* last, bool music,
                         const std::function<void(const char*)>& tell) {
  // Only a volume of 0 is refused, so without a driver a volume of 4 can still be moved to 7.
  if (volume == 0 && !(soundManager && soundManager->HasDriver())) {
    if (tell) tell(GeneralText(TEXT_NO_SOUND_DEVICE));
    return false;
  }
  volume = step;
  if (last) *last = step;
  ShowVolumeMarkers(window, firstMarker, step);
  if (soundManager) {
    if (music)
      soundManager->RefreshMusic();
    else
      soundManager->ApplySoundVolume();
  }
  return true;
}
