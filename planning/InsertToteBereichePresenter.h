#pragma once

// The decisions of the obstacle dialog: the measures (metres), the kind carried between the roof
// view and the dialog, which rows show, the focus moves of the keys and what its buttons do. The
// dialog is confirmed through one handler; after it, and after Cancel or Delete, the dialog goes.

#include "LangList.h"
#include "RoofEditController.h"

#include <functional>

class TInsertToteBereichePresenter
{
public:
    // The dialog's fields in focus order.
    enum TFeld : std::uint8_t
    {
        fBreite,
        fBreiteUnten,
        fLaenge,
        fHoehe,
        fAbstand,
        fOk,
        fKeins,
    };

    // What the dialog does after a key or a button.
    struct TReaktion
    {
        bool Schliessen = false;
        TFeld Fokus = fKeins;
    };

    static constexpr int KeyLeft = 37;
    static constexpr int KeyEnter = 13;

    explicit TInsertToteBereichePresenter(const TLangList* Texts);

    // The caption of the insert dialog of that kind: "Dachfenster", "Gaube" or "Schornstein".
    QString Caption(TToterBereichsTyp Typ) const;

    // Selects the kind button; -1 selects none.
    void SetTyp(int Typ) { FTyp = Typ; }
    int Typ() const { return FTyp; }
    // The lower-width row shows for a dormer only.
    bool BreiteUntenSichtbar() const { return FTyp == tbGaube; }

    TToterBereichMasse Masse;
    // Upper limits of width and length (m); 0 means none.
    double MaxBreite = 0;
    double MaxLaenge = 0;

    // OK: the confirmation handler reads the values; the dialog then goes.
    TReaktion Ok();
    // Delete: the delete handler when there is one; the dialog goes in every case.
    TReaktion Delete();
    TReaktion Cancel() { return {true, fKeins}; }
    // A key in a field (VCL key codes: 0 closes, Enter moves on, left arrow goes back to the width).
    TReaktion Taste(TFeld Feld, int Key) const;

    std::function<void()> OnConfirmed;
    std::function<void()> OnDeleted;

private:
    const TLangList* FTexts;
    int FTyp = -1;
};
