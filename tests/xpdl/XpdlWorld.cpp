/*
 * Sets up a small repository whose ids, dates and users are constants, exports models from it as
 * XPDL, and hands the files to outside readers or compares them with stored bytes. The constructor
 * inserts one project and one group, and later inserts go through the same Query and Group. A
 * model must exist before its elements, and elements before the connectors that join them, because
 * each step passes on the id returned by the one before. Failed inserts throw, while export,
 * reading and golden file functions report failure through their return values. Test problem()
 * before building anything, since the set-up stops early when the database is not available.
 */
#include "XpdlWorld.h"

#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimeZone>

#include <stdexcept>

namespace xpdltest {

namespace {

// Constant user and machine names keep the inserted rows independent of the account and computer
// that run the tests.
const QString kUser = QStringLiteral("tester");
const QString kMachine = QStringLiteral("box");

// Throws so that set-up stops at the first failed insert; the message names the step, such as
// "occurrence", and no half-built model is handed to a test.
void check(bool pDone, const char* pWhat)
{
    if (!pDone)
        throw std::runtime_error(pWhat);
}

struct ToolRun
{
    // Stays -1 when the program cannot be started, so callers that test for 0 treat a missing tool
    // as a failure.
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

// Runs a program to its end and collects both output streams. A program that does not start within
// 10 seconds gives exit code -1 and a "cannot start" message in errors, so callers need no
// separate path for a missing tool.
ToolRun runTool(const QString& pProgram, const QStringList& pArguments)
{
    QProcess process;
    process.start(pProgram, pArguments);
    ToolRun result;
    if (!process.waitForStarted(10000)) {
        result.errors = "cannot start " + pProgram.toUtf8();
        return result;
    }
    process.waitForFinished(60000);
    // QProcess gives a meaningful exit code only after a normal exit, so a crash is mapped to -1.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    return result;
}

// Reads the package the way another tool would: names as the XML parser gives them, every
// element kind in its own list, geometry from NodeGraphicsInfo.
const char* const kReaderScript = R"PY(
import json, sys
import xml.etree.ElementTree as ET
NS = '{http://www.wfmc.org/2009/XPDL2.2}'
root = ET.parse(sys.argv[1]).getroot()
def q(tag): return NS + tag
def geometry(node):
    info = node.find(q('NodeGraphicsInfos') + '/' + q('NodeGraphicsInfo'))
    if info is None: return None
    c = info.find(q('Coordinates'))
    return [int(c.get('XCoordinate')), int(c.get('YCoordinate')), int(info.get('Width')), int(info.get('Height')),
            info.get('BorderColor'), info.get('FillColor')]
def points(node):
    info = node.find(q('ConnectorGraphicsInfos') + '/' + q('ConnectorGraphicsInfo'))
    return [[int(c.get('XCoordinate')), int(c.get('YCoordinate'))] for c in info.findall(q('Coordinates'))]
def kind(activity):
    impl = activity.find(q('Implementation'))
    if impl is not None:
        task = impl.find(q('Task'))
        inner = list(task)
        return 'Task' + (':' + inner[0].tag.replace(NS, '') if inner else '')
    route = activity.find(q('Route'))
    if route is not None:
        return 'Route:' + ','.join(k + '=' + v for k, v in sorted(route.attrib.items()))
    event = activity.find(q('Event'))
    if event is not None:
        e = list(event)[0]
        return e.tag.replace(NS, '') + ':' + (e.get('Trigger') or e.get('Result'))
    return 'None'
out = {'root': root.tag, 'Id': root.get('Id'), 'Name': root.get('Name'),
       'header': {e.tag.replace(NS, ''): e.text for e in root.find(q('PackageHeader'))},
       'dataStores': [], 'pools': [], 'associations': [], 'artifacts': [], 'processes': []}
for s in root.find(q('DataStores')) if len(root.find(q('DataStores'))) else []:
    out['dataStores'].append({'Id': s.get('Id'), 'Name': s.get('Name')})
for p in root.find(q('Pools')):
    out['pools'].append({'Id': p.get('Id'), 'Name': p.get('Name'), 'Process': p.get('Process'),
        'BoundaryVisible': p.get('BoundaryVisible'), 'geometry': geometry(p),
        'lanes': [{'Id': l.get('Id'), 'Name': l.get('Name'), 'ParentPool': l.get('ParentPool'), 'geometry': geometry(l)}
                  for l in p.find(q('Lanes'))]})
for a in root.find(q('Associations')):
    out['associations'].append({'Id': a.get('Id'), 'Source': a.get('Source'), 'Target': a.get('Target'),
                                'Name': a.get('Name'), 'points': points(a)})
for a in root.find(q('Artifacts')):
    out['artifacts'].append({'Id': a.get('Id'), 'ArtifactType': a.get('ArtifactType'), 'Name': a.get('Name'),
                             'TextAnnotation': a.get('TextAnnotation'), 'geometry': geometry(a)})
for w in root.find(q('WorkflowProcesses')):
    proc = {'Id': w.get('Id'), 'Name': w.get('Name'), 'activities': [], 'dataObjects': [], 'dataStoreReferences': [],
            'transitions': []}
    for a in w.find(q('Activities')):
        proc['activities'].append({'Id': a.get('Id'), 'Name': a.get('Name'), 'kind': kind(a), 'geometry': geometry(a)})
    for tag, key in (('DataObjects', 'dataObjects'), ('DataStoreReferences', 'dataStoreReferences')):
        holder = w.find(q(tag))
        for d in (holder if holder is not None else []):
            proc[key].append({'Id': d.get('Id'), 'Name': d.get('Name'), 'DataStoreRef': d.get('DataStoreRef'),
                              'geometry': geometry(d)})
    holder = w.find(q('Transitions'))
    for t in (holder if holder is not None else []):
        proc['transitions'].append({'Id': t.get('Id'), 'From': t.get('From'), 'To': t.get('To'), 'Name': t.get('Name'),
                                    'points': points(t)})
    out['processes'].append(proc)
print(json.dumps(out))
)PY";

// Derived from this source file's own path, so golden files are read and written in the source
// tree whatever the working directory is.
QString goldenDir()
{
    return vimotest::sourceFolder(__FILE__) + QStringLiteral("/golden");
}

}  // namespace

// Puts the kind letter before a GUID whose last group is the number in decimal, padded with zeros
// to 12 digits: fixedId('S', 31) gives S{00000000-0000-0000-0000-000000000031}. The same arguments
// give the same id, so a number may be used only once per kind within a world.
QString fixedId(char pKind, int pNumber)
{
    return QStringLiteral("%1{00000000-0000-0000-0000-%2}").arg(QLatin1Char(pKind)).arg(pNumber, 12, 10, QLatin1Char('0'));
}

// When the world reports a problem, the constructor returns with Query null and Group empty
// instead of throwing. A test can then read problem() and skip, but must not call the model
// builders.
XpdlWorld::XpdlWorld(vimotest::DbBackend pBackend) : World(pBackend)
{
    if (!World.problem().isEmpty())
        return;
    Query = std::make_unique<AdoQuery>(&World.connection());
    Group = fixedId('G', 1);
    check(kfgInsertDatabase(Query.get(), fixedId('D', 1), QStringLiteral("Project"), QString(), kUser, kMachine), "project");
    check(kfgInsertGroup(Query.get(), Group, QStringLiteral("Group"), fixedId('D', 1), QString(), kUser, kMachine), "group");
}

// Defined here because AdoQuery is only forward declared in the header, and unique_ptr needs the
// complete type to delete it. Query is declared after World, so it is destroyed first, while the
// connection it was given still exists.
XpdlWorld::~XpdlWorld() = default;

QString XpdlWorld::model(int pNumber, const QString& pName, const QString& pDescription)
{
    const QString id = fixedId('M', pNumber);
    check(kfgInsertModel(Query.get(), id, Group, QStringLiteral("0"), pName, 150, 1, pDescription, kUser, kMachine),
          "model");
    // Replaces the creation date, change date and creator of the new row with constants, so
    // exported text does not vary from run to run. The ampersand in the creator also makes the
    // writer escape a value. The result must be 1, which ties the update to the single row just
    // inserted.
    check(kfgQueryExec(Query.get(),
                       QStringLiteral("UPDATE dbModel SET CreationDate = :Created, LastChangeDate = :Changed,"
                                      " CreationUser = :Creator WHERE ModelID = :ModelID"),
                       {{QStringLiteral("Created"), QStringLiteral("2024-03-01 09:30:15")},
                        {QStringLiteral("Changed"), QStringLiteral("2024-03-04 00:00:00")},
                        {QStringLiteral("Creator"), QStringLiteral("Ana & Bruno")},
                        {QStringLiteral("ModelID"), id}})
              == 1,
          "model dates");
    return id;
}

// Object and occurrence share pNumber and differ only in the leading letter, O or S; connector()
// depends on this to get from one to the other. The ids do not contain the model, so numbers must
// differ across all models of a world. The fixtures use 1 to 6, 11 to 16 and 21 to 31 and can
// therefore stand side by side.
QString XpdlWorld::element(const QString& pModel, int pNumber, int pType, const QString& pName, int pX, int pY,
                           int pWidth, int pHeight, int pColor, const QString& pDescription, int pSubtype)
{
    const QString objectId = fixedId('O', pNumber);
    const QString occurrenceId = fixedId('S', pNumber);
    check(kfgInsertObjectWithStatus(Query.get(), objectId, Group, pName, pDescription, QString(), -1, pType, pSubtype,
                                    0, kUser, kMachine),
          "object");
    check(kfgInsertObjOcc(Query.get(), occurrenceId, pType, objectId, pModel, pX, pY, pWidth, pHeight, 0, pColor, 0, 0,
                          kUser, kMachine, pNumber, 0),
          "occurrence");
    return occurrenceId;
}

// Takes occurrence ids as returned by element(), not object ids. The connector record links the
// objects, while its occurrence links the two occurrences in the model. Connector numbers are
// counted apart from element numbers, because their ids start with C and X.
QString XpdlWorld::connector(const QString& pModel, int pNumber, const QString& pFrom, const QString& pTo,
                             const QString& pName, int pDockOrigin, int pDockDestiny, const QList<QPoint>& pPoints,
                             const QString& pDescription)
{
    const QString connectorId = fixedId('C', pNumber);
    const QString occurrenceId = fixedId('X', pNumber);
    // Swaps the leading S for O: S{...0002} becomes O{...0002}. This holds only for ids made by
    // element(), where both records have the same number.
    const QString objectFrom = QStringLiteral("O") + pFrom.mid(1);
    const QString objectTo = QStringLiteral("O") + pTo.mid(1);
    check(kfgInsertConnector(Query.get(), connectorId, Group, pName, 1, objectFrom, objectTo, kUser, kMachine),
          "connector");
    // The insert call above takes no description, so a non-empty one is added by an update that
    // must report 1.
    if (!pDescription.isEmpty())
        check(kfgQueryExec(Query.get(), QStringLiteral("UPDATE dbConnector SET Description = :D WHERE ConnectorID = :C"),
                           {{QStringLiteral("D"), pDescription}, {QStringLiteral("C"), connectorId}})
                  == 1,
              "connector description");
    // Slots without a point keep QPoint's default of (0, 0). A list of three points fills p[0] to
    // p[2] and is passed with count 3. The count is the list's full size while only six slots
    // exist, so keep lists to six points or fewer.
    QPoint p[6];
    for (int i = 0; i < 6 && i < pPoints.size(); ++i)
        p[i] = pPoints[i];
    check(kfgInsertCxnOccPoints(Query.get(), occurrenceId, connectorId, pModel, pFrom, pTo, int(pPoints.size()),
                                pDockOrigin, pDockDestiny, QPoint(), p[0], p[1], p[2], p[3], p[4], p[5]),
          "connector occurrence");
    return occurrenceId;
}

// A flow that splits at a gateway and joins again at the end, with no pool or lane. Its texts hold
// a double space, an ampersand, angle brackets, quotes and a CR LF pair, which an XML reader
// returns unchanged only if they are written with care. Changing any text, number or position here
// changes the exported bytes and so calls for a new golden file.
QString XpdlWorld::modelWithoutPools()
{
    const QString m = model(1, QStringLiteral("Order  handling"), QStringLiteral("Orders & returns"));
    // The main line is level: 100 + 32, 76 + 56 and 92 + 40 all put the vertical centre at 132, so
    // connectors 1 and 2 need no bend.
    const QString start = element(m, 1, 160, QStringLiteral("Order received"), 40, 100, 64, 64, 0xEBFFAF);
    const QString review = element(m, 2, 194, QStringLiteral("Check order"), 200, 76, 184, 112, 0xFFFFFF,
                                  QStringLiteral("Look at stock\r\nand credit"));
    const QString gateway = element(m, 3, 153, QStringLiteral("Accepted?"), 480, 92, 80, 80, 0xDBFFFF);
    // The one element of this model with colour -1 and a subtype other than 0.
    const QString ship = element(m, 4, 131, QStringLiteral("Ship <goods>"), 640, 20, 184, 112, -1, QString(), 1);
    const QString refuse = element(m, 5, 197, QStringLiteral("Write \"refusal\""), 640, 180, 184, 112);
    const QString end = element(m, 6, 180, QStringLiteral("Done"), 920, 100, 64, 64, 0xBDBDF1);
    connector(m, 1, start, review, QStringLiteral("Relationship"), 13, 10);
    connector(m, 2, review, gateway, QString(), 13, 10, {QPoint(0, 0), QPoint(0, 0)}, QStringLiteral("checked"));
    // The middle point is the bend: x 520 is the gateway's centre (480 + 40) and y 76 is the
    // target's centre (20 + 56), which gives a right angle. The other bends in the fixtures are
    // worked out the same way, so moving an element means recalculating them. The first and last
    // points stay (0, 0).
    connector(m, 3, gateway, ship, QStringLiteral("yes"), 4, 10, {QPoint(0, 0), QPoint(520, 76), QPoint(0, 0)});
    connector(m, 4, gateway, refuse, QStringLiteral("no"), 7, 10, {QPoint(0, 0), QPoint(520, 236), QPoint(0, 0)});
    connector(m, 5, ship, end, QString(), 13, 4, {QPoint(0, 0), QPoint(952, 76), QPoint(0, 0)});
    connector(m, 6, refuse, end, QString(), 13, 7, {QPoint(0, 0), QPoint(952, 236), QPoint(0, 0)});
    return m;
}

// Two stacked lanes without a pool around them. The first covers y 20 to 220 and the second starts
// at exactly 220 and ends at 400. The widths differ on purpose of the data, 900 and 880, so the
// lanes do not share a right edge.
QString XpdlWorld::modelWithLanes()
{
    const QString m = model(2, QStringLiteral("Purchase"));
    element(m, 11, 146, QStringLiteral("Buyer"), 20, 20, 900, 200, 0xFFFFFF);
    element(m, 12, 146, QStringLiteral("Supplier"), 20, 220, 880, 180, 0xF0F0F0);
    const QString start = element(m, 13, 161, QStringLiteral("Need"), 80, 88, 64, 64, 0xEBFFAF);
    const QString request = element(m, 14, 192, QStringLiteral("Send request"), 200, 64, 184, 112);
    const QString deliver = element(m, 15, 195, QStringLiteral("Deliver"), 440, 254, 184, 112);
    const QString end = element(m, 16, 189, QStringLiteral("End"), 700, 278, 64, 64);
    connector(m, 11, start, request, QString(), 13, 10);
    // Crosses from the upper lane to the lower one, bending at x 200 + 92 = 292 and y 254 + 56 =
    // 310.
    connector(m, 12, request, deliver, QStringLiteral("order"), 7, 10, {QPoint(0, 0), QPoint(292, 310), QPoint(0, 0)});
    connector(m, 13, deliver, end, QString(), 13, 10);
    return m;
}

// A pool that its two lanes fill exactly: they start at x 40 and are 1160 wide, reaching 1200, and
// their heights of 250 add up to 500. Besides the flow it holds elements tied to it by connectors
// 24 to 26, so the export has more to write than activities and transitions.
QString XpdlWorld::modelWithPool()
{
    const QString m = model(3, QStringLiteral("Claims"), QStringLiteral("Claim handling"));
    element(m, 21, 145, QStringLiteral("Insurer"), 0, 0, 1200, 500, 0xFFFFFF);
    element(m, 22, 146, QStringLiteral("Desk"), 40, 0, 1160, 250, 0xFFFFFF);
    element(m, 23, 146, QStringLiteral("Expert"), 40, 250, 1160, 250, 0xFFFFFF);
    const QString start = element(m, 24, 160, QStringLiteral("Claim in"), 100, 93, 64, 64);
    const QString record = element(m, 25, 191, QStringLiteral("Record claim"), 240, 69, 184, 112, 0xFFFFFF,
                                   QStringLiteral("Into the register"));
    const QString assess = element(m, 26, 133, QStringLiteral("Assess"), 520, 319, 184, 112);
    const QString end = element(m, 27, 183, QStringLiteral("Rejected"), 800, 343, 64, 64);
    const QString store = element(m, 28, 144, QStringLiteral("Register"), 260, 360, 128, 112, 0xFCFCFC,
                                  QStringLiteral("All claims"));
    const QString data = element(m, 29, 140, QStringLiteral("Claim form"), 520, 100, 128, 112, 0xFFFFFF);
    const QString note = element(m, 30, 80, QStringLiteral("Within"), 800, 60, 160, 112, 0xFFFFFF,
                                 QStringLiteral("5 days"));
    // No connector touches this element. Its area, x 60 to 480 and y 40 to 220, encloses the start
    // and "Record claim" but not "Claim form", which begins at x 520.
    element(m, 31, 142, QStringLiteral("Intake"), 60, 40, 420, 180);
    connector(m, 21, start, record, QString(), 13, 10);
    connector(m, 22, record, assess, QString(), 7, 10, {QPoint(0, 0), QPoint(332, 375), QPoint(0, 0)});
    connector(m, 23, assess, end, QStringLiteral("rejected"), 13, 10);
    connector(m, 24, record, store, QString(), 7, 4);
    connector(m, 25, record, data, QStringLiteral("fills"), 13, 10);
    connector(m, 26, note, assess, QString(), 7, 4);
    return m;
}

// Each call returns a new writer whose GUID count starts again, so exporting the same model twice
// with two writers uses the same GUID sequence. The writer is given the addresses of this world's
// auxiliary queries, so the world must outlive it.
std::unique_ptr<kClassXPDLExport> XpdlWorld::writer()
{
    auto writer = std::make_unique<kClassXPDLExport>();
    writer->cSetQueries(&World.Services.qryAux1, &World.Services.qryAux2);
    // Held by shared_ptr because copying a std::function copies its captures; every copy then
    // advances one count. The first GUID ends in 000000000001.
    auto counter = std::make_shared<int>(0);
    writer->GuidSource = [counter] {
        return QStringLiteral("{ABCDEF00-0000-0000-0000-%1}").arg(++*counter, 12, 10, QLatin1Char('0'));
    };
    writer->Clock = [] {
        // The offset is given in seconds, so this is 14:07:09.045 at three hours behind UTC,
        // whatever time zone the computer uses.
        return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 45), QTimeZone(-3 * 3600));
    };
    return writer;
}

