// The referral screens' views, laid out by content.
#include "kit/form.h"
#include "kit/wallet_balance.h"
#include "referral/referral.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/input_field.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/list_view.h"
#include "ui/theme.h"

namespace th = ui::theme;
using kit::kCardW;
using kit::kCardX;
using kit::kInnerW;
using kit::kInnerX;

namespace {
constexpr const char* kGift = "\xF0\x9F\x8E\x81";
}  // namespace

// The raw pointer c stays good after the return, because moving the unique_ptr out does not move
// the screen it points to. The handler and the controls built below depend on that.
std::unique_ptr<eng::Node> BuildReferralConfirmScreen() {
    auto screen = kit::MakeScreen<ReferralConfirm>();
    ReferralConfirm* c = screen.get();
    // Presses are told apart by control name, so the names given to PrimaryButton and Link below
    // must match this test. A name other than "yes" counts as a refusal and runs OnClickNo.
    kit::Form f{[c](const std::string& name) {
        if (name == "yes")
            c->OnClickYes();
        else
            c->OnClickNo();
    }};
    th::MakeBackground(c);
    auto* card = f.CardColumn(f.SheetColumn(c, 330), "Card");
    card->padding.top = 40;
    // The badge is centred in its slot by hand: half the inner width minus 70, which is half of
    // the badge's 140. Change the size and the 70 has to change with it.
    th::MakeEmojiBadge(f.Slot(card, "Gift", 140), kGift, {kInnerW / 2 - 70, 0, 140, 140});
    th::MakeLabel(card, "Title", "Got a referral code?", {0, 0, kInnerW, 56}, 40, th::kGold)
        ->SetBold(true);
    f.Text(card, "Subtitle",
           "If a friend invited you, enter their code now and you both get a bonus.");
    f.PrimaryButton(card, "yes", "YES, I HAVE ONE");
    f.Link(card, "no", "No, take me to the games", th::kSmallSize);
    return screen;
}

std::unique_ptr<eng::Node> BuildReferralInputScreen() {
    auto screen = kit::MakeScreen<ReferralInput>();
    ReferralInput* c = screen.get();
    // "submit" is the button's name below. The skip link reaches OnClickSkip through the else
    // branch, as would a control added later without its own test here.
    kit::Form f{[c](const std::string& name) {
        if (name == "submit")
            c->OnClickSubmit();
        else
            c->OnClickSkip();
    }};
    th::MakeBackground(c);
    auto* card = f.CardColumn(f.SheetColumn(c, 300), "Card");
    card->padding.top = 36;
    th::MakeEmojiBadge(f.Slot(card, "Gift", 120), kGift, {kInnerW / 2 - 60, 0, 120, 120});
    th::MakeLabel(card, "Title", "Enter a referral code", {0, 0, kInnerW, 56}, 38, th::kGold)
        ->SetBold(true);
    f.Text(card, "Subtitle", "Each account can use one code.");
    f.Caption(card, "Referral code");
    // The input, the error label and the button are kept on the screen object, which is how
    // ReferralInput's own methods reach them after this builder has returned.
    c->referralCodeInput = f.Field(card, "referralCodeInput", "e.g. VEL4X2");
    c->errorText = f.ErrorLabel(card, "errorText");
    c->submitBtn = f.PrimaryButton(card, "submit", "SUBMIT");
    f.Link(card, "skip", "Skip for now", th::kSmallSize);
    return screen;
}

