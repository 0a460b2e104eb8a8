/*
 * Implements the text shape, whose text, font, border, margins and placement are properties
 * reached by id or by a path of ids, and the older group form of the same text, which is turned
 * into it. Setters write through these paths; getters read a field variant and report separately
 * when nothing can be read. In design mode, Compile may draw a copy with substitute text, because
 * a lookup formula has no data to show there. The older node merges its font and border children
 * into its own property groups while loading, and CreateReplacement then copies the result into a
 * new text node.
 */
#include "client/korbench/nodes/shapes/text_node.h"

#include <cmath>
#include <memory>

#include "axl/functions/string_functions.h"
#include "client/korbench/formula/calculation_context.h"
#include "client/korbench/formula/number_format_visitor.h"
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/nodes/grip.h"
#include "client/korbench/nodes/node_geometry.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/scene/scene_format_error.h"
#include "gpk/objects/bounded_text_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/file_format_exception.h"
#include "gpk/props/property_path.h"

namespace {

constexpr DWORD kTextClass = 40;
constexpr DWORD kOldBoundedTextClass = 1;
constexpr WORD kTextVersion = 0x0100;
// Serialize of the older node compares these as a range, so their order matters: 0x0100 is
// refused, 0x0101 and 0x0102 carry child names to merge, and 0x0103 carries none.
constexpr WORD kOldTextFileFormat = 0x0100;
constexpr WORD kOldTextPathName = 0x0101;
constexpr WORD kOldTextChildren = 0x0102;
constexpr WORD kOldTextLast = 0x0103;
constexpr LONG kFontGroup = KcBoundedTextObj::FontDispId;
constexpr LONG kBorderGroup = KcBoundedTextObj::BorderDispId;

// Builds a path from the outermost group inwards: {kBorderGroup, 20, 100} is member 100 of group
// 20 inside the border group.
KcDispIDArray Path(std::initializer_list<LONG> ids) {
  KcDispIDArray path;
  for (LONG id : ids) path.Add(id);
  return path;
}

// The value's text evaluated at design time; false when it cannot be had.
bool EvaluateText(const KcPropertyValue* value, CString& text) {
  // False means only that the value has no string function. A function that fails to compute gives
  // true with an empty text, so a caller that needs something to show must test the text too.
  const auto* function = value != nullptr ? dynamic_cast<const KcSftn*>(value->GetFunction()) : nullptr;
  if (function == nullptr) return false;
  KcCalculationContext context;
  context.SetReportErrors(false);
  text.Empty();
  if (!function->ComputeFor(&context, &text, SFString) || context.GetErrorCount() != 0) text.Empty();
  return true;
}

bool ContainsLookup(const KcPropertyValue* value) {
  return value != nullptr && value->GetFunction() != nullptr && value->GetFunction()->ContainsLookupFunction();
}

// The tolerance is absolute. From 1 upwards neighbouring doubles lie at least 2.2e-16 apart, so
// there each difference counts as a move.
bool Moved(double before, double after) { return std::fabs(after - before) > 2e-16; }

}  // namespace

// ------------------------------------------------------------------ text node

KcTextNode::KcTextNode() : KcGraphicNode(IDS_TEXT_NODE_NAME) {}

void KcTextNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = kTextClass; }

bool KcTextNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  KcBoundedTextObj::GetPropertySet(infos);
  return true;
}

void KcTextNode::Serialize(CArchive& ar) {
  KcGraphicNode::Serialize(ar);
  SerializeSceneVersion(ar, kTextVersion);
}

// Run mode compiles the node as it is. In design mode so does a text without a lookup, or one
// whose default value gives a non-empty text; otherwise a copy is compiled with the text from
// GetClipboardText, so this node's own properties do not change.
bool KcTextNode::Compile(KcCompileSceneContext* context) {
  if (context->IsRunMode()) return KcGraphicNode::Compile(context);
  const KcProperty* text = FindPropertyById(KcBoundedTextObj::TextDispId);
  bool substitute = true;
  if (text != nullptr && !ContainsLookup(text->GetValue())) {
    substitute = false;
  } else if (text != nullptr) {
    // A default that shows something stands in for the data.
    CString shown;
    substitute = !(EvaluateText(text->GetDefaultValue(), shown) && !shown.IsEmpty());
  }
  if (!substitute) return KcGraphicNode::Compile(context);
  // The copy is given up with Release, not delete, and lives until the compile below has returned.
  std::unique_ptr<KcTextNode, void (*)(KcTextNode*)> copy(static_cast<KcTextNode*>(Clone()),
                                                        [](KcTextNode* node) { node->Release(); });
  if (copy == nullptr) return KcGraphicNode::Compile(context);
  CString display;
  GetClipboardText(display);
  copy->SetTextValue(display);
  // The qualified call goes past this override, whose choice has already been made.
  return copy->KcGraphicNode::Compile(context);
}

