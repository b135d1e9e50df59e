// GetMessage, PeekMessage, PostMessage and the rest of the queue.
#include "user/message_queue.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "display/presenter.h"
#include "guarded.h"
#include "tasks/scheduler.h"
#include "user/capture.h"
#include "user/dde_answers.h"
#include "user/descriptor_watch.h"
#include "user/idle_hook.h"
#include "user/send_message.h"
#include "user/update_region.h"
#include "user/window_tree.h"
#include "win16/kernel.h"

namespace orvanta::detail {
namespace {

using Clock = std::chrono::steady_clock;

struct Timer {
  HWND window = 0;
  UINT id = 0;
  UINT elapse = 0;
  TIMERPROC proc = nullptr;
  Clock::time_point due;
};

struct Queue {
  std::deque<MSG> posted;
  std::deque<MSG> input;
  bool quit = false;
  int quitCode = 0;
  std::vector<Timer> timers;
  UINT nextTimerId = 1;
  // The message GetMessage or PeekMessage returned last.
  DWORD lastTime = 0;
  POINT lastPos{0, 0};
  // Messages posted or input queued so far, and how many of them the last
  // GetMessage or PeekMessage had in view: WaitMessage waits for a new one.
  uint64_t arrivals = 0;
  uint64_t arrivalsSeen = 0;
};

using Queues = std::unordered_map<HTASK, Queue>;

Queues& TheQueues() {
  // Lives until the process ends: libraries call in from their unload code.
  static Queues& queues = *new Queues;
  return queues;
}

Queue& QueueOf(HTASK task) { return TheQueues()[task]; }
Queue& MyQueue() { return QueueOf(CurrentTask()); }

bool InRange(UINT message, UINT first, UINT last) {
  if (first == 0 && last == 0) return true;
  return message >= first && message <= last;
}

bool Matches(const MSG& msg, HWND window, UINT first, UINT last) {
  if (window != 0 && msg.hwnd != window) return false;
  return InRange(msg.message, first, last);
}

MSG Stamped(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return MSG{window, message, wParam, lParam, GetTickCount(), CursorPosition()};
}

void Arrived(Queue& queue) {
  ++queue.arrivals;
  WakeTasks();
}

bool TakeFrom(std::deque<MSG>& list, MSG& out, HWND window, UINT first, UINT last, bool remove) {
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const MSG& m) { return Matches(m, window, first, last); });
  if (it == list.end()) return false;
  out = *it;
  if (remove) list.erase(it);
  return true;
}

bool TakeTimer(Queue& queue, MSG& out, HWND window, UINT first, UINT last, bool remove) {
  if (!InRange(WM_TIMER, first, last)) return false;
  const auto now = Clock::now();
  for (Timer& timer : queue.timers) {
    if (timer.due > now || (window != 0 && timer.window != window)) continue;
    out = Stamped(timer.window, WM_TIMER, static_cast<WPARAM>(timer.id),
                  reinterpret_cast<LPARAM>(timer.proc));
    if (remove) timer.due = now + std::chrono::milliseconds(timer.elapse);
    return true;
  }
  return false;
}

// Posted messages first, then input, then the quit message, then WM_PAINT
// for a window with something to paint, then due timers.
bool FindMessage(Queue& queue, HTASK task, MSG& out, HWND window, UINT first, UINT last,
                 bool remove) {
  bool found = TakeFrom(queue.posted, out, window, first, last, remove);
  if (!found && TakeFrom(queue.input, out, window, first, last, remove)) {
    found = true;
    if (remove) TakeKeyStateOf(out);
  }
  if (!found && queue.quit && InRange(WM_QUIT, first, last)) {
    out = Stamped(0, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0);
    if (remove) queue.quit = false;
    found = true;
  }
  if (!found && InRange(WM_PAINT, first, last)) {
    if (const HWND toPaint = NextWindowToPaint(window, task)) {
      out = Stamped(toPaint, WM_PAINT, 0, 0);
      found = true;
    }
  }
  if (!found) found = TakeTimer(queue, out, window, first, last, remove);
  return found;
}

