#pragma once
// The tournament being joined or played, built from one entry of the
// tournament list and the signed-in user's registration in it.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

struct TournamentSelected {
    std::string id;
    std::string registrationId;
    std::string gameTypeId;
    std::string duration;  // not sent by the server; stays empty
    std::string playerSize;
    std::string winningAmount;
    std::string entryFee;
    std::string status;
    std::string winnerId;
    std::string scheduledDate;
    std::string title;
    std::string playerType;
    std::int32_t registered_users_count = 0;

    // From a list entry and one of its "registered_users" elements (`registration`
    // may be null: then the registration id stays empty).
    static TournamentSelected FromEntry(const nlohmann::json& entry,
                                        const nlohmann::json* registration);
    nlohmann::json ToJson() const;
};
