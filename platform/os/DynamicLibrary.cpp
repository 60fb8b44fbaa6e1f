/*
 * Loads one shared library at a time with dlopen and looks up its symbols with dlsym. Each failure
 * leaves dlerror's text, or a fallback message, in error_, and each success clears it. A bare name
 * ending in ".dll" is mapped to the lib….so form, preferring that file in the program's folder
 * whatever its case. load releases any earlier handle first.
 */
#include "os/DynamicLibrary.h"

#include "os/drives.h"
#include "os/asciiText.h"
#include "os/findNoCase.h"

#include <dlfcn.h>

namespace os {

namespace {

bool endsWithDll(const std::string& name) {
    return name.size() > 4 && endsWithNoCase(name, ".dll");
}

} // namespace

DynamicLibrary::~DynamicLibrary() {
    unload();
}

void DynamicLibrary::unload() {
    if (handle_) ::dlclose(handle_);
    handle_ = nullptr;
}

bool DynamicLibrary::load(const std::string& name) {
    unload();
    std::string file = name;
    // For example, "Foo.dll" becomes "libFoo.so". A name containing '/' is used as given.
    if (name.find('/') == std::string::npos && endsWithDll(name)) {
        file = "lib" + name.substr(0, name.size() - 4) + ".so";
        const std::string folder = programDirectory();
        const std::string beside = folder.empty() ? "" : findNoCase(folder + "/" + file);
        if (!beside.empty()) file = beside;
    }
    ::dlerror();
    handle_ = file.empty() ? nullptr : ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = ::dlerror();
        error_ = why ? why : name + ": cannot be loaded";
        return false;
    }
    error_.clear();
    return true;
}

void* DynamicLibrary::symbol(const char* name) const {
    if (!handle_ || !name) {
        error_ = "no library loaded";
        return nullptr;
    }
    ::dlerror();
    void* address = ::dlsym(handle_, name);
    if (!address) {
        const char* why = ::dlerror();
        error_ = why ? why : std::string(name) + ": no such symbol";
        return nullptr;
    }
    error_.clear();
    return address;
}

} // namespace os
