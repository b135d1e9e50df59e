// The distribution disk's 20 files, in the order they are copied: the
// compressed name on the disk and the name it is installed under.
#pragma once

struct DistributionFile {
  const char* compressedName;
  const char* installedName;
};

constexpr DistributionFile kDistributionFiles[] = {
    {"COMAPP.DL_", "COMAPP.DLL"},     {"COMAPP.IN_", "COMAPP.INI"},
    {"COMAPPL.EX_", "COMAPPL.EXE"},   {"VARNOK.DL_", "VARNOK.DLL"},
    {"KESTOR.EX_", "KESTOR.EXE"},     {"TULMIRA.IN_", "TULMIRA.INI"},
    {"IMGCORE.DL_", "IMGCORE.DLL"},   {"LINOFACE.DL_", "LINOFACE.DLL"},
    {"PIXMOR.DL_", "PIXMOR.DLL"},     {"IMGLOR.DL_", "IMGLOR.DLL"},
    {"DRAVEN.DL_", "DRAVEN.DLL"},     {"TRAMOLI.H_", "TRAMOLI.H"},
    {"TRAMOLI.DL_", "TRAMOLI.DLL"},   {"KOPRIN.DR_", "KOPRIN.DRV"},
    {"TELDIR.DL_", "TELDIR.DLL"},     {"LISTAR.TX_", "LISTAR.TXT"},
    {"ZELTA_VW.EX_", "ZELTA_VW.EXE"}, {"GLYPHON.DL_", "GLYPHON.DLL"},
    {"CTL3D.DL_", "CTL3D.DLL"},       {"USERDOC.WR_", "USERDOC.WRI"},
};
constexpr int kDistributionFileCount =
    static_cast<int>(sizeof kDistributionFiles / sizeof kDistributionFiles[0]);
