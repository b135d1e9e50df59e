// The session lock and its hand-over between task threads.
#include "tasks/scheduler.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "handle_space.h"
#include "user/message_queue.h"
#include "user/send_message.h"
#include "user/window_tree.h"

namespace orvanta::detail {
namespace {

struct SentMessage {
  HWND window = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT result = 0;
  bool taken = false;  // its task is running the window's procedure
  bool done = false;
};

struct HostCall {
  const std::function<void()>* call = nullptr;
  bool done = false;
};

struct TaskRecord {
  HTASK handle = 0;
  bool host = false;
  std::thread thread;
  bool started = false;  // it has waited for input once, or ended
  bool ended = false;
  bool yielding = false;
  // While the task waits: what lets it go on; nullptr while it runs.
  const std::function<bool()>* ready = nullptr;
  // Times it got the lock back from a wait, for Yield to tell that it ran.
  uint64_t runs = 0;
  std::deque<SentMessage*> sent;  // oldest first
  int serving = 0;
};

struct Scheduler {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<std::unique_ptr<TaskRecord>> tasks;  // the host first
  std::deque<HostCall*> hostCalls;
};

Scheduler& TheScheduler() {
  // Lives until the process ends: task threads may still wait in it.
  static Scheduler& scheduler = *new Scheduler;
  return scheduler;
}

thread_local TaskRecord* t_task = nullptr;

// The calling thread's task. The first thread to ask becomes the host and
// takes the lock, which it holds from then on except while it waits.
TaskRecord* Me() {
  if (t_task != nullptr) return t_task;
  Scheduler& s = TheScheduler();
  if (!s.tasks.empty()) return s.tasks.front().get();
  s.lock.lock();
  auto host = std::make_unique<TaskRecord>();
  host->handle = Handles().Allocate(HandleKind::Task);
  host->host = true;
  host->started = true;
  t_task = host.get();
  s.tasks.push_back(std::move(host));
  return t_task;
}

}  // namespace

HTASK TaskOfThisThread() { return t_task != nullptr ? t_task->handle : 0; }

namespace {

TaskRecord* Find(HTASK handle) {
  for (const auto& task : TheScheduler().tasks)
    if (task->handle == handle && !task->ended) return task.get();
  return nullptr;
}

// Whether a task that is not running could go on now.
bool Wants(const TaskRecord& task) {
  if (task.ended) return false;
  if (!task.started || !task.sent.empty()) return true;
  if (task.host && !TheScheduler().hostCalls.empty()) return true;
  return task.ready != nullptr && (*task.ready)();
}

bool OthersIdle(const TaskRecord& me) {
  for (const auto& task : TheScheduler().tasks)
    if (task.get() != &me && Wants(*task)) return false;
  return true;
}

bool RunHostCalls() {
  Scheduler& s = TheScheduler();
  if (s.hostCalls.empty()) return false;
  while (!s.hostCalls.empty()) {
    HostCall* call = s.hostCalls.front();
    s.hostCalls.pop_front();
    (*call->call)();
    call->done = true;
  }
  s.changed.notify_all();
  return true;
}

// Waits on the condition, giving the lock to the other tasks meanwhile.
void WaitOnCondition(TaskRecord& me) {
  Scheduler& s = TheScheduler();
  std::unique_lock<std::mutex> held(s.lock, std::adopt_lock);
  s.changed.wait(held);
  held.release();
  ++me.runs;
}

void EndRecord(TaskRecord* task) {
  Scheduler& s = TheScheduler();
  task->ended = true;
  task->started = true;
  for (SentMessage* m : task->sent) m->done = true;
  task->sent.clear();
  if (task->thread.joinable()) task->thread.detach();
  Handles().Release(task->handle);
  auto& tasks = s.tasks;
  tasks.erase(
      std::remove_if(tasks.begin(), tasks.end(), [task](const auto& t) { return t.get() == task; }),
      tasks.end());
  s.changed.notify_all();
}

}  // namespace

HTASK CurrentTask() { return Me()->handle; }

bool OnHostThread() { return Me()->host; }

bool IsLiveTask(HTASK task) { return task != 0 && Find(task) != nullptr; }

std::vector<HTASK> LiveTasks() {
  Me();
  std::vector<HTASK> result;
  for (const auto& task : TheScheduler().tasks)
    if (!task->ended) result.push_back(task->handle);
  return result;
}

bool HasOtherTasks() { return TheScheduler().tasks.size() > 1; }

WaitEnd WaitForTask(const std::function<bool()>& ready, Waiting waiting) {
  Scheduler& s = TheScheduler();
  TaskRecord& me = *Me();
  // The task that started this one waits until it first waits for input;
  // the host waits until every task waits.
  bool announce = true;
  if (waiting == Waiting::ForInput) me.started = true;
  for (;;) {
    if (!me.sent.empty()) return WaitEnd::SentMessage;
    if (ready()) return WaitEnd::Ready;
    if (me.host) {
      if (RunHostCalls()) continue;
      if (OthersIdle(me)) {
        const bool more = RunSessionIdleWork();
        s.changed.notify_all();
        if (!more) return WaitEnd::NothingWillCome;
        continue;
      }
    }
    me.ready = &ready;
    // A task woken for nothing goes back to waiting without a word: no one
    // could have seen it run.
    if (announce) s.changed.notify_all();
    announce = false;
    WaitOnCondition(me);
    me.ready = nullptr;
  }
}

void WakeTasks() {
  Scheduler& s = TheScheduler();
  if (s.tasks.size() > 1) s.changed.notify_all();
}

void YieldToOtherTasks() {
  Scheduler& s = TheScheduler();
  TaskRecord& me = *Me();
  if (s.tasks.size() < 2) return;
  // The tasks that have something to do run until they wait for input;
  // one that polls its queue too need only have had one turn, so that two
  // polling tasks take turns.
  std::vector<std::pair<HTASK, uint64_t>> waiting;
  for (const auto& task : s.tasks)
    if (task.get() != &me && Wants(*task)) waiting.emplace_back(task->handle, task->runs);
  if (waiting.empty()) return;
  const std::function<bool()> othersRan = [&waiting] {
    for (const auto& [handle, runs] : waiting) {
      const TaskRecord* task = Find(handle);
      if (task == nullptr || !Wants(*task)) continue;
      if (!task->yielding || task->runs == runs) return false;
    }
    return true;
  };
  me.yielding = true;
  s.changed.notify_all();
  while (WaitForTask(othersRan, Waiting::ForInput) != WaitEnd::Ready) ServeSentMessages();
  me.yielding = false;
}

LRESULT SendToTask(HTASK handle, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Scheduler& s = TheScheduler();
  TaskRecord* target = Find(handle);
  if (target == nullptr) return 0;
  SentMessage sent{window, message, wParam, lParam};
  target->sent.push_back(&sent);
  s.changed.notify_all();
  const std::function<bool()> answered = [&sent] { return sent.done; };
  for (;;) {
    const WaitEnd end = WaitForTask(answered, Waiting::ForAnswer);
    if (sent.done) return sent.result;
    if (end == WaitEnd::SentMessage) {
      ServeSentMessages();
    } else if (end == WaitEnd::NothingWillCome && !sent.taken) {
      // The session is ending and the task never took the message.
      if (TaskRecord* still = Find(handle)) {
        auto& queue = still->sent;
        queue.erase(std::remove(queue.begin(), queue.end(), &sent), queue.end());
      }
      return 0;
    }
  }
}

void ServeSentMessages() {
  TaskRecord& me = *Me();
  while (!me.sent.empty()) {
    SentMessage* sent = me.sent.front();
    me.sent.pop_front();
    sent->taken = true;
    ++me.serving;
    LRESULT result = 0;
    if (const Window* window = FindWindowObject(sent->window))
      result =
          CallProcOfWindow(window->proc, sent->window, sent->message, sent->wParam, sent->lParam);
    --me.serving;
    sent->result = result;
    sent->done = true;
    TheScheduler().changed.notify_all();
  }
}

bool ServingSentMessage() { return Me()->serving > 0; }

void RunOnHostThread(const std::function<void()>& call) {
  Scheduler& s = TheScheduler();
  if (Me()->host) {
    call();
    return;
  }
  HostCall request{&call};
  s.hostCalls.push_back(&request);
  s.changed.notify_all();
  const std::function<bool()> done = [&request] { return request.done; };
  while (WaitForTask(done, Waiting::ForAnswer) != WaitEnd::Ready) ServeSentMessages();
}

HTASK StartTask(std::function<int(HTASK)> body) {
  Scheduler& s = TheScheduler();
  Me();
  auto record = std::make_unique<TaskRecord>();
  record->handle = Handles().Allocate(HandleKind::Task);
  if (record->handle == 0) return 0;
  TaskRecord* task = record.get();
  const HTASK handle = task->handle;
  s.tasks.push_back(std::move(record));
  try {
    task->thread = std::thread([task, body = std::move(body)] {
      Scheduler& scheduler = TheScheduler();
      scheduler.lock.lock();
      t_task = task;
      body(task->handle);
      EndRecord(task);
      t_task = nullptr;
      scheduler.lock.unlock();
    });
  } catch (const std::system_error&) {
    task->ended = true;
    EndRecord(task);
    return 0;
  }
  const std::function<bool()> up = [handle] {
    const TaskRecord* t = Find(handle);
    return t == nullptr || t->started;
  };
  while (WaitForTask(up, Waiting::ForAnswer) != WaitEnd::Ready) ServeSentMessages();
  return handle;
}

void WaitForOtherTasksToEnd() {
  Scheduler& s = TheScheduler();
  const std::function<bool()> alone = [&s] { return s.tasks.size() <= 1; };
  // Told to quit more than once, a task that still waits never ends.
  int quiet = 0;
  for (;;) {
    const WaitEnd end = WaitForTask(alone, Waiting::ForAnswer);
    if (end == WaitEnd::Ready) return;
    if (end == WaitEnd::SentMessage) {
      ServeSentMessages();
      quiet = 0;
    } else if (++quiet >= 3) {
      return;
    }
  }
}

}  // namespace orvanta::detail
