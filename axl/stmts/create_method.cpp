/*
 * Runs, updates, copies and archives create methods. Execute and UpdateObjectProperties frame the
 * type's own DoExecute and DoUpdateObjectProperties, which run a statement list (a complex
 * method's comes from the segment GetActiveSegment picks), find the return object by its id and
 * move the context's lookup table into the bounded object. The statements share state through the
 * context, so its connection points are cleared before a run and its table is loaded from the old
 * object before an update. Copy uses the same Serialize record as the stream operators, so a
 * change of record order or version affects both.
 */
#include "axl/stmts/create_method.h"

#include "axl/stmts/statement_walks.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "axl/functions/function_visitor.h"
#include "axl/functions/number_functions.h"
#include "axl/world/axl_context.h"
#include "axl/world/data_obj.h"
#include "axl/world/display_mgr.h"
#include "datapak/archive_bounds.h"
#include "gpk/canvas/glyph_visitor.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/objects/bounded_obj.h"
#include "gpk/objects/graphic_obj.h"
#include "platform/afx/mem_file.h"

using axl_walks::CanvasHold;
using axl_walks::HoldsCreation;
using axl_walks::KcGetDependenciesVisitor;
using axl_walks::PerformAll;
using axl_walks::TraverseAll;

namespace {

// Stands for "no upper limit": the upper bound of a simple method's object, and of a first segment
// that has no bound or whose bound fails to compute.
constexpr double kHighestElevation = 1e300;

// Takes the pointer by reference and leaves it null, so a second call does nothing.
void DeleteStatements(KcAxlStmtDLP*& statements) {
  if (statements == nullptr) return;
  statements->DeleteAll();
  delete statements;
  statements = nullptr;
}

// A null list is written as an empty one, because the readers expect a list at this place; leaving
// it out would shift the fields after it.
void StoreStatements(CArchive& ar, KcAxlStmtDLP* statements) {
  if (statements != nullptr) {
    statements->Serialize(ar);
  } else {
    KcAxlStmtDLP empty;
    empty.Serialize(ar);
  }
}

// A number tree read as a member of any family; another family is refused.
KcNftn* ReadNumberTree(CArchive& ar) {
  KcFunction* node = nullptr;
  ar >> node;
  // Null passes through, since a bound or m_downTo may be absent. The type test is what makes the
  // static_cast below valid, and the refused node is deleted first because the throw does not
  // return.
  if (node != nullptr && node->GetDataType() != KcFunction::NumericFunction) {
    delete node;
    AfxThrowUserException();
  }
  return static_cast<KcNftn*>(node);
}

// The value of a bound, or `fallback` when there is none or it fails.
double BoundValue(const KcNftn* bound, KcAxlContext* ctx, double fallback) {
  double value = 0;
  if (bound == nullptr || !bound->ComputeValue(ctx, &value)) return fallback;
  return value;
}

// The context's lookup table replaced by a copy of the bounded object's,
// with buckets for thousands of names (two a name for more) unless it holds
// a few (a placed row's).
void TakeLookupTable(KcAxlContext* ctx, const KcBoundedObj* object) {
  const KcGlyphHDP* source = object->GetLookupTable();
  if (source == nullptr) return;
  auto table = std::make_unique<KcGlyphHDP>();
  const auto count = static_cast<UINT>(source->GetCount());
  // The size has to be set before the first SetAt. 12 names give 17 buckets, 13 give 2039, and
  // from 1020 names the count decides: 1020 * 2 + 1 = 2041.
  table->InitHashTable(count <= 12 ? 17 : std::max<UINT>(2039, count * 2 + 1), FALSE);
  for (POSITION position = source->GetStartPosition(); position != nullptr;) {
    CString key;
    KcGlyph* value = nullptr;
    source->GetNextAssoc(position, key, value);
    table->SetAt(key, value);
  }
  // Ownership passes to the context here; until then the unique_ptr frees the table if an
  // insertion throws.
  ctx->SetLookupTable(table.release());
}

}  // namespace

