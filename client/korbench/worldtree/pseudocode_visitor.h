// KcPseudocodeVisitor: writes the design objects of one scene into the
// pseudo-code report: the scene's own entries, then per level of detail the
// level's heading, the zoom at which it begins and its objects, each with
// its public properties (formula or constant) and its built-in event
// handlers with the statements they run. Wormholes are not entered, so only
// the scene's own content is written.
#pragma once

#include "client/korbench/scene/drawing_visitor.h"
#include "platform/afx/afx.h"

#include <vector>

class KcPropertyBag;
class KcPropertyInfo;
class KcPropertyInfoDLP;
class KcPropertyInterface;
class KcPseudocodeWriter;

class KcPseudocodeVisitor : public KcDrawingVisitor {
 public:
  explicit KcPseudocodeVisitor(KcPseudocodeWriter* writer);

  bool VisitDrawing(KcDrawing* drawing) override;
  bool VisitLevel(KcDrawingLevel* level) override;
  void PushDrawing(KcDrawing* drawing) override;
  void PushLevel(KcDrawingLevel* level) override;
  void PushNode(KcShapeNode* node) override;
  void PopDrawing() override;
  void PopLevel() override;
  void PopNode() override;

  // The names on the stack joined by ".".
  CString GetQualifiedName() const;
  // One object's properties and events; true.
  bool WriteObject(const KcPropertyInterface& object);
  // The public properties of a group (groups recurse); the lines written.
  int WritePropertyGroup(KcPropertyBag* object, const KcPropertyInfoDLP* infos);

  // The zoom text of a transition formula's text: 10000 over the number it
  // begins with, as "%lg%%"; "(Max zoom)" for 0.
  static CString TransitionZoomText(const CString& formulaText, const CString& maxZoom);

 private:
  // The group's descriptions under the group's dotted path.
  int WritePropertyGroup(KcPropertyBag* object, const KcPropertyInfoDLP* infos, const CString& groupPath);
  void WriteProperty(KcPropertyBag* object, KcPropertyInfo* info, const CString& path);
  void WriteEvents(KcPropertyBag* object);

  KcPseudocodeWriter* m_writer;
  std::vector<CString> m_names;
  CString m_propertiesLabel;
  CString m_eventsLabel;
  CString m_transitionLabel;
  CString m_none;
};
