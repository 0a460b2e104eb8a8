/*
 * Connects a display object to its query through a cache made by the request manager. InitContext
 * builds the cache and switches row processing on, LoadDataCache starts the fetch once, and
 * DropContent undoes both, so an object must be initialised again before it can load more. Changes
 * of camera and visibility lead to new requests, but only while the object is visible and has
 * content at the current elevation. Events are offered to the hit glyph first and then outwards
 * along the path.
 */
#include "axl/world/data_obj.h"

#include <memory>

#include "axl/stmts/create_method.h"
#include "axl/world/axl_context.h"
#include "axl/world/data_request_mgr.h"
#include "axl/world/display_mgr.h"
#include "axl/world/query_obj.h"
#include "axl/world/row_context.h"
#include "gpk/objects/bounded_obj.h"
#include "platform/afx/win_app.h"

KcDataObj::KcDataObj(const CString& name, KcGraphicCanvas* canvas, KcQueryObj* query, KcCGMethod* createMethod,
                     const KcEventMethodDLP* eventMethods)
    : KcExecutionObj(name, canvas, createMethod, eventMethods), m_query(query) {
  if (m_query != nullptr) m_query->AddRef();
}

KcDataObj::~KcDataObj() {
  if (m_query != nullptr) m_query->Release();
}

// Row processing goes off first, so deliveries that check the flag are ignored while the cache is
// taken apart. The cache is detached before the base class finishes the release.
void KcDataObj::OnFinalRelease() {
  EnableRowProcessing(false);
  DestroyQueryCache();
  KcExecutionObj::OnFinalRelease();
}

// Without an application object the answer is false, so callers treat the thread as a background
// one.
bool KcDataObj::IsUserInterfaceThread() {
  const CWinApp* app = AfxGetApp();
  return app != nullptr && app->m_nThreadID == ::GetCurrentThreadId();
}

// Incremental rows are kept and counted; a final delivery repeats them at its head, so that many
// are refused. After 2 incremental rows, a final list of 3 gives false, false, true while the
// count runs 2, 1, 0. The caller must keep one counter for each fetch.
bool KcDataObj::KeepDeliveredRow(int& incrementalCount, bool final) {
  if (!final) {
    ++incrementalCount;
    return true;
  }
  if (incrementalCount == 0) return true;
  --incrementalCount;
  return false;
}

// On success the caller owns a reference and must release it. Without a query the output is set to
// null and the result is false.
bool KcDataObj::GetQuery(KcQueryObj** query) const {
  if (query == nullptr) return false;
  *query = m_query;
  if (m_query == nullptr) return false;
  m_query->AddRef();
  return true;
}

bool KcDataObj::IsVisibleEx() const {
  if (!Visible()) return false;
  for (const KcGlyph* up = GetParent(); up != nullptr; up = up->GetParent())
    if (!up->Visible()) return false;
  return true;
}

// ------------------------------------------------------------ data access

bool KcDataObj::InitContext(KcAxlContext* ctx) {
  if (!InitExecutionObj(ctx)) return false;
  // An object that lacks a create method or a query is valid and simply gets no cache.
  if (GetCreateMethod() == nullptr || m_query == nullptr) return true;
  return BuildCache(ctx);
}

bool KcDataObj::BuildCache(KcAxlContext* ctx) {
  m_requestMgr = ctx->GetDataRequestMgr();
  if (m_requestMgr == nullptr) return true;
  // An existing cache is kept when the context is set again, so its data is not fetched twice.
  if (m_cache == nullptr) {
    m_cache = m_requestMgr->CreateDataCache(ctx, this, m_query);
    if (m_cache == nullptr) return false;
  }
  EnableRowProcessing(true);
  return true;
}

bool KcDataObj::LoadDataCache() {
  // Repeated requests cost nothing until DropContent resets the flag. A failed load leaves it
  // unset, so the next request tries again.
  if (m_dataRequested) return true;
  if (m_requestMgr == nullptr || m_cache == nullptr) return false;
  if (m_requestMgr->LoadDataCache(m_cache, nullptr) == -1) return false;
  m_dataRequested = true;
  return true;
}

