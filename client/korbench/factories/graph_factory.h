// KcGraphFactory: the base of the palette factories that generate a whole
// node tree over a query (the graph group: one factory per kind of the
// graph wizard). Its CreateNode runs the graph wizard opened at step 2 on
// the factory and, on Finish, builds over the chosen query with
// BuildFromWizard, which calls the kind's BuildGraph. OnNodeShown opens the
// template scenes of the new graph's data sets.
//
// A kind derives from it and implements GetCategory (its step-1 category),
// CreateOptions (its records, made once and kept: use MakeOptionsOnce) and
// BuildGraph, which follows the shared steps:
//   1. KcGraphBuild build(this, document) reads the records: in graph
//      creation mode 8 the first must be a KcChartDimensionOption; the
//      kind's own follow (build.Record<T>(0), ...). A missing or mistyped
//      record means no graph. The mode is back to 0 from then on.
//   2. CreateRectangleGraph or CreateLocatorGraph, the axes (AddXYAxes),
//      the data set (AddDataSet) and the template shapes, each held by a
//      TNodeRef so that every failure path releases what was made.
//   3. Formulas over the query's columns through a KcFactoryParser; the
//      formula texts of a chart imported from the host through the
//      factory's property value editor (SetStringFormulaOverColumns).
//   4. build.Finish(root) gives the root the document and hands it out.
// A kind joins the graph group in factories/drawing_model.cpp (one line at
// the end of the graph group's list, by its place in the group).
#pragma once

#include <utility>

#include "client/korbench/factories/shape_node_factory.h"
#include "client/korbench/graphwizard/grwiz_options.h"

class KcChartDimensionOption;
class KcDataSetNode;
class KcGraphNode;
class KcLocatorGraphNode;
class KcLocatorNode;
class KcPropertyBag;
class KcPropertyValueEditor;
class KcRectangleGraphNode;

// One reference to a node made by a build: released when the holder goes,
// unless handed out with Detach.
template <class T>
class TNodeRef {
 public:
  explicit TNodeRef(T* node = nullptr) : m_node(node) {}
  TNodeRef(const TNodeRef&) = delete;
  TNodeRef& operator=(const TNodeRef&) = delete;
  TNodeRef(TNodeRef&& other) noexcept : m_node(std::exchange(other.m_node, nullptr)) {}
  ~TNodeRef() { Reset(); }
  void Reset(T* node = nullptr) {
    if (m_node != nullptr) m_node->Release();
    m_node = node;
  }
  T* Detach() { return std::exchange(m_node, nullptr); }
  T* Get() const { return m_node; }
  T* operator->() const { return m_node; }
  explicit operator bool() const { return m_node != nullptr; }

 private:
  T* m_node;
};

class KcGraphFactory : public KcShapeNodeFactory {
 public:
  // The wizard's categories of step 1.
  enum KeCategory { ChartCategory = 0, MapCategory = 1, PatternCategory = 2, HierarchyCategory = 3, FormCategory = 4 };
  // The project's graph creation mode for a chart of the host's layout.
  static constexpr int kHostChartMode = 8;

  using KcShapeNodeFactory::KcShapeNodeFactory;
  // The copy holds the same option records (a reference each) and has an
  // editor of its own.
  KcGraphFactory(const KcGraphFactory& other) : KcShapeNodeFactory(other) { m_options.AppendHeld(other.m_options); }
  ~KcGraphFactory() override;

  bool IsGraphFactory() const override { return true; }
  bool IsWizardKind() const override { return true; }
  // The template's clone, else the wizard's build (null when cancelled or
  // without a query).
  KcDrawingNode* CreateNode(KcProjectDoc* document, KcDrawingLevel* level) override;
  // Opens the template scene of each data set of the new graph (of each
  // graph child of a new group) in a scene frame.
  void OnNodeShown(KcCanvasView* view, KcDrawingLevel* level, KcShapeNode* node, KcCanvasTool* tool) override;
  KcDrawingNode* BuildFromWizard(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level) override;
  // A rectangle creation tool: a graph is placed by dragging its box.
  KcCanvasTool* CreateTool(KcCanvasView* view) override;
  // The base has no records: nothing added, true.
  bool CreateOptions(KcGrWizOptionDLP*) override { return true; }
  void SetOptions(KcGrWizOptionDLP& options) override { m_options.TakeAll(options); }

