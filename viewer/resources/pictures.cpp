// The viewer's pictures other than the bar's buttons, and the list of all
// of them for the module resources.
#include <vector>

#include "viewer/resources/pictures.h"

// The pictures are text, one row a line: keep them that way.
// clang-format off

namespace {

const PixelLegend kMarginsLegend[] = {
    {'.', 192, 192, 192}, {'k', 0, 0, 0},   {'w', 255, 255, 255},
    {'g', 128, 128, 128}, {'r', 255, 0, 0}, {'b', 0, 0, 255},
};

// A page with its left and right margins marked: the picture beside the
// margin settings.
const char* const k9102Rows[] = {
    ".............................................",
    ".............................................",
    "....kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk....",
    "....kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkg...",
    "....kwbwwbwrwwwwwwwwwwwwwwwwwwwwwrwbwwbwkg...",
    "....kbbbbbbwwwwwwwwwwwwwwwwwwwwwwwbbbbbbkg...",
    "....kwbwwbwrwwwwwwwwwwwwwwwwwwwwwrwbwwbwkg...",
    "....kwwwwwwrwwwwwwwwwwwwwwwwwwwwwrwwwwwwkg...",
    "....kwwwwwwwwgggggggggggggggggggwwwwwwwwkg...",
    "....kwwwwwwrwgggggggggggggggggggwrwwwwwwkg...",
    "....kwwwwwwrwwwwwwwwwwwwwwwwwwwwwrwwwwwwkg...",
    "....kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkg...",
    "....kwwwwwwrwgggggggggggggwwwwwwwrwwwwwwkg...",
    "....kwwwwwwrwgggggggggggggwwwwwwwrwwwwwwkg...",
    "....kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkg...",
    "....kwwwwwwrwwwwwwwwwwwwwwwwwwwwwrwwwwwwkg...",
    "....kwwwwwwrwgggggggggggggggggggwrwwwwwwkg...",
    "....kwwwwwwwwgggggggggggggggggggwwwwwwwwkg...",
    "....kwwwwwwrwwwwwwwwwwwwwwwwwwwwwrwwwwwwkg...",
    "....kwwwwwwrwwwwwwwwwwwwwwwwwwwwwrwwwwwwkg...",
    "....kwwwwwwwwgggggggggggggggggggwwwwwwwwkg...",
    "....kwwwwwwrwgggggggggggggggggggwrwwwwwwkg...",
    "....kwwwwwwrwwwwwwwwwwwwwwwwwwwwwrwwwwwwkg...",
    "....kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkg...",
    "....kwwwwwwrwgggggggggggggwwwwwwwrwwwwwwkg...",
    "....kwwwwwwrwgggggggggggggwwwwwwwrwwwwwwkg...",
    "....kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkg...",
    "....kwwwwwwrwwwwwwwwwwwwwwwwwwwwwrwwwwwwkg...",
    "....kwwwwwwrwgggggggggggggggggggwrwwwwwwkg...",
    "....kwbwwbwwwgggggggggggggggggggwwwbwwbwkg...",
    "....kbbbbbbrwwwwwwwwwwwwwwwwwwwwwrbbbbbbkg...",
    "....kwbwwbwrwwwwwwwwwwwwwwwwwwwwwrwbwwbwkg...",
    "....kwwwwwwwwgggggggggggggggggggwwwwwwwwkg...",
    "....kwwwwwwrwgggggggggggggggggggwrwwwwwwkg...",
    "....kwwwwwwrwwwwwwwwwwwwwwwwwwwwwrwwwwwwkg...",
    "....kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkg...",
    "....kwwwwwwrwgggggggggggggwwwwwwwrwwwwwwkg...",
    "....kwwwwwwrwgggggggggggggwwwwwwwrwwwwwwkg...",
    "....kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkg...",
    "....kwwwwwwrwwwwwwwwwwwwwwwwwwwwwrwwwwwwkg...",
    "....kwwwwwwrwgggggggggggggggggggwrwwwwwwkg...",
    "....kwwwwwwwwgggggggggggggggggggwwwwwwwwkg...",
    "....kwwwwwwrwwwwwwwwwwwwwwwwwwwwwrwwwwwwkg...",
    "....kwwwwwwrwwwwwwwwwwwwwwwwwwwwwrwwwwwwkg...",
    "....kwwwwwwwwgggggggggggggggggggwwwwwwwwkg...",
    "....kwwwwwwrwgggggggggggggggggggwrwwwwwwkg...",
    "....kwwwwwwrwwwwwwwwwwwwwwwwwwwwwrwwwwwwkg...",
    "....kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkg...",
    "....kwwwwwwrwgggggggggggggwwwwwwwrwwwwwwkg...",
    "....kwwwwwwrwgggggggggggggwwwwwwwrwwwwwwkg...",
    "....kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkg...",
    "....kwwwwwwrwwwwwwwwwwwwwwwwwwwwwrwwwwwwkg...",
    "....kwwwwwwrwgggggggggggggggggggwrwwwwwwkg...",
    "....kwwwwwwwwgggggggggggggggggggwwwwwwwwkg...",
    "....kwwwwwwrwwwwwwwwwwwwwwwwwwwwwrwwwwwwkg...",
    "....kwwwwwwrwwwwwwwwwwwwwwwwwwwwwrwwwwwwkg...",
    "....kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkg...",
    "....kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkg...",
    ".....ggggggggggggggggggggggggggggggggggggg...",
    ".............................................",
};

// The program's icon: a fax page with a Z.
const char* const kZeltaIconRows[] = {
    "................................",
    ".....XXXXXXXXXXXXXXXX...........",
    ".....XOOOOOOOOOOOOOOXX..........",
    ".....XOOOOOOOOOOOOOOXOX.........",
    ".....XOOXXXXXXXXXXXOXOOX........",
    ".....XOOOOOOOOOOOOOOXOOOX.......",
    ".....XOOXXXXXXXXXOOOXOOOOX......",
    ".....XOOOOOOOOOOOOOOXXXXXXX.....",
    ".....XOOOOOOOOOOOOOOOOOOOOX.....",
    ".....XOOOOOOOOOOOOOOOOOOOOX.....",
    ".....XOOOXXXXXXXXXXXXXXOOOX.....",
    ".....XOOOXXXXXXXXXXXXXXOOOX.....",
    ".....XOOOXXXXXXXXXXXXXXOOOX.....",
    ".....XOOOOOOOOOOOOOXXXXOOOX.....",
    ".....XOOOOOOOOOOOOXXXXOOOOX.....",
    ".....XOOOOOOOOOOOXXXXOOOOOX.....",
    ".....XOOOOOOOOOOXXXXOOOOOOX.....",
    ".....XOOOOOOOOOXXXXOOOOOOOX.....",
    ".....XOOOOOOOOXXXXOOOOOOOOX.....",
    ".....XOOOOOOXXXXOOOOOOOOOOX.....",
    ".....XOOOOOXXXXOOOOOOOOOOOX.....",
    ".....XOOOOXXXXOOOOOOOOOOOOX.....",
    ".....XOOOXXXXOOOOOOOOOOOOOX.....",
    ".....XOOXXXXOOOOOOOOOOOOOOX.....",
    ".....XOOOXXXXXXXXXXXXXXOOOX.....",
    ".....XOOOXXXXXXXXXXXXXXOOOX.....",
    ".....XOOOXXXXXXXXXXXXXXOOOX.....",
    ".....XOOOOOOOOOOOOOOOOOOOOX.....",
    ".....XOOOOOOOOOOOOOOOOOOOOX.....",
    ".....XOOOOOOOOOOOOOOOOOOOOX.....",
    ".....XXXXXXXXXXXXXXXXXXXXXX.....",
    "................................",
};

// The zoom tool: a magnifying glass; the lens centre is the hot spot.
const char* const kZoomCursorRows[] = {
    "................................",
    "................................",
    ".......OOOOOOO..................",
    "......OOXXXXXOO.................",
    "....OOXXXXXXXXXOO...............",
    "....OXXOOOOOOOXXO...............",
    "...OXXOOOOOOOOOXXO..............",
    "..OOXOOOOOXOOOOOXOO.............",
    "..OXXOOOOOXOOOOOXXO.............",
    "..OXXOOOOOXOOOOOXXO.............",
    "..OXXOOXXXXXXXOOXXO.............",
    "..OXXOOOOOXOOOOOXXO.............",
    "..OXXOOOOOXOOOOOXXO.............",
    "..OOXOOOOOXOOOOOXOO.............",
    "...OXXOOOOOOOOOXXO..............",
    "....OXXOOOOOOOXXXOO.............",
    "....OOXXXXXXXXXXXXOO............",
    "......OOXXXXXOOOXXXOO...........",
    ".......OOOOOOO.OOXXXOO..........",
    "................OOXXXOO.........",
    ".................OOXXXOO........",
    "..................OOXXXOO.......",
    "...................OOXXXOO......",
    "....................OOXXXOO.....",
    ".....................OOXXXO.....",
    "......................OOXXO.....",
    ".......................OOOO.....",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
};

// Selecting for copy: a cross hair; its centre is the hot spot.
const char* const kSelectCursorRows[] = {
    "...............O................",
    "..............OXO...............",
    "..............OXO...............",
    "..............OXO...............",
    "..............OXO...............",
    "..............OXO...............",
    "..............OXO...............",
    "..............OXO...............",
    "..............OXO...............",
    "..............OXO...............",
    "..............OXO...............",
    "..............OXO...............",
    "..............OXO...............",
    "..............OXO...............",
    ".OOOOOOOOOOOOOOOOOOOOOOOOOOOOOO.",
    "OXXXXXXXXXXXXXOXOXXXXXXXXXXXXXXO",
    ".OOOOOOOOOOOOOOOOOOOOOOOOOOOOOO.",
    "..............OXO...............",
    "..............OXO...............",
    "..............OXO...............",
    "..............OXO...............",
    "..............OXO...............",
    "..............OXO...............",
    "..............OXO...............",
    "..............OXO...............",
    "..............OXO...............",
    "..............OXO...............",
    "..............OXO...............",
    "..............OXO...............",
    "..............OXO...............",
    "..............OXO...............",
    "...............O................",
};

const CursorResource kCursors[] = {
    {"ZOOM", 0, kZoomCursorRows, 10, 10},
    {"SELECT", 0, kSelectCursorRows, 15, 15},
};
const IconResource kIcons[] = {{"ZELTA", 0, kZeltaIconRows}};

struct PictureTable {
  std::vector<BitmapResource> bitmaps;

  PictureTable() {
    const BitmapList buttons = ButtonPictures();
    bitmaps.assign(buttons.bitmaps, buttons.bitmaps + buttons.count);
    BitmapResource& margins = bitmaps.emplace_back();
    margins.id = IDB_MARGINS;
    margins.rows = k9102Rows;
    margins.width = 45;
    margins.height = 60;
    margins.legend = kMarginsLegend;
    margins.legendCount = static_cast<int>(sizeof kMarginsLegend / sizeof kMarginsLegend[0]);
  }
};

}  // namespace

const ViewerPictures& GetViewerPictures() {
  static const PictureTable table;
  static const ViewerPictures pictures = {
      table.bitmaps.data(), static_cast<int>(table.bitmaps.size()),
      kCursors,             static_cast<int>(sizeof kCursors / sizeof kCursors[0]),
      kIcons,               static_cast<int>(sizeof kIcons / sizeof kIcons[0]),
  };
  return pictures;
}
// clang-format on
