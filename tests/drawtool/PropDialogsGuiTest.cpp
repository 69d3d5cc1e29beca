// The property dialogs driven as a user would: values in, "&Spara" applies, "&Avbryt" changes
// nothing, read-only objects show every input disabled, number fields take digits only.
#include "PainTestOwner.h"

#include "drawtool/dialogs/fPropNeedle.h"
#include "drawtool/dialogs/fPropRgn.h"
#include "drawtool/dialogs/fPropSymbol.h"
#include "drawtool/dialogs/fPropTNS.h"
#include "drawtool/dialogs/fPropUltra.h"
#include "drawtool/dialogs/uDialogPropertyEditor.h"
#include "drawtool/objects/uPainNeedle.h"
#include "drawtool/objects/uPainRgn.h"
#include "drawtool/objects/uPainSymbol.h"
#include "drawtool/objects/uPainTNS.h"
#include "platform/Locale.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The objects open their dialogs through the editor the windows install.
struct DialogEditorInstalled : ::testing::Environment {
    // Installs the dialog-based property editor before any test and removes it after all of them,
    // so EditProperties on the objects opens the real dialogs.
    void SetUp() override { InstallPropertyEditor(&DialogPropertyEditor()); }
    void TearDown() override { InstallPropertyEditor(nullptr); }
};
// Google Test takes ownership of the environment. The constant exists only so that the
// registration runs at start-up.
const auto* const dialogEditor = ::testing::AddGlobalTestEnvironment(new DialogEditorInstalled);

// Runs fill on the dialog as it would be shown, then presses the button.
template <class Dialog>
TScopedDialogRunner answer(std::function<void(Dialog&)> fill, bool save = true) {
    // fill is captured by value because the lambda runs later, when the object opens its dialog
    // while the runner is alive. The reference cast throws std::bad_cast if another dialog type
    // opens. show() comes first so the visibility checks in fill see the dialog as a user would,
    // and the button click sets the result that is returned.
    return TScopedDialogRunner([fill, save](QDialog& shown) {
        auto& dialog = dynamic_cast<Dialog&>(shown);
        dialog.show();
        fill(dialog);
        (save ? dialog.btnSave : dialog.btnCancel)->click();
        return dialog.result();
    });
}

// Every input but the buttons is disabled; the buttons are not.
void expectReadOnly(TPropDialog& dialog) {
    // Counts the inputs it checked and demands more than two, so the check cannot pass on a dialog
    // where no inputs were found. Buttons must stay enabled so the dialog can still be closed.
    int inputs = 0;
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (qobject_cast<QPushButton*>(w)) {
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        } else if (qobject_cast<QSlider*>(w) || qobject_cast<QComboBox*>(w) ||
                   qobject_cast<QCheckBox*>(w) || qobject_cast<QLineEdit*>(w) ||
                   qobject_cast<QPlainTextEdit*>(w)) {
            ++inputs;
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        }
    }
    EXPECT_GT(inputs, 2);
}

// A region with Vas1 3, pain type Molande and comment före. The tests check that each of these is
// either kept or replaced.
TPainRgn* region(PainTestOwner& owner) {
    auto* rgn = owner.make<TPainRgn>();
    rgn->SetVas1(3);
    rgn->PainName = QStringLiteral("Molande");
    rgn->SetComment(QStringLiteral("före"));
    return rgn;
}

} // namespace

