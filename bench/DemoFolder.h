// A game folder for the benchmarks that play the demo map (or another generated map): the
// generated map-object sprites and masks in DATA, the generated maps in MAPS, the resource
// archives open and the world tables loaded. Made once per program, on first use.
#pragma once

#include "TempDir.h"

struct DemoFolder {
  TempDir dir;
  DemoFolder();
};

DemoFolder& Folder();
