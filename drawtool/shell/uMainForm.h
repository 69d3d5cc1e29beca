#pragma once
// The drawing tool's working window: toolbar, menus, the tool panel, the image pages as tabs at
// the bottom and the status bar. It holds the program-wide state the pages use, reads the
// document at start-up, and on closing writes it back and leaves the result token for the host.
#include "drawtool/objects/uAkupunktur.h"
#include "drawtool/sheet/IDrawToolState.h"
#include "drawtool/sheet/uSheetDocument.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QTabWidget;
class QTimer;
class QToolButton;
class TfrmLayer;
class TPainSheet;
class TToolPanel;

struct TStartOptions {
    QString documentPath;
    // The debug code was given: the debug panel and "Visa memofält" are shown.
    bool debug = false;
};

class TfrmMain : public QMainWindow, public IDrawToolState, public ISheetHost {
    Q_OBJECT
public:
    TfrmMain(TfrmLayer& layers, TStartOptions options);
    ~TfrmMain() override;

    // The start-up sequence up to reading the document and opening its pages. False when the
    // program must end: the document could not be read, or no image could be opened.
    bool StartUp();

    // IDrawToolState
    int CurrentTool() const override { return currentTool_; }
    void SetCurrentTool(int tool) override;
    const DrawProps& CurrentDrawProps() const override { return props_; }
    int CurrentLayerID() const override { return currentLayerID_; }
    TPainGraphic* CurrentGraphic() const override { return currentGraphic_; }
    void SetCurrentGraphic(TPainGraphic* graphic) override { currentGraphic_ = graphic; }
    bool LoadFinished() const override { return loadFinished_; }
    void SetDocumentChanged() override { documentChanged_ = true; }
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

    // ISheetHost
    TPainSheetModel* AddPainSheet(const QString& dllName, const QString& alias, int dllIndex,
                                  int typ) override;
    std::vector<TPainSheetModel*> Sheets() const override;

    TPainSheetModel* ActiveSheet() const;
    TToolPanel* ToolPanel() const { return panel_; }
    QString PatientID() const { return patientID_; }
    QString VGName() const { return vgName_; }
    QString VGInit() const { return vgInit_; }
    bool NewDocument() const { return newDocument_; }
    bool DocumentChanged() const { return documentChanged_; }
    bool QuitRequested() const { return quitRequested_; }
    QString ResultToken() const { return resultToken_; }
    bool KeyboardEditing() const { return keyboardEditing_; }
    // The closing steps have run.
    bool Closed() const { return closed_; }

    // Chooses a tool as its button does.
    void SelectTool(int tool);
    // The registration window selected a registration of the active page.
    void LayerSelected(const TLayer& layer);
    // "Nytt lager" may be used (no registration of the page was made in this run).
    void EnableNewLayer(bool enable);
    // "Spara och stäng": saves without asking when anything changed.
    void SaveAndClose();
    // One tick of the host's close-request poll.
    void PollClipboard();
    // Applies a settings control's new value to the drawing settings and the selected object.
    void SettingChanged(const QString& what);
    // The keys the main window handles while it is active; true when handled.
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers, const QString& typed);

    QAction* acNewLayer = nullptr;
    QAction* acDelete = nullptr;
    QAction* acRestore = nullptr;
    QAction* acNewImage = nullptr;
    QAction* acCloseImage = nullptr;
    QList<QAction*> zOrderActions;
    QTabWidget* pc = nullptr;
    QWidget* panWatermark = nullptr;
    QWidget* panDebug = nullptr;
    QLabel* lblPainID = nullptr;
    QAction* mnuShowMemo = nullptr;
    QAction* mnuObjectHints = nullptr;
    QAction* mnuPrintInfo = nullptr;
    QToolButton* tbtnLayer = nullptr;
    QTimer* tmrShutDown = nullptr;
    QList<QLabel*> statusPanels;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbarAndMenus();
    void buildStatusBar();
    void readRegistry();
    void writeRegistry() const;
    void loadLastSymbol();
    bool closeQuery();
    void closeSteps();
    void pageChanged();
    void updateWatermark();
    void newLayer();
    void deleteSelected();
    void openHelp();
    void toggleLayerWindow();
    void showLayerWindow(bool show);
    bool loadSymbol(const QString& dll, int index);
    // One line per control: name, position in the window, size.
    void reportLayout() const;

    TfrmLayer& layers_;
    TStartOptions options_;
    TToolPanel* panel_ = nullptr;
    qvxml::TXMLQVDrawDocument xml_;
    TSheetDocument document_;
    std::optional<TAkuTable> akuTable_;

    int currentTool_ = ToolSelect;
    DrawProps props_;
    int currentLayerID_ = 0;
    bool currentLayerSigned_ = false;
    TPainGraphic* currentGraphic_ = nullptr;
    bool loadFinished_ = false;
    bool documentChanged_ = false;
    bool quitRequested_ = false;
    bool newDocument_ = false;
    bool keyboardEditing_ = true;
    bool closed_ = false;
    bool inCloseQuery_ = false;
    QString resultToken_;
    QString patientID_;
    QString vgName_;
    QString vgInit_;
    // A host request that could not be carried out (the save failed); not acted on again.
    QString declinedRequest_;
    QString symbolDll_;
    int symbolIndex_ = 1;
    qv::Bitmap symbolBitmap_;
};
