// The resource picker on a program folder of test resource files (PickerFixtureLibrary.cpp),
// with a main window double whose pages are real image pages.
#include "drawtool/sheet/uPlainDrawToolState.h"
#include "drawtool/sheet/uPlainSheetHost.h"
#include "drawtool/shell/fResources.h"
#include "platform/Jpeg.h"
#include "platform/MessageBox.h"
#include "platform/ResourceLibrary.h"
#include "support/Pixels.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The group title the tests expect for a resource file that exports no GetHeader, as the untitled
// flavour installed as qdrawstd.dll does; it is also written into symbolNode to check that an
// untitled group can be remembered and expanded.
const QString NoHeader = QStringLiteral("Resurs - rubrik ej angiven");

// A separate base listed before TPlainSheetHost, so that state is fully constructed when the
// TPlainSheetHost constructor receives a reference to it; bases are initialised in declaration
// order.
struct StateHolder {
    TPlainDrawToolState state;
};

// The host double behind the picker. Page creation and the page list go through the real plain
// sheet host, so the pages the picker adds are real image pages that tests find in host.pages.
// Every other call is either recorded in a public field or answered with a fixed value that the
// tests compare against.
struct FakeResourceHost : StateHolder, TPlainSheetHost, IResourceHost {
    FakeResourceHost() : TPlainSheetHost(state) {}

    // Read by the picker for placement and for choosing the registration of a page opened from a
    // file; each test sets it before opening a picker.
    bool NewDocument() const override { return newDocument; }
    // Passes straight through, so the test that pre-adds pages and the pages the picker adds share
    // one list.
    TPainSheetModel* AddPainSheet(const QString& dllName, const QString& alias, int dllIndex,
                                  int typ) override {
        return TPlainSheetHost::AddPainSheet(dllName, alias, dllIndex, typ);
    }
    std::vector<TPainSheetModel*> Sheets() const override { return TPlainSheetHost::Sheets(); }
    // Only records the sheet. The test for an already open image compares it with the pointer
    // returned when that page was added.
    void ActivateSheet(TPainSheetModel* sheet) override { activated = sheet; }
    // Keeps all four arguments, so a symbol test can check the file name, the index, the glyph's
    // size and colour, and the alias.
    void SetCurrentSymbol(const QString& dll, int index, const qv::Bitmap& glyph,
                          const QString& alias) override {
        symbolDll = dll;
        symbolIndex = index;
        symbolGlyph = glyph;
        symbolAlias = alias;
    }
    // Fixed answers that FromFileTest expects to find in the layer of a new registration.
    QString StatusDate() const override { return QStringLiteral("2024-06-01"); }
    QString VGName() const override { return QStringLiteral("Eva Lund"); }
    QString VGInit() const override { return QStringLiteral("EL"); }
    // Null stands for no registration selected in the list; FromFileTest then expects a new
    // registration, just as for a new document.
    const TLayer* SelectedLayer() const override { return selected; }
    // Appends every reload, so a test can require exactly one reload, of the new page.
    void ReloadLayers(TPainSheetModel* sheet) override { reloaded.push_back(sheet); }
    // Returns references so the picker can write the remembered group back. Tests read imageNode
    // and symbolNode afterwards to see which one changed.
    QString& ImageNode() override { return imageNode; }
    QString& SymbolNode() override { return symbolNode; }
    // With this rectangle the placement test expects a symbol picker at x = 40 + 30 + 2 = 72 and y
    // = 300, its top edge level with the button.
    QRect SymbolButtonRect() const override { return QRect(40, 300, 30, 28); }
    QPoint ClientTopLeft() const override { return QPoint(10, 60); }

    bool newDocument = false;
    const TLayer* selected = nullptr;
    TPainSheetModel* activated = nullptr;
    std::vector<TPainSheetModel*> reloaded;
    QString symbolDll;
    int symbolIndex = 0;
    qv::Bitmap symbolGlyph;
    QString symbolAlias;
    // Both start as "Standard", which is not the title of any installed file. Seeing "Standard"
    // after an action shows that the picker left that field alone.
    QString imageNode = QStringLiteral("Standard");
    QString symbolNode = QStringLiteral("Standard");
};

