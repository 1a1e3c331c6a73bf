#include "imports/kClassXPDLImport.h"

#include "diagram/kfgDocks.h"
#include "platform/TRect.h"
#include "util/kfgText.h"

#include <QHash>
#include <QPoint>

namespace {

bool xpdlIsBlank(QChar pChar)
{
    return pChar.unicode() <= 32;
}

// The value of the first attribute pName (any letter case) written after white space, with
// white space allowed around "=" and either quote; only the first pRegionEnd characters are
// searched. False when it is absent or its quote is not closed.
bool xpdlFindAttribute(const QString& pText, qsizetype pRegionEnd, const QString& pName, qsizetype& pValueStart,
                       qsizetype& pValueEnd)
{
    if (pName.isEmpty())
        return false;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = kClassXPDLImport::FText_Find(pText, pName, from);
        if (at < 0 || at + pName.size() > pRegionEnd)
            return false;
        from = at + 1;
        if (at == 0 || !xpdlIsBlank(pText.at(at - 1)))
            continue;
        qsizetype p = at + pName.size();
        while (p < pRegionEnd && xpdlIsBlank(pText.at(p)))
            ++p;
        if (p >= pRegionEnd || pText.at(p) != u'=')
            continue;
        ++p;
        while (p < pRegionEnd && xpdlIsBlank(pText.at(p)))
            ++p;
        if (p >= pRegionEnd || (pText.at(p) != u'"' && pText.at(p) != u'\''))
            continue;
        const qsizetype end = pText.indexOf(pText.at(p), p + 1);
        if (end < 0)
            return false;
        pValueStart = p + 1;
        pValueEnd = end;
        return true;
    }
}

// The value as the caller keeps it: numbers cut to their integer part; a required number that
// does not convert reads "0", an optional one keeps its text.
bool xpdlAttributeValue(QString pRead, QString& pValue, bool pNumeric, bool pRequired)
{
    if (pNumeric) {
        QString cut = pRead;
        if (kClassXPDLImport::FText_IntegerPart(cut))
            pRead = cut;
        else if (pRequired)
            pRead = QStringLiteral("0");
    }
    pValue = pRead;
    return !pValue.isEmpty() || !pRequired;
}

// The first child element pName of the text (the name whole, any letter case): its start tag's
// attributes and, unless pStartTagOnly or it closes itself, its content up to its close tag.
bool xpdlChildElement(const QString& pText, const QString& pName, bool pStartTagOnly, QString& pElement)
{
    const QString open = QStringLiteral("<") + pName;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = kClassXPDLImport::FText_Find(pText, open, from);
        if (at < 0)
            return false;
        const qsizetype after = at + open.size();
        from = at + 1;
        if (after < pText.size()) {
            const QChar next = pText.at(after);
            if (!xpdlIsBlank(next) && next != u'>' && next != u'/')
                continue;
        }
        const qsizetype tagEnd = kClassXPDLImport::FTag_End(pText, after);
        if (pStartTagOnly || tagEnd >= pText.size() || (tagEnd > after && pText.at(tagEnd - 1) == u'/')) {
            pElement = pText.mid(after, tagEnd - after);
            return true;
        }
        const qsizetype close = kClassXPDLImport::FText_Find(pText, QStringLiteral("</") + pName + u'>', tagEnd);
        pElement = pText.mid(after, (close < 0 ? pText.size() : close) - after);
        return true;
    }
}

bool xpdlHas(const QString& pText, const char* pWord)
{
    return kClassXPDLImport::FText_Contains(pText, QString::fromLatin1(pWord));
}

// The first listed word that the text holds gives the type.
struct XpdlWordType
{
    const char* Word;
    int32_t Type;
    int32_t ThrowType;
};

int32_t xpdlTypeByWord(const QString& pText, std::initializer_list<XpdlWordType> pTable, bool pThrow,
                       int32_t pNone)
{
    for (const XpdlWordType& row : pTable)
        if (xpdlHas(pText, row.Word))
            return pThrow && row.ThrowType != 0 ? row.ThrowType : row.Type;
    return pNone;
}

