/*
 * Tests readMatrixFromFile, which lists every bracketed entry of a data file, numbered from 1,
 * prompts on the given streams for a choice and parses the chosen M or m entry into a record
 * buffer. The fixture gives each test its own temporary folder. Each case writes the data file,
 * fills the buffer with FILLER and calls the reader. It then checks the verdict, the exact text
 * written, that nothing lands beyond the record, what input stays unread, and that no file
 * descriptor leaks. A stream buffer that changes the file between the listing and the reply checks
 * that the entry read is the entry listed.
 */
#include "io/data_file_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <streambuf>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "support/record_builder.h"
#include "support/temp_directory.h"

namespace quadrixel {

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The exact text the reader writes before each reply; every expected output is compared byte for
// byte, so this must match to the character.
const std::string PROMPT = "Input number before the selected data-input (zero to abort):\n";
// Marks buffer slots the reader has not written; expectRecord checks that the slot just past the
// record still holds it.
constexpr std::int32_t FILLER = 42;

// Written when a reply lies outside 1 to count, before the prompt is repeated; a file with no
// entries gives range(0).
std::string range(int count) {
  return "Number must be between 1 and " + std::to_string(count) + "\n";
}

// Three entries among free text; the third is marked P, so choosing it gives kNotMatrixEntry.
const std::string WORKED_FILE =
    "Test matrices\n"
    "[M202  4 7\n"
    "       2 6]\n"
    "\n"
    "A symmetric 3 by 3 matrix:\n"
    "[m0303  2 -1  0\n"
    "        -1  2 -1\n"
    "         0 -1  2]\n"
    "[P 1 2 3]\n";
// Only entries are listed, each as its number, two spaces and its text from '[' to ']' verbatim,
// inner newlines included, then a blank line; text outside entries is dropped.
const std::string WORKED_LISTING =
    "1  [M202  4 7\n"
    "       2 6]\n"
    "\n"
    "2  [m0303  2 -1  0\n"
    "        -1  2 -1\n"
    "         0 -1  2]\n"
    "\n"
    "3  [P 1 2 3]\n"
    "\n";
// The record holds the size code, whose last two digits are the columns and the rest the rows
// (202: 2 by 2), then the entries row by row, then MATRIX_END.
const std::vector<std::int32_t> WORKED_2X2 = {202, 4, 7, 2, 6, MATRIX_END};
const std::vector<std::int32_t> WORKED_3X3 = {303, 2, -1, 0, -1, 2, -1, 0, -1, 2, MATRIX_END};

// Count of the process's open file descriptors, where the system lists
// them in /proc/self/fd; elsewhere always 0, and the check is left out.
int openFiles() {
  int count = 0;
#ifndef _WIN32
  // Iterating opens one descriptor of its own, the same on each call, so only the difference
  // between two counts matters.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
#endif
  return count;
}

// A fresh temporary folder for the data files of one test.
class ReadMatrixFromFile : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(folder_.path().empty()); }

  std::string writeDataFile(const std::string& text) {
    // Every case in a test writes the same name, so each case replaces the previous case's file.
    const fs::path path = folder_.path() / DATA_FILE_NAME;
    // Binary mode keeps zero bytes and newlines exactly; the temporary stream closes at the end of
    // the statement, so the file is complete before the reader opens it.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  TemporaryDirectory folder_{"quadrixel-reader"};
};

// Checks that `matrix`, filled with FILLER before the read, holds `record`
// and nothing beyond it: an empty `record` for a buffer left untouched.
void expectRecord(const Record& matrix, const std::vector<std::int32_t>& record, const char* name) {
  // Only the first record.size() slots are compared; the rest of the buffer was filled with
  // FILLER.
  EXPECT_EQ(std::vector<std::int32_t>(matrix.begin(), matrix.begin() + record.size()), record)
      << name;
  // With an empty record this is slot 0, so the check proves the buffer was left untouched.
  EXPECT_EQ(matrix[record.size()], FILLER) << name << ": wrote outside the record";
}

struct ReaderCase {
  const char* name;
  std::string file;
  const char* input;
  std::string output;  // the listing and the prompts
  ReadVerdict verdict;
  std::vector<std::int32_t> record;  // with kMatrix; else the buffer stays untouched
  const char* left;                  // what stays unread on the input
};

