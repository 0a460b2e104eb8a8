/*
 * Carries out the statements that build glyphs, composites, axes, links, controls, locators, info
 * objects and graphs in a context, and stores and loads them. Perform typically looks up its
 * inputs by id, has a factory make the object, hands it to the context and releases the creator's
 * reference. Where Layout does something here, it finds the objects again by id and re-registers
 * them instead of building new ones. Graphs and info objects are built in stages: one statement
 * makes the object current in the context and a later one completes it. Serialize handles both
 * directions, with a version word first and the fields in the same order each way.
 */
#include "axl/stmts/creation_stmts.h"

#include <memory>

#include "axl/controls/control_obj.h"
#include "axl/functions/owned_list.h"
#include "axl/world/axl_context.h"
#include "axl/world/graph_obj.h"
#include "gpk/axes/drawing_locator.h"
#include "datapak/archive_bounds.h"
#include "gpk/links/connection_point_obj.h"
#include "gpk/links/info_obj.h"
#include "gpk/links/link_obj.h"

namespace {

// Composite records of this version end with a factory record. Those of kAxlStoredVersion stop
// after the ids, and both can be loaded.
constexpr WORD kCompositeVersion = 0x0101;

void WriteVersion(CArchive& ar) { korvane::WriteArchiveWord(ar, kAxlStoredVersion); }
void ReadVersion(CArchive& ar) { korvane::ExpectArchiveVersion(ar, kAxlStoredVersion); }

// Registers the object under the id and lets go of the creator's reference.
void Register(KcAxlContext* ctx, const CString& id, KcGlyph* glyph) {
  // Put comes before Release because the creator's reference may be the only one until the context
  // has the glyph.
  ctx->PutGlyph(id, glyph);
  glyph->Release();
}

// Frees the strings as well as the list, then clears the caller's pointer, so a second call on the
// same pointer does nothing.
void DeleteIds(KcStringDLP*& ids) {
  if (ids == nullptr) return;
  korvane::DeleteStrings(*ids);
  delete ids;
  ids = nullptr;
}

// Reads a string list record into the list, replacing what it held.
void ReadIds(CArchive& ar, KcStringDLP*& ids) {
  // The record is read into a local before the old list is deleted, so a read that throws leaves
  // the caller's list as it was.
  KcStringDLP* read = nullptr;
  ar >> read;
  DeleteIds(ids);
  // A null record becomes an empty list, which lets callers dereference the result without a
  // check.
  ids = read != nullptr ? read : new KcStringDLP;
}

// Takes a counted reference for a statement that shares a factory with its caller or with the
// statement it was copied from. Null is allowed, and Drop is the counterpart.
template <class Factory>
void Hold(Factory* factory) {
  if (factory != nullptr) factory->AddRef();
}

// Gives up the statement's reference and clears the pointer, so Serialize can drop the old factory
// and then store the new one in the same member.
template <class Factory>
void Drop(Factory*& factory) {
  if (factory != nullptr) factory->Release();
  factory = nullptr;
}

}  // namespace

// ------------------------------------------------------------------ align

const char* const KcStmtAlign::m_AlignKind_ENUM_strings[9] = {"CC", "TT", "BB", "LL", "RR",
                                                              "TB", "BT", "RL", "LR"};

// The position in the string table is the enum value, so the table and the enum must keep the same
// order. Case is ignored: "tb" matches the sixth entry and gives 5, while an unknown keyword gives
// -1.
int KcStmtAlign::LookupAlignKind_ENUM(const CString& keyword) {
  for (int kind = 0; kind < 9; ++kind)
    if (keyword.CompareNoCase(m_AlignKind_ENUM_strings[kind]) == 0) return kind;
  return -1;
}

KcStmtAlign::KcStmtAlign(const CString& keyword, const CString& fixedId, const CString& movingId)
    : m_fixedObjectId(fixedId), m_movingObjectId(movingId) {
  // An unknown keyword leaves m_op at CC, so that it holds a usable value, and m_validOp records
  // that the lookup failed.
  const int kind = LookupAlignKind_ENUM(keyword);
  m_validOp = kind >= 0;
  m_op = static_cast<KeAlignType>(kind >= 0 ? kind : CC);
}

void KcStmtAlign::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_op", static_cast<LONG>(m_op));
  archive.Store("m_fixedObjectId", m_fixedObjectId);
  archive.Store("m_movingObjectId", m_movingObjectId);
  archive.Store("m_validOp", m_validOp);
}

