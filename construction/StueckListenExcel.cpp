// The spreadsheet exchange of the bill-of-materials page: the bill and the catalogue articles as
// workbooks, and the planner's own article numbers read back.

#include "DBFastening.h"
#include "DBRails.h"
#include "StueckListenPresenter.h"
#include "Workbook.h"

#include <QFileInfo>
#include <QHash>

#include <cmath>
#include <memory>

namespace {

// The header's blue is palette colour 23 of the spreadsheet.
constexpr std::int32_t HeaderFill = 0x0066CC;
const QString WeightFormat = QStringLiteral("#,##0.000 \"kg\"");

// Every cell is 8 pt, wrapped and vertically centred; the header is bold white on blue.
TWorkbookFormat CellFormat(bool Header, bool Weight)
{
    TWorkbookFormat f;
    f.FontSize = 8;
    f.TextWrap = true;
    f.VerticalCenter = true;
    if (Header) {
        f.Bold = true;
        f.FontColor = 0xFFFFFF;
        f.FillColor = HeaderFill;
    }
    if (Weight)
        f.NumberFormat = WeightFormat;
    return f;
}

void WriteHeader(TWorkbookWriter& Writer, const QStringList& Captions)
{
    const int header = Writer.AddFormat(CellFormat(true, false));
    for (int c = 0; c < Captions.size(); ++c)
        Writer.SetText(0, c, Captions[c], header);
    Writer.SetRowHeight(0, 20);
}

// Appends every article of one catalogue list, in its order.
template <class TList> void WriteArticles(TWorkbookWriter& Writer, int& Row, TLanguageselect Language)
{
    const int plain = Writer.AddFormat(CellFormat(false, false));
    TList list;
    list.LoadFromFile();
    for (int i = 0; i < list.Count(); ++i) {
        const auto artikel = list.getItem(i);
        Writer.SetText(Row, 0, artikel.GetItemNo(), plain);
        Writer.SetText(Row, 1, artikel.Description(Language), plain);
        Writer.SetBlank(Row, 2, plain);
        ++Row;
    }
}

// Grams as the kilograms the page shows, to the gram, without the binary noise of a plain division
// (3 × 5.1 g is 0.015 kg, not 0.015299999999999999).
double Kilogramm(double Gramm)
{
    return std::round(Gramm) / 1000.0;
}

} // namespace

void TStueckListenPresenter::WriteStueckliste(TWorkbookWriter& Writer) const
{
    // The weight column holds each row's total, as the page's column of the same caption does.
    WriteHeader(Writer, {Res(100135, "Artikelnummer"), Res(100136, "Beschreibung"),
                         Res(100409, "Gesamtgewicht"), Res(100138, "Anzahl")});
    const int header = Writer.AddFormat(CellFormat(true, false));
    const int plain = Writer.AddFormat(CellFormat(false, false));
    const int weight = Writer.AddFormat(CellFormat(false, true));
    const int sumWeight = Writer.AddFormat(CellFormat(true, true));
    int r = 1;
    for (const TStueckListenRow& row : FRows) {
        if (row.Kind == rkSumme) {
            Writer.SetText(r, 0, row.Item.GetItemNo(), header);
            Writer.SetBlank(r, 1, header);
            Writer.SetNumber(r, 2, Kilogramm(row.Item.GetGewicht()), sumWeight);
            Writer.SetBlank(r, 3, header);
        } else {
            Writer.SetText(r, 0, ArticleNumberText(row), plain);
            Writer.SetText(r, 1, row.Item.DescIn(ArtikelSprache()), plain);
            Writer.SetNumber(r, 2, Kilogramm(row.Item.GetAnzahl() * row.Item.GetGewicht()), weight);
            Writer.SetNumber(r, 3, row.Item.GetAnzahl(), plain);
        }
        ++r;
    }
    const QString failure = FailureText();
    if (!failure.isEmpty())
        Writer.SetText(r, 0, failure, header);
    Writer.SetColumnWidth(0, 0, 18);
    Writer.SetColumnWidth(1, 1, 35);
    Writer.SetColumnWidth(2, 5, 10);
}

