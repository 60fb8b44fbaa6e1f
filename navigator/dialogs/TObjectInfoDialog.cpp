/*
 * Shows a tree of chart objects and, for the chosen one, its attribute text. The constructor takes
 * ownership of the root and uses an empty one when none is given. SetupWindow inserts the root's
 * descendants depth first and places the dialog. Each selection change reads the node pointer back
 * from the item's data.
 */
#include "dialogs/TObjectInfoDialog.h"

#include "dialogs/InfoDialogPlacement.h"
#include "gdb/GdbObject.h"
#include "ui/Controls.h"
#include "ui/Cursor.h"

namespace {

constexpr int kLightCode = 86;

void insertChildren(ui::TTreeWindow& tree, const TObjView& node, ui::HTREEITEM parent) {
    for (const auto& child : node.Children()) {
        const ui::HTREEITEM item = tree.InsertItem(
            child->ItemText().c_str(), reinterpret_cast<ui::LPARAM>(child.get()), parent);
        insertChildren(tree, *child, item);
    }
}

} // namespace

DEFINE_RESPONSE_TABLE1(TObjectInfoDialog, TMapDialog)
EV_TVN_SELCHANGED(kObjectTree, EvSelChanged), END_RESPONSE_TABLE;

TObjectInfoDialog::TObjectInfoDialog(TMapDialogOwner* owner, const ui::TPoint& click,
                                     std::unique_ptr<TObjView> root, int resId)
    : TMapDialog(owner, resId), click_(click),
      root_(root ? std::move(root) : std::make_unique<TObjView>()),
      tree_(new ui::TTreeWindow(this, kObjectTree)),
      text_(new ui::TRichEdit(this, kObjectAttributes)) {
    text_->LimitText(static_cast<int>(kAttributeTextLimit));
}

TObjectInfoDialog::~TObjectInfoDialog() {
    Destroy();
}

void TObjectInfoDialog::SetupWindow() {
    TMapDialog::SetupWindow();
    insertChildren(*tree_, *root_, ui::TVI_ROOT);
    PlaceInfoDialog(*this, click_);
}

void TObjectInfoDialog::CleanupWindow() {
    ReleaseInfoDialog();
    TMapDialog::CleanupWindow();
}

void TObjectInfoDialog::EvSelChanged(ui::TTwNotify& notice) {
    const auto* node = reinterpret_cast<const TObjView*>(notice.itemNew.lParam);
    // Items that carry no node are ignored.
    if (!node) return;
    const TObjInfo info = node->Info();
    text_->SetText(info.attributes ? info.attributes->c_str() : kNoAttributes);
    if (info.object && info.object->GetLabel() == kLightCode) ShowOnChart(*info.object);
}

void TObjectInfoDialog::ShowOnChart(GdbObject& light) {
    // Without an owner, or when the owner could not draw, the function returns early and leaves
    // the cursor and focus as they are.
    if (!owner_ || !owner_->ShowLightOnChart(light)) return;
    // The chart's drawing frees the cursor and takes the focus; the dialog
    // holds both again.
    const ui::TRect self = GetWindowRect();
    ui::ClipCursor(&self);
    tree_->SetFocus();
}
