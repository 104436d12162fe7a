/*
 * Compares the language server's German and English text packages with their source files, and
 * checks its registration, calls by name and unloading. German and English fetch a package through
 * the interface and Entries turns it into a map, while SourceTable reads the same table from disk
 * without the server, so the two maps can be compared whole. The fixture registers the server
 * before it creates the object. The object must be released before the library agrees to unload,
 * and the registration test also releases it before unregistering. The last test follows the
 * packages into TLangList, where English falls back to German.
 */
#include "ComLangTalbrix_TLB.h"
#include "LangList.h"
#include "Registry.h"
#include "ServerTestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>

namespace {
using TTable = std::map<std::int32_t, QString>;

// The id blocks of the planner's texts.
bool InBlocks(std::int32_t id)
{
    return (id >= 100000 && id <= 100642) || (id >= 1100000 && id <= 1100016)
           || (id >= 1143001 && id <= 1143100) || (id >= 1144000 && id <= 1144092);
}

// Checks the package's shape and answers its entries; fails the test on a duplicate id.
TTable Entries(const QVariant& package)
{
    TTable table;
    const QStringList elements = package.toStringList();
    // An odd last element would end the loop unread, so the table tests also compare the package's
    // size with twice the number of entries.
    for (qsizetype k = 0; k + 1 < elements.size(); k += 2) {
        bool ok = false;
        const std::int32_t id = elements[k].toInt(&ok);
        EXPECT_TRUE(ok) << elements[k].toStdString();
        EXPECT_TRUE(InBlocks(id)) << id;
        // emplace keeps the first text and reports false for an id already present, which is how a
        // duplicate is noticed.
        EXPECT_TRUE(table.emplace(id, elements[k + 1]).second) << "id twice: " << id;
    }
    return table;
}

// The entries of a table as its source file holds them, read apart from the server, so that the
// server's packages are held against every text of the tables as they stand.
TTable SourceTable(const char* name)
{
    TTable table;
    // The directory is a string literal supplied by the build and joined to the slash at compile
    // time.
    QFile file(QStringLiteral(TALBRIX_LANG_TABLES_DIR "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    // An id, one blank and a quoted text. The match runs to the last quote on the line, so quotes
    // within a text are kept; a line of another form is skipped.
    static const QRegularExpression entry(QStringLiteral("^([0-9]+) \"(.*)\"$"));
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = entry.match(line);
        if (match.hasMatch())
            table.emplace(match.captured(1).toInt(), match.captured(2));
    }
    return table;
}

class LangServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(registry.RegisterLangServer(), S_OK);
        // Creation looks the class up in the registry, so registration has to come first. ASSERT
        // stops a test here, before it could call through an empty pointer.
        server = CoLangTalbrix::Create();
        ASSERT_TRUE(server);
    }

    QVariant German()
    {
        QVariant v;
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that answers one. After a failure the tests' own checks on the package fail as
        // well.
        EXPECT_EQ(server->getResQK_DEU(v), S_OK);
        return v;
    }
    QVariant English()
    {
        QVariant v;
        EXPECT_EQ(server->getResQK_ENG(v), S_OK);
        return v;
    }

    // Declared before the server pointer, so the object is released before the registry is
    // destroyed.
    TServerRegistry registry;
    ComPtr<ILangTalbrix> server;
};
} // namespace

