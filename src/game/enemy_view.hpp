#pragma once
// The enemies as the towers see them during one tick: the list, with each
// entry's position copied side by side, so that a tower's search runs through
// plain numbers and follows a pointer only for the few enemies near it.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // `step` is the farthest any enemy of the list went since the towers'
    // previous look; UNKNOWN_STEP when not known.
    void assign(const EnemyList& list, double step = UNKNOWN_STEP);

    const EnemyList& list() const { return *list_; }
    std::size_t size() const { return x_.size(); }
    double step() const { return step_; }

    // Calls `visit(i)`, in list order, for every entry whose position is
    // within `reach` of (x, y) along both axes, and returns the nearest
    // entry's distance (infinite for a list without enemies). Null entries
    // are neither visited nor counted. Four or two entries at a time where
    // the processor allows; the same answer and the same visits either way:
    // the squares are summed alike and min and max do not round.
    template <class Visit>
    double near(double x, double y, double reach, Visit&& visit) const;

private:
    static const EnemyList EMPTY;
    const EnemyList* list_ = &EMPTY;  // the caller's list, see assign()
    // Positions by list index; no number (NaN) for a null entry.
    std::vector<double> x_;
    std::vector<double> y_;
    double step_ = UNKNOWN_STEP;
};

template <class Visit>
double EnemyView::near(double x, double y, double reach, Visit&& visit) const {
    const std::size_t count = size();
    // The nearest squared distance; one square root at the end.
    double nearest = std::numeric_limits<double>::infinity();
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128d sign = _mm_set1_pd(-0.0);
    const __m128d at_x = _mm_set1_pd(x);
    const __m128d at_y = _mm_set1_pd(y);
    const __m128d limit = _mm_set1_pd(reach);
    __m128d least = _mm_set1_pd(nearest);
    // Four at a time first: most entries are out of reach, and one test
    // tells that of all four.
    for (; i + 4 <= count; i += 4) {
        const __m128d dx0 = _mm_sub_pd(_mm_loadu_pd(&x_[i]), at_x);
        const __m128d dy0 = _mm_sub_pd(_mm_loadu_pd(&y_[i]), at_y);
        const __m128d dx1 = _mm_sub_pd(_mm_loadu_pd(&x_[i + 2]), at_x);
        const __m128d dy1 = _mm_sub_pd(_mm_loadu_pd(&y_[i + 2]), at_y);
        // A null entry's NaN yields the second operand of min.
        least = _mm_min_pd(_mm_add_pd(_mm_mul_pd(dx0, dx0), _mm_mul_pd(dy0, dy0)), least);
        least = _mm_min_pd(_mm_add_pd(_mm_mul_pd(dx1, dx1), _mm_mul_pd(dy1, dy1)), least);
        const __m128d off0 = _mm_max_pd(_mm_andnot_pd(sign, dx0), _mm_andnot_pd(sign, dy0));
        const __m128d off1 = _mm_max_pd(_mm_andnot_pd(sign, dx1), _mm_andnot_pd(sign, dy1));
        const __m128d in0 = _mm_cmple_pd(off0, limit);
        const __m128d in1 = _mm_cmple_pd(off1, limit);
        if (_mm_movemask_pd(_mm_or_pd(in0, in1)) == 0) continue;
        const int inside = _mm_movemask_pd(in0) | (_mm_movemask_pd(in1) << 2);
        if (inside & 1) visit(i);
        if (inside & 2) visit(i + 1);
        if (inside & 4) visit(i + 2);
        if (inside & 8) visit(i + 3);
    }
    for (; i + 2 <= count; i += 2) {
        const __m128d dx = _mm_sub_pd(_mm_loadu_pd(&x_[i]), at_x);
        const __m128d dy = _mm_sub_pd(_mm_loadu_pd(&y_[i]), at_y);
        least = _mm_min_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy)), least);
        const __m128d off = _mm_max_pd(_mm_andnot_pd(sign, dx), _mm_andnot_pd(sign, dy));
        const int inside = _mm_movemask_pd(_mm_cmple_pd(off, limit));
        if (inside & 1) visit(i);
        if (inside & 2) visit(i + 1);
    }
    nearest = std::min(_mm_cvtsd_f64(least), _mm_cvtsd_f64(_mm_unpackhi_pd(least, least)));
#endif
    for (; i < count; ++i) {
        const double dx = x_[i] - x;
        const double dy = y_[i] - y;
        const double squared = dx * dx + dy * dy;
        if (std::isnan(squared)) continue;
        nearest = std::min(nearest, squared);
        if (std::max(std::abs(dx), std::abs(dy)) <= reach) visit(i);
    }
    return std::sqrt(nearest);
}

}  // namespace orvel
