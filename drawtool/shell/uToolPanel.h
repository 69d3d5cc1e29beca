#pragma once
// The tool panel on the left of the main window: the tool buttons (one radio group, the pen and
// region variants stacked in one place), the drawing settings lists with their stored values,
// the font style toggles and the settings preview.
#include "drawtool/objects/uDrawProps.h"

#include <QWidget>
#include <functional>
#include <map>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QStackedWidget;
class QToolButton;

class TToolPanel : public QWidget {
    Q_OBJECT
public:
    explicit TToolPanel(QWidget* parent = nullptr);

    // Fills the settings lists with their items and stored values, defaults selected.
    void FillSettingsLists();
    // Glyphs from the standard resource file; without it the built-in ones stay.
    void LoadGlyphs();
    // Shows the tool's button pressed (and its variant in place of the others).
    void ShowTool(int tool);
    // The settings as the controls show them; a list without a selection keeps the value of
    // `unshown`.
    DrawProps ReadDrawProps(const DrawProps& unshown) const;
    // The controls show the settings; a list that does not hold a value is left without a
    // selection. The transparency list is left alone unless withAlpha.
    void ShowDrawProps(const DrawProps& props, bool withAlpha);
    void DrawPreview(const DrawProps& props);
    // Enables the tool buttons and settings; the needle controls also need an image of kind 2.
    void EnableTools(bool allowed, bool needleImage);
    void EnableSettings(bool enable);
    QImage PreviewImage() const { return preview_; }

    // The settings kept per user.
    void ReadRegistry();
    // A list without a selection stores the item of the value in props.
    void WriteRegistry(const DrawProps& props) const;

    QToolButton* ToolButton(int tool) const;

    // The direction list in the place of the side list, asked for with the needle button's
    // right button or its arrow.
    void ShowDirectionList();
    void HideDirectionList();
    bool DirectionListShown() const;

    // Opens the variant choice at the anchor; the tag + 100, or less when nothing was chosen.
    // Tests replace it.
    std::function<int(QWidget* anchor, const QList<QToolButton*>& group)> ChooseTool;

    QComboBox* ColorBox1 = nullptr;
    QComboBox* cboAlpha = nullptr;
    QComboBox* cboPenWidth = nullptr;
    QComboBox* cboDot = nullptr;
    QComboBox* cboRgnPattern = nullptr;
    QComboBox* cboFontName = nullptr;
    QComboBox* cboFontSize = nullptr;
    QToolButton* sbtnFontBold = nullptr;
    QToolButton* sbtnFontItalic = nullptr;
    QToolButton* sbtnFontUnder = nullptr;
    QToolButton* sbtnFontShadow = nullptr;
    QComboBox* cboPlaceNeedle = nullptr;
    QComboBox* cboDirection = nullptr;
    QCheckBox* chkFreeNeedle = nullptr;
    QLabel* lblSymbolAlias = nullptr;
    QLabel* imgPreview = nullptr;
    QWidget* panToolXtra = nullptr;
    QWidget* panSettings = nullptr;

signals:
    // A tool button was pressed (left button) or a variant chosen.
    void ToolChosen(int tool);
    // The symbol button asks for the picker.
    void SymbolChoiceRequested();
    // A settings control changed.
    void SettingChanged(TSetting what);
    void NeedleDirectionChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* addTool(int tool, const char* name, const QString& hint);
    void chooseVariant(int firstTool, int lastTool);

    QButtonGroup* tools_ = nullptr;
    QStackedWidget* needlePlace_ = nullptr;
    std::map<int, QToolButton*> buttons_;
    QImage preview_;
};
