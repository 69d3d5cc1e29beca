/*
 * Tests the viewer's TMainForm in-process with Qt widgets: start-up in view mode, load failures,
 * zoom by buttons, box and list, view centring, stored start zoom, and Save As. The fixture points
 * XDG_CONFIG_HOME at a temporary folder so Registry settings the form writes stay in the test. It
 * writes a 200 x 100 red JPEG to load. It also installs a ScopedMessageResponder that records each
 * message text and answers Ok, so no dialog blocks. Each test builds a form from parsed arguments,
 * calls start(), and reads the returned exit code and the recorded messages.
 */
#include "viewer/qvImgU.h"

#include "platform/Jpeg.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "viewer/PictureLoader.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The fixture's members are used in both SetUp and the tests, so the fixture owns them all.
class ViewerFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The previous value is kept for TearDown; the form's settings then go to config_ instead
        // of the user's own.
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        // A uniform red picture, so a red channel above 180 at its centre identifies it after a
        // lossy save.
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(QColor(220, 40, 40));
        picture_ = dir_.filePath("bild.jpg");
        qv::Jpeg::encodeFile(image, picture_, 95);
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", saved_); }

    // A form started in view mode; messages are collected instead of shown.
    std::unique_ptr<TMainForm> startForm(const QStringList& args) {
        // parse is dereferenced unchecked, so every argument list passed here must have at least
        // three entries.
        auto form = std::make_unique<TMainForm>(*ViewerCommandLine::parse(args));
        // start() reports an exit code when the form has ended, for example after a load failure;
        // in view mode it returns none.
        exitCode_ = form->start();
        return form;
    }
    std::unique_ptr<TMainForm> startView() { return startForm({"Bild", picture_, "VIEW"}); }

    // The start zoom is stored per file extension, here under the .jpg key.
    QString storedZoom() {
        return qv::Registry("Software\\Quorvik\\QVImg2\\.jpg").readString("StartUpZoomValue");
    }

    QTemporaryDir config_;
    QTemporaryDir dir_;
    QByteArray saved_;
    QString picture_;
    QStringList messages_;
    // Every message request is answered Ok at once, and its text is recorded in order.
    qv::ScopedMessageResponder responder_{[this](const qv::MessageRequest& request) {
        messages_ << request.text;
        return qv::MessageButton::Ok;
    }};
    std::optional<int> exitCode_;
};

// Looks the toolbar buttons up by object name; a missing button gives nullptr.
QToolButton* button(TMainForm& form, const char* name) {
    return form.findChild<QToolButton*>(name);
}

} // namespace

TEST_F(ViewerFormTest, ViewModeShowsThePictureAt100Percent) {
    auto form = startView();
    // No exit code means the form stayed open.
    EXPECT_FALSE(exitCode_);
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_EQ(form->windowTitle(), "Quorvik Image Viewer 2: Bild");
    // At 100 % the image control has the picture's own 200 x 100 size.
    EXPECT_EQ(form->imageControl()->size(), QSize(200, 100));
    EXPECT_EQ(form->zoomSizeCombo()->currentText(), "100%");
    EXPECT_EQ(form->saveZoomCheck()->text(), "Spara inställningar för filtypen .jpg");
    EXPECT_EQ(button(*form, "SaveButton")->toolTip(), "Spara som");
    EXPECT_EQ(button(*form, "PrintButton")->toolTip(), "Skriv ut");
    EXPECT_EQ(button(*form, "ZoomInButton")->toolTip(), "Förstora");
    EXPECT_EQ(button(*form, "ZoomOutButton")->toolTip(), "Förminska");
}

