/*
 * GUI tests for qv::MessageBox. Each test arms whenBoxShows before the blocking show or ask call,
 * so a zero-delay timer fires inside the box's modal event loop. The timer records the caption,
 * text, on-screen button order and default button, then clicks a button, types a key or closes the
 * box. The cases check the caption for each kind, button labels and order, default and escape
 * buttons, and Alt accelerators. They also check that ScopedMessageResponder answers and records
 * requests without any box appearing.
 */
#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

using qv::MessageBox;
using qv::MessageButton;
using qv::MessageKind;

namespace {

// Filled in by whenBoxShows while the box is up, and compared once show has returned.
struct Seen {
    QString title;
    QStringList buttons;
    QString defaultButton;
    QString text;
};

// Once the box is up, records what it shows and lets `act` answer it.
void whenBoxShows(Seen& seen, std::function<void(QMessageBox*)> act) {
    // A zero-delay timer runs once the event loop spins, which first happens inside the box's own
    // modal loop. act is captured by value because the parameter is gone by then. seen is captured
    // by reference and outlives the box because the caller waits in show.
    QTimer::singleShot(0, [&seen, act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box is shown";
            return;
        }
        seen.title = box->windowTitle();
        seen.text = box->text();
        // Sorted by position: the order the user sees.
        QList<QPushButton*> ordered = box->findChildren<QPushButton*>();
        std::sort(ordered.begin(), ordered.end(), [](QPushButton* a, QPushButton* b) {
            return a->mapTo(a->window(), QPoint()).x() < b->mapTo(b->window(), QPoint()).x();
        });
        for (QPushButton* b : ordered)
            seen.buttons << b->text();
        // With no default button, defaultButton stays empty, as the Information case expects.
        if (box->defaultButton())
            seen.defaultButton = box->defaultButton()->text();
        act(box);
    });
}

