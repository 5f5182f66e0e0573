// The KYC screen: what the server holds, the three picks, the checks in their order, and the
// multipart form with its five parts in order.
#include "account_fixture.h"
#include "kit/language.h"
#include "kit/picture_pick.h"

namespace account_test {
namespace {

// Opens the KYC screen during set-up with the peer's default answer, so a test that wants a
// different answer to that first load can't use this fixture and takes KycHeldTest, or opens the
// screen again.
class KycTest : public AccountTest {
  protected:
    KYC* k = nullptr;
    PictureFiles files;

    void SetUp() override {
        AccountTest::SetUp();
        Open(MainMenuScreens::KYC);
        k = KYC::instance;
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests can
        // use k without checking it.
        ASSERT_NE(k, nullptr);
    }
    // Taps the document's tile and answers the picker with `path` (nothing: cancelled).
    void PickFor(const std::string& button, std::optional<std::string> path) {
        // The answer has to be in place before the tap, because the tap is what asks the device
        // for a picture.
        app.device->nextPickedImage = std::move(path);
        Tap(k, "**/" + button);
        Settle();
    }
};

TEST_F(KycTest, NothingHeldSaysSoInGreen) {
    EXPECT_TRUE(IsGreen(k->errorText));
    EXPECT_EQ(k->errorText->Text(), "Get kyc no data");
    EXPECT_FALSE(k->isAlreadyUploadedFromGetAPI);
    Shot("kyc_empty");
}

// Needs no app or screen, since the name depends on the document and the path alone. The list of
// others shows the rule's edges: capitals don't count, the dot is required, and ".jpeg" has to be
// the very end, not part of a folder or followed by another ending.
TEST(KycNames, JpegOnlyForAPathEndingInJpeg) {
    EXPECT_EQ(KYC::SentFileName(KYC::Pan, "/sdcard/DCIM/a.jpeg"), "pan.jpeg");
    EXPECT_EQ(KYC::SentFileName(KYC::AadharFront, "/x/front.jpeg"), "aadharFront.jpeg");
    EXPECT_EQ(KYC::SentFileName(KYC::AadharBack, "/x/back.jpeg"), "aadharBack.jpeg");
    for (const char* other :
         {"/x/a.jpg", "/x/a.png", "/x/a.JPEG", "/x/jpeg", "/x.jpeg/a", "/x/a.jpeg.png"})
        EXPECT_EQ(KYC::SentFileName(KYC::Pan, other), "pan.png") << other;
}

TEST_F(KycTest, TheFormGoesOutWithItsFiveParts) {
    // The three pictures differ in size, colour and ending, so a mix-up between documents shows in
    // the preview or in the bytes sent. The space in this name checks that the path survives
    // unaltered.
    const std::string pan = files.Png("pan card.jpeg", 40, 25, {10, 20, 30});
    const std::string front = files.Png("front.jpg", 30, 20, {40, 50, 60});
    const std::string back = files.Png("back.png", 20, 30, {70, 80, 90});
    PickFor("uploadpan", pan);
    PickFor("uploadaadharfront", front);
    PickFor("uploadaadharback", back);
    EXPECT_EQ(k->panImagePathStr, pan);
    EXPECT_EQ(k->panImage->Picture()->width, 40);
    // Typed in lower case, and the Aadhaar number with spaces. The form below must carry
    // "ABCDE1234F" and "234567890123", so both are tidied on the way out.
    Type(k->panInputField, "abcde1234f");
    Type(k->aadharInputField, "2345 6789 0123");
    Shot("kyc_picked");
    Tap(k, "**/submit");
    // Checked before waiting for the answer: the button is held off while the upload is out, so a
    // second press can't send the form twice.
    EXPECT_FALSE(k->submitBtn->IsInteractable());
    Settle();
    json up = peer.RequestsTo("POST", "/api/user/user-kyc");
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0]["headers"]["token"], "tok-7");
    const std::string o = "application/octet-stream";
    // Compares the whole body byte for byte, which fixes the order of the parts as well as their
    // contents. The boundary varies, so it is read from the request's own header. File names
    // follow the path's ending: "front.jpg" goes out as aadharFront.png.
    EXPECT_EQ(BodyOf(up[0]),
              Multipart(BoundaryOf(up[0]),
                        {{"pan_number", "ABCDE1234F", std::nullopt, ""},
                         {"adhar_number", "234567890123", std::nullopt, ""},
                         {"pan_doc", PictureFiles::Read(pan), "pan.jpeg", o},
                         {"adhar_front_doc", PictureFiles::Read(front), "aadharFront.png", o},
                         {"adhar_back_doc", PictureFiles::Read(back), "aadharBack.png", o}}));
    EXPECT_TRUE(IsGreen(k->errorText));
    ExpectMessageFor(k->errorText, "KYC documents uploaded successfully", 2.0);
    EXPECT_TRUE(k->submitBtn->IsInteractable());
    // The picked paths are emptied after success, although the previews stay, so sending again
    // requires new picks.
    EXPECT_EQ(k->panImagePathStr, "");
    EXPECT_EQ(k->aadharImageBPathStr, "");
    EXPECT_EQ(k->panInputField->Text(), "");
    // The previews keep the uploaded pictures, and a new pick still reaches them.
    EXPECT_NE(k->panImage->Picture(), nullptr);
    PickFor("uploadpan", files.Png("again.png", 11, 11));
    EXPECT_EQ(k->panImage->Picture()->width, 11);
    EXPECT_NE(k->panImagePathStr, "");
}

