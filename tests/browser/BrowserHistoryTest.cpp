#include "browser/BrowserHistory.h"

#include <gtest/gtest.h>

using qvbrows::BrowserHistory;

namespace {

// Back and Forward are navigations too: they pass beforeNavigate like every other.
void goBack(BrowserHistory& h) {
    ASSERT_TRUE(h.canGoBack());
    h.beforeNavigate(h.backTarget());
}

void goForward(BrowserHistory& h) {
    ASSERT_TRUE(h.canGoForward());
    h.beforeNavigate(h.forwardTarget());
}

} // namespace

TEST(BrowserHistory, StartsEmptyWithBothCommandsDisabled) {
    BrowserHistory h;
    EXPECT_TRUE(h.History().isEmpty());
    EXPECT_EQ(h.HistoryIndex(), -1);
    EXPECT_FALSE(h.canGoBack());
    EXPECT_FALSE(h.canGoForward());
    EXPECT_TRUE(h.backTarget().isEmpty());
    EXPECT_TRUE(h.forwardTarget().isEmpty());

    h.beforeNavigate("http://a/");
    EXPECT_EQ(h.History(), QStringList{"http://a/"});
    EXPECT_EQ(h.HistoryIndex(), 0);
    EXPECT_EQ(h.CurrentURL(), "http://a/");
    EXPECT_FALSE(h.canGoBack());
    EXPECT_FALSE(h.canGoForward());
}

TEST(BrowserHistory, BackAndForwardMoveThroughTheListWithoutChangingIt) {
    BrowserHistory h;
    for (const char* url : {"http://a/", "http://b/", "http://c/"})
        h.beforeNavigate(url);
    const QStringList all{"http://a/", "http://b/", "http://c/"};
    EXPECT_TRUE(h.canGoBack());
    EXPECT_FALSE(h.canGoForward());

    goBack(h);
    EXPECT_EQ(h.HistoryIndex(), 1);
    EXPECT_EQ(h.CurrentURL(), "http://b/");
    EXPECT_EQ(h.backTarget(), "http://a/");
    EXPECT_EQ(h.forwardTarget(), "http://c/");

    goBack(h);
    EXPECT_EQ(h.HistoryIndex(), 0);
    EXPECT_FALSE(h.canGoBack());
    EXPECT_TRUE(h.canGoForward());

    goForward(h);
    goForward(h);
    EXPECT_EQ(h.HistoryIndex(), 2);
    EXPECT_FALSE(h.canGoForward());
    EXPECT_EQ(h.History(), all);
}

TEST(BrowserHistory, NewAddressAfterGoingBackDropsTheForwardEntries) {
    BrowserHistory h;
    for (const char* url : {"http://a/", "http://b/", "http://c/"})
        h.beforeNavigate(url);
    goBack(h);
    goBack(h);
    h.beforeNavigate("http://d/"); // a link followed on page A

    EXPECT_EQ(h.History(), (QStringList{"http://a/", "http://d/"}));
    EXPECT_EQ(h.HistoryIndex(), 1);
    EXPECT_EQ(h.CurrentURL(), "http://d/");
    EXPECT_FALSE(h.canGoForward());
    EXPECT_EQ(h.backTarget(), "http://a/");
    goBack(h);
    EXPECT_EQ(h.CurrentURL(), "http://a/");
}

TEST(BrowserHistory, KnownAddressOnlyMovesThePosition) {
    BrowserHistory h;
    for (const char* url : {"http://a/", "http://b/", "http://c/"})
        h.beforeNavigate(url);
    h.beforeNavigate("http://a/"); // a link back to the first page
    EXPECT_EQ(h.History(), (QStringList{"http://a/", "http://b/", "http://c/"}));
    EXPECT_EQ(h.HistoryIndex(), 0);
    EXPECT_EQ(h.forwardTarget(), "http://b/");

    h.beforeNavigate("http://a/"); // Refresh navigates to the current address again
    EXPECT_EQ(h.History().size(), 3);
    EXPECT_EQ(h.HistoryIndex(), 0);

    // The comparison is exact: another spelling is another address.
    h.beforeNavigate("http://A/");
    EXPECT_EQ(h.History(), (QStringList{"http://a/", "http://A/"}));
}

TEST(BrowserHistory, NavigationThatBecameADownloadLeavesNoTrace) {
    BrowserHistory h;
    for (const char* url : {"http://a/", "http://b/", "http://c/"})
        h.beforeNavigate(url);
    goBack(h); // on B, C ahead
    h.beforeNavigate("http://b/fil.pdf");
    ASSERT_EQ(h.History(), (QStringList{"http://a/", "http://b/", "http://b/fil.pdf"}));

    // Another address is not the navigation that turned into the download.
    EXPECT_FALSE(h.navigationBecameDownload("http://x/fil.pdf"));
    EXPECT_TRUE(h.navigationBecameDownload("http://b/fil.pdf"));
    EXPECT_EQ(h.History(), (QStringList{"http://a/", "http://b/", "http://c/"}));
    EXPECT_EQ(h.HistoryIndex(), 1);
    EXPECT_EQ(h.CurrentURL(), "http://b/");
    EXPECT_EQ(h.forwardTarget(), "http://c/");
    // Only once: a second download of the same file changes nothing more.
    EXPECT_FALSE(h.navigationBecameDownload("http://b/"));
    EXPECT_EQ(h.HistoryIndex(), 1);

    // A download reached by Forward only moves the position back.
    h.beforeNavigate("http://c/");
    EXPECT_TRUE(h.navigationBecameDownload("http://c/"));
    EXPECT_EQ(h.HistoryIndex(), 1);
    EXPECT_EQ(h.History().size(), 3);
}
