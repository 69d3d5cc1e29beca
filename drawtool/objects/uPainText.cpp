/*
 * Lets a line of text be typed and drawn directly on the image. EditKey changes Text and
 * TextBeforeCaret together: the second is the part of Text before the caret, so its length is the
 * caret index. BuildRegion then measures both with cached font metrics to set the end point and
 * the caret. Paint draws an optional shadow and then the text through one of two render paths.
 */
#include "drawtool/objects/uPainText.h"

#include "drawtool/render/uRenderMode.h"
#include "platform/Canvas.h"
#include "platform/Graphics.h"
#include "platform/VirtualKey.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>

namespace {

// The FontStyle bit flags are turned into the canvas font's booleans.
qv::Font canvasFont(const TPainGraphic& g) {
    qv::Font font;
    font.name = g.FontName;
    font.size = g.FontSize;
    font.bold = g.FontStyle & fsBold;
    font.italic = g.FontStyle & fsItalic;
    font.underline = g.FontStyle & fsUnderline;
    return font;
}

struct TextExtent {
    int advance;
    int height;
};

// The three style flags are packed as 1, 2 and 4, so equal keys mean the same font, style and
// text.
struct ExtentKey {
    QString name;
    int size;
    int style;
    QString text;
    bool operator==(const ExtentKey&) const = default;
};

size_t qHash(const ExtentKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.name, key.size, key.style, key.text);
}

// Measuring shapes the text, the bulk of reading a document's texts; documents repeat their
// fonts and often their texts, so extents are remembered by font and text.
TextExtent measured(const qv::Font& font, const QString& text) {
    // Each thread keeps its own table, so no locking is needed.
    static thread_local QHash<ExtentKey, TextExtent> known;
    ExtentKey key{font.name, font.size,
                  (font.bold ? 1 : 0) + (font.italic ? 2 : 0) + (font.underline ? 4 : 0), text};
    if (const auto it = known.constFind(key); it != known.cend())
        return *it;
    const QFontMetrics metrics(font.toQFont(qv::Bitmap::pixelsPerInch));
    const TextExtent extent{metrics.horizontalAdvance(text), metrics.height()};
    // Once the table reaches 4096 entries it is emptied completely rather than trimmed, which
    // bounds its size.
    if (known.size() >= 4096)
        known.clear();
    known.insert(std::move(key), extent);
    return extent;
}

} // namespace

bool IsTextEditKey(int key) {
    // Each pair is an inclusive range of key codes, and a key in any range is accepted.
    static const std::pair<int, int> ranges[] = {
        {0x08, 0x08}, {0x0D, 0x0D}, {0x1B, 0x1B}, {0x20, 0x21}, {0x23, 0x27},
        {0x2A, 0x2A}, {0x2D, 0x2D}, {0x2F, 0x39}, {0x3C, 0x3C}, {0x3E, 0x3E},
        {0x41, 0x5A}, {0x5C, 0x5C}, {0x5E, 0x69}, {0x7B, 0x7B}, {0x7D, 0x7D},
        {0x80, 0x8C}, {0xBB, 0xBC}, {0xBE, 0xBE}, {0xC0, 0xC0}, {0xDD, 0xDE},
    };
    for (const auto& [from, to] : ranges)
        if (key >= from && key <= to)
            return true;
    return false;
}

bool TPainText::Deselect() {
    // Editing stops and the caret is hidden before the base deselects; the base's result is
    // returned.
    Editing = false;
    if (Owner)
        Owner->HideCaret();
    return TPainGraphic::Deselect();
}

void TPainText::NudgeByKey(int key) {
    TPainGraphic::NudgeByKey(key);
    // The region is rebuilt so the end point and the caret follow the nudged start.
    BuildRegion();
}

void TPainText::SetText(const QString& text) {
    Text = text;
    // A prefix equal to the whole text puts the caret at the end.
    TextBeforeCaret = text;
}