// Gives the text to show without data. A lookup formula is never evaluated: its default value is
// used, and the placeholder string if that is empty. A lookup with the default "Total" gives
// "Total". A missing property, or one of another type, counts as success with an empty text.
bool KcTextNode::GetClipboardText(CString& text) const {
  text.Empty();
  const KcProperty* property = FindPropertyById(KcBoundedTextObj::TextDispId);
  if (property == nullptr || property->GetType() != PropertyText) return true;
  const KcPropertyValue* value = property->GetValue();
  bool formula = false;
  if (value == nullptr) {
    value = property->GetDefaultValue();
  } else if (ContainsLookup(value)) {
    formula = true;
    value = property->GetDefaultValue();
  }
  const bool evaluated = EvaluateText(value, text);
  if (text.IsEmpty() && formula) text.LoadString(IDS_EXPRESSION_PLACEHOLDER);
  return evaluated || formula;
}

void KcTextNode::CreateGrips(KcGripView* view, KcGripDLP* grips, KcGlyph* glyph) {
  AddGrownBoxGrips(view, this, glyph, grips);
}

// Three states: 0 off, 1 on, 2 when the member cannot be read as a boolean.
int KcTextNode::GetFontFlag(LONG member) {
  KcFieldVariant value;
  bool flag = false;
  if (!GetPropertyFieldByPath(Path({kFontGroup, member}), &value) || !value.GetBoolean(flag)) return 2;
  return flag ? 1 : 0;
}

bool KcTextNode::SetPathBoolean(std::initializer_list<LONG> path, bool on) {
  return SetBooleanPropertyByPath(Path(path), on) != nullptr;
}

bool KcTextNode::SetPathNumber(std::initializer_list<LONG> path, double number) {
  return SetNumberPropertyByPath(Path(path), number) != nullptr;
}

// The result is true even when the flag cannot be read; that case shows only as state 2. GetItalic
// and GetUnderline work the same way.
bool KcTextNode::GetBold(int* state) {
  if (state != nullptr) *state = GetFontFlag(6);
  return true;
}

bool KcTextNode::SetBold(bool on) { return SetPathBoolean({kFontGroup, 6}, on); }

bool KcTextNode::GetItalic(int* state) {
  if (state != nullptr) *state = GetFontFlag(7);
  return true;
}

bool KcTextNode::SetItalic(bool on) { return SetPathBoolean({kFontGroup, 7}, on); }

bool KcTextNode::GetUnderline(int* state) {
  if (state != nullptr) *state = GetFontFlag(11);
  return true;
}

bool KcTextNode::SetUnderline(bool on) { return SetPathBoolean({kFontGroup, 11}, on); }

// Returns 1 when the name was read and 2 when it was not, in which case the output is left alone.
// A null pointer just asks whether there is a name. GetFontSize and GetTextColor follow the same
// rule.
int KcTextNode::GetFontName(CString* name) {
  KcFieldVariant value;
  CString text;
  if (!GetPropertyFieldByPath(Path({kFontGroup, 4}), &value) || !value.GetString(text)) return 2;
  if (name != nullptr) *name = text;
  return 1;
}

// Sets the main value only, creating the property if needed; SetTextValue, by contrast, also sets
// the default.
bool KcTextNode::SetFontName(const CString& name) {
  KcProperty* property = GetOrCreatePropertyByPath(Path({kFontGroup, 4}));
  return property != nullptr && property->SetValueText(name);
}

int KcTextNode::GetFontSize(double* size) {
  KcFieldVariant value;
  double number = 0;
  if (!GetPropertyFieldByPath(Path({kFontGroup, 5}), &value) || !value.GetFloat(number)) return 2;
  if (size != nullptr) *size = number;
  return 1;
}

