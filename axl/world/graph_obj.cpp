/*
 * Keeps a graph's plot area, axes, locators and data sets in step while the graph is set up,
 * drawn, moved and hit. Setters store a centre and size in inches; once the properties are
 * complete these become the world plot area, and InitContext later passes sizes to the locators
 * and readies the scales for new data. As data arrives, OnDataProcessed rescales the axes and
 * tells the data sets, which draw after the graph's own children. The shared code reaches the
 * locators of either kind of graph through the virtual GetLocators.
 */
#include "axl/world/graph_obj.h"

#include "axl/world/axl_context.h"
#include "axl/world/data_set_obj.h"
#include "axl/world/display_mgr.h"
#include "gpk/axes/drawing_locator.h"
#include "gpk/axes/layout_support.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/glyph_visitor.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/objects/box_shape_obj.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "gpk/props/string_field.h"
#include "resources/sharedres/axl_world.h"
#include "resources/sharedres/resource.h"

using korvane::layout::BadType;

// Takes its own reference on the boundary but takes over the axes list outright: the destructor
// deletes it, so the caller must not free it or pass it to a second graph. Either may be null.
KcGraphObj::KcGraphObj(KcGraphicCanvas* canvas, KcGraphicObjDLP* children, KcGraphicObj* boundary,
                       TRefPtrList<KcAxisObj>* axes)
    : KcCompositeObj(canvas, children), m_boundary(boundary), m_axes(axes) {
  if (m_boundary != nullptr) m_boundary->AddRef();
  SetChildParent(this);
}

KcGraphObj::~KcGraphObj() {
  if (m_boundary != nullptr) m_boundary->Release();
  delete m_axes;
}

// Prepares the graph for a run: locators get the axes, centre and size, scales forget their
// automatic limits, and the graph is then pushed on the context. A null context gives false and
// changes nothing.
bool KcGraphObj::InitContext(KcAxlContext* ctx) {
  if (ctx == nullptr) return false;
  m_displayMgr = ctx->GetDisplayMgr();
  // The locators map data onto the plot area through the axes' scales.
  const KcWPoint center = GetLocation();
  const double width = GetPlotAreaWidthValue();
  const double height = GetPlotAreaHeightValue();
  // The location is the centre, so half the size goes to each side: a 4 by 3 area centred on (5,
  // 4) runs from (3, 2.5) to (7, 5.5).
  const KcWPoint corner1(center.x - width / 2, center.y - height / 2);
  const KcWPoint corner2(center.x + width / 2, center.y + height / 2);
  KcWPoint world1;
  KcWPoint world2;
  const bool converted = ctx->TransformToWorld(GetCanvas(), &corner1, &world1, true) &&
                         ctx->TransformToWorld(GetCanvas(), &corner2, &world2, true);
  const KcWBox world(&world1, &world2);
  KcLocatorDLP locators;
  // Type -1 asks for locators of every type, and the call is virtual, so each kind of graph
  // supplies its own.
  GetLocators(-1, &locators);
  for (POSITION position = locators.GetHeadPosition(); position != nullptr;) {
    KcLocator* locator = locators.GetNext(position);
    if (m_axes != nullptr) locator->SetAxisScales(m_axes);
    locator->SetPlotAreaCenter(ctx, &center);
    locator->SetPlotAreaDimensions(ctx, KcDimension(width), KcDimension(height));
    if (converted) locator->SetPlotAreaWorld(&world);
  }
  // The data of this run decides the limits afresh.
  if (m_axes != nullptr)
    for (POSITION position = m_axes->GetHeadPosition(); position != nullptr;) {
      KcAxisObj* axis = m_axes->GetNext(position);
      if (axis != nullptr && axis->GetScale() != nullptr) axis->GetScale()->ResetAutoScale();
    }
  UpdateCompositeBox();
  ctx->PushGraph(this);
  return true;
}

bool KcGraphObj::CompleteGraph() {
  // A data set may drop itself from the graph while it completes: walk a copy.
  const KcDataObjDLP dataSets(m_dataSets);
  for (POSITION position = dataSets.GetHeadPosition(); position != nullptr;)
    if (auto* dataSet = dynamic_cast<KcDataSetObj*>(dataSets.GetNext(position))) dataSet->OnCompleteGraph(this);
  return true;
}