TEST(PropDialogs, RegionOpensWithItsValuesAndSaves) {
    PainTestOwner owner;
    TPainRgn* rgn = region(owner);
    auto runner = answer<TfrmPropRgn>([](TfrmPropRgn& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Egenskaper områdesmarkering"));
        EXPECT_TRUE(d.chkVas1->isChecked());
        EXPECT_EQ(d.TrackBar1->value(), 3);
        EXPECT_EQ(d.lblVas1Value->text(), QStringLiteral("3"));
        // A checked VAS shows its slider and hides the note panel; unchecked Vas2 shows the
        // reverse, with its note text.
        EXPECT_FALSE(d.Panel1->isVisible());
        EXPECT_FALSE(d.chkVas2->isChecked());
        EXPECT_TRUE(d.Panel2->isVisible());
        EXPECT_EQ(d.Panel2->text(), QStringLiteral("Vas 2 ej aktiverad"));
        EXPECT_FALSE(d.TrackBar2->isVisible());
        EXPECT_EQ(d.cboPainType->currentText(), QStringLiteral("Molande"));
        EXPECT_EQ(d.cboPainType->count(), 9);
        EXPECT_TRUE(d.memComment->isEnabled());

        // Checking Vas2 shows its slider at 0, and the value label follows the slider.
        QTest::mouseClick(d.chkVas2, Qt::LeftButton);
        EXPECT_TRUE(d.TrackBar2->isVisible());
        EXPECT_EQ(d.TrackBar2->value(), 0);
        EXPECT_EQ(d.lblVas2Value->text(), QStringLiteral("0"));
        d.TrackBar2->setValue(7);
        EXPECT_EQ(d.lblVas2Value->text(), QStringLiteral("7"));
        QTest::mouseClick(d.chkVas1, Qt::LeftButton); // unchecked: saved as not given
        // Moving the slider of an unchecked VAS still saves -1, as Vas1 shows below.
        d.TrackBar1->setValue(5);
        d.cboPainType->setCurrentIndex(3);
        // Sixty characters are typed; the saved comment is cut to 50.
        d.memComment->setPlainText(QString(60, QLatin1Char('x')));
    });
    rgn->EditProperties();
    // Save marks the document changed and rebuilds the hint: Vas1, Vas2 and pain type, then the
    // comment on its own line.
    EXPECT_TRUE(owner.documentChanged);
    EXPECT_EQ(rgn->Vas1, -1);
    EXPECT_EQ(rgn->Vas2, 7);
    EXPECT_EQ(rgn->PainName, QStringLiteral("Ilande"));
    EXPECT_EQ(rgn->Comment, QString(50, QLatin1Char('x')));
    EXPECT_EQ(rgn->HintText, QStringLiteral("Vas1: -1 Vas2: 7 Ilande\n") + QString(50, 'x'));
}

TEST(PropDialogs, CancelAndEscapeChangeNothing) {
    PainTestOwner owner;
    TPainRgn* rgn = region(owner);
    {
        // Cancel after moving the controls, and Escape after editing the comment, both close
        // without applying anything or marking the document changed.
        auto runner = answer<TfrmPropRgn>(
            [](TfrmPropRgn& d) {
                d.TrackBar1->setValue(9);
                d.cboPainType->setCurrentIndex(5);
            },
            false);
        rgn->EditProperties();
    }
    {
        auto runner = TScopedDialogRunner([](QDialog& shown) {
            auto& d = dynamic_cast<TfrmPropRgn&>(shown);
            d.show();
            d.memComment->setPlainText(QStringLiteral("ändrad"));
            // Escape closes the dialog at once, so it is hidden before the lambda returns the
            // dialog's result.
            QTest::keyClick(d.memComment, Qt::Key_Escape);
            EXPECT_FALSE(d.isVisible());
            return d.result();
        });
        rgn->EditProperties();
    }
    EXPECT_FALSE(owner.documentChanged);
    EXPECT_EQ(rgn->Vas1, 3);
    EXPECT_EQ(rgn->PainName, QStringLiteral("Molande"));
    EXPECT_EQ(rgn->Comment, QStringLiteral("före"));
}

// "&Spara" in the dialog of a read-only object changes nothing, not even the document's state.
TEST(PropDialogs, ReadOnlyObjectsShowTheirValuesWithEveryInputDisabled) {
    PainTestOwner owner;
    TPainRgn* rgn = region(owner);
    rgn->ReadOnly = true;
    {
        auto runner = answer<TfrmPropRgn>([](TfrmPropRgn& d) {
            expectReadOnly(d);
            EXPECT_EQ(d.TrackBar1->value(), 3);
        });
        rgn->EditProperties();
    }
    EXPECT_EQ(rgn->Vas1, 3);
    EXPECT_EQ(rgn->PainName, QStringLiteral("Molande"));

    TPainTNS tens(&owner);
    tens.Minutes = 12;
    tens.ReadOnly = true;
    {
        auto runner = answer<TfrmPropTNS>([](TfrmPropTNS& d) {
            expectReadOnly(d);
            // A disabled control changed from code is also ignored on save, so Minutes stays 12.
            d.udMinutes->SetPosition(30);
        });
        tens.EditProperties();
    }
    EXPECT_EQ(tens.Minutes, 12);
    TNeedleData data;
    data.Libero = true;
    data.X = 50;
    data.Y = 50;
    auto needle = TPainNeedle::Create(&owner, data);
    needle->ReadOnly = true;
    const QPoint tip = needle->Tip();
    {
        auto runner = answer<TfrmNeedleProp>([](TfrmNeedleProp& d) {
            expectReadOnly(d);
            d.cboDirection->setCurrentIndex(3);
        });
        needle->EditProperties();
    }
    // Direction index 3, set from code, is not applied: neither the direction nor the tip changes.
    EXPECT_EQ(needle->Direction, data.Direction);
    EXPECT_EQ(needle->Tip(), tip);
    EXPECT_FALSE(owner.documentChanged);
    // Tests that open the needle dialog end by resetting the locale. While that dialog exists the
    // decimal separator is '.', as NeedleDepthSideAndStimulation checks, and the reset lets later
    // tests start on the system locale.
    qv::Locale::resetToSystem();
}

