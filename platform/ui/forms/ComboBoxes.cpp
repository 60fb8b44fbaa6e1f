/*
 * Wraps a Qt combo box as TComboBox, with its items reachable through a TStrings adapter, its text
 * and its item index, and a second combo box, TDriveComboBox, that picks a drive letter. Changes
 * made from code run with the box's signals blocked, so OnChange comes from the user's choice or
 * typing, except for SetTextValue, which fires it itself when the shown text changed. In the
 * editable style, typed text is kept apart from the item list: each item edit saves the text first
 * and puts it back after. In the drive box, row i shows letters_[i], which is how a row index is
 * turned back into a letter.
 */
#include "ui/forms/ComboBoxes.h"

#include "os/asciiText.h"
#include "os/drives.h"
#include "ui/Text.h"
#include "ui/forms/Description.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include <filesystem>

namespace ui::forms {

// ---- TComboBox

class TComboBox::TItems : public TStrings {
  public:
    // The adapter keeps no items of its own; every call goes to the combo box's widget through
    // Box().
    explicit TItems(TComboBox& combo) : combo_(combo) {}
    int GetCount() const override { return combo_.Box()->count(); }
    std::string GetString(int index) const override {
        return index >= 0 && index < GetCount() ? FromQt(combo_.Box()->itemText(index))
                                                : std::string();
    }
    void Add(const std::string& text) override {
        QComboBox* box = combo_.Box();
        // Keeps the box's signals from reaching listeners while the list and the text change.
        const QSignalBlocker quiet(box);
        const QString typed = box->currentText();
        box->addItem(ToQt(text));
        if (box->isEditable()) box->setEditText(typed); // the first item must not replace it
    }
    // Out-of-range indexes are ignored, so Delete(-1) or Delete(GetCount()) does nothing.
    void Delete(int index) override {
        if (index < 0 || index >= GetCount()) return;
        QComboBox* box = combo_.Box();
        const QSignalBlocker quiet(box);
        const QString typed = box->currentText();
        box->removeItem(index);
        if (box->isEditable()) box->setEditText(typed);
    }
    void Clear() override {
        QComboBox* box = combo_.Box();
        const QSignalBlocker quiet(box);
        const QString typed = box->currentText();
        box->clear();
        if (box->isEditable()) box->setEditText(typed);
    }

