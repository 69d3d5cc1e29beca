/*
 * The side panel of a drawing window. The constructor lays out tool buttons from a table, a
 * stacked needle-placement area and a settings panel of lists, style buttons and a preview, then
 * fills the lists through FillSettingsLists. Presses on tool buttons and arrow labels reach
 * eventFilter, which emits ToolChosen or SymbolChoiceRequested, or asks ChooseTool for one variant
 * of the pen or region group. ReadDrawProps and ShowDrawProps move values between the controls and
 * a DrawProps. ReadRegistry and WriteRegistry keep list indexes rather than values, so reordering
 * a list's items changes what stored settings mean.
 */
#include "drawtool/shell/uToolPanel.h"

#include "drawtool/render/uPenStyles.h"
#include "drawtool/shell/fToolChoice.h"
#include "drawtool/shell/uToolbarIcons.h"
#include "platform/Graphics.h"
#include "platform/Registry.h"
#include "platform/ResourceLibrary.h"
#include "platform/ResourceTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Registry key under which ReadRegistry and WriteRegistry keep the list indexes, the font name and
// the style bits.
const QString SettingsKey = QStringLiteral("\\Software\\Quorvik\\QVDraw");
// Size of the preview in device-independent pixels; DrawPreview multiplies it by the screen's
// pixel ratio for the image itself.
constexpr int PreviewWidth = 165;
constexpr int PreviewHeight = 96;

// One list entry: the text shown and the value kept as item data, read by valueOf and looked up
// with findData by ShowDrawProps.
struct TItem {
    const char* text;
    int value;
};

// Opacity bytes, where 255 is opaque; each step takes away 51, so "Transparens 40%" keeps 255 ×
// 0.6 = 153.
const TItem AlphaItems[] = {{"Transparens 0%", 255},
                            {"Transparens 20%", 204},
                            {"Transparens 40%", 153},
                            {"Transparens 60%", 102},
                            {"Transparens 80%", 51}};
// Pen widths in pixels; FillSettingsLists selects index 1 (2 pixels) by default.
const TItem PenWidthItems[] = {{"Pennbredd 1 pixel", 1},    {"Pennbredd 2 pixlar", 2},
                               {"Pennbredd 4 pixlar", 4},   {"Pennbredd 8 pixlar", 8},
                               {"Pennbredd 12 pixlar", 12}, {"Pennbredd 16 pixlar", 16},
                               {"Pennbredd 20 pixlar", 20}};
// Line style values handed to ApplyLineStyle when the preview is drawn.
const TItem DotItems[] = {{"Penna ritas heldragen", DotSolid},
                          {"Penna ritas streckad", DotDashed},
                          {"Penna ritas med prickar", DotDots},
                          {"Penna ritas med trianglar", DotTriangles}};
// Value 1 fills the preview band solidly; 2 to 7 become hatch style value − 2, so "Pensel Rutor"
// (6) draws with hatch style 4.
const TItem PatternItems[] = {
    {"Pensel Horisontal", 2},     {"Pensel Vertikal", 3}, {"Pensel Diagonal vänster", 4},
    {"Pensel Diagonal höger", 5}, {"Pensel Rutor", 6},    {"Pensel Rutor diagonal", 7},
    {"Pensel Transparent", 1}};
// Sizes in points; index 2 (12 pt) is the default.
const TItem FontSizeItems[] = {{"8 pt", 8},   {"10 pt", 10}, {"12 pt", 12}, {"14 pt", 14},
                               {"16 pt", 16}, {"18 pt", 18}, {"20 pt", 20}, {"24 pt", 24},
                               {"32 pt", 32}, {"48 pt", 48}};

// The standard and extended colours of the colour box.
const std::pair<const char*, QRgb> Colours[] = {
    {"Svart", 0x000000},    {"Rödbrun", 0x800000},  {"Grön", 0x008000},
    {"Oliv", 0x808000},     {"Marinblå", 0x000080}, {"Lila", 0x800080},
    {"Blågrön", 0x008080},  {"Grå", 0x808080},      {"Silver", 0xC0C0C0},
    {"Röd", 0xFF0000},      {"Limegrön", 0x00FF00}, {"Gul", 0xFFFF00},
    {"Blå", 0x0000FF},      {"Fuchsia", 0xFF00FF},  {"Cyan", 0x00FFFF},
    {"Vit", 0xFFFFFF},      {"Mintgrön", 0xC0DCC0}, {"Himmelsblå", 0xA6CAF0},
    {"Gräddvit", 0xFFFBF0}, {"Mellangrå", 0xA0A0A4}};

