// Every REST call a screen makes, reached and sent by taps as a person would, answered with
// each kind of bad answer: the app does not crash, the screen shows its own text for that
// failure (and never a success), and the button works again: the next tap with a good answer
// succeeds.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/screen_table.h"
#include "core/app_frame.h"
#include "core/game_constant.h"
#include "core/global_game_manager.h"
#include "core/main_menu_controller.h"
#include "core/player_manager.h"
#include "core/prefs_manager.h"
#include "match/l_socket_controller.h"
#include "support/child_process.h"
#include "support/picture_files.h"
#include "support/rest_peer.h"
#include "support/screen_driver.h"
#include "support/signed_in_record.h"
#include "support/test_app.h"
#include "table/table_fixture.h"
#include "tournament/t_socket_controller.h"

namespace {

using nlohmann::json;
using testing_support::kFrame;

// Each value is one script for the peer in Script and one outcome in Expected. A new value also
// needs a name in NameOf and a place in kAnswers, or no case runs it.
enum class Answer {
    Transport,           // the connection closes without an answer
    Redirected,          // sent on to another server, which the token must not reach
    NotJson,             // a gateway's page
    NoCode,              // JSON without "code"
    CodeOfWrongKind,     // "code" a list
    DataOfWrongKind,     // "code" 200 and "data" a text
    MembersOfWrongKind,  // the good answer with every value in "data" of another kind
    RefusedWithMessage,  // "code" 400 and "errorMessage"
    Refused,             // "code" 400 alone
    Empty,               // status 200, no body
    Huge,                // 10 MB of JSON without "code"
};
// ctest runs each kind over every call as one case: tests/bad_answers/CMakeLists.txt names them.
constexpr Answer kAnswers[] = {Answer::Transport,
                               Answer::Redirected,
                               Answer::NotJson,
                               Answer::NoCode,
                               Answer::CodeOfWrongKind,
                               Answer::DataOfWrongKind,
                               Answer::MembersOfWrongKind,
                               Answer::RefusedWithMessage,
                               Answer::Refused,
                               Answer::Empty,
                               Answer::Huge};

// Gives the second half of a case's name, as in "Login_NoCode". gtest accepts only letters, digits
// and underscores there, so the names must stay plain words.
const char* NameOf(Answer a) {
    switch (a) {
        case Answer::Transport:
            return "Transport";
        case Answer::Redirected:
            return "Redirected";
        case Answer::NotJson:
            return "NotJson";
        case Answer::NoCode:
            return "NoCode";
        case Answer::CodeOfWrongKind:
            return "CodeOfWrongKind";
        case Answer::DataOfWrongKind:
            return "DataOfWrongKind";
        case Answer::MembersOfWrongKind:
            return "MembersOfWrongKind";
        case Answer::RefusedWithMessage:
            return "RefusedWithMessage";
        case Answer::Refused:
            return "Refused";
        case Answer::Empty:
            return "Empty";
        case Answer::Huge:
            return "Huge";
    }
    // Reached only by a value that is not in the enum. The switch has no default, so that the
    // compiler can warn about a value without a name.
    return "?";
}

// The test compares this and the three constants below by address as well as by content. A row
// must therefore use the constant itself: the same words typed again may have another address and
// would count as an ordinary screen text.
constexpr const char* kServerText = "Server says no";
// A failed transfer that shows the transport's own words, whatever they are.
constexpr const char* kTransportWords = "<the transport's error>";
// An outcome the call treats as a success.
constexpr const char* kSucceeds = "<succeeds>";
// Whatever the screen makes of it, short of a crash: members of the wrong kind may read as blank.
constexpr const char* kNoCrash = "<no crash>";

class BadAnswers;
using Step = std::function<void(BadAnswers&)>;
using Check = std::function<bool(BadAnswers&)>;

// One call of one screen.
struct Call {
    // The first half of the case's name. It must differ from row to row and hold only letters,
    // digits and underscores, as gtest rejects anything else.
    const char* name;
    // The endpoint: an L_RequestType name, or the path under the API for the calls that have
    // no entry in the endpoint table.
    const char* endpoint;
    // Relative to src/, as in "wallet/wallet.cpp". Together with `endpoint` it is the pair that
    // EveryEndpointAScreenCallsHasARow looks up, so a renamed source file needs its rows changed
    // too.
    const char* from;  // the file under src/ that sends it
    const char* method;
    // Being a prefix, it must be long enough to leave out its neighbours: "/api/game?" keeps its
    // question mark so that it does not match "/api/game/type" as well.
    const char* path;  // what the peer matches, a prefix
    // When false, Start stores no player record, and the case begins on the sign-up panel instead
    // of the dashboard.
    bool signedIn = true;
    // When true the test demands exactly one request from `send`, which also catches a tap that
    // sends twice. When false, one or more will do.
    bool oneRequest = true;  // one tap, one request (not so for text typed into a field)
    // Runs while the peer still gives its good answers. The peer is reset afterwards, so requests
    // made on the way here are not counted.
    Step reach;              // from the first screen to just before the call
    Step send;               // the taps that send it
    // Where its failures show; nullptr: the call never speaks.
    const char* label = nullptr;
    // What shows for no answer, a refusal without a text, and an answer without "code";
    // nullptr shows nothing.
    const char* failedTransfer = nullptr;
    // Also expected for a refusal that carries a text, when `serverMessage` is false or the row
    // has no label.
    const char* refused = nullptr;
    const char* noCode = nullptr;
    // False for screens that keep to their own words: the leaderboard shows "No Data" even when
    // the server sent a reason.
    bool serverMessage = true;  // a refusal's "errorMessage" shows
    // An HTTP error status is a failed transfer, whatever the body says.
    bool statusFails = false;
    // False where the failure text is a neutral note rather than an error, as on the leaderboard.
    bool red = true;  // the failure texts show in red
    // What a success whose "data" is a text gets: kSucceeds, a text, or nullptr for nothing.
    const char* wrongData = kSucceeds;
    // May stay unset if no answer can be seen to succeed, but then `wrongData` must not be
    // kSucceeds. The test calls this function unchecked in that case, and an empty std::function
    // throws.
    Check succeeded;  // after a good answer; false after every failure
    // Set where `send` cannot simply be repeated from the screen that the failure leaves open, for
    // instance when opening that screen is what sends the request.
    Step again;       // sends it once more after a failure; unset: `send`
};

std::vector<Call> Calls();

// One case is one row of Calls() met with one Answer. The parameter holds the row's index, and the
// test body looks the row up again. Start brings up the app, Script prepares the peer, Expected
// says what must show, and the helpers below them are what the rows' steps are built from.
class BadAnswers : public ::testing::TestWithParam<std::tuple<std::size_t, Answer>>,
                   public testing_support::ScreenDriver {
  public:
    static testing_support::ScriptedRestPeer& Peer() {
        // One peer process serves all the cases of this program. It starts on first use and keeps
        // what was scripted and recorded, so each case has to reset it before relying on its
        // answers.
        static testing_support::ScriptedRestPeer peer("app_peer.js", "3000,3003");
        return peer;
    }

    BadAnswers() : peer(Peer()) {
        // Runs after the member `app` is made but before Start builds the screens. The 1 replaces
        // an address left in the environment. If the peer did not start, nothing is set and the
        // test's first assertion ends the case.
        if (peer.Ok()) setenv("LUDO_BASE_URL", ("http://" + peer.Host()).c_str(), 1);
    }

    // Takes the app from its start to the first screen a person can use: sign-up without a record,
    // the dashboard with one. The rows' `reach` steps count on that place and on the requests of
    // the start having been settled.
    void Start(bool signedIn) {
        // Stored before the app frame starts, because the start decides from the record whether
        // somebody is signed in.
        if (signedIn) PrefsManager::SetPlayerGameData(Record());
        // The callback keeps both socket clients, so that FirstState can hand server events
        // straight to `client` without a connection.
        gm = StartAppFrame(app.Root(), BuildScreenTable(), [this](GlobalGameManager& m) {
            client = CreateMatchClient(m);
            tournaments = CreateTournamentClient(m);
        });
        // Refused: no test here plays.
        client->socketAddressOverride = "http://127.0.0.1:9/socket.io/socket.io/";
        tournaments->socketAddressOverride = client->socketAddressOverride;
        // One frame more than two seconds, so that the clock is past the end of the loading screen
        // and not just at it.
        app.Advance(2.0 + kFrame);  // the loading screen
        Settle();
        app.Advance(1.5);  // the dashboard's menu bar slides in
    }
    // The token is static and outlives the app, so without this the next case could begin with a
    // token it never got.
    void TearDown() override { GlobalGameManager::playerToken.clear(); }

    static PlayerGameDetails Record() {
        PlayerGameDetails r = testing_support::SignedInRecord();
        r.userName = "meera";
        r.referralCode = "R42";
        return r;
    }

    // Sets the answer for this one method and path. The app's other requests keep the peer's good
    // answers, so a failure on the screen can only come from the call under test.
    void Script(const Call& c, Answer a) {
        switch (a) {
            case Answer::Transport:
                return peer.Drop(c.method, c.path);
            case Answer::Redirected:
                // A 307 asks the client to repeat the same method and body at the new address. Not
                // following it leaves the call without an answer, which is why Expected treats it
                // like a dropped connection.
                return peer.Answer(c.method, c.path, "", 307, 0,
                                   {{"location", "http://127.0.0.1:9/elsewhere"}});
            case Answer::NotJson:
                // The 502 matters only to rows with `statusFails`. The others go by the body,
                // which holds no "code", and so show their `noCode` text.
                return peer.Answer(c.method, c.path, "<html><body>Bad Gateway</body></html>", 502);
            case Answer::NoCode:
                // "data" is there and of the right kind, so that only the missing "code" can be
                // the reason for the failure.
                return peer.Answer(c.method, c.path, R"({"status":"ok","data":{}})");
            case Answer::CodeOfWrongKind:
                // The list holds the very number that means success, so a reader that took its
                // first element would wrongly accept the answer.
                return peer.Answer(c.method, c.path, R"({"code":[200],"data":{}})");
            case Answer::DataOfWrongKind:
                // The code says success while "data" cannot be read as an object. What a screen
                // makes of that differs, so each row states it in `wrongData`.
                return peer.Answer(c.method, c.path, R"({"code":200,"data":"surprise"})");
            case Answer::MembersOfWrongKind:
                return peer.AnswerWrongKinds(c.method, c.path);
            case Answer::RefusedWithMessage:
                // The refusal is given twice, in the HTTP status and in "code". A call that goes
                // by the status alone never gets to the message, which Expected allows for through
                // `statusFails`.
                return peer.Answer(c.method, c.path,
                                   json{{"code", 400}, {"errorMessage", kServerText}}, 400);
            case Answer::Refused:
                return peer.Answer(c.method, c.path, R"({"code":400})", 400);
            case Answer::Empty:
                return peer.Answer(c.method, c.path, "");
            case Answer::Huge:
                // Each part is sent as often as its number says: the opening once, "x" 10 << 20 =
                // 10,485,760 times, the closing once. With 8 and 2 characters around it that makes
                // 10,485,770 bytes of valid JSON.
                return peer.AnswerRepeated(c.method, c.path,
                                           {{R"({"pad":")", 1}, {"x", 10 << 20}, {R"("})", 1}});
        }
    }

    // What the label must show for that answer: a text, kTransportWords, kSucceeds or nullptr.
    static const char* Expected(const Call& c, Answer a) {
        // Must come before the switch, because it overrides it for the three answers sent with an
        // error status: 502 or 400. For PictureUpload a gateway's page thus gives "Error in
        // Upload", not the `noCode` text "Error in UpdateProfilePic!".
        if (c.statusFails &&
            (a == Answer::NotJson || a == Answer::Refused || a == Answer::RefusedWithMessage))
            return c.failedTransfer;
        switch (a) {
            case Answer::Transport:
            case Answer::Redirected:
                return c.failedTransfer;
            case Answer::RefusedWithMessage:
                // Login shows "Server says no" here, while the leaderboard, with `serverMessage`
                // false, shows "No Data". A row without a label has nowhere to show the words, so
                // its `refused` counts, which is nullptr when left out.
                return c.serverMessage && c.label ? kServerText : c.refused;
            case Answer::Refused:
                return c.refused;
            case Answer::DataOfWrongKind:
                return c.wrongData;
            case Answer::MembersOfWrongKind:
                return kNoCrash;
            // NotJson, NoCode, CodeOfWrongKind, Empty and Huge: five bodies in which no usable
            // "code" can be found, and which a screen need not tell apart.
            default:
                return c.noCode;
        }
    }

    // Empties the field and types into it.
    void Fill(const std::string& path, const std::string& text) {
        Clear(path);
        Type(path, text);
    }
    bool IsOpen(const char* screen) const {
        for (const auto& s : Open())
            if (s == screen) return true;
        return false;
    }
    // Fills the six boxes of the OTP panel as a finger would.
    void TypeOtp(const std::string& panel, const std::string& digits) {
        // Each digit goes into its own box, found by its index. Digits after the sixth are
        // ignored, and a shorter code leaves the remaining boxes as they are.
        for (std::size_t i = 0; i < digits.size() && i < 6; ++i) {
            auto* box = As<ui::InputField>(panel + "/**/otpInputsArr[" + std::to_string(i) + "]");
            // A fatal assertion leaves only this helper, not the test. The check of
            // HasFatalFailure after `reach` is what stops the case.
            ASSERT_NE(box, nullptr);
            box->TypeText(digits.substr(i, 1));
        }
    }
    // Answers the gallery with a picture and taps the button that asks for it.
    void Pick(const std::string& button, const std::string& file) {
        // The picture has to be waiting before the tap, since the tap is what asks the device for
        // one.
        app.device->nextPickedImage = file;
        TapAndSettle(button);
    }

    // Refers to the one shared peer, so whatever a case scripts stays there after the case has
    // ended, until the next Reset.
    testing_support::ScriptedRestPeer& peer;
    testing_support::TestApp app;
    // This and the two clients below are set by Start and are null until then, so a step may use
    // them only after it.
    GlobalGameManager* gm = nullptr;
    L_SocketController* client = nullptr;
    T_SocketController* tournaments = nullptr;
    testing_support::PictureFiles files;
};

// Each case goes through the same stages: reach the call with good answers, send it with the bad
// one, check the screen, wait until the message has gone, then send it again with a good answer.
// The last stage shows that the failure left no button locked and no request pending.
TEST_P(BadAnswers, NoCrashTheScreensOwnTextAndTheButtonWorksAgain) {
    ASSERT_TRUE(peer.Ok()) << "peer did not start (" << peer.startLine << ")";
    // Kept in a local variable, because `c` refers into it until the end of the test.
    const auto calls = Calls();
    const auto& [index, answer] = GetParam();
    const Call& c = calls.at(index);
    // Clears what the previous case scripted on the shared peer, so that the start and `reach`
    // meet good answers only.
    peer.Reset();
    Start(c.signedIn);
    c.reach(*this);
    ASSERT_FALSE(HasFatalFailure());

    // Clears the requests made by `reach`. Otherwise ResendForgotOtp would count two, as its way
    // to the OTP panel has already used the same path. Script must come after this, because Reset
    // also drops scripted answers.
    peer.Reset();
    Script(c, answer);
    c.send(*this);
    Settle(30);
    const json sent = peer.RequestsTo(c.method, c.path);
    if (c.oneRequest) {
        EXPECT_EQ(sent.size(), 1u) << "one tap, one request";
    } else {
        EXPECT_GE(sent.size(), 1u);
    }

    const char* expected = Expected(c, answer);
    // Compares addresses, not texts, which is why the rows use the constant or leave `wrongData`
    // at its default.
    const bool succeeds = expected == kSucceeds;
    if (succeeds) {
        EXPECT_TRUE(c.succeeded(*this)) << "the call took this answer as a success";
        // The screen with the button may be gone after a success, so there is nothing to tap
        // again.
        return;  // and has moved on
    }
    // Members of the wrong kind may end either way. If the call took them as a success, the case
    // is over. If not, the text is left unchecked, but the retry below must still work.
    if (expected == kNoCrash && c.succeeded && c.succeeded(*this)) return;
    auto* label = c.label ? As<ui::Label>(c.label) : nullptr;
    if (c.label) {
        ASSERT_NE(label, nullptr) << c.label;
    }
    {
        if (c.succeeded && expected != kNoCrash) {
            // For a known failure the success sign must be absent, which also makes sure that the
            // same check means something after the retry.
            EXPECT_FALSE(c.succeeded(*this)) << "a success shown for a failure";
        }
        if (expected == kNoCrash) {
            // Nothing to say about the text.
        } else if (expected) {
            // Fatal, since the lines below read the label. It also fails for a row that expects a
            // text but names no label.
            ASSERT_TRUE(label && label->IsVisible())
                << "no message, expected \"" << expected << "\"";
            // With data of the wrong kind the answer's "code" still says success, so the text is
            // checked but its colour is not.
            if (c.red && answer != Answer::DataOfWrongKind) {
                EXPECT_TRUE(IsRed(label)) << label->Text();
            }
            if (expected == kTransportWords) {
                // The wording belongs to the network layer and may differ between systems, so it
                // is enough that something is said.
                EXPECT_FALSE(label->Text().empty());
            } else {
                EXPECT_EQ(label->Text(), expected);
                // The server's words as they came; the screen's own in the player's language.
                EXPECT_EQ(label->IsAppText(), expected != kServerText) << expected;
            }
        } else if (label) {
            // The row has a label but expects silence for this answer, as Deposit does for an
            // answer without "code".
            EXPECT_FALSE(label->IsVisible()) << "unexpected \"" << label->Text() << "\"";
        }
    }

    // The same button, a good answer: it works.
    app.Advance(3.0);  // the message is gone
    // Puts the good answers back and sets the count to zero, so the request checked below can only
    // come from the retry.
    peer.Reset();
    (c.again ? c.again : c.send)(*this);
    Settle();
    // At least one rather than exactly one, because a retry may type into a field or pass through
    // screens that ask the same endpoint themselves.
    EXPECT_GE(peer.RequestsTo(c.method, c.path).size(), 1u) << "tapping again sends again";
    if (c.succeeded) {
        EXPECT_TRUE(c.succeeded(*this)) << "a good answer after the failure";
    }
}

// Row 4 with Answer::NoCode becomes "Login_NoCode". The rows are kept in a static, since the
// function runs once for each case and building them all each time would be wasted work.
std::string CaseName(const ::testing::TestParamInfo<std::tuple<std::size_t, Answer>>& info) {
    static const auto calls = Calls();
    return std::string(calls.at(std::get<0>(info.param)).name) + "_" +
           NameOf(std::get<1>(info.param));
}

// Gives 0 up to the number of rows less one. The index is only a key into Calls(), so rows can be
// added or moved freely, as long as their names stay different.
std::vector<std::size_t> CallIndexes() {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < Calls().size(); ++i) out.push_back(i);
    return out;
}

