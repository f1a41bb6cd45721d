// Quadrixel: reports the determinant and the adjoint of one integer matrix,
// typed at the keyboard or picked from the data file, and how to form its
// inverse from them.
#include "app/program.h"
#include "matrix/adjoint.h"

int main(int argc, char** argv) {
  return quadrixel::runProgram(argc, argv, quadrixel::WALK_ARITHMETIC);
}
