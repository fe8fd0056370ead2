// The build orders on the terrace campus. Positions are design units.

#include "tools/strategy.hpp"

namespace orvel::tools {

using namespace plan_steps;

const std::vector<PlanStep>& terrace_basic_plan() {
    // Every ground route runs the top terrace to the stairs: the first towers
    // guard it, a barricade closes the upper stairs, later towers the rows below.
    static const std::vector<PlanStep> plan{
        tower(TowerKind::megaphone, 190, 90),   // over the spawn
        tower(TowerKind::spikes, 240, 130),     // spawn->top
        tower(TowerKind::megaphone, 330, 90),
        tower(TowerKind::spikes, 300, 130),
        tower(TowerKind::cryo, 260, 90),
        barricade(390, 184),                    // top->mid: everyone walks the top terrace
        tower(TowerKind::spikes, 350, 130),
        tower(TowerKind::megaphone, 340, 185),
        tower(TowerKind::laser, 230, 165),      // ict roof
        tower(TowerKind::spikes, 500, 132),     // top->r1e
        tower(TowerKind::laser, 445, 165),      // library roof
        tower(TowerKind::megaphone, 500, 95),
        tower(TowerKind::cannon, 520, 200),     // library roof
        upgrade_all(2),
        tower(TowerKind::bookCannon, 480, 180),
        tower(TowerKind::megaphone, 110, 170),
        tower(TowerKind::cryo, 430, 95),
        tower(TowerKind::gavel, 465, 270),      // law roof, over the two lower terraces
        upgrade_all(3),
        tower(TowerKind::laser, 290, 195),      // ict roof
        tower(TowerKind::patrolDrone, 505, 165),
        tower(TowerKind::megaphone, 600, 290),
        upgrade_all(4),
        tower(TowerKind::siegeDrone, 460, 200),
        tower(TowerKind::laser, 300, 385),      // business roof
        upgrade_all(4),
        fill_around(TowerKind::laser, 300, 170, 200),  // around the top terrace
        upgrade_all(4),
        fill_around(TowerKind::megaphone, 300, 170, 200),
        upgrade_all(4),
        fill_around(TowerKind::laser, 480, 300, 150),  // the lower terraces
        fill_around(TowerKind::cryo, 480, 300, 150),
        fill_around(TowerKind::laser, 660, 420, 150),  // the museum approach
        fill_around(TowerKind::megaphone, 660, 420, 150),
        upgrade_all(4),
    };
    return plan;
}

const std::vector<PlanStep>& terrace_strong_plan() {
    // Both stairs closed: every walker zigzags down all three terraces, past
    // the engineering halls twice; the fliers cut straight across.
    static const std::vector<PlanStep> plan{
        tower(TowerKind::megaphone, 190, 90),   // over the spawn and the first flight leg
        tower(TowerKind::spikes, 240, 130),     // spawn->top
        barricade(390, 184),                    // top->mid
        tower(TowerKind::tesla, 570, 170),      // eng1, inside the top loop
        barricade(405, 288),                    // mid->low
        tower(TowerKind::spikes, 560, 133),     // top->r1e
        tower(TowerKind::spikes, 610, 134),
        tower(TowerKind::spikes, 648, 185),     // r1e->r2e
        tower(TowerKind::spikes, 600, 236),     // r2e->mid
        tower(TowerKind::tesla, 600, 195),      // eng1
        tower(TowerKind::megaphone, 500, 95),
        tower(TowerKind::laser, 445, 165),      // library roof
        tower(TowerKind::tesla, 350, 272),      // eng3, between the lower terraces
        tower(TowerKind::spikes, 540, 237),
        tower(TowerKind::tesla, 240, 272),      // eng2
        tower(TowerKind::spikes, 330, 239),     // mid->r2w
        tower(TowerKind::spikes, 260, 241),
        tower(TowerKind::spikes, 195, 290),     // r2w->r3w
        tower(TowerKind::laser, 230, 165),      // ict roof
        tower(TowerKind::tesla, 320, 295),      // eng3
        tower(TowerKind::spikes, 260, 336),     // r3w->low
        tower(TowerKind::spikes, 340, 337),
        tower(TowerKind::gavel, 465, 270),      // law roof, over the two lower terraces
        tower(TowerKind::laser, 520, 200),      // library roof
        tower(TowerKind::cryo, 340, 185),
        tower(TowerKind::tesla, 275, 295),      // eng2
        tower(TowerKind::bassCannon, 520, 385), // music roof, by the last terrace and the flight line
        tower(TowerKind::laser, 300, 385),      // business roof
        tower(TowerKind::spikes, 500, 339),     // low->r3e
        tower(TowerKind::spikes, 580, 341),
        tower(TowerKind::spikes, 700, 385),     // r3e->museum
        upgrade_kind(TowerKind::tesla, 3),
        upgrade_kind(TowerKind::laser, 3),
        fill_around(TowerKind::laser, 480, 181, 60),   // library roof
        fill_around(TowerKind::laser, 260, 180, 50),   // ict roof
        upgrade_kind(TowerKind::laser, 4),
        upgrade_kind(TowerKind::spikes, 4),
        fill_around(TowerKind::laser, 485, 283, 40),   // law roof
        upgrade_all(3),
        fill_around(TowerKind::megaphone, 390, 185, 100),
        fill_around(TowerKind::megaphone, 650, 400, 100),
        upgrade_all(4),
        tower(TowerKind::siegeDrone, 560, 400),        // music roof
        fill_around(TowerKind::laser, 320, 395, 45),   // business roof
        fill_around(TowerKind::cryo, 400, 290, 150),
        upgrade_all(4),
    };
    return plan;
}

}  // namespace orvel::tools
