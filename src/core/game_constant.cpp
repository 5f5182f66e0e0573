/*
 * Works out the backend addresses from the configured host and keeps them for the rest of the run.
 * The constants in GameConstant hold no text, only an index or nothing at all, and look their text
 * up here when used. The first lookup reads the deployment settings, so these must be loaded
 * before it; a later load does not change the addresses.
 */
#include "core/game_constant.h"

#include <array>
#include <stdexcept>

#include "core/deployment_settings.h"

namespace {

struct Addresses {
    // Indexed by the number given to each GameConstantAddress, so this order and those numbers
    // must change together.
    std::array<std::string, 4> bases;  // BASE_URL, API_URL, SOCKET_URL, TOURNAMENT_SOCKET_URL
    std::array<std::string, GameConstantUrlTable::kSize> urls;
};

// Paths under API_URL, in L_RequestType order; playerCount is on the match server instead.
constexpr std::array<const char*, GameConstantUrlTable::kSize> kApiPaths = {
    "/signup",                        // RegisterGame
    "/verify-signup",                 // VerifyRegOtp
    "/send-otp",                      // SendRegOtp
    "/resendOtp/",                    // ResendOtp
    "/login",                         // Login
    "/verify-otp",                    // VerifyFPWOtp
    "/forgot-password",               // ForgotPassword
    "/user/exist",                    // CheckUserExist
    "/user/profile",                  // Profile
    "/user/",                         // UpdateUser
    "/user/send-otp/",                // EmailSendOtp
    "/user/verify-otp/",              // EmailVerifyOtp
    "/game/type",                     // GameType
    "/game/varient",                  // GameVarient
    "/game",                          // GameVarientForGameId
    "/lobby",                         // Lobby
    "/lobby/players",                 // LobbyPlayers
    "/removePlayer",                  // RemovePlayer
    "/game",                          // Game
    "/getGame",                       // GetGame
    "/game/history",                  // GameHistory
    "/user/profile-picture",          // UploadProfilePicture
    "/game/leaderboard",              // Leaderboard
    "/user/leaderboard",              // UserLeaderboard
    "/game/upcomming/tournaments/",   // TournamentUpcoming
    "/game/registered/tournaments/",  // TournamentRegistered
    "/game/finished/tournaments/",    // TournamentFinished
    "/game/tournament-history",       // TournamentHistory
    "/user/game/info/",               // GameInfo
    "/user/get-kyc-details",          // GetKyc
    "/user/user-kyc",                 // UserKyc
    "/user/get-bank-account",         // GetBankAccount
    "/user/add-bank-account",         // AddBankAccount
    "/user/get-referral-history/",    // GetReferralHistory
    "/user/user-referral",            // AddUserReferral
    "/user/get-transaction",          // TransactionHistory
    "/user/get-chat-template",        // GetChatTemplate
    "/user/withdraw-request",         // WithdrawRequest
    "/user/get-withdraw-request",     // getWithdrawRequest
    nullptr,                          // playerCount
    "/user/get-tds-details",          // GetTDSDetails
    "/user/get-gst-details",          // GetGSTDetails
    "/user/logout",                   // Logout
    "/user/get-referral-amount",      // GetReferralAmount
};

// A function-local static is set up once, even when several threads arrive together. It lasts
// until the program exits, so the references and pointers handed out below stay valid.
const Addresses& Get() {
    static const Addresses a = [] {
        Addresses r;
        const std::string base = DeploymentSettings::Get().baseUrl;
        r.bases = {base, base + ":3000/api", base + ":3003/socket.io", base + ":3004/socket.io"};
        // A null path marks the one endpoint outside the API. Profile is value 8, so urls[8] is
        // the API address plus "/user/profile". When adding an endpoint, change the enum, kSize
        // and the path list together: a list that is too short is padded with nulls, and those
        // slots would silently get the player-count address.
        for (std::size_t i = 0; i < kApiPaths.size(); ++i)
            r.urls[i] = kApiPaths[i] ? r.bases[1] + kApiPaths[i] : base + ":3003/player-count";
        return r;
    }();
    return a;
}

}  // namespace

const std::string& GameConstantAddress::str() const {
    // at() throws std::out_of_range for a number other than 0 to 3.
    return Get().bases.at(static_cast<std::size_t>(which_));
}

const std::string& GameConstantUrlTable::operator[](std::size_t index) const {
    return Get().urls.at(index);
}

const std::string* GameConstantUrlTable::begin() const {
    // The array is contiguous, which is what lets end() be begin() plus kSize.
    return Get().urls.data();
}
