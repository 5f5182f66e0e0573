// The board model: cells and walk lists against the match server's numbering,
// turning and recolouring, stacking sizes and the seat arithmetic.
#include <gtest/gtest.h>

#include <cmath>

#include "match/table_state.h"
#include "table/board_layout.h"
#include "table/table_fixture.h"

using namespace table_test;

namespace {

// The server's position of a colour's token at a distance (distance 1..57).
int ServerPosition(int color, int distance) {
    if (distance <= 51) return 16 + (13 * color + distance - 1) % 52;
    return 68 + 6 * color + (distance - 52);
}

float Norm(float deg) {
    float d = std::fmod(deg, 360.f);
    return d < 0 ? d + 360.f : d;
}

TEST(TableBoard, WalkListsFollowTheServersNumberingAndSkipTheNeverEnteredCell) {
    TableApp t;
    auto* table = t.Table() ? t.Table() : nullptr;
    t.menu->ShowScreen(MainMenuScreens::ClassicLudoGamePlay);
    table = t.Table();
    ASSERT_NE(table, nullptr);
    table->OnClickClassicLudo();
    auto* w = WayPointPathPrent::instance;
    const int never[4] = {67, 28, 41, 54};
    for (int c = 0; c < 4; ++c) {
        const auto& list = w->PathOf(c);
        ASSERT_EQ(list.size(), 57u) << c;
        for (int d = 1; d <= 57; ++d)
            EXPECT_EQ(list[static_cast<std::size_t>(d - 1)]->position, ServerPosition(c, d))
                << "colour " << c << " distance " << d;
        for (auto* cell : list) EXPECT_NE(cell->position, never[c]);
    }
    // Every cell is reachable by its name, the ring in walking order under wayPointsParent.
    for (int pos = 0; pos <= 91; ++pos)
        EXPECT_NE(table->FindPath("**/Spot " + std::to_string(pos)), nullptr) << pos;
    EXPECT_EQ(w->wayPointsParent->ChildAt(0)->Name(), "Spot 16");
    EXPECT_EQ(w->wayPointsParent->ChildAt(51)->Name(), "Spot 67");
    EXPECT_EQ(w->homePointsQuick[2]->position, 42);
    EXPECT_EQ(w->homePoints[13]->position, 13);
}

struct TurnCase {
    int own;
    std::string toggle;
    float boardTurn, imageTurn;  // counter-clockwise degrees
    std::array<int, 4> sprites;
};

TEST(TableBoard, RotateBoardTurnsBySeatAndRecoloursByTheChosenColour) {
    const TurnCase cases[] = {
        {3, "BlueToggle", 0, 0, {0, 1, 2, 3}},
        {0, "GreenToggle", 90, 180, {2, 3, 0, 1}},
        {0, "", 90, 0, {0, 1, 2, 3}},
        {1, "YellowToggle", 180, 0, {0, 1, 2, 3}},
        {2, "RedToggle", 270, 180, {2, 3, 0, 1}},
    };
    for (const auto& tc : cases) {
        TableApp t;
        t.menu->ShowScreen(MainMenuScreens::ClassicLudoGamePlay);
        auto* p = t.Table();
        p->RotateBoard(tc.toggle, "", tc.own);
        EXPECT_FLOAT_EQ(Norm(-p->boardParent->rect.rotation), Norm(tc.boardTurn)) << tc.toggle;
        EXPECT_FLOAT_EQ(Norm(-p->boardImage->rect.rotation), Norm(tc.imageTurn)) << tc.toggle;
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(t.Token(c, 0)->sprite, tc.sprites[static_cast<std::size_t>(c)])
                << tc.own << tc.toggle << " colour " << c;
            // Tokens and cells stay upright on screen.
            EXPECT_NEAR(Norm(t.Token(c, 3)->WorldMatrix().RotationDegrees() + 0.001f), 0, 0.01);
        }
        EXPECT_NEAR(
            Norm(WayPointPathPrent::instance->Cell(30)->WorldMatrix().RotationDegrees() + 0.001f),
            0, 0.01);
    }
}

