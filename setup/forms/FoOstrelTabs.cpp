// The main form's tabs: building and recognising them, the fills and
// UpdateRec, the port rows and the port test, and the handlers of the tabs'
// buttons and context menu.
#include "forms/FoOstrel.h"

#include "config/NavIni.h"
#include "dbreset/UserDatabaseReset.h"
#include "files/Backslash.h"
#include "files/DirProcs.h"
#include "files/SetupPaths.h"
#include "shell/DesktopShortcut.h"
#include "shell/RegistryReads.h"
#include "text/LanguageTexts.h"

#include "os/ShellLink.h"
#include "os/asciiText.h"
#include "os/drives.h"

#include <sys/stat.h>

#include <cstdint>
#include <limits>

using namespace ui::forms;

namespace {

// The five kinds that CurrentTabKind compares captions against. NmeaTest is left out because it is
// the answer when no caption matches.
constexpr TTabKind kCaptionOrder[] = {TTabKind::Vector, TTabKind::Bathymetric, TTabKind::Elvo,
                                      TTabKind::Raster, TTabKind::General};

// Maps a tab kind to the language-text pair of its name. NmeaTest breaks out of the switch to the
// final return, so it shares that return with any value not listed.
int NamePair(TTabKind kind) {
    switch (kind) {
    case TTabKind::Vector:
        return lpTabVector;
    case TTabKind::Bathymetric:
        return lpTabBathymetric;
    case TTabKind::Elvo:
        return lpTabElvo;
    case TTabKind::Raster:
        return lpTabRaster;
    case TTabKind::General:
        return lpTabGeneral;
    case TTabKind::NmeaTest:
        break;
    }
    return lpTabNmeaTest;
}

// The three kinds that share the vector panel and keep their settings in a TVektorRec of
// data_.Vektor.
bool IsVektorKind(TTabKind kind) {
    return kind == TTabKind::Vector || kind == TTabKind::Bathymetric || kind == TTabKind::Elvo;
}

// Gives the edition index used for data_.Vektor, TabFlags, IconFlags and Directory. General and
// NmeaTest fall through default to kVector, so callers test IsVektorKind or the kind before
// relying on it.
TEdition EditionOf(TTabKind kind) {
    switch (kind) {
    case TTabKind::Bathymetric:
        return kBathymetric;
    case TTabKind::Elvo:
        return kElvo;
    case TTabKind::Raster:
        return kRaster;
    default:
        return kVector;
    }
}

// A whole number of digits, within `max`; false for anything else.
bool Digits(const std::string& text, std::uint64_t max, std::uint64_t& value) {
    // The 19-character cap keeps every accumulated value below 10^19, which fits in 64 bits, so
    // value*10 + digit cannot wrap. A sign, a space or an empty text gives false. Example: "9600"
    // with max 4294967295 yields 9600 and true, while "10" with max 9 yields false.
    if (text.empty() || text.size() > 19) return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + std::uint64_t(c - '0');
    }
    return value <= max;
}

// The number a spin edit holds, unless its text is still being typed.
bool SpinNumber(const TSpinEdit* spin, int& value) {
    // An empty text or a lone sign is what the edit shows while a number is being typed. GetValue
    // is not read then, so the caller keeps the record's value.
    const std::string text = spin->GetText();
    if (text.empty() || text == "-" || text == "+") return false;
    value = spin->GetValue();
    return true;
}

// Whether the spin edit now holds a number other than the one shown.
bool SpinEdited(const TSpinEdit* spin, int shown, std::int32_t& out) {
    // When the text is partial or equals the value the fill showed, this returns false and leaves
    // out untouched. An unchanged control therefore never overwrites the record, even if the
    // record was changed elsewhere after the fill.
    int value = 0;
    if (!SpinNumber(spin, value) || value == shown) return false;
    out = value;
    return true;
}

// Uses lstat, so an entry that is itself a link counts as existing even when its target is gone.
// An empty path gives false without calling lstat.
bool EntryExists(const std::string& path) {
    struct stat st;
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

} // namespace

// ---- Tabs

std::string TFoOstrel::TabCaption(TTabKind kind, int language) {
    // The name in the given language plus a suffix text, except for the test tab, which gets no
    // suffix. CurrentTabKind recognises tabs by rebuilding these captions, so both sides must use
    // the same language.
    std::string caption = LanguageText(NamePair(kind), language);
    if (kind != TTabKind::NmeaTest) caption += LanguageText(lpTabSuffix, language);
    return caption;
}

// Tabs are recognised by caption rather than index because BuildTabs leaves out editions whose
// flags are off. The selected caption is compared with each kind's caption in data_.Language, and
// anything unmatched counts as the NMEA test tab.
TTabKind TFoOstrel::CurrentTabKind() const {
    const std::string caption = TabControl1->GetTabs().GetString(TabControl1->GetTabIndex());
    for (const TTabKind kind : kCaptionOrder)
        if (caption == TabCaption(kind, data_.Language)) return kind;
    return TTabKind::NmeaTest;
}

