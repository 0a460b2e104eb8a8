// The world's frames: the change broadcast to views, frames and bars, the
// frames' numbers and captions, finding a scene, query or world frame, and
// the commands that open them.
#include <map>
#include <vector>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/project_doc_template.h"
#include "client/korbench/shell/data_frame.h"
#include "client/korbench/shell/graphics_frame.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/shell/studio_bars.h"
#include "client/korbench/shell/world_manager_bar.h"
#include "client/korbench/worldtree/world_frame.h"
#include "client/korbench/worldtree/world_tree.h"

namespace {

// The frames of the document's views, each once, in the order of the views.
std::vector<CFrameWnd*> FramesOf(CDocument* document) {
  std::vector<CFrameWnd*> frames;
  for (POSITION position = document->GetFirstViewPosition(); position != nullptr;) {
    CFrameWnd* frame = document->GetNextView(position)->GetParentFrame();
    if (frame == nullptr) continue;
    bool seen = false;
    for (CFrameWnd* known : frames) seen = seen || known == frame;
    if (!seen) frames.push_back(frame);
  }
  return frames;
}

}  // namespace

void KcProjectDoc::UpdateAllViewsAndFrames(CView* sender, LPARAM hint, CObject* hintObject) {
  if (GetFirstViewPosition() != nullptr) UpdateAllViews(sender, hint, hintObject);
  for (CFrameWnd* frame : FramesOf(this))
    if (auto* sceneFrame = dynamic_cast<KcGraphicsFrame*>(frame)) sceneFrame->OnUpdate(sender, hint, hintObject);
  KcMainFrame* main = GetStudioMainFrame();
  if (main == nullptr) {
    // A studio without its frame's bars (the tools) still keeps its tree.
    if (KcWorldTree* tree = GetStudioWorldTree()) tree->OnUpdate(sender, hint, hintObject);
    return;
  }
  const void* from = sender;
  if (KcWorldManagerBar* bar = main->GetWorldManagerBar(); bar != nullptr && from != bar)
    bar->OnUpdate(sender, hint, hintObject);
  if (KcObjectInspectorBar* bar = main->GetObjectInspectorBar(); bar != nullptr && from != bar)
    bar->OnUpdate(sender, hint, hintObject);
  if (KcFormulaBar* bar = main->GetFormulaBar(); bar != nullptr && from != bar) bar->OnUpdate(sender, hint, hintObject);
}

void KcProjectDoc::UpdateFrameCounts() {
  // Frames grouped by their kind and object, in the order of the views.
  std::map<const void*, std::vector<CFrameWnd*>> groups;
  std::vector<const void*> order;
  const int worldKey = 0;
  for (CFrameWnd* frame : FramesOf(this)) {
    const void* key = nullptr;
    if (auto* sceneFrame = dynamic_cast<KcGraphicsFrame*>(frame))
      key = sceneFrame->GetDrawing();
    else if (auto* dataFrame = dynamic_cast<KcDataFrame*>(frame))
      key = dataFrame->GetQuery();
    else if (dynamic_cast<KcWorldFrame*>(frame) != nullptr)
      key = &worldKey;
    else
      continue;
    if (groups.find(key) == groups.end()) order.push_back(key);
    groups[key].push_back(frame);
  }
  for (const void* key : order) {
    std::vector<CFrameWnd*>& frames = groups[key];
    int number = frames.size() > 1 ? static_cast<int>(frames.size()) : -1;
    for (CFrameWnd* frame : frames) {
      if (frame->m_nWindow != number) {
        frame->m_nWindow = number;
        frame->OnUpdateFrameTitle(TRUE);
      }
      if (number > 0) --number;
    }
  }
}

void KcProjectDoc::UpdateFrameTitles() {
  for (CFrameWnd* frame : FramesOf(this)) frame->OnUpdateFrameTitle(FALSE);
}

KcGraphicsFrame* KcProjectDoc::FindGraphicsFrame(KcDrawing* drawing, int flags) {
  if (drawing == nullptr) return nullptr;
  for (CFrameWnd* frame : FramesOf(this)) {
    auto* sceneFrame = dynamic_cast<KcGraphicsFrame*>(frame);
    if (sceneFrame == nullptr || sceneFrame->GetDrawing() != drawing) continue;
    const int mode = sceneFrame->GetMode();
    if (((flags & 1) != 0 && mode == KcGraphicsFrame::DesignMode) ||
        ((flags & 2) != 0 && mode == KcGraphicsFrame::RunMode))
      return sceneFrame;
  }
  return nullptr;
}

KcDataFrame* KcProjectDoc::FindDataFrame(KcQuery* query, int flags) {
  if (query == nullptr) return nullptr;
  for (CFrameWnd* frame : FramesOf(this)) {
    auto* dataFrame = dynamic_cast<KcDataFrame*>(frame);
    if (dataFrame == nullptr || dataFrame->GetQuery() != query) continue;
    const int mode = dataFrame->GetViewMode();
    if (mode >= 0 && (flags & (0x10 << mode)) != 0) return dataFrame;
  }
  return nullptr;
}

KcWorldFrame* KcProjectDoc::FindWorldFrame() {
  for (CFrameWnd* frame : FramesOf(this))
    if (auto* worldFrame = dynamic_cast<KcWorldFrame*>(frame)) return worldFrame;
  return nullptr;
}

void KcProjectDoc::OnInsertNewScene() { InsertNewDrawing(CString(), false); }

void KcProjectDoc::OnViewWorldStructure() { ShowWorldFrame(); }

void KcProjectDoc::ShowWorldFrame() {
  if (KcWorldFrame* frame = FindWorldFrame()) {
    if (frame->IsIconic()) frame->ShowWindow(SW_RESTORE);
    frame->MDIActivate();
    return;
  }
  if (KcMainFrame* main = GetStudioMainFrame()) main->OpenWorldFrame(this, true);
}
