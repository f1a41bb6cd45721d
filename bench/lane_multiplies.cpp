#include "lane_multiplies.h"

#include <cstring>

// LANE_MULTIPLY_MEASURES: the name of each kernel of this build and its
// measure, built from lane_multiplies_kernel.cpp with the kernel's flags.
#include "lane_multiply_measures.h"

namespace quadrixel {

const LaneMultiplyMeasure* laneMeasuresFor(const char* kernel) {
  for (const LaneMultiplyMeasure& measure : LANE_MULTIPLY_MEASURES) {
    if (std::strcmp(measure.kernel, kernel) == 0) return &measure;
  }
  return nullptr;
}

}  // namespace quadrixel
