// The main window's commands: image pages, registrations, stacking order, the dialogs of
// other units, help, and the close protocol with the host.
#include "drawtool/sheet/uPainSheet.h"
#include "drawtool/shell/fAbout.h"
#include "drawtool/shell/fLayer.h"
#include "drawtool/shell/fResources.h"
#include "drawtool/shell/fStrip.h"
#include "drawtool/shell/uMainForm.h"
#include "drawtool/shell/uPageControl.h"
#include "drawtool/shell/uPagePrint.h"
#include "drawtool/shell/uToolPanel.h"
#include "platform/Clipboard.h"
#include "platform/MessageBox.h"
#include "platform/Printer.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

// --- image pages ---------------------------------------------------------------------------

bool TfrmMain::NewImage() {
    // The picker adds the page itself, so success is judged by the tab count rising from before,
    // not only by the dialog being accepted.
    const int before = pc->count();
    TfrmResources picker(*this, TResourceMode::Images, this);
    const bool chosen = picker.Execute() == QDialog::Accepted;
    if (!chosen || pc->count() == before) {
        // In a new document with no first image, only the flag is set while the window is still
        // hidden; close() runs only once it is visible.
        if (newDocument_) {
            // Without a first image there is nothing to draw on: the program ends.
            startCancelled_ = true;
            if (isVisible())
                close();
        }
        return false;
    }
    // A new page without a registration gets one before the layer window loads it. When that fails
    // the page has already been removed, so nothing else is refreshed here.
    TPainSheetModel* sheet = ActiveSheet();
    if (sheet && !giveNewPageALayer(*sheet))
        return false;
    updateWatermark();
    layers_.LoadLayers(ActiveSheet());
    SelectTool(ToolSelect);
    return true;
}

// Returns true once the sheet has a registration. A new document gets a fresh one, made current at
// index 0. Otherwise the user must choose an existing one through the layer window; if they
// refuse, the current page is closed and false is returned.
bool TfrmMain::giveNewPageALayer(TPainSheetModel& sheet) {
    // A page opened from a picture file already has its registration.
    if (!sheet.Layers.empty())
        return true;
    if (newDocument_) {
        // Same arguments as newLayer: a first registration stamped with StatusDate() and vgInit_
        // and vgName_.
        sheet.AddLayer(0, StatusDate(), vgInit_, vgName_, false, true,
                       QStringLiteral("Ny registrering"));
        sheet.CurrentLayerIndex = 0;
        return true;
    }
    layers_.LoadLayers(&sheet);
    if (layers_.ChooseExisting())
        return true;
    qv::MessageBox::show(qv::MessageKind::Information,
                         QStringLiteral("Inget lager valt för ny bild. Stänger bild."),
                         qv::MessageButton::Ok, this);
    // The sheet came from ActiveSheet(), so the current tab index is this new page's.
    removePage(pc->currentIndex());
    return false;
}

// Two gates come before removal. Any signed registration blocks the close outright. Otherwise the
// question is asked only when LiveCount() is positive, so a sheet with nothing live closes without
// a question.
void TfrmMain::CloseImage() {
    TPainSheetModel* sheet = ActiveSheet();
    if (!sheet)
        return;
    // Closing drops the image from the document, and a signed registration never changes.
    if (std::any_of(sheet->Layers.begin(), sheet->Layers.end(),
                    [](const TLayer* layer) { return layer->Sign; })) {
        qv::MessageBox::show(qv::MessageKind::Information,
                             QStringLiteral("Bilden har signerade registreringar och kan inte "
                                            "stängas. Signerade registreringar kan inte ändras."),
                             qv::MessageButton::Ok, this);
        return;
    }
    if (sheet->LiveCount() > 0 &&
        qv::MessageBox::show(qv::MessageKind::Confirmation,
                             QStringLiteral("Vid stängning av bild raderas även alla "
                                            "registreringar på bilden.\r\nVill du stänga vald "
                                            "bild?"),
                             qv::MessageButton::Yes | qv::MessageButton::No,
                             this) != qv::MessageButton::Yes)
        return;
    // The image and its registrations leave the document when it is saved.
    session_.SetDocumentChanged();
    removePage(pc->currentIndex());
}

