#pragma once
// Printing an image page and saving it as a picture file, each as the page is displayed (the
// picture and the objects of its visible registrations, never a selection mark), with the
// patient header on top when "Info på utskrift" is ticked.
#include <QDate>
#include <QImage>
#include <QPageLayout>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPrinter;
class QWidget;
class TPainSheetModel;

// What the header shows besides the page's registrations.
struct TPrintHeader {
    // The main window's caption.
    QString patientText;
    QDate today;
};

namespace PagePrint {

// The page as displayed, below the header when one is given; without a header exactly the
// picture's size. Nothing when the page has no picture or the picture cannot be made.
std::optional<QImage> ComposePage(TPainSheetModel& sheet, const TPrintHeader* header);

// The header for a page `width` pixels wide: the patient line with today's date, then
// "Registreringar:" and one line per registration of the page.
QImage DrawHeader(const TPainSheetModel& sheet, int width, const TPrintHeader& header);

// Landscape for a picture wider than high, else portrait.
QPageLayout::Orientation OrientationFor(QSize picture);

// Where a composed page goes on paper of `page` device pixels: 10 % in from the left, 2 % down
// from the top, 80 % of the width, and as high as the picture's shape asks, made smaller when
// that would run off the paper.
QRect TargetRect(QSize page, QSize composed);

// One print job of one or more pages; each page goes on its own sheet of paper, turned by the
// shape of its picture. The job ends with the object.
class TPrintJob {
public:
    explicit TPrintJob(QPrinter& printer);
    ~TPrintJob();
    TPrintJob(const TPrintJob&) = delete;
    TPrintJob& operator=(const TPrintJob&) = delete;

    // Empty on success, else the Swedish message for the user.
    QString PrintPage(TPainSheetModel& sheet, const TPrintHeader* header);
    // Ends the job; false when the printer or the file reported a failure.
    bool End();

private:
    QPrinter& printer_;
    std::unique_ptr<QPainter> painter_;
};

// "Vald bild": prints the page on the chosen printer with the hourglass cursor; a failure is
// shown to the user. True when the page was printed.
bool PrintPage(TPainSheetModel& sheet, QPrinter& printer, const TPrintHeader* header,
               QWidget* parent = nullptr);

// "Alla bilder": every page in one job, in order. `activate` is called before each page (the
// main window makes it the active page). A page that fails shows its message and printing goes
// on with the next. Returns the number of pages printed.
int PrintPages(const std::vector<TPainSheetModel*>& pages, QPrinter& printer,
               const TPrintHeader* header,
               const std::function<void(TPainSheetModel&)>& activate = {},
               QWidget* parent = nullptr);

// "Spara bild till fil": asks for a file in the program folder and writes the composed page.
// True when a file was written.
bool SavePageAs(TPainSheetModel& sheet, const TPrintHeader* header, QWidget* parent = nullptr);

// Writes the composed page to `path` by its extension: ".jpg" as JPEG of quality 80, ".bmp" as
// a Windows bitmap; other formats are refused. Failures are shown to the user; a file that
// existed stays as it was. True when the file was written.
bool SavePageTo(TPainSheetModel& sheet, const TPrintHeader* header, const QString& path,
                QWidget* parent = nullptr);

// The save dialog's filter and default extension.
QString SaveFilter();
inline constexpr char DefaultExtension[] = "jpg";

} // namespace PagePrint
