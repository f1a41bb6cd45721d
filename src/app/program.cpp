#include "app/program.h"

#include <iostream>

#include "app/command_line.h"
#include "app/inverse_dialogue.h"
#include "matrix/matrix_record.h"

namespace quadrixel {

int runProgram(int argc, char** argv, const MatrixArithmetic& arithmetic) {
  // The console streams are used only through the C++ streams, in order.
  std::ios::sync_with_stdio(false);
  const CommandLine line = parseCommandLine(argc, argv);
  if (line.request != Request::kDialogue) return answerRequest(line, std::cout, std::cerr);
  static MatrixBuffer given;
  return runInverseDialogue(arithmetic, given, line.dataFile, std::cin, std::cout);
}

}  // namespace quadrixel
