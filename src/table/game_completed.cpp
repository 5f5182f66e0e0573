#include "table/game_completed.h"

#include "kit/form.h"
#include "table/exit_screens_look.h"
#include "table/leave_match.h"
#include "ui/image.h"

GameCompleted::GameCompleted() : Screen("GameCompleted") {}

void GameCompleted::OnClickOnButton(const std::string& buttonName) {
    kit::PlayButtonSound();
    if (buttonName == "home") leave_match::LeaveFinishedMatch();
}

std::unique_ptr<eng::Node> BuildGameCompletedScreen() {
    auto screen = kit::MakeScreen<GameCompleted>();
    GameCompleted* c = screen.get();
    kit::Form f{[c](const std::string& name) { c->OnClickOnButton(name); }};
    constexpr float m = 90;
    const float y = exit_look::ButtonsTop(m), h = y + kit::kButtonH + 40;
    auto d = exit_look::BuildDialog(c, h, exit_look::Glyph::Flag, "Title", "Match Completed",
                                    "Message", "This match is over. Thanks for playing!", m);
    f.PrimaryButton(d.card, "home", "BACK TO LOBBY",
                    {kit::kInnerX, y, exit_look::kDialogW - 2 * kit::kInnerX, kit::kButtonH});
    return screen;
}
