// The Hindi table: every entry has its Hindi, and the Hindi keeps what the code fills in or the
// label reads as markup, so no template loses a value and no tag shows as text.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "kit/language.h"

namespace {

std::multiset<std::string> All(const std::string& text, const std::regex& pattern) {
    std::multiset<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
         it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}

TEST(HindiTable, EveryEntryKeepsItsValuesMarkupAndLines) {
    const std::regex value(R"(\{[0-9]\})"), tag(R"(</?(b|size|color)[^>]*>)"), line("\n");
    const auto& table = kit::HindiTexts();
    ASSERT_GT(table.size(), 500u);
    for (const auto& [en, hi] : table) {
        const std::string english(en), hindi(hi);
        EXPECT_FALSE(hindi.empty()) << english;
        EXPECT_EQ(All(english, value), All(hindi, value)) << english;
        EXPECT_EQ(All(english, tag), All(hindi, tag)) << english;
        EXPECT_EQ(All(english, line).size(), All(hindi, line).size()) << english;
    }
}

TEST(HindiTable, TheLoanWordsOfPaymentsStayAsTheyAre) {
    // Players know these as they are; a Hindi spelling of them would read as something else.
    for (const char* word : {"KYC", "UPI", "GST", "TDS", "OTP"}) {
        for (const auto& [en, hi] : kit::HindiTexts()) {
            if (std::string(en).find(word) == std::string::npos) continue;
            EXPECT_NE(std::string(hi).find(word), std::string::npos) << en << " -> " << hi;
        }
    }
}

}  // namespace
