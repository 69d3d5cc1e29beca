#pragma once
// A child health care page with a child's data, as the tests of its pages fill it: the child,
// its visits, one data change as the host announces it, and the page drawn.
#include "TestChartForms.h"
#include "growthchart/app/GExLinkedText.h"
#include "growthchart/engine/chart/GExGraph.h"
#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/patient/GExData.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace bvctest {

const QDate birth(2024, 1, 1);

struct Visit {
    int days; // of age
    double height, weight, headCirc;
};

struct Child {
    bool male = true;
    int gaWeeks = 0; // 0: left empty
    int gaDays = 0;
    bool correctedAgeCurve = true;
    QList<Visit> visits;
    double motherHeight = -1; // below 0: left empty
    double fatherHeight = -1;
};

inline void setDate(TGExCustomField* field, const QDate& date) {
    field->setValue(qv::Variant::fromDateTime(QDateTime(date, QTime())));
}

// The page with the child's data, after one data change as the host announces it.
template <class Form> struct BvcPage {
    FailOnWarnings warnings;
    Form form;

    explicit BvcPage(const Child& child) { fill(child); }

    void fill(const Child& child) {
        TGExData* data = form.Data();
        data->Clear();
        TGExPatientData& patient = data->Patient();
        patient.FieldByKey(qv::Variant("IsMale"))->setAsBoolean(child.male);
        setDate(patient.FieldByKey(qv::Variant("BirthDate")), birth);
        if (child.gaWeeks)
            patient.FieldByKey(qv::Variant("GAWeeks"))->setAsInteger(child.gaWeeks);
        patient.FieldByKey(qv::Variant("GADays"))->setAsInteger(child.gaDays);
        patient.FieldByKey(qv::Variant("CorrectedAgeCurve"))->setAsBoolean(child.correctedAgeCurve);
        if (child.motherHeight >= 0)
            patient.FieldByKey(qv::Variant("MotherHeight"))->setAsFloat(child.motherHeight);
        if (child.fatherHeight >= 0)
            patient.FieldByKey(qv::Variant("FatherHeight"))->setAsFloat(child.fatherHeight);
        for (const Visit& v : child.visits) {
            TGExVisitData* visit = data->AddVisit();
            setDate(visit->Fixed("DateVisit"), birth.addDays(v.days));
            visit->FieldByKey(qv::Variant("Height"))->setAsFloat(v.height);
            visit->FieldByKey(qv::Variant("Weight"))->setAsFloat(v.weight);
            visit->FieldByKey(qv::Variant("HeadCirc"))->setAsFloat(v.headCirc);
        }
        data->notifyChanged();
    }

    TGExManager& manager() const { return *form.GraphManager(); }
    TGExData& data() const { return *form.Data(); }
    template <typename T> T* find(const char* name) const {
        T* object = qobject_cast<T*>(manager().FindByName(QString::fromLatin1(name)));
        EXPECT_NE(object, nullptr) << name;
        return object;
    }
    QString text(const char* name) const {
        auto* object = find<TGExLinkedTextObject>(name);
        return object ? object->ResolvedText().join('\n') : QString();
    }
    int correctedVisits() const {
        int n = 0;
        for (int i = 0; i < data().Visits().Count(); ++i) {
            const TGExCustomField* flag =
                data().Visits().Item(i)->Field(qv::Variant("IsCorrectedAgeVisit"));
            n += flag && !flag->IsNull() && flag->AsBoolean();
        }
        return n;
    }
    // The page at px pixels per millimetre.
    QImage paint(int px) const {
        QImage image(int(manager().PageSizeX()) * px, int(manager().PageSizeY()) * px,
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        manager().Print(painter, TGExManager::gpsFitToPage | TGExManager::gpsKeepProportion);
        return image;
    }
    // A value point of a chart in page pixels.
    QPoint at(const char* chart, double x, double y, int px) const {
        const TGPoint mm = find<TGExGenericGraphObject>(chart)->ValuesTo(nullptr, x, y);
        return QPoint(int(std::lround(double(mm.X) * px)), int(std::lround(double(mm.Y) * px)));
    }
};

} // namespace bvctest
