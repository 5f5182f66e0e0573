/*
 * Runs the match client without the real screens and records what it does on both sides. Towards
 * the server, Peer writes JSON commands to a Node process, and the lines that process prints come
 * back through Child::Drain() and Peer::Lines() to be counted or picked apart as packets. Towards
 * the screens, each fake makes itself the listener instance when constructed and stores the calls
 * it gets while it lives. MatchApp ties the client to an app frame; to use a Peer, put its address
 * in the client's socketAddressOverride before the client connects.
 */
#pragma once
// The app frame on a headless engine with the match client created as the
// app creates it, a signed-in user (id 42), screens as bare named nodes and
// recording stand-ins for the screens' listeners. Net cases add a real
// Socket.IO peer (tests/peers/match_peer_server.js) that prints what it
// receives and takes commands on stdin.

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/app_frame.h"
#include "core/main_menu_controller.h"
#include "core/player_manager.h"
#include "core/sound_manager.h"
#include "match/l_socket_controller.h"
#include "match/match_screens.h"
#include "net/socketio.h"
#include "support/child_process.h"
#include "support/frames.h"
#include "support/test_app.h"

namespace match_test {

using testing_support::SourceDir;

// A peer process; lines it printed are collected by Drain().
class Child : public testing_support::ChildProcess {
  public:
    explicit Child(const std::vector<std::string>& argv, const std::string& dir = "")
        : ChildProcess(argv, testing_support::ChildOptions{dir, {}}) {}
    // Takes the lines that are ready and adds them to `lines` without clearing it. A caller that
    // wants each line once has to empty the list itself, as Peer::Lines() does.
    void Drain() {
        std::string l;
        while (TryReadLine(l)) lines.push_back(l);
    }
    std::vector<std::string> lines;
};

using testing_support::FramesFor;
using testing_support::FramesUntil;
using testing_support::NetworkUntil;

// The scripted match server (or another script of tests/peers that speaks its commands).
class Peer {
  public:
    // Returns only once the peer has printed its first line, so the port is known before a test
    // asks for the address. Otherwise it throws, which ends the test with the reason.
    explicit Peer(const std::string& script = "match_peer_server.js")
        : child_({"node", SourceDir() + "/tests/peers/" + script}) {
        // A peer that cannot start (a missing npm package) ends at once; so does the test.
        NetworkUntil([&] { return !Lines().empty() || child_.ExitCode(); }, 20);
        if (Lines().empty() && child_.ExitCode())
            throw std::runtime_error("match peer " + script + " exited with code " +
                                     std::to_string(*child_.ExitCode()) + " before it listened");
        // rfind with position 0 tests for a prefix: the first line must begin with "PORT ".
        if (Lines().empty() || lines_[0].rfind("PORT ", 0) != 0)
            throw std::runtime_error("match peer did not start");
        // "PORT 4312" gives 4312. The line is then removed, so the list holds only what the peer
        // reports afterwards.
        port = std::stoi(lines_[0].substr(5));
        lines_.erase(lines_.begin());
    }
    std::string Address() const {
        return "http://127.0.0.1:" + std::to_string(port) + "/socket.io/socket.io/";
    }
    void Command(const std::string& json) {
        // The count is taken before the command is written. Taken afterwards, it could already
        // include this command's own DONE, and the wait would look for one more.
        std::size_t done = Count("DONE ");
        child_.WriteLine(json);
        NetworkUntil([&] { return Count("DONE ") > done; });
    }
    // Both arguments are pasted into the JSON as they are. `argsJson` must be valid JSON, an array
    // of the event's arguments, and `event` must need no escaping.
    void Emit(const std::string& event, const std::string& argsJson) {
        Command(R"({"cmd":"emit","event":")" + event + R"(","args":)" + argsJson + "}");
    }
    // Moves newly printed lines into the peer's own list, which keeps them in order. The reference
    // stays valid, but a further call may add lines, so don't call this while iterating over the
    // result.
    const std::vector<std::string>& Lines() {
        child_.Drain();
        for (auto& l : child_.lines) lines_.push_back(std::move(l));
        child_.lines.clear();
        return lines_;
    }
    std::size_t Count(const std::string& prefix) {
        std::size_t n = 0;
        for (const auto& l : Lines())
            if (l.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    // The message packets received for `event`, as the array text after the
    // packet type and any acknowledgement id: ["move",{...}].
    std::vector<std::string> Packets(const std::string& event,
                                     std::vector<std::string>* sockets = nullptr) {
        std::vector<std::string> out;
        for (const auto& l : Lines()) {
            if (l.rfind("RAW ", 0) != 0) continue;
            // For `RAW ab1 2["move",{}]` the space after the socket id is at 7, the character
            // after it is the Socket.IO packet type, 2 for an event, and the array starts at 9. An
            // acknowledgement id would stand between the type and the bracket, and cutting at the
            // bracket drops it.
            std::size_t sp = l.find(' ', 4);
            std::size_t b = l.find('[');
            if (sp == std::string::npos || b == std::string::npos || l[sp + 1] != '2') continue;
            std::string arr = l.substr(b);
            // The closing quote belongs to the prefix, so "move" does not also match an event
            // whose name merely begins with it.
            if (arr.rfind("[\"" + event + "\"", 0) != 0) continue;
            out.push_back(arr);
            // Keeps `sockets` in step with the result, one id per packet. Ids are appended to
            // whatever the caller's vector already holds.
            if (sockets) sockets->push_back(l.substr(4, sp - 4));
        }
        return out;
    }
    bool Disconnected(const std::string& socketId) { return Count("DISCONNECT " + socketId) > 0; }
    int port = 0;

  private:
    Child child_;
    std::vector<std::string> lines_;
};

// What the screens were told.
struct FakeSelection : GameSelectionListener {
    int playerAdded = 0;
    std::vector<std::string> errors;
    std::string mode;
    FakeSelection() { instance = this; }
    ~FakeSelection() override {
        // Clears the pointer only while it is still this object's, so a listener that registered
        // later is not cut off when an older one goes.
        if (instance == this) instance = nullptr;
    }
    void OnPlayerAddedReceived() override { ++playerAdded; }
    void OnGameError(const std::string& m) override { errors.push_back(m); }
    void PrepareMode(MatchMode m, const std::string& type) override {
        // Gives text such as "quick:2" for the quick mode with type "2".
        mode = std::string(m == MatchMode::Classic ? "classic" : "") +
               (m == MatchMode::Quick ? "quick" : "") + ":" + type;
    }
};
struct FakeFinding : PlayerFindingListener {
    std::vector<std::string> gameStarts, countdownTexts;
    nlohmann::json players;
    int timerShown = 0;
    FakeFinding() { instance = this; }
    ~FakeFinding() override {
        if (instance == this) instance = nullptr;
    }
    void OnGameStart(const std::string& id) override { gameStarts.push_back(id); }
    // Keeps only the latest list of players, while the game starts and countdown texts pile up in
    // order.
    void OnPlayerName(const nlohmann::json& p) override { players = p; }
    void ShowCountdownTimer() override { ++timerShown; }
    void SetCountdownText(const std::string& t) override { countdownTexts.push_back(t); }
};
struct FakeTable : MatchTableListener {
    std::vector<std::string> clock, messages;
    std::vector<int> dice;
    int invalidSounds = 0, removed = 0;
    FakeTable() { instance = this; }
    ~FakeTable() override {
        if (instance == this) instance = nullptr;
    }
    void SetGameTimerText(const std::string& t) override { clock.push_back(t); }
    void ShowSelfPanelMessage(const std::string& t, double s) override {
        // Joins text and duration, with the seconds cut to a whole number: "Wait" for 2.7 is
        // stored as "Wait/2".
        messages.push_back(t + "/" + std::to_string(static_cast<int>(s)));
    }
    void AnimateDice(int v) override { dice.push_back(v); }
    void PlayInvalidMoveSound() override { ++invalidSounds; }
    void OnRemovePlayer() override { ++removed; }
};
struct FakeChat : ChatPanelListener {
    std::vector<Chat> chatList, floated;
    std::vector<nlohmann::json> rebuilt;
    FakeChat() { instance = this; }
    ~FakeChat() override {
        if (instance == this) instance = nullptr;
    }
    void AddToChatList(const Chat& c) override { chatList.push_back(c); }
    void OnGetMessageSet(const nlohmann::json& d) override { rebuilt.push_back(d); }
    void OnGetChatMessageAnimationSet(const Chat& c) override { floated.push_back(c); }
};
struct FakeEmoji : EmojiPanelListener {
    std::vector<std::string> lists;
    std::vector<Chat> floated;
    FakeEmoji() { instance = this; }
    ~FakeEmoji() override {
        if (instance == this) instance = nullptr;
    }
    void OnGetEmojisListSet(const std::string& s) override { lists.push_back(s); }
    void OnGetMessageSet(const Chat& c) override { floated.push_back(c); }
};

// The app frame for tests of the client alone. `app` owns the node tree; the three pointers are
// plain references into what StartAppFrame set up and must not be used after this object is gone.
struct MatchApp {
    // With a data directory the client keeps match records there.
    explicit MatchApp(const std::string& userId = "42", std::filesystem::path dataDir = {})
        : app(testing_support::TestAppOptions{std::move(dataDir)}) {
        std::array<ScreenBuilder, kMainMenuScreenCount> screens;
        // Every screen is an empty node, so showing one changes which screen is active and runs no
        // screen code.
        for (auto& b : screens) b = [](MainMenuScreens) { return std::make_unique<eng::Node>(); };
        // The callback sets `client` before this call returns, which the address set below depends
        // on.
        gm = StartAppFrame(app.Root(), screens,
                           [this](GlobalGameManager& m) { client = CreateMatchClient(m); });
        menu = MainMenuController::instance;
        PlayerGameDetails record;
        record.userId = userId;
        record.mobileNo = "9000000042";
        PlayerManager::instance->SetPlayerGameData(record);
        client->socketAddressOverride =
            "http://127.0.0.1:9/socket.io/socket.io/";  // refused unless a test sets one
    }
    void Open(MainMenuScreens s) { menu->ShowScreen(s); }
    bool IsOpen(MainMenuScreens s) const { return menu->IsScreenActive(s); }
    int TimeOutSounds() const {
        int n = 0;
        // Counts the sound nodes that hang under the client at this moment, not how often the
        // sound was started.
        for (const auto& c : client->Children())
            if (c->Name() == "TimeOutSound(Clone)") ++n;
        return n;
    }

    testing_support::TestApp app;
    GlobalGameManager* gm = nullptr;
    MainMenuController* menu = nullptr;
    L_SocketController* client = nullptr;
};

}  // namespace match_test