void KcStmtAlign::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  // Both objects are looked up before anything is reported, so when both are missing both ids are
  // reported in one run.
  auto* fixed = dynamic_cast<KcGraphicObj*>(ctx->GetGlyph(m_fixedObjectId));
  auto* moving = dynamic_cast<KcGraphicObj*>(ctx->GetGlyph(m_movingObjectId));
  if (fixed == nullptr) ctx->ReportMissingObject(m_fixedObjectId);
  if (moving == nullptr) ctx->ReportMissingObject(m_movingObjectId);
  if (fixed == nullptr || moving == nullptr) return;
  // Indexed by m_op, so the entries follow the order of the keyword table: RL is 7 and picks
  // AlignRightToLeft. Entry 0 only fills the place of CC, which goes to AlignCenters and never
  // reads the table.
  static constexpr KcGraphicObj::KeEdgeType kEdges[] = {
      KcGraphicObj::AlignTopToTop,     KcGraphicObj::AlignTopToTop,     KcGraphicObj::AlignBottomToBottom,
      KcGraphicObj::AlignLeftToLeft,   KcGraphicObj::AlignRightToRight, KcGraphicObj::AlignTopToBottom,
      KcGraphicObj::AlignBottomToTop,  KcGraphicObj::AlignRightToLeft,  KcGraphicObj::AlignLeftToRight};
  if (m_op == CC) {
    KcGraphicObj::AlignCenters(fixed, moving);
  } else if (m_op > CC && m_op <= LR) {
    KcGraphicObj::AlignEdges(kEdges[m_op], fixed, moving);
  }
}

void KcStmtAlign::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteVersion(ar);
    ar << static_cast<short>(m_op) << m_fixedObjectId << m_movingObjectId << static_cast<BYTE>(m_validOp ? 1 : 0);
    return;
  }
  ReadVersion(ar);
  short kind = 0;
  ar >> kind;
  // Checked before the cast because Perform uses the value as a table index. A stored 8 is LR and
  // passes, while 9 raises the user exception.
  if (!korvane::InEnumRange(kind, CC, LR)) AfxThrowUserException();
  m_op = static_cast<KeAlignType>(kind);
  korvane::ReadArchiveString(ar, m_fixedObjectId);
  korvane::ReadArchiveString(ar, m_movingObjectId);
  BYTE valid = 0;
  ar >> valid;
  m_validOp = valid != 0;
}

// --------------------------------------------------------- create graphic

KcStmtCreateGraphic::KcStmtCreateGraphic(const CString& objectId, KeGlyphType type)
    : m_objectId(objectId), m_factory(KcObjectFactory::Shared(type)) {}

// Shares the caller's factory and adds a reference to it, so the caller keeps its own and still
// has to release it.
KcStmtCreateGraphic::KcStmtCreateGraphic(const CString& objectId, KcGraphicFactory* factory)
    : m_objectId(objectId), m_factory(factory) {
  Hold(m_factory);
}

// The copy uses the same factory object as the original, so a change to that factory shows in both
// statements.
KcStmtCreateGraphic::KcStmtCreateGraphic(const KcStmtCreateGraphic& other)
    : KcAxlStmt(other), m_objectId(other.m_objectId), m_factory(other.m_factory) {
  Hold(m_factory);
}

KcStmtCreateGraphic::~KcStmtCreateGraphic() { Drop(m_factory); }

void KcStmtCreateGraphic::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_objectId", m_objectId);
  archive.Store("m_factory", static_cast<const KcXMLizer*>(m_factory));
}

void KcStmtCreateGraphic::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr || m_factory == nullptr) return;
  // A factory that returns null leaves the id unregistered, without a report.
  if (KcGlyph* glyph = m_factory->CreateGlyph(ctx->GetCanvas())) Register(ctx, m_objectId, glyph);
}

// The glyph made by Perform is still found under its id, so nothing is built again. Only a
// connection point has to be added to the context once more.
void KcStmtCreateGraphic::Layout(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  if (auto* point = dynamic_cast<KcConnectionPointObj*>(ctx->GetGlyph(m_objectId))) ctx->AddConnectionPoint(point);
}

// Succeeds without touching the context, unlike the composite's version, which has a box to
// recompute first.
bool KcStmtCreateGraphic::FollowTransforms(KcAxlContext*) { return true; }