TEST_F(ReadMatrixFromFile, ListsChoosesAndParses) {
  using enum ReadVerdict;
  // "101 7" plus 995 blanks makes a body of exactly 1000 characters between M and ']', the longest
  // accepted; one more blank gives kBodyTooLong.
  const std::string body1000 = "101 7" + std::string(995, ' ');
  // Commentary that puts the entry after it across the end of the first
  // 65536 bytes, which the reader reads as one chunk.
  const std::string beforeChunkEnd(65530, ' ');
  // clang-format off
  const ReaderCase cases[] = {
      // The worked example, reply by reply.
      {"reply 1", WORKED_FILE, "1\n", WORKED_LISTING + PROMPT, kMatrix, WORKED_2X2, ""},
      {"reply 2, marked m", WORKED_FILE, "2\nrest", WORKED_LISTING + PROMPT, kMatrix, WORKED_3X3,
       "rest"},
      {"reply 3, another kind", WORKED_FILE, "3\n", WORKED_LISTING + PROMPT, kNotMatrixEntry, {},
       ""},
      {"reply 0", WORKED_FILE, "0\n", WORKED_LISTING + PROMPT, kNoneChosen, {}, ""},
      {"4, then 1", WORKED_FILE, "4\n1\n", WORKED_LISTING + PROMPT + range(3) + PROMPT, kMatrix,
       WORKED_2X2, ""},
      {"-1, then 2", WORKED_FILE, "-1\n2\n", WORKED_LISTING + PROMPT + range(3) + PROMPT, kMatrix,
       WORKED_3X3, ""},

      // Replies.
      {"no number at the first prompt", WORKED_FILE, "xyz\n", WORKED_LISTING + PROMPT,
       kNoneChosen, {}, "yz\n"},
      {"no number keeps the choice", WORKED_FILE, "4\nx\n1\n",
       WORKED_LISTING + PROMPT + range(3) + PROMPT + range(3) + PROMPT, kMatrix, WORKED_2X2, ""},
      {"end of input at the first prompt", WORKED_FILE, "", WORKED_LISTING + PROMPT, kEndOfInput,
       {}, ""},
      {"end of input after a refused reply", WORKED_FILE, "9\n",
       WORKED_LISTING + PROMPT + range(3) + PROMPT, kEndOfInput, {}, ""},
      {"reply beyond 32 bits", WORKED_FILE, "4294967297\n-4294967295\n0\n",
       WORKED_LISTING + PROMPT + range(3) + PROMPT + range(3) + PROMPT, kNoneChosen, {}, ""},
      {"no entries", "text ] only\n", "1\n0\n", PROMPT + range(0) + PROMPT, kNoneChosen, {}, ""},
      {"empty file", "", "0\n", PROMPT, kNoneChosen, {}, ""},

      // Entries and their markers.
      {"blank before the marker", "[ M202 1 2 3 4]", "1\n", "1  [ M202 1 2 3 4]\n\n" + PROMPT,
       kNotMatrixEntry, {}, ""},
      {"empty entry", "[]", "1\n", "1  []\n\n" + PROMPT, kNotMatrixEntry, {}, ""},
      {"adjacent entries", "[M101 5][M101 6]", "2\n", "1  [M101 5]\n\n2  [M101 6]\n\n" + PROMPT,
       kMatrix, {101, 6, MATRIX_END}, ""},
      {"'[' inside an entry is text", "[M101 [7] [M101 8]", "2\n",
       "1  [M101 [7]\n\n2  [M101 8]\n\n" + PROMPT, kMatrix, {101, 8, MATRIX_END}, ""},
      {"']' outside every entry", "] [M101 1] ] x ] [M101 2]\n[M101 3]]", "3\n",
       "1  [M101 1]\n\n2  [M101 2]\n\n3  [M101 3]\n\n" + PROMPT, kMatrix, {101, 3, MATRIX_END},
       ""},
      {"no closing bracket", "[M101 5]\n[M202 1 2", "1\n", "1  [M101 5]\n\n2  [M202 1 2\n",
       kNoClosingBracket, {}, "1\n"},
      {"a file of one byte", "[", "1\n", "1  [\n", kNoClosingBracket, {}, "1\n"},
      {"an entry across the first chunk's end", beforeChunkEnd + "[M101 5]", "1\n",
       "1  [M101 5]\n\n" + PROMPT, kMatrix, {101, 5, MATRIX_END}, ""},
      {"a zero byte is no marker", "[\0]"s, "1\n", "1  [\0]\n\n"s + PROMPT, kNotMatrixEntry, {},
       ""},

      // Bodies.
      {"signs, separators, leading zero", "[M-0107 - 5 --5 3-4 1.5 +7 8]", "1\n",
       "1  [M-0107 - 5 --5 3-4 1.5 +7 8]\n\n" + PROMPT, kMatrix,
       {107, 5, -5, 3, -4, 1, 5, 7, MATRIX_END}, ""},
      {"a zero byte separates", "[M102 1\0 2]"s, "1\n", "1  [M102 1\0 2]\n\n"s + PROMPT, kMatrix,
       {102, 1, 2, MATRIX_END}, ""},
      {"no rows", "[M5 1 2 3]", "1\n", "1  [M5 1 2 3]\n\n" + PROMPT, kMatrix, {5, MATRIX_END}, ""},
      {"size code 0", "[M0]", "1\n", "1  [M0]\n\n" + PROMPT, kMatrix, {0, MATRIX_END}, ""},
      {"999 rows of no columns", "[M99900]", "1\n", "1  [M99900]\n\n" + PROMPT, kMatrix,
       {99900, MATRIX_END}, ""},
      {"32-bit extremes", "[M102 -2147483648 2147483647]", "1\n",
       "1  [M102 -2147483648 2147483647]\n\n" + PROMPT, kMatrix,
       {102, INT32_MIN, INT32_MAX, MATRIX_END}, ""},
      {"body of 1000 characters", "[M" + body1000 + "]", "1\n",
       "1  [M" + body1000 + "]\n\n" + PROMPT, kMatrix, {101, 7, MATRIX_END}, ""},

      // Refused bodies.
      {"body of 1001 characters", "[M" + body1000 + " ]", "1\n",
       "1  [M" + body1000 + " ]\n\n" + PROMPT, kBodyTooLong, {}, ""},
      {"no size code", "[M abc]", "1\n", "1  [M abc]\n\n" + PROMPT, kTooFewNumbers, {}, ""},
      {"fewer numbers", "[M202 1 2 3]", "1\n", "1  [M202 1 2 3]\n\n" + PROMPT, kTooFewNumbers,
       {}, ""},
      {"999 entries, too few numbers", "[M2737 1]", "1\n", "1  [M2737 1]\n\n" + PROMPT,
       kTooFewNumbers, {}, ""},
      {"1024 entries", "[M3232 1]", "1\n", "1  [M3232 1]\n\n" + PROMPT, kTooLarge, {}, ""},
      {"1000 rows of no columns", "[M100000]", "1\n", "1  [M100000]\n\n" + PROMPT, kTooManyRows,
       {}, ""},
      {"largest 32-bit size code", "[M2147483647 1]", "1\n", "1  [M2147483647 1]\n\n" + PROMPT,
       kTooLarge, {}, ""},
      {"size code beyond 32 bits", "[M2147483648 1]", "1\n", "1  [M2147483648 1]\n\n" + PROMPT,
       kNumberAbove, {}, ""},
      {"number beyond 32 bits", "[M101 2147483648]", "1\n", "1  [M101 2147483648]\n\n" + PROMPT,
       kNumberAbove, {}, ""},
      {"negative number beyond 32 bits", "[M101 -2147483649]", "1\n",
       "1  [M101 -2147483649]\n\n" + PROMPT, kNumberBelow, {}, ""},
      {"twenty digits", "[M101 99999999999999999999]", "1\n",
       "1  [M101 99999999999999999999]\n\n" + PROMPT, kNumberAbove, {}, ""},
  };
  // clang-format on
  for (const auto& c : cases) {
    const std::string path = writeDataFile(c.file);
    std::istringstream in(c.input);
    std::ostringstream out;
    Record matrix;
    matrix.fill(FILLER);
    // Counted just before the call so that descriptors opened by the test itself do not count as a
    // leak.
    const int filesBefore = openFiles();

    EXPECT_EQ(readMatrixFromFile(matrix.data(), in, out, path.c_str()), c.verdict) << c.name;

    EXPECT_EQ(openFiles(), filesBefore) << c.name << ": the data file was left open";
    EXPECT_EQ(out.str(), c.output) << c.name;
    expectRecord(matrix, c.record, c.name);
    // The leftover input shows how much the reader consumed: "2\nrest" leaves "rest", and "xyz\n"
    // leaves "yz\n". With no closing bracket the listing stops without a prompt and the reply
    // "1\n" stays unread.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.left) << c.name;
  }
}

