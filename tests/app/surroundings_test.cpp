// Runs the built program in surroundings that a user's machine may offer
// but a transcript cannot hold: a data file that is a directory, that may
// not be read, that is a named pipe or a device, that shrinks while it is
// listed or while the user chooses an entry, or that fails when it is read
// again; two runs, one after the other, on one input file; a standard
// output that takes nothing (/dev/full), is closed or is a pipe whose
// reader has gone, a closed standard input. Every run must end with nothing
// on standard error, and by itself but on a pipe whose reader has gone,
// where SIGPIPE ends it; a run that could not write its output must end
// with the status 1, without waiting for an input that never ends. Every
// run needs POSIX (named pipes, /dev/zero, /dev/full, fork), and the test is
// built only where POSIX is (tests/CMakeLists.txt); the one run that needs
// Linux's /proc says so.
//
// A data file that may not be read holds back only a program that does not
// run as root: when the test runs as root, that run gives up root for user
// 65534 (ProgramSurroundings::unprivileged), so it runs the same for anyone.
// It runs a copy of the program in its working directory, so that only the
// temporary directory has to be open to that user, wherever the build is.
//
// A data file that changes under the program is changed by the test itself,
// which then plays the user: the run's standard input and output are pipes,
// and the test changes the file once the output has come to a given point,
// then types the rest. At the prompt the program waits for the choice; in
// the listing it is held by the output pipe, full long before the point
// where the file is cut, since the test reads no more of it until the file
// is changed. Nothing waits on the clock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/program_run.h"
#include "support/temp_directory.h"
#include "support/transcript_cases.h"

