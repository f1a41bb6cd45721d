#include "app/report.h"

#include <cassert>

#include "matrix/exact_range.h"

namespace quadrixel {

namespace {

// A report of `verdict` alone, with no values.
Report refusal(ReportVerdict verdict) { return {verdict, 0, {}}; }

// True when `adjoint` holds exactly the adjoint that `exact` vouches for,
// of the square matrix `given`: its shape, then every element.
bool isExactAdjoint(const std::int32_t* given, const std::int32_t* adjoint,
                    const ExactRange& exact) {
  if (adjoint[0] != given[0]) return false;
  const std::int32_t elements = matrixColumns(given) * matrixColumns(given);
  for (std::int32_t i = 0; i < elements; ++i) {
    if (adjoint[i + 1] != exactAdjointElement(exact, i)) return false;
  }
  return true;
}

}  // namespace

Report decideReport(const std::int32_t* given, const MatrixArithmetic& arithmetic) {
  assert(given != nullptr && given[0] >= 0);
  assert(arithmetic.determinant != nullptr && arithmetic.adjoint != nullptr);
  if (!isSquare(given)) return refusal(ReportVerdict::kNotSquare);
  if (matrixColumns(given) > MAX_WALK_ORDER) return refusal(ReportVerdict::kOrderAbove12);

  const ExactRange exact = checkExactRange(given);
  switch (exact.verdict) {
    case ExactVerdict::kDeterminantTooLarge: return refusal(ReportVerdict::kDeterminantTooLarge);
    // With a cofactor too large the determinant is known not to be 0, so the
    // walk is not needed at all.
    case ExactVerdict::kAdjointTooLarge: return refusal(ReportVerdict::kAdjointTooLarge);
    case ExactVerdict::kSingular:
      return refusal(arithmetic.determinant(given) == 0 ? ReportVerdict::kSingular
                                                        : ReportVerdict::kCheckFailed);
    case ExactVerdict::kFits: break;
  }

  Report report{ReportVerdict::kReport, arithmetic.determinant(given), {}};
  if (report.determinant != exactDeterminant(exact)) return refusal(ReportVerdict::kCheckFailed);
  arithmetic.adjoint(given, report.adjoint);
  if (!isExactAdjoint(given, report.adjoint, exact)) return refusal(ReportVerdict::kCheckFailed);
  return report;
}

}  // namespace quadrixel
