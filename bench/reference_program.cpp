// The reference program: the whole program, reporting what the
// straightforward step-by-step walk computes, one cofactor after the other
// in one thread, for timing complete runs beside the program's own
// (compare_program.sh).
#include <cstdint>

#include "app/program.h"
#include "support/reference_walk.h"

namespace quadrixel {

namespace {

std::int32_t stepByStepDeterminant(const std::int32_t* matrix) {
  return referenceDeterminant(matrix);
}

std::int32_t stepByStepAdjoint(const std::int32_t* matrix, std::int32_t* adjoint) {
  referenceAdjoint(matrix, adjoint);
  return adjoint[0];
}

}  // namespace

}  // namespace quadrixel

int main(int argc, char** argv) {
  return quadrixel::runProgram(argc, argv,
                               {quadrixel::stepByStepDeterminant, quadrixel::stepByStepAdjoint});
}
