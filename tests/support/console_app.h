#pragma once
// End-to-end pieces: the local backend on its fixed ports of this process's
// own loopback address, and the ludo binary driven through its automation
// console (headless, virtual time) against it, with the helpers the flows need.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/local_backend.h"
#include "support/loopback.h"
#include "support/temp_dir.h"

namespace testing_support {

// The app on a data directory, against the local backend on OwnLoopback().
class ConsoleApp {
  public:
    // `env` ("NAME=value") is added to the app's environment.
    // `logFile`: where the app's log goes instead of the test's output.
    // `extraArgs` follow the usual ones on the command line.
    // `headless` false: in a window, on the display that `env` names ("DISPLAY=:N").
    explicit ConsoleApp(const std::filesystem::path& dataDir, std::vector<std::string> env = {},
                        const std::filesystem::path& logFile = {},
                        const std::vector<std::string>& extraArgs = {}, bool headless = true)
        : child_(AppArgv(WithArgs(headless ? std::vector<std::string>{"--automation", "--headless"}
                                           : std::vector<std::string>{"--automation"},
                                  {"--virtual-time", "--data-dir", dataDir.string()}, extraArgs)),
                 {SourceDir(), WithBaseUrl(std::move(env)), logFile.string()}) {}
    bool Started() const { return child_.Started(); }
    // The app's process id (its /proc entry tells its memory).
    int Pid() const { return child_.Pid(); }
    std::string Ask(const std::string& c) { return child_.Ask(c); }
    void Ok(const std::string& c) { EXPECT_EQ(Ask(c), "ok") << c; }

    nlohmann::json Get(const std::string& path) {
        std::string a = Ask("get " + path);
        auto j = a.rfind("ok ", 0) == 0 ? nlohmann::json::parse(a.substr(3), nullptr, false)
                                        : nlohmann::json();
        return j.is_object() ? j : nlohmann::json::object();  // a node that is not there
    }
    std::string Text(const std::string& path) { return Get(path).value("text", ""); }
    nlohmann::json Screens() {
        std::string a = Ask("screens");
        return a.rfind("ok ", 0) == 0 ? nlohmann::json::parse(a.substr(3), nullptr, false)
                                      : nlohmann::json();
    }
    nlohmann::json State(const std::string& which = "match") {
        std::string a = Ask("state " + which);
        return a.rfind("ok ", 0) == 0 ? nlohmann::json::parse(a.substr(3), nullptr, false)
                                      : nlohmann::json();
    }
    bool Visible(const std::string& path) { return Get(path).value("visible", false); }

