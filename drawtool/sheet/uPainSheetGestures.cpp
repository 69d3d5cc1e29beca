// The three mouse handlers of an image page: drawing with every tool, rubber bands, selection,
// handle drags, the lasso and click-placed objects; hover cursors and hints.
#include "drawtool/objects/uPainNeedle.h"
#include "drawtool/objects/uPainPen.h"
#include "drawtool/objects/uPainRgn.h"
#include "drawtool/objects/uPainTNS.h"
#include "drawtool/objects/uPainText.h"
#include "drawtool/render/uPenStyles.h"
#include "drawtool/sheet/IDrawUser.h"
#include "drawtool/sheet/uMoveLimit.h"
#include "drawtool/sheet/uPainSheetModel.h"
#include "platform/Canvas.h"

#include <cstdlib>
#include <exception>

namespace {

// Combines the current colour with the current alpha setting.
TArgb currentArgb(const DrawProps& props) {
    return WithAlpha(props.ColorArgb, props.Alpha);
}

// These are the two tools whose objects grow point by point as the mouse moves.
bool isFreehand(int tool) {
    return tool == ToolPen || tool == ToolRgn;
}

} // namespace

// Makes a new object for a drawing tool, bound to this page. Every other tool, including
// selection, the lasso, symbols, needles and treatments, gives null, which callers take to mean
// that the tool draws nothing.
std::unique_ptr<TPainGraphic> TPainSheetModel::newForTool(int tool) {
    switch (tool) {
    case ToolPen:
        return std::make_unique<TPainPen>(this);
    case ToolPenRect:
        return std::make_unique<TPainPenRect>(this);
    case ToolPenEllipse:
        return std::make_unique<TPainPenEllipse>(this);
    case ToolPenLine:
        return std::make_unique<TPainPenLine>(this);
    case ToolPenArrow:
        return std::make_unique<TPainPenArrow>(this);
    case ToolRgn:
        return std::make_unique<TPainRgn>(this);
    case ToolRgnRect:
        return std::make_unique<TPainRgnRect>(this);
    case ToolRgnEllipse:
        return std::make_unique<TPainRgnEllipse>(this);
    case ToolText:
        return std::make_unique<TPainText>(this);
    default:
        return nullptr;
    }
}