// Stops at the first complex method whose last segment is bounded by a
// constant below the elevation.
class KcHasMoreDetailVisitor : public KcFunctionVisitor {
 public:
  explicit KcHasMoreDetailVisitor(double elevation) : m_elevation(elevation) {}
  bool VisitComplexMethod(const KcComplexCGM* method) override {
    const KcRangeStmtDLP* segments = method->GetSegments();
    const KcRangeStmt* last = segments != nullptr ? segments->GetTail() : nullptr;
    const KcNftn* bound = last != nullptr ? last->GetBound() : nullptr;
    double value = 0;
    // Only a constant bound can be computed with a null context, so IsConstant has to be tested
    // first. With a last bound of 500, elevation 800 gives true (500 < 800), while 500 itself
    // gives false.
    if (bound != nullptr && bound->IsConstant() && bound->ComputeValue(nullptr, &value) &&
        value < m_elevation) {
      m_found = true;
      // False ends the walk, as one match settles the answer.
      return false;
    }
    return true;
  }
  bool Found() const { return m_found; }

 private:
  double m_elevation;
  bool m_found = false;
};

// ------------------------------------------------------------------ method

KcCGMethod::KcCGMethod() : m_dependencies(new KcStringDLP) {}

KcCGMethod::KcCGMethod(const CString& name) : m_name(name), m_dependencies(new KcStringDLP) {}

// Copies the name alone from the base's members. The count starts again at 1, and the display
// manager and both flags take their defaults, so the copy is initialised and searched for
// dependencies on its own.
KcCGMethod::KcCGMethod(const KcCGMethod& other)
    : KcXMLizer(), m_name(other.m_name), m_dependencies(new KcStringDLP) {}

KcCGMethod::~KcCGMethod() {
  // The list holds pointers to strings made with new, so the strings are deleted before the list.
  korvane::DeleteStrings(*m_dependencies);
  delete m_dependencies;
}

ULONG KcCGMethod::Release() {
  // The count is kept in a local because the member is gone after "delete this". The decrement is
  // atomic, so just one caller sees 0 and deletes.
  const ULONG count = --m_refCount;
  if (count == 0) delete this;
  return count;
}

void KcCGMethod::StoreXML(KcXMLArchive& archive) const { archive.Store("m_name", m_name); }

int KcCGMethod::SetName(const CString& name) {
  if (name.IsEmpty()) return 0;
  m_name = name;
  return 1;
}

bool KcCGMethod::Init(KcAxlContext* ctx) {
  if (!m_initialized) {
    // The flag is set even when the context is null; the display manager then stays null on later
    // calls too.
    m_initialized = true;
    m_displayMgr = ctx != nullptr ? ctx->GetDisplayMgr() : nullptr;
  }
  return true;
}

bool KcCGMethod::HasMoreDetail(double elevation) const {
  KcHasMoreDetailVisitor visitor(elevation);
  Traverse(&visitor);
  return visitor.Found();
}

bool KcCGMethod::DependsOnCameraLocation() {
  return DependsOnIdentifierValue("ViewerX") || DependsOnIdentifierValue("ViewerY") ||
         DependsOnIdentifierValue("ViewerZoom");
}

bool KcCGMethod::DependsOnIdentifierValue(const CString& name) {
  // The list is built by walking the whole method, so the result is kept until Copy clears
  // m_dependenciesKnown.
  if (!m_dependenciesKnown) {
    UpdateDependencies();
    m_dependenciesKnown = true;
  }
  return KcGetDependenciesVisitor(m_dependencies).Holds(name);
}

bool KcCGMethod::UpdateDependencies() {
  // Starts from an empty list, so that a second search does not keep names the statements no
  // longer read.
  korvane::DeleteStrings(*m_dependencies);
  // Put in before the walk, so a question about ViewerZoom is answered yes even for a method
  // without statements.
  m_dependencies->AddTail(new CString("ViewerZoom"));
  KcGetDependenciesVisitor visitor(m_dependencies);
  Traverse(&visitor);
  return true;
}

void KcCGMethod::DeleteContents() {}

KcCGMethod* KcCGMethod::CreateObject(int type) {
  switch (type) {
    case Simple: return new KcSimpleCGM;
    case Complex: return new KcComplexCGM;
    default: return nullptr;
  }
}