  // The step-1 category (KeCategory).
  virtual int GetCategory() const = 0;
  // The kind's subtree over the query link (a reference for the caller), or
  // null with everything made released.
  virtual KcDrawingNode* BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level) = 0;

  // A rectangle graph named after the factory at the point with the size,
  // with a filled white frame rectangle (18116).
  KcRectangleGraphNode* CreateRectangleGraph(double x, double y, double width, double height);
  // A locator graph named after the factory with a locator node of the
  // built-in locator type (held by the graph, handed out through locator),
  // at (0, 0); null when any part cannot be made.
  KcLocatorGraphNode* CreateLocatorGraph(int locatorType, KcLocatorNode** locator);
  // A data set over the link added to the graph (a reference for the
  // caller); its template's first level out. Null when refused.
  KcDataSetNode* AddDataSet(KcGraphNode* graph, KcQueryLinkNode* link, KcDrawingLevel** level);
  // The X and Y numeric axes of the axis group, made in the graph (the
  // graph holds them; the pointers are not references). False when either
  // cannot be made.
  bool AddXYAxes(KcProjectDoc* document, KcGraphNode* graph, KcDrawingNode* axes[2]);
  const KcGrWizOptionDLP& GetOptions() const { return m_options; }
  // The factory's property value editor (made on first use), whose parser
  // reads formula texts over a level's objects and given columns.
  KcPropertyValueEditor* GetPropertyValueEditor();
  // The text ("=" put before it when missing) parsed as the string formula
  // "Value" by the editor's parser, prepared with the level and a column per
  // name, as the node's property; true when it parsed. The editor lets go
  // of the level afterwards.
  bool SetStringFormulaOverColumns(KcPropertyBag* node, LONG id, const CString& text, KcDrawingLevel* level,
                                   const KcStringDLP& columns);

 protected:
  // CreateOptions's shared part: the records the maker appends, made on the
  // first call and kept; the factory's records are appended to the list
  // (when given) with a reference each.
  template <class Maker>
  bool MakeOptionsOnce(KcGrWizOptionDLP* list, Maker make) {
    if (m_options.IsEmpty()) {
      KcGrWizOptionDLP made;
      make(made);
      m_options.TakeAll(made);
    }
    if (list != nullptr) list->AppendHeld(m_options);
    return true;
  }

  KcGrWizOptionDLP m_options;

 private:
  // Owned; deleted with the factory.
  KcPropertyValueEditor* m_editor = nullptr;
};

// The shared first and last steps of a kind's BuildGraph.
class KcGraphBuild {
 public:
  // Makes the factory's default records when it has none and reads the
  // document's graph creation mode, setting it back to 0.
  KcGraphBuild(KcGraphFactory* factory, KcProjectDoc* document);
  // False in mode 8 without a dimension record first.
  bool IsValid() const { return m_valid; }
  // The dimension record in mode 8, else null.
  KcChartDimensionOption* GetDimension() const { return m_dimension; }
  bool IsHostChart() const { return m_hostChart; }
  // The kind's record at the index (after the dimension record) when it is
  // a T, else null.
  template <class T>
  T* Record(int index) const {
    return dynamic_cast<T*>(RecordAt(index));
  }
  // The graph's size: the dimension record's in mode 8, else the given.
  double Width(double fallback) const;
  double Height(double fallback) const;
  // Gives the root the document; the root's reference for the caller.
  template <class T>
  KcDrawingNode* Finish(TNodeRef<T>& root) {
    SetDocument(root.Get());
    return root.Detach();
  }

 private:
  KcGrWizOption* RecordAt(int index) const;
  void SetDocument(KcDrawingNode* root) const;

  KcGraphFactory* m_factory;
  KcProjectDoc* m_document;
  KcChartDimensionOption* m_dimension = nullptr;
  bool m_hostChart = false;
  bool m_valid = true;
};
