/*
 * Exposes the chart model to automation clients as a tree of small COM objects: fills, axes,
 * series, data points and so on. Apart from the mouse state, such an object keeps no pointer into
 * the model; it holds the control, a path that names it and a finder that walks from the
 * ChartModel to its target. A call, typed or through the dispatch table, ends in a read or change
 * helper of the base class, which hands the found target to the method's small function. Child
 * objects get a finder built on their parent's, so they stay usable while vectors grow and their
 * items move. The New functions at the end make the roots.
 */
#include "kit3d/chart_parts.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <type_traits>
#include <utility>

#include "kit3d/part_base.h"
#include "kit3d/test_hooks.h"
#include "platform/ole/dispatch_table.h"

namespace korvane::kit3d {

namespace {

using korvane::ole::DispatchMember;
using korvane::ole::DispatchTable;
using korvane::ole::DualCall;
using korvane::ole::DualOut;
using namespace korvane::kit3d::parts;

// ------------------------------------------------------ fills, materials

class FillPart final : public Part<FillPart, IDualFillEffect, FillEffect> {
 public:
  using Self = FillPart;
  using Target = FillEffect;
  using Part::Part;

  HRESULT get_Type(LONG* value) override { return ReadField("Type", &FillEffect::type, value); }
  // Written out instead of declared with KIT3D_FIELD because the value is checked: anything but
  // Solid and Gradient gives E_INVALIDARG, and the test stands before the assignment so that a
  // refused value changes nothing. Only the type is set, so a gradient fill switched to Solid
  // keeps its gradient style and second colour for a switch back.
  HRESULT put_Type(LONG value) override {
    return Change(
        "Type", [&] { return " = " + Describe(value); },
        [&](FillEffect& fill) {
          if (value != FillEffect::Solid && value != FillEffect::Gradient) return E_INVALIDARG;
          fill.type = value;
          return S_OK;
        });
  }
  // The same field is the start colour of a gradient, since SetGradient stores its `from` there.
  // Setting it leaves the type alone, unlike SetSolidColor, which also turns a gradient fill into
  // a solid one.
  KIT3D_FIELD(LONG, Color, color)
  HRESULT raw_SetSolidColor(LONG color) override {
    return Call1("SetSolidColor", color, [&](FillEffect& fill) {
      fill.type = FillEffect::Solid;
      fill.color = static_cast<COLORREF>(color);
    });
  }
  HRESULT raw_SetGradient(LONG style, LONG from, LONG to) override {
    // The type, the style and both colours go in as one change with one describing text, so no
    // reader sees a gradient with half of its values. `from` lands in color and `to` in
    // gradientColor: a gradient from red to blue whose Type is later put to Solid has red as its
    // colour.
    return Change(
        "SetGradient", [&] { return "(" + Describe(style) + ", " + Describe(from) + ", " + Describe(to) + ")"; },
        [&](FillEffect& fill) {
          fill.type = FillEffect::Gradient;
          fill.gradientStyle = style;
          fill.color = static_cast<COLORREF>(from);
          fill.gradientColor = static_cast<COLORREF>(to);
          return S_OK;
        });
  }
  // Each row ties a dispatch id to a member, its result type and its argument types, and must
  // agree with the C++ signature it calls. The VTS codes are string literals set side by side, so
  // three VTS_I4 in a row stand for three LONG arguments. DualCall serves methods without a
  // result, and DualOut, in the collections below, those whose last parameter hands one back.
  KIT3D_TABLE(KIT3D_ROW_PROP(1, Type, VT_I4, VTS_I4), KIT3D_ROW_PROP(2, Color, VT_I4, VTS_I4),
              {3, "SetSolidColor", DISPATCH_METHOD, VT_EMPTY, VTS_I4, &DualCall<&Self::raw_SetSolidColor>::Call},
              {4, "SetGradient", DISPATCH_METHOD, VT_EMPTY, VTS_I4 VTS_I4 VTS_I4,
               &DualCall<&Self::raw_SetGradient>::Call})
};

// The two combined setters overwrite several colours in a single change. Shininess is in neither
// of them and keeps its value.
class MaterialPart final : public Part<MaterialPart, IDualMaterial, Material> {
 public:
  using Self = MaterialPart;
  using Target = Material;
  using Part::Part;

  KIT3D_FIELD(LONG, AmbientColor, ambient)
  KIT3D_FIELD(LONG, DiffuseColor, diffuse)
  KIT3D_FIELD(LONG, SpecularColor, specular)
  KIT3D_FIELD(LONG, EmissiveColor, emissive)
  KIT3D_FIELD(FLOAT, Shininess, shininess)
  HRESULT raw_SetAmbientDiffuseColor(LONG color) override {
    // Specular and emissive stay as they are: after SetAllColors with red, this method called with
    // blue leaves a material of blue ambient and diffuse, red specular and red emissive.
    return Call1("SetAmbientDiffuseColor", color,
                 [&](Material& m) { m.ambient = m.diffuse = static_cast<COLORREF>(color); });
  }
  HRESULT raw_SetAllColors(LONG color) override {
    return Call1("SetAllColors", color, [&](Material& m) {
      m.ambient = m.diffuse = m.specular = m.emissive = static_cast<COLORREF>(color);
    });
  }
  KIT3D_TABLE(KIT3D_ROW_PROP(1, AmbientColor, VT_I4, VTS_I4), KIT3D_ROW_PROP(2, DiffuseColor, VT_I4, VTS_I4),
              KIT3D_ROW_PROP(3, SpecularColor, VT_I4, VTS_I4), KIT3D_ROW_PROP(4, EmissiveColor, VT_I4, VTS_I4),
              KIT3D_ROW_PROP(5, Shininess, VT_R4, VTS_R4),
              {6, "SetAmbientDiffuseColor", DISPATCH_METHOD, VT_EMPTY, VTS_I4,
               &DualCall<&Self::raw_SetAmbientDiffuseColor>::Call},
              {7, "SetAllColors", DISPATCH_METHOD, VT_EMPTY, VTS_I4, &DualCall<&Self::raw_SetAllColors>::Call})
};

// ------------------------------------------------------------------ text

class TextPart final : public Part<TextPart, IDualTextEx, TextStyle> {
 public:
  using Self = TextPart;
  using Target = TextStyle;
  using Part::Part;

  KIT3D_FIELD(VARIANT_BOOL, Use2DText, use2DText)
  KIT3D_FIELD(FLOAT, Extrusion, extrusion)
  HRESULT get_FillEffect(IDualFillEffect** value) override {
    // The getter says only how to step from the text style to its fill; SubObject joins that step
    // to this part's own finder. The unused bool is the write flag, which a point's fill needs
    // (PointPart::get_FillEffect) but a style that always has its fill does not.
    return SubObject<FillPart, FillEffect>("FillEffect", value, [](TextStyle& t, bool) { return &t.fill; });
  }
  HRESULT get_Material(IDualMaterial** value) override {
    return SubObject<MaterialPart, Material>("Material", value, [](TextStyle& t, bool) { return &t.material; });
  }
  HRESULT get_Font(IFontDisp** value) override {
    if (value == nullptr) return E_POINTER;
    *value = nullptr;
    // The empty body reads nothing. The call is made for its result alone, so that a text whose
    // target can't be reached fails here, with *value already null, before the control is asked
    // for a font.
    const HRESULT hr = Read("Font", [](TextStyle&) { return S_OK; });
    if (FAILED(hr)) return hr;
    // The font object comes from the control and not from a part class of this source. It gets
    // this text's finder, so it can reach the same TextStyle, and a path below this one's to name
    // it.
    return m_control->FontOf(ChildPath("Font"), m_find, value);
  }
  KIT3D_FIELD(VARIANT_BOOL, HasBackPlane, hasBackPlane)
  KIT3D_FIELD(FLOAT, RotateAroundXAxis, rotateX)
  KIT3D_FIELD(FLOAT, RotateAroundYAxis, rotateY)
  KIT3D_FIELD(FLOAT, RotateAroundZAxis, rotateZ)
  KIT3D_FIELD(FLOAT, OriginDistance, originDistance)
  KIT3D_FIELD(LONG, HorzAlign, horzAlign)
  KIT3D_TABLE(KIT3D_ROW_PROP(1, Use2DText, VT_BOOL, VTS_BOOL), KIT3D_ROW_PROP(2, Extrusion, VT_R4, VTS_R4),
              KIT3D_ROW_GET(3, FillEffect, VT_DISPATCH), KIT3D_ROW_GET(4, Material, VT_DISPATCH),
              KIT3D_ROW_GET(5, Font, VT_DISPATCH), KIT3D_ROW_PROP(6, HasBackPlane, VT_BOOL, VTS_BOOL),
              KIT3D_ROW_PROP(7, RotateAroundXAxis, VT_R4, VTS_R4), KIT3D_ROW_PROP(8, RotateAroundYAxis, VT_R4, VTS_R4),
              KIT3D_ROW_PROP(9, RotateAroundZAxis, VT_R4, VTS_R4), KIT3D_ROW_PROP(10, OriginDistance, VT_R4, VTS_R4),
              KIT3D_ROW_PROP(11, HorzAlign, VT_I4, VTS_I4))
};

// ------------------------------------------------------------ axes, walls

class AxisPart final : public Part<AxisPart, IDualAxis, Axis> {
 public:
  using Self = AxisPart;
  using Target = Axis;
  using Part::Part;

