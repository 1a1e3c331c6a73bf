#pragma once

// What the import dialog tests share: the exchange tests' main window on a real repository
// (SQLite or the MariaDB test server) with the administrator, an empty model opened through the
// main window, the reader's tables filled by hand, and the import run as the user runs it: the
// ribbon button, the file chosen in the open dialog, the big import button.

#include "maintenance/ExchangeWorld.h"

#include "editor/TfrmModel.h"
#include "imports/FormImportBPMN.h"
#include "imports/FormImportXPDL.h"
#include "imports/kClassXPDLImport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

namespace importtest {

// A node of the XPDL reader's tables.
struct Node
{
    const char* Id;
    const char* Name;
    int Kind;
    int ObjectType;
    int X, Y, Width, Height;
    int ObjOccType = 0;
};

struct Link
{
    const char* Id;
    const char* From;
    const char* To;
    const char* Name = "";
};

// A lane at 100, 200, 600 x 150, a pool that received it, and the nodes and links given.
inline void fillTables(kClassXPDLImport& pReader, const std::vector<Node>& pNodes, const std::vector<Link>& pLinks,
                       bool pWithLane = true)
{
    pReader.QuantPools = pReader.QuantLanes = pReader.QuantNodes = pReader.QuantConnections = 0;
    pReader.QuantTasks = pReader.QuantGateways = pReader.QuantEvents = pReader.QuantArtifacts = 0;
    pReader.QuantTransitions = pReader.QuantAssociations = pReader.QuantMessageFlows = 0;
    kXPDLNode& pool = pReader.Pools[0];
    pool = kXPDLNode{};
    pool.Id = QStringLiteral("Pool-1");
    pool.Name = QStringLiteral("Empresa");
    pool.X = 10, pool.Y = 10, pool.Width = 800, pool.Height = 400;
    pool.ElementKind = 2, pool.ObjectType = 20, pool.ObjOccType = 146;
    pool.BoundaryVisible = false;
    pReader.QuantPools = 1;
    if (pWithLane) {
        kXPDLNode& lane = pReader.Lanes[0];
        lane = kXPDLNode{};
        lane.Id = QStringLiteral("Lane-1");
        lane.Name = QStringLiteral("Ventas");
        lane.X = 100, lane.Y = 200, lane.Width = 600, lane.Height = 150;
        lane.FillColor = int32_t(0xFF102030u);
        lane.ElementKind = 2, lane.ObjectType = 20, lane.ObjOccType = 146;
        pReader.QuantLanes = 1;
    }
    for (const Node& n : pNodes) {
        kXPDLNode& node = pReader.Nodes[size_t(pReader.QuantNodes++)];
        node = kXPDLNode{};
        node.Id = QLatin1String(n.Id);
        node.Name = QString::fromUtf8(n.Name);
        node.ElementKind = n.Kind;
        node.ObjectType = n.ObjectType;
        node.ObjOccType = n.ObjOccType;
        node.X = n.X, node.Y = n.Y, node.Width = n.Width, node.Height = n.Height;
        node.FillColor = -657665;
        pReader.QuantTasks += n.Kind == 3;
        pReader.QuantGateways += n.Kind == 4;
        pReader.QuantEvents += n.Kind == 5;
    }
    for (const Link& l : pLinks) {
        kXPDLConnection& link = pReader.Connections[size_t(pReader.QuantConnections++)];
        link = kXPDLConnection{};
        link.Id = QLatin1String(l.Id);
        link.From = QLatin1String(l.From);
        link.To = QLatin1String(l.To);
        link.Name = QString::fromUtf8(l.Name);
        link.OriginDock = 10;
        link.DestinyDock = 6;
        ++pReader.QuantTransitions;
    }
}

// A well-formed file for the XPDL dialog to open; the tables come from the test.
inline QString xpdlFile(const QString& pName = QStringLiteral("proceso.xpdl"))
{
    const QString path = QDir(vimotest::newTempDir()).filePath(pName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("xpdl file");
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Package xmlns=\"http://www.wfmc.org/2009/XPDL2.2\"/>\n");
    return path;
}

struct ImportWorld : exchangetest::ExchangeWorld
{
    explicit ImportWorld(bool pMariaDb = false) : ExchangeWorld(pMariaDb) {}

