/*
 * Creates blank telescopic-rail articles and loads their catalogue, both through the shared
 * article list.
 */
#include "DBTelescopeRail.h"

TTelescopeRail TTelescopeRails::addItem()
{
    return TTelescopeRail(AppendArticle(ArtikelTyp::TelescopeRail, QStringLiteral("TelescopeRail")));
}

bool TTelescopeRails::LoadFromFile()
{
    return LoadSharedFile(QStringLiteral("ctelescope.cdb"));
}
