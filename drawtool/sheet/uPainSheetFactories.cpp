// Opening a page on its picture, and the factories through which the document reader, the
// mouse and the registration window create registrations and objects.
#include "drawtool/objects/uPainNeedle.h"
#include "drawtool/objects/uPainPen.h"
#include "drawtool/objects/uPainRgn.h"
#include "drawtool/objects/uPainSymbol.h"
#include "drawtool/objects/uPainTNS.h"
#include "drawtool/objects/uPainText.h"
#include "drawtool/sheet/IDrawUser.h"
#include "drawtool/sheet/uPagePictures.h"
#include "drawtool/sheet/uPainSheetModel.h"
#include "platform/ResourceLibrary.h"

#include <QFileInfo>
#include <exception>

namespace {

const QString crlf = QStringLiteral("\r\n");

// The blank page is recognised only by index 1 in the standard resource file, with the name
// compared case-insensitively, so "QDRAWSTD.DLL" matches too; such a page is made in memory rather
// than loaded.
bool isBlankPage(const QString& dllName, int dllIndex) {
    return dllIndex == 1 &&
           dllName.compare(QLatin1String("qdrawstd.dll"), Qt::CaseInsensitive) == 0;
}

// The white page, made once: pages share it until they are drawn on.
QImage blankPage() {
    // The function-local static is built on the first call only, and every later call returns it;
    // QImage shares its pixels implicitly, so each page's copy costs nothing until something draws
    // on it.
    static const QImage page = [] {
        QImage white(500, 400, QImage::Format_RGB32);
        white.fill(Qt::white);
        return white;
    }();
    return page;
}

} // namespace

// Returns null, after telling the user why, when a picture from a library has no locatable
// resource file or when loading fails; otherwise it returns the new page with Typ, DllIndex,
// DllName and Alias set. The tool is reset to selection and the current object cleared before
// loading, so this happens even when loading then fails.
std::unique_ptr<TPainSheetModel> TPainSheetModel::Open(IDrawToolState& state,
                                                       const QString& dllName, const QString& alias,
                                                       int dllIndex, int typ) {
    // Typ 0 is a picture read from the file at Alias, so only the other types need their resource
    // file found first.
    if (typ != 0 && qv::ResourceLibrary::locate(dllName).isEmpty()) {
        state.User().Tell(QStringLiteral("Kan inte hitta resursfilen ") + dllName +
                          QStringLiteral(".") + crlf +
                          QStringLiteral("Registreringar för denna bild kan inte läsas in."));
        return nullptr;
    }
    auto sheet = std::make_unique<TPainSheetModel>(state);
    sheet->Typ = typ;
    sheet->DllIndex = dllIndex;
    sheet->DllName = dllName;
    sheet->Alias = alias;
    state.SetCurrentTool(ToolSelect);
    state.SetCurrentGraphic(nullptr);
    const QString error = sheet->LoadPicture();
    if (!error.isEmpty()) {
        state.User().Tell(QStringLiteral("LoadImage misslyckades. Fel: \n") + error);
        return nullptr;
    }
    return sheet;
}