// The selection is cleared and currentGraphic_ dropped before the sheet's graphics are emptied, so
// the pointer never outlives its object. Afterwards the layer list, tool and watermark are
// refreshed for whichever page is now current, possibly none, in which case ActiveSheet() is null.
void TfrmMain::removePage(int index) {
    // The cast takes every tab to be a TPainSheet; an out-of-range index gives a null widget and
    // returns early.
    auto* page = static_cast<TPainSheet*>(pc->widget(index));
    if (!page)
        return;
    TPainSheetModel& sheet = page->Model();
    sheet.DeselectAll();
    currentGraphic_ = nullptr;
    sheet.Layers.clear();
    sheet.Graphics.clear();
    // removeTab only detaches the widget; QTabWidget does not delete it, hence the explicit
    // delete.
    pc->removeTab(index);
    delete page;
    if (pc->count() == 0)
        ShowLayerWindow(false);
    layers_.LoadLayers(ActiveSheet());
    SelectTool(ToolSelect);
    updateWatermark();
}

// Does nothing until the session reports its load finished; after that each tab switch reloads the
// layer list, the tool cursor and the watermark.
void TfrmMain::pageChanged() {
    if (!session_.LoadFinished())
        return;
    layers_.LoadLayers(ActiveSheet());
    refreshToolCursor();
    updateWatermark();
}

// pc's parent is a QStackedWidget holding both pc and panWatermark. With zero pages the watermark
// is shown and the series and layer commands are disabled, since showSerie and the layer commands
// need an active sheet.
void TfrmMain::updateWatermark() {
    const bool pages = pc->count() > 0;
    auto* stack = static_cast<QStackedWidget*>(pc->parentWidget());
    stack->setCurrentWidget(pages ? static_cast<QWidget*>(pc) : panWatermark);
    for (QAction* command : {acSerieAll, acSerieOne, acShowLayers})
        command->setEnabled(pages);
    tbtnSerie->setEnabled(pages);
    tbtnLayer->setEnabled(pages);
}

// --- registrations -------------------------------------------------------------------------

void TfrmMain::toggleLayerWindow() {
    ShowLayerWindow(!layers_.isVisible());
}

// The caption follows the state, so one button both shows and hides the window; raise() puts the
// window on top when shown.
void TfrmMain::ShowLayerWindow(bool show) {
    layers_.setVisible(show);
    if (show)
        layers_.raise();
    tbtnLayer->setText(show ? QStringLiteral("Göm lager") : QStringLiteral("Visa lager"));
}

void TfrmMain::newLayer() {
    TPainSheetModel* sheet = ActiveSheet();
    if (!sheet)
        return;
    // The size before AddLayer is the new registration's index: with 2 registrations the new one
    // is at 2. It becomes current only if AddLayer reports success.
    const int index = int(sheet->Layers.size());
    if (!sheet->AddLayer(0, StatusDate(), vgInit_, vgName_, false, true,
                         QStringLiteral("Ny registrering")))
        return;
    sheet->CurrentLayerIndex = index;
    layers_.LoadLayers(sheet);
}

// --- objects -------------------------------------------------------------------------------

void TfrmMain::deleteSelected() {
    TPainSheetModel* sheet = ActiveSheet();
    if (!sheet)
        return;
    // Only live selected objects count. When none exist, DeleteSelected is skipped and
    // currentGraphic_ is kept.
    const bool anySelected = std::any_of(sheet->Graphics.begin(), sheet->Graphics.end(),
                                         [](const auto& g) { return g->Selected && !g->Deleted; });
    if (!anySelected)
        return;
    sheet->DeleteSelected();
    currentGraphic_ = nullptr;
}

// The stacking commands share this method: step is the sheet member function to call. It runs on
// the active sheet only while an object is current.
void TfrmMain::zOrder(void (TPainSheetModel::*step)()) {
    if (TPainSheetModel* sheet = ActiveSheet(); sheet && currentGraphic_)
        (sheet->*step)();
}

void TfrmMain::editProperties() {
    TPainSheetModel* sheet = ActiveSheet();
    if (!sheet || !currentGraphic_)
        return;
    // Only an object of the page shown; the current object may belong to a page gone since.
    const bool onPage = std::any_of(sheet->Graphics.begin(), sheet->Graphics.end(),
                                    [&](const auto& g) { return g.get() == currentGraphic_; });
    if (onPage && !currentGraphic_->Deleted)
        currentGraphic_->EditProperties();
}