std::unique_ptr<eng::Node> BuildReferAndEarnScreen() {
    auto screen = kit::MakeScreen<ReferAndEarn>();
    ReferAndEarn* c = screen.get();
    // "close" is the name handed to Header below; it has no test of its own and lands in the else
    // branch.
    kit::Form f{[c](const std::string& name) {
        if (name == "invite")
            c->OnClickInviteButton();
        else
            c->OnClickCloseButton();
    }};
    th::MakeBackground(c);
    f.Header(c, "close", "Refer & Earn");

    auto* page = f.Page(c, kit::kHeaderH + 24);
    auto* hero = f.Card(page, "Hero", {0, 0, kCardW, 360});
    th::MakeEmojiBadge(hero, kGift, {kCardW / 2 - 70, 28, 140, 140});
    th::MakeLabel(hero, "Headline", "Invite friends, earn on every sign-up",
                  {kInnerX, 182, kInnerW, 44}, th::kBodySize, th::kWhite)
        ->SetBold(true);
    th::MakeLabel(hero, "AmountCaption", "You get", {kInnerX, 236, kInnerW, 34}, th::kSmallSize,
                  th::kMuted);
    // The amount and the code further down are created with empty text, since the builder has no
    // values for them. Their pointers must be set before Init runs at the end.
    c->referralAmount =
        th::MakeLabel(hero, "referralAmount", "", {kInnerX, 270, kInnerW, 64}, 44, th::kGold);
    c->referralAmount->SetBold(true);

    auto* codeCard = f.Card(page, "CodeCard", {0, 0, kCardW, 300});
    th::MakeLabel(codeCard, "Caption", "YOUR REFERRAL CODE", {0, 26, kCardW, 34}, th::kSmallSize,
                  th::kMuted);
    auto* box =
        th::MakePanel(codeCard, "CodeBox", {120, 70, 400, 92}, eng::Color{0, 0, 0, 0.25f}, 18);
    box->SetBorder(th::kGold, 3);
    c->referralCode = th::MakeLabel(box, "referralCode", "", {0, 0, 400, 92}, 46, th::kWhite);
    c->referralCode->SetBold(true);
    f.PrimaryButton(codeCard, "invite", "INVITE FRIENDS", {kInnerX, 184, kInnerW, kit::kButtonH});

    c->errorText = f.ErrorLabel(page, "errorText");
    // The notice starts hidden and is handed to the share node below as its noticeText, so it has
    // to exist before that node is wired up.
    auto* notice = f.Text(page, "shareNotice", "", th::kSmallSize, th::kGreen);
    notice->SetActive(false);

    auto* steps = f.Card(page, "HowItWorks", {0, 0, kCardW, 330});
    th::MakeLabel(steps, "Title", "How it works", {kInnerX, 20, kInnerW, 44}, th::kBodySize,
                  th::kGold, ui::TextAlign::Left)
        ->SetBold(true);
    const char* lines[3] = {"Share your code with friends", "They sign up and enter it",
                            "The bonus lands in your wallet"};
    for (int i = 0; i < 3; ++i) {
        // The steps sit 78 apart, at y = 84, 162 and 240. The last disc is 56 tall and ends at
        // 296, inside the card's 330; a fourth step would start at 318 and need a taller card.
        const float y = 84 + i * 78.f;
        // A corner radius of 28 is half the 56 side, which turns the square panel into a disc.
        auto* dot = th::MakePanel(steps, "Step" + std::to_string(i + 1), {kInnerX, y, 56, 56},
                                  th::kCardLight, 28);
        dot->SetBorder(th::kGold, 2);
        th::MakeLabel(dot, "Number", std::to_string(i + 1), {0, 0, 56, 56}, 28, th::kGold)
            ->SetBold(true);
        // The text starts 76 to the right, the 56 of the disc plus a gap of 20, and is narrower by
        // the same 76, so its right edge stays on the card's inner edge.
        th::MakeLabel(steps, "Line" + std::to_string(i + 1), lines[i],
                      {kInnerX + 76, y, kInnerW - 76, 56}, th::kSmallSize + 2, th::kWhite,
                      ui::TextAlign::Left);
    }

    c->share = c->Add<shareBttn>();
    c->share->noticeText = notice;
    // Init comes last, when the labels, the notice and the share node are all in place.
    c->Init();
    return screen;
}

