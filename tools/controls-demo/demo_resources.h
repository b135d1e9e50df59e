// The demo's resources: its menu, accelerators, dialog template and picture.
#pragma once
#include "win16/win16.h"

namespace controls_demo {

const ModuleResources& DemoResources();

}  // namespace controls_demo