    // An empty model of the type, opened as the explorer opens it.
    TfrmModel* openEmpty(const char* pModel, int pType)
    {
        model(group, pModel, "Importado", pType);
        if (!mdi().FModelOpen(QLatin1String(pModel), false))
            throw std::runtime_error("model open");
        mdi().FUpdateActions();
        return mdi().FModelWindow();
    }

    // The project's objects repository group.
    QString repositoryGroup()
    {
        QString repository;
        kfgGetRepositoryID(q(), QStringLiteral("D1"), repository);
        return repository;
    }

    // Opens the dialog from the ribbon button of the action; the steps run on it while it shows.
    template <typename Dialog>
    bool throughRibbon(const char* pButton, std::function<void(Dialog*)> pSteps)
    {
        bool shown = false;
        vimotest::onModal<Dialog>(&mdi(), [&](Dialog* d) {
            shown = true;
            EXPECT_TRUE(vimotest::activate(d));
            pSteps(d);
            if (d->isVisible())
                QTest::keyClick(d, Qt::Key_Escape);
        });
        QToolButton* button = ribbonButton(QLatin1String(pButton));
        EXPECT_NE(button, nullptr);
        EXPECT_TRUE(button && button->isEnabled()) << pButton;
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        QTest::qWait(20);
        return shown;
    }

    // Chooses the file in the open dialog with the dialog's big button.
    static void chooseFile(TfrmImportModelFile* pDialog, const QString& pFile)
    {
        exchangetest::answerFileDialog(pDialog, pFile);
        QTest::mouseClick(pDialog->btnFilenameBig, Qt::LeftButton);
        EXPECT_TRUE(vimotest::activate(pDialog));
    }

    static void runImport(TfrmImportModelFile* pDialog)
    {
        ASSERT_TRUE(pDialog->actExecute->isEnabled());
        QTest::mouseClick(pDialog->btnExecuteBig, Qt::LeftButton);
    }

    // The XPDL dialog reads the tables the test gives it.
    TfrmImportXPDL* xpdlDialog(const std::vector<Node>& pNodes, const std::vector<Link>& pLinks, bool pWithLane = true)
    {
        TfrmImportXPDL* dialog = mdi().FImportXpdlDialog();
        dialog->OnReadTables = [pNodes, pLinks, pWithLane](kClassXPDLImport& pReader, QProgressBar*) {
            fillTables(pReader, pNodes, pLinks, pWithLane);
            return true;
        };
        return dialog;
    }

    // The occurrence rows of the model: type, x, y, width, height, lane size, object name.
    QStringList occurrences(const char* pModel)
    {
        return rows(QStringLiteral("SELECT o.ObjectOccType, o.PositionX, o.PositionY, o.SizeX, o.SizeY, o.SizeLane, "
                                   "d.Name FROM dbObjectOcc o, dbObject d WHERE o.ObjectID = d.ObjectID AND "
                                   "o.ModelID = '%1' ORDER BY o.ObjectOccType, d.Name")
                        .arg(QLatin1String(pModel)));
    }

    // The connector rows of the model: type, origin's name, destiny's name.
    QStringList connectors(const char* pModel)
    {
        return rows(QStringLiteral("SELECT c.ConnectorType, a.Name, b.Name FROM dbConnectorOcc x, dbConnector c, "
                                   "dbObject a, dbObject b WHERE x.ModelID = '%1' AND x.ConnectorID = c.ConnectorID "
                                   "AND c.ObjectIDOrigin = a.ObjectID AND c.ObjectIDDestiny = b.ObjectID "
                                   "ORDER BY a.Name, b.Name")
                        .arg(QLatin1String(pModel)));
    }
};

// The picture goes to the build folder, where a person looks at it.
inline QString picturePath(const QString& pName)
{
    return QDir::current().filePath(pName);
}

// Number of distinct colours inside the rectangle, a few pixels in from its border: one means
// nothing was drawn there.
inline int coloursInside(const QImage& pImage, const QRect& pRect)
{
    QHash<QRgb, int> colours;
    for (int y = pRect.top() + 4; y < pRect.bottom() - 4; ++y)
        for (int x = pRect.left() + 4; x < pRect.right() - 4; ++x)
            ++colours[pImage.pixel(x, y)];
    return int(colours.size());
}

}  // namespace importtest
