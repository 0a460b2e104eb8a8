// KcDrawing: the design-time model of one scene of a world: a design object
// with the scene's name, its viewpoints and parameters, the nodes that
// belong to the scene as a whole, its levels of detail in order, and the
// observers (frames and views) that follow it. The project document keeps
// its scenes in a KcDrawingDLP; a scene is stored in a component document
// of its own.
//
// Everything runs on the user-interface thread, except that the parameter
// list is always used under its own critical section.
//
// The levels are separated by transition points (numeric functions):
// entry i is the elevation where level i+1 begins; the top bound caps the
// first level and the down-to bound ends the last. The scene record and the
// scene list are described in drawing.cpp; the compile in
// drawing_compile.cpp. A scene is also the row template of a data node
// (nodes/data/data_node.h); it then stands in no project list, and the
// data-template questions find the node and the graph around it.
#pragma once

#include "axl/functions/number_functions.h"
#include "axl/world/viewpoint.h"
#include "client/korbench/project/unique_name.h"
#include "client/korbench/scene/drawing_level.h"
#include "gpk/props/variable.h"

class COleDataObject;
class KcCGMethod;
class KcColumnDLP;
class KcDataNode;
class KcDrawingClipboardData;
class KcGraphicCanvas;
class KcSceneObj;
class KcCompileSceneContext;
class KcComponentDoc;
class KcDrawing;
class KcEventMethodDLP;

// Told of a scene's changes; the scene does not own its observers.
class KcDrawingObserver {
 public:
  virtual ~KcDrawingObserver() = default;
  // The scene left its project document.
  virtual void OnDrawingRemoved(KcDrawing* drawing, KcProjectDoc* oldDocument) = 0;
  // The scene's last reference went.
  virtual void OnDrawingDestroyed(KcDrawing* drawing) = 0;
  virtual void OnDrawingRenamed(KcDrawing* drawing, const CString& oldName) = 0;
  virtual void OnLevelsAdded(KcDrawing* drawing, KcDrawingLevelDLP* levels) = 0;
  virtual void OnLevelsRemoved(KcDrawing* drawing, KcDrawingLevelDLP* levels) = 0;
  virtual void OnLevelsReordered(KcDrawing* drawing) = 0;
};

class KcDrawingObserverDLP : public TPtrList<KcDrawingObserver> {};

class KcDrawing : public KcPropertyBag {
 public:
  // An empty scene: no level, no document.
  KcDrawing();
  // A scene of that name with one empty level.
  explicit KcDrawing(const CString& name);
  // The bag, name, bounds, viewpoints, parameters and document links of the
  // other; copies of its scene-level nodes and levels; its transition
  // points cloned; its compiled method shared. No observers.
  KcDrawing(const KcDrawing& other);
  KcDrawing& operator=(const KcDrawing&) = delete;

  CString GetName() const override { return m_name; }
  // Pushes itself, visits itself and, when that answered true, lets each
  // level accept the visitor in order; pops itself. False when the visit or
  // a level answered false.
  bool Accept(KcDrawingVisitor* visitor) override;
  // Hands the document to every level and scene-level node first. Leaving a
  // document tells the observers registered then (and still registered when
  // their turn comes) OnDrawingRemoved.
  void SetDocument(KcProjectDoc* document) override;
  // The document went away while the scene was held elsewhere.
  void ForgetDocument() { m_document = nullptr; }
  KcProjectDoc* GetDocument() const override { return m_document; }
  void SetOwner(KcPropertyBag* owner) override;
  KcPropertyBag* GetOwner() const override { return m_owner; }
  // A level by its ordinal name: "Level 2" (string 17162), else "LOD2",
  // case ignored.
  KcPropertyBag* FindChild(const CString& name) const override;
  // The run-time scene object's descriptions; "allow ad hoc jumps" (6)
  // takes no formulas.
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  // The scene's own description: "Name" (dispatch id -1), the current name,
  // no formulas.
  bool AddOwnPropertyInfos(KcPropertyInfoDLP* infos) override;
  // Tells every observer OnDrawingDestroyed.
  void OnFinalRelease() override;
  // The events of the run-time scene object's class (clicks, keys, mouse,
  // Initialize, ViewerMove, LoadComplete).
  bool GetEventIds(KcDispIDArray* ids) override;
  bool GetEventName(LONG id, CString& name) override;
  bool GetEventParameters(LONG id, KcVariableDLP* parameters) override;
  // The name property (-1): refused when it is the current name or
  // IsSceneNameAvailable refuses it, through the project's name check.
  bool ValidateProperty(KcProperty* property, KcPropertyValue* newValue) override;
  // A new value of the name property renames the scene.
  void OnPropertyChanged(KcProperty* property) override;
  // The scene's interface (under prefix + "." + its object name) when it is
  // a project scene, then those of its scene-level nodes.
  bool GetPropertyInterfaces(const CString& prefix, KcPropertyInterfaceDLP* interfaces) override;
  // The properties' functions, then each transition point's.
  bool TraverseFunctions(KcWorldFunctionVisitor* visitor) override;
  // The scene record: the design-object record, u16 0x0101 (0x0100 read,
  // without scene-level nodes), the name, the down-to and top bounds, the
  // viewpoints, the parameters, the scene-level nodes, u16 0x0100 (not
  // checked), the levels, the transition points.
  void Serialize(CArchive& ar) override;

