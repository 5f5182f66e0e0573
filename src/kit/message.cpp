/*
 * Shows a text on a label for a while, coloured by its tone. The two ShowMessage overloads differ
 * in whether the text counts as the app's own, and both end in Show, which leaves the timing to
 * the app manager's routine or, without one, just sets the text. ShowProblem is the same path
 * behind a null test.
 */
#include "kit/message.h"

#include "core/global_game_manager.h"
#include "engine/check.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "ui/label.h"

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
    // Reached only by a value outside the enum, as each named tone returns above.
    return "white";
}

namespace {

void Show(eng::Node* owner, ui::Label* label, const std::string& text, bool appText, Tone tone,
          double seconds, std::function<void()> then) {
    ENG_CHECK(label);
    if (auto* gm = GlobalGameManager::instance; gm && owner) {
        // The label runs its own message, so an older one's end cannot hide this one early; it
        // still stops with the screen, which owns the label.
        eng::Engine::Get().scheduler().StopOwnedBy(label);
        label->StartRoutine(
            gm->ShowPopUpTMP(label, text, ToneColorName(tone), seconds, std::move(then), appText));
        return;
    }
    // Nothing is timed on this path: `tone` and `seconds` go unused, and `then` runs straight away
    // with the text still showing.
    label->SetActive(true);
    if (appText)
        label->SetText(text);
    else
        label->SetOutsideText(text);
    if (then) then();
}

}  // namespace

void ShowMessage(eng::Node* owner, ui::Label* label, const std::string& text, Tone tone,
                 double seconds, std::function<void()> then) {
    Show(owner, label, text, false, tone, seconds, std::move(then));
}

void ShowMessage(eng::Node* owner, ui::Label* label, const char* text, Tone tone, double seconds,
                 std::function<void()> then) {
    // A null text becomes an empty one, since a std::string must not be built from null.
    Show(owner, label, text ? text : "", true, tone, seconds, std::move(then));
}

bool ShowProblem(eng::Node* owner, ui::Label* label, const char* problem, double seconds,
                 std::function<void()> then) {
    if (!problem) return false;
    ShowMessage(owner, label, problem, Tone::Failure, seconds, std::move(then));
    return true;
}

}  // namespace kit
