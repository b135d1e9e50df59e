// Program Manager, the layer's built-in PROGMAN.EXE: the program groups of
// the session, a DDE server that other programs make groups through, and
// the place a user starts the programs in them from.
#pragma once

#include "win16/resources.h"

namespace orvanta::progman {

int ProgmanWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);
const ModuleResources& ProgmanResources();

}  // namespace orvanta::progman
