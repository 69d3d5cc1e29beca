#pragma once
// Sheets that show several chart pages side by side on one page, all with the same data, and
// the A3 landscape sheet of the child health care charts 0-2 years (left) and 2-7 years (right).
#include "growthchart/app/CustomGraphForm.h"

#include <memory>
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

protected:
    // Loads the stored sheet NAME and makes the pages of those classes, side by side.
    TFormMultiGraph(QWidget* owner, const QString& name, const QStringList& pageClasses);

private:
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
