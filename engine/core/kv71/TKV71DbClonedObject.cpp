/*
 * Copies a chart object as a tree of clones that keeps its cell pinned in the shared cell cache.
 * The public constructor delegates to a private one that locks the cell and links the clone under
 * its parent, then grows the subtree depth first against a budget shared by reference across the
 * whole recursion. Destruction unlinks the clone from its parent, detaches and deletes its
 * children, and unlocks the cell.
 */
#include "kv71/TKV71DbClonedObject.h"

#include "kv71/TKV71DbObjectIterator.h"
#include "kv71/cellCache.h"
#include "runtime/TLocker.h"

#include <algorithm>

TKV71DbClonedObject::TKV71DbClonedObject(TGeoDb* database, TGeoCell* cell, KV71ObjectRecord* record,
                                         TKV71DbClonedObject* parent)
    : TKV71DbClonedObject(database, cell, record, parent, NoChildren{}) {
    // The root takes one place of maxTreeSize, so at most 65535 descendants follow it.
    std::size_t budget = maxTreeSize - 1;
    cloneChildren(budget, 0);
}

TKV71DbClonedObject::TKV71DbClonedObject(TGeoDb* database, TGeoCell* cell, KV71ObjectRecord* record,
                                         TKV71DbClonedObject* parent, NoChildren)
    : TKV71DbObject(database, cell, record), parentClone_(parent) {
    // locked_ records whether this clone took a lock, so the destructor unlocks once, and only
    // then.
    if (cell && record) {
        // Loads on other threads read lock counts when they evict.
        TOS::TLocker::TLock guard(&KV71CellReaderLock());
        LockKV71Cell(cell);
        locked_ = true;
    }
    if (parent) parent->children_.emplace_back(this);
}

void TKV71DbClonedObject::cloneChildren(std::size_t& budget, unsigned depth) {
    const KV71ObjectRecord* record = record_;
    if (depth >= maxTreeDepth || !cell_ || !record || !(record->flags & KV71HasChildren) ||
        !record->children)
        return;
    for (unsigned i = 0; i < record->childCount && budget > 0; ++i) {
        KV71ObjectRecord* child = record->children[i];
        // Null children and records already on the path to the root are skipped without using up
        // budget.
        if (!child || hasAncestor(child)) continue;
        --budget;
        // The clone joins children_, which owns it.
        auto* clone = new TKV71DbClonedObject(database_, cell_, child, this, NoChildren{});
        clone->cloneChildren(budget, depth + 1);
    }
}

TKV71DbClonedObject::~TKV71DbClonedObject() {
    // A parent being destroyed nulls parentClone_ first, so this search runs only for a clone
    // deleted directly; release keeps the parent's unique_ptr from deleting it a second time.
    if (parentClone_) {
        // Deleted by someone else than the parent: the parent lets go of it.
        auto& siblings = parentClone_->children_;
        const auto it = std::find_if(siblings.begin(), siblings.end(),
                                     [this](const auto& c) { return c.get() == this; });
        if (it != siblings.end()) {
            (void)it->release();
            siblings.erase(it);
        }
    }
    // The children go with their parent without looking back at its list.
    for (const auto& child : children_)
        child->parentClone_ = nullptr;
    children_.clear();
    if (locked_) {
        TOS::TLocker::TLock guard(&KV71CellReaderLock());
        UnlockKV71Cell(cell_);
    }
}

bool TKV71DbClonedObject::hasAncestor(const KV71ObjectRecord* r) const {
    // The walk starts at this clone, so its own record counts as an ancestor too.
    for (const TKV71DbClonedObject* c = this; c; c = c->parentClone_)
        if (c->record_ == r) return true;
    return false;
}

GdbObject* TKV71DbClonedObject::CloneParent() {
    return parentClone_;
}

GdbObject* TKV71DbClonedObject::FirstChildClone() {
    // walk_ is a single cursor per clone; ChildCloneNumber does not move it.
    walk_ = 0;
    return NextChildClone();
}

GdbObject* TKV71DbClonedObject::NextChildClone() {
    if (walk_ >= children_.size()) return nullptr;
    return children_[walk_++].get();
}

GdbObject* TKV71DbClonedObject::ChildCloneNumber(unsigned n) {
    return n < children_.size() ? children_[n].get() : nullptr;
}