// An empty result means failure, with the reason in pProblem if one was passed; on success
// pProblem is left untouched. pFile is set once the export has succeeded, so the path can be given
// to xmllint() or readBack() afterwards.
QByteArray XpdlWorld::exportModel(const QString& pModel, bool pColors, bool pSizes, QString* pProblem, QString* pFile)
{
    // A new folder for each export keeps one test from reading a file left by another.
    const QString file = vimotest::newTempDir() + QStringLiteral("/model.xpdl");
    auto xpdl = writer();
    if (!xpdl->cExport(file, pModel, pColors, pSizes)) {
        if (pProblem)
            *pProblem = xpdl->cGetLastError();
        return {};
    }
    if (pFile)
        *pFile = file;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        if (pProblem)
            *pProblem = QStringLiteral("cannot read ") + file;
        return {};
    }
    return in.readAll();
}

// Lets a test check a single element writer without a full export. pWrite should call methods of
// the same pWriter, as that is the object whose file is open.
QByteArray writtenBlock(kClassXPDLExport& pWriter, const std::function<void()>& pWrite)
{
    const QString file = vimotest::newTempDir() + QStringLiteral("/block.txt");
    pWriter.FileOk = pWriter.cOpenWrite(file, 1);
    pWrite();
    // Closing comes before reading, so that the bytes are on disk when the file is opened again
    // below.
    pWriter.cClose();
    pWriter.FileOk = false;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    // Drops the three bytes of the UTF-8 byte-order mark, so tests compare only what pWrite
    // produced.
    return in.readAll().mid(3);
}

