#pragma once

// The planner's side of the drawing export: the save dialog, the paper-size form and messages.

#include "AcadExport.h"

class QWidget;
class TLangList;

class TAcadExportFenster final : public TAcadExportDialoge
{
public:
    TAcadExportFenster(QWidget* Owner, const TLangList* Texts);

    bool DateiWaehlen(const QStringList& Filter, QString& FileName, int& Eintrag) override;
    int PapierWaehlen(const QStringList& Namen) override;
    void Meldung(const QString& Text) override;

private:
    QWidget* FOwner;
    const TLangList* FTexts;
};
