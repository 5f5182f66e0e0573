// The referral screens' views, on the 720 x 1280 sheet.
#include "kit/form.h"
#include "kit/wallet_balance.h"
#include "referral/referral.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/input_field.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/theme.h"

namespace th = ui::theme;
using kit::kCardW;
using kit::kCardX;
using kit::kInnerW;
using kit::kInnerX;

namespace {
constexpr const char* kGift = "\xF0\x9F\x8E\x81";
}  // namespace

std::unique_ptr<eng::Node> BuildReferralConfirmScreen() {
    auto screen = kit::MakeScreen<ReferralConfirm>();
    ReferralConfirm* c = screen.get();
    kit::Form f{[c](const std::string& name) {
        if (name == "yes")
            c->OnClickYes();
        else
            c->OnClickNo();
    }};
    th::MakeBackground(c);
    auto* card = f.Card(c, "Card", {kCardX, 330, kCardW, 560});
    th::MakeEmojiBadge(card, kGift, {kCardW / 2 - 70, 40, 140, 140});
    th::MakeLabel(card, "Title", "Got a referral code?", {0, 206, kCardW, 56}, 40, th::kGold)
        ->SetBold(true);
    auto* sub = th::MakeLabel(card, "Subtitle",
                              "If a friend invited you, enter their code now and you both get "
                              "a bonus.",
                              {kInnerX, 272, kInnerW, 90}, th::kSmallSize, th::kMuted);
    sub->SetWrap(true);
    f.PrimaryButton(card, "yes", "YES, I HAVE ONE", {kInnerX, 384, kInnerW, kit::kButtonH});
    f.Link(card, "no", "No, take me to the games", {kInnerX, 488, kInnerW, 56});
    return screen;
}

std::unique_ptr<eng::Node> BuildReferralInputScreen() {
    auto screen = kit::MakeScreen<ReferralInput>();
    ReferralInput* c = screen.get();
    kit::Form f{[c](const std::string& name) {
        if (name == "submit")
            c->OnClickSubmit();
        else
            c->OnClickSkip();
    }};
    th::MakeBackground(c);
    auto* card = f.Card(c, "Card", {kCardX, 300, kCardW, 660});
    th::MakeEmojiBadge(card, kGift, {kCardW / 2 - 60, 36, 120, 120});
    th::MakeLabel(card, "Title", "Enter a referral code", {0, 172, kCardW, 56}, 38, th::kGold)
        ->SetBold(true);
    th::MakeLabel(card, "Subtitle", "Each account can use one code.", {kInnerX, 232, kInnerW, 40},
                  th::kSmallSize, th::kMuted);
    f.Caption(card, "Referral code", 296);
    c->referralCodeInput = f.Field(card, "referralCodeInput", "e.g. VEL4X2", 330);
    c->errorText = f.ErrorLabel(card, "errorText", 428);
    c->submitBtn =
        f.PrimaryButton(card, "submit", "SUBMIT", {kInnerX, 476, kInnerW, kit::kButtonH});
    f.Link(card, "skip", "Skip for now", {kInnerX, 578, kInnerW, 50});
    return screen;
}

std::unique_ptr<eng::Node> BuildReferAndEarnScreen() {
    auto screen = kit::MakeScreen<ReferAndEarn>();
    ReferAndEarn* c = screen.get();
    kit::Form f{[c](const std::string& name) {
        if (name == "invite")
            c->OnClickInviteButton();
        else
            c->OnClickCloseButton();
    }};
    th::MakeBackground(c);
    f.Header(c, "close", "Refer & Earn");

    auto* hero = f.Card(c, "Hero", {kCardX, 150, kCardW, 360});
    th::MakeEmojiBadge(hero, kGift, {kCardW / 2 - 70, 28, 140, 140});
    th::MakeLabel(hero, "Headline", "Invite friends, earn on every sign-up",
                  {kInnerX, 182, kInnerW, 44}, th::kBodySize, th::kWhite)
        ->SetBold(true);
    th::MakeLabel(hero, "AmountCaption", "You get", {kInnerX, 236, kInnerW, 34}, th::kSmallSize,
                  th::kMuted);
    c->referralAmount =
        th::MakeLabel(hero, "referralAmount", "", {kInnerX, 270, kInnerW, 64}, 44, th::kGold);
    c->referralAmount->SetBold(true);

    auto* codeCard = f.Card(c, "CodeCard", {kCardX, 530, kCardW, 300});
    th::MakeLabel(codeCard, "Caption", "YOUR REFERRAL CODE", {0, 26, kCardW, 34}, th::kSmallSize,
                  th::kMuted);
    auto* box =
        th::MakePanel(codeCard, "CodeBox", {120, 70, 400, 92}, eng::Color{0, 0, 0, 0.25f}, 18);
    box->SetBorder(th::kGold, 3);
    c->referralCode = th::MakeLabel(box, "referralCode", "", {0, 0, 400, 92}, 46, th::kWhite);
    c->referralCode->SetBold(true);
    f.PrimaryButton(codeCard, "invite", "INVITE FRIENDS", {kInnerX, 184, kInnerW, kit::kButtonH});

    c->errorText =
        th::MakeLabel(c, "errorText", "", {kCardX, 842, kCardW, 60}, th::kSmallSize, th::kRed);
    c->errorText->SetWrap(true);
    c->errorText->SetActive(false);

    auto* steps = f.Card(c, "HowItWorks", {kCardX, 910, kCardW, 330});
    th::MakeLabel(steps, "Title", "How it works", {kInnerX, 20, kInnerW, 44}, th::kBodySize,
                  th::kGold, ui::TextAlign::Left)
        ->SetBold(true);
    const char* lines[3] = {"Share your code with friends", "They sign up and enter it",
                            "The bonus lands in your wallet"};
    for (int i = 0; i < 3; ++i) {
        const float y = 84 + i * 78.f;
        auto* dot = th::MakePanel(steps, "Step" + std::to_string(i + 1), {kInnerX, y, 56, 56},
                                  th::kCardLight, 28);
        dot->SetBorder(th::kGold, 2);
        th::MakeLabel(dot, "Number", std::to_string(i + 1), {0, 0, 56, 56}, 28, th::kGold)
            ->SetBold(true);
        th::MakeLabel(steps, "Line" + std::to_string(i + 1), lines[i],
                      {kInnerX + 76, y, kInnerW - 76, 56}, th::kSmallSize + 2, th::kWhite,
                      ui::TextAlign::Left);
    }

    c->share = c->Add<shareBttn>();
    auto* notice =
        th::MakeLabel(c, "shareNotice", "", {kCardX, 842, kCardW, 60}, th::kSmallSize, th::kGreen);
    notice->SetWrap(true);
    notice->SetActive(false);
    c->share->noticeText = notice;
    c->Init();
    return screen;
}

