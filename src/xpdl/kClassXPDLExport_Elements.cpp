// The element writers of kClassXPDLExport: pools, lanes, activities, flows, artifacts and data.
#include "xpdl/kClassXPDLExport.h"

#include "platform/AdoQuery.h"
#include "util/kfgFields.h"
#include "util/kfgText.h"

namespace {

// Composes the indentation by hand, since the elements are put together as plain text. The event
// and task tables feed their two-digit prefixes into it as counts.
QString xpdlBlanks(int pCount)
{
    return QString(pCount, QLatin1Char(' '));
}

// Takes 64 bits so that plain ints and XpdlBox fields both pass without a cast. QString::number
// ignores the locale, so no group separators can get into an attribute.
QString xpdlNumber(qint64 pValue)
{
    return QString::number(pValue);
}

// A rectangle redrawn around its halved centre at a fixed ratio of its size, every step
// truncated toward zero.
struct XpdlBox
{
    // 64-bit fields keep the size-times-ratio products of xpdlConvertedBox clear of int overflow;
    // the callers cast back to int when they hand the box to FNodeGraphics.
    qint64 X, Y, W, H;
};

// The ratio comes as numerator and denominator, width first, then height. With the task ratio
// 90/184 and 60/112, a box at 100,200 sized 184 by 112 has its halved centre at 96,128 and becomes
// 90 by 60, so its corner is 96 - 45 = 51 and 128 - 30 = 98.
XpdlBox xpdlConvertedBox(qint64 pX, qint64 pY, qint64 pW, qint64 pH, int pWN, int pWD, int pHN, int pHD)
{
    // The centre is taken from the unconverted size. Halving the corner instead would shift the
    // shape, because the ratios passed in are mostly not exactly one half.
    const qint64 cx = (pX + pW / 2) / 2, cy = (pY + pH / 2) / 2;
    // Multiplies before dividing: in integers 90 / 184 alone is 0 and would collapse the box.
    const qint64 w = pW * pWN / pWD, h = pH * pHN / pHD;
    return {cx - w / 2, cy - h / 2, w, h};
}

// The lines of the event blocks; {M} stands for the message id and {T} for the time-date.
const char* const kEventBlocks[] = {
    nullptr,
    /* 1 */ "12<StartEvent Trigger=\"None\" />",
    /* 2 */ "12<StartEvent Trigger=\"Message\">|14<TriggerResultMessage>|16<Message Id=\"{M}\" />|14</TriggerResultMessage>|12</StartEvent>",
    /* 3 */ "12<StartEvent Trigger=\"Timer\">|14<TriggerTimer TimeDate=\"{T}\" />|12</StartEvent>",
    /* 4 */ "12<StartEvent Trigger=\"Conditional\">|14<TriggerConditional>|16<Expression />|14</TriggerConditional>|12</StartEvent>",
    /* 5 */ "12<StartEvent Trigger=\"Signal\">|14<TriggerResultSignal />|12</StartEvent>",
    /* 6 */ "12<StartEvent Trigger=\"Multiple\">|14<TriggerMultiple>|16<TriggerResultMessage>|18<Message Id=\"{M}\" />|16</TriggerResultMessage>|16<TriggerTimer />|16<TriggerConditional>|18<Expression />|16</TriggerConditional>|16<TriggerResultSignal />|14</TriggerMultiple>|12</StartEvent>",
    /* 7 */ "12<StartEvent Trigger=\"ParallelMultiple\">|14<TriggerMultiple>|16<TriggerResultMessage>|18<Message Id=\"{M}\" />|16</TriggerResultMessage>|16<TriggerTimer />|16<TriggerConditional>|18<Expression />|16</TriggerConditional>|16<TriggerResultSignal />|14</TriggerMultiple>|12</StartEvent>",
    /* 8 */ "12<IntermediateEvent Trigger=\"None\" />",
    /* 9 */ "12<IntermediateEvent Trigger=\"Message\">|14<TriggerResultMessage CatchThrow=\"THROW\">|16<Message Id=\"{M}\" />|14</TriggerResultMessage>|12</IntermediateEvent>",
    /* 10 */ "12<IntermediateEvent Trigger=\"Message\">|14<TriggerResultMessage CatchThrow=\"CATCH\">|16<Message Id=\"{M}\" />|14</TriggerResultMessage>|12</IntermediateEvent>",
    /* 11 */ "12<IntermediateEvent Trigger=\"Timer\">|14<TriggerTimer />|12</IntermediateEvent>",
    /* 12 */ "12<IntermediateEvent Trigger=\"Compensation\">|14<TriggerResultCompensation WaitForCompletion=\"false\" />|12</IntermediateEvent>",
    /* 13 */ "12<IntermediateEvent Trigger=\"Conditional\">|14<TriggerConditional>|16<Expression />|14</TriggerConditional>|12</IntermediateEvent>",
    /* 14 */ "12<IntermediateEvent Trigger=\"Link\">|14<TriggerResultLink CatchThrow=\"THROW\" />|12</IntermediateEvent>",
    /* 15 */ "12<IntermediateEvent Trigger=\"Link\">|14<TriggerResultLink CatchThrow=\"CATCH\" />|12</IntermediateEvent>",
    /* 16 */ "12<IntermediateEvent Trigger=\"Signal\">|14<TriggerResultSignal CatchThrow=\"THROW\"/>|12</IntermediateEvent>",
    /* 17 */ "12<IntermediateEvent Trigger=\"Signal\">|14<TriggerResultSignal CatchThrow=\"CATCH\"/>|12</IntermediateEvent>",
    /* 18 */ "12<IntermediateEvent Trigger=\"Multiple\">|14<TriggerIntermediateMultiple IsThrow=\"true\">|16<TriggerResultMessage CatchThrow=\"THROW\">|18<Message Id=\"{M}\" />|16</TriggerResultMessage>|16<ResultError />|16<TriggerResultCompensation WaitForCompletion=\"false\" />|16<TriggerResultSignal CatchThrow=\"THROW\" />|14</TriggerIntermediateMultiple>|12</IntermediateEvent>",
    // A catching multiple event is no thrower, whatever the original writer said.
    /* 19 */ "12<IntermediateEvent Trigger=\"Multiple\">|14<TriggerIntermediateMultiple IsThrow=\"false\">|16<TriggerResultMessage CatchThrow=\"CATCH\">|18<Message Id=\"{M}\" />|16</TriggerResultMessage>|16<ResultError />|16<TriggerResultCompensation WaitForCompletion=\"false\" />|16<TriggerResultSignal CatchThrow=\"CATCH\" />|14</TriggerIntermediateMultiple>|12</IntermediateEvent>",
    /* 20 */ "12<IntermediateEvent Trigger=\"ParallelMultiple\">|14<TriggerIntermediateMultiple>|16<TriggerResultMessage>|18<Message Id=\"{M}\" />|16</TriggerResultMessage>|16<ResultError />|16<TriggerResultCompensation WaitForCompletion=\"false\" />|16<TriggerResultSignal />|14</TriggerIntermediateMultiple>|12</IntermediateEvent>",
    /* 21 */ "12<IntermediateEvent Trigger=\"Escalation\">|14<TriggerEscalation />|12</IntermediateEvent>",
    /* 22 */ "12<EndEvent Result=\"None\" />",
    /* 23 */ "12<EndEvent Result=\"Message\">|14<TriggerResultMessage CatchThrow=\"THROW\">|16<Message Id=\"{M}\" />|14</TriggerResultMessage>|12</EndEvent>",
    /* 24 */ "12<EndEvent Result=\"Error\">|14<ResultError />|12</EndEvent>",
    /* 25 */ "12<EndEvent Result=\"Cancel\" />",
    /* 26 */ "12<EndEvent Result=\"Compensation\">|14<TriggerResultCompensation WaitForCompletion=\"false\" />|12</EndEvent>",
    /* 27 */ "12<EndEvent Result=\"Signal\">|14<TriggerResultSignal CatchThrow=\"THROW\" />|12</EndEvent>",
    /* 28 */ "12<EndEvent Result=\"Multiple\">|14<ResultMultiple>|16<TriggerResultMessage CatchThrow=\"THROW\">|18<Message Id=\"{M}\" />|16</TriggerResultMessage>|16<TriggerResultCompensation WaitForCompletion=\"false\" />|16<ResultError />|16<TriggerResultSignal CatchThrow=\"THROW\" />|14</ResultMultiple>|12</EndEvent>",
    /* 29 */ "12<EndEvent Result=\"Terminate\" />",
};

// Gives the index into kEventBlocks for an object type, or 0, the table's null entry, for a type
// that is not listed. Several types share a block, for instance 163, 164, 165 and 167 all use
// block 1. The highest index here, 29, is also the last entry of the table, so the two must be
// changed together: inserting a block in the middle shifts every later number.
int xpdlEventBlock(int pObjectType)
{
    // Built once, at the first call, and then shared by all later ones.
    static const QHash<int, int> blocks = {
        {160, 1},  {161, 2},  {162, 3},  {163, 1},  {164, 1},  {165, 1},  {166, 4},  {167, 1},  {168, 6},
        {170, 8},  {171, 9},  {172, 11}, {173, 8},  {174, 8},  {175, 12}, {176, 13}, {177, 14}, {178, 18},
        {179, 19}, {180, 22}, {181, 23}, {182, 22}, {183, 24}, {184, 25}, {185, 26}, {186, 22}, {187, 22},
        {188, 28}, {189, 29}, {205, 5},  {206, 7},  {207, 1},  {208, 16}, {209, 20}, {210, 21}, {211, 27},
        {212, 22}, {213, 22}, {214, 10}, {215, 17}, {216, 15},
    };
    // A caller has to test for 0 before it indexes kEventBlocks, as FWrite_Event does.
    return blocks.value(pObjectType, 0);
}

// JSON inside an XML attribute, with its quotes already written as &quot;. It goes into Buffer as
// it stands; passing it through FXmlText would escape the ampersands a second time.
const QString kUserTaskProperties = QStringLiteral(
    "<ExtendedAttribute Name=\"RuntimeProperties\" Value=\"{&quot;cost&quot;:0,&quot;priority&quot;:0,"
    "&quot;allowReassign&quot;:false,&quot;notify&quot;:false,&quot;isSingleton&quot;:false,&quot;mobileAccess&quot;:true}\" />");
// The counterpart for task kind 2, escaped in the same way.
const QString kServiceTaskProperties = QStringLiteral(
    "<ExtendedAttribute Name=\"RuntimeProperties\" Value=\"{&quot;cost&quot;:0,&quot;priority&quot;:0,"
    "&quot;asynchronousBehavior&quot;:{}}\" />");

}  // namespace

