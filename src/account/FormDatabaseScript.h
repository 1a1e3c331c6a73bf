#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The window that hands the user an SQL script for a manual update of the repository's
// structure, with three panels that explain what it is, why and how. It holds its texts; the
// script and the database system are left to the operation that shows it.
class TfrmDatabaseScript : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmDatabaseScript(QWidget* pParent = nullptr);
    ~TfrmDatabaseScript() override;

    QLabel* pnlTitle = nullptr;
    QLabel* pnlRdbms = nullptr;
    QPlainTextEdit* txtScript = nullptr;
    QLabel* pnlWhat = nullptr;
    QLabel* pnlWhy = nullptr;
    QLabel* pnlHow = nullptr;
    QPushButton* btnOK = nullptr;

private:
    void FSetTexts();
};

extern TfrmDatabaseScript* frmDatabaseScript;
