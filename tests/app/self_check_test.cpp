// A walk with a fault in it, handed to the dialogue: the dialogue must print
// none of its values, but the refusal, and end with the status 3.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "app/inverse_dialogue.h"
#include "matrix/adjoint.h"
#include "matrix/determinant.h"
#include "matrix/matrix_record.h"

namespace {

// The walk's determinant, off by one.
std::int32_t determinantOffByOne(const std::int32_t* matrix) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(determinant(matrix)) + 1u);
}

// The walk's adjoint, off by one in its first entry, which a check that
// starts one entry late would miss.
std::int32_t adjointOffByOne(const std::int32_t* matrix, std::int32_t* adjoint) {
  const std::int32_t sizeCode = adjointOfSquare(matrix, adjoint);
  adjoint[1] = static_cast<std::int32_t>(static_cast<std::uint32_t>(adjoint[1]) + 1u);
  return sizeCode;
}

// The walk's adjoint, under the size code of a record of one more row.
std::int32_t adjointOfAnotherShape(const std::int32_t* matrix, std::int32_t* adjoint) {
  adjoint[0] = adjointOfSquare(matrix, adjoint) + 100;
  return adjoint[0];
}

struct DialogueRun {
  int status;
  std::string output;
};

DialogueRun runDialogue(const MatrixArithmetic& arithmetic, const std::string& input) {
  MatrixBuffer given;
  MatrixBuffer adjoint;
  std::istringstream in(input);
  std::ostringstream out;
  const int status = runInverseDialogue(arithmetic, given, adjoint, "no-such-file", in, out);
  return {status, out.str()};
}

TEST(SelfCheck, FaultyWalkIsRefusedWithStatusThree) {
  struct Case {
    const char* name;
    MatrixArithmetic faulty;
    const char* matrix;  // typed at the keyboard
  };
  const Case cases[] = {
      {"determinant off by one", {determinantOffByOne, adjointOfSquare}, "2x2\n4\n7\n2\n6\n"},
      // Determinant -1 becomes 0, which must not be taken for singular.
      {"determinant off by one to 0", {determinantOffByOne, adjointOfSquare}, "2x2\n1\n2\n1\n1\n"},
      {"adjoint off by one", {determinant, adjointOffByOne}, "2x2\n4\n7\n2\n6\n"},
      {"adjoint of another shape", {determinant, adjointOfAnotherShape}, "2x2\n4\n7\n2\n6\n"},
  };
  const std::string refusal =
      "ERROR: the computation failed its own check; no inverse matrix is reported\n";
  for (const Case& c : cases) {
    const std::string input = std::string("K\n") + c.matrix + "\n";
    const DialogueRun honest = runDialogue(WALK_ARITHMETIC, input);
    ASSERT_EQ(honest.status, 0) << c.name;
    // Everything up to the report, which the faulty walk must not reach.
    const std::string beforeReport = honest.output.substr(0, honest.output.find("For the given"));

    const DialogueRun faulty = runDialogue(c.faulty, input);
    EXPECT_EQ(faulty.status, 3) << c.name;
    EXPECT_EQ(faulty.output, beforeReport + refusal) << c.name;
  }
}

}  // namespace
