/*
 * TForm1 is the main window: a panel with the age-range combo box, zoom and print buttons and a
 * check line, above a TBvcSchoolGraph. Start selects the chart named on the command line, reads
 * the INI file into it and may then print and minimise. Chart operations go through run, which
 * turns a std::exception into a report line and a message box. An optional reporter receives
 * status lines such as "charts:", "selected:", "painted" and "printed". The destructor deletes the
 * INI file.
 */
#include "growthchart/app/fMain.h"

#include "growthchart/app/GraphX.h"
#include "growthchart/app/YChartStart.h"
#include "growthchart/app/YCurveReadouts.h"
#include "growthchart/engine/chart/GExMan.h"
#include "platform/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

const QString TForm1::applicationTitle = QStringLiteral("Tillväxt Kesmo ");
const QString TForm1::caption = QStringLiteral("Tillväxt Zyl");

namespace {

// The zoom glyphs: a page with an arrow along its height or its width.
QIcon zoomGlyph(bool height) {
    // A 16×16 transparent pixmap with a page outline and a double-headed arrow along its height or
    // width.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(3, 1, 9, 13);
    p.setPen(QPen(QColor(0, 0, 160), 1.5));
    if (height) {
        p.drawLine(QPointF(7.5, 3), QPointF(7.5, 12));
        p.drawPolyline(QPolygonF({{5.5, 5}, {7.5, 3}, {9.5, 5}}));
        p.drawPolyline(QPolygonF({{5.5, 10}, {7.5, 12}, {9.5, 10}}));
    } else {
        p.drawLine(QPointF(4.5, 7.5), QPointF(10.5, 7.5));
        p.drawPolyline(QPolygonF({{6.5, 5.5}, {4.5, 7.5}, {6.5, 9.5}}));
        p.drawPolyline(QPolygonF({{8.5, 5.5}, {10.5, 7.5}, {8.5, 9.5}}));
    }
    p.end();
    return QIcon(pixmap);
}

QAction* makeAction(QWidget* window, const QString& name, const QKeySequence& key,
                    const std::function<void()>& effect) {
    auto* action = new QAction(window);
    action->setObjectName(name);
    action->setShortcut(key);
    // WindowShortcut lets the key work anywhere in this window. Adding the action to the window
    // makes the shortcut active without any menu.
    action->setShortcutContext(Qt::WindowShortcut);
    // The window is the connection's context, so the effect is disconnected once the window is
    // destroyed.
    QObject::connect(action, &QAction::triggered, window, effect);
    window->addAction(action);
    return action;
}

} // namespace

TForm1::TForm1(const TYmraCommandLine& commandLine, TGraphOrganisationsFile* catalogue,
               QWidget* parent)
    : QWidget(parent), commandLine_(commandLine) {
    setObjectName("Form1");
    setWindowTitle(caption);
    auto* panel = new QWidget(this);
    panel->setObjectName("Panel1");
    panel->setFixedHeight(33);
    label_ = new QLabel(QStringLiteral("&Kurva:"), panel);
    label_->setObjectName("Label1");
    label_->move(8, 9);
    comboBox_ = new QComboBox(panel);
    comboBox_->setObjectName("ComboBox1");
    comboBox_->setGeometry(48, 6, 145, comboBox_->sizeHint().height());
    // The buddy makes the label's mnemonic move focus to the combo box.
    label_->setBuddy(comboBox_);
    zoomHeight_ = new QToolButton(panel);
    zoomHeight_->setObjectName("SpeedButton1");
    zoomHeight_->setGeometry(200, 6, 23, 22);
    zoomHeight_->setToolTip(QStringLiteral("Zooma till sidhöjd"));
    zoomHeight_->setIcon(zoomGlyph(true));
    zoomHeight_->setAutoRaise(true);
    zoomWidth_ = new QToolButton(panel);
    zoomWidth_->setObjectName("SpeedButton2");
    zoomWidth_->setGeometry(224, 6, 23, 22);
    zoomWidth_->setToolTip(QStringLiteral("Zooma till sidbredd"));
    zoomWidth_->setIcon(zoomGlyph(false));
    zoomWidth_->setAutoRaise(true);
    printButton_ = new QPushButton(QStringLiteral("&Utskrift"), panel);
    printButton_->setObjectName("Button2");
    printButton_->setGeometry(255, 6, 58, 22);
    checkLabel_ = new QLabel(panel);
    checkLabel_->setObjectName("CheckLabel");
    // The wide geometry keeps long check lines from being cut off; the tooltip repeats the full
    // text.
    checkLabel_->setGeometry(325, 8, 2000, 18);
    checkLabel_->setStyleSheet("color: #b35900; font-weight: bold");
    checkLabel_->hide();

    graph_ = new TBvcSchoolGraph(this, catalogue);
    graph_->setObjectName("XBvcGraph1");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel);
    layout->addWidget(graph_, 1);

    zhAct_ = makeAction(this, "ZHAct", Qt::CTRL | Qt::Key_H,
                        [this] { run([this] { GraphX().put_ZoomState(1).throwIfFailed(); }); });
    zwAct_ = makeAction(this, "ZWAct", Qt::CTRL | Qt::Key_B,
                        [this] { run([this] { GraphX().put_ZoomState(0).throwIfFailed(); }); });
    printAct_ = makeAction(this, "XGPrint", Qt::CTRL | Qt::Key_U, [this] { printWithDialog(); });
    makeAction(this, "CloseAct", Qt::Key_Escape, [this] { close(); });
    // Buttons trigger the actions, so a click and its shortcut run the same code.
    connect(zoomHeight_, &QToolButton::clicked, zhAct_, &QAction::trigger);
    connect(zoomWidth_, &QToolButton::clicked, zwAct_, &QAction::trigger);
    connect(printButton_, &QPushButton::clicked, printAct_, &QAction::trigger);
    // activated fires only on the user's choice, not on setCurrentIndex, so filling the list in
    // selectChart does not re-apply the age range.
    connect(comboBox_, &QComboBox::activated, this, &TForm1::comboBox1Change);
}