class ResourcePickerTest : public ::testing::Test {
protected:
    // Installs the message responder first, so every box the picker shows during the test is
    // appended to messages and answered Ok. That responder captures messages, which is declared
    // before answers and is therefore already constructed.
    ResourcePickerTest()
        : answers([this](const qv::MessageRequest& request) {
              messages << request.text;
              return qv::MessageButton::Ok;
          }) {
        // folder is the first member declared, so its path exists here. All resource files are
        // looked up in it.
        qv::ResourceLibrary::setProgramFolder(folder.path());
        // Pages that cannot be opened tell the user through the state, the picker by its boxes.
        host.state.user.tell = [this](const QString& message) { messages << message; };
    }
    // Clears the program folder setting in the destructor body; the temporary folder itself is
    // removed afterwards, when the members are destroyed.
    ~ResourcePickerTest() override { qv::ResourceLibrary::setProgramFolder(QString()); }

    // Puts a test resource file into the program folder under a name the picker looks for.
    void install(const QString& flavour, const QString& name) {
        // QV_PICKER_FIXTURES_DIR holds one built library per flavour of PickerFixtureLibrary.cpp.
        // QFile::copy does not overwrite an existing file, so a name can be installed only once
        // per test.
        ASSERT_TRUE(QFile::copy(QStringLiteral(QV_PICKER_FIXTURES_DIR "/%1.dll").arg(flavour),
                                folder.filePath(name)))
            << name.toStdString();
    }
    // The usual folder: the standard file without a title, two titled files.
    void installThree() {
        install(QStringLiteral("untitled"), QStringLiteral("qdrawstd.dll"));
        install(QStringLiteral("alfa"), QStringLiteral("qdraw_a.dll"));
        install(QStringLiteral("gamma"), QStringLiteral("qdraw_b.dll"));
    }

    // Prepare runs before show. The placement test calls Prepare on its own to read the geometry
    // without showing the dialog. The unique_ptr keeps the picker alive across the test's
    // assertions.
    std::unique_ptr<TfrmResources> open(TResourceMode mode) {
        auto picker = std::make_unique<TfrmResources>(host, mode);
        picker->Prepare();
        picker->show();
        return picker;
    }

