#pragma once
// The signed-in user's record. Text fields are absent until set (std::nullopt);
// numbers start at 0 and flags at false. The record never carries a password.
#include <cstdint>
#include <optional>
#include <string>

using OptText = std::optional<std::string>;

// The text of an optional field, "" when unset.
inline const std::string& TextOf(const OptText& t) {
    static const std::string empty;
    return t ? *t : empty;
}

struct PlayerGameDetails {
    OptText userId;
    OptText userName;
    OptText password;  // never filled by any flow
    OptText name;
    OptText avatarURL;
    OptText FrameUrl;
    OptText CountryURL;
    OptText referralCode;
    OptText userLevel;
    OptText countryName;
    OptText countryCode;
    float coins = 0;
    float velmoras = 0;
    float points = 0;
    std::int32_t rabit = 0;
    std::int32_t emoji = 0;
    std::int32_t time = 0;
    bool isSilverCardPurchased = false;
    bool isBronzeCardPurchased = false;
    bool isPlatinumCardPurchased = false;
    OptText registrationType;
    OptText gender;
    OptText dob;
    OptText panNo;
    OptText address;
    OptText mobileNo;
    OptText emailId;
    OptText token;
    OptText wallet;
    OptText mainBalance;
    OptText bonus;
    OptText winning;
    OptText kyc;

    bool IsSignedIn() const { return mobileNo && !mobileNo->empty(); }
};
