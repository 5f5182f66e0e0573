// Two phones at one table of the local backend, driven through the automation console as two
// people would: a new player signs up and enters the demo player's referral code, both join the
// same classic game, one sends a ready phrase, the other answers with an emoji, and each sees
// the other's message.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "support/console_app.h"

using nlohmann::json;
using testing_support::ConsoleApp;

namespace {

const char* kDemoPassword = "E2e-chat-pass1";
const std::string T = "ClassicLudoGamePlay";
const std::string L = "Login_SignUp_Otp";

// A REST call as the payment page or a second client makes it.
json Http(const std::string& method, const std::string& path, const std::string& token,
          const json& body) {
    return testing_support::BackendHttp(method, path, token, body.dump());
}

class ChatE2E : public testing_support::BackendE2E {
  protected:
    ChatE2E() : BackendE2E(kDemoPassword, "chat") {}

    // A new account through the sign-up screen; ends on the referral question.
    void SignUp(ConsoleApp& phone, const std::string& mobile, const std::string& password) {
        phone.Ok("net online");
        phone.Ok("wait 2.1");
        phone.Ok("type " + L + "/**/mobileNoInput " + mobile);
        phone.Ok("type " + L + "/**/passwordInput " + password);
        phone.Ok("tap " + L + "/**/onclick_signUp");
        ASSERT_TRUE(phone.WaitFor([&] { return phone.Visible(L + "/otpParent"); }));
        for (int i = 0; i < 6; ++i)
            phone.Ok("type " + L + "/**/otpInputsArr[" + std::to_string(i) + "] " + "123456"[i]);
        phone.Ok("tap " + L + "/**/confirmOTPBtn");
        ASSERT_TRUE(phone.WaitForScreens(json::array({"ReferralConfirm"}))) << phone.Screens();
    }
    // Picks the first fee and a colour; "play" once the match server is connected.
    void ReadyToPlay(ConsoleApp& phone, const std::string& colour) {
        phone.TapWhenIn("Dashboard/**/classic_ludo");
        ASSERT_TRUE(
            phone.WaitFor([&] { return phone.Visible("QuickLudoSelection/**/Content/0"); }));
        phone.Ok("toggle QuickLudoSelection/**/Content/0 on");
        phone.Ok("toggle QuickLudoSelection/**/" + colour + "Toggle on");
        ASSERT_TRUE(phone.WaitFor([&] { return phone.State()["IsSocketConnected"] == true; }));
    }
    // The text of the newest history item from someone else, or "" (the history is there while
    // the chat sheet is closed too).
    static std::string LastFromOthers(ConsoleApp& phone) {
        json tree = json::parse(phone.Ask("tree " + T).substr(3), nullptr, false);
        std::string last;
        std::function<void(const json&, bool)> walk = [&](const json& n, bool other) {
            const std::string name = n.value("name", "");
            if (name == "otherParent") other = n.value("active", false);
            if (name == "otherChatTxt" && other) last = n.value("text", "");
            for (const auto& c : n.value("children", json::array())) walk(c, other);
        };
        walk(tree, false);
        return last;
    }
};

TEST_F(ChatE2E, ANewPlayerEntersAReferralCodeThenTwoPlayersExchangeAPhraseAndAnEmoji) {
    LogInDemo();
    app->TapWhenIn("Dashboard/**/referNEarn");
    ASSERT_TRUE(app->WaitFor([&] { return !app->Text("ReferAndEarn/**/referralCode").empty(); }));
    const std::string code = app->Text("ReferAndEarn/**/referralCode");
    ASSERT_TRUE(app->WaitFor(
        [&] { return app->Text("ReferAndEarn/**/referralAmount") == "50/- for each sign-up"; }));
    app->Ok("tap ReferAndEarn/**/close");

    // The new player answers the referral question with the demo player's code.
    const std::string mobile = "8" + std::to_string(100000000 + getpid() % 800000000);
    const std::string password = "Chat-e2e-pass2";
    ConsoleApp other(dir / "phone-b");
    ASSERT_TRUE(other.Started());
    SignUp(other, mobile, password);
    other.Ok("tap ReferralConfirm/**/yes");
    ASSERT_TRUE(other.WaitForScreens(json::array({"ReferralInput"}))) << other.Screens();
    other.Ok("type ReferralInput/**/referralCodeInput " + code);
    other.Ok("tap ReferralInput/**/submit");
    ASSERT_TRUE(other.WaitFor([&] {
        return other.Text("ReferralInput/**/errorText") == "Referral code applied successfully";
    }));
    ASSERT_TRUE(other.WaitForScreens(json::array({"Dashboard"}))) << other.Screens();
    app->TapWhenIn("Dashboard/**/profile");
    app->TapWhenIn("Profile/**/referral_history");
    ASSERT_TRUE(
        app->WaitFor([&] { return app->Visible("ReferralHistory/**/referralHistoryItem[0]"); }));
    EXPECT_EQ(app->Text("ReferralHistory/**/referralHistoryItem[0]/SrNo"), "1");
    app->Ok("tap ReferralHistory/**/close");
    app->Ok("tap Profile/**/close");

    // The new player's first deposit, paid on the payment page.
    json login = Http("POST", "/api/login", "",
                      {{"mobile", mobile}, {"password", password}, {"macAddress", "e2e-payer"}});
    const std::string token = login["data"].value("token", "");
    ASSERT_FALSE(token.empty()) << login.dump();
    json order =
        Http("POST", "/api/wallet/add-amount", token, {{"amount", "100"}, {"mobile", mobile}});
    const std::string link = order["data"].value("payment_link", "");
    ASSERT_FALSE(link.empty()) << order.dump();
    json paid = Http("POST", "/api/wallet/order/" + link.substr(link.rfind('/') + 1) + "/pay",
                     token, json::object());
    ASSERT_EQ(paid["code"].dump(), "200") << paid.dump();

    // Both join the same game; the first "gameObject" opens each table.
    ReadyToPlay(*app, "Green");
    ReadyToPlay(other, "Red");
    app->Ok("tap QuickLudoSelection/**/play");
    other.Ok("tap QuickLudoSelection/**/play");
    // Each console moves its app only while it waits, so both wait in turn.
    auto bothAtTheTable = [&] {
        other.Ask("wait 0.05");
        return app->Screens() == json::array({T}) && other.Screens() == json::array({T});
    };
    ASSERT_TRUE(app->WaitFor(bothAtTheTable, 60)) << app->Screens() << other.Screens();
    ASSERT_EQ(app->State()["gameId"], other.State()["gameId"])
        << "not at one table: " << app->State().dump() << "\n"
        << other.State().dump();

    // A ready phrase from the demo player.
    app->Ok("tap " + T + "/**/chat");
    app->Ok("tap " + T + "/**/chat_template");
    ASSERT_TRUE(app->WaitFor([&] { return app->Visible(T + "/**/chatTemplateItem[0]"); }));
    const std::string phrase = app->Text(T + "/**/chatTemplateItem[0]");
    app->Ok("tap " + T + "/**/chatTemplateItem[0]");
    EXPECT_EQ(app->Text(T + "/**/chatInputTMP"), phrase);
    app->Ok("tap " + T + "/**/send");
    ASSERT_TRUE(other.WaitFor(
        [&] {
            app->Ask("wait 0.05");
            return LastFromOthers(other) == phrase;
        },
        10))
        << "the phrase did not reach the other table";

    // An emoji back.
    other.Ok("tap " + T + "/**/emoji");
    ASSERT_TRUE(other.WaitFor([&] { return other.Visible(T + "/**/emojiEntry[0]"); }));
    const std::string face = other.Text(T + "/**/emojiEntry[0]");
    ASSERT_FALSE(face.empty());
    other.Ok("tap " + T + "/**/emojiEntry[0]");
    ASSERT_TRUE(app->WaitFor(
        [&] {
            other.Ask("wait 0.05");
            return LastFromOthers(*app) == face;
        },
        10))
        << "the emoji did not reach the other table";
    app->Ok("shot " + (dir / "chat.png").string());
}

}  // namespace
