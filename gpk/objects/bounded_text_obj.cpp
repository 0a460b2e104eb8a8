/*
 * Lays out, places and draws a block of text inside a box in world coordinates, together with a
 * rectangle that serves as its border. A property round stores the raw values,
 * OnPropertiesComplete converts them to world units, and ComputeTextBox then breaks, measures and
 * anchors the lines in device pixels. m_layoutValid tells whether m_lines still stand; while it is
 * false, Move and PerformDraw try to compute them first. When the view moves, a valid layout is
 * shifted by the change of m_screenLocation and not measured again. A context prepared by
 * KeepLayoutsIn lets texts with equal content, font and inner size share one measured layout.
 */
#include "gpk/objects/bounded_text_obj.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>

#include "gpk/canvas/canvas_objects.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/objects/dimension.h"
#include "gpk/objects/rectangle_obj.h"
#include "gpk/props/class_info.h"
#include "gpk/props/disp_id_array.h"
#include "gpk/props/enum_field.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "gpk/props/property_info.h"
#include "platform/afx/exceptions.h"
#include "platform/kernel/mbctype.h"
#include "resources/sharedres/resource.h"

namespace {

// The rows up to the visible flag stand in the same order as the defaults that GetPropertySet
// collects, so a new row needs its default at the same place there. The border row comes last and
// has no default in that list.
constexpr tagPROPINITDATA kBoundedTextPropInitData[] = {
    {IDS_PROP_TEXT, KcBoundedTextObj::TextDispId, SFString, VT_LPSTR},
    {IDS_PROP_LOCATION, KcBoundedTextObj::LocationDispId, SFVec2, VT_VECTOR | VT_R8},
    {IDS_PROP_LOCATION_ANCHOR, KcBoundedTextObj::AnchorDispId, SFTextAnchorPointEnum, VT_I2},
    {IDS_PROP_WIDTH, KcBoundedTextObj::WidthDispId, SFFloat, VT_R8},
    {IDS_PROP_HEIGHT, KcBoundedTextObj::HeightDispId, SFFloat, VT_R8},
    {IDS_PROP_FIT_WIDTH, KcBoundedTextObj::FitWidthDispId, SFBool, VT_BOOL},
    {IDS_PROP_FIT_HEIGHT, KcBoundedTextObj::FitHeightDispId, SFBool, VT_BOOL},
    {IDS_PROP_HORZ_ALIGNMENT, KcBoundedTextObj::HorzAlignDispId, SFEnum, VT_I2},
    {IDS_PROP_VERT_ALIGNMENT, KcBoundedTextObj::VertAlignDispId, SFEnum, VT_I2},
    {IDS_PROP_LEFT_MARGIN, KcBoundedTextObj::LeftMarginDispId, SFFloat, VT_R8},
    {IDS_PROP_RIGHT_MARGIN, KcBoundedTextObj::RightMarginDispId, SFFloat, VT_R8},
    {IDS_PROP_TOP_MARGIN, KcBoundedTextObj::TopMarginDispId, SFFloat, VT_R8},
    {IDS_PROP_BOTTOM_MARGIN, KcBoundedTextObj::BottomMarginDispId, SFFloat, VT_R8},
    {IDS_PROP_TOOLTIP_TEXT, KcBoundedTextObj::ToolTipDispId, SFString, VT_LPSTR},
    {IDS_PROP_VISIBLE, KcBoundedTextObj::VisibleDispId, SFBool, VT_BOOL},
    {IDS_PROP_BORDER, KcBoundedTextObj::BorderDispId, CFInterface, VT_DISPATCH},
};

// The border's own place and size come from the text.
constexpr LONG kBorderExclusions[] = {KcBoxShapeObj::LocationDispId, KcBoxShapeObj::WidthDispId,
                                      KcBoxShapeObj::HeightDispId, KcBoxShapeObj::ToolTipDispId, 0};

// The index must stand on the first byte of a character; the count of remaining bytes goes along
// so that the test knows where the text ends.
bool IsBlank(const CString& text, int index) {
  return _ismbcspace_utf8(static_cast<LPCTSTR>(text) + index, size_t(text.GetLength() - index));
}

// Scans advance by this result, so they move from character to character and never land inside a
// multibyte one.
int CharLength(const CString& text, int index) {
  return _mbclen_utf8(static_cast<LPCTSTR>(text) + index, size_t(text.GetLength() - index));
}

// The length of the text without its trailing blanks.
int LengthWithoutTrailingBlanks(const CString& text) {
  // Scans forward, because the bytes of a multibyte character cannot be judged one by one from the
  // end. The end moves past each character that is not blank: "ab  " gives 2, and an empty or
  // wholly blank text gives 0.
  int end = 0;
  for (int index = 0; index < text.GetLength();) {
    const int length = CharLength(text, index);
    if (!IsBlank(text, index)) end = index + length;
    index += length;
  }
  return end;
}

// Measures on the attribute DC with the font selected there at the moment, so the caller must have
// selected the text's font before. The length counts bytes.
CSize MeasureText(CDC* dc, const CString& text, int length) {
  SIZE size{0, 0};
  ::GetTextExtentPoint32A(dc->m_hAttribDC, text, length, &size);
  return CSize(size.cx, size.cy);
}

// Counts per thread, and only layouts that were really measured: one taken from a context's kept
// layouts leaves it unchanged.
thread_local uint64_t t_layoutsMeasured = 0;

// The layouts kept in a context (KcBoundedTextObj::KeepLayoutsIn): by what
// decides a layout, its lines with positions from the inner box's top-left
// corner, the block's size and the font's ascent.
class KcKeptTextLayouts : public KcPropertyContextData {
 public:
  struct Layout {
    KcTextLineList lines;
    CSize block;
    // Kept because baseline anchoring needs it and a text that reuses the layout reads no font
    // metrics.
    int ascent = 0;
  };

  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    // The count is copied first, since the member no longer exists after the delete.
    const ULONG refs = --m_refs;
    if (refs == 0) delete this;
    return refs;
  }

