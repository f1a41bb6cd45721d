// The dialogue on a report that failed its check (report.h): the refusal in
// place of the report, and the exit status 3. The dialogue's other roads
// are tested end to end by the transcripts.
#include "app/inverse_dialogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "matrix/adjoint.h"
#include "matrix/determinant.h"
#include "matrix/matrix_record.h"

namespace quadrixel {

namespace {

std::int32_t determinantOffByOne(const std::int32_t* matrix) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(determinant(matrix)) + 1u);
}

TEST(RunInverseDialogue, FailedCheckIsRefusedWithStatusThree) {
  const std::string input = "K\n2x2\n4\n7\n2\n6\n\n";
  std::string outputs[2];
  int statuses[2];
  const MatrixArithmetic arithmetics[2] = {WALK_ARITHMETIC, {determinantOffByOne, adjointMatrix}};
  for (int i = 0; i < 2; ++i) {
    MatrixBuffer given;
    std::istringstream in(input);
    std::ostringstream out;
    statuses[i] = runInverseDialogue(arithmetics[i], given, "no-such-file", in, out);
    outputs[i] = out.str();
  }
  ASSERT_EQ(statuses[0], 0);
  // Everything up to the report, which the faulty walk must not reach.
  const std::string beforeReport = outputs[0].substr(0, outputs[0].find("For the given"));
  EXPECT_EQ(statuses[1], 3);
  EXPECT_EQ(outputs[1], beforeReport +
                            "ERROR: the computation failed its own check; no inverse matrix is "
                            "reported\n");
}

}  // namespace

}  // namespace quadrixel
