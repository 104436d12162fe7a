/*
 * Turns a property kind into a new object of the matching class, once for the long definitions and
 * once for the short values bound to them. Each function has two local helpers: one constructs a
 * class the ordinary way, the other serves the three date and time kinds and honours ValueFollows.
 * A switch then maps the kind to a class. The caller owns the result and has to be ready for
 * nullptr as well as for an ETravikError. A new kind needs an entry in both switches.
 */
#include "PropertyFactory.h"

#include "PropertyDateTime.h"
#include "PropertyMultiList.h"
#include "PropertyNumeric.h"
#include "PropertyPicture.h"
#include "PropertyTable.h"
#include "PropertyText.h"

namespace UniObject {
namespace {
// Being noreturn, this lets the wide-string cases stand without a break: control cannot run on
// into the labels below them.
[[noreturn]] void RefuseWideString()
{
    throw ETravikError(QStringLiteral("Die Programmseitige Unterstützung für Unicode ist nicht aktiviert!"));
}
} // namespace

std::unique_ptr<TPropertyObject> CreateLongProperty(TPropertyKind Kind, std::int32_t ID_,
                                                    const QString& Name_, TUniversalObject* ParentObject_,
                                                    bool ValueFollows)
{
    // T appears in no parameter and cannot be deduced, which is why the calls below spell out
    // operator() with the class.
    const auto make = [&]<class T>() -> std::unique_ptr<TPropertyObject> {
        return std::make_unique<T>(ID_, Name_, ParentObject_);
    };
    // Picks the constructor at run time. With ValueFollows the tagged one is used and the clock is
    // not read; the other kinds ignore the flag, as their classes are built the same way in both
    // cases.
    const auto makeDate = [&]<class T>() -> std::unique_ptr<TPropertyObject> {
        if (ValueFollows)
            return std::make_unique<T>(ID_, Name_, ParentObject_, TValueFollows{});
        return std::make_unique<T>(ID_, Name_, ParentObject_);
    };
    // There is no default branch, so a compiler can warn when a kind is added to the enum but not
    // here. An ordinal outside the enum matches no case and reaches the return below.
    switch (Kind) {
    case pkText: return make.operator()<TPr_Text>();
    case pkChar5: return make.operator()<TPr_Char5>();
    case pkChar10: return make.operator()<TPr_Char10>();
    case pkChar20: return make.operator()<TPr_Char20>();
    case pkChar35: return make.operator()<TPr_Char35>();
    case pkChar50: return make.operator()<TPr_Char50>();
    case pkChar75: return make.operator()<TPr_Char75>();
    case pkChar100: return make.operator()<TPr_Char100>();
    case pkDate: return makeDate.operator()<TPr_Date>();
    case pkTime: return makeDate.operator()<TPr_Time>();
    case pkByte: return make.operator()<TPr_Byte>();
    case pkSmallInt: return make.operator()<TPr_SmallInt>();
    case pkLongInt: return make.operator()<TPr_LongInt>();
    case pkSingle: return make.operator()<TPr_Single>();
    case pkDouble: return make.operator()<TPr_Double>();
    case pkMoney: return make.operator()<TPr_Money>();
    case pkBoolean: return make.operator()<TPr_Boolean>();
    case pkLink: return make.operator()<TPr_Link>();
    case pkImage: return make.operator()<TPr_Image>();
    case pkTable: return make.operator()<TPr_Table>();
    case pkChoose: return make.operator()<TPr_Choose>();
    case pkStream: return make.operator()<TPr_Stream>();
    // Takes the parent alone; ID_ and Name_ are dropped for this kind.
    case pkError: return std::make_unique<TPr_Error>(ParentObject_);
    // Built from ID and parent, so Name_ has no effect here.
    case pkGraphicLink: return std::make_unique<TPr_GraphicLink>(ID_, ParentObject_);
    case pkDateTime: return makeDate.operator()<TPr_DateTime>();
    case pkCondition: return make.operator()<TPr_Condition>();
    case pkCardinal: return make.operator()<TPr_Cardinal>();
    case pkMultilist: return make.operator()<TPr_MultiList>();
    case pkWideString: RefuseWideString();
    // Known kinds without a class leave the switch and give nullptr instead of an exception, so
    // callers must test the result before using it.
    case pkZOTAUser:
    case pkMultiBit:
    case pkTableFormel: break;
    }
    return nullptr;
}

// No ID or name is passed, only the definition and the parent. Kind is a separate argument and is
// not compared with the kind of SourceProperty_, so the caller must pass a matching pair.
std::unique_ptr<TPropertyObject_Short> CreateShortProperty(TPropertyObject* SourceProperty_,
                                                           TPropertyKind Kind,
                                                           TUniversalObject* ParentObject_, bool ValueFollows)
{
    const auto make = [&]<class T>() -> std::unique_ptr<TPropertyObject_Short> {
        return std::make_unique<T>(SourceProperty_, ParentObject_);
    };
    // Same choice as in CreateLongProperty, with the definition in place of ID and name.
    const auto makeDate = [&]<class T>() -> std::unique_ptr<TPropertyObject_Short> {
        if (ValueFollows)
            return std::make_unique<T>(SourceProperty_, ParentObject_, TValueFollows{});
        return std::make_unique<T>(SourceProperty_, ParentObject_);
    };
    switch (Kind) {
    case pkText: return make.operator()<TPr_Text_Short>();
    // Seven text lengths share one short class, which is told the kind; pkChar20, for example,
    // creates a TPr_CharN_Short with Kind pkChar20. The long side has a class for each length.
    case pkChar5:
    case pkChar10:
    case pkChar20:
    case pkChar35:
    case pkChar50:
    case pkChar75:
    case pkChar100: return std::make_unique<TPr_CharN_Short>(SourceProperty_, ParentObject_, Kind);
    case pkDate: return makeDate.operator()<TPr_Date_Short>();
    case pkTime: return makeDate.operator()<TPr_Time_Short>();
    case pkByte: return make.operator()<TPr_Byte_Short>();
    case pkSmallInt: return make.operator()<TPr_SmallInt_Short>();
    case pkLongInt: return make.operator()<TPr_LongInt_Short>();
    case pkSingle: return make.operator()<TPr_Single_Short>();
    case pkDouble: return make.operator()<TPr_Double_Short>();
    case pkMoney: return make.operator()<TPr_Money_Short>();
    case pkBoolean: return make.operator()<TPr_Boolean_Short>();
    case pkLink: return make.operator()<TPr_Link_Short>();
    case pkImage: return make.operator()<TPr_Image_Short>();
    case pkTable: return make.operator()<TPr_Table_Short>();
    case pkChoose: return make.operator()<TPr_Choose_Short>();
    case pkStream: return make.operator()<TPr_Stream_Short>();
    // Differs from the long side, where this kind does have a class; here the request raises an
    // exception instead of returning nullptr.
    case pkError:
        throw ETravikError(QStringLiteral("Die angeforderte Eigenschaftsart wird nicht unterstützt."));
    // Needs no special constructor call here, unlike its long form.
    case pkGraphicLink: return make.operator()<TPr_GraphicLink_Short>();
    case pkDateTime: return makeDate.operator()<TPr_DateTime_Short>();
    case pkCondition: return make.operator()<TPr_Condition_Short>();
    case pkCardinal: return make.operator()<TPr_Cardinal_Short>();
    case pkMultilist: return make.operator()<TPr_MultiList_Short>();
    case pkWideString: RefuseWideString();
    case pkZOTAUser:
    case pkMultiBit:
    case pkTableFormel: break;
    }
    return nullptr;
}
} // namespace UniObject
