#include "engine/SoundSettings.h"

#include <atomic>

namespace soundsettings {

namespace {
// Defaults of the settings file until the settings object is wired in.
std::atomic<int> soundVolume{5};
std::atomic<int> musicVolume{5};
std::atomic<bool> binkVideo{false};
std::atomic<bool> firstTime{false};
}  // namespace

int SoundVolume() { return soundVolume; }
int MusicVolume() { return musicVolume; }
bool BinkVideo() { return binkVideo; }
bool FirstTime() { return firstTime; }
void SetSoundVolume(int value) { soundVolume = value; }
void SetMusicVolume(int value) { musicVolume = value; }
void SetBinkVideo(bool value) { binkVideo = value; }
void SetFirstTime(bool value) { firstTime = value; }

}  // namespace soundsettings
