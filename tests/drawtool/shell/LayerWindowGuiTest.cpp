// The registration window: its rows and marks, visibility by the eye, keys, its buttons, the
// needle copy between registrations and the settings it keeps.
#include "MainFormFixture.h"

#include "drawtool/objects/uPainNeedle.h"
#include "drawtool/shell/fLayerAll.h"
#include "platform/Registry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Graphics keeps deleted objects with Deleted set, so they are filtered out here. Passing 0
// collects the needles of the new registration, whose ID the tests see as 0.
std::vector<TPainNeedle*> needlesOf(const TPainSheetModel& sheet, int painID) {
    std::vector<TPainNeedle*> needles;
    for (const auto& g : sheet.Graphics)
        if (auto* needle = dynamic_cast<TPainNeedle*>(g.get());
            needle && needle->PainID == painID && !needle->Deleted)
            needles.push_back(needle);
    return needles;
}

// Adds helpers that drive the registration list with real mouse and key events, so the window's
// own handlers run.
class LayerWindowTest : public MainFormTest {
protected:
    // Replaces the fixture's document with the sample patient file. It must run before start(),
    // which loads the document.
    void useSample() {
        QFile sample(QStringLiteral(QV_FIXTURES_DIR "/../../../samples/drawtool/patient.xml"));
        ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
        writeDocument(sample.readAll());
    }
    // Sends only a press, at the row's vertical centre. x chooses the column: the tests use 8 for
    // the eye and 60 for a spot beside it. The global position is mapped from the viewport because
    // events on tree rows arrive there.
    void pressRow(int row, int x) {
        QWidget* viewport = layers->lvLayer->viewport();
        const QRect item = layers->lvLayer->visualItemRect(layers->lvLayer->topLevelItem(row));
        const QPointF at(x, item.center().y());
        QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
    }
    void key(int code) {
        // Key events go to the tree itself rather than its viewport, which is where the tree
        // handles its navigation keys.
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(layers->lvLayer, &press);
    }
};

TEST_F(LayerWindowTest, EyeHidesARegistrationsObjectsAndRowsSelectByMouseAndKeys) {
    ASSERT_TRUE(start());
    layers->resize(400, 200);
    layers->show();
    TPainGraphic* pen102 = nullptr;
    for (const auto& g : sheet().Graphics)
        if (g->PainID == 102)
            pen102 = g.get();
    ASSERT_NE(pen102, nullptr);

    // The eye of row 1 (registration 102): its pen is hidden and cannot be selected.
    pressRow(1, 8);
    EXPECT_FALSE(sheet().Layers[1]->Visible);
    EXPECT_FALSE(pen102->Visible);
    // A hidden object is not picked up by a selection at this point, so the pen stays unselected.
    sheet().SelectAt(20, 50, false);
    EXPECT_FALSE(pen102->Selected);
    // Beside the eye a press only selects the row.
    pressRow(0, 60);
    EXPECT_EQ(main().CurrentLayerID(), 101);
    EXPECT_FALSE(sheet().Layers[1]->Visible);
    // A second press on the eye shows the pen again and also makes row 1 the current registration.
    pressRow(1, 8);
    EXPECT_TRUE(pen102->Visible);
    EXPECT_EQ(main().CurrentLayerID(), 102);

    key(Qt::Key_Up);
    EXPECT_EQ(main().CurrentLayerID(), 101);
    EXPECT_EQ(sheet().CurrentLayerIndex, 0);
    // Up on the first row keeps index 0, so the list does not wrap around.
    key(Qt::Key_Up);
    EXPECT_EQ(sheet().CurrentLayerIndex, 0);
    key(Qt::Key_Down);
    EXPECT_EQ(main().CurrentLayerID(), 102);
    // The third status panel shows the current registration's clinician, date and state.
    EXPECT_EQ(main().statusPanels[2]->text(), QStringLiteral("Anna Berg: 2026-11-01 Pågående"));

    // The current registration's row is drawn navy.
    const QImage rows = layers->lvLayer->viewport()->grab().toImage();
    const QRect current = layers->lvLayer->visualItemRect(layers->lvLayer->topLevelItem(1));
    const QRect other = layers->lvLayer->visualItemRect(layers->lvLayer->topLevelItem(0));
    EXPECT_EQ(rows.pixelColor(current.left() + 100, current.top() + 1), QColor(0, 0, 128));
    EXPECT_NE(rows.pixelColor(other.left() + 100, other.top() + 1), QColor(0, 0, 128));
}

TEST_F(LayerWindowTest, ButtonsShowHideAndFollowTheCommands) {
    ASSERT_TRUE(start());
    main().ShowLayerWindow(true);
    EXPECT_EQ(main().tbtnLayer->text(), QStringLiteral("Göm lager"));
    // Cancel only hides the window, and the main toolbar button's caption switches back to "Visa
    // lager".
    layers->btnCancel->click();
    EXPECT_FALSE(layers->isVisible());
    EXPECT_EQ(main().tbtnLayer->text(), QStringLiteral("Visa lager"));
    main().tbtnLayer->click();
    EXPECT_TRUE(layers->isVisible());

    // "Nytt lager" from the window; afterwards the button is off like the command.
    EXPECT_TRUE(layers->btnAddLayer->isEnabled());
    layers->btnAddLayer->click();
    // The new registration has no saved ID yet, so the current ID becomes 0. The add button then
    // turns off, as the command does.
    EXPECT_EQ(main().CurrentLayerID(), 0);
    EXPECT_FALSE(layers->btnAddLayer->isEnabled());
    // All the run's unsigned registrations are on this image already.
    EXPECT_FALSE(layers->btnLayers->isEnabled());

    // The window's position and visibility are written to the registry when the main form closes.
    // Visible is 1 because the window was open at that moment.
    layers->move(33, 44);
    main().close();
    ASSERT_TRUE(main().Closed());
    const qv::Registry registry(QStringLiteral("\\Software\\Quorvik\\QVDraw\\Layers"));
    EXPECT_EQ(registry.readInteger(QStringLiteral("Left"), -1), 33);
    EXPECT_EQ(registry.readInteger(QStringLiteral("Top"), -1), 44);
    EXPECT_EQ(registry.readInteger(QStringLiteral("Visible"), -1), 1);
}

