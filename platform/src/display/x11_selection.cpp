/*
 * Offers text on the X11 clipboard and fetches text that another client offers there. Set claims
 * ownership and keeps the text in memory; nothing is sent until a request event reaches Handle,
 * which passes it to Answer. Get works the other way: Convert asks the owner to write its text to
 * a property on this window, and WaitFor blocks until the matching event comes. Both directions
 * share owned_ and offered_, which a SelectionClear event resets, so the caller must keep feeding
 * window events to Handle while it owns the clipboard.
 */
#include "display/x11_selection.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <chrono>
#include <climits>

#include "kernel/utf8.h"

namespace orvanta::detail::display {
namespace {

using Clock = std::chrono::steady_clock;

// How long an owner may take to answer; a program that waits longer for
// its paste feels hung.
constexpr int kAnswerPatienceMs = 2000;

std::string Utf8FromLatin1(const std::string& latin1) {
  std::string out;
  // The cast keeps bytes above 0x7F positive where char is signed: 0xE9 must go in as code point
  // 233, which UTF-8 writes as C3 A9.
  for (const char c : latin1) AppendUtf8(out, static_cast<unsigned char>(c));
  return out;
}

// Latin-1 of UTF-8 text: letters beyond it are dropped, and so are broken
// sequences.
std::string Latin1FromUtf8(const std::string& utf8) {
  std::string out;
  // The loop has no step of its own and relies on NextCodePoint to move i forward, also past a
  // broken sequence.
  for (size_t i = 0; i < utf8.size();) {
    const std::optional<uint32_t> code = NextCodePoint(utf8, i);
    if (code && *code <= 0xFF) out += static_cast<char>(*code);
  }
  return out;
}

}  // namespace

X11Selection::X11Selection(Display* display, Window window, const Atoms& atoms)
    : display_(display),
      window_(window),
      clipboard_(atoms.clipboard),
      utf8_(atoms.utf8),
      targets_(atoms.targets),
      text_(atoms.text),
      incremental_(atoms.incremental),
      property_(atoms.property) {}

bool X11Selection::Set(const std::string& utf8) {
  offered_ = utf8;
  X11().XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
  // XSetSelectionOwner reports no outcome, so the server is asked who owns the clipboard now. If
  // the claim failed, offered_ keeps the text but owned_ stops it from being served.
  owned_ = X11().XGetSelectionOwner(display_, clipboard_) == window_;
  return owned_;
}

std::optional<std::string> X11Selection::Get() {
  const Window owner = X11().XGetSelectionOwner(display_, clipboard_);
  if (owner == None) return std::nullopt;
  // Our own text is returned directly. A request to ourselves would sit in the queue until the
  // wait ran out, since WaitFor takes out only the event type it was asked for and Handle would
  // not run.
  if (owner == window_) return owned_ ? std::optional<std::string>(offered_) : std::nullopt;
  if (std::optional<std::string> text = Convert(utf8_)) return text;
  // Latin-1 is tried only when the UTF-8 conversion gives nullopt; an empty string counts as an
  // answer.
  const std::optional<std::string> latin1 = Convert(XA_STRING);
  return latin1 ? std::optional<std::string>(Utf8FromLatin1(*latin1)) : std::nullopt;
}

bool X11Selection::WaitFor(int type, XEvent& event, int patienceMs) {
  // The deadline is fixed once, so unrelated events that wake the poll cannot stretch the wait.
  const auto deadline = Clock::now() + std::chrono::milliseconds(patienceMs);
  for (;;) {
    if (X11().XCheckTypedWindowEvent(display_, window_, type, &event)) return true;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    X11().XFlush(display_);
    pollfd p{ConnectionNumber(display_), POLLIN, 0};
    // The result needs no check: after a timeout or an interruption the loop looks at the queue
    // once more and then at the deadline.
    poll(&p, 1, static_cast<int>(left));
    // What came is read into Xlib's queue for the next look.
    X11().XEventsQueued(display_, QueuedAfterReading);
  }
}

std::optional<std::string> X11Selection::Convert(Atom target) {
  // A value left from an earlier conversion must not be taken for this answer.
  X11().XDeleteProperty(display_, window_, property_);
  X11().XConvertSelection(display_, clipboard_, target, property_, window_, CurrentTime);
  XEvent event;
  if (!WaitFor(SelectionNotify, event, kAnswerPatienceMs) || event.xselection.property == None)
    return std::nullopt;
  // Reads the property whole, deleting it (which asks an incremental owner
  // for its next part).
  const auto read = [this](Atom& type, std::string& out) {
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, hence the division by 4, which keeps the size in bytes
    // within a long. True deletes the property once it has been read to its end.
    if (X11().XGetWindowProperty(display_, window_, property_, 0, LONG_MAX / 4, True,
                                 AnyPropertyType, &type, &format, &count, &after, &data) != Success)
      return false;
    if (data != nullptr) {
      // Only with format 8 is count a number of bytes; data in other formats leaves out empty.
      if (format == 8) out.assign(reinterpret_cast<const char*>(data), count);
      X11().XFree(data);
    }
    return true;
  };
  Atom type = None;
  std::string text;
  if (!read(type, text)) return std::nullopt;
  if (type != incremental_) return text;
  // A large text comes in parts, each announced by a new property value;
  // an empty part ends it.
  text.clear();
  for (;;) {
    XEvent change;
    do {
      // These events arrive only if the window selects PropertyChangeMask. The patience applies to
      // each wait, not to the whole transfer.
      if (!WaitFor(PropertyNotify, change, kAnswerPatienceMs)) return std::nullopt;
    } while (change.xproperty.atom != property_ || change.xproperty.state != PropertyNewValue);
    std::string part;
    if (!read(type, part)) return std::nullopt;
    if (part.empty()) return text;
    text += part;
  }
}

void X11Selection::Answer(const XSelectionRequestEvent& request) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  // An old client names no property: the target is the property.
  const Atom property = request.property != None ? request.property : request.target;
  // None tells the requestor that it was refused, and stays so unless a branch below has written
  // the data.
  reply.xselection.property = None;
  if (owned_ && request.selection == clipboard_) {
    if (request.target == targets_) {
      // Format 32 data is passed to Xlib as an array of longs, which is what Atom is, so the array
      // goes in unconverted.
      const Atom offered[] = {targets_, utf8_, text_, XA_STRING};
      X11().XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered), 4);
      reply.xselection.property = property;
    } else if (request.target == utf8_ || request.target == text_ || request.target == XA_STRING) {
      const std::string bytes = request.target == XA_STRING ? Latin1FromUtf8(offered_) : offered_;
      X11().XChangeProperty(display_, request.requestor, property,
                            request.target == XA_STRING ? XA_STRING : utf8_, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<int>(bytes.size()));
      reply.xselection.property = property;
    }
  }
  // Sent after the property is written, because the requestor reads it on this event, and sent for
  // refusals too, so that it need not wait for a timeout.
  X11().XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
}

bool X11Selection::Handle(const XEvent& event) {
  if (event.type == SelectionRequest) {
    Answer(event.xselectionrequest);
    return true;
  }
  if (event.type == SelectionClear) {
    if (event.xselectionclear.selection == clipboard_) {
      owned_ = false;
      offered_.clear();
    }
    return true;
  }
  return false;
}

}  // namespace orvanta::detail::display