void KcGraphObj::PerformDraw(KcDrawContext* context) {
  KcCompositeObj::PerformDraw(context);
  // With no children there is no box to add to, so the first data set's box replaces the world box
  // instead of being joined to what the last pass left there.
  bool counted = m_children != nullptr && !m_children->IsEmpty();
  for (POSITION position = m_dataSets.GetHeadPosition(); position != nullptr;) {
    KcDataObj* dataSet = m_dataSets.GetNext(position);
    if (dataSet == nullptr || !dataSet->Visible()) continue;
    dataSet->PerformDraw(context);
    IncludeDataSetBox(dataSet, counted);
  }
  m_corner = WorldBox().center();
  if (m_canvas == nullptr) return;
  KcSBox area;
  m_canvas->Convert(WorldBox(), area);
  SetHitTestArea(area);
}

bool KcGraphObj::Traverse(KcGlyphVisitor* visitor) {
  // Forward order is the graph's own objects, then the data sets from head to tail. Backward is
  // the mirror of that: data sets from the tail, then the rest, so one routine serves visitors
  // going in drawing order and those going from the top down.
  const bool forward = visitor->ForwardTraversal();
  if (forward && !KcCompositeObj::Traverse(visitor)) return false;
  if (visitor->TraverseChildren(static_cast<KcGraphicObj*>(this))) {
    // A data set may leave the graph while it is visited: walk a copy.
    const KcDataObjDLP dataSets(m_dataSets);
    visitor->PushGlyph(this);
    // A refusal ends the loop through result rather than a return, so that PopGlyph still matches
    // PushGlyph.
    bool result = true;
    for (POSITION position = forward ? dataSets.GetHeadPosition() : dataSets.GetTailPosition();
         position != nullptr && result;) {
      KcDataObj* dataSet = forward ? dataSets.GetNext(position) : dataSets.GetPrev(position);
      if (dataSet != nullptr) result = dataSet->Traverse(visitor);
    }
    visitor->PopGlyph();
    if (!result) return false;
  }
  return forward || KcCompositeObj::Traverse(visitor);
}

// Data sets draw over the children, so a deep test asks them first, from the tail, where the last
// drawn lies on top. With data sets present, a missing hit-test box gives -1 and a point outside
// it 0. A point no data set takes goes on to the composite test.
int KcGraphObj::HitTest(const KcSPoint& point, int deep) {
  if (deep != 0 && !m_dataSets.IsEmpty()) {
    KcSBox area;
    if (GetHitTestBox(area) == 0) return -1;
    if (!area.Contains(&point)) return 0;
    for (POSITION position = m_dataSets.GetTailPosition(); position != nullptr;) {
      KcDataObj* dataSet = m_dataSets.GetPrev(position);
      if (dataSet != nullptr && dataSet->Selectable() && dataSet->HitTest(point, deep) > 0) return HitChild;
    }
  }
  return KcCompositeObj::HitTest(point, deep);
}

// Children, locators and data sets all shift by one offset. With the locators left out, data would
// still be mapped onto the old plot area.
void KcGraphObj::Move(const KcWPoint* offset) {
  if (offset == nullptr) return;
  KcCompositeObj::Move(offset);
  KcLocatorDLP locators;
  GetLocators(-1, &locators);
  for (POSITION position = locators.GetHeadPosition(); position != nullptr;)
    if (KcLocator* locator = locators.GetNext(position)) locator->OnMovePlotArea(offset);
  const KcDataObjDLP dataSets(m_dataSets);
  for (POSITION position = dataSets.GetHeadPosition(); position != nullptr;)
    if (KcDataObj* dataSet = dataSets.GetNext(position)) dataSet->Move(offset);
}

// On entry, counted tells whether the world box already holds something for this pass. The first
// box is assigned, so nothing stale survives, and later ones are joined: 0 to 2 and then 5 to 6
// give 0 to 6. A data set that reports 0 changes nothing.
void KcGraphObj::IncludeDataSetBox(KcDataObj* dataSet, bool& counted) {
  if (dataSet->UpdateCompositeBox() == 0) return;
  if (counted) {
    ChangeWorldBox().include(&dataSet->get_bbox());
  } else {
    ChangeWorldBox() = dataSet->get_bbox();
    counted = true;
  }
}

