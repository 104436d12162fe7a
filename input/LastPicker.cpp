/*
 * Builds the titles and button texts of six choice dialogs and works out how long texts break into
 * lines. Each builder takes its title from the language table through Text and its buttons from
 * fixed literals through List. Wrap does the line breaking for WrappedLines, from which
 * CommonButtonHeight gets a height, while MakeHintLines breaks by a rule of its own. No state is
 * shared, so the functions can be called in any order.
 */
#include "LastPicker.h"

#include <algorithm>

namespace LastPicker {

namespace {
// A null table and an empty entry both end in the fallback, so a title is never blank as long as
// Fallback has text.
QString Text(const TLangList* Texts, std::int32_t Id, const char* Fallback)
{
    const QString t = Texts ? Texts->getRes(Id) : QString();
    return t.isEmpty() ? QString::fromUtf8(Fallback) : t;
}

// The captions contain umlauts and are decoded as UTF-8, so the literals have to be UTF-8 in the
// compiled program too.
QStringList List(std::initializer_list<const char*> Captions)
{
    QStringList list;
    for (const char* c : Captions)
        list << QString::fromUtf8(c);
    return list;
}
} // namespace

TPicker GKatESP(const TLangList* Texts)
{
    // Five buttons: the comma makes "mit wenig Hindernissen" a button of its own with value 3.
    // Joining it to the text before would shift the values of the two after it.
    return {Text(Texts, 100269, "Geländekategorie"),
            List({"Meer oder Seeufer", "Ländliches, ebenes kaum bewachsenes Gelände",
                  "mit wenig Hindernissen", "Städtisches Gebiet", "Geschäftszentren in Großstädten"}),
            false};
}

TPicker GKatITA(const TLangList* Texts)
{
    // The third text refers to the classes A, B and D, and the second to class A, so the four
    // texts depend on each other and on their places.
    return {
        Text(Texts, 100269, "Geländekategorie"),
        List({"Städtische Gebiete,  mindestens 15% der Fläche ist mit Gebäuden, deren durchschnittliche Höhe "
              "mehr als 15m beträgt, bebaut.",
              "Urban (nicht Klasse A), Vorstädte, Industrie- oder Gewerbegebiete, Wälder",
              "Gebiete mit breiten Hindernissen (Bäume, Häuser, Mauern, Zäune ,....); Gebiete, die nicht zur "
              "Klasse A, B, D gehören.",
              "Gebiete ohne Hindernisse (offenes Land, Flughäfen, landwirtschaftliche Flächen, Wiesen, "
              "Sumpfgebiete, oder Sand, Schnee und Eis, Meer, Seen ,..."}),
        true};
}

TPicker WindZoneITA(const TLangList* Texts)
{
    // Commas separate the buttons, not source lines: neighbouring literals without a comma join
    // into one caption. That makes nine buttons here, with "Emilia Romagna" as value 2 and
    // "Liguria" as value 7.
    return {
        Text(Texts, 100077, "Windlastzone"),
        List({"Aostatal, Piemont, Lombardei, Trentino Alto Adige, Veneto, Friaul-Julisch-Venetien (mit "
              "Ausnahme "
              "der Provinz von Triest)",
              "Emilia Romagna",
              "Toskana, Marken, Umbrien, Latium, Abruzzen, Molise, Apulien, Kampanien, Basilikata, Kalabrien "
              "(mit "
              "Ausnahme der Provinz Reggio Calabria)",
              "Sizilien und der Provinz von Reggio Calabria",
              "Sardinien (Gebiet östlich der geraden Linie, Kap Teulada mit Maddalena Insel)",
              "Sardinien (das Gebiet westlich der geraden Linie, Kap Teulada mit Maddalena Insel)", "Liguria",
              "Provinz Triest", "Inseln (mit Ausnahme von Sizilien und Sardinien) und das offene Meer"}),
        false};
}

TPicker UmgebungITA(const TLangList* Texts)
{
    return {
        Text(Texts, 100536, "Umgebung"),
        List(
            {"Offenes Gelände - ohne Bebauung oder hohe Bäume.",
             "Normales Gelände - ohne erhebliche Schneeverwehungen entweder bedingt durch den Bau, das Land, "
             "andere Gebäude oder Bäume.",
             "Abgeschirmtes Gelände - Bereiche, in denen die Konstruktion wesentlich niedriger als die "
             "umliegenden Grundstücke oder Gebäude oder umgeben von höheren Gebäuden oder Bäumen ist."}),
        false};
}

TPicker GKatFRA(const TLangList* Texts)
{
    // Five buttons by the same joining of literals; a comma added inside the second or last text
    // would create an extra value.
    return {
        Text(Texts, 100269, "Geländekategorie"),
        List(
            {"See oder Küstengebiete, die den Wind ungeschützt ausgesetzt sind; weniger als 5km zur nächsten "
             "freien See oder Wasserfläche",
             "Flaches Feld, mit oder ohne einigenvereinzelten Hindernissen (z.B. Bäume, Gebäude, usw.), die "
             "mehr "
             "als das 40-fache ihrer Höhe voneinander entfernt sind",
             "Feld mit Hecken; Weinbergen; Gehölz; Streusiedlung",
             "Urbane Zone oder Gewerbegebiet; dichtes Gehölz; Plantagen",
             "Stadtgebiete, von denen mindestens 15% der Fläche mit Gebäuden bebaut sind, deren mittlere "
             "Höhe "
             "größer als 15 m sind; Wälder"}),
        false};
}

TPicker GKatUK(const TLangList* Texts)
{
    return {Text(Texts, 100269, "Geländekategorie"),
            List({"Meer oder Seeufer", "ländliches Gebiet", "städtisches Gebiet"}), true};
}

// Width has to be at least 1, because each pass must shorten rest for the loop to end. An empty
// caption gives one empty line.
QString Wrap(const QString& Caption, int Width)
{
    QStringList lines;
    QString rest = Caption.trimmed();
    while (rest.size() > Width) {
        // The search starts at index Width, so a line may fill the width exactly with its blank
        // just behind it. "Meer oder Seeufer" at width 10 finds the blank at index 9 and gives
        // "Meer oder" and "Seeufer".
        int cut = rest.lastIndexOf(QLatin1Char(' '), Width);
        // rest is trimmed and cannot start with a blank, so this means none was found: the word is
        // cut hard at Width.
        if (cut <= 0)
            cut = Width;
        lines << rest.left(cut).trimmed();
        rest = rest.mid(cut).trimmed();
    }
    lines << rest;
    return lines.join(QLatin1Char('\n'));
}

int WrappedLines(const QString& Caption, int Width)
{
    // Lines are one more than breaks, so even an empty caption counts as one line.
    return static_cast<int>(Wrap(Caption, Width).count(QLatin1Char('\n'))) + 1;
}

// With a button height of 30, "Feld mit Hecken; Weinbergen; Gehölz; Streusiedlung" has 50
// characters, wraps into two lines and gives 60. An empty list gives 0.
int CommonButtonHeight(const QStringList& Captions, int PickerButtonHeight)
{
    int height = 0;
    for (const QString& caption : Captions)
        height = std::max(height, WrappedLines(caption, 40) * PickerButtonHeight);
    return height;
}

QString MakeHintLines(const QString& strText)
{
    // A line ends at the first blank from the 50th character on, the blank kept; without one the
    // whole rest is the line.
    QString result;
    QString text = strText;
    while (text.size() > 50) {
        // Index 49 is the 50th character. In a text of 60 characters with its first such blank at
        // index 52, the first line takes 53 characters and the second the remaining 7.
        const int blank = text.indexOf(QLatin1Char(' '), 49);
        const int length = blank < 0 ? text.size() : blank + 1;
        result += text.left(length) + QLatin1Char('\n');
        text = text.mid(length);
    }
    // Nothing is left when the last break fell on a blank at the very end; the check avoids a
    // second empty line. An empty text gives just the closing line break.
    if (!text.isEmpty())
        result += text + QLatin1Char('\n');
    return result + QLatin1Char('\n');
}

} // namespace LastPicker
