// KcDrawingNode: the base of every node in the design tree of a scene
// (shapes, groups, graphs, links and the non-visual logic nodes). It adds
// to the design object its name, the project document whose scenes hold
// it, the owner (the level, scene or group that holds it) and the
// enclosing group, the name property ("Name", dispatch id -1), the record
// and the hooks every node class fills: its class number, its compile, its
// clone and the re-binding of the nodes it refers to by name.
// KcDrawingNodeDLP is the list of nodes that levels, groups and scenes
// hold, one reference each, with its record and the list operations the
// levels, groups and the compiler share.
#pragma once

#include "client/korbench/props/property_bag.h"

class CStringArray;
class KcAxlStmt;
class KcCGMethod;
class KcCompileSceneContext;
class KcGlyph;
class KcGripDLP;
class KcGripView;
class KcDrawing;
class KcDrawingLevel;
class KcDrawingNodeClass;
class KcDrawingNodeDLP;
class KcGroupNode;
class KcNodeNameIndex;
class KcStmtCreateComposite;

class KcDrawingNode : public KcPropertyBag {
 public:
  // Named by the string of the default-name id; unnamed with 0.
  explicit KcDrawingNode(UINT defaultNameId = 0);
  // The bag, the document and the owner of the other, then its name; the
  // copy stands in no group.
  KcDrawingNode(const KcDrawingNode& other);
  // Leaves the name index that files it.
  ~KcDrawingNode() override;

  CString GetName() const final { return m_name; }
  // The name, uncopied: for walks that only look at it.
  const CString& GetNodeName() const { return m_name; }
  // Stores the id; with rename the node takes the id's string as its name.
  void SetDefaultNameId(UINT id, bool rename) override;
  // Accepts every value but a name the node has already or that clashes
  // in its scene or level (see IsNameFree); a refusal goes through the
  // project document's name check.
  bool ValidateProperty(KcProperty* property, KcPropertyValue* newValue) override;
  // A new value of the name property renames the node.
  void OnPropertyChanged(KcProperty* property) override;
  // The node record: the design-object record, u16 0x0100, the name.
  void Serialize(CArchive& ar) override;
  void SetDocument(KcProjectDoc* document) override { m_document = document; }
  KcProjectDoc* GetDocument() const override { return m_document; }
  void SetOwner(KcPropertyBag* owner) override { m_owner = owner; }
  KcPropertyBag* GetOwner() const override { return m_owner; }
  // Nodes without children have none.
  KcPropertyBag* FindChild(const CString&) const override { return nullptr; }
  // The name property ("Name", dispatch id -1, the current name).
  bool AddOwnPropertyInfos(KcPropertyInfoDLP* infos) override;
  // The node's interface under prefix + "." + its object name (the object
  // name alone without a prefix).
  bool GetPropertyInterfaces(const CString& prefix, KcPropertyInterfaceDLP* interfaces) override;

  // The class number; the base has none (all bits set), so a node of the
  // base class cannot be written.
  virtual void GetClass(KcDrawingNodeClass& nodeClass) const;
  virtual bool IsShape() const { return false; }
  virtual bool IsLink() const { return false; }
  virtual bool IsLogic() const { return false; }
  // Whether its compile makes an object that its level's or group's
  // composite holds by name: shapes and links that compile to one.
  virtual bool StandsInComposite() const { return IsShape() || IsLink(); }
  virtual bool IsGroup() const { return false; }
  // Whether a walk meets the node alone and through VisitGraphicNode, with
  // nothing below it and nothing done beside the visit: a basic shape, a
  // shape and neither a logic node nor a link. A walk that needs nothing of
  // such a shape passes it by (see KcDrawingVisitor::Walk), and a compile
  // asks it no more about its kind, so a class that visits otherwise or
  // holds nodes or scenes answers false.
  virtual bool IsPlainShape() const { return false; }
  // Appends the nodes this one refers to (each with a reference); false
  // for a node that refers to none.
  virtual bool GetReferencedNodes(KcDrawingNodeDLP* nodes) const;
  virtual bool CanContain(KcDrawingNode*) const { return false; }
  virtual bool RefersToScene(const KcDrawing*) const { return false; }
  // Whether clipboard content of the kind (1043: design nodes) may go into
  // the node; groups, graphs and data nodes take 1043.
  virtual bool AcceptsContent(UINT) const { return false; }
  virtual void OnMethodCompiled(KcCGMethod*) {}
  // Appends the object name.
  virtual void AppendName(CStringArray& names) const;
  // The node's statements; false on failure. The base writes nothing and
  // fails.
  virtual bool Compile(KcCompileSceneContext* context);
  // A new equal node with a reference for the caller; null when it cannot
  // be made (the base cannot).
  virtual KcDrawingNode* Clone() const { return nullptr; }
  // Re-binds the nodes referred to by name to the nodes of the list; false
  // when a partner is missing. True for a node that refers to none.
  virtual bool ResolveReferences(KcDrawingNodeDLP* nodes);
  // The end or member named first that the last ResolveReferences missed;
  // empty for a node that refers to none.
  virtual CString GetMissingReference() const { return CString(); }
  virtual bool IsObsolete() const { return false; }
  // The node an obsolete one is replaced by after reading; null.
  virtual KcDrawingNode* CreateReplacement() { return nullptr; }
  // The class name of the node's class number.
  virtual CString GetClassName() const;
  // Renames the node: see drawing_node.cpp. A node without a name takes the
  // name and nothing else happens.
  virtual void SetName(const CString& name);

