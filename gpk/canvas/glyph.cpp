#include "gpk/canvas/glyph.h"

#include "gpk/canvas/glyph_visitor.h"
#include "gpk/objects/outline_rect.h"
#include "platform/afx/gdi_objects.h"
#include "platform/user/window_messages.h"

namespace {

// Keeps a glyph alive while its sinks are told, even when one of them
// drops the last other reference; holds nothing on a glyph already at 0.
class KcGlyphHold {
 public:
  explicit KcGlyphHold(KcGlyph* glyph) : m_glyph(glyph->AddRef() != 0 ? glyph : nullptr) {}
  KcGlyphHold(const KcGlyphHold&) = delete;
  KcGlyphHold& operator=(const KcGlyphHold&) = delete;
  ~KcGlyphHold() {
    if (m_glyph != nullptr) m_glyph->Release();
  }

 private:
  KcGlyph* m_glyph;
};

// What NotifyDescendantsOfVisibilityChange hands its callback.
struct KcVisibilityNotice {
  KcGlyph* ancestor;
  bool visible;
};

// Half the side of the square around the point within which a tip without
// a hit-test box stays valid, and of the strip used for thin hit-test boxes.
constexpr LONG kToolTipSlack = 10;
constexpr LONG kThinToolTipSlack = 2;
// Hit-test boxes narrower or lower than this get the thin strip instead.
constexpr LONG kThinToolTipExtent = 5;

}  // namespace

KcGlyph::KcGlyph(KcGraphicCanvas* canvas) : m_canvas(canvas) {
  m_connectionPoint.m_container = this;
}

KcGlyph::~KcGlyph() {
  delete m_cache;
  m_cache = nullptr;
  m_canvas = nullptr;
}

ULONG KcGlyph::AddRef() {
  ULONG count = m_refCount.load();
  while (count > 0) {
    if (m_refCount.compare_exchange_weak(count, count + 1)) return count + 1;
  }
  return 0;
}

ULONG KcGlyph::Release() {
  // A Release beyond the last one would wrap the count and free the glyph a
  // second time; it is refused instead.
  ULONG count = m_refCount.load();
  while (count > 0) {
    if (m_refCount.compare_exchange_weak(count, count - 1)) {
      if (count - 1 == 0) {
        OnFinalRelease();
        delete this;
      }
      return count - 1;
    }
  }
  return 0;
}

void KcGlyph::OnFinalRelease() {}

void KcGlyph::SetToolTipText(const CString& text) { m_toolTipText.SetValue(text, nullptr); }

bool KcGlyph::Traverse(TraverseCB callback, void* data) {
  if (callback == nullptr) return false;
  KcGlyphCallbackVisitor visitor(callback, data);
  return Traverse(&visitor);
}

bool KcGlyph::GetChildGlyph(const CString&, KcGlyph**) const { return false; }

void KcGlyph::SetFilled(bool) {}

bool KcGlyph::SetFillType(int) { return false; }

bool KcGlyph::HandleMouseEvent(KeMouseEvent event, TRefPtrList<KcGlyph>* glyphs,
                               KeMouseButton button, unsigned flags, const KcSPoint& point) {
  KcGlyphHold hold(this);
  if (m_mouseEventCB != nullptr &&
      m_mouseEventCB(this, button, (flags & MK_SHIFT) != 0, point, event) != 0)
    return true;
  TRefPtrList<KiGlyphEventSink> sinks;
  m_connectionPoint.EnumConnections(&sinks);
  for (POSITION position = sinks.GetHeadPosition(); position != nullptr;) {
    if (sinks.GetNext(position)->HandleMouseEvent(this, glyphs, event, button, flags, point))
      return true;
  }
  return false;
}