  KIT3D_FIELD(VARIANT_BOOL, ShowLabels, showLabels)
  KIT3D_FIELD(LONG, Mode, mode)
  KIT3D_FIELD(LONG, Style, style)
  KIT3D_FIELD(BSTR, LabelFormat, labelFormat)
  HRESULT get_LabelText(IDualTextEx** value) override {
    return SubObject<TextPart, TextStyle>("LabelText", value, [](Axis& a, bool) { return &a.labelText; });
  }
  KIT3D_FIELD(LONG, AutoLabels, autoLabels)
  HRESULT raw_SetScaleMode(LONG mode, VARIANT_BOOL flag) override {
    // Mode and flag belong together and are stored in one change, described as one call. There is
    // no property for either of them alone; Mode, with id 2, is the separate field `mode`.
    return Change(
        "SetScaleMode", [&] { return "(" + Describe(mode) + ", " + Describe(flag) + ")"; },
        [&](Axis& a) {
          a.scaleMode = mode;
          // A VARIANT_BOOL is a 16-bit number whose true is -1, so the test is against 0 and not
          // against 1 or VARIANT_TRUE: a client that passes 1 also means true.
          a.scaleFlag = flag != 0;
          return S_OK;
        });
  }
  KIT3D_FIELD(VARIANT_BOOL, ShowGrid, showGrid)
  KIT3D_FIELD(LONG, LabelPosition, labelPosition)
  KIT3D_FIELD(VARIANT_BOOL, Reverse, reverse)
  KIT3D_FIELD(VARIANT_BOOL, LabelSwitch, labelSwitch)
  KIT3D_FIELD(VARIANT_BOOL, AxisSwitch, axisSwitch)
  KIT3D_FIELD(BSTR, Title, title)
  HRESULT get_TitleText(IDualTextEx** value) override {
    // The title's style is separate from the labels' style. Both are handed out as TextPart, and
    // only the path and the finder tell the two objects apart.
    return SubObject<TextPart, TextStyle>("TitleText", value, [](Axis& a, bool) { return &a.titleText; });
  }
  KIT3D_TABLE(KIT3D_ROW_PROP(1, ShowLabels, VT_BOOL, VTS_BOOL), KIT3D_ROW_PROP(2, Mode, VT_I4, VTS_I4),
              KIT3D_ROW_PROP(3, Style, VT_I4, VTS_I4), KIT3D_ROW_PROP(4, LabelFormat, VT_BSTR, VTS_BSTR),
              KIT3D_ROW_GET(5, LabelText, VT_DISPATCH), KIT3D_ROW_PROP(6, AutoLabels, VT_I4, VTS_I4),
              {7, "SetScaleMode", DISPATCH_METHOD, VT_EMPTY, VTS_I4 VTS_BOOL, &DualCall<&Self::raw_SetScaleMode>::Call},
              KIT3D_ROW_PROP(8, ShowGrid, VT_BOOL, VTS_BOOL), KIT3D_ROW_PROP(9, LabelPosition, VT_I4, VTS_I4),
              KIT3D_ROW_PROP(10, Reverse, VT_BOOL, VTS_BOOL), KIT3D_ROW_PROP(11, LabelSwitch, VT_BOOL, VTS_BOOL),
              KIT3D_ROW_PROP(12, AxisSwitch, VT_BOOL, VTS_BOOL), KIT3D_ROW_PROP(13, Title, VT_BSTR, VTS_BSTR),
              KIT3D_ROW_GET(14, TitleText, VT_DISPATCH))
};

class WallPart final : public Part<WallPart, IDualChartWall, Wall> {
 public:
  using Self = WallPart;
  using Target = Wall;
  using Part::Part;

  KIT3D_FIELD(FLOAT, Width, width)
  KIT3D_FIELD(VARIANT_BOOL, Visible, visible)
  HRESULT get_FillEffect(IDualFillEffect** value) override {
    return SubObject<FillPart, FillEffect>("FillEffect", value, [](Wall& w, bool) { return &w.fill; });
  }
  KIT3D_TABLE(KIT3D_ROW_PROP(1, Width, VT_R4, VTS_R4), KIT3D_ROW_PROP(2, Visible, VT_BOOL, VTS_BOOL),
              KIT3D_ROW_GET(3, FillEffect, VT_DISPATCH))
};

// ---------------------------------------------------------------- labels

class LabelPart final : public Part<LabelPart, IDualChartLabel, std::string> {
 public:
  using Self = LabelPart;
  using Part::Part;

  // The target is the string itself, with no struct around it, so there is no member pointer to
  // give to ReadField and the access goes through a function. Its return type must be spelled out
  // as a reference: without it the lambda would return a copy, and put_Text would write to that
  // copy and leave the model unchanged.
  HRESULT get_Text(BSTR* value) override {
    return ReadThrough("Text", value, [](std::string& text) -> std::string& { return text; });
  }
  HRESULT put_Text(BSTR value) override {
    return WriteThrough("Text", value, [](std::string& text) -> std::string& { return text; });
  }
  // Id 0 is DISPID_VALUE, which makes Text the default property: a script can use the label object
  // itself where it means its text.
  KIT3D_TABLE(KIT3D_ROW_PROP(0, Text, VT_BSTR, VTS_BSTR))
};

// A list of the model, its items found by index at each call.
template <class T>
Finder<T> ItemOf(const Finder<std::vector<T>>& list, LONG index) {
  // The list's finder is copied into the closure, so an item's part goes on working after the
  // collection object it came from has been released. The write flag is passed on, which lets a
  // finder further up prepare its object for a change.
  return [list, index](ChartModel& model, bool write) -> T* {
    std::vector<T>* items = list(model, write);
    // An index valid when the part was made may no longer be so, for instance after RemoveAll, and
    // null reports that the item is gone. The sign is tested before the cast, as a negative index
    // has no meaning as a size_t.
    if (items == nullptr || index < 0 || static_cast<size_t>(index) >= items->size()) return nullptr;
    // The address is good only until the vector next grows or shrinks, which is why it is looked
    // up again at each call and not kept. A part therefore stands for a position: after an
    // insertion before it, it shows the item that has moved into its place.
    return &(*items)[static_cast<size_t>(index)];
  };
}

// A collection of the model: Count, the item at an index as a part of
// class ItemPart (on the path base(index)), adding and removing all.
template <class Derived, class Interface, class Item, class ItemPart>
class ListPart : public Part<Derived, Interface, std::vector<Item>> {
 public:
  using Items = std::vector<Item>;
  using Part<Derived, Interface, Items>::Part;

 protected:
  // The null test comes first because the function below writes through `value`.
  HRESULT CountItems(LONG* value) {
    if (value == nullptr) return E_POINTER;
    return this->Read("Count", [&](Items& items) {
      *value = static_cast<LONG>(items.size());
      return S_OK;
    });
  }
  template <class I>
  HRESULT ItemAt(const char* member, LONG index, I** value, const char* base = nullptr) {
    // The out pointer is cleared before the lookup, so a caller that ignores the result finds null
    // there and not an old pointer.
    if (value == nullptr) return E_POINTER;
    *value = nullptr;
    // This read only checks the index: with three items, 0 to 2 pass and 3 or -1 give
    // E_INVALIDARG. The part is made afterwards from the index alone, as it finds its item itself.
    const HRESULT hr = this->Read(member, [&](Items& items) {
      return index >= 0 && static_cast<size_t>(index) < items.size() ? S_OK : E_INVALIDARG;
    });
    if (FAILED(hr)) return hr;
    *value = NewItem(index, base);
    return S_OK;
  }
  // The item at `position` (-1 or past the end: at the end); its index
  // into *index. The transcript line is "Add" and what describe() gives.
  template <class D>
  HRESULT InsertItem(D&& describe, LONG position, Item item, LONG* index) {
    // `item` is captured by reference and moved from in the body, so the body can insert a whole
    // item only once. An early return leaves both the list and *index untouched.
    return this->Change("Add", describe, [&](Items& items) {
      // The limit is tested before anything moves, so a full list stays as it was. It also bounds
      // the index given back as a LONG.
      if (items.size() >= static_cast<size_t>(kMaxItems)) return E_OUTOFMEMORY;
      // With three items, position 1 puts the new one at 1 and shifts the old 1 and 2 to 2 and 3;
      // positions -1, 3 and 9 all give 3, the end. An odd position is thus never an error. The
      // sign test has to come before the comparison made as size_t.
      const size_t at = position < 0 || static_cast<size_t>(position) > items.size() ? items.size()
                                                                                    : static_cast<size_t>(position);
      items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
      *index = static_cast<LONG>(at);
      return S_OK;
    });
  }
  // A new item at the end, handed out as its part.
  template <class D>
  HRESULT AppendItem(D&& describe, Item item, ItemPart** out, const char* base = nullptr) {
    *out = nullptr;
    // InsertItem fills this in only when it succeeds, so it is used only after the test of the
    // result.
    LONG index = 0;
    const HRESULT hr = InsertItem(describe, -1, std::move(item), &index);
    // The part is made once the item is in the list, as its finder goes by the index. On failure
    // *out stays null, which the Add methods pass on to their callers.
    if (SUCCEEDED(hr)) *out = NewItem(index, base);
    return hr;
  }
  // Parts of the removed items may still be held by clients. They are not told: their finders give
  // null from now on, until items are added again at their indices.
  HRESULT RemoveItems() {
    return this->Change(
        "RemoveAll", [] { return std::string("()"); },
        [](Items& items) {
          items.clear();
          return S_OK;
        });
  }
  // The new object goes out with the reference its caller will release, so nothing here keeps it.
  // `base` replaces the collection's own path in the item's name: the series collection passes
  // "Series", so that its items are not named after "SeriesCollection", and the others pass null.
  ItemPart* NewItem(LONG index, const char* base = nullptr) {
    return new ItemPart(this->m_control, Indexed(base != nullptr ? base : this->m_path.c_str(), index),
                        ItemOf(this->m_find, index));
  }
};

// The members every collection has alike, and their rows.
#define KIT3D_LIST_COUNT_ITEM(ItemInterface, Item, base)                                              \
  HRESULT get_Count(LONG* value) override { return CountItems(value); }                               \
  HRESULT get_##Item(LONG index, ItemInterface** value) override { return ItemAt(#Item, index, value, base); }
// Kept apart from the Count and Item pair because not every collection has it: appearances and
// lights leave it out, and leave out its row as well. A class that uses this macro needs
// KIT3D_ROW_REMOVE_ALL in its table.
#define KIT3D_LIST_REMOVE_ALL \
  HRESULT raw_RemoveAll() override { return RemoveItems(); }
// The item getter has id 0, the default member, so a script can index the collection object
// directly. Id 1 is Count, and 2 is left for the Add that each class with one declares itself,
// since its arguments differ.
#define KIT3D_ROWS_COUNT_ITEM(Item) KIT3D_ROW_GET(1, Count, VT_I4), KIT3D_ROW_AT(0, Item)
// Uses Self, so it works only within a class that declares that name and has raw_RemoveAll.
#define KIT3D_ROW_REMOVE_ALL {3, "RemoveAll", DISPATCH_METHOD, VT_EMPTY, VTS_NONE, &DualCall<&Self::raw_RemoveAll>::Call}

// The texts of one label kind. The item type is a plain std::string, so a label has no settings
// beyond its text here.
class LabelsPart final : public ListPart<LabelsPart, IDualChartLabelCollection, std::string, LabelPart> {
 public:
  using Self = LabelsPart;
  using ListPart::ListPart;

