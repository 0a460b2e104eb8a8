/*
 * Changes the state that other statements work in: the active locator and its transform, the glyph
 * context, panel transforms and children, and the query bound to a control. The statements hold
 * names and look the objects up in the context on each run, so those objects must be registered
 * first. Setting and ending a locator form a pair, as do pushing and popping a glyph context. Some
 * statements report a missing object, others pass over it.
 */
#include "axl/stmts/context_stmts.h"

#include "axl/controls/control_obj.h"
#include "axl/functions/function.h"
#include "axl/stmts/data_stmts.h"
#include "axl/world/axl_context.h"
#include "axl/world/data_bind_obj.h"
#include "axl/world/graph_obj.h"
#include "axl/world/query_obj.h"
#include "datapak/archive_bounds.h"
#include "gpk/objects/panel_obj.h"

using axl_stmts::DeleteList;
using axl_stmts::OwnedList;
using axl_stmts::ReadList;

// ------------------------------------------------------------- locators

KcStmtSetActiveLocator::KcStmtSetActiveLocator(KcStringDLP* axisIds) : m_axisIds(OwnedList(axisIds)) {}

KcStmtSetActiveLocator::KcStmtSetActiveLocator(const KcStmtSetActiveLocator& other)
    : KcAxlStmt(other), m_axisIds(new KcStringDLP(*other.m_axisIds)) {}

KcStmtSetActiveLocator::~KcStmtSetActiveLocator() { DeleteList(m_axisIds); }

void KcStmtSetActiveLocator::StoreXML(KcXMLArchive& archive) const { archive.Store("m_axisIds", *m_axisIds); }

void KcStmtSetActiveLocator::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  KcLocator* locator = nullptr;
  KcGraphObj* graph = ctx->GetActiveGraph();
  // With no ids or no active graph the locator stays null, and the call below then clears
  // whichever locator was active.
  if (!m_axisIds->IsEmpty() && graph != nullptr) {
    CString key;
    // The key is the ids joined in list order with no separator: "x" then "y" looks up "xy", while
    // the reverse order looks up "yx". Null entries add nothing.
    for (POSITION position = m_axisIds->GetHeadPosition(); position != nullptr;)
      if (const CString* id = m_axisIds->GetNext(position)) key += *id;
    locator = graph->GetLocator(key);
  }
  ctx->SetActiveLocator(locator);
  // The transform is pushed under the same test that KcStmtEndActiveLocator uses for its pop,
  // which keeps the two balanced; change both together.
  if (locator != nullptr && locator->GetTransform() != nullptr) ctx->PushTransform(locator->GetTransform());
}

void KcStmtSetActiveLocator::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kAxlStoredVersion);
    ar << *m_axisIds;
    return;
  }
  korvane::ExpectArchiveVersion(ar, kAxlStoredVersion);
  ReadList(ar, m_axisIds);
}

void KcStmtEndActiveLocator::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  KcLocator* locator = ctx->GetActiveLocator();
  // The pop depends on the active locator, so it must come before the locator is cleared. Cleared
  // first, the locator's transform would stay pushed.
  if (locator != nullptr && locator->GetTransform() != nullptr) ctx->PopTransform();
  ctx->SetActiveLocator(nullptr);
}

// There are no fields to store, but the version word is still written so that reading has the same
// word to consume and check.
void KcStmtEndActiveLocator::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    korvane::WriteArchiveWord(ar, kAxlStoredVersion);
  else
    korvane::ExpectArchiveVersion(ar, kAxlStoredVersion);
}

// --------------------------------------------------------- named objects

void KcStmtNamedObject::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kAxlStoredVersion);
    ar << m_name;
    return;
  }
  korvane::ExpectArchiveVersion(ar, kAxlStoredVersion);
  korvane::ReadArchiveString(ar, m_name);
}

// Gives null both for an unknown name and for a glyph that is not a panel, so callers treat the
// two cases alike.
KcPanelObj* KcStmtNamedObject::FindPanel(KcAxlContext* ctx) const {
  return dynamic_cast<KcPanelObj*>(ctx->GetGlyph(m_name));
}

// The one m_name field goes out under a key that suits the statement: m_panelName here, m_objectId
// for the glyph context statements.
void KcStmtPanelClearTransforms::StoreXML(KcXMLArchive& archive) const { archive.Store("m_panelName", m_name); }

void KcStmtPanelClearTransforms::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  if (KcPanelObj* panel = FindPanel(ctx))
    panel->ClearTransforms(ctx);
  else
    ctx->ReportMissingObject(m_name);
}

void KcStmtPanelRestoreTransforms::StoreXML(KcXMLArchive& archive) const { archive.Store("m_panelName", m_name); }

void KcStmtPanelRestoreTransforms::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  // A missing panel is passed over here, whereas the clearing statement reports it.
  if (KcPanelObj* panel = FindPanel(ctx)) panel->RestoreTransforms(ctx);
}

void KcStmtPushGlyphContext::StoreXML(KcXMLArchive& archive) const { archive.Store("m_objectId", m_name); }

