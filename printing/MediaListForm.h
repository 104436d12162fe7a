#pragma once

// The paper-size form of the drawing export: a list of sizes filling the form, OK and Cancel.

#include <QDialog>

class QListWidget;
class QPushButton;
class TLangList;

class TfrmMediaList : public QDialog
{
public:
    explicit TfrmMediaList(QWidget* Parent = nullptr);

    // Button texts from the language list (defaults without one).
    void LoadResourceStrings(const TLangList* Texts);
    void SetNamen(const QStringList& Namen);
    // The selected row, -1 when none is selected.
    int Auswahl() const;

    QListWidget* lstMedia;
    QPushButton* btnOk;
    QPushButton* btnCancel;
};

namespace MediaNames {
// Runs the form; the chosen index, -1 on Cancel or without a selection.
int WaehlePapier(QWidget* Parent, const QStringList& Namen, const TLangList* Texts);
} // namespace MediaNames