int KcGraphObj::UpdateCompositeBox() {
  const int result = KcCompositeObj::UpdateCompositeBox();
  if (!Visible() || Ignore()) return 0;
  bool counted = result != 0;
  for (POSITION position = m_dataSets.GetHeadPosition(); position != nullptr;) {
    KcDataObj* dataSet = m_dataSets.GetNext(position);
    if (dataSet != nullptr) IncludeDataSetBox(dataSet, counted);
  }
  m_corner = WorldBox().center();
  // A graph whose rows alone give it a box (a locator graph has no
  // children) still has one for its parent to take in.
  return counted ? 1 : 0;
}

int KcGraphObj::GetLocators(int, KcLocatorDLP*) const { return 0; }

// Compares token names without regard to case and returns the first match. The pointer is
// borrowed: no reference is added for the caller.
KcLocator* KcGraphObj::GetLocator(const CString& key) const {
  KcLocatorDLP locators;
  GetLocators(-1, &locators);
  for (POSITION position = locators.GetHeadPosition(); position != nullptr;) {
    KcLocator* locator = locators.GetNext(position);
    if (locator->GetTokenName().CompareNoCase(key) == 0) return locator;
  }
  return nullptr;
}

KcDataObj* KcGraphObj::GetDataSet(const CString& name) const {
  for (POSITION position = m_dataSets.GetHeadPosition(); position != nullptr;) {
    KcDataObj* dataSet = m_dataSets.GetNext(position);
    if (dataSet != nullptr && dataSet->GetName() == name) return dataSet;
  }
  return nullptr;
}

void KcGraphObj::AddDataSet(KcDataObj* dataSet) {
  if (dataSet == nullptr) return;
  m_dataSets.AddTail(dataSet);
  dataSet->SetParent(this);
}

void KcGraphObj::RemoveDataSet(KcDataObj* dataSet) {
  if (dataSet == nullptr) return;
  // The parent is cleared while the list still holds the data set, which is not touched again
  // after Remove.
  dataSet->SetParent(nullptr);
  m_dataSets.Remove(dataSet);
}

// The two names are joined into one token, so "x" and "y" look up "xy". A locator that is found
// but is not an axis locator counts as none.
KcLocator* KcGraphObj::GetAxisLocator(const CString& first, const CString& second) const {
  KcLocator* locator = GetLocator(first + second);
  return locator != nullptr && locator->IsAxisLocator() ? locator : nullptr;
}

bool KcGraphObj::SetLocationProperty(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                     KcFieldVariant& value) {
  KcWPoint point;
  if (!value.GetPoint(point)) return BadType(this, context, identifier, dispId, value, SFVec2);
  return SetLocation(context, point);
}

bool KcGraphObj::SetVisibleProperty(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                    KcFieldVariant& value) {
  bool visible = false;
  if (!value.GetBoolean(visible)) return BadType(this, context, identifier, dispId, value, SFBool);
  SetVisible(visible, false);
  return true;
}

bool KcGraphObj::SetToolTipProperty(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                    KcFieldVariant& value) {
  CString text;
  if (!value.GetString(text)) return BadType(this, context, identifier, dispId, value, SFString);
  SetToolTipText(text);
  return true;
}

bool KcGraphObj::SetLocation(KcPropertyContext*, const KcWPoint& point) {
  m_location.SetValue(&point);
  // Marks that a place was really given. Without it the world plot area is not worked out, and a
  // rectangular graph with a boundary takes its place from that.
  m_locationSet = true;
  return true;
}

bool KcGraphObj::SetPlotAreaWidth(KcPropertyContext*, const KcDimension& width) {
  // Sizes are held in inches, and a negative one becomes 0, so later halving never turns the
  // corners around.
  m_plotAreaWidth.SetValue(width.Inches() < 0 ? 0.0 : width.Inches());
  return true;
}

bool KcGraphObj::SetPlotAreaHeight(KcPropertyContext*, const KcDimension& height) {
  m_plotAreaHeight.SetValue(height.Inches() < 0 ? 0.0 : height.Inches());
  return true;
}

void KcGraphObj::UpdateWorldPlotArea(KcPropertyContext* context) {
  if (!m_locationSet) return;
  UpdateWorldPlotArea(context, m_location.GetValue(), m_plotAreaWidth.GetValue(), m_plotAreaHeight.GetValue());
}