// The text match is exact, including & accelerator markers. Returns nullptr when no button
// matches.
QAbstractButton* buttonWithText(QMessageBox* box, const QString& text) {
    for (QAbstractButton* b : box->buttons()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

TEST(MessageBoxGui, CaptionsButtonsAndTheClickedAnswer) {
    struct Case {
        MessageKind kind;
        qv::MessageButtons buttons;
        QString caption;
        QStringList texts;
        QString defaultText;
        QString click;
        MessageButton answer;
    };
    // Each kind maps to its own caption. The expected texts are listed in the order they appear on
    // screen, which need not match the flag order. The Information case has no default button.
    const Case cases[] = {
        {MessageKind::Confirmation,
         MessageButton::Yes | MessageButton::No | MessageButton::Cancel,
         "Quorvik Rita",
         {"&Ja", "&Nej", "Avbryt"},
         "&Ja",
         "&Nej",
         MessageButton::No},
        {MessageKind::Warning,
         MessageButton::Ok | MessageButton::Cancel,
         "Varning",
         {"OK", "Avbryt"},
         "OK",
         "Avbryt",
         MessageButton::Cancel},
        {MessageKind::Error,
         MessageButton::Abort | MessageButton::Retry | MessageButton::Ignore,
         "Felmeddelande",
         {"Avbryt", "Försök &igen", "&Ignorera"},
         "Försök &igen",
         "&Ignorera",
         MessageButton::Ignore},
        {MessageKind::Information,
         MessageButton::YesToAll | MessageButton::NoToAll | MessageButton::All |
             MessageButton::Help | MessageButton::Close,
         "Information",
         {"&Alla", "Nej till allt", "Ja till allt", "&Hjälp", "&Stäng"},
         "",
         "Ja till allt",
         MessageButton::YesToAll},
    };
    for (const Case& c : cases) {
        // Labels any failure with the case's caption.
        SCOPED_TRACE(c.caption.toStdString());
        Seen seen;
        whenBoxShows(seen, [&](QMessageBox* box) {
            QAbstractButton* b = buttonWithText(box, c.click);
            ASSERT_NE(b, nullptr);
            b->click();
        });
        EXPECT_EQ(MessageBox::show(c.kind, "Vill du spara ändringar?", c.buttons), c.answer);
        EXPECT_EQ(seen.title, c.caption);
        EXPECT_EQ(seen.text, "Vill du spara ändringar?");
        EXPECT_EQ(seen.buttons, c.texts);
        EXPECT_EQ(seen.defaultButton, c.defaultText);
    }
}

TEST(MessageBoxGui, KeyboardEscapeEnterAndAccelerators) {
    const qv::MessageButtons yesNoCancel =
        MessageButton::Yes | MessageButton::No | MessageButton::Cancel;
    struct Case {
        qv::MessageButtons buttons;
        int key;
        Qt::KeyboardModifiers modifiers;
        MessageButton answer;
    };
    // Escape gives Cancel when it is offered and No otherwise. Return presses the default, Yes.
    // Alt+N and Alt+J hit the &Nej and &Ja accelerators.
    const Case cases[] = {
        {yesNoCancel, Qt::Key_Escape, Qt::NoModifier, MessageButton::Cancel},
        {MessageButton::Yes | MessageButton::No, Qt::Key_Escape, Qt::NoModifier, MessageButton::No},
        {yesNoCancel, Qt::Key_Return, Qt::NoModifier, MessageButton::Yes},
        {yesNoCancel, Qt::Key_N, Qt::AltModifier, MessageButton::No},
        {yesNoCancel, Qt::Key_J, Qt::AltModifier, MessageButton::Yes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Seen seen;
        whenBoxShows(seen, [&](QMessageBox* box) {
            // Accelerators work in the active window only.
            QApplication::setActiveWindow(box);
            QTest::keyClick(box, static_cast<Qt::Key>(c.key), c.modifiers);
            // Accelerators click with a short animation; a key that did nothing must not hang
            // the test.
            QTimer::singleShot(2000, box, [box] {
                ADD_FAILURE() << "the key did not close the box";
                box->reject();
            });
        });
        EXPECT_EQ(MessageBox::show(MessageKind::Confirmation, "Fråga", c.buttons), c.answer);
    }
}

TEST(MessageBoxGui, OwnCaptionAndExplicitDefault) {
    Seen seen;
    whenBoxShows(seen, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    // With a custom kind the given caption is used. Return presses the explicit Cancel default
    // instead of Ok.
    EXPECT_EQ(MessageBox::ask({MessageKind::Custom, "QVdraw2 - Quorvik Ritmodul",
                               "Programmet kan inte starta utan XML som parameter. Avbryter.",
                               MessageButton::Ok | MessageButton::Cancel, MessageButton::Cancel,
                               MessageButton::None}),
              MessageButton::Cancel);
    EXPECT_EQ(seen.title, "QVdraw2 - Quorvik Ritmodul");
    EXPECT_EQ(seen.defaultButton, "Avbryt");
}

TEST(MessageBoxGui, ResponderAnswersWithoutShowing) {
    QList<qv::MessageRequest> asked;
    {
        // While the responder lives, every request goes to it and no widget is shown. The requests
        // are copied into asked for the checks below.
        qv::ScopedMessageResponder responder([&](const qv::MessageRequest& r) {
            asked << r;
            return MessageButton::No;
        });
        EXPECT_EQ(MessageBox::show(MessageKind::Confirmation, "Vill du radera markerade objekt?",
                                   MessageButton::Yes | MessageButton::No),
                  MessageButton::No);
        MessageBox::showMessage("Klart");
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    ASSERT_EQ(asked.size(), 2);
    // A Yes/No confirmation gets the confirmation caption, Yes as default and No as escape.
    // showMessage asks with Ok alone, which is also its escape.
    EXPECT_EQ(asked[0].caption, "Quorvik Rita");
    EXPECT_EQ(asked[0].text, "Vill du radera markerade objekt?");
    EXPECT_EQ(asked[0].defaultButton, MessageButton::Yes);
    EXPECT_EQ(asked[0].escapeButton, MessageButton::No);
    EXPECT_EQ(asked[1].buttons, qv::MessageButtons(MessageButton::Ok));
    EXPECT_EQ(asked[1].escapeButton, MessageButton::Ok);

    // Outside the scope boxes show again.
    Seen seen;
    whenBoxShows(seen, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    // Escape on a box with only Ok still answers Ok.
    EXPECT_EQ(MessageBox::show(MessageKind::Warning, "Varning!", MessageButton::Ok),
              MessageButton::Ok);
    EXPECT_EQ(seen.title, "Varning");
}

} // namespace
