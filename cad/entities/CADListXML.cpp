// The XML form of the containers: entity lists, blocks and the block table.

#include "CADBlocks.h"
#include "CADDimensionAligned.h"
#include "CADDimensionLinear.h"
#include "CADUtilitiesXML.h"

#include <QDomDocument>
#include <QFileInfo>

using namespace CADUtilitiesXML;

namespace {

QDomElement AppendElement(QDomElement& parent, const QString& tag, const QString& name)
{
    // A DOM node has to be created by the document it will live in. The returned element is a
    // handle to the appended node, so what callers add to it later lands in the tree.
    QDomElement element = parent.ownerDocument().createElement(tag);
    SetNameAttribute(element, name);
    parent.appendChild(element);
    return element;
}

bool HasNamedChild(const QDomElement& node, const QString& name)
{
    bool found = false;
    // The callback cannot stop the walk, so a hit is kept in found while the remaining children
    // pass.
    ForEachNamedChild(node, [&found, &name](const QString& childName, const QDomElement&) {
        found = found || childName == name;
    });
    return found;
}

// Both dimension kinds are stored as kind 27; only the linear one writes its line angle.
TCAD_Entity* NewStoredEntity(TCAD_EntityList& list, std::uint8_t kind, const QDomElement& node)
{
    if (kind != ekDimension)
        return list.NewItemOfKind(kind);
    // Only the presence of the child decides, not its value. The constructor arguments are mere
    // starting values; the caller loads the stored fields afterwards.
    if (HasNamedChild(node, QStringLiteral("FAngleLines")))
        return list.AddEntity(std::make_unique<TDimensionLinear_>(1, 1.0, true, AxisZ3D, 0, 0, 0, &list,
                                                                  ekDimension, QString()));
    return list.AddEntity(
        std::make_unique<TDimensionAligned_>(1, 1.0, true, AxisZ3D, 0, 0, 0, &list, ekDimension, QString()));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Entity list

bool TCAD_EntityList::SaveToXML(QDomElement aParentNode, const QString& aName)
{
    QDomElement node = AppendElement(aParentNode, QStringLiteral("entitylist"), aName);
    WriteIntNode(FAccessflag, node, QStringLiteral("accessflag"));
    WriteIntNode(FBlockColInx, node, QStringLiteral("FBlockcolinx"));
    WriteIntNode(ListFlag, node, QStringLiteral("FListFlag"));
    WriteIntNode(FDrawStyle, node, QStringLiteral("FDrawStyle"));
    WriteIntNode(FListType, node, QStringLiteral("FListType"));
    // In the loop below the save call stands left of the &&, so one failing entity makes the
    // result false but the rest are still written. Entities are saved without a name, which is how
    // LoadFromXML tells them from the list's named fields.
    bool result = true;
    for (const auto& entity : FEntities)
        result = entity->SaveToXML(node, QString()) && result;
    return result;
}

bool TCAD_EntityList::LoadFromXML(const QDomElement& aEntityListNode)
{
    // Runs before the node is checked, so a null or foreign node leaves an empty list, not the old
    // one.
    Clear();
    if (aEntityListNode.isNull() || aEntityListNode.tagName() != QLatin1String("entitylist"))
        return false;
    bool result = true;
    try {
        // The list's own fields are read before any entity. The two enumerations are range-checked
        // before the cast; a number outside keeps the current value and does not make the load
        // fail.
        ForEachNamedChild(aEntityListNode, [this](const QString& name, const QDomElement& child) {
            const std::int32_t value = ReadIntNode(child, 0);
            // The write counter only counts the brackets open now: a stored one is not taken over.
            if (name == QLatin1String("FBlockcolinx"))
                FBlockColInx = value;
            else if (name == QLatin1String("FListFlag"))
                ListFlag = value;
            else if (name == QLatin1String("FDrawStyle") && value >= sdLayer && value <= sdHighlighted)
                FDrawStyle = static_cast<TSelectDrawStyle>(value);
            else if (name == QLatin1String("FListType") && value >= eltStandard && value <= eltAttrib)
                FListType = static_cast<TEntityListType>(value);
        });
        ForEachUnnamedChild(aEntityListNode, [this, &result](const QDomElement& child) {
            std::uint8_t kind = 0;
            // A child without a readable kind, or one for which no entity can be made, is skipped
            // without turning the result false.
            if (!ReadEntityKind(child, kind))
                return;
            TCAD_Entity* entity = NewStoredEntity(*this, kind, child);
            if (!entity)
                return;
            // An entity whose load reports failure stays in the list; only the result tells of it.
            result = entity->LoadFromXML(child) && result;
            // The matrix has to come first: CalcExtents may place its points through it, as the
            // line does.
            entity->Update_OCS_WCS_matrix();
            entity->CalcExtents();
        });
    } catch (...) {
        // An exception leaves no half-read entities behind, but fields already taken over, such as
        // the draw style, keep their new values.
        Clear();
        throw;
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Blocks

bool TCAD_Block::SaveToXML(QDomElement aParentNode, const QString& aName)
{
    QDomElement node = AppendElement(aParentNode, QStringLiteral("block"), aName);
    WriteStrNode(FBlockName, node, QStringLiteral("FBlockName"));
    return FEntityList->SaveToXML(node, QStringLiteral("FEntityList"));
}

bool TCAD_Block::LoadFromXML(const QDomElement& aBlockNode)
{
    // Checked before anything is changed, so a refused node leaves the block as it was, unlike the
    // entity list, which is cleared first.
    if (aBlockNode.isNull() || aBlockNode.tagName() != QLatin1String("block"))
        return false;
    bool result = true;
    // Takes more fields than SaveToXML writes. A field absent from the node keeps its current
    // value, unknown names are ignored, and a node without an entity list still counts as loaded.
    ForEachNamedChild(aBlockNode, [this, &result](const QString& name, const QDomElement& child) {
        QString text;
        ReadStrNode(child, QString(), text);
        if (name == QLatin1String("FHandle")) {
            SetHandle(text);
        } else if (name == QLatin1String("FDescription")) {
            SetDescription(text);
        } else if (name == QLatin1String("FBlockName")) {
            SetBlockName(text);
        } else if (name == QLatin1String("FLayerName")) {
            SetLayerName(text);
        } else if (name == QLatin1String("FXRefPath")) {
            SetXRefPath(text);
        } else if (name == QLatin1String("FBlockFlag")) {
            // Narrowed to eight bits: a stored 257 becomes 1.
            SetBlockFlag(static_cast<std::uint8_t>(ReadIntNode(child, 0)));
        } else if (name == QLatin1String("FBasePoint")) {
            TPoint3D point;
            ReadPoint3DNode(child, point);
            SetBasePoint(point);
        } else if (name == QLatin1String("FEntityList")) {
            result = FEntityList->LoadFromXML(child) && result;
        }
    });
    return result;
}

// ---------------------------------------------------------------------------------------------
// Block table

bool TCAD_BlockList::SaveToXML(QDomElement aParentNode, const QString& aName)
{
    QDomElement node = AppendElement(aParentNode, QStringLiteral("blocklist"), aName);
    WriteIntNode(UpdateNr, node, QStringLiteral("FUpdateNr"));
    WriteIntNode(SecurityValue, node, QStringLiteral("FSecurityValue"));
    WriteIntNode(SortOrder, node, QStringLiteral("FSortOrder"));
    WriteIntNode(FStatusDef, node, QStringLiteral("FStatusDef"));
    WriteIntNode(UniObjectID, node, QStringLiteral("FUniObjectID"));
    WriteIntNode(FCustomStatus, node, QStringLiteral("FCustomStatus"));
    WriteIntNode(Serverinfo, node, QStringLiteral("FServerinfo"));
    // As with the entities, a failing block does not keep the later ones from being written.
    bool result = true;
    for (const auto& block : FBlocks)
        result = block->SaveToXML(node, QString()) && result;
    return result;
}

bool TCAD_BlockList::LoadFromXML(const QDomElement& aBlockListNode)
{
    // The table is emptied even when the node is then refused.
    Clear();
    if (aBlockListNode.isNull() || aBlockListNode.tagName() != QLatin1String("blocklist"))
        return false;
    // The narrow fields are cast without a range check, so a stored 300 becomes 44 in FStatusDef;
    // the server info is taken only within its enumeration.
    ForEachNamedChild(aBlockListNode, [this](const QString& name, const QDomElement& child) {
        const std::int32_t value = ReadIntNode(child, 0);
        if (name == QLatin1String("FUpdateNr"))
            UpdateNr = static_cast<std::int16_t>(value);
        else if (name == QLatin1String("FSecurityValue"))
            SecurityValue = value;
        else if (name == QLatin1String("FSortOrder"))
            SortOrder = value;
        else if (name == QLatin1String("FStatusDef"))
            FStatusDef = static_cast<std::uint8_t>(value);
        else if (name == QLatin1String("FUniObjectID"))
            UniObjectID = value;
        else if (name == QLatin1String("FCustomStatus"))
            FCustomStatus = value;
        else if (name == QLatin1String("FServerinfo") && value >= siNone && value <= siLocalAlreadyExisting)
            Serverinfo = static_cast<TServerInfo>(value);
    });
    bool result = true;
    try {
        // Children with another tag are passed over. A block that loads with a failure stays in
        // the table and only turns the result false, whereas NewItemFromXML removes it.
        ForEachUnnamedChild(aBlockListNode, [this, &result](const QDomElement& child) {
            if (child.tagName() == QLatin1String("block"))
                result = NewItem()->LoadFromXML(child) && result;
        });
    } catch (...) {
        Clear();
        throw;
    }
    return result;
}

TCAD_Block* TCAD_BlockList::NewItemFromXML(const QDomElement& aBlockNode)
{
    // The block joins the table before it is loaded, so both ways of failing below must take it
    // out again.
    TCAD_Block* block = NewItem();
    bool loaded = false;
    try {
        loaded = block->LoadFromXML(aBlockNode);
    } catch (...) {
        Remove(block);
        throw;
    }
    // Also reached when a single entity inside the block failed to load, since that result is
    // handed up through the entity list; the whole block is then dropped.
    if (!loaded) {
        Remove(block);
        return nullptr;
    }
    // The block stays in the table; the caller gets a pointer to it there.
    return block;
}

TCAD_Block* TCAD_BlockList::NewItemFromXMLFile(const QString& aFileName)
{
    QDomElement root;
    // The file's root must itself be a block element. A file that cannot be opened and a root that
    // is refused both give null, with no block added.
    if (!OpenXMLFileRoot(aFileName, root))
        return nullptr;
    return NewItemFromXML(root);
}