TEST(TableBoard, OwnArmEndsAtTheBottomAfterTurning) {
    for (int own = 0; own < 4; ++own) {
        TableApp t;
        t.menu->ShowScreen(MainMenuScreens::ClassicLudoGamePlay);
        t.Table()->RotateBoard("", "", own);
        // The own start cell lies in the lower half, left of the middle column.
        const eng::Vec2 p = WayPointPathPrent::instance->Cell(16 + 13 * own)->WorldPosition();
        EXPECT_GT(p.y, 646) << own;
        EXPECT_LT(p.x, 360) << own;
    }
}

TEST(TableBoard, CellsSizeTheirTokensByHowManyStandThere) {
    TableApp t;
    t.menu->ShowScreen(MainMenuScreens::ClassicLudoGamePlay);
    auto* cell = WayPointPathPrent::instance->Cell(30);
    const eng::Vec2 sizes[7] = {{25, 34}, {17, 25}, {15, 17}, {15, 17},
                                {15, 11}, {15, 11}, {15, 11}};
    for (int n = 1; n <= 7; ++n) {
        t.Token((n - 1) / 4, (n - 1) % 4)->PutOn(cell);
        EXPECT_EQ(cell->TokenCount(), n);
        EXPECT_EQ(cell->gridCellSize, sizes[n - 1]) << n << " tokens";
        EXPECT_EQ(t.Token(0, 0)->rect.sizeDelta, sizes[n - 1]) << n << " tokens";
    }
}

TEST(TableBoard, SeatsTurnWithTheOwnColour) {
    const int red[4] = {3, 0, 1, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(IndexSwapForTableRotation("red", i), red[i]);
        EXPECT_EQ(IndexSwapForTableRotation("blue", i), i);
        EXPECT_EQ(IndexSwapForTableRotation("", i), i);
        EXPECT_EQ(IndexSwapForTableRotation("green", i), (i + 1) % 4);
    }
    EXPECT_EQ(IndexSwapForTableRotation("yellow", 0), 2);
    EXPECT_EQ(IndexSwapForTableRotation("red", 7), 7);
    EXPECT_EQ(IndexSwapForTableRotation("purple", 2), 2);
}

}  // namespace

// Only a yard's corner at the board's edge is round: where a yard meets the arms and the centre
// square no page background shows through, whichever way the board is turned.
TEST(TableBoard, YardsMeetTheArmsSquareToSquare) {
    for (int own : {3, 0}) {
        TableApp t;
        t.menu->ShowScreen(MainMenuScreens::ClassicLudoGamePlay);
        t.Table()->RotateBoard("", "", own);
        eng::SdlRenderer renderer(nullptr);
        ASSERT_TRUE(renderer.Ok());
        renderer.RenderFrame(t.app.E().root());
        auto pic = renderer.ReadFrame(false);
        ASSERT_NE(pic, nullptr);
        // The centre square's corners, a little way into each yard diagonally.
        const float k = 672.f / board::kSize, in = 2.5f;
        for (int q = 0; q < 4; ++q) {
            const float sx = q % 2 ? 1.f : -1.f, sy = q / 2 ? 1.f : -1.f;
            const int x = static_cast<int>(std::lround(360 + sx * (1.5f * board::kCell + in) * k));
            const int y = static_cast<int>(std::lround(646 + sy * (1.5f * board::kCell + in) * k));
            const std::uint8_t* p = &pic->rgba[(static_cast<std::size_t>(y) * pic->width + x) * 4];
            // The page is a deep indigo (blue well above red and green, all dark).
            const bool page = p[2] > p[0] + 20 && p[2] > p[1] + 20 && p[0] < 80 && p[1] < 80;
            EXPECT_FALSE(page) << "own " << own << ", corner " << q << " at " << x << "," << y;
        }
    }
}
