// KcShapeNodeFactory: one item of a palette. It carries the item's name (also
// its tool tip) and bitmap, loaded from one resource id, a template node
// that it clones when the designer creates a node, and a unique id drawn
// from a process-wide counter (a copy draws a new one). The concrete
// factories (basic shapes, wormholes, graphs, controls ...) override the
// node they make and the questions the palettes and the wizard ask.
//
// Factories are not reference counted: each belongs to the list that holds
// it (a palette group or a custom palette), which deletes it.
//
// A factory drawn with a creation tool gives the design view that tool
// (CreateTool); the base and the factories that insert without drawing give
// none.
#pragma once

#include "datapak/ptr_list.h"
#include "platform/afx/gdi_objects.h"
#include "platform/afx/cstring.h"

class KcCanvasTool;
class KcCanvasView;
class KcDrawingLevel;
class KcDrawingNode;
class KcGrWizOptionDLP;
class KcQueryLinkNode;
class KcProjectDoc;
class KcShapeNode;
class KcWBox;

class KcShapeNodeFactory {
 public:
  // Loads the name and the bitmap of the id (none for 0); a new unique id.
  explicit KcShapeNodeFactory(UINT resourceId);
  // The same resource loaded again, the same template (one more reference),
  // a new unique id.
  KcShapeNodeFactory(const KcShapeNodeFactory& other);
  KcShapeNodeFactory& operator=(const KcShapeNodeFactory&) = delete;
  virtual ~KcShapeNodeFactory();

  // A copy of the factory; the base has none.
  virtual KcShapeNodeFactory* Clone() const { return nullptr; }
  virtual UINT GetResourceId() const { return m_resourceId; }
  // Stores the id; 0 clears the bitmap, otherwise with load the name and
  // bitmap of the id are loaded.
  virtual void SetResource(UINT id, bool load);
  // The bitmap when it loaded, else null.
  virtual CBitmap* GetBitmap();
  // A clone of the template node for the level (a reference for the
  // caller), or null without a template.
  virtual KcDrawingNode* CreateNode(KcProjectDoc* document, KcDrawingLevel* level);
  // Told once the node made with the creation tool stands in its level, and
  // after the view rebuilt its canvas with it; nothing here.
  virtual void InitNewNode(KcShapeNode*) {}
  virtual void AfterInsert(KcDrawingLevel*, KcShapeNode*) {}
  virtual bool IsGraphicFactory() const { return false; }
  virtual bool IsGraphFactory() const { return false; }
  virtual bool IsWormholeFactory() const { return false; }
  virtual bool IsControlFactory() const { return false; }
  virtual bool IsPanelFactory() const { return false; }
  // The tool with which the designer draws a node of this kind in the view
  // (the caller owns it); null here, for a factory that inserts without one.
  virtual KcCanvasTool* CreateTool(KcCanvasView*) { return nullptr; }
  // Told by the design view once the tool made the node (null without a
  // tool), before the canvas is rebuilt; nothing here.
  virtual void OnNodeCreated(KcCanvasView*, KcShapeNode*, KcCanvasTool*) {}
  // The creation tool's notice, before it inserts the node, of a click
  // (without drag) at the point (x, y) or of the box it was dragged over;
  // nothing here (the table and crosstab factories keep the box).
  virtual void OnCreateAtPoint(double /*x*/, double /*y*/) {}
  virtual void OnCreateInBox(const KcWBox&) {}
  // The graph wizard: whether the factory runs it, its option records
  // (appended to the list, when given, with a reference each; false when
  // they cannot be made) and the node built from its answers over the
  // query link (a reference for the caller, or null).
  virtual bool IsWizardKind() const { return false; }
  virtual bool CreateOptions(KcGrWizOptionDLP*) { return true; }
  // Replaces the option records with the list's (taken over, the list left
  // empty); factories without options keep none.
  virtual void SetOptions(KcGrWizOptionDLP&) {}
  virtual KcDrawingNode* BuildFromWizard(KcProjectDoc*, KcQueryLinkNode*, KcDrawingLevel*) { return nullptr; }
  // Told once a node the factory made was inserted into a document; nothing
  // here.
  virtual void OnNodeInserted(KcProjectDoc*, KcDrawingNode*) {}
  // Told by the design view once its canvas shows the new node (null tool
  // for a menu insertion): OnNodeInserted with the node's document here.
  virtual void OnNodeShown(KcCanvasView* view, KcDrawingLevel* level, KcShapeNode* node, KcCanvasTool* tool);

  const CString& GetName() const { return m_name; }
  // The palette name in place of the resource's (a control's token).
  void SetName(const CString& name) { m_name = name; }
  int GetUniqueId() const { return m_uniqueId; }
  KcShapeNode* GetTemplateNode() const { return m_template; }
  // Holds the node (a reference) in place of the old template.
  void SetTemplateNode(KcShapeNode* node);

 private:
  UINT m_resourceId = 0;
  CString m_name;
  CBitmap m_bitmap;
  bool m_bitmapLoaded = false;
  KcShapeNode* m_template = nullptr;
  int m_uniqueId;
};

// The factories of the basic shapes, with the glyph kind they create.
class KcGraphicNodeFactory : public KcShapeNodeFactory {
 public:
  using KcShapeNodeFactory::KcShapeNodeFactory;
  bool IsGraphicFactory() const override { return true; }
  virtual int GetGraphicKind() const = 0;
};

// A list of factories that owns them.
class KcShapeNodeFactoryDLP : public TPtrList<KcShapeNodeFactory> {
 public:
  KcShapeNodeFactoryDLP() = default;
  KcShapeNodeFactoryDLP(const KcShapeNodeFactoryDLP&) = delete;
  KcShapeNodeFactoryDLP& operator=(const KcShapeNodeFactoryDLP&) = delete;
  ~KcShapeNodeFactoryDLP() { DeleteAll(); }

  void DeleteAll() {
    while (!IsEmpty()) delete RemoveHead();
  }
  KcShapeNodeFactory* FindByUniqueId(int id) const;
  // The name compared without regard to case.
  KcShapeNodeFactory* FindByName(const CString& name) const;
};
