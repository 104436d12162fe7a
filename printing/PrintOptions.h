#pragma once

// The print options: the report variant and the title page, loaded from the project header, stored
// back when they change and, on request, kept in the registry as the defaults of new projects.

class TProjektInfos;

enum TAusdruckVariante : int
{
    avLang,
    avLangMitStatik,
    avKurz
};

struct TPrintOptionsChoice
{
    TAusdruckVariante Variante = avLang;
    bool TitelBlatt = true;
    bool AlsStandard = false;
};

namespace PrintOptions {

// The dialog's state for the header's flags; the variant with statics wins over the plain long one.
TPrintOptionsChoice Load(const TProjektInfos& header);
bool LangausdruckOf(TAusdruckVariante variante);
bool MitStatikOf(TAusdruckVariante variante);
// Applies an accepted dialog: the defaults first when asked ("PrintTitle" and "PrintAll" below
// "Software\Talbrix Solar" of the current user), then the header's flags. True when a flag changed,
// so the preview has to be rendered again.
bool Apply(const TProjektInfos& header, const TPrintOptionsChoice& choice);

} // namespace PrintOptions
