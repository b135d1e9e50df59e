#include "system_clock.h"

#include <cstring>
#include <ctime>

#include "orvanta/scoped.h"

namespace teldir {
namespace {

struct FixedClock {
  bool fixed = false;
  std::tm moment{};
};

FixedClock& Clock() {
  static FixedClock clock;
  return clock;
}

std::tm Now() {
  if (Clock().fixed) return Clock().moment;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

// The scratch record comes from the local heap, as the DOS call wanted a
// near buffer; its two failures have their own boxes.
template <typename Record, typename Fill>
bool ReadThroughScratch(Record FAR* out, UINT bytes, Fill fill) {
  if (out == nullptr) return false;
  orvanta::LocalBlock scratch(LocalAlloc(LHND, bytes));
  if (!scratch) {
    MessageBox(0, "Erreur sur LocalAlloc dans TELDIR.DLL", nullptr, MB_OK);
    return false;
  }
  const orvanta::LocalLockGuard<BYTE> record(scratch.Get());
  if (!record) {
    scratch.Reset();  // freed before the box is shown
    MessageBox(0, "Erreur sur LocalLock dans TELDIR.DLL", nullptr, MB_OK);
    return false;
  }
  fill(record.Get(), Now());
  std::memcpy(out, record.Get(), sizeof(Record));
  return true;
}

}  // namespace

bool ReadSystemDate(SystemDate FAR* date) {
  // The DOS layout: day, month, year (low byte first), day of the week.
  return ReadThroughScratch(date, 6, [](BYTE NEAR* record, const std::tm& now) {
    SystemDate d{};
    d.day = static_cast<BYTE>(now.tm_mday);
    d.month = static_cast<BYTE>(now.tm_mon + 1);
    d.year = static_cast<WORD>(now.tm_year + 1900);
    d.dayOfWeek = static_cast<BYTE>(now.tm_wday);
    std::memcpy(record, &d, sizeof d);
  });
}

bool ReadSystemTime(SystemTime FAR* time) {
  return ReadThroughScratch(time, 4, [](BYTE NEAR* record, const std::tm& now) {
    const SystemTime t{static_cast<BYTE>(now.tm_hour), static_cast<BYTE>(now.tm_min),
                       static_cast<BYTE>(now.tm_sec), 0};
    std::memcpy(record, &t, sizeof t);
  });
}

}  // namespace teldir

void teldir_fix_clock(int year, int month, int day, int hour, int minute) {
  teldir::FixedClock& clock = teldir::Clock();
  clock.fixed = year != 0;
  clock.moment = std::tm{};
  clock.moment.tm_year = year - 1900;
  clock.moment.tm_mon = month - 1;
  clock.moment.tm_mday = day;
  clock.moment.tm_hour = hour;
  clock.moment.tm_min = minute;
  clock.moment.tm_isdst = -1;
  if (clock.fixed) std::mktime(&clock.moment);  // fills in the day of the week
}
