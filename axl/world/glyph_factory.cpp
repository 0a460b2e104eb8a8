/*
 * Turns a glyph type number into a new graphic object, and moves that number to and from archives
 * and XML. Questions about events or properties are put to a throwaway glyph that is made without
 * a canvas, asked and released. When writing, operator<< goes through Store, which puts the
 * factory type ahead of the record; when reading, operator>> takes that type, has CreateFactory
 * make the empty factory and lets Serialize fill it in.
 */
#include "axl/world/glyph_factory.h"

#include <cstring>
#include <memory>

#include "axl/controls/option_group_obj.h"
#include "axl/functions/owned_list.h"
#include "axl/world/crosstab_obj.h"
#include "axl/world/table_obj.h"
#include "gpk/links/connection_point_obj.h"
#include "gpk/links/data_bar_obj.h"
#include "gpk/links/interval_obj.h"
#include "gpk/links/pie_slice_obj.h"
#include "gpk/links/table_cell_obj.h"
#include "gpk/objects/bounded_text_obj.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/objects/ellipse_obj.h"
#include "gpk/objects/line_obj.h"
#include "gpk/objects/marker_obj.h"
#include "gpk/objects/multi_poly_obj.h"
#include "gpk/objects/panel_obj.h"
#include "gpk/objects/picture_obj.h"
#include "gpk/objects/polygon_obj.h"
#include "gpk/objects/rectangle_obj.h"
#include "gpk/props/property_info.h"

namespace {

constexpr WORD kObjectFactoryVersion = 0x0100;

struct GlyphTypeName {
  int type;
  const char* name;
};

// Some numbers named here, such as 0, 8, 17 to 19 and 64 to 66, get no object from CreateGlyph.
// The numbers have gaps, so entries are found by type and not by position.
constexpr GlyphTypeName kTypeNames[] = {
    {0, "ArcObj"},           {1, "BoundedTextObj"},    {2, "EllipseObj"},        {3, "ImageObj"},
    {4, "PolygonObj"},       {5, "PolylineObj"},       {6, "RectangleObj"},      {7, "RoundRectObj"},
    {8, "TextObj"},          {9, "LineObj"},           {10, "StdPanelObj"},      {11, "CompositeObj"},
    {12, "OptionGroupObj"},  {13, "MultiPolygonObj"},  {14, "MultiPolylineObj"}, {17, "DateAxisObj"},
    {18, "LabelAxisObj"},    {19, "NumericAxisObj"},   {23, "SimpleConnPtObj"},  {24, "StraightCPObj"},
    {25, "RightAngleCPObj"}, {26, "SplineCPObj"},      {32, "VertValueBarObj"},  {33, "HorzValueBarObj"},
    {34, "VertLabelBarObj"}, {35, "HorzLabelBarObj"},  {36, "VertEventBandObj"}, {37, "HorzEventBandObj"},
    {38, "StockBarObj"},     {39, "CandleBarObj"},     {40, "MarkerObj"},        {41, "PieSliceObj"},
    {64, "StraightLink"},    {65, "RightAngleLink"},   {66, "SplineLink"},       {96, "TableCellObj"},
    {97, "TableRowObj"},     {98, "TableObj"},         {110, "CrosstabCellObj"}, {111, "CrosstabRowObj"},
    {112, "CrosstabObj"},
};

// The glyph types whose objects take a list of children.
bool IsCompositeType(int type) {
  switch (type) {
    case 11: case 12: case 96: case 97: case 98: case 110: case 111: case 112: return true;
    default: return false;
  }
}

// Asks a glyph made for the purpose; false when the factory makes none.
template <class Ask>
bool AskGlyph(KcGlyphFactory* factory, const Ask& ask) {
  KcGlyph* glyph = factory->CreateGlyph(nullptr);
  if (glyph == nullptr) return false;
  // The answer is copied out before the release, which may destroy the glyph.
  const bool answer = ask(glyph);
  glyph->Release();
  return answer;
}

}  // namespace

ULONG KcGlyphFactory::Release() {
  // The new count is kept in a local because OnFinalRelease deletes the object by default, after
  // which m_refCount can't be read. The decrement is atomic, so just one of several threads
  // letting go sees zero.
  const ULONG count = --m_refCount;
  if (count == 0) OnFinalRelease();
  return count;
}

bool KcGlyphFactory::GetEventDispIds(CDWordArray& dispIds) {
  return AskGlyph(this, [&](KcGlyph* glyph) { return glyph->GetEventDispIds(dispIds); });
}

bool KcGlyphFactory::GetEventName(LONG dispId, CString& name) {
  return AskGlyph(this, [&](KcGlyph* glyph) { return glyph->GetEventName(dispId, name); });
}

