// The wizard's filter lists (model, object and relationship types, one single object), the
// free-field captions of the object columns, the list events and the colour skin.

#include "analysisreport/FormWizardProcess.h"

#include "core/kfgDeferWork.h"
#include "platform/AdoCollation.h"
#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "util/kfgControls.h"
#include "util/kfgFields.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSet>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <numeric>

namespace {

QString listText(const AdoQuery* pQuery, int pIndex)
{
    return kfgNormalizeText(kfgVariantToString(pQuery->Fields(pIndex)->Value()));
}

QListWidgetItem* listAddChecked(QListWidget* pList, const QString& pText)
{
    auto* item = new QListWidgetItem(pText, pList);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    return item;
}

}  // namespace

QString TfrmWizardProcess::FScopeCondition(kSqlParams& pParams) const
{
    if (rdbGroup->isChecked()) {
        pParams.append({QStringLiteral("ScopeGroupID"), GroupID});
        return QStringLiteral("MOL.GroupID = :ScopeGroupID");
    }
    if (rdbModelList->isChecked()) {
        const QStringList ids = ModelSubtreeIDs.isEmpty() ? QStringList{QString()} : ModelSubtreeIDs;
        QStringList markers;
        for (int i = 0; i < ids.size(); ++i) {
            const QString name = QStringLiteral("ScopeModel") + QString::number(i + 1);
            markers << u':' + name;
            pParams.append({name, ids.at(i)});
        }
        return QStringLiteral("MOL.ModelID IN (") + markers.join(u',') + u')';
    }
    if (rdbModelSingle->isChecked()) {
        pParams.append({QStringLiteral("ScopeModelID"), ModelID});
        return QStringLiteral("MOL.ModelID = :ScopeModelID");
    }
    pParams.append({QStringLiteral("ScopeDatabaseID"), DatabaseID});
    return QStringLiteral("MOL.GroupID IN (SELECT GroupID FROM dbGroup WHERE DatabaseID = :ScopeDatabaseID)");
}

bool TfrmWizardProcess::FModTypeInList(QString& pList) const
{
    QStringList codes;
    for (int row = 0; row < clbModType->count() && row < ModTypeCode.size(); ++row)
        if (clbModType->item(row)->checkState() == Qt::Checked)
            codes << QString::number(ModTypeCode.at(row));
    pList = codes.join(u',');
    if (!codes.isEmpty() && codes.size() < clbModType->count() && !pList.isEmpty())
        return true;
    pList.clear();
    return false;
}

QString TfrmWizardProcess::FModelTypesSQL(kSqlParams& pParams) const
{
    return QStringLiteral("SELECT DISTINCT MOL.ModelType, MOL_TYPE.Description")
           + QStringLiteral(" FROM dbModel MOL, dbModelType MOL_TYPE") + QStringLiteral(" WHERE ")
           + FScopeCondition(pParams) + QStringLiteral(" AND ") + QStringLiteral(" MOL.ModelType = MOL_TYPE.ModelType")
           + QStringLiteral(" ORDER BY MOL_TYPE.Description ASC");
}

namespace {

QString modelNarrowing(const TfrmWizardProcess* pWizard)
{
    QString list;
    return pWizard->FModTypeInList(list) ? QStringLiteral("MOL.ModelType IN (") + list + QStringLiteral(") AND ")
                                         : QString();
}

}  // namespace

// The type lists name the types that have an occurrence on a model of the scope. The distinct
// codes are gathered first and only they are joined to their descriptions: the same rows as
// joining every occurrence to its type's row, without reading a wide type row per occurrence.
// The object codes gathered are only those of pPresent when it holds any (the types some
// definition of the repository has), and the gathering stops once it has found all of them: a
// scope that shows every type in use stops at its first models instead of reading each of its
// occurrences; one that lacks a type reads them all, as before. A type without a row of its own
// is left out by the join either way. The "+ 0" keeps the engines from reading the occurrences
// from the type's side (every definition of the type in the repository) instead of from the
// scope's models.
namespace {

// Empty for no narrowing: the plain form, for engines the narrowing is not written for.
QString presentNarrowing(const QString& pColumn, const QList<int>& pPresent)
{
    if (pPresent.isEmpty())
        return QString();
    QStringList codes;
    for (int code : pPresent)
        codes << QString::number(code);
    return QStringLiteral(" AND ") + QStringLiteral(" ") + pColumn + QStringLiteral(" + 0 IN (") + codes.join(u',')
           + QStringLiteral(") LIMIT ") + QString::number(pPresent.size());
}

}  // namespace

