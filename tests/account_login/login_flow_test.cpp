// The login screen's flows against the scripted peer: validation, sign-up
// with its OTP countdown, login, the forgot-password round trip, the back key
// and what reaches the server from typed text.
#include <set>

#include "core/player_manager.h"
#include "engine/log.h"
#include "login_fixture.h"
#include "ui/image.h"

namespace login_test {
namespace {

// --- validation: the first failing check speaks, nothing is sent

struct Check {
    const char* name;
    // Selects the branch in the test body. Only "signUp" and "login" are compared, so a value that
    // is neither runs the forgot-password branch.
    const char* form;  // "signUp", "login", "forgot"
    const char* mobile;
    const char* password;
    const char* message;  // nullptr: all checks pass and the request goes out
};

// Joins the login screen fixture with a Check parameter. Googletest builds a new fixture object
// for each case, so text typed in one case isn't carried into the next by the fixture.
class Validation : public LoginScreenTest, public ::testing::WithParamInterface<Check> {};

// Fills one of three forms, presses its button and then follows one of two paths. With a message,
// the red label has to show it and the peer must have received nothing. Without one, exactly one
// request has to arrive on that form's path.
TEST_P(Validation, FirstFailingCheckShowsItsMessageAndSendsNothing) {
    const Check& c = GetParam();
    const std::string form = c.form;
    ui::Label* label = nullptr;
    std::string button, path;
    if (form == "signUp") {
        s->mobileNoInput->SetText(c.mobile);
        s->passwordInput->SetText(c.password);
        label = s->errorSignUpText;
        button = "onclick_signUp";
        path = "/api/signup";
    } else if (form == "login") {
        // The sign-up panel is the one shown at the start, so the branch above needs no
        // navigation, while this one first has to bring up the login panel.
        Press("show_login_with_mobile");
        s->mobileNoLoginInput->SetText(c.mobile);
        s->passwordLoginInput->SetText(c.password);
        label = s->errorLoginText;
        button = "onclick_login";
        path = "/api/login";
    } else {
        Press("show_login_with_mobile");
        // The forgot-password panel is reached by way of the login panel, so the two presses have
        // to come in this order.
        Press("forget_password");
        s->mobileNoForgotPWInput->SetText(c.mobile);
        label = s->errorMobileNoForgotPWText;
        button = "onclick_send_otp";
        // Ends in a slash because the typed number follows as the last path segment. That is why
        // the check at the end compares only the start of the path.
        path = "/api/send-otp/";
    }
    Press(button);
    if (c.message) {
        EXPECT_TRUE(IsRed(label));
        ExpectMessageFor(label, c.message, 1.5);
        // Lets a little more time pass before the count is read, so that a request sent by mistake
        // has a chance to arrive and be counted.
        app.Advance(0.2);
        EXPECT_EQ(peer.Requests().size(), 0u);
    } else {
        Settle();
        json r = peer.Requests();
        // Has to stop the test when it fails, because the next line reads the first element.
        ASSERT_EQ(r.size(), 1u);
        // A search from the back limited to position 0 is a "starts with" test:
        // "/api/send-otp/9876543210" gives 0 for "/api/send-otp/", and a path that starts
        // otherwise gives npos.
        EXPECT_EQ(r[0]["path"].get<std::string>().rfind(path, 0), 0u) << r[0]["path"];
    }
}

// The values sit on both sides of each limit. Numbers of 9 and 11 digits fail and 10 pass;
// "secret1" has 7 characters and fails, "secret12" has 8 and passes. Empty fields have a message
// of their own, different from the length message. The forgot form has no password field, so its
// cases leave that value empty.
INSTANTIATE_TEST_SUITE_P(
    Checks, Validation,
    ::testing::Values(
        Check{"SignUpNoMobile", "signUp", "", "secret12", "Please enter mobile no."},
        Check{"SignUpNineDigits", "signUp", "987654321", "secret12",
              "Please enter 10 digit mobile no."},
        Check{"SignUpElevenDigits", "signUp", "98765432101", "secret12",
              "Please enter 10 digit mobile no."},
        Check{"SignUpNoPassword", "signUp", "9876543210", "", "Please enter password"},
        Check{"SignUpSevenCharPassword", "signUp", "9876543210", "secret1",
              "Please enter at least 8 digit password"},
        Check{"SignUpEightCharPasswordPasses", "signUp", "9876543210", "secret12", nullptr},
        Check{"LoginNoMobile", "login", "", "secret12", "Please enter mobile no."},
        Check{"LoginNineDigits", "login", "987654321", "secret12",
              "Please enter 10 digit mobile no."},
        Check{"LoginElevenDigits", "login", "98765432101", "secret12",
              "Please enter 10 digit mobile no."},
        Check{"LoginNoPassword", "login", "9876543210", "", "Please enter password"},
        Check{"LoginSevenCharPassword", "login", "9876543210", "secret1",
              "Please enter at least 8 digit password"},
        Check{"LoginEightCharPasswordPasses", "login", "9876543210", "secret12", nullptr},
        Check{"ForgotNoMobile", "forgot", "", "", "Please enter mobile no."},
        Check{"ForgotNineDigits", "forgot", "987654321", "", "Please enter 10 digit mobile no."},
        Check{"ForgotElevenDigits", "forgot", "98765432101", "",
              "Please enter 10 digit mobile no."},
        Check{"ForgotTenDigitsPasses", "forgot", "9876543210", "", nullptr}),
    [](const auto& test) { return std::string(test.param.name); });

// Walks down the checks by mending just what the step before complained of, so each new message
// proves that the earlier check now passes and that the next one in line is reached.
TEST_F(LoginScreenTest, OtpChecksRunInOrderInBothModesAndSendNothing) {
    // The confirm button opens only with six digits; it is opened by hand here to reach the
    // checks behind it.
    auto pressConfirm = [this] {
        s->confirmOTPBtn->SetInteractable(true);
        Press("confirmOTPBtn");
    };
    SignUpTo();
    // Forgets the sign-up request that opened the panel, so that the count of zero at the end
    // speaks for the confirm and resend presses alone.
    peer.Reset();
    s->tempMobileReg.clear();
    pressConfirm();
    ExpectMessageFor(s->errorOtpText, "Can't find your entered Mobile no.", 1.5);
    s->tempMobileReg = "9876543210";
    // The number is back and the password is gone, so the number check passes and the password
    // check is the one to speak. The OTP field is still empty here, which shows that the password
    // is looked at before the OTP.
    s->tempPasswordReg.clear();
    pressConfirm();
    ExpectMessageFor(s->errorOtpText, "Can't find your entered Password", 1.5);
    s->tempPasswordReg = "secret12";
    pressConfirm();
    ExpectMessageFor(s->errorOtpText, "Enter otp", 1.5);
    // Written straight into the joined field, past the six boxes. Five digits get beyond the
    // "Enter otp" check and stop at the length check.
    s->otpFullInput->SetText("12345");
    pressConfirm();
    ExpectMessageFor(s->errorOtpText, "Enter 6 digit otp", 1.5);

    Press("close_otp");
    ForgotPasswordTo();
    // The request that opened the panel in forgot-password mode has to be dropped as well, or the
    // final count would include it.
    peer.Reset();
    s->otpFullInput->SetText("12345");
    pressConfirm();
    ExpectMessageFor(s->errorOtpText, "Enter 6 digit otp", 1.5);
    // The five-digit OTP is still in the field, so two checks would fail now. The message about
    // the number wins, which puts that check ahead of the length check in this mode too.
    s->tempMobileReg.clear();
    pressConfirm();
    ExpectMessageFor(s->errorOtpText, "Can't find your entered Mobile no.", 1.5);
    // Resend with nothing outstanding, once the countdown has run out.
    app.Advance(60);
    // The stored number is still empty from the step above, so the resend has nobody to send to
    // and must say so without a request.
    Press("onclick_resend_otp");
    ExpectMessageFor(s->errorOtpText, "Can't find your Mobile no.", 1.5);
    app.Advance(0.2);
    EXPECT_EQ(peer.Requests().size(), 0u);
}

// --- sign-up

TEST_F(LoginScreenTest, SignUpCountsDownVerifiesAndOpensTheReferralQuestion) {
    ASSERT_TRUE(Shown(s->signUpParent));
    s->mobileNoInput->SetText("9876543210");
    s->emailInput->SetText("ravi@example.com");
    s->passwordInput->SetText("secret12");
    PressAndSettle("onclick_signUp");

    json r = peer.Requests();
    // The later reads by index depend on this count, so a wrong one ends the test here.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["method"], "POST");
    EXPECT_EQ(r[0]["path"], "/api/signup");
    // Members in order, all strings; the e-mail is not sent.
    EXPECT_EQ(r[0]["body"],
              R"({"mobile":"9876543210","macAddress":"test-device-0001","password":"secret12"})");
    EXPECT_EQ(r[0]["headers"]["content-type"], "application/json");

    ASSERT_TRUE(Shown(s->otpParent));
    EXPECT_FALSE(Shown(s->signUpParent));
    EXPECT_EQ(s->mobileNoInput->Text(), "");
    EXPECT_EQ(s->passwordInput->Text(), "");
    EXPECT_EQ(s->emailInput->Text(), "");
    // The input fields have been emptied by now, so this stored number is what the resend and
    // verify requests further down are built from.
    EXPECT_EQ(s->tempMobileReg, "9876543210");
    EXPECT_FALSE(s->isForgotPassword);
    EXPECT_EQ(s->confirmOTPBtn->Caption()->Text(), "VERIFY");
    EXPECT_EQ(s->titleOTPText->Text(), "Welcome!!");
    EXPECT_TRUE(Shown(s->title2OTP));
    EXPECT_EQ(s->otpSecondsText->Text(), "Enter the OTP in 60 sec");
    EXPECT_FALSE(Shown(s->resendOnTextParent));

    // 59 down to 1, one a second; at 60 s the resend control takes the label's place.
    app.Advance(1.0 - kFrame);
    // One frame short of a full second, the label must still read 60. The single frame that
    // follows completes the second and turns it to 59.
    EXPECT_EQ(s->otpSecondsText->Text(), "Enter the OTP in 60 sec");
    app.Frame();
    EXPECT_EQ(s->otpSecondsText->Text(), "Enter the OTP in 59 sec");
    EXPECT_FALSE(TryPress("onclick_resend_otp"));  // hidden while the countdown runs
    // 58 more seconds take the label from 59 to 1, which makes 59 seconds since the panel opened.
    app.Advance(58);
    EXPECT_EQ(s->otpSecondsText->Text(), "Enter the OTP in 1 sec");
    EXPECT_TRUE(Shown(s->otpSecondsText));
    EXPECT_FALSE(TryPress("onclick_resend_otp"));
    app.Advance(0.2);
    // The one request is the sign-up itself. The 0.2 s before this gives a resend that slipped
    // through the hidden control time to show up.
    EXPECT_EQ(peer.Requests().size(), 1u) << "resend went out during the countdown";
    // The rest of the second begun above: 59 + 0.2 + 0.8 makes 60, the moment at which the label
    // gives way to the resend control.
    app.Advance(1.0 - 0.2);
    EXPECT_FALSE(Shown(s->otpSecondsText));
    EXPECT_TRUE(Shown(s->resendOnTextParent));

    // Resend: the countdown restarts at once, and again when the OTP was sent.
    Press("onclick_resend_otp");
    EXPECT_FALSE(Shown(s->resendOnTextParent));
    // Read before the answer is waited for, so this is the restart caused by the press itself.
    EXPECT_EQ(s->otpSecondsText->Text(), "Enter the OTP in 60 sec");
    Settle();
    r = peer.Requests();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1]["method"], "GET");
    EXPECT_EQ(r[1]["path"], "/api/resendOtp/9876543210");
    EXPECT_TRUE(IsGreen(s->errorOtpText));
    ExpectMessageFor(s->errorOtpText, "OTP send successfully", 1.5);
    app.Advance(60 - 1.5 - kFrame);
    // The message check used up 1.5 s, so 60 - 1.5 - one frame stops just before a countdown that
    // began with the answer runs out. Had only the press restarted it, the control would be back
    // already, because waiting for the answer took time as well.
    EXPECT_FALSE(Shown(s->resendOnTextParent)) << "the second restart did not happen";
    app.Frame();
    EXPECT_TRUE(Shown(s->resendOnTextParent));

