/*
 * Puts the window layer on Qt widgets. Each TWindow owns a TWindowPrivate that holds its widget,
 * the backing image the program draws into, the pending invalid region, its timers and its paint
 * state. TWindowBridge filters the widget's mouse, key, resize, show and close events into
 * Dispatch calls, and it also receives posted messages and the paint pass. Painting is batched:
 * Invalidate gathers a region and posts one low-priority pass, DispatchPaint sends WM_PAINT for
 * it, and WindowDc drawing schedules a widget update so SurfaceWidget copies the image to the
 * screen. Create must come before handles, items or timers work; commands climb the parent chain
 * through FindOnRoute.
 */
#include "ui/Window.h"

#include "os/asciiText.h"
#include "ui/Application.h"
#include "ui/Cursor.h"
#include "ui/Items.h"
#include "ui/Screen.h"
#include "ui/Text.h"
#include "ui/WindowPrivate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <set>
#include <string>

namespace ui {

namespace {

// Nesting depth of DispatchPaint; it is nonzero only while some window handles WM_PAINT.
int paintDepth = 0;

// Windows waiting for deletion after the current message.
std::set<TWindow*>& pendingDeletes() {
    // A set, so a window queued twice is deleted once. The destructor removes its own entry, so a
    // queued deletion that fires later finds nothing to delete.
    static std::set<TWindow*> s;
    return s;
}

std::map<std::string, TWindowFactory>& classRegistry() {
    // Maps class names to factories; registering the same name again replaces the earlier factory.
    static std::map<std::string, TWindowFactory> r;
    return r;
}

// The Qt dynamic property that holds the owning TWindow pointer as a quintptr; GetWindowPtr reads
// it back.
const char* const kWindowProperty = "uiWindow";

// Builds the MK_ key-state flags of a mouse message, e.g. a left button held with Shift gives
// MK_LBUTTON | MK_SHIFT; Alt has no flag here.
UINT mouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    UINT k = 0;
    if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
    if (buttons & Qt::RightButton) k |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) k |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier) k |= MK_SHIFT;
    if (mods & Qt::ControlModifier) k |= MK_CONTROL;
    return k;
}

} // namespace

int PaintDepth() {
    return paintDepth;
}

// ---------------------------------------------------------------------------
// The device context of a window

void WindowDc::render(const Shape& shape) {
    // Each drawing override draws through the raster base and then calls Damaged, which coalesces
    // into one widget update per screen repaint.
    RasterDc::render(shape);
    owner_->Damaged();
}
void WindowDc::renderPixel(int x, int y, gdi::Colour c) {
    RasterDc::renderPixel(x, y, c);
    owner_->Damaged();
}
bool WindowDc::renderBlit(const BlitArea& area, const Dc& src, gdi::BlitOp op) {
    const bool done = RasterDc::renderBlit(area, src, op);
    owner_->Damaged();
    return done;
}
void WindowDc::renderText(const TextRun& run) {
    RasterDc::renderText(run);
    owner_->Damaged();
}

// ---------------------------------------------------------------------------
// Surface widget

SurfaceWidget::SurfaceWidget(QWidget* parent, TWindowPrivate* owner)
    : QWidget(parent), owner_(owner) {
    // The image covers every pixel it paints, so Qt need not clear the background before
    // paintEvent.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Tracking is on so that WM_MOUSEMOVE arrives without a button held.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
    // owner_ is null once Detach has run for a widget that is going away.
    if (!owner_) return;
    // Cleared first, so drawing done after this point schedules another update.
    owner_->showPending = false;
    owner_->SyncSurface();
    // Brings the image to the widget's size and flushes batched drawing into it before it is
    // copied.
    if (owner_->dc) owner_->dc->flush();
    QPainter p(this);
    const QRect r = event->rect();
    // Copies only the exposed rectangle from the image, at the same coordinates.
    p.drawImage(r, owner_->surface, r);
}

// ---------------------------------------------------------------------------
// Window internals

TWindowPrivate::TWindowPrivate(TWindow* w) : window(w), bridge(this) {}

TWindowPrivate::~TWindowPrivate() {
    dc.reset();
}

const WNDCLASS& TWindowPrivate::Class() {
    // Read lazily on first use rather than in the constructor. This object is built inside
    // TWindow's constructor, where the virtual GetWindowClass would not yet reach a derived
    // override.
    if (!classRead) {
        window->GetWindowClass(wndClass);
        classRead = true;
    }
    return wndClass;
}

TColor ResolveBackground(TColor c) {
    // With the system-colour flag, the low 16 bits index GetSysColor (flag | 5 reads system colour
    // 5); otherwise only the low 24 colour bits are kept.
    return (c & kSysColorBrushFlag) ? GetSysColor(int(c & 0xFFFF)) : (c & 0x00FFFFFFu);
}