// Escaped markup ("&lt;b&gt;") removed from a text, with the blanks and line breaks around each
// tag. A stray "&gt;" before a "&lt;", or a "&lt;" never closed, is kept as written.
QString xpdlRemoveEscapedTags(const QString& pText)
{
    const QString lt = QStringLiteral("&lt;");
    const QString gt = QStringLiteral("&gt;");
    const qsizetype first = kClassXPDLImport::FText_Find(pText, lt);
    if (first < 0 || kClassXPDLImport::FText_Find(pText, gt, first + lt.size()) < 0)
        return pText;
    const QString text = kfgTrimBlanks(pText);
    QString result;
    result.reserve(text.size());
    qsizetype pos = 0;
    while (true) {
        const qsizetype open = kClassXPDLImport::FText_Find(text, lt, pos);
        const qsizetype close = open < 0 ? -1 : kClassXPDLImport::FText_Find(text, gt, open + lt.size());
        if (close < 0)
            break;
        result += QStringView(text).mid(pos, open - pos);
        while (!result.isEmpty() && xpdlIsBlank(result.back()))
            result.chop(1);
        pos = close + gt.size();
        while (pos < text.size() && xpdlIsBlank(text.at(pos)))
            ++pos;
    }
    result += QStringView(text).mid(pos);
    return result;
}

bool xpdlReadTextBlock(const QString& pText, const QString& pOpenTag, const QString& pCloseTag, QString& pOut)
{
    if (pText.isEmpty() || pText == u"0")
        return true;
    QString text = pText;
    text.replace(QStringLiteral("&lt;/p&gt;"), QStringLiteral("\r\n"));
    QString block;
    if (!kClassXPDLImport::FElement_Cut(text, pOpenTag, pCloseTag, block)) {
        pOut.clear();
        return false;
    }
    pOut = kClassXPDLImport::FDecode_LineBreaks(kClassXPDLImport::FDecode_HtmlEntities(xpdlRemoveEscapedTags(block)));
    return true;
}

bool xpdlToInt(const QString& pText, int32_t& pValue)
{
    bool ok = false;
    const int value = pText.toInt(&ok);
    if (ok)
        pValue = value;
    return ok;
}

// Our own XPDL writer's form: "FFFF" and the red, green and blue bytes as hexadecimal pairs,
// which reads as that colour, opaque. Without it our own files would lose every colour on the
// way back.
bool xpdlWriterColor(const QString& pText, int32_t& pValue)
{
    if (pText.size() != 10 || !pText.startsWith(QLatin1String("FFFF")))
        return false;
    uint32_t rgb = 0;
    for (qsizetype i = 4; i < 10; ++i) {
        const char16_t c = pText.at(i).unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return false;
        rgb = rgb * 16 + uint32_t(digit);
    }
    pValue = int32_t(0xFF000000u | rgb);
    return true;
}

// The forms other modelling tools write: "#rrggbb", "#r,g,b" and "r,g,b" (decimal bytes), read
// as that colour, opaque.
bool xpdlToolColor(const QString& pText, int32_t& pValue)
{
    QStringView text = QStringView(pText).trimmed();
    const bool hash = text.startsWith(u'#');
    if (hash)
        text = text.mid(1);
    uint32_t rgb = 0;
    if (hash && text.size() == 6) {
        bool ok = false;
        rgb = text.toUInt(&ok, 16);
        // toUInt takes a sign or blanks as well; only six hexadecimal digits are a colour here.
        for (const QChar c : text)
            ok = ok && ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
        if (!ok)
            return false;
    } else {
        const QList<QStringView> parts = text.split(u',');
        if (parts.size() != 3)
            return false;
        for (const QStringView part : parts) {
            const QStringView digits = part.trimmed();
            bool ok = !digits.isEmpty();
            for (const QChar c : digits)
                ok = ok && c >= u'0' && c <= u'9';
            const uint value = ok ? digits.toUInt(&ok) : 0;
            if (!ok || value > 255)
                return false;
            rgb = rgb * 256 + value;
        }
    }
    pValue = int32_t(0xFF000000u | rgb);
    return true;
}

// A colour as written: Bizagi's signed decimal ARGB (decimals cut), our own writer's form or the
// forms of other tools. A text that is none of these leaves the colour at its default: one
// colour must not cost the element it belongs to.
int32_t xpdlColor(const QString& pText, int32_t pDefault)
{
    int32_t value = pDefault;
    if (xpdlToolColor(pText, value) || xpdlWriterColor(pText, value))
        return value;
    QString number = pText;
    if (kClassXPDLImport::FText_IntegerPart(number) && xpdlToInt(number, value))
        return value;
    return pDefault;
}

}  // namespace

