// The coming wave's forecast in the game: asked for off the frame a moment
// after the player changes the defence in a countdown, collected when ready,
// shown or hidden with V.

#include "app/app.hpp"
#include "game/forecast.hpp"

namespace orvel {

namespace {

// Frame time between the player's last change and the request: a burst of
// builds asks once.
constexpr double FORECAST_DELAY = 0.15;

}  // namespace

bool forecast_shown_by_default(Difficulty level) { return level != Difficulty::hard; }

void App::_toggle_forecast() {
    settings_.forecast = !ui.show_forecast;
    ui.show_forecast = *settings_.forecast;
    toast(std::string(tr(ui.show_forecast ? FORECAST_SHOWN_TOAST : FORECAST_HIDDEN_TOAST)));
    _save_settings(true);
}

void App::_update_forecast(double dt) {
    ui.show_forecast = settings_.forecast.value_or(forecast_shown_by_default(state->difficulty()));
    const bool countdown = !replay_ && !ui.resume_offer && state->playing() && state->wm().in_intermission;
    if (!countdown || !ui.show_forecast) {
        if (forecast_basis_) forecaster_.cancel();
        forecast_basis_.reset();
        forecast_due_in_.reset();
        ui.forecast.reset();
        ui.wave_routes = {};
        return;
    }
    const ForecastBasis basis{state.get(), state->log().seed, state->wm().current, state->log().commands.size()};
    if (basis != forecast_basis_) {
        // In the same countdown the old forecast stays in sight, marked as
        // being worked out again.
        const bool same_countdown = forecast_basis_ && forecast_basis_->game == basis.game &&
                                    forecast_basis_->seed == basis.seed && forecast_basis_->wave == basis.wave;
        forecast_basis_ = basis;
        ui.wave_routes = next_wave_routes(*state);
        if (same_countdown && ui.forecast) {
            ui.forecast->current = false;
        } else {
            ui.forecast.reset();
        }
        forecast_due_in_ = same_countdown ? FORECAST_DELAY : 0.0;
    }
    if (forecast_due_in_) {
        *forecast_due_in_ -= dt;
        if (*forecast_due_in_ <= 0.0) {
            forecast_due_in_.reset();
            forecaster_.request(state->log(), ++forecast_asked_);
        }
    }
    if (std::optional<Forecaster::Answer> answer = forecaster_.take(); answer && answer->asked == forecast_asked_) {
        if (answer->forecast) {
            ui.forecast = ShownForecast{*answer->forecast, true};
        } else {
            ui.forecast.reset();
        }
    }
}

}  // namespace orvel