TEST_F(LangServerTest, GermanTableHoldsEveryTextOfItsSourceInTheBlocks)
{
    const QVariant package = German();
    ASSERT_EQ(package.typeId(), QMetaType::QStringList);
    const TTable de = Entries(package);
    // Two strings for each distinct id: a duplicate or an odd last element would make the package
    // longer than that.
    EXPECT_EQ(package.toStringList().size(), 2 * static_cast<qsizetype>(de.size()));
    // This holds whenever the server and the file agree, so the literal texts below are what
    // catches a wrong change made to both.
    EXPECT_EQ(de, SourceTable("deu.txt"));
    // Nine ids are present with an empty text, which is not the same as the ids below that are
    // absent.
    EXPECT_EQ(std::count_if(de.begin(), de.end(), [](const auto& e) { return e.second.isEmpty(); }), 9);
    EXPECT_EQ(de.count(100059), 0u);
    EXPECT_EQ(de.at(100553), QStringLiteral("Schindeln"));
    EXPECT_EQ(de.count(100462), 0u);
    EXPECT_EQ(de.count(100552), 0u);
    EXPECT_EQ(de.count(1143021), 0u);
    EXPECT_EQ(de.count(1144037), 0u);
    EXPECT_EQ(de.at(1100006), QStringLiteral("OK"));
    // The captions of the dialogs that had none of the table.
    EXPECT_EQ(de.at(100530), QStringLiteral("Papierformat"));
    EXPECT_EQ(de.at(100531), QStringLiteral("Schienentabelle"));
    EXPECT_EQ(de.at(100532), QStringLiteral("Kartenabfrage"));
    EXPECT_EQ(de.at(100533), QStringLiteral("Auswahl Anzahl Zeichnungsunterteilungen"));
    EXPECT_EQ(de.at(100534), QStringLiteral("Verschattung"));
    EXPECT_EQ(de.at(100535), QStringLiteral("Update"));
    EXPECT_EQ(de.at(100536), QStringLiteral("Umgebung"));
    EXPECT_EQ(de.at(100537), QStringLiteral("Sperrbereich"));
    EXPECT_EQ(de.at(100541), QStringLiteral("Gaube"));
    // The results page's line naming a rail it does not offer.
    EXPECT_EQ(de.at(100542),
              QStringLiteral("%1 wird nicht angeboten: %2 von %3 Schienen tragen keinen Befestiger"));
    EXPECT_EQ(de.at(100544),
              QStringLiteral("%1 wird nicht angeboten: dem Kreuzverbinder %2 fehlen Tragfähigkeiten"));
    EXPECT_EQ(de.at(100574), QStringLiteral("%1 wird nicht angeboten: in Zone %2 liegen Befestiger %3 "
                                            "auseinander, nachgewiesen sind %4"));
    // What the planner says of a remote call or a postal-code list that failed, and of the database.
    EXPECT_TRUE(de.at(100620).startsWith(QStringLiteral("Der Server %1 ist nicht erreichbar")));
    EXPECT_EQ(de.at(100626), QStringLiteral("MariaDB-Datenbank %1 auf %2"));
    // Umlauts, ampersands, placeholders and blanks exactly as written.
    EXPECT_EQ(de.at(100018), QStringLiteral("Walmdach / Längsseite"));
    EXPECT_EQ(de.at(1100016), QStringLiteral("A&lle Ja"));
    EXPECT_EQ(
        de.at(1143028),
        QStringLiteral("Drucke Seite <page> von <pagecount> für Bericht <documentname> auf <printername>"));
    EXPECT_EQ(de.at(1144054), QStringLiteral("Zeige Suchttext "));
    EXPECT_EQ(de.at(1143088),
              QStringLiteral("Formatiere Kreuztabellenspalten:  Passe Höhe der Summenspalten an."));
    EXPECT_EQ(de.at(1143073), QStringLiteral("Kreuztabelle: <name> benutzt Feld );"));
    EXPECT_FALSE(de.at(100141).isEmpty());
    int blocks[3] = {0, 0, 0};
    // Sorts the ids by range: below 1000000, then below 1143000, then the print and preview texts
    // that remain.
    for (const auto& [id, text] : de)
        ++blocks[id < 1000000 ? 0 : id < 1143000 ? 1 : 2];
    // The first block is whatever the other two leave, so adding a text there needs no new number
    // here, while a change in the others does. The second block is full, 1100000 to 1100016 being
    // 17 ids; the third has 183 of its 193 possible ids.
    EXPECT_EQ(blocks[0], static_cast<int>(de.size()) - 17 - 183);
    EXPECT_EQ(blocks[1], 17);
    EXPECT_EQ(blocks[2], 183);
}

TEST_F(LangServerTest, EnglishTableHoldsEveryTextOfItsSourceAllOfThemGermanIds)
{
    const QVariant package = English();
    const TTable en = Entries(package);
    EXPECT_EQ(package.toStringList().size(), 2 * static_cast<qsizetype>(en.size()));
    EXPECT_EQ(en, SourceTable("eng.txt"));
    EXPECT_EQ(std::count_if(en.begin(), en.end(), [](const auto& e) { return e.second.isEmpty(); }), 182);
    const TTable de = Entries(German());
    // English ids must be a subset of the German ones; the reverse is not asked, as 100182 below
    // is missing in English.
    for (const auto& [id, text] : en)
        EXPECT_EQ(de.count(id), 1u) << id;
    EXPECT_EQ(en.at(1100006), QStringLiteral("Ok"));
    // Present but empty, although German has "Schindeln" under this id.
    EXPECT_EQ(en.at(100553), QString());
    EXPECT_EQ(en.at(100000), QString());
    EXPECT_EQ(en.at(100543), QStringLiteral("%1 is not offered: %2 of %3 rail pieces hold no fastener"));
    EXPECT_EQ(en.count(100182), 0u);
    EXPECT_EQ(
        en.at(1143011),
        QStringLiteral("Enter page numbers and/or page ranges separated by commas.  For example, 1,3,5-12."));
    EXPECT_EQ(en.at(1143073), QStringLiteral("CrossTab: <name> references field '<name>'"));

    TLangList list;
    list.LoadFromVariant(package);
    // Once loaded, an empty text (100000) and a missing id (100182) read the same through getRes.
    EXPECT_EQ(list.getRes(100000), QString());
    EXPECT_EQ(list.getRes(100182), QString());
}