// The right button either opens the properties of the current object when pressed on one of its
// handles, or selects what lies under the point; both paths switch to the selection tool. With the
// left button, the click-placing tools add an object at the point and set ClickPlaced for MouseUp.
// Any other tool starts drawing, handles a double-click on a text, or starts a selection or handle
// drag.
void TPainSheetModel::MouseDown(Qt::MouseButton button, bool doubleClick, int x, int y) {
    resolveBounds();
    const int tool = state_.CurrentTool();
    const DrawProps& props = state_.CurrentDrawProps();
    TPainGraphic* current = state_.CurrentGraphic();

    if (button == Qt::RightButton) {
        if (current && current->HandleAt(x, y) != HandleNone) {
            current->EditProperties();
            state_.SetCurrentTool(ToolSelect);
            return;
        }
        if (!Reentered)
            SelectAt(x, y, true);
        state_.SetCurrentTool(ToolSelect);
        // The hit object is marked selected only when it belongs to this page's Graphics.
        if (TPainGraphic* hit = state_.CurrentGraphic(); hit && indexOf(hit) >= 0) {
            hit->Selected = true;
            Redraw();
        }
        return;
    }

    const int layer = state_.CurrentLayerID();
    TPainGraphic* placed = nullptr;
    switch (tool) {
    case ToolSymbol:
        // The symbol's top-left corner lies 16 pixels up and to the left of the click.
        placed = AddSymbol({.PainID = layer,
                            .SymDll = state_.CurrentSymbolDll(),
                            .SymIndex = state_.CurrentSymbolIndex(),
                            .X = x - 16,
                            .Y = y - 16,
                            .Color = currentArgb(props)});
        break;
    case ToolNeedle: {
        TNeedleData data;
        data.PainID = layer;
        data.Direction = state_.NeedleDirection();
        data.Libero = state_.FreeNeedle();
        data.X = x;
        data.Y = y;
        data.Point = -1;
        data.Cun = 5;
        data.Place = state_.NeedlePlace();
        placed = AddNeedle(data);
        break;
    }
    case ToolTens:
        // The treatment box is 24 x 24, starting at the click.
        placed = AddTens({.PainID = layer, .X = x, .Y = y, .X2 = x + 24, .Y2 = y + 24});
        break;
    case ToolUltra:
        placed = AddUltra({.PainID = layer, .X = x, .Y = y, .Pulse = 1, .Hertz = 1, .Minutes = 10});
        break;
    default:
        // A double-click only reopens a current text for typing and starts no gesture; on any
        // other object it does nothing.
        if (doubleClick) {
            if (auto* text = dynamic_cast<TPainText*>(current)) {
                text->Editing = true;
                text->BuildRegion();
                Redraw();
            }
            return;
        }
        // A text left empty is not kept.
        if (auto* text = dynamic_cast<TPainText*>(current);
            text && text->Text.trimmed().isEmpty()) {
            // The empty text is taken out of Graphics before the new press is handled, so the
            // press cannot select or drag it.
            const int at = indexOf(text);
            if (at >= 0)
                Graphics.erase(Graphics.begin() + at);
            state_.SetCurrentGraphic(nullptr);
            current = nullptr;
            HideCaret();
            Redraw();
        }
        // The cursor stays confined until MouseUp releases it.
        if (view_)
            view_->ConfineCursor(true);
        // GestureStart stays fixed for the whole gesture, while LastMouse advances with each step
        // of a body drag.
        GestureStart = LastMouse = QPoint(x, y);
        moved_ = false;
        if (tool != ToolSelect) {
            startDrawing(x, y);
            return;
        }
        if (current) {
            DragHandle = current->HandleAt(x, y);
            // A negative handle means the press missed the current object, so it is deselected and
            // the selection is looked up again under the point.
            if (DragHandle < 0) {
                current->Deselect();
                if (!Reentered)
                    SelectAt(x, y, false);
            }
            Reentered = false;
            // This checks the object that is current after SelectAt, which may not be the object
            // that was current before the press.
            if (auto* tens = dynamic_cast<TPainTNS*>(state_.CurrentGraphic())) {
                // Which electrode a drag of the body moves.
                if (DragHandle == HandleBody || DragHandle == HandleSecondElectrode) {
                    tens->FirstHit = DragHandle == HandleBody;
                    tens->SecondHit = DragHandle == HandleSecondElectrode;
                }
            }
        } else if (!Reentered) {
            SelectAt(x, y, false);
        }
        return;
    }
    // A click-placed object: nothing placed (no symbol file, a second needle on one point)
    // leaves no current object.
    if (!placed)
        state_.SetCurrentGraphic(nullptr);
    // Tells MouseUp to select the placed object and skip the drawing and dragging steps.
    ClickPlaced = true;
}

// The lasso creates no object and clears the current one. A drawing tool gets a new object at the
// press, with start and end on the point, the current colour, pattern, width and font, and the
// point as its first point; it is added to the page and made current.
void TPainSheetModel::startDrawing(int x, int y) {
    const int tool = state_.CurrentTool();
    const DrawProps& props = state_.CurrentDrawProps();
    if (TPainGraphic* current = state_.CurrentGraphic())
        current->Deselect();
    Drawing = true;
    if (tool == ToolLasso) {
        state_.SetCurrentGraphic(nullptr);
    } else if (auto graphic = newForTool(tool)) {
        // Typ is recorded only for the pen and region tools, which is what tooSmall tests later.
        if (tool >= ToolPen && tool <= ToolRgnEllipse)
            graphic->Typ = tool;
        graphic->PainID = state_.CurrentLayerID();
        graphic->SetStartPoint(x, y);
        graphic->SetEndPoint(x, y);
        graphic->SetColor(currentArgb(props));
        graphic->Alpha = props.Alpha;
        graphic->Pattern = props.Pattern;
        graphic->Width = props.PenWidth;
        graphic->Dot = props.Dot;
        graphic->FontName = props.FontName;
        graphic->FontSize = props.FontSize;
        graphic->FontStyle = props.FontStyle;
        graphic->Shadow = props.Shadow;
        graphic->AddPoint(QPoint(x, y));
        state_.SetCurrentGraphic(AddGraphic(std::move(graphic)));
    } else {
        // A tool that draws nothing on a press (symbols and treatments are placed above).
        Drawing = false;
        return;
    }
    RubberEnd = QPoint(x, y);
    // The rubber band is drawn over the objects already on the page.
    RedrawIfStale();
}