    // Collects the top-level item texts in tree order, which are the group titles the test
    // compares.
    static QStringList groups(const TfrmResources& picker) {
        QStringList titles;
        for (int i = 0; i < picker.tvResource->topLevelItemCount(); ++i)
            titles << picker.tvResource->topLevelItem(i)->text(0);
        return titles;
    }
    // Returns null unless exactly one item anywhere in the tree has this text, so an ambiguous
    // title fails the caller instead of silently picking one of the matches.
    static QTreeWidgetItem* node(const TfrmResources& picker, const QString& text) {
        const auto found =
            picker.tvResource->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.size() == 1 ? found.first() : nullptr;
    }
    // ASSERT_NE returns only from this helper when the item is missing; the calling test goes on
    // but is already marked failed.
    static void choose(TfrmResources& picker, const QString& text) {
        QTreeWidgetItem* item = node(picker, text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        picker.tvResource->setCurrentItem(item);
        picker.btnOK->click();
    }

    // The declaration order matters: folder comes before the constructor body uses it, and
    // messages comes before answers and host, whose callbacks append to it.
    QTemporaryDir folder;
    QStringList messages;
    qv::ScopedMessageResponder answers;
    FakeResourceHost host;
};

// Of the seven installed files, three are expected to be listed. The "other" and "lower" flavours
// return the wrong verification text, "unverified" exports no VerifyQVDraw, and annan.dll does not
// have a resource file name.
TEST_F(ResourcePickerTest, ListsOnlyVerifiedFilesStandardFirstThenTheOthersByName) {
    install(QStringLiteral("untitled"), QStringLiteral("qdrawstd.dll"));
    install(QStringLiteral("gamma"), QStringLiteral("qdrawaku.dll"));
    install(QStringLiteral("alfa"), QStringLiteral("qdraw_z.dll"));
    // Another text, the same text in other case, no verification at all: none is listed.
    install(QStringLiteral("other"), QStringLiteral("qdraw_a.dll"));
    install(QStringLiteral("lower"), QStringLiteral("qdraw_b.dll"));
    install(QStringLiteral("unverified"), QStringLiteral("qdraw_c.dll"));
    // Not a resource file name.
    install(QStringLiteral("alfa"), QStringLiteral("annan.dll"));

    for (const TResourceMode mode : {TResourceMode::Images, TResourceMode::Symbols}) {
        // The tree is checked straight after construction, without Prepare or show.
        TfrmResources picker(host, mode);
        // The file without a title comes first, then Gamma (qdrawaku.dll) ahead of Alfa
        // (qdraw_z.dll).
        EXPECT_EQ(groups(picker), (QStringList{NoHeader, "Gamma", "Alfa"}));
        const QString kind = mode == TResourceMode::Images ? "bild" : "symbol";
        const QTreeWidgetItem* alfa = picker.tvResource->topLevelItem(2);
        ASSERT_EQ(alfa->childCount(), 2);
        // Child texts come from GetImgAlias or GetSymAlias: the QV_PICKER_NAME prefix, then the
        // kind word, then the number, for example "Alfa bild 1".
        EXPECT_EQ(alfa->child(0)->text(0), "Alfa " + kind + " 1");
        EXPECT_EQ(alfa->child(1)->text(0), "Alfa " + kind + " 2");
    }
}

// isVisible can be true only for a shown dialog, which is why open is used here rather than bare
// construction.
TEST_F(ResourcePickerTest, ModeChoosesCaptionPreviewAndFromFileButton) {
    installThree();
    const auto images = open(TResourceMode::Images);
    EXPECT_EQ(images->windowTitle(), "Bilder");
    EXPECT_TRUE(images->btnFromFile->isVisible());
    EXPECT_TRUE(images->imgPreview->isVisible());
    EXPECT_FALSE(images->imgPreviewSymbol->isVisible());

    const auto symbols = open(TResourceMode::Symbols);
    EXPECT_EQ(symbols->windowTitle(), "Symboler");
    EXPECT_FALSE(symbols->btnFromFile->isVisible());
    EXPECT_FALSE(symbols->imgPreview->isVisible());
    EXPECT_TRUE(symbols->imgPreviewSymbol->isVisible());
}

TEST_F(ResourcePickerTest, ImagePreviewIsScaledProportionallyAndCentred) {
    installThree();
    const auto picker = open(TResourceMode::Images);
    // Selecting an item, without OK, only loads the preview; the empty message list shows that the
    // JPEG decoded.
    picker->tvResource->setCurrentItem(node(*picker, "Alfa bild 1"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();

    // 16 x 8 (red left, blue right) grows to 113 x 56, centred: rows 28 to 83, the label's
    // background above and below.
    const QImage shown = picker->imgPreview->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(113, 113));
    for (const int y : {30, 56, 81}) {
        EXPECT_TRUE(qvtest::pixelIs(shown, 14, y, Qt::red, 40));
        EXPECT_TRUE(qvtest::pixelIs(shown, 100, y, Qt::blue, 40));
    }
    for (const int y : {25, 87}) {
        EXPECT_FALSE(qvtest::sameColor(shown.pixelColor(14, y), Qt::red, 80)) << y;
        EXPECT_FALSE(qvtest::sameColor(shown.pixelColor(100, y), Qt::blue, 80)) << y;
    }
}

TEST_F(ResourcePickerTest, SymbolPreviewShowsTheBitmapCentred) {
    installThree();
    const auto picker = open(TResourceMode::Symbols);
    picker->tvResource->setCurrentItem(node(*picker, "Gamma symbol 2"));
    const QImage shown = picker->imgPreviewSymbol->grab().toImage();
    // A 32 x 32 bitmap centred in 33 x 33 leaves one spare pixel. Points 1 to 31 are inside the
    // bitmap whichever side gets that pixel.
    ASSERT_EQ(shown.size(), QSize(33, 33));
    EXPECT_TRUE(qvtest::pixelIs(shown, 1, 1, Qt::green));
    EXPECT_TRUE(qvtest::pixelIs(shown, 16, 16, Qt::green));
    EXPECT_TRUE(qvtest::pixelIs(shown, 31, 31, Qt::green));
}

// Image 2 is the damaged JPEG, which has only a header. The test expects exactly one message,
// naming the file, with the previous red and blue preview kept both as the image and on screen.
TEST_F(ResourcePickerTest, APreviewThatCannotBeLoadedIsReportedAndTheLastOneStays) {
    installThree();
    const auto picker = open(TResourceMode::Images);
    picker->tvResource->setCurrentItem(node(*picker, "Alfa bild 1"));
    const QImage before = picker->PreviewImage();
    picker->tvResource->setCurrentItem(node(*picker, "Alfa bild 2"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("qdraw_a.dll")) << messages[0].toStdString();
    EXPECT_EQ(picker->PreviewImage(), before);
    EXPECT_TRUE(qvtest::pixelIs(picker->imgPreview->grab().toImage(), 14, 56, Qt::red, 40));
}

// A group item is neither an image nor a symbol. Neither OK nor a double click on one may close
// the picker, add a page, set a symbol or change a remembered group.
TEST_F(ResourcePickerTest, OkOnAGroupKeepsThePickerOpen) {
    installThree();
    for (const TResourceMode mode : {TResourceMode::Images, TResourceMode::Symbols}) {
        const auto picker = open(mode);
        picker->tvResource->setCurrentItem(node(*picker, "Alfa"));
        picker->btnOK->click();
        emit picker->tvResource->itemDoubleClicked(node(*picker, "Gamma"), 0);
        EXPECT_TRUE(picker->isVisible());
        EXPECT_TRUE(host.pages.empty());
        EXPECT_TRUE(host.symbolDll.isEmpty());
        EXPECT_EQ(host.imageNode, "Standard");
        EXPECT_EQ(host.symbolNode, "Standard");
    }
}

// A double click on an item behaves like OK. The page's Background has the decoded JPEG size, and
// only the image group is remembered, as the Alfa title.
TEST_F(ResourcePickerTest, AChosenImageOpensAsAPageAndItsGroupIsRemembered) {
    installThree();
    const auto picker = open(TResourceMode::Images);
    picker->tvResource->setCurrentItem(node(*picker, "Alfa bild 1"));
    emit picker->tvResource->itemDoubleClicked(node(*picker, "Alfa bild 1"), 0);

    EXPECT_EQ(picker->result(), QDialog::Accepted);
    EXPECT_FALSE(picker->isVisible());
    ASSERT_EQ(host.pages.size(), 1u);
    const TPainSheetModel& page = *host.pages[0];
    EXPECT_EQ(page.DllName, "qdraw_a.dll");
    EXPECT_EQ(page.Alias, "Alfa bild 1");
    EXPECT_EQ(page.DllIndex, 1);
    EXPECT_EQ(page.Typ, 2);
    EXPECT_EQ(page.Background.size(), QSize(16, 8));
    EXPECT_EQ(host.imageNode, "Alfa");
    EXPECT_EQ(host.symbolNode, "Standard");
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// Three pages are added directly; the middle one has the same file, alias and index as the choice.
// The picker is expected to report the duplicate, activate that existing page and close as
// Rejected without adding a fourth.
TEST_F(ResourcePickerTest, AnImageAlreadyOpenActivatesItsPageInsteadOfASecondOne) {
    installThree();
    host.AddPainSheet("qdraw_b.dll", "Gamma bild 1", 1, 1);
    TPainSheetModel* open1 = host.AddPainSheet("qdraw_a.dll", "Alfa bild 1", 1, 2);
    host.AddPainSheet("qdraw_b.dll", "Gamma bild 2", 1, 1);
    ASSERT_EQ(host.pages.size(), 3u);

    const auto picker = open(TResourceMode::Images);
    choose(*picker, "Alfa bild 1");
    EXPECT_EQ(messages, QStringList{"Bilden redan vald!"});
    EXPECT_EQ(host.activated, open1);
    EXPECT_EQ(host.pages.size(), 3u);
    EXPECT_EQ(picker->result(), QDialog::Rejected);
    EXPECT_FALSE(picker->isVisible());
}

// Selecting the damaged image can already report a preview error before OK, so the test checks the
// last message rather than the number of messages.
TEST_F(ResourcePickerTest, AnImageThatCannotBeOpenedKeepsThePickerOpen) {
    installThree();
    const auto picker = open(TResourceMode::Images);
    messages.clear();
    choose(*picker, "Alfa bild 2"); // damaged picture
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().startsWith("LoadImage misslyckades"))
        << messages.last().toStdString();
    EXPECT_TRUE(host.pages.empty());
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(host.imageNode, "Standard");
}

// Symbol 2 is the green one, so a pixel such as (5, 20) must be green. Only symbolNode changes,
// and no page is opened.
TEST_F(ResourcePickerTest, AChosenSymbolBecomesTheCurrentOne) {
    installThree();
    const auto picker = open(TResourceMode::Symbols);
    choose(*picker, "Gamma symbol 2");

    EXPECT_EQ(picker->result(), QDialog::Accepted);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(host.symbolDll, "qdraw_b.dll");
    EXPECT_EQ(host.symbolIndex, 2);
    EXPECT_EQ(host.symbolAlias, "Gamma symbol 2");
    ASSERT_EQ(host.symbolGlyph.size(), QSize(32, 32));
    EXPECT_TRUE(qvtest::sameColor(host.symbolGlyph.pixel(5, 20), Qt::green));
    EXPECT_EQ(host.symbolNode, "Gamma");
    EXPECT_EQ(host.imageNode, "Standard");
    EXPECT_TRUE(host.pages.empty());
}

// Each mode expands only its own remembered group; every other group, including the other mode's
// remembered one, stays collapsed.
TEST_F(ResourcePickerTest, TheRememberedGroupOfTheModeIsExpanded) {
    installThree();
    host.imageNode = "Gamma";
    host.symbolNode = NoHeader;
    const struct {
        TResourceMode mode;
        QString expanded;
    } cases[] = {{TResourceMode::Images, "Gamma"}, {TResourceMode::Symbols, NoHeader}};
    for (const auto& c : cases) {
        const auto picker = open(c.mode);
        for (const QString& title : groups(*picker))
            EXPECT_EQ(node(*picker, title)->isExpanded(), title == c.expanded)
                << title.toStdString();
    }
}

// For a new document the picker is centred on the primary screen's available area, within one
// pixel for rounding. Otherwise a symbol picker sits right of the symbol button, and an image
// picker sits at the client top-left.
TEST_F(ResourcePickerTest, PlacementFollowsTheDocumentAndTheMode) {
    installThree();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        bool newDocument;
        TResourceMode mode;
    } cases[] = {{false, TResourceMode::Symbols},
                 {false, TResourceMode::Images},
                 {true, TResourceMode::Symbols},
                 {true, TResourceMode::Images}};
    for (const auto& c : cases) {
        host.newDocument = c.newDocument;
        TfrmResources picker(host, c.mode);
        picker.Prepare();
        if (c.newDocument) {
            EXPECT_LE(std::abs(picker.geometry().center().x() - screen.center().x()), 1);
            EXPECT_LE(std::abs(picker.geometry().center().y() - screen.center().y()), 1);
        } else if (c.mode == TResourceMode::Symbols) {
            EXPECT_EQ(picker.pos(), QPoint(40 + 30 + 2, 300)); // right of the symbol button
        } else {
            EXPECT_EQ(picker.pos(), QPoint(10, 60));
        }
    }
}

// With nothing installed the folder is empty. OK then has nothing to choose: it closes the picker
// as Rejected and opens no page.
TEST_F(ResourcePickerTest, WithoutResourceFilesTheTreeIsEmptyAndOkCloses) {
    const auto picker = open(TResourceMode::Images);
    EXPECT_EQ(picker->tvResource->topLevelItemCount(), 0);
    picker->btnOK->click();
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(picker->result(), QDialog::Rejected);
    EXPECT_TRUE(host.pages.empty());
}

class FromFileTest : public ResourcePickerTest {
protected:
    // picturePath is a member initialiser and is set before this body runs, and folder, a base
    // member, already exists. The file name contains a space and a non-ASCII letter.
    FromFileTest() {
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        qv::Jpeg::encodeFile(picture, picturePath, 90);
    }
    const QString picturePath = folder.filePath("röntgen bild.jpg");
};

// Each case clears the shared host lists first. ChoosePictureFile is replaced so that no file
// dialog appears. A page from a file has Typ 0, DllIndex -1, an empty DllName and the full path as
// its alias. It carries one visible layer, copied from the selected registration unless the
// document is new or nothing is selected.
TEST_F(FromFileTest, APictureFileOpensAsAPageWithOneRegistration) {
    installThree();
    const TLayer selected{42, "2023-11-20", "Uppföljning", true, true, "Per Ek", "PE"};
    const struct {
        bool newDocument;
        const TLayer* selected;
        TLayer expected;
    } cases[] = {
        // A new document: the registration of this visit.
        {true, &selected, {0, "2024-06-01", "Ny registrering", true, false, "Eva Lund", "EL"}},
        // Otherwise the registration selected in the list.
        {false, &selected, selected},
        {false, nullptr, {0, "2024-06-01", "Ny registrering", true, false, "Eva Lund", "EL"}},
    };
    for (const auto& c : cases) {
        host.pages.clear();
        host.reloaded.clear();
        host.newDocument = c.newDocument;
        host.selected = c.selected;
        const auto picker = open(TResourceMode::Images);
        picker->ChoosePictureFile = [this](QWidget*) {
            return picturePath;
        };
        picker->btnFromFile->click();

        EXPECT_EQ(picker->result(), QDialog::Accepted);
        ASSERT_EQ(host.pages.size(), 1u);
        const TPainSheetModel& page = *host.pages[0];
        EXPECT_EQ(page.Typ, 0);
        EXPECT_EQ(page.DllIndex, -1);
        EXPECT_TRUE(page.DllName.isEmpty());
        EXPECT_EQ(page.Alias, picturePath);
        EXPECT_EQ(page.Background.size(), QSize(20, 10));
        ASSERT_EQ(page.Layers.size(), 1u);
        const TLayer& layer = *page.Layers[0];
        EXPECT_EQ(layer.PainID, c.expected.PainID);
        EXPECT_EQ(layer.Date, c.expected.Date);
        EXPECT_EQ(layer.Comment, c.expected.Comment);
        EXPECT_EQ(layer.Sign, c.expected.Sign);
        EXPECT_EQ(layer.VGName, c.expected.VGName);
        EXPECT_EQ(layer.VGInit, c.expected.VGInit);
        EXPECT_TRUE(layer.Visible);
        EXPECT_EQ(host.reloaded, std::vector<TPainSheetModel*>{host.pages[0].get()});
    }
}

// An empty path stands for a cancelled dialog: no message and no change. The second file starts
// like a JPEG but holds text, so it must give exactly one load failure, with no page and no
// reload.
TEST_F(FromFileTest, CancelledOrUnreadableFileKeepsThePickerOpen) {
    installThree();
    const auto picker = open(TResourceMode::Images);
    picker->ChoosePictureFile = [](QWidget*) {
        return QString();
    };
    picker->btnFromFile->click();
    EXPECT_TRUE(picker->isVisible());
    EXPECT_TRUE(messages.isEmpty());

    const QString damaged = folder.filePath("trasig.jpg");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xFF\xD8\xFF\xE0 inte en bild");
    file.close();
    picker->ChoosePictureFile = [&](QWidget*) {
        return damaged;
    };
    picker->btnFromFile->click();
    EXPECT_TRUE(picker->isVisible());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("LoadImage misslyckades")) << messages[0].toStdString();
    EXPECT_TRUE(host.pages.empty());
    EXPECT_TRUE(host.reloaded.empty());
}

} // namespace