bool KcTextNode::SetFontSize(double size) { return SetPathNumber({kFontGroup, 5}, size); }

int KcTextNode::GetTextColor(COLORREF* color) {
  KcFieldVariant value;
  COLORREF found = 0;
  if (!GetPropertyFieldByPath(Path({kFontGroup, 8}), &value) || !value.GetColor(found)) return 2;
  if (color != nullptr) *color = found;
  return 1;
}

// A COLORREF has 32 bits, so it passes through a double without loss.
bool KcTextNode::SetTextColor(COLORREF color) { return SetPathNumber({kFontGroup, 8}, static_cast<double>(color)); }

// Returns 0 for no formula or no format, 1 for one format and 2 for differing ones. Only the main
// value is examined, not the default.
int KcTextNode::GetNumberFormat(CString* format) {
  const KcProperty* property = FindPropertyById(KcBoundedTextObj::TextDispId);
  const auto* formula = property != nullptr && property->GetValue() != nullptr
                            ? dynamic_cast<const KcSftn*>(property->GetValue()->GetFunction())
                            : nullptr;
  if (formula == nullptr) return 0;
  KcNumberFormatFunctionVisitor visitor(KcNumberFormatFunctionVisitor::IsSimple(formula));
  formula->Traverse(&visitor);
  // Tested before FoundFormat, so a mixed formula gives 2 and leaves the output alone.
  if (visitor.FoundTwoFormats()) return 2;
  if (!visitor.FoundFormat()) return 0;
  if (format != nullptr) *format = visitor.GetFormat();
  return 1;
}

// Changes the formats inside the existing formula tree; no new function is set. A text without a
// string formula has nothing to change and counts as success.
bool KcTextNode::SetNumberFormat(const CString& format) {
  KcProperty* property = FindPropertyById(KcBoundedTextObj::TextDispId);
  KcPropertyValue* value = property != nullptr ? property->GetValue() : nullptr;
  const auto* formula = value != nullptr ? dynamic_cast<const KcSftn*>(value->GetFunction()) : nullptr;
  if (formula == nullptr) return true;
  KcNumberFormatFunctionVisitor visitor = KcNumberFormatFunctionVisitor::Rewriting(format);
  // A walk that stops early may already have changed some formats, so the text is cleared in that
  // case too, although false is returned.
  const bool whole = formula->Traverse(&visitor);
  // The typed text no longer matches the tree: it is written afresh.
  if (!whole || visitor.Changed()) value->SetText(CString());
  return whole;
}

// The result is a status, 1 for read and 2 for not read; the alignment itself goes to the output.
// Do not confuse status 2 with alignment 2.
int KcTextNode::GetHorzAlignment(int* alignment) {
  KcFieldVariant value;
  int found = 0;
  if (FindPropertyById(KcBoundedTextObj::HorzAlignDispId) == nullptr || !GetPropertyField(KcBoundedTextObj::HorzAlignDispId, &value) || !value.GetInt(found)) return 2;
  if (alignment != nullptr) *alignment = found;
  return 1;
}

int KcTextNode::GetVertAlignment(int* alignment) {
  KcFieldVariant value;
  int found = 0;
  if (FindPropertyById(KcBoundedTextObj::VertAlignDispId) == nullptr || !GetPropertyField(KcBoundedTextObj::VertAlignDispId, &value) || !value.GetInt(found)) return 2;
  if (alignment != nullptr) *alignment = found;
  return 1;
}

// Values outside 0 to 2 are refused before anything is stored.
bool KcTextNode::SetHorzAlignment(int alignment) {
  return alignment >= 0 && alignment <= 2 && SetNumberProperty(KcBoundedTextObj::HorzAlignDispId, alignment) != nullptr;
}

bool KcTextNode::SetVertAlignment(int alignment) {
  return alignment >= 0 && alignment <= 2 && SetNumberProperty(KcBoundedTextObj::VertAlignDispId, alignment) != nullptr;
}

int KcTextNode::GetLocationInfos(KcPropertyInfoDLP* infos) {
  KcPropertyInfo* info = FindPropertyInfo(KcBoundedTextObj::LocationDispId);
  if (info == nullptr || infos == nullptr) return 0;
  infos->AddTail(info);
  return 1;
}