// Returns the block as text and leaves Buffer alone, so that each writer can place it inside its
// own element. Height comes before width but X before Y, while most writers take Y before X, so
// check the order at each call. The numbers are written as given: any scaling for AdjustSizes has
// to be done by the caller.
QString kClassXPDLExport::FNodeGraphics(int pIndent, int pHeight, int pWidth, const QString& pBorder,
                                        const QString& pFill, int pX, int pY)
{
    // The text ends with LF, so a caller goes on directly with the blanks of its next line. Both
    // colours are inserted as ready text, usually from FColorText.
    return xpdlBlanks(pIndent) + QStringLiteral("<NodeGraphicsInfos>\n") + xpdlBlanks(pIndent + 2)
           + QStringLiteral("<NodeGraphicsInfo ToolId=\"") + Vendor + QStringLiteral("\" Height=\"") + xpdlNumber(pHeight)
           + QStringLiteral("\" Width=\"") + xpdlNumber(pWidth) + QStringLiteral("\" BorderColor=\"") + pBorder
           + QStringLiteral("\" FillColor=\"") + pFill + QStringLiteral("\">\n") + xpdlBlanks(pIndent + 4)
           + QStringLiteral("<Coordinates XCoordinate=\"") + xpdlNumber(pX) + QStringLiteral("\" YCoordinate=\"")
           + xpdlNumber(pY) + QStringLiteral("\" />\n") + xpdlBlanks(pIndent + 2)
           + QStringLiteral("</NodeGraphicsInfo>\n") + xpdlBlanks(pIndent) + QStringLiteral("</NodeGraphicsInfos>\n");
}

