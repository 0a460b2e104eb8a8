// The three caches of a canvas: dictionaries from hash name to cached brush,
// pen or font (canvas_objects.h), each holding one reference on every object
// it keeps. A request makes the object's hash name, returns the object under
// that name or makes, stores and returns a new one; the object returned
// carries one reference for the caller, who releases it when done. A request
// that cannot be met answers null and the caller draws without the object.
//
// FreeUnused drops the objects that only the cache still holds. The canvas
// trims a cache before a request once it holds 8 entries or more, and then
// not again until the cache has twice as many entries as the trim left, so
// a drawing pass that holds thousands of brushes does not walk them all at
// every request; the end of a pass rearms the trim at 8. The map's table of
// buckets does not grow by itself: a trim that leaves more entries than
// buckets gives it a table twice as large, so that a lookup stays short.
#pragma once

#include <algorithm>
#include <new>

#include "datapak/string_hash_dictionary.h"
#include "gpk/canvas/canvas_objects.h"
#include "platform/afx/exceptions.h"

// Why a cache could not make an object.
enum class KeCacheFailure { OutOfMemory, Refused, NoDeviceObject };

template <class T>
class TCanvasObjectCache : public TRefStringHashDictionary<T> {
 public:
  TCanvasObjectCache() : TRefStringHashDictionary<T>(10) {}

  // Collects the objects whose count is 1, then releases and removes each.
  void FreeUnused() {
    CStringArray unused;
    for (TRefPtrHashDictionaryIterator<T> it(this); !it.IsDone(); it.Next())
      if (it.CurrentValue() != nullptr && it.CurrentValue()->GetRefCount() == 1)
        unused.Add(it.CurrentKey());
    for (INT_PTR i = 0; i < unused.GetSize(); ++i) this->RemoveKey(unused[i]);
  }
  // FreeUnused once the cache holds as many entries as the trim threshold,
  // which then becomes twice what is left (at least 8).
  void TrimWhenFull() {
    if (this->GetCount() < m_trimAt) return;
    FreeUnused();
    m_trimAt = std::max<INT_PTR>(kFirstTrim, 2 * this->GetCount());
    if (this->GetCount() > static_cast<INT_PTR>(this->GetHashTableSize())) Rehash(2 * this->GetCount() + 1);
  }
  void RearmTrim() { m_trimAt = kFirstTrim; }

 protected:
  // The object under the name, else the one `make` creates. `make` may run
  // out of memory, raise another of the class library's exceptions or give
  // an object without a device object; then nothing is stored, `report` is
  // told why and the answer is null.
  template <class Make, class Report>
  T* LookupOrCreate(const CString& hashName, Make make, Report report) {
    T* object = nullptr;
    if (this->Lookup(hashName, object) && object != nullptr) {
      object->AddRef();
      return object;
    }
    try {
      object = make();
    } catch (CException* e) {
      const bool outOfMemory = e->IsKindOf(RUNTIME_CLASS(CMemoryException));
      e->Delete();
      report(outOfMemory ? KeCacheFailure::OutOfMemory : KeCacheFailure::Refused);
      return nullptr;
    } catch (const std::bad_alloc&) {
      report(KeCacheFailure::OutOfMemory);
      return nullptr;
    }
    if (object->m_hObject == nullptr) {
      report(KeCacheFailure::NoDeviceObject);
      object->Release();
      return nullptr;
    }
    this->SetAt(hashName, object);
    return object;
  }

 private:
  static constexpr INT_PTR kFirstTrim = 8;

  // The same entries over a table of about `buckets` buckets (the next
  // prime); the cache's references stay as they are.
  void Rehash(INT_PTR buckets) {
    CStringArray keys;
    CPtrArray values;
    for (TRefPtrHashDictionaryIterator<T> it(this); !it.IsDone(); it.Next()) {
      keys.Add(it.CurrentKey());
      values.Add(it.CurrentValue());
    }
    const auto prime = [](UINT n) {
      for (UINT d = 2; d * d <= n; ++d)
        if (n % d == 0) return false;
      return true;
    };
    UINT size = static_cast<UINT>(buckets);
    while (!prime(size)) ++size;
    this->CMapStringToPtr::RemoveAll();
    this->InitHashTable(size);
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) this->CMapStringToPtr::SetAt(keys[i], values[i]);
  }

  INT_PTR m_trimAt = kFirstTrim;
};

class KcCanvasBrushDLP : public TCanvasObjectCache<KcCanvasBrush> {
 public:
  KcCanvasBrush* GetHollowBrush();
  KcCanvasBrush* GetSolidBrush(COLORREF color);
  KcCanvasBrush* GetHatchBrush(int hatchStyle, COLORREF color);
  KcCanvasBrush* GetPatternBrush(CBitmap* bitmap);
};

class KcCanvasPenDLP : public TCanvasObjectCache<KcCanvasPen> {
 public:
  // Width in logical units.
  KcCanvasPen* GetPen(int style, int width, COLORREF color);
};

class KcCanvasFontDLP : public TCanvasObjectCache<KcCanvasFont> {
 public:
  KcCanvasFont* GetFont(const LOGFONT& logFont);
};

using KcCanvasBrushDLPiter = TRefPtrHashDictionaryIterator<KcCanvasBrush>;
using KcCanvasPenDLPiter = TRefPtrHashDictionaryIterator<KcCanvasPen>;
using KcCanvasFontDLPiter = TRefPtrHashDictionaryIterator<KcCanvasFont>;