// Texts a German reader met misspelt: each is written as German writes it, and the misspelling is
// in no text of either table.
TEST_F(LangServerTest, TextsAreSpelledAsGermanWritesThem)
{
    const TTable de = Entries(German());
    EXPECT_EQ(de.at(100186), QStringLiteral("Maße Unterkonstruktion"));
    EXPECT_EQ(de.at(100302), QStringLiteral("Modell"));
    EXPECT_EQ(de.at(100430), QStringLiteral("Pfettenhöhe"));
    EXPECT_EQ(de.at(100140),
              QStringLiteral("Es wurde kein passendes Material gefunden. Bitte wenden Sie sich an"));
    const TTable en = Entries(English());
    // The comparison is case-sensitive, so "wenden sie" is found while the correct "wenden Sie" is
    // not.
    for (const TTable* table : {&de, &en})
        for (const auto& [id, text] : *table)
            for (const char* wrong : {"Unterkonstrution", "Pfettenhoehe", "wenden sie", "Großbritanien"})
                EXPECT_FALSE(text.contains(QString::fromUtf8(wrong))) << id << ": " << text.toStdString();
}

TEST_F(LangServerTest, ConsecutiveCallsAnswerEqualTablesAndLeaveNoState)
{
    EXPECT_EQ(Entries(German()), Entries(German()));
    EXPECT_EQ(Entries(English()), Entries(English()));
    // The variant already holds a value, to show that the call replaces it and neither appends to
    // it nor refuses it.
    QVariant out(QStringLiteral("old"));
    EXPECT_EQ(server->getResQK_DEU(out), S_OK);
    EXPECT_EQ(out.toStringList().size(), 2 * static_cast<qsizetype>(SourceTable("deu.txt").size()));
}

TEST_F(LangServerTest, LateBoundCallsFindTheMethodsByName)
{
    const ComPtr<IDispatch> disp = server.As<IDispatch>();
    ASSERT_TRUE(disp);
    ASSERT_TRUE(server.As<IAppServer>());
    std::int32_t id = 0;
    EXPECT_EQ(disp->GetIDsOfNames(QStringLiteral("getResQK_DEU"), id), S_OK);
    EXPECT_EQ(id, 301);
    // Names are looked up without regard to case, while each method keeps its fixed number, 301 or
    // 302.
    EXPECT_EQ(disp->GetIDsOfNames(QStringLiteral("GETRESQK_ENG"), id), S_OK);
    EXPECT_EQ(id, 302);
    // The call by name must bring the same table as the call through the interface.
    EXPECT_EQ(Entries(DispatchInvoke(disp.Get(), QStringLiteral("getResQK_DEU"))), Entries(German()));
    EXPECT_EQ(Entries(DispatchInvoke(disp.Get(), QStringLiteral("getResQK_ENG"))), Entries(English()));
    try {
        // DispatchInvoke raises a failed lookup as an exception that carries the code.
        DispatchInvoke(disp.Get(), QStringLiteral("getResQK_FRA"));
        ADD_FAILURE();
    } catch (const EOleException& e) {
        EXPECT_EQ(e.ErrorCode(), DISP_E_UNKNOWNNAME);
    }
    try {
        // The name is found, but the method takes no argument from the caller, so the count is
        // what fails.
        DispatchInvoke(disp.Get(), QStringLiteral("getResQK_DEU"), {1});
        ADD_FAILURE();
    } catch (const EOleException& e) {
        EXPECT_EQ(e.ErrorCode(), DISP_E_BADPARAMCOUNT);
    }
    QVariant result;
    // Invoke is called directly with a number that belongs to no method; it returns the code and
    // throws nothing.
    EXPECT_EQ(disp->Invoke(999, {}, result), DISP_E_MEMBERNOTFOUND);
}

