#pragma once

#include "support/ProjectWorld.h"
#include "support/RecordedMessages.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <memory>

class TfrmExportManualWelbo;

namespace welbotest {

// A repository with what the Welbo manual reads, written with real ids: models, objects with any
// of their columns, occurrences and connectors placed in a model. The message window is a
// recorder, so a test sees every message shown.
class WelboRepository : public vimotest::ProjectWorld
{
public:
    explicit WelboRepository(vimotest::DbBackend pBackend);
    ~WelboRepository();

    QString addModel(const QString& pName, const QString& pParent = QString(), const QString& pId = QString());
    // An object of the type with its name and the further columns given (column, value).
    QString addObject(int pType, const QString& pName, const QList<QPair<QString, QVariant>>& pColumns = {});
    // A new occurrence of the object in the model; the first one is the one relate() joins.
    QString place(const QString& pObject, const QString& pModel, int pOccType = 0, int pX = 10, int pY = 10);
    // A connector of the type with an occurrence in the model (both ends placed there if they are not).
    QString relate(int pType, const QString& pFrom, const QString& pTo, const QString& pModel);
    // Loads the object types into the services' methodology.
    void loadMethodology();
    // Renames a table, so that every statement that names it fails.
    void renameTable(const QString& pTable, const QString& pNewName);

    QString projectId, groupId;
    vimotest::RecordedMessages messages;

private:
    QString FOccurrenceIn(const QString& pObject, const QString& pModel);
    QHash<QString, QString> mFirstOcc;
};

// The world of the manual's tables: a subprocess with its parent process and its process object,
// the targets of that object, and allocated models holding every section's objects.
struct WelboWorld : WelboRepository
{
    explicit WelboWorld(vimotest::DbBackend pBackend);

    QString parent, sub, alloc1, alloc2, allocQuote, processObject;
    // Subprocesses for the control texts: two free texts only, and none with a process object.
    QString subTwoTexts, subNoProcess;
    // Revisions of blanks only, and a name and revision that hold path characters.
    QString subBlankRevision, subHostile;
    // A subprocess whose allocated model has outputs but no inputs.
    QString subOutputsOnly;
    // Activity order: the same four steps in a model without and with a horizontal lane.
    QString orderedByY, orderedByX;
};

// A test on both databases: the world, and the dialog on its subprocess.
class WelboDialogTest : public ::testing::TestWithParam<vimotest::DbBackend>
{
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<WelboWorld> world;
    std::unique_ptr<TfrmExportManualWelbo> dialog;
};

}  // namespace welbotest