QRegion TWindowPrivate::SyncSurface() {
    // Only surface windows (painting is set by MakeWidget) keep an image.
    if (!painting || !widget) return {};
    // At least 1x1, so the image is never null even for a zero-sized widget.
    const QSize size = widget->size().expandedTo(QSize(1, 1));
    if (surface.size() == size) return {};
    // The newly uncovered area: growing from 100x50 to 120x50 gives the strip x 100 to 119.
    // Shrinking gives an empty region.
    const QRegion fresh = QRegion(QRect(QPoint(0, 0), size)) - QRegion(surface.rect());
    // Pending drawing must land in the old image before its pixels are copied.
    if (dc) dc->flush();
    QImage next(size, QImage::Format_RGB32);
    // The window's own background wins over the class brush; with neither, the image is filled
    // black.
    const std::optional<TColor> bg = background ? background : Class().hbrBackground;
    const TColor fill = bg ? ResolveBackground(*bg) : gdi::kBlack;
    next.fill(QColor(gdi::redOf(fill), gdi::greenOf(fill), gdi::blueOf(fill)));
    if (!surface.isNull()) {
        QPainter p(&next);
        // Source mode copies the old pixels exactly, keeping the old content at the top left.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, surface);
    }
    surface = std::move(next);
    // The old image was replaced, so the device context must be pointed at the new one.
    if (dc) dc->setTarget(&surface);
    return fresh;
}

WindowDc& TWindowPrivate::Dc() {
    // Syncs first, so a context made here targets an image of the current size; it is made once
    // and reused.
    SyncSurface();
    if (!dc) dc = std::make_unique<WindowDc>(&surface, GetScreenCaps(), this);
    return *dc;
}

void TWindowPrivate::Damaged() {
    // showPending keeps this at one update per screen repaint; paintEvent clears it.
    if (showPending || !widget || !painting) return;
    showPending = true;
    widget->update();
}

void TWindowPrivate::Invalidate(const QRegion& region, bool erase) {
    if (!painting || !widget) return;
    // Parts outside the widget are dropped; an empty remainder posts nothing.
    const QRegion r = region & QRegion(widget->rect());
    if (r.isEmpty()) return;
    invalid |= r;
    // An erase request stays set until the next paint pass consumes it.
    eraseInvalid = eraseInvalid || erase;
    PostPaintPass();
}

void TWindowPrivate::PostPaintPass() {
    // At most one pass is queued at a time. Its low priority lets queued input and other posted
    // events run first, so invalidations gather into one WM_PAINT.
    if (paintPassPosted) return;
    paintPassPosted = true;
    QCoreApplication::postEvent(&bridge, new QEvent(kPaintPassEvent), Qt::LowEventPriority);
}

void TWindowPrivate::FillBackground(const QRegion& region) {
    const std::optional<TColor> bg = background ? background : Class().hbrBackground;
    // Without any brush the region is left as drawn.
    if (!bg) return;
    if (dc) dc->flush();
    const TColor c = ResolveBackground(*bg);
    QPainter p(&surface);
    for (const QRect& r : region)
        p.fillRect(r, QColor(gdi::redOf(c), gdi::greenOf(c), gdi::blueOf(c)));
    Damaged();
}

void TWindowPrivate::DispatchPaint() {
    // Cleared first, so an invalidation made during WM_PAINT posts a fresh pass.
    paintPassPosted = false;
    // A set paint means this window is already inside its WM_PAINT; the nested call returns and
    // the region waits for the next pass.
    if (!created || !painting || !widget || invalid.isEmpty() || paint) return;
    // While hidden the region is kept; the Show event invalidates the whole widget anyway.
    if (!widget->isVisible()) return; // painted when shown
    SyncSurface();
    const QRegion region = invalid;
    const bool erase = eraseInvalid;
    // The region is taken and cleared before dispatch, so the handler can invalidate anew.
    invalid = QRegion();
    eraseInvalid = false;
    WindowDc& context = Dc();
    if (!OwnDc()) context.restoreDefaults();
    const std::optional<TColor> bg = background ? background : Class().hbrBackground;
    bool fErase = erase;
    // With a background, the erase happens here and fErase tells the handler it is done. Without
    // one, fErase stays true for the handler to erase itself.
    if (erase && bg) {
        FillBackground(region);
        fErase = false;
    }
    const QRect box = region.boundingRect();
    // rcPaint uses exclusive right and bottom: a 30x40 box at (10,20) has right() 39, giving
    // TRect(10,20,40,60).
    paint = PAINTSTRUCT{fErase, TRect(box.left(), box.top(), box.right() + 1, box.bottom() + 1)};
    ++paintDepth;
    // The guard restores the depth and clears paint even if the handler throws.
    struct Done {
        TWindowPrivate* d;
        ~Done() {
            --paintDepth;
            d->paint.reset();
        }
    } done{this};
    window->Dispatch(WM_PAINT, 0, 0);
    // The handler may have destroyed the window, hence the check before the update.
    if (widget) widget->update();
    // Only the outermost paint schedules RunDeferredBoxes, on a later event-loop turn once all
    // painting has unwound.
    if (paintDepth == 1) QTimer::singleShot(0, [] { RunDeferredBoxes(); });
}

