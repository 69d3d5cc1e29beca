#pragma once
// The base of the school health care chart pages (ages 5 to 18): the references file every
// reference of the page reads, the ages of the visits, the sex box and the footer.
#include "growthchart/pages/GrowthChartPage.h"

class TMainGraphSchool : public TGrowthChartPage {
    Q_OBJECT
public:
    static inline const QString kReferencesFile =
        QStringLiteral("C:\\TEMP\\GrowthChartSESchool_Swe.ref");

    explicit TMainGraphSchool(QWidget* owner = nullptr);

protected:
    // Loads the stored page NAME with the school references file and tells the page's
    // listeners of its data.
    void CreatePage(const QString& name);
    // Each visit's age in years from its date and the birth date ("CA").
    static void UpdateAges(TGExData& data);
    // Showing the page tells its listeners again.
    void showEvent(QShowEvent* event) override;

private:
    void notifyData();
};
