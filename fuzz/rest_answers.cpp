// Every screen that reads REST answers, in the real app frame on a headless
// engine, with each answer taken from the input. The first byte picks the
// scene (a screen opened, then the taps and typing a player would do there);
// the rest, split at 0xFF bytes, are the answer bodies in the order the
// requests go out (the last one answers every later request). The tournament
// list, which comes from the tournament server, reads the whole rest as one
// message. Beyond "no crash":
//   - nothing ends by an exception;
//   - no label shows broken UTF-8, a hidden control or more than the longest
//     outside text; no field holds more than its character limit; no layout
//     number is NaN or infinite;
//   - every call is answered.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/screen_table.h"
#include "app_scene.h"
#include "core/global_game_manager.h"
#include "core/main_menu_controller.h"
#include "core/web_services.h"
#include "engine/log.h"
#include "engine/utf8.h"
#include "net/http_client.h"
#include "net/json_util.h"
#include "scene_checks.h"
#include "tournament/tournaments.h"
#include "ui/button.h"
#include "ui/input.h"
#include "ui/input_field.h"
#include "ui/label.h"

namespace {

// REST_ANSWERS_REPORT set: every problem is printed and the run goes on.
void Fail(const std::string& what) {
    std::fprintf(stderr, "rest_answers: %s\n", what.c_str());
    static const bool report = std::getenv("REST_ANSWERS_REPORT") != nullptr;
    if (!report) std::abort();
}

// One thing a player does on the open screens: tap a node, type into a field
// (text set through the field's own typing), or let time pass.
struct Step {
    enum Kind { Tap, Type, Wait } kind;
    const char* path = nullptr;  // "Screen/**/node"
    const char* text = nullptr;
};

struct Scene {
    const char* name;
    MainMenuScreens screen;
    std::vector<Step> steps;
};

Step T(const char* path) {
    return {Step::Tap, path};
}
Step Ty(const char* path, const char* text) {
    return {Step::Type, path, text};
}
Step W() {
    return {Step::Wait};
}

// The one-time password typed digit by digit into its six boxes, then confirmed.
std::vector<Step> ThenTheCode(std::vector<Step> steps) {
    static const char* const kBoxes[] = {
        "Login_SignUp_Otp/**/otpInputsArr[0]", "Login_SignUp_Otp/**/otpInputsArr[1]",
        "Login_SignUp_Otp/**/otpInputsArr[2]", "Login_SignUp_Otp/**/otpInputsArr[3]",
        "Login_SignUp_Otp/**/otpInputsArr[4]", "Login_SignUp_Otp/**/otpInputsArr[5]"};
    static const char* const kDigits[] = {"1", "2", "3", "4", "5", "6"};
    for (int i = 0; i < 6; ++i) steps.push_back(Ty(kBoxes[i], kDigits[i]));
    steps.push_back(T("Login_SignUp_Otp/**/confirmOTPBtn"));
    return steps;
}

using S = MainMenuScreens;
const std::vector<Scene>& AllScenes() {
    static const std::vector<Scene> scenes = {
        {"dashboard", S::Dashboard, {}},
        {"game history", S::GameHistory, {T("GameHistory/**/tournamentHistoryToggle")}},
        {"leaderboard",
         S::Leaderboard,
         {T("Leaderboard/**/weeklyOptionToggle"), T("Leaderboard/**/monthlyOptionToggle")}},
        {"game selection",
         S::Dashboard,
         {T("Dashboard/**/classic_ludo"), W(), T("QuickLudoSelection/**/play")}},
        {"profile", S::Profile, {T("Profile/**/verify_email"), T("Profile/**/update")}},
        {"kyc", S::KYC, {}},
        {"wallet",
         S::Wallet,
         {T("Wallet/**/add_amount"), W(), Ty("AddAmount/**/amountInputField", "100"),
          T("AddAmount/**/add_amount")}},
        {"transactions", S::TransactionHistory, {}},
        {"withdrawals", S::WithDrawHistory, {}},
        {"tds", S::TDSDetails, {}},
        {"bank details",
         S::BankDetails,
         {Ty("BankDetails/**/accountNameTxt", "MEERA RAO"),
          Ty("BankDetails/**/accountNoTxt", "123456789012"),
          Ty("BankDetails/**/bankNameTxt", "State Bank of India"),
          Ty("BankDetails/**/ifscCodeTxt", "SBIN0001234"),
          Ty("BankDetails/**/branchAddressTxt", "MG Road"), T("BankDetails/**/submit")}},
        {"withdraw to bank",
         S::WithdrawBankTransfer,
         {Ty("WithdrawBankTransfer/**/withdrawAmtInput", "250"),
          T("WithdrawBankTransfer/**/withdraw")}},
        {"withdraw by upi",
         S::WithdrawUPI,
         {Ty("WithdrawUPI/**/withdrawAmtInput", "100"), Ty("WithdrawUPI/**/upiInput", "meera@upi"),
          T("WithdrawUPI/**/withdraw")}},
        {"refer and earn", S::ReferAndEarn, {}},
        {"referral history", S::ReferralHistory, {}},
        {"referral code",
         S::ReferralInput,
         {Ty("ReferralInput/**/referralCodeInput", "ABC12"), T("ReferralInput/**/submit")}},
        {"settings", S::Settings, {T("Settings/**/logout")}},
        {"tournament list", S::Tournaments, {}},
        {"table chat",
         S::ClassicLudoGamePlay,
         {T("ClassicLudoGamePlay/**/chat"), T("ClassicLudoGamePlay/**/chat_template")}},
        {"login",
         S::Login_SignUp_Otp,
         {T("Login_SignUp_Otp/**/show_login_with_mobile"),
          Ty("Login_SignUp_Otp/**/mobileNoLoginInput", "9000000042"),
          Ty("Login_SignUp_Otp/**/passwordLoginInput", "Secret@123"),
          T("Login_SignUp_Otp/**/onclick_login")}},
        {"forgotten password", S::Login_SignUp_Otp,
         ThenTheCode({T("Login_SignUp_Otp/**/show_login_with_mobile"),
                      T("Login_SignUp_Otp/**/forget_password"),
                      Ty("Login_SignUp_Otp/**/mobileNoForgotPWInput", "9000000042"),
                      T("Login_SignUp_Otp/**/onclick_send_otp"), W()})},
        {"sign up", S::Login_SignUp_Otp,
         ThenTheCode({Ty("Login_SignUp_Otp/**/mobileNoInput", "9876543210"),
                      Ty("Login_SignUp_Otp/**/emailInput", "meera@example.com"),
                      Ty("Login_SignUp_Otp/**/passwordInput", "secret12"),
                      T("Login_SignUp_Otp/**/onclick_signUp"), W()})},
    };
    return scenes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietAppLog(Fail);
    if (size == 0) return 0;
    const auto& scenes = AllScenes();
    const Scene& scene = scenes[data[0] % scenes.size()];
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> bodies;
    for (std::string_view part : fuzz::SplitAtFF(rest)) bodies.emplace_back(part);

    const bool trace = std::getenv("REST_ANSWERS_TRACE") != nullptr;
    if (trace) std::fprintf(stderr, "%s\n", scene.name);
    auto screens = BuildScreenTable();
    if (scene.screen != S::Dashboard)
        screens[static_cast<int>(S::Dashboard)] = [](MainMenuScreens) {
            return std::make_unique<eng::Node>("Dashboard");
        };
    fuzz::SignedInApp a(screens);
    std::size_t answered = 0;
    WebServices::instance->Client().AnswerWith([&](const net::HttpRequest& r) {
        net::HttpResponse out;
        if (r.url.find(":3000/api") == std::string::npos) {  // pictures and the like
            out.isError = true;
            out.error = "no network";
            return out;
        }
        out.status = 200;
        out.body = bodies[std::min(answered++, bodies.size() - 1)];
        if (trace) std::fprintf(stderr, "  %s %s\n", r.method.c_str(), r.url.c_str());
        return out;
    });
    a.app.Frame();

    const auto settle = [&] {
        for (int f = 0; f < 8; ++f) a.app.Frame();
        a.app.Advance(3.0);  // messages time out, held buttons come back
    };
    a.menu->ShowScreen(scene.screen);
    if (scene.screen == S::Tournaments && Tournaments::instance)
        if (auto parsed = net::json::Parse(rest)) {
            if (trace) std::fprintf(stderr, "  tourneyList\n");
            Tournaments::instance->OnTournamentListStatusChange(*parsed);
        }
    settle();
    for (const Step& step : scene.steps) {
        if (step.kind == Step::Wait) {
            settle();
            continue;
        }
        eng::Node* n = a.Node(step.path);
        if (trace) std::fprintf(stderr, " %s %s\n", step.path, n ? "" : "(not there)");
        if (!n) continue;  // the answers took the player elsewhere
        if (step.kind == Step::Type) {
            auto* f = dynamic_cast<ui::InputField*>(n);
            if (!f || !ui::Tap(n).ok) continue;
            f->SetText("");
            f->TypeText(step.text);
            f->EndEdit();
        } else {
            ui::Tap(n);
        }
        settle();
        if (auto why = fuzz::SceneProblem(a.app.Root()); !why.empty()) Fail(why);
    }
    settle();
    if (auto why = fuzz::SceneProblem(a.app.Root()); !why.empty()) Fail(why);
    if (WebServices::instance && WebServices::instance->Client().ActiveCount() != 0)
        Fail("a call was never answered");
    return 0;
}