void TWindowPrivate::DetachWidget() {
    if (!widget) return;
    // The filter and the property go first, so later events and GetWindowPtr no longer reach this
    // window.
    widget->removeEventFilter(&bridge);
    widget->setProperty(kWindowProperty, QVariant());
    if (auto* s = dynamic_cast<SurfaceWidget*>(widget.data())) s->Detach();
    // Only widgets made by Create are hidden and deleted; an attached widget is left alone.
    // deleteLater avoids deleting a widget inside one of its own events.
    if (ownsWidget) {
        widget->hide();
        widget->deleteLater();
    }
    widget = nullptr;
}

// ---------------------------------------------------------------------------
// Qt events to messages

UINT VirtualKeyOf(const QKeyEvent* e); // Keys.cpp

bool TWindowBridge::eventFilter(QObject* watched, QEvent* event) {
    TWindowPrivate* d = owner_;
    if (!d->widget || watched != d->widget) return false;
    TWindow* w = d->window;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(event);
        // A Qt double click becomes a DBLCLK message only if the class has CS_DBLCLKS; otherwise
        // it is a second button-down.
        const bool dbl =
            event->type() == QEvent::MouseButtonDblClick && (d->Class().style & CS_DBLCLKS);
        UINT msg = 0;
        switch (e->button()) {
        case Qt::LeftButton:
            msg = dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
            break;
        case Qt::RightButton:
            msg = dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
            break;
        case Qt::MiddleButton:
            msg = dbl ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN;
            break;
        default:
            return false;
        }
        const QPoint p = e->position().toPoint();
        bool handled = false;
        w->Dispatch(msg, mouseKeys(e->buttons(), e->modifiers()), MAKELPARAM(p.x(), p.y()),
                    &handled);
        // Surface windows swallow mouse events even when unhandled; widget-backed controls pass
        // unhandled ones on to Qt.
        return handled || d->painting;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint p = e->position().toPoint();
        bool handled = false;
        w->Dispatch(WM_MOUSEMOVE, mouseKeys(e->buttons(), e->modifiers()), MAKELPARAM(p.x(), p.y()),
                    &handled);
        return handled || d->painting;
    }
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(event);
        const UINT vk = VirtualKeyOf(e);
        // Keys with no virtual key go to Qt untouched.
        if (!vk) return false;
        // MAKELPARAM puts a repeat count of 1 in the low word; 0x4000 in the high word is lParam
        // bit 30, the previous-key-state bit, set for auto-repeats.
        const UINT flags = e->isAutoRepeat() ? 0x4000 : 0;
        bool handled = false;
        w->Dispatch(WM_KEYDOWN, vk, MAKELPARAM(1, int(flags)), &handled);
        return handled;
    }
    case QEvent::Resize: {
        // Only what the new size uncovers needs painting; the rest is kept.
        d->Invalidate(d->SyncSurface(), true);
        const QSize s = static_cast<QResizeEvent*>(event)->size();
        UINT kind = SIZE_RESTORED;
        // Maximised and minimised apply only to top-level widgets; children always report
        // SIZE_RESTORED.
        if (d->widget->isWindow() && d->widget->isMaximized()) kind = SIZE_MAXIMIZED;
        if (d->widget->isWindow() && d->widget->isMinimized()) kind = SIZE_MINIMIZED;
        w->Dispatch(WM_SIZE, kind, MAKELPARAM(s.width(), s.height()));
        return false;
    }
    case QEvent::Show:
        d->Invalidate(QRegion(d->widget->rect()), true);
        return false;
    case QEvent::Close:
        // Qt's close is refused here and WM_CLOSE decides. By default it reaches EvClose, then
        // CloseWindow, which CanClose can veto.
        event->ignore();
        w->Dispatch(WM_CLOSE, 0, 0);
        return true;
    default:
        return false;
    }
}

bool TWindowBridge::event(QEvent* event) {
    if (event->type() == kPostedMessageEvent) {
        auto* m = static_cast<PostedMessage*>(event);
        // Messages posted to a window destroyed meanwhile are dropped.
        if (owner_->created) owner_->window->Dispatch(m->msg, m->wp, m->lp);
        return true;
    }
    if (event->type() == kPaintPassEvent) {
        owner_->DispatchPaint();
        return true;
    }
    return QObject::event(event);
}

// ---------------------------------------------------------------------------
// TWindow

DEFINE_RESPONSE_TABLE1(TWindow, TEventHandler)
EV_WM_PAINT, END_RESPONSE_TABLE;

TWindow::TWindow(TWindow* parent, const char* title, TModule* module)
    : parent_(parent), module_(module   ? module
                               : parent ? parent->module_
                                        : nullptr),
      title_(title ? title : "") {
    EnsureQtApplication();
    d_ = std::make_unique<TWindowPrivate>(this);
    // Joins the parent's children_, whose destructor deletes every child still attached.
    if (parent_) parent_->AddChild(this);
}

TWindow::~TWindow() {
    // Runs inside the base destructor, so virtual calls made by Destroy, such as CleanupWindow,
    // reach TWindow's own versions.
    Destroy();
    // Cancels any pending DeleteLater, so its queued callback deletes nothing.
    pendingDeletes().erase(this);
    // Child objects still attached go with their parent, the last made first.
    while (!children_.empty())
        delete children_.back();
    if (parent_) parent_->RemoveChild(this);
    if (TApplication* app = GetApplicationObject(); app && app->GetMainWindow() == this)
        app->SetMainWindow(nullptr);
    d_.reset();
}

