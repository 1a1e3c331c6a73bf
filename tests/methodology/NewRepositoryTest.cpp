// A complete new repository (tables, standard methodology, rules) read by the methodology.
#include "methodology/kClassMethodology.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kRepositoryFactory.h"
#include "support/TestEnv.h"
#include "util/kfgConvert.h"
#include "util/kLogRecorder.h"

#include <gtest/gtest.h>

TEST(MethodologyNewRepository, LoadsTheStandardMethodology)
{
    AdoConnection connection;
    connection.cSetDriver(AdoDriver::SQLite);
    connection.cSetServer(vimotest::newTempDir() + QStringLiteral("/repository.mdb"));
    QString error;
    ASSERT_TRUE(kfgCreateRepository(connection, &error, QStringLiteral("test-admin"))) << error.toStdString();
    AdoQuery query(&connection);
    kClassMethodology method;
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
    // The standard types carry their colour as red, green and blue parts only.
    EXPECT_EQ(method.cObjDataDefaultColor(10), kfgRGB(102, 255, 153));
    EXPECT_EQ(method.cObjDataDefaultColor(22), kfgRGB(204, 204, 0));
    EXPECT_EQ(method.cObjDataDefaultName(10, true), QStringLiteral("Processo"));
    EXPECT_EQ(method.cObjDataDefaultSize(10), QPoint(288, 112));
    EXPECT_EQ(method.cModCxnDefaultType(21, 23, 131), 19);
}
