// The profile screen: loading, the statistics, the e-mail snapshot and its restore, saving the
// names, and the e-mail code round trip with its countdown.
#include "account_fixture.h"

namespace account_test {
namespace {

TEST(EarnedAmount, IndianGroupingAndTwoDecimals) {
    // The last three digits form one group and those before them go in pairs: 1234567.5 splits
    // into 12, 34 and 567. Rounding comes before grouping, so 999.999 gains a comma as 1,000.00.
    // The pair 99999 and 100000 stands on both sides of the second comma. The literals are split
    // because a hex escape takes in the hex digits after it: \xB9 joined to 1 would be read as
    // \xB91.
    const std::pair<const char*, const char*> cases[] = {
        {"1250",
         "\xE2\x82\xB9"
         "1,250.00"},
        {"0",
         "\xE2\x82\xB9"
         "0.00"},
        {"1234567.5",
         "\xE2\x82\xB9"
         "12,34,567.50"},
        {"123456789",
         "\xE2\x82\xB9"
         "12,34,56,789.00"},
        {"999.999",
         "\xE2\x82\xB9"
         "1,000.00"},
        {"12.3",
         "\xE2\x82\xB9"
         "12.30"},
        {"-50",
         "\xE2\x82\xB9"
         "-50.00"},
        {"100000",
         "\xE2\x82\xB9"
         "1,00,000.00"},
        {"99999",
         "\xE2\x82\xB9"
         "99,999.00"},
    };
    // An empty result becomes "none", which matches no expected text, so it shows up as an
    // ordinary mismatch.
    for (auto [in, out] : cases) EXPECT_EQ(EarnedAmountText(in).value_or("none"), out) << in;
    // The whole text has to be a plain finite number. Number parsers commonly accept nan and inf
    // or stop quietly at the first bad character, as in 12abc, so these need refusing; 1,250 shows
    // that grouped input is not taken either.
    for (const char* bad : {"", "abc", "12abc", "nan", "inf", "1,250"})
        EXPECT_FALSE(EarnedAmountText(bad).has_value()) << bad;
}

// Unlike PictureTest, this leaves the screen closed, so a test can script the peer's answers
// before OpenProfile makes the screen load them.
class ProfileTest : public AccountTest {};

TEST_F(ProfileTest, LoadFillsFieldsTakesTheSnapshotAndShowsStatistics) {
    MyProfile* p = OpenProfile();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->usernameInput->Text(), "tester");
    EXPECT_EQ(p->nameInput->Text(), "Test Player");
    EXPECT_EQ(p->mobileInput->Text(), "9876543210");
    EXPECT_EQ(p->emailInput->Text(), "tester@example.com");
    // This is the snapshot of the loaded address, which later edits of the field are measured
    // against.
    EXPECT_EQ(p->apiEmail, "tester@example.com");
    EXPECT_EQ(p->verifyEmailButtonText->Text(), "Verified");
    // A verified address leaves nothing to do, so the button is locked and the hint is hidden
    // until the address is edited.
    EXPECT_FALSE(p->verifyEmailButton->IsInteractable());
    EXPECT_FALSE(p->verificationText->IsActiveSelf());
    EXPECT_EQ(p->kycPendingText->Text(), "Your KYC is pending");
    EXPECT_EQ(p->totalMatchesText->Text(), "7");
    EXPECT_EQ(p->winMatchesText->Text(), "3");
    EXPECT_EQ(p->moneyEarnedText->Text(),
              "\xE2\x82\xB9"
              "1,250.00");
    // The statistics come from a request of their own, by user id, and opening the screen sends it
    // once.
    EXPECT_EQ(peer.RequestsTo("GET", "/api/user/game/info/7").size(), 1u);
    Shot("profile");
}

TEST_F(ProfileTest, NullMembersAndAnEmptyInfoList) {
    // Null members have to come out as empty fields. The address is unverified as well, so the
    // button offers Verify although there is no address yet.
    peer.Answer("GET", "/api/user/profile",
                json{{"code", 200},
                     {"data",
                      {{"userData",
                        {{"username", nullptr},
                         {"name", "N"},
                         {"mobile", "9876543210"},
                         {"email", nullptr},
                         {"isEmailVerified", false},
                         {"kyc", "Yes"},
                         {"profilePic", ""}}}}}});
    // With no entry in info there is no match count or amount to read, and both fall back to zero.
    peer.Answer("GET", "/api/user/game/info/",
                json{{"code", 200}, {"data", {{"wins", 0}, {"info", json::array()}}}});
    MyProfile* p = OpenProfile();
    EXPECT_EQ(p->usernameInput->Text(), "");
    EXPECT_EQ(p->emailInput->Text(), "");
    EXPECT_EQ(p->verifyEmailButtonText->Text(), "Verify");
    EXPECT_TRUE(p->verifyEmailButton->IsInteractable());
    EXPECT_TRUE(p->verificationText->IsActiveSelf());
    EXPECT_EQ(p->kycPendingText->Text(), "KYC complete");
    EXPECT_EQ(p->totalMatchesText->Text(), "0");
    // The fallback is a bare 0, not the 0.00 that EarnedAmountText gives for the text "0".
    EXPECT_EQ(p->moneyEarnedText->Text(),
              "\xE2\x82\xB9"
              "0");
}

TEST_F(ProfileTest, FailedLoadsAreSilent) {
    peer.Drop("GET", "/api/user/profile");
    peer.Answer("GET", "/api/user/game/info/", R"({"code":500})", 500);
    MyProfile* p = OpenProfile();
    EXPECT_EQ(p->nameInput->Text(), "");
    // The dash means that no statistics arrived, as opposed to the 0 shown for an empty info list.
    EXPECT_EQ(p->totalMatchesText->Text(), "-");
    // Neither failed request puts up a message; the fields just stay unfilled.
    EXPECT_FALSE(p->errorText->IsActiveSelf());
}

// Changing the e-mail and typing it back restores what was loaded, for both loaded states.
class EmailSnapshot : public ProfileTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EmailSnapshot, TypingTheServersAddressBackRestoresTheLoadedState) {
    const bool verified = GetParam();
    peer.Answer("GET", "/api/user/profile",
                json{{"code", 200},
                     {"data",
                      {{"userData",
                        {{"username", "tester"},
                         {"name", "N"},
                         {"mobile", "9876543210"},
                         {"email", "a@b.in"},
                         {"isEmailVerified", verified}}}}}});
    MyProfile* p = OpenProfile();
    const std::string caption = verified ? "Verified" : "Verify";
    Type(p->emailInput, "a@b.inx");
    EXPECT_EQ(p->verifyEmailButtonText->Text(), "Send OTP");
    EXPECT_TRUE(p->verifyEmailButton->IsInteractable());
    EXPECT_TRUE(p->verificationText->IsActiveSelf());
    // A changed address counts as unverified even if the loaded one was verified, and UPDATE stays
    // locked until the address is verified or typed back.
    EXPECT_FALSE(p->updateButton->IsInteractable());
    EXPECT_FALSE(p->isEmailVerified);
    p->emailInput->Focus();
    p->emailInput->Backspace();
    EXPECT_EQ(p->verifyEmailButtonText->Text(), caption);
    // The button and the hint are the reverse of the loaded flag: a verified address gets both off
    // again, an unverified one keeps both on.
    EXPECT_EQ(p->verifyEmailButton->IsInteractable(), !verified);
    EXPECT_EQ(p->verificationText->IsActiveSelf(), !verified);
    EXPECT_EQ(p->isEmailVerified, verified);
    EXPECT_TRUE(p->updateButton->IsInteractable());
}

