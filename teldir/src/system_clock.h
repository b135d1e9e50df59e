// The date and time of the host clock (local time), in the records the
// send-time dialog reads them into.
#pragma once

#include "win16/win16.h"

namespace teldir {

struct SystemDate {
  BYTE day;
  BYTE month;
  WORD year;       // four digits
  BYTE dayOfWeek;  // 0 = Sunday
};

struct SystemTime {
  BYTE hour;
  BYTE minute;
  BYTE second;
  BYTE hundredths;
};

// Whether the record was filled: not without a message when no record is
// given, not after a message when the scratch record cannot be had from
// the local heap.
bool ReadSystemDate(SystemDate FAR* date);
bool ReadSystemTime(SystemTime FAR* time);

}  // namespace teldir

// Holds the clock at a moment (local time) for scripted sessions and
// tests; a year of 0 gives the host clock back. Not part of the library's
// Windows interface.
extern "C" __attribute__((visibility("default"))) void teldir_fix_clock(int year, int month,
                                                                        int day, int hour,
                                                                        int minute);
using TeldirFixClockProc = void (*)(int year, int month, int day, int hour, int minute);
