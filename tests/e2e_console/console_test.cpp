// Starts the ludo binary with the automation console and drives it through
// its standard input and output, as an end-to-end test or a person would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/picture.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The app binary with these arguments, driven through its stdin and stdout.
class App : public testing_support::ChildProcess {
  public:
    // The arguments pass through AppArgv to ChildProcess and nothing else is set. Tests that also
    // need an environment variable, such as LUDO_BASE_URL, build a ChildProcess directly instead.
    explicit App(std::vector<std::string> args)
        : ChildProcess(testing_support::AppArgv(std::move(args))) {}
};

// Cuts the three characters of "ok " off an answer and parses the rest, so "ok true" gives the
// JSON value true. Any other answer fails the expectation, but the test goes on with whatever the
// parse yields.
nlohmann::json Value(const std::string& answer) {
    // rfind with position 0 can match only at the very start, which makes it a starts-with test.
    // The tests below use it wherever just the beginning of an answer matters.
    EXPECT_EQ(answer.rfind("ok ", 0), 0u) << answer;
    // An answer with nothing after the prefix becomes null. With the last argument false,
    // malformed text gives a discarded value instead of an exception.
    return nlohmann::json::parse(answer.size() > 3 ? answer.substr(3) : "null", nullptr, false);
}

// The app writes the picture itself. The file is read back as soon as "ok" arrives, so that answer
// must not come before the file is complete. Callers check the result for null before they use it.
std::shared_ptr<const eng::Picture> Shot(App& app, const fs::path& file) {
    EXPECT_EQ(app.Ask("shot " + file.string()), "ok");
    std::ifstream f(file, std::ios::binary);
    std::stringstream bytes;
    bytes << f.rdbuf();
    return eng::DecodePicture(bytes.str());
}

// Declare it before the app in a test: locals are destroyed in reverse order, so the process
// object goes first and its directory after it.
struct TempDir {
    fs::path path = testing_support::FreshTempDir("ludo_console_");
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which matters because an
        // exception leaving a destructor would end the whole test run.
        fs::remove_all(path, ec);
    }
};

}  // namespace

TEST(Console, DrivesTheTestScreenHeadlessInVirtualTime) {
    TempDir dir;
    App app({"--automation", "--headless", "--virtual-time", "--test-screen", "--data-dir",
             (dir.path / "data").string()});
    ASSERT_TRUE(app.Started());

    EXPECT_EQ(app.Ask("screens"), "ok [\"TestScreen\"]");
    // No frame has run yet (virtual time): the shot draws one.
    auto first = Shot(app, dir.path / "first.png");
    ASSERT_NE(first, nullptr);
    // Four bytes per pixel, rows 720 pixels wide: row 10, column 10 starts at byte (10 * 720 + 10)
    // * 4 = 28840. The size itself is only checked on the later shot.
    const std::uint8_t* px = &first->rgba[(10 * 720 + 10) * 4];  // the indigo background's top
    EXPECT_NEAR(px[0], 0x1B, 3);
    EXPECT_NEAR(px[1], 0x14, 3);
    EXPECT_NEAR(px[2], 0x46, 3);
    EXPECT_EQ(px[3], 255);
    auto tree = Value(app.Ask("tree TestScreen"));
    EXPECT_EQ(tree["name"], "TestScreen");
    // Starts false so that a missing priceText fails just as a wrong text does. The search looks
    // exactly two levels below the screen, and the text is compared byte for byte as UTF-8.
    bool sawPrice = false;
    for (auto& c : tree["children"])
        for (auto& cc : c["children"])
            if (cc["name"] == "priceText")
                sawPrice = cc["text"] == "\xE2\x82\xB9 250 \xF0\x9F\x98\x80";
    EXPECT_TRUE(sawPrice);

    auto play = Value(app.Ask("get TestScreen/play"));
    EXPECT_EQ(play["type"], "Button");
    EXPECT_EQ(play["interactable"], true);
    EXPECT_EQ(app.Ask("tap TestScreen/play"), "ok");
    EXPECT_EQ(Value(app.Ask("get TestScreen/**/statusText"))["text"], "played 1");

    // Nothing happens for a control that cannot be tapped, and the answer says why.
    EXPECT_EQ(app.Ask("tap TestScreen/locked"), "err not interactable");
    EXPECT_EQ(app.Ask("tap TestScreen/nothere"), "err no node TestScreen/nothere");
    EXPECT_EQ(app.Ask("tap Nowhere/play"), "err no screen Nowhere");

    // The amount field drops the letter, so "12a3" ends up as "123", and the status text shows the
    // filtered value rather than the typed one.
    EXPECT_EQ(app.Ask("type TestScreen/amountInput 12a3"), "ok");
    EXPECT_EQ(Value(app.Ask("get TestScreen/amountInput"))["text"], "123");
    EXPECT_EQ(Value(app.Ask("get TestScreen/statusText"))["text"], "amount: 123");
    // The quotes keep the two words together as one argument and do not end up in the field.
    EXPECT_EQ(app.Ask("type TestScreen/nameInput \"Ravi Kumar\""), "ok");
    EXPECT_EQ(Value(app.Ask("get TestScreen/nameInput"))["text"], "Ravi Kumar");

    EXPECT_EQ(app.Ask("toggle TestScreen/soundToggle on"), "ok");
    EXPECT_EQ(Value(app.Ask("get TestScreen/soundToggle"))["isOn"], true);

    // A dialog on the top layer covers the screen until it is closed.
    EXPECT_EQ(app.Ask("tap TestScreen/dialog"), "ok");
    EXPECT_EQ(app.Ask("screens"), "ok [\"TestScreen\",\"Dialog\"]");
    // Only the start is compared, so the test does not depend on which node is reported as the
    // cover.
    EXPECT_EQ(app.Ask("tap TestScreen/play").rfind("err covered by ", 0), 0u);
    EXPECT_EQ(app.Ask("tap Dialog/**/close"), "ok");
    EXPECT_EQ(app.Ask("wait 0.5"), "ok");
    EXPECT_EQ(app.Ask("screens"), "ok [\"TestScreen\"]");
    EXPECT_EQ(app.Ask("tap TestScreen/play"), "ok");

    EXPECT_EQ(app.Ask("key back"), "ok");
    EXPECT_EQ(app.Ask("focus lost"), "ok");
    EXPECT_EQ(app.Ask("net offline"), "ok");
    // A bad argument must give an error, but its wording is left open. The unknown command below
    // is compared in full: the answer names the first word only.
    EXPECT_EQ(app.Ask("net sideways").rfind("err ", 0), 0u);
    EXPECT_EQ(app.Ask("wait soon").rfind("err ", 0), 0u);
    EXPECT_EQ(app.Ask("fly away"), "err unknown command fly");

    auto pic = Shot(app, dir.path / "frame.png");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->width, 720);
    EXPECT_EQ(pic->height, 1280);

    EXPECT_EQ(app.Ask("quit"), "ok");
    EXPECT_EQ(app.Finish(), 0);
}