INSTANTIATE_TEST_SUITE_P(Loaded, EmailSnapshot, ::testing::Bool());

// One row is one press of UPDATE: what is typed, what the server says, and the message with its
// colour. The script also tells whether a request is expected at all.
struct UpdateCase {
    const char* name;
    const char* username;
    const char* fullName;
    const char* script;  // the answer to the PUT; "drop" for none; nullptr: no request expected
    const char* message;
    bool green;
};

class UpdateUser : public ProfileTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(UpdateUser, ChecksThenAnswersAndAlwaysGivesTheFieldsBack) {
    const UpdateCase& c = GetParam();
    MyProfile* p = OpenProfile();
    // Converted to std::string because == on two const char pointers would compare addresses and
    // not text.
    if (c.script && std::string(c.script) == "drop")
        peer.Drop("PUT", "/api/user/7");
    else if (c.script)
        peer.Answer("PUT", "/api/user/7", c.script, 200);
    Type(p->usernameInput, c.username);
    Type(p->nameInput, c.fullName);
    Tap(p, "**/update");
    // Checked before Settle, while the request is still out: the mask must block the fields by
    // then. Rows without a script fail the field checks and send nothing, so they are exempt.
    EXPECT_TRUE(p->inputMaskImage->IsActiveSelf() || !c.script);
    Settle();
    // Success, refusal and a dropped connection must all release the mask, or the player would be
    // stuck on a blocked screen.
    EXPECT_FALSE(p->inputMaskImage->IsActiveSelf());
    EXPECT_TRUE(p->updateButton->IsInteractable());
    EXPECT_EQ(c.green ? IsGreen(p->errorText) : IsRed(p->errorText), true);
    ExpectMessageFor(p->errorText, c.message, 2.0);
    json puts = peer.RequestsTo("PUT", "/api/user/");
    ASSERT_EQ(puts.size(), c.script ? 1u : 0u);
    if (c.script) {
        EXPECT_EQ(puts[0]["path"], "/api/user/7");
        // Typed text is escaped into the body, members in order.
        EXPECT_EQ(puts[0]["body"],
                  (nlohmann::ordered_json{{"username", c.username}, {"name", c.fullName}}.dump()));
    }
}

