/*
 * Turns the numbers stored with a project's loads into the words and formulas of the loads
 * section. For zones and terrain there are two overloads each: one reads the number through the
 * class of the project's country, the other looks that number up in the country's list. Stored
 * numbers count from 1, and one outside the list gives an empty string. The factor rows and
 * load-case formulas need no project data; the formulas take their load words from the language
 * list.
 */
#include "ReportLoadTexts.h"

#include "LangList.h"
#include "LastParameter.h"
#include "ReportFormat.h"

namespace Print_ReportModul {

namespace {

// Looks up a text by its 1-based number: with {"1", "1a", "2"}, number 2 gives "1a". Zero,
// negative numbers and numbers past the end give an empty string, so an unset zone prints nothing.
QString FromList(const QStringList& texts, int number)
{
    return number >= 1 && number <= texts.size() ? texts.at(number - 1) : QString();
}

// Serves the countries whose zone names are simply their numbers: Numbers(3) gives "1", "2", "3",
// which FromList then limits to that range.
QStringList Numbers(int count)
{
    QStringList texts;
    for (int number = 1; number <= count; ++number)
        texts << QString::number(number);
    return texts;
}

} // namespace

QString SchneeFormbeiwertFormel(TDachtyp Dachtyp)
{
    // After C++ escaping the string holds \#m\\{|2} =, one backslash before the # and two before
    // the brace; keep both counts when editing.
    return Dachtyp == dtTrogdach ? QStringLiteral("\\#m\\\\{|2} =") : QStringLiteral("\\#m\\\\{|i} =");
}

// The position in each list is the stored number, so inserting or reordering entries would change
// the zone printed for existing projects. In Germany 2 prints "1a" and 3 prints "2".
QString SchneelastZoneText(TLand land, int zone)
{
    switch (land) {
    case D: return FromList({"1", "1a", "2", "2a", "3"}, zone);
    case F: return FromList({"A1", "A2", "B1", "B2", "C1", "C2", "D", "E"}, zone);
    case E: return FromList(Numbers(7), zone);
    case I: return FromList({"1a", "1b", "2", "3"}, zone);
    case GB: return FromList(Numbers(6), zone);
    }
    return {};
}

// Germany's number comes from the loads as they are; the other four wrap the same object in their
// country's class first. The number passed on selects the overload that takes an int, so the
// function does not call itself.
QString SchneelastZoneText(TLand land, const TLastParameter& loads)
{
    TUniversalObject* object = loads.Object();
    switch (land) {
    case D: return SchneelastZoneText(land, loads.GetSLZ());
    case F: return SchneelastZoneText(land, TLastParameterFRA(object).GetSLZ());
    case E: return SchneelastZoneText(land, TLastParameterESP(object).GetSLZ());
    case I: return SchneelastZoneText(land, TLastParameterITA(object).GetSLZ());
    case GB: return SchneelastZoneText(land, TLastParameterUK(object).GetSLZ());
    }
    return {};
}

QString WindlastZoneText(TLand land, const TLastParameter& loads)
{
    TUniversalObject* object = loads.Object();
    switch (land) {
    case D: return WindlastZoneText(land, loads.GetWLZ());
    case F: return WindlastZoneText(land, TLastParameterFRA(object).GetWLZ());
    case E: return WindlastZoneText(land, TLastParameterESP(object).GetWLZ());
    case I: return WindlastZoneText(land, TLastParameterITA(object).GetWLZ());
    // The zone is a placeholder here: the lookup for GB ignores it and prints only the speed.
    case GB: return WindlastZoneText(land, 0, TLastParameterUK(object).GetVbMap());
    }
    return {};
}

QString GelaendeText(TLand land, const TLastParameter& loads, const TLangList& texts)
{
    TUniversalObject* object = loads.Object();
    switch (land) {
    // Germany passes its wind-load zone number, not a terrain category, because the German lookup
    // is indexed by that number.
    case D: return GelaendeText(land, loads.GetWLZ(), texts);
    case F: return GelaendeText(land, TLastParameterFRA(object).GetGelaendekategorie(), texts);
    case E: return GelaendeText(land, TLastParameterESP(object).GetGelaendekategorie(), texts);
    case I: return GelaendeText(land, TLastParameterITA(object).GetGelaendekategorie(), texts);
    case GB: return GelaendeText(land, TLastParameterUK(object).GetGelaendekategorie(), texts);
    }
    return {};
}

QString WindlastZoneText(TLand land, int zone, double basicWindSpeed)
{
    switch (land) {
    // Eight stored numbers share four printed zones, because the number also fixes the terrain: 2
    // and 3 both print "2" but differ in GelaendeText. The two lists must keep the same length and
    // order.
    case D: return FromList({"1", "2", "2", "3", "3", "4", "4", "4"}, zone);
    case F: return FromList({"1", "2", "3", "4", "Guadeluope", "Guyane", "Martinique", "Reunion"}, zone);
    case E: return FromList({"A", "B", "C"}, zone);
    case I: return FromList(Numbers(9), zone);
    // Three significant digits with one decimal, so 22.5 prints as 22.5 m/s with the locale's
    // separator.
    case GB: return FormatFixed(basicWindSpeed, 3, 1) + QStringLiteral(" m/s");
    }
    return {};
}

QString GelaendeText(TLand land, int zoneOrCategory, const TLangList& texts)
{
    switch (land) {
    case D: {
        // Indexed by the same number as the German list in WindlastZoneText. Number 6, for
        // example, is zone "4" with text 100402, while 7 and 8 are the same zone with 100404 and
        // 100405. The range check has to match the eight entries, since the array itself is read
        // unchecked.
        static const int ids[] = {100402, 100402, 100403, 100402, 100403, 100402, 100404, 100405};
        return zoneOrCategory >= 1 && zoneOrCategory <= 8 ? texts.getRes(ids[zoneOrCategory - 1]) : QString();
    }
    case F:
        return FromList(
            {QStringLiteral(
                 "See oder Küstengebiete, die den Wind ungeschützt ausgesetzt sind; weniger als 5km "
                 "zur nächsten freien See oder Wasserfläche"),
             QStringLiteral(
                 "Flaches Feld, mit oder ohne einigenvereinzelten Hindernissen (z.B. Bäume, Gebäude, "
                 "usw.), die mehr als das 40-fache ihrer Höhe voneinander entfernt sind"),
             QStringLiteral("Feld mit Hecken; Weinbergen; Gehölz; Streusiedlung"),
             QStringLiteral("Urbane Zone oder Gewerbegebiet; dichtes Gehölz; Plantagen"),
             QStringLiteral(
                 "Stadtgebiete, von denen mindestens 15% der Fläche mit Gebäuden bebaut sind, deren "
                 "mittlere Höhe größer als 15 m sind; Wälder")},
            zoneOrCategory);
    case E:
        return FromList({QStringLiteral("Meer oder Seeufer"),
                         QStringLiteral("Ländliches, ebenes kaum bewachsenes Gelände"),
                         QStringLiteral("mit wenig Hindernissen"), QStringLiteral("Städtisches Gebiet"),
                         QStringLiteral("Geschäftszentren in Großstädten")},
                        zoneOrCategory);
    case I:
        return FromList(
            {QStringLiteral("Städtische Gebiete,  mindestens 15% der Fläche ist mit Gebäuden, deren "
                            "durchschnittliche Höhe mehr als 15m beträgt, bebaut."),
             QStringLiteral("Urban (nicht Klasse A), Vorstädte, Industrie- oder Gewerbegebiete, Wälder"),
             QStringLiteral(
                 "Gebiete mit breiten Hindernissen (Bäume, Häuser, Mauern, Zäune ,....); Gebiete, die "
                 "nicht zur Klasse A, B, D gehören."),
             QStringLiteral(
                 "Gebiete ohne Hindernisse (offenes Land, Flughäfen, landwirtschaftliche Flächen, Wiesen, "
                 "Sumpfgebiete, oder Sand, Schnee und Eis, Meer, Seen ,...")},
            zoneOrCategory);
    case GB:
        return FromList({QStringLiteral("Meer oder Seeufer"), QStringLiteral("ländliches Gebiet"),
                         QStringLiteral("städtisches Gebiet")},
                        zoneOrCategory);
    }
    return {};
}

// The table is built on the first call and lives until the program ends, so the returned reference
// and the pointers in its rows stay valid. The two snow combination rows share one formula and are
// told apart only by their component names, text and value (0.5 and 0.7).
const std::array<TFactorRow, 7>& FactorRows()
{
    // The further variable factor prints the permanent value 1.35, as the report always has. The
    // combination factors are psi ("\#y"): the Symbol letter p would print pi.
    static const std::array<TFactorRow, 7> rows{{
        {"labelTeilsicherheitsbeiwertStaendig", "imageGammaG", "editTeilsicherheitsbeiwertStaendig", 100288,
         "\\#g\\\\{|G} =", 1.35},
        {"labelTeilsicherheitsbeiwertVeraenderlich1", "imageGammaQ1",
         "editTeilsicherheitsbeiwertVeraenderlich1", 100290, "\\#g\\\\{|Q1} =", 1.5},
        {"labelTeilsicherheitsbeiwertVeraenderlichN", "imageGammaQn",
         "editTeilsicherheitsbeiwertVeraenderlichN", 100291, "\\#g\\\\{|Qn} =", 1.35},
        {"labelTeilsicherheitsbeiwertAussergew", "imageGammaA", "editTeilsicherheitsbeiwertAussergew", 100289,
         "\\#g\\\\{|A} =", 1.0},
        {"labelKombinationsbeiwertWind", "imagePsiW", "editKombinationsbeiwert0Wind", 100276,
         "\\#y\\\\{|0,W} =", 0.6},
        {"labelKombinationsbeiwertSchneeNormal", "imagePsiS", "editKombinationsbeiwert0Schnee", 100275,
         "\\#y\\\\{|0,S} =", 0.5},
        {"labelKombinationsbeiwertSchnee1000", "imagePsiS1000", "editKombinationsbeiwert0Schnee1000", 100274,
         "\\#y\\\\{|0,S} =", 0.7},
    }};
    return rows;
}

// Puts the formulas together from shared pieces: ed ends with the equals sign, and gk starts with
// the multiplication and ends with the plus. With a decimal comma the first entry reads E\\{|d} =
// 1,35 * G\\{|k} + 1,50 * S\\{|k}. The list order is the numbering of the load cases. The last two
// entries take the permanent load without a factor, so they use neither ed nor gk, and only the
// last one uses the suction text.
QStringList LoadCaseFormulas(const TLangList& texts)
{
    const QString a = FormatFixed(1.35, 4, 2);
    const QString b = FormatFixed(1.5, 4, 2);
    const QString pressure = texts.getRes(100004);
    const QString suction = texts.getRes(100005);
    const QString ed = QStringLiteral("E\\\\{|d} = ");
    const QString gk = QStringLiteral(" * G\\\\{|k} + ");
    return {
        ed + a + gk + b + QStringLiteral(" * S\\\\{|k}"),
        ed + a + gk + b + QStringLiteral(" * W\\\\{|k,") + pressure + QStringLiteral("}"),
        ed + a + gk + b + QStringLiteral(" * (W\\\\{|k,") + pressure + QStringLiteral("} + 0,5 * S\\\\{|k})"),
        ed + a + gk + b + QStringLiteral(" * (S\\\\{|k} + 0,6 * W\\\\{|k,") + pressure + QStringLiteral("})"),
        QStringLiteral("E\\\\{|d} =  G\\\\{|k} +  A\\\\{|d} + 0,5 * W\\\\{|k,") + pressure
            + QStringLiteral("}"),
        QStringLiteral("E\\\\{|d} =  G\\\\{|k} + ") + b + QStringLiteral(" * W\\\\{|k,") + suction
            + QStringLiteral("}"),
    };
}

} // namespace Print_ReportModul