// Returns the current tab's name in languages 1 and 2, so the caller chooses between them, as
// VecBtnClearClick does.
std::pair<std::string, std::string> TFoOstrel::CurrentTabPair() const {
    const int pair = NamePair(CurrentTabKind());
    return {LanguageText(pair, 1), LanguageText(pair, 2)};
}

// Adds an edition tab only when its TabFlags entry is set, and the General tab only when not Lite.
// The test tab is always added, so the list is never empty.
void TFoOstrel::BuildTabs() {
    TStrings& tabs = TabControl1->GetTabs();
    tabs.Clear();
    for (const TTabKind kind :
         {TTabKind::Vector, TTabKind::Bathymetric, TTabKind::Elvo, TTabKind::Raster})
        if (data_.TabFlags[EditionOf(kind)]) tabs.Add(TabCaption(kind, data_.Language));
    if (!data_.Lite) tabs.Add(TabCaption(TTabKind::General, data_.Language));
    tabs.Add(TabCaption(TTabKind::NmeaTest, data_.Language));
}

void TFoOstrel::CreateTabs() {
    // Stores edits from the tab still on screen before the tab list is rebuilt. The change handler
    // then fills whichever tab ends up selected.
    UpdateRec();
    BuildTabs();
    TabControl1Change(TabControl1);
}

void TFoOstrel::TabControl1Changing(TObject*, bool&) {
    // Runs before the selection moves, while CurrentTabKind still names the filled tab, so its
    // controls' edits reach data_.
    UpdateRec();
}

// Index i is port COM(i+1) in this list and in RstCOM and TstCOM. FillPortBoxes, UpdateRec and
// ProbePorts all use the same index.
std::array<TCheckBox*, 6> TFoOstrel::VecCOM() const {
    return {VecCOM1, VecCOM2, VecCOM3, VecCOM4, VecCOM5, VecCOM6};
}

std::array<TCheckBox*, 6> TFoOstrel::RstCOM() const {
    return {RstCOM1, RstCOM2, RstCOM3, RstCOM4, RstCOM5, RstCOM6};
}

std::array<TRadioButton*, 6> TFoOstrel::TstCOM() const {
    return {TstCOM1, TstCOM2, TstCOM3, TstCOM4, TstCOM5, TstCOM6};
}

void TFoOstrel::TabControl1Change(TObject*) {
    // The apply state is read first and restored at the end, so setting controls during the fill
    // leaves it as it was. filling_ tells the change handlers that check it to ignore these
    // programmatic changes.
    const bool pending = ApplyPending();
    filling_ = true;
    // Leaving a tab closes an open test port and unchecks every port box. The vector or raster
    // fill below sets its boxes again from the record.
    if (portTest_.IsOpen()) {
        portTest_.CloseTestPort();
        for (TCheckBox* box : VecCOM())
            box->SetChecked(false);
        for (TCheckBox* box : RstCOM())
            box->SetChecked(false);
        // No port is under test now: a click on its button opens it again.
        for (TRadioButton* radio : TstCOM())
            radio->SetChecked(false);
    }
    // Every panel is hidden and loses the context menu, and every shortcut button is hidden. Only
    // the selected tab's branch shows its own panel and attaches PopupMenu1.
    for (TPanel* panel : {PnlVektor, PnlRaster, PnlGenerelt, PnlTest}) {
        panel->SetVisible(false);
        panel->SetPopupMenu(nullptr);
    }
    for (TBitBtn* button : {BtnVektorCreate, BtnBathymetricCreate, BtnELVOCreate, BtnRasterCreate})
        button->SetVisible(false);
    // Port rows belong to one tab (General at left 10, test at left 34), so the old rows are freed
    // and the snapshot is cleared. A stale shown_ would make UpdateRec compare controls against
    // another tab's values.
    FreePortControls();
    shown_ = TShown{};

    const TTabKind kind = CurrentTabKind();
    switch (kind) {
    case TTabKind::Vector:
    case TTabKind::Bathymetric:
    case TTabKind::Elvo:
        PopSetReadOnlyOff->SetVisible(true);
        PopClearDatabase->SetVisible(false);
        PnlVektor->SetPopupMenu(PopupMenu1);
        FillVektor(kind);
        break;
    case TTabKind::Raster:
        PopSetReadOnlyOff->SetVisible(true);
        PopClearDatabase->SetVisible(false);
        PnlRaster->SetPopupMenu(PopupMenu1);
        FillRaster();
        break;
    case TTabKind::General:
        PopSetReadOnlyOff->SetVisible(false);
        PopClearDatabase->SetVisible(false);
        PnlGenerelt->SetPopupMenu(PopupMenu1);
        BuildPortControls(GenGrpCOM, 10);
        FillGenerelt();
        break;
    case TTabKind::NmeaTest:
        BuildPortControls(TstGrpCOM, 34);
        PnlTest->SetVisible(true);
        break;
    }
    // Set after the fill, so UpdateRec reads controls only while the selected tab is still the one
    // filled.
    shown_.Filled = true;
    shown_.Kind = kind;
    filling_ = false;
    SetApply(pending);
}