// Saved carries a quote and a backslash so that the body must be escaped. The fixed texts differ
// in their last character: none when no answer came, a full stop for a refusal without a text, an
// exclamation mark when the code is absent. An errorMessage from the server takes the place of the
// fixed text.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateUser,
    ::testing::Values(
        UpdateCase{"NoUsername", "", "Name", nullptr, "Enter Username", false},
        UpdateCase{"NoName", "user_1", "", nullptr, "Enter Name", false},
        UpdateCase{"Saved", "us\"er\\1", "A/B C", R"({"code":200,"data":{"message":"Saved!"}})",
                   "Saved!", true},
        UpdateCase{"NoResponse", "user_1", "N", "drop", "Error in Update User", false},
        UpdateCase{"Refused", "user_1", "N", R"({"code":409})", "Error in Update User.", false},
        UpdateCase{"NoCode", "user_1", "N", R"({"data":{}})", "Error in Update User!", false},
        UpdateCase{"ServerText", "user_1", "N", R"({"code":409,"errorMessage":"Taken"})", "Taken",
                   false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ProfileTest, NamesFromTheServerAreShownAndSavedWhole) {
    // Long names as a server may already hold them. If a field cut its text, pressing UPDATE
    // without typing would overwrite the stored name with the shortened one.
    const std::string longName(46, 'n'), longUser(30, 'u');
    peer.Answer("GET", "/api/user/profile",
                json{{"code", 200},
                     {"data",
                      {{"userData",
                        {{"username", longUser},
                         {"name", longName},
                         {"mobile", "9876543210"},
                         {"email", "a@b.in"},
                         {"isEmailVerified", true}}}}}});
    MyProfile* p = OpenProfile();
    EXPECT_EQ(p->nameInput->Text(), longName);
    EXPECT_EQ(p->usernameInput->Text(), longUser);
    peer.Answer("PUT", "/api/user/7", R"({"code":200,"data":{"message":"Saved!"}})", 200);
    TapAndSettle(p, "**/update");
    json puts = peer.RequestsTo("PUT", "/api/user/");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0]["body"],
              (nlohmann::ordered_json{{"username", longUser}, {"name", longName}}.dump()));
}

// The boxes as a finger fills them.
void TypeCode(MyProfile* p, const std::string& digits) {
    // One digit goes into each box from the left. Digits past the sixth are ignored, and a shorter
    // string leaves the remaining boxes empty, which the tests for partial codes rely on.
    for (std::size_t i = 0; i < digits.size() && i < 6; ++i)
        p->otp.otpInputsArr[i]->TypeText(digits.substr(i, 1));
}

TEST_F(ProfileTest, ChangedAddressIsVerifiedThenSavedThenTheScreenReloads) {
    MyProfile* p = OpenProfile();
    // The slash, question mark and hash would each split or cut the request path if they were sent
    // raw.
    const std::string email = "new/x?y#z@ex.com";
    Type(p->emailInput, email);
    Tap(p, "**/verify_email");
    // Checked before Settle, while the code is still being sent: the mask is up and the back
    // button is locked, so the player cannot leave halfway.
    EXPECT_TRUE(Shown(p->maskForWaiting));
    EXPECT_FALSE(p->otpBackButton->IsInteractable());
    Settle();
    json sends = peer.RequestsTo("GET", "/api/user/send-otp/");
    ASSERT_EQ(sends.size(), 1u);
    // The address is one escaped path segment.
    EXPECT_EQ(sends[0]["path"], "/api/user/send-otp/new%2Fx%3Fy%23z%40ex.com");
    EXPECT_TRUE(Shown(p->otpPopUp));
    EXPECT_FALSE(Shown(p->myProfileParent));
    EXPECT_TRUE(p->otpBackButton->IsInteractable());
    EXPECT_EQ(p->otp.otpSecondsText->Text(), "Enter the OTP in 60 sec");
    // One second on the test's clock takes the countdown from 60 to 59.
    app.Advance(1.0);
    EXPECT_EQ(p->otp.otpSecondsText->Text(), "Enter the OTP in 59 sec");
    Shot("profile_email_code");

    TypeCode(p, "123456");
    Tap(p, "**/verify_email_otp_btn");
    Settle();
    json checks = peer.RequestsTo("POST", "/api/user/verify-otp/");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0]["body"],
              (nlohmann::ordered_json{{"email", email}, {"otp", "123456"}}.dump()));
    EXPECT_TRUE(Shown(p->maskForWaiting));
    EXPECT_EQ(p->maskForWaitingText->Text(), "Email verified successfully");
    // Verifying the code does not store the address by itself. The success message is shown first,
    // and the PUT goes out within the three seconds advanced below.
    EXPECT_TRUE(peer.RequestsTo("PUT", "/api/user/").empty());
    app.Advance(3.0);
    Settle();
    json puts = peer.RequestsTo("PUT", "/api/user/7");
    ASSERT_EQ(puts.size(), 1u);
    // With a single member the key order does not matter, so plain json is enough here.
    EXPECT_EQ(puts[0]["body"], json::object({{"email", email}}).dump());
    // From here p is compared and not read, because it belongs to the screen that has been
    // replaced.
    EXPECT_NE(MyProfile::instance, p);  // opened anew
    EXPECT_NE(MyProfile::instance, nullptr);
}

