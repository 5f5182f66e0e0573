#include "ui/input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/sdl_events.h"
#include "support/test_app.h"
#include "ui/button.h"
#include "ui/canvas_group.h"
#include "ui/image.h"
#include "ui/input_field.h"
#include "ui/layout.h"
#include "ui/scroll_view.h"
#include "ui/theme.h"
#include "ui/toggle.h"

using testing_support::TestApp;

namespace {

// Two layers like the screen manager's: LAYER1 below LAYER2.
struct Screens : ::testing::Test {
    // Must stay the first member: the initialisers of both layers call Layer(), which adds to this
    // app's root. The layers are also created in declaration order, which puts LAYER2 over LAYER1.
    TestApp app;
    eng::Node* layer1 = Layer("LAYER1");
    eng::Node* layer2 = Layer("LAYER2");
    std::vector<std::string> clicks;

    eng::Node* Layer(const char* name) {
        auto* l = app.Root().Add<eng::Node>(name);
        ui::Stretch(l);
        return l;
    }
    ui::Button* Button(eng::Node* parent, const std::string& name, const eng::Rect& box) {
        auto* b = ui::MakeButton(parent, name, name, box);
        // The name is captured by value because callers pass temporaries such as "row" +
        // std::to_string(i), which are gone by the time of a click.
        b->SetOnClick([this, name] { clicks.push_back(name); });
        return b;
    }
};

}  // namespace

TEST_F(Screens, TapsHonourLayersBlockersAndInteractable) {
    auto* below = Button(layer1, "below", {0, 0, 720, 1280});
    auto* dialog = layer2->Add<eng::Node>("Dialog");
    ui::Stretch(dialog);
    auto* backdrop = ui::MakeBlocker(dialog, "Backdrop");
    backdrop->rect.anchorMax = {1, 0.5f};  // covers the top half only
    // Added after the backdrop, so it lies over it: (200, 150) is inside both, and the button gets
    // the tap.
    auto* ok = Button(dialog, "ok", {100, 100, 200, 100});

    EXPECT_EQ(ui::TapAt({200, 150}), ok);
    EXPECT_EQ(ui::TapAt({600, 300}), backdrop);  // the backdrop stops it
    EXPECT_EQ(ui::TapAt({600, 900}), below);
    EXPECT_EQ(clicks, (std::vector<std::string>{"ok", "below"}));

    // A control that is not interactable keeps the tap from what is under it and does nothing.
    clicks.clear();
    ok->SetInteractable(false);
    EXPECT_EQ(ui::TapAt({200, 150}), ok);
    // Hidden things take nothing; a group that lets taps through passes them on.
    dialog->SetActive(false);
    EXPECT_EQ(ui::TapAt({200, 150}), below);
    dialog->SetActive(true);
    auto* group = layer2->Add<ui::CanvasGroup>("group");
    ui::Stretch(group);
    dialog->SetParent(group);
    group->blocksRaycasts = false;
    // The same point hit the backdrop earlier. With the dialog now inside the group, one flag on
    // the group lets the tap through the whole subtree.
    EXPECT_EQ(ui::TapAt({600, 300}), below);
    EXPECT_EQ(clicks, (std::vector<std::string>{"below", "below"}));
}

TEST_F(Screens, TapByNodeAnswersWhy) {
    auto* play = Button(layer1, "play", {100, 100, 200, 100});
    auto* hidden = Button(layer1, "hidden", {100, 300, 200, 100});
    hidden->SetActive(false);
    auto* locked = Button(layer1, "locked", {100, 500, 200, 100});
    locked->SetInteractable(false);
    auto* offscreen = Button(layer1, "far", {800, 100, 100, 100});
    auto* group = layer1->Add<ui::CanvasGroup>("faded");
    ui::Stretch(group);
    group->interactable = false;
    // The button's own flag stays on; the refusal expected below comes from the group above it.
    auto* inGroup = Button(group, "inGroup", {100, 700, 200, 100});

    struct Case {
        ui::Button* button;
        bool ok;
        std::string reason;
    } cases[] = {{play, true, ""},
                 {hidden, false, "hidden"},
                 {locked, false, "not interactable"},
                 {offscreen, false, "off screen"},
                 {inGroup, false, "not interactable"}};
    for (auto& c : cases) {
        ui::TapResult r = ui::Tap(c.button);
        EXPECT_EQ(r.ok, c.ok) << c.button->Name();
        EXPECT_EQ(r.reason, c.reason) << c.button->Name();
    }
    EXPECT_FALSE(ui::Tap(nullptr).ok);

    // Added only after the loop, since it spans y 0 to 400 and would have covered "play" at y 100
    // to 200 there too.
    auto* cover = ui::MakePanel(layer2, "cover", {0, 0, 720, 400});
    cover->blocksInput = true;
    ui::TapResult r = ui::Tap(play);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, "covered by LAYER2/cover");
    // The single entry is from the first case in the loop; the refused taps, including the covered
    // one, ran no click handler.
    EXPECT_EQ(clicks, (std::vector<std::string>{"play"}));
}