TEST(PropDialogs, UnknownPainTypeSurvivesSaving) {
    PainTestOwner owner;
    TPainRgn* rgn = region(owner);
    rgn->PainName = QStringLiteral("Krampande");
    auto runner = answer<TfrmPropRgn>([](TfrmPropRgn& d) {
        // A pain type missing from the list is still shown as the current text, and it is saved
        // unchanged.
        EXPECT_EQ(d.cboPainType->currentText(), QStringLiteral("Krampande"));
    });
    rgn->EditProperties();
    EXPECT_EQ(rgn->PainName, QStringLiteral("Krampande"));

    TfrmPropRgn fresh;
    // With no pain type given, the dialog offers its placeholder entry.
    fresh.InitPain(QString());
    EXPECT_EQ(fresh.PainTypeValue(), QStringLiteral("[Smärta ej angiven]"));
}

TEST(PropDialogs, SymbolValueAndComment) {
    PainTestOwner owner;
    TPainSymbol symbol(&owner);
    symbol.SymName = QStringLiteral("Kryss");
    symbol.SymDll = QStringLiteral("qdrawstd.dll");
    symbol.SymIndex = 4;
    symbol.SetValue(QStringLiteral("2"));
    {
        auto runner = answer<TfrmPropSymbol>([](TfrmPropSymbol& d) {
            // The title carries SymName, and the value field is free text limited to 50
            // characters, as its label states.
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Egenskaper symbol Kryss"));
            EXPECT_EQ(d.lblValue->text(), QStringLiteral("Fritt fält (max 50 tecken)"));
            EXPECT_EQ(d.memValue->toPlainText(), QStringLiteral("2"));
            EXPECT_FALSE(d.lblSymIndex->isVisible());
            EXPECT_EQ(d.lblSymIndex->text(), QStringLiteral("4"));
            d.memValue->setPlainText(QStringLiteral("8"));
            d.memComment->setPlainText(QStringLiteral("svullnad"));
        });
        symbol.EditProperties();
    }
    EXPECT_EQ(symbol.Value, QStringLiteral("8"));
    // Save stores the value and rebuilds the hint: the value, then the comment on its own line.
    EXPECT_EQ(symbol.HintText, QStringLiteral("Värde: 8\nsvullnad"));
    // Escape after changing the value leaves the saved value as it was.
    auto runner = TScopedDialogRunner([](QDialog& shown) {
        auto& d = dynamic_cast<TfrmPropSymbol&>(shown);
        d.show();
        d.memValue->setPlainText(QStringLiteral("9"));
        QTest::keyClick(d.memValue, Qt::Key_Escape);
        return d.result();
    });
    symbol.EditProperties();
    EXPECT_EQ(symbol.Value, QStringLiteral("8"));
}