QString TfrmWizardProcess::FObjectTypesSQL(kSqlParams& pParams, const QList<int>& pPresent) const
{
    return QStringLiteral("SELECT DISTINCT OBJ.ObjectType, OBJ_TYPE.Description")
           + QStringLiteral(" FROM (SELECT DISTINCT OBJ.ObjectType FROM dbModel MOL, dbObject OBJ, dbObjectOcc OBJ_OCC")
           + QStringLiteral(" WHERE ") + FScopeCondition(pParams) + QStringLiteral(" AND ") + modelNarrowing(this)
           + QStringLiteral(" MOL.ModelID = OBJ_OCC.ModelID") + QStringLiteral(" AND ")
           + QStringLiteral(" OBJ_OCC.ObjectID = OBJ.ObjectID") + presentNarrowing(QStringLiteral("OBJ.ObjectType"), pPresent)
           + QStringLiteral(") OBJ, dbObjectType OBJ_TYPE")
           + QStringLiteral(" WHERE OBJ.ObjectType = OBJ_TYPE.ObjectType")
           + QStringLiteral(" ORDER BY OBJ_TYPE.Description ASC");
}

QString TfrmWizardProcess::FCxnTypesSQL(kSqlParams& pParams) const
{
    return QStringLiteral("SELECT DISTINCT CXN.ConnectorType, CXN_TYPE.Description")
           + QStringLiteral(" FROM (SELECT DISTINCT CXN.ConnectorType FROM dbModel MOL, dbConnector CXN, dbConnectorOcc CXN_OCC")
           + QStringLiteral(" WHERE ") + FScopeCondition(pParams) + QStringLiteral(" AND ") + modelNarrowing(this)
           + QStringLiteral(" MOL.ModelID = CXN_OCC.ModelID") + QStringLiteral(" AND ")
           + QStringLiteral(" CXN_OCC.ConnectorID = CXN.ConnectorID) CXN, dbConnectorType CXN_TYPE")
           + QStringLiteral(" WHERE CXN.ConnectorType = CXN_TYPE.ConnectorType")
           + QStringLiteral(" ORDER BY CXN_TYPE.Description ASC");
}

// The codes of the object-type table that some definition of the repository has: one look-up of
// the definitions' type index per code. (No index leads with the relationships' type, see the
// repository's indexes, so their list reads its scope whole, each relationship's type from the
// index of its id and type.)
QString TfrmWizardProcess::FTypesPresentSQL()
{
    // Inside a CASE, a server asks per code instead of gathering the type of every definition of
    // the repository first (a semi-join that MariaDB picks on some statistics).
    return QStringLiteral("SELECT DISTINCT OBJ_TYPE.ObjectType FROM dbObjectType OBJ_TYPE WHERE CASE WHEN EXISTS"
                          " (SELECT 1 FROM dbObject OBJ WHERE OBJ.ObjectType = OBJ_TYPE.ObjectType) THEN 1 ELSE 0 END = 1");
}

bool TfrmWizardProcess::FReadTypesPresent(QList<int>& pPresent, bool& pNarrow) const
{
    pPresent.clear();
    pNarrow = false;
    if (!pQueryLists)
        return false;
    // LIMIT in a derived table is written for the file repository and MariaDB; the other servers
    // get the plain statement.
    const AdoDriver driver = pQueryLists->Connection() ? pQueryLists->Connection()->Driver() : AdoDriver::None;
    if (driver != AdoDriver::SQLite && driver != AdoDriver::MariaDB)
        return true;
    pNarrow = true;
    if (!kfgQueryOpen(pQueryLists, FTypesPresentSQL()))
        return false;
    for (pQueryLists->First(); !pQueryLists->Eof(); pQueryLists->Next())
        pPresent.append(pQueryLists->Fields(0)->AsInteger());
    pQueryLists->Close();
    return true;
}

