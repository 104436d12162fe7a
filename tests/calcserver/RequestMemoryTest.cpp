// A calculation's request is charged before it is computed: the gateway reserves memory by what the
// request unpacks to. Whatever the request's names, nesting and stated counts, the gateway's handling
// of it (decoding, unpacking, reading the lists, the calculation's check) must stay within that
// reservation. Measured as the bytes allocated at the peak, so room reserved and never touched counts
// as well: the service's heap (huge pages) makes such room resident.
#include "AllocatedBytes.h"
#include "CalcTestSupport.h"
#include "CalculationGate.h"
#include "ComSolarCalc_TLB.h"
#include "Gateway.h"
#include "ListImage.h"
#include "Packing.h"
#include "PropertyParameters.h"
#include "RemoteWire.h"
#include "RequestWeight.h"
#include "ServerTestEnvironment.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// The shape of a request's extra objects below its house record.
struct TGestalt
{
    // A chain of objects one below the other, each named with NameLength characters, and below the
    // last of them Children unnamed objects.
    int Depth = 1;
    int NameLength = 0;
    int Children = 0;
    // Each child holds a number and an empty list of its own, whose stated counts are 2^31 - 1.
    bool LyingCounts = false;
};

// Marks the children's own lists, so that their stated counts can be found in the image.
constexpr std::int32_t ListMark = 0x5A5A1234;

// Sets the stated count of every marked list, and of the short property list behind it, to
// 2^31 - 1; answers how many it changed.
int StateHugeCounts(QByteArray& Image)
{
    QByteArray mark(4, '\0');
    qToLittleEndian(ListMark, mark.data());
    QByteArray huge(4, '\0');
    qToLittleEndian(std::int32_t{0x7FFFFFFF}, huge.data());
    int changed = 0;
    // Behind the mark: the list's count (0), its end, the short property list's start and count.
    for (qsizetype at = Image.indexOf(mark); at >= 0; at = Image.indexOf(mark, at + 4)) {
        if (at + 14 > Image.size() || qFromLittleEndian<std::int32_t>(Image.constData() + at + 4) != 0
            || qFromLittleEndian<std::int32_t>(Image.constData() + at + 10) != 1)
            continue;
        Image.replace(at + 4, 4, huge);
        Image.replace(at + 10, 4, huge);
        ++changed;
    }
    return changed;
}

// The gable sample's request with the extra objects and a pitch out of range, which the check
// refuses once it has looked at every number of the request.
QByteArray GestaltAnfrage(const TGestalt& Gestalt)
{
    TUniversalList paket;
    EXPECT_EQ(
        paket.LoadFrom_OleVariant(SolarCalculation::RequestPackage(*LoadSample(GableSample)), QString()),
        ListImage::lrRead);
    TUniversalObject* haus = paket.GetItem(0);
    haus->SetShortValue_Double(THausParameterList::idDachneigung, 89);
    TUniversalObject* oben = haus;
    const QString name(Gestalt.NameLength, QLatin1Char('x'));
    for (int i = 0; i < Gestalt.Depth; ++i)
        oben = oben->PrepareChildList()->NewItem(0, 0, 0, name);
    TUniversalList* kinder = oben->PrepareChildList();
    for (int i = 0; i < Gestalt.Children; ++i) {
        TUniversalObject* kind = kinder->NewItem(0, 0, 0, QString());
        if (Gestalt.LyingCounts) {
            kind->PrepareChildList()->SetZuordnungNr(ListMark);
            kind->SetShortValue_Double(1, 1.0);
        }
    }
    if (!Gestalt.LyingCounts)
        return paket.SaveTo_OleVariant(true, QString(), 0);
    QByteArray bild = paket.SaveTo_OleVariant(false, QString(), 0);
    EXPECT_EQ(StateHugeCounts(bild), Gestalt.Children);
    TUniversalList gelesen;
    EXPECT_EQ(gelesen.LoadFrom_OleVariant(bild, QString()), ListImage::lrRead);
    return Packing::PackLzrw1kh(bild);
}