  // The pointer leads into the map and dies when Keep clears it, so the caller has to copy what it
  // needs before the next Keep.
  const Layout* Find(const std::string& key) const {
    const auto found = m_layouts.find(key);
    return found != m_layouts.end() ? &found->second : nullptr;
  }
  void Keep(std::string key, Layout layout) {
    // A context that lays out texts without end does not keep them all.
    if (m_layouts.size() >= kMostKept) m_layouts.clear();
    // An entry already stored under the same key would stay as it is; ComputeTextBox comes here
    // only after Find returned null for the key.
    m_layouts.emplace(std::move(key), std::move(layout));
  }

  static const void* Key() {
    // Only the address matters: it is unique in the process, so no other user of the context can
    // hit on the same key by chance.
    static const char key = 0;
    return &key;
  }

 private:
  static constexpr size_t kMostKept = 4096;
  // The first reference belongs to the creator, which KeepLayoutsIn gives back once the context
  // has the object.
  ULONG m_refs = 1;
  std::unordered_map<std::string, Layout> m_layouts;
};

// Numbers go in as raw memory, so a key has meaning only within the running process.
void AppendBytes(std::string& key, const void* data, size_t size) {
  key.append(static_cast<const char*>(data), size);
}

}  // namespace

void KcBoundedTextObj::KeepLayoutsIn(KcPropertyContext& context) {
  // A context that already has its layouts keeps them, so repeated calls do not throw away what
  // was measured.
  if (context.GetContextData(KcKeptTextLayouts::Key(), nullptr)) return;
  auto* layouts = new KcKeptTextLayouts;
  context.SetContextData(KcKeptTextLayouts::Key(), layouts);
  // Gives up the creator's reference; from here on the layouts live as long as the context holds
  // them.
  layouts->Release();
}

uint64_t KcBoundedTextObj::LayoutsMeasured() { return t_layoutsMeasured; }

KcBoundedTextObj::KcBoundedTextObj(KcGraphicCanvas* canvas)
    : KcGraphicObj(canvas), m_fontSize(m_font.GetSize()) {
  // The text owns this reference until the destructor or AddBoundingObject releases it. The canvas
  // may be null, as it is for the temporary text in GetPropertySet.
  m_border = new KcRectangleObj(canvas);
}

KcBoundedTextObj::~KcBoundedTextObj() {
  if (m_border != nullptr) m_border->Release();
}

// ------------------------------------------------------------------ setters

void KcBoundedTextObj::SetText(const CString& text) {
  m_text.SetValue(text);
  // The lines belong to the old text; the next Move or PerformDraw lays out again.
  m_layoutValid = false;
}

bool KcBoundedTextObj::SetLocationAnchor(int anchor) {
  // ComputeTextBox splits the anchor into a column (anchor % 3) and a row (anchor / 3), so nothing
  // outside the enumeration may be stored. A refused value leaves the anchor and the layout as
  // they were.
  if (anchor < TextAnchorLowerLeft || anchor > TextAnchorBaselineRight) return false;
  m_anchor.SetValue(static_cast<KeTextAnchorPoint>(anchor));
  m_layoutValid = false;
  return true;
}

bool KcBoundedTextObj::SetHorzAlignment(int alignment) {
  if (alignment < TextAlignLeft || alignment > TextAlignCenter) return false;
  m_horzAlign = alignment;
  return true;
}

bool KcBoundedTextObj::SetVertAlignment(int alignment) {
  if (alignment < TextAlignTop || alignment > TextAlignBottom) return false;
  m_vertAlign = alignment;
  return true;
}

void KcBoundedTextObj::SetInnerMargins(const KcDimension& left, const KcDimension& right,
                                       const KcDimension& top, const KcDimension& bottom) {
  // Only the values in inches change here. GetInnerTextBox works with the world margins, which
  // OnPropertiesComplete derives from these.
  m_leftMargin.SetValue(left.Inches());
  m_rightMargin.SetValue(right.Inches());
  m_topMargin.SetValue(top.Inches());
  m_bottomMargin.SetValue(bottom.Inches());
  m_layoutValid = false;
}