// The three flags say which pictures are picked before the press; the two numbers are typed as
// given, and message is the check expected to speak.
struct Check {
    const char* name;
    bool pan, front, back;
    const char* panNumber;
    const char* aadhaar;
    const char* message;
};

class KycChecks : public KycTest, public ::testing::WithParamInterface<Check> {};

// The button goes off with the press and comes back when the message has had its 1.5 s, so both
// ends of that span are checked.
TEST_P(KycChecks, TheFirstFailingCheckSpeaksAndTheButtonComesBackAfterIt) {
    const Check& c = GetParam();
    app.Advance(2.0);  // the "no data" note is gone
    if (c.pan) PickFor("uploadpan", files.Png("p.png"));
    if (c.front) PickFor("uploadaadharfront", files.Png("f.png"));
    if (c.back) PickFor("uploadaadharback", files.Png("b.png"));
    Type(k->panInputField, c.panNumber);
    Type(k->aadharInputField, c.aadhaar);
    Tap(k, "**/submit");
    EXPECT_FALSE(k->submitBtn->IsInteractable());
    EXPECT_TRUE(IsRed(k->errorText));
    ExpectMessageFor(k->errorText, c.message, 1.5);
    EXPECT_TRUE(k->submitBtn->IsInteractable());
    app.Advance(0.2);
    // Counts only the KYC form, because the screen also asks the server for the held details when
    // it opens.
    EXPECT_TRUE(peer.RequestsTo("POST", "/api/user/user-kyc").empty());
}