  // A copy (see the copy constructor) with a reference for the caller; null
  // when memory runs out.
  virtual KcDrawing* Clone() const;
  // The scene loaded afresh from its component file, or null.
  KcDrawing* ReloadFromComponent();

  // The component document that stores the scene.
  virtual void SetComponentDoc(KcComponentDoc* componentDoc) { m_componentDoc = componentDoc; }
  KcComponentDoc* GetComponentDoc() const { return m_componentDoc; }

  // The name with all white space removed: the name compiled statements,
  // formulas and scene look-ups use.
  CString GetObjectName() const;
  // A changed name tells every observer OnDrawingRenamed.
  void SetName(const CString& name);

  // False for an empty or blank name, and (with the duplicate flag) for a
  // name a scene of the project has, case ignored (this scene included).
  bool IsSceneNameAvailable(const CString& name, bool* duplicate) const;
  // Releases the levels, transition points, cached method and scene-level
  // nodes, and removes the properties; name, bounds, viewpoints and
  // parameters stay.
  void ClearContents();

  void AddObserver(KcDrawingObserver* observer) { m_observers.AddTail(observer); }
  void RemoveObserver(KcDrawingObserver* observer) { m_observers.Remove(observer); }

  // The name by which the scene is addressed: a project scene's object
  // name; for a data template the enclosing project scene's and the data
  // nodes' object names joined by "." (Main.Data1.Data2).
  CString GetQualifiedName();
  // Property 6 when it is a constant, else true.
  bool AllowsAdHocJumps();

  // ------------------------------------------------------- data templates
  bool IsProjectDrawing() const;
  // A template whose data node stands in a graph.
  bool IsInDataTemplate();
  // The data node whose template this scene is, or null.
  KcDataNode* GetParentDataSet();
  // The graph holding that data node, or null.
  KcGroupNode* GetParentDataSetGraph();
  // The global parameters, then those of every scene enclosing this one
  // (outermost first, ending with its own), and the named output columns of
  // the enclosing data nodes' queries; false without a document.
  bool GetVisibleParameters(KcVariableDLP* parameters, KcColumnDLP* columns);

  // ------------------------------------------------------------ clipboard
  // Levels, parameters and viewpoints; shapes only where AcceptsShapes.
  virtual bool CanPaste(UINT kind) const;
  // A scene takes no shapes.
  virtual bool AcceptsShapes() const { return false; }
  // Pastes the drawing data of the data object (the clipboard without one)
  // by its kind: levels ahead of `beforeLevel`, parameters, viewpoints.
  // Failures show 12001 (memory) or 17622 and answer false.
  virtual bool Paste(COleDataObject* dataObject, KcDrawingLevel* beforeLevel, KcDrawingNode* node);
  // Raises the user exception: shapes go into levels.
  virtual bool PasteShapes(const KcDrawingClipboardData& data, KcDrawingNode* node);
  virtual bool PasteLevels(const KcDrawingClipboardData& data, KcDrawingLevel* before);
  // Each entry is named uniquely against the scene and this paste, loses
  // its built-in flag and is added through the project's undoable command
  // (directly without a project).
  virtual bool PasteParameters(const KcDrawingClipboardData& data);
  virtual bool PasteViewpoints(const KcDrawingClipboardData& data);
  // A data object of a pasteable kind.
  virtual bool CanPasteData(COleDataObject* dataObject) const;

