/*
 * Builds a fixed-size about dialog from absolutely placed labels. Each row pairs a plain caption
 * on the left with a bold maroon value on the right, and the values are read from the version
 * strings of the given program file. A bottom strip holds the close button, which accepts the
 * dialog.
 */
#include "drawtool/shell/fAbout.h"

#include "platform/VersionInfo.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace {

// Captions sit at x 12 and are 70 pixels wide, so the value column starts at 84, just past them; y
// is the row's top edge.
QLabel* caption(const QString& text, const QString& name, QWidget* parent, int y) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(12, y, 70, 16);
    return label;
}

// The values: maroon, bold, 13 pixels high.
QLabel* value(const QString& text, const QString& name, QWidget* parent, int y) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(13);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
    label->setPalette(palette);
    label->setGeometry(84, y, 115, 16);
    return label;
}

} // namespace

// Rows are 18 pixels apart (10, 28, 46). The bottom strip starts at 58 and is 34 high, which fills
// the dialog's 92 pixels.
TfrmAbout::TfrmAbout(QWidget* parent, const QString& programFile) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Om Quorvik Draw"));
    setFixedSize(203, 92);

    lblVersion = caption(QStringLiteral("Version:"), QStringLiteral("lblVersion"), this, 10);
    lblVersion2 = value(qv::GetVersionString(programFile, QStringLiteral("FileVersion")),
                        QStringLiteral("lblVersion2"), this, 10);
    lblCompanyName =
        caption(QStringLiteral("Företag:"), QStringLiteral("lblCompanyName"), this, 28);
    lblCompanyName2 = value(qv::GetVersionString(programFile, QStringLiteral("CompanyName")),
                            QStringLiteral("lblCompanyName2"), this, 28);
    lblComment = caption(QStringLiteral("Kommentar:"), QStringLiteral("lblComment"), this, 46);
    lblComment2 = value(qv::GetVersionString(programFile, QStringLiteral("Comments")),
                        QStringLiteral("lblComment2"), this, 46);
    // The comment row is created, so its members are never null, but it is not shown.
    lblComment->hide();
    lblComment2->hide();

    panBottom = new QWidget(this);
    panBottom->setObjectName(QStringLiteral("panBottom"));
    panBottom->setGeometry(0, 58, 203, 34);
    btnClose = new QPushButton(QStringLiteral("Stäng"), panBottom);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(64, 4, 75, 25);
    // Because the close button is the default, Enter also closes the dialog through accept.
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}
