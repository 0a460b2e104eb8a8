// KcDrawingLevel: one level of detail of a scene, a design object that holds
// the top-level nodes of the level. Its name is not stored: it is string
// 17162 ("Level %d") with the level's position in its scene, counted from 1
// (1 without a scene, 0 when its scene does not list it). The document and
// owner of a level are its scene's; setting them hands them to every child.
//
// So far a level holds its nodes only; the axis-locator map, the scroll
// ranges, the editing operations, the record and the compile join with the
// scene model.
#pragma once

#include "client/korbench/scene/drawing_node.h"

class KcDrawing;

class KcDrawingLevel : public KcPropertyBag {
 public:
  explicit KcDrawingLevel(KcDrawing* drawing = nullptr);
  KcDrawingLevel(const KcDrawingLevel&) = delete;
  KcDrawingLevel& operator=(const KcDrawingLevel&) = delete;

  CString GetName() const override;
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
  // A level has no properties.
  bool FillPropertyInfos(KcPropertyInfoDLP*) override { return false; }

  KcDrawing* GetDrawing() const { return m_drawing; }
  void SetDrawing(KcDrawing* drawing) { m_drawing = drawing; }
  const KcDrawingNodeDLP& GetChildren() const { return m_children; }
  // Appends the node with a reference and hands it the level's document and
  // owner; false for null or a node already there.
  bool AddNode(KcDrawingNode* node);
  // Takes the node out, releasing it; false when it is not a child.
  bool RemoveNode(KcDrawingNode* node);

 protected:
  ~KcDrawingLevel() override;

 private:
  KcDrawing* m_drawing;
  KcDrawingNodeDLP m_children;
};

class KcDrawingLevelDLP : public TRefPtrList<KcDrawingLevel> {};