  // ------------------------------------------------- selection in the editor
  // Shapes are selected by their own outline.
  virtual bool IsSelectable() const { return false; }
  // Highlighted and hit by the bounding box of the glyph.
  virtual bool HasBoxSelection() const { return false; }
  // Appends the grips a selected node shows; none here.
  virtual void CreateGrips(KcGripView*, KcGripDLP*, KcGlyph*) {}
  // Whether a selected node shows grips, or a selection frame instead.
  virtual bool HasGrips() const { return false; }
  virtual bool HasSelectionFrame() const { return false; }
  virtual bool IsNavigable() const { return IsSelectable() || HasBoxSelection(); }
  // The plain text the node puts on the clipboard; none here.
  virtual bool GetClipboardText(CString&) const { return false; }

  // ------------------------------------------------------ the format bar
  // Not supported here: the sets answer false, the boolean gets false, the
  // others 0 (1 read, 2 mixed or unreadable where a class supports them).
  virtual bool GetBold(int*) { return false; }
  virtual bool SetBold(bool) { return false; }
  virtual bool GetItalic(int*) { return false; }
  virtual bool SetItalic(bool) { return false; }
  virtual bool GetUnderline(int*) { return false; }
  virtual bool SetUnderline(bool) { return false; }
  virtual int GetFontName(CString*) { return 0; }
  virtual bool SetFontName(const CString&) { return false; }
  virtual int GetFontSize(double*) { return 0; }
  virtual bool SetFontSize(double) { return false; }
  virtual int GetTextColor(COLORREF*) { return 0; }
  virtual bool SetTextColor(COLORREF) { return false; }
  virtual int GetNumberFormat(CString*) { return 0; }
  virtual bool SetNumberFormat(const CString&) { return false; }
  virtual int GetHorzAlignment(int*) { return 0; }
  virtual int GetVertAlignment(int*) { return 0; }
  virtual bool SetHorzAlignment(int) { return false; }
  virtual bool SetVertAlignment(int) { return false; }

  // The name without white space: the name formulas and statements use
  // (kept beside the name; a compile asks for it several times per node).
  const CString& GetObjectName() const { return m_objectName; }
  void SetNameFromStringId(UINT id);
  KcGroupNode* GetParent() const { return m_parent; }
  void SetParent(KcGroupNode* parent) { m_parent = parent; }
  // The property block under the object name.
  bool CompileProperties(KcCompileSceneContext* context);
  // The set-property statement of the described property under the object
  // name: its value, or its default when the value is missing or invalid or
  // (design, runMode 0) reads data; null when neither can be used.
  KcAxlStmt* CreatePropertyStatement(const KcPropertyInfo* info, int runMode) const;
  // Removes the own properties and method sources and takes copies of the
  // other's; false when the properties cannot be copied.
  bool CopyFrom(const KcDrawingNode* other);
  using KcPropertyBag::CopyFrom;
  // Removes the own properties and takes the other's, then its name; a
  // class with fields of its own copies them after.
  virtual bool Assign(const KcDrawingNode* other);
  // Whether the text can name the node: false (clash clear) for an empty or
  // blank text; false with the clash set when the scene holding the node or
  // a node of its level (the scene's scene-level nodes too) at any depth
  // has that name, case and white space ignored.
  bool IsNameFree(const CString& text, bool* clash) const;
  // The level (and scene) that hold the node, found through the project's
  // scenes; null without a document.
  KcDrawingLevel* GetLevel(KcDrawing** drawing = nullptr) const;
  KcDrawing* GetDrawing() const;
  // The children of the level that holds the node, or null.
  const KcDrawingNodeDLP* GetLevelNodes() const;
  // The name index of the level whose tree holds the node (see
  // node_name_index.h), or null.
  KcNodeNameIndex* GetNameIndex() const { return m_nameIndex; }

