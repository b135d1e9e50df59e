// LZEXPAND against mscompress: files it compressed expand byte for byte
// through CopyLZFile and LZRead, names come back as it recorded them, and
// cut, corrupt or unwritable files fail with the LZERROR_ codes and leave
// nothing behind.
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "orvanta/host.h"
#include "orvanta/testing.h"
#include "platform/tests/support/small_disk.h"
#include "win16/win16.h"

namespace fs = std::filesystem;
using orvanta::testing::Fault;
using test_support::SmallDisk;

// posix_spawnp takes the environment as an argument, so RunTool hands the child the test process's
// own.
extern char** environ;

namespace {

// Handles from here up belong to LZEXPAND, and plain DOS handles lie below it. OpenAndCopy and
// OpenAndRead take a negative HFILE for an error, so the type must be wide enough to hold this
// value as a positive number.
constexpr HFILE kLzBias = 0x8000;

// A file that is missing gives the same empty string as a file of no bytes, so tests that care
// about the difference ask fs::exists as well.
std::string Contents(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the next call opens it.
void WriteFile(const std::string& host, const std::string& bytes) {
  std::ofstream(host, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs a program of the host (no shell) in `folder`; its exit status.
int RunTool(const std::vector<std::string>& argv, const std::string& folder) {
  // The pointers are borrowed from `argv`, which outlives the spawn, and the list must end in a
  // null pointer as execve expects.
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only the child changes its folder. The test process keeps its own, so file names in `argv` are
  // relative to `folder`.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns its error number instead of setting errno. The result -1 lies outside the
  // exit statuses 0 to 255, so a tool that could not start or was ended by a signal is not taken
  // for one that finished.
  if (rc != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The C++ standard fixes the sequence of mt19937, so the same size and seed give the same bytes in
// each run and a failure can be repeated. Each byte is the low eight bits of one number.
std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(n, '\0');
  for (char& ch : bytes) ch = static_cast<char>(random());
  return bytes;
}

// The line is 34 bytes long and the last one is cut to fit: 4095 bytes take 121 lines (4114 bytes)
// before the resize. With n = 0 the loop does not run and the result is empty.
std::string RepetitiveBytes(size_t n) {
  const std::string line = "ORVANTA 0123456789 repeated line\r\n";
  std::string bytes;
  while (bytes.size() < n) bytes += line;
  bytes.resize(n);
  return bytes;
}

// Gives each test a session of its own in a temporary folder, with C:\DISK as the current
// directory. Tests prepare and check files through host paths under disk_, while the calls under
// test use DOS names, and both reach the same files. TearDown checks that neither open files nor
// global blocks are left.
class LzExpand : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "lzexpand-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    // The session root must be set before _chdir, because C: is the folder drive_c below it.
    orvanta::SetSessionRoot(root_);
    orvanta::testing::ClearFaults();
    disk_ = root_ + "/drive_c/DISK";
    fs::create_directories(disk_);
    fs::create_directories(root_ + "/judge");
    ASSERT_EQ(_chdir("C:\\DISK"), 0);
    // Taken last, so that blocks the set-up itself holds do not count as a leak in TearDown.
    liveBlocks_ = orvanta::testing::LiveGlobalBlocks();
  }
  // The order matters. Faults go first so that none hits the clean-up, and open files are counted
  // before leftover LZ handles are closed, since closing could hide one. Global blocks are
  // compared after that, when those handles no longer hold any.
  void TearDown() override {
    orvanta::testing::ClearFaults();
    EXPECT_EQ(orvanta::testing::OpenFileCount(), 0) << "files left open";
    // LZ handles outlive the session: none is left for the next test.
    for (HFILE lz = kLzBias; lz < kLzBias + 16; ++lz) LZClose(lz);
    EXPECT_EQ(orvanta::testing::LiveGlobalBlocks(), liveBlocks_) << "global blocks leaked";
    fs::remove_all(root_);
  }

  // Writes C:\DISK\<name> and has mscompress make C:\DISK\<name>_ of it.
  std::string Compress(const std::string& name, const std::string& bytes) {
    WriteFile(disk_ + "/" + name, bytes);
    fs::remove(disk_ + "/" + name + "_");  // mscompress replaces no file
    // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and does not
    // compile in a function that has a result.
    EXPECT_EQ(RunTool({"mscompress", name}, disk_), 0) << "mscompress " << name;
    // A bare name is enough for the LZ calls, as C:\DISK is the current directory. The
    // uncompressed file stays beside the new one, so a test that needs it missing has to remove
    // it.
    return name + "_";
  }

  // What a compressed file holds, as msexpand reads it, cut at `length`
  // (msexpand reads on past the length the header states).
  std::string Judge(const std::string& compressed, size_t length) {
    // A folder apart from C:\DISK keeps the J that msexpand writes away from the files under test.
    // The J of an earlier call is removed first, so an old result cannot pass for a new one.
    const std::string folder = root_ + "/judge";
    fs::copy_file(disk_ + "/" + compressed, folder + "/J_", fs::copy_options::overwrite_existing);
    fs::remove(folder + "/J");
    EXPECT_EQ(RunTool({"msexpand", "J_"}, folder), 0);
    return Contents(folder + "/J").substr(0, length);
  }

  // The source opened with LZOpenFile copied into a new target; the result
  // of the open when it failed, otherwise CopyLZFile's.
  LONG OpenAndCopy(const std::string& source, const std::string& target) {
    OFSTRUCT in{}, out{};
    HFILE from = LZOpenFile(source.c_str(), &in, OF_READ);
    // The target is not created yet, so a source that fails to open leaves no target behind
    // either.
    if (from < 0) return from;
    HFILE to = LZOpenFile(target.c_str(), &out, OF_CREATE);
    // DOS gives the numbers 0 to 4 to the standard handles, so a file opened here gets 5 or more.
    EXPECT_GE(to, 5);
    const LONG copied = CopyLZFile(from, to);
    // LZClose takes both kinds of handle: the target is a plain DOS handle, and so is the source
    // when its file is not compressed.
    LZClose(to);
    LZClose(from);
    return copied;
  }

  // The source opened with LZOpenFile and read to its end with LZRead: the
  // bytes read, or the first failure.
  LONG OpenAndRead(const std::string& source) {
    OFSTRUCT of{};
    HFILE from = LZOpenFile(source.c_str(), &of, OF_READ);
    if (from < 0) return from;
    LONG total = 0;
    char piece[4096];
    // Zero means the end of the data. A negative result replaces the total and breaks out before
    // `total += got` runs, so the caller sees the error code and not a count lowered by it.
    for (int got; (got = LZRead(from, piece, sizeof piece)) != 0; total += got) {
      if (got < 0) {
        total = got;
        break;
      }
    }
    LZClose(from);
    return total;
  }

  // disk_ is the host path of C:\DISK. liveBlocks_ is the count of global blocks at the end of
  // SetUp.
  std::string root_, disk_;
  int liveBlocks_ = 0;
};

struct Sample {
  const char* name;
  size_t size;
  bool random;
};

// Sizes lie one below, at and one above 4096, the size of the window SZDD refers back into, in
// both data that hardly compresses and data that compresses well. The empty and one-byte files
// cover the ends of the range.
const Sample kSamples[] = {
    {"EMPTY.BIN", 0, true},       {"ONE.BIN", 1, true},       {"R4095.BIN", 4095, true},
    {"R4096.BIN", 4096, true},    {"R4097.BIN", 4097, true},  {"RMEG.BIN", 1 << 20, true},
    {"T4095.TXT", 4095, false},   {"T4096.TXT", 4096, false}, {"T4097.TXT", 4097, false},
    {"TMEG.TXT", 1 << 20, false}, {"T1.TXT", 1, false},       {"T0.TXT", 0, false},
};

TEST_F(LzExpand, FilesOfMscompressExpandByteForByte) {
  for (const Sample& sample : kSamples) {
    SCOPED_TRACE(sample.name);
    const std::string original = sample.random
                                     ? RandomBytes(sample.size, static_cast<unsigned>(sample.size))
                                     : RepetitiveBytes(sample.size);
    const std::string compressed = Compress(sample.name, original);
    // With the original gone, what the calls return can only come from the compressed file.
    fs::remove(disk_ + "/" + sample.name);
    // mscompress 0.4 loses the content (not the length) of files under 16
    // bytes; msexpand then tells what its file holds.
    const std::string expected = sample.size < 16 ? Judge(compressed, sample.size) : original;
    // Fatal, because the substr calls further down take offsets from sample.size and would throw
    // if `expected` were shorter.
    ASSERT_EQ(expected.size(), sample.size);

    EXPECT_EQ(OpenAndCopy(compressed, "OUT.BIN"), static_cast<LONG>(sample.size));
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing up to a megabyte of bytes.
    EXPECT_TRUE(Contents(disk_ + "/OUT.BIN") == expected) << "CopyLZFile differs";

    // The same through LZRead in odd pieces, and again after seeks.
    OFSTRUCT of{};
    HFILE lz = LZOpenFile(compressed.c_str(), &of, OF_READ);
    ASSERT_GE(lz, kLzBias);
    std::string read;
    // The sizes are taken in turn until a read returns 0, so reads begin and end at uneven places
    // in the data. With full pieces, a file of 4095 bytes comes as 1, 7 and 4087 bytes, then 0.
    const int pieces[] = {1, 7, 4093, 333, 65521};
    for (int i = 0;; ++i) {
      std::vector<char> piece(pieces[i % 5]);
      const int got = LZRead(lz, piece.data(), static_cast<int>(piece.size()));
      ASSERT_GE(got, 0);
      if (got == 0) break;
      read.append(piece.data(), got);
    }
    EXPECT_TRUE(read == expected) << "LZRead differs";
    const LONG third = static_cast<LONG>(sample.size / 3);
    // The handle stands at the end of the data here, so this seek has to go back. For 4096 bytes
    // the position is 1365; for files of 0 or 1 byte it is 0.
    EXPECT_EQ(LZSeek(lz, third, 0), third);
    std::vector<char> piece(1000);
    int got = LZRead(lz, piece.data(), 1000);
    ASSERT_GE(got, 0);
    EXPECT_EQ(std::string(piece.data(), got), expected.substr(third, 1000));
    // A seek by 0 from the current position moves nothing and returns where the handle stands,
    // which must be the seek position plus the bytes just read.
    EXPECT_EQ(LZSeek(lz, 0, 1), third + got);
    // Limited to the file's size, since a seek to before the start is refused. A one-byte file
    // goes back 1 and an empty one 0.
    const LONG back = std::min<LONG>(100, static_cast<LONG>(sample.size));
    EXPECT_EQ(LZSeek(lz, -back, 2), static_cast<LONG>(sample.size) - back);
    got = LZRead(lz, piece.data(), 1000);
    // The read asks for 1000 bytes where at most 100 are left, so it must stop at the end. The
    // std::max keeps a negative error code from becoming a huge string length.
    EXPECT_EQ(std::string(piece.data(), std::max(got, 0)), expected.substr(sample.size - back));
    EXPECT_EQ(LZRead(lz, piece.data(), 1000), 0);
    LZClose(lz);
  }
}

TEST_F(LzExpand, FilesNotCompressedPassThroughUnchanged) {
  // The text shares only its first four bytes with the SZDD signature, so a check of those alone
  // would wrongly take this file for a compressed one.
  const std::string original = "SZDD is not all it takes: " + RandomBytes(5000, 7);
  WriteFile(disk_ + "/PLAIN.DAT", original);
  WriteFile(disk_ + "/SHORT.DAT", "SZDD\x88");  // a signature cut short
  for (const char* name : {"PLAIN.DAT", "SHORT.DAT"}) {
    SCOPED_TRACE(name);
    const std::string bytes = Contents(disk_ + "/" + name);
    EXPECT_EQ(OpenAndCopy(name, "OUT.DAT"), static_cast<LONG>(bytes.size()));
    EXPECT_EQ(Contents(disk_ + "/OUT.DAT"), bytes);

    OFSTRUCT of{};
    HFILE file = LZOpenFile(name, &of, OF_READ);
    ASSERT_GE(file, 5);
    EXPECT_LT(file, kLzBias);  // its own DOS handle
    char head[4] = {};
    EXPECT_EQ(LZRead(file, head, 4), 4);
    EXPECT_EQ(std::string(head, 4), bytes.substr(0, 4));
    // The seek counts back from the end of the file: PLAIN.DAT has 5026 bytes, so the position is
    // 5024, and for the 5 bytes of SHORT.DAT it is 3.
    EXPECT_EQ(LZSeek(file, -2, 2), static_cast<LONG>(bytes.size()) - 2);
    LZClose(file);
  }

  // A device, where the layer opens one, copies no more than its length.
  if (HFILE device = _lopen("/dev/zero", OF_READ); device != HFILE_ERROR) {
    HFILE to = _lcreat("COPY.BIN", 0);
    // Reading /dev/zero never reaches an end, so a copy that ran until a read gave nothing would
    // hang here.
    EXPECT_EQ(LZCopy(device, to), 0);
    _lclose(to);
    _lclose(device);
  }

  // LZCopy of bare handles, the source's file compressed or not.
  const std::string compressed = Compress("DATA.BIN", original);
  // Both sources come from _lopen, so the handle does not say whether the file is compressed and
  // LZCopy has to find out from the content. The result counts the bytes written, which is the
  // expanded size in both cases.
  for (const std::string& name : {std::string("PLAIN.DAT"), compressed}) {
    HFILE from = _lopen(name.c_str(), OF_READ);
    HFILE to = _lcreat("COPY.BIN", 0);
    EXPECT_EQ(LZCopy(from, to), static_cast<LONG>(original.size())) << name;
    _lclose(to);
    _lclose(from);
    EXPECT_TRUE(Contents(disk_ + "/COPY.BIN") == original) << name;
  }
}

TEST_F(LzExpand, ExpandedNamesAreTheNamesRecorded) {
  // mscompress adds '_' and records no character.
  Compress("SETUP.EXE", RepetitiveBytes(3000));
  Compress("README", RepetitiveBytes(20));
  const std::string withChar = Compress("W.BIN", RepetitiveBytes(300));
  // Byte 9 of the header holds the character that '_' replaced in the name. The changed copy is
  // stored as W.BI_, and the recorded 'N' makes it W.BIN again.
  std::string bytes = Contents(disk_ + "/" + withChar);
  bytes[9] = 'N';  // as a compressor that records the character writes it
  WriteFile(disk_ + "/W.BI_", bytes);
  WriteFile(disk_ + "/PLAIN.TX_", "not compressed");

  struct Case {
    const char* name;
    const char* expanded;
    int result;
  };
  // Without a recorded character the '_' is simply dropped, and with one it is replaced, in the
  // case of the name asked: w.bi_ gives w.bin although the header holds a capital N. A file that
  // is not compressed keeps its name, and a missing one is an error.
  const Case cases[] = {
      {"C:\\DISK\\SETUP.EXE_", "C:\\DISK\\SETUP.EXE", 1},
      {"readme_", "readme", 1},
      {"C:\\DISK\\W.BI_", "C:\\DISK\\W.BIN", 1},
      {"w.bi_", "w.bin", 1},
      {"PLAIN.TX_", "PLAIN.TX_", 1},
      {"NONE.TX_", "", LZERROR_BADINHANDLE},
  };
  for (const Case& c : cases) {
    char out[64] = {};
    EXPECT_EQ(GetExpandedName(c.name, out), c.result) << c.name;
    if (c.result == 1) {
      EXPECT_STREQ(out, c.expanded);
    }
  }
}

TEST_F(LzExpand, AMissingNameIsTriedAsItsCompressedName) {
  const std::string setup = Compress("SETUP.EXE", RepetitiveBytes(5000));
  // mscompress made SETUP.EXE_, but the name tried for a missing SETUP.EXE has '_' in place of the
  // last letter.
  fs::rename(disk_ + "/" + setup, disk_ + "/SETUP.EX_");
  WriteFile(disk_ + "/TRAMOLI.H_", "#define TRAMOLI 1\r\n");
  WriteFile(disk_ + "/README._", "read me");
  // Compress left the original in place, and LZOpenFile would open that instead of trying the
  // other name.
  fs::remove(disk_ + "/SETUP.EXE");

  struct Case {
    const char* asked;
    const char* opened;  // nullptr: the open fails
  };
  // A three-letter extension has its last letter replaced, a shorter one gets '_' added, and a
  // name without extension gets "._". The files behind the last two are not compressed, so only
  // the name decides what is opened.
  const Case cases[] = {
      {"SETUP.EXE", "C:\\DISK\\SETUP.EX_"},
      {"C:\\DISK\\TRAMOLI.H", "C:\\DISK\\TRAMOLI.H_"},
      {"README", "C:\\DISK\\README._"},
      {"KESTOR.EX_", nullptr},  // already a compressed name: not tried again
      {"KESTOR.EXE", nullptr},
  };
  for (const Case& c : cases) {
    OFSTRUCT of{};
    HFILE file = LZOpenFile(c.asked, &of, OF_READ);
    if (c.opened == nullptr) {
      EXPECT_EQ(file, HFILE_ERROR) << c.asked;
      EXPECT_EQ(of.nErrCode, DOSERR_FILE_NOT_FOUND) << c.asked;
      continue;
    }
    EXPECT_GE(file, 5) << c.asked;
    EXPECT_STREQ(of.szPathName, c.opened);
    LZClose(file);
  }
  // Only a read looks for the other name.
  OFSTRUCT of{};
  EXPECT_EQ(LZOpenFile("SETUP.EXE", &of, OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(LZOpenFile("SETUP.EXE", &of, OF_READWRITE), HFILE_ERROR);
  // OF_EXIST closes the file again after finding it, so there is no handle to close here.
  EXPECT_GT(LZOpenFile("SETUP.EX_", &of, OF_EXIST), 0);
}

TEST_F(LzExpand, CutAndCorruptFilesFailCleanly) {
  for (const bool random : {true, false}) {
    const std::string original = random ? RandomBytes(4097, 3) : RepetitiveBytes(9000);
    const std::string compressed = Compress("SOURCE.BIN", original);
    const std::string whole = Contents(disk_ + "/" + compressed);
    std::vector<size_t> cuts;
    // The first 8 bytes are the signature, and a shorter file would pass as not compressed.
    // Lengths 8 to 13 cut the 14-byte header, 14 leaves a header without data, and longer ones cut
    // the data. The second loop spreads about 37 cuts over the rest, its + 1 keeping the step
    // above zero.
    for (size_t n = 8; n < 24; ++n) cuts.push_back(n);
    for (size_t n = 24; n < whole.size(); n += whole.size() / 37 + 1) cuts.push_back(n);
    cuts.push_back(whole.size() - 1);
    for (const size_t cut : cuts) {
      WriteFile(disk_ + "/CUT.BI_", whole.substr(0, cut));
      // The code may come from LZOpenFile, when the header is cut, or from CopyLZFile, when the
      // data is. OpenAndCopy returns either one, and no target may remain in both cases.
      EXPECT_EQ(OpenAndCopy("CUT.BI_", "OUT.BIN"), LZERROR_READ) << cut;
      EXPECT_FALSE(fs::exists(disk_ + "/OUT.BIN")) << cut;
      EXPECT_EQ(OpenAndRead("CUT.BI_"), LZERROR_READ) << cut;
    }
  }

  // Headers changed after compression.
  const std::string original = RepetitiveBytes(5000);
  const std::string whole = Contents(disk_ + "/" + Compress("HEAD.BIN", original));
  struct Case {
    const char* what;
    // Where in the compressed file `bytes` is written over the old content: 8 is the algorithm,
    // and 10 to 13 are the expanded length with its low byte first.
    size_t offset;
    std::string bytes;
    LONG result;
  };
  // The true length 5000 is 0x1388, stored as 88 13 00 00. So 89 13 claims 5001 bytes and the data
  // runs out, while 87 13 claims 4999 and the copy ends there with success. These strings are
  // built with an explicit size because a plain literal would stop at its first zero byte.
  const Case cases[] = {
      {"another algorithm", 8, "B", LZERROR_UNKNOWNALG},
      {"a length beyond what the data holds", 10, std::string("\xFF\xFF\xFF\x7F", 4), LZERROR_READ},
      {"a length beyond any file", 10, std::string("\xFF\xFF\xFF\xFF", 4), LZERROR_READ},
      {"one byte more", 10, std::string("\x89\x13\0\0", 4), LZERROR_READ},
      {"one byte less", 10, std::string("\x87\x13\0\0", 4), 4999},
  };
  for (const Case& c : cases) {
    std::string bytes = whole;
    bytes.replace(c.offset, c.bytes.size(), c.bytes);
    WriteFile(disk_ + "/BAD.BI_", bytes);
    EXPECT_EQ(OpenAndCopy("BAD.BI_", "OUT.BIN"), c.result) << c.what;
    EXPECT_EQ(OpenAndRead("BAD.BI_"), c.result) << c.what;
    if (c.result > 0) {
      EXPECT_EQ(Contents(disk_ + "/OUT.BIN"), original.substr(0, c.result)) << c.what;
    } else {
      EXPECT_FALSE(fs::exists(disk_ + "/OUT.BIN")) << c.what;
    }
  }
}

TEST_F(LzExpand, AFullDiskFailsAndLeavesNoPartialTarget) {
  // Random bytes, and 300000 of them against a disk of 64 KiB, so the copy starts well and runs
  // out of room on the way.
  const std::string compressed = Compress("BIG.BIN", RandomBytes(300000, 11));
  SmallDisk small(disk_ + "/FULL", 64 * 1024);

  EXPECT_EQ(OpenAndCopy(compressed, "C:\\DISK\\FULL\\BIG.BIN"), LZERROR_WRITE);
  EXPECT_FALSE(fs::exists(disk_ + "/FULL/BIG.BIN"));

  // A target of the caller's own is cut back to where the copy began.
  HFILE to = _lcreat("C:\\DISK\\FULL\\MINE.BIN", 0);
  ASSERT_GE(to, 5);
  EXPECT_EQ(_lwrite(to, "KEEP", 4), 4u);
  HFILE from = _lopen(compressed.c_str(), OF_READ);
  // The copy begins at position 4, after KEEP. This target came from _lcreat and not from
  // LZOpenFile, so on failure it is shortened to those 4 bytes and not deleted.
  EXPECT_EQ(LZCopy(from, to), LZERROR_WRITE);
  _lclose(from);
  _lclose(to);
  EXPECT_EQ(Contents(disk_ + "/FULL/MINE.BIN"), "KEEP");
}

// A failed copy deletes a target LZOpenFile made only while the handle and
// the name still stand for that very file: not after the target was closed
// with _lclose and its number went to another file, nor once the name was
// given to another file.
TEST_F(LzExpand, AFailedCopyDeletesOnlyTheFileLzOpenFileMade) {
  const std::string whole = Contents(disk_ + "/" + Compress("SRC.BIN", RepetitiveBytes(5000)));
  WriteFile(disk_ + "/CUT.BI_", whole.substr(0, whole.size() / 2));
  // Copies from the file cut in half, so the failure comes from the source. The target stays open,
  // and closing it is left to the caller.
  const auto failingCopyInto = [](HFILE target) {
    HFILE from = _lopen("CUT.BI_", OF_READ);
    const LONG copied = CopyLZFile(from, target);
    _lclose(from);
    return copied;
  };

  OFSTRUCT of{};
  const HFILE old = LZOpenFile("OLD.BIN", &of, OF_CREATE);
  ASSERT_GE(old, 5);
  EXPECT_EQ(_lwrite(old, "OLD", 3), 3u);
  _lclose(old);  // not LZClose: the record of the target stays
  // Handle numbers come round again after every other number was used.
  HFILE mine = HFILE_ERROR;
  // Creates and closes MINE.BIN until its handle gets the number OLD.BIN had. DOS handle numbers
  // lie below 0x8000, so that many rounds are enough for the numbers to come round, and the ASSERT
  // after the loop stops the test if they did not.
  for (int i = 0; i < 0x8000 && mine != old; ++i) {
    if (mine != HFILE_ERROR) _lclose(mine);
    mine = _lcreat("MINE.BIN", 0);
    ASSERT_GE(mine, 5);
  }
  ASSERT_EQ(mine, old);
  EXPECT_EQ(_lwrite(mine, "KEEP", 4), 4u);
  // The number now matches the record kept for OLD.BIN, but the file behind it is another.
  // Deleting by that record would remove OLD.BIN, and deleting by the handle would remove the
  // caller's own MINE.BIN; both must survive.
  EXPECT_EQ(failingCopyInto(mine), LZERROR_READ);
  _lclose(mine);
  EXPECT_EQ(Contents(disk_ + "/OLD.BIN"), "OLD");
  EXPECT_EQ(Contents(disk_ + "/MINE.BIN"), "KEEP");

  // The target renamed and its name given to another file.
  const HFILE target = LZOpenFile("NEW.BIN", &of, OF_CREATE);
  ASSERT_GE(target, 5);
  // Renaming on the host leaves the open handle on the moved file, while the recorded name now
  // leads to a file with other content. A delete by name alone would hit that one.
  fs::rename(disk_ + "/NEW.BIN", disk_ + "/MOVED.BIN");
  WriteFile(disk_ + "/NEW.BIN", "OTHER");
  EXPECT_EQ(failingCopyInto(target), LZERROR_READ);
  LZClose(target);
  EXPECT_EQ(Contents(disk_ + "/NEW.BIN"), "OTHER");

  // Still the file it made: deleted.
  EXPECT_EQ(OpenAndCopy("CUT.BI_", "GONE.BIN"), LZERROR_READ);
  EXPECT_FALSE(fs::exists(disk_ + "/GONE.BIN"));
}

TEST_F(LzExpand, BadHandlesAndValuesAreRefused) {
  const std::string compressed = Compress("DATA.BIN", RepetitiveBytes(2000));
  OFSTRUCT of{};
  HFILE lz = LZOpenFile(compressed.c_str(), &of, OF_READ);
  ASSERT_GE(lz, kLzBias);
  HFILE out = LZOpenFile("OUT.BIN", &of, OF_CREATE);
  ASSERT_GE(out, 5);
  char buffer[16];
  // Only one LZ handle is open in this test, so the number 15 above the base is free, and 4000 is
  // a DOS handle number that was not given out.
  const HFILE closedLz = kLzBias + 15, notOpen = 4000;

  struct Case {
    const char* call;
    LONG result;
    LONG expected;
  };
  // The calls run while the table is being filled, in the order written. The last row therefore
  // also shows that `lz` still works after the refusals before it. Position 2000 is the end of the
  // data and allowed, 2001 is not.
  const Case cases[] = {
      {"LZRead closed LZ handle", LZRead(closedLz, buffer, 4), LZERROR_BADINHANDLE},
      {"LZRead DOS handle not open", LZRead(notOpen, buffer, 4), LZERROR_BADINHANDLE},
      {"LZSeek closed", LZSeek(closedLz, 0, 0), LZERROR_BADINHANDLE},
      {"LZInit not open", LZInit(notOpen), LZERROR_BADINHANDLE},
      {"LZInit of an LZ handle", LZInit(lz), LZERROR_BADINHANDLE},
      {"CopyLZFile bad source", CopyLZFile(notOpen, out), LZERROR_BADINHANDLE},
      {"CopyLZFile bad target", CopyLZFile(lz, notOpen), LZERROR_BADOUTHANDLE},
      {"CopyLZFile LZ target", CopyLZFile(lz, lz), LZERROR_BADOUTHANDLE},
      {"CopyLZFile onto itself", CopyLZFile(out, out), LZERROR_BADOUTHANDLE},
      {"LZCopy closed source", LZCopy(closedLz, out), LZERROR_BADINHANDLE},
      {"LZSeek before start", LZSeek(lz, -1, 0), LZERROR_BADVALUE},
      {"LZSeek past end", LZSeek(lz, 2001, 0), LZERROR_BADVALUE},
      {"LZSeek origin", LZSeek(lz, 0, 3), LZERROR_BADVALUE},
      {"LZRead negative", LZRead(lz, buffer, -1), LZERROR_BADVALUE},
      {"LZSeek to end", LZSeek(lz, 0, 2), 2000},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.call;
  LZClose(out);
  LZClose(lz);
  LZClose(lz);  // a second close does nothing
}

TEST_F(LzExpand, InjectedFailuresGiveTheirCodes) {
  const std::string compressed = Compress("DATA.BIN", RandomBytes(10000, 5));
  struct Case {
    const char* when;
    Fault fault;
    int step;  // 0 LZStart, 1 LZOpenFile, 2 CopyLZFile after LZStart, 3 LZRead
    LONG expected;
  };
  const Case cases[] = {
      {"LZStart", Fault::GlobalAlloc, 0, LZERROR_GLOBALLOC},
      {"LZOpenFile", Fault::GlobalAlloc, 1, LZERROR_GLOBALLOC},
      {"LZOpenFile", Fault::GlobalLock, 1, LZERROR_GLOBLOCK},
      {"LZOpenFile", Fault::FileRead, 1, LZERROR_READ},
      {"CopyLZFile", Fault::GlobalAlloc, 2, LZERROR_GLOBALLOC},
      {"CopyLZFile", Fault::GlobalLock, 2, LZERROR_GLOBLOCK},
      {"CopyLZFile", Fault::FileRead, 2, LZERROR_READ},
      {"CopyLZFile", Fault::FileWrite, 2, LZERROR_WRITE},
      {"LZRead", Fault::GlobalAlloc, 3, LZERROR_GLOBALLOC},
      {"LZRead", Fault::GlobalLock, 3, LZERROR_GLOBLOCK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    OFSTRUCT of{};
    if (c.step == 0) {
      // The fault is set right before the call under test and cleared right after it, so that it
      // can hit neither the preparation nor the next case.
      orvanta::testing::InjectFault(c.fault);
      EXPECT_EQ(LZStart(), c.expected);
      orvanta::testing::ClearFaults();
      continue;
    }
    if (c.step == 1) {
      orvanta::testing::InjectFault(c.fault);
      // A failed open returns the code itself and no handle, so there is nothing to close.
      // TearDown would report a file left open on the way.
      EXPECT_EQ(LZOpenFile(compressed.c_str(), &of, OF_READ), c.expected);
      orvanta::testing::ClearFaults();
      continue;
    }
    ASSERT_EQ(LZStart(), 1);
    HFILE lz = LZOpenFile(compressed.c_str(), &of, OF_READ);
    ASSERT_GE(lz, kLzBias);
    if (c.step == 2) {
      HFILE out = LZOpenFile("OUT.BIN", &of, OF_CREATE);
      // Set only after both files are open, so the fault hits the copy and not one of the opens.
      orvanta::testing::InjectFault(c.fault);
      EXPECT_EQ(CopyLZFile(lz, out), c.expected);
      orvanta::testing::ClearFaults();
      LZClose(out);
      // CopyLZFile has to delete the target here, because LZOpenFile made it and the handle still
      // stands for that file.
      EXPECT_FALSE(fs::exists(disk_ + "/OUT.BIN"));
    } else {
      char buffer[8];
      orvanta::testing::InjectFault(c.fault);
      EXPECT_EQ(LZRead(lz, buffer, sizeof buffer), c.expected);
      orvanta::testing::ClearFaults();
      EXPECT_EQ(LZRead(lz, buffer, sizeof buffer), 8);  // the next read tries again
    }
    LZClose(lz);
    // Ends what the LZStart of this case began, so that the next case allocates afresh.
    LZDone();
  }
}

}  // namespace