bool TakeMessage(MSG& out, HWND window, UINT first, UINT last, bool remove) {
  PostDueDdeAnswers();
  const HTASK task = CurrentTask();
  Queue& queue = QueueOf(task);
  if (!FindMessage(queue, task, out, window, first, last, remove)) return false;
  queue.lastTime = out.time;
  queue.lastPos = out.pt;
  return true;
}

// Whether a waiting task has a message it would take (read by other
// threads too: it changes nothing).
bool HasMessage(HTASK task, HWND window, UINT first, UINT last) {
  MSG unused;
  return FindMessage(QueueOf(task), task, unused, window, first, last, false);
}

bool NewArrivals(HTASK task) {
  Queue& queue = QueueOf(task);
  MSG timer;
  return queue.arrivals != queue.arrivalsSeen || queue.quit ||
         TakeTimer(queue, timer, 0, 0, 0, false);
}

// Rounded up, so that the wait does not end just before the time.
int MillisecondsUntil(Clock::time_point when) {
  const auto left = when - Clock::now();
  if (left <= Clock::duration::zero()) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return static_cast<int>(std::min<int64_t>(ms, 1 << 30));
}

display::Deadline NextDeadline() {
  display::Deadline next = NextDdeDeadline();
  for (const auto& [task, queue] : TheQueues())
    for (const Timer& t : queue.timers) next = next ? std::min(*next, t.due) : t.due;
  return next;
}

// Anything at all that a task could still be given.
uint64_t ArrivalsOfAll() {
  uint64_t total = 0;
  for (const auto& [task, queue] : TheQueues()) total += queue.arrivals;
  return total;
}

bool AnythingLeft() {
  for (const auto& [task, queue] : TheQueues()) {
    if (!IsLiveTask(task)) continue;
    if (!queue.posted.empty() || !queue.input.empty() || queue.quit || !queue.timers.empty())
      return true;
  }
  return NextWindowToPaint(0) != 0;
}

}  // namespace

bool RunSessionIdleWork() {
  // Other host processes are heard at every wait, before a script's next step.
  if (HasWatchedDescriptors() && RunReadyDescriptors(0)) return true;
  if (RunIdleHook()) return true;
  const display::Deadline next = NextDeadline();
  // A presenter with a real window waits for the person (or the next timer).
  if (display::WaitForHostInput(next)) {
    PostDueDdeAnswers();
    return true;
  }
  if (next) {
    if (HasWatchedDescriptors()) {
      RunReadyDescriptors(MillisecondsUntil(*next));
    } else {
      std::this_thread::sleep_until(*next);
    }
    PostDueDdeAnswers();
    return true;
  }
  // Something under way with another process is waited for.
  if (HasKeepAliveDescriptors()) {
    RunReadyDescriptors(-1);
    return true;
  }
  // A connection that came while the idle hook ran is still served.
  if (HasWatchedDescriptors() && RunReadyDescriptors(0)) return true;
  const uint64_t before = ArrivalsOfAll();
  RunNoInputHandler();
  // A handler that gave nothing still must not leave the session hanging.
  if (ArrivalsOfAll() == before && !AnythingLeft()) QuitEveryTask();
  return false;
}

HTASK TaskOfWindow(HWND window) {
  const Window* object = FindWindowObject(window);
  return object != nullptr && object->task != 0 ? object->task : CurrentTask();
}

void PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Queue& queue = QueueOf(TaskOfWindow(window));
  MSG msg = Stamped(window, message, wParam, lParam);
  msg.time = InputTime();
  if (message == WM_MOUSEMOVE && !queue.input.empty() &&
      queue.input.back().message == WM_MOUSEMOVE && queue.input.back().hwnd == window) {
    queue.input.back() = msg;
    Arrived(queue);
    return;
  }
  queue.input.push_back(msg);
  Arrived(queue);
}

