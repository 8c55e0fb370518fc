// The controls that the options dialogs share: a row of ten volume markers, of which only the
// one of the current step shows, and a group of buttons of which the selected one is dimmed
// (its dimmed frame is the selected look, and a dimmed button takes no press).
#pragma once

#include <cstdint>
#include <functional>

class TWindow;

constexpr int VOLUME_STEPS = 10;

// Shows the marker firstMarker + volume at its frame and hides the other nine.
void ShowVolumeMarkers(TWindow& window, int firstMarker, int volume);
// Dims selectedId and undims the other ids of firstId..lastId.
void SelectInGroup(TWindow& window, int firstId, int lastId, int selectedId);
// The player released marker firstMarker + step of a volume row. Without a sound device a volume
// at 0 stays there: the no-sound text (general text 151) goes to `tell` and the answer is
// false. Otherwise the volume (and `last`, when given) becomes the step, the row shows it and the
// sound manager applies it (the music's volume, or the samples').
bool SetVolumeFromMarker(TWindow& window, int firstMarker, int step, int32_t& volume, int32_t* last, bool music,
                         const std::function<void(const char*)>& tell);