TEST_F(ProfileTest, VerifyingTheUnchangedAddressOnlyReloads) {
    // The address is loaded as unverified, so the Verify button can be tapped without editing the
    // field first.
    peer.Answer("GET", "/api/user/profile",
                json{{"code", 200},
                     {"data",
                      {{"userData",
                        {{"username", "t"},
                         {"name", "N"},
                         {"mobile", "9876543210"},
                         {"email", "a@b.in"},
                         {"isEmailVerified", false}}}}}});
    MyProfile* p = OpenProfile();
    TapAndSettle(p, "**/verify_email");
    // This flag separates the two flows: an address that was not edited is already stored, so
    // after the code is accepted there is nothing to PUT and the screen just reloads.
    EXPECT_FALSE(p->isFromEmailChange);
    TypeCode(p, "654321");
    TapAndSettle(p, "**/verify_email_otp_btn");
    app.Advance(3.0);
    Settle();
    EXPECT_TRUE(peer.RequestsTo("PUT", "/api/user/").empty());
    EXPECT_NE(MyProfile::instance, p);
}

TEST_F(ProfileTest, FiveBoxesGiveEnterOtpWithoutARequest) {
    MyProfile* p = OpenProfile();
    Type(p->emailInput, "z@z.in");
    TapAndSettle(p, "**/verify_email");
    // One digit short of the six boxes. The code is checked on the device, so the missing digit
    // costs no request.
    TypeCode(p, "12345");
    Tap(p, "**/verify_email_otp_btn");
    ExpectMessageFor(p->verifyEmailErrorText, "Enter otp", 1.5);
    // The button must come back, or the player could not try again after filling the last box.
    EXPECT_TRUE(p->verifyEmailOTPButton->IsInteractable());
    app.Advance(0.2);
    EXPECT_TRUE(peer.RequestsTo("POST", "/api/user/verify-otp").empty());
}

TEST_F(ProfileTest, ResendWaitsForTheCountdownThenSendsAgain) {
    MyProfile* p = OpenProfile();
    Type(p->emailInput, "z@z.in");
    TapAndSettle(p, "**/verify_email");
    // The handler is called by the button's name because a hidden button cannot be tapped. It must
    // refuse by itself, so the count stays at the one code already sent.
    p->OnClickOnButton("resend_otp_btn");  // hidden while the countdown runs
    Settle();
    EXPECT_EQ(peer.RequestsTo("GET", "/api/user/send-otp/").size(), 1u);
    // Two digits are left in the boxes so that the empty code after the resend proves that they
    // were cleared.
    TypeCode(p, "12");
    // Running out the full 60 seconds swaps the countdown text for the resend link. Resending
    // swaps them back and starts again from 60.
    app.Advance(60.0);
    EXPECT_TRUE(Shown(p->otp.resendOnTextParent));
    EXPECT_FALSE(p->otp.otpSecondsText->IsActiveSelf());
    TapAndSettle(p, "**/resend_otp_btn");
    EXPECT_EQ(peer.RequestsTo("GET", "/api/user/send-otp/").size(), 2u);
    EXPECT_EQ(p->otp.Code(), "");
    EXPECT_FALSE(Shown(p->otp.resendOnTextParent));
    EXPECT_EQ(p->otp.otpSecondsText->Text(), "Enter the OTP in 60 sec");
}