// --- pools and lanes ---

bool kClassXPDLExport::FWrite_PoolMain()
{
    // Writes a pool without lanes, size or visible boundary. ProcessRef[0] and ProcessRef[1] must
    // be filled before, since they become the pool's id and the process it points to.
    return FGuarded("kClassXPDLExport::FWrite_PoolMain", false, [&] {
        Buffer = xpdlBlanks(4) + QStringLiteral("<Pool Id=\"") + FGuidToId(ProcessRef[0])
                 + QStringLiteral("\" Name=\"Main Process\" Process=\"") + FGuidToId(ProcessRef[1])
                 + QStringLiteral("\" BoundaryVisible=\"false\" Mistery=\"true\">\n") + xpdlBlanks(6)
                 + QStringLiteral("<Lanes />\n")
                 + FNodeGraphics(6, 0, 0, QStringLiteral("-16777216"), QStringLiteral("-1"), 30, 30) + xpdlBlanks(4)
                 + QStringLiteral("</Pool>");
        return FWriteBuffer();
    });
}

// Writes one pool made from the lane tables, for which no pool occurrence supplies an id.
// FLanes_Read must have filled the tables first. It also leaves the pool's name and process id in
// ProcessRef, so that the workflow process can later be written with the same id.
bool kClassXPDLExport::FWrite_PoolLanes(const QString& pName, int pLeft, int pHeight, int pWidth, int pTop)
{
    return FGuarded("kClassXPDLExport::FWrite_PoolLanes", false, [&] {
        // New GUIDs at each call, so the ids change from run to run unless GuidSource supplies
        // fixed ones. The same poolId text goes to the Pool element and to every lane's
        // ParentPool, and both pass through FGuidToId, which keeps them equal.
        const QString poolId = QStringLiteral("P{") + FNewGuid() + u'}';
        const QString processId = QStringLiteral("W{") + FNewGuid() + u'}';
        const QString name = FXmlText(pName);
        PoolCount = 1;
        // Stored already escaped; whoever writes it later must not run it through FXmlText again.
        ProcessRef[2] = name;
        ProcessRef[3] = processId;
        // The boundary is drawn just when the model has lane occurrences.
        const bool visible = FHasLaneOccurrences();
        // The pool is written in several pieces because each lane is written through Buffer too.
        // The results of these single lines are not looked at here; a failed write is recorded by
        // FWriteBuffer as the reason of the run.
        FWriteLine(xpdlBlanks(5) + QStringLiteral("<Pool Id=\"") + FGuidToId(poolId) + QStringLiteral("\" Name=\"") + name
                   + QStringLiteral("\" Process=\"") + FGuidToId(processId) + QStringLiteral("\" BoundaryVisible=\"")
                   + (visible ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral("\" Mistery=\"true\">"));
        FWriteLine(xpdlBlanks(6) + QStringLiteral("<Lanes>"));
        // Position and height come from the tables, but each lane gets the pool's full width,
        // pWidth + 50, and LaneWidth is not used. The values are passed unscaled because
        // FWrite_Lane does the halving. Only LaneCount and the size of LaneName bound the index,
        // so the other lane lists must be at least as long.
        for (int i = 0; i < LaneCount && i < LaneName.size(); ++i)
            FWrite_LaneTableEntry(LaneName[i], LaneLeft[i], poolId, LaneHeight[i], pWidth + 50, LaneTop[i]);
        FWriteLine(xpdlBlanks(6) + QStringLiteral("</Lanes>"));
        // The pool starts 50 further left and is 50 wider, so its right edge stays at pLeft +
        // pWidth. With pLeft 200 and pWidth 1000 it spans 150 to 1200; under AdjustSizes that is
        // written as X 75 and width 525. FSizeText does the halving and toInt turns its text back
        // into a number for FNodeGraphics.
        Buffer = FNodeGraphics(6, FSizeText(pHeight).toInt(), FSizeText(pWidth + 50).toInt(), FColorText(0),
                               QStringLiteral("-1"), FSizeText(pLeft - 50).toInt(), FSizeText(pTop).toInt())
                 + xpdlBlanks(4) + QStringLiteral("</Pool>");
        return FWriteBuffer();
    });
}

// Writes the opening tag, then the lanes, then the graphics and the closing tag. The lanes step
// opens its own statements on pQuery and so replaces the result held there: a caller cannot be
// walking through rows of pQuery while it calls this.
bool kClassXPDLExport::FWrite_PoolObject(const QString& pPoolOccId, const QString& pName, const QString& pProcessId,
                                         int pFillColor, int pBorderColor, int pHeight, int pWidth, int pY, int pX)
{
    return FGuarded("kClassXPDLExport::FWrite_PoolObject", false, [&] {
        FWriteLine(xpdlBlanks(4) + QStringLiteral("<Pool Id=\"") + FGuidToId(pPoolOccId) + QStringLiteral("\" Name=\"")
                   + kfgNormalizeText(pName) + QStringLiteral("\" Process=\"") + FGuidToId(pProcessId)
                   + QStringLiteral("\" BoundaryVisible=\"true\" Mistery=\"true\">"));
        // Must come before Buffer is set below, because the lane writers use the same Buffer.
        FWrite_PoolObjectLanes(pPoolOccId);
        int height = pHeight, width = pWidth, y = pY, x = pX;
        // Each value is halved on its own and truncated toward zero, so 75 gives 37 and -75 gives
        // -37. Pools and lanes are halved plainly like this, without the centre-keeping ratio used
        // for activities.
        if (AdjustSizes) {
            height /= 2;
            width /= 2;
            y /= 2;
            x /= 2;
        }
        Buffer = FNodeGraphics(6, height, width, FColorText(pBorderColor), FColorText(pFillColor), x, y) + xpdlBlanks(4)
                 + QStringLiteral("</Pool>");
        return FWriteBuffer();
    });
}

// Shared by the lanes of the lane table and those found inside a pool occurrence. Both ids go
// through FGuidToId, so ParentPool matches the Id of the Pool element as long as the caller passes
// the same pool id text to both.
bool kClassXPDLExport::FWrite_Lane(const QString& pLaneId, const QString& pName, const QString& pParentPoolId,
                                   int pFillColor, int pBorderColor, int pHeight, int pWidth, int pY, int pX)
{
    return FGuarded("kClassXPDLExport::FWrite_Lane", false, [&] {
        int height = pHeight, width = pWidth, y = pY, x = pX;
        // The halving happens here and nowhere earlier, so callers must pass repository units;
        // values halved before the call would come out at a quarter.
        if (AdjustSizes) {
            height /= 2;
            width /= 2;
            y /= 2;
            x /= 2;
        }
        Buffer = xpdlBlanks(8) + QStringLiteral("<Lane Id=\"") + FGuidToId(pLaneId) + QStringLiteral("\" Name=\"")
                 + kfgNormalizeText(FXmlText(pName)) + QStringLiteral("\" ParentPool=\"") + FGuidToId(pParentPoolId)
                 + QStringLiteral("\">\n")
                 + FNodeGraphics(10, height, width, FColorText(pBorderColor), FColorText(pFillColor), x, y)
                 + xpdlBlanks(10) + QStringLiteral("<ExtendedAttributes />\n") + xpdlBlanks(8) + QStringLiteral("</Lane>");
        return FWriteBuffer();
    });
}

// Supplies what a table row lacks compared with a lane occurrence: an id and colours.
bool kClassXPDLExport::FWrite_LaneTableEntry(const QString& pName, int pX, const QString& pParentPoolId, int pHeight,
                                             int pWidth, int pY)
{
    return FGuarded("kClassXPDLExport::FWrite_LaneTableEntry", false, [&] {
        const QString laneId = QStringLiteral("L{") + FNewGuid() + u'}';
        // Without colour conversion the fill is 0xFFFFFF, all three channels at 255; with it, -1.
        // The border is 0 in both cases.
        const int fill = ConvertColors ? -1 : 0xFFFFFF;
        FWrite_Lane(laneId, pName, pParentPoolId, fill, 0, pHeight, pWidth, pY, pX);
        // True means that nothing was raised. Whether the lane reached the file is not passed on;
        // a failed write is kept in Problem.
        return true;
    });
}

// Finds a pool's lanes by geometry: no parent link is read, and a lane belongs to the pool when
// its rectangle lies wholly inside the pool's. The edges count as inside. For a pool at 100,50
// sized 1000 by 400, a lane at 150,50 sized 950 by 200 ends at 1100,250 and is taken; one unit
// wider and it would be left out.
bool kClassXPDLExport::FWrite_PoolObjectLanes(const QString& pPoolOccId)
{
    return FGuarded("kClassXPDLExport::FWrite_PoolObjectLanes", false, [&] {
        FQueryOpen(pQuery,
                   QStringLiteral("SELECT PositionX, PositionY, SizeX, SizeY FROM dbObjectOcc WHERE ObjectOccID = :ObjectOccID"),
                   {{QStringLiteral("ObjectOccID"), pPoolOccId}});
        // The rectangle is copied into ints first, because the next statement reuses pQuery and
        // its fields then belong to the lane rows.
        const int poolX = kfgVariantToInt(pQuery->Fields(0)->Value());
        const int poolY = kfgVariantToInt(pQuery->Fields(1)->Value());
        const int poolW = kfgVariantToInt(pQuery->Fields(2)->Value());
        const int poolH = kfgVariantToInt(pQuery->Fields(3)->Value());
        // Sorted by X, then Y, with the occurrence id as the last key, so that lanes at the same
        // position keep one order from run to run. The columns are read by index below, so a
        // change to the select list must be carried over to the Fields calls.
        FQueryOpen(
            pQuery,
            QStringLiteral("SELECT dbObjectOcc.ObjectOccID, dbObjectOcc.ObjectOccType, dbObject.Name,"
                           " dbObjectOcc.PositionX, dbObjectOcc.PositionY, dbObjectOcc.SizeX, dbObjectOcc.SizeY,"
                           " dbObjectOcc.Color FROM ")
                + FPlaced(QStringLiteral("ModelID"))
                + QStringLiteral(
                    " WHERE dbObjectOcc.ObjectID = dbObject.ObjectID"
                    " AND dbObjectOcc.ModelID = :ModelID AND dbObjectOcc.ObjectOccType IN (146,148,241,242,245,246)"
                    " AND dbObjectOcc.PositionX >= :PoolX AND dbObjectOcc.PositionX + dbObjectOcc.SizeX <= :PoolRight"
                    " AND dbObjectOcc.PositionY >= :PoolY AND dbObjectOcc.PositionY + dbObjectOcc.SizeY <= :PoolBottom"
                    " ORDER BY dbObjectOcc.PositionX, dbObjectOcc.PositionY, dbObjectOcc.ObjectOccID"),
            {{QStringLiteral("ModelID"), ModelID},
             {QStringLiteral("PoolX"), poolX},
             {QStringLiteral("PoolRight"), poolX + poolW},
             {QStringLiteral("PoolY"), poolY},
             {QStringLiteral("PoolBottom"), poolY + poolH}});
        const int rows = pQuery->RecordCount();
        // A pool without lanes still gets an empty Lanes element.
        if (rows <= 0) {
            FWriteLine(xpdlBlanks(6) + QStringLiteral("<Lanes />"));
            return true;
        }
        FWriteLine(xpdlBlanks(6) + QStringLiteral("<Lanes>"));
        // The rows stay in pQuery during the loop, so nothing called from its body may open
        // another statement on that query.
        for (int i = 0; i < rows; ++i, pQuery->Next()) {
            const QString laneId = kfgVariantToString(pQuery->Fields(0)->Value());
            const int type = kfgVariantToInt(pQuery->Fields(1)->Value());
            const QString name = kfgVariantToString(pQuery->Fields(2)->Value());
            // These are the colours used when FColors_ByType leaves them untouched: border 0 and
            // the fill stored with the occurrence. With ConvertColors set, the pair for the type
            // replaces both.
            int border = 0, fill = kfgVariantToInt(pQuery->Fields(7)->Value());
            FColors_ByType(type, border, fill);
            // FWrite_Lane wants height, width, Y, X, which is the reverse of the select order,
            // hence field indexes 6, 5, 4, 3.
            FWrite_Lane(laneId, name, pPoolOccId, fill, border, kfgVariantToInt(pQuery->Fields(6)->Value()),
                        kfgVariantToInt(pQuery->Fields(5)->Value()), kfgVariantToInt(pQuery->Fields(4)->Value()),
                        kfgVariantToInt(pQuery->Fields(3)->Value()));
        }
        FWriteLine(xpdlBlanks(6) + QStringLiteral("</Lanes>"));
        return true;
    });
}

// --- activities ---

bool kClassXPDLExport::FWrite_Task(const QString& pObjectOccId, int pObjectType, int pFillColor, int pBorderColor,
                                   int pHeight, int pWidth, int pY, int pX, const QString& pDescription,
                                   const QString& pName, int pSubtype)
{
    // The whole activity is collected in Buffer and written once, so a step that throws halfway
    // puts no part of it into the file. The next writer starts with an assignment to Buffer, which
    // discards the rest.
    return FGuarded("kClassXPDLExport::FWrite_Task", false, [&] {
        // Escaped once here and then used for both the Description and the Documentation element.
        const QString name = FXmlText(pName), description = FXmlText(pDescription);
        Buffer = xpdlBlanks(8) + QStringLiteral("<Activity Id=\"") + FGuidToId(pObjectOccId) + QStringLiteral("\" Name=\"")
                 + kfgNormalizeText(name) + QStringLiteral("\">\n");
        Buffer += FDescription(xpdlBlanks(10), description);
        int taskKind = 0, loopKind = 0;
        // The task kind selects an entry of the table below and must stay between 0 and 7; the
        // loop kind selects the Loop element further down.
        FTask_Kind(pObjectType, pSubtype, taskKind, loopKind);
        // Each entry holds lines separated by |, and each line starts with two digits giving its
        // indentation. "14<TaskScript>|16<Script />|14</TaskScript>" becomes three lines indented
        // by 14, 16 and 14. A new line needs exactly two digits in front, since they are cut off
        // by position.
        static const char* const kinds[] = {
            nullptr,
            "13<TaskUser Implementation=\"Unspecified\" />",
            "14<TaskService />",
            "14<TaskReceive Instantiate=\"false\" />",
            "14<TaskSend />",
            "14<TaskScript>|16<Script />|14</TaskScript>",
            "14<TaskManual />",
            "14<TaskBusinessRule BusinessRuleTaskImplementation=\"Unspecified\" />",
        };
        Buffer += xpdlBlanks(10) + QStringLiteral("<Implementation>\n");
        // Kind 0 has a null table entry, so it must be handled before the lookup; it gives a Task
        // element without a type.
        if (taskKind == 0) {
            Buffer += xpdlBlanks(12) + QStringLiteral("<Task />\n");
        } else {
            Buffer += xpdlBlanks(12) + QStringLiteral("<Task>\n");
            for (const QString& line : QString::fromLatin1(kinds[taskKind]).split(u'|'))
                Buffer += xpdlBlanks(line.left(2).toInt()) + line.mid(2) + u'\n';
            Buffer += xpdlBlanks(12) + QStringLiteral("</Task>\n");
        }
        Buffer += xpdlBlanks(10) + QStringLiteral("</Implementation>\n");
        Buffer += xpdlBlanks(10) + QStringLiteral("<Performers />\n");
        Buffer += FDocumentation(xpdlBlanks(10), description);
        // Loop kinds 2 and 3 produce the same multi-instance element, 1 the standard loop, and any
        // other value the explicit type None.
        if (loopKind == 2 || loopKind == 3)
            Buffer += xpdlBlanks(10) + QStringLiteral("<Loop LoopType=\"MultiInstance\">\n") + xpdlBlanks(12)
                      + QStringLiteral("<LoopMultiInstance LoopCounter=\"0\" />\n") + xpdlBlanks(10)
                      + QStringLiteral("</Loop>\n");
        else if (loopKind == 1)
            Buffer += xpdlBlanks(10) + QStringLiteral("<Loop LoopType=\"Standard\">\n") + xpdlBlanks(12)
                      + QStringLiteral("<LoopStandard LoopCounter=\"0\" LoopMaximum=\"0\" />\n") + xpdlBlanks(10)
                      + QStringLiteral("</Loop>\n");
        else
            Buffer += xpdlBlanks(10) + QStringLiteral("<Loop LoopType=\"None\" />\n");
        // Without AdjustSizes the rectangle goes out unchanged. With it, a task 184 wide and 112
        // high comes out as 90 by 60, around its halved centre.
        XpdlBox box{pX, pY, pWidth, pHeight};
        if (AdjustSizes)
            box = xpdlConvertedBox(pX, pY, pWidth, pHeight, 90, 184, 60, 112);
        Buffer += FNodeGraphics(10, int(box.H), int(box.W), FColorText(pBorderColor), FColorText(pFillColor),
                                int(box.X), int(box.Y));
        // Kinds 1 and 2 carry runtime properties; the others get the empty element.
        if (taskKind == 1 || taskKind == 2)
            Buffer += xpdlBlanks(10) + QStringLiteral("<ExtendedAttributes>\n") + xpdlBlanks(12)
                      + (taskKind == 1 ? kUserTaskProperties : kServiceTaskProperties) + u'\n' + xpdlBlanks(10)
                      + QStringLiteral("</ExtendedAttributes>\n");
        else
            Buffer += xpdlBlanks(10) + QStringLiteral("<ExtendedAttributes />\n");
        Buffer += xpdlBlanks(8) + QStringLiteral("</Activity>");
        return FWriteBuffer();
    });
}

bool kClassXPDLExport::FWrite_Gateway(const QString& pObjectOccId, int pObjectType, int pFillColor, int pBorderColor,
                                      int pHeight, int pWidth, int pY, int pX, const QString& pDescription,
                                      const QString& pName)
{
    // Differs from a task mainly in the Route element, which takes the place of Implementation.
    return FGuarded("kClassXPDLExport::FWrite_Gateway", false, [&] {
        const QString name = FXmlText(pName), description = FXmlText(pDescription);
        QString route;
        // Types 153 and 154 give the same route. A type not listed is still written, with a Route
        // that has no attributes.
        switch (pObjectType) {
        case 151: route = QStringLiteral("<Route GatewayType=\"Parallel\" />"); break;
        case 152: route = QStringLiteral("<Route GatewayType=\"Inclusive\" />"); break;
        case 153:
        case 154: route = QStringLiteral("<Route MarkerVisible=\"true\" />"); break;
        case 155: route = QStringLiteral("<Route ExclusiveType=\"Event\" Instantiate=\"true\" />"); break;
        case 156: route = QStringLiteral("<Route GatewayType=\"Complex\" />"); break;
        default: route = QStringLiteral("<Route />"); break;
        }
        // The ratio is exactly one half, yet the result can differ from plain halving by rounding:
        // X 101 with width 51 gives centre (101 + 25) / 2 = 63, width 25 and X 63 - 12 = 51, where
        // 101 / 2 would be 50.
        XpdlBox box{pX, pY, pWidth, pHeight};
        if (AdjustSizes)
            box = xpdlConvertedBox(pX, pY, pWidth, pHeight, 1, 2, 1, 2);
        // FDescription, FDocumentation and FNodeGraphics each return text that ends with LF, so no
        // separator is added after them, while the route needs its own.
        Buffer = xpdlBlanks(8) + QStringLiteral("<Activity Id=\"") + FGuidToId(pObjectOccId) + QStringLiteral("\" Name=\"")
                 + kfgNormalizeText(name) + QStringLiteral("\">\n") + FDescription(xpdlBlanks(10), description)
                 + xpdlBlanks(10) + route + u'\n' + FDocumentation(xpdlBlanks(10), description)
                 + FNodeGraphics(10, int(box.H), int(box.W), FColorText(pBorderColor), FColorText(pFillColor),
                                 int(box.X), int(box.Y))
                 + xpdlBlanks(10) + QStringLiteral("<ExtendedAttributes />\n") + xpdlBlanks(8)
                 + QStringLiteral("</Activity>");
        return FWriteBuffer();
    });
}

bool kClassXPDLExport::FWrite_Event(const QString& pObjectOccId, int pObjectType, const QString& pName,
                                    const QString& pDescription, int pX, int pY, int pSizeX, int pSizeY,
                                    int pBorderColor, int pFillColor, const QString& pMessageId,
                                    const QString& pTimeDate)
{
    // pMessageId and pTimeDate go into attribute values without being escaped here, so they must
    // arrive in a form that is valid there. They have an effect just in the blocks that contain
    // their marker; {T} appears in block 3 alone.
    return FGuarded("kClassXPDLExport::FWrite_Event", false, [&] {
        const QString name = FXmlText(pName), description = FXmlText(pDescription);
        Buffer = xpdlBlanks(8) + QStringLiteral("<Activity Id=\"") + FGuidToId(pObjectOccId) + QStringLiteral("\" Name=\"")
                 + kfgNormalizeText(name) + QStringLiteral("\">\n") + FDescription(xpdlBlanks(10), description);
        // A type without a block is still written as an activity, without the Event element, so
        // that transitions naming its id find their target.
        if (const int block = xpdlEventBlock(pObjectType); block > 0) {
            Buffer += xpdlBlanks(10) + QStringLiteral("<Event>\n");
            // Decoded like the task kinds: | separates lines and the first two characters are the
            // indentation. The split comes before the markers are replaced, so a | inside a
            // message id cannot break a line. The loop takes a copy because replace changes the
            // string.
            for (QString line : QString::fromLatin1(kEventBlocks[block]).split(u'|')) {
                line.replace(QStringLiteral("{M}"), pMessageId).replace(QStringLiteral("{T}"), pTimeDate);
                Buffer += xpdlBlanks(line.left(2).toInt()) + line.mid(2) + u'\n';
            }
            Buffer += xpdlBlanks(10) + QStringLiteral("</Event>\n");
        }
        Buffer += FDocumentation(xpdlBlanks(10), description);
        // A 64 by 64 event becomes 30 by 30. At X 300 its halved centre is (300 + 32) / 2 = 166,
        // so it is drawn from 166 - 15 = 151.
        XpdlBox box{pX, pY, pSizeX, pSizeY};
        if (AdjustSizes)
            box = xpdlConvertedBox(pX, pY, pSizeX, pSizeY, 30, 64, 30, 64);
        Buffer += FNodeGraphics(10, int(box.H), int(box.W), FColorText(pBorderColor), FColorText(pFillColor),
                                int(box.X), int(box.Y))
                  + xpdlBlanks(10) + QStringLiteral("<ExtendedAttributes />\n") + xpdlBlanks(8)
                  + QStringLiteral("</Activity>");
        return FWriteBuffer();
    });
}

// --- flows ---

namespace {

// Writes at least one point and at most six, the size of the Points array, whatever count is
// given. A count of 3 stops at k = 3 because 3 < 4, after three lines; 0 still gives the first
// point, and 8 gives six. The coordinates are not scaled here, so they must already be in exported
// units.
QString xpdlPointLines(int pIndent, int pQuantPoints, const kClassXPDLExport::Points& pPoints)
{
    QString lines;
    for (int k = 0; k < 6; ++k) {
        // The test k > 0 is what lets the first point through even when the count is 0.
        if (k > 0 && pQuantPoints < k + 1)
            break;
        lines += xpdlBlanks(pIndent) + QStringLiteral("<Coordinates XCoordinate=\"") + xpdlNumber(pPoints[k].x())
                 + QStringLiteral("\" YCoordinate=\"") + xpdlNumber(pPoints[k].y()) + QStringLiteral("\" />\n");
    }
    return lines;
}

// The route and the closing lines that transitions and associations share, from pIndent on.
QString xpdlConnectorGraphics(int pIndent, const QString& pVendor, int pQuantPoints,
                              const kClassXPDLExport::Points& pPoints)
{
    // Includes the empty ExtendedAttributes element, so the callers add nothing but their closing
    // tag. The border colour is the same for every connector.
    return xpdlBlanks(pIndent) + QStringLiteral("<ConnectorGraphicsInfos>\n") + xpdlBlanks(pIndent + 2)
           + QStringLiteral("<ConnectorGraphicsInfo ToolId=\"") + pVendor
           + QStringLiteral("\" BorderColor=\"-8621687\">\n") + xpdlPointLines(pIndent + 4, pQuantPoints, pPoints)
           + xpdlBlanks(pIndent + 2) + QStringLiteral("</ConnectorGraphicsInfo>\n") + xpdlBlanks(pIndent)
           + QStringLiteral("</ConnectorGraphicsInfos>\n") + xpdlBlanks(pIndent) + QStringLiteral("<ExtendedAttributes />\n");
}

}  // namespace

bool kClassXPDLExport::FWrite_Transition(const QString& pConnectorOccId, const QString& pOriginId,
                                         const QString& pDestinyId, const QString& pName, const QString& pDescription,
                                         int pQuantPoints, const Points& pPoints)
{
    // From and To take the occurrence ids directly, the same ids the activity writers put on their
    // Activity elements. The id map is not consulted, unlike for associations.
    return FGuarded("kClassXPDLExport::FWrite_Transition", false, [&] {
        // Escaping has to come first: FXmlLineBreaks produces character references, and FXmlText
        // run afterwards would escape their ampersands.
        const QString name = FXmlLineBreaks(FXmlText(pName));
        Buffer = xpdlBlanks(8) + QStringLiteral("<Transition Id=\"") + FGuidToId(pConnectorOccId)
                 + QStringLiteral("\" From=\"") + FGuidToId(pOriginId) + QStringLiteral("\" To=\"")
                 + FGuidToId(pDestinyId) + QStringLiteral("\" Name=\"") + name + QStringLiteral("\">\n")
                 + xpdlBlanks(10) + QStringLiteral("<Condition />\n")
                 + FDescription(xpdlBlanks(10), FXmlText(pDescription))
                 + xpdlConnectorGraphics(10, Vendor, pQuantPoints, pPoints) + xpdlBlanks(8)
                 + QStringLiteral("</Transition>");
        // The write result is not returned: true means that the block was built without an
        // exception, and a failed write shows in Problem.
        FWriteBuffer();
        return true;
    });
}

bool kClassXPDLExport::FWrite_Association(const QString& pConnectorOccId, const QString& pOriginId,
                                          const QString& pDestinyId, const QString& pName, int pQuantPoints,
                                          const Points& pPoints)
{
    // An association may end at a data store, which appears in the diagram as a DataStoreReference
    // with an id of its own, so both ends are translated through the id map first.
    return FGuarded("kClassXPDLExport::FWrite_Association", false, [&] {
        const QString name = FXmlLineBreaks(FXmlText(pName));
        QString source, target;
        // FWrite_DataStore is what enters a store's pair, so the data stores have to be written
        // before the associations that touch them.
        FIdMap_Find(pOriginId, source);
        FIdMap_Find(pDestinyId, target);
        Buffer = xpdlBlanks(4) + QStringLiteral("<Association Id=\"") + FGuidToId(pConnectorOccId)
                 + QStringLiteral("\" Source=\"") + FGuidToId(source) + QStringLiteral("\" Target=\"")
                 + FGuidToId(target) + QStringLiteral("\" Name=\"") + name + QStringLiteral("\">\n")
                 + xpdlConnectorGraphics(6, Vendor, pQuantPoints, pPoints) + xpdlBlanks(4)
                 + QStringLiteral("</Association>");
        FWriteBuffer();
        return true;
    });
}

// --- artifacts and data ---

bool kClassXPDLExport::FWrite_Artifact(const QString& pObjectOccId, int pObjectType, const QString& pText, int pX,
                                       int pY, int pSizeX, int pSizeY)
{
    return FGuarded("kClassXPDLExport::FWrite_Artifact", false, [&] {
        // Any other type writes nothing and returns false. This alone records no reason in
        // Problem, so the caller cannot tell from there why nothing was written.
        if (pObjectType != 80 && pObjectType != 142)
            return false;
        const QString text = FXmlText(pText);
        const QString id = FGuidToId(pObjectOccId);
        // Type 80 carries its text in the TextAnnotation attribute, with line breaks kept as
        // character references. Type 142 becomes a group, whose id and name are repeated in the
        // inner Group element.
        if (pObjectType == 80) {
            Buffer = xpdlBlanks(4) + QStringLiteral("<Artifact BizAgiArtifactTypeSpecified=\"false\" Id=\"") + id
                     + QStringLiteral("\" ArtifactType=\"Annotation\" TextAnnotation=\"") + FXmlLineBreaks(text)
                     + QStringLiteral("\">\n");
        } else {
            const QString name = kfgNormalizeText(text);
            Buffer = xpdlBlanks(4) + QStringLiteral("<Artifact BizAgiArtifactTypeSpecified=\"false\" Id=\"") + id
                     + QStringLiteral("\" Name=\"") + name + QStringLiteral("\" ArtifactType=\"Group\">\n")
                     + xpdlBlanks(4) + QStringLiteral("<Group Id=\"") + id + QStringLiteral("\" Name=\"") + name
                     + QStringLiteral("\" />\n");
        }
        // Width and height shrink by different ratios: 160 by 112 becomes 50 by 50.
        XpdlBox box{pX, pY, pSizeX, pSizeY};
        if (AdjustSizes)
            box = xpdlConvertedBox(pX, pY, pSizeX, pSizeY, 5, 16, 25, 56);
        Buffer += FNodeGraphics(6, int(box.H), int(box.W), QStringLiteral("-2763307"), QStringLiteral("-2763307"),
                                int(box.X), int(box.Y))
                  + xpdlBlanks(4) + QStringLiteral("</Artifact>");
        FWriteBuffer();
        return true;
    });
}

bool kClassXPDLExport::FWrite_DataObject(const QString& pId, const QString& pName, const QString& pDescription,
                                         int pX, int pY, int pWidth, int pHeight, int pBorderColor, int pFillColor)
{
    // The description goes into a Documentation element inside Object; there is no separate
    // Description. Under AdjustSizes the box uses the same ratios as an artifact.
    return FGuarded("kClassXPDLExport::FWrite_DataObject", false, [&] {
        const QString name = FXmlText(pName), description = FXmlText(pDescription);
        XpdlBox box{pX, pY, pWidth, pHeight};
        if (AdjustSizes)
            box = xpdlConvertedBox(pX, pY, pWidth, pHeight, 5, 16, 25, 56);
        Buffer = xpdlBlanks(8) + QStringLiteral("<DataObject Id=\"") + FGuidToId(pId) + QStringLiteral("\" Name=\"")
                 + kfgNormalizeText(name) + QStringLiteral("\" State=\"\">\n") + xpdlBlanks(10)
                 + QStringLiteral("<Object>\n") + FDocumentation(xpdlBlanks(12), description) + xpdlBlanks(10)
                 + QStringLiteral("</Object>\n")
                 + FNodeGraphics(10, int(box.H), int(box.W), FColorText(pBorderColor), FColorText(pFillColor),
                                 int(box.X), int(box.Y))
                 + xpdlBlanks(10) + QStringLiteral("<DataField />\n") + xpdlBlanks(10)
                 + QStringLiteral("<ExtendedAttributes />\n") + xpdlBlanks(8) + QStringLiteral("</DataObject>");
        FWriteBuffer();
        return true;
    });
}

bool kClassXPDLExport::FWrite_DataStore(const QString& pObjectOccId, const QString& pName, const QString& pDescription)
{
    // This id is not for the store itself but for the DataStoreReference written later; the store
    // keeps its occurrence id.
    const QString referenceId = FNewGuid();
    return FGuarded("kClassXPDLExport::FWrite_DataStore", false, [&] {
        const QString name = FXmlText(pName), description = FXmlText(pDescription);
        // Remembers the pair, so that FWrite_Association and FWrite_DataStoreReference both arrive
        // at the same reference id.
        FIdMap_Add(pObjectOccId, referenceId);
        // No graphics are written here: the position, size and colours go out with the reference.
        Buffer = xpdlBlanks(4) + QStringLiteral("<DataStore Id=\"") + FGuidToId(pObjectOccId) + QStringLiteral("\" Name=\"")
                 + kfgNormalizeText(name) + QStringLiteral("\" IsUnlimited=\"true\">\n") + xpdlBlanks(6)
                 + QStringLiteral("<Object>\n") + FDocumentation(xpdlBlanks(12), description) + xpdlBlanks(6)
                 + QStringLiteral("</Object>\n") + xpdlBlanks(4) + QStringLiteral("</DataStore>");
        FWriteBuffer();
        return true;
    });
}

bool kClassXPDLExport::FWrite_DataStoreReference(const QString& pObjectOccId, int pX, int pY, int pWidth,
                                                 int pHeight, int pBorderColor, int pFillColor)
{
    // DataStoreRef names the store by its occurrence id, while Id is the reference's own id, the
    // one associations point to.
    return FGuarded("kClassXPDLExport::FWrite_DataStoreReference", false, [&] {
        QString referenceId;
        // A store that is not in the map gets a fresh id, which keeps the element complete. That
        // id is not added to the map, so no association can look it up.
        if (!FIdMap_Find(pObjectOccId, referenceId))
            referenceId = FNewGuid();
        // With AdjustSizes a store of 128 by 112 becomes 50 by 50, since the width ratio 25/64 is
        // smaller than the height ratio 25/56.
        XpdlBox box{pX, pY, pWidth, pHeight};
        if (AdjustSizes)
            box = xpdlConvertedBox(pX, pY, pWidth, pHeight, 25, 64, 25, 56);
        Buffer = xpdlBlanks(8) + QStringLiteral("<DataStoreReference DataStoreRef=\"") + FGuidToId(pObjectOccId)
                 + QStringLiteral("\" Id=\"") + FGuidToId(referenceId) + QStringLiteral("\" State=\"\">\n")
                 + FNodeGraphics(10, int(box.H), int(box.W), FColorText(pBorderColor), FColorText(pFillColor),
                                 int(box.X), int(box.Y))
                 + xpdlBlanks(10) + QStringLiteral("<ExtendedAttributes />\n") + xpdlBlanks(8)
                 + QStringLiteral("</DataStoreReference>");
        FWriteBuffer();
        return true;
    });
}
