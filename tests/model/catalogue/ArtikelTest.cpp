// Article records and catalogue lists: initial values, typed reads, lookups and catalogue files.
#include "CatalogueTestSupport.h"
#include "DBFastening.h"
#include "DBItemNo.h"
#include "DBRails.h"
#include "DBTelescopeRail.h"

#include <functional>

namespace {
// Each test gets its own common and application data folders and a collector for reported
// messages, so the tests can count the messages and do not see each other's files.
class ArtikelTest : public ::testing::Test
{
protected:
    TCatalogueFolders folders;
    MessageCollector messages;
};

// The lists return different view classes, so Add reduces each addItem to the plain object and one
// loop can check them all.
struct TNewArticle
{
    const char* Kind;
    std::function<TUniversalObject*()> Add;
    std::int32_t TypID;
    const char* Name;
};
} // namespace

TEST_F(ArtikelTest, FoldersLieBelowCommonFilesAndApplicationData)
{
    EXPECT_EQ(DBCustom::SharedDataDir(), folders.CommonDir() + QStringLiteral("/Talbrix Solar Shared/Data/"));
    EXPECT_EQ(DBCustom::ImageDir(), folders.CommonDir() + QStringLiteral("/Talbrix Solar Shared/Image/"));
    EXPECT_EQ(DBCustom::ZulassungDir(),
              folders.CommonDir() + QStringLiteral("/Talbrix Solar Shared/Zulassung/"));
    EXPECT_EQ(DBCustom::MontageDir(), folders.CommonDir() + QStringLiteral("/Talbrix Solar Shared/Montage/"));
    EXPECT_EQ(DBCustom::UserDir(), folders.AppDataDir() + QStringLiteral("/Talbrix Solar/"));
    // The separator is added only where the folder does not end in one already.
    EXPECT_EQ(DBCustom::FileInFolder(QStringLiteral("/a"), QStringLiteral("b")), QStringLiteral("/a/b"));
    EXPECT_EQ(DBCustom::FileInFolder(QStringLiteral("/a/"), QStringLiteral("b")), QStringLiteral("/a/b"));
}

TEST_F(ArtikelTest, AddItemGivesEachKindItsTypeNameAndPackageSize)
{
    // The lists stand outside the table because the lambdas hold references to them and the new
    // objects live in them.
    TRoofHooks hooks;
    THangerBolts bolts;
    TWoodScrews screws;
    TBrackets brackets;
    TXStones stones;
    TRails rails;
    TRailSplices splices;
    TRailFasteners fasteners;
    TModuleClamps clamps;
    TModuleEndClamps endClamps;
    TClampScrews clampScrews;
    TNuts nuts;
    // The end clamp carries the same name as the clamp, ModuleClamp; the type numbers 20001 and
    // 20000 are what tells them apart.
    const TNewArticle cases[] = {
        {"roof hook", [&] { return hooks.addItem().Object(); }, 20008, "RoofHook"},
        {"hanger bolt", [&] { return bolts.addItem().Object(); }, 20006, "HangerBolt"},
        {"wood screw", [&] { return screws.addItem().Object(); }, 20005, "WoodScrew"},
        {"bracket", [&] { return brackets.addItem().Object(); }, 20004, "Bracket"},
        {"x-stone", [&] { return stones.addItem().Object(); }, 20014, "XStone"},
        {"rail", [&] { return rails.addItem().Object(); }, 20002, "Rail"},
        {"splice", [&] { return splices.addItem().Object(); }, 20007, "RailSplice"},
        {"fastener", [&] { return fasteners.addItem().Object(); }, 20003, "RailFastener"},
        {"clamp", [&] { return clamps.addItem().Object(); }, 20000, "ModuleClamp"},
        {"end clamp", [&] { return endClamps.addItem().Object(); }, 20001, "ModuleClamp"},
        {"clamp screw", [&] { return clampScrews.addItem().Object(); }, 20010, "ClampScrew"},
        {"nut", [&] { return nuts.addItem().Object(); }, 20009, "Nut"},
    };
    for (const TNewArticle& c : cases) {
        SCOPED_TRACE(c.Kind);
        // The common article view reads the fields that these kinds share, whatever list the
        // object came from.
        const TCustomArtikel article(c.Add());
        ASSERT_TRUE(article);
        EXPECT_EQ(article->GetTypID(), c.TypID);
        EXPECT_EQ(article->GetName(), QString::fromLatin1(c.Name));
        // New items get negative IDs. Each list here starts at -2 for its first item, so the
        // numbers are counted per list; the second roof hook below gets -3.
        EXPECT_EQ(article->GetID(), -2);
        // Of the kinds in the table, the roof hook alone starts with one piece in its package.
        EXPECT_EQ(article.GetNumberOfPiecesInPackage(), c.TypID == 20008 ? 1 : 0);
        EXPECT_EQ(article.GetTypeOfArticle(), toaEinzelartikel);
        EXPECT_FALSE(article.GetIsActive());
        // Written empty, so present; the database id is not written.
        ASSERT_NE(article->FindShortProperty(10000), nullptr);
        EXPECT_TRUE(article.GetItemNo().isEmpty());
        EXPECT_EQ(article->FindShortProperty(10012), nullptr);
        // SetMontageSystem stores under 10103, and a new article has no such property until it is
        // called.
        EXPECT_EQ(article->FindShortProperty(10103), nullptr);
    }
    EXPECT_EQ(hooks.addItem()->GetID(), -3);
}

