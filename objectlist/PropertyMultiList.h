#pragma once

// The multi-list kind: a bundle of up to six owned lists, an object list and five number lists, each
// absent until prepared. Both forms hold and store the same.

#include "UniversalList.h"

#include <memory>

class TUniversalSaveList;

// Record marker behind the last list of a multi-list value.
constexpr std::uint8_t MultiListEndMarker = 26;
// How deep the object list of a multi-list value may nest its child lists.
constexpr int MultiListMaxTravikDepth = 16;

template <class Base> class TMultiListValueT : public Base
{
public:
    template <class... Args>
    explicit TMultiListValueT(Args&&... args)
        : Base(std::forward<Args>(args)...)
    {}
    ~TMultiListValueT() override;

    // The lists; nullptr until prepared.
    TUniversalList* Value_Travik() const { return FValue_Travik.get(); }
    TIntegerList* Value_IntegerList() const { return FValue_IntegerList.get(); }
    TIntegerList2D* Value_IntegerList2D() const { return FValue_IntegerList2D.get(); }
    TDoubleList* Value_DoubleList() const { return FValue_DoubleList.get(); }
    TDoubleList2D* Value_DoubleList2D() const { return FValue_DoubleList2D.get(); }
    TIntegerDoubleList* Value_IntegerDoubleList() const { return FValue_IntegerDoubleList.get(); }

    // Each answers the list, creating it when absent; an existing list is answered unchanged.
    TUniversalList* PrepareTravik();
    TIntegerList* PrepareIntegerList();
    TIntegerList2D* PrepareIntegerList2D(int CountOfCol);
    TDoubleList* PrepareDoubleList();
    TDoubleList2D* PrepareDoubleList2D(int CountOfCol);
    TIntegerDoubleList* PrepareIntegerDoubleList();

    // Resets the status of every object of the object list, with its properties.
    void MultiListPropValuesResetStatus();

    void ResetStatus(bool Reset_Without_TableValues, bool ResetMultiListPropValues) override;
    QString GetValueAsString() const override;

protected:
    int ValueSaveSize() const override;
    void SaveValue(TMemoryStream& Stream, int Version) const override;
    void LoadValue(TMemoryStream& Stream, int Version) override;
    // Empties every held list, then copies every list the source holds.
    void CopyLists(const TMultiListValueT& Source);

    std::unique_ptr<TUniversalList> FValue_Travik;
    std::unique_ptr<TIntegerList> FValue_IntegerList;
    std::unique_ptr<TIntegerList2D> FValue_IntegerList2D;
    std::unique_ptr<TDoubleList> FValue_DoubleList;
    std::unique_ptr<TDoubleList2D> FValue_DoubleList2D;
    std::unique_ptr<TIntegerDoubleList> FValue_IntegerDoubleList;
};

class TPr_MultiList : public TMultiListValueT<TPropertyObject>
{
public:
    TPr_MultiList(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_);
    void Assign(const TPropertyObject* Source) override;
};

class TPr_MultiList_Short : public TMultiListValueT<TPropertyObject_Short>
{
public:
    TPr_MultiList_Short(TPropertyObject* SourceProperty_, TUniversalObject* ParentObject_);
    // The object list as a save list: an object list of another class is replaced by a new, empty
    // save list.
    TUniversalSaveList* PrepareUniSaveList();
    void SetStandardValue() override {}
    void Assign(const TPropertyObject_Short* Source) override;
};