TEST_F(ReadMatrixFromFile, FileThatCannotBeOpenedOrRead) {
  struct Case {
    const char* name;
    fs::path path;
    ReadVerdict verdict;
  };
  const fs::path missing = folder_.path() / "missing.txt";
  const fs::path directory = folder_.path() / "a-folder";
  // A path that exists but is a directory must fail as unreadable, not as missing.
  fs::create_directory(directory);
  const Case cases[] = {
      {"missing", missing, ReadVerdict::kFileMissing},
      {"a directory", directory, ReadVerdict::kFileUnreadable},
  };
  for (const auto& c : cases) {
    std::istringstream in("1\n");
    std::ostringstream out;
    Record matrix;
    matrix.fill(FILLER);
    const int filesBefore = openFiles();
    EXPECT_EQ(readMatrixFromFile(matrix.data(), in, out, c.path.string().c_str()), c.verdict)
        << c.name;
    EXPECT_EQ(openFiles(), filesBefore) << c.name;
    EXPECT_EQ(out.str(), "") << c.name;
    expectRecord(matrix, {}, c.name);
    // A stream position of 0 shows the reader failed before reading any reply; the empty output
    // shows it listed nothing.
    EXPECT_EQ(in.tellg(), 0) << c.name << ": no reply is read";
  }
}

