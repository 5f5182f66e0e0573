/*
 * Builds the tournament's table from the shared table screen and publishes its parts through
 * static pointers while it lives. The builder creates the whole tree first, then sets the
 * pointers; a helper node inside the tree clears the ones it lists when the table is destroyed.
 * The policy sends the table's rolls to the tournament client.
 */
#include "tournament/tournament_game_play.h"

#include "table/chat_panel.h"
#include "table/game_manager.h"
#include "table/panel_controller.h"
#include "table/way_point_path_prent.h"
#include "tournament/t_socket_controller.h"

namespace {

// Forgets the tournament names of the table's parts when the table goes (children go first).
class TwinInstances : public eng::Node {
  public:
    TwinInstances() : eng::Node("TournamentInstances") {}

  protected:
    void OnDestroy() override {
        T_Panel_Controller::instance = nullptr;
        T_GameManager::instance = nullptr;
        T_WayPointPathPrent::instance = nullptr;
        T_OptionPanel_Controller::instance = nullptr;
        T_TableListeners::table = nullptr;
    }
};

}  // namespace

SocketControllerCore* TournamentTablePolicy::Client() const {
    return T_SocketController::instance;
}

void TournamentTablePolicy::RollDice() const {
    // The pointer is null until the client's first activation, and a roll made then is dropped.
    if (auto* c = T_SocketController::instance) c->RollDice();
}

std::unique_ptr<eng::Node> BuildTournamentGamePlayScreen() {
    auto root = BuildTableScreen(std::make_unique<TournamentTablePolicy>());
    // The cast is unchecked: it holds only while BuildTableScreen returns a Panel_Controller as
    // its root.
    auto* p = static_cast<Panel_Controller*>(root.get());
    p->Add<TwinInstances>();
    T_Panel_Controller::instance = p;
    T_TableListeners::table = p;
    T_GameManager::instance = p->gameManager;
    T_WayPointPathPrent::instance = p->wayPointPathPrent;
    T_OptionPanel_Controller::instance = p->optionPanel;
    if (auto* chat = p->FindAs<ChatPanel>("ChatPanel")) chat->PublishIn(T_TableListeners::chat);
    if (auto* emoji = p->FindAs<EmojiPanel>("EmojiPanel"))
        emoji->PublishIn(T_TableListeners::emoji);
    return root;
}