TEST_F(ArtikelTest, SlipProtectionsAndFramesStartWithoutValues)
{
    TSlippingProtections protections;
    TDreiecke frames;
    const TSlippingProtection protection = protections.addItem();
    const TDreieck frame = frames.addItem();
    EXPECT_EQ(protection->GetTypID(), 20019);
    EXPECT_EQ(protection->GetName(), QStringLiteral("SlippingProtection"));
    EXPECT_EQ(frame->GetTypID(), 20018);
    EXPECT_EQ(frame->GetName(), QStringLiteral("Dreieck"));
    // No property list and an empty one are both accepted here; what counts is that addItem wrote
    // no value.
    for (const TUniversalObject* o : {protection.Object(), frame.Object()})
        EXPECT_TRUE(!o->ShortProps() || o->ShortProps()->Count() == 0);
}

// Each language reads its own text. Where a language has none, as lsgre here, or the text is
// empty, the German one stands in.
TEST_F(ArtikelTest, DescriptionFollowsTheLanguageAndDanishIsNotStored)
{
    TRails rails;
    const TRail rail = rails.addItem();
    rail.SetDescription_DEU(QStringLiteral("Schiene"));
    rail.SetDescription_ENG(QStringLiteral("rail"));
    rail.SetDescription_FRA(QStringLiteral("rail FR"));
    rail.SetDescription_ESP(QStringLiteral("carril"));
    rail.SetDescription_ITA(QStringLiteral("binario"));
    rail.SetDescription_DNK(QStringLiteral("skinne"));
    const std::pair<TLanguageselect, const char*> cases[] = {
        {lsdeu, "Schiene"}, {lseng, "rail"},    {lsfra, "rail FR"},
        {lsesp, "carril"},  {lsita, "binario"}, {lsgre, "Schiene"},
    };
    for (const auto& [lang, text] : cases)
        EXPECT_EQ(rail.Description(lang), QString::fromUtf8(text)) << int(lang);
    // The Danish setter was called above, yet its getter answers empty, so a caller must not count
    // on that text.
    EXPECT_TRUE(rail.GetDescription_DNK().isEmpty());
    // An emptied text counts like a missing one, so Italian falls back to German.
    rail.SetDescription_ITA(QString());
    EXPECT_EQ(rail.Description(lsita), QStringLiteral("Schiene"));
}

