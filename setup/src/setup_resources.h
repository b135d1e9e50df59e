// The installer's resources as data: strings, dialog templates, the
// ZELTABMP banner and the ZELTAICO icon.
#pragma once

#include "win16/win16.h"

const ModuleResources& SetupResources();

// The pictures, drawn as pixel art.
const BitmapResource& ZeltaBanner();
const IconResource& ZeltaIcon();
