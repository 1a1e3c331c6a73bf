#pragma once

// The template builder's fixture: one new repository with the standard methodology per database,
// shared by the builder's tests (they only read it; a test that changes a methodology row puts
// it back through a MethodologyChange), and a readable listing of a filled template.

#include "support/ProjectWorld.h"
#include "support/QtPrintTo.h"
#include "platform/AdoTransaction.h"
#include "templates/kClassProjTemplate.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <map>
#include <memory>

namespace templatetest {

using vimotest::DbBackend;

inline std::map<DbBackend, std::unique_ptr<vimotest::ProjectWorld>>& sharedWorlds()
{
    static std::map<DbBackend, std::unique_ptr<vimotest::ProjectWorld>> worlds;
    return worlds;
}

// Frees the shared repositories once every test has run, while the application still exists.
struct SharedWorldsEnvironment : ::testing::Environment
{
    void TearDown() override { sharedWorlds().clear(); }
};

inline ::testing::Environment* const kSharedWorldsEnvironment =
    ::testing::AddGlobalTestEnvironment(new SharedWorldsEnvironment);

// Methodology rows changed for the life of the object, inside a transaction that is rolled back
// at its end, so the shared repository is the standard one again.
class MethodologyChange
{
public:
    MethodologyChange(vimotest::ProjectWorld& pWorld, const QString& pChange) : mTransaction(pWorld.connection())
    {
        pWorld.exec(pChange);
    }

private:
    AdoTransaction mTransaction;
};

class TemplateTest : public ::testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override
    {
        auto& slot = sharedWorlds()[GetParam()];
        if (!slot)
            slot = std::make_unique<vimotest::ProjectWorld>(GetParam());
        world = slot.get();
        ASSERT_TRUE(world->problem().isEmpty()) << world->problem().toStdString();
        tpl = std::make_unique<kClassProjTemplate>();
        tpl->cSetQuery(&world->Services.qryAux1);
    }

    QString modelTypeDescription(int pType)
    {
        return world->text(QStringLiteral("SELECT Description FROM dbModelType WHERE ModelType = ?"), {pType});
    }
    QString objectTypeDescription(int pType)
    {
        return world->text(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = ?"), {pType});
    }

    vimotest::ProjectWorld* world = nullptr;
    std::unique_ptr<kClassProjTemplate> tpl;
};

// The groups of the template as "name|create", up to GroupCount.
inline QStringList groupLines(const kClassProjTemplate& pTemplate)
{
    QStringList lines;
    for (int g = 0; g < pTemplate.GroupCount && g < TEMPLATE_MAX_GROUPS; ++g)
        lines << pTemplate.GroupName[g] + (pTemplate.GroupCreate[g] ? QStringLiteral("|1") : QStringLiteral("|0"));
    return lines;
}

// The models of a group as "name|type|create".
inline QStringList modelLines(const kClassProjTemplate& pTemplate, int pGroup)
{
    QStringList lines;
    for (int m = 0; m < pTemplate.ModelCount[pGroup] && m < TEMPLATE_MAX_MODELS; ++m)
        lines << QStringLiteral("%1|%2|%3")
                     .arg(pTemplate.ModelName[pGroup][m])
                     .arg(pTemplate.ModelType[pGroup][m])
                     .arg(pTemplate.ModelCreate[pGroup][m] ? 1 : 0);
    return lines;
}

// The objects of a model as "name|description|identifier|type|occurrence type|sub-level type".
inline QStringList objectLines(const kClassProjTemplate& pTemplate, int pGroup, int pModel)
{
    QStringList lines;
    for (int k = 0; k < pTemplate.ObjectCount[pGroup][pModel] && k < TEMPLATE_MAX_OBJECTS; ++k)
        lines << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(pTemplate.ObjectName[pGroup][pModel][k], pTemplate.ObjectDescription[pGroup][pModel][k],
                          pTemplate.ObjectIdentifier[pGroup][pModel][k])
                     .arg(pTemplate.ObjectType[pGroup][pModel][k])
                     .arg(pTemplate.ObjectOccType[pGroup][pModel][k])
                     .arg(pTemplate.ObjectSubModelType[pGroup][pModel][k]);
    return lines;
}

}  // namespace templatetest