TEST_F(Screens, HitTestFollowsRotationAndClipping) {
    // The board turns: a button at the top-left of a half-turned square ends up at its
    // bottom-right.
    auto* board = layer1->Add<eng::Node>("board");
    ui::Place(board, {60, 60, 600, 600});
    // The half turn is about the centre (360, 360), so the cell's 60..160 square lands on 560..660
    // on both axes.
    board->rect.rotation = 180;
    auto* cell = Button(board, "cell", {0, 0, 100, 100});
    EXPECT_EQ(ui::TapAt({600, 600}), cell);
    EXPECT_NE(ui::TapAt({110, 110}), cell);
    EXPECT_TRUE(ui::Tap(cell).ok);

    // Rows scrolled out of a list's viewport cannot be tapped there.
    ui::ScrollView* sv = nullptr;
    auto* list = ui::MakeScrollList(layer1, "list", {0, 700, 720, 300}, 0, &sv);
    std::vector<ui::Button*> rows;
    for (int i = 0; i < 6; ++i) {
        auto* row = Button(list, "row" + std::to_string(i), {0, 0, 720, 100});
        row->rect.sizeDelta = {0, 100};
        rows.push_back(row);
    }
    // Every row is created at y 0; the positions used below hold only once a frame has stacked
    // them.
    app.Frame();
    EXPECT_EQ(ui::TapAt({360, 1050}), nullptr);  // below the viewport, where row 3 would be
    EXPECT_FALSE(ui::Tap(rows[4]).ok);
    // Row 4 starts 400 down the content, so an offset of 300 puts it at y 800 to 900, inside the
    // viewport's 700 to 1000. No frame runs before the tap, so hit testing has to use the new
    // offset at once.
    sv->SetOffset(300);
    EXPECT_TRUE(ui::Tap(rows[4]).ok);
    EXPECT_EQ(clicks.back(), "row4");
}

TEST_F(Screens, PointerDragScrollsInsteadOfTapping) {
    ui::InputSystem input(app.E());
    ui::ScrollView* sv = nullptr;
    auto* list = ui::MakeScrollList(layer1, "list", {0, 0, 720, 400}, 0, &sv);
    for (int i = 0; i < 10; ++i)
        Button(list, "row" + std::to_string(i), {0, 0, 720, 100})->rect.sizeDelta = {0, 100};
    app.Frame();

    input.PointerDown({360, 350});
    input.PointerMove({360, 300});
    input.PointerMove({360, 150});
    input.PointerUp({360, 150});
    // The whole travel counts, 350 - 150 = 200, including the first 50 that turned the press into
    // a drag.
    EXPECT_FLOAT_EQ(sv->Offset(), 200);
    EXPECT_TRUE(clicks.empty());

    input.PointerDown({360, 50});  // row 2 at offset 200
    input.PointerMove({363, 52});  // a small wobble is still a tap
    input.PointerUp({363, 52});
    EXPECT_EQ(clicks, (std::vector<std::string>{"row2"}));

    // Release elsewhere: no tap.
    input.PointerDown({360, 50});
    input.PointerUp({360, 1200});
    EXPECT_EQ(clicks.size(), 1u);

    // No button is down, so this move must not scroll; the offset below would show it.
    input.PointerMove({360, 200});
    input.Wheel({360, 200}, -1);
    // One wheel step of -1 adds 80 to the 200 left by the drag.
    EXPECT_FLOAT_EQ(sv->Offset(), 280);
}

