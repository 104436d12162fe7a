#pragma once

// Interface of the language server ComLangTalbrix, shared by the server and its clients.

#include "ComServer.h"

inline constexpr TGUID LIBID_ComLangTalbrix{
    0x6325CCF6, 0x16D3, 0x464F, {0x80, 0xBE, 0x81, 0x11, 0x40, 0x5B, 0x52, 0xE7}};
inline constexpr TGUID CLASS_LangTalbrix{
    0x0C859112, 0xA1A7, 0x4337, {0xBA, 0x1E, 0xC9, 0x6B, 0x3D, 0x26, 0xE8, 0x60}};

// Dispatch interface of the "LangOmnu Objekt". Both methods return a language text package
// (TLangList::SaveAsVariant) of their table.
class ILangTalbrix : public IAppServer
{
public:
    static constexpr TGUID IID{0x5C15A7A9, 0x7B7B, 0x4853, {0x81, 0xE7, 0xEB, 0x1F, 0x80, 0xB0, 0x53, 0xAD}};
    static constexpr std::int32_t DISPID_getResQK_DEU = 301;
    static constexpr std::int32_t DISPID_getResQK_ENG = 302;

    virtual HRESULT getResQK_DEU(QVariant& LangQK) = 0;
    virtual HRESULT getResQK_ENG(QVariant& LangQK) = 0;

protected:
    ~ILangTalbrix() = default;
};

// Creator of the server's class.
namespace CoLangTalbrix {
// In process, by class id; failures are raised as EOleException.
inline ComPtr<ILangTalbrix> Create()
{
    return CreateComObject<ILangTalbrix>(CLASS_LangTalbrix);
}
} // namespace CoLangTalbrix