namespace quadrixel {

namespace fs = std::filesystem;

namespace {

const std::string& MENU = DIALOGUE_MENU;
// The input of the transcript keyboard-worked-example.
const std::string KEYBOARD_ROAD = "K\n2x2\n4\n7\n2\n6\n\n";
const std::string DATA_FILE = "[M202 4 7 2 6]\n";
const std::string PROMPT = "Input number before the selected data-input (zero to abort):\n";
// The menu, the listing of DATA_FILE and the prompt.
const std::string UP_TO_CHOICE = MENU + "1  [M202 4 7 2 6]\n\n" + PROMPT;

// The data file that shrinks while it is listed: LONG_ENTRIES entries of
// LONG_ENTRY_BYTES bytes each, many times what a pipe holds, so that the
// listing, written to a pipe that the test does not read yet, is held long
// before the middle of the file, where the test cuts it.
constexpr int LONG_ENTRIES = 8192;
constexpr int LONG_ENTRY_BYTES = 1024;
const std::string LONG_ENTRY_BODY = "M101 7" + std::string(LONG_ENTRY_BYTES - 9, ' ');

enum class DataFile {
  kNone,
  kDirectory,
  kUnreadable,      // DATA_FILE, with no read permission for anyone
  kPipeNoWriter,    // a named pipe that no one has opened
  kPipeWithWriter,  // a named pipe that holds DATA_FILE, its writer open all through the run
  kEndless,         // a link to /dev/zero, a character device that never ends
  kCut,             // DATA_FILE, cut to its first keptBytes at the trigger
  kLong,            // LONG_ENTRIES entries, cut to the first keptBytes at the trigger
  kVanishing,       // the status file of a process, named as DATA_FILE's entry,
                    // that ends at the trigger (Linux)
};
enum class Input { kFile, kClosed, kEndless };  // kEndless: a pipe that the test holds open
enum class Output { kFile, kFull, kClosed };

struct SurroundingsCase {
  const char* name;
  DataFile dataFile;
  Input input;
  std::string typed;  // the whole input, or what a conversation types first
  Output output;
  int exitStatus;
  std::string expected;  // standard output, checked when it is not full or closed
  // A conversation: the input and the output are pipes, and once the output
  // starts with `trigger` the test changes the data file and types
  // `typedAfter`; the output's text is checked as a file's.
  std::string trigger = "";
  std::string typedAfter = "";
  std::int64_t keptBytes = 0;  // kCut, kLong
  bool twice = false;          // two runs, one after the other, on the same input
};

// Writes all of `text` to `fd`, or as much as it takes.
void writeAll(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
    if (wrote <= 0) return;
    done += static_cast<std::size_t>(wrote);
  }
}

// Keeps a run that ends early from killing this process by SIGPIPE when the
// calling thread writes to it: the write fails instead.
void blockSigpipe() {
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
}

// Makes a pipe whose ends are close-on-exec. Returns false on failure.
bool makePipe(int ends[2]) {
  if (pipe(ends) != 0) return false;
  fcntl(ends[0], F_SETFD, FD_CLOEXEC);
  fcntl(ends[1], F_SETFD, FD_CLOEXEC);
  return true;
}

// Plays the user at a run whose standard input is written through `input`
// and whose standard output is read from `output`: types `before`, reads
// until the output starts with `trigger`, calls `change`, types `after`,
// closes `input` and returns all of the output, read to its end. An output
// that ends before the trigger is returned as it is.
std::string converse(int input, int output, const SurroundingsCase& c,
                     const std::function<void()>& change) {
  blockSigpipe();
  writeAll(input, c.typed);
  std::string text;
  std::vector<char> chunk(1 << 16);
  for (ssize_t got; (got = read(output, chunk.data(), chunk.size())) > 0;) {
    text.append(chunk.data(), static_cast<std::size_t>(got));
    if (input >= 0 && text.compare(0, c.trigger.size(), c.trigger) == 0) {
      change();
      writeAll(input, c.typedAfter);
      close(input);
      input = -1;
    }
  }
  if (input >= 0) close(input);
  close(output);
  return text;
}

// Puts at `path` a named pipe that holds `text` and whose writer stays open
// until the descriptor returned, -1 on failure, is closed. A writer opens a
// pipe without waiting only while a reader holds it: the test's own, closed
// once `text` is in, which the pipe then keeps.
int namedPipeWithWriter(const fs::path& path, const std::string& text) {
  if (mkfifo(path.c_str(), 0600) != 0) return -1;
  const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (writer >= 0) writeAll(writer, text);
  if (reader >= 0) close(reader);
  return writer;
}
// A child process of this test that does nothing but wait for its end,
// under a name of the test's choosing, the one that Linux shows in
// /proc/PID/status.
class NamedProcess {
 public:
  NamedProcess() = default;
  NamedProcess(const NamedProcess&) = delete;
  NamedProcess& operator=(const NamedProcess&) = delete;
  ~NamedProcess() { end(); }

  // Starts the process named `name` (at most 15 characters); false when it
  // could not be started. The name is the calling thread's for the moment
  // of the fork, which hands it on.
  bool start(const char* name) {
    int hold[2];
    if (!makePipe(hold)) return false;
#ifdef __linux__
    char ownName[16] = {};
    prctl(PR_GET_NAME, ownName, 0, 0, 0);
    prctl(PR_SET_NAME, name, 0, 0, 0);
#endif
    pid_ = fork();
    if (pid_ == 0) {
      close(hold[1]);
      char c = 0;
      while (read(hold[0], &c, 1) > 0) {
      }
      _exit(0);
    }
#ifdef __linux__
    prctl(PR_SET_NAME, ownName, 0, 0, 0);
#endif
    close(hold[0]);
    hold_ = hold[1];
    return pid_ > 0;
  }

  pid_t pid() const { return pid_; }