QByteArray KalkoraAufruf(const QByteArray& Paket)
{
    return RemoteWire::EncodeRequest(
        {CLASS_SolarCalc.ToString(), QStringLiteral("calcAllPosibilities"), {Paket, 0, 0}});
}

struct TSpeicherMessung
{
    std::int64_t Reserviert = 0;
    std::int64_t Spitze = 0;
    TGatewayReply Antwort;
};

class RequestMemoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(ComRegistry::RegisterServerFile(QStringLiteral(TALBRIX_KALKORA_LIB), true), S_OK);
        // The library is loaded and its first call made before anything is measured.
        HandleGatewayCall(KalkoraAufruf(GestaltAnfrage({})));
    }

    // The gateway's whole handling of the call, what its request reserves and what it took at its
    // peak beyond what was held before.
    TSpeicherMessung Miss(const QByteArray& Body)
    {
        TSpeicherMessung messung;
        const std::string_view body(Body.constData(), static_cast<std::size_t>(Body.size()));
        messung.Reserviert =
            static_cast<std::int64_t>(TCalculationGateConfig{}.Reservation(RequestWeight::Of(body)));
        const std::int64_t vorher = AllocatedBytes::Now();
        AllocatedBytes::ResetPeak();
        messung.Antwort = HandleGatewayCall(Body);
        messung.Spitze = AllocatedBytes::Peak() - vorher;
        return messung;
    }

    TCalcFolders folders;
    TServerRegistry registry;
};

std::string InMiB(std::int64_t Bytes)
{
    return QString::number(static_cast<double>(Bytes) / (1 << 20), 'f', 1).toStdString() + " MiB";
}

TEST_F(RequestMemoryTest, HostileRequestsStayWithinTheirReservation)
{
    const struct
    {
        const char* Name;
        TGestalt Gestalt;
    } faelle[] = {
        // Some 100 KB: the check built a path for every child, 1.9 GiB.
        {"a long name above many children", {.Depth = 1, .NameLength = 200000, .Children = 5000}},
        // Some 100 KB: each list reserved room for what the rest of the image could hold, 1 GiB.
        {"lists stating billions of entries", {.Children = 6000, .LyingCounts = true}},
        {"a chain of names above lists stating billions",
         {.Depth = 7, .NameLength = 2721, .Children = 206, .LyingCounts = true}},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        const QByteArray body = KalkoraAufruf(GestaltAnfrage(fall.Gestalt));
        const TSpeicherMessung m = Miss(body);
        EXPECT_EQ(m.Antwort.Status, 500);
        ASSERT_FALSE(m.Antwort.Body.isEmpty());
        EXPECT_TRUE(m.Antwort.Body.front().contains("Dachneigung")) << m.Antwort.Body.front().toStdString();
        EXPECT_LE(m.Spitze, m.Reserviert);
        std::printf("%s: a body of %lld bytes, peak %s, reserved %s\n", fall.Name,
                    static_cast<long long>(body.size()), InMiB(m.Spitze).c_str(),
                    InMiB(m.Reserviert).c_str());
    }
}

TEST_F(RequestMemoryTest, AnyShapeOfNamesNestingAndCountsStaysWithinItsReservation)
{
    CheckProperty(
        "RequestMemory",
        [this] {
            TGestalt gestalt;
            gestalt.Depth = *rc::gen::inRange(1, 64);
            gestalt.NameLength = *rc::gen::inRange(0, 40000);
            gestalt.Children = *rc::gen::inRange(0, 3000);
            gestalt.LyingCounts = *rc::gen::arbitrary<bool>();
            const TSpeicherMessung m = Miss(KalkoraAufruf(GestaltAnfrage(gestalt)));
            RC_ASSERT(m.Antwort.Status == 500);
            RC_ASSERT(m.Spitze <= m.Reserviert);
        },
        PropertyParameters(20, 100));
}
} // namespace