void ReferralHistory::AddRow(int position, const std::string& name, const std::string& bonus) {
    if (!content) return;
    auto* row = th::MakePanel(content, "referralHistoryItem[" + std::to_string(position - 1) + "]",
                              {0, 0, kCardW, 100});
    row->SetBorder(th::kCardBorder, 2);
    // The gold disc behind the position number.
    th::MakePanel(row, "Disc", {24, 22, 56, 56}, th::kGold, 28);
    // The four texts in this order: position, name, the rupee sign, the bonus.
    auto* badge =
        th::MakeLabel(row, "SrNo", std::to_string(position), {24, 22, 56, 56}, 26, th::kTextOnGold);
    badge->SetBold(true);
    auto* nameLabel = th::MakeLabel(row, "Name", "", {100, 0, 340, 100}, th::kBodySize, th::kWhite,
                                    ui::TextAlign::Left);
    nameLabel->SetRichText(false);
    nameLabel->SetOutsideText(name);
    th::MakeLabel(row, "Rupee", kit::kRupee, {440, 0, 40, 100}, th::kBodySize, th::kGold,
                  ui::TextAlign::Right);
    auto* bonusLabel = th::MakeLabel(row, "Bonus", "", {480, 0, 136, 100}, th::kBodySize, th::kGold,
                                     ui::TextAlign::Left);
    bonusLabel->SetRichText(false);
    bonusLabel->SetOutsideText(bonus);
    bonusLabel->SetBold(true);
}

std::unique_ptr<eng::Node> BuildReferralHistoryScreen() {
    auto screen = kit::MakeScreen<ReferralHistory>();
    ReferralHistory* c = screen.get();
    kit::Form f{[c](const std::string&) { c->OnClickClose(); }};
    th::MakeBackground(c);
    f.Header(c, "close", "Referral History");
    auto* head = c->Add<eng::Node>("Columns");
    ui::Place(head, {kCardX, 140, kCardW, 40});
    th::MakeLabel(head, "Friend", "FRIEND", {100, 0, 300, 40}, 20, th::kMuted, ui::TextAlign::Left);
    th::MakeLabel(head, "Earned", "EARNED", {440, 0, 176, 40}, 20, th::kMuted,
                  ui::TextAlign::Center);
    c->content = th::MakeScrollList(c, "scroll", {kCardX, 190, kCardW, 1040}, 14);
    c->content->SetName("content");
    auto* none = c->Add<eng::Node>("noData");
    ui::Place(none, {kCardX, 420, kCardW, 300});
    th::MakeEmojiBadge(none, "\xF0\x9F\x91\xA5", {kCardW / 2 - 60, 0, 120, 120});
    th::MakeLabel(none, "Title", "No referrals yet", {0, 140, kCardW, 50}, th::kBodySize,
                  th::kWhite)
        ->SetBold(true);
    auto* hint = th::MakeLabel(none, "Hint",
                               "Share your code from Refer & Earn. Friends who sign up with it "
                               "show here.",
                               {40, 196, kCardW - 80, 80}, th::kSmallSize, th::kMuted);
    hint->SetWrap(true);
    none->SetActive(false);
    c->noData = none;
    c->errorText =
        th::MakeLabel(c, "errorText", "", {kCardX, 1180, kCardW, 60}, th::kSmallSize, th::kRed);
    c->errorText->SetActive(false);
    c->Init();
    return screen;
}
