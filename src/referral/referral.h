#pragma once
// Referrals: the question after a sign-up, the code entry (after the question or from the
// wallet), refer-and-earn with its share of the invitation, and the referral history.
#include <memory>
#include <string>
#include <vector>

#include "kit/rest_call.h"
#include "kit/screen.h"

namespace ui {
class Button;
class InputField;
class Label;
class ListView;
class VerticalLayout;
}  // namespace ui

// The body of a code submission: "user_id" as a JSON number when the id is a plain decimal
// integer (as the server keeps it), as a string otherwise; the code always as an escaped string.
std::string ReferralBody(const std::string& userId, const std::string& referralCode);

// The invitation shared with a code: four lines joined by line feeds.
std::string InvitationText(const std::string& appDownloadUrl, const std::string& referralCode);

class ReferralConfirm : public kit::Screen<ReferralConfirm> {
  public:
    ReferralConfirm() : Screen("ReferralConfirm") {}
    const char* TypeName() const override { return "ReferralConfirm"; }
    void OnClickYes();
    void OnClickNo();
};

// `isComeFrom` is "Wallet" when the wallet opened the screen: where it returns to.
class ReferralInput : public kit::Screen<ReferralInput>, public kit::OpenedFrom {
  public:
    ReferralInput() : Screen("ReferralInput") {}
    const char* TypeName() const override { return "ReferralInput"; }

    ui::InputField* referralCodeInput = nullptr;
    ui::Label* errorText = nullptr;
    ui::Button* submitBtn = nullptr;

    void OnClickSubmit();
    void OnClickSkip();

  private:
    void Leave();
    kit::RestCall submit_;
};

// Hands the invitation to the phone's share sheet, one share at a time: a share counts as under
// way until the app has the focus again (the sheet takes it while open).
class shareBttn : public eng::Node {
  public:
    static inline shareBttn* instance = nullptr;
    shareBttn();
    const char* TypeName() const override { return "shareBttn"; }

    bool isFocus = true;
    bool isProcessing = false;
    // Where the desktop's "copied" notice shows.
    ui::Label* noticeText = nullptr;

    void ShareText(const std::string& msg);

  protected:
    void OnDestroy() override;

  private:
    eng::Routine Share(std::string msg);
};

class ReferAndEarn : public kit::Screen<ReferAndEarn> {
  public:
    ReferAndEarn() : Screen("ReferAndEarn") {}
    const char* TypeName() const override { return "ReferAndEarn"; }

    ui::Label* referralCode = nullptr;
    ui::Label* referralAmount = nullptr;
    ui::Label* errorText = nullptr;
    shareBttn* share = nullptr;

    void OnClickInviteButton();
    void OnClickCloseButton();
    // Shows the code and asks for the amount (the builder calls it).
    void Init();

  private:
    kit::RestCall amount_;
};

class ReferralHistory : public kit::Screen<ReferralHistory> {
  public:
    ReferralHistory() : Screen("ReferralHistory") {}
    const char* TypeName() const override { return "ReferralHistory"; }

    // The list; its rows hang under its content, the node named "content".
    ui::ListView* content = nullptr;
    eng::Node* noData = nullptr;
    ui::Label* errorText = nullptr;

    void OnClickClose();
    // Asks for the history (the builder calls it).
    void Init();

    // One referral as its row shows it: the position in the server's list, name and bonus.
    struct Entry {
        int position = 0;
        std::string name, bonus;
    };
    // The row template (`referralHistoryItem`), and a row filled for an entry.
    static eng::Node* MakeRow(eng::Node* list);
    static void FillRow(eng::Node* row, const Entry& entry);

  private:
    kit::RestCall history_;
    std::vector<Entry> entries_;
};

std::unique_ptr<eng::Node> BuildReferralConfirmScreen();
std::unique_ptr<eng::Node> BuildReferralInputScreen();
std::unique_ptr<eng::Node> BuildReferAndEarnScreen();
std::unique_ptr<eng::Node> BuildReferralHistoryScreen();
