/*
 * Shows one tabbed set of palette pages while a scene frame is active and takes it away for other
 * frames. CreatePages builds the set once and files it under the frame class. From then on an idle
 * update goes from OnUpdateCmdUI through SelectFrameOf to SelectFrameClass, which swaps the tabs
 * when the class changes. The bar owns the page lists: OnDestroy ends the page windows, and the
 * destructor deletes the objects later.
 */
#include "client/korbench/shell/palette_bar.h"

#include <memory>

#include "client/korbench/design/design_view.h"
#include "client/korbench/shell/custom_palette.h"
#include "client/korbench/shell/graphics_frame.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/app/app_services.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/frames/frame_wnd.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/winext_services.h"

IMPLEMENT_DYNAMIC(KcPaletteManagerBar, KcTabbedDialogBar)

BEGIN_MESSAGE_MAP(KcPaletteManagerBar, KcTabbedDialogBar)
ON_WM_DESTROY()
END_MESSAGE_MAP()

KcPaletteManagerBar::KcPaletteManagerBar() : KcTabbedDialogBar(true) {}

KcPaletteManagerBar::~KcPaletteManagerBar() {
  for (auto& [frameClass, pages] : m_pages) {
    for (POSITION position = pages->GetHeadPosition(); position != nullptr;) delete pages->GetNext(position);
    delete pages;
  }
}

UINT KcPaletteManagerBar::GetTitleStringID() { return IDS_PALETTE_BAR_TITLE; }

bool KcPaletteManagerBar::OnInitPages() { return CreatePages(); }

