#include "setup_state.h"

SetupState g_SetupState;

void ResetSetupState(HINSTANCE instance) {
  g_SetupState = SetupState{};
  g_SetupState.instance = instance;
}