TEST_F(LangServerTest, RegistrationWritesAndRemovesSocketsAndWeb)
{
    const QString classKey = QStringLiteral("CLSID\\{0C859112-A1A7-4337-BA1E-C96B3D26E860}");
    TRegistry reg(HKEY_CLASSES_ROOT);
    ASSERT_TRUE(reg.OpenKeyReadOnly(classKey));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Sockets")), QStringLiteral("1"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Web")), QStringLiteral("1"));
    EXPECT_EQ(reg.ReadString(QString()), QStringLiteral("LangOmnu Objekt"));
    // The registered path must equal the library's canonical one, that is, absolute and with links
    // resolved.
    EXPECT_EQ(ComRegistry::InprocServerPath(CLASS_LangTalbrix),
              QFileInfo(TServerRegistry::LibraryFile()).canonicalFilePath());
    TGUID byProgId;
    ASSERT_TRUE(ComRegistry::ProgIDToClassID(QStringLiteral("ComLangTalbrix.LangTalbrix"), byProgId));
    EXPECT_EQ(byProgId, CLASS_LangTalbrix);
    // The leading backslash starts from the root, because reg still has the class key open and
    // would otherwise look beneath it.
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("\\TypeLib\\{6325CCF6-16D3-464F-80BE-8111405B52E7}\\1.0")));
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("\\") + classKey + QStringLiteral("\\InprocServer32")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("ThreadingModel")), QStringLiteral("Apartment"));

    // Lets go of the fixture's object before the server is unregistered; false asks for removal.
    server.Reset();
    ASSERT_EQ(registry.RegisterLangServer(false), S_OK);
    // A new reader, since reg still has a key open from before the removal.
    TRegistry after(HKEY_CLASSES_ROOT);
    // The value is only asked for if the key still opens; the next line then requires the whole
    // key to be gone.
    EXPECT_FALSE(after.OpenKeyReadOnly(classKey) && after.ValueExists(QStringLiteral("Web")));
    EXPECT_FALSE(after.KeyExists(classKey));
    EXPECT_FALSE(after.KeyExists(QStringLiteral("ComLangTalbrix.LangTalbrix")));
    try {
        // With the entries removed the class cannot be found, so creation has to fail as it does
        // on a machine where it was never registered.
        CoLangTalbrix::Create();
        ADD_FAILURE();
    } catch (const EOleException& e) {
        EXPECT_EQ(e.ErrorCode(), REGDB_E_CLASSNOTREG);
    }
}

TEST_F(LangServerTest, ReleasedObjectsLetTheServerUnload)
{
    // QLibrary does not unload the file when the temporary goes, so the resolved function can
    // still be called below.
    const auto canUnload = reinterpret_cast<TDllCanUnloadNow>(
        QLibrary(TServerRegistry::LibraryFile()).resolve("DllCanUnloadNow"));
    ASSERT_NE(canUnload, nullptr);
    // The fixture's object is still alive and keeps the library in use; releasing it is the only
    // change before the second call.
    EXPECT_EQ(canUnload(), S_FALSE);
    server.Reset();
    EXPECT_EQ(canUnload(), S_OK);
}

TEST_F(LangServerTest, InitLoadsTheTablesInProcess)
{
    TLangList list;
    list.Init(true, lsdeu);
    EXPECT_EQ(list.Count(), static_cast<int>(SourceTable("deu.txt").size()));
    EXPECT_EQ(list.getRes(1100006), QStringLiteral("OK"));
    EXPECT_FALSE(list.FallsBackToGerman());
    // A copy of the German state, kept to compare with after the other languages have been loaded.
    const TLangList deutsch = list;
    list.Init(true, lseng);
    // The English table brings hardly any of the planner's own texts: they all read German, and so do
    // the texts it does have (captions, buttons, the print dialog's), so that no window mixes the two.
    EXPECT_TRUE(list.FallsBackToGerman());
    // Every entry has to be the German one, not a mixture: 1100006 reads "OK", although the
    // English table has "Ok" for it.
    EXPECT_EQ(list.Items(), deutsch.Items());
    EXPECT_EQ(list.getRes(1100006), QStringLiteral("OK"));
    EXPECT_EQ(list.getRes(1143020), QStringLiteral("Seiten:"));
    // These languages follow a fallback to German, so keeping the old texts leaves the full German
    // table in place.
    for (const TLanguageselect other : {lsfra, lsesp, lsita, lsgre}) {
        list.Init(true, other);
        EXPECT_EQ(list.Count(), static_cast<int>(SourceTable("deu.txt").size()));
        EXPECT_EQ(list.getRes(1100006), QStringLiteral("OK"));
    }
    // A package loaded as it is, or a list emptied, is no English table falling back.
    list.LoadFromVariant(deutsch.SaveAsVariant());
    EXPECT_FALSE(list.FallsBackToGerman());
}
