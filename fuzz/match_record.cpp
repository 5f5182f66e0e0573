// Match records as a file on the phone may hold them: any text read as a record for a replay,
// summarized for the game history and paired with history rows. Beyond "no crash":
//   - the replay's lines are in time order, finite and within a week, and it stops at a line
//     only with a reason;
//   - a summary's end is a time a phone can have (from 1970 to the year 10000);
//   - a row of the record's own match, time and stake finds it when the record is the only
//     one of that match; paired by time and stake alone, a record goes to one row at most and
//     a row with two fitting records gets none.
#include "match/match_record.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "lobby/history_replay.h"
#include "match/match_replay.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "match_record: %s\n", what.c_str());
    std::abort();
}

const fs::path& Dir() {
    static const fs::path dir = [] {
        fuzz::SilenceLog();
        return fuzz::ScratchDir("record");
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path file = Dir() / "20261224T120000.000000Z-L.jsonl";
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

    const MatchRecordScript script = ReadMatchRecordFile(file);
    double last = 0;
    for (const RecordLine& l : script.lines) {
        if (!std::isfinite(l.t) || l.t < last || l.t > MatchRecorder::kMaxSeconds)
            Fail("a line at " + std::to_string(l.t) + " after " + std::to_string(last));
        last = l.t;
    }
    if (script.stoppedAt && script.why.empty()) Fail("stopped without a reason");

    const auto summary = MatchRecorder::Summarize(file);
    if (summary) {
        if (summary->client != "L_" && summary->client != "T_") Fail("a summary of no client");
        if (summary->ended < 0 || summary->ended > 253402300800)
            Fail("a summary ending at " + std::to_string(summary->ended));
        // The record's own match as the history lists it, and the same record twice.
        MatchRecordSummary record = *summary;
        record.userId = "42";
        history_replay::RowKey row;
        row.matchId = record.matchId;
        row.mode = record.mode;
        row.stake = 10;
        record.stake = "10";
        row.at = record.ended;
        const auto own = history_replay::Pair({row}, {record}, "42");
        if (own.size() != 1) Fail("a pairing of another length");
        if (record.client == "L_" && !record.matchId.empty() && own[0] != 0)
            Fail("the record's own match did not find it");
        if (history_replay::Pair({row}, {record, record}, "42") != std::vector<int>{-1})
            Fail("a match with two records offered one");
        row.matchId.clear();
        const auto byTime = history_replay::Pair({row, row}, {record}, "42");
        if (byTime.size() != 2 || (byTime[0] >= 0 && byTime[1] >= 0))
            Fail("one record offered to two rows by time");
        std::set<int> seen;
        for (int i : history_replay::Pair({row, row, row}, {record, record, record}, "42"))
            if (i >= 0 && !seen.insert(i).second) Fail("a record offered twice");
    }
    fs::remove(file);
    return 0;
}
