#include "engine/loop/Executive.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/ExitPath.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/InputManager.h"
#include "engine/loop/MouseManager.h"
#include "platform/Clock.h"

namespace {

std::vector<std::string> offered;  // "name:type" for every Main call, in order

// A manager whose answers the test chooses; it records each event it is offered.
class TestManager : public Manager {
 public:
  explicit TestManager(const char* n, std::function<int(InputEvent&)> answer = nullptr) : answer_(std::move(answer)) {
    SetName(n);
  }
  int Open(int p) override {
    ++opens;
    if (failOpen) return 1;
    priority = p;
    state = MANAGER_OPEN;
    return 0;
  }
  void Close() override {
    ++closes;
    state = MANAGER_CLOSED;
  }
  int Main(InputEvent& e) override {
    offered.push_back(std::string(name) + ":" + std::to_string(e.type));
    return answer_ ? answer_(e) : EVENT_UNUSED;
  }
  int opens = 0;
  int closes = 0;
  bool failOpen = false;

 private:
  std::function<int(InputEvent&)> answer_;
};

class SpyWindowManager : public HeroWindowManager {
 public:
  SpyWindowManager() { SetName("heroWindowManager"); }
  int Main(InputEvent& e) override {
    offered.push_back("window:" + std::to_string(e.type));
    return EVENT_UNUSED;
  }
};

// A manager that stands still under an in-place run, as the adventure screen does.
class SuspendingManager : public TestManager {
 public:
  using TestManager::TestManager;
  bool SuspendInPlace() override {
    state = MANAGER_SUSPENDED;
    ++suspends;
    return true;
  }
  void ResumeInPlace() override {
    state = MANAGER_OPEN;
    ++resumes;
  }
  int suspends = 0;
  int resumes = 0;
};

int EndLoop(InputEvent& e) {
  e.type = EVENT_EXIT_REQUEST;
  e.subtype = EXIT_END_LOOP;
  return EVENT_REWRITTEN;
}

// Ends the loop on the n-th call.
std::function<int(InputEvent&)> EndLoopOnCall(int n) {
  auto calls = std::make_shared<int>(0);
  return [calls, n](InputEvent& e) { return ++*calls == n ? EndLoop(e) : EVENT_UNUSED; };
}

std::vector<std::string> ChainNames(const Executive& x) {
  std::vector<std::string> names;
  for (Manager* m = x.head; m; m = m->next) names.push_back(m->name);
  // The backward links must tell the same story.
  std::vector<std::string> back;
  for (Manager* m = x.tail; m; m = m->prev) back.insert(back.begin(), m->name);
  EXPECT_EQ(names, back);
  return names;
}

class ExecutiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetClockSource(&clock);
    offered.clear();
    input.Open(-1);
    mouse.SetName("mouse");
    inputManager = &input;
    mouseManager = &mouse;
    heroWindowManager = &window;
  }
  void TearDown() override {
    inputManager = nullptr;
    mouseManager = nullptr;
    heroWindowManager = nullptr;
    executiveStopping = false;
    platform::SetClockSource(nullptr);
  }
  void Key(int code) { input.OnKeyMessage(true, code, 0); }
  void MouseMove() { input.OnMouseMessage(MouseMessage::Move, 5, 6, 0); }

  platform::ManualClock clock;
  InputManager input;
  MouseManager mouse;
  SpyWindowManager window;
  Executive x;
};

