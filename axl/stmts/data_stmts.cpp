/*
 * Performs the statements that carry query results into a scene and reads and writes their
 * records. A query statement registers a query in the context under its name; a data set or form
 * statement then looks that name up, builds its object over the query and removes the query from
 * the context, so the query statement must run first. The object goes into the context as a glyph
 * under its own id, where the layout pass and the starting statements for forms and controls look
 * it up; data sets also join the context's data sets. In the layout pass the query is registered
 * again, and an object that already exists is compared against it rather than rebuilt.
 */
#include "axl/stmts/data_stmts.h"

#include <memory>

#include "axl/controls/control_obj.h"
#include "axl/functions/function.h"
#include "axl/functions/function_visitor.h"
#include "axl/functions/owned_list.h"
#include "axl/stmts/create_method.h"
#include "axl/stmts/event_method.h"
#include "axl/world/axl_context.h"
#include "axl/world/data_form_obj.h"
#include "axl/world/data_set_obj.h"
#include "axl/world/query_obj.h"
#include "datapak/archive_bounds.h"
#include "platform/afx/exceptions.h"

namespace {

// Record versions are compared by size when reading, so a later layout needs a larger number:
// 0x0101 is 257 and 0x0102 is 258. A new one must also be added to the accepted versions in
// Serialize, or its own records would be refused.
constexpr WORD kQueryVersionWithLists = 0x0101;
constexpr WORD kQueryVersion = 0x0102;
// Numbered apart from the query records: 257 here says that a locator-initialisation method comes
// before the main method, and has nothing to do with the 257 of a query.
constexpr WORD kDataSetVersion = 0x0101;

// Reads the record shared by the three starting statements, a version word and then one id. It
// must mirror WriteNameId.
void ReadNameId(CArchive& ar, CString& nameId) {
  korvane::ExpectArchiveVersion(ar, kAxlStoredVersion);
  korvane::ReadArchiveString(ar, nameId);
}

void WriteNameId(CArchive& ar, const CString& nameId) {
  korvane::WriteArchiveWord(ar, kAxlStoredVersion);
  ar << nameId;
}

}  // namespace

namespace axl_stmts {

// Keeps the rule that a statement's list pointers are never null after construction, which lets
// StoreXML, Serialize and the accessors dereference them unchecked. A list passed in is adopted,
// not copied, so the caller must not free it.
KcStringDLP* OwnedList(KcStringDLP* list) { return list != nullptr ? list : new KcStringDLP; }

void DeleteList(KcStringDLP*& list) {
  if (list == nullptr) return;
  // The strings go first, since they are reached through the list. Any string put in a list that
  // ends up here must therefore belong to that list alone.
  korvane::DeleteStrings(*list);
  delete list;
  list = nullptr;
}

void ReadList(CArchive& ar, KcStringDLP*& list) {
  // Reads into a local first, so an exception from the archive leaves the list held untouched. A
  // null list in the record becomes an empty one, which keeps the pointer usable.
  KcStringDLP* read = nullptr;
  ar >> read;
  DeleteList(list);
  list = read != nullptr ? read : new KcStringDLP;
}

// Works on two references, one to the object's present query and one to the query registered under
// the name, and gives both back at the end. With no query registered under the name, the object
// keeps what it has.
bool RefreshQuery(KcAxlContext* ctx, KcDataObj* dataObject, const CString& queryName) {
  KcQueryObj* current = nullptr;
  dataObject->GetQuery(&current);
  KcQueryObj* registered = nullptr;
  // Taken out of the context even when it proves equal to the present query. The reference held in
  // registered keeps it alive for the comparison and the replacement below.
  if (ctx->GetQuery(queryName, &registered)) ctx->RemoveQuery(registered);
  // Replacement needs both queries and a difference between them. For example, if only the select
  // text changed and Equals gives false, the new query goes in and the result is true; if Equals
  // gives true, the present query stays and the result is false.
  const bool replace = current != nullptr && registered != nullptr && !current->Equals(registered);
  if (replace) dataObject->ReplaceQueryObj(registered);
  if (current != nullptr) current->Release();
  if (registered != nullptr) registered->Release();
  return replace;
}

}  // namespace axl_stmts

