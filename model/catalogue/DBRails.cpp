/*
 * Creates, loads and filters the catalogues of rails, clamps and their small parts. Base rails are
 * kept per user: loading prefers the user's file and otherwise reads the shared one and saves it
 * at once, while the other lists only load shared files. Rails, splices and rail fasteners name
 * their base rail by a number in property 10016, which FilterBaseRail compares to pick the rails
 * of one profile. The addItem methods append first and then work through a view on the item
 * already in the list.
 */
#include "DBRails.h"

#include <QFileInfo>

bool TBaseRail::GetForSchraegdach() const
{
    bool value = false;
    // Only a stored value can make this false. A view without object also answers true, unlike the
    // plain flags, which read false there.
    if (!Object() || !Object()->GetShortValue_Boolean(idForSchraegdach, value))
        return true;
    return value;
}

bool TBaseRails::LoadFromFile()
{
    const QString userFile = DBCustom::FileInFolder(DBCustom::UserDir(), QStringLiteral("cbaserail.cdb"));
    // Once the user's file exists the shared one is no longer read, so later changes to the shared
    // catalogue do not reach this user. If the user's file fails to load, the result is false,
    // with no fall back to the shared file.
    if (QFileInfo(userFile).isFile())
        return LoadFrom_File(userFile, QString(), false);
    // A shared file that failed to load is not copied: the user would keep an empty catalogue.
    if (!LoadSharedFile(QStringLiteral("cbaserail.cdb")))
        return false;
    // The result is that of saving, so false can also mean that the list is loaded but the user's
    // copy was not written.
    return SaveToFile();
}

bool TBaseRails::SaveToFile()
{
    return SaveTo_File(DBCustom::FileInFolder(DBCustom::UserDir(), QStringLiteral("cbaserail.cdb")), true,
                       QString(), false, 0);
}

void TRails::FilterBaseRail(std::int32_t BaseRailID, TRails& DestList) const
{
    // Filtering a list into itself must not empty the source before it is read.
    TRails filtered;
    TRails& target = &DestList == this ? filtered : DestList;
    target.Clear();
    for (TUniversalObject* rail : *this) {
        // The rail file also holds the rail fasteners, which name their profile under the same ID.
        if (rail->GetTypID() != ArtikelTyp::Rail || TRail(rail).GetGrundSchiene() != BaseRailID)
            continue;
        // The copy belongs to the target list and the source rail stays where it is. Appending
        // while walking the source keeps the list order.
        const TRail copy = target.addItem();
        copy->Assign(*rail, true, false, 1);
    }
    // Only reached when a list is filtered into itself. The originals may be cleared now because
    // the copies are complete; ClearListOnly then gives up the copies so that they move into
    // DestList instead of ending with the temporary list. Of ten items with three matching rails,
    // the list ends up with those three.
    if (&target == &filtered) {
        DestList.Clear();
        for (auto& item : filtered.ClearListOnly())
            DestList.Add(std::move(item));
    }
}

TSlippingProtection TSlippingProtections::getItem(int Index) const
{
    // With three items, 0 to 2 reach GetItem, while -1 and 3 give a view without object.
    if (Index < 0 || Index >= Count())
        return TSlippingProtection();
    return TSlippingProtection(GetItem(Index));
}

TBaseRail TBaseRails::addItem()
{
    // No InitArtikel here, unlike for rails: TBaseRail derives from TArtikelRecord, not from
    // TCustomArtikel.
    const TBaseRail item(AppendArticle(ArtikelTyp::BaseRail, QStringLiteral("BaseRail")));
    item.SetStaticIz(0);
    item.SetStaticIy(0);
    item.SetStaticWz(0);
    item.SetStaticWy(0);
    item.SetMontageAnleitung(QString());
    item.SetForTrapezBlech(false);
    item.SetSonderartikel(false);
    // Must be written even though it is false: without a stored value GetForSchraegdach would
    // answer true for a new profile.
    item.SetForSchraegdach(false);
    item.SetForFlachdach(false);
    item.SetNoOfXStones(1);
    return item;
}

TRail TRails::addItem()
{
    const TRail item(AppendArticle(ArtikelTyp::Rail, QStringLiteral("Rail")));
    InitArtikel(item, 0);
    item.SetLengthMM(0);
    item.SetWidthMM(0);
    item.SetHeightMM(0);
    item.SetGewichtG(0);
    item.SetGewichtGproM(0);
    // Until a profile number is set, FilterBaseRail finds this rail only under BaseRailID 0.
    item.SetGrundSchiene(0);
    item.SetCrossSectionSurface(0);
    item.SetMaterial(QString());
    item.SetColor(QString());
    item.SetKreuzverbinderItemNo(QString());
    return item;
}

bool TRails::LoadFromFile()
{
    return LoadSharedFile(QStringLiteral("crail.cdb"));
}

