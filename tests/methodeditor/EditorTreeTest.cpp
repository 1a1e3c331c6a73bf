// The object-type tree of the methodology editor: which types it offers, in which order, the
// four levels under each dimension, and the recoloured dimension pictures.
#include "EditorWorld.h"

#include "util/kLogRecorder.h"
#include "util/kfgSystem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTreeWidget>

using namespace methodtest;

namespace {

int subtreeSize(const QTreeWidgetItem* pNode)
{
    int n = 1;
    for (int i = 0; i < pNode->childCount(); ++i)
        n += subtreeSize(pNode->child(i));
    return n;
}

// The offered types, independent of the editor: used by a model-object rule as object type, or
// only as its occurrence type, and with a dimension row.
const char* const kOfferedSql =
    "SELECT DT.ListPosition, DT.Description, OT.ObjectType FROM dbObjectType OT, dbDimensionType DT"
    " WHERE DT.DimensionType = OT.DimensionType AND (OT.ObjectType IN (SELECT ObjectType FROM dbModelObject)"
    " OR OT.ObjectType IN (SELECT ObjOccType FROM dbModelObject WHERE ObjOccType IS NOT NULL))"
    " ORDER BY DT.ListPosition, DT.Description, OT.ListPosition";

}  // namespace

TEST(EditorTree, OffersTheRuleTypesByDimensionWithTheirFourLevels)
{
    EditorWorld world(Backend::SQLite);
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    // Custom properties as a person would have left them: a label with values, a value list
    // without a label, a label alone, the first slot of the upper columns.
    world.exec(QStringLiteral("UPDATE dbObjectType SET FreeText01Label = 'Riesgo', FreeText01Combo = 'Alto;Bajo',"
                              " FreeText02Label = NULL, FreeText02Combo = 'x;y', FreeText10Label = NULL,"
                              " FreeText21Label = 'Extra', FreeText21Combo = NULL, FreeValue01Label = 'Costo',"
                              " FreeValue01Combo = NULL, FreeValue02Label = NULL WHERE ObjectType = 190"));
    // A type that no rule mentions, and one that a rule mentions only as its occurrence type.
    const int unused = world.count(QStringLiteral("SELECT MIN(ObjectType) FROM dbObjectType WHERE ObjectType NOT IN"
                                                  " (SELECT ObjectType FROM dbModelObject) AND ObjectType NOT IN (SELECT"
                                                  " ObjOccType FROM dbModelObject WHERE ObjOccType IS NOT NULL)"));
    ASSERT_GT(unused, 0);
    world.exec(QStringLiteral("DELETE FROM dbModelObject WHERE ObjectType = 160"));
    world.exec(QStringLiteral("UPDATE dbModelObject SET ObjOccType = 160 WHERE ObjectType = 161"));
    const QList<QStringList> offered = world.rows(QLatin1String(kOfferedSql));
    ASSERT_GT(offered.size(), 100);

    bool checked = false;
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        QTreeWidget* tree = pEditor.treObject;
        const int count = std::min<int>(int(offered.size()), TfrmMethodObject::ObjTypeMax);
        ASSERT_EQ(pEditor.ObjTypeCount, count);

        // One root per dimension in list order; each record under its dimension's root.
        QStringList roots;
        for (int i = 0; i < count; ++i) {
            const QString caption = offered[i][0] + QStringLiteral(". ") + offered[i][1];
            if (roots.isEmpty() || roots.last() != caption)
                roots << caption;
            EXPECT_EQ(pEditor.ObjType[size_t(i)].ObjectType, offered[i][2].toInt()) << i;
        }
        ASSERT_EQ(tree->topLevelItemCount(), roots.size());
        for (int r = 0; r < roots.size(); ++r)
            EXPECT_EQ(tree->topLevelItem(r)->text(0), roots[r]) << r;
        EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));

        EXPECT_GE(EditorWorld::record(pEditor, 160), 0) << "an occurrence-only type is offered";
        EXPECT_LT(EditorWorld::record(pEditor, unused), 0) << "a type without a rule is not offered";

        // 78 nodes per type, 79 for pools and lanes (two colour lines, head first).
        bool sawLane = false;
        for (int i = 0; i < count; ++i) {
            const ObjTypeRecord& r = pEditor.ObjType[size_t(i)];
            QTreeWidgetItem* node = pEditor.ObjTypeNode[size_t(i)];
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->parent()->text(0), r.DimensionCaption);
            const bool lane = kfgIsPoolOrLane(r.ObjectType);
            EXPECT_EQ(subtreeSize(node), lane ? 79 : 78) << r.ObjectType;
            ASSERT_EQ(node->childCount(), 3);
            EXPECT_EQ(node->child(0)->text(0), QStringLiteral("Características"));
            EXPECT_EQ(node->child(1)->text(0), QStringLiteral("Propiedades Texto"));
            EXPECT_EQ(node->child(2)->text(0), QStringLiteral("Propiedades Numéricas"));
            if (lane && !sawLane) {
                sawLane = true;
                QTreeWidgetItem* group = node->child(0);
                EXPECT_TRUE(group->child(2)->text(0).startsWith(QStringLiteral("Color del objeto - Cabeza: RGB(")));
                EXPECT_TRUE(group->child(3)->text(0).startsWith(QStringLiteral("Color del objeto - Cuerpo: RGB(")));
                EXPECT_TRUE(group->child(4)->text(0).startsWith(QStringLiteral("Color del borde: RGB(")));
            }
        }
        EXPECT_TRUE(sawLane);

        QTreeWidgetItem* task = EditorWorld::typeNode(pEditor, 190);
        ASSERT_NE(task, nullptr);
        const int rec = EditorWorld::record(pEditor, 190);
        const ObjTypeRecord& r = pEditor.ObjType[size_t(rec)];
        QTreeWidgetItem* items = task->child(0);
        EXPECT_EQ(items->child(0)->text(0), QStringLiteral("Longitud: %1").arg(r.SizeX));
        EXPECT_EQ(items->child(1)->text(0), QStringLiteral("Altura: %1").arg(r.SizeY));
        EXPECT_EQ(items->child(2)->text(0), QStringLiteral("Color del objeto: RGB(%1, %2, %3)")
                                                .arg(r.Color & 0xFF).arg((r.Color >> 8) & 0xFF).arg((r.Color >> 16) & 0xFF));
        EXPECT_EQ(items->child(4)->text(0), QStringLiteral("Garantizar nombre único"));
        EXPECT_EQ(TfrmMethodObject::FNodeImage(items->child(4)), r.NameUniqueness ? 8 : 9);
        EXPECT_EQ(items->child(12)->text(0), QStringLiteral("Stencil Visio: ") + r.VisioStencilName);
        const struct
        {
            int group, slot;
            const char* text;
            int image;
        } lines[] = {{1, 0, "Riesgo / Alto;Bajo", 8}, {1, 1, "NO DEFINIDA", 9}, {1, 9, "NO DEFINIDA", 9},
                     {1, 10, "Extra", 8},           {2, 0, "Costo", 8},         {2, 1, "NO DEFINIDA", 9}};
        for (const auto& line : lines) {
            QTreeWidgetItem* node = task->child(line.group)->child(line.slot);
            EXPECT_EQ(node->text(0).toStdString(), line.text) << line.group << "/" << line.slot;
            EXPECT_EQ(TfrmMethodObject::FNodeImage(node), line.image);
        }
        EXPECT_FALSE(pEditor.actObjects_CustomProperty_Edit->isEnabled());
        EXPECT_FALSE(pEditor.actObjects_CustomProperty_Delete->isEnabled());

        // The objects page as a person sees it, a task opened up.
        tree->collapseAll();
        task->setExpanded(true);
        task->child(0)->setExpanded(true);
        tree->scrollToItem(task);
        const QImage shot = QImage(EditorWorld::grab(&pEditor, QStringLiteral("method_editor_tree")));
        ASSERT_FALSE(shot.isNull());

        // The 13 recoloured dimension pictures: a 30 x 30 drawing from column and row 1 of the
        // 48 x 32 cell, lit towards the bottom, its rim one darker colour.
        ASSERT_EQ(pEditor.imgTree.size(), 202);
        for (int j = 11; j <= 23; ++j) {
            SCOPED_TRACE(j);
            const QImage cell = pEditor.imgTree[j].toImage().convertToFormat(QImage::Format_ARGB32);
            cell.save(QDir::current().filePath(QStringLiteral("method_dimension_%1.png").arg(j)));
            ASSERT_EQ(cell.size(), QSize(48, 32));
            int outside = 0, inside = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 48; ++x) {
                    const bool in = x >= 1 && x <= 30 && y >= 1 && y <= 30;
                    if (qAlpha(cell.pixel(x, y)) != 0)
                        (in ? inside : outside) += 1;
                }
            EXPECT_EQ(outside, 0);
            EXPECT_GT(inside, 200);
            // The drawing fills the surface: ink in its first and last rows and columns.
            int top = 0, bottom = 0, left = 0, right = 0;
            for (int i = 1; i <= 30; ++i) {
                top += qAlpha(cell.pixel(i, 1)) > 0;
                bottom += qAlpha(cell.pixel(i, 30)) > 0;
                left += qAlpha(cell.pixel(1, i)) > 0;
                right += qAlpha(cell.pixel(30, i)) > 0;
            }
            EXPECT_GT(top + bottom, 0);
            EXPECT_GT(left + right, 0);
            // Down the middle column, the opaque pixels that are not rim get lighter downwards.
            QList<int> sums;
            for (int y = 1; y <= 30; ++y) {
                const QRgb p = cell.pixel(16, y);
                if (qAlpha(p) == 255)
                    sums << qRed(p) + qGreen(p) + qBlue(p);
            }
            ASSERT_GE(sums.size(), 8);
            const int lighter = *std::max_element(sums.begin() + sums.size() / 2, sums.end());
            const int darker = *std::min_element(sums.begin(), sums.begin() + sums.size() / 2);
            EXPECT_GT(lighter, darker);
        }
        checked = true;
    }));
    EXPECT_TRUE(checked);
}

