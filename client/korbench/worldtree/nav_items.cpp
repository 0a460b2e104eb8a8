/*
 * Builds, places and moves the boxes of the navigation chart. An item keeps its rows as plain data
 * and makes glyphs for them once CreateItemObj has a canvas; from then on UpdateItemObj derives
 * every position from the row counts. Positions have two parts, a layout box in inches set by the
 * tree's layout and an offset that adds up along the parents, and glyphs stand at their sum,
 * converted to world units. Whoever changes rows must call OnRowsChanged afterwards, while moving
 * an item shifts the existing glyphs by a vector.
 */
#include "client/korbench/worldtree/nav_items.h"

#include <algorithm>
#include <new>
#include <optional>

#include "client/korbench/formula/formula_catalogue.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/shell/graphics_frame.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/worldtree/nav_tree.h"
#include "client/korbench/worldtree/nav_tree_info.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/links/connection_point_obj.h"
#include "gpk/objects/bounded_obj.h"
#include "gpk/objects/bounded_text_obj.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/objects/ellipse_obj.h"
#include "gpk/objects/font.h"
#include "gpk/objects/graphic_obj_list.h"
#include "gpk/objects/line_obj.h"
#include "gpk/objects/rectangle_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_context.h"
#include "gpk/props/variable.h"
#include "platform/user/input.h"

using namespace korvane::nav;

namespace {
namespace nav_items {

constexpr COLORREF kBodyColour = RGB(0, 128, 255);
constexpr COLORREF kShadowColour = RGB(127, 127, 127);
constexpr COLORREF kDotColour = RGB(255, 0, 0);
constexpr COLORREF kUnlinkedColour = RGB(255, 0, 0);

// Case is ignored here, and AddBox relies on this to keep names unique within a list.
KcNavTextBox* FindBox(const TPtrList<KcNavTextBox>& list, const CString& name) {
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
    KcNavTextBox* box = list.GetNext(position);
    if (box->GetName().CompareNoCase(name) == 0) return box;
  }
  return nullptr;
}

// Compares pointers, not names. The index rises after each step, so the first row gives 0, and -1
// tells GetRowPlace to try the other list.
int IndexOf(const TPtrList<KcNavTextBox>& list, const KcNavTextBox* row) {
  int index = 0;
  for (POSITION position = list.GetHeadPosition(); position != nullptr; ++index)
    if (list.GetNext(position) == row) return index;
  return -1;
}

// A box shape centred at `centre` (inches), placed on its canvas.
void PlaceBoxShape(KcPropertyContext& context, KcBoxShapeObj* shape, const KcWPoint& centre, double width,
                   double height) {
  // The setters stand between the begin and complete calls, so the shape is worked out once from
  // its final centre and size.
  shape->OnPropertiesBegin(&context);
  shape->SetLocation(&centre);
  shape->SetWidth(KcDimension(width));
  shape->SetHeight(KcDimension(height));
  shape->OnPropertiesComplete(&context);
}

// Wrapped text centred at `centre`, `width` by `height` inches, no margins,
// in the face given (the default sans serif face, read once per item).
void PlaceText(KcPropertyContext& context, KcBoundedTextObj* text, const KcWPoint& centre, double width,
               double height, const CString& value, const CString& face, double points, COLORREF colour) {
  text->OnPropertiesBegin(&context);
  KcFieldVariant field;
  // One variant carries three values in turn; each must be handed over before the next overwrites
  // it.
  field.SetPoint(centre);
  text->SetPropertyEx(&context, text->GetGlyphName(), KcBoundedTextObj::LocationDispId, field);
  field.SetFloat(width);
  text->SetPropertyEx(&context, text->GetGlyphName(), KcBoundedTextObj::WidthDispId, field);
  field.SetFloat(height);
  text->SetPropertyEx(&context, text->GetGlyphName(), KcBoundedTextObj::HeightDispId, field);
  text->SetInnerMargins(KcDimension(0), KcDimension(0), KcDimension(0), KcDimension(0));
  text->SetHorzAlignment(TextAlignCenter);
  text->SetVertAlignment(TextAlignMiddle);
  text->SetText(value);
  KcTextFontObj& font = text->GetTextFont();
  font.SetFaceName(face);
  font.SetSize(points);
  font.SetFixedSize(false);
  text->SetFontColor(colour);
  text->OnPropertiesComplete(&context);
}

// The title on one line of the title bar: at 10 points, smaller (to 7)
// while it would wrap, and at 7 points shortened with "..." as far as it
// must be (the box's tool tip names the item whole).
void PlaceTitle(KcPropertyContext& context, KcBoundedTextObj* title, const KcWPoint& centre, const CString& name,
                const CString& face) {
  // Whether a text fits is known only after it has been laid out, so each try really places the
  // title, and the last try is what stays on the canvas.
  const auto place = [&](const CString& text, double points) {
    PlaceText(context, title, centre, kItemWidth, kTitleHeight, text, face, points, RGB(255, 255, 255));
    return title->GetLines().size() <= 1;
  };
  // Four sizes are tried: 10, 9, 8 and 7 points.
  for (double points = 10; points >= 7; --points)
    if (place(name, points)) return;
  // Drops at least one byte and then more until the text fits: "Sales" is tried as "Sale...", then
  // "Sal...", down to "S...". For "Café", five bytes long, a cut at 4 would split the last letter
  // and is skipped, so the first try is "Caf...". If nothing fits, the shortest try remains.
  for (int kept = name.GetLength() - 1; kept > 0; --kept) {
    // Never cut inside a UTF-8 sequence.
    if ((static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) continue;
    if (place(name.Left(kept) + "...", 7)) return;
  }
}

// The title's parent is the item's composite, whose data CreateItemObj sets to the item. That data
// must stay a KcNavItem pointer, as the cast checks nothing.
int TitleToolTip(KcGlyph* glyph, const KcSPoint&, CString& text) {
  auto* item = static_cast<KcNavItem*>(glyph->GetParent() != nullptr ? glyph->GetParent()->GetData() : nullptr);
  if (item == nullptr) return 0;
  text = item->GetToolTipText();
  return 1;
}

int RowToolTip(KcGlyph* glyph, const KcSPoint&, CString& text) {
  auto* text_ = dynamic_cast<KcBoundedTextObj*>(glyph);
  if (text_ == nullptr) return 0;
  text = text_->GetText();
  return 1;
}

int ItemMouseEvent(KcGlyph* glyph, KeMouseButton button, bool shift, const KcSPoint&, KeMouseEvent event) {
  auto* item = static_cast<KcNavItem*>(glyph->GetData());
  if (item == nullptr || event != MouseDown) return 0;
  // The high bit of GetKeyState tells that the key is down; the low bit is its toggle state and is
  // masked out.
  item->OnItemClicked(static_cast<int>(button), shift, (GetKeyState(VK_CONTROL) & 0x8000) != 0);
  // The press goes on to the canvas, which may begin moving the box.
  return 0;
}

}  // namespace nav_items
}  // namespace

