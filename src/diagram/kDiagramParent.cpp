/*
 * Walks the controls and gives up at the first selected occurrence or second selected connector,
 * so a full walk has found one selected connector or none.
 */
#include "diagram/kDiagramParent.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"

bool kDiagramParent::cOnlyOneConnectorSelected() const
{
    int selected = 0;
    for (int i = 0; i < cControlCount(); ++i) {
        if (const comTCxn* connector = cConnectorAt(i)) {
            if (connector->cSelected() && ++selected > 1)
                return false;
        } else if (const comTObj* object = cObjectAt(i)) {
            if (object->cSelected())
                return false;
        }
    }
    return selected == 1;
}
