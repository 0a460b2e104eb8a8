/*
 * The container makes its tab strip and its view while its own window is being created, and places
 * them whenever that window gets a size above zero. The creation context given to Create comes
 * back in OnCreate as the creation parameter and goes on to the view. The two children are owned
 * differently: the container deletes the tabs object, while a view with a window deletes itself
 * when that window goes.
 */
#include "dockui/tabbed_view_container.h"

#include <algorithm>

#include "platform/afx/exceptions.h"

IMPLEMENT_DYNCREATE(KcTabbedViewContainer, CWnd)

BEGIN_MESSAGE_MAP(KcTabbedViewContainer, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

KcTabbedViewContainer::~KcTabbedViewContainer() {
  // Deleting the tabs destroys their window.
  delete m_pTabs;
  m_pTabs = nullptr;
}

BOOL KcTabbedViewContainer::Create(DWORD dwStyle, CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
  return CWnd::Create(nullptr, nullptr, dwStyle, CRect(0, 0, 0, 0), pParentWnd, nID, pContext);
}

int KcTabbedViewContainer::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // Null when the container was created without a context; it is passed on to the view as it is.
  auto* pContext = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
  // The container works on without either child; a wrong class is the
  // derived container's mistake and leaves that child out.
  try {
    SetTabs(CreateTabs(kChildId));
  } catch (CException* e) {
    e->Delete();
  }
  // A block of its own, so that an exception from making the tabs does not keep the view from
  // being made.
  try {
    SetView(CreateView(kChildId, pContext, false));
  } catch (CException* e) {
    e->Delete();
  }
  return 0;
}

bool KcTabbedViewContainer::OnInitializeTabs(KcViewTabs* /*pTabs*/) { return true; }

KcViewTabs* KcTabbedViewContainer::CreateTabs(UINT nID) {
  CRuntimeClass* pClass = GetTabsClass();
  CObject* pObject = pClass != nullptr ? pClass->CreateObject() : nullptr;
  if (pObject == nullptr || !pObject->IsKindOf(RUNTIME_CLASS(KcViewTabs))) {
    delete pObject;
    AfxThrowMemoryException();
  }
  auto* pTabs = static_cast<KcViewTabs*>(pObject);
  // The mask drops the general WS_ bits, which sit in the high word.
  const DWORD dwStyle = WS_CHILD | WS_VISIBLE | (GetStyle() & 0xFFFF);
  if (!pTabs->Create(nullptr, nullptr, dwStyle, CRect(0, 0, 0, 0), this, nID)) {
    delete pTabs;
    return nullptr;
  }
  OnInitializeTabs(pTabs);
  return pTabs;
}

CView* KcTabbedViewContainer::CreateView(UINT nID, CCreateContext* pContext, bool bInitialUpdate) {
  CRuntimeClass* pClass = GetViewClass();
  if (pClass == nullptr) return nullptr;
  CObject* pObject = pClass->CreateObject();
  if (pObject == nullptr || !pObject->IsKindOf(RUNTIME_CLASS(CView))) {
    delete pObject;
    AfxThrowMemoryException();
  }
  auto* pView = static_cast<CView*>(pObject);
  if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, nID, pContext)) {
    DiscardView(pView);
    return nullptr;
  }
  if (bInitialUpdate) pView->SendMessage(WM_INITIALUPDATE);
  return pView;
}

void KcTabbedViewContainer::DiscardView(CView* pView) {
  if (pView == nullptr) return;
  if (pView->GetSafeHwnd() != nullptr) {
    pView->DestroyWindow();  // the view deletes itself with its window
  } else {
    delete pView;
  }
}

bool KcTabbedViewContainer::SetTabs(KcViewTabs* pTabs) {
  // Setting the present tabs again must not delete them. Neither setter lays anything out, so a
  // replacement made with an empty rectangle stays unseen until RecalcLayout runs.
  if (m_pTabs != pTabs) delete m_pTabs;
  m_pTabs = pTabs;
  return true;
}

bool KcTabbedViewContainer::SetView(CView* pView) {
  if (m_pView != pView) DiscardView(m_pView);
  m_pView = pView;
  return true;
}

void KcTabbedViewContainer::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A minimised window reports a size of zero; the children then keep their places.
  if (cx > 0 && cy > 0) RecalcLayout();
}

void KcTabbedViewContainer::OnDestroy() {
  // The view is a child window: it goes with this one and deletes itself.
  m_pView = nullptr;
  CWnd::OnDestroy();
}

// With a client area of 200 by 100, VTABS_RIGHT gives the view 0 to 184 and the tabs 184 to 200.
// At a width of 10 the view shrinks to nothing and the strip keeps its 16 pixels, cut off by the
// client edge.
void KcTabbedViewContainer::RecalcLayout() {
  CRect client;
  GetClientRect(&client);
  const int w = client.Width(), h = client.Height();
  const int s = kStripWidth;
  const DWORD dwStyle = GetStyle();
  CRect view, tabs;
  if ((dwStyle & VTABS_LEFT) != 0) {
    view.SetRect(s, 0, s + std::max(w - s, 0), h);
    tabs.SetRect(0, 0, s, h);
  } else if ((dwStyle & VTABS_RIGHT) != 0) {
    view.SetRect(0, 0, std::max(w - s, 0), h);
    tabs.SetRect(std::max(w - s, 0), 0, std::max(w - s, 0) + s, h);
  } else if ((dwStyle & VTABS_BOTTOM) != 0) {
    view.SetRect(0, 0, w, std::max(h - s, 0));
    tabs.SetRect(0, std::max(h - s, 0), w, std::max(h - s, 0) + s);
  } else if ((dwStyle & VTABS_TOP) != 0) {
    view.SetRect(0, s, w, s + std::max(h - s, 0));
    tabs.SetRect(0, 0, w, s);
  } else {
    return;
  }
  if (m_pView != nullptr && m_pView->GetSafeHwnd() != nullptr)
    m_pView->SetWindowPos(nullptr, view.left, view.top, view.Width(), view.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
  if (m_pTabs != nullptr && m_pTabs->GetSafeHwnd() != nullptr)
    m_pTabs->SetWindowPos(nullptr, tabs.left, tabs.top, tabs.Width(), tabs.Height(), SWP_NOZORDER);
}
