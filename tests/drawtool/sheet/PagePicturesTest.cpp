// The pages' pictures: one decoded copy for every page of the same picture, and the limits on
// picture files, pixels and the memory of all pictures together.
#include "drawtool/sheet/uPagePictures.h"
#include "drawtool/sheet/uPlainDrawToolState.h"
#include "drawtool/sheet/uPlainSheetHost.h"
#include "platform/Jpeg.h"
#include "platform/MessageBox.h"
#include "platform/ResourceLibrary.h"
#include "support/Pixels.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes a picture of one solid colour as a JPEG at quality 90 and returns its path.
QString writeJpeg(const QTemporaryDir& folder, const QString& name, QSize size, QColor color) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(color);
    const QString path = folder.filePath(name);
    qv::Jpeg::encodeFile(picture, path, 90);
    return path;
}

TEST(PagePictures, EveryPageOfOnePictureSharesOneDecodedCopy) {
    qv::ResourceLibrary::setProgramFolder(QStringLiteral(QV_BIN_DIR));
    QStringList messages;
    // Any message is recorded and answered with its escape button, so no dialog blocks the test.
    qv::ScopedMessageResponder answers([&](const qv::MessageRequest& request) {
        messages << request.text;
        return request.escapeButton;
    });
    TPlainDrawToolState state;
    TPlainSheetHost host(state);
    // Two hundred pages of the same picture check that the memory in use stays at one decoded
    // copy, not one per page.
    constexpr int pages = 200;
    for (int i = 0; i < pages; ++i)
        ASSERT_TRUE(host.AddPainSheet(QStringLiteral("qdrawstd.dll"),
                                      QStringLiteral("Kroppen framifrån"), 2, 1));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    const QImage& first = host.pages[0]->ShownPicture();
    ASSERT_FALSE(first.isNull());
    for (const auto& page : host.pages)
        // Drawn pages without objects still share the decoded picture.
        EXPECT_EQ(page->ShownPicture().constBits(), first.constBits());
    // The shared memory counts exactly one picture, whatever the number of pages.
    EXPECT_EQ(TPagePictures::Shared().BytesInUse(), first.sizeInBytes());

    // A drawn page has its own copy; released, it shares again.
    TPainSheetModel& drawn = *host.pages[1];
    // Layer 4 matches the pen's PainID 4 added next.
    drawn.AddLayer(4, QStringLiteral("2024-05-02"), QStringLiteral("AB"), QStringLiteral("Anna"),
                   false, true, QString());
    ASSERT_TRUE(drawn.AddPen({.PainID = 4,
                              .Typ = ToolPenLine,
                              .Width = 3,
                              .Color = 0xFF0000FFu,
                              .Coords = {{10, 10}, {90, 90}}}));
    drawn.Redraw();
    // After drawing, the page shows its own picture, while its background still points to the
    // shared copy.
    EXPECT_NE(drawn.Picture.constBits(), first.constBits());
    EXPECT_EQ(drawn.Background.constBits(), first.constBits());
    drawn.ReleasePicture();
    EXPECT_EQ(drawn.Picture.constBits(), first.constBits());

    host.pages.clear();
    // With no page left, nothing is counted, so the count includes only pictures still held.
    EXPECT_EQ(TPagePictures::Shared().BytesInUse(), 0);
    qv::ResourceLibrary::setProgramFolder(QString());
}

TEST(PagePictures, FilesPixelsAndTheMemoryOfAllPicturesAreLimited) {
    QTemporaryDir folder;
    const QString a = writeJpeg(folder, QStringLiteral("a.jpg"), {100, 50}, Qt::red);
    const QString b = writeJpeg(folder, QStringLiteral("b.jpg"), {100, 50}, Qt::green);
    const QString c = writeJpeg(folder, QStringLiteral("c.jpg"), {100, 50}, Qt::blue);
    const QString wide = writeJpeg(folder, QStringLiteral("bred.jpg"), {101, 50}, Qt::gray);
    TPictureLimits limits;
    // Worked numbers: at most 5000 pixels, and a budget of 40,000 bytes, which fits two 100 x 50
    // pictures of 4 bytes per pixel (20,000 bytes each).
    limits.MaxPixels = 100 * 50;
    limits.BudgetBytes = 2 * 100 * 50 * 4;
    limits.MaxFileBytes = QFileInfo(a).size();
    TPagePictures pictures(limits);

    QString error;
    QImage first = pictures.FromFile(a, error);
    ASSERT_FALSE(first.isNull()) << error.toStdString();
    EXPECT_TRUE(qvtest::pixelIs(first, 50, 25, Qt::red, 8));
    // A second request for the same file returns the same decoded bytes, not a new copy.
    EXPECT_EQ(pictures.FromFile(a, error).constBits(), first.constBits());
    const QImage second = pictures.FromFile(b, error);
    ASSERT_FALSE(second.isNull()) << error.toStdString();

    // Two pictures fill the budget: a third is refused until a page lets one go.
    EXPECT_TRUE(pictures.FromFile(c, error).isNull());
    EXPECT_EQ(error, QStringLiteral("Bilden %1 ryms inte i minnet: dokumentets bilder får "
                                    "tillsammans ta högst 1 MB.")
                         .arg(c));
    // Dropping the test's only hold on the first picture frees its share of the budget, so c then
    // fits.
    first = QImage();
    error.clear();
    EXPECT_FALSE(pictures.FromFile(c, error).isNull()) << error.toStdString();

    // 101 x 50 is 5050 pixels, over the limit of 5000.
    EXPECT_TRUE(pictures.FromFile(wide, error).isNull());
    EXPECT_EQ(error, QStringLiteral("Bilden %1 är för stor (101 × 50 bildpunkter). Största "
                                    "tillåtna storlek är 5\u00A0000 bildpunkter.")
                         .arg(wide));

    // A file beyond the limit is not read whole, nor decoded.
    QFile grown(a);
    // One extra byte puts the file just over MaxFileBytes; a new instance is used so no cached
    // copy of a can answer.
    ASSERT_TRUE(grown.open(QIODevice::Append));
    grown.write(QByteArray(1, '\0'));
    grown.close();
    TPagePictures fresh(limits);
    EXPECT_TRUE(fresh.FromFile(a, error).isNull());
    EXPECT_TRUE(error.startsWith(QStringLiteral("Bildfilen %1 är för stor").arg(a)))
        << error.toStdString();
}

} // namespace