  // ---------------------------------------------------------------- levels
  int GetLevelCount() const { return static_cast<int>(m_levels.GetCount()); }
  // From 0; null past the end.
  KcDrawingLevel* GetLevelAt(int index) const;
  // Whether the level is one of the scene's own.
  bool HoldsLevel(const KcDrawingLevel* level) const { return m_levels.Find(level) != nullptr; }
  // Appends every level with a reference.
  void GetLevels(KcDrawingLevelDLP* levels) const;
  // False for null or a level already in the scene; the level takes the
  // scene, its document and its owner. With notify the observers hear
  // OnLevelsAdded.
  bool AppendLevel(KcDrawingLevel* level, bool notify);
  // Ahead of `before`; appended when `before` is not a level of the scene.
  bool InsertLevel(KcDrawingLevel* level, KcDrawingLevel* before, bool notify);
  // Nothing for a level not in the scene; with notify the observers hear
  // OnLevelsRemoved. The transition point before the level goes with it
  // (for the first level, the first one).
  void RemoveLevel(KcDrawingLevel* level, bool notify);
  // A new level (a copy of the last one when asked) appended with the
  // boundary 50, or half the last constant boundary.
  KcDrawingLevel* AddNewLevel(bool copyLast);
  // The boundaries of k levels pasted ahead of `before` (at the end
  // without it), from the first: they divide the interval between the
  // boundaries around the place geometrically, or double (halve at the
  // end) from the nearest one.
  void GetPasteBoundaries(KcDrawingLevel* before, int count, double* values) const;
  // Inserts the levels ahead of `before` (through the project's command when
  // there is one) and gives each its boundary.
  bool PasteLevels(KcDrawingLevelDLP& levels, KcDrawingLevel* before);
  // Whether the level is one of the scene's; deep, also one of a data
  // template's or of a scene reached through a wormhole.
  bool ContainsLevel(KcDrawingLevel* level, bool deep);
  // Design scroll ranges: whether any level has them; their union (an
  // empty range without any); the flag and the ranges set on every level
  // (the setters answer whether there are levels).
  bool HasScrollRanges() const;
  KcWRange GetHorzScrollRange() const;
  KcWRange GetVertScrollRange() const;
  void SetScrollRangesValid(bool valid);
  bool SetHorzScrollRange(const KcWRange& range);
  bool SetVertScrollRange(const KcWRange& range);

  // -------------------------------------------------- bounds and transitions
  const KcNftnDLP& GetTransitions() const { return m_transitions; }
  // The transition point that begins the level, or null (the first level).
  KcNftn* GetTransitionOfLevel(KcDrawingLevel* level) const;
  // Takes the list's functions in place of the current ones.
  bool SetTransitions(KcNftnDLP* transitions);
  KcNftn* GetDownToBound() const { return m_downTo; }
  KcNftn* GetTopBound() const { return m_topBound; }
  void SetDownToBound(KcNftn* bound);
  void SetTopBound(KcNftn* bound);
  // The value of a constant boundary; false for none or a formula.
  static bool GetConstantValue(const KcNftn* function, double* value);

  // ------------------------------------------------------------ compiling
  // The init method: the scene's property block; null on any error.
  KcCGMethod* CompileProperties(int runMode, KcCompileSceneContext* parent = nullptr);
  // The create method: one level (the one given, or the only one) as a
  // simple method returning the level's composite, else a complex method
  // of one range per level. Design mode compiles the axes named. Null on
  // any error.
  KcCGMethod* Compile(int runMode, KcCompileSceneContext* parent, KcDrawingLevel* level,
                      const CStringArray* axisNames = nullptr);
  KcCGMethod* CompileLevel(int runMode, KcCompileSceneContext* parent, KcDrawingLevel* level,
                           const CStringArray* axisNames = nullptr);
  // The cached run-mode create method (compiled on first use), with a
  // reference for the caller.
  KcCGMethod* GetCompiledMethod();
  KcCGMethod* PeekCompiledMethod() const { return m_compiledMethod; }
  // Drops the cached method; the result of its release, or 0.
  ULONG ReleaseCompiledMethod();
  // Drops the cached method of this scene and of every scene on the way to
  // it (the scenes whose templates enclose it) in its project.
  void InvalidateCompiledMethods();
  // The design view's scene object: the init method and the design create
  // method of the level and axes; null when either does not compile.
  KcSceneObj* CreateDesignSceneObj(KcGraphicCanvas* canvas, KcDrawingLevel* level, const CStringArray* axisNames);
  // The run-time view's scene object: init, the cached create method and
  // the event methods; null when a method does not compile.
  KcSceneObj* CreateRuntimeSceneObj(KcGraphicCanvas* canvas);
  // Run mode: the event methods of the scene and of its shapes per level
  // (a new list for the caller); null in design mode.
  KcEventMethodDLP* GetEventMethods(int runMode, KcCompileSceneContext* parent = nullptr);

