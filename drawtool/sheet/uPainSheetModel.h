#pragma once
// One image page without its widgets: the picture, the registrations shown on it, the objects in
// stacking order (index 0 at the back), the factories and the gestures. The tab page widget
// (uPainSheet.h) forwards its mouse events here; tests call the handlers with coordinates.
#include "drawtool/document/QVXMLclasses.h"
#include "drawtool/objects/uGraphicData.h"
#include "drawtool/objects/uPainGraphic.h"
#include "drawtool/objects/uPainNeedle.h"
#include "drawtool/sheet/IDrawToolState.h"
#include "drawtool/sheet/uLayer.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <memory>
#include <vector>

namespace qv {
class Canvas;
}

// The cursor over the picture; Tool is the current tool's own cursor.
enum class TSheetCursor { Tool, NoDrop, Hand, SizeNS, SizeWE, SizeAll };

// What the page needs from its widget. Without a view the page works the same, unseen.
class ISheetView {
public:
    virtual ~ISheetView() = default;
    // The displayed picture changed.
    virtual void PictureChanged() = 0;
    // Keeps the mouse cursor inside the picture during a gesture.
    virtual void ConfineCursor(bool confine) = 0;
    virtual void SetPictureCursor(TSheetCursor cursor) = 0;
    // An empty text hides the hint.
    virtual void ShowHint(const QString& text) = 0;
    virtual void ShowCaret(const QRect& caret) = 0;
    virtual void HideCaret() = 0;
    virtual void EndTextEditing() = 0;
};

class TPainSheetModel : public IPainOwner {
public:
    explicit TPainSheetModel(IDrawToolState& state);
    ~TPainSheetModel() override;
    TPainSheetModel(const TPainSheetModel&) = delete;
    TPainSheetModel& operator=(const TPainSheetModel&) = delete;

    void SetView(ISheetView* view) { view_ = view; }
    IDrawToolState& State() const { return state_; }

    // Opens a page on the image: the resource file must exist and the picture load. On failure
    // the user sees the Swedish message and nothing is returned. Opening a page selects the
    // pointer tool and clears the current object.
    static std::unique_ptr<TPainSheetModel> Open(IDrawToolState& state, const QString& dllName,
                                                 const QString& alias, int dllIndex, int typ);
    // Loads the picture by Typ, DllName, DllIndex and Alias; the Swedish error text on failure.
    QString LoadPicture();

    // Factories: each object is set up, its region built, made the current object and added.
    // Nothing is added (and null returned) when it cannot be set up.
    TLayer* AddLayer(int painID, const QString& date, const QString& vgInit, const QString& vgName,
                     bool sign, bool visible, const QString& comment);
    TPainGraphic* AddPen(const TPenData& data);
    TPainGraphic* AddRgn(const TRgnData& data);
    TPainGraphic* AddText(const TTextData& data);
    // Nothing when the symbol's resource file cannot be loaded; the symbol becomes the current
    // one.
    TPainGraphic* AddSymbol(const TSymbolData& data);
    // Applies the one-needle-per-point rule: null for a second needle of a registration on one
    // table point.
    TPainGraphic* AddNeedle(const TNeedleData& data);
    // The same against taken, the points of the page's needles, which the reader keeps; the
    // added needle's point joins them.
    TPainGraphic* AddNeedle(const TNeedleData& data, TNeedlePoints& taken);
    TPainGraphic* AddTens(const TTensData& data);
    TPainGraphic* AddUltra(const TUltraData& data);
    // Puts the object at the front; it takes the signed state of its registration.
    TPainGraphic* AddGraphic(std::unique_ptr<TPainGraphic> graphic);

    // The background, then per visible registration in list order its objects in stacking
    // order.
    void Redraw();
    // Redraws when objects were added without drawing them (reading a document).
    void RedrawIfStale() {
        if (PictureStale)
            Redraw();
    }
    // The picture as displayed, with its objects: a page read from a document is drawn when
    // first asked for, so that opening a document paints nothing. Everything that shows,
    // prints or exports a page takes its picture from here.
    const QImage& ShownPicture() {
        RedrawIfStale();
        return Picture;
    }
    // Gives the drawn picture's memory back; it is drawn again when next shown.
    void ReleasePicture() {
        Picture = Background;
        PictureStale = true;
    }
    // The background with the objects of one registration, shown or hidden, without selection
    // marks; the page and its picture stay as they are. Null without a picture.
    QImage LayerPicture(const TLayer& layer);
    void DeselectAll();
    void SelectAt(int x, int y, bool openDialog);

