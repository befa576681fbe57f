/*
 * Runs a table of addresses through LinkOpener with a recording launcher in place of the real one,
 * so no browser starts. An accepted address must reach the launcher once, unchanged, as the single
 * argument after xdg-open. A refused one must never reach it, and Check must return a non-empty
 * answer for it.
 */
#include "platform/os/LinkOpener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hf {
namespace {

class LinkOpenerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The lambda holds this fixture's pointer, so TearDown has to replace it before the
        // fixture is destroyed.
        LinkOpener::SetLauncherForTesting([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
    }
    void TearDown() override { LinkOpener::SetLauncherForTesting({}); }
    std::vector<std::vector<std::string>> launched;
};

struct UrlCase {
    std::string url;
    bool accepted;
};

TEST_F(LinkOpenerTest, OnlyPlainWebAddressesAreOpened) {
    const UrlCase cases[] = {
        {"http://example.com", true},
        {"https://example.com/app?id=1&x=2#top", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
        {"http://a b", false},
        {"https://x\n", false},
        {"https://x\t", false},
        {std::string("https://x\0y", 11), false},
        {"http://", false},
        {"https:///path", false},
        {"ftp://example.com", false},
        {"-h", false},
        {"httpx://example.com", false},
        {"https://x;rm -rf ~", false},
        {"https://example.com/" + std::string(3000, 'a'), false},
    };
    for (const UrlCase& c : cases) {
        launched.clear();
        EXPECT_EQ(LinkOpener::Open(c.url), c.accepted) << c.url;
        if (c.accepted) {
            // Stops here on a wrong count, since launched[0] is read next.
            ASSERT_EQ(launched.size(), 1u) << c.url;
            EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            EXPECT_TRUE(launched.empty()) << c.url;
            EXPECT_FALSE(LinkOpener::Check(c.url).empty()) << c.url;
        }
    }
}

TEST_F(LinkOpenerTest, ALauncherThatFailsIsReported) {
    LinkOpener::SetLauncherForTesting([](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(LinkOpener::Open("https://example.com"));
}

}  // namespace
}  // namespace hf
