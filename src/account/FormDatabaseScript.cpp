#include "account/FormDatabaseScript.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmDatabaseScript* frmDatabaseScript = nullptr;

TfrmDatabaseScript::TfrmDatabaseScript(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmDatabaseScript"));
    setWindowTitle(QStringLiteral(" A B O U T   V I M O"));
    resize(640, 441);
    auto* outer = new QVBoxLayout(this);
    QFont bold = font();
    bold.setBold(true);
    auto* top = new QHBoxLayout;
    pnlTitle = new QLabel(this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    pnlTitle->setFont(bold);
    pnlRdbms = new QLabel(this);
    pnlRdbms->setObjectName(QStringLiteral("pnlRdbms"));
    pnlRdbms->setFont(bold);
    top->addWidget(pnlTitle, 1);
    top->addWidget(pnlRdbms);
    outer->addLayout(top);
    txtScript = new QPlainTextEdit(this);
    txtScript->setObjectName(QStringLiteral("txtScript"));
    QFont courier(QStringLiteral("Courier New"));
    courier.setPixelSize(12);
    txtScript->setFont(courier);
    txtScript->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtScript->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtScript->setPlainText(QStringLiteral("Linha 1\n*******"));
    outer->addWidget(txtScript, 1);
    auto* bottom = new QHBoxLayout;
    for (QLabel** help : {&pnlWhat, &pnlWhy, &pnlHow}) {
        *help = new QLabel(this);
        (*help)->setFrameShape(QFrame::Panel);
        (*help)->setAlignment(Qt::AlignCenter);
        bottom->addWidget(*help, 1);
    }
    pnlWhat->setObjectName(QStringLiteral("pnlWhat"));
    pnlWhy->setObjectName(QStringLiteral("pnlWhy"));
    pnlHow->setObjectName(QStringLiteral("pnlHow"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setFont(bold);
    btnOK->setFlat(true);
    bottom->addWidget(btnOK);
    outer->addLayout(bottom);
    connect(btnOK, &QPushButton::clicked, this, [this] { close(); });
    FSetTexts();
}

TfrmDatabaseScript::~TfrmDatabaseScript()
{
    if (frmDatabaseScript == this)
        frmDatabaseScript = nullptr;
}

void TfrmDatabaseScript::FSetTexts()
{
    pnlTitle->setText(QStringLiteral("SCRIPT FOR UPDATE VIMO DATABASE MANUALLY"));
    pnlRdbms->setText(QStringLiteral("N/D"));
    pnlWhat->setText(QStringLiteral("What is this?"));
    pnlWhy->setText(QStringLiteral("Why it is necessary?"));
    pnlHow->setText(QStringLiteral("How to proceed?"));
    pnlWhat->setToolTip(QStringLiteral("It is an SQL Script for update\r\nyour VIMO database structure for \r\nthe new "
                                       "version of the software"));
    pnlWhy->setToolTip(QStringLiteral("This update is normally performed automatically.\r\nProbably your company's "
                                      "information security policy did not allow the VIMO user to have the necessary "
                                      "rights for automatic update."));
    pnlHow->setToolTip(QStringLiteral("Request DBA support to run the SQL query in the VIMO database.\r\nCopy the "
                                      "script text from the screen above and send it to the DBA.\r\nAfter performing "
                                      "the update, please load the VIMO software again."));
}
