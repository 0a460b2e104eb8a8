#include "gpk/objects/text_obj.h"

#include <algorithm>
#include <cmath>

#include "gpk/canvas/canvas_objects.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/objects/font.h"
#include "gpk/props/property_context.h"
#include "platform/afx/wnd.h"
#include "platform/afx/win_thread.h"
#include "platform/kernel/mbctype.h"

namespace {

// The window whose device context measures text: the canvas's, else the
// application's main window.
CWnd* MeasuringWindow(const KcGraphicCanvas* canvas) {
  if (canvas == nullptr) return nullptr;
  if (CWnd* host = canvas->GetHostWindow()) return host;
  return AfxGetMainWnd();
}

}  // namespace

KcTextObj::KcTextObj(KcGraphicCanvas* canvas) : KcGraphicObj(canvas), m_fontSize(m_font.GetSize()) {
  SetFlag(FlagScaleable, true);
}

KcTextObj::KcTextObj(KcGraphicCanvas* canvas, const KcWPoint& world, const CString& text)
    : KcGraphicObj(canvas), m_anchor(TextAnchorUpperLeft), m_text(text),
      m_fontSize(m_font.GetSize()) {
  m_corner = world;
  ChangeWorldBox() = KcWBox(&world, &world);
  m_layoutValid = ComputeTextBox();
}

void KcTextObj::ScanLines(const CString& text, std::vector<std::pair<int, int>>& lines) {
  const int length = text.GetLength();
  int index = 0;
  while (index < length) {
    const int start = index;
    while (index < length && text[index] != '\r' && text[index] != '\n') ++index;
    lines.emplace_back(start, index - start);
    if (index < length && text[index] == '\r') ++index;
    if (index < length && text[index] == '\n') ++index;
  }
}

CString KcTextObj::GetPrintableLineText(const CString& text, int first, int length) const {
  if (length <= 0) return CString();
  const CString piece = text.Mid(first, length);
  const int size = piece.GetLength();
  const bool trimLeft = m_trimLines || m_alignment != 0;   // not Left
  const bool trimRight = m_trimLines || m_alignment != 1;  // not Right
  int begin = 0;
  int end = size;
  int lastNonBlankEnd = 0;
  bool seenNonBlank = false;
  for (int at = 0; at < size;) {
    const int charLength = _mbclen_utf8(static_cast<LPCTSTR>(piece) + at, size_t(size - at));
    const bool blank = _ismbcspace_utf8(static_cast<LPCTSTR>(piece) + at, size_t(size - at));
    if (!blank) {
      if (!seenNonBlank && trimLeft) begin = at;
      seenNonBlank = true;
      lastNonBlankEnd = at + charLength;
    }
    at += charLength;
  }
  if (!seenNonBlank) return trimLeft || trimRight ? CString() : piece;
  if (trimRight) end = lastNonBlankEnd;
  return piece.Mid(begin, end - begin);
}

// ------------------------------------------------------------------ setters

void KcTextObj::SetLocation(KcPropertyContext* context, const KcWPoint& location) {
  m_location.SetValue(&location);
  KcWPoint world = location;
  if (context != nullptr) context->TransformToWorld(m_canvas, &location, &world, true);
  m_corner = world;
  ChangeWorldBox() = KcWBox(&world, &world);
  m_layoutValid = false;
}

bool KcTextObj::SetLocationAnchor(int anchor) {
  if (anchor < TextAnchorLowerLeft || anchor > TextAnchorBaselineRight) return false;
  m_anchor.SetValue(static_cast<KeTextAnchorPoint>(anchor));
  m_layoutValid = false;
  return true;
}

bool KcTextObj::SetAlignment(int alignment) {
  if (alignment < 0 || alignment > 2) return false;
  m_alignment = alignment;
  return true;
}

void KcTextObj::SetText(const CString& text) {
  m_text.SetValue(text);
  m_layoutValid = false;
}

bool KcTextObj::SetFont(const CString& faceName) {
  const KcFont* face = KcFont::FindFont(faceName);
  if (face == nullptr) return false;
  return SetFont(face);
}

bool KcTextObj::SetFont(const KcFont* face) {
  if (face != m_face) {
    m_face = face;
    m_layoutValid = false;
  }
  return true;
}

bool KcTextObj::SetFontBold(bool bold) {
  if (bold != m_font.GetBold()) {
    m_font.SetBold(bold);
    m_layoutValid = false;
  }
  return true;
}

bool KcTextObj::SetFontItalic(bool italic) {
  if (italic != m_font.GetItalic()) {
    m_font.SetItalic(italic);
    m_layoutValid = false;
  }
  return true;
}

bool KcTextObj::SetFontSize(double points) {
  if (points != m_font.GetSize() || Scaleable()) {
    m_font.SetSize(points);
    m_fontSize = points;
    m_layoutValid = false;
  }
  return true;
}

bool KcTextObj::SetFixedSize(bool fixed) {
  if (fixed != IsFixedSize()) {
    SetFlag(FlagScaleable, !fixed);
    m_layoutValid = false;
  }
  return true;
}

bool KcTextObj::GetFontName(CString& name) const {
  if (m_face == nullptr) return false;
  name = m_face->GetFontDisplayName();
  return true;
}

int KcTextObj::GetFontSize() const {
  double size = m_fontSize;
  if (Scaleable() && m_canvas != nullptr) size *= m_canvas->get_y_transform();
  if (std::isnan(size)) return KcFontObj::GetMinFontSize();
  return int(std::clamp(std::trunc(size), double(KcFontObj::GetMinFontSize()),
                        double(KcFontObj::GetMaxFontSize())));
}

