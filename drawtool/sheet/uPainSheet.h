#pragma once
// The tab page of one image: a scroll box with the picture centred in it while it is smaller.
// Mouse events on the picture go to the page's model (uPainSheetModel.h), which does all the
// work; this widget shows the picture, the cursors, the hint and the typing caret.
#include "drawtool/sheet/uPainSheetModel.h"

#include <QCursor>
#include <QWidget>
#include <memory>

class QScrollArea;

class TPainSheet : public QWidget, public ISheetView {
    Q_OBJECT
public:
    // The page takes the model and is its view.
    TPainSheet(std::unique_ptr<TPainSheetModel> model, QWidget* parent = nullptr);
    ~TPainSheet() override;

    TPainSheetModel& Model() const { return *model_; }
    QWidget* ImageControl() const { return image_; }

    // The cursor of a tool from the standard resource file (the needle by its direction);
    // the arrow when the file or the cursor is missing.
    static QCursor ToolCursor(int tool, int needleDirection, bool freeNeedle);
    // The symbol tool's cursor: the symbol centred on 32 x 32 white, lime transparent, the hot
    // spot in the middle.
    static QCursor SymbolCursor(const qv::Bitmap& symbol);

    void PictureChanged() override;
    void ConfineCursor(bool confine) override { confined_ = confine; }
    void SetPictureCursor(TSheetCursor cursor) override;
    void ShowHint(const QString& text) override;
    void ShowCaret(const QRect& caret) override;
    void HideCaret() override;
    void EndTextEditing() override { emit TextEditingEnded(); }

signals:
    // Enter or Esc in a text.
    void TextEditingEnded();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void centrePanel();
    QPoint confinedPosition(QPoint position) const;

    std::unique_ptr<TPainSheetModel> model_;
    QScrollArea* scrollBox_ = nullptr;
    QWidget* panel_ = nullptr;
    QWidget* image_ = nullptr;
    QRect caret_;
    bool caretShown_ = false;
    bool confined_ = false;
};