// Adds up the parts from top to bottom. Two parameters, one column and a button give the title,
// four gaps, three row heights, one row space and the button height. GetRowPlace steps through the
// same distances, so the two must change together.
double korvane::nav::ItemHeight(int parameters, int columns, bool button) {
  double height = kTitleHeight + kGap;
  if (parameters > 0) height += (parameters - 1) * (kRowSpace + kRowHeight) + kGap + kRowHeight;
  if (parameters > 0 && columns > 0) height += kGap;
  if (columns > 0) height += (columns - 1) * (kRowSpace + kRowHeight) + kGap + kRowHeight;
  if (button) height += kButtonHeight;
  return std::max(kMinItemHeight, height);
}

// --------------------------------------------------------------- text boxes

KcNavTextBox::~KcNavTextBox() {
  if (m_group != nullptr) m_group->Release();
}

void KcNavTextBox::SetBoundedObj(KcBoundedObj* group) {
  // Taking the new reference first keeps the object alive when the same one is set again.
  if (group != nullptr) group->AddRef();
  if (m_group != nullptr) m_group->Release();
  m_group = group;
}

// The pointer is borrowed from the row's bounded object, and is null until CreateGlyphs has run.
KcCompositeObj* KcNavTextBox::GetGroup() const {
  return m_group != nullptr ? dynamic_cast<KcCompositeObj*>(m_group->GetObject()) : nullptr;
}

KcGraphicObj* KcNavTextBox::GetGlyph(const char* name) const {
  return m_group != nullptr ? dynamic_cast<KcGraphicObj*>(m_group->GetChildObj(name)) : nullptr;
}

void KcNavTextBox::SetLinked(bool linked) {
  // The flag is kept even when the row has no glyphs yet; UpdateItemObj reads it and colours the
  // text when it places the row.
  m_unlinked = !linked;
  if (auto* text = dynamic_cast<KcBoundedTextObj*>(GetGlyph("txt")))
    text->SetFontColor(linked ? RGB(0, 0, 0) : nav_items::kUnlinkedColour);
}

KcFunctionLibrary* KcNavAxlContext::GetFunctionLibrary(const CString& name) {
  return KcFunctionLibraryMgr::FindLoadedLibrary(name);
}