bool KcBoundedTextObj::AddBoundingObject(KcGraphicObj* object) {
  // Null and any object that is not a rectangle end here, with the present border kept.
  auto* border = dynamic_cast<KcRectangleObj*>(object);
  if (border == nullptr) return false;
  // The new reference is taken before the old one is released, so passing the present border again
  // does not destroy it.
  border->AddRef();
  if (m_border != nullptr) m_border->Release();
  m_border = border;
  // The text takes over the rectangle's place and size; its own location and size properties are
  // not touched.
  m_textBox = border->get_bbox();
  m_layoutValid = false;
  return true;
}

int KcBoundedTextObj::GetFontSizeDP() const {
  // Works on a copy, so that m_font keeps the size set as a property while the pixel size comes
  // from m_fontSize, the size after the context's transformation.
  KcFontObj font(m_font);
  font.SetSize(m_fontSize);
  return font.GetSizeDP(m_canvas);
}

KcCanvasFont* KcBoundedTextObj::GetCreateFont() const {
  // Without a canvas there is no font, and the callers then go on with the one the DC already has.
  if (m_canvas == nullptr) return nullptr;
  return m_canvas->GetCreateFont(m_font, GetFontSizeDP());
}

void KcBoundedTextObj::GetInnerTextBox(KcWBox& box) const {
  double left = m_textBox.left() + m_worldLeftMargin;
  double right = m_textBox.right() - m_worldRightMargin;
  // Margins wider than the box collapse the inner box to the middle instead of turning it inside
  // out. A box from 0 to 2 with margins of 1.5 gives left 1.5 and right 0.5, so both become 1.
  if (left > right) left = right = (m_textBox.left() + m_textBox.right()) / 2;
  double top = m_textBox.upper() - m_worldTopMargin;
  double bottom = m_textBox.lower() + m_worldBottomMargin;
  // World y grows upward, so the top must not lie below the bottom; the same collapse to the
  // middle applies.
  if (top < bottom) top = bottom = (m_textBox.lower() + m_textBox.upper()) / 2;
  box.Set(left, bottom, right, top);
}

KcSBox KcBoundedTextObj::ToDevice(const KcWBox& box) const {
  KcSBox device;
  if (m_canvas == nullptr) return device;
  // Only the top-left corner of this conversion is used; width and height are computed on their
  // own below.
  m_canvas->Convert(box, device);
  // Corners cut against the viewpoint would make the box a pixel larger or
  // smaller depending on where the view stands.
  double inchScaleX = 1.0, inchScaleY = 1.0;
  m_canvas->GetInchScaleFactors(&inchScaleX, &inchScaleY);
  const auto pixels = [](double size) {
    // The size loses its sign, is capped at 1e9 so that it fits a LONG, and becomes 0 when it is
    // infinite or not a number, which lround could not turn into a defined result.
    return std::isfinite(size) ? LONG(std::lround(std::min(std::fabs(size), 1e9))) : LONG(0);
  };
  const LONG width = pixels(box.width() * m_canvas->get_x_transform() * inchScaleX);
  const LONG height = pixels(box.height() * m_canvas->get_y_transform() * inchScaleY);
  // Because the size does not depend on the position, scrolling leaves the inner width unchanged,
  // and with it the line breaks and the layout key.
  return KcSBox(device.left(), device.top(), device.left() + width, device.top() + height);
}

// ------------------------------------------------------------------- layout

void KcBoundedTextObj::GetNaturalLines(const CString& text, KcTextLineList& lines) {
  // Carriage return, line feed and the pair of both each end one line, so "a\r\n\nb" gives "a", an
  // empty line and "b". Comparing single bytes is sound in UTF-8, where no byte of a multibyte
  // character equals either control character.
  const int length = text.GetLength();
  int start = 0;
  for (int index = 0; index < length; ++index) {
    const char c = text[index];
    if (c != '\r' && c != '\n') continue;
    lines.emplace_back(text.Mid(start, index - start));
    if (c == '\r' && index + 1 < length && text[index + 1] == '\n') ++index;
    start = index + 1;
  }
  // The rest is added even when empty: an empty text yields one empty line, and a closing line
  // break yields an empty last line.
  lines.emplace_back(text.Mid(start));
}