void TWindow::AddChild(TWindow* child) {
    children_.push_back(child);
}

void TWindow::RemoveChild(TWindow* child) {
    std::erase(children_, child);
}

void TWindow::SetParentO(TWindow* parent) {
    // The same parent is a no-op; the module is inherited only when the window has none.
    if (parent_ == parent) return;
    if (parent_) parent_->RemoveChild(this);
    parent_ = parent;
    if (parent_) {
        parent_->AddChild(this);
        if (!module_) module_ = parent_->module_;
    }
}

void TWindow::RaiseTopmostChildren() {
    // Raises created WS_CHILD children with WS_EX_TOPMOST above their siblings; it runs after a
    // child's Create and after BringWindowToTop.
    for (TWindow* c : children_)
        if (c->IsWindow() && (c->Attr.Style & WS_CHILD) && (c->Attr.ExStyle & WS_EX_TOPMOST))
            c->GetHandle()->raise();
}

TApplication* TWindow::GetApplication() const {
    return GetApplicationObject();
}

bool TWindow::IsWindow() const {
    // True only between a successful Create and Destroy.
    return d_ && d_->created && d_->widget;
}

HWND TWindow::GetHandle() const {
    return d_ && d_->created ? d_->widget.data() : nullptr;
}

TWindow* GetWindowPtr(HWND handle) {
    if (!handle) return nullptr;
    const QVariant v = handle->property(kWindowProperty);
    // Widgets that were not made by this layer have no property and give null.
    return v.isValid() ? reinterpret_cast<TWindow*>(v.value<quintptr>()) : nullptr;
}

const char* TWindow::GetClassName() {
    return "TWindow";
}

void TWindow::GetWindowClass(WNDCLASS& wc) {
    wc.lpszClassName = GetClassName();
}

QWidget* TWindow::MakeWidget(QWidget* parentWidget) {
    // The default window draws into a surface image; the painting flag turns on the image,
    // invalidation and paint passes.
    d_->painting = true;
    return new SurfaceWidget(parentWidget, d_.get());
}

QWidget* TWindow::ChildContainer() const {
    return GetHandle();
}

void TWindow::AttachHandle(QWidget* widget) {
    // Adopts an outside widget without owning it, so Destroy detaches it but does not delete it;
    // null leaves the window uncreated.
    d_->widget = widget;
    d_->ownsWidget = false;
    d_->created = widget != nullptr;
    if (widget) widget->setProperty(kWindowProperty, QVariant::fromValue(quintptr(this)));
}

bool TWindow::Create() {
    // An existing window returns true without being made again.
    if (IsWindow()) return true;
    EnsureQtApplication();
    const bool child = Attr.Style & WS_CHILD;
    QWidget* parentWidget = nullptr;
    QWidget* cell = nullptr;
    if (parent_) {
        if (child && !parent_->IsWindow()) return false;
        // A parent may hand out a cell for this id, e.g. a dialog's layout cell; the widget is
        // then added to that cell's layout.
        cell = child ? parent_->CellFor(Attr.Id) : nullptr;
        parentWidget = cell ? cell : child ? parent_->ChildContainer() : parent_->GetHandle();
        // A non-child window is placed under the parent's top-level window, not inside a nested
        // widget.
        if (!child && parentWidget) parentWidget = parentWidget->window();
    }
    QWidget* w = MakeWidget(parentWidget);
    if (!w) return false;
    if (cell && cell->layout()) cell->layout()->addWidget(w);
    d_->widget = w;
    d_->ownsWidget = true;
    w->setProperty(kWindowProperty, QVariant::fromValue(quintptr(this)));
    // A non-child window with a parent widget needs the Qt::Window flag to be a separate window
    // rather than embedded.
    if (!child && parentWidget && !w->isWindow()) w->setWindowFlag(Qt::Window, true);
    if (!title_.empty()) w->setWindowTitle(ToQt(title_));
    // CW_USEDEFAULT in either coordinate leaves that choice to Qt or the layout.
    const bool defaultPos = Attr.X == CW_USEDEFAULT || Attr.Y == CW_USEDEFAULT;
    const bool defaultSize = Attr.W == CW_USEDEFAULT || Attr.H == CW_USEDEFAULT;
    if (!defaultSize) w->resize(std::max(Attr.W, 0), std::max(Attr.H, 0));
    if (!defaultPos) w->move(Attr.X, Attr.Y);
    if (Attr.Style & WS_DISABLED) w->setEnabled(false);
    w->installEventFilter(&d_->bridge);
    // Set before SetupWindow, so children see this window as created (Create refuses children of
    // an uncreated parent).
    d_->created = true;
    SetupWindow();
    // Set-up may have destroyed the window, so this is checked before it is shown.
    if (!IsWindow()) return false; // set-up destroyed it
    if (parent_ && child) parent_->RaiseTopmostChildren();
    if (Attr.Style & WS_VISIBLE)
        ShowWindow((Attr.Style & WS_MAXIMIZE) && !child ? SW_SHOWMAXIMIZED : SW_SHOWNA);
    return true;
}