// ---- Fills and UpdateRec

std::array<std::pair<TBitBtn*, const TButtonState*>, 4> TFoOstrel::ShortcutButtons() const {
    // Pairs each shortcut button with its stored state. FillGenerelt uses this to show only the
    // buttons whose state is Visible.
    return {{{BtnVektorCreate, &buttons_.BtnVektorCreate},
             {BtnBathymetricCreate, &buttons_.BtnBathymetricCreate},
             {BtnELVOCreate, &buttons_.BtnELVOCreate},
             {BtnRasterCreate, &buttons_.BtnRasterCreate}}};
}

void TFoOstrel::FillPortBoxes(const std::array<TCheckBox*, 6>& boxes,
                              const std::array<bool, 6>& enabled) {
    // A box is enabled only for a usable port, and checked only when the record enables it and the
    // box is enabled. Example: port 3 unusable with enabled[2] true shows a disabled, unchecked
    // box. The record keeps true because UpdateRec writes only boxes that differ from shown_.Com.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        boxes[i]->SetEnabled(data_.Generelt.Ports[i].Usable);
        boxes[i]->SetChecked(enabled[i] && boxes[i]->GetEnabled());
        shown_.Com[i] = boxes[i]->GetChecked();
    }
}

void TFoOstrel::FillVektor(TTabKind kind) {
    const TVektorRec& rec = data_.Vektor[EditionOf(kind)];
    // Backups count only when the vector installation directory is set and every user database
    // file has a copy under its BACKUP folder. The clear button is shown only on the Vector tab,
    // and only then.
    bool backups = !data_.Vektor[kVector].Directory.empty();
    for (const char* file : kUserDatabaseFiles)
        backups = backups &&
                  FileExists(AddBackslash(data_.Vektor[kVector].Directory) + "BACKUP\\" + file);
    VecBtnClear->SetVisible(kind == TTabKind::Vector && backups);
    // The chart-copy buttons appear only on their own edition's tab and never in Lite.
    BtnCopyCD1->SetVisible(kind == TTabKind::Vector && !data_.Lite);
    BtnCopyCD2->SetVisible(kind == TTabKind::Vector && !data_.Lite);
    BtnCopyBthCD->SetVisible(kind == TTabKind::Bathymetric && !data_.Lite);
    BtnCopyELVOCD->SetVisible(kind == TTabKind::Elvo && !data_.Lite);
    FillPortBoxes(VecCOM(), rec.ComEnabled);
    VecSectOff->SetValue(rec.CrsMinutes);
    VecMainDir->SetText(rec.Directory);
    // Shows the dictionary directory as InstallationSubdir computes it from the record. UpdateRec
    // stores the same computation back on every call.
    VecDictDir->SetText(InstallationSubdir(rec.DictionaryDir, rec.Directory, "KV71ATTR"));
    VecKV71Dir->SetText(rec.KV71Root);
    // A stored GPS index beyond the combo's items shows no selection rather than an out-of-range
    // index. The record keeps its value unless a different text is chosen.
    VecGPS->SetItemIndex(rec.GpsNmeaId < VecGPS->GetItems().GetCount() ? rec.GpsNmeaId : -1);
    VecDpt->SetItemIndex(rec.DepthIndex);
    VecAPB->SetValue(rec.NmeaOutAPB);
    VecRMB->SetValue(rec.NmeaOutRMB);
    VecRMC->SetValue(rec.NmeaOutRMC);
    VecRTE->SetChecked(rec.NmeaOutRTE);
    PnlVektor->SetVisible(true);

    // The snapshot is read back from the controls, not the record, so it holds what is actually
    // displayed. UpdateRec compares against it to find user edits.
    shown_.Gps = VecGPS->GetText();
    shown_.SectOff = VecSectOff->GetValue();
    shown_.Apb = VecAPB->GetValue();
    shown_.Rmb = VecRMB->GetValue();
    shown_.Rmc = VecRMC->GetValue();
    shown_.Rte = VecRTE->GetChecked();
    shown_.ChartDir = VecKV71Dir->GetText();
}

void TFoOstrel::FillRaster() {
    const TRasterRec& rec = data_.Raster;
    FillPortBoxes(RstCOM(), rec.ComEnabled);
    RstGPS->SetItemIndex(rec.GpsNmeaId < RstGPS->GetItems().GetCount() ? rec.GpsNmeaId : -1);
    RstAPB->SetValue(rec.NmeaOutAPB);
    RstRMB->SetValue(rec.NmeaOutRMB);
    RstRMC->SetValue(rec.NmeaOutRMC);
    RstRTE->SetChecked(rec.NmeaOutRTE);
    RstARPA->SetVisible(true);
    RstARPA->SetChecked(rec.ArpaActive);
    RstMainDir->SetText(rec.Directory);
    RstMAPDir->SetText(rec.MapRoot);
    PnlRaster->SetVisible(true);

    // Same snapshot as the vector fill, for the raster controls. SectOff is not used here.
    shown_.Gps = RstGPS->GetText();
    shown_.Apb = RstAPB->GetValue();
    shown_.Rmb = RstRMB->GetValue();
    shown_.Rmc = RstRMC->GetValue();
    shown_.Rte = RstRTE->GetChecked();
    shown_.Arpa = RstARPA->GetChecked();
    shown_.ChartDir = RstMAPDir->GetText();
}