  KIT3D_LIST_COUNT_ITEM(IDualChartLabel, Item, nullptr)
  HRESULT raw_Add(BSTR text, LONG position, LONG* index) override {
    // Tested here because InsertItem writes through the pointer without looking at it.
    if (index == nullptr) return E_POINTER;
    // Passed as a function, so the text is put together only where Change asks for it. The label
    // itself is converted from the BSTR to UTF-8, the form in which the model's strings are
    // written here.
    return InsertItem([&] { return "(" + Describe(text) + ", " + Describe(position) + ")"; }, position,
                      korvane::ole::Utf8FromBstr(text), index);
  }
  KIT3D_LIST_REMOVE_ALL
  KIT3D_TABLE(KIT3D_ROWS_COUNT_ITEM(Item),
              {2, "Add", DISPATCH_METHOD, VT_I4, VTS_BSTR VTS_I4, &DualOut<&Self::raw_Add>::Call},
              KIT3D_ROW_REMOVE_ALL)
};

// ---------------------------------------------------------------- points

class PointPart final : public Part<PointPart, IDualDataPoint, DataPoint> {
 public:
  using Self = PointPart;
  using Part::Part;

  // The five value properties share one array of the point, entries 0 to 4. A getter and its
  // setter must name the same entry, and the index is a constant at each call because the helpers
  // below do not check it.
  HRESULT get_Value(DOUBLE* value) override { return ReadValue("Value", 0, value); }
  HRESULT put_Value(DOUBLE value) override { return WriteValue("Value", 0, value); }
  HRESULT get_SecondValue(DOUBLE* value) override { return ReadValue("SecondValue", 1, value); }
  HRESULT put_SecondValue(DOUBLE value) override { return WriteValue("SecondValue", 1, value); }
  HRESULT get_ThirdValue(DOUBLE* value) override { return ReadValue("ThirdValue", 2, value); }
  HRESULT put_ThirdValue(DOUBLE value) override { return WriteValue("ThirdValue", 2, value); }
  HRESULT get_FourthValue(DOUBLE* value) override { return ReadValue("FourthValue", 3, value); }
  HRESULT put_FourthValue(DOUBLE value) override { return WriteValue("FourthValue", 3, value); }
  HRESULT get_FifthValue(DOUBLE* value) override { return ReadValue("FifthValue", 4, value); }
  HRESULT put_FifthValue(DOUBLE value) override { return WriteValue("FifthValue", 4, value); }
  // Label and Caption, further down, are two names for one field: text put through either of them
  // is read back through the other.
  HRESULT get_Label(BSTR* value) override { return ReadField("Label", &DataPoint::label, value); }
  HRESULT put_Label(BSTR value) override { return WriteField("Label", &DataPoint::label, value); }
  HRESULT get_FillEffect(IDualFillEffect** value) override {
    // Written through, the point's own fill is set and wins over its
    // appearance.
    return Child("FillEffect", value, [&] {
      // Asking for this object, or reading from it, does not set the flag; only a lookup for
      // writing does, and it does so before the fill is changed. That is why the write flag
      // reaches the finder at all. A point whose fill was merely looked at keeps the colours of
      // its appearance.
      return new FillPart(m_control, ChildPath("FillEffect"), Sub<FillEffect>([](DataPoint& p, bool write) {
                            if (write) p.hasFill = true;
                            return &p.fill;
                          }));
    });
  }
  HRESULT get_DateValue(DOUBLE* value) override { return ReadField("DateValue", &DataPoint::dateValue, value); }
  HRESULT put_DateValue(DOUBLE value) override { return WriteField("DateValue", &DataPoint::dateValue, value); }
  HRESULT get_Caption(BSTR* value) override { return ReadField("Caption", &DataPoint::label, value); }
  HRESULT put_Caption(BSTR value) override { return WriteField("Caption", &DataPoint::label, value); }
  HRESULT get_Material(IDualMaterial** value) override {
    return Child("Material", value, [&] {
      // Works as the fill does, with a flag of its own, so a point can have its own material while
      // its fill still comes from elsewhere, and the other way round.
      return new MaterialPart(m_control, ChildPath("Material"), Sub<Material>([](DataPoint& p, bool write) {
                                if (write) p.hasMaterial = true;
                                return &p.material;
                              }));
    });
  }
  KIT3D_TABLE(KIT3D_ROW_PROP(0, Value, VT_R8, VTS_R8), KIT3D_ROW_PROP(1, SecondValue, VT_R8, VTS_R8),
              KIT3D_ROW_PROP(2, ThirdValue, VT_R8, VTS_R8), KIT3D_ROW_PROP(3, FourthValue, VT_R8, VTS_R8),
              KIT3D_ROW_PROP(4, FifthValue, VT_R8, VTS_R8), KIT3D_ROW_PROP(5, Label, VT_BSTR, VTS_BSTR),
              KIT3D_ROW_GET(6, FillEffect, VT_DISPATCH), KIT3D_ROW_PROP(7, DateValue, VT_R8, VTS_R8),
              KIT3D_ROW_PROP(8, Caption, VT_BSTR, VTS_BSTR), KIT3D_ROW_GET(9, Material, VT_DISPATCH))

 private:
  // Gives the accessor for one entry, returning a reference so that reads and writes can share it.
  // The function's own return type is deduced from its body, so it has to stay above the two
  // helpers that call it.
  static auto ValueAt(size_t n) {
    return [n](DataPoint& p) -> double& { return p.values[n]; };
  }
  HRESULT ReadValue(const char* member, size_t n, DOUBLE* value) { return ReadThrough(member, value, ValueAt(n)); }
  HRESULT WriteValue(const char* member, size_t n, DOUBLE value) { return WriteThrough(member, value, ValueAt(n)); }
};

// ---------------------------------------------------------------- series

class OptionsPart final : public Part<OptionsPart, IDualDataLabelOptions, Series> {
 public:
  using Self = OptionsPart;
  using Target = Series;
  using Part::Part;

  // The switches are fields of the series and not of a struct of their own. This part therefore
  // has Series as its target and is given the series' finder unchanged.
  KIT3D_FIELD(VARIANT_BOOL, Switch1, switch1)
  KIT3D_FIELD(VARIANT_BOOL, Switch2, switch2)
  KIT3D_FIELD(VARIANT_BOOL, Switch3, switch3)
  KIT3D_TABLE(KIT3D_ROW_PROP(1, Switch1, VT_BOOL, VTS_BOOL), KIT3D_ROW_PROP(2, Switch2, VT_BOOL, VTS_BOOL),
              KIT3D_ROW_PROP(3, Switch3, VT_BOOL, VTS_BOOL))
};

class LinesPart final : public Part<LinesPart, IDualLineProperties, LineStyle> {
 public:
  using Self = LinesPart;
  using Target = LineStyle;
  using Part::Part;

  KIT3D_FIELD(VARIANT_BOOL, EnableLines, enableLines)
  KIT3D_FIELD(LONG, Color, lineColor)
  KIT3D_FIELD(FLOAT, Width, lineWidth)
  KIT3D_TABLE(KIT3D_ROW_PROP(1, EnableLines, VT_BOOL, VTS_BOOL), KIT3D_ROW_PROP(2, Color, VT_I4, VTS_I4),
              KIT3D_ROW_PROP(3, Width, VT_R4, VTS_R4))
};

class AppearancePart final : public Part<AppearancePart, IDualAppearance, Appearance> {
 public:
  using Self = AppearancePart;
  using Target = Appearance;
  using Part::Part;

