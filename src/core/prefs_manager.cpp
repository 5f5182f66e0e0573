/*
 * Turns the user record into JSON text under one store key and back again. Saving goes through
 * ToJson; loading goes from the store through FromJson, which reads each text member with AsText.
 * An unset text field is written as "" and comes back set but empty, so code using a loaded record
 * has to test for emptiness as well as presence, as IsSignedIn does.
 */
#include "core/prefs_manager.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "net/json_parse.h"
#include "net/json_util.h"

using nlohmann::ordered_json;

const char* PrefsKeyName(PrefsKey key) {
    switch (key) {
        case PrefsKey::PlayerGameData:
            return "PlayerGameData";
        case PrefsKey::RoomData:
            return "RoomData";
    }
    return "";
}

std::string PrefsManager::ToJson(const PlayerGameDetails& d) {
    // ordered_json keeps insertion order, so the order of the calls below is the member order of
    // the stored text.
    ordered_json j;
    auto t = [&](const char* name, const OptText& v) { j[name] = TextOf(v); };
    t("userId", d.userId);
    t("userName", d.userName);
    t("password", std::nullopt);  // the record never carries a password, even if a caller set one
    t("name", d.name);
    t("avatarURL", d.avatarURL);
    t("FrameUrl", d.FrameUrl);
    t("CountryURL", d.CountryURL);
    t("referralCode", d.referralCode);
    t("userLevel", d.userLevel);
    t("countryName", d.countryName);
    t("countryCode", d.countryCode);
    j["coins"] = d.coins;
    j["velmoras"] = d.velmoras;
    j["points"] = d.points;
    j["rabit"] = d.rabit;
    j["emoji"] = d.emoji;
    j["time"] = d.time;
    j["isSilverCardPurchased"] = d.isSilverCardPurchased;
    j["isBronzeCardPurchased"] = d.isBronzeCardPurchased;
    j["isPlatinumCardPurchased"] = d.isPlatinumCardPurchased;
    t("registrationType", d.registrationType);
    t("gender", d.gender);
    t("dob", d.dob);
    t("panNo", d.panNo);
    t("address", d.address);
    t("mobileNo", d.mobileNo);
    t("emailId", d.emailId);
    t("token", d.token);
    t("wallet", d.wallet);
    t("mainBalance", d.mainBalance);
    t("bonus", d.bonus);
    t("winning", d.winning);
    t("kyc", d.kyc);
    return net::json::Dump(j);
}

namespace {
// A member "as text": a string as it is, anything else (numbers, flags, objects,
// arrays) as its JSON text exactly as stored, so 18446744073709551615 stays that.
OptText AsText(const nlohmann::json& j, const net::MemberTextMap& stored, const char* name,
               bool nullIsEmpty) {
    auto it = j.find(name);
    if (it == j.end()) return std::nullopt;
    if (it->is_null()) return nullIsEmpty ? OptText("") : std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    // The stored spelling is preferred because parsing can lose it: a balance written as 10.50
    // would be dumped again as 10.5. Dump serves only when the map has no entry for the name.
    auto text = stored.find(name);
    return text != stored.end() ? text->second : net::json::Dump(*it);
}
}  // namespace

std::unique_ptr<PlayerGameDetails> PrefsManager::FromJson(const std::string& text) {
    auto d = std::make_unique<PlayerGameDetails>();
    // Empty text means nothing is stored yet. It gives a blank record rather than null, and with
    // mobileNo unset that record counts as signed out.
    if (text.empty()) {
        d->userId = "";
        d->userName = "";
        return d;
    }
    nlohmann::json j = net::ParseJson(text);
    // Valid JSON of another kind, such as an array, is refused like a failed parse.
    if (j.is_discarded() || !j.is_object()) return nullptr;
    // If the raw member texts cannot be had, the map is empty and AsText falls back to dumping the
    // parsed values.
    const net::MemberTextMap stored = net::MemberTexts(text).value_or(net::MemberTextMap{});
    auto t = [&](const char* name, bool nullIsEmpty = false) {
        return AsText(j, stored, name, nullIsEmpty);
    };
    d->userId = t("userId");
    d->userName = t("userName");
    d->mobileNo = t("mobileNo");
    // emailId alone turns a JSON null into ""; for the other members null means unset.
    d->emailId = t("emailId", true);
    d->name = t("name");
    d->token = t("token");
    d->avatarURL = t("avatarURL");
    d->registrationType = t("registrationType");
    d->wallet = t("wallet");
    d->bonus = t("bonus");
    d->winning = t("winning");
    d->kyc = t("kyc");
    return d;
}

void PrefsManager::SetPlayerGameData(const PlayerGameDetails& dataToAssign) {
    eng::Engine::Get().store().Set(PrefsKeyName(PrefsKey::PlayerGameData), ToJson(dataToAssign));
}

void PrefsManager::DeletePlayerData() {
    eng::Engine::Get().store().Delete(PrefsKeyName(PrefsKey::PlayerGameData));
}

std::unique_ptr<PlayerGameDetails> PrefsManager::GetPlayerData() {
    auto& store = eng::Engine::Get().store();
    const char* key = PrefsKeyName(PrefsKey::PlayerGameData);
    // A missing key reads as "", which FromJson accepts, so a first start does not reach the
    // warning below; only text that fails to parse as an object does.
    std::string text = store.GetOr(key, "");
    auto record = FromJson(text);
    if (!record) {
        store.KeepAside(key, "not a readable user record");
        eng::Log::Warn("user record: stored value unreadable; starting signed out");
    }
    return record;
}