void TFoOstrel::FillGenerelt() {
    CmbAlarmOn->SetText(data_.Generelt.AlarmOn);
    // The vessel snapshot is taken from the controls after they are set, so UpdateRec compares
    // values in the same form the controls return.
    SetVesselControls(VesselFieldsFromRecord(data_.Generelt));
    shown_.Vessel = true;
    shown_.VesselFields = VesselFromControls();
    // Shows each shortcut button whose stored state says Visible. They were all hidden by
    // TabControl1Change.
    for (const auto& [button, state] : ShortcutButtons())
        button->SetVisible(state->Visible);
    PnlGenerelt->SetVisible(true);
}

TVektorRec* TFoOstrel::ShownVektorRec() {
    // Returns null unless a vector-family tab is filled. CopyChartsOf uses the pointer to tell
    // whether the record it changed is on screen.
    if (!shown_.Filled || !IsVektorKind(shown_.Kind)) return nullptr;
    return &data_.Vektor[EditionOf(shown_.Kind)];
}

void TFoOstrel::UpdateRec() {
    // Cleared on every call, so a message lists only the texts refused during this call.
    refused_.clear();
    // Only the controls of the tab whose fill they show.
    if (!shown_.Filled || shown_.Kind != CurrentTabKind()) return;
    // An unchanged combo text keeps the record's index. A changed text is looked up among the
    // items, and a text matching none also leaves the index as it was. Example: a typed text equal
    // to item 2 sets the choice to 2.
    const auto gpsChoice = [this](TComboBox* box, std::uint8_t& choice) {
        const std::string text = box->GetText();
        if (text == shown_.Gps) return;
        for (int i = 0; i < box->GetItems().GetCount(); ++i)
            if (box->GetItems().GetString(i) == text) {
                choice = static_cast<std::uint8_t>(i);
                return;
            }
    };
    // Vector family: each control is written back only when it differs from the snapshot taken at
    // fill time.
    if (TVektorRec* rec = ShownVektorRec()) {
        const auto boxes = VecCOM();
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i]->GetChecked() != shown_.Com[i])
                rec->ComEnabled[i] = boxes[i]->GetChecked();
        gpsChoice(VecGPS, rec->GpsNmeaId);
        SpinEdited(VecAPB, shown_.Apb, rec->NmeaOutAPB);
        SpinEdited(VecRMB, shown_.Rmb, rec->NmeaOutRMB);
        SpinEdited(VecRMC, shown_.Rmc, rec->NmeaOutRMC);
        if (VecRTE->GetChecked() != shown_.Rte) rec->NmeaOutRTE = VecRTE->GetChecked();
        // Only the Vector tab writes the course minutes; the other two editions keep theirs.
        if (shown_.Kind == TTabKind::Vector)
            SpinEdited(VecSectOff, shown_.SectOff, rec->CrsMinutes);
        // A changed chart directory sets all three KV71 fields to the same text.
        if (VecKV71Dir->GetText() != shown_.ChartDir)
            rec->KV71Root = rec->KV71Cat = rec->KV71ChrList = VecKV71Dir->GetText();
        // Both directories are recomputed from the installation directory on every call, edited or
        // not.
        rec->DictionaryDir = InstallationSubdir(rec->DictionaryDir, rec->Directory, "KV71ATTR");
        rec->TideDir = InstallationSubdir(rec->TideDir, rec->Directory, "TIDES");
        return;
    }
    switch (shown_.Kind) {
    case TTabKind::Raster: {
        TRasterRec& rec = data_.Raster;
        const auto boxes = RstCOM();
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i]->GetChecked() != shown_.Com[i]) rec.ComEnabled[i] = boxes[i]->GetChecked();
        gpsChoice(RstGPS, rec.GpsNmeaId);
        SpinEdited(RstAPB, shown_.Apb, rec.NmeaOutAPB);
        SpinEdited(RstRMB, shown_.Rmb, rec.NmeaOutRMB);
        SpinEdited(RstRMC, shown_.Rmc, rec.NmeaOutRMC);
        if (RstRTE->GetChecked() != shown_.Rte) rec.NmeaOutRTE = RstRTE->GetChecked();
        if (RstARPA->GetChecked() != shown_.Arpa) rec.ArpaActive = RstARPA->GetChecked();
        if (RstMAPDir->GetText() != shown_.ChartDir) rec.MapRoot = RstMAPDir->GetText();
        break;
    }
    case TTabKind::General: {
        // Port rows are taken before the vessel fields. Each edit flag is true only when its spin
        // holds a complete number and the field differs from the snapshot, so a half-typed spin
        // leaves that field alone. value is only scratch for SpinNumber.
        TakePorts();
        const TVesselFields f = VesselFromControls();
        const TVesselFields& s = shown_.VesselFields;
        int value = 0;
        const TVesselEdits edits{.Length = SpinNumber(SpinLength, value) && f.Length != s.Length,
                                 .Width = SpinNumber(SpinWidth, value) && f.Width != s.Width,
                                 .X = SpinNumber(SpinX, value) && f.X != s.X,
                                 .Y = SpinNumber(SpinY, value) && f.Y != s.Y,
                                 .EchoY = SpinNumber(EchoY, value) && f.EchoY != s.EchoY};
        VesselRecordFromFields(f, edits, data_.Generelt);
        break;
    }
    case TTabKind::NmeaTest:
        // The test tab has only the port rows to store.
        TakePorts();
        break;
    default:
        break;
    }
    // Texts refused by TakePorts are shown in one message: a heading, then one line each,
    // separated by "\r".
    if (refused_.empty()) return;
    std::string text = Text(lpValueRefused);
    for (const std::string& line : refused_)
        text += "\r" + line;
    ShowMessageText(text);
}