// One row is one way for sending the code to fail after the address was changed. The code area
// must not stay open in these cases, because no code is on its way.
struct SendFailure {
    const char* name;
    const char* script;  // "drop" for no answer
    const char* message;
};
class SendCodeFailure : public ProfileTest, public ::testing::WithParamInterface<SendFailure> {};

TEST_P(SendCodeFailure, ReturnsToTheProfileWithTheVerifyButtonBack) {
    const SendFailure& c = GetParam();
    MyProfile* p = OpenProfile();
    if (std::string(c.script) == "drop")
        peer.Drop("GET", "/api/user/send-otp/");
    else
        peer.Answer("GET", "/api/user/send-otp/", c.script, 200);
    Type(p->emailInput, "z@z.in");
    TapAndSettle(p, "**/verify_email");
    EXPECT_TRUE(Shown(p->myProfileParent));
    EXPECT_FALSE(Shown(p->otpParent));
    EXPECT_TRUE(p->verifyEmailButton->IsInteractable());
    // The back button was locked when the sending began, so the failure path has to unlock it as
    // well.
    EXPECT_TRUE(p->otpBackButton->IsInteractable());
    ExpectMessageFor(p->errorText, c.message, 2.0);
}

// As when saving the names, the last character tells a missing answer, a refusal without a text
// and an answer without a code apart, and the server's own text wins if there is one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SendCodeFailure,
    ::testing::Values(SendFailure{"NoResponse", "drop", "Error in Send OTP to Email"},
                      SendFailure{"Refused", R"({"code":400})", "Error in Send OTP to Email."},
                      SendFailure{"NoCode", R"({})", "Error in Send OTP to Email!"},
                      SendFailure{"ServerText", R"({"code":409,"errorMessage":"Used"})", "Used"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ProfileTest, EmptyAddressAsksForOneAndStaysOnTheProfile) {
    MyProfile* p = OpenProfile();
    // Clearing the field is an edit too, so the button stays usable; the empty address is caught
    // on the tap, before a request is made.
    Type(p->emailInput, "");
    Tap(p, "**/verify_email");
    EXPECT_TRUE(Shown(p->myProfileParent));
    EXPECT_TRUE(p->verifyEmailButton->IsInteractable());
    ExpectMessageFor(p->errorText, "Enter Email", 2.0);
    EXPECT_TRUE(peer.RequestsTo("GET", "/api/user/send-otp/").empty());
}

TEST_F(ProfileTest, LeavingTheCodeAreaStopsTheCountdownAndClearsTheBoxes) {
    MyProfile* p = OpenProfile();
    Type(p->emailInput, "z@z.in");
    TapAndSettle(p, "**/verify_email");
    TypeCode(p, "123");
    Tap(p, "**/close_verify_email_otp");
    EXPECT_TRUE(Shown(p->myProfileParent));
    EXPECT_FALSE(Shown(p->otpParent));
    // A half-typed code must not be waiting in the boxes when the area is opened again.
    EXPECT_EQ(p->otp.Code(), "");
    EXPECT_TRUE(p->verifyEmailButton->IsInteractable());
    // The text is read after leaving and compared two seconds later: a countdown still running
    // would have changed it.
    const std::string before = p->otp.otpSecondsText->Text();
    app.Advance(2.0);
    EXPECT_EQ(p->otp.otpSecondsText->Text(), before);
}

TEST_F(ProfileTest, NamesAreEditedInPlaceWithNoEditLinkToALosingScreen) {
    // The name screen's UPDATE sends nothing and its back arrow leads to the dashboard: a name
    // typed there was lost. The profile's own fields and UPDATE do the job.
    MyProfile* p = OpenProfile();
    // FindPath gives null when nothing matches, so this fails if either link is put back on the
    // screen.
    for (const char* link : {"**/username_update", "**/name_update"})
        EXPECT_EQ(p->FindPath(link), nullptr) << link;
    peer.Answer("PUT", "/api/user/7", R"({"code":200,"data":{"message":"Saved!"}})", 200);
    Type(p->nameInput, "New Name");
    TapAndSettle(p, "**/update");
    json puts = peer.RequestsTo("PUT", "/api/user/");
    ASSERT_EQ(puts.size(), 1u);
    // Only the name was typed, but the body carries both members, with the username as it was
    // loaded.
    EXPECT_EQ(puts[0]["body"],
              (nlohmann::ordered_json{{"username", "tester"}, {"name", "New Name"}}.dump()));
    EXPECT_FALSE(menu->IsScreenActive(MainMenuScreens::NameUpdate));
}

}  // namespace
}  // namespace account_test
