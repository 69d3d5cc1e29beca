/*
 * The browser's main window. It puts a BrowserPage in a web view and builds the actions, tool bars
 * and menu. It then connects the page so that each top-level navigation passes through
 * BrowserHistory, which sets the status text and whether Back and Forward are enabled. Load start
 * and finish switch the busy state, which swaps the Stop icon and runs the animation. Size and
 * position are read from stored settings on construction and written on close. When
 * QVBROWS_REPORT_STATE is set, state, messages and page text go to standard output, one prefixed
 * line each.
 */
#include "browser/TMainForm.h"

#include "browser/ActionImages.h"
#include "browser/AnimationPanel.h"
#include "browser/BrowserLinks.h"
#include "browser/BrowserPage.h"
#include "browser/DesktopSchemes.h"
#include "browser/WebPrompts.h"
#include "platform/Registry.h"
#include "platform/Shell.h"

#include <QAction>
#include <QApplication>
#include <QAuthenticator>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <cstdio>

namespace qvbrows {

static const QString Caption = QStringLiteral("Quorvik Webbläsare");

TMainForm::TMainForm(const QString& firstAddress, QWidget* parent)
    : QMainWindow(parent), firstAddress_(firstAddress),
      reportState_(!qEnvironmentVariableIsEmpty("QVBROWS_REPORT_STATE")) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(Caption);

    WebBrowser1 = new QWebEngineView(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // The view is the page's parent, so Qt deletes the page with the view.
    page_ = new BrowserPage(WebBrowser1);
    WebBrowser1->setPage(page_);
    setCentralWidget(WebBrowser1);

    // Order matters: StopAction connects to WebBrowser1, and the cool bar and menu both add these
    // actions.
    createActions();
    createCoolBar();
    createMenu();

    StatusPanel = new QLabel(this);
    if (reportState_)
        connect(statusBar(), &QStatusBar::messageChanged, this, [](const QString& message) {
            std::printf("qvbrows-message %s\n", message.toUtf8().constData());
            std::fflush(stdout);
        });
    StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    StatusPanel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(StatusPanel, 1);

    // connectPage and readSettings run after every widget exists. updateActions disables Back and
    // Forward, since the history is empty.
    connectPage();
    readSettings();
    updateActions();
    // Posted rather than called: the first load begins only when the event loop delivers this
    // event to event(), after the constructor and whatever follows it have finished.
    QCoreApplication::postEvent(this, new QEvent(FirstNavigateEvent));
}

void TMainForm::createActions() {
    BackAction = new QAction(actionIcon(ImageBack), QStringLiteral("Bakåt"), this);
    BackAction->setObjectName(QStringLiteral("BackAction"));
    BackAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    connect(BackAction, &QAction::triggered, this, [this] {
        // Back is an ordinary navigation; BrowserHistory finds the address already in its list and
        // moves the index instead of appending.
        if (history_.canGoBack())
            navigate(history_.backTarget());
    });

    ForwardAction = new QAction(actionIcon(ImageForward), QStringLiteral("Framåt"), this);
    ForwardAction->setObjectName(QStringLiteral("ForwardAction"));
    ForwardAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    ForwardAction->setEnabled(false);
    connect(ForwardAction, &QAction::triggered, this, [this] {
        if (history_.canGoForward())
            navigate(history_.forwardTarget());
    });

    StopAction = new QAction(actionIcon(ImageStop), QStringLiteral("Stopp"), this);
    StopAction->setObjectName(QStringLiteral("StopAction"));
    connect(StopAction, &QAction::triggered, WebBrowser1, &QWebEngineView::stop);

    RefreshAction = new QAction(actionIcon(ImageRefresh), QStringLiteral("Uppdatera"), this);
    RefreshAction->setObjectName(QStringLiteral("RefreshAction"));
    // With nothing shown, CurrentURL is empty and navigate returns without loading.
    connect(RefreshAction, &QAction::triggered, this, [this] { navigate(history_.CurrentURL()); });
}

void TMainForm::createCoolBar() {
    CoolBar1 = new QToolBar(QStringLiteral("Verktygsfält"), this);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    CoolBar1->setMovable(false);
    CoolBar1->setFloatable(false);
    // The bar is shown and hidden through the menu only.
    CoolBar1->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    addToolBar(Qt::TopToolBarArea, CoolBar1);

    ToolBar1 = new QToolBar(CoolBar1);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setIconSize(QSize(24, 24));
    const struct {
        QAction* action;
        const char* name;
    } buttons[] = {{BackAction, "BackBtn"},
                   {ForwardAction, "ForwardBtn"},
                   {StopAction, "StopBtn"},
                   {RefreshAction, "RefreshBtn"}};
    for (const auto& b : buttons) {
        ToolBar1->addAction(b.action);
        // Object names are set only when the tool bar made a button widget for the action.
        if (QWidget* button = ToolBar1->widgetForAction(b.action))
            button->setObjectName(QLatin1String(b.name));
    }
    CoolBar1->addWidget(ToolBar1);
    CoolBar1->addSeparator();

    ToolBar2 = new QToolBar(CoolBar1);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const struct {
        const char* caption;
        const char* address;
        const char* name;
    } links[] = {{"Quorvik", HomePageAddress, "HomeBtn"},
                 {"Användarforum", UserForumAddress, "ForumBtn"}};
    for (const auto& link : links) {
        QAction* action = ToolBar2->addAction(QString::fromUtf8(link.caption));
        const QString address = QString::fromLatin1(link.address);
        action->setToolTip(address);
        action->setStatusTip(address);
        if (QWidget* button = ToolBar2->widgetForAction(action))
            button->setObjectName(QLatin1String(link.name));
        // address is captured by value, so each button keeps its own link.
        connect(action, &QAction::triggered, this, [this, address] { navigate(address); });
    }
    CoolBar1->addWidget(ToolBar2);

    // The expanding spacer pushes the animation panel to the right end of the bar.
    auto* spacer = new QWidget(CoolBar1);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    CoolBar1->addWidget(spacer);
    Panel1 = new AnimationPanel(CoolBar1);
    CoolBar1->addWidget(Panel1);
}

void TMainForm::createMenu() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Arkiv"));
    file->addAction(QStringLiteral("&Avsluta"), this, &QWidget::close);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&Visa"));
    QAction* toolbar = view->addAction(QStringLiteral("&Verktygsfält"));
    toolbar->setCheckable(true);
    toolbar->setChecked(true);
    // Both entries start checked to match the visible bars; toggling shows or hides them directly.
    connect(toolbar, &QAction::toggled, CoolBar1, &QWidget::setVisible);
    QAction* statusLine = view->addAction(QStringLiteral("Status&rad"));
    statusLine->setCheckable(true);
    statusLine->setChecked(true);
    connect(statusLine, &QAction::toggled, statusBar(), &QWidget::setVisible);
    // These are the same action objects as on the bar, so enabled state and the busy icon show in
    // both places.
    view->addAction(StopAction);
    view->addAction(RefreshAction);

