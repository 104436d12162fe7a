/*
 * Implements the text, fixed-length text, link, boolean, condition, error and graphic link
 * properties, mostly as a pair: a definition that holds a default and a short form that holds a
 * value. AssignValue takes over just the value and accepts related classes through the helpers at
 * the top, while Assign wants a source of its own class and copies its settings too.
 * SetStandardValue fills a short form from the definition it belongs to. SaveValue and LoadValue
 * handle the same fields in the same order, a derived class putting its own behind those of its
 * base, so a field added to one must go to the same place in the other. LoadValue uses the stream
 * version to decide which fields an older record has.
 */
#include "PropertyText.h"

#include "StreamText.h"

#include <QCollator>
#include <QLocale>

using namespace UniObject;

namespace UniObject {
// Compares by the rules of the default locale, not by character codes. The result is exactly -1, 0
// or 1, because the CompareValue methods answer -2 for a value of an unsuitable class and a raw
// collator result could be mistaken for it.
int CompareTexts(const QString& A, const QString& B)
{
    // One collator per thread, rebuilt when the default locale changes.
    thread_local QLocale collatorLocale;
    // Must stay below collatorLocale: it is built from it on the first call in each thread.
    thread_local QCollator collator(collatorLocale);
    if (QLocale() != collatorLocale) {
        // The locale is stored first because the new collator is built from it, and the next call
        // compares against it.
        collatorLocale = QLocale();
        collator = QCollator(collatorLocale);
    }
    const int result = collator.compare(A, B);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// Accepts the long and short text classes and what derives from them, so fixed-length texts and
// links can be a source too. For anything else, a null Source included, it answers false and
// leaves Value as it was.
bool TextValueOf(const TCustomPropertyObject* Source, QString& Value)
{
    if (const auto* p = dynamic_cast<const TPr_Text*>(Source)) {
        Value = p->GetValue_Text();
        return true;
    }
    if (const auto* p = dynamic_cast<const TPr_Text_Short*>(Source)) {
        Value = p->GetValue_Text();
        return true;
    }
    return false;
}

// Treats booleans and conditions, long or short, as interchangeable sources of a truth value.
// Value is written only when the result is true.
bool TruthValueOf(const TCustomPropertyObject* Source, bool& Value)
{
    if (const auto* p = dynamic_cast<const TPr_Boolean*>(Source))
        Value = p->GetValue_Boolean();
    else if (const auto* p = dynamic_cast<const TPr_Boolean_Short*>(Source))
        Value = p->GetValue_Boolean();
    else if (const auto* p = dynamic_cast<const TPr_Condition*>(Source))
        Value = p->GetValue_Condition();
    else if (const auto* p = dynamic_cast<const TPr_Condition_Short*>(Source))
        Value = p->GetValue_Condition();
    else
        return false;
    return true;
}
} // namespace UniObject

namespace {
// False sorts before true: (true, false) gives 1, (false, true) gives -1.
int CompareTruth(bool Own, bool Other)
{
    if (Own == Other)
        return 0;
    return Own ? 1 : -1;
}

// Shared by the boolean and condition classes, so all of them show the same wording; the text
// passes through the property's DoGetValueAsString before it is returned.
QString TruthText(const TCustomPropertyObject& Property, bool Value)
{
    QString text = BoolToJaNein(Value);
    Property.DoGetValueAsString(text);
    return text;
}

// Loads an integer-list record whose marker the caller has read, without the list reporting the
// loaded entries as changes.
void LoadIDList(TIntegerList& List, TMemoryStream& Stream)
{
    // The type byte is checked before the handler is detached and the old entries are dropped.
    if (Stream.ReadByte() != nlmIntegerList)
        RaiseStreamFormatError();
    TNotifyEvent onChange = std::move(List.OnChange);
    // A move alone need not leave the handler empty, so it is cleared explicitly; otherwise Clear
    // and ReadBody could still report changes.
    List.OnChange = nullptr;
    try {
        List.Clear();
        List.ReadBody(Stream);
    } catch (...) {
        // The handler goes back on the failure path as well, or the list would stay silent about
        // later edits. The entries are not restored: the old ones were already cleared.
        List.OnChange = std::move(onChange);
        throw;
    }
    List.OnChange = std::move(onChange);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Text

template <class Base> void TTextValueT<Base>::SaveValue(TMemoryStream& Stream, int Version) const
{
    // The view height follows the text in the record; classes derived from the text classes append
    // their own fields after it.
    WriteStringToStream(Stream, FValue_Text, Version);
    Stream.WriteInt16(FViewHeight);
}

template <class Base> void TTextValueT<Base>::LoadValue(TMemoryStream& Stream, int Version)
{
    ReadStringFromStream(Stream, Version, FValue_Text);
    // Records up to version 10 carry no view height. Nothing may be read for them, or the
    // following fields would shift by two bytes; -1 is stored instead.
    FViewHeight = Version <= 10 ? -1 : Stream.ReadInt16();
}

// The template bodies are in this source file, so both bases are instantiated here for the other
// files to link against. A further base needs its own line.
template class TTextValueT<TPropertyObject>;
template class TTextValueT<TPropertyObject_Short>;

// Takes the text alone, from any class TextValueOf knows; view height and other settings stay.
// False means nothing was changed.
bool TPr_Text::AssignValue(const TCustomPropertyObject* Source)
{
    QString text;
    if (!TextValueOf(Source, text))
        return false;
    SetValue_Text(text);
    return true;
}

// Unlike AssignValue, this needs a TPr_Text source; with any other class the property stays
// untouched. The text part is copied here and the rest is left to the base class.
void TPr_Text::Assign(const TPropertyObject* Source)
{
    const auto* source = CheckedCast<const TPr_Text>(Source);
    if (!source)
        return;
    CopyText(*source);
    TPropertyObject::Assign(source);
}

bool TPr_Text_Short::AssignValue(const TCustomPropertyObject* Source)
{
    QString text;
    if (!TextValueOf(Source, text))
        return false;
    SetValue_Text(text);
    return true;
}

// Answers -2 when the other value is not a short text, which keeps "not comparable" apart from the
// ordering results -1, 0 and 1. A long text definition also gives -2, although AssignValue would
// accept it.
int TPr_Text_Short::CompareValue(const TCustomPropertyObject* ValueToCompare) const
{
    const auto* other = dynamic_cast<const TPr_Text_Short*>(ValueToCompare);
    if (!other)
        return -2;
    return CompareTexts(FValue_Text, other->FValue_Text);
}

// Copies the default text and view height from the column or property definition. The fields are
// written directly, without a call to Changed here; without a matching definition the current
// value stays.
void TPr_Text_Short::SetStandardValue()
{
    const auto* def = CheckedCast<const TPr_Text>(GetSourceProperty());
    if (def) {
        FValue_Text = def->GetValue_Text();
        FViewHeight = def->GetViewHeight();
    }
}

void TPr_Text_Short::Assign(const TPropertyObject_Short* Source)
{
    const auto* source = CheckedCast<const TPr_Text_Short>(Source);
    if (!source)
        return;
    CopyText(*source);
    AssignBase(source);
}

// ---------------------------------------------------------------------------------------------
// Fixed-length text

namespace {
// Finds the property kind whose character count equals CharCount. The loop relies on pkChar5 to
// pkChar100 being consecutive enumerators; a count that no kind has falls back to pkText.
TPropertyKind KindOfCharCount(int CharCount)
{
    for (int kind = pkChar5; kind <= pkChar100; ++kind)
        if (PropertyKindCharCount(kind) == CharCount)
            return static_cast<TPropertyKind>(kind);
    return pkText;
}
} // namespace

// The limit is kept as given even if the kind falls back to pkText, so cutting works for unusual
// lengths as well.
TPr_CharN::TPr_CharN(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_, int CharCount_)
    : TPr_Text(ID_, Name_, ParentObject_, KindOfCharCount(CharCount_))
    , FMaxCharCount(CharCount_)
{}

void TPr_CharN::SetValue_CharN(const QString& Value)
{
    // Keeps the first FMaxCharCount characters: with a limit of 5, "ABCDEFG" is stored as "ABCDE",
    // and shorter texts are stored whole. The limit counts QChar units.
    SetValue_Text(Value.left(FMaxCharCount));
}

void TPr_CharN::SetMaxCharCount(std::int32_t Value)
{
    // Zero would empty the text, and QString::left returns the whole string for a negative length,
    // so neither is accepted as a limit and the old one stays.
    if (Value <= 0)
        return;
    FMaxCharCount = Value;
    Changed();
    // Runs after the new limit is set, so the present text is cut to it at once. Going from 10 to
    // 5 loses the tail for good; going back to 10 does not bring it back.
    SetValue_CharN(FValue_Text);
}

// Overrides the text version so that a longer source is cut to this property's own limit, which
// itself does not change.
bool TPr_CharN::AssignValue(const TCustomPropertyObject* Source)
{
    QString text;
    if (!TextValueOf(Source, text))
        return false;
    SetValue_CharN(text);
    return true;
}

void TPr_CharN::Assign(const TPropertyObject* Source)
{
    const auto* source = CheckedCast<const TPr_CharN>(Source);
    if (!source)
        return;
    // The limit travels with the text, so a copied text is not left under a limit it was never cut
    // to.
    FMaxCharCount = source->FMaxCharCount;
    TPr_Text::Assign(source);
}

void TPr_CharN::SaveValue(TMemoryStream& Stream, int Version) const
{
    TPr_Text::SaveValue(Stream, Version);
    if (Version > 15)
        Stream.WriteInt32(FMaxCharCount);
}

void TPr_CharN::LoadValue(TMemoryStream& Stream, int Version)
{
    TPr_Text::LoadValue(Stream, Version);
    if (Version > 15) {
        const std::int32_t count = Stream.ReadInt32();
        // Records up to version 15 hold no limit, and the one set by the constructor stays. A
        // stored count that is not positive is consumed but ignored, which keeps the limit above
        // zero.
        if (count > 0)
            FMaxCharCount = count;
    }
}

// Generates the constructors of the fixed-length classes. Count sets both the cut length and,
// through KindOfCharCount, the kind, so a new class needs a kind with the same count or it is
// created as pkText.
#define TALBRIX_CHAR_CLASS(Class, Count)                                                                     \
    Class::Class(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_)                    \
        : TPr_CharN(ID_, Name_, ParentObject_, Count)                                                        \
    {}
TALBRIX_CHAR_CLASS(TPr_Char5, 5)
TALBRIX_CHAR_CLASS(TPr_Char10, 10)
TALBRIX_CHAR_CLASS(TPr_Char20, 20)
TALBRIX_CHAR_CLASS(TPr_Char35, 35)
TALBRIX_CHAR_CLASS(TPr_Char50, 50)
TALBRIX_CHAR_CLASS(TPr_Char75, 75)
TALBRIX_CHAR_CLASS(TPr_Char100, 100)
#undef TALBRIX_CHAR_CLASS

TPr_CharN_Short::TPr_CharN_Short(TPropertyObject* SourceProperty_, TUniversalObject* ParentObject_,
                                 TPropertyKind Kind)
    : TPr_Text_Short(SourceProperty_, ParentObject_, Kind)
    , FMaxCharCount(PropertyKindCharCount(Kind))
{}

void TPr_CharN_Short::SetValue_CharN(const QString& Value)
{
    SetValue_Text(Value.left(FMaxCharCount));
}

void TPr_CharN_Short::SetMaxCharCount(std::int32_t Value)
{
    if (Value <= 0)
        return;
    // Same order as in the long form: set the limit, report it, then cut the stored text to it.
    FMaxCharCount = Value;
    Changed();
    SetValue_CharN(FValue_Text);
}

bool TPr_CharN_Short::AssignValue(const TCustomPropertyObject* Source)
{
    QString text;
    if (!TextValueOf(Source, text))
        return false;
    // Goes through SetValue_CharN, so a value from a longer text column is cut to this cell's
    // limit.
    SetValue_CharN(text);
    return true;
}

void TPr_CharN_Short::Assign(const TPropertyObject_Short* Source)
{
    const auto* source = CheckedCast<const TPr_CharN_Short>(Source);
    if (!source)
        return;
    FMaxCharCount = source->FMaxCharCount;
    TPr_Text_Short::Assign(source);
}

void TPr_CharN_Short::SaveValue(TMemoryStream& Stream, int Version) const
{
    TPr_Text_Short::SaveValue(Stream, Version);
    if (Version > 15)
        Stream.WriteInt32(FMaxCharCount);
}

void TPr_CharN_Short::LoadValue(TMemoryStream& Stream, int Version)
{
    TPr_Text_Short::LoadValue(Stream, Version);
    if (Version > 15) {
        // The number is read even when it is then rejected, so the stream stands behind this
        // record either way.
        const std::int32_t count = Stream.ReadInt32();
        if (count > 0)
            FMaxCharCount = count;
    }
}

// ---------------------------------------------------------------------------------------------
// Link

void TPr_Link::SetLinkTyp(std::uint8_t Value)
{
    FLinkTyp = Value;
    Changed();
}

void TPr_Link::SetDocumentID(std::int32_t Value)
{
    FDocumentID = Value;
    Changed();
}

void TPr_Link::SetDocumentID2(std::int32_t Value)
{
    FDocumentID2 = Value;
    Changed();
}

namespace {
// Carries the four parts of a link from either form, so both AssignValue methods share one lookup.
// The default type 1 and IDs 0 are the same ones LoadLink uses for old records.
struct LinkFields
{
    QString text;
    std::uint8_t typ = 1;
    std::int32_t id = 0;
    std::int32_t id2 = 0;
};

// Accepts link classes only. A plain text is refused because it has no type or document IDs,
// although a link may serve as the source of a text.
bool LinkOf(const TCustomPropertyObject* Source, LinkFields& Fields)
{
    if (const auto* p = dynamic_cast<const TPr_Link*>(Source)) {
        Fields = {p->GetValue_Link(), p->GetLinkTyp(), p->GetDocumentID(), p->GetDocumentID2()};
        return true;
    }
    if (const auto* p = dynamic_cast<const TPr_Link_Short*>(Source)) {
        Fields = {p->GetValue_Link(), p->GetLinkTyp(), p->GetDocumentID(), p->GetDocumentID2()};
        return true;
    }
    return false;
}

void SaveLink(TMemoryStream& Stream, std::uint8_t Typ, std::int32_t ID, std::int32_t ID2)
{
    Stream.WriteByte(Typ);
    Stream.WriteInt32(ID);
    Stream.WriteInt32(ID2);
}

// Version 5 and older have no link fields, version 6 has the type and first ID, and version 7 adds
// the second ID. The defaults are set first so that a reused object does not keep old values: a
// version 6 record always ends with ID2 at 0.
void LoadLink(TMemoryStream& Stream, int Version, std::uint8_t& Typ, std::int32_t& ID, std::int32_t& ID2)
{
    Typ = 1;
    ID = 0;
    ID2 = 0;
    if (Version > 5) {
        Typ = Stream.ReadByte();
        ID = Stream.ReadInt32();
    }
    if (Version > 6)
        ID2 = Stream.ReadInt32();
}
} // namespace

bool TPr_Link::AssignValue(const TCustomPropertyObject* Source)
{
    LinkFields fields;
    if (!LinkOf(Source, fields))
        return false;
    // Nothing is written until LinkOf has succeeded, so a refused source cannot leave a mixture of
    // old and new link fields.
    FLinkTyp = fields.typ;
    FDocumentID = fields.id;
    FDocumentID2 = fields.id2;
    StoreText(fields.text);
    return true;
}

void TPr_Link::Assign(const TPropertyObject* Source)
{
    const auto* source = CheckedCast<const TPr_Link>(Source);
    if (!source)
        return;
    // Type and IDs are copied here; the text, its view height and the base data follow through
    // TPr_Text::Assign.
    FLinkTyp = source->FLinkTyp;
    FDocumentID = source->FDocumentID;
    FDocumentID2 = source->FDocumentID2;
    TPr_Text::Assign(source);
}

void TPr_Link::SaveValue(TMemoryStream& Stream, int Version) const
{
    TPr_Text::SaveValue(Stream, Version);
    SaveLink(Stream, FLinkTyp, FDocumentID, FDocumentID2);
}

void TPr_Link::LoadValue(TMemoryStream& Stream, int Version)
{
    TPr_Text::LoadValue(Stream, Version);
    LoadLink(Stream, Version, FLinkTyp, FDocumentID, FDocumentID2);
}

void TPr_Link_Short::SetLinkTyp(std::uint8_t Value)
{
    FLinkTyp = Value;
    Changed();
}

void TPr_Link_Short::SetDocumentID(std::int32_t Value)
{
    FDocumentID = Value;
    Changed();
}

void TPr_Link_Short::SetDocumentID2(std::int32_t Value)
{
    FDocumentID2 = Value;
    Changed();
}

bool TPr_Link_Short::AssignValue(const TCustomPropertyObject* Source)
{
    LinkFields fields;
    if (!LinkOf(Source, fields))
        return false;
    FLinkTyp = fields.typ;
    FDocumentID = fields.id;
    FDocumentID2 = fields.id2;
    StoreText(fields.text);
    return true;
}

// Types 1 and 5 are compared by their text, as is a value that is not a short link. For other
// types the two document IDs decide, and the result only tells equal from different: IDs 12/0
// against 15/0 give -1 in both directions, so it is no use as a sort order. The type looked at is
// this link's own.
int TPr_Link_Short::CompareValue(const TCustomPropertyObject* ValueToCompare) const
{
    const auto* link = dynamic_cast<const TPr_Link_Short*>(ValueToCompare);
    if (!link || FLinkTyp == 1 || FLinkTyp == 5)
        return TPr_Text_Short::CompareValue(ValueToCompare);
    return FDocumentID == link->FDocumentID && FDocumentID2 == link->FDocumentID2 ? 0 : -1;
}

void TPr_Link_Short::SetStandardValue()
{
    const auto* def = CheckedCast<const TPr_Link>(GetSourceProperty());
    if (!def)
        return;
    // Text, type and both IDs come from the definition together, so the default link stays
    // complete. The view height is not taken over here.
    StoreText(def->GetValue_Link());
    FLinkTyp = def->GetLinkTyp();
    FDocumentID = def->GetDocumentID();
    FDocumentID2 = def->GetDocumentID2();
}

void TPr_Link_Short::Assign(const TPropertyObject_Short* Source)
{
    const auto* source = CheckedCast<const TPr_Link_Short>(Source);
    if (!source)
        return;
    FLinkTyp = source->FLinkTyp;
    FDocumentID = source->FDocumentID;
    FDocumentID2 = source->FDocumentID2;
    TPr_Text_Short::Assign(source);
}

void TPr_Link_Short::SaveValue(TMemoryStream& Stream, int Version) const
{
    TPr_Text_Short::SaveValue(Stream, Version);
    SaveLink(Stream, FLinkTyp, FDocumentID, FDocumentID2);
}

void TPr_Link_Short::LoadValue(TMemoryStream& Stream, int Version)
{
    TPr_Text_Short::LoadValue(Stream, Version);
    LoadLink(Stream, Version, FLinkTyp, FDocumentID, FDocumentID2);
}

// ---------------------------------------------------------------------------------------------
// Boolean and condition

void TPr_Boolean::SetValue_Boolean(bool Value)
{
    FValue = Value;
    Changed();
}

// A condition is accepted as well as a boolean. The value goes through the setter, so the change
// is reported even when it equals the old one.
bool TPr_Boolean::AssignValue(const TCustomPropertyObject* Source)
{
    bool value = false;
    if (!TruthValueOf(Source, value))
        return false;
    SetValue_Boolean(value);
    return true;
}

QString TPr_Boolean::GetValueAsString() const
{
    return TruthText(*this, FValue);
}

void TPr_Boolean::Assign(const TPropertyObject* Source)
{
    const auto* source = CheckedCast<const TPr_Boolean>(Source);
    if (!source)
        return;
    FValue = source->FValue;
    TPropertyObject::Assign(source);
}

void TPr_Boolean::SaveValue(TMemoryStream& Stream, int /*Version*/) const
{
    Stream.WriteByte(FValue ? 1 : 0);
}

void TPr_Boolean::LoadValue(TMemoryStream& Stream, int /*Version*/)
{
    // Any byte other than 0 counts as true, while SaveValue writes only 0 or 1.
    FValue = Stream.ReadByte() != 0;
}

void TPr_Boolean_Short::SetValue_Boolean(bool Value)
{
    FValue = Value;
    Changed();
}

bool TPr_Boolean_Short::AssignValue(const TCustomPropertyObject* Source)
{
    bool value = false;
    if (!TruthValueOf(Source, value))
        return false;
    SetValue_Boolean(value);
    return true;
}

// Orders false before true and answers -2 when the other value is not a short boolean. Conditions
// can be assigned but not compared.
int TPr_Boolean_Short::CompareValue(const TCustomPropertyObject* ValueToCompare) const
{
    const auto* other = dynamic_cast<const TPr_Boolean_Short*>(ValueToCompare);
    return other ? CompareTruth(FValue, other->FValue) : -2;
}

QString TPr_Boolean_Short::GetValueAsString() const
{
    return TruthText(*this, FValue);
}

void TPr_Boolean_Short::SetStandardValue()
{
    // Writes the field directly instead of using the setter, so taking over the default does not
    // call Changed.
    if (const auto* def = CheckedCast<const TPr_Boolean>(GetSourceProperty()))
        FValue = def->GetValue_Boolean();
}

void TPr_Boolean_Short::Assign(const TPropertyObject_Short* Source)
{
    const auto* source = CheckedCast<const TPr_Boolean_Short>(Source);
    if (!source)
        return;
    FValue = source->FValue;
    AssignBase(source);
}

void TPr_Boolean_Short::SaveValue(TMemoryStream& Stream, int /*Version*/) const
{
    Stream.WriteByte(FValue ? 1 : 0);
}

void TPr_Boolean_Short::LoadValue(TMemoryStream& Stream, int /*Version*/)
{
    FValue = Stream.ReadByte() != 0;
}

void TPr_Condition::SetValue_Condition(bool Value)
{
    FValue = Value;
    Changed();
}

void TPr_Condition::SetConditionTyp(std::uint8_t Value)
{
    FConditionTyp = Value;
    Changed();
}

void TPr_Condition::SetConditionFormat(std::int32_t Value)
{
    FConditionFormat = Value;
    Changed();
}

// Only the truth value is taken over; condition type and format stay, even when the source is a
// condition with others.
bool TPr_Condition::AssignValue(const TCustomPropertyObject* Source)
{
    bool value = false;
    if (!TruthValueOf(Source, value))
        return false;
    SetValue_Condition(value);
    return true;
}

QString TPr_Condition::GetValueAsString() const
{
    return TruthText(*this, FValue);
}

void TPr_Condition::Assign(const TPropertyObject* Source)
{
    const auto* source = CheckedCast<const TPr_Condition>(Source);
    if (!source)
        return;
    TPropertyObject::Assign(source);
    // Type and format belong to the definition alone, so Assign copies them here while the short
    // form has just the truth value to copy.
    FValue = source->FValue;
    FConditionTyp = source->FConditionTyp;
    FConditionFormat = source->FConditionFormat;
}

void TPr_Condition::SaveValue(TMemoryStream& Stream, int /*Version*/) const
{
    Stream.WriteByte(FValue ? 1 : 0);
    Stream.WriteByte(FConditionTyp);
    Stream.WriteInt32(FConditionFormat);
}

void TPr_Condition::LoadValue(TMemoryStream& Stream, int /*Version*/)
{
    // The record has one fixed layout for every version: a truth byte, a type byte and a 32-bit
    // format.
    FValue = Stream.ReadByte() != 0;
    FConditionTyp = Stream.ReadByte();
    FConditionFormat = Stream.ReadInt32();
}

void TPr_Condition_Short::SetValue_Condition(bool Value)
{
    FValue = Value;
    Changed();
}

bool TPr_Condition_Short::AssignValue(const TCustomPropertyObject* Source)
{
    bool value = false;
    if (!TruthValueOf(Source, value))
        return false;
    SetValue_Condition(value);
    return true;
}

// As with booleans, false sorts before true, and a value that is not a short condition gives -2.
int TPr_Condition_Short::CompareValue(const TCustomPropertyObject* ValueToCompare) const
{
    const auto* other = dynamic_cast<const TPr_Condition_Short*>(ValueToCompare);
    return other ? CompareTruth(FValue, other->FValue) : -2;
}

QString TPr_Condition_Short::GetValueAsString() const
{
    return TruthText(*this, FValue);
}

void TPr_Condition_Short::SetStandardValue()
{
    if (const auto* def = CheckedCast<const TPr_Condition>(GetSourceProperty()))
        FValue = def->GetValue_Condition();
}

void TPr_Condition_Short::Assign(const TPropertyObject_Short* Source)
{
    const auto* source = CheckedCast<const TPr_Condition_Short>(Source);
    if (!source)
        return;
    AssignBase(source);
    FValue = source->FValue;
}

void TPr_Condition_Short::SaveValue(TMemoryStream& Stream, int /*Version*/) const
{
    Stream.WriteByte(FValue ? 1 : 0);
}

// Reads a single byte, since type and format are stored with the definition and not with each
// value.
void TPr_Condition_Short::LoadValue(TMemoryStream& Stream, int /*Version*/)
{
    FValue = Stream.ReadByte() != 0;
}

// ---------------------------------------------------------------------------------------------
// Error

QString TPr_Error::GetValueAsString() const
{
    // Only the simple message is shown; number, severity, sender and the extended message are left
    // out of the text.
    QString text = FehlermeldungEinfach;
    DoGetValueAsString(text);
    return text;
}

void TPr_Error::Assign(const TPropertyObject* Source)
{
    const auto* source = CheckedCast<const TPr_Error>(Source);
    if (!source)
        return;
    FehlerNummer = source->FehlerNummer;
    Schweregrad = source->Schweregrad;
    Sender = source->Sender;
    FehlerObjektOrt = source->FehlerObjektOrt;
    FehlerObjektIndex = source->FehlerObjektIndex;
    FehlermeldungEinfach = source->FehlermeldungEinfach;
    FehlermeldungErweitert = source->FehlermeldungErweitert;
    TPropertyObject::Assign(source);
}

void TPr_Error::SaveValue(TMemoryStream& Stream, int Version) const
{
    // The fields have no tags or version checks of their own, so their position is all that
    // identifies them. LoadValue must read all seven in this order.
    Stream.WriteInt32(FehlerNummer);
    Stream.WriteByte(Schweregrad);
    WriteStringToStream(Stream, Sender, Version);
    Stream.WriteByte(FehlerObjektOrt);
    Stream.WriteInt32(FehlerObjektIndex);
    WriteStringToStream(Stream, FehlermeldungEinfach, Version);
    WriteStringToStream(Stream, FehlermeldungErweitert, Version);
}

void TPr_Error::LoadValue(TMemoryStream& Stream, int Version)
{
    FehlerNummer = Stream.ReadInt32();
    Schweregrad = Stream.ReadByte();
    ReadStringFromStream(Stream, Version, Sender);
    FehlerObjektOrt = Stream.ReadByte();
    FehlerObjektIndex = Stream.ReadInt32();
    ReadStringFromStream(Stream, Version, FehlermeldungEinfach);
    ReadStringFromStream(Stream, Version, FehlermeldungErweitert);
}

// ---------------------------------------------------------------------------------------------
// Graphic link

template <class Base> void TGraphicLinkValueT<Base>::SaveValue(TMemoryStream& Stream, int /*Version*/) const
{
    Stream.WriteInt32(FZeichnungsID);
    Stream.WriteInt32(FLinkPropertyPageID);
    Stream.WriteByte(FPriority);
    Stream.WriteByte(FGraphicTyp);
    Stream.WriteByte(FZeichnungsPriority);
    Stream.WriteInt32(FPrefValue1);
    Stream.WriteByte(FGraphicStatus);
    // The ID list comes last, behind the fixed-size fields, and LoadValue hands the rest of the
    // record to LoadIDList at the same point.
    FConstructionIDList->SaveTo_MemoryStream(Stream, false);
}

// Reads two layouts. Up to version 10 there is a single construction ID at the front; later
// records have more drawing fields and a whole list at the end. Either way every field gets a
// value, so nothing of an earlier content survives.
template <class Base> void TGraphicLinkValueT<Base>::LoadValue(TMemoryStream& Stream, int Version)
{
    if (Version <= 10) {
        // Old records held one construction ID in front of the drawing fields.
        const std::int32_t constructionID = Stream.ReadInt32();
        FZeichnungsID = Stream.ReadInt32();
        // The page ID exists from version 9 on. A version 8 record is therefore two 32-bit IDs and
        // two bytes, and reading a third ID would take the priority and type bytes for part of it.
        FLinkPropertyPageID = Version >= 9 ? Stream.ReadInt32() : 0;
        FPriority = Stream.ReadByte();
        FGraphicTyp = Stream.ReadByte();
        FZeichnungsPriority = 0;
        FPrefValue1 = 0;
        FGraphicStatus = 0;
        FConstructionIDList->Clear();
        // The old single ID becomes a list with exactly one entry, so later code needs to handle
        // only lists. This holds for an ID of 0 too.
        FConstructionIDList->NewItem(constructionID);
        return;
    }
    FZeichnungsID = Stream.ReadInt32();
    FLinkPropertyPageID = Stream.ReadInt32();
    FPriority = Stream.ReadByte();
    FGraphicTyp = Stream.ReadByte();
    FZeichnungsPriority = Stream.ReadByte();
    FPrefValue1 = Stream.ReadInt32();
    FGraphicStatus = Stream.ReadByte();
    // Goes through LoadIDList so that filling the list does not report the property as changed.
    LoadIDList(*FConstructionIDList, Stream);
}

// As with the texts, the bodies live here, and both bases must be instantiated for use elsewhere.
template class TGraphicLinkValueT<TPropertyObject>;
template class TGraphicLinkValueT<TPropertyObject_Short>;

void TPr_GraphicLink::Assign(const TPropertyObject* Source)
{
    const auto* source = CheckedCast<const TPr_GraphicLink>(Source);
    if (!source)
        return;
    CopyGraphicLink(*source);
    TPropertyObject::Assign(source);
}

// Takes all link data from the definition in one step through CopyGraphicLink, which works across
// the long and short form. A definition of another class leaves the value as it is.
void TPr_GraphicLink_Short::SetStandardValue()
{
    if (const auto* def = CheckedCast<const TPr_GraphicLink>(GetSourceProperty()))
        CopyGraphicLink(*def);
}

void TPr_GraphicLink_Short::Assign(const TPropertyObject_Short* Source)
{
    const auto* source = CheckedCast<const TPr_GraphicLink_Short>(Source);
    if (!source)
        return;
    CopyGraphicLink(*source);
    AssignBase(source);
}
