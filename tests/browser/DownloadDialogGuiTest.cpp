#include "browser/DownloadDialog.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// What a label shows: an ampersand marks an accelerator only where the label has a buddy to
// give the focus to; without one it is printed as it stands.
QString shownText(const QLabel& label) {
    QString text = label.text();
    if (label.buddy())
        text.remove(QRegularExpression("&(?!&)"));
    return text;
}

} // namespace

TEST(DownloadDialog, LabelsReadAsPlainSwedishText) {
    QFileDialog dialog;
    qvbrows::prepareDownloadDialog(dialog, "journal.txt");
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Spara hämtad fil");
    const struct {
        const char* name;
        QString shown;
    } labels[] = {
        {"lookInLabel", "Spara i:"},
        {"fileNameLabel", "Filnamn:"},
        {"fileTypeLabel", "Filtyp:"},
    };
    for (const auto& expected : labels) {
        const auto* label = dialog.findChild<QLabel*>(expected.name);
        ASSERT_NE(label, nullptr) << expected.name;
        EXPECT_EQ(shownText(*label).toStdString(), expected.shown.toStdString());
    }
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->isVisible()) {
            EXPECT_FALSE(shownText(*label).contains('&')) << label->objectName().toStdString();
        }
    }
    const auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text().toStdString(), "journal.txt");
}