// Makes a row's glyphs and hangs them into the item's composite, without giving them a position. A
// row that already has glyphs is left alone and reported as success, so repeated calls add
// nothing.
bool KcNavTextBox::CreateGlyphs(KcCompositeObj* itemComposite) {
  if (itemComposite == nullptr || m_group != nullptr) return true;
  KcGraphicCanvas* canvas = itemComposite->GetCanvas();
  try {
    KcNavAxlContext context(canvas);
    // The row's four glyphs and its group go into a table of a few buckets
    // (which the row's bounded object then keeps), not into one sized for
    // a world's glyphs: that took 16 KB of zeroed buckets per row.
    auto* table = new KcGlyphHDP;
    table->InitHashTable(7, FALSE);
    context.SetLookupTable(table);
    auto* children = new KcGraphicObjDLP;
    // Files a glyph under its name and in the child list, then gives up the reference held since
    // its creation.
    auto add = [&](KcGraphicObj* glyph, const char* name) {
      context.PutGlyph(name, glyph);
      children->AddTail(glyph);
      glyph->Release();
    };
    auto* row = new KcRectangleObj(canvas);
    row->SetFilled(true);
    row->SetFillForegroundColor(RGB(255, 255, 255));
    row->SetLineColor(RGB(0, 0, 0));
    row->SetLineType(LineSolid);
    row->SetSelectable(false, false);
    // UpdateItemObj finds the glyphs again by these names, so "tbbox" and "txt" must be the same
    // in both places.
    add(row, "tbbox");
    for (const auto& [wanted, name] : {std::pair{m_inputDot, "iw"}, std::pair{m_outputDot, "ow"}}) {
      if (!wanted) continue;
      auto* dot = new KcEllipseObj(canvas);
      dot->SetFilled(true);
      dot->SetFillForegroundColor(nav_items::kDotColour);
      dot->SetLineColor(RGB(0, 0, 0));
      dot->SetSelectable(false, false);
      add(dot, name);
    }
    auto* text = new KcBoundedTextObj(canvas);
    if (KcRectangleObj* border = text->GetBorder()) {
      border->SetFilled(false);
      border->SetLineType(LineNull);
      border->SetGlyphName("bbox");
    }
    text->SetToolTipCB(nav_items::RowToolTip);
    text->SetSelectable(true, false);
    add(text, "txt");
    auto* group = new KcCompositeObj(canvas, children);
    group->SetGlyphName("grp");
    group->SetData(this);
    // A composite can be without a child list; an empty one is set first so that there is a list
    // to append to.
    if (itemComposite->GetObjects() == nullptr) {
      const KcGraphicObjDLP none;
      itemComposite->SetChildObjects(&none);
    }
    itemComposite->GetObjects()->AddTail(group);
    // The group was appended to the list directly, so its parent has to be set by hand.
    group->SetParent(itemComposite);
    auto* bounded = new KcBoundedObj(group, 0, 1e300, 0);
    group->Release();
    context.PutGlyph("grp", group);
    bounded->SetLookupTable(context.ReleaseLookupTable());
    // SetBoundedObj takes its own reference; releasing the local one leaves the row with exactly
    // one, which its destructor returns.
    SetBoundedObj(bounded);
    bounded->Release();
    return true;
  } catch (const std::bad_alloc&) {
    ShowOutOfMemoryMessage();
    return false;
  }
}

// -------------------------------------------------------------------- items

KcNavItem::KcNavItem(KcNavTree* tree, KcNavItemInfo* info, const CString& name)
    : KcCanvasTreeItem(tree, name),
      m_parameters(new TPtrList<KcNavTextBox>),
      m_columns(new TPtrList<KcNavTextBox>),
      m_info(info),
      m_layoutBox(-kItemWidth / 2, -kMinItemHeight / 2, kItemWidth / 2, kMinItemHeight / 2) {
  // An item without an info record is allowed: its offset is then never stored. With one, the
  // saved offset is taken over before the item registers itself.
  if (m_info == nullptr) return;
  m_info->AddRef();
  m_offset = m_info->GetOffset();
  m_info->AddItem(this);
}

// Deleting a row also releases its glyph group.
KcNavItem::~KcNavItem() {
  for (TPtrList<KcNavTextBox>* list : {m_parameters, m_columns}) {
    while (!list->IsEmpty()) delete list->RemoveHead();
    delete list;
  }
}

// The item leaves its info record while it is still whole, before the base class finishes the
// release. Clearing the pointer keeps anything later from using the record.
void KcNavItem::OnFinalRelease() {
  if (m_info != nullptr) {
    m_info->RemoveItem(this);
    m_info->Release();
    m_info = nullptr;
  }
  KcCanvasTreeItem::OnFinalRelease();
}

KcNavTree* KcNavItem::GetNavTree() const { return static_cast<KcNavTree*>(GetTree()); }

KcCompositeObj* KcNavItem::GetComposite() const { return dynamic_cast<KcCompositeObj*>(GetItemObj()); }

// Gives the extent for the layout, without any offset. Rows stick out by kRowShift, parameters to
// the left and columns to the right, so a side is widened only when its list has rows.
void KcNavItem::GetBoundingBoxInches(KcWBox& box) const {
  box = m_layoutBox;
  const double left = m_parameters->IsEmpty() ? box.left() : box.left() - kRowShift;
  const double right = m_columns->IsEmpty() ? box.right() : box.right() + kRowShift;
  box = KcWBox(left, box.bottom(), right, box.top());
}

