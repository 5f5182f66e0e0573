/*
 * Drives the widgets the way taps, typing and passing frames do, then compares their state, their
 * reports and their places. Each test builds its nodes under the root of its own TestApp and works
 * through the raw pointers that Add returns. Layout checks either call Relayout for an immediate
 * result or run a frame, which lays the lists out by itself. Places are compared as top-left
 * corners inside the parent, with y growing downwards, so the expected numbers are plain sums of
 * padding, sizes and spacing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/text.h"
#include "support/test_app.h"
#include "ui/animator.h"
#include "ui/button.h"
#include "ui/input_field.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/scroll_view.h"
#include "ui/theme.h"
#include "ui/toggle.h"

using testing_support::TestApp;

namespace {

struct ToggleFixture : ::testing::Test {
    // The app must be declared before the group, because members are initialised in order of
    // declaration and the group is added to the app's root.
    TestApp app;
    ui::ToggleGroup* group = app.Root().Add<ui::ToggleGroup>("tabs");
    std::vector<std::string> reports, groupReports;
    // State first, then the group, then the callback: whatever joining does to this toggle itself
    // stays out of reports. Toggles made earlier already have their callback.
    ui::Toggle* Make(const std::string& name, bool on) {
        auto* t = app.Root().Add<ui::Toggle>(name);
        t->SetIsOnWithoutNotify(on);
        t->SetGroup(group);
        t->onValueChanged = [this](const std::string& n, bool isOn) {
            // A report is the name with + for on or - for off, so one vector holds both what
            // changed and in which order.
            reports.push_back(n + (isOn ? "+" : "-"));
        };
        return t;
    }
    void SetUp() override {
        group->onToggleChanged = [this](const std::string& n, bool isOn) {
            groupReports.push_back(n + (isOn ? "+" : "-"));
        };
    }
};

// Top-left corner of a node in its parent's top-left-origin space.
eng::Vec2 TopLeftInParent(const eng::Node* n) {
    eng::Rect r = n->LocalRect();
    // The corner goes through the node's matrix into the parent's space, and then the parent's own
    // corner is taken off, so neither pivot affects the result. If the parent's rect starts at x
    // -200 and the node's corner lands at -190, the answer is 10. The node must have a parent.
    eng::Vec2 p = n->LocalMatrix().Apply({r.x, r.y});
    eng::Rect pr = n->Parent()->LocalRect();
    return {p.x - pr.x, p.y - pr.y};
}

}  // namespace

TEST_F(ToggleFixture, GroupReportsOffBeforeOn) {
    auto* a = Make("A", true);
    auto* b = Make("B", false);
    auto* c = Make("C", false);

    // A goes off before C comes on, so a listener following the reports never counts two toggles
    // on at once. The group passes on the same reports in the same order.
    c->OnTap();
    EXPECT_EQ(reports, (std::vector<std::string>{"A-", "C+"}));
    EXPECT_EQ(groupReports, reports);
    EXPECT_TRUE(c->IsOn());
    EXPECT_FALSE(a->IsOn());

    // The one that is on cannot be switched off by a tap or by code.
    reports.clear();
    c->OnTap();
    c->SetIsOn(false);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(c->IsOn());

    // Switching on from code takes the same path as a tap: the old one is reported off first.
    b->SetIsOn(true);
    EXPECT_EQ(reports, (std::vector<std::string>{"C-", "B+"}));
    EXPECT_EQ(group->ActiveToggle(), b);

    // With switching off allowed, a tap on the one that is on turns the group off.
    reports.clear();
    group->allowSwitchOff = true;
    b->OnTap();
    EXPECT_EQ(reports, (std::vector<std::string>{"B-"}));
    EXPECT_FALSE(group->AnyTogglesOn());

    // A destroyed toggle leaves the group.
    c->Destroy();
    EXPECT_EQ(group->Toggles().size(), 2u);
}

TEST_F(ToggleFixture, JoiningWhileOnKeepsOneOn) {
    auto* a = Make("A", true);
    // B is already on when it joins, and the newcomer wins: A is switched off so that the group
    // still has just one on.
    auto* b = Make("B", true);
    EXPECT_FALSE(a->IsOn());
    EXPECT_TRUE(b->IsOn());
    auto* lone = app.Root().Add<ui::Toggle>("lone");
    lone->OnTap();
    lone->OnTap();
    EXPECT_FALSE(lone->IsOn());  // without a group a toggle flips freely
    // The toggle is off at this point, so a tap that got through would turn it on and fail the
    // check.
    lone->SetInteractable(false);
    lone->OnTap();
    EXPECT_FALSE(lone->IsOn());
}

TEST(InputField, TypingGoesThroughFilterAndContentType) {
    TestApp app;
    // A filter returns the character to insert, which may differ from the typed one, or nullopt to
    // refuse it. The test for 128 comes first because isalpha is defined only for values that fit
    // an unsigned char, and a char32_t can be far larger.
    auto upperLetters = [](const std::string&, char32_t c) -> std::optional<char32_t> {
        if (c < 128 && std::isalpha(static_cast<int>(c)))
            return static_cast<char32_t>(std::toupper(static_cast<int>(c)));
        if (c == U' ') return c;
        return std::nullopt;
    };
    // The filter is given the text so far, so it can refuse by length. It counts bytes, which
    // equal characters for the plain letters typed here.
    auto maxTwo = [](const std::string& cur, char32_t c) -> std::optional<char32_t> {
        if (cur.size() >= 2) return std::nullopt;
        return c;
    };
    // A limit of 0 means none. Otherwise it counts characters: of four rupee signs three stay,
    // which is nine bytes. Number and email types judge a character by its place: a minus enters
    // only at the front, a second decimal point is dropped, and "@a@b..c d" loses the leading @,
    // the doubled dot and the space.
    struct Case {
        ui::ContentType type;
        int limit;
        ui::InputField::CharFilter filter;
        std::string typed, expected;
    } cases[] = {
        {ui::ContentType::Standard, 0, upperLetters, "ab1 c-d", "AB CD"},
        {ui::ContentType::Standard, 0, maxTwo, "hello", "he"},
        {ui::ContentType::Standard, 4, nullptr, "123456", "1234"},
        {ui::ContentType::Standard, 3, nullptr, "\xE2\x82\xB9\xE2\x82\xB9\xE2\x82\xB9\xE2\x82\xB9",
         "\xE2\x82\xB9\xE2\x82\xB9\xE2\x82\xB9"},
        {ui::ContentType::IntegerNumber, 0, nullptr, "-12-3a4", "-1234"},
        {ui::ContentType::DecimalNumber, 0, nullptr, "1.2.3x", "1.23"},
        {ui::ContentType::DecimalNumber, 0, nullptr, "-.5", "-.5"},
        {ui::ContentType::Email, 0, nullptr, "@a@b..c d", "a@b.cd"},
        {ui::ContentType::Password, 0, nullptr, "p4ss word", "p4ss word"},
        {ui::ContentType::Standard, 0, nullptr, "tab\there", "tabhere"},
    };
    for (auto& c : cases) {
        auto* f = app.Root().Add<ui::InputField>("field");
        f->SetContentType(c.type);
        f->SetCharacterLimit(c.limit);
        if (c.filter) f->SetCharFilter(c.filter);
        std::vector<std::string> changes;
        f->onValueChanged = [&](const std::string& t) { changes.push_back(t); };
        f->TypeText(c.typed);
        EXPECT_EQ(f->Text(), c.expected) << c.typed;
        // One report per character that entered, none for the rejected ones.
        EXPECT_EQ(changes.size(), eng::Utf8Length(c.expected)) << c.typed;
        f->Destroy();
    }
}

TEST(InputField, TheLimitHoldsTypingOnlyAValueSetIsKeptWhole) {
    TestApp app;
    auto* f = app.Root().Add<ui::InputField>("field");
    f->SetCharacterLimit(4);
    f->SetText("1234567890");
    EXPECT_EQ(f->Text(), "1234567890");
    EXPECT_EQ(f->TextComponent()->Text(), "1234567890");
    // Three removals leave seven characters, still above the limit of four.
    f->Backspace();
    f->Backspace();
    f->Backspace();
    EXPECT_FALSE(f->TypeChar(U'8'));  // still over the limit: typing adds nothing
    f->SetText("12");
    // Two places are free after "12", so 3 and 4 enter while 5 and 6 are refused.
    f->TypeText("3456");
    EXPECT_EQ(f->Text(), "1234");
}

TEST(InputField, PasswordHidesTextButNotValue) {
    TestApp app;
    auto* f = app.Root().Add<ui::InputField>("passwordInput");
    f->SetContentType(ui::ContentType::Password);
    f->TypeText("secret");
    EXPECT_EQ(f->Text(), "secret");
    // One bullet for each of the six characters; Text() keeps the real value while only the
    // label's text is masked.
    EXPECT_EQ(f->TextComponent()->Text(),
              "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    EXPECT_FALSE(f->Placeholder()->IsActiveSelf());
    // The eye button: show as standard text, then hide again.
    f->SetContentType(ui::ContentType::Standard);
    // The label is refreshed on request here, whereas the switch back to Password below shows
    // bullets without this call.
    f->ForceLabelUpdate();
    EXPECT_EQ(f->TextComponent()->Text(), "secret");
    f->SetContentType(ui::ContentType::Password);
    EXPECT_NE(f->TextComponent()->Text().find("\xE2\x80\xA2"), std::string::npos);
    f->SetText("");
    EXPECT_TRUE(f->Placeholder()->IsActiveSelf());
}

// The caret stands just after the text however the field aligns it: over a centred digit (a
// code box) it hid the digit.
TEST(InputField, TheCaretStandsAfterTheTextInEveryAlignment) {
    TestApp app;
    for (auto align : {eng::TextAlign::Left, eng::TextAlign::Center, eng::TextAlign::Right}) {
        SCOPED_TRACE(static_cast<int>(align));
        // The narrow size is a box for one digit; in the wide one the three alignments put the
        // text in clearly different places.
        for (const eng::Vec2 size : {eng::Vec2{76, 96}, eng::Vec2{560, 84}}) {
            auto* f = app.Root().Add<ui::InputField>("f");
            f->rect.sizeDelta = {size.x, size.y};
            f->TextComponent()->SetAlignment(align);
            if (size.x < 100) f->TextComponent()->rect.sizeDelta = {0, 0};  // as a code box
            f->TypeText("6");
            app.Frame();
            const eng::Rect box = f->LocalRect(), tr = f->TextComponent()->LocalRect();
            const float tw = f->TextComponent()->TextSize().x;
            // Where the text ends: the label is centred on the field.
            const float pad = (box.w - tr.w) / 2;
            // The pad is the label's margin on either side. With a field from -280 to 280 and a
            // label 520 wide it is 20, so left-aligned text ends at -260 + tw, centred text at tw
            // / 2 and right-aligned text at 260.
            const float textEnd = align == eng::TextAlign::Left     ? box.x + pad + tw
                                  : align == eng::TextAlign::Center ? box.x + box.w / 2 + tw / 2
                                                                    : box.x + box.w - pad;
            // (a text ending at the field's very edge has the caret just inside it)
            EXPECT_GE(f->CaretX(), std::min(textEnd, box.x + box.w - 4)) << size.x;
            // The caret may not leave the field even when the text reaches its edge, which is why
            // the lower bound above gives way by 4 there.
            EXPECT_LE(f->CaretX(), box.x + box.w) << size.x;
            f->Destroy();
            app.Frame();
        }
    }
}

TEST(InputField, FocusAndEndEdit) {
    TestApp app;
    auto* a = app.Root().Add<ui::InputField>("a");
    auto* b = app.Root().Add<ui::InputField>("b");
    std::vector<std::string> ended;
    a->onEndEdit = [&](const std::string& t) { ended.push_back("a:" + t); };
    b->onEndEdit = [&](const std::string& t) { ended.push_back("b:" + t); };
    a->Focus();
    a->TypeText("12");
    EXPECT_EQ(ui::InputField::Focused(), a);
    b->Focus();  // moving the focus ends the first edit
    EXPECT_EQ(ended, (std::vector<std::string>{"a:12"}));
    EXPECT_FALSE(a->IsFocused());
    EXPECT_TRUE(b->IsFocused());
    // The focus is shared by all fields through the static Focused(), so destroying its holder
    // must clear it; otherwise callers would get a pointer to a dead field.
    b->Destroy();
    EXPECT_EQ(ui::InputField::Focused(), nullptr);
    a->SetInteractable(false);
    a->Focus();
    EXPECT_FALSE(a->IsFocused());
}

TEST(Layout, VerticalListPlacesActiveChildrenAndRelayoutsAtOnce) {
    TestApp app;
    auto* list = app.Root().Add<ui::VerticalLayout>("list");
    ui::Place(list, {0, 0, 400, 10});
    // The order is left, top, right, bottom. Left and right take 20 off the width, so rows become
    // 380 wide whatever width they had.
    list->padding = {10, 20, 10, 5};
    list->spacing = 5;
    list->fitHeight = true;
    std::vector<eng::Node*> rows;
    for (float h : {50.f, 30.f, 40.f}) {
        auto* r = list->Add<eng::Node>("row");
        r->rect.sizeDelta = {123, h};
        rows.push_back(r);
    }
    rows[0]->rect.pivot = {0, 1};  // the pivot must not move the row
    list->Relayout();
    // Each row starts at the previous top plus its height plus the spacing: 20, then 20 + 50 + 5 =
    // 75, then 75 + 30 + 5 = 110. With fitHeight the list ends at 110 + 40 + 5 = 155 instead of
    // the 10 it was given.
    EXPECT_EQ(TopLeftInParent(rows[0]), (eng::Vec2{10, 20}));
    EXPECT_EQ(TopLeftInParent(rows[1]), (eng::Vec2{10, 75}));
    EXPECT_EQ(TopLeftInParent(rows[2]), (eng::Vec2{10, 110}));
    EXPECT_EQ(rows[2]->Size(), (eng::Vec2{380, 40}));
    EXPECT_EQ(list->Size().y, 155);

    // An inactive row gives up its spacing as well as its height: the third row moves to 20 + 50 +
    // 5 = 75, the new one to 75 + 40 + 5 = 120, and the list ends at 120 + 10 + 5 = 135.
    rows[1]->SetActive(false);
    auto* extra = list->Add<eng::Node>("extra");
    extra->rect.sizeDelta = {0, 10};
    list->Relayout();
    EXPECT_EQ(TopLeftInParent(rows[2]), (eng::Vec2{10, 75}));
    EXPECT_EQ(TopLeftInParent(extra), (eng::Vec2{10, 120}));
    EXPECT_EQ(list->Size().y, 135);
}

TEST(Layout, AGrowingTextPushesWhatFollowsAndItsCardGrows) {
    if (!eng::TextFontAvailable()) GTEST_SKIP() << "no text font on this machine";
    TestApp app;
    auto* page = app.Root().Add<ui::VerticalLayout>("page");
    ui::Place(page, {0, 100, 400, 1000});
    page->spacing = 10;
    auto* card = page->Add<ui::CardColumn>("card");
    card->fitHeight = true;
    card->padding = {20, 30, 20, 30};
    card->spacing = 12;
    auto* error = ui::MakeLabel(card, "error", "", {0, 0, 10, 40}, 24);
    error->SetGrowWithText(true);
    error->SetActive(false);
    auto* button = ui::MakeButton(card, "go", "GO", {0, 0, 10, 96});
    auto* after = ui::MakeLabel(page, "after", "below the card", {0, 0, 10, 40}, 24);
    // The result is in the space of the node's own parent, so it may be compared only between
    // siblings: error with button inside the card, card with after inside the page.
    auto bottom = [](eng::Node* n) { return TopLeftInParent(n).y + n->Size().y; };

    ui::RelayoutAll(app.Root());
    EXPECT_EQ(TopLeftInParent(button), (eng::Vec2{20, 30})) << "a hidden line takes no room";
    // Only the button counts: 30 + 96 + 30 = 156, and the label below the card follows at 156 + 10
    // = 166.
    EXPECT_EQ(card->Size(), (eng::Vec2{400, 156}));
    EXPECT_EQ(TopLeftInParent(after).y, 166);

    // One line, then many: the button and what follows the card move down each time, and the
    // card keeps its top edge.
    error->SetText("Wrong password");
    error->SetActive(true);
    page->Relayout();
    const float oneLine = error->Size().y;
    EXPECT_GE(TopLeftInParent(button).y, bottom(error) + 12);
    std::string longText;
    for (int i = 0; i < 12; ++i) longText += "the server says something long ";
    error->SetText(longText);
    page->Relayout();
    EXPECT_GT(error->Size().y, 4 * oneLine) << "the text wraps inside the column's width";
    // The card's 400 less 20 on each side leaves 360 for the text; the extra half pixel allows for
    // rounding.
    EXPECT_LE(error->TextSize().x, 360.5f);
    EXPECT_GE(TopLeftInParent(button).y, bottom(error) + 12);
    EXPECT_FLOAT_EQ(bottom(card) - TopLeftInParent(card).y, card->Size().y);
    EXPECT_FLOAT_EQ(card->Size().y, bottom(button) + 30);
    EXPECT_EQ(TopLeftInParent(card).y, 0);
    EXPECT_FLOAT_EQ(TopLeftInParent(after).y, bottom(card) + 10);
}

// A long failure text on its plate wraps inside the plate's side room, so no line runs to the
// plate's edge.
TEST(Layout, APlatedTextWrapsInsideItsPlate) {
    if (!eng::TextFontAvailable()) GTEST_SKIP() << "no text font on this machine";
    TestApp app;
    auto* error = ui::MakeLabel(&app.Root(), "error", "", {0, 0, 400, 40}, 24, {1, 0, 0, 1},
                                ui::TextAlign::Left);
    error->SetGrowWithText(true);
    // The plate keeps 12 free on each side, so the text has 400 - 24 = 376 to wrap in.
    error->SetPlate({0, 0, 0, 1}, 12);
    std::string longText;
    for (int i = 0; i < 12; ++i) longText += "the server says something long ";
    error->SetText(longText);
    const eng::Rect box = error->LocalRect(), text = error->TextRect();
    EXPECT_GE(text.x, box.x + 12 - 0.5f);
    EXPECT_LE(text.x + text.w, box.x + box.w - 12 + 0.5f);
}

// A dialog's column keeps its content in its middle, and from its top once the content is
// taller; a frame sized by the stack in it (fitParent) is as tall as what the stack holds.
TEST(Layout, AMiddleColumnCentresWhatItHoldsUntilItIsFull) {
    TestApp app;
    auto* column = app.Root().Add<ui::VerticalLayout>("column");
    ui::Place(column, {0, 0, 400, 1000});
    column->middle = true;
    column->padding = {0, 20, 0, 20};
    auto* frame = column->Add<eng::Node>("frame");
    auto* stack = frame->Add<ui::VerticalLayout>("stack");
    ui::Stretch(stack);
    stack->fitParent = true;
    stack->padding.top = 70;
    auto* card = stack->Add<eng::Node>("card");
    card->rect.sizeDelta = {0, 300};
    // One call has to settle both levels: the stack gives the frame its height of 70 + 300 = 370,
    // and only then can the column centre it. The room is 1000 - 40 = 960, so the frame's top is
    // at 20 + 295 = 315.
    column->Relayout();
    EXPECT_EQ(frame->Size(), (eng::Vec2{400, 370}));
    EXPECT_EQ(TopLeftInParent(frame).y, 20 + (960 - 370) / 2);
    EXPECT_EQ(TopLeftInParent(card).y, 70);
    // Now the frame needs 1270, more than the 960 there are. Centring would put its top at -135,
    // above the column, so it starts at the top padding instead.
    card->rect.sizeDelta.y = 1200;
    column->Relayout();
    EXPECT_EQ(TopLeftInParent(frame).y, 20);
}

TEST(Layout, RowsShareTheirWidthOrCentreTheirChildren) {
    TestApp app;
    auto* row = app.Root().Add<ui::HorizontalLayout>("row");
    ui::Place(row, {0, 0, 430, 60});
    row->spacing = 10;
    row->equalWidths = true;
    auto* a = row->Add<eng::Node>("a");
    auto* b = row->Add<eng::Node>("b");
    // Less the gap, 420 is shared: each child is 210 wide and the second starts at 210 + 10 = 220.
    row->Relayout();
    EXPECT_EQ(TopLeftInParent(b), (eng::Vec2{220, 0}));
    EXPECT_EQ(b->Size(), (eng::Vec2{210, 60}));
    row->equalWidths = false;
    a->rect.sizeDelta.x = 100;
    b->rect.sizeDelta.x = 200;
    // The children keep their widths and take 100 + 10 + 200 = 310 together. Half of the remaining
    // 120 goes in front, so they start at 60 and 170.
    row->Relayout();
    EXPECT_EQ(TopLeftInParent(a), (eng::Vec2{60, 0}));
    EXPECT_EQ(TopLeftInParent(b), (eng::Vec2{170, 0}));
}

TEST(Layout, GridFillsRowsOfCells) {
    TestApp app;
    auto* grid = app.Root().Add<ui::GridLayout>("grid");
    ui::Place(grid, {0, 0, 330, 100});
    grid->cellSize = {100, 50};
    grid->spacing = {10, 20};
    std::vector<eng::Node*> cells;
    for (int i = 0; i < 7; ++i)
        cells.push_back(grid->Add<eng::Node>("cell[" + std::to_string(i) + "]"));
    // With no column count set, the width decides: three cells need 320 of the 330, a fourth would
    // need 430. Cell 4 is then the second in the second row, and three rows with two gaps are 3 *
    // 50 + 2 * 20 = 190 high.
    grid->Relayout();
    EXPECT_EQ(grid->ColumnCount(), 3);
    EXPECT_EQ(TopLeftInParent(cells[0]), (eng::Vec2{0, 0}));
    EXPECT_EQ(TopLeftInParent(cells[4]), (eng::Vec2{110, 70}));
    EXPECT_EQ(TopLeftInParent(cells[6]), (eng::Vec2{0, 140}));
    EXPECT_EQ(cells[6]->Size(), (eng::Vec2{100, 50}));
    EXPECT_FLOAT_EQ(grid->ContentHeight(), 190);

    // A set column count overrides the fit. Two cells take 210, which leaves 60 on each side, so
    // cell 3 is at 60 + 110 = 170. The last cell is centred by itself at (330 - 100) / 2 = 115.
    grid->columns = 2;
    grid->centerRows = true;
    grid->Relayout();
    EXPECT_EQ(TopLeftInParent(cells[3]), (eng::Vec2{170, 70}));
    EXPECT_EQ(TopLeftInParent(cells[6]),
              (eng::Vec2{115, 210}));  // the last row's one cell is centred
}

TEST(Layout, ListsFollowEachFrameWithoutBeingAsked) {
    TestApp app;
    auto* list = app.Root().Add<ui::VerticalLayout>("list");
    ui::Place(list, {0, 0, 200, 400});
    auto* a = list->Add<eng::Node>("a");
    a->rect.sizeDelta = {0, 30};
    auto* b = list->Add<eng::Node>("b");
    b->rect.sizeDelta = {0, 30};
    app.Frame();
    EXPECT_EQ(TopLeftInParent(b), (eng::Vec2{0, 30}));
    // The gap closes in the next frame, again without a call to Relayout.
    a->Destroy();
    app.Frame();
    EXPECT_EQ(TopLeftInParent(b), (eng::Vec2{0, 0}));
}

TEST(ScrollView, ScrollsWithinItsContent) {
    TestApp app;
    ui::ScrollView* sv = nullptr;
    auto* list = ui::MakeScrollList(&app.Root(), "list", {0, 0, 300, 300}, 0, &sv);
    for (int i = 0; i < 10; ++i) list->Add<eng::Node>("row")->rect.sizeDelta = {0, 100};
    // The frame lays out the rows; their 1000 less the 300 in view gives the largest offset, 700.
    app.Frame();
    EXPECT_FLOAT_EQ(sv->MaxOffset(), 700);
    sv->SetNormalizedPosition(1);
    EXPECT_FLOAT_EQ(sv->Offset(), 700);
    sv->ScrollBy(1000);
    EXPECT_FLOAT_EQ(sv->Offset(), 700);
    sv->SetOffset(-5);
    EXPECT_FLOAT_EQ(sv->Offset(), 0);
    // It scrolls no further than needed: from offset 0 the row's bottom at 600 meets the bottom of
    // the view at 300, rather than its top moving to the view's top at 500.
    sv->ScrollIntoView(list->ChildAt(5));
    EXPECT_FLOAT_EQ(sv->Offset(), 300);  // row 5 spans 500..600
    // Fewer rows than room: nothing to scroll, and an offset left over is pulled back.
    for (int i = 9; i >= 2; --i) list->ChildAt(static_cast<std::size_t>(i))->Destroy();
    // The rows went from the last index down, so the indexes still to come stayed valid. The two
    // left take 200 of the 300 in view.
    app.Frame();
    EXPECT_FLOAT_EQ(sv->MaxOffset(), 0);
    EXPECT_FLOAT_EQ(sv->Offset(), 0);
}

TEST(Animator, SwitchesPulseAndRestoreScale) {
    TestApp app;
    auto* token = app.Root().Add<eng::Node>("token");
    auto* anim = token->Add<ui::Animator>("anim");
    // A scale other than 1 shows that the pulse works from the node's own scale and returns to it,
    // not to 1.
    anim->rect.scale = {2, 2};
    EXPECT_FALSE(anim->GetBool("tokenAnim"));
    anim->SetBool("tokenAnim", true);
    EXPECT_TRUE(anim->GetBool("tokenAnim"));
    EXPECT_TRUE(anim->Pulsing());
    EXPECT_FALSE(anim->Glowing());
    app.Advance(0.2);
    EXPECT_GT(anim->rect.scale.x, 2.0f);
    anim->SetBool("highlightOn", true);
    EXPECT_TRUE(anim->Glowing());
    // The scale is back at once, before any time passes, while the glow stays on.
    anim->SetBool("tokenAnim", false);
    EXPECT_EQ(anim->rect.scale, (eng::Vec2{2, 2}));
    app.Advance(0.2);
    EXPECT_EQ(anim->rect.scale, (eng::Vec2{2, 2}));  // glowing does not pulse
    EXPECT_EQ(ui::FindAnimator(token), anim);
}

TEST(Button, ActionIsReplacedAndNeedsInteractable) {
    TestApp app;
    auto* b = ui::MakeButton(&app.Root(), "play", "PLAY", {0, 0, 200, 80});
    std::vector<int> runs;
    b->SetOnClick([&] { runs.push_back(1); });
    b->SetOnClick([&] { runs.push_back(2); });
    b->OnTap();
    b->SetInteractable(false);
    b->OnTap();
    // The single 2 proves two things: the second action replaced the first, and the tap on the
    // disabled button ran nothing.
    EXPECT_EQ(runs, (std::vector<int>{2}));
    ASSERT_NE(b->Caption(), nullptr);
    EXPECT_EQ(b->Caption()->Text(), "PLAY");
    // A button added directly has no caption label, so callers must expect null here.
    EXPECT_EQ(app.Root().Add<ui::Button>("bare")->Caption(), nullptr);
}