void TPainSheetModel::drawRubberBand(qv::Canvas& canvas, int tool, const QPoint& from,
                                     const QPoint& to) const {
    const DrawProps& props = state_.CurrentDrawProps();
    const QColor color = ToQColor(props.Color);
    qv::Pen pen{color, props.PenWidth};
    pen.mode = qv::PenMode::NotXor;
    // The clear brush leaves the inside of the shape unpainted, so only the outline toggles.
    canvas.setBrush(qv::Brush{Qt::white, qv::BrushStyle::Clear});
    switch (tool) {
    case ToolLasso:
        pen = qv::Pen{Qt::black, 1, qv::PenStyle::Dot, qv::PenMode::NotXor};
        canvas.setPen(pen);
        canvas.rectangle(from.x(), from.y(), to.x(), to.y());
        break;
    case ToolPenRect:
    case ToolRgnRect:
        if (tool == ToolRgnRect)
            pen.width = 1;
        canvas.setPen(pen);
        canvas.rectangle(from.x(), from.y(), to.x(), to.y());
        break;
    case ToolPenEllipse:
    case ToolRgnEllipse:
        if (tool == ToolRgnEllipse)
            pen.width = 1;
        canvas.setPen(pen);
        canvas.ellipse(from.x(), from.y(), to.x(), to.y());
        break;
    case ToolPenLine:
        pen = qv::Pen::geometricPen(color, props.PenWidth);
        pen.mode = qv::PenMode::NotXor;
        canvas.setPen(pen);
        canvas.moveTo(from.x(), from.y());
        canvas.lineTo(to.x(), to.y());
        break;
    case ToolPenArrow:
        canvas.setPen(pen);
        DrawArrowGdi(canvas, from, to, props.Color, props.PenWidth);
        break;
    default:
        break;
    }
}

// With the selection tool, the hover cursor and hint are updated first. A read-only current
// object, or the text tool, ends the handling there. While drawing, a freehand tool adds the point
// and draws the segment straight into Picture, and a shape tool redraws its band; without a
// picture, freehand points are still collected. When not drawing, the handle taken by MouseDown is
// dragged.
void TPainSheetModel::MouseMove(int x, int y) {
    resolveBounds();
    const int tool = state_.CurrentTool();
    if (tool == ToolSelect)
        hover(x, y);
    TPainGraphic* current = state_.CurrentGraphic();
    if ((current && current->ReadOnly) || tool == ToolText)
        return;

    if (Drawing) {
        if (!Picture.isNull()) {
            qv::Canvas canvas(&Picture);
            if (isFreehand(tool) && current) {
                current->AddPoint(QPoint(x, y));
                const DrawProps& props = state_.CurrentDrawProps();
                // Freehand regions are traced 1 pixel wide, matching the width they are given.
                canvas.setPen(qv::Pen{ToQColor(props.Color), tool == ToolRgn ? 1 : props.PenWidth});
                canvas.moveTo(RubberEnd.x(), RubberEnd.y());
                canvas.lineTo(x, y);
            } else {
                drawRubberBand(canvas, tool, GestureStart, RubberEnd);
                drawRubberBand(canvas, tool, GestureStart, QPoint(x, y));
            }
        } else if (isFreehand(tool) && current) {
            current->AddPoint(QPoint(x, y));
        }
        // RubberEnd keeps the last point, so the next move can erase this band or continue this
        // segment.
        RubberEnd = QPoint(x, y);
        pictureChanged();
        return;
    }

    // A missed press, or no current object, leaves nothing to drag.
    if (!current || DragHandle < 0)
        return;
    switch (DragHandle) {
    case HandleTopLeft:
        current->SetStartPoint(x, y);
        break;
    case HandleTop:
        current->StartY = y;
        break;
    // The box is stored as start and end corners, so the top-right handle moves EndX and StartY;
    // the bottom-left handle does the reverse.
    case HandleTopRight:
        current->EndX = x;
        current->StartY = y;
        break;
    case HandleRight:
        current->EndX = x;
        break;
    case HandleBottomRight:
        current->SetEndPoint(x, y);
        break;
    case HandleBottom:
        current->EndY = y;
        break;
    case HandleBottomLeft:
        current->StartX = x;
        current->EndY = y;
        break;
    case HandleLeft:
        current->StartX = x;
        break;
    default: {
        // Held at the edge, the object stays under the point where it was taken.
        const QPoint step = LimitMove(*current, QPoint(x, y) - LastMouse, Background.size());
        current->MoveBy(step.x(), step.y());
        LastMouse += step;
        break;
    }
    }
    // Makes MouseUp mark the document as changed.
    moved_ = true;
    current->BuildRegion();
    Redraw();
}