void KcGraphObj::UpdateWorldPlotArea(KcPropertyContext* context, const KcWPoint* location, double width,
                                     double height) {
  if (context == nullptr || location == nullptr) return;
  const KcWPoint corner1(location->x - width / 2, location->y - height / 2);
  const KcWPoint corner2(location->x + width / 2, location->y + height / 2);
  KcWPoint world1;
  KcWPoint world2;
  // All or nothing: if either corner fails to convert, the plot area, world box and centre keep
  // their old values together.
  if (!context->TransformToWorld(GetCanvas(), &corner1, &world1, true) ||
      !context->TransformToWorld(GetCanvas(), &corner2, &world2, true))
    return;
  m_worldPlotArea = KcWBox(&world1, &world2);
  ChangeWorldBox() = m_worldPlotArea;
  m_corner = m_worldPlotArea.center();
}

namespace {

// Type -1 lets every locator through. Null entries are skipped, so the count is the number added
// and can be smaller than the list.
int AppendLocators(const KcLocatorDLP& locators, int type, KcLocatorDLP* list) {
  int count = 0;
  for (POSITION position = locators.GetHeadPosition(); position != nullptr;) {
    KcLocator* locator = locators.GetNext(position);
    if (locator == nullptr || (type != -1 && locator->GetType() != type)) continue;
    list->AddTail(locator);
    ++count;
  }
  return count;
}

}  // namespace

// Adds what is new and removes nothing: data sets already held stay in their place in the drawing
// order, even if the new list omits them.
void KcGraphObj::SetDataSets(const KcDataObjDLP* dataSets) {
  if (dataSets == nullptr) return;
  // A re-read of the scene hands the graph its data sets again: each is
  // listed (and drawn) once.
  for (POSITION position = dataSets->GetHeadPosition(); position != nullptr;)
    if (KcDataObj* dataSet = dataSets->GetNext(position); m_dataSets.Find(dataSet) == nullptr)
      m_dataSets.AddTail(dataSet);
}

KcRectGraphObj::KcRectGraphObj(KcGraphicCanvas* canvas, KcGraphicObjDLP* objects, KcGraphicObj* boundary,
                               TRefPtrList<KcAxisObj>* axes, const KcLocatorDLP* locators)
    : KcGraphObj(canvas, objects, boundary, axes) {
  SetPlotAreaWidth(nullptr, 4.0);
  SetPlotAreaHeight(nullptr, 3.0);
  if (locators == nullptr) return;
  for (POSITION position = locators->GetHeadPosition(); position != nullptr;)
    m_locators.AddTail(locators->GetNext(position));
}

