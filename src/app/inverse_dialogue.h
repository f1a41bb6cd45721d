// The one dialogue that a run of the program consists of.
//
// It asks where the matrix comes from (K for the keyboard, F for the data
// file), reads it, prints it and then prints the report on it (report.h),
// which is decided elsewhere: when the matrix is square and regular, its
// determinant and adjoint and how to divide the one into the other for the
// inverse, else the refusal. A read that ends with no matrix hands back why
// (read_verdict.h), and the dialogue words that too: every line printed in
// place of a matrix or of its report is worded in one place of the
// dialogue, a switch over the verdicts that the build checks for every
// verdict, and a line about the data file names it by its path as given.
// Once the menu is answered, the run ends with a pause for one more
// character; a run whose input ends before the menu is answered has none.
//
// Every answer is read once all that came before it is written out, and a
// failed output ends the input (prompted_input.h): a run whose output
// cannot be written stops at its next read, as at the end of the input,
// with no final pause.
#ifndef QUADRIXEL_APP_INVERSE_DIALOGUE_H_
#define QUADRIXEL_APP_INVERSE_DIALOGUE_H_

#include <cstdint>
#include <iostream>

#include "matrix/arithmetic.h"

namespace quadrixel {

// Runs the dialogue once, reading the answers from the buffer of `console`
// and writing to `out`, reporting what `arithmetic` computes, using `given`
// for the matrix read; `given` must hold MATRIX_BUFFER_INTS elements, and
// neither pointer of `arithmetic` may be null. The answer F reads the data
// file at the path `dataFile`. Returns the process exit status: 3 when the
// arithmetic failed its check against the exact values; else 1 when `out`
// could not be written; else 0.
int runInverseDialogue(const MatrixArithmetic& arithmetic, std::int32_t* given,
                       const char* dataFile, std::istream& console = std::cin,
                       std::ostream& out = std::cout);

}  // namespace quadrixel

#endif  // QUADRIXEL_APP_INVERSE_DIALOGUE_H_