// Fills each line as far as the width allows and breaks after the last blank that fits, or inside
// a word that has none. Every piece takes at least one character, so even a width of 0 comes to an
// end.
void KcBoundedTextObj::BreakLines(CDC* dc, KcTextLineList& lines, int width, const TEXTMETRIC&) {
  KcTextLineList broken;
  for (KcTextLine& line : lines) {
    const CString& text = line.m_text;
    const int length = text.GetLength();
    if (length == 0) {
      // Empty lines have to survive, since each one takes up a line's height in the block.
      broken.push_back(line);
      continue;
    }
    for (int index = 0; index < length;) {
      int fit = 0;
      SIZE size{};
      // Sets fit to how much of the rest goes into the width, while size covers the whole rest,
      // whether it fits or not.
      if (!::GetTextExtentExPointA(dc->m_hAttribDC, static_cast<LPCTSTR>(text) + index,
                                   length - index, width, &fit, nullptr, &size))
        break;  // the rest of this line is dropped
      if (index + fit < length && IsBlank(text, index + fit)) {
        // Blanks after a word that ends at the width stay on its line.
        while (index + fit < length && (text[index + fit] == ' ' || text[index + fit] == '\t'))
          ++fit;
      } else if (index + fit < length) {
        if (fit < 1) {
          // Not even the first character fits; it gets a line of its own, taken whole so that it
          // is not split between its bytes.
          fit = CharLength(text, index);
        } else {
          // The width ends inside a word, so the break moves back behind the last blank. For
          // "hello world" with a fit of 8, the blank ends at 6: the line is "hello " and the next
          // starts at "world". Without a blank the word itself is cut at the fit.
          int lastBlankEnd = -1;
          for (int at = index; at < index + fit;) {
            const int charLength = CharLength(text, at);
            if (IsBlank(text, at)) lastBlankEnd = at + charLength;
            at += charLength;
          }
          if (lastBlankEnd > index && lastBlankEnd <= index + fit) fit = lastBlankEnd - index;
        }
      }
      // Still 0 when the rest starts with a blank that is neither space nor tab and does not fit;
      // without this step the loop would stand still.
      if (fit < 1) fit = CharLength(text, index);
      KcTextLine piece(line);
      piece.m_text = text.Mid(index, fit);
      // The piece is the whole rest that was measured: its size is known.
      if (index + fit == length) piece.m_size = CSize(size.cx, size.cy);
      broken.push_back(piece);
      index += fit;
    }
  }
  lines.swap(broken);
}

CSize KcBoundedTextObj::GetTextLines(CDC* dc, KcTextLineList& lines,
                                     const TEXTMETRIC& metrics) const {
  GetNaturalLines(m_text.GetValue(), lines);
  KcWBox inner;
  GetInnerTextBox(inner);
  const KcSBox innerDevice = ToDevice(inner);
  // A slanted last letter leans past its measured extent, so italic lines get half an average
  // character more.
  const int overhang = metrics.tmItalic ? metrics.tmAveCharWidth / 2 : 0;
  // Lines are broken only against a fixed width; with fit to width the box follows the longest
  // natural line.
  if (!m_fitWidth.GetValue()) BreakLines(dc, lines, innerDevice.width(), metrics);
  int widest = 0;
  int sum = 0;
  for (KcTextLine& line : lines) {
    // A line that BreakLines measured whole (a height is set; the natural
    // lines have none) and that ends in no blank is not measured again.
    const int length = LengthWithoutTrailingBlanks(line.m_text);
    const bool measured = line.m_size.cy > 0 && length == line.m_text.GetLength();
    // Trailing blanks are left out of the size, so a right-aligned or centered line is placed by
    // its visible end, although its text still contains them.
    CSize size = measured ? line.m_size : MeasureText(dc, line.m_text, length);
    size.cx += overhang;
    line.m_size = size;
    widest = std::max(widest, int(size.cx));
    sum += metrics.tmHeight;
  }
  // A fitted side takes the size of the text, a fixed side keeps that of the inner box.
  const int blockWidth = m_fitWidth.GetValue() ? widest : innerDevice.width();
  const int blockHeight = m_fitHeight.GetValue() ? sum : innerDevice.height();
  int y = innerDevice.top();
  // With a block of 100 and three lines of 20, the first line moves down by 20 for middle and by
  // 40 for bottom. Text taller than a fixed box gives a negative offset and starts above it;
  // PerformDraw clips it.
  if (m_vertAlign == TextAlignMiddle) y += (blockHeight - sum) / 2;
  if (m_vertAlign == TextAlignBottom) y += blockHeight - sum;
  // A second pass, because the alignment needs the block width, which is known only after all
  // lines are measured.
  for (KcTextLine& line : lines) {
    line.x = innerDevice.left();
    if (m_horzAlign == TextAlignRight) line.x += blockWidth - line.m_size.cx;
    if (m_horzAlign == TextAlignCenter) line.x += (blockWidth - line.m_size.cx) / 2;
    line.y = y;
    y += metrics.tmHeight;
  }
  return CSize(blockWidth, blockHeight);
}

bool KcBoundedTextObj::ComputeTextBox(CDC* dc) {
  // Without a context there are no kept layouts, so this form measures each time.
  return ComputeTextBox(dc, nullptr);
}

std::string KcBoundedTextObj::LayoutKey(int fontSize, const KcSBox& innerDevice) const {
  const CString& text = m_text.GetValue();
  const CString& face = m_font.GetFaceName();
  std::string key;
  key.reserve(size_t(text.GetLength() + face.GetLength()) + 48);
  // The lengths come first because text and face name are joined without a separator: "ab" with
  // "c" and "a" with "bc" would otherwise give the same key. Only the size of the inner box goes
  // in, not its place, as kept lines are relative to it. Anything new that changes breaks, sizes
  // or alignment must be added here.
  const int numbers[] = {text.GetLength(),         face.GetLength(),         fontSize,
                         int(innerDevice.width()), int(innerDevice.height()), m_horzAlign,
                         m_vertAlign};
  AppendBytes(key, numbers, sizeof numbers);
  const bool flags[] = {m_font.GetBold(),      m_font.GetItalic(),     m_font.GetUnderline(),
                        m_font.GetStrikeOut(), m_fitWidth.GetValue(), m_fitHeight.GetValue()};
  AppendBytes(key, flags, sizeof flags);
  AppendBytes(key, &m_canvas, sizeof m_canvas);
  key.append(text.GetString(), size_t(text.GetLength()));
  key.append(face.GetString(), size_t(face.GetLength()));
  return key;
}