bool KcGlyph::GetToolTip(const KcSPoint& point, CString& text, KcSBox& area) {
  bool found = m_toolTipCB != nullptr && m_toolTipCB(this, point, text) != 0;
  if (!found) {
    TRefPtrList<KiGlyphEventSink> sinks;
    m_connectionPoint.EnumConnections(&sinks);
    for (POSITION position = sinks.GetHeadPosition(); position != nullptr && !found;)
      found = sinks.GetNext(position)->GetToolTip(this, point, text);
  }
  if (!found) {
    if (GetToolTipText().IsEmpty()) return false;
    text = GetToolTipText();
  }
  if (m_hitTestBoxSet == 0) {
    area.Set(point.x - kToolTipSlack, point.y - kToolTipSlack, point.x + kToolTipSlack,
             point.y + kToolTipSlack);
    return true;
  }
  LONG left = m_hitTestBox.left(), right = m_hitTestBox.right();
  LONG top = m_hitTestBox.top(), bottom = m_hitTestBox.bottom();
  if (m_hitTestBox.width() < kThinToolTipExtent) {
    left = point.x - kThinToolTipSlack;
    right = point.x + kThinToolTipSlack;
  }
  if (m_hitTestBox.height() < kThinToolTipExtent) {
    top = point.y - kThinToolTipSlack;
    bottom = point.y + kThinToolTipSlack;
  }
  area.Set(left, top, right, bottom);
  return true;
}

void KcGlyph::OnGlyphMoved() {
  KcGlyphHold hold(this);
  TRefPtrList<KiGlyphEventSink> sinks;
  m_connectionPoint.EnumConnections(&sinks);
  for (POSITION position = sinks.GetHeadPosition(); position != nullptr;)
    sinks.GetNext(position)->OnGlyphMoved(this);
}

void KcGlyph::OnAncestorVisibilityChange(KcGlyph* ancestor, bool visible) {
  KcGlyphHold hold(this);
  TRefPtrList<KiGlyphEventSink> sinks;
  m_connectionPoint.EnumConnections(&sinks);
  for (POSITION position = sinks.GetHeadPosition(); position != nullptr;)
    sinks.GetNext(position)->OnAncestorVisibilityChange(this, ancestor, visible);
}

void KcGlyph::ResetHitTestArea() {
  if (m_hitTestBoxSet != 0 && m_canvas != nullptr) m_canvas->NoteHitTestBox(this, nullptr);
  m_hitTestBoxSet = 0;
}

void KcGlyph::SetHitTestArea(const KcSBox& box) {
  if ((m_hitTestBoxSet == 0 || !(m_hitTestBox == box)) && m_canvas != nullptr) m_canvas->NoteHitTestBox(this, &box);
  m_hitTestBox = box;
  m_hitTestBoxSet = 1;
}

int KcGlyph::GetHitTestBox(KcSBox& box) {
  if (m_hitTestBoxSet != 0) box = m_hitTestBox;
  return m_hitTestBoxSet;
}

int KcGlyph::HitTest(const KcSPoint& point, int) {
  if (m_hitTestBoxSet == 0) return -1;
  return m_hitTestBox.Contains(&point) ? 1 : 0;
}

int KcGlyph::Intersects(const KcSBox& box) {
  if (m_hitTestBoxSet != 0) {
    if (!m_hitTestBox.Overlaps(&box)) return 0;
    CRgn* region = CreateRgn();
    if (region == nullptr) return 1;
    CRgn boxRegion;
    boxRegion.CreateRectRgn(box.left(), box.top(), box.right(), box.bottom());
    CRgn common;
    common.CreateRectRgn(0, 0, 0, 0);
    const int kind = common.CombineRgn(region, &boxRegion, RGN_AND);
    delete region;
    return kind == NULLREGION || kind == ERROR ? 0 : 1;
  }
  if (m_canvas == nullptr) return 0;
  KcWPoint corner1, corner2;
  m_canvas->Convert(KcSPoint(box.left(), box.top()), corner1);
  m_canvas->Convert(KcSPoint(box.right(), box.bottom()), corner2);
  const KcWBox world(&corner1, &corner2);
  return WorldBox().Overlaps(&world) ? 1 : 0;
}

CRgn* KcGlyph::CreateRgn() { return nullptr; }

