/*
 * Tests that Clipboard::current can be swapped for a MemoryClipboard and brought back by passing
 * nullptr, and that SystemClipboard returns the text it was given, including CRLF line breaks and
 * non-ASCII letters.
 */
#include "platform/Clipboard.h"

#include <gtest/gtest.h>

namespace {

TEST(Clipboard, InstalledDoubleReplacesTheSystemClipboard) {
    // Kept before the swap so the last check can prove that passing nullptr restores this same
    // object.
    qv::Clipboard& system = qv::Clipboard::current();
    qv::MemoryClipboard memory;
    qv::Clipboard::setCurrent(&memory);
    EXPECT_EQ(&qv::Clipboard::current(), &memory);

    qv::Clipboard::current().setText("STÄNG");
    EXPECT_EQ(memory.text(), "STÄNG");
    EXPECT_FALSE(memory.isPersistent());
    EXPECT_TRUE(qv::Clipboard::current().setTextPersistent("OK"));
    EXPECT_EQ(memory.text(), "OK");
    EXPECT_TRUE(memory.isPersistent());

    qv::Clipboard::setCurrent(nullptr);
    EXPECT_EQ(&qv::Clipboard::current(), &system);
}

TEST(Clipboard, SystemClipboardRoundTripsText) {
    // The offscreen platform keeps a clipboard inside the process.
    qv::SystemClipboard clipboard;
    clipboard.setText("Rad 1\r\nRad 2 åäö");
    EXPECT_EQ(clipboard.text(), "Rad 1\r\nRad 2 åäö");
    EXPECT_TRUE(clipboard.setTextPersistent("token"));
    EXPECT_EQ(clipboard.text(), "token");
}

} // namespace