int32_t kClassXPDLImport::FRead_Color(const QString& pText, int32_t pDefault)
{
    return xpdlColor(pText, pDefault);
}

bool kClassXPDLImport::FAttribute_Present(const QString& pText, const QString& pName, bool pOwnTag)
{
    qsizetype start = 0, end = 0;
    return xpdlFindAttribute(pText, pOwnTag ? kClassXPDLImport::FTag_End(pText) : pText.size(), pName, start, end);
}

bool kClassXPDLImport::FRead_Attribute(const QString& pText, const QString& pName, QString& pValue, bool pNumeric,
                                       bool pRequired, bool pOwnTag)
{
    qsizetype start = 0, end = 0;
    if (!xpdlFindAttribute(pText, pOwnTag ? kClassXPDLImport::FTag_End(pText) : pText.size(), pName, start, end))
        return !pRequired;
    return xpdlAttributeValue(pText.mid(start, end - start), pValue, pNumeric, pRequired);
}

bool kClassXPDLImport::FRead_AttributeNext(QString& pText, const QString& pName, QString& pValue, bool pNumeric,
                                           bool pRequired)
{
    qsizetype start = 0, end = 0;
    if (!xpdlFindAttribute(pText, pText.size(), pName, start, end))
        return !pRequired;
    const QString read = pText.mid(start, end - start);
    pText = pText.mid(end + 1);
    return xpdlAttributeValue(read, pValue, pNumeric, pRequired);
}

bool kClassXPDLImport::FActivity_Classify(const QString& pText, int32_t& pObjectType, int32_t& pElementKind,
                                          int32_t& pLoopType, int32_t& pObjOccType)
{
    pObjOccType = 0;
    pLoopType = 0;
    if (FRead_Implementation(pText, pObjectType, Tags)) {
        FRead_Loop(pText, pLoopType, Tags);
        ++QuantTasks;
        pElementKind = 3;
    } else if (FRead_Route(pText, pObjectType)) {
        pElementKind = 4;
    } else if (FRead_Event(pText, pObjectType)) {
        pElementKind = 5;
    } else if (!FRead_Artifact(pText, pObjectType, pElementKind, Tags)) {
        pObjectType = 190;
        pElementKind = 3;
    }
    return true;
}

bool kClassXPDLImport::FRead_Implementation(const QString& pText, int32_t& pObjectType, const kXPDLTags& pTags)
{
    QString text = pText;
    QString block;
    if (!FElement_Cut(text, pTags.cStart(kXPDLTags::Implementation), pTags.cEnd(kXPDLTags::Implementation), block))
        return false;
    const std::pair<kXPDLTags::eName, int32_t> tasks[] = {
        {kXPDLTags::TaskService, 191}, {kXPDLTags::TaskSend, 192},   {kXPDLTags::TaskReceive, 193},
        {kXPDLTags::TaskUser, 194},    {kXPDLTags::TaskManual, 195}, {kXPDLTags::TaskBusinessRule, 196},
        {kXPDLTags::TaskScript, 197},
    };
    pObjectType = 190;
    for (const auto& [tag, type] : tasks)
        if (FText_Contains(block, pTags.cOpen(tag))) {
            pObjectType = type;
            break;
        }
    return true;
}

// Only the Route tag's own attributes count: a word in the activity's documentation or extended
// attributes must not change the gateway.
bool kClassXPDLImport::FRead_Route(const QString& pText, int32_t& pObjectType)
{
    QString route;
    if (!xpdlChildElement(pText, Tags.cName(kXPDLTags::Route), true, route))
        return false;
    if (xpdlHas(route, "MarkerVisible"))
        pObjectType = 154;
    else if (xpdlHas(route, "ExclusiveType"))
        pObjectType = 155;
    else if (!xpdlHas(route, "GatewayType"))
        pObjectType = 150;
    else if (xpdlHas(route, "Complex"))
        pObjectType = 156;
    else if (xpdlHas(route, "Parallel"))
        pObjectType = xpdlHas(route, "ParallelEventBased") ? 155 : 151;
    else if (xpdlHas(route, "Inclusive"))
        pObjectType = 152;
    else
        pObjectType = 150;
    ++QuantGateways;
    return true;
}

