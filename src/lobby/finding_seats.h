#pragma once
// The seats of a waiting screen, shared by the classic and the tournament one:
// the player at the bottom and up to three opponents as the server seats them.
#include <nlohmann/json.hpp>

namespace eng {
class Node;
}
namespace ui {
class Image;
class Label;
class VerticalLayout;
}  // namespace ui

namespace lobby {

struct FindingSeats {
    ui::Label* selfName = nullptr;
    ui::Image* selfImage = nullptr;
    ui::Label* opponentName = nullptr;
    ui::Image* opponentImage = nullptr;
    eng::Node* opponent3Parent = nullptr;
    ui::Label* opponent3Name = nullptr;
    ui::Image* opponent3Image = nullptr;
    eng::Node* opponent4Parent = nullptr;
    ui::Label* opponent4Name = nullptr;
    ui::Image* opponent4Image = nullptr;
    eng::Node* thirdPlayerBGParent = nullptr;

    // The signed-in user's name in the own slot.
    void ShowOwnName();
    // The server's player list, in order: the signed-in user's entry fills the own slot, the
    // others the opponents' slots; a fourth opponent is ignored. An entry without "playerName"
    // or "image" leaves that part of its slot as it was.
    void FillSeats(const nlohmann::json& players);
    // A table of more than two: every seat shows from the start, the empty ones searching.
    void ShowTableOf(int seats);
};

// The waiting screens' column below the header: the sheet's width, what it stacks in the
// middle of a taller phone, above a foot `footH` tall for what keeps to the bottom.
ui::VerticalLayout* FindingColumn(eng::Node* screen, float footH);
// The seats as a strip of such a column, with room for their pulse: the opponents at the top,
// the player at the bottom, four around a diamond for a table of four.
void BuildSeatsStrip(eng::Node* column, FindingSeats& seats);

}  // namespace lobby
