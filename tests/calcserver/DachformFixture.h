#pragma once

// Builds coefficient objects of every roof form for one sample building.

#include "AussendruckbeiwertePultdach.h"
#include "AussendruckbeiwerteSatteldach.h"
#include "AussendruckbeiwerteTrogdach.h"
#include "AussendruckbeiwerteWalmdach.h"
#include "CalcAssert.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>
#include <memory>
#include <string>

enum class Dachform
{
    Sattel,
    Trog,
    Pult,
    Walm,
};

// 12 m x 8 m, 6 m high, 500 mm eaves, 300 mm verge, 400 mm high-edge overhang:
// b1 = 12600, b2 = 9000 (mono-pitch 8900), e1 = 12000, e2 = 9000 (mono-pitch 8900).
inline TParameter Beispielhaus(double neigung, double giebelneigung = 45.0)
{
    TParameter p;
    p.Gebaudehoehe = 6000;
    p.Gebaeudebreite = 8000;
    p.Gebaeudelaenge = 12000;
    p.Dachneigung = neigung;
    p.Giebelneigung = giebelneigung;
    p.UeberhangTraufe = 500;
    p.UeberhangOrt = 300;
    p.UeberhangFirst = 400;
    return p;
}

inline std::unique_ptr<TAussendruckbeiwerteAllgemein> Erzeuge(Dachform form, const TParameter& p)
{
    switch (form) {
    case Dachform::Sattel: return std::make_unique<TADBWSatteldach>(p);
    case Dachform::Trog: return std::make_unique<TADBWTrogdach>(p);
    case Dachform::Pult: return std::make_unique<TADBWPultdach>(p);
    case Dachform::Walm: return std::make_unique<TADBWWalmdach>(p);
    }
    return nullptr;
}

inline std::unique_ptr<TAussendruckbeiwerteAllgemein> Erzeuge(Dachform form, double neigung,
                                                              double giebelneigung = 45.0)
{
    return Erzeuge(form, Beispielhaus(neigung, giebelneigung));
}

// Runs f and expects an assertion failure with exactly this text.
inline void ErwarteAssertion(const std::function<void()>& f, const QString& text)
{
    try {
        f();
        ADD_FAILURE() << "no assertion failure, expected \"" << text.toStdString() << "\"";
    } catch (const EAssertionFailed& e) {
        // The text, then the source position.
        const QString message = e.Message();
        const QRegularExpression position(QStringLiteral("^ \\([^()]+, Zeile \\d+\\)$"));
        EXPECT_TRUE(message.startsWith(text) && position.match(message.mid(text.size())).hasMatch())
            << message.toStdString();
    }
}