// If the tool is not installed, the result is "xmllint: cannot start xmllint", so a test fails
// with a clear reason instead of passing unchecked.
QString xmllint(const QString& pFile)
{
    const ToolRun run = runTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), pFile});
    if (run.exitCode == 0)
        return QString();
    return QStringLiteral("xmllint: ") + QString::fromUtf8(run.errors);
}

// With -c, Python puts the next argument in sys.argv[1], which is where the script looks for the
// file. A missing section such as Pools makes the script raise an exception, and the traceback
// then arrives in pProblem with a null document.
QJsonDocument readBack(const QString& pFile, QString* pProblem)
{
    const ToolRun run = runTool(QStringLiteral("python3"),
                                {QStringLiteral("-c"), QString::fromUtf8(kReaderScript), pFile});
    if (run.exitCode != 0) {
        if (pProblem)
            *pProblem = QString::fromUtf8(run.errors);
        return {};
    }
    return QJsonDocument::fromJson(run.output);
}

// A missing file and an empty one look the same to the caller.
QByteArray golden(const QString& pName)
{
    QFile file(goldenDir() + u'/' + pName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Returns true only when the whole array was accepted for writing; false can mean either that
// writing is switched off or that it failed. The variable's value does not matter as long as it is
// not empty, so setting it to 0 also overwrites golden files.
bool writeGolden(const QString& pName, const QByteArray& pBytes)
{
    if (qEnvironmentVariableIsEmpty("XPDL_WRITE_GOLDEN"))
        return false;
    QDir().mkpath(goldenDir());
    QFile file(goldenDir() + u'/' + pName);
    return file.open(QIODevice::WriteOnly) && file.write(pBytes) == pBytes.size();
}

}  // namespace xpdltest
