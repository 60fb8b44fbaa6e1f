/*
 * Presents one KV71 object record of a loaded cell through the GdbObject interface. Attributes are
 * a packed byte stream walked by the TAttr cursor, each entry a code byte followed by a value
 * whose size depends on its class's format; names and values are printed with the dictionary's
 * presentation tables when there are any, otherwise from the attribute and object class
 * descriptions. Geometry is counted and then written into the caller's buffer by one walker run
 * twice. Children are reached through one reusable cursor object per parent, and clone makes a
 * TKV71DbClonedObject that keeps the cell locked.
 */
#include "kv71/TKV71DbObject.h"

#include "gdb/GdbMetrics.h"
#include "gdb/TGdbDictionary.h"
#include "gdb/TGeoDb.h"
#include "kv71/TKV71DbClonedObject.h"
#include "kv71/dictionaryTables.h"
#include "util/sphere.h"

#include "os/ScopedCNumbers.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// printf into a string, with "C" numbers.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// vsnprintf uses up its va_list, so a copy serves the second call: the first measures, the second
// writes n characters and the zero, which the resize then drops. An error or empty result gives an
// empty string.
std::string format(const char* fmt, ...) {
    const os::ScopedCNumbers cNumbers;
    va_list args;
    va_start(args, fmt);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    std::string text;
    if (n > 0) {
        text.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), fmt, again);
        text.resize(static_cast<std::size_t>(n));
    }
    va_end(again);
    return text;
}

// Copies text cut to size - 1 characters with a terminating zero; answers
// the characters written (the full length when buf is null or size 0).
int copyCut(const std::string& text, char* buf, unsigned size) {
    if (!buf || size == 0) return static_cast<int>(text.size());
    // Example: "abcdef" with size 4 writes "abc" and its zero and answers 3.
    const std::size_t n = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(buf, text.data(), n);
    buf[n] = 0;
    return static_cast<int>(n);
}

// The one conversion of a print format from the look-up table: its letter,
// and whether it has the 'l' modifier. 0 when the format holds no
// conversion, more than one, '*', another modifier, or a width or precision
// above 255.
char singleConversion(const char* fmt, bool& longModifier) {
    char conversion = 0;
    longModifier = false;
    // Each '%' starts a conversion unless it is "%%"; a second real conversion makes the format
    // unusable. Example: "%-8.2lf m" passes flag '-', width 8, precision 2 and 'l', and answers
    // 'f' with longModifier set.
    for (const char* p = fmt; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        if (conversion) return 0;
        while (*p && std::strchr("-+ #0", *p))
            ++p;
        int width = 0;
        // The running limit stops a long run of digits before the int can overflow.
        while (*p >= '0' && *p <= '9')
            if ((width = width * 10 + (*p++ - '0')) > 255) return 0;
        if (*p == '.') {
            ++p;
            int precision = 0;
            while (*p >= '0' && *p <= '9')
                if ((precision = precision * 10 + (*p++ - '0')) > 255) return 0;
        }
        if (*p == 'l') {
            longModifier = true;
            ++p;
        }
        // A format that ends right after '%' or its modifiers has no letter and is unusable.
        if (!*p) return 0;
        conversion = *p;
    }
    return conversion;
}

bool floatingFormat(const char* fmt) {
    bool l;
    const char c = fmt ? singleConversion(fmt, l) : 0;
    // Only these letters take a double, so a look-up format receives w * 0.1 or a float only when
    // it ends in one of them; a null format counts as not floating.
    return c && std::strchr("fFeEgGaA", c);
}

// 0 unusable, 1 takes an int, 2 takes a long.
int integerFormat(const char* fmt) {
    bool l;
    const char c = fmt ? singleConversion(fmt, l) : 0;
    // Only d and i qualify; the 'l' modifier decides whether the value is passed as long.
    if (c != 'd' && c != 'i') return 0;
    return l ? 2 : 1;
}

// Value text v of an attribute, or "CODE(v)".
std::string valueText(const KV71AttributeClass* a, unsigned v) {
    // An index beyond the table or a missing text is printed as its number: 3 outside the table
    // gives "CODE(3)".
    if (a && a->values && v < a->valueCount && a->values[v]) return a->values[v];
    return format("CODE(%u)", v);
}

std::string replaceBars(const char* text, const char* with) {
    std::string out;
    // Each '|' is replaced by the whole of with: "a|b" with "\r\n" gives "a\r\nb".
    for (const char* p = text; *p; ++p) {
        if (*p == '|')
            out += with;
        else
            out += *p;
    }
    return out;
}

