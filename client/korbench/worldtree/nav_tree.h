// KcNavTree: the chart of a world's navigation structure, an organisation
// tree of navigation items: the general level at the root, one scene item
// per scene under it, and under a scene (or a wormhole into it, or a data
// set drawing its template) the items of its wormholes and data sets,
// created when the item is first opened. Each layout also draws the
// parameter links: from the output dot of the nearest enclosing row of a
// name to the input dot of each nested parameter whose value names it.
//
// The visitors walk the scene model keeping a stack of items in step with
// the walk's path, which names each item's layout record.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "axl/world/canvas_sink.h"
#include "client/korbench/scene/drawing_visitor.h"
#include "client/korbench/worldtree/nav_tree_info.h"
#include "gpk/axes/org_locator.h"
#include "platform/afx/cstring.h"

class KcDrawing;
class KcDrawingNodeDLP;
class KcGraphicObj;
class KcNavItem;
class KcNavItemInfo;
class KcNavTextBox;
class KcProjectDoc;
class KcPropertyBag;
class KcShapeNode;

class KcNavTree : public KcOrgTree {
 public:
  // One parameter link as drawn: from a row of an enclosing item to a row
  // of a nested one.
  struct KcParamLink {
    KcNavItem* from;
    CString fromRow;
    KcNavItem* to;
    CString toRow;
  };

  // Hears the canvas's moves of objects: a move of item objects takes
  // their subtrees along and ends in an undoable "Move".
  class KcCanvasEventSink : public TCanvasEventSink<KcNavTree> {
   public:
    explicit KcCanvasEventSink(KcNavTree* tree) : TCanvasEventSink<KcNavTree>(tree) {}
    bool OnBeginMoveObj(KcGraphicCanvas* canvas, KcGraphicObjDLP* objects, KeMouseButton button, UINT flags,
                        LONG x, LONG y) override;
    void OnEndMoveObj(KcGraphicCanvas* canvas, KcGraphicObjDLP* objects, KeMouseButton button, UINT flags, LONG x,
                      LONG y, bool cancelled) override;
    void OnCanvasDestroyed(KcGraphicCanvas* canvas) override { m_cookies.RemoveKey(canvas); }

    TCookieLookup<KcGraphicCanvas*> m_cookies;
  };

  KcNavTree(KcGraphicCanvas* canvas, KcProjectDoc* document);

  // Advises the sink on the canvas (once).
  void AdviseCanvas(KcGraphicCanvas* canvas);
  void UnadviseAll();
  // The items whose objects are in the list, without those below another.
  std::vector<KcNavItem*> ItemsOfObjects(const KcGraphicObjDLP* objects) const;

  KcProjectDoc* GetDocument() const { return m_document; }
  // The document's layout records; null without a document.
  KcNavTreeInfo* GetLayoutRecords() const;
  KcNavItem* GetRootItem() const;

  // The general level and one closed item per scene; false when memory ran
  // out (after 12001).
  bool Build(KcProjectDoc* document);
  // The item's wormholes and data sets, one level; whether it has children.
  bool CreateChildren(KcTLItem* item) override;
  void OnSceneInserted(KcDrawing* scene);
  void OnShapesDeleted(KcDrawing* drawing, const KcDrawingNodeDLP* nodes);
  void OnShapesInserted(KcDrawing* drawing, const KcDrawingNodeDLP* nodes);

  // The connectors, then the parameter links.
  void UpdateConnections(KcPropertyContext* context) override;
  void UpdateHighlightState(KcTLItem* item, bool selected, bool) override;
  void OnLayoutChange() override;
  // The canvas grows to hold the chart.
  void OnExtentChange() override;

  // The selected items without a selected ancestor, in selection order.
  void GetTopSelectedItems(std::vector<KcNavItem*>& items) const;
  // The items' objects and their descendants' (with `all` also below
  // closed items), each with a reference.
  void CollectItemObjs(const std::vector<KcNavItem*>& items, TRefPtrList<KcGraphicObj>& objects, bool all) const;
  bool CreateParamLink(KcNavItem* ancestor, KcNavItem* item, KcGraphicObj* outputDot, KcGraphicObj* inputDot);
  const std::vector<KcParamLink>& GetParamLinks() const { return m_paramLinks; }

  // Whether a scene or node holds a wormhole or data node anywhere.
  static bool HasNavChildren(KcPropertyBag* element);
  static bool ItemHasChildren(const KcNavItem* item);
  // Whether the node is one the chart shows (a wormhole or a data node).
  static bool IsNavNode(const KcPropertyBag* node);

