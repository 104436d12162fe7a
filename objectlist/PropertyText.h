/*
 * Keeps the values of these property kinds and their stored layout. A long form carries an ID and
 * a name, while a short form is built on an existing long property and adds comparison and a
 * standard value where its kind needs them. Assign takes a source of the same form, whereas
 * AssignValue takes the common base and so accepts either form. ValueSaveSize, SaveValue and
 * LoadValue of a class describe one layout, so a new stored field has to enter all three and
 * Assign as well. Text and graphic links share their code between the forms through a template
 * over the base class; booleans and conditions are written out once per form.
 */
#pragma once

// The text, fixed-length text, link, boolean, condition, error and graphic-link property kinds.

#include "PropertyObject.h"

// ---------------------------------------------------------------------------------------------
// Text

// The text value both forms share: the text, its display height and their stored part.
template <class Base> class TTextValueT : public Base
{
public:
    // Forwards whatever the base needs, because the two bases are built differently: the long one
    // from ID, name, parent and kind, the short one from source property, parent and kind.
    template <class... Args>
    explicit TTextValueT(Args&&... args)
        : Base(std::forward<Args>(args)...)
    {}

    // Returns a reference to the stored text, so it is valid only while the property lives and
    // shows later changes. Copy it to keep the old text.
    const QString& GetValue_Text() const { return FValue_Text; }
    void SetValue_Text(const QString& Value)
    {
        // The text is stored before Changed() runs, so whatever reacts to the change already sees
        // the new value. There is no comparison with the old text: setting an equal text marks a
        // change again.
        FValue_Text = Value;
        // Base is a template parameter, so its members are found only through this->; a plain
        // Changed() would not compile.
        this->Changed();
    }
    std::int16_t GetViewHeight() const { return FViewHeight; }
    void SetViewHeight(std::int16_t Value)
    {
        FViewHeight = Value;
        this->Changed();
    }

    QString GetValueAsString() const override
    {
        // DoGetValueAsString works on a local copy, so anything it does to the text shows in the
        // result and leaves the stored value alone.
        QString text = FValue_Text;
        this->DoGetValueAsString(text);
        return text;
    }

protected:
    // One byte is counted per QString element, plus 6: two for the 16-bit FViewHeight and four
    // that do not depend on the text. "ABC" gives 3 + 6 = 9. Derived classes add their own bytes
    // to this sum.
    int ValueSaveSize() const override { return static_cast<int>(FValue_Text.size()) + 6; }
    void SaveValue(TMemoryStream& Stream, int Version) const override;
    void LoadValue(TMemoryStream& Stream, int Version) override;
    // Copies text and height without calling Changed(), so the caller decides whether the copy
    // counts as a change. The source must have the same Base; between long and short form only the
    // text can be passed on, through StoreText.
    void CopyText(const TTextValueT& Source)
    {
        FValue_Text = Source.FValue_Text;
        FViewHeight = Source.FViewHeight;
    }
    // Stores without marking the property changed.
    void StoreText(const QString& Value) { FValue_Text = Value; }

    QString FValue_Text;
    // Starts at -1, so a height of 0 can be told from one that was not set.
    std::int16_t FViewHeight = -1;
};

class TPr_Text : public TTextValueT<TPropertyObject>
{
public:
    TPr_Text(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_)
        : TTextValueT(ID_, Name_, ParentObject_, pkText)
    {}
    bool AssignValue(const TCustomPropertyObject* Source) override;
    void Assign(const TPropertyObject* Source) override;

protected:
    // Lets derived kinds such as links pass their own kind, while the public constructor fixes
    // pkText.
    TPr_Text(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_, TPropertyKind Kind)
        : TTextValueT(ID_, Name_, ParentObject_, Kind)
    {}
};

// The kind is an open constructor argument here because link and fixed-length short forms derive
// from this class and hand in their own.
class TPr_Text_Short : public TTextValueT<TPropertyObject_Short>
{
public:
    TPr_Text_Short(TPropertyObject* SourceProperty_, TUniversalObject* ParentObject_,
                   TPropertyKind Kind = pkText)
        : TTextValueT(SourceProperty_, ParentObject_, Kind)
    {}
    bool AssignValue(const TCustomPropertyObject* Source) override;
    int CompareValue(const TCustomPropertyObject* ValueToCompare) const override;
    void SetStandardValue() override;
    void Assign(const TPropertyObject_Short* Source) override;
};

// Fixed-length text: Value_CharN cuts to MaxCharCount; the count is stored from version 16 on.
class TPr_CharN : public TPr_Text
{
public:
    TPr_CharN(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_, int CharCount_);

