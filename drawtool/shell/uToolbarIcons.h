#pragma once
// The pictures of the main window's toolbar, drawn as vectors so that they stay sharp at any
// pixel density, and a helper that keeps small resource glyphs crisp on high-DPI screens.
#include <QIcon>
#include <QImage>

enum class TToolbarIcon {
    SaveAndClose,
    AddImage,
    DelImage,
    SaveAs,
    Print,
    Serie,
    Layer,
    SendToBack,
    MoveBack,
    MoveForward,
    SendToFront,
    Undo,
    Delete,
    Properties,
};

QIcon ToolbarIcon(TToolbarIcon which);

// A bitmap glyph as an icon: at twice the density its pixels are doubled rather than smoothed.
QIcon CrispGlyph(const QImage& glyph);