TEST_F(ArtikelTest, EnumerationsStoreTheOrdinalAndReadTheLowByte)
{
    THangerBolts bolts;
    const THangerBolt bolt = bolts.addItem();
    bolt.SetUnterkonstruktion(ukHolz);
    EXPECT_EQ(bolt.GetUnterkonstruktion(), ukHolz);
    // 0x101 is 257, and its low byte is 1, which reads as ukStahl. The raw write goes past the
    // setter to get such a value into the property.
    bolt->SetShortValue_LongInt(10101, 0x101);
    EXPECT_EQ(bolt.GetUnterkonstruktion(), ukStahl);
    // 0x82 is 128 + 2. The property holds 2 afterwards, so the upper bit is dropped on writing and
    // not on reading.
    bolt.SetMontageSystem(static_cast<TMontageSystem>(0x82));
    std::int32_t stored = 0;
    bolt->GetShortValue_LongInt(10103, stored);
    EXPECT_EQ(stored, 2);
    // A value of another kind under the ID reads as absent.
    bolt->SetShortValue_Text(10098, QStringLiteral("12"));
    EXPECT_EQ(bolt.GetFliessmoment(), 0.0);
}

// A missing property reads as true for pitched roofs and false for flat ones, even in a view
// without an object. A record that never had the property therefore counts as a pitched roof rail,
// whereas addItem writes false and so changes the answer.
TEST_F(ArtikelTest, BaseRailReadsPitchedRoofTrueUntilAddItemWritesFalse)
{
    TUniversalList plain;
    const TBaseRail old(plain.NewItem(&plain, 20011, QStringLiteral("BaseRail")));
    EXPECT_TRUE(old.GetForSchraegdach());
    EXPECT_FALSE(old.GetForFlachdach());
    EXPECT_TRUE(TBaseRail().GetForSchraegdach());

    TBaseRails rails;
    const TBaseRail rail = rails.addItem();
    EXPECT_EQ(rail->GetTypID(), 20011);
    EXPECT_EQ(rail->GetName(), QStringLiteral("BaseRail"));
    EXPECT_FALSE(rail.GetForSchraegdach());
    EXPECT_EQ(rail.GetNoOfXStones(), 1);
    // The property 10008 is not written by addItem, so a new base rail can be told from one where
    // it was set.
    EXPECT_EQ(rail->FindShortProperty(10008), nullptr);
    rail.SetForSchraegdach(true);
    EXPECT_TRUE(rail.GetForSchraegdach());
}

TEST_F(ArtikelTest, SheetGradeLookupTakesTheLastGradeNotAboveTheRequest)
{
    TWoodScrews screws;
    const TWoodScrew screw = screws.addItem();
    // A new screw has no child list. GetBleche makes the list of grades on first use, and a second
    // call has to return the same list, not another one.
    EXPECT_EQ(screw->ChildList(), nullptr);
    const TBleche grades = screw.GetBleche();
    ASSERT_TRUE(grades);
    EXPECT_EQ(screw.GetBleche(), grades);
    for (double rm : {235.0, 280.0, 320.0}) {
        const TBlech grade = grades.addItem();
        EXPECT_EQ(grade->GetTypID(), 20016);
        EXPECT_EQ(grade->GetName(), QStringLiteral("Blech"));
        EXPECT_NE(grade->ChildList(), nullptr);
        EXPECT_TRUE(grade.GetSorte().isEmpty());
        EXPECT_EQ(grade.GetRm_min_N_mm2(), 0.0);
        grade.SetRm_min_N_mm2(rm);
    }
    // A floating point argument looks up by strength: 300 takes 280, the last grade not above it,
    // an exact 320 takes itself, and 200 lies below the lowest grade and finds nothing.
    EXPECT_EQ(grades.getItem(300.0).GetRm_min_N_mm2(), 280.0);
    EXPECT_EQ(grades.getItem(320.0).GetRm_min_N_mm2(), 320.0);
    EXPECT_FALSE(grades.getItem(200.0));
    // An integer argument picks the other overload and is an index. getItem(1) is the second
    // grade, while getItem(1.0) would look for a strength of 1, so the type of the argument
    // matters to callers.
    EXPECT_EQ(grades.getItem(1).GetRm_min_N_mm2(), 280.0);
}

