// The copied positions behind the towers' searches.

#include "game/enemy_view.hpp"

#include "game/enemy.hpp"

namespace orvel {

const EnemyList EnemyView::EMPTY{};

void EnemyView::assign(const EnemyList& list, double step) {
    // No number: never within any reach, never the nearest.
    constexpr double NOWHERE = std::numeric_limits<double>::quiet_NaN();
    list_ = &list;
    step_ = step;
    x_.resize(list.size());
    y_.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Enemy* enemy = list[i].get();
        x_[i] = enemy ? enemy->x() : NOWHERE;
        y_[i] = enemy ? enemy->y() : NOWHERE;
    }
}

}  // namespace orvel
