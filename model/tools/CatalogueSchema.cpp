// The record kinds the catalogue sources may name. Generated once from the record classes of the
// model and kept beside them; a test loads the built catalogues through those classes, so that a
// mismatch of an ID or kind shows up there.
#include "CatalogueSchema.h"

namespace CatalogueSchema {
namespace {
// The fields every article has, before the fields of its kind.
std::vector<TFeld> ArtikelFelder(std::initializer_list<TFeld> EigeneFelder)
{
    std::vector<TFeld> felder{
        {"DBID", 10012, pkLongInt, nullptr},
        {"ItemNo", 10000, pkText, nullptr},
        {"Description_DEU", 10076, pkText, nullptr},
        {"Description_ENG", 10077, pkText, nullptr},
        {"Description_FRA", 10078, pkText, nullptr},
        {"Description_ESP", 10079, pkText, nullptr},
        {"Description_ITA", 10080, pkText, nullptr},
        {"IsActive", 10004, pkBoolean, nullptr},
        {"BaseUnitOfMeasure", 10005, pkText, nullptr},
        {"TypeOfArticle", 10006, pkLongInt, "TTypeOfArticle"},
        {"BaseArticle", 10007, pkText, nullptr},
        {"Manufacturer", 10047, pkText, nullptr},
        {"DesignationManufacturer", 10048, pkText, nullptr},
        {"NumberOfPiecesInPackage", 10046, pkLongInt, nullptr},
        {"Preis", 10070, pkDouble, nullptr},
        {"BildPfad", 10072, pkText, nullptr},
        {"MontageSystem", 10103, pkLongInt, "TMontageSystem"},
        {"Zulassung", 10106, pkText, nullptr},
    };
    felder.insert(felder.end(), EigeneFelder);
    return felder;
}

const std::vector<TArt>& Table()
{
    static const std::vector<TArt> table{
        {"TRoofHook", 20008, "RoofHook",
         ArtikelFelder({
             {"Material", 10024, pkText, nullptr},
             {"Color", 10030, pkText, nullptr},
             {"LengthMM", 10008, pkDouble, nullptr},
             {"WidthMM", 10011, pkDouble, nullptr},
             {"HeightMM", 10017, pkDouble, nullptr},
             {"WeightPerPieceKG", 10014, pkDouble, nullptr},
             {"StrainPressureSuctionParallelKN", 10031, pkDouble, nullptr},
             {"StrainPressureVerticalKN", 10032, pkDouble, nullptr},
             {"StrainSuctionVerticalKN", 10033, pkDouble, nullptr},
             {"ForPfanne", 10034, pkBoolean, nullptr},
             {"ForSchiefer", 10035, pkBoolean, nullptr},
             {"ForBiberschwanz", 10036, pkBoolean, nullptr},
             {"ForWelleternit", 10053, pkBoolean, nullptr},
             {"ForTrapez", 10052, pkBoolean, nullptr},
             {"ForSandwich", 10051, pkBoolean, nullptr},
             {"ForBlechfalz", 10050, pkBoolean, nullptr},
             {"ForBitumschindeln", 10087, pkBoolean, nullptr},
             {"ScrewItemNo", 10071, pkText, nullptr},
             {"NoOfScrewsForRafterRoofbeamFastening", 10037, pkLongInt, nullptr},
             {"SizeOfScrews", 10038, pkDouble, nullptr},
             {"BracketItemNo", 10073, pkText, nullptr},
             {"Lochabstand", 10109, pkDouble, nullptr},
             {"MaximalerAbstand", 10111, pkDouble, nullptr},
             {"MinPTDicke", 10112, pkDouble, nullptr},
             {"MaxPTDicke", 10113, pkDouble, nullptr},
             {"IsDoppeltBefestigt", 10140, pkBoolean, nullptr},
             {"IsSupervisor", 10151, pkBoolean, nullptr},
             {"UseWithBlechschiene", 10153, pkBoolean, nullptr},
             {"IsTrapezhalter", 10154, pkBoolean, nullptr},
             {"ForVertikaleSchiene", 10155, pkBoolean, nullptr},
             {"Bracket2ItemNo", 10102, pkText, nullptr},
             {"NichtEinlagig", 10164, pkBoolean, nullptr},
             {"KuenstlicherMaxAbstand", 10169, pkLongInt, nullptr},
         })},
        {"THangerBolt", 20006, "HangerBolt",
         ArtikelFelder({
             {"WeightPerPieceG", 10014, pkDouble, nullptr},
             {"LengthMM", 10008, pkDouble, nullptr},
             {"LengthOfThreadMM", 10049, pkDouble, nullptr},
             {"Material", 10024, pkText, nullptr},
             {"Color", 10030, pkText, nullptr},
             {"StrainPressureSuctionParallelKN", 10031, pkDouble, nullptr},
             {"StrainPressureVerticalKN", 10032, pkDouble, nullptr},
             {"StrainSuctionVerticalKN", 10033, pkDouble, nullptr},
             {"ForPfanne", 10034, pkBoolean, nullptr},
             {"ForSchiefer", 10035, pkBoolean, nullptr},
             {"ForBiberschwanz", 10036, pkBoolean, nullptr},
             {"ForWelleternit", 10053, pkBoolean, nullptr},
             {"ForTrapez", 10052, pkBoolean, nullptr},
             {"ForSandwich", 10051, pkBoolean, nullptr},
             {"ForBlechfalz", 10050, pkBoolean, nullptr},
             {"ForBitumschindeln", 10087, pkBoolean, nullptr},
             {"BracketItemNo", 10073, pkText, nullptr},
             {"BracketItemNo2", 10102, pkText, nullptr},
             {"Fliessmoment", 10098, pkDouble, nullptr},
             {"minEinschraubtiefe", 10099, pkDouble, nullptr},
             {"maxEinschraubtiefe", 10100, pkDouble, nullptr},
             {"Unterkonstruktion", 10101, pkLongInt, "TUnterkonstruktionsmaterial"},
             {"SizeOfThread", 10026, pkDouble, nullptr},
             {"IsDoppeltBefestigt", 10140, pkBoolean, nullptr},
         })},
        {"TWoodScrew", 20005, "WoodScrew",
         ArtikelFelder({
             {"WeightPerPieceG", 10014, pkDouble, nullptr},
             {"Material", 10024, pkText, nullptr},
             {"LengthOfScrewMM", 10025, pkDouble, nullptr},
             {"SizeOfThreadMM", 10026, pkDouble, nullptr},
             {"MaximumSuctionVerticalToRoofKNperM2", 10027, pkDouble, nullptr},
             {"QualityCharacteristics", 10028, pkText, nullptr},
             {"TypeOfApplication", 10029, pkLongInt, nullptr},
         })},
        {"TBlech",
         20016,
         "Blech",
         {
             {"Sorte", 10094, pkText, nullptr},
             {"Rm_min_N_mm2", 10093, pkDouble, nullptr},
         }},
        {"TZugfaehigkeit",
         20015,
         "Zugfaehigkeit",
         {
             {"t", 10097, pkDouble, nullptr},
             {"F_Zug", 10095, pkDouble, nullptr},
             {"F_Par", 10096, pkDouble, nullptr},
         }},
        {"TBracket", 20004, "Bracket",
         ArtikelFelder({
             {"WeightPerPieceG", 10014, pkDouble, nullptr},
             {"Material", 10024, pkText, nullptr},
             {"LengthOfScrewMM", 10025, pkDouble, nullptr},
             {"SizeOfThreadMM", 10026, pkDouble, nullptr},
             {"TypeOfApplication", 10029, pkLongInt, nullptr},
             {"ScrewItemNo", 10071, pkText, nullptr},
             {"NutItemNo", 10092, pkText, nullptr},
         })},
        {"TXStone", 20014, "XStone",
         ArtikelFelder({
             {"StrainPressureSuctionParallelKN", 10031, pkDouble, nullptr},
             {"StrainPressureVerticalKN", 10032, pkDouble, nullptr},
             {"StrainSuctionVerticalKN", 10033, pkDouble, nullptr},
             {"WeightPerPiece", 10014, pkDouble, nullptr},
             {"BracketItemNo", 10073, pkText, nullptr},
             {"Bracket2ItemNo", 10102, pkText, nullptr},
             {"AnbindungObereSchiene", 10182, pkLongInt, "TAnbindungObereSchiene"},
         })},
        {"TBaseRail",
         20011,
         "BaseRail",
         {
             {"DBID", 10012, pkLongInt, nullptr},
             {"RailName", 10039, pkText, nullptr},
             {"MontageSystem", 10103, pkLongInt, "TMontageSystem"},
             {"StaticIz", 10018, pkDouble, nullptr},
             {"StaticIy", 10019, pkDouble, nullptr},
             {"StaticWz", 10020, pkDouble, nullptr},
             {"StaticWy", 10021, pkDouble, nullptr},
             {"Active", 10004, pkBoolean, nullptr},
             {"ForTrapezBlech", 10052, pkBoolean, nullptr},
             {"BildPfad", 10072, pkText, nullptr},
             {"NoOfXStones", 10104, pkLongInt, nullptr},
             {"MontageAnleitung", 10105, pkText, nullptr},
             {"Sonderartikel", 10110, pkBoolean, nullptr},
             {"ForSchraegdach", 10122, pkBoolean, nullptr},
             {"UntereLageSchraegdach", 10181, pkBoolean, nullptr},
             {"ObereLageSchraegdach", 10180, pkBoolean, nullptr},
             {"ForFlachdach", 10123, pkBoolean, nullptr},
             {"ModulschienenFlachdach", 10183, pkBoolean, nullptr},
             {"UntereLageFlachdach", 10185, pkBoolean, nullptr},
             {"ObereLageFlachdach", 10184, pkBoolean, nullptr},
             {"GewichtProM", 10015, pkDouble, nullptr},
             {"EModul", 10142, pkDouble, nullptr},
             {"DoppelteBefestigungMoeglich", 10147, pkBoolean, nullptr},
             {"DoppelteBefestigungsBreite", 10148, pkDouble, nullptr},
             {"BallastRail", 10149, pkBoolean, nullptr},
             {"BlechRailStueck", 10156, pkBoolean, nullptr},
             {"EinzelBefestigungMoeglich", 10157, pkBoolean, nullptr},
             {"AnbindungObereSchiene", 10182, pkLongInt, "TAnbindungObereSchiene"},
             {"Length", 10008, pkDouble, nullptr},
         }},
        {"TRail", 20002, "Rail",
         ArtikelFelder({
             {"LengthMM", 10008, pkDouble, nullptr},
             {"WidthMM", 10011, pkDouble, nullptr},
             {"HeightMM", 10017, pkDouble, nullptr},
             {"GewichtG", 10014, pkDouble, nullptr},
             {"GewichtGproM", 10015, pkDouble, nullptr},
             {"Material", 10024, pkText, nullptr},
             {"Color", 10030, pkText, nullptr},
             {"GrundSchiene", 10016, pkLongInt, nullptr},
             {"CrossSectionSurface", 10040, pkDouble, nullptr},
             {"KreuzverbinderItemNo", 10174, pkText, nullptr},
         })},
        {"TRailSplice", 20007, "RailSplice",
         ArtikelFelder({
             {"LengthMM", 10008, pkDouble, nullptr},
             {"WidthMM", 10011, pkDouble, nullptr},
             {"HeightMM", 10017, pkDouble, nullptr},
             {"GewichtG", 10014, pkDouble, nullptr},
             {"GewichtGproM", 10015, pkDouble, nullptr},
             {"GrundSchiene", 10016, pkLongInt, nullptr},
             {"CrossSectionSurface", 10040, pkDouble, nullptr},
             {"Material", 10024, pkText, nullptr},
             {"Color", 10030, pkText, nullptr},
             {"BracketItemNo", 10073, pkText, nullptr},
             {"BracketItemCount", 10161, pkLongInt, nullptr},
         })},
        {"TRailFastener", 20003, "RailFastener",
         ArtikelFelder({
             {"LengthOfScrewMM", 10025, pkDouble, nullptr},
             {"SizeOfThread", 10026, pkDouble, nullptr},
             {"GewichtG", 10014, pkDouble, nullptr},
             {"Material", 10024, pkText, nullptr},
             {"Grundschiene", 10016, pkLongInt, nullptr},
             {"NutItemNo", 10092, pkText, nullptr},
         })},
        {"TModuleClamp", 20000, "ModuleClamp",
         ArtikelFelder({
             {"WeightPerPieceG", 10014, pkDouble, nullptr},
             {"Material", 10024, pkText, nullptr},
             {"Color", 10030, pkText, nullptr},
             {"LengthMM", 10008, pkDouble, nullptr},
             {"WidthMM", 10011, pkDouble, nullptr},
             {"MinHeightOfModulFrame", 10010, pkDouble, nullptr},
             {"MaxHeightOfModulFrame", 10009, pkDouble, nullptr},
             {"LengthOfScrewMM", 10025, pkDouble, nullptr},
             {"SizeOfThreadMM", 10026, pkDouble, nullptr},
             {"Duennschicht", 10091, pkBoolean, nullptr},
             {"ScrewItemNo", 10071, pkText, nullptr},
             {"NutItemNo", 10092, pkText, nullptr},
             {"BracketItemNo", 10073, pkText, nullptr},
         })},
        {"TModuleEndClamp", 20001, "ModuleClamp",
         ArtikelFelder({
             {"WeightPerPieceG", 10014, pkDouble, nullptr},
             {"Material", 10024, pkText, nullptr},
             {"Color", 10030, pkText, nullptr},
             {"LengthMM", 10008, pkDouble, nullptr},
             {"WidthMM", 10011, pkDouble, nullptr},
             {"HeightOfModulFrame", 10013, pkDouble, nullptr},
             {"MaxHeightOfModulFrame", 10009, pkDouble, nullptr},
             {"LengthOfScrewMM", 10025, pkDouble, nullptr},
             {"SizeOfThreadMM", 10026, pkDouble, nullptr},
             {"Duennschicht", 10091, pkBoolean, nullptr},
             {"ScrewItemNo", 10071, pkText, nullptr},
             {"NutItemNo", 10092, pkText, nullptr},
             {"BracketItemNo", 10073, pkText, nullptr},
         })},
        {"TClampScrew", 20010, "ClampScrew",
         ArtikelFelder({
             {"WeightPerPieceG", 10014, pkDouble, nullptr},
             {"Material", 10024, pkText, nullptr},
             {"LengthOfScrewMM", 10025, pkDouble, nullptr},
             {"SizeOfThreadMM", 10026, pkDouble, nullptr},
             {"NutItemNo", 10092, pkText, nullptr},
         })},
        {"TNut", 20009, "Nut",
         ArtikelFelder({
             {"WeightPerPieceG", 10014, pkDouble, nullptr},
             {"Material", 10024, pkText, nullptr},
             {"SizeOfThreadMM", 10026, pkDouble, nullptr},
         })},
        {"TSlippingProtection", 20019, "SlippingProtection",
         ArtikelFelder({
             {"WeightPerPieceG", 10014, pkDouble, nullptr},
             {"LengthOfScrewMM", 10025, pkDouble, nullptr},
             {"SizeOfThreadMM", 10026, pkDouble, nullptr},
             {"NutItemNo", 10092, pkText, nullptr},
         })},
        {"TDreieck", 20018, "Dreieck",
         ArtikelFelder({
             {"AufstellWinkelDirekt", 10114, pkDouble, nullptr},
             {"AufstellWinkelMin", 10115, pkDouble, nullptr},
             {"AufstellWinkelMax", 10116, pkDouble, nullptr},
             {"SchenkellaengeUnten", 10118, pkDouble, nullptr},
             {"Lastpunkt1SchenkelUnten", 10129, pkDouble, nullptr},
             {"Lastpunkt2SchenkelUnten", 10130, pkDouble, nullptr},
             {"SchenkelUntenIy", 10135, pkDouble, nullptr},
             {"SchenkelUntenIz", 10136, pkDouble, nullptr},
             {"SchenkelUntenWy", 10137, pkDouble, nullptr},
             {"SchenkelUntenWz", 10138, pkDouble, nullptr},
             {"SchenkelUntenEModul", 10143, pkDouble, nullptr},
             {"SchenkelUntenGewichtProM", 10144, pkDouble, nullptr},
             {"SchenkellaengeOben", 10117, pkDouble, nullptr},
             {"AuflagerpunktSchenkelOben", 10128, pkDouble, nullptr},
             {"SchenkelObenIy", 10131, pkDouble, nullptr},
             {"SchenkelObenIz", 10132, pkDouble, nullptr},
             {"SchenkelObenWy", 10133, pkDouble, nullptr},
             {"SchenkelObenWz", 10134, pkDouble, nullptr},
             {"SchenkelObenEModul", 10145, pkDouble, nullptr},
             {"SchenkelObenGewichtProM", 10146, pkDouble, nullptr},
             {"Profilhoehe", 10119, pkDouble, nullptr},
             {"VersteifungItemNo", 10141, pkText, nullptr},
             {"GewichtG", 10014, pkDouble, nullptr},
             {"BefestigungItemNo", 10150, pkText, nullptr},
         })},
        {"TTelescopeRail", 20017, "TelescopeRail",
         ArtikelFelder({
             {"Material", 10024, pkText, nullptr},
             {"Color", 10030, pkText, nullptr},
             {"TotalLengthMM", 10044, pkDouble, nullptr},
             {"MinLengthMM", 10042, pkDouble, nullptr},
             {"MaxLengthMM", 10041, pkDouble, nullptr},
             {"WidthMM", 10011, pkDouble, nullptr},
             {"HeightMM", 10017, pkDouble, nullptr},
             {"GewichtG", 10014, pkDouble, nullptr},
             {"GewichtGproM", 10015, pkDouble, nullptr},
             {"GrundSchiene", 10016, pkLongInt, nullptr},
             {"CrossSectionSurface", 10040, pkDouble, nullptr},
         })},
        {"TPLZBereich",
         10000,
         "PLZ",
         {
             {"DBID", 10000, pkLongInt, nullptr},
             {"PLZ", 10001, pkText, nullptr},
             {"StadtName", 10004, pkText, nullptr},
             {"BL", 10006, pkText, nullptr},
             {"Landkreis", 10007, pkText, nullptr},
             {"WLZ", 10003, pkText, nullptr},
             {"SLZ", 10002, pkText, nullptr},
             {"Fussnote3", 10005, pkBoolean, nullptr},
         }},
        {"TModultyp",
         2000,
         "",
         {
             {"GUID", 2008, pkText, nullptr},
             {"Hersteller", 2001, pkText, nullptr},
             {"Bezeichnung", 2002, pkText, nullptr},
             {"BreiteMM", 2004, pkDouble, nullptr},
             {"LaengeMM", 2003, pkDouble, nullptr},
             {"HoeheMM", 2005, pkDouble, nullptr},
             {"Leistung", 2006, pkDouble, nullptr},
             {"GewichtG", 2007, pkDouble, nullptr},
             {"MaxFlaechenLast", 2009, pkDouble, nullptr},
             {"AnDerKurzenSeiteBelastbar", 2010, pkBoolean, nullptr},
         }},
        {"TArtikelNrItem",
         20023,
         "KundenItemNo",
         {
             {"Artikelnummer", 10000, pkText, nullptr},
             {"KundenArtikelnummer", 10176, pkText, nullptr},
         }},
    };
    return table;
}

const std::vector<TEnum>& Enums()
{
    static const std::vector<TEnum> enums{
        {"TTypeOfArticle", {"toaEinzelartikel", "toaSet"}},
        {"TMontageSystem", {"msNone", "msOmnu", "msPomilo"}},
        {"TUnterkonstruktionsmaterial", {"uknone", "ukStahl", "ukHolz"}},
        {"TAnbindungObereSchiene", {"aoNone", "aoSeitlicherNutenstein", "aoSeitlichesMontageplaettchen"}},
    };
    return enums;
}
} // namespace

const std::vector<TArt>& Arten()
{
    return Table();
}

const TArt* FindArt(const QString& Klasse)
{
    for (const TArt& art : Table())
        if (Klasse == QLatin1String(art.Klasse))
            return &art;
    return nullptr;
}

const TArt* FindArt(std::int32_t TypID, const QString& ItemName)
{
    for (const TArt& art : Table())
        if (art.TypID == TypID && ItemName == QLatin1String(art.ItemName))
            return &art;
    return nullptr;
}

const TFeld* TArt::FindFeld(const QString& Name) const
{
    for (const TFeld& feld : Felder)
        if (Name == QLatin1String(feld.Name))
            return &feld;
    return nullptr;
}

const TFeld* TArt::FindFeld(std::int32_t ID) const
{
    for (const TFeld& feld : Felder)
        if (feld.ID == ID)
            return &feld;
    return nullptr;
}

const TEnum* FindEnum(const char* Name)
{
    if (!Name)
        return nullptr;
    for (const TEnum& e : Enums())
        if (QLatin1String(Name) == QLatin1String(e.Name))
            return &e;
    return nullptr;
}
} // namespace CatalogueSchema
