// Renumberings, kind conversions and name searches over the properties of a whole tree, each done
// by the property lists of every object.

#include "UniversalList.h"

#include "PropertyList.h"

using namespace UniObject;

// Applies one edit or search to a whole object tree and reports whether some object responded.
// ForEachObjectAny carries the replacements and the name search: it walks this list and the lists
// below it, hands over one object at a time and merges the answers into one bool. The replacement
// callers pass a lambda that forwards the old and new values to the property lists of the object,
// where the comparing and writing happen. The two kind conversions take another path through
// ConvertTopTree, which starts at the top of the tree whichever list it is called on. Objects
// without a property list are passed over.
bool TUniversalList::ForEachObjectAny(const std::function<bool(TUniversalObject*)>& Visit) const
{
    bool any = false;
    // Visit stands left of the || on purpose: with the operands swapped, the first true answer
    // would short-circuit the rest and the remaining objects would stay unedited.
    ForEachObject([&](TUniversalObject* o) { any = Visit(o) || any; }, false);
    return any;
}

// Reaches the long properties alone; ShortProps is not consulted here, unlike in the graphic link,
// row ID and document replacements.
bool TUniversalList::FindAndReplace_UnitDefID(std::int32_t OldUnitDefID_, std::int32_t NewUnitDefID_,
                                              bool SetStatus_Changed, bool EditOnlyNotServerSavedProps)
{
    return ForEachObjectAny([&](TUniversalObject* o) {
        return o->Props()
               && o->Props()->FindAndReplace_UnitDefID(OldUnitDefID_, NewUnitDefID_, SetStatus_Changed,
                                                       EditOnlyNotServerSavedProps);
    });
}

bool TUniversalList::FindAndReplace_ChooseID(std::int32_t OldChooseObjectID_, std::int32_t NewChooseObjectID_,
                                             bool SetStatus_Changed)
{
    return ForEachObjectAny([&](TUniversalObject* o) {
        return o->Props()
               && o->Props()->FindAndReplace_ChooseID(OldChooseObjectID_, NewChooseObjectID_,
                                                      SetStatus_Changed);
    });
}

bool TUniversalList::FindAndReplace_GraphicLink_ID(std::uint8_t _GraphicTyp, std::int32_t _OldID,
                                                   std::int32_t _NewID, bool SetStatus_Changed,
                                                   bool EditOnlyNotServerSavedProps)
{
    return ForEachObjectAny([&](TUniversalObject* o) {
        bool changed = false;
        if (o->Props())
            changed = o->Props()->FindAndReplace_GraphicLink_ID(
                _GraphicTyp, _OldID, _NewID, SetStatus_Changed, EditOnlyNotServerSavedProps);
        // The call comes before "|| changed", so the short properties are edited even when the
        // long ones have already reported a change.
        if (o->ShortProps())
            changed = o->ShortProps()->FindAndReplace_GraphicLink_ID(
                          _GraphicTyp, _OldID, _NewID, SetStatus_Changed, EditOnlyNotServerSavedProps)
                      || changed;
        return changed;
    });
}

// TypList is handed to the short properties alone; the long ones do the replacement without it.
bool TUniversalList::FindAndReplace_ChooseRowIDValues(std::int32_t ChooseID_, std::int32_t TableID_,
                                                      std::int32_t OldRowID_, std::int32_t NewRowID_,
                                                      bool SetStatus_Changed, const TUniversalList* TypList,
                                                      bool EditOnlyNotServerSavedProps)
{
    return ForEachObjectAny([&](TUniversalObject* o) {
        bool changed = false;
        if (o->Props())
            changed = o->Props()->FindAndReplace_ChooseRowIDValues(
                ChooseID_, TableID_, OldRowID_, NewRowID_, SetStatus_Changed, EditOnlyNotServerSavedProps);
        if (o->ShortProps())
            changed = o->ShortProps()->FindAndReplace_ChooseRowIDValues(ChooseID_, TableID_, OldRowID_,
                                                                        NewRowID_, SetStatus_Changed, TypList,
                                                                        EditOnlyNotServerSavedProps)
                      || changed;
        return changed;
    });
}

bool TUniversalList::FindAndReplace_DocumentID(std::uint8_t LinkTyp_, std::int32_t OldDocumentID_,
                                               std::int32_t NewDocumentID_, std::int32_t OldDocumentID2_,
                                               std::int32_t NewDocumentID2_, bool SetStatus_Changed,
                                               bool EditOnlyNotServerSavedProps)
{
    return ForEachObjectAny([&](TUniversalObject* o) {
        bool changed = false;
        if (o->Props())
            changed = o->Props()->FindAndReplace_DocumentID(LinkTyp_, OldDocumentID_, NewDocumentID_,
                                                            OldDocumentID2_, NewDocumentID2_,
                                                            SetStatus_Changed, EditOnlyNotServerSavedProps);
        // The short properties use a differently named method, FindAndReplace_LinkDocumentID, but
        // get the same ID pairs and flags as the long ones.
        if (o->ShortProps())
            changed = o->ShortProps()->FindAndReplace_LinkDocumentID(
                          LinkTyp_, OldDocumentID_, NewDocumentID_, OldDocumentID2_, NewDocumentID2_,
                          SetStatus_Changed, EditOnlyNotServerSavedProps)
                      || changed;
        return changed;
    });
}

namespace {
// Converts the long properties of every object of the top tree, walked in document order.
bool ConvertTopTree(const TUniversalList& List, bool (TPropertyList::*Convert)())
{
    bool converted = false;
    // TopItem climbs to the top list first, so a call on a child list also converts the objects
    // beside and above it. The conversion again stands left of || so that it runs for the later
    // objects too.
    for (TUniversalObject* o = List.TopItem(); o; o = o->GetNext())
        if (o->Props())
            converted = (o->Props()->*Convert)() || converted;
    return converted;
}
} // namespace

bool TUniversalList::ConvertPropertyKind_ImagesToStreams()
{
    return ConvertTopTree(*this, &TPropertyList::ConvertPropertyKind_ImagesToStreams);
}

bool TUniversalList::ConvertPropertyKind_StreamsToImages()
{
    return ConvertTopTree(*this, &TPropertyList::ConvertPropertyKind_StreamsToImages);
}

bool TUniversalList::SearchPropNameEx(const TUniversalObject* SearchObject, TUniversalList* ResultList,
                                      int& ResultCount, std::uint16_t ObjectArtAsSelectedIndex,
                                      bool SearchInTableCols) const
{
    // Hits copied into the searched tree would be searched again (and move the items walked).
    if (!SearchObject || !ResultList || ResultList->IsWithin(this))
        return false;
    // ResultCount is passed on by reference and not reset here, so the caller sets its starting
    // value. After the early return above it is unchanged.
    return ForEachObjectAny([&](TUniversalObject* o) {
        return o->Props()
               && o->Props()->SearchPropNameEx(SearchObject, ResultList, ResultCount,
                                               ObjectArtAsSelectedIndex, nullptr, SearchInTableCols);
    });
}
