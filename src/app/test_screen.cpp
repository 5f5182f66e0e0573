// A screen that shows the toolkit working, opened with --test-screen instead
// of the app (the console's own tests and screenshots use it).
#include "app/test_screen.h"

#include <memory>

#include "engine/engine.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/input_field.h"
#include "ui/label.h"
#include "ui/theme.h"
#include "ui/toggle.h"

namespace {

// Each call adds a new dialog to the given layer. The blocker goes in before the card, and both
// are children of the dialog node.
void OpenDialog(eng::Node& layer5) {
    auto* dialog = layer5.Add<eng::Node>("Dialog");
    ui::Stretch(dialog);
    ui::MakeBlocker(dialog, "Backdrop");
    auto* card = ui::MakePanel(dialog, "Card", {110, 480, 500, 320});
    ui::MakeLabel(card, "titleText", "A dialog", {0, 40, 500, 60}, ui::theme::kTitleSize,
                  ui::theme::kGold);
    auto* close = ui::MakeButton(card, "close", "CLOSE", {100, 200, 300, 90});
    // The whole dialog node is destroyed, not just the card, or the backdrop would stay behind and
    // go on blocking the screen.
    close->SetOnClick([dialog] { dialog->Destroy(); });
}

}  // namespace

// Sets up five stretched layers under one menu node, puts the gallery on the first and opens
// dialogs on the fifth. The nodes belong to the tree, so the raw pointers here and in the handlers
// own nothing.
void BuildTestScreen(eng::Engine& engine) {
    eng::Node& root = engine.root();
    auto* menu = root.Add<eng::Node>("MainMenu");
    ui::Stretch(menu);
    ui::MakeBackground(menu);
    eng::Node* layers[5];
    for (int i = 0; i < 5; ++i) {
        // The index starts at 0 and the names at 1, so layers[4] is LAYER5.
        layers[i] = menu->Add<eng::Node>("LAYER" + std::to_string(i + 1));
        ui::Stretch(layers[i]);
    }

    auto* screen = layers[0]->Add<eng::Node>("TestScreen");
    ui::Stretch(screen);
    ui::MakeLabel(screen, "titleText", "Toolkit test", {0, 80, 720, 70}, ui::theme::kTitleSize,
                  ui::theme::kGold)
        ->SetBold(true);
    auto* card = ui::MakePanel(screen, "Card", {60, 190, 600, 220});
    // The escapes are UTF-8 bytes, one three-byte and one four-byte character, so the label is
    // tried with text beyond ASCII.
    ui::MakeLabel(card, "priceText", "\xE2\x82\xB9 250 \xF0\x9F\x98\x80", {0, 20, 600, 110}, 72);
    // The doubled backslash keeps the escape as ten plain characters, so the label receives the
    // raw sequence along with the size tag.
    ui::MakeLabel(card, "chatText", "<size=24>chat:</size> nice \\U0001F44D", {0, 135, 600, 60});
    // Starts empty and is the shared output of the handlers below, which keep this pointer and so
    // need the label to live as long as they do.
    auto* status = ui::MakeLabel(screen, "statusText", "", {60, 430, 600, 50},
                                 ui::theme::kSmallSize, ui::theme::kMuted);

    auto* play = ui::MakeButton(screen, "play", "PLAY", {160, 500, 400, 100});
    // The count must outlive this function, so the click handler holds it through a shared
    // pointer. It is raised before it is printed, so the first click shows "played 1".
    auto taps = std::make_shared<int>(0);
    play->SetOnClick([status, taps] { status->SetText("played " + std::to_string(++*taps)); });

    auto* locked =
        ui::MakeButton(screen, "locked", "LOCKED", {160, 620, 400, 80}, ui::ButtonStyle::Secondary);
    locked->SetInteractable(false);

    auto* sound = ui::MakeToggle(screen, "soundToggle", "Sound", {160, 720, 400, 60});
    sound->onValueChanged = [status](const std::string& name, bool on) {
        status->SetText(name + (on ? " on" : " off"));
    };

    auto* name = ui::MakeInput(screen, "nameInput", "Your name", {160, 800, 400, 90});
    name->SetCharacterLimit(12);
    name->onEndEdit = [status](const std::string& text) { status->SetText("name: " + text); };
    auto* amount = ui::MakeInput(screen, "amountInput", "Amount", {160, 910, 400, 90},
                                 ui::ContentType::IntegerNumber);
    amount->onEndEdit = [status](const std::string& text) { status->SetText("amount: " + text); };

    auto* timer = screen->Add<ui::Image>("timerRing");
    ui::Place(timer, {300, 1030, 120, 120});
    timer->SetColor(ui::theme::kGold);
    timer->SetFillRadial(true);
    timer->SetRingInnerRatio(0.78f);
    timer->SetFillAmount(0.65f);
    // Half of the 120 side, which makes the square box round.
    timer->SetCornerRadius(60);

    // The handler captures this single pointer, since the layers array is a local that ends with
    // the function.
    eng::Node* l5 = layers[4];
    auto* open =
        ui::MakeButton(screen, "dialog", "DIALOG", {160, 1170, 400, 80}, ui::ButtonStyle::Ghost);
    open->SetOnClick([l5] { OpenDialog(*l5); });
}
