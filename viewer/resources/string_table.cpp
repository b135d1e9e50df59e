// The viewer's string table. Texts are Windows-1252 bytes.
#include "viewer/resources/string_table.h"

namespace {

const StringResource kStrings[] = {
    {280, "Zelta View"},
    {407, "Failure locking bitmap information."},
    {408, "Failure on locking memory block."},
    {410, "Failure on creating memory context.\nProbably not enough memory."},
    {411, "Failure on creating bitmap.\nProbably not enough memory."},
    {415, "Failure on opening requested file.\nUnable to load fax image."},
    {416, "Not an accepted TIFF file.\nUnable to load fax image."},
    {417, "Not a fax group 3 TIFF file.\nUnable to load fax image - format not supoported."},
    {418, "Not enough memory.\nUnable to load fax image."},
    {460, "Failure in loading data. Unable to display image."},
};

}  // namespace

const ModuleResources kViewerResources = {kStrings,
                                          static_cast<int>(sizeof(kStrings) / sizeof(kStrings[0]))};