void KcStmtCreateGraphic::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteVersion(ar);
    ar << m_objectId << static_cast<const KcGlyphFactory*>(m_factory);
    return;
  }
  ReadVersion(ar);
  korvane::ReadArchiveString(ar, m_objectId);
  KcGlyphFactory* factory = nullptr;
  // The new factory is read before the old one is dropped, so a failed read leaves m_factory
  // valid. Its reference passes to the statement, hence no Hold.
  ar >> factory;
  Drop(m_factory);
  m_factory = factory;
}

// ------------------------------------------------------- create composite

KcStmtCreateComposite::KcStmtCreateComposite() = default;

KcStmtCreateComposite::KcStmtCreateComposite(const CString& resultId, KcStringDLP* objectIds, KeGlyphType type)
    : m_resultId(resultId), m_factory(KcObjectFactory::Shared(type)) {
  // A non-null list belongs to the statement from here on. Its strings are copied into the vector
  // and then deleted with the list, so the caller must not use it afterwards.
  if (objectIds == nullptr) return;
  m_objectIds.reserve(static_cast<size_t>(objectIds->GetCount()));
  for (POSITION position = objectIds->GetHeadPosition(); position != nullptr;) {
    const CString* id = objectIds->GetNext(position);
    if (id == nullptr) break;
    m_objectIds.push_back(*id);
  }
  DeleteIds(objectIds);
}

KcStmtCreateComposite::KcStmtCreateComposite(const CString& resultId, std::vector<CString>&& objectIds,
                                             KeGlyphType type)
    : m_resultId(resultId), m_objectIds(std::move(objectIds)), m_factory(KcObjectFactory::Shared(type)) {}

KcStmtCreateComposite::KcStmtCreateComposite(const KcStmtCreateComposite& other)
    : KcAxlStmt(other),
      m_resultId(other.m_resultId),
      m_objectIds(other.m_objectIds),
      m_factory(other.m_factory) {
  Hold(m_factory);
}

KcStmtCreateComposite::~KcStmtCreateComposite() { Drop(m_factory); }

void KcStmtCreateComposite::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_resultId", m_resultId);
  // The ids' element as a string list writes it.
  KcStringDLP ids;
  // The list borrows the addresses of the vector's own strings, hence the const_cast. DeleteIds
  // must not be used on it, as that would delete strings the vector owns.
  for (const CString& id : m_objectIds) ids.AddTail(const_cast<CString*>(&id));
  archive.Store("m_objectIds", ids);
  archive.Store("m_factory", static_cast<const KcXMLizer*>(m_factory));
}

// Sorts the named glyphs into parts and links, because the composite takes them by different
// calls. Missing ids are reported and passed over, and glyphs of another kind are ignored. With
// three ids, one a shape, one a link and one unknown, the composite gets one part and one link,
// and one id is reported.
void KcStmtCreateComposite::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr || m_factory == nullptr) return;
  KcGraphicObjDLP parts;
  KcLinkObjDLP links;
  for (const CString& id : m_objectIds) {
    KcGlyph* glyph = ctx->GetGlyph(id);
    if (glyph == nullptr) {
      ctx->ReportMissingObject(id);
    } else if (auto* object = dynamic_cast<KcGraphicObj*>(glyph)) {
      parts.AddTail(object);
    } else if (auto* link = dynamic_cast<KcLinkObj*>(glyph)) {
      links.AddTail(link);
    }
  }
  auto* composite = dynamic_cast<KcGraphicObj*>(m_factory->CreateGlyph(ctx->GetCanvas()));
  if (composite == nullptr) return;
  // Setting children is a call on KcObjectFactory, so the factory is cast back to that type. It is
  // left out when no parts were found.
  if (!parts.IsEmpty())
    if (auto* objects = dynamic_cast<KcObjectFactory*>(m_factory)) objects->SetChildObjects(composite, &parts);
  for (POSITION position = links.GetHeadPosition(); position != nullptr;) composite->AddLink(links.GetNext(position));
  // Recomputed only after the parts and links are in, so that the box can take them into account.
  composite->UpdateCompositeBox();
  ctx->PutGlyph(m_resultId, composite);
  // A composite that is also a graph is registered twice, as a glyph and as a graph, since
  // GetGraph and PopGraph are separate from the glyph lookup.
  if (auto* graph = dynamic_cast<KcGraphObj*>(composite)) ctx->AddGraph(m_resultId, graph);
  composite->Release();
}

