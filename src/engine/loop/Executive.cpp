/*
 * Keeps the managers in a doubly linked chain ordered by priority and offers each input event to
 * them from head to tail until one uses it or asks for an exit. A further manager can be run in a
 * nested loop, either in a second Executive with a short chain of its own or on this same chain in
 * place of the current manager. The links live in the managers themselves, so a manager can stand
 * properly in just one chain at a time, and the nested runs must put links and the current manager
 * back before the outer loop goes on.
 */
#include "engine/loop/Executive.h"

#include <vector>

#include "engine/loop/ExitPath.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/InputManager.h"
#include "engine/loop/MainWindow.h"
#include "engine/loop/MouseManager.h"
#include "engine/loop/Vuvidovi.h"
#include "engine/media/SoundManager.h"
#include "engine/res/StartupTexts.h"

Executive* executive = nullptr;

// The input manager is opened but not chained; MainLoop asks it for events directly. On an empty
// chain the mouse manager is opened with priority 0.
int Executive::Start() {
  if (!inputManager || inputManager->Open(-1) != 0) ShutdownAndExit(GeneralText(131));
  if (AddManager(mouseManager, -1) != ADD_MANAGER_OK) ShutdownAndExit(GeneralText(133));
  if (AddManager(heroWindowManager, -1) != ADD_MANAGER_OK) ShutdownAndExit(GeneralText(134));
  return 0;
}

void Executive::Stop() {
  executiveStopping = true;
  if (soundManager) soundManager->Close();
  Manager* m = head;
  while (m) {
    // RemoveManager clears m->next, so the successor is taken beforehand.
    Manager* following = m->next;
    if (m != heroWindowManager && m != mouseManager) RemoveManager(m);
    m = following;
  }
  // The state test avoids closing a manager that is not open. RemoveManager also closes one that
  // is outside the chain.
  if (heroWindowManager && heroWindowManager->state == MANAGER_OPEN) RemoveManager(heroWindowManager);
  if (mouseManager && mouseManager->state == MANAGER_OPEN) RemoveManager(mouseManager);
  if (inputManager) inputManager->Close();
}

int Executive::AddManager(Manager* manager, int newPriority) {
  if (!manager) return ADD_MANAGER_FAILED;
  if (newPriority == -1) newPriority = tail ? tail->priority + 1 : 0;
  // A manager that is already open is only linked in, which lets RunModal put the running mouse
  // and hero window managers into a second chain.
  if (manager->state == MANAGER_CLOSED && manager->Open(newPriority) != 0) return ADD_MANAGER_FAILED;

  // Searching back from the tail places a newcomer after those of equal priority: 1 added to 0, 1,
  // 5 lands between 1 and 5.
  Manager* before = tail;
  while (before && before->priority > newPriority) before = before->prev;
  if (before) {
    manager->prev = before;
    manager->next = before->next;
    if (before->next)
      before->next->prev = manager;
    else
      tail = manager;
    before->next = manager;
  } else {
    manager->prev = nullptr;
    manager->next = head;
    if (head)
      head->prev = manager;
    else
      tail = manager;
    head = manager;
  }
  return ADD_MANAGER_OK;
}

void Executive::RemoveManager(Manager* manager) {
  if (!manager) return;
  manager->Close();
  if (manager->prev) {
    manager->prev->next = manager->next;
    if (manager->next)
      manager->next->prev = manager->prev;
    else
      tail = manager->prev;
  } else if (head == manager) {
    // A manager with no predecessor that is not the head is not in this chain, so head and tail
    // stay as they are.
    head = manager->next;
    if (head)
      head->prev = nullptr;
    else
      tail = nullptr;
  }
  manager->next = nullptr;
  manager->prev = nullptr;
}

void Executive::MainLoop() {
  if (!head) return;
  // The game's screens draw in several steps for one event; the player sees the result at the
  // loop's next look at its messages.
  HeldPresents heldPresents;
  if (inputManager) inputManager->Flush();
  for (;;) {
    PumpMessages();
    InputEvent event = inputManager ? inputManager->GetEvent() : InputEvent{};
    // Checked for each event, as the chain may have emptied since the last one.
    if (!head) return;

    bool ended = false;
    // The position is kept in the member `current`, not a local, so that RunInPlaceOfCurrent,
    // called from inside Main, knows whom to replace.
    for (current = head; current;) {
      Manager* m = current;
      if (m->state != MANAGER_OPEN || (event.type == EVENT_MOUSE_MOVE && m == heroWindowManager)) {
        current = current->next;
        continue;
      }
      int answer = m->Main(event);
      if (answer == EVENT_USED) break;
      if (answer == EVENT_REWRITTEN && (event.type & EVENT_EXIT_REQUEST)) {
        if (event.subtype == EXIT_END_LOOP) {
          ended = true;
          break;
        }
        if (event.subtype == EXIT_REMOVE_MANAGER) {
          // Removal clears m's links, so the walk cannot go on from m; the next event starts at
          // the head again.
          RemoveManager(m);
          break;
        }
        if (event.subtype == EXIT_END_WITH_VALUE) {
          exitValue = static_cast<int32_t>(event.value);
          ended = true;
          break;
        }
      }
      // A manager that ran something in its place finds itself current again here.
      current = current->next;
    }
    current = nullptr;
    if (ended) return;
  }
}

int Executive::RunModal(Manager* manager) {
  // The links of every chained manager, to put the main chain back exactly as it was. The
  // record grows with the chain.
  struct Links {
    Manager* manager;
    Manager* prev;
    Manager* next;
  };
  std::vector<Links> saved;
  for (Manager* m = head; m; m = m->next) saved.push_back({m, m->prev, m->next});
  Manager* savedHead = head;
  Manager* savedTail = tail;
  Manager* savedCurrent = current;

  // Opens the manager with a priority past the tail's; the second chain below then finds it open
  // and just links it.
  if (AddManager(manager, -1) != ADD_MANAGER_OK) ShutdownAndExit(GeneralText(1));

  // Its own head, current and exit value let the inner loop end without ending the outer one.
  Executive modal;
  if (modal.AddManager(mouseManager, -1) != ADD_MANAGER_OK ||
      modal.AddManager(heroWindowManager, -1) != ADD_MANAGER_OK ||
      modal.AddManager(manager, -1) != ADD_MANAGER_OK)
    ShutdownAndExit(GeneralText(1));
  modal.MainLoop();

  // Closes the manager; its links in the main chain no longer matter, they are restored below.
  RemoveManager(manager);
  // Linking the shared managers into the second chain overwrote their prev and next, so the main
  // chain must be rebuilt from the record.
  for (const Links& l : saved) {
    l.manager->prev = l.prev;
    l.manager->next = l.next;
  }
  head = savedHead;
  tail = savedTail;
  current = savedCurrent;
  return modal.exitValue;
}

void Executive::RunInPlaceOfCurrent(Manager* manager) {
  Manager* replaced = current;
  const bool suspended = replaced && replaced->SuspendInPlace();
  // With no current manager this does nothing, and the new one simply runs on the chain.
  if (!suspended) RemoveManager(replaced);

  if (AddManager(manager, -1) != ADD_MANAGER_OK) ShutdownAndExit(GeneralText(1));
  // The nested loop uses this same chain, so the remaining managers still get events.
  MainLoop();
  RemoveManager(manager);

  if (suspended)
    replaced->ResumeInPlace();
  else if (replaced && AddManager(replaced, -1) != ADD_MANAGER_OK)
    ShutdownAndExit(GeneralText(1));
  // The nested loop left `current` null, and the outer walk steps on through current->next.
  current = replaced;
}
