/*
 * Finds which rows of the game history have a match record on this device, and plays such a record
 * over the app's screens. KeyOf reduces a history entry to what identifies its match, LocalRecords
 * lists the records, and Pair joins the two. HistoryReplay::Open puts a client of its own behind
 * the two global pointers to the live one and starts the replay. Restore on closing, or OnDestroy
 * on teardown, puts those pointers back, and `closed_` keeps it to one of the two.
 */
#include "lobby/history_replay.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>

#include "core/global_game_manager.h"
#include "core/sound_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "kit/server_time.h"
#include "match/l_socket_controller.h"
#include "match/match_replay.h"
#include "net/json_util.h"

namespace fs = std::filesystem;
namespace js = net::json;
using nlohmann::json;

namespace history_replay {

namespace {

// The whole text has to be a finite number: "50.00" gives 50, while "50x", "inf" and an empty text
// give nothing.
std::optional<double> Amount(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

bool Fits(const RowKey& row, const MatchRecordSummary& rec, const std::string& userId) {
    // Stands before the id test, so an equal match id does not pair a record of another user or
    // client.
    if (rec.client != "L_" || userId.empty() || rec.userId != userId) return false;
    // With an id on both sides the id alone decides: different ids refuse the pair even if mode,
    // stake and time agree.
    if (!row.matchId.empty() && !rec.matchId.empty()) return row.matchId == rec.matchId;
    if (!row.mode.empty() && !rec.mode.empty() && row.mode != rec.mode) return false;
    const auto stake = Amount(rec.stake);
    // Compared as numbers, so "50" and "50.00" agree while 50 and 51 do not. A stake missing on
    // either side refuses the pair.
    if (!row.stake || !stake || std::fabs(*row.stake - *stake) > 0.005) return false;
    // A time of 0 means unknown and pairs with nothing. A row at 1000 fits a record ended at 1120,
    // but not one ended at 1121.
    return row.at && rec.ended && std::llabs(row.at - rec.ended) <= kTimeTolerance;
}

}  // namespace

RowKey KeyOf(const json& entry) {
    RowKey k;
    k.matchId = js::MemberText(entry, "matchId").value_or("");
    std::string type = js::PathText(entry, {"game", "game_type", "name"}).value_or("");
    // toupper is undefined for negative values other than EOF, which a plain char may hold for
    // non-ASCII bytes, hence the cast.
    for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A name with both words counts as quick, as this is tested first. A name with neither leaves
    // the mode empty, which Fits does not hold against a record.
    if (type.find("QUICK") != std::string::npos)
        k.mode = "quick";
    else if (type.find("CLASSIC") != std::string::npos)
        k.mode = "classic";
    k.stake = Amount(js::MemberText(entry, "betAmount").value_or(""));
    k.at = kit::ServerTimeSeconds(js::MemberText(entry, "createdAt").value_or("")).value_or(0);
    return k;
}

std::vector<int> Pair(const std::vector<RowKey>& rows,
                      const std::vector<MatchRecordSummary>& records, const std::string& userId) {
    std::vector<int> out(rows.size(), -1);
    std::vector<bool> taken(records.size(), false);
    // By id first: certain, unless two records claim the same match.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Without an id on the row, records that have none either would count as the same match.
        if (rows[r].matchId.empty()) continue;
        std::vector<std::size_t> same;
        for (std::size_t i = 0; i < records.size(); ++i)
            if (records[i].matchId == rows[r].matchId && Fits(rows[r], records[i], userId))
                same.push_back(i);
        // Also done when several records share the id, which keeps them out of the second pass,
        // where one could still seem to fit by stake and time.
        for (std::size_t i : same) taken[i] = true;
        if (same.size() == 1)
            out[r] = static_cast<int>(same[0]);
        else if (same.size() > 1)
            eng::Log::Warn("history: match ", rows[r].matchId, " has ", same.size(),
                           " records; no replay offered");
    }
    // Then by mode, stake and time, among what is left, one fit both ways only.
    std::vector<std::vector<std::size_t>> rowFits(rows.size());
    // The fits of all rows are counted before one is chosen, so the result does not depend on row
    // order. If rows 0 and 1 both fit only record 3, its count is 2 and neither row gets it.
    std::vector<int> recordFits(records.size(), 0);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (out[r] >= 0) continue;
        for (std::size_t i = 0; i < records.size(); ++i)
            if (!taken[i] && Fits(rows[r], records[i], userId)) {
                rowFits[r].push_back(i);
                ++recordFits[i];
            }
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& fits = rowFits[r];
        if (fits.size() == 1 && recordFits[fits[0]] == 1) {
            out[r] = static_cast<int>(fits[0]);
        } else if (!fits.empty()) {
            eng::Log::Warn("history: the game of row ", r + 1, " fits ", fits.size(),
                           " records, one of them other games too; no replay offered");
        }
    }
    return out;
}