QString TfrmWizardProcess::FCxnTypeHintSQL(bool pOrigin) const
{
    // The descriptions of the object types found at that end of a connector of the type, in the
    // whole repository, as a join of every such connector with its object names them; asked per
    // object type instead, so that each question stops at its first connector (by the indexes on
    // the definitions' type and the connectors' ends) and the hint costs the types, not every
    // connector of the repository. Inside a CASE, a server keeps the question per type rather
    // than gathering every connector first.
    return QStringLiteral("SELECT DISTINCT OBJ_TYPE.Description") + QStringLiteral(" FROM dbObjectType OBJ_TYPE")
           + QStringLiteral(" WHERE CASE WHEN EXISTS (SELECT 1 FROM dbObject OBJ, dbConnector CXN")
           + QStringLiteral(" WHERE OBJ.ObjectType = OBJ_TYPE.ObjectType") + QStringLiteral(" AND ")
           + (pOrigin ? QStringLiteral(" CXN.ObjectIDOrigin = OBJ.ObjectID")
                      : QStringLiteral(" CXN.ObjectIDDestiny = OBJ.ObjectID"))
           + QStringLiteral(" AND ") + QStringLiteral(" CXN.ConnectorType = :ConnectorType")
           + QStringLiteral(") THEN 1 ELSE 0 END = 1");
}

QString TfrmWizardProcess::FSingleObjectsSQL(int pObjectType, kSqlParams& pParams) const
{
    // The distinct ids of the scope's occurrences come first, and each is looked up once among
    // the definitions: the same rows as joining every occurrence to its definition (ids the
    // engine finds equal name the same definitions, whichever spelling the DISTINCT keeps), with
    // a look-up of the definitions' index of id, name and type per object instead of a wide row
    // per occurrence.
    // "+ 0": the objects are read from the scope's occurrences, never from every definition of
    // the type in the repository (the engines' choice on some statistics, which costs the
    // repository's size instead of the scope's).
    // The pairs' DISTINCT and the order by name are FLoadSingleObjects' own, in memory, as the
    // database compares texts: on a server both put every row of a project (tens of thousands,
    // each as wide as the longest name allowed) into a temporary table on disk.
    // The ids are grouped rather than made DISTINCT: the same ids, given in their order, so that
    // the look-ups go through the index from its start to its end instead of all over it.
    pParams.append({QStringLiteral("ObjectType"), pObjectType});
    return QStringLiteral("SELECT OBJ.ObjectID, OBJ.Name")
           + QStringLiteral(" FROM (SELECT OBJ_OCC.ObjectID FROM dbModel MOL, dbObjectOcc OBJ_OCC")
           + QStringLiteral(" WHERE ") + FScopeCondition(pParams) + QStringLiteral(" AND ") + modelNarrowing(this)
           + QStringLiteral(" MOL.ModelID = OBJ_OCC.ModelID GROUP BY OBJ_OCC.ObjectID) OBJ_OCC, dbObject OBJ")
           + QStringLiteral(" WHERE OBJ_OCC.ObjectID = OBJ.ObjectID") + QStringLiteral(" AND ")
           + QStringLiteral(" OBJ.ObjectType + 0 = :ObjectType");
}

QString TfrmWizardProcess::FFreeFieldLabelsSQL() const
{
    QStringList columns;
    for (int k = 0; k < 60; ++k)
        columns << ObjFieldSQL[size_t(FirstFreeField + k)] + QStringLiteral("Label");
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM dbObjectType OBJ")
           + QStringLiteral(" WHERE OBJ.ObjectType = :ObjectType");
}

int TfrmWizardProcess::FLoadModelTypes()
{
    clbModType->clear();
    ModTypeCode.clear();
    try {
        kSqlParams params;
        const QString sql = FModelTypesSQL(params);
        if (!pQueryLists || !kfgQueryOpen(pQueryLists, sql, params))
            return int(clbModType->count());
        const QSignalBlocker blocker(clbModType);
        for (pQueryLists->First(); !pQueryLists->Eof(); pQueryLists->Next()) {
            const int code = pQueryLists->Fields(0)->AsInteger();
            const QString text = listText(pQueryLists, 1);
            ModTypeCode.append(code);
            listAddChecked(clbModType, text);
        }
    } catch (...) {
    }
    return int(clbModType->count());
}

int TfrmWizardProcess::FLoadObjectTypes()
{
    clbObjType->clear();
    ObjTypeCode.clear();
    try {
        QList<int> present;
        bool narrow = false;
        if (!FReadTypesPresent(present, narrow))
            return int(clbObjType->count());
        // No definition of a known type: the scope shows none either.
        if (!narrow || !present.isEmpty()) {
            kSqlParams params;
            const QString sql = FObjectTypesSQL(params, present);
            if (!kfgQueryOpen(pQueryLists, sql, params))
                return int(clbObjType->count());
            const QSignalBlocker blocker(clbObjType);
            for (pQueryLists->First(); !pQueryLists->Eof(); pQueryLists->Next()) {
                const int code = pQueryLists->Fields(0)->AsInteger();
                const QString text = listText(pQueryLists, 1);
                ObjTypeCode.append(code);
                listAddChecked(clbObjType, text);
            }
        }
    } catch (...) {
        return int(clbObjType->count());
    }
    FEmptySingleObjects();
    FApplyFreeFieldLabels();
    return int(clbObjType->count());
}

