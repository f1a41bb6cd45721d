#include "app/inverse_dialogue.h"

#include <cassert>

#include "io/console_input.h"
#include "io/data_file_reader.h"
#include "io/display.h"
#include "io/keyboard_entry.h"
#include "matrix/exact_range.h"
#include "matrix/matrix_record.h"

namespace {

enum class Source { kKeyboard, kFile, kNone };

// The refusal of a report whose arithmetic differed from the exact values.
constexpr const char* CHECK_FAILED =
    "ERROR: the computation failed its own check; no inverse matrix is reported\n";

// The exit status of a run whose arithmetic failed its check; it wins over
// the status of an output that could not be written.
constexpr int CHECK_FAILED_STATUS = 3;

// Asks where the matrix comes from until the answer is K or F (either case).
// Returns kNone when the input ends before such an answer.
Source askForSource(std::istream& in, std::ostream& out) {
  out << "Where is the data for the matrix?\n"
      << "If it will be typed in on the (K)eyboard, type K\n"
      << "If it is already in the Quadrixel (F)ile, type F\n";
  for (;;) {
    const int answer = readCharacter(in);
    if (answer < 0) return Source::kNone;
    readCharacter(in);
    if (answer == 'K' || answer == 'k') return Source::kKeyboard;
    if (answer == 'F' || answer == 'f') return Source::kFile;
    out << "Error: enter either K or F\n";
  }
}

// True when `adjoint` holds exactly the adjoint that `exact` holds for the
// square matrix `given`: its shape, then every entry.
bool isExactAdjoint(const std::int32_t* given, const std::int32_t* adjoint,
                    const ExactRange& exact) {
  if (adjoint[0] != given[0]) return false;
  const std::int32_t entries = matrixColumns(given) * matrixColumns(given);
  for (std::int32_t i = 0; i < entries; ++i) {
    if (adjoint[i + 1] != exactAdjointEntry(exact, i)) return false;
  }
  return true;
}

// Prints the report on the square matrix `given`, whose shape is known to
// be square, from the determinant on; `adjoint` receives its adjoint.
// Returns false when `arithmetic` failed its check against the exact values:
// then none of its values has been printed, but the refusal that says so.
bool reportOnSquareMatrix(const MatrixArithmetic& arithmetic, const std::int32_t* given,
                          std::int32_t* adjoint, std::ostream& out) {
  if (matrixColumns(given) > MAX_WALK_ORDER) {
    out << "ERROR: matrix is larger than 12x12; no inverse matrix is reported\n";
    return true;
  }
  const ExactRange exact = checkExactRange(given);
  if (exact.verdict == ExactVerdict::kDeterminantTooLarge) {
    out << "ERROR: determinant is too large for 32-bit integers; "
           "no inverse matrix is reported\n";
    return true;
  }
  // With a cofactor too large the determinant is known not to be 0, so the
  // walk is not needed at all.
  if (exact.verdict == ExactVerdict::kAdjointTooLarge) {
    out << "ERROR: adjoint matrix is too large for 32-bit integers; "
           "no inverse matrix is reported\n";
    return true;
  }
  // Each value of the walk is checked against the exact one before anything
  // is decided or printed from it: a walk that a compiler or a processor got
  // wrong is refused, never reported.
  const std::int32_t det = arithmetic.determinant(given);
  const bool singular = exact.verdict == ExactVerdict::kSingular;
  if (det != (singular ? 0 : exactDeterminant(exact))) {
    out << CHECK_FAILED;
    return false;
  }
  if (det == 0) {
    out << "Matrix is singular; there is no inverse matrix\n";
    return true;
  }
  arithmetic.adjoint(given, adjoint);
  if (!isExactAdjoint(given, adjoint, exact)) {
    out << CHECK_FAILED;
    return false;
  }
  out << "For the given matrix\n"
      << "  its determinant value is " << det << '\n'
      << "  and its adjoint matrix is:\n";
  printMatrix(adjoint, out);
  out << '\n';
  if (det == 1) {
    out << "The adjoint matrix is also the inverse matrix\n";
  } else {
    out << "Divide the determinant value " << det << " into the adjoint matrix\n"
        << "  to get the inverse matrix\n";
  }
  return true;
}

}  // namespace

int runInverseDialogue(const MatrixArithmetic& arithmetic, std::int32_t* given,
                       std::int32_t* adjoint, const char* dataFile, std::istream& in,
                       std::ostream& out) {
  assert(arithmetic.determinant != nullptr && arithmetic.adjoint != nullptr);
  assert(given != nullptr && adjoint != nullptr && dataFile != nullptr);
  const Source source = askForSource(in, out);
  if (source == Source::kNone) {
    out.flush();
    return out ? 0 : 1;
  }

  bool haveMatrix = true;
  bool checkPassed = true;
  if (source == Source::kKeyboard) {
    out << "Input square matrix, 2x2 or larger\n";
    readMatrixFromKeyboard(given, in, out);
    // The answer 0x0, or input that ended early, leaves the empty record.
    haveMatrix = given[0] != 0;
  } else {
    haveMatrix = readMatrixFromFile(given, in, out, dataFile) != 0;
  }

  if (haveMatrix) {
    out << "\nThe given matrix is:\n";
    printMatrix(given, out);
    out << '\n';
    if (!isSquare(given)) {
      out << "ERROR: matrix is not square; there is no inverse matrix\n";
    } else {
      checkPassed = reportOnSquareMatrix(arithmetic, given, adjoint, out);
    }
  }

  // The final pause: one more character, normally the Enter of one more line.
  out.flush();
  readCharacter(in);
  out.flush();
  if (!checkPassed) return CHECK_FAILED_STATUS;
  return out ? 0 : 1;
}