bool KcDataObj::ElevationHasContent() {
  TScopedRef<KcDataObj> hold(this);
  KcCGMethod* method = GetCreateMethod();
  if (method == nullptr || !IsRowProcessingEnabled()) return false;
  std::unique_ptr<KcAxlContext> ctx(CreateAxlContext());
  return ctx != nullptr && method->ElevationHasContent(ctx.get());
}

// The tests run from cheap to costly: the last one creates a context and asks the create method,
// and is skipped when an earlier one fails.
bool KcDataObj::IsVisibleDataInView() { return IsVisibleEx() && DataOverlapsViewArea() && ElevationHasContent(); }

void KcDataObj::EnableRowProcessing(bool enable) { m_rowProcessing.store(enable); }

void KcDataObj::CancelRequests() {
  if (m_requestMgr != nullptr && m_cache != nullptr) m_requestMgr->CancelRequests(m_cache);
}

void KcDataObj::DestroyQueryCache() {
  if (m_cache == nullptr) return;
  KcDataCache* cache = m_cache;
  // The member is cleared before the calls below, so a nested call finds no cache and returns
  // instead of releasing it twice.
  m_cache = nullptr;
  cache->DetachDataSet();
  if (m_requestMgr != nullptr) m_requestMgr->ReleaseDataCache(cache);
  cache->Release();
}

// Deliveries are switched off and requests cancelled before anything is cleared, which keeps late
// rows from refilling the lists. The cache goes last because cancelling needs it. Resetting the
// flag allows a new fetch after BuildCache has run again.
void KcDataObj::DropContent() {
  EnableRowProcessing(false);
  CancelRequests();
  ClearPendingRows();
  ClearChildItems();
  ClearCompletedRows();
  DestroyQueryCache();
  m_dataRequested = false;
}

void KcDataObj::ReplaceQueryObj(KcQueryObj* query) {
  DropContent();
  // Counted before the old one is released, so passing the current query again does not destroy
  // it.
  if (query != nullptr) query->AddRef();
  if (m_query != nullptr) m_query->Release();
  m_query = query;
}

// ---------------------------------------------------- query notifications

void KcDataObj::OnIssueQuery(const CString& sql, bool report) {
  TScopedRef<KcDataObj> hold(this);
  KcDisplayMgr* displayMgr = GetDisplayMgr();
  if (report && displayMgr != nullptr)
    displayMgr->OnIssueQuery(this, sql, m_query != nullptr ? m_query->GetName() : CString());
}

void KcDataObj::OnQueryError(const CString& error, bool report) {
  TScopedRef<KcDataObj> hold(this);
  KcDisplayMgr* displayMgr = GetDisplayMgr();
  if (report && displayMgr != nullptr) displayMgr->OnQueryError(this, error);
}

void KcDataObj::OnQueryCanceled(bool report) {
  TScopedRef<KcDataObj> hold(this);
  KcDisplayMgr* displayMgr = GetDisplayMgr();
  if (report && displayMgr != nullptr) displayMgr->OnQueryCanceled();
}

// ------------------------------------------------------ observer, glyph

void KcDataObj::OnAxlContentChange(KcViewerState* state) {
  TScopedRef<KcDataObj> hold(this);
  DropContent();
  KcExecutionObj::OnAxlContentChange(state);
}

void KcDataObj::OnCameraChange(KcViewerState* state) {
  KcExecutionObj::OnCameraChange(state);
  if (IsVisibleDataInView()) RequestData();
}

void KcDataObj::OnVariableChange(KcViewerState* state, KcVariableDLP* variables) {
  if (IsRowProcessingEnabled()) KcExecutionObj::OnVariableChange(state, variables);
}

