#include "ProjectData.h"

#include "FelderAufFlaeche.h"
#include "LastenAbleitung.h"
#include "ListImage.h"

#include <algorithm>
#include <array>

namespace {
struct TProjectItem
{
    std::int32_t TypID;
    const char* Name;
    bool ShortProps;
    bool ChildList;
};

const std::array<TProjectItem, 7> ProjectItems{{
    {TProjectData::TypProjectInfos, "ProjectInfos", true, false},
    {TProjectData::TypExponierteLage, "ExponierteLage", true, false},
    {TProjectData::TypLastparameter, "Lastparameter", true, true},
    {TProjectData::TypHausparameter, "Hausparameter", true, false},
    {TProjectData::TypPlanungsparameter, "Planungsparameter", true, false},
    {TProjectData::TypKonfigurationen, "Konfigurationen", false, true},
    {TProjectData::TypStockschraubenParameter, "StockschraubenParameter", true, false},
}};
} // namespace

TPlanungsParameterList TKonfigurationen::addItem() const
{
    return TPlanungsParameterList(
        Append(PlanungsTyp::Konfiguration, QStringLiteral("Konfiguration"), false, false));
}

int TKonfigurationen::LoadFromPackage(const QByteArray& Package) const
{
    if (!List())
        return ListImage::lrNoListRecord;
    List()->Clear();
    return List()->LoadFrom_OleVariant(Package, QString());
}

TProjectData::TProjectData()
{
    for (const TProjectItem& entry : ProjectItems) {
        TUniversalObject* item = NewItem(this, entry.TypID, QString::fromLatin1(entry.Name));
        if (entry.ChildList)
            item->PrepareChildList();
        if (entry.ShortProps)
            item->PreparePropertyListShort();
    }
}

TKonfigurationen TProjectData::getKonfigurationen() const
{
    TUniversalObject* item = Item(TypKonfigurationen);
    return TKonfigurationen(item ? item->ChildList() : nullptr);
}

bool TProjectData::SaveToFile(const QString& FileName)
{
    // The derived loads are written for readers of the file (older planners among them).
    LastenAbleitung::Schreiben(*this);
    return SaveTo_File(FileName, true, QString(), false, 0);
}

bool TProjectData::LoadFromFile(const QString& FileName)
{
    // Read into a list of its own first, so that a bad file leaves the open project untouched.
    TUniversalList loaded;
    int version = 0;
    if (!loaded.LoadFrom_FileEx(FileName, QString(), version, false))
        return false;
    for (const TProjectItem& entry : ProjectItems) {
        if (!loaded.SearchObjectByTypID(entry.TypID, true)) {
            // The planner writes its projects in the current version. An older version field whose
            // layout happened to read leaves the items unrecognised: the version is what is wrong.
            UniObject::ReportFailure<ETravikReadError>(
                version < UniObject::CurrentSaveVersion
                    ? ListImage::OlderVersionText(version)
                    : QStringLiteral("Die Datei >%1< ist keine vollständige Projektdatei: es fehlt \"%2\".")
                          .arg(FileName, QString::fromLatin1(entry.Name)));
            return false;
        }
    }
    Clear();
    SetLastUpdate(loaded.GetLastUpdate());
    SetUpdateNr(loaded.GetUpdateNr());
    SetSuperProtection(loaded.GetSuperProtection());
    SetZuordnungNr(loaded.GetZuordnungNr());
    for (auto& item : loaded.ClearListOnly())
        Add(std::move(item));
    // Files of earlier versions stored the snow loads of the other countries on the slope and the
    // German wind without the altitude factor, and kept typed loads in the same place as derived
    // ones; a planner that knows only the loads may have typed into them. Once taken over, the loads
    // are derived from the inputs as the file has them.
    const TLand land = LastenAbleitung::LastLand(getProjectInfos().GetLand());
    const TLastParameterBase lasten = getLastparameter<TLastParameterBase>();
    const bool vorHoehenfaktor = land == D && !lasten.GetSchneeJeGrundflaeche();
    lasten.SchneeAufGrundflaecheUmrechnen(land != D);
    FUnklareLasten = LastenAbleitung::EingabenUebernehmen(land, lasten, getHausparameter(), vorHoehenfaktor);
    LastenAbleitung::Schreiben(*this);
    // Earlier planners stored the fields of some faces at a height off the face: the planning and
    // every configuration are put on it, and the fields moved are named once.
    FVerschobeneFelder.clear();
    const THausParameterList haus = getHausparameter();
    const auto merke = [this](const std::vector<int>& Felder) {
        for (const int feld : Felder)
            if (std::find(FVerschobeneFelder.begin(), FVerschobeneFelder.end(), feld)
                == FVerschobeneFelder.end())
                FVerschobeneFelder.push_back(feld);
    };
    if (const TPlanungsParameterList planung = getPlanungsparameter())
        merke(FelderAufFlaeche::AufsetzenAufFlaeche(haus, planung));
    const TKonfigurationen konfigurationen = getKonfigurationen();
    for (int i = 0; konfigurationen && i < konfigurationen.Count(); ++i)
        merke(FelderAufFlaeche::AufsetzenAufFlaeche(haus, konfigurationen.getItem(i)));
    std::sort(FVerschobeneFelder.begin(), FVerschobeneFelder.end());
    return true;
}

void TUndoList::insertUndoPoint(const TPlanungsParameterList& newUndo)
{
    TUniversalObject* point = NewItem(this, 0, QString());
    point->Assign(*newUndo.Object(), true, true, 0);
}
