#pragma once

#include "editor/kClassCopyBuffer.h"
#include "editor/kClassObjData.h"
#include "editor/kClassObjFloating.h"
#include "editor/kClassSmartModel.h"
#include "editor/kClassUndoStack.h"

#include <vector>

class kObjTypeDefaults;

// The model editor's members of the main window: the undo history, the object copy buffer, the
// bulk-operation utilities and the floating symbol palette. The main window owns one for the
// whole run beside its services; the model window, the editing commands and tests reach it
// through kfgEditorServices().
class kClassEditorServices
{
public:
    // The palette draws its symbols with the methodology's type defaults, which must outlive it.
    explicit kClassEditorServices(const kObjTypeDefaults& pMethodology);
    ~kClassEditorServices();
    kClassEditorServices(const kClassEditorServices&) = delete;
    kClassEditorServices& operator=(const kClassEditorServices&) = delete;

    // The model editor's undo history; opening another model clears it.
    kClassUndoStack UndoStack;
    // The object copy buffer: the copy command fills the first ObjDataCount records and stops
    // with its own message at the buffer's size.
    std::vector<kClassObjData> ObjDataBuffer = std::vector<kClassObjData>(size_t(kClassObjData::kObjDataBufferMax));
    int ObjDataCount = 0;
    // The rest of the copy buffer: the copied relationships and the source model's header.
    kClassCopyBuffer CopyBuffer;
    // The bulk-operation and layout utilities of the open model.
    kClassSmartModel SmartModel;
    // The floating symbol palette of the model window.
    kClassObjFloating ObjFloating;
};

// The editor services of the running main window; null while none exists.
kClassEditorServices* kfgEditorServices();
// Makes pServices the editor services every editing step reaches (null for none).
void kfgSetEditorServices(kClassEditorServices* pServices);
