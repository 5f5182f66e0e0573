// The profile picture chain: pick, upload (multipart "image" named by the file's own name),
// save the key, fetch the address; its overlays and its messages.
#include "account_fixture.h"
#include "kit/picture_pick.h"

namespace account_test {
namespace {

// Opens the profile before each test body, so a test needs just a file from `files` and a call to
// PickPicture to run the chain. Answers that differ from the peer's usual ones have to be scripted
// before that call.
class PictureTest : public AccountTest {
  protected:
    MyProfile* p = nullptr;
    MyProfilePicture* pic = nullptr;
    PictureFiles files;

    void SetUp() override {
        AccountTest::SetUp();
        p = OpenProfile();
        // A fatal failure here leaves SetUp before p is dereferenced, and GoogleTest then skips
        // the test body, so the tests can use p without a check.
        ASSERT_NE(p, nullptr);
        pic = p->myProfilePicture;
    }
    // Taps the picture and answers the picker with `path` (nothing: cancelled).
    void PickPicture(std::optional<std::string> path) {
        // The answer has to be in place before the tap, because the tap is what opens the picker.
        // Settle then lets the chain run out, so callers can check its end state at once.
        app.device->nextPickedImage = std::move(path);
        Tap(pic->profileImageButton);
        Settle();
    }
    // A visible panel is not enough: the waiting mask has to be gone too, or the screen is still
    // held by a running step.
    bool OnProfilePanel() const {
        return Shown(p->myProfileParent) && !Shown(p->maskForWaitingMyProfile);
    }
};

TEST_F(PictureTest, EveryPickThatBringsNothingUsableSaysWhy) {
    // The picker brings back nothing both here and in the cancel below. The flag alone separates
    // the two: a missing chooser is reported, a cancel is not.
    app.device->noChooser = true;
    PickPicture(std::nullopt);
    EXPECT_TRUE(OnProfilePanel());
    EXPECT_TRUE(IsRed(p->errorText));
    ExpectMessageFor(p->errorText, "Could not open the photo picker on this device", 2.0);
    app.device->noChooser = false;
    PickPicture(std::nullopt);  // a cancel says nothing
    // This also shows that the first pick's message is gone by now.
    EXPECT_FALSE(Shown(p->errorText));

    // A file over the limit is refused before it is read; one that is no picture after.
    const std::string big = (files.dir / "huge.png").string();
    // The temporary stream is closed at the end of this statement, so the file exists with its one
    // byte before resize_file, which needs an existing file.
    std::ofstream(big) << "x";
    // One byte over the limit is the smallest size to be refused. The contents, an x and then
    // zeros, are no picture either, so getting the size message shows that the size is checked
    // first.
    std::filesystem::resize_file(big, kit::kMaxPickedPhotoBytes + 1);
    PickPicture(big);
    ExpectMessageFor(p->errorText, "Please select a photo of at most 25 MB", 2.0);
    EXPECT_TRUE(OnProfilePanel());
    EXPECT_TRUE(peer.RequestsTo("POST", "/api/user/profile-picture").empty());
}

TEST_F(PictureTest, TheChainUploadsSavesTheKeyAndShowsTheNewAddress) {
    std::filesystem::create_directories(files.dir / "Private Folder");
    // Spaces and an apostrophe are legal in a file name and must reach the part's header
    // unchanged.
    const std::string path = files.Png("Private Folder/me's photo.png", 40, 30);
    PickPicture(path);
    EXPECT_EQ(app.device->pickTitles.back(), "Select a PNG image");

    json uploads = peer.RequestsTo("POST", "/api/user/profile-picture");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0]["headers"]["token"], "tok-7");
    // The client picks the boundary, so it is read from the request and used to build the expected
    // body.
    const std::string boundary = BoundaryOf(uploads[0]);
    ASSERT_FALSE(boundary.empty());
    // Byte for byte: one part, the file's own name (not the folders it sits in), the file as
    // stored.
    EXPECT_EQ(
        BodyOf(uploads[0]),
        Multipart(boundary, {{"image", PictureFiles::Read(path), "me's photo.png", "image/png"}}));
    EXPECT_EQ(BodyOf(uploads[0]).find("Private Folder"), std::string::npos);

