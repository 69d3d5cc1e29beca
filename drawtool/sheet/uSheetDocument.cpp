/*
 * Reads each image element of a document into a page opened through a host and writes the pages
 * back, keeping whatever it cannot use so that saving loses nothing. An image whose attributes
 * fail to read, or whose page cannot open, is kept as a copy together with the number of pages
 * opened before it. Within a page, registrations, regions, pens, texts, symbols, needles, TNS
 * objects and ultras are added in that order. Each element either becomes an object carrying its
 * unknown content or is kept whole. Writing puts kept images back at their recorded positions, and
 * Save reloads a file changed on disk before writing.
 */
#include "drawtool/sheet/uSheetDocument.h"

#include "drawtool/objects/uPainNeedle.h"
#include "drawtool/objects/uPainPen.h"

#include <QLocale>
#include <exception>

using namespace qvxml;

namespace {

// Line break used inside the error messages shown to the user.
const QString crlf = QStringLiteral("\r\n");

// Each kind needs this many points: rectangles, ellipses, lines and arrows two corners or ends.
bool enoughPoints(int typ, const QList<QPoint>& points) {
    // Only freehand strokes and freehand regions may have a single point. A ToolPen with one point
    // passes, while a two-point kind with one point fails and its element is kept whole.
    const bool freehand = typ == ToolPen || typ == ToolRgn;
    return points.size() >= (freehand ? 1 : 2);
}

QString errorText(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

} // namespace

// Attributes are read into locals in document order: the accessor then finds each one next to
// the one before, and ReadFaults() covers every value the page is given.
bool TSheetDocument::Read(const TXMLQVDrawDocument& document, ISheetHost& host) {
    // Clears what an earlier Read left, so kept images and the stroke count belong to this
    // document alone.
    keptImages_.clear();
    refusedStrokes_ = 0;
    const TXMLImagesType images = document.QVDraw().Images();
    // The start tag of `Images` is written back from the document as read.
    imagesForeign_ = images.Foreign();
    // Only the unknown children are carried over here, so the start tag's attributes are not added
    // a second time.
    imagesForeign_.attributes.clear();
    // With no images nothing is opened and false is returned.
    if (images.Count() == 0)
        return false;
    // Pages opened so far; each kept image records it so WriteImages puts it back between the same
    // pages.
    std::size_t opened = 0;
    for (TXMLImageType image : images) {
        const int typ = image.Typ();
        const QString dllName = image.DllName();
        const int dllIndex = image.DllIndex();
        const QString alias = image.Alias();
        // An image with read faults is never opened, so a page only ever gets values that read
        // cleanly.
        TPainSheetModel* sheet = image.ReadFaults().isEmpty()
                                     ? host.AddPainSheet(dllName, alias, dllIndex, typ)
                                     : nullptr;
        if (!sheet) {
            keptImages_.push_back({opened, TXMLElementCopy(image)});
            continue;
        }
        ++opened;
        readContent(image, *sheet);
    }
    // Said once for the document, not once per stroke.
    if (refusedStrokes_ > 0)
        host.User().Tell(
            QStringLiteral("%1 frihandsstreck med fler än %2 punkter visas inte. De finns kvar "
                           "oförändrade i dokumentet.")
                .arg(refusedStrokes_)
                .arg(QLocale(QLocale::Swedish).toString(TPainPen::MaxPoints)));
    // True even when every image was kept and no page opened.
    return true;
}

void TSheetDocument::readContent(TXMLImageType image, TPainSheetModel& sheet) {
    const auto keep = [&](const TXMLElement& element) {
        sheet.KeptElements.emplace_back(element);
    };
    sheet.ImageForeign = image.Foreign();
    for (const char* name : TXMLImageType::CollectionNames())
        if (TXMLForeign foreign = image.Collection(name).Foreign(); !foreign.empty())
            sheet.CollectionForeign.emplace_back(name, std::move(foreign));
    // An element the page uses keeps its unknown attributes with its object; one with content
    // of its own, which no object can carry, is kept whole.
    const auto usable = [](const TXMLElement& element, const TXMLForeign& foreign) {
        return element.ReadFaults().isEmpty() && foreign.children.empty();
    };
    // A factory returning null, for example for a second needle on one point, also makes the
    // element be kept whole.
    const auto adopt = [&](const TXMLElement& element, TPainGraphic* added, TXMLForeign&& foreign) {
        if (added)
            added->Foreign = std::move(foreign);
        else
            keep(element);
    };
    for (TXMLLayerType layer : image.Layers()) {
        const int painID = layer.PainID();
        const QString date = layer.Date();
        const QString vgName = layer.VGName();
        const QString vgInit = layer.VGInit();
        // Any non-zero value counts as signed, and every registration read is visible.
        const int sign = layer.Sign();
        const QString comment = layer.Comment();
        TXMLForeign foreign = layer.Foreign();
        if (!usable(layer, foreign)) {
            keep(layer);
            continue;
        }
        const TLayer* added =
            sheet.AddLayer(painID, date, vgInit, vgName, sign != 0, true, comment);
        if (!foreign.empty())
            sheet.LayerForeign.emplace_back(added, std::move(foreign));
    }
    for (TXMLRgnType rgn : image.Rgns()) {
        // Read in the document's attribute order.
        TRgnData data;
        data.PainID = rgn.PainID();
        data.Typ = rgn.Typ();
        data.Color = rgn.Color();
        data.PainName = rgn.PainName();
        data.Pattern = rgn.Pattern();
        data.Points = rgn.Coords();
        data.Vas1 = rgn.Vas1();
        data.Vas2 = rgn.Vas2();
        data.Comment = rgn.Comment();
        TXMLForeign foreign = rgn.Foreign();
        adopt(rgn,
              usable(rgn, foreign) && enoughPoints(data.Typ, data.Points) ? sheet.AddRgn(data)
                                                                          : nullptr,
              std::move(foreign));
    }
    for (TXMLPenType pen : image.Pens()) {
        TPenData data;
        data.PainID = pen.PainID();
        data.Typ = pen.Typ();
        data.Color = pen.Color();
        data.Width = pen.Width();
        data.Dot = pen.Dot();
        data.Coords = pen.Coords();
        // A ToolPen stroke with more than TPainPen::MaxPoints points is counted even when it would
        // be refused for another reason; other pen kinds are never counted.
        const bool tooLong = data.Typ == ToolPen && data.Coords.size() > TPainPen::MaxPoints;
        refusedStrokes_ += tooLong ? 1 : 0;
        TXMLForeign foreign = pen.Foreign();
        adopt(pen,
              usable(pen, foreign) && enoughPoints(data.Typ, data.Coords) && !tooLong
                  ? sheet.AddPen(data)
                  : nullptr,
              std::move(foreign));
    }
    for (TXMLTxtType txt : image.Txts()) {
        TTextData data;
        data.PainID = txt.PainID();
        data.Color = txt.Color();
        data.Font = txt.Font();
        data.FontSize = txt.FontSize();
        data.FontStyle = txt.FontStyle();
        data.Shadow = txt.Shadow() != 0;
        data.X = txt.X();
        data.Y = txt.Y();
        data.Text = txt.Text();
        TXMLForeign foreign = txt.Foreign();
        adopt(txt, usable(txt, foreign) ? sheet.AddText(data) : nullptr, std::move(foreign));
    }
    for (TXMLSymbolType symbol : image.Symbols()) {
        TSymbolData data;
        data.PainID = symbol.PainID();
        data.SymDll = symbol.SymDll();
        data.SymIndex = symbol.SymIndex();
        data.Color = symbol.Color();
        data.X = symbol.X();
        data.Y = symbol.Y();
        data.Value = symbol.Value();
        data.Comment = symbol.Comment();
        TXMLForeign foreign = symbol.Foreign();
        adopt(symbol, usable(symbol, foreign) ? sheet.AddSymbol(data) : nullptr,
              std::move(foreign));
    }
    // The page is new: no needle of it stands anywhere yet.
    TNeedlePoints taken;
    for (TXMLNeedleType needle : image.Needles()) {
        TNeedleData data;
        data.PainID = needle.PainID();
        data.Meridian = needle.Meridian();
        data.Point = needle.Point();
        data.Direction = needle.Direction();
        data.Stimuli = needle.Stimuli();
        data.FreqLo = needle.FreqLo();
        data.FreqHi = needle.FreqHi();
        data.Combine = needle.Combine() != 0;
        data.Deqi = needle.Deqi();
        data.Ampere = needle.Ampere();
        data.Place = needle.Place();
        data.Cun = needle.Cun();
        data.Libero = needle.Libero() != 0;
        data.X = needle.X();
        data.Y = needle.Y();
        data.Minutes = needle.Minutes();
        data.Comment = needle.Comment();
        TXMLForeign foreign = needle.Foreign();
        adopt(needle, usable(needle, foreign) ? sheet.AddNeedle(data, taken) : nullptr,
              std::move(foreign));
    }
    for (TXMLTnsType tns : image.Tens()) {
        TTensData data;
        data.PainID = tns.PainID();
        data.Pulse = tns.Pulse();
        data.Hertz = tns.Hertz();
        data.Intensity = tns.Intensity();
        data.X = tns.X();
        data.Y = tns.Y();
        data.X2 = tns.X2();
        data.Y2 = tns.Y2();
        data.Minutes = tns.Minutes();
        data.Comment = tns.Comment();
        TXMLForeign foreign = tns.Foreign();
        adopt(tns, usable(tns, foreign) ? sheet.AddTens(data) : nullptr, std::move(foreign));
    }
    for (TXMLUltraType ultra : image.Ultras()) {
        TUltraData data;
        data.PainID = ultra.PainID();
        data.Pulse = ultra.Pulse();
        data.Hertz = ultra.Hertz();
        data.X = ultra.X();
        data.Y = ultra.Y();
        data.Minutes = ultra.Minutes();
        data.Comment = ultra.Comment();
        TXMLForeign foreign = ultra.Foreign();
        adopt(ultra, usable(ultra, foreign) ? sheet.AddUltra(data) : nullptr, std::move(foreign));
    }
    // A document opens with nothing selected.
    for (const auto& g : sheet.Graphics)
        g->Deselect();
    sheet.State().SetCurrentGraphic(nullptr);
    // Drawn when it is first shown: a document of many pages opens without painting them all.
    sheet.PictureStale = true;
}

void TSheetDocument::WriteImages(TXMLQVDrawDocument& document, const ISheetHost& host) const {
    TXMLImagesType images = document.NewImages();
    const std::vector<TPainSheetModel*> sheets = host.Sheets();
    // std::min puts a kept image recorded after more pages than the host now has at the end.
    // Example: PagesBefore 3 with 2 sheets becomes 2, so it is written after the last page.
    const auto writeKept = [&](std::size_t position) {
        for (const TKeptImage& kept : keptImages_)
            if (std::min(kept.PagesBefore, sheets.size()) == position)
                images.AddCopy(kept.Copy);
    };
    // Images A (opened), B (kept with 1) and C (opened) come out as A, B, C: B is written by
    // writeKept(1), just before C.
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        writeKept(i);
        writeSheet(images, *sheets[i]);
    }
    writeKept(sheets.size());
    images.AddForeign(imagesForeign_);
}