int TfrmWizardProcess::FLoadCxnTypes()
{
    clbCxnType->clear();
    CxnTypeCode.clear();
    CxnTypeHint.clear();
    clbCxnType->setToolTip(QString());
    try {
        kSqlParams params;
        const QString sql = FCxnTypesSQL(params);
        const QSignalBlocker blocker(clbCxnType);
        const auto add = [this](int pCode, const QString& pText) {
            CxnTypeCode.append(pCode);
            CxnTypeHint.append(QString());
            listAddChecked(clbCxnType, pText);
        };
        // The list reads every relationship occurrence of the scope: a scope (with the same model
        // types) chosen again while the window is open gets the rows it read the first time, since
        // the modal window leaves the repository to other users only.
        const QString key = FCxnTypesKey(sql, params);
        auto kept = CxnTypesKept.constFind(key);
        if (kept == CxnTypesKept.cend() && key == CxnAheadKey) {
            // Chosen while the reading ahead is under way: what it has read is kept, and only the
            // models it has still to read are read now, in one statement (the full statement after
            // all when that fails, or when it has read no model yet).
            tmrCxnTypesAhead->stop();
            if (CxnAheadModelsRead && CxnAheadAt > 0) {
                try {
                    do {
                        CxnAheadSliceModels = kCxnAheadRestModelsMax;
                    } while (!FReadCxnTypesAhead());
                } catch (...) {
                }
            }
            CxnAheadKey.clear();
            kept = CxnTypesKept.constFind(key);
        }
        if (kept != CxnTypesKept.cend()) {
            for (const auto& [code, text] : kept.value())
                add(code, text);
            return int(clbCxnType->count());
        }
        if (!pQueryLists || !kfgQueryOpen(pQueryLists, sql, params))
            return int(clbCxnType->count());
        QList<QPair<int, QString>> rows;
        for (pQueryLists->First(); !pQueryLists->Eof(); pQueryLists->Next()) {
            const int code = pQueryLists->Fields(0)->AsInteger();
            const QString text = listText(pQueryLists, 1);
            rows.append({code, text});
            add(code, text);
        }
        // Only a list read to its end is kept.
        CxnTypesKept.insert(key, rows);
    } catch (...) {
    }
    return int(clbCxnType->count());
}

void TfrmWizardProcess::FStartCxnTypesAhead()
{
    if (!pQueryLists || !tmrCxnTypesAhead || !pQueryLists->Connection())
        return;
    const AdoDriver driver = pQueryLists->Connection()->Driver();
    if (driver != AdoDriver::SQLite && driver != AdoDriver::MariaDB)
        return;
    kSqlParams params;
    const QString key = FCxnTypesKey(FCxnTypesSQL(params), params);
    if (CxnTypesKept.contains(key)) {
        tmrCxnTypesAhead->stop();
        CxnAheadKey.clear();
        return;
    }
    if (key == CxnAheadKey && tmrCxnTypesAhead->isActive())
        return;
    CxnAheadKey = key;
    CxnAheadModels.clear();
    CxnAheadModelsRead = false;
    CxnAheadAt = 0;
    CxnAheadCodes.clear();
    tmrCxnTypesAhead->start(0);
}

