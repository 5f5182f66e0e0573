#pragma once
// Input rules as plain functions: each returns the first failing rule's text, or null when
// the input passes. Lengths count characters, not bytes.
//
//   if (kit::ShowProblem(this, errorText, kit::CredentialProblem(mobile, password))) return;
#include <string>

namespace kit {

// Empty: "Please enter mobile no."; not 10 characters: "Please enter 10 digit mobile no.".
const char* MobileProblem(const std::string& mobile);
// Empty: "Please enter password"; under 8 characters: "Please enter at least 8 digit password".
const char* PasswordProblem(const std::string& password);
// The mobile rule, then the password rule.
const char* CredentialProblem(const std::string& mobile, const std::string& password);
// Empty: "Enter otp"; not 6 characters: "Enter 6 digit otp".
const char* OtpProblem(const std::string& otp);
// Empty: "Enter Email".
const char* EmailProblem(const std::string& email);
// Empty: "Please enter amount"; not a whole number above 0: "Please enter valid amount".
const char* AmountProblem(const std::string& amount);

}  // namespace kit
