// The installer's resource, control, string and step message numbers.
#pragma once

#include "win16/win16.h"

constexpr char kSetupClass[] = "SETUP";
constexpr char kSetupModule[] = "SETUP";

// Dialog templates: INSTALL1 (resource 1) asks for the installation
// directory, INSTALL2 (resource 2) shows the progress.
constexpr WORD IDD_INSTALL1 = 1;
constexpr WORD IDD_INSTALL2 = 2;
constexpr int IDC_INSTALL_DIRECTORY = 111;
constexpr int IDC_PROGRESS_FILE = 101;
constexpr int IDC_PROGRESS_ACTION = 102;

constexpr UINT IDS_CLASS_FAILED = 1;
constexpr UINT IDS_WINDOW_FAILED = 2;

// The steps the main window posts itself, in the order they run.
constexpr UINT STEP_ASK_DIRECTORY = WM_USER + 50;   // 1074
constexpr UINT STEP_PREPARE_COPY = WM_USER + 51;    // 1075
constexpr UINT STEP_COPY_ROW = WM_USER + 52;        // 1076, once a row
constexpr UINT STEP_COMAPP_INI = WM_USER + 57;      // 1081
constexpr UINT STEP_TULMIRA_INI = WM_USER + 58;     // 1082
constexpr UINT STEP_TRAMOLI_DLL = WM_USER + 61;     // 1085
constexpr UINT STEP_TRAMOLI_H = WM_USER + 62;       // 1086
constexpr UINT STEP_BACKUP_WIN_INI = WM_USER + 63;  // 1087
constexpr UINT STEP_PRINTER_DRIVER = WM_USER + 64;  // 1088
constexpr UINT STEP_PHONE_BOOK = WM_USER + 65;      // 1089
constexpr UINT STEP_TELDIR_DLL = WM_USER + 66;      // 1090
constexpr UINT STEP_END_COPY = WM_USER + 70;        // 1094
constexpr UINT STEP_PROGRAM_GROUP = WM_USER + 71;   // 1095
constexpr UINT STEP_FINISH = WM_USER + 72;          // 1096