// With a presentation, a code its tables do not list reads as an all-zero
// entry (as an unused code of a look-up table); without one, null.
const GdbAttrLookup* attrEntry(const GdbLookupTables* p, unsigned code) {
    // The static zeroed entry has mask 0, so under a presentation an unlisted code reads as hidden
    // (bit 0 clear) and its display flags are 0 rather than -1.
    static const GdbAttrLookup none{};
    if (!p) return nullptr;
    const GdbAttrLookup* e = p->attrLookup(code);
    return e ? e : &none;
}
const GdbObjectLookup* objectEntry(const GdbLookupTables* p, unsigned code) {
    static const GdbObjectLookup none{};
    if (!p) return nullptr;
    const GdbObjectLookup* e = p->objectLookup(code);
    return e ? e : &none;
}

} // namespace

// ---------------------------------------------------------------- TAttr

TKV71DbObject::TAttr::TAttr(TKV71DbObject* owner)
    : TGdbAttr(owner ? owner->GetDatabase() : nullptr), owner_(owner) {}

bool TKV71DbObject::TAttr::at(std::uint8_t* p, int i) {
    // The cursor is cleared before any check, so a failed step leaves it empty and Next answers
    // false from then on.
    current_ = nullptr;
    index_ = -1;
    const KV71ObjectRecord* r = owner_ ? owner_->record_ : nullptr;
    if (!r || !r->attributes || !(r->flags & KV71HasAttributes) || i >= r->attributeCount)
        return false;
    const std::uint8_t* end = r->attributes + r->attributeSize;
    // p must lie inside the record's attribute bytes and i below its count; the class of the code
    // byte decides the entry's size.
    if (p < r->attributes || p >= end) return false;
    const KV71AttributeClass* a = GetAttDescr(p[0]);
    if (!a) return false;
    const std::size_t left = static_cast<std::size_t>(end - p);
    std::size_t size = 0;
    // Sizes include the code byte: BYTE 1+1, WORD10 1+2, LONG and FLOAT 1+4, STRING the text
    // through its zero, CMPLX three bytes after the code and then zero-terminated text, LIST a
    // count byte plus that many value bytes (count 3 gives 5).
    switch (a->format) {
    case aBYTE:
        size = 2;
        break;
    case aWORD10:
        size = 3;
        break;
    case aLONG:
    case aFLOAT:
        size = 5;
        break;
    case aSTRING: {
        const void* zero = left > 1 ? std::memchr(p + 1, 0, left - 1) : nullptr;
        if (!zero) return false;
        size = static_cast<const std::uint8_t*>(zero) - p + 1;
        break;
    }
    case aCMPLX: {
        const void* zero = left > 4 ? std::memchr(p + 4, 0, left - 4) : nullptr;
        if (!zero) return false;
        size = static_cast<const std::uint8_t*>(zero) - p + 1;
        break;
    }
    case aLIST:
        size = left > 1 ? p[1] + 2u : 2;
        break;
    default:
        return false;
    }
    // An entry that would run past the attribute bytes ends the walk.
    if (size > left) return false;
    current_ = p;
    index_ = i;
    format_ = a->format;
    size_ = static_cast<std::uint32_t>(size);
    return true;
}

bool TKV71DbObject::TAttr::First() {
    const KV71ObjectRecord* r = owner_ ? owner_->record_ : nullptr;
    return r && at(r->attributes, 0);
}

bool TKV71DbObject::TAttr::Next() {
    if (!current_) return false;
    // Entries lie back to back, so the next one starts size_ bytes after the current one.
    return at(current_ + size_, index_ + 1);
}

int TKV71DbObject::TAttr::GetLabel() {
    return current_ ? current_[0] : 0;
}

int TKV71DbObject::TAttr::GetValue(void* out, int typed) {
    if (!current_) return 0;
    std::uint8_t* v = current_ + 1;
    // typed 0 answers the address of the value bytes, not the value, with the size of a pointer.
    if (typed == 0) {
        if (out) std::memcpy(out, &v, sizeof v);
        return static_cast<int>(sizeof v);
    }
    std::size_t n = 0;
    switch (format_) {
    case aBYTE:
        n = 1;
        break;
    // The raw word is given as a float without PrintValue's division by ten: 123 gives 123.0.
    case aWORD10: {
        std::uint16_t w;
        std::memcpy(&w, v, 2);
        const float f = w;
        if (out) std::memcpy(out, &f, 4);
        return 4;
    }
    case aLONG:
    case aFLOAT:
        n = 4;
        break;
    case aSTRING:
        n = std::strlen(reinterpret_cast<char*>(v)) + 1;
        break;
    case aCMPLX:
        // Three prefix bytes, the text and its zero.
        n = std::strlen(reinterpret_cast<char*>(v) + 3) + 4;
        break;
    case aLIST:
        // The count byte plus one byte for each element.
        n = v[0] + 1u;
        break;
    default:
        return 0;
    }
    // With a null out only the size is answered.
    if (out) std::memcpy(out, v, n);
    return static_cast<int>(n);
}

