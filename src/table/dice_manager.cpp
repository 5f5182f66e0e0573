#include "table/dice_manager.h"

#include <cmath>

#include "core/sound_manager.h"
#include "engine/engine.h"
#include "engine/renderer.h"
#include "engine/tween.h"
#include "match/socket_controller_core.h"
#include "table/game_manager.h"
#include "table/panel_controller.h"
#include "table/table_look.h"
#include "ui/label.h"

namespace {

// Pip places on a 3 x 3 lattice, per face.
constexpr int kPips[6][7][2] = {
    {{1, 1}},
    {{0, 0}, {2, 2}},
    {{0, 0}, {1, 1}, {2, 2}},
    {{0, 0}, {2, 0}, {0, 2}, {2, 2}},
    {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}},
    {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}},
};
constexpr int kPipCount[6] = {1, 2, 3, 4, 5, 6};

}  // namespace

void DiceFace::DrawFace(eng::Renderer& r, const eng::Affine& w, const eng::Rect& b, int face,
                        float alpha, bool dim) {
    const float radius = b.w * 0.22f;
    // The soft shadow stays upright while the dice tumbles: a blob's shadow hardly turns, and
    // a turned glow costs the triangle rasteriser every pixel.
    const eng::Rect shadow{b.x - b.w * 0.12f, b.y + b.h * 0.05f, b.w * 1.24f, b.h * 1.2f};
    const eng::Vec2 mid{shadow.x + shadow.w / 2, shadow.y + shadow.h / 2}, at = w.Apply(mid);
    const float k = w.ScaleFactor();
    r.FillGlow({k, 0, 0, k, at.x - k * mid.x, at.y - k * mid.y}, shadow, {0, 0, 0, 0.45f * alpha});
    r.FillRect(w, {b.x, b.y + b.h * 0.05f, b.w, b.h}, {0.62f, 0.6f, 0.7f, alpha}, radius);
    r.FillGradient(w, b, {1, 1, 1, alpha}, {0.9f, 0.9f, 0.94f, alpha}, radius);
    const int f = face < 1 ? 1 : face > 6 ? 6 : face;
    const eng::Color pip = f == 1 ? eng::Color{0.86f, 0.12f, 0.16f, alpha}
                                  : eng::Color{0.1f, 0.08f, 0.22f, alpha * (dim ? 0.5f : 1.f)};
    const float cell = b.w / 3.6f;
    const float d = f == 1 ? b.w * 0.26f : b.w * 0.18f;
    for (int i = 0; i < kPipCount[f - 1]; ++i) {
        const float cx = b.x + b.w * 0.5f + (kPips[f - 1][i][0] - 1) * cell;
        const float cy = b.y + b.h * 0.5f + (kPips[f - 1][i][1] - 1) * cell;
        r.FillEllipse(w, {cx - d / 2, cy - d / 2, d, d}, pip);
    }
}

void DiceFace::Draw(eng::Renderer& r, const eng::Affine& world, float opacity) {
    DrawFace(r, world, LocalRect(), face, opacity, dim);
}

// ---------------------------------------------------------------- DiceManager

DiceManager::DiceManager(Panel_Controller* table, int s)
    : ui::Button("manageRollingDice[" + std::to_string(s) + "]"), seat(s), table_(table) {
    rect.sizeDelta = {64, 64};
    rend = Add<DiceFace>("rend");
    rend->rect.anchorMin = {0, 0};
    rend->rect.anchorMax = {1, 1};
    rend->rect.sizeDelta = {0, 0};
    rend->face = 6;
    // On the dice's foot below its lowest pips (about 87 % down the face), so every pip of the
    // rolled face stays in view: a six with its bottom row hidden reads as a four.
    auto* note = Add<eng::Node>("noMove");
    note->rect.anchorMin = note->rect.anchorMax = {0.5f, 1};
    note->rect.sizeDelta = {104, 22};
    note->rect.anchoredPosition = {0, 4};  // and inside the player's panel below
    noMoveText = note->Add<ui::Label>("noMoveText");
    noMoveText->rect.anchorMin = {0, 0};
    noMoveText->rect.anchorMax = {1, 1};
    noMoveText->rect.sizeDelta = {0, 0};
    noMoveText->SetText("No move");
    noMoveText->SetFontSize(17);
    noMoveText->SetBold(true);
    noMoveText->SetFitWidth(true);  // one line in the pill, in every language
    noMoveText->SetColor(eng::Color{1, 1, 1, 1});
    note->SetActive(false);
    instance = this;
}

