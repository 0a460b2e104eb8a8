#include "client/korbench/scene/drawing_level.h"

#include "client/korbench/design/drawing_visitor.h"
#include "client/korbench/scene/drawing.h"
#include "resources/korbenchres/resource.h"

KcDrawingLevel::KcDrawingLevel(KcDrawing* drawing) : KcPropertyBag(IDS_LEVEL_DEFAULT_NAME), m_drawing(drawing) {}

KcDrawingLevel::~KcDrawingLevel() { m_children.RemoveAll(); }

CString KcDrawingLevel::GetName() const {
  int position = 1;
  if (m_drawing != nullptr) {
    position = 0;
    for (int i = 0; i < m_drawing->GetLevelCount(); ++i) {
      if (m_drawing->GetLevelAt(i) == this) position = i + 1;
    }
  }
  CString format;
  format.LoadString(IDS_LEVEL_NAME_FORMAT);
  CString name;
  name.Format(format, position);
  return name;
}

bool KcDrawingLevel::Accept(KcDrawingVisitor* visitor) {
  visitor->PushLevel(this);
  bool goOn = visitor->VisitLevel(this);
  if (goOn && m_drawing != nullptr) {
    for (POSITION position = m_drawing->GetSceneNodes().GetHeadPosition(); goOn && position != nullptr;)
      goOn = m_drawing->GetSceneNodes().GetNext(position)->Accept(visitor);
  }
  for (POSITION position = m_children.GetHeadPosition(); goOn && position != nullptr;)
    goOn = m_children.GetNext(position)->Accept(visitor);
  visitor->PopLevel();
  return goOn;
}

void KcDrawingLevel::SetDocument(KcProjectDoc* document) {
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;)
    m_children.GetNext(position)->SetDocument(document);
}

KcProjectDoc* KcDrawingLevel::GetDocument() const { return m_drawing != nullptr ? m_drawing->GetDocument() : nullptr; }

void KcDrawingLevel::SetOwner(KcPropertyBag* owner) {
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;)
    m_children.GetNext(position)->SetOwner(owner);
}

KcPropertyBag* KcDrawingLevel::GetOwner() const { return m_drawing != nullptr ? m_drawing->GetOwner() : nullptr; }

KcPropertyBag* KcDrawingLevel::FindChild(const CString& name) const { return m_children.FindByName(name, false); }

bool KcDrawingLevel::AddNode(KcDrawingNode* node) {
  if (node == nullptr || m_children.Find(node) != nullptr) return false;
  m_children.AddTail(node);
  node->SetDocument(GetDocument());
  node->SetOwner(GetOwner());
  return true;
}

bool KcDrawingLevel::RemoveNode(KcDrawingNode* node) { return m_children.Remove(node); }