TEST_F(ViewerFormTest, LoadFailuresEndWithTheirMessage) {
    QFile damaged(dir_.filePath("trasig.jpg"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("\xFF\xD8\xFF\xE0 inte mycket mer");
    damaged.close();

    // A missing file in view mode ends with status 1 and the open-failure message.
    startForm({"Bild", dir_.filePath("saknas.jpg"), "VIEW"});
    EXPECT_EQ(exitCode_, 1);
    // A damaged file in print mode ends with status 1 and the invalid-format message.
    startForm({"Bild", damaged.fileName(), "-p"});
    EXPECT_EQ(exitCode_, 1);
    EXPECT_EQ(messages_, QStringList({"Kan inte öppna filen / Filen finns inte.\n" +
                                          dir_.filePath("saknas.jpg"),
                                      "Ogiltigt bildformat.\n" + damaged.fileName()}));
}

TEST_F(ViewerFormTest, ZoomButtonsDoubleAndHalveWithinTheLimits) {
    auto form = startView();
    // One click doubles 100 to 200, and the control grows to 400 x 200.
    QTest::mouseClick(button(*form, "ZoomInButton"), Qt::LeftButton);
    EXPECT_EQ(form->zoom(), 200);
    EXPECT_EQ(form->imageControl()->size(), QSize(400, 200));
    EXPECT_EQ(form->zoomSizeCombo()->currentText(), "200%");
    // 4096 doubled is 8192, which is clamped to the maximum of 6400, giving a 12800 x 6400
    // control.
    form->setZoom(4096);
    QTest::mouseClick(button(*form, "ZoomInButton"), Qt::LeftButton);
    EXPECT_EQ(form->zoom(), 6400);
    EXPECT_EQ(form->imageControl()->size(), QSize(12800, 6400));
    // 3 halved is 1.5, which is clamped to the minimum of 2, giving 200 * 2 % by 100 * 2 % = 4 x
    // 2.
    form->setZoom(3);
    QTest::mouseClick(button(*form, "ZoomOutButton"), Qt::LeftButton);
    EXPECT_EQ(form->zoom(), 2);
    EXPECT_EQ(form->zoomSizeCombo()->currentText(), "2%");
    EXPECT_EQ(form->imageControl()->size(), QSize(4, 2));
}

TEST_F(ViewerFormTest, ZoomBoxTakesDigitsAndChecksTheRangeOnEnter) {
    auto form = startView();
    // Typed into the shown, active window as a user would: completion only runs with focus.
    form->show();
    // The window must be active because completion only runs on a widget with focus.
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QLineEdit* edit = form->zoomSizeCombo()->lineEdit();
    // Keys go to whichever widget has focus, the line edit or its combo box.
    QWidget* keys = QApplication::focusWidget(); // where the window system delivers keys
    ASSERT_TRUE(keys == edit || keys == form->zoomSizeCombo());
    edit->clear();
    // Letters, a minus sign and a comma are dropped as typed, so only "250" remains.
    QTest::keyClicks(keys, "2a5-0,x");
    EXPECT_EQ(edit->text(), "250");
    // Return applies 250, and the box shows it with a percent sign added.
    QTest::keyClick(keys, Qt::Key_Return);
    EXPECT_EQ(form->zoom(), 250);
    EXPECT_EQ(edit->text(), "250%");
    EXPECT_EQ(form->imageControl()->size(), QSize(500, 250));
    EXPECT_TRUE(messages_.isEmpty());

    edit->clear();
    QTest::keyClicks(keys, "7000");
    // 7000 is over the maximum of 6400: a range message is shown, and the zoom and box text go
    // back to 250 %.
    QTest::keyClick(keys, Qt::Key_Enter);
    EXPECT_EQ(messages_, QStringList{"Ange värde mellan 2 och 6400"});
    EXPECT_EQ(form->zoom(), 250);
    EXPECT_EQ(edit->text(), "250%");
    // Enter never adds the typed text to the list.
    EXPECT_EQ(form->zoomSizeCombo()->count(), 6);

    // A number that begins a list entry ("25" of "25%") is taken as typed.
    edit->clear();
    // "25" also begins the list entry "25%", but Return must take the number as typed.
    QTest::keyClicks(keys, "25");
    QTest::keyClick(keys, Qt::Key_Return);
    EXPECT_EQ(form->zoom(), 25);
    EXPECT_EQ(form->imageControl()->size(), QSize(50, 25));
}

TEST_F(ViewerFormTest, ChoosingFromTheListSetsThatZoom) {
    auto form = startView();
    QComboBox* combo = form->zoomSizeCombo();
    const int index = combo->findText("25%");
    ASSERT_GE(index, 0);
    combo->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt raises only on user interaction, so the
    // signal is emitted by hand.
    emit combo->activated(index);
    EXPECT_EQ(form->zoom(), 25);
    EXPECT_EQ(form->imageControl()->size(), QSize(50, 25));
}

TEST_F(ViewerFormTest, ZoomKeepsTheViewCentreInPlace) {
    auto form = startView();
    // A window smaller than the 3200 x 1600 picture so both scroll bars appear.
    form->resize(640, 480);
    form->show();
    form->setZoom(1600); // 3200 x 1600
    QScrollBar* h = form->scrollBox()->horizontalScrollBar();
    QScrollBar* v = form->scrollBox()->verticalScrollBar();
    // Scrolled into the picture, so the centre is at neither edge.
    h->setValue(1000);
    v->setValue(500);
    const QSize view = form->scrollBox()->viewport()->size();
    // The viewport centre as a fraction of the picture. For example, with a 600-pixel-wide
    // viewport, (1000 + 300) / 3200 = 0.40625.
    const QPointF centre((1000 + view.width() / 2) / 3200.0, (500 + view.height() / 2) / 1600.0);
    QTest::mouseClick(button(*form, "ZoomInButton"), Qt::LeftButton);
    // After doubling, the same fraction needs the horizontal scroll value at 0.40625 * 6400 - 300
    // = 2300 in that example. The check allows one pixel at the old scale.
    EXPECT_EQ(form->imageControl()->size(), QSize(6400, 3200));
    // The same picture point is still in the middle of the view.
    EXPECT_NEAR((h->value() + view.width() / 2) / 6400.0, centre.x(), 1.0 / 3200);
    EXPECT_NEAR((v->value() + view.height() / 2) / 3200.0, centre.y(), 1.0 / 1600);
}

TEST_F(ViewerFormTest, StartZoomIsSavedOnlyWhenTickedAndUsedNextTime) {
    {
        auto form = startView();
        form->setZoom(150);
        // Closing with the box unticked must store nothing.
        form->close();
    }
    EXPECT_EQ(storedZoom(), "");
    {
        auto form = startView();
        form->setZoom(150);
        form->saveZoomCheck()->setChecked(true);
        form->close();
    }
    // Ticking the box before close stores the zoom as the text "150".
    EXPECT_EQ(storedZoom(), "150");
    {
        auto form = startView();
        // The next start reads the stored value: 150 % gives a 300 x 150 control.
        EXPECT_EQ(form->zoom(), 150);
        EXPECT_EQ(form->zoomSizeCombo()->currentText(), "150%");
        EXPECT_EQ(form->imageControl()->size(), QSize(300, 150));
        // A fractional zoom must also survive storing and reading back.
        form->setZoom(12.5);
        form->saveZoomCheck()->setChecked(true);
        form->close();
    }
    auto form = startView();
    EXPECT_EQ(form->zoom(), 12.5);
}

TEST_F(ViewerFormTest, SaveRefusesExistingFilesAndWritesNewOnes) {
    auto form = startView();
    const QString existing = dir_.filePath("finns.jpg");
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("orörd");
    }
    // An existing target is refused with a message, and its content is left untouched.
    EXPECT_FALSE(form->savePictureAs(existing));
    EXPECT_EQ(messages_, QStringList{"Filen finns redan. Välj nytt filnamn."});
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "orörd");

    // Both a JPEG and a PNG target must be written and must decode back to the 200 x 100 red
    // picture.
    for (const char* name : {"ny.jpg", "ny.png"}) {
        const QString path = dir_.filePath(name);
        ASSERT_TRUE(form->savePictureAs(path)) << name;
        const auto saved = PictureLoader::load(path);
        ASSERT_EQ(saved.error, PictureLoader::Error::None) << name;
        EXPECT_EQ(saved.image.size(), QSize(200, 100));
        EXPECT_GT(saved.image.pixelColor(100, 50).red(), 180);
    }
    // A target in a missing folder fails with the save-error message.
    EXPECT_FALSE(form->savePictureAs(dir_.filePath("saknad mapp/ny.jpg")));
    EXPECT_EQ(messages_.last(), "Fel vid spara bild.");
}