bool KcBoundedTextObj::ComputeTextBox(CDC* dc, KcPropertyContext* context) {
  // Takes m_textBox as the box before fitting and anchoring and writes the placed box back into
  // it. The order is fixed: lines first, then the fitted size, then the anchor, which needs both.
  // Only a null DC makes it fail.
  if (dc == nullptr) return false;
  KcWBox inner;
  GetInnerTextBox(inner);
  const KcSBox innerDevice = ToDevice(inner);
  KcKeptTextLayouts* kept = nullptr;
  if (KcPropertyContextData* data = nullptr;
      context != nullptr && m_canvas != nullptr && context->GetContextData(KcKeptTextLayouts::Key(), &data)) {
    // The context holds its own reference.
    kept = static_cast<KcKeptTextLayouts*>(data);
    data->Release();
  }
  std::string key;
  const KcKeptTextLayouts::Layout* layout = nullptr;
  if (kept != nullptr) {
    key = LayoutKey(GetFontSizeDP(), innerDevice);
    layout = kept->Find(key);
  }
  TEXTMETRIC metrics{};
  CSize block;
  CFont* oldFont = nullptr;
  // A found layout needs no font, so none is asked for; otherwise this reference must outlive the
  // time the font is selected into the DC.
  TCanvasObjectRef<KcCanvasFont> font(layout == nullptr ? GetCreateFont() : nullptr);
  if (layout != nullptr) {
    // The kept lines start at the inner box's corner; the copy is moved to where this text's inner
    // box stands now.
    m_lines = layout->lines;
    for (KcTextLine& line : m_lines) {
      line.x += innerDevice.left();
      line.y += innerDevice.top();
    }
    block = layout->block;
    // The ascent is the only font metric read below, so the others may stay zero.
    metrics.tmAscent = layout->ascent;
  } else {
    ++t_layoutsMeasured;
    oldFont = font.get() != nullptr ? dc->SelectObject(font.get()) : nullptr;
    m_lines.clear();
    dc->GetTextMetrics(&metrics);
    block = GetTextLines(dc, m_lines, metrics);
    if (kept != nullptr) {
      // A copy is made relative for keeping, while m_lines retains its device positions for this
      // text.
      KcKeptTextLayouts::Layout made{m_lines, block, int(metrics.tmAscent)};
      for (KcTextLine& line : made.lines) {
        line.x -= innerDevice.left();
        line.y -= innerDevice.top();
      }
      kept->Keep(std::move(key), std::move(made));
    }
  }
  const KcSBox box = ToDevice(m_textBox);
  int width = box.width();
  int height = box.height();
  // The box includes the margins and the block does not, so only the inner part is exchanged: a
  // box of 120 with an inner width of 100 and a block of 60 becomes 80 wide, its margins still 20.
  if (m_fitWidth.GetValue()) width += block.cx - innerDevice.width();
  if (m_fitHeight.GetValue()) height += block.cy - innerDevice.height();

  // Column 0 leaves x alone, 1 centers and 2 moves left by the full width; row 0 puts the bottom
  // at the location, 1 the middle, 2 the top. Anchor 4 with a box of 80 by 40 gives column 1 and
  // row 1, hence a shift of -40 and -20.
  const int anchor = m_anchor.GetValue();
  int dx = 0;
  if (anchor % 3 == 1) dx = -(width / 2);
  if (anchor % 3 == 2) dx = -width;
  int dy = 0;
  switch (anchor / 3) {
    case 0: dy = -height; break;
    case 1: dy = -(height / 2); break;
    // Puts the first line's baseline on the old top edge. With the top at 100, the line at 104 and
    // an ascent of 12, the shift is -16, and 104 + 12 - 16 is 100.
    case 3: dy = m_lines.empty() ? 0 : box.top() - (m_lines.front().y + metrics.tmAscent); break;
    default: break;
  }
  const KcSBox placed(box.left() + dx, box.top() + dy, box.left() + dx + width,
                      box.top() + dy + height);
  if (dx != 0 || dy != 0) {
    for (KcTextLine& line : m_lines) {
      line.x += dx;
      line.y += dy;
    }
  }
  if (m_canvas != nullptr) {
    // Remembers where the location stood when the lines were placed; PerformDraw measures later
    // view movements against it.
    m_canvas->Convert(m_worldLocation, m_screenLocation);
    m_canvas->Convert(placed, m_textBox);
  }
  // The border encloses the final box, so it can be set only after fitting and anchoring.
  if (m_border != nullptr) m_border->SetInnerBoxWorld(m_textBox);
  // The old font goes back before the reference above ends, as a font should not be released while
  // selected. After a found layout nothing was selected.
  if (oldFont != nullptr) dc->SelectObject(oldFont);
  UpdateCompositeBox();
  return true;
}

// ---------------------------------------------------------- property rounds