void TStueckListenPresenter::WriteAllArticle(TWorkbookWriter& Writer) const
{
    const QString number = Res(100135, "Artikelnummer");
    WriteHeader(Writer, {QStringLiteral("Omnu ") + number, Res(100136, "Beschreibung"),
                         QStringLiteral("eigene ") + number});
    // One row per row of each list's file: the rail fasteners read "crail.cdb" as the rails do, so
    // its articles come twice (the import takes the own number of either).
    int row = 1;
    WriteArticles<TRails>(Writer, row, ArtikelSprache());
    WriteArticles<TRailSplices>(Writer, row, ArtikelSprache());
    WriteArticles<TRailFasteners>(Writer, row, ArtikelSprache());
    WriteArticles<TRoofHooks>(Writer, row, ArtikelSprache());
    WriteArticles<THangerBolts>(Writer, row, ArtikelSprache());
    WriteArticles<TXStones>(Writer, row, ArtikelSprache());
    WriteArticles<TModuleClamps>(Writer, row, ArtikelSprache());
    WriteArticles<TModuleEndClamps>(Writer, row, ArtikelSprache());
    WriteArticles<TClampScrews>(Writer, row, ArtikelSprache());
    WriteArticles<TBrackets>(Writer, row, ArtikelSprache());
    WriteArticles<TNuts>(Writer, row, ArtikelSprache());
    WriteArticles<TWoodScrews>(Writer, row, ArtikelSprache());
    WriteArticles<TSlippingProtections>(Writer, row, ArtikelSprache());
    WriteArticles<TDreiecke>(Writer, row, ArtikelSprache());
    Writer.SetColumnWidth(0, 0, 18);
    Writer.SetColumnWidth(1, 1, 35);
    Writer.SetColumnWidth(2, 2, 18);
}

int TStueckListenPresenter::ImportArtikelNummern(const QString& FileName)
{
    // The whole sheet is read before anything changes: a damaged file leaves list and file alone.
    const TWorkbookSheet sheet = WorkbookReader::ReadFirstSheet(FileName);
    auto liste = std::make_unique<TArtikelNrListe>();
    // An article listed twice keeps one item: the own number typed on either of its rows.
    QHash<QString, TArtikelNrItem> gelesen;
    int row = 1;
    for (; !sheet.Text(row, 0).isEmpty(); ++row) {
        const QString nummer = sheet.Text(row, 0);
        const QString eigene = sheet.Text(row, 2);
        if (const auto it = gelesen.constFind(nummer); it != gelesen.constEnd()) {
            if (it->GetKundenArtikelnummer().isEmpty())
                it->SetKundenArtikelnummer(eigene);
            continue;
        }
        const TArtikelNrItem item = liste->addItem();
        item.SetArtikelnummer(nummer);
        item.SetKundenArtikelnummer(eigene);
        gelesen.insert(nummer, item);
    }
    if (!liste->SaveToFile())
        throw EWorkbookError(QStringLiteral("The article numbers could not be saved to \"%1\".")
                                 .arg(TArtikelNrListe::FileName()));
    FArtikelNummerListe = std::move(liste);
    return row - 1;
}

void TStueckListenPresenter::SaveWorkbook(const TWorkbookWriter& Writer) const
{
    const QString fileName = AskSaveFileName ? AskSaveFileName() : QString();
    if (fileName.isEmpty())
        return;
    try {
        Writer.SaveAs(fileName);
    } catch (const EWorkbookError& e) {
        Message(QStringLiteral("Export"), e.Message(), mtError);
    }
}

void TStueckListenPresenter::ExportStueckliste()
{
    TWorkbookWriter writer;
    WriteStueckliste(writer);
    SaveWorkbook(writer);
}

void TStueckListenPresenter::ExportAllArticle()
{
    TWorkbookWriter writer;
    WriteAllArticle(writer);
    SaveWorkbook(writer);
}

void TStueckListenPresenter::ImportAllArticle()
{
    const QString fileName = AskOpenFileName ? AskOpenFileName() : QString();
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return;
    if (OnProgress)
        OnProgress(true);
    int count = 0;
    try {
        count = ImportArtikelNummern(fileName);
    } catch (const Exception& e) {
        if (OnProgress)
            OnProgress(false);
        Message(QStringLiteral("Update"), e.Message(), mtError);
        return;
    }
    if (OnProgress)
        OnProgress(false);
    Message(QStringLiteral("Updated"), QStringLiteral("ArtikelUpdated: %1").arg(count), mtInformation);
    NotifyChange();
}
