// One request line of request_protocol.h as it comes over the socket: its
// bytes gathered from whatever pieces the peer sends them in, and what the
// whole line asks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class RequestLine {
 public:
  enum class Progress { Waiting, Line, TooLong };

  // Takes the bytes that came next. Line once the line feed is among them
  // (what follows it is not looked at); TooLong once an overlong line has
  // ended, or once so much of it came that no more is read.
  Progress Take(std::string_view bytes);
  // The peer sends no more: what the bytes so far come to (Waiting when
  // they ended without a line feed).
  Progress End() const { return tooLong_ ? Progress::TooLong : Progress::Waiting; }
  // The line without its line feed and a carriage return before it.
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  bool tooLong_ = false;
  size_t discarded_ = 0;
};

// What a complete line asks: the title and menus refreshed, a command line
// read, or nothing (then `answer` says why).
struct Request {
  enum class Kind { Refresh, Command, Invalid };
  Kind kind = Kind::Invalid;
  std::string text;    // the command-line text of Command
  std::string answer;  // the reply to an Invalid line
};

Request ReadRequest(const std::string& line);

// The reply to a request whose text is longer than the viewer takes.
std::string TooLongAnswer();
