/*
 * Builds the region dialog: two optional VAS rows and a pain type list, placed above the shared
 * comment field and buttons. Each VAS row has a check box, a 0–10 slider with a value label, and a
 * raised panel in the same grid cell as the slider. showVas decides which of the slider and the
 * panel is visible. The editor loads a region through InitVas and InitPain, then reads Vas1Value,
 * Vas2Value and PainTypeValue after "&Spara". A box click runs ActivateVas, and any slider move
 * refreshes both value labels through VasChange.
 */
#include "drawtool/dialogs/fPropRgn.h"

#include "drawtool/objects/uPainRgn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>

namespace {

// Raised, centred label that is shown in place of a slider while its value is left out.
QLabel* coverPanel(const QString& text, QWidget* parent) {
    auto* panel = new QLabel(text, parent);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAlignment(Qt::AlignCenter);
    return panel;
}

// With a page step of 1, a click beside the handle moves one step. A 0 to 10 range means the
// dialog can only return VAS values from 0 to 10, or -1.
QSlider* vasSlider(QWidget* parent) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(0, 10);
    slider->setTickPosition(QSlider::NoTicks);
    slider->setPageStep(1);
    return slider;
}

} // namespace

TfrmPropRgn::TfrmPropRgn(QWidget* parent) : TPropDialog(parent) {
    setWindowTitle(QStringLiteral("Egenskaper områdesmarkering"));
    setObjectName(QStringLiteral("frmPropRgn"));
    auto* grid = new QGridLayout;
    body()->addLayout(grid);

    chkVas1 = new QCheckBox(QStringLiteral("VAS min"), this);
    chkVas1->setProperty("tag", 1);
    TrackBar1 = vasSlider(this);
    lblVas1Value = new QLabel(this);
    Panel1 = coverPanel(QStringLiteral("Vas 1 ej aktiverad"), this);
    chkVas2 = new QCheckBox(QStringLiteral("VAS max"), this);
    chkVas2->setProperty("tag", 2);
    TrackBar2 = vasSlider(this);
    lblVas2Value = new QLabel(this);
    Panel2 = coverPanel(QStringLiteral("Vas 2 ej aktiverad"), this);
    lblPainType = new QLabel(QStringLiteral("Smärttyp"), this);
    cboPainType = new QComboBox(this);
    cboPainType->addItems(PainTypeNames());

    chkVas1->setObjectName(QStringLiteral("chkVas1"));
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    lblVas1Value->setObjectName(QStringLiteral("lblVas1Value"));
    Panel1->setObjectName(QStringLiteral("Panel1"));
    chkVas2->setObjectName(QStringLiteral("chkVas2"));
    TrackBar2->setObjectName(QStringLiteral("TrackBar2"));
    lblVas2Value->setObjectName(QStringLiteral("lblVas2Value"));
    Panel2->setObjectName(QStringLiteral("Panel2"));
    lblPainType->setObjectName(QStringLiteral("lblPainType"));
    cboPainType->setObjectName(QStringLiteral("cboPainType"));

    // The panel lies over the slider in the same cell.
    grid->addWidget(chkVas1, 0, 0);
    grid->addWidget(TrackBar1, 0, 1);
    grid->addWidget(Panel1, 0, 1);
    grid->addWidget(lblVas1Value, 0, 2);
    grid->addWidget(chkVas2, 1, 0);
    grid->addWidget(TrackBar2, 1, 1);
    grid->addWidget(Panel2, 1, 1);
    grid->addWidget(lblVas2Value, 1, 2);
    grid->addWidget(lblPainType, 2, 0);
    grid->addWidget(cboPainType, 2, 1, 1, 2);
    grid->setColumnMinimumWidth(1, 180);
    grid->setColumnMinimumWidth(2, 24);

    // clicked comes only from the user, not from setChecked, so InitVas can check a box without
    // ActivateVas resetting the slider it has just set.
    connect(chkVas1, &QCheckBox::clicked, this, [this] { ActivateVas(1); });
    connect(chkVas2, &QCheckBox::clicked, this, [this] { ActivateVas(2); });
    connect(TrackBar1, &QSlider::valueChanged, this, &TfrmPropRgn::VasChange);
    connect(TrackBar2, &QSlider::valueChanged, this, &TfrmPropRgn::VasChange);
    // Both values start out left out until the editor calls InitVas with the stored values.
    InitVas(-1, -1);
}

void TfrmPropRgn::showVas(QCheckBox* box, QSlider* slider, QLabel* value, QLabel* panel,
                          bool active) {
    // When active is true, the box is checked, the slider and its label are shown and the panel is
    // hidden; when false, the reverse.
    box->setChecked(active);
    slider->setEnabled(active);
    slider->setVisible(active);
    value->setVisible(active);
    panel->setVisible(!active);
}

void TfrmPropRgn::InitVas(int min, int max) {
    showVas(chkVas1, TrackBar1, lblVas1Value, Panel1, min >= 0);
    showVas(chkVas2, TrackBar2, lblVas2Value, Panel2, max >= 0);
    // A negative value parks the slider at 0. For example, InitVas(3, -1) shows 3 on the minimum
    // row and covers the maximum row, whose slider sits at 0.
    TrackBar1->setValue(min >= 0 ? min : 0);
    TrackBar2->setValue(max >= 0 ? max : 0);
    // valueChanged fires only on a real change, so a slider already at 0 would leave its label
    // blank; this call fills both labels.
    VasChange();
}

void TfrmPropRgn::InitPain(const QString& name) {
    int index = cboPainType->findText(name);
    // A name not in the list is appended and selected, e.g. index N in a list of N entries. An
    // empty name with no match keeps -1, and max then selects the first entry.
    if (index < 0 && !name.isEmpty()) {
        cboPainType->addItem(name);
        index = cboPainType->count() - 1;
    }
    cboPainType->setCurrentIndex(std::max(index, 0));
}

// Any click resets that row's slider to 0, whether it checks or unchecks the box, so a value that
// is switched back on starts from 0.
void TfrmPropRgn::ActivateVas(int tag) {
    if (tag == 1)
        showVas(chkVas1, TrackBar1, lblVas1Value, Panel1, chkVas1->isChecked());
    else
        showVas(chkVas2, TrackBar2, lblVas2Value, Panel2, chkVas2->isChecked());
    (tag == 1 ? TrackBar1 : TrackBar2)->setValue(0);
    VasChange();
}

void TfrmPropRgn::VasChange() {
    lblVas1Value->setText(QString::number(TrackBar1->value()));
    lblVas2Value->setText(QString::number(TrackBar2->value()));
}

// Returns -1 for an unchecked box whatever the slider shows; otherwise 0 to 10.
int TfrmPropRgn::Vas1Value() const {
    return chkVas1->isChecked() ? TrackBar1->value() : -1;
}

int TfrmPropRgn::Vas2Value() const {
    return chkVas2->isChecked() ? TrackBar2->value() : -1;
}

QString TfrmPropRgn::PainTypeValue() const {
    // Returns an empty string only when nothing is selected, as with an empty list.
    return cboPainType->currentIndex() >= 0 ? cboPainType->currentText() : QString();
}
