/*
 * Lays a bar and a full-size blocker over the table and ties the bar to a running replay. The
 * constructor builds the frame with no replay attached; Follow then hands one over, shows its
 * speed and waits for its end to change the status text. The speed button writes to the replay and
 * reads the speed back for its caption, so the replay holds the only copy of that value. Closing
 * is left to the derived class.
 */
#include "lobby/replay_overlay.h"

#include <cstdio>

#include "engine/engine.h"
#include "kit/screen.h"
#include "match/match_replay.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/theme.h"

namespace th = ui::theme;

ReplayOverlay::ReplayOverlay(std::string name) : eng::Node(std::move(name)) {
    // Laid out like a screen layer: 720 wide, centred, as tall as the screen.
    rect.anchorMin = {0.5f, 0};
    rect.anchorMax = {0.5f, 1};
    rect.sizeDelta = {eng::Engine::kRefWidth, 0};
    // The table beneath plays by itself: no tap reaches it.
    th::MakeBlocker(this, "Blocker", {0, 0, 0, 0});
    // Built after the blocker, so the bar lies above it and its buttons still get their taps.
    BuildBar();
    // Close() is pure virtual here; it is only named inside callbacks, never called while the
    // constructor runs.
    Own(eng::Engine::Get().OnBackKey([this] { Close(); }));
}

void ReplayOverlay::BuildBar() {
    auto* bar = th::MakePanel(this, "ReplayBar", {16, 12, 688, 76}, th::kBackgroundTop, 38);
    bar->SetBorder(th::kGold, 2);
    auto* pill = th::MakePanel(bar, "Marker", {10, 10, 168, 56}, th::kGold, 28);
    pill->SetGradient(th::kGoldLight, th::kGold);
    th::MakePanel(pill, "Dot", {18, 20, 16, 16}, eng::Color::Rgb(0xD3, 0x2F, 0x2F), 8);
    th::MakeLabel(pill, "Text", "REPLAY", {38, 0, 124, 56}, 28, th::kTextOnGold)->SetBold(true);
    status_ = th::MakeLabel(bar, "replayStatusText", "PLAYING", {192, 8, 244, 34}, 24, th::kWhite,
                            ui::TextAlign::Left);
    status_->SetBold(true);
    // The bar covers the table's header; the room code stays readable here.
    room_ =
        th::MakeLabel(bar, "roomText", "", {192, 40, 244, 28}, 19, th::kMuted, ui::TextAlign::Left);
    // x1, x2, x4 and round again: a long match need not be watched at its own pace.
    auto* speed = th::MakeButton(bar, "speed", "x1", {442, 10, 78, 56}, ui::ButtonStyle::Secondary);
    speedCaption_ = dynamic_cast<ui::Label*>(speed->Child("Text"));
    speed->SetOnClick([this] {
        kit::PlayButtonSound();
        // Until Follow has been given a replay, a tap makes its sound and changes nothing.
        if (!replay_) return;
        // Doubles up to 4 and then starts over: 1, 2, 4, 1.
        replay_->SetSpeed(replay_->Speed() >= 4 ? 1 : replay_->Speed() * 2);
        ShowSpeed();
    });
    auto* close = th::MakeButton(bar, "close", "CLOSE", {528, 10, 150, 56}, ui::ButtonStyle::Ghost);
    close->SetOnClick([this] {
        kit::PlayButtonSound();
        Close();
    });
}

void ReplayOverlay::ShowSpeed() {
    if (!speedCaption_ || !replay_) return;
    char speed[16];
    // "%g" drops trailing zeros, so 2.0 reads "x2" and 0.5 would read "x0.5".
    std::snprintf(speed, sizeof speed, "%g", replay_->Speed());
    speedCaption_->SetText(ui::Fmt("x{0}", {speed}));
}

void ReplayOverlay::Follow(MatchReplay* replay) {
    replay_ = replay;
    if (!replay) return;
    ShowSpeed();
    replay->onFinished = [this] {
        // Zero means the script was not cut short; any other value is the line shown in the
        // status.
        const int cut = replay_ ? replay_->Script().stoppedAt : 0;
        if (status_)
            status_->SetText(cut ? ui::Fmt("STOPPED AT LINE {0}", {std::to_string(cut)})
                                 : ui::AppText{"REPLAY ENDED", {}});
    };
}

void ReplayOverlay::SetRoomCode(const std::string& matchId) {
    if (room_ && !matchId.empty()) room_->SetText(ui::Fmt("ROOM CODE {0}", {matchId}));
}
