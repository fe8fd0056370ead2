#pragma once
// The enemies as the towers see them during one tick: the list, with each
// entry's position copied side by side, so that a tower's search runs through
// plain numbers and follows a pointer only for the few enemies near it.

#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

namespace orvel {

class Enemy;

using EnemyList = std::vector<std::shared_ptr<Enemy>>;

class EnemyView {
public:
    static constexpr double UNKNOWN_STEP = std::numeric_limits<double>::infinity();

    EnemyView() = default;
    // See assign().
    explicit EnemyView(const EnemyList& list, double step = UNKNOWN_STEP) { assign(list, step); }

    // Takes the positions now: nobody in the list may move while the view is
    // in use, but they may be hurt or die. `list` must outlive that use.
    // `step` is the farthest any enemy of the list went along either axis
    // since the towers' previous look; UNKNOWN_STEP when not known.
    void assign(const EnemyList& list, double step = UNKNOWN_STEP);

    const EnemyList& list() const { return *list_; }
    std::size_t size() const { return x_.size(); }
    // Positions by list index; infinitely far for a null entry.
    const double* xs() const { return x_.data(); }
    const double* ys() const { return y_.data(); }
    double step() const { return step_; }

private:
    static const EnemyList EMPTY;
    const EnemyList* list_ = &EMPTY;  // the caller's list, see assign()
    std::vector<double> x_;
    std::vector<double> y_;
    double step_ = UNKNOWN_STEP;
};

}  // namespace orvel
