// The strong build order. Positions are design units.

#include "tools/strategy.hpp"

namespace orvel::tools {

const std::vector<PlanStep>& strong_plan() {
    using namespace plan_steps;
    static const std::vector<PlanStep> plan{
        tower(TowerKind::megaphone, 115, 75),   // commerce roof: the spawn and the first flight leg
        tower(TowerKind::spikes, 120, 120),     // spawn->gate
        tower(TowerKind::tesla, 130, 230),      // eng1, by w2: stuns hold the walkers on the spikes
        barricade(400, 120),           // tower->e1
        barricade(368, 200),           // tower->c1
        barricade(295, 230),           // w1->mid: everyone walks the long western spine
        tower(TowerKind::spikes, 212, 213),     // w1->w2
        tower(TowerKind::spikes, 172, 262),     // w2->w3
        tower(TowerKind::megaphone, 250, 85),   // dental roof: the gate road and the second flight leg
        tower(TowerKind::cryo, 165, 70),        // between the first two flight legs
        tower(TowerKind::tesla, 130, 257),
        tower(TowerKind::laser, 200, 195),      // social roof, over the spine
        tower(TowerKind::spikes, 176, 298),
        tower(TowerKind::laser, 215, 55),       // dental roof
        tower(TowerKind::tesla, 130, 288),      // eng2
        tower(TowerKind::spikes, 238, 190),
        tower(TowerKind::spikes, 180, 334),
        tower(TowerKind::gavel, 670, 348),      // law roof, over the last flight legs
        tower(TowerKind::laser, 280, 80),       // dental roof
        tower(TowerKind::tesla, 210, 386),      // eng3
        tower(TowerKind::spikes, 213, 347),     // w3->w4
        tower(TowerKind::cryo, 700, 405),       // between the museum road and the flight line
        tower(TowerKind::laser, 780, 383),      // art roof, by the museum
        tower(TowerKind::cryo, 230, 170),       // social roof
        tower(TowerKind::tesla, 130, 313),
        tower(TowerKind::bassCannon, 612, 387), // music roof, by s2
        tower(TowerKind::spikes, 196, 132),     // gate->tower
        tower(TowerKind::spikes, 232, 134),
        tower(TowerKind::spikes, 268, 136),
        tower(TowerKind::spikes, 304, 138),
        tower(TowerKind::spikes, 316, 154),     // tower->w1
        tower(TowerKind::spikes, 283, 167),
        tower(TowerKind::spikes, 88, 114),      // spawn->gate
        tower(TowerKind::spikes, 155, 129),
        upgrade_kind(TowerKind::tesla, 3),
        upgrade_kind(TowerKind::laser, 3),
        fill_around(TowerKind::laser, 190, 280, 110),
        fill_around(TowerKind::laser, 200, 70, 110),
        upgrade_kind(TowerKind::laser, 4),
        upgrade_kind(TowerKind::spikes, 4),
        fill_around(TowerKind::laser, 720, 380, 120),
        upgrade_all(3),
        fill_around(TowerKind::megaphone, 175, 75, 70),
        fill_around(TowerKind::megaphone, 700, 400, 100),
        upgrade_all(4),
        tower(TowerKind::siegeDrone, 130, 290),
    };
    return plan;
}

}  // namespace orvel::tools
