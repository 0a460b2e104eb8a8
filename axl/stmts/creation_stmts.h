// Graphic creation statements: they make the visible objects of a scene
// while a create method runs (graphic objects and composites, axes, links
// between connection points, controls, rectangle graphs), register each in
// the context under the statement's id, open and close a graph, complete an
// info object and align two objects. The layout pass only re-enters objects
// the context already holds into the tables that layout needs (graphs,
// connection points); it creates nothing.
//
// Records (after the statement's type word; every other version raises the
// user exception):
//   Align            256: 16-bit kind, fixed id, moving id, 8-bit valid flag
//   CreateGraphic    256: object id, glyph factory
//   CreateComposite  257 (256 read): result id, id list, from 257 the glyph
//                    factory (256: a composite-object factory)
//   CreateRectGraph  256: result id, boundary id, axis-id list, locators
//   CreateAxis       256: name id, axis factory
//   CreateConnection 256: link id, from id, to id
//   CreateLocator    256: object id, locator factory
//   CreateLocatorGraph 256: result id, locator id
//   CreateInfoObj    256: object id, info-object factory
//   CreateControl    256: object id, control factory
//   InitGraph        256: graph id
//   CompleteGraph    256
//   CompleteInfoObj  256: object id
#pragma once

#include <vector>

#include "axl/controls/control_factory.h"
#include "axl/stmts/axl_stmt.h"
#include "axl/world/axis_factory.h"
#include "axl/world/glyph_factory.h"
#include "datapak/string_list.h"
#include "gpk/axes/locator.h"
#include "gpk/axes/locator_factory.h"
#include "gpk/links/info_obj_factory.h"

class KcStmtAlign : public KcAxlStmt {
 public:
  enum KeAlignType : int { CC = 0, TT = 1, BB = 2, LL = 3, RR = 4, TB = 5, BT = 6, RL = 7, LR = 8 };
  static const char* const m_AlignKind_ENUM_strings[9];

  KcStmtAlign() = default;
  KcStmtAlign(KeAlignType kind, const CString& fixedId, const CString& movingId)
      : m_op(kind), m_fixedObjectId(fixedId), m_movingObjectId(movingId), m_validOp(true) {}
  // The keyword names the kind without regard to case; an unknown one gives
  // CC and an invalid operation.
  KcStmtAlign(const CString& keyword, const CString& fixedId, const CString& movingId);

  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return Align; }
  KcAxlStmt* Clone() const override { return new KcStmtAlign(*this); }
  // Moves the moving object against the fixed one; reports a missing one.
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext* ctx) override { Perform(ctx); }
  void Serialize(CArchive& ar) override;

  KeAlignType GetAlignType() const { return m_op; }
  bool IsValidOp() const { return m_validOp; }
  // The kind of the keyword, or -1.
  static int LookupAlignKind_ENUM(const CString& keyword);

 private:
  KeAlignType m_op = CC;
  CString m_fixedObjectId;
  CString m_movingObjectId;
  bool m_validOp = false;
};

class KcStmtCreateGraphic : public KcAxlStmt {
 public:
  KcStmtCreateGraphic() = default;
  KcStmtCreateGraphic(const CString& objectId, KeGlyphType type);
  // Takes a reference to the factory.
  KcStmtCreateGraphic(const CString& objectId, KcGraphicFactory* factory);
  KcStmtCreateGraphic(const KcStmtCreateGraphic& other);
  KcStmtCreateGraphic& operator=(const KcStmtCreateGraphic&) = delete;
  ~KcStmtCreateGraphic() override;

  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return FirstCreationStmt; }
  KcAxlStmt* Clone() const override { return new KcStmtCreateGraphic(*this); }
  void Perform(KcAxlContext* ctx) override;
  // Re-enters a connection point.
  void Layout(KcAxlContext* ctx) override;
  // Nothing to do: the object is made (a connection point would be among
  // the method's points, which the method's pass refuses).
  bool FollowTransforms(KcAxlContext* ctx) override;
  void Serialize(CArchive& ar) override;

  KcGlyphFactory* GetFactory() const { return m_factory; }
  const CString& GetObjectId() const { return m_objectId; }

 private:
  CString m_objectId;
  KcGlyphFactory* m_factory = nullptr;
};