TEST(PropDialogs, TensSlidersAndFields) {
    PainTestOwner owner;
    TPainTNS tens(&owner);
    tens.Hertz = 100;
    tens.Minutes = 25;
    auto runner = answer<TfrmPropTNS>([](TfrmPropTNS& d) {
        EXPECT_EQ(d.lblPulse->text(), QStringLiteral("Pulsbredd (0 - 300 µSek)"));
        EXPECT_EQ(d.edHertzValue->text(), QStringLiteral("100"));
        EXPECT_EQ(d.edPulseValue->text(), QStringLiteral("0"));
        EXPECT_EQ(d.edMinutes->text(), QStringLiteral("25"));
        // Typing 400 over the pulse field clamps it to the 300 maximum named in the label, and the
        // slider follows.
        d.edPulseValue->selectAll();
        QTest::keyClicks(d.edPulseValue, QStringLiteral("400"));
        EXPECT_EQ(d.tbarPulse->value(), 300);
        EXPECT_EQ(d.edPulseValue->text(), QStringLiteral("300"));
        // Letters are refused; Backspace works here.
        QTest::keyClicks(d.edIntensityValue, QStringLiteral("a"));
        EXPECT_EQ(d.edIntensityValue->text(), QStringLiteral("0"));
        d.edIntensityValue->end(false);
        QTest::keyClicks(d.edIntensityValue, QStringLiteral("5"));
        // Typing 5 after the 0 and then Backspace leaves 0. A 4 typed next sets the slider to 4.
        QTest::keyClick(d.edIntensityValue, Qt::Key_Backspace);
        EXPECT_EQ(d.edIntensityValue->text(), QStringLiteral("0"));
        QTest::keyClicks(d.edIntensityValue, QStringLiteral("4"));
        EXPECT_EQ(d.tbarIntensity->value(), 4);
        // Clearing a field puts 0 back.
        d.edHertzValue->clear();
        EXPECT_EQ(d.edHertzValue->text(), QStringLiteral("0"));
        EXPECT_EQ(d.tbarHertz->value(), 0);
        // An emptied field turns back into 0 at once, slider included. Moving the slider writes
        // its value into the field.
        d.tbarHertz->setValue(120);
        EXPECT_EQ(d.edHertzValue->text(), QStringLiteral("120"));
        // One step up takes minutes from 25 to 30.
        d.udMinutes->StepUp();
        EXPECT_EQ(d.edMinutes->text(), QStringLiteral("30"));
    });
    tens.EditProperties();
    EXPECT_EQ(tens.Pulse, 300);
    EXPECT_EQ(tens.Hertz, 120);
    EXPECT_EQ(tens.Intensity, 4);
    EXPECT_EQ(tens.Minutes, 30);
    // With no comment the hint has no second line.
    EXPECT_EQ(tens.HintText, QStringLiteral("300, 120, 4, 30"));
}

TEST(PropDialogs, UltrasoundLists) {
    PainTestOwner owner;
    TPainUltra ultra(&owner);
    ultra.SetHertz(1);
    ultra.SetPulse(1);
    ultra.SetMinutes(10);
    auto runner = answer<TfrmPropUltra>([](TfrmPropUltra& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Egenskaper Ultraljud"));
        // Hertz 1 and Pulse 1 are shown as list texts, and the lists are not editable, so only
        // listed values can be chosen. Index 1 saves Hertz 3 and index 0 saves Pulse 0.
        EXPECT_EQ(d.cboHertz->currentText(), QStringLiteral("1 MHz"));
        EXPECT_EQ(d.cboPulse->currentText(), QStringLiteral("Pulserande"));
        EXPECT_FALSE(d.cboHertz->isEditable());
        d.cboHertz->setCurrentIndex(1);
        d.cboPulse->setCurrentIndex(0);
        // Two steps down from 10 stop at 5, the lowest value the minutes field allows.
        d.udMinutes->StepDown();
        d.udMinutes->StepDown();
        EXPECT_EQ(d.edMinutes->text(), QStringLiteral("5")); // the minimum
    });
    ultra.EditProperties();
    EXPECT_EQ(ultra.Hertz, 3);
    EXPECT_EQ(ultra.Pulse, 0);
    EXPECT_EQ(ultra.Minutes, 5);
    EXPECT_EQ(ultra.HintText, QStringLiteral("Hertz: 3, Pulse: 0, Minuter 5"));
}

