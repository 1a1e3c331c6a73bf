// The AI path of the structure importer: an AI answer becomes objects, occurrences and
// relationships of the open model.

#include "aimodel/kClassVimoImporter.h"

#include "editor/TfrmModel.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoConnection.h"
#include "platform/AdoTransaction.h"
#include "platform/AdoQuery.h"
#include "util/kMessageWindows.h"

#include <QApplication>
#include <QScrollBar>

namespace {

// The hourglass for the length of the build, restored however it ends.
struct WaitCursor
{
    // Qt stacks override cursors, so each set needs exactly one restore. Tying the pair to a scope
    // covers early returns and exceptions alike.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// Has to run before cAiSetModelWindow, which looks the repository up through Query, and before
// cAiBuildModel, which refuses to start without a query and its connection. An exception part-way
// gives false with Query already replaced.
bool kClassVimoImporter::cAiSetEnvironment(AdoQuery* pQuery, const QString& pMachineName, const QString& pUserName)
{
    try {
        Query = pQuery;
        for (kClassVimoShared* access : FAccessMembers())
            access->cInitialize(pQuery, nullptr, pMachineName, pUserName);
        return true;
    } catch (...) {
        return false;
    }
}

// The window pointer is kept as well as its values, because the build resets its scroll bars at
// the end; the window must therefore outlive cAiBuildModel.
bool kClassVimoImporter::cAiSetModelWindow(TfrmModel* pWindow)
{
    AiSource = pWindow;
    QString repository;
    if (!pWindow || !kfgGetRepositoryID(Query, pWindow->DatabaseID, repository)) {
        kfgShowPlainMessage(QStringLiteral("Cannot find the repository for the project"));
        return false;
    }
    AiTarget.RepositoryGroupID = repository;
    AiTarget.ModelID = pWindow->ModelID;
    AiTarget.ModelType = pWindow->ModelType;
    AiTarget.ModelLevel = pWindow->ModelLevel;
    return true;
}

void kClassVimoImporter::FAiRowSet(int pIndex, const QString& pName, const QString& pDescription, const QString& pIdentifier,
                                   int pObjectType, int pObjectOccType, int pSubtype)
{
    if (pIndex >= int(AiRows.size()))
        AiRows.resize(size_t(pIndex) + 1);
    kAiAnswerRow& row = AiRows[size_t(pIndex)];
    // Starting from a blank row drops old ids and positions. The relationship pass takes a filled
    // ObjectOccID as proof that the row stands on the diagram.
    row = kAiAnswerRow();
    row.Name = pName;
    row.Description = pDescription;
    row.Identifier = pIdentifier;
    row.ObjectType = pObjectType;
    row.ObjectOccType = pObjectOccType;
    row.Subtype = pSubtype;
}

// Turns the answer into rows for cAiBuildModel. On level 2 with a complete parent and three names,
// the parent takes row 0, the items rows 1 to 3, and AiRowCount becomes 4. The parent counts
// towards the capacity. Missing descriptions refuse the answer, surplus ones are ignored, and a
// refusal leaves the table empty.
bool kClassVimoImporter::cAiReadAnswer(int pItemObjectType, int pItemObjectOccType, const QStringList& pNames,
                                       const QStringList& pDescriptions, const QString& pParentName, int pParentObjectType,
                                       int pParentObjectOccType)
{
    AiRows.clear();
    AiRowCount = 0;
    const bool parentRow =
        AiTarget.ModelLevel >= 2 && !pParentName.isEmpty() && pParentObjectType != 0 && pParentObjectOccType != 0;
    const int first = parentRow ? 1 : 0;
    // The row table holds a hundred rows: a longer answer is refused whole rather than cut.
    if (pDescriptions.size() < pNames.size() || first + pNames.size() > kAiRowCapacity)
        return false;
    if (parentRow)
        FAiRowSet(0, pParentName, QString(), QString(), pParentObjectType, pParentObjectOccType, 0);
    for (int i = 0; i < pNames.size(); ++i)
        FAiRowSet(first + i, pNames[i], pDescriptions[i], QString(), pItemObjectType, pItemObjectOccType, 0);
    AiRowCount = first + int(pNames.size());
    return true;
}

// Without a methodology the result is false and the outputs stay untouched. FAiBuildRows can
// ignore the result because it has already checked for the methodology.
bool kClassVimoImporter::FDefaultOccFormat(int pObjectOccType, int& pSizeX, int& pSizeY, int& pSizeLane, int& pColor,
                                           int& pBorderColor, int& pColorLaneHead)
{
    const kClassMethodology* methodology = FMethodology();
    if (!methodology)
        return false;
    const QPoint size = methodology->cObjDataDefaultSize(pObjectOccType);
    pSizeX = size.x();
    pSizeY = size.y();
    pColor = methodology->cObjDataDefaultColor(pObjectOccType);
    pBorderColor = methodology->cObjDataBorderColor(pObjectOccType);
    if (kClassMethodology::cIsPoolOrLane(pObjectOccType)) {
        pSizeLane = 112;
        pColorLaneHead = methodology->cObjDataColorLaneHead(pObjectOccType);
    } else {
        pSizeLane = 0;
        pColorLaneHead = 16777215;
    }
    return true;
}

bool kClassVimoImporter::FCreateObject(const QString& pName, const QString& pDescription, const QString& pIdentifier,
                                       int pStatus, int pObjectType, int pSubtype, int pNamePosition, const QString& pGroupID)
{
    // The group must be set before cCreate. On success the new id is left in
    // ObjectAccess.RecordID, where FAiBuildRows picks it up.
    ObjectAccess.GroupID = pGroupID;
    if (!ObjectAccess.cCreate(pName, pDescription, pIdentifier, pStatus, pObjectType, pSubtype, pNamePosition, AddIdentifier))
        return false;
    ++ImportedObjects;
    return true;
}

bool kClassVimoImporter::FCreateOccurrence(const QString& pModelID, const QString& pObjectID, int pObjectOccType,
                                           int pPositionX, int pPositionY, int pSizeX, int pSizeY, int pSizeLane, int pColor,
                                           int pColorLaneHead, int pBorderColor, int pZOrder, int pFlagHideName)
{
    // Turns away empty ids and the one-character "0" that the structure import uses for "none",
    // before any statement is sent.
    if (pModelID.size() < 3 || pObjectID.size() < 3)
        return false;
    if (!ObjOccAccess.cCreate(pModelID, pObjectID, pObjectOccType, pPositionX, pPositionY, pSizeX, pSizeY, pSizeLane, pColor,
                              pColorLaneHead, pBorderColor, pZOrder, pFlagHideName))
        return false;
    ++ImportedOccurrences;
    return true;
}

bool kClassVimoImporter::cAiBuildModel()
{
    WaitCursor wait;
    if (!Query || !Query->Connection())
        return false;
    // The flags stay set once a statement fails, so one left from earlier work would make this
    // build give up at its first check.
    StatementFailed = false;
    for (kClassVimoShared* access : FAccessMembers())
        access->StatementFailed = false;
    // The counters run on across builds, so a failed one returns to these values rather than to
    // zero.
    const int objects = ImportedObjects;
    const int occurrences = ImportedOccurrences;
    bool built = false;
    {
        // The whole answer or nothing: a statement that fails half-way leaves no half model.
        AdoTransaction transaction(*Query->Connection());
        // The second test catches failed statements that FAiBuildRows passes over, such as one
        // behind a refused cNew, where the loop simply goes on to the next item.
        built = FAiBuildRows() && !FAnyStatementFailed();
        if (built)
            transaction.cCommit();
    }
    if (!built) {
        ImportedObjects = objects;
        ImportedOccurrences = occurrences;
        // The rollback removed these records, so their ids must not survive in the rows.
        for (kAiAnswerRow& row : AiRows) {
            row.ObjectID.clear();
            row.ObjectOccID.clear();
        }
        return false;
    }
    if (AiSource) {
        if (AiSource->HorzScrollBar)
            AiSource->HorzScrollBar->setValue(0);
        if (AiSource->VertScrollBar)
            AiSource->VertScrollBar->setValue(0);
    }
    return true;
}

// Works in two passes: objects with their occurrences first, then the relationships from row 0 to
// the others. A plain refusal skips one row, while a failed statement returns false and undoes
// everything; FAnyStatementFailed tells the two apart after each call.
bool kClassVimoImporter::FAiBuildRows()
{
    const kClassMethodology* methodology = FMethodology();
    if (!methodology)
        return false;
    // A level outside 1 to 5 counts as 3, which gives a gap of 48.
    const int spacing = SpacingLevel >= 1 && SpacingLevel <= 5 ? SpacingLevel : 3;
    const int gap = 16 * spacing;
    int x = 96;
    int y = 96;
    for (int i = 0; i < AiRowCount; ++i) {
        kAiAnswerRow& row = AiRows[size_t(i)];
        if (i == 0) {
            x = 96;
            y = 96;
        }
        // Rows the methodology refuses for this model type are left out, without a gap.
        if (!methodology->cModObjAllowed(AiTarget.ModelType, row.ObjectOccType))
            continue;
        QString objectID;
        QString name = row.Name;
        QString found;
        // Where names must be unique, an object already in the repository group is reused and only
        // gains an occurrence here; the answer's description is not written to it.
        if (methodology->cObjDataNameUniqueness(row.ObjectType) &&
            ObjectAccess.cFindByName(name, row.ObjectType, AiTarget.RepositoryGroupID, found)) {
            QString description, identifier, child, allocated, link1, link2, link3;
            if (!ObjectAccess.cRead(found, name, description, identifier, child, allocated, link1, link2, link3)) {
                if (FAnyStatementFailed())
                    return false;
                continue;
            }
            objectID = found;
        } else {
            // A look-up that failed would make a second object of a unique name.
            if (FAnyStatementFailed())
                return false;
            if (!FCreateObject(row.Name, row.Description, row.Identifier, 0, row.ObjectType, row.Subtype, 0,
                               AiTarget.RepositoryGroupID)) {
                if (FAnyStatementFailed())
                    return false;
                continue;
            }
            objectID = ObjectAccess.RecordID;
        }
        int w = 0, h = 0, lane = 0, color = 0, border = 0, laneHead = 0;
        FDefaultOccFormat(row.ObjectOccType, w, h, lane, color, border, laneHead);
        if (i == 0) {
            // Row 0 may be a reused object that already stands on this model, so its earlier
            // occurrences go before the new one is placed.
            ModelAccess.cDeleteObjOccs(AiTarget.ModelID, objectID);
            if (FAnyStatementFailed())
                return false;
        } else if (AiTarget.ModelLevel == 1) {
            // Level 1 fills lines from left to right, stepping by this row's own width. With w =
            // 100 and a gap of 48, x runs 96, 244 and so on up to 1280, which still fits; the next
            // would be 1428, so x returns to 96 and y grows by 48 + h.
            const int c = x + gap + w;
            if (c < 1281) {
                x = c;
            } else {
                x = 96;
                y = y + gap + h;
            }
        } else {
            // On other levels the items form one column: x moves right once, at row 1, and y moves
            // down for each item. With w = 100, h = 60 and a gap of 48, row 0 is at 96, 96 and the
            // items at 244, 204 and 244, 312.
            if (i == 1)
                x = x + gap + w;
            y = y + gap + h;
        }
        // The row index serves as z-order. The position has already moved on, so a row refused
        // here leaves its place empty.
        if (!FCreateOccurrence(AiTarget.ModelID, objectID, row.ObjectOccType, x, y, w, h, lane, color, laneHead, border, i, 0)) {
            if (FAnyStatementFailed())
                return false;
            continue;
        }
        // Filled only once the occurrence exists, so an empty ObjectOccID marks a row that was
        // left out.
        row.ObjectID = objectID;
        row.ObjectOccID = ObjOccAccess.ObjectOccID;
        row.PositionX = x;
        row.PositionY = y;
        row.SizeX = w;
        row.SizeY = h;
    }
    if (AiRowCount < 2 || AiTarget.ModelLevel == 1)
        return true;
    // If row 0 was left out, no relationship is made at all.
    const kAiAnswerRow& parent = AiRows[0];
    for (int k = 1; k < AiRowCount; ++k) {
        const kAiAnswerRow& item = AiRows[size_t(k)];
        // A relationship needs both ends on the diagram.
        if (parent.ObjectOccID.isEmpty() || item.ObjectOccID.isEmpty())
            continue;
        // A pair of types without a relationship in this model type loses only its line; both
        // objects stay.
        if (!ConnectorAccess.cSetType(AiTarget.ModelType, parent.ObjectType, item.ObjectType))
            continue;
        if (!ConnectorAccess.cNew(AiTarget.RepositoryGroupID, AiTarget.ModelID, parent.ObjectID, parent.ObjectOccID,
                                  item.ObjectID, item.ObjectOccID))
            continue;
        // Both rectangles have to be known before cSetDocks, and the docks before cInsert. A is
        // the parent and B the item, the same order as in cNew.
        ConnectorAccess.cSetRectA(parent.PositionX, parent.PositionY, parent.SizeX, parent.SizeY);
        ConnectorAccess.cSetRectB(item.PositionX, item.PositionY, item.SizeX, item.SizeY);
        ConnectorAccess.cSetDocks();
        // Unlike the refusals above, a failed insert ends the build and takes the objects and
        // occurrences back with it.
        if (!ConnectorAccess.cInsert(QString()))
            return false;
    }
    return true;
}
