/*
 * Tests each input from the simplest rule up, empty before length or content, and stops at the
 * first failure. The results are string literals, so a caller may keep the pointer without copying
 * or freeing it. The length rules do not look at which characters were typed; the amount rule
 * alone does.
 */
#include "kit/validation.h"

#include "engine/text.h"

namespace kit {

namespace {
std::size_t Length(const std::string& text) {
    return eng::Utf8Length(text);
}
}  // namespace

const char* MobileProblem(const std::string& mobile) {
    if (mobile.empty()) return "Please enter mobile no.";
    if (Length(mobile) != 10) return "Please enter 10 digit mobile no.";
    return nullptr;
}

const char* PasswordProblem(const std::string& password) {
    if (password.empty()) return "Please enter password";
    if (Length(password) < 8) return "Please enter at least 8 digit password";
    return nullptr;
}

const char* CredentialProblem(const std::string& mobile, const std::string& password) {
    if (const char* problem = MobileProblem(mobile)) return problem;
    return PasswordProblem(password);
}

const char* OtpProblem(const std::string& otp) {
    if (otp.empty()) return "Enter otp";
    if (Length(otp) != 6) return "Enter 6 digit otp";
    return nullptr;
}

const char* EmailProblem(const std::string& email) {
    if (email.empty()) return "Enter Email";
    return nullptr;
}

const char* AmountProblem(const std::string& amount) {
    if (amount.empty()) return "Please enter amount";
    // A whole number above 0: digits only, not all zeros.
    bool nonZero = false;
    // "007" passes, "000" and "1.5" do not. The text is never converted to a number, so a long
    // amount cannot overflow here.
    for (char c : amount) {
        if (c < '0' || c > '9') return "Please enter valid amount";
        nonZero = nonZero || c != '0';
    }
    return nonZero ? nullptr : "Please enter valid amount";
}

}  // namespace kit