// The box is brought up to date before the object is registered again. The casts are tested
// independently of each other, so a graph that is also a graphic object gets both steps.
void KcStmtCreateComposite::Layout(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  KcGlyph* glyph = ctx->GetGlyph(m_resultId);
  if (auto* object = dynamic_cast<KcGraphicObj*>(glyph)) object->UpdateCompositeBox();
  if (auto* point = dynamic_cast<KcConnectionPointObj*>(glyph)) ctx->AddConnectionPoint(point);
  if (auto* graph = dynamic_cast<KcGraphObj*>(glyph)) ctx->AddGraph(m_resultId, graph);
}

// Returns true only when the box has been recomputed in place. A null context, another kind of
// factory or glyph, or a result that is not registered gives false. The factory type is tested
// before the static_cast, which relies on that order.
bool KcStmtCreateComposite::FollowTransforms(KcAxlContext* ctx) {
  // Only the plain composite's factory's glyphs are neither graphs nor
  // connection points.
  if (ctx == nullptr || m_factory == nullptr || m_factory->GetFactoryType() != KcGlyphFactory::ObjectFactory ||
      static_cast<KcObjectFactory*>(m_factory)->GetGlyphType() != CompositeObj)
    return false;
  KcGlyph* glyph = ctx->GetGlyph(m_resultId);
  KcGraphicObj* object = glyph != nullptr ? glyph->AsGraphicObj() : nullptr;
  if (object == nullptr) return false;
  object->UpdateCompositeBox();
  return true;
}

void KcStmtCreateComposite::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kCompositeVersion);
    // The ids in the string list's form: a 32-bit count, then each string.
    ar << m_resultId << static_cast<DWORD>(m_objectIds.size());
    // The count written above must equal the number of strings written here, because loading reads
    // both back as one string list.
    for (const CString& id : m_objectIds) ar << id;
    ar << static_cast<const KcGlyphFactory*>(m_factory);
    return;
  }
  const WORD version = korvane::ReadArchiveWord(ar);
  if (version != kAxlStoredVersion && version != kCompositeVersion) AfxThrowUserException();
  korvane::ReadArchiveString(ar, m_resultId);
  KcStringDLP* read = nullptr;
  // ReadIds leaves a list, if need be an empty one, so the reads through the pointer below need no
  // null check.
  ReadIds(ar, read);
  std::vector<CString> ids;
  ids.reserve(static_cast<size_t>(read->GetCount()));
  for (POSITION position = read->GetHeadPosition(); position != nullptr;) ids.push_back(*read->GetNext(position));
  DeleteIds(read);
  // The member is replaced only once the whole list has been read and copied, so a failure up to
  // here keeps the old ids.
  m_objectIds = std::move(ids);
  KcGlyphFactory* factory = nullptr;
  if (version == kCompositeVersion) {
    ar >> factory;
  } else {
    // Older records always made a plain composite.
    factory = new KcObjectFactory(CompositeObj);
  }
  Drop(m_factory);
  m_factory = factory;
  // A loaded composite statement must have a factory, so a null reference in the record ends the
  // load with an exception.
  if (m_factory == nullptr) AfxThrowMemoryException();
}

// ---------------------------------------------------- create rect graph

KcStmtCreateRectGraph::KcStmtCreateRectGraph() : m_axisIds(new KcStringDLP), m_locators(new KcLocatorDLP) {}

// Takes ownership of both lists, which the destructor deletes. Null arguments are replaced with
// empty lists, so m_axisIds and m_locators are not null and the other methods use them unchecked.
KcStmtCreateRectGraph::KcStmtCreateRectGraph(const CString& resultId, const CString& boundaryId,
                                             KcStringDLP* axisIds, KcLocatorDLP* locators)
    : m_resultId(resultId),
      m_boundaryId(boundaryId),
      m_axisIds(axisIds != nullptr ? axisIds : new KcStringDLP),
      m_locators(locators != nullptr ? locators : new KcLocatorDLP) {}