// The point is the one the anchor selects on the box, not a fixed corner; Resize computes it that
// way.
bool KcTextNode::SetLocation(const KcDimension& x, const KcDimension& y) {
  return SetPointProperty(KcBoundedTextObj::LocationDispId, KcWPoint(x.Inches(), y.Inches())) != nullptr;
}

// A width set by hand ends fitting to the text. The fit flag is cleared even if the width could
// not be stored, and both steps must succeed for true.
bool KcTextNode::SetWidth(const KcDimension& width) {
  const bool set = SetNumberProperty(KcBoundedTextObj::WidthDispId, width.Inches()) != nullptr;
  return SetFitWidth(false) && set;
}

// Here the fit flag is cleared only after the height has been stored, and the result does not
// depend on it.
bool KcTextNode::SetHeight(const KcDimension& height) {
  if (SetNumberProperty(KcBoundedTextObj::HeightDispId, height.Inches()) == nullptr) return false;
  SetFitHeight(false);
  return true;
}

// Keeps the anchor point in the right place on the new box, then sets the flagged dimensions. The
// anchor splits into a column (left, middle, right) and a row (lower, middle, upper, or one that
// follows the upper edge): anchor 5 is column 2, row 1, the middle of the right edge.
bool KcTextNode::Resize(const KcWBox& oldBox, const KcWBox& newBox, bool width, bool height) {
  int anchor = GetAnchor();
  // GetAnchor passes on whatever number is stored, so the range is enforced here; 4 is the box
  // centre.
  if (anchor < 0 || anchor > 11) anchor = 4;
  KcWPoint location;
  if (!GetLocation(&location)) location = KcWPoint(0, 0);
  const int column = anchor % 3;
  const int row = anchor / 3;
  double x = column == 0 ? newBox.left() : column == 1 ? (newBox.left() + newBox.right()) / 2 : newBox.right();
  // Row 3 has no box edge of its own, so y shifts by as much as the upper edge: with y at 4 and
  // the edge going from 5 to 6, y becomes 5.
  double y = row == 0   ? newBox.lower()
             : row == 1 ? (newBox.lower() + newBox.upper()) / 2
             : row == 2 ? newBox.upper()
                        : location.y + (newBox.upper() - oldBox.upper());
  x = SnapNearZero(x);
  y = SnapNearZero(y);
  // The location is written only if an edge the anchor depends on has moved. With anchor 0,
  // dragging the right edge leaves left and lower alone, so the location property is not touched.
  // A middle column or row watches both edges, so growing evenly about the centre counts as a
  // move.
  bool moved = row == 3;
  if (!moved) {
    moved = column == 0   ? Moved(oldBox.left(), newBox.left())
            : column == 2 ? Moved(oldBox.right(), newBox.right())
                          : Moved(oldBox.left(), newBox.left()) || Moved(oldBox.right(), newBox.right());
    moved = moved || (row == 0   ? Moved(oldBox.lower(), newBox.lower())
                      : row == 2 ? Moved(oldBox.upper(), newBox.upper())
                                 : Moved(oldBox.lower(), newBox.lower()) || Moved(oldBox.upper(), newBox.upper()));
  }
  if (moved && !SetLocation(KcDimension(x), KcDimension(y))) return false;
  // Unflagged dimensions are skipped, not rewritten, because SetWidth and SetHeight would also
  // switch off fitting.
  if (width && !SetWidth(KcDimension(newBox.width()))) return false;
  if (height && !SetHeight(KcDimension(newBox.height()))) return false;
  return true;
}

// Both values get the same text, so neither an earlier formula nor an old default remains behind
// it.
bool KcTextNode::SetTextValue(const CString& text) {
  KcProperty* property = GetOrCreateProperty(KcBoundedTextObj::TextDispId);
  return property != nullptr && property->SetValueText(text) && property->SetDefaultValueText(text);
}

bool KcTextNode::SetTextFormula(KcSftn* function) {
  KcPropertyInfo* info = FindPropertyInfo(KcBoundedTextObj::TextDispId);
  return info != nullptr && SetStringFormula(info, function) != nullptr;
}

