/*
 * Implements the multi-list property value, one template over both the long and the short property
 * class, holding one object list and five number lists. Each list is created by its Prepare method
 * on first demand, so a null pointer means the value has no such list, and saving, sizing and
 * copying skip it. Saving writes the existing lists in a fixed order and closes with an end
 * marker; loading tests for them in the same order by their leading marker bytes. The concrete
 * classes add construction, type-checked assignment and, for the short one, a special kind of
 * object list.
 */
#include "PropertyMultiList.h"

#include "ListImage.h"
#include "PropertyNesting.h"
#include "StreamText.h"
#include "UniversalSaveList.h"

#include <limits>

using namespace UniObject;

namespace {
// Where the object list of a multi-list value starts counting its depth, so that it and its child
// lists stay within MultiListMaxTravikDepth levels.
constexpr int TravikStartDepth = ListImage::MaxListDepth - MultiListMaxTravikDepth;

// LoadValue has already consumed the marker byte that identified the list, so reading goes on with
// the body.
template <class List> void ReadNumberList(TMemoryStream& Stream, List& Target)
{
    Target.Clear();
    Target.ReadBody(Stream);
}

void ReadTravik(TMemoryStream& Stream, TUniversalList& Travik, int Version)
{
    // Compared again in the handler: a different count there means that a message appeared during
    // this read.
    const unsigned errorsBefore = ShownErrorCount();
    try {
        ListImage::ReadListRecord(Stream, Travik, Version, TravikStartDepth);
    } catch (const ETravikError& e) {
        // A failure the object list has shown already passes on as a library error, which the
        // property-list readers do not show again; any other must still be shown.
        if (ShownErrorCount() != errorsBefore)
            throw;
        throw EStreamError(e.Message());
    }
}
} // namespace

// Defined after the includes above because unique_ptr needs the complete list types to delete
// them.
template <class Base> TMultiListValueT<Base>::~TMultiListValueT() = default;

// The value keeps ownership of the returned list. An existing list comes back with its contents,
// so a caller that needs it empty must clear it, as LoadValue does.
template <class Base> TUniversalList* TMultiListValueT<Base>::PrepareTravik()
{
    if (!FValue_Travik)
        FValue_Travik = std::make_unique<TUniversalList>(nullptr);
    return FValue_Travik.get();
}

template <class Base> TIntegerList* TMultiListValueT<Base>::PrepareIntegerList()
{
    if (!FValue_IntegerList)
        FValue_IntegerList = std::make_unique<TIntegerList>();
    return FValue_IntegerList.get();
}

// CountOfCol counts only when the list is created: after a first call with 3, a call with 5 still
// returns the list made with 3.
template <class Base> TIntegerList2D* TMultiListValueT<Base>::PrepareIntegerList2D(int CountOfCol)
{
    if (!FValue_IntegerList2D)
        FValue_IntegerList2D = std::make_unique<TIntegerList2D>(CountOfCol);
    return FValue_IntegerList2D.get();
}

template <class Base> TDoubleList* TMultiListValueT<Base>::PrepareDoubleList()
{
    if (!FValue_DoubleList)
        FValue_DoubleList = std::make_unique<TDoubleList>();
    return FValue_DoubleList.get();
}

template <class Base> TDoubleList2D* TMultiListValueT<Base>::PrepareDoubleList2D(int CountOfCol)
{
    if (!FValue_DoubleList2D)
        FValue_DoubleList2D = std::make_unique<TDoubleList2D>(CountOfCol);
    return FValue_DoubleList2D.get();
}

template <class Base> TIntegerDoubleList* TMultiListValueT<Base>::PrepareIntegerDoubleList()
{
    if (!FValue_IntegerDoubleList)
        FValue_IntegerDoubleList = std::make_unique<TIntegerDoubleList>();
    return FValue_IntegerDoubleList.get();
}

// Only the object list is walked; the number lists take no part in the reset.
template <class Base> void TMultiListValueT<Base>::MultiListPropValuesResetStatus()
{
    if (!FValue_Travik)
        return;
    FValue_Travik->SearchObjectBy(
        [](const TUniversalObject* Item) {
            // The walk hands out the list's own objects; resetting their status is what it is for.
            const_cast<TUniversalObject*>(Item)->ResetStatus(true);
            // Answering false means "no match", so the search runs on to the next object instead
            // of ending at the first.
            return false;
        },
        false);
}

