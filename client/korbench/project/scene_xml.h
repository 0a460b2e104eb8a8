// The scene XML export: the design of a scene (its levels of detail and the
// objects in them, each with every public property, its axes and its event
// handlers) as the tree of a three-tier world's ".scene.xml" part.
//
// KcSceneXML walks a scene (a drawing visitor) and keeps the path of the
// item it is in: the scene's name, "Level<n>" for a level (its number in the
// scene from 1), the names of the enclosing objects, joined by ".". Each
// level and each object's property interface becomes a facade placed into a
// tree of KcSceneXMLizer nodes under its path; the tree then writes itself:
// a node's children go into the element of the first child's collection
// ("objects" or "levels"), each child as the element of its facade's tag
// with "name", the facade's own content and the child's children.
// KcProjectDoc::StoreSceneXML writes the document's head (name, parameters,
// viewpoints) and then the tree.
#pragma once

#include <memory>
#include <vector>

#include "client/korbench/scene/drawing_visitor.h"
#include "datapak/xml_archive.h"
#include "platform/afx/arrays.h"
#include "platform/afx/cstring.h"

class KcPropertyInfo;
class KcPropertyInterface;
class KcPropertyBag;

// The segment at the index (from 0) of a path split at "."; empty past the end.
CString GetPathSegment(int index, const CString& path);
// 0 for an empty path, else the number of "." plus 1.
int CountPathSegments(const CString& path);
// The text after the last ".", or the whole text.
CString LastPathSegment(const CString& path);

// What one node of the tree writes.
class KcSceneItemFacade : public KcXMLizer {
 public:
  virtual ~KcSceneItemFacade() = default;
  virtual CString GetPath() const = 0;
  virtual CString GetTagName() const = 0;
  virtual CString GetCollectionTag() const = 0;
};

// A level of detail: its zoom ("0.0" for a level without a transition).
class KcSceneLevelFacade : public KcSceneItemFacade {
 public:
  KcSceneLevelFacade(const CString& path, const CString& zoom) : m_path(path), m_zoom(zoom) {}
  void StoreXML(KcXMLArchive& archive) const override;
  CString GetPath() const override { return m_path; }
  CString GetTagName() const override { return "level"; }
  CString GetCollectionTag() const override { return "levels"; }

 private:
  CString m_path;
  CString m_zoom;
};

// A scene or a node: its public properties (each its formula or constant,
// else the value it takes where the property is defined, else the default),
// its axes and its built-in event handlers.
class KcSceneObjectFacade : public KcSceneItemFacade {
 public:
  // Takes the interface over.
  explicit KcSceneObjectFacade(std::unique_ptr<KcPropertyInterface> entry);
  ~KcSceneObjectFacade() override;
  void StoreXML(KcXMLArchive& archive) const override;
  CString GetPath() const override;
  // The node's class name ("rectangle" ...), "scene", else "!!!UNKNOWN!!!".
  CString GetTagName() const override;
  CString GetCollectionTag() const override { return "objects"; }

 private:
  void StoreProperty(KcXMLArchive& archive, const KcPropertyInfo* info, bool asArgument) const;
  void StoreEvents(KcXMLArchive& archive) const;

  std::unique_ptr<KcPropertyInterface> m_entry;
};

// One node of the output tree: a path segment, its facade (none for the
// root) and its children in the order they came.
class KcSceneXMLizer : public KcXMLizer {
 public:
  KcSceneXMLizer(const CString& name, std::unique_ptr<KcSceneItemFacade> facade)
      : m_name(name), m_facade(std::move(facade)) {}
  KcSceneXMLizer(const KcSceneXMLizer&) = delete;
  KcSceneXMLizer& operator=(const KcSceneXMLizer&) = delete;
  virtual ~KcSceneXMLizer() = default;

  // Places the facade under its path: down through the children named by its
  // segments; the first segment without a child gets one that holds the
  // facade, and the walk goes on under the same node. A facade whose whole
  // path exists is dropped.
  void Insert(std::unique_ptr<KcSceneItemFacade> facade);
  // The children, in the element of the first child's collection.
  void StoreXML(KcXMLArchive& archive) const override;

  const CString& GetName() const { return m_name; }
  size_t GetChildCount() const { return m_children.size(); }
  const KcSceneXMLizer* GetChild(size_t index) const { return m_children[index].get(); }
  const KcSceneItemFacade* GetFacade() const { return m_facade.get(); }

 private:
  CString m_name;
  std::unique_ptr<KcSceneItemFacade> m_facade;
  std::vector<std::unique_ptr<KcSceneXMLizer>> m_children;
};

// The walk that fills the tree.
class KcSceneXML : public KcDrawingVisitor {
 public:
  KcSceneXML();
  bool VisitDrawing(KcDrawing* drawing) override;
  bool VisitLevel(KcDrawingLevel* level) override;
  void PushDrawing(KcDrawing* drawing) override;
  void PushLevel(KcDrawingLevel* level) override;
  void PushNode(KcShapeNode* node) override;
  void PopDrawing() override;
  void PopLevel() override;
  void PopNode() override;

  const KcSceneXMLizer& GetRoot() const { return m_root; }

 private:
  CString CurrentPath() const;
  // A facade for each property interface the object gives under the prefix.
  void InsertInterfaces(KcPropertyBag* object, const CString& prefix);

  CStringArray m_path;
  // Whether each scene on the stack pushed a name.
  std::vector<bool> m_scenePushed;
  KcSceneXMLizer m_root;
};
