/*
 * Builds the needle property dialog and keeps its meridian and point lists in step with a point
 * table and an image. Callers set the source with SetPointSource and then call FillMeridians,
 * which also fills the points. After that the Set methods pick values, and ChosenDepth reads the
 * depth back in tenths of a cun. Changing the stimulation shows one of two panels, and changing
 * the meridian refills the points. The free-needle box clears and disables meridian and point,
 * remembering their indexes so it can restore them.
 */
#include "drawtool/dialogs/fPropNeedle.h"

#include "drawtool/objects/uAkupunktur.h"
#include "platform/Locale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <cmath>

namespace {

// Small builders that create a widget on the given parent and set its object name.
QLabel* label(const QString& text, const char* name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QComboBox* list(const QStringList& items, const char* name, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    return c;
}

// The field is 40 px wide, and its maximum length matches the digits of its range, as chosen at
// each call.
QLineEdit* numberField(const char* name, int maxLength, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setFixedWidth(40);
    e->setMaxLength(maxLength);
    MakeDigitsOnly(e, false);
    return e;
}

TUpDown* upDown(QLineEdit* field, int min, int max, int step, int position, const char* name,
                QWidget* parent) {
    auto* u = new TUpDown(field, min, max, step, position, parent);
    u->setObjectName(QLatin1String(name));
    return u;
}

// Lays the widgets out left to right with no margins. The trailing stretch keeps them at natural
// width on the left. The layout gets its owner when it is added to a grid, so the parent is not
// needed.
QHBoxLayout* row(QWidget* parent, std::initializer_list<QWidget*> widgets) {
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets)
        layout->addWidget(w);
    layout->addStretch();
    Q_UNUSED(parent);
    return layout;
}

} // namespace