  KIT3D_FIELD(BSTR, Name, name)
  HRESULT get_FillEffect(IDualFillEffect** value) override {
    return SubObject<FillPart, FillEffect>("FillEffect", value, [](Appearance& a, bool) { return &a.fill; });
  }
  HRESULT get_Material(IDualMaterial** value) override {
    return SubObject<MaterialPart, Material>("Material", value, [](Appearance& a, bool) { return &a.material; });
  }
  HRESULT get_Line(IDualLineProperties** value) override {
    return SubObject<LinesPart, LineStyle>("Line", value, [](Appearance& a, bool) { return &a.line; });
  }
  KIT3D_TABLE(KIT3D_ROW_PROP(0, Name, VT_BSTR, VTS_BSTR), KIT3D_ROW_GET(1, FillEffect, VT_DISPATCH),
              KIT3D_ROW_GET(2, Material, VT_DISPATCH), KIT3D_ROW_GET(3, Line, VT_DISPATCH))
};

// Clients can append appearances but not remove them or choose their place. An appearance's index
// therefore stays the same for as long as its series stays where it is in the list.
class AppearancesPart final
    : public ListPart<AppearancesPart, IDualAppearanceCollection, Appearance, AppearancePart> {
 public:
  using Self = AppearancesPart;
  using ListPart::ListPart;

  KIT3D_LIST_COUNT_ITEM(IDualAppearance, Item, nullptr)
  HRESULT raw_Add(BSTR name, LONG* index) override {
    if (index == nullptr) return E_POINTER;
    // Position -1 means the end. The three empty braces leave the fill, material and line at their
    // defaults, for the client to set through the new item.
    return InsertItem([&] { return "(" + Describe(name) + ")"; }, -1,
                      Appearance{korvane::ole::Utf8FromBstr(name), {}, {}, {}}, index);
  }
  KIT3D_TABLE(KIT3D_ROWS_COUNT_ITEM(Item),
              {2, "Add", DISPATCH_METHOD, VT_I4, VTS_BSTR, &DualOut<&Self::raw_Add>::Call})
};

// A series: its common settings (IDualSeries) and, for a bar series, its
// bar settings (IDualBarSeries), on one object.
class SeriesPart final : public Part<SeriesPart, IDualSeries, Series>, public IDualBarSeries {
 public:
  using Self = SeriesPart;
  using Target = Series;
  using Base = Part<SeriesPart, IDualSeries, Series>;
  using Base::Base;

  // The class inherits IUnknown and IDispatch twice, once through each interface. These overrides
  // cover both copies and lead them to the one implementation in Base, so a client holding either
  // interface pointer works on the same reference count and the same dispatch table.
  ULONG AddRef() override { return Base::AddRef(); }
  ULONG Release() override { return Base::Release(); }
  HRESULT GetTypeInfoCount(UINT* pctinfo) override { return Base::GetTypeInfoCount(pctinfo); }
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override {
    return Base::GetTypeInfo(index, lcid, info);
  }
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override {
    return Base::GetIDsOfNames(riid, names, count, lcid, ids);
  }
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excep, UINT* argErr) override {
    return Base::Invoke(id, riid, lcid, flags, params, result, excep, argErr);
  }

  // IDualSeries.
  HRESULT get_SeriesType(LONG* value) override { return ReadField("SeriesType", &Series::type, value); }
  HRESULT get_DataLabelOptions(IDualDataLabelOptions** value) override {
    // The options object gets m_find as it stands, without a step to a sub-object, because its
    // switches are members of the series itself.
    return Child("DataLabelOptions", value,
                 [&] { return new OptionsPart(m_control, ChildPath("DataLabelOptions"), m_find); });
  }
  HRESULT get_Appearances(IDualAppearanceCollection** value) override {
    return SubObject<AppearancesPart, std::vector<Appearance>>("Appearances", value, [](Series& s, bool) { return &s.appearances; });
  }
  KIT3D_FIELD(BSTR, DataLabelFormat, dataLabelFormat)
  HRESULT get_DataLabelText(IDualTextEx** value) override {
    return SubObject<TextPart, TextStyle>("DataLabelText", value, [](Series& s, bool) { return &s.dataLabelText; });
  }
  KIT3D_FIELD(VARIANT_BOOL, ShowDataLabels, showDataLabels)
  HRESULT get_Lines(IDualLineProperties** value) override {
    return SubObject<LinesPart, LineStyle>("Lines", value, [](Series& s, bool) { return &s.lines; });
  }
  KIT3D_FIELD(LONG, LegendType, legendType)
  KIT3D_FIELD(VARIANT_BOOL, Enabled, enabled)
  HRESULT raw_SetTextPart(LONG part, VARIANT_BOOL show) override {
    return Change(
        "SetTextPart", [&] { return "(" + Describe(part) + ", " + Describe(show) + ")"; },
        [&](Series& s) {
          // Refused before the shift below, which would be undefined for a negative count or one
          // as large as the type's width.
          if (part < 0 || part > 2) return E_INVALIDARG;
          // Parts 0, 1 and 2 are the bits 1, 2 and 4. With textParts at 5, showing part 1 gives 7
          // and hiding it again gives 5; the other bits are never touched, so each part is
          // switched on its own.
          const int32_t bit = 1 << part;
          s.textParts = show != 0 ? (s.textParts | bit) : (s.textParts & ~bit);
          return S_OK;
        });
  }

  KIT3D_FIELD(BSTR, ItemTextFormat, itemTextFormat)
  KIT3D_FIELD(VARIANT_BOOL, ShowItemText, showItemText)
  KIT3D_FIELD(FLOAT, LabelSpacing, labelSpacing)
  // IDualBarSeries: the same object.
  HRESULT get_Series(IDualSeries** value) override {
    return Child("Series", value, [&] {
      // The functions given to Child elsewhere return a new object that already carries the
      // caller's reference. This one returns the object itself, so it has to add that reference;
      // without it the client's Release would take one that belongs to somebody else.
      AddRef();
      return static_cast<IDualSeries*>(this);
    });
  }
  // The bar settings share this object's dispatch table with the common ones, so their ids must
  // stay clear of 1 to 13. They start at 20 with Series, the same id that the other series types
  // use for it.
  KIT3D_FIELD(FLOAT, BarSize, barSize)
  KIT3D_FIELD(FLOAT, BarDepth, barDepth)
  KIT3D_FIELD(FLOAT, BarOffset, barOffset)

  KIT3D_TABLE(KIT3D_ROW_GET(1, SeriesType, VT_I4), KIT3D_ROW_GET(2, DataLabelOptions, VT_DISPATCH),
              KIT3D_ROW_GET(3, Appearances, VT_DISPATCH), KIT3D_ROW_PROP(4, DataLabelFormat, VT_BSTR, VTS_BSTR),
              KIT3D_ROW_GET(5, DataLabelText, VT_DISPATCH), KIT3D_ROW_PROP(6, ShowDataLabels, VT_BOOL, VTS_BOOL),
              KIT3D_ROW_GET(7, Lines, VT_DISPATCH), KIT3D_ROW_PROP(8, LegendType, VT_I4, VTS_I4),
              {9, "SetTextPart", DISPATCH_METHOD, VT_EMPTY, VTS_I4 VTS_BOOL, &DualCall<&Self::raw_SetTextPart>::Call},
              KIT3D_ROW_PROP(10, Enabled, VT_BOOL, VTS_BOOL), KIT3D_ROW_PROP(11, ItemTextFormat, VT_BSTR, VTS_BSTR),
              KIT3D_ROW_PROP(12, ShowItemText, VT_BOOL, VTS_BOOL), KIT3D_ROW_PROP(13, LabelSpacing, VT_R4, VTS_R4),
              KIT3D_ROW_GET(20, Series, VT_DISPATCH), KIT3D_ROW_PROP(21, BarSize, VT_R4, VTS_R4),
              KIT3D_ROW_PROP(22, BarDepth, VT_R4, VTS_R4), KIT3D_ROW_PROP(23, BarOffset, VT_R4, VTS_R4))

  // A bar series answers IDualBarSeries itself; the other series types'
  // interfaces are objects of their own over the same series.
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    // A null ppv or a refused interface is left to Base. The test has to come before
    // SeriesKindPart, which makes a new object that would otherwise have no owner.
    if (ppv != nullptr && !TestHooks::Refuses(riid)) {
      // The object comes back with its first reference, which passes to the caller, so there is no
      // AddRef here. Each such query makes another object. Null means that the interface is no
      // series kind or does not fit this series' type, and Base then decides.
      if (IDispatch* kind = SeriesKindPart(riid)) {
        *ppv = kind;
        return S_OK;
      }
    }
    return Base::QueryInterface(riid, ppv);
  }

 protected:
  // Offers the bar interface only while the series is found and is a bar series. A stacked bar
  // series does not pass: it has an interface of its own, made by SeriesKindPart.
  void* OtherInterface(REFIID riid) override {
    if (!IsEqualIID(riid, IID_IDualBarSeries)) return nullptr;
    // Looked up as a read: asking for an interface must not count as a change to the series.
    Series* series = Find(false);
    // The cast is needed for more than its type: IDualBarSeries is the second base and lies at
    // another address than the object's start, and the void pointer returned has to carry that
    // address.
    return series != nullptr && series->type == BarSeries ? static_cast<IDualBarSeries*>(this) : nullptr;
  }

 private:
  // Only declared here, because its body makes the kind parts, which are defined further down and
  // in turn need the complete SeriesPart for their own get_Series.
  IDispatch* SeriesKindPart(REFIID riid);
};

// ---------------------------------------------------------- series kinds
// The interface of a series type other than bars: an object of its own over
// the same series, found again by the same finder, whose Series is the
// series' common settings.

template <class Derived, class Interface>
class SeriesKind : public Part<Derived, Interface, Series> {
 public:
  using Target = Series;
  using Part<Derived, Interface, Series>::Part;

  // Makes a new SeriesPart at each call with the same path and finder. The two objects share no
  // state and each has its own lifetime, but a change made through one is seen through the other,
  // as both reach the same Series in the model.
  HRESULT get_Series(IDualSeries** value) override {
    return this->Child("Series", value, [&] {
      return static_cast<IDualSeries*>(new SeriesPart(this->m_control, this->m_path, this->m_find));
    });
  }
};

