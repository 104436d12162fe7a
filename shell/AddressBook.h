#pragma once

// The address book Adress.db: addresses of clients, executing firms and planners, one ini section
// per entry, kept in the user's application-data folder. The file is UTF-16LE text with a byte
// order mark and CR LF line ends; a settings class cannot keep that format, so it is read and
// written here.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

enum TDatenart : std::uint8_t
{
    daBauherr,
    daFirma,
    daPlaner,
};

class TAddressBookFile
{
public:
    struct TSection
    {
        QString Name;
        std::vector<std::pair<QString, QString>> Keys;
        friend bool operator==(const TSection&, const TSection&) = default;
    };

    // Reads the book's bytes. False for bytes that are no such book (an odd length, broken UTF-16,
    // or text without any section); the book is then left empty.
    bool Parse(const QByteArray& Bytes);
    QByteArray Serialize() const;

    // Section and key names compare without regard to case.
    int IndexOf(const QString& Section) const;
    QStringList SectionNames() const;
    QString Value(const QString& Section, const QString& Key) const;
    // Creates the section at the end and the key at the end of its section when missing.
    void SetValue(const QString& Section, const QString& Key, const QString& Value);
    void EraseSection(int Index);
    void Clear() { FSections.clear(); }
    const std::vector<TSection>& Sections() const { return FSections; }

private:
    std::vector<TSection> FSections;
};

namespace AddressBook {
// The file: <application data>/Talbrix Solar/Adress.db.
QString FilePath();
// "%#" + company + "%#" and the three category flags: " %BH1 %PL0 %FA1".
QString SectionName(const QString& Firma, bool Bauherr, bool Planer, bool Firma_);
// The company of a section: the text between its first two "%#".
QString CompanyOf(const QString& Section);
} // namespace AddressBook