void ForgetWindowMessages(HWND window) {
  auto gone = [window](const MSG& m) { return m.hwnd == window; };
  for (auto& [task, queue] : TheQueues()) {
    queue.posted.erase(std::remove_if(queue.posted.begin(), queue.posted.end(), gone),
                       queue.posted.end());
    queue.input.erase(std::remove_if(queue.input.begin(), queue.input.end(), gone),
                      queue.input.end());
    auto& timers = queue.timers;
    timers.erase(
        std::remove_if(timers.begin(), timers.end(),
                       [window](const Timer& t) { return t.window == window && window != 0; }),
        timers.end());
  }
  DdeWindowGone(window);
}

void ResetQueue() {
  MyQueue() = Queue{};
  ResetDdeAnswers();
  ForgetDescriptorWatches();
}

void ForgetTaskQueue(HTASK task) { TheQueues().erase(task); }

void QuitTask(HTASK task) {
  Queue& queue = QueueOf(task);
  queue.quit = true;
  queue.quitCode = 0;
  WakeTasks();
}

void QuitEveryTask() {
  for (HTASK task : LiveTasks()) QuitTask(task);
}

}  // namespace orvanta::detail

using namespace orvanta::detail;

BOOL PeekMessage(LPMSG msg, HWND window, UINT first, UINT last, UINT remove) {
  if (msg == nullptr) return FALSE;
  ServeSentMessages();
  Queue& queue = MyQueue();
  queue.arrivalsSeen = queue.arrivals;
  if (TakeMessage(*msg, window, first, last, (remove & PM_REMOVE) != 0)) return TRUE;
  // A program polling in a long task still sees the person's input, and
  // hears from other processes; the other tasks get their turn.
  if (OnHostThread()) {
    display::PollHostInput();
    if (HasWatchedDescriptors()) RunReadyDescriptors(0);
  } else if (HasWatchedDescriptors() || display::HasHostInput()) {
    RunOnHostThread([] {
      display::PollHostInput();
      if (HasWatchedDescriptors()) RunReadyDescriptors(0);
    });
  }
  if ((remove & PM_NOYIELD) == 0) YieldToOtherTasks();
  ServeSentMessages();
  queue.arrivalsSeen = queue.arrivals;
  return TakeMessage(*msg, window, first, last, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL GetMessage(LPMSG msg, HWND window, UINT first, UINT last) {
  if (msg == nullptr) return FALSE;
  const HTASK task = CurrentTask();
  const std::function<bool()> ready = [=] { return HasMessage(task, window, first, last); };
  for (;;) {
    ServeSentMessages();
    if (TakeMessage(*msg, window, first, last, true)) break;
    WaitForTask(ready);
  }
  Queue& queue = QueueOf(task);
  queue.arrivalsSeen = queue.arrivals;
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

// Messages that were already there when the program last looked do not
// end the wait (a drag that peeks only for mouse messages leaves a paint
// queued); a new message, a quit or a due timer does.
void WaitMessage() {
  const HTASK task = CurrentTask();
  const std::function<bool()> ready = [task] { return NewArrivals(task); };
  for (;;) {
    ServeSentMessages();
    PostDueDdeAnswers();
    if (ready()) return;
    if (WaitForTask(ready) == WaitEnd::NothingWillCome) return;
  }
}

void Yield() {
  ServeSentMessages();
  YieldToOtherTasks();
  ServeSentMessages();
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    for (HWND top : TopLevelWindows()) {
      Queue& queue = QueueOf(TaskOfWindow(top));
      queue.posted.push_back(Stamped(top, message, wParam, lParam));
      Arrived(queue);
    }
    return TRUE;
  }
  // Window 0 posts a message of the task itself.
  const bool there = window == 0 || FindWindowObject(window) != nullptr;
  if (there && !DdePostWanted(window, message, wParam, lParam)) return TRUE;
  if (there) {
    Queue& queue = QueueOf(TaskOfWindow(window));
    queue.posted.push_back(Stamped(window, message, wParam, lParam));
    Arrived(queue);
  }
  NoteDdePost(window, message, wParam, lParam, there);
  return there ? TRUE : FALSE;
}

BOOL PostAppMessage(HTASK task, UINT message, WPARAM wParam, LPARAM lParam) {
  if (task == 0) task = CurrentTask();
  if (!IsLiveTask(task)) return FALSE;
  Queue& queue = QueueOf(task);
  queue.posted.push_back(Stamped(0, message, wParam, lParam));
  Arrived(queue);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  Queue& queue = MyQueue();
  queue.quit = true;
  queue.quitCode = exitCode;
  WakeTasks();
}

LONG DispatchMessage(const MSG FAR* msg) {
  if (msg == nullptr) return 0;
  if (msg->message == WM_TIMER && msg->lParam != 0) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    Guarded(Component::User, "timer procedure, timer", static_cast<int64_t>(msg->wParam),
            [&] { proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount()); });
    return 0;
  }
  const Window* window = FindWindowObject(msg->hwnd);
  if (window == nullptr) return 0;
  return static_cast<LONG>(
      CallProcOfWindow(window->proc, msg->hwnd, msg->message, msg->wParam, msg->lParam));
}

