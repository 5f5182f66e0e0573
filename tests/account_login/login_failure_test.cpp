// How each of the screen's calls reports a failed answer: its label, text,
// colour and time, and that the panel, the typed fields and the working
// state stay as they were.
#include "core/player_manager.h"
#include "login_fixture.h"

namespace login_test {
namespace {

// Drives the login screen into each of eight server calls, scripts one kind of failed answer and
// checks what the user sees and what the screen keeps. Cases pairs calls with kinds; for each pair
// the table test arranges the screen, scripts the peer, takes a snapshot, acts and compares.
// InfoOf and Expected supply the endpoint, text and duration, so a changed message is a change of
// data, not of the test body. A second, smaller suite covers the user-exists check, which stays
// silent on several answers that the other calls report.
enum class Call {
    SignUp,
    SignUpVerify,
    ResendSignUp,
    ResendForgot,
    Login,
    ForgotOtp,
    ForgotVerify,
    NewPassword
};
// The first six kinds are tried on every call. The last three carry HTTP 200 and are tried only on
// the calls that sign the user in.
enum class Kind {
    NoResponse,
    Refused,
    RefusedWithMessage,
    NoCode,
    NotJson,
    MessageWithoutCode,
    CodeOfWrongKind,
    SuccessWithoutUser,
    SuccessWithWrongKinds
};

// Text and display time for the three outcomes that have a fixed wording of their own. The
// initialisers in InfoOf are positional, so the order of these members matters: each text is
// followed by its seconds.
struct Texts {
    const char* noResponse;
    double noResponseSeconds;
    const char* refused;
    double refusedSeconds;
    const char* noCode;
    double noCodeSeconds;
};

struct CallInfo {
    const char* name;
    const char* method;
    // Compared as a prefix, since some requests carry more after it; the entries ending in a slash
    // are of that sort.
    const char* path;
    Texts texts;
};

// Within one call the wordings differ by their exclamation marks: none for no response, one for a
// refusal, two for an answer without a usable code. A mix-up of these branches in the screen
// therefore fails the text check.
CallInfo InfoOf(Call c) {
    const Texts verify{"Error in OTP verify",   1.5, "Error in OTP verify!", 2,
                       "Error in OTP verify!!", 2};
    // Both resends share these texts. ResendForgot and ForgotOtp request the same path but expect
    // different wordings and times: without a code, a resend shows its text for 1.5 seconds and
    // ForgotOtp for 2.
    const Texts resend{"Error in Send OTP",   1.5, "Error in sending OTP!", 2,
                       "Error in Send OTP!!", 1.5};
    switch (c) {
        case Call::SignUp:
            return {"SignUp",
                    "POST",
                    "/api/signup",
                    {"Error in Registration", 1.5, "Error in Registration!", 2,
                     "Error in Registration!!", 2}};
        case Call::SignUpVerify:
            return {"SignUpVerify", "POST", "/api/verify-signup", verify};
        case Call::ResendSignUp:
            return {"ResendSignUp", "GET", "/api/resendOtp/", resend};
        case Call::ResendForgot:
            return {"ResendForgot", "GET", "/api/send-otp/", resend};
        case Call::Login:
            return {"Login",
                    "POST",
                    "/api/login",
                    {"Error in Login", 1.5, "Error in Login!", 1.5, "Error in Login!!", 1.5}};
        case Call::ForgotOtp:
            return {"ForgotOtp",
                    "GET",
                    "/api/send-otp/",
                    {"Error in sending OTP", 1.5, "Error in sending OTP!", 2,
                     "Error in sending OTP!!", 2}};
        case Call::ForgotVerify:
            return {"ForgotVerify", "POST", "/api/verify-otp", verify};
        case Call::NewPassword:
            return {"NewPassword",
                    "PUT",
                    "/api/forgot-password",
                    {"Error in Forget Password Process", 1.5, "Error in Forget Password Process!",
                     2, "Error in Forget Password Process!!", 2}};
    }
    // Reached only by a value without a case. The result then holds null pointers, from which no
    // test name can be built, so a new Call needs its own case above.
    return {};
}

const char* KindName(Kind k) {
    switch (k) {
        case Kind::NoResponse:
            return "NoResponse";
        case Kind::Refused:
            return "Refused";
        case Kind::RefusedWithMessage:
            return "RefusedWithMessage";
        case Kind::NoCode:
            return "NoCode";
        case Kind::NotJson:
            return "NotJson";
        case Kind::MessageWithoutCode:
            return "MessageWithoutCode";
        case Kind::CodeOfWrongKind:
            return "CodeOfWrongKind";
        case Kind::SuccessWithoutUser:
            return "SuccessWithoutUser";
        case Kind::SuccessWithWrongKinds:
            return "SuccessWithWrongKinds";
    }
    return "?";
}

// What the label must show for that kind of answer, and for how long.
std::pair<std::string, double> Expected(const Texts& t, Kind k) {
    // A message sent by the server replaces the call's own text and stays for 2 seconds, whichever
    // call it was. These two strings must match the bodies in Script.
    switch (k) {
        case Kind::NoResponse:
            return {t.noResponse, t.noResponseSeconds};
        case Kind::Refused:
            return {t.refused, t.refusedSeconds};
        case Kind::RefusedWithMessage:
            return {"This number is blocked", 2.0};
        case Kind::MessageWithoutCode:
            return {"Server is busy", 2.0};
        // Covers NoCode, NotJson, CodeOfWrongKind and both incomplete successes: all are expected
        // to read like an answer without a code. For Login that is "Error in Login!!" for 1.5
        // seconds.
        default:
            return {t.noCode, t.noCodeSeconds};
    }
}

// Everything a failure must leave alone.
struct Snapshot {
    std::vector<bool> panels;
    std::vector<std::string> fields;
    std::string tempMobileReg, tempPasswordReg;
    bool isForgotPassword;
    bool countdownRunning;
    // The defaulted comparison takes in every member, so a field added here is checked at once,
    // provided Take fills it. The vectors compare position by position, which relies on Take
    // visiting the nodes in a fixed order.
    bool operator==(const Snapshot&) const = default;
};

class FailureTable : public LoginScreenTest,
                     public ::testing::WithParamInterface<std::tuple<Call, Kind>> {
  protected:
    Snapshot Take() {
        Snapshot x;
        for (eng::Node* p : {s->signUpParent, s->otpParent, s->loginParent, s->mobileNoFPWParent,
                             s->mobileNoFPWFinalParent})
            x.panels.push_back(p->IsVisible());
        for (ui::InputField* f :
             {s->mobileNoInput, s->emailInput, s->passwordInput, s->otpFullInput,
              s->mobileNoLoginInput, s->passwordLoginInput, s->mobileNoForgotPWInput,
              s->mobileNoForgotPWFinalInput, s->newPWForgotPWFinalInput})
            x.fields.push_back(f->Text());
        x.tempMobileReg = s->tempMobileReg;
        x.tempPasswordReg = s->tempPasswordReg;
        x.isForgotPassword = s->isForgotPassword;
        // Records only whether the countdown runs, not the time left, so the time that passes
        // between two snapshots makes no difference by itself.
        x.countdownRunning = app.E().scheduler().IsRunning(s->otpExpireRoutine);
        return x;
    }

    // Brings the screen to the point just before the call; returns its label.
    ui::Label* Arrange(Call c) {
        switch (c) {
            case Call::SignUp:
                s->mobileNoInput->SetText("9876543210");
                s->emailInput->SetText("ravi@example.com");
                s->passwordInput->SetText("secret12");
                return s->errorSignUpText;
            case Call::SignUpVerify:
                // SignUpTo asserts that the OTP panel is shown, but a failed ASSERT leaves only
                // that helper. Arrange would carry on from the wrong panel, with the test already
                // marked as failed.
                SignUpTo();
                TypeOtp("123456");
                return s->errorOtpText;
            case Call::ResendSignUp:
                SignUpTo();
                // Moves the app's clock on by 60 before the resend is pressed. The snapshot is
                // taken later, so it records the countdown as it stands after this wait.
                app.Advance(60);
                return s->errorOtpText;
            case Call::ResendForgot:
                ForgotPasswordTo();
                app.Advance(60);
                return s->errorOtpText;
            case Call::Login:
                Press("show_login_with_mobile");
                s->mobileNoLoginInput->SetText("9876543210");
                s->passwordLoginInput->SetText("secret12");
                return s->errorLoginText;
            case Call::ForgotOtp:
                Press("show_login_with_mobile");
                Press("forget_password");
                s->mobileNoForgotPWInput->SetText("9876543210");
                return s->errorMobileNoForgotPWText;
            case Call::ForgotVerify:
                ForgotPasswordTo();
                TypeOtp("123456");
                return s->errorOtpText;
            case Call::NewPassword:
                // The new-password panel is reached through two accepted calls, send-otp and then
                // verify-otp. Settle waits for the second answer before the new password is
                // entered.
                ForgotPasswordTo();
                TypeOtp("123456");
                Press("confirmOTPBtn");
                Settle();
                s->newPWForgotPWFinalInput->SetText("newpass99");
                return s->errorForgotPWFinalText;
        }
        return nullptr;
    }

    void Act(Call c) {
        switch (c) {
            case Call::SignUp:
                Press("onclick_signUp");
                break;
            case Call::SignUpVerify:
            // One button serves both verifications; the flow that Arrange went through decides
            // which endpoint is called. The resend button below works the same way.
            case Call::ForgotVerify:
                Press("confirmOTPBtn");
                break;
            case Call::ResendSignUp:
            case Call::ResendForgot:
                Press("onclick_resend_otp");
                break;
            case Call::Login:
                Press("onclick_login");
                break;
            case Call::ForgotOtp:
                Press("onclick_send_otp");
                break;
            case Call::NewPassword:
                Press("forget_password_final");
                break;
        }
    }

    // Sets the peer's reply to the call under test. The HTTP status and the code in the body are
    // varied separately, because the expected text depends on what the body holds.
    void Script(const CallInfo& info, Kind k) {
        switch (k) {
            case Kind::NoResponse:
                peer.Drop(info.method, info.path);
                break;
            case Kind::Refused:
                // A code with no message, so the screen has to use its own refusal text.
                peer.Answer(info.method, info.path, 400, R"({"code":400})");
                break;
            case Kind::RefusedWithMessage:
                peer.Answer(info.method, info.path, 403,
                            R"({"code":"403","errorMessage":"This number is blocked"})");
                break;
            case Kind::NoCode:
                // HTTP 200 does not make up for the missing code: this still has to end in the
                // noCode text.
                peer.Answer(info.method, info.path, 200, R"({"status":"ok","data":{}})");
                break;
            case Kind::NotJson:
                peer.Answer(info.method, info.path, 502, "<html>Bad Gateway</html>");
                break;
            case Kind::MessageWithoutCode:
                peer.Answer(info.method, info.path, 503, R"({"errorMessage":"Server is busy"})");
                break;
            case Kind::CodeOfWrongKind:
                // The code is there but is an object, not a number or a string. It has to count as
                // missing even though it contains 200.
                peer.Answer(info.method, info.path, 200, R"({"code":{"value":200},"data":{}})");
                break;
            case Kind::SuccessWithoutUser:
                // Carries a code of 200 and a token but no user. The token must not be kept: the
                // test later expects playerToken to be empty.
                peer.Answer(info.method, info.path, 200,
                            R"({"code":200,"data":{"token":"tok-x"}})");
                break;
            case Kind::SuccessWithWrongKinds:
                // The user is present, but its mobile is an array where a single value belongs, so
                // the sign-in must be turned down as a whole.
                peer.Answer(
                    info.method, info.path, 200,
                    R"({"code":200,"data":{"user":{"id":7,"mobile":["9876543210"],"name":"A"},"token":"t"}})");
                break;
        }
    }
};

TEST_P(FailureTable, ShowsTheCallsTextAndLeavesTheStateAlone) {
    const auto [call, kind] = GetParam();
    const CallInfo info = InfoOf(call);
    ui::Label* label = Arrange(call);
    ASSERT_NE(label, nullptr);
    // Arranging may have sent requests of its own, two of them for NewPassword, and the count of
    // one below holds only without those. Scripting comes after arranging for a similar reason:
    // ResendForgot fails on /api/send-otp/, the very path that must first succeed to reach the OTP
    // panel.
    peer.Reset();
    Script(info, kind);
    const bool resend = call == Call::ResendSignUp || call == Call::ResendForgot;
    Snapshot before = Take();

    Act(call);
    // Taken after the press but before the answer is handled, so that what a resend changes by
    // itself can be told apart from what the failure changes.
    Snapshot afterPress = Take();
    Settle();

    json r = peer.Requests();
    // An ASSERT and not an EXPECT, because the next lines read r[0]. It also catches a call that
    // is sent twice or not at all.
    ASSERT_EQ(r.size(), 1u) << r.dump();
    EXPECT_EQ(r[0]["method"], info.method);
    // rfind with position 0 looks only at the start of the string: it gives 0 when the path begins
    // with info.path and npos otherwise.
    EXPECT_EQ(r[0]["path"].get<std::string>().rfind(info.path, 0), 0u);
    // A resend restarts the countdown as it is pressed; after that nothing moves.
    EXPECT_EQ(Take(), resend ? afterPress : before);
    EXPECT_EQ(GlobalGameManager::playerToken, "");
    const PlayerGameDetails* rec = PlayerManager::instance->GetPlayerGameData();
    // Having no player record at all is as good as having one that is not signed in.
    EXPECT_TRUE(!rec || !rec->IsSignedIn());
    EXPECT_EQ(Open(), std::vector<std::string>{"Login_SignUp_Otp"});

    EXPECT_TRUE(IsRed(label));
    auto [text, seconds] = Expected(info.texts, kind);
    ExpectMessageFor(label, text, seconds);
}

std::vector<std::tuple<Call, Kind>> Cases() {
    // Gives 8 calls x 6 kinds = 48 cases, plus 2 x 3 = 6 for the sign-in answers: 54 tests.
    std::vector<std::tuple<Call, Kind>> out;
    for (Call c : {Call::SignUp, Call::SignUpVerify, Call::ResendSignUp, Call::ResendForgot,
                   Call::Login, Call::ForgotOtp, Call::ForgotVerify, Call::NewPassword})
        for (Kind k : {Kind::NoResponse, Kind::Refused, Kind::RefusedWithMessage, Kind::NoCode,
                       Kind::NotJson, Kind::MessageWithoutCode})
            out.emplace_back(c, k);
    // The two answers that sign the user in must also carry the user and the token.
    for (Call c : {Call::SignUpVerify, Call::Login})
        for (Kind k :
             {Kind::CodeOfWrongKind, Kind::SuccessWithoutUser, Kind::SuccessWithWrongKinds})
            out.emplace_back(c, k);
    return out;
}

// The name generator yields suffixes such as Login_NotJson. GoogleTest needs them to be unique and
// made of plain name characters, so InfoOf and KindName must give each value its own word.
INSTANTIATE_TEST_SUITE_P(Calls, FailureTable, ::testing::ValuesIn(Cases()), [](const auto& test) {
    return std::string(InfoOf(std::get<0>(test.param)).name) + "_" +
           KindName(std::get<1>(test.param));
});

// --- the user-exists check speaks only for a failed transfer or a refusal with a text

struct ExistCase {
    const char* name;
    // When set, the connection is dropped and status and body are not used.
    bool drop;
    int status;
    const char* body;
    const char* message;  // nullptr: nothing shown
    double seconds;
};

class UserExists : public LoginScreenTest, public ::testing::WithParamInterface<ExistCase> {};

TEST_P(UserExists, AnswersItsOwnWay) {
    const ExistCase& c = GetParam();
    if (c.drop)
        peer.Drop("GET", "/api/user/exist/");
    else
        peer.Answer("GET", "/api/user/exist/", c.status, c.body);
    s->mobileNoInput->SetText("9876543210");
    // Ending the edit is what sends the check; no button is pressed. The peer therefore has to be
    // scripted before this line.
    s->mobileNoInput->EndEdit();
    Settle();
    ASSERT_EQ(peer.Requests().size(), 1u);
    EXPECT_EQ(peer.Requests()[0]["path"], "/api/user/exist/9876543210");
    // For a silent case the label must not even be active, and there is no text or time left to
    // check.
    if (!c.message) {
        EXPECT_FALSE(s->errorSignUpText->IsActiveSelf()) << s->errorSignUpText->Text();
        return;
    }
    EXPECT_TRUE(IsRed(s->errorSignUpText));
    ExpectMessageFor(s->errorSignUpText, c.message, c.seconds);
}

// Only the dropped connection and the refusal with both a code and a text show anything. NoCode
// carries the text "odd" and must still stay silent, unlike MessageWithoutCode in the table above,
// so the two suites cannot share their expectations.
INSTANTIATE_TEST_SUITE_P(
    Answers, UserExists,
    ::testing::Values(ExistCase{"NoResponse", true, 0, "", "Error in Check User Exist", 1.5},
                      ExistCase{"Taken", false, 409,
                                R"({"code":409,"errorMessage":"Already registered, please login"})",
                                "Already registered, please login", 2.0},
                      ExistCase{"Free", false, 200, R"({"code":200,"data":{}})", nullptr, 0},
                      ExistCase{"RefusedWithoutText", false, 409, R"({"code":409})", nullptr, 0},
                      ExistCase{"NoCode", false, 200, R"({"errorMessage":"odd"})", nullptr, 0},
                      ExistCase{"NotJson", false, 500, "oops", nullptr, 0}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace login_test
