#pragma once
// Players: one token. It moves only when a table state reports a new
// position: it walks along its colour's walk list to the reported cell, walks
// back after a capture, and marks safe cells and the home with a sound. Its
// first child is the option bubble (tokenOptionForMove) used when the player
// holds several dice values after sixes. RedPlayer ... BluePlayer add the tap
// handler of their colour.
#include <array>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "ui/button.h"

class Panel_Controller;
class WayPoints;
namespace ui {
class Animator;
class Label;
}  // namespace ui

class Players : public ui::Button {
  public:
    Players(Panel_Controller* table, int color, int index);
    const char* TypeName() const override { return "Players"; }

    std::int32_t previousWayPointInt = 0;
    std::int32_t currentWayPointInt = 0;
    std::int32_t distance = 0;
    std::int32_t counter = 0;
    eng::Node* tokenOptionForMove = nullptr;
    std::array<ui::Label*, 3> DiceValue6Options1{};
    std::array<ui::Button*, 3> optionButtons{};

    int color;            // colour index of the player this token belongs to
    int index;            // token k of that colour
    int sprite;           // the colour it is drawn in (changes when the board is recoloured)
    float zRotation = 0;  // absolute turn, degrees counter-clockwise

    // --- walks; each is a routine on the token, started by StartWalk.
    eng::Routine MoveStepsNew(int posiblePos, const std::vector<WayPoints*>* wayPointsToMoveOn);
    eng::Routine MoveStepsNewQuickLudo(int chipsPosInt, int distanceInt, int knockoutsInt,
                                       int chipsLostInt, std::string playerColor,
                                       const std::vector<WayPoints*>* wayPointsToMoveOn);
    // Starts a walk, first finishing at once a walk still under way (so the
    // token never ends anywhere but where the last state put it).
    void StartWalk(eng::Routine walk);
    bool IsWalking() const;
    // Stops a running walk and puts the token on the cell of its current position.
    void FinishWalkNow(const std::vector<WayPoints*>& wayPointsToMoveOn);

    void PlayHomeAndSafezoneSound(bool isMovementFunc, int distanceFunc);
    eng::Routine WalkForward(const std::vector<WayPoints*>& list, int i);
    eng::Routine HomePositionAnimationCo();
    void SetTokenAnim(bool on);
    bool TokenAnim() const;

    // Puts the token on a cell: its child, at its position, local offset zero;
    // both cells are laid out again.
    void PutOn(eng::Node* cell);
    // Sizes and arranges the tokens standing on a cell.
    static void ReScaleAndRepositionAllPlayerPiece(eng::Node* go);
    // Sets the absolute rotation (degrees counter-clockwise).
    void SetAbsoluteRotation(float degrees);

    // --- option bubble
    void OptionMove(const std::vector<WayPoints*>& wayPointsToMoveOn);
    void OptionMoveX(const std::vector<WayPoints*>& wayPointsToMoveOn, std::size_t index,
                     const std::string& leftA, const std::string& leftB, const std::string& leftC,
                     const std::string& rightA, const std::string& rightB,
                     const std::string& rightC);
    void HideOptions();

    // The tap: the move filters of the own colour.
    void OnClickToken();
    // A tap on a token that may not move (an opponent's standing on the same cell) picks the
    // own movable token of its cell instead: a fingertip cannot tell stacked pins apart.
    void OnTap() override;
    // An own token the server allows to move now, while the player is to pick one.
    bool Pickable() const;
    void Draw(eng::Renderer& r, const eng::Affine& world, float alpha) override;

  protected:
    Panel_Controller* table_;

  private:
    // An open bubble is drawn, and tapped, above every other token: while it is open its
    // cell and the cell's group come last on the board, and go back to their places after.
    void RaiseBubble();
    void LowerBubble();
    struct Raised {
        eng::Node* node = nullptr;
        int index = 0;
    };
    std::array<Raised, 2> raised_{};
    void StepSound();
    void LayOut(const std::vector<WayPoints*>& list);
    void OnOptionTapped(int j);
    static int IndexOf(const std::vector<WayPoints*>& list, int position);
    ui::Animator* anim_ = nullptr;
    eng::RoutineHandle walk_;
};

class RedPlayer : public Players {
  public:
    RedPlayer(Panel_Controller* t, int k) : Players(t, 0, k) {}
    const char* TypeName() const override { return "RedPlayer"; }
    void OnClickRedPlayer() { OnClickToken(); }
};
class YellowPlayer : public Players {
  public:
    YellowPlayer(Panel_Controller* t, int k) : Players(t, 1, k) {}
    const char* TypeName() const override { return "YellowPlayer"; }
    void OnClickYellowPlayer() { OnClickToken(); }
};
class GreenPlayer : public Players {
  public:
    GreenPlayer(Panel_Controller* t, int k) : Players(t, 2, k) {}
    const char* TypeName() const override { return "GreenPlayer"; }
    void OnClickGreenPlayer() { OnClickToken(); }
};
class BluePlayer : public Players {
  public:
    BluePlayer(Panel_Controller* t, int k) : Players(t, 3, k) {}
    const char* TypeName() const override { return "BluePlayer"; }
    void OnClickBluePlayer() { OnClickToken(); }
};