TEST(PropDialogs, NeedleDepthSideAndStimulation) {
    TfrmNeedleProp d;
    // The 30 depth entries run in tenths from 0.1 to 3.0, index i showing (i + 1) / 10. Cun is
    // held in tenths, so SetDepth(5) selects 0.5.
    EXPECT_EQ(d.cboCun->count(), 30);
    EXPECT_EQ(d.cboCun->itemText(9), QStringLiteral("1.0"));
    EXPECT_EQ(qv::Locale::current().decimalSeparator(), QLatin1Char('.'));
    d.SetDepth(5);
    EXPECT_EQ(d.cboCun->currentText(), QStringLiteral("0.5"));
    EXPECT_EQ(d.ChosenDepth(), 5);
    // A depth of 0 selects nothing, and ChosenDepth then gives 0.
    d.SetDepth(0);
    EXPECT_EQ(d.cboCun->currentIndex(), -1);
    EXPECT_FALSE(d.ChosenDepth());
    d.SetCombination(true, 0, 90);
    EXPECT_FALSE(d.chkLoAndHi->isChecked());
    d.SetCombination(true, 2, 80);
    EXPECT_TRUE(d.chkLoAndHi->isChecked());

    d.show();
    // Stimulation index 1 shows the manual panel, index 2 the electric one, and index 0 neither.
    d.cboStimuli->setCurrentIndex(1);
    EXPECT_TRUE(d.panManual->isVisible());
    EXPECT_FALSE(d.panElectric->isVisible());
    d.cboStimuli->setCurrentIndex(2);
    EXPECT_TRUE(d.panElectric->isVisible());
    EXPECT_FALSE(d.panManual->isVisible());
    d.cboStimuli->setCurrentIndex(0);
    EXPECT_FALSE(d.panElectric->isVisible() || d.panManual->isVisible());

    // Digits only, and Backspace is refused too.
    d.edMinutes->setText(QStringLiteral("15"));
    d.edMinutes->end(false);
    QTest::keyClick(d.edMinutes, Qt::Key_Backspace);
    QTest::keyClicks(d.edMinutes, QStringLiteral("x-"));
    EXPECT_EQ(d.edMinutes->text(), QStringLiteral("15"));
    QTest::keyClicks(d.edMinutes, QStringLiteral("0"));
    EXPECT_EQ(d.edMinutes->text(), QStringLiteral("150"));
    // The spin control stops at 100 even though the field shows 150.
    EXPECT_EQ(d.udMinutes->Position(), 100);
    qv::Locale::resetToSystem();
}

TEST(PropDialogs, FreeNeedleListsAndDirectionChange) {
    PainTestOwner owner;
    TAkuTable table;
    table.Build();
    owner.table = &table;
    TNeedleData data;
    data.Libero = true;
    data.X = 90;
    data.Y = 114;
    auto needle = TPainNeedle::Create(&owner, data);
    // A free needle created with its tip at (90, 114), pointing left, has its body at (100, 100).
    ASSERT_EQ(QPoint(needle->StartX, needle->StartY), QPoint(100, 100));
    auto runner = answer<TfrmNeedleProp>([](TfrmNeedleProp& d) {
        EXPECT_TRUE(d.chkFreeNeedle->isChecked());
        EXPECT_EQ(d.cboMeridian->currentIndex(), -1);
        EXPECT_EQ(d.cboPoint->currentIndex(), -1);
        EXPECT_FALSE(d.cboMeridian->isEnabled());
        EXPECT_FALSE(d.cboPoint->isEnabled());
        // Unchecking the free box enables the lists and selects the first meridian and point.
        // Checking it again before Save leaves the needle free, so it keeps point 0 and no
        // meridian.
        QTest::mouseClick(d.chkFreeNeedle, Qt::LeftButton);
        EXPECT_EQ(d.cboMeridian->currentIndex(), 0);
        EXPECT_EQ(d.cboPoint->currentIndex(), 0);
        EXPECT_TRUE(d.cboPoint->isEnabled());
        QTest::mouseClick(d.chkFreeNeedle, Qt::LeftButton);
        d.cboDirection->setCurrentIndex(DirRight);
        d.cboStimuli->setCurrentIndex(2);
        d.cboCun->setCurrentIndex(14);
    });
    needle->EditProperties();
    EXPECT_TRUE(needle->Libero);
    EXPECT_EQ(needle->Point, 0);
    EXPECT_TRUE(needle->Meridian.isEmpty());
    EXPECT_EQ(needle->Direction, DirRight);
    // Turning the needle right keeps its tip at (90, 114), so the body moves -68 in x, from (100,
    // 100) to (32, 100).
    EXPECT_EQ(QPoint(needle->StartX, needle->StartY), QPoint(32, 100));
    EXPECT_EQ(needle->StartEndRect(), (TRect{32, 100, 80, 128}));
    // Depth index 14 saves Cun 15, and stimulation index 2 gives the dark red label.
    EXPECT_EQ(needle->Cun, 15);
    EXPECT_EQ(needle->LabelColor, QColor(128, 0, 0));
    EXPECT_EQ(needle->FreqLo, 1);
    EXPECT_EQ(needle->FreqHi, 80);
    qv::Locale::resetToSystem();
}

