/*
 * Lets the user pick one of the formats that the clipboard offers. OnInitDialog probes the
 * clipboard, FindFormats orders and thins out what was found and picks a default, and each list
 * item carries its format number as item data. OnOK reads that number back, so the result does not
 * depend on the position of an item in the list.
 */
#include "client/korbench/design/paste_special_dlg.h"

#include <algorithm>

#include "client/korbench/design/app_clipboard.h"
#include "client/korbench/scene/drawing_clipboard.h"
#include "client/korbench/shell/korbench_app.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/multi_string.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/user/clipboard.h"
#include "resources/korbenchres/resource.h"
#include "winext/app/application.h"

BEGIN_MESSAGE_MAP(KcPasteSpecialDlg, KcDialog)
ON_LBN_DBLCLK(KcPasteSpecialDlg::kFormatList, OnDoubleClick)
END_MESSAGE_MAP()

KcPasteSpecialDlg::KcPasteSpecialDlg(CWnd* parent) : KcDialog(IDD_PASTE_SPECIAL, parent) {}

// The order of the result comes from the loop, not from `available`. With CF_DIB, CF_ENHMETAFILE
// and CF_METAFILEPICT available and no drawing objects, it returns CF_METAFILEPICT, CF_DIB and
// chooses CF_METAFILEPICT.
std::vector<UINT> KcPasteSpecialDlg::FindFormats(const std::vector<UINT>& available, bool drawingObjects,
                                                 UINT* choice) {
  const auto has = [&](UINT format) { return std::find(available.begin(), available.end(), format) != available.end(); };
  std::vector<UINT> formats;
  for (UINT format : {CF_UNICODETEXT, CF_BITMAP, CF_METAFILEPICT, CF_ENHMETAFILE, CF_DIB}) {
    if (!has(format)) continue;
    // Both would read as picture.
    if (format == CF_ENHMETAFILE && has(CF_METAFILEPICT)) continue;
    formats.push_back(format);
  }
  if (drawingObjects) formats.push_back(kDrawingObjects);
  // With nothing to offer the choice is 0, which matches no list item, so nothing gets selected.
  if (choice != nullptr) *choice = drawingObjects ? kDrawingObjects : formats.empty() ? 0 : formats.front();
  return formats;
}

int KcPasteSpecialDlg::TextIndexOf(UINT format) {
  switch (format) {
    case CF_UNICODETEXT:
      return 0;
    case CF_BITMAP:
      return 1;
    case CF_METAFILEPICT:
    case CF_ENHMETAFILE:
      return 2;
    case CF_DIB:
      return 3;
    default:
      return 4;
  }
}

BOOL KcPasteSpecialDlg::OnInitDialog() {
  KcDialog::OnInitDialog();
  std::vector<UINT> available;
  bool drawingObjects = false;
  // If the clipboard cannot be opened, nothing counts as available and the list stays empty.
  if (KcApplication::OpenClipboard()) {
    for (UINT format : {CF_UNICODETEXT, CF_BITMAP, CF_METAFILEPICT, CF_ENHMETAFILE, CF_DIB})
      if (::IsClipboardFormatAvailable(format)) available.push_back(format);
    KcApplication::CloseClipboard();
    drawingObjects = GetDrawingFromClipboard(nullptr) == kDrawingObjects;
  }
  UINT choice = 0;
  m_formats = FindFormats(available, drawingObjects, &choice);
  KcMultiString texts;
  texts.SetString(LoadStudioString(IDS_PASTE_SPECIAL_FORMATS));
  auto* list = static_cast<CListBox*>(GetDlgItem(kFormatList));
  list->SetFont(KcUtils::GetDefaultUIFont());
  for (UINT format : m_formats) {
    const int index = TextIndexOf(format);
    const int item = list->AddString(index < texts.GetSize() ? texts[index] : CString());
    // Uses the index that AddString returned, which is right even if the list box sorts its items.
    list->SetItemData(item, format);
    if (format == choice) list->SetCurSel(item);
  }
  return TRUE;
}

void KcPasteSpecialDlg::OnOK() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kFormatList));
  const int selected = list->GetCurSel();
  // Without a selection the dialog stays open, since only EndDialog closes it.
  if (selected < 0) return;
  m_format = static_cast<int>(list->GetItemData(selected));
  EndDialog(IDOK);
}
