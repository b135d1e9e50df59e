#include "system_clock.h"

#include <cstring>
#include <ctime>

#include "library_state.h"
#include "orvanta/scoped.h"

namespace teldir {
namespace {

std::tm Now() {
  if (const std::optional<std::tm>& fixed = State().fixedClock) return *fixed;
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
  std::optional<std::tm>& fixed = teldir::State().fixedClock;
  fixed.reset();
  if (year == 0) return;
  std::tm moment{};
  moment.tm_year = year - 1900;
  moment.tm_mon = month - 1;
  moment.tm_mday = day;
  moment.tm_hour = hour;
  moment.tm_min = minute;
  moment.tm_isdst = -1;
  std::mktime(&moment);  // fills in the day of the week
  fixed = moment;
}
