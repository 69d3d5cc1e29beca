#include "drawtool/sheet/uHostProtocol.h"

#include <gtest/gtest.h>

namespace {

TEST(HostProtocol, QuitRequestMatchesThePatient) {
    struct Case {
        const char* text;
        const char* patient;
        bool match;
    };
    const Case cases[] = {
        {"QVDRAW_QUIT#402117", "402117", true},
        {"QVDRAW_QUIT#999999", "402117", false},
        // Only six characters of the identifier are compared.
        {"QVDRAW_QUIT#4021179", "402117", true},
        {"QVDRAW_QUIT#19121212-1212", "19121212-1212", false},
        {"QVDRAW_QUIT#4021", "402117", false},
        {"qvdraw_quit#402117", "402117", false},
        {" QVDRAW_QUIT#402117", "402117", false},
        {"QVDRAW_CHANGED#", "402117", false},
        // A document without an identifier is closed by the bare prefix, and only by it.
        {"QVDRAW_QUIT#", "", true},
        {"QVDRAW_QUIT#402117", "", false},
        {"QVDRAW_QUIT", "", false},
        {"", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hostprotocol::IsQuitRequest(QString::fromLatin1(c.text),
                                              QString::fromLatin1(c.patient)),
                  c.match)
            << c.text << " / " << c.patient;
}

} // namespace