bool KcRectGraphObj::InitContext(KcAxlContext* ctx) {
  if (ctx == nullptr) return false;
  KcGraphicObj* boundary = GetBoundary();
  KcGraphicCanvas* canvas = GetCanvas();
  if (canvas == nullptr) return KcGraphObj::InitContext(ctx);
  KcWPoint center = GetLocation();
  double width = GetPlotAreaWidthValue(), height = GetPlotAreaHeightValue();
  // A given location wins and the boundary is moved to fit it; with no location the boundary's own
  // box, turned to inches, gives the centre and size for the axes. With neither, the stored
  // location and size are used, 4 by 3 unless set.
  if (HasLocation()) {
    if (boundary != nullptr) {
      // The boundary takes the graph's place and size.
      boundary->OnPropertiesBegin(ctx);
      KcFieldVariant value;
      value.SetPoint(center);
      boundary->SetPropertyEx(ctx, "", KcBoxShapeObj::LocationDispId, value);
      value.SetFloat(width);
      boundary->SetPropertyEx(ctx, "", KcBoxShapeObj::WidthDispId, value);
      value.SetFloat(height);
      boundary->SetPropertyEx(ctx, "", KcBoxShapeObj::HeightDispId, value);
      boundary->OnPropertiesComplete(ctx);
    }
  } else if (boundary != nullptr) {
    KcWBox inches;
    const KcWBox box = boundary->get_bbox();
    canvas->WorldBoxToInches(&box, &inches, false);
    center = inches.center();
    width = inches.width();
    height = inches.height();
  }
  if (GetAxes() == nullptr) return KcGraphObj::InitContext(ctx);
  // First pass: the fractions are summed for each direction, because no axis can be given its
  // share until the whole is known.
  double sumX = 0, sumY = 0;
  for (POSITION position = GetAxes()->GetHeadPosition(); position != nullptr;) {
    KcAxisObj* axis = GetAxes()->GetNext(position);
    axis->SetPlotAreaCenter(ctx, &center);
    axis->SetPlotAreaDimensions(ctx, KcDimension(width), KcDimension(height));
    axis->SetClipToPlotArea(true);
    if (axis->GetAlignment() == X_AXIS) sumX += axis->GetLengthFraction();
    if (axis->GetAlignment() == Y_AXIS) sumY += axis->GetLengthFraction();
  }
  double offsetX = 0, remainderY = 1;
  bool staggerX = false, staggerY = false;
  for (POSITION position = GetAxes()->GetHeadPosition(); position != nullptr;) {
    KcAxisObj* axis = GetAxes()->GetNext(position);
    if (axis->GetAlignment() == X_AXIS && sumX != 0) {
      // Fractions become shares of 1, so X axes of 1 and 3 on a width of 4 get 0.25 and 0.75, with
      // shifts of 0 and 1. Shares that already add up to 1 keep their values, so a second run
      // gives the same layout. The test above keeps out a zero sum, which can't be divided by.
      const double fraction = axis->GetLengthFraction() / sumX;
      axis->SetLengthFraction(fraction);
      axis->SetLengthShift(KcDimension(width * offsetX));
      axis->SetStaggerSide(staggerX);
      offsetX += fraction;
      staggerX = !staggerX;
    } else if (axis->GetAlignment() == Y_AXIS && sumY != 0) {
      // Y axes are laid from the other end: the share is taken off before the shift is set, where
      // X adds it afterwards. Two equal axes on a height of 3 get shifts of 1.5 and then 0.
      const double fraction = axis->GetLengthFraction() / sumY;
      axis->SetLengthFraction(fraction);
      remainderY -= fraction;
      axis->SetLengthShift(KcDimension(height * remainderY));
      axis->SetStaggerSide(staggerY);
      staggerY = !staggerY;
    }
  }
  // A separate pass, so that the boxes are measured with the final shares and shifts.
  for (POSITION position = GetAxes()->GetHeadPosition(); position != nullptr;)
    GetAxes()->GetNext(position)->UpdateBoundingBox(canvas, 0);
  return KcGraphObj::InitContext(ctx);
}

// Data sets are told when the limits of some axis changed, hidden or not; the canvas is refreshed
// just when one of those axes is visible. Labels come last, after the data sets have reacted to
// the new scale.
void KcRectGraphObj::OnDataProcessed(KcDataObj* dataObject) {
  if (GetAxes() == nullptr) {
    UpdateRowLabels();
    return;
  }
  // The calls below reach into data sets and the display manager, which could drop the last
  // outside reference; these two keep the graph and the data object alive until the end.
  AddRef();
  if (dataObject != nullptr) dataObject->AddRef();
  bool changed = false, visibleChanged = false;
  for (POSITION position = GetAxes()->GetHeadPosition(); position != nullptr;) {
    KcAxisObj* axis = GetAxes()->GetNext(position);
    bool limits = false;
    if (axis->GetScale() == nullptr || !axis->GetScale()->PerformAutoscale(&limits) || !limits) continue;
    changed = true;
    visibleChanged = visibleChanged || axis->Visible();
  }
  if (changed) {
    if (visibleChanged && GetDisplayMgr() != nullptr) GetDisplayMgr()->RefreshCanvas(GetCanvas(), false);
    const KcDataObjDLP dataSets(GetDataSets());
    for (POSITION position = dataSets.GetHeadPosition(); position != nullptr;)
      if (auto* dataSet = dynamic_cast<KcDataSetObj*>(dataSets.GetNext(position))) dataSet->OnAxisScaleChange();
  }
  UpdateRowLabels();
  if (dataObject != nullptr) dataObject->Release();
  Release();
}

void KcRectGraphObj::UpdateRowLabels() {
  // The data sets draw clipped to the boundary (see PerformDraw).
  KcWBox clip;
  if (IsDataClipped()) clip = GetBoundary()->get_bbox();
  m_labelLayout.Update(GetDataSets(), IsDataClipped() ? &clip : nullptr);
}

