// The build orders on the map terrace. Positions are design units.

#include "tools/strategy.hpp"

namespace orvel::tools {

using namespace plan_steps;

const std::vector<PlanStep>& terrace_basic_plan() {
    static const std::vector<PlanStep> plan{
        upgrade_all(2),
    };
    return plan;
}

const std::vector<PlanStep>& terrace_strong_plan() {
    static const std::vector<PlanStep> plan{
        upgrade_all(2),
    };
    return plan;
}

}  // namespace orvel::tools