KcCanvasFont* KcTextObj::GetCreateFont() const {
  if (m_canvas == nullptr) return nullptr;
  return m_canvas->GetCreateFont(m_face, m_font.GetBold(), m_font.GetItalic(),
                                 m_font.GetUnderline(), m_font.GetStrikeOut(),
                                 short(GetFontSize()), 0, 0);
}

// ------------------------------------------------------------------- layout

bool KcTextObj::ComputeTextBox() {
  CWnd* window = MeasuringWindow(m_canvas);
  if (window == nullptr) return false;
  CDC* dc = window->GetDC();
  if (dc == nullptr) return false;
  TCanvasObjectRef<KcCanvasFont> font(GetCreateFont());
  CFont* oldFont = font.get() != nullptr ? dc->SelectObject(font.get()) : nullptr;
  TEXTMETRIC metrics{};
  dc->GetTextMetrics(&metrics);
  m_textWidth = 0;
  m_textHeight = 0;
  const CString& text = m_text.GetValue();
  std::vector<std::pair<int, int>> lines;
  ScanLines(text, lines);
  for (size_t index = 0; index < lines.size(); ++index) {
    if (lines[index].second > 0) {
      const CString printable = GetPrintableLineText(text, lines[index].first, lines[index].second);
      m_textWidth = std::max(m_textWidth, int(dc->GetTextExtent(printable).cx));
    }
    m_textHeight += metrics.tmHeight;
    if (index + 1 < lines.size()) m_textHeight += metrics.tmExternalLeading;
  }
  m_ascent = metrics.tmAscent;
  if (oldFont != nullptr) dc->SelectObject(oldFont);
  window->ReleaseDC(dc);

  const double width = m_textWidth / m_canvas->get_x_transform();
  const double height = m_textHeight / m_canvas->get_y_transform();
  const KcWPoint& location = m_corner;
  const int anchor = m_anchor.GetValue();
  double top = location.y;
  switch (anchor / 3) {
    case 0: top = location.y + height; break;
    case 1: top = location.y + height / 2; break;
    case 3: top = location.y + m_ascent / m_canvas->get_y_transform(); break;
    default: break;
  }
  double left = location.x;
  if (anchor % 3 == 1) left -= width / 2;
  if (anchor % 3 == 2) left -= width;
  ChangeWorldBox() = KcWBox(left, top, left + width, top - height);
  return true;
}

void KcTextObj::UpdateBoundingBox(KcGraphicCanvas* canvas, int full) {
  if (!m_layoutValid && Visible() && !Ignore()) m_layoutValid = ComputeTextBox();
  KcGraphicObj::UpdateBoundingBox(canvas, full);
}

double KcTextObj::GetBaseline(CDC* dc) const {
  if (m_canvas == nullptr) return WorldBox().upper();
  int ascent = m_ascent;
  if (dc != nullptr) {
    TCanvasObjectRef<KcCanvasFont> font(GetCreateFont());
    CFont* oldFont = font.get() != nullptr ? dc->SelectObject(font.get()) : nullptr;
    TEXTMETRIC metrics{};
    if (dc->GetTextMetrics(&metrics)) ascent = metrics.tmAscent;
    if (oldFont != nullptr) dc->SelectObject(oldFont);
  }
  KcSPoint topLeft;
  m_canvas->Convert(KcWPoint(WorldBox().left(), WorldBox().upper()), topLeft);
  KcWPoint baseline;
  m_canvas->Convert(KcSPoint(topLeft.x, topLeft.y + ascent), baseline);
  return baseline.y;
}

void KcTextObj::Move(const KcWPoint* offset) {
  KcGraphicObj::Move(offset);
  if (offset == nullptr) return;
  ChangeWorldBox().Offset(offset);
  m_corner.Set(m_corner.x + offset->x, m_corner.y + offset->y);
}

// ------------------------------------------------------------------ drawing

void KcTextObj::PerformDraw(KcDrawContext* context) {
  if (context == nullptr || m_canvas == nullptr) return;
  if (!m_layoutValid) m_layoutValid = ComputeTextBox();
  KcSPoint first;
  KcSPoint second;
  m_canvas->Convert(KcWPoint(WorldBox().left(), WorldBox().upper()), first);
  m_canvas->Convert(KcWPoint(WorldBox().right(), WorldBox().lower()), second);
  TCanvasObjectRef<KcCanvasFont> font(GetCreateFont());
  CFont* oldFont = font.get() != nullptr ? context->SelectObject(font.get()) : nullptr;
  TEXTMETRIC metrics{};
  context->GetTextMetrics(&metrics);
  const COLORREF oldColor = context->SetTextColor(m_font.GetColor());
  const int oldMode = context->SetBkMode(TRANSPARENT);
  const CString& text = m_text.GetValue();
  std::vector<std::pair<int, int>> lines;
  ScanLines(text, lines);
  int y = first.y;
  for (const auto& [start, length] : lines) {
    if (length > 0) {
      const CString printable = GetPrintableLineText(text, start, length);
      int x = first.x;
      if (!m_trimLines) {
        const int spare = m_textWidth - int(context->GetTextExtent(printable).cx);
        if (m_alignment == 1) x += spare;
        if (m_alignment == 2) x += spare / 2;
      }
      context->TextOut(x, y, printable);
    }
    y += metrics.tmHeight + metrics.tmExternalLeading;
  }
  context->SetBkMode(oldMode);
  context->SetTextColor(oldColor);
  if (oldFont != nullptr) context->SelectObject(oldFont);
  SetHitTestArea(KcSBox(&first, &second));
}