class KcStmtCreateComposite : public KcAxlStmt {
 public:
  KcStmtCreateComposite();
  // Adopts the id list (its strings up to the first null; the list and its
  // strings are freed).
  KcStmtCreateComposite(const CString& resultId, KcStringDLP* objectIds, KeGlyphType type);
  // Takes the ids as they stand: a level's composite names every node of the
  // level, so its ids live in one array rather than a string each.
  KcStmtCreateComposite(const CString& resultId, std::vector<CString>&& objectIds, KeGlyphType type);
  KcStmtCreateComposite(const KcStmtCreateComposite& other);
  KcStmtCreateComposite& operator=(const KcStmtCreateComposite&) = delete;
  ~KcStmtCreateComposite() override;

  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return CreateComposite; }
  KcAxlStmt* Clone() const override { return new KcStmtCreateComposite(*this); }
  // Gathers the parts and links by id (reporting missing ones), makes the
  // composite and registers it.
  void Perform(KcAxlContext* ctx) override;
  // Recomputes the box; re-enters a connection point or a graph.
  void Layout(KcAxlContext* ctx) override;
  // Recomputes the box of a plain composite (false for a graph or another
  // kind of glyph, which the layout pass enters in the context).
  bool FollowTransforms(KcAxlContext* ctx) override;
  void Serialize(CArchive& ar) override;

  const std::vector<CString>& GetObjectIds() const { return m_objectIds; }
  KcGlyphFactory* GetFactory() const { return m_factory; }

 private:
  CString m_resultId;
  std::vector<CString> m_objectIds;
  KcGlyphFactory* m_factory = nullptr;
};

class KcStmtCreateRectGraph : public KcAxlStmt {
 public:
  KcStmtCreateRectGraph();
  // Adopts both lists.
  KcStmtCreateRectGraph(const CString& resultId, const CString& boundaryId, KcStringDLP* axisIds,
                        KcLocatorDLP* locators);
  KcStmtCreateRectGraph(const KcStmtCreateRectGraph& other);
  KcStmtCreateRectGraph& operator=(const KcStmtCreateRectGraph&) = delete;
  ~KcStmtCreateRectGraph() override;

  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return CreateRectGraph; }
  KcAxlStmt* Clone() const override { return new KcStmtCreateRectGraph(*this); }
  void Perform(KcAxlContext* ctx) override;
  // Re-enters the graph.
  void Layout(KcAxlContext* ctx) override;
  void Serialize(CArchive& ar) override;

  const CString& GetBoundaryId() const { return m_boundaryId; }
  const KcStringDLP* GetAxisIds() const { return m_axisIds; }
  const KcLocatorDLP* GetLocators() const { return m_locators; }

 private:
  CString m_resultId;
  CString m_boundaryId;
  KcStringDLP* m_axisIds;
  KcLocatorDLP* m_locators;
};

class KcStmtCreateAxis : public KcAxlStmt {
 public:
  KcStmtCreateAxis() = default;
  // Upper-cases the name and keeps a clone of the factory named so.
  KcStmtCreateAxis(const CString& name, const KcAxisFactory* factory);
  KcStmtCreateAxis(const KcStmtCreateAxis& other);
  KcStmtCreateAxis& operator=(const KcStmtCreateAxis&) = delete;
  ~KcStmtCreateAxis() override;

  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return CreateAxis; }
  KcAxlStmt* Clone() const override { return new KcStmtCreateAxis(*this); }
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext*) override {}
  void Serialize(CArchive& ar) override;

  KcAxisFactory* GetAxisFactory() const { return m_axisDef; }

 private:
  CString m_nameId;
  KcAxisFactory* m_axisDef = nullptr;
};

class KcStmtCreateConnection : public KcAxlStmt {
 public:
  KcStmtCreateConnection() = default;
  KcStmtCreateConnection(const CString& objectId, const CString& fromPtId, const CString& toPtId)
      : m_objectId(objectId), m_fromPtId(fromPtId), m_toPtId(toPtId) {}

  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return CreateConnection; }
  KcAxlStmt* Clone() const override { return new KcStmtCreateConnection(*this); }
  // The to point links itself with the from point; a missing point is
  // reported.
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext*) override {}
  void Serialize(CArchive& ar) override;

 private:
  CString m_objectId;
  CString m_fromPtId;
  CString m_toPtId;
};

// What the statements that make one object from a shared factory have in
// common: the object id, the factory (one reference), the record (version
// 256, the id, the factory) and the XML members.
template <class Factory, KcAxlStmt::KeAxlStmtType Type>
class TStmtCreateFromFactory : public KcAxlStmt {
 public:
  TStmtCreateFromFactory() = default;
  // Takes a reference to the factory.
  TStmtCreateFromFactory(const CString& objectId, Factory* factory);
  TStmtCreateFromFactory(const TStmtCreateFromFactory& other);
  TStmtCreateFromFactory& operator=(const TStmtCreateFromFactory&) = delete;
  ~TStmtCreateFromFactory() override;

  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return Type; }
  void Serialize(CArchive& ar) override;

  Factory* GetFactory() const { return m_factory; }

 protected:
  // Adopts the creation reference of a new factory.
  void Adopt(Factory* factory) { m_factory = factory; }

  CString m_objectId;
  Factory* m_factory = nullptr;
};

