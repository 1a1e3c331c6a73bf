#pragma once

#include "util/kSkinColors.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;
class comTObj;

// Asks which relationship type to draw between two objects when the methodology allows several.
// It remembers the last three choices: the same type chosen three times running for the same pair
// of object types on the same model (or once with "Repetir tipo de relación" ticked) is then
// given without asking, until another pair comes along. One dialog serves the whole run.
class TfrmInsertConnection : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmInsertConnection(QWidget* pParent = nullptr);

    // The type chosen; 1 means none (cancelled, closed, or the repository did not answer).
    int ResultType = 0;
    // Type code of each list line, in list order.
    std::vector<int> TypeCodes;
    int TypeCount = 0;
    int DefaultIndex = 0;
    bool RepeatActive = false;
    QString RepeatModelID;
    int RepeatOriginType = 0;
    int RepeatDestinyType = 0;
    int RepeatCxnType = 0;
    // The last three choices, newest first; three different models at first, so that nothing
    // repeats before three real choices.
    std::array<QString, 3> HistoryModelID{QStringLiteral("XXX"), QStringLiteral("YYY"), QStringLiteral("ZZZ")};
    std::array<int, 3> HistoryOriginType{};
    std::array<int, 3> HistoryDestinyType{};
    std::array<int, 3> HistoryCxnType{};
    QString TextPrefix = QStringLiteral("  ");

    // The repository check of the main window; the services' connection when unset.
    std::function<bool()> OnCheckConnection;

    // The remembered type for the pair, or 0.
    int cRepeatType(const comTObj* pOrigin, const comTObj* pDestiny) const;
    // Empties the list and shows the two objects; false when the repository does not answer.
    bool cPrepare(const comTObj* pOrigin, const comTObj* pDestiny);
    void cAddType(int pType, bool pPreselect);
    void cApplySkin(const kSkinColors& pColors);
    // Height of the type list for n lines (it scrolls from 10 lines on).
    static int cListHeight(int pLines);

    void FormActivate();
    void actSaveExecute();
    void actCloseExecute();
    void txtRepeatClick();
    // Escape and the window's close: no type.
    void reject() override;

    QWidget* pnlForm = nullptr;
    QWidget* pnlMenu = nullptr;
    QLabel* lblFormTitle = nullptr;
    QWidget* pnlMain = nullptr;
    QWidget* pnlType = nullptr;
    QLabel* lblOrigin = nullptr;
    QLabel* lblType = nullptr;
    QLabel* lblDestiny = nullptr;
    QLabel* pnlNameOrigin = nullptr;
    QLabel* pnlNameDestiny = nullptr;
    QListWidget* lboCxnType = nullptr;
    QWidget* pnlRepeat = nullptr;
    QLabel* lblRepeat = nullptr;
    QLabel* txtRepeat = nullptr;
    QCheckBox* ckbRepeat = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnHelp = nullptr;

protected:
    void showEvent(QShowEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    bool FCheckConnection();
    bool FRepetition() const;
    void FColourPanel(QLabel* pPanel, const comTObj* pObject);
    void FNoType();
};