bool KcPaletteManagerBar::CreatePages() {
  if (m_pagesMade) return true;
  m_pagesMade = true;
  auto pages = std::make_unique<KcTabbedDialogBarPagesDLP>();
  try {
    auto* custom = new KcCustomPalette;
    KcPalettePanel* made[] = {new KcConnectorsPalette, new KcControlsPalette, new KcActiveXControlsPalette,
                              new KcDataSymbolsPalette, new KcLayoutsPalette,  new KcPortalsPalette,
                              new KcBasicShapesPalette, custom};
    for (KcPalettePanel* page : made) pages->AddTail(page);
    // Windows are created once every page is in the list, so a failure at, say, the third page
    // still lets the handler below delete all eight, those without a window included.
    for (KcPalettePanel* page : made)
      if (!page->CreatePage(&m_tabs)) AfxThrowMemoryException();
    // Set after the last page succeeded, so that a failure leaves it null and not pointing at a
    // deleted page.
    m_custom = custom;
  } catch (CException* e) {
    e->Delete();
    for (POSITION position = pages->GetHeadPosition(); position != nullptr;) {
      CWnd* page = pages->GetNext(position);
      if (page->GetSafeHwnd() != nullptr) page->DestroyWindow();
      delete page;
    }
    KcUtils::KorMessageBox(LoadStudioString(IDS_INSUFFICIENT_MEMORY_CLOSE), AfxGetAppName(),
                           MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  const CRuntimeClass* scenes = RUNTIME_CLASS(KcGraphicsFrame);
  m_pages[scenes] = pages.release();
  m_lastTabs[scenes] = kBasicShapesTab;
  // No class is shown yet: the first scene frame to become active selects
  // its pages and shows the bar.
  return true;
}

bool KcPaletteManagerBar::IsForViewClass(const CRuntimeClass* viewClass) const {
  return viewClass != nullptr && viewClass->IsDerivedFrom(RUNTIME_CLASS(KcDesignView));
}

bool KcPaletteManagerBar::HasPagesFor(CWnd* window) const {
  CFrameWnd* frame = dynamic_cast<CFrameWnd*>(window);
  if (frame == nullptr && window != nullptr) frame = AfxGetParentFrame(window);
  if (frame == nullptr) return false;
  for (const auto& [frameClass, pages] : m_pages)
    if (frame->IsKindOf(frameClass)) return true;
  return false;
}

void KcPaletteManagerBar::SelectFrameClass(const CRuntimeClass* frameClass) {
  // Reached at idle updates, so an unchanged class must cost nothing and leave the user's tab
  // alone.
  if (frameClass == m_shown || m_tabs.GetSafeHwnd() == nullptr) return;
  if (m_shown != nullptr) {
    int index = -1;
    // The tab index has to be read and kept before DeleteAllItems empties the control. Leaving a
    // scene frame on tab 2 stores 2, and the next scene frame opens on tab 2.
    if (CWnd* page = m_tabs.GetActivePage(index)) {
      page->ShowWindow(SW_HIDE);
      m_lastTabs[m_shown] = static_cast<WORD>(index);
    }
  }
  m_tabs.DeleteAllItems();
  m_shown = frameClass;
  auto found = frameClass != nullptr ? m_pages.find(frameClass) : m_pages.end();
  // A class without pages ends here with the tabs gone, and m_shown records it so that the next
  // call returns at once.
  if (found == m_pages.end()) return;
  // The pages draw over the bar's children, which must not paint over them.
  CWnd* main = AfxGetMainWnd();
  for (CWnd* ancestor = GetParent(); ancestor != nullptr && ancestor != main; ancestor = ancestor->GetParent())
    if ((ancestor->GetStyle() & WS_CLIPCHILDREN) == 0) ancestor->ModifyStyle(0, WS_CLIPCHILDREN);
  SetPages(*found->second);
  // The first scene frame finds the 6 stored by CreatePages and opens on basic shapes.
  const int tab = m_lastTabs.count(frameClass) != 0 ? m_lastTabs[frameClass] : 0;
  m_tabs.ShowPage(0, false);
  m_tabs.SetCurSel(tab);
  m_tabs.ShowPage(tab, true);
  // A bar hidden while no frame was open comes back with the pages.
  m_hiddenForNoFrame = false;
  if (m_showWithSceneFrame && (GetStyle() & WS_VISIBLE) == 0)
    if (KcMainFrame* main = GetStudioMainFrame()) main->ShowControlBar(this, TRUE, FALSE);
}

void KcPaletteManagerBar::SelectFrameOf(CWnd* window) {
  CFrameWnd* frame = dynamic_cast<CFrameWnd*>(window);
  if (frame == nullptr && window != nullptr) frame = AfxGetParentFrame(window);
  const CRuntimeClass* shown = nullptr;
  // IsKindOf also accepts classes derived from the key, and SelectFrameClass is given the key
  // itself, since that is what both maps are indexed by.
  for (const auto& [frameClass, pages] : m_pages)
    if (frame != nullptr && frame->IsKindOf(frameClass)) shown = frameClass;
  SelectFrameClass(shown);
}

void KcPaletteManagerBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  KcMainFrame* main = GetStudioMainFrame();
  CMDIChildWnd* child = main != nullptr ? main->MDIGetActive() : nullptr;
  if (child == nullptr) {
    // No frame open: the bar hides. Its pages go too (the tab is kept), so
    // that the next frame's pages are selected anew and bring it back.
    SelectFrameClass(nullptr);
    if (main != nullptr) main->ShowControlBar(this, FALSE, FALSE);
    m_hiddenForNoFrame = true;
    return;
  }
  CView* view = child->GetActiveView();
  SelectFrameOf(view != nullptr ? static_cast<CWnd*>(view) : child);
  // Runs after the pages were selected, so that the page now shown drops its selection if the
  // scene frame changed.
  if (CWnd* page = GetActivePage())
    if (auto* factories = dynamic_cast<KcFactoryPalette*>(page)) factories->OnActiveFrameChanged();
  KcTabbedDialogBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
}

void KcPaletteManagerBar::OnDestroy() {
  SelectFrameClass(nullptr);
  for (auto& [frameClass, pages] : m_pages)
    for (POSITION position = pages->GetHeadPosition(); position != nullptr;) {
      CWnd* page = pages->GetNext(position);
      // Ending a page's window runs KcPalettePanel::OnDestroy, which calls SavePalette. It has to
      // happen before the destructor, as the save needs both the window and the live object.
      if (page->GetSafeHwnd() != nullptr) page->DestroyWindow();
    }
  KcTabbedDialogBar::OnDestroy();
}
