// The module database: its path, creation, lookups, deletion and the protection of a damaged file.
#include "ModulListe.h"
#include "CatalogueTestSupport.h"

namespace {
// Runs TModulListe against files in test folders and, where a test sets it, a path in the
// registry. Most tests fill a list through Add, save, search or delete, and compare what a second
// list or the file then holds. Failures reach a test either as collected messages or, once
// ErrorsAsMessage is off, as exceptions. A list remembers that its load failed and refuses to
// write that file until a load succeeds or NewDatabase is called.
class ModulListeTest : public ::testing::Test
{
protected:
    // Opening with true creates the key when it is missing. ASSERT_TRUE leaves only this helper,
    // so a failed open marks the test as failed but the test body still runs on.
    void SetModulDBPath(const QString& Path)
    {
        TRegistry user(HKEY_CURRENT_USER);
        ASSERT_TRUE(user.OpenKey(QStringLiteral("Software\\Talbrix Solar"), true));
        user.WriteString(QStringLiteral("ModulDBPath"), Path);
    }
    // The returned handle refers to the entry in the list, not to a detached copy: a caller may
    // chain a setter, as in Add(...).SetLeistung(300), and searchItem later sees the value.
    static TModultyp Add(TModulListe& list, const QString& Hersteller, const QString& Bezeichnung)
    {
        const TModultyp modul = list.addItem();
        modul.SetHersteller(Hersteller);
        modul.SetBezeichnung(Bezeichnung);
        return modul;
    }

    TCatalogueFolders folders;
    MessageCollector messages;
};
} // namespace

TEST_F(ModulListeTest, FileLiesInTheUserFolderUnlessModulDBPathNamesAnother)
{
    EXPECT_EQ(TModulListe::ModuleFileName(),
              folders.AppDataDir() + QStringLiteral("/Talbrix Solar/Module.db"));
    // Must come before SetModulDBPath, which creates the key. Asking for the file name may read
    // the setting but must not leave a key behind.
    EXPECT_FALSE(TRegistry(HKEY_CURRENT_USER).KeyExists(QStringLiteral("Software\\Talbrix Solar")));
    const QString other = folders.Path() + QStringLiteral("/elsewhere/Module.db");
    SetModulDBPath(other);
    EXPECT_EQ(TModulListe::ModuleFileName(), other);

    TModulListe list;
    Add(list, QStringLiteral("Sonnwerk"), QStringLiteral("SW-300"));
    ASSERT_TRUE(list.saveToFile());
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_FALSE(QFileInfo::exists(folders.UserFile(QStringLiteral("Module.db"))));
    // A second list proves that loading follows the same setting as saving; the first still has
    // the entry in memory.
    TModulListe loaded;
    ASSERT_TRUE(loaded.loadFromFile());
    ASSERT_EQ(loaded.Count(), 1);
    EXPECT_EQ(loaded.getModul(0).GetBezeichnung(), QStringLiteral("SW-300"));
}

TEST_F(ModulListeTest, FirstLoadCreatesAnEmptyDatabase)
{
    TModulListe list;
    ASSERT_TRUE(list.loadFromFile());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(QFileInfo::exists(folders.UserFile(QStringLiteral("Module.db"))));
    // A missing file is a normal first start, so nothing is reported, in contrast to a damaged
    // file.
    EXPECT_TRUE(messages.messages.isEmpty());
    TModulListe again;
    EXPECT_TRUE(again.loadFromFile());
    EXPECT_EQ(again.Count(), 0);
}

