#pragma once
// The program-wide state of the drawing tool as an image page sees it. The main window
// implements it; pages never reach the window any other way.
#include "drawtool/objects/uDrawProps.h"
#include "platform/Bitmap.h"

#include <QString>
#include <memory>

class IDrawUser;
class QWidget;
class TAkuTable;
class TPainGraphic;
struct TLayer;

class IDrawToolState {
public:
    virtual ~IDrawToolState() = default;

    virtual int CurrentTool() const = 0;
    virtual void SetCurrentTool(int tool) = 0;
    virtual const DrawProps& CurrentDrawProps() const = 0;
    // PainID of the registration that new objects join.
    virtual int CurrentLayerID() const = 0;
    virtual TPainGraphic* CurrentGraphic() const = 0;
    virtual void SetCurrentGraphic(TPainGraphic* graphic) = 0;

    // False while the document is being read: objects added then do not count as changes.
    virtual bool LoadFinished() const = 0;
    virtual void SetDocumentChanged() = 0;

    // The tool panel, delete and the z-order commands; the settings panel.
    virtual void ToggleButtonsAndActions(bool enable) = 0;
    virtual void ToggleProperties(bool enable) = 0;
    // The settings controls show the selected object's colour, alpha, width, line style, pattern
    // and font, and the current drawing settings take what they then show.
    virtual void ShowObjectSettings(const TPainGraphic& graphic) = 0;
    virtual void EnableRestore(bool enable) = 0;

    // Takes a new registration record into the list of all registrations and keeps it for the
    // run; returns the record to use.
    virtual TLayer* AdoptLayer(std::unique_ptr<TLayer> layer) = 0;
    // Repaints the registration list (selection marks of its rows).
    virtual void RefreshLayerList() = 0;

    // Needle controls of the tool panel.
    virtual int NeedleDirection() const = 0;
    virtual bool FreeNeedle() const = 0;
    virtual int NeedlePlace() const = 0;

    // The symbol a click with the symbol tool places.
    virtual QString CurrentSymbolDll() const = 0;
    virtual int CurrentSymbolIndex() const = 0;
    virtual void SetCurrentSymbol(const QString& dll, int index) = 0;
    virtual qv::Bitmap CurrentSymbolBitmap() const = 0;

    // "Informationstext objekt" is ticked.
    virtual bool ShowObjectHints() const = 0;
    // Null without the acupuncture resource file.
    virtual const TAkuTable* AkuTable() const = 0;
    // Property dialogs open centred on it.
    virtual QWidget* DialogParent() const = 0;
    // Questions and messages for the clinician.
    virtual IDrawUser& User() const = 0;
};

// The drawing settings `current` with what the selected object shows of its own: colour always,
// alpha unless it is a symbol, width and line style for pens, the pattern for regions, the font
// for objects with text. Treatment objects leave the rest alone.
DrawProps SettingsShownFor(DrawProps current, const TPainGraphic& graphic);
// Symbols take the colour but not the transparency of the settings; selecting one leaves the
// transparency as it is.
bool ShowsOwnAlpha(const TPainGraphic& graphic);
