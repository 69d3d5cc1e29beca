#pragma once
// The own browser window: a cool bar with the four actions, the two link buttons and the
// animation panel, the web view, a status bar showing the current address, and the menu.
#include "browser/BrowserHistory.h"

#include <QEvent>
#include <QMainWindow>

class QAction;
class QLabel;
class QToolBar;
class QWebEngineView;

namespace qvbrows {

class AnimationPanel;
class BrowserPage;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // The private message that starts the first navigation once the window is shown.
    static constexpr QEvent::Type FirstNavigateEvent = QEvent::Type(5120);
    static constexpr char SettingsKey[] = "Software\\Quorvik\\QuorvikBrowser";

    explicit TMainForm(const QString& firstAddress, QWidget* parent = nullptr);

    const BrowserHistory& history() const { return history_; }
    void navigate(const QString& address);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createCoolBar();
    void createMenu();
    void connectPage();
    void readSettings();
    void writeSettings() const;
    void beforeNavigate(const QUrl& url);
    // Hands an address of another program (mailto: ...) to the desktop; the page, the history
    // and the address shown stay as they are.
    void openWithDesktop(const QUrl& url);
    void setBusy(bool busy);
    void updateActions();
    void reportState() const;
    void reportPageText() const;

    QString firstAddress_;
    BrowserHistory history_;
    bool busy_ = false;
    bool reportState_ = false;

    QAction* BackAction = nullptr;
    QAction* ForwardAction = nullptr;
    QAction* StopAction = nullptr;
    QAction* RefreshAction = nullptr;
    QToolBar* CoolBar1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolBar* ToolBar2 = nullptr;
    AnimationPanel* Panel1 = nullptr;
    QWebEngineView* WebBrowser1 = nullptr;
    BrowserPage* page_ = nullptr;
    QLabel* StatusPanel = nullptr;
};

} // namespace qvbrows
