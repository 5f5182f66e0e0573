// The Hindi table: every entry has its Hindi, and the Hindi keeps what the code fills in or the
// label reads as markup, so no template loses a value and no tag shows as text. Every text the
// screens are written with has its entry, and every entry is a text some screen still shows: the
// sources are read for the literals that reach a label, a button, a field's placeholder or a
// message, and for the sentences and captions kept in tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "kit/language.h"
#include "support/source_texts.h"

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

TEST(HindiTable, NumbersAndTheRupeeSignStayAsTheEnglishHasThem) {
    // Amounts and counts read the same in both languages: the same digits (never Devanagari
    // ones) and the rupee sign. Only the places of a result are words in Hindi.
    const std::regex digits("[0-9]+"), rupee("\xE2\x82\xB9");
    const std::set<std::string> ordinals = {"1st", "2nd", "3rd", "4th"};
    for (const auto& [en, hi] : kit::HindiTexts()) {
        const std::string english(en), hindi(hi);
        if (!ordinals.count(english)) {
            EXPECT_EQ(All(english, digits), All(hindi, digits)) << english << " -> " << hindi;
        }
        EXPECT_EQ(All(english, rupee).size(), All(hindi, rupee).size()) << english;
        for (char last = '\xA6'; last != '\xB0'; ++last)  // U+0966..U+096F
            EXPECT_EQ(hindi.find(std::string("\xE0\xA5") + last), std::string::npos) << hindi;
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

namespace fs = std::filesystem;
using source_texts::Literal;

// The calls that show their argument as one of the app's texts, and which argument it is.
struct TextArg {
    const char* call;
    int arg;
};
constexpr TextArg kTextArgs[] = {
    {"SetText", 0},
    {"SetCaption", 0},
    {"SetPlaceholder", 0},
    {"Fmt", 0},
    {"Tr", 0},
    {"Add<Label>", 1},
    {"MakeLabel", 2},
    {"MakeButton", 2},
    {"MakeInput", 2},
    {"MakeToggle", 2},
    {"MakeEmptyNote", 2},
    {"MakeTab", 2},
    {"PrimaryButton", 2},
    {"SecondaryButton", 2},
    {"Link", 2},
    {"Caption", 1},
    {"Text", 2},
    {"Field", 2},
    {"PasswordField", 2},
    {"Titles", 1},
    {"Titles", 2},
    {"Header", 2},
    {"ListRow", 2},
    {"ShowMessage", 2},
    {"ShowProblem", 2},
    {"BuildDialog", 3},
    {"BuildDialog", 5},
    {"BalanceFigure", 2},
    {"FigureLine", 2},
    {"ShowSelfPanelMessage", 0},
    {"SetTempInfoText", 0},
    {"SetGameTimerText", 0},
    {"ShowError", 0},
    {"PlayerAddedReturn", 0},
    {"SDL_ShowSimpleMessageBox", 2},
};

// Where a literal is never a text: log lines, and arguments that name things for the log or
// for another program.
constexpr const char* kLogCalls[] = {"Info", "Warn", "Error", "Debug"};
constexpr const char* kNotTextFields[] = {"logTag"};
// (a quiet fetch's last argument is its log tag)
constexpr TextArg kNotTextArgs[] = {
    {"RefreshBalances", 2}, {"getenv", 0}, {"locate_zone", 0}, {"Fetch", 3}, {"FetchList", 3}};

// The folders of the screens, where a sentence or a caption in a table is a text even when no
// call above takes it directly.
constexpr const char* kScreenFolders[] = {"account", "kit",        "lobby", "referral",
                                          "table",   "tournament", "wallet"};

// Literals of the screen folders that look like texts and are not: each with its reason.
struct NotAText {
    const char* text;
    const char* why;
};
constexpr NotAText kNotTexts[] = {
    {"Amount in ", "joined with the rupee sign: \"Amount in \xE2\x82\xB9\" has the entry"},
    {"My Subject", "the help desk e-mail's subject, read by the support team"},
    {"Hi,\r\nPlease provide ...", "the help desk e-mail's body, read by the support team"},
};

// The toolkit's own screen (--test-screen, for the console's tests): no player sees it.
constexpr const char* kNotShownFiles[] = {"src/app/test_screen.cpp"};

// Hindi entries whose English the code puts together from pieces (a rupee sign, a suffix).
constexpr const char* kBuiltFromPieces[] = {
    "Cash (\xE2\x82\xB9)",
    "Bonus (\xE2\x82\xB9)",
    "TDS (\xE2\x82\xB9)",
    "Amount (\xE2\x82\xB9)",
    "Amount in \xE2\x82\xB9",
    "1st",
    "2nd",
    "3rd",
    "4th",
};

template <class T, std::size_t N>
bool Holds(const T (&list)[N], std::string_view name) {
    for (const T& x : list)
        if (name == x) return true;
    return false;
}

bool Matches(const source_texts::Call& c, const TextArg& a) {
    return c.name == a.call && c.arg == a.arg;
}

bool HasWord(std::string_view t) {
    int run = 0;
    for (char c : t) {
        run = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? run + 1 : 0;
        if (run >= 2) return true;
    }
    return false;
}

// A sentence (words with a space between) or a caption in capitals, not an address, a path,
// a piece of JSON or a format.
bool LooksLikeText(std::string_view t) {
    if (!HasWord(t)) return false;
    if (t.find("://") != std::string_view::npos || t.find('%') != std::string_view::npos ||
        t.find("\":") != std::string_view::npos || t.front() == '{' || t.front() == '[')
        return false;
    bool capitals = true;
    for (char c : t)
        if (!((c >= 'A' && c <= 'Z') || c == ' ' || c == '!' || c == '?' || c == '.' || c == '\''))
            capitals = false;
    if (capitals) return true;
    // Two words or more.
    int words = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= t.size(); ++i)
        if (i == t.size() || t[i] == ' ' || t[i] == '\n') {
            words += HasWord(t.substr(start, i - start));
            start = i + 1;
        }
    return words >= 2;
}

// The literals a file shows as texts.
std::vector<Literal> TextsOf(const std::string& source, bool screenFolder) {
    std::vector<Literal> out;
    for (Literal& l : source_texts::Literals(source)) {
        if (!HasWord(l.text) || l.compared || Holds(kNotTextFields, l.field)) continue;
        bool logged = false, notText = false;
        for (const auto& c : l.calls) {
            logged = logged || Holds(kLogCalls, c.name);
            for (const TextArg& a : kNotTextArgs) notText = notText || Matches(c, a);
        }
        if (logged || notText) continue;
        bool text = false;
        if (!l.calls.empty())
            for (const TextArg& a : kTextArgs) text = text || Matches(l.calls.front(), a);
        if (!text && screenFolder && LooksLikeText(l.text)) {
            text = true;
            for (const NotAText& n : kNotTexts) text = text && l.text != n.text;
        }
        if (text) out.push_back(std::move(l));
    }
    return out;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every source of the app but the Hindi table, by its path from the source folder.
std::map<std::string, std::string> AppSources() {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator("src")) {
        const fs::path& p = e.path();
        if (!e.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h")) continue;
        if (p.filename() == "texts_hi.cpp" || Holds(kNotShownFiles, p.generic_string())) continue;
        out.emplace(p.generic_string(), ReadFile(p));
    }
    return out;
}

bool InScreenFolder(const std::string& path) {
    for (const char* folder : kScreenFolders)
        if (path.rfind(std::string("src/") + folder + "/", 0) == 0) return true;
    return false;
}

TEST(SourceTexts, FindsTheTextsALabelShowsAndNothingElse) {
    // (not "cpp": clang-format would lay the sample out anew)
    const char* source = R"src(
#include "ui/label.h"
void Build(Screen* s, kit::Form& f) {
    th::MakeLabel(s, "Title", "Sound", {0, 0, 10, 10});   // a name, then the text
    s->Add<ui::Label>("Note", "Coming" " soon");
    f.PrimaryButton(col, "go", "PLAY\xC2\xA0NOW");
    label->SetText(done ? "KYC VERIFIED" : "COMPLETE KYC");
    label->SetText(ui::Fmt("Won {0} of {1}", {std::to_string(won), "x"}));
    if (status == "Yes") eng::Log::Info("profile: ", "the phone's language is set");
    constexpr kit::FailureTexts kTexts{{"Error in Withdraw", 1.5}, {}, {}};
    Send(this, {.logTag = "bank account"});
    const long n = 10'000;  // 'x'
    label->SetText(std::string(R"(raw "text")"));
}
)src";
    std::vector<std::string> found;
    for (const Literal& l : TextsOf(source, true)) found.push_back(l.text);
    EXPECT_EQ(found, (std::vector<std::string>{"Sound", "Coming soon", "PLAY\xC2\xA0NOW",
                                               "KYC VERIFIED", "COMPLETE KYC", "Won {0} of {1}",
                                               "Error in Withdraw", "raw \"text\""}));
    // Outside the screens' folders only the calls count.
    found.clear();
    for (const Literal& l : TextsOf(source, false)) found.push_back(l.text);
    EXPECT_EQ(found, (std::vector<std::string>{"Sound", "Coming soon", "PLAY\xC2\xA0NOW",
                                               "KYC VERIFIED", "COMPLETE KYC", "Won {0} of {1}"}));
    EXPECT_EQ(source_texts::Literals(source).back().line, 13);
}

TEST(HindiTable, EveryTextOfTheScreensHasItsHindi) {
    const ui::TextTable& hindi = kit::HindiTexts();
    std::set<std::string> reported;
    int texts = 0;
    for (const auto& [path, source] : AppSources())
        for (const Literal& l : TextsOf(source, InScreenFolder(path))) {
            ++texts;
            if (hindi.count(l.text) || !reported.insert(l.text).second) continue;
            ADD_FAILURE() << path << ":" << l.line << ": \"" << l.text
                          << "\" has no entry in src/kit/texts_hi.cpp";
        }
    EXPECT_GT(texts, 500) << "the sources were not read (run from the source folder)";
}

TEST(HindiTable, EveryEntryIsATextTheAppStillShows) {
    // An entry whose English is nowhere in the sources was left behind when a screen's English
    // changed: the new English has no Hindi, or the entry is dead.
    std::set<std::string> literals;
    for (const auto& [path, source] : AppSources())
        for (Literal& l : source_texts::Literals(source)) literals.insert(std::move(l.text));
    ASSERT_GT(literals.size(), 1000u) << "the sources were not read (run from the source folder)";
    for (const auto& [english, hindi] : kit::HindiTexts()) {
        const std::string en(english);
        if (!literals.count(en) && !Holds(kBuiltFromPieces, en))
            ADD_FAILURE() << "\"" << en << "\" (" << hindi << ") is no text of the app";
    }
}

}  // namespace
