#include "gpk/objects/composite_obj.h"

#include <new>

#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/glyph_visitor.h"
#include "gpk/links/link_obj_list.h"
#include "gpk/objects/shape_outline_composite.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "platform/afx/exceptions.h"
#include "resources/sharedres/resource.h"

namespace {

constexpr tagPROPINITDATA kCompositeObjPropInitData[] = {
    {IDS_PROP_VISIBLE, KcCompositeObj::VisibleDispId, SFBool, VT_BOOL},
    {IDS_PROP_SELECTABLE, KcCompositeObj::SelectableDispId, SFBool, VT_BOOL},
    {IDS_PROP_CHILDREN_SELECTABLE, KcCompositeObj::ChildrenSelectableDispId, SFBool, VT_BOOL},
    {IDS_PROP_BACKGROUND_SELECTABLE, KcCompositeObj::BackgroundSelectableDispId, SFBool,
     VT_BOOL},
    {IDS_PROP_TOOLTIP_TEXT, KcCompositeObj::ToolTipTextDispId, SFString, VT_LPSTR},
};

}  // namespace

KcCompositeObj::KcCompositeObj(KcGraphicCanvas* canvas, KcGraphicObjDLP* children)
    : KcGraphicObj(canvas), m_children(children) {
  SetChildParent(this);
  SetFlag(FlagSelectable, false);
}

KcCompositeObj::~KcCompositeObj() {
  SetChildParent(nullptr);
  delete m_children;
}

// ---------------------------------------------------------------- children

void KcCompositeObj::SetChildParent(KcGlyph* parent) {
  if (m_children == nullptr) return;
  for (POSITION position = m_children->GetHeadPosition(); position != nullptr;) {
    KcGraphicObj* child = m_children->GetNext(position);
    if (child == nullptr) break;
    child->SetParent(parent);
  }
}