bool KcGlyph::ChildrenSelectable() const { return true; }

void KcGlyph::NotifyDescendantsOfVisibilityChange(bool visible) {
  KcVisibilityNotice notice{this, visible};
  Traverse(&KcGlyph::AnscestorVisibilityChangeCB, &notice);
}

bool KcGlyph::AnscestorVisibilityChangeCB(KcGlyph* glyph, void* data) {
  const auto* notice = static_cast<const KcVisibilityNotice*>(data);
  if (glyph != notice->ancestor)
    glyph->OnAncestorVisibilityChange(notice->ancestor, notice->visible);
  return true;
}

KcShapeOutline* KcGlyph::CreateShapeOutline() const {
  if (m_canvas == nullptr) return nullptr;
  // Scaled, as the outline is drawn back through the inch scale factors.
  KcWBox inches;
  m_canvas->WorldBoxToInches(&WorldBox(), &inches, true);
  return new KcOutlineRect(inches);
}

void KcGlyph::DrawSelectionHighlight(unsigned flags, CDC* dc) const {
  if (m_canvas == nullptr) return;
  KcSBox box;
  m_canvas->Convert(WorldBox(), box);
  DrawSelectionRect(box, flags, dc);
}

bool KcGlyph::GetEventDispIds(CDWordArray&) const { return false; }

bool KcGlyph::GetEventName(LONG, CString&) const { return false; }

bool KcGlyph::GetEventParams(LONG, KcVariableDLP*) const { return false; }

CString KcGlyph::getGlyphTypeName(KeGlyphType type) {
  switch (type) {
    case ArcObj:
      return "arc";
    case BoundedTextObj:
      return "boundedText";
    case EllipseObj:
      return "ellipse";
    case ImageObj:
      return "image";
    case PolygonObj:
      return "polygon";
    case PolylineObj:
      return "polyline";
    case RectangleObj:
      return "rectangle";
    case RoundRectObj:
      return "roundRectangle";
    case TextObj:
      return "text";
    case LineObj:
      return "line";
    case StdPanelObj:
      return "alignmentPanel";
    case CompositeObj:
      return "composite";
    case OptionGroupObj:
      return "optionGroup";
    case MultiPolygonObj:
      return "multiPolygon";
    case MultiPolylineObj:
      return "multiPolyline";
    case DateAxisObj:
      return "dateAxis";
    case LabelAxisObj:
      return "labelAxis";
    case NumericAxisObj:
      return "numericAxis";
    case SimpleConnPtObj:
      return "connectionPoint";
    case StraightCPObj:
      return "straightConnector";
    case RightAngleCPObj:
      return "elbowConnector";
    case SplineCPObj:
      return "splineConnector";
    case VertValueBarObj:
      return "verticalValueBar";
    case HorzValueBarObj:
      return "horizontalValueBar";
    case VertLabelBarObj:
      return "verticalLabelBar";
    case HorzLabelBarObj:
      return "horizontalLabelBar";
    case VertEventBandObj:
      return "verticalEventBand";
    case HorzEventBandObj:
      return "horizontalEventBand";
    case StockBarObj:
      return "stockBar";
    case CandleBarObj:
      return "candleBar";
    case MarkerObj:
      return "marker";
    case PieSliceObj:
      return "pieSlice";
    case StraightLink:
      return "straightLink";
    case RightAngleLink:
      return "rightAngleLink";
    case SplineLink:
      return "splineLink";
    case TableCellObj:
      return "tableCell";
    case TableRowObj:
      return "tableRow";
    case TableObj:
      return "table";
    case CrosstabCellObj:
      return "crosstabCell";
    case CrosstabRowObj:
      return "crosstabRow";
    case CrosstabObj:
      return "crosstab";
  }
  return "!!! UnknownGlyphType !!! ";
}

KcWBox& KcGlyph::ChangeWorldBox() {
  if (m_canvas != nullptr) m_canvas->NoteWorldBoxChange();
  return m_bbox;
}
