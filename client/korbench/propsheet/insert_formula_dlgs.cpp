/*
 * Runs two modal dialogs that choose text for a formula. In the first, a category fills the list
 * of functions, the selected function's help fills two labels, and OK reads the result back from
 * those labels. In the second, a combo box lists variables and then columns, each with its type
 * code as item data, and OK accepts a text only if it equals one of the names. In both, a change
 * of selection posts kSettledMessage to the dialog itself, so lists and labels are refreshed after
 * the control has finished its notification.
 */
#include "client/korbench/propsheet/insert_formula_dlgs.h"

#include <cstring>
#include <string>
#include <string_view>

#include "axl/functions/function_library.h"
#include "client/korbench/formula/formula_catalogue.h"
#include "client/korbench/query/column.h"
#include "client/korbench/shell/studio_dialogs.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/field.h"
#include "gpk/props/variable.h"
#include "platform/kernel/crt.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/resource.h"
#include "resources/sharedres/winext_services.h"

// ============================================================== function

int KcInsertFormulaFunctionDlg::s_category = -1;

BEGIN_MESSAGE_MAP(KcInsertFormulaFunctionDlg, CDialog)
ON_MESSAGE(KcInsertFormulaFunctionDlg::kSettledMessage, OnSettled)
END_MESSAGE_MAP()

KcInsertFormulaFunctionDlg::KcInsertFormulaFunctionDlg(CWnd* parent, KcFunctionLibraryMgr* catalogue)
    : CDialog(IDD_INSERT_FUNCTION, parent),
      m_catalogue(catalogue != nullptr ? catalogue : KcFunctionLibraryMgr::GetInstance()) {}

// Cuts at the first CR or LF. For "F(x)\r\nAdds" the cut is at 4: the signature is "F(x)", Mid(5)
// still starts with "\n", and TrimLeft removes that together with any indentation. Help without a
// line break is all signature.
void KcInsertFormulaFunctionDlg::SplitHelp(const CString& help, CString& signature, CString& description) {
  const int end = help.FindOneOf("\r\n");
  if (end < 0) {
    signature = help;
    description.Empty();
    return;
  }
  signature = help.Left(end);
  description = help.Mid(end + 1);
  description.TrimLeft();
}

BOOL KcInsertFormulaFunctionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Attaches the member list boxes to the template's controls; it has to come before the first
  // AddString, as until then the members have no window.
  m_categories.SubclassDlgItem(IDC_FUNCTION_CATEGORIES, this);
  m_functions.SubclassDlgItem(IDC_FUNCTION_LIST, this);
  // The signature in bold, 8 points of the user-interface face.
  if (CWnd* label = GetDlgItem(IDC_FUNCTION_SIGNATURE)) {
    // Starts from the label's own font, so only height, weight, character set and face change. If
    // the label reports no font, the other fields stay zero, which lets GDI choose.
    LOGFONT font{};
    if (CFont* current = label->GetFont()) current->GetLogFont(&font);
    HDC screen = ::GetDC(nullptr);
    const int pixelsPerInch = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen != nullptr) ::ReleaseDC(nullptr, screen);
    // A negative height asks for the height of the characters without internal leading. At 96
    // pixels per inch, 8 points give 8 * 96 / 72 = 10.67, rounded to 11, hence -11.
    font.lfHeight = -::MulDiv(8, pixelsPerInch, 72);
    font.lfWeight = FW_BOLD;
    font.lfCharSet = DEFAULT_CHARSET;
    const CString face = KcUtils::GetDefaultUIFontFace();
    // Copies at most 31 bytes into the 32-byte array. A shorter name is padded with zeros, which
    // wipes the rest of the previous face name.
    std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
    // The label only refers to the font and does not own it, so the font is a member that lives as
    // long as the dialog.
    if (m_bold.CreateFontIndirect(&font)) label->SetFont(&m_bold);
  }
  if (m_catalogue != nullptr) {
    // Must run before the counts below are read, as they drive the loops.
    m_catalogue->EnsureLoaded();
    for (int index = 0; index < m_catalogue->GetCategoryCount(); ++index) {
      CString name;
      m_catalogue->GetCategoryName(index, name);
      const int item = m_categories.AddString(name);
      // A negative result means the list box could not take the string; the dialog then closes as
      // cancelled rather than offer a partial list.
      if (item < 0) {
        EndDialog(IDCANCEL);
        return TRUE;
      }
      // The item data holds the catalogue's category index, so later code does not depend on the
      // position the list box gave the string.
      m_categories.SetItemData(item, static_cast<DWORD_PTR>(index));
    }
  }
  // Falls back to the first category: the initial s_category of -1 equals no item's data.
  int chosen = 0;
  for (int item = 0; item < m_categories.GetCount(); ++item)
    if (static_cast<int>(m_categories.GetItemData(item)) == s_category) chosen = item;
  m_categories.SetCurSel(m_categories.GetCount() > 0 ? chosen : -1);
  // Called directly because SetCurSel sends no LBN_SELCHANGE, so no settled message would follow.
  FillFunctions();
  return TRUE;
}