  private:
    TComboBox& combo_;
};

TComboBox::TComboBox(TComponent* owner)
    : TControl(owner, detail::NewWidget<QComboBox>()), items_(std::make_unique<TItems>(*this)) {
    // activated is emitted only for a choice the user makes, so index changes from code do not
    // fire OnChange.
    QObject::connect(Box(), &QComboBox::activated, Context(), [this] { Fire(OnChange, this); });
    SetStyle(csDropDown);
}

TComboBox::~TComboBox() = default;

TStrings& TComboBox::GetItems() {
    return *items_;
}

QComboBox* TComboBox::Box() const {
    return static_cast<QComboBox*>(GetHandle());
}

void TComboBox::SetStyle(TComboBoxStyle style) {
    style_ = style;
    QComboBox* box = Box();
    // Returns early when editability already matches, so the text and the line edit's connection
    // are set up only when the box turns editable.
    if (box->isEditable() == (style == csDropDown)) return;
    const QSignalBlocker quiet(box);
    // Saved before the switch so the same text can be shown again once the box is editable.
    const QString text = box->currentText();
    box->setEditable(style == csDropDown);
    if (!box->isEditable()) return;
    // Typed text stays as typed: no completion, nothing added to the items.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->setEditText(text);
    QObject::connect(box->lineEdit(), &QLineEdit::textEdited, Context(),
                     [this] { Fire(OnChange, this); });
}

std::string TComboBox::GetTextValue() const {
    return FromQt(Box()->currentText());
}

void TComboBox::SetTextValue(const std::string& text) {
    QComboBox* box = Box();
    const QString before = box->currentText();
    {
        const QSignalBlocker quiet(box);
        // Editable: selects an item whose text matches exactly, with case, if there is one, then
        // shows the text either way, so text that is not in the list still appears.
        if (box->isEditable()) {
            const int index =
                box->findText(ToQt(text), Qt::MatchFixedString | Qt::MatchCaseSensitive);
            if (index >= 0) box->setCurrentIndex(index);
            box->setEditText(ToQt(text));
        } else {
            // Not editable: the current index becomes whatever IndexOf returns for the text.
            box->setCurrentIndex(items_->IndexOf(text));
        }
    }
    // Fires once, after the blocker is gone, and only if the shown text differs; setting "abc"
    // while "abc" is already shown fires nothing.
    if (box->currentText() != before) Fire(OnChange, this);
}

int TComboBox::GetItemIndex() const {
    QComboBox* box = Box();
    const int index = box->currentIndex();
    if (index < 0) return -1;
    // Typed text that differs from the current item counts as no item: with "Oslo" current and
    // "Osl" typed, the result is -1.
    if (box->isEditable() && box->currentText() != box->itemText(index)) return -1;
    return index;
}

void TComboBox::SetItemIndex(int index) {
    QComboBox* box = Box();
    const QSignalBlocker quiet(box);
    // Any out-of-range index clears the selection and, in an editable box, the text; no OnChange
    // fires either way.
    if (index < 0 || index >= box->count()) {
        box->setCurrentIndex(-1);
        if (box->isEditable()) box->setEditText(QString());
        return;
    }
    box->setCurrentIndex(index);
    if (box->isEditable()) box->setEditText(box->itemText(index));
}

void TComboBox::Describe(const TComponentDesc& desc, std::vector<std::string>& problems) {
    // Any style other than csDropDownList becomes csDropDown.
    SetStyle(desc.Style == csDropDownList ? csDropDownList : csDropDown);
    for (const std::string& item : detail::ItemsOf(desc.Items))
        items_->Add(item);
    TControl::Describe(desc, problems);
}

TEventSlot TComboBox::FindEvent(std::string_view name) {
    if (name == "OnChange") return TEventSlot::Of(OnChange);
    return TControl::FindEvent(name);
}

// ---- TDriveComboBox

TDriveComboBox::TDriveComboBox(TComponent* owner)
    : TControl(owner, detail::NewWidget<QComboBox>()), letters_(os::driveLetters()) {
    QComboBox* box = Box();
    for (const char letter : letters_) {
        std::string root = os::driveRoot(letter);
        // Shows the lower-case letter and the drive's root, for example "c: [" + root + "]".
        const std::string shown = std::string(1, os::lowerAscii(letter)) + ": [" + root + "]";
        box->addItem(QString::fromStdString(shown));
    }
    // The drive of the current folder, as the program starts there.
    std::error_code ec;
    const std::string here = os::windowsPath(std::filesystem::current_path(ec).string());
    // Uses the letter only when the Windows form of the current folder has a colon as its second
    // character; otherwise it falls back to 'C'.
    const char current = here.size() > 1 && here[1] == ':' ? os::upperAscii(here[0]) : 'C';
    const std::size_t at = letters_.find(current);
    // A letter that is not in the list selects the first row, or no row when there are no drives.
    box->setCurrentIndex(at == std::string::npos ? (letters_.empty() ? -1 : 0) : int(at));
    QObject::connect(box, &QComboBox::activated, Context(), [this] { Fire(OnChange, this); });
}

QComboBox* TDriveComboBox::Box() const {
    return static_cast<QComboBox*>(GetHandle());
}

char TDriveComboBox::GetDrive() const {
    const int index = Box()->currentIndex();
    // Returns '\0' when no row is current.
    return index >= 0 && index < int(letters_.size()) ? letters_[std::size_t(index)] : '\0';
}

void TDriveComboBox::SetDrive(char letter) {
    // A letter that is not in the list is ignored; a known one is selected quietly, without
    // OnChange.
    const std::size_t at = letters_.find(os::upperAscii(letter));
    if (at == std::string::npos) return;
    const QSignalBlocker quiet(Box());
    Box()->setCurrentIndex(int(at));
}

TEventSlot TDriveComboBox::FindEvent(std::string_view name) {
    if (name == "OnChange") return TEventSlot::Of(OnChange);
    return TControl::FindEvent(name);
}

} // namespace ui::forms
