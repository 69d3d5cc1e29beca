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

bool isBlankPage(const QString& dllName, int dllIndex) {
    return dllIndex == 1 &&
           dllName.compare(QLatin1String("qdrawstd.dll"), Qt::CaseInsensitive) == 0;
}

// The white page, made once: pages share it until they are drawn on.
QImage blankPage() {
    static const QImage page = [] {
        QImage white(500, 400, QImage::Format_RGB32);
        white.fill(Qt::white);
        return white;
    }();
    return page;
}

} // namespace

std::unique_ptr<TPainSheetModel> TPainSheetModel::Open(IDrawToolState& state,
                                                       const QString& dllName, const QString& alias,
                                                       int dllIndex, int typ) {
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

QString TPainSheetModel::LoadPicture() {
    QImage picture;
    try {
        if (Typ == -1)
            return {};
        if (Typ == 0) {
            if (!QFileInfo(Alias).isFile())
                return QStringLiteral("Kan inte ladda filen: ") + Alias + QStringLiteral("\n") +
                       QStringLiteral("Kontrollera att sökvägen är korrekt.");
            QString error;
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
    Background = picture.convertToFormat(QImage::Format_RGB32);
    // Shared with the background until the first drawing on it.
    Picture = Background;
    pictureChanged();
    return {};
}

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

TPainGraphic* TPainSheetModel::addSetUp(std::unique_ptr<TPainGraphic> graphic) {
    if (!graphic)
        return nullptr;
    try {
        graphic->BuildRegion();
    } catch (const std::exception&) {
        return nullptr;
    }
    boundsPending_ = boundsPending_ || graphic->BoundsPending();
    TPainGraphic* added = AddGraphic(std::move(graphic));
    state_.SetCurrentGraphic(added);
    return added;
}

TPainGraphic* TPainSheetModel::AddPen(int painID, int typ, int dot, int width, TArgb color,
                                      const QVector<QPoint>& coords) {
    if (typ < ToolPen || typ > ToolPenArrow || coords.isEmpty())
        return nullptr;
    auto pen = newForTool(typ);
    pen->PainID = painID;
    pen->Points = coords;
    pen->SetColor(color);
    pen->Alpha = std::uint8_t(color >> 24);
    pen->Width = width;
    pen->Dot = dot;
    pen->SetStartPoint(coords[0].x(), coords[0].y());
    const QPoint end = coords.size() > 1 ? coords[1] : coords[0];
    pen->SetEndPoint(end.x(), end.y());
    pen->DeferOutlineBox();
    return addSetUp(std::move(pen));
}

TPainGraphic* TPainSheetModel::AddRgn(int painID, int typ, const QString& comment, int vas2,
                                      int vas1, const QString& painName, int pattern, TArgb color,
                                      const QVector<QPoint>& points) {
    if (typ < ToolRgn || typ > ToolRgnEllipse || points.isEmpty())
        return nullptr;
    auto region = newForTool(typ);
    region->PainID = painID;
    region->Points = points;
    region->SetColor(color);
    region->Alpha = std::uint8_t(color >> 24);
    region->Pattern = pattern;
    region->Width = 1;
    region->PainName = painName;
    // Set directly: the hint is joined when it is first shown.
    region->Vas1 = vas1;
    region->Vas2 = vas2;
    region->Comment = comment;
    if (typ != ToolRgn) {
        const QPoint end = points.size() > 1 ? points[1] : points[0];
        region->SetStartPoint(points[0].x(), points[0].y());
        region->SetEndPoint(end.x(), end.y());
    }
    region->DeferOutlineBox();
    return addSetUp(std::move(region));
}

TPainGraphic* TPainSheetModel::AddText(int painID, TArgb color, bool shadow, int fontStyle,
                                       int fontSize, const QString& font, int x, int y,
                                       const QString& text) {
    auto object = std::make_unique<TPainText>(this);
    object->PainID = painID;
    object->SetColor(color);
    object->Alpha = std::uint8_t(color >> 24);
    object->FontName = font;
    object->FontSize = fontSize;
    object->FontStyle = std::uint8_t(fontStyle);
    object->Shadow = shadow;
    object->SetStartPoint(x, y);
    object->SetText(text);
    // A text read from the document is not being typed into.
    object->Editing = false;
    return addSetUp(std::move(object));
}

TPainGraphic* TPainSheetModel::AddSymbol(int painID, const QString& symDll, const QString& comment,
                                         const QString& value, int x, int y, TArgb color,
                                         int symIndex) {
    auto symbol = TPainSymbol::FromResource(this, painID, symDll, symIndex, ArgbToText(color),
                                            QPoint(x, y), value, comment);
    if (!symbol)
        return nullptr;
    state_.SetCurrentSymbol(symDll, symIndex);
    return addSetUp(std::move(symbol));
}

TPainGraphic* TPainSheetModel::AddNeedle(const TNeedleData& data) {
    return addSetUp(TPainNeedle::Create(this, data));
}

TPainGraphic* TPainSheetModel::AddNeedle(const TNeedleData& data, TNeedlePoints& taken) {
    auto* added = static_cast<TPainNeedle*>(addSetUp(TPainNeedle::Create(this, data, taken)));
    // Only a needle that made it onto the page takes its point.
    if (added)
        taken.Add(added->PainID, added->Meridian, added->Point);
    return added;
}

TPainGraphic* TPainSheetModel::AddTens(int painID, int x, const QString& comment, int minutes,
                                       int intensity, int hertz, int pulse, int y2, int x2, int y) {
    auto tens = std::make_unique<TPainTNS>(this);
    tens->PainID = painID;
    tens->SetBoxes(x, y, x2, y2);
    tens->Pulse = pulse;
    tens->Hertz = hertz;
    tens->Intensity = intensity;
    tens->Minutes = minutes;
    tens->SetComment(comment);
    return addSetUp(std::move(tens));
}

TPainGraphic* TPainSheetModel::AddUltra(int painID, int x, const QString& comment, int minutes,
                                        int pulse, int hertz, int y) {
    auto ultra = std::make_unique<TPainUltra>(this);
    ultra->PainID = painID;
    ultra->SetStartPoint(x, y);
    ultra->SetEndPoint(x + 32, y + 32);
    ultra->SetHertz(hertz);
    ultra->SetPulse(pulse);
    ultra->SetMinutes(minutes);
    ultra->SetComment(comment);
    return addSetUp(std::move(ultra));
}