bool KcGlyphFactory::GetEventParams(LONG dispId, KcVariableDLP* params) {
  return AskGlyph(this, [&](KcGlyph* glyph) { return glyph->GetEventParams(dispId, params); });
}

KcGlyphFactory* KcGlyphFactory::CreateFactory(int factoryType) {
  // Types 1 and 2 have names in KeFactoryType but get null here, which operator>> turns into a
  // user exception.
  return factoryType == ObjectFactory ? new KcObjectFactory : nullptr;
}

KcObjectFactory* KcObjectFactory::Shared(KeGlyphType type) {
  // One factory per type number, made on first use and held for the
  // process; a type outside the table gets a factory of its own.
  constexpr int kTypes = CrosstabObj + 1;
  static std::atomic<KcObjectFactory*> shared[kTypes];
  const int index = static_cast<int>(type);
  if (index < 0 || index >= kTypes) return new KcObjectFactory(type);
  KcObjectFactory* factory = shared[index].load(std::memory_order_acquire);
  if (factory == nullptr) {
    auto* made = new KcObjectFactory(type);
    // Two threads may both find the slot empty and each make a factory. The exchange lets one in;
    // for the other it fails and loads the winner into factory, so the loser's own instance is
    // released and both return the same one.
    if (shared[index].compare_exchange_strong(factory, made, std::memory_order_acq_rel)) {
      factory = made;
    } else {
      made->Release();
    }
  }
  // The slot keeps the reference the factory was made with, and this one is the caller's. After
  // the first call for a type the count is 2, and the caller's matching release brings it back to
  // 1.
  factory->AddRef();
  return factory;
}

CString KcObjectFactory::szGetType(int type) {
  for (const GlyphTypeName& entry : kTypeNames)
    if (entry.type == type) return entry.name;
  return "!!! error !!! invalid KeGlyphType value";
}

// Numbers without a case, including the -1 of a default-made factory, give null, so callers test
// the result before they use it.
KcGlyph* KcObjectFactory::CreateGlyph(KcGraphicCanvas* canvas) {
  switch (static_cast<int>(m_glyphType)) {
    case 1: return new KcBoundedTextObj(canvas);
    case 2: return new KcEllipseObj(canvas);
    case 3: return new KcPictureObj(canvas);
    case 4: return new KcPolygonObj(canvas);
    case 5: return new KcPolylineObj(canvas);
    case 6: return new KcRectangleObj(canvas);
    case 7: return new KcRoundRectObj(canvas);
    case 9: return new KcLineObj(canvas);
    case 10: return new KcStdPanelObj(canvas);
    case 11: return new KcCompositeObj(canvas, nullptr);
    case 12: return new KcOptionGroupObj(canvas);
    case 13: return new KcMultiPolygonObj(canvas);
    case 14: return new KcMultiPolylineObj(canvas);
    case 23: return new KcSimpleConnPtObj(canvas);
    case 24: return new KcStraightCPObj(canvas);
    case 25: return new KcRightAngleCPObj(canvas);
    case 26: return new KcSplineCPObj(canvas);
    case 32: return new KcVertValueBarObj(canvas);
    case 33: return new KcHorzValueBarObj(canvas);
    case 34: return new KcVertLabelBarObj(canvas);
    case 35: return new KcHorzLabelBarObj(canvas);
    case 36: return new KcVertEventBandObj(canvas);
    case 37: return new KcHorzEventBandObj(canvas);
    case 38: return new KcStockBarObj(canvas);
    case 39: return new KcCandleBarObj(canvas);
    case 40: return new KcMarkerObj(canvas);
    case 41: return new KcPieSliceObj(canvas);
    case 96: return new KcTableCellObj(canvas);
    case 97: return new KcTableRowObj(canvas);
    case 98: return new KcTableObj(canvas);
    case 110: return new KcCrosstabCellObj(canvas);
    case 111: return new KcCrosstabRowObj(canvas);
    case 112: return new KcCrosstabObj(canvas);
    default: return nullptr;
  }
}

bool KcObjectFactory::SetChildObjects(KcGraphicObj* object, const KcGraphicObjDLP* children) {
  const int type = m_glyphType;
  if (IsCompositeType(type)) {
    auto* composite = dynamic_cast<KcCompositeObj*>(object);
    return composite != nullptr && composite->SetChildObjects(children);
  }
  if (type != StraightCPObj && type != RightAngleCPObj) return false;
  auto* point = dynamic_cast<KcConnectionPointObj*>(object);
  if (point == nullptr) return false;
  if (children == nullptr || children->IsEmpty()) return point->SetLinkLabel(nullptr);
  if (children->GetCount() == 1) return point->SetLinkLabel(children->GetHead());
  auto* parts = new KcGraphicObjDLP(*children);
  auto* label = new KcCompositeObj(point->GetCanvas(), parts);
  label->UpdateCompositeBox();
  const bool answer = point->SetLinkLabel(label);
  // Drops the reference from new; whether the label lives on depends on the point having taken one
  // of its own.
  label->Release();
  return answer;
}

