#include "kit/message.h"

#include "core/global_game_manager.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "ui/label.h"
#include "ui/texts.h"

namespace kit {

const char* ToneColorName(Tone tone) {
    switch (tone) {
        case Tone::Failure:
            return "red";
        case Tone::Success:
            return "green";
        case Tone::Neutral:
            return "white";
        case Tone::Highlight:
            return "theme_yellow";
    }
    return "white";
}

void ShowMessage(eng::Node* owner, ui::Label* label, const std::string& text, Tone tone,
                 double seconds, std::function<void()> then) {
    if (!label) return;
    if (auto* gm = GlobalGameManager::instance; gm && owner) {
        // The label runs its own message, so an older one's end cannot hide this one early; it
        // still stops with the screen, which owns the label.
        eng::Engine::Get().scheduler().StopOwnedBy(label);
        label->StartRoutine(
            gm->ShowPopUpTMP(label, text, ToneColorName(tone), seconds, std::move(then)));
        return;
    }
    label->SetActive(true);
    label->SetOutsideText(text);
    if (then) then();
}

void ShowMessage(eng::Node* owner, ui::Label* label, const char* text, Tone tone, double seconds,
                 std::function<void()> then) {
    ShowMessage(owner, label, std::string(ui::Tr(text ? text : "")), tone, seconds,
                std::move(then));
}

bool ShowProblem(eng::Node* owner, ui::Label* label, const char* problem, double seconds,
                 std::function<void()> then) {
    if (!problem) return false;
    ShowMessage(owner, label, problem, Tone::Failure, seconds, std::move(then));
    return true;
}

}  // namespace kit
