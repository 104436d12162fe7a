/*
 * Ties the telescopic-rail list to one article type and one shared catalogue.
 */
#include "DBTelescopeRail.h"

TTelescopeRail TTelescopeRails::addItem()
{
    return TTelescopeRail(AppendArticle(20017, QStringLiteral("TelescopeRail")));
}

bool TTelescopeRails::LoadFromFile()
{
    return LoadSharedFile(QStringLiteral("ctelescope.cdb"));
}
