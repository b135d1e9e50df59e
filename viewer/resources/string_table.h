#pragma once

#include "win16/resources.h"

// Ids of the viewer's strings used by more than one place.
constexpr int IDS_APPTITLE = 280;
constexpr int IDS_LOCK_BITMAPINFO = 407;
constexpr int IDS_LOCK_MEMORY = 408;
constexpr int IDS_CREATE_MEMORY_DC = 410;
constexpr int IDS_CREATE_BITMAP = 411;
constexpr int IDS_OPEN_FILE = 415;
constexpr int IDS_NOT_TIFF = 416;
constexpr int IDS_NOT_GROUP3 = 417;
constexpr int IDS_NO_MEMORY = 418;

extern const ModuleResources kViewerResources;
