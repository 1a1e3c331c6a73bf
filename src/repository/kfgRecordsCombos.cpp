#include "repository/kfgRecords.h"

#include "platform/AdoQuery.h"
#include "repository/kRecordsShared.h"

#include <QComboBox>

using namespace krecords;

namespace {

// Opens the SELECT and prepares the combo box (and its companion) for new entries.
bool startFill(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams, QComboBox* pCombo,
               QComboBox* pCompanion)
{
    const bool opened = kfgQueryOpen(pQuery, pSql, pParams);
    pCombo->setEnabled(true);
    pCombo->setEditable(false);
    pCombo->clear();
    if (pCompanion != nullptr)
        pCompanion->clear();
    return opened;
}

QString codedEntry(const QString& pId, const QString& pName)
{
    return pId + QStringLiteral("   |    ") + pName;
}

void fillPair(AdoQuery* pQuery, const QString& pSql, QComboBox* pCombo, QComboBox* pCompanion,
              const QString& pSelectedId, bool pShowId, const kSqlParams& pParams)
{
    if (pCombo == nullptr || pCompanion == nullptr)
        return;
    if (!startFill(pQuery, pSql, pParams, pCombo, pCompanion))
        return;
    try {
        int selected = -1;
        const int count = pQuery->RecordCount();
        pQuery->First();
        for (int row = 0; row < count; ++row) {
            const QString name = readText(pQuery, 0);
            const QString id = readText(pQuery, 1);
            pCombo->addItem(pShowId ? codedEntry(id, name) : name);
            pCompanion->addItem(id);
            if (!pSelectedId.isEmpty() && id == pSelectedId)
                selected = row;
            pQuery->Next();
        }
        pCombo->setCurrentIndex(pSelectedId.isEmpty() ? -1 : selected);
    } catch (...) {
    }
}

}  // namespace

void kfgFillComboValues(AdoQuery* pQuery, const QString& pSql, QComboBox* pCombo, const kSqlParams& pParams)
{
    if (pCombo == nullptr || !startFill(pQuery, pSql, pParams, pCombo, nullptr))
        return;
    try {
        pQuery->First();
        while (!pQuery->Eof()) {
            pCombo->addItem(readText(pQuery, 0));
            pQuery->Next();
        }
        pCombo->setCurrentIndex(pCombo->count() == 1 ? 0 : -1);
    } catch (...) {
    }
}

void kfgFillComboPair(AdoQuery* pQuery, const QString& pSql, QComboBox* pCombo, QComboBox* pCompanion,
                      const QString& pSelectedId, const kSqlParams& pParams)
{
    fillPair(pQuery, pSql, pCombo, pCompanion, pSelectedId, false, pParams);
}

void kfgFillComboPairShowID(AdoQuery* pQuery, const QString& pSql, QComboBox* pCombo, QComboBox* pCompanion,
                            const QString& pSelectedId, const kSqlParams& pParams)
{
    fillPair(pQuery, pSql, pCombo, pCompanion, pSelectedId, true, pParams);
}

void kfgFillComboShowID(AdoQuery* pQuery, const QString& pSql, QComboBox* pCombo, QComboBox* pCompanion,
                        const QString& pLeadingItem, const kSqlParams& pParams)
{
    if (pCombo == nullptr || pCompanion == nullptr)
        return;
    const bool opened = startFill(pQuery, pSql, pParams, pCombo, pCompanion);
    pCombo->addItem(pLeadingItem);
    pCompanion->addItem(pLeadingItem);
    int added = 0;
    try {
        if (opened) {
            const int count = pQuery->RecordCount();
            pQuery->First();
            for (int row = 0; row < count; ++row) {
                const QString name = readText(pQuery, 0);
                const QString id = readText(pQuery, 1);
                // A row without id gets no entry in either list, so the positions stay aligned.
                if (!id.isEmpty()) {
                    pCombo->addItem(codedEntry(id, name));
                    pCompanion->addItem(id);
                    ++added;
                }
                pQuery->Next();
            }
        }
    } catch (...) {
        added = 0;
    }
    pCombo->setCurrentIndex(added >= 1 ? 0 : -1);
}

void kfgFillCombo(AdoQuery* pQuery, const QString& pSql, QComboBox* pCombo, const QString& pLeadingItem,
                  const kSqlParams& pParams)
{
    if (pCombo == nullptr)
        return;
    const bool opened = startFill(pQuery, pSql, pParams, pCombo, nullptr);
    pCombo->addItem(pLeadingItem);
    int added = 0;
    try {
        if (opened) {
            const int count = pQuery->RecordCount();
            pQuery->First();
            for (int row = 0; row < count; ++row) {
                const QString name = readText(pQuery, 0);
                if (!name.isEmpty()) {
                    pCombo->addItem(name);
                    ++added;
                }
                pQuery->Next();
            }
        }
    } catch (...) {
        added = 0;
    }
    pCombo->setCurrentIndex(added >= 1 ? 0 : -1);
}
