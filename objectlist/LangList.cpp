/*
 * Fills an id-to-text table from language packages and turns it back into one. Init fetches a
 * package, from an in-process object or over a web connection, and LoadFromVariant checks it
 * completely before it replaces the table. For English, Init also loads the German table into a
 * second list, fills the gaps from it and may then take over that table whole. LoadFromVariant
 * resets FFallsBackToGerman, so Init can set the flag only after loading.
 */
#include "LangList.h"

#include "ComLangTalbrix_TLB.h"
#include "SysUtils.h"
#include "SystemErrors.h"
#include "WebConnection.h"

#include <QStringList>

namespace {
QString ElementText(const QVariant& element)
{
    switch (element.typeId()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::LongLong: return element.toString();
    default: throw EVariantError(QStringLiteral("Invalid variant type conversion"));
    }
}

// A string list passes through as it is; a variant list is converted element by element, so the
// pair 7, "Ja" becomes "7", "Ja". One element of another type fails the whole package.
QStringList PackageElements(const QVariant& V)
{
    switch (V.typeId()) {
    case QMetaType::QStringList: return V.toStringList();
    case QMetaType::QVariantList: {
        QStringList out;
        for (const QVariant& element : V.toList())
            out << ElementText(element);
        return out;
    }
    default: throw EVariantError(QStringLiteral("Variant is not an array"));
    }
}
} // namespace

void TLangList::addRes(std::int32_t Index, const QString& Value)
{
    if (FItems.contains(Index))
        throw EListError(QStringLiteral("Duplicates not allowed (text id %1)").arg(Index));
    FItems.insert(Index, Value);
}

QString TLangList::getRes(std::int32_t Index) const
{
    return FItems.value(Index);
}

namespace {
// The package of one table from the server, in process or at Url.
QVariant Package(bool IsLocal, TLanguageselect Language, const QString& Url)
{
    // Only the web path calls by name. Anything but lsdeu means English here, so Init has to
    // filter out the other languages beforehand.
    const QString method =
        Language == lsdeu ? QStringLiteral("getResQK_DEU") : QStringLiteral("getResQK_ENG");
    if (IsLocal) {
        const ComPtr<ILangTalbrix> server = CoLangTalbrix::Create();
        QVariant package;
        if (Language == lsdeu)
            OleCheck(server->getResQK_DEU(package));
        else
            OleCheck(server->getResQK_ENG(package));
        return package;
    }
    TWebConnection connection;
    connection.SetAgent(QStringLiteral("DataSnap"));
    connection.SetLoginPrompt(false);
    connection.SetURL(Url);
    connection.SetServerGUID(CLASS_LangTalbrix.ToString());
    connection.SetConnected(true);
    const ComPtr<IAppServer> server = connection.GetServer();
    return DispatchInvoke(server.Get(), method);
}
} // namespace

void TLangList::Init(bool IsLocal, TLanguageselect Language)
{
    if (Language != lsdeu && Language != lseng)
        return;
    LoadFromVariant(Package(IsLocal, Language, URL()));
    if (Language != lseng)
        return;
    // The English table leaves many texts empty or out: those show the German text, never a blank
    // caption.
    TLangList deutsch;
    // A failure here reaches the caller with the English texts already loaded and no gaps filled.
    deutsch.LoadFromVariant(Package(IsLocal, lsdeu, URL()));
    int plannerTexts = 0;
    int ownPlannerTexts = 0;
    for (auto it = deutsch.Items().cbegin(); it != deutsch.Items().cend(); ++it) {
        // Taken before the insert below, which would make a filled gap look like an own text.
        const bool own = !FItems.value(it.key()).isEmpty();
        if (it.key() < 1000000 && !it.value().isEmpty()) {
            ++plannerTexts;
            ownPlannerTexts += own;
        }
        if (!own)
            FItems.insert(it.key(), it.value());
    }
    // With 10 German planner texts, 5 own ones fall back (10 <= 10) and 6 do not (12 <= 10 fails).
    // The test for more than zero keeps an empty German table from counting as a fallback, since 0
    // <= 0 holds.
    FFallsBackToGerman = plannerTexts > 0 && 2 * ownPlannerTexts <= plannerTexts;
    // Beside German planner texts the table's own English ones (the dialogs' captions and buttons,
    // the print dialog's and preview's texts) would mix two languages in one window.
    if (FFallsBackToGerman)
        FItems = deutsch.FItems;
}

void TLangList::LoadFromVariant(const QVariant& V)
{
    const QStringList elements = PackageElements(V);
    if (elements.size() % 2 != 0)
        throw EVariantError(
            QStringLiteral("A language text package holds %1 elements, an odd number").arg(elements.size()));
    // Built aside and moved in at the end, so an exception in the loop leaves FItems untouched.
    QHash<std::int32_t, QString> items;
    items.reserve(elements.size() / 2);
    for (qsizetype k = 0; k < elements.size(); k += 2) {
        const std::int32_t id = SysUtils::StrToInt(elements[k]);
        if (items.contains(id))
            throw EListError(QStringLiteral("Duplicates not allowed (text id %1)").arg(id));
        items.insert(id, elements[k + 1]);
    }
    FItems = std::move(items);
    FFallsBackToGerman = false;
}

QVariant TLangList::SaveAsVariant() const
{
    if (FItems.isEmpty())
        return {};
    QStringList package;
    package.reserve(FItems.size() * 2);
    for (auto it = FItems.cbegin(); it != FItems.cend(); ++it)
        package << QString::number(it.key()) << it.value();
    return package;
}

QString TLangList::URL() const
{
    return FURL.isEmpty() ? TWebConnection::DefaultURL() : FURL;
}