template <class Base>
void TMultiListValueT<Base>::ResetStatus(bool Reset_Without_TableValues, bool ResetMultiListPropValues)
{
    Base::ResetStatus(Reset_Without_TableValues, ResetMultiListPropValues);
    if (ResetMultiListPropValues)
        MultiListPropValuesResetStatus();
}

template <class Base> QString TMultiListValueT<Base>::GetValueAsString() const
{
    QString text = QStringLiteral("Multiliste");
    this->DoGetValueAsString(text);
    return text;
}

// The sizes are added in 64 bits and capped at 2147483647 - 1024 = 2147482623, so the int result
// cannot wrap and a caller can still add up to 1024 to it. Two lists of 1500000000 bytes each sum
// to 3000000000 and are reported as 2147482623.
template <class Base> int TMultiListValueT<Base>::ValueSaveSize() const
{
    qint64 size = 0;
    if (FValue_Travik)
        size += FValue_Travik->GetSaveSize();
    if (FValue_IntegerList)
        size += FValue_IntegerList->GetSaveSize();
    if (FValue_IntegerList2D)
        size += FValue_IntegerList2D->GetSaveSize();
    if (FValue_DoubleList)
        size += FValue_DoubleList->GetSaveSize();
    if (FValue_DoubleList2D)
        size += FValue_DoubleList2D->GetSaveSize();
    if (FValue_IntegerDoubleList)
        size += FValue_IntegerDoubleList->GetSaveSize();
    return static_cast<int>(std::min<qint64>(size, std::numeric_limits<int>::max() - 1024));
}

template <class Base> void TMultiListValueT<Base>::SaveValue(TMemoryStream& Stream, int Version) const
{
    // The scope object lives until the method is left, also by an exception, and so spans the
    // writing of every nested list. LoadValue passes false instead.
    TValueNestingScope nesting(true);
    // Readers recognise the lists only in this order.
    if (FValue_Travik)
        ListImage::WriteListRecord(Stream, *FValue_Travik, Version, TravikStartDepth);
    if (FValue_IntegerList)
        FValue_IntegerList->SaveTo_MemoryStream(Stream, false);
    if (FValue_IntegerList2D)
        FValue_IntegerList2D->SaveTo_MemoryStream(Stream, false);
    if (FValue_DoubleList)
        FValue_DoubleList->SaveTo_MemoryStream(Stream, false);
    if (FValue_DoubleList2D)
        FValue_DoubleList2D->SaveTo_MemoryStream(Stream, false);
    if (FValue_IntegerDoubleList)
        FValue_IntegerDoubleList->SaveTo_MemoryStream(Stream, false);
    // Written even when no list exists; LoadValue needs it to know that the value is complete.
    Stream.WriteByte(MultiListEndMarker);
}

// The variable marker always holds the next unread item's first byte. A test that fails leaves it
// for the tests below; one that succeeds reads its list and fetches the following byte. With an
// integer list and a double list stored, the 2D test between them is simply passed over. A
// repeated list matches none of the remaining tests and ends in the format error. Lists absent
// from the stream are not touched.
template <class Base> void TMultiListValueT<Base>::LoadValue(TMemoryStream& Stream, int Version)
{
    TValueNestingScope nesting(false);
    std::uint8_t marker = Stream.ReadByte();
    if (marker == ListImage::imListStart) {
        PrepareTravik()->Clear();
        ReadTravik(Stream, *FValue_Travik, Version);
        marker = Stream.ReadByte();
    }
    if (marker == nlmIntegerList) {
        ReadNumberList(Stream, *PrepareIntegerList());
        marker = Stream.ReadByte();
    }
    if (marker == nlmIntegerList2D) {
        ReadNumberList(Stream, *PrepareIntegerList2D(1));
        marker = Stream.ReadByte();
    }
    if (marker == nlmDoubleList) {
        ReadNumberList(Stream, *PrepareDoubleList());
        marker = Stream.ReadByte();
    }
    if (marker == nlmDoubleList2D) {
        ReadNumberList(Stream, *PrepareDoubleList2D(1));
        marker = Stream.ReadByte();
    }
    if (marker == nlmIntegerDoubleList) {
        ReadNumberList(Stream, *PrepareIntegerDoubleList());
        marker = Stream.ReadByte();
    }
    // Anything else here is a list out of order or damage: what follows could not be found.
    if (marker != MultiListEndMarker)
        RaiseStreamFormatError();
}

