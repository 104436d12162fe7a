#pragma once

// Interface of the calculation server Kalkora, shared by the server and its clients.

#include "ComServer.h"

inline constexpr TGUID LIBID_ComSolarCalc{
    0xBD4A519D, 0x7487, 0x406F, {0xBD, 0x31, 0xD3, 0x91, 0x5E, 0x57, 0x92, 0x1F}};
inline constexpr TGUID CLASS_SolarCalc{
    0x55E6BC8F, 0x056F, 0x4629, {0x9E, 0x64, 0x93, 0xC7, 0x4E, 0xA1, 0x15, 0xFE}};

// The calculation: a request package (the project's house, loads, planning, exposed site and
// hanger-bolt records) in, the configuration list package out. ParamList and Value are object-list
// packages (QByteArray). Late bound, the three inputs are the arguments and Value is the result.
class ISolarCalc : public IAppServer
{
public:
    static constexpr TGUID IID{0x317590F3, 0xCF2F, 0x4C2C, {0xB4, 0xC1, 0x72, 0xC7, 0xE7, 0x4A, 0xB3, 0x92}};
    static constexpr std::int32_t DISPID_calcAllPosibilities = 301;

    virtual HRESULT calcAllPosibilities(const QVariant& ParamList, std::int32_t IsLocal,
                                        std::int32_t Language, QVariant& Value) = 0;

protected:
    ~ISolarCalc() = default;
};

namespace CoSolarCalc {
// In process, by class id; failures are raised as EOleException.
inline ComPtr<ISolarCalc> Create()
{
    return CreateComObject<ISolarCalc>(CLASS_SolarCalc);
}
} // namespace CoSolarCalc