void KcStmtPushGlyphContext::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  if (KcGlyph* glyph = ctx->GetGlyph(m_name))
    ctx->PushGlyphContext(glyph);
  else
    ctx->ReportMissingObject(m_name);
}

void KcStmtPopGlyphContext::StoreXML(KcXMLArchive& archive) const { archive.Store("m_objectId", m_name); }

void KcStmtPopGlyphContext::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  KcGlyph* glyph = ctx->GetGlyph(m_name);
  if (glyph == nullptr) {
    ctx->ReportMissingObject(m_name);
    return;
  }
  // Pops only when the named glyph is the current one. After pushing "panel" and then "legend", a
  // pop naming "panel" changes nothing, because "legend" is current.
  if (ctx->GetGlyphContext() == glyph) ctx->PopGlyphContext();
}

// -------------------------------------------------------- panel children

KcStmtPanelSetChildren::KcStmtPanelSetChildren(const CString& panelName, KcStringDLP* objectIds)
    : m_panelName(panelName), m_objectIds(OwnedList(objectIds)) {}

KcStmtPanelSetChildren::KcStmtPanelSetChildren(const KcStmtPanelSetChildren& other)
    : KcAxlStmt(other), m_panelName(other.m_panelName), m_objectIds(new KcStringDLP(*other.m_objectIds)) {}

KcStmtPanelSetChildren::~KcStmtPanelSetChildren() { DeleteList(m_objectIds); }

void KcStmtPanelSetChildren::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_panelName", m_panelName);
  archive.Store("m_objectIds", *m_objectIds);
}

void KcStmtPanelSetChildren::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  auto* panel = dynamic_cast<KcPanelObj*>(ctx->GetGlyph(m_panelName));
  if (panel == nullptr) return;
  KcGraphicObjDLP children;
  for (POSITION position = m_objectIds->GetHeadPosition(); position != nullptr;) {
    const CString* id = m_objectIds->GetNext(position);
    // A null id ends the list, while an id with no graphic object is reported and skipped. Three
    // ids with the middle one missing therefore give two children.
    if (id == nullptr) break;
    auto* child = dynamic_cast<KcGraphicObj*>(ctx->GetGlyph(*id));
    if (child == nullptr) {
      ctx->ReportMissingObject(*id);
      continue;
    }
    children.AddTail(child);
  }
  panel->SetChildren(&children);
  // Placing must follow SetChildren so that it works on the new children.
  panel->PlaceChildren();
}

// The children are not looked up again: only their placement is redone, so objects registered
// since Perform do not join the panel here.
void KcStmtPanelSetChildren::Layout(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  if (auto* panel = dynamic_cast<KcPanelObj*>(ctx->GetGlyph(m_panelName))) panel->PlaceChildren();
}

void KcStmtPanelSetChildren::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kAxlStoredVersion);
    ar << m_panelName << *m_objectIds;
    return;
  }
  korvane::ExpectArchiveVersion(ar, kAxlStoredVersion);
  korvane::ReadArchiveString(ar, m_panelName);
  ReadList(ar, m_objectIds);
}

// --------------------------------------------------------------- binding

void KcStmtBindControl::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_objectId", m_objectId);
  archive.Store("m_queryId", m_queryId);
}

// A missing control or query ends the statement without a report.
void KcStmtBindControl::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  auto* control = dynamic_cast<KcControlObj*>(ctx->GetGlyph(m_objectId));
  if (control == nullptr) return;
  KcQueryObj* query = nullptr;
  if (!ctx->GetQuery(m_queryId, &query)) return;
  auto* binding = new KcDataBindObj(m_queryId, ctx->GetCanvas(), query);
  if (control->BindToData(binding)) {
    binding->InitBinding(ctx);
    // The binding is registered under the query's name, not the control's, and only once the
    // control has accepted it.
    ctx->PutGlyph(m_queryId, binding);
  }
  // This runs whether or not the control accepted the binding, and gives up the reference held
  // since its creation.
  binding->Release();
  // The query leaves the context even after a refused binding. The reference obtained from
  // GetQuery is released last, so the pointer is still valid in this call.
  ctx->RemoveQuery(query);
  query->Release();
}

// Reuses the binding that the control already holds and never creates one, so a control left
// unbound by Perform stays unbound.
void KcStmtBindControl::Layout(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  auto* control = dynamic_cast<KcControlObj*>(ctx->GetGlyph(m_objectId));
  KcDataBindObj* binding = nullptr;
  if (control == nullptr || !control->GetDataBinding(&binding) || binding == nullptr) return;
  ctx->PutGlyph(m_queryId, binding);
  // The binding is set up again only when RefreshQuery reports success; otherwise it is merely
  // registered again as it stands.
  if (axl_stmts::RefreshQuery(ctx, binding, m_queryId)) binding->InitBinding(ctx);
  // Balances the reference obtained through GetDataBinding.
  binding->Release();
}

void KcStmtBindControl::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kAxlStoredVersion);
    ar << m_objectId << m_queryId;
    return;
  }
  korvane::ExpectArchiveVersion(ar, kAxlStoredVersion);
  korvane::ReadArchiveString(ar, m_objectId);
  korvane::ReadArchiveString(ar, m_queryId);
}