class KcStmtCreateLocator : public TStmtCreateFromFactory<KcLocatorFactory, KcAxlStmt::CreateLocator> {
 public:
  KcStmtCreateLocator() = default;
  // A built-in factory of the type.
  KcStmtCreateLocator(const CString& objectId, KeLocatorType type);
  KcStmtCreateLocator(const CString& objectId, KcLocatorFactory* factory)
      : TStmtCreateFromFactory(objectId, factory) {}

  KcAxlStmt* Clone() const override { return new KcStmtCreateLocator(*this); }
  // Makes the locator on the canvas (none raises the memory exception),
  // names it, adds it to the context's locators and registers a drawing
  // locator's glyph under the id.
  void Perform(KcAxlContext* ctx) override;
  // Re-enters a drawing locator among the context's locators.
  void Layout(KcAxlContext* ctx) override;
};

class KcStmtCreateInfoObj : public TStmtCreateFromFactory<KcInfoObjFactory, KcAxlStmt::CreateInfoObj> {
 public:
  KcStmtCreateInfoObj() = default;
  // A built-in factory of the type.
  KcStmtCreateInfoObj(const CString& objectId, KcBuiltInInfoObjFactory::KeInfoObjType type);
  KcStmtCreateInfoObj(const CString& objectId, KcInfoObjFactory* factory)
      : TStmtCreateFromFactory(objectId, factory) {}

  KcAxlStmt* Clone() const override { return new KcStmtCreateInfoObj(*this); }
  // Makes the info object, names it and makes it the context's current one.
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext*) override {}
};

class KcStmtCreateLocatorGraph : public KcAxlStmt {
 public:
  KcStmtCreateLocatorGraph() = default;
  KcStmtCreateLocatorGraph(const CString& resultId, const CString& locatorId)
      : m_resultId(resultId), m_locatorId(locatorId) {}

  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return CreateLocatorGraph; }
  KcAxlStmt* Clone() const override { return new KcStmtCreateLocatorGraph(*this); }
  // Makes a graph laid out by the drawing locator of the id (a missing one
  // is reported and the graph made without), which leaves the context's
  // locators, and registers the graph.
  void Perform(KcAxlContext* ctx) override;
  // Takes the locator out of the context's locators; re-enters the graph.
  void Layout(KcAxlContext* ctx) override;
  void Serialize(CArchive& ar) override;

 private:
  CString m_resultId;
  CString m_locatorId;
};

class KcStmtCreateControl : public KcAxlStmt {
 public:
  KcStmtCreateControl() = default;
  KcStmtCreateControl(const CString& objectId, KeControlType type);
  // Takes a reference to the factory.
  KcStmtCreateControl(const CString& objectId, KcControlFactory* factory);
  KcStmtCreateControl(const KcStmtCreateControl& other);
  KcStmtCreateControl& operator=(const KcStmtCreateControl&) = delete;
  ~KcStmtCreateControl() override;

  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return CreateControl; }
  KcAxlStmt* Clone() const override { return new KcStmtCreateControl(*this); }
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext*) override {}
  void Serialize(CArchive& ar) override;

  KcControlFactory* GetFactory() const { return m_factory; }

 private:
  CString m_objectId;
  KcControlFactory* m_factory = nullptr;
};

class KcStmtInitGraph : public KcAxlStmt {
 public:
  KcStmtInitGraph() = default;
  explicit KcStmtInitGraph(const CString& graphId) : m_graphId(graphId) {}

  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return InitGraph; }
  KcAxlStmt* Clone() const override { return new KcStmtInitGraph(*this); }
  // Makes the graph of the dictionary active and saves the execution object.
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext* ctx) override { Perform(ctx); }
  void Serialize(CArchive& ar) override;

 private:
  CString m_graphId;
};

class KcStmtCompleteGraph : public KcAxlStmt {
 public:
  KeAxlStmtType GetType() const override { return CompleteGraph; }
  KcAxlStmt* Clone() const override { return new KcStmtCompleteGraph(*this); }
  // Closes the active graph and hands it the data sets made since.
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext* ctx) override { Perform(ctx); }
  void Serialize(CArchive& ar) override;
};

class KcStmtCompleteInfoObj : public KcAxlStmt {
 public:
  KcStmtCompleteInfoObj() = default;
  explicit KcStmtCompleteInfoObj(const CString& objectId) : m_objectId(objectId) {}

  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return CompleteInfoObj; }
  KcAxlStmt* Clone() const override { return new KcStmtCompleteInfoObj(*this); }
  // Tells the active locator of the current info object and clears it.
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext*) override {}
  void Serialize(CArchive& ar) override;

 private:
  CString m_objectId;
};