// Pairs each row with each of the eleven answers, so one new row adds eleven cases without further
// code.
INSTANTIATE_TEST_SUITE_P(EveryCall, BadAnswers,
                         ::testing::Combine(::testing::ValuesIn(CallIndexes()),
                                            ::testing::ValuesIn(kAnswers)),
                         CaseName);

// ---------------------------------------------------------------- the calls

constexpr const char* kSignUp = "Login_SignUp_Otp/signUpParent";
// These panels all belong to the one screen Login_SignUp_Otp. Moving between them opens no new
// screen, so the rows ask Shown for a panel and use IsOpen only when the flow leaves for another
// screen.
constexpr const char* kOtp = "Login_SignUp_Otp/otpParent";
constexpr const char* kLogin = "Login_SignUp_Otp/loginParent";
constexpr const char* kForgot = "Login_SignUp_Otp/mobileNoFPWParent";
constexpr const char* kNewPassword = "Login_SignUp_Otp/mobileNoFPWFinalParent";

std::string At(const char* panel, const char* below) {
    return std::string(panel) + "/**/" + below;
}

// Typing the number sends the request that the CheckUserExist row tests. It is settled here, so
// that its answer cannot arrive in the middle of the sign-up.
void FillSignUp(BadAnswers& t) {
    t.Fill(At(kSignUp, "mobileNoInput"), "9876543210");
    t.Fill(At(kSignUp, "passwordInput"), "secret12");
    t.Settle();  // the number's check
}
void SignUpToOtp(BadAnswers& t) {
    FillSignUp(t);
    t.TapAndSettle(At(kSignUp, "onclick_signUp"));
}
// First of three steps that build on each other: this one stops before the code is asked for,
// ForgotToOtp has it sent, and ForgotToNewPassword confirms it and types the new password. A
// change here reaches all the rows of the forgotten password.
void ToForgot(BadAnswers& t) {
    t.Tap(At(kSignUp, "show_login_with_mobile"));
    t.Tap(At(kLogin, "forget_password"));
    t.Fill(At(kForgot, "mobileNoForgotPWInput"), "9876543210");
}
void ForgotToOtp(BadAnswers& t) {
    ToForgot(t);
    t.TapAndSettle(At(kForgot, "onclick_send_otp"));
}
// Stops just before the tap on forget_password_final, which is the call under test in the
// NewPassword row.
void ForgotToNewPassword(BadAnswers& t) {
    ForgotToOtp(t);
    t.TypeOtp(kOtp, "123456");
    t.TapAndSettle(At(kOtp, "confirmOTPBtn"));
    t.Fill(At(kNewPassword, "newPWForgotPWFinalInput"), "newpass99");
}
// The same label carries the failure texts in red, so being visible is not enough: the colour
// tells a sent code from an error. A missing label counts as no success.
bool GreenOtpNote(BadAnswers& t) {
    auto* l = t.As<ui::Label>(At(kOtp, "errorOtpText"));
    return l && l->IsVisible() && t.IsGreen(l);
}
// The resend appears once the countdown has run out.
void Resend(BadAnswers& t) {
    // As this is also the retry of both resend rows, the wait is made again before the second tap.
    t.app.Advance(61);
    t.Tap(At(kOtp, "onclick_resend_otp"));
}

