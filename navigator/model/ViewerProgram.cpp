/*
 * Returns the running application object as a TViewerProgram, or null.
 */
#include "model/ViewerProgram.h"

#include "ui/Application.h"

const TViewerProgram* ViewerProgram() {
    return dynamic_cast<const TViewerProgram*>(ui::GetApplicationObject());
}