// Joins the children's box with the world plot area; data sets do not count here, unlike in the
// base. With neither, it answers false and leaves the old box and centre.
bool KcRectGraphObj::ComputeGraphBox() {
  KcWBox box;
  bool found = m_children != nullptr && m_children->ComputeBoundingBox(box);
  const KcWBox& plotArea = GetWorldPlotArea();
  if (!plotArea.empty()) {
    if (found)
      box.include(&plotArea);
    else
      box = plotArea;
    found = true;
  }
  if (!found) return false;
  ChangeWorldBox() = box;
  m_corner = box.center();
  return true;
}

int KcRectGraphObj::UpdateCompositeBox() {
  // A graph without children has no box at all here, even with a plot area set, and reports 0.
  if (!Visible() || Ignore() || m_children == nullptr || m_children->IsEmpty()) return 0;
  for (POSITION position = m_children->GetHeadPosition(); position != nullptr;)
    if (KcGraphicObj* child = m_children->GetNext(position)) child->UpdateCompositeBox();
  ComputeGraphBox();
  return 1;
}

// Replaces the base drawing. Without children nothing is drawn, data sets included; otherwise
// links go lowest, then children, then data.
void KcRectGraphObj::PerformDraw(KcDrawContext* context) {
  if (context == nullptr || m_children == nullptr || m_children->IsEmpty()) return;
  if (m_links != nullptr) m_links->Draw(context);
  m_children->Draw(context);
  ComputeGraphBox();
  KcGraphicCanvas* canvas = GetCanvas();
  if (canvas != nullptr) {
    KcSBox area;
    canvas->Convert(WorldBox(), area);
    SetHitTestArea(area);
  }
  const KcDataObjDLP& dataSets = GetDataSets();
  if (dataSets.IsEmpty()) return;
  int saved = 0;
  if (IsDataClipped() && canvas != nullptr) {
    KcSBox clip;
    canvas->Convert(GetBoundary()->get_bbox(), clip);
    saved = context->SaveDC();
    // GDI leaves out the right and bottom edges of a clip rectangle, hence the 1 added: a boundary
    // ending at pixel 50 is clipped at 51, so pixel 50 still shows.
    context->IntersectClipRect(clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1);
  }
  for (POSITION position = dataSets.GetHeadPosition(); position != nullptr;)
    if (KcDataObj* dataSet = dataSets.GetNext(position)) dataSet->PerformDraw(context);
  // The value stays 0 when no clip was set, so a restore matches a save; without it the clip would
  // stay on for whatever draws next.
  if (saved != 0) context->RestoreDC(saved);
}

void KcRectGraphObj::Move(const KcWPoint* offset) {
  if (offset == nullptr) return;
  KcGraphObj::Move(offset);
  // The world plot area is stored apart from the world box; if it stayed behind, the next
  // ComputeGraphBox would stretch the box back over the old place.
  OffsetWorldPlotArea(offset);
}

void KcRectGraphObj::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_LOCATION, LocationDispId, SFVec2, VT_VECTOR | VT_R8},
      {IDS_PROP_PLOT_AREA_WIDTH, PlotAreaWidthDispId, SFFloat, VT_R8},
      {IDS_PROP_PLOT_AREA_HEIGHT, PlotAreaHeightDispId, SFFloat, VT_R8},
      {IDS_PROP_BOUNDARY, BoundaryDispId, CFInterface, VT_DISPATCH},
      {IDS_PROP_TOOLTIP_TEXT, ToolTipDispId, SFString, VT_LPSTR},
      {IDS_PROP_VISIBLE, VisibleDispId, SFBool, VT_BOOL},
  };
  KcSFFloat width(4.0);
  KcSFFloat height(3.0);
  KcSFString toolTip;
  KcSFBool visible(true);
  KcField* const kNone = nullptr;
  KcFieldVector fields;
  // One entry per row, in row order: location and boundary have no default value, so nulls hold
  // their places.
  fields.SetFields(6, kNone, &width, &height, kNone, &toolTip, &visible);
  LoadPropertyData(kRows, fields, list);
}

