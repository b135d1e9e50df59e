// How a step of a print job went, as the drivers report it; the job calls
// give it to programs as the SP_ codes of Windows.
#pragma once

#include "win16/print.h"

namespace orvanta::detail {

enum class JobStatus {
  Ok,
  Failed,
  OutOfDisk,
  OutOfMemory,
  UserAbort,
};

// The SP_ code of a failure; 1 for Ok.
constexpr int SpCodeOf(JobStatus status) {
  switch (status) {
    case JobStatus::Ok: return 1;
    case JobStatus::Failed: return SP_ERROR;
    case JobStatus::OutOfDisk: return SP_OUTOFDISK;
    case JobStatus::OutOfMemory: return SP_OUTOFMEMORY;
    case JobStatus::UserAbort: return SP_USERABORT;
  }
  return SP_ERROR;
}

}  // namespace orvanta::detail
