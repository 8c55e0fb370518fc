#include "screens/TLevelUpDialog.h"

int RunLevelUpDialog(const Hero&, int, int frameA, int frameB, const std::string&) {
  return DefaultLevelUpChoice(frameA, frameB);
}
