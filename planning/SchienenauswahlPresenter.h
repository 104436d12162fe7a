#pragma once

// The decisions of the rail table "Schienentabelle": the base rail catalogue edited on the dialog's
// own copy (type name, length and the four section values, new and deleted rails), written to the
// user's catalogue file only when the dialog closes with OK. The section rows name the axes the
// other way round: the row "Iy" edits StaticIz, "Ix" StaticIy, "Wy" StaticWz and "Wx" StaticWy.

#include "DBRails.h"

#include <QStringList>

class TLangList;

class TSchienenauswahlPresenter
{
public:
    enum TStatikZeile : std::uint8_t
    {
        szIy,
        szIx,
        szWy,
        szWx,
    };
    static QString StatikLabel(TStatikZeile Zeile);

    // Loads the catalogue (the user's copy, or the shared one) and selects the first rail.
    explicit TSchienenauswahlPresenter(const TLangList* Texts);

    const QStringList& Namen() const { return FNamen; }
    int Index() const { return FIndex; }
    bool EditsEnabled() const { return FIndex >= 0; }
    // The values the edits show: those of the selected rail, else empty, 6000 and zeros.
    QString Typ() const;
    double Laenge() const;
    double Statik(TStatikZeile Zeile) const;

    void Select(int Index);
    // Leaving the type edit: a changed name is stored and the list refilled; true when it was.
    bool TypExit(const QString& Text);
    void SetLaenge(double Value);
    void SetStatik(TStatikZeile Zeile, double Value);
    void NewRail();
    void DeleteRail();

    // Closing: with OK the catalogue is saved (a failure is shown and the dialog stays open: false).
    bool Close(bool Ok);
    int SelectedIndex() const { return FSelectedIndex; }
    TBaseRails& Liste() { return FSchienenListe; }

private:
    TBaseRail Rail() const;
    void FillRailList(int Index);

    const TLangList* FTexts;
    TBaseRails FSchienenListe;
    QStringList FNamen;
    int FIndex = -1;
    int FSelectedIndex = -1;
};