    // The boxes feed the field; the confirm button opens up when all six are filled.
    EXPECT_FALSE(s->confirmOTPBtn->IsInteractable());
    // Five of six digits are not enough to open the button.
    TypeOtp("12345");
    EXPECT_FALSE(s->confirmOTPBtn->IsInteractable());
    // The last digit, where the focus has moved on to.
    ASSERT_TRUE(s->otpInputsArr[5]->IsFocused());
    // Typed into the sixth box directly, so that the step from closed to open can be pinned to
    // this one digit.
    s->otpInputsArr[5]->TypeText("6");
    EXPECT_EQ(s->otpFullInput->Text(), "123456");
    ASSERT_TRUE(s->confirmOTPBtn->IsInteractable());
    Press("confirmOTPBtn");
    Settle();

    r = peer.Requests();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[2]["path"], "/api/verify-signup");
    EXPECT_EQ(
        r[2]["body"],
        R"({"mobile":"9876543210","macAddress":"test-device-0001","password":"secret12","otp":"123456"})");

    // Only the referral question is left open. The login screen has given up its instance, so
    // nothing from here on may read through s.
    EXPECT_EQ(Open(), std::vector<std::string>{"ReferralConfirm"});
    EXPECT_EQ(Login_SignUp::instance, nullptr);
    EXPECT_EQ(GlobalGameManager::playerToken, "tok-7");
    PlayerGameDetails* rec = PlayerManager::instance->GetPlayerGameData();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->userId, "7");
    EXPECT_EQ(rec->mobileNo, "9876543210");
    EXPECT_EQ(rec->name, "Test Player");
    EXPECT_EQ(rec->token, "tok-7");
    EXPECT_FALSE(rec->userName.has_value());  // null in the answer
    EXPECT_FALSE(rec->password.has_value());
    // A missing entry becomes an empty string. The search for the number would then fail, so the
    // check that the password is absent can't pass merely because nothing was stored.
    const std::string stored = app.E().store().Get("PlayerGameData").value_or("");
    EXPECT_NE(stored.find("9876543210"), std::string::npos);
    EXPECT_EQ(stored.find("secret12"), std::string::npos);
}