    const QString& GetValue_CharN() const { return FValue_Text; }
    // This setter is the one tied to the limit. The inherited SetValue_Text remains callable and
    // stores the text as given, so code that relies on the maximum length has to come through
    // here.
    void SetValue_CharN(const QString& Value);
    std::int32_t GetMaxCharCount() const { return FMaxCharCount; }
    void SetMaxCharCount(std::int32_t Value);

    bool AssignValue(const TCustomPropertyObject* Source) override;
    void Assign(const TPropertyObject* Source) override;

protected:
    // Adds four bytes for the 32-bit count to the text part: "ABC" gives 3 + 6 + 4 = 13.
    int ValueSaveSize() const override { return TPr_Text::ValueSaveSize() + 4; }
    void SaveValue(TMemoryStream& Stream, int Version) const override;
    void LoadValue(TMemoryStream& Stream, int Version) override;

private:
    // Has no default value, so the constructor must set it before any text is cut to it.
    std::int32_t FMaxCharCount;
};

// This class and the six after it differ only in their constructors, which take no count from the
// caller. TPr_CharN's constructor accepts a count but no kind, so the count is what each of them
// has to supply.
class TPr_Char5 : public TPr_CharN
{
public:
    TPr_Char5(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_);
};
class TPr_Char10 : public TPr_CharN
{
public:
    TPr_Char10(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_);
};
class TPr_Char20 : public TPr_CharN
{
public:
    TPr_Char20(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_);
};
class TPr_Char35 : public TPr_CharN
{
public:
    TPr_Char35(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_);
};
class TPr_Char50 : public TPr_CharN
{
public:
    TPr_Char50(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_);
};
class TPr_Char75 : public TPr_CharN
{
public:
    TPr_Char75(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_);
};
class TPr_Char100 : public TPr_CharN
{
public:
    TPr_Char100(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_);
};

// One short class serves the seven fixed-length kinds; its limit follows its kind.
class TPr_CharN_Short : public TPr_Text_Short
{
public:
    // Works the other way round from TPr_CharN: the caller gives the kind and no count. Comparison
    // and standard value are not overridden here and come from TPr_Text_Short.
    TPr_CharN_Short(TPropertyObject* SourceProperty_, TUniversalObject* ParentObject_, TPropertyKind Kind);

    const QString& GetValue_CharN() const { return FValue_Text; }
    void SetValue_CharN(const QString& Value);
    std::int32_t GetMaxCharCount() const { return FMaxCharCount; }
    void SetMaxCharCount(std::int32_t Value);

    bool AssignValue(const TCustomPropertyObject* Source) override;
    void Assign(const TPropertyObject_Short* Source) override;

protected:
    int ValueSaveSize() const override { return TPr_Text_Short::ValueSaveSize() + 4; }
    void SaveValue(TMemoryStream& Stream, int Version) const override;
    void LoadValue(TMemoryStream& Stream, int Version) override;

private:
    std::int32_t FMaxCharCount;
};

// ---------------------------------------------------------------------------------------------
// Link

class TPr_Link : public TPr_Text
{
public:
    // A link is a text property with three extra fields; the target text itself lives in the
    // inherited FValue_Text.
    TPr_Link(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_)
        : TPr_Text(ID_, Name_, ParentObject_, pkLink)
    {}

    const QString& GetValue_Link() const { return FValue_Text; }
    // Passes through SetValue_Text, so setting the link marks the property changed just as setting
    // a text does.
    void SetValue_Link(const QString& Value) { SetValue_Text(Value); }
    std::uint8_t GetLinkTyp() const { return FLinkTyp; }
    void SetLinkTyp(std::uint8_t Value);
    std::int32_t GetDocumentID() const { return FDocumentID; }
    void SetDocumentID(std::int32_t Value);
    std::int32_t GetDocumentID2() const { return FDocumentID2; }
    void SetDocumentID2(std::int32_t Value);

    bool AssignValue(const TCustomPropertyObject* Source) override;
    void Assign(const TPropertyObject* Source) override;

protected:
    // Nine more bytes than a text: one for FLinkTyp and four for each of the two document IDs. The
    // link "ABC" takes 3 + 6 + 9 = 18.
    int ValueSaveSize() const override { return TPr_Text::ValueSaveSize() + 9; }
    void SaveValue(TMemoryStream& Stream, int Version) const override;
    void LoadValue(TMemoryStream& Stream, int Version) override;

private:
    // Gives the short form direct access to the three private link fields. The friendship is
    // one-way: TPr_Link must use the getters of TPr_Link_Short.
    friend class TPr_Link_Short;
    std::uint8_t FLinkTyp = 1;
    std::int32_t FDocumentID = 0;
    std::int32_t FDocumentID2 = 0;
};

