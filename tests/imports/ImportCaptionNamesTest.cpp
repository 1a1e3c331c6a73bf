// The names of BPMN elements whose caption is drawn outside the symbol: the object keeps the
// name the reader gives exactly, on both engines, for files of more elements than one statement
// carries; a second element of a unique name shows the name the first one was given; and a name
// the repository refuses ends the run naming that element.
#include "ImportWorld.h"
#include "TableSource.h"

#include "diagram/comTObj.h"
#include "platform/AdoTransaction.h"
#include "support/BpmnFixtures.h"

#include <QSet>
#include <QSqlQuery>

namespace {

// The name of the file's event i: quotes, backslashes and long texts the window breaks into lines.
QString eventName(int pIndex)
{
    switch (pIndex % 4) {
    case 0: return QStringLiteral("O'Brien \\ x %1").arg(pIndex);
    case 1: return QStringLiteral("Evento intermedio número %1 del proceso de compras").arg(pIndex);
    case 2: return QStringLiteral("Say \"%1\" \\\\ 'twice'").arg(pIndex);
    default: return QStringLiteral(" E%1  ").arg(pIndex);
    }
}

QByteArray xmlEscaped(const QString& pText)
{
    return pText.toHtmlEscaped().replace(u'\'', QStringLiteral("&apos;")).toUtf8();
}

// A process of pEvents intermediate events in rows of 40, a task after every hundredth; the
// names as the function gives them.
QByteArray eventsFile(int pEvents, const std::function<QString(int)>& pName)
{
    QByteArray nodes, shapes;
    int tasks = 0;
    for (int i = 0; i < pEvents; ++i) {
        const QByteArray id = "N" + QByteArray::number(i);
        const int x = 80 + (i % 40) * 70, y = 80 + (i / 40) * 90;
        nodes += "    <bpmn2:intermediateThrowEvent id=\"" + id + "\" name=\"" + xmlEscaped(pName(i)) + "\"/>\n";
        shapes += "      <bpmndi:BPMNShape id=\"S" + id + "\" bpmnElement=\"" + id + "\"><dc:Bounds x=\"" +
                  QByteArray::number(x) + "\" y=\"" + QByteArray::number(y) +
                  "\" width=\"36\" height=\"36\"/></bpmndi:BPMNShape>\n";
        if (i % 100 == 50) {
            const QByteArray task = "T" + QByteArray::number(tasks++);
            nodes += "    <bpmn2:task id=\"" + task + "\" name=\"Tarea " + task + "\"/>\n";
            shapes += "      <bpmndi:BPMNShape id=\"S" + task + "\" bpmnElement=\"" + task + "\"><dc:Bounds x=\"" +
                      QByteArray::number(x + 20) + "\" y=\"" + QByteArray::number(y + 40) +
                      "\" width=\"100\" height=\"60\"/></bpmndi:BPMNShape>\n";
        }
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<bpmn2:definitions xmlns:bpmn2=\"http://www.omg.org/spec/BPMN/20100524/MODEL\" "
           "xmlns:bpmndi=\"http://www.omg.org/spec/BPMN/20100524/DI\" xmlns:dc=\"http://www.omg.org/spec/DD/20100524/DC\" "
           "id=\"D\" targetNamespace=\"http://example.com/p\">\n  <bpmn2:process id=\"P\">\n" +
           nodes + "  </bpmn2:process>\n  <bpmndi:BPMNDiagram id=\"Di\">\n    <bpmndi:BPMNPlane id=\"Pl\" bpmnElement=\"P\">\n" +
           shapes + "    </bpmndi:BPMNPlane>\n  </bpmndi:BPMNDiagram>\n</bpmn2:definitions>\n";
}

// The names of the model's plain intermediate events (type 170) in the repository, and the window's.
QStringList storedEventNames(importtest::ImportWorld& pWorld, const char* pModel)
{
    QStringList names;
    QSqlQuery query(pWorld.services().pConnection->database());
    query.prepare(QStringLiteral("SELECT d.Name FROM dbObjectOcc o, dbObject d WHERE o.ObjectID = d.ObjectID AND "
                                 "o.ModelID = ? AND d.ObjectType = 170"));
    query.addBindValue(QLatin1String(pModel));
    if (query.exec())
        while (query.next())
            names << query.value(0).toString();
    names.sort();
    return names;
}

QStringList windowEventNames(TfrmModel* pWindow)
{
    QStringList names;
    for (const comTObj* o : pWindow->cObjects())
        if (int(o->cObjectType()) == 170)
            names << o->cName;
    names.sort();
    return names;
}

// Plain intermediate events of the names given, in rows of 40, as a reader hands them out.
importtest::TableSource eventTables(const QStringList& pNames)
{
    importtest::TableSource source;
    for (int i = 0; i < pNames.size(); ++i) {
        kImportElement e;
        e.Id = QStringLiteral("N%1").arg(i);
        e.Name = pNames[i];
        e.ElementKind = 5;
        e.ObjectType = 170;
        e.X = 80 + (i % 40) * 70;
        e.Y = 80 + (i / 40) * 90;
        e.Width = e.Height = 36;
        source.Nodes.push_back(e);
    }
    return source;
}

}  // namespace

class BpmnCaptionNamesOn : public ::testing::TestWithParam<bool>
{
};

// A file of 1,203 events (three statements' worth of names, the last one short) imported as the
// user does: every event object has the name the reader gave, in the repository and the window.
TEST_P(BpmnCaptionNamesOn, AnImportedFileKeepsTheReadersNames)
{
    importtest::ImportWorld w(GetParam());
    ASSERT_EQ(w.Problem, QString());
    TfrmModel* window = w.openEmpty("M-CAPTIONS", 150);
    ASSERT_NE(window, nullptr);
    const int events = 1203;
    const QString file = bpmnfixtures::writeFile(QStringLiteral("captions.bpmn"), eventsFile(events, eventName));
    QStringList read;
    w.throughRibbon<TfrmImportBPMN>("btnImportBPMN", [&](TfrmImportBPMN* d) {
        importtest::ImportWorld::chooseFile(d, file);
        for (int i = 0; i < d->BPMNImport.ElementCount; ++i) {
            kImportElement e;
            if (d->BPMNImport.cGetElement(i, e.Id, e.Name, e.Description, e.X, e.Y, e.Width, e.Height, e.FillColor,
                                          e.ObjectType, e.ObjOccType, e.ElementKind, e.LoopType)
                && e.ObjectType == 170)
                read << e.Name;
        }
        importtest::ImportWorld::runImport(d);
        EXPECT_TRUE(d->LastRunOK);
    });
    EXPECT_EQ(w.dialogs.Messages, QStringList());
    ASSERT_EQ(read.size(), events);
    read.sort();
    ASSERT_EQ(w.mdi().FModelWindow(), window);
    EXPECT_EQ(storedEventNames(w, "M-CAPTIONS").join(u'\n').toStdString(), read.join(u'\n').toStdString());
    EXPECT_EQ(windowEventNames(window).join(u'\n').toStdString(), read.join(u'\n').toStdString());
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID = 'M-CAPTIONS'")), events + 12);
}

// Names of quotes, backslashes and texts longer than a line, 1,203 of them, written as given.
TEST_P(BpmnCaptionNamesOn, NamesOfQuotesAndBackslashesAreWrittenAsGiven)
{
    importtest::ImportWorld w(GetParam());
    ASSERT_EQ(w.Problem, QString());
    TfrmModel* window = w.openEmpty("M-QUOTES", 150);
    ASSERT_NE(window, nullptr);
    QStringList names;
    for (int i = 0; i < 1203; ++i)
        names << eventName(i);
    importtest::TableSource source = eventTables(names);
    QString failure;
    ASSERT_TRUE(importtest::placeBpmnTables(*w.services().pConnection, window, source, failure))
        << failure.toStdString();
    names.sort();
    EXPECT_EQ(storedEventNames(w, "M-QUOTES").join(u'\n').toStdString(), names.join(u'\n').toStdString());
    EXPECT_EQ(windowEventNames(window).join(u'\n').toStdString(), names.join(u'\n').toStdString());
    QSqlQuery query(w.services().pConnection->database());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE Name = ?"));
    query.addBindValue(QStringLiteral("O'Brien \\ x 1200"));
    ASSERT_TRUE(query.exec() && query.next());
    EXPECT_EQ(query.value(0).toInt(), 1);
}

// With the event type's names unique, a second event of a name already placed is an occurrence
// of the first: it shows the name the first one was given, and the repository has one object
// of that name.
TEST_P(BpmnCaptionNamesOn, ASecondEventOfAUniqueNameShowsTheNameTheFirstWasGiven)
{
    importtest::ImportWorld w(GetParam());
    ASSERT_EQ(w.Problem, QString());
    TfrmModel* window = w.openEmpty("M-UNIQUE", 150);
    ASSERT_NE(window, nullptr);
    kClassMainServices& s = w.services();
    w.exec(QStringLiteral("UPDATE dbObjectType SET NameUniqueness = 1 WHERE ObjectType = 170"));
    ASSERT_TRUE(s.Methodology.cLoadObjectTypes(&s.qryMethod));
    // The blanks around the name are the file's: only the name written after the creation keeps them.
    const QString shared = QStringLiteral("  Evento de O'Brien \\ x  ");
    // Events 600 and 700 share the name, after more than a statement's worth of names.
    QStringList names;
    for (int i = 0; i < 702; ++i)
        names << (i == 600 || i == 700 ? shared : eventName(i));
    importtest::TableSource source = eventTables(names);
    QString failure;
    ASSERT_TRUE(importtest::placeBpmnTables(*w.services().pConnection, window, source, failure))
        << failure.toStdString();
    int sharedControls = 0;
    QSet<QString> sharedObjects;
    for (const comTObj* o : window->cObjects())
        if (o->cName == shared) {
            ++sharedControls;
            sharedObjects.insert(o->cObjectID);
        }
    EXPECT_EQ(sharedControls, 2);
    EXPECT_EQ(sharedObjects.size(), 1);
    QSqlQuery query(s.pConnection->database());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE Name = ?"));
    query.addBindValue(shared);
    ASSERT_TRUE(query.exec() && query.next());
    EXPECT_EQ(query.value(0).toInt(), 1);
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID = 'M-UNIQUE'")), 702);
}

// A name the repository refuses, in the second statement's worth of names: the run fails naming
// that element, and the rollback leaves nothing of it.
TEST_P(BpmnCaptionNamesOn, ARefusedNameEndsTheRunNamingItsElement)
{
    importtest::ImportWorld w(GetParam());
    ASSERT_EQ(w.Problem, QString());
    TfrmModel* window = w.openEmpty("M-REFUSED", 150);
    ASSERT_NE(window, nullptr);
    // The pattern stands for the backslash, which the two engines read differently in a literal.
    if (GetParam())
        w.exec(QStringLiteral("CREATE TRIGGER vimo_fail_name BEFORE UPDATE ON dbObject FOR EACH ROW BEGIN IF NEW.Name LIKE "
                              "'O''Brien % x 700' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'forced'; END IF; END"));
    else
        w.exec(QStringLiteral("CREATE TRIGGER vimo_fail_name BEFORE UPDATE ON dbObject WHEN NEW.Name LIKE 'O''Brien % x "
                              "700' BEGIN SELECT RAISE(ABORT, 'forced'); END"));
    const QStringList before = w.census();
    QStringList names;
    for (int i = 0; i < 900; ++i)
        names << eventName(i);
    importtest::TableSource source = eventTables(names);
    QString failure;
    EXPECT_FALSE(importtest::placeBpmnTables(*w.services().pConnection, window, source, failure));
    EXPECT_TRUE(failure.startsWith(QStringLiteral("No se pudo crear el objeto \"O'Brien \\ x 700\" (Id N700)")))
        << failure.toStdString();
    EXPECT_EQ(w.census(), before);
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID = 'M-REFUSED'")), 0);
    w.exec(QStringLiteral("DROP TRIGGER vimo_fail_name"));
}

INSTANTIATE_TEST_SUITE_P(Backends, BpmnCaptionNamesOn, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& pInfo) {
                             return pInfo.param ? std::string("MariaDB") : std::string("SQLite");
                         });
