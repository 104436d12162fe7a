/*
 * Checks a calculation request and the configurations a calculation gives, and words the messages
 * for both in five languages. A request goes first through a search for numbers that are not
 * finite, then through checks of choices, ranges and positions; the first failure throws
 * ECalcError, so a message names a single field. Field names come from tables built once out of
 * the records' field macros, and the path to a value is put together only when one is found. The
 * remaining functions return a translated text and leave its use to the caller.
 */
#include "AnfragePruefung.h"

#include "CallBudget.h"
#include "Eingabegrenzen.h"
#include "LayoutHilfen.h"
#include "PropertyList.h"
#include "PropertyObject.h"
#include "Schienen.h"
#include "SolarCalculation.h"
#include "ToteBereiche.h"
#include "UniversalList.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

using Eingabegrenzen::TBereich;

namespace {
// Indexes the columns of the table in Vorlage, so the order here must match the order of the texts
// in every language's row. txAnzahl stays last because it gives the row's length; a row with too
// few texts would still compile and end in null pointers. The four words before txAnzahl are
// inserted into the messages about missing systems.
enum TText : std::uint8_t
{
    txNichtEndlich,
    txBereich,
    txAuswahl,
    txAusserhalb,
    txKeinModul,
    txErgebnis,
    txZeitgrenze,
    txAbgebrochen,
    txInnen,
    txKeinKreuzverbinder,
    txKeinZweilagigesSystem,
    txKeinKreuzschienenSystem,
    txKeineKombination,
    txHochformat,
    txQuerformat,
    txWaagerecht,
    txSenkrecht,
    txAnzahl
};

// The texts by language: German, English, French, Spanish, Italian.
QString Vorlage(int Language, TText Text)
{
    using TZeile = std::array<const char*, txAnzahl>;
    // The rows follow the Language numbers 0 to 4. A placeholder means the same argument in every
    // language, so a translation may move %1 and %2 within its sentence without a change to the
    // callers.
    static const std::array<TZeile, 5> texte{
        TZeile{"Der Wert von »%1« ist keine endliche Zahl.",
               "Der Wert von »%1« (%2) liegt außerhalb des zulässigen Bereichs von %3 bis %4.",
               "Der Wert von »%1« (%2) ist keine bekannte Auswahl (zulässig sind %3 bis %4).",
               "»%1« liegt außerhalb der Dachfläche.", "»%1« enthält kein Modul.",
               "Die Berechnung ergab für »%1« keine endliche Zahl.",
               "Die Berechnung hat ihre Zeitgrenze von %1 s überschritten und wurde abgebrochen.",
               "Die Berechnung wurde abgebrochen, weil der Server beendet wird.",
               "Die Berechnung ist an einer inneren Prüfung gescheitert: %1",
               "Der Katalog enthält keinen Kreuzverbinder für die Schiene »%1«; ohne ihn lässt sich das "
               "zweilagige System nicht nachweisen.",
               "Für Module im %1 auf %2 Schienen gibt es kein zweilagiges System: zweilagig liegen Module im "
               "Hochformat auf waagerechten Schienen und Module im Querformat auf senkrechten. Auf Sparren "
               "und Sicken laufen die Schienen waagerecht.",
               "Für Module im %1 auf %2 Schienen gibt es kein System mit Kreuzschienen: auf Kreuzschienen "
               "liegen Module im Querformat auf waagerechten Schienen und Module im Hochformat auf "
               "senkrechten.",
               "Der Katalog enthält keine Schiene mit einem Befestiger ihres Montagesystems, die zu dieser "
               "Planung passt.",
               "Hochformat", "Querformat", "waagerechten", "senkrechten"},
        TZeile{"The value of “%1” is not a finite number.",
               "The value of “%1” (%2) lies outside the permitted range of %3 to %4.",
               "The value of “%1” (%2) is not a known choice (%3 to %4 are permitted).",
               "“%1” lies outside the roof face.", "“%1” holds no module.",
               "The calculation gave no finite number for “%1”.",
               "The calculation exceeded its time limit of %1 s and was stopped.",
               "The calculation was stopped because the server is shutting down.",
               "The calculation failed an internal check: %1",
               "The catalogue holds no cross connector for the rail “%1”; without one the two-layer "
               "system cannot be proved.",
               "There is no two-layer system for modules in %1 on %2 rails: two layers carry portrait "
               "modules on horizontal rails and landscape modules on vertical ones. On rafters and ribs "
               "the rails run horizontally.",
               "There is no cross-rail system for modules in %1 on %2 rails: cross rails carry landscape "
               "modules on horizontal rails and portrait modules on vertical ones.",
               "The catalogue holds no rail with a fastener of its mounting system that suits this "
               "planning.",
               "portrait", "landscape", "horizontal", "vertical"},
        TZeile{"La valeur de « %1 » n'est pas un nombre fini.",
               "La valeur de « %1 » (%2) est hors de la plage admise de %3 à %4.",
               "La valeur de « %1 » (%2) n'est pas un choix connu (%3 à %4 sont admis).",
               "« %1 » se trouve hors du pan de toit.", "« %1 » ne contient aucun module.",
               "Le calcul n'a donné aucun nombre fini pour « %1 ».",
               "Le calcul a dépassé sa limite de temps de %1 s et a été interrompu.",
               "Le calcul a été interrompu parce que le serveur s'arrête.",
               "Le calcul a échoué à un contrôle interne : %1",
               "Le catalogue ne contient aucun connecteur croisé pour le rail « %1 » ; sans lui, le "
               "système à deux couches ne peut être justifié.",
               "Il n'existe aucun système à deux couches pour des modules en %1 sur des rails %2 : deux "
               "couches portent des modules en portrait sur des rails horizontaux et des modules en "
               "paysage sur des rails verticaux. Sur chevrons et nervures, les rails sont horizontaux.",
               "Il n'existe aucun système à rails croisés pour des modules en %1 sur des rails %2 : les "
               "rails croisés portent des modules en paysage sur des rails horizontaux et des modules en "
               "portrait sur des rails verticaux.",
               "Le catalogue ne contient aucun rail avec une fixation de son système de montage qui "
               "convienne à cette planification.",
               "portrait", "paysage", "horizontaux", "verticaux"},
        TZeile{"El valor de «%1» no es un número finito.",
               "El valor de «%1» (%2) está fuera del rango admitido de %3 a %4.",
               "El valor de «%1» (%2) no es una opción conocida (se admiten %3 a %4).",
               "«%1» está fuera del faldón.", "«%1» no contiene ningún módulo.",
               "El cálculo no dio un número finito para «%1».",
               "El cálculo superó su límite de tiempo de %1 s y se interrumpió.",
               "El cálculo se interrumpió porque el servidor se está cerrando.",
               "El cálculo falló en una comprobación interna: %1",
               "El catálogo no contiene ningún conector cruzado para el perfil «%1»; sin él no se puede "
               "verificar el sistema de dos capas.",
               "No existe ningún sistema de dos capas para módulos en %1 sobre perfiles %2: dos capas "
               "llevan módulos en vertical sobre perfiles horizontales y módulos en horizontal sobre "
               "perfiles verticales. Sobre cabios y nervios los perfiles van horizontales.",
               "No existe ningún sistema de perfiles cruzados para módulos en %1 sobre perfiles %2: los "
               "perfiles cruzados llevan módulos en horizontal sobre perfiles horizontales y módulos en "
               "vertical sobre perfiles verticales.",
               "El catálogo no contiene ningún perfil con una fijación de su sistema de montaje que se "
               "ajuste a esta planificación.",
               "vertical", "horizontal", "horizontales", "verticales"},
        TZeile{"Il valore di «%1» non è un numero finito.",
               "Il valore di «%1» (%2) è fuori dall'intervallo ammesso da %3 a %4.",
               "Il valore di «%1» (%2) non è una scelta nota (sono ammessi da %3 a %4).",
               "«%1» si trova fuori dalla falda.", "«%1» non contiene alcun modulo.",
               "Il calcolo non ha dato un numero finito per «%1».",
               "Il calcolo ha superato il suo limite di tempo di %1 s ed è stato interrotto.",
               "Il calcolo è stato interrotto perché il server si sta chiudendo.",
               "Il calcolo non ha superato un controllo interno: %1",
               "Il catalogo non contiene alcun connettore a croce per il profilo «%1»; senza di esso il "
               "sistema a due strati non può essere verificato.",
               "Non esiste alcun sistema a due strati per moduli in %1 su profili %2: due strati portano "
               "moduli in verticale su profili orizzontali e moduli in orizzontale su profili verticali. "
               "Su travetti e nervature i profili corrono orizzontali.",
               "Non esiste alcun sistema a profili incrociati per moduli in %1 su profili %2: i profili "
               "incrociati portano moduli in orizzontale su profili orizzontali e moduli in verticale su "
               "profili verticali.",
               "Il catalogo non contiene alcun profilo con un fissaggio del suo sistema di montaggio adatto "
               "a questa pianificazione.",
               "verticale", "orizzontale", "orizzontali", "verticali"}};
    // Any other language number falls back to German: 7 and -1 both give row 0.
    const std::size_t zeile = Language >= 0 && Language < 5 ? static_cast<std::size_t>(Language) : 0;
    return QString::fromUtf8(texte[zeile][Text]);
}

QString Zahl(double Wert)
{
    // Twelve significant digits without trailing zeros: 0.1 stays "0.1", and 1e300 becomes
    // "1e+300" instead of a row of 301 digits.
    return QString::number(Wert, 'g', 12);
}

// Field names by property ID, from the records' field tables; a point's three doubles are named
// "P1.x", "P1.y" and "P1.z".
using TFeldNamen = QHash<std::int32_t, QString>;

// Enters one field under its ID. A Point takes three consecutive IDs: with ID 40 its coordinates
// are entered under 40, 41 and 42. An ID that is already in the table gets the new name, as
// QHash::insert replaces the value.
void Eintragen(TFeldNamen& Namen, std::int32_t ID, const char* Name, std::string_view Kind)
{
    const QString name = QString::fromLatin1(Name);
    if (Kind == "Point") {
        Namen.insert(ID, name + QStringLiteral(".x"));
        Namen.insert(ID + 1, name + QStringLiteral(".y"));
        Namen.insert(ID + 2, name + QStringLiteral(".z"));
    } else {
        Namen.insert(ID, name);
    }
}

// Turns one entry of a field macro into a call of Eintragen, passing name and kind as text and
// dropping the remaining arguments. It writes to whatever variable is called namen where it is
// expanded, so each block below has to declare one.
#define TALBRIX_NAME_ENTRY(Name, ID, Kind, ...) Eintragen(namen, ID, #Name, #Kind);

// The five records, in request order, with the names of their own fields.
struct TSatz
{
    const char* Name;
    TFeldNamen Felder;
};

// Built on the first call and kept from then on; C++ makes the initialisation of such a static
// safe between threads. The order is relied on elsewhere: PruefeAnfrage pairs these entries with
// its objects by index, and PruefeErgebnis takes entry 2 for the planning fields.
const std::array<TSatz, 5>& Saetze()
{
    static const std::array<TSatz, 5> saetze = [] {
        std::array<TSatz, 5> s{TSatz{"Hausparameter", {}}, TSatz{"Lastparameter", {}},
                               TSatz{"Planungsparameter", {}}, TSatz{"ExponierteLage", {}},
                               TSatz{"StockschraubenParameter", {}}};
        {
            TFeldNamen& namen = s[0].Felder;
            TALBRIX_FIELDS_THausParameterList(TALBRIX_NAME_ENTRY)
        }
        {
            TFeldNamen& namen = s[1].Felder;
            TALBRIX_FIELDS_TLastParameterBase(TALBRIX_NAME_ENTRY)
        }
        {
            TFeldNamen& namen = s[2].Felder;
            TALBRIX_FIELDS_TPlanungsParameterList(TALBRIX_NAME_ENTRY)
        }
        {
            TFeldNamen& namen = s[3].Felder;
            TALBRIX_FIELDS_TExponierteLage(TALBRIX_NAME_ENTRY)
        }
        {
            TFeldNamen& namen = s[4].Felder;
            TALBRIX_FIELDS_TStockSchraubenList(TALBRIX_NAME_ENTRY)
        }
        return s;
    }();
    return saetze;
}

// Names of the fields of the items below a record: positions, modules, rails, obstacles.
const TFeldNamen& ElementNamen()
{
    static const TFeldNamen namen = [] {
        TFeldNamen namen;
        // The four kinds of items share one table, because the search names a child's field by its
        // ID alone without asking for the child's kind. Where two kinds use the same ID, the name
        // entered later stands.
        TALBRIX_FIELDS_TModultyp(TALBRIX_NAME_ENTRY) TALBRIX_FIELDS_TSchiene(TALBRIX_NAME_ENTRY)
            TALBRIX_FIELDS_TToterBereich(TALBRIX_NAME_ENTRY)
                TALBRIX_FIELDS_TKoord(TALBRIX_NAME_ENTRY) return namen;
    }();
    return namen;
}
#undef TALBRIX_NAME_ENTRY

QString FeldName(const QString& Pfad, const TFeldNamen& Namen, std::int32_t ID)
{
    // An ID that has no name is shown as its number, so the message still points at the property:
    // field 77 below "Lastparameter" would read "Lastparameter.77".
    return Pfad + QLatin1Char('.') + Namen.value(ID, QString::number(ID));
}

// One step of a path: the child's name and its index in its parent's list.
QString Stufenname(const TUniversalObject* Kind, int Index)
{
    // A child called "Strang" at index 2 adds " › Strang[2]" to the path. The index counts from 0
    // within the parent's list.
    return QStringLiteral(" › ") + Kind->GetName() + QStringLiteral("[%1]").arg(Index);
}

bool IstGleitkomma(TPropertyKind Kind)
{
    return Kind == pkSingle || Kind == pkDouble;
}

// The first property of the object (short and long ones) holding a number that is not finite.
template <class TListe> const TCustomPropertyObject* ErsteNichtEndliche(const TListe* Liste)
{
    if (!Liste)
        return nullptr;
    for (const auto& p : *Liste) {
        // Empty entries are passed over, and so are all kinds but single and double, since whole
        // numbers and texts cannot hold an infinity or NaN.
        if (!p || !IstGleitkomma(p->PropertyKind()))
            continue;
        bool ok = false;
        const double wert = p->GetValueAsDouble(ok);
        // isfinite is false for both infinities and for NaN. A property whose value could not be
        // read as a double is not reported.
        if (ok && !std::isfinite(wert))
            return p.get();
    }
    return nullptr;
}

// The first property of the object holding a number that is not finite.
const TCustomPropertyObject* NichtEndlicheIn(const TUniversalObject* Objekt)
{
    // The short properties come first, so one of them is named when both lists hold such a number.
    const TCustomPropertyObject* p = ErsteNichtEndliche(Objekt->ShortProps());
    return p ? p : ErsteNichtEndliche(Objekt->Props());
}

// Walks the object and everything below it; answers the path of the first number that is not
// finite, or an empty text. The walk keeps only the objects on the way down; the path is written
// for the message alone: built for every child, a long name above many children took gigabytes.
QString SucheNichtEndliche(const TUniversalObject* Wurzel, const QString& Pfad, const TFeldNamen& Namen)
{
    // The root's own fields are named from the caller's table, those of everything below it from
    // ElementNamen. Wurzel must not be null; Endlich tests that before it calls.
    if (const TCustomPropertyObject* p = NichtEndlicheIn(Wurzel))
        return FeldName(Pfad, Namen, p->GetID());
    struct TStufe
    {
        const TUniversalObject* Objekt;
        // The child to look at next.
        int Kind;
    };
    // The way down is kept in a vector instead of in recursive calls, so a deeply nested input
    // uses heap memory and not the call stack. Entry 0 is the root, and each further entry is a
    // child of the one before it.
    std::vector<TStufe> weg{{Wurzel, 0}};
    while (!weg.empty()) {
        // Runs at every step, because the input alone decides how many objects the walk visits.
        CallBudget::Check();
        // This reference points into weg and may dangle after the push_back at the end of the
        // loop, so nothing may use it past that line.
        TStufe& stufe = weg.back();
        const TUniversalList* kinder = stufe.Objekt->ChildList();
        // All children of this object are done, or it has none: the walk goes back to its parent,
        // whose Kind already stands on the next sibling.
        if (!kinder || stufe.Kind >= kinder->Count()) {
            weg.pop_back();
            continue;
        }
        // Kind moves on before the child is looked at. An empty entry is thereby skipped for good,
        // and the index of the child just taken is Kind - 1 from here on.
        const TUniversalObject* kind = kinder->GetItem(stufe.Kind++);
        if (!kind)
            continue;
        if (const TCustomPropertyObject* p = NichtEndlicheIn(kind)) {
            QString pfad = Pfad;
            // The index of weg[i] stands in its parent, weg[i - 1], as Kind - 1. If the root's
            // Kind is 3 and that of its child is 1, the path gets the child with [2] and then the
            // object holding the number with [0]. The loop starts at 1 because Pfad already names
            // the root.
            for (std::size_t i = 1; i < weg.size(); ++i)
                pfad += Stufenname(weg[i].Objekt, weg[i - 1].Kind - 1);
            pfad += Stufenname(kind, stufe.Kind - 1);
            return FeldName(pfad, ElementNamen(), p->GetID());
        }
        // A child is entered only after its own properties were found finite, so an object is
        // reported before anything below it.
        weg.push_back({kind, 0});
    }
    return {};
}

// Turns a failed check into an ECalcError worded in the request's language. Each check returns
// silently when its value passes and throws otherwise, so the code after a call may rely on what
// was checked. The language is the only state, which is why one constant object can serve all the
// checks of a request.
class TPruefer
{
public:
    explicit TPruefer(int Language)
        : FLanguage(Language)
    {}

