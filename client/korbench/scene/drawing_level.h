// KcDrawingLevel: one level of detail of a scene, a design object that holds
// the top-level nodes of the level, the axis-locator map that places each
// of them under a pair of axes, the compiled name and the design canvas's
// scroll ranges. Its name is not stored: it is string 17162 ("Level%d")
// with the level's position in its scene, counted from 1 (1 without a
// scene, 0 when its scene does not list it). The document and owner of a
// level are its scene's; setting them hands them to every child.
//
// Every top-level child stands in exactly one axis entry; an entry that
// loses its last node goes. The level keeps names unique on insertion and
// compiles to one composite: in run mode every child under its entry's
// active locator, in design mode the children of one axis pair. The names
// of its nodes at any depth are filed in an index kept with the level (see
// node_name_index.h), and its children and each entry's nodes know their
// positions (indexed_node_list.h): inserting, finding, renaming and
// numbering never walk every node.
//
// Level record, after the design-object record: u16 0x0101 (0x0100 read:
// no map, every child axis-less), the compiled name, the two scroll ranges,
// the children (node list), the axis-locator map. Level list: u16 0x0100,
// u32 count, per level u16 0 and the level record.
#pragma once

#include "client/korbench/nodes/indexed_node_list.h"
#include "client/korbench/nodes/node_name_index.h"
#include "client/korbench/scene/axis_locator_map.h"
#include "gpk/canvas/world_range.h"

class COleDataObject;
class KcCompileSceneContext;
class KcDrawing;
class KcGroupNode;
class KcShapeNodeFactory;

class KcDrawingLevel : public KcPropertyBag {
 public:
  explicit KcDrawingLevel(KcDrawing* drawing = nullptr);
  KcDrawingLevel(const KcDrawingLevel&) = delete;
  KcDrawingLevel& operator=(const KcDrawingLevel&) = delete;

  CString GetName() const override;
  bool ValidateProperty(KcProperty*, KcPropertyValue*) override { return true; }
  void Serialize(CArchive& ar) override;
  // Pushes itself, visits itself and, when that answered true, lets its
  // scene's scene-level nodes and then its own children accept the
  // visitor, stopping at the first false; pops itself.
  bool Accept(KcDrawingVisitor* visitor) override;
  void SetDocument(KcProjectDoc* document) override;
  KcProjectDoc* GetDocument() const override;
  void SetOwner(KcPropertyBag* owner) override;
  KcPropertyBag* GetOwner() const override;
  // A child by name (as stored, case ignored, no descent).
  KcPropertyBag* FindChild(const CString& name) const override;
  bool GetPropertyInterfaces(const CString&, KcPropertyInterfaceDLP*) override { return false; }
  // A level has no properties.
  bool FillPropertyInfos(KcPropertyInfoDLP*) override { return false; }

  KcDrawing* GetDrawing() const { return m_drawing; }
  void SetDrawing(KcDrawing* drawing) { m_drawing = drawing; }
  const KcDrawingNodeDLP& GetChildren() const { return m_children; }
  // Whether the node is a top-level child, in one look-up.
  bool HasChild(const KcDrawingNode* node) const { return m_children.Contains(node); }
  // The first node of the level at any depth (its children, and through
  // groups every node below them) whose name, or object name, equals the
  // text without regard to case, as KcDrawingNodeDLP::FindByProperty over
  // the children finds it; through the name index.
  KcDrawingNode* FindNode(const CString& text, bool useObjectName) const { return m_names.Find(text, useObjectName); }
  const KcNodeNameIndex& GetNameIndex() const { return m_names; }
  KcAxisLocatorMapDLP& GetAxisMap() { return m_axisMap; }
  CString GetCompiledName() const { return m_compiledName; }
  // The composite the last successful compile (in either mode) made.
  CString GetLastCompositeName() const { return m_lastCompositeName; }
  const KcWRange& GetHorzScrollRange() const { return m_horzRange; }
  const KcWRange& GetVertScrollRange() const { return m_vertRange; }
  bool SetHorzScrollRange(const KcWRange& range);
  bool SetVertScrollRange(const KcWRange& range);
  bool AreScrollRangesSet() const { return m_rangesSet; }
  void SetScrollRangesSet(bool set) { m_rangesSet = set; }

