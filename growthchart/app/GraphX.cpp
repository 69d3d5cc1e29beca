/*
 * Hosts one chart form at a time, made by the catalogue from a class name, and serves the IGraphX
 * operations on it. The patient data object moves from form to form: takeData detaches it before a
 * switch, giveData hands it to the new form's manager, and parkedData_ holds it whenever no
 * manager exists. After each switch, routeNotifications rebinds the form's point events so they
 * reach the sink as visit objects. Drawing, printing and export go through the current form and
 * its manager, and most operations run inside captureStatus so that exceptions become failed
 * statuses.
 */
#include "growthchart/app/GraphX.h"

#include "growthchart/app/GraphCatalogue.h"
#include "growthchart/engine/chart/GExCurve.h"
#include "growthchart/engine/patient/GExData.h"
#include "platform/AtomicFile.h"
#include "platform/Jpeg.h"
#include "platform/Printer.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The chart forms show this line while the program runs.
struct VersionLineAtStart {
    // A namespace-scope object, so the line is set when the program starts and cleared again when
    // it ends.
    VersionLineAtStart() { SetGraphVersionLine("QV, 2004-12-13 VCL ver 1.3   "); }
    ~VersionLineAtStart() { SetGraphVersionLine(QString()); }
} versionLineAtStart;

// Passed to the JPEG encoder registered in the constructor, so every JPEG export uses this
// quality.
constexpr int jpegQuality = 90;

// All four page-scaling flags. PrintToDC drops gpsFitToPage when it is given an explicit
// rectangle.
constexpr int allScaling = TGExManager::gpsFitToPage | TGExManager::gpsKeepProportion |
                           TGExManager::gpsCenterH | TGExManager::gpsCenterV;
} // namespace

TGraphX::TGraphX(QWidget* parent, TGraphOrganisationsFile* catalogue)
    : QWidget(parent), catalogue_(catalogue ? *catalogue : GraphCatalogue()) {
    // Zero margins let the chart box that SwitchGraph adds to this layout fill the whole widget.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    printDialog_ = new TGExPrintDialog(this);
    printDialog_->setObjectName("PrintDialog");
    // These dialog defaults give the first print its dithered line mode and full scaling. Print
    // reads Scaling() back from the dialog.
    printDialog_->setLineDrawingEmulation(lmDithered);
    printDialog_->setScaling(allScaling);
    exporter_ = std::make_unique<TGraphExporter>(this);
    // The "JPEG" name registered here is the one ExportJPEG passes to ExportToFile.
    exporter_->AddFormat("JPEG",
                         [](const QImage& image) { return qv::Jpeg::encode(image, jpegQuality); });
    // The attributes object gets the same catalogue reference as the host.
    attributes_ = qv::ComPtr<TXGraphAttributes>(new TXGraphAttributes(this, catalogue_));
    try {
        // Any std::exception from selecting the first chart is swallowed, so the host is still
        // built even when no chart can be shown.
        attributes_->ApplySelection();
    } catch (const std::exception&) {
        // No first chart (its references file cannot be read, say): choosing a chart reports
        // why, to the user or the caller.
    }
}

TGraphX::~TGraphX() {
    // Resetting here destroys the form before the exporter, attributes and parked data. Otherwise
    // form_, the second member declared, would be destroyed after all three.
    form_.reset();
}

TGExData* TGraphX::Data() const {
    TGExManager* manager = form_ ? form_->GraphManager() : nullptr;
    // Null when there is no form, no manager, or data that is not a TGExData.
    return manager ? qobject_cast<TGExData*>(manager->Data()) : nullptr;
}

// Hands over ownership of the data. Without a manager or data it empties parkedData_ instead,
// which may return null.
std::unique_ptr<TGExCustomData> TGraphX::takeData() {
    TGExManager* manager = form_ ? form_->GraphManager() : nullptr;
    if (!manager || !manager->Data())
        return std::move(parkedData_);
    std::unique_ptr<TGExCustomData> data(manager->Data());
    // Clearing the manager's pointer and the Qt parent means neither the manager nor its Qt parent
    // deletes the object later.
    manager->setData(nullptr);
    data->setParent(nullptr);
    return data;
}