// Replaces the list's items with the table, keeping each value as item data, then selects
// defaultIndex; N comes from the array's size.
template <std::size_t N> void fill(QComboBox* box, const TItem (&items)[N], int defaultIndex) {
    box->clear();
    for (const TItem& item : items)
        box->addItem(QString::fromUtf8(item.text), item.value);
    box->setCurrentIndex(defaultIndex);
}

// With no selection (index −1) currentData is an invalid QVariant, so the caller's fallback is
// returned instead of 0.
int valueOf(const QComboBox* box, int fallback) {
    const QVariant value = box->currentData();
    return value.isValid() ? value.toInt() : fallback;
}

// Applies a stored index only when it lies inside the list, so a negative index or one from a
// longer list leaves the selection unchanged.
void selectIndex(QComboBox* box, int index) {
    if (index >= 0 && index < box->count())
        box->setCurrentIndex(index);
}

// One tool button: the tool id (used as button-group id and as the "Tag" property), object name,
// tooltip, bitmap resource name or null for none, and its grid cell.
struct TToolDef {
    int tool;
    const char* name;
    const char* hint;
    const char* glyph;
    int row;
    int column;
};

// Pens share the place of sbtnPen and regions that of sbtnRgn.
const TToolDef ToolDefs[] = {
    {ToolSelect, "sbtnDefault", "Standard muspekare", "TOOLDEFAULT", 0, 0},
    {ToolLasso, "sbtnLasso", "Markera flera objekt", "TOOLLASSO", 0, 1},
    {ToolPen, "sbtnPen", "Penna frihand", "TOOLPEN", 1, 0},
    {ToolPenRect, "sbtnPenRect", "Penna rektangel", "TOOLPENRECT", 1, 0},
    {ToolPenEllipse, "sbtnPenEllipse", "Penna ellips", "TOOLPENELLIPSE", 1, 0},
    {ToolPenLine, "sbtnPenLine", "Penna linje", "TOOLPENLINE", 1, 0},
    {ToolPenArrow, "sbtnPenArrow", "Penna pil", "TOOLPENARROW", 1, 0},
    {ToolRgn, "sbtnRgn", "Pensel frihand", "TOOLRGN", 1, 2},
    {ToolRgnRect, "sbtnRgnRect", "Pensel rektangel", "TOOLRGNRECT", 1, 2},
    {ToolRgnEllipse, "sbtnRgnEllipse", "Pensel ellips", "TOOLRGNELLIPSE", 1, 2},
    {ToolText, "sbtnText", "Textverktyg", "TOOLTEXT", 2, 0},
    {ToolSymbol, "sbtnSymbol", "Vald symbol", nullptr, 2, 2},
    {ToolNeedle, "sbtnNeedle", "Akupunkturnål", "BTNAKULEFT", 3, 0},
    {ToolTens, "sbtnTens", "Objekt för TENS-registrering", nullptr, 4, 0},
    {ToolUltra, "sbtnUltra", "Objekt för Ultraljuds-registrering", nullptr, 4, 2},
};

