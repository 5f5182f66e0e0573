/*
 * Copies one tournament list entry into a record of plain texts and writes such a record out as
 * JSON. A missing field becomes an empty text, so an incomplete entry still gives a usable record.
 */
#include "tournament/tournament_selected.h"

#include <limits>

#include "net/json_util.h"

namespace js = net::json;
using nlohmann::json;

TournamentSelected TournamentSelected::FromEntry(const json& entry, const json* registration) {
    const auto text = [&entry](const char* key) { return js::MemberText(entry, key).value_or(""); };
    TournamentSelected t;
    t.id = text("id");
    // The registration id comes from the user's own element, not from the entry itself.
    if (registration)
        t.registrationId = js::MemberText(*registration, "registrationId").value_or("");
    t.gameTypeId = text("gameTypeId");
    t.playerSize = text("playerSize");
    t.winningAmount = text("winningAmount");
    t.entryFee = text("entryFee");
    t.status = text("status");
    t.winnerId = text("winnerId");
    t.scheduledDate = text("scheduledDate");
    t.title = text("title");
    t.playerType = text("playerType");
    const json* users = js::Member(entry, "registered_users");
    // Anything but an array leaves the count at 0. The size is capped before the cast so that it
    // fits 32 bits.
    if (users && users->is_array())
        t.registered_users_count = static_cast<std::int32_t>(
            std::min<std::size_t>(users->size(), std::numeric_limits<std::int32_t>::max()));
    return t;
}

// Writes the count of registered users but not their list, so FromEntry on this output would give
// a count of 0.
json TournamentSelected::ToJson() const {
    return {{"id", id},
            {"registrationId", registrationId},
            {"gameTypeId", gameTypeId},
            {"duration", duration},
            {"playerSize", playerSize},
            {"winningAmount", winningAmount},
            {"entryFee", entryFee},
            {"status", status},
            {"winnerId", winnerId},
            {"scheduledDate", scheduledDate},
            {"title", title},
            {"playerType", playerType},
            {"registered_users_count", registered_users_count}};
}
