#pragma once
// The four money figures (wallet total, deposited, bonus, winnings) have one source, the user
// record: every answer that carries them goes into it, and every screen that shows one follows
// it. Amounts show as the rupee sign followed by the server's text, unformatted.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "core/player_game_details.h"
#include "engine/math.h"
#include "kit/rest_call.h"

namespace eng {
class Node;
}
namespace ui {
class Label;
}

namespace kit {

inline constexpr const char* kRupee = "\xE2\x82\xB9";

// "₹" followed by the server's text.
std::string Rupees(const std::string& amount);

// A profile answer's "userData": the figures it carries go into the record (one it lacks, or of
// the wrong kind, stays as it was), which is stored when one changed; every follower hears of it.
void ApplyBalances(const nlohmann::json& userData);

// GETs the profile for its figures. `call` (may be null) keeps one out at a time; the answer
// belongs to `owner`. A failure changes nothing and shows nothing.
void RefreshBalances(eng::Node* owner, RestCall* call, const char* logTag);

// Calls `show` now and each time the figures change, for as long as `screen` lives.
void FollowBalances(eng::Node* screen, std::function<void()> show);

// The record's figure ("" when unset).
const std::string& RecordFigure(OptText PlayerGameDetails::*figure);
// The wallet total: the app-wide balance, else the record's, else "".
std::string WalletFigure();
// A figure as a balance label shows it: one not known yet is "--", never a blank or "0" (a
// player who reads an empty wallet before the profile answers may pay again).
std::string ShownFigure(const std::string& figure);

// A figure beside its own rupee sign: the gold sign label, then the figure label (returned, named
// `name`) at its right, both `size` high in `box` of `parent`. The figure is outside text.
ui::Label* RupeeFigure(eng::Node* parent, const std::string& name, const eng::Rect& box,
                       float size);

}  // namespace kit
