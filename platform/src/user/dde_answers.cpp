// The answers to DDE requests that a server cannot or does not give.
#include "user/dde_answers.h"

#include <algorithm>
#include <vector>

#include "user/window_tree.h"
#include "win16/kernel.h"

namespace orvanta::detail {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultTimeoutSeconds = 20;
constexpr int kLongestTimeoutSeconds = 3600;

struct Request {
  HWND client = 0;
  HWND server = 0;
  WORD item = 0;  // the commands' block or the item's atom, as the answer carries it
  Clock::time_point due;
};

struct Requests {
  std::vector<Request> waiting;  // oldest first
  // Given a negative answer for a server that was still there: its own
  // answer, should it come, is dropped. Kept until twice the time is up.
  std::vector<Request> answered;
  bool answering = false;  // posting an answer of the layer's own
};

Requests& TheRequests() {
  static Requests& requests = *new Requests;
  return requests;
}

bool WantsAnswer(UINT message) {
  return message == WM_DDE_EXECUTE || message == WM_DDE_POKE || message == WM_DDE_ADVISE ||
         message == WM_DDE_UNADVISE || message == WM_DDE_REQUEST;
}

Clock::duration Timeout() {
  const int seconds =
      static_cast<int>(GetProfileInt("orvanta", "DdeTimeout", kDefaultTimeoutSeconds));
  return std::chrono::seconds(std::clamp(seconds, 1, kLongestTimeoutSeconds));
}

WORD ItemOf(LPARAM lParam) { return HIWORD(static_cast<DWORD>(lParam)); }

void PostNegativeAnswer(const Request& request) {
  if (FindWindowObject(request.client) == nullptr) return;
  Requests& requests = TheRequests();
  requests.answering = true;
  PostMessage(request.client, WM_DDE_ACK, request.server,
              static_cast<LPARAM>(MAKELONG(0, request.item)));
  requests.answering = false;
}

}  // namespace

bool DdePostWanted(HWND to, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_DDE_ACK && message != WM_DDE_DATA) return true;
  Requests& requests = TheRequests();
  if (requests.answering) return true;
  const auto server = static_cast<HWND>(wParam);
  auto& waiting = requests.waiting;
  auto it = std::find_if(waiting.begin(), waiting.end(),
                         [&](const Request& r) { return r.client == to && r.server == server; });
  if (it != waiting.end()) {
    waiting.erase(it);
    return true;
  }
  if (message != WM_DDE_ACK) return true;
  auto& answered = requests.answered;
  auto late = std::find_if(answered.begin(), answered.end(), [&](const Request& r) {
    return r.client == to && r.server == server && r.item == ItemOf(lParam);
  });
  if (late == answered.end()) return true;
  answered.erase(late);
  return false;
}

void NoteDdePost(HWND to, UINT message, WPARAM wParam, LPARAM lParam, bool posted) {
  if (!WantsAnswer(message)) return;
  const auto client = static_cast<HWND>(wParam);
  if (client == 0 || FindWindowObject(client) == nullptr) return;
  const Request request{client, to, ItemOf(lParam), Clock::now() + Timeout()};
  const Window* server = FindWindowObject(to);
  if (!posted || server == nullptr || server->destroying) {
    PostNegativeAnswer(request);
    return;
  }
  TheRequests().waiting.push_back(request);
}

void DdeWindowGone(HWND window) {
  auto& waiting = TheRequests().waiting;
  std::vector<Request> unanswerable;
  for (auto it = waiting.begin(); it != waiting.end();) {
    if (it->server == window) unanswerable.push_back(*it);
    if (it->server == window || it->client == window) {
      it = waiting.erase(it);
    } else {
      ++it;
    }
  }
  auto& answered = TheRequests().answered;
  answered.erase(std::remove_if(answered.begin(), answered.end(),
                                [window](const Request& r) {
                                  return r.server == window || r.client == window;
                                }),
                 answered.end());
  for (const Request& request : unanswerable) PostNegativeAnswer(request);
}

void PostDueDdeAnswers() {
  Requests& requests = TheRequests();
  if (requests.waiting.empty() && requests.answered.empty()) return;
  const auto now = Clock::now();
  auto& answered = requests.answered;
  answered.erase(std::remove_if(answered.begin(), answered.end(),
                                [now](const Request& r) { return r.due <= now; }),
                 answered.end());
  std::vector<Request> due;
  auto& waiting = requests.waiting;
  for (auto it = waiting.begin(); it != waiting.end();) {
    if (it->due <= now) {
      due.push_back(*it);
      it = waiting.erase(it);
    } else {
      ++it;
    }
  }
  for (Request request : due) {
    PostNegativeAnswer(request);
    request.due = now + Timeout();
    answered.push_back(request);
  }
}

std::optional<Clock::time_point> NextDdeDeadline() {
  std::optional<Clock::time_point> next;
  for (const Request& r : TheRequests().waiting) next = next ? std::min(*next, r.due) : r.due;
  return next;
}

void ResetDdeAnswers() { TheRequests() = Requests{}; }

}  // namespace orvanta::detail
