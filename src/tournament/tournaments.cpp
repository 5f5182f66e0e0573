/*
 * Runs the tournament list screen. Init and Reload ask the tournament client for the list; the
 * answer arrives later in OnTournamentListStatusChange, which fills rows_ for the tab that is on
 * at that moment, then renews the start prompt and the timer that asks again. The list views are
 * told only how many rows there are, so rows_ and the counts must change together. The toggles
 * themselves hold the chosen tab and filter. Registering and joining put a waiting panel over the
 * list, and the client's messages are written into it.
 */
#include "tournament/tournaments.h"

#include <utility>

#include "core/global_game_manager.h"
#include "core/player_manager.h"
#include "engine/log.h"
#include "kit/list.h"
#include "kit/server_time.h"
#include "kit/wallet_balance.h"
#include "match/l_socket_controller.h"
#include "net/json_util.h"
#include "tournament/t_socket_controller.h"
#include "tournament/tournament_join.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/list_view.h"
#include "ui/scroll_view.h"
#include "ui/toggle.h"

namespace js = net::json;
using nlohmann::json;

namespace {

T_SocketController* Client() {
    auto* gm = GlobalGameManager::instance;
    return gm ? gm->tournamentSocketController : nullptr;
}

// The tournament client, switched on when it was off.
T_SocketController* ClientOn() {
    // Used where the screen opens or registers. Reload uses Client() instead and so does not bring
    // back a client that was switched off.
    auto* c = Client();
    if (c && !c->IsOn()) c->SwitchOn();
    return c;
}

bool IsOn(const ui::Toggle* t) {
    return t && t->IsOn();
}

// A missing member, one that is not an array and an empty array all give null, so a non-null
// result has at least one entry.
const json* ListOf(const json& a, const char* key) {
    const json* l = js::Member(a, key);
    return l && l->is_array() && !l->empty() ? l : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- row countdown

void TournamentsItem::TimerStart(tournament::Instant tournDateTime, std::int32_t totalSeconds,
                                 ui::Label* startsTMPTemp, tournament::Instant serverCurrentTime) {
    ResumeTimer(tournDateTime, totalSeconds, startsTMPTemp, serverCurrentTime, 1.0);
}

void TournamentsItem::ResumeTimer(tournament::Instant tournDateTime, std::int64_t seconds,
                                  ui::Label* startsTMPTemp, tournament::Instant serverCurrentTime,
                                  double firstWait) {
    StartRoutine(
        TournamentStartTimer(tournDateTime, seconds, startsTMPTemp, serverCurrentTime, firstWait));
}

// `seconds` sets only how many ticks run; the text comes from the distance between `current` and
// `start`. The two agree as long as the caller passes the seconds between those same instants.
eng::Routine TournamentsItem::TournamentStartTimer(tournament::Instant start, std::int64_t seconds,
                                                   ui::Label* label, tournament::Instant current,
                                                   double firstWait) {
    using tournament::SpanText;
    using tournament::WholeSecondsBetween;
    // The server's clock as it was when the list came, advanced by real seconds.
    for (std::int64_t i = seconds < 0 ? -seconds : seconds; i > 0; --i) {
        if (label) label->SetText(SpanText(WholeSecondsBetween(current, start)));
        // Hands out firstWait once and leaves 1.0 for the later turns: with 3 seconds left and a
        // first wait of 0.4, the waits are 0.4, 1 and 1.
        co_await eng::WaitRealtime(std::exchange(firstWait, 1.0));
        current += std::chrono::seconds(1);
    }
    if (label) label->SetText(SpanText(WholeSecondsBetween(current, start)));
    // Lets the final figure stand for a frame before the label is emptied.
    co_await eng::NextFrame();
    if (callFrom == "upcoming" || callFrom == "registered") {
        if (regButton) regButton->SetOnClick(nullptr);
        if (label) label->SetText("");
    }
}

// ---------------------------------------------------------------- screen

Tournaments::Tournaments() : Screen("Tournaments") {}

// The builder must have set the toggles and views before this runs. The list is requested last,
// when the tab and filter that the reply handler reads are already chosen.
void Tournaments::Init() {
    kit::FollowBalances(this, [this] {
        if (mainBalanceText) mainBalanceText->SetOutsideText(kit::Rupees(kit::WalletFigure()));
    });
    // Back from a tournament its fee and prize are in the server's figures only.
    kit::RefreshBalances(this, &balance_, "tournaments balance");
    // Set without notifying, so OnToggleValueChanged does not run and send a request of its own
    // besides the one below.
    if (upcomingToggle) upcomingToggle->SetIsOnWithoutNotify(true);
    if (allToggle) allToggle->SetIsOnWithoutNotify(true);
    ShowList(upcomingScrollView);
    if (auto* c = ClientOn()) c->SendGetTourneyList();
}

void Tournaments::OnDestroy() {
    // Leaving for the tournaments ends any classic match connection still set up.
    if (auto* classic = L_SocketController::instance) classic->SocketClose();
    Screen::OnDestroy();
}

// Only "back" switches the tournament client off; the wallet and the rules leave it as it is.
void Tournaments::OnClickOnButton(const std::string& buttonName) {
    if (buttonName == "back") {
        kit::PlayButtonSound();
        if (auto* c = Client()) c->SwitchOff();
        kit::ShowScreen(MainMenuScreens::Dashboard);
    } else if (buttonName == "wallet") {
        kit::PlayButtonSound();
        kit::ShowScreen(MainMenuScreens::Wallet);
    } else if (buttonName == "rules") {
        kit::PlayButtonSound();
        kit::ShowScreen(MainMenuScreens::Rules);
    }
}

// A call for a toggle that is now off matches no branch that acts, so when one tab replaces
// another only the newly chosen one does anything.
void Tournaments::OnToggleValueChanged(const std::string& toggleName) {
    struct Tab {
        const char* name;
        ui::Toggle* toggle;
        ui::ScrollView* view;  // top tabs only
    };
    const Tab top[] = {{"upcoming", upcomingToggle, upcomingScrollView},
                       {"joined", joinedToggle, joinedScrollView},
                       {"finished", finishedToggle, finishedScrollView}};
    for (const Tab& t : top) {
        if (toggleName != t.name || !IsOn(t.toggle)) continue;
        kit::PlayButtonSound();
        // Choosing a top tab also resets the filter to "all". With "all" already on, the reload is
        // done here. Otherwise, say "joined" is tapped while "2players" is on, switching "all" on
        // brings a second call with "all", which clears the rows, shows the joined list and
        // reloads.
        if (IsOn(allToggle)) {
            ClearRows();
            ShowList(t.view);
            Reload();
        } else if (allToggle) {
            allToggle->SetIsOn(true);  // its own handler reloads
        }
        return;
    }
    const Tab filters[] = {{"all", allToggle, nullptr},
                           {"2players", players2Toggle, nullptr},
                           {"4players", players4Toggle, nullptr}};
    for (const Tab& t : filters) {
        if (toggleName != t.name || !IsOn(t.toggle)) continue;
        kit::PlayButtonSound();
        // Rows go at once, so those of the old filter are not shown while the new list is on its
        // way.
        ClearRows();
        ShowListOfTopTab();
        Reload();
        return;
    }
    // "singleWinner" and "multiWinner" have no effect of their own.
}

// Each filter drops only the other table size: under "2players" an entry of type "4" goes, while
// one with a missing or different type stays under both filters.
bool Tournaments::FilterKeeps(const json& entry) const {
    const auto type = js::MemberText(entry, "playerType");
    if (IsOn(players2Toggle)) return type != "4";
    if (IsOn(players4Toggle)) return type != "2";
    return true;
}

// Empties the rows and the views' counts together; a count left standing would refer to rows that
// no longer exist.
void Tournaments::ClearRows() {
    ui::ListView* lists[3] = {upcomingContent, joinedContent, finishedContent};
    for (int k = 0; k < 3; ++k) {
        rows_[k].clear();
        if (lists[k]) lists[k]->SetCount(0);
    }
}

// Shows the given view and hides the other two; a null `view` hides all three.
void Tournaments::ShowList(ui::ScrollView* view) {
    for (ui::ScrollView* v : {upcomingScrollView, joinedScrollView, finishedScrollView})
        if (v) v->SetActive(v == view);
}

void Tournaments::ShowListOfTopTab() {
    if (IsOn(upcomingToggle))
        ShowList(upcomingScrollView);
    else if (IsOn(joinedToggle))
        ShowList(joinedScrollView);
    else if (IsOn(finishedToggle))
        ShowList(finishedScrollView);
}

void Tournaments::Reload() {
    if (auto* c = Client()) c->SendGetTourneyList();
}

// Rebuilds only the list whose tab is on, so a change of tab needs a new request. The empty note,
// the prompt and the watch follow for every reply; the last two read the whole reply, whatever the
// tab or filter.
void Tournaments::OnTournamentListStatusChange(const json& a) {
    using Origin = TournamentsItem::callFromEnum;
    // Stays empty when the time is missing or unreadable: rows are still built, but WatchForStart
    // then sets no timer.
    std::optional<tournament::Instant> now;
    if (auto text = js::MemberText(a, "currentTime")) now = kit::ReadServerTime(*text);
    if (!now) eng::Log::Warn("tournaments: unreadable \"currentTime\", no countdowns");
    const std::string self = SignedInUserId();
    // The user's own registrations in an entry.
    const auto own = [&self](const json& entry) {
        // The pointers lead into the reply `a`, so they hold only while this handler runs.
        std::vector<const json*> out;
        const json* users = js::Member(entry, "registered_users");
        // Without the check for an empty `self`, a blank "userId" would count as the player's own.
        if (!users || !users->is_array() || self.empty()) return out;
        for (const json& r : *users)
            if (js::MemberText(r, "userId") == self) out.push_back(&r);
        return out;
    };

    const auto show = [this](int k, ui::ListView* list) {
        // Called once the rows are complete, so the view's count matches what rows_ holds.
        if (list) list->SetCount(rows_[k].size());
    };
    if (const json* list = ListOf(a, "upcomming"); list && IsOn(upcomingToggle)) {
        ClearRows();
        ShowList(upcomingScrollView);
        if (noTournamentText) noTournamentText->SetActive(false);
        for (const json& entry : *list)
            if (entry.is_object() && FilterKeeps(entry))
                rows_[0].push_back(RowFor(entry, Origin::upcoming, now, nullptr));
        show(0, upcomingContent);
    }
    if (const json* list = ListOf(a, "active"); list && IsOn(joinedToggle)) {
        ClearRows();
        ShowList(joinedScrollView);
        if (noTournamentText) noTournamentText->SetActive(false);
        for (const json& entry : *list) {
            if (!entry.is_object() || !FilterKeeps(entry)) continue;
            // One row per registration, not per tournament: a player registered twice in an entry
            // gets two rows, each with its own registration id to join with.
            for (const json* r : own(entry)) {
                const TournamentSelected ts = TournamentSelected::FromEntry(entry, r);
                rows_[1].push_back(RowFor(entry, Origin::registered, now, &ts));
            }
        }
        show(1, joinedContent);
    }
    if (const json* list = ListOf(a, "finished"); list && IsOn(finishedToggle)) {
        ClearRows();
        ShowList(finishedScrollView);
        if (noTournamentText) noTournamentText->SetActive(false);
        for (const json& entry : *list) {
            if (!entry.is_object() || !FilterKeeps(entry)) continue;
            // Again one row per own registration, but without the registration itself, as nothing
            // is joined from a finished row.
            for (std::size_t k = own(entry).size(); k > 0; --k)
                rows_[2].push_back(RowFor(entry, Origin::finished, now, nullptr));
        }
        show(2, finishedContent);
    }
    // Has to follow the SetCount calls above, because it judges emptiness by the views' counts.
    ShowEmptyNoteWithoutRows();
    OfferStartedTournament(a);
    WatchForStart(a, now);
}

namespace {
// Registrations whose start prompt the player put aside ("LATER"), for the app's run.
std::set<std::string>& PutAside() {
    static std::set<std::string> ids;
    return ids;
}
}  // namespace

// Takes the first entry of "active" with status "1" that holds a usable registration of the
// player's. The result replaces started_ even when nothing is found, so an earlier offer does not
// outlive a reply that no longer has it.
void Tournaments::OfferStartedTournament(const json& a) {
    const std::string self = SignedInUserId();
    const json* active = ListOf(a, "active");
    std::optional<TournamentSelected> found;
    if (active && !self.empty())
        for (const json& entry : *active) {
            if (!entry.is_object() || js::MemberText(entry, "status") != "1") continue;
            const json* users = js::Member(entry, "registered_users");
            if (!users || !users->is_array()) continue;
            for (const json& r : *users) {
                if (js::MemberText(r, "userId") != self) continue;
                TournamentSelected ts = TournamentSelected::FromEntry(entry, &r);
                // The check is per registration: if one of two in the same tournament was put
                // aside, the other is still offered.
                if (ts.registrationId.empty() || PutAside().count(ts.registrationId)) continue;
                found = std::move(ts);
                break;
            }
            if (found) break;
        }
    started_ = found;
    if (!startedPrompt) return;
    startedPrompt->SetActive(found.has_value());
    if (found && startedPromptText)
        startedPromptText->SetText(ui::Fmt("{0} has started", {found->title}));
}

void Tournaments::WatchForStart(const json& a, const std::optional<tournament::Instant>& now) {
    // Comes before the early return, so at most one timer is pending and a reply without a
    // readable time leaves none.
    StopRoutine(watch_);
    const std::string self = SignedInUserId();
    if (!now || self.empty()) return;
    std::optional<std::int64_t> soonest;
    for (const char* key : {"upcomming", "active"}) {
        const json* list = ListOf(a, key);
        if (!list) continue;
        for (const json& entry : *list) {
            if (!entry.is_object() || js::MemberText(entry, "status") != "0") continue;
            const json* users = js::Member(entry, "registered_users");
            if (!users || !users->is_array()) continue;
            bool own = false;
            for (const json& r : *users) own = own || js::MemberText(r, "userId") == self;
            auto start = kit::ReadServerTime(js::MemberText(entry, "scheduledDate").value_or(""));
            if (!own || !start) continue;
            const std::int64_t s = tournament::WholeSecondsBetween(*now, *start);
            // Negative values are kept here, so a start already past counts as the soonest; the
            // clamp comes below.
            if (!soonest || s < *soonest) soonest = s;
        }
    }
    // Past its start and still not running: the server opens it within moments.
    if (soonest)
        watch_ = StartRoutine(
            AskAgainAt(static_cast<double>(std::max<std::int64_t>(*soonest, 0)) + 1.5));
}

// Runs once. Its request brings a reply, and that reply's WatchForStart sets the next timer, so
// the asking goes on until no registration of the player's with status "0" and a readable start is
// left.
eng::Routine Tournaments::AskAgainAt(double realSeconds) {
    co_await eng::WaitRealtime(realSeconds);
    Reload();
}

void Tournaments::ShowEmptyNoteWithoutRows() {
    if (!noTournamentText) return;
    const struct {
        ui::Toggle* tab;
        ui::ListView* rows;
        const char* note;
    } tabs[] = {{upcomingToggle, upcomingContent, "No upcoming tournaments"},
                {joinedToggle, joinedContent, "No registered tournaments yet"},
                {finishedToggle, finishedContent, "No finished tournaments yet"}};
    for (const auto& t : tabs) {
        if (!IsOn(t.tab)) continue;
        // A list view that was never set counts as empty too.
        const bool empty = !t.rows || t.rows->Count() == 0;
        if (empty) noTournamentText->SetText(t.note);
        noTournamentText->SetActive(empty);
        return;
    }
}

void Tournaments::ShowWaitingScreen() {
    if (topParent) topParent->SetActive(false);
    if (bottomParent) bottomParent->SetActive(false);
    if (waitingParent) waitingParent->SetActive(true);
}

void Tournaments::HideWaitingScreen() {
    if (waitingParent) waitingParent->SetActive(false);
    // Puts the standard text back, so the next waiting does not open with the last message or
    // error.
    if (waitingParentMsgText) waitingParentMsgText->SetText("Please wait");
    if (topParent) topParent->SetActive(true);
    if (bottomParent) bottomParent->SetActive(true);
}

// Calls the handler by hand for the tab that is already on, which fetches the list afresh. As with
// a tap on the tab, a table size filter falls back to "all".
void Tournaments::OnClickCloseWaiting() {
    HideWaitingScreen();
    isRegisterResponseSuccess = false;
    for (auto [name, toggle] :
         {std::pair{"upcoming", upcomingToggle}, std::pair{"joined", joinedToggle},
          std::pair{"finished", finishedToggle}}) {
        if (IsOn(toggle)) {
            OnToggleValueChanged(name);
            break;
        }
    }
}

// A message that comes after the panel was closed is dropped.
void Tournaments::PlayerAddedReturn(const std::string& msg) {
    if (waitingParent && waitingParent->IsActiveSelf() && waitingParentMsgText)
        waitingParentMsgText->SetText(msg);
}

// Expects an array whose first element carries "message": [{"message":"Table full"}] shows "Table
// full". Any other text, the empty one included, closes the panel and brings the list back.
void Tournaments::GameErrorReturn(const std::string& msg) {
    if (msg.empty()) return HideWaitingScreen();
    auto parsed = js::Parse(msg);
    if (!parsed) return HideWaitingScreen();
    const json* first = parsed->is_array() && !parsed->empty() ? &(*parsed)[0] : nullptr;
    auto message = first ? js::MemberText(*first, "message") : std::nullopt;
    if (!message) return HideWaitingScreen();
    if (waitingParent && waitingParent->IsActiveSelf() && waitingParentMsgText)
        waitingParentMsgText->SetOutsideText(*message);  // the server's own words
}

void Tournaments::Register(const std::string& tournamentId) {
    // Shown before sending, because PlayerAddedReturn and GameErrorReturn write only into an
    // active panel.
    ShowWaitingScreen();
    if (auto* c = ClientOn()) c->SendTournamentRegister(tournamentId);
}

void Tournaments::OnClickStartedPrompt(bool join) {
    kit::PlayButtonSound();
    if (!started_) return;
    // A copy, since started_ belongs to this screen, which Join leaves.
    const TournamentSelected ts = *started_;
    if (startedPrompt) startedPrompt->SetActive(false);
    // LATER only records the registration id; OfferStartedTournament skips it in later replies.
    if (join)
        Join(ts);
    else
        PutAside().insert(ts.registrationId);
}

void Tournaments::Join(const TournamentSelected& ts) {
    if (ts.registrationId.empty()) return;
    ShowWaitingScreen();
    const TournamentSelected kept = ts;  // this screen and its rows close next
    kit::ShowScreen(MainMenuScreens::TournamentJoin);
    // The instance is looked up after ShowScreen, which is what opens the join screen; if there is
    // none, the data goes nowhere.
    if (auto* join = TournamentJoin::instance) join->SetDataFromTournamentList(kept);
}