  // A new level for the scene that copies this one; null when the copy
  // fails.
  KcDrawingLevel* Clone(KcDrawing* drawing) const;
  // The other level's properties, compiled name, ranges, clones of its
  // children and copies of its entries re-bound to the clones.
  bool CopyFrom(const KcDrawingLevel* other);
  // The other's compiled name and properties; the affected scenes are
  // marked. False when the properties cannot be copied.
  bool AssignFrom(const KcDrawingLevel* other);
  // No properties, ranges (0, 0), no children, no entries.
  void Clear();
  // The level's scene's interfaces first when asked, then each child's
  // (empty prefix); false at the first refusal.
  bool CollectPropertyInterfaces(KcPropertyInterfaceDLP* interfaces, bool withDrawing);

  // Appends the node under the entry of the axes (made when missing; the
  // entry without axes when none are given), naming it as InsertNode does.
  bool AddNode(KcDrawingNode* node, KcDrawingNode* xAxis = nullptr, KcDrawingNode* yAxis = nullptr,
               bool keepNames = true);
  // Inserts the node before `before` (at the end without it) under the
  // entry, which must be one of the map's. With keepNames false every
  // node of the subtree is numbered; with true only names a node of the
  // level has already change. False for null, a node already here, or a
  // foreign entry.
  bool InsertNode(KcDrawingNode* node, KcDrawingNode* before, KcAxisLocatorMap* entry, bool keepNames);
  // The factory's node for the level, given the document (a reference for
  // the caller); null, after message 12001 when memory ran out, without one.
  KcDrawingNode* MakeFactoryNode(KcProjectDoc* document, KcShapeNodeFactory* factory);
  // A node of the factory for this level, given the document and added
  // under the axes with every name numbered; the level holds it. Null when
  // the factory makes none (memory exhaustion shows 12001).
  KcDrawingNode* CreateNodeFromFactory(KcProjectDoc* document, KcShapeNodeFactory* factory, KcDrawingNode* xAxis,
                                       KcDrawingNode* yAxis);
  // Takes the node and the nodes that refer to it out of the level; an
  // entry left empty goes, with every entry of the same axes.
  bool DeleteNode(KcDrawingNode* node);
  // The first free name numbered from the base as nodes are: a base that
  // ends in digits is tried first, then its stem followed by 1, 2, ...
  // ("%" in the base is text). Taken: the names given (case ignored) and
  // the names of the level's nodes at any depth.
  void MakeNumberedName(CString& name, const CString& base, const CStringArray* takenNames) const;
  // Moves a child before `before` (to the end without it); false when it
  // already stands there. With `mark` the affected scenes recompile.
  bool MoveNode(KcDrawingNode* node, KcDrawingNode* before, bool mark);
  // Two nodes that stand in no group.
  bool CanLink(KcDrawingNode* from, KcDrawingNode* to) const;
  // A new straight shape link between them among the children (in no
  // entry); null when they cannot be linked.
  KcDrawingNode* CreateShapeLink(KcDrawingNode* from, KcDrawingNode* to);
  // At least two nodes of one entry, two of them shapes; the non-shapes
  // refer only to the set and nothing outside the set refers into it.
  bool CanGroup(const KcDrawingNodeDLP& nodes) const;
  // The nodes moved into the composite given (or a new one), which takes
  // the place of the last grouped shape; null when they cannot be grouped.
  KcGroupNode* GroupNodes(const KcDrawingNodeDLP& nodes, KcGroupNode* composite);
  // The group's children move into its entry and place, before it; the
  // group goes. The moved children are appended to `moved` when given.
  bool UngroupNode(KcGroupNode* group, KcDrawingNodeDLP* moved);
  // Every scene whose compile the level feeds (its scene and the scenes
  // whose templates enclose it) drops its cached method.
  void MarkAffectedDrawings();
  // Whether a walk of the level reaches the node.
  bool ContainsNode(KcDrawingNode* node);
  // Whether a walk of the level reaches the level (a data template's).
  bool ContainsLevel(KcDrawingLevel* level);
  // Appends once each sibling of the node (its group's children, or the
  // level's) that refers to it; without a list, whether there is one.
  bool FindReferencingNodes(KcDrawingNode* node, KcDrawingNodeDLP* nodes) const;
  // The child's subtree, inserted into the group, is named apart from the
  // rest of the level: a name with trailing digits that no other node has
  // stays; others are numbered from the name less its digits. False when
  // the child is not the group's or has no document.
  bool MakeSubtreeNamesUnique(KcGroupNode* group, KcDrawingNode* child);
  // The drawing data (of the data object, or of the clipboard) when it holds
  // design nodes that PasteNodes takes into the level.
  bool CanPasteFromClipboard(COleDataObject* dataObject, KcGroupNode* target = nullptr);
  // Pastes the design nodes of the drawing data into the level before
  // `before` (at the end without it), under the template's axes, through
  // the project's undoable insert: named apart by PasteNodes first. False
  // when nothing was pasted (read failures show 12001 or 17622; a level
  // without a project takes nothing). With a target group the nodes go
  // into that group.
  bool PasteFromClipboard(COleDataObject* dataObject, KcDrawingNode* before, KcGroupNode* target = nullptr);
  // The first X and the first Y cartesian axis the graph of the level's
  // data template names (chart axes left out); both null outside a graph's
  // template.
  void GetTemplateAxes(KcDrawingNode** xAxis, KcDrawingNode** yAxis);
  // The cartesian axes of the entry that holds the node (found by name,
  // so nodes in groups count), from the graph of the level's data
  // template. Both null for the entry without axes. False when no entry
  // holds the node, or its entry names axes and there is no graph.
  bool GetNodeAxes(KcDrawingNode* node, KcDrawingNode** xAxis, KcDrawingNode** yAxis);
  // Gives every top-level child the names (without white space) of the
  // template graph's axes its entry names: an X axis's as its X-axis name,
  // any other's as its Y-axis name. Used before an XML export.
  void SetChildAxisNames();
  // The navigable nodes of the axes' entry (made when missing), in level
  // order; with deep, the navigable nodes of each child's subtree outside
  // nested scenes. False when a walk fails.
  bool CollectAxisNodes(KcDrawingNode* xAxis, KcDrawingNode* yAxis, bool deep, KcDrawingNodeDLP* nodes);
  KcDrawingNode* GetFirstNavigableNode(KcDrawingNode* xAxis, KcDrawingNode* yAxis);
  KcDrawingNode* GetLastNavigableNode(KcDrawingNode* xAxis, KcDrawingNode* yAxis);
  // The node after (before) the given one in that order; the first (last)
  // without one; null at the end or for a node not in it.
  KcDrawingNode* GetNextNavigableNode(KcDrawingNode* xAxis, KcDrawingNode* yAxis, KcDrawingNode* node);
  KcDrawingNode* GetPreviousNavigableNode(KcDrawingNode* xAxis, KcDrawingNode* yAxis, KcDrawingNode* node);
  // Names pasted nodes (with their descendants) apart from the level's and
  // from each other: a name in use (upper-cased) or held by a later pasted
  // node is numbered from its name without trailing digits. Each top-level
  // node must then fit where it goes (a group's CanContain, or a shape
  // that is not a data node in the level); the first refusal shows 17635
  // and answers false. The accepted nodes are appended to `out`.
  bool PasteNodes(const KcDrawingNodeDLP& nodes, KcGroupNode* target, KcDrawingNodeDLP& out);
  // The count of the children under the entry of the axes (made when
  // missing), appending them when a list is given.
  int GetNodesOfAxes(KcDrawingNode* xAxis, KcDrawingNode* yAxis, KcDrawingNodeDLP* nodes);