KcWBox KcNavItem::GetShownBox() const {
  const KcWPoint shift = GetAbsoluteOffset();
  return KcWBox(m_layoutBox.left() + shift.x, m_layoutBox.bottom() + shift.y, m_layoutBox.right() + shift.x,
                m_layoutBox.top() + shift.y);
}

bool KcNavItem::GetChildButtonPos(KcWPoint& point) const {
  KcGraphicCanvas* canvas = GetCanvas();
  if (canvas == nullptr) return false;
  const KcWBox shown = GetShownBox();
  const KcWPoint inches((shown.left() + shown.right()) / 2, shown.bottom());
  canvas->InchesToWorldPoint(&inches, &point, false);
  return true;
}

// Converting a point also applies the canvas's origin, which a movement must not contain, so the
// converted zero point is subtracted. If 2 inches became 244 and zero became 100, the vector would
// be 144.
KcWPoint KcNavItem::ToWorldVector(const KcWPoint& inches) const {
  KcGraphicCanvas* canvas = GetCanvas();
  if (canvas == nullptr) return KcWPoint(0, 0);
  const KcWPoint origin(0, 0);
  KcWPoint a;
  KcWPoint b;
  canvas->InchesToWorldPoint(&inches, &a, false);
  canvas->InchesToWorldPoint(&origin, &b, false);
  return KcWPoint(a.x - b.x, a.y - b.y);
}

// Here x is the wanted centre and y the wanted top edge. A box from -1 to 1 with its top at 0.5,
// moved to (3, 2), shifts by 3 and 1.5. Box and glyphs shift by the same amount, so the offset
// between them is kept.
void KcNavItem::MoveItemTo(KcPropertyContext*, double x, double y) {
  const double dx = x - (m_layoutBox.left() + m_layoutBox.right()) / 2;
  const double dy = y - m_layoutBox.top();
  m_layoutBox = KcWBox(m_layoutBox.left() + dx, m_layoutBox.bottom() + dy, m_layoutBox.right() + dx,
                       m_layoutBox.top() + dy);
  if (KcGraphicObj* object = GetItemObj()) {
    const KcWPoint vector = ToWorldVector(KcWPoint(dx, dy));
    object->Move(&vector);
  }
}

void KcNavItem::SetName(const CString& name) {
  if (m_title != nullptr) m_title->SetText(name);
  KcCanvasTreeItem::SetName(name);
}

// Links meet the box at the attachment point on its top edge; the whole item object serves until
// that point exists.
KcGraphicObj* KcNavItem::GetLinkEndObj() const {
  return m_attach != nullptr ? m_attach : GetItemObj();
}

KcGraphicObj* KcNavItem::CreateItemObj() {
  // The caller gets a reference of its own in both cases, so a repeated call must add one to the
  // existing object.
  if (KcGraphicObj* object = GetItemObj()) {
    object->AddRef();
    return object;
  }
  KcGraphicCanvas* canvas = GetCanvas();
  if (canvas == nullptr) return nullptr;
  // Starts again from the default box around the origin; UpdateItemObj then keeps its top edge and
  // sets the height.
  m_layoutBox = KcWBox(-kItemWidth / 2, -kMinItemHeight / 2, kItemWidth / 2, kMinItemHeight / 2);
  KcCompositeObj* composite = nullptr;
  try {
    auto* body = new KcRectangleObj(canvas);
    body->SetSelectable(false, false);
    body->SetFilled(true);
    body->SetFillForegroundColor(nav_items::kBodyColour);
    body->SetShadowed(true);
    body->SetShadowColor(nav_items::kShadowColour);
    auto* attach = new KcStraightCPObj(canvas);
    auto* title = new KcBoundedTextObj(canvas);
    title->SetSelectable(true, false);
    title->SetToolTipCB(nav_items::TitleToolTip);
    if (KcRectangleObj* bar = title->GetBorder()) {
      bar->SetFilled(true);
      bar->SetFillForegroundColor(RGB(0, 0, 0));
      bar->SetSelectable(false, false);
    }
    auto* children = new KcGraphicObjDLP;
    children->AddTail(body);
    children->AddTail(attach);
    children->AddTail(title);
    composite = new KcCompositeObj(canvas, children);
    SetItemObj(composite);
    // The parts are registered by name only after SetItemObj has made the composite the item's
    // object.
    AddObj("box", body);
    AddObj("atpt", attach);
    AddObj("ttl", title);
    if (title->GetBorder() != nullptr) AddObj("ttlbx", title->GetBorder());
    m_body = body;
    m_attach = attach;
    m_title = title;
    body->Release();
    attach->Release();
    title->Release();
  } catch (const std::bad_alloc&) {
    ShowOutOfMemoryMessage();
    if (composite != nullptr) composite->Release();
    return nullptr;
  }
  // Rows added before the item had a canvas exist only as data; their glyphs are made here.
  for (POSITION position = m_parameters->GetHeadPosition(); position != nullptr;)
    m_parameters->GetNext(position)->CreateGlyphs(composite);
  // Must stand between the two loops: the first column has no group yet, so the line is appended
  // after the parameter groups and the columns then follow it.
  UpdateSeparator();
  for (POSITION position = m_columns->GetHeadPosition(); position != nullptr;)
    m_columns->GetNext(position)->CreateGlyphs(composite);
  if (IsChildButtonWanted()) CreateChildButton();
  composite->SetMovable(true, false);
  composite->SetSelectable(true, false);
  composite->SetData(this);
  composite->SetMouseEventCB(nav_items::ItemMouseEvent);
  // Nothing has a position until this call, so it comes after all glyphs are made.
  UpdateItemObj();
  return composite;
}

