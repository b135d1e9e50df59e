// Painting the image window: the view, the whole page, or the snapshot.
#pragma once

#include "win16/win16.h"

void PaintImage(HWND window);