 private:
  friend class KcNodeNameIndex;

  // The name and the object name made from it; the name index refiles the
  // node.
  void TakeName(const CString& name);

  CString m_name;
  CString m_objectName;
  KcProjectDoc* m_document = nullptr;
  KcPropertyBag* m_owner = nullptr;
  KcGroupNode* m_parent = nullptr;
  // The index that files the node, and the hash it files it under.
  KcNodeNameIndex* m_nameIndex = nullptr;
  size_t m_nameHash = 0;
};

// The name with every white-space character removed: the object name of a
// node or a scene.
CString MakeObjectName(const CString& name);

class KcDrawingNodeDLP : public TRefPtrList<KcDrawingNode> {
 public:
  // The node-list record: u16 0x0100, u32 count, each node with its class.
  // After reading, each node re-binds its partners among the list; those
  // that cannot are dropped with a warning naming the node and its missing
  // partner. The count is bounded by the bytes left.
  void Serialize(CArchive& ar);

  // The first node whose name (or object name) equals the text without
  // regard to case; the list only, no descent into groups.
  KcDrawingNode* FindByName(const CString& name, bool useObjectName) const;
  // The same, searching each group that does not match depth first before
  // the next node of the list: the key (a name, or an object name when
  // asked) is looked for in the whole tree under the list.
  KcDrawingNode* FindByProperty(const CString& key, bool useObjectName) const;
};

typedef TRefPtrListIterator<KcDrawingNode> KcDrawingNodeDLPiter;

// Appends a clone of every node of the source, then re-binds each node of
// the target; false when a clone or a re-binding fails.
bool CopyNodeList(KcDrawingNodeDLP& target, const KcDrawingNodeDLP& source);
// Compiles the list inside the context in three passes: shapes, logic
// nodes, links; false at the first node that fails.
bool CompileNodeList(KcDrawingNodeDLP& nodes, KcCompileSceneContext* context);
// The composite of the list's shapes and links (object names in list
// order) under the name, of the glyph type given (11 composite).
KcStmtCreateComposite* CreateCompositeStatement(const KcDrawingNodeDLP& nodes, const CString& name, int kind);
// Appends every node, a composite replaced by its flattened children.
void FlattenComposites(const KcDrawingNodeDLP& nodes, KcDrawingNodeDLP& out);
// Appends each node of the list and all its descendants.
void CollectAllNodes(const KcDrawingNodeDLP& nodes, KcDrawingNodeDLP& out);
// The topmost movable shapes of a selection (composites flattened, each
// climbed to the highest parent that places it); false, `out` untouched or
// empty, when a node cannot move or two share their topmost ancestor.
bool GetTopmostShapes(const KcDrawingNodeDLP& selection, KcDrawingNodeDLP* out);
// Whether the flattened selection's shapes are all sizable; then its shapes
// are appended to `out` (when given).
bool GetSizableShapes(const KcDrawingNodeDLP& selection, KcDrawingNodeDLP* out);
// Over the shapes of the list (others skipped): true when at least one
// shape was seen and every one can take a width, a height, keeps its
// aspect (sizes by radius), or is sizable.
bool AllShapesResizeWidth(const KcDrawingNodeDLP& nodes);
bool AllShapesResizeHeight(const KcDrawingNodeDLP& nodes);
bool AllShapesKeepAspect(const KcDrawingNodeDLP& nodes);
bool AllShapesSizable(const KcDrawingNodeDLP& nodes);
// Appends once each node of the list that refers to a node named `name`
// (and, in turn, those that refer to them), leaving out `name` itself.
void CollectReferencingNodes(const KcDrawingNodeDLP& nodes, const CString& name, KcDrawingNodeDLP& found);