    QMenu* go = menuBar()->addMenu(QStringLiteral("&Gå"));
    go->addAction(BackAction);
    go->addAction(ForwardAction);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Hjälp"));
    help->addAction(QStringLiteral("&Om..."), this, [this] {
        QMessageBox::information(this, Caption, QStringLiteral("Quorvik Webbläsare version 1.0"));
    });
}

void TMainForm::connectPage() {
    // History advances only through this signal. navigate() just loads, and the page reports each
    // main-frame navigation that is not a redirect.
    connect(page_, &BrowserPage::beforeNavigate, this, &TMainForm::beforeNavigate);
    connect(page_, &BrowserPage::desktopAddressRequested, this, &TMainForm::openWithDesktop);
    connect(page_, &BrowserPage::newWindowRequested, this,
            [this](const QUrl& url) { navigate(url.toString()); });
    connect(page_, &QWebEnginePage::loadStarted, this, [this] { setBusy(true); });
    connect(page_, &QWebEnginePage::loadFinished, this, [this] {
        setBusy(false);
        reportPageText();
    });
    connect(
        page_, &QWebEnginePage::certificateError, this,
        [this](const QWebEngineCertificateError& error) { handleCertificateError(this, error); });
    connect(page_, &QWebEnginePage::authenticationRequired, this,
            [this](const QUrl& url, QAuthenticator* auth) {
                askForCredentials(this, url.host(), auth, false);
            });
    connect(page_, &QWebEnginePage::proxyAuthenticationRequired, this,
            [this](const QUrl&, QAuthenticator* auth, const QString& proxyHost) {
                askForCredentials(this, proxyHost, auth, true);
            });
    connect(page_, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                // A normal exit is no error. For any other status the busy state is cleared here
                // and a warning asks for Refresh.
                if (status == QWebEnginePage::NormalTerminationStatus)
                    return;
                setBusy(false);
                QMessageBox::warning(this, Caption,
                                     QStringLiteral("Sidan kunde inte visas färdigt eftersom "
                                                    "webbmotorn avbröts. Välj Uppdatera för att "
                                                    "försöka igen."));
            });
    connect(page_->profile(), &QWebEngineProfile::downloadRequested, this,
            [this](QWebEngineDownloadRequest* download) {
                // Only downloads of this window's page; the profile may be shared.
                if (download->page() != page_)
                    return;
                // A link to a file shows no page: the window stays where it was.
                if (history_.navigationBecameDownload(download->url().toString())) {
                    // Show the restored address and recompute Back and Forward from the restored
                    // list.
                    StatusPanel->setText(history_.CurrentURL());
                    updateActions();
                    reportState();
                }
                // The download is handled whether or not it undid a navigation.
                handleDownload(this, statusBar(), download);
            });
}

void TMainForm::navigate(const QString& address) {
    if (address.trimmed().isEmpty())
        return; // nothing shown yet: Refresh has nothing to load
    const QUrl url = QUrl::fromUserInput(address, QDir::currentPath());
    // Handed-over schemes leave before the history or status is touched, so mailto: and similar
    // addresses never become pages.
    if (isHandedToDesktop(url)) {
        openWithDesktop(url);
        return;
    }
    // Stored even when invalid, so Refresh tries the same text again; a valid load later replaces
    // it with the form the page reports.
    history_.setCurrentURL(address);
    if (!url.isValid()) {
        StatusPanel->setText(QStringLiteral("Adressen \"%1\" kan inte visas.").arg(address));
        reportState();
        return;
    }
    WebBrowser1->load(url);
}

