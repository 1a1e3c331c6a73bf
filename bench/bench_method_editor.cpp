// The methodology editor on an SQLite repository whose methodology offers 222 object types:
// opening it (the read, the tree and the 202 pictures) and saving all 222 types with every type
// renamed, objects and models following.
#include "BenchModelWorld.h"

#include "app/FormMDI.h"
#include "methodeditor/FormMethodObject.h"
#include "util/kMessageWindows.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>
#include "BenchMain.h"

namespace {

struct BenchEditorWorld
{
    QTemporaryDir Folder;
    std::unique_ptr<TfrmMDI> Window;
    TfrmMethodObject* Editor = nullptr;
    bool Ready = false;

    BenchEditorWorld()
    {
        Window = std::make_unique<TfrmMDI>();
        kClassMainServices& services = Window->Services;
        if (!benchFillRepository(services, Folder.path(), 200, 100) || !Window->FQueriesAttach())
            return;
        services.CertifyUser.pQuery = &services.qryAux2;
        services.CurrentUserID = kAdministratorID;
        // More offered types, each with a rule of the BPMN model type, until the editor holds 222.
        AdoQuery q(services.pConnection);
        const auto run = [&q](const QString& pSql) {
            q.SetSQL(pSql);
            q.ExecSQL();
        };
        q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM dbObjectType WHERE ObjectType IN (SELECT ObjectType FROM dbModelObject)"
                                " OR ObjectType IN (SELECT ObjOccType FROM dbModelObject)"));
        q.Open();
        const int offered = q.Fields(0)->AsInteger();
        q.Close();
        for (int i = 0; offered + i < TfrmMethodObject::ObjTypeMax + 5; ++i) {
            const QString code = QString::number(400 + i);
            run(QStringLiteral("INSERT INTO dbObjectType (ObjectType, Description, DimensionType, ListPosition, SizeX, SizeY)"
                               " VALUES (%1, 'Tipo %1', 10, %1, 192, 112)").arg(code));
            run(QStringLiteral("INSERT INTO dbModelObject (ModelType, ListPosition, ObjectType, AvailableOnToolbar,"
                               " CanCreateObjectDef) VALUES (150, %1, %1, 1, 1)").arg(code));
        }
        Window->FMethodologyLoad(&services.qryMethod);
        Window->resize(1400, 900);
        Window->show();
        Editor = new TfrmMethodObject(Window.get());
        frmMethodObject = Editor;
        Ready = true;
    }

    ~BenchEditorWorld()
    {
        Window->ConfirmOnClose = false;
        Window.reset();
        kfgSetMainServices(nullptr);
    }
};

void BM_MethodEditorOpen(benchmark::State& pState)
{
    BenchEditorWorld world;
    if (!world.Ready) {
        vimoBenchFail(pState, "repository not made");
        return;
    }
    TfrmMethodObject& editor = *world.Editor;
    for (auto _ : pState) {
        // A showing with the pictures to be drawn: the read, the tree of 222 types, 202 pictures.
        editor.IconsRenderPending = true;
        editor.show();
        QApplication::processEvents();
        pState.PauseTiming();
        if (editor.ObjTypeCount != TfrmMethodObject::ObjTypeMax || editor.imgTree.size() != 202) {
            vimoBenchFail(pState, "the editor did not hold 222 types and 202 pictures");
            return;
        }
        editor.hide();
        pState.ResumeTiming();
    }
}

BENCHMARK(BM_MethodEditorOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MethodEditorSaveAll(benchmark::State& pState)
{
    BenchEditorWorld world;
    if (!world.Ready) {
        vimoBenchFail(pState, "repository not made");
        return;
    }
    TfrmMethodObject& editor = *world.Editor;
    editor.show();
    QApplication::processEvents();
    int round = 0;
    for (auto _ : pState) {
        pState.PauseTiming();
        // Every type gets a new name; its objects and models bear the one before.
        ++round;
        for (int i = 0; i < editor.ObjTypeCount; ++i) {
            ObjTypeRecord& r = editor.ObjType[size_t(i)];
            r.DescriptionShown = r.Description;
            r.Description = QStringLiteral("Tipo %1 (%2)").arg(r.ObjectType).arg(round);
        }
        pState.ResumeTiming();
        if (!editor.FSaveAndRename()) {
            vimoBenchFail(pState, "save refused");
            return;
        }
    }
    editor.hide();
}

BENCHMARK(BM_MethodEditorSaveAll)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