// The scope's models first; then, a slice of them at a time, the relationship types of their
// occurrences, by the list's own joins restricted to the slice's models (every model of the scope
// is in one slice, so the types found are the scope's); at last the types found with their
// descriptions, in the list's order. A slice takes a few tens of ms, so that the window answers
// meanwhile.
bool TfrmWizardProcess::FReadCxnTypesAhead()
{
    if (!pQueryLists)
        return true;
    kSqlParams scope;
    const QString key = FCxnTypesKey(FCxnTypesSQL(scope), scope);
    if (key != CxnAheadKey || CxnTypesKept.contains(key))
        return true;
    const AdoDriver driver = pQueryLists->Connection() ? pQueryLists->Connection()->Driver() : AdoDriver::None;
    if (!CxnAheadModelsRead) {
        kSqlParams params;
        const QString sql = QStringLiteral("SELECT MOL.ModelID FROM dbModel MOL WHERE ") + modelNarrowing(this)
                            + FScopeCondition(params);
        if (!kfgQueryOpen(pQueryLists, sql, params))
            return true;
        for (pQueryLists->First(); !pQueryLists->Eof(); pQueryLists->Next())
            CxnAheadModels << pQueryLists->Fields(0)->AsString();
        pQueryLists->Close();
        CxnAheadModelsRead = true;
        return false;
    }
    if (CxnAheadAt < CxnAheadModels.size()) {
        QElapsedTimer clock;
        clock.start();
        const int count = int(std::min<qsizetype>(CxnAheadSliceModels, CxnAheadModels.size() - CxnAheadAt));
        kSqlParams params;
        QString sql = QStringLiteral("SELECT DISTINCT CXN.ConnectorType FROM dbModel MOL, dbConnector CXN, dbConnectorOcc CXN_OCC")
                      + QStringLiteral(" WHERE ") + FScopeCondition(params) + QStringLiteral(" AND ") + modelNarrowing(this)
                      + QStringLiteral(" MOL.ModelID IN (");
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("AheadModel") + QString::number(i + 1);
            sql += (i > 0 ? QStringLiteral(",:") : QStringLiteral(":")) + name;
            params.append({name, CxnAheadModels.at(CxnAheadAt + i)});
        }
        sql += QStringLiteral(") AND  MOL.ModelID = CXN_OCC.ModelID AND  CXN_OCC.ConnectorID = CXN.ConnectorID");
        if (!kfgQueryOpen(pQueryLists, sql, params))
            return true;
        for (pQueryLists->First(); !pQueryLists->Eof(); pQueryLists->Next())
            CxnAheadCodes.insert(pQueryLists->Fields(0)->AsInteger());
        pQueryLists->Close();
        CxnAheadAt += count;
        // At most twice the models of the slice before: the first slices read pages not yet cached.
        const qint64 took = std::max<qint64>(1, clock.elapsed());
        const qint64 aim = driver == AdoDriver::SQLite ? 20 : 35;
        const qint64 models = std::min<qint64>(qint64(count) * 2, qint64(count) * aim / took);
        CxnAheadSliceModels = int(std::clamp<qint64>(models, 1, kCxnAheadSliceModelsMax));
        return false;
    }
    QList<QPair<int, QString>> rows;
    if (!CxnAheadCodes.isEmpty()) {
        QList<int> codes(CxnAheadCodes.cbegin(), CxnAheadCodes.cend());
        std::sort(codes.begin(), codes.end());
        QStringList texts;
        for (int code : codes)
            texts << QString::number(code);
        const QString sql = QStringLiteral("SELECT DISTINCT CXN_TYPE.ConnectorType, CXN_TYPE.Description FROM dbConnectorType CXN_TYPE")
                            + QStringLiteral(" WHERE CXN_TYPE.ConnectorType IN (") + texts.join(u',')
                            + QStringLiteral(") ORDER BY CXN_TYPE.Description ASC");
        if (!kfgQueryOpen(pQueryLists, sql))
            return true;
        for (pQueryLists->First(); !pQueryLists->Eof(); pQueryLists->Next())
            rows.append({pQueryLists->Fields(0)->AsInteger(), listText(pQueryLists, 1)});
        pQueryLists->Close();
    }
    CxnTypesKept.insert(key, rows);
    return true;
}

void TfrmWizardProcess::tmrCxnTypesAheadTimer()
{
    // Given up once the list is shown (it reads itself then) or the window is hidden.
    if (CxnAheadKey.isEmpty() || !CxnListsPending || !isVisible() || !pQueryLists) {
        CxnAheadKey.clear();
        return;
    }
    if (kfgDeferWhileBusy(this, pQueryLists->Connection(), [this] { tmrCxnTypesAheadTimer(); }))
        return;
    bool done = true;
    try {
        done = FReadCxnTypesAhead();
    } catch (...) {
        // Nothing shown: the list reads itself when the relationship report is chosen.
    }
    if (done)
        CxnAheadKey.clear();
    else
        tmrCxnTypesAhead->start(0);
}

QString TfrmWizardProcess::FCxnTypesKey(const QString& pSQL, const kSqlParams& pParams)
{
    QString key = pSQL;
    for (const kSqlParam& param : pParams)
        key += QChar(0x1f) + param.Name + QChar(0x1e) + param.Value.toString();
    return key;
}

void TfrmWizardProcess::FEmptySingleObjects()
{
    cboSingleObject->clear();
    cboSingleObject->setEnabled(false);
}