TfrmNeedleProp::TfrmNeedleProp(QWidget* parent) : TPropDialog(parent) {
    setObjectName(QStringLiteral("frmNeedleProp"));
    setWindowTitle(QStringLiteral("Egenskaper akupunkturnål"));
    // Depths are listed and read with a decimal point.
    qv::Locale locale = qv::Locale::current();
    // This changes the program-wide current locale, not just this dialog.
    locale.setDecimalSeparator(QLatin1Char('.'));
    qv::Locale::setCurrent(locale);

    lblMeridian = label(QStringLiteral("Meridian"), "lblMeridian", this);
    cboMeridian = list({}, "cboMeridian", this);
    lblPoint = label(QStringLiteral("Punkt"), "lblPoint", this);
    cboPoint = list({}, "cboPoint", this);
    chkFreeNeedle = new QCheckBox(QStringLiteral("Fri nål"), this);
    chkFreeNeedle->setObjectName(QStringLiteral("chkFreeNeedle"));
    // The 30 entries are built from whole and tenth digits, so they always use a point and one
    // decimal. For example, 1 gives "0.1", 25 gives "2.5" and 30 gives "3.0", the format SetDepth
    // searches for.
    QStringList depths;
    for (int tenths = 1; tenths <= 30; ++tenths)
        depths << QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
    lblDepth = label(QStringLiteral("Nåldjup (cun)"), "lblDepth", this);
    cboCun = list(depths, "cboCun", this);
    lblPlaceNeedle = label(QStringLiteral("Nålplacering"), "lblPlaceNeedle", this);
    // Index 0 is the blank entry; SetSide selects by index directly.
    cboPlaceNeedle = list({QStringLiteral(" - - -"), QStringLiteral("Hö"), QStringLiteral("Vä"),
                           QStringLiteral("Bilat")},
                          "cboPlaceNeedle", this);
    lblDirection = label(QStringLiteral("Riktning"), "lblDirection", this);
    cboDirection = list({QStringLiteral("Vänster"), QStringLiteral("Höger"),
                         QStringLiteral("Uppåt"), QStringLiteral("Nedåt")},
                        "cboDirection", this);
    lblStimuli = label(QStringLiteral("Stimulering"), "lblStimuli", this);
    // Index 0 means none, 1 manual and 2 electric, the indexes cboStimuliChange tests.
    cboStimuli =
        list({QStringLiteral("[Ingen]"), QStringLiteral("Manuell"), QStringLiteral("Elektrisk")},
             "cboStimuli", this);

    panElectric = new QWidget(this);
    panElectric->setObjectName(QStringLiteral("panElectric"));
    // Ranges and lengths pair up: low 1–5 in one digit, high 80–100 in three, current 0–9 in one.
    edFreqLo = numberField("edFreqLo", 1, panElectric);
    udFreqLo = upDown(edFreqLo, 1, 5, 1, 1, "udFreqLo", panElectric);
    edFreqHi = numberField("edFreqHi", 3, panElectric);
    udFreqHi = upDown(edFreqHi, 80, 100, 1, 80, "udFreqHi", panElectric);
    chkLoAndHi = new QCheckBox(QStringLiteral("Kombinera"), panElectric);
    chkLoAndHi->setObjectName(QStringLiteral("chkLoAndHi"));
    edAmpere = numberField("edAmpere", 1, panElectric);
    udAmpere = upDown(edAmpere, 0, 9, 1, 1, "udAmpere", panElectric);
    auto* electric = new QGridLayout(panElectric);
    electric->setContentsMargins(0, 0, 0, 0);
    electric->addWidget(new QLabel(QStringLiteral("Hz låg"), panElectric), 0, 0);
    electric->addLayout(row(panElectric, {edFreqLo, udFreqLo}), 0, 1);
    electric->addWidget(new QLabel(QStringLiteral("Hz hög"), panElectric), 1, 0);
    electric->addLayout(row(panElectric, {edFreqHi, udFreqHi, chkLoAndHi}), 1, 1);
    electric->addWidget(new QLabel(QStringLiteral("Strömstyrka (mA)"), panElectric), 2, 0);
    electric->addLayout(row(panElectric, {edAmpere, udAmpere}), 2, 1);

    panManual = new QWidget(this);
    panManual->setObjectName(QStringLiteral("panManual"));
    // Count 0–10 needs two digits.
    edDeqi = numberField("edDeqi", 2, panManual);
    udDeqi = upDown(edDeqi, 0, 10, 1, 0, "udDeqi", panManual);
    auto* manual = new QGridLayout(panManual);
    manual->setContentsMargins(0, 0, 0, 0);
    manual->addWidget(new QLabel(QStringLiteral("Antal"), panManual), 0, 0);
    manual->addLayout(row(panManual, {edDeqi, udDeqi}), 0, 1);

    lblMinutes = label(QStringLiteral("Minuter"), "lblMinutes", this);
    edMinutes = numberField("edMinutes", 3, this);
    // Minutes run 0–100 in steps of 5, so the field needs three digits.
    udMinutes = upDown(edMinutes, 0, 100, 5, 0, "udMinutes", this);
    // Kept hidden and left out of the grid.
    lblPainid = label(QString(), "lblPainid", this);
    lblPainid->hide();

    auto* grid = new QGridLayout;
    body()->addLayout(grid);
    int r = 0;
    grid->addWidget(lblMeridian, r, 0);
    grid->addWidget(cboMeridian, r, 1);
    // The row counter advances only on each row's last widget.
    grid->addWidget(chkFreeNeedle, r++, 2);
    grid->addWidget(lblPoint, r, 0);
    grid->addWidget(cboPoint, r++, 1);
    grid->addWidget(lblDepth, r, 0);
    grid->addWidget(cboCun, r++, 1);
    grid->addWidget(lblPlaceNeedle, r, 0);
    grid->addWidget(cboPlaceNeedle, r++, 1);
    grid->addWidget(lblDirection, r, 0);
    grid->addWidget(cboDirection, r++, 1);
    grid->addWidget(lblStimuli, r, 0);
    grid->addWidget(cboStimuli, r++, 1);
    // The two stimulation panels share one place.
    grid->addWidget(panElectric, r, 0, 1, 3);
    // Both panels start hidden, matching "[Ingen]", the first stimulation entry.
    grid->addWidget(panManual, r++, 0, 1, 3);
    grid->addWidget(lblMinutes, r, 0);
    grid->addLayout(row(this, {edMinutes, udMinutes}), r++, 1);
    panElectric->hide();
    panManual->hide();

    // Connected after every list is filled, so the constructor triggers no handler.
    connect(cboStimuli, &QComboBox::currentIndexChanged, this, &TfrmNeedleProp::cboStimuliChange);
    connect(cboMeridian, &QComboBox::currentIndexChanged, this, &TfrmNeedleProp::cboMeridianChange);
    connect(chkFreeNeedle, &QCheckBox::clicked, this, &TfrmNeedleProp::chkFreeNeedleClick);
}