void TSheetDocument::writeSheet(TXMLImagesType images, const TPainSheetModel& sheet) const {
    TXMLImageType image = images.Add();
    // A failure here is reported and writing goes on with the registrations and objects.
    try {
        image.SetTyp(sheet.Typ);
        image.SetDllName(sheet.DllName);
        image.SetDllIndex(sheet.DllIndex);
        image.SetAlias(sheet.Alias);
    } catch (const std::exception& error) {
        sheet.State().User().Tell(QStringLiteral("Error saving image: ") + sheet.Alias + crlf +
                                  QStringLiteral("Message: ") + errorText(error));
    }

    const auto hasNewObjects = [&] {
        for (const auto& g : sheet.Graphics)
            if (!g->Deleted && g->PainID == 0)
                return true;
        return false;
    };
    for (const TLayer* layer : sheet.Layers) {
        // A registration made in this run that holds nothing is not written.
        if (layer->PainID == 0 && !hasNewObjects())
            continue;
        try {
            TXMLLayerType element = image.Layers().Add();
            element.SetPainID(layer->PainID);
            element.SetDate(layer->Date);
            element.SetVGName(layer->VGName);
            element.SetVGInit(layer->VGInit);
            element.SetSign(layer->Sign ? 1 : 0);
            element.SetComment(layer->Comment);
            // Unknown content is matched to its registration by pointer.
            for (const auto& [owner, foreign] : sheet.LayerForeign)
                if (owner == layer)
                    element.AddForeign(foreign);
        } catch (const std::exception& error) {
            sheet.State().User().Tell(QStringLiteral("Error saving layer: ") + layer->Date +
                                      QStringLiteral(" ") + layer->VGName + crlf +
                                      QStringLiteral("Message: ") + errorText(error));
            // After an error the remaining registrations are skipped, but objects are still
            // written.
            break;
        }
    }
    for (const auto& g : sheet.Graphics) {
        if (g->Deleted)
            continue;
        try {
            // Comparing the last added element before and after shows whether SaveToXml wrote one;
            // an object that wrote none gets no foreign content.
            const TXMLElement before = image.LastAdded();
            g->SaveToXml(image);
            // The object's element, when it wrote one, takes what it held beyond the binding.
            if (const TXMLElement added = image.LastAdded(); !added.IsSameElement(before))
                TXMLElement(added).AddForeign(g->Foreign);
        } catch (const std::exception& error) {
            sheet.State().User().Tell(QStringLiteral("Error saving graphic: ") + g->ClassName() +
                                      crlf + QStringLiteral("Message: ") + errorText(error));
            // An error stops writing the remaining objects; kept elements and foreign content are
            // still written.
            break;
        }
    }
    // Kept elements come after the objects, then collection content, and the image's own unknown
    // content comes last.
    for (const TXMLElementCopy& kept : sheet.KeptElements)
        image.AddCopy(kept);
    for (const auto& [name, foreign] : sheet.CollectionForeign)
        image.Collection(name).AddForeign(foreign);
    image.AddForeign(sheet.ImageForeign);
}

qv::Status TSheetDocument::Save(TXMLQVDrawDocument& document, const ISheetHost& host,
                                const QString& target) const {
    // Whatever the host changed outside the images since then is kept as it is on disk.
    qv::Status status = document.ReloadIfChanged();
    // A failed reload writes nothing. An empty target saves to the document's own file, any other
    // target to that file.
    if (status) {
        WriteImages(document, host);
        status = target.isEmpty() ? document.Save() : document.SaveToFile(target);
    }
    // A reload or save failure is told to the user and also returned.
    if (!status)
        host.User().Tell(status.message());
    return status;
}
