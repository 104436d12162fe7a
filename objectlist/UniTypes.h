#pragma once

// Enumerations shared by properties, property lists and universal objects. Where an ordinal is
// stored in the byte image the underlying type is fixed and the order must not change.

#include <QString>

#include <cstdint>

enum TPropertyKind : std::uint8_t
{
    pkText,
    pkChar5,
    pkChar10,
    pkChar20,
    pkChar35,
    pkChar50,
    pkChar75,
    pkChar100,
    pkDate,
    pkTime,
    pkByte,
    pkSmallInt,
    pkLongInt,
    pkSingle,
    pkDouble,
    pkMoney,
    pkBoolean,
    pkLink,
    pkImage,
    pkTable,
    pkChoose,
    pkStream,
    pkError,
    pkGraphicLink,
    pkZOTAUser,
    pkMultiBit,
    pkTableFormel,
    pkDateTime,
    pkCondition,
    pkCardinal,
    pkMultilist,
    pkWideString,
};

constexpr int PropertyKindCount = pkWideString + 1;

enum TServerInfo : std::uint8_t
{
    siNone,
    siOverWriteNewerVersion,
    siPrivateNew,
    siPrivateDeleted,
    siDeletedSuccess,
    siPrivateChanged,
    siNameAlreadyExists,
    siFalseSaveOrder,
    siNewerObjectExists,
    siObjectNotExists,
    siAccessDenied,
    siError,
    siWarning,
    siInfo,
    siLocalReplace,
    siInvalidPassword,
    siIDError,
    siValueNotExist,
    siInhaltError,
    siInvalidIdentity,
    siListLockError,
    siLocalAlreadyExisting,
};

// A set of server informations, one bit per ordinal.
class TServerInfos
{
public:
    constexpr TServerInfos() = default;
    constexpr TServerInfos(std::initializer_list<TServerInfo> infos)
    {
        for (TServerInfo i : infos)
            FBits |= 1u << i;
    }
    constexpr bool Contains(TServerInfo i) const { return (FBits >> i) & 1u; }
    constexpr void Include(TServerInfo i) { FBits |= 1u << i; }
    constexpr void Exclude(TServerInfo i) { FBits &= ~(1u << i); }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr bool operator==(const TServerInfos&) const = default;

private:
    std::uint32_t FBits = 0;
};

enum TAccessKind : std::uint8_t
{
    akNavigate,
    akRead,
    akWrite,
    akCreate,
    akPositionChange,
    akDelete,
    akEditAccess,
    akExecute,
    akAll,
};

// What a change search looks for. The families (object, property, short property, reference,
// table row) each have a new, changed, to-delete and all-changing member.
enum TSearchTyp : std::uint8_t
{
    stAllChanging,
    stObjectNew,
    stObjectTypNew,
    stObjectChanged,
    stObjectToDelete,
    stObjectAllChanging,
    stPropertyNew,
    stPropertyChanged,
    stPropertyToDelete,
    stPropertyAllChanging,
    stProperty_ShortNew,
    stProperty_ShortChanged,
    stProperty_ShortToDelete,
    stProperty_ShortAllChanging,
    stSecurityNew,
    stSecurityChanged,
    stSecurityToDelete,
    stSecurityAllChanging,
    stRefNew,
    stRefChanged,
    stRefToDelete,
    stRefAllChanging,
    stToDoNew,
    stToDoChanged,
    stToDoToDelete,
    stToDoAllChanging,
    stTimeNew,
    stTimeChanged,
    stTimeToDelete,
    stTimeAllChanging,
    stTableRowNew,
    stTableRowChanged,
    stTableRowToDelete,
    stAll,
};

// What an enumeration callback is told about the current position of a walk.
enum TUniDataDef : std::uint8_t
{
    udd_Travik_Start,
    udd_Travik_End,
    udd_UniObject_Start,
    udd_UniObject_End,
    udd_RefList_Start,
    udd_RefList_End,
    udd_PropertyList_Start,
    udd_PropertyList_End,
    udd_PropertyObject_Start,
    udd_PropertyObject_End,
    udd_ShortPropertyList_Start,
    udd_ShortPropertyList_End,
    udd_ShortPropertyObject_Start,
    udd_ShortPropertyObject_End,
};

// Order of the search-next walk of a universal list.
enum TSearchOrderKind : std::uint8_t
{
    orNormal,
    orDeletedLast,
};

namespace UniObject {
// The name messages use for a kind ("pkText" ...; kind 30 is "pkMultiList", kind 26 has none).
QString PropertyKindName(int Kind);
// The character limit of the fixed-length text kinds; 0 for every other kind.
int PropertyKindCharCount(int Kind);
} // namespace UniObject