int TKV71DbObject::TAttr::GetDispFlags() {
    // -1 with no current attribute or no presentation; an unlisted code gives 0.
    if (!current_) return -1;
    const GdbAttrLookup* e = attrEntry(owner_->Presentation(), current_[0]);
    return e ? static_cast<int>(e->mask) : -1;
}

int TKV71DbObject::TAttr::PrintName(char* buf, unsigned size, unsigned long flags) {
    if (!current_) return 0;
    const unsigned code = current_[0];
    if (const GdbAttrLookup* e = attrEntry(owner_->Presentation(), code)) {
        // Bit 0 of mask shows the attribute; bit 1, when the caller's flags also have it, picks
        // the presentation's own name.
        if (!(e->mask & 1)) { // a hidden attribute
            copyCut("", buf, size);
            return 0;
        }
        if ((e->mask & flags & 2) && e->name && *e->name) return copyCut(e->name, buf, size);
    }
    // Otherwise the class's value 0 text serves as its name, and failing that the acronym and
    // code, as "ACR(12)" for acronym ACR.
    const KV71AttributeClass* a = GetAttDescr(code);
    if (a && a->values && a->valueCount > 0 && a->values[0])
        return copyCut(a->values[0], buf, size);
    return copyCut(format("%s(%u)", a ? a->acronym : "", code), buf, size);
}

int TKV71DbObject::TAttr::PrintValue(char* buf, unsigned size) {
    if (!current_) return 0;
    const unsigned code = current_[0];
    const KV71AttributeClass* a = GetAttDescr(code);
    const GdbAttrLookup* e = attrEntry(owner_->Presentation(), code);
    const char* fmt = e && e->format && *e->format ? e->format : nullptr;
    const std::uint8_t* v = current_ + 1;

    std::string text;
    switch (format_) {
    case aBYTE:
        text = valueText(a, v[0]);
        break;
    case aWORD10: {
        std::uint16_t w;
        std::memcpy(&w, v, 2);
        // WORD10 holds tenths: 123 prints "12.3" by default, or goes through a floating look-up
        // format as 12.3.
        if (floatingFormat(fmt))
            text = format(fmt, w * 0.1);
        else
            text = format("%d.%d", w / 10, w % 10);
        break;
    }
    case aLONG: {
        std::int32_t l;
        std::memcpy(&l, v, 4);
        // A look-up format is used only when it holds a single d or i; anything else falls back to
        // %ld.
        switch (integerFormat(fmt)) {
        case 1:
            text = format(fmt, static_cast<int>(l));
            break;
        case 2:
            text = format(fmt, static_cast<long>(l));
            break;
        default:
            text = format("%ld", static_cast<long>(l));
        }
        break;
    }
    case aFLOAT: {
        float f;
        std::memcpy(&f, v, 4);
        text = format(floatingFormat(fmt) ? fmt : "%.1f", static_cast<double>(f));
        break;
    }
    case aSTRING:
    case aCMPLX: {
        // The look-up format is never applied to text; it only decides the treatment of '|':
        // without a "%s" prefix each '|' becomes a line break, "%s|" keeps the text as it is, and
        // any other "%s..." turns '|' into spaces.
        const char* s = reinterpret_cast<const char*>(format_ == aCMPLX ? v + 3 : v);
        if (!fmt || std::strncmp(fmt, "%s", 2) != 0)
            text = replaceBars(s, "\r\n");
        else if (fmt[2] == '|')
            text = s;
        else
            text = replaceBars(s, " ");
        break;
    }
    case aLIST:
        // One value text per list element, each on its own line.
        for (unsigned i = 0; i < v[0]; ++i) {
            if (i) text += "\r\n";
            text += valueText(a, v[1 + i]);
        }
        break;
    default:
        return 0;
    }
    // With no buffer the full length is answered, so a caller can size one and call again with
    // length + 1.
    if (!buf || size == 0) return static_cast<int>(text.size());
    copyCut(text, buf, size);
    return text.size() > size - 1 ? static_cast<int>(size - 1) : static_cast<int>(text.size());
}

