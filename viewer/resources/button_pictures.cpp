// The button bar's pictures. Each button's sign is drawn once; the raised,
// pressed and latched faces around it are the usual button edges.
#include <array>
#include <string>

#include "viewer/resources/pictures.h"

// The pictures are text, one row a line: keep them that way.
// clang-format off

namespace {

constexpr int kGlyphWidth = 18;
constexpr int kGlyphHeight = 18;
using Glyph = const char* const[kGlyphHeight];

// The sixteen colours. '.' is the button face and shows the face's
// pattern; 'e' is the same grey but always solid.
const PixelLegend kLegend[] = {
    {'.', 192, 192, 192}, {'e', 192, 192, 192}, {'k', 0, 0, 0},     {'w', 255, 255, 255},
    {'g', 128, 128, 128}, {'r', 255, 0, 0},     {'R', 128, 0, 0},   {'y', 255, 255, 0},
    {'Y', 128, 128, 0},   {'l', 0, 255, 0},     {'v', 0, 128, 0},   {'b', 0, 0, 255},
    {'n', 0, 0, 128},     {'c', 0, 255, 255},   {'t', 0, 128, 128}, {'m', 255, 0, 255},
    {'p', 128, 0, 128},
};

// An open folder.
const Glyph kOpenGlyph = {
    "..................",
    "..................",
    "..................",
    ".kkkk.............",
    "kyyyyk............",
    "kywwyykkkkkkkk....",
    "kywyyyyyyyyyyk....",
    "kyyyyyyyyyyyyk....",
    "kyyykkkkkkkkkkkkkk",
    "kyykYYYYYYYYYYYYYk",
    "kyykYYYYYYYYYYYYk.",
    "kykYYYYYYYYYYYYYk.",
    "kykYYYYYYYYYYYYk..",
    "kkYYYYYYYYYYYYYk..",
    "kkYYYYYYYYYYYYk...",
    "kkkkkkkkkkkkkkk...",
    "..................",
    "..................",
};
// A diskette.
const Glyph kSaveGlyph = {
    "..................",
    ".kkkkkkkkkkkkkkkk.",
    ".knkwwwwwwwwwwknk.",
    ".knkwwwwwwwwwwknk.",
    ".knkwnnnnnnnnwknk.",
    ".knkwwwwwwwwwwknk.",
    ".knkwnnnnnnnnwknk.",
    ".knkwwwwwwwwwwknk.",
    ".knnkkkkkkkkkknnk.",
    ".knnnnnnnnnnnnnnk.",
    ".knnneeeeeeeennnk.",
    ".knnneennkeeennnk.",
    ".knnneennkeeennnk.",
    ".knnneennkeeennnk.",
    ".knnneeeeeeeennnk.",
    "..kkkkkkkkkkkkkkk.",
    "..................",
    "..................",
};
// A printer with its page.
const Glyph kPrintGlyph = {
    "..................",
    "....kkkkkkkkk.....",
    "....kwwwwwwwk.....",
    "....kwkkkkkwk.....",
    "....kwwwwwwwk.....",
    "....kwkkkkwwk.....",
    "....kwwwwwwwk.....",
    ".kkkkkkkkkkkkkkk..",
    "kwwwwwwwwwwwwwwgk.",
    "kweeeeeeeeeeeeegk.",
    "kweeeeeeeeellegk..",
    "kweeeeeeeeeeeeegk.",
    "kggggggggggggggggk",
    "kkkkkkkkkkkkkkkkkk",
    "..kwwwwwwwwwwwk...",
    "..kkkkkkkkkkkkk...",
    "..................",
    "..................",
};
// A page with an arrow from edge to edge.
const Glyph kFitWidthGlyph = {
    "..................",
    "..kkkkkkkkkkkk....",
    "..kwwwwwwwwwwkk...",
    "..kwkkkkkkkkwkwk..",
    "..kwwwwwwwwwwkkkk.",
    "..kwkkkkkkwwwwwwk.",
    "..kwwwwwwwwwwwwwk.",
    "..kwwbwwwwwwwbwwk.",
    "..kwbbwwwwwwwbbwk.",
    "..kbbbbbbbbbbbbbk.",
    "..kwbbwwwwwwwbbwk.",
    "..kwwbwwwwwwwbwwk.",
    "..kwwwwwwwwwwwwwk.",
    "..kwkkkkkkkkkkwwk.",
    "..kwwwwwwwwwwwwwk.",
    "..kwkkkkkkkwwwwwk.",
    "..kwwwwwwwwwwwwwk.",
    "..kkkkkkkkkkkkkkk.",
};
// A whole page with an arrow from top to bottom.
const Glyph kWholePageGlyph = {
    ".....kkkkkkkk.....",
    ".....kwwwbwwkk....",
    ".....kwwbbbwkwk...",
    ".....kwbbbbbkkkk..",
    ".....kwwwbwwwwwk..",
    ".....kwkkbkkkwwk..",
    ".....kwwwbwwwwwk..",
    ".....kwkkbkkkkwk..",
    ".....kwwwbwwwwwk..",
    ".....kwkkbkkkwwk..",
    ".....kwwwbwwwwwk..",
    ".....kwkkbkkkkwk..",
    ".....kwwwbwwwwwk..",
    ".....kwbbbbbwwwk..",
    ".....kwwbbbwwwwk..",
    ".....kwwwbwwwwwk..",
    ".....kwwwwwwwwwk..",
    ".....kkkkkkkkkkk..",
};
// A magnifying glass.
const Glyph kZoomGlyph = {
    "..................",
    "....kkkkk.........",
    "..kkwwwwwkk.......",
    ".kwwcccccwwk......",
    ".kwcccccccek......",
    "kwcccccccccek.....",
    "kwcccccccccek.....",
    "kwcccccccccek.....",
    "kwcccccccccek.....",
    "kwcccccccccek.....",
    ".kecccccccek......",
    ".keecccccegkk.....",
    "..kkeeeeegkkgk....",
    "....kkkkkkkgggk...",
    "............kgggk.",
    ".............kgggk",
    "..............kggk",
    "...............kk.",
};
// A page half white on black, half black on white.
const Glyph kInvertGlyph = {
    "..................",
    ".kkkkkkkkkkkkkkkk.",
    ".kwwwwwwwkkkkkkkk.",
    ".kwkkkkkwkwwwwwkk.",
    ".kwwwwwwwkkkkkkkk.",
    ".kwkkkkwwkwwwwkkk.",
    ".kwwwwwwwkkkkkkkk.",
    ".kwkkkkkwkwwwwwkk.",
    ".kwwwwwwwkkkkkkkk.",
    ".kwkkkwwwkwwwkkkk.",
    ".kwwwwwwwkkkkkkkk.",
    ".kwkkkkkwkwwwwwkk.",
    ".kwwwwwwwkkkkkkkk.",
    ".kwkkkkwwkwwwwkkk.",
    ".kwwwwwwwkkkkkkkk.",
    ".kkkkkkkkkkkkkkkk.",
    "..................",
    "..................",
};
// Upright: no turn.
const Glyph kRotate0Glyph = {
    "..................",
    "........nn........",
    ".......nnnn.......",
    "......nnnnnn......",
    ".....nnnnnnnn.....",
    "........nn........",
    "........nn........",
    "........nn........",
    "........nn........",
    "........nn........",
    "........nn........",
    "..................",
    ".....kkk..k.......",
    ".....k.k.k.k......",
    ".....k.k..k.......",
    ".....k.k..........",
    ".....kkk..........",
    "..................",
};
// A quarter turn clockwise.
const Glyph kRotate90Glyph = {
    "..................",
    "..................",
    "...nnnnnnnn.......",
    "...nnnnnnnnnn.....",
    "...........nnn....",
    "............nn....",
    ".........nnnnnnnn.",
    "..........nnnnnn..",
    "...........nnnn...",
    "............nn....",
    "..................",
    "..................",
    ".......kkk.kkk....",
    "....k..k.k.k.k....",
    "...kkk.kkk.k.k....",
    "....k....k.k.k....",
    ".......kkk.kkk....",
    "..................",
};
// A half turn.
const Glyph kRotate180Glyph = {
    "..................",
    "......nnnnnn......",
    "....nnnnnnnnnn....",
    "...nnn......nnn...",
    "...nn........nn...",
    "...nn.....nnnnnnnn",
    "...nn......nnnnnn.",
    "...nn.......nnnn..",
    "...nn........nn...",
    "...nn.............",
    "..................",
    "..................",
    "....k..kkk.kkk....",
    "...kk..k.k.k.k....",
    "....k..kkk.k.k....",
    "....k..k.k.k.k....",
    "...kkk.kkk.kkk....",
    "..................",
};
// A quarter turn back.
const Glyph kRotate270Glyph = {
    "..................",
    "..................",
    ".......nnnnnnnn...",
    ".....nnnnnnnnnn...",
    "....nnn...........",
    "....nn............",
    ".nnnnnnnn.........",
    "..nnnnnn..........",
    "...nnnn...........",
    "....nn............",
    "..................",
    "..................",
    ".......kkk.kkk....",
    ".......k.k.k.k....",
    "...kkk.kkk.k.k....",
    ".........k.k.k....",
    ".......kkk.kkk....",
    "..................",
};
// To the first page.
const Glyph kFirstPageGlyph = {
    "..................",
    "..................",
    "..................",
    "...kk......k......",
    "...kk.....kk......",
    "...kk....kkk......",
    "...kk...kkkk......",
    "...kk..kkkkk......",
    "...kk.kkkkkkkkkkkk",
    "...kk..kkkkk......",
    "...kk...kkkk......",
    "...kk....kkk......",
    "...kk.....kk......",
    "...kk......k......",
    "..................",
    "..................",
    "..................",
    "..................",
};
// Back one page.
const Glyph kPreviousPageGlyph = {
    "..................",
    "..................",
    "..................",
    "..........k.......",
    ".........kk.......",
    "........kkk.......",
    ".......kkkk.......",
    "......kkkkk.......",
    ".....kkkkkkkkkkk..",
    "......kkkkk.......",
    ".......kkkk.......",
    "........kkk.......",
    ".........kk.......",
    "..........k.......",
    "..................",
    "..................",
    "..................",
    "..................",
};
// Into a chosen page.
const Glyph kGotoPageGlyph = {
    "..................",
    ".....kkkkkkkkkk...",
    ".....kwwwwwwwwkk..",
    ".....kwwwwwwwwkwk.",
    ".....kwkkkkkwwkkkk",
    ".....kwwwwwwwwwwwk",
    ".....kwkkkkkkkkkwk",
    ".....kwwwwwwwwwwwk",
    ".....kwwwnwwwwwwwk",
    ".....kwwwnnwwwwwwk",
    "nnnnnnnnnnnnwwwwwk",
    "nnnnnnnnnnnnnwwwwk",
    ".....kwwwnnwwwwwwk",
    ".....kwwwnwwwwwwwk",
    ".....kwwwwwwwwwwwk",
    ".....kwkkkkkkkkwwk",
    ".....kwwwwwwwwwwwk",
    ".....kkkkkkkkkkkkk",
};
// On one page.
const Glyph kNextPageGlyph = {
    "..................",
    "..................",
    "..................",
    ".......k..........",
    ".......kk.........",
    ".......kkk........",
    ".......kkkk.......",
    ".......kkkkk......",
    "..kkkkkkkkkkk.....",
    ".......kkkkk......",
    ".......kkkk.......",
    ".......kkk........",
    ".......kk.........",
    ".......k..........",
    "..................",
    "..................",
    "..................",
    "..................",
};
// To the last page.
const Glyph kLastPageGlyph = {
    "..................",
    "..................",
    "..................",
    "......k......kk...",
    "......kk.....kk...",
    "......kkk....kk...",
    "......kkkk...kk...",
    "......kkkkk..kk...",
    "kkkkkkkkkkkk.kk...",
    "......kkkkk..kk...",
    "......kkkk...kk...",
    "......kkk....kk...",
    "......kk.....kk...",
    "......k......kk...",
    "..................",
    "..................",
    "..................",
    "..................",
};

enum class Face {
  Raised,   // not pressed
  Pressed,  // held down, or latched
  Latched,  // kept down to show a state: a chequered face
};

struct PictureSpec {
  WORD id;
  const Glyph* glyph;
  Face face;
};

const PictureSpec kSpecs[] = {
    {IDB_OPEN_UP, &kOpenGlyph, Face::Raised},
    {IDB_OPEN_DOWN, &kOpenGlyph, Face::Pressed},
    {IDB_SAVE_UP, &kSaveGlyph, Face::Raised},
    {IDB_SAVE_DOWN, &kSaveGlyph, Face::Pressed},
    {IDB_PRINT_UP, &kPrintGlyph, Face::Raised},
    {IDB_PRINT_DOWN, &kPrintGlyph, Face::Pressed},
    {IDB_FIT_WIDTH_UP, &kFitWidthGlyph, Face::Raised},
    {IDB_FIT_WIDTH_DOWN, &kFitWidthGlyph, Face::Pressed},
    {IDB_WHOLE_PAGE_UP, &kWholePageGlyph, Face::Raised},
    {IDB_WHOLE_PAGE_DOWN, &kWholePageGlyph, Face::Pressed},
    {IDB_ZOOM_UP, &kZoomGlyph, Face::Raised},
    {IDB_ZOOM_DOWN, &kZoomGlyph, Face::Pressed},
    {IDB_INVERT_UP, &kInvertGlyph, Face::Raised},
    {IDB_INVERT_DOWN, &kInvertGlyph, Face::Pressed},
    {IDB_INVERT_LATCHED, &kInvertGlyph, Face::Latched},
    {IDB_ROTATE_0_UP, &kRotate0Glyph, Face::Raised},
    {IDB_ROTATE_0_DOWN, &kRotate0Glyph, Face::Pressed},
    {IDB_ROTATE_90_UP, &kRotate90Glyph, Face::Raised},
    {IDB_ROTATE_90_DOWN, &kRotate90Glyph, Face::Pressed},
    {IDB_ROTATE_180_UP, &kRotate180Glyph, Face::Raised},
    {IDB_ROTATE_180_DOWN, &kRotate180Glyph, Face::Pressed},
    {IDB_ROTATE_270_UP, &kRotate270Glyph, Face::Raised},
    {IDB_ROTATE_270_DOWN, &kRotate270Glyph, Face::Pressed},
    {IDB_FIRST_PAGE_UP, &kFirstPageGlyph, Face::Raised},
    {IDB_FIRST_PAGE_DOWN, &kFirstPageGlyph, Face::Pressed},
    {IDB_PREVIOUS_PAGE_UP, &kPreviousPageGlyph, Face::Raised},
    {IDB_PREVIOUS_PAGE_DOWN, &kPreviousPageGlyph, Face::Pressed},
    {IDB_GOTO_PAGE_UP, &kGotoPageGlyph, Face::Raised},
    {IDB_GOTO_PAGE_DOWN, &kGotoPageGlyph, Face::Pressed},
    {IDB_NEXT_PAGE_UP, &kNextPageGlyph, Face::Raised},
    {IDB_NEXT_PAGE_DOWN, &kNextPageGlyph, Face::Pressed},
    {IDB_LAST_PAGE_UP, &kLastPageGlyph, Face::Raised},
    {IDB_LAST_PAGE_DOWN, &kLastPageGlyph, Face::Pressed},
};
constexpr int kPictureCount = static_cast<int>(sizeof kSpecs / sizeof kSpecs[0]);

struct ComposedPicture {
  std::array<std::string, kButtonPictureHeight> rows;
  std::array<const char*, kButtonPictureHeight> pointers{};
};

// The bar's buttons are 24 pixels wide: the frame is drawn in the
// picture's left 24 columns and the two beyond are the face's grey.
constexpr int kFrameWidth = 24;

// A black frame with its corners cut, the edges of the face, and the sign:
// raised, the face has a white top-left and a two-pixel grey bottom-right
// edge; pressed, a grey top-left edge and the sign one pixel lower right.
void Compose(const PictureSpec& spec, ComposedPicture& picture) {
  for (std::string& row : picture.rows) row.assign(kButtonPictureWidth, '.');
  auto put = [&](int x, int y, char c) {
    picture.rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = c;
  };
  constexpr int right = kFrameWidth - 1;
  constexpr int bottom = kButtonPictureHeight - 1;
  for (int x = 1; x < right; ++x) {
    put(x, 0, 'k');
    put(x, bottom, 'k');
  }
  for (int y = 1; y < bottom; ++y) {
    put(0, y, 'k');
    put(right, y, 'k');
  }
  int offset = 3;
  if (spec.face == Face::Raised) {
    for (int x = 1; x < right - 1; ++x) put(x, 1, 'w');
    for (int y = 1; y < bottom - 1; ++y) put(1, y, 'w');
    for (int y = 1; y < bottom; ++y) put(right - 1, y, 'g');
    for (int y = 2; y < bottom; ++y) put(right - 2, y, 'g');
    for (int x = 1; x < right; ++x) put(x, bottom - 1, 'g');
    for (int x = 2; x < right; ++x) put(x, bottom - 2, 'g');
  } else {
    for (int x = 1; x < right; ++x) put(x, 1, 'g');
    for (int y = 1; y < bottom; ++y) put(1, y, 'g');
    if (spec.face == Face::Latched) {
      for (int y = 2; y < bottom; ++y)
        for (int x = 2; x < right; ++x)
          if ((x + y) % 2 == 0) put(x, y, 'w');
    }
    offset = 4;
  }
  const Glyph& glyph = *spec.glyph;
  for (int y = 0; y < kGlyphHeight; ++y)
    for (int x = 0; x < kGlyphWidth; ++x)
      if (glyph[y][x] != '.') put(offset + x, offset + y, glyph[y][x]);
  for (int y = 0; y < kButtonPictureHeight; ++y)
    picture.pointers[static_cast<size_t>(y)] = picture.rows[static_cast<size_t>(y)].c_str();
}

struct ButtonPictureSet {
  std::array<ComposedPicture, kPictureCount> pictures;
  std::array<BitmapResource, kPictureCount> resources;

  ButtonPictureSet() {
    for (int i = 0; i < kPictureCount; ++i) {
      const auto index = static_cast<size_t>(i);
      Compose(kSpecs[i], pictures[index]);
      BitmapResource& r = resources[index];
      r.id = kSpecs[i].id;
      r.rows = pictures[index].pointers.data();
      r.width = kButtonPictureWidth;
      r.height = kButtonPictureHeight;
      r.legend = kLegend;
      r.legendCount = static_cast<int>(sizeof kLegend / sizeof kLegend[0]);
    }
  }
};

}  // namespace

BitmapList ButtonPictures() {
  static const ButtonPictureSet set;
  return {set.resources.data(), kPictureCount};
}
// clang-format on
