// TfrmMethodObject: saving the object types and renaming the objects and models of renamed types.
#include "methodeditor/FormMethodObject.h"

#include "platform/AdoError.h"
#include "platform/AdoParam.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"
#include "util/kfgSystem.h"
#include "util/kfgText.h"

#include <QAction>
#include <QCoreApplication>

namespace {

// A text as the statements store it: NULL for an empty text, otherwise trimmed, runs of blanks
// collapsed, tabs made blanks and quotes deleted (bound, so a trailing "\" stays a character).
QVariant methodSqlText(const QString& pText)
{
    if (pText.isEmpty())
        return QVariant(QMetaType::fromType<QString>());
    return kfgRemoveQuotes(pText);
}

// A text as the save writes it: one the user left as it was read goes back as it was read, NULL
// and all; only a changed text is cleaned. Cleaning every text would take quotes, tabs and
// double blanks from the types nobody touched.
QVariant methodSaveText(const QString& pText, const QString& pRead)
{
    if (kfgTextUnchanged(pText, pRead))
        return pRead.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(pRead);
    return methodSqlText(pText);
}

struct MethodSaveRefused
{
    QString Reason;
};

// Runs one statement; the rows it changed. A refusal of the database stops the unit of work, with
// its words (a rule's own refusal says what it refuses); a statement the user gave up in its wait,
// with that alone.
int methodExec(AdoQuery& pQuery)
{
    try {
        pQuery.ExecSQL();
        return pQuery.RowsAffected();
    } catch (const AdoError& error) {
        throw MethodSaveRefused{kfgCommandGivenUp(error) ? kfgCommandStopReason(error) : error.message()};
    }
}

QString methodMainColumnsSql(bool pWithHead)
{
    QStringList columns = {QStringLiteral("Description"), QStringLiteral("SizeX"), QStringLiteral("SizeY"),
                           QStringLiteral("ColorR"),      QStringLiteral("ColorG"), QStringLiteral("ColorB"),
                           QStringLiteral("Color")};
    // Head-band colours belong to pools and lanes; other types keep what the table holds.
    if (pWithHead)
        columns << QStringLiteral("ColorLaneHead");
    columns << QStringLiteral("BorderColor") << QStringLiteral("NameUniqueness") << QStringLiteral("NameAutobreak")
            << QStringLiteral("DrawShadow") << QStringLiteral("Draw3D") << QStringLiteral("TabExecution")
            << QStringLiteral("TabTimes") << QStringLiteral("TabCosts") << QStringLiteral("TabLinks")
            << QStringLiteral("VisioStencilName") << QStringLiteral("VisioStencilAlternative");
    QStringList assignments;
    for (const QString& column : columns)
        assignments << column + QStringLiteral(" = :") + column;
    return QStringLiteral("UPDATE dbObjectType SET ") + assignments.join(QStringLiteral(", "))
           + QStringLiteral(" WHERE ObjectType = :ObjectType");
}

QString methodFreeColumnsSql(const QString& pFamily)
{
    QStringList assignments;
    for (int k = 0; k < ObjTypeRecord::FreeSlotCount; ++k)
        for (const char* part : {"Label", "Combo"}) {
            const QString column = pFamily + kfgFreeSlotNumber(k) + QLatin1String(part);
            assignments << column + QStringLiteral(" = :") + column;
        }
    return QStringLiteral("UPDATE dbObjectType SET ") + assignments.join(QStringLiteral(", "))
           + QStringLiteral(" WHERE ObjectType = :ObjectType");
}

void methodBind(AdoQuery& pQuery, const char* pName, const QVariant& pValue)
{
    pQuery.ParamByName(QLatin1String(pName))->SetValue(pValue);
}

// The free columns' values in the order of their assignments (label, then list of values, of
// each slot), then the key: bound by position, as 61 look-ups by name would cost more than the
// statement.
using FreeTexts = std::array<QString, ObjTypeRecord::FreeSlotCount>;

void methodBindFree(AdoQuery& pQuery, const FreeTexts& pLabels, const FreeTexts& pReadLabels, const FreeTexts& pCombos,
                    const FreeTexts& pReadCombos, int pObjectType)
{
    for (size_t k = 0; k < size_t(ObjTypeRecord::FreeSlotCount); ++k) {
        pQuery.Params(2 * int(k))->SetValue(methodSaveText(pLabels[k], pReadLabels[k]));
        pQuery.Params(2 * int(k) + 1)->SetValue(methodSaveText(pCombos[k], pReadCombos[k]));
    }
    pQuery.Params(2 * ObjTypeRecord::FreeSlotCount)->SetValue(pObjectType);
}

// The longest the window goes unpainted between two breaths of a save.
constexpr qint64 kMethodSaveBreathMs = 40;

}  // namespace