// Repeats the link fields of TPr_Link, with the same defaults and the same nine extra bytes,
// because the two forms have different bases. A field added to one form has to be added to the
// other by hand.
class TPr_Link_Short : public TPr_Text_Short
{
public:
    TPr_Link_Short(TPropertyObject* SourceProperty_, TUniversalObject* ParentObject_)
        : TPr_Text_Short(SourceProperty_, ParentObject_, pkLink)
    {}

    const QString& GetValue_Link() const { return FValue_Text; }
    void SetValue_Link(const QString& Value) { SetValue_Text(Value); }
    std::uint8_t GetLinkTyp() const { return FLinkTyp; }
    void SetLinkTyp(std::uint8_t Value);
    std::int32_t GetDocumentID() const { return FDocumentID; }
    void SetDocumentID(std::int32_t Value);
    std::int32_t GetDocumentID2() const { return FDocumentID2; }
    void SetDocumentID2(std::int32_t Value);

    bool AssignValue(const TCustomPropertyObject* Source) override;
    int CompareValue(const TCustomPropertyObject* ValueToCompare) const override;
    void SetStandardValue() override;
    void Assign(const TPropertyObject_Short* Source) override;

protected:
    int ValueSaveSize() const override { return TPr_Text_Short::ValueSaveSize() + 9; }
    void SaveValue(TMemoryStream& Stream, int Version) const override;
    void LoadValue(TMemoryStream& Stream, int Version) override;

private:
    std::uint8_t FLinkTyp = 1;
    std::int32_t FDocumentID = 0;
    std::int32_t FDocumentID2 = 0;
};

// ---------------------------------------------------------------------------------------------
// Boolean and condition

class TPr_Boolean : public TPropertyObject
{
public:
    TPr_Boolean(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_)
        : TPropertyObject(ID_, Name_, ParentObject_, pkBoolean)
    {}
    bool GetValue_Boolean() const { return FValue; }
    void SetValue_Boolean(bool Value);
    bool AssignValue(const TCustomPropertyObject* Source) override;
    QString GetValueAsString() const override;
    void Assign(const TPropertyObject* Source) override;

protected:
    // The value takes a single byte and has no variable part, so the size is constant.
    int ValueSaveSize() const override { return 1; }
    void SaveValue(TMemoryStream& Stream, int Version) const override;
    void LoadValue(TMemoryStream& Stream, int Version) override;

private:
    bool FValue = false;
};

// Has its own FValue rather than reading that of the source property, so the two can differ.
// CompareValue and SetStandardValue exist only on this form.
class TPr_Boolean_Short : public TPropertyObject_Short
{
public:
    TPr_Boolean_Short(TPropertyObject* SourceProperty_, TUniversalObject* ParentObject_)
        : TPropertyObject_Short(SourceProperty_, ParentObject_, pkBoolean)
    {}
    bool GetValue_Boolean() const { return FValue; }
    void SetValue_Boolean(bool Value);
    bool AssignValue(const TCustomPropertyObject* Source) override;
    int CompareValue(const TCustomPropertyObject* ValueToCompare) const override;
    QString GetValueAsString() const override;
    void SetStandardValue() override;
    void Assign(const TPropertyObject_Short* Source) override;

protected:
    int ValueSaveSize() const override { return 1; }
    void SaveValue(TMemoryStream& Stream, int Version) const override;
    void LoadValue(TMemoryStream& Stream, int Version) override;

private:
    bool FValue = false;
};

// Holds a truth value like a boolean, together with a type and a format that only the long form
// has.
class TPr_Condition : public TPropertyObject
{
public:
    TPr_Condition(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_)
        : TPropertyObject(ID_, Name_, ParentObject_, pkCondition)
    {}
    bool GetValue_Condition() const { return FValue; }
    void SetValue_Condition(bool Value);
    std::uint8_t GetConditionTyp() const { return FConditionTyp; }
    void SetConditionTyp(std::uint8_t Value);
    std::int32_t GetConditionFormat() const { return FConditionFormat; }
    void SetConditionFormat(std::int32_t Value);
    bool AssignValue(const TCustomPropertyObject* Source) override;
    QString GetValueAsString() const override;
    void Assign(const TPropertyObject* Source) override;

protected:
    // One byte for the truth value, one for FConditionTyp and four for FConditionFormat make 6.
    // The short form stores 1, as it holds the truth value alone.
    int ValueSaveSize() const override { return 6; }
    void SaveValue(TMemoryStream& Stream, int Version) const override;
    void LoadValue(TMemoryStream& Stream, int Version) override;

private:
    bool FValue = false;
    std::uint8_t FConditionTyp = 1;
    std::int32_t FConditionFormat = 0;
};

