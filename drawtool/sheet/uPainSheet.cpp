/*
 * Shows an image page as a widget. A scroll area holds a panel on which the picture widget is
 * centred, and the picture widget paints the model's shown picture and the caret. The page
 * registers with its model on construction and unregisters on destruction. The model calls back
 * through PictureChanged, SetPictureCursor, ShowHint and the caret methods. Mouse events on the
 * picture pass through the page's event filter to the model's MouseDown, MouseMove and MouseUp.
 * Tool cursors come by name from a resource library, and the symbol cursor is drawn from the
 * symbol's bitmap.
 */
#include "drawtool/sheet/uPainSheet.h"

#include "platform/ResourceLibrary.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QToolTip>

namespace {

// The picture with the caret; its events go to the page.
class TSheetImage : public QWidget {
public:
    // caret and caretShown refer to the page's own members, so ShowCaret and HideCaret take effect
    // at the next paint.
    TSheetImage(TPainSheetModel& model, const QRect& caret, const bool& caretShown, QWidget* parent)
        : QWidget(parent), model_(model), caret_(caret), caretShown_(caretShown) {
        setMouseTracking(true);
        // Qt does not erase the widget before paintEvent, so the drawn picture must cover it.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, model_.ShownPicture());
        if (caretShown_)
            painter.fillRect(caret_, Qt::black);
    }

private:
    TPainSheetModel& model_;
    const QRect& caret_;
    const bool& caretShown_;
};

// A free needle ignores the direction. A direction other than left, right or up gives the down
// cursor, and tools not listed, the symbol tool among them, get the default name.
const char* cursorName(int tool, int needleDirection, bool freeNeedle) {
    switch (tool) {
    case ToolLasso:
        return "CURLASSO";
    case ToolPen:
        return "CURPEN";
    case ToolPenRect:
        return "CURPENRECT";
    case ToolPenEllipse:
        return "CURPENELLIP";
    case ToolPenLine:
        return "CURPENLINE";
    case ToolPenArrow:
        return "CURPENARROW";
    case ToolRgn:
        return "CURRGN";
    case ToolRgnRect:
        return "CURRGNRECT";
    case ToolRgnEllipse:
        return "CURRGNELLIPSE";
    case ToolText:
        return "CURTEXT";
    case ToolTens:
        return "CURTENS";
    case ToolUltra:
        return "CURULTRA";
    case ToolNeedle:
        if (freeNeedle)
            return "CURAKUFREE";
        switch (needleDirection) {
        case DirLeft:
            return "CURAKULEFT";
        case DirRight:
            return "CURAKURIGHT";
        case DirUp:
            return "CURAKUUP";
        default:
            return "CURAKUDOWN";
        }
    default:
        return "CURDEFAULT";
    }
}

} // namespace

TPainSheet::TPainSheet(std::unique_ptr<TPainSheetModel> model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
    scrollBox_ = new QScrollArea(this);
    scrollBox_->setFrameShape(QFrame::NoFrame);
    scrollBox_->setBackgroundRole(QPalette::Dark);
    // The panel keeps the size centrePanel gives it, so the scroll area scrolls when the picture
    // is larger than the view.
    scrollBox_->setWidgetResizable(false);
    panel_ = new QWidget;
    image_ = new TSheetImage(*model_, caret_, caretShown_, panel_);
    // The page receives the picture widget's events first, in eventFilter.
    image_->installEventFilter(this);
    scrollBox_->setWidget(panel_);
    // From here on the model may call back into this page; the destructor withdraws that before
    // the page goes.
    model_->SetView(this);
    setWindowTitle(model_->Alias);
    PictureChanged();
}

TPainSheet::~TPainSheet() {
    model_->SetView(nullptr);
}

// Each failure, whether the library, the named resource or its decoding, gives the plain arrow
// cursor.
QCursor TPainSheet::ToolCursor(int tool, int needleDirection, bool freeNeedle) {
    qv::ResourceLibrary library;
    if (!library.load(QStringLiteral("qdrawstd.dll")))
        return QCursor(Qt::ArrowCursor);
    const auto data = library.resource(
        QV_RT_CURSOR, QString::fromLatin1(cursorName(tool, needleDirection, freeNeedle)));
    if (!data)
        return QCursor(Qt::ArrowCursor);
    const QImage picture = qv::ResourceLibrary::decodeImage(QV_RT_CURSOR, *data);
    if (picture.isNull())
        return QCursor(Qt::ArrowCursor);
    // Cursor data without a hot spot puts it at the top-left corner.
    const QPoint hotSpot = qv::ResourceLibrary::cursorHotSpot(*data).value_or(QPoint());
    return QCursor(QPixmap::fromImage(picture), hotSpot.x(), hotSpot.y());
}

