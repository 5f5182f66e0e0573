/*
 * Feeds the screen tests fixed data in place of a live server. A test stores LongRecord before the
 * app frame starts, answers REST calls with what LongAnswer finds for their path, and hands the
 * tournament list straight to the tournament screens. All three describe one player, repeated by
 * hand: the user name, referral code and balances stand in both the record and the profile row,
 * and user id 42 in both the profile row and the list's registrations. A change in one place has
 * to be made in the other. Nothing here changes between calls.
 */
#pragma once
// The answers of a server that fills every screen with the longest values a real one sends:
// long names, seven-figure amounts, long bank and tournament names, lists long enough to
// scroll. Each is keyed by the start of its path after ":3000/api".
#include <string>
#include <string_view>

#include "core/player_game_details.h"
#include "support/signed_in_record.h"

namespace screen_check {

// 42 characters with the spaces. The raw JSON bodies below can't refer to this constant, so the
// profile, leaderboard and referral history rows spell the same name out; change them together.
// The tests also type it into fields that have no special content type.
inline constexpr const char* kLongName = "Venkatanarasimha Rajuvaripeta Subrahmanyam";
// The tests paste this between the quotes of a hand-built JSON body without escaping it, so it
// must hold no double quote, backslash or line feed, or the refusal would no longer parse. The two
// literals join into one, which is why the first ends in a space.
inline constexpr const char* kLongMessage =
    "Your request could not be completed because the amount is above the daily limit set for "
    "your account; please try a smaller amount or contact the help desk for assistance";

// The signed-in record of a player with the longest values, as stored: the screens that show
// the record (the name, the balances) show these, not the demo account's. A stored record keeps
// no deposit balance; the profile's answer (LongAnswer) brings it.
inline PlayerGameDetails LongRecord() {
    // Starting from the demo record keeps a valid value in the fields not set below. The changes
    // go to this function's own copy, which it returns.
    PlayerGameDetails r = testing_support::SignedInRecord();
    r.userName = "venkatanarasimha_rajuvaripeta";
    r.name = kLongName;
    // The same address as in the profile row, so the screens show one value whether they read the
    // stored record or the answer.
    r.emailId = "venkatanarasimha.rajuvaripeta.subrahmanyam@example-mail.co.in";
    r.referralCode = "VENKAT2026XYZ";
    // Amounts are decimal strings, as in the profile row. They are picked for width and do not add
    // up: 8888888.88 + 7777777.77 + 6666666.66 is 23333333.31, not this wallet. Each has its own
    // repeated digit, so a balance shown in the wrong place stands out.
    r.wallet = "9999999.99";
    // Clears whatever the demo record holds, so that no demo amount is left among the long ones
    // before the profile's balances are applied.
    r.mainBalance.reset();
    r.bonus = "7777777.77";
    r.winning = "6666666.66";
    r.kyc = "No";
    return r;
}

// The tournament server's "tourneyList" argument with long names and seven-figure prizes: an
// upcoming tournament a month away, one the player registered for, and one of theirs running.
inline constexpr const char* kLongTourneyList = R"({
  "currentTime":"2026-12-01T10:00:00.000Z",
  "upcomming":[
    {"id":"101","title":"Diwali Mega Championship Grand Finale Special","playerType":"4",
     "playerSize":"1024","winningAmount":"9999999","entryFee":"999999","status":"0",
     "scheduledDate":"2026-12-31T23:59:00.000Z","gameTypeId":"1","registered_users":[]},
    {"id":"102","title":"Sunday Cup","playerType":"2","playerSize":"8","winningAmount":"100",
     "entryFee":"10","status":"0","scheduledDate":"2026-12-01T10:05:00.000Z","gameTypeId":"2",
     "registered_users":[{"userId":"42","registrationId":"r102"}]},
    {"id":"103","title":"Lakshminarayana Memorial Knock-out Trophy","playerType":"2",
     "playerSize":"64","winningAmount":"500000","entryFee":"5000","status":"3",
     "scheduledDate":"2026-12-02T10:00:00.000Z","gameTypeId":"1","registered_users":[]}],
  "active":[
    {"id":"201","title":"Venkatanarasimha Rajuvaripeta Open Championship","playerType":"4",
     "playerSize":"1024","winningAmount":"9999999","entryFee":"999999","status":"1",
     "scheduledDate":"2026-12-01T09:00:00.000Z","gameTypeId":"1",
     "registered_users":[{"userId":"42","registrationId":"r201"}]}],
  "finished":[
    {"id":"301","title":"Republic Day Grand Tournament of Champions","playerType":"4",
     "playerSize":"512","winningAmount":"9999999","entryFee":"999999","status":"2",
     "scheduledDate":"2026-11-01T10:00:00.000Z","gameTypeId":"1","registered_users":[]}]})";