// Carries no type or format of its own; code that needs them has to ask a long condition property.
class TPr_Condition_Short : public TPropertyObject_Short
{
public:
    TPr_Condition_Short(TPropertyObject* SourceProperty_, TUniversalObject* ParentObject_)
        : TPropertyObject_Short(SourceProperty_, ParentObject_, pkCondition)
    {}
    bool GetValue_Condition() const { return FValue; }
    void SetValue_Condition(bool Value);
    bool AssignValue(const TCustomPropertyObject* Source) override;
    int CompareValue(const TCustomPropertyObject* ValueToCompare) const override;
    QString GetValueAsString() const override;
    void SetStandardValue() override;
    void Assign(const TPropertyObject_Short* Source) override;

protected:
    int ValueSaveSize() const override { return 1; }
    void SaveValue(TMemoryStream& Stream, int Version) const override;
    void LoadValue(TMemoryStream& Stream, int Version) override;

private:
    bool FValue = false;
};

namespace UniObject {
// The truth value of a boolean or condition property of either form.
bool TruthValueOf(const TCustomPropertyObject* Source, bool& Value);
// The text of a text, fixed-length text or link property of either form.
bool TextValueOf(const TCustomPropertyObject* Source, QString& Value);
// -1, 0 or 1 by the user's locale, case-sensitive.
int CompareTexts(const QString& A, const QString& B);
} // namespace UniObject

// ---------------------------------------------------------------------------------------------
// Error (long form only)

class TPr_Error : public TPropertyObject
{
public:
    // ID and name are fixed, so all error properties share ID 999 and cannot be told apart by it.
    // Only the parent is chosen by the caller.
    explicit TPr_Error(TUniversalObject* ParentObject_)
        : TPropertyObject(999, QStringLiteral("Fehler"), ParentObject_, pkError)
    {}

    // Plain fields: setting them marks nothing.
    std::int32_t FehlerNummer = 0;
    std::uint8_t Schweregrad = 0;
    QString Sender;
    std::uint8_t FehlerObjektOrt = 0;
    std::int32_t FehlerObjektIndex = 0;
    QString FehlermeldungEinfach;
    QString FehlermeldungErweitert;

    QString GetValueAsString() const override;
    void Assign(const TPropertyObject* Source) override;

protected:
    int ValueSaveSize() const override
    {
        // The 22 fixed bytes are 10 for the four number fields (4 + 1 + 1 + 4) and 4 for each of
        // the three texts. Texts of 3, 5 and 0 characters give 8 + 22 = 30.
        return static_cast<int>(Sender.size() + FehlermeldungEinfach.size() + FehlermeldungErweitert.size())
               + 22;
    }
    void SaveValue(TMemoryStream& Stream, int Version) const override;
    void LoadValue(TMemoryStream& Stream, int Version) override;
};

// ---------------------------------------------------------------------------------------------
// Graphic link

