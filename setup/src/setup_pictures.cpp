// The installer's pictures: ZELTABMP, the banner the main window shows
// (a fax sheet beside the word mark), and ZELTAICO, the emblem of
// INSTALL1.
#include "setup_resources.h"

namespace {

const PixelLegend kBannerLegend[] = {
    {'g', 192, 192, 192},  // the card
    {'w', 255, 255, 255},  // its lit edge and the sheet
    {'d', 128, 128, 128},  // its shaded edge and the shadows
    {'k', 0, 0, 0},        // outlines and text
    {'n', 0, 0, 128},      // the word mark
    {'r', 192, 0, 0},      // the stripe and the signature
};

// 256 x 128.
const char* const kBannerRows[] = {
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
    "kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww"
    "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww"
    "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwdk",
    "kwgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkggggggggggggggggggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkkgggggggggggggggggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkwkggggggggggggggggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkwwkgggggggggggggggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkwwwkgggggggddddgggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkwwwwkggggggddddgggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnwwwwwwwwwwwwkwwwwwkgggggddddgggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnwwwwwwwwwwwwkwwwwwwkggggddddgggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnwwwwwwwwwwwwkwwwwwwwkgggddddgggggggggg"
    "ggggggnnnnnnnnnnnnnnnnnnnnnnnnngggggnnnnnnnnnnnnnnnnnnnnnnnnngggggnnnnnggggggggggggggggggggggg"
    "ggnnnnnnnnnnnnnnnnnnnnnnnnnggggggggggnnnnnnnnnnnnnnnggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkwwwwwwwwkggddddgggggggggg"
    "ggggggnnnnnnnnnnnnnnnnnnnnnnnnngggggnnnnnnnnnnnnnnnnnnnnnnnnngggggnnnnnggggggggggggggggggggggg"
    "ggnnnnnnnnnnnnnnnnnnnnnnnnnggggggggggnnnnnnnnnnnnnnnggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkwwwwwwwwwkgddddgggggggggg"
    "ggggggnnnnnnnnnnnnnnnnnnnnnnnnnddgggnnnnnnnnnnnnnnnnnnnnnnnnnddgggnnnnnddggggggggggggggggggggg"
    "ggnnnnnnnnnnnnnnnnnnnnnnnnnddggggggggnnnnnnnnnnnnnnnddggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkkkkkkkkkkkkddddgggggggggg"
    "ggggggnnnnnnnnnnnnnnnnnnnnnnnnnddgggnnnnnnnnnnnnnnnnnnnnnnnnnddgggnnnnnddggggggggggggggggggggg"
    "ggnnnnnnnnnnnnnnnnnnnnnnnnnddggggggggnnnnnnnnnnnnnnnddggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggnnnnnnnnnnnnnnnnnnnnnnnnnddgggnnnnnnnnnnnnnnnnnnnnnnnnnddgggnnnnnddggggggggggggggggggggg"
    "ggnnnnnnnnnnnnnnnnnnnnnnnnnddggggggggnnnnnnnnnnnnnnnddggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggggddddddddddddddddddnnnnnddgggnnnnnddddddddddddddddddddddgggnnnnnddggggggggggggggggggggg"
    "ggggddddddddnnnnnddddddddddddgggnnnnnggdddddddddddddnnnnngggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggggddddddddddddddddddnnnnnddgggnnnnnddddddddddddddddddddddgggnnnnnddggggggggggggggggggggg"
    "ggggddddddddnnnnnddddddddddddgggnnnnnggdddddddddddddnnnnngggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggggggggggggggggggggggnnnnnddgggnnnnnddgggggggggggggggggggggggnnnnnddggggggggggggggggggggg"
    "ggggggggggggnnnnnddgggggggggggggnnnnnddgggggggggggggnnnnnddgggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggggggggggggggggggggggnnnnnddgggnnnnnddgggggggggggggggggggggggnnnnnddggggggggggggggggggggg"
    "ggggggggggggnnnnnddgggggggggggggnnnnnddgggggggggggggnnnnnddgggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggggggggggggggggggggggnnnnnddgggnnnnnddgggggggggggggggggggggggnnnnnddggggggggggggggggggggg"
    "ggggggggggggnnnnnddgggggggggggggnnnnnddgggggggggggggnnnnnddgggggggdk",
    "kwggggggggggggggkwwwwwkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkwwwwwkddddgggggggggg"
    "gggggggggggggggggggggnnnnnggdddddgggnnnnnddgggggggggggggggggggggggnnnnnddggggggggggggggggggggg"
    "ggggggggggggnnnnnddgggggggggggggnnnnnddgggggggggggggnnnnnddgggggggdk",
    "kwggggggggggggggkwwwwwkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkwwwwwkddddgggggggggg"
    "gggggggggggggggggggggnnnnnggdddddgggnnnnnddgggggggggggggggggggggggnnnnnddggggggggggggggggggggg"
    "ggggggggggggnnnnnddgggggggggggggnnnnnddgggggggggggggnnnnnddgggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "gggggggggggggggggggggnnnnnddggggggggnnnnnddgggggggggggggggggggggggnnnnnddggggggggggggggggggggg"
    "ggggggggggggnnnnnddgggggggggggggnnnnnddgggggggggggggnnnnnddgggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "gggggggggggggggggggggnnnnnddggggggggnnnnnddgggggggggggggggggggggggnnnnnddggggggggggggggggggggg"
    "ggggggggggggnnnnnddgggggggggggggnnnnnddgggggggggggggnnnnnddgggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "gggggggggggggggggggggnnnnnddggggggggnnnnnddgggggggggggggggggggggggnnnnnddggggggggggggggggggggg"
    "ggggggggggggnnnnnddgggggggggggggnnnnnddgggggggggggggnnnnnddgggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggggggggggggnnnnnggdddddggggggggnnnnnnnnnnnnnnnnnnnnggggggggggnnnnnddggggggggggggggggggggg"
    "ggggggggggggnnnnnddgggggggggggggnnnnnnnnnnnnnnnnnnnnnnnnnddgggggggdk",
    "kwggggggggggggggkwwwwwkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkwwwwwwwwwwwkddddgggggggggg"
    "ggggggggggggggggnnnnnggdddddggggggggnnnnnnnnnnnnnnnnnnnnggggggggggnnnnnddggggggggggggggggggggg"
    "ggggggggggggnnnnnddgggggggggggggnnnnnnnnnnnnnnnnnnnnnnnnnddgggggggdk",
    "kwggggggggggggggkwwwwwkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkwwwwwwwwwwwkddddgggggggggg"
    "ggggggggggggggggnnnnnddgggggggggggggnnnnnnnnnnnnnnnnnnnnddggggggggnnnnnddggggggggggggggggggggg"
    "ggggggggggggnnnnnddgggggggggggggnnnnnnnnnnnnnnnnnnnnnnnnnddgggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggggggggggggnnnnnddgggggggggggggnnnnnnnnnnnnnnnnnnnnddggggggggnnnnnddggggggggggggggggggggg"
    "ggggggggggggnnnnnddgggggggggggggnnnnnnnnnnnnnnnnnnnnnnnnnddgggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggggggggggggnnnnnddgggggggggggggnnnnnnnnnnnnnnnnnnnnddggggggggnnnnnddggggggggggggggggggggg"
    "ggggggggggggnnnnnddgggggggggggggnnnnnnnnnnnnnnnnnnnnnnnnnddgggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "gggggggggggnnnnnggdddddgggggggggggggnnnnndddddddddddddddddggggggggnnnnnddggggggggggggggggggggg"
    "ggggggggggggnnnnnddgggggggggggggnnnnndddddddddddddddnnnnnddgggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "gggggggggggnnnnnggdddddgggggggggggggnnnnndddddddddddddddddggggggggnnnnnddggggggggggggggggggggg"
    "ggggggggggggnnnnnddgggggggggggggnnnnndddddddddddddddnnnnnddgggggggdk",
    "kwggggggggggggggkwwwwwkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkwwwwwwwkddddgggggggggg"
    "gggggggggggnnnnnddggggggggggggggggggnnnnnddgggggggggggggggggggggggnnnnnddggggggggggggggggggggg"
    "ggggggggggggnnnnnddgggggggggggggnnnnnddgggggggggggggnnnnnddgggggggdk",
    "kwggggggggggggggkwwwwwkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkwwwwwwwkddddgggggggggg"
    "gggggggggggnnnnnddggggggggggggggggggnnnnnddgggggggggggggggggggggggnnnnnddggggggggggggggggggggg"
    "ggggggggggggnnnnnddgggggggggggggnnnnnddgggggggggggggnnnnnddgggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "gggggggggggnnnnnddggggggggggggggggggnnnnnddgggggggggggggggggggggggnnnnnddggggggggggggggggggggg"
    "ggggggggggggnnnnnddgggggggggggggnnnnnddgggggggggggggnnnnnddgggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggnnnnnggdddddggggggggggggggggggnnnnnddgggggggggggggggggggggggnnnnnddggggggggggggggggggggg"
    "ggggggggggggnnnnnddgggggggggggggnnnnnddgggggggggggggnnnnnddgggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggnnnnnggdddddggggggggggggggggggnnnnnddgggggggggggggggggggggggnnnnnddggggggggggggggggggggg"
    "ggggggggggggnnnnnddgggggggggggggnnnnnddgggggggggggggnnnnnddgggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggnnnnnddgggggggggggggggggggggggnnnnnddgggggggggggggggggggggggnnnnnddggggggggggggggggggggg"
    "ggggggggggggnnnnnddgggggggggggggnnnnnddgggggggggggggnnnnnddgggggggdk",
    "kwggggggggggggggkwwwwwkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggnnnnnddgggggggggggggggggggggggnnnnnddgggggggggggggggggggggggnnnnnddggggggggggggggggggggg"
    "ggggggggggggnnnnnddgggggggggggggnnnnnddgggggggggggggnnnnnddgggggggdk",
    "kwggggggggggggggkwwwwwkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggnnnnnddgggggggggggggggggggggggnnnnnddgggggggggggggggggggggggnnnnnddggggggggggggggggggggg"
    "ggggggggggggnnnnnddgggggggggggggnnnnnddgggggggggggggnnnnnddgggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggnnnnnnnnnnnnnnnnnnnnnnnnngggggnnnnnnnnnnnnnnnnnnnnnnnnngggggnnnnnnnnnnnnnnnnnnnnnnnnnggg"
    "ggggggggggggnnnnnddgggggggggggggnnnnnddgggggggggggggnnnnnddgggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggnnnnnnnnnnnnnnnnnnnnnnnnngggggnnnnnnnnnnnnnnnnnnnnnnnnngggggnnnnnnnnnnnnnnnnnnnnnnnnnggg"
    "ggggggggggggnnnnnddgggggggggggggnnnnnddgggggggggggggnnnnnddgggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggnnnnnnnnnnnnnnnnnnnnnnnnnddgggnnnnnnnnnnnnnnnnnnnnnnnnnddgggnnnnnnnnnnnnnnnnnnnnnnnnnddg"
    "ggggggggggggnnnnnddgggggggggggggnnnnnddgggggggggggggnnnnnddgggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggnnnnnnnnnnnnnnnnnnnnnnnnnddgggnnnnnnnnnnnnnnnnnnnnnnnnnddgggnnnnnnnnnnnnnnnnnnnnnnnnnddg"
    "ggggggggggggnnnnnddgggggggggggggnnnnnddgggggggggggggnnnnnddgggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggnnnnnnnnnnnnnnnnnnnnnnnnnddgggnnnnnnnnnnnnnnnnnnnnnnnnnddgggnnnnnnnnnnnnnnnnnnnnnnnnnddg"
    "ggggggggggggnnnnnddgggggggggggggnnnnnddgggggggggggggnnnnnddgggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggggdddddddddddddddddddddddddgggggdddddddddddddddddddddddddgggggdddddddddddddddddddddddddg"
    "ggggggggggggggdddddgggggggggggggggdddddgggggggggggggggdddddgggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggggdddddddddddddddddddddddddgggggdddddddddddddddddddddddddgggggdddddddddddddddddddddddddg"
    "ggggggggggggggdddddgggggggggggggggdddddgggggggggggggggdddddgggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkwwwwwkddddgggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkwwwwwkddddgggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr"
    "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr"
    "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrggggggggggdk",
    "kwggggggggggggggkwwwwwkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkwwwwwwwwwkddddgggggggggg"
    "ggggggrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr"
    "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrggggggggggdk",
    "kwggggggggggggggkwwwwwkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkwwwwwwwwwkddddgggggggggg"
    "ggggggrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr"
    "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkwwwwwwwkddddgggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkwwwwwwwkddddgggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggkkkkkkkkkkkkkkkgggkkkkkkkkkkkkkkkgggkkkgggggggggggggggkkkkkkkkkkkkkkkggggggkkkkkkkkkgggg"
    "gggggkkkkkkkkkggggggkkkgggggggggkkkgggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggkkkkkkkkkkkkkkkgggkkkkkkkkkkkkkkkgggkkkgggggggggggggggkkkkkkkkkkkkkkkggggggkkkkkkkkkgggg"
    "gggggkkkkkkkkkggggggkkkgggggggggkkkgggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggkkkkkkkkkkkkkkkgggkkkkkkkkkkkkkkkgggkkkgggggggggggggggkkkkkkkkkkkkkkkggggggkkkkkkkkkgggg"
    "gggggkkkkkkkkkggggggkkkgggggggggkkkgggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggggggggkkkgggggggggkkkgggggggggggggggkkkgggggggggggggggkkkgggggggggggggggkkkgggggggggkkkg"
    "ggkkkgggggggggkkkgggkkkkkkgggkkkkkkgggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggggggggkkkgggggggggkkkgggggggggggggggkkkgggggggggggggggkkkgggggggggggggggkkkgggggggggkkkg"
    "ggkkkgggggggggkkkgggkkkkkkgggkkkkkkgggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggggggggkkkgggggggggkkkgggggggggggggggkkkgggggggggggggggkkkgggggggggggggggkkkgggggggggkkkg"
    "ggkkkgggggggggkkkgggkkkkkkgggkkkkkkgggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggggggggkkkgggggggggkkkgggggggggggggggkkkgggggggggggggggkkkgggggggggggggggkkkggggggggggggg"
    "ggkkkgggggggggkkkgggkkkgggkkkgggkkkgggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggggggggkkkgggggggggkkkgggggggggggggggkkkgggggggggggggggkkkgggggggggggggggkkkggggggggggggg"
    "ggkkkgggggggggkkkgggkkkgggkkkgggkkkgggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggggggggkkkgggggggggkkkgggggggggggggggkkkgggggggggggggggkkkgggggggggggggggkkkggggggggggggg"
    "ggkkkgggggggggkkkgggkkkgggkkkgggkkkgggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggggggggkkkgggggggggkkkkkkkkkkkkggggggkkkgggggggggggggggkkkkkkkkkkkkggggggkkkggggggggggggg"
    "ggkkkgggggggggkkkgggkkkgggkkkgggkkkgggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggggggggkkkgggggggggkkkkkkkkkkkkggggggkkkgggggggggggggggkkkkkkkkkkkkggggggkkkggggggggggggg"
    "ggkkkgggggggggkkkgggkkkgggkkkgggkkkgggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggggggggkkkgggggggggkkkkkkkkkkkkggggggkkkgggggggggggggggkkkkkkkkkkkkggggggkkkggggggggggggg"
    "ggkkkgggggggggkkkgggkkkgggkkkgggkkkgggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggggggggkkkgggggggggkkkgggggggggggggggkkkgggggggggggggggkkkgggggggggggggggkkkggggggggggggg"
    "ggkkkgggggggggkkkgggkkkgggggggggkkkgggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggggggggkkkgggggggggkkkgggggggggggggggkkkgggggggggggggggkkkgggggggggggggggkkkggggggggggggg"
    "ggkkkgggggggggkkkgggkkkgggggggggkkkgggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggggggggkkkgggggggggkkkgggggggggggggggkkkgggggggggggggggkkkgggggggggggggggkkkggggggggggggg"
    "ggkkkgggggggggkkkgggkkkgggggggggkkkgggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggggggggkkkgggggggggkkkgggggggggggggggkkkgggggggggggggggkkkgggggggggggggggkkkgggggggggkkkg"
    "ggkkkgggggggggkkkgggkkkgggggggggkkkgggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggggggggkkkgggggggggkkkgggggggggggggggkkkgggggggggggggggkkkgggggggggggggggkkkgggggggggkkkg"
    "ggkkkgggggggggkkkgggkkkgggggggggkkkgggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggggggggkkkgggggggggkkkgggggggggggggggkkkgggggggggggggggkkkgggggggggggggggkkkgggggggggkkkg"
    "ggkkkgggggggggkkkgggkkkgggggggggkkkgggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggggggggkkkgggggggggkkkkkkkkkkkkkkkgggkkkkkkkkkkkkkkkgggkkkkkkkkkkkkkkkggggggkkkkkkkkkgggg"
    "gggggkkkkkkkkkggggggkkkgggggggggkkkgggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwkkkkkkkkkkkkkkkkkkkkkkkkkkkkrrkkkkkkwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "ggggggggggggkkkgggggggggkkkkkkkkkkkkkkkgggkkkkkkkkkkkkkkkgggkkkkkkkkkkkkkkkggggggkkkkkkkkkgggg"
    "gggggkkkkkkkkkggggggkkkgggggggggkkkgggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrrrwwwwwwwwwwwwwwrrrwwwwwwwwkddddgggggggggg"
    "ggggggggggggkkkgggggggggkkkkkkkkkkkkkkkgggkkkkkkkkkkkkkkkgggkkkkkkkkkkkkkkkggggggkkkkkkkkkgggg"
    "gggggkkkkkkkkkggggggkkkgggggggggkkkgggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrrrrrrrwwwwwwwwwwrrrrrwwwwwwwwkddddgggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrrwwwwrrrrrwwwwwwrrrrrwwwwwwwwwwkddddgggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwrrrrrwwwwwwwwrrrrrwwrrrrrwwwwwwwwwwwwkddddgggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwrrrrrwwwwwwwwwwwwrrrrrrrrwwwwwwwwwwwwwwkddddgggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwrrrwwwwwwwwwwwwwwwwrrrrwwwwwwwwwwwwwwwwkddddgggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkddddgggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkddddgggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggggggddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddgggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggggggddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddgggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwggggggggggggggggggddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddgggggggggg"
    "ggggggrrrrrrggggggnnnnnnggggggnnnnnnggggggrrrrrrggggggnnnnnnggggggnnnnnnggggggrrrrrrggggggnnnn"
    "nnggggggnnnnnnggggggrrrrrrggggggnnnnnnggggggnnnnnnggggggggggggggggdk",
    "kwggggggggggggggggggddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddgggggggggg"
    "ggggggrrrrrrggggggnnnnnnggggggnnnnnnggggggrrrrrrggggggnnnnnnggggggnnnnnnggggggrrrrrrggggggnnnn"
    "nnggggggnnnnnnggggggrrrrrrggggggnnnnnnggggggnnnnnnggggggggggggggggdk",
    "kwgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggrrrrrrggggggnnnnnnggggggnnnnnnggggggrrrrrrggggggnnnnnnggggggnnnnnnggggggrrrrrrggggggnnnn"
    "nnggggggnnnnnnggggggrrrrrrggggggnnnnnnggggggnnnnnnggggggggggggggggdk",
    "kwgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggrrrrrrggggggnnnnnnggggggnnnnnnggggggrrrrrrggggggnnnnnnggggggnnnnnnggggggrrrrrrggggggnnnn"
    "nnggggggnnnnnnggggggrrrrrrggggggnnnnnnggggggnnnnnnggggggggggggggggdk",
    "kwgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kwgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdk",
    "kddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd"
    "dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd"
    "dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddk",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
};

const BitmapResource kBanner{"ZELTABMP",
                             0,
                             kBannerRows,
                             256,
                             static_cast<int>(sizeof kBannerRows / sizeof kBannerRows[0]),
                             kBannerLegend,
                             static_cast<int>(sizeof kBannerLegend / sizeof kBannerLegend[0])};

// A round emblem with a Z crossed by a line.
const char* const kIconRows[] = {
    "................................", "...........XXXXXXXXXX...........",
    "........XXXXXXXXXXXXXXXX........", ".......XXXXXOOOOOOOOXXXXX.......",
    "......XXXXOOOOOOOOOOOOXXXX......", ".....XXXOOOOOOOOOOOOOOOOXXX.....",
    "....XXXOOOOOOOOOOOOOOOOOOXXX....", "...XXXOOOOOOOOOOOOOOOOOOOOXXX...",
    "..XXXOOOOXXXXXXXXXXXXXXOOOOXXX..", "..XXXOOOOXXXXXXXXXXXXXXOOOOXXX..",
    "..XXOOOOOXXXXXXXXXXXXXXOOOOOXX..", ".XXXOOOOOOOOOOOOOOOXXXXOOOOOXXX.",
    ".XXOOOOOOOOOOOOOOOXXXXOOOOOOOXX.", ".XXOOOOOOOOOOOOOOXXXXOOOOOOOOXX.",
    ".XXOOOOOOOOOOOOXXXXOOOOOOOOOOXX.", ".XXOXXXXXXXXXXXXXXXXXXXXXXXXOXX.",
    ".XXOXXXXXXXXXXXXXXXXXXXXXXXXOXX.", ".XXOOOOOOOOOXXXXOOOOOOOOOOOOOXX.",
    ".XXOOOOOOOXXXXOOOOOOOOOOOOOOOXX.", ".XXOOOOOOXXXXOOOOOOOOOOOOOOOOXX.",
    ".XXXOOOOXXXXOOOOOOOOOOOOOOOOXXX.", "..XXOOOOOXXXXXXXXXXXXXXOOOOOXX..",
    "..XXXOOOOXXXXXXXXXXXXXXOOOOXXX..", "..XXXOOOOXXXXXXXXXXXXXXOOOOXXX..",
    "...XXXOOOOOOOOOOOOOOOOOOOOXXX...", "....XXXOOOOOOOOOOOOOOOOOOXXX....",
    ".....XXXOOOOOOOOOOOOOOOOXXX.....", "......XXXXOOOOOOOOOOOOXXXX......",
    ".......XXXXXOOOOOOOOXXXXX.......", "........XXXXXXXXXXXXXXXX........",
    "...........XXXXXXXXXX...........", "................................",
};

const IconResource kIcon{"ZELTAICO", 0, kIconRows};

}  // namespace

const BitmapResource& ZeltaBanner() { return kBanner; }
const IconResource& ZeltaIcon() { return kIcon; }
