#pragma once
// The chart-selection object: three indexes into the catalogue (organisation, graph type, age
// range) and Apply, which shows the selected age range's chart in the host keeping the data.
// Its operations return a status instead of raising.
#include "growthchart/app/XBase.h"

#include <QString>

class TGraphOrganisationsFile;
class TGraphX;
template <typename Item> class TGraphCatalogueList;

// A list of names from the catalogue: the name of item i and the count.
class ITXTemplateItemList : public virtual qv::IDispatch {
public:
    static constexpr const char* IID = "{31D7D084-3915-11D3-8463-00C058080449}";
    virtual qv::Status Name(int index, QString& name) = 0;
    virtual qv::Status Count(int& count) = 0;
};

class ITXGraphAttributes : public virtual ITXObject {
public:
    static constexpr const char* IID = "{DBF5CD00-384E-11D3-8463-00C058080449}";
    virtual qv::Status Organisations(qv::ComPtr<ITXTemplateItemList>& list) = 0;
    virtual qv::Status get_OrganisationIndex(int& index) = 0;
    virtual qv::Status put_OrganisationIndex(int index) = 0;
    // None when the current organisation does not exist.
    virtual qv::Status GraphTypes(qv::ComPtr<ITXTemplateItemList>& list) = 0;
    virtual qv::Status get_GraphTypeIndex(int& index) = 0;
    virtual qv::Status put_GraphTypeIndex(int index) = 0;
    // None when the current graph type does not exist.
    virtual qv::Status AgeRanges(qv::ComPtr<ITXTemplateItemList>& list) = 0;
    virtual qv::Status get_AgeRangeIndex(int& index) = 0;
    virtual qv::Status put_AgeRangeIndex(int index) = 0;
    virtual qv::Status Apply() = 0;
};

class TXGraphAttributes : public TXCustomObject, public virtual ITXGraphAttributes {
public:
    // Throws Exception "No owner ActiveX graph control for GraphAttributes" without a host.
    TXGraphAttributes(TGraphX* host, TGraphOrganisationsFile& catalogue);

    qv::Status Organisations(qv::ComPtr<ITXTemplateItemList>& list) override;
    qv::Status get_OrganisationIndex(int& index) override;
    qv::Status put_OrganisationIndex(int index) override;
    qv::Status GraphTypes(qv::ComPtr<ITXTemplateItemList>& list) override;
    qv::Status get_GraphTypeIndex(int& index) override;
    qv::Status put_GraphTypeIndex(int index) override;
    qv::Status AgeRanges(qv::ComPtr<ITXTemplateItemList>& list) override;
    qv::Status get_AgeRangeIndex(int& index) override;
    qv::Status put_AgeRangeIndex(int index) override;
    qv::Status Apply() override;

    // The host's own use, raising on failure.
    void ApplySelection();

private:
    TGraphX* host_;
    TGraphOrganisationsFile& catalogue_;
    int organisation_ = 0;
    int graphType_ = 0;
    int ageRange_ = 0;
};
