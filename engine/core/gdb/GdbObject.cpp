/*
 * Gives GdbObject and TGdbAttr their do-nothing defaults, wraps the virtual newMapObject in two
 * calls whose ownership is fixed by their types, and exposes a few operations as C functions. Each
 * flat function checks its object pointer before the virtual call, so a null from an iterator
 * passes through as 0 or null. fillMapObject and newOwnedMapObject both go through newMapObject,
 * which the base answers with null.
 */
#include "gdb/GdbObject.h"

#include "geo/GeoPoint.h"
#include "proj/MapObject.h"

#include <utility>

GdbObject* GdbObject::clone() {
    return nullptr;
}
int GdbObject::Print(char*, unsigned, unsigned long) {
    return 0;
}
int GdbObject::PrintName(char*, unsigned, unsigned long) {
    return 0;
}
int GdbObject::GetLabel() {
    return 0;
}
unsigned long GdbObject::GetMetrics(void*, unsigned long) {
    return 0;
}
int GdbObject::GetDispFlags() {
    return -1;
}
int GdbObject::GetInfoPages() {
    return -1;
}
int GdbObject::GetGeometryType() {
    return 0;
}
TGdbAttr* GdbObject::GetAttr(unsigned) {
    return nullptr;
}
TGdbAttr* GdbObject::FirstAttr() {
    return nullptr;
}
TGdbAttr* GdbObject::NextAttr() {
    return nullptr;
}
int GdbObject::HasParent() {
    return 0;
}
int GdbObject::HasChilds() {
    return 0;
}
GdbObject* GdbObject::GetParent() {
    return nullptr;
}
GdbObject* GdbObject::FirstChild() {
    return nullptr;
}
GdbObject* GdbObject::NextChild() {
    return nullptr;
}
GdbObject* GdbObject::ChildNumber(unsigned) {
    return nullptr;
}
MapObject* GdbObject::newMapObject(Map*, GeoRect&, MapObject*) {
    return nullptr;
}

// There are three outcomes. A null or &into answer passes straight back. A separate object has its
// eight geometry members swapped into the cleared into, and handed then deletes it along with
// into's cleared buffers. Members other than those eight keep what clear() left.
MapObject* GdbObject::fillMapObject(Map* map, GeoRect& window, MapObject& into) {
    MapObject* answer = newMapObject(map, window, &into);
    if (!answer || answer == &into) return answer;
    std::unique_ptr<MapObject> handed(answer);
    into.clear();
    std::swap(into.type, handed->type);
    std::swap(into.tag, handed->tag);
    std::swap(into.bounds, handed->bounds);
    std::swap(into.partCount, handed->partCount);
    std::swap(into.pointCounts, handed->pointCounts);
    std::swap(into.extraCount, handed->extraCount);
    std::swap(into.extras, handed->extras);
    std::swap(into.points, handed->points);
    return &into;
}

std::unique_ptr<MapObject> GdbObject::newOwnedMapObject(Map* map, GeoRect& window) {
    return std::unique_ptr<MapObject>(newMapObject(map, window, nullptr));
}

int TGdbAttr::GetLabel() {
    return 0;
}
int TGdbAttr::GetValue(void*, int) {
    return 0;
}
int TGdbAttr::GetDispFlags() {
    return -1;
}
int TGdbAttr::PrintName(char*, unsigned, unsigned long) {
    return 0;
}
int TGdbAttr::PrintValue(char*, unsigned) {
    return 0;
}

extern "C" {

int TGdbAttr__GetValue(TGdbAttr* attr, void* out, int typed) {
    return attr ? attr->GetValue(out, typed) : 0;
}

int GdbObject__Print(GdbObject* object, char* buf, unsigned size) {
    // 0xFFFFFFFBul sets only the low 32 bits, so on a 64-bit unsigned long the high half is zero.
    return object ? object->Print(buf, size, 0xFFFFFFFBul) : 0;
}

TGdbAttr* GdbObject__GetAttr(GdbObject* object, unsigned code) {
    return object ? object->GetAttr(code) : nullptr;
}

int GdbObject__HasParent(GdbObject* object) {
    return object ? object->HasParent() : 0;
}

int GdbObject__HasChilds(GdbObject* object) {
    return object ? object->HasChilds() : 0;
}

GdbObject* GdbObject__FirstChild(GdbObject* object) {
    return object ? object->FirstChild() : nullptr;
}

GdbObject* GdbObject__NextChild(GdbObject* object) {
    return object ? object->NextChild() : nullptr;
}

MapObject* GdbObject__newMapObject(GdbObject* object, Map* map, double west, double south,
                                   double east, double north, int degrees, MapObject* reuse) {
    // Unlike the other flat functions, this one also gives null when map is null.
    if (!object || !map) return nullptr;
    // Each edge is converted on its own: with degrees 1, a west of 5.32 becomes deg2nrm(5.32), and
    // with degrees 0 the same number is read as radians.
    auto angle = [degrees](double v) { return degrees ? deg2nrm(v) : rad2nrm(v); };
    GeoRect window{angle(west), angle(south), angle(east), angle(north)};
    return object->newMapObject(map, window, reuse);
}
}