int TfrmWizardProcess::FLoadSingleObjects(int pObjectType)
{
    cboSingleObject->clear();
    try {
        kSqlParams params;
        const QString sql = FSingleObjectsSQL(pObjectType, params);
        if (!pQueryLists || !kfgQueryOpen(pQueryLists, sql, params)) {
            cboSingleObject->clear();
            return 0;
        }
        // "SELECT DISTINCT OBJ.ObjectID, OBJ.Name ... ORDER BY OBJ.Name ASC", as the database
        // does it: names ordered by its comparison, null ones first; of the rows it finds equal
        // in both columns (definitions sharing an id, told apart by neither name nor id), the
        // first. Rows of equal names keep the order they came in. The names' keys lie in one
        // buffer: a sort of tens of thousands of them then stays in the processor's caches.
        AdoCollation collation(*pQueryLists->Connection());
        const int count = pQueryLists->RecordCount();
        QStringList rowIds;
        QVariantList rowNames;
        rowIds.reserve(count);
        rowNames.reserve(count);
        std::vector<char16_t> keys;
        std::vector<std::pair<qsizetype, qsizetype>> spans;  // of each row's key; -1 for a null name
        spans.reserve(size_t(count));
        for (pQueryLists->First(); !pQueryLists->Eof(); pQueryLists->Next()) {
            rowIds << pQueryLists->Fields(0)->AsString();
            rowNames << pQueryLists->Fields(1)->Value();
            if (pQueryLists->Fields(1)->IsNull()) {
                spans.emplace_back(-1, 0);
                continue;
            }
            const QString key = collation.cKey(rowNames.constLast().toString());
            spans.emplace_back(qsizetype(keys.size()), key.size());
            keys.insert(keys.end(), key.utf16(), key.utf16() + key.size());
        }
        pQueryLists->Close();
        const auto compare = [&](int pA, int pB) {
            const auto& a = spans[size_t(pA)];
            const auto& b = spans[size_t(pB)];
            if (a.first < 0 || b.first < 0)
                return (a.first < 0) == (b.first < 0) ? 0 : (a.first < 0 ? -1 : 1);
            return collation.cCompare(QString::fromRawData(reinterpret_cast<const QChar*>(keys.data() + a.first), a.second),
                                      QString::fromRawData(reinterpret_cast<const QChar*>(keys.data() + b.first), b.second));
        };
        std::vector<int> order(spans.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int pA, int pB) { return compare(pA, pB) < 0; });
        QStringList ids{QString()};
        QStringList names{QString()};
        int n = 0;
        bool exceeded = false;
        for (size_t run = 0; run < order.size() && !exceeded;) {
            // The rows of one name; a row repeats one before it only within them.
            size_t end = run + 1;
            while (end < order.size() && compare(order[run], order[end]) == 0)
                ++end;
            // Keyed ids: two keys are equal exactly when the database finds the ids equal, and a
            // name that thousands of objects share ("Inicio") stays one pass over its rows.
            QSet<QString> runIds;
            for (size_t i = run; i < end; ++i) {
                const int row = order[i];
                if (end - run > 1) {
                    const QString idKey = collation.cKey(rowIds.at(row));
                    if (runIds.contains(idKey))
                        continue;
                    runIds.insert(idKey);
                }
                if (n == VIMO_REPORT_MAX_OBJECTS) {
                    exceeded = true;
                    break;
                }
                ids << rowIds.at(row);
                names << kfgNormalizeText(kfgVariantToString(rowNames.at(row)));
                ++n;
            }
            run = end;
        }
        if (exceeded)
            kfgLogInfo(QStringLiteral("Quantity of VIMO_REPORT_MAX_OBJECTS Exceeded"));
        cboSingleObject->addItems(names);
        SingleObjectID = ids;
        cboSingleObject->setCurrentIndex(cboSingleObject->count() >= 2 ? 0 : -1);
        SingleObjectCount = n;
        return n;
    } catch (...) {
        if (pQueryLists)
            pQueryLists->Close();
        cboSingleObject->clear();
        cboSingleObject->setCurrentIndex(-1);
        return 0;
    }
}

