/*
 * Checks that isHandedToDesktop passes mailto, tel and other unknown schemes to the desktop. http
 * and https in any letter case, file, about, data and an empty address stay in the window.
 */
#include "browser/DesktopSchemes.h"

#include <gtest/gtest.h>

TEST(DesktopSchemes, PagesStayInTheWindowOtherSchemesGoToTheDesktop) {
    const struct {
        const char* address;
        bool handedOver;
    } cases[] = {
        {"mailto:mottagning@example.se?subject=Remiss", true},
        {"tel:+46101234567", true},
        {"ms-word:ofe|u|https://example.se/a.docx", true},
        {"http://example.se/", false},
        {"HTTPS://example.se/", false},
        {"file:///tmp/hjalp.html", false},
        {"about:blank", false},
        {"data:text/html,<p>x</p>", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qvbrows::isHandedToDesktop(QUrl(QString::fromUtf8(c.address))), c.handedOver)
            << c.address;
}