void TWindow::SetupWindow() {
    // Iterates a copy, because Create can add or remove children; children without WS_CHILD are
    // not created here.
    for (TWindow* c : std::vector<TWindow*>(children_))
        if (!c->IsWindow() && (c->Attr.Style & WS_CHILD)) c->Create();
}

void TWindow::CleanupWindow() {}

void TWindow::Destroy(int retVal) {
    (void)retVal;
    // The destroying flag stops re-entry, e.g. from a WM_PARENTNOTIFY handler that calls Destroy
    // again.
    if (!IsWindow() || d_->destroying) return;
    d_->destroying = true;
    const HWND handle = GetHandle();
    // The parent is told while the handle is still valid: WM_DESTROY in the low word of wParam,
    // the id in the high word, the handle in lParam.
    if (parent_ && parent_->IsWindow())
        parent_->SendMessage(WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, UINT(Attr.Id)),
                             LPARAM(handle));
    CleanupWindow();
    // Children go after CleanupWindow and before this widget is detached.
    for (TWindow* c : std::vector<TWindow*>(children_))
        c->Destroy();
    for (auto& [id, timer] : d_->timers)
        delete timer;
    d_->timers.clear();
    d_->invalid = QRegion();
    d_->DetachWidget();
    d_->created = false;
    d_->destroying = false;
    // Destroying the application's main window posts the quit message.
    if (TApplication* app = GetApplicationObject(); app && app->GetMainWindow() == this)
        PostQuitMessage(0);
}

bool TWindow::CanClose() {
    // Any created child that refuses vetoes the close.
    for (TWindow* c : std::vector<TWindow*>(children_))
        if (c->IsWindow() && !c->CanClose()) return false;
    return true;
}

void TWindow::CloseWindow(int retVal) {
    if (CanClose()) Destroy(retVal);
}

void TWindow::EvClose() {
    CloseWindow();
}

bool TWindow::IdleAction(long idleCount) {
    bool more = false;
    for (TWindow* c : std::vector<TWindow*>(children_))
        if (c->IsWindow()) more = c->IdleAction(idleCount) || more;
    return more;
}

void TWindow::DeleteLater() {
    // A second call while one is pending does nothing.
    if (!pendingDeletes().insert(this).second) return;
    QTimer::singleShot(0, [w = this] {
        // erase returns 0 if the window was already deleted, so it is never deleted twice.
        if (pendingDeletes().erase(w)) delete w;
    });
}

// ---------------------------------------------------------------------------
// Messages

LRESULT TWindow::DefaultProcessing(UINT msg, WPARAM, LPARAM) {
    // An unhandled WM_CLOSE closes the window; every other message returns 0.
    if (msg == WM_CLOSE) EvClose();
    return 0;
}

LRESULT TWindow::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam, bool* handled) {
    if (handled) *handled = false;
    if (msg == WM_COMMAND)
        return RouteCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam),
                            handled);
    TEventInfo info{msg, 0, 0};
    // WM_NOTIFY is matched by the sender's id and notice code taken from the TNotify header.
    if (msg == WM_NOTIFY && lParam) {
        const auto* nm = reinterpret_cast<const TNotify*>(lParam);
        info.Id = nm->idFrom;
        info.Code = nm->code;
    }
    if (Find(info)) {
        if (handled) *handled = true;
        return info.Dispatch(wParam, lParam);
    }
    if (msg == WM_CLOSE && handled) *handled = true;
    return DefaultProcessing(msg, wParam, lParam);
}

LRESULT TWindow::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return Dispatch(msg, wParam, lParam);
}

bool TWindow::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!d_ || !d_->created) return false;
    // Queued on the bridge; it is dispatched later only if the window is still created then.
    QCoreApplication::postEvent(&d_->bridge, new PostedMessage(msg, wParam, lParam));
    return true;
}

// Commands climb the parent chain: each window's table, a frame offering the
// command to its delegates (the active MDI child, then the client) before its
// own table; a dialog ends the climb. The application's table comes last.
namespace {

struct RouteResult {
    bool found = false;
    TEventInfo info;
};

RouteResult FindOnRoute(TWindow* start, const TEventInfo& what) {
    // Tracks tried windows so a window that is both a delegate and on the chain is asked once.
    std::vector<TWindow*> tried;
    RouteResult r;
    const auto tryWindow = [&](TWindow* w) {
        if (!w || std::find(tried.begin(), tried.end(), w) != tried.end()) return false;
        tried.push_back(w);
        // Each attempt works on a copy, so a failed Find leaves the request as it was.
        TEventInfo i = what;
        if (!w->Find(i)) return false;
        r.found = true;
        r.info = i;
        return true;
    };
    for (TWindow* w = start; w; w = w->GetParentO()) {
        for (TWindow* first : w->CommandDelegates())
            if (tryWindow(first)) return r;
        if (tryWindow(w)) return r;
        // A window that stops commands (dialogs do) ends the route after its own table, skipping
        // even the application.
        if (w->StopsCommands()) return r;
    }
    if (TApplication* app = GetApplicationObject()) {
        TEventInfo i = what;
        if (app->Find(i)) {
            r.found = true;
            r.info = i;
        }
    }
    return r;
}

} // namespace