    // The checks of this class all throw through here, which keeps the exception type in one
    // place.
    [[noreturn]] void Fehler(const QString& Text) const { throw ECalcError(Text); }

    // Leer is the outcome of the caller's own test; true means that the named field holds no
    // module.
    void NichtLeer(const QString& Feld, bool Leer) const
    {
        if (Leer)
            Fehler(Vorlage(FLanguage, txKeinModul).arg(Feld));
    }

    void Endlich(const TUniversalObject* Objekt, const QString& Pfad, const TFeldNamen& Namen) const
    {
        // A record without an object has no numbers to search and passes.
        if (!Objekt)
            return;
        const QString feld = SucheNichtEndliche(Objekt, Pfad, Namen);
        if (!feld.isEmpty())
            Fehler(Vorlage(FLanguage, txNichtEndlich).arg(feld));
    }

    void Bereich(const QString& Feld, double Wert, TBereich B) const
    {
        // The four texts go into one arg call, which replaces all placeholders in a single pass; a
        // percent sign inside one argument is therefore not taken for a placeholder of the next.
        if (!B.Enthaelt(Wert))
            Fehler(Vorlage(FLanguage, txBereich).arg(Feld, Zahl(Wert), Zahl(B.Min), Zahl(B.Max)));
    }

    void Auswahl(const QString& Feld, std::int32_t Wert, std::int32_t Min, std::int32_t Max) const
    {
        // Both ends are permitted. Only the span is tested, so callers pass the first and last
        // member of an enumeration: with 0 and 3 as ends, 3 passes and 4 throws.
        if (Wert < Min || Wert > Max)
            Fehler(Vorlage(FLanguage, txAuswahl)
                       .arg(Feld, QString::number(Wert), QString::number(Min), QString::number(Max)));
    }

