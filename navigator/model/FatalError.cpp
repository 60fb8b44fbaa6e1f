#include "model/FatalError.h"

#include "ui/Application.h"
#include "ui/MessageBox.h"

void FatalError(const char* text) {
    ui::MessageBox(nullptr, text, "ERROR !!",
                   ui::MB_TASKMODAL | ui::MB_ICONHAND | ui::MB_SETFOREGROUND);
    // The program ends in failure: a script or a service manager must see it.
    ui::PostQuitMessage(1);
}