int KcCGMethod::Copy(const KcCGMethod* other) {
  if (other == nullptr) return 0;
  KcCGMethod* fresh = CreateObject(other->GetType());
  // Both types must agree, because SwapContents casts without a check. A simple method asked to
  // copy a complex one returns 0 here, before anything is written.
  if (fresh == nullptr || fresh->GetType() != GetType()) {
    if (fresh != nullptr) fresh->Release();
    return 0;
  }
  try {
    CMemFile file(1024);
    {
      CArchive store(&file, CArchive::store, 4096);
      const_cast<KcCGMethod*>(other)->Serialize(store);
      // Close writes out what is left in the archive's buffer; this has to happen before the file
      // is rewound and read.
      store.Close();
    }
    file.SeekToBegin();
    CArchive load(&file, CArchive::load, 4096);
    fresh->Serialize(load);
    load.Close();
  } catch (CException* e) {
    e->Delete();
    fresh->Release();
    return 0;
  }
  // The swap hands this method's old contents to the temporary one, and the Release below frees
  // them.
  SwapContents(*fresh);
  fresh->Release();
  // The statements changed: their dependencies are found again.
  m_dependenciesKnown = false;
  return 1;
}

void KcCGMethod::SwapContents(KcCGMethod& other) { std::swap(m_name, other.m_name); }

void KcCGMethod::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, 0x0100);
    ar << m_name;
    return;
  }
  korvane::ExpectArchiveVersion(ar, 0x0100);
  korvane::ReadArchiveString(ar, m_name);
}

namespace {

// Fixes a method's returned object and every graphic object under it in
// place, but for the rows of data objects: each row's object is fixed by the
// data object's own method whenever it is made or updated, so the update of
// a scene does not walk every row it shows.
class KcFixInPlaceVisitor : public KcGlyphVisitor {
 public:
  KcFixInPlaceVisitor() : KcGlyphVisitor(true) {}
  bool VisitGraphicObj(KcGraphicObj* object) override {
    object->SetMovable(false, false);
    return true;
  }
  // A data object is itself fixed by the visit above; false here just keeps the walk from its
  // rows.
  bool TraverseChildren(KcGraphicObj* object) override { return dynamic_cast<KcDataObj*>(object) == nullptr; }
};

}  // namespace

KcGraphicObj* KcCGMethod::FindReturnObject(KcAxlContext* ctx, const CString& id) {
  // The cast gives null both for an unknown name and for a glyph that is not a graphic object, so
  // both are reported as missing.
  auto* object = dynamic_cast<KcGraphicObj*>(ctx->GetGlyph(id));
  if (object == nullptr) {
    ctx->ReportMissingObject(id);
    return nullptr;
  }
  KcFixInPlaceVisitor fix;
  object->Traverse(&fix);
  return object;
}

KcBoundedObj* KcCGMethod::Execute(KcAxlContext* ctx) {
  CanvasHold hold(ctx);
  KcBoundedObj* result = nullptr;
  try {
    // The points gather in the context while the statements run; any left from an earlier run
    // would otherwise be added to this result.
    ctx->ClearConnectionPoints();
    result = DoExecute(ctx);
    const KcConnectionPointObjDLP* points = ctx->GetConnectionPointList();
    if (result != nullptr && points != nullptr && !points->IsEmpty()) result->AddConnectionPoints(points);
  } catch (CMemoryException* e) {
    // This handler must stand before the one for CException, its base class, or it would not be
    // reached. The result may already exist, when adding the connection points ran out of memory,
    // so it is released.
    e->Delete();
    if (result != nullptr) result->Release();
    result = nullptr;
    if (KcDisplayMgr* displayMgr = ctx->GetDisplayMgr()) displayMgr->ReportOutOfMemory();
  } catch (CException* e) {
    // Other exceptions are swallowed without a report; the result is still null when DoExecute
    // threw.
    e->Delete();
  }
  return result;
}

KcBoundedObj* KcCGMethod::UpdateObjectProperties(KcAxlContext* ctx, KcBoundedObj* object) {
  CanvasHold hold(ctx);
  if (object == nullptr) {
    ctx->ClearConnectionPoints();
    KcBoundedObj* result = DoExecute(ctx);
    const KcConnectionPointObjDLP* points = ctx->GetConnectionPointList();
    if (result != nullptr && points != nullptr && !points->IsEmpty()) result->AddConnectionPoints(points);
    return result;
  }
  // Has to come before the statements run, so that they and FindReturnObject can look up the
  // objects made before. It is a copy, so the bounded object keeps its own table until the update
  // succeeds and replaces it.
  TakeLookupTable(ctx, object);
  ctx->ClearConnectionPoints();
  KcBoundedObj* result = DoUpdateObjectProperties(ctx, object);
  if (result != nullptr) {
    const KcConnectionPointObjDLP* points = ctx->GetConnectionPointList();
    // Unlike a new object, this one may still hold points from its last run, so an empty list has
    // to remove them.
    if (points != nullptr && !points->IsEmpty())
      result->UpdateConnectionPointList(points);
    else
      result->RemoveAllConnectionPoints();
  }
  return result;
}