// Keeps one rule: the line exists exactly when the item has both parameters and columns. Calls
// that find this already true change nothing, so it can follow every change of rows.
void KcNavItem::UpdateSeparator() {
  KcCompositeObj* composite = GetComposite();
  if (composite == nullptr) return;
  const bool wanted = !m_parameters->IsEmpty() && !m_columns->IsEmpty();
  KcGraphicObj* separator = m_separator;
  if (wanted == (separator != nullptr)) return;
  if (!wanted) {
    // The line leaves the child list first, while the pointer to it is still at hand.
    if (composite->GetObjects() != nullptr) composite->GetObjects()->Remove(separator);
    m_separator = nullptr;
    RemoveObj("sep");
    return;
  }
  auto* line = new (std::nothrow) KcLineObj(GetCanvas());
  if (line == nullptr) {
    ShowOutOfMemoryMessage();
    return;
  }
  line->SetLineColor(RGB(0, 0, 0));
  line->SetLineWidth(1);
  line->SetLineType(LineDot);
  line->SetSelectable(false, false);
  // Between the last parameter group and the first column group.
  KcGraphicObjDLP* objects = composite->GetObjects();
  // The column list can't be empty here, since the line is wanted only when both lists have rows.
  KcNavTextBox* firstColumn = m_columns->GetHead();
  POSITION before = firstColumn->GetGroup() != nullptr ? objects->Find(firstColumn->GetGroup()) : nullptr;
  if (before != nullptr)
    objects->InsertBefore(before, line);
  else
    objects->AddTail(line);
  line->SetParent(composite);
  AddObj("sep", line);
  m_separator = line;
  line->Release();
}

// Works out a row's centre and dots in inches, offset included, from its index alone. The first
// parameter lies the title and two gaps below the top, and each further one a pitch lower. A row
// belonging to neither list gives false and leaves the place unset.
bool KcNavItem::GetRowPlace(const KcNavTextBox* row, RowPlace& place) const {
  const KcWBox shown = GetShownBox();
  const double centre = (shown.left() + shown.right()) / 2;
  const int p = static_cast<int>(m_parameters->GetCount());
  const double pitch = kRowSpace + kRowHeight;
  double x = 0;
  double y = 0;
  if (const int i = nav_items::IndexOf(*m_parameters, row); i >= 0) {
    x = centre - kRowShift;
    y = shown.top() - kTitleHeight - kGap - i * pitch - kGap;
  } else if (const int j = nav_items::IndexOf(*m_columns, row); j >= 0) {
    // Columns start below the parameters. With two of them that is the title, a gap, one pitch,
    // another gap and a row height below the top, which is also where UpdateItemObj draws the
    // separator. Without parameters the first column takes the place the first parameter would
    // have.
    const double start =
        p > 0 ? shown.top() - kTitleHeight - kGap - ((p - 1) * pitch + kGap + kRowHeight) : shown.top() - kTitleHeight;
    x = centre + kRowShift;
    y = start - kGap - j * pitch - kGap;
  } else {
    return false;
  }
  place.centre = KcWPoint(x, y);
  // A row is as wide as the item and only shifted sideways, so its ends lie half an item width
  // from its own centre; the dots sit kDotInset inside them.
  place.inputDot = KcWPoint(x - kItemWidth / 2 + kDotInset, y);
  place.outputDot = KcWPoint(x + kItemWidth / 2 - kDotInset, y);
  return true;
}

