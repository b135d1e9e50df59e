// The decoding loop behind DecodeT4Stream: code words to run lists, run
// lists to scan lines handed to the sink and to the run store.
#pragma once

#include <cstdint>

#include "viewer/decode/coded_data_reader.h"
#include "viewer/decode/fax_document.h"
#include "viewer/decode/t4_decoder.h"

// Room the decoder needs in the coded-data buffer: one block of the file,
// the bytes of a block not yet decoded when the next one is read (a few,
// or what a two-dimensional decoding step may take), and zero padding so
// that the next 64 bits can always be loaded at once.
constexpr UINT kCodedBlockBytes = kT4buffWords * 2;
constexpr UINT kCodedBufferBytes = kCodedBlockBytes + 512;

// What the decoding loop makes of a line; the number of an error is the
// code its message shows.
enum class DecodeError : int {
  None = 0,
  TooManyRuns = 5,   // the line needs an entry beyond the run list
  LineTooLong = 15,  // a run reaches past the end of the line
  NoEndMark = 25,    // the run list has no room left for the line's mark
  NegativeRun = 35,  // make-up codes summed beyond 16 bits
};

struct DecodeBuffers {
  BYTE* coded;    // kCodedBufferBytes
  int16_t* runs;  // kRunbuffEntries
  BYTE* line;     // kBitbufBytes
};

// Decodes lines 0 .. lineCount - 1 from `reader` into `sink`, appending
// each line's runs to `store` (none while a print job decodes). The result
// of the last line converted.
DecodeError DecodeLines(CodedDataReader& reader, const DecodeBuffers& buffers, WORD lineCount,
                        WORD fillOrder, LINESINK sink, RunStore* store);