// ---- Port rows and the port test

TComboBox* TFoOstrel::PortCombo(const char* kind, int n) const {
    // Finds a row's combo by its component name, kind plus row number, for example CmbBaud3 for
    // COM3's baud. Returns null when no such combo exists or the cast fails.
    return dynamic_cast<TComboBox*>(FindComponent(std::string(kind) + std::to_string(n)));
}

namespace {
// The four columns of a port row. Index k selects the kind, left offset, width, items and heading
// together.
constexpr const char* kPortComboKinds[] = {"CmbBaud", "CmbParity", "CmbData", "CmbStop"};
constexpr int kPortComboLeft[] = {50, 130, 180, 230};
constexpr int kPortComboWidth[] = {74, 44, 44, 44};
// Rows with fewer than four items leave trailing null pointers, which the item loop skips.
constexpr const char* kPortComboItems[][4] = {
    {"4800", "9600"}, {"N", "O", "E", "M"}, {"5", "6", "7", "8"}, {"1", "2"}};
constexpr const char* kPortHeadings[] = {"Bps / baud", "Par.", "Data", "Stop"};
} // namespace

// Puts headings at y 18 and one row per port at y = 36 + 24*(n-1), so COM1 sits at 36 and COM6 at
// 156. Each combo shows the port's current values and is enabled only for a usable port. Its
// starting text is saved in shown_.PortTexts for TakePorts to compare against.
void TFoOstrel::BuildPortControls(TGroupBox* group, int left) {
    // Freeing the old rows first keeps one component per name for PortCombo to find, even when
    // rows are built again as CmbAlarmOnChange does.
    FreePortControls();
    const auto addLabel = [&](const std::string& caption, int x, int y) {
        auto* label = new TLabel(this);
        label->SetParent(group);
        label->SetLeft(x);
        label->SetTop(y);
        label->SetCaption(caption);
        portControls_.push_back(label);
        ++labelCount_;
    };
    for (int k = 0; k < 4; ++k)
        addLabel(kPortHeadings[k], left + kPortComboLeft[k], 18);
    for (int n = 1; n <= 6; ++n) {
        const TComPortRec& port = data_.Generelt.Ports[std::size_t(n - 1)];
        const int y = 36 + 24 * (n - 1);
        addLabel("COM " + std::to_string(n) + ":", left, y + 4);
        // Baud and bit counts become decimal text, and parity becomes its single character.
        const std::string texts[] = {std::to_string(port.Baud), std::string(1, port.Parity),
                                     std::to_string(port.DataBits), std::to_string(port.StopBits)};
        for (int k = 0; k < 4; ++k) {
            auto* combo = new TComboBox(this);
            combo->SetName(kPortComboKinds[k] + std::to_string(n));
            combo->SetParent(group);
            combo->SetBounds(left + kPortComboLeft[k], y, kPortComboWidth[k], 22);
            for (const char* item : kPortComboItems[k])
                if (item) combo->GetItems().Add(item);
            combo->SetText(texts[k]);
            combo->SetEnabled(port.Usable);
            // Every combo routes its change to CmbChange, which forwards the row under test to
            // portTest_.
            combo->OnChange = [this](TObject* sender) { CmbChange(sender); };
            shown_.PortTexts[std::size_t(n - 1)][std::size_t(k)] = combo->GetText();
            portControls_.push_back(combo);
        }
    }
    shown_.Ports = true;
}

void TFoOstrel::FreePortControls() {
    // A row's own change may be running: Free waits for it to return.
    for (TComponent* control : portControls_)
        control->Free();
    // shown_.Ports false makes TakePorts do nothing until rows are built again.
    portControls_.clear();
    labelCount_ = 0;
    shown_.Ports = false;
}

