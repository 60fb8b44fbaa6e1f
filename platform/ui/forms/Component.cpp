/*
 * Runs deferred work after event handlers, and keeps components in an ownership tree. TEventScope
 * counts how deeply events are nested; AfterEvents queues work while any scope is open, and the
 * outermost scope runs the queue when it ends. Each component adds itself to its owner, and an
 * owner deletes what it owns, last first. Free called inside an event removes the component from
 * its owner right away but deletes it only after the events are over.
 */
#include "ui/forms/Component.h"

#include "os/asciiText.h"

#include <deque>

namespace ui::forms {

namespace {

// Shared by every scope; draining stops a scope that ends during the drain from starting a second
// drain of the same queue.
int eventDepth = 0;
bool draining = false;

std::deque<std::function<void()>>& afterEvents() {
    static std::deque<std::function<void()>> q;
    return q;
}

} // namespace

namespace detail {

TEventScope::TEventScope() {
    ++eventDepth;
}

TEventScope::~TEventScope() {
    if (--eventDepth > 0 || draining) return;
    // Work put off by the events runs now; events it fires put theirs behind.
    draining = true;
    auto& q = afterEvents();
    while (!q.empty()) {
        // The work is taken off the queue before it runs, because it may push new work onto the
        // same deque.
        std::function<void()> work = std::move(q.front());
        q.pop_front();
        work();
    }
    draining = false;
}

bool InEvent() {
    return eventDepth > 0;
}

void AfterEvents(std::function<void()> work) {
    if (eventDepth > 0) {
        afterEvents().push_back(std::move(work));
        return;
    }
    // Run as an event, so that what its own events put off waits for its end.
    const TEventScope scope;
    work();
}

bool SameName(std::string_view a, std::string_view b) {
    return os::equalNoCase(a, b);
}

} // namespace detail

const char* EventTypeName(const std::type_info& type) {
    // TCloseQueryEvent and TTabChangingEvent are one type.
    if (type == typeid(TNotifyEvent)) return "(TObject* Sender)";
    if (type == typeid(TCloseEvent)) return "(TObject* Sender, TCloseAction& Action)";
    if (type == typeid(TCloseQueryEvent)) return "(TObject* Sender, bool& Value)";
    if (type == typeid(TMouseEvent))
        return "(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)";
    if (type == typeid(TMouseMoveEvent))
        return "(TObject* Sender, TShiftState Shift, int X, int Y)";
    return "(?)";
}

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_) std::erase(owner_->components_, this);
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* last = components_.back();
        components_.pop_back();
        // owner_ is cleared first so that the child's destructor does not try to erase itself from
        // the vector being emptied here.
        last->owner_ = nullptr;
        delete last;
    }
}

void TComponent::LeaveOwnerInEvent() {
    // Setting freed_ makes a later Free return at once.
    freed_ = freedInEvent_ = true;
    if (owner_) {
        std::erase(owner_->components_, this);
        owner_ = nullptr;
    }
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    // An empty name never matches; otherwise the first owned component whose name matches,
    // ignoring case, is returned.
    if (name.empty()) return nullptr;
    for (TComponent* c : components_)
        if (detail::SameName(c->name_, name)) return c;
    return nullptr;
}

void TComponent::Free() {
    if (freed_) return;
    freed_ = true;
    if (!detail::InEvent()) {
        delete this;
        return;
    }
    // Gone for everyone now; deleted once the running events have returned.
    LeaveOwnerInEvent();
    Withdraw();
    detail::AfterEvents([this] { delete this; });
}

TEventSlot TComponent::FindEvent(std::string_view) {
    return {};
}

void TComponent::PlaceIn(TComponent* parent, bool named, std::vector<std::string>& problems) {
    // Only named components record a problem; unnamed ones are skipped without one.
    if (named)
        problems.push_back(name_ + " (" + ClassName() + ") cannot be placed on " +
                           parent->GetName());
}

void TComponent::Describe(const TComponentDesc&, std::vector<std::string>&) {}

} // namespace ui::forms
