#pragma once
// App-wide manager: loads the top-level scene, holds the access token, the
// last wallet balance and the two game-server clients, runs delayed actions
// and shows the short-lived message labels every screen uses.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "core/game_constant.h"
#include "engine/node.h"
#include "engine/routine.h"

namespace ui {
class Label;
}
class L_SocketController;
class T_SocketController;

enum class Scenes { MainDashboard = 0, MainMenu = 1, InGame = 2 };

// A top-level scene; Start runs once it is in the tree.
class SceneRoot : public eng::Node {
  public:
    using eng::Node::Node;
    virtual void Start() {}
};

class GlobalGameManager : public eng::Node {
  public:
    static inline GlobalGameManager* instance = nullptr;
    // The signed-in user's access token, sent with every REST request.
    static inline std::string playerToken;

    GlobalGameManager();
    const char* TypeName() const override { return "GlobalGameManager"; }

    // One top-level scene template per Scenes value (the app fills them).
    std::array<std::function<std::unique_ptr<eng::Node>()>, 3> gameScens;
    eng::Node* previousScene = nullptr;
    // The two game-server clients; they exist from the start, inactive.
    L_SocketController* socketController = nullptr;
    T_SocketController* tournamentSocketController = nullptr;
    RoomData currentRoomData;
    std::string walletBalance;

    // Keeps the display awake and loads the dashboard scene.
    void Start();
    void LoadScene(Scenes gameScene);

    // Timed routines; the caller starts them on its own node so they stop with it.
    eng::Routine RunAfterDelay(double delay, std::function<void()> action);
    // `appText`: `msg` is one of the app's own texts, shown in the player's language; else it is
    // shown as it came (a server's words).
    eng::Routine ShowPopUpTMP(ui::Label* popUpText, std::string msg, std::string color,
                              double delay, std::function<void()> action = nullptr,
                              bool appText = false);

  protected:
    void OnDestroy() override;

  private:
    eng::Routine DisposeOldScene(eng::Node* old);
};