std::vector<TWindow*> TWindow::CommandDelegates() const {
    return {};
}

bool TWindow::StopsCommands() const {
    return false;
}

LRESULT TWindow::RouteCommand(UINT id, UINT code, HWND control, bool* handled) {
    const RouteResult r = FindOnRoute(this, TEventInfo{WM_COMMAND, id, code});
    if (handled) *handled = r.found;
    if (!r.found) return 0;
    return r.info.Dispatch(MAKEWPARAM(id, code), LPARAM(control));
}

void TWindow::RouteCommandEnable(TCommandEnabler& ce) {
    const RouteResult r = FindOnRoute(this, TEventInfo{WM_COMMAND_ENABLE, ce.GetId(), 0});
    // An enabler handler that does not mark the enabler handled falls through to the default rule
    // below.
    if (r.found) {
        r.info.Dispatch(ce.GetId(), LPARAM(&ce));
        if (ce.GetHandled()) return;
    }
    // No enabler: a command that someone handles is enabled, one that nobody
    // handles is not.
    ce.Enable(FindOnRoute(this, TEventInfo{WM_COMMAND, ce.GetId(), BN_CLICKED}).found);
}

// ---------------------------------------------------------------------------
// Showing and placing

bool TWindow::ShowWindow(int cmdShow) {
    QWidget* w = GetHandle();
    if (!w) return false;
    const bool wasVisible = w->isVisible();
    switch (cmdShow) {
    case SW_HIDE:
        w->hide();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        w->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        if (w->isWindow()) {
            // Without a window manager nothing maximises: size from the screen.
            if (QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen())
                w->setGeometry(s->availableGeometry());
            w->showMaximized();
        } else {
            w->show();
        }
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        if (w->isWindow())
            w->showNormal();
        else
            w->show();
        if (w->isWindow()) w->activateWindow();
        break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA: {
        // The attribute is set only for this show and then restored, so later shows activate as
        // usual.
        const bool old = w->testAttribute(Qt::WA_ShowWithoutActivating);
        w->setAttribute(Qt::WA_ShowWithoutActivating, true);
        w->show();
        w->setAttribute(Qt::WA_ShowWithoutActivating, old);
        break;
    }
    default:
        w->show();
        if (w->isWindow()) w->activateWindow();
        break;
    }
    // Returns the earlier visibility, not whether the call changed anything.
    return wasVisible;
}