// Handles the record without the leading factory type, which belongs to Store and operator>>. The
// glyph type travels as 32 bits whatever the size of the enum.
void KcObjectFactory::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kObjectFactoryVersion);
    ar << static_cast<int32_t>(m_glyphType);
    return;
  }
  korvane::ExpectArchiveVersion(ar, kObjectFactoryVersion);
  int32_t type = -1;
  ar >> type;
  m_glyphType = static_cast<KeGlyphType>(type);
}

void KcObjectFactory::StoreXML(KcXMLArchive& archive) const {
  archive.Store("glyphType", szGetType());
  // CreateGlyph is not const, hence the cast; it changes no field of the factory.
  KcGlyph* glyph = const_cast<KcObjectFactory*>(this)->CreateGlyph(nullptr);
  if (glyph == nullptr) return;
  KcPropertyInfoDLP properties;
  glyph->GetPropertyInfo(&properties);
  archive.Store("properties", properties);
  // Every event with its name, id and argument variables.
  struct Events : KcXMLizer {
    explicit Events(KcGlyph* glyph) : glyph(glyph) {}
    void StoreXML(KcXMLArchive& xml) const override {
      CDWordArray ids;
      if (!glyph->GetEventDispIds(ids)) return;
      for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        struct Event : KcXMLizer {
          Event(KcGlyph* glyph, LONG id) : glyph(glyph), id(id) {}
          void StoreXML(KcXMLArchive& out) const override {
            CString name;
            glyph->GetEventName(id, name);
            KcVariableDLP parameters;
            glyph->GetEventParams(id, &parameters);
            out.Store("name", name);
            out.Store("id", static_cast<DWORD>(id));
            out.Store("parameters", parameters);
          }
          KcGlyph* glyph;
          LONG id;
        } event(glyph, static_cast<LONG>(ids[i]));
        xml.Store("event", event);
      }
    }
    KcGlyph* glyph;
  } events(glyph);
  // Events and each Event borrow the glyph without a reference, so the glyph has to stay alive
  // until this call returns and is released after it.
  archive.Store("events", events);
  glyph->Release();
}

void KcGlyphFactory::Store(CArchive& ar) const {
  ar << static_cast<short>(GetFactoryType());
  const_cast<KcGlyphFactory*>(this)->Serialize(ar);
}

void KcObjectFactory::Store(CArchive& ar) const {
  // Packs the same bytes the base Store and Serialize would put out in three writes: factory type
  // at 0, version at 2, glyph type at 4. For glyph type 6 on a little-endian machine they are 00
  // 00 00 01 06 00 00 00. memcpy copies native byte order, so this layout and the one in Serialize
  // must change together.
  BYTE record[8];
  const auto type = static_cast<short>(ObjectFactory);
  const WORD version = kObjectFactoryVersion;
  const auto glyphType = static_cast<int32_t>(m_glyphType);
  std::memcpy(record, &type, 2);
  std::memcpy(record + 2, &version, 2);
  std::memcpy(record + 4, &glyphType, 4);
  ar.Write(record, sizeof record);
}

CArchive& operator<<(CArchive& ar, const KcGlyphFactory* factory) {
  if (factory == nullptr) {
    // Null is stored as -1 with no record after it, and operator>> reads that back as null.
    ar << static_cast<short>(KcGlyphFactory::NoFactory);
    return ar;
  }
  factory->Store(ar);
  return ar;
}

CArchive& operator>>(CArchive& ar, KcGlyphFactory*& factory) {
  // Cleared first so that an exception further down leaves the caller with null and not an old
  // pointer.
  factory = nullptr;
  short type = 0;
  ar >> type;
  if (type == KcGlyphFactory::NoFactory) return ar;
  // The holder releases the half-read factory if Serialize throws. Ownership passes to the caller
  // with read.release(), which gives up the pointer without touching the reference count.
  std::unique_ptr<KcGlyphFactory, void (*)(KcGlyphFactory*)> read(KcGlyphFactory::CreateFactory(type),
                                                                  [](KcGlyphFactory* f) {
                                                                    if (f != nullptr) f->Release();
                                                                  });
  if (read == nullptr) AfxThrowUserException();
  read->Serialize(ar);
  factory = read.release();
  return ar;
}