bool KcCompositeObj::SetChildObjects(const KcGraphicObjDLP* children) {
  // The new children may be the current list itself: hold them first.
  const KcGraphicObjDLP incoming = children != nullptr ? *children : KcGraphicObjDLP();
  if (m_children != nullptr) {
    SetChildParent(nullptr);
    m_children->RemoveAll();
  }
  if (children == nullptr) return true;
  try {
    if (m_children == nullptr) m_children = new KcGraphicObjDLP;
    for (POSITION position = incoming.GetHeadPosition(); position != nullptr;) {
      KcGraphicObj* child = incoming.GetNext(position);
      if (child == nullptr) continue;
      m_children->AddTail(child);
      child->SetParent(this);
    }
  } catch (CMemoryException* error) {
    error->Delete();
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool KcCompositeObj::GetChildGlyph(const CString& name, KcGlyph** child) const {
  if (m_children == nullptr) return false;
  for (POSITION position = m_children->GetHeadPosition(); position != nullptr;) {
    KcGraphicObj* object = m_children->GetNext(position);
    if (object == nullptr || object->GetGlyphName().CompareNoCase(name) != 0) continue;
    object->AddRef();
    if (child != nullptr)
      *child = object;
    else
      object->Release();
    return true;
  }
  return false;
}

// --------------------------------------------------------------- traversal

bool KcCompositeObj::Traverse(KcGlyphVisitor* visitor) {
  const bool forward = visitor->ForwardTraversal();
  if (forward && !KcGraphicObj::Traverse(visitor)) return false;
  bool result = true;
  if (visitor->TraverseChildren(this) && m_children != nullptr) {
    visitor->PushGlyph(this);
    result = visitor->TraverseObjects(this, *m_children);
    visitor->PopGlyph();
  }
  if (!forward && result) result = KcGraphicObj::Traverse(visitor);
  return result;
}

// ------------------------------------------------------------------ boxes

int KcCompositeObj::UpdateCompositeBox() {
  if (!Visible() || Ignore() || m_children == nullptr) return 0;
  bool counted = false;
  for (POSITION position = m_children->GetHeadPosition(); position != nullptr;) {
    KcGraphicObj* child = m_children->GetNext(position);
    if (child == nullptr) break;
    if (child->UpdateCompositeBox() == 0) continue;
    if (counted) {
      ChangeWorldBox().include(&child->get_bbox());
    } else {
      ChangeWorldBox() = child->get_bbox();
      counted = true;
    }
  }
  m_corner = WorldBox().center();
  return counted ? 1 : 0;
}

void KcCompositeObj::UpdateBoundingBox(KcGraphicCanvas*, int full) {
  if (full != 0) {
    UpdateCompositeBox();
  } else if (m_children != nullptr) {
    m_children->ComputeBoundingBox(ChangeWorldBox());
    m_corner = WorldBox().center();
  }
  if (m_canvas == nullptr) return;
  KcSBox area;
  m_canvas->Convert(WorldBox(), area);
  SetHitTestArea(area);
}

void KcCompositeObj::Move(const KcWPoint* offset) {
  ChangeWorldBox().Offset(offset);
  m_corner.Offset(offset);
  if (m_children == nullptr) return;
  for (POSITION position = m_children->GetHeadPosition(); position != nullptr;) {
    KcGraphicObj* child = m_children->GetNext(position);
    if (child != nullptr) child->Move(offset);
  }
}

// ---------------------------------------------------------------- drawing

void KcCompositeObj::PerformDraw(KcDrawContext* context) {
  if (m_links != nullptr) m_links->Draw(context);
  if (m_children != nullptr) m_children->Draw(context);
  UpdateBoundingBox(m_canvas, 0);
}

// ------------------------------------------------------------ hit testing

int KcCompositeObj::HitTest(const KcSPoint& point, int deep) {
  KcSBox area;
  const bool drawn = GetHitTestBox(area) != 0;
  if (drawn && !area.Contains(&point)) return 0;
  if (!m_childrenSelectable) {
    if (!Selectable()) return 0;
    if (!m_backgroundSelectable) deep = 1;
  }
  if (deep != 0 && m_children != nullptr) {
    for (POSITION position = m_children->GetTailPosition(); position != nullptr;) {
      KcGraphicObj* child = m_children->GetPrev(position);
      if (child == nullptr || !child->Visible()) continue;
      if (!child->Selectable() && !child->ChildrenSelectable()) continue;
      if (child->HitTest(point, deep) > 0) return m_childrenSelectable ? HitChild : 1;
    }
  }
  if (Selectable() && m_backgroundSelectable) return drawn ? 1 : -1;
  return 0;
}

// ---------------------------------------------------------------- outline

KcShapeOutline* KcCompositeObj::CreateShapeOutline() const {
  if (m_children == nullptr || m_children->IsEmpty() || m_canvas == nullptr)
    return KcGraphicObj::CreateShapeOutline();
  KcShapeOutlineDLP outlines;
  for (POSITION position = m_children->GetHeadPosition(); position != nullptr;) {
    const KcGraphicObj* child = m_children->GetNext(position);
    if (child == nullptr) continue;
    KcShapeOutline* outline = child->CreateShapeOutline();
    if (outline == nullptr) return nullptr;
    outlines.AddTail(outline);
    outline->Release();
  }
  return new KcOutlineComposite(&outlines);
}

// ------------------------------------------------------------- properties

void KcCompositeObj::OnPropertiesBegin(KcPropertyContext*) {}

void KcCompositeObj::OnPropertiesComplete(KcPropertyContext*) { UpdateBoundingBox(m_canvas, 0); }

bool KcCompositeObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                   LONG dispId, KcFieldVariant& value) {
  KeFieldType expected = SFBool;
  bool flag = false;
  switch (dispId) {
    case VisibleDispId:
      if (!value.GetBoolean(flag)) break;
      SetVisible(flag, false);
      return true;
    case SelectableDispId:
      if (!value.GetBoolean(flag)) break;
      SetSelectable(flag, false);
      return true;
    case ChildrenSelectableDispId:
      if (!value.GetBoolean(flag)) break;
      SetChildrenSelectable(flag);
      return true;
    case BackgroundSelectableDispId:
      if (!value.GetBoolean(flag)) break;
      SetBackgroundSelectable(flag);
      return true;
    case ToolTipTextDispId: {
      expected = SFString;
      CString text;
      if (!value.GetString(text)) break;
      SetToolTipText(text);
      return true;
    }
    default:
      if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
      return false;
  }
  if (context != nullptr)
    context->ReportCannotSetValueBadType(this, identifier, dispId, value, expected);
  return false;
}

bool KcCompositeObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case VisibleDispId:
      value.SetBoolean(Visible());
      return true;
    case SelectableDispId:
      value.SetBoolean(Selectable());
      return true;
    case ChildrenSelectableDispId:
      value.SetBoolean(m_childrenSelectable);
      return true;
    case BackgroundSelectableDispId:
      value.SetBoolean(m_backgroundSelectable);
      return true;
    case ToolTipTextDispId:
      value.SetString(GetToolTipText());
      return true;
    default:
      return false;
  }
}

bool KcCompositeObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

KiClassInfo* KcCompositeObj::GetClassInfo() { return GetClassInfoStatic(); }

void KcCompositeObj::GetPropertySet(KcPropertyInfoDLP* list) {
  auto* group = new KcCompositeObj(nullptr, nullptr);
  KcSFBool visible(group->Visible());
  KcSFBool selectable(group->Selectable());
  KcFieldVector defaults;
  defaults.SetFields(5, &visible, &selectable, &group->m_childrenSelectable,
                     &group->m_backgroundSelectable, &group->m_toolTipText);
  LoadPropertyData(kCompositeObjPropInitData, defaults, list);
  group->Release();
}

KiClassInfo* KcCompositeObj::GetClassInfoStatic() {
  return TClassInfoCache<KcCompositeObj>::Instance();
}
