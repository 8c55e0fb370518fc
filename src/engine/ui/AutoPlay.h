// Automatic play: while autoPlayFlag is set, every message box answers by itself after 2
// seconds (engine/ui/MessageBox.h), and the computer plays the turns of the human player the
// turn sequence names (world/TurnSequence.h).
#pragma once

extern bool autoPlayFlag;
