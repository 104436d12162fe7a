/*
 * Fits four countries' parameter types to one base class that works with plain int values. Each
 * presenter passes the parameter's Object() to the base and keeps the typed wrapper itself, so
 * both work on the same parameters. The Stored and Store overrides convert between int and the
 * country's enums, and the text overrides supply the labels. Inputs that only some countries have
 * are added as ordinary methods, which a page calls on the concrete type.
 */
#pragma once

// The presenters of the load pages of Spain, Italy, France and the United Kingdom, each on the
// shared base with its country's zones, inputs and formulas.

#include "LastParameterLandPresenter.h"

// Differs from the other three in its snow update, which works in two steps: SelectSchneeZone
// notes the choice, and UpdateSchneelast checks and stores it.
class TLastParameterPresenterESP : public TLastParameterLandPresenter
{
public:
    TLastParameterPresenterESP(TLastParameterESP Parameter, THausParameterList Haus,
                               TKonfigurationen Konfigurationen, const TLangList* Texts);
    // Only the Spanish page asks before another snow zone when configurations exist.
    void SelectSchneeZone(int ListIndex) override;
    void SelectWindZone(int ListIndex);

protected:
    TLand Land() const override { return E; }
    int StoredSchneeZone() const override { return FParameter.GetSLZ(); }
    // The cast doesn't check the number, so the caller has to pass a zone that the enum knows.
    void StoreSchneeZone(int Zone) override { FParameter.SetSLZ(static_cast<TSLZ_E>(Zone)); }
    int StoredGelaende() const override { return FParameter.GetGelaendekategorie(); }
    void StoreGelaende(int Value) override
    {
        FParameter.SetGelaendekategorie(static_cast<TGelaendeESP>(Value));
    }
    // The reverse of the shift in SelectWindZone: zone 1 is list index 0, and a stored 0 gives -1,
    // which is no selection.
    int StoredWindListIndex() const override { return FParameter.GetWLZ() - 1; }
    QString GelaendeText(int Value) const override;
    void UpdateSchneelast() override;

private:
    TLastParameterESP FParameter;
    // Holds a choice only between SelectSchneeZone and UpdateSchneelast; -1 means that none is
    // pending.
    int FListIndex = -1; // the snow list's selection, which the Spanish snow action reads
};

// Works with wind zone numbers directly, without a list index, and so doesn't override
// StoredWindListIndex.
class TLastParameterPresenterITA : public TLastParameterLandPresenter
{
public:
    TLastParameterPresenterITA(TLastParameterITA Parameter, THausParameterList Haus,
                               TKonfigurationen Konfigurationen, const TLangList* Texts);
    void SetWindZone(int Value);
    void SetUmgebung(int Value);
    // Returns the number as stored, also when it lies outside 1 to 9, where ShowOwn leaves the
    // zone's text empty.
    int StoredWindZone() const { return FParameter.GetWLZ(); }
    int StoredUmgebung() const { return FParameter.GetUmgebung(); }
    // Shown in km, stored in whole metres (rounded).
    void SetAbstandKm(double Km);

protected:
    TLand Land() const override { return I; }
    int StoredSchneeZone() const override { return FParameter.GetSLZ(); }
    void StoreSchneeZone(int Zone) override { FParameter.SetSLZ(static_cast<TSLZ_I>(Zone)); }
    int StoredGelaende() const override { return FParameter.GetGelaendekategorie(); }
    void StoreGelaende(int Value) override
    {
        FParameter.SetGelaendekategorie(static_cast<TGelaendeITA>(Value));
    }
    QString GelaendeText(int Value) const override;
    void ShowOwn() override;

private:
    TLastParameterITA FParameter;
};

// Adds only the choice of a wind zone to the shared behaviour; its constructor turns on the
// exposed-site input.
class TLastParameterPresenterFRA : public TLastParameterLandPresenter
{
public:
    TLastParameterPresenterFRA(TLastParameterFRA Parameter, THausParameterList Haus,
                               TKonfigurationen Konfigurationen, const TLangList* Texts);
    void SelectWindZone(int ListIndex);

protected:
    TLand Land() const override { return F; }
    int StoredSchneeZone() const override { return FParameter.GetSLZ(); }
    void StoreSchneeZone(int Zone) override { FParameter.SetSLZ(static_cast<TSLZ_F>(Zone)); }
    int StoredGelaende() const override { return FParameter.GetGelaendekategorie(); }
    void StoreGelaende(int Value) override
    {
        FParameter.SetGelaendekategorie(static_cast<TGelaendeFRA>(Value));
    }
    // Has to stay the exact reverse of SelectWindZone, or the list would show another zone than
    // the one stored.
    int StoredWindListIndex() const override { return FParameter.GetWLZ() - 1; }
    QString GelaendeText(int Value) const override;

private:
    TLastParameterFRA FParameter;
};

// Has no wind zone to choose; its own inputs are the distance to the coast and the VbMap value,
// which ShowOwn puts into the state.
class TLastParameterPresenterUK : public TLastParameterLandPresenter
{
public:
    TLastParameterPresenterUK(TLastParameterUK Parameter, THausParameterList Haus,
                              TKonfigurationen Konfigurationen, const TLangList* Texts);
    // Takes kilometres and stores whole metres, so 0.5 becomes 500.
    void SetAbstandKm(double Km);
    void SetVbMap(double Value);

protected:
    TLand Land() const override { return GB; }
    int StoredSchneeZone() const override { return FParameter.GetSLZ(); }
    void StoreSchneeZone(int Zone) override { FParameter.SetSLZ(static_cast<TSLZ_UK>(Zone)); }
    int StoredGelaende() const override { return FParameter.GetGelaendekategorie(); }
    void StoreGelaende(int Value) override
    {
        FParameter.SetGelaendekategorie(static_cast<TGelaendeUK>(Value));
    }
    QString GelaendeText(int Value) const override;
    void ShowOwn() override;

private:
    TLastParameterUK FParameter;
};

namespace LastParameterLaender {
// Kilometres of an edit as whole metres, rounded.
std::int32_t KmToMeter(double Km);
} // namespace LastParameterLaender