void TPainText::BuildRegion() {
    const qv::Font font = canvasFont(*this);
    // The extra X gives the box a width even when the text is empty; an empty text gets the width
    // of one X.
    const TextExtent whole = measured(font, Text + QLatin1Char('X'));
    EndX = StartX + whole.advance;
    EndY = StartY + whole.height;
    LineHeight = whole.height;
    // The caret sits two pixels right of the text before it, and its height is the line height.
    CaretX = StartX + measured(font, TextBeforeCaret).advance + 2;
    if (!ReadOnly && Editing && Owner)
        Owner->ShowCaret(QRect(CaretX, StartY, 2, EndY - StartY));
}

void TPainText::Paint(QPainter* target) {
    PaintOnPageAndTarget(Owner, target, [&](QPainter& painter) {
        if (UseGdiPlus()) {
            qv::Graphics graphics(painter);
            graphics.setAntiAlias(true);
            const qv::GFont font(FontName, float(FontSize), FontStyle);
            // The shadow is drawn first, one pixel right and down, so the text covers it. The
            // Graphics path uses a fixed dark shadow colour, and the classic path uses black.
            if (Shadow)
                graphics.drawString(Text, font, qv::GBrush::solid(0xCC202020u),
                                    QPointF(StartX + 1, StartY + 1));
            graphics.drawString(Text, font, qv::GBrush::solid(ColorArgb), QPointF(StartX, StartY));
            return;
        }
        qv::Canvas canvas(painter);
        canvas.brush().style = qv::BrushStyle::Clear;
        canvas.setFont(canvasFont(*this));
        if (Shadow) {
            canvas.font().color = Qt::black;
            canvas.textOut(StartX + 1, StartY + 1, Text);
        }
        canvas.font().color = ToQColor(Color);
        canvas.textOut(StartX, StartY, Text);
    });
    DrawSelection(SelUnderline, false);
}

void TPainText::EditKey(int key, const QString& typed) {
    // Keys are ignored while the text is not being edited.
    if (!Editing)
        return;
    switch (key) {
    case qv::VK_BACK:
        // Backspace with the caret at the start does nothing. Text "abc" with prefix "ab" becomes
        // "ac" with prefix "a".
        if (!TextBeforeCaret.isEmpty()) {
            Text.remove(TextBeforeCaret.size() - 1, 1);
            TextBeforeCaret.chop(1);
        }
        break;
    case qv::VK_RETURN:
    case qv::VK_ESCAPE:
        // Return marks a change and Escape does not. Both return here without re-measuring, and
        // Escape keeps any edits already made.
        if (key == qv::VK_RETURN)
            MarkChanged();
        if (Owner) {
            Owner->HideCaret();
            Owner->EndTextEditing();
        }
        return;
    case qv::VK_END:
        TextBeforeCaret = Text;
        break;
    case qv::VK_HOME:
        TextBeforeCaret.clear();
        break;
    case qv::VK_LEFT:
        TextBeforeCaret.chop(1);
        break;
    case qv::VK_RIGHT:
        // At the end of the text this yields the whole text again, so the caret stays put.
        TextBeforeCaret = Text.left(TextBeforeCaret.size() + 1);
        break;
    case qv::VK_DELETE:
        // With the caret at the end there is no following character, and nothing is removed.
        Text.remove(TextBeforeCaret.size(), 1);
        break;
    default: {
        QString chars;
        // Characters that are not printable are dropped. Text "ac" with prefix "a" and typed "b"
        // becomes "abc" with prefix "ab".
        for (const QChar c : typed)
            if (c.isPrint())
                chars += c;
        Text.insert(TextBeforeCaret.size(), chars);
        TextBeforeCaret += chars;
        break;
    }
    }
    // Every key that reaches here, caret moves included, re-measures, marks a change and repaints.
    BuildRegion();
    MarkChanged();
    RepaintPage();
}

bool TPainText::IntersectsRect(const QRect& area) const {
    return BoxIntersects(StartEndRect(), area);
}