void TfrmMethodObject::FSaveBreath(int pRecord)
{
    if (pRecord > 0 && SaveBreathClock.isValid() && SaveBreathClock.elapsed() < kMethodSaveBreathMs)
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    SaveBreathClock.start();
}

bool TfrmMethodObject::FSaveObjectTypes()
{
    Progress.cStart(TextObjWrite, ObjTypeCount);
    bool ok = true;
    try {
        if (!pQueryMain)
            throw MethodSaveRefused{QStringLiteral("no query")};
        // One statement object per statement, each prepared once for all the records.
        AdoQuery mainWithHead(pQueryMain->Connection()), mainPlain(pQueryMain->Connection()),
            freeText(pQueryMain->Connection()), freeValue(pQueryMain->Connection());
        mainWithHead.SetSQL(methodMainColumnsSql(true));
        mainPlain.SetSQL(methodMainColumnsSql(false));
        freeText.SetSQL(methodFreeColumnsSql(QStringLiteral("FreeText")));
        freeValue.SetSQL(methodFreeColumnsSql(QStringLiteral("FreeValue")));
        for (int i = 0; i < ObjTypeCount; ++i) {
            const ObjTypeRecord& r = ObjType[size_t(i)];
            const ObjTypeRecord& read = ObjTypeRead[size_t(i)];
            const bool withHead = kfgIsPoolOrLane(r.ObjectType);
            AdoQuery& q = withHead ? mainWithHead : mainPlain;
            methodBind(q, "Description", methodSaveText(r.Description, read.Description));
            methodBind(q, "SizeX", r.SizeX);
            methodBind(q, "SizeY", r.SizeY);
            methodBind(q, "ColorR", r.ColorR);
            methodBind(q, "ColorG", r.ColorG);
            methodBind(q, "ColorB", r.ColorB);
            methodBind(q, "Color", r.Color);
            if (withHead)
                methodBind(q, "ColorLaneHead", r.ColorLaneHead);
            methodBind(q, "BorderColor", r.BorderColor);
            methodBind(q, "NameUniqueness", r.NameUniqueness);
            methodBind(q, "NameAutobreak", r.NameAutobreak);
            methodBind(q, "DrawShadow", r.DrawShadow);
            methodBind(q, "Draw3D", r.Draw3D);
            methodBind(q, "TabExecution", r.TabExecution);
            methodBind(q, "TabTimes", r.TabTimes);
            methodBind(q, "TabCosts", r.TabCosts);
            methodBind(q, "TabLinks", r.TabLinks);
            methodBind(q, "VisioStencilName", methodSaveText(r.VisioStencilName, read.VisioStencilName));
            methodBind(q, "VisioStencilAlternative",
                       methodSaveText(r.VisioStencilAlternative, read.VisioStencilAlternative));
            methodBind(q, "ObjectType", r.ObjectType);
            // A type whose row has gone is passed by; only the diagnostic hook hears of it.
            if (methodExec(q) != 1)
                kfgLogInfo(QStringLiteral("System could not update the table dbObjectType for object ") + r.Description);
            methodBindFree(freeText, r.FreeTextLabel, read.FreeTextLabel, r.FreeTextCombo, read.FreeTextCombo, r.ObjectType);
            methodExec(freeText);
            methodBindFree(freeValue, r.FreeValueLabel, read.FreeValueLabel, r.FreeValueCombo, read.FreeValueCombo,
                           r.ObjectType);
            methodExec(freeValue);
            Progress.cSetPosition(i);
            FSaveBreath(i);
        }
    } catch (const MethodSaveRefused& refused) {
        LastFailure = refused.Reason;
        kfgLogError(QStringLiteral("System could not update the table dbObjectType"));
        ok = false;
    } catch (...) {
        kfgLogError(QStringLiteral("System could not update the table dbObjectType"));
        LastFailure = QStringLiteral("error inesperado");
        ok = false;
    }
    Progress.cFinish();
    return ok;
}