KcStmtCreateRectGraph::KcStmtCreateRectGraph(const KcStmtCreateRectGraph& other)
    : KcAxlStmt(other),
      m_resultId(other.m_resultId),
      m_boundaryId(other.m_boundaryId),
      m_axisIds(new KcStringDLP(*other.m_axisIds)),
      m_locators(new KcLocatorDLP) {
  // Locators are cloned, not shared, so each statement has its own set. Null entries are left out
  // of the copy.
  for (POSITION position = other.m_locators->GetHeadPosition(); position != nullptr;) {
    const KcLocator* locator = other.m_locators->GetNext(position);
    if (locator == nullptr) continue;
    KcLocator* clone = locator->CloneLocator();
    // The destructor does not run for an object whose constructor throws, so both lists have to be
    // freed by hand here.
    if (clone == nullptr) {
      DeleteIds(m_axisIds);
      delete m_locators;
      AfxThrowMemoryException();
    }
    m_locators->AddTail(clone);
    // Gives up the clone's creation reference now that the list has the locator.
    clone->Release();
  }
}

KcStmtCreateRectGraph::~KcStmtCreateRectGraph() {
  DeleteIds(m_axisIds);
  delete m_locators;
}

void KcStmtCreateRectGraph::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_resultId", m_resultId);
  archive.Store("m_boundaryId", m_boundaryId);
  archive.Store("m_axisIds", *m_axisIds);
  archive.Store("m_locators", *m_locators);
}

// Builds the graph from whatever can be found: a missing boundary or axis is reported but does not
// stop it. An empty boundary id means no boundary and is not reported. With a boundary and two
// axis ids, one of them unknown, objects holds two entries, boundary first, and axes holds one.
void KcStmtCreateRectGraph::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  auto* objects = new KcGraphicObjDLP;
  KcGraphicObj* boundary = nullptr;
  if (!m_boundaryId.IsEmpty()) {
    boundary = dynamic_cast<KcGraphicObj*>(ctx->GetGlyph(m_boundaryId));
    if (boundary != nullptr)
      objects->AddTail(boundary);
    else
      ctx->ReportMissingObject(m_boundaryId);
  }
  TRefPtrList<KcAxisObj>* axes = nullptr;
  for (POSITION position = m_axisIds->GetHeadPosition(); position != nullptr;) {
    const CString* id = m_axisIds->GetNext(position);
    if (id == nullptr) continue;
    auto* axis = dynamic_cast<KcAxisObj*>(ctx->GetGlyph(*id));
    if (axis == nullptr) {
      ctx->ReportMissingObject(*id);
      continue;
    }
    // Made on the first axis found, so the graph receives null, not an empty list, when there are
    // no axes.
    if (axes == nullptr) axes = new TRefPtrList<KcAxisObj>;
    objects->AddTail(axis);
    axes->AddTail(axis);
    axis->SetName(*id);
  }
  // The two new lists are handed over and not deleted here. m_locators is passed without a copy
  // and stays the statement's own, to be deleted by its destructor.
  auto* graph = new KcRectGraphObj(ctx->GetCanvas(), objects, boundary, axes, m_locators);
  graph->UpdateCompositeBox();
  ctx->PutGlyph(m_resultId, graph);
  ctx->AddGraph(m_resultId, graph);
  graph->Release();
}

// Only the graph registration is repeated; the boundary and axes are not looked up again.
void KcStmtCreateRectGraph::Layout(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  if (auto* graph = dynamic_cast<KcGraphObj*>(ctx->GetGlyph(m_resultId))) ctx->AddGraph(m_resultId, graph);
}

void KcStmtCreateRectGraph::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteVersion(ar);
    ar << m_resultId << m_boundaryId << *m_axisIds;
    m_locators->Serialize(ar);
    return;
  }
  ReadVersion(ar);
  korvane::ReadArchiveString(ar, m_resultId);
  korvane::ReadArchiveString(ar, m_boundaryId);
  ReadIds(ar, m_axisIds);
  // Emptied first so that locators from before the load cannot mix with those read from the
  // record.
  m_locators->RemoveAll();
  m_locators->Serialize(ar);
}

// ------------------------------------------------------------ create axis

KcStmtCreateAxis::KcStmtCreateAxis(const CString& name, const KcAxisFactory* factory) : m_nameId(name) {
  // The name is stored in upper case, so "price" registers the axis as "PRICE", and lookups have
  // to use that form.
  m_nameId.MakeUpper();
  if (factory == nullptr) return;
  // The definition is cloned because SetName changes it, and the caller's factory must keep its
  // own name.
  m_axisDef = factory->CloneAxisFactory();
  if (m_axisDef == nullptr) AfxThrowMemoryException();
  m_axisDef->SetName(m_nameId);
}