  // Ends the process and waits until it is gone, and /proc/PID with it.
  void end() {
    if (hold_ >= 0) close(hold_);
    hold_ = -1;
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int hold_ = -1;  // the process waits until this end of a pipe is closed
};

// True when `path` and every directory above it may be searched by any user.
bool openToEveryone(const fs::path& path) {
  for (fs::path at = fs::absolute(path); !at.empty(); at = at.parent_path()) {
    struct stat info;
    if (stat(at.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0) return false;
    if (at == at.parent_path()) break;
  }
  return true;
}

// The data file of kLong.
std::string longDataFile() {
  std::string text;
  for (int entry = 1; entry <= LONG_ENTRIES; ++entry) text += "[" + LONG_ENTRY_BODY + "]\n";
  return text;
}

// The listing of the first `entries` entries of the data file of kLong.
std::string longListing(int entries) {
  std::string text;
  for (int entry = 1; entry <= entries; ++entry) {
    text += std::to_string(entry) + "  [" + LONG_ENTRY_BODY + "]\n\n";
  }
  return text;
}

// Checks that `output` is `expected`, and shows where they part when they
// do not, so that a long output is not printed whole.
void expectOutput(const std::string& output, const std::string& expected) {
  if (output == expected) return;
  const std::size_t at = static_cast<std::size_t>(
      std::mismatch(output.begin(), output.end(), expected.begin(), expected.end()).first -
      output.begin());
  const std::size_t from = at < 80 ? 0 : at - 80;
  ADD_FAILURE() << "the output, of " << output.size() << " bytes where " << expected.size()
                << " are expected, parts from them at byte " << at << ":\n"
                << testing::PrintToString(output.substr(from, 160)) << "\ninstead of\n"
                << testing::PrintToString(expected.substr(from, 160));
}

// Runs the program in the surroundings of `c` and checks how it ended.
void runCase(const SurroundingsCase& c) {
  SCOPED_TRACE(c.name);
  const TemporaryDirectory made("quadrixel-surroundings");
  ASSERT_FALSE(made.path().empty());
  const fs::path& work = made.path();
  const fs::path dataFile = work / "MatrixDataFile2.txt";
  NamedProcess vanishing;
  int pipeWriter = -1;
  if (c.dataFile == DataFile::kDirectory) {
    fs::create_directory(dataFile);
  } else if (c.dataFile == DataFile::kPipeNoWriter) {
    ASSERT_EQ(mkfifo(dataFile.c_str(), 0600), 0);
  } else if (c.dataFile == DataFile::kPipeWithWriter) {
    pipeWriter = namedPipeWithWriter(dataFile, DATA_FILE);
    ASSERT_GE(pipeWriter, 0);
  } else if (c.dataFile == DataFile::kEndless) {
    fs::create_symlink("/dev/zero", dataFile);
  } else if (c.dataFile == DataFile::kVanishing) {
    ASSERT_TRUE(vanishing.start("[M202 4 7 2 6]"));
    fs::create_symlink("/proc/" + std::to_string(vanishing.pid()) + "/status", dataFile);
  } else if (c.dataFile == DataFile::kLong) {
    std::ofstream(dataFile, std::ios::binary) << longDataFile();
  } else if (c.dataFile != DataFile::kNone) {
    std::ofstream(dataFile) << DATA_FILE;
    if (c.dataFile == DataFile::kUnreadable) chmod(dataFile.c_str(), 0);
  }
  // An unprivileged run must reach its working directory and its program.
  fs::permissions(work, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  const bool unprivileged = c.dataFile == DataFile::kUnreadable;
  const fs::path program = unprivileged ? work / "quadrixel" : fs::path(QUADRIXEL_PROGRAM);
  if (unprivileged) fs::copy_file(QUADRIXEL_PROGRAM, program);
  std::ofstream(work / "input", std::ios::binary) << c.typed;

  ProgramSurroundings surroundings;
  surroundings.directory = work.string();
  surroundings.input = c.input == Input::kClosed ? "" : (work / "input").string();
  surroundings.output = c.output == Output::kFile   ? (work / "output").string()
                        : c.output == Output::kFull ? "/dev/full"
                                                    : "";
  surroundings.errors = (work / "errors").string();
  surroundings.limitSeconds = 10;
  surroundings.unprivileged = unprivileged;

  int heldInput = -1;
  if (c.input == Input::kEndless) {
    int input[2];
    ASSERT_TRUE(makePipe(input));
    surroundings.inputDescriptor = input[0];
    heldInput = input[1];
  }

  // The test's side of a conversation: the user at the console.
  std::thread user;
  std::string conversation;
  const bool conversing = !c.trigger.empty();
  if (conversing) {
    int input[2];
    int output[2];
    ASSERT_TRUE(makePipe(input));
    ASSERT_TRUE(makePipe(output));
    surroundings.inputDescriptor = input[0];
    surroundings.outputDescriptor = output[1];
    const std::function<void()> change = [&] {
      if (c.dataFile == DataFile::kCut || c.dataFile == DataFile::kLong) {
        fs::resize_file(dataFile, static_cast<std::uintmax_t>(c.keptBytes));
      }
      if (c.dataFile == DataFile::kVanishing) vanishing.end();
    };
    user = std::thread([&c, &conversation, change, in = input[1], out = output[0]] {
      conversation = converse(in, out, c, change);
    });
  }
  std::vector<std::string> words = {"sh", "-c", c.twice ? "\"$@\"; \"$@\"" : "\"$@\"", "sh"};
  words.insert(words.end(), PROGRAM_EMULATOR.begin(), PROGRAM_EMULATOR.end());
  words.push_back(program.string());
  const ProgramOutcome outcome =
      c.twice ? runCommand(words, surroundings) : runBuiltProgram(program.string(), surroundings);
  if (user.joinable()) user.join();
  if (pipeWriter >= 0) close(pipeWriter);
  if (heldInput >= 0) close(heldInput);

  EXPECT_TRUE(outcome.exited && outcome.exitStatus == c.exitStatus && outcome.errors.empty())
      << describe(outcome);
  if (c.output == Output::kFile) {
    expectOutput(conversing ? conversation : readWholeFile(work / "output"), c.expected);
  }
}

TEST(Surroundings, ProgramEndsAndReportsFailedOutput) {
  const std::string keyboardRoad =
      readWholeFile(fs::path(TRANSCRIPT_DIR) / "keyboard-worked-example" / "expected");
  ASSERT_FALSE(keyboardRoad.empty());
  const std::string cannotRead = MENU + "Cannot read file MatrixDataFile2.txt\n";
  const std::string notRegular =
      MENU + "Data file MatrixDataFile2.txt is not a regular file that can be read twice\n";
  const std::string changedLine = "Data file MatrixDataFile2.txt changed since it was listed\n";
  const std::string changed = UP_TO_CHOICE + changedLine;
  // Cut between two entries, in the middle of the file.
  const int keptEntries = LONG_ENTRIES / 2;
  const std::int64_t keptLong = std::int64_t{keptEntries} * LONG_ENTRY_BYTES;
  // clang-format off
  const SurroundingsCase cases[] = {
      {"data file is a directory", DataFile::kDirectory, Input::kFile, "F\n1\n\n", Output::kFile, 0,
       cannotRead},
      {"data file is a named pipe with no writer", DataFile::kPipeNoWriter, Input::kFile, "F\n\n",
       Output::kFile, 0, notRegular},
      {"data file is a named pipe with a writer", DataFile::kPipeWithWriter, Input::kFile,
       "F\n1\n\n", Output::kFile, 0, notRegular},
      {"data file is a character device that never ends", DataFile::kEndless, Input::kFile,
       "F\n1\n\n", Output::kFile, 0, notRegular},
      {"data file shrunk while it is listed", DataFile::kLong, Input::kFile, "F\n", Output::kFile,
       0, MENU + longListing(keptEntries) + changedLine, MENU + "1  [", "\n", keptLong},
      {"closed standard input", DataFile::kNone, Input::kClosed, "", Output::kFile, 0, MENU},
      // The first run leaves the input just past its final pause.
      {"two sessions in one seekable file", DataFile::kNone, Input::kFile,
       KEYBOARD_ROAD + KEYBOARD_ROAD, Output::kFile, 0, keyboardRoad + keyboardRoad, "", "", 0,
       true},
      // The run stops at its first read, which finds the output failed.
      {"full output, standard input never ends", DataFile::kNone, Input::kEndless, "",
       Output::kFull, 1, ""},
      {"full output, input ends at the menu", DataFile::kNone, Input::kFile, "", Output::kFull, 1,
       ""},
      {"closed output", DataFile::kNone, Input::kFile, KEYBOARD_ROAD, Output::kClosed, 1, ""},
      {"data file emptied at the prompt", DataFile::kCut, Input::kFile, "F\n", Output::kFile, 0,
       changed, UP_TO_CHOICE, "1\n\n", 0},
      {"data file cut after the chosen entry's '['", DataFile::kCut, Input::kFile, "F\n",
       Output::kFile, 0, changed, UP_TO_CHOICE, "1\n\n", 1},
      {"data file cut inside the chosen entry", DataFile::kCut, Input::kFile, "F\n", Output::kFile,
       0, changed, UP_TO_CHOICE, "1\n\n", 8},
  };
  // clang-format on
  for (const auto& c : cases) runCase(c);
}

// A pipe whose reader has gone: the program's first write to it ends the
// run by SIGPIPE, or, where the run starts with SIGPIPE ignored, fails as a
// write to a full device does, and the status is 1. On --help and in the
// dialogue.
TEST(Surroundings, PipeWithoutReaderEndsTheRunBySigpipe) {
  struct PipeCase {
    const char* name;
    std::vector<std::string> arguments;
    bool signalIgnored;
  };
  const PipeCase cases[] = {
      {"--help", {"--help"}, false},
      {"--help, SIGPIPE ignored", {"--help"}, true},
      {"keyboard road", {}, false},
      {"keyboard road, SIGPIPE ignored", {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TemporaryDirectory work("quadrixel-surroundings");
    ASSERT_FALSE(work.path().empty());
    std::ofstream(work.path() / "input", std::ios::binary) << KEYBOARD_ROAD;
    int output[2];
    ASSERT_TRUE(makePipe(output));
    close(output[0]);

    ProgramSurroundings surroundings;
    surroundings.directory = work.path().string();
    surroundings.input = (work.path() / "input").string();
    surroundings.outputDescriptor = output[1];
    surroundings.errors = (work.path() / "errors").string();
    surroundings.limitSeconds = 10;
    surroundings.pipeSignalIgnored = c.signalIgnored;
    const ProgramOutcome outcome = runBuiltProgram(QUADRIXEL_PROGRAM, surroundings, c.arguments);

    if (c.signalIgnored) {
      EXPECT_TRUE(outcome.exited && outcome.exitStatus == 1) << describe(outcome);
    } else {
      EXPECT_TRUE(!outcome.exited && outcome.signal == SIGPIPE) << describe(outcome);
    }
    EXPECT_EQ(outcome.errors, "");
  }
}

TEST(Surroundings, UnreadableDataFileCannotBeRead) {
  if (geteuid() == 0 && !openToEveryone(fs::temp_directory_path())) {
    GTEST_SKIP() << "user 65534 may not enter the temporary directory "
                 << fs::temp_directory_path();
  }
  const std::string cannotRead = MENU + "Cannot read file MatrixDataFile2.txt\n";
  runCase({"data file may not be read", DataFile::kUnreadable, Input::kFile, "F\n1\n\n",
           Output::kFile, 0, cannotRead});
}

TEST(Surroundings, DataFileThatFailsWhenReadAgain) {
#ifdef __linux__
  // A process's status file can be listed, and once the process is gone,
  // read no more.
  const std::string cannotReadAgain = UP_TO_CHOICE + "Cannot read file MatrixDataFile2.txt\n";
  runCase({"data file fails when it is read again", DataFile::kVanishing, Input::kFile, "F\n",
           Output::kFile, 0, cannotReadAgain, UP_TO_CHOICE, "1\n\n"});
#else
  GTEST_SKIP() << "the data file that fails is a process's status file in Linux's /proc";
#endif
}

}  // namespace

}  // namespace quadrixel