// The match server's first state of a new classic match: the table opens.
void FirstState(BadAnswers& t) {
    // Counts on through the whole program: the first match gets "1700000001", the next
    // "1700000002". The retry of TablePlayerCards relies on this, since its second table must
    // belong to another match than the one just left.
    static int match = 0;
    t.client->mode = MatchMode::Classic;
    // Must be the id given to seat 3 below, so that the client finds its own player among those
    // seated.
    t.client->gamePlayerId = "7";
    t.client->gameId = std::to_string(1700000001 + match++);
    t.client->Activate();
    // Two of the four seats are taken, the player's own and one opponent's, and the turn is with
    // seat 3, the player.
    table_test::StateSpec s;
    s.seats[3] = table_test::AtStart(3, "7", "Meera", false);
    s.seats[0] = table_test::AtStart(0, "55", "Asha", false);
    s.turn = 3;
    // The event goes straight to the client's handler, as if the socket had delivered it. The
    // state is wrapped in an array, which stands for the event's list of arguments.
    t.client->HandleEvent("gameObject", json::array({table_test::MakeState(s)}));
    t.Settle();
}

// Takes the paths by value and copies them into the step, because the step runs long after the
// row's temporaries are gone. It does not settle after the taps; a caller that needs the answers
// does that itself.
Step Taps(std::vector<std::string> paths) {
    return [paths](BadAnswers& t) {
        for (const auto& p : paths) t.Tap(p);
    };
}
// Calls() copies this into its rows, so it has to be initialised first. That holds because gtest
// asks for the parameters in InitGoogleTest, after the constants of the file are set up.
const Step kNothing = [](BadAnswers&) {};
// Closes the screen with its own button and sends again by opening it again.
Step Reopen(std::string close, Step send) {
    // For calls that are sent by opening a screen: the failed screen stays open, so it has to be
    // closed before its opening button can be reached again.
    return [close, send](BadAnswers& t) {
        t.TapAndSettle(close);
        t.app.Advance(1.5);  // a dashboard's menu bar slides in
        send(t);
    };
}