// Types box by box and follows three things together: which box has the focus, what the joined
// field holds, and whether the confirm button is open, with the colour of its caption.
TEST_F(LoginScreenTest, DigitBoxesMoveTheFocusAndDriveTheConfirmButton) {
    SignUpTo();
    auto* caption = dynamic_cast<ui::Label*>(s->confirmOTPBtn->ChildAt(0));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->Color(), s->confirmOffTextColor);
    EXPECT_TRUE(s->otpInputsArr[0]->IsFocused());
    s->otpInputsArr[0]->TypeText("4");
    EXPECT_TRUE(s->otpInputsArr[1]->IsFocused());
    // The map is keyed by box index and has an entry while that box is filled; clearing box 3
    // further down takes its entry away.
    EXPECT_TRUE(s->otpFields.count(0));
    s->otpInputsArr[1]->TypeText("x");  // digits only
    EXPECT_EQ(s->otpInputsArr[1]->Text(), "");
    // Starts at 1 because box 0 already holds the 4 and the rejected "x" left box 1 empty. Box i
    // gets the digit i, so the field reads 4 followed by 12345.
    for (int i = 1; i < 6; ++i) s->otpInputsArr[i]->TypeText(std::to_string(i));
    EXPECT_EQ(s->otpFullInput->Text(), "412345");
    EXPECT_TRUE(s->confirmOTPBtn->IsInteractable());
    EXPECT_EQ(caption->Color(), s->confirmOnTextColor);
    // Clearing a filled box steps back and closes the button again.
    s->otpInputsArr[3]->Backspace();
    EXPECT_TRUE(s->otpInputsArr[2]->IsFocused());
    EXPECT_FALSE(s->otpFields.count(3));
    EXPECT_FALSE(s->confirmOTPBtn->IsInteractable());
    EXPECT_EQ(caption->Color(), s->confirmOffTextColor);
    // The filled boxes are joined in order without a gap: 4, 1, 2, nothing, 4, 5 gives "41245".
    // That is five characters, which is why the button has closed.
    EXPECT_EQ(s->otpFullInput->Text(), "41245");
    // Showing the panel again starts from empty boxes.
    Press("close_otp");
    SignUpTo();
    EXPECT_EQ(s->otpFullInput->Text(), "");
    for (auto* b : s->otpInputsArr) EXPECT_EQ(b->Text(), "");
}

