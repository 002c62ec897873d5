#include "win32/dialog_template.h"

#include <string>

namespace tavrik::win32 {

namespace {

// The predefined window classes, by their atoms.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;
constexpr WORD kListBoxClass = 0x0083;
constexpr WORD kComboBoxClass = 0x0085;

// The height of one line of label text, in dialog units.
constexpr int kLabelLineHeight = 8;

WORD class_atom(ControlKind kind)
{
    switch (kind) {
    case ControlKind::GroupBox:
    case ControlKind::PushButton:
    case ControlKind::AutoCheckBox:
    case ControlKind::RadioButton:
    case ControlKind::AutoRadioButton: return kButtonClass;
    case ControlKind::Edit:
    case ControlKind::MultiLineEdit: return kEditClass;
    case ControlKind::DropDownCombo:
    case ControlKind::DropDownList: return kComboBoxClass;
    case ControlKind::ListBox: return kListBoxClass;
    case ControlKind::Label:
    case ControlKind::Bitmap: return kStaticClass;
    }
    return kStaticClass;
}

class TemplateWriter {
public:
    void word(WORD w) { data_.push_back(w); }
    void dword(DWORD d)
    {
        word(LOWORD(d));
        word(HIWORD(d));
    }
    // A text as UTF-16 from the ANSI code page, with its terminator.
    void text(const std::string& s)
    {
        if (!s.empty()) {
            const int n = MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()),
                                              nullptr, 0);
            std::wstring w(static_cast<std::size_t>(n), L'\0');
            MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
            for (wchar_t c : w)
                word(static_cast<WORD>(c));
        }
        word(0);
    }
    void align_dword()
    {
        if (data_.size() % 2 != 0)
            word(0);
    }
    std::vector<WORD> take() { return std::move(data_); }

private:
    std::vector<WORD> data_;
};

} // namespace

DWORD dialog_style(const DialogResource& d)
{
    DWORD style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
    if (d.centred)
        style |= DS_CENTER;
    if (d.system_menu)
        style |= WS_SYSMENU;
    if (d.minimise_box)
        style |= WS_MINIMIZEBOX;
    return style;
}

DWORD control_style(const ControlResource& c)
{
    DWORD style = WS_CHILD;
    if (!c.hidden)
        style |= WS_VISIBLE;
    switch (c.kind) {
    case ControlKind::GroupBox: style |= BS_GROUPBOX; break;
    case ControlKind::PushButton:
        style |= (c.default_button ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP;
        break;
    case ControlKind::AutoCheckBox: style |= BS_AUTOCHECKBOX | WS_TABSTOP; break;
    // The model keeps the marks of radio buttons and their groups, so the
    // buttons do not mark themselves.
    case ControlKind::RadioButton:
    case ControlKind::AutoRadioButton: style |= BS_RADIOBUTTON | WS_TABSTOP; break;
    // A label with room for more than one line wraps its text at words, as
    // in the Qt view; a one-line label keeps its text on its line.
    case ControlKind::Label: style |= c.h >= 2 * kLabelLineHeight ? SS_LEFT : SS_LEFTNOWORDWRAP; break;
    case ControlKind::Edit: style |= WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP; break;
    case ControlKind::MultiLineEdit:
        style |= WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_TABSTOP;
        break;
    // The model keeps the list in its own order (sorted where the table says
    // so), so the box itself does not sort.
    case ControlKind::DropDownCombo: style |= CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP; break;
    case ControlKind::DropDownList: style |= CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP; break;
    case ControlKind::ListBox: style |= WS_BORDER | WS_VSCROLL | LBS_NOTIFY | WS_TABSTOP; break;
    case ControlKind::Bitmap: style |= SS_BITMAP; break;
    }
    const bool edit = c.kind == ControlKind::Edit || c.kind == ControlKind::MultiLineEdit;
    if (edit && c.read_only)
        style |= ES_READONLY;
    if (edit && c.upper_case)
        style |= ES_UPPERCASE;
    if (c.disabled)
        style |= WS_DISABLED;
    return style;
}

std::vector<WORD> dialog_template(const DialogResource& d)
{
    TemplateWriter t;
    t.dword(dialog_style(d));
    t.dword(0);
    t.word(static_cast<WORD>(d.controls.size()));
    t.word(0);
    t.word(0);
    t.word(static_cast<WORD>(d.w));
    t.word(static_cast<WORD>(d.h));
    t.word(0);  // no menu: the view builds it from the table
    t.word(0);  // the dialog class
    t.text(d.caption);
    t.word(static_cast<WORD>(d.font_points));
    t.text(d.font_name);
    for (const auto& c : d.controls) {
        t.align_dword();
        t.dword(control_style(c));
        t.dword(0);
        t.word(static_cast<WORD>(c.x));
        t.word(static_cast<WORD>(c.y));
        t.word(static_cast<WORD>(c.w));
        t.word(static_cast<WORD>(c.h));
        t.word(static_cast<WORD>(c.id));  // -1 becomes 0xFFFF, the id of no control
        t.word(0xFFFF);
        t.word(class_atom(c.kind));
        t.text(c.kind == ControlKind::Bitmap ? std::string() : c.text);
        t.word(0);  // no creation data
    }
    return t.take();
}

} // namespace tavrik::win32