TRailSplice TRailSplices::addItem()
{
    const TRailSplice item(AppendArticle(ArtikelTyp::RailSplice, QStringLiteral("RailSplice")));
    InitArtikel(item, 0);
    item.SetLengthMM(0);
    item.SetWidthMM(0);
    item.SetHeightMM(0);
    item.SetGewichtG(0);
    item.SetGewichtGproM(0);
    item.SetGrundSchiene(0);
    item.SetCrossSectionSurface(0);
    item.SetMaterial(QString());
    item.SetColor(QString());
    item.SetBracketItemNo(QString());
    return item;
}

bool TRailSplices::LoadFromFile()
{
    return LoadSharedFile(QStringLiteral("crailsplice.cdb"));
}

TRailFastener TRailFasteners::addItem()
{
    const TRailFastener item(AppendArticle(ArtikelTyp::RailFastener, QStringLiteral("RailFastener")));
    InitArtikel(item, 0);
    item.SetLengthOfScrewMM(0);
    item.SetSizeOfThread(0);
    item.SetGewichtG(0);
    item.SetGrundschiene(0);
    item.SetMaterial(QString());
    return item;
}

bool TRailFasteners::LoadFromFile()
{
    // The same file as in TRails::LoadFromFile, so rails are loaded too. Check GetTypID before
    // treating an item as a fastener, as an index or Count() covers both kinds.
    return LoadSharedFile(QStringLiteral("crail.cdb"));
}

TModuleClamp TModuleClamps::addItem()
{
    const TModuleClamp item(AppendArticle(ArtikelTyp::ModuleClamp, QStringLiteral("ModuleClamp")));
    InitArtikel(item, 0);
    item.SetWeightPerPieceG(0);
    item.SetLengthMM(0);
    item.SetWidthMM(0);
    item.SetMinHeightOfModulFrame(0);
    item.SetMaxHeightOfModulFrame(0);
    item.SetLengthOfScrewMM(0);
    item.SetSizeOfThreadMM(0);
    item.SetDuennschicht(false);
    item.SetMaterial(QString());
    item.SetColor(QString());
    item.SetScrewItemNo(QString());
    item.SetNutItemNo(QString());
    return item;
}

bool TModuleClamps::LoadFromFile()
{
    return LoadSharedFile(QStringLiteral("cmoduleclamp.cdb"));
}

TModuleEndClamp TModuleEndClamps::addItem()
{
    const TModuleEndClamp item(AppendArticle(ArtikelTyp::ModuleEndClamp, QStringLiteral("ModuleClamp")));
    InitArtikel(item, 0);
    item.SetWeightPerPieceG(0);
    item.SetLengthMM(0);
    item.SetWidthMM(0);
    // The shared MaxHeightOfModulFrame is not written here, which leaves the clamp made for a
    // single frame height.
    item.SetHeightOfModulFrame(0);
    item.SetLengthOfScrewMM(0);
    item.SetSizeOfThreadMM(0);
    item.SetDuennschicht(false);
    item.SetMaterial(QString());
    item.SetColor(QString());
    item.SetScrewItemNo(QString());
    item.SetNutItemNo(QString());
    item.SetBracketItemNo(QString());
    return item;
}

bool TModuleEndClamps::LoadFromFile()
{
    return LoadSharedFile(QStringLiteral("cmoduleendclamp.cdb"));
}

TClampScrew TClampScrews::addItem()
{
    const TClampScrew item(AppendArticle(ArtikelTyp::ClampScrew, QStringLiteral("ClampScrew")));
    InitArtikel(item, 0);
    item.SetWeightPerPieceG(0);
    item.SetLengthOfScrewMM(0);
    item.SetSizeOfThreadMM(0);
    item.SetMaterial(QString());
    item.SetNutItemNo(QString());
    return item;
}

bool TClampScrews::LoadFromFile()
{
    return LoadSharedFile(QStringLiteral("cclampscrew.cdb"));
}

TNut TNuts::addItem()
{
    const TNut item(AppendArticle(ArtikelTyp::Nut, QStringLiteral("Nut")));
    InitArtikel(item, 0);
    item.SetWeightPerPieceG(0);
    item.SetSizeOfThreadMM(0);
    item.SetMaterial(QString());
    return item;
}

bool TNuts::LoadFromFile()
{
    return LoadSharedFile(QStringLiteral("cnut.cdb"));
}

TSlippingProtection TSlippingProtections::addItem()
{
    const TSlippingProtection item(
        AppendArticle(ArtikelTyp::SlippingProtection, QStringLiteral("SlippingProtection")));
    // No start values are written for slip protections, nor for TDreieck below; the caller fills
    // in the fields it needs.
    return item;
}

bool TSlippingProtections::LoadFromFile()
{
    return LoadSharedFile(QStringLiteral("cslippingprot.cdb"));
}

TDreieck TDreiecke::addItem()
{
    const TDreieck item(AppendArticle(ArtikelTyp::Dreieck, QStringLiteral("Dreieck")));
    return item;
}

bool TDreiecke::LoadFromFile()
{
    return LoadSharedFile(QStringLiteral("cdreiecke.cdb"));
}
