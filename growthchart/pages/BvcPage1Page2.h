#pragma once
// Sheets that show several chart pages side by side on one page, all with the same data, and
// the A3 landscape sheet of the child health care charts 0-2 years (left) and 2-7 years (right).
#include "growthchart/app/CustomGraphForm.h"

#include <memory>
#include <optional>
#include <vector>

class TGExCustomData;
class TGExData;

class TFormMultiGraph : public TCustomGraphForm {
    Q_OBJECT
public:
    ~TFormMultiGraph() override;

    // The data the sheet and its pages show, none before the sheet is loaded.
    TGExData* Data() const;
    // The pages, left to right.
    TCustomGraphForm* Page(int index) const { return pages_.at(size_t(index)).get(); }
    int PageCount() const { return int(pages_.size()); }

    // Hints and mouse releases go to the page under the pointer, in that page's millimetres;
    // its point notifications are raised as the sheet's own.
    void GraphShowHint(QObject* sender, TGExGenericVisualObject* object, TGPointValue x,
                       TGPointValue y, QString& hint, bool& showHint) override;
    void GraphMouseUp(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                      TGPointValue x, TGPointValue y) override;

protected:
    // Loads the stored sheet NAME and makes the pages of those classes, side by side.
    TFormMultiGraph(QWidget* owner, const QString& name, const QStringList& pageClasses);

private:
    struct PagePosition {
        TCustomGraphForm* page;
        TGPointValue x, y;
    };
    // The page under a position relative to OBJECT (the page itself when none), and the
    // position on that page; none outside the sheet's main object.
    std::optional<PagePosition> pageAt(const TGExGenericVisualObject* object, TGPointValue x,
                                       TGPointValue y) const;
    void sheetDraw(QObject* sender, TGExManager* manager, TGExDrawEventType type);
    // Gives the pages the data the sheet shows when it is not the one they already show.
    void sheetDataChanged();

    std::vector<std::unique_ptr<TCustomGraphForm>> pages_;
    QPointer<TGExCustomData> seen_;
};

class TFormBvcPage1Page2 : public TFormMultiGraph {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TFormBvcPage1Page2(QWidget* owner = nullptr);
};
