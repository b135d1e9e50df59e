// Host file descriptors watched from the message queue: a program that
// hears from other host processes (a socket, a pipe) does so while it waits
// for messages, on its own thread, as it would get a message sent by
// another task.
//
// A watched descriptor is looked at whenever the queue would wait:
// GetMessage and WaitMessage with nothing to deliver (also inside modal
// loops, menus and tracking), and PeekMessage that finds nothing. When
// poll() reports one of the asked events (or an error or hang-up) the
// callback runs there; it may send and post messages, run dialogs, watch
// and unwatch descriptors. While a callback runs, its own descriptor is
// not looked at again. The callback must consume what made it ready, or
// it is called again at the next wait.
//
// A descriptor that is closed while watched is dropped (its callback is
// told POLLNVAL once).
//
// A run with no host input to wait for (headless, or no window shown)
// ends when nothing else can come, as before: a watch does not keep it
// going unless it is made with keepsSessionAlive, which a program uses
// for something already under way (a peer's open connection, a child's
// output). Descriptors are looked at once more before such a run ends, so
// a connection that is already waiting is still served.
#pragma once

#include <functional>

#include "orvanta/api.h"
#include "win16/types.h"

namespace orvanta {

// fd and the events poll() reported for it.
using DescriptorCallback = std::function<void(int fd, short revents)>;

// Watches `fd` for `events` (POLLIN, POLLOUT ...). False when fd is
// negative or already watched.
ORVANTA_API bool WatchDescriptor(int fd, short events, DescriptorCallback callback,
                                 bool keepsSessionAlive = false);
// Stops watching `fd` (the descriptor is not closed); false when it was
// not watched. A callback may unwatch its own descriptor.
ORVANTA_API bool UnwatchDescriptor(int fd);
ORVANTA_API bool IsDescriptorWatched(int fd);

}  // namespace orvanta
