// The pop-up offering the pen and region variants.
#include "drawtool/shell/fToolChoice.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Tool buttons as the tool panel has them: name, tag, size and a picture in its own colour.
struct ToolGroup {
    // Every button is 30x26 at the same spot. Each icon is filled with a hue 60 degrees past the
    // previous one, so a copy's icon can be matched to its original by colour.
    ToolGroup(std::initializer_list<std::pair<const char*, int>> tools) {
        window.setGeometry(100, 200, 300, 400);
        int hue = 0;
        for (const auto& [name, tag] : tools) {
            auto* button = new QToolButton(&window);
            button->setObjectName(QString::fromLatin1(name));
            button->setProperty("Tag", tag);
            button->setFixedSize(30, 26);
            QPixmap picture(20, 20);
            picture.fill(QColor::fromHsv(hue += 60, 255, 255));
            button->setIcon(picture);
            button->move(8, 50);
            buttons << button;
        }
        window.show();
    }
    QWidget window;
    QList<QToolButton*> buttons;
};

// Tags 2 to 6 are for the pen tools and 7 to 9 for the region tools; a chosen copy gives its tag
// plus 100.
const std::initializer_list<std::pair<const char*, int>> penTools = {{"sbtnPen", 2},
                                                                     {"sbtnPenRect", 3},
                                                                     {"sbtnPenEllipse", 4},
                                                                     {"sbtnPenLine", 5},
                                                                     {"sbtnPenArrow", 6}};
const std::initializer_list<std::pair<const char*, int>> regionTools = {
    {"sbtnRgn", 7}, {"sbtnRgnRect", 8}, {"sbtnRgnEllipse", 9}};

// The pop-up that Choose has opened.
TfrmToolChoice* openPopup() {
    // Choose runs the pop-up in its own loop, so queued callbacks find it as the visible top-level
    // TfrmToolChoice.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* popup = qobject_cast<TfrmToolChoice*>(widget); popup && popup->isVisible())
            return popup;
    return nullptr;
}

TEST(ToolChoiceTest, CopiesTheGroupsButtonsIntoAColumn) {
    for (const auto& tools : {penTools, regionTools}) {
        ToolGroup group(tools);
        TfrmToolChoice popup(group.buttons);
        ASSERT_EQ(popup.Buttons().size(), group.buttons.size());
        for (int i = 0; i < group.buttons.size(); ++i) {
            const QToolButton* original = group.buttons[i];
            const QToolButton* copy = popup.Buttons()[i];
            EXPECT_EQ(copy->objectName(), original->objectName());
            EXPECT_EQ(copy->property("Tag"), original->property("Tag"));
            // Copies are stacked 26 pixels apart starting at y 4, 2 pixels in from the left; the
            // fourth sits at (2, 82).
            EXPECT_EQ(copy->geometry(), QRect(2, i * 26 + 4, 30, 26));
            EXPECT_EQ(copy->icon().pixmap(20, 20).toImage().pixelColor(10, 10),
                      original->icon().pixmap(20, 20).toImage().pixelColor(10, 10));
        }
        // The width is the button width plus 2 on each side, 30 + 4 = 34. The five pen tools give
        // a height of 5 × 26 + 8 = 138.
        EXPECT_EQ(popup.size(), QSize(34, int(group.buttons.size()) * 26 + 8));
        EXPECT_TRUE(popup.windowFlags().testFlag(Qt::FramelessWindowHint));
    }
}

TEST(ToolChoiceTest, ClickingACopyGivesItsTagPlusHundredOtherwiseBelowHundred) {
    ToolGroup group(penTools);
    {
        TfrmToolChoice popup(group.buttons);
        popup.show();
        // Copy 3 is sbtnPenLine with tag 5, so the result is 105.
        QTest::mouseClick(popup.Buttons()[3], Qt::LeftButton);
        EXPECT_EQ(popup.result(), 105);
        EXPECT_FALSE(popup.isVisible());
    }
    {
        TfrmToolChoice popup(group.buttons);
        popup.show();
        QTest::keyClick(&popup, Qt::Key_Escape);
        // Escape closes the pop-up with a result below 100, outside the range of tag plus 100.
        EXPECT_LT(popup.result(), 100);
        EXPECT_FALSE(popup.isVisible());
    }
}

TEST(ToolChoiceTest, ChooseOpensAtTheAnchorAndReturnsTheChoice) {
    ToolGroup group(regionTools);
    QToolButton* anchor = group.buttons[0];
    QPoint openedAt;
    // Queued before Choose so that it runs inside Choose's loop once the pop-up is open.
    QTimer::singleShot(0, [&] {
        TfrmToolChoice* popup = openPopup();
        ASSERT_NE(popup, nullptr);
        openedAt = popup->pos();
        popup->Buttons()[2]->click();
    });
    // Copy 2 of the region group is sbtnRgnEllipse with tag 9, hence 109.
    EXPECT_EQ(TfrmToolChoice::Choose(anchor, group.buttons), 109);
    EXPECT_EQ(openedAt, anchor->mapToGlobal(QPoint(0, 0)));

    // Closing the pop-up without a click ends Choose with a result below 100 as well.
    QTimer::singleShot(0, [] {
        TfrmToolChoice* popup = openPopup();
        ASSERT_NE(popup, nullptr);
        popup->close();
    });
    EXPECT_LT(TfrmToolChoice::Choose(anchor, group.buttons), 100);
}

} // namespace
