#pragma once

#include "core/kMainTexts.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kClassVimoDatabase.h"
#include "security/kClassCertifyUser.h"
#include "security/kClassUserWorking.h"

#include <QImage>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QToolButton;
class QWidget;

// The service members of the main window that every feature shares: the repository connection
// and the shared queries it lends, the repository database object, the methodology, the presence
// services, the current user with his rights and views, and the window's working state and
// texts. The main window owns one for the whole run; engines, dialogs and tests reach it through
// kfgMainServices(), never through the window. The editor's and the explorer's own members live
// in their folders (kfgEditorServices(), kfgExplorerServices()).
class kClassMainServices
{
public:
    kClassMainServices();
    ~kClassMainServices();
    kClassMainServices(const kClassMainServices&) = delete;
    kClassMainServices& operator=(const kClassMainServices&) = delete;

    // Replaces the repository connection by a new, closed one with the template settings and
    // binds the nine shared queries to it. True.
    bool FConnectionCreate();
    // Binds one query to the repository connection. True.
    bool FQueryBind(AdoQuery* pQuery);
    // The nine shared queries in their fixed order.
    std::array<AdoQuery*, 9> cSharedQueries();

    // Marks the program as ending and asks the main window (when it listens) to close.
    void FSetAppClosing();

    // True when the current user is the built-in administrator.
    bool cIsAdministrator() const;
    // True when the logged-in user may use the right 1 to 42: the built-in administrator always,
    // anyone else through his profile.
    bool cUserHasRight(int pRight) const;
    // True when the logged-in user may change the project: full access, right 42 ("change all
    // projects") or a view of the whole project.
    bool cUserMayChangeProject(const QString& pProjectID) const;
    // True when he may change every project (full access or right 42), so no project needs a
    // look-up of its own.
    bool cUserMayChangeEveryProject() const;

    // The repository connection; replaced by FConnectionCreate, never shared out as owner.
    std::unique_ptr<AdoConnection> Connection;
    AdoConnection* pConnection = nullptr;
    // Shared queries, bound to pConnection; dialogs borrow them.
    AdoQuery qryMain, qryAux1, qryAux2, qryExclusive, qryPrintMain, qryPrintAux, qryLog, qryMethod, qryServerPing;

    // The one open model window; null while none is open.
    QWidget* pModelWindow = nullptr;
    // 0 editing, 3 placing an object type from the sidebar, 6 drawing a relationship.
    int EditMode = 0;
    bool ShowITAdherence = false;
    bool ShowFTE = false;
    // Id of the logged-in user; "0" until the login.
    QString CurrentUserID;
    int NewObjectType = 0;
    int NewObjectOccType = 0;
    int LastVacProcessType = 0;
    int LastBpmnTaskType = 0;
    int LastEpcFunctionType = 0;
    kMainTexts Texts;
    // Targets of Ctrl+1 to Ctrl+9.
    std::array<QString, 9> LinkSlots;
    kClassUserWorking UserWorking;
    kClassMethodology Methodology;
    // The main window's object icons and object status pictures, lent to the exporters that
    // draw models without a window; null while no main window exists.
    const QList<QImage>* pImgObjectIcon = nullptr;
    const QList<QImage>* pImgObjectStatus = nullptr;
    // The audit user (the login name until a user logs in) and the audit machine.
    QString UserName;
    QString MachineName;
    kClassVimoDatabase VimoDatabase;
    // The current user, his profile rights and his views, for the whole run; the login dialog
    // validates into it.
    kClassCertifyUser CertifyUser;
    // Set by a palette button: the object being placed is joined to the palette's anchor.
    bool PaletteInsert = false;
    // The main window's handler of a palette button's click.
    std::function<void(QToolButton*)> OnPaletteButtonClick;

    // Creation and closing state of the main window.
    bool CreateOK = false;
    bool AppClosing = false;
    bool LoginPending = false;
    int ActionLogIndex = 0;
    // Called by FSetAppClosing; the main window closes itself through it.
    std::function<void()> OnAppClosing;

    // ---- object sidebar (FormMDI_ObjectBar.cpp) ----
    // "0" (or any blank id): the next placement makes a new object; otherwise the ObjectID of
    // the existing object whose new occurrence the model window places.
    QString PendingObjectText = QStringLiteral("0");
    // Asked by the model window after a placement: whether the placed object is joined to its
    // nearest partner, and to arrange the lanes (true when that ran, with its own closing undo
    // snapshot).
    std::function<bool()> OnSuggestCxn;
    std::function<bool()> OnLanesArrange;
    // Whether a new relationship moves one of its objects next to the other (the snap option).
    std::function<bool()> OnSnapConnect;
};

// The services of the running main window; null while none exists.
kClassMainServices* kfgMainServices();
// Makes pServices the services every dialog and engine reaches (null for none).
void kfgSetMainServices(kClassMainServices* pServices);