// The first row of each series kind's table. Id 20 matches the Series row of SeriesPart, and the
// settings of a kind follow from 21.
#define KIT3D_ROW_SERIES KIT3D_ROW_GET(20, Series, VT_DISPATCH)

class RibbonSeriesPart final : public SeriesKind<RibbonSeriesPart, IDualRibbonSeries> {
 public:
  using Self = RibbonSeriesPart;
  using SeriesKind::SeriesKind;

  KIT3D_FIELD(LONG, Style, ribbonStyle)
  KIT3D_FIELD(FLOAT, Width, ribbonWidth)
  KIT3D_TABLE(KIT3D_ROW_SERIES, KIT3D_ROW_PROP(21, Style, VT_I4, VTS_I4), KIT3D_ROW_PROP(22, Width, VT_R4, VTS_R4))
};

// An area series has no settings of its own here. The class exists so that a client can ask for
// the interface and get back from it to the common settings.
class AreaSeriesPart final : public SeriesKind<AreaSeriesPart, IDualAreaSeries> {
 public:
  using Self = AreaSeriesPart;
  using SeriesKind::SeriesKind;

  KIT3D_TABLE(KIT3D_ROW_SERIES)
};

class SurfaceSeriesPart final : public SeriesKind<SurfaceSeriesPart, IDualSurfaceSeries> {
 public:
  using Self = SurfaceSeriesPart;
  using SeriesKind::SeriesKind;

  HRESULT raw_RemoveAllColorLevels() override {
    return Change(
        "RemoveAllColorLevels", [] { return std::string("()"); },
        [](Series& s) {
          s.colorLevels.clear();
          return S_OK;
        });
  }
  // The levels stay sorted by value; a level of a value already there
  // takes the new colour.
  HRESULT raw_AddColorLevel(DOUBLE value, LONG color) override {
    return Change(
        "AddColorLevel", [&] { return "(" + Describe(value) + ", " + Describe(color) + ")"; },
        [&](Series& s) {
          // Infinities and NaN are refused. A NaN compares false with everything, so a single one
          // in the list would break the order that the search below relies on.
          if (!std::isfinite(value)) return E_INVALIDARG;
          // Finds the first level whose value is not below the new one, which is both the place of
          // an equal level and the right place to insert. With levels 10, 20 and 30, the value 20
          // finds the level 20 and recolours it, 25 goes in before 30, and 40 gives end() and is
          // appended.
          auto at = std::lower_bound(s.colorLevels.begin(), s.colorLevels.end(), value,
                                     [](const ColorLevel& level, double v) { return level.value < v; });
          // The end test must come first, as there is no level to look at when every value is
          // smaller or the list is empty.
          if (at != s.colorLevels.end() && at->value == value) {
            at->color = static_cast<COLORREF>(color);
          } else {
            // The limit applies only to a new level, so a level already in a full list can still
            // be recoloured.
            if (s.colorLevels.size() >= static_cast<size_t>(kMaxItems)) return E_OUTOFMEMORY;
            s.colorLevels.insert(at, ColorLevel{value, static_cast<COLORREF>(color)});
          }
          return S_OK;
        });
  }
  KIT3D_FIELD(VARIANT_BOOL, SettingA, fillCells)
  KIT3D_FIELD(VARIANT_BOOL, SettingB, gridLines)
  KIT3D_FIELD(LONG, SettingC, settingC)
  KIT3D_FIELD(LONG, SettingD, settingD)
  KIT3D_FIELD(LONG, SettingE, gridWidth)
  KIT3D_FIELD(VARIANT_BOOL, SettingF, colorByLevel)
  KIT3D_TABLE(KIT3D_ROW_SERIES,
              {21, "RemoveAllColorLevels", DISPATCH_METHOD, VT_EMPTY, VTS_NONE,
               &DualCall<&Self::raw_RemoveAllColorLevels>::Call},
              {22, "AddColorLevel", DISPATCH_METHOD, VT_EMPTY, VTS_R8 VTS_I4, &DualCall<&Self::raw_AddColorLevel>::Call},
              KIT3D_ROW_PROP(23, SettingA, VT_BOOL, VTS_BOOL), KIT3D_ROW_PROP(24, SettingB, VT_BOOL, VTS_BOOL),
              KIT3D_ROW_PROP(25, SettingC, VT_I4, VTS_I4), KIT3D_ROW_PROP(26, SettingD, VT_I4, VTS_I4),
              KIT3D_ROW_PROP(27, SettingE, VT_I4, VTS_I4), KIT3D_ROW_PROP(28, SettingF, VT_BOOL, VTS_BOOL))
};

class PointSeriesPart final : public SeriesKind<PointSeriesPart, IDualPointSeries> {
 public:
  using Self = PointSeriesPart;
  using SeriesKind::SeriesKind;

  KIT3D_FIELD(FLOAT, PointSize, pointSize)
  KIT3D_FIELD(LONG, PointStyle, pointStyle)
  KIT3D_TABLE(KIT3D_ROW_SERIES, KIT3D_ROW_PROP(21, PointSize, VT_R4, VTS_R4),
              KIT3D_ROW_PROP(22, PointStyle, VT_I4, VTS_I4))
};

// Radar and polar series alike.
template <class Interface>
class RoundSeriesPart final : public SeriesKind<RoundSeriesPart<Interface>, Interface> {
 public:
  using Self = RoundSeriesPart;
  using Target = Series;
  using SeriesKind<RoundSeriesPart<Interface>, Interface>::SeriesKind;

  // Target is declared again in this class because names from a base that depends on the template
  // argument are not found by a plain lookup. The point style is the field that the point and
  // bubble series use as well.
  KIT3D_FIELD(VARIANT_BOOL, ShowPoints, showPoints)
  KIT3D_FIELD(LONG, PointStyle, pointStyle)
  HRESULT get_AxisLabelText(IDualTextEx** value) override {
    // The base depends on the Interface argument, so the compiler needs `this->` to look the
    // member up later and `template` to read the angle bracket as the start of its arguments.
    return this->template SubObject<TextPart, TextStyle>("AxisLabelText", value,
                                                         [](Series& s, bool) { return &s.axisLabelText; });
  }
  KIT3D_TABLE(KIT3D_ROW_SERIES, KIT3D_ROW_PROP(21, ShowPoints, VT_BOOL, VTS_BOOL),
              KIT3D_ROW_PROP(22, PointStyle, VT_I4, VTS_I4), KIT3D_ROW_GET(23, AxisLabelText, VT_DISPATCH))
};

class BubbleSeriesPart final : public SeriesKind<BubbleSeriesPart, IDualBubbleSeries> {
 public:
  using Self = BubbleSeriesPart;
  using SeriesKind::SeriesKind;
  KIT3D_FIELD(LONG, PointStyle, pointStyle)
  KIT3D_TABLE(KIT3D_ROW_SERIES, KIT3D_ROW_PROP(21, PointStyle, VT_I4, VTS_I4))
};

class StockSeriesPart final : public SeriesKind<StockSeriesPart, IDualStockSeries> {
 public:
  using Self = StockSeriesPart;
  using SeriesKind::SeriesKind;
  KIT3D_FIELD(VARIANT_BOOL, UseOpen, useOpen)
  KIT3D_FIELD(VARIANT_BOOL, UseClose, useClose)
  KIT3D_FIELD(VARIANT_BOOL, UseVolume, useVolume)
  KIT3D_FIELD(LONG, VolumeAxis, volumeAxis)
  KIT3D_FIELD(VARIANT_BOOL, DefaultLook, defaultLook)
  KIT3D_TABLE(KIT3D_ROW_SERIES, KIT3D_ROW_PROP(21, UseOpen, VT_BOOL, VTS_BOOL),
              KIT3D_ROW_PROP(22, UseClose, VT_BOOL, VTS_BOOL), KIT3D_ROW_PROP(23, UseVolume, VT_BOOL, VTS_BOOL),
              KIT3D_ROW_PROP(24, VolumeAxis, VT_I4, VTS_I4), KIT3D_ROW_PROP(25, DefaultLook, VT_BOOL, VTS_BOOL))
};

class FloatBarSeriesPart final : public SeriesKind<FloatBarSeriesPart, IDualFloatBarSeries> {
 public:
  using Self = FloatBarSeriesPart;
  using SeriesKind::SeriesKind;
  KIT3D_TABLE(KIT3D_ROW_SERIES)
};

class ShmooSeriesPart final : public SeriesKind<ShmooSeriesPart, IDualShmooSeries> {
 public:
  using Self = ShmooSeriesPart;
  using SeriesKind::SeriesKind;
  KIT3D_FIELD(VARIANT_BOOL, HideAllFail, hideAllFail)
  KIT3D_FIELD(VARIANT_BOOL, HighlightFirstFail, highlightFirstFail)
  KIT3D_FIELD(LONG, FirstFailType, firstFailType)
  KIT3D_TABLE(KIT3D_ROW_SERIES, KIT3D_ROW_PROP(21, HideAllFail, VT_BOOL, VTS_BOOL),
              KIT3D_ROW_PROP(22, HighlightFirstFail, VT_BOOL, VTS_BOOL),
              KIT3D_ROW_PROP(23, FirstFailType, VT_I4, VTS_I4))
};

class StackBarSeriesPart final : public SeriesKind<StackBarSeriesPart, IDualStackBarSeries> {
 public:
  using Self = StackBarSeriesPart;
  using SeriesKind::SeriesKind;

  // The same field as the BarSize of a plain bar series. This causes no clash, since a Series has
  // one type and its SeriesType cannot be put.
  KIT3D_FIELD(FLOAT, BarSize, barSize)
  KIT3D_TABLE(KIT3D_ROW_SERIES, KIT3D_ROW_PROP(21, BarSize, VT_R4, VTS_R4))
};

