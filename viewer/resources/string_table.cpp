// The viewer's string table. Texts are Windows-1252 bytes.
#include "viewer/resources/string_table.h"

#include "viewer/resources/dialog_templates.h"
#include "viewer/resources/menu_resources.h"
#include "viewer/resources/pictures.h"

namespace {

const StringResource kStrings[] = {
    {250, "Zelta View"},
    {280, "Zelta View"},
    {300, "High Resolution"},
    {301, "Low Resolution"},
    {302, "(Inverted)"},
    {350, "Loading"},
    {351, "Preparing"},
    {352, "Printing"},
    {400, "Use File/Open to load file first"},
    {401, "Enter a number between 1 and %d\nOnly numerical characters are permitted"},
    {402,
     "Enter a number between 0 and 9.9 for the left margin\nOnly numeric characters and '.' are "
     "permitted"},
    {403,
     "Enter a number between 0 and 9.9 for the right margin\nOnly numeric characters and '.' are "
     "permitted"},
    {404, "Maximum margin size = 9.9 cm"},
    {405, "There is no current bitmap to print."},
    {406, "There is no current bitmap information."},
    {407, "Failure locking bitmap information."},
    {408, "Failure on locking memory block."},
    {409, "Failure on fetching screen context."},
    {410, "Failure on creating memory context.\nProbably not enough memory."},
    {411, "Failure on creating bitmap.\nProbably not enough memory."},
    {412, "Failure copying bitmap."},
    {415, "Failure on opening requested file.\nUnable to load fax image."},
    {416, "Not an accepted TIFF file.\nUnable to load fax image."},
    {417, "Not a fax group 3 TIFF file.\nUnable to load fax image - format not supoported."},
    {414, "This file format is not supported"},
    {418, "Not enough memory.\nUnable to load fax image."},
    {450, "Can't open clipboard"},
    {500, "Out of disk space.\nUnable to print."},
    {501, "Not enough memory.\nUnable to print."},
    {502, "Cannot find default printer or\nprinter is not installed."},
    {503, "Failure on initializing printer.\nMake sure printer is correctly installed."},
    {504,
     "The installed printer does not perform any raster operations.\nCannot use this printer."},
    {505, "The installed printer does not support graphic (BitBlt).\nCannot use this printer."},
    {506, "Whole numbers only are permitted for page numbers.\nPlease enter valid range."},
    {507, "Incorrect page range to print.\nPlease enter valid range."},
    {508, "Print Failure.\nError copying band to printer"},
    {509, "Print Failure\nGeneral Error in NEXTBAND"},
    {510, "Failure on StartDoc\nUnable to print"},
    {460, "Failure in loading data. Unable to display image."},
    {600, "Cannot open source file.\nUnable to save file."},
    {601, "Cannot create target file.\nUnable to save file."},
    {602, "Problem with source file size.\nUnable to save file."},
    {603, "Not enough memory to copy file.\nUnable to save file."},
    {700, "Failure locking bitmap information.\nUnable to rotate image."},
    {701, "Failure on locking memory block.\nUnable to rotate image."},
    {703,
     "Failure on creating memory context.\nProbably not enough memory.\nUnable to rotate image."},
    {704,
     "Failure on creating destination bitmap.\nProbably not enough memory.\nUnable to rotate "
     "image."},
    {706, "Failure allocating memory.\nProbably not enough memory to rotate image."},
};

}  // namespace

// Everything the viewer hands to the layer under its instance handle.
const ModuleResources kViewerResources = [] {
  ModuleResources r;
  r.strings = kStrings;
  r.stringCount = static_cast<int>(sizeof(kStrings) / sizeof(kStrings[0]));
  const ViewerPictures& pictures = GetViewerPictures();
  r.bitmaps = pictures.bitmaps;
  r.bitmapCount = pictures.bitmapCount;
  r.cursors = pictures.cursors;
  r.cursorCount = pictures.cursorCount;
  r.icons = pictures.icons;
  r.iconCount = pictures.iconCount;
  const MenuList& menus = ViewerMenus();
  r.menus = menus.menus;
  r.menuCount = menus.menuCount;
  r.accelerators = menus.accelerators;
  r.acceleratorCount = menus.acceleratorCount;
  const DialogList dialogs = ViewerDialogs();
  r.dialogs = dialogs.dialogs;
  r.dialogCount = dialogs.count;
  return r;
}();
