#pragma once
// The fixed texts of the help and information screens.
#include <span>

namespace referral {

struct Section {
    const char* heading;  // may be empty
    const char* body;
};

std::span<const Section> AboutUsText();
std::span<const Section> PrivacyPolicyText();
std::span<const Section> TermsText();
std::span<const Section> RefundText();

std::span<const Section> ClassicLudoHowTo();
std::span<const Section> QuickLudoHowTo();
std::span<const Section> TipsAndTricks();

std::span<const Section> TournamentRules();
std::span<const Section> GameplayRules();
std::span<const Section> PointsRules();

}  // namespace referral
