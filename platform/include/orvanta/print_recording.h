// The recording printer driver (driver name RECORDER), for tests: what a
// program did on its printer DCs and every band's pixels as they went out.
// Its WIN.INI settings (section "[device,port]") can make it misbehave:
//   ZeroHorzRes=1, ZeroVertRes=1  GetDeviceCaps gives 0 for HORZRES, VERTRES
//   NoBitBlt=1                    RASTERCAPS without RC_BITBLT
//   NoRasterCaps=1                RASTERCAPS 0
//   FailStartDoc=1                StartDoc fails (SP_ERROR)
//   FailBand=P,B,R                the NEXTBAND that would give band B of page
//                                 P (both from 1) returns R (-3, -4, -5, 0)
#pragma once

#include <string>
#include <vector>

#include "orvanta/api.h"
#include "win16/types.h"

namespace orvanta::testing {

struct RecordedBand {
  int page = 0;    // from 1
  RECT rect{};     // device coordinates on the page
  int stride = 0;  // bytes of a row; rows top first, 1 for white
  std::vector<uint8_t> bits;
};

struct PrintRecording {
  std::string device;
  std::string port;
  std::string documentName;  // of the last StartDoc
  std::string output;        // its output name
  int startDocCalls = 0;
  int startPageCalls = 0;
  int endPageCalls = 0;
  int nextBandCalls = 0;
  int endDocCalls = 0;
  int abortDocCalls = 0;
  int abortProcCalls = 0;  // calls of the program's abort procedure
  int pagesDone = 0;       // pages that went out whole
  int documentsDone = 0;   // documents finished with EndDoc
  int documentsDropped = 0;
  std::vector<RecordedBand> bands;
};

// The recording of the device's latest printer DC (CreateDC starts a new
// one); an empty record when there is none.
ORVANTA_API PrintRecording RecordingOf(const std::string& device);
ORVANTA_API void ClearRecordings();

}  // namespace orvanta::testing