// Builds the table anew on each call. A field left out keeps its default, and that is an
// expectation too: no `failedTransfer` means that nothing may show when the connection drops. The
// fields must be given in the order in which Call declares them, as the language demands for
// designated initialisers.
std::vector<Call> Calls() {
    std::vector<Call> out;
    // ---- sign-up, login, one-time passwords
    out.push_back({.name = "SignUp",
                   .endpoint = "RegisterGame",
                   .from = "account/login_sign_up.cpp",
                   .method = "POST",
                   .path = "/api/signup",
                   .signedIn = false,
                   .reach = FillSignUp,
                   .send = Taps({At(kSignUp, "onclick_signUp")}),
                   .label = "Login_SignUp_Otp/signUpParent/**/errorSignUpText",
                   .failedTransfer = "Error in Registration",
                   .refused = "Error in Registration!",
                   .noCode = "Error in Registration!!",
                   .succeeded = [](BadAnswers& t) { return t.Shown(kOtp); }});
    // Here a "data" that is a text counts as an answer without "code", because `wrongData` repeats
    // the `noCode` text. ForgotPasswordVerify taps the same button but leaves `wrongData` at its
    // default, so there the code alone is enough for a success.
    out.push_back({.name = "SignUpVerify",
                   .endpoint = "VerifyRegOtp",
                   .from = "account/login_sign_up.cpp",
                   .method = "POST",
                   .path = "/api/verify-signup",
                   .signedIn = false,
                   .reach =
                       [](BadAnswers& t) {
                           SignUpToOtp(t);
                           t.TypeOtp(kOtp, "123456");
                       },
                   .send = Taps({At(kOtp, "confirmOTPBtn")}),
                   .label = "Login_SignUp_Otp/otpParent/**/errorOtpText",
                   .failedTransfer = "Error in OTP verify",
                   .refused = "Error in OTP verify!",
                   .noCode = "Error in OTP verify!!",
                   .wrongData = "Error in OTP verify!!",
                   .succeeded = [](BadAnswers& t) { return t.IsOpen("ReferralConfirm"); }});
    // The OTP panel serves two flows, and its resend button follows the one that opened it: after
    // a sign-up it asks /api/resendOtp/, after a forgotten password /api/send-otp/. This row and
    // the next cover one each.
    out.push_back({.name = "ResendSignUpOtp",
                   .endpoint = "ResendOtp",
                   .from = "account/login_sign_up.cpp",
                   .method = "GET",
                   .path = "/api/resendOtp/",
                   .signedIn = false,
                   .reach = SignUpToOtp,
                   .send = Resend,
                   .label = "Login_SignUp_Otp/otpParent/**/errorOtpText",
                   .failedTransfer = "Error in Send OTP",
                   .refused = "Error in sending OTP!",
                   .noCode = "Error in Send OTP!!",
                   .succeeded = GreenOtpNote});
    out.push_back({.name = "ResendForgotOtp",
                   .endpoint = "SendRegOtp",
                   .from = "account/login_sign_up.cpp",
                   .method = "GET",
                   .path = "/api/send-otp/",
                   .signedIn = false,
                   .reach = ForgotToOtp,
                   .send = Resend,
                   .label = "Login_SignUp_Otp/otpParent/**/errorOtpText",
                   .failedTransfer = "Error in Send OTP",
                   .refused = "Error in sending OTP!",
                   .noCode = "Error in Send OTP!!",
                   .succeeded = GreenOtpNote});
    // Success means that the dashboard has opened. A text in "data" must not lead there, so the
    // row expects the same message as for a missing "code".
    out.push_back({.name = "Login",
                   .endpoint = "Login",
                   .from = "account/login_sign_up.cpp",
                   .method = "POST",
                   .path = "/api/login",
                   .signedIn = false,
                   .reach =
                       [](BadAnswers& t) {
                           t.Tap(At(kSignUp, "show_login_with_mobile"));
                           t.Fill(At(kLogin, "mobileNoLoginInput"), "9876543210");
                           t.Fill(At(kLogin, "passwordLoginInput"), "secret12");
                       },
                   .send = Taps({At(kLogin, "onclick_login")}),
                   .label = "Login_SignUp_Otp/loginParent/**/errorLoginText",
                   .failedTransfer = "Error in Login",
                   .refused = "Error in Login!",
                   .noCode = "Error in Login!!",
                   .wrongData = "Error in Login!!",
                   .succeeded = [](BadAnswers& t) { return t.IsOpen("Dashboard"); }});
    // Uses the endpoint of ResendForgotOtp, but from the first panel of the flow. The texts differ
    // slightly, "Error in sending OTP" here and "Error in Send OTP" there, and are compared letter
    // by letter.
    out.push_back({.name = "ForgotPasswordOtp",
                   .endpoint = "SendRegOtp",
                   .from = "account/login_sign_up.cpp",
                   .method = "GET",
                   .path = "/api/send-otp/",
                   .signedIn = false,
                   .reach = ToForgot,
                   .send = Taps({At(kForgot, "onclick_send_otp")}),
                   .label = "Login_SignUp_Otp/mobileNoFPWParent/**/errorMobileNoForgotPWText",
                   .failedTransfer = "Error in sending OTP",
                   .refused = "Error in sending OTP!",
                   .noCode = "Error in sending OTP!!",
                   .succeeded = [](BadAnswers& t) { return t.Shown(kOtp); }});
    out.push_back({.name = "ForgotPasswordVerify",
                   .endpoint = "VerifyFPWOtp",
                   .from = "account/login_sign_up.cpp",
                   .method = "POST",
                   .path = "/api/verify-otp",
                   .signedIn = false,
                   .reach =
                       [](BadAnswers& t) {
                           ForgotToOtp(t);
                           t.TypeOtp(kOtp, "123456");
                       },
                   .send = Taps({At(kOtp, "confirmOTPBtn")}),
                   .label = "Login_SignUp_Otp/otpParent/**/errorOtpText",
                   .failedTransfer = "Error in OTP verify",
                   .refused = "Error in OTP verify!",
                   .noCode = "Error in OTP verify!!",
                   .succeeded = [](BadAnswers& t) { return t.Shown(kNewPassword); }});
    // A changed password does not sign the player in: success leads back to the login panel.
    out.push_back({.name = "NewPassword",
                   .endpoint = "ForgotPassword",
                   .from = "account/login_sign_up.cpp",
                   .method = "PUT",
                   .path = "/api/forgot-password",
                   .signedIn = false,
                   .reach = ForgotToNewPassword,
                   .send = Taps({At(kNewPassword, "forget_password_final")}),
                   .label = "Login_SignUp_Otp/mobileNoFPWFinalParent/**/errorForgotPWFinalText",
                   .failedTransfer = "Error in Forget Password Process",
                   .refused = "Error in Forget Password Process!",
                   .noCode = "Error in Forget Password Process!!",
                   .succeeded = [](BadAnswers& t) { return t.Shown(kLogin); }});
    // Typing a whole number asks whether it is taken; only a failed transfer and a refusal
    // with a text speak.
    out.push_back(
        {.name = "CheckUserExist",
         .endpoint = "CheckUserExist",
         .from = "account/login_sign_up.cpp",
         .method = "GET",
         .path = "/api/user/exist/",
         .signedIn = false,
         .reach = kNothing,
         .send = [](BadAnswers& t) { t.Fill(At(kSignUp, "mobileNoInput"), "9876543210"); },
         .label = "Login_SignUp_Otp/signUpParent/**/errorSignUpText",
         .failedTransfer = "Error in Check User Exist",
         .wrongData = nullptr});
    // ---- the dashboard's data, asked for each time it opens
    const Step toWallet = Taps({"Dashboard/**/wallet"});
    // Closing the wallet opens the dashboard again, and that opening sends the calls of the three
    // dashboard rows. Each row scripts only its own path.
    const Step backToDashboard = [](BadAnswers& t) { t.TapAndSettle("Wallet/**/close"); };
    // After a failure the dashboard is already open, so the retry has to leave it for the wallet
    // and come back.
    const Step dashboardAgain = [](BadAnswers& t) {
        t.Tap("Dashboard/**/wallet");
        t.TapAndSettle("Wallet/**/close");
    };
    // No label, so a failure must pass in silence. The start has already opened the dashboard with
    // a good answer, so after a failed reload classicLudoObj must not be left showing from that
    // first time.
    out.push_back(
        {.name = "DashboardGameTypes",
         .endpoint = "GameType",
         .from = "lobby/dashboard.cpp",
         .method = "GET",
         .path = "/api/game/type",
         .reach = toWallet,
         .send = backToDashboard,
         .wrongData = nullptr,
         .succeeded = [](BadAnswers& t) { return t.Shown("Dashboard/**/classicLudoObj"); },
         .again = dashboardAgain});
    // This endpoint lies outside /api. The 12 comes from the peer's good answer, and the exact
    // comparison fixes the wording around it too.
    out.push_back({.name = "DashboardPlayerCount",
                   .endpoint = "playerCount",
                   .from = "lobby/dashboard.cpp",
                   .method = "GET",
                   .path = "/player-count",
                   .reach = toWallet,
                   .send = backToDashboard,
                   .wrongData = nullptr,
                   .succeeded =
                       [](BadAnswers& t) {
                           return t.Text("Dashboard/**/onlinePlayersText") == "ONLINE PLAYERS : 12";
                       },
                   .again = dashboardAgain});
    out.push_back({.name = "DashboardProfile",
                   .endpoint = "Profile",
                   .from = "lobby/dashboard.cpp",
                   .method = "GET",
                   .path = "/api/user/profile",
                   .reach =
                       [](BadAnswers& t) {
                           t.Tap("Dashboard/**/wallet");
                           t.gm->walletBalance = "1";  // known before, so that a new one shows
                       },
                   .send = backToDashboard,
                   .wrongData = nullptr,
                   .succeeded =
                       [](BadAnswers& t) {
                           // Searches for the digits only, so that a currency sign or decimals
                           // around the balance do not matter.
                           return t.Text("Dashboard/**/mainBalanceText").find("2750") !=
                                  std::string::npos;
                       },
                   .again = dashboardAgain});
    // ---- game selection
    out.push_back(
        {.name = "SelectionFees",
         .endpoint = "GameVarient",
         .from = "lobby/quick_ludo_selection.cpp",
         .method = "GET",
         .path = "/api/game/varient",
         .reach = kNothing,
         .send = Taps({"Dashboard/**/classic_ludo"}),
         .wrongData = nullptr,
         .succeeded = [](BadAnswers& t) { return t.Shown("QuickLudoSelection/**/Content/0"); },
         .again = Reopen("QuickLudoSelection/**/close", Taps({"Dashboard/**/classic_ludo"}))});
    // The texts differ only in their exclamation marks: none for a failed transfer, one for wrong
    // data, two for a refusal and three for a missing "code". A mix-up in the screen's branches
    // would show here.
    out.push_back({.name = "SelectionPlay",
                   .endpoint = "GameVarientForGameId",
                   .from = "lobby/quick_ludo_selection.cpp",
                   .method = "GET",
                   .path = "/api/game?",
                   .reach = [](BadAnswers& t) { t.TapAndSettle("Dashboard/**/classic_ludo"); },
                   .send = Taps({"QuickLudoSelection/**/play"}),
                   .label = "QuickLudoSelection/**/errorTMP",
                   .failedTransfer = "Error in game response",
                   .refused = "Error in game response!!",
                   .noCode = "Error in game response!!!",
                   .wrongData = "Error in game response!",
                   .succeeded =
                       [](BadAnswers& t) {
                           // The absence of an error alone proves nothing, as there is none before
                           // the tap either. The locked button and the amount handed to the match
                           // client show that the game was really found.
                           return !t.Shown("QuickLudoSelection/**/errorTMP") &&
                                  !t.Interactable("QuickLudoSelection/**/play") &&
                                  t.client->gameAmount == "10";
                       }});
    // ---- lists
    out.push_back({.name = "Leaderboard",
                   .endpoint = "UserLeaderboard",
                   .from = "lobby/leaderboard.cpp",
                   .method = "GET",
                   .path = "/api/user/leaderboard",
                   .reach = kNothing,
                   .send = Taps({"Dashboard/**/leaderboard"}),
                   .label = "Leaderboard/noDataText",
                   .failedTransfer = "No Data",
                   .refused = "No Data",
                   .noCode = "No Data",
                   .serverMessage = false,
                   .red = false,
                   .wrongData = "No Data",
                   .succeeded = [](BadAnswers& t) { return t.Shown("Leaderboard/**/scrollItem"); },
                   .again = Taps({"Leaderboard/**/weeklyOptionToggle"})});
    // The list is fetched as the screen opens and no message is shown for a failure, so the only
    // sign is whether an item appears.
    out.push_back(
        {.name = "GameHistory",
         .endpoint = "GameHistory",
         .from = "lobby/game_history.cpp",
         .method = "GET",
         .path = "/api/game/history",
         .reach = kNothing,
         .send = Taps({"Dashboard/**/game_history"}),
         .wrongData = nullptr,
         .succeeded = [](BadAnswers& t) { return t.Shown("GameHistory/**/gameHistoryItem"); },
         .again = Reopen("GameHistory/**/close", Taps({"Dashboard/**/game_history"}))});
    // The list is fetched when its tab is chosen. The retry therefore goes to the other tab and
    // back.
    out.push_back(
        {.name = "TournamentHistory",
         .endpoint = "TournamentHistory",
         .from = "lobby/game_history.cpp",
         .method = "GET",
         .path = "/api/game/tournament-history",
         .reach = [](BadAnswers& t) { t.TapAndSettle("Dashboard/**/game_history"); },
         .send = Taps({"GameHistory/**/tournamentHistoryToggle"}),
         .wrongData = nullptr,
         .succeeded = [](BadAnswers& t) { return t.Shown("GameHistory/**/tournamentHistoryItem"); },
         .again =
             [](BadAnswers& t) {
                 t.TapAndSettle("GameHistory/**/gameHistoryToggle");
                 t.Tap("GameHistory/**/tournamentHistoryToggle");
             }});
    // ---- wallet
    const Step toDeposit = [](BadAnswers& t) {
        t.Tap("Dashboard/**/wallet");
        t.Tap("Wallet/**/add_amount");
    };
    // Typing the amount sends the tax request of the next row, so `reach` settles it before the
    // button is tapped. Success is seen on the device, where the payment page opens in a browser
    // tab. An answer without "code" stays silent, as `noCode` is left out.
    out.push_back({.name = "Deposit",
                   .endpoint = "wallet/add-amount",
                   .from = "wallet/wallet.cpp",
                   .method = "POST",
                   .path = "/api/wallet/add-amount",
                   .reach =
                       [toDeposit](BadAnswers& t) {
                           toDeposit(t);
                           t.Fill("AddAmount/**/amountInputField", "100");
                           t.Settle();
                       },
                   .send = Taps({"AddAmount/**/add_amount"}),
                   .label = "AddAmount/**/errorText",
                   .failedTransfer = kTransportWords,
                   .refused = "Error in add amount!",
                   .wrongData = nullptr,
                   .succeeded = [](BadAnswers& t) { return !t.app.device->customTabs.empty(); }});
    // Sent by typing, not by a button, so there may be several requests. The retry types another
    // amount, so that the field really changes.
    out.push_back(
        {.name = "DepositTax",
         .endpoint = "GetGSTDetails",
         .from = "wallet/wallet.cpp",
         .method = "GET",
         .path = "/api/user/get-gst-details",
         .oneRequest = false,
         .reach = toDeposit,
         .send = [](BadAnswers& t) { t.Fill("AddAmount/**/amountInputField", "100"); },
         .label = "AddAmount/**/errorText",
         .failedTransfer = "Get GST Details error",
         .refused = "Error in get GST Details.",
         .noCode = "Error in get GST Details!",
         .wrongData = "Get GST Details no data",
         .succeeded = [](BadAnswers& t) { return t.Shown("AddAmount/**/gstDetailsPanel"); },
         .again = [](BadAnswers& t) { t.Fill("AddAmount/**/amountInputField", "200"); }});
    // ---- the balance, asked for again where it shows
    const auto balance = [](const char* name, Step reach, Step send, const char* shownAt,
                            Step again) {
        // Builds the rows that differ only in where the balance shows. The path is copied into a
        // string that the check captures, so the check does not depend on the caller's pointer.
        const std::string at = shownAt;
        return Call{
            .name = name,
            .endpoint = "Profile",
            .from = "kit/wallet_balance.cpp",
            .method = "GET",
            .path = "/api/user/profile",
            .reach =
                [reach](BadAnswers& t) {
                    // Must run before the balance is set to "1". On the way the app may already
                    // have received 2750, and the check would then pass even after a failure.
                    reach(t);
                    // Known before, so that a new one shows; every screen showing it hears.
                    PlayerManager::instance->SetBalances({.wallet = "1"});
                },
            .send = send,
            .wrongData = nullptr,
            .succeeded =
                [at](BadAnswers& t) { return t.Text(at).find("2750") != std::string::npos; },
            .again = again};
    };
    // The same tap as in SelectionFees sends this call too. Each row spoils one of the two answers
    // and leaves the other good.
    out.push_back(
        balance("SelectionBalance", kNothing, Taps({"Dashboard/**/classic_ludo"}),
                "QuickLudoSelection/**/mainBalanceText",
                Reopen("QuickLudoSelection/**/close", Taps({"Dashboard/**/classic_ludo"}))));
    out.push_back(balance("TournamentsBalance", kNothing, Taps({"Dashboard/**/tournaments"}),
                          "Tournaments/**/mainBalanceText",
                          Reopen("Tournaments/**/back", Taps({"Dashboard/**/tournaments"}))));
    // Back from the payment page, the wallet asks for the balance.
    const Step backFromPayment = [](BadAnswers& t) {
        // Losing and regaining the focus is what the app notices when the player goes to the
        // payment page and returns.
        t.app.E().SetFocus(false);
        t.app.E().SetFocus(true);
    };
    out.push_back(balance(
        "WalletAfterPayment",
        [toDeposit](BadAnswers& t) {
            toDeposit(t);
            t.Fill("AddAmount/**/amountInputField", "100");
            t.TapAndSettle("AddAmount/**/add_amount");
        },
        // The wallet's cards show the record's deposit, bonus and winnings; the total is here.
        backFromPayment, "AddAmount/**/mainBalanceText",
        [](BadAnswers& t) {
            // The retry makes a new deposit before the focus changes, so that there is a payment
            // to come back from once more.
            t.Fill("AddAmount/**/amountInputField", "100");
            t.TapAndSettle("AddAmount/**/add_amount");
            t.app.E().SetFocus(false);
            t.app.E().SetFocus(true);
        }));
    const Step toWithdraw = Taps({"Dashboard/**/wallet", "Wallet/**/withdraw"});
    // Builds the rows of the two statement screens. They show no error of their own: after a
    // failure the note for an empty list stays, so success is that note being gone. The retry
    // starts from the dashboard, because closing a statement leads there and not to the wallet.
    const auto statement = [](const char* name, const char* endpoint, const char* path,
                              const char* button, const char* screen) {
        const std::string note = std::string(screen) + "/noDataTextObject";
        const std::string open = std::string("Wallet/**/") + button;
        return Call{.name = name,
                    .endpoint = endpoint,
                    .from = "wallet/statements.cpp",
                    .method = "GET",
                    .path = path,
                    .reach = Taps({"Dashboard/**/wallet"}),
                    .send = Taps({open}),
                    .wrongData = nullptr,
                    .succeeded = [note](BadAnswers& t) { return !t.Shown(note); },
                    .again = Reopen(std::string(screen) + "/**/close",
                                    Taps({"Dashboard/**/wallet", open}))};
    };
    out.push_back(statement("Transactions", "TransactionHistory", "/api/user/get-transaction",
                            "transactionHistory", "TransactionHistory"));
    // The button is "withdrawHistory" but the screen is "WithDrawHistory", with a capital D. Both
    // must be written as they are, or the paths find nothing.
    out.push_back(statement("Withdrawals", "getWithdrawRequest", "/api/user/get-withdraw-request",
                            "withdrawHistory", "WithDrawHistory"));
    // The error label is on the screen that the tap opens, so the message has to appear on
    // TDSDetails and not on the withdrawal screen it came from.
    out.push_back(
        {.name = "Tds",
         .endpoint = "GetTDSDetails",
         .from = "wallet/statements.cpp",
         .method = "GET",
         .path = "/api/user/get-tds-details",
         .reach = toWithdraw,
         .send = Taps({"WithdrawAmount/**/show_TDS_screen"}),
         .label = "TDSDetails/**/errorTextTDS",
         .failedTransfer = "Get TDS Details error",
         .refused = "Error in get TDS Details.",
         .noCode = "Error in get TDS Details!",
         .wrongData = "Get TDS Details no data",
         .succeeded =
             [](BadAnswers& t) {
                 return t.Text("TDSDetails/**/totalAmountTDS").find("1000") != std::string::npos;
             },
         .again = Reopen("TDSDetails/**/close", Taps({"WithdrawAmount/**/show_TDS_screen"}))});
    // Makes the success check for forms that use one label for good and bad news. Only the colour
    // tells them apart, so a visible red text is no success. The path is captured by value, since
    // the check outlives this call.
    const auto green = [](std::string path) -> Check {
        return [path](BadAnswers& t) {
            auto* l = t.As<ui::Label>(path);
            return l && l->IsVisible() && t.IsGreen(l);
        };
    };
    // Success needs only the "code", so a text in "data" still gives the green message. The same
    // holds for the other two withdrawal forms.
    out.push_back({.name = "Withdraw",
                   .endpoint = "WithdrawRequest",
                   .from = "wallet/withdraw.cpp",
                   .method = "POST",
                   .path = "/api/user/withdraw-request",
                   .reach =
                       [toWithdraw](BadAnswers& t) {
                           toWithdraw(t);
                           t.Fill("WithdrawAmount/**/amountInputField", "100");
                       },
                   .send = Taps({"WithdrawAmount/**/withdraw_amount"}),
                   .label = "WithdrawAmount/**/errorText",
                   .failedTransfer = "Error in withdraw request",
                   .refused = "Error in sending Withdraw Request.",
                   .noCode = "Error in sending Withdraw Request!",
                   .succeeded = green("WithdrawAmount/**/errorText")});
    // The same endpoint and texts as Withdraw, but a separate form with its own label and fields,
    // which could fail on its own.
    out.push_back({.name = "WithdrawUpi",
                   .endpoint = "WithdrawRequest",
                   .from = "wallet/withdraw.cpp",
                   .method = "POST",
                   .path = "/api/user/withdraw-request",
                   .reach =
                       [toWithdraw](BadAnswers& t) {
                           toWithdraw(t);
                           t.Tap("WithdrawAmount/**/upi_transfer");
                           t.Fill("WithdrawUPI/**/withdrawAmtInput", "100");
                           t.Fill("WithdrawUPI/**/upiInput", "meera@upi");
                       },
                   .send = Taps({"WithdrawUPI/**/withdraw"}),
                   .label = "WithdrawUPI/**/errorTxt",
                   .failedTransfer = "Error in withdraw request",
                   .refused = "Error in sending Withdraw Request.",
                   .noCode = "Error in sending Withdraw Request!",
                   .succeeded = green("WithdrawUPI/**/errorTxt")});
    // Filling in the account is an extra for this form, so a failure shows no message and merely
    // leaves the number out.
    out.push_back({.name = "WithdrawBankAccount",
                   .endpoint = "GetBankAccount",
                   .from = "wallet/withdraw.cpp",
                   .method = "GET",
                   .path = "/api/user/get-bank-account",
                   .reach = toWithdraw,
                   .send = Taps({"WithdrawAmount/**/bank_transfer"}),
                   .wrongData = nullptr,
                   .succeeded =
                       [](BadAnswers& t) {
                           return t.Text("WithdrawBankTransfer/**/accountNoTxt") == "123456789012";
                       },
                   .again = Reopen("WithdrawBankTransfer/**/close",
                                   Taps({"WithdrawAmount/**/bank_transfer"}))});
    out.push_back({.name = "WithdrawToBank",
                   .endpoint = "WithdrawRequest",
                   .from = "wallet/withdraw.cpp",
                   .method = "POST",
                   .path = "/api/user/withdraw-request",
                   .reach =
                       [toWithdraw](BadAnswers& t) {
                           toWithdraw(t);
                           // Settled, because opening the form asks for the bank account. That
                           // answer has to be in before the withdrawal is sent.
                           t.TapAndSettle("WithdrawAmount/**/bank_transfer");
                           t.Fill("WithdrawBankTransfer/**/withdrawAmtInput", "100");
                       },
                   .send = Taps({"WithdrawBankTransfer/**/withdraw"}),
                   .label = "WithdrawBankTransfer/**/errorTxt",
                   .failedTransfer = "Error in withdraw request",
                   .refused = "Error in sending Withdraw Request.",
                   .noCode = "Error in sending Withdraw Request!",
                   .succeeded = green("WithdrawBankTransfer/**/errorTxt")});
    const Step toBankDetails = Taps({"Dashboard/**/profile", "Profile/**/bank_details"});
    // The same endpoint as WithdrawBankAccount, but this screen reports a refusal and an
    // unreadable answer. It is silent only when the transfer itself fails, as `failedTransfer` is
    // left out.
    out.push_back(
        {.name = "BankDetails",
         .endpoint = "GetBankAccount",
         .from = "wallet/withdraw.cpp",
         .method = "GET",
         .path = "/api/user/get-bank-account",
         .reach = [](BadAnswers& t) { t.TapAndSettle("Dashboard/**/profile"); },
         .send = Taps({"Profile/**/bank_details"}),
         .label = "BankDetails/**/errorText",
         .refused = "Error in get bank details.",
         .noCode = "Error in get bank details!",
         .wrongData = "Get bank details no data",
         .succeeded =
             [](BadAnswers& t) { return t.Text("BankDetails/**/accountNameTxt") == "MEERA"; },
         .again = Reopen("BankDetails/**/close", Taps({"Profile/**/bank_details"}))});
    out.push_back({.name = "AddBankAccount",
                   .endpoint = "AddBankAccount",
                   .from = "wallet/withdraw.cpp",
                   .method = "POST",
                   .path = "/api/user/add-bank-account",
                   .reach =
                       [toBankDetails](BadAnswers& t) {
                           toBankDetails(t);
                           // Nothing is typed in this row. Settling lets the stored account arrive
                           // first, so that the submit does not overlap with that request.
                           t.Settle();
                       },
                   .send = Taps({"BankDetails/**/submit"}),
                   .label = "BankDetails/**/errorText",
                   .refused = "Error in add bank account.",
                   .noCode = "Error in add bank account!",
                   .succeeded = green("BankDetails/**/errorText")});
    // ---- referral
    out.push_back({.name = "ReferralCode",
                   .endpoint = "AddUserReferral",
                   .from = "referral/referral.cpp",
                   .method = "POST",
                   .path = "/api/user/user-referral",
                   .reach =
                       [](BadAnswers& t) {
                           t.Tap("Dashboard/**/wallet");
                           t.Tap("Wallet/**/coupons");
                           t.Fill("ReferralInput/**/referralCodeInput", "FRIEND1");
                       },
                   .send = Taps({"ReferralInput/**/submit"}),
                   .label = "ReferralInput/**/errorText",
                   .failedTransfer = "Error in submit referral",
                   .refused = "Error in submit referral!",
                   .noCode = "Error in submit referral!!",
                   .succeeded = green("ReferralInput/**/errorText")});
    // The 50 comes from the peer's good answer. The whole text is compared, so a failure that left
    // the amount blank or at zero would not pass as a success.
    out.push_back({.name = "ReferralAmount",
                   .endpoint = "GetReferralAmount",
                   .from = "referral/referral.cpp",
                   .method = "GET",
                   .path = "/api/user/get-referral-amount",
                   .reach = kNothing,
                   .send = Taps({"Dashboard/**/referNEarn"}),
                   .label = "ReferAndEarn/**/errorText",
                   .failedTransfer = kTransportWords,
                   .refused = "Error in Referral Amount.",
                   .noCode = "Error in Referral Amount!",
                   .wrongData = nullptr,
                   .succeeded =
                       [](BadAnswers& t) {
                           return t.Text("ReferAndEarn/**/referralAmount") ==
                                  "50/- for each sign-up";
                       },
                   .again = Reopen("ReferAndEarn/**/close", Taps({"Dashboard/**/referNEarn"}))});
    // A failed transfer shows nothing here, while the other failures have a text each. The first
    // list item appears only after a good answer.
    out.push_back(
        {.name = "ReferralHistory",
         .endpoint = "GetReferralHistory",
         .from = "referral/referral.cpp",
         .method = "GET",
         .path = "/api/user/get-referral-history/",
         .reach = [](BadAnswers& t) { t.TapAndSettle("Dashboard/**/profile"); },
         .send = Taps({"Profile/**/referral_history"}),
         .label = "ReferralHistory/**/errorText",
         .refused = "Error in get referral history.",
         .noCode = "Error in get referral history!",
         .wrongData = "Referral history no data",
         .succeeded =
             [](BadAnswers& t) { return t.Shown("ReferralHistory/**/referralHistoryItem[0]"); },
         .again = Reopen("ReferralHistory/**/close", Taps({"Profile/**/referral_history"}))});
    // ---- profile, e-mail, picture, KYC, settings
    const Step profileAgain = Reopen("Profile/**/close", Taps({"Dashboard/**/profile"}));
    // The record stored by Start also has the name "meera". The check must still be false after a
    // failure, so the row expects the field to stay without it until the server has answered.
    out.push_back(
        {.name = "Profile",
         .endpoint = "Profile",
         .from = "account/my_profile.cpp",
         .method = "GET",
         .path = "/api/user/profile",
         .reach = kNothing,
         .send = Taps({"Dashboard/**/profile"}),
         .wrongData = nullptr,
         .succeeded = [](BadAnswers& t) { return t.Text("Profile/**/usernameInput") == "meera"; },
         .again = profileAgain});
    // The same tap as in Profile sends this second call. The 3 comes from the peer's good answer,
    // and a failure is silent.
    out.push_back(
        {.name = "ProfileGameInfo",
         .endpoint = "GameInfo",
         .from = "account/my_profile.cpp",
         .method = "GET",
         .path = "/api/user/game/info/",
         .reach = kNothing,
         .send = Taps({"Dashboard/**/profile"}),
         .wrongData = nullptr,
         .succeeded = [](BadAnswers& t) { return t.Text("Profile/**/winMatchesText") == "3"; },
         .again = profileAgain});
    const Step toProfile = [](BadAnswers& t) { t.TapAndSettle("Dashboard/**/profile"); };
    // The prefix "/api/user/" is very wide, and only the method keeps it apart from the profile's
    // GET requests. `reach` settles the profile first, so that the update does not overlap with
    // loading it.
    out.push_back({.name = "ProfileUpdate",
                   .endpoint = "UpdateUser",
                   .from = "account/my_profile.cpp",
                   .method = "PUT",
                   .path = "/api/user/",
                   .reach = toProfile,
                   .send = Taps({"Profile/**/update"}),
                   .label = "Profile/**/errorText",
                   .failedTransfer = "Error in Update User",
                   .refused = "Error in Update User.",
                   .noCode = "Error in Update User!",
                   .succeeded = green("Profile/**/errorText")});
    // Types an address other than the one on record, so there is something new to verify. Stops
    // before the code is asked for.
    const Step toNewEmail = [](BadAnswers& t) {
        t.TapAndSettle("Dashboard/**/profile");
        t.Fill("Profile/**/emailInput", "new@example.com");
    };
    out.push_back({.name = "EmailCode",
                   .endpoint = "EmailSendOtp",
                   .from = "account/my_profile.cpp",
                   .method = "GET",
                   .path = "/api/user/send-otp/",
                   .reach = toNewEmail,
                   .send = Taps({"Profile/**/verify_email"}),
                   .label = "Profile/**/errorText",
                   .failedTransfer = "Error in Send OTP to Email",
                   .refused = "Error in Send OTP to Email.",
                   .noCode = "Error in Send OTP to Email!",
                   .succeeded = [](BadAnswers& t) { return t.Shown("Profile/**/otpPopUp"); }});
    // The pop-up has its own error label, apart from the one of the profile behind it. A failed
    // transfer is silent here, unlike in the EmailCode row before it.
    out.push_back(
        {.name = "EmailVerify",
         .endpoint = "EmailVerifyOtp",
         .from = "account/my_profile.cpp",
         .method = "POST",
         .path = "/api/user/verify-otp",
         .reach =
             [toNewEmail](BadAnswers& t) {
                 toNewEmail(t);
                 t.TapAndSettle("Profile/**/verify_email");
                 t.TypeOtp("Profile/**/otpPopUp", "123456");
             },
         .send = Taps({"Profile/**/verify_email_otp_btn"}),
         .label = "Profile/**/verifyEmailErrorText",
         .refused = "Error in Verify OTP to Email.",
         .noCode = "Error in Verify OTP to Email!",
         .succeeded = [](BadAnswers& t) { return t.Shown("Profile/**/maskForWaiting"); }});
    // Looks at the stored record and not at the screen, because the picture counts as changed only
    // when its address has been saved. Without a record the answer is no.
    const auto avatar = [](BadAnswers&) {
        const PlayerGameDetails* r = PlayerManager::instance->GetPlayerGameData();
        return r && TextOf(r->avatarURL).find("/files/avatar.png") != std::string::npos;
    };
    // One pick sets off three requests: a POST with the picture, a GET for its address and a PUT
    // that saves it. Each of the next three rows spoils one of them, while the other two get good
    // answers. All three share one success check, since any broken link keeps the new address out
    // of the record.
    const Step pickPicture = [](BadAnswers& t) {
        t.Pick("Profile/**/profileImageButton", t.files.Png("me.png"));
    };
    // The only row with `statusFails`: an HTTP error shows "Error in Upload" whatever its body
    // says, while a missing "code" under status 200 shows "Error in UpdateProfilePic!".
    out.push_back({.name = "PictureUpload",
                   .endpoint = "UploadProfilePicture",
                   .from = "account/my_profile_picture.cpp",
                   .method = "POST",
                   .path = "/api/user/profile-picture",
                   .reach = toProfile,
                   .send = pickPicture,
                   .label = "Profile/**/errorText",
                   .failedTransfer = "Error in Upload",
                   .refused = "Error in UpdateProfilePic!",
                   .noCode = "Error in UpdateProfilePic!",
                   .serverMessage = false,
                   .statusFails = true,
                   .wrongData = "Error in Profile Picture",
                   .succeeded = avatar});
    // The same method and path as ProfileUpdate, but sent from the picture's chain and with texts
    // of its own, so a failure can be told from that of the update button.
    out.push_back({.name = "PictureSave",
                   .endpoint = "UpdateUser",
                   .from = "account/my_profile_picture.cpp",
                   .method = "PUT",
                   .path = "/api/user/",
                   .reach = toProfile,
                   .send = pickPicture,
                   .label = "Profile/**/errorText",
                   .failedTransfer = "Error in Profile Picture!",
                   .refused = "Error in Profile Picture!!",
                   .noCode = "Error in Profile Picture!!!",
                   .succeeded = avatar});
    // One text serves all the failures, and the server's words are not shown. The question mark at
    // the end of the path marks the request for the address.
    out.push_back({.name = "PictureAddress",
                   .endpoint = "UploadProfilePicture",
                   .from = "account/my_profile_picture.cpp",
                   .method = "GET",
                   .path = "/api/user/profile-picture?",
                   .reach = toProfile,
                   .send = pickPicture,
                   .label = "Profile/**/errorText",
                   .failedTransfer = "Error in Profile Picture Link",
                   .refused = "Error in Profile Picture Link",
                   .noCode = "Error in Profile Picture Link",
                   .serverMessage = false,
                   .wrongData = "Error in Profile Picture Link",
                   .succeeded = avatar});
    // Success is a green note in the label that otherwise shows the errors. A text in "data" still
    // counts as success, since `wrongData` keeps its default.
    out.push_back({.name = "KycDetails",
                   .endpoint = "GetKyc",
                   .from = "account/kyc.cpp",
                   .method = "GET",
                   .path = "/api/user/get-kyc-details",
                   .reach = kNothing,
                   .send = Taps({"Dashboard/**/kyc"}),
                   .label = "KYC/**/errorText",
                   .refused = "Error in get kyc details.",
                   .noCode = "Error in get kyc details!",
                   .succeeded = green("KYC/**/errorText"),
                   .again = Reopen("KYC/**/close", Taps({"Dashboard/**/kyc"}))});
    out.push_back({.name = "KycUpload",
                   .endpoint = "UserKyc",
                   .from = "account/kyc.cpp",
                   .method = "POST",
                   .path = "/api/user/user-kyc",
                   .reach =
                       [](BadAnswers& t) {
                           t.TapAndSettle("Dashboard/**/kyc");
                           // Opening the screen shows the green note of KycDetails in the label
                           // that this row checks. Three seconds let it go, so that it cannot be
                           // taken for a successful upload.
                           t.app.Advance(3.0);
                           t.Pick("KYC/**/uploadpan", t.files.Png("pan.png"));
                           t.Pick("KYC/**/uploadaadharfront", t.files.Png("front.png"));
                           t.Pick("KYC/**/uploadaadharback", t.files.Png("back.png"));
                           t.Fill("KYC/**/panInputField", "ABCDE1234F");
                           t.Fill("KYC/**/aadharInputField", "234567890123");
                       },
                   .send = Taps({"KYC/**/submit"}),
                   .label = "KYC/**/errorText",
                   .failedTransfer = "Error in upload Kyc",
                   .refused = "Error in upload Kyc.",
                   .noCode = "Error in upload Kyc!",
                   .succeeded = green("KYC/**/errorText")});
    // The player must stay on the settings screen after a failure. Only a good answer opens the
    // login screen, so a device is never signed out without the server's word.
    out.push_back({.name = "Logout",
                   .endpoint = "Logout",
                   .from = "account/settings.cpp",
                   .method = "GET",
                   .path = "/api/user/logout",
                   .reach = Taps({"Dashboard/**/settings"}),
                   .send = Taps({"Settings/**/logout"}),
                   .label = "Settings/**/errorText",
                   .failedTransfer = kTransportWords,
                   .refused = "Error in logout.",
                   .noCode = "Error in logout!",
                   .succeeded = [](BadAnswers& t) { return t.IsOpen("Login_SignUp_Otp"); }});
    // ---- the table: the match server's first state opens it
    out.push_back({.name = "TablePlayerCards",
                   .endpoint = "GameInfo",
                   .from = "table/panel_controller.cpp",
                   .method = "GET",
                   .path = "/api/user/game/info/",
                   .oneRequest = false,  // one a seated player
                   .reach = kNothing,
                   .send = FirstState,
                   .wrongData = nullptr,
                   .succeeded =
                       [](BadAnswers& t) {
                           // Goes through all four panels, because only two seats are taken and
                           // the row does not depend on which panel shows which player. One panel
                           // with the peer's 3 wins is enough.
                           for (int i = 0; i < 4; ++i)
                               if (t.Text("ClassicLudoGamePlay/**/userInfoPanelGameWon[" +
                                          std::to_string(i) + "]") == "3")
                                   return true;
                           return false;
                       },
                   // Leaving the table when the server agrees; the next match's table asks again.
                   .again =
                       [](BadAnswers& t) {
                           // The tap on "yes" only asks to leave. The table closes on the server's
                           // removePlayer, which is handed to the client here. FirstState then
                           // opens a table with a new game id.
                           t.Tap("ClassicLudoGamePlay/**/back");
                           t.TapAndSettle("QuitConfirm/**/yes");
                           t.client->HandleEvent("removePlayer", json::array());  // the server
                           t.Settle();
                           FirstState(t);
                       }});
    // `again` is left unset, because the phrase button stays on the table after a failure and can
    // simply be tapped again.
    out.push_back(
        {.name = "ChatPhrases",
         .endpoint = "GetChatTemplate",
         .from = "table/chat_panel.cpp",
         .method = "GET",
         .path = "/api/user/get-chat-template",
         .reach =
             [](BadAnswers& t) {
                 FirstState(t);
                 t.Tap("ClassicLudoGamePlay/**/chat");
             },
         .send = Taps({"ClassicLudoGamePlay/**/chat_template"}),
         .wrongData = nullptr,
         .succeeded =
             [](BadAnswers& t) { return t.Shown("ClassicLudoGamePlay/**/chatTemplateItem[0]"); }});
    return out;
}