// Looks at the text of the two values and evaluates no formula: one that would produce an empty
// string still counts as text.
bool KcTextNode::IsTextEmpty() const {
  const KcProperty* property = FindPropertyById(KcBoundedTextObj::TextDispId);
  if (property == nullptr) return true;
  const bool main = property->GetValue() != nullptr && !property->GetValue()->GetText().IsEmpty();
  const bool fallback = property->GetDefaultValue() != nullptr && !property->GetDefaultValue()->GetText().IsEmpty();
  return !main && !fallback;
}

// A missing or unreadable anchor counts as 4, the centre.
int KcTextNode::GetAnchor() {
  KcFieldVariant value;
  int anchor = 4;
  if (FindPropertyById(KcBoundedTextObj::AnchorDispId) == nullptr ||
      !GetPropertyField(KcBoundedTextObj::AnchorDispId, &value) || !value.GetInt(anchor))
    return 4;
  return anchor;
}

bool KcTextNode::SetAnchor(int anchor) {
  return SetNumberProperty(KcBoundedTextObj::AnchorDispId, anchor) != nullptr;
}

// A missing or unreadable flag counts as off, as in GetFitHeight.
bool KcTextNode::GetFitWidth() {
  KcFieldVariant value;
  bool on = false;
  return FindPropertyById(KcBoundedTextObj::FitWidthDispId) != nullptr &&
         GetPropertyField(KcBoundedTextObj::FitWidthDispId, &value) && value.GetBoolean(on) && on;
}

bool KcTextNode::GetFitHeight() {
  KcFieldVariant value;
  bool on = false;
  return FindPropertyById(KcBoundedTextObj::FitHeightDispId) != nullptr &&
         GetPropertyField(KcBoundedTextObj::FitHeightDispId, &value) && value.GetBoolean(on) && on;
}

bool KcTextNode::SetFitWidth(bool on) { return SetBooleanProperty(KcBoundedTextObj::FitWidthDispId, on) != nullptr; }

bool KcTextNode::SetFitHeight(bool on) { return SetBooleanProperty(KcBoundedTextObj::FitHeightDispId, on) != nullptr; }

// The four margin ids must be consecutive, in the order left, right, top, bottom, since they are
// reached as LeftMarginDispId + i. The outputs are written only after all four have been read, and
// null ones are skipped.
bool KcTextNode::GetMargins(double* left, double* right, double* top, double* bottom) {
  double* out[] = {left, right, top, bottom};
  double values[4] = {};
  for (int i = 0; i < 4; ++i) {
    KcFieldVariant value;
    if (FindPropertyById(KcBoundedTextObj::LeftMarginDispId + i) == nullptr ||
        !GetPropertyField(KcBoundedTextObj::LeftMarginDispId + i, &value) || !value.GetFloat(values[i]))
      return false;
  }
  for (int i = 0; i < 4; ++i)
    if (out[i] != nullptr) *out[i] = values[i];
  return true;
}

// Stops at the first margin that cannot be set; if that is the top one, left and right already
// have their new values.
bool KcTextNode::SetMargins(double left, double right, double top, double bottom) {
  const double values[] = {left, right, top, bottom};
  for (int i = 0; i < 4; ++i)
    if (SetNumberProperty(KcBoundedTextObj::LeftMarginDispId + i, values[i]) == nullptr) return false;
  return true;
}

bool KcTextNode::SetFixedSize(bool on) { return SetPathBoolean({kFontGroup, 9}, on); }
bool KcTextNode::SetStrikeOut(bool on) { return SetPathBoolean({kFontGroup, 12}, on); }
// The border's line group 20 and fill group 21 use the same member numbers as the setters of
// KcRectangleNode, one level deeper, inside the border group.
bool KcTextNode::SetBorderPenColor(COLORREF color) {
  return SetPathNumber({kBorderGroup, 20, 100}, static_cast<double>(color));
}
bool KcTextNode::SetBorderPenWidth(double width) { return SetPathNumber({kBorderGroup, 20, 101}, width); }
bool KcTextNode::SetBorderPenStyle(int style) { return SetPathNumber({kBorderGroup, 20, 102}, style); }
bool KcTextNode::SetBorderFillStyle(int style) { return SetPathNumber({kBorderGroup, 21, 100}, style); }
bool KcTextNode::SetBorderFillColor(COLORREF color) {
  return SetPathNumber({kBorderGroup, 21, 1001}, static_cast<double>(color));
}
bool KcTextNode::SetBorderFillFlag(bool on) { return SetPathBoolean({kBorderGroup, 21, 104}, on); }
bool KcTextNode::SetBorderFlag(bool on) { return SetPathBoolean({kBorderGroup, 12}, on); }

