/*
 * Builds the dialog for a match that is over and sends its button press, by name, through the
 * form's callback to leave_match, which picks the screen to go back to.
 */
#include "table/game_completed.h"

#include "kit/form.h"
#include "table/exit_screens_look.h"
#include "table/leave_match.h"
#include "ui/layout.h"

GameCompleted::GameCompleted() : Screen("GameCompleted") {}

void GameCompleted::OnClickOnButton(const std::string& buttonName) {
    kit::PlayButtonSound();
    if (buttonName == "home") leave_match::LeaveFinishedMatch();
}

std::unique_ptr<eng::Node> BuildGameCompletedScreen() {
    auto screen = kit::MakeScreen<GameCompleted>();
    GameCompleted* c = screen.get();
    // The callback keeps a bare pointer to the screen, so it is valid only while the screen lives.
    kit::Form f{[c](const std::string& name) { c->OnClickOnButton(name); }};
    auto d = exit_look::BuildDialog(c, exit_look::Glyph::Flag, "Title", "Match Completed",
                                    "Message", "This match is over. Thanks for playing!");
    f.PrimaryButton(d.card, "home", "BACK TO LOBBY");
    return screen;
}
