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

#include <utility>
#include <vector>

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

// A text column's value as the row holds it (a null text: NULL).
QVariant methodStoredValue(const QString& pText)
{
    return pText.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(pText);
}

// Whether a value written over pHeld changes the column: NULL differs from an empty text.
bool methodValueDiffers(const QVariant& pWritten, const QVariant& pHeld)
{
    return pWritten.isNull() != pHeld.isNull() || (!pWritten.isNull() && pWritten != pHeld);
}

using MethodValues = std::vector<std::pair<const char*, QVariant>>;

// The main columns of a record by name, in the statement's order, its texts as given: the head
// colour with pWithHead only (pools and lanes).
MethodValues methodMainValues(const ObjTypeRecord& pRecord, const QVariant& pDescription, const QVariant& pStencil,
                              const QVariant& pAlternative, bool pWithHead)
{
    MethodValues values = {{"Description", pDescription}, {"SizeX", pRecord.SizeX},   {"SizeY", pRecord.SizeY},
                           {"ColorR", pRecord.ColorR},    {"ColorG", pRecord.ColorG}, {"ColorB", pRecord.ColorB},
                           {"Color", pRecord.Color}};
    if (pWithHead)
        values.emplace_back("ColorLaneHead", pRecord.ColorLaneHead);
    for (const auto& value : MethodValues{{"BorderColor", pRecord.BorderColor},
                                          {"NameUniqueness", pRecord.NameUniqueness},
                                          {"NameAutobreak", pRecord.NameAutobreak},
                                          {"DrawShadow", pRecord.DrawShadow},
                                          {"Draw3D", pRecord.Draw3D},
                                          {"TabExecution", pRecord.TabExecution},
                                          {"TabTimes", pRecord.TabTimes},
                                          {"TabCosts", pRecord.TabCosts},
                                          {"TabLinks", pRecord.TabLinks},
                                          {"VisioStencilName", pStencil},
                                          {"VisioStencilAlternative", pAlternative}})
        values.push_back(value);
    return values;
}