TEST_F(ModulListeTest, NewModuleTypeHasAFreshIdentifierAndZeroDimensions)
{
    TModulListe list;
    const TModultyp first = list.addItem();
    const TModultyp second = list.addItem();
    EXPECT_EQ(first->GetTypID(), 2000);
    EXPECT_TRUE(first->GetName().isEmpty());
    EXPECT_NE(first.GetGUID(), second.GetGUID());
    EXPECT_FALSE(first.GetGUID().IsEmpty());
    QString text;
    first->GetShortValue_Text(2008, text);
    EXPECT_EQ(text, first.GetGUID().ToString());
    // 32 hexadecimal digits, 4 hyphens and the 2 braces make 38 characters.
    EXPECT_EQ(text.size(), 38);
    ASSERT_NE(first->FindShortProperty(2001), nullptr);
    // Absent properties come back as null, so a caller has to check the pointer before using it.
    EXPECT_EQ(first->FindShortProperty(2002), nullptr);
    EXPECT_EQ(first->FindShortProperty(2009), nullptr);
    EXPECT_EQ(first->FindShortProperty(2010), nullptr);
    for (std::int32_t id : {2003, 2004, 2005, 2006, 2007}) {
        // Starts at -1 so that a getter that leaves the variable untouched cannot pass for a
        // stored zero.
        double value = -1;
        EXPECT_NE(first->GetShortValue_Double(id, value), nullptr) << id;
        EXPECT_EQ(value, 0.0) << id;
    }
    // The default size is set only by this call; addItem leaves the dimensions at zero. The area
    // follows from it in square metres: 1.0 m x 0.5 m = 0.5.
    first.InitValues();
    EXPECT_EQ(first.GetLaengeMM(), 1000.0);
    EXPECT_EQ(first.GetBreiteMM(), 500.0);
    EXPECT_EQ(first.GetHoeheMM(), 35.0);
    EXPECT_EQ(first.FlaecheM2(), 0.5);
}

TEST_F(ModulListeTest, LaminateIsAFrameOfSevenMillimetres)
{
    TModulListe list;
    const TModultyp modul = list.addItem();
    // The tolerance is slightly wider than 0.2 on both sides: a deviation of 0.2001 (6.7999 or
    // 7.2001) still counts as laminate, 0.2002 (6.7998 or 7.2002) does not.
    for (const auto& [height, laminate] :
         {std::pair{6.7999, true}, {7.2001, true}, {7.0, true}, {6.7998, false}, {7.2002, false}}) {
        modul.SetHoeheMM(height);
        EXPECT_EQ(modul.IsLaminat(), laminate) << height;
    }
}

TEST_F(ModulListeTest, SearchTakesTheLastExactMatch)
{
    TModulListe list;
    Add(list, QStringLiteral("Sonnwerk"), QStringLiteral("SW-300")).SetLeistung(300);
    // Same manufacturer and name as the entry before, so only the power of 305 shows which of the
    // two was found.
    Add(list, QStringLiteral("Sonnwerk"), QStringLiteral("SW-300")).SetLeistung(305);
    Add(list, QStringLiteral("Sonnwerk"), QStringLiteral("SW-310")).SetLeistung(310);
    EXPECT_EQ(list.searchItem(QStringLiteral("Sonnwerk"), QStringLiteral("SW-300")).GetLeistung(), 305.0);
    EXPECT_FALSE(list.searchItem(QStringLiteral("sonnwerk"), QStringLiteral("SW-300")));
    // An empty name is compared like any other text and is no wildcard. Nothing found gives an
    // empty handle, which tests as false.
    EXPECT_FALSE(list.searchItem(QStringLiteral("Sonnwerk"), QString()));
}

