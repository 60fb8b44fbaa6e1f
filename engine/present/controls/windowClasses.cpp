/*
 * Looks up a window class name in a fixed table, ignoring case, and returns the factory that
 * creates that control; a null or unknown name gives nullptr.
 */
#include "controls/windowClasses.h"

#include "os/asciiText.h"

#include <array>

namespace {

struct WindowClass {
    const char* name;
    WindowClassFactory factory;
};

// The classes registered at library start.
const std::array<WindowClass, 2>& windowClasses() {
    // The function-local static table is built once, on first use.
    static const std::array<WindowClass, 2> classes{{
        {"TGeoPosition32", &newGeoPositionControl},
        {"TDateTime32", &newDateTimeControl},
    }};
    return classes;
}

} // namespace

WindowClassFactory findWindowClass(const char* className) {
    if (!className) return nullptr;
    // The first entry that matches wins.
    for (const WindowClass& c : windowClasses())
        if (os::equalNoCase(c.name, className)) return c.factory;
    return nullptr;
}
