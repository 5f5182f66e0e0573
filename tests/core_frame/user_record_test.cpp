/*
 * Checks how a user record travels between PlayerGameDetails, its JSON text and the PlayerGameData
 * entry in the store. PlayerManager saves through SetPlayerGameData and loads in Start, while
 * ToJson and FromJson are tested directly for the text itself. Loading restores fewer members than
 * saving writes, so the two directions are checked apart. A restart is played by closing one
 * TestApp and opening another on the same directory, which carries the process id in its name.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/player_manager.h"
#include "core/prefs_manager.h"
#include "support/test_app.h"

namespace fs = std::filesystem;

TEST(UserRecord, NothingStoredGivesAnEmptySignedOutRecord) {
    testing_support::TestApp app;
    auto r = PrefsManager::GetPlayerData();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->userId, "");
    EXPECT_EQ(r->userName, "");
    // An absent mobile number is an optional without a value, whereas userId and userName hold
    // empty text; code reading the record has to allow for both.
    EXPECT_FALSE(r->mobileNo.has_value());
    EXPECT_FALSE(r->IsSignedIn());
}

TEST(UserRecord, StoredJsonHasEveryFieldInOrderAndNoPassword) {
    PlayerGameDetails d;
    d.userId = "12";
    d.mobileNo = "9876543210";
    d.password = "secret-should-never-be-written";
    d.coins = 1.5f;
    std::string j = PrefsManager::ToJson(d);
    // The password key is still written, as the list below expects, but its value must not be.
    EXPECT_EQ(j.find("secret"), std::string::npos);
    const char* order[] = {"userId",
                           "userName",
                           "password",
                           "name",
                           "avatarURL",
                           "FrameUrl",
                           "CountryURL",
                           "referralCode",
                           "userLevel",
                           "countryName",
                           "countryCode",
                           "coins",
                           "velmoras",
                           "points",
                           "rabit",
                           "emoji",
                           "time",
                           "isSilverCardPurchased",
                           "isBronzeCardPurchased",
                           "isPlatinumCardPurchased",
                           "registrationType",
                           "gender",
                           "dob",
                           "panNo",
                           "address",
                           "mobileNo",
                           "emailId",
                           "token",
                           "wallet",
                           "mainBalance",
                           "bonus",
                           "winning",
                           "kyc"};
    std::size_t at = 0;
    for (const char* name : order) {
        // With the quotes and the colon the search finds a whole key, not a value or a part of a
        // longer name.
        std::size_t p = j.find(std::string("\"") + name + "\":");
        ASSERT_NE(p, std::string::npos) << name;
        // The + 1 lets the first key pass while at is still 0. Two different keys cannot start at
        // the same place, so for the others this still means that each comes after the one before.
        EXPECT_GT(p + 1, at) << name;
        at = p;
    }
    EXPECT_NE(j.find(R"("coins":1.5)"), std::string::npos);
    // Members that were not set are written too, as false or empty text, so a reader finds each
    // key.
    EXPECT_NE(j.find(R"("isSilverCardPurchased":false)"), std::string::npos);
    EXPECT_NE(j.find(R"("userName":"")"), std::string::npos);
}

TEST(UserRecord, RestartKeepsTokenAndMobileButNotMainBalance) {
    fs::path dir = fs::temp_directory_path() / ("ludo-record-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, which would otherwise be
    // loaded as a stored record.
    fs::remove_all(dir);
    {
        testing_support::TestApp app({.dataDir = dir});
        auto* pm = app.Root().Add<PlayerManager>();
        pm->Start();
        PlayerGameDetails d;
        d.userId = "5";
        d.mobileNo = "9876543210";
        d.token = "abc";
        d.mainBalance = "100";
        d.wallet = "150";
        pm->SetPlayerGameData(d);
    }
    {
        // The first app has ended with its scope, so this one has to find the record in the files
        // under dir.
        testing_support::TestApp app({.dataDir = dir});
        auto* pm = app.Root().Add<PlayerManager>();
        // Start does the loading and is called by hand, since no frame runs here;
        // GetPlayerGameData is asked only afterwards.
        pm->Start();
        auto* r = pm->GetPlayerGameData();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->token, "abc");
        EXPECT_EQ(r->mobileNo, "9876543210");
        EXPECT_EQ(r->wallet, "150");
        // The balance of 100 saved above is not restored, so after a restart it has no value until
        // something fills it again, while the wallet keeps its 150.
        EXPECT_FALSE(r->mainBalance.has_value());
        pm->DeletePlayerGameData();
        // Deleting drops the record in memory and the stored entry together; if the entry stayed,
        // the next start would sign the user in again.
        EXPECT_EQ(pm->GetPlayerGameData(), nullptr);
        EXPECT_FALSE(app.E().store().Has("PlayerGameData"));
    }
    fs::remove_all(dir);
}

TEST(UserRecord, LoadCopiesOnlyTheListedMembersAsText) {
    auto r = PrefsManager::FromJson(
        R"({"userId": 42, "userName": null, "emailId": null, "mobileNo": "9876543210", "name": "Asha",
            "referralCode": "REF1", "kyc": "Yes", "coins": 5})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->userId, "42");
    // A null is not treated alike for all members: userName is left without a value, while emailId
    // becomes empty text.
    EXPECT_FALSE(r->userName.has_value());
    EXPECT_EQ(r->emailId, "");
    EXPECT_EQ(r->name, "Asha");
    EXPECT_EQ(r->kyc, "Yes");
    EXPECT_FALSE(r->referralCode.has_value());  // not one of the restored members
    // The text says 5, but coins is not restored either and keeps its default of 0.
    EXPECT_EQ(r->coins, 0);
}

// Every member that is no string comes back as its JSON text exactly as
// stored: no 64-bit cast, no reformatting, objects and arrays kept too.
TEST(UserRecord, MembersOfAnyKindReadBackAsTheirStoredText) {
    // The numbers are chosen to show any detour through a numeric type: 18446744073709551615 does
    // not fit a signed 64-bit integer, 1.50 could lose its last zero, and 1e2 could turn into 100.
    struct Case {
        const char* stored;
        const char* text;
    } cases[] = {
        {"18446744073709551615", "18446744073709551615"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"123456789012345678901234567890", "123456789012345678901234567890"},
        {"1.50", "1.50"},
        {"1e2", "1e2"},
        {"-0", "-0"},
        {"true", "true"},
        {R"({"x": 1})", R"({"x": 1})"},
        {"[1, 2]", "[1, 2]"},
        {R"("9876543210")", "9876543210"},
    };
    for (const auto& c : cases) {
        // The userId key appears twice, first with 5, so the check also settles that the later one
        // wins.
        auto r = PrefsManager::FromJson(std::string(R"({"userId": 5, "userId": )") + c.stored +
                                        R"(, "token": "t", "mobileNo": )" + c.stored + "}");
        ASSERT_TRUE(r) << c.stored;
        EXPECT_EQ(r->userId, c.text) << c.stored;
        EXPECT_EQ(r->mobileNo, c.text) << c.stored;
    }
}

// A member of the wrong kind does not sign the user out; the record stays.
TEST(UserRecord, WrongKindOfMemberKeepsTheUserSignedIn) {
    fs::path dir = fs::temp_directory_path() / ("ludo-kind-record-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        testing_support::TestApp app({.dataDir = dir});
        app.E().store().Set("PlayerGameData",
                            R"({"userId": 18446744073709551615, "mobileNo": {"x": 1},)"
                            R"( "token": "tok-1", "wallet": [1]})");
        auto* pm = app.Root().Add<PlayerManager>();
        pm->Start();
        auto* r = pm->GetPlayerGameData();
        ASSERT_NE(r, nullptr);
        // The object under mobileNo is kept as its own text, which is not empty, and that is
        // enough to count as signed in.
        EXPECT_TRUE(r->IsSignedIn());
        EXPECT_EQ(r->userId, "18446744073709551615");
        EXPECT_EQ(r->mobileNo, R"({"x": 1})");
        EXPECT_EQ(r->wallet, "[1]");
    }
    // A file with this word in its name would mean that the record had been put aside as
    // unreadable, as happens to the values in the next test.
    for (auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("unusable"), std::string::npos) << e.path();
    fs::remove_all(dir);
}

TEST(UserRecord, UnreadableStoredValueLeavesNoRecordAndIsKeptAside) {
    // The array and the string are valid JSON but not objects. The last value is a well-formed
    // object nested 100,000 levels deep, and it has to be refused like the others instead of being
    // followed to the bottom.
    const std::string bad[] = {
        "{not json", "[1,2]", R"("text")",
        R"({"token": )" + std::string(100000, '[') + std::string(100000, ']') + "}"};
    for (const std::string& value : bad) {
        fs::path dir =
            fs::temp_directory_path() / ("ludo-bad-record-" + std::to_string(::getpid()));
        // The four values share one path, so it is emptied each time; otherwise the count below
        // would include files from the value before.
        fs::remove_all(dir);
        {
            testing_support::TestApp app({.dataDir = dir});
            app.E().store().Set("PlayerGameData", value);
            auto* pm = app.Root().Add<PlayerManager>();
            pm->Start();
            // The message shows only the first 20 characters, because the last value is more than
            // 200,000 long.
            EXPECT_EQ(pm->GetPlayerGameData(), nullptr) << value.substr(0, 20);
        }
        int aside = 0;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find("PlayerGameData.unusable") != std::string::npos)
                ++aside;
        // Exactly one file is expected: none would mean the user's data was lost, and more would
        // mean it was put aside repeatedly.
        EXPECT_EQ(aside, 1) << value.substr(0, 20);
        fs::remove_all(dir);
    }
}
