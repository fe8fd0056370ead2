#pragma once
// What happens inside a game, queued as events for the application to turn
// into sounds, particles, floating texts and toasts.
//
// A GameEvent carries its `type` (the lower-case name the game uses, as an
// enum and as text), its time stamp `t` and one payload struct per type.
// Read it with a switch on `type` and `get<...>()`, or with std::visit:
//
//     for (const GameEvent& ev : state.drain_events()) {
//         switch (ev.type) {
//         case EventType::enemy_killed: {
//             const auto& e = ev.get<EnemyKilledEvent>();
//             float_text(e.enemy->x, e.enemy->y, e.gold);
//             break;
//         }
//         ...
//         }
//     }
//
// Payloads refer to towers, enemies and barricades through shared pointers,
// so an object removed from its list stays readable while its event is held.

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>

namespace orvel {

class Tower;
class Enemy;
class Barricade;

// Event types, in the names the game uses.
enum class EventType {
    tower_placed,
    barricade_placed,
    enemy_killed,
    museum_damage,
    wave_start,
    wave_cleared,
    gameover,
    victory,
    tower_shot,
};

// "enemy_killed" and so on.
constexpr std::string_view event_type_name(EventType type) {
    switch (type) {
    case EventType::tower_placed: return "tower_placed";
    case EventType::barricade_placed: return "barricade_placed";
    case EventType::enemy_killed: return "enemy_killed";
    case EventType::museum_damage: return "museum_damage";
    case EventType::wave_start: return "wave_start";
    case EventType::wave_cleared: return "wave_cleared";
    case EventType::gameover: return "gameover";
    case EventType::victory: return "victory";
    case EventType::tower_shot: return "tower_shot";
    }
    return "";
}

// A tower was bought and placed.
struct TowerPlacedEvent {
    static constexpr EventType type = EventType::tower_placed;
    std::shared_ptr<Tower> tower;
    int cost = 0;  // gold paid
};

// A barricade was bought and placed.
struct BarricadePlacedEvent {
    static constexpr EventType type = EventType::barricade_placed;
    std::shared_ptr<Barricade> barricade;
};

// An enemy died of damage and its reward was paid.
struct EnemyKilledEvent {
    static constexpr EventType type = EventType::enemy_killed;
    std::shared_ptr<Enemy> enemy;
    int gold = 0;  // gold paid, combo bonus included
};

// Enemies reached the museum.
struct MuseumDamageEvent {
    static constexpr EventType type = EventType::museum_damage;
    int amount = 0;  // hit points taken (1, 2, 3 or 5), even past the hit points left
};

// A wave began: by its countdown (early <= 0, nothing paid, no interest) or
// by the player's early start (early bonus and interest paid).
struct WaveStartEvent {
    static constexpr EventType type = EventType::wave_start;
    int wave = 0;
    int count = 0;
    int early = 0;
    std::optional<int> interest;  // present only for the early start
};

// The last enemy of a wave is gone.
struct WaveClearedEvent {
    static constexpr EventType type = EventType::wave_cleared;
    int wave = 0;
};

// The museum has fallen.
struct GameoverEvent {
    static constexpr EventType type = EventType::gameover;
    int score = 0;
    int wave = 0;  // the wave manager's current wave
};

// The last wave is cleared.
struct VictoryEvent {
    static constexpr EventType type = EventType::victory;
    int score = 0;
};

// One attack of a tower (the application takes the full Shot from the
// TickResult instead).
struct TowerShotEvent {
    static constexpr EventType type = EventType::tower_shot;
    std::shared_ptr<Tower> tower;
    std::shared_ptr<Enemy> target;
    bool contact = false;
};

// One alternative per EventType, in the enum's order.
using EventPayload = std::variant<TowerPlacedEvent, BarricadePlacedEvent, EnemyKilledEvent, MuseumDamageEvent,
                                  WaveStartEvent, WaveClearedEvent, GameoverEvent, VictoryEvent, TowerShotEvent>;

// Keeps the variant and the enum in step.
template <std::size_t I = 0>
constexpr bool payload_order_matches() {
    if constexpr (I == std::variant_size_v<EventPayload>) {
        return true;
    } else {
        return static_cast<std::size_t>(std::variant_alternative_t<I, EventPayload>::type) == I &&
               payload_order_matches<I + 1>();
    }
}
static_assert(payload_order_matches());

template <class T>
concept GameEventPayload = requires { T::type; } && std::is_constructible_v<EventPayload, T>;

struct GameEvent {
    EventType type = EventType::tower_placed;
    double t = 0.0;  // the game's time when the event was queued
    EventPayload payload;

    GameEvent() = default;
    template <GameEventPayload P>
    GameEvent(double stamp, P data) : type(P::type), t(stamp), payload(std::move(data)) {}

    std::string_view type_name() const { return event_type_name(type); }

    // The payload as its struct; `is<...>()` tells whether it is that one.
    template <GameEventPayload P>
    bool is() const { return std::holds_alternative<P>(payload); }
    template <GameEventPayload P>
    const P& get() const { return std::get<P>(payload); }
    template <GameEventPayload P>
    const P* get_if() const { return std::get_if<P>(&payload); }
};

}  // namespace orvel