TEST_F(Screens, TypingGoesToTheFocusedFieldAndATapElsewhereEndsIt) {
    ui::InputSystem input(app.E());
    auto* field = ui::MakeInput(layer1, "mobileNoInput", "Mobile", {100, 100, 400, 90},
                                ui::ContentType::IntegerNumber);
    Button(layer1, "submit", {100, 400, 400, 90});
    std::vector<std::string> log;
    // Holds the local log by reference, so the callback is valid only while this test body runs.
    field->onEndEdit = [&](const std::string& t) { log.push_back("end " + t); };

    SDL_Event ev{};
    ev.type = SDL_TEXTINPUT;
    std::snprintf(ev.text.text, sizeof ev.text.text, "98x7");
    input.Handle(ev);  // no field focused yet: dropped
    EXPECT_EQ(field->Text(), "");

    EXPECT_TRUE(ui::Tap(field).ok);
    input.Handle(ev);
    // The same event as before now arrives, and the integer field drops the "x" but keeps the
    // digits on both sides of it.
    EXPECT_EQ(field->Text(), "987");
    SDL_Event bs{};
    bs.type = SDL_KEYDOWN;
    bs.key.keysym.sym = SDLK_BACKSPACE;
    input.Handle(bs);
    EXPECT_EQ(field->Text(), "98");

    // Tapping "submit" ends the edit first, then clicks.
    input.PointerDown({300, 440});
    input.PointerUp({300, 440});
    EXPECT_EQ(log, (std::vector<std::string>{"end 98"}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"submit"}));
    EXPECT_FALSE(field->IsFocused());
}

namespace {

// Fingers as the platform reports them: SDL events in SDL's queue, which the next frame's event
// pump hands to the input system. Places are in reference units on the 720 x 1280 canvas.
struct Fingers : Screens {
    ui::InputSystem input{app.E()};
    void Push(Uint32 type, SDL_FingerID finger, eng::Vec2 at) {
        SDL_Event ev{};
        ev.type = type;
        ev.tfinger.touchId = 1;
        ev.tfinger.fingerId = finger;
        ev.tfinger.x = at.x / 720;
        ev.tfinger.y = at.y / 1280;
        ev.tfinger.pressure = 1;
        ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
    }
    void Down(SDL_FingerID f, eng::Vec2 at) { Push(SDL_FINGERDOWN, f, at); }
    void Move(SDL_FingerID f, eng::Vec2 at) { Push(SDL_FINGERMOTION, f, at); }
    void Up(SDL_FingerID f, eng::Vec2 at) { Push(SDL_FINGERUP, f, at); }
    // A list of `rows` rows 100 tall in a viewport 400 tall at the top of the screen.
    ui::ScrollView* List(int rows) {
        ui::ScrollView* sv = nullptr;
        auto* list = ui::MakeScrollList(layer1, "list", {0, 0, 720, 400}, 0, &sv);
        for (int i = 0; i < rows; ++i)
            Button(list, "row" + std::to_string(i), {0, 0, 720, 100})->rect.sizeDelta = {0, 100};
        app.Frame();
        return sv;
    }
    // Drags finger 1 up the list from y 350 by `step` a frame for `frames` frames, each frame's
    // motion in `events` equal parts, then lifts it in the next frame; returns the offset at
    // the lift.
    float Fling(ui::ScrollView* sv, float step, int frames = 5, int events = 1) {
        float y = 350;
        Down(1, {360, y});
        app.Frame();
        for (int f = 0; f < frames; ++f) {
            for (int e = 0; e < events; ++e) Move(1, {360, y -= step / events});
            app.Frame();
        }
        Up(1, {360, y});
        app.Frame();
        return sv->Offset();
    }
    // Frames until the list stops coasting (at most 3 s).
    void Coast(ui::ScrollView* sv) {
        for (int i = 0; i < 90 && sv->Velocity() != 0; ++i) app.Frame();
    }
};

}  // namespace