// Callers pass non-null data. With a manager present, the data is dereferenced.
void TGraphX::giveData(std::unique_ptr<TGExCustomData> data) {
    TGExManager* manager = form_ ? form_->GraphManager() : nullptr;
    if (!manager) {
        // No chart to hold it: the patient's data waits for the next one.
        parkedData_ = std::move(data);
        return;
    }
    // Any data the new manager already holds is detached from it first and then deleted.
    std::unique_ptr<TGExCustomData> own(manager->Data());
    manager->setData(nullptr);
    own.reset();
    // The manager becomes the Qt parent before it stores the pointer, matching what takeData
    // undoes.
    data->setParent(manager);
    manager->setData(data.release());
}

void TGraphX::SwitchGraph(const QString& className) {
    // The class name is compared case-insensitively. A match leaves the form and its data
    // untouched.
    if (form_ && className.compare(QString::fromLatin1(form_->metaObject()->className()),
                                   Qt::CaseInsensitive) == 0)
        return;
    // The data is taken before the old form is destroyed, so it survives the switch.
    std::unique_ptr<TGExCustomData> kept = takeData();
    // Repainting stays off until the new box is in place.
    setUpdatesEnabled(false);
    try {
        // The old form goes first, so if CreateGraph throws, form_ is left empty rather than
        // pointing at a stale form.
        form_.reset();
        // An unknown class yields null: no box is added, and the kept data ends up parked.
        form_.reset(catalogue_.CreateGraph(className));
        if (form_) {
            TGExGraphScrollBox* box = form_->GraphBox();
            box->setParent(this);
            layout()->addWidget(box);
            box->show();
            TGExManager* manager = form_->GraphManager();
            // A landscape page zooms to page width. Portrait pages, or a form without a manager,
            // zoom to page height.
            box->setZoomState(manager && manager->Orientation() == TGExManager::goLandScape
                                  ? TGExGraphScrollBox::gzsPageWidth
                                  : TGExGraphScrollBox::gzsPageHeight);
        }
    } catch (...) {
        // On failure, repainting is restored and the data is parked for the next chart before the
        // exception is rethrown.
        setUpdatesEnabled(true);
        // The patient's data outlives a chart that could not be made.
        if (kept)
            parkedData_ = std::move(kept);
        throw;
    }
    setUpdatesEnabled(true);
    if (form_)
        form_->GraphBox()->update();
    // If no form was made, giveData parks the data again.
    if (kept)
        giveData(std::move(kept));
    // Each new form starts without these handlers, so they must be bound after every switch.
    routeNotifications();
}

void TGraphX::routeNotifications() {
    if (!form_)
        return;
    // Without a sink the hint stays as the engine produced it.
    form_->OnPointHint = [this](const TGExNearestVisit& point, QString& hint) {
        if (sink_)
            sink_->PointHint(visitObject(point.Visit), point.Curve->FieldNameY(), hint);
    };
    form_->OnPointClick = [this](const TGExNearestVisit& point) {
        if (sink_)
            sink_->PointClick(visitObject(point.Visit), point.Curve->FieldNameY());
    };
}

// Finds the visit's position in the list. A visit that is not in the list gets index Count(): with
// 3 visits, index 3.
qv::ComPtr<ITXVisitData> TGraphX::visitObject(TGExVisitData* visit) const {
    TGExData* data = Data();
    if (!data)
        return {};
    int index = 0;
    while (index < data->Visits().Count() && data->Visits().Item(index) != visit)
        ++index;
    return qv::ComPtr<ITXVisitData>(new TXVisitData(data, visit, index));
}

