// The table behind every handle of the drawing layer. A handle value is a small
// integer: the slot index plus one in the low 20 bits and a reuse count above
// them, so that a handle kept after DeleteObject does not reach the object that
// later takes its slot.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/gdi/gdi_types.h"

namespace korvane::gdi {

// What a handle stands for. The drawing objects carry the numbers that
// GetObjectType answers; icons and image lists live in the same table.
enum class ObjectKind : DWORD {
  Pen = OBJ_PEN,
  Brush = OBJ_BRUSH,
  DeviceContext = OBJ_DC,
  Palette = OBJ_PAL,
  Font = OBJ_FONT,
  Bitmap = OBJ_BITMAP,
  Region = OBJ_REGION,
  MemoryDC = OBJ_MEMDC,
  ExtPen = OBJ_EXTPEN,
  MetafileDC = OBJ_ENHMETADC,
  EnhMetafile = OBJ_ENHMETAFILE,
  Metafile = OBJ_METAFILE,
  Icon = 0x100,
  ImageList = 0x101,
};

class GdiObject {
 public:
  explicit GdiObject(ObjectKind kind) : m_kind(kind) {}
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  virtual ~GdiObject() = default;

  ObjectKind Kind() const { return m_kind; }
  // The handle under which the table holds the object; 0 before it is entered.
  uintptr_t Handle() const { return m_handle; }
  // Stock objects are never deleted.
  bool IsStock() const { return m_stock; }

 protected:
  void SetKind(ObjectKind kind) { m_kind = kind; }

 private:
  friend class HandleTable;
  ObjectKind m_kind;
  uintptr_t m_handle = 0;
  bool m_stock = false;
};

class HandleTable {
 public:
  static HandleTable& Instance();

  // Enters the object and returns its new handle; 0 when the table is full.
  uintptr_t Add(std::shared_ptr<GdiObject> object, bool stock = false);
  std::shared_ptr<GdiObject> Find(uintptr_t handle) const;
  // Two handles in one visit of the table (a context and what it draws with);
  // null for each that is unknown.
  std::pair<std::shared_ptr<GdiObject>, std::shared_ptr<GdiObject>> FindPair(uintptr_t first,
                                                                             uintptr_t second) const;
  // Takes the object out of the table; null for an unknown handle.
  std::shared_ptr<GdiObject> Remove(uintptr_t handle);

 private:
  struct Slot {
    std::shared_ptr<GdiObject> object;
    uint32_t reuse = 0;
  };
  bool Decode(uintptr_t handle, size_t* index) const;

  mutable std::mutex m_mutex;
  std::vector<Slot> m_slots;
  std::vector<size_t> m_free;
};

inline uintptr_t HandleValue(const void* handle) { return reinterpret_cast<uintptr_t>(handle); }

// Whether an object of the table is a T. Types that own their kinds outright
// specialise this beside their class, so that the hot lookups (contexts,
// brushes, bitmaps, regions) read the kind stored with the object instead of
// searching the type at run time; others ask the run-time type.
template <class T>
struct KindCheck {
  static T* Cast(GdiObject* object) { return dynamic_cast<T*>(object); }
};

// The object behind a handle when it is of type T, else null.
template <class T>
std::shared_ptr<T> Lookup(const void* handle) {
  std::shared_ptr<GdiObject> object = HandleTable::Instance().Find(HandleValue(handle));
  T* typed = object ? KindCheck<T>::Cast(object.get()) : nullptr;
  // The found reference moves into the answer: no second count change.
  return typed != nullptr ? std::shared_ptr<T>(std::move(object), typed) : nullptr;
}

// The objects behind two handles when they are of types A and B, found in one
// visit of the table; each is null when its handle is unknown or of another kind.
template <class A, class B>
std::pair<std::shared_ptr<A>, std::shared_ptr<B>> LookupPair(const void* first, const void* second) {
  auto [a, b] = HandleTable::Instance().FindPair(HandleValue(first), HandleValue(second));
  A* typedA = a ? KindCheck<A>::Cast(a.get()) : nullptr;
  B* typedB = b ? KindCheck<B>::Cast(b.get()) : nullptr;
  return {typedA != nullptr ? std::shared_ptr<A>(std::move(a), typedA) : nullptr,
          typedB != nullptr ? std::shared_ptr<B>(std::move(b), typedB) : nullptr};
}

// Enters a new object and returns its handle in the handle type H.
template <class H>
H Register(std::shared_ptr<GdiObject> object) {
  return reinterpret_cast<H>(HandleTable::Instance().Add(std::move(object)));
}

}  // namespace korvane::gdi
