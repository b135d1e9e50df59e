// Gathering a request line and reading what it asks.
#include "viewer/shell/request_line.h"

#include "viewer/shell/request_protocol.h"

namespace {

using namespace viewer_requests;

// What is read of a request that is too long before it is answered.
constexpr size_t kMostDiscarded = 64 * 1024;

}  // namespace

RequestLine::Progress RequestLine::Take(std::string_view bytes) {
  const size_t end = bytes.find('\n');
  const std::string_view used = bytes.substr(0, end);
  if (!tooLong_) {
    text_.append(used);
    // kMaxLine counts the line feed; a carriage return may stand before it.
    if (text_.size() > kMaxLine) {
      tooLong_ = true;
      text_.clear();
    }
  } else {
    discarded_ += used.size();
  }
  // The rest of a long line is read before the answer, so that the peer
  // is not reset while it still sends; but not without end.
  if (tooLong_)
    return end != std::string_view::npos || discarded_ > kMostDiscarded ? Progress::TooLong
                                                                        : Progress::Waiting;
  if (end == std::string_view::npos) return Progress::Waiting;
  if (!text_.empty() && text_.back() == '\r') text_.pop_back();
  return Progress::Line;
}

Request ReadRequest(const std::string& line) {
  Request request;
  if (line.find('\0') != std::string::npos) {
    request.answer = "ERROR the request holds a NUL character";
    return request;
  }
  if (line == kRefreshVerb) {
    request.kind = Request::Kind::Refresh;
    return request;
  }
  if (line.compare(0, sizeof kCommandVerb - 1, kCommandVerb) != 0) {
    request.answer = "ERROR not a request: COMMAND <text> or REFRESH";
    return request;
  }
  request.text = line.substr(sizeof kCommandVerb - 1);
  if (request.text.size() > kMaxText) {
    request.text.clear();
    request.answer = TooLongAnswer();
    return request;
  }
  request.kind = Request::Kind::Command;
  return request;
}

std::string TooLongAnswer() {
  return "REFUSED too long: at most " + std::to_string(kMaxText) + " characters of text";
}
