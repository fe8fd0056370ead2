// The build orders on the twin-gate campus. Positions are design units.

#include "tools/strategy.hpp"

namespace orvel::tools {

using namespace plan_steps;

const std::vector<PlanStep>& twin_gates_basic_plan() {
    // Both gates lead from the spawn: the first towers stand between them,
    // a barricade closes the south gate, and the north road is guarded.
    static const std::vector<PlanStep> plan{
        tower(TowerKind::megaphone, 110, 280),  // between the gates
        tower(TowerKind::spikes, 95, 230),      // spawn->ngate
        barricade(190, 405),                    // sgate->s1, before anyone walks it: everyone takes the north gate
        tower(TowerKind::megaphone, 150, 130),  // north of the gate road
        tower(TowerKind::spikes, 170, 172),     // ngate->n1
        tower(TowerKind::cryo, 240, 205),
        tower(TowerKind::spikes, 120, 195),
        tower(TowerKind::megaphone, 70, 380),
        tower(TowerKind::laser, 70, 75),        // dorm roof
        barricade(310, 220),                    // n1->c1
        tower(TowerKind::spikes, 210, 165),
        tower(TowerKind::megaphone, 360, 70),
        tower(TowerKind::spikes, 332, 142),     // n1->n2
        tower(TowerKind::laser, 235, 115),      // eng3 roof, over the gate road
        tower(TowerKind::cannon, 100, 75),      // dorm roof
        upgrade_all(2),
        tower(TowerKind::bookCannon, 440, 215),
        tower(TowerKind::megaphone, 500, 165),
        tower(TowerKind::cryo, 300, 60),
        tower(TowerKind::gavel, 315, 105),      // law roof, over n1
        upgrade_all(3),
        tower(TowerKind::laser, 580, 80),       // media roof
        tower(TowerKind::patrolDrone, 500, 240),
        tower(TowerKind::megaphone, 700, 340),
        upgrade_all(4),
        tower(TowerKind::siegeDrone, 470, 250),
        tower(TowerKind::laser, 40, 90),
        upgrade_all(4),
        fill_around(TowerKind::laser, 200, 200, 200),  // around the north gate
        upgrade_all(4),
        fill_around(TowerKind::megaphone, 200, 200, 200),
        upgrade_all(4),
        fill_around(TowerKind::laser, 550, 160, 150),  // along the north road
        fill_around(TowerKind::cryo, 550, 160, 150),
        fill_around(TowerKind::laser, 700, 400, 150),  // the museum approach
        fill_around(TowerKind::megaphone, 700, 400, 150),
        upgrade_all(4),
    };
    return plan;
}

const std::vector<PlanStep>& twin_gates_strong_plan() {
    static const std::vector<PlanStep> plan{
        tower(TowerKind::megaphone, 110, 280),  // between the gates: the spawn and the first flight leg
        barricade(95, 330),                     // spawn->sgate: everyone takes the north gate
        tower(TowerKind::spikes, 95, 230),      // spawn->ngate
        tower(TowerKind::tesla, 165, 210),      // eng1, under the north gate road
        barricade(310, 220),                    // n1->c1
        barricade(730, 262),                    // n4->n5: the whole north road, back by c2
        tower(TowerKind::spikes, 170, 172),     // ngate->n1, between eng1 and eng3
        tower(TowerKind::spikes, 210, 165),
        tower(TowerKind::tesla, 215, 130),      // eng3, over the gate road
        tower(TowerKind::tesla, 255, 205),      // eng2
        tower(TowerKind::megaphone, 120, 120),
        tower(TowerKind::spikes, 250, 157),
        tower(TowerKind::laser, 50, 75),        // dorm roof
        tower(TowerKind::laser, 90, 75),
        tower(TowerKind::tesla, 255, 105),      // eng3
        tower(TowerKind::gavel, 315, 105),      // law roof, over the gate road's end
        tower(TowerKind::cryo, 150, 290),       // between the gates, under the first flight leg
        tower(TowerKind::laser, 50, 150),       // north gatehouse roof
        tower(TowerKind::laser, 85, 170),
        tower(TowerKind::spikes, 120, 195),
        tower(TowerKind::laser, 632, 197),      // ict roof, over n3->n4
        tower(TowerKind::tesla, 200, 225),      // eng1
        tower(TowerKind::laser, 440, 215),      // library roof
        tower(TowerKind::spikes, 332, 142),     // n1->n2
        tower(TowerKind::spikes, 375, 135),
        tower(TowerKind::cryo, 500, 165),
        tower(TowerKind::laser, 580, 80),       // media roof
        tower(TowerKind::spikes, 660, 149),     // n3->n4
        tower(TowerKind::spikes, 700, 186),
        tower(TowerKind::bassCannon, 705, 394), // music roof, by n5 and the last flight legs
        tower(TowerKind::cryo, 690, 320),
        tower(TowerKind::laser, 510, 230),      // library roof
        tower(TowerKind::spikes, 417, 127),
        tower(TowerKind::spikes, 505, 122),     // n2->n3
        tower(TowerKind::spikes, 685, 234),     // n4->c2
        tower(TowerKind::spikes, 615, 289),
        tower(TowerKind::spikes, 595, 357),     // c2->s3
        tower(TowerKind::spikes, 625, 432),
        upgrade_kind(TowerKind::tesla, 3),
        upgrade_kind(TowerKind::laser, 3),
        fill_around(TowerKind::laser, 70, 75, 60),     // dorm roof
        fill_around(TowerKind::laser, 65, 160, 40),    // north gatehouse roof
        fill_around(TowerKind::laser, 470, 236, 110),  // library roof
        upgrade_kind(TowerKind::laser, 4),
        upgrade_kind(TowerKind::spikes, 4),
        fill_around(TowerKind::laser, 567, 70, 60),    // media roof
        upgrade_all(3),
        fill_around(TowerKind::megaphone, 150, 120, 80),
        fill_around(TowerKind::megaphone, 680, 300, 100),
        upgrade_all(4),
        tower(TowerKind::siegeDrone, 470, 250),
        fill_around(TowerKind::laser, 705, 394, 60),   // music roof, by the museum
        fill_around(TowerKind::laser, 632, 197, 50),   // ict roof
        fill_around(TowerKind::megaphone, 600, 180, 120),
        upgrade_all(4),
        tower(TowerKind::siegeDrone, 57, 352),  // south gatehouse roof, by the spawn
        fill_around(TowerKind::cryo, 200, 200, 150),
        upgrade_all(4),
    };
    return plan;
}

}  // namespace orvel::tools
