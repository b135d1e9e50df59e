#include "viewer/viewer_state.h"

ViewerState g_ViewerState;

void ViewerState::Reset() { *this = ViewerState{}; }
