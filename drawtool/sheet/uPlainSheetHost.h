/*
 * Opens pages through TPainSheetModel::Open and owns them in `pages` in opening order. Sheets
 * hands out non-owning pointers in that order, and User passes the state's user through.
 */
#pragma once
// Pages kept in a plain list, for reading, rendering and writing documents without a window.
#include "drawtool/sheet/uSheetDocument.h"

#include <memory>
#include <vector>

class TPlainSheetHost : public ISheetHost {
public:
    explicit TPlainSheetHost(IDrawToolState& state) : state_(state) {}

    TPainSheetModel* AddPainSheet(const QString& dllName, const QString& alias, int dllIndex,
                                  int typ) override {
        auto sheet = TPainSheetModel::Open(state_, dllName, alias, dllIndex, typ);
        // A failed open adds nothing and returns null, so the reader keeps that image's element
        // unchanged.
        if (!sheet)
            return nullptr;
        pages.push_back(std::move(sheet));
        return pages.back().get();
    }
    std::vector<TPainSheetModel*> Sheets() const override {
        std::vector<TPainSheetModel*> list;
        for (const auto& page : pages)
            list.push_back(page.get());
        return list;
    }
    IDrawUser& User() const override { return state_.User(); }

    std::vector<std::unique_ptr<TPainSheetModel>> pages;

private:
    // The host holds a reference, so the state must outlive it.
    IDrawToolState& state_;
};