class StackAreaSeriesPart final : public SeriesKind<StackAreaSeriesPart, IDualStackAreaSeries> {
 public:
  using Self = StackAreaSeriesPart;
  using SeriesKind::SeriesKind;

  KIT3D_TABLE(KIT3D_ROW_SERIES)
};

// The stacked line's strips keep the ribbon's style and width.
class StackLineSeriesPart final : public SeriesKind<StackLineSeriesPart, IDualStackLineSeries> {
 public:
  using Self = StackLineSeriesPart;
  using SeriesKind::SeriesKind;

  KIT3D_FIELD(LONG, Style, ribbonStyle)
  KIT3D_FIELD(FLOAT, Width, ribbonWidth)
  KIT3D_TABLE(KIT3D_ROW_SERIES, KIT3D_ROW_PROP(21, Style, VT_I4, VTS_I4), KIT3D_ROW_PROP(22, Width, VT_R4, VTS_R4))
};

class PieSeriesPart final : public SeriesKind<PieSeriesPart, IDualPieSeries> {
 public:
  using Self = PieSeriesPart;
  using SeriesKind::SeriesKind;

  KIT3D_FIELD(LONG, PieStyle, pieStyle)
  KIT3D_FIELD(FLOAT, PieParameterA, pieA)
  KIT3D_FIELD(FLOAT, PieParameterB, pieB)
  KIT3D_FIELD(FLOAT, PieParameterC, pieC)
  KIT3D_TABLE(KIT3D_ROW_SERIES, KIT3D_ROW_PROP(21, PieStyle, VT_I4, VTS_I4),
              KIT3D_ROW_PROP(22, PieParameterA, VT_R4, VTS_R4), KIT3D_ROW_PROP(23, PieParameterB, VT_R4, VTS_R4),
              KIT3D_ROW_PROP(24, PieParameterC, VT_R4, VTS_R4))
};

// Matches an interface id with the one series type that may answer it and makes the part for it.
// Asking a bar series for IDualRibbonSeries reaches the ribbon line, finds the types different and
// gives null. A new series type needs its line here as well as its class above.
IDispatch* SeriesPart::SeriesKindPart(REFIID riid) {
  // The pointer is used only within this call, to compare the type. The new part gets the finder
  // and not this address, which a later change to the list could make stale.
  const Series* series = Find(false);
  if (series == nullptr) return nullptr;
  // The second argument is a null pointer that carries nothing but the class to make. It is never
  // followed; decltype takes its type, and the pointer is stripped from that to name P.
  const auto make = [&](int32_t type, auto* part) -> IDispatch* {
    using P = std::remove_pointer_t<decltype(part)>;
    if (series->type != type) return nullptr;
    // The cast picks the one IDispatch that every kind class has, so the different classes can
    // come out of a single function.
    return static_cast<IDispatch*>(new P(m_control, m_path, m_find));
  };
  if (IsEqualIID(riid, IID_IDualRibbonSeries)) return make(RibbonSeries, static_cast<RibbonSeriesPart*>(nullptr));
  if (IsEqualIID(riid, IID_IDualAreaSeries)) return make(AreaSeries, static_cast<AreaSeriesPart*>(nullptr));
  if (IsEqualIID(riid, IID_IDualSurfaceSeries)) return make(SurfaceSeries, static_cast<SurfaceSeriesPart*>(nullptr));
  if (IsEqualIID(riid, IID_IDualPointSeries)) return make(PointSeries, static_cast<PointSeriesPart*>(nullptr));
  if (IsEqualIID(riid, IID_IDualRadarSeries))
    return make(RadarSeries, static_cast<RoundSeriesPart<IDualRadarSeries>*>(nullptr));
  if (IsEqualIID(riid, IID_IDualPolarSeries))
    return make(PolarSeries, static_cast<RoundSeriesPart<IDualPolarSeries>*>(nullptr));
  if (IsEqualIID(riid, IID_IDualBubbleSeries)) return make(BubbleSeries, static_cast<BubbleSeriesPart*>(nullptr));
  if (IsEqualIID(riid, IID_IDualStockSeries)) return make(StockSeries, static_cast<StockSeriesPart*>(nullptr));
  if (IsEqualIID(riid, IID_IDualFloatBarSeries))
    return make(FloatBarSeries, static_cast<FloatBarSeriesPart*>(nullptr));
  if (IsEqualIID(riid, IID_IDualShmooSeries)) return make(ShmooSeries, static_cast<ShmooSeriesPart*>(nullptr));
  if (IsEqualIID(riid, IID_IDualStackBarSeries))
    return make(StackedBarSeries, static_cast<StackBarSeriesPart*>(nullptr));
  if (IsEqualIID(riid, IID_IDualStackAreaSeries))
    return make(StackedAreaSeries, static_cast<StackAreaSeriesPart*>(nullptr));
  if (IsEqualIID(riid, IID_IDualStackLineSeries))
    return make(StackedLineSeries, static_cast<StackLineSeriesPart*>(nullptr));
  if (IsEqualIID(riid, IID_IDualPieSeries)) return make(PieSeries, static_cast<PieSeriesPart*>(nullptr));
  return nullptr;
}

class SeriesCollectionPart final
    : public ListPart<SeriesCollectionPart, IDualSeriesCollection, Series, SeriesPart> {
 public:
  using Self = SeriesCollectionPart;
  using ListPart::ListPart;

  // The base "Series" names the items in the paths. AppendItem below is given the same word, so a
  // series has the same path whether it comes from Add or from Item.
  KIT3D_LIST_COUNT_ITEM(IDualSeries, Item, "Series")
  HRESULT raw_Add(LONG seriesType, IDispatch** series) override {
    if (series == nullptr) return E_POINTER;
    *series = nullptr;
    // A negative type is refused before anything is built. The type is fixed from here on, since
    // the table of SeriesPart offers SeriesType for reading only.
    if (seriesType < 0) return E_INVALIDARG;
    // The series is completed as a local, with its type and the extra appearances its kind needs,
    // and only then put into the list. It thus enters the model in one change, and a failed Add
    // leaves nothing half made behind.
    Series added;
    added.type = seriesType;
    // A round series has a line and a point appearance for its first value
    // label.
    if (seriesType == RadarSeries || seriesType == PolarSeries)
      added.appearances.push_back(Appearance{"Appearance2", {}, {}, {}});
    // A stock series has its rising, falling and line appearances, a shmoo
    // series its pass, fail and first-fail ones.
    if (seriesType == StockSeries || seriesType == ShmooSeries)
      for (const char* name : {"Appearance2", "Appearance3"}) added.appearances.push_back(Appearance{name, {}, {}, {}});
    // A stacked line has a line and a point appearance for its first layer.
    if (seriesType == StackedLineSeries) added.appearances.push_back(Appearance{"Appearance2", {}, {}, {}});
    SeriesPart* part = nullptr;
    // On failure `part` stays null, and the cast of a null pointer is null again, so *series needs
    // no case of its own.
    const HRESULT hr = AppendItem([&] { return "(" + Describe(seriesType) + ")"; }, std::move(added), &part, "Series");
    *series = static_cast<IDualSeries*>(part);
    return hr;
  }
  KIT3D_LIST_REMOVE_ALL
  KIT3D_TABLE(KIT3D_ROWS_COUNT_ITEM(Item),
              {2, "Add", DISPATCH_METHOD, VT_DISPATCH, VTS_I4, &DualOut<&Self::raw_Add>::Call},
              KIT3D_ROW_REMOVE_ALL)
};

// ---------------------------------------------------------------- legend

class LegendItemPart final : public Part<LegendItemPart, IDualLegendItem, LegendItem> {
 public:
  using Self = LegendItemPart;
  using Target = LegendItem;
  using Part::Part;

  KIT3D_FIELD(BSTR, Text, text)
  HRESULT get_FillEffect(IDualFillEffect** value) override {
    return SubObject<FillPart, FillEffect>("FillEffect", value, [](LegendItem& i, bool) { return &i.fill; });
  }
  KIT3D_TABLE(KIT3D_ROW_PROP(0, Text, VT_BSTR, VTS_BSTR), KIT3D_ROW_GET(1, FillEffect, VT_DISPATCH))
};

class LegendItemsPart final
    : public ListPart<LegendItemsPart, IDualLegendItemCollection, LegendItem, LegendItemPart> {
 public:
  using Self = LegendItemsPart;
  using ListPart::ListPart;

  KIT3D_LIST_COUNT_ITEM(IDualLegendItem, Item, nullptr)
  HRESULT raw_Add(IDualLegendItem** item) override {
    if (item == nullptr) return E_POINTER;
    LegendItemPart* part = nullptr;
    // The new item is empty and goes to the end; the client fills in its text and colour through
    // the part it gets back. A failure leaves `part`, and so *item, null.
    const HRESULT hr = AppendItem([] { return std::string("()"); }, LegendItem{}, &part);
    *item = part;
    return hr;
  }
  KIT3D_LIST_REMOVE_ALL
  KIT3D_TABLE(KIT3D_ROWS_COUNT_ITEM(Item),
              {2, "Add", DISPATCH_METHOD, VT_DISPATCH, VTS_NONE, &DualOut<&Self::raw_Add>::Call},
              KIT3D_ROW_REMOVE_ALL)
};

class LegendPart final : public Part<LegendPart, IDualChartLegend, Legend> {
 public:
  using Self = LegendPart;
  using Target = Legend;
  using Part::Part;

