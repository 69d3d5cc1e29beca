#include "drawtool/sheet/uSheetDocument.h"

#include "drawtool/objects/uPainNeedle.h"
#include "platform/MessageBox.h"

#include <exception>

using namespace qvxml;

namespace {

const QString crlf = QStringLiteral("\r\n");

// Each kind needs this many points: rectangles, ellipses, lines and arrows two corners or ends.
bool enoughPoints(int typ, const QList<QPoint>& points) {
    const bool freehand = typ == ToolPen || typ == ToolRgn;
    return points.size() >= (freehand ? 1 : 2);
}

QString errorText(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

} // namespace

bool TSheetDocument::Read(const TXMLQVDrawDocument& document, ISheetHost& host) {
    keptImages_.clear();
    const TXMLImagesType images = document.QVDraw().Images();
    if (images.Count() == 0)
        return false;
    std::size_t opened = 0;
    for (TXMLImageType image : images) {
        TPainSheetModel* sheet =
            image.Faults().isEmpty()
                ? host.AddPainSheet(image.DllName(), image.Alias(), image.DllIndex(), image.Typ())
                : nullptr;
        if (!sheet) {
            keptImages_.push_back({opened, TXMLElementCopy(image)});
            continue;
        }
        ++opened;
        readContent(image, *sheet);
    }
    return true;
}

void TSheetDocument::readContent(TXMLImageType image, TPainSheetModel& sheet) {
    const auto keep = [&](const TXMLElement& element) {
        sheet.KeptElements.emplace_back(element);
    };
    for (TXMLLayerType layer : image.Layers()) {
        if (!layer.Faults().isEmpty()) {
            keep(layer);
            continue;
        }
        sheet.AddLayer(layer.PainID(), layer.Date(), layer.VGInit(), layer.VGName(),
                       layer.Sign() != 0, true, layer.Comment());
    }
    for (TXMLRgnType rgn : image.Rgns()) {
        const QList<QPoint> points = rgn.Coords();
        if (!rgn.Faults().isEmpty() || !enoughPoints(rgn.Typ(), points) ||
            !sheet.AddRgn(rgn.PainID(), rgn.Typ(), rgn.Comment(), rgn.Vas2(), rgn.Vas1(),
                          rgn.PainName(), rgn.Pattern(), rgn.Color(), points))
            keep(rgn);
    }
    for (TXMLPenType pen : image.Pens()) {
        const QList<QPoint> points = pen.Coords();
        if (!pen.Faults().isEmpty() || !enoughPoints(pen.Typ(), points) ||
            !sheet.AddPen(pen.PainID(), pen.Typ(), pen.Dot(), pen.Width(), pen.Color(), points))
            keep(pen);
    }
    for (TXMLTxtType txt : image.Txts()) {
        if (!txt.Faults().isEmpty() ||
            !sheet.AddText(txt.PainID(), txt.Color(), txt.Shadow() != 0, txt.FontStyle(),
                           txt.FontSize(), txt.Font(), txt.X(), txt.Y(), txt.Text()))
            keep(txt);
    }
    for (TXMLSymbolType symbol : image.Symbols()) {
        if (!symbol.Faults().isEmpty() ||
            !sheet.AddSymbol(symbol.PainID(), symbol.SymDll(), symbol.Comment(), symbol.Value(),
                             symbol.X(), symbol.Y(), symbol.Color(), symbol.SymIndex()))
            keep(symbol);
    }
    for (TXMLNeedleType needle : image.Needles()) {
        if (!needle.Faults().isEmpty()) {
            keep(needle);
            continue;
        }
        TNeedleData data;
        data.PainID = needle.PainID();
        data.Direction = needle.Direction();
        data.Comment = needle.Comment();
        data.Libero = needle.Libero() != 0;
        data.X = needle.X();
        data.Y = needle.Y();
        data.Minutes = needle.Minutes();
        data.Deqi = needle.Deqi();
        data.Ampere = needle.Ampere();
        data.Combine = needle.Combine() != 0;
        data.FreqHi = needle.FreqHi();
        data.FreqLo = needle.FreqLo();
        data.Stimuli = needle.Stimuli();
        data.Point = needle.Point();
        data.Meridian = needle.Meridian();
        data.Cun = needle.Cun();
        data.Place = needle.Place();
        if (!sheet.AddNeedle(data))
            keep(needle);
    }
    for (TXMLTnsType tns : image.Tens()) {
        if (!tns.Faults().isEmpty() ||
            !sheet.AddTens(tns.PainID(), tns.X(), tns.Comment(), tns.Minutes(), tns.Intensity(),
                           tns.Hertz(), tns.Pulse(), tns.Y2(), tns.X2(), tns.Y()))
            keep(tns);
    }
    for (TXMLUltraType ultra : image.Ultras()) {
        if (!ultra.Faults().isEmpty() ||
            !sheet.AddUltra(ultra.PainID(), ultra.X(), ultra.Comment(), ultra.Minutes(),
                            ultra.Pulse(), ultra.Hertz(), ultra.Y()))
            keep(ultra);
    }
    // A document opens with nothing selected.
    for (const auto& g : sheet.Graphics)
        g->Deselect();
    sheet.State().SetCurrentGraphic(nullptr);
    // Drawn when it is first shown: a document of many pages opens without painting them all.
    sheet.PictureStale = true;
}

void TSheetDocument::WriteImages(TXMLQVDrawType root, const ISheetHost& host) const {
    TXMLImagesType images = root.Images();
    images.Clear();
    const std::vector<TPainSheetModel*> sheets = host.Sheets();
    const auto writeKept = [&](std::size_t position) {
        for (const TKeptImage& kept : keptImages_)
            if (std::min(kept.PagesBefore, sheets.size()) == position)
                images.AddCopy(kept.Copy);
    };
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        writeKept(i);
        writeSheet(images, *sheets[i]);
    }
    writeKept(sheets.size());
}