// Clickable arrow label; eventFilter tells the arrows apart by these object names, so the names
// passed here must match those compared there.
QLabel* scrollArrow(const char* name, const QString& hint, QWidget* parent) {
    auto* label = new QLabel(QStringLiteral("▸"), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setToolTip(hint);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

// ChooseTool is the pop-up used by chooseVariant; it starts as TfrmToolChoice::Choose and can be
// replaced.
TToolPanel::TToolPanel(QWidget* parent) : QWidget(parent), ChooseTool(&TfrmToolChoice::Choose) {
    setObjectName(QStringLiteral("panTools"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    layout->addWidget(new QLabel(QStringLiteral("Verktyg"), this));
    auto* toolGrid = new QGridLayout;
    // Exclusive, so checking one tool button unchecks the one checked before.
    tools_ = new QButtonGroup(this);
    tools_->setExclusive(true);
    // addTool fills buttons_ for every table entry; the lookups of ToolTens and ToolUltra below
    // rely on those entries existing.
    for (const TToolDef& def : ToolDefs)
        addTool(def.tool, def.name, QString::fromUtf8(def.hint));
    // These two tools have no glyph in the table, so they show a character instead.
    buttons_[ToolTens]->setText(QStringLiteral("~"));
    buttons_[ToolUltra]->setText(QStringLiteral("h"));
    QFont bold = font();
    bold.setBold(true);
    buttons_[ToolTens]->setFont(bold);
    auto* penScroll = scrollArrow("imgPenScroll", QStringLiteral("Visa fler pennverktyg"), this);
    auto* rgnScroll = scrollArrow("imgRgnScroll", QStringLiteral("Visa fler penselverktyg"), this);
    auto* symScroll = scrollArrow("imgSymScroll2", QStringLiteral("Välj annan symbol"), this);
    auto* akuScroll = scrollArrow(
        "imgAkuScroll2",
        QStringLiteral("Ändra riktning på akupunkturnål. Endast grafisk placering på skärmen."),
        this);
    // Each arrow sits in the column right of the button it belongs to (columns 0 and 2 hold
    // buttons, 1 and 3 arrows).
    toolGrid->addWidget(penScroll, 1, 1);
    toolGrid->addWidget(rgnScroll, 1, 3);
    toolGrid->addWidget(symScroll, 2, 3);
    toolGrid->addWidget(akuScroll, 3, 1);
    // Presses on the arrows are handled by eventFilter, which treats any mouse button on an arrow
    // alike.
    for (QLabel* arrow : {penScroll, rgnScroll, symScroll, akuScroll})
        arrow->installEventFilter(this);
    // All pen buttons share cell (1,0) and all region buttons cell (1,2); FillSettingsLists and
    // ShowTool keep one of each visible, so each group looks like one button.
    for (const TToolDef& def : ToolDefs)
        toolGrid->addWidget(buttons_[def.tool], def.row, def.column);
    auto* lblTens = new QLabel(QStringLiteral("TENS"), this);
    lblTens->setObjectName(QStringLiteral("lblTens"));
    auto* lblUltra = new QLabel(QStringLiteral("Ultraljud"), this);
    lblUltra->setObjectName(QStringLiteral("lblUltra"));
    toolGrid->addWidget(lblTens, 5, 0, 1, 2);
    toolGrid->addWidget(lblUltra, 5, 2, 1, 2);
    // The symbol's name under its button.
    lblSymbolAlias = new QLabel(QStringLiteral("Symbol"), this);
    lblSymbolAlias->setObjectName(QStringLiteral("lblSymbolAlias"));
    // Spans columns 2 to 4 of row 3, just below the symbol button at (2,2).
    toolGrid->addWidget(lblSymbolAlias, 3, 2, 1, 3);
    toolGrid->setColumnStretch(4, 1);
    layout->addLayout(toolGrid);

    // The side list and, when asked for, the direction list in its place.
    auto* needlePlace = new QStackedWidget(this);
    needlePlace->setObjectName(QStringLiteral("panNeedlePlace"));
    // Adds one page, a caption over a list, to the stack and stores the new list through `box`;
    // the call order fixes the page indexes that ShowDirectionList and HideDirectionList use.
    auto page = [&](const char* labelName, const QString& caption, QComboBox*& box,
                    const char* boxName, const QStringList& items) {
        auto* widget = new QWidget(needlePlace);
        auto* column = new QVBoxLayout(widget);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        auto* label = new QLabel(caption, widget);
        label->setObjectName(QString::fromLatin1(labelName));
        box = new QComboBox(widget);
        box->setObjectName(QString::fromLatin1(boxName));
        box->addItems(items);
        column->addWidget(label);
        column->addWidget(box);
        needlePlace->addWidget(widget);
    };
    // Page 0: the side list.
    page("lblPlaceNeedle", QStringLiteral("Nålplacering"), cboPlaceNeedle, "cboPlaceNeedle",
         {QStringLiteral(" - - - "), QStringLiteral("Hö"), QStringLiteral("Vä"),
          QStringLiteral("Bilat")});
    // Page 1: the direction list, only a placement on screen.
    page("lblPlaceNeedle2", QStringLiteral("Placering på skärmen"), cboDirection, "cboDirection",
         {QStringLiteral("Vänster"), QStringLiteral("Höger"), QStringLiteral("Uppåt"),
          QStringLiteral("Nedåt")});
    // Maximum vertical policy keeps the stack from growing taller than its pages need.
    needlePlace->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    needlePlace_ = needlePlace;
    layout->addWidget(needlePlace);
    chkFreeNeedle = new QCheckBox(QStringLiteral("Fri nål"), this);
    chkFreeNeedle->setObjectName(QStringLiteral("chkFreeNeedle"));
    layout->addWidget(chkFreeNeedle);
    // Both needle lists report through the same NeedleDirectionChanged signal; the side list is
    // connected at the end of the constructor.
    connect(cboDirection, &QComboBox::activated, this, [this] { emit NeedleDirectionChanged(); });

    panSettings = new QWidget(this);
    panSettings->setObjectName(QStringLiteral("panSettings"));
    auto* settings = new QVBoxLayout(panSettings);
    settings->setContentsMargins(0, 6, 0, 0);
    ColorBox1 = new QComboBox(panSettings);
    ColorBox1->setObjectName(QStringLiteral("ColorBox1"));
    // Each colour keeps its QColor as item data; ShowDrawProps searches for it and ReadDrawProps
    // reads it back.
    for (const auto& [name, rgb] : Colours) {
        QPixmap swatch(14, 14);
        swatch.fill(QColor(rgb));
        ColorBox1->addItem(QIcon(swatch), QString::fromUtf8(name), QColor(rgb));
    }
    settings->addWidget(ColorBox1);
    panToolXtra = new QWidget(panSettings);
    panToolXtra->setObjectName(QStringLiteral("panToolXtra"));
    auto* xtra = new QVBoxLayout(panToolXtra);
    xtra->setContentsMargins(0, 0, 0, 0);
    cboAlpha = new QComboBox(panToolXtra);
    cboAlpha->setObjectName(QStringLiteral("cboAlpha"));
    cboDot = new QComboBox(panToolXtra);
    cboDot->setObjectName(QStringLiteral("cboDot"));
    xtra->addWidget(cboAlpha);
    xtra->addWidget(cboDot);
    settings->addWidget(panToolXtra);
    cboPenWidth = new QComboBox(panSettings);
    cboPenWidth->setObjectName(QStringLiteral("cboPenWidth"));
    cboRgnPattern = new QComboBox(panSettings);
    cboRgnPattern->setObjectName(QStringLiteral("cboRgnPattern"));
    cboFontName = new QComboBox(panSettings);
    cboFontName->setObjectName(QStringLiteral("cboFontName"));
    cboFontSize = new QComboBox(panSettings);
    cboFontSize->setObjectName(QStringLiteral("cboFontSize"));
    for (QComboBox* box : {cboPenWidth, cboRgnPattern, cboFontName, cboFontSize})
        settings->addWidget(box);
    auto* styles = new QHBoxLayout;
    // Makes one checkable style button with a letter; LoadGlyphs later swaps the letter for an
    // icon when its bitmap is found.
    auto styleButton = [&](QToolButton*& button, const char* name, const QString& text,
                           const QString& hint) {
        button = new QToolButton(panSettings);
        button->setObjectName(QString::fromLatin1(name));
        button->setCheckable(true);
        button->setText(text);
        button->setToolTip(hint);
        styles->addWidget(button);
    };
    styleButton(sbtnFontBold, "sbtnFontBold", QStringLiteral("F"), QStringLiteral("Fet"));
    styleButton(sbtnFontItalic, "sbtnFontItalic", QStringLiteral("K"), QStringLiteral("Kursiv"));
    styleButton(sbtnFontUnder, "sbtnFontUnder", QStringLiteral("U"),
                QStringLiteral("Understruken"));
    styleButton(sbtnFontShadow, "sbtnFontShadow", QStringLiteral("S"),
                QStringLiteral("Skuggad text"));
    styles->addStretch();
    settings->addLayout(styles);
    imgPreview = new QLabel(panSettings);
    imgPreview->setObjectName(QStringLiteral("imgPreview"));
    // Fixed so the image DrawPreview makes matches the label exactly.
    imgPreview->setFixedSize(PreviewWidth, PreviewHeight);
    settings->addWidget(imgPreview);
    layout->addWidget(panSettings);
    layout->addStretch();

    // Must run after every list and tool button exists: it fills the lists and hides the variant
    // buttons.
    FillSettingsLists();

    // activated fires only on a user's choice, not on setCurrentIndex, so ShowDrawProps and
    // ReadRegistry do not emit SettingChanged.
    auto changed = [this](QComboBox* box, TSetting what) {
        connect(box, &QComboBox::activated, this, [this, what] { emit SettingChanged(what); });
    };
    changed(ColorBox1, TSetting::Color);
    changed(cboAlpha, TSetting::Alpha);
    changed(cboPenWidth, TSetting::Width);
    changed(cboDot, TSetting::Dot);
    changed(cboRgnPattern, TSetting::Pattern);
    changed(cboFontName, TSetting::FontName);
    changed(cboFontSize, TSetting::FontSize);
    // Bold, italic and underline all report FontStyle; shadow reports its own setting.
    for (QToolButton* button : {sbtnFontBold, sbtnFontItalic, sbtnFontUnder})
        connect(button, &QToolButton::clicked, this,
                [this] { emit SettingChanged(TSetting::FontStyle); });
    connect(sbtnFontShadow, &QToolButton::clicked, this,
            [this] { emit SettingChanged(TSetting::Shadow); });
    connect(cboPlaceNeedle, &QComboBox::activated, this, [this] { emit NeedleDirectionChanged(); });
}

// Creates a checkable 32×32 button, stores the tool id in "Tag" for eventFilter and registers it
// in the group under the same id; the filter sees presses before the button does.
QToolButton* TToolPanel::addTool(int tool, const char* name, const QString& hint) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setCheckable(true);
    button->setAutoRaise(false);
    button->setFixedSize(32, 32);
    button->setIconSize(QSize(24, 24));
    button->setProperty("Tag", tool);
    button->installEventFilter(this);
    tools_->addButton(button, tool);
    buttons_[tool] = button;
    return button;
}

// Null for a tool with no button.
QToolButton* TToolPanel::ToolButton(int tool) const {
    const auto found = buttons_.find(tool);
    return found == buttons_.end() ? nullptr : found->second;
}

// Handles only mouse presses and consumes each one (returns true), so a watched button's own press
// handling never runs and its checked state changes only by code such as ShowTool.
bool TToolPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress)
        return QWidget::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QString name = watched->objectName();
    const bool arrow = qobject_cast<QLabel*>(watched) != nullptr;
    // Arrows are known by name, with imgAkuScroll2 falling to the last branch, ToolNeedle; buttons
    // give the id stored in "Tag".
    const int tag = arrow ? (name == QLatin1String("imgPenScroll")    ? ToolPen
                             : name == QLatin1String("imgRgnScroll")  ? ToolRgn
                             : name == QLatin1String("imgSymScroll2") ? ToolSymbol
                                                                      : ToolNeedle)
                          : watched->property("Tag").toInt();
    // A press on a disabled button is swallowed without effect.
    if (!arrow && !static_cast<QWidget*>(watched)->isEnabled())
        return true;
    // Left press on a button chooses that tool directly.
    if (mouse->button() == Qt::LeftButton && !arrow) {
        emit ToolChosen(tag);
        return true;
    }
    // Buttons other than left and right do nothing on a tool button; on an arrow every button goes
    // on.
    if (mouse->button() != Qt::RightButton && !arrow)
        return true;
    // Right press on a button, or any press on an arrow: e.g. right-clicking the ToolPenRect
    // button lands in the pen branch and opens the pen pop-up.
    if (tag == ToolSymbol) {
        emit SymbolChoiceRequested();
    } else if (tag == ToolNeedle) {
        emit ToolChosen(ToolNeedle);
        ShowDirectionList();
    } else if (tag >= ToolPen && tag <= ToolPenArrow) {
        chooseVariant(ToolPen, ToolPenArrow);
    } else if (tag >= ToolRgn && tag <= ToolRgnEllipse) {
        chooseVariant(ToolRgn, ToolRgnEllipse);
    } else {
        emit ToolChosen(tag);
    }
    return true;
}

// Gathers every button of the id range and anchors the pop-up on the visible one, or the first
// when none is visible; results below ChosenOffset, including the 0 used when ChooseTool is empty,
// choose nothing, others give tool = result − ChosenOffset.
void TToolPanel::chooseVariant(int firstTool, int lastTool) {
    QList<QToolButton*> group;
    QToolButton* anchor = ToolButton(firstTool);
    for (int tool = firstTool; tool <= lastTool; ++tool) {
        group << ToolButton(tool);
        if (ToolButton(tool)->isVisible())
            anchor = ToolButton(tool);
    }
    // Closing the pop-up without a choice leaves the tool as it was.
    const int result = ChooseTool ? ChooseTool(anchor, group) : 0;
    if (result >= TfrmToolChoice::ChosenOffset)
        emit ToolChosen(result - TfrmToolChoice::ChosenOffset);
}

// Page 1 of the stack holds the direction list.
void TToolPanel::ShowDirectionList() {
    needlePlace_->setCurrentIndex(1);
}

void TToolPanel::HideDirectionList() {
    needlePlace_->setCurrentIndex(0);
}

bool TToolPanel::DirectionListShown() const {
    return needlePlace_->currentIndex() == 1;
}

// For a pen or region tool shows only its button in the shared cell, then checks it; e.g.
// ShowTool(ToolPenLine) hides the other four pen buttons and leaves the region group alone.
void TToolPanel::ShowTool(int tool) {
    auto showVariant = [&](int first, int last) {
        if (tool < first || tool > last)
            return;
        for (int t = first; t <= last; ++t)
            ToolButton(t)->setVisible(t == tool);
    };
    showVariant(ToolPen, ToolPenArrow);
    showVariant(ToolRgn, ToolRgnEllipse);
    if (QToolButton* button = ToolButton(tool))
        button->setChecked(true);
}

// Puts every list at its default; the font list keeps scalable families whose names do not start
// with '@'.
void TToolPanel::FillSettingsLists() {
    fill(cboAlpha, AlphaItems, 0);
    fill(cboPenWidth, PenWidthItems, 1);
    fill(cboDot, DotItems, 0);
    fill(cboRgnPattern, PatternItems, 0);
    fill(cboFontSize, FontSizeItems, 2);
    cboFontName->clear();
    for (const QString& family : QFontDatabase::families()) {
        if (!family.startsWith(QLatin1Char('@')) && QFontDatabase::isScalable(family))
            cboFontName->addItem(family);
    }
    // Arial, or the font made to its measures where it is not installed.
    int font = cboFontName->findText(QStringLiteral("Arial"));
    if (font < 0)
        font = cboFontName->findText(QStringLiteral("Liberation Sans"));
    // When neither font is found, findText gives −1 and max turns it into 0, the first family.
    cboFontName->setCurrentIndex(std::max(font, 0));
    ColorBox1->setCurrentIndex(0);
    // Only the first pen and the first region button stay visible.
    for (int t = ToolPen + 1; t <= ToolPenArrow; ++t)
        ToolButton(t)->hide();
    for (int t = ToolRgn + 1; t <= ToolRgnEllipse; ++t)
        ToolButton(t)->hide();
}

// When the library fails to load, every button keeps its text; a table entry without a glyph, or a
// bitmap that cannot be found, leaves that button as it was.
void TToolPanel::LoadGlyphs() {
    qv::ResourceLibrary library;
    if (!library.load(QStringLiteral("qdrawstd.dll")))
        return;
    for (const TToolDef& def : ToolDefs) {
        if (!def.glyph)
            continue;
        const QImage glyph = library.image(QV_RT_BITMAP, QString::fromLatin1(def.glyph));
        if (!glyph.isNull())
            buttons_[def.tool]->setIcon(CrispGlyph(glyph));
    }
    const std::pair<QToolButton*, const char*> styleGlyphs[] = {{sbtnFontBold, "FONTBOLD"},
                                                                {sbtnFontItalic, "FONTITALIC"},
                                                                {sbtnFontUnder, "FONTUNDERLINE"},
                                                                {sbtnFontShadow, "FONTSHADOW"}};
    for (const auto& [button, name] : styleGlyphs) {
        const QImage glyph = library.image(QV_RT_BITMAP, QString::fromLatin1(name));
        // Icon-only only when the bitmap exists, so a missing one still shows the letter.
        if (!glyph.isNull()) {
            button->setIcon(CrispGlyph(glyph));
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
    }
}

// Starts from `unshown` and takes each list's value only when it has a selection; e.g. with no pen
// width selected the result keeps unshown.PenWidth. ColorArgb is rebuilt from the colour and alpha
// so both agree.
DrawProps TToolPanel::ReadDrawProps(const DrawProps& unshown) const {
    DrawProps props = unshown;
    if (ColorBox1->currentIndex() >= 0) {
        const QColor colour = ColorBox1->currentData().value<QColor>();
        props.Color = RGBColor(colour.red(), colour.green(), colour.blue());
    }
    props.Alpha = std::uint8_t(valueOf(cboAlpha, unshown.Alpha));
    props.ColorArgb = WithAlpha(ColorToArgb(props.Color), props.Alpha);
    props.PenWidth = valueOf(cboPenWidth, unshown.PenWidth);
    props.Dot = valueOf(cboDot, unshown.Dot);
    props.Pattern = valueOf(cboRgnPattern, unshown.Pattern);
    // An empty text means no font is selected, so the name from `unshown` stays.
    if (!cboFontName->currentText().isEmpty())
        props.FontName = cboFontName->currentText();
    props.FontSize = valueOf(cboFontSize, unshown.FontSize);
    // Style bits from the three buttons, e.g. bold and underline checked give fsBold |
    // fsUnderline.
    props.FontStyle = std::uint8_t((sbtnFontBold->isChecked() ? fsBold : 0) |
                                   (sbtnFontItalic->isChecked() ? fsItalic : 0) |
                                   (sbtnFontUnder->isChecked() ? fsUnderline : 0));
    props.Shadow = sbtnFontShadow->isChecked();
    return props;
}

// A value missing from a list makes findData return −1, clearing the selection; e.g. a pen width
// of 3 leaves the width list empty, and ReadDrawProps with these props as `unshown` hands the 3
// back. With withAlpha false the alpha list is not touched.
void TToolPanel::ShowDrawProps(const DrawProps& props, bool withAlpha) {
    // A value the list does not hold leaves the list without a selection: adding it would give
    // the stored index a meaning for this session only.
    const QColor colour(RedOf(props.Color), GreenOf(props.Color), BlueOf(props.Color));
    ColorBox1->setCurrentIndex(ColorBox1->findData(colour));
    const auto selectValue = [](QComboBox* box, int value) {
        box->setCurrentIndex(box->findData(value));
    };
    if (withAlpha)
        selectValue(cboAlpha, props.Alpha);
    selectValue(cboPenWidth, props.PenWidth);
    selectValue(cboDot, props.Dot);
    selectValue(cboRgnPattern, props.Pattern);
    selectValue(cboFontSize, props.FontSize);
    cboFontName->setCurrentIndex(cboFontName->findText(props.FontName));
    sbtnFontBold->setChecked(props.FontStyle & fsBold);
    sbtnFontItalic->setChecked(props.FontStyle & fsItalic);
    sbtnFontUnder->setChecked(props.FontStyle & fsUnderline);
    sbtnFontShadow->setChecked(props.Shadow);
}

// With h = 96: a vertical line in the pen's style at x = 96/6 = 16 (drawn from y 200, beyond the
// image, up to 0), a band from y = 32 that is 32 − 3 = 29 high in the brush, and "Preview" centred
// in the font, all over a checkerboard.
void TToolPanel::DrawPreview(const DrawProps& props) {
    // Drawn at the screen's pixel density so that it stays sharp on high-DPI screens.
    const qreal ratio = imgPreview->devicePixelRatioF();
    preview_ =
        QImage(QSize(PreviewWidth, PreviewHeight) * ratio, QImage::Format_ARGB32_Premultiplied);
    preview_.setDevicePixelRatio(ratio);
    const int h = PreviewHeight;
    {
        qv::Graphics graphics(&preview_);
        graphics.fillRectangle(
            qv::GBrush::hatch(qv::HatchStyle::LargeCheckerBoard, 0xFFFFFFFF, 0xFFC0C0C0),
            QRectF(0, 0, PreviewWidth, h));
        qv::GPen pen(props.ColorArgb, float(props.PenWidth));
        ApplyLineStyle(pen, ToolPenLine, props.Dot);
        graphics.drawLine(pen, QPointF(h / 6, 200), QPointF(h / 6, 0));
        const QRectF band(0, h / 3, PreviewWidth, h / 3 - 3);
        // Pattern 1 fills solidly; others use hatch style Pattern − 2 in the colour over white.
        if (props.Pattern == 1)
            graphics.fillRectangle(qv::GBrush::solid(props.ColorArgb), band);
        else
            graphics.fillRectangle(
                qv::GBrush::hatch(qv::HatchStyle(props.Pattern - 2), props.ColorArgb, 0xFFFFFFFF),
                band);
        const qv::GFont font(props.FontName, float(props.FontSize), props.FontStyle);
        const qv::StringFormat centred{qv::StringAlignment::Center, qv::StringAlignment::Center};
        // The shadow is a dark copy one pixel right and down, drawn first so the coloured text
        // lies over it.
        if (props.Shadow)
            graphics.drawString(QStringLiteral("Preview"), font, qv::GBrush::solid(0xCC202020),
                                QRectF(1, 32, 166, 96), centred);
        graphics.drawString(QStringLiteral("Preview"), font, qv::GBrush::solid(props.ColorArgb),
                            QRectF(0, 31, 165, 95), centred);
    }
    QPainter frame(&preview_);
    frame.setPen(QPen(Qt::white, 4));
    frame.setBrush(Qt::NoBrush);
    // A 4-pixel pen centred on a rectangle 2 pixels in covers the outer 4 pixels of every edge.
    frame.drawRect(QRectF(2, 2, PreviewWidth - 4, h - 4));
    frame.end();
    imgPreview->setPixmap(QPixmap::fromImage(preview_));
}

// Every direct child except panSettings follows `allowed`; the needle controls also need
// needleImage, so allowed true with needleImage false leaves the other tools on and the needle
// button, lists, check box and arrow off.
void TToolPanel::EnableTools(bool allowed, bool needleImage) {
    // The side and direction lists with their labels lie on panNeedlePlace.
    const QStringList needleControls{"sbtnNeedle", "panNeedlePlace", "chkFreeNeedle",
                                     "imgAkuScroll2"};
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child == panSettings)
            continue;
        const bool needle = needleControls.contains(child->objectName());
        child->setEnabled(needle ? allowed && needleImage : allowed);
    }
}