void TFoOstrel::TakePorts() {
    // Only texts that differ from the build-time snapshot are parsed. A combo that cannot be found
    // counts as unedited.
    if (!shown_.Ports) return;
    for (int n = 1; n <= 6; ++n) {
        TComPortRec& port = data_.Generelt.Ports[std::size_t(n - 1)];
        const auto& shown = shown_.PortTexts[std::size_t(n - 1)];
        const auto edited = [&](int k, std::string& text) {
            const TComboBox* combo = PortCombo(kPortComboKinds[k], n);
            if (!combo) return false;
            text = combo->GetText();
            return text != shown[std::size_t(k)];
        };
        std::string text;
        std::uint64_t value = 0;
        // A text the field cannot take leaves the record's value and is refused.
        const auto refuse = [&](int k) {
            refused_.push_back("COM " + std::to_string(n) + ": " + kPortHeadings[k] + " \xAB" +
                               text + "\xBB");
        };
        // Baud must be a whole positive number within 32 bits. Example: "19200" is stored, while
        // "0", "96k" or an empty text is refused.
        if (edited(0, text)) {
            if (Digits(text, std::numeric_limits<std::uint32_t>::max(), value) && value > 0)
                port.Baud = static_cast<std::uint32_t>(value);
            else
                refuse(0);
        }
        // Parity takes the first character, upper-cased, when it is a letter, so "e" and "even"
        // both store 'E'. A leading digit or an empty text is refused.
        if (edited(1, text)) {
            if (!text.empty() && os::isAsciiLetter(text[0]))
                port.Parity = os::upperAscii(text[0]);
            else
                refuse(1);
        }
        // Data and stop bits accept one digit from 1 to 9. "8" stores 8, while "10" or "0" is
        // refused.
        for (const int k : {2, 3}) {
            if (!edited(k, text)) continue;
            if (Digits(text, 9, value) && value > 0)
                (k == 2 ? port.DataBits : port.StopBits) = static_cast<std::uint8_t>(value);
            else
                refuse(k);
        }
    }
}

void TFoOstrel::ProbePorts() {
    // The probe result enables the vector, raster and test port controls per port.
    const TPortProbe probe = portTest_.ProbePorts(data_.Generelt.Ports, data_.Generelt.AlarmOn);
    const auto vec = VecCOM();
    const auto rst = RstCOM();
    const auto tst = TstCOM();
    for (std::size_t i = 0; i < probe.Opened.size(); ++i) {
        vec[i]->SetEnabled(probe.Opened[i]);
        rst[i]->SetEnabled(probe.Opened[i]);
        tst[i]->SetEnabled(probe.Opened[i]);
    }
    // Refills the alarm list with NONE followed by the probe's items, which drops the combo's
    // selection. CmbAlarmOnChange selects the chosen text again afterwards.
    TStrings& items = CmbAlarmOn->GetItems();
    items.Clear();
    items.Add("NONE");
    for (const std::string& item : probe.AlarmItems)
        items.Add(item);
}

void TFoOstrel::TstCOMClick(int n) {
    portTest_.TstCOMClick(n, data_.Generelt.Ports);
}

void TFoOstrel::CmbChange(TObject*) {
    // Reads the four texts of the row under test, numbered by portTest_. With no port under test
    // (n outside 1..6) all four texts stay empty.
    const int n = portTest_.TestPort();
    std::string texts[4];
    if (n >= 1 && n <= 6)
        for (int k = 0; k < 4; ++k)
            if (const TComboBox* combo = PortCombo(kPortComboKinds[k], n))
                texts[k] = combo->GetText();
    // The apply button is armed only when portTest_ reports that it took the change.
    if (portTest_.CmbChange(data_.Generelt.Ports, texts[0], texts[1], texts[2], texts[3]))
        ApplyOn(nullptr);
}

void TFoOstrel::Timer1Timer(TObject*) {
    portTest_.Timer1Timer();
}

// Lets the port test switch the form's timer on and off; each tick goes back to portTest_ through
// Timer1Timer.
void TFoOstrel::SetTimer1(bool on) {
    Timer1->SetEnabled(on);
}

void TFoOstrel::ShowTestText(const TTestText& text) {
    TstMemo->SetText(text.Bytes());
}

void TFoOstrel::CmbAlarmOnChange(TObject*) {
    // Changes made while a fill or rebuild runs are ignored, which also stops this handler
    // re-entering through the rebuild below.
    if (filling_) return;
    // Pending edits are stored before the new alarm port is recorded and the ports are probed
    // again.
    UpdateRec();
    data_.Generelt.AlarmOn = CmbAlarmOn->GetText();
    const std::string alarm = data_.Generelt.AlarmOn;
    ProbePorts();
    // The alarm port is unticked in every vector record and in the raster record. Example: "COM2"
    // clears ComEnabled[1] in each, while "NONE" matches no port and clears nothing.
    for (int n = 1; n <= 6; ++n) {
        if (alarm != "COM" + std::to_string(n)) continue;
        for (TVektorRec& rec : data_.Vektor)
            rec.ComEnabled[std::size_t(n - 1)] = false;
        data_.Raster.ComEnabled[std::size_t(n - 1)] = false;
    }
    // Selects the chosen alarm text again in the list ProbePorts rebuilt.
    CmbAlarmOn->SetItemIndex(CmbAlarmOn->GetItems().IndexOf(alarm));
    // Rows and the General fill are rebuilt with the apply state saved and restored, then apply is
    // armed for this change.
    const bool pending = ApplyPending();
    filling_ = true;
    BuildPortControls(GenGrpCOM, 10);
    FillGenerelt();
    filling_ = false;
    SetApply(pending);
    ApplyOn(CmbAlarmOn);
}