QCursor TPainSheet::SymbolCursor(const qv::Bitmap& symbol) {
    constexpr int Side = 32;
    QImage picture(Side, Side, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    if (!symbol.image().isNull()) {
        QPainter painter(&picture);
        const QImage& glyph = symbol.image();
        // The glyph is centred on a 32-pixel square; a larger glyph gets negative offsets and is
        // clipped.
        painter.drawImage((Side - glyph.width()) / 2, (Side - glyph.height()) / 2, glyph);
    }
    // Lime is the cursor's transparent colour.
    for (int y = 0; y < Side; ++y) {
        // Every pure green pixel, from the white fill or the glyph, is cleared to fully
        // transparent.
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < Side; ++x)
            if ((line[x] & 0xFFFFFF) == 0x00FF00)
                line[x] = 0;
    }
    // The hot spot is the square's centre, (16,16).
    return QCursor(QPixmap::fromImage(picture), Side / 2, Side / 2);
}

void TPainSheet::PictureChanged() {
    const QSize size = model_->Picture.size();
    // Resizing and centring happen only when the size changes; an unchanged size just repaints.
    if (image_->size() != size) {
        image_->resize(size);
        panel_->resize(size);
        centrePanel();
    }
    image_->update();
}

void TPainSheet::SetPictureCursor(TSheetCursor cursor) {
    switch (cursor) {
    case TSheetCursor::NoDrop:
        image_->setCursor(Qt::ForbiddenCursor);
        break;
    case TSheetCursor::Hand:
        image_->setCursor(Qt::PointingHandCursor);
        break;
    case TSheetCursor::SizeNS:
        image_->setCursor(Qt::SizeVerCursor);
        break;
    case TSheetCursor::SizeWE:
        image_->setCursor(Qt::SizeHorCursor);
        break;
    case TSheetCursor::SizeAll:
        image_->setCursor(Qt::SizeAllCursor);
        break;
    case TSheetCursor::Tool: {
        const IDrawToolState& state = model_->State();
        image_->setCursor(
            state.CurrentTool() == ToolSymbol
                ? SymbolCursor(state.CurrentSymbolBitmap())
                : ToolCursor(state.CurrentTool(), state.NeedleDirection(), state.FreeNeedle()));
        break;
    }
    }
}

void TPainSheet::ShowHint(const QString& text) {
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(QCursor::pos(), text, image_);
}

void TPainSheet::ShowCaret(const QRect& caret) {
    caret_ = caret;
    caretShown_ = true;
    image_->update();
}

void TPainSheet::HideCaret() {
    caretShown_ = false;
    image_->update();
}

void TPainSheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The scroll area is in no layout, so it is sized to the page here by hand.
    scrollBox_->setGeometry(rect());
    centrePanel();
}

void TPainSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The model is asked on each show to redraw its picture if it is stale.
    model_->RedrawIfStale();
}

void TPainSheet::centrePanel() {
    // Centred on each axis where the picture is smaller than the view, else at 0.
    const QSize view = scrollBox_->viewport()->size();
    const QSize picture = model_->Picture.size();
    // The panel is at least the view's size. For a view of 800×600 and a picture of 400×700, the
    // panel is 800×700 and the picture sits at (200,0).
    panel_->resize(
        QSize(std::max(view.width(), picture.width()), std::max(view.height(), picture.height())));
    image_->move(picture.width() < view.width() ? (view.width() - picture.width()) / 2 : 0,
                 picture.height() < view.height() ? (view.height() - picture.height()) / 2 : 0);
}

QPoint TPainSheet::confinedPosition(QPoint position) const {
    if (!confined_ || model_->Picture.isNull())
        return position;
    // The position is clamped to the picture's pixels: on an 800-wide picture, x = -5 becomes 0
    // and x = 900 becomes 799.
    return QPoint(std::clamp(position.x(), 0, model_->Picture.width() - 1),
                  std::clamp(position.y(), 0, model_->Picture.height() - 1));
}

bool TPainSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched != image_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // A press is not clamped, because it lands on the widget; a double click reaches the model as
    // a press with true.
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        model_->MouseDown(mouse->button(), event->type() == QEvent::MouseButtonDblClick, at.x(),
                          at.y());
        // Returning true keeps the picture widget from handling the event itself.
        return true;
    }
    case QEvent::MouseMove: {
        // While a gesture runs the pointer's position is kept on the picture.
        const QPoint at = confinedPosition(static_cast<QMouseEvent*>(event)->position().toPoint());
        model_->MouseMove(at.x(), at.y());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const QPoint at = confinedPosition(static_cast<QMouseEvent*>(event)->position().toPoint());
        model_->MouseUp(at.x(), at.y());
        return true;
    }
    default:
        // Paint and all other events go on to the picture widget as usual.
        return QWidget::eventFilter(watched, event);
    }
}