qv::Status TGraphX::PatientData(qv::ComPtr<ITXPatientData>& patient) {
    TGExData* data = Data();
    // The status is always ok. A null patient object means no data.
    patient =
        data ? qv::ComPtr<ITXPatientData>(new TXPatientData(data)) : qv::ComPtr<ITXPatientData>();
    return qv::Status::ok();
}

qv::Status TGraphX::VisitDataList(qv::ComPtr<ITXVisitDataList>& visits) {
    TGExData* data = Data();
    visits = data ? qv::ComPtr<ITXVisitDataList>(new TXVisitDataList(data))
                  : qv::ComPtr<ITXVisitDataList>();
    return qv::Status::ok();
}

qv::Status TGraphX::GraphSheet(qv::ComPtr<ITXGraphSheet>& sheet) {
    // A new sheet object is created over the current form on each call.
    sheet = form_ ? qv::ComPtr<ITXGraphSheet>(new TXGraphSheet(form_.get()))
                  : qv::ComPtr<ITXGraphSheet>();
    return qv::Status::ok();
}

qv::Status TGraphX::ClearData() {
    return qv::captureStatus([this] {
        if (TGExData* data = Data())
            data->Clear();
    });
}

qv::Status TGraphX::DataChanged() {
    return qv::captureStatus([this] {
        if (TGExData* data = Data())
            data->notifyChanged();
    });
}

qv::Status TGraphX::get_ZoomState(int& state) {
    // With no form, the reported state is selection.
    state = form_ ? int(form_->GraphBox()->ZoomState()) : int(TGExGraphScrollBox::gzsSelection);
    return qv::Status::ok();
}

qv::Status TGraphX::put_ZoomState(int state) {
    return qv::captureStatus([&] {
        if (!form_)
            return;
        // Only 0 and 1 select page width and page height. Any other value, 3 and 4 included,
        // selects selection.
        form_->GraphBox()->setZoomState(state == 0   ? TGExGraphScrollBox::gzsPageWidth
                                        : state == 1 ? TGExGraphScrollBox::gzsPageHeight
                                                     : TGExGraphScrollBox::gzsSelection);
    });
}

void TGraphX::drawPage(QPainter& painter, const QRect& rect) {
    TGExManager* manager = form_ ? form_->GraphManager() : nullptr;
    if (!manager)
        return;
    manager->Paint(painter, 1 | 2, QRegion(rect), rect);
    // The page was laid out for that device; the screen gets its own layout back.
    if (form_->Graph())
        form_->Graph()->update();
}

qv::Status TGraphX::DrawToDC(QPainter& dc, int left, int top, int right, int bottom) {
    return qv::captureStatus(
        [&] { drawPage(dc, QRect(QPoint(left, top), QPoint(right - 1, bottom - 1))); });
}

void TGraphX::DrawPageWithLineMode(QPainter& painter, const QRect& rect, int lineMode) {
    if (!form_)
        return;
    const TLineMode previous = form_->LineDrawingEmulation();
    // Out-of-range modes are clamped: -5 becomes mode 0, and values above lmDithered become
    // lmDithered.
    form_->setLineDrawingEmulation(TLineMode(std::clamp(lineMode, 0, int(lmDithered))));
    try {
        drawPage(painter, rect);
    } catch (...) {
        // The previous line mode is restored on both the failing and the normal path.
        form_->setLineDrawingEmulation(previous);
        throw;
    }
    form_->setLineDrawingEmulation(previous);
}

void TGraphX::printPage(QPainter& painter, int scaling, const QRect& rect) {
    if (form_)
        form_->PrintPage(painter, scaling, rect);
}

