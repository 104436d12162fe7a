#pragma once

// The small dialog in which the planner enters or edits the measures of an obstacle on the roof
// view: width, lower width (dormers), length along the slope and height, in metres. It is shown
// without blocking the CAD window and deletes itself once it closes. Its decisions are
// TInsertToteBereichePresenter's.

#include "InsertToteBereichePresenter.h"

#include <QDialog>

class QPushButton;
class QRadioButton;
class QWidget;
class TNumericEdit;

class TInsertToteBereicheForm : public QDialog
{
public:
    TInsertToteBereicheForm(QWidget* Owner, const TLangList* Texts);

    TInsertToteBereichePresenter& Presenter() { return FPresenter; }
    // Shows the presenter's kind, measures and limits.
    void Anzeigen();
    // The edits' values, what is typed in them committed first, into the presenter; false when an
    // entry is refused.
    bool Uebernehmen();

    TNumericEdit* edtBreite = nullptr;
    TNumericEdit* edtBreiteUnten = nullptr;
    TNumericEdit* edtLaenge = nullptr;
    TNumericEdit* edtHoehe = nullptr;
    TNumericEdit* edtAbstand = nullptr;
    QWidget* pnlBreiteUnten = nullptr;
    QWidget* pnlAbstand = nullptr;
    QWidget* panelTyp = nullptr;
    QRadioButton* rbDachfenster = nullptr;
    QRadioButton* rbSchornstein = nullptr;
    QRadioButton* rbGaube = nullptr;
    QRadioButton* rbWartungsgang = nullptr;
    QRadioButton* rbCustom = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Ausfuehren(TInsertToteBereichePresenter::TReaktion Reaktion);

    TInsertToteBereichePresenter FPresenter;
};