DWORD GetMessagePos() {
  const POINT p = MyQueue().lastPos;
  return MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

LONG GetMessageTime() { return static_cast<LONG>(MyQueue().lastTime); }

// Flags as Windows: QS_KEY 1, QS_MOUSEMOVE 2, QS_MOUSEBUTTON 4, QS_POSTMESSAGE 8,
// QS_TIMER 0x10, QS_PAINT 0x20.
DWORD GetQueueStatus(UINT flags) {
  const HTASK task = CurrentTask();
  Queue& queue = QueueOf(task);
  DWORD status = 0;
  for (const MSG& m : queue.input) {
    if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST)
      status |= 0x01;
    else if (m.message == WM_MOUSEMOVE)
      status |= 0x02;
    else
      status |= 0x04;
  }
  if (!queue.posted.empty()) status |= 0x08;
  if (NextWindowToPaint(0, task) != 0) status |= 0x20;
  for (const auto& t : queue.timers) {
    if (t.due <= Clock::now()) status |= 0x10;
  }
  return status & flags;
}

UINT SetTimer(HWND window, UINT id, UINT elapse, TIMERPROC proc) {
  if (window != 0 && FindWindowObject(window) == nullptr) return 0;
  Queue& queue = QueueOf(TaskOfWindow(window));
  const auto due = Clock::now() + std::chrono::milliseconds(elapse);
  WakeTasks();
  if (window != 0) {
    for (Timer& t : queue.timers) {
      if (t.window == window && t.id == id) {
        t = Timer{window, id, elapse, proc, due};
        return id;
      }
    }
  } else {
    id = queue.nextTimerId++;
    if (queue.nextTimerId == 0) queue.nextTimerId = 1;
  }
  queue.timers.push_back(Timer{window, id, elapse, proc, due});
  return window != 0 ? (id != 0 ? id : 1) : id;
}

BOOL KillTimer(HWND window, UINT id) {
  Queue& queue = QueueOf(TaskOfWindow(window));
  auto& timers = queue.timers;
  auto it = std::find_if(timers.begin(), timers.end(),
                         [&](const Timer& t) { return t.window == window && t.id == id; });
  if (it == timers.end()) return FALSE;
  timers.erase(it);
  auto& posted = queue.posted;
  posted.erase(std::remove_if(posted.begin(), posted.end(),
                              [&](const MSG& m) {
                                return m.message == WM_TIMER && m.hwnd == window && m.wParam == id;
                              }),
               posted.end());
  return TRUE;
}
