// Spreadsheet rows pasted by two users at once on one MariaDB repository, each into a model of
// his own group of one project, as occurrences of the project's objects of that name or as new
// ones: the import looks the names up and creates what it does not find. Run at once, the
// imports must leave what they leave one after another; another project whose objects have the
// same names keeps every row.
#include "editor/TfrmModel.h"
#include "excelimport/FormImportExcel.h"
#include "support/ProjectWorld.h"
#include "support/TeamCheck.h"
#include "support/TeamWindow.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QRadioButton>

namespace {

using vimotest::ProjectWorld;
using vimotest::TeamCheck;

constexpr int kTeamExcelModelType = 150;

// The first object type the model type offers whose names are unique in a project and whose
// objects the model may create.
int teamExcelType(const kClassMethodology& pMethodology)
{
    std::vector<qint32> types, occTypes;
    qint32 count = 0;
    pMethodology.cModObjListTypes(kTeamExcelModelType, types, occTypes, count, true, true);
    for (qint32 i = 0; i < count; ++i) {
        const int type = types[size_t(i)];
        if (type == occTypes[size_t(i)] && type != 80 && pMethodology.cObjDataNameUniqueness(type)
            && pMethodology.cModObjCanCreateDef(kTeamExcelModelType, type))
            return type;
    }
    return 0;
}

TEST(TeamExcel, RowsIntoModelsOfTwoGroupsOfOneProject)
{
    ProjectWorld world(vimotest::DbBackend::MariaDB);
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    kClassMethodology methodology;
    AdoQuery* query = &world.Services.qryMethod;
    ASSERT_TRUE(methodology.cLoadObjectTypes(query) && methodology.cLoadModelObjectRules(query));
    const int type = teamExcelType(methodology);
    ASSERT_NE(type, 0);
    QStringList ana, bea;
    QString other;
    world.bulk([&] {
        const QString project = world.project(QStringLiteral("Alfa"));
        // "Cliente" is in the project; "Ventas" is not.
        const QString client = world.object(world.repository(project), QStringLiteral("Cliente"));
        world.exec(QStringLiteral("UPDATE dbObject SET ObjectType = ? WHERE ObjectID = ?"), {type, client});
        for (QStringList* member : {&ana, &bea}) {
            const QString group = world.group(project, member == &ana ? QStringLiteral("Norte") : QStringLiteral("Sur"));
            const QString model = world.model(group, QString(), 1, QStringLiteral("Excel"));
            world.exec(QStringLiteral("UPDATE dbModel SET ModelType = ? WHERE ModelID = ?"), {kTeamExcelModelType, model});
            *member = {project, group, model, QString::number(type)};
        }
        other = world.project(QStringLiteral("Beta"));
        for (const QString& name : {QStringLiteral("Cliente"), QStringLiteral("Ventas")}) {
            const QString twin = world.object(world.repository(other), name);
            world.exec(QStringLiteral("UPDATE dbObject SET ObjectType = ? WHERE ObjectID = ?"), {type, twin});
        }
    });
    TeamCheck check = vimotest::teamCheckOf(QStringLiteral("TeamExcel.DISABLED_Member"), world.connection().DatabaseName(),
                                            vimotest::teamPair(QStringLiteral("objects"), ana, bea),
                                            QStringLiteral("imported 1"));
    check.UntouchedProjects = {other};
    vimotest::expectTeamSerialisable(check);
}

// One user's paste of three rows into the open model as occurrences of the objects of their
// names (new objects where there are none), the dialog prepared as the main window's command
// prepares it; the window saved and closed after it. Its outcome is what the import left.
TEST(TeamExcel, DISABLED_Member)
{
    const vimotest::TeamTask task = vimotest::teamTask();
    if (!task.Valid)
        return;
    vimotest::TeamWindow team(task);
    ASSERT_TRUE(team.problem().isEmpty()) << team.problem().toStdString() << team.Messages.shown().join(u'|').toStdString();
    TfrmMDI& window = team.Window;
    TfrmModel* model = window.FModelWindow();
    TfrmImportExcel* dialog = window.FImportExcelDialog();
    dialog->pModelWindow = model;
    dialog->FormShowFor(model->ModelType, &window.Services.Methodology, 0);
    int index = -1;
    for (int i = 0; i < dialog->ObjectTypeCount; ++i)
        if (dialog->ObjectTypes[size_t(i)] == task.Member.Arguments.value(3).toInt())
            index = i;
    ASSERT_GE(index, 0);
    dialog->cboObject->setCurrentIndex(index);
    QGuiApplication::clipboard()->setText(QStringLiteral("Name\nVentas\nCliente\nCompras\n"));
    dialog->actObjectReadExecute();
    dialog->rdbObjOccCreate->setChecked(true);
    vimotest::teamStart();
    dialog->actObjectImportExecute();
    const int placed = int(window.FModelWindow()->cObjects().size());
    const bool closed = window.FModelSaveClose(window.FModelWindow(), true);
    vimotest::teamReport(QStringLiteral("imported %1, placed %2, closed %3, messages %4")
                             .arg(team.Messages.shown().isEmpty())
                             .arg(placed)
                             .arg(closed)
                             .arg(team.Messages.shown().join(QLatin1Char('|'))));
}

}  // namespace
