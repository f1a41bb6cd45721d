// The dialogue's exit status and what it writes where a transcript cannot
// put it: a report that failed its check (report.h), refused with the
// status 3, and an output that fails partway, after which the dialogue
// reads nothing more and ends with the status 1, or 3, which wins. The
// dialogue's other roads are tested end to end by the transcripts.
#include "app/inverse_dialogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <streambuf>
#include <string>

#include "matrix/adjoint.h"
#include "matrix/determinant.h"
#include "matrix/matrix_record.h"

namespace quadrixel {

namespace {

std::int32_t determinantOffByOne(const std::int32_t* matrix) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(determinant(matrix)) + 1u);
}

// An output that takes its first `room` characters and then fails, as a
// full device does.
class OutputWithRoom : public std::streambuf {
 public:
  explicit OutputWithRoom(std::string& taken, std::size_t room) {
    taken.resize(room);
    setp(taken.data(), taken.data() + room);
  }
  std::size_t written() const { return static_cast<std::size_t>(pptr() - pbase()); }
};

TEST(RunInverseDialogue, StatusOfAFailedCheckAndOfAFailedOutput) {
  const std::string input = "K\n2x2\n4\n7\n2\n6\n\n";
  const std::string checkFailed =
      "ERROR: the computation failed its own check; no inverse matrix is reported\n";
  const MatrixArithmetic faulty = {determinantOffByOne, adjointMatrix};

  MatrixBuffer given;
  std::istringstream fullIn(input);
  std::ostringstream fullOut;
  ASSERT_EQ(runInverseDialogue(WALK_ARITHMETIC, given, "no-such-file", fullIn, fullOut), 0);
  const std::string whole = fullOut.str();
  const std::string beforeReport = whole.substr(0, whole.find("For the given"));
  const std::size_t menu = whole.find("Input square matrix");

  struct Case {
    const char* name;
    const MatrixArithmetic* arithmetic;
    std::size_t room;  // characters the output takes before it fails
    int status;
    std::string output;
    std::streamoff inputRead;  // characters of the input read
  };
  const Case cases[] = {
      {"failed check", &faulty, whole.size() + 100, 3, beforeReport + checkFailed,
       static_cast<std::streamoff>(input.size())},
      {"output fails after the menu", &WALK_ARITHMETIC, menu, 1, whole.substr(0, menu), 2},
      {"output fails in the refusal of a failed check", &faulty, beforeReport.size() + 5, 3,
       beforeReport + checkFailed.substr(0, 5), static_cast<std::streamoff>(input.size() - 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string taken;
    OutputWithRoom room(taken, c.room);
    std::ostream out(&room);
    std::istringstream in(input);
    EXPECT_EQ(runInverseDialogue(*c.arithmetic, given, "no-such-file", in, out), c.status);
    EXPECT_EQ(taken.substr(0, room.written()), c.output);
    // Nothing is read once the output has failed.
    in.clear();
    EXPECT_EQ(in.tellg(), c.inputRead);
  }
}

}  // namespace

}  // namespace quadrixel
