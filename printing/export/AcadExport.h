#pragma once

// The drawing export of the print preview: the save dialog's file kinds and their format codes, and
// the export itself (selected configuration, drawing, paper size, file). The questions to the planner
// go through TAcadExportDialoge, so tests drive the export without a window.

#include <QString>
#include <QStringList>

#include <array>

class TProjectData;

namespace AcadExport {

// The save dialog's filter: pairs of description and pattern, '|'-separated.
inline const QString Filter = QStringLiteral(
    "AutoCad 2000 DWG (*.dwg)|*.dwg|AutoCad 2000 DXF (*.dxf)|*.dxf|AutoCad 2004 DWG (*.dwg)|*.dwg|"
    "AutoCad 2004 DXF (*.dxf)|*.dxf|AutoCad 2007 DWG (*.dwg)|*.dwg|AutoCad 2007 DXF (*.dxf)|*.dxf|"
    "AutoCad 2010 DWG (*.dwg)|*.dwg|AutoCad 2010 DXF (*.dxf)|*.dxf");
inline const QString DefaultExtension = QStringLiteral("dwg|dxf");
inline const QString DwgMeldung =
    QStringLiteral("DWG-Dateien können nicht geschrieben werden. Bitte wählen Sie ein DXF-Format.");

struct TFormat
{
    QString Beschreibung;
    bool Dwg = false;
    // The format code of the entry; every DXF entry is written as DXF R2000.
    int Code = 0;
};
// The eight entries in filter order (entry 1 first).
const std::array<TFormat, 8>& Formate();
// The descriptions, as a file dialog lists them.
QStringList FilterEintraege();
// The entry's format, none (Code 0) outside 1 ... 8.
TFormat FormatFuerEintrag(int Eintrag);
// The file name with the entry's extension when it has none.
QString MitEndung(const QString& FileName, int Eintrag);

} // namespace AcadExport

// What the export asks of the planner.
class TAcadExportDialoge
{
public:
    virtual ~TAcadExportDialoge() = default;
    // The save dialog; false when cancelled. Eintrag is the chosen filter entry, counted from 1.
    virtual bool DateiWaehlen(const QStringList& Filter, QString& FileName, int& Eintrag) = 0;
    // The paper-size form: the index of the chosen name, -1 when cancelled or nothing is chosen.
    virtual int PapierWaehlen(const QStringList& Namen) = 0;
    virtual void Meldung(const QString& Text) = 0;
};

enum TAcadExportStatus : std::uint8_t
{
    aesAbgebrochen,
    aesKeineKonfiguration,
    aesDwgAbgelehnt,
    aesFehler,
    aesGespeichert,
};

struct TAcadExportErgebnis
{
    TAcadExportStatus Status = aesAbgebrochen;
    int FormatCode = 0;
    QString FileName;
    QString PapierKanonisch;
};

class TAcadExportPresenter
{
public:
    // The export of the preview's drawing button. Writes nothing into the project; a failure is
    // shown and leaves no file (an existing one stays).
    TAcadExportErgebnis Export(const TProjectData& Project, TAcadExportDialoge& Dialoge) const;
};