  // Lays the chart out in a fresh context.
  void Relayout();
  // The context in which the items place and measure their glyphs: one for
  // the chart, so that its display information context (a surface of its
  // own) is made once, not once per text of every item. Each text selects
  // its font into the context and takes it out again, and its transform
  // stack stays empty. The context keeps the texts' layouts, so a name laid
  // out once at a size is not measured again.
  KcPropertyContext& GetPlacingContext();

  // KcTreeObj::PointToItem's answer (the first item of the visible order
  // whose object's box holds the device point), from a list of the shown
  // items' world boxes made at the first look-up after a layout and kept
  // while no glyph of the canvas changed its world box (the canvas counts
  // those changes). The hover asks at every mouse move; the walk followed
  // every item and its object through the heap.
  KcNavItem* ItemAt(const CPoint& point);

 protected:
  ~KcNavTree() override;

 private:
  struct KcShownBox {
    KcWBox box;
    KcNavItem* item;  // with a reference
  };

  void RecreateChildren(KcNavItem* item);
  void DropShownBoxes();

  KcCanvasEventSink m_sink{this};
  KcProjectDoc* m_document;
  std::vector<KcParamLink> m_paramLinks;
  std::vector<KcShownBox> m_shownBoxes;
  std::unique_ptr<KcPropertyContext> m_placing;
  bool m_shownBoxesMade = false;
  uint64_t m_shownBoxesWorldChanges = 0;  // the canvas's count when they were made
};

// The base of the chart's visitors: the item stack follows the path.
class KcNavTreeVisitor : public KcTraversePathVisitor {
 public:
  KcNavTreeVisitor(KcNavTree* tree, KcProjectDoc* document);

  void PushDrawing(KcDrawing* drawing) override;
  void PushNode(KcShapeNode* node) override;
  void PopDrawing() override;
  void PopNode() override;

  void PushItem(KcNavItem* item);
  void PopItem();
  KcNavItem* GetTopItem() const;
  int GetStackDepth() const { return static_cast<int>(m_items.GetCount()); }
  // The layout record of the current path, made when missing.
  KcNavItemInfo* GetItemInfo();
  KcNavItem* CreateSceneItem(KcDrawing* scene);
  KcNavItem* CreateWormholeItem(KcShapeNode* node);
  KcNavItem* CreateDataItem(KcShapeNode* node);

 protected:
  KcNavItem* Insert(KcNavItem* item, bool sorted, KcDrawing* scene);

  KcNavTree* m_tree;
  KcProjectDoc* m_document;
  TRefPtrList<KcNavItem> m_items;

 private:
  // A walk makes items and renames nothing.
  KcNavTreeInfo::KcLookupBatch m_lookups;
};

class KcNavTreeInitVisitor : public KcNavTreeVisitor {
 public:
  using KcNavTreeVisitor::KcNavTreeVisitor;
};

class KcNavTreeGetChildrenVisitor : public KcNavTreeVisitor {
 public:
  KcNavTreeGetChildrenVisitor(KcNavTree* tree, KcProjectDoc* document, KcNavItem* expanded, KcPropertyBag* own);

  bool VisitDrawing(KcDrawing* drawing) override;
  bool VisitWormholeNode(KcShapeNode* node) override;
  bool VisitDataNode(KcShapeNode* node) override;

 private:
  bool OnlyExpandedOnStack() const;

  KcNavItem* m_expanded;
  KcPropertyBag* m_own;
};

class KcNavTreeAddNewShapesVisitor : public KcNavTreeVisitor {
 public:
  using KcNavTreeVisitor::KcNavTreeVisitor;

  bool ShouldVisitDestination(KcShapeNode*) override { return true; }
  bool VisitWormholeNode(KcShapeNode* node) override { return AddNode(node, true); }
  bool VisitDataNode(KcShapeNode* node) override { return AddNode(node, false); }

 private:
  bool AddNode(KcShapeNode* node, bool wormhole);
};

class KcHasChildrenVisitor : public KcDrawingVisitor {
 public:
  KcHasChildrenVisitor() : KcDrawingVisitor(0) {}
  bool VisitWormholeNode(KcShapeNode*) override { return Found(); }
  bool VisitDataNode(KcShapeNode*) override { return Found(); }
  bool HasChildren() const { return m_found; }

 private:
  bool Found() {
    m_found = true;
    return false;
  }
  bool m_found = false;
};