// A treatment is hit inside either of its two boxes, edges included. Pen shapes, ellipse regions
// and freehand regions are tested by their shape with HitTest; all other objects, rectangle
// regions among them, are tested by their start-to-end box.
bool TPainSheetModel::underPoint(TPainGraphic& graphic, int x, int y) const {
    if (auto* tens = dynamic_cast<TPainTNS*>(&graphic))
        return tens->StartEndRect().ContainsInclusive(x, y) ||
               tens->SecondBox().ContainsInclusive(x, y);
    const bool byShape =
        dynamic_cast<TPainPen*>(&graphic) || dynamic_cast<TPainPenRect*>(&graphic) ||
        dynamic_cast<TPainPenEllipse*>(&graphic) || dynamic_cast<TPainPenLine*>(&graphic) ||
        dynamic_cast<TPainPenArrow*>(&graphic) || dynamic_cast<TPainRgnEllipse*>(&graphic) ||
        (dynamic_cast<TPainRgn*>(&graphic) && !dynamic_cast<TPainRgnRect*>(&graphic));
    if (!byShape)
        return graphic.StartEndRect().ContainsInclusive(x, y);
    // Hovering must not change the selection.
    const bool selected = graphic.Selected;
    // HitTest can change Selected, so the flag is saved before the test and restored after it.
    const bool hit = graphic.HitTest(x, y);
    graphic.Selected = selected;
    return hit;
}

// The hint is cleared first, so moving off an object leaves none showing. The first visible,
// undeleted object under the point in Graphics order sets the cursor: NoDrop when it is read-only,
// Hand otherwise, and the tool cursor when there is none. Over a handle of the selected, editable
// current object, the cursor follows the kind of handle, and the object's hint is shown when hints
// are switched on.
void TPainSheetModel::hover(int x, int y) {
    if (view_)
        view_->ShowHint(QString());
    HoverHint.clear();
    HoverCursor = TSheetCursor::Tool;
    for (const auto& g : Graphics) {
        if (!g->Visible || g->Deleted || !underPoint(*g, x, y))
            continue;
        HoverCursor = g->ReadOnly ? TSheetCursor::NoDrop : TSheetCursor::Hand;
        break;
    }
    TPainGraphic* current = state_.CurrentGraphic();
    if (current && current->Selected && !current->ReadOnly) {
        const int handle = current->HandleAt(x, y);
        if (handle != HandleNone) {
            // Joined when shown rather than for every object a document brings.
            current->UpdateHint();
            if (state_.ShowObjectHints() && !current->HintText.isEmpty())
                HoverHint = current->HintText;
            switch (handle) {
            case HandleTop:
            case HandleBottom:
                HoverCursor = TSheetCursor::SizeNS;
                break;
            case HandleRight:
            case HandleLeft:
                HoverCursor = TSheetCursor::SizeWE;
                break;
            case HandleBody:
            case HandleSecondElectrode:
                HoverCursor = TSheetCursor::Hand;
                break;
            // Corner handles resize both ways at once, hence the four-way cursor.
            default:
                HoverCursor = TSheetCursor::SizeAll;
                break;
            }
        }
    }
    if (view_) {
        view_->SetPictureCursor(HoverCursor);
        if (!HoverHint.isEmpty())
            view_->ShowHint(HoverHint);
    }
}

// A freehand pen or region with fewer than 4 points is too small. So is a shape released less than
// 10 pixels from the press on both axes: a press at (100,100) and a release at (108,95) give
// distances of 8 and 5 and are discarded, while a release at (112,95) is kept. Other objects are
// never too small.
bool TPainSheetModel::tooSmall(const TPainGraphic& graphic, int x, int y) const {
    if (isFreehand(graphic.Typ) &&
        (dynamic_cast<const TPainPen*>(&graphic) || dynamic_cast<const TPainRgn*>(&graphic)))
        return graphic.PointCount() < 4;
    if (graphic.Typ >= ToolPenRect && graphic.Typ <= ToolRgnEllipse)
        return std::abs(x - GestureStart.x()) < 10 && std::abs(y - GestureStart.y()) < 10;
    return false;
}

