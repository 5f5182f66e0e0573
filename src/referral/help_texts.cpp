/*
 * Holds the fixed texts of the information, how-to-play and rules pages as constant tables of
 * sections, each a heading followed by its body. The tables are private to this source file, and
 * each accessor hands out one of them as a read-only span. Nothing is built or copied at run time,
 * and no call has to come before another. The game rules, fees and limits described are plain text
 * that no code here enforces, so a change in the game's behaviour has to be carried over by hand.
 */
#include "referral/help_texts.h"

namespace referral {

namespace {

// Neighbouring string literals are joined by the compiler with nothing between them, so each piece
// ends in a space where the sentence goes on. The comma after the heading is what separates it
// from the body: without it both would become one string. The two-token goal of the quick game is
// stated again in kQuickHowTo and kPointsRules, and the age limit in kTerms, so edit them
// together.
constexpr Section kAboutUs[] = {
    {"Velmora Ludo",
     "Velmora Ludo brings the board game you grew up with to your phone, played against real "
     "people for real prizes. Every match is a fair contest of skill and planning: the dice are "
     "rolled on our servers, every move is checked there, and the same rules hold for every "
     "player at the table."},
    {"What you can play",
     "Classic Ludo, where all four tokens must reach home; Quick Ludo, a shorter match in which "
     "two tokens home is enough; and scheduled tournaments, played round by round until one "
     "champion remains."},
    {"Your money, safely kept",
     "Your wallet keeps three balances: the cash you deposit, the bonus we give you, and your "
     "winnings. Deposits go through a secure payment page and winnings are paid out to your UPI "
     "id or bank account once your KYC is complete."},
    {"Play responsibly",
     "Velmora Ludo is for players aged 18 and above. Set yourself a budget, take breaks, and "
     "never play with money you cannot afford to lose. If you feel you need a pause, our help "
     "desk can help you limit your account."},
    {"Talk to us",
     "Questions, ideas or a problem with a match? Open the Help Desk from the dashboard or the "
     "settings and chat with us or write to us. We answer every message."},
};

// The first section has an empty heading because it is an introduction. Code that draws these
// sections must accept an empty heading. The data listed under "What we collect" has to follow
// what the app really gathers, and the uses named below it, such as identity checks and taxes,
// also appear in kTerms.
constexpr Section kPrivacy[] = {
    {"",
     "This policy explains what we collect when you use Velmora Ludo, why we need it, and "
     "the choices you have. By creating an account you agree to it."},
    {"What we collect",
     "Your mobile number and password to sign you in; your name, e-mail address and profile "
     "picture if you add them; the documents you upload for KYC (Aadhaar and PAN); your wallet "
     "transactions; the matches and tournaments you play; and a device identifier that helps us "
     "keep accounts secure."},
    {"Why we use it",
     "To run your account and your matches, to process deposits and withdrawals, to meet the "
     "law on identity checks and taxes (GST and TDS), to stop fraud and unfair play, and to "
     "answer you when you contact us."},
    {"Who sees it",
     "We never sell your data. We share only what is needed with our payment partners, the "
     "banks that pay out your withdrawals, and authorities when the law requires it. Other "
     "players see only your name, picture and game statistics."},
    {"How we protect it",
     "Your data travels encrypted and is kept on secured servers. Your password is never shown "
     "to anyone, including our staff. On your phone the app keeps its data in its own private "
     "storage."},
    {"Your choices",
     "You can update your name, e-mail and picture in your profile at any time. To close your "
     "account or to ask for a copy of your data, contact the help desk; we keep records only as "
     "long as tax and payment laws require."},
};

// Opens with a section without a heading, like kPrivacy. "Disconnections" covers a lost
// connection, after which the player may rejoin, while "Leaving" in kGameplayRules covers going
// out by the back button, which is final. Keep the two cases apart when rewording either text.
constexpr Section kTerms[] = {
    {"",
     "These terms govern your use of Velmora Ludo. Please read them before you play; by "
     "signing up you accept them."},
    {"Who may play",
     "You must be at least 18 years old and a resident of India. Games for money are not "
     "offered in states whose laws forbid them; if you live in such a state you may not join "
     "paid games. One account per person."},
    {"Your account",
     "Keep your password and one-time passwords to yourself. You are responsible for what "
     "happens in your account. We may ask you to verify your identity (KYC) before a "
     "withdrawal."},
    {"Entry fees and prizes",
     "Each paid match or tournament shows its entry fee and prize before you join. The entry fee "
     "is taken from your wallet when the match starts; the prize goes to the winner's winnings "
     "balance when the result is final. A part of an entry fee may be paid from your bonus."},
    {"Taxes",
     "GST is added to every deposit and shown before you pay. TDS is deducted from net winnings "
     "as the Income Tax rules require, and your TDS statements are available in the wallet."},
    {"Fair play",
     "Playing with several accounts, sharing an account, colluding with other players or using "
     "any tool that interferes with a match is forbidden. We may void the matches concerned, "
     "hold the winnings and close the accounts involved."},
    {"Disconnections",
     "If your connection drops you can rejoin the running match. Turns you miss while away count "
     "as missed turns; a player who misses too many turns leaves the match."},
    {"Changes",
     "We may update these terms; the new version applies from the day it is shown in the app. "
     "If you do not agree, you may close your account and withdraw your winnings."},
};

// Refunds and rejected withdrawals are described by the wallet balance they return to, using the
// same three balances that kAboutUs introduces: deposits, bonus and winnings. Renaming a balance
// means changing both tables and kTerms. The two periods differ on purpose in meaning: 5 to 7
// working days is the bank's usual return time, 7 days is the player's limit for reporting a
// fault.
constexpr Section kRefund[] = {
    {"Deposits",
     "Money you add to your wallet is for playing on Velmora Ludo. A deposit that has been "
     "credited cannot be cancelled, but the deposit balance stays yours to use in any game."},
    {"A payment that failed",
     "If money left your bank but did not reach your wallet, it is usually returned by your bank "
     "within 5 to 7 working days. If it is not, write to the help desk with the date, the amount "
     "and your payment reference, and we will trace it for you."},
    {"Matches that do not start",
     "When a match is cancelled before it starts, or a tournament does not fill, your entry fee "
     "goes back to the wallet balance it came from."},
    {"Matches that were played",
     "Entry fees of matches that have started are not refunded, whatever the result. If you "
     "believe a match was affected by a fault on our side, tell the help desk within 7 days and "
     "we will review it."},
    {"Withdrawals",
     "A withdrawal that your bank or UPI provider rejects is credited back to your winnings. "
     "Check the withdrawal history in the wallet for the status of every request."},
};

// Describes the four-token game only; the quick game differs in its goal, its starting position
// and where a captured token goes, so those points have their own wording in kQuickHowTo. The rule
// that a 6 brings a token out and gives another roll is repeated in kGameplayRules.
constexpr Section kClassicHowTo[] = {
    {"The goal",
     "Move all four of your tokens from your yard, once around the board and up your home "
     "column. The first player with all four tokens home wins the prize."},
    {"Your turn",
     "When the dice appears at your panel, tap it to roll. The tokens that can move pulse; tap "
     "one to move it by the number rolled. Watch the ring around your picture: when it runs out, "
     "your turn is missed."},
    {"Leaving the yard", "A token leaves the yard only on a 6. A 6 also gives you another roll."},
    {"Capturing",
     "Land exactly on an opponent's token to send it back to its yard. Cells marked with a star "
     "are safe: no token can be captured there."},
    {"Reaching home",
     "A token enters home only with the exact number. If the roll is too high, move another "
     "token or let the turn pass."},
};

// Tells mainly what differs from the classic game: two tokens home instead of four, a start
// outside the yard, and captured tokens returning to the start cell. The score is only mentioned
// here; how it is counted stands in kPointsRules, and both texts say that the highest score wins
// when the clock runs out.
constexpr Section kQuickHowTo[] = {
    {"The goal", "A faster match: the first player to bring two tokens home wins."},
    {"A head start",
     "Your tokens begin on your start cell instead of in the yard, so every roll counts from "
     "the first turn."},
    {"Capturing",
     "A captured token goes back to its start cell, not to the yard, so it is back in the race "
     "at once. Star cells are still safe."},
    {"Scores",
     "Quick matches keep a score for each player, shown on the player panels. If the match "
     "clock runs out, the highest score wins."},
};

// The advice leans on rules stated in other tables. "One to six cells" is the range of a single
// dice roll: an opponent four cells behind hits with a 4, while one seven cells behind cannot do
// it with one roll. The star cells are those of kClassicHowTo and kQuickHowTo.
constexpr Section kTips[] = {
    {"Get out early",
     "Use your first 6s to bring tokens out. More tokens on the board means more choices on "
     "every roll."},
    {"Rest on stars",
     "When an opponent is close behind, stop on a star cell. There your token cannot be "
     "captured."},
    {"Count the danger",
     "A token one to six cells in front of an opponent can be hit on the next roll. Move it out "
     "of reach, or keep it behind them."},
    {"Spread your risk",
     "Do not run one token alone. Keeping two tokens near each other gives you a choice when a "
     "roll would put one of them in danger."},
    {"Don't waste turns",
     "Roll before your timer ends. Missing turns costs you the match, and the dots under your "
     "name show how many you have missed."},
};

// Covers what a tournament adds around the single match: joining, rounds and prizes. The knock-out
// format matches the "round by round" line in kAboutUs, and the warning about missed turns relies
// on the turn timer rule in kGameplayRules.
constexpr Section kTournamentRules[] = {
    {"Joining",
     "Pick a tournament from the list, check its entry fee, prize and start time, and join "
     "before registration closes. The entry fee is taken when you join."},
    {"Rounds",
     "A tournament is played in knock-out rounds. In each round you play one match at a table "
     "with other players; the winner of the table moves on to the next round."},
    {"Be on time",
     "Keep the app open when your round is due. A player who is not at the table when the round "
     "starts misses turns and can lose the match."},
    {"Prizes",
     "The prize of every place is listed on the tournament card. Prizes are credited to your "
     "winnings when the tournament ends."},
};

// The turn timer, the ring around the picture and the pulsing tokens are also described in
// kClassicHowTo, so a change to that display touches both texts. No number of missed turns is
// given here or in kTerms, which lets the limit change without new wording.
constexpr Section kGameplayRules[] = {
    {"Dice",
     "The dice is rolled on our servers, so no player can influence it. A 6 brings a token out "
     "of the yard and gives you another roll."},
    {"Moves",
     "Only the tokens that can legally move are offered to you, and they pulse on the board. "
     "If none can move, your turn passes on its own."},
    {"Turn timer",
     "Each turn has a time limit shown by the ring around your picture. A turn that runs out is "
     "a missed turn; after too many missed turns you leave the match."},
    {"Leaving",
     "You can leave a match with the back button. A player who leaves loses the entry fee and "
     "cannot come back to that match."},
};

// Explains the quick game's score as distance travelled. By this text a token that moved 10 cells
// has added 10 points, and loses those 10 if it is captured.
constexpr Section kPointsRules[] = {
    {"How points are counted",
     "In a quick match your score is the distance your tokens have travelled: every cell a "
     "token moves adds a point. A token of yours that is captured loses the points it had "
     "gathered, so keeping tokens safe keeps your score."},
    {"Home", "A token that reaches home has travelled the whole way and counts its full distance."},
    {"When time runs out",
     "If the match clock ends before anyone brings two tokens home, the player with the highest "
     "score wins."},
};

}  // namespace

// The span takes its length from the array type, so adding a section to the table needs no change
// here; this one has five. The arrays have static storage, so the view stays valid for the whole
// run and callers may keep it.
std::span<const Section> AboutUsText() {
    return kAboutUs;
}
// The first of these six sections has no heading, so a caller cannot use the first heading as a
// page title.
std::span<const Section> PrivacyPolicyText() {
    return kPrivacy;
}
// Starts with a section without a heading as well, followed by seven that have one.
std::span<const Section> TermsText() {
    return kTerms;
}
std::span<const Section> RefundText() {
    return kRefund;
}
// The classic and quick texts come from separate tables of different length, five and four
// sections, so callers should go by the span's size and not by a fixed count.
std::span<const Section> ClassicLudoHowTo() {
    return kClassicHowTo;
}
std::span<const Section> QuickLudoHowTo() {
    return kQuickHowTo;
}
std::span<const Section> TipsAndTricks() {
    return kTips;
}
std::span<const Section> TournamentRules() {
    return kTournamentRules;
}
std::span<const Section> GameplayRules() {
    return kGameplayRules;
}
// The shortest table, with three sections.
std::span<const Section> PointsRules() {
    return kPointsRules;
}

}  // namespace referral