// Compares the drawn text with the value. Masking changes what the text component shows and which
// picture the eye has, while the field keeps its value.
TEST_F(LoginScreenTest, EyeButtonShowsAndHidesThePassword) {
    ui::InputField* f = s->passwordInput;
    auto* eye = f->FindAs<ui::Image>("ShowHidePasswordBtn/ShowHidePasswordImage");
    ASSERT_NE(eye, nullptr);
    f->SetText("secret12");
    EXPECT_TRUE(f->IsMasked());
    EXPECT_EQ(eye->Picture(), s->hidePasswordSprite);
    EXPECT_NE(f->TextComponent()->Text(), "secret12");
    Press("ShowHidePasswordBtn");
    EXPECT_FALSE(f->IsMasked());
    EXPECT_EQ(eye->Picture(), s->showPasswordSprite);
    EXPECT_EQ(f->TextComponent()->Text(), "secret12");
    Press("ShowHidePasswordBtn");
    EXPECT_TRUE(f->IsMasked());
    // Showing the panel again hides it whatever it was.
    Press("ShowHidePasswordBtn");
    Press("show_login_with_mobile");
    Press("show_sign_up");
    EXPECT_TRUE(f->IsMasked());
    EXPECT_EQ(eye->Picture(), s->hidePasswordSprite);
}

