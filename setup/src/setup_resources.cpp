// The installer's strings and dialog templates.
#include "setup_resources.h"

#include "setup_ids.h"

namespace {

constexpr DWORD kDialog = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION;
constexpr DWORD kTab = WS_TABSTOP;

const StringResource kStrings[] = {
    {IDS_CLASS_FAILED, "Error registering window class"},
    {IDS_WINDOW_FAILED, "Window creation failed!"},
};

const DialogItem kInstall1Items[] = {
    {-1, "STATIC", "ZELTAICO", SS_ICON, 10, 8, 18, 20},
    {-1, "STATIC",
     "Zelta T\xE9l\xE9"
     "com",
     SS_LEFT, 40, 10, 120, 8},
    {-1, "STATIC", "VERSION INSTALLATION", SS_LEFT, 40, 20, 120, 8},
    {-1, "STATIC", "Choose drive and path where you want ", SS_LEFT, 10, 40, 170, 8},
    {-1, "STATIC", "to install programs :", SS_LEFT, 10, 49, 170, 8},
    {IDC_INSTALL_DIRECTORY, "EDIT", "", ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | kTab, 10, 61, 170,
     12},
    {-1, "STATIC", "Original WIN.INI file will be saved into WIN.INO", SS_LEFT, 10, 82, 170, 8},
    {-1, "STATIC", "before being modified.", SS_LEFT, 10, 91, 170, 8},
    {IDOK, "BUTTON", "&Ok", BS_DEFPUSHBUTTON | WS_GROUP | kTab, 35, 110, 50, 14},
    {IDCANCEL, "BUTTON", "&Cancel", BS_PUSHBUTTON | kTab, 105, 110, 50, 14},
};

const DialogItem kInstall2Items[] = {
    {IDC_PROGRESS_ACTION, "STATIC", "", SS_LEFT, 10, 8, 60, 8},
    {-1, "STATIC", "", SS_BLACKFRAME, 8, 20, 124, 16},
    {IDC_PROGRESS_FILE, "STATIC", "", SS_LEFT, 12, 24, 116, 8},
};

template <size_t N>
constexpr int Count(const DialogItem (&)[N]) {
  return static_cast<int>(N);
}

const DialogResource kDialogs[] = {
    {"INSTALL1", IDD_INSTALL1, kDialog, 0, 0, 190, 132, "ORVANTA INSTALLATION", nullptr, nullptr, 8,
     "Helv", kInstall1Items, Count(kInstall1Items)},
    {"INSTALL2", IDD_INSTALL2, kDialog | WS_VISIBLE, 0, 0, 140, 46, "ORVANTA INSTALLATION", nullptr,
     nullptr, 8, "Helv", kInstall2Items, Count(kInstall2Items)},
};

}  // namespace

const ModuleResources& SetupResources() {
  static const ModuleResources resources{
      kStrings,       static_cast<int>(sizeof kStrings / sizeof kStrings[0]),
      &ZeltaBanner(), 1,
      kDialogs,       static_cast<int>(sizeof kDialogs / sizeof kDialogs[0]),
      nullptr,        0,
      nullptr,        0,
      nullptr,        0,
      &ZeltaIcon(),   1};
  return resources;
}