// Clones the definition, where the graphic, composite and control statements share their factory,
// so each axis statement can have its own name in it.
KcStmtCreateAxis::KcStmtCreateAxis(const KcStmtCreateAxis& other)
    : KcAxlStmt(other),
      m_nameId(other.m_nameId),
      m_axisDef(other.m_axisDef != nullptr ? other.m_axisDef->CloneAxisFactory() : nullptr) {}

KcStmtCreateAxis::~KcStmtCreateAxis() { Drop(m_axisDef); }

void KcStmtCreateAxis::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_nameId", m_nameId);
  archive.Store("m_axisDef", static_cast<const KcXMLizer*>(m_axisDef));
}

void KcStmtCreateAxis::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr || m_axisDef == nullptr) return;
  // The axis is registered under the upper-case id, the same name its definition was given.
  if (KcAxisObj* axis = m_axisDef->CreateAxis(ctx->GetCanvas())) Register(ctx, m_nameId, axis);
}

void KcStmtCreateAxis::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteVersion(ar);
    ar << m_nameId;
    // A statement without a definition cannot be stored and raises the user exception, although
    // Perform simply skips such a statement.
    if (m_axisDef == nullptr) AfxThrowUserException();
    ar << static_cast<const KcAxisFactory*>(m_axisDef);
    return;
  }
  ReadVersion(ar);
  korvane::ReadArchiveString(ar, m_nameId);
  KcAxisFactory* factory = nullptr;
  ar >> factory;
  Drop(m_axisDef);
  m_axisDef = factory;
}

// ------------------------------------------------------ create connection

void KcStmtCreateConnection::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_objectId", m_objectId);
  archive.Store("m_fromPtId", m_fromPtId);
  archive.Store("m_toPtId", m_toPtId);
}

// The ends are checked in turn: when the from point is missing, the to point is neither looked up
// nor reported. The to point creates the link and receives the from point as an argument, so
// swapping the two changes which object does the work.
void KcStmtCreateConnection::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  auto* from = dynamic_cast<KcConnectionPointObj*>(ctx->GetGlyph(m_fromPtId));
  if (from == nullptr) {
    ctx->ReportMissingObject(m_fromPtId);
    return;
  }
  auto* to = dynamic_cast<KcConnectionPointObj*>(ctx->GetGlyph(m_toPtId));
  if (to == nullptr) {
    ctx->ReportMissingObject(m_toPtId);
    return;
  }
  // A null link is accepted quietly and leaves the id unregistered.
  if (KcLinkObj* link = to->CreateLink(ctx, from)) Register(ctx, m_objectId, link);
}

void KcStmtCreateConnection::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteVersion(ar);
    ar << m_objectId << m_fromPtId << m_toPtId;
    return;
  }
  ReadVersion(ar);
  korvane::ReadArchiveString(ar, m_objectId);
  korvane::ReadArchiveString(ar, m_fromPtId);
  korvane::ReadArchiveString(ar, m_toPtId);
}

// --------------------------------------------------------- create control

KcStmtCreateControl::KcStmtCreateControl(const CString& objectId, KeControlType type)
    : m_objectId(objectId), m_factory(new KcBuiltInCtrlFactory(type)) {}

// Adds a reference to the caller's factory. The constructor that takes a control type needs no
// Hold, since it keeps the reference of the factory it creates.
KcStmtCreateControl::KcStmtCreateControl(const CString& objectId, KcControlFactory* factory)
    : m_objectId(objectId), m_factory(factory) {
  Hold(m_factory);
}

KcStmtCreateControl::KcStmtCreateControl(const KcStmtCreateControl& other)
    : KcAxlStmt(other), m_objectId(other.m_objectId), m_factory(other.m_factory) {
  Hold(m_factory);
}

KcStmtCreateControl::~KcStmtCreateControl() { Drop(m_factory); }

void KcStmtCreateControl::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_objectId", m_objectId);
  archive.Store("m_factory", static_cast<const KcXMLizer*>(m_factory));
}

void KcStmtCreateControl::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr || m_factory == nullptr) return;
  // The id is passed to the factory as well as to the context, so the control can know its name
  // from the start.
  if (KcControlObj* control = m_factory->CreateControl(m_objectId, ctx->GetCanvas()))
    Register(ctx, m_objectId, control);
}