qv::Status TGraphX::Print() {
    return qv::captureStatus([this] {
        // Moving printer_ out means a printer chosen in PrintSetup serves one Print only. Later
        // prints use a default printer.
        std::unique_ptr<qv::Printer> printer = std::move(printer_);
        if (!printer)
            printer = std::make_unique<qv::Printer>();
        QPrinter& device = printer->device();
        QPainter painter;
        if (!painter.begin(&device))
            throw Exception("The print job could not be started");
        try {
            // The whole paper in device pixels, placed at the origin.
            const QRect paper = device.paperRect(QPrinter::DevicePixel).toRect();
            printPage(painter, printDialog_->Scaling(), QRect(QPoint(0, 0), paper.size()));
        } catch (...) {
            // A failed page aborts the job and ends the painter before the exception is rethrown.
            device.abort();
            painter.end();
            throw;
        }
        painter.end();
    });
}

qv::Status TGraphX::PrintToDC(QPainter& dc, int left, int top, int right, int bottom) {
    return qv::captureStatus([&] {
        // All four -1 pass an empty rectangle with full scaling. Any other values draw into that
        // rectangle, kept in proportion and centred but not fitted to the page.
        if (left == -1 && top == -1 && right == -1 && bottom == -1)
            printPage(dc, allScaling, QRect());
        else
            printPage(dc, allScaling & ~TGExManager::gpsFitToPage,
                      QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    });
}

qv::Status TGraphX::PrintSetup(bool& confirmed) {
    return qv::captureStatus([&] {
        // The dialog works on a fresh printer, which replaces printer_ only when the user
        // confirms. Cancelling keeps any earlier choice.
        auto printer = std::make_unique<qv::Printer>();
        confirmed = printDialog_->Execute(*printer, this);
        if (!confirmed)
            return;
        printer_ = std::move(printer);
        // The dialog's line mode is applied to the current form.
        if (form_)
            form_->setLineDrawingEmulation(printDialog_->LineDrawingEmulation());
    });
}

qv::Status TGraphX::ReservedOperation(qint32, qint32) {
    // The arguments are ignored and the status is always ok.
    return qv::Status::ok();
}

qv::Status TGraphX::get_Transparent(bool& on) {
    on = transparent_;
    return qv::Status::ok();
}

qv::Status TGraphX::put_Transparent(bool on) {
    return qv::captureStatus([&] {
        // Setting the current value again does nothing at all, not even a repaint.
        if (on == transparent_)
            return;
        transparent_ = on;
        // While transparent, the parent shows through where the chart draws nothing.
        setAutoFillBackground(!on);
        setAttribute(Qt::WA_TranslucentBackground, on);
        if (form_)
            form_->GraphBox()->setTransparent(on);
        update();
    });
}

qv::Status TGraphX::GraphAttributes(qv::ComPtr<ITXGraphAttributes>& attributes) {
    // Every caller gets the same attributes object.
    attributes = attributes_;
    return qv::Status::ok();
}

qv::Status TGraphX::ExportToFile(const QString& fileName, const QString& format, int width,
                                 int height, int lineMode) {
    return qv::captureStatus([&] {
        const QByteArray bytes = exporter_->Export(format, width, height, lineMode);
        // On failure, the writer's error text is appended to the message.
        if (const qv::AtomicWrite written = qv::writeFileAtomically(fileName, bytes); !written)
            throw Exception("Cannot create file \"" + fileName + "\". " + written.errorString);
    });
}

qv::Status TGraphX::ExportToVariant(const QString& format, int width, int height, int lineMode,
                                    QByteArray& bytes) {
    return qv::captureStatus([&] { bytes = exporter_->Export(format, width, height, lineMode); });
}

qv::Status TGraphX::ExportJPEG(const QString& fileName, int width, int height, int lineMode) {
    return ExportToFile(fileName, "JPEG", width, height, lineMode);
}

TBvcSchoolGraph::TBvcSchoolGraph(QWidget* parent, TGraphOrganisationsFile* catalogue)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    host_ = new TGraphX(this, catalogue);
    layout->addWidget(host_);
    // The same host object, seen as its IGraphX interface.
    graphX_ = host_;
}

void TBvcSchoolGraph::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Every direct child widget is enabled again on each show.
    for (QObject* child : children())
        if (child->isWidgetType())
            static_cast<QWidget*>(child)->setEnabled(true);
}