// Builds the row without data; FillRow puts an entry in later. FillRow finds the labels by the
// names "SrNo", "Name" and "Bonus", so a rename here must be made there too. The height of 100
// matches the row height given to MakeList.
eng::Node* ReferralHistory::MakeRow(eng::Node* list) {
    auto* row = th::MakePanel(list, "referralHistoryItem", {0, 0, kCardW, 100});
    row->SetBorder(th::kCardBorder, 2);
    // The gold disc behind the position number.
    th::MakePanel(row, "Disc", {24, 22, 56, 56}, th::kGold, 28);
    // The four texts in this order: position, name, the rupee sign, the bonus.
    th::MakeLabel(row, "SrNo", "", {24, 22, 56, 56}, 26, th::kTextOnGold)->SetBold(true);
    // The name comes from another player, so rich text is off and markup in it shows as plain
    // characters. The label spans 100 to 440, where the rupee column begins.
    auto* nameLabel = th::MakeLabel(row, "Name", "", {100, 0, 340, 100}, th::kBodySize, th::kWhite,
                                    ui::TextAlign::Left);
    nameLabel->SetRichText(false);
    nameLabel->SetFitWidth(true);
    th::MakeLabel(row, "Rupee", kit::kRupee, {440, 0, 40, 100}, th::kBodySize, th::kGold,
                  ui::TextAlign::Right);
    // The rupee sign is right-aligned up to x = 480 and the bonus left-aligned from 480, so the
    // two read as one amount whatever the number's length.
    auto* bonusLabel = th::MakeLabel(row, "Bonus", "", {480, 0, 136, 100}, th::kBodySize, th::kGold,
                                     ui::TextAlign::Left);
    bonusLabel->SetRichText(false);
    bonusLabel->SetBold(true);
    return row;
}

// Expects a row made by MakeRow, as the labels found by name are used without a check. Positions
// count from 1 and node names from 0: position 1 becomes "referralHistoryItem[0]".
void ReferralHistory::FillRow(eng::Node* row, const Entry& entry) {
    row->SetName("referralHistoryItem[" + std::to_string(entry.position - 1) + "]");
    row->FindAs<ui::Label>("SrNo")->SetText(std::to_string(entry.position));
    row->FindAs<ui::Label>("Name")->SetOutsideText(entry.name);
    row->FindAs<ui::Label>("Bonus")->SetOutsideText(entry.bonus);
}

std::unique_ptr<eng::Node> BuildReferralHistoryScreen() {
    auto screen = kit::MakeScreen<ReferralHistory>();
    ReferralHistory* c = screen.get();
    // The name is ignored because the header's close button is the one control wired through this
    // form.
    kit::Form f{[c](const std::string&) { c->OnClickClose(); }};
    th::MakeBackground(c);
    f.Header(c, "close", "Referral History");
    auto* head = c->Add<eng::Node>("Columns");
    // The captions' node has the same left edge and width as the list, so their offsets line up
    // with those in MakeRow: FRIEND at 100 like the name, EARNED over 440 to 616, the rupee sign
    // and the bonus together.
    ui::Place(head, {kCardX, 140, kCardW, 40});
    th::MakeLabel(head, "Friend", "FRIEND", {100, 0, 300, 40}, 20, th::kMuted, ui::TextAlign::Left);
    th::MakeLabel(head, "Earned", "EARNED", {440, 0, 176, 40}, 20, th::kMuted,
                  ui::TextAlign::Center);
    c->content = th::MakeList(c, "scroll", {kCardX, 190, kCardW, 1040}, 100, 14);
    c->content->Content()->SetName("content");
    c->content->makeRow = &ReferralHistory::MakeRow;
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
    // Hidden from the start, so that an empty-history message does not stand over the list before
    // the screen has an answer.
    none->SetActive(false);
    c->noData = none;
    // Over the list's foot, on its plate; it grows upwards with a long message.
    c->errorText = f.ErrorLabel(c, "errorText", 0);
    // Both anchors and the pivot sit at the bottom centre, so sizeDelta is the label's real size
    // and the offset of -24 lifts its foot 24 above the screen's. On a 1280 tall screen it covers
    // 1106 to 1256.
    c->errorText->rect.anchorMin = c->errorText->rect.anchorMax = {0.5f, 1};
    c->errorText->rect.pivot = {0.5f, 1};
    c->errorText->rect.anchoredPosition = {0, -24};
    c->errorText->rect.sizeDelta = {kCardW, 150};
    c->errorText->SetAlignment(ui::TextAlign::Bottom);
    c->Init();
    return screen;
}