// Rebuilds the function list for the selected category, selects its first entry and refreshes the
// help. Without a category or a catalogue the list stays empty and the labels are cleared.
void KcInsertFormulaFunctionDlg::FillFunctions() {
  m_functions.ResetContent();
  const int selected = m_categories.GetCurSel();
  if (selected >= 0 && m_catalogue != nullptr) {
    // Being static, this outlasts the dialog. It is set on each fill, so a category that was
    // merely looked at is remembered even when the dialog is cancelled.
    s_category = static_cast<int>(m_categories.GetItemData(selected));
    for (int index = 0; index < m_catalogue->GetFunctionCount(); ++index) {
      const KcFunctionInfo* info = m_catalogue->GetFunction(index);
      // FindStringExact ignores case, so of several functions in the category whose names differ
      // at most in case, only the first in catalogue order is listed.
      if (info->m_category != s_category || m_functions.FindStringExact(-1, info->GetName()) >= 0) continue;
      const int item = m_functions.AddString(info->GetName());
      // Keeps the catalogue index, which ShowHelp needs to find the function again; it differs
      // from the list position as soon as another category's function or a repeated name was
      // skipped.
      if (item >= 0) m_functions.SetItemData(item, static_cast<DWORD_PTR>(index));
    }
  }
  m_functions.SetCurSel(m_functions.GetCount() > 0 ? 0 : -1);
  ShowHelp();
}

// Puts the selected function's help into the two labels. Both strings start empty, so having no
// selection or no help clears what the previous function left there.
void KcInsertFormulaFunctionDlg::ShowHelp() {
  CString signature;
  CString description;
  const int selected = m_functions.GetCurSel();
  if (selected >= 0 && m_catalogue != nullptr) {
    const KcFunctionInfo* info = m_catalogue->GetFunction(static_cast<int>(m_functions.GetItemData(selected)));
    CString help;
    // A library's function has its help from the library: its length first,
    // then the text; a built-in one from the catalogue.
    if (const KcFunctionLibrary* library = info->IsBuiltIn() ? nullptr : m_catalogue->GetLibrary(info->m_library)) {
      const auto id = static_cast<uint32_t>(info->m_id);
      // The null buffer makes this call a query for the length alone; the second call below
      // fetches the text.
      const uint32_t length = library->GetFunctionHelp(id, nullptr, 0);
      // One unit more than the reported length is allocated, while the library is told the length
      // itself. The string is then cut to the count the second call returns; a length of 0 skips
      // that call and leaves the help empty.
      std::u16string text(static_cast<size_t>(length) + 1, u'\0');
      if (length > 0) text.resize(library->GetFunctionHelp(id, text.data(), length));
      if (length > 0) help = CString(std::u16string_view(text));
    } else {
      m_catalogue->GetFunctionHelp(info, help);
    }
    if (!help.IsEmpty()) SplitHelp(help, signature, description);
  }
  if (CWnd* item = GetDlgItem(IDC_FUNCTION_SIGNATURE)) item->SetWindowText(signature);
  if (CWnd* item = GetDlgItem(IDC_FUNCTION_DESCRIPTION)) item->SetWindowText(description);
}

BOOL KcInsertFormulaFunctionDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id == IDC_FUNCTION_CATEGORIES || id == IDC_FUNCTION_LIST) {
    if (HIWORD(wParam) == LBN_SELCHANGE) {
      // Posted, not called, so the list box has returned from its own handling before lists are
      // emptied or refilled. The control's id travels along to tell OnSettled which list changed.
      PostMessage(kSettledMessage, static_cast<WPARAM>(id));
      return TRUE;
    }
    // A double-click accepts only in the function list; in the category list it goes on to the
    // base class.
    if (id == IDC_FUNCTION_LIST && HIWORD(wParam) == LBN_DBLCLK) {
      OnOK();
      return TRUE;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

// A new category needs the function list rebuilt, which ends in ShowHelp anyway; a new function
// needs only its help.
LRESULT KcInsertFormulaFunctionDlg::OnSettled(WPARAM wParam, LPARAM) {
  if (wParam == IDC_FUNCTION_CATEGORIES)
    FillFunctions();
  else
    ShowHelp();
  return 0;
}

// The result is whatever the labels show, not a fresh look at the catalogue. With no function
// selected, or one without help, the dialog still ends with IDOK and both strings are empty.
void KcInsertFormulaFunctionDlg::OnOK() {
  m_signature = DialogItemText(this, IDC_FUNCTION_SIGNATURE);
  m_description = DialogItemText(this, IDC_FUNCTION_DESCRIPTION);
  EndDialog(IDOK);
}

// ============================================================== variable

BEGIN_MESSAGE_MAP(KcInsertFormulaVariableDlg, CDialog)
ON_MESSAGE(KcInsertFormulaVariableDlg::kSettledMessage, OnSettled)
END_MESSAGE_MAP()

KcInsertFormulaVariableDlg::KcInsertFormulaVariableDlg(CWnd* parent, const KcVariableDLP* variables,
                                                       const KcColumnDLP* columns)
    : CDialog(IDD_INSERT_VARIABLE, parent), m_variables(variables), m_columns(columns) {}

// Lists the variables first, then the columns, and selects the first item. Either list may be
// null, and with both null the combo box stays empty.
BOOL KcInsertFormulaVariableDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_names.SubclassDlgItem(IDC_VARIABLE_NAMES, this);
  bool refused = false;
  // Adds one name with its type code. A refused string sets the flag that stops both loops, so
  // that the failure is reported once, below.
  auto add = [&](const CString& name, DWORD_PTR data) {
    const int item = m_names.AddString(name);
    if (item < 0) {
      refused = true;
      return;
    }
    m_names.SetItemData(item, data);
  };
  bool anyVariable = false;
  if (m_variables != nullptr)
    for (POSITION position = m_variables->GetHeadPosition(); position != nullptr && !refused;) {
      const KcVariable* variable = m_variables->GetNext(position);
      add(variable->GetName(), static_cast<DWORD_PTR>(variable->GetDataType()));
      anyVariable = true;
    }
  // Columns carry -1 in place of a type code, which ShowType takes as having no type to show.
  if (m_columns != nullptr)
    for (POSITION position = m_columns->GetHeadPosition(); position != nullptr && !refused;)
      add(m_columns->GetNext(position)->GetEffectiveName(), static_cast<DWORD_PTR>(-1));
  if (refused) {
    CString text;
    text.LoadString(IDS_INSUFFICIENT_MEMORY_CLOSE);
    KcUtils::KorMessageBox(this, text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    EndDialog(IDCANCEL);
    return TRUE;
  }
  if (m_names.GetCount() > 0) m_names.SetCurSel(0);
  // Without variables no item has a type, so the caption beside the type field would stand alone.
  if (!anyVariable)
    if (CWnd* caption = GetDlgItem(IDC_VARIABLE_TYPE_CAPTION)) caption->ShowWindow(SW_HIDE);
  ShowType();
  return TRUE;
}

int KcInsertFormulaVariableDlg::FindChosenItem() {
  const int selected = m_names.GetCurSel();
  if (selected >= 0) return selected;
  CString text;
  m_names.GetWindowText(text);
  int found = -1;
  for (int item = 0; item < m_names.GetCount(); ++item) {
    CString name;
    m_names.GetLBText(item, name);
    if (name.CompareNoCase(text) != 0) continue;
    // A second match makes the typed text ambiguous: with items "Total" and "total", typing
    // "TOTAL" gives -1 and no type is shown, rather than the type of whichever came first.
    if (found >= 0) return -1;
    found = item;
  }
  return found;
}

void KcInsertFormulaVariableDlg::ShowType() {
  const int item = FindChosenItem();
  CString type;
  if (item >= 0) {
    const auto data = static_cast<int>(m_names.GetItemData(item));
    // Type codes start at 0, so only the -1 of a column fails this test and leaves the text empty.
    if (data >= 0) type = KcField::TypeToTypeName(static_cast<KeFieldType>(data));
  }
  if (CWnd* item = GetDlgItem(IDC_VARIABLE_TYPE)) item->SetWindowText(type);
}

BOOL KcInsertFormulaVariableDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_VARIABLE_NAMES) {
    switch (HIWORD(wParam)) {
      case CBN_SELCHANGE:
      case CBN_EDITCHANGE:
        // The combo box sends CBN_SELCHANGE before its edit part takes the new text, so the type
        // is looked up later, from the posted message.
        PostMessage(kSettledMessage, IDC_VARIABLE_NAMES);
        return TRUE;
      case CBN_DBLCLK:
        OnOK();
        return TRUE;
      default:
        break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

LRESULT KcInsertFormulaVariableDlg::OnSettled(WPARAM, LPARAM) {
  ShowType();
  return 0;
}

// Accepts the text in the edit part if it equals an item's name, ignoring case. A name that occurs
// twice is accepted here, although FindChosenItem reports it as ambiguous. On failure the dialog
// stays open with the focus back in the combo box.
void KcInsertFormulaVariableDlg::OnOK() {
  CString text;
  m_names.GetWindowText(text);
  CString message;
  if (text.IsEmpty()) {
    message.LoadString(IDS_SUPPLY_A_VALUE);
  } else {
    bool known = false;
    for (int item = 0; item < m_names.GetCount() && !known; ++item) {
      CString name;
      m_names.GetLBText(item, name);
      known = name.CompareNoCase(text) == 0;
    }
    if (!known) {
      CString format;
      format.LoadString(IDS_UNKNOWN_VARIABLE_NAME);
      message.Format(format, LPCTSTR(text));
    }
  }
  // The message doubles as the error flag: it is still empty only when the name was found.
  if (!message.IsEmpty()) {
    KcUtils::KorMessageBox(this, message, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    m_names.SetFocus();
    return;
  }
  // Stores the text as typed, not the item's spelling: "total" typed for an item "Total" comes
  // back as "total".
  m_name = text;
  EndDialog(IDOK);
}