// The link to a drawing and its constructions, alike in both forms.
template <class Base> class TGraphicLinkValueT : public Base
{
public:
    template <class... Args>
    explicit TGraphicLinkValueT(Args&&... args)
        : Base(std::forward<Args>(args)...)
        , FConstructionIDList(std::make_unique<TIntegerList>())
    {
        // Edits made directly on the list reach Changed() through this handler, without a setter
        // of this class. The lambda holds this, so the list must stay with the property that
        // created it.
        FConstructionIDList->OnChange = [this](TObject*) { this->Changed(); };
    }

    std::int32_t GetZeichnungsID() const { return FZeichnungsID; }
    void SetZeichnungsID(std::int32_t Value)
    {
        FZeichnungsID = Value;
        this->Changed();
    }
    // The property keeps ownership: callers may edit the list but must not delete it or use it
    // after the property is gone.
    TIntegerList* ConstructionIDList() const { return FConstructionIDList.get(); }
    std::int32_t GetConstructionID() const
    {
        // front() needs a non-empty list, so the count is tested first. A result of 0 can
        // therefore mean an empty list or a first entry that is 0.
        return FConstructionIDList->Count() > 0 ? FConstructionIDList->Items().front() : 0;
    }
    void SetConstructionID(std::int32_t Value)
    {
        // Replaces the whole list, not just its first entry: with 4, 5 and 6 stored, setting 9
        // leaves only 9. Setting 0 stores an entry 0 and does not empty the list. Changed() is not
        // called here, since the list reports through OnChange.
        FConstructionIDList->Clear();
        FConstructionIDList->NewItem(Value);
    }
    std::int32_t GetLinkPropertyPageID() const { return FLinkPropertyPageID; }
    void SetLinkPropertyPageID(std::int32_t Value)
    {
        FLinkPropertyPageID = Value;
        this->Changed();
    }
    std::uint8_t GetPriority() const { return FPriority; }
    void SetPriority(std::uint8_t Value)
    {
        FPriority = Value;
        this->Changed();
    }
    std::uint8_t GetGraphicTyp() const { return FGraphicTyp; }
    void SetGraphicTyp(std::uint8_t Value)
    {
        FGraphicTyp = Value;
        this->Changed();
    }
    std::uint8_t GetZeichnungsPriority() const { return FZeichnungsPriority; }
    void SetZeichnungsPriority(std::uint8_t Value)
    {
        FZeichnungsPriority = Value;
        this->Changed();
    }
    std::int32_t GetPrefValue1() const { return FPrefValue1; }
    void SetPrefValue1(std::int32_t Value)
    {
        FPrefValue1 = Value;
        this->Changed();
    }
    std::uint8_t GetGraphicStatus_AsByte() const { return FGraphicStatus; }
    // Unlike the setters above, this one stores the byte without calling Changed().
    void SetGraphicStatus_AsByte(std::uint8_t Value) { FGraphicStatus = Value; }

    QString GetValueAsString() const override
    {
        // The text is a fixed caption, so drawing and construction IDs do not appear in it unless
        // DoGetValueAsString adds them.
        QString text = QStringLiteral("Grafikverknüpfung");
        this->DoGetValueAsString(text);
        return text;
    }

protected:
    // Copies every field and the construction IDs from either form; marks nothing.
    template <class Other> void CopyGraphicLink(const TGraphicLinkValueT<Other>& Source)
    {
        // Reads through public getters because the template over another base is a separate class
        // whose private fields are closed to this one.
        FZeichnungsID = Source.GetZeichnungsID();
        FLinkPropertyPageID = Source.GetLinkPropertyPageID();
        FPriority = Source.GetPriority();
        FGraphicTyp = Source.GetGraphicTyp();
        FZeichnungsPriority = Source.GetZeichnungsPriority();
        FPrefValue1 = Source.GetPrefValue1();
        FGraphicStatus = Source.GetGraphicStatus_AsByte();
        // Assigns into the existing list rather than taking over the pointer, so each property
        // keeps its own list and its OnChange handler.
        FConstructionIDList->Assign(Source.ConstructionIDList());
    }
    // The 16 fixed bytes are three 32-bit fields (12) and four single-byte fields (4); the list
    // reports its own size. A list of 12 bytes gives 28 in total.
    int ValueSaveSize() const override { return FConstructionIDList->GetSaveSize() + 16; }
    void SaveValue(TMemoryStream& Stream, int Version) const override;
    void LoadValue(TMemoryStream& Stream, int Version) override;

private:
    std::int32_t FZeichnungsID = 0;
    std::unique_ptr<TIntegerList> FConstructionIDList;
    std::int32_t FLinkPropertyPageID = 0;
    std::uint8_t FPriority = 0;
    std::uint8_t FGraphicTyp = 0;
    std::uint8_t FZeichnungsPriority = 0;
    std::int32_t FPrefValue1 = 0;
    std::uint8_t FGraphicStatus = 0;
};

class TPr_GraphicLink : public TGraphicLinkValueT<TPropertyObject>
{
public:
    // Takes no name, unlike the other long forms with an ID.
    TPr_GraphicLink(std::int32_t ID_, TUniversalObject* ParentObject_)
        : TGraphicLinkValueT(ID_, QString(), ParentObject_, pkGraphicLink)
    {}
    void Assign(const TPropertyObject* Source) override;
};

// Adds only the standard value and Assign to the shared template, and declares no comparison of
// its own.
class TPr_GraphicLink_Short : public TGraphicLinkValueT<TPropertyObject_Short>
{
public:
    TPr_GraphicLink_Short(TPropertyObject* SourceProperty_, TUniversalObject* ParentObject_)
        : TGraphicLinkValueT(SourceProperty_, ParentObject_, pkGraphicLink)
    {}
    void SetStandardValue() override;
    void Assign(const TPropertyObject_Short* Source) override;
};