using axl_stmts::DeleteList;
using axl_stmts::OwnedList;
using axl_stmts::ReadList;

// ------------------------------------------------------------- CreateQuery

KcStmtCreateQuery::KcStmtCreateQuery()
    : m_setupStatements(new KcStringDLP),
      m_cleanupStatements(new KcStringDLP),
      m_colIds(new KcStringDLP),
      m_paramIds(new KcStringDLP) {}

KcStmtCreateQuery::KcStmtCreateQuery(const CString& queryName, const CString& connName, KcStringDLP* setup,
                                     const CString& select, KcStringDLP* cleanup, KcStringDLP* colIds,
                                     KcStringDLP* paramIds, const CString& primaryKey,
                                     const CString& spatialIndexColumnAlias, const CString& queryGroup)
    : m_queryName(queryName),
      m_connName(connName),
      m_selectStatement(select),
      m_setupStatements(OwnedList(setup)),
      m_cleanupStatements(OwnedList(cleanup)),
      m_colIds(OwnedList(colIds)),
      m_paramIds(OwnedList(paramIds)),
      m_primaryKey(primaryKey),
      m_spatialIndexColumnAlias(spatialIndexColumnAlias),
      m_queryGroup(queryGroup) {}

// The destructor deletes the lists, so a clone gets four lists of its own instead of sharing the
// pointers.
KcStmtCreateQuery::KcStmtCreateQuery(const KcStmtCreateQuery& other)
    : KcAxlStmt(other),
      m_queryName(other.m_queryName),
      m_connName(other.m_connName),
      m_selectStatement(other.m_selectStatement),
      m_setupStatements(new KcStringDLP(*other.m_setupStatements)),
      m_cleanupStatements(new KcStringDLP(*other.m_cleanupStatements)),
      m_colIds(new KcStringDLP(*other.m_colIds)),
      m_paramIds(new KcStringDLP(*other.m_paramIds)),
      m_primaryKey(other.m_primaryKey),
      m_spatialIndexColumnAlias(other.m_spatialIndexColumnAlias),
      m_queryGroup(other.m_queryGroup) {}

KcStmtCreateQuery::~KcStmtCreateQuery() {
  DeleteList(m_setupStatements);
  DeleteList(m_cleanupStatements);
  DeleteList(m_colIds);
  DeleteList(m_paramIds);
}

void KcStmtCreateQuery::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_queryName", m_queryName);
  archive.Store("m_connName", m_connName);
  archive.Store("m_selectStatement", m_selectStatement);
  archive.Store("m_setupStatements", *m_setupStatements);
  archive.Store("m_cleanupStatements", *m_cleanupStatements);
  archive.Store("m_colIds", *m_colIds);
  archive.Store("m_paramIds", *m_paramIds);
  archive.Store("m_primaryKey", m_primaryKey);
  archive.Store("m_spatialIndexColumnAlias", m_spatialIndexColumnAlias);
  archive.Store("m_queryGroup", m_queryGroup);
}

void KcStmtCreateQuery::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  // Running out of memory is reported to the context instead of leaving as an exception, so the
  // caller sees a normal return with no query registered by a failed allocation.
  try {
    auto* query = new KcQueryObj(m_queryName, m_connName, m_setupStatements, m_selectStatement, m_cleanupStatements,
                                 m_colIds, m_paramIds, m_spatialIndexColumnAlias, m_queryGroup);
    ctx->AddQuery(query);
    // Gives up the creation reference; from here the query lives by the references others hold on
    // it.
    query->Release();
  } catch (CMemoryException* e) {
    e->Delete();
    ctx->ReportOutOfMemory();
  }
}