bool KcRectGraphObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                   KcFieldVariant& value) {
  switch (dispId) {
    case LocationDispId: return SetLocationProperty(context, identifier, dispId, value);
    case PlotAreaWidthDispId:
    case PlotAreaHeightDispId: {
      double number = 0;
      if (!value.GetFloat(number)) return BadType(this, context, identifier, dispId, value, SFFloat);
      if (GetClippedDouble(context, identifier, dispId, number, ClipNegativeToZero | ClipToShort, &number))
        dispId == PlotAreaWidthDispId ? SetPlotAreaWidth(context, number) : SetPlotAreaHeight(context, number);
      return true;
    }
    case BoundaryDispId: return BadType(this, context, identifier, dispId, value, CFInterface);
    case VisibleDispId: return SetVisibleProperty(context, identifier, dispId, value);
    case ToolTipDispId: return SetToolTipProperty(context, identifier, dispId, value);
    default: return korvane::layout::UnknownProperty(context, identifier, dispId);
  }
}

bool KcRectGraphObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case LocationDispId: value.SetPoint(GetLocation()); return true;
    case PlotAreaWidthDispId: value.SetFloat(GetPlotAreaWidthValue()); return true;
    case PlotAreaHeightDispId: value.SetFloat(GetPlotAreaHeightValue()); return true;
    case BoundaryDispId: value.SetPropertyTarget(GetBoundary()); return true;
    case VisibleDispId: value.SetBoolean(Visible()); return true;
    case ToolTipDispId: value.SetString(GetToolTipText()); return true;
    default: return false;
  }
}

KcPropertyTarget* KcRectGraphObj::GetPropertyInterface(LONG dispId) {
  return dispId == BoundaryDispId ? GetBoundary() : nullptr;
}

// Waits for the whole set because the corners need location, width and height together.
void KcRectGraphObj::OnPropertiesComplete(KcPropertyContext* context) { UpdateWorldPlotArea(context); }

// ------------------------------------------------------------ locator graphs

KcLocatorGraphObj::KcLocatorGraphObj(KcGraphicCanvas* canvas, KcDrawingLocator* locator)
    : KcGraphObj(canvas, new KcGraphicObjDLP, nullptr, nullptr), m_locator(locator) {
  // The locator belongs to the graph until the data set that shows it
  // takes it among its objects.
  if (m_locator != nullptr) {
    m_locator->AddRef();
    static_cast<KcGraphicObj*>(m_locator)->SetParent(this);
  }
  SetPlotAreaWidth(nullptr, 3.0);
  SetPlotAreaHeight(nullptr, 3.0);
}

void KcLocatorGraphObj::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_LOCATION, LocationDispId, SFVec2, VT_VECTOR | VT_R8},
      {IDS_PROP_DRAWING_LOCATOR, LocatorDispId, CFInterface, VT_DISPATCH},
      {IDS_PROP_WIDTH, PlotAreaWidthDispId, SFFloat, VT_R8},
      {IDS_PROP_HEIGHT, PlotAreaHeightDispId, SFFloat, VT_R8},
      {IDS_PROP_CORNER_RADIUS, PlotAreaRadiusDispId, SFFloat, VT_R8},
      {IDS_PROP_TOOLTIP_TEXT, ToolTipDispId, SFString, VT_LPSTR},
      {IDS_PROP_VISIBLE, VisibleDispId, SFBool, VT_BOOL},
  };
  KcSFFloat width(3.0);
  KcSFFloat height(3.0);
  KcSFFloat radius(1.5);
  KcSFString toolTip;
  KcSFBool visible(true);
  KcField* const kNone = nullptr;
  KcFieldVector fields;
  fields.SetFields(7, kNone, kNone, &width, &height, &radius, &toolTip, &visible);
  LoadPropertyData(kRows, fields, list);
}

// No radius is stored: it becomes an equal width and height, 1.5 giving 3 by 3, and GetProperty
// halves the width to get it back. Radius and width thus write the same field, and whichever is
// set later wins.
bool KcLocatorGraphObj::SetPlotAreaRadius(KcPropertyContext* context, double radius) {
  SetPlotAreaWidth(context, 2 * radius);
  return SetPlotAreaHeight(context, 2 * radius);
}

// Sizes start from 0 in each property pass, so neither the 3 by 3 of the constructor nor an
// earlier pass shows through; what the pass does not set stays 0.
void KcLocatorGraphObj::OnPropertiesBegin(KcPropertyContext* context) {
  KcGraphObj::OnPropertiesBegin(context);
  SetPlotAreaWidth(context, 0.0);
  SetPlotAreaHeight(context, 0.0);
}