void KcBoundedTextObj::OnPropertiesBegin(KcPropertyContext* context) {
  KcGraphicObj::OnPropertiesBegin(context);
  // The values may change during the round, so the lines no longer count until
  // OnPropertiesComplete has laid them out.
  m_layoutValid = false;
  if (m_border != nullptr) m_border->OnPropertiesBegin(context);
}

void KcBoundedTextObj::OnPropertiesComplete(KcPropertyContext* context) {
  KcGraphicObj::OnPropertiesComplete(context);
  SetScaleable(!m_font.GetFixedSize(), false);
  // Both arrays are paired by index, so the sides must stay in the same order.
  double* const worldMargins[] = {&m_worldLeftMargin, &m_worldRightMargin, &m_worldTopMargin,
                                  &m_worldBottomMargin};
  const KcSFFloat* const margins[] = {&m_leftMargin, &m_rightMargin, &m_topMargin, &m_bottomMargin};
  // A font of fixed size does not follow the object's transformation, so its size and margins are
  // taken as they are; otherwise both go through the context and scale together.
  if (m_font.GetFixedSize() || context == nullptr) {
    m_fontSize = m_font.GetSize();
    for (int side = 0; side < 4; ++side) {
      if (m_canvas != nullptr) m_canvas->InchesToWorldDim(margins[side]->GetValue(), worldMargins[side], false);
    }
  } else {
    context->Transform(m_font.GetSize(), &m_fontSize);
    for (int side = 0; side < 4; ++side)
      context->TransformToWorld(m_canvas, margins[side]->GetValue(), worldMargins[side]);
  }
  if (context != nullptr) {
    const KcWPoint& location = *m_location.GetValue();
    // The location is the upper left corner at this stage, so the height goes down from it;
    // ComputeTextBox applies the anchor afterwards.
    const KcWBox box(location.x, location.y, location.x + m_width.GetValue(),
                     location.y - m_height.GetValue());
    context->TransformToWorld(m_canvas, &box, &m_textBox, false);
    context->TransformToWorld(m_canvas, &location, &m_worldLocation, true);
  }
  // The border finishes its own round first, because ComputeTextBox then gives it the box that
  // follows from the text.
  if (m_border != nullptr) m_border->OnPropertiesComplete(context);
  if (context != nullptr) {
    CDC dc;
    const HDC attribute = context->GetAttribDC();
    if (attribute != nullptr && dc.Attach(attribute)) {
      m_layoutValid = ComputeTextBox(&dc, context);
      // The handle belongs to the context; without detaching, the destructor of the CDC would
      // delete it.
      dc.Detach();
    }
  }
}

void KcBoundedTextObj::Move(const KcWPoint* offset) {
  // The layout has to be settled before the offset, since it replaces the text box and makes the
  // border follow it.
  if (!m_layoutValid) {
    KcPropertyContext context;
    CDC dc;
    const HDC attribute = context.GetAttribDC();
    if (attribute != nullptr && dc.Attach(attribute)) {
      m_layoutValid = ComputeTextBox(&dc);
      dc.Detach();
    }
  }
  KcGraphicObj::Move(offset);
  if (offset == nullptr) return;
  ChangeWorldBox().Offset(offset);
  m_corner.Set(m_corner.x + offset->x, m_corner.y + offset->y);
  // The device lines stay put: PerformDraw sees the changed location and shifts them by the
  // difference in pixels.
  m_textBox.Offset(offset);
  m_worldLocation.Set(m_worldLocation.x + offset->x, m_worldLocation.y + offset->y);
  if (m_border != nullptr) m_border->Move(offset);
}

int KcBoundedTextObj::UpdateCompositeBox() {
  // A hidden text's box follows its text too: a move offsets the box, so a
  // box left from an earlier placing would carry every later move with it.
  ChangeWorldBox() = m_textBox;
  m_corner = WorldBox().center();
  // The box is renewed either way; the result only tells whether the text counts as shown.
  return Visible() && !Ignore() ? 1 : 0;
}

// ------------------------------------------------------------------ drawing

