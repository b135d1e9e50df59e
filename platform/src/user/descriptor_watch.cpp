// Host descriptors looked at from the queue's wait.
#include "user/descriptor_watch.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "guarded.h"

namespace orvanta::detail {
namespace {

struct Watch {
  int fd = -1;
  short events = 0;
  // Shared, so that a callback that unwatches itself keeps running.
  std::shared_ptr<DescriptorCallback> callback;
  bool keepsAlive = false;
  bool running = false;
  uint64_t serial = 0;  // tells a new watch of a reused fd from the old one
};

struct Watches {
  std::vector<Watch> list;
  uint64_t nextSerial = 1;
};

Watches& TheWatches() {
  // Lives until the process ends, like the queue.
  static Watches& watches = *new Watches;
  return watches;
}

Watch* Find(int fd) {
  auto& list = TheWatches().list;
  auto it = std::find_if(list.begin(), list.end(), [fd](const Watch& w) { return w.fd == fd; });
  return it == list.end() ? nullptr : &*it;
}

Watch* FindSerial(uint64_t serial) {
  auto& list = TheWatches().list;
  auto it = std::find_if(list.begin(), list.end(),
                         [serial](const Watch& w) { return w.serial == serial; });
  return it == list.end() ? nullptr : &*it;
}

// The watches whose callbacks are not running, as poll() entries.
std::vector<pollfd> Idle(std::vector<uint64_t>& serials) {
  std::vector<pollfd> fds;
  for (const Watch& w : TheWatches().list) {
    if (w.running) continue;
    fds.push_back(pollfd{w.fd, w.events, 0});
    serials.push_back(w.serial);
  }
  return fds;
}

// With nothing to look at, a timed wait still sleeps its time.
int Poll(std::vector<pollfd>& fds, int timeoutMs) {
  if (fds.empty() && timeoutMs < 0) return 0;
  return ::poll(fds.data(), static_cast<nfds_t>(fds.size()), timeoutMs);
}

}  // namespace

bool HasWatchedDescriptors() { return !TheWatches().list.empty(); }

bool HasKeepAliveDescriptors() {
  const auto& list = TheWatches().list;
  return std::any_of(list.begin(), list.end(),
                     [](const Watch& w) { return w.keepsAlive && !w.running; });
}

bool DescriptorsReady() {
  std::vector<uint64_t> serials;
  std::vector<pollfd> fds = Idle(serials);
  return Poll(fds, 0) > 0;
}

bool WaitForDescriptorsAnd(int fd, int timeoutMs) {
  std::vector<uint64_t> serials;
  std::vector<pollfd> fds = Idle(serials);
  fds.push_back(pollfd{fd, POLLIN, 0});
  return Poll(fds, timeoutMs) != 0;
}

bool RunReadyDescriptors(int timeoutMs) {
  std::vector<uint64_t> serials;
  std::vector<pollfd> fds = Idle(serials);
  const int ready = Poll(fds, timeoutMs);
  if (ready < 0) return errno == EINTR;  // a signal ends the wait early
  if (ready == 0) return false;
  bool ran = false;
  for (size_t i = 0; i < fds.size(); ++i) {
    if (fds[i].revents == 0) continue;
    // An earlier callback may have unwatched this one, or watched its fd anew.
    Watch* watch = FindSerial(serials[i]);
    if (watch == nullptr || watch->running) continue;
    const std::shared_ptr<DescriptorCallback> callback = watch->callback;
    const int fd = watch->fd;
    const short revents = fds[i].revents;
    if ((revents & POLLNVAL) != 0) {
      UnwatchDescriptor(fd);
    } else {
      watch->running = true;
    }
    ran = true;
    Guarded(Component::User, "descriptor callback, fd", fd, [&] { (*callback)(fd, revents); });
    if (Watch* still = FindSerial(serials[i])) still->running = false;
  }
  return ran;
}

void ForgetDescriptorWatches() { TheWatches().list.clear(); }

}  // namespace orvanta::detail

namespace orvanta {

bool WatchDescriptor(int fd, short events, DescriptorCallback callback, bool keepsSessionAlive) {
  if (fd < 0 || !callback || detail::Find(fd) != nullptr) return false;
  auto& watches = detail::TheWatches();
  watches.list.push_back(detail::Watch{fd, events,
                                       std::make_shared<DescriptorCallback>(std::move(callback)),
                                       keepsSessionAlive, false, watches.nextSerial++});
  return true;
}

bool UnwatchDescriptor(int fd) {
  auto& list = detail::TheWatches().list;
  auto it =
      std::find_if(list.begin(), list.end(), [fd](const detail::Watch& w) { return w.fd == fd; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

bool IsDescriptorWatched(int fd) { return detail::Find(fd) != nullptr; }

}  // namespace orvanta
