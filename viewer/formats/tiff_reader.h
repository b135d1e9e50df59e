// Finds one page of a TIFF fax file and describes it for loading.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "viewer/decode/fax_document.h"
#include "viewer/decode/t4_decoder.h"
#include "viewer/outcome.h"

// The most pages the viewer keeps count of: page numbers are 16-bit.
constexpr int16_t kMaxPageCount = 32767;

// Which codings the reader accepts: Group 3 (one- and two-dimensional)
// always; Group 4 and modified Huffman rows only when the user asks.
enum class AcceptedCodings { Group3, All };

// ZELTA_VW.INI [Configuration] OpenAllCodings=1 accepts them all.
constexpr char kOpenAllCodingsKey[] = "OpenAllCodings";
AcceptedCodings ReadAcceptedCodings();

// Where a page's coded data lies and how it is coded.
struct TiffPageData {
  std::vector<CodedRange> codedData;
  WORD fillOrder = 1;
  PageCoding coding;
};

// Fills doc's bitmap information block (unlocked on return), its
// photometric and resolution flags, current page and page count, and gives
// the page's coded data. Failed after its message.
Outcome ReadTiffPage(LPCSTR path, int pageIndex, FaxDocument& doc, TiffPageData& page,
                     AcceptedCodings accepted);
// The same from a file the caller has open (HFILE_ERROR: it could not be).
Outcome ReadTiffPage(HFILE file, int pageIndex, FaxDocument& doc, TiffPageData& page,
                     AcceptedCodings accepted);

// Reads the file's pages in order with one walk of its directory chain,
// each as ReadTiffPage would read it, and hands each to `onPage`. Ends
// with the document's page count as ReadTiffPage gives it for page 1;
// pages past that count are not read. Failed after the message of the
// first page that cannot be read.
Outcome ReadTiffPages(
    LPCSTR path, FaxDocument& doc, AcceptedCodings accepted,
    const std::function<void(int pageIndex, const FaxDocument&, const TiffPageData&)>& onPage);

// Obtains (or reuses) doc's bitmap information block with its constant
// fields filled; the block comes back locked, or 0 after a message.
BITMAPINFO* PrepareBitmapInfo(FaxDocument& doc);

// The page count of an open file, or -1 without a byte-order mark: the
// first non-zero total of a PageNumber tag in the chain, else the number of
// directories; at most kMaxPageCount.
int CountTiffPages(HFILE file);
