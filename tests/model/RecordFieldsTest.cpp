// Every field of every record's table, written through its setter and read back through its getter
// and as the stored property of the table's ID and kind; and no two fields of a table share an ID.
#include "DBCustom.h"
#include "DBFastening.h"
#include "DBItemNo.h"
#include "DBModulList.h"
#include "DBRails.h"
#include "DBTelescopeRail.h"
#include "ExponierteLage.h"
#include "HausParameterList.h"
#include "LastParameter.h"
#include "LastenList.h"
#include "ModelTestSupport.h"
#include "PLZListe.h"
#include "PlanungsElemente.h"
#include "PlanungsParameter.h"
#include "ProjektInfos.h"
#include "Schienen.h"
#include "StueckListe.h"
#include "ToteBereiche.h"

#include <map>
#include <vector>

namespace {

// One check per line of a record's field table, on the record R of the object O.
// clang-format off
#define TALBRIX_TEST_FIELD(Name, ID, Kind, ...) TALBRIX_TEST_##Kind(Name, ID __VA_OPT__(, ) __VA_ARGS__)
// Reads the property from O by ID, past the getter, so a setter and getter that agree on a wrong
// ID or kind still fail here. Read is the name of the member function for the stored kind. raw
// starts as zero or empty, and the braces give each use its own raw, so many checks can follow one
// another in one function.
#define TALBRIX_TEST_RAW(Name, ID, Type, Value, Read) \
    { Type raw{}; EXPECT_TRUE(O->Read(ID, raw)) << #Name; EXPECT_EQ(raw, Value) << #Name; }
// The value written is the field's own ID, so the LongInt fields of a table hold different values
// and a mix-up of two of them shows: ID 10101 stores 10101. The pair pushed to Ids says that the
// field takes one ID from there on.
#define TALBRIX_TEST_LongInt(Name, ID) \
    R.Set##Name(ID); EXPECT_EQ(R.Get##Name(), ID) << #Name; TALBRIX_TEST_RAW(Name, ID, std::int32_t, ID, GetShortValue_LongInt) \
    Ids.push_back({ID, 1});
// A quarter is exact in binary, so the doubles can be compared with EXPECT_EQ. It also shows a
// value that was cut to an integer on its way: ID 10098 has to come back as 10098.25.
#define TALBRIX_TEST_Double(Name, ID) \
    R.Set##Name(ID + 0.25); EXPECT_EQ(R.Get##Name(), ID + 0.25) << #Name; TALBRIX_TEST_RAW(Name, ID, double, ID + 0.25, GetShortValue_Double) \
    Ids.push_back({ID, 1});
// The text is the ID in decimal digits, so it differs from field to field and is not empty.
#define TALBRIX_TEST_Text(Name, ID) \
    R.Set##Name(QString::number(ID)); EXPECT_EQ(R.Get##Name(), QString::number(ID)) << #Name; \
    TALBRIX_TEST_RAW(Name, ID, QString, QString::number(ID), GetShortValue_Text) Ids.push_back({ID, 1});
// True goes first and is the value looked up in the object, because a missing property could read
// as false and pass unnoticed. The second write shows that an existing property can be set back to
// false.
#define TALBRIX_TEST_Boolean(Name, ID) \
    R.Set##Name(true); EXPECT_TRUE(R.Get##Name()) << #Name; TALBRIX_TEST_RAW(Name, ID, bool, true, GetShortValue_Boolean) \
    R.Set##Name(false); EXPECT_FALSE(R.Get##Name()) << #Name; Ids.push_back({ID, 1});
// The mask keeps the low seven bits, so the value fits a byte as 0 to 127: ID 10103 stores 119.
// Two IDs that are 128 apart get the same value.
#define TALBRIX_TEST_Byte(Name, ID) \
    R.Set##Name(ID & 0x7F); EXPECT_EQ(R.Get##Name(), ID & 0x7F) << #Name; \
    TALBRIX_TEST_RAW(Name, ID, std::uint8_t, ID & 0x7F, GetShortValue_Byte) Ids.push_back({ID, 1});
// An enumeration is expected as a 32-bit integer holding its ordinal. Each enumeration field gets
// ordinal 1, so here the ID alone tells two fields apart, not the value.
#define TALBRIX_TEST_Enum(Name, ID, Type) \
    R.Set##Name(static_cast<Type>(1)); EXPECT_EQ(R.Get##Name(), static_cast<Type>(1)) << #Name; \
    TALBRIX_TEST_RAW(Name, ID, std::int32_t, 1, GetShortValue_LongInt) Ids.push_back({ID, 1});
// A point takes three IDs in a row for x, y and z, hence the width of 3. The getter checks the
// whole point, the raw read its last coordinate under ID + 2. The parentheses around TPoint3D keep
// the commas in its braces from splitting the arguments of EXPECT_EQ.
#define TALBRIX_TEST_Point(Name, ID) \
    R.Set##Name({ID + 0.5, ID + 1.5, ID + 2.5}); EXPECT_EQ(R.Get##Name(), (TPoint3D{ID + 0.5, ID + 1.5, ID + 2.5})) << #Name; \
    TALBRIX_TEST_RAW(Name, ID + 2, double, ID + 2.5, GetShortValue_Double) Ids.push_back({ID, 3});
// The record writes these accessors itself; its own tests cover them.
#define TALBRIX_TEST_Own(Name, ID, Kind) EXPECT_EQ(std::remove_reference_t<decltype(R)>::id##Name, ID); Ids.push_back({ID, 1});
// Expands the record's field table with the dispatcher above, which turns each table line into its
// check. The checks run one after another on the same record, so earlier fields keep their values
// while later ones are written. A table whose lines are of kind Own does not touch O, hence
// maybe_unused.
#define TALBRIX_RECORD_TESTS(Record) \
    [](const Record& R, [[maybe_unused]] TUniversalObject* O, std::vector<std::pair<int, int>>& Ids) { \
        TALBRIX_FIELDS_##Record(TALBRIX_TEST_FIELD) }
// clang-format on

template <class Record, class Checks> void PruefeTabelle(const Checks& Pruefe, const char* Name)
{
    // The checks of a table expand on one source line, so a failure needs the record's name to be
    // found.
    SCOPED_TRACE(Name);
    ModelRecords records;
    // The record gets type number 1 whatever its class, and stays owned by records, which has to
    // outlive the view made from it below.
    TUniversalObject* o = records.NewRecord(1, QString::fromLatin1(Name));
    std::vector<std::pair<int, int>> ids;
    // Record is a view on o: what its setters write is what the raw reads find in o.
    Pruefe(Record(o), o, ids);
    // A table that expands to nothing would otherwise pass without a single check.
    EXPECT_FALSE(ids.empty());
    // Each ID (a point's three) belongs to one field only.
    std::map<int, int> belegt;
    // A new map entry starts at 0, so the first use of an ID counts 1 and a second one fails. A
    // point at 100 takes 100, 101 and 102, and another field at 101 would raise that count to 2.
    for (const auto& [id, breite] : ids)
        for (int i = 0; i < breite; ++i)
            EXPECT_EQ(++belegt[id + i], 1) << "ID " << id + i;
}

} // namespace

// Nothing lists the records by itself: a new record is tested once it has its own line here and
// its header is included above.
TEST(RecordFieldsTest, EveryFieldOfEveryRecordIsWrittenAndReadUnderItsID)
{
    // The macro pastes its argument onto TALBRIX_FIELDS_, so it must be the bare class name,
    // without namespace or alias, and the same class as the template argument.
    PruefeTabelle<TCustomArtikel>(TALBRIX_RECORD_TESTS(TCustomArtikel), "TCustomArtikel");
    PruefeTabelle<TDachBefestigerArtikel>(TALBRIX_RECORD_TESTS(TDachBefestigerArtikel),
                                          "TDachBefestigerArtikel");
    PruefeTabelle<TRoofHook>(TALBRIX_RECORD_TESTS(TRoofHook), "TRoofHook");
    PruefeTabelle<THangerBolt>(TALBRIX_RECORD_TESTS(THangerBolt), "THangerBolt");
    PruefeTabelle<TZugfaehigkeit>(TALBRIX_RECORD_TESTS(TZugfaehigkeit), "TZugfaehigkeit");
    PruefeTabelle<TBlech>(TALBRIX_RECORD_TESTS(TBlech), "TBlech");
    PruefeTabelle<TWoodScrew>(TALBRIX_RECORD_TESTS(TWoodScrew), "TWoodScrew");
    PruefeTabelle<TBracket>(TALBRIX_RECORD_TESTS(TBracket), "TBracket");
    PruefeTabelle<TXStone>(TALBRIX_RECORD_TESTS(TXStone), "TXStone");
    PruefeTabelle<TArtikelNrItem>(TALBRIX_RECORD_TESTS(TArtikelNrItem), "TArtikelNrItem");
    PruefeTabelle<TModultyp>(TALBRIX_RECORD_TESTS(TModultyp), "TModultyp");
    PruefeTabelle<TBaseRail>(TALBRIX_RECORD_TESTS(TBaseRail), "TBaseRail");
    PruefeTabelle<TRail>(TALBRIX_RECORD_TESTS(TRail), "TRail");
    PruefeTabelle<TTelescopeRail>(TALBRIX_RECORD_TESTS(TTelescopeRail), "TTelescopeRail");
    PruefeTabelle<TRailSplice>(TALBRIX_RECORD_TESTS(TRailSplice), "TRailSplice");
    PruefeTabelle<TRailFastener>(TALBRIX_RECORD_TESTS(TRailFastener), "TRailFastener");
    PruefeTabelle<TKlemmenArtikel>(TALBRIX_RECORD_TESTS(TKlemmenArtikel), "TKlemmenArtikel");
    PruefeTabelle<TModuleClamp>(TALBRIX_RECORD_TESTS(TModuleClamp), "TModuleClamp");
    PruefeTabelle<TModuleEndClamp>(TALBRIX_RECORD_TESTS(TModuleEndClamp), "TModuleEndClamp");
    PruefeTabelle<TClampScrew>(TALBRIX_RECORD_TESTS(TClampScrew), "TClampScrew");
    PruefeTabelle<TNut>(TALBRIX_RECORD_TESTS(TNut), "TNut");
    PruefeTabelle<TSlippingProtection>(TALBRIX_RECORD_TESTS(TSlippingProtection), "TSlippingProtection");
    PruefeTabelle<TDreieck>(TALBRIX_RECORD_TESTS(TDreieck), "TDreieck");
    PruefeTabelle<TExponierteLage>(TALBRIX_RECORD_TESTS(TExponierteLage), "TExponierteLage");
    PruefeTabelle<TStockSchraubenList>(TALBRIX_RECORD_TESTS(TStockSchraubenList), "TStockSchraubenList");
    PruefeTabelle<THausParameterList>(TALBRIX_RECORD_TESTS(THausParameterList), "THausParameterList");
    PruefeTabelle<TLastParameterBase>(TALBRIX_RECORD_TESTS(TLastParameterBase), "TLastParameterBase");
    PruefeTabelle<TLastParameter>(TALBRIX_RECORD_TESTS(TLastParameter), "TLastParameter");
    PruefeTabelle<TLastParameterESP>(TALBRIX_RECORD_TESTS(TLastParameterESP), "TLastParameterESP");
    PruefeTabelle<TLastParameterFRA>(TALBRIX_RECORD_TESTS(TLastParameterFRA), "TLastParameterFRA");
    PruefeTabelle<TLastParameterITA>(TALBRIX_RECORD_TESTS(TLastParameterITA), "TLastParameterITA");
    PruefeTabelle<TLastParameterUK>(TALBRIX_RECORD_TESTS(TLastParameterUK), "TLastParameterUK");
    PruefeTabelle<TUBereich>(TALBRIX_RECORD_TESTS(TUBereich), "TUBereich");
    PruefeTabelle<TKonfBereich>(TALBRIX_RECORD_TESTS(TKonfBereich), "TKonfBereich");
    PruefeTabelle<TPLZBereich>(TALBRIX_RECORD_TESTS(TPLZBereich), "TPLZBereich");
    PruefeTabelle<TKoord>(TALBRIX_RECORD_TESTS(TKoord), "TKoord");
    PruefeTabelle<TAdapter>(TALBRIX_RECORD_TESTS(TAdapter), "TAdapter");
    PruefeTabelle<TSchienenverbinderstueck>(TALBRIX_RECORD_TESTS(TSchienenverbinderstueck),
                                            "TSchienenverbinderstueck");
    PruefeTabelle<TBeschriftungsKoord>(TALBRIX_RECORD_TESTS(TBeschriftungsKoord), "TBeschriftungsKoord");
    PruefeTabelle<TBeschriftungstyp>(TALBRIX_RECORD_TESTS(TBeschriftungstyp), "TBeschriftungstyp");
    PruefeTabelle<TPlanungsParameterList>(TALBRIX_RECORD_TESTS(TPlanungsParameterList),
                                          "TPlanungsParameterList");
    PruefeTabelle<TProjektInfos>(TALBRIX_RECORD_TESTS(TProjektInfos), "TProjektInfos");
    PruefeTabelle<TSchiene>(TALBRIX_RECORD_TESTS(TSchiene), "TSchiene");
    PruefeTabelle<TStueckListenItem>(TALBRIX_RECORD_TESTS(TStueckListenItem), "TStueckListenItem");
    PruefeTabelle<TToterBereich>(TALBRIX_RECORD_TESTS(TToterBereich), "TToterBereich");
    PruefeTabelle<TModuleEndClampKoord>(TALBRIX_RECORD_TESTS(TModuleEndClampKoord), "TModuleEndClampKoord");
    PruefeTabelle<TStueckListe>(TALBRIX_RECORD_TESTS(TStueckListe), "TStueckListe");
}