// Places everything again from the current rows, name and button. It is safe to call at any time,
// because without glyphs it returns at once.
void KcNavItem::UpdateItemObj() {
  KcCompositeObj* composite = GetComposite();
  if (composite == nullptr) return;
  const int p = static_cast<int>(m_parameters->GetCount());
  const int c = static_cast<int>(m_columns->GetCount());
  const double height = ItemHeight(p, c, IsChildButtonWanted());
  // The top edge stays and the bottom moves, so a box grows downwards and its title and incoming
  // links keep their place. The shown box must be read after this.
  m_layoutBox = KcWBox(m_layoutBox.left(), m_layoutBox.top() - height, m_layoutBox.right(), m_layoutBox.top());
  const KcWBox shown = GetShownBox();
  const double centre = (shown.left() + shown.right()) / 2;
  const CString face = KcFont::GetDefaultSansSerifFaceName();
  KcNavTree* tree = GetNavTree();
  // The tree's shared context is used when there is a tree; otherwise one is created here, and the
  // optional keeps it alive until the function ends.
  std::optional<KcPropertyContext> own;
  KcPropertyContext& context = tree != nullptr ? tree->GetPlacingContext() : own.emplace();
  if (KcRectangleObj* body = m_body)
    nav_items::PlaceBoxShape(context, body, KcWPoint(centre, (shown.top() + shown.bottom()) / 2), kItemWidth, height);
  if (KcConnectionPointObj* attach = m_attach) {
    // The attachment point takes world units, unlike the shapes, which are placed in inches.
    KcWPoint world;
    const KcWPoint inches(centre, shown.top());
    GetCanvas()->InchesToWorldPoint(&inches, &world, false);
    attach->SetWorldLocation(&world);
  }
  if (KcBoundedTextObj* title = m_title)
    nav_items::PlaceTitle(context, title, KcWPoint(centre, shown.top() - kTitleHeight / 2), GetName(), face);
  auto layRow = [&](KcNavTextBox* row) {
    RowPlace place;
    if (!GetRowPlace(row, place)) return;
    if (auto* box = dynamic_cast<KcRectangleObj*>(row->GetGlyph("tbbox")))
      nav_items::PlaceBoxShape(context, box, place.centre, kItemWidth, kRowHeight);
    if (auto* dot = dynamic_cast<KcEllipseObj*>(row->GetInputDot()))
      nav_items::PlaceBoxShape(context, dot, place.inputDot, kDotSize, kDotSize);
    if (auto* dot = dynamic_cast<KcEllipseObj*>(row->GetOutputDot()))
      nav_items::PlaceBoxShape(context, dot, place.outputDot, kDotSize, kDotSize);
    // A dot at an end of the row takes room from the text, so that side gets the larger inset.
    // With a dot on one side only, the text's centre moves away from the dot.
    const double left = place.centre.x - kItemWidth / 2 + (row->HasInputDot() ? kDottedTextInset : kTextInset);
    const double right = place.centre.x + kItemWidth / 2 - (row->HasOutputDot() ? kDottedTextInset : kTextInset);
    // The text is two points lower than its row, at 72 points to the inch.
    if (auto* text = dynamic_cast<KcBoundedTextObj*>(row->GetGlyph("txt")))
      nav_items::PlaceText(context, text, KcWPoint((left + right) / 2, place.centre.y), right - left,
                           kRowHeight - 2.0 / 72, row->GetName(), face, 8,
                           row->IsUnlinked() ? nav_items::kUnlinkedColour : RGB(0, 0, 0));
    // HitTestBox reads this box, so without the update a click would be tested against the row's
    // old place.
    if (KcCompositeObj* group = row->GetGroup()) group->UpdateCompositeBox();
  };
  for (POSITION position = m_parameters->GetHeadPosition(); position != nullptr;) layRow(m_parameters->GetNext(position));
  if (KcLineObj* separator = m_separator; separator != nullptr && p > 0) {
    // This is the same sum as the start of the columns in GetRowPlace; a change to one needs the
    // other.
    const double y = shown.top() - kTitleHeight - kGap - ((p - 1) * (kRowSpace + kRowHeight) + kGap + kRowHeight);
    const KcWPoint from(shown.left(), y);
    const KcWPoint to(shown.right(), y);
    separator->OnPropertiesBegin(&context);
    separator->SetStartPointInches(&from);
    separator->SetEndPointInches(&to);
    separator->OnPropertiesComplete(&context);
  }
  for (POSITION position = m_columns->GetHeadPosition(); position != nullptr;) layRow(m_columns->GetNext(position));
  UpdateChildButton();
  // The composite's box comes from its parts, so it is updated after the rows and the separator
  // have been placed, and the tree is told last.
  composite->UpdateCompositeBox();
  if (tree != nullptr) tree->OnItemContentChanged(this);
}

void KcNavItem::OnItemClicked(int button, bool shift, bool control) {
  if (KcNavTree* tree = GetNavTree()) tree->OnClickItem(this, static_cast<KeMouseButton>(button), shift, control);
}

// ---------------------------------------------------------------------- rows

bool KcNavItem::AddBox(TPtrList<KcNavTextBox>* list, const CString& name, int kind, bool inputDot, bool outputDot) {
  // Empty names and names already in the list, whatever their case, are refused.
  if (name.IsEmpty() || nav_items::FindBox(*list, name) != nullptr) return false;
  auto* box = new KcNavTextBox(name, kind, inputDot, outputDot);
  list->AddTail(box);
  KcCompositeObj* composite = GetComposite();
  // Without a composite the row stays plain data until CreateItemObj runs. With one, its glyphs
  // are made now but not placed; the caller follows with OnRowsChanged.
  if (composite == nullptr) return true;
  const bool made = box->CreateGlyphs(composite);
  UpdateSeparator();
  return made;
}

