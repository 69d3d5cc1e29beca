#pragma once
// The chart host control: shows one chart form of the catalogue at a time, switches between them
// by class name keeping the patient and visit data, zooms, prints, draws into other devices and
// exports the page as an image. Callers reach it through IGraphX, whose operations return a
// status instead of raising.
#include "growthchart/app/CustomGraphForm.h"
#include "growthchart/app/GraphExporter.h"
#include "growthchart/app/XDataObj.h"
#include "growthchart/app/XGraphAttributes.h"
#include "growthchart/app/XSheetItems.h"
#include "platform/Status.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QPainter;
class TGExCustomData;
class TGExData;
class TGraphOrganisationsFile;
namespace qv {
class Printer;
}

// The events of the host, fired on the connected sink only.
class IGraphXEvents {
public:
    static constexpr const char* IID = "{38DFE4F2-10BD-4EC6-A822-743252C2E53C}";
    enum { DispIdPointHint = 100, DispIdPointClick = 101 };
    virtual ~IGraphXEvents() = default;
    // The hint text may be changed; the changed text is shown.
    virtual void PointHint(const qv::ComPtr<ITXVisitData>& visit, const QString& fieldNameY,
                           QString& hint) = 0;
    virtual void PointClick(const qv::ComPtr<ITXVisitData>& visit, const QString& fieldNameY) = 0;
};

class IGraphX {
public:
    static constexpr const char* IID = "{5E21F281-27C5-11D3-8463-00C058080449}";
    virtual ~IGraphX() = default;
    // None when no chart with data is shown.
    virtual qv::Status PatientData(qv::ComPtr<ITXPatientData>& patient) = 0;
    virtual qv::Status VisitDataList(qv::ComPtr<ITXVisitDataList>& visits) = 0;
    virtual qv::Status ClearData() = 0;
    virtual qv::Status DataChanged() = 0;
    // 0 page width, 1 page height, 2 selection, 3 page, 4 page print size.
    virtual qv::Status get_ZoomState(int& state) = 0;
    virtual qv::Status put_ZoomState(int state) = 0;
    virtual qv::Status DrawToDC(QPainter& dc, int left, int top, int right, int bottom) = 0;
    virtual qv::Status Print() = 0;
    // All four -1: the device's whole page.
    virtual qv::Status PrintToDC(QPainter& dc, int left, int top, int right, int bottom) = 0;
    virtual qv::Status PrintSetup(bool& confirmed) = 0;
    virtual qv::Status ReservedOperation(qint32 a, qint32 b) = 0;
    virtual qv::Status get_Transparent(bool& on) = 0;
    virtual qv::Status put_Transparent(bool on) = 0;
    virtual qv::Status GraphAttributes(qv::ComPtr<ITXGraphAttributes>& attributes) = 0;
    // None when no chart is shown.
    virtual qv::Status GraphSheet(qv::ComPtr<ITXGraphSheet>& sheet) = 0;
    virtual qv::Status ExportToFile(const QString& fileName, const QString& format, int width,
                                    int height, int lineMode) = 0;
    virtual qv::Status ExportToVariant(const QString& format, int width, int height, int lineMode,
                                       QByteArray& bytes) = 0;
    virtual qv::Status ExportJPEG(const QString& fileName, int width, int height, int lineMode) = 0;
};

class TGraphX : public QWidget, public IGraphX {
    Q_OBJECT
public:
    // Shows the first chart of the catalogue (the program's when none is given).
    explicit TGraphX(QWidget* parent = nullptr, TGraphOrganisationsFile* catalogue = nullptr);
    ~TGraphX() override;

    qv::Status PatientData(qv::ComPtr<ITXPatientData>& patient) override;
    qv::Status VisitDataList(qv::ComPtr<ITXVisitDataList>& visits) override;
    qv::Status ClearData() override;
    qv::Status DataChanged() override;
    qv::Status get_ZoomState(int& state) override;
    qv::Status put_ZoomState(int state) override;
    qv::Status DrawToDC(QPainter& dc, int left, int top, int right, int bottom) override;
    qv::Status Print() override;
    qv::Status PrintToDC(QPainter& dc, int left, int top, int right, int bottom) override;
    qv::Status PrintSetup(bool& confirmed) override;
    qv::Status ReservedOperation(qint32 a, qint32 b) override;
    qv::Status get_Transparent(bool& on) override;
    qv::Status put_Transparent(bool on) override;
    qv::Status GraphAttributes(qv::ComPtr<ITXGraphAttributes>& attributes) override;
    qv::Status GraphSheet(qv::ComPtr<ITXGraphSheet>& sheet) override;
    qv::Status ExportToFile(const QString& fileName, const QString& format, int width, int height,
                            int lineMode) override;
    qv::Status ExportToVariant(const QString& format, int width, int height, int lineMode,
                               QByteArray& bytes) override;
    qv::Status ExportJPEG(const QString& fileName, int width, int height, int lineMode) override;

    // Connects the event sink (nullptr disconnects); not owned.
    void Advise(IGraphXEvents* sink) { sink_ = sink; }

    // The chart form shown (none when the selected class is unknown) and its data.
    TCustomGraphForm* CurrentGraph() const { return form_.get(); }
    TGExData* Data() const;
    TGExPrintDialog* PrintDialog() const { return printDialog_; }
    TGraphExporter& Exporter() { return *exporter_; }

    // Shows the chart form of that class, keeping the data; raises on failure.
    void SwitchGraph(const QString& className);
    // Draws the page fitted into rect with the chart's line mode set to lineMode meanwhile.
    void DrawPageWithLineMode(QPainter& painter, const QRect& rect, int lineMode);

private:
    void drawPage(QPainter& painter, const QRect& rect);
    void printPage(QPainter& painter, int scaling, const QRect& rect);
    void routeNotifications();
    qv::ComPtr<ITXVisitData> visitObject(TGExVisitData* visit) const;
    std::unique_ptr<TGExCustomData> takeData();
    void giveData(std::unique_ptr<TGExCustomData> data);

    TGraphOrganisationsFile& catalogue_;
    std::unique_ptr<TCustomGraphForm> form_;
    // The data object while no shown chart can hold it.
    std::unique_ptr<TGExCustomData> parkedData_;
    qv::ComPtr<TXGraphAttributes> attributes_;
    std::unique_ptr<TGraphExporter> exporter_;
    IGraphXEvents* sink_ = nullptr;
    bool transparent_ = false;
    TGExPrintDialog* printDialog_;
    // The printer chosen in PrintSetup, for the next Print.
    std::unique_ptr<qv::Printer> printer_;
};

// A window control with one chart host inside, reached through IGraphX.
class TBvcSchoolGraph : public QWidget {
    Q_OBJECT
public:
    explicit TBvcSchoolGraph(QWidget* parent = nullptr,
                             TGraphOrganisationsFile* catalogue = nullptr);
    IGraphX* GraphX() const { return graphX_; }
    TGraphX* Host() const { return host_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    TGraphX* host_;
    IGraphX* graphX_;
};
