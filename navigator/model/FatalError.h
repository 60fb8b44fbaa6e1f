// How any part of the navigation program ends it on a fault it cannot go on
// from (the user-object store that cannot be opened, for one).
#pragma once

// A fatal error: the box "ERROR !!" with the text (task-modal, stop icon,
// brought to the front), then the quit message with code 1, so the program
// ends with status 1.
void FatalError(const char* text);