TForm1::~TForm1() {
    const QString ini = commandLine_.IniFileName();
    // The INI file named on the command line is deleted when the window goes, in interactive and
    // print-and-end runs alike.
    if (!ini.isEmpty() && QFile::exists(ini))
        QFile::remove(ini); // a file that cannot be deleted stays; nothing to tell the user
}

IGraphX& TForm1::GraphX() const {
    return *graph_->GraphX();
}

void TForm1::setReporter(Reporter reporter) {
    reporter_ = std::move(reporter);
    // The filter is installed on the whole application only while a reporter is set, so it sees
    // paint events of the graph's child widgets too.
    if (reporter_)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only the first paint of the graph or any of its descendants counts; paintReported_ is never
    // reset, so "painted" is reported at most once per window.
    if (event->type() == QEvent::Paint && !paintReported_ && widget &&
        (widget == graph_ || graph_->isAncestorOf(widget))) {
        paintReported_ = true;
        // Reported once this painting is done.
        QMetaObject::invokeMethod(
            this, [this] { report("painted"); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::report(const QString& line) const {
    if (reporter_)
        reporter_(line);
}

// Only std::exception is caught. The message is reported before the modal box is shown, and false
// tells the caller the step failed.
bool TForm1::run(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        const QString message = QString::fromUtf8(e.what());
        report("message: " + message);
        qv::MessageBox::showWithCaption(applicationTitle, message, qv::MessageButton::Ok, this);
        return false;
    }
}

bool TForm1::Start() {
    // Both steps share one run, so a failed chart selection skips reading the INI file.
    const bool started = run([this] {
        selectChart(commandLine_.ChartNumber());
        readIniFile();
    });
    // The check line and the chart list are reported even when starting failed.
    updateCheckLine();
    QStringList names;
    for (int i = 0; i < comboBox_->count(); ++i)
        names << comboBox_->itemText(i);
    report("charts: " + names.join('|'));
    report("selected: " + QString::number(comboBox_->currentIndex()));
    // Returns true only after printing for print-and-end; an ordinary interactive start returns
    // false.
    if (!started || !commandLine_.PrintAndEnd())
        return false;
    if (!run([this] { GraphX().Print().throwIfFailed(); }))
        return false;
    report("printed");
    setWindowState(Qt::WindowMinimized);
    return true;
}

void TForm1::selectChart(int number) {
    ymra::ChartSelection selection;
    // The list shows what was found also when the selection then fails.
    const auto fillList = qScopeGuard([&] {
        comboBox_->clear();
        comboBox_->addItems(selection.ageRanges);
        comboBox_->setCurrentIndex(selection.ageRange);
    });
    ymra::selectChart(GraphX(), number, selection);
}

void TForm1::readIniFile() {
    ymra::readIniIntoChart(GraphX(), qv::IniFile(commandLine_.IniFileName()));
}

void TForm1::comboBox1Change(int index) {
    // -1 means no item is selected.
    if (index < 0)
        return;
    run([this, index] {
        qv::ComPtr<ITXGraphAttributes> attributes;
        GraphX().GraphAttributes(attributes).throwIfFailed();
        // The new index takes effect only through Apply; the check line is refreshed afterwards
        // even when this failed.
        attributes->put_AgeRangeIndex(index).throwIfFailed();
        attributes->Apply().throwIfFailed();
    });
    updateCheckLine();
}

void TForm1::updateCheckLine() {
    TCustomGraphForm* form = graph_->Host()->CurrentGraph();
    TGExManager* manager = form ? form->GraphManager() : nullptr;
    const QString line = manager ? ymra::checkLine(ymra::readoutsOfPage(*manager)) : QString();
    checkLabel_->setText(line);
    checkLabel_->setToolTip(line);
    checkLabel_->setVisible(!line.isEmpty());
}

void TForm1::printWithDialog() {
    run([this] {
        bool confirmed = false;
        GraphX().PrintSetup(confirmed).throwIfFailed();
        // Prints only when the user confirmed the print setup dialog.
        if (confirmed)
            GraphX().Print().throwIfFailed();
    });
}