// A tap is a finger that lands and lifts on the same control; one that lifts on another control
// presses neither, and a second finger neither taps nor ends the first one's press.
TEST_F(Fingers, ATapIsOneFingerLandingAndLiftingOnTheSameButton) {
    Button(layer1, "a", {100, 100, 200, 100});
    Button(layer1, "b", {400, 100, 200, 100});
    const eng::Vec2 A{200, 150}, B{500, 150};
    struct Step {
        Uint32 type;
        SDL_FingerID finger;
        eng::Vec2 at;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> clicks;
    } cases[] = {
        {"down and up on a", {{SDL_FINGERDOWN, 1, A}, {SDL_FINGERUP, 1, A}}, {"a"}},
        {"down on a, up on b",
         {{SDL_FINGERDOWN, 1, A}, {SDL_FINGERMOTION, 1, B}, {SDL_FINGERUP, 1, B}},
         {}},
        {"a second finger taps b while the first is on a",
         {{SDL_FINGERDOWN, 1, A},
          {SDL_FINGERDOWN, 2, B},
          {SDL_FINGERUP, 2, B},
          {SDL_FINGERUP, 1, A}},
         {"a"}},
        {"the first lifts before the second",
         {{SDL_FINGERDOWN, 1, A},
          {SDL_FINGERDOWN, 2, B},
          {SDL_FINGERUP, 1, A},
          {SDL_FINGERUP, 2, B}},
         {"a"}},
        {"the second finger wanders onto a",
         {{SDL_FINGERDOWN, 1, A},
          {SDL_FINGERDOWN, 2, B},
          {SDL_FINGERMOTION, 2, A},
          {SDL_FINGERUP, 2, A},
          {SDL_FINGERUP, 1, A}},
         {"a"}},
    };
    for (const auto& c : cases) {
        clicks.clear();
        for (const auto& s : c.steps) {
            Push(s.type, s.finger, s.at);
            app.Frame();
        }
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
}

// A press the app loses (sent to the background, where its lift never comes) taps nothing, and
// the next finger is heard.
TEST_F(Fingers, APressCutShortByTheBackgroundTapsNothing) {
    Button(layer1, "a", {100, 100, 200, 100});
    Down(1, {200, 150});
    app.Frame();
    testing_support::PushSdlEvents({SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND});
    app.Frame();
    testing_support::PushSdlEvents({SDL_APP_DIDENTERFOREGROUND});
    Up(1, {200, 150});
    app.Frame();
    EXPECT_TRUE(clicks.empty());
    Down(7, {200, 150});
    Up(7, {200, 150});
    app.Frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"a"});
}

// A drag scrolls the list under the finger without tapping its rows; let go, the list coasts
// on at the finger's speed, however many motions each frame brought, and stops at its ends.
TEST_F(Fingers, ADragScrollsAndAFlingCoastsToAStopAtTheEnds) {
    auto* sv = List(40);  // 4000 tall in 400: up to 3600
    const float atLift = Fling(sv, 30);
    // 150 dragged, then the lift's frame coasts on at 30 units a frame.
    EXPECT_FLOAT_EQ(atLift, 180);
    EXPECT_TRUE(clicks.empty());
    EXPECT_NEAR(sv->Velocity(), 900 * std::pow(0.05, 1 / 30.0), 1);
    Coast(sv);
    const float coasted = sv->Offset() - atLift;
    EXPECT_GT(coasted, 150);
    EXPECT_LT(coasted, 450);
    EXPECT_EQ(sv->Velocity(), 0);

    // Three motions a frame carry the finger as far as one: the same speed, the same coast.
    sv->SetOffset(0);
    app.Frame();
    const float lift3 = Fling(sv, 30, 5, 3);
    Coast(sv);
    EXPECT_NEAR(sv->Offset() - lift3, coasted, 1);

    // A finger that rests before lifting throws nothing.
    sv->SetOffset(0);
    app.Frame();
    Down(1, {360, 350});
    app.Frame();
    Move(1, {360, 250});
    app.Frame();
    for (int i = 0; i < 6; ++i) app.Frame();
    Up(1, {360, 250});
    app.Frame();
    const float rested = sv->Offset();
    Coast(sv);
    EXPECT_FLOAT_EQ(sv->Offset(), rested);

    // Near the end a fling stops there; back the other way it stops at the top.
    sv->SetOffset(3400);
    app.Frame();
    Fling(sv, 30);
    Coast(sv);
    EXPECT_FLOAT_EQ(sv->Offset(), 3600);
    EXPECT_EQ(sv->Velocity(), 0);
    sv->SetOffset(100);
    app.Frame();
    Fling(sv, -30);
    Coast(sv);
    EXPECT_FLOAT_EQ(sv->Offset(), 0);
    EXPECT_TRUE(clicks.empty());
}

// A second finger on the list neither moves the first one's drag nor starts its own.
TEST_F(Fingers, ASecondFingerDoesNotMoveTheFirstOnesDrag) {
    auto* sv = List(40);
    Down(1, {360, 350});
    app.Frame();
    Move(1, {360, 250});
    app.Frame();
    const float dragged = sv->Offset();
    Down(2, {360, 300});
    app.Frame();
    Move(2, {360, 0});
    app.Frame();
    Up(2, {360, 0});
    app.Frame();
    EXPECT_FLOAT_EQ(sv->Offset(), dragged);
    Move(1, {360, 200});
    app.Frame();
    EXPECT_FLOAT_EQ(sv->Offset(), dragged + 50);
    for (int i = 0; i < 6; ++i) app.Frame();
    Up(1, {360, 200});
    app.Frame();
    EXPECT_TRUE(clicks.empty());
}
