// The viewer's dialog templates, for its module resources.
#pragma once

#include "win16/win16.h"

// Controls of the shell's dialogs.
constexpr int IDC_GOTO_PAGE_NUMBER = 102;
constexpr int IDC_LEFT_MARGIN = 1000;
constexpr int IDC_RIGHT_MARGIN = 1001;
constexpr WORD IDD_CONFIGURATION = 9101;
constexpr int IDC_ABOUT_RULE = 111;
constexpr int IDC_ABOUT_MEMORY_LABEL = 104;
constexpr int IDC_ABOUT_DISK_LABEL = 105;
constexpr int IDC_ABOUT_MEMORY = 200;
constexpr int IDC_ABOUT_DISK = 201;
constexpr int IDC_ABOUT_VERSION = 202;

struct DialogList {
  const DialogResource* dialogs;
  int count;
};
// Every dialog template of the viewer.
DialogList ViewerDialogs();
