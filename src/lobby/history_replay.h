#pragma once
// Replays from the game history: which rows of the history have a match record on this
// device, and the replay that plays such a record on the table inside the running app and
// returns to the screens it covered.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/main_menu_controller.h"
#include "engine/node.h"
#include "lobby/replay_overlay.h"
#include "match/match_record.h"

class L_SocketController;

namespace history_replay {

// What a game-history entry tells of its match.
struct RowKey {
    std::string matchId;          // "matchId", when the server gives one
    std::string mode;             // "classic" or "quick" from the game type's name, else ""
    std::optional<double> stake;  // "betAmount"
    std::int64_t at = 0;          // "createdAt" in Unix seconds, 0 when unreadable
};
RowKey KeyOf(const nlohmann::json& entry);

// How far a record's end may lie from the history's time of the same match: the server
// notes the game when it ends it, and the phone's clock may be off by a little.
constexpr std::int64_t kTimeTolerance = 120;

// For each row, the index in `records` of its record, or -1 (nothing offered).
//
// A record is only ever offered to the signed-in user who played it, and only a classic or
// quick one. A row pairs with a record by the server's match id when both carry one (ids
// are certain: a second record of the same id makes both unusable). Otherwise mode, stake
// and time must all agree: same mode where both say, the same entry fee, and the record's
// end within kTimeTolerance of the row's time. Such a pairing is taken only when it is the
// one fit both ways: when a row fits two records, or a record two rows, none is offered
// (and the log says so), since a replay of the wrong match is worse than none.
std::vector<int> Pair(const std::vector<RowKey>& rows,
                      const std::vector<MatchRecordSummary>& records, const std::string& userId);

// The summaries of the records on this device (an unreadable file is left out).
std::vector<MatchRecordSummary> LocalRecords();

}  // namespace history_replay

// A record played on the table over the app's screens: the table, its animations and
// result screens as in the live match, fed by a client of its own that has no connection,
// under the replay's bar. Closing it (the button or the back key) puts back the screens it
// covered and the live match client, untouched.
class HistoryReplay : public ReplayOverlay {
  public:
    // Starts the replay of `record`; false (with a log line) when it cannot be played.
    static bool Open(const std::filesystem::path& record);

    HistoryReplay();
    const char* TypeName() const override { return "HistoryReplay"; }
    void Close() override;

  protected:
    void OnDestroy() override;

  private:
    void Restore();

    std::vector<MainMenuScreens> covered_;
    L_SocketController* liveClient_ = nullptr;
    L_SocketController* liveInstance_ = nullptr;
    L_SocketController* replayClient_ = nullptr;
    bool closed_ = false;
};
