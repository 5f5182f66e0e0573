/*
 * Six one-character boxes stand in front of a hidden field that holds the joined code. A change in
 * a box runs OnBoxChanged, which moves the focus, rewrites the hidden field from Code() and then
 * calls onChange. The countdown runs as a routine on a node the caller passes in, and swaps the
 * seconds text for the resend control at zero. Build has to come before boxes are used, and
 * BuildCountdown before StartCountdown. The box callbacks hold `this`, so the object must stay at
 * its address while the boxes live.
 */
#include "kit/code_entry.h"

#include <optional>

#include "engine/check.h"
#include "kit/form.h"
#include "ui/input_field.h"
#include "ui/label.h"
#include "ui/theme.h"

namespace th = ui::theme;

namespace kit {

namespace {
// The number here has to match kSeconds, where Countdown starts.
constexpr const char* kCountdownFull = "Enter the OTP in 60 sec";
constexpr float kBoxW = 76, kBoxGap = 14;
}  // namespace

void CodeEntry::Build(eng::Node* parent, const eng::Rect& box) {
    // Six boxes have five gaps: 6 * 76 + 5 * 14 = 526. In a box 640 wide at x 0, the row starts at
    // 57.
    const float rowW = kBoxes * kBoxW + (kBoxes - 1) * kBoxGap;
    const float x = box.w > 0 ? box.x + (box.w - rowW) / 2 : box.x;
    otpFullInput = th::MakeInput(parent, "otpFullInput", "", {x, box.y, rowW, box.h},
                                 ui::ContentType::IntegerNumber);
    otpFullInput->SetCharFilter(&DigitsOnly);
    otpFullInput->SetActive(false);  // the six boxes fill it
    for (int i = 0; i < kBoxes; ++i) {
        auto* b = th::MakeInput(parent, "otpInputsArr[" + std::to_string(i) + "]", "",
                                {x + i * (kBoxW + kBoxGap), box.y, kBoxW, box.h},
                                ui::ContentType::IntegerNumber);
        // One digit a box; a digit typed into a full box goes on to the next empty one, so a
        // code corrected at its end (the focus steps back when a box is emptied) keeps what
        // is typed next.
        b->SetCharFilter([this, i](const std::string& current, char32_t typed) {
            std::optional<char32_t> digit = DigitsOnly(current, typed);
            // A refused character returns as nullopt, and a digit for an empty box is accepted
            // here.
            if (!digit || current.empty()) return digit;
            // The search looks to the right only; with no empty box there, the digit is dropped.
            for (int next = i + 1; next < kBoxes; ++next)
                if (otpInputsArr[next]->Text().empty()) {
                    otpInputsArr[next]->TypeChar(*digit);
                    break;
                }
            // Returning nothing keeps the full box at its one digit.
            return std::optional<char32_t>();
        });
        b->SetCornerRadius(14);
        b->TextComponent()->SetAlignment(ui::TextAlign::Center);
        b->TextComponent()->SetFontSize(44);
        b->TextComponent()->SetBold(true);
        b->TextComponent()->rect.sizeDelta = {0, 0};
        b->onValueChanged = [this, i](const std::string&) { OnBoxChanged(i); };
        otpInputsArr[i] = b;
    }
}

void CodeEntry::BuildCountdown(eng::Node* parent, Form& form, const std::string& resendName,
                               const eng::Rect& box) {
    otpSecondsText =
        th::MakeLabel(parent, "otpSecondsText", kCountdownFull,
                      {box.x, box.y + 4, box.w, box.h - 8}, th::kSmallSize, th::kWhite);
    resendOnTextParent = parent->Add<eng::Node>("resendOnTextParent");
    ui::Place(resendOnTextParent, box);
    th::MakeLabel(resendOnTextParent, "DidNotGet", "Didn't get the OTP?", {0, 0, 300, box.h},
                  th::kSmallSize, th::kMuted, ui::TextAlign::Right);
    form.Link(resendOnTextParent, resendName, "RESEND OTP", {310, 0, 200, box.h}, th::kSmallSize);
    // Needs both the text and the resend node, so it comes last.
    ResetResend();
}

void CodeEntry::OnBoxChanged(int index) {
    ENG_CHECK(index >= 0 && index < kBoxes);
    ui::InputField* box = otpInputsArr[index];
    if (!box->Text().empty()) {
        // The record tells a box that has just been emptied from one that was empty already, which
        // must not move the focus.
        otpFields[index] = true;
        if (index < kBoxes - 1) otpInputsArr[index + 1]->Focus();
    } else if (otpFields.count(index)) {
        if (index > 0) otpInputsArr[index - 1]->Focus();
        otpFields.erase(index);
    }
    // The boxes feed the one field that verification reads.
    otpFullInput->SetText(Code());
    // Called after the hidden field is set, so a listener reads the new code.
    if (onChange) onChange();
}

bool CodeEntry::AllFilled() const {
    for (auto* b : otpInputsArr)
        if (!b || b->Text().empty()) return false;
    return true;
}

// Empty boxes leave no mark: 1, 2, empty, 4 gives "124".
std::string CodeEntry::Code() const {
    std::string all;
    for (auto* b : otpInputsArr)
        if (b) all += b->Text();
    return all;
}

void CodeEntry::Clear() {
    if (otpFullInput) otpFullInput->SetText("");
    // Without notification OnBoxChanged does not run, so the focus stays put and the hidden field
    // and otpFields are cleared by hand.
    for (auto* b : otpInputsArr)
        if (b) b->SetTextWithoutNotify("");
    otpFields.clear();
    if (onChange) onChange();
}

void CodeEntry::FocusFirst() {
    if (otpInputsArr[0]) otpInputsArr[0]->Focus();
}

void CodeEntry::StartCountdown(eng::Node* owner) {
    // Two countdowns at once would both write to the same text.
    StopCountdown(owner);
    otpExpireRoutine = owner->StartRoutine(Countdown());
}

// `owner` must be the node the countdown was started on.
void CodeEntry::StopCountdown(eng::Node* owner) {
    if (otpExpireRoutine) owner->StopRoutine(otpExpireRoutine);
    otpExpireRoutine = {};
}

void CodeEntry::ResetResend() {
    otpSecondsText->SetText(kCountdownFull);
    otpSecondsText->SetActive(true);
    resendOnTextParent->SetActive(false);
}

eng::Routine CodeEntry::Countdown() {
    int counter = kSeconds;
    // A run that reached zero left the resend control showing.
    if (resendOnTextParent->IsActiveSelf()) ResetResend();
    for (int step = 0; step < kSeconds; ++step) {
        co_await eng::Wait(1.0);
        --counter;
        if (counter == 0) {
            otpSecondsText->SetText(kCountdownFull);
            otpSecondsText->SetActive(false);
            resendOnTextParent->SetActive(true);
        } else {
            otpSecondsText->SetText(ui::Fmt("Enter the OTP in {0} sec", {std::to_string(counter)}));
        }
    }
}

}  // namespace kit
