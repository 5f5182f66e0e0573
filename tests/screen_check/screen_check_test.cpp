// Every screen, in every state a test reaches without a server, on every screen shape, keeps the
// rules of screen_rules.h. A case is one row of the screen table below (a screen, or one panel
// of it) in one state, at one shape, in one language:
//   empty   opened, nothing typed, every call answered with no data;
//   long    the calls answered with the longest values (long_answers.h), every field typed full;
//   error   as long, then the screen's main action refused with a long server message (a screen
//           without one opens with every call refused).
// With LUDO_SHOTS_DIR set each case also writes its frame there as SCREEN_STATE_WxH.png.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/screen_table.h"
#include "core/app_frame.h"
#include "core/global_game_manager.h"
#include "core/main_menu_controller.h"
#include "core/player_manager.h"
#include "core/prefs_manager.h"
#include "core/web_services.h"
#include "engine/sdl_renderer.h"
#include "engine/text.h"
#include "kit/language.h"
#include "kit/wallet_balance.h"
#include "lobby/player_finding.h"
#include "net/http_client.h"
#include "screen_check/english_texts.h"
#include "screen_check/long_answers.h"
#include "screen_check/screen_rules.h"
#include "support/signed_in_record.h"
#include "support/test_app.h"
#include "tournament/tournament_join.h"
#include "tournament/tournament_player_finding.h"
#include "tournament/tournament_rounds.h"
#include "tournament/tournaments.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/input.h"
#include "ui/input_field.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/theme.h"