bool TfrmWizardProcess::FApplyFreeFieldLabels()
{
    try {
        int checked = 0, lastChecked = -1;
        for (int row = 0; row < clbObjType->count(); ++row)
            if (clbObjType->item(row)->checkState() == Qt::Checked) {
                ++checked;
                lastChecked = row;
            }
        if (clbObjType->count() == 1 && !ObjTypeCode.isEmpty())
            return FReadFreeFieldLabels(pQueryLabels, ObjTypeCode.at(0));
        if (checked == 1 && lastChecked < ObjTypeCode.size())
            return FReadFreeFieldLabels(pQueryLabels, ObjTypeCode.at(lastChecked));
    } catch (...) {
    }
    for (int k = 0; k < 60; ++k)
        clbObjProperty->item(FirstFreeField + k)->setText(FreeFieldCaption[size_t(k)]);
    return true;
}

bool TfrmWizardProcess::FReadFreeFieldLabels(AdoQuery* pQuery, int pObjectType)
{
    const auto defaults = [this] {
        for (int k = 0; k < 60; ++k)
            clbObjProperty->item(FirstFreeField + k)->setText(FreeFieldCaption[size_t(k)]);
    };
    try {
        if (!pQuery || !kfgQueryOpen(pQuery, FFreeFieldLabelsSQL(), {{QStringLiteral("ObjectType"), pObjectType}})) {
            defaults();
            return true;
        }
        pQuery->First();
        if (pQuery->Eof()) {
            defaults();
            return true;
        }
        QStringList labels;
        for (int k = 0; k < 60; ++k)
            labels << kfgVariantToString(pQuery->Fields(k)->Value());
        for (int k = 0; k < 60; ++k)
            clbObjProperty->item(FirstFreeField + k)
                ->setText(labels.at(k).isEmpty() ? QStringLiteral("==== ") + FreeFieldCaption[size_t(k)] : labels.at(k));
    } catch (...) {
        defaults();
    }
    return true;
}

// ---- list events ----------------------------------------------------------------------------

void TfrmWizardProcess::clbModTypeClickCheck()
{
    FLoadObjectTypes();
    FRefreshCxnLists();
}

void TfrmWizardProcess::FRefreshCxnLists()
{
    if (rdbReportTypeCxn->isChecked()) {
        CxnListsPending = false;
        FLoadCxnTypes();
        FLoadCxnTypeHints();
        return;
    }
    // Hidden behind the object report: emptied (a list loaded now would be unchecked, and an
    // empty one puts no condition into a report either) and loaded once it is shown.
    clbCxnType->clear();
    CxnTypeCode.clear();
    CxnTypeHint.clear();
    clbCxnType->setToolTip(QString());
    CxnListsPending = true;
    FStartCxnTypesAhead();
}

void TfrmWizardProcess::btnSelectAllModelClick()
{
    FCheckAll(clbModType, true);
    clbModTypeClickCheck();
}

void TfrmWizardProcess::btnSelectNoneModelClick()
{
    FCheckAll(clbModType, false);
    clbModTypeClickCheck();
}

void TfrmWizardProcess::clbObjTypeClick()
{
    int checked = 0, lastChecked = -1;
    for (int row = 0; row < clbObjType->count(); ++row)
        if (clbObjType->item(row)->checkState() == Qt::Checked) {
            ++checked;
            lastChecked = row;
        }
    if (checked == 1 && lastChecked < ObjTypeCode.size()) {
        cboSingleObject->setEnabled(true);
        FLoadSingleObjects(ObjTypeCode.at(lastChecked));
    } else {
        FEmptySingleObjects();
    }
    FApplyFreeFieldLabels();
}

void TfrmWizardProcess::btnSelectAllObjTypeClick()
{
    FCheckAll(clbObjType, true);
    FEmptySingleObjects();
}

void TfrmWizardProcess::btnSelectNoneObjTypeClick()
{
    FCheckAll(clbObjType, false);
    FEmptySingleObjects();
}

void TfrmWizardProcess::btnSelectAllCxnTypeClick()
{
    FCheckAll(clbCxnType, true);
}

void TfrmWizardProcess::btnSelectAllNoneTypeClick()
{
    FCheckAll(clbCxnType, false);
}

void TfrmWizardProcess::btnFieldsDefaultClick()
{
    FDefaultObjFields();
}

void TfrmWizardProcess::btnSelectDefaultCxnFieldsClick()
{
    FDefaultCxnFields();
}

void TfrmWizardProcess::btnSelectNoneObjFieldsClick()
{
    FCheckAll(clbObjProperty, false);
}

void TfrmWizardProcess::btnSelectNoneCxnFieldsClick()
{
    FCheckAll(clbCxnProperty, false);
}