// ---------------------------------------------------------- old bounded text

KcBoundedTextNodeOld::KcBoundedTextNodeOld() : KcGroupNode(IDS_TEXT_NODE_NAME) {}

void KcBoundedTextNodeOld::GetClass(KcDrawingNodeClass& nodeClass) const {
  nodeClass.m_number = kOldBoundedTextClass;
}

// The same property set as KcTextNode, so the ids merged here mean the same in the replacement.
bool KcBoundedTextNodeOld::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  KcBoundedTextObj::GetPropertySet(infos);
  return true;
}

void KcBoundedTextNodeOld::Serialize(CArchive& ar) {
  KcGroupNode::Serialize(ar);
  if (ar.IsStoring()) return;
  const WORD version = korvane::ReadArchiveWord(ar);
  if (version == kOldTextFileFormat) KcFileFormatException::Throw(2);
  if (version < kOldTextPathName || version > kOldTextLast) ThrowSceneFormatError();
  if (version == kOldTextLast) return;
  // The font child's name and the list of border children must be read in this order, and before
  // the merging, which only works on the children already loaded by the group record.
  CString fontChild;
  korvane::ReadArchiveString(ar, fontChild);
  KcStringDLP borderChildren;
  borderChildren.Serialize(ar);
  MergeChild(fontChild, true);
  if (!borderChildren.IsEmpty()) MergeChild(*borderChildren.GetHead(), false);
  // In a 0x0101 record the text property may have another name. It takes the current path name
  // unless a property already has that name, which avoids two under one name.
  if (version == kOldTextPathName) {
    const KcPropertyInfo* info = FindPropertyInfo(KcBoundedTextObj::TextDispId);
    KcProperty* text = FindPropertyById(KcBoundedTextObj::TextDispId);
    if (info != nullptr && text != nullptr && FindProperty(info->GetPathName()) == nullptr)
      text->SetName(info->GetPathName());
  }
}

// Moves the values of the named child into this node's font or border group, then removes the
// child. A name that matches no child changes nothing.
void KcBoundedTextNodeOld::MergeChild(const CString& name, bool font) {
  KcDrawingNode* child = GetChildren().FindByName(name, false);
  if (child == nullptr) return;
  for (POSITION position = child->GetProperties().GetHeadPosition(); position != nullptr;) {
    const KcProperty* property = child->GetProperties().GetNext(position);
    KcDispIDArray path;
    path.Add(font ? kFontGroup : kBorderGroup);
    const LONG id = property->GetDispId();
    if (font) {
      // Of the font child only ids 4 to 13 without 10 are taken, each as a direct member of the
      // font group.
      if (id < 4 || id > 13 || id == 10) continue;
      path.Add(id);
    } else {
      // A border property keeps its whole path below the border group: 21, 1001 in the child
      // becomes border, 21, 1001, the path SetBorderFillColor uses.
      for (const KcPropertyPath* step = property->GetPath(); step != nullptr; step = step->GetNext())
        path.Add(step->GetDispId());
    }
    const KcPropertyInfo* info = FindPropertyInfoByPath(path);
    // Must be determined before the property is created below; afterwards it would be found in
    // either case.
    const bool existed = info != nullptr && FindProperty(info->GetPathName()) != nullptr;
    KcProperty* target = GetOrCreatePropertyByPath(path);
    if (target == nullptr) continue;
    if (target->GetType() == property->GetType()) {
      target->CopyValuesFrom(property);
    } else if (!existed) {
      // The types differ, so nothing can be copied. A property created just for this is removed
      // again, while one that was there before keeps its values.
      RemoveProperty(target->GetName());
    }
  }
  // Comes last, because the loop reads properties that belong to the child.
  RemoveChild(child);
}

// Call this after loading, when the children's values have been merged into the properties copied
// here. The caller receives the new node.
KcDrawingNode* KcBoundedTextNodeOld::CreateReplacement() {
  auto* text = new KcTextNode;
  text->SetName(GetName());
  text->CopyFrom(this);
  return text;
}
