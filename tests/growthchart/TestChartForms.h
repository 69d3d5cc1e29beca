#pragma once
// Chart forms for the tests: the small stored test page, and a landscape page with its own
// field set, as the chart host switches between them.
#include "growthchart/app/CustomGraphForm.h"
#include "growthchart/engine/patient/GExData.h"

class TTestChartForm : public TCustomGraphForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTestChartForm(QWidget* owner = nullptr);

    TGExData* Data() const;
    int dataChanges = 0;
    int boxMouseUps = 0;
};

class TTestLandscapeForm : public TCustomGraphForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTestLandscapeForm(QWidget* owner = nullptr);
};

// A form whose stored page cannot be read: making it fails.
class TTestBrokenForm : public TCustomGraphForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTestBrokenForm(QWidget* owner = nullptr);
};

// A form whose page definition the test gives.
class TInlineChartForm : public TCustomGraphForm {
public:
    using TCustomGraphForm::handlers;
    using TCustomGraphForm::LoadPageDefinition;
};

// While it lives, an engine warning (which would otherwise wait in a message box) fails the test.
class FailOnWarnings {
public:
    FailOnWarnings();
    ~FailOnWarnings();

private:
    TGExMessages::Sink previous_;
};

class QPrintDialog;
// Once a print dialog is up (polled, not waited for), lets `act` answer it.
void whenPrintDialogShows(std::function<void(QPrintDialog*)> act);
