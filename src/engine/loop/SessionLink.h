// SessionLink: what the run loop and the message box ask of network play: whether a network
// game runs (minimised, it keeps serving its session; its boxes run against deadlines) and
// whether the session holds a message that needs the screen, which asks an open box to close.
// The network's session installs its own (app/Seams.cpp); until then no network game runs and
// nothing is held. Tests install a recording one. Main thread only.
#pragma once

class SessionLink {
 public:
  virtual ~SessionLink() = default;
  // A network game runs.
  virtual bool NetworkGame() { return false; }
  // Polls the session's listener, holding what comes: true when it holds a message for the
  // screen below the open box.
  virtual bool PollHeldMessage() { return false; }
};

// The installed session side, or null for the silent one.
extern SessionLink* sessionLink;
// The installed session side, or the silent one.
SessionLink& Session();
