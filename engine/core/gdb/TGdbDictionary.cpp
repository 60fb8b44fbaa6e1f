/*
 * Dictionaries take the lowest free slot of a fixed process-wide table when constructed and give
 * it back when destroyed. The lookup methods here answer the empty values that a derived
 * dictionary replaces with its own tables.
 */
#include "gdb/TGdbDictionary.h"

#include "runtime/paths.h"

#include <cstring>

TGdbDictionary* TGdbDictionary::apGdbDict[TGdbDictionary::registrySize] = {};
int TGdbDictionary::nGdbDict = 0;

namespace {

// Copies the string with its terminator into an owned buffer; null gives null, so name_ may be
// null. The buffer is left uninitialised because memcpy fills every byte.
std::unique_ptr<char[]> copyText(const char* text) {
    if (!text) return nullptr;
    const std::size_t n = std::strlen(text) + 1;
    auto copy = std::make_unique_for_overwrite<char[]>(n);
    std::memcpy(copy.get(), text, n);
    return copy;
}

} // namespace

TGdbDictionary::TGdbDictionary(const char* name, const char* path)
    : name_(copyText(name)), path_(newPath(path, nullptr)) {
    // The count check skips the scan when all 16 slots are taken, leaving slot_ at -1. Scanning
    // from 0 picks the lowest free slot: with slots 0 and 2 taken, the next dictionary gets 1.
    if (nGdbDict < registrySize) {
        for (int i = 0; i < registrySize; ++i) {
            if (!apGdbDict[i]) {
                apGdbDict[i] = this;
                slot_ = i;
                ++nGdbDict;
                break;
            }
        }
    }
}

TGdbDictionary::~TGdbDictionary() {
    // A slot is freed only while it still points at this object, so nGdbDict drops only for a slot
    // this dictionary took.
    if (slot_ >= 0 && apGdbDict[slot_] == this) {
        apGdbDict[slot_] = nullptr;
        --nGdbDict;
    }
}

int TGdbDictionary::GetObjectNum() const {
    return 0;
}
int TGdbDictionary::GetObjectLabel(char*) const {
    return -1;
}
const char* TGdbDictionary::GetObjectCode(int) const {
    return nullptr;
}
const char* TGdbDictionary::GetObjectName(int) const {
    return nullptr;
}
int TGdbDictionary::GetAttrNum() const {
    return 0;
}
int TGdbDictionary::GetAttrLabel(char*) const {
    return -1;
}
const char* TGdbDictionary::GetAttrCode(int) const {
    return nullptr;
}
const char* TGdbDictionary::GetAttrName(int) const {
    return nullptr;
}
const char* TGdbDictionary::GetAttrValueName(int, int) const {
    return nullptr;
}