// Removes the last entry of Graphics; MouseUp uses it to discard an object that was just drawn too
// small.
void TPainSheetModel::removeLast() {
    if (!Graphics.empty())
        Graphics.pop_back();
}

// Cursor confinement is released first. The text tool only selects and rebuilds its object. A
// needle that is current and editable is dropped, whatever the tool, and the user is told when its
// point is already taken. A click-placed object becomes the only selection. A drawing is finished,
// or a lasso selection is made. Finally any drag marks the document as changed, and the drag state
// is reset.
void TPainSheetModel::MouseUp(int x, int y) {
    resolveBounds();
    if (view_)
        view_->ConfineCursor(false);
    const int tool = state_.CurrentTool();
    TPainGraphic* current = state_.CurrentGraphic();

    if (tool == ToolText) {
        Drawing = false;
        if (current) {
            current->Selected = true;
            current->BuildRegion();
        }
        Redraw();
        return;
    }
    if (auto* needle = dynamic_cast<TPainNeedle*>(current); needle && !needle->ReadOnly) {
        if (!needle->Drop())
            state_.User().Tell(TPainNeedle::DuplicateDropMessage());
        Redraw();
    }
    if (ClickPlaced) {
        ClickPlaced = false;
        DeselectAll();
        if (current)
            current->Selected = true;
        Redraw();
        return;
    }
    if (Drawing) {
        Drawing = false;
        if (tool == ToolLasso) {
            lassoSelect(GestureStart, QPoint(x, y));
            state_.SetCurrentGraphic(nullptr);
            Redraw();
        } else if (current) {
            current->SetEndPoint(x, y);
            current->BuildRegion();
            // A discarded object leaves no current object and no drag, and it does not mark the
            // document as changed.
            if (tooSmall(*current, x, y)) {
                removeLast();
                state_.SetCurrentGraphic(nullptr);
                DragHandle = HandleNone;
                Redraw();
                return;
            }
            state_.SetDocumentChanged();
            current->Selected = true;
            Redraw();
        }
    }
    if (moved_)
        state_.SetDocumentChanged();
    moved_ = false;
    DragHandle = HandleNone;
}

// The band is normalised, so it may be dragged in any direction; hidden, deleted and read-only
// objects are skipped. Each kind has its own test: freehand pens need any point inside, lines and
// arrows either end, texts and needles their box touching the band, treatments either box, and the
// others their region. Selections made earlier stay as they are, except on freehand pens, which
// are deselected first. An exception on one object is told to the user and the loop goes on.
void TPainSheetModel::lassoSelect(const QPoint& from, const QPoint& to) {
    const TRect lasso = NormalizeRect({from.x(), from.y(), to.x(), to.y()});
    // A QRect built from two points includes both corners, so an object touching the band's edge
    // counts as inside.
    const QRect area(QPoint(lasso.Left, lasso.Top), QPoint(lasso.Right, lasso.Bottom));
    const auto boxHits = [&](const TRect& box) {
        const TRect b = NormalizeRect(box);
        return QRect(QPoint(b.Left, b.Top), QPoint(b.Right, b.Bottom)).intersects(area);
    };
    for (const auto& g : Graphics) {
        if (!g->Visible || g->Deleted || g->ReadOnly)
            continue;
        try {
            if (dynamic_cast<TPainPen*>(g.get())) {
                g->Deselect();
                for (const QPoint& p : g->Points)
                    if (area.contains(p)) {
                        g->Selected = true;
                        break;
                    }
            } else if (dynamic_cast<TPainPenLine*>(g.get()) ||
                       dynamic_cast<TPainPenArrow*>(g.get())) {
                if (area.contains(QPoint(g->StartX, g->StartY)) ||
                    area.contains(QPoint(g->EndX, g->EndY)))
                    g->Selected = true;
            } else if (dynamic_cast<TPainText*>(g.get()) || dynamic_cast<TPainNeedle*>(g.get())) {
                if (boxHits(g->StartEndRect()))
                    g->Selected = true;
            } else if (auto* tens = dynamic_cast<TPainTNS*>(g.get())) {
                if (boxHits(tens->StartEndRect()) || boxHits(tens->SecondBox()))
                    g->Selected = true;
            } else if (g->Region && g->Region->intersectsRect(area)) {
                g->Selected = true;
            }
        } catch (const std::exception& error) {
            state_.User().Tell(QString::fromUtf8(error.what()));
        }
    }
}
