/*
 * The chart-selection object keeps three cascading indexes into the catalogue. Changing the
 * organisation resets the graph type to 0, and changing the graph type resets the age range to 0.
 * The list getters return the names of the current level, or no list when the parent index is out
 * of range. Apply runs ApplySelection inside captureStatus, so its errors come back as a status.
 */
#include "growthchart/app/XGraphAttributes.h"

#include "growthchart/app/GraphCatalogue.h"
#include "growthchart/app/GraphX.h"

namespace {
// The names of a catalogue list, or no collection at all (count 0).
template <typename Item>
class TXTemplateItemList : public TXBase, public virtual ITXTemplateItemList {
public:
    explicit TXTemplateItemList(TGraphCatalogueList<Item>* list) : list_(list) {}
    // With no list, every index is reported out of bounds. With a list, the index goes straight to
    // At.
    qv::Status Name(int index, QString& name) override {
        return qv::captureStatus([&] {
            if (!list_)
                throw EGraphCatalogue(QString("List index out of bounds (%1)").arg(index));
            name = list_->At(index)->Name();
        });
    }
    qv::Status Count(int& count) override {
        count = list_ ? list_->Count() : 0;
        return qv::Status::ok();
    }

private:
    TGraphCatalogueList<Item>* list_;
};

template <typename Item> qv::ComPtr<ITXTemplateItemList> names(TGraphCatalogueList<Item>* l) {
    return qv::ComPtr<ITXTemplateItemList>(new TXTemplateItemList<Item>(l));
}
} // namespace

TXGraphAttributes::TXGraphAttributes(TGraphX* host, TGraphOrganisationsFile& catalogue)
    : TXCustomObject(nullptr), host_(host), catalogue_(catalogue) {
    if (!host)
        throw Exception("No owner ActiveX graph control for GraphAttributes");
}

qv::Status TXGraphAttributes::Organisations(qv::ComPtr<ITXTemplateItemList>& list) {
    list = names(&catalogue_.Groupes());
    return qv::Status::ok();
}

qv::Status TXGraphAttributes::get_OrganisationIndex(int& index) {
    index = organisation_;
    return qv::Status::ok();
}

// The graph type resets only on an actual change. Going from organisation 0 with graph type 3 and
// age range 2 to organisation 1 gives graph type 0, but the age range stays 2, because ageRange_
// resets only through put_GraphTypeIndex.
qv::Status TXGraphAttributes::put_OrganisationIndex(int index) {
    if (index != organisation_)
        graphType_ = 0;
    organisation_ = index;
    return qv::Status::ok();
}

qv::Status TXGraphAttributes::GraphTypes(qv::ComPtr<ITXTemplateItemList>& list) {
    auto& groupes = catalogue_.Groupes();
    list = organisation_ >= 0 && organisation_ < groupes.Count()
               ? names(&groupes.At(organisation_)->GraphTypes())
               : qv::ComPtr<ITXTemplateItemList>();
    return qv::Status::ok();
}

qv::Status TXGraphAttributes::get_GraphTypeIndex(int& index) {
    index = graphType_;
    return qv::Status::ok();
}

qv::Status TXGraphAttributes::put_GraphTypeIndex(int index) {
    if (index != graphType_)
        ageRange_ = 0;
    graphType_ = index;
    return qv::Status::ok();
}

qv::Status TXGraphAttributes::AgeRanges(qv::ComPtr<ITXTemplateItemList>& list) {
    // The list is cleared first, so either early exit leaves no list.
    list = {};
    auto& groupes = catalogue_.Groupes();
    if (organisation_ < 0 || organisation_ >= groupes.Count())
        return qv::Status::ok();
    auto& types = groupes.At(organisation_)->GraphTypes();
    if (graphType_ >= 0 && graphType_ < types.Count())
        list = names(&types.At(graphType_)->AgeRanges());
    return qv::Status::ok();
}

qv::Status TXGraphAttributes::get_AgeRangeIndex(int& index) {
    index = ageRange_;
    return qv::Status::ok();
}

qv::Status TXGraphAttributes::put_AgeRangeIndex(int index) {
    ageRange_ = index;
    return qv::Status::ok();
}

qv::Status TXGraphAttributes::Apply() {
    return qv::captureStatus([this] { ApplySelection(); });
}

// Each empty level ends the call without switching the host's chart. Otherwise the stored indexes
// pick the items through At.
void TXGraphAttributes::ApplySelection() {
    auto& groupes = catalogue_.Groupes();
    if (groupes.Count() == 0)
        return;
    auto& types = groupes.At(organisation_)->GraphTypes();
    if (types.Count() == 0)
        return;
    auto& ranges = types.At(graphType_)->AgeRanges();
    if (ranges.Count() == 0)
        return;
    host_->SwitchGraph(ranges.At(ageRange_)->GraphResource());
}