// Returns an empty string on success, or an error message. Typ -1 also returns empty but leaves
// Background and Picture untouched and sends no change notice. Otherwise the picture comes from
// the file at Alias (Typ 0), from the shared blank page, or from the resource library by DllName
// and DllIndex.
QString TPainSheetModel::LoadPicture() {
    QImage picture;
    // Exceptions derived from std::exception that are thrown by the picture loaders become the
    // returned message; other exceptions pass through.
    try {
        if (Typ == -1)
            return {};
        if (Typ == 0) {
            if (!QFileInfo(Alias).isFile())
                return QStringLiteral("Kan inte ladda filen: ") + Alias + QStringLiteral("\n") +
                       QStringLiteral("Kontrollera att sökvägen är korrekt.");
            QString error;
            // FromFile and FromLibrary report failure as a null image and fill in error, which is
            // then returned as it is.
            picture = TPagePictures::Shared().FromFile(Alias, error);
            if (picture.isNull())
                return error;
        } else if (isBlankPage(DllName, DllIndex)) {
            picture = blankPage();
        } else {
            QString error;
            picture = TPagePictures::Shared().FromLibrary(DllName, DllIndex, Alias, error);
            if (picture.isNull())
                return error;
        }
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    if (picture.isNull())
        return QStringLiteral("Bilden är tom.");
    // Converting gives every page the same 32-bit pixel format that drawing on Picture works with.
    Background = picture.convertToFormat(QImage::Format_RGB32);
    // Shared with the background until the first drawing on it.
    Picture = Background;
    // The notice is sent only after both Background and Picture are set.
    pictureChanged();
    return {};
}

// The shared state takes ownership of the record; the page keeps only the returned pointer in
// Layers, in the order the layers were added.
TLayer* TPainSheetModel::AddLayer(int painID, const QString& date, const QString& vgInit,
                                  const QString& vgName, bool sign, bool visible,
                                  const QString& comment) {
    auto record = std::make_unique<TLayer>();
    record->PainID = painID;
    record->Date = date;
    record->VGInit = vgInit;
    record->VGName = vgName;
    record->Sign = sign;
    record->Visible = visible;
    record->Comment = comment;
    TLayer* layer = state_.AdoptLayer(std::move(record));
    Layers.push_back(layer);
    return layer;
}

// This is the common last step of every Add method. A null object, or one whose BuildRegion
// throws, is destroyed here, null is returned and the current object stays as it was. Otherwise
// the added object becomes the current one.
TPainGraphic* TPainSheetModel::addSetUp(std::unique_ptr<TPainGraphic> graphic) {
    if (!graphic)
        return nullptr;
    try {
        graphic->BuildRegion();
    } catch (const std::exception&) {
        return nullptr;
    }
    // The flag is sticky: once any added object has pending bounds it stays set until
    // resolveBounds handles it at the start of a mouse event.
    boundsPending_ = boundsPending_ || graphic->BoundsPending();
    TPainGraphic* added = AddGraphic(std::move(graphic));
    state_.SetCurrentGraphic(added);
    return added;
}

// Data whose type is outside the pen range, or that has no coordinates, gives null. The top byte
// of Color is the alpha, so 0x80FF0000 gives Alpha 128. Start is the first coordinate and end is
// the second; with a single point both are the same. For example, (10,20),(30,40) gives start
// (10,20) and end (30,40).
TPainGraphic* TPainSheetModel::AddPen(const TPenData& data) {
    const QVector<QPoint>& coords = data.Coords;
    if (data.Typ < ToolPen || data.Typ > ToolPenArrow || coords.isEmpty())
        return nullptr;
    auto pen = newForTool(data.Typ);
    pen->PainID = data.PainID;
    pen->Points = coords;
    pen->SetColor(data.Color);
    pen->Alpha = std::uint8_t(data.Color >> 24);
    pen->Width = data.Width;
    pen->Dot = data.Dot;
    pen->SetStartPoint(coords[0].x(), coords[0].y());
    const QPoint end = coords.size() > 1 ? coords[1] : coords[0];
    pen->SetEndPoint(end.x(), end.y());
    pen->DeferOutlineBox();
    return addSetUp(std::move(pen));
}

// This uses the same checks as AddPen. A region always has width 1 whatever the data holds.
TPainGraphic* TPainSheetModel::AddRgn(const TRgnData& data) {
    const QVector<QPoint>& points = data.Points;
    if (data.Typ < ToolRgn || data.Typ > ToolRgnEllipse || points.isEmpty())
        return nullptr;
    auto region = newForTool(data.Typ);
    region->PainID = data.PainID;
    region->Points = points;
    region->SetColor(data.Color);
    region->Alpha = std::uint8_t(data.Color >> 24);
    region->Pattern = data.Pattern;
    region->Width = 1;
    region->PainName = data.PainName;
    // Set directly: the hint is joined when it is first shown.
    region->Vas1 = data.Vas1;
    region->Vas2 = data.Vas2;
    region->Comment = data.Comment;
    // A freehand region is defined by its point list alone; rectangles and ellipses also take
    // their start and end from the first two points.
    if (data.Typ != ToolRgn) {
        const QPoint end = points.size() > 1 ? points[1] : points[0];
        region->SetStartPoint(points[0].x(), points[0].y());
        region->SetEndPoint(end.x(), end.y());
    }
    region->DeferOutlineBox();
    return addSetUp(std::move(region));
}

// Unlike pens and regions, a text is added without checking its type or its content.
TPainGraphic* TPainSheetModel::AddText(const TTextData& data) {
    auto object = std::make_unique<TPainText>(this);
    object->PainID = data.PainID;
    object->SetColor(data.Color);
    object->Alpha = std::uint8_t(data.Color >> 24);
    object->FontName = data.Font;
    object->FontSize = data.FontSize;
    object->FontStyle = std::uint8_t(data.FontStyle);
    object->Shadow = data.Shadow;
    object->SetStartPoint(data.X, data.Y);
    object->SetText(data.Text);
    // A text read from the document is not being typed into.
    object->Editing = false;
    return addSetUp(std::move(object));
}

TPainGraphic* TPainSheetModel::AddSymbol(const TSymbolData& data) {
    // If the symbol cannot be made from its resource, null is returned before anything in the
    // state is touched.
    auto symbol = TPainSymbol::FromResource(this, data.PainID, data.SymDll, data.SymIndex,
                                            ArgbToText(data.Color), QPoint(data.X, data.Y),
                                            data.Value, data.Comment);
    if (!symbol)
        return nullptr;
    // The symbol file and index become the current symbol before the object is added, so they stay
    // set even if addSetUp then drops it.
    state_.SetCurrentSymbol(data.SymDll, data.SymIndex);
    return addSetUp(std::move(symbol));
}

TPainGraphic* TPainSheetModel::AddNeedle(const TNeedleData& data) {
    return addSetUp(TPainNeedle::Create(this, data));
}

// Create is given the points already taken, so it can refuse a needle on one of them.
TPainGraphic* TPainSheetModel::AddNeedle(const TNeedleData& data, TNeedlePoints& taken) {
    auto* added = static_cast<TPainNeedle*>(addSetUp(TPainNeedle::Create(this, data, taken)));
    // Only a needle that made it onto the page takes its point.
    if (added)
        taken.Add(added->PainID, added->Meridian, added->Point);
    return added;
}

TPainGraphic* TPainSheetModel::AddTens(const TTensData& data) {
    auto tens = std::make_unique<TPainTNS>(this);
    tens->PainID = data.PainID;
    // The two boxes come from the two corner pairs in the data.
    tens->SetBoxes(data.X, data.Y, data.X2, data.Y2);
    tens->Pulse = data.Pulse;
    tens->Hertz = data.Hertz;
    tens->Intensity = data.Intensity;
    tens->Minutes = data.Minutes;
    tens->SetComment(data.Comment);
    return addSetUp(std::move(tens));
}

TPainGraphic* TPainSheetModel::AddUltra(const TUltraData& data) {
    auto ultra = std::make_unique<TPainUltra>(this);
    ultra->PainID = data.PainID;
    ultra->SetStartPoint(data.X, data.Y);
    // An ultrasound object always has a 32 x 32 box; X 100 and Y 50 give an end of (132,82).
    ultra->SetEndPoint(data.X + 32, data.Y + 32);
    ultra->SetHertz(data.Hertz);
    ultra->SetPulse(data.Pulse);
    ultra->SetMinutes(data.Minutes);
    ultra->SetComment(data.Comment);
    return addSetUp(std::move(ultra));
}
