// A complete new repository (tables, standard methodology, rules) read by the methodology.
#include "methodology/kClassMethodology.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kRepositoryFactory.h"
#include "support/TestEnv.h"
#include "util/kfgConvert.h"
#include "util/kLogRecorder.h"

#include <gtest/gtest.h>

// Builds a whole repository in a new temporary SQLite file, runs the seven load calls of one
// kClassMethodology over a single query, and then asks the filled object for counts, names,
// colours and defaults. Creation is asserted, since nothing below has data without it, while the
// loads are only expected, so one failing load does not hide the others. The lookups take no query
// and answer from what the loads left in the object, so they have to come last.
TEST(MethodologyNewRepository, LoadsTheStandardMethodology)
{
    AdoConnection connection;
    connection.cSetDriver(AdoDriver::SQLite);
    connection.cSetServer(vimotest::newTempDir() + QStringLiteral("/repository.mdb"));
    QString error;
    ASSERT_TRUE(kfgCreateRepository(connection, &error, QStringLiteral("test-admin"))) << error.toStdString();
    AdoQuery query(&connection);
    kClassMethodology method;
    // Created after the repository, so the recorder holds only texts written while loading.
    kLogRecorder log;
    EXPECT_TRUE(method.cLoadDimensionTypes(&query));
    EXPECT_TRUE(method.cLoadModelTypes(&query));
    EXPECT_TRUE(method.cLoadObjectTypes(&query));
    EXPECT_TRUE(method.cLoadObjectTypeAlternatives(&query));
    EXPECT_TRUE(method.cLoadConnectorTypes(&query));
    EXPECT_TRUE(method.cLoadModelObjectRules(&query));
    EXPECT_TRUE(method.cLoadModelConnectorRules(&query));
    EXPECT_TRUE(log.cTexts(eLogHook::Error).isEmpty()) << log.cAllTexts().join(u'|').toStdString();

    EXPECT_EQ(method.Quant_dbModelObject, 808);
    EXPECT_EQ(method.Quant_dbModelConnector, 4284);
    EXPECT_GT(method.Quant_dbModelType, 0);
    EXPECT_GT(method.Quant_dbObjectType, 0);
    EXPECT_GT(method.Quant_dbConnectorType, 0);
    EXPECT_TRUE(method.cModDataExists(10));
    EXPECT_EQ(method.cModDataName(10), QStringLiteral("Processos VAC (Nível 1)"));
    // A new repository stores the "VIMO Neo" colours and flags of every type.
    const struct { int code; TColor fill, border, head; bool shadow, raised; } colours[] = {
        {10, kfgRGB(200, 225, 255), kfgRGB(110, 125, 140), -1, true, true},   // process
        {22, kfgRGB(250, 240, 110), kfgRGB(200, 155, 10), -1, true, true},    // person
        {146, kfgRGB(245, 245, 245), kfgRGB(64, 64, 64), kfgRGB(210, 210, 210), false, true},  // lane
        {200, kfgRGB(220, 220, 220), kfgRGB(60, 60, 60), kfgRGB(230, 230, 230), false, true},  // perspective
    };
    for (const auto& c : colours) {
        EXPECT_EQ(method.cObjDataDefaultColor(c.code), c.fill) << c.code;
        EXPECT_EQ(method.cObjDataBorderColor(c.code), c.border) << c.code;
        // A head of -1 means that no lane head is checked, as for codes 10 and 22.
        if (c.head >= 0) {
            EXPECT_EQ(method.cObjDataColorLaneHead(c.code), c.head) << c.code;
        }
        EXPECT_EQ(method.cObjDataDrawShadow(c.code), c.shadow) << c.code;
        EXPECT_EQ(method.cObjDataDraw3D(c.code), c.raised) << c.code;
    }
    EXPECT_EQ(method.cObjDataDefaultName(10, true), QStringLiteral("Processo"));
    // 288 by 112 shows that the stored row was read: a methodology with nothing loaded answers 256
    // by 96 for type 10.
    EXPECT_EQ(method.cObjDataDefaultSize(10), QPoint(288, 112));
    EXPECT_EQ(method.cModCxnDefaultType(21, 23, 131), 19);
}