TEST(Console, RealTimeWaitAnswersAfterTheTimeAndEndOfInputQuits) {
    TempDir dir;
    App app({"--automation", "--headless", "--test-screen", "--data-dir",
             (dir.path / "data").string()});
    ASSERT_TRUE(app.Started());
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(app.Ask("wait 0.3"), "ok");
    // The limit is 10 ms below the 300 ms asked for, to leave room for rounding. There is no upper
    // limit, so a slow machine does not fail here.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(290));
    EXPECT_EQ(app.Ask("tap TestScreen/play"), "ok");
    // No quit was sent, so the clean exit has to come from the end of the input.
    EXPECT_EQ(app.Finish(), 0);
}

// The phone's life through the console: away and back, then ended by the system, which the app
// obeys at once, with its store written, and leaves with exit code 0.
TEST(Console, TheSystemEndingTheAppWritesTheStoreAndEndsItCleanly) {
    TempDir dir;
    testing_support::ChildProcess app(
        testing_support::AppArgv({"--automation", "--headless", "--virtual-time", "--data-dir",
                                  (dir.path / "data").string()}),
        {{}, {"LUDO_BASE_URL=http://127.0.0.1:9"}});
    ASSERT_TRUE(app.Started());
    EXPECT_EQ(app.Ask("wait 0.5"), "ok");
    EXPECT_EQ(app.Ask("app background"), "ok");
    EXPECT_EQ(app.Ask("wait 0.5"), "ok");
    EXPECT_EQ(app.Ask("app foreground"), "ok");
    EXPECT_EQ(app.Ask("wait 2.5"), "ok");
    EXPECT_EQ(app.Ask("screens"), "ok [\"Login_SignUp_Otp\"]");
    EXPECT_EQ(app.Ask("app sideways").rfind("err usage: ", 0), 0u);
    EXPECT_EQ(app.Ask("app terminate"), "ok");
    EXPECT_EQ(app.Ask("wait 1"), "ok");
    EXPECT_EQ(app.Finish(), 0);
    // Read only after Finish, so this is what the ended process left on disk.
    std::ifstream in(dir.path / "data" / "prefs.json");
    const auto prefs = nlohmann::json::parse(in, nullptr, false);
    // Must stop the test here, because value() throws on anything but an object.
    ASSERT_TRUE(prefs.is_object());
    // The setting is stored as the string "true", not as a JSON boolean. A missing key gives ""
    // and fails.
    EXPECT_EQ(prefs.value("Sound", ""), "true");
}