void KcStmtCreateQuery::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kQueryVersion);
    // The order of the fields is the format. The reading half below must take them in the same
    // order, with the group last because it was the latest addition.
    ar << m_queryName << m_connName << m_selectStatement;
    ar << *m_setupStatements << *m_cleanupStatements;
    ar << *m_colIds << *m_paramIds << m_primaryKey << m_spatialIndexColumnAlias << m_queryGroup;
    return;
  }
  const WORD version = korvane::ReadArchiveWord(ar);
  // Checked before any member is touched, so an unsupported version leaves the statement as it
  // was.
  if (version != kAxlStoredVersion && version != kQueryVersionWithLists && version != kQueryVersion) AfxThrowUserException();
  korvane::ReadArchiveString(ar, m_queryName);
  korvane::ReadArchiveString(ar, m_connName);
  korvane::ReadArchiveString(ar, m_selectStatement);
  // The version tests build on each other. A 256 record skips both lists and the group; a 257
  // record reads the lists (257 >= 257) but not the group (257 < 258); a 258 record reads
  // everything.
  if (version >= kQueryVersionWithLists) {
    ReadList(ar, m_setupStatements);
    ReadList(ar, m_cleanupStatements);
  } else {
    // An older record has no such lists, so whatever the statement held is dropped and replaced by
    // empty lists rather than null.
    DeleteList(m_setupStatements);
    DeleteList(m_cleanupStatements);
    m_setupStatements = new KcStringDLP;
    m_cleanupStatements = new KcStringDLP;
  }
  ReadList(ar, m_colIds);
  ReadList(ar, m_paramIds);
  korvane::ReadArchiveString(ar, m_primaryKey);
  korvane::ReadArchiveString(ar, m_spatialIndexColumnAlias);
  // Cleared first so that a 256 or 257 record, which carries no group, does not leave the group of
  // an earlier read in place.
  m_queryGroup.Empty();
  if (version >= kQueryVersion) korvane::ReadArchiveString(ar, m_queryGroup);
}

// ----------------------------------------------------------- CreateDataSet

KcStmtCreateDataSet::KcStmtCreateDataSet() : m_eventMethodList(new KcEventMethodDLP) {}

KcStmtCreateDataSet::KcStmtCreateDataSet(const CString& nameId, const CString& queryName,
                                         KcInitLocatorMethod* initLocatorMethod, KcCGMethod* method,
                                         const KcEventMethodDLP* eventMethods)
    : m_nameId(nameId),
      m_queryName(queryName),
      m_initLocatorMethod(initLocatorMethod),
      m_method(method),
      m_eventMethodList(eventMethods != nullptr ? new KcEventMethodDLP(*eventMethods) : new KcEventMethodDLP) {
  // The destructor releases both methods, so each pointer taken from the caller needs a reference
  // of its own. Either may be null.
  if (m_initLocatorMethod != nullptr) m_initLocatorMethod->AddRef();
  if (m_method != nullptr) m_method->AddRef();
}

// Unlike the constructor above, which shares the caller's methods, this clones them. The clones
// are kept without AddRef, and the destructor releases them.
KcStmtCreateDataSet::KcStmtCreateDataSet(const KcStmtCreateDataSet& other)
    : KcAxlStmt(other),
      m_nameId(other.m_nameId),
      m_queryName(other.m_queryName),
      m_initLocatorMethod(other.m_initLocatorMethod != nullptr ? other.m_initLocatorMethod->Clone() : nullptr),
      m_method(other.m_method != nullptr ? other.m_method->Clone() : nullptr),
      m_eventMethodList(other.m_eventMethodList->Clone()) {}

KcStmtCreateDataSet::~KcStmtCreateDataSet() {
  if (m_initLocatorMethod != nullptr) m_initLocatorMethod->Release();
  if (m_method != nullptr) m_method->Release();
  delete m_eventMethodList;
}

void KcStmtCreateDataSet::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_nameId", m_nameId);
  archive.Store("m_queryName", m_queryName);
  // The cast selects the overload for a pointer to an XML object; a null method is passed on as a
  // null pointer.
  archive.Store("m_initLocatorMethod", static_cast<const KcXMLizer*>(m_initLocatorMethod));
  archive.Store("m_method", static_cast<const KcXMLizer*>(m_method));
  archive.Store("m_eventMethodList", *m_eventMethodList);
}