void DiceManager::ShowNoMove(bool on) {
    if (auto* note = Child("noMove")) note->SetActive(on);
}

void DiceManager::OnDestroy() {
    if (instance == this) instance = nullptr;
    ui::Button::OnDestroy();
}

void DiceManager::OnTap() {
    OnClickDice();
}

void DiceManager::OnClickDice() {
    auto* client = table_ ? table_->Client() : nullptr;
    if (!client) return;
    if (client->playerTurnIndex != client->myPlayerIndex) {
        table_->PlaySound(static_cast<int>(SoundType::NotYourTurnSound));
        return;
    }
    if (client->waitingForMove || client->pickAwaitingAnswer) return;
    table_->Policy().RollDice();
    // The own dice (seat 3, the seat of the player on turn) until ShowDice offers the next roll.
    if (auto* gm = table_->gameManager; gm && client->swapIndex >= 0 && client->swapIndex < 4)
        if (auto* own = gm->manageRollingDice[static_cast<std::size_t>(client->swapIndex)])
            own->SetInteractable(false);
}

eng::Routine DiceManager::DiceTime(int diceValue, std::function<void(int)> action) {
    if (table_) table_->PlayRollSound();
    rend->rect.rotation = 0;
    eng::TweenHandle turn{};
    for (int face = 1; face <= 6; ++face) {
        turn = eng::TweenRotation(rend, rend->rect.rotation - 360.f, 0.1);
        rend->face = face;
        co_await eng::Wait(0.1);
        rend->face = diceValue;
    }
    eng::Engine::Get().tweens().Stop(turn);
    rend->rect.rotation = 0;
    if (diceValue == 6 && table_) table_->PlaySixEffect(this);
    if (action) action(diceValue);
}

void DiceManager::Draw(eng::Renderer& r, const eng::Affine& world, float opacity) {
    if (auto* note = Child("noMove"); note && note->IsActiveSelf()) {
        // A dark pill under the note's text, drawn before the face so the face stays on top.
        const eng::Rect b = LocalRect();
        const eng::Rect pill{b.x + b.w / 2 - 52, b.y + b.h - 12, 104, 28};
        r.FillRect(world, pill, eng::Color{0.55f, 0.1f, 0.14f, 0.95f * opacity}, 14);
        r.StrokeRect(world, pill, eng::Color{1, 1, 1, 0.8f * opacity}, 1.5f, 14);
    }
    // A gold halo marks the dice that is to be rolled now.
    if (IsInteractable()) {
        const eng::Rect b = LocalRect();
        // The pulse counts from the offer, so a replayed table pulses as the live one did. It
        // breathes (a frame every frame) only on the player's own roll: an opponent's dice
        // keeps a still halo, and the table rests while they think.
        const auto* client = table_ ? table_->Client() : nullptr;
        const bool own = client && client->playerTurnIndex == client->myPlayerIndex;
        float beat = 1;
        if (own) {
            const double t = eng::Engine::Get().clock().Time() - offeredAt_;
            eng::Engine::Get().RequestFrame();
            beat = 0.5f + 0.5f * static_cast<float>(std::sin(t * 6.0));
        }
        const float grow = 0.3f + 0.12f * beat;
        // Light round the dice's edge, not a blob behind it: it reads at a glance.
        r.FillHalo(world, b, {1.f, 0.84f, 0.25f, (0.6f + 0.35f * beat) * opacity}, b.w * 0.22f,
                   b.w * grow * 0.6f);
        r.StrokeRect(world, {b.x - 6, b.y - 6, b.w + 12, b.h + 12},
                     {1.f, 0.86f, 0.3f, (0.6f + 0.4f * beat) * opacity}, 3, b.w * 0.3f);
    }
}

void DiceManager::Offer() {
    SetInteractable(true);
    offeredAt_ = eng::Engine::Get().clock().Time();
}

// ---------------------------------------------------------------- Dice

Dice::Dice(std::string name) : ui::Button(std::move(name)) {
    rect.sizeDelta = {80, 80};
    rend = Add<DiceFace>("rend");
    rend->rect.anchorMin = {0, 0};
    rend->rect.anchorMax = {1, 1};
    rend->rect.sizeDelta = {0, 0};
}

void Dice::OnTap() {
    StartRoutine(RollTheDice());
}

eng::Routine Dice::RollTheDice() {
    std::uniform_int_distribution<int> d(1, 6);
    for (int i = 0; i < 21; ++i) {
        rend->face = d(rng_);
        co_await eng::Wait(0.05);
    }
}