    // The key travels down the chain: the upload's answer gives key-1, the PUT saves it on user 7,
    // and the GET asks for the address that belongs to it.
    json saves = peer.RequestsTo("PUT", "/api/user/7");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0]["body"], R"({"profilePic":"key-1"})");
    json address = peer.RequestsTo("GET", "/api/user/profile-picture?key=key-1");
    EXPECT_EQ(address.size(), 1u);
    EXPECT_EQ(TextOf(Record()->avatarURL), peer.Url("/files/avatar.png"));
    // Stored, so the dashboard and the next visit show it.
    EXPECT_EQ(TextOf(PrefsManager::GetPlayerData()->avatarURL), peer.Url("/files/avatar.png"));
    ASSERT_NE(pic->profileImage->Picture(), nullptr);
    // The picked file is 40 wide, so a width of 64 can come only from the downloaded picture.
    EXPECT_EQ(pic->profileImage->Picture()->width, 64);  // the server's picture
    EXPECT_TRUE(OnProfilePanel());
    EXPECT_FALSE(p->inputMaskImage->IsActiveSelf());
    Shot("profile_picture");
}

TEST_F(PictureTest, AFileNameCannotAddToThePartsHeader) {
    // A gallery path is outside input: a quote or a line break in it stays inside the name.
    const std::string path = files.Png("a\"; name=\"x\r\nX-Evil: 1.png");
    PickPicture(path);
    json uploads = peer.RequestsTo("POST", "/api/user/profile-picture");
    ASSERT_EQ(uploads.size(), 1u);
    const std::string body = BodyOf(uploads[0]);
    // The part's headers end at the first blank line, so head holds the boundary line and the
    // headers without the image bytes.
    const std::string head = body.substr(0, body.find("\r\n\r\n"));
    // The first and last match agree when the text occurs at most once.
    EXPECT_EQ(head.find("X-Evil"), head.rfind("X-Evil")) << head;
    EXPECT_EQ(head.find("\r\nX-Evil"), std::string::npos) << head;
    EXPECT_EQ(head.find("name=\"x\""), std::string::npos) << head;
    // An odd name does not stop the chain: the key is still saved.
    EXPECT_EQ(peer.RequestsTo("PUT", "/api/user/7").size(), 1u);
}

TEST_F(PictureTest, CancellingThePickerReturnsToTheProfileWithTheOldPicture) {
    auto before = pic->profileImage->Picture();
    PickPicture(std::nullopt);
    EXPECT_TRUE(OnProfilePanel());
    EXPECT_EQ(pic->profileImage->Picture(), before);
    EXPECT_TRUE(peer.RequestsTo("POST", "/api/user/profile-picture").empty());
}

TEST_F(PictureTest, AFileThatIsNoPictureChangesNothingAndSaysWhy) {
    const auto before = pic->profileImage->Picture();
    // The first file ends in .png but holds text, so the contents decide and not the ending. The
    // other two, a missing file and a directory, cannot be read at all and get the other message.
    const std::pair<std::string, const char*> picks[] = {
        {files.Write("notes.png", "just some text"), "Please select a PNG or JPEG photo"},
        {files.dir.string() + "/gone.png", "Could not read the selected photo"},
        {files.dir.string(), "Could not read the selected photo"}};
    for (const auto& [path, message] : picks) {
        PickPicture(path);
        EXPECT_TRUE(OnProfilePanel()) << path;
        EXPECT_EQ(pic->profileImage->Picture(), before) << path;
        EXPECT_TRUE(IsRed(p->errorText)) << path;
        ExpectMessageFor(p->errorText, message, 2.0);
    }
    EXPECT_TRUE(peer.RequestsTo("POST", "/api/user/profile-picture").empty());
}