    void AufDach(const QString& Feld, const TPoint3D& P, const TPoint3D& Min, const TPoint3D& Max) const
    {
        // A test against a box parallel to the axes, its faces included. Comparisons with NaN are
        // false, so a NaN coordinate would pass here; the search for numbers that are not finite
        // has to come first.
        if (P.x < Min.x || P.x > Max.x || P.y < Min.y || P.y > Max.y || P.z < Min.z || P.z > Max.z)
            Fehler(Vorlage(FLanguage, txAusserhalb).arg(Feld));
    }

private:
    int FLanguage;
};

// Reads a choice as a plain number, so that it can be compared with the enumeration's ends before
// anything casts it. Without an object the answer is 0, and wert also stays 0 if the call does not
// set it.
std::int32_t Ganzzahl(const TUniversalObject* Objekt, std::int32_t ID)
{
    std::int32_t wert = 0;
    if (Objekt)
        Objekt->GetShortValue_LongInt(ID, wert);
    return wert;
}

// The choices are checked before they steer anything: dachtyp is cast and art picks a spacing only
// after Auswahl has let them through. The measures themselves come from the record's getters.
void PruefeHaus(const TPruefer& P, const THausParameterList& Haus)
{
    using namespace Eingabegrenzen;
    const auto feld = [](const char* Name) { return QStringLiteral("Hausparameter.") + QLatin1String(Name); };
    const TUniversalObject* o = Haus.Object();
    const std::int32_t dachtyp = Ganzzahl(o, THausParameterList::idDachtyp);
    P.Auswahl(feld("Dachtyp"), dachtyp, dtPultdach, dtWalmdach_Giebelseite);
    P.Auswahl(feld("Dachdeckung"), Ganzzahl(o, THausParameterList::idDachdeckung), ddNone, ddSandwich);
    const std::int32_t art = Ganzzahl(o, THausParameterList::idBefestigungsArt);
    P.Auswahl(feld("BefestigungsArt"), art, baSparren, baBeton);
    P.Bereich(feld("Gebaeudelaenge"), Haus.GetGebaeudelaenge(), Gebaeudemass);
    P.Bereich(feld("Gebaeudebreite"), Haus.GetGebaeudebreite(), Gebaeudemass);
    P.Bereich(feld("Gebaeudehoehe"), Haus.GetGebaeudehoehe(), Gebaeudehoehe);
    P.Bereich(feld("UeberhangTraufe"), Haus.GetUeberhangTraufe(), Ueberhang);
    P.Bereich(feld("UeberhangOrt"), Haus.GetUeberhangOrt(), Ueberhang);
    P.Bereich(feld("UeberhangFirst"), Haus.GetUeberhangFirst(), Ueberhang);
    const TDachtyp typ = static_cast<TDachtyp>(dachtyp);
    // The permitted pitch depends on the roof type, so this line needs the checked dachtyp.
    P.Bereich(feld("Dachneigung"), Haus.GetDachneigung(), Dachneigung(typ));
    // The gable pitch is checked for the two Walmdach types alone; for another type its value does
    // not reject the request.
    if (typ == dtWalmdach_Laengsseite || typ == dtWalmdach_Giebelseite)
        P.Bereich(feld("Giebelneigung"), Haus.GetGiebelneigung(), Giebelneigung);
    // Only the spacing that belongs to the chosen fastening is checked, so values left in the
    // other two do no harm to the request. Purlins share the limits of the rafters' spacing but
    // are reported under their own name. Kinds without a case here, such as baBeton, have no
    // spacing checked.
    switch (art) {
    case baSparren: P.Bereich(feld("SparrenAbstand"), Haus.GetSparrenAbstand(), SparrenAbstand); break;
    case baPfetten: P.Bereich(feld("PfettenAbstand"), Haus.GetPfettenAbstand(), SparrenAbstand); break;
    case baSicken: P.Bereich(feld("SickenAbstand"), Haus.GetSickenAbstand(), SickenAbstand); break;
    default: break;
    }
    // The section is that of the members the roof is fastened to, and named as theirs: on a purlin
    // roof the purlins'.
    const bool pfetten = art == baPfetten;
    // Both cases read the same two getters; the fastening changes only the name in the message.
    P.Bereich(feld(pfetten ? "Pfettenbreite" : "Sparrenbreite"), Haus.GetSparrenbreite(), Querschnitt);
    P.Bereich(feld(pfetten ? "Pfettenhoehe" : "Sparrenhoehe"), Haus.GetSparrenhoehe(), Querschnitt);
    P.Bereich(feld("LattenAbstand"), Haus.GetLattenAbstand(), LattenAbstand);
}

void PruefeLasten(const TPruefer& P, const TLastParameterBase& Lasten)
{
    using namespace Eingabegrenzen;
    const auto feld = [](const char* Name) { return QStringLiteral("Lastparameter.") + QLatin1String(Name); };
    // The three loads share one range, while the reduction and the terrain height each have their
    // own.
    P.Bereich(feld("Boeengeschwindigkeitsdruck"), Lasten.GetBoeengeschwindigkeitsdruck(), Last);
    P.Bereich(feld("SchneeLast"), Lasten.GetSchneeLast(), Last);
    P.Bereich(feld("aussergewoehnlicheLast"), Lasten.GetaussergewoehnlicheLast(), Last);
    P.Bereich(feld("SchneeAbminderung"), Lasten.GetSchneeAbminderung(), Abminderung);
    P.Bereich(feld("GelaendehoeheInM"), Lasten.GetGelaendehoeheInM(), Gelaendehoehe);
}

// Modules and module fields must lie on the roof: the house's corner points with the reach the
// layout generator allows around them. The planner's own layout lies within it: on a steep roof
// with overhangs its fields start off the roof's plane, and a long row grows beyond its field.
void PruefeLage(const TPruefer& P, const THausParameterList& Haus, const TPlanungsParameterList& Planung)
{
    // The box starts inside out, so the first corner point replaces all six values and later ones
    // can only widen it.
    TPoint3D min{1e300, 1e300, 1e300};
    TPoint3D max{-1e300, -1e300, -1e300};
    for (const TPoint3D& d : Haus.DachPunkte()) {
        min = {std::min(min.x, d.x), std::min(min.y, d.y), std::min(min.z, d.z)};
        max = {std::max(max.x, d.x), std::max(max.y, d.y), std::max(max.z, d.z)};
    }
    // The margin follows from the longest side of the box and is added in all six directions. For
    // a box of 12 by 8 by 5 Reichweite gets 12; if it answered 3, an x range of 0 to 12 would grow
    // to -3 to 15.
    const double rand = LayoutHilfen::Reichweite(std::max({max.x - min.x, max.y - min.y, max.z - min.z}));
    min = {min.x - rand, min.y - rand, min.z - rand};
    max = {max.x + rand, max.y + rand, max.z + rand};
    const auto feld = [&](const TKoord& K, const QString& Pfad) {
        // A field that has no coordinates has no position to check and passes.
        if (!K)
            return;
        P.AufDach(Pfad + QStringLiteral(".P1"), K.GetP1(), min, max);
        P.AufDach(Pfad + QStringLiteral(".P2"), K.GetP2(), min, max);
    };
    feld(Planung.GetPVFeldSize(), QStringLiteral("Planungsparameter.PVFeldSize"));
    const TModulFelder felder =
        TModulFelder(LayoutHilfen::VorhandeneListe(Planung, PlanungsTyp::ModulFelder));
    for (int i = 0; i < felder.Count(); ++i)
        feld(felder.getItem(i).GetPVFeldSize(),
             QStringLiteral("Planungsparameter.ModulFelder[%1].PVFeldSize").arg(i));
    const TModulStraenge straenge =
        TModulStraenge(LayoutHilfen::VorhandeneListe(Planung, PlanungsTyp::ModulStraenge));
    for (int s = 0; s < straenge.Count(); ++s) {
        // Called once per strand, as the request decides how many there are.
        CallBudget::Check();
        const TModulKoords strang = straenge.getModulStrang(s);
        // A module is tested by its P1 alone, whereas the fields above are tested by both points.
        // The message gives strand and place, counted from 0: "Modulstraenge[2][5].P1" is the
        // sixth module of the third strand.
        for (int m = 0; m < strang.Count(); ++m)
            P.AufDach(QStringLiteral("Planungsparameter.Modulstraenge[%1][%2].P1").arg(s).arg(m),
                      strang.getModulKoord(m).GetP1(), min, max);
    }
}

// Goes from the choices to the module's measures, then to the number of laid modules and last to
// their position. The house is needed for that last step only, because its corner points give the
// permitted box.
void PruefePlanung(const TPruefer& P, const THausParameterList& Haus, const TPlanungsParameterList& Planung)
{
    using namespace Eingabegrenzen;
    const TUniversalObject* o = Planung.Object();
    P.Auswahl(QStringLiteral("Planungsparameter.Modulausrichtung"),
              Ganzzahl(o, TPlanungsParameterList::idModulausrichtung), marVertikal, marDoppeltQuer);
    P.Auswahl(QStringLiteral("Planungsparameter.Schienenausrichtung"),
              Ganzzahl(o, TPlanungsParameterList::idSchienenausrichtung), sarHorizontal, sarVertikal);
    const std::int32_t kreuzAbstand = Ganzzahl(o, TPlanungsParameterList::idAbstandKreuzSchienen);
    // KeinKreuzSchienenAbstand stands for no spacing given, so it is let through before the range
    // check could judge it as a distance.
    if (kreuzAbstand != KeinKreuzSchienenAbstand)
        P.Bereich(QStringLiteral("Planungsparameter.AbstandKreuzSchienen"), kreuzAbstand,
                  KreuzSchienenAbstand);
    // The module type may be absent; its three values are then not checked, and the request goes
    // on.
    if (const TModultyp modul = Planung.GetModultyp()) {
        const auto feld = [](const char* Name) { return QStringLiteral("Modultyp.") + QLatin1String(Name); };
        P.Bereich(feld("LaengeMM"), modul.GetLaengeMM(), Modulmass);
        P.Bereich(feld("BreiteMM"), modul.GetBreiteMM(), Modulmass);
        P.Bereich(feld("GewichtG"), modul.GetGewichtG(), Modulgewicht);
    }
    // Only the simple calculation goes without laid modules; without them every other one would
    // prove and list nothing.
    if (!Planung.GetIsSimpleCalculation()) {
        const TModulStraenge straenge =
            TModulStraenge(LayoutHilfen::VorhandeneListe(Planung, PlanungsTyp::ModulStraenge));
        // The total of TotalVisibleModulCount decides, not the number of strands: a planning that
        // has strands but a total of 0 is rejected as well.
        P.NichtLeer(QStringLiteral("Planungsparameter.Modulstraenge"),
                    straenge.TotalVisibleModulCount() == 0);
    }
    PruefeLage(P, Haus, Planung);
}

// Each choice is compared as a number with the first and last member of its enumeration. Without
// an object Ganzzahl answers 0 for all three.
void PruefeStockschrauben(const TPruefer& P, const TStockSchraubenList& Bolzen)
{
    const TUniversalObject* o = Bolzen.Object();
    const auto feld = [](const char* Name) {
        return QStringLiteral("StockschraubenParameter.") + QLatin1String(Name);
    };
    P.Auswahl(feld("MaterialUK"), Ganzzahl(o, TStockSchraubenList::idMaterialUK), uknone, ukHolz);
    P.Auswahl(feld("MaterialPT"), Ganzzahl(o, TStockSchraubenList::idMaterialPT), ptnone, ptAluminium);
    P.Auswahl(feld("HolzKlasse"), Ganzzahl(o, TStockSchraubenList::idHolzKlasse), hkNone, hkC50);
}
} // namespace

