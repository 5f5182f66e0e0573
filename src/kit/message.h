#pragma once
// Short-lived messages on a screen's label, in a typed tone:
//
//   kit::ShowMessage(this, errorText, "Password changed", kit::Tone::Success, 2.5);
//   if (kit::ShowProblem(this, errorText, kit::MobileProblem(mobile))) return;  // red, 1.5 s
//
// The message shows at once and hides after `seconds` (GlobalGameManager::ShowPopUpTMP, run
// as a routine of `owner`, so it stops with the screen). Without the app manager the text
// simply stays.
#include <functional>
#include <string>

namespace eng {
class Node;
}
namespace ui {
class Label;
}

namespace kit {

enum class Tone { Failure, Success, Neutral, Highlight };

// How long a failed input check shows.
inline constexpr double kProblemSeconds = 1.5;

// The colour name ShowPopUpTMP knows for the tone: "red", "green", "white", "theme_yellow".
const char* ToneColorName(Tone tone);

// `then` runs once the message has gone (for a button that comes back with it).
// A text from outside (the server's words, a transport error) is shown as it came.
void ShowMessage(eng::Node* owner, ui::Label* label, const std::string& text, Tone tone,
                 double seconds, std::function<void()> then = nullptr);
// One of the app's own texts (a literal, a validation rule's text): shown in the player's
// language.
void ShowMessage(eng::Node* owner, ui::Label* label, const char* text, Tone tone, double seconds,
                 std::function<void()> then = nullptr);

// Shows a failed check (a validation rule's text, translated) in red for kProblemSeconds; false,
// showing nothing, when `problem` is null.
bool ShowProblem(eng::Node* owner, ui::Label* label, const char* problem,
                 double seconds = kProblemSeconds, std::function<void()> then = nullptr);

}  // namespace kit
