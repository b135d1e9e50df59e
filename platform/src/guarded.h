// Where C++ exceptions stop. A program's callbacks (window, dialog, timer,
// enumeration and hook procedures) and the layer's own exported calls run
// through Guarded at the boundary: an exception that reaches it is reported
// once a place on stderr (the debug trace's `exception` channel, always on)
// and the call gives `failure`, what Windows would have given for a call
// that did nothing. Nothing a program calls lets one out.
#pragma once

#include <cxxabi.h>

#include <exception>
#include <utility>

#include "debug_trace.h"

namespace orvanta::detail {

// `place` names the boundary ("window procedure"), `value` what it was
// called with (the message, the timer id).
template <typename Result, typename Call>
Result Guarded(Component component, const char* place, int64_t value, Result failure, Call&& call) {
  try {
    return std::forward<Call>(call)();
  } catch (abi::__forced_unwind&) {
    throw;  // a thread being cancelled must unwind to its end
  } catch (const std::exception& error) {
    TraceException(component, place, value, error.what());
  } catch (...) {
    TraceException(component, place, value, nullptr);
  }
  return failure;
}

// The same for a call that gives nothing back.
template <typename Call>
void Guarded(Component component, const char* place, int64_t value, Call&& call) {
  Guarded(component, place, value, 0, [&call] {
    std::forward<Call>(call)();
    return 0;
  });
}

}  // namespace orvanta::detail