void TToolPanel::EnableSettings(bool enable) {
    panSettings->setEnabled(enable);
}

// Does nothing without the key; each stored value is applied only when present, and out-of-range
// indexes are ignored by selectIndex. Alpha, line style and shadow are not read and keep their
// defaults.
void TToolPanel::ReadRegistry() {
    const qv::Registry registry(SettingsKey);
    if (!registry.keyExists())
        return;
    if (const auto value = registry.integer(QStringLiteral("PenColor")))
        selectIndex(ColorBox1, *value);
    if (const auto value = registry.integer(QStringLiteral("PenWidth")))
        selectIndex(cboPenWidth, *value);
    if (const auto value = registry.integer(QStringLiteral("RgnPattern")))
        selectIndex(cboRgnPattern, *value);
    if (const auto value = registry.string(QStringLiteral("FontName"))) {
        // A font that is not installed selects the first of the list.
        const int index = cboFontName->findText(*value);
        cboFontName->setCurrentIndex(index >= 0 ? index : 0);
    }
    if (const auto value = registry.integer(QStringLiteral("FontSize")))
        selectIndex(cboFontSize, *value);
    // The three bits are set on the buttons; shadow is not stored among them.
    if (const auto value = registry.integer(QStringLiteral("FontStyle"))) {
        sbtnFontBold->setChecked(*value & fsBold);
        sbtnFontItalic->setChecked(*value & fsItalic);
        sbtnFontUnder->setChecked(*value & fsUnderline);
    }
}

