// The texts of the model window that other operations assemble into captions, hints and menus,
// and the occurrence shortcuts of the object pop-up menu.

#include "editor/TfrmModel.h"

#include "app/kClassMainServices.h"
#include "diagram/comTObj.h"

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
}

void TfrmModel::mnuObjShortcutClick(int pSlot)
{
    if (!CurrentObject || pSlot < 1 || pSlot > 9)
        return;
    // The slots belong to the main window, so they outlive this model window.
    if (kClassMainServices* services = kfgMainServices())
        services->LinkSlots[size_t(pSlot - 1)] = CurrentObject->cObjectOccID;
}