// ---------------------------------------------------------------- object

TKV71DbObject::TKV71DbObject(TGeoDb* database, TGeoCell* cell, KV71ObjectRecord* record)
    : GdbObject(database), cell_(cell), record_(record), attr_(this) {}

TKV71DbObject::~TKV71DbObject() {
    // unique_ptr::reset nulls its pointer before deleting, so the cursor's own destructor finds no
    // match and releases nothing.
    childCursor_.reset();
    // A cursor deleted by someone else leaves its parent without one.
    if (parent_ && parent_->childCursor_.get() == this) (void)parent_->childCursor_.release();
}

void TKV71DbObject::SetRecord(TGeoCell* cell, KV71ObjectRecord* record) {
    // The cursor belongs to the old record's children, so it goes; childIndex_ -1 ends any child
    // walk, and the attribute cursor is emptied.
    childCursor_.reset();
    childIndex_ = -1;
    cell_ = cell;
    record_ = record;
    attr_.Reset();
}

const GdbLookupTables* TKV71DbObject::Presentation() const {
    // Null at any step (no database, no dictionary) means no presentation, and printing falls back
    // to the class descriptions.
    const TGdbDictionary* d = database_ ? database_->GetDictionary() : nullptr;
    return d ? d->GetPresentation() : nullptr;
}

GdbObject* TKV71DbObject::clone() {
    // The clone has no parent and belongs to the caller, who deletes it through GdbObject.
    if (!cell_ || !record_) return nullptr;
    return new TKV71DbClonedObject(database_, cell_, record_, nullptr);
}

int TKV71DbObject::PrintName(char* buf, unsigned size, unsigned long) {
    if (!record_) return 0;
    const KV71ObjectClass* c = GetObjDescr(record_->classCode);
    if (!c) return 0;
    // The class name if it has one, otherwise "ACR(code)" from the acronym.
    if (c->name) return copyCut(c->name, buf, size);
    return copyCut(format("%s(%u)", c->acronym, static_cast<unsigned>(record_->classCode)), buf,
                   size);
}

int TKV71DbObject::Print(char* buf, unsigned size, unsigned long flags) {
    if (!record_ || !GetObjDescr(record_->classCode)) return 0;
    // Bit 2 of flags (value 4) asks for one line; otherwise the name and each attribute go on
    // separate lines.
    const bool brief = (flags & 4) != 0;
    char field[1024];
    std::string text;
    if (PrintName(field, 1023, flags) > 0) text = std::string(field) + (brief ? ": " : "\r\n");
    // Brief output lets attribute names use the presentation's names (bit 1); full output clears
    // bit 1 and so takes names from the class descriptions.
    const unsigned long nameFlags = brief ? ~0ul : ~2ul;
    const GdbLookupTables* p = Presentation();
    TAttr a(this);
    for (bool more = a.First(); more; more = a.Next()) {
        const GdbAttrLookup* e = attrEntry(p, a.GetLabel());
        // With a presentation, full output lists attributes with mask bit 0 and brief output only
        // those with bits 0 and 1; without one, every attribute is listed.
        if (e && !((e->mask & 1) && (!brief || (e->mask & 2)))) continue;
        a.PrintName(field, 1022, nameFlags);
        text += field;
        text += ": ";
        // The value is measured first, then written with room for its zero, so it is not cut.
        const int n = a.PrintValue(nullptr, 0);
        std::string value(static_cast<std::size_t>(n), '\0');
        a.PrintValue(value.data(), static_cast<unsigned>(value.size() + 1));
        text += value;
        text += brief ? ", " : "\r\n";
    }
    if (!buf || size == 0) return static_cast<int>(text.size());
    copyCut(text, buf, size);
    return text.size() > size - 1 ? static_cast<int>(size) : static_cast<int>(text.size());
}

int TKV71DbObject::GetLabel() {
    return record_ ? record_->classCode : 0;
}

namespace {

GeoPoint angles(const TGeoCell* cell, std::uint16_t x, std::uint16_t y) {
    double lat = 0, lon = 0;
    // Cell-local x and y are scaled and offset into the cell's Mercator plane, then inverted to
    // degrees and converted to binary angles.
    sphereMercatorInverse(y * cell->yScale + cell->yMin, x * cell->xScale + cell->xMin, &lat, &lon);
    return GeoPoint{deg2nrm(lon), deg2nrm(lat)};
}

// Walks the geometry of a record: counts, and fills the arrays when given.
struct MetricsWalk {
    const TGeoCell* cell;
    const KV71ObjectRecord* record;
    std::uint32_t kind = GdbMetricsNone, points = 0, parts = 0, rings = 0;