namespace {

using S = MainMenuScreens;

// ---------------------------------------------------------------- the table of screens

struct Step {
    const char* tap = nullptr;    // a node to tap ("**/show_sign_up")
    const char* field = nullptr;  // or a field to type `text` into
    const char* text = nullptr;
};
Step Tap(const char* path) {
    return {path};
}
Step Type(const char* field, const char* text) {
    return {nullptr, field, text};
}

struct ScreenRow {
    S screen;
    const char* panel = "";        // which part of the screen the steps show ("" the first)
    std::vector<Step> steps = {};  // how a player gets there once it is open
    std::vector<Step> act = {};    // the main action, with good values, that the error
                                   // state has the server refuse
    // What no REST call brings (a game server's events, what the screen before passes on): put
    // on the open screen in the long and error states, `refused` in the error state.
    void (*fill)(eng::Node& screen, bool refused) = nullptr;
};

std::string LongRefusal() {
    return nlohmann::json::array({{{"message", screen_check::kLongMessage}}}).dump();
}

void FillTournaments(eng::Node& screen, bool refused) {
    auto* t = dynamic_cast<Tournaments*>(&screen);
    ASSERT_NE(t, nullptr);
    t->OnTournamentListStatusChange(nlohmann::json::parse(screen_check::kLongTourneyList));
    if (!refused) return;
    t->ShowWaitingScreen();
    t->GameErrorReturn(LongRefusal());
}

// The running tournament of the long list, as the list hands it on.
TournamentSelected LongTournament() {
    const auto list = nlohmann::json::parse(screen_check::kLongTourneyList);
    const auto& running = list["active"][0];
    return TournamentSelected::FromEntry(running, &running["registered_users"][0]);
}

void FillTournamentJoin(eng::Node& screen, bool refused) {
    auto* j = dynamic_cast<TournamentJoin*>(&screen);
    ASSERT_NE(j, nullptr);
    j->SetDataFromTournamentList(LongTournament());
    if (refused) j->GameErrorReturn(LongRefusal());
}

// The joined tournament handed on, and a full table of four with long names.
void FillTournamentFinding(eng::Node& screen, bool) {
    auto* f = dynamic_cast<TournamentPlayerFinding*>(&screen);
    ASSERT_NE(f, nullptr);
    f->ShowTournament(LongTournament());
    nlohmann::json players = nlohmann::json::array();
    for (const char* id : {"42", "7", "8", "9"})
        players.push_back({{"playerId", id}, {"playerName", screen_check::kLongName}});
    f->OnPlayerName(players);
    f->OnGameStart("VENKAT-2026-XYZ-1234567890");
}

// A full table of four with long names and a seven-figure prize, the room code and the countdown.
void FillPlayerFinding(eng::Node& screen, bool) {
    auto* f = dynamic_cast<PlayerFinding*>(&screen);
    ASSERT_NE(f, nullptr);
    nlohmann::json players = nlohmann::json::array();
    for (const char* id : {"42", "7", "8", "9"})
        players.push_back({{"playerId", id},
                           {"playerName", screen_check::kLongName},
                           {"winningAmount", "9999999.99"}});
    f->ShowTableOf(4);
    f->OnPlayerName(players);
    f->OnGameStart("17987654321098765");
    f->ShowCountdownTimer();
    f->SetCountdownText("00:59");
}

// Through to the next round, or out of it.
void FillNextRound(eng::Node& screen, bool refused) {
    auto* r = dynamic_cast<TournamentNextRound*>(&screen);
    ASSERT_NE(r, nullptr);
    if (refused)
        r->SetLoseData(LongTournament());
    else
        r->SetWinData(LongTournament());
}

const std::vector<ScreenRow>& Screens() {
    static const std::vector<ScreenRow> rows = {
        {S::Loading},
        {S::Login_SignUp_Otp,
         "signUp",
         {},
         {Type("**/mobileNoInput", "9876543210"), Type("**/emailInput", "meera@example.com"),
          Type("**/passwordInput", "secret12"), Tap("**/onclick_signUp")}},
        {S::Login_SignUp_Otp,
         "otp",
         {Type("**/mobileNoInput", "9876543210"), Type("**/passwordInput", "secret12"),
          Tap("**/onclick_signUp")},
         {Type("**/otpInputsArr[0]", "1"), Type("**/otpInputsArr[1]", "2"),
          Type("**/otpInputsArr[2]", "3"), Type("**/otpInputsArr[3]", "4"),
          Type("**/otpInputsArr[4]", "5"), Type("**/otpInputsArr[5]", "6"),
          Tap("**/confirmOTPBtn")}},
        {S::Login_SignUp_Otp,
         "login",
         {Tap("**/show_login_with_mobile")},
         {Type("**/mobileNoLoginInput", "9000000042"), Type("**/passwordLoginInput", "Secret@123"),
          Tap("**/onclick_login")}},
        {S::Login_SignUp_Otp,
         "forgotPassword",
         {Tap("**/show_login_with_mobile"), Tap("**/forget_password")},
         {Type("**/mobileNoForgotPWInput", "9000000042"), Tap("**/onclick_send_otp")}},
        {S::Dashboard},
        {S::ReferralConfirm},
        {S::ReferralInput, "", {}, {Type("**/referralCodeInput", "ABC12"), Tap("**/submit")}},
        {S::ReferralHistory},
        {S::Profile,
         "",
         {},
         {Type("**/emailInput", "venkatanarasimha.rajuvaripeta.subrahmanyam@example-mail.co.in"),
          Type("**/nameInput", "Meera Rao"), Tap("**/update")}},
        {S::KYC, "", {}, {Tap("**/submit")}},
        {S::GameHistory},
        {S::GameHistory, "tournaments", {Tap("**/tournamentHistoryToggle")}},
        {S::HelpDesk},
        {S::Wallet},
        {S::Settings, "", {}, {Tap("**/logout")}},
        {S::NameUpdate, "", {}, {Type("**/nameInput", "Meera"), Tap("**/update")}},
        {S::PrivacyPolicy},
        {S::AboutUs},
        {S::RefundNCancellations},
        {S::TermsNCondition},
        {S::GamePlayInstruction},
        {S::GamePlayInstruction, "quick", {Tap("**/classic_next_btn")}},
        {S::GamePlayInstruction, "tips", {Tap("**/classic_next_btn"), Tap("**/quick_next_btn")}},
        {S::QuitConfirm},
        {S::Rules},
        {S::QuickLudoSelection, "", {}, {Tap("**/play")}},
        {S::Leaderboard},
        {S::Leaderboard, "monthly", {Tap("**/monthlyOptionToggle")}},
        {S::ReferAndEarn},
        {S::PlayerFinding, "", {}, {}, FillPlayerFinding},
        {S::Winner},
        {S::ClassicLudoGamePlay},
        {S::ClassicLudoGamePlay, "chat", {Tap("**/chat")}},
        {S::Tournaments, "", {}, {}, FillTournaments},
        {S::Tournaments, "registered", {Tap("**/joinedToggle")}, {}, FillTournaments},
        {S::Tournaments, "finished", {Tap("**/finishedToggle")}, {}, FillTournaments},
        {S::TournamentJoin, "", {}, {}, FillTournamentJoin},
        {S::TournamentPlayerFinding, "", {}, {}, FillTournamentFinding},
        {S::TournamentNextRound, "", {}, {}, FillNextRound},
        {S::TournamentWinning},
        {S::TournamentGamePlay},
        {S::AddAmount, "", {}, {Type("**/amountInputField", "100"), Tap("**/add_amount")}},
        {S::WithdrawAmount,
         "",
         {},
         {Type("**/amountInputField", "100"), Tap("**/withdraw_amount")}},
        {S::WithdrawBankTransfer, "", {}, {Type("**/withdrawAmtInput", "250"), Tap("**/withdraw")}},
        {S::WithdrawUPI,
         "",
         {},
         {Type("**/withdrawAmtInput", "100"), Type("**/upiInput", "meera@upi"),
          Tap("**/withdraw")}},
        {S::BankDetails,
         "",
         {},
         {Type("**/accountNameTxt", "MEERA RAO"), Type("**/accountNoTxt", "123456789012"),
          Type("**/bankNameTxt", "State Bank of India"), Type("**/ifscCodeTxt", "SBIN0001234"),
          Type("**/branchAddressTxt", "MG Road"), Tap("**/submit")}},
        {S::TransactionHistory},
        {S::WithDrawHistory},
        {S::TDSDetails},
        {S::NoInternet},
        {S::GameCompleted},
    };
    return rows;
}

enum class State { Empty, Long, Error };
const char* StateName(State s) {
    return s == State::Empty ? "empty" : s == State::Long ? "long" : "error";
}

// The tall phone has a notch at the top and rounded corners at the bottom: output pixels they
// cut off.
struct Shape {
    int w, h;
    int cutTop = 0, cutBottom = 0;
};
constexpr Shape kShapes[] = {{720, 1280}, {1080, 2400, 132, 96}, {1000, 700}};

// The language the screens are shown in: Hindi texts are often longer than the English.
struct Language {
    const char* code;
    kit::Language language;
};
constexpr Language kLanguages[] = {{"en", kit::Language::English}, {"hi", kit::Language::Hindi}};

// ---------------------------------------------------------------- what may break a rule

// Each exception: the screen ("" any), the rule ("" any), a part of the node paths, and why it
// is fine. None today: every screen keeps every rule.
struct Exception {
    const char* screen;
    const char* rule;
    const char* path;
    const char* why;
};
constexpr std::array<Exception, 0> kExceptions{};

// Screens whose texts are not in the Hindi table yet: they show English there.
constexpr const char* kNotTranslated[] = {""};

bool NotTranslated(const std::string& screen) {
    for (const char* s : kNotTranslated)
        if (screen == s) return true;
    return false;
}

bool Excused(const std::string& screen, const screen_check::Problem& p) {
    // Every screen keeps clear of the cut-outs, laid out by content or not.
    if (p.rule == "cut-out") return false;
    for (const Exception& e : kExceptions) {
        if (*e.screen && screen != e.screen) continue;
        if (*e.rule && p.rule != e.rule) continue;
        if (p.paths.find(e.path) == std::string::npos) continue;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- one case

struct Case {
    const ScreenRow* row;
    State state;
    Shape shape;
    Language language;
};

std::string CaseName(const Case& c) {
    std::string s = MainMenuScreensName(c.row->screen);
    if (*c.row->panel) s += std::string("_") + c.row->panel;
    s += std::string("_") + StateName(c.state) + "_" + std::to_string(c.shape.w) + "x" +
         std::to_string(c.shape.h) + "_" + c.language.code;
    return s;
}

std::vector<Case> AllCases() {
    std::vector<Case> out;
    for (const ScreenRow& r : Screens())
        for (State st : {State::Empty, State::Long, State::Error})
            for (Shape sh : kShapes)
                for (Language l : kLanguages) out.push_back({&r, st, sh, l});
    return out;
}

// A value of the field's kind, longer than it holds.
const char* LongValueFor(const ui::InputField& f) {
    switch (f.ContentType()) {
        case ui::ContentType::IntegerNumber:
            return "98765432109876543210";
        case ui::ContentType::DecimalNumber:
            return "9999999.99";
        case ui::ContentType::Email:
            return "venkatanarasimha.rajuvaripeta.subrahmanyam@example-mail.co.in";
        case ui::ContentType::Password:
            return "Secret@1234567890Secret@1234567890";
        default:
            return screen_check::kLongName;
    }
}

void FillFields(eng::Node& n) {
    if (!n.IsVisible()) return;
    if (auto* f = dynamic_cast<ui::InputField*>(&n); f && f->IsInteractableInHierarchy()) {
        if (ui::Tap(f).ok) {
            f->SetText("");
            f->TypeText(LongValueFor(*f));
            f->EndEdit();
        }
        return;
    }
    for (std::size_t i = 0; i < n.ChildCount(); ++i) FillFields(*n.ChildAt(i));
}

// Every text drawn see-through, so the frame shows what is behind the texts.
void HideTexts(eng::Node& n, std::vector<std::pair<ui::Label*, eng::Color>>& hidden) {
    if (auto* l = dynamic_cast<ui::Label*>(&n)) {
        const eng::Color c = l->Color();
        hidden.push_back({l, c});
        l->SetColor({c.r, c.g, c.b, 0});
    }
    for (std::size_t i = 0; i < n.ChildCount(); ++i) HideTexts(*n.ChildAt(i), hidden);
}

// The app's own texts under `n` that the language's table lacks (texts from outside and texts
// without letters need none).
std::vector<std::pair<std::string, std::string>> Untranslated(eng::Node& n) {
    std::vector<std::pair<std::string, std::string>> out;
    if (auto* l = dynamic_cast<ui::Label*>(&n); l && l->IsAppText()) {
        const std::string& key = l->Source();
        if (!ui::HasTranslation(key)) out.push_back({n.Path(), key});
    }
    for (std::size_t i = 0; i < n.ChildCount(); ++i)
        for (auto& p : Untranslated(*n.ChildAt(i))) out.push_back(std::move(p));
    return out;
}

class ScreenCheck : public ::testing::TestWithParam<Case> {
  protected:
    testing_support::TestApp app;
    eng::SdlRenderer* renderer = nullptr;
    MainMenuController* menu = nullptr;
    enum class Answers { Nothing, Long, Refused } answers = Answers::Nothing;

    void Open(const Case& c) {
        setenv("LUDO_BASE_URL", "http://127.0.0.1", 1);
        kit::ShowLanguage(c.language.language);
        auto r = std::make_unique<eng::SdlRenderer>(nullptr, false, c.shape.w, c.shape.h);
        ASSERT_TRUE(r->Ok());
        renderer = r.get();
        app.E().SetRenderer(std::move(r));
        app.E().SetSafeArea(c.shape.cutTop, c.shape.cutBottom);
        PrefsManager::SetPlayerGameData(c.state == State::Empty ? testing_support::SignedInRecord()
                                                                : screen_check::LongRecord());
        auto screens = BuildScreenTable();
        if (c.row->screen != S::Dashboard)
            screens[static_cast<int>(S::Dashboard)] = [](MainMenuScreens) {
                return std::make_unique<eng::Node>("Dashboard");
            };
        StartAppFrame(app.Root(), screens);
        menu = MainMenuController::instance;
        ASSERT_NE(menu, nullptr);
        GlobalGameManager::playerToken = "tok-42";
        WebServices::instance->Client().AnswerWith([this](const net::HttpRequest& q) {
            net::HttpResponse out;
            const auto api = q.url.find(":3000/api");
            if (api == std::string::npos) {  // pictures
                out.isError = true;
                out.error = "no network";
                return out;
            }
            out.status = 200;
            const std::string path = q.url.substr(api + 9);
            if (answers == Answers::Refused)
                out.body = std::string(R"({"code":400,"errorMessage":")") +
                           screen_check::kLongMessage + R"(","message":")" +
                           screen_check::kLongMessage + "\"}";
            else if (answers == Answers::Long && !screen_check::LongAnswer(path).empty())
                out.body = screen_check::LongAnswer(path);
            else
                out.body = R"({"code":200,"data":[]})";
            return out;
        });
        app.Frame();
        // The balances as the dashboard's refresh leaves them (a stored record has none).
        if (c.state != State::Empty)
            kit::ApplyBalances(nlohmann::json::parse(
                screen_check::LongAnswer("/user/profile"))["data"]["userData"]);

        const bool actRefused = c.state == State::Error && !c.row->act.empty();
        answers = c.state == State::Empty                  ? Answers::Nothing
                  : c.state == State::Error && !actRefused ? Answers::Refused
                                                           : Answers::Long;
        menu->ShowScreen(c.row->screen);
        Settle(true);
        Run(c.row->steps);
        if (HasFatalFailure()) return;
        if (c.state != State::Empty && c.row->fill) {
            c.row->fill(*Screen(), c.state == State::Error);
            if (HasFatalFailure()) return;
            Settle(true);
        }
        if (c.state != State::Empty) {
            FillFields(*Screen());
            Settle();
        }
        if (actRefused) {
            answers = Answers::Refused;
            Run(c.row->act);
        }
    }

    void Run(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            eng::Node* n = Node(s.tap ? s.tap : s.field);
            ASSERT_NE(n, nullptr) << "no node " << (s.tap ? s.tap : s.field);
            auto* f = dynamic_cast<ui::InputField*>(n);
            if (f) f->SetText("");
            ASSERT_TRUE(ui::Tap(n).ok) << "cannot tap " << n->Path();
            if (s.field) {
                ASSERT_NE(f, nullptr) << n->Path() << " is no field";
                f->TypeText(s.text);
                f->EndEdit();
            }
            Settle();
        }
    }

    // A few frames; with `toRest`, on until what slides in has come to rest (after a tap, only
    // the few: a message shown then goes in a second or two).
    void Settle(bool toRest = false) {
        for (int f = 0; f < 6 || (toRest && app.E().tweens().Count() > 0 && f < 90); ++f)
            app.Frame();
    }
    // The edges rule: the case's last frame, drawn with the scene's own backdrop, beneath every
    // screen, in the colour no screen uses.
    std::vector<screen_check::Problem> EdgeProblems(const Case& c) {
        eng::Node* scene = app.Root().Find("MainDashboard");
        auto* beneath = scene ? dynamic_cast<ui::Image*>(scene->Child("Background")) : nullptr;
        if (!beneath) return {{"edges", "MainDashboard/Background", "no scene backdrop"}};
        beneath->ClearGradient();
        const auto& k = screen_check::kBeneath;
        beneath->SetColor(eng::Color::Rgb(k[0], k[1], k[2]));
        const auto frame = renderer->ReadFrame(true);
        return screen_check::CheckEdges(*frame, c.shape.cutTop, c.shape.h - c.shape.cutBottom);
    }
    eng::Node* Screen() const { return menu->ActiveScreenObject(GetParam().row->screen); }
    eng::Node* Node(const char* path) const {
        eng::Node* s = Screen();
        return s ? s->FindPath(path) : nullptr;
    }
};

TEST_P(ScreenCheck, KeepsTheRules) {
    if (!eng::TextFontAvailable()) GTEST_SKIP() << "no text font on this machine";
    const Case& c = GetParam();
    Open(c);
    if (HasFatalFailure()) return;
    eng::Node* screen = Screen();
    ASSERT_NE(screen, nullptr) << "the screen did not open";
    ui::RelayoutAll(app.Root());

    if (const char* dir = std::getenv("LUDO_SHOTS_DIR"); dir && *dir) {
        renderer->ReadFrame(true);
        renderer->Screenshot(std::string(dir) + "/" + CaseName(c) + ".png");
    }
    screen_check::Scene scene{app.Root(), *screen};
    scene.frame = renderer->ReadFrame(true);
    std::vector<std::pair<ui::Label*, eng::Color>> hidden;
    HideTexts(app.Root(), hidden);
    scene.ground = renderer->ReadFrame(true);
    for (auto& [l, color] : hidden) l->SetColor(color);
    scene.pixelScale = renderer->ViewScale();
    scene.safeTop = app.E().SafeAreaTop();
    scene.safeBottom = app.E().SafeAreaBottom();

    if (const char* dir = std::getenv("LUDO_TEXTS_DIR"); dir && *dir && c.shape.w == 720) {
        std::FILE* out = std::fopen((std::string(dir) + "/" + CaseName(c) + ".txt").c_str(), "w");
        std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
            if (auto* l = dynamic_cast<ui::Label*>(&n);
                l && (!l->Block().IsPlain() || l->IsAppText()))
                std::fprintf(out, "%s\t%s\n", n.Path().c_str(), l->Text().c_str());
            for (std::size_t i = 0; i < n.ChildCount(); ++i) walk(*n.ChildAt(i));
        };
        walk(*screen);
        std::fclose(out);
    }
    if (c.language.language == kit::Language::English && c.shape.w == 720) {
        std::string key = CaseName(c);
        key.resize(key.rfind("_720x1280"));
        if (const std::string diff = screen_check::EnglishTexts::Get().Check(key, *screen);
            !diff.empty())
            ADD_FAILURE()
                << key << ": the English differs from " << screen_check::EnglishTexts::kFile << diff
                << "\n(meant so? LUDO_TEXTS_GOLDEN=update "
                   "build/debug/tests/screen_check/screen_check_tests --gtest_filter='*_en')";
    }
    const std::string name = MainMenuScreensName(c.row->screen);
    if (c.language.language != kit::Language::English && !NotTranslated(name))
        for (const auto& [path, text] : Untranslated(*screen))
            ADD_FAILURE() << CaseName(c) << ": untranslated: " << path << ": \"" << text
                          << "\" has no entry in src/kit/texts_hi.cpp";
    std::vector<screen_check::Problem> problems = screen_check::Check(scene);
    for (auto& p : EdgeProblems(c)) problems.push_back(std::move(p));
    for (const auto& p : problems)
        if (!Excused(name, p))
            ADD_FAILURE() << CaseName(c) << ": " << p.rule << ": " << p.paths << ": " << p.detail;
    GlobalGameManager::playerToken.clear();
    kit::ShowLanguage(kit::Language::English);
}

// The overlap rule: a text drawn over a button it is no part of is found, and so is one with a
// bare button drawn over it (a card's tap area laid over its texts); the same text under a card
// drawn over both (a sheet over the table) does not show, so it is not.
TEST(ScreenRules, TextOverAButtonCountsUnlessSomethingDrawnAboveCoversIt) {
    testing_support::TestApp app;
    auto* screen = app.Root().Add<eng::Node>("Screen");
    ui::Stretch(screen);
    ui::MakeLabel(screen, "strayBelow", "a line under a tap area", {120, 260, 300, 40}, 24);
    auto* area = screen->Add<ui::Button>("area");
    ui::Place(area, {100, 240, 400, 80});
    area->SetOnClick([] {});
    ui::MakeButton(screen, "go", "GO", {100, 100, 300, 100});
    ui::MakeLabel(screen, "stray", "a stray line", {120, 120, 200, 40}, 24);
    auto overlaps = [&] {
        int n = 0;
        for (const auto& p : screen_check::Check({app.Root(), *screen}))
            n += p.rule == "overlap" && p.paths.find("stray") != std::string::npos;
        return n;
    };
    ui::RelayoutAll(app.Root());
    EXPECT_EQ(overlaps(), 2);
    auto* sheet = ui::MakePanel(screen, "Sheet", {0, 0, 720, 400});
    sheet->blocksInput = true;
    ui::MakeButton(sheet, "send", "SEND", {100, 100, 300, 100});
    ui::RelayoutAll(app.Root());
    EXPECT_EQ(overlaps(), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenCheck, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& i) { return CaseName(i.param); });

}  // namespace
