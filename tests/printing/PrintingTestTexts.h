#pragma once

// The German texts of the ids the report tests look at, and tests that run in a German locale.

#include "LangList.h"
#include "ReportPage.h"

#include <QLocale>
#include <gtest/gtest.h>

inline TLangList GermanReportTexts()
{
    TLangList texts;
    const std::pair<int, const char*> entries[] = {
        {100004, "Druck"},
        {100293, "Seite"},
        {100294, "von"},
        {100028, "Datum"},
        {100123, "Projektdaten"},
        {100224, "Bauvorhaben"},
        {100273, "Gebäude"},
        {100280, "Lasten"},
        {100081, "Schneelast"},
        {100082, "Windlast"},
        {100083, "exponierte Lage"},
        {100254, "außergewöhnliche Last"},
        {100266, "Es wurde kein Modul gewählt."},
        {100267, "Eigenlast"},
        {100151, "Talbrix Solar"},
        {100195, "Musterfirma GmbH"},
        {100411, "Hinweise"},
        {100154, "PV-Planung"},
        {100005, "Sog"},
        {100214, "Bezeichnung"},
        {100215, "Auftragsnummer"},
        {100216, "Position"},
        {100217, "Straße"},
        {100218, "Ort"},
        {100219, "Termin"},
        {100220, "Firma"},
        {100221, "Ansprechpartner"},
        {100222, "Telefon"},
        {100397, "Der Erbauer der Photovoltaikanlage ..."},
        {100398, "Die Montage ist gemäß ..."},
        {100402, "Binnenland"},
        {100403, "Küste und Inseln der Ostsee"},
        {100404, "Küste der Nord- und Ostsee und Inseln der Ostsee"},
        {100405, "Inseln der Nordsee"},
    };
    for (const auto& [id, text] : entries)
        texts.addRes(id, QString::fromUtf8(text));
    return texts;
}

// Numbers print with a decimal comma while the test runs.
class GermanLocaleTest : public ::testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void TearDown() override { QLocale::setDefault(saved); }

private:
    const QLocale saved;
};

// The page (1-based) that shows the component, 0 when none does.
inline int PageOf(const ReportDocument& document, const char* name)
{
    for (size_t index = 0; index < document.Pages.size(); ++index)
        if (!document.Pages[index].Find(QString::fromLatin1(name)).empty())
            return int(index) + 1;
    return 0;
}

// The first text the component printed, "<none>" when it printed nowhere.
inline QString TextOf(const ReportDocument& document, const char* name)
{
    for (const ReportPage& page : document.Pages)
        for (const ReportPrimitive* item : page.Find(QString::fromLatin1(name)))
            if (item->Kind == rpkText)
                return item->Text;
    return QStringLiteral("<none>");
}

// Every text the component printed, joined by spaces (wrapped lines, bullets and paragraphs).
inline QString AllTextOf(const ReportDocument& document, const char* name)
{
    QStringList texts;
    for (const ReportPage& page : document.Pages)
        for (const ReportPrimitive* item : page.Find(QString::fromLatin1(name)))
            if (item->Kind == rpkText)
                texts << item->Text;
    return texts.join(QLatin1Char(' '));
}
