/*
 * Merges the walks of several databases. addQuery asks each database for an iterator through
 * openGdbQuery and inserts it in slot order. open starts every member over one cover and scale.
 * next drains the current member until it pauses or ends, then choose picks the member whose
 * pending layer comes first. Each member calls this query's hooks, and preprocessPriorityLayer
 * answers 1, so every member stops at each layer change; that is what lets next interleave the
 * members layer by layer.
 */
#include "gdb/TGdbMultyQuery.h"

#include "gdb/TGdbFormula.h"
#include "gdb/TGdbObjectIterator.h"
#include "gdb/TGeoDb.h"

// next answers null until open places current_ on a member.
TGdbMultyQuery::TGdbMultyQuery() : current_(members_.end()) {}

TGdbMultyQuery::~TGdbMultyQuery() {
    clear();
}

int TGdbMultyQuery::addQuery(TGeoDb& database) {
    for (const Member& member : members_)
        if (member.iterator->GetDatabase() == &database) return 0;
    // Emptying iterator_ first means the check below sees only an iterator handed over during this
    // call. The iterator is then moved into the list, so the base slot stays empty.
    iterator_.reset();
    const int answer = database.openGdbQuery(*this);
    std::unique_ptr<TGdbObjectIterator> member = std::move(iterator_);
    if (answer != 0 || !member) return -1;
    // A new member takes the query's present order.
    member->SetDescending(IsDescending());
    // After the members of equal or lower slots (an unlisted database, slot
    // -1, sorts first).
    auto at = members_.begin();
    // The insertion point is after every member of equal or lower slot. With slots 0, 3, 5, a new
    // slot 3 goes before 5. Slot -1 goes before every listed database.
    while (at != members_.end() && at->iterator->GetDatabase()->GetSlot() <= database.GetSlot())
        ++at;
    members_.insert(at, Member{std::move(member), false});
    flags_ |= validFlag;
    return 0;
}

int TGdbMultyQuery::setFormula(TGeoDb& database, const void* formula) {
    if (!formula) return -1;
    for (const Member& member : members_)
        if (member.iterator->GetDatabase() == &database)
            return member.iterator->setFormula(formula);
    return -1;
}

int TGdbMultyQuery::setFormula(const void* formula) {
    if (!formula) return -1;
    const auto* f = static_cast<const TGdbFormula*>(formula);
    if (f->kind != 0) return -1;
    // Nothing else of the formula reaches the members here; they get the filter only through
    // open's formula argument or the per-database setFormula.
    setDescending(f->ascending == 0);
    return 0;
}

void TGdbMultyQuery::setPrioritiesOrder(int ascending) {
    setDescending(!ascending);
    for (const Member& member : members_)
        member.iterator->SetDescending(!ascending);
}

int TGdbMultyQuery::open(GeoCover& cover, unsigned long scale, const void* formula) {
    if (members_.empty()) return 0;
    if (IsOpen()) close();
    cover_ = &cover;
    scale_ = static_cast<std::uint32_t>(scale);
    if (formula) setFormula(formula);
    bool allStarted = true;
    for (Member& member : members_) {
        member.stalled = false;
        if (formula) member.iterator->setFormula(formula);
        // After the first refusal the remaining members are not initialised. openFlag is set
        // anyway so that close below calls done on the members and clears the walk.
        if (allStarted && member.iterator->init(cover, scale) != 0) allStarted = false;
    }
    flags_ |= openFlag;
    if (!allStarted) {
        close();
        return 0;
    }
    // A descending walk begins at the last member, the highest slot, to match the reverse turn
    // order within a layer.
    current_ = IsDescending() ? std::prev(members_.end()) : members_.begin();
    return 1;
}

int TGdbMultyQuery::open(GeoCover&, int, const void*) {
    return 0;
}

int TGdbMultyQuery::open(GeoRect&, int, const void*) {
    return 0;
}

int TGdbMultyQuery::close() {
    if (IsOpen()) {
        for (const Member& member : members_)
            member.iterator->done();
        releaseCover();
        cover_ = nullptr;
        flags_ &= ~openFlag;
    }
    current_ = members_.end();
    return 1;
}

// Candidates are visited in turn order and best changes only on a strictly better layer, so a tie
// goes to the member met first. Example, ascending with pending layers 3, 1, 1: the second member
// wins. Stalled and ended members are never chosen.
TGdbMultyQuery::Members::iterator TGdbMultyQuery::choose() {
    const bool descending = IsDescending();
    auto best = members_.end();
    auto consider = [&](Members::iterator it) {
        TGdbObjectIterator* member = it->iterator.get();
        if (it->stalled || member->HasEnded()) return;
        if (best == members_.end()) {
            best = it;
            return;
        }
        const int layer = member->CurrentPriorityLayer();
        const int bestLayer = best->iterator->CurrentPriorityLayer();
        if (descending ? layer > bestLayer : layer < bestLayer) best = it;
    };
    if (descending) {
        for (auto it = members_.end(); it != members_.begin();)
            consider(--it);
    } else {
        for (auto it = members_.begin(); it != members_.end(); ++it)
            consider(it);
    }
    return best;
}

GdbObject* TGdbMultyQuery::next() {
    while (IsOpen() && current_ != members_.end()) {
        TGdbObjectIterator* member = current_->iterator.get();
        const int before = member->CurrentPriorityLayer();
        if (GdbObject* object = member->nextGdbObject()) return object;
        // The member paused at a new layer or ended: go on with the member
        // whose pending layer comes first.
        if (member->CurrentPriorityLayer() == before) current_->stalled = true;
        // When choose returns end(), the loop stops and next answers null.
        current_ = choose();
    }
    return nullptr;
}

int TGdbMultyQuery::preprocessScaleLevel(int) {
    return 1;
}

int TGdbMultyQuery::preprocessPriorityLayer(int layer) {
    currentLayer_ = layer;
    return 1;
}

int TGdbMultyQuery::preprocessDb(TGeoDb*) {
    return 0;
}

int TGdbMultyQuery::postprocessDb(TGeoDb*) {
    return 0;
}

void TGdbMultyQuery::clear() {
    if (IsOpen()) close();
    members_.clear();
    current_ = members_.end();
    // Zeroing the flags also drops validFlag and the order bit, so a cleared query is invalid and
    // ascending until addQuery.
    flags_ = 0;
}
