// The strong build order. Positions are design units.

#include "tools/strategy.hpp"

namespace orvel::tools {

const std::vector<PlanStep>& strong_plan() {
    using namespace plan_steps;
    static const std::vector<PlanStep> plan{
        tower("megaphone", 115, 75),   // commerce roof: the spawn and the first flight leg
        tower("spikes", 120, 120),     // spawn->gate
        tower("tesla", 130, 230),      // eng1, by w2: stuns hold the walkers on the spikes
        barricade(400, 120),           // tower->e1
        barricade(368, 200),           // tower->c1
        barricade(295, 230),           // w1->mid: everyone walks the long western spine
        tower("spikes", 212, 213),     // w1->w2
        tower("spikes", 172, 262),     // w2->w3
        tower("megaphone", 250, 85),   // dental roof: the gate road and the second flight leg
        tower("cryo", 165, 70),        // between the first two flight legs
        tower("tesla", 130, 257),
        tower("laser", 200, 195),      // social roof, over the spine
        tower("spikes", 176, 298),
        tower("laser", 215, 55),       // dental roof
        tower("tesla", 130, 288),      // eng2
        tower("spikes", 238, 190),
        tower("spikes", 180, 334),
        tower("gavel", 670, 348),      // law roof, over the last flight legs
        tower("laser", 280, 80),       // dental roof
        tower("tesla", 210, 386),      // eng3
        tower("spikes", 213, 347),     // w3->w4
        tower("cryo", 700, 405),       // between the museum road and the flight line
        tower("laser", 780, 383),      // art roof, by the museum
        tower("cryo", 230, 170),       // social roof
        tower("tesla", 130, 313),
        tower("bassCannon", 612, 387), // music roof, by s2
        tower("spikes", 196, 132),     // gate->tower
        tower("spikes", 232, 134),
        tower("spikes", 268, 136),
        tower("spikes", 304, 138),
        tower("spikes", 316, 154),     // tower->w1
        tower("spikes", 283, 167),
        tower("spikes", 88, 114),      // spawn->gate
        tower("spikes", 155, 129),
        upgrade_kind("tesla", 3),
        upgrade_kind("laser", 3),
        fill_around("laser", 190, 280, 110),
        fill_around("laser", 200, 70, 110),
        upgrade_kind("laser", 4),
        upgrade_kind("spikes", 4),
        fill_around("laser", 720, 380, 120),
        upgrade_all(3),
        fill_around("megaphone", 175, 75, 70),
        fill_around("megaphone", 700, 400, 100),
        upgrade_all(4),
        tower("siegeDrone", 130, 290),
    };
    return plan;
}

}  // namespace orvel::tools