// ---- Shortcut buttons

void TFoOstrel::CreateShortcut(TEdition edition, const char* link, const std::string& target) {
    // dir refers into data_, so the trailing backslash added below is stored.
    std::string& dir = data_.Directory(edition);
    const std::string entry = os::shortcutPath(AddBackslash(GetDesktopFolder()) + link);
    // If the desktop entry already exists nothing is written and the flags are still set.
    // Otherwise they are set only when creating the shortcut succeeds.
    if (!EntryExists(entry) && !CreateDesktopShortcut(link, target, "", RemoveBackslash(dir)))
        return; // nothing written: the flags stay
    if (!dir.empty()) dir = AddBackslash(dir);
    SetFlag(data_.TabFlags[edition], true);
    SetFlag(data_.IconFlags[edition], 1);
    // Rebuilding the tabs makes the edition's newly flagged tab appear.
    CreateTabs();
}

void TFoOstrel::BtnVektorCreateClick(TObject*) {
    if (GetDesktopFolder().empty()) return;
    const std::string& dir = data_.Vektor[kVector].Directory;
    if (!ProgramFileExists(dir, "solvnvl.exe")) return;
    // With the Vector tab already on, the click only sets the icon flag. The other editions'
    // buttons do nothing in that case.
    if (data_.TabFlags[kVector]) {
        SetFlag(data_.IconFlags[kVector], 1);
        return;
    }
    CreateShortcut(kVector, kShortcutVector, ProgramFilePath(dir, "solvnvl.exe"));
}

void TFoOstrel::BtnBathymetricCreateClick(TObject*) {
    const std::string& dir = data_.Vektor[kBathymetric].Directory;
    if (GetDesktopFolder().empty() || data_.TabFlags[kBathymetric] ||
        !ProgramFileExists(dir, "solvnv.exe"))
        return;
    CreateShortcut(kBathymetric, kShortcutBathymetric, ProgramFilePath(dir, "solvnv.exe"));
}

void TFoOstrel::BtnELVOCreateClick(TObject*) {
    const std::string& dir = data_.Vektor[kElvo].Directory;
    if (GetDesktopFolder().empty() || data_.TabFlags[kElvo] ||
        !ProgramFileExists(dir, "solvnv.exe"))
        return;
    CreateShortcut(kElvo, kShortcutElvo, ProgramFilePath(dir, "solvnv.exe"));
}

void TFoOstrel::BtnRasterCreateClick(TObject*) {
    const TRasterRec& rec = data_.Raster;
    // Raster needs its ini file in the installation directory and map.dat under a non-empty map
    // root, checked against the installation directory. Lite selects both the lite program and the
    // lite link name.
    if (GetDesktopFolder().empty() || data_.TabFlags[kRaster] ||
        !FileExists(AddBackslash(rec.Directory) + "solvnr.ini") || rec.MapRoot.empty() ||
        !FileExists(AddBackslash(rec.MapRoot) + "map.dat", rec.Directory))
        return;
    const char* program = data_.Lite ? "solvnrl.exe" : "solvnr.exe";
    CreateShortcut(kRaster, data_.Lite ? kShortcutRasterLite : kShortcutRaster,
                   ProgramFilePath(rec.Directory, program));
}

// ---- Chart copy, user database, write protection, depth unit