// Copying a value to itself must stop first, as the clearing below would empty the source too.
// Lists that the source lacks end up empty but stay allocated.
template <class Base> void TMultiListValueT<Base>::CopyLists(const TMultiListValueT& Source)
{
    if (&Source == this)
        return;
    if (FValue_Travik)
        FValue_Travik->Clear();
    if (FValue_IntegerList)
        FValue_IntegerList->Clear();
    if (FValue_IntegerList2D)
        FValue_IntegerList2D->Clear();
    if (FValue_DoubleList)
        FValue_DoubleList->Clear();
    if (FValue_DoubleList2D)
        FValue_DoubleList2D->Clear();
    if (FValue_IntegerDoubleList)
        FValue_IntegerDoubleList->Clear();
    if (Source.FValue_Travik)
        PrepareTravik()->Assign(Source.FValue_Travik.get(), false, true, 0, false);
    if (Source.FValue_IntegerList)
        PrepareIntegerList()->Assign(Source.FValue_IntegerList.get());
    // The source's column count is used if the target list has to be created here.
    if (Source.FValue_IntegerList2D)
        PrepareIntegerList2D(Source.FValue_IntegerList2D->ColCount())
            ->Assign(Source.FValue_IntegerList2D.get());
    if (Source.FValue_DoubleList)
        PrepareDoubleList()->Assign(Source.FValue_DoubleList.get());
    if (Source.FValue_DoubleList2D)
        PrepareDoubleList2D(Source.FValue_DoubleList2D->ColCount())->Assign(Source.FValue_DoubleList2D.get());
    if (Source.FValue_IntegerDoubleList)
        PrepareIntegerDoubleList()->Assign(Source.FValue_IntegerDoubleList.get());
}

// The member definitions are in this .cpp, so other units link against these two instantiations; a
// further Base would need its own line.
template class TMultiListValueT<TPropertyObject>;
template class TMultiListValueT<TPropertyObject_Short>;

TPr_MultiList::TPr_MultiList(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_)
    : TMultiListValueT(ID_, Name_, ParentObject_, pkMultilist)
{}

void TPr_MultiList::Assign(const TPropertyObject* Source)
{
    const auto* source = CheckedCast<const TPr_MultiList>(Source);
    if (!source)
        return;
    // Reached only with a source of the right type; otherwise neither the lists nor the base
    // fields change.
    CopyLists(*source);
    TPropertyObject::Assign(source);
}

TPr_MultiList_Short::TPr_MultiList_Short(TPropertyObject* SourceProperty_, TUniversalObject* ParentObject_)
    : TMultiListValueT(SourceProperty_, ParentObject_, pkMultilist)
{}

// A missing list and an object list of another class both fail the cast and lead to a new, empty
// save list. The former list is destroyed without its contents being carried over, so pointers
// obtained earlier from PrepareTravik become invalid.
TUniversalSaveList* TPr_MultiList_Short::PrepareUniSaveList()
{
    if (auto* saveList = dynamic_cast<TUniversalSaveList*>(FValue_Travik.get()))
        return saveList;
    auto saveList = std::make_unique<TUniversalSaveList>(nullptr);
    // Taken before the move, which leaves saveList null.
    TUniversalSaveList* result = saveList.get();
    FValue_Travik = std::move(saveList);
    return result;
}

void TPr_MultiList_Short::Assign(const TPropertyObject_Short* Source)
{
    const auto* source = CheckedCast<const TPr_MultiList_Short>(Source);
    if (!source)
        return;
    CopyLists(*source);
    AssignBase(source);
}
