#include "app/inverse_dialogue.h"

#include <cassert>
#include <variant>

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

// What a line of REFUSAL_LINES is printed for: a read that ended with no
// matrix, or a matrix read that has no report.
using Refusal = std::variant<ReadVerdict, ReportVerdict>;

// A line printed in place of a matrix or of its report. A line about the
// data file names it: the file's path, as given, stands between `text` and
// `afterPath`, else `afterPath` is null. A refusal that the user asked for
// or that the input's end brought prints nothing: its `text` is null.
struct RefusalLine {
  Refusal refusal;
  const char* text;
  const char* afterPath = nullptr;
};

// Every such line of the program, each once, for every verdict but kMatrix
// and kReport.
constexpr RefusalLine REFUSAL_LINES[] = {
    // Why the reader read no matrix.
    {ReadVerdict::kEndOfInput, nullptr},
    {ReadVerdict::kNoneChosen, nullptr},
    {ReadVerdict::kFileMissing, "Cannot find file ", "\n"},
    {ReadVerdict::kFileUnreadable, "Cannot read file ", "\n"},
    {ReadVerdict::kFileChanged, "Data file ", " changed since it was listed\n"},
    {ReadVerdict::kNoClosingBracket, "Input-array in file has no closing ']'\n"},
    {ReadVerdict::kNotMatrixEntry,
     "Input-array in file not marked 'M' (after '[') for Matrix data\n"},
    {ReadVerdict::kBodyTooLong, "Input-array in file is longer than 1000 characters\n"},
    {ReadVerdict::kTooFewNumbers,
     "Input-array in file holds fewer numbers than its size code calls for\n"},
    {ReadVerdict::kTooLarge, "Input-array in file is too large for a matrix of 999 entries\n"},
    {ReadVerdict::kTooManyRows, "Input-array in file has more than 999 rows\n"},
    {ReadVerdict::kNumberAbove, "Input-array in file holds a number above 2147483647\n"},
    {ReadVerdict::kNumberBelow, "Input-array in file holds a number below -2147483648\n"},
    // Why the matrix read has no report.
    {ReportVerdict::kNotSquare, "ERROR: matrix is not square; there is no inverse matrix\n"},
    {ReportVerdict::kOrderAbove12,
     "ERROR: matrix is larger than 12x12; no inverse matrix is reported\n"},
    {ReportVerdict::kDeterminantTooLarge,
     "ERROR: determinant is too large for 32-bit integers; no inverse matrix is reported\n"},
    {ReportVerdict::kSingular, "Matrix is singular; there is no inverse matrix\n"},
    {ReportVerdict::kAdjointTooLarge,
     "ERROR: adjoint matrix is too large for 32-bit integers; no inverse matrix is reported\n"},
    {ReportVerdict::kCheckFailed,
     "ERROR: the computation failed its own check; no inverse matrix is reported\n"},
};

// Prints the line of `refusal`, if it has one; `dataFile` is the data
// file's path, which may be null for the report's verdicts alone. Every
// verdict but kMatrix and kReport has a row above.
void printRefusal(Refusal refusal, const char* dataFile, std::ostream& out) {
  for (const RefusalLine& line : REFUSAL_LINES) {
    if (line.refusal != refusal) continue;
    assert(line.afterPath == nullptr || dataFile != nullptr);
    if (line.text != nullptr) out << line.text;
    if (line.afterPath != nullptr) out << dataFile << line.afterPath;
    return;
  }
  assert(false && "a verdict with no row in REFUSAL_LINES");
}

// Prints `report` from the line after the given matrix on: the refusal, or
// the determinant, the adjoint and how to divide the one into the other.
void printReport(const Report& report, std::ostream& out) {
  if (report.verdict != ReportVerdict::kReport) {
    // A report names no data file.
    printRefusal(report.verdict, nullptr, out);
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

  ReadVerdict read = ReadVerdict::kMatrix;
  if (source == Source::kKeyboard) {
    out << "Input square matrix, 2x2 or larger\n";
    read = readMatrixFromKeyboard(given, in, out);
  } else {
    read = readMatrixFromFile(given, in, out, dataFile);
  }

  // The empty record, size code 0 (the answer 0x0, or an entry such as
  // [M0]), is no matrix: the run goes on quietly to the final pause.
  ReportVerdict verdict = ReportVerdict::kReport;
  if (read != ReadVerdict::kMatrix) {
    printRefusal(read, dataFile, out);
  } else if (given[0] != 0) {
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
