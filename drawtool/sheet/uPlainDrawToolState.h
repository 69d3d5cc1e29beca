/*
 * Implements IDrawToolState over public fields that each override reads or writes directly. A
 * caller sets the tool, settings, symbol, needle choices and answers before use, and then reads
 * back the flags a page raised. The defaults start with the select tool, loading finished, no
 * current object, everything enabled except restore, and hints shown.
 */
#pragma once
// The program-wide state held as plain values, for pages without a main window: the headless
// renderer and tools that read and write documents. It records what the page asked of it.
#include "drawtool/objects/uAkupunktur.h"
#include "drawtool/sheet/IDrawToolState.h"
#include "drawtool/sheet/uLayerStore.h"
#include "drawtool/sheet/uPlainDrawUser.h"

#include <vector>

class TPlainDrawToolState : public IDrawToolState {
public:
    int CurrentTool() const override { return tool; }
    void SetCurrentTool(int value) override { tool = value; }
    const DrawProps& CurrentDrawProps() const override { return props; }
    int CurrentLayerID() const override { return layerID; }
    TPainGraphic* CurrentGraphic() const override { return current; }
    void SetCurrentGraphic(TPainGraphic* graphic) override { current = graphic; }
    bool LoadFinished() const override { return loadFinished; }
    void SetDocumentChanged() override { documentChanged = true; }
    void ToggleButtonsAndActions(bool enable) override { buttonsEnabled = enable; }
    void ToggleProperties(bool enable) override { propertiesEnabled = enable; }
    void ShowObjectSettings(const TPainGraphic& graphic) override;
    void EnableRestore(bool enable) override { restoreEnabled = enable; }
    // The store owns the registration; the page keeps only the returned pointer.
    TLayer* AdoptLayer(std::unique_ptr<TLayer> layer) override {
        return layers.Adopt(std::move(layer));
    }
    // There is no list to refresh without a window.
    void RefreshLayerList() override {}
    int NeedleDirection() const override { return needleDirection; }
    bool FreeNeedle() const override { return freeNeedle; }
    int NeedlePlace() const override { return needlePlace; }
    QString CurrentSymbolDll() const override { return symbolDll; }
    int CurrentSymbolIndex() const override { return symbolIndex; }
    void SetCurrentSymbol(const QString& dll, int index) override {
        symbolDll = dll;
        symbolIndex = index;
    }
    qv::Bitmap CurrentSymbolBitmap() const override { return symbolBitmap; }
    bool ShowObjectHints() const override { return showHints; }
    const TAkuTable* AkuTable() const override { return akuTable; }
    // Dialogs get no parent widget.
    QWidget* DialogParent() const override { return nullptr; }
    IDrawUser& User() const override { return user; }

    TLayerStore layers;

    int tool = ToolSelect;
    DrawProps props;
    int layerID = 0;
    // Not owned. A page clears it in its destructor when it points at one of that page's objects.
    TPainGraphic* current = nullptr;
    // While this is false, AddGraphic neither marks changes nor redraws per object; true means
    // every added object counts as a change.
    bool loadFinished = true;
    bool documentChanged = false;
    bool buttonsEnabled = true;
    bool propertiesEnabled = true;
    bool restoreEnabled = false;
    int needleDirection = 0;
    bool freeNeedle = false;
    int needlePlace = 0;
    QString symbolDll;
    int symbolIndex = 0;
    qv::Bitmap symbolBitmap;
    bool showHints = true;
    const TAkuTable* akuTable = nullptr;
    // Mutable because the const User() override returns a non-const reference.
    mutable TPlainDrawUser user;
};