    void MouseDown(Qt::MouseButton button, bool doubleClick, int x, int y);
    void MouseMove(int x, int y);
    void MouseUp(int x, int y);

    // Both ask their question first.
    void DeleteSelected();
    void RestoreDeleted();
    void KeyMoveSelected(int key);

    // Stacking order of the current object.
    void BringForward();
    void SendBackward();
    void BringToFront();
    void SendToBack();

    // The setting's new value in props goes to the current object when it is selected (the
    // shadow to texts only; the transparency with the colour), which is then rebuilt (not
    // after a transparency or shadow change) and the page redrawn.
    void ApplySetting(TSetting setting, const DrawProps& props);

    // Shows or hides a registration's objects.
    void SetLayerVisible(TLayer* layer, bool visible);
    TLayer* LayerOf(int painID) const;
    TLayer* CurrentLayer() const;
    // Objects that are not deleted.
    int LiveCount() const;

    // IPainOwner
    QImage* PageImage() override { return Picture.isNull() ? nullptr : &Picture; }
    QPainter* PagePainter() override { return pagePainter_; }
    void Repaint() override { Redraw(); }
    void SetDocumentChanged() override { state_.SetDocumentChanged(); }
    int ImageIndex() const override { return DllIndex; }
    const TAkuTable* AkuTable() const override { return state_.AkuTable(); }
    std::vector<TPainGraphic*> GraphicList() const override;
    void ShowCaret(const QRect& caret) override;
    void HideCaret() override;
    void EndTextEditing() override;
    qv::Bitmap CurrentSymbol() const override { return state_.CurrentSymbolBitmap(); }
    QWidget* DialogParent() const override { return state_.DialogParent(); }

    int Typ = 0;
    QString DllName;
    int DllIndex = -1;
    QString Alias;
    // The picture as loaded and the picture as displayed.
    QImage Background;
    QImage Picture;
    // The picture does not show the objects yet.
    bool PictureStale = false;

    std::vector<TLayer*> Layers;
    int CurrentLayerIndex = -1;
    std::vector<std::unique_ptr<TPainGraphic>> Graphics;
    // Elements of the document this page could not turn into objects; written back unchanged
    // with the image so that nothing of the record is lost.
    std::vector<qvxml::TXMLElementCopy> KeptElements;
    // What the image's element and its collections held beyond what the page uses (unknown
    // attributes, unknown elements among the known ones), written back where it stood.
    qvxml::TXMLForeign ImageForeign;
    std::vector<std::pair<const TLayer*, qvxml::TXMLForeign>> LayerForeign;
    std::vector<std::pair<const char*, qvxml::TXMLForeign>> CollectionForeign;

    int DragHandle = HandleNone;
    bool Reentered = false;
    bool Drawing = false;
    QPoint LastMouse;
    QPoint GestureStart;
    QPoint RubberEnd;
    bool ClickPlaced = false;
    int DeletedCount = 0;

    // What hovering last chose: the cursor and the hint shown.
    TSheetCursor HoverCursor = TSheetCursor::Tool;
    QString HoverHint;

private:
    TPainGraphic* addSetUp(std::unique_ptr<TPainGraphic> graphic);
    // Makes the outline boxes a document read left for later; every operation that draws or
    // handles the objects starts here.
    void resolveBounds() const;
    std::unique_ptr<TPainGraphic> newForTool(int tool);
    void startDrawing(int x, int y);
    void drawRubberBand(qv::Canvas& canvas, int tool, const QPoint& from, const QPoint& to) const;
    void hover(int x, int y);
    bool underPoint(TPainGraphic& graphic, int x, int y) const;
    void lassoSelect(const QPoint& from, const QPoint& to);
    bool tooSmall(const TPainGraphic& graphic, int x, int y) const;
    void removeLast();
    void moveCurrent(int to);
    int indexOf(const TPainGraphic* graphic) const;
    void pictureChanged();

    IDrawToolState& state_;
    ISheetView* view_ = nullptr;
    QPainter* pagePainter_ = nullptr;
    // Some objects still have their outline box to make.
    mutable bool boundsPending_ = false;
    // A handle or the body was dragged since the press.
    bool moved_ = false;
};
