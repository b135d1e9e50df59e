#include "faults.h"

#include <array>

namespace orvanta {
namespace {

struct FaultPlan {
  int skip = 0;
  int count = 0;  // failures still to come once skip reaches 0
};

constexpr size_t kFaultKinds = static_cast<size_t>(testing::Fault::CreateBitmap) + 1;

std::array<FaultPlan, kFaultKinds>& Plans() {
  static std::array<FaultPlan, kFaultKinds> plans;
  return plans;
}

}  // namespace

namespace detail {

bool ShouldFail(testing::Fault kind) {
  FaultPlan& plan = Plans()[static_cast<size_t>(kind)];
  if (plan.count <= 0) return false;
  if (plan.skip > 0) {
    --plan.skip;
    return false;
  }
  --plan.count;
  return true;
}

}  // namespace detail

namespace testing {

void InjectFault(Fault kind, int skip, int count) {
  Plans()[static_cast<size_t>(kind)] = FaultPlan{skip, count};
}

void ClearFaults() { Plans().fill(FaultPlan{}); }

}  // namespace testing
}  // namespace orvanta