CArchive& operator<<(CArchive& ar, const KcCGMethod* method) {
  if (method == nullptr) {
    ar << static_cast<short>(-1);
    return ar;
  }
  ar << static_cast<short>(method->GetType());
  const_cast<KcCGMethod*>(method)->Serialize(ar);
  return ar;
}

CArchive& operator>>(CArchive& ar, KcCGMethod*& method) {
  method = nullptr;
  short type = 0;
  ar >> type;
  if (type == -1) return ar;
  KcCGMethod* read = KcCGMethod::CreateObject(type);
  // The type comes from the archive and may be any number; the throw keeps the null pointer from
  // being used below.
  if (read == nullptr) AfxThrowUserException();
  try {
    read->Serialize(ar);
  } catch (...) {
    read->Release();
    throw;
  }
  // Set once the whole record has been read, so a failure leaves the caller's pointer null. The
  // caller takes over the first reference.
  method = read;
  return ar;
}

// ----------------------------------------------------------- simple method

KcSimpleCGM::KcSimpleCGM() : m_stmts(new KcAxlStmtDLP) {}

KcSimpleCGM::KcSimpleCGM(const CString& name, KcAxlStmtDLP* statements,
                         const CString& returnObjectId)
    : KcCGMethod(name),
      m_stmts(statements != nullptr ? statements : new KcAxlStmtDLP),
      m_returnObjectId(returnObjectId) {}

KcSimpleCGM::KcSimpleCGM(const KcSimpleCGM& other)
    : KcCGMethod(other),
      m_stmts(other.m_stmts->Clone()),
      m_returnObjectId(other.m_returnObjectId) {}

KcSimpleCGM::~KcSimpleCGM() { DeleteStatements(m_stmts); }

void KcSimpleCGM::StoreXML(KcXMLArchive& archive) const {
  KcCGMethod::StoreXML(archive);
  archive.Store("m_returnObjectId", m_returnObjectId);
  archive.Store("statements", static_cast<const KcXMLizer*>(m_stmts));
}

int KcSimpleCGM::SetReturnObjectId(const CString& id) {
  if (id.IsEmpty()) return 0;
  m_returnObjectId = id;
  return 1;
}

KcBoundedObj* KcSimpleCGM::DoExecute(KcAxlContext* ctx) {
  ctx->SetLevelOfDetail(0);
  if (!Init(ctx)) return nullptr;
  // The last argument chooses the pass: false performs the statements to make objects, true lays
  // out the ones that exist.
  PerformAll(m_stmts, ctx, false);
  KcGraphicObj* object = FindReturnObject(ctx, m_returnObjectId);
  if (object == nullptr) return nullptr;
  auto* bounded = new KcBoundedObj(object, 0.0, kHighestElevation, 0);
  // The names move to the bounded object, which needs them for the next update; TakeLookupTable
  // reads them back from there.
  bounded->SetLookupTable(ctx->ReleaseLookupTable());
  return bounded;
}

KcBoundedObj* KcSimpleCGM::DoUpdateObjectProperties(KcAxlContext* ctx, KcBoundedObj* object) {
  PerformAll(m_stmts, ctx, true);
  KcGraphicObj* found = FindReturnObject(ctx, m_returnObjectId);
  // Null leaves the object with its former drawing and table, as both are replaced below.
  if (found == nullptr) return nullptr;
  object->SetObject(found);
  object->SetLookupTable(ctx->ReleaseLookupTable());
  return object;
}

bool KcSimpleCGM::Traverse(KcFunctionVisitor* visitor) const {
  if (!visitor->VisitSimpleMethod(this)) return false;
  return TraverseAll(m_stmts, visitor);
}

