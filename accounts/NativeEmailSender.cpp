/*
 * Builds the two addresses behind the contact buttons and hands them to the opener. awake() has to
 * run before either button is used, because both handlers read the members it fills.
 */
#include "accounts/NativeEmailSender.h"

#include "platform/config/Settings.h"
#include "platform/net/Opener.h"

namespace velvane::accounts {
namespace {

constexpr const char* kSupportMail = "support@velvane.example";
constexpr const char* kChatUrl = "https://chat.velvane.example/";

// Takes an unsigned char so that the bytes of a non-ASCII letter compare as 128 to 255, fall
// outside the ranges and get escaped.
bool keptAsIs(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
           c == '~';
}

// A form escape: spaces become "+", every other byte outside the kept set %XX.
std::string formEscaped(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if (keptAsIs(c)) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // The upper four bits, then the lower four, index kHex: "?" is 63, 63 >> 4 is 3 and 63
            // & 15 is 15, giving %3F.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

} // namespace

void NativeEmailSender::awake() {
    email = vv::Settings::getString("support.mail", kSupportMail);
    discord_url = vv::Settings::getString("community.chat_url", kChatUrl);
}

std::string NativeEmailSender::MyEscapeURL(const std::string& url) {
    std::string escaped = formEscaped(url), out;
    // A plus in the input is already %2B here, so a "+" can only stand for a space: "a b+c"
    // becomes "a+b%2Bc", then "a%20b%2Bc".
    for (const char c : escaped) out += c == '+' ? std::string("%20") : std::string(1, c);
    return out;
}

void NativeEmailSender::SendEmail() {
    subject = MyEscapeURL("Question");
    body = MyEscapeURL("");
    (void)vv::opener::open("mailto:" + email + "?subject=" + subject + "&body=" + body);
}

void NativeEmailSender::openDiscord() { (void)vv::opener::open(discord_url); }

} // namespace velvane::accounts