void KcStmtCreateDataSet::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  KcQueryObj* query = nullptr;
  // A name that is not registered leaves query null, and the data set is then made without one.
  // Otherwise the reference obtained here lasts until the end of the method, so the query outlives
  // its removal from the context.
  ctx->GetQuery(m_queryName, &query);
  KcDataSetObj* dataSet = nullptr;
  try {
    dataSet = new KcDataSetObj(m_nameId, ctx->GetCanvas(), query, m_initLocatorMethod, m_method, m_eventMethodList);
  } catch (CMemoryException* e) {
    e->Delete();
    ctx->ReportOutOfMemory();
  }
  // The data set owns the query from now on.
  if (query != nullptr) ctx->RemoveQuery(query);
  if (dataSet != nullptr) {
    // Entered twice on purpose: as a glyph, so that Layout finds it again by id, and among the
    // data sets, where KcStmtInitDataSet looks it up.
    ctx->PutGlyph(m_nameId, dataSet);
    ctx->AddDataSet(dataSet);
    dataSet->Release();
  }
  if (query != nullptr) query->Release();
}

void KcStmtCreateDataSet::Layout(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  // The cast gives null both when the id is unknown and when it names another kind of glyph. In
  // either case the data set is made as in the create pass.
  auto* dataSet = dynamic_cast<KcDataSetObj*>(ctx->GetGlyph(m_nameId));
  if (dataSet == nullptr) {
    Perform(ctx);
    return;
  }
  axl_stmts::RefreshQuery(ctx, dataSet, m_queryName);
  // Done whether or not the query was replaced, so the result of RefreshQuery is not needed.
  ctx->AddDataSet(dataSet);
}

// Visits the locator-initialisation method, the main method and then the event methods. The first
// visit that returns false ends the walk, and that false is passed to the caller.
bool KcStmtCreateDataSet::Traverse(KcFunctionVisitor* visitor) const {
  if (m_initLocatorMethod != nullptr && !visitor->VisitInitLocatorMethod(m_initLocatorMethod)) return false;
  if (m_method != nullptr && !visitor->VisitCGMethod(m_method)) return false;
  return m_eventMethodList->Traverse(visitor);
}

void KcStmtCreateDataSet::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kDataSetVersion);
    ar << m_nameId << m_queryName;
    ar << m_initLocatorMethod;
    ar << m_method;
    m_eventMethodList->Serialize(ar);
    return;
  }
  const WORD version = korvane::ReadArchiveWord(ar);
  if (version != kAxlStoredVersion && version != kDataSetVersion) AfxThrowUserException();
  korvane::ReadArchiveString(ar, m_nameId);
  korvane::ReadArchiveString(ar, m_queryName);
  if (version >= kDataSetVersion) {
    KcInitLocatorMethod* initLocator = nullptr;
    ar >> initLocator;
    if (m_initLocatorMethod != nullptr) m_initLocatorMethod->Release();
    m_initLocatorMethod = initLocator;
  }
  // The new method is read before the old one is released, so a failed read keeps the old one. The
  // pointer read is kept without AddRef and is released by the destructor.
  KcCGMethod* method = nullptr;
  ar >> method;
  if (m_method != nullptr) m_method->Release();
  m_method = method;
  m_eventMethodList->Serialize(ar);
}

// -------------------------------------------------------------- CreateForm

KcStmtCreateForm::KcStmtCreateForm() : m_eventMethodList(new KcEventMethodDLP) {}

KcStmtCreateForm::KcStmtCreateForm(const CString& nameId, const CString& queryName, KcCGMethod* method,
                                   const KcEventMethodDLP* eventMethods)
    : m_nameId(nameId),
      m_queryName(queryName),
      m_method(method),
      m_eventMethodList(eventMethods != nullptr ? new KcEventMethodDLP(*eventMethods) : new KcEventMethodDLP) {
  if (m_method != nullptr) m_method->AddRef();
}

KcStmtCreateForm::KcStmtCreateForm(const KcStmtCreateForm& other)
    : KcAxlStmt(other),
      m_nameId(other.m_nameId),
      m_queryName(other.m_queryName),
      m_method(other.m_method != nullptr ? other.m_method->Clone() : nullptr),
      m_eventMethodList(other.m_eventMethodList->Clone()) {}

KcStmtCreateForm::~KcStmtCreateForm() {
  if (m_method != nullptr) m_method->Release();
  delete m_eventMethodList;
}

