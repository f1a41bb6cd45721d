#include "app/program.h"

#include <iostream>

#include "app/command_line.h"
#include "app/inverse_dialogue.h"
#include "matrix/matrix_record.h"

namespace quadrixel {

int runProgram(int argc, char** argv, const MatrixArithmetic& arithmetic) {
  // The console streams are left synchronised with C's, as they start: the
  // C++ streams then read and write through C's, and the GNU C library gives
  // back at exit what it read ahead of a seekable standard input, so that
  // the input is left just past the last character that the dialogue read
  // and the next program on it reads on from there.
  const CommandLine line = parseCommandLine(argc, argv);
  if (line.request != Request::kDialogue) return answerRequest(line, std::cout, std::cerr);
  static MatrixBuffer given;
  return runInverseDialogue(arithmetic, given, line.dataFile, std::cin, std::cout);
}

}  // namespace quadrixel