void TfrmNeedleProp::SetPointSource(const TAkuTable* table, int image) {
    table_ = table;
    image_ = image;
}

void TfrmNeedleProp::FillMeridians(const QString& code) {
    {
        // The blocker stops clearing and selecting from running cboMeridianChange, so the points
        // are filled only once, by the call below. An absent code gives -1 from findText, which
        // max turns into the first entry; an empty list stays at -1.
        const QSignalBlocker block(cboMeridian);
        cboMeridian->clear();
        if (table_)
            cboMeridian->addItems(table_->MeridiansOnImage(image_));
        cboMeridian->setCurrentIndex(std::max(cboMeridian->findText(code), 0));
    }
    FillPoints(0);
}

void TfrmNeedleProp::FillPoints(int point) {
    cboPoint->clear();
    // With no meridian selected (empty list or free needle) the point list stays empty.
    if (table_ && cboMeridian->currentIndex() >= 0)
        cboPoint->addItems(table_->PointsOnImage(image_, cboMeridian->currentText()));
    // Points are listed as numbers, so 7 searches for "7". A missing number falls back to the
    // first entry, and an empty list gets -1.
    const int index = point == 0 ? 0 : cboPoint->findText(QString::number(point));
    cboPoint->setCurrentIndex(cboPoint->count() > 0 ? std::max(index, 0) : -1);
}

void TfrmNeedleProp::SetDepth(int cun) {
    // 25 becomes "2.5" and is selected. 0 becomes "0.0" and 31 becomes "3.1"; neither is listed,
    // so the selection is cleared.
    cboCun->setCurrentIndex(cboCun->findText(QString::number(cun / 10.0, 'f', 1)));
}

void TfrmNeedleProp::SetSide(int place) {
    // An index outside the four entries clears the selection.
    cboPlaceNeedle->setCurrentIndex(place >= 0 && place < cboPlaceNeedle->count() ? place : -1);
}

void TfrmNeedleProp::SetCombination(bool combine, int freqLo, int freqHi) {
    // For example, combining with 1 Hz and 80 Hz checks the box, while 0 Hz or 79 Hz leaves it
    // unchecked.
    chkLoAndHi->setChecked(combine && freqLo > 0 && freqHi >= 80);
}

void TfrmNeedleProp::SetFreeNeedle(bool free) {
    chkFreeNeedle->setChecked(free);
    // setChecked does not emit clicked, so the handler is called directly.
    chkFreeNeedleClick();
}

void TfrmNeedleProp::cboStimuliChange() {
    panManual->setVisible(cboStimuli->currentIndex() == 1);
    panElectric->setVisible(cboStimuli->currentIndex() == 2);
}

void TfrmNeedleProp::cboMeridianChange() {
    FillPoints(0);
}

void TfrmNeedleProp::chkFreeNeedleClick() {
    const bool free = chkFreeNeedle->isChecked();
    // Indexes are remembered only while valid, so the -1 set for a free needle never overwrites
    // them. Say meridian 2 and point 4 are selected: checking sets both to -1, and unchecking
    // restores 2 and 4. The meridian change is blocked, so the point list is not refilled and
    // index 4 still refers to it.
    if (cboMeridian->currentIndex() >= 0)
        rememberedMeridian_ = cboMeridian->currentIndex();
    if (cboPoint->currentIndex() >= 0)
        rememberedPoint_ = cboPoint->currentIndex();
    {
        const QSignalBlocker block(cboMeridian);
        cboMeridian->setCurrentIndex(free ? -1 : rememberedMeridian_);
    }
    cboPoint->setCurrentIndex(free ? -1 : rememberedPoint_);
    // A read-only dialog keeps every input disabled.
    cboMeridian->setEnabled(!free && chkFreeNeedle->isEnabled());
    cboPoint->setEnabled(!free && chkFreeNeedle->isEnabled());
}

std::optional<int> TfrmNeedleProp::ChosenDepth() const {
    if (cboCun->currentIndex() < 0)
        return std::nullopt;
    bool ok = false;
    const double depth = cboCun->currentText().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // Rounding instead of truncating keeps products like 0.7 × 10 at 7, and 2.5 gives 25.
    return int(std::lround(depth * 10));
}
