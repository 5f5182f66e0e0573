#pragma once
// Where the backend lives: the base addresses of the REST API and the two
// game servers, and the REST endpoint table GAME_URLS indexed by
// L_RequestType. The host comes from the deployment settings; the ports and
// paths are the backend's and fixed. Everything is computed once, at the first
// use after start-up, and never changes afterwards.
//
//   WebServices::instance->GETRequestData(GameConstant::GAME_URLS[L_RequestType::Profile], cb);
//   std::string deposit = GameConstant::API_URL + "/wallet/add-amount";
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The order is the table's order: new endpoints go at the end.
enum class L_RequestType {
    RegisterGame,
    VerifyRegOtp,
    SendRegOtp,
    ResendOtp,
    Login,
    VerifyFPWOtp,
    ForgotPassword,
    CheckUserExist,
    Profile,
    UpdateUser,
    EmailSendOtp,
    EmailVerifyOtp,
    GameType,
    GameVarient,
    GameVarientForGameId,
    Lobby,
    LobbyPlayers,
    RemovePlayer,
    Game,
    GetGame,
    GameHistory,
    UploadProfilePicture,
    Leaderboard,
    UserLeaderboard,
    TournamentUpcoming,
    TournamentRegistered,
    TournamentFinished,
    TournamentHistory,
    GameInfo,
    GetKyc,
    UserKyc,
    GetBankAccount,
    AddBankAccount,
    GetReferralHistory,
    AddUserReferral,
    TransactionHistory,
    GetChatTemplate,
    WithdrawRequest,
    getWithdrawRequest,
    playerCount,
    GetTDSDetails,
    GetGSTDetails,
    Logout,
    GetReferralAmount,
};

// A base address that reads like a text constant but is computed at first use
// (after main has loaded the settings).
class GameConstantAddress {
  public:
    explicit constexpr GameConstantAddress(int which) : which_(which) {}
    const std::string& str() const;
    operator const std::string&() const { return str(); }
    const char* c_str() const { return str().c_str(); }

    friend std::string operator+(const GameConstantAddress& a, std::string_view suffix) {
        std::string s = a.str();
        s += suffix;
        return s;
    }
    friend std::string operator+(std::string_view prefix, const GameConstantAddress& a) {
        std::string s(prefix);
        s += a.str();
        return s;
    }
    friend bool operator==(const GameConstantAddress& a, std::string_view text) {
        return a.str() == text;
    }

  private:
    int which_;
};

// GAME_URLS: element i is the address for L_RequestType value i.
class GameConstantUrlTable {
  public:
    static constexpr std::size_t kSize = 44;
    const std::string& operator[](L_RequestType type) const {
        return (*this)[static_cast<std::size_t>(type)];
    }
    // Throws std::out_of_range past the last endpoint.
    const std::string& operator[](std::size_t index) const;
    constexpr std::size_t size() const { return kSize; }
    const std::string* begin() const;
    const std::string* end() const { return begin() + kSize; }
};

class GameConstant {
  public:
    // Scheme and host, no port, no path.
    static constexpr GameConstantAddress BASE_URL{0};
    // BASE_URL + ":3000/api"
    static constexpr GameConstantAddress API_URL{1};
    // BASE_URL + ":3003/socket.io" (classic and quick matches)
    static constexpr GameConstantAddress SOCKET_URL{2};
    // BASE_URL + ":3004/socket.io" (tournaments)
    static constexpr GameConstantAddress TOURNAMENT_SOCKET_URL{3};

    static constexpr GameConstantUrlTable GAME_URLS{};
};

// A table record kept by GlobalGameManager as currentRoomData; nothing fills it yet.
struct RoomData {
    std::string roomId;
    std::string socketTableId;
    std::string title;
    std::int32_t players = 0;
    float commision = 0;
    std::string roomIconUrl;
    std::string roomBG;
    bool isLobbyRoom = false;
    std::int32_t totalActivePlayers = 0;
    std::int32_t passCode = 0;
    std::string exclusiveTable;
    std::string assignRole;
};
