// Which links the platform's opener may be given: web pages (and mail where a screen sends
// mail); the rest is refused before any program sees it.
#include <gtest/gtest.h>

#include <string>

#include "engine/device.h"
#include "engine/log.h"

namespace link_test {

using eng::IsOpenableLink;
using eng::LinkKind;

TEST(OpenableLink, OnlyWebPagesWithAHostAndMailWhereMailIsMeant) {
    struct Case {
        const char* url;
        bool web, mail;
    };
    const Case cases[] = {
        {"https://pay.example.com/p/1?x=1#top", true, false},
        {"http://127.0.0.1:3000/", true, false},
        {"HTTPS://PAY.EXAMPLE/", true, false},
        {"https://user@pay.example/", true, false},
        {"mailto:help@velmora.in?subject=My%20Subject", false, true},
        {"MAILTO:help@velmora.in", false, true},
        {"file:///etc/passwd", false, false},
        {"javascript:alert(1)", false, false},
        {"/usr/share/applications/evil.desktop", false, false},
        {"evil.desktop", false, false},
        {"smb://host/share", false, false},
        {"--help", false, false},
        {"-x https://a.example/", false, false},
        {"https://", false, false},
        {"https:///etc/passwd", false, false},
        {"https://@/", false, false},
        {"https://:443/", false, false},
        {"http:/pay.example", false, false},
        {"https://pay.example/a b", false, false},
        {"https://pay.example/\n--help", false, false},
        {"https://pay.example/\t", false, false},
        {"mailto:", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsOpenableLink(c.url, LinkKind::Web), c.web) << c.url;
        EXPECT_EQ(IsOpenableLink(c.url, LinkKind::Mail), c.mail) << c.url;
    }
}

TEST(OpenableLink, TheDeviceOpensOnlyWhatPasses) {
    eng::ScriptedDevice d;
    EXPECT_FALSE(d.OpenLink("file:///etc/passwd"));
    EXPECT_FALSE(d.OpenLink("mailto:a@b.example"));
    EXPECT_FALSE(d.OpenLinkInTab("mailto:a@b.example"));
    EXPECT_FALSE(d.OpenLinkInTab("javascript:alert(1)"));
    EXPECT_TRUE(d.openedUrls.empty());
    EXPECT_TRUE(d.customTabs.empty());
    EXPECT_TRUE(d.OpenLink("mailto:a@b.example", LinkKind::Mail));
    EXPECT_TRUE(d.OpenLink("https://a.example/"));
    EXPECT_TRUE(d.OpenLinkInTab("https://pay.example/"));
    EXPECT_EQ(d.openedUrls, (std::vector<std::string>{"mailto:a@b.example", "https://a.example/"}));
    EXPECT_EQ(d.customTabs, std::vector<std::string>{"https://pay.example/"});
}

// A payment page's query (its session) or a user part never reaches the log, opened or refused.
TEST(OpenableLink, TheLogShowsNoQueryNorUserPart) {
    std::string lines;
    auto old =
        eng::Log::SetSink([&](eng::LogLevel, const std::string& line) { lines += line + "\n"; });
    eng::ScriptedDevice d;
    EXPECT_TRUE(d.OpenLinkInTab("https://pay.example/p/7?session=S3CRET#frag"));
    EXPECT_TRUE(d.OpenLink("https://me:pa55@pay.example/a@b"));
    EXPECT_FALSE(d.OpenLink("javascript:pay?session=S3CRET"));
    eng::Log::SetSink(old);
    EXPECT_EQ(d.customTabs,
              std::vector<std::string>{"https://pay.example/p/7?session=S3CRET#frag"});
    EXPECT_EQ(lines.find("S3CRET"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("pa55"), std::string::npos) << lines;
    EXPECT_NE(lines.find("https://pay.example/p/7 (query not shown)"), std::string::npos) << lines;
    EXPECT_NE(lines.find("https://***@pay.example/a@b"), std::string::npos) << lines;
}

}  // namespace link_test