void KcStmtCreateControl::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteVersion(ar);
    ar << m_objectId << static_cast<const KcControlFactory*>(m_factory);
    return;
  }
  ReadVersion(ar);
  korvane::ReadArchiveString(ar, m_objectId);
  KcControlFactory* factory = nullptr;
  ar >> factory;
  Drop(m_factory);
  m_factory = factory;
}

// ------------------------------------------------- objects from factories

template <class Factory, KcAxlStmt::KeAxlStmtType Type>
TStmtCreateFromFactory<Factory, Type>::TStmtCreateFromFactory(const CString& objectId, Factory* factory)
    : m_objectId(objectId), m_factory(factory) {
  // The caller keeps its own reference, and this one is dropped in the destructor.
  Hold(m_factory);
}

template <class Factory, KcAxlStmt::KeAxlStmtType Type>
TStmtCreateFromFactory<Factory, Type>::TStmtCreateFromFactory(const TStmtCreateFromFactory& other)
    : KcAxlStmt(other), m_objectId(other.m_objectId), m_factory(other.m_factory) {
  Hold(m_factory);
}

template <class Factory, KcAxlStmt::KeAxlStmtType Type>
TStmtCreateFromFactory<Factory, Type>::~TStmtCreateFromFactory() {
  Drop(m_factory);
}

template <class Factory, KcAxlStmt::KeAxlStmtType Type>
void TStmtCreateFromFactory<Factory, Type>::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_objectId", m_objectId);
  archive.Store("m_factory", static_cast<const KcXMLizer*>(m_factory));
}

template <class Factory, KcAxlStmt::KeAxlStmtType Type>
void TStmtCreateFromFactory<Factory, Type>::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteVersion(ar);
    ar << m_objectId << m_factory;
    return;
  }
  ReadVersion(ar);
  korvane::ReadArchiveString(ar, m_objectId);
  Factory* factory = nullptr;
  ar >> factory;
  // The old factory is dropped only after the new one has been read, so an exception while reading
  // leaves the statement usable.
  Drop(m_factory);
  m_factory = factory;
}

// The template's members are defined in this source file, so each pairing used elsewhere needs an
// explicit instantiation here or it will not link.
template class TStmtCreateFromFactory<KcLocatorFactory, KcAxlStmt::CreateLocator>;
template class TStmtCreateFromFactory<KcInfoObjFactory, KcAxlStmt::CreateInfoObj>;

KcStmtCreateLocator::KcStmtCreateLocator(const CString& objectId, KeLocatorType type) {
  m_objectId = objectId;
  // The factory is new and already carries one reference. The constructor taking a factory would
  // add a second through Hold, so Adopt is used instead.
  Adopt(new KcBuiltInDLFactory(type));
}

// Makes the locator and adds it to the context. A null result raises the memory exception here,
// while the info object statement just returns.
void KcStmtCreateLocator::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr || m_factory == nullptr) return;
  KcLocator* locator = m_factory->CreateLocator(ctx->GetCanvas());
  if (locator == nullptr) AfxThrowMemoryException();
  // AddLocator is not given the id, so the name must be set before the locator is added.
  locator->SetName(m_objectId);
  ctx->AddLocator(locator);
  // A drawing locator is also a glyph. Registering it under its id is what lets Layout, here and
  // in the locator graph statement, find it again.
  if (auto* drawing = dynamic_cast<KcDrawingLocator*>(locator)) ctx->PutGlyph(m_objectId, drawing);
  locator->Release();
}

void KcStmtCreateLocator::Layout(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  if (auto* drawing = dynamic_cast<KcDrawingLocator*>(ctx->GetGlyph(m_objectId))) ctx->AddLocator(drawing);
}

KcStmtCreateInfoObj::KcStmtCreateInfoObj(const CString& objectId,
                                         KcBuiltInInfoObjFactory::KeInfoObjType type) {
  m_objectId = objectId;
  Adopt(new KcBuiltInInfoObjFactory(type));
}

void KcStmtCreateInfoObj::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr || m_factory == nullptr) return;
  KcInfoObj* info = m_factory->CreateInfoObj(ctx->GetCanvas());
  if (info == nullptr) return;
  // SetInfoObj receives no id either, so the name set here has to carry it for the completing
  // statement's lookup.
  info->SetName(m_objectId);
  // The info object stays set in the context until KcStmtCompleteInfoObj clears it.
  ctx->SetInfoObj(info);
  info->Release();
}

