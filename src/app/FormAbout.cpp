/*
 * Builds and runs the program's modal About dialog, with version, language, repository database
 * and contact links. The constructor creates the widgets and fills the fixed texts, while
 * showEvent reads the repository's details at each showing. The title bar and the two links are
 * plain frames and labels, so eventFilter turns mouse presses on them into dragging or opening.
 * One instance, held in frmAbout, is created on first use and reused until kfgFreeShellDialogs
 * deletes it.
 */
#include "app/FormAbout.h"

#include "app/FormMDI.h"
#include "core/FormExecuting.h"
#include "core/kClassMainServices.h"
#include "util/kfgControls.h"
#include "util/kfgForms.h"
#include "util/kfgShell.h"
#include "util/kfgTitles.h"
#include "util/kfgVersion.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAbout* frmAbout = nullptr;

namespace {

const QString kWebHint = QStringLiteral("Haga clic para visitar el sitio web de VIMO");
const QString kMailHint = QStringLiteral("Haga clic para enviar un email al equipo VIMO");

// Caption or value label with an object name. Plain text format makes Qt show a path or name
// containing markup characters literally.
QLabel* makePanel(QWidget* pParent, const char* pName, bool pBold = false)
{
    auto* label = new QLabel(pParent);
    label->setObjectName(QLatin1String(pName));
    label->setTextFormat(Qt::PlainText);
    label->setMinimumHeight(26);
    if (pBold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// The database family's name as the connection dialog names the kinds; the file kinds are
// SQLite files here, whatever the kinds are called.
QString databaseTypeName(int pFamily)
{
    switch (pFamily) {
    case 10:
        return QStringLiteral("SQLite");
    case 30:
        return QStringLiteral("SQL-Server");
    case 40:
        return QStringLiteral("Oracle");
    case 50:
        return QStringLiteral("MySQL");
    default:
        return QStringLiteral("MS-Access");
    }
}

}  // namespace

TfrmAbout::TfrmAbout(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral(" A B O U T   V I M O"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(5, 5, 5, 5);
    pnlForm = new QFrame(this);
    pnlForm->setObjectName(QStringLiteral("pnlForm"));
    pnlForm->setMouseTracking(true);
    outer->addWidget(pnlForm);
    auto* column = new QVBoxLayout(pnlForm);
    column->setContentsMargins(6, 0, 6, 8);

    pnlTop = new QFrame(pnlForm);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    // The filter goes on both the bar and its title label, because a press over the caption
    // reaches the label first. Without a window frame, this is what lets the user move the dialog.
    pnlTop->installEventFilter(this);
    auto* topRow = new QHBoxLayout(pnlTop);
    lblFormTitle = makePanel(pnlTop, "lblFormTitle", true);
    lblFormTitle->setAlignment(Qt::AlignCenter);
    lblFormTitle->installEventFilter(this);
    topRow->addWidget(lblFormTitle, 1);
    btnClose = new QPushButton(pnlTop);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    topRow->addWidget(btnClose);
    column->addWidget(pnlTop);

    // Adds a bold heading and, below it, an empty two-column grid; the value column takes the
    // spare width. Sections appear in the order of the calls.
    const auto section = [this, column](const char* pName) {
        QLabel* heading = makePanel(pnlForm, pName, true);
        column->addWidget(heading);
        auto* grid = new QGridLayout;
        grid->setColumnStretch(1, 1);
        grid->setColumnMinimumWidth(0, 220);
        grid->setColumnMinimumWidth(1, 300);
        column->addLayout(grid);
        return std::make_pair(heading, grid);
    };
    // Adds a caption and value pair below the grid's earlier ones, since rowCount() grows with
    // each pair. The last two parameters are references to the member pointers, which are set here
    // and used by the text and skin methods.
    const auto row = [this](QGridLayout* pGrid, const char* pTitle, const char* pValue, QLabel*& pTitleOut,
                            QLabel*& pValueOut) {
        const int at = pGrid->rowCount();
        pTitleOut = makePanel(pnlForm, pTitle);
        pValueOut = makePanel(pnlForm, pValue);
        pGrid->addWidget(pTitleOut, at, 0);
        pGrid->addWidget(pValueOut, at, 1);
    };
    auto application = section("pnlApplication");
    pnlApplication = application.first;
    row(application.second, "pnlAppl_TitleA", "pnlAppl_ValueA", pnlAppl_TitleA, pnlAppl_ValueA);
    row(application.second, "pnlAppl_TitleC", "pnlAppl_ValueC", pnlAppl_TitleC, pnlAppl_ValueC);
    auto database = section("pnlDatabase");
    pnlDatabase = database.first;
    row(database.second, "pnlData_TitleA", "pnlData_ValueA", pnlData_TitleA, pnlData_ValueA);
    row(database.second, "pnlData_TitleB", "pnlData_ValueB", pnlData_TitleB, pnlData_ValueB);
    auto information = section("pnlInformation");
    pnlInformation = information.first;
    row(information.second, "pnlInfo_TitleA", "pnlInfo_ValueA", pnlInfo_TitleA, pnlInfo_ValueA);
    row(information.second, "pnlInfo_TitleB", "pnlInfo_ValueB", pnlInfo_TitleB, pnlInfo_ValueB);
    // The links are ordinary labels; the hand cursor marks them as clickable and the filter
    // delivers their clicks.
    for (QLabel* link : {pnlInfo_ValueA, pnlInfo_ValueB}) {
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }

    actClose = new QAction(this);
    actClose->setObjectName(QStringLiteral("actClose"));
    actClose->setShortcut(QKeySequence(Qt::Key_Escape));
    // The action sits in no menu or toolbar, so it has to be added to the dialog for its Escape
    // shortcut to work. The button triggers the same action, and both ways end in reject().
    addAction(actClose);
    connect(actClose, &QAction::triggered, this, [this] { reject(); });
    connect(btnClose, &QPushButton::clicked, actClose, &QAction::trigger);
    // Comes last because it writes to the labels, the button and the action created above.
    FSetTexts();
}

// Clears the global pointer if the dialog is deleted from elsewhere, so kfgShowAbout creates a new
// one and does not use a dead pointer.
TfrmAbout::~TfrmAbout()
{
    if (frmAbout == this)
        frmAbout = nullptr;
}

void TfrmAbout::FSetTexts()
{
    // These four values are set first because the captions below and the FShow methods at the end
    // read them.
    CaptionIndent = QStringLiteral("   ");
    LanguageName = QStringLiteral("Español");
    WebAddress = QStringLiteral("www.vimo-bpm.com");
    EmailAddress = QStringLiteral("soporte@vimo-bpm.com");
    lblFormTitle->setText(kfgSpacedTitle(QStringLiteral("Acerca de VIMO"), true));
    pnlApplication->setText(CaptionIndent + QStringLiteral("APLICACIÓN"));
    pnlDatabase->setText(CaptionIndent + QStringLiteral("BASE DE DATOS"));
    pnlInformation->setText(CaptionIndent + QStringLiteral("MÁS INFORMACIÓN"));
    pnlAppl_TitleA->setText(CaptionIndent + QStringLiteral("Número de versión"));
    pnlAppl_TitleC->setText(CaptionIndent + QStringLiteral("Idioma de la interfaz"));
    pnlData_TitleA->setText(CaptionIndent + QStringLiteral("Tipo de base de datos"));
    pnlData_TitleB->setText(CaptionIndent + QStringLiteral("Fichero con repositorio"));
    pnlInfo_TitleA->setText(CaptionIndent + QStringLiteral("Website de la empresa"));
    pnlInfo_TitleB->setText(CaptionIndent + QStringLiteral("Email para contacto"));
    actClose->setText(QStringLiteral("Cerrar"));
    actClose->setToolTip(QStringLiteral("Cerrar pantalla"));
    // Copied from the action, whose texts must therefore be set before.
    btnClose->setText(actClose->text());
    btnClose->setToolTip(actClose->toolTip());
    FShowApplication();
    FShowDatabase();
    FShowContact();
}

void TfrmAbout::FShowApplication()
{
    pnlAppl_ValueA->setText(CaptionIndent + kfgGetVersion());
    pnlAppl_ValueC->setText(CaptionIndent + LanguageName);
}

// Starting values only; FShowDatabaseFile replaces them when the dialog is shown and the main
// services exist.
void TfrmAbout::FShowDatabase()
{
    pnlData_ValueA->setText(CaptionIndent + QStringLiteral("MS-Access"));
    pnlData_ValueB->clear();
}

void TfrmAbout::FShowContact()
{
    pnlInfo_ValueA->setText(CaptionIndent + WebAddress);
    pnlInfo_ValueB->setText(CaptionIndent + EmailAddress);
    pnlInfo_ValueA->setToolTip(kWebHint);
    pnlInfo_ValueB->setToolTip(kMailHint);
}

// Runs at each showing, so a repository opened or changed since the last one is named correctly.
// Without main services the type label keeps its text and the file label gets only the indent.
void TfrmAbout::FShowDatabaseFile()
{
    QString source;
    if (const kClassMainServices* services = kfgMainServices()) {
        source = services->VimoDatabase.ServerName;
        // The repository's own kind, so a server repository is not called a file database.
        pnlData_ValueA->setText(CaptionIndent
                                + databaseTypeName(services->pConnection ? services->pConnection->Family() : 10));
    }
    // Names of up to 26 characters are shown whole. From 27 on, the first 23 and three dots, again
    // 26 in all, are shown and the tooltip carries the full name.
    if (source.size() >= 27) {
        pnlData_ValueB->setToolTip(source);
        source = source.left(23) + QStringLiteral("...");
    }
    pnlData_ValueB->setText(CaptionIndent + source);
}

void TfrmAbout::pnlInfo_ValueAClick()
{
    // The label text begins with CaptionIndent, so it is trimmed before the scheme is put in
    // front; the mail link does the same.
    kfgShellOpen(QStringLiteral("http://") + pnlInfo_ValueA->text().trimmed(), QString());
}

void TfrmAbout::pnlInfo_ValueBClick()
{
    kfgShellOpen(QStringLiteral("mailto:") + pnlInfo_ValueB->text().trimmed(), QString());
}

// Colours are picked by position: 0 for the dialog, 1 for the inner frame, 5 for the title bar, 6
// for headings and captions, 9 for values. The skin needs at least ten entries.
void TfrmAbout::cApplySkin(const kSkinColors& pColors)
{
    kfgPaintBackground(this, pColors[0]);
    kfgPaintBackground(pnlForm, pColors[1]);
    kfgPaintBackground(pnlTop, pColors[5]);
    for (QWidget* panel : {static_cast<QWidget*>(pnlApplication), static_cast<QWidget*>(pnlDatabase),
                           static_cast<QWidget*>(pnlInformation), static_cast<QWidget*>(pnlAppl_TitleA),
                           static_cast<QWidget*>(pnlAppl_TitleC), static_cast<QWidget*>(pnlData_TitleA),
                           static_cast<QWidget*>(pnlData_TitleB), static_cast<QWidget*>(pnlInfo_TitleA),
                           static_cast<QWidget*>(pnlInfo_TitleB)})
        kfgPaintBackground(panel, pColors[6]);
    for (QLabel* value : {pnlAppl_ValueA, pnlAppl_ValueC, pnlData_ValueA, pnlData_ValueB, pnlInfo_ValueA, pnlInfo_ValueB})
        kfgPaintBackground(value, pColors[9]);
}

// Handles presses on the widgets that had the filter installed. Returning true ends the event
// there; other events, and presses on a link with another button, go on to QDialog.
bool TfrmAbout::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::MouseButtonPress) {
        // The cast is valid only because the event type has just been checked.
        const auto* mouse = static_cast<QMouseEvent*>(pEvent);
        if (pWatched == pnlTop || pWatched == lblFormTitle) {
            kfgDragWindow(this, mouse->button());
            return true;
        }
        if (mouse->button() == Qt::LeftButton && pWatched == pnlInfo_ValueA) {
            pnlInfo_ValueAClick();
            return true;
        }
        if (mouse->button() == Qt::LeftButton && pWatched == pnlInfo_ValueB) {
            pnlInfo_ValueBClick();
            return true;
        }
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

void TfrmAbout::showEvent(QShowEvent* pEvent)
{
    // Read before the base handler so the dialog appears with current values. Centring needs the
    // main window and is left out while there is none.
    FShowDatabaseFile();
    QDialog::showEvent(pEvent);
    if (frmMDI)
        kfgCenterForm(this, frmMDI);
}

// Blocks until the dialog is closed. Closing only hides it, so the next call reuses it, and a null
// pColors keeps the colours it already has.
void kfgShowAbout(const kSkinColors* pColors)
{
    // Created without a parent, so no other widget deletes it and kfgFreeShellDialogs has to.
    if (!frmAbout)
        frmAbout = new TfrmAbout;
    if (pColors)
        frmAbout->cApplySkin(*pColors);
    frmAbout->exec();
}

// Has to run while the QApplication still exists, as Qt widgets may not outlive it. Deleting a
// null pointer does nothing, so dialogs never opened need no test, and the reset pointers allow a
// second call.
void kfgFreeShellDialogs()
{
    delete frmAbout;
    frmAbout = nullptr;
    delete frmExecuting;
    frmExecuting = nullptr;
}