// A phone with a notch and rounded corners: the screens keep clear of the pixels they cut off,
// and a command line that names them badly is refused.
TEST(Console, TheScreensKeepClearOfTheCutOutsTheCommandLineNames) {
    TempDir dir;
    // Each run has its own data directory, so the second starts without anything the first one
    // stored.
    for (bool cut : {false, true}) {
        std::vector<std::string> args{"--automation",
                                      "--headless",
                                      "--virtual-time",
                                      "--screen",
                                      "1080x2400",
                                      "--data-dir",
                                      (dir.path / (cut ? "cut" : "plain")).string()};
        if (cut) args.insert(args.end(), {"--safe-area", "132,96"});
        testing_support::ChildProcess app(testing_support::AppArgv(args),
                                          {{}, {"LUDO_BASE_URL=http://127.0.0.1:9"}});
        ASSERT_TRUE(app.Started());
        EXPECT_EQ(app.Ask("wait 2.5"), "ok");
        const auto screen = Value(app.Ask("get Login_SignUp_Otp"));
        // The box is x, y, width, height. With 132 cut off at the top and 96 at the bottom, the
        // height is 2400 - 132 - 96 = 2172 and the screen starts at y = 132.
        EXPECT_EQ(screen["box"],
                  (cut ? nlohmann::json{0, 132, 1080, 2172} : nlohmann::json{0, 0, 1080, 2400}));
        EXPECT_EQ(app.Finish(), 0);
    }
    // Too few numbers, a negative one, no numbers and too many: each must end with exit code 2.
    for (const char* bad : {"132", "132,-1", "a,b", "132,96,4"}) {
        App app({"--automation", "--headless", "--safe-area", bad});
        EXPECT_EQ(app.Finish(), 2) << bad;
    }
}

TEST(Console, TheStartMapsNoSoundPictureNetworkOrTlsLibrary) {
    TempDir dir;
    App app({"--automation", "--headless", "--virtual-time", "--data-dir",
             (dir.path / "data").string()});
    ASSERT_TRUE(app.Started());
    // Reads the process's memory map afresh on each call. The slash ties the name to the start of
    // a file name, while the open end lets a version suffix follow. A map that cannot be read
    // counts as not mapped.
    auto mapped = [&](const std::string& name) {
        std::ifstream maps("/proc/" + std::to_string(app.Pid()) + "/maps");
        for (std::string line; std::getline(maps, line);)
            if (line.find("/" + name) != std::string::npos) return true;
        return false;
    };
    const char* late[] = {"libcurl.so", "libSDL2_image", "libSDL2_mixer", "libssl.so"};
    // An answer proves the process is up. Without it, the checks for absent libraries would also
    // pass on a process that had died.
    ASSERT_EQ(app.Ask("screens").rfind("ok", 0), 0u);
    for (const char* lib : late) EXPECT_FALSE(mapped(lib)) << lib << " mapped at the start";

    // After the first frame the picture and HTTP libraries (with the TLS one under it) are
    // opened on the side; sound waits for the first sound.
    EXPECT_EQ(app.Ask("wait 0.2"), "ok");
    // Measured on the real clock, because the libraries load beside the app's virtual time. The
    // loop ends early once both are mapped, and the expectations after it tell which one is
    // missing.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(mapped("libcurl.so") && mapped("libSDL2_image")) &&
           std::chrono::steady_clock::now() < end)
        usleep(20'000);
    EXPECT_TRUE(mapped("libcurl.so"));
    EXPECT_TRUE(mapped("libSDL2_image"));
    EXPECT_FALSE(mapped("libSDL2_mixer"));
    EXPECT_EQ(app.Ask("quit"), "ok");
    EXPECT_EQ(app.Finish(), 0);
}

TEST(Console, ASecondCopyOnTheSameDataSaysSoAndLeavesTheFirstAlone) {
    TempDir dir;
    const std::string data = (dir.path / "data").string();
    const std::vector<std::string> args{"--automation", "--headless", "--virtual-time",
                                        "--data-dir", data};
    App first(args);
    ASSERT_TRUE(first.Started());
    // Waiting for an answer makes sure the first copy is running on the data before the second one
    // starts.
    ASSERT_EQ(first.Ask("screens").rfind("ok", 0), 0u);
    App second(args);
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.Finish(), 4);
    EXPECT_EQ(first.Ask("wait 0.1"), "ok");
    // The lock goes with the process, however it ends.
    ::kill(first.Pid(), SIGKILL);
    // A process killed by a signal has no exit code of its own, and Finish reports -1 for it.
    EXPECT_EQ(first.Finish(), -1);
    App third(args);
    ASSERT_TRUE(third.Started());
    EXPECT_EQ(third.Ask("screens").rfind("ok", 0), 0u);
    EXPECT_EQ(third.Ask("quit"), "ok");
    EXPECT_EQ(third.Finish(), 0);
}

TEST(Console, UnusableDataDirectoryExitsWithThree) {
    TempDir dir;
    // A plain file stands where the parent directory should be, so "data" cannot be created under
    // it.
    fs::path file = dir.path / "plain-file";
    std::ofstream(file) << "x";
    App app(
        {"--automation", "--headless", "--virtual-time", "--data-dir", (file / "data").string()});
    ASSERT_TRUE(app.Started());
    EXPECT_EQ(app.Finish(), 3);
    // An option without its value is a command line error, with code 2 rather than the 3 for an
    // unusable directory.
    App bad({"--data-dir"});
    EXPECT_EQ(bad.Finish(), 2);
}