// Returns normally only if every check passes. A request with an infinite snow load and an unknown
// roof type is reported for the snow load, since all five records are searched for such numbers
// before PruefeHaus looks at the choices.
void AnfragePruefung::PruefeAnfrage(const TCalcAnfrage& Anfrage, int Language)
{
    const TPruefer p(Language);
    // Every number first: the range checks and the roof's corner points read them.
    const std::array<const TUniversalObject*, 5> objekte{Anfrage.Haus.Object(), Anfrage.Lasten.Object(),
                                                         Anfrage.Planung.Object(), Anfrage.Exponiert.Object(),
                                                         Anfrage.Stockschrauben.Object()};
    // The same index picks the object and its names, so objekte and Saetze must keep one order:
    // house, loads, planning, exposure, bolts. A record added to one belongs at the same place in
    // the other.
    for (std::size_t i = 0; i < objekte.size(); ++i)
        p.Endlich(objekte[i], QLatin1String(Saetze()[i].Name), Saetze()[i].Felder);
    PruefeHaus(p, Anfrage.Haus);
    PruefeLasten(p, Anfrage.Lasten);
    PruefePlanung(p, Anfrage.Haus, Anfrage.Planung);
    PruefeStockschrauben(p, Anfrage.Stockschrauben);
}

// Searches each configuration and everything below it, and throws at the first number that is not
// finite. A configuration's own fields are named from the planning record's table, so a find in
// the second one reads "Konfiguration[1]." and the field's name.
void AnfragePruefung::PruefeErgebnis(const TUniversalList& Konfigurationen, int Language)
{
    const TFeldNamen& namen = Saetze()[2].Felder;
    for (int i = 0; i < Konfigurationen.Count(); ++i) {
        const QString feld =
            SucheNichtEndliche(Konfigurationen.GetItem(i), QStringLiteral("Konfiguration[%1]").arg(i), namen);
        if (!feld.isEmpty())
            throw ECalcError(Vorlage(Language, txErgebnis).arg(feld));
    }
}

