#pragma once

// The picture, table, choice, stream and multi-list kinds. They can be created and copied as
// properties with their definition fields; their values and stored value parts are still missing,
// so writing or reading one of their records fails with ETravikError instead of producing an image
// that could not be read back.

#include "PropertyObject.h"

namespace UniObject {
[[noreturn]] void RaiseKindNotStorable(TPropertyKind Kind);
} // namespace UniObject

template <TPropertyKind K> class TPendingLongT : public TPropertyObject
{
public:
    TPendingLongT(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_)
        : TPropertyObject(ID_, Name_, ParentObject_, K)
    {}
    QString GetValueAsString() const override;
    void Assign(const TPropertyObject* Source) override
    {
        TPropertyObject::Assign(CheckedCast<const TPendingLongT>(Source));
    }

protected:
    void SaveValue(TMemoryStream&, int) const override { UniObject::RaiseKindNotStorable(K); }
    void LoadValue(TMemoryStream&, int) override { UniObject::RaiseKindNotStorable(K); }
};

template <TPropertyKind K> class TPendingShortT : public TPropertyObject_Short
{
public:
    TPendingShortT(TPropertyObject* SourceProperty_, TUniversalObject* ParentObject_)
        : TPropertyObject_Short(SourceProperty_, ParentObject_, K)
    {}
    QString GetValueAsString() const override;
    void Assign(const TPropertyObject_Short* Source) override
    {
        TPropertyObject_Short::Assign(CheckedCast<const TPendingShortT>(Source));
    }

protected:
    void SaveValue(TMemoryStream&, int) const override { UniObject::RaiseKindNotStorable(K); }
    void LoadValue(TMemoryStream&, int) override { UniObject::RaiseKindNotStorable(K); }
};

class TPr_Image : public TPendingLongT<pkImage>
{
public:
    using TPendingLongT::TPendingLongT;
};
class TPr_Image_Short : public TPendingShortT<pkImage>
{
public:
    using TPendingShortT::TPendingShortT;
};
class TPr_Table : public TPendingLongT<pkTable>
{
public:
    using TPendingLongT::TPendingLongT;
};
class TPr_Table_Short : public TPendingShortT<pkTable>
{
public:
    using TPendingShortT::TPendingShortT;
};
class TPr_Choose : public TPendingLongT<pkChoose>
{
public:
    using TPendingLongT::TPendingLongT;
};
class TPr_Choose_Short : public TPendingShortT<pkChoose>
{
public:
    using TPendingShortT::TPendingShortT;
};
class TPr_Stream : public TPendingLongT<pkStream>
{
public:
    using TPendingLongT::TPendingLongT;
};
class TPr_Stream_Short : public TPendingShortT<pkStream>
{
public:
    using TPendingShortT::TPendingShortT;
};
class TPr_MultiList : public TPendingLongT<pkMultilist>
{
public:
    using TPendingLongT::TPendingLongT;
};
class TPr_MultiList_Short : public TPendingShortT<pkMultilist>
{
public:
    using TPendingShortT::TPendingShortT;
};