// --------------------------------------------------------- locator graphs

void KcStmtCreateLocatorGraph::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_resultId", m_resultId);
  archive.Store("m_locatorId", m_locatorId);
}

// A missing locator is reported, but the graph is still made, with a null locator, and registered,
// so later statements can find the result id.
void KcStmtCreateLocatorGraph::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  auto* locator = dynamic_cast<KcDrawingLocator*>(ctx->GetLocator(m_locatorId));
  if (locator == nullptr) ctx->ReportMissingObject(m_locatorId);
  auto* graph = new KcLocatorGraphObj(ctx->GetCanvas(), locator);
  // The graph owns the locator's layout from now on.
  if (locator != nullptr) ctx->RemoveLocator(locator);
  ctx->PutGlyph(m_resultId, graph);
  ctx->AddGraph(m_resultId, graph);
  graph->Release();
}

void KcStmtCreateLocatorGraph::Layout(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  // Undoes the AddLocator that the locator's own statement does in its Layout, so this has to run
  // after that one. The lookup goes through the glyphs, where drawing locators are registered too.
  if (auto* locator = dynamic_cast<KcDrawingLocator*>(ctx->GetGlyph(m_locatorId))) ctx->RemoveLocator(locator);
  if (auto* graph = dynamic_cast<KcGraphObj*>(ctx->GetGlyph(m_resultId))) ctx->AddGraph(m_resultId, graph);
}

void KcStmtCreateLocatorGraph::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteVersion(ar);
    ar << m_resultId << m_locatorId;
    return;
  }
  ReadVersion(ar);
  korvane::ReadArchiveString(ar, m_resultId);
  korvane::ReadArchiveString(ar, m_locatorId);
}

// ------------------------------------------------------------------ graphs

void KcStmtInitGraph::StoreXML(KcXMLArchive& archive) const { archive.Store("m_graphId", m_graphId); }

// Opens a graph for the statements that follow. An unknown id returns before the push, so the
// execution stack is left alone.
void KcStmtInitGraph::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  KcGraphObj* graph = ctx->GetGraph(m_graphId);
  if (graph == nullptr) return;
  graph->InitContext(ctx);
  ctx->PushExecutionObj();
}

void KcStmtInitGraph::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteVersion(ar);
    ar << m_graphId;
    return;
  }
  ReadVersion(ar);
  korvane::ReadArchiveString(ar, m_graphId);
}

// Closes the graph opened by KcStmtInitGraph. The execution object is popped only when a graph was
// popped, to match the push that is made only when a graph was found.
void KcStmtCompleteGraph::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  KcGraphObj* graph = ctx->PopGraph();
  if (graph == nullptr) return;
  ctx->PopExecutionObj();
  // The list is owned here and deleted on return, after CompleteGraph has run. The graph gets a
  // plain pointer, set before completion so that the data sets are there when it runs.
  std::unique_ptr<KcDataObjDLP> dataSets(ctx->ReleaseDataSets());
  graph->SetDataSets(dataSets.get());
  graph->CompleteGraph();
}

void KcStmtCompleteGraph::Serialize(CArchive& ar) {
  // There are no fields to store, but the version word is still written and checked, so the record
  // is not empty.
  if (ar.IsStoring())
    WriteVersion(ar);
  else
    ReadVersion(ar);
}

void KcStmtCompleteInfoObj::StoreXML(KcXMLArchive& archive) const { archive.Store("m_objectId", m_objectId); }

// Hands the finished info object to the active locator, if there is one, and then clears it from
// the context in either case. When the id finds nothing, the context is left as it was.
void KcStmtCompleteInfoObj::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  KcInfoObj* info = ctx->GetInfoObj(m_objectId);
  if (info == nullptr) return;
  if (KcLocator* locator = ctx->GetActiveLocator()) locator->OnNewInfoObj(info, ctx);
  // Cleared last, because info is used above without a reference of its own and the context may
  // hold the one that keeps it alive.
  ctx->SetInfoObj(nullptr);
}

void KcStmtCompleteInfoObj::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteVersion(ar);
    ar << m_objectId;
    return;
  }
  ReadVersion(ar);
  korvane::ReadArchiveString(ar, m_objectId);
}
