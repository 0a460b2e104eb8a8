// The four kinds of box of the navigation-structure chart:
//   general level  the root: the world's global parameters (output dots);
//   scene          one per scene under the root: the scene's parameters
//                  (output dots);
//   wormhole       a wormhole node, named after its destination: the
//                  destination's parameters (input and output dots);
//   data           a data-set or data-form node: its query's parameters
//                  (input dots) and named output columns (output dots).
// Wormhole and data items stand under the scene item of their scene and
// under every wormhole item leading into it.
#pragma once

#include "client/korbench/query/query_observer.h"
#include "client/korbench/worldtree/nav_items.h"

class KcDataNode;
class KcProjectDoc;
class KcQuery;
class KcWormholeNode;

// The context menus of the kinds.
namespace korvane::nav {
inline constexpr UINT kGeneralMenu = 17320;
inline constexpr UINT kSceneMenu = 17206;
inline constexpr UINT kWormholeMenu = 17208;
inline constexpr UINT kDataMenu = 17302;
// Several items selected.
inline constexpr UINT kItemsMenu = 17214;
}  // namespace korvane::nav

class KcNavGlobalsItem : public KcNavItem {
 public:
  KcNavGlobalsItem(KcNavTree* tree, KcProjectDoc* document, KcNavItemInfo* info);

  KcDrawing* GetDrawing() const override { return nullptr; }
  bool RefreshParameters() override;
  CString GetToolTipText() const override;
  UINT GetContextMenuId() const override { return korvane::nav::kGeneralMenu; }
  bool HasInputDots() const override { return false; }
  bool HasOutputDots() const override { return true; }
  const char* GetKindName() const override { return "general"; }

 private:
  KcProjectDoc* m_document;
};

class KcNavSceneItem : public KcNavItem {
 public:
  KcNavSceneItem(KcNavTree* tree, KcDrawing* scene, KcNavItemInfo* info);

  KcDrawing* GetDrawing() const override { return m_scene; }
  bool RefreshParameters() override;
  bool RefreshName() override;
  // One dependency per scene parameter, without a value.
  int GetParamDependencies(KcParamDependencyDLP* dependencies) override;
  CString GetToolTipText() const override;
  bool CanOpen() const override { return true; }
  bool Open() override { return OpenSceneFrame(m_scene); }
  UINT GetContextMenuId() const override { return korvane::nav::kSceneMenu; }
  bool OnObjectRemoved(KcPropertyBag* object) override;
  bool HasInputDots() const override { return false; }
  bool HasOutputDots() const override { return true; }
  const char* GetKindName() const override { return "scene"; }

 protected:
  ~KcNavSceneItem() override;

 private:
  KcDrawing* m_scene;
};

class KcNavWormholeItem : public KcNavItem {
 public:
  KcNavWormholeItem(KcNavTree* tree, KcWormholeNode* wormhole, KcNavItemInfo* info);

  // The destination, looked up anew.
  KcDrawing* GetDrawing() const override;
  KcDrawingNode* GetNode() const override;
  bool RefreshParameters() override;
  bool RefreshName() override;
  int GetParamDependencies(KcParamDependencyDLP* dependencies) override;
  KcPropertyBag* GetParameterOwner() const override;
  CString GetToolTipText() const override;
  bool CanOpen() const override { return m_target != nullptr; }
  bool Open() override { return OpenSceneFrame(m_target); }
  UINT GetContextMenuId() const override { return korvane::nav::kWormholeMenu; }
  bool OnObjectRemoved(KcPropertyBag* object) override;
  bool HasInputDots() const override { return true; }
  bool HasOutputDots() const override { return true; }
  const char* GetKindName() const override { return "wormhole"; }
  CString GetPathName() const override;

  // Binds the destination the node now names: its parameters become the
  // rows, its wormholes and data sets the expand button.
  void RebindTarget();
  KcDrawing* GetBoundTarget() const { return m_target; }

 protected:
  ~KcNavWormholeItem() override;

 private:
  KcWormholeNode* m_wormhole;
  KcDrawing* m_target = nullptr;
};

class KcNavDataItem : public KcNavItem, public KcQueryObserver {
 public:
  KcNavDataItem(KcNavTree* tree, KcDataNode* node, KcNavItemInfo* info);

  KcDrawing* GetDrawing() const override;
  KcDrawingNode* GetNode() const override;
  bool RefreshName() override;
  int GetParamDependencies(KcParamDependencyDLP* dependencies) override;
  KcPropertyBag* GetParameterOwner() const override;
  CString GetToolTipText() const override;
  bool CanOpen() const override { return true; }
  bool Open() override;
  UINT GetContextMenuId() const override { return korvane::nav::kDataMenu; }
  bool OnObjectRemoved(KcPropertyBag* object) override;
  bool HasInputDots() const override { return true; }
  bool HasOutputDots() const override { return false; }
  const char* GetKindName() const override { return "data"; }
  CString GetPathName() const override;

  bool HasQuery() const { return m_query != nullptr; }
  // Activates the query's frame, or opens one on its diagram (its SQL text
  // when it has no valid diagram); false without a query.
  bool OpenQuery();
  bool CanOpenMainElement() const { return true; }
  // Shows the scene and level that hold the data node, with the axes of
  // the graph holding it current and the graph in the object inspector;
  // false when no scene holds it.
  bool OpenMainElement();
  void RebindTemplate();

  // Query notifications.
  void OnRemoveQueryFromDocument(KcQuery* query, KcProjectDoc* document) override;
  void OnQueryDeleted(KcQuery*) override {}
  void OnQueryRenamed(KcQuery*, const CString&) override {}
  void OnQueryModified(KcQuery* query, bool changed) override;

 protected:
  ~KcNavDataItem() override;

 private:
  // The rows follow the query's parameters and named output columns.
  bool SyncWithQuery();

  KcDataNode* m_node;
  KcQuery* m_query = nullptr;
  KcDrawing* m_template = nullptr;
};
