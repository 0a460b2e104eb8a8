// KcDrawingModel: the studio-wide registry of palette factories, kept in ten
// groups (basic shapes, wormholes, graphs, data symbols, form controls,
// ActiveX and 3D controls, connection points, panels, axes, the legend),
// each built the first time it is asked for and kept to the end. The
// palettes show the groups, the design view's insert commands pick
// factories by their position, and the wizard and the generating factories
// find them by resource id, kind or key. It also remembers the current
// design object and computes the design grid's spacing.
//
// A group holds the factories whose classes the studio has, in the group's
// order; a factory class built apart joins its group by registration
// (RegisterFactory, before the group is first asked for): the graph group's
// generating factories.
//
// GetDrawingModel answers the studio application's registry while one is
// installed (SetApplicationModel), else one registry of the process.
#pragma once

#include <functional>

#include "client/korbench/factories/shape_node_factory.h"

class CView;
class KcAxisNodeFactory;
class KcBoundedTextNodeFactory;
class KcDiscreteSymbolFactory;
class KcLegendFactory;
class KcPropertyBag;
class KcProjectDoc;

class KcDrawingModel {
 public:
  enum KeGroup : int {
    GraphicGroup,
    WormholeGroup,
    GraphGroup,
    DataSymbolGroup,
    FormControlGroup,
    ActiveXGroup,
    ConnectionPointGroup,
    PanelGroup,
    AxisGroup,
    LegendGroup,
    GroupCount
  };
  using FactoryMaker = KcShapeNodeFactory* (*)();

  KcDrawingModel();
  virtual ~KcDrawingModel();
  KcDrawingModel(const KcDrawingModel&) = delete;
  KcDrawingModel& operator=(const KcDrawingModel&) = delete;

  // Adds a factory class to a group at its place in the group's order
  // (registered factories follow the built-in ones, by order).
  static void RegisterFactory(KeGroup group, int order, FactoryMaker maker);

  KcShapeNodeFactoryDLP* GetGroup(KeGroup group);
  KcShapeNodeFactoryDLP* GetGraphicFactories() { return GetGroup(GraphicGroup); }
  KcShapeNodeFactoryDLP* GetWormholeFactories() { return GetGroup(WormholeGroup); }
  KcShapeNodeFactoryDLP* GetGraphFactories() { return GetGroup(GraphGroup); }
  KcShapeNodeFactoryDLP* GetDataSymbolFactories() { return GetGroup(DataSymbolGroup); }
  KcShapeNodeFactoryDLP* GetFormControlFactories() { return GetGroup(FormControlGroup); }
  KcShapeNodeFactoryDLP* GetActiveXFactories() { return GetGroup(ActiveXGroup); }
  KcShapeNodeFactoryDLP* GetConnectionPointFactories() { return GetGroup(ConnectionPointGroup); }
  KcShapeNodeFactoryDLP* GetPanelFactories() { return GetGroup(PanelGroup); }
  KcShapeNodeFactoryDLP* GetAxisFactories() { return GetGroup(AxisGroup); }
  KcShapeNodeFactoryDLP* GetLegendFactories() { return GetGroup(LegendGroup); }

  // The first graphic factory of the kind in the basic shapes (panels).
  KcShapeNodeFactory* FindGraphicFactory(int kind);
  KcShapeNodeFactory* FindPanelFactory(int kind);
  KcBoundedTextNodeFactory* GetBoundedTextFactory();
  KcDiscreteSymbolFactory* FindDataSymbolFactory(int kind);
  KcLegendFactory* GetLegendFactory();
  // The first axis factory of the axis and scale kinds.
  KcAxisNodeFactory* FindAxisFactory(int axisKind, int scaleKind);
  // In the list, or in every group but the graphs and the legend.
  KcShapeNodeFactory* FindFactory(UINT resourceId, KcShapeNodeFactoryDLP* list = nullptr);

  // Holds a reference to the object; the same object again changes
  // nothing. A new object is told to the context listener.
  void SetCurrentContext(KcProjectDoc* document, KcPropertyBag* object);
  // Who follows the object being edited (the main frame's object
  // inspector); none for an empty function.
  using ContextListener = std::function<void(KcProjectDoc*, KcPropertyBag*)>;
  void SetContextListener(ContextListener listener) { m_listener = std::move(listener); }
  // While a hold lasts (holds nest), a new object is kept from the
  // listener; the last hold's end tells it the object current then, once,
  // when the object changed meanwhile (frames restored one after another
  // fill the inspector once, for the last).
  class ListenerHold {
   public:
    explicit ListenerHold(KcDrawingModel* model);
    ~ListenerHold();
    ListenerHold(const ListenerHold&) = delete;
    ListenerHold& operator=(const ListenerHold&) = delete;

   private:
    KcDrawingModel* m_model;
  };
  KcPropertyBag* GetCurrentObject() const { return m_object; }
  // The view the studio works in (the edited view of the active scene
  // frame) and the object it edits, whose document becomes the current one;
  // none for nulls.
  void UpdateCurrentContext(CView* view, KcPropertyBag* object);
  CView* GetCurrentView() const { return m_view; }
  // Whether new and moved shapes snap to the grid.
  bool IsSnapOn() const { return m_snap; }
  void SetSnap(bool on) { m_snap = on; }
  // The registry GetDrawingModel answers from now on (null: the process's
  // own again); the studio application installs its own.
  static void SetApplicationModel(KcDrawingModel* model);

  // The grid's spacing in inches at the scale: 5 pixels (1 while snapping
  // to the grid is off) of the display, rounded up to 1, 2 or 5 times a power of
  // ten, in centimetres when the user measures in metric. A scale of 0 or
  // less counts as 1.
  void GetGridSpacing(double& horizontal, double& vertical, double scale);
  // The same from the inches of a display pixel and the measure.
  static void ComputeGridSpacing(double inchesPerPixelX, double inchesPerPixelY, bool coarse, double scale,
                                 bool metric, double& horizontal, double& vertical);

 private:
  void BuildGroup(KeGroup group, KcShapeNodeFactoryDLP& list);
  KcShapeNodeFactory* FindKind(KeGroup group, int kind);

  bool m_built[GroupCount] = {};
  KcShapeNodeFactoryDLP m_groups[GroupCount];
  KcProjectDoc* m_document = nullptr;
  KcPropertyBag* m_object = nullptr;
  CView* m_view = nullptr;
  ContextListener m_listener;
  int m_listenerHolds = 0;
  bool m_heldChange = false;  // a new object came while the listener was held
  bool m_snap = false;
  bool m_resolutionKnown = false;
  double m_inchesPerPixelX = 0;
  double m_inchesPerPixelY = 0;
};

KcDrawingModel* GetDrawingModel();

// Rounds up to 1, 2 or 5 times a power of ten (0 stays 0).
double RoundUpGridSpacing(double value);
