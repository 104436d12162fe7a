#include "FuzzTargets.h"

#include "CADBlocks.h"
#include "CADDocument.h"
#include "CADUtilitiesXML.h"
#include "SysUtils.h"

#include <QByteArray>
#include <QDomDocument>

#include <memory>

// An entity list or a block table as XML. A read either fails with the library's error or gives
// lists that save and read back with the same number of entries.
void FuzzEntityXML(const std::uint8_t* data, std::size_t size)
{
    QDomElement root;
    try {
        root = CADUtilitiesXML::ParseXML(
                   QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)))
                   .documentElement();
    } catch (const EXMLError&) {
        return;
    }
    // A document of its own: one kept for the whole run would outlive the Qt state its colours
    // release at exit.
    const auto document = std::make_unique<TCAD_Document>();
    document->New(true);
    QDomDocument saved;
    QDomElement savedRoot = saved.createElement(QStringLiteral("root"));
    saved.appendChild(savedRoot);
    try {
        if (root.tagName() == QLatin1String("blocklist")) {
            TCAD_BlockList blocks(document.get());
            blocks.LoadFromXML(root);
            blocks.SaveToXML(savedRoot, QString());
            TCAD_BlockList again(document.get());
            again.LoadFromXML(savedRoot.firstChildElement());
            if (again.Count() != blocks.Count())
                __builtin_trap();
        } else {
            TCAD_EntityList list(document.get(), eltStandard);
            list.LoadFromXML(root);
            TPoint3D emax{-1e300, -1e300, -1e300};
            TPoint3D emin{1e300, 1e300, 1e300};
            list.max_min_extents(emax, emin);
            list.SaveToXML(savedRoot, QString());
            TCAD_EntityList again(document.get(), eltStandard);
            again.LoadFromXML(savedRoot.firstChildElement());
            if (again.Count() != list.Count())
                __builtin_trap();
        }
    } catch (const EConvertError&) {
        return;
    }
}
