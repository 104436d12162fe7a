/*
 * Translates between the dialog's three report variants and the two header flags, long and with
 * statics, that stand for them. Load builds the dialog's state from the header, and Apply writes
 * an accepted choice back.
 */
#include "PrintOptions.h"

#include "ProjektInfos.h"
#include "Registry.h"

namespace PrintOptions {

TPrintOptionsChoice Load(const TProjektInfos& header)
{
    TPrintOptionsChoice choice;
    choice.TitelBlatt = header.GetPrintTitelBlatt();
    choice.Variante = header.GetPrintLangausdruck() ? avLang : avKurz;
    if (header.GetPrintMitStatik())
        choice.Variante = avLangMitStatik;
    return choice;
}

bool LangausdruckOf(TAusdruckVariante variante)
{
    // The variant with statics is a long report too, so it sets both flags.
    return variante != avKurz;
}

bool MitStatikOf(TAusdruckVariante variante)
{
    return variante == avLangMitStatik;
}

bool Apply(const TProjektInfos& header, const TPrintOptionsChoice& choice)
{
    const bool lang = LangausdruckOf(choice.Variante);
    const bool statik = MitStatikOf(choice.Variante);
    // Comes before the comparison below, so the defaults are stored even when the header already
    // has these values.
    if (choice.AlsStandard) {
        const QString key = QStringLiteral("Software\\Talbrix Solar");
        TRegistry registry(HKEY_CURRENT_USER);
        registry.OpenKey(key, true);
        registry.WriteInteger(QStringLiteral("PrintTitle"), choice.TitelBlatt ? 1 : 0);
        registry.CloseKey();
        registry.OpenKey(key, true);
        registry.WriteInteger(QStringLiteral("PrintAll"), lang ? 1 : 0);
        registry.CloseKey();
    }
    // A header with statics set but the long flag clear loads as avLangMitStatik; applying that
    // unchanged sets the long flag and returns true.
    if (lang == header.GetPrintLangausdruck() && choice.TitelBlatt == header.GetPrintTitelBlatt()
        && statik == header.GetPrintMitStatik())
        return false;
    header.SetPrintLangausdruck(lang);
    header.SetPrintMitStatik(statik);
    header.SetPrintTitelBlatt(choice.TitelBlatt);
    return true;
}

} // namespace PrintOptions