// --- login

TEST_F(LoginScreenTest, LoginClosesTheTermsFirstThenSignsInAndOpensTheDashboard) {
    Press("show_login_with_mobile");
    Press("terms_n_condition");
    ASSERT_TRUE(menu->IsScreenActive(MainMenuScreens::TermsNCondition));
    Press("onclick_login");  // empty fields: closes the terms, then validates
    EXPECT_FALSE(menu->IsScreenActive(MainMenuScreens::TermsNCondition));
    ExpectMessageFor(s->errorLoginText, "Please enter mobile no.", 1.5);

    // The code is a string in this answer and a number in the verify-signup answer of a later
    // test; both have to be taken as success. The numeric id 42 ends up as the text "42" in the
    // record.
    peer.Answer(
        "POST", "/api/login", 200,
        R"({"code":"200","data":{"user":{"id":42,"mobile":"9999999999","name":"Demo Player",)"
        R"("username":"demo","email":"demo@example.com"},"token":"tok-42"}})");
    s->mobileNoLoginInput->SetText("9999999999");
    s->passwordLoginInput->SetText("Demo@12345");
    Press("onclick_login");
    // The button is held off while the first is out: a second press sends nothing.
    EXPECT_FALSE(s->FindAs<ui::Button>("**/onclick_login")->IsInteractable());
    // TryPress reports whether the press was possible, so a button that is held off can be checked
    // without failing the test.
    EXPECT_FALSE(TryPress("onclick_login"));
    Settle();
    json r = peer.Requests();
    // One request in all: the press with empty fields stopped at validation and the second press
    // did not get through.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["path"], "/api/login");
    EXPECT_EQ(r[0]["body"],
              R"({"mobile":"9999999999","macAddress":"test-device-0001","password":"Demo@12345"})");

    EXPECT_EQ(Open(), std::vector<std::string>{"Dashboard"});
    EXPECT_EQ(GlobalGameManager::playerToken, "tok-42");
    PlayerGameDetails* rec = PlayerManager::instance->GetPlayerGameData();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->userId, "42");
    EXPECT_EQ(rec->userName, "demo");
    EXPECT_EQ(rec->emailId, "demo@example.com");
    EXPECT_FALSE(rec->password.has_value());
    EXPECT_EQ(app.E().store().Get("PlayerGameData").value_or("").find("Demo@12345"),
              std::string::npos);
}

