// The texts of the model window that other operations assemble into captions, hints and menus,
// and the occurrence shortcuts of the object pop-up menu.

#include "editor/TfrmModel.h"

#include "app/kClassMainServices.h"
#include "diagram/comTObj.h"

#include <QAction>
#include <QMenu>

void TfrmModel::FSetSpanishCaptions()
{
    CaptionLevel = QStringLiteral("Nivel");
    CaptionOpenLink = QStringLiteral("Abrir link # ");
    CaptionOpenSublevel = QStringLiteral("Navegar al sub-nivel");
    CaptionCreateSublevel = QStringLiteral("Crear sub-nivel");
    CaptionDeleteSublevel = QStringLiteral("Borrar sub-nivel");
    CaptionOpenDetail = QStringLiteral("Navegar a vista detallada");
    CaptionCreateDetail = QStringLiteral("Crear vista detallada");
    CaptionDeleteDetail = QStringLiteral("Borrar vista detallada");
    StatusSaving = QStringLiteral("Guardando cambios en el modelo");
    StatusSaved = QStringLiteral("Modelo cambiado");
    // The entries of the object pop-up, once it is built; each hint follows its caption.
    const auto caption = [](QAction* pAction, const QString& pText) {
        if (pAction) {
            pAction->setText(pText);
            pAction->setToolTip(pText);
        }
    };
    caption(actCxnEditProperties, QStringLiteral("Editar propiedades del relación"));
    caption(actObjEditName, QStringLiteral("Editar nombre del objeto"));
    caption(actObjEditProperties, QStringLiteral("Editar todas propiedades del objeto"));
    caption(actModelOpenChild, QStringLiteral("Abrir sub-nivel"));
    caption(actModelOpenAlloc, QStringLiteral("Abrir visión detallada"));
    caption(actObjBringToFront, QStringLiteral("Traer al frente"));
    caption(actObjSendToBack, QStringLiteral("Enviar al fondo"));
    caption(actObjDeleteOcc, QStringLiteral("Borrar ocurrencia del objeto"));
    for (int link = 0; link < 3; ++link)
        caption(actObjOpenLink[link], CaptionOpenLink + QString::number(link + 1));
    if (mnuOccurrences) {
        mnuOccurrences->setTitle(QStringLiteral("Navegar a la ocurrencia del objeto en"));
        mnuOccurrences->menuAction()->setToolTip(mnuOccurrences->title());
    }
    if (mnuObjectShortcut)
        mnuObjectShortcut->setTitle(QStringLiteral("Estabelecer atajo para occurrencia del objeto"));
}

void TfrmModel::mnuObjShortcutClick(int pSlot)
{
    if (!CurrentObject || pSlot < 1 || pSlot > 9)
        return;
    // The slots belong to the main window, so they outlive this model window.
    if (kClassMainServices* services = kfgMainServices())
        services->LinkSlots[size_t(pSlot - 1)] = CurrentObject->cObjectOccID;
}
