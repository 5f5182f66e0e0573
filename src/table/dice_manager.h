#pragma once
// DiceManager: one seat's dice, a white rounded square with pips drawn by
// code. It never decides a value: a tap asks the server to roll, and the
// server's value is spun to with DiceTime. Dice: a stand-alone dice outside
// the table that rolls random faces on a tap and sends nothing.
#include <functional>
#include <random>

#include "ui/button.h"

class Panel_Controller;
namespace ui {
class Label;
}

// The face picture of a dice value, drawn by code.
class DiceFace : public eng::Node {
  public:
    explicit DiceFace(std::string name = "rend") : eng::Node(std::move(name)) {}
    const char* TypeName() const override { return "DiceFace"; }
    int face = 1;  // 1..6
    bool dim = false;
    void Draw(eng::Renderer& r, const eng::Affine& world, float alpha) override;
    // Draws a dice face filling `box` (used by the small preserved-value dice too).
    static void DrawFace(eng::Renderer& r, const eng::Affine& world, const eng::Rect& box, int face,
                         float alpha, bool dim);
};

class DiceManager : public ui::Button {
  public:
    // Whichever dice was created last.
    static inline DiceManager* instance = nullptr;
    DiceManager(Panel_Controller* table, int seat);
    const char* TypeName() const override { return "DiceManager"; }

    // The six faces, index = value - 1.
    std::array<int, 6> Dice{1, 2, 3, 4, 5, 6};
    DiceFace* rend = nullptr;
    int seat;

    void OnClickDice();
    eng::Routine DiceTime(int diceValue, std::function<void(int)> action = nullptr);
    void OnTap() override;
    void Draw(eng::Renderer& r, const eng::Affine& world, float alpha) override;
    // Offers the dice for a roll; the halo's pulse starts again.
    void Offer();
    // The "No move" note under the face of a roll that left no move.
    void ShowNoMove(bool on);
    // How long the spin of DiceTime lasts.
    static constexpr double kSpinSeconds = 0.6;
    ui::Label* noMoveText = nullptr;

  protected:
    void OnDestroy() override;

  private:
    Panel_Controller* table_;
    // When the dice was last offered for a roll: the halo's pulse counts from then.
    double offeredAt_ = 0;
};

class Dice : public ui::Button {
  public:
    explicit Dice(std::string name = "Dice");
    const char* TypeName() const override { return "Dice"; }
    DiceFace* rend = nullptr;
    eng::Routine RollTheDice();
    void OnTap() override;

  private:
    std::mt19937 rng_{std::random_device{}()};
};
