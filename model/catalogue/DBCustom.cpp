/*
 * Builds the catalogue's folder paths and supplies the behaviour its articles and lists share. The
 * shared folders hang below the common files folder and the user folder below the application data
 * folder, each joined by FileInFolder. LoadSharedFile uses the same join to find a catalogue file,
 * AppendArticle adds an item, and InitArtikel gives a record its starting values.
 */
#include "DBCustom.h"

#include "KnownFolders.h"

namespace DBCustom {
namespace {
QString BelowCommonFiles(const QString& Folder)
{
    return FileInFolder(KnownFolders::CommonFilesDir(), Folder);
}
} // namespace

QString FileInFolder(const QString& Folder, const QString& FileName)
{
    // An empty folder gets no separator, since a leading "/" would turn a relative name into an
    // absolute path; "Data" and "a.cdb" give "Data/a.cdb".
    if (Folder.isEmpty() || Folder.endsWith(QLatin1Char('/')))
        return Folder + FileName;
    return Folder + QLatin1Char('/') + FileName;
}

QString SharedDataDir()
{
    return BelowCommonFiles(QStringLiteral("Talbrix Solar Shared/Data/"));
}

QString ImageDir()
{
    return BelowCommonFiles(QStringLiteral("Talbrix Solar Shared/Image/"));
}

QString ZulassungDir()
{
    return BelowCommonFiles(QStringLiteral("Talbrix Solar Shared/Zulassung/"));
}

QString MontageDir()
{
    return BelowCommonFiles(QStringLiteral("Talbrix Solar Shared/Montage/"));
}

QString UserDir()
{
    return FileInFolder(KnownFolders::AppDataDir(), QStringLiteral("Talbrix Solar/"));
}
} // namespace DBCustom

QString TCustomArtikel::Description(TLanguageselect Lang) const
{
    QString text;
    switch (Lang) {
    case lseng: text = GetDescription_ENG(); break;
    case lsfra: text = GetDescription_FRA(); break;
    case lsesp: text = GetDescription_ESP(); break;
    case lsita: text = GetDescription_ITA(); break;
    // German and Greek leave text empty and so take the fallback below.
    case lsdeu:
    case lsgre: break;
    }
    // An article without a translation is shown with its German description rather than blank.
    return text.isEmpty() ? GetDescription_DEU() : text;
}

bool TArtikelListBase::LoadSharedFile(const QString& FileName)
{
    return LoadFrom_File(DBCustom::FileInFolder(DBCustom::SharedDataDir(), FileName), QString(), false);
}

TUniversalObject* TArtikelListBase::AppendArticle(std::int32_t TypID, const QString& Name)
{
    return NewItem(this, TypID, Name);
}

void TCustomArtikelList::InitArtikel(const TCustomArtikel& Item, std::int32_t Pieces)
{
    // DBID, MontageSystem and Zulassung are not written here, so a caller that needs them sets
    // them itself; the article stays inactive until IsActive is set.
    Item.SetItemNo(QString());
    Item.SetDescription_DEU(QString());
    Item.SetDescription_ENG(QString());
    Item.SetDescription_FRA(QString());
    Item.SetDescription_ESP(QString());
    Item.SetDescription_ITA(QString());
    Item.SetIsActive(false);
    Item.SetBaseUnitOfMeasure(QString());
    Item.SetTypeOfArticle(toaEinzelartikel);
    Item.SetBaseArticle(QString());
    Item.SetManufacturer(QString());
    Item.SetDesignationManufacturer(QString());
    Item.SetNumberOfPiecesInPackage(Pieces);
    Item.SetPreis(0);
    Item.SetBildPfad(QString());
}
