// KcConnectionPointNode (class 43): a connection point, a spot on a shape
// that links attach to (kind 23), or a connector, a link drawn between the
// two objects it names (24 straight, 25 right-angle, 26 curved). The kind
// is the glyph type of the run-time connection-point object, which is made
// as a composite of the node's children. A connector names its ends in two
// string properties; an end that names nothing in the scene gets a simple
// connection point made for it while the connector compiles, named "_From"
// or "_To" and the connector's object name ("_Link" and the object name is
// reserved too). The end point is where the connector starts; its location
// is where it ends.
//
//   kind   location  from name  to name  attach points (from, to)
//   23     1
//   24     1         7          8
//   25     1         9          10       2, 3
//   26     1         8          9        2, 3
//
// Record: the group record, u16 0x0103, u32 kind, the end point. 0x0100 (a
// straight connector's percentage under 5), 0x0101 (no end point: the
// location plus (-2, 2)) and 0x0102 (flat pen properties) are read too.
#pragma once

#include "client/korbench/nodes/groups/group_node.h"
#include "gpk/canvas/world_geometry.h"

class CDWordArray;

class KcConnectionPointNode : public KcGroupNode {
 public:
  explicit KcConnectionPointNode(UINT kind = 23);
  // The kind, end point and generated flag, and copies of the children.
  KcConnectionPointNode(const KcConnectionPointNode& other) = default;
  // The properties, copies of the children, the kind and the end point;
  // the generated flag stays.
  KcConnectionPointNode& operator=(const KcConnectionPointNode& other);

  void Serialize(CArchive& ar) override;
  // In a scene the end names are offered and the location not; in a data
  // set's template the other way round.
  bool GetPropertyInterfaces(const CString& prefix, KcPropertyInterfaceDLP* interfaces) override;
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  // The glyph type's name of the kind.
  CString GetClassName() const override;
  KcDrawingNode* Clone() const override { return new KcConnectionPointNode(*this); }
  // Shapes, and only into a connector.
  bool CanAddChild(KcDrawingNode* node) const override;
  bool CanContain(KcDrawingNode* node) const override { return node != nullptr && CanAddChild(node); }
  bool InsertChild(KcDrawingNode* node, KcDrawingNode* before) override;
  bool AcceptsContent(UINT kind) const override { return kind == 1043 && m_kind != 23; }
  bool KeepsWhenEmptied() const override { return true; }
  // The object name, then "_From", "_To" and "_Link" with it.
  void AppendName(CStringArray& names) const override;
  // Any of the four names, case ignored.
  bool MatchesName(const CString& name) const override;
  // Kind 23: run mode as a composite, design mode as its marker. A
  // connector whose ends name nothing in its level compiles a working copy
  // with generated ends (see connection_point_node.cpp).
  bool Compile(KcCompileSceneContext* context) override;
  bool CreateStatement(KcCompileSceneContext*) override { return false; }
  bool IsSelectable() const override { return true; }
  void CreateGrips(KcGripView* view, KcGripDLP* grips, KcGlyph* glyph) override;

  int GetLocationInfos(KcPropertyInfoDLP* infos) override;
  // The end point moves by the change of the location, which becomes
  // (x, y).
  bool SetLocation(const KcDimension& x, const KcDimension& y) override;
  bool CanMoveStartPoint() const override { return IsConnector(); }
  bool CanMoveEndPoint() const override { return IsConnector(); }
  // The start is the end point, the end the location (connectors only).
  bool GetStartPoint(KcWPoint* point) override;
  bool GetEndPoint(KcWPoint* point) override;
  bool SetStartPoint(const KcWPoint& point) override;
  bool SetEndPoint(const KcWPoint& point) override;

  UINT GetKind() const { return m_kind; }
  bool IsConnector() const { return m_kind >= 24 && m_kind <= 26; }
  const KcWPoint& GetConnectorEndPoint() const { return m_endPoint; }
  // Appends the ids of the location properties; how many.
  int GetLocationIds(CDWordArray& ids) const;
  // The end-name property ids of the kind; false for a kind without.
  bool GetFromNameId(LONG* id) const;
  bool GetToNameId(LONG* id) const;
  // The text becomes the property's value and default.
  bool SetFromName(const CString& name);
  bool SetToName(const CString& name);
  // The end's name when its value is a constant text (evaluated at design
  // time); `resolved` false for a formula, another value or a failed
  // evaluation (the name is then empty). False when the kind has no such
  // property or the node has none.
  bool GetFromName(CString* name, bool* resolved);
  bool GetToName(CString* name, bool* resolved);
  // The attach-point ids of kinds 25 and 26: 2 (from) and 3 (to).
  bool GetFromAttachId(LONG* id) const;
  bool GetToAttachId(LONG* id) const;
  bool SetFromAttachPoint(int attach);
  bool SetToAttachPoint(int attach);

 protected:
  // The run-time object is a composite of the kind's glyph type.
  int GetCompositeKind() const override { return static_cast<int>(m_kind); }

 private:
  bool SetEndName(bool from, const CString& name);
  bool GetEndName(bool from, CString* name, bool* resolved);
  // Whether the end needs a generated connection point in this compile.
  bool NeedsGeneratedEnd(bool from, bool runMode, const KcDrawingNodeDLP& levelNodes);
  bool CompileGeneratedEnd(KcCompileSceneContext* context, const CString& name, const KcWPoint& point);
  bool CompileComposite(KcCompileSceneContext* context);

  UINT m_kind;
  KcWPoint m_endPoint{-2, 2};
  bool m_generated = false;
};
