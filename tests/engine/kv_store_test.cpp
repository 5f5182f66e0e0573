/*
 * Runs the key-value store against real files in a temporary directory, then the engine's hold on
 * its data directory, its device id and the desktop image picker. Values are mostly written
 * through one store and checked through another opened on the same path, or by reading the raw
 * file, so a pass means they reached the disk and not just memory. Damage is staged from outside
 * the store: bad contents, a leftover temporary, a competing writer, a full disk. The engines
 * built here are headless, on virtual time and without audio, and the picker test also changes the
 * process environment and puts it back.
 */
#include "engine/kv_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "engine/engine.h"
#include "support/full_disk.h"
#include "support/test_app.h"

namespace fs = std::filesystem;

namespace {
// The process id and test name in the path keep test processes running side by side apart. It has
// to be built inside a running test, since there is no current test info outside one. Two alive at
// once in one test would share a path, and the second would wipe the first.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() /
               ("ludo-kv-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed run never reaches the destructor, and process ids come round again, so old
        // contents are cleared first.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};
// A file that cannot be opened reads as an empty string, which is not valid JSON either.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST(KeyValueStore, RoundTripWithPrivateMode) {
    TempDir dir;
    fs::path file = dir.path / "prefs.json";
    {
        eng::KeyValueStore s;
        s.Open(file);
        EXPECT_FALSE(s.Has("Sound"));
        EXPECT_TRUE(s.Set("Sound", "true"));
        // The value holds quotes and a backslash of its own, so it must be escaped again inside
        // the file and come back byte for byte.
        EXPECT_TRUE(s.Set("PlayerGameData", R"({"mobileNo":"98\"76"})"));
        EXPECT_TRUE(s.Set("bad utf8", std::string("\xff\xfe", 2)));  // replaced, not a crash
        // Deleting a key that is not there counts as success.
        EXPECT_TRUE(s.Delete("missing"));
        EXPECT_TRUE(s.Set({{"Vibration", "false"}, {"Notification", "true"}}));
    }
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits; what is left must be read and write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600);
    eng::KeyValueStore again;
    again.Open(file);
    EXPECT_EQ(again.GetOr("Sound", ""), "true");
    EXPECT_EQ(again.GetOr("Vibration", ""), "false");
    EXPECT_EQ(again.GetOr("Notification", ""), "true");
    EXPECT_EQ(again.GetOr("PlayerGameData", ""), R"({"mobileNo":"98\"76"})");
    EXPECT_TRUE(again.Delete("Sound"));
    eng::KeyValueStore third;
    third.Open(file);
    EXPECT_FALSE(third.Has("Sound"));
}

TEST(KeyValueStore, LeftoverTemporaryFileDoesNotReplaceTheGoodOne) {
    TempDir dir;
    fs::path file = dir.path / "prefs.json";
    {
        eng::KeyValueStore s;
        s.Open(file);
        s.Set("k", "good");
    }
    // An interrupted write leaves a half-written temporary file behind.
    std::ofstream(dir.path / "prefs.json.tmp") << R"({"k": "half)";
    eng::KeyValueStore s;
    s.Open(file);
    EXPECT_EQ(s.GetOr("k", ""), "good");
    // No write comes between opening and this check, so opening alone has to clear the leftover.
    EXPECT_FALSE(fs::exists(dir.path / "prefs.json.tmp"));
}

TEST(KeyValueStore, UnreadableFileLoadsEmptyAndIsKeptAside) {
    // In order: a syntax error, an array where an object belongs, a value that is not a string, an
    // empty file, and brackets nested 100000 deep, where code recursing once per level could run
    // out of stack.
    const std::string bad[] = {
        "{not json", "[1,2,3]", R"({"k": 5})", "",
        R"({"k":)" + std::string(100000, '[') + std::string(100000, ']') + "}"};
    for (const std::string& content : bad) {
        TempDir dir;
        fs::path file = dir.path / "prefs.json";
        std::ofstream(file) << content;
        eng::KeyValueStore s;
        s.Open(file);
        EXPECT_FALSE(s.Has("k")) << content.substr(0, 20);
        ASSERT_FALSE(s.SetAsideFile().empty()) << content.substr(0, 20);
        EXPECT_EQ(Slurp(s.SetAsideFile()), content);
        // New writes go to a fresh file; the old content stays where it was put.
        s.Set("k", "v");
        EXPECT_EQ(Slurp(s.SetAsideFile()), content);
    }
}