TEST_F(ArtikelTest, CapacityLookupTakesTheLaterOfEqualRowsAndAFailedLookupReadsZero)
{
    TWoodScrews screws;
    const TBlech grade = screws.addItem().GetBleche().addItem();
    const TZugfaehigkeiten rows = grade.GetZugfaehigkeiten();
    const struct
    {
        // Thickness 0.75 appears twice with different capacities, to show which of two equal rows
        // is taken.
        double t, zug, par;
    } values[] = {{0.5, 0.8, 1.0}, {0.75, 1.1, 1.4}, {0.75, 1.2, 1.5}, {1.0, 1.6, 2.0}};
    for (const auto& v : values) {
        const TZugfaehigkeit row(rows.List()->NewItem(rows.List(), 20015, QStringLiteral("Zugfaehigkeit")));
        row.Sett(v.t);
        row.SetF_Zug(v.zug);
        row.SetF_Par(v.par);
    }
    // 0.9 lies between 0.75 and 1.0, so 0.75 counts, and of its two rows the later one, with 1.2
    // and 1.5.
    EXPECT_EQ(rows.getItem(0.9).GetF_Zug(), 1.2);
    EXPECT_EQ(rows.getItem(0.9).GetF_Par(), 1.5);
    // Above the last row there is no extrapolation: thickness 5.0 gets the values of 1.0.
    EXPECT_EQ(rows.getItem(5.0).GetF_Zug(), 1.6);
    // Below the first row, 0.5, the lookup gives an empty view. Its getters read 0, so a
    // calculation that does not test the view goes on with no capacity at all.
    const TZugfaehigkeit none = rows.getItem(0.4);
    EXPECT_FALSE(none);
    EXPECT_EQ(none.GetF_Zug(), 0.0);
    EXPECT_EQ(none.GetF_Par(), 0.0);
}

TEST_F(ArtikelTest, FilterBaseRailCopiesTheRailsOfOneProfileInOrder)
{
    TRails rails;
    // The length follows the position, 1000 to 4000, so it shows which rails were copied: profile
    // 7 is at the first, third and fourth place.
    for (std::int32_t profile : {7, 3, 7, 7}) {
        const TRail rail = rails.addItem();
        rail.SetGrundSchiene(profile);
        rail.SetLengthMM(1000.0 * (rails.Count()));
    }
    // A name of its own shows that the copy takes over the name and does not just start as a new
    // rail.
    rails.getItem(2)->SetName(QStringLiteral("Sonder"));
    TRailFasteners fasteners;
    fasteners.addItem().SetGrundschiene(7);
    // A fastener with the same profile number sits among the rails and must not get into the
    // result. It is taken out of its own list before the rails receive it.
    rails.Add(std::move(fasteners.ClearListOnly().front()));

    TRails filtered;
    // The target is not empty, so the count of 3 below also proves that the filter replaces the
    // old content.
    filtered.addItem();
    rails.FilterBaseRail(7, filtered);
    ASSERT_EQ(filtered.Count(), 3);
    const double lengths[] = {1000, 3000, 4000};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(filtered.getItem(i).GetLengthMM(), lengths[i]);
    EXPECT_EQ(filtered.getItem(1)->GetName(), QStringLiteral("Sonder"));
    // The copies keep the IDs of their rails, so they can be traced back to them.
    EXPECT_EQ(filtered.getItem(1)->GetID(), rails.getItem(2)->GetID());
    EXPECT_EQ(filtered.getItem(1)->GetTypID(), 20002);

    // A profile without rails leaves an empty list, not the result of the call before.
    rails.FilterBaseRail(99, filtered);
    EXPECT_EQ(filtered.Count(), 0);

    // Source and target are the same list here: the filter must not clear the target before it has
    // read the source. The one rail left is the second, with 2000.
    rails.FilterBaseRail(3, rails);
    ASSERT_EQ(rails.Count(), 1);
    EXPECT_EQ(rails.getItem(0).GetLengthMM(), 2000.0);
}

// The rail list reports an index out of range with a message, while the lists of slip protections
// and customer numbers just answer an empty view. The message count therefore stays at 1 to the
// end.
TEST_F(ArtikelTest, IndexChecksOfTheLists)
{
    TRails rails;
    rails.addItem();
    EXPECT_FALSE(rails.getItem(1));
    EXPECT_EQ(messages.messages.size(), 1);

    TSlippingProtections protections;
    protections.addItem();
    EXPECT_TRUE(protections.getItem(0));
    EXPECT_FALSE(protections.getItem(1));
    EXPECT_FALSE(protections.getItem(-1));
    TArtikelNrListe numbers;
    numbers.addItem();
    EXPECT_FALSE(numbers.getItem(-1));
    EXPECT_FALSE(numbers.getItem(1));
    EXPECT_TRUE(numbers.getItem(0));
    EXPECT_EQ(messages.messages.size(), 1);
}

