#pragma once
// The six-box code entry with its resend countdown, for the one-time passwords of the login and
// of the e-mail verification. The screen owns one as a member and builds it into its view:
//
//   kit::CodeEntry otp;                                // a member of the controller
//   // in the view builder:
//   c->otp.Build(card, {0, 214, kit::kCardW, 96});  // "otpFullInput" (hidden) and
//                                                   // "otpInputsArr[0]" .. "otpInputsArr[5]"
//   c->otp.BuildCountdown(card, f, "resend_otp_btn", {kit::kInnerX, 330, kit::kInnerW, 52});
//   c->otp.onChange = [c] { c->RefreshVerifyButton(); };  // after each box changes
//   // in the controller:
//   otp.StartCountdown(this);  otp.Code();  otp.AllFilled();  otp.Clear();
//
// A filled box moves the focus on; a box emptied moves it back; a digit typed into a full box goes
// on to the next empty one. The countdown shows "Enter the
// OTP in N sec" for 60 s, then hides that text and shows the resend control.
#include <functional>
#include <map>
#include <string>

#include "engine/math.h"
#include "engine/routine.h"

namespace eng {
class Node;
}
namespace ui {
class InputField;
class Label;
}  // namespace ui

namespace kit {

struct Form;

class CodeEntry {
  public:
    static constexpr int kBoxes = 6;
    static constexpr int kSeconds = 60;

    // --- the view (set by Build and BuildCountdown)
    ui::InputField* otpFullInput = nullptr;  // hidden; holds the boxes' digits joined
    ui::InputField* otpInputsArr[kBoxes] = {};
    ui::Label* otpSecondsText = nullptr;
    eng::Node* resendOnTextParent = nullptr;

    // Boxes recorded as filled.
    std::map<int, bool> otpFields;
    eng::RoutineHandle otpExpireRoutine;
    std::function<void()> onChange;

    // The six boxes (76 wide, 14 apart, `box`'s height) in a row centred in `box`; with a box
    // 0 wide the row starts at box.x.
    void Build(eng::Node* parent, const eng::Rect& box);
    // "otpSecondsText" and, in its place once the time is up, "resendOnTextParent" with
    // "Didn't get the OTP?" and the resend link `resendName`.
    void BuildCountdown(eng::Node* parent, Form& form, const std::string& resendName,
                        const eng::Rect& box);

    // A box's text changed (the boxes report it themselves).
    void OnBoxChanged(int index);
    bool AllFilled() const;
    std::string Code() const;
    // Empties the boxes without reporting each one, then reports once.
    void Clear();
    void FocusFirst();

    // Starts the 60 s countdown anew as a routine of `owner`.
    void StartCountdown(eng::Node* owner);
    void StopCountdown(eng::Node* owner);
    // The countdown's first text shown, the resend control hidden.
    void ResetResend();

  private:
    eng::Routine Countdown();
};

}  // namespace kit
