#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <cstdint>

enum TLanguageselect : std::uint8_t
{
    lsdeu,
    lseng,
    lsfra,
    lsesp,
    lsita,
    lsgre
};

// Every text the planner shows, looked up by its numeric id. Filled from the language server, in
// process or through the web connection; its content travels as a language text package: a
// QStringList of 2n strings, element 2k the id of entry k as decimal text, element 2k+1 its text,
// in no meaningful order. An empty dictionary is the unassigned variant.
class TLangList
{
public:
    // Raises EListError when the id is already present.
    void addRes(std::int32_t Index, const QString& Value);
    // The text of the id; empty when the id is missing.
    QString getRes(std::int32_t Index) const;
    // Loads the German or English table from the language server: in process through the class
    // registry (IsLocal) or through the gateway at URL(). Other languages leave the texts as they
    // are. Failures of creation, connection and call reach the caller.
    void Init(bool IsLocal, TLanguageselect Language);
    // Replaces the whole content by the entries of a package. All or nothing: an unassigned or
    // non-list variant (EVariantError), an odd number of elements (EVariantError), an id that is
    // not a decimal integer (EConvertError) or one that occurs twice (EListError) leave the
    // dictionary as it was.
    void LoadFromVariant(const QVariant& V);
    QVariant SaveAsVariant() const;

    int Count() const { return static_cast<int>(FItems.size()); }
    void Clear()
    {
        FItems.clear();
        FFallsBackToGerman = false;
    }
    // True for the English table when most of the planner's own texts (ids below 1000000) are
    // German ones it fell back to; the list then holds the German table whole. Whatever the planner
    // shows beside those texts (Qt's own texts, dates and numbers of the report) then reads German
    // as well, so that one window does not mix two languages.
    bool FallsBackToGerman() const { return FFallsBackToGerman; }
    const QHash<std::int32_t, QString>& Items() const { return FItems; }

    // Endpoint of the remote mode; TWebConnection::DefaultURL() unless set.
    QString URL() const;
    void SetURL(const QString& url) { FURL = url; }

private:
    QHash<std::int32_t, QString> FItems;
    QString FURL;
    bool FFallsBackToGerman = false;
};
