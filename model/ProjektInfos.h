#pragma once

// The header of a project (item 60000 "ProjectInfos"): the building project, the client (Herr...),
// the executing firm (Fi...) and the planner (Pl...) with their addresses and dates, the author,
// remarks, the country whose load standard applies, and the print options.

#include "GlobaleTypen.h"
#include "ModelViews.h"

class TProjektInfos : public TModelObject
{
public:
    using TModelObject::TModelObject;

    QString GetBauAuftrag() const { return Text(6000); }
    void SetBauAuftrag(const QString& Value) const { SetText(6000, Value); }
    QString GetBauBezeichnung() const { return Text(6001); }
    void SetBauBezeichnung(const QString& Value) const { SetText(6001, Value); }
    QString GetBauOrt() const { return Text(6002); }
    void SetBauOrt(const QString& Value) const { SetText(6002, Value); }
    QString GetBauPos() const { return Text(6003); }
    void SetBauPos(const QString& Value) const { SetText(6003, Value); }
    QString GetBauStr() const { return Text(6004); }
    void SetBauStr(const QString& Value) const { SetText(6004, Value); }
    QString GetBauTermin() const { return Text(6005); }
    void SetBauTermin(const QString& Value) const { SetText(6005, Value); }
    QString GetBemerkungen() const { return Text(6006); }
    void SetBemerkungen(const QString& Value) const { SetText(6006, Value); }
    QString GetErsteller() const { return Text(6007); }
    void SetErsteller(const QString& Value) const { SetText(6007, Value); }
    QString GetFiAnsprech() const { return Text(6008); }
    void SetFiAnsprech(const QString& Value) const { SetText(6008, Value); }
    QString GetFiFirma() const { return Text(6009); }
    void SetFiFirma(const QString& Value) const { SetText(6009, Value); }
    QString GetFiOrt() const { return Text(6010); }
    void SetFiOrt(const QString& Value) const { SetText(6010, Value); }
    QString GetFiStr() const { return Text(6011); }
    void SetFiStr(const QString& Value) const { SetText(6011, Value); }
    QString GetFiTermin() const { return Text(6012); }
    void SetFiTermin(const QString& Value) const { SetText(6012, Value); }
    QString GetHerrAnsprech() const { return Text(6013); }
    void SetHerrAnsprech(const QString& Value) const { SetText(6013, Value); }
    QString GetHerrFirma() const { return Text(6014); }
    void SetHerrFirma(const QString& Value) const { SetText(6014, Value); }
    QString GetHerrOrt() const { return Text(6015); }
    void SetHerrOrt(const QString& Value) const { SetText(6015, Value); }
    QString GetHerrStr() const { return Text(6016); }
    void SetHerrStr(const QString& Value) const { SetText(6016, Value); }
    QString GetHerrTermin() const { return Text(6017); }
    void SetHerrTermin(const QString& Value) const { SetText(6017, Value); }
    QString GetPlAnsprech() const { return Text(6019); }
    void SetPlAnsprech(const QString& Value) const { SetText(6019, Value); }
    QString GetPlFirma() const { return Text(6020); }
    void SetPlFirma(const QString& Value) const { SetText(6020, Value); }
    QString GetPlOrt() const { return Text(6021); }
    void SetPlOrt(const QString& Value) const { SetText(6021, Value); }
    QString GetPlStr() const { return Text(6022); }
    void SetPlStr(const QString& Value) const { SetText(6022, Value); }
    QString GetPlTermin() const { return Text(6023); }
    void SetPlTermin(const QString& Value) const { SetText(6023, Value); }

    // Country of the load standard; selects the view of the load record. A header that never
    // stored it reads D.
    TLand GetLand() const { return static_cast<TLand>(LowByte(6018)); }
    void SetLand(TLand Value) const { SetLongInt(6018, Value & 0x7F); }

    bool GetPrintTitelBlatt() const { return Boolean(6024); }
    void SetPrintTitelBlatt(bool Value) const { SetBoolean(6024, Value); }
    bool GetPrintLangausdruck() const { return Boolean(6025); }
    void SetPrintLangausdruck(bool Value) const { SetBoolean(6025, Value); }
    // Print the structural calculation with the report.
    bool GetPrintMitStatik() const { return Boolean(6026); }
    void SetPrintMitStatik(bool Value) const { SetBoolean(6026, Value); }
};
