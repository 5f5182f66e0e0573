#pragma once
// WayPoints: one cell of the board ("Spot " + its position). Tokens standing
// on a cell are its children, laid out in a centred grid whose cell size
// depends on how many stand there.
#include <string>

#include "engine/node.h"

class Players;

class WayPoints : public eng::Node {
  public:
    WayPoints(int position);
    const char* TypeName() const override { return "WayPoints"; }
    static std::string NameOf(int position) { return "Spot " + std::to_string(position); }

    int position;
    eng::Vec2 gridCellSize{25, 34};

    // The grid cell size for that many tokens (0 or more than six: unchanged).
    static bool GridSizeFor(int tokens, eng::Vec2& size);
    // Number of tokens standing here.
    int TokenCount() const;
    // Sets the grid cell size for the tokens standing here and lays them out.
    void Arrange();

    // The whole cell takes the tap while it holds an own token that may move now: the pins of
    // a stacked cell are smaller than a fingertip.
    Players* PickableToken() const;
    bool HandlesTap() const override { return PickableToken() != nullptr; }
    void OnTap() override;
};

// A colour's yard area; it only makes itself reachable as its class's shared instance.
class LudoHomes : public eng::Node {
  public:
    using eng::Node::Node;
    const char* TypeName() const override { return "LudoHomes"; }
};
template <int Color>
class LudoHome : public LudoHomes {
  public:
    static inline LudoHome* instance = nullptr;
    explicit LudoHome(std::string name) : LudoHomes(std::move(name)) { instance = this; }
    const char* TypeName() const override {
        static constexpr const char* kNames[4] = {"RedHome", "YellowHome", "GreenHome", "BlueHome"};
        return kNames[Color];
    }

  protected:
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
using RedHome = LudoHome<0>;
using YellowHome = LudoHome<1>;
using GreenHome = LudoHome<2>;
using BlueHome = LudoHome<3>;