// An index of −1 is not written, so the registry keeps its earlier value for that setting.
void TToolPanel::WriteRegistry(const DrawProps& props) const {
    // A list left without a selection (an object's value it does not hold) stores the item of
    // the current setting.
    const auto shownIndex = [](const QComboBox* box, const QVariant& value) {
        // The shown item's index when a list has one, else the index of the value in `value`,
        // which is −1 when the list does not hold it.
        return box->currentIndex() >= 0 ? box->currentIndex() : box->findData(value);
    };
    qv::Registry registry(SettingsKey);
    const auto write = [&](const QString& name, int index) {
        if (index >= 0)
            registry.writeInteger(name, index);
    };
    write(QStringLiteral("PenColor"),
          shownIndex(ColorBox1,
                     QColor(RedOf(props.Color), GreenOf(props.Color), BlueOf(props.Color))));
    write(QStringLiteral("PenWidth"), shownIndex(cboPenWidth, props.PenWidth));
    write(QStringLiteral("RgnPattern"), shownIndex(cboRgnPattern, props.Pattern));
    // With no font selected the name in props is stored as it is.
    registry.writeString(QStringLiteral("FontName"), cboFontName->currentIndex() >= 0
                                                         ? cboFontName->currentText()
                                                         : props.FontName);
    write(QStringLiteral("FontSize"), shownIndex(cboFontSize, props.FontSize));
    // ReadDrawProps is used here only to build the style bits from the buttons.
    registry.writeInteger(QStringLiteral("FontStyle"), ReadDrawProps(props).FontStyle);
}
