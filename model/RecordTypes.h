#pragma once

// The type IDs of the records. Every project, catalogue and module database stores them, so they
// never change. A type ID names a kind of record only within its own tree: the load records use
// 10000 and 20000 for other things than the catalogue does.

#include <cstdint>

// Rows of the article catalogue, the module database and the postal-code list.
namespace ArtikelTyp {
inline constexpr std::int32_t Modul = 2000;
inline constexpr std::int32_t PLZ = 10000;
inline constexpr std::int32_t ModuleClamp = 20000;
inline constexpr std::int32_t ModuleEndClamp = 20001;
inline constexpr std::int32_t Rail = 20002;
inline constexpr std::int32_t RailFastener = 20003;
inline constexpr std::int32_t Bracket = 20004;
inline constexpr std::int32_t WoodScrew = 20005;
inline constexpr std::int32_t HangerBolt = 20006;
inline constexpr std::int32_t RailSplice = 20007;
inline constexpr std::int32_t RoofHook = 20008;
inline constexpr std::int32_t Nut = 20009;
inline constexpr std::int32_t ClampScrew = 20010;
inline constexpr std::int32_t BaseRail = 20011;
inline constexpr std::int32_t XStone = 20014;
inline constexpr std::int32_t Zugfaehigkeit = 20015;
inline constexpr std::int32_t Blech = 20016;
inline constexpr std::int32_t TelescopeRail = 20017;
inline constexpr std::int32_t Dreieck = 20018;
inline constexpr std::int32_t SlippingProtection = 20019;
inline constexpr std::int32_t KundenItemNo = 20023;
} // namespace ArtikelTyp

// A configuration and the records below it. The article children are copies of catalogue rows
// and keep their catalogue type, but for the two rail kinds.
namespace PlanungsTyp {
inline constexpr std::int32_t Bereiche = 1;
inline constexpr std::int32_t Modul = ArtikelTyp::Modul;
inline constexpr std::int32_t SchienenTyp = 2001;
inline constexpr std::int32_t KreuzschienenTyp = 2002;
inline constexpr std::int32_t RoofHook = ArtikelTyp::RoofHook;
inline constexpr std::int32_t WoodScrew = ArtikelTyp::WoodScrew;
inline constexpr std::int32_t HangerBolt = ArtikelTyp::HangerBolt;
inline constexpr std::int32_t ToteBereiche = 4000;
inline constexpr std::int32_t ToterBereich = 4001;
inline constexpr std::int32_t Modulkoords = 5000;
inline constexpr std::int32_t ModulKoord = 5001;
inline constexpr std::int32_t Hakenkoords = 5002;
inline constexpr std::int32_t HakenKoord = 5003;
inline constexpr std::int32_t Schienenkoords = 5004;
inline constexpr std::int32_t PVFeldSize = 5006;
inline constexpr std::int32_t ModuleClampKoord = 5007;
inline constexpr std::int32_t ModuleEndClampKoord = 5008;
inline constexpr std::int32_t ClampKoords = 5009;
inline constexpr std::int32_t EndClampKoords = 5010;
inline constexpr std::int32_t Schienen = 5012;
inline constexpr std::int32_t Schiene = 5013;
inline constexpr std::int32_t KreuzSchienen = 5014;
inline constexpr std::int32_t Rutschsicherungen = 5015;
inline constexpr std::int32_t Rutschsicherung = 5016;
inline constexpr std::int32_t ModulStraenge = 5017;
inline constexpr std::int32_t AdapterList = 5018;
inline constexpr std::int32_t Adapter = 5019;
inline constexpr std::int32_t Schienenverbinder = 5021;
inline constexpr std::int32_t Schienenverbinderstueck = 5022;
inline constexpr std::int32_t Beschriftung = 5023;
inline constexpr std::int32_t Beschriftungen = 5024;
inline constexpr std::int32_t Beschriftungskoord = 5026;
inline constexpr std::int32_t ModulFelder = 5027;
inline constexpr std::int32_t Modulfeld = 5028;
inline constexpr std::int32_t Stueckliste = 11000;
inline constexpr std::int32_t StueckListItem = 11001;
inline constexpr std::int32_t LueckenKoord = 11002;
inline constexpr std::int32_t LueckenKoords = 11003;
inline constexpr std::int32_t Konfiguration = 20013;
} // namespace PlanungsTyp

// The roof zones of the load calculation and their outline points.
namespace LastenTyp {
inline constexpr std::int32_t Bereich = 10000;
inline constexpr std::int32_t Punktlist = 20000;
} // namespace LastenTyp