void TFoOstrel::CopyChartsOf(TEdition edition, char kind) {
    // Stores edits first, so a chart root typed on the tab is the one used. Nothing is copied for
    // an edition whose tab is off.
    UpdateRec();
    if (!data_.TabFlags[edition]) return;
    TVektorRec& rec = data_.Vektor[edition];
    const std::string root = rec.KV71Root;
    TProtectedDirs protectedDirs;
    const std::pair<const TButtonState*, TEdition> found[] = {
        {&buttons_.BtnVektorCreate, kVector},
        {&buttons_.BtnBathymetricCreate, kBathymetric},
        {&buttons_.BtnELVOCreate, kElvo},
        {&buttons_.BtnRasterCreate, kRaster}};
    // The copy is given the directories it must not touch: installations whose create button is
    // enabled, and loaded chart roots of other editions and of raster.
    for (const auto& [button, e] : found)
        if (button->Enabled && !data_.Directory(e).empty())
            protectedDirs.Installations.push_back(data_.Directory(e));
    for (const TEdition e : {kVector, kBathymetric, kElvo})
        if (e != edition && data_.Vektor[e].Loaded && !data_.Vektor[e].KV71Root.empty())
            protectedDirs.ChartRoots.push_back(data_.Vektor[e].KV71Root);
    if (data_.Raster.Loaded && !data_.Raster.MapRoot.empty())
        protectedDirs.ChartRoots.push_back(data_.Raster.MapRoot);
    // An empty root uses the default path. An empty result or the same root leaves the record
    // unchanged.
    const std::string copied =
        CopyCharts(kind, data_.Language, root.empty() ? "C:\\KV71" : root, protectedDirs);
    if (copied.empty() || copied == root) return;
    rec.KV71Root = rec.KV71Cat = rec.KV71ChrList = copied;
    // When this record is on screen, the text is set under filling_ and the snapshot is updated,
    // so UpdateRec does not see the new root as a user edit.
    if (ShownVektorRec() == &rec) {
        filling_ = true;
        VecKV71Dir->SetText(copied);
        filling_ = false;
        shown_.ChartDir = copied;
    }
    ApplyOn(nullptr);
}

void TFoOstrel::BtnCopyCD1Click(TObject*) {
    // The first click copies the first chart CD and later clicks the next one. copiedCd1_ is never
    // reset in this code.
    const char kind = copiedCd1_ ? kNextChartCd : kFirstChartCd;
    copiedCd1_ = true;
    CopyChartsOf(kVector, kind);
}

void TFoOstrel::BtnCopyCD2Click(TObject*) {
    CopyChartsOf(kVector, kNextChartCd);
}

void TFoOstrel::BtnCopyBthCDClick(TObject*) {
    CopyChartsOf(kBathymetric, kBathymetricCd);
}

void TFoOstrel::BtnCopyELVOCDClick(TObject*) {
    CopyChartsOf(kElvo, kFisheriesCd);
}

void TFoOstrel::VecBtnClearClick(TObject*) {
    // Clears the database in the vector installation directory, naming the tab in English for an
    // English user and otherwise in the other language.
    const std::pair<std::string, std::string> names = CurrentTabPair();
    ClearDatabase(data_.Language, data_.Vektor[kVector].Directory,
                  data_.Language == kEnglish ? names.second : names.first);
}

void TFoOstrel::PopClearDatabaseClick(TObject* sender) {
    VecBtnClearClick(sender);
}

void TFoOstrel::PopSetReadOnlyOffClick(TObject*) {
    // Acts only on vector-family and raster tabs, after storing edits and a confirmation.
    const TTabKind kind = CurrentTabKind();
    if (!IsVektorKind(kind) && kind != TTabKind::Raster) return;
    UpdateRec();
    if (MessageDlg(Text(lpReadOnlyOffQuestion), mtConfirmation, {mbOK, mbCancel}) != mrOk) return;
    const std::string dir =
        kind == TTabKind::Raster ? data_.Raster.MapRoot : data_.Vektor[EditionOf(kind)].KV71Root;
    // A relative root lies in the installation directory, where the
    // navigation program runs; the drive form tells its drive.
    const std::string local = LocalPath(dir, data_.Directory(EditionOf(kind)));
    // With no local form of the root, the root is used as stored.
    const std::string stored = local.empty() ? std::string() : os::windowsPath(local);
    const std::string target = stored.empty() ? dir : stored;
    // Only a drive-letter target such as D:\charts can be checked for a CD-ROM drive; UNC or
    // relative targets skip the check.
    if (target.size() >= 2 && target[1] == ':' &&
        os::driveType(target[0]) == os::DriveType::CdRom) {
        ShowMessageText(Text(lpReadOnlyOffCdRom));
        return;
    }
    // A root that IsUnsafeTreeRoot rejects is refused and named in the message.
    if (IsUnsafeTreeRoot(target)) {
        ShowMessageText(Text(lpReadOnlyOffRefused) + dir);
        return;
    }
    std::int64_t files = 0;
    ClearReadOnlyTree(files, target);
}

void TFoOstrel::VecDptChange(TObject*) {
    // Changes made during a fill are ignored. The depth unit is stored at once instead of waiting
    // for UpdateRec.
    if (filling_) return;
    TVektorRec* rec = nullptr;
    const TTabKind kind = CurrentTabKind();
    if (IsVektorKind(kind)) rec = &data_.Vektor[EditionOf(kind)];
    if (!rec) return;
    // The combo's item order must match this table: index 0, 1 and 2 give METER, FOOT and FATHOM.
    static const char* const kUnits[] = {"METER", "FOOT", "FATHOM"};
    const int index = VecDpt->GetItemIndex();
    // An index outside 0..2, such as -1 with nothing selected, changes nothing.
    if (index < 0 || index > 2) return;
    rec->DepthIndex = static_cast<std::uint8_t>(index);
    rec->DepthUnit = kUnits[index];
    ApplyOn(VecDpt);
}
