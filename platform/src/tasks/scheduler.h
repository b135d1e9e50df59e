// Tasks: the programs that share the session, each on a thread of its own
// and one running at a time. The running task holds the session lock and
// hands it over only where it waits: for a message, for the answer to a
// message it sent to another task, or in Yield. The first thread that uses
// the layer is the host task, the process's own program; it alone talks
// to the display and runs what is done when the whole session is idle.
#pragma once

#include <functional>
#include <vector>

#include "win16/types.h"

namespace orvanta::detail {

// The task of the calling thread (the host task on the first thread).
HTASK CurrentTask();
bool OnHostThread();
bool IsLiveTask(HTASK task);
// The live tasks, the host first.
std::vector<HTASK> LiveTasks();
bool HasOtherTasks();

enum class WaitEnd {
  Ready,            // what the task waits for has come
  SentMessage,      // another task sent it a message: serve it and wait on
  NothingWillCome,  // (host) every task waits and nothing can arrive
};

enum class Waiting {
  ForInput,   // a message wait: the task is up and running
  ForAnswer,  // another task's answer or end
};

// Waits until `ready` holds; the other tasks run meanwhile. `ready` is
// also looked at by other threads while this one waits, always under the
// session lock: it must read nothing but the session's state.
WaitEnd WaitForTask(const std::function<bool()>& ready, Waiting waiting = Waiting::ForInput);

// Something a waiting task may wait for has changed.
void WakeTasks();

// Lets the tasks that have something to do run until they wait again.
void YieldToOtherTasks();

// Sends a message to a window of another task: its procedure runs there,
// this task waits for the answer and serves messages sent to it meanwhile.
// 0 when the task ends first.
LRESULT SendToTask(HTASK task, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the messages other tasks sent to this one.
void ServeSentMessages();
// True while the task handles a message another task sent it.
bool ServingSentMessage();

// Runs `call` on the host thread (at once on it), this task waiting.
void RunOnHostThread(const std::function<void()>& call);

// Starts `body` as a new task and returns when it first waits for input
// or has ended; 0 when no task can be made.
HTASK StartTask(std::function<int(HTASK)> body);

// Waits until the host is the only task left (or, should a task never
// end, until the session can give nothing more).
void WaitForOtherTasksToEnd();

}  // namespace orvanta::detail