    // run takes the same path with and without arrays, so the counts of the counting pass are
    // exactly the places the filling pass writes to.
    void run(std::uint8_t* pointOut, GdbMetricsPart* partOut, GdbMetricsRing* ringOut) {
        points = parts = rings = 0;
        // The low four flag bits choose the geometry; a kind whose data pointer is null yields no
        // points and leaves kind at GdbMetricsNone.
        const std::uint8_t geometry = record->flags & 0x0F;
        if (geometry == KV71PointGeometry && record->geometry.point) {
            kind = GdbMetricsPoint;
            if (pointOut) {
                const GeoPoint g =
                    angles(cell, record->geometry.point->x, record->geometry.point->y);
                std::memcpy(pointOut, &g, sizeof g);
            }
            points = 1;
        } else if (geometry == KV71SoundingGeometry && record->geometry.soundings) {
            kind = GdbMetricsSoundings;
            const KV71SoundingSet* set = record->geometry.soundings;
            for (std::uint32_t i = 0; i < set->count; ++i, ++points) {
                if (!pointOut) continue;
                const KV71SoundingPoint& s = set->points[i];
                const GeoPoint g = angles(cell, s.x, s.y);
                const GdbSoundingPoint out{g.lon, g.lat, s.z};
                std::memcpy(pointOut + points * sizeof out, &out, sizeof out);
            }
        } else if ((geometry == KV71LineGeometry || geometry == KV71AreaGeometry) &&
                   record->geometry.edgeRefs) {
            const bool area = geometry == KV71AreaGeometry;
            kind = area ? GdbMetricsArea : GdbMetricsLine;
            bool inRing = false;
            KV71LocalPoint first{};
            std::uint32_t firstIndex = 0;
            for (std::uint32_t r = 0; r < record->geometryCount; ++r) {
                const KV71EdgeRef& ref = record->geometry.edgeRefs[r];
                const std::uint32_t n = ref.edge ? ref.edge->count : 0;
                if (partOut) {
                    const GdbMetricsPart part{n, 0, (ref.flags & KV71RefPart) ? 1u : 0u, 0};
                    std::memcpy(&partOut[parts], &part, sizeof part);
                }
                ++parts;
                // A reversed reference reads its edge from the last point back.
                const bool reversed = (ref.flags & KV71RefReversed) != 0;
                for (std::uint32_t i = 0; i < n; ++i, ++points) {
                    const KV71LocalPoint& p = ref.edge->points[reversed ? n - 1 - i : i];
                    if (pointOut) {
                        const GeoPoint g = angles(cell, p.x, p.y);
                        std::memcpy(pointOut + points * sizeof g, &g, sizeof g);
                    }
                    if (!area) continue;
                    // A ring opens at its first point and closes at the next point equal to it,
                    // even in a later part; its count includes both ends, so opening at point 3
                    // and closing at point 7 gives 5.
                    if (!inRing) {
                        inRing = true;
                        first = p;
                        firstIndex = points;
                    } else if (p.x == first.x && p.y == first.y) {
                        if (ringOut) {
                            const GdbMetricsRing ring{points - firstIndex + 1,
                                                      (ref.flags & KV71RefRing) ? 1u : 0u};
                            std::memcpy(&ringOut[rings], &ring, sizeof ring);
                        }
                        ++rings;
                        inRing = false;
                    }
                }
            }
        }
    }
    std::size_t pointSize() const {
        return kind == GdbMetricsSoundings ? sizeof(GdbSoundingPoint) : sizeof(GeoPoint);
    }
    unsigned long bytes() const {
        // Example: a line of two edges with 3 and 4 points needs the header, 7 GeoPoints and 2
        // parts.
        return sizeof(GdbMetrics) + points * pointSize() + parts * sizeof(GdbMetricsPart) +
               rings * sizeof(GdbMetricsRing);
    }
};

} // namespace