TEST_F(ExecutiveTest, AddManagerOrdersByPriority) {
  TestManager a("a"), b("b"), c("c"), d("d");
  EXPECT_EQ(x.AddManager(&a, -1), ADD_MANAGER_OK);
  EXPECT_EQ(a.priority, 0);  // -1 into an empty chain
  x.AddManager(&b, -1);
  EXPECT_EQ(b.priority, 1);  // the tail's priority plus one
  x.AddManager(&c, 1);       // equal priority goes behind
  x.AddManager(&d, -5);      // lower than every chained one goes to the head
  EXPECT_EQ(ChainNames(x), (std::vector<std::string>{"d", "a", "b", "c"}));
  EXPECT_EQ(x.tail, &c);

  // An open manager is not opened again and keeps its priority; only its place follows.
  TestManager e("e");
  e.Open(7);
  x.AddManager(&e, 0);
  EXPECT_EQ(e.opens, 1);
  EXPECT_EQ(e.priority, 7);
  EXPECT_EQ(ChainNames(x), (std::vector<std::string>{"d", "a", "e", "b", "c"}));
}

TEST_F(ExecutiveTest, AddManagerFailuresLeaveTheChain) {
  TestManager a("a"), bad("bad");
  bad.failOpen = true;
  x.AddManager(&a, -1);
  EXPECT_EQ(x.AddManager(nullptr, -1), ADD_MANAGER_FAILED);
  EXPECT_EQ(x.AddManager(&bad, -1), ADD_MANAGER_FAILED);
  EXPECT_EQ(ChainNames(x), (std::vector<std::string>{"a"}));
  x.RemoveManager(nullptr);  // ignored
}

TEST_F(ExecutiveTest, RemoveManagerFromHeadMiddleAndTail) {
  TestManager a("a"), b("b"), c("c");
  x.AddManager(&a, -1);
  x.AddManager(&b, -1);
  x.AddManager(&c, -1);
  x.RemoveManager(&b);
  EXPECT_EQ(b.closes, 1);
  EXPECT_EQ(b.next, nullptr);
  EXPECT_EQ(b.prev, nullptr);
  EXPECT_EQ(ChainNames(x), (std::vector<std::string>{"a", "c"}));
  x.RemoveManager(&c);
  EXPECT_EQ(x.tail, &a);
  x.RemoveManager(&a);
  EXPECT_EQ(x.head, nullptr);
  EXPECT_EQ(x.tail, nullptr);
}

TEST_F(ExecutiveTest, LoopOffersEachEventFromTheHeadAndSkipsWhatItMust) {
  // The first manager plays the player: on the first pass it queues a mouse move and a key.
  int calls = 0;
  TestManager feeder("a", [&](InputEvent&) {
    if (++calls == 1) {
      MouseMove();
      Key(30);
    }
    return EVENT_UNUSED;
  });
  TestManager suspended("s"), last("z", EndLoopOnCall(3));
  x.AddManager(&feeder, -1);
  x.AddManager(&window, -1);
  x.AddManager(&suspended, -1);
  suspended.state = MANAGER_SUSPENDED;
  x.AddManager(&last, -1);
  Key(1);  // queued before the loop: flushed, never offered
  x.MainLoop();
  // Every pass offers one event, type 0 when nothing is queued. The mouse move never reaches
  // the window manager; the suspended manager sees nothing.
  EXPECT_EQ(offered, (std::vector<std::string>{"a:0", "window:0", "z:0", "a:4", "z:4", "a:1", "window:1", "z:1"}));
}