    // Game time moves only by "wait"; the backend answers in real time, so both go on together.
    // `step`: the game time between two looks; an app with no server to wait for (a replay)
    // can take long steps.
    bool WaitFor(const std::function<bool()>& done, double realSeconds = 15, double step = 0.05) {
        auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        const std::string wait = "wait " + std::to_string(step);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Ask(wait);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    bool WaitForScreens(const nlohmann::json& expected, double realSeconds = 15) {
        return WaitFor([&] { return Screens() == expected; }, realSeconds);
    }
    // Taps once the control has come in (the dashboard's bar slides up after the server has
    // listed the games, which is real time while the app's time moves only by "wait").
    // A failure tells the last refusal and the open screens.
    bool TapWhenIn(const std::string& path) {
        std::string answer;
        const bool in = WaitFor([&] { return (answer = Ask("tap " + path)) == "ok"; });
        EXPECT_TRUE(in) << "tap " << path << ": " << answer << " on " << Screens().dump();
        return in;
    }

  private:
    static std::vector<std::string> WithArgs(std::vector<std::string> args,
                                             const std::vector<std::string>& more,
                                             const std::vector<std::string>& extra) {
        args.insert(args.end(), more.begin(), more.end());
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    static std::vector<std::string> WithBaseUrl(std::vector<std::string> env) {
        env.insert(env.begin(), "LUDO_BASE_URL=http://" + OwnLoopback());
        return env;
    }
    ChildProcess child_;
};

// An end-to-end case: the local backend and the app, each on a data directory of its own under
// a fresh folder, the device counted as online (the backend is on loopback only).
// An HTTP call to the backend, as a browser or a second client would make it.
inline nlohmann::json BackendHttp(const std::string& method, const std::string& path,
                                  const std::string& token = "", const std::string& body = "") {
    std::vector<std::string> argv{
        "curl", "-s", "-w", "\\n", "-X", method, "http://" + OwnLoopback() + ":3000" + path};
    if (!token.empty()) argv.insert(argv.end(), {"-H", "token: " + token});
    if (!body.empty())
        argv.insert(argv.end(), {"-H", "Content-Type: application/json", "--data", body});
    ChildProcess curl(argv);
    std::string all, line;
    while (!(line = curl.ReadLine(5000)).empty()) all += line;
    return nlohmann::json::parse(all, nullptr, false);
}

class BackendE2E : public ::testing::Test {
  protected:
    // `backendArgs` go to the local backend after the usual ones. Without `startApp` the case
    // starts its own phones (`app` stays empty).
    explicit BackendE2E(std::string demoPassword, const std::string& tag,
                        std::vector<std::string> backendArgs = {}, bool startApp = true)
        : demoPassword_(std::move(demoPassword)),
          backendArgs_(std::move(backendArgs)),
          startApp_(startApp),
          dir(FreshTempDir("ludo_e2e_" + tag + "_")) {}
    void SetUp() override {
        std::filesystem::create_directories(dir);
        backend = std::make_unique<LocalBackend>(dir / "backend", demoPassword_, backendArgs_);
        ASSERT_TRUE(backend->Ok()) << backend->Why();
        if (!startApp_) return;
        app = std::make_unique<ConsoleApp>(dir / "phone");
        ASSERT_TRUE(app->Started());
        app->Ok("net online");
    }
    void TearDown() override {
        app.reset();
        backend.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The demo account, as a person logs in with mobile number and password; ends on the
    // dashboard with its game tiles shown.
    void LogInDemo() { LogInDemo(*app); }
    // The same on another copy of the app against this backend.
    void LogInDemo(ConsoleApp& a) {
        SubmitDemoLogin(a);
        ASSERT_TRUE(a.WaitForScreens(nlohmann::json::array({"Dashboard"})));
        ASSERT_TRUE(a.WaitFor([&] { return a.Visible("Dashboard/**/classicLudoObj"); }));
    }

    // The login screen filled with the demo account and submitted; the answer is yet to come.
    void SubmitDemoLogin(ConsoleApp& a) {
        const std::string S = "Login_SignUp_Otp";
        a.Ok("wait 2.1");
        a.Ok("tap " + S + "/signUpParent/**/show_login_with_mobile");
        a.Ok("type " + S + "/**/mobileNoLoginInput 9999999999");
        a.Ok("type " + S + "/**/passwordLoginInput " + demoPassword_);
        a.Ok("tap " + S + "/**/onclick_login");
    }

    // From the profile: the KYC screen, the three documents (picture files of the PAN card and
    // the Aadhaar card's front and back), the numbers and SUBMIT; ends once the upload is in.
    void UploadKyc(ConsoleApp& a, const std::array<std::string, 3>& pictures) {
        a.Ok("tap Profile/**/kyc");
        ASSERT_TRUE(a.WaitFor([&] { return a.Text("KYC/**/errorText") == "Get kyc no data"; }));
        const char* buttons[3] = {"uploadpan", "uploadaadharfront", "uploadaadharback"};
        const char* previews[3] = {"panImage", "aadharImageF", "aadharImageB"};
        for (std::size_t i = 0; i < 3; ++i) {
            a.Ok(std::string("tap KYC/**/") + buttons[i]);
            a.Ok("pick " + pictures[i]);
            // The photo is decoded beside the frame loop: on a busy machine it takes a while.
            const std::string shown = std::string("KYC/**/") + previews[i];
            ASSERT_TRUE(a.WaitFor([&] { return a.Get(shown)["picture"].is_array(); })) << shown;
        }
        a.Ok("type KYC/**/panInputField abcde1234f");
        a.Ok("type KYC/**/aadharInputField 234567890123");
        a.Ok("tap KYC/**/submit");
        ASSERT_TRUE(a.WaitFor([&] {
            return a.Text("KYC/**/errorText") == "KYC documents uploaded successfully";
        })) << a.Text("KYC/**/errorText");
    }

    // From the dashboard: the mode's tile (`classic_ludo`, `quick_ludo`), the first fee (₹10,
    // two players), a colour's toggle and play; ends on the table.
    void StartFirstFeeMatch(const std::string& tile, const std::string& colourToggle) {
        const std::string S = "QuickLudoSelection";
        ASSERT_TRUE(app->TapWhenIn("Dashboard/**/" + tile));
        ASSERT_TRUE(app->WaitFor([&] { return app->Visible(S + "/**/Content/0"); }));
        app->Ok("toggle " + S + "/**/Content/0 on");
        app->Ok("toggle " + S + "/**/" + colourToggle + " on");
        ASSERT_TRUE(app->WaitFor([&] { return app->State()["IsSocketConnected"] == true; }));
        app->Ok("tap " + S + "/**/play");
        ASSERT_TRUE(app->WaitForScreens(nlohmann::json::array({"ClassicLudoGamePlay"}), 60))
            << app->Screens().dump();
    }

    // On the tournament list: REGISTER on the upcoming tournament `id`; ends once the
    // tournament runs and its row under the registered tab offers JOIN.
    void RegisterForTournament(int id) {
        const std::string row =
            "Tournaments/**/upcomingContent/tournyItem[" + std::to_string(id) + "]";
        ASSERT_TRUE(app->WaitFor([&] { return app->Text(row + "/**/regButton") == "REGISTER"; }));
        app->Ok("tap " + row + "/**/regButton");
        ASSERT_TRUE(app->WaitFor([&] {
            return app->Text("Tournaments/**/waitingParentMsgText") == "Registration Success";
        }));
        app->Ok("tap Tournaments/**/close_waiting");
        app->Ok("tap Tournaments/**/joinedToggle");
        const std::string joined = JoinedRow(id);
        // A tab tapped empties its list until the server's answer, which comes in real time:
        // each try waits for that answer before it looks, instead of tapping again at once.
        const auto joinShown = [&] { return app->Text(joined + "/**/regButton") == "JOIN"; };
        ASSERT_TRUE(app->WaitFor(
            [&] {
                if (app->WaitFor(joinShown, 2)) return true;
                app->Ask("tap Tournaments/**/upcomingToggle");
                app->Ask("tap Tournaments/**/joinedToggle");
                return false;
            },
            30))
            << app->Text(joined + "/**/regButton") << " on " << app->Screens().dump();
    }
    static std::string JoinedRow(int id) {
        return "Tournaments/**/joinedContent/tournyItem[" + std::to_string(id) + "]";
    }
    // On the tournament list: JOIN on the registered running tournament `id`, a colour and
    // join; ends on the tournament table once its first state is in.
    void JoinTournament(int id, const std::string& colourToggle) {
        const std::string row = JoinedRow(id);
        app->Ok("tap Tournaments/**/joinedToggle");
        ASSERT_TRUE(app->WaitFor([&] { return app->Text(row + "/**/regButton") == "JOIN"; }));
        app->Ok("tap " + row + "/**/regButton");
        ASSERT_TRUE(app->WaitForScreens(nlohmann::json::array({"TournamentJoin"})));
        app->Ok("tap TournamentJoin/**/" + colourToggle);
        app->Ok("tap TournamentJoin/**/join");
        ASSERT_TRUE(app->WaitFor(
            [&] {
                return app->Screens() == nlohmann::json::array({"TournamentGamePlay"}) &&
                       app->State("tournament")["myPlayerIndex"] >= 0;
            },
            30));
    }

    // Rolls and moves on the own turns at `table` (the console's `state <client>` tells whose
    // turn it is) until one of the screens `ends` opens or `seconds` of real time pass. `midway`
    // runs once, after the first own move.
    struct Played {
        int rolls = 0, moves = 0;
    };
    Played PlayUntilScreen(const std::string& table, const std::string& client,
                           const std::vector<std::string>& ends, double seconds,
                           const std::function<void()>& midway = nullptr) {
        Played p;
        bool midwayDone = !midway;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            const nlohmann::json screens = app->Screens();
            if (std::any_of(ends.begin(), ends.end(), [&](const std::string& end) {
                    return std::find(screens.begin(), screens.end(), end) != screens.end();
                }))
                break;
            nlohmann::json s = app->State(client);
            const bool ownTurn = s["playerTurnIndex"] == s["myPlayerIndex"];
            const bool waiting = s.value("waitingForMove", false);
            const std::string dice = table + "/**/manageRollingDice[3]";
            if (ownTurn && !waiting && app->Visible(dice) &&
                app->Get(dice).value("interactable", false)) {
                if (beforeOwnRoll) beforeOwnRoll(s);
                if (app->Ask("tap " + dice) == "ok") ++p.rolls;
            } else if (ownTurn && waiting && s["posiblePos"].is_array() &&
                       !s["posiblePos"].empty()) {
                const int from = s["posiblePos"][0];
                const std::string token = OwnTokenOn(table, from, s["myColor"]);
                const std::string at = table + "/**/Spot " + std::to_string(from) + "/" + token;
                // A token with preserved values to choose from opens its bubble: the first.
                if (!token.empty() && app->Visible(at + "/tokenOptionForMove")) {
                    if (app->Ask("tap " + at + "/tokenOptionForMove/optionButtons[0]") == "ok")
                        ++p.moves;
                } else if (!token.empty() && app->Ask("tap " + at) == "ok") {
                    ++p.moves;
                }
                if (!midwayDone && p.moves > 0) {
                    midwayDone = true;
                    midway();
                }
            }
            app->Ask("wait 0.1");
        }
        return p;
    }

    // The own token standing on a table cell, as "<colour>Players[k]", or "".
    std::string OwnTokenOn(const std::string& table, int pos, const std::string& colour) {
        for (int k = 0; k < 4; ++k) {
            const std::string name = colour + "Players[" + std::to_string(k) + "]";
            if (app->Visible(table + "/**/Spot " + std::to_string(pos) + "/" + name)) return name;
        }
        return "";
    }

    // Rolls and moves on the own turns until the result screen opens (the match clock ends
    // the match at the latest). `midway` runs once, after the first own move.
    Played PlayToTheResult(double maxSeconds, const std::function<void()>& midway = nullptr,
                           const std::string& T = "ClassicLudoGamePlay") {
        return PlayUntilScreen(T, "match", {"Winner"}, maxSeconds, midway);
    }

    // Runs with the match state just before each own roll, while the table shows only what the
    // server sent.
    std::function<void(const nlohmann::json&)> beforeOwnRoll;

    std::string demoPassword_;
    std::vector<std::string> backendArgs_;
    bool startApp_;
    std::filesystem::path dir;
    std::unique_ptr<LocalBackend> backend;
    std::unique_ptr<ConsoleApp> app;
};

}  // namespace testing_support