QString methodMainColumnsSql(bool pWithHead)
{
    // Head-band colours belong to pools and lanes; other types keep what the table holds.
    QStringList assignments;
    for (const auto& [column, value] : methodMainValues(ObjTypeRecord(), QVariant(), QVariant(), QVariant(), pWithHead))
        assignments << QLatin1String(column) + QStringLiteral(" = :") + QLatin1String(column);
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

// What a text column holds once pWritten is written into it: a NULL as a null text, as a read
// gives it.
QString methodStoredText(const QVariant& pWritten)
{
    return pWritten.isNull() ? QString() : pWritten.toString();
}

using FreeTexts = std::array<QString, ObjTypeRecord::FreeSlotCount>;

// The free columns of one family as a save writes them, in the order of their assignments (label,
// then list of values, of each slot), and whether any differs from what the row holds.
struct MethodFreeValues
{
    std::array<QVariant, 2 * ObjTypeRecord::FreeSlotCount> Values;
    bool Differs = false;
};

MethodFreeValues methodFreeValues(const FreeTexts& pLabels, const FreeTexts& pReadLabels, const FreeTexts& pStoredLabels,
                                  const FreeTexts& pCombos, const FreeTexts& pReadCombos, const FreeTexts& pStoredCombos)
{
    MethodFreeValues free;
    for (size_t k = 0; k < size_t(ObjTypeRecord::FreeSlotCount); ++k) {
        free.Values[2 * k] = methodSaveText(pLabels[k], pReadLabels[k]);
        free.Values[2 * k + 1] = methodSaveText(pCombos[k], pReadCombos[k]);
        free.Differs = free.Differs || methodValueDiffers(free.Values[2 * k], methodStoredValue(pStoredLabels[k]))
                       || methodValueDiffers(free.Values[2 * k + 1], methodStoredValue(pStoredCombos[k]));
    }
    return free;
}

// Bound by position, as 61 look-ups by name would cost more than the statement; the key last.
// The row then holds them: pLabels and pCombos take them.
void methodWriteFree(AdoQuery& pQuery, const MethodFreeValues& pFree, int pObjectType, FreeTexts& pLabels, FreeTexts& pCombos)
{
    for (size_t k = 0; k < size_t(ObjTypeRecord::FreeSlotCount); ++k) {
        pQuery.Params(2 * int(k))->SetValue(pFree.Values[2 * k]);
        pQuery.Params(2 * int(k) + 1)->SetValue(pFree.Values[2 * k + 1]);
    }
    pQuery.Params(2 * ObjTypeRecord::FreeSlotCount)->SetValue(pObjectType);
    methodExec(pQuery);
    for (size_t k = 0; k < size_t(ObjTypeRecord::FreeSlotCount); ++k) {
        pLabels[k] = methodStoredText(pFree.Values[2 * k]);
        pCombos[k] = methodStoredText(pFree.Values[2 * k + 1]);
    }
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
    ObjTypeWritten.clear();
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
            const ObjTypeRecord& stored = ObjTypeStored[size_t(i)];
            // A column group is written only where the row holds other values than the save
            // would write: a type the user left as it was costs no statement, on a far server
            // a round trip each (three for each of the 154 types, changed or not, before).
            ObjTypeRecord now = stored;
            const bool withHead = kfgIsPoolOrLane(r.ObjectType);
            const QVariant description = methodSaveText(r.Description, read.Description);
            const QVariant stencil = methodSaveText(r.VisioStencilName, read.VisioStencilName);
            const QVariant alternative = methodSaveText(r.VisioStencilAlternative, read.VisioStencilAlternative);
            const MethodValues written = methodMainValues(r, description, stencil, alternative, withHead);
            const MethodValues held =
                methodMainValues(stored, methodStoredValue(stored.Description), methodStoredValue(stored.VisioStencilName),
                                 methodStoredValue(stored.VisioStencilAlternative), withHead);
            bool mainDiffers = false;
            for (size_t k = 0; k < written.size() && !mainDiffers; ++k)
                mainDiffers = methodValueDiffers(written[k].second, held[k].second);
            if (mainDiffers) {
                AdoQuery& q = withHead ? mainWithHead : mainPlain;
                for (const auto& [column, value] : written)
                    methodBind(q, column, value);
                methodBind(q, "ObjectType", r.ObjectType);
                // A type whose row has gone is passed by; only the diagnostic hook hears of it.
                if (methodExec(q) != 1)
                    kfgLogInfo(QStringLiteral("System could not update the table dbObjectType for object ") + r.Description);
                // The row holds the record's values of the group now, its texts as written; its free
                // columns, and the head colour of a type that has none, as they were.
                now = r;
                now.Description = methodStoredText(description);
                now.VisioStencilName = methodStoredText(stencil);
                now.VisioStencilAlternative = methodStoredText(alternative);
                if (!withHead)
                    now.ColorLaneHead = stored.ColorLaneHead;
                now.FreeTextLabel = stored.FreeTextLabel;
                now.FreeTextCombo = stored.FreeTextCombo;
                now.FreeValueLabel = stored.FreeValueLabel;
                now.FreeValueCombo = stored.FreeValueCombo;
            }
            const MethodFreeValues texts = methodFreeValues(r.FreeTextLabel, read.FreeTextLabel, stored.FreeTextLabel,
                                                            r.FreeTextCombo, read.FreeTextCombo, stored.FreeTextCombo);
            if (texts.Differs)
                methodWriteFree(freeText, texts, r.ObjectType, now.FreeTextLabel, now.FreeTextCombo);
            const MethodFreeValues values = methodFreeValues(r.FreeValueLabel, read.FreeValueLabel, stored.FreeValueLabel,
                                                             r.FreeValueCombo, read.FreeValueCombo, stored.FreeValueCombo);
            if (values.Differs)
                methodWriteFree(freeValue, values, r.ObjectType, now.FreeValueLabel, now.FreeValueCombo);
            if (mainDiffers || texts.Differs || values.Differs)
                ObjTypeWritten.emplace_back(i, now);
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
        ObjTypeWritten.clear();
        AdoTransaction unit(*pQueryMain->Connection());
        if (FSaveObjectTypes()) {
            bool refused = false;
            renamed = FUpdateObjectNames(&refused);
            if (!refused) {
                unit.cCommit();
                saved = true;
                // The rows hold what the save wrote: the next save compares with that.
                for (const auto& [record, written] : ObjTypeWritten)
                    ObjTypeStored[size_t(record)] = written;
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
