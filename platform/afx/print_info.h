// CPrintInfo, the class library's record of one printing job, which a view
// passes to each stage of printing: the print dialog that chose the printer,
// its settings and the pages, whether the job goes to a print preview, the
// page being printed and the part of it to draw on.
#pragma once

#include "platform/afx/geometry.h"
#include "platform/afx/print_dialogs.h"

struct CPrintInfo {
  // A print dialog for every page, pages 1 to 65535 allowed, owned by the
  // record; a view may delete it and put a dialog of its own in its place,
  // which the record then owns.
  CPrintInfo();
  ~CPrintInfo();
  CPrintInfo(const CPrintInfo&) = delete;
  CPrintInfo& operator=(const CPrintInfo&) = delete;

  // The pages the document has, which the dialog offers.
  void SetMinPage(UINT nMinPage) { m_pPD->m_pd.nMinPage = static_cast<WORD>(nMinPage); }
  void SetMaxPage(UINT nMaxPage) { m_pPD->m_pd.nMaxPage = static_cast<WORD>(nMaxPage); }
  UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
  UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
  // The pages to print: the range chosen in the dialog, or every page the
  // document has when no range was chosen.
  UINT GetFromPage() const;
  UINT GetToPage() const;

  CPrintDialog* m_pPD;
  BOOL m_bDirect = FALSE;            // printed without showing the dialog
  BOOL m_bPreview = FALSE;           // the job goes to a print preview
  BOOL m_bContinuePrinting = TRUE;   // cleared by a view to stop after this page
  UINT m_nCurPage = 1;               // the page being printed
  CRect m_rectDraw;                  // the page's usable area, in logical units
  void* m_lpUserData = nullptr;      // a view's own record of the job; the view frees it
  UINT m_nNumPreviewPages = 1;       // pages shown side by side in print preview
};