// A read that fails (the dimensions' table is gone) shows nothing to the user, logs its text and
// leaves the records and the tree of the earlier showing as they were.
TEST(EditorTree, FailedReadKeepsTheEarlierRecordsAndTree)
{
    EditorWorld world(Backend::SQLite);
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    int countBefore = 0;
    QStringList rootsBefore;
    int nodesBefore = 0;
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        countBefore = pEditor.ObjTypeCount;
        for (int i = 0; i < pEditor.treObject->topLevelItemCount(); ++i) {
            rootsBefore << pEditor.treObject->topLevelItem(i)->text(0);
            nodesBefore += subtreeSize(pEditor.treObject->topLevelItem(i));
        }
    }));
    ASSERT_GT(countBefore, 0);
    world.exec(QStringLiteral("ALTER TABLE dbDimensionType RENAME TO dbDimensionGone"));
    kLogRecorder log;
    world.messages.texts.clear();
    world.plainMessages.clear();
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        EXPECT_EQ(pEditor.ObjTypeCount, countBefore);
        QStringList roots;
        int nodes = 0;
        for (int i = 0; i < pEditor.treObject->topLevelItemCount(); ++i) {
            roots << pEditor.treObject->topLevelItem(i)->text(0);
            nodes += subtreeSize(pEditor.treObject->topLevelItem(i));
        }
        EXPECT_EQ(roots, rootsBefore);
        EXPECT_EQ(nodes, nodesBefore);
        EXPECT_FALSE(pEditor.actObjects_Methodology_Save->isEnabled());
        // Back before the main window reads its methodology again at the close.
        world.exec(QStringLiteral("ALTER TABLE dbDimensionGone RENAME TO dbDimensionType"));
    }));
    EXPECT_TRUE(log.cContains(eLogHook::Error, QStringLiteral("Error on try to read the Methodology from Database")));
    EXPECT_TRUE(world.messages.texts.isEmpty());
    EXPECT_TRUE(world.plainMessages.isEmpty());
}