// The trigger words are looked for only inside the event's position element, for the same
// reason as the gateway's.
bool kClassXPDLImport::FRead_Event(const QString& pText, int32_t& pObjectType)
{
    QString event;
    if (!xpdlChildElement(pText, Tags.cName(kXPDLTags::Event), false, event))
        return false;
    ++QuantEvents;
    QString position;
    if (xpdlChildElement(event, Tags.cName(kXPDLTags::StartEvent), false, position)) {
        pObjectType = xpdlTypeByWord(position, {
            {"ParallelMultiple", 206, 0}, {"Multiple", 168, 0}, {"Signal", 205, 0}, {"Conditional", 166, 0},
            {"Timer", 162, 0}, {"Message", 161, 0},
        }, false, 160);
    } else if (xpdlChildElement(event, Tags.cName(kXPDLTags::IntermediateEvent), false, position)) {
        pObjectType = xpdlTypeByWord(position, {
            {"ParallelMultiple", 209, 0}, {"Multiple", 179, 178}, {"Compensation", 175, 0}, {"Link", 216, 177},
            {"Escalation", 210, 0}, {"Signal", 215, 208}, {"Conditional", 176, 0}, {"Timer", 172, 0},
            {"Message", 214, 171},
        }, xpdlHas(position, "\"THROW\""), 170);
    } else if (xpdlChildElement(event, Tags.cName(kXPDLTags::EndEvent), false, position)) {
        pObjectType = xpdlTypeByWord(position, {
            {"Multiple", 188, 0}, {"Terminate", 189, 0}, {"Compensation", 185, 0}, {"Error", 183, 0},
            {"Cancel", 184, 0}, {"Escalation", 213, 0}, {"Signal", 211, 0}, {"Message", 181, 0},
        }, false, 180);
    } else {
        pObjectType = 170;
    }
    return true;
}

bool kClassXPDLImport::FRead_Artifact(const QString& pText, int32_t& pObjectType, int32_t& pElementKind,
                                      const kXPDLTags& pTags)
{
    QString artifact;
    if (!xpdlChildElement(pText, pTags.cName(kXPDLTags::Artifact), false, artifact))
        return false;
    const bool group = !xpdlHas(artifact, "TextAnnotation") && FText_Contains(artifact, pTags.cOpen(kXPDLTags::Group));
    pObjectType = group ? 142 : 80;
    pElementKind = group ? 8 : 9;
    return true;
}

bool kClassXPDLImport::FRead_Loop(const QString& pText, int32_t& pLoopType, const kXPDLTags& pTags)
{
    QString loop;
    if (!xpdlChildElement(pText, pTags.cName(kXPDLTags::Loop), false, loop))
        pLoopType = 0;
    else if (xpdlHas(loop, "Standard"))
        pLoopType = 1;
    else if (xpdlHas(loop, "MultiInstance"))
        pLoopType = 2;
    else
        pLoopType = 0;
    return true;
}

bool kClassXPDLImport::FRead_NodeGraphicsInfo(const QString& pText, int32_t& pX, QString& pToolId,
                                              int32_t& pBorderColor, int32_t& pFillColor, int32_t& pHeight,
                                              int32_t& pWidth, int32_t& pY, const kXPDLTags& pTags)
{
    QString text = pText;
    QString block;
    if (!FElement_Cut(text, pTags.cStart(kXPDLTags::NodeGraphicsInfos), pTags.cEnd(kXPDLTags::NodeGraphicsInfos),
                      block))
        return false;
    QString x, y, width, height, fill, border;
    QString toolId = QStringLiteral("Not Defined");
    if (!FRead_Attribute(block, QStringLiteral("XCoordinate"), x, true, true)
        || !FRead_Attribute(block, QStringLiteral("YCoordinate"), y, true, true)
        || !FRead_Attribute(block, QStringLiteral("Width"), width, true, true)
        || !FRead_Attribute(block, QStringLiteral("Height"), height, true, true)
        || !FRead_Attribute(block, QStringLiteral("FillColor"), fill, false, false)
        || !FRead_Attribute(block, QStringLiteral("BorderColor"), border, false, false)
        || !FRead_Attribute(block, QStringLiteral("ToolId"), toolId, false, false))
        return false;
    if (!xpdlToInt(x, pX) || !xpdlToInt(y, pY) || !xpdlToInt(width, pWidth) || !xpdlToInt(height, pHeight))
        return false;
    pFillColor = xpdlColor(fill, cDefaultFillColor);
    pBorderColor = xpdlColor(border, cDefaultBorderColor);
    pToolId = toolId;
    return true;
}