  // Compiles the level into one composite (see drawing_level.cpp); a run
  // compile stores its name as the compiled name on success. In design mode the entry of
  // the axis pair is looked up without being made: a missing entry
  // compiles no child.
  bool Compile(KcCompileSceneContext* context, KcDrawingNode* xAxis, KcDrawingNode* yAxis);
  // The design compile of the axes named (by name).
  bool CompileAxes(KcCompileSceneContext* context, const CStringArray& axisNames);

 protected:
  ~KcDrawingLevel() override;

 private:
  bool CompileEntry(KcCompileSceneContext* context, KcAxisLocatorMap* entry);
  // Children that no entry holds join the axis-less entry.
  void PlaceUnplacedChildren();
  // The design nodes of the drawing data, named by PasteNodes for the
  // level, in `accepted`. Read failures show 12001 or 17622; false when
  // nothing is accepted.
  bool ReadClipboardNodes(COleDataObject* dataObject, KcDrawingNodeDLP& accepted, KcGroupNode* target);
  // The cartesian axes the graph of the level's data template names, in
  // its order; the graph, or null outside a graph's template.
  KcGroupNode* CollectTemplateAxes(KcDrawingNodeDLP* axes);

  KcDrawing* m_drawing;
  CString m_compiledName;
  CString m_lastCompositeName;
  KcWRange m_horzRange{0, 0};
  KcWRange m_vertRange{0, 0};
  KcIndexedNodeDLP m_children;
  // Every node of the level's tree by name.
  KcNodeNameIndex m_names{this, m_children};
  KcAxisLocatorMapDLP m_axisMap;
  bool m_rangesSet = false;
};

class KcDrawingLevelDLP : public TRefPtrList<KcDrawingLevel> {
 public:
  // The level-list record; read levels have no scene yet.
  void Serialize(CArchive& ar);
};
