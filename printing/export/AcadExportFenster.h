#pragma once

// The planner's side of the drawing export: the save dialog, the paper-size form and messages.

#include "AcadExport.h"

#include <QString>

class QWidget;
class TLangList;

class TAcadExportFenster final : public TAcadExportDialoge
{
public:
    // The save dialog starts in Folder.
    TAcadExportFenster(QWidget* Owner, const TLangList* Texts, QString Folder = {});

    // The export of the project's selected configuration with these dialogs.
    static void Exportieren(QWidget* Owner, const TProjectData& Project, const TLangList* Texts,
                            const QString& Folder);

    bool DateiWaehlen(const QStringList& Filter, QString& FileName, int& Eintrag) override;
    int PapierWaehlen(const QStringList& Namen) override;
    void Meldung(const QString& Text) override;

private:
    QWidget* FOwner;
    const TLangList* FTexts;
    QString FOrdner;
};