// A user who never gave a name is still signed in: the record needs only the user, the number
// and the token.
TEST_F(LoginScreenTest, SignInWithoutANameSignsInWithAnEmptyName) {
    // Here the name is present but null. The sign-up test after this one leaves the member out
    // altogether, and both must give an empty name rather than a refused sign-in.
    peer.Answer("POST", "/api/login", 200,
                R"({"code":"200","data":{"user":{"id":42,"mobile":"9999999999","name":null},)"
                R"("token":"tok-42"}})");
    Press("show_login_with_mobile");
    s->mobileNoLoginInput->SetText("9999999999");
    s->passwordLoginInput->SetText("Demo@12345");
    PressAndSettle("onclick_login");
    EXPECT_EQ(Open(), std::vector<std::string>{"Dashboard"});
    PlayerGameDetails* rec = PlayerManager::instance->GetPlayerGameData();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->userId, "42");
    EXPECT_EQ(rec->name, "");
    EXPECT_EQ(GlobalGameManager::playerToken, "tok-42");
}

// Same rule on the other way in: the verify-signup answer has no name member, yet the record is
// made and the flow goes on to the referral question.
TEST_F(LoginScreenTest, SignUpVerifiedWithoutANameMemberOpensTheReferralQuestion) {
    peer.Answer("POST", "/api/verify-signup", 200,
                R"({"code":200,"data":{"user":{"id":7,"mobile":"9876543210"},"token":"tok-7"}})");
    SignUpTo();
    TypeOtp("123456");
    Press("confirmOTPBtn");
    Settle();
    EXPECT_EQ(Open(), std::vector<std::string>{"ReferralConfirm"});
    PlayerGameDetails* rec = PlayerManager::instance->GetPlayerGameData();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->name, "");
    EXPECT_EQ(rec->token, "tok-7");
}

// The server takes passwords up to 128 characters; every password field takes as many.
TEST_F(LoginScreenTest, PasswordFieldsTakeALongPasswordWhole) {
    // The server judges a password's length; typing cuts nothing.
    const std::string longest(131, 'p');
    // 131 characters are three more than the 128 named above, so a field that cut its text at 128
    // would come back shorter and fail the comparison.
    for (ui::InputField* f :
         {s->passwordInput, s->passwordLoginInput, s->newPWForgotPWFinalInput}) {
        f->SetText("");
        f->TypeText(longest);
        EXPECT_EQ(f->Text(), longest) << f->Name();
    }
    // And the whole of it goes out.
    Press("show_login_with_mobile");
    s->mobileNoLoginInput->SetText("9999999999");
    s->passwordLoginInput->SetText("");
    s->passwordLoginInput->TypeText(longest);
    PressAndSettle("onclick_login");
    json r = peer.Requests();
    ASSERT_EQ(r.size(), 1u);
    // The peer records the body as text, so it has to be parsed before its password member can be
    // compared.
    EXPECT_EQ(json::parse(r[0]["body"].get<std::string>())["password"], longest);
}

// --- forgot password