TEST(KeyValueStore, KeepAsideCopiesAnUnusableValue) {
    TempDir dir;
    eng::KeyValueStore s;
    s.Open(dir.path / "prefs.json");
    // To the store this is an ordinary string and is accepted; it is only broken for a caller that
    // parses it as JSON.
    s.Set("PlayerGameData", "{broken");
    s.KeepAside("PlayerGameData", "not JSON");
    int found = 0;
    for (auto& e : fs::directory_iterator(dir.path))
        if (e.path().filename().string().find("PlayerGameData.unusable") != std::string::npos) {
            EXPECT_EQ(Slurp(e.path()), "{broken");
            ++found;
        }
    EXPECT_EQ(found, 1);
}

// Side files made within one second each get their own name; none replaces
// another, and each is as private as the store.
TEST(KeyValueStore, SideFilesNeverReplaceEachOther) {
    TempDir dir;
    fs::path file = dir.path / "prefs.json";
    std::vector<fs::path> aside;
    for (const char* content : {"{first", "{second", "{third"}) {
        {
            std::ofstream out(file);
            out << content;
        }
        ::chmod(file.c_str(), 0644);
        // The file was just made 0644, so the 0600 expected below shows the mode is tightened and
        // not carried over from the original.
        eng::KeyValueStore s;
        s.Open(file);
        aside.push_back(s.SetAsideFile());
    }
    eng::KeyValueStore s;
    s.Open(file);
    s.Set("PlayerGameData", "{one");
    s.KeepAside("PlayerGameData", "test");
    s.Set("PlayerGameData", "{two");
    s.KeepAside("PlayerGameData", "test");
    // Adds the two KeepAside copies to the three paths from Open, five in all. A path from Open
    // with this marker in its name would be listed twice and fail the comparison.
    for (auto& e : fs::directory_iterator(dir.path))
        if (e.path().filename().string().find(".unusable-") != std::string::npos)
            aside.push_back(e.path());
    std::vector<std::string> contents;
    for (const auto& p : aside) {
        contents.push_back(Slurp(p));
        struct stat st {};
        ASSERT_EQ(::stat(p.c_str(), &st), 0) << p;
        EXPECT_EQ(st.st_mode & 0777, 0600) << p;
    }
    // Directory order is unspecified, so both sides are compared sorted.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"{first", "{one", "{second", "{third", "{two"}));
}

TEST(KeyValueStore, TwoWritersOfOneFileNeverLeaveItBroken) {
    // Two copies of the app once wrote through one temporary name: a reader saw half files
    // and renames failed. Each write now has a name of its own.
    TempDir dir;
    const fs::path file = dir.path / "prefs.json";
    {
        // The file exists before the threads start; otherwise the reader's first look would find
        // nothing and count it as broken.
        eng::KeyValueStore s;
        s.Open(file);
        s.Set("k", "0");
    }
    std::atomic<bool> done{false};
    std::atomic<int> failed{0}, broken{0}, reads{0};
    // Each writer has its own store, so the two share only the path, as two processes would. Which
    // one's values survive is not checked.
    auto writer = [&](const char* key) {
        eng::KeyValueStore s;
        s.Open(file);
        for (int i = 0; i < 300; ++i)
            if (!s.Set(key, std::string(200, static_cast<char>('a' + i % 26)))) ++failed;
    };
    std::thread reader([&] {
        while (!done) {
            const std::string text = Slurp(file);
            ++reads;
            if (!nlohmann::json::accept(text)) ++broken;
        }
    });
    std::thread a(writer, "a"), b(writer, "b");
    a.join();
    b.join();
    // Set only after both writers have ended, so the reader keeps looking for as long as anything
    // is written.
    done = true;
    reader.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(broken, 0) << "of " << reads << " reads";
    int temporaries = 0;
    for (const auto& e : fs::directory_iterator(dir.path))
        temporaries += e.path().filename().string() != "prefs.json";
    EXPECT_EQ(temporaries, 0);
}

