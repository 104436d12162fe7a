#pragma once

// Typed records of the model keep no state of their own: a view holds a plain universal object and
// reads and writes its short properties by fixed property IDs, and finds sub-records in its child
// list by type ID. Views are cheap values; the object belongs to its list.

#include "UniversalList.h"

class TUniObjectView
{
public:
    explicit TUniObjectView(TUniversalObject* Object = nullptr)
        : FObject(Object)
    {}

    TUniversalObject* Object() const { return FObject; }
    TUniversalObject* operator->() const { return FObject; }
    explicit operator bool() const { return FObject != nullptr; }
    bool operator==(const TUniObjectView&) const = default;

protected:
    // Values by property ID; a missing property or one of another kind gives the default.
    QString Text(std::int32_t ID) const { return Get<QString>(ID, &TUniversalObject::GetShortValue_Text); }
    std::uint8_t Byte(std::int32_t ID) const
    {
        return Get<std::uint8_t>(ID, &TUniversalObject::GetShortValue_Byte);
    }
    std::int16_t SmallInt(std::int32_t ID) const
    {
        return Get<std::int16_t>(ID, &TUniversalObject::GetShortValue_SmallInt);
    }
    std::int32_t LongInt(std::int32_t ID) const
    {
        return Get<std::int32_t>(ID, &TUniversalObject::GetShortValue_LongInt);
    }
    float Single(std::int32_t ID) const { return Get<float>(ID, &TUniversalObject::GetShortValue_Single); }
    double Double(std::int32_t ID) const { return Get<double>(ID, &TUniversalObject::GetShortValue_Double); }
    bool Boolean(std::int32_t ID) const { return Get<bool>(ID, &TUniversalObject::GetShortValue_Boolean); }

    void SetText(std::int32_t ID, const QString& Value) const { FObject->SetShortValue_Text(ID, Value); }
    void SetByte(std::int32_t ID, std::uint8_t Value) const { FObject->SetShortValue_Byte(ID, Value); }
    void SetSmallInt(std::int32_t ID, std::int16_t Value) const
    {
        FObject->SetShortValue_SmallInt(ID, Value);
    }
    void SetLongInt(std::int32_t ID, std::int32_t Value) const { FObject->SetShortValue_LongInt(ID, Value); }
    void SetSingle(std::int32_t ID, float Value) const { FObject->SetShortValue_Single(ID, Value); }
    void SetDouble(std::int32_t ID, double Value) const { FObject->SetShortValue_Double(ID, Value); }
    void SetBoolean(std::int32_t ID, bool Value) const { FObject->SetShortValue_Boolean(ID, Value); }

    // The first direct child of a type, as a view of the given class.
    template <class View> View ChildOfType(std::int32_t TypID) const
    {
        TUniversalList* children = FObject ? FObject->ChildList() : nullptr;
        return View(children ? children->SearchObjectByTypID(TypID, true) : nullptr);
    }

private:
    template <class T, class Getter> T Get(std::int32_t ID, Getter Read) const
    {
        T value{};
        if (FObject)
            (FObject->*Read)(ID, value);
        return value;
    }

    TUniversalObject* FObject;
};
