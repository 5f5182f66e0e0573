#pragma once
// Playing the own turns of a classic or quick match through the automation
// console, as a person does: tap the own dice when it may roll, tap an
// allowed token when the server offers moves.
#include <nlohmann/json.hpp>
#include <string>

#include "support/console_app.h"

namespace testing_support {

class TablePlayer {
  public:
    explicit TablePlayer(ConsoleApp& app, std::string screen = "ClassicLudoGamePlay")
        : app_(app), screen_(std::move(screen)) {}

    struct Step {
        enum Kind { None, Roll, Move } kind = None;
        int from = -1, to = -1;  // a move's cells
        std::string token;       // "<colour>Players[k]"
    };

    // The own token standing on a cell, as "<colour>Players[k]", or "".
    std::string OwnTokenOn(int pos, const std::string& colour) {
        for (int k = 0; k < 4; ++k) {
            const std::string name = colour + "Players[" + std::to_string(k) + "]";
            if (app_.Visible(screen_ + "/**/Spot " + std::to_string(pos) + "/" + name)) return name;
        }
        return "";
    }

    // One look at the table and the match state: rolls or moves when it is the own turn.
    Step Play() {
        Step step;
        nlohmann::json s = app_.State();
        if (!s.is_object() || s.value("playerTurnIndex", -1) != s.value("myPlayerIndex", -2))
            return step;
        const std::string dice = screen_ + "/**/manageRollingDice[3]";
        const bool waiting = s.value("waitingForMove", false);
        if (!waiting && app_.Get(dice).value("interactable", false) && app_.Visible(dice)) {
            if (app_.Ask("tap " + dice) == "ok") step.kind = Step::Roll;
        } else if (waiting && s["posiblePos"].is_array() && !s["posiblePos"].empty()) {
            step.from = s["posiblePos"][0];
            step.to = s["posiblePosDest"].is_array() && !s["posiblePosDest"].empty()
                          ? s["posiblePosDest"][0].get<int>()
                          : -1;
            step.token = OwnTokenOn(step.from, s.value("myColor", ""));
            if (!step.token.empty() &&
                app_.Ask("tap " + screen_ + "/**/Spot " + std::to_string(step.from) + "/" +
                         step.token) == "ok")
                step.kind = Step::Move;
        }
        return step;
    }

  private:
    ConsoleApp& app_;
    std::string screen_;
};

}  // namespace testing_support
