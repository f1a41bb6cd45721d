// A whole run of the program, from its command line to its exit status,
// reporting what the arithmetic that its caller hands it computes: the
// program's `main` hands it the walk, the benchmarks' reference program a
// walk of its own.
#ifndef QUADRIXEL_APP_PROGRAM_H_
#define QUADRIXEL_APP_PROGRAM_H_

#include "matrix/arithmetic.h"

namespace quadrixel {

// Answers the command line argv[0] .. argv[argc - 1] on the console streams
// and returns the exit status: the help, the version or a usage error (see
// command_line.h), or else the dialogue (see inverse_dialogue.h) with
// `arithmetic`. Requires what parseCommandLine and runInverseDialogue do.
int runProgram(int argc, char** argv, const MatrixArithmetic& arithmetic);

}  // namespace quadrixel

#endif  // QUADRIXEL_APP_PROGRAM_H_