void KcDataObj::OnAncestorVisibilityChange(KcGlyph* ancestor, bool visible) {
  KcGraphicObj::OnAncestorVisibilityChange(ancestor, visible);
  if (!visible) {
    // A hidden ancestor is treated like a content change, so rows, child items and cache are all
    // discarded.
    OnAxlContentChange(GetViewerState());
    return;
  }
  if (IsVisibleDataInView()) RequestData();
  if (GetDisplayMgr() != nullptr) GetDisplayMgr()->InvalidateCanvas(GetCanvas());
}

void KcDataObj::Move(const KcWPoint* offset) {
  if (offset == nullptr) return;
  // Box, corner and origin offset shift together; objects placed later by the origin offset would
  // otherwise miss the moved box.
  ChangeWorldBox().Offset(offset);
  m_corner += *offset;
  m_originOffset += *offset;
}

// ----------------------------------------------------------------- events

KcAxlContext* KcDataObj::CreateEventContext(KcRowContext* row, KcEventInfo* info) {
  KcAxlContext* ctx = KcExecutionObj::CreateEventContext(row, info);
  if (ctx == nullptr || row == nullptr) return ctx;
  KcBoundedObj* bounded = row->GetBoundedObj(ctx->GetElevation());
  const KcGlyphHDP* table = bounded != nullptr ? bounded->GetLookupTable() : nullptr;
  if (table == nullptr) return ctx;
  // The context gets a table of its own with the same glyph pointers, so entries added or removed
  // there leave the row object's table untouched.
  auto* copy = new KcGlyphHDP;
  CString key;
  for (POSITION position = table->GetStartPosition(); position != nullptr;) {
    KcGlyph* glyph = nullptr;
    table->GetNextAssoc(position, key, glyph);
    copy->SetAt(key, glyph);
  }
  ctx->SetLookupTable(copy);
  return ctx;
}

bool KcDataObj::OnEvent(KcGlyph*, TRefPtrList<KcGlyph>*, KcEventInfo*) { return false; }

// Offers the event to the hit glyph, then to each glyph further out up to this object, all with
// the row, and stops at the first that handles it. Past this object the nearest outer execution
// object decides, and its answer is final. If there is none, or no row was given, this object gets
// the event without a row.
bool KcDataObj::HandleEvent(KcBoundedObj* bounded, KcRowContext* row, KcGlyph* glyph, TRefPtrList<KcGlyph>* glyphs,
                            KcEventInfo* info) {
  if (info == nullptr) return false;
  TScopedRef<KcDataObj> hold(this);
  if (row != nullptr) {
    SetLevelOfDetail(bounded != nullptr ? bounded->GetLevelOfDetail() : 0);
    if (glyph != nullptr && ProcessEvent(glyph, row, info, glyph)) return true;
    if (glyphs != nullptr) {
      // The path runs from the outermost glyph to the hit one: walk it
      // outwards up to this object.
      POSITION position = glyphs->GetTailPosition();
      while (position != nullptr) {
        const POSITION at = position;
        KcGlyph* outer = glyphs->GetPrev(position);
        // The hit glyph was already tried above, so it is not asked twice.
        if (outer == nullptr || outer == glyph) continue;
        if (outer != this) {
          if (ProcessEvent(outer, row, info, glyph)) return true;
          continue;
        }
        if (ProcessEvent(this, row, info, glyph)) return true;
        // What lies outside this object belongs to an outer object.
        TRefPtrList<KcGlyph> outside;
        // For a path of page, frame, this object and hit glyph, the list becomes page, frame. The
        // walk back asks frame first, and an execution object found there receives frame as its
        // glyph and the shortened path.
        for (POSITION walk = glyphs->GetHeadPosition(); walk != at;) outside.AddTail(glyphs->GetNext(walk));
        for (POSITION walk = outside.GetTailPosition(); walk != nullptr;) {
          auto* owner = dynamic_cast<KcExecutionObj*>(outside.GetPrev(walk));
          if (owner != nullptr) return owner->OnEvent(outside.GetTail(), &outside, info);
        }
        break;
      }
    }
  }
  return ProcessEvent(this, nullptr, info, glyph);
}
