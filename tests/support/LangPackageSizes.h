#pragma once

// How many elements (an id and a text per entry) the language server's packages hold, as the
// in-process server answers them. Tests of the transport compare a remote answer with these, so a
// text added to a table changes none of them. The language server must be registered.

#include "ComLangTalbrix_TLB.h"

#include <QStringList>
#include <QVariant>

inline qsizetype InProcessGermanPackageSize()
{
    QVariant package;
    if (CoLangTalbrix::Create()->getResQK_DEU(package) != S_OK)
        return -1;
    return package.toStringList().size();
}

inline qsizetype InProcessEnglishPackageSize()
{
    QVariant package;
    if (CoLangTalbrix::Create()->getResQK_ENG(package) != S_OK)
        return -1;
    return package.toStringList().size();
}