bool TfrmMethodObject::FUpdateObjectNames(bool* pRefused)
{
    Progress.cStart(TextObjRename, ObjTypeCount);
    bool result = false;
    try {
        if (!pQueryMain)
            throw MethodSaveRefused{QStringLiteral("no query")};
        // The models are renamed first: they are found through objects that still bear the old name.
        const QString models = QStringLiteral(
            "UPDATE dbModel SET Name = :NewName WHERE ModelID IN (SELECT %1 FROM dbObject WHERE ObjectType = :ObjectType"
            " AND Name = :OldObjectName) AND Name = :OldName");
        AdoQuery detail(pQueryMain->Connection()), allocation(pQueryMain->Connection()),
            objects(pQueryMain->Connection());
        detail.SetSQL(models.arg(QStringLiteral("ModelIDChild")));
        allocation.SetSQL(models.arg(QStringLiteral("ModelIDAlloc")));
        objects.SetSQL(
            QStringLiteral("UPDATE dbObject SET Name = :NewName WHERE ObjectType = :ObjectType AND Name = :OldName"));
        for (int i = 0; i < ObjTypeCount; ++i) {
            const ObjTypeRecord& r = ObjType[size_t(i)];
            if (r.Description != r.DescriptionShown) {
                const QVariant newModelName = methodSqlText(kfgNormalizeText(r.Description));
                const QVariant oldModelName = methodSqlText(kfgNormalizeText(r.DescriptionShown));
                const QVariant oldObjectName = methodSqlText(r.DescriptionShown);
                for (AdoQuery* q : {&detail, &allocation}) {
                    methodBind(*q, "NewName", newModelName);
                    methodBind(*q, "ObjectType", r.ObjectType);
                    methodBind(*q, "OldObjectName", oldObjectName);
                    methodBind(*q, "OldName", oldModelName);
                    methodExec(*q);
                }
                methodBind(objects, "NewName", methodSqlText(r.Description));
                methodBind(objects, "ObjectType", r.ObjectType);
                methodBind(objects, "OldName", oldObjectName);
                methodExec(objects);
                result = true;
            }
            Progress.cSetPosition(i);
            FSaveBreath(i);
        }
    } catch (const MethodSaveRefused& refused) {
        LastFailure = refused.Reason;
        if (pRefused)
            *pRefused = true;
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmMethodObject::FUpdateObjectNames"));
        LastFailure = QStringLiteral("error inesperado");
        if (pRefused)
            *pRefused = true;
    }
    Progress.cFinish();
    return result;
}

bool TfrmMethodObject::FSaveAndRename()
{
    LastFailure.clear();
    bool renamed = false;
    bool saved = false;
    try {
        if (!pQueryMain || !pQueryMain->Connection())
            throw MethodSaveRefused{QStringLiteral("no connection")};
        // The object types and the names that follow them are one change: all of it or nothing.
        AdoTransaction unit(*pQueryMain->Connection());
        if (FSaveObjectTypes()) {
            bool refused = false;
            renamed = FUpdateObjectNames(&refused);
            if (!refused) {
                unit.cCommit();
                saved = true;
            }
        }
    } catch (const AdoError& error) {
        LastFailure = kfgCommandStopReason(error);
    } catch (const MethodSaveRefused& refused) {
        LastFailure = refused.Reason;
    }
    // Given up in its wait, the save wrote nothing, whatever its statements met after.
    if (!saved && kfgCommandGivenUp())
        LastFailure = kfgCommandStopReason();
    if (!saved) {
        kfgMessageError(QStringLiteral("Los objetos no pudieron ser grabados.\r\n\r\n") + LastFailure
                        + QStringLiteral("\r\n\r\nNada fue grabado; los cambios siguen en el editor."));
        return false;
    }
    ObjNamesChanged = ObjNamesChanged || renamed;
    return true;
}

void TfrmMethodObject::actObjects_Methodology_SaveExecute()
{
    // A refused save keeps the edits, the flags and the save command as they were.
    if (!FSaveAndRename())
        return;
    ObjTypesChanged = false;
    IconsChanged = false;
    IconsRenderPending = false;
    actObjects_Methodology_Save->setEnabled(false);
}
