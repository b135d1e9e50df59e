// Finds one page of a TIFF fax file and describes it for loading.
#pragma once

#include <cstdint>
#include <vector>

#include "viewer/decode/fax_document.h"
#include "viewer/decode/t4_decoder.h"
#include "viewer/outcome.h"

// Fills doc's bitmap information block (unlocked on return), its
// photometric and resolution flags, current page and page count, and gives
// the page's coded data and fill order. Failed after its message.
Outcome ReadTiffPage(LPCSTR path, int pageIndex, FaxDocument& doc,
                     std::vector<CodedRange>& codedData, WORD& fillOrder);
// The same from a file the caller has open (HFILE_ERROR: it could not be).
Outcome ReadTiffPage(HFILE file, int pageIndex, FaxDocument& doc,
                     std::vector<CodedRange>& codedData, WORD& fillOrder);

// Obtains (or reuses) doc's bitmap information block with its constant
// fields filled; the block comes back locked, or 0 after a message.
BITMAPINFO* PrepareBitmapInfo(FaxDocument& doc);

// The page count of an open file, or -1 without a byte-order mark.
int CountTiffPages(HFILE file);
