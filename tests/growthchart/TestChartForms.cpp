/*
 * Test chart forms built on TCustomGraphForm, a guard that turns engine warnings into test
 * failures, and a helper that answers a print dialog once it appears. TTestChartForm adds its
 * event handlers, then loads the stored "TestChart" page, then adds a "Weight" visit field to that
 * page's data. Its two public counters record data-change and box mouse-up events. The landscape
 * form builds its page from an inline definition, and the broken form asks for a page that cannot
 * be loaded. FailOnWarnings swaps the engine's message sink for its lifetime and puts the previous
 * one back when destroyed.
 */
#include "TestChartForms.h"

#include <QApplication>
#include <QPrintDialog>
#include <QTimer>
#include <gtest/gtest.h>

TTestChartForm::TTestChartForm(QWidget* owner) : TCustomGraphForm(owner) {
    handlers().add(
        "PageDataChanged",
        TGExSomethingChangedEvent([this](QObject*, TGExCustomData*, TGExDataChangedEventType type,
                                         bool) { dataChanges += type == dceAfterDoDefault; }));
    // Registered with a default-constructed event, so the name is known but nothing is called.
    handlers().add("BoxDraw", TGExDrawEvent());
    handlers().add("BoxMouseUp",
                   TGExMouseEvent([this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers,
                                         TGPointValue, TGPointValue) { ++boxMouseUps; }));
    LoadPage("TestChart");
    // This runs after LoadPage, so the field goes into the data of the page just loaded.
    Data()->VisitUserFields()->Add("Weight", TGExFieldDef::gftFloat);
}

TGExData* TTestChartForm::Data() const {
    // qobject_cast gives null when the manager's data is not a TGExData.
    return qobject_cast<TGExData*>(GraphManager()->Data());
}

TTestLandscapeForm::TTestLandscapeForm(QWidget* owner) : TCustomGraphForm(owner) {
    // The page is 297 wide and 210 high, the landscape orientation the class name refers to.
    LoadPageDefinition(R"({"graph": {"properties": {"Options": "gcoSelectObject"}},
        "page": {"class": "TGExManager", "name": "Page",
                 "properties": {"PageSizeX": 297, "PageSizeY": 210, "Data": "Data"},
                 "children": [{"class": "TGExData", "name": "Data"},
                              {"class": "TGExVisualObject", "name": "MainVisualObject",
                               "properties": {"BackGroundColor": 16777215}},
                              {"class": "TGExTextObject", "name": "TextVemra"}]}})");
}

TTestBrokenForm::TTestBrokenForm(QWidget* owner) : TCustomGraphForm(owner) {
    LoadPage("NoSuchPage");
}

FailOnWarnings::FailOnWarnings() {
    // The previous sink is kept so the destructor can restore it. ADD_FAILURE is non-fatal, so the
    // test keeps running after a warning.
    previous_ = TGExMessages::setSink([](const QString& caption, const QString& text) {
        ADD_FAILURE() << "warning " << caption.toStdString() << ": " << text.toStdString();
    });
}

FailOnWarnings::~FailOnWarnings() {
    TGExMessages::setSink(previous_);
}

void whenPrintDialogShows(std::function<void(QPrintDialog*)> act) {
    // The timer has no parent; it deletes itself only once a dialog is found, and until then it
    // polls every 5 ms without end.
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        // With no modal widget, or one that is not a print dialog, the cast gives null and polling
        // goes on.
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            // Stopped and scheduled for deletion before act runs, so a later timeout cannot call
            // act a second time.
            poll->stop();
            poll->deleteLater();
            act(dialog);
        }
    });
    // Returns at once. The timer fires only while an event loop runs, such as the modal loop of
    // the dialog the caller opens next.
    poll->start();
}
