/*
 * Checks the form rules and the JSON that goes to and comes from the server. A rule takes the
 * typed text and returns the message to show, or null when the text passes, which lets one table
 * drive rules for different fields. The combined credential rule is tested apart, as it takes two
 * inputs and its order matters. The envelope tests cover both directions: reading a reply's code,
 * message and data, and building a request body.
 */
#include "kit/validation.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/rest_call.h"
#include "kit/wallet_balance.h"

namespace {

using Rule = const char* (*)(const std::string&);

struct Case {
    // Names the row in a failure message, as the input alone may be empty or unprintable.
    const char* what;
    Rule rule;
    std::string input;
    const char* problem;  // null: passes
};

// Lengths are tried on both sides of their limits. The wide password is four two-byte letters and
// "abc": 11 bytes but 7 characters, so it is too short. Its literal is split because "abc" would
// otherwise be read as more hex digits of the escape before it. For amounts a leading zero is fine
// ("010") as long as the value isn't zero ("00").
const Case kCases[] = {
    {"mobile empty", &kit::MobileProblem, "", "Please enter mobile no."},
    {"mobile 9", &kit::MobileProblem, "987654321", "Please enter 10 digit mobile no."},
    {"mobile 11", &kit::MobileProblem, "98765432101", "Please enter 10 digit mobile no."},
    {"mobile 10", &kit::MobileProblem, "9876543210", nullptr},
    // Characters are counted, not bytes: ten two-byte characters pass.
    {"mobile 10 wide", &kit::MobileProblem,
     "\xD9\xA0\xD9\xA1\xD9\xA2\xD9\xA3\xD9\xA4\xD9\xA5"
     "\xD9\xA6\xD9\xA7\xD9\xA8\xD9\xA9",
     nullptr},
    {"password empty", &kit::PasswordProblem, "", "Please enter password"},
    {"password 7", &kit::PasswordProblem, "secret1", "Please enter at least 8 digit password"},
    {"password 8", &kit::PasswordProblem, "secret12", nullptr},
    {"password 7 wide", &kit::PasswordProblem,
     "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
     "abc",
     "Please enter at least 8 digit password"},
    {"otp empty", &kit::OtpProblem, "", "Enter otp"},
    {"otp 5", &kit::OtpProblem, "12345", "Enter 6 digit otp"},
    {"otp 7", &kit::OtpProblem, "1234567", "Enter 6 digit otp"},
    {"otp 6", &kit::OtpProblem, "123456", nullptr},
    {"email empty", &kit::EmailProblem, "", "Enter Email"},
    {"email given", &kit::EmailProblem, "a@b.in", nullptr},
    {"amount empty", &kit::AmountProblem, "", "Please enter amount"},
    {"amount 0", &kit::AmountProblem, "0", "Please enter valid amount"},
    {"amount 00", &kit::AmountProblem, "00", "Please enter valid amount"},
    {"amount fraction", &kit::AmountProblem, "12.5", "Please enter valid amount"},
    {"amount negative", &kit::AmountProblem, "-5", "Please enter valid amount"},
    {"amount text", &kit::AmountProblem, "ten", "Please enter valid amount"},
    {"amount spaced", &kit::AmountProblem, " 5", "Please enter valid amount"},
    {"amount 1", &kit::AmountProblem, "1", nullptr},
    {"amount 010", &kit::AmountProblem, "010", nullptr},
};

TEST(Validation, EachRuleGivesItsFirstFailingText) {
    for (const Case& c : kCases) {
        const char* got = c.rule(c.input);
        // The message streams the pointer only when the expectation fails, and then it isn't null.
        if (!c.problem)
            EXPECT_EQ(got, nullptr) << c.what << ": " << got;
        else
            EXPECT_STREQ(got ? got : "(passes)", c.problem) << c.what;
    }
}

TEST(Validation, CredentialsCheckTheNumberFirst) {
    EXPECT_STREQ(kit::CredentialProblem("", ""), "Please enter mobile no.");
    // Both a short number and a good password are given, so the number's message can't come from
    // the password.
    EXPECT_STREQ(kit::CredentialProblem("98765", "secret12"), "Please enter 10 digit mobile no.");
    EXPECT_STREQ(kit::CredentialProblem("9876543210", ""), "Please enter password");
    EXPECT_STREQ(kit::CredentialProblem("9876543210", "secret1"),
                 "Please enter at least 8 digit password");
    EXPECT_EQ(kit::CredentialProblem("9876543210", "secret12"), nullptr);
}

TEST(Envelope, ReadsCodeAsTextAndTheMessage) {
    struct Row {
        const char* body;
        bool ok;
        // The code is kept as text, so 200 and "200" read alike. A missing code or one that is an
        // object reads as none.
        std::optional<std::string> code, message;
        // Whether data is there doesn't depend on the code: a reply with data and no code isn't
        // Ok, yet Data() finds it.
        bool hasData;
    };
    // Success means code 200 alone; 201 fails. An array at the root, HTML and an empty body all
    // give an envelope with nothing in it, not an exception.
    const Row rows[] = {
        {R"({"code":200,"data":{"a":1}})", true, "200", std::nullopt, true},
        {R"({"code":"200"})", true, "200", std::nullopt, false},
        {R"({"code":400,"errorMessage":"No such user"})", false, "400", "No such user", false},
        {R"({"code":"201"})", false, "201", std::nullopt, false},
        {R"({"data":{}})", false, std::nullopt, std::nullopt, true},
        {R"({"code":{"x":1}})", false, std::nullopt, std::nullopt, false},
        {R"([{"code":200}])", false, std::nullopt, std::nullopt, false},
        {"<html>", false, std::nullopt, std::nullopt, false},
        {"", false, std::nullopt, std::nullopt, false},
    };
    for (const Row& r : rows) {
        kit::Envelope e = kit::ReadEnvelope(r.body);
        EXPECT_EQ(e.Ok(), r.ok) << r.body;
        EXPECT_EQ(e.code, r.code) << r.body;
        EXPECT_EQ(e.message, r.message) << r.body;
        EXPECT_EQ(e.Data() != nullptr, r.hasData) << r.body;
    }
}

TEST(Envelope, BodiesKeepTheirOrderAndEscapeEveryValue) {
    // "mobile" comes before "a" on purpose: a map sorted by key would swap them.
    EXPECT_EQ(kit::JsonBody({{"mobile", "98\"76"}, {"a", "\n"}}),
              R"({"mobile":"98\"76","a":"\n"})");
    // Invalid UTF-8 typed into a field is replaced, never thrown.
    EXPECT_EQ(kit::JsonBody({{"name", "a\xFF"}}), "{\"name\":\"a\xEF\xBF\xBD\"}");
}

}  // namespace