TEST(KeyValueStore, AFullDiskKeepsTheValuesTellsOnEachChangeAndWritesThemLater) {
    TempDir dir;
    const fs::path file = dir.path / "prefs.json";
    eng::KeyValueStore s;
    s.Open(file);
    ASSERT_TRUE(s.Set("Sound", "true"));
    int told = 0;
    auto listening = s.OnWriteFailed([&] { ++told; });
    {
        // The disk is full only until this block ends; the Flush after it is expected to succeed.
        testing_support::FullDisk full(16);
        EXPECT_FALSE(s.Set("PlayerGameData", R"({"token":"tok-1"})"));
        EXPECT_TRUE(s.Unsaved());
        EXPECT_EQ(s.GetOr("PlayerGameData", ""), R"({"token":"tok-1"})");  // kept in memory
        EXPECT_FALSE(s.Flush());
        EXPECT_EQ(told, 1) << "a retry is not a change";
        EXPECT_FALSE(s.Set("Sound", "false"));
        EXPECT_EQ(told, 2);
    }
    // The file as it was: nothing half written, no temporary left.
    EXPECT_EQ(nlohmann::json::parse(Slurp(file)), (nlohmann::json{{"Sound", "true"}}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
    // One flush writes everything pending: the token and the changed Sound, both read back below.
    EXPECT_TRUE(s.Flush());
    EXPECT_FALSE(s.Unsaved());
    eng::KeyValueStore again;
    again.Open(file);
    EXPECT_EQ(again.GetOr("PlayerGameData", ""), R"({"token":"tok-1"})");
    EXPECT_EQ(again.GetOr("Sound", ""), "false");
}

TEST(Engine, TheDataDirectoryIsLockedWhileTheAppRuns) {
    TempDir dir;
    auto options = [&] {
        eng::EngineOptions o;
        o.headless = true;
        o.virtualTime = true;
        o.audio = false;
        o.dataDir = dir.path / "data";
        o.device = std::make_unique<eng::ScriptedDevice>();
        return o;
    };
    // A flock lock belongs to the open file description, so a second open conflicts even within
    // one process. Without O_CREAT, the engine must have made the file already. The descriptor is
    // returned because the lock lasts until it is closed.
    auto tryLock = [&] {
        const int fd = ::open((dir.path / "data" / ".lock").c_str(), O_RDWR | O_CLOEXEC);
        const bool got = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        return std::pair{fd, got};
    };
    {
        eng::Engine e(options());
        auto [fd, got] = tryLock();
        EXPECT_FALSE(got) << "a second copy would get the directory";
        ::close(fd);
    }
    // Taken by another copy: the engine says so and starts nothing.
    auto [fd, got] = tryLock();
    ASSERT_TRUE(got);
    EXPECT_THROW(eng::Engine e(options()), eng::DataDirInUse);
    // A constructor that threw must not leave itself registered as the running engine.
    EXPECT_EQ(eng::Engine::TryGet(), nullptr);
    ::close(fd);
    EXPECT_NO_THROW(eng::Engine e(options()));
}

TEST(Engine, UnwritableDataDirectoryIsAClearError) {
    // A path under a regular file cannot be created, even by root.
    TempDir dir;
    fs::path blocker = dir.path / "file";
    std::ofstream(blocker) << "x";
    eng::EngineOptions o;
    o.headless = true;
    o.virtualTime = true;
    o.audio = false;
    o.dataDir = blocker / "data";  // cannot create a directory under a file
    o.device = std::make_unique<eng::ScriptedDevice>();
    EXPECT_THROW(eng::Engine e(std::move(o)), std::runtime_error);
    EXPECT_EQ(eng::Engine::TryGet(), nullptr);
}

TEST(Engine, DeviceIdIsCreatedOnceAndKept) {
    TempDir dir;
    eng::KeyValueStore s;
    s.Open(dir.path / "prefs.json");
    std::string id = eng::DeviceIdFromStore(s);
    EXPECT_EQ(id.size(), 36u);
    // A second store on the same file must find the same id, so the first call has to have saved
    // it.
    eng::KeyValueStore again;
    again.Open(dir.path / "prefs.json");
    EXPECT_EQ(eng::DeviceIdFromStore(again), id);
}

// The desktop picker with stand-in choosers on PATH: what each way of ending reports, and that
// a missing one is told apart from a cancel.
TEST(Engine, DesktopPickerTellsAMissingChooserFromACancel) {
    struct Case {
        const char* name;
        const char* chooser;  // the script, or nullptr for none on PATH
        const char* display;  // DISPLAY, or nullptr for none at all
        std::optional<std::string> picked;
        bool missing;
    };
    // One engine serves the cases in this order, so the cancel after two missing choosers also
    // shows that the missing flag is cleared for each pick.
    const Case cases[] = {
        {"none on PATH", nullptr, ":99", std::nullopt, true},
        {"no display", "printf '/x/a.png\\n'", nullptr, std::nullopt, true},
        {"cancelled", "exit 1", ":99", std::nullopt, false},
        {"picked", "printf '/photos/my pic.png\\n'", ":99", "/photos/my pic.png", false},
    };
    TempDir dir;
    // Copied into strings because setenv may invalidate what getenv returned. An unset variable is
    // saved as empty, and the two display variables are unset again on that basis at the end.
    const std::string saved[] = {
        std::getenv("PATH") ? std::getenv("PATH") : "",
        std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "",
        std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : ""};
    eng::EngineOptions o;
    o.headless = true;
    o.virtualTime = true;
    o.audio = false;
    eng::Engine e(std::move(o));  // the desktop services
    for (const Case& c : cases) {
        const fs::path bin = dir.path / c.name;
        fs::create_directories(bin);
        if (c.chooser) {
            // The script works with nothing else on PATH: the shell is named by its full path, and
            // printf and exit are built into it.
            std::ofstream(bin / "zenity") << "#!/bin/sh\n" << c.chooser << "\n";
            fs::permissions(bin / "zenity", fs::perms::owner_all);
        }
        // Replaces PATH instead of adding to it, so a chooser installed on the machine cannot be
        // found.
        setenv("PATH", bin.c_str(), 1);
        // With this gone, DISPLAY alone decides whether the case has a display.
        unsetenv("WAYLAND_DISPLAY");
        if (c.display)
            setenv("DISPLAY", c.display, 1);
        else
            unsetenv("DISPLAY");
        int calls = 0;
        // Starts as a value no case expects, so a callback that never ran cannot pass for a
        // cancel.
        std::optional<std::string> picked = "unset";
        e.device().PickImage("Select a PNG image", [&](std::optional<std::string> p) {
            ++calls;
            picked = p;
        });
        // The chooser runs beside the app; its end is seen by a frame.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (calls == 0 && std::chrono::steady_clock::now() < until) e.RunFrame();
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_EQ(picked, c.picked) << c.name;
        EXPECT_EQ(e.device().PickerMissing(), c.missing) << c.name;
    }
    setenv("PATH", saved[0].c_str(), 1);
    for (auto [name, value] : {std::pair{"DISPLAY", saved[1]}, {"WAYLAND_DISPLAY", saved[2]}})
        if (value.empty())
            unsetenv(name);
        else
            setenv(name, value.c_str(), 1);
}