bool KcNavItem::AddParameterBox(const CString& name) {
  return AddBox(m_parameters, name, KcNavTextBox::ParameterBox, HasInputDots(), HasOutputDots());
}

// A column can only be the start of a link, so it has an output dot whatever the kind of item.
bool KcNavItem::AddColumnBox(const CString& name) { return AddBox(m_columns, name, KcNavTextBox::ColumnBox, false, true); }

// The group is taken from the composite while the row still leads to it. Deleting the row first
// would leave its glyphs in the drawing with no way to find them.
void KcNavItem::RemoveBox(TPtrList<KcNavTextBox>* list, KcNavTextBox* box) {
  if (box == nullptr) return;
  KcCompositeObj* composite = GetComposite();
  if (KcCompositeObj* group = box->GetGroup(); group != nullptr && composite != nullptr && composite->GetObjects())
    composite->GetObjects()->Remove(group);
  list->Remove(box);
  delete box;
}

// An unknown name finds no box, and RemoveBox ignores null.
void KcNavItem::RemoveParameterBox(const CString& name) {
  RemoveBox(m_parameters, FindParameterBox(name));
  UpdateSeparator();
}

void KcNavItem::RemoveColumnBox(const CString& name) {
  RemoveBox(m_columns, FindColumnBox(name));
  UpdateSeparator();
}

bool KcNavItem::RemoveAllParameterBoxes() {
  const bool any = !m_parameters->IsEmpty();
  while (!m_parameters->IsEmpty()) RemoveBox(m_parameters, m_parameters->GetHead());
  UpdateSeparator();
  return any;
}

bool KcNavItem::RemoveAllColumnBoxes() {
  const bool any = !m_columns->IsEmpty();
  while (!m_columns->IsEmpty()) RemoveBox(m_columns, m_columns->GetHead());
  UpdateSeparator();
  return any;
}

KcNavTextBox* KcNavItem::FindParameterBox(const CString& name) const { return nav_items::FindBox(*m_parameters, name); }

KcNavTextBox* KcNavItem::FindColumnBox(const CString& name) const { return nav_items::FindBox(*m_columns, name); }

// Looks for a row a link can start from. Columns win over parameters of the same name, and
// parameters count only where the item gives them output dots, so a data item's parameters are
// never found here.
KcNavTextBox* KcNavItem::FindRow(const CString& name) const {
  if (KcNavTextBox* column = FindColumnBox(name)) return column;
  return HasOutputDots() ? FindParameterBox(name) : nullptr;
}

KcGraphicObj* KcNavItem::GetParameterInputDot(const CString& name) const {
  KcNavTextBox* box = FindParameterBox(name);
  return box != nullptr ? box->GetInputDot() : nullptr;
}

// Makes the parameter rows match the list; a null list removes them all. Surviving rows keep their
// place and new ones are appended, so the order of the rows can differ from that of the list.
bool KcNavItem::SyncParameterBoxes(const KcVariableDLP* parameters) {
  bool changed = false;
  // Rows are collected first because removing one during the walk would invalidate the list
  // position.
  std::vector<KcNavTextBox*> stale;
  for (POSITION position = m_parameters->GetHeadPosition(); position != nullptr;) {
    KcNavTextBox* box = m_parameters->GetNext(position);
    KcVariable* parameter = parameters != nullptr ? parameters->GetVariable(box->GetName()) : nullptr;
    // A change of case alone also replaces the row: "year" goes when the parameter is now "Year",
    // and the loop below adds it in its new spelling.
    if (parameter == nullptr || parameter->GetName() != box->GetName()) stale.push_back(box);
  }
  for (KcNavTextBox* box : stale) {
    RemoveBox(m_parameters, box);
    changed = true;
  }
  if (parameters != nullptr)
    for (POSITION position = parameters->GetHeadPosition(); position != nullptr;) {
      const CString name = parameters->GetNext(position)->GetName();
      if (FindParameterBox(name) != nullptr) continue;
      AddParameterBox(name);
      changed = true;
    }
  UpdateSeparator();
  if (changed) OnRowsChanged();
  return changed;
}

void KcNavItem::OnRowsChanged() {
  // Before the glyphs exist there is nothing to place; CreateItemObj will lay out whatever rows
  // have been gathered by then.
  if (GetItemObj() == nullptr) return;
  UpdateItemObj();
}