TEST_F(LoginScreenTest, ForgotPasswordRoundTripEndsOnLoginAndLeavesSignUpInSignUpMode) {
    // Follows the stored number through the whole trip: from the request for an OTP to the check
    // of the OTP, the new password, and back to the login form, where it is filled in. A sign-up
    // then runs on the same screen to show that no forgot-password state is left over.
    Press("show_login_with_mobile");
    ForgotPasswordTo("9876543210");
    json r = peer.Requests();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["method"], "GET");
    EXPECT_EQ(r[0]["path"], "/api/send-otp/9876543210");
    EXPECT_TRUE(s->isForgotPassword);
    EXPECT_EQ(s->tempMobileReg, "9876543210");
    EXPECT_EQ(s->mobileNoForgotPWInput->Text(), "");
    EXPECT_EQ(s->confirmOTPBtn->Caption()->Text(), "CONFIRM");
    EXPECT_EQ(s->titleOTPText->Text(), "Forget Password");
    EXPECT_FALSE(Shown(s->title2OTP));
    app.Advance(1.0);
    EXPECT_EQ(s->otpSecondsText->Text(), "Enter the OTP in 59 sec");

    TypeOtp("123456");
    Press("confirmOTPBtn");
    Settle();
    r = peer.Requests();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1]["path"], "/api/verify-otp");
    // Unlike the sign-up check, this body has no password; the new one goes out in a request of
    // its own after the OTP was accepted.
    EXPECT_EQ(r[1]["body"],
              R"({"mobile":"9876543210","macAddress":"test-device-0001","otp":"123456"})");
    ASSERT_TRUE(Shown(s->mobileNoFPWFinalParent));
    // The number typed at the start was cleared from its own field, so this one is filled from the
    // stored copy.
    EXPECT_EQ(s->mobileNoForgotPWFinalInput->Text(), "9876543210");
    EXPECT_EQ(s->newPWForgotPWFinalInput->Text(), "");

    s->newPWForgotPWFinalInput->SetText("newpass99");
    PressAndSettle("forget_password_final");
    r = peer.Requests();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[2]["method"], "PUT");
    EXPECT_EQ(r[2]["path"], "/api/forgot-password");
    EXPECT_EQ(r[2]["body"], R"({"mobile":"9876543210","newPassword":"newpass99"})");

    ASSERT_TRUE(Shown(s->loginParent));
    EXPECT_EQ(s->mobileNoLoginInput->Text(), "9876543210");
    EXPECT_EQ(s->passwordLoginInput->Text(), "");
    EXPECT_EQ(s->mobileNoForgotPWFinalInput->Text(), "");
    EXPECT_EQ(s->newPWForgotPWFinalInput->Text(), "");
    // The stored number is dropped once the password is changed, so the next flow begins without
    // it.
    EXPECT_EQ(s->tempMobileReg, "");
    EXPECT_TRUE(IsGreen(s->errorLoginText));
    ExpectMessageFor(s->errorLoginText, "Password changed successfully, Please Login", 2.5);

    // A sign-up afterwards is a sign-up, resend included.
    Press("show_sign_up");
    // Starts the record afresh: from here the sign-up is request 0, the resend is 1 and the
    // verification is 2.
    peer.Reset();
    SignUpTo("9123456780");
    EXPECT_FALSE(s->isForgotPassword);
    EXPECT_EQ(s->confirmOTPBtn->Caption()->Text(), "VERIFY");
    EXPECT_EQ(s->titleOTPText->Text(), "Welcome!!");
    EXPECT_TRUE(Shown(s->title2OTP));
    app.Advance(60);
    PressAndSettle("onclick_resend_otp");
    r = peer.Requests();
    ASSERT_EQ(r.size(), 2u);
    // The sign-up resend has its own path, different from the send-otp path used by the
    // forgot-password flow, so a leftover mode would show up here.
    EXPECT_EQ(r[1]["path"], "/api/resendOtp/9123456780");
    TypeOtp("123456");
    Press("confirmOTPBtn");
    Settle();
    EXPECT_EQ(peer.Requests()[2]["path"], "/api/verify-signup");
    EXPECT_EQ(Open(), std::vector<std::string>{"ReferralConfirm"});
}

// --- back key on the OTP panel

TEST_F(LoginScreenTest, BackKeyLeavesTheOtpPanelInBothModes) {
    // Elsewhere the key leaves the panels alone (the quit question is the screen manager's).
    app.E().PressBackKey();
    // The key press takes effect when a frame runs, so each press in this test is followed by one.
    app.Frame();
    EXPECT_TRUE(Shown(s->signUpParent));
    // Closes the quit question raised by the first press, so that finding it open later proves
    // that the second press raised it again.
    menu->DestroyScreen(MainMenuScreens::QuitConfirm);

    SignUpTo();
    // Brings the label down to 55, so that reading 60 after the key press proves a reset and not a
    // countdown that hadn't begun to show.
    app.Advance(5);
    app.E().PressBackKey();
    app.Frame();
    EXPECT_TRUE(menu->IsScreenActive(MainMenuScreens::QuitConfirm));
    ASSERT_TRUE(Shown(s->signUpParent));
    EXPECT_EQ(s->mobileNoInput->Text(), "");
    EXPECT_EQ(s->otpSecondsText->Text(), "Enter the OTP in 60 sec");
    app.Advance(60);  // the countdown was stopped
    EXPECT_EQ(s->otpSecondsText->Text(), "Enter the OTP in 60 sec");
    // Asks for the control's own flag. The OTP panel around it is hidden by now, so a visibility
    // check would say no even if the countdown had run out and switched the control on.
    EXPECT_FALSE(s->resendOnTextParent->IsActiveSelf());
    menu->DestroyScreen(MainMenuScreens::QuitConfirm);

    ForgotPasswordTo();
    s->mobileNoForgotPWInput->SetText("12");  // must come back empty
    app.E().PressBackKey();
    app.Frame();
    ASSERT_TRUE(Shown(s->mobileNoFPWParent));
    EXPECT_EQ(s->mobileNoForgotPWInput->Text(), "");
    // Leaving by the back key must clear the mode too, or a later sign-up would be handled as a
    // forgotten password.
    EXPECT_FALSE(s->isForgotPassword);
    // Once only: the next frames do nothing more.
    app.Advance(0.5);
    EXPECT_TRUE(Shown(s->mobileNoFPWParent));
}