// One row breaks one step. The method and path choose the request to spoil, and the steps before
// it get the peer's usual answers.
struct ChainFailure {
    // Used as the test's name, so it must be unique in the table and made of letters, digits or
    // underscores.
    const char* name;
    const char* method;
    const char* path;
    int status;
    const char* body;  // nullptr: the connection is dropped
    const char* message;
    // These tell which requests went out, not which succeeded. SaveDropped has savesKey true
    // because the PUT was sent, and asksAddress false because the chain ended there.
    bool savesKey, asksAddress;
};

class PictureFailure : public PictureTest, public ::testing::WithParamInterface<ChainFailure> {};

TEST_P(PictureFailure, EndsTheChainWithItsMessageOnTheProfilePanel) {
    const ChainFailure& c = GetParam();
    if (c.body)
        peer.Answer(c.method, c.path, c.body, c.status);
    else
        peer.Drop(c.method, c.path);
    PickPicture(files.Png("p.png"));
    EXPECT_TRUE(OnProfilePanel());
    EXPECT_FALSE(p->inputMaskImage->IsActiveSelf());
    EXPECT_TRUE(p->updateButton->IsInteractable());
    // The picked picture stays in view whatever the later steps say.
    ASSERT_NE(pic->profileImage->Picture(), nullptr);
    // 40 is the picked file's width; the server's picture would give 64.
    EXPECT_EQ(pic->profileImage->Picture()->width, 40);
    EXPECT_TRUE(IsRed(p->errorText));
    ExpectMessageFor(p->errorText, c.message, 2.0);
    EXPECT_EQ(peer.RequestsTo("PUT", "/api/user/7").size(), c.savesKey ? 1u : 0u);
    EXPECT_EQ(peer.RequestsTo("GET", "/api/user/profile-picture?").size(), c.asksAddress ? 1u : 0u);
    // In the three Address rows the key is already saved, yet without a usable address the record
    // stays empty.
    EXPECT_EQ(TextOf(Record()->avatarURL), "");
}