bool TfrmWizardProcess::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::MouseButtonPress && (pWatched == pnlMenu || pWatched == lblFormTitle)) {
        kfgDragWindow(this, static_cast<QMouseEvent*>(pEvent)->button());
        return false;
    }
    if (pEvent->type() == QEvent::MouseMove && pWatched == clbCxnType->viewport()) {
        const QPoint at = static_cast<QMouseEvent*>(pEvent)->position().toPoint();
        const QListWidgetItem* item = clbCxnType->itemAt(at);
        const int row = item ? clbCxnType->row(item) : -1;
        clbCxnType->setToolTip(row >= 0 && row < CxnTypeHint.size() ? CxnTypeHint.at(row) : QString());
    }
    if (pEvent->type() == QEvent::ToolTip && pWatched == clbCxnType->viewport()) {
        // A hint about to show while the pass is still reading: the rest is read now, so that
        // the hint shown is the whole repository's.
        const QPoint at = static_cast<QHelpEvent*>(pEvent)->pos();
        const QListWidgetItem* item = clbCxnType->itemAt(at);
        const int row = item ? clbCxnType->row(item) : -1;
        if (row >= 0 && row < CxnTypeHint.size() && CxnTypeHint.at(row).isEmpty() && FCxnHintsPending())
            FFinishCxnHints();
        clbCxnType->setToolTip(row >= 0 && row < CxnTypeHint.size() ? CxnTypeHint.at(row) : QString());
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

void TfrmWizardProcess::cApplySkin(const kSkinColors& pSkin)
{
    kfgPaintBackground(this, pSkin[0]);
    kfgPaintBackground(pnlForm, pSkin[1]);
    kfgPaintBackground(pnlMenu, pSkin[2]);
    kfgSkinTextOn(lblFormTitle, pSkin[2]);
    for (QWidget* w : {pnlBlock_1, pnlBlock_2, pnlBlock_3Obj, pnlBlock_3Cxn, pnlBlock_4Obj, pnlBlock_4Cxn})
        kfgPaintBackground(w, pSkin[4]);
    for (QLabel* w : {pnlNumber_1, pnlNumber_2, pnlNumber_3Obj, pnlNumber_3Cxn, pnlNumber_4Obj, pnlNumber_4Cxn}) {
        kfgPaintBackground(w, pSkin[5]);
        kfgSkinTextOn(w, pSkin[5]);
    }
    for (QLabel* w : {pnlTitle_1, pnlTitle_2, pnlTitle_3Obj, pnlTitle_3Cxn, pnlTitle_4Obj, pnlTitle_4Cxn}) {
        kfgPaintBackground(w, pSkin[6]);
        kfgSkinTextOn(w, pSkin[6]);
    }
    for (QWidget* w : {pnlPanel_11, pnlPanel_12, pnlPanel_21, pnlPanel_31Obj, pnlPanel_31Cxn, pnlPanel_41Obj,
                       pnlPanel_41Cxn})
        kfgPaintBackground(w, pSkin[7]);
    for (QWidget* w : {static_cast<QWidget*>(pnlPanel_11Rdb), static_cast<QWidget*>(pnlPanel_12Rdb),
                       static_cast<QWidget*>(pnlPanel_12Memo)})
        kfgPaintBackground(w, pSkin[9]);
    // The lists' and the source's own texts stay readable on a dark skin colour.
    const QColor& fieldColor = pSkin[9];
    const QColor text = kfgIsDarkRGB(fieldColor.red(), fieldColor.green(), fieldColor.blue()) ? Qt::white : Qt::black;
    for (QWidget* field : {static_cast<QWidget*>(lblSource), static_cast<QWidget*>(clbModType),
                           static_cast<QWidget*>(clbObjType), static_cast<QWidget*>(clbCxnType),
                           static_cast<QWidget*>(clbObjProperty), static_cast<QWidget*>(clbCxnProperty)}) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, fieldColor);
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::Disabled, QPalette::Text, text);
        field->setPalette(palette);
    }
    for (QWidget* label : {static_cast<QWidget*>(txtSelectedScope), static_cast<QWidget*>(txtPanel_11),
                           static_cast<QWidget*>(txtPanel_12), static_cast<QWidget*>(txtPanel_21),
                           static_cast<QWidget*>(txtPanel_31Obj), static_cast<QWidget*>(txtPanel_31Cxn),
                           static_cast<QWidget*>(txtPanel_41Obj), static_cast<QWidget*>(txtPanel_41Cxn)})
        kfgSkinTextOn(label, label == txtSelectedScope ? pSkin[9] : pSkin[7]);
}
