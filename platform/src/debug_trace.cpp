#include "debug_trace.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "orvanta/testing.h"

namespace orvanta::detail {
namespace {

enum class Kind { Unhandled, Exception };

// One bit a channel.
enum Channel : unsigned {
  kUnhandledChannel = 1u << 0,
  kExceptionChannel = 1u << 1,
  kKernelChannel = 1u << 2,
  kGdiChannel = 1u << 3,
  kUserChannel = 1u << 4,
  kCommdlgChannel = 1u << 5,
  kDisplayChannel = 1u << 6,
  kAllChannels = ~0u,
};

struct ChannelName {
  std::string_view name;
  unsigned bits;
};

constexpr ChannelName kChannelNames[] = {
    {"unhandled", kUnhandledChannel}, {"exception", kExceptionChannel},
    {"kernel", kKernelChannel},       {"gdi", kGdiChannel},
    {"user", kUserChannel},           {"commdlg", kCommdlgChannel},
    {"display", kDisplayChannel},     {"all", kAllChannels},
};

unsigned BitOf(Component component) {
  switch (component) {
    case Component::Kernel: return kKernelChannel;
    case Component::Gdi: return kGdiChannel;
    case Component::User: return kUserChannel;
    case Component::Commdlg: return kCommdlgChannel;
    case Component::Display: return kDisplayChannel;
  }
  return 0;
}

const char* NameOf(Component component) {
  switch (component) {
    case Component::Kernel: return "kernel";
    case Component::Gdi: return "gdi";
    case Component::User: return "user";
    case Component::Commdlg: return "commdlg";
    case Component::Display: return "display";
  }
  return "?";
}

// ORVANTA_DEBUG as channel bits; names it does not know are passed over.
unsigned ChannelsOf(const char* setting) {
  unsigned channels = kExceptionChannel;
  if (setting == nullptr) return channels;
  std::string_view rest(setting);
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    const std::string_view name = rest.substr(0, comma);
    for (const ChannelName& known : kChannelNames)
      if (known.name == name) channels |= known.bits;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return channels;
}

struct Trace {
  std::mutex mutex;
  std::atomic<unsigned> channels{ChannelsOf(std::getenv("ORVANTA_DEBUG"))};
  // The places already reported: kind, what, value.
  std::set<std::tuple<Kind, std::string, int64_t>> reported;
};

Trace& TheTrace() {
  static Trace& trace = *new Trace;  // reports may come while statics go
  return trace;
}

bool Shows(const Trace& trace, unsigned kindBit, Component component) {
  return (trace.channels.load(std::memory_order_relaxed) & (kindBit | BitOf(component))) != 0;
}

// True the first time a place is seen.
bool FirstTime(Trace& trace, Kind kind, const char* what, int64_t value) {
  return trace.reported.emplace(kind, std::string(what != nullptr ? what : ""), value).second;
}

}  // namespace

void TraceUnhandled(Component component, const char* what, int64_t value) {
  Trace& trace = TheTrace();
  if (!Shows(trace, kUnhandledChannel, component)) return;
  const std::lock_guard<std::mutex> lock(trace.mutex);
  if (!FirstTime(trace, Kind::Unhandled, what, value)) return;
  std::fprintf(stderr, "orvanta: unhandled (%s): %s %lld (0x%llX)\n", NameOf(component), what,
               static_cast<long long>(value),
               static_cast<unsigned long long>(static_cast<uint32_t>(value)));
}

void TraceException(Component component, const char* place, int64_t value, const char* detail) {
  // The exception channel is always on.
  Trace& trace = TheTrace();
  const std::lock_guard<std::mutex> lock(trace.mutex);
  if (!FirstTime(trace, Kind::Exception, place, value)) return;
  std::fprintf(stderr, "orvanta: exception (%s): stopped in %s 0x%llX: %s\n", NameOf(component),
               place, static_cast<unsigned long long>(static_cast<uint32_t>(value)),
               detail != nullptr ? detail : "not a std::exception");
}

}  // namespace orvanta::detail

void orvanta::testing::ReadDebugSetting() {
  detail::Trace& trace = detail::TheTrace();
  const std::lock_guard<std::mutex> lock(trace.mutex);
  trace.channels.store(detail::ChannelsOf(std::getenv("ORVANTA_DEBUG")));
  trace.reported.clear();
}