TEST_F(LayerWindowTest, ChoiceOffersOnlyUnsignedRegistrationsNotOnTheImage) {
    TLayer signedOne{1, "2026-01-01", "", true, true, "A", "a"};
    TLayer shown{2, "2026-02-01", "", true, false, "B", "b"};
    TLayer offered{3, "2026-03-01", "Ny", true, false, "C", "c"};
    TLayer current{4, "2026-04-01", "", true, false, "D", "d"};
    // The arguments are all registrations, those already on the image, and the current
    // registration's ID. Only two rows remain once the signed one and the one already shown are
    // left out. The current one is preselected, so Chosen returns it before any click.
    TfrmLayerAll dialog({&signedOne, &shown, &offered, &current}, {&shown}, 4);
    ASSERT_EQ(dialog.lvLayerAll->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.lvLayerAll->topLevelItem(0)->text(1), QStringLiteral("2026-03-01"));
    EXPECT_EQ(dialog.lvLayerAll->topLevelItem(0)->text(2), QStringLiteral("c"));
    EXPECT_EQ(dialog.Chosen(), &current);
    dialog.lvLayerAll->setCurrentItem(nullptr);
    // With no row current, Add does not accept the dialog.
    dialog.btnAdd->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    dialog.lvLayerAll->setCurrentItem(dialog.lvLayerAll->topLevelItem(0));
    dialog.btnAdd->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Chosen(), &offered);
}

TEST_F(LayerWindowTest, SelectedNeedlesAreCopiedIntoAnotherRegistration) {
    useSample();
    ASSERT_TRUE(start());
    ASSERT_EQ(sheet().Alias, QStringLiteral("Rygg"));
    main().acNewLayer->trigger();
    const auto earlier = needlesOf(sheet(), 103);
    ASSERT_EQ(earlier.size(), 3u);
    // Copy stays off until needles of a registration are selected.
    EXPECT_FALSE(layers->btnCopyItems->isEnabled());

    // The earlier (signed) registration with its needles selected can be copied from.
    layers->SelectRow(0);
    for (TPainNeedle* needle : earlier)
        needle->Selected = true;
    // Selected is set directly on the objects, so RepaintList is called to recompute the buttons'
    // states from the new selection.
    layers->RepaintList();
    ASSERT_TRUE(layers->btnCopyItems->isEnabled());
    layers->btnCopyItems->click();
    // Copying only stores the needles, and CopiedCount reports how many; nothing is added to the
    // sheet yet.
    EXPECT_EQ(layers->CopiedCount(), 3);
    // Nothing goes into a signed registration.
    EXPECT_FALSE(layers->btnPasteItems->isEnabled());

    // Row 1 is the new unsigned registration, so paste becomes available.
    layers->SelectRow(1);
    ASSERT_TRUE(layers->btnPasteItems->isEnabled());
    layers->btnPasteItems->click();
    // The pasted needles belong to the new registration, which has ID 0.
    const auto copies = needlesOf(sheet(), 0);
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_FALSE(layers->btnPasteItems->isEnabled());
    EXPECT_TRUE(main().DocumentChanged());
    for (const TPainNeedle* original : earlier) {
        // The copies are matched to originals by meridian, point and comment, so the check does
        // not depend on their order. Every needle property must then match, and each copy must be
        // editable.
        const auto same = std::find_if(copies.begin(), copies.end(), [&](const TPainNeedle* c) {
            return c->Meridian == original->Meridian && c->Point == original->Point &&
                   c->Comment == original->Comment;
        });
        ASSERT_NE(same, copies.end()) << original->Meridian.toStdString();
        EXPECT_EQ((*same)->Tip(), original->Tip());
        EXPECT_EQ((*same)->Direction, original->Direction);
        EXPECT_EQ((*same)->Stimuli, original->Stimuli);
        EXPECT_EQ((*same)->FreqHi, original->FreqHi);
        EXPECT_EQ((*same)->Combine, original->Combine);
        EXPECT_EQ((*same)->Deqi, original->Deqi);
        EXPECT_EQ((*same)->Ampere, original->Ampere);
        EXPECT_EQ((*same)->Minutes, original->Minutes);
        EXPECT_EQ((*same)->Cun, original->Cun);
        EXPECT_EQ((*same)->Place, original->Place);
        EXPECT_EQ((*same)->Libero, original->Libero);
        EXPECT_FALSE((*same)->ReadOnly);
    }

    // Into the registration they came from: refused.
    for (const auto& g : sheet().Graphics)
        g->Selected = false;
    // One copy in the current registration is selected and copied. Pasting back into that same
    // registration must give the refusal message and leave the count at three.
    copies[0]->Selected = true;
    layers->RepaintList();
    layers->CopyNeedles();
    layers->PasteNeedles();
    EXPECT_TRUE(messages.contains(QStringLiteral("Kan inte kopiera till samma lager")));
    EXPECT_EQ(needlesOf(sheet(), 0).size(), 3u);
}

} // namespace
