// The image-dimensions dialog: the width, height, start offset and bit
// order of a raw T.4 file, which no header states.
#pragma once

#include "win16/win16.h"

// Controls of the dialog.
constexpr int IDC_DIMS_WIDTH_LABEL = 108;
constexpr int IDC_DIMS_WIDTH = 100;
constexpr int IDC_DIMS_HEIGHT_LABEL = 109;
constexpr int IDC_DIMS_HEIGHT = 101;
constexpr int IDC_DIMS_OFFSET = 102;
constexpr int IDC_DIMS_PRESETS = 107;
constexpr int IDC_DIMS_1728 = 104;
constexpr int IDC_DIMS_2048 = 105;
constexpr int IDC_DIMS_2560 = 106;
constexpr int IDC_DIMS_REVERSE_BIT = 110;
constexpr int IDC_DIMS_REVERSE_BYTE = 111;

// OK stores the dimensions into the raw file parameters and ends the
// dialog with 1; a width of 0 or a height that is not a number beeps and
// stays. Cancel ends it with 0. Answers 0 to every message.
BOOL CALLBACK ASKDIMSDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