// The rail file holds rails and fasteners together, and neither list sorts out the other's records
// on loading. Code that walks such a list has to look at the type number: 20002 is a rail, 20003 a
// fastener.
TEST_F(ArtikelTest, RailsAndFastenersBothReadTheWholeRailFile)
{
    {
        TRails rails;
        rails.addItem().SetItemNo(QStringLiteral("R1"));
        TRailFasteners fasteners;
        fasteners.addItem().SetItemNo(QStringLiteral("F1"));
        // Puts the fastener behind the rail, so one saved file holds both kinds in a known order.
        rails.Add(std::move(fasteners.ClearListOnly().front()));
        ASSERT_TRUE(
            rails.SaveTo_File(folders.SharedFile(QStringLiteral("crail.cdb")), true, QString(), false, 0));
    }
    TRails rails;
    TRailFasteners fasteners;
    ASSERT_TRUE(rails.LoadFromFile());
    ASSERT_TRUE(fasteners.LoadFromFile());
    ASSERT_EQ(rails.Count(), 2);
    ASSERT_EQ(fasteners.Count(), 2);
    EXPECT_EQ(rails.getItem(1)->GetTypID(), 20003);
    EXPECT_EQ(fasteners.getItem(0)->GetTypID(), 20002);
    EXPECT_EQ(fasteners.getItem(1).GetItemNo(), QStringLiteral("F1"));
    // Loading a catalogue leaves no file name in the list.
    EXPECT_TRUE(rails.GetFileName().isEmpty());
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(ArtikelTest, MissingOrDamagedCatalogueIsReportedAndLoadsNothing)
{
    const QString file = folders.SharedFile(QStringLiteral("cnut.cdb"));
    TNuts missing;
    EXPECT_FALSE(missing.LoadFromFile());
    EXPECT_EQ(missing.Count(), 0);
    ASSERT_EQ(messages.messages.size(), 1);
    // The message names the full path of the file that was looked for.
    EXPECT_EQ(messages.messages[0], QStringLiteral("Die Datei >%1< wurde nicht gefunden!").arg(file));

    // Bytes that are no catalogue and a file of length 0 both count as damaged. Each failed load
    // adds one message, which makes three together with the missing file.
    for (const QByteArray& bytes : {QByteArray("kaputt"), QByteArray()}) {
        TCatalogueFolders::WriteBytes(file, bytes);
        TNuts damaged;
        EXPECT_FALSE(damaged.LoadFromFile());
        EXPECT_EQ(damaged.Count(), 0);
    }
    EXPECT_EQ(messages.messages.size(), 3);

    // With this switch off, a failed load throws ETravikReadError instead of reporting a message
    // and returning false.
    UniObject::ErrorsAsMessage = false;
    EXPECT_THROW(TClampScrews().LoadFromFile(), ETravikReadError);
}

// The first load copies the shared file into the user's folder, and later loads and saves work on
// that copy. Changes to the shared file do not reach a user who already has one.
TEST_F(ArtikelTest, BaseRailsBecomeTheUsersOwnCopy)
{
    const QString shared = folders.SharedFile(QStringLiteral("cbaserail.cdb"));
    const QString user = folders.UserFile(QStringLiteral("cbaserail.cdb"));
    {
        TBaseRails rails;
        rails.addItem().SetRailName(QStringLiteral("Profil A"));
        rails.addItem().SetRailName(QStringLiteral("Profil B"));
        ASSERT_TRUE(rails.SaveTo_File(shared, true, QString(), false, 0));
    }
    TBaseRails rails;
    ASSERT_TRUE(rails.LoadFromFile());
    ASSERT_TRUE(QFileInfo::exists(user));
    ASSERT_EQ(rails.Count(), 2);
    TBaseRails copy;
    ASSERT_TRUE(copy.LoadFrom_File(user, QString(), false));
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.getItem(1).GetRailName(), QStringLiteral("Profil B"));

    // From now on the user's copy is read, whatever the shared file holds.
    rails.getItem(0).SetRailName(QStringLiteral("Mein Profil"));
    ASSERT_TRUE(rails.SaveToFile());
    // Without the shared file the next load can succeed only from the user's copy, which proves
    // where SaveToFile wrote.
    ASSERT_TRUE(QFile::remove(shared));
    TBaseRails again;
    ASSERT_TRUE(again.LoadFromFile());
    EXPECT_EQ(again.getItem(0).GetRailName(), QStringLiteral("Mein Profil"));
    EXPECT_TRUE(messages.messages.isEmpty());
}

