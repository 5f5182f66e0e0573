// The list of many items: only the rows in view are made, they are reused as the list
// scrolls, and each shows the item at its place.
#include "ui/list_view.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/test_app.h"
#include "ui/label.h"
#include "ui/layout.h"

using testing_support::TestApp;

namespace {

// A list 300 high of items 100 high (20 apart) whose rows show "item <i>" and count their makes.
struct ListFixture : ::testing::Test {
    TestApp app;
    ui::ListView* list = app.Root().Add<ui::ListView>("list");
    int made = 0;
    std::vector<std::string> items;

    ListFixture() {
        ui::Place(list, {0, 0, 300, 300});
        list->rowHeight = 100;
        list->spacing = 20;
        list->makeRow = [this](eng::Node* content) {
            ++made;
            auto* row = content->Add<eng::Node>("row");
            row->Add<ui::Label>("text");
            return row;
        };
        list->bindRow = [this](eng::Node* row, std::size_t i) {
            row->SetName("row[" + std::to_string(i) + "]");
            row->FindAs<ui::Label>("text")->SetText(items[i]);
        };
    }
    void Fill(std::size_t n) {
        items.clear();
        for (std::size_t i = 0; i < n; ++i) items.push_back("item " + std::to_string(i));
        list->SetCount(n);
    }
    // The items the rows under the content show, in child order.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const auto& c : list->Content()->Children())
            out.push_back(c->FindAs<ui::Label>("text")->Text());
        return out;
    }
    // Whether every row stands where its item is in the whole list.
    void ExpectPlaced() const {
        for (const auto& c : list->Content()->Children()) {
            const std::size_t i = list->IndexOf(c.get());
            ASSERT_NE(i, ui::ListView::npos);
            EXPECT_FLOAT_EQ(c->rect.anchoredPosition.y - c->rect.pivot.y * c->rect.sizeDelta.y,
                            static_cast<float>(120 * i))
                << c->Name();
            EXPECT_EQ(c->Name(), "row[" + std::to_string(i) + "]");
        }
    }
};

TEST_F(ListFixture, AHundredThousandItemsMakeAScreenfulOfRows) {
    Fill(100000);
    // The view (0..300) and half a view on each side: items 0 to 3.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"item 0", "item 1", "item 2", "item 3"}));
    EXPECT_EQ(made, 4);
    EXPECT_FLOAT_EQ(list->Content()->Size().y, 100000 * 120 - 20);
    EXPECT_FLOAT_EQ(list->MaxOffset(), 100000 * 120 - 20 - 300);
    ExpectPlaced();
}

TEST_F(ListFixture, ScrollingReusesTheRowsAndEachShowsTheItemAtItsPlace) {
    Fill(1000);
    std::set<const eng::Node*> rows;
    for (const auto& c : list->Content()->Children()) rows.insert(c.get());
    // Step by step, as a finger drags, down to the end and back up.
    for (float offset = 0; offset <= list->MaxOffset(); offset += 37) {
        list->SetOffset(offset);
        app.Frame();
        for (const auto& c : list->Content()->Children()) rows.insert(c.get());
    }
    list->SetNormalizedPosition(1);
    EXPECT_EQ(Shown().back(), "item 999");
    ExpectPlaced();
    EXPECT_LE(rows.size(), 6u) << "rows are reused, not made for each item";
    EXPECT_EQ(static_cast<std::size_t>(made), list->RowsMade());

    // A jump far away: the rows there show their own items.
    list->SetOffset(120 * 500);
    EXPECT_EQ(list->RowOf(500)->FindAs<ui::Label>("text")->Text(), "item 500");
    EXPECT_EQ(list->RowOf(0), nullptr);
    ExpectPlaced();
    list->ScrollToItem(3);
    EXPECT_FLOAT_EQ(list->Offset(), 360);
    EXPECT_EQ(list->RowOf(3)->Name(), "row[3]");
    EXPECT_LE(made, 6);
}

TEST_F(ListFixture, NewItemsRefillTheRowsAndFewerLeaveRowsWaiting) {
    Fill(50);
    list->SetOffset(1000);
    items[9] = "changed";
    list->Refresh();
    EXPECT_FLOAT_EQ(list->Offset(), 1000) << "a refresh keeps the place";
    EXPECT_EQ(list->RowOf(9)->FindAs<ui::Label>("text")->Text(), "changed");

    Fill(2);  // a new answer: from the top
    EXPECT_FLOAT_EQ(list->Offset(), 0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"item 0", "item 1"}));
    EXPECT_EQ(list->Content()->Find("spareRow"), nullptr) << "waiting rows are not in the list";
    Fill(0);
    EXPECT_TRUE(list->Content()->Children().empty());
    EXPECT_FLOAT_EQ(list->MaxOffset(), 0);
    Fill(8);
    EXPECT_EQ(Shown().size(), 4u);
    EXPECT_LE(made, 6) << "the waiting rows come back";
}

TEST_F(ListFixture, ItemsOfTheirOwnHeightsStandOneBelowTheOther) {
    list->heightOf = [](std::size_t i) { return i % 2 ? 200.f : 50.f; };
    Fill(1000);
    // Tops: 0, 70, 290, 360, 580 ... (50 and 200 high, 20 apart).
    EXPECT_DOUBLE_EQ(list->ItemTop(3), 360);
    EXPECT_DOUBLE_EQ(list->ItemHeight(3), 200);
    EXPECT_FLOAT_EQ(list->Content()->Size().y, 500 * 290 - 20);
    list->SetOffset(290 * 100 + 10);
    ASSERT_NE(list->RowOf(200), nullptr);
    EXPECT_EQ(list->RowOf(200)->rect.sizeDelta.y, 50);
    EXPECT_EQ(list->RowOf(201)->rect.sizeDelta.y, 200);
    EXPECT_EQ(list->RowOf(198), nullptr) << "above the margin";
    for (const auto& c : list->Content()->Children()) {
        const std::size_t i = list->IndexOf(c.get());
        EXPECT_FLOAT_EQ(c->rect.anchoredPosition.y - c->rect.pivot.y * c->rect.sizeDelta.y,
                        static_cast<float>(list->ItemTop(i)));
    }
}

// A row's routine (a countdown) belongs to its item: it ends when the row shows another one.
TEST_F(ListFixture, ARowsRoutineEndsWhenItShowsAnotherItem) {
    int ticks = 0;
    list->bindRow = [&](eng::Node* row, std::size_t i) {
        row->SetName("row[" + std::to_string(i) + "]");
        if (i == 0) row->InvokeRepeating([&ticks] { ++ticks; }, 0, 1.0 / 30);
    };
    Fill(100);
    app.Frame();
    EXPECT_GT(ticks, 0);
    list->SetOffset(120 * 50);
    const int before = ticks;
    app.Advance(0.5);
    EXPECT_EQ(ticks, before);
}

}  // namespace