// "A" and "1" are enough to pass the number checks, which look only for empty fields. In the
// second case the front picture and both numbers are missing, and the picture is named first.
INSTANTIATE_TEST_SUITE_P(
    Order, KycChecks,
    ::testing::Values(
        Check{"NoPan", false, true, true, "A", "1", "Please select PAN photo"},
        // Pictures come before the numbers.
        Check{"NoFrontEvenWithoutNumbers", true, false, true, "", "",
              "Please select Aadhar Front photo"},
        Check{"NoBack", true, true, false, "A", "1", "Please select Aadhar Back photo"},
        Check{"NoPanNumber", true, true, true, "", "1", "Please enter pan number"},
        Check{"NoAadhaarNumber", true, true, true, "A", "", "Please enter aadhaar number"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(KycTest, InHindiThePickerAndTheBareSuccessSpeakHindi) {
    kit::ShowLanguage(kit::Language::Hindi);
    // The destructor puts English back however the test ends, including an early return from a
    // failed assertion, so that later tests don't run in Hindi.
    struct English {
        ~English() { kit::ShowLanguage(kit::Language::English); }
    } english;
    peer.Answer("POST", "/api/user/user-kyc", R"({"code":200})");
    PickFor("uploadpan", files.Png("p.png"));
    PickFor("uploadaadharfront", files.Png("f.png"));
    PickFor("uploadaadharback", files.Png("b.png"));
    EXPECT_EQ(app.device->pickTitles.back(), "PNG फ़ोटो चुनें");
    Type(k->panInputField, "ABCDE1234F");
    Type(k->aadharInputField, "234567890123");
    TapAndSettle(k, "**/submit");
    // No text of the server's: the screen's own, in Hindi.
    EXPECT_EQ(k->errorText->ShownText(), "KYC अपडेट हो गया");
    // ShownText gives the translated text, while the message itself is still compared in English:
    // the label keeps its English text and translates it for display.
    ExpectMessageFor(k->errorText, "Kyc Updated", 2.0);
}

TEST_F(KycTest, ABadPickLeavesTheDocumentAsItWasWithAMessage) {
    const std::string good = files.Png("good.png");
    PickFor("uploadpan", good);
    app.Advance(2.0);
    // The name ends in .png but the content is plain text, so the file is judged by what is in it.
    // The earlier pick must stay in place.
    PickFor("uploadpan", files.Write("letter.png", "Dear sir"));
    EXPECT_EQ(k->panImagePathStr, good);
    ExpectMessageFor(k->errorText, "Please select a PNG or JPEG photo", 1.5);
    PickFor("uploadpan", files.dir.string() + "/none.png");
    EXPECT_EQ(k->panImagePathStr, good);
    ExpectMessageFor(k->errorText, "Could not read the selected photo", 1.5);
    PickFor("uploadpan", std::nullopt);  // cancelled
    EXPECT_EQ(k->panImagePathStr, good);
    // An empty file is no picture either. Nothing was picked for this document before, so its path
    // stays empty.
    PickFor("uploadaadharfront", files.Write("front.png", ""));
    EXPECT_EQ(k->aadharImageFPathStr, "");
}

struct UploadFailure {
    const char* name;
    const char* body;  // nullptr: dropped
    const char* message;
};

class KycUploadFailure : public KycTest, public ::testing::WithParamInterface<UploadFailure> {};

// The opposite of the successful upload: after a failure the paths and the numbers stay, so the
// user can press again without picking anew.
TEST_P(KycUploadFailure, KeepsEverythingForAnotherTry) {
    const UploadFailure& c = GetParam();
    if (c.body)
        peer.Answer("POST", "/api/user/user-kyc", c.body, 400);
    else
        peer.Drop("POST", "/api/user/user-kyc");
    PickFor("uploadpan", files.Png("p.png"));
    PickFor("uploadaadharfront", files.Png("f.png"));
    PickFor("uploadaadharback", files.Png("b.png"));
    Type(k->panInputField, "ABCDE1234F");
    Type(k->aadharInputField, "234567890123");
    TapAndSettle(k, "**/submit");
    EXPECT_TRUE(IsRed(k->errorText));
    ExpectMessageFor(k->errorText, c.message, 2.0);
    EXPECT_TRUE(k->submitBtn->IsInteractable());
    EXPECT_NE(k->panImagePathStr, "");
    EXPECT_EQ(k->panInputField->Text(), "ABCDE1234F");
}

// The three built-in texts differ only in their last character, which tells the branches apart:
// none for no answer, a full stop for a refusal without text, an exclamation mark for an answer
// without a code. The server's own text takes precedence over them.
INSTANTIATE_TEST_SUITE_P(
    Answers, KycUploadFailure,
    ::testing::Values(UploadFailure{"NoResponse", nullptr, "Error in upload Kyc"},
                      UploadFailure{"Refused", R"({"code":400})", "Error in upload Kyc."},
                      UploadFailure{"NoCode", R"({"x":1})", "Error in upload Kyc!"},
                      UploadFailure{"ServerText", R"({"code":400,"errorMessage":"Bad PAN"})",
                                    "Bad PAN"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(KycTest, APhotoThatCannotBeSentAnyMoreStopsTheUploadWithAMessage) {
    // Each picked, then changed on the phone before the press.
    const std::pair<const char*, void (*)(const std::string&)> changes[] = {
        {"deleted", [](const std::string& path) { std::filesystem::remove(path); }},
        {"no picture now", [](const std::string& path) { std::ofstream(path) << "Dear sir"; }},
        {"grown too large",
         [](const std::string& path) {
             // One byte over the limit, the smallest size that has to be refused.
             std::filesystem::resize_file(path, kit::kMaxPickedPhotoBytes + 1);
         }},
    };
    PickFor("uploadpan", files.Png("p.png"));
    PickFor("uploadaadharback", files.Png("b.png"));
    Type(k->panInputField, "ABCDE1234F");
    Type(k->aadharInputField, "234567890123");
    app.Advance(2.0);
    for (const auto& [name, change] : changes) {
        const std::string front = files.Png(std::string("front ") + name + ".png");
        PickFor("uploadaadharfront", front);
        // Has to come after the pick, since a pick of such a file would already be refused. The
        // message therefore proves that the file is looked at again when the form is submitted.
        change(front);
        Tap(k, "**/submit");
        Settle();
        EXPECT_TRUE(IsRed(k->errorText)) << name;
        ExpectMessageFor(k->errorText,
                         "Could not read the Aadhar Front photo, please select it again", 1.5);
        EXPECT_TRUE(k->submitBtn->IsInteractable()) << name;
        EXPECT_TRUE(peer.RequestsTo("POST", "/api/user/user-kyc").empty()) << name;
    }
    PickFor("uploadaadharfront", files.Png("front again.png"));
    TapAndSettle(k, "**/submit");
    // Only the front was picked again. The upload goes out, so the PAN and back pictures outlived
    // the three failed tries, and those tries sent nothing.
    EXPECT_EQ(peer.RequestsTo("POST", "/api/user/user-kyc").size(), 1u);
}

// Doesn't open the screen in set-up, so a test can script the held details before the screen first
// asks for them.
class KycHeldTest : public AccountTest {};

TEST_F(KycTest, APickThatBringsNothingUsableSaysWhyAndKeepsTheOldPick) {
    app.device->noChooser = true;
    PickFor("uploadpan", std::nullopt);
    ExpectMessageFor(k->errorText, "Could not open the photo picker on this device", 1.5);
    app.device->noChooser = false;
    const std::string big = (files.dir / "huge.jpeg").string();
    std::ofstream(big) << "x";
    // The file holds no picture, yet the message is about its size, so the size is checked before
    // the content.
    std::filesystem::resize_file(big, kit::kMaxPickedPhotoBytes + 1);
    PickFor("uploadpan", big);
    ExpectMessageFor(k->errorText, "Please select a photo of at most 25 MB", 1.5);
    EXPECT_EQ(k->panImagePathStr, "");
}

// Uses 14 characters in each field, more than a usual PAN or Aadhaar number has, and 15 in the
// Aadhaar number from the server; nothing may be cut in either direction.
TEST_F(KycTest, NumbersGetNoLengthCheckTypedOrFromTheServer) {
    Type(k->panInputField, "ABCDE1234FGHIJ");
    Type(k->aadharInputField, "23456789012345");
    EXPECT_EQ(k->panInputField->Text(), "ABCDE1234FGHIJ");
    EXPECT_EQ(k->aadharInputField->Text(), "23456789012345");

    peer.Answer(
        "GET", "/api/user/get-kyc-details",
        json{{"code", 200},
             {"data", {{"panNumber", "ABCDE1234FGHIJ"}, {"adharNumber", "XXXXXXXX0123456"}}}});
    Open(MainMenuScreens::KYC);
    // Reads the instance anew, because the screen was opened again after k was taken.
    EXPECT_EQ(KYC::instance->panInputField->Text(), "ABCDE1234FGHIJ");
    EXPECT_EQ(KYC::instance->aadharInputField->Text(), "XXXXXXXX0123456");
}

TEST_F(KycHeldTest, WhatTheServerHoldsIsShownAndSubmitSaysItIsUploaded) {
    peer.Answer("GET", "/api/user/get-kyc-details",
                json{{"code", 200},
                     {"data",
                      {{"panNumber", "ABCDE1234F"},
                       {"adharNumber", "XXXXXXXX0123"},
                       {"panDoc", peer.Url("/files/pan.png")},
                       {"adharFrontDoc", peer.Url("/files/front.png")},
                       {"adharBackDoc", nullptr}}}});
    Open(MainMenuScreens::KYC);
    KYC* k = KYC::instance;
    EXPECT_TRUE(k->isAlreadyUploadedFromGetAPI);
    EXPECT_EQ(k->statusText->Text(), "Your KYC documents are on file");
    EXPECT_EQ(k->panInputField->Text(), "ABCDE1234F");
    EXPECT_EQ(k->aadharInputField->Text(), "XXXXXXXX0123");
    ASSERT_NE(k->panImage->Picture(), nullptr);
    ASSERT_NE(k->aadharImageF->Picture(), nullptr);
    // The server sent null for this document, so its tile has no picture while the other two have
    // loaded theirs.
    EXPECT_EQ(k->aadharImageB->Picture(), nullptr);
    Shot("kyc_held");
    Tap(k, "**/submit");
    // With documents already held, the press is answered by a message, even though nothing was
    // picked.
    ExpectMessageFor(k->errorText, "KYC Already uploaded", 1.5);
    EXPECT_TRUE(k->submitBtn->IsInteractable());
    Tap(k, "**/close");
    EXPECT_FALSE(menu->IsScreenActive(MainMenuScreens::KYC));
}

TEST_F(KycHeldTest, LoadFailuresTable) {
    // As with the upload, the ending tells the cases apart: a full stop for a failure code without
    // text, an exclamation mark for an answer that is not an object. A text from the server
    // replaces both.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"code":500})", "Error in get kyc details."},
        {R"({"code":500,"errorMessage":"Down"})", "Down"},
        {R"([])", "Error in get kyc details!"},
    };
    for (auto [body, message] : cases) {
        peer.Answer("GET", "/api/user/get-kyc-details", body, 500);
        Open(MainMenuScreens::KYC);
        EXPECT_EQ(KYC::instance->errorText->Text(), message) << body;
        EXPECT_TRUE(IsRed(KYC::instance->errorText));
        EXPECT_FALSE(KYC::instance->isAlreadyUploadedFromGetAPI);
        // Clears the scripted answer so that the next round, and the dropped request after the
        // loop, start from the peer's defaults.
        peer.Reset();
    }
    peer.Drop("GET", "/api/user/get-kyc-details");
    Open(MainMenuScreens::KYC);
    // With no answer at all the screen stays silent: the message label is not even switched on,
    // unlike in the cases above.
    EXPECT_FALSE(KYC::instance->errorText->IsActiveSelf());
}

}  // namespace
}  // namespace account_test