void TWindow::MoveWindow(int x, int y, int w, int h, bool repaint) {
    // MoveWindow never changes the Z order or activation.
    SetWindowPos(nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

bool TWindow::SetWindowPos(HWND insertAfter, int x, int y, int w, int h, UINT flags) {
    (void)insertAfter;
    QWidget* widget = GetHandle();
    if (!widget) return false;
    // A top-level window's position is that of its frame, as on screen.
    if (!(flags & SWP_NOMOVE)) widget->move(x, y);
    if (!(flags & SWP_NOSIZE)) widget->resize(std::max(w, 0), std::max(h, 0));
    // Top-level windows whose class keeps on screen (dialogs do) are pulled back onto the screen.
    if (widget->isWindow() && KeepsOnScreen()) KeepOnScreen(widget);
    // A hidden window lays out its items only when shown: lay them out now,
    // so their rectangles are those it will show.
    if (!(flags & SWP_NOSIZE) && !widget->isVisible())
        if (QLayout* layout = widget->layout()) {
            layout->invalidate();
            layout->activate();
        }
    if (!(flags & SWP_NOZORDER)) widget->raise();
    // Activation applies only to visible top-level windows.
    if (!(flags & SWP_NOACTIVATE) && widget->isWindow() && widget->isVisible())
        widget->activateWindow();
    return true;
}

void KeepOnScreen(QWidget* window) {
    const gdi::DeviceCaps screen = GetScreenCaps();
    // Without screen sizes nothing is adjusted.
    if (screen.horzRes <= 0 || screen.vertRes <= 0) return;
    // The frame may be larger than the widget by the window manager's border.
    const QRect frame = window->frameGeometry();
    const int extraW = frame.width() - window->width(), extraH = frame.height() - window->height();
    // The frame is capped at the screen size, and the widget is resized by that minus the border:
    // a 1300-wide frame with 10 of border on a 1280 screen gives a 1270 widget.
    const int w = std::min(frame.width(), screen.horzRes),
              h = std::min(frame.height(), screen.vertRes);
    if (w != frame.width() || h != frame.height())
        window->resize(std::max(w - extraW, 0), std::max(h - extraH, 0));
    // The frame is shifted so it fits: a left edge of -20 becomes 0, and 1000 with a 400 width on
    // a 1280 screen becomes 880.
    const int x = std::clamp(frame.left(), 0, screen.horzRes - w);
    const int y = std::clamp(frame.top(), 0, screen.vertRes - h);
    if (x != frame.left() || y != frame.top()) window->move(x, y);
}

TRect TWindow::GetClientRect() const {
    const QWidget* w = GetHandle();
    if (!w) return {};
    return TRect(0, 0, w->width(), w->height());
}

TRect GetWindowRect(HWND handle) {
    if (!handle) return {};
    // Top-level windows give their frame, border included. Children give their widget area mapped
    // to screen coordinates; right and bottom are exclusive.
    if (handle->isWindow()) {
        const QRect f = handle->frameGeometry();
        return TRect(f.left(), f.top(), f.left() + f.width(), f.top() + f.height());
    }
    const QPoint tl = handle->mapToGlobal(QPoint(0, 0));
    return TRect(tl.x(), tl.y(), tl.x() + handle->width(), tl.y() + handle->height());
}

TRect TWindow::GetWindowRect() const {
    return ui::GetWindowRect(GetHandle());
}

void TWindow::ClientToScreen(TPoint& point) const {
    if (const QWidget* w = GetHandle()) {
        const QPoint p = w->mapToGlobal(QPoint(point.x, point.y));
        point = TPoint(p.x(), p.y());
    }
}

void TWindow::ScreenToClient(TPoint& point) const {
    if (const QWidget* w = GetHandle()) {
        const QPoint p = w->mapFromGlobal(QPoint(point.x, point.y));
        point = TPoint(p.x(), p.y());
    }
}

void TWindow::Invalidate(bool erase) {
    if (QWidget* w = GetHandle()) {
        d_->Invalidate(QRegion(w->rect()), erase);
        // Invalidate ignores widgets without a surface, so those are repainted through Qt
        // directly.
        if (!d_->painting) w->update();
    }
}

void TWindow::InvalidateRect(const TRect& rect, bool erase) {
    if (QWidget* w = GetHandle()) {
        const QRect r(rect.left, rect.top, rect.Width(), rect.Height());
        d_->Invalidate(QRegion(r), erase);
        if (!d_->painting) w->update(r);
    }
}

void TWindow::UpdateWindow() {
    // Paints synchronously now if anything is invalid; nothing happens otherwise.
    if (IsWindow()) d_->DispatchPaint();
}

void TWindow::SetCaption(const char* title) {
    title_ = title ? title : "";
    if (QWidget* w = GetHandle()) w->setWindowTitle(ToQt(title_));
}

bool TWindow::EnableWindow(bool enable) {
    QWidget* w = GetHandle();
    if (!w) return false;
    // Returns whether the window was disabled before the call.
    const bool wasDisabled = !w->isEnabled();
    w->setEnabled(enable);
    return wasDisabled;
}

bool TWindow::IsWindowEnabled() const {
    const QWidget* w = GetHandle();
    return w && w->isEnabled();
}

bool TWindow::IsWindowVisible() const {
    const QWidget* w = GetHandle();
    return w && w->isVisible();
}

HWND TWindow::SetFocus() {
    QWidget* old = QApplication::focusWidget();
    if (QWidget* w = GetHandle()) {
        // A NoFocus widget cannot take focus, so it is given ClickFocus first. The return value is
        // the previous focus widget, possibly null.
        if (w->focusPolicy() == Qt::NoFocus) w->setFocusPolicy(Qt::ClickFocus);
        w->setFocus(Qt::OtherFocusReason);
    }
    return old;
}

bool TWindow::IsIconic() const {
    const QWidget* w = GetHandle();
    return w && w->window()->isMinimized() && w->isWindow();
}

bool TWindow::IsZoomed() const {
    const QWidget* w = GetHandle();
    if (!w) return false;
    if (w->isWindow()) return w->isMaximized();
    return Attr.Style & WS_MAXIMIZE;
}

bool TWindow::BringWindowToTop() {
    QWidget* w = GetHandle();
    if (!w) return false;
    w->raise();
    // A child is raised and then its topmost siblings are raised again above it.
    if (w->isWindow())
        w->activateWindow();
    else if (parent_)
        parent_->RaiseTopmostChildren();
    return true;
}

bool TWindow::SetCursor(TModule* module, TResId id) {
    QWidget* w = GetHandle();
    const HCURSOR c = ui::LoadCursor(module, id);
    // Fails when there is no widget or the cursor did not load.
    if (!w || !c) return false;
    w->setCursor(c->Cursor);
    return true;
}

void TWindow::SetBkgndColor(TColor color) {
    d_->background = color;
    // Surface windows use the colour through their image (SyncSurface and FillBackground); only
    // widget-backed ones get a palette.
    if (QWidget* w = GetHandle(); w && !d_->painting) {
        const TColor c = ResolveBackground(color);
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, QColor(gdi::redOf(c), gdi::greenOf(c), gdi::blueOf(c)));
        w->setPalette(pal);
        w->setAutoFillBackground(true);
    }
}

TWindow* TWindow::ChildWithId(int id) const {
    for (TWindow* c : children_)
        if (c->Attr.Id == id) return c;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Timers

UINT TWindow::SetTimer(UINT id, UINT ms) {
    if (!IsWindow()) return 0;
    // One QTimer per id, owned by the bridge; calling again restarts it with the new interval.
    QTimer*& t = d_->timers[id];
    if (!t) {
        t = new QTimer(&d_->bridge);
        // With the timer as context, the connection ends when KillTimer or Destroy deletes the
        // timer.
        QObject::connect(t, &QTimer::timeout, t, [this, id] { Dispatch(WM_TIMER, id, 0); });
    }
    // Intervals are capped at the largest int, the most QTimer accepts.
    t->start(int(std::min<UINT>(ms, 0x7FFFFFFF)));
    return id ? id : 1;
}

UINT TWindow::GetTimerInterval(UINT id) const {
    const auto it = d_->timers.find(id);
    // Unknown ids give 0.
    return it == d_->timers.end() ? 0 : UINT(it->second->interval());
}

bool TWindow::KillTimer(UINT id) {
    const auto it = d_->timers.find(id);
    if (it == d_->timers.end()) return false;
    delete it->second;
    d_->timers.erase(it);
    return true;
}

// ---------------------------------------------------------------------------
// Painting

TDC& TWindow::GetDC() {
    WindowDc& dc = d_->Dc();
    // Outside a paint, a window without its own DC gets default state on each GetDC; inside a
    // paint, DispatchPaint has already reset it.
    if (!d_->OwnDc() && !d_->paint) dc.restoreDefaults();
    return dc;
}

void TWindow::Paint(TDC&, bool, TRect&) {}

void TWindow::EvPaint() {
    // Outside a paint pass the handler gets a zeroed PAINTSTRUCT.
    PAINTSTRUCT ps = d_->paint ? *d_->paint : PAINTSTRUCT{};
    Paint(d_->Dc(), ps.fErase, ps.rcPaint);
}

const PAINTSTRUCT* TWindow::CurrentPaint() const {
    return d_->paint ? &*d_->paint : nullptr;
}

TPaintDC::TPaintDC(TWindow& window) : dc_(window.Private().Dc()) {
    // Outside a paint, Ps keeps its default value.
    if (const PAINTSTRUCT* ps = window.CurrentPaint()) Ps = *ps;
}

// ---------------------------------------------------------------------------
// Items

QWidget* TWindow::CellFor(int) const {
    // The base window has no cells; dialogs override this.
    return nullptr;
}

QWidget* TWindow::FindItem(int id) const {
    const TWindow* c = ChildWithId(id);
    return c ? c->GetHandle() : nullptr;
}

HWND TWindow::GetDlgItem(int id) const {
    return FindItem(id);
}

int TWindow::GetDlgItemText(int id, char* buf, int size) const {
    QWidget* item = FindItem(id);
    // A missing item copies out an empty string.
    return CopyOut(item ? ItemText(item) : std::string(), buf, size);
}

void TWindow::SetDlgItemText(int id, const char* text) {
    if (QWidget* item = FindItem(id)) SetItemText(item, text ? text : "");
}

UINT TWindow::GetDlgItemInt(int id, bool* translated, bool isSigned) const {
    if (translated) *translated = false;
    QWidget* item = FindItem(id);
    if (!item) return 0;
    // Surrounding blanks are trimmed, and blank text gives 0 with translated left false.
    const std::string text(os::trimBlanks(ItemText(item)));
    if (text.empty()) return 0;
    const char* first = text.data();
    const char* last = first + text.size();
    if (isSigned) {
        int v = 0;
        const auto [end, ec] = std::from_chars(first, last, v);
        // The whole text must parse: "12a" or an out-of-range value gives 0, untranslated. A
        // signed -5 is returned as the UINT bit pattern.
        if (ec != std::errc() || end != last) return 0;
        if (translated) *translated = true;
        return UINT(v);
    }
    // Unsigned text may carry one leading '+'; "-5" fails, and a lone "+" is caught by first ==
    // last.
    if (*first == '+') ++first;
    unsigned v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || end != last || first == last) return 0;
    if (translated) *translated = true;
    return v;
}

void TWindow::SetDlgItemInt(int id, UINT value, bool isSigned) {
    // 16 bytes hold any 32-bit value with its sign and terminator.
    char buf[16];
    if (isSigned)
        std::snprintf(buf, sizeof buf, "%d", int(value));
    else
        std::snprintf(buf, sizeof buf, "%u", value);
    SetDlgItemText(id, buf);
}

bool TWindow::IsDlgItemModified(int id) const {
    QWidget* item = FindItem(id);
    return item && ItemModified(item);
}

void TWindow::EnableDlgItem(int id, bool enable) {
    if (QWidget* item = FindItem(id)) item->setEnabled(enable);
}

// ---------------------------------------------------------------------------
// Registered classes

void RegisterClass(const char* name, TWindowFactory factory) {
    // A null name is ignored; a repeated name replaces the earlier factory.
    if (name) classRegistry()[name] = factory;
}

TWindowFactory FindRegisteredClass(const char* name) {
    if (!name) return nullptr;
    const auto it = classRegistry().find(name);
    return it == classRegistry().end() ? nullptr : it->second;
}

} // namespace ui
