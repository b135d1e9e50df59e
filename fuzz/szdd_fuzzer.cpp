// Any bytes as a compressed file: expanded in memory, and again through
// LZOpenFile, LZRead and CopyLZFile; both must agree, and no expansion may
// give other than the length its header states.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "fuzz/fuzz_input_file.h"
#include "lzexpand/szdd.h"
#include "orvanta/testing.h"
#include "win16/win16.h"

using orvanta::detail::SzddStatus;

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartFuzzSession();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto memory = orvanta::detail::ExpandSzdd(std::span<const BYTE>(data, size));
  const bool expanded = memory.status == SzddStatus::Ok;
  Check(expanded ? memory.bytes.size() == memory.header.length : memory.bytes.empty());

  const std::string& path = WriteFuzzInput(data, size);
  OFSTRUCT of{};
  const HFILE source = LZOpenFile(path.c_str(), &of, OF_READ);
  if (source >= 0) {
    // Read in odd pieces, with a seek back to the start half way.
    std::vector<BYTE> read;
    BYTE piece[1021];
    int got = 0;
    bool rewound = false;
    while ((got = LZRead(source, piece, sizeof piece)) > 0) {
      read.insert(read.end(), piece, piece + got);
      if (!rewound && read.size() > 3000) {
        Check(LZSeek(source, 0, 0) == 0);
        read.clear();
        rewound = true;
      }
    }
    if (expanded) Check(got == 0 && read == memory.bytes);
    if (memory.status == SzddStatus::NotCompressed)
      Check(got == 0 && read == std::vector<BYTE>(data, data + size));
    if (!expanded && memory.status != SzddStatus::NotCompressed) Check(got < 0);

    const HFILE target = LZOpenFile("C:\\OUT.BIN", &of, OF_CREATE);
    Check(target >= 0);
    const LONG copied = CopyLZFile(source, target);
    if (expanded) Check(copied == static_cast<LONG>(memory.bytes.size()));
    if (memory.status == SzddStatus::NotCompressed) Check(copied == static_cast<LONG>(size));
    if (!expanded && memory.status != SzddStatus::NotCompressed) Check(copied < 0);
    LZClose(target);
    LZClose(source);
  } else {
    Check(!expanded && memory.status != SzddStatus::NotCompressed);
  }
  Check(orvanta::testing::OpenFileCount() == 0);
  return 0;
}
