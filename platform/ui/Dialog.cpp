/*
 * Builds Qt dialogs from templates and runs them modally or modelessly. TDialog::MakeWidget
 * creates one widget per template item in a grid and wires each item's Qt signal to a WM_COMMAND
 * or WM_NOTIFY message sent back to the dialog. Widgets are recorded by id, and up-down controls
 * are linked to their buddies only once every item exists. A modal run through TDialogTask relies
 * on state shared with TDialog: CreateModal resets the result to IDCANCEL, SetModalLoop hands over
 * the QEventLoop, and the first Destroy records the result and exits that loop.
 */
#include "ui/Dialog.h"

#include "ui/DialogItems.h"
#include "ui/DialogTask.h"
#include "ui/Items.h"
#include "ui/Text.h"
#include "ui/WindowPrivate.h"

#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <map>

namespace ui {

namespace {

// The widget of a dialog: Escape and the title bar's close become IDCANCEL.
class DialogWidget : public QDialog {
  public:
    DialogWidget(QWidget* parent, Qt::WindowFlags flags, TDialog* dialog)
        : QDialog(parent, flags), dialog_(dialog) {}
    // Neither Escape nor the title bar's close hides the widget through Qt. Both become an
    // IDCANCEL command, so the dialog's own response table decides what happens.
    void reject() override {
        if (dialog_ && dialog_->IsWindow())
            dialog_->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
    // Left empty so that QDialog never closes itself; the OK button reaches the dialog as IDOK
    // through its clicked signal instead.
    void accept() override {}

  private:
    TDialog* dialog_;
};

std::string Utf8(const QString& s) {
    return s.toStdString();
}

// An item's WM_COMMAND notification to its dialog, sent while the dialog's
// window stands.
struct ItemNotify {
    TDialog* dialog;
    void operator()(int id, UINT code, QWidget* from) const {
        if (dialog->IsWindow())
            dialog->SendMessage(WM_COMMAND, MAKEWPARAM(UINT(id), code), LPARAM(from));
    }
};

// Making the IDOK button the default means Enter clicks it, which sends BN_CLICKED with that id.
QWidget* makeButton(const TDlgItem& item, QWidget* dialog, ItemNotify notify) {
    const int id = item.Id;
    auto* b = new QPushButton(ToQt(item.Text), dialog);
    if (id == IDOK) b->setDefault(true);
    QObject::connect(b, &QPushButton::clicked, b, [=] { notify(id, BN_CLICKED, b); });
    return b;
}

// A multi-line edit: the limit cuts what is typed or pasted beyond it.
QWidget* makeMultiLineEdit(const TDlgItem& item, QWidget* dialog, ItemNotify notify) {
    const int id = item.Id;
    auto* e = new QPlainTextEdit(dialog);
    e->setPlainText(LineBreaksToQt(ToQt(item.Text)));
    e->setReadOnly(item.Style & ES_READONLY);
    SetItemLimit(e, item.Limit);
    QObject::connect(e, &QPlainTextEdit::textChanged, e, [=] {
        const int limit = ItemLimit(e);
        if (limit > 0 && e->toPlainText().size() > limit) {
            const QSignalBlocker block(e);
            QString t = e->toPlainText();
            t.truncate(limit);
            e->setPlainText(t);
            e->moveCursor(QTextCursor::End);
        }
        notify(id, EN_CHANGE, e);
    });
    return e;
}

QWidget* makeLineEdit(const TDlgItem& item, QWidget* dialog, ItemNotify notify) {
    const int id = item.Id;
    auto* e = new QLineEdit(ToQt(item.Text), dialog);
    e->setReadOnly(item.Style & ES_READONLY);
    SetItemLimit(e, item.Limit);
    // QLineEdit::textChanged also fires when the text is set from code, so EN_CHANGE arrives for
    // program changes as well as typing.
    QObject::connect(e, &QLineEdit::textChanged, e, [=] { notify(id, EN_CHANGE, e); });
    return e;
}

QWidget* makeComboBox(const TDlgItem& item, QWidget* dialog, ItemNotify notify) {
    const int id = item.Id;
    auto* c = new QComboBox(dialog);
    c->setEditable(false);
    // QComboBox::activated fires only on a user's choice, so changing the selection from code
    // sends no CBN_SELCHANGE.
    QObject::connect(c, &QComboBox::activated, c, [=] { notify(id, CBN_SELCHANGE, c); });
    return c;
}

// A tree view tells a change of its current item as WM_NOTIFY TVN_SELCHANGED
// with both items and their data.
QWidget* makeTreeView(const TDlgItem& item, QWidget* dialog, TDialog* owner) {
    const int id = item.Id;
    auto* t = new QTreeWidget(dialog);
    t->setHeaderHidden(true);
    t->setColumnCount(1);
    QObject::connect(t, &QTreeWidget::currentItemChanged, t,
                     [owner, id](QTreeWidgetItem* now, QTreeWidgetItem* before) {
                         if (!owner->IsWindow()) return;
                         TTwNotify n;
                         n.idFrom = UINT(id);
                         n.code = TVN_SELCHANGED;
                         n.itemOld.hItem = reinterpret_cast<HTREEITEM>(before);
                         n.itemNew.hItem = reinterpret_cast<HTREEITEM>(now);
                         // On the first selection there is no previous item, so itemOld.lParam is
                         // not set.
                         if (before)
                             n.itemOld.lParam = LPARAM(before->data(0, Qt::UserRole).toLongLong());
                         if (now)
                             n.itemNew.lParam = LPARAM(now->data(0, Qt::UserRole).toLongLong());
                         // n lives on the stack, so a handler may read it only while SendMessage
                         // runs.
                         owner->SendMessage(WM_NOTIFY, WPARAM(id), LPARAM(&n));
                     });
    return t;
}

QWidget* makeRichText(const TDlgItem& item, QWidget* dialog) {
    auto* r = new QTextEdit(dialog);
    r->setReadOnly(true);
    r->setAcceptRichText(false);
    SetItemLimit(r, item.Limit);
    r->setPlainText(LineBreaksToQt(ToQt(item.Text)));
    return r;
}

} // namespace

// ---------------------------------------------------------------------------
// Up-down control

UpDownWidget::UpDownWidget(QWidget* parent) : QWidget(parent) {
    // Two stacked arrow buttons that repeat while held. They take no focus, so the focus stays in
    // the buddy.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* up = new QToolButton(this);
    auto* down = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    up->setAutoRepeat(true);
    down->setAutoRepeat(true);
    for (QToolButton* b : {up, down}) {
        b->setFixedSize(16, 11);
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
    }
    connect(up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void UpDownWidget::SetRange(int lo, int hi) {
    lo_ = lo;
    hi_ = hi;
    // For example, SetRange(10, 0) with pos_ 15 clamps pos_ to 10, because the bounds are ordered
    // before clamping.
    pos_ = std::clamp(pos_, std::min(lo, hi), std::max(lo, hi));
}

// The buddy's text wins when it parses as an integer inside the range: "  7 " in 0..10 gives 7.
// Otherwise, as with "abc" or 12, the last stored position is used.
int UpDownWidget::Pos() const {
    if (buddy_) {
        bool ok = false;
        const int v = QString::fromStdString(ItemText(buddy_)).trimmed().toInt(&ok);
        if (ok && v >= std::min(lo_, hi_) && v <= std::max(lo_, hi_)) return v;
    }
    return pos_;
}

void UpDownWidget::SetPos(int pos) {
    pos_ = std::clamp(pos, std::min(lo_, hi_), std::max(lo_, hi_));
    // The clamped value is written back so the buddy shows what Pos will read.
    if (buddy_) SetItemText(buddy_, std::to_string(pos_));
}

void UpDownWidget::Step(int delta) {
    // A range given high to low counts the other way.
    SetPos(Pos() + (lo_ <= hi_ ? delta : -delta));
}

// ---------------------------------------------------------------------------
// TDialog

struct TDialog::Items {
    // QPointer makes a widget deleted elsewhere read as null instead of dangling.
    std::map<int, QPointer<QWidget>> byId;
};

DEFINE_RESPONSE_TABLE1(TDialog, TWindow)
EV_COMMAND(IDOK, CmOk), EV_COMMAND(IDCANCEL, CmCancel), END_RESPONSE_TABLE;

TDialog::TDialog(TWindow* parent, TResId resId, TModule* module)
    : TWindow(parent, nullptr, module), resId_(resId), items_(std::make_unique<Items>()) {
    // Without a module there is no template, so later CanBuild and MakeWidget refuse.
    if (TModule* m = GetModule())
        template_ = m->FindDialog(resId);
    else
        std::fprintf(stderr, "dialog %s: no module\n", resId.ToString().c_str());
    if (template_) {
        Attr.Style = template_->Style;
        SetCaption(FromQt(ToQt(template_->Caption)).c_str());
    }
}

TDialog::~TDialog() {
    // Ends a modal run that is still going, with IDCANCEL. A result already recorded is kept.
    Destroy(IDCANCEL);
}

const char* TDialog::GetClassName() {
    return "TDialog";
}

QWidget* TDialog::ChildContainer() const {
    return GetHandle();
}

QWidget* TDialog::FindItem(int id) const {
    // A child window that carries the id comes before the grid widget, so a custom item yields its
    // window's handle rather than its empty cell.
    if (TWindow* c = ChildWithId(id); c && c->IsWindow()) return c->GetHandle();
    const auto it = items_->byId.find(id);
    return it == items_->byId.end() ? nullptr : it->second.data();
}

QWidget* TDialog::CellFor(int id) const {
    const auto it = items_->byId.find(id);
    if (it == items_->byId.end() || !it->second) return nullptr;
    QWidget* cell = it->second;
    // Only cells made for custom items carry kCellProperty; any other item gives null here.
    return cell->property(kCellProperty).toBool() ? cell : nullptr;
}

QWidget* TDialog::MakeWidget(QWidget* parentWidget) {
    if (!template_) return nullptr;
    QWidget* w = MakeDialogWidget(parentWidget);
    auto* grid = new QGridLayout(w);
    // The map is cleared because a new widget replaces the old entries.
    items_->byId.clear();
    std::vector<std::pair<UpDownWidget*, int>> buddies;
    bool ok = true;
    for (const TDlgItem& item : template_->Items) {
        QWidget* iw = MakeItem(item, w, buddies, ok);
        if (item.Style & WS_DISABLED) iw->setEnabled(false);
        if (item.Width > 0 || item.Height > 0) iw->setMinimumSize(item.Width, item.Height);
        grid->addWidget(iw, item.Row, item.Column, item.RowSpan, item.ColumnSpan);
        // Items with id -1 stay out of the map, so they can never be found or serve as a buddy.
        if (item.Id != -1) items_->byId[item.Id] = iw;
    }
    // Buddies are linked after the loop because a buddy may come later in the template than its
    // up-down control.
    for (auto& [updown, buddy] : buddies)
        if (const auto it = items_->byId.find(buddy); it != items_->byId.end())
            updown->SetBuddy(it->second);
    // A failed custom item throws the whole widget away, and with it every item; the map is
    // cleared so no stale pointer remains.
    if (!ok) {
        delete w;
        items_->byId.clear();
        return nullptr;
    }
    return w;
}

QWidget* TDialog::MakeDialogWidget(QWidget* parentWidget) {
    const bool child = Attr.Style & WS_CHILD;
    // A child dialog becomes a plain widget, a modal one a Qt::Dialog, and a modeless one a
    // Qt::Tool window that shows without taking activation.
    Qt::WindowFlags flags = child ? Qt::Widget : modal_ ? Qt::Dialog : Qt::Tool;
    auto* w = new DialogWidget(parentWidget, flags, this);
    // QDialog makes itself a window whatever the flags say: a child dialog is
    // made a plain child widget again, placed in its parent's client area.
    if (child) w->setWindowFlags(Qt::Widget);
    if (!child && !modal_) w->setAttribute(Qt::WA_ShowWithoutActivating);
    if (child) w->setAutoFillBackground(true);
    w->setWindowTitle(ToQt(GetCaption()));
    return w;
}

QWidget* TDialog::MakeItem(const TDlgItem& item, QWidget* dialog,
                           std::vector<std::pair<UpDownWidget*, int>>& buddies, bool& ok) {
    const ItemNotify notify{this};
    switch (item.Kind) {
    case TDlgItemKind::Static:
        return new QLabel(LineBreaksToQt(ToQt(item.Text)), dialog);
    case TDlgItemKind::Button:
        return makeButton(item, dialog, notify);
    case TDlgItemKind::Edit:
        return item.Style & ES_MULTILINE ? makeMultiLineEdit(item, dialog, notify)
                                         : makeLineEdit(item, dialog, notify);
    case TDlgItemKind::UpDown: {
        auto* u = new UpDownWidget(dialog);
        u->SetRange(item.Lo, item.Hi);
        buddies.emplace_back(u, item.Buddy);
        return u;
    }
    case TDlgItemKind::ComboBox:
        return makeComboBox(item, dialog, notify);
    case TDlgItemKind::TreeView:
        return makeTreeView(item, dialog, this);
    case TDlgItemKind::RichText:
        return makeRichText(item, dialog);
    case TDlgItemKind::Custom:
        return MakeCustomCell(item, dialog, ok);
    }
    // A kind the switch does not handle gets an empty placeholder widget, so the grid keeps its
    // cell.
    return new QWidget(dialog);
}

QWidget* TDialog::MakeCustomCell(const TDlgItem& item, QWidget* dialog, bool& ok) {
    // The cell that the window of the item's class (or one the program made
    // for the id before) fills.
    auto* cell = new QWidget(dialog);
    auto* l = new QVBoxLayout(cell);
    l->setContentsMargins(0, 0, 0, 0);
    cell->setProperty(kCellProperty, true);
    const int id = item.Id;
    if (item.ClassName && !ChildWithId(id)) {
        if (TWindowFactory make = FindRegisteredClass(item.ClassName)) {
            // Giving the new window the item's id lets ChildWithId and FindItem find it.
            if (TWindow* made = make(this, id)) made->Attr.Id = id;
        } else {
            std::fprintf(stderr, "dialog %s: no window class \"%s\"\n", resId_.ToString().c_str(),
                         item.ClassName);
            // Clearing ok makes MakeWidget discard the dialog, but the remaining items are still
            // made first.
            ok = false;
        }
    }
    return cell;
}

bool TDialog::Create() {
    if (IsWindow()) return true;
    // CanBuild refuses before any widget exists, so a missing window class never leaves a
    // half-built dialog.
    if (!CanBuild()) return false;
    modal_ = false;
    return TWindow::Create();
}

bool TDialog::CreateModal() {
    if (IsWindow()) return false;
    modal_ = true;
    ended_ = false;
    // A modal run that ends without an explicit result reports IDCANCEL.
    result_ = IDCANCEL;
    const std::uint32_t style = Attr.Style;
    // Clearing WS_CHILD makes the modal widget a top-level window. Clearing WS_VISIBLE leaves the
    // showing to the task, after it has set the modality. The saved style is restored whatever
    // Create answers.
    Attr.Style &= ~(WS_VISIBLE | WS_CHILD);
    const bool made = TWindow::Create();
    Attr.Style = style;
    if (!made) modal_ = false;
    return made;
}

// Runs the same class lookup as MakeCustomCell, but before anything is made; ids that already have
// a child window need no class.
bool TDialog::CanBuild() const {
    if (!template_) return false;
    for (const TDlgItem& item : template_->Items)
        if (item.Kind == TDlgItemKind::Custom && item.ClassName && !ChildWithId(item.Id) &&
            !FindRegisteredClass(item.ClassName)) {
            std::fprintf(stderr, "dialog %s: no window class \"%s\"\n", resId_.ToString().c_str(),
                         item.ClassName);
            return false;
        }
    return true;
}

int TDialog::Execute() {
    // A dialog that cannot be made never starts a modal run.
    if (IsWindow() || !CanBuild()) return -1;
    TDialogTask task(*this);
    return RunModal(task);
}

void TDialog::SetupWindow() {
    TWindow::SetupWindow();
    QWidget* w = GetHandle();
    if (!w) return;
    // Until it is shown a widget has a size of its own making, not its items'.
    if (Attr.W == CW_USEDEFAULT || Attr.H == CW_USEDEFAULT) w->adjustSize();
    if (w->isWindow()) KeepOnScreen(w);
    // The items stand where they will be shown, so their rectangles can be
    // asked for (the mouse put on a button) before the dialog shows.
    if (QLayout* layout = w->layout()) layout->activate();
}

void TDialog::Destroy(int retVal) {
    // Only the first Destroy of a modal run records a result. For example, Destroy(IDOK) followed
    // by the destructor's Destroy(IDCANCEL) still reports IDOK.
    if (modal_ && !ended_ && IsWindow()) {
        ended_ = true;
        result_ = retVal;
        if (loop_) static_cast<QEventLoop*>(loop_)->exit(retVal);
    }
    TWindow::Destroy(retVal);
}

void TDialog::CloseWindow(int retVal) {
    // Unlike CmCancel, which destroys at once, this step asks CanClose first.
    if (CanClose()) Destroy(retVal);
}

void TDialog::CmOk() {
    // Whether the dialog is modeless is taken before closing, because after a close IsWindow
    // answers false. The delete happens only when the close actually went through.
    const bool modeless = !modal_ && IsWindow();
    CloseWindow(IDOK);
    if (modeless && !IsWindow()) DeleteLater();
}

void TDialog::CmCancel() {
    const bool modeless = !modal_ && IsWindow();
    Destroy(IDCANCEL);
    if (modeless && !IsWindow()) DeleteLater();
}

void TDialog::EvClose() {
    // Routing the close through the IDCANCEL command makes the title bar act exactly like a Cancel
    // button.
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// ---------------------------------------------------------------------------
// The modal run of a dialog

TDialogTask::TDialogTask(TDialog& dialog) : dialog_(dialog) {}

std::string TDialogTask::GetKey() const {
    const TDlgTemplate* t = dialog_.GetTemplate();
    // The key is the template id as text, or empty when there is no template.
    return t ? std::to_string(t->Id) : std::string();
}

std::string TDialogTask::GetCaption() const {
    return Utf8(ToQt(dialog_.GetCaption()));
}

int TDialogTask::TemplateId() const {
    const TDlgTemplate* t = dialog_.GetTemplate();
    return t ? t->Id : 0;
}

// The loop is handed to the dialog before it is shown, so any Destroy can exit it. The registered
// callback lets another part cancel the run with IDCANCEL. A dialog already ended while it was
// being made never enters the loop.
int TDialogTask::RunInteractive() {
    if (!dialog_.CreateModal()) return -1;
    QEventLoop loop;
    dialog_.SetModalLoop(&loop);
    detail::PushModalLoop(
        this, [](void* self) { static_cast<TDialogTask*>(self)->dialog_.Destroy(IDCANCEL); });
    QWidget* w = dialog_.GetHandle();
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    w->activateWindow();
    if (!dialog_.ModalEnded()) loop.exec();
    // Unregistering before dropping the loop means a later cancel cannot reach a loop that is
    // gone.
    detail::PopModalLoop(this);
    dialog_.SetModalLoop(nullptr);
    if (!dialog_.ModalEnded()) dialog_.Destroy(IDCANCEL); // the quit message ended the loop
    return dialog_.ModalResult();
}

// Creates the dialog without showing it and ends it with IDCANCEL, unless it already ended during
// its setup.
int TDialogTask::RunUnattended() {
    if (!dialog_.CreateModal()) return -1;
    if (!dialog_.ModalEnded()) dialog_.Destroy(IDCANCEL);
    return dialog_.ModalResult();
}

// Begin, Ended and End run the same modal life step by step; End keeps an earlier result over its
// own argument.
bool TDialogTask::Begin() {
    return dialog_.CreateModal();
}

bool TDialogTask::Ended() const {
    return dialog_.ModalEnded();
}

int TDialogTask::End(int result) {
    if (!dialog_.ModalEnded()) dialog_.Destroy(result);
    return dialog_.ModalResult();
}

} // namespace ui
