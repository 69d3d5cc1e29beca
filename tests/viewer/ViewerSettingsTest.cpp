/*
 * Tests the viewer's stored settings: the start zoom kept for each file extension, the last
 * folder, and how an extension is taken from a path. The fixture points XDG_CONFIG_HOME at a fresh
 * temporary folder before each test and restores the earlier value afterwards, so tests neither
 * see nor change each other's values.
 */
#include "viewer/ViewerSettings.h"

#include "platform/Registry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets its own empty settings folder.
class ViewerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The earlier value is saved before it is overwritten, so TearDown can hand it back to
        // later tests.
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", saved_); }

    // Created with the fixture, so its path exists before SetUp runs, and deleted when the fixture
    // is destroyed after TearDown.
    QTemporaryDir dir_;
    QByteArray saved_;
};

} // namespace

TEST_F(ViewerSettingsTest, StartZoomRoundTripsPerExtension) {
    // An extension with nothing stored yields an empty optional, not zero.
    EXPECT_FALSE(ViewerSettings::startZoom(".jpg"));
    ASSERT_TRUE(ViewerSettings::setStartZoom(".jpg", 150));
    // A fractional zoom checks that decimals survive storage.
    ASSERT_TRUE(ViewerSettings::setStartZoom(".png", 12.5));
    EXPECT_EQ(ViewerSettings::startZoom(".jpg"), 150);
    EXPECT_EQ(ViewerSettings::startZoom(".png"), 12.5);
    EXPECT_FALSE(ViewerSettings::startZoom(".bmp"));
    // Stored as a string under the extension's own key.
    const auto stored = qv::Registry("Software\\Quorvik\\QVImg2\\.jpg").string("StartUpZoomValue");
    EXPECT_EQ(stored, "150");
}

TEST_F(ViewerSettingsTest, StoredValuesFromOtherWritersAreRead) {
    qv::Registry key("Software\\Quorvik\\QVImg2\\.jpg");
    // A comma as decimal separator is read, so "37,5" gives 37.5.
    ASSERT_TRUE(key.writeString("StartUpZoomValue", "37,5"));
    EXPECT_EQ(ViewerSettings::startZoom(".jpg"), 37.5);
    ASSERT_TRUE(key.writeString("StartUpZoomValue", "trasig"));
    // Text that is not a number reads as no value rather than as 0.
    EXPECT_FALSE(ViewerSettings::startZoom(".jpg"));
}

TEST_F(ViewerSettingsTest, LastDirRoundTrips) {
    EXPECT_EQ(ViewerSettings::lastDir(), "");
    ASSERT_TRUE(ViewerSettings::setLastDir("/home/anna/Bilder"));
    EXPECT_EQ(ViewerSettings::lastDir(), "/home/anna/Bilder");
    EXPECT_EQ(qv::Registry("Software\\Quorvik\\QVImg2").string("LastDir"), "/home/anna/Bilder");
}

// A plain test without the fixture, since taking an extension reads no settings.
TEST(ViewerSettings, ExtensionKeepsItsDot) {
    EXPECT_EQ(ViewerSettings::extensionOf("/a/b/bild.jpg"), ".jpg");
    EXPECT_EQ(ViewerSettings::extensionOf("/a/b.d/bild.JPEG"), ".JPEG");
    // The dot in the folder name "b.d" is not taken; a file name without a dot gives an empty
    // extension.
    EXPECT_EQ(ViewerSettings::extensionOf("/a/b.d/bild"), "");
}