// --- what typed text can do on the wire, and what the logs see

TEST_F(LoginScreenTest, TypedTextStaysOneStringOrOnePathSegment) {
    // The user-exists check runs for exactly 10 characters when editing ends.
    s->mobileNoInput->SetText("987654321");
    // Nine characters, so ending the edit must not send the user-exists request. The next text has
    // exactly ten, counting its slashes, dots and signs, and does send it.
    s->mobileNoInput->EndEdit();
    s->mobileNoInput->SetText("12/../x?#%");
    s->mobileNoInput->EndEdit();
    Settle();
    // The sign-up body keeps a quote-laden number and password as plain strings.
    s->mobileNoInput->SetText("1\",\"a\":\"bc");
    // Both texts are built to get past the length checks: the number is ten characters long with
    // its quotes and commas, and the password is eight with its backslash and line break.
    s->passwordInput->SetText("p\"w\\d}\n{");
    PressAndSettle("onclick_signUp");
    ASSERT_TRUE(Shown(s->otpParent));
    app.Advance(60);
    PressAndSettle("onclick_resend_otp");
    Press("close_otp");
    Press("show_login_with_mobile");
    Press("forget_password");
    s->mobileNoForgotPWInput->SetText("12/../x?#%");
    PressAndSettle("onclick_send_otp");

    json r = peer.Requests();
    // The four are user-exists, sign-up, resend and send-otp. The nine-character edit added none,
    // and the sign-up number was set without ending an edit.
    ASSERT_EQ(r.size(), 4u) << r.dump();
    // Slashes, the question mark, the hash and the percent sign are escaped, while dots stay as
    // they are. With no bare slash left, the ".." can't act as a path step.
    EXPECT_EQ(r[0]["path"], "/api/user/exist/12%2F..%2Fx%3F%23%25");
    json body = json::parse(r[1]["body"].get<std::string>());
    // Had the quotes in the number ended its string early, the "a" would have become a fourth
    // member.
    ASSERT_EQ(body.size(), 3u);
    EXPECT_EQ(body["mobile"], "1\",\"a\":\"bc");
    EXPECT_EQ(body["password"], "p\"w\\d}\n{");
    EXPECT_EQ(r[2]["path"], "/api/resendOtp/1%22%2C%22a%22%3A%22bc");
    EXPECT_EQ(r[3]["path"], "/api/send-otp/12%2F..%2Fx%3F%23%25");
}

TEST_F(LoginScreenTest, NoLogLineCarriesThePassword) {
    std::vector<std::string> lines;
    // SetSink hands back the sink it replaces, which is kept to be put back. The new one writes
    // into the local vector, so it must be taken off before that vector goes out of scope.
    auto previous =
        eng::Log::SetSink([&](eng::LogLevel, const std::string& line) { lines.push_back(line); });
    // Lowers the threshold to Debug so that the more detailed lines are caught and searched too.
    eng::Log::SetMinLevel(eng::LogLevel::Debug);
    SignUpTo("9876543210", "TopSecret#1");
    TypeOtp("123456");
    Press("confirmOTPBtn");
    Settle();
    // Sink and level are restored ahead of the assertions, because a failing ASSERT returns at
    // once and would leave the logger writing into a vector that no longer exists.
    eng::Log::SetSink(previous);
    eng::Log::SetMinLevel(eng::LogLevel::Info);
    // With no lines caught, the loop below would pass without having checked anything.
    ASSERT_FALSE(lines.empty());
    for (const auto& l : lines) {
        EXPECT_EQ(l.find("TopSecret#1"), std::string::npos) << l;
        // The session token from the verification answer is held to the same rule as the password.
        EXPECT_EQ(l.find("tok-7"), std::string::npos) << l;
    }
}

}  // namespace
}  // namespace login_test