TEST(PropDialogs, NeedleRefusesAPointTakenByAnyRegistration) {
    PainTestOwner owner;
    TAkuTable table;
    table.Build();
    owner.table = &table;
    owner.imageIndex = 1;
    TNeedleData data;
    data.PainID = 1;
    data.Meridian = QStringLiteral("ST");
    data.Point = 2;
    // Registration 1 holds ST 2. The edited needle, in registration 2, stands on ST 1 with depth
    // 0.7 shown for Cun 7.
    owner.add(TPainNeedle::Create(&owner, data));
    data.PainID = 2;
    data.Point = 1;
    data.Cun = 7;
    TPainNeedle* mine = owner.add(TPainNeedle::Create(&owner, data));
    ASSERT_TRUE(mine);
    const QPoint st1Start(mine->StartX, mine->StartY);

    std::vector<QString> messages;
    // Answers every message box with Ok and records its text, so the refusal can be checked
    // without a window waiting for a click.
    qv::ScopedMessageResponder responder([&](const qv::MessageRequest& r) {
        messages.push_back(r.text);
        return qv::MessageButton::Ok;
    });
    {
        auto runner = answer<TfrmNeedleProp>([](TfrmNeedleProp& d) {
            EXPECT_EQ(d.cboMeridian->currentText(), QStringLiteral("ST"));
            EXPECT_EQ(d.cboPoint->currentText(), QStringLiteral("1"));
            EXPECT_EQ(d.cboCun->currentText(), QStringLiteral("0.7"));
            // ST 2 is held by registration 1 and the check covers every registration. The point
            // change is refused with one message and the needle stays on ST 1, while the changed
            // place index is still applied.
            d.cboPoint->setCurrentIndex(d.cboPoint->findText(QStringLiteral("2")));
            d.cboPlaceNeedle->setCurrentIndex(1);
        });
        mine->EditProperties();
    }
    EXPECT_EQ(messages, std::vector<QString>{QStringLiteral("Nålen finns redan.")});
    EXPECT_EQ(mine->Point, 1);
    EXPECT_EQ(QPoint(mine->StartX, mine->StartY), st1Start);
    EXPECT_EQ(mine->Place, 1); // the other values are applied

    // A free point is taken, and the needle moves onto it.
    auto runner = answer<TfrmNeedleProp>([](TfrmNeedleProp& d) {
        // Point 3 is free, so the needle is placed on it and no further message appears.
        d.cboPoint->setCurrentIndex(d.cboPoint->findText(QStringLiteral("3")));
    });
    mine->EditProperties();
    EXPECT_EQ(mine->Point, 3);
    EXPECT_EQ(mine->Tip(), QPoint(432, 332));
    EXPECT_EQ(messages.size(), 1u);
    qv::Locale::resetToSystem();
}

TEST(PropDialogs, NeedleWithoutReadablePointOrDepthKeepsItsOwn) {
    PainTestOwner owner;
    TAkuTable table;
    table.Build();
    owner.table = &table;
    owner.imageIndex = 1;
    TNeedleData data;
    data.Meridian = QStringLiteral("ST");
    data.Point = 1;
    data.Cun = 35; // not offered by the depth list
    TPainNeedle* needle = owner.add(TPainNeedle::Create(&owner, data));
    ASSERT_TRUE(needle);
    owner.imageIndex = 99; // an image without table points: the lists stay empty
    auto runner = answer<TfrmNeedleProp>([](TfrmNeedleProp& d) {
        EXPECT_EQ(d.cboPoint->count(), 0);
        // Cun 35 lies past the list's 3.0, so no depth is selected.
        EXPECT_EQ(d.cboCun->currentIndex(), -1);
        d.udMinutes->SetPosition(20);
    });
    needle->EditProperties();
    // Save keeps the meridian, point and depth that the lists could not show, applies the minutes,
    // and leaves the tip on ST 1.
    EXPECT_EQ(needle->Meridian, QStringLiteral("ST"));
    EXPECT_EQ(needle->Point, 1);
    EXPECT_EQ(needle->Cun, 35);
    EXPECT_EQ(needle->Minutes, 20);
    EXPECT_EQ(needle->Tip(), QPoint(428, 276));
    qv::Locale::resetToSystem();
}
