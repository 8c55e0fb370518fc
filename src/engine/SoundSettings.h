// The settings that sound and video read and the one they write ("Bink Video" after the speed
// test). Kept behind these functions so that sound and video name each setting once.
#pragma once

namespace soundsettings {

int SoundVolume();  // "Sound Volume", 0 to 10
int MusicVolume();  // "Music Volume", 0 to 10
bool BinkVideo();   // "Bink Video"
bool FirstTime();   // "First Time": nothing skips a clip on the first run

void SetSoundVolume(int value);
void SetMusicVolume(int value);
void SetBinkVideo(bool value);
void SetFirstTime(bool value);

}  // namespace soundsettings
