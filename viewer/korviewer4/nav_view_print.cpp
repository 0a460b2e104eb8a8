// Printing the running scene through the class library's print loop of the
// view: the world's page setup, the print dialog, waiting for data, the
// pagination at zoom factor 1 and what is put back afterwards.
#include "viewer/korviewer4/nav_view.h"

BOOL KcNavView::OnPreparePrinting(CPrintInfo*) { return FALSE; }

void KcNavView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) { KcTabbedView::OnBeginPrinting(pDC, pInfo); }

void KcNavView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) { KcTabbedView::OnEndPrinting(pDC, pInfo); }

void KcNavView::OnPageSetup() {}

bool KcNavView::WaitUntilNotBusy() { return !IsBusy(); }
