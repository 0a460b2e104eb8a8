/*
 * Turns a number into a colour, a number or a text by finding its place among ascending break
 * points. MapItem does this lookup for the three kinds: GetActiveIndex picks an entry,
 * BlendPosition decides whether two entries are mixed, and the kind's Ops struct mixes them. The
 * base class holds the break points and the concrete class the values, so InsertValue and
 * RemoveValue edit both vectors together to keep value i + 1 beside break point i. The value
 * vector may be too short for the break points; a lookup past its end fails, and setters pad it
 * with zero items.
 */
#include "axl/functions/value_map_res.h"

#include <memory>
#include <new>

#include "axl/world/axl_context.h"
#include "datapak/archive_bounds.h"
#include "gpk/props/field_variant.h"
#include "resources/sharedres/axl.h"
#include "resources/sharedres/axl_actions.h"

namespace {


// Runs a step that grows a vector; false when memory runs out.
template <class Step>
bool Grows(Step step) {
  // MFC throws CMemoryException by pointer, so the handler has to free it with Delete. Other
  // exceptions pass through. Whatever the step changed before it threw stays changed; InsertValue,
  // for one, takes its break point out again itself.
  try {
    step();
    return true;
  } catch (CMemoryException* e) {
    e->Delete();
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// How the colour and number kinds keep their plain items.
template <class Vector, class Item>
struct PlainOps {
  static constexpr bool kBlends = true;
  static Item Zero() { return Item{}; }
  static void Store(Vector& values, int index, Item value) { values[index] = value; }
  static void Insert(Vector& values, int index, Item value) { values.InsertAt(index, value); }
  static void Remove(Vector& values, int index) { values.RemoveAt(index); }
};

struct ColorOps : PlainOps<KcColorVectorRes, COLORREF> {
  static COLORREF Blend(COLORREF c0, COLORREF c1, double t) {
    return KcResColorValueMap::BlendColors(c0, c1, t);
  }
};

struct ValueOps : PlainOps<KcFloatVectorRes, double> {
  static double Blend(double v0, double v1, double t) { return v0 * (1 - t) + v1 * t; }
};

// Texts are copies the vector owns; a null pointer is an entry without one.
struct StringOps {
  // With this false, MapItem skips BlendPosition and keeps the entry as it is. Blend below is
  // still needed, because MapItem names it for each Ops type and would not compile without it.
  static constexpr bool kBlends = false;
  static CString* Zero() { return nullptr; }
  static CString* Copy(const CString* value) { return value != nullptr ? new CString(*value) : nullptr; }
  static void Store(KcStringVectorRes& values, int index, const CString* value) {
    // The copy comes before the delete so that a failed allocation leaves the old text in place,
    // and so that `value` may point to the very text being replaced.
    CString* copy = Copy(value);
    delete values[index];
    values[index] = copy;
  }
  static void Insert(KcStringVectorRes& values, int index, const CString* value) {
    // The unique_ptr owns the copy until InsertAt has returned, so a throw there frees it. After
    // that the vector is the owner and the pointer must be released, or the new entry would point
    // to a deleted text.
    std::unique_ptr<CString> copy(Copy(value));
    values.InsertAt(index, copy.get());
    copy.release();
  }
  static void Remove(KcStringVectorRes& values, int index) {
    delete values[index];
    values.RemoveAt(index);
  }
  static const CString* Blend(const CString* v0, const CString*, double) { return v0; }
};

// Extends the vector with zero items until it holds `size` entries.
template <class Ops, class Vector>
bool Reach(Vector& values, int size) {
  // A vector that is already long enough is left alone, not shortened. Entries added before a
  // failure stay.
  return Grows([&] {
    while (values.GetSize() < size) values.Add(Ops::Zero());
  });
}

template <class Vector, class Item>
bool ItemAt(const Vector& values, int index, Item* out) {
  // A null `out` makes this a plain test of whether the entry exists. For texts the result is the
  // vector's own pointer, usable only until that entry is replaced or removed.
  if (index < 0 || index >= values.GetSize()) return false;
  if (out != nullptr) *out = values[index];
  return true;
}

// The top default, or the bottom default when the vector stops short of it.
template <class Vector, class Item>
bool TopItem(const Vector& values, int top, Item* out) {
  // A continuous map with two break points has its top default at index 3; with only three values
  // stored, entry 0 is given instead.
  return ItemAt(values, top < values.GetSize() ? top : 0, out);
}

template <class Map>
KcValueMapRes* CloneOf(const Map& map) {
  // The copy constructors report a lack of memory by throwing; here that becomes null, which
  // callers of CloneMap have to check for. The caller owns the new map.
  try {
    return new Map(map);
  } catch (CMemoryException* e) {
    e->Delete();
    return nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

// ----------------------------------------------------------------- base

KcValueMapRes::KcValueMapRes(const KcValueMapRes& other)
    : KcExecRes(other), m_continuous(other.m_continuous) {
  if (!m_breakPoints.Copy(other.m_breakPoints)) AfxThrowMemoryException();
}

void KcValueMapRes::Copy(const KcValueMapRes& other) {
  KcExecRes::Copy(other);
  // The flag follows the break points, so a failure here leaves it as it was, though the KcExecRes
  // part has already been replaced.
  if (!m_breakPoints.Copy(other.m_breakPoints)) AfxThrowMemoryException();
  m_continuous = other.m_continuous;
}

CString KcValueMapRes::szGetKeMapType(int type) {
  switch (type) {
    case ColorMap: return "ColorMap";
    case ValueMap: return "ValueMap";
    case StringMap: return "StringMap";
    default: return "!!! error !!! Invalid KeMapType value";
  }
}

// The default constructors used here add no bottom default, unlike those that take a name, so a
// lookup finds nothing until a value is set or loaded. The caller owns the map.
KcValueMapRes* KcValueMapRes::CreateValueMap(int type) {
  switch (type) {
    case ColorMap: return new KcResColorValueMap;
    case ValueMap: return new KcResValueValueMap;
    case StringMap: return new KcResStringValueMap;
    default: return nullptr;
  }
}

void KcValueMapRes::StoreXML(KcXMLArchive& archive) const {
  KcExecRes::StoreXML(archive);
  archive.Store("mapType", szGetKeMapType());
  archive.Store("m_breakPoints", m_breakPoints);
  archive.Store("m_continuous", m_continuous);
}

bool KcValueMapRes::Evaluate(KcAxlContext* ctx, const KcFunctionDLP* args, KcFieldVariant* out) {
  double x = 0;
  // An argument that cannot be computed ends the call without a report from here. A number that
  // lands on no value is reported with that number, for instance above the last break point of a
  // continuous map that has no top default stored.
  if (!ComputeArgument(ctx, args, &x)) return false;
  if (MapValue(x, out)) return true;
  ReportArgument(ctx, IDS_ERR_INVALID_MAP_ARGUMENT, x);
  return false;
}

void KcValueMapRes::Serialize(CArchive& ar) {
  KcExecRes::Serialize(ar);
  if (ar.IsStoring()) {
    // The loading half reads in exactly this order, so a change to one half needs the same change
    // in the other.
    korvane::WriteArchiveWord(ar, kAxlStoredVersion);
    m_breakPoints.Serialize(ar);
    ar << static_cast<BYTE>(m_continuous ? 1 : 0);
    return;
  }
  korvane::ExpectArchiveVersion(ar, kAxlStoredVersion);
  m_breakPoints.Serialize(ar);
  BYTE flag = 0;
  ar >> flag;
  m_continuous = flag != 0;
}

void KcValueMapRes::SerializeValues(CArchive& ar, KcVectorRes& values) {
  if (ar.IsStoring())
    korvane::WriteArchiveWord(ar, kAxlStoredVersion);
  else
    korvane::ExpectArchiveVersion(ar, kAxlStoredVersion);
  values.Serialize(ar);
}

bool KcValueMapRes::GetBreakPointRange(double* low, double* high) const {
  const int count = GetBreakPointCount();
  if (count == 0) return false;
  // Ascending order is what lets the first and the last break point stand for the range. Without
  // break points both outputs stay untouched.
  if (low != nullptr) *low = m_breakPoints[0];
  if (high != nullptr) *high = m_breakPoints[count - 1];
  return true;
}

int KcValueMapRes::GetActiveIndex(double x) const {
  const int count = GetBreakPointCount();
  // Strictly above, so an x equal to a break point belongs to the stretch that starts there. With
  // 10 and 20, x = 5 gives 0, while x = 10 and x = 15 both give 1.
  for (int i = 0; i < count; ++i)
    if (m_breakPoints[i] > x) return i;
  // Without break points the index is 0 even in a continuous map, so every x gets the bottom
  // default.
  if (count == 0 || !m_continuous) return count;
  // The last break point keeps its own value and only a larger x reaches the top default: with 10
  // and 20, x = 20 gives 2 and x = 25 gives 3.
  return x == m_breakPoints[count - 1] ? count : count + 1;
}

double KcValueMapRes::BlendPosition(double x, int a) const {
  // Below the first break point, and from the last one on, there is no pair to blend between. Real
  // positions lie in 0 <= t < 1, so the sign alone tells the two cases apart.
  if (!m_continuous || a <= 0 || a >= GetBreakPointCount()) return -1;
  // b[a-1] <= x < b[a], so the span is never empty.
  return (x - m_breakPoints[a - 1]) / (m_breakPoints[a] - m_breakPoints[a - 1]);
}

int KcValueMapRes::InsertBreakPoint(double x) {
  const int count = GetBreakPointCount();
  int position = 0;
  while (position < count && m_breakPoints[position] < x) ++position;
  if (position < count && m_breakPoints[position] == x) return -1;
  // Running out of memory gives the same -1 as an equal break point, so the caller cannot tell
  // them apart.
  if (!Grows([&] { m_breakPoints.InsertAt(position, x); })) return -1;
  return position;
}

bool KcValueMapRes::SetBreakPointValue(int i, double x, bool push) {
  const int count = GetBreakPointCount();
  if (i < 0 || i >= count) return false;
  // Landing exactly on a neighbour is allowed in both modes. For 1, 2, 3, 4, moving index 1 to 3.5
  // without push is refused because of the 3; with push the result is 1, 3.5, 3.5, 4.
  if (!push) {
    if (i > 0 && m_breakPoints[i - 1] > x) return false;
    if (i + 1 < count && m_breakPoints[i + 1] < x) return false;
  } else {
    // Each loop may stop at the first neighbour that is not in the way, because the ascending
    // order puts the ones beyond it out of the way too.
    for (int below = i - 1; below >= 0 && m_breakPoints[below] > x; --below) m_breakPoints[below] = x;
    for (int above = i + 1; above < count && m_breakPoints[above] < x; ++above) m_breakPoints[above] = x;
  }
  m_breakPoints[i] = x;
  return true;
}

void KcValueMapRes::DistributeBreakPoints(double a, double b) {
  const int count = GetBreakPointCount();
  if (count == 0) return;
  // A single break point goes to the middle; the formula below would divide by zero.
  if (count == 1) {
    m_breakPoints[0] = (a + b) / 2;
    return;
  }
  const double low = a < b ? a : b;
  const double high = a < b ? b : a;
  // There is one gap fewer than break points, so the ends fall on low and high: five break points
  // between 10 and 0 become 0, 2.5, 5, 7.5 and 10.
  for (int i = 0; i < count; ++i) m_breakPoints[i] = low + (high - low) / (count - 1) * i;
}

template <class Ops, class Vector, class Item>
int KcValueMapRes::InsertValue(Vector& values, double x, Item value) {
  // With break points 10 and 20, inserting 15 gives position 1 and value index 2: the value of 20
  // moves up to index 3, and a top default behind it moves along.
  const int position = InsertBreakPoint(x);
  if (position < 0) return -1;
  const int index = GetValueIndex(position);
  // Padding comes first because the item can only go in at an index the vector already reaches; an
  // empty vector thus gets its bottom default before the first value. On failure the break point
  // is taken out again, so that the later values still match theirs.
  if (!Reach<Ops>(values, index) || !Grows([&] { Ops::Insert(values, index, value); })) {
    RemoveBreakPointAt(position);
    return -1;
  }
  return position;
}

template <class Ops, class Vector>
bool KcValueMapRes::RemoveValue(Vector& values, int i) {
  if (i < 0 || i >= GetBreakPointCount()) return false;
  RemoveBreakPointAt(i);
  // The value index depends on i alone, so it still holds after the break point has gone. Later
  // entries move down by one, and a top default lands on the new top index.
  if (GetValueIndex(i) < values.GetSize()) Ops::Remove(values, GetValueIndex(i));
  return true;
}

template <class Ops, class Vector, class Item>
bool KcValueMapRes::SetValueAt(Vector& values, int index, Item value) {
  // Reach creates the slot that Store then overwrites, and fills any gap before it with zero
  // items.
  if (index < 0 || !Reach<Ops>(values, index + 1)) return false;
  return Grows([&] { Ops::Store(values, index, value); });
}

template <class Ops, class Vector, class Item>
bool KcValueMapRes::MapItem(const Vector& values, double x, Item* out) const {
  // With continuous break points 10 and 20 and values 0, 100, 200, x = 15 gives index 1 and t =
  // 0.5, hence 150 from entries 1 and 2. For x = 25 the index is 3, which this vector does not
  // hold, so the lookup fails.
  const int a = GetActiveIndex(x);
  if (a < 0 || a >= values.GetSize()) return false;
  const double t = Ops::kBlends ? BlendPosition(x, a) : -1;
  if (t < 0) return ItemAt(values, a, out);
  // Blending needs the value of the upper break point too.
  if (a + 1 >= values.GetSize()) return false;
  if (out != nullptr) *out = Ops::Blend(values[a], values[a + 1], t);
  return true;
}

// ---------------------------------------------------------- colour map

KcResColorValueMap::KcResColorValueMap(const CString& name) : KcValueMapRes(name) { m_colors.Add(0); }

KcResColorValueMap::KcResColorValueMap(const KcResColorValueMap& other) : KcValueMapRes(other) {
  if (!m_colors.Copy(other.m_colors)) AfxThrowMemoryException();
}

void KcResColorValueMap::StoreXML(KcXMLArchive& archive) const {
  // The colour map writes everything inside an element of its own.
  struct Inner : KcXMLizer {
    explicit Inner(const KcResColorValueMap* map) : map(map) {}
    void StoreXML(KcXMLArchive& xml) const override {
      // The qualified call runs the base version; a virtual call would come back to the colour
      // map's own StoreXML and nest elements without end.
      map->KcValueMapRes::StoreXML(xml);
      xml.Store("m_colors", map->m_colors);
    }
    const KcResColorValueMap* map;
  } inner(this);
  archive.Store("colorMap", inner);
}

void KcResColorValueMap::Serialize(CArchive& ar) {
  KcValueMapRes::Serialize(ar);
  SerializeValues(ar, m_colors);
}

KcValueMapRes* KcResColorValueMap::CloneMap() const { return CloneOf(*this); }

bool KcResColorValueMap::MapValue(double x, KcFieldVariant* out) const {
  COLORREF color = 0;
  // The result goes through a local, so the variant is left alone when no value stands there.
  if (!MapValue(x, &color)) return false;
  if (out != nullptr) out->SetColor(color);
  return true;
}

bool KcResColorValueMap::MapValue(double x, COLORREF* out) const {
  return MapItem<ColorOps>(m_colors, x, out);
}

int KcResColorValueMap::InsertBreakPoint(double x, COLORREF value) {
  return InsertValue<ColorOps>(m_colors, x, value);
}

bool KcResColorValueMap::RemoveBreakPoint(int i) { return RemoveValue<ColorOps>(m_colors, i); }

bool KcResColorValueMap::SetColorValue(int i, COLORREF value) {
  return SetValueAt<ColorOps>(m_colors, GetValueIndex(i), value);
}

bool KcResColorValueMap::GetColorValue(int i, COLORREF* out) const {
  return ItemAt(m_colors, GetValueIndex(i), out);
}

void KcResColorValueMap::SetBottomDefaultColor(COLORREF value) {
  SetValueAt<ColorOps>(m_colors, GetBottomValueIndex(), value);
}

bool KcResColorValueMap::GetBottomDefaultColor(COLORREF* out) const {
  return ItemAt(m_colors, GetBottomValueIndex(), out);
}

void KcResColorValueMap::SetTopDefaultColor(COLORREF value) {
  // In a stepped map this index is the last break point's value, or the bottom default when there
  // are no break points, so that entry is what changes.
  SetValueAt<ColorOps>(m_colors, GetTopValueIndex(), value);
}

bool KcResColorValueMap::GetTopDefaultColor(COLORREF* out) const {
  return TopItem(m_colors, GetTopValueIndex(), out);
}

void KcResColorValueMap::SetContinuous(bool continuous) {
  // The flag has to be set first, because GetTopValueIndex counts one more entry in continuous
  // mode. The bottom colour is then stored as the top default only if none is there yet.
  StoreFlag(continuous);
  COLORREF bottom = 0;
  if (continuous && GetColorCount() <= GetTopValueIndex() && GetBottomDefaultColor(&bottom))
    SetTopDefaultColor(bottom);
}

bool KcResColorValueMap::Copy(const KcResColorValueMap& other) {
  if (this == &other) return true;
  // Both parts signal a lack of memory by throwing, which Grows turns into false. There is no way
  // back at that point: the base part may already hold the other map's data.
  return Grows([&] {
    KcValueMapRes::Copy(other);
    if (!m_colors.Copy(other.m_colors)) AfxThrowMemoryException();
  });
}

COLORREF KcResColorValueMap::BlendColors(COLORREF c0, COLORREF c1, double t) {
  // The ends are returned whole, including the top byte, which a real blend leaves at zero.
  if (t <= 0) return c0;
  if (t >= 1) return c1;
  auto channel = [t](COLORREF a, COLORREF b, int shift) {
    // Channels are blended apart so that none carries into the next: 10 and 21 at t = 0.5 give
    // 15.5, stored as 15.
    const double blended = (1 - t) * ((a >> shift) & 0xFF) + t * ((b >> shift) & 0xFF);
    return static_cast<COLORREF>(static_cast<int>(blended)) << shift;
  };
  return channel(c0, c1, 0) | channel(c0, c1, 8) | channel(c0, c1, 16);
}

// ----------------------------------------------------------- number map

KcResValueValueMap::KcResValueValueMap(const CString& name) : KcValueMapRes(name) { m_mapValues.Add(0.0); }

KcResValueValueMap::KcResValueValueMap(const KcResValueValueMap& other) : KcValueMapRes(other) {
  if (!m_mapValues.Copy(other.m_mapValues)) AfxThrowMemoryException();
}

void KcResValueValueMap::StoreXML(KcXMLArchive& archive) const {
  KcValueMapRes::StoreXML(archive);
  archive.Store("m_mapValues", m_mapValues);
}

void KcResValueValueMap::Serialize(CArchive& ar) {
  KcValueMapRes::Serialize(ar);
  SerializeValues(ar, m_mapValues);
}

KcValueMapRes* KcResValueValueMap::CloneMap() const { return CloneOf(*this); }

bool KcResValueValueMap::MapValue(double x, KcFieldVariant* out) const {
  double value = 0;
  if (!MapValue(x, &value)) return false;
  if (out != nullptr) out->SetFloat(value);
  return true;
}

bool KcResValueValueMap::MapValue(double x, double* out) const {
  return MapItem<ValueOps>(m_mapValues, x, out);
}

int KcResValueValueMap::InsertBreakPoint(double x, double value) {
  return InsertValue<ValueOps>(m_mapValues, x, value);
}

bool KcResValueValueMap::RemoveBreakPoint(int i) { return RemoveValue<ValueOps>(m_mapValues, i); }

bool KcResValueValueMap::SetMapValue(int i, double value) {
  return SetValueAt<ValueOps>(m_mapValues, GetValueIndex(i), value);
}

bool KcResValueValueMap::GetMapValue(int i, double* out) const {
  return ItemAt(m_mapValues, GetValueIndex(i), out);
}

void KcResValueValueMap::SetBottomDefaultValue(double value) {
  SetValueAt<ValueOps>(m_mapValues, GetBottomValueIndex(), value);
}

bool KcResValueValueMap::GetBottomDefaultValue(double* out) const {
  return ItemAt(m_mapValues, GetBottomValueIndex(), out);
}

void KcResValueValueMap::SetTopDefaultValue(double value) {
  SetValueAt<ValueOps>(m_mapValues, GetTopValueIndex(), value);
}

bool KcResValueValueMap::GetTopDefaultValue(double* out) const {
  return TopItem(m_mapValues, GetTopValueIndex(), out);
}

void KcResValueValueMap::SetContinuous(bool continuous) {
  // Switching on a map with break points 10 and 20 and values 1, 2, 3 appends a fourth value, 1,
  // so that x = 25 has a result. Switching off leaves that entry in the vector, where a stepped
  // lookup does not reach it.
  StoreFlag(continuous);
  double bottom = 0;
  if (continuous && GetValueCount() <= GetTopValueIndex() && GetBottomDefaultValue(&bottom))
    SetTopDefaultValue(bottom);
}

// ------------------------------------------------------------- text map

KcResStringValueMap::KcResStringValueMap(const CString& name) : KcValueMapRes(name) {
  // The null entry matters: a lookup that lands on it succeeds without a text, while one in an
  // empty vector fails.
  m_strings.Add(nullptr);
}

KcResStringValueMap::KcResStringValueMap(const KcResStringValueMap& other) : KcValueMapRes(other) {
  if (!m_strings.Copy(other.m_strings)) AfxThrowMemoryException();
}

void KcResStringValueMap::StoreXML(KcXMLArchive& archive) const {
  KcValueMapRes::StoreXML(archive);
  archive.Store("m_strings", m_strings);
}

void KcResStringValueMap::Serialize(CArchive& ar) {
  // The continuous flag read here counts for texts too. Such a map still steps between its texts,
  // but above the last break point it needs an entry at index n + 1.
  KcValueMapRes::Serialize(ar);
  SerializeValues(ar, m_strings);
}

KcValueMapRes* KcResStringValueMap::CloneMap() const { return CloneOf(*this); }

bool KcResStringValueMap::MapValue(double x, KcFieldVariant* out) const {
  const CString* text = nullptr;
  if (!MapValue(x, &text)) return false;
  // The variant gets a new copy, or null for an entry without text, and not the pointer to the
  // map's own text.
  if (out != nullptr) out->SetString(StringOps::Copy(text));
  return true;
}

bool KcResStringValueMap::MapValue(double x, const CString** out) const {
  return MapItem<StringOps>(m_strings, x, out);
}

int KcResStringValueMap::InsertBreakPoint(double x, const CString* value) {
  return InsertValue<StringOps>(m_strings, x, value);
}

bool KcResStringValueMap::RemoveBreakPoint(int i) { return RemoveValue<StringOps>(m_strings, i); }

bool KcResStringValueMap::SetMapValue(int i, const CString* value) {
  // The text is copied, so the caller keeps its own. A null value leaves an entry without text; it
  // does not remove the entry.
  return SetValueAt<StringOps>(m_strings, GetValueIndex(i), value);
}

bool KcResStringValueMap::GetMapValue(int i, const CString** out) const {
  return ItemAt(m_strings, GetValueIndex(i), out);
}

void KcResStringValueMap::SetBottomDefaultString(const CString* value) {
  SetValueAt<StringOps>(m_strings, GetBottomValueIndex(), value);
}

bool KcResStringValueMap::GetBottomDefaultString(const CString** out) const {
  return ItemAt(m_strings, GetBottomValueIndex(), out);
}

void KcResStringValueMap::SetTopDefaultString(const CString* value) {
  SetValueAt<StringOps>(m_strings, GetTopValueIndex(), value);
}

bool KcResStringValueMap::GetTopDefaultString(const CString** out) const {
  return TopItem(m_strings, GetTopValueIndex(), out);
}
