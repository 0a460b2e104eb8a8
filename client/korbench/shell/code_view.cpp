#include "client/korbench/shell/code_view.h"

#include <algorithm>
#include <cstring>

#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/worldtree/pseudocode_writer.h"
#include "client/korbench/worldtree/world_frame.h"
#include "datapak/ui_utilities.h"
#include "gpk/objects/font.h"
#include "platform/afx/app/app_services.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/rich_edit.h"
#include "resources/korbenchres/resource.h"
#include "winext/app/rtf_clipboard.h"

IMPLEMENT_DYNCREATE(KcCodeView, CRichEditView)

bool KcCodeView::s_richText = true;

BEGIN_MESSAGE_MAP(KcCodeView, CRichEditView)
ON_WM_CREATE()
ON_WM_RBUTTONUP()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_COMMAND(ID_CODE_SHOW_AS_TEXT, OnShowAsText)
ON_COMMAND(ID_CODE_SHOW_AS_RICH_TEXT, OnShowAsRichText)
ON_UPDATE_COMMAND_UI(ID_CODE_SHOW_AS_TEXT, OnUpdateShowAs)
ON_UPDATE_COMMAND_UI(ID_CODE_SHOW_AS_RICH_TEXT, OnUpdateShowAs)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateNeverEnabled)
ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateNeverEnabled)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateNeverEnabled)
END_MESSAGE_MAP()

namespace {

// Hands the text out in pieces of at most the size the control asks for.
struct KcStreamCursor {
  const CString* text;
  int offset;
};

DWORD CALLBACK StreamText(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* written) {
  auto* cursor = reinterpret_cast<KcStreamCursor*>(cookie);
  const LONG left = cursor->text->GetLength() - cursor->offset;
  const LONG count = std::max<LONG>(0, std::min(size, left));
  if (count > 0) std::memcpy(buffer, cursor->text->GetString() + cursor->offset, static_cast<size_t>(count));
  cursor->offset += count;
  *written = count;
  return 0;
}

}  // namespace

KcCodeView::KcCodeView() { s_richText = true; }

KcProjectDoc* KcCodeView::GetProjectDocument() { return dynamic_cast<KcProjectDoc*>(GetDocument()); }

BOOL KcCodeView::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CRichEditView::PreCreateWindow(cs)) return FALSE;
  cs.style |= ES_READONLY;
  cs.style &= ~(WS_HSCROLL | WS_VSCROLL | WS_BORDER);
  return TRUE;
}

int KcCodeView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CRichEditView::OnCreate(lpcs) == -1) return -1;
  ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
  return 0;
}

// The view's own window handling, without the edit control's accelerators.
BOOL KcCodeView::PreTranslateMessage(MSG*) { return FALSE; }

void KcCodeView::OnInitialUpdate() {
  CRichEditView::OnInitialUpdate();
  LOGFONT logFont{};
  if (const KcFont* font = KcFont::GetDefaultSansSerifFont())
    font->GetLogFont(&logFont);
  else
    std::strncpy(logFont.lfFaceName, KcFont::GetDefaultSansSerifFaceName().GetString(), LF_FACESIZE - 1);
  logFont.lfHeight = 100;
  logFont.lfWidth = 0;
  if (m_font.GetSafeHandle() == nullptr) {
    CClientDC dc(this);
    if (m_font.CreatePointFontIndirect(&logFont, &dc)) {
      SetFont(&m_font);
      CFont* previous = dc.SelectObject(&m_font);
      TEXTMETRIC metrics{};
      dc.GetTextMetrics(&metrics);
      dc.SelectObject(previous);
      if (metrics.tmHeight != 0) m_lineHeight = metrics.tmHeight;
    }
  }
  SetWindowContextHelpId(IDH_CODE_VIEW);
}

void KcCodeView::OnUpdate(CView*, LPARAM lHint, CObject*) {
  if (lHint == HintWorldReleased) m_upToDate = false;
}

bool KcCodeView::IsHidden() {
  auto* frame = dynamic_cast<KcWorldFrame*>(GetParentFrame());
  return frame == nullptr || frame->GetMode() != KcWorldFrame::PseudoCodeMode || !IsWindowVisible();
}

int KcCodeView::GetLinesPerPage() {
  CRect client;
  GetClientRect(&client);
  return m_lineHeight > 0 ? client.Height() / m_lineHeight : 0;
}

LRESULT KcCodeView::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  if (!m_upToDate && !IsHidden()) {
    m_upToDate = true;
    Regenerate();
  }
  return 0;
}

CString KcCodeView::MakeDisplayText(KcProjectDoc* project, const CString& faceName, bool rich) {
  CString report;
  if (project == nullptr) return report;
  const KcPseudocodeStyle style = GetRtfPseudocodeStyle();
  project->GetPseudocode(report, rich ? &style : nullptr);
  const int end = report.Find(kPseudocodeEndMarker);
  report = end >= 0 ? report.Left(end) : CString();
  if (!rich) return report;
  return MakeRtfPseudocodeHeader(faceName, KcUtils::IsAppBiDiEnabled()) + report + kRtfPseudocodeEnd;
}

void KcCodeView::Regenerate() {
  CWaitCursor wait;
  LOGFONT logFont{};
  if (m_font.GetSafeHandle() != nullptr) m_font.GetLogFont(&logFont);
  const CString text = MakeDisplayText(GetProjectDocument(), logFont.lfFaceName, s_richText);
  CRichEditCtrl& edit = GetRichEditCtrl();
  const int firstLine = edit.GetFirstVisibleLine();
  CHARRANGE selection{};
  edit.GetSel(selection);
  SetRedraw(FALSE);
  KcStreamCursor cursor{&text, 0};
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&cursor), 0, StreamText};
  edit.StreamIn(s_richText ? SF_RTF : SF_TEXT, stream);
  const long length = edit.GetTextLength();
  selection.cpMin = std::min<long>(selection.cpMin, length);
  selection.cpMax = std::min<long>(selection.cpMax, length);
  edit.SetSel(selection);
  const int page = GetLinesPerPage();
  const int lastFirst = std::max(0, edit.GetLineCount() + page / 2 - page);
  const int wanted = std::min(firstLine, lastFirst);
  const int now = edit.GetFirstVisibleLine();
  if (wanted != now) edit.LineScroll(wanted - now);
  SetRedraw(TRUE);
  Invalidate();
  UpdateWindow();
}

void KcCodeView::OnShowAsText() {
  s_richText = false;
  Regenerate();
}

void KcCodeView::OnShowAsRichText() {
  s_richText = true;
  Regenerate();
}

void KcCodeView::OnUpdateShowAs(CCmdUI* pCmdUI) {
  pCmdUI->SetCheck((pCmdUI->m_nID == ID_CODE_SHOW_AS_RICH_TEXT) == s_richText);
}

void KcCodeView::OnEditCopy() {
  KcRtfClipboard::CopySelection(&GetRichEditCtrl(), KcRtfClipboard::FORMAT_BOTH);
}

void KcCodeView::OnUpdateEditCopy(CCmdUI* pCmdUI) {
  pCmdUI->Enable(KcRtfClipboard::CanCopySelection(&GetRichEditCtrl()));
}

void KcCodeView::OnUpdateNeverEnabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

void KcCodeView::OnRButtonUp(UINT, CPoint) {}