  KIT3D_FIELD(LONG, Mode, mode)
  KIT3D_FIELD(LONG, Style, style)
  KIT3D_FIELD(LONG, Placement, placement)
  HRESULT get_Items(IDualLegendItemCollection** value) override {
    return SubObject<LegendItemsPart, std::vector<LegendItem>>("Items", value, [](Legend& l, bool) { return &l.items; });
  }
  KIT3D_TABLE(KIT3D_ROW_PROP(1, Mode, VT_I4, VTS_I4), KIT3D_ROW_PROP(2, Style, VT_I4, VTS_I4),
              KIT3D_ROW_PROP(3, Placement, VT_I4, VTS_I4), KIT3D_ROW_GET(4, Items, VT_DISPATCH))
};

// ------------------------------------------------ view, frame and lights

class ViewPart final : public Part<ViewPart, IDual3DView, View> {
 public:
  using Self = ViewPart;
  using Target = View;
  using Part::Part;

  KIT3D_FIELD(FLOAT, Rotation, rotation)
  KIT3D_FIELD(FLOAT, Elevation, elevation)
  KIT3D_FIELD(FLOAT, Zoom, zoom)
  KIT3D_FIELD(LONG, ProjectionType, projection)
  KIT3D_FIELD(FLOAT, OffsetX, offsetX)
  KIT3D_FIELD(FLOAT, OffsetY, offsetY)
  HRESULT raw_SetPredefinedProjection(LONG projection) override {
    // Stored beside the view's other values: rotation, elevation and ProjectionType keep theirs,
    // and `predefined` is a different field from `projection`. No property reads it back.
    return Call1("SetPredefinedProjection", projection, [&](View& v) { v.predefined = projection; });
  }
  KIT3D_TABLE(KIT3D_ROW_PROP(1, Rotation, VT_R4, VTS_R4), KIT3D_ROW_PROP(2, Elevation, VT_R4, VTS_R4),
              KIT3D_ROW_PROP(3, Zoom, VT_R4, VTS_R4), KIT3D_ROW_PROP(4, ProjectionType, VT_I4, VTS_I4),
              KIT3D_ROW_PROP(5, OffsetX, VT_R4, VTS_R4), KIT3D_ROW_PROP(6, OffsetY, VT_R4, VTS_R4),
              {7, "SetPredefinedProjection", DISPATCH_METHOD, VT_EMPTY, VTS_I4,
               &DualCall<&Self::raw_SetPredefinedProjection>::Call})
};

class FramePart final : public Part<FramePart, IDualFrameProperties, Frame> {
 public:
  using Self = FramePart;
  using Target = Frame;
  using Part::Part;

  KIT3D_FIELD(LONG, OuterStyle, outerStyle)
  KIT3D_FIELD(LONG, InnerStyle, innerStyle)
  KIT3D_FIELD(LONG, BevelWidth, bevelWidth)
  KIT3D_FIELD(VARIANT_BOOL, HasBorder, hasBorder)
  KIT3D_FIELD(LONG, BevelDistance, bevelDistance)
  KIT3D_TABLE(KIT3D_ROW_PROP(1, OuterStyle, VT_I4, VTS_I4), KIT3D_ROW_PROP(2, InnerStyle, VT_I4, VTS_I4),
              KIT3D_ROW_PROP(3, BevelWidth, VT_I4, VTS_I4), KIT3D_ROW_PROP(4, HasBorder, VT_BOOL, VTS_BOOL),
              KIT3D_ROW_PROP(5, BevelDistance, VT_I4, VTS_I4))
};

// The target is the whole ChartModel because the frame and the background fill are separate
// members of it, with no struct that holds the two. The finder given by NewBackgroundPart
// therefore returns the model itself.
class BackgroundPart final : public Part<BackgroundPart, IDualBackground, ChartModel> {
 public:
  using Self = BackgroundPart;
  using Part::Part;

  HRESULT get_Frame(IDualFrameProperties** value) override {
    return SubObject<FramePart, Frame>("Frame", value, [](ChartModel& m, bool) { return &m.frame; });
  }
  HRESULT get_FillEffect(IDualFillEffect** value) override {
    return SubObject<FillPart, FillEffect>("FillEffect", value, [](ChartModel& m, bool) { return &m.background; });
  }
  KIT3D_TABLE(KIT3D_ROW_GET(1, Frame, VT_DISPATCH), KIT3D_ROW_GET(2, FillEffect, VT_DISPATCH))
};

class ChartOptionsPart final : public Part<ChartOptionsPart, IDualChartOptions, ChartModel> {
 public:
  using Self = ChartOptionsPart;
  using Target = ChartModel;
  using Part::Part;

  KIT3D_FIELD(LONG, Flags, optionFlags)
  KIT3D_TABLE(KIT3D_ROW_PROP(1, Flags, VT_I4, VTS_I4))
};

// Works on the model directly, as the lighting switch and the scheme are members of it. The
// positions of the lights are reached through LightsPart and are not touched by choosing a scheme
// here.
class LightModelPart final : public Part<LightModelPart, IDualLightModel, ChartModel> {
 public:
  using Self = LightModelPart;
  using Target = ChartModel;
  using Part::Part;

  KIT3D_FIELD(VARIANT_BOOL, EnableLighting, lighting)
  HRESULT raw_SetLightScheme(LONG scheme) override {
    return Call1("SetLightScheme", scheme, [&](ChartModel& m) { m.lightScheme = scheme; });
  }
  KIT3D_TABLE(KIT3D_ROW_PROP(1, EnableLighting, VT_BOOL, VTS_BOOL),
              {2, "SetLightScheme", DISPATCH_METHOD, VT_EMPTY, VTS_I4, &DualCall<&Self::raw_SetLightScheme>::Call})
};

class LightPart final : public Part<LightPart, IDualLightSource, LightSource> {
 public:
  using Self = LightPart;
  using Target = LightSource;
  using Part::Part;

  KIT3D_FIELD(FLOAT, PositionX, x)
  KIT3D_FIELD(FLOAT, PositionY, y)
  KIT3D_FIELD(FLOAT, PositionZ, z)
  KIT3D_TABLE(KIT3D_ROW_PROP(1, PositionX, VT_R4, VTS_R4), KIT3D_ROW_PROP(2, PositionY, VT_R4, VTS_R4),
              KIT3D_ROW_PROP(3, PositionZ, VT_R4, VTS_R4))
};

// Clients can move the lights but not change how many there are: the table has Count and GetAt,
// and no row to add or remove one.
class LightsPart final : public ListPart<LightsPart, IDualLightSourceCollection, LightSource, LightPart> {
 public:
  using Self = LightsPart;
  using ListPart::ListPart;

  KIT3D_LIST_COUNT_ITEM(IDualLightSource, GetAt, nullptr)
  KIT3D_TABLE(KIT3D_ROWS_COUNT_ITEM(GetAt))
};

class EventManagerPart final : public Part<EventManagerPart, IDualEventManager, EventManager> {
 public:
  using Self = EventManagerPart;
  using Target = EventManager;
  using Part::Part;

  // The five mouse actions share the array of responses, at 0 to 4. These indices are not the
  // dispatch ids, which are the kDispEvent constants in the table; the name, index and id of an
  // action have to be kept in step by hand.
  HRESULT get_LMouseButtonClick(LONG* value) override { return ReadResponse("LMouseButtonClick", 0, value); }
  HRESULT put_LMouseButtonClick(LONG value) override { return WriteResponse("LMouseButtonClick", 0, value); }
  HRESULT get_LMouseButtonDoubleClick(LONG* value) override {
    return ReadResponse("LMouseButtonDoubleClick", 1, value);
  }
  HRESULT put_LMouseButtonDoubleClick(LONG value) override {
    return WriteResponse("LMouseButtonDoubleClick", 1, value);
  }
  HRESULT get_RMouseButtonClick(LONG* value) override { return ReadResponse("RMouseButtonClick", 2, value); }
  HRESULT put_RMouseButtonClick(LONG value) override { return WriteResponse("RMouseButtonClick", 2, value); }
  HRESULT get_RMouseButtonDoubleClick(LONG* value) override {
    return ReadResponse("RMouseButtonDoubleClick", 3, value);
  }
  HRESULT put_RMouseButtonDoubleClick(LONG value) override {
    return WriteResponse("RMouseButtonDoubleClick", 3, value);
  }
  HRESULT get_MouseMove(LONG* value) override { return ReadResponse("MouseMove", 4, value); }
  HRESULT put_MouseMove(LONG value) override { return WriteResponse("MouseMove", 4, value); }
  // A field of its own and not a sixth response, so it needs no index.
  KIT3D_FIELD(LONG, MouseMode, mouseMode)
  KIT3D_TABLE(KIT3D_ROW_PROP(kDispEventLButtonClick, LMouseButtonClick, VT_I4, VTS_I4),
              KIT3D_ROW_PROP(kDispEventLButtonDoubleClick, LMouseButtonDoubleClick, VT_I4, VTS_I4),
              KIT3D_ROW_PROP(kDispEventRButtonClick, RMouseButtonClick, VT_I4, VTS_I4),
              KIT3D_ROW_PROP(kDispEventRButtonDoubleClick, RMouseButtonDoubleClick, VT_I4, VTS_I4),
              KIT3D_ROW_PROP(kDispEventMouseMove, MouseMove, VT_I4, VTS_I4),
              KIT3D_ROW_PROP(kDispEventMouseMode, MouseMode, VT_I4, VTS_I4))

 private:
  // Returns a reference into the array so that reading and writing share one accessor. As with a
  // point's ValueAt, the deduced return type means that it must stand above its callers.
  static auto ResponseTo(size_t action) {
    return [action](EventManager& e) -> int32_t& { return e.responses[action]; };
  }
  HRESULT ReadResponse(const char* member, size_t action, LONG* value) {
    return ReadThrough(member, value, ResponseTo(action));
  }
  HRESULT WriteResponse(const char* member, size_t action, LONG value) {
    return WriteThrough(member, value, ResponseTo(action));
  }
};