// The seconds go in as a whole number: language 1 with 30 gives the English sentence with "30 s".
QString AnfragePruefung::Zeitgrenze(int Language, int Sekunden)
{
    return Vorlage(Language, txZeitgrenze).arg(Sekunden);
}

QString AnfragePruefung::Abgebrochen(int Language)
{
    return Vorlage(Language, txAbgebrochen);
}

QString AnfragePruefung::InnerePruefung(int Language, const QString& Text)
{
    // Text is inserted as it comes; only the sentence around it follows Language.
    return Vorlage(Language, txInnen).arg(Text);
}

QString AnfragePruefung::KeinKreuzverbinder(int Language, const QString& Schiene)
{
    return Vorlage(Language, txKeinKreuzverbinder).arg(Schiene);
}

// Puts the sentence together from parts of one language row: the words for the modules' format and
// the rails' direction fill %1 and %2, and the two-layer flag picks the sentence. In English,
// marHorizontal with sarVertikal and two layers gives "no two-layer system for modules in
// landscape on vertical rails".
QString AnfragePruefung::KeinSystem(int Language, const TPlanungsParameterList& Planung)
{
    const QString format =
        Vorlage(Language, Planung.GetModulausrichtung() == marHorizontal ? txQuerformat : txHochformat);
    const QString richtung =
        Vorlage(Language, Planung.GetSchienenausrichtung() == sarVertikal ? txSenkrecht : txWaagerecht);
    return Vorlage(Language, Planung.GetZweilagig() ? txKeinZweilagigesSystem : txKeinKreuzschienenSystem)
        .arg(format, richtung);
}

QString AnfragePruefung::KeineKombination(int Language)
{
    return Vorlage(Language, txKeineKombination);
}