void KcStmtCreateForm::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_nameId", m_nameId);
  archive.Store("m_queryName", m_queryName);
  archive.Store("m_method", static_cast<const KcXMLizer*>(m_method));
  archive.Store("m_eventMethodList", *m_eventMethodList);
}

// Follows the same hand-over as the data set, but enters the form as a glyph only, so it has to be
// started through KcStmtInitForm.
void KcStmtCreateForm::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  KcQueryObj* query = nullptr;
  ctx->GetQuery(m_queryName, &query);
  auto* form = new KcDataFormObj(m_nameId, ctx->GetCanvas(), query, m_method, m_eventMethodList);
  if (query != nullptr) ctx->RemoveQuery(query);
  ctx->PutGlyph(m_nameId, form);
  form->Release();
  if (query != nullptr) query->Release();
}

void KcStmtCreateForm::Layout(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  auto* form = dynamic_cast<KcDataFormObj*>(ctx->GetGlyph(m_nameId));
  if (form == nullptr) {
    Perform(ctx);
    return;
  }
  // Unlike a data set, a form has nothing to rejoin in the context; bringing its query up to date
  // is all the layout pass does.
  axl_stmts::RefreshQuery(ctx, form, m_queryName);
}

bool KcStmtCreateForm::Traverse(KcFunctionVisitor* visitor) const {
  if (m_method != nullptr && !visitor->VisitCGMethod(m_method)) return false;
  return m_eventMethodList->Traverse(visitor);
}

void KcStmtCreateForm::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kAxlStoredVersion);
    ar << m_nameId << m_queryName;
    ar << m_method;
    m_eventMethodList->Serialize(ar);
    return;
  }
  korvane::ExpectArchiveVersion(ar, kAxlStoredVersion);
  korvane::ReadArchiveString(ar, m_nameId);
  korvane::ReadArchiveString(ar, m_queryName);
  KcCGMethod* method = nullptr;
  ar >> method;
  if (m_method != nullptr) m_method->Release();
  m_method = method;
  m_eventMethodList->Serialize(ar);
}

void KcStmtInitForm::StoreXML(KcXMLArchive& archive) const { archive.Store("m_nameId", m_nameId); }

void KcStmtInitForm::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  auto* form = dynamic_cast<KcDataFormObj*>(ctx->GetGlyph(m_nameId));
  if (form == nullptr) return;
  // Set only when the form has no scene object yet. This statement runs again in the layout pass,
  // and a scene object set earlier is kept.
  if (form->GetSceneObj() == nullptr) form->SetSceneObj(ctx->GetSceneObj());
  // The push and pop bracket InitContext, so the caller's execution object is current again
  // afterwards. Any return added between them must pop as well.
  ctx->PushExecutionObj();
  form->InitContext(ctx);
  ctx->PopExecutionObj();
}

void KcStmtInitForm::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    WriteNameId(ar, m_nameId);
  else
    ReadNameId(ar, m_nameId);
}

// ------------------------------------------------- InitDataSet, InitContext

void KcStmtInitDataSet::StoreXML(KcXMLArchive& archive) const { archive.Store("m_nameId", m_nameId); }

void KcStmtInitDataSet::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  // Searches the data sets rather than the glyphs, so the data set must have joined them earlier
  // in the same pass. An unknown id does nothing.
  if (KcDataObj* dataSet = ctx->GetDataSet(m_nameId)) dataSet->InitContext(ctx);
}

void KcStmtInitDataSet::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    WriteNameId(ar, m_nameId);
  else
    ReadNameId(ar, m_nameId);
}

void KcStmtInitContext::StoreXML(KcXMLArchive& archive) const { archive.Store("m_nameId", m_nameId); }

void KcStmtInitContext::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  if (auto* control = dynamic_cast<KcControlObj*>(ctx->GetGlyph(m_nameId))) control->InitContext(ctx);
}

void KcStmtInitContext::Layout(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  // The layout pass updates the context from the existing control instead of starting it again as
  // Perform does. An id that names no control is passed over without a report.
  if (auto* control = dynamic_cast<KcControlObj*>(ctx->GetGlyph(m_nameId))) control->UpdateContext(ctx);
}

void KcStmtInitContext::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    WriteNameId(ar, m_nameId);
  else
    ReadNameId(ar, m_nameId);
}