bool KcLocatorGraphObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                      KcFieldVariant& value) {
  switch (dispId) {
    case LocationDispId: return SetLocationProperty(context, identifier, dispId, value);
    case PlotAreaWidthDispId:
    case PlotAreaHeightDispId:
    case PlotAreaRadiusDispId: {
      double number = 0;
      if (!value.GetFloat(number)) return BadType(this, context, identifier, dispId, value, SFFloat);
      if (!GetClippedDouble(context, identifier, dispId, number, ClipNegativeToZero | ClipToShort, &number))
        return true;
      if (dispId == PlotAreaWidthDispId) return SetPlotAreaWidth(context, number);
      if (dispId == PlotAreaHeightDispId) return SetPlotAreaHeight(context, number);
      return SetPlotAreaRadius(context, number);
    }
    case LocatorDispId: return BadType(this, context, identifier, dispId, value, CFInterface);
    case VisibleDispId: return SetVisibleProperty(context, identifier, dispId, value);
    case ToolTipDispId: return SetToolTipProperty(context, identifier, dispId, value);
    default: return korvane::layout::UnknownProperty(context, identifier, dispId);
  }
}

bool KcLocatorGraphObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  // The locator's flags say which of width, height and radius can be read. The others are refused
  // with false, and without a locator all three are.
  const int flags = m_locator != nullptr ? m_locator->GetPlotAreaFlags() : 0;
  switch (dispId) {
    case LocationDispId: value.SetPoint(GetLocation()); return true;
    case LocatorDispId:
      value.SetPropertyTarget(m_locator != nullptr ? m_locator->GetPropertyTarget() : nullptr);
      return true;
    case PlotAreaWidthDispId:
      if ((flags & KcDrawingLocator::PlotAreaWidth) == 0) return false;
      value.SetFloat(GetPlotAreaWidthValue());
      return true;
    case PlotAreaHeightDispId:
      if ((flags & KcDrawingLocator::PlotAreaHeight) == 0) return false;
      value.SetFloat(GetPlotAreaHeightValue());
      return true;
    case PlotAreaRadiusDispId:
      if ((flags & KcDrawingLocator::PlotAreaRadius) == 0) return false;
      value.SetFloat(GetPlotAreaWidthValue() / 2);
      return true;
    case VisibleDispId: value.SetBoolean(Visible()); return true;
    case ToolTipDispId: value.SetString(GetToolTipText()); return true;
    default: return false;
  }
}

KcPropertyTarget* KcLocatorGraphObj::GetPropertyInterface(LONG dispId) {
  return dispId == LocatorDispId && m_locator != nullptr ? m_locator->GetPropertyTarget() : nullptr;
}

void KcLocatorGraphObj::OnPropertiesComplete(KcPropertyContext* context) { UpdateWorldPlotArea(context); }

void KcLocatorGraphObj::OnDataProcessed(KcDataObj*) {
  // The locator handles the data before the canvas is refreshed. A graph with no parent or no
  // display manager skips the refresh.
  if (m_locator != nullptr) m_locator->OnDataProcessed();
  if (GetParent() != nullptr && GetDisplayMgr() != nullptr) GetDisplayMgr()->RefreshCanvas(GetCanvas(), false);
}

// A shallow test answers 0 for any point, so this graph can be hit through a deep test alone.
int KcLocatorGraphObj::HitTest(const KcSPoint& point, int deep) {
  return deep == 0 ? 0 : KcGraphObj::HitTest(point, deep);
}

int KcRectGraphObj::GetLocators(int type, KcLocatorDLP* list) const {
  return list != nullptr ? AppendLocators(m_locators, type, list) : 0;
}

KcLocator* KcRectGraphObj::GetLocator(const CString& key) const {
  for (POSITION position = m_locators.GetHeadPosition(); position != nullptr;) {
    KcLocator* locator = m_locators.GetNext(position);
    if (locator->GetTokenName().CompareNoCase(key) == 0) return locator;
  }
  return nullptr;
}

int KcLocatorGraphObj::GetLocators(int type, KcLocatorDLP* list) const {
  if (list == nullptr || m_locator == nullptr) return 0;
  if (type != -1 && m_locator->GetType() != type) return 0;
  list->AddTail(m_locator);
  return 1;
}

KcLocatorGraphObj::~KcLocatorGraphObj() {
  // Gives back the constructor's reference; a holder that took one of its own can keep the locator
  // beyond the graph.
  if (m_locator != nullptr) m_locator->Release();
}
