/*
 * Builds the contents of three resource libraries as LibrarySource values, paired with their file
 * names. Pages are JPEG RCDATA resources whose id is their 1-based position in imageNames. Symbols
 * are 24-bit BMPs numbered the same way against symbolNames. Glyphs, icons and cursors are stored
 * by name with id 0. All pictures are drawn anew on each call to libraries.
 */
#include "Libraries.h"

#include "AkuCharts.h"
#include "BodyCharts.h"
#include "Cursors.h"
#include "DetailCharts.h"
#include "Glyphs.h"
#include "ResourceFormats.h"
#include "Symbols.h"
#include "drawtool/objects/uAkupunktur.h"
#include "platform/ResourceTable.h"

namespace art {

namespace {

// Image kind of the standard and detail pictures; the acupuncture charts are kind 2, which
// turns on the needle tools.
constexpr int pictureKind = 1;
constexpr int akuKind = 2;

// The id is taken after the name is appended, so the first image gets 1, the second 2, and so on;
// the id and the list position stay in step only if images are added through this function alone.
void addImages(LibrarySource& library, const std::vector<std::pair<QString, QImage>>& images) {
    for (const auto& [name, picture] : images) {
        library.imageNames.append(name);
        library.resources.push_back(
            {QV_RT_RCDATA, int(library.imageNames.size()), {}, jpegBytes(picture)});
    }
}

LibrarySource standardLibrary() {
    // The aggregate order is header, resType, imageNames, symbolNames, resources.
    LibrarySource library{"Standard", pictureKind, {}, {}, {}};
    // Image 1 is the empty page; the drawing tool makes it itself but the number is taken.
    addImages(library, {{"Tom sida", blankPage()},
                        {"Kroppen framifrån", bodyFront()},
                        {"Kroppen bakifrån", bodyBack()},
                        {"Kroppen fram och bak", bodyFrontAndBack()}});
    // Symbols have their own sequence from 1. They are of bitmap type, so symbol 1 and image 1 are
    // different resources.
    for (const NamedPicture& symbol : symbols()) {
        library.symbolNames.append(symbol.name);
        library.resources.push_back(
            {QV_RT_BITMAP, int(library.symbolNames.size()), {}, bmp24(symbol.picture)});
    }
    // Named entries keep id 0; the writer emits the name instead when the name is not empty.
    for (const NamedPicture& glyph : toolGlyphs())
        library.resources.push_back({QV_RT_BITMAP, 0, glyph.name, bmp32(glyph.picture)});
    for (const NamedPicture& icon : layerIcons())
        library.resources.push_back({QV_RT_BITMAP, 0, icon.name, bmp32(icon.picture)});
    for (const NamedCursor& cursor : cursors())
        library.resources.push_back(
            {QV_RT_CURSOR, 0, cursor.name, curFile(cursor.picture, cursor.hotSpot)});
    return library;
}

LibrarySource akuLibrary() {
    LibrarySource library{"Akupunktur", akuKind, {}, {}, {}};
    const char* names[AkuImageCount] = {"Huvud och hals", "Rygg", "Bål framsida", "Arm och hand",
                                        "Ben och fot"};
    std::vector<std::pair<QString, QImage>> images;
    // The chart numbers are 1-based, so names[i - 1] is the caption of chart i.
    for (int i = 1; i <= AkuImageCount; ++i)
        images.emplace_back(QString::fromUtf8(names[i - 1]), akuChart(i));
    addImages(library, images);
    return library;
}

LibrarySource detailLibrary() {
    LibrarySource library{"Detaljer", pictureKind, {}, {}, {}};
    addImages(library,
              {{"Huvud", headDetail()}, {"Händer", handsDetail()}, {"Fötter", feetDetail()}});
    return library;
}

} // namespace

std::vector<std::pair<QString, LibrarySource>> libraries() {
    return {{"qdrawstd", standardLibrary()},
            {"qdrawaku", akuLibrary()},
            {"qdraw_detaljer", detailLibrary()}};
}

} // namespace art