TEST_F(ExecutiveTest, AnswersStopTheOfferingOrEndTheLoop) {
  struct Case {
    const char* what;
    std::function<int(InputEvent&)> firstAnswer;  // of manager "a" on the first pass
    std::vector<std::string> seen;                 // offerings of the first two passes
    bool aStillChained;
    int32_t exitValue;
  };
  auto exitRequest = [](int32_t subtype, intptr_t value) {
    return [subtype, value](InputEvent& e) {
      e.type = EVENT_EXIT_REQUEST;
      e.subtype = subtype;
      e.value = value;
      return EVENT_REWRITTEN;
    };
  };
  std::vector<Case> cases = {
      {"unused goes on", [](InputEvent&) { return EVENT_UNUSED; }, {"a:0", "b:0", "a:0", "b:0"}, true, 0},
      {"used stops this event", [](InputEvent&) { return EVENT_USED; }, {"a:0", "a:0", "b:0", "a:0", "b:0"}, true, 0},
      {"rewritten goes on with the new event",
       [](InputEvent& e) {
         e.type = EVENT_COMMAND;
         return EVENT_REWRITTEN;
       },
       {"a:0", "b:512", "a:0", "b:0"}, true, 0},
      {"exit 2 removes the sender and stops this event", exitRequest(EXIT_REMOVE_MANAGER, 0), {"a:0", "b:0", "b:0"}, false, 0},
      {"exit 4 ends with the value", exitRequest(EXIT_END_WITH_VALUE, 77), {"a:0"}, true, 77},
      {"exit 1 ends at once", exitRequest(EXIT_END_LOOP, 0), {"a:0"}, true, 0},
      {"an unknown exit subtype goes on", exitRequest(9, 0), {"a:0", "b:16384", "a:0", "b:0"}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    offered.clear();
    Executive chain;
    int aCalls = 0;
    TestManager a("a", [&](InputEvent& e) { return ++aCalls == 1 ? c.firstAnswer(e) : EVENT_UNUSED; });
    TestManager b("b", EndLoopOnCall(2));
    chain.AddManager(&a, -1);
    chain.AddManager(&b, -1);
    chain.MainLoop();
    EXPECT_EQ(offered, c.seen);
    EXPECT_EQ(a.state == MANAGER_OPEN, c.aStillChained);
    EXPECT_EQ(chain.head == &a, c.aStillChained);
    EXPECT_EQ(chain.exitValue, c.exitValue);
  }
}

TEST_F(ExecutiveTest, ModalRunLeavesTheMainChainAsItWas) {
  x.AddManager(&mouse, -1);
  x.AddManager(&window, -1);
  TestManager a("a"), b("b");
  x.AddManager(&a, -1);
  x.AddManager(&b, -1);
  struct Links {
    Manager* prev;
    Manager* next;
    int32_t priority;
  };
  std::vector<Links> before;
  for (Manager* m : std::vector<Manager*>{&mouse, &window, &a, &b}) before.push_back({m->prev, m->next, m->priority});

  struct Case {
    int32_t subtype;
    int expected;
  };
  for (Case c : {Case{EXIT_END_WITH_VALUE, 42}, Case{EXIT_END_LOOP, 0}}) {
    offered.clear();
    int calls = 0;
    TestManager modal("m", [&](InputEvent& e) {
      if (++calls < 2) return EVENT_UNUSED;
      e.type = EVENT_EXIT_REQUEST;
      e.subtype = c.subtype;
      e.value = 42;
      return EVENT_REWRITTEN;
    });
    EXPECT_EQ(x.RunModal(&modal), c.expected);
    // Only the private chain ran: window manager, then the modal manager (the mouse manager
    // placeholder is open too but records nothing).
    EXPECT_EQ(offered, (std::vector<std::string>{"window:0", "m:0", "window:0", "m:0"}));
    EXPECT_EQ(modal.state, MANAGER_CLOSED);
    EXPECT_EQ(modal.opens, 1);
    EXPECT_EQ(modal.priority, 4);  // opened in the main chain, behind "b"
    EXPECT_EQ(ChainNames(x), (std::vector<std::string>{"mouse", "heroWindowManager", "a", "b"}));
    EXPECT_EQ(x.head, &mouse);
    EXPECT_EQ(x.tail, &b);
    int i = 0;
    for (Manager* m : std::vector<Manager*>{&mouse, &window, &a, &b}) {
      EXPECT_EQ(m->prev, before[i].prev);
      EXPECT_EQ(m->next, before[i].next);
      EXPECT_EQ(m->priority, before[i].priority);
      ++i;
    }
  }
}

TEST_F(ExecutiveTest, ModalRunRestoresAChainLongerThanTwentyManagers) {
  std::vector<std::unique_ptr<TestManager>> many;
  for (int i = 0; i < 30; ++i) {
    many.push_back(std::make_unique<TestManager>(("m" + std::to_string(i)).c_str()));
    x.AddManager(many.back().get(), -1);
  }
  std::vector<std::string> names = ChainNames(x);
  TestManager modal("modal", EndLoopOnCall(1));
  x.RunModal(&modal);
  EXPECT_EQ(ChainNames(x), names);
  EXPECT_EQ(many.back()->next, nullptr);
}

TEST_F(ExecutiveTest, InPlaceRunReplacesTheCurrentManagerAndPutsItBack) {
  TestManager replacement("r", EndLoopOnCall(1));
  int calls = 0;
  TestManager runner("a", [&](InputEvent& e) -> int {
    if (++calls == 2) return EndLoop(e);
    x.RunInPlaceOfCurrent(&replacement);
    // Back in its own pass and still current.
    EXPECT_EQ(x.current, &runner);
    return EVENT_UNUSED;
  });
  TestManager behind("b");
  x.AddManager(&runner, -1);
  x.AddManager(&behind, -1);
  x.MainLoop();
  // "a" was closed for the nested run and reopened behind "b" afterwards, so the outer
  // event went on to nobody; the next pass found "b" first.
  EXPECT_EQ(offered, (std::vector<std::string>{"a:0", "b:0", "r:0", "b:0", "a:0"}));
  EXPECT_EQ(runner.opens, 2);
  EXPECT_EQ(replacement.state, MANAGER_CLOSED);
  EXPECT_EQ(ChainNames(x), (std::vector<std::string>{"b", "a"}));
}

TEST_F(ExecutiveTest, InPlaceRunSuspendsAManagerThatSuspendsItself) {
  SuspendingManager* self = nullptr;
  TestManager replacement("r", [&](InputEvent& e) {
    EXPECT_EQ(self->state, MANAGER_SUSPENDED);
    return EndLoop(e);
  });
  TestManager behind("b", EndLoopOnCall(2));
  int calls = 0;
  SuspendingManager adv("adv", [&](InputEvent&) {
    if (++calls == 1) x.RunInPlaceOfCurrent(&replacement);
    return EVENT_UNUSED;
  });
  self = &adv;
  x.AddManager(&adv, -1);
  x.AddManager(&behind, -1);
  x.MainLoop();
  // The suspended manager is skipped by the nested loop and keeps its place, never closed.
  EXPECT_EQ(offered, (std::vector<std::string>{"adv:0", "b:0", "r:0", "b:0"}));
  EXPECT_EQ(adv.state, MANAGER_OPEN);
  EXPECT_EQ(adv.suspends, 1);
  EXPECT_EQ(adv.resumes, 1);
  EXPECT_EQ(adv.closes, 0);
  EXPECT_EQ(ChainNames(x), (std::vector<std::string>{"adv", "b"}));
}

TEST_F(ExecutiveTest, StartChainsMouseAndWindowAndStopClosesEverything) {
  input.Close();
  mouse.SetName("mouseManager");
  EXPECT_EQ(x.Start(), 0);
  EXPECT_EQ(input.state, MANAGER_OPEN);
  EXPECT_EQ(input.next, nullptr);  // opened, never chained
  EXPECT_EQ(mouse.priority, 0);
  EXPECT_EQ(window.priority, 1);
  EXPECT_EQ(ChainNames(x), (std::vector<std::string>{"mouseManager", "heroWindowManager"}));

  TestManager a("a"), b("b");
  x.AddManager(&a, -1);
  x.AddManager(&b, -1);
  x.Stop();
  EXPECT_TRUE(executiveStopping);
  EXPECT_EQ(x.head, nullptr);
  for (Manager* m : std::vector<Manager*>{&a, &b, &mouse, &window, &input}) EXPECT_EQ(m->state, MANAGER_CLOSED) << m->name;
}

}  // namespace
