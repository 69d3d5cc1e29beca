/*
 * Builds the TENS dialog: pulse width, frequency and intensity, each a slider paired with a
 * digits-only field, then a minutes field with up/down arrows. The slider and the field of each
 * pair drive each other through TrackChange and FieldChange. The shared syncing_ flag stops the
 * change one of them makes from echoing back. The editor writes values into the sliders and reads
 * them back from the sliders, so the fields only mirror them.
 */
#include "drawtool/dialogs/fPropTNS.h"

#include <QGridLayout>
#include <QLabel>
#include <QSlider>

TfrmPropTNS::TfrmPropTNS(QWidget* parent) : TPropDialog(parent) {
    setObjectName(QStringLiteral("frmPropTNS"));
    setWindowTitle(QStringLiteral("Egenskaper TENS"));
    auto* grid = new QGridLayout;
    body()->addLayout(grid);
    int row = 0;
    // Each call adds two grid rows: the label across both columns, then the slider and its field.
    // After the three calls row is 6, which is where the minutes row goes.
    const auto addValue = [&](QLabel*& label, QSlider*& slider, QLineEdit*& field,
                              const QString& text, const char* labelName, const char* sliderName,
                              const char* fieldName, int max, int maxLength) {
        label = new QLabel(text, this);
        label->setObjectName(QLatin1String(labelName));
        slider = new QSlider(Qt::Horizontal, this);
        slider->setObjectName(QLatin1String(sliderName));
        slider->setRange(0, max);
        field = new QLineEdit(this);
        field->setObjectName(QLatin1String(fieldName));
        field->setMaxLength(maxLength);
        field->setFixedWidth(48);
        MakeDigitsOnly(field, true);
        grid->addWidget(label, row++, 0, 1, 2);
        grid->addWidget(slider, row, 0);
        grid->addWidget(field, row++, 1);
        QSlider* s = slider;
        QLineEdit* f = field;
        // Without syncing_, a slider change would set the text, the text change would set the
        // slider, and so on; the guard in each handler ends that loop after one step.
        connect(s, &QSlider::valueChanged, this, [this, s, f] { TrackChange(s, f); });
        connect(f, &QLineEdit::textChanged, this, [this, s, f] { FieldChange(f, s); });
        // Writing the slider's minimum, 0, runs FieldChange once, so each field and slider agree
        // before the editor loads any values.
        f->setText(QString::number(s->minimum()));
    };
    addValue(lblPulse, tbarPulse, edPulseValue, QStringLiteral("Pulsbredd (0 - 300 µSek)"),
             "lblPulse", "tbarPulse", "edPulseValue", 300, 4);
    addValue(lblHertz, tbarHertz, edHertzValue, QStringLiteral("Frekvens (0 - 150 Hz)"), "lblHertz",
             "tbarHertz", "edHertzValue", 150, 4);
    addValue(lblIntenity, tbarIntensity, edIntensityValue, QStringLiteral("Intensitet (0 - 80 mA)"),
             "lblIntenity", "tbarIntensity", "edIntensityValue", 80, 2);

    lblMinutes = new QLabel(QStringLiteral("Minuter"), this);
    lblMinutes->setObjectName(QStringLiteral("lblMinutes"));
    edMinutes = new QLineEdit(this);
    edMinutes->setObjectName(QStringLiteral("edMinutes"));
    edMinutes->setFixedWidth(48);
    MakeDigitsOnly(edMinutes, true);
    // Minutes run from 0 to 90 in steps of 5, starting at 0.
    udMinutes = new TUpDown(edMinutes, 0, 90, 5, 0, this);
    udMinutes->setObjectName(QStringLiteral("udMinutes"));
    auto* minutes = new QHBoxLayout;
    minutes->addWidget(lblMinutes);
    minutes->addWidget(edMinutes);
    minutes->addWidget(udMinutes);
    minutes->addStretch();
    grid->addLayout(minutes, row, 0, 1, 2);
}

void TfrmPropTNS::TrackChange(QSlider* slider, QLineEdit* field) {
    // Set while FieldChange moves the slider, so the field keeps the text as typed; for example,
    // "007" is not rewritten to "7".
    if (syncing_)
        return;
    syncing_ = true;
    field->setText(QString::number(slider->value()));
    syncing_ = false;
}

void TfrmPropTNS::FieldChange(QLineEdit* field, QSlider* slider) {
    if (syncing_)
        return;
    const QString text = field->text().trimmed();
    const auto number = FieldNumber(field);
    syncing_ = true;
    // setValue clamps to the slider range. For example, "400" in the pulse field (maximum 300)
    // moves the slider to 300, and the field is rewritten to "300". Intensity allows two digits,
    // so "95" becomes 80.
    if (!text.isEmpty() && !text[0].isLetter() && number) {
        // The slider's range limits the value, and the field shows what the slider took.
        slider->setValue(*number);
        if (slider->value() != *number)
            field->setText(QString::number(slider->value()));
    } else {
        // Empty, letter-led or unparsable text is replaced by 0. The text is selected with focus
        // kept, so the next digit typed overwrites it.
        field->setText(QStringLiteral("0"));
        field->selectAll();
        field->setFocus();
        slider->setValue(0);
    }
    syncing_ = false;
}