bool KcSimpleCGM::ElevationHasContent(KcAxlContext*) { return HoldsCreation(m_stmts); }

void KcSimpleCGM::DeleteContents() {
  m_stmts->DeleteAll();
  m_returnObjectId.Empty();
}

KcCGMethod* KcSimpleCGM::Clone() const {
  auto copy = std::make_unique<KcSimpleCGM>(*this);
  if (copy->m_stmts == nullptr) return nullptr;
  return copy.release();
}

void KcSimpleCGM::SwapContents(KcCGMethod& other) {
  KcCGMethod::SwapContents(other);
  // Valid because Copy has compared the types before it swaps.
  auto& simple = static_cast<KcSimpleCGM&>(other);
  std::swap(m_stmts, simple.m_stmts);
  std::swap(m_returnObjectId, simple.m_returnObjectId);
}

void KcSimpleCGM::Serialize(CArchive& ar) {
  // The base's record, with its own version, comes first in both directions; the fields below must
  // be read in the order they are written.
  KcCGMethod::Serialize(ar);
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, 0x0100);
    ar << m_returnObjectId;
    StoreStatements(ar, m_stmts);
    return;
  }
  korvane::ExpectArchiveVersion(ar, 0x0100);
  korvane::ReadArchiveString(ar, m_returnObjectId);
  m_stmts->Serialize(ar);
}

// ---------------------------------------------------------------- segments

KcRangeStmt::KcRangeStmt() : m_stmts(new KcAxlStmtDLP) {}

KcRangeStmt::KcRangeStmt(KcNftn* upperBound, KcAxlStmtDLP* statements,
                         const CString& returnObjectId)
    : m_upperBound(upperBound),
      m_stmts(statements != nullptr ? statements : new KcAxlStmtDLP),
      m_returnObjectId(returnObjectId) {}

KcRangeStmt::KcRangeStmt(const KcRangeStmt& other)
    : KcXMLizer(),
      m_upperBound(other.m_upperBound != nullptr ? other.m_upperBound->Clone() : nullptr),
      m_stmts(other.m_stmts->Clone()),
      m_returnObjectId(other.m_returnObjectId) {}

KcRangeStmt::~KcRangeStmt() {
  delete m_upperBound;
  DeleteStatements(m_stmts);
}

void KcRangeStmt::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_stmts", static_cast<const KcXMLizer*>(m_stmts));
  if (m_upperBound != nullptr) archive.Store("m_upperBound", static_cast<const KcXMLizer*>(m_upperBound));
  archive.Store("m_returnObjectId", m_returnObjectId);
}

KcRangeStmt* KcRangeStmt::Clone() const {
  auto copy = std::make_unique<KcRangeStmt>(*this);
  // A missing bound is legal, so the copy's null counts as a failure only when this segment has a
  // bound. The unique_ptr then deletes the incomplete copy.
  if (copy->m_stmts == nullptr || (m_upperBound != nullptr && copy->m_upperBound == nullptr))
    return nullptr;
  return copy.release();
}

void KcRangeStmt::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, 0x0100);
    StoreStatements(ar, m_stmts);
    // Written through the base pointer as a member of any family, which is the form ReadNumberTree
    // reads; a null bound goes the same way.
    ar << static_cast<const KcFunction*>(m_upperBound);
    ar << m_returnObjectId;
    return;
  }
  korvane::ExpectArchiveVersion(ar, 0x0100);
  m_stmts->Serialize(ar);
  SetBound(ReadNumberTree(ar));
  korvane::ReadArchiveString(ar, m_returnObjectId);
}

void KcRangeStmt::Perform(KcAxlContext* ctx) { PerformAll(m_stmts, ctx, false); }

void KcRangeStmt::Layout(KcAxlContext* ctx) { PerformAll(m_stmts, ctx, true); }

void KcRangeStmt::SetBound(KcNftn* upperBound) {
  // Without this test, setting the present bound again would delete it and keep a dangling
  // pointer.
  if (upperBound == m_upperBound) return;
  delete m_upperBound;
  m_upperBound = upperBound;
}

CArchive& operator<<(CArchive& ar, const KcRangeStmt* segment) {
  if (segment == nullptr) {
    ar << static_cast<short>(-1);
    return ar;
  }
  ar << static_cast<short>(0);
  const_cast<KcRangeStmt*>(segment)->Serialize(ar);
  return ar;
}