// ----------------------------------------------------------- mouse state

class MouseStatePart final : public korvane::ole::TableDispatch<MouseStatePart>, public IDualMouseState {
 public:
  using Self = MouseStatePart;
  // Copies the values, so the object is a snapshot of one mouse event. It needs neither control
  // nor finder, and a client may keep it after the event and still read the same numbers.
  explicit MouseStatePart(const MouseValues& values) : m_values(values) {}

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (TestHooks::Refuses(riid)) return E_NOINTERFACE;
    // The three interfaces share one pointer: a query for IUnknown gives the same address each
    // time, which COM uses to tell whether two pointers mean the same object. The reference is
    // added only after a match, so a failed query leaves the count alone and *ppv null.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IDualMouseState))
      *ppv = static_cast<IDualMouseState*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    // The result is kept in a local because m_refs no longer exists once the object has deleted
    // itself. Using the value of the atomic decrement, and not a second read, also ensures that
    // just one thread sees 0.
    const ULONG count = --m_refs;
    if (count == 0) delete this;
    return count;
  }
  // The dispatch methods come from two bases, implemented in TableDispatch and only declared in
  // the interface, so each is overridden here to join them.
  HRESULT GetTypeInfoCount(UINT* pctinfo) override { return TableDispatch::GetTypeInfoCount(pctinfo); }
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override {
    return TableDispatch::GetTypeInfo(index, lcid, info);
  }
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override {
    return TableDispatch::GetIDsOfNames(riid, names, count, lcid, ids);
  }
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excep, UINT* argErr) override {
    return Table().Invoke(this, id, riid, lcid, flags, params, result, excep, argErr);
  }

  HRESULT get_MouseAction(LONG* value) override { return Number(m_values.action, value); }
  HRESULT get_MouseX(LONG* value) override { return Number(m_values.x, value); }
  HRESULT get_MouseY(LONG* value) override { return Number(m_values.y, value); }
  HRESULT get_HWND(LONG* value) override { return Number(m_values.window, value); }
  // The index is the key's place in MouseValues::keys, and whoever fills that array must use the
  // same order: left then right for Alt, Shift and Control at 0 to 5.
  HRESULT get_LeftAlt(VARIANT_BOOL* value) override { return Key(0, value); }
  HRESULT get_RightAlt(VARIANT_BOOL* value) override { return Key(1, value); }
  HRESULT get_LeftShift(VARIANT_BOOL* value) override { return Key(2, value); }
  HRESULT get_RightShift(VARIANT_BOOL* value) override { return Key(3, value); }
  HRESULT get_LeftControl(VARIANT_BOOL* value) override { return Key(4, value); }
  HRESULT get_RightControl(VARIANT_BOOL* value) override { return Key(5, value); }
  // Entries 6 to 8 are read as stored and are not worked out from the left and right keys. The
  // maker of the MouseValues has to set them along with the first six.
  HRESULT get_Alt(VARIANT_BOOL* value) override { return Key(6, value); }
  HRESULT get_Shift(VARIANT_BOOL* value) override { return Key(7, value); }
  HRESULT get_Control(VARIANT_BOOL* value) override { return Key(8, value); }

  KIT3D_TABLE(KIT3D_ROW_GET(0, MouseAction, VT_I4), KIT3D_ROW_GET(1, MouseX, VT_I4), KIT3D_ROW_GET(2, MouseY, VT_I4),
              KIT3D_ROW_GET(3, HWND, VT_I4), KIT3D_ROW_GET(4, LeftAlt, VT_BOOL), KIT3D_ROW_GET(5, RightAlt, VT_BOOL),
              KIT3D_ROW_GET(6, LeftShift, VT_BOOL), KIT3D_ROW_GET(7, RightShift, VT_BOOL),
              KIT3D_ROW_GET(8, LeftControl, VT_BOOL), KIT3D_ROW_GET(9, RightControl, VT_BOOL),
              KIT3D_ROW_GET(10, Alt, VT_BOOL), KIT3D_ROW_GET(11, Shift, VT_BOOL), KIT3D_ROW_GET(12, Control, VT_BOOL))

 private:
  // Private, so the object cannot stand on the stack or be deleted from outside: it ends only
  // through Release.
  ~MouseStatePart() = default;
  HRESULT Number(LONG number, LONG* value) {
    if (value == nullptr) return E_POINTER;
    const HRESULT hr = TestHooks::Enter("MouseState");
    // Compared with S_OK and not tested with FAILED, so a success code such as S_FALSE from the
    // hook also ends the call, and *value is then left as it was.
    if (hr != S_OK) return hr;
    *value = number;
    return S_OK;
  }
  HRESULT Key(int index, VARIANT_BOOL* value) {
    // Automation's true is -1, so the flag is translated and not simply cast, which would give 1.
    if (value == nullptr) return E_POINTER;
    *value = m_values.keys[index] ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }

  // Starts at 1, the reference that NewMouseState hands to its caller. An AddRef after creation
  // would keep the object alive for good.
  std::atomic<ULONG> m_refs{1};
  MouseValues m_values;
};

}  // namespace

// ------------------------------------------------------ the control's own

IDualAxis* NewAxisPart(PartOwner* control, int index) {
  // The finder runs at each call on the part and not here, so making the part touches no model.
  // The index must be one of m.axes, as the finder uses it directly.
  return new AxisPart(control, Indexed("Axis", index),
                      [index](ChartModel& m, bool) { return &m.axes[static_cast<size_t>(index)]; });
}

IDualChartWall* NewWallPart(PartOwner* control, int index) {
  return new WallPart(control, Indexed("Wall", index),
                      [index](ChartModel& m, bool) { return &m.walls[static_cast<size_t>(index)]; });
}

IDualChartLabelCollection* NewLabelsPart(PartOwner* control, LabelKind kind) {
  // The names follow the numbering of LabelKind, because `kind` picks both the name here and the
  // list in m.labels. A new or reordered kind has to be changed here too, or a list would go under
  // another's name.
  static const char* const kNames[] = {"CategoryLabels", "ValueLabels", "SeriesLabels"};
  return new LabelsPart(control, kNames[kind],
                        [kind](ChartModel& m, bool) { return &m.labels[static_cast<size_t>(kind)]; });
}

IDualDataPoint* NewPointPart(PartOwner* control, const PointKey& key) {
  // The path of the key 2, 0, 1 is "DataPoint(2,0,1)". It only names the object; the finder below
  // goes by the key.
  const std::string path = "DataPoint(" + std::to_string(key[0]) + "," + std::to_string(key[1]) + "," +
                           std::to_string(key[2]) + ")";
  // A point need not exist for its part to be made. Reading and writing differ here more than in
  // the other finders, since only a write may add the point to the map.
  return new PointPart(control, path, [key](ChartModel& m, bool write) -> DataPoint* {
    // A read goes through the const PointAt, so looking at points that were never set does not
    // fill the map with empty entries. The const_cast only suits the finder's return type: what is
    // found for reading must not be changed through this pointer.
    if (!write) return const_cast<DataPoint*>(&m.PointAt(key));
    // Only a key not yet in the map is refused when the map is full; points already there can
    // still be changed. The test stands before operator[], which would add the key at once.
    if (!m.points.contains(key) && m.points.size() >= static_cast<size_t>(kMaxItems)) return nullptr;
    return &m.points[key];
  });
}

IDualSeriesCollection* NewSeriesCollectionPart(PartOwner* control) {
  return new SeriesCollectionPart(control, "SeriesCollection", [](ChartModel& m, bool) { return &m.series; });
}

IDualChartLegend* NewLegendPart(PartOwner* control) {
  return new LegendPart(control, "Legend", [](ChartModel& m, bool) { return &m.legend; });
}

IDual3DView* NewViewPart(PartOwner* control) {
  return new ViewPart(control, "View3D", [](ChartModel& m, bool) { return &m.view; });
}

IDualBackground* NewBackgroundPart(PartOwner* control) {
  // Returns the model itself as the target, as do the finders for the options and the light model
  // below.
  return new BackgroundPart(control, "Background", [](ChartModel& m, bool) { return &m; });
}

IDualChartOptions* NewOptionsPart(PartOwner* control) {
  return new ChartOptionsPart(control, "Options", [](ChartModel& m, bool) { return &m; });
}

IDualLightModel* NewLightModelPart(PartOwner* control) {
  return new LightModelPart(control, "LightModel", [](ChartModel& m, bool) { return &m; });
}

IDualLightSourceCollection* NewLightsPart(PartOwner* control) {
  return new LightsPart(control, "LightSources", [](ChartModel& m, bool) { return &m.lights; });
}

IDualEventManager* NewEventManagerPart(PartOwner* control) {
  return new EventManagerPart(control, "EventManager", [](ChartModel& m, bool) { return &m.events; });
}

IDualFillEffect* NewFillPart(PartOwner* control, const std::string& path, Finder<FillEffect> find) {
  // Makes a fill part for a fill that the caller can find itself: the caller gives the path that
  // names it and the way from the model to it. The finder was taken by value, so it is moved on
  // and not copied again. The material and text functions below work alike.
  return new FillPart(control, path, std::move(find));
}

IDualMaterial* NewMaterialPart(PartOwner* control, const std::string& path, Finder<Material> find) {
  return new MaterialPart(control, path, std::move(find));
}

IDualTextEx* NewTextPart(PartOwner* control, const std::string& path, Finder<TextStyle> find) {
  return new TextPart(control, path, std::move(find));
}

IDualMouseState* NewMouseState(const MouseValues& values) { return new MouseStatePart(values); }

}  // namespace korvane::kit3d