// The point comes in canvas pixels and is converted once to the world units of the row boxes.
// Edges count as inside, parameters are tested before columns, and rows without glyphs are passed
// over.
KcNavTextBox* KcNavItem::HitTestBox(const KcSPoint& point) const {
  KcGraphicCanvas* canvas = GetCanvas();
  if (canvas == nullptr) return nullptr;
  KcWPoint world;
  canvas->Convert(point, world);
  for (const TPtrList<KcNavTextBox>* list : {m_parameters, m_columns})
    for (POSITION position = list->GetHeadPosition(); position != nullptr;) {
      KcNavTextBox* box = list->GetNext(position);
      KcCompositeObj* group = box->GetGroup();
      if (group == nullptr) continue;
      const KcWBox& area = group->get_bbox();
      if (world.x >= area.left() && world.x <= area.right() && world.y >= area.bottom() && world.y <= area.top())
        return box;
    }
  return nullptr;
}

// ------------------------------------------------------------------- offsets

KcWPoint KcNavItem::GetAbsoluteOffset() const {
  KcWPoint offset = m_offset;
  for (const KcNavItem* up = GetParent(); up != nullptr; up = up->GetParent()) {
    offset.x += up->m_offset.x;
    offset.y += up->m_offset.y;
  }
  return offset;
}

void KcNavItem::MoveSubtreeObjects(const KcWPoint& world) {
  // Items without glyphs are skipped. The expand button is brought up to date separately after
  // each move.
  for (TTreeItemIter<KcNavItem> it(this, true, false); !it.IsDone(); it.Next())
    if (KcGraphicObj* object = it.CurrentItem()->GetItemObj()) {
      object->Move(&world);
      it.CurrentItem()->UpdateChildButton();
    }
}

// Moves glyphs by the difference only: from (1, 0) to (1.5, -0.5) is (0.5, -0.5). The same vector
// suits the items below, as their absolute offsets contain this one. The layout box stays
// unchanged.
void KcNavItem::SetOffset(const KcWPoint& offset, bool store) {
  const KcWPoint vector = ToWorldVector(KcWPoint(offset.x - m_offset.x, offset.y - m_offset.y));
  m_offset = offset;
  MoveSubtreeObjects(vector);
  if (store && m_info != nullptr) m_info->StoreOffset(this);
}

// Works backwards from where the body now stands, as after a drag on the canvas. With its left
// edge at 5 inches, the layout's at 2 and the parents' offsets adding up to 1, the item's own
// offset is 2.
void KcNavItem::StoreOffset() {
  KcRectangleObj* body = m_body;
  KcGraphicCanvas* canvas = GetCanvas();
  if (body == nullptr || canvas == nullptr) return;
  // The body is measured and not the composite, whose extent also depends on the rows sticking out
  // at the sides.
  const KcWBox& inner = body->GetInnerBox();
  KcWPoint topLeft(inner.left(), inner.top());
  canvas->WorldPointToInches(&topLeft, &topLeft, false);
  const KcWPoint above = GetParent() != nullptr ? GetParent()->GetAbsoluteOffset() : KcWPoint(0, 0);
  m_offset = KcWPoint(topLeft.x - m_layoutBox.left() - above.x, topLeft.y - m_layoutBox.top() - above.y);
  if (m_info != nullptr) m_info->StoreOffset(this);
}

// The reverse of StoreOffset: brings the item's glyphs to where the layout box and offsets say
// they belong. Only the remaining distance is moved, so a second call changes nothing. The items
// below are not moved.
void KcNavItem::ApplyOffset() {
  KcRectangleObj* body = m_body;
  KcGraphicCanvas* canvas = GetCanvas();
  KcGraphicObj* object = GetItemObj();
  if (body == nullptr || canvas == nullptr || object == nullptr) return;
  const KcWPoint shift = GetAbsoluteOffset();
  KcWPoint wanted(m_layoutBox.left() + shift.x, m_layoutBox.top() + shift.y);
  canvas->InchesToWorldPoint(&wanted, &wanted, false);
  const KcWBox& inner = body->GetInnerBox();
  const KcWPoint vector(wanted.x - inner.left(), wanted.y - inner.top());
  object->Move(&vector);
  UpdateChildButton();
  object->UpdateCompositeBox();
}

// Joins the path names from the item upwards and leaves the root out, so wormhole "Detail" in
// scene "Main" gives "Main.Detail". Only the root itself is called "General".
CString KcNavItem::GetChartPath() const {
  if (GetParent() == nullptr) return "General";
  CString path;
  for (const KcNavItem* item = this; item != nullptr && item->GetParent() != nullptr; item = item->GetParent())
    path = path.IsEmpty() ? item->GetPathName() : item->GetPathName() + "." + path;
  return path;
}

// False covers a missing scene, a scene without a document, no main window, and a frame that could
// not be shown, so callers can pass an unbound destination.
bool KcNavItem::OpenSceneFrame(KcDrawing* scene) {
  if (scene == nullptr) return false;
  KcMainFrame* main = GetStudioMainFrame();
  KcProjectDoc* document = scene->GetDocument();
  if (main == nullptr || document == nullptr) return false;
  return main->ShowScene(document, scene, nullptr, 1) != nullptr;
}