CArchive& operator>>(CArchive& ar, KcRangeStmt*& segment) {
  segment = nullptr;
  short kind = 0;
  ar >> kind;
  if (kind == -1) return ar;
  // Frees a half-read segment when Serialize throws; the caller's pointer is null by then.
  auto read = std::make_unique<KcRangeStmt>();
  read->Serialize(ar);
  segment = read.release();
  return ar;
}

void KcRangeStmtDLP::StoreXML(KcXMLArchive& archive) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    const KcRangeStmt* segment = GetNext(position);
    if (segment == nullptr) break;
    archive.Store("stmt", static_cast<const KcXMLizer*>(segment));
  }
}

// ---------------------------------------------------------- complex method

KcComplexCGM::KcComplexCGM() : m_segments(new KcRangeStmtDLP) {}

KcComplexCGM::KcComplexCGM(const CString& name, KcRangeStmtDLP* segments, KcNftn* downTo)
    : KcCGMethod(name),
      m_segments(segments != nullptr ? segments : new KcRangeStmtDLP),
      m_downTo(downTo) {}

KcComplexCGM::KcComplexCGM(const KcComplexCGM& other)
    : KcCGMethod(other),
      m_segments(other.m_segments->Clone()),
      m_downTo(other.m_downTo != nullptr ? other.m_downTo->Clone() : nullptr) {}

KcComplexCGM::~KcComplexCGM() {
  // The list can be null here: Clone discards a copy whose segments could not be cloned.
  if (m_segments != nullptr) m_segments->DeleteAll();
  delete m_segments;
  delete m_downTo;
}

void KcComplexCGM::StoreXML(KcXMLArchive& archive) const {
  KcCGMethod::StoreXML(archive);
  archive.Store("m_segments", static_cast<const KcXMLizer*>(m_segments));
  if (m_downTo != nullptr) archive.Store("m_downTo", static_cast<const KcXMLizer*>(m_downTo));
}

bool KcComplexCGM::SetDownTo(KcNftn* downTo) {
  if (downTo != m_downTo) {
    delete m_downTo;
    m_downTo = downTo;
  }
  return true;
}

KcRangeStmt* KcComplexCGM::GetActiveSegment(KcAxlContext* ctx, int* index, double* lower,
                                            double* upper) const {
  // Walks the segments from the highest down, each one's lower bound being the next one's upper.
  // With bounds 1000 and 500 and m_downTo 100, elevation 500 is not above 500, so the first
  // segment is passed over; the second covers it, giving index 1, lower 100 and upper 500.
  // Elevations 1200 and 100 find no segment.
  if (m_segments == nullptr || m_segments->IsEmpty()) return nullptr;
  const double elevation = ctx->GetElevation();
  POSITION position = m_segments->GetHeadPosition();
  KcRangeStmt* segment = m_segments->GetNext(position);
  if (segment == nullptr) return nullptr;
  double upperBound = BoundValue(segment->GetBound(), ctx, kHighestElevation);
  for (int i = 0; segment != nullptr; ++i) {
    KcRangeStmt* next = position != nullptr ? m_segments->GetNext(position) : nullptr;
    double lowerBound = 0;
    if (next != nullptr) {
      // A next bound that is missing or fails counts as 0, so the current segment then reaches
      // down to 0.
      lowerBound = BoundValue(next->GetBound(), ctx, 0);
    } else if (m_downTo != nullptr && !m_downTo->ComputeValue(ctx, &lowerBound)) {
      // A failing m_downTo gives no segment, whereas a missing one leaves 0. It is evaluated only
      // when the walk gets to the last segment.
      return nullptr;
    }
    // Can hold only for the first segment: the walk goes on just when the elevation is not above
    // the lower bound, which becomes the next upper bound.
    if (elevation > upperBound) return nullptr;
    // The lower bound is exclusive, so an elevation equal to it belongs to the next segment;
    // without m_downTo, elevation 0 has none.
    if (elevation > lowerBound) {
      if (index != nullptr) *index = i;
      if (lower != nullptr) *lower = lowerBound;
      if (upper != nullptr) *upper = upperBound;
      return segment;
    }
    upperBound = lowerBound;
    segment = next;
  }
  return nullptr;
}