// The viewer changes no picture: saving in the file's own format must not encode it again
// (a second JPEG encoding loses detail of clinical photographs).
TEST_F(ViewerFormTest, SavingInTheOwnFormatWritesTheFileItself) {
    // A PNG source, so saving in the file's own format is checked for a lossless format too.
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 200));
    const QString png = dir_.filePath("bild.png");
    ASSERT_TRUE(image.save(png, "PNG"));
    auto bytesOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    // sameBytes says whether the saved file must equal the source byte for byte; startsWith is the
    // expected JPEG or PNG signature.
    const struct {
        QString source;
        const char* savedAs;
        bool sameBytes;
        QByteArray startsWith;
    } cases[] = {
        {picture_, "kopia.jpg", true, "\xFF\xD8\xFF"},
        {picture_, "kopia.JPEG", true, "\xFF\xD8\xFF"},
        {picture_, "kopia.jpe", true, "\xFF\xD8\xFF"},
        {picture_, "kopia.png", false, "\x89PNG"},
        {png, "kopia2.png", true, "\x89PNG"},
        {png, "kopia2.jpg", false, "\xFF\xD8\xFF"},
    };
    // Each case starts its own form on its own source.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.savedAs);
        auto form = startForm({"Bild", c.source, "VIEW"});
        // Zooming to 300 % must not change what is saved.
        form->setZoom(300); // zooming changes the view, not the picture
        const QString target = dir_.filePath(c.savedAs);
        ASSERT_TRUE(form->savePictureAs(target));
        const QByteArray saved = bytesOf(target);
        // Targets with the .jpg, .JPEG and .jpe extensions count as the source's own format and
        // must be copied unchanged; other extensions are encoded again.
        EXPECT_EQ(saved == bytesOf(c.source), c.sameBytes);
        EXPECT_TRUE(saved.startsWith(c.startsWith));
        const auto reloaded = PictureLoader::load(target);
        ASSERT_EQ(reloaded.error, PictureLoader::Error::None);
        // The saved picture has the loaded picture's size, not the size of the zoomed control.
        EXPECT_EQ(reloaded.image.size(), form->imageControl()->picture().size());
    }
    // None of the saves may produce a message.
    EXPECT_TRUE(messages_.isEmpty());
}