void KcBoundedTextObj::PerformDraw(KcDrawContext* context) {
  if (context == nullptr || m_canvas == nullptr) return;
  if (m_layoutValid) {
    KcSPoint screen;
    m_canvas->Convert(m_worldLocation, screen);
    // The view or the text has moved since the lines were placed. If the location went from x 100
    // to 130, each line moves right by 30 and keeps its measured size.
    if (screen.x != m_screenLocation.x || screen.y != m_screenLocation.y) {
      for (KcTextLine& line : m_lines) {
        line.x += screen.x - m_screenLocation.x;
        line.y += screen.y - m_screenLocation.y;
      }
      m_screenLocation = screen;
    }
  } else {
    m_layoutValid = ComputeTextBox(context);
  }
  // Clears the old area even when the border is not drawn below, so that it cannot be hit where it
  // stood before.
  if (m_border != nullptr) m_border->ResetHitTestArea();
  if (m_border != nullptr && m_border->Visible() && !m_border->Ignore()) {
    m_border->PerformDraw(context);
    // A drawn border may reach beyond the text box, so the world box, and with it the hit area,
    // covers both.
    ChangeWorldBox() = m_border->get_bbox();
    ChangeWorldBox().include(&m_textBox);
  } else {
    ChangeWorldBox() = m_textBox;
  }

  const CRect clip = ToDevice(m_textBox);
  const int oldMode = context->SetBkMode(TRANSPARENT);
  const COLORREF color = m_font.GetColor();
  const COLORREF oldColor = context->SetTextColor(color);
  TCanvasObjectRef<KcCanvasFont> font(GetCreateFont());
  CFont* oldFont = font.get() != nullptr ? context->SelectObject(font.get()) : nullptr;
  for (const KcTextLine& line : m_lines) {
    const CRect rect(line.x, line.y, line.x + line.m_size.cx, line.y + line.m_size.cy);
    if (rect.right <= clip.left || rect.left >= clip.right || rect.bottom <= clip.top ||
        rect.top >= clip.bottom)
      continue;
    // The shadow is offset by a sixteenth of the line height: 2 pixels for a line of 32, none
    // below 16.
    const int shadow = m_font.GetShadow() ? line.m_size.cy / 16 : 0;
    const bool inside = rect.left >= clip.left && rect.right <= clip.right &&
                        rect.top >= clip.top && rect.bottom <= clip.bottom;
    int saved = 0;
    // Only a line that crosses the edge of the text box pays for saving the DC and setting a clip
    // region; the region is widened by the shadow's offset.
    if (!inside) {
      saved = context->SaveDC();
      context->IntersectClipRect(clip.left, clip.top, clip.right + shadow, clip.bottom + shadow);
    }
    if (m_font.GetShadow()) {
      context->SetTextColor(RGB(127, 127, 127));
      context->TextOut(line.x + shadow, line.y + shadow, line.m_text);
      context->SetTextColor(color);
    }
    context->TextOut(line.x, line.y, line.m_text);
    // The clip must go before the next line, which may lie wholly inside and sets none of its own.
    if (!inside) context->RestoreDC(saved);
  }
  if (oldFont != nullptr) context->SelectObject(oldFont);
  context->SetBkMode(oldMode);
  context->SetTextColor(oldColor);
  m_corner = WorldBox().center();
  SetHitTestArea(ToDevice(WorldBox()));
}

// Returns -1 without a hit area, 0 for a miss and 1 for a hit. Uses the lines as last placed in
// device coordinates.
int KcBoundedTextObj::HitTest(const KcSPoint& point, int tolerance) {
  KcSBox area;
  if (!GetHitTestBox(area)) return -1;
  if (!area.Contains(&point)) return 0;
  if (m_border != nullptr && m_border->Selectable() &&
      (m_border->Filled() || m_border->GetLineType() != LineNull) &&
      m_border->HitTest(point, tolerance) > 0)
    return 1;
  CRect cover;
  for (const KcTextLine& line : m_lines) {
    const CRect rect(line.x, line.y, line.x + line.m_size.cx, line.y + line.m_size.cy);
    if (rect.PtInRect(CPoint(point.x, point.y))) return 1;
    cover.UnionRect(&cover, &rect);
  }
  // The rectangle around all lines counts as well, so a point beside a short line hits when a
  // longer one reaches that far.
  return cover.PtInRect(CPoint(point.x, point.y)) ? 1 : 0;
}

// --------------------------------------------------------------- properties

bool KcBoundedTextObj::SetMargin(KcPropertyContext* context, const CString& identifier,
                                 LONG dispId, KcFieldVariant& value, KcSFFloat& margin) {
  double length = 0.0;
  if (!value.GetFloat(length)) {
    if (context != nullptr)
      context->ReportCannotSetValueBadType(this, identifier, dispId, value, SFFloat);
    return false;
  }
  // Unlike width and height, a margin is not clipped at zero here, so a negative one passes this
  // step.
  GetClippedDouble(context, identifier, dispId, length, ClipToShort, &length);
  margin.SetValue(length);
  return true;
}

bool KcBoundedTextObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                     LONG dispId, KcFieldVariant& value) {
  // Reports when there is a context and returns false in any case, so that each branch can return
  // its result directly.
  auto badType = [&](KeFieldType type) {
    if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, type);
    return false;
  };
  switch (dispId) {
    case TextDispId:
    case ToolTipDispId: {
      CString text;
      if (!value.GetString(text)) return badType(SFString);
      if (dispId == TextDispId)
        SetText(text);
      else
        SetToolTipText(text);
      return true;
    }
    case LocationDispId: {
      KcWPoint location;
      if (!value.GetPoint(location)) return badType(SFVec2);
      m_location.SetValue(&location);
      return true;
    }
    case AnchorDispId: {
      int anchor = 0;
      // An anchor outside the enumeration is reported in the same way as a value that is no
      // integer.
      if (!value.GetInt(anchor) || !SetLocationAnchor(anchor)) return badType(SFTextAnchorPointEnum);
      return true;
    }
    case WidthDispId:
    case HeightDispId: {
      double length = 0.0;
      if (!value.GetFloat(length)) return badType(SFFloat);
      GetClippedDouble(context, identifier, dispId, length, ClipNegativeToZero | ClipToShort,
                       &length);
      (dispId == WidthDispId ? m_width : m_height).SetValue(length);
      return true;
    }
    case FitWidthDispId:
    case FitHeightDispId:
    case VisibleDispId: {
      bool flag = false;
      if (!value.GetBoolean(flag)) return badType(SFBool);
      if (dispId == FitWidthDispId) m_fitWidth.SetValue(flag);
      if (dispId == FitHeightDispId) m_fitHeight.SetValue(flag);
      if (dispId == VisibleDispId) SetVisible(flag, false);
      return true;
    }
    case HorzAlignDispId:
    case VertAlignDispId: {
      int alignment = 0;
      if (!value.GetInt(alignment)) return badType(SFEnum);
      const bool set = dispId == HorzAlignDispId ? SetHorzAlignment(alignment)
                                                 : SetVertAlignment(alignment);
      return set ? true : badType(SFEnum);
    }
    case LeftMarginDispId: return SetMargin(context, identifier, dispId, value, m_leftMargin);
    case RightMarginDispId: return SetMargin(context, identifier, dispId, value, m_rightMargin);
    case TopMarginDispId: return SetMargin(context, identifier, dispId, value, m_topMargin);
    case BottomMarginDispId: return SetMargin(context, identifier, dispId, value, m_bottomMargin);
    case FontDispId:
    case BorderDispId:
      // Font and border cannot be replaced by a value; their own properties are reached through
      // GetPropertyInterface.
      return badType(CFInterface);
    default:
      if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
      return false;
  }
}