// The body for a call to `path` ("/user/profile?x=1"); empty when the fixture has none.
inline std::string LongAnswer(std::string_view path) {
    // Without a '?' find gives npos and substr keeps the whole path. The view points into the
    // caller's text and is used only during this call.
    const std::string_view bare = path.substr(0, path.find('?'));
    struct Row {
        // Matched from the first character of the path: "/send-otp/" does not match
        // "/user/send-otp/9", which has its own row. A prefix ending in a slash needs that slash
        // in the path, so "/user/exist" alone finds nothing.
        const char* prefix;
        // The whole JSON answer, code included. It is not parsed here, so a slip in the syntax
        // shows only when a caller reads it.
        const char* body;
    };
    // The first match wins, so a longer prefix must stand before a shorter one that begins it:
    // "/user/profile-picture" before "/user/profile", and "/game" after "/game/type",
    // "/game/history" and the other game rows. With "/game" first, each of those calls would get
    // the id 77 body. As the last row it also answers game paths that have no row of their own.
    static const Row rows[] = {
        {"/user/profile-picture", R"({"code":200,"data":{"key":"k","url":""}})"},
        {"/user/profile",
         R"({"code":200,"data":{"userData":{"id":42,"username":"venkatanarasimha_rajuvaripeta",
            "name":"Venkatanarasimha Rajuvaripeta Subrahmanyam","mobile":"9000000042",
            "email":"venkatanarasimha.rajuvaripeta.subrahmanyam@example-mail.co.in",
            "isEmailVerified":false,"referralCode":"VENKAT2026XYZ","wallet":"9999999.99",
            "mainBalance":"8888888.88","bonus":"7777777.77","winning":"6666666.66","kyc":"No",
            "profilePic":""}}})"},
        {"/user/game/info/",
         R"({"code":200,"data":{"wins":99999,"info":[{"gamePlayed":199999,"WinningAmount":9999999.99}],"lost":99999}})"},
        {"/game/type",
         R"({"code":200,"data":[{"id":1,"name":"CLASSIC LUDO","description":"All four tokens home to win","status":"1"},
            {"id":2,"name":"QUICK LUDO","description":"Most points in the time","status":"1"},
            {"id":3,"name":"TOURNAMENTS","description":"Knock-out rounds for the big prize","status":"1"}]})"},
        {"/game/varient",
         R"({"code":200,"data":[{"id":1,"value":10,"status":"1"},{"id":2,"value":50,"status":"1"},
            {"id":3,"value":100000,"status":"1"},{"id":4,"value":999999,"status":"1"}]})"},
        {"/user/leaderboard",
         R"({"code":200,"data":[{"rank":1,"name":"Venkatanarasimha Rajuvaripeta Subrahmanyam","gamePlayed":99999,"amount":9999999.99},
            {"rank":2,"name":"Lakshminarayana Chakravarthy","gamePlayed":8888,"amount":888888},
            {"rank":3,"name":"Asha","gamePlayed":7,"amount":70},{"rank":4,"name":"Ravi","gamePlayed":6,"amount":60},
            {"rank":5,"name":"Meera Krishnamurthy Iyer","gamePlayed":5,"amount":50},
            {"rank":6,"name":"Zoya","gamePlayed":4,"amount":40},{"rank":7,"name":"Imran","gamePlayed":3,"amount":30},
            {"rank":8,"name":"Gurpreet Singh Dhillon","gamePlayed":2,"amount":20}]})"},
        {"/game/history",
         R"({"code":200,"data":[{"game":{"game_type":{"name":"CLASSIC LUDO"}},"betAmount":999999,"winAmount":1799998,"createdAt":"2026-12-01T10:00:00Z"},
            {"game":{"game_type":{"name":"QUICK LUDO"}},"betAmount":10,"winAmount":0,"createdAt":"2026-12-02T23:59:00Z"},
            {"game":{"game_type":{"name":"CLASSIC LUDO"}},"betAmount":50,"winAmount":90,"createdAt":"2026-12-03T08:00:00Z"}]})"},
        {"/game/tournament-history",
         R"({"code":200,"data":[{"title":"Diwali Mega Championship Grand Finale Special","entryFee":999999,"winningAmount":9999999,"createdAt":"2026-12-01T10:00:00Z"},
            {"title":"Sunday Cup","entryFee":10,"winningAmount":100,"createdAt":"2026-12-02T10:00:00Z"}]})"},
        {"/wallet/add-amount",
         R"({"code":200,"data":{"payment_link":"https://pay.example.com/p/1"}})"},
        {"/user/get-gst-details",
         R"({"code":200,"data":{"currentBalance":9999999.99,"depositAmount":999999.99,"govtTax":179999.99,"discountPoints":179999.99}})"},
        {"/user/get-transaction",
         R"({"code":200,"data":[{"transactionId":"TXN20261201100000999999","cash":999999.99,"bonus":99999.99,"type":"deposit","createdAt":"2026-12-01T10:00:00Z"},
            {"transactionId":"TXN2","cash":-999999.99,"bonus":0,"type":"withdraw","createdAt":"2026-12-02T10:00:00Z"},
            {"transactionId":"TXN3","cash":10,"bonus":0,"type":"tournament winning","createdAt":"2026-12-03T10:00:00Z"}]})"},
        {"/user/get-withdraw-request",
         R"({"code":200,"data":[{"amount":999999.99,"tdsAmount":299999.99,"status":"pending","createdAt":"2026-12-01T10:00:00Z"},
            {"amount":100,"tdsAmount":0,"status":"rejected","createdAt":"2026-12-02T10:00:00Z"}]})"},
        {"/user/get-tds-details",
         R"({"code":200,"data":{"totalAmount":9999999.99,"tdsAmount":2999999.99}})"},
        {"/user/withdraw-request", R"({"code":200,"data":"Withdraw request sent"})"},
        {"/user/get-bank-account",
         R"({"code":200,"data":{"accountHolderName":"VENKATANARASIMHA RAJUVARIPETA SUBRAHMANYAM","bankAccountNo":"123456789012345678",
            "bankName":"The Karnataka State Co-operative Apex Bank Limited","ifscCode":"KSCB0001234",
            "bankAddress":"No. 1234, 5th Cross, Mahatma Gandhi Road, Rajajinagar Industrial Area, Bengaluru"}})"},
        {"/user/add-bank-account", R"({"code":200,"data":{"message":"Bank account added"}})"},
        {"/user/get-referral-amount", R"({"code":200,"data":{"referral_amount":999999}})"},
        {"/user/get-referral-history/",
         R"({"code":200,"data":[{"name":"Venkatanarasimha Rajuvaripeta Subrahmanyam","referralUserBonus":999999},
            {"name":"Asha","referralUserBonus":25},{"name":"Lakshminarayana Chakravarthy","referralUserBonus":50}]})"},
        {"/user/user-referral", R"({"code":200,"data":{"message":"Referral code applied"}})"},
        {"/user/get-chat-template",
         R"({"code":200,"data":[{"title":"Well played, that was a brilliant move!"},{"title":"Good luck"},
            {"title":"Hurry up please, everybody is waiting"},{"title":"Oops"}]})"},
        {"/user/get-kyc-details", R"({"code":200,"message":"No KYC details found"})"},
        {"/user/exist/", R"({"code":200,"data":{"exists":false}})"},
        {"/signup", R"({"code":200,"data":{"message":"OTP sent"}})"},
        {"/resendOtp/", R"({"code":200,"data":{"message":"OTP sent"}})"},
        {"/send-otp/", R"({"code":200,"data":{"message":"OTP sent"}})"},
        {"/verify-otp", R"({"code":200,"data":{"message":"OTP verified"}})"},
        {"/user/send-otp/", R"({"code":200,"data":{"message":"OTP sent"}})"},
        {"/game", R"({"code":200,"data":[{"id":77}]})"},
    };
    // For "/user/profile?x=1" the path left is "/user/profile". The picture row compares its 21
    // characters with these 13 and fails, as substr stops at the end of a short path instead of
    // throwing; the next row matches and its body is returned as a new string.
    for (const Row& r : rows)
        if (bare.substr(0, std::string_view(r.prefix).size()) == r.prefix) return r.body;
    // The tests take an empty string as "no row" and send a success with an empty data list
    // instead, so a row must not have an empty body.
    return "";
}

}  // namespace screen_check