  // The first name no node of the scene (any level, at any depth, or the
  // scene-level nodes) carries, numbered from the base as nodes are (a
  // base without trailing digits is numbered from 1).
  void MakeUniqueNodeName(CString& name, const CString& base, const CStringArray* extraNames) const;

  // ------------------------------------------------------ scene-level nodes
  const KcDrawingNodeDLP& GetSceneNodes() const { return m_sceneNodes; }
  // False for null or a node already there; the node takes the scene's
  // document and owner.
  bool AddSceneNode(KcDrawingNode* node);
  void RemoveSceneNode(KcDrawingNode* node) { m_sceneNodes.Remove(node); }

  // ------------------------------------------------------------ parameters
  KcVariableDLP* GetParameters() { return &m_parameters; }
  // By name, case ignored; no reference added.
  KcVariable* GetParameter(const CString& name);
  // False for null or a name a parameter has.
  bool AddParameter(KcVariable* parameter);
  // The first entry that is the parameter or has its name (case ignored).
  void RemoveParameter(KcVariable* parameter);
  // False when the parameter is not in the list or another has the name.
  bool RenameParameter(KcVariable* parameter, const CString& newName);
  // The project's unique-name rule; a candidate is taken when a parameter
  // of the scene or a used name has it.
  void MakeUniqueParameterName(CString& name, const CString& base, const CStringList* usedNames);
  // The names of the scene's parameters (under the list's lock).
  KcNameSet GetParameterNames();

  // ------------------------------------------------------------ viewpoints
  KcViewpointDLP* GetViewpoints() { return &m_viewpoints; }
  KcViewpoint* GetViewpoint(const CString& name) const { return m_viewpoints.GetViewpoint(name); }
  bool AddViewpoint(KcViewpoint* viewpoint);
  // The built-in viewpoint "Default" (string 201) that every scene has,
  // added when the scene lacks it; false when it was there.
  bool AddDefaultViewpoint();
  void RemoveViewpoint(KcViewpoint* viewpoint);
  bool RenameViewpoint(KcViewpoint* viewpoint, const CString& newName);
  void MakeUniqueViewpointName(CString& name, const CString& base, const CStringList* usedNames) const;
  KcNameSet GetViewpointNames() const;
  // A new viewpoint (not built in, not added) named uniquely from the name,
  // or from string 17118 followed by "%d" when the name is empty.
  KcViewpoint* CreateViewpoint(const CString& name);
  // The project document's check of the name for a viewpoint (17118), which
  // shows its message when asked; true without a document when no other
  // viewpoint has the name.
  bool IsViewpointNameFree(KcViewpoint* viewpoint, const CString& newName, bool showMessage);
  // The viewpoint dialog; on OK for a viewpoint that is not new the
  // component document is marked modified. Whether OK was chosen.
  bool EditViewpoint(KcViewpoint* viewpoint, bool isNew);

  // Whether the scene is the other scene or walks it (through wormholes
  // only when asked).
  bool ContainsDrawing(KcDrawing* other, bool followWormholes);

 protected:
  ~KcDrawing() override;

 private:
  KcDrawingObserverDLP m_observers;
  KcProjectDoc* m_document = nullptr;
  KcPropertyBag* m_owner = nullptr;
  KcComponentDoc* m_componentDoc = nullptr;
  CString m_name;
  KcViewpointDLP m_viewpoints;
  KcVariableDLP m_parameters;
  KcDrawingNodeDLP m_sceneNodes;
  KcDrawingLevelDLP m_levels;
  KcNftn* m_downTo = nullptr;
  KcNftn* m_topBound = nullptr;
  KcNftnDLP m_transitions;
  KcCGMethod* m_compiledMethod = nullptr;
};

class KcDrawingDLP : public TRefPtrList<KcDrawing> {
 public:
  // The scene list: u16 0x0100, i32 count, per scene u16 class number (1
  // written; 0 and 1 read) and the scene record. Counts are bounded by the
  // bytes left.
  void Serialize(CArchive& ar);
  // The scene whose name equals the name when blanks are ignored in both
  // (and case), or null.
  KcDrawing* FindByName(const CString& name) const;
};

typedef TRefPtrListIterator<KcDrawing> KcDrawingDLPiter;

// A new empty scene for class numbers 0 and 1; null for others.
KcDrawing* CreateDrawing(int classNumber);
// The class number 1 and the scene record.
void WriteDrawingRecord(CArchive& ar, KcDrawing* drawing);
// A new scene read from its class number and record; an unknown number is
// the scene-format error. Scenes nest (a data node's template) at most 64
// deep; a deeper one is the format error too.
KcDrawing* ReadDrawingRecord(CArchive& ar);