void TSheetDocument::writeSheet(TXMLImagesType images, const TPainSheetModel& sheet) const {
    TXMLImageType image = images.Add();
    try {
        image.SetTyp(sheet.Typ);
        image.SetDllName(sheet.DllName);
        image.SetDllIndex(sheet.DllIndex);
        image.SetAlias(sheet.Alias);
    } catch (const std::exception& error) {
        qv::MessageBox::showMessage(QStringLiteral("Error saving image: ") + sheet.Alias + crlf +
                                        QStringLiteral("Message: ") + errorText(error),
                                    sheet.DialogParent());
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
        } catch (const std::exception& error) {
            qv::MessageBox::showMessage(QStringLiteral("Error saving layer: ") + layer->Date +
                                            QStringLiteral(" ") + layer->VGName + crlf +
                                            QStringLiteral("Message: ") + errorText(error),
                                        sheet.DialogParent());
            break;
        }
    }
    for (const auto& g : sheet.Graphics) {
        if (g->Deleted)
            continue;
        try {
            g->SaveToXml(image);
        } catch (const std::exception& error) {
            qv::MessageBox::showMessage(QStringLiteral("Error saving graphic: ") + g->ClassName() +
                                            crlf + QStringLiteral("Message: ") + errorText(error),
                                        sheet.DialogParent());
            break;
        }
    }
    for (const TXMLElementCopy& kept : sheet.KeptElements)
        image.AddCopy(kept);
}

qv::Status TSheetDocument::Save(TXMLQVDrawDocument& document, const ISheetHost& host,
                                const QString& target) const {
    // Whatever the host changed outside the images since then is kept as it is on disk.
    qv::Status status = document.ReloadIfChanged();
    if (status) {
        WriteImages(document.QVDraw(), host);
        status = target.isEmpty() ? document.Save() : document.SaveToFile(target);
    }
    if (!status)
        qv::MessageBox::showMessage(status.message());
    return status;
}