TEST_F(ModulListeTest, DeleteRemovesTheFirstModuleOfTheIdentifier)
{
    TModulListe list;
    const TGUID a = Add(list, QStringLiteral("A"), QStringLiteral("1")).GetGUID();
    const TGUID b = Add(list, QStringLiteral("B"), QStringLiteral("2")).GetGUID();
    // Gives C the identifier of B, so two entries share it and the deletion has to choose.
    Add(list, QStringLiteral("C"), QStringLiteral("3")).SetGUID(b);
    EXPECT_TRUE(list.deleteItem(b));
    ASSERT_EQ(list.Count(), 2);
    // Only B has gone, so C moves up from index 2 to 1 behind A. One call removes one entry, even
    // when the identifier occurs twice.
    EXPECT_EQ(list.getModul(1).GetHersteller(), QStringLiteral("C"));
    EXPECT_FALSE(list.deleteItem(DBModulList::NewGUID()));
    EXPECT_TRUE(list.deleteItem(a));
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(ModulListeTest, AModuleWithABadIdentifierTextIsRefusedClearly)
{
    TModulListe list;
    const TGUID before = Add(list, QStringLiteral("A"), QStringLiteral("1")).GetGUID();
    const TModultyp bad = Add(list, QStringLiteral("Sonnwerk"), QStringLiteral("SW-300"));
    // Writes the raw text of the identifier property, past SetGUID, which takes only a real TGUID.
    bad->SetShortValue_Text(2008, QStringLiteral("kein-guid"));
    const TGUID after = Add(list, QStringLiteral("C"), QStringLiteral("3")).GetGUID();

    try {
        // The search runs from the front and converts each identifier text on its way, so it fails
        // at the bad entry in the middle before it reaches the last one.
        list.deleteItem(after);
        ADD_FAILURE() << "no exception";
    } catch (const EOleSysError& e) {
        EXPECT_EQ(e.ErrorCode(), CO_E_CLASSSTRING);
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Der Modultyp \"Sonnwerk SW-300\" hat keine gültige Kennung: >kein-guid<"));
    }
    // The exception comes before anything is removed, so the list keeps its three entries.
    EXPECT_EQ(list.Count(), 3);
    // A module type found before the bad one is deleted.
    EXPECT_TRUE(list.deleteItem(before));
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(ModulListeTest, ADamagedDatabaseIsNeverSavedOver)
{
    const QString file = folders.UserFile(QStringLiteral("Module.db"));
    const QByteArray damaged("nicht lesbar");
    TCatalogueFolders::WriteBytes(file, damaged);

    TModulListe list;
    EXPECT_FALSE(list.loadFromFile());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(messages.messages.size(), 1);

    // Gives the list content, so the refused save below can only stem from the failed load and not
    // from an empty list.
    Add(list, QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_FALSE(list.saveToFile());
    ASSERT_EQ(messages.messages.size(), 2);
    EXPECT_EQ(messages.messages[1],
              QStringLiteral(
                  "Die Moduldatenbank >%1< wurde nicht ordnungsgemäß geladen und wird nicht überschrieben.")
                  .arg(file));
    // Exporting to the path of the damaged file is refused as well; otherwise it would be a way
    // round the protection.
    EXPECT_FALSE(list.exportToFile(file));
    EXPECT_EQ(TCatalogueFolders::ReadBytes(file), damaged);

    // Another file may be written; a deliberate new database may replace the damaged one.
    const QString exported = folders.Path() + QStringLiteral("/export.db");
    EXPECT_TRUE(list.exportToFile(exported));
    // Empties the list and lifts the block, so the save below may replace the damaged file.
    list.NewDatabase();
    EXPECT_EQ(list.Count(), 0);
    Add(list, QStringLiteral("B"), QStringLiteral("2"));
    ASSERT_TRUE(list.saveToFile());
    TModulListe reloaded;
    ASSERT_TRUE(reloaded.loadFromFile());
    ASSERT_EQ(reloaded.Count(), 1);
    EXPECT_EQ(reloaded.getModul(0).GetHersteller(), QStringLiteral("B"));

    UniObject::ErrorsAsMessage = false;
    TCatalogueFolders::WriteBytes(file, damaged);
    TModulListe raising;
    EXPECT_THROW(raising.loadFromFile(), ETravikReadError);
    // The block must also be set when the load leaves through an exception, or this save would
    // overwrite the file.
    EXPECT_THROW(raising.saveToFile(), ETravikWriteError);
}

TEST_F(ModulListeTest, SuccessfulLoadAllowsSavingAgain)
{
    const QString file = folders.UserFile(QStringLiteral("Module.db"));
    TCatalogueFolders::WriteBytes(file, QByteArray("x"));
    TModulListe list;
    EXPECT_FALSE(list.loadFromFile());
    {
        // The block belongs to the list whose load failed, not to the file: this list has never
        // failed to load, so it may write to the same path.
        TModulListe good;
        Add(good, QStringLiteral("A"), QStringLiteral("1"));
        ASSERT_TRUE(good.exportToFile(file));
    }
    ASSERT_TRUE(list.loadFromFile());
    EXPECT_EQ(list.Count(), 1);
    // The successful load has lifted the block left by the first one.
    EXPECT_TRUE(list.saveToFile());
}
