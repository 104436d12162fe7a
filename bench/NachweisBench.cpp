// The proofs of one roof zone: a roof hook, a hanger bolt with its interaction, and a rail in
// bending, deflection and overhang, each as the configuration search asks (n = 0, a search).
#include "NachweisDEU.h"

#include <benchmark/benchmark.h>

namespace {
// Owns the list together with the zone record created in it, so each benchmark gets its own zone
// with the same loads.
struct TZone
{
    // Must stay declared before zone: members are initialised in the order of declaration, and the
    // initialiser of zone already calls NewItem on this list.
    TUniversalList list;
    TKonfBereich zone{list.NewItem(&list, 10000, QStringLiteral("Bereich"))};
    TZone()
    {
        // Comes before the setters, as it does for parameter in BM_ProofHangerBolt. Of the loads
        // below, suction is negative in the Lot direction but positive in Par, and each
        // Tragsicherheit value is larger in size than its Gebrauchstauglichkeit counterpart.
        zone->PreparePropertyListShort();
        zone.SetMaxTragsicherheitsWert_Druck_Lot(1.4);
        zone.SetMaxTragsicherheitsWert_Sog_Lot(-0.9);
        zone.SetMaxTragsicherheitsWert_Druck_Par(0.6);
        zone.SetMaxTragsicherheitsWert_Sog_Par(0.3);
        zone.SetMaxGebrauchstauglichkeitsWert_Druck_Lot(1.0);
        zone.SetMaxGebrauchstauglichkeitsWert_Sog_Lot(-0.6);
        zone.SetMaxGebrauchstauglichkeitsWert_Druck_Par(0.4);
        zone.SetMaxGebrauchstauglichkeitsWert_Sog_Par(0.2);
    }
};

void BM_ProofHook(benchmark::State& state)
{
    TZone z;
    TRoofHooks hooks;
    const TRoofHook hook = hooks.addItem();
    hook.SetStrainPressureSuctionParallelKN(2.0);
    hook.SetStrainPressureVerticalKN(4.0);
    hook.SetStrainSuctionVerticalKN(-3.0);
    for (auto _ : state) {
        // Starts at 0.0 in each pass so that all passes have the same input. Both it and the
        // returned value go through DoNotOptimize, or the compiler might drop work whose result
        // nobody reads.
        double auslastung = 0.0;
        benchmark::DoNotOptimize(NachweisDEU::NachweisDachhaken(hook, z.zone, auslastung, 800, 0, 1.0));
        benchmark::DoNotOptimize(auslastung);
    }
}
BENCHMARK(BM_ProofHook);

void BM_ProofHangerBolt(benchmark::State& state)
{
    TZone z;
    // Holds the parameter record apart from the zone's list and, being declared first, outlives
    // the parameter that refers to it.
    TUniversalList records;
    const TStockSchraubenList parameter(records.NewItem(&records, 130000, QString()));
    parameter->PreparePropertyListShort();
    parameter.SetMaterialUK(ukHolz);
    parameter.SetL1(20);
    parameter.SetL2(60);
    THangerBolts bolts;
    const THangerBolt bolt = bolts.addItem();
    bolt.SetStrainPressureSuctionParallelKN(2.0);
    bolt.SetStrainPressureVerticalKN(4.0);
    bolt.SetStrainSuctionVerticalKN(-3.0);
    bolt.SetFliessmoment(20);
    bolt.SetSizeOfThread(8.4);
    for (auto _ : state) {
        double auslastung = 0.0;
        benchmark::DoNotOptimize(
            NachweisDEU::NachweisStockschraube(bolt, parameter, z.zone, 800, auslastung, 0, 1.0));
        benchmark::DoNotOptimize(auslastung);
    }
}
BENCHMARK(BM_ProofHangerBolt);

// One iteration makes three calls, so the reported time is their sum and not that of a single
// proof.
void BM_ProofRail(benchmark::State& state)
{
    TZone z;
    for (auto _ : state) {
        // One output per call, so that no call starts from what another one left behind.
        double a = 0.0;
        double b = 0.0;
        double c = 0.0;
        benchmark::DoNotOptimize(
            NachweisDEU::NachweisSchiene(z.zone, false, a, 800, 15.455, 4.98, 3.07, 2, 0, 1.0));
        benchmark::DoNotOptimize(
            NachweisDEU::NachweisDurchbiegung(false, z.zone, b, 800, 6.14, 10.52, 300, 0, 1.0));
        benchmark::DoNotOptimize(
            NachweisDEU::CalcSpannweiteDurchbiegung(z.zone, c, 800, 15.455, 3.07, 4.98, 10.52, 0));
        benchmark::DoNotOptimize(a + b + c);
    }
}
BENCHMARK(BM_ProofRail);
} // namespace