// ---------------------------------------------------------------- every call has a row

// The source files of the app.
std::vector<std::filesystem::path> AppSources() {
    // Collects only .cpp files, in whatever order the file system gives them. A call written in a
    // header would not be seen by the test below.
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(testing_support::SourceDir()) / "src"))
        if (e.is_regular_file() && e.path().extension() == ".cpp") out.push_back(e.path());
    return out;
}

// A file that cannot be opened gives an empty text and no error, so callers must notice by
// themselves that nothing was found.
std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Endpoints of the table that no screen calls; a new caller needs a row above instead.
const std::set<std::string> kNotCalled = {"Lobby",
                                          "LobbyPlayers",
                                          "RemovePlayer",
                                          "Game",
                                          "GetGame",
                                          "Leaderboard",
                                          "TournamentUpcoming",
                                          "TournamentRegistered",
                                          "TournamentFinished"};

// Reads the app's own sources to see which endpoints they use and compares that with the rows. It
// works in one direction: a call without a row fails, but a row whose caller has gone is not
// reported.
TEST(BadAnswerRows, EveryEndpointAScreenCallsHasARow) {
    // As file and endpoint, so that a second caller of a covered endpoint needs a row too.
    std::set<std::pair<std::string, std::string>> rows;
    // A set, so that several rows for one file and endpoint count once, as the two with SendRegOtp
    // do.
    for (const Call& c : Calls()) rows.insert({c.from, c.endpoint});
    // Named in the app's code outside the table itself, or reached by a path of its own.
    std::set<std::pair<std::string, std::string>> sends;
    std::set<std::string> called;
    // Captures the name after the scope: "L_RequestType::Login" gives "Login", the form used in
    // Call::endpoint.
    const std::regex named(R"(L_RequestType::(\w+))");
    // For calls that build their address by hand. The capture starts after the slash and stops at
    // the closing quote or a question mark, so `API_URL + "/wallet/add-amount"` gives
    // "wallet/add-amount".
    const std::regex raw(R"re(API_URL \+ "/([^"?]+))re");
    const auto src = std::filesystem::path(testing_support::SourceDir()) / "src";
    for (const auto& file : AppSources()) {
        // The files of the endpoint table name all the endpoints without calling them, and would
        // make each one look called.
        if (file.filename().string().rfind("game_constant", 0) == 0) continue;
        const std::string text = Read(file);
        // Gives paths such as "account/settings.cpp", the same form as in Call::from, so that the
        // pairs can be compared directly.
        const std::string from = std::filesystem::relative(file, src).string();
        for (const std::regex* r : {&named, &raw})
            for (std::sregex_iterator m(text.begin(), text.end(), *r), end; m != end; ++m) {
                sends.insert({from, (*m)[1]});
                called.insert((*m)[1]);
            }
    }
    // Without this check a wrong source directory or a changed way of writing the calls would
    // leave the loops below empty, and the test would pass without having looked at anything.
    ASSERT_FALSE(sends.empty()) << "no sources under " << src;
    for (const auto& [from, endpoint] : sends)
        EXPECT_TRUE(rows.count({from, endpoint}))
            << "src/" << from << " sends " << endpoint << " but has no bad-answer row for it";
    // Keeps the list of unused endpoints honest: once a screen calls one of them, it has to be
    // taken off the list as well as given a row.
    for (const auto& e : called) EXPECT_FALSE(kNotCalled.count(e)) << e << " is called now";
    // Every entry of the table is either called or listed as not called.
    const std::regex entry(R"(^\s+(\w+),$)");
    const std::string header =
        Read(std::filesystem::path(testing_support::SourceDir()) / "src/core/game_constant.h");
    std::size_t entries = 0;
    // If the enum is not found, find returns npos and substr throws, so a renamed enum fails the
    // test instead of being skipped.
    std::istringstream lines(header.substr(header.find("enum class L_RequestType")));
    // Reads line by line from the enum's head and stops at the first line that begins with "};",
    // so that nothing after the enum is taken for an entry.
    for (std::string line; std::getline(lines, line) && line.rfind("};", 0) != 0;) {
        std::smatch m;
        // Only an indented name followed by a comma at the very end of the line is an entry: "
        // Login," gives "Login". The enum's head, comments and blank lines are passed over.
        if (!std::regex_match(line, m, entry)) continue;
        ++entries;
        EXPECT_TRUE(called.count(m[1]) || kNotCalled.count(m[1]))
            << m[1]
            << " is in the table: call it from a screen with a row, or list it as not "
               "called";
    }
    // Guards the reading above. An entry without its comma or with a remark behind it would be
    // passed over, and the count would then no longer agree with the table of addresses.
    EXPECT_EQ(entries, GameConstant::GAME_URLS.size());
}

}  // namespace