bool kClassXPDLImport::FRead_Description(const QString& pText, QString& pDescription, const kXPDLTags& pTags)
{
    return xpdlReadTextBlock(pText, pTags.cStart(kXPDLTags::Description), pTags.cEnd(kXPDLTags::Description),
                             pDescription);
}

bool kClassXPDLImport::FRead_Documentation(const QString& pText, QString& pDocumentation, const kXPDLTags& pTags)
{
    return xpdlReadTextBlock(pText, pTags.cStart(kXPDLTags::Documentation), pTags.cEnd(kXPDLTags::Documentation),
                             pDocumentation);
}

bool kClassXPDLImport::FLane_PlaceInPool(const QString& pParentPool, int32_t& pX, int32_t& pHeight, int32_t& pWidth,
                                         int32_t& pY)
{
    for (int32_t i = 0; i < QuantPools && i < cMaxPools; ++i) {
        kXPDLNode& pool = Pools[i];
        if (pool.Id != pParentPool)
            continue;
        if (pool.ObjOccType == 146) {
            pX = pool.X;
            pY += pool.Y;
            pWidth = pool.Width;
        } else {
            pX += pool.X;
            pY = pool.Y;
            pHeight = pool.Height;
        }
        pool.BoundaryVisible = false;
        return true;
    }
    return false;
}

bool kClassXPDLImport::FNode_Rect(const QString& pId, TRect& pRect)
{
    for (int32_t i = 0; i < QuantNodes && i < cMaxNodes; ++i) {
        const kXPDLNode& node = Nodes[i];
        if (node.Id == pId) {
            pRect = TRect{node.X, node.Y, node.X + node.Width, node.Y + node.Height};
            return true;
        }
    }
    return false;
}

bool kClassXPDLImport::FConnection_LastPoint(int32_t pIndex, QPoint& pPoint)
{
    if (pIndex < 0 || pIndex >= QuantConnections || pIndex >= cMaxConnections)
        return false;
    const kXPDLConnection& connection = Connections[pIndex];
    if (connection.QuantPoints < 1 || connection.QuantPoints > 6)
        return false;
    const auto& point = connection.Points[connection.QuantPoints - 1];
    pPoint = QPoint(point[0], point[1]);
    return true;
}

// An end without a route takes the dock facing the other end's centre; an end that is no node
// (a pool or lane of a message flow) takes the right middle dock at the origin and the left
// middle dock at the target, so that every connection has a dock.
bool kClassXPDLImport::FConnections_Docks()
{
    // The first node of each Id, as FNode_Rect finds it, without a scan of every node per end.
    QHash<QString, int32_t> firstNode;
    firstNode.reserve(QuantNodes);
    for (int32_t i = std::min(QuantNodes, int32_t(cMaxNodes)) - 1; i >= 0; --i)
        firstNode.insert(Nodes[i].Id, i);
    const auto nodeRect = [&](const QString& pId, TRect& pRect) {
        const auto found = firstNode.constFind(pId);
        if (found == firstNode.cend())
            return false;
        const kXPDLNode& node = Nodes[found.value()];
        pRect = TRect{node.X, node.Y, node.X + node.Width, node.Y + node.Height};
        return true;
    };
    for (int32_t i = 0; i < QuantConnections && i < cMaxConnections; ++i) {
        kXPDLConnection& connection = Connections[i];
        connection.ConnectorType = 0;
        TRect fromRect, toRect;
        const bool fromFound = nodeRect(connection.From, fromRect);
        const bool toFound = nodeRect(connection.To, toRect);
        QPoint first, last;
        const bool routed = connection.QuantPoints >= 2 && FConnection_LastPoint(i, last);
        if (routed)
            first = QPoint(connection.Points[0][0], connection.Points[0][1]);
        const auto dockAt = [](bool pFound, const TRect& pRect, bool pRouted, const QPoint& pPoint, bool pOtherFound,
                               const TRect& pOther, int pFallback) {
            if (!pFound)
                return pFallback;
            if (pRouted)
                return kfgNearestDock(pPoint.x(), pPoint.y(), pRect);
            if (pOtherFound)
                return kfgNearestDock(pOther.Left + pOther.Width() / 2, pOther.Top + pOther.Height() / 2, pRect);
            return pFallback;
        };
        connection.OriginDock = dockAt(fromFound, fromRect, routed, first, toFound, toRect, eDockRightMiddle);
        connection.DestinyDock = dockAt(toFound, toRect, routed, last, fromFound, fromRect, eDockLeftMiddle);
    }
    return true;
}
