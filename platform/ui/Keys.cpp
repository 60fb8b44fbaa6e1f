// Qt keys as Windows virtual-key codes.
#include "ui/Types.h"

#include <QKeyEvent>

namespace ui {

// The virtual key of a key press, or 0 for a key the programs never see.
UINT VirtualKeyOf(const QKeyEvent* e) {
    const int key = e->key();
    // The keypad flag splits digits and operators between the numeric-pad virtual keys and the
    // main keyboard's codes.
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    // Qt's letter keys are contiguous, so the offset maps straight onto uppercase ASCII: Qt::Key_C
    // gives 'A' + 2 = 'C', whatever the Shift state.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return UINT('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? VK_NUMPAD0 + UINT(key - Qt::Key_0) : UINT('0' + (key - Qt::Key_0));
    // F1 to F24 are contiguous in both code sets, so the offset carries over: F5 gives VK_F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + UINT(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    // Shift+Tab reaches Qt as Backtab and is reported as plain Tab; the Shift state is not part of
    // the code.
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Pause:
        return VK_PAUSE;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Asterisk:
        // A main-keyboard asterisk or slash gives 0, so the key filter leaves it to Qt.
        return keypad ? VK_MULTIPLY : 0;
    case Qt::Key_Plus:
        // The keypad's + is VK_ADD; the main keyboard's + (or =) key VK_OEM_PLUS.
        return keypad ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_Equal:
        return VK_OEM_PLUS;
    case Qt::Key_Minus:
        return keypad ? VK_SUBTRACT : VK_OEM_MINUS;
    case Qt::Key_Comma:
        // The keypad's comma and period both give VK_DECIMAL, so either decimal separator on the
        // keypad reads as the same key.
        return keypad ? VK_DECIMAL : VK_OEM_COMMA;
    case Qt::Key_Period:
        return keypad ? VK_DECIMAL : VK_OEM_PERIOD;
    case Qt::Key_Slash:
        return keypad ? VK_DIVIDE : 0;
    default:
        // Any other key gives 0, which the caller treats as a key the program is not sent.
        return 0;
    }
}

} // namespace ui