std::vector<MatchRecordSummary> LocalRecords() {
    // A finished record does not change: each is read once while its size and time stay.
    struct Cached {
        std::uintmax_t size = 0;
        fs::file_time_type time;
        MatchRecordSummary summary;
    };
    static std::map<fs::path, Cached> cache;
    std::vector<MatchRecordSummary> out;
    const fs::path dir = MatchRecorder::Directory(eng::Engine::Get().dataDir());
    if (dir.empty()) return out;
    // Gathers only the files listed this time and then replaces the cache, so entries of deleted
    // records do not pile up.
    std::map<fs::path, Cached> seen;
    for (const fs::path& file : MatchRecorder::List(dir)) {
        std::error_code ec1, ec2;
        const auto size = fs::file_size(file, ec1);
        const auto time = fs::last_write_time(file, ec2);
        // A file may vanish between the listing and these calls; it is passed over and the others
        // still count.
        if (ec1 || ec2) continue;
        auto it = cache.find(file);
        if (it != cache.end() && it->second.size == size && it->second.time == time) {
            seen[file] = it->second;
        } else if (auto s = MatchRecorder::Summarize(file)) {
            seen[file] = {size, time, std::move(*s)};
        } else {
            // A failure is not cached, so the file is tried again at the next call.
            continue;
        }
        out.push_back(seen[file].summary);
    }
    cache = std::move(seen);
    return out;
}

}  // namespace history_replay

// ---------------------------------------------------------------- the replay

bool HistoryReplay::Open(const fs::path& record) {
    auto* gm = GlobalGameManager::instance;
    auto* mm = MainMenuController::instance;
    // One replay at a time.
    if (!gm || !mm || mm->Child("HistoryReplay")) return false;
    auto* client = gm->Add<L_SocketController>();
    client->SetActive(false);
    // The client has to exist before the file is read, because the filter asks it which events it
    // knows. If the record proves unusable, the client is destroyed again below.
    auto script = ReadMatchRecordFile(record, [client](std::string_view who, std::string_view e) {
        return who == "L_" && client->KnowsEvent(e);
    });
    if (script.client != "L_" || script.lines.empty()) {
        eng::Log::Warn("history: ", record.string(), " cannot be replayed: ",
                       script.why.empty() ? "not a classic or quick match" : script.why);
        client->Destroy();
        return false;
    }
    auto* self = mm->Add<HistoryReplay>();
    // Noted before the replay starts and can change the active screens; Restore shows them again
    // in this order.
    for (const auto& s : mm->mainMenuActiveScreens) self->covered_.push_back(s.screenName);
    // The table finds its client through these two; the live one is put back on close.
    self->liveClient_ = gm->socketController;
    self->liveInstance_ = L_SocketController::instance;
    self->replayClient_ = client;
    gm->socketController = client;
    L_SocketController::instance = client;
    eng::Log::Info("history: replaying ", record.string(), " (", script.lines.size(), " lines)");
    // The script is moved from here, so the log line above has to read its line count first.
    auto* replay = self->Add<MatchReplay>(std::move(script), *client, 1.0, record.string());
    replay->endAtLeave = true;
    self->Follow(replay);
    if (auto summary = MatchRecorder::Summarize(record)) self->SetRoomCode(summary->matchId);
    // Started last, when both pointers already lead to the replay's client.
    self->replay_->Play();
    return true;
}

HistoryReplay::HistoryReplay() : ReplayOverlay("HistoryReplay") {}

void HistoryReplay::Close() {
    if (closed_) return;
    // Set before Restore and Destroy, so a second Close does nothing and OnDestroy does not put
    // the pointers back again.
    closed_ = true;
    Restore();
    Destroy();
}

// The order matters: the replay goes first, as it feeds the client; then the screens and the
// looping sound; then the pointers and the client. The covered screens come back last, when the
// live client is in place again.
void HistoryReplay::Restore() {
    if (replay_) replay_->Destroy();
    replay_ = nullptr;
    auto* mm = MainMenuController::instance;
    if (mm)
        for (int l = 0; l < kScreenLayerCount; ++l) mm->DestroyScreen(static_cast<ScreenLayer>(l));
    if (auto* sm = SoundManager::instance; sm && replayClient_)
        sm->StopLoopSound(SoundType::BoardGamePlaySound, replayClient_);
    // Put back only while it still leads to the replay's client, so a pointer changed in the
    // meantime is left alone.
    if (auto* gm = GlobalGameManager::instance; gm && gm->socketController == replayClient_)
        gm->socketController = liveClient_;
    if (L_SocketController::instance == replayClient_) L_SocketController::instance = liveInstance_;
    // Destroyed only after both pointers have left it, or they would dangle.
    if (replayClient_) replayClient_->Destroy();
    replayClient_ = nullptr;
    if (mm)
        for (MainMenuScreens s : covered_) mm->ShowScreen(s);
}

void HistoryReplay::OnDestroy() {
    // Torn down with the app: the pointers still go back.
    if (!closed_) {
        closed_ = true;
        // Only the pointers are put back here; unlike Restore, this shows no screens.
        if (auto* gm = GlobalGameManager::instance; gm && gm->socketController == replayClient_)
            gm->socketController = liveClient_;
        if (L_SocketController::instance == replayClient_)
            L_SocketController::instance = liveInstance_;
    }
}
