// The calls of libcups that reach the CUPS server (print/cups_client.cpp),
// through the `cups` module: libcups brings some thirty libraries (TLS,
// Kerberos, Avahi, D-Bus), mapped only when a program talks to a server.
#pragma once

#include <cups/cups.h>

#include "host_modules/host_module.h"

// clang-format off
#define ORVANTA_CUPS_CALLS(X) \
  X(cupsSetServer) X(cupsServer) X(cupsEncryption) X(ippPort) X(httpConnect2) X(httpClose) \
  X(httpWait) X(httpUpdate) X(httpGetStatus) X(cupsGetNamedDest) X(cupsFreeDests) \
  X(cupsGetOption) X(cupsDoRequest) X(ippNewRequest) X(ippAddString) X(ippAddStrings) \
  X(ippFindAttribute) X(ippFindNextAttribute) X(ippGetString) X(ippGetInteger) \
  X(ippGetResolution) X(ippGetCollection) X(ippDelete) X(cupsCreateJob) X(cupsStartDocument) \
  X(cupsWriteRequestData) X(cupsFinishDocument) X(cupsCancelJob2)
// clang-format on

namespace orvanta::detail {

struct CupsCalls {
  static constexpr const char* kModule = "cups";
  ORVANTA_CUPS_CALLS(ORVANTA_HOST_CALL_MEMBER)
};

// libcups's calls once a connection has been asked for.
inline const CupsCalls& Cups() { return *HostModule<CupsCalls>(); }

}  // namespace orvanta::detail