unsigned long TKV71DbObject::GetMetrics(void* buf, unsigned long size) {
    if (!record_ || !cell_) return 0;
    MetricsWalk walk{cell_, record_};
    // A counting pass sizes the result before anything is written.
    walk.run(nullptr, nullptr, nullptr);
    const unsigned long needed = walk.bytes();
    // With a null buf only the size is answered, so callers can allocate and call again.
    if (!buf) return needed;
    auto* out = static_cast<std::uint8_t*>(buf);
    GdbMetrics head{};
    head.hasChildren = (record_->flags & KV71HasChildren) ? 1 : 0;
    // A short buffer, if it has room for a header, receives only the hasChildren value at its
    // start; the size needed is still answered.
    if (size < needed) {
        if (size >= sizeof head) std::memcpy(out, &head.hasChildren, sizeof head.hasChildren);
        return needed;
    }
    // Header, points, parts and rings lie back to back in buf; the header's pointers point into
    // the same buffer and are null for empty arrays.
    std::uint8_t* points = out + sizeof head;
    auto* parts = reinterpret_cast<GdbMetricsPart*>(points + walk.points * walk.pointSize());
    auto* rings = reinterpret_cast<GdbMetricsRing*>(reinterpret_cast<std::uint8_t*>(parts) +
                                                    walk.parts * sizeof(GdbMetricsPart));
    walk.run(points, parts, rings);
    head.kind = walk.kind;
    head.pointCount = walk.points;
    head.points = walk.points ? points : nullptr;
    head.partCount = walk.parts;
    head.parts = walk.parts ? parts : nullptr;
    head.ringCount = walk.rings;
    head.rings = walk.rings ? rings : nullptr;
    std::memcpy(out, &head, sizeof head);
    return needed;
}

int TKV71DbObject::GetDispFlags() {
    // maskB of the class entry, or -1 without a presentation; an unlisted class gives 0.
    const GdbObjectLookup* e = record_ ? objectEntry(Presentation(), record_->classCode) : nullptr;
    return e ? static_cast<int>(e->maskB) : -1;
}

int TKV71DbObject::GetInfoPages() {
    // The same for maskA.
    const GdbObjectLookup* e = record_ ? objectEntry(Presentation(), record_->classCode) : nullptr;
    return e ? static_cast<int>(e->maskA) : -1;
}

int TKV71DbObject::GetGeometryType() {
    return record_ ? record_->flags & 7 : 0;
}

TGdbAttr* TKV71DbObject::GetAttr(unsigned code) {
    // Codes not below GetAttNum() are refused without a walk; otherwise the shared attr_ is moved
    // to the first entry with that code, so a later FirstAttr or NextAttr moves the returned
    // object too.
    if (!record_ || code >= GetAttNum()) return nullptr;
    for (bool more = attr_.First(); more; more = attr_.Next())
        if (static_cast<unsigned>(attr_.GetLabel()) == code) return &attr_;
    return nullptr;
}

TGdbAttr* TKV71DbObject::FirstAttr() {
    return attr_.First() ? &attr_ : nullptr;
}

TGdbAttr* TKV71DbObject::NextAttr() {
    return attr_.Next() ? &attr_ : nullptr;
}

int TKV71DbObject::HasParent() {
    return record_ && (record_->flags & KV71HasParent) ? 1 : 0;
}

int TKV71DbObject::HasChilds() {
    return record_ && (record_->flags & KV71HasChildren) ? 1 : 0;
}

GdbObject* TKV71DbObject::GetParent() {
    return parent_;
}

GdbObject* TKV71DbObject::child(unsigned n) {
    // A null, missing or out-of-range child ends the walk: childIndex_ -1 makes NextChild answer
    // null, so a null entry stops the walk instead of being skipped.
    if (!record_ || !(record_->flags & KV71HasChildren) || !record_->children ||
        n >= record_->childCount || !record_->children[n]) {
        childIndex_ = -1;
        return nullptr;
    }
    // One cursor object serves every child: each call re-points it, so a pointer returned earlier
    // now shows the new child. parent_ links it back for GetParent and for its destructor.
    if (!childCursor_) {
        childCursor_ = std::make_unique<TKV71DbObject>(database_, cell_, nullptr);
        childCursor_->parent_ = this;
    }
    childCursor_->SetRecord(cell_, record_->children[n]);
    // childIndex_ holds the next index, so ChildNumber(n) also makes NextChild go on at n + 1.
    childIndex_ = static_cast<int>(n) + 1;
    return childCursor_.get();
}

GdbObject* TKV71DbObject::FirstChild() {
    childIndex_ = 0;
    return NextChild();
}

GdbObject* TKV71DbObject::NextChild() {
    if (childIndex_ < 0) return nullptr;
    return child(static_cast<unsigned>(childIndex_));
}

GdbObject* TKV71DbObject::ChildNumber(unsigned n) {
    return child(n);
}