void TMainForm::openWithDesktop(const QUrl& url) {
    const QString address = url.toDisplayString();
    // The opener starts without asking whether anything will take the address: only a program
    // associated with the scheme makes it a success.
    QString error;
    // && short-circuits: when no program is registered for the scheme, the opener is never called.
    const bool opened = !qv::Shell::defaultProgramForScheme(url.scheme()).isEmpty() &&
                        qv::Shell::openWithDefaultProgram(url.toString(QUrl::FullyEncoded), &error);
    statusBar()->showMessage(
        opened ? QStringLiteral("%1 öppnas i datorns program för sådana adresser.").arg(address)
               : QStringLiteral("%1 kunde inte öppnas: datorn har inget program för "
                                "\"%2:\"-adresser.")
                     .arg(address, url.scheme()),
        opened ? 5000 : 0);
}

void TMainForm::beforeNavigate(const QUrl& url) {
    // History stores url.toString(), the same form the download check compares against.
    history_.beforeNavigate(url.toString());
    statusBar()->clearMessage();
    StatusPanel->setText(history_.CurrentURL());
    updateActions();
    reportState();
}

void TMainForm::setBusy(bool busy) {
    busy_ = busy;
    // The icon is rebuilt from the SVG on every change of state.
    StopAction->setIcon(actionIcon(busy ? ImageStopBusy : ImageStop));
    Panel1->setBusy(busy);
    reportState();
}

void TMainForm::updateActions() {
    BackAction->setEnabled(history_.canGoBack());
    ForwardAction->setEnabled(history_.canGoForward());
}

void TMainForm::reportState() const {
    if (!reportState_)
        return;
    std::printf("qvbrows-state status=%s back=%d forward=%d busy=%d\n",
                StatusPanel->text().toUtf8().constData(), BackAction->isEnabled() ? 1 : 0,
                ForwardAction->isEnabled() ? 1 : 0, busy_ ? 1 : 0);
    std::fflush(stdout);
}

void TMainForm::reportPageText() const {
    if (!reportState_)
        return;
    page_->toPlainText([](const QString& text) {
        std::printf("qvbrows-text %s\n", text.simplified().toUtf8().constData());
        std::fflush(stdout);
    });
}

bool TMainForm::event(QEvent* event) {
    if (event->type() == FirstNavigateEvent) {
        // With no first address the window stays empty; the event counts as handled in either
        // case.
        if (!firstAddress_.isEmpty())
            navigate(firstAddress_);
        return true;
    }
    return QMainWindow::event(event);
}

void TMainForm::readSettings() {
    const qv::Registry settings{QLatin1String(SettingsKey)};
    QSize size(800, 600);
    // A missing value keeps the default of 800 x 600.
    if (const auto w = settings.integer(QStringLiteral("Width")))
        size.setWidth(*w);
    if (const auto h = settings.integer(QStringLiteral("Height")))
        size.setHeight(*h);

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Values from another screen setup must not make the window unusable or unreachable.
    size = size.expandedTo(QSize(320, 240)).boundedTo(available.size());
    resize(size);

    QRect placed(QPoint(), size);
    placed.moveCenter(available.center());
    if (const auto left = settings.integer(QStringLiteral("Left"))) {
        const QRect stored(
            QPoint(*left, settings.integer(QStringLiteral("Top")).value_or(placed.top())), size);
        bool reachable = false;
        for (const QScreen* s : QGuiApplication::screens())
            reachable = reachable || s->availableGeometry().intersected(stored).width() >= 100;
        if (reachable)
            placed = stored;
    }
    move(placed.topLeft());
}

void TMainForm::writeSettings() const {
    qv::Registry settings{QLatin1String(SettingsKey)};
    // A maximised or full-screen window saves its normal size, not the size of the screen.
    const QRect frame = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
    const QPoint topLeft = isMaximized() || isFullScreen() ? frame.topLeft() : pos();
    bool written = settings.writeInteger(QStringLiteral("Height"), frame.height());
    // Each write comes before && written, so a failed write does not skip the ones after it.
    written = settings.writeInteger(QStringLiteral("Width"), frame.width()) && written;
    written = settings.writeInteger(QStringLiteral("Top"), topLeft.y()) && written;
    written = settings.writeInteger(QStringLiteral("Left"), topLeft.x()) && written;
    if (!written)
        std::fprintf(stderr, "qvbrows: fönstrets storlek och läge kunde inte sparas i %s\n",
                     qPrintable(QDir::toNativeSeparators(qv::Registry::storageFolder())));
}

void TMainForm::closeEvent(QCloseEvent* event) {
    writeSettings();
    // Closing is always accepted; settings are written first.
    event->accept();
}

} // namespace qvbrows