// The user's replies, read only after `change` has run: the reader has
// then listed the file and waits for the choice, while the file changes.
class RepliesAfterChange : public std::streambuf {
 public:
  RepliesAfterChange(std::string replies, std::function<void()> change)
      : replies_(std::move(replies)), change_(std::move(change)) {}

 protected:
  // The get area starts empty, so the first read calls this: the change runs only then, after the
  // listing and prompt are out, and the replies become readable.
  int_type underflow() override {
    if (change_) {
      change_();
      // Cleared so the change runs once; later calls find the replies used up and return end of
      // file.
      change_ = nullptr;
      setg(replies_.data(), replies_.data(), replies_.data() + replies_.size());
    }
    // Returns the current character without advancing, as underflow must; the stream advances it.
    return gptr() == egptr() ? traits_type::eof() : traits_type::to_int_type(*gptr());
  }

 private:
  std::string replies_;
  std::function<void()> change_;
};

// The reader must notice a change to the file between listing and reply even when the size stays
// the same, yet rewriting identical bytes still reads the matrix.
TEST_F(ReadMatrixFromFile, EntryReadIsTheEntryListed) {
  enum class Change {
    kRewritten,    // the file itself written anew, as `> file` in a shell does
    kRenamedOver,  // another file moved to its name
  };
  struct Case {
    const char* name;
    std::string listed;  // the file when it is listed
    Change change;
    std::string changed;  // the file when the choice is answered
    const char* reply;
    ReadVerdict verdict;
    std::vector<std::int32_t> record;  // with kMatrix; else the buffer stays untouched
  };
  using enum ReadVerdict;
  // clang-format off
  const Case cases[] = {
      {"rewritten with the same size", "[M101 5]\n", Change::kRewritten, "[M101 6]\n", "1\n",
       kFileChanged, {}},
      {"rewritten shorter", "[M101 55]\n", Change::kRewritten, "[M101 5]\n", "1\n", kFileChanged,
       {}},
      {"rewritten longer", "[M101 5]\n", Change::kRewritten, "[M101 77]\n", "1\n", kFileChanged,
       {}},
      {"the chosen entry moved", "[M101 5][M101 6]\n", Change::kRewritten, "[M101 6][M101 5]\n",
       "2\n", kFileChanged, {}},
      {"an entry added before it", "[M101 5]\n", Change::kRewritten, "[M101 9]\n[M101 5]\n",
       "1\n", kFileChanged, {}},
      {"an entry after it changed", "[M101 5]\n[M101 6]\n", Change::kRewritten,
       "[M101 5]\n[M101 7]\n", "1\n", kFileChanged, {}},
      // What is wrong with an entry never listed is not told.
      {"its marker changed", "[M101 5]\n", Change::kRewritten, "[P101 5]\n", "1\n", kFileChanged,
       {}},
      {"rewritten with the same bytes", "[M101 5]\n", Change::kRewritten, "[M101 5]\n", "1\n",
       kMatrix, {101, 5, MATRIX_END}},
      // The file listed is held open and read again. Where the system
      // refuses to rename over a file held open, the file stays as it was
      // listed: the same entry is read either way.
      {"another file renamed over it", "[M101 5]\n", Change::kRenamedOver, "[M101 77]\n", "1\n",
       kMatrix, {101, 5, MATRIX_END}},
  };
  // clang-format on
  for (const auto& c : cases) {
    const std::string path = writeDataFile(c.listed);
    const fs::path other = folder_.path() / "other.txt";
    // The lambda captures the case and path by reference and runs inside readMatrixFromFile, at
    // the first read of the reply.
    RepliesAfterChange replies(c.reply, [&] {
      if (c.change == Change::kRewritten) {
        // Truncating in place keeps the same file, now holding the new bytes, as the reader reads
        // it again.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.changed;
      } else {
        std::ofstream(other, std::ios::binary) << c.changed;
        std::error_code refused;
        // The error_code overload keeps a refused rename from throwing; either outcome expects the
        // entry as listed.
        fs::rename(other, path, refused);
      }
    });
    std::istream in(&replies);
    std::ostringstream out;
    Record matrix;
    matrix.fill(FILLER);
    EXPECT_EQ(readMatrixFromFile(matrix.data(), in, out, path.c_str()), c.verdict) << c.name;
    expectRecord(matrix, c.record, c.name);
    // After a successful rename other.txt no longer exists and remove just returns false; after a
    // refused one it is deleted so the next case starts clean.
    fs::remove(other);
  }
}

}  // namespace

}  // namespace quadrixel
