#include "app/inverse_dialogue.h"

#include <cassert>

#include "app/report.h"
#include "io/console_input.h"
#include "io/data_file_reader.h"
#include "io/display.h"
#include "io/keyboard_entry.h"

namespace quadrixel {

namespace {

enum class Source { kKeyboard, kFile, kNone };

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

// The line that refuses a report of `verdict`, or null for kReport.
const char* refusalLine(ReportVerdict verdict) {
  switch (verdict) {
    case ReportVerdict::kNotSquare:
      return "ERROR: matrix is not square; there is no inverse matrix\n";
    case ReportVerdict::kOrderAbove12:
      return "ERROR: matrix is larger than 12x12; no inverse matrix is reported\n";
    case ReportVerdict::kDeterminantTooLarge:
      return "ERROR: determinant is too large for 32-bit integers; no inverse matrix is reported\n";
    case ReportVerdict::kSingular: return "Matrix is singular; there is no inverse matrix\n";
    case ReportVerdict::kAdjointTooLarge:
      return "ERROR: adjoint matrix is too large for 32-bit integers; no inverse matrix is "
             "reported\n";
    case ReportVerdict::kCheckFailed:
      return "ERROR: the computation failed its own check; no inverse matrix is reported\n";
    case ReportVerdict::kReport: break;
  }
  return nullptr;
}

// Prints `report` from the line after the given matrix on: the refusal, or
// the determinant, the adjoint and how to divide the one into the other.
void printReport(const Report& report, std::ostream& out) {
  if (const char* refusal = refusalLine(report.verdict)) {
    out << refusal;
    return;
  }
  out << "For the given matrix\n"
      << "  its determinant value is " << report.determinant << '\n'
      << "  and its adjoint matrix is:\n";
  printMatrix(report.adjoint, out);
  out << '\n';
  if (report.determinant == 1) {
    out << "The adjoint matrix is also the inverse matrix\n";
  } else {
    out << "Divide the determinant value " << report.determinant << " into the adjoint matrix\n"
        << "  to get the inverse matrix\n";
  }
}

}  // namespace

int runInverseDialogue(const MatrixArithmetic& arithmetic, std::int32_t* given,
                       const char* dataFile, std::istream& in, std::ostream& out) {
  assert(given != nullptr && dataFile != nullptr);
  const Source source = askForSource(in, out);
  if (source == Source::kNone) {
    out.flush();
    return out ? 0 : 1;
  }

  bool haveMatrix = true;
  if (source == Source::kKeyboard) {
    out << "Input square matrix, 2x2 or larger\n";
    readMatrixFromKeyboard(given, in, out);
    // The answer 0x0, or input that ended early, leaves the empty record.
    haveMatrix = given[0] != 0;
  } else {
    haveMatrix = readMatrixFromFile(given, in, out, dataFile) != 0;
  }

  ReportVerdict verdict = ReportVerdict::kReport;
  if (haveMatrix) {
    out << "\nThe given matrix is:\n";
    printMatrix(given, out);
    out << '\n';
    const Report report = decideReport(given, arithmetic);
    printReport(report, out);
    verdict = report.verdict;
  }

  // The final pause: one more character, normally the Enter of one more line.
  out.flush();
  readCharacter(in);
  out.flush();
  if (verdict == ReportVerdict::kCheckFailed) return CHECK_FAILED_STATUS;
  return out ? 0 : 1;
}

}  // namespace quadrixel
