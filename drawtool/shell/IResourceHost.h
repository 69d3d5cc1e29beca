#pragma once
// What the resource picker needs from the main window: the pages, the current symbol, the
// registration list and where to open. The main window implements it; tests use a double.
#include "drawtool/sheet/uLayer.h"
#include "platform/Bitmap.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

class TPainSheetModel;

class IResourceHost {
public:
    virtual ~IResourceHost() = default;

    // The document had no image when it was read and the first one is being chosen.
    virtual bool NewDocument() const = 0;

    // The same operations as the page host's (ISheetHost), so one override serves both: opens a
    // page and makes it the active one, or returns null after telling the user why.
    virtual TPainSheetModel* AddPainSheet(const QString& dllName, const QString& alias,
                                          int dllIndex, int typ) = 0;
    // The pages in tab order.
    virtual std::vector<TPainSheetModel*> Sheets() const = 0;
    virtual void ActivateSheet(TPainSheetModel* sheet) = 0;

    // The chosen symbol becomes the current one: new symbols take the file and identifier, the
    // symbol button shows the glyph and the symbol label the name.
    virtual void SetCurrentSymbol(const QString& dll, int index, const qv::Bitmap& glyph,
                                  const QString& alias) = 0;

    // What a registration made for a page opened from a picture file takes: the date shown in
    // the first status-bar field, the clinician of the run, and the registration selected in the
    // registration list (null when none is).
    virtual QString StatusDate() const = 0;
    virtual QString VGName() const = 0;
    virtual QString VGInit() const = 0;
    virtual const TLayer* SelectedLayer() const = 0;
    // The registration list shows the page's registrations and selects its current one.
    virtual void ReloadLayers(TPainSheetModel* sheet) = 0;

    // The tree groups last chosen, remembered for the run ("Standard" at first).
    virtual QString& ImageNode() = 0;
    virtual QString& SymbolNode() = 0;

    // Placement, in screen coordinates: the symbol tool button, and the top-left corner of the
    // main window's client area below its toolbar.
    virtual QRect SymbolButtonRect() const = 0;
    virtual QPoint ClientTopLeft() const = 0;
};
