#pragma once

#include <QDialog>
#include <QString>

#include "util/kSkinColors.h"

class AdoQuery;
class QFrame;
class QLabel;
class QPushButton;

// The figures of one project: groups, models, objects, occurrences and relationships, and the
// model changed last. Everything is read when the project is handed over; the dialog only shows
// the figures and closes on any key. It writes nothing.
class TfrmStatistics : public QDialog
{
    Q_OBJECT

public:
    // pTitleCaption: the caption of the main window's statistics action, the dialog's title.
    explicit TfrmStatistics(const QString& pTitleCaption, QWidget* pParent = nullptr);

    // Keeps the query and the ids and gathers the figures at once.
    void cSetProject(AdoQuery* pQuery, const QString& pDatabaseID, const QString& pRepositoryID);
    void cApplySkin(const kSkinColors& pColors);
    // Centres over this window each time the dialog is shown.
    QWidget* CenterOver = nullptr;

    AdoQuery* Query = nullptr;
    QString DatabaseID;
    QString RepositoryID;
    QString DateFormat;

    QFrame* pnlForm = nullptr;
    QLabel* pnlTop = nullptr;
    QLabel* pnlProject = nullptr;
    QLabel* pnlName = nullptr;
    QLabel* pnlContents = nullptr;
    QLabel* pnlLastChange = nullptr;
    QLabel* pnlLastChangeModel = nullptr;
    QLabel* pnlLastChangeType = nullptr;
    QLabel* pnlLastChangeDate = nullptr;
    QLabel* valGroups = nullptr;
    QLabel* valModels = nullptr;
    QLabel* valObjects = nullptr;
    QLabel* valOccurrences = nullptr;
    QLabel* valRelationships = nullptr;
    QPushButton* btnOK = nullptr;

    // True when every figure was read; the labels are emptied first, so a failure shows none.
    bool FCountContents();
    bool FShowLastChange();

protected:
    void showEvent(QShowEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void FSetTexts(const QString& pTitleCaption);
    QList<QLabel*> mTextPanels;
    QList<QLabel*> mValuePanels;
};