bool KcBoundedTextObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case TextDispId: value.SetString(m_text.GetValue()); return true;
    case ToolTipDispId: value.SetString(GetToolTipText()); return true;
    case LocationDispId: value.SetPoint(*m_location.GetValue()); return true;
    case AnchorDispId: value.SetInt(m_anchor.GetValue()); return true;
    case WidthDispId: value.SetFloat(m_width.GetValue()); return true;
    case HeightDispId: value.SetFloat(m_height.GetValue()); return true;
    case FitWidthDispId: value.SetBoolean(m_fitWidth.GetValue()); return true;
    case FitHeightDispId: value.SetBoolean(m_fitHeight.GetValue()); return true;
    case HorzAlignDispId: value.SetInt(m_horzAlign); return true;
    case VertAlignDispId: value.SetInt(m_vertAlign); return true;
    case LeftMarginDispId: value.SetFloat(m_leftMargin.GetValue()); return true;
    case RightMarginDispId: value.SetFloat(m_rightMargin.GetValue()); return true;
    case TopMarginDispId: value.SetFloat(m_topMargin.GetValue()); return true;
    case BottomMarginDispId: value.SetFloat(m_bottomMargin.GetValue()); return true;
    case VisibleDispId: value.SetBoolean(Visible()); return true;
    case FontDispId:
    case BorderDispId:
      // Hands out the live font or border, not a copy, so changes made through it affect this
      // text.
      value.SetPropertyTarget(GetPropertyInterface(dispId));
      return true;
    default: return false;
  }
}

KcPropertyTarget* KcBoundedTextObj::GetPropertyInterface(LONG dispId) {
  if (dispId == FontDispId) return &m_font;
  // No reference is added, and AddBoundingObject may release this border, so a caller that keeps
  // it needs its own reference.
  if (dispId == BorderDispId) return m_border;
  return nullptr;
}

bool KcBoundedTextObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  return true;
}

KiClassInfo* KcBoundedTextObj::GetClassInfo() { return GetClassInfoStatic(); }

void KcBoundedTextObj::GetPropertySet(KcPropertyInfoDLP* list) {
  // A temporary text without a canvas supplies the default values, so they follow the member
  // initializers and need no second list.
  auto* text = new KcBoundedTextObj(nullptr);
  // The alignments are plain integers in the text; wrapping them in enumeration fields adds the
  // names of their choices.
  KcSFEnum horizontal(text->m_horzAlign);
  horizontal.Populate(IDS_HORZ_ALIGNMENT_NAMES);
  KcSFEnum vertical(text->m_vertAlign);
  vertical.Populate(IDS_VERT_ALIGNMENT_NAMES);
  KcSFString toolTip(text->GetToolTipText());
  KcSFBool visible(text->Visible());
  KcFieldVector defaults;
  // The number must equal the count of pointers that follow, and their order is that of the
  // property table.
  defaults.SetFields(15, &text->m_text, &text->m_location, &text->m_anchor, &text->m_width,
                     &text->m_height, &text->m_fitWidth, &text->m_fitHeight, &horizontal,
                     &vertical, &text->m_leftMargin, &text->m_rightMargin, &text->m_topMargin,
                     &text->m_bottomMargin, &toolTip, &visible);
  LoadPropertyData(kBoundedTextPropInitData, defaults, list);
  KcDispIDArray exclusions;
  for (LONG id : kBorderExclusions) exclusions.Add(id);
  GetPropTargetPropertySet(list, text->m_border, BorderDispId, "Border", &exclusions);
  GetFontPropertySet(list, &text->m_font, FontDispId, "Font");
  // The defaults point into this text and its border, so it may go only after the whole list has
  // been filled.
  text->Release();
}

KiClassInfo* KcBoundedTextObj::GetClassInfoStatic() {
  return TClassInfoCache<KcBoundedTextObj>::Instance();
}
