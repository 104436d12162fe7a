#pragma once

// The rows the report's tables print, one type per table, filled by the preparation before each
// generation and served to the pipelines by index.

#include <QString>

#include <vector>

struct TProjektDataRecord
{
    QString Bezeichnung;
    QString Value;
};

struct TProjektDataRecord2Col
{
    QString Bezeichnung;
    QString Value;
    QString Bezeichnung2;
    QString Value2;
};

struct TWindRecord
{
    QString Bezeichnung;
    QString mincpe;
    QString maxcpe;
    QString Winddruck;
    QString windsog;
};

struct TDachbereichDataRecord
{
    QString Bezeichnung;
    QString mincpe;
    QString maxcpe;
    QString Winddruck;
    QString windsog;
    QString AuslastungSpannung;
    QString AuslastungDurchbiegung;
    QString Kragarmlaenge;
    QString KragarmDurchbiegung;
    QString AuslastungBefestiger;
    QString AuslastungSchraubeAbscheren;
    QString AuslastungSchraubeHerausziehen;
    QString AuslastungSchraubeAbscherenUndHerausziehen;
    QString AuslastungKreuzverbinder;
};

struct TTragsicherheitsDataRecord
{
    QString Bereich;
    QString Value[8];
};

struct THinweisRecord
{
    QString Hinweis;
    QString Style;
};

struct TBOMRecord
{
    QString ItemNo;
    QString Desc;
    double EinzelPreis = 0.0;
    double Gewicht = 0.0; // grams per piece
    int32_t Anzahl = 0;
    double Preis = 0.0;
    int32_t VPE = 0;
    int32_t BestellMenge = 0;
    int32_t Prioritaet = 0;
    QString Verwendung;
};

struct TBefestigerStatikDataRecord
{
    QString Bereich;
    double L = 0, B = 0, Fpar = 0, FsenkDruck = 0, FsenkSog = 0;
    // False where no span is admissible: the row proves the span laid, which fails.
    bool Zulaessig = true;
};

struct TSchienenspannungStatikDataRecord
{
    QString Bereich;
    double M1senk = 0, M1par = 0, MBsenk = 0, MBpar = 0, MMaxsenk = 0, MMaxpar = 0, sigvorh = 0;
    // False where no span is admissible: the row proves the span laid, which fails.
    bool Zulaessig = true;
};

struct TSchienendurchbiegungStatikDataRecord
{
    QString Bereich;
    double Fsenk = 0, Fpar = 0, Fvorh = 0, Fzul = 0;
    // False where no span is admissible: the row proves the span laid, which fails.
    bool Zulaessig = true;
};

struct TKragarmStatikDataRecord
{
    QString Bereich;
    double Lky = 0, Lkx = 0, Lk = 0, Fvorh = 0, Fzul = 0;
    // False where no span is admissible: the row proves the span laid, which fails.
    bool Zulaessig = true;
};

using TProjektDataRecordArray = std::vector<TProjektDataRecord>;
using TProjektDataRecord2ColArray = std::vector<TProjektDataRecord2Col>;
using TWindRecordArray = std::vector<TWindRecord>;
using TDachbereichDataRecordArray = std::vector<TDachbereichDataRecord>;
using TTragsicherheitsDataRecordArray = std::vector<TTragsicherheitsDataRecord>;
using THinweisRecordArray = std::vector<THinweisRecord>;
using TBOMRecordArray = std::vector<TBOMRecord>;
using TBefestigerStatikDataRecordArray = std::vector<TBefestigerStatikDataRecord>;
using TSchienenspannungStatikDataRecordArray = std::vector<TSchienenspannungStatikDataRecord>;
using TSchienendurchbiegungStatikDataRecordArray = std::vector<TSchienendurchbiegungStatikDataRecord>;
using TKragarmStatikDataRecordArray = std::vector<TKragarmStatikDataRecord>;
