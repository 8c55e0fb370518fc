// PathFinder: route search over the adventure map (a placeholder until route search is built).
// Created once at start-up and deleted at shutdown; reached through `pathFinder`.
#pragma once

class PathFinder {
 public:
  PathFinder();
  ~PathFinder();
  PathFinder(const PathFinder&) = delete;
  PathFinder& operator=(const PathFinder&) = delete;

  // Frees the node buffers so that they are made again for the next map size. Route search
  // keeps no buffers yet, so there is nothing to free.
  void FreeNodeBuffers() {}
};

extern PathFinder* pathFinder;
