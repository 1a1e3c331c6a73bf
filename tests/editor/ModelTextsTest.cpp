// The model window's own texts and the occurrence shortcuts of its object pop-up menu.
#include "editor/TfrmModel.h"

#include "core/kClassMainServices.h"
#include "diagram/comTObj.h"
#include "support/ObjControlSupport.h"

#include <gtest/gtest.h>

#include <memory>

// A window built with no host and no further calls must already hold its Spanish captions and
// status texts, so the fields are compared right after construction. The second test registers a
// services object before its window exists and reads the link slots again once that window is
// gone.
TEST(ModelTexts, SpanishTextsAreSetWhenTheWindowIsMade)
{
    TfrmModel window;
    EXPECT_EQ(window.CaptionLevel, QStringLiteral("Nivel"));
    // The caption is only a prefix and the link number is appended straight to it, so the field
    // itself has to end with the space after "#".
    EXPECT_EQ(window.CaptionOpenLink + QStringLiteral("2"), QStringLiteral("Abrir link # 2"));
    EXPECT_EQ(window.CaptionOpenSublevel, QStringLiteral("Navegar al sub-nivel"));
    EXPECT_EQ(window.CaptionCreateSublevel, QStringLiteral("Crear sub-nivel"));
    EXPECT_EQ(window.CaptionDeleteSublevel, QStringLiteral("Borrar sub-nivel"));
    EXPECT_EQ(window.CaptionOpenDetail, QStringLiteral("Navegar a vista detallada"));
    EXPECT_EQ(window.CaptionCreateDetail, QStringLiteral("Crear vista detallada"));
    EXPECT_EQ(window.CaptionDeleteDetail, QStringLiteral("Borrar vista detallada"));
    EXPECT_EQ(window.StatusSaving, QStringLiteral("Guardando cambios en el modelo"));
    EXPECT_EQ(window.StatusSaved, QStringLiteral("Modelo cambiado"));
}

TEST(ModelTexts, OccurrenceShortcutFillsOnlyItsSlot)
{
    kClassMainServices services;
    // Distinct starting values make a write to a wrong slot visible.
    services.LinkSlots.fill(QStringLiteral("0"));
    services.LinkSlots[3] = QStringLiteral("S-OLD");
    services.LinkSlots[4] = QStringLiteral("S-KEEP");
    kfgSetMainServices(&services);
    {
        // The inner scope destroys the window before the services pointer is cleared and the slots
        // are read.
        TfrmModel window;
        auto control = std::make_unique<comTObj>(&window);
        control->cSetMethodology(&objtest::standardMethodology());
        control->cObjectOccID = QStringLiteral("S-X");
        comTObj* object = window.cAddObject(std::move(control));

        // No current object: nothing changes.
        window.mnuObjShortcutClick(4);
        EXPECT_EQ(services.LinkSlots[3], QStringLiteral("S-OLD"));

        window.CurrentObject = object;
        // Menu numbers count from one: 4 writes LinkSlots[3], not LinkSlots[4].
        window.mnuObjShortcutClick(4);
        // Numbers 0 and 10 would give indexes -1 and 9; neither call may disturb slots 0 to 8.
        window.mnuObjShortcutClick(0);
        window.mnuObjShortcutClick(10);
    }
    // Services is a local, so it is unregistered before it goes out of scope.
    kfgSetMainServices(nullptr);
    // The slot outlives the model window.
    EXPECT_EQ(services.LinkSlots[3], QStringLiteral("S-X"));
    EXPECT_EQ(services.LinkSlots[4], QStringLiteral("S-KEEP"));
    for (size_t i : {0u, 1u, 2u, 5u, 6u, 7u, 8u})
        EXPECT_EQ(services.LinkSlots[i], QStringLiteral("0")) << i;
}
