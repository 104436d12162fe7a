/*
 * Implements the export's questions with real windows: Qt's save dialog, the paper form and the
 * library's message box. Exportieren() builds such an object for one export and drops it
 * afterwards.
 */
#include "AcadExportFenster.h"

#include "LibrarySettings.h"
#include "MediaListForm.h"

#include <QFileDialog>

TAcadExportFenster::TAcadExportFenster(QWidget* Owner, const TLangList* Texts, QString Folder)
    : FOwner(Owner)
    , FTexts(Texts)
    , FOrdner(std::move(Folder))
{}

void TAcadExportFenster::Exportieren(QWidget* Owner, const TProjectData& Project, const TLangList* Texts,
                                     const QString& Folder)
{
    TAcadExportFenster fenster(Owner, Texts, Folder);
    TAcadExportPresenter().Export(Project, fenster);
}

bool TAcadExportFenster::DateiWaehlen(const QStringList& Filter, QString& FileName, int& Eintrag)
{
    // Preselects the second entry, which is a DXF one; the dialog overwrites it with the planner's
    // choice.
    QString gewaehlt = Filter.value(1);
    FileName = QFileDialog::getSaveFileName(FOwner, QString(), FOrdner, Filter.join(QStringLiteral(";;")),
                                            &gewaehlt);
    // Turns the list position into the entry counted from 1; a text not found (-1) becomes 0,
    // which stands for no format.
    Eintrag = static_cast<int>(Filter.indexOf(gewaehlt)) + 1;
    return !FileName.isEmpty();
}

int TAcadExportFenster::PapierWaehlen(const QStringList& Namen)
{
    return MediaNames::WaehlePapier(FOwner, Namen, FTexts);
}

void TAcadExportFenster::Meldung(const QString& Text)
{
    UniObject::ShowLibraryMessage(Text, mtError, {mbOK}, 0);
}
