/*
 * Fills an array with one builder per screen, indexed by the integer value of the screen's enum.
 * Each slot first gets the placeholder builder, and then the screens that have a view of their own
 * overwrite theirs. That order matters, since running the loop last would wipe the real builders.
 * No view is made here; a view comes into being when its builder is called.
 */
#include "app/screen_table.h"

#include "account/kyc.h"
#include "account/login_sign_up.h"
#include "account/my_profile.h"
#include "account/settings.h"
#include "app/placeholder_screen.h"
#include "lobby/dashboard.h"
#include "lobby/game_history.h"
#include "lobby/leaderboard.h"
#include "lobby/loading.h"
#include "lobby/player_finding.h"
#include "lobby/quick_ludo_selection.h"
#include "referral/help.h"
#include "referral/referral.h"
#include "table/exit_dialog.h"
#include "table/game_completed.h"
#include "table/panel_controller.h"
#include "table/quit_confirm.h"
#include "table/winner_looser.h"
#include "tournament/tournament_game_play.h"
#include "tournament/tournament_join.h"
#include "tournament/tournament_player_finding.h"
#include "tournament/tournament_rounds.h"
#include "tournament/tournaments.h"
#include "wallet/statements.h"
#include "wallet/wallet.h"
#include "wallet/withdraw.h"

std::array<ScreenBuilder, kMainMenuScreenCount> BuildScreenTable() {
    std::array<ScreenBuilder, kMainMenuScreenCount> t;
    // One function serves each slot because it passes on the value it is called with. A caller
    // must therefore give the same screen value that it used as the index, or the placeholder
    // would show another screen's name and close that one. A screen with no line below still
    // opens, as a placeholder.
    for (auto& b : t) b = [](MainMenuScreens s) { return BuildPlaceholderScreen(s); };
    // The real build functions take no argument, so this helper wraps them to fit the
    // ScreenBuilder signature. It holds the table by reference and is used only inside this
    // function. If a screen were set twice, the later line would win.
    auto set = [&t](MainMenuScreens s, std::unique_ptr<eng::Node> (*build)()) {
        // The function pointer is copied into the stored builder, because the parameter is gone
        // once this helper returns. The index is not range-checked, so each enum value passed here
        // must lie between 0 and kMainMenuScreenCount - 1.
        t[static_cast<int>(s)] = [build](MainMenuScreens) { return build(); };
    };
    set(MainMenuScreens::Loading, &BuildLoadingScreen);
    set(MainMenuScreens::Login_SignUp_Otp, &BuildLoginSignUpScreen);
    set(MainMenuScreens::Profile, &BuildMyProfileScreen);
    set(MainMenuScreens::NameUpdate, &BuildNameUpdateScreen);
    set(MainMenuScreens::KYC, &BuildKycScreen);
    set(MainMenuScreens::Settings, &BuildSettingsScreen);
    set(MainMenuScreens::Dashboard, &BuildDashboardScreen);
    set(MainMenuScreens::QuickLudoSelection, &BuildQuickLudoSelectionScreen);
    set(MainMenuScreens::PlayerFinding, &BuildPlayerFindingScreen);
    set(MainMenuScreens::Leaderboard, &BuildLeaderboardScreen);
    set(MainMenuScreens::GameHistory, &BuildGameHistoryScreen);
    set(MainMenuScreens::QuitConfirm, &BuildQuitConfirmScreen);
    set(MainMenuScreens::Winner, &BuildWinnerScreen);
    set(MainMenuScreens::NoInternet, &BuildNoInternetScreen);
    set(MainMenuScreens::GameCompleted, &BuildGameCompletedScreen);
    set(MainMenuScreens::Tournaments, &BuildTournamentsScreen);
    set(MainMenuScreens::TournamentJoin, &BuildTournamentJoinScreen);
    set(MainMenuScreens::TournamentPlayerFinding, &BuildTournamentPlayerFindingScreen);
    set(MainMenuScreens::TournamentNextRound, &BuildTournamentNextRoundScreen);
    set(MainMenuScreens::TournamentWinning, &BuildTournamentWinningScreen);
    set(MainMenuScreens::TournamentGamePlay, &BuildTournamentGamePlayScreen);
    set(MainMenuScreens::Wallet, &BuildWalletScreen);
    set(MainMenuScreens::AddAmount, &BuildAddAmountScreen);
    set(MainMenuScreens::WithdrawAmount, &BuildWithdrawScreen);
    set(MainMenuScreens::WithdrawUPI, &BuildWithdrawUPIScreen);
    set(MainMenuScreens::WithdrawBankTransfer, &BuildWithdrawBankTransferScreen);
    set(MainMenuScreens::BankDetails, &BuildBankDetailsScreen);
    set(MainMenuScreens::TransactionHistory, &BuildTransactionHistoryScreen);
    set(MainMenuScreens::WithDrawHistory, &BuildWithDrawHistoryScreen);
    set(MainMenuScreens::TDSDetails, &BuildTDSDetailsScreen);
    set(MainMenuScreens::ClassicLudoGamePlay, &BuildClassicLudoGamePlayScreen);
    set(MainMenuScreens::ReferralConfirm, &BuildReferralConfirmScreen);
    set(MainMenuScreens::ReferralInput, &BuildReferralInputScreen);
    set(MainMenuScreens::ReferAndEarn, &BuildReferAndEarnScreen);
    set(MainMenuScreens::ReferralHistory, &BuildReferralHistoryScreen);
    set(MainMenuScreens::HelpDesk, &BuildHelpDeskScreen);
    set(MainMenuScreens::GamePlayInstruction, &BuildGamePlayInstructionScreen);
    set(MainMenuScreens::Rules, &BuildRulesScreen);
    set(MainMenuScreens::AboutUs, &BuildAboutUsScreen);
    set(MainMenuScreens::PrivacyPolicy, &BuildPrivacyPolicyScreen);
    set(MainMenuScreens::TermsNCondition, &BuildTermsConditionScreen);
    set(MainMenuScreens::RefundNCancellations, &BuildRefundCancellationsScreen);
    // The stored builders hold no reference to the local table, so it can be returned and copied
    // freely.
    return t;
}
