// wsprintf and wvsprintf: integer, character and string formatting into a
// caller's buffer, at most 1024 bytes with the terminator.
#include <cstdarg>
#include <cstring>

#include "win16/kernel.h"

namespace {

constexpr int kMaxOutputBytes = 1024;

// Collects output, dropping what would pass the cap.
class Output {
 public:
  explicit Output(LPSTR out) : out_(out) {}
  void Put(char c) {
    if (length_ < kMaxOutputBytes - 1) out_[length_++] = c;
  }
  void Put(const char* text, int count) {
    for (int i = 0; i < count; ++i) Put(text[i]);
  }
  void Pad(char c, int count) {
    for (int i = 0; i < count; ++i) Put(c);
  }
  int Finish() {
    out_[length_] = '\0';
    return length_;
  }

 private:
  LPSTR out_;
  int length_ = 0;
};

struct Spec {
  bool leftAlign = false;
  bool zeroPad = false;
  bool alternate = false;
  int width = 0;
  int precision = -1;  // -1: none given
};

// Writes `body` padded to the width; `prefix` (sign, 0x) goes before any zeros.
void PutField(Output& out, const Spec& spec, const char* prefix, int prefixLength, const char* body,
              int bodyLength, int leadingZeros) {
  const int content = prefixLength + leadingZeros + bodyLength;
  const int padding = spec.width > content ? spec.width - content : 0;
  if (!spec.leftAlign && !spec.zeroPad) out.Pad(' ', padding);
  out.Put(prefix, prefixLength);
  if (!spec.leftAlign && spec.zeroPad) out.Pad('0', padding);
  out.Pad('0', leadingZeros);
  out.Put(body, bodyLength);
  if (spec.leftAlign) out.Pad(' ', padding);
}

void PutNumber(Output& out, Spec spec, unsigned long long magnitude, bool negative, unsigned base,
               bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char text[24];
  int length = 0;
  char* end = text + sizeof text;
  do {
    *--end = digits[magnitude % base];
    magnitude /= base;
    ++length;
  } while (magnitude != 0);
  // A precision gives the least number of digits; zero itself then prints none.
  if (spec.precision == 0 && length == 1 && *end == '0') length = 0;
  const int leadingZeros = spec.precision > length ? spec.precision - length : 0;
  if (spec.precision >= 0) spec.zeroPad = false;

  char prefix[2];
  int prefixLength = 0;
  if (negative) {
    prefix[prefixLength++] = '-';
  } else if (spec.alternate && base == 16 && length > 0 && *end != '0') {
    prefix[prefixLength++] = '0';
    prefix[prefixLength++] = upper ? 'X' : 'x';
  }
  PutField(out, spec, prefix, prefixLength, end, length, leadingZeros);
}

}  // namespace

int wvsprintf(LPSTR out, LPCSTR format, va_list args) {
  if (out == nullptr) return 0;
  Output output(out);
  if (format == nullptr) return output.Finish();
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') {
      output.Put(*p);
      continue;
    }
    Spec spec;
    for (++p;; ++p) {
      if (*p == '-') {
        spec.leftAlign = true;
      } else if (*p == '0') {
        spec.zeroPad = true;
      } else if (*p == '#') {
        spec.alternate = true;
      } else {
        break;
      }
    }
    for (; *p >= '0' && *p <= '9'; ++p) {
      if (spec.width < kMaxOutputBytes) spec.width = spec.width * 10 + (*p - '0');
    }
    if (*p == '.') {
      spec.precision = 0;
      for (++p; *p >= '0' && *p <= '9'; ++p) {
        if (spec.precision < kMaxOutputBytes) spec.precision = spec.precision * 10 + (*p - '0');
      }
    }
    // Every integer argument is 32 bits wide, with or without 'l'.
    if (*p == 'l' || *p == 'h') ++p;
    switch (*p) {
      case 'd':
      case 'i': {
        const int value = va_arg(args, int);
        const long long wide = value;
        PutNumber(output, spec, static_cast<unsigned long long>(wide < 0 ? -wide : wide), value < 0,
                  10, false);
        break;
      }
      case 'u': PutNumber(output, spec, va_arg(args, unsigned), false, 10, false); break;
      case 'x':
      case 'X': PutNumber(output, spec, va_arg(args, unsigned), false, 16, *p == 'X'); break;
      case 'c': {
        const char c = static_cast<char>(va_arg(args, unsigned));
        PutField(output, spec, nullptr, 0, &c, 1, 0);
        break;
      }
      case 's': {
        const char* text = va_arg(args, const char*);
        if (text == nullptr) text = "(null)";
        int length = 0;
        while ((spec.precision < 0 || length < spec.precision) && text[length] != '\0') ++length;
        PutField(output, spec, nullptr, 0, text, length, 0);
        break;
      }
      case '\0':
        --p;  // a lone '%' at the end prints nothing
        break;
      default:
        output.Put(*p);  // "%%" and unknown types print the character itself
        break;
    }
  }
  return output.Finish();
}

int wsprintf(LPSTR out, LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  const int written = wvsprintf(out, format, args);
  va_end(args);
  return written;
}
