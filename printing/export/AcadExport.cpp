/*
 * Runs the drawing export from the choice of file to the written DXF. The format table is derived
 * from the dialog's filter string, and a chosen entry, counted from 1, leads to its format and
 * extension. Export() asks its questions through the dialog interface, and each early return
 * leaves the reason in the result's status. The drawing is built and written only for a DXF entry
 * with a configuration selected.
 */
#include "AcadExport.h"

#include "AcadZeichnung.h"
#include "DxfSchreiber.h"
#include "MediaNames.h"
#include "PrintPreviewPresenter.h"
#include "ProjectData.h"

#include <QFileInfo>

namespace AcadExport {

const std::array<TFormat, 8>& Formate()
{
    // Built once, on the first call. Part 2i of the split filter is the description and part 2i +
    // 1 the pattern: i = 1 takes parts 2 and 3, the AutoCad 2000 DXF entry with code 13. Filter
    // and codes must therefore keep the same order and length.
    static const std::array<TFormat, 8> formate = [] {
        // The 2010 entries have no code of their own: they are written as the 2007 ones.
        const int codes[8] = {12, 13, 24, 25, 36, 37, 36, 37};
        const QStringList teile = Filter.split(QLatin1Char('|'));
        std::array<TFormat, 8> f;
        for (int i = 0; i < 8; ++i)
            f[i] = {teile[2 * i], teile[2 * i + 1].endsWith(QStringLiteral(".dwg")), codes[i]};
        return f;
    }();
    return formate;
}

QStringList FilterEintraege()
{
    QStringList eintraege;
    for (const TFormat& f : Formate())
        eintraege << f.Beschreibung;
    return eintraege;
}

TFormat FormatFuerEintrag(int Eintrag)
{
    if (Eintrag < 1 || Eintrag > static_cast<int>(Formate().size()))
        return {};
    return Formate()[Eintrag - 1];
}

QString MitEndung(const QString& FileName, int Eintrag)
{
    // Any suffix counts: "Dach" with entry 2 becomes "Dach.dxf", while "Dach.dxf" stays as it is.
    if (FileName.isEmpty() || !QFileInfo(FileName).suffix().isEmpty())
        return FileName;
    return FileName + (FormatFuerEintrag(Eintrag).Dwg ? QStringLiteral(".dwg") : QStringLiteral(".dxf"));
}

} // namespace AcadExport

TAcadExportErgebnis TAcadExportPresenter::Export(const TProjectData& Project,
                                                 TAcadExportDialoge& Dialoge) const
{
    TAcadExportErgebnis ergebnis;
    const std::optional<TPlanungsParameterList> konfiguration =
        TPrintPreviewPresenter::SelectedKonfiguration(Project);
    QString datei;
    int eintrag = 0;
    // The result still has its default status here, which is the one for a cancelled export.
    if (!Dialoge.DateiWaehlen(AcadExport::FilterEintraege(), datei, eintrag) || datei.isEmpty())
        return ergebnis;
    const AcadExport::TFormat format = AcadExport::FormatFuerEintrag(eintrag);
    ergebnis.FormatCode = format.Code;
    ergebnis.FileName = AcadExport::MitEndung(datei, eintrag);
    if (format.Dwg || format.Code == 0) {
        Dialoge.Meldung(AcadExport::DwgMeldung);
        ergebnis.Status = aesDwgAbgelehnt;
        return ergebnis;
    }
    if (!konfiguration) {
        ergebnis.Status = aesKeineKonfiguration;
        return ergebnis;
    }
    try {
        const AcadZeichnung::TZeichnung zeichnung =
            AcadZeichnung::Erstelle(Project.getHausparameter(), *konfiguration);
        const int wahl = Dialoge.PapierWaehlen(MediaNames::Anzeigenamen());
        const auto& formate = MediaNames::Papierformate();
        // A cancelled paper form (-1) does not cancel the export; the standard format is used
        // instead.
        const TPapierformat& papier = wahl >= 0 && wahl < static_cast<int>(formate.size())
                                          ? formate[static_cast<std::size_t>(wahl)]
                                          : MediaNames::Standardformat();
        ergebnis.PapierKanonisch = papier.Kanonisch;
        DxfSchreiber::Speichere(ergebnis.FileName, DxfSchreiber::Dxf(zeichnung, papier));
        ergebnis.Status = aesGespeichert;
    } catch (const Exception& e) {
        Dialoge.Meldung(e.Message());
        ergebnis.Status = aesFehler;
    }
    return ergebnis;
}