KcBoundedObj* KcComplexCGM::DoExecute(KcAxlContext* ctx) {
  int index = 0;
  double lower = 0;
  double upper = 0;
  KcRangeStmt* segment = GetActiveSegment(ctx, &index, &lower, &upper);
  // No segment at this elevation is an ordinary outcome: nothing is performed and the caller gets
  // null.
  if (segment == nullptr) return nullptr;
  ctx->SetLevelOfDetail(index);
  if (!Init(ctx)) return nullptr;
  segment->Perform(ctx);
  KcGraphicObj* object = FindReturnObject(ctx, segment->GetReturnObjectId());
  if (object == nullptr) return nullptr;
  auto* bounded = new KcBoundedObj(object, lower, upper, index);
  bounded->SetLookupTable(ctx->ReleaseLookupTable());
  return bounded;
}

KcBoundedObj* KcComplexCGM::DoUpdateObjectProperties(KcAxlContext* ctx, KcBoundedObj* object) {
  int index = 0;
  double lower = 0;
  double upper = 0;
  // The segment is chosen again, because the elevation and the values of the bound formulas may
  // have changed since the object was made.
  KcRangeStmt* segment = GetActiveSegment(ctx, &index, &lower, &upper);
  if (segment == nullptr) return nullptr;
  ctx->SetLevelOfDetail(index);
  segment->Layout(ctx);
  KcGraphicObj* found = FindReturnObject(ctx, segment->GetReturnObjectId());
  if (found == nullptr) return nullptr;
  object->SetObject(found);
  // The bounds go with the segment just laid out, so the object is given them together with its
  // drawing.
  object->SetLowerBound(lower);
  object->SetUpperBound(upper);
  object->SetLookupTable(ctx->ReleaseLookupTable());
  return object;
}

bool KcComplexCGM::Traverse(KcFunctionVisitor* visitor) const {
  // The visitor sees the method first, then each segment's statements before its bound, and
  // m_downTo last. A false from any of them ends the walk and is passed on, which lets a search
  // such as HasMoreDetail stop early.
  if (!visitor->VisitComplexMethod(this)) return false;
  for (POSITION position = m_segments->GetHeadPosition(); position != nullptr;) {
    const KcRangeStmt* segment = m_segments->GetNext(position);
    if (segment == nullptr) break;
    if (!TraverseAll(segment->GetStatements(), visitor)) return false;
    if (segment->GetBound() != nullptr && !segment->GetBound()->Traverse(visitor)) return false;
  }
  return m_downTo == nullptr || m_downTo->Traverse(visitor);
}

bool KcComplexCGM::ElevationHasContent(KcAxlContext* ctx) {
  const KcRangeStmt* segment = GetActiveSegment(ctx, nullptr, nullptr, nullptr);
  // With no segment at the elevation there is no content either. The index and bounds are not
  // needed, hence the null outputs above.
  return segment != nullptr && HoldsCreation(segment->GetStatements());
}

void KcComplexCGM::DeleteContents() {
  m_segments->DeleteAll();
  SetDownTo(nullptr);
}

KcCGMethod* KcComplexCGM::Clone() const {
  auto copy = std::make_unique<KcComplexCGM>(*this);
  // As for a segment: a null m_downTo in the copy is a failure only if this method has one.
  if (copy->m_segments == nullptr || (m_downTo != nullptr && copy->m_downTo == nullptr))
    return nullptr;
  return copy.release();
}

void KcComplexCGM::SwapContents(KcCGMethod& other) {
  KcCGMethod::SwapContents(other);
  auto& complex = static_cast<KcComplexCGM&>(other);
  std::swap(m_segments, complex.m_segments);
  std::swap(m_downTo, complex.m_downTo);
}

void KcComplexCGM::Serialize(CArchive& ar) {
  KcCGMethod::Serialize(ar);
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, 0x0100);
    m_segments->Serialize(ar);
    ar << static_cast<const KcFunction*>(m_downTo);
    return;
  }
  korvane::ExpectArchiveVersion(ar, 0x0100);
  m_segments->Serialize(ar);
  // SetDownTo deletes any expression held before. If ReadNumberTree throws, the old one stays in
  // place.
  SetDownTo(ReadNumberTree(ar));
}
