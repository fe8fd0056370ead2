// What a tower does every tick: drone flight, targeting and attacks.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "game/enemy.hpp"
#include "game/tower.hpp"
#include "game/tower_effects.hpp"

namespace orvel {
namespace {

// Chain hops reach strictly less than this, whatever the map scale or range.
constexpr double CHAIN_REACH = 80.0;
constexpr double CHAIN_FACTOR = 0.7;
constexpr double CHAIN_STUN_SHARE = 0.5;
constexpr double SPLASH_SHARE = 0.65;
// The orbit is an ellipse squashed vertically.
constexpr double ORBIT_SQUASH = 0.62;
constexpr double ORBIT_GROWTH_PER_RANGE_UP = 0.08;
constexpr double DRIFT_BACK_SHARE = 0.45;
constexpr double HOME_TOLERANCE = 2.0;

// Plain sqrt: hypot's overflow care costs time on the hot path and the
// distances here are small.
double span(double ax, double ay, double bx, double by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    return std::sqrt(dx * dx + dy * dy);
}

// True when the points are certainly farther apart than `limit` along one axis
// alone; skips the square root for most enemies. Exact: the computed distance
// is never below either axis difference.
bool beyond_box(double ax, double ay, double bx, double by, double limit) {
    return std::abs(bx - ax) > limit || std::abs(by - ay) > limit;
}

}  // namespace

double Tower::dist(const Enemy& enemy) const { return span(x_, y_, enemy.x(), enemy.y()); }

bool Tower::in_range(const Enemy& enemy) const { return dist(enemy) <= range(); }

std::optional<Shot> Tower::update(const EnemyList& enemies, double dt, double enemy_step) {
    return update(EnemyView(enemies, enemy_step), dt);
}

std::optional<Shot> Tower::_drone_update(const EnemyView& enemies, double dt) {
    _mobile(dt, enemies);
    if (cooldown_ > 0.0) return std::nullopt;  // counted down in prepare()
    return _look(enemies);
}

std::optional<Shot> Tower::_look(const EnemyView& enemies) {
    if (kind_->contact) return contact_attack(enemies);

    double gap = 0.0;
    const std::shared_ptr<Enemy>* found = _scan(enemies, gap);
    if (!found) {
        quiet_gap_ = gap;
        return std::nullopt;  // cooldown stays 0: try again next tick
    }
    // Set, not added: the overshoot of the last tick is lost.
    cooldown_ = 1.0 / fire_rate();
    // The list's entry itself: every copy of a shared pointer costs an
    // atomic count, and a shot already makes several.
    return fire(*found, enemies.list());
}

std::optional<Shot> Tower::contact_attack(const EnemyView& view) {
    const double reach = range();
    const double hit = damage();
    const EnemyList& enemies = view.list();
    std::optional<Shot> shot;  // made at the first hit: most ticks hit nobody
    const double nearest = view.near(x_, y_, reach, [&](std::size_t i) {
        const auto& enemy = enemies[i];
        if (!enemy->is_alive() || enemy->flying() || dist(*enemy) > reach) return;
        strike(*enemy, hit);
        if (kind_->slow != 0.0) enemy->apply_slow(kind_->slow, kind_->slow_dur);
        if (!shot) shot = Shot{shared_from_this(), enemy, {}, true};
        shot->hits.push_back(enemy);
        if (!enemy->is_alive()) credit_kill(*enemy);
    });
    if (!shot) {
        // Fliers and the dead count too: the gap can only come out smaller.
        quiet_gap_ = nearest - reach;
        return std::nullopt;  // cooldown stays 0
    }
    cooldown_ = 1.0 / fire_rate();
    return shot;
}

std::shared_ptr<Enemy> Tower::acquire(const EnemyList& enemies) const {
    double gap = 0.0;
    const std::shared_ptr<Enemy>* best = _scan(EnemyView(enemies), gap);
    return best ? *best : nullptr;
}

const std::shared_ptr<Enemy>* Tower::_scan(const EnemyView& view, double& gap) const {
    const double reach = range();
    const EnemyList& enemies = view.list();
    // The list's own entry, not a copy: no reference counting in the loop.
    const std::shared_ptr<Enemy>* best = nullptr;
    double best_key = 0.0;
    // Strict comparisons keep the earliest candidate on a tie.
    const double nearest = view.near(x_, y_, reach, [&](std::size_t i) {
        const auto& enemy = enemies[i];
        if (!enemy->is_alive()) return;
        const double d = dist(*enemy);
        if (d > reach) return;
        double key = 0.0;
        switch (target_mode_) {
            case TargetMode::first: key = enemy->path_progress(); break;
            case TargetMode::strongest: key = enemy->hp(); break;
            case TargetMode::weakest: key = -enemy->hp(); break;
            case TargetMode::closest: key = -d; break;
        }
        if (!best || key > best_key) {
            best = &enemy;
            best_key = key;
        }
    });
    // The dead count too: the gap can only come out smaller.
    gap = nearest - reach;
    return best;
}

Shot Tower::fire(const std::shared_ptr<Enemy>& target, const EnemyList& enemies) {
    const double hit = damage();
    Shot shot{shared_from_this(), target, {}, false};
    // Not `{target}`: a list in braces would copy the pointer twice.
    shot.hits.push_back(target);
    const double stun_time = stun_seconds(kind_->special, kind_->stun);

    strike(*target, hit);
    if (kind_->slow != 0.0) target->apply_slow(kind_->slow, kind_->slow_dur);
    if (stun_time != 0.0) target->apply_stun(stun_time);

    // Splash around the target's position, falling to 0 at the radius; no
    // slow or stun for the victims.
    if (const double splash = kind_->splash; splash > 0.0) {
        for (const auto& enemy : enemies) {
            if (!enemy || enemy == target || !enemy->is_alive()) continue;
            if (beyond_box(target->x(), target->y(), enemy->x(), enemy->y(), splash)) continue;
            const double d = span(target->x(), target->y(), enemy->x(), enemy->y());
            if (d > splash) continue;
            strike(*enemy, hit * SPLASH_SHARE * (1.0 - d / splash));
            shot.hits.push_back(enemy);
        }
    }

    if (const int hops = chain_hops(kind_->special, kind_->chain); hops != 0) {
        std::vector<const Enemy*> struck{target.get()};
        double link_x = target->x();  // the first hop starts here even when the target died
        double link_y = target->y();
        double factor = 1.0;
        for (int hop = 0; hop < hops; ++hop) {
            factor *= CHAIN_FACTOR;
            const std::shared_ptr<Enemy>* next = nullptr;  // the list's entry: no copy per candidate
            double next_d = CHAIN_REACH;                   // strictly below the reach
            for (const auto& enemy : enemies) {
                if (!enemy || !enemy->is_alive()) continue;
                if (beyond_box(link_x, link_y, enemy->x(), enemy->y(), next_d)) continue;
                const double d = span(link_x, link_y, enemy->x(), enemy->y());
                if (d >= next_d) continue;
                if (std::find(struck.begin(), struck.end(), enemy.get()) != struck.end()) continue;
                next = &enemy;
                next_d = d;
            }
            if (!next) break;
            Enemy& linked = **next;
            struck.push_back(&linked);
            strike(linked, hit * factor);
            if (stun_time != 0.0) linked.apply_stun(stun_time * CHAIN_STUN_SHARE);
            shot.hits.push_back(*next);
            link_x = linked.x();
            link_y = linked.y();
        }
    }

    for (const auto& enemy : shot.hits) {
        if (!enemy->is_alive()) credit_kill(*enemy);
    }
    return shot;
}

void Tower::strike(Enemy& enemy, double raw) {
    // Measured on the hit points, not on take_damage's answer: that one
    // includes the overkill.
    const double before = enemy.hp();
    enemy.take_damage(raw, kind_->pierce);
    damage_dealt_ += before - enemy.hp();
}

void Tower::credit_kill(Enemy& enemy) {
    // Once per enemy, even if one attack listed it twice.
    if (enemy.killed_by().lock().get() == this) return;
    ++kills_;
    enemy.record_killer(weak_from_this());
}

void Tower::_mobile(double dt, const EnemyView& view) {
    if (!kind_->mobile) return;
    orbit_angle_ += kind_->orbit_speed * dt;

    if (kind_->chase) {
        const double limit = leash_ + 0.5 * range();
        const EnemyList& enemies = view.list();
        const Enemy* focus = nullptr;
        double focus_d = 0.0;
        view.near(pad_x_, pad_y_, limit, [&](std::size_t i) {
            const Enemy* enemy = enemies[i].get();
            if (!enemy->is_alive()) return;
            const double d = span(pad_x_, pad_y_, enemy->x(), enemy->y());
            if (d > limit) return;
            if (!focus || d < focus_d) {
                focus = enemy;
                focus_d = d;
            }
        });
        if (focus) {
            const double vx = focus->x() - home_x_;
            const double vy = focus->y() - home_y_;
            double length = std::sqrt(vx * vx + vy * vy);
            if (length == 0.0) length = 1.0;
            const double step = std::min(chase_speed_ * dt, length);
            double cx = home_x_ + vx / length * step;
            double cy = home_y_ + vy / length * step;
            const double from_pad = span(pad_x_, pad_y_, cx, cy);
            if (from_pad > leash_) {
                cx = pad_x_ + (cx - pad_x_) / from_pad * leash_;
                cy = pad_y_ + (cy - pad_y_) / from_pad * leash_;
            }
            home_x_ = cx;
            home_y_ = cy;
        } else {
            const double vx = pad_x_ - home_x_;
            const double vy = pad_y_ - home_y_;
            const double length = std::sqrt(vx * vx + vy * vy);
            if (length > HOME_TOLERANCE) {
                const double step = std::min(chase_speed_ * DRIFT_BACK_SHARE * dt, length);
                home_x_ += vx / length * step;
                home_y_ += vy / length * step;
            }
        }
    }

    const double radius = orbit_ * (1.0 + ORBIT_GROWTH_PER_RANGE_UP * up_.range);
    x_ = home_x_ + std::cos(orbit_angle_) * radius;
    y_ = home_y_ + std::sin(orbit_angle_) * radius * ORBIT_SQUASH;
}

}  // namespace orvel