void TfrmMain::chooseSymbol() {
    TfrmResources picker(*this, TResourceMode::Symbols, this);
    // The picker's result is not checked; the symbol tool is selected either way.
    picker.Execute();
    SelectTool(ToolSymbol);
}

// --- dialogs of the other units ------------------------------------------------------------

std::optional<TPrintHeader> TfrmMain::printHeader() const {
    // A header is produced only while the print-info menu item is checked. It carries the window
    // title as the patient text, plus today's date.
    if (!mnuPrintInfo->isChecked())
        return std::nullopt;
    return TPrintHeader{windowTitle(), QDate::currentDate()};
}

void TfrmMain::saveImageAs() {
    if (TPainSheetModel* sheet = ActiveSheet()) {
        const auto header = printHeader();
        // The optional becomes a pointer, with null meaning no header, as PagePrint takes it.
        PagePrint::SavePageAs(*sheet, header ? &*header : nullptr, this);
    }
}

void TfrmMain::printSelected() {
    TPainSheetModel* sheet = ActiveSheet();
    if (!sheet)
        return;
    qv::Printer printer;
    if (!printer.choose(this))
        return;
    const auto header = printHeader();
    PagePrint::PrintPage(*sheet, printer.device(), header ? &*header : nullptr, this);
}

void TfrmMain::printAll() {
    if (!ActiveSheet())
        return;
    qv::Printer printer;
    if (!printer.choose(this))
        return;
    // PrintPages activates each sheet in turn through the callback, which switches tabs; the index
    // saved here puts the user back on their page afterwards.
    const int active = pc->currentIndex();
    const auto header = printHeader();
    PagePrint::PrintPages(
        Sheets(), printer.device(), header ? &*header : nullptr,
        [this](TPainSheetModel& sheet) { ActivateSheet(&sheet); }, this);
    pc->setCurrentIndex(active);
}

void TfrmMain::showSerie(bool allImages) {
    TPainSheetModel* sheet = ActiveSheet();
    if (!sheet)
        return;
    TfrmStrip strip(this, width());
    if (allImages)
        strip.MakeSerie(Sheets(), TfrmStrip::DefaultScale, TfrmStrip::DefaultGap);
    else
        strip.MakeSerieLayer(*sheet, TfrmStrip::DefaultScale, TfrmStrip::DefaultGap);
    const int result = strip.exec();
    // A result below ResultFirstSlot means the strip closed without a choice. Above it, the offset
    // picks the item: ResultFirstSlot + 2 selects tab 2 for all images, or layer row 2 for one
    // image.
    if (result < TfrmStrip::ResultFirstSlot)
        return;
    const int chosen = result - TfrmStrip::ResultFirstSlot;
    if (allImages)
        pc->setCurrentIndex(chosen);
    else
        layers_.SelectRow(chosen);
}

void TfrmMain::showAbout() {
    TfrmAbout about(this);
    about.exec();
}

void TfrmMain::openHelp() {
    // The help file is looked for only in the program folder; if it is missing, a message names
    // the full path and nothing is opened.
    const QString path = QDir(qv::Shell::programFolder()).filePath(QStringLiteral("ritman.pdf"));
    if (!QFileInfo::exists(path)) {
        qv::MessageBox::show(qv::MessageKind::Information,
                             QStringLiteral("Kan inte hitta informationsfilen ") + path +
                                 QLatin1Char('!'),
                             qv::MessageButton::Ok, this);
        return;
    }
    qv::Shell::openWithDefaultProgram(path);
}

// --- closing -------------------------------------------------------------------------------

void TfrmMain::SaveAndClose() {
    // The session learns of the quit before close() triggers closeEvent and its close steps.
    session_.RequestQuit();
    close();
}

void TfrmMain::sessionClosed() {
    // Settings are written and the layer window told before close(). That close() runs closeEvent
    // again, where session_.Closed() short-circuits and accepts without another Close().
    writeRegistry();
    layers_.MainClosed();
    close();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // The session's close steps: the question, the save, the token.
    if (session_.Closed() || session_.Close())
        event->accept();
    else
        event->ignore();
}