// An empty user copy would be read from then on in place of the shared file, even after that file
// had appeared, so a failed first load must not leave one behind.
TEST_F(ArtikelTest, MissingSharedBaseRailsMakeNoEmptyUserCopy)
{
    TBaseRails rails;
    EXPECT_FALSE(rails.LoadFromFile());
    EXPECT_EQ(messages.messages.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(folders.UserFile(QStringLiteral("cbaserail.cdb"))));
}

TEST_F(ArtikelTest, CustomerNumbers)
{
    TArtikelNrListe numbers;
    // A missing file is normal here, as long as no numbers were saved: the load answers false but
    // reports no message, unlike the article catalogues.
    EXPECT_FALSE(numbers.LoadFromFile());
    EXPECT_TRUE(messages.messages.isEmpty());

    // A-1 appears twice, and the search below answers K-1: here the first entry wins, while the
    // capacity lookup takes the later of equal rows.
    const std::pair<const char*, const char*> rows[] = {{"A-1", "K-1"}, {"B-2", "K-2"}, {"A-1", "K-3"}};
    for (const auto& [item, customer] : rows) {
        const TArtikelNrItem row = numbers.addItem();
        EXPECT_EQ(row->GetTypID(), 20023);
        EXPECT_EQ(row->GetName(), QStringLiteral("KundenItemNo"));
        row.SetArtikelnummer(QString::fromLatin1(item));
        row.SetKundenArtikelnummer(QString::fromLatin1(customer));
    }
    ASSERT_TRUE(numbers.SaveToFile());
    EXPECT_TRUE(QFileInfo::exists(folders.UserFile(QStringLiteral("cItemNo.cdb"))));

    TArtikelNrListe loaded;
    ASSERT_TRUE(loaded.LoadFromFile());
    // The old content shows that the search writes its result in either case: a hit replaces it,
    // and a miss empties it, so a caller cannot keep a default in this variable. Upper and lower
    // case count as different.
    QString customer = QStringLiteral("alt");
    EXPECT_TRUE(loaded.searchItem(QStringLiteral("A-1"), customer));
    EXPECT_EQ(customer, QStringLiteral("K-1"));
    EXPECT_FALSE(loaded.searchItem(QStringLiteral("a-1"), customer));
    EXPECT_TRUE(customer.isEmpty());
}

// Works without files, so it needs no fixture with folders.
TEST(TelescopeRailTest, NewRailsStartAtZeroAndShareTheRailsIds)
{
    TTelescopeRails rails;
    const TTelescopeRail rail = rails.addItem();
    EXPECT_EQ(rail->GetTypID(), 20017);
    EXPECT_EQ(rail->GetName(), QStringLiteral("TelescopeRail"));
    EXPECT_EQ(rail.GetMinLengthMM(), 0.0);
    EXPECT_EQ(rail.GetMaxLengthMM(), 0.0);
    rail.SetGrundSchiene(7);
    EXPECT_EQ(rail.GetGrundSchiene(), 7);
    // The plain rail view reads the profile number that the telescope rail wrote, so both classes
    // store it under the same ID and code for rails can read it from either.
    EXPECT_EQ(TRail(rail.Object()).GetGrundSchiene(), 7);
    EXPECT_EQ(rails.getItem(0).Object(), rail.Object());
}
