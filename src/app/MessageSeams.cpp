// What the game tells the player through the toolkit and the world rules: the captions and
// right-click texts of the pictured items in a message box, what the box asks of the game (is
// it over, whose colours its frame takes, the adventure screen moving on under it), the
// standard dialogs' forced close, the world's messages and the adventure screen's lists and
// pictures refreshed when the world changes them.
#include "adventure/screen/AdvManager.h"
#include "adventure/screen/TAdvMapWindow.h"
#include "app/RunMain.h"
#include "app/Seams.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/SessionLink.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/MessageBoxLayout.h"
#include "engine/ui/TStandardDialog.h"
#include "net/GameTransfer.h"
#include "net/TurnTimer.h"
#include "world/Game.h"
#include "world/GameOver.h"
#include "world/WorldHooks.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/BuildingNames.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/SpellTraits.h"

namespace {

// The record of a table by an id that came with a box's component (which may come from a
// damaged saved game or a network message): null outside the table.
template <class Table>
const typename Table::value_type* Row(const Table& table, int id) {
  return id >= 0 && static_cast<size_t>(id) < table.size() ? &table[static_cast<size_t>(id)] : nullptr;
}

// The adventure screen is the game screen in front, its window is up and no window stands over
// it: what it draws then is what the player sees.
bool AdventureScreenInFront() {
  return advManager && advManager->window && advManager->window->shown && TopGameScreenKind() == MANAGER_ADVENTURE;
}

bool NothingOverAdventureScreen() {
  return AdventureScreenInFront() && !(heroWindowManager && heroWindowManager->modalDepth > 0);
}

}  // namespace

// The message box's items take their names and descriptions from the game's tables.
void InstallMessageBoxSeams() {
  messageBoxItemTexts.artifactName = [](int artifact) {
    const ArtifactTraits* t = Row(artifactTraits, artifact);
    return t ? t->name.c_str() : "";
  };
  messageBoxItemTexts.artifactDescription = [](int artifact) {
    const ArtifactTraits* t = Row(artifactTraits, artifact);
    return t ? t->description.c_str() : "";
  };
  messageBoxItemTexts.spellName = [](int spell) {
    const SpellTraits* t = Row(spellTraits, spell);
    return t ? t->name.c_str() : "";
  };
  messageBoxItemTexts.spellDescription = [](int spell) {
    const SpellTraits* t = Row(spellTraits, spell);
    return t ? t->description[0].c_str() : "";
  };
  messageBoxItemTexts.secondarySkillName = [](int skill) {
    const SecondarySkillTraits* t = Row(secondarySkillTraits, skill);
    return t ? t->name.c_str() : "";
  };
  messageBoxItemTexts.secondarySkillDescription = [](int skill, int level) {
    const SecondarySkillTraits* t = Row(secondarySkillTraits, skill);
    const std::string* text = t ? Row(t->levelText, level - 1) : nullptr;
    return text ? text->c_str() : "";
  };
  messageBoxItemTexts.creatureName = [](int creature, bool plural) {
    const CreatureTraits* t = Row(creatureTraits, creature);
    return t ? (plural ? t->namePlural : t->nameSingular).c_str() : "";
  };
  messageBoxItemTexts.buildingName = GetBuildingName;

  // No box waits against a deadline once the game is over; a box's frame takes the colours of
  // the player at this machine; the adventure screen's status panel moves on under a box.
  messageBoxHooks.gameOver = [] { return gameOver || (advManager && advManager->GameIsOver()); };
  messageBoxHooks.localPlayerColour = [] {
    const int player = game ? game->GetLocalPlayerIndex() : -1;
    return player >= 0 && player < MAX_PLAYERS ? player : -1;
  };
  messageBoxHooks.animateAdventureScreen = [] {
    if (AdventureScreenInFront()) advManager->window->AnimateStatusPanel(true);
  };
  // With TARNHOLT_TRACE the captions of a box's items go to standard error too.
  messageBoxHooks.captionShown = [](const std::string& caption) { TraceMenuLoop("caption: ", caption.c_str()); };

  // A standard dialog closes with its default answer when this machine's turn has run out, or
  // when the network session holds a message that the screen underneath must take.
  standardDialogHooks.forceClose = [] {
    return turnTimer.IsExpired() || (Session().NetworkGame() && Session().PollHeldMessage());
  };
}

// The world's messages reach the player in a box with OK; the adventure screen's lists follow
// a hero or town that left its player, and its town pictures a town that gained a fort or a
// capitol. The lists are drawn at once when the adventure screen is what the player sees, else
// the screen's next full redraw shows them.
void InstallWorldMessageSeams() {
  worldHooks.showMessage = [](const std::string& text) {
    ShowMessageBox(text.c_str(), MESSAGE_BOX_STYLE_OK, -1, -1, COMPONENT_NONE, 0, COMPONENT_NONE, 0, -1, 0,
                   COMPONENT_NONE, 0);
  };
  worldHooks.heroLeftPlayer = [](int) {
    if (advManager && advManager->window) advManager->window->RedrawHeroList(-1, NothingOverAdventureScreen(), false);
  };
  worldHooks.townListChanged = [] {
    if (advManager && advManager->window) advManager->window->RedrawTownList(-1, NothingOverAdventureScreen(), false);
  };
  // The town list's pictures show whether a town has its fort.
  worldHooks.townPictureChanged = [](int) {
    if (advManager && advManager->window) advManager->window->RedrawTownList(-1, NothingOverAdventureScreen(), false);
  };
  // A chat line that arrives while a game travels shows in the adventure screen's chat history.
  transferHooks.chatShown = [] {
    if (AdventureScreenInFront()) advManager->window->RedrawChatHistory(true);
  };
}