// The wording tells the steps apart: an empty key gives the plain text, and a save adds one mark
// when dropped, two when refused without a text, three when the code is absent. A refused save
// shows the server's errorMessage, while a refused upload does not: "Too big" is replaced by the
// fixed text.
INSTANTIATE_TEST_SUITE_P(
    Steps, PictureFailure,
    ::testing::Values(
        // The upload's body is not read on an HTTP error status.
        ChainFailure{"UploadHttpError", "POST", "/api/user/profile-picture", 413,
                     R"({"code":200,"data":{"key":"k"}})", "Error in Upload", false, false},
        ChainFailure{"UploadDropped", "POST", "/api/user/profile-picture", 0, nullptr,
                     "Error in Upload", false, false},
        ChainFailure{"UploadRefused", "POST", "/api/user/profile-picture", 200,
                     R"({"code":400,"errorMessage":"Too big"})", "Error in UpdateProfilePic!",
                     false, false},
        ChainFailure{"UploadNoCode", "POST", "/api/user/profile-picture", 200, R"({"data":{}})",
                     "Error in UpdateProfilePic!", false, false},
        ChainFailure{"EmptyKey", "POST", "/api/user/profile-picture", 200,
                     R"({"code":200,"data":{"key":""}})", "Error in Profile Picture", false, false},
        ChainFailure{"SaveDropped", "PUT", "/api/user/7", 0, nullptr, "Error in Profile Picture!",
                     true, false},
        ChainFailure{"SaveRefused", "PUT", "/api/user/7", 200, R"({"code":400})",
                     "Error in Profile Picture!!", true, false},
        ChainFailure{"SaveNoCode", "PUT", "/api/user/7", 200, R"({})",
                     "Error in Profile Picture!!!", true, false},
        ChainFailure{"SaveServerText", "PUT", "/api/user/7", 400,
                     R"({"code":400,"errorMessage":"Unknown picture"})", "Unknown picture", true,
                     false},
        ChainFailure{"AddressRefused", "GET", "/api/user/profile-picture?", 404,
                     R"({"code":404,"errorMessage":"Picture not found"})",
                     "Error in Profile Picture Link", true, true},
        ChainFailure{"AddressDropped", "GET", "/api/user/profile-picture?", 0, nullptr,
                     "Error in Profile Picture Link", true, true},
        ChainFailure{"AddressWithoutUrl", "GET", "/api/user/profile-picture?", 200,
                     R"({"code":200,"data":{}})", "Error in Profile Picture Link", true, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PictureTest, TheSameAddressAgainIsNotLoadedAgain) {
    // The record already holds the address that the peer is going to hand out, so the chain finds
    // nothing new to download.
    Record()->avatarURL = peer.Url("/files/avatar.png");
    PickPicture(files.Png("p.png"));
    EXPECT_TRUE(OnProfilePanel());
    EXPECT_TRUE(peer.RequestsTo("GET", "/files/").empty());
    EXPECT_EQ(pic->profileImage->Picture()->width, 40);  // still the picked one
}

TEST_F(PictureTest, AnAddressThatGivesNoPictureSaysSo) {
    // The address answer itself is well formed. The failure comes one step later, when the file
    // behind it is fetched, and gives the same message as a failed address request.
    peer.Answer("GET", "/api/user/profile-picture",
                json{{"code", 200}, {"data", {{"url", peer.Url("/files/missing.png")}}}});
    PickPicture(files.Png("p.png"));
    Settle();
    EXPECT_TRUE(OnProfilePanel());
    ExpectMessageFor(p->errorText, "Error in Profile Picture Link", 2.0);
}

TEST_F(PictureTest, ALargePictureShowsItsProgressWhileItGoesOut) {
    // About 6 MB of PNG that hardly compresses.
    const std::string path = files.NoisePng("big.png", 1300, 1200);
    const std::size_t size = PictureFiles::Read(path).size();
    // 5u << 20 is 5,242,880 bytes. This guards the test's premise: a small body could go out too
    // quickly for progress to be seen.
    ASSERT_GT(size, 5u << 20);
    // The refusal ends the chain after the upload, so no later step follows.
    peer.Answer("POST", "/api/user/profile-picture", R"({"code":413})", 413);
    // PickPicture is not used here because its Settle would run past the frames in which the
    // progress is shown.
    app.device->nextPickedImage = path;
    Tap(pic->profileImageButton);
    std::vector<std::string> seen;
    auto& client = WebServices::instance->Client();
    int quiet = 0;
    // Two quiet frames in a row are needed, since a single one may fall between the end of one
    // step and the start of the next. The limit of 20000 rounds, at least 10 seconds of sleep,
    // keeps a stuck transfer from hanging the test.
    for (int i = 0; i < 20000 && quiet < 2; ++i) {
        app.Frame();
        const std::string t = p->uploadProgressText->Text();
        // Empty texts and repeats are skipped, so clearing the label after the upload does not
        // hide the last percentage.
        if (!t.empty() && (seen.empty() || seen.back() != t)) seen.push_back(t);
        quiet = client.ActiveCount() == 0 && eng::PendingFileLoads() == 0 ? quiet + 1 : 0;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "Uploading 100%");
    json uploads = peer.RequestsTo("POST", "/api/user/profile-picture");
    ASSERT_EQ(uploads.size(), 1u);
    // The body is larger than the file because the boundary lines and part headers are added to
    // it.
    EXPECT_GT(uploads[0]["size"].get<std::size_t>(), size);
    EXPECT_EQ(p->errorText->Text(), "Error in Upload");
}

}  // namespace
}  // namespace account_test
