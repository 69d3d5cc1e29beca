#pragma once
// The drawing tool's working window: toolbar, menus, the tool panel, the image pages as tabs at
// the bottom and the status bar. It holds the program-wide state the pages use and is a view of
// the run (TDrawSession), which owns the document, its saving and the host's protocol.
#include "drawtool/objects/uAkupunktur.h"
#include "drawtool/sheet/IDrawToolState.h"
#include "drawtool/sheet/uDrawSession.h"
#include "drawtool/sheet/uSheetDocument.h"
#include "drawtool/shell/IResourceHost.h"
#include "drawtool/shell/uMessageBoxUser.h"
#include "drawtool/shell/uPagePrint.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QPlainTextEdit;
class QTimer;
class QToolButton;
class TfrmLayer;
class TPageControl;
class TPainSheet;
class TToolPanel;
class TWatermarkPanel;

struct TStartOptions {
    // The debug code was given: the debug panel and "Visa memofält" are shown.
    bool debug = false;
};

class TfrmMain : public QMainWindow,
                 public IDrawToolState,
                 public ISheetHost,
                 public IResourceHost {
    Q_OBJECT
public:
    TfrmMain(TfrmLayer& layers, TDrawSession& session, TStartOptions options);
    ~TfrmMain() override;

    // The start-up sequence up to reading the session's document and opening its pages. False
    // when the program must end: the document could not be read, or no image could be opened.
    bool StartUp();

    // IDrawToolState
    int CurrentTool() const override { return currentTool_; }
    void SetCurrentTool(int tool) override;
    const DrawProps& CurrentDrawProps() const override { return props_; }
    int CurrentLayerID() const override { return currentLayerID_; }
    TPainGraphic* CurrentGraphic() const override { return currentGraphic_; }
    void SetCurrentGraphic(TPainGraphic* graphic) override { currentGraphic_ = graphic; }
    bool LoadFinished() const override { return session_.LoadFinished(); }
    void SetDocumentChanged() override { session_.SetDocumentChanged(); }
    void ToggleButtonsAndActions(bool enable) override;
    void ToggleProperties(bool enable) override;
    void ShowObjectSettings(const TPainGraphic& graphic) override;
    void EnableRestore(bool enable) override;
    TLayer* AdoptLayer(std::unique_ptr<TLayer> layer) override;
    void RefreshLayerList() override;
    int NeedleDirection() const override;
    bool FreeNeedle() const override;
    int NeedlePlace() const override;
    QString CurrentSymbolDll() const override { return symbolDll_; }
    int CurrentSymbolIndex() const override { return symbolIndex_; }
    void SetCurrentSymbol(const QString& dll, int index) override;
    qv::Bitmap CurrentSymbolBitmap() const override { return symbolBitmap_; }
    bool ShowObjectHints() const override;
    const TAkuTable* AkuTable() const override { return akuTable_ ? &*akuTable_ : nullptr; }
    QWidget* DialogParent() const override { return const_cast<TfrmMain*>(this); }
    // Also the ISheetHost's.
    IDrawUser& User() const override { return user_; }

    // ISheetHost and IResourceHost
    TPainSheetModel* AddPainSheet(const QString& dllName, const QString& alias, int dllIndex,
                                  int typ) override;
    std::vector<TPainSheetModel*> Sheets() const override;

    // IResourceHost
    bool NewDocument() const override { return newDocument_; }
    void ActivateSheet(TPainSheetModel* sheet) override;
    void SetCurrentSymbol(const QString& dll, int index, const qv::Bitmap& glyph,
                          const QString& alias) override;
    QString StatusDate() const override;
    QString VGName() const override { return vgName_; }
    QString VGInit() const override { return vgInit_; }
    const TLayer* SelectedLayer() const override;
    void ReloadLayers(TPainSheetModel* sheet) override;
    QString& ImageNode() override { return imageNode_; }
    QString& SymbolNode() override { return symbolNode_; }
    QRect SymbolButtonRect() const override;
    QPoint ClientTopLeft() const override;

    TPainSheetModel* ActiveSheet() const;
    TToolPanel* ToolPanel() const { return panel_; }
    TDrawSession& Session() const { return session_; }
    QString PatientID() const { return session_.PatientID(); }
    bool DocumentChanged() const { return session_.DocumentChanged(); }
    bool QuitRequested() const { return session_.QuitRequested(); }
    QString ResultToken() const { return session_.ResultToken(); }
    bool KeyboardEditing() const { return keyboardEditing_; }
    // The closing steps have run.
    bool Closed() const { return session_.Closed(); }

    // Chooses a tool as its button does.
    void SelectTool(int tool);
    // The registration window selected a registration of the active page.
    void LayerSelected(const TLayer& layer);
    // "Nytt lager" may be used (no registration of the page was made in this run).
    void EnableNewLayer(bool enable);
    // "Spara och stäng": saves without asking when anything changed.
    void SaveAndClose();
    // Applies a settings control's new value to the drawing settings and the selected object.
    void SettingChanged(TSetting what);
    // "Ny bild": the resource picker in images mode, then the registration for the new page.
    // False when nothing was added.
    bool NewImage();
    // "Stäng bild": closes the active page after asking when it holds objects.
    void CloseImage();
    // Shows or hides the registration window; the toolbar button says what it will do.
    void ShowLayerWindow(bool show);
    // The debug panel's listings.
    QStringList GraphicPoints() const;
    // The keys the main window handles while it is active; true when handled.
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers, const QString& typed);

    QAction* acSaveAndClose = nullptr;
    QAction* acNewLayer = nullptr;
    QAction* acNewImage = nullptr;
    QAction* acCloseImage = nullptr;
    QAction* acSaveAs = nullptr;
    QAction* acPrintSelected = nullptr;
    QAction* acPrintAll = nullptr;
    QAction* acSerieAll = nullptr;
    QAction* acSerieOne = nullptr;
    QAction* acShowLayers = nullptr;
    QAction* acDelete = nullptr;
    QAction* acRestore = nullptr;
    QAction* acProperties = nullptr;
    QAction* acAbout = nullptr;
    QAction* acHelp = nullptr;
    // Flytta längst bak, Flytta bakåt, Flytta framåt, Flytta längst fram.
    QList<QAction*> zOrderActions;
    QToolButton* tbtnPrintImage = nullptr;
    QToolButton* tbtnSerie = nullptr;
    QToolButton* tbtnLayer = nullptr;
    TPageControl* pc = nullptr;
    TWatermarkPanel* panWatermark = nullptr;
    QWidget* panDebug = nullptr;
    QLabel* lblPainID = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QAction* mnuShowMemo = nullptr;
    QAction* mnuObjectHints = nullptr;
    QAction* mnuPrintInfo = nullptr;
    QList<QLabel*> statusPanels;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbarAndMenus();
    QToolButton* addDropDown(QToolBar* bar, const char* name, QAction* first, QAction* second);
    void buildStatusBar();
    void buildDebugPanel(QWidget* parent);
    void setHintTimings();
    void showJournal(const QString& date, const QString& clinician);
    void readRegistry();
    void writeRegistry() const;
    void loadLastSymbol();
    // The session closed: the settings are kept and the windows go.
    void sessionClosed();
    void pageChanged();
    void updateWatermark();
    void newLayer();
    void deleteSelected();
    void zOrder(void (TPainSheetModel::*step)());
    void editProperties();
    std::optional<TPrintHeader> printHeader() const;
    void saveImageAs();
    void printSelected();
    void printAll();
    void showSerie(bool allImages);
    void showAbout();
    void openHelp();
    void toggleLayerWindow();
    void chooseSymbol();
    void needleDirectionChanged();
    void refreshToolCursor();
    // The new page gets its registration: a new one in a new document, else one chosen from
    // the run's registrations. False when the user chose none (the page is then closed).
    bool giveNewPageALayer(TPainSheetModel& sheet);
    void removePage(int index);
    bool loadSymbol(const QString& dll, int index);
    // One line per control: name, position in the window, size.
    void reportLayout() const;

    TfrmLayer& layers_;
    TDrawSession& session_;
    TStartOptions options_;
    TToolPanel* panel_ = nullptr;
    mutable TMessageBoxUser user_{this};
    std::optional<TAkuTable> akuTable_;

    int currentTool_ = ToolSelect;
    DrawProps props_;
    int currentLayerID_ = 0;
    bool currentLayerSigned_ = false;
    TPainGraphic* currentGraphic_ = nullptr;
    bool newDocument_ = false;
    bool keyboardEditing_ = true;
    // The first image of a new document was not chosen: the program ends.
    bool startCancelled_ = false;
    QString vgName_;
    QString vgInit_;
    QString imageNode_ = QStringLiteral("Standard");
    QString symbolNode_ = QStringLiteral("Standard");
    QString symbolDll_;
    int symbolIndex_ = 1;
    qv::Bitmap symbolBitmap_;
};
