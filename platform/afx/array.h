// CArray<TYPE, ARG_TYPE>: the class library's growable array.
//
// Growing past the allocation adds the grow-by count given to SetSize or, when
// none was given (0), max(4, min(1024, size / 8)) elements; the first allocation
// is exactly the size asked for. Elements are constructed and destroyed as the
// size changes and moved when the storage is reallocated. Failing memory raises
// CMemoryException. A derived class may hand an empty array storage of its own
// (UseOutsideStorage), which the array uses but never frees.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/afx/archive.h"
#include "platform/afx/object.h"

[[noreturn]] void AfxThrowMemoryException();

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
 public:
  CArray() = default;
  ~CArray() override { SetSize(0); }

  INT_PTR GetSize() const { return m_nSize; }
  INT_PTR GetCount() const { return m_nSize; }
  BOOL IsEmpty() const { return m_nSize == 0; }
  INT_PTR GetUpperBound() const { return m_nSize - 1; }

  // nGrowBy >= 0 sets the grow-by count for later growth (0: the default rule).
  void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1) {
    ASSERT(nNewSize >= 0);
    if (nGrowBy >= 0) m_nGrowBy = nGrowBy;
    if (nNewSize <= 0) {
      Reallocate(0, 0);
    } else if (m_pData == nullptr) {
      Reallocate(nNewSize, 0);
      ConstructRange(0, nNewSize);
    } else if (nNewSize <= m_nMaxSize) {
      if (nNewSize > m_nSize)
        ConstructRange(m_nSize, nNewSize);
      else
        std::destroy(m_pData + nNewSize, m_pData + m_nSize);
      m_nSize = nNewSize;
    } else {
      INT_PTR nGrow = m_nGrowBy;
      if (nGrow == 0) nGrow = m_nSize / 8 < 4 ? 4 : (m_nSize / 8 > 1024 ? 1024 : m_nSize / 8);
      const INT_PTR nOldSize = m_nSize;
      Reallocate(nNewSize > m_nMaxSize + nGrow ? nNewSize : m_nMaxSize + nGrow, nOldSize);
      ConstructRange(nOldSize, nNewSize);
    }
  }

  // Gives back the allocation beyond the size.
  void FreeExtra() {
    if (m_nSize != m_nMaxSize) Reallocate(m_nSize, m_nSize);
  }
  void RemoveAll() { SetSize(0); }

  const TYPE& GetAt(INT_PTR nIndex) const { return m_pData[CheckIndex(nIndex)]; }
  TYPE& GetAt(INT_PTR nIndex) { return m_pData[CheckIndex(nIndex)]; }
  void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_pData[CheckIndex(nIndex)] = newElement; }
  TYPE& ElementAt(INT_PTR nIndex) { return m_pData[CheckIndex(nIndex)]; }
  const TYPE& ElementAt(INT_PTR nIndex) const { return m_pData[CheckIndex(nIndex)]; }
  const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
  TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }

  const TYPE* GetData() const { return m_pData; }
  TYPE* GetData() { return m_pData; }

  // Stores at nIndex, growing the array to nIndex + 1 when needed.
  void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement) {
    ASSERT(nIndex >= 0);
    if (nIndex >= m_nSize) {
      TYPE copy(newElement);  // the element may live in this array
      SetSize(nIndex + 1);
      m_pData[nIndex] = std::move(copy);
    } else {
      m_pData[nIndex] = newElement;
    }
  }
  INT_PTR Add(ARG_TYPE newElement) {
    const INT_PTR nIndex = m_nSize;
    SetAtGrow(nIndex, newElement);
    return nIndex;
  }
  // Appends the other array's elements; returns the index of the first one.
  INT_PTR Append(const CArray& src) {
    ASSERT(this != &src);
    const INT_PTR nOldSize = m_nSize;
    SetSize(m_nSize + src.m_nSize);
    std::copy(src.m_pData, src.m_pData + src.m_nSize, m_pData + nOldSize);
    return nOldSize;
  }
  void Copy(const CArray& src) {
    if (this == &src) return;
    SetSize(src.m_nSize);
    std::copy(src.m_pData, src.m_pData + src.m_nSize, m_pData);
  }

  // Inserts nCount copies of newElement before nIndex (at or past the end: the
  // array grows to nIndex + nCount).
  void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1) {
    ASSERT(nIndex >= 0 && nCount > 0);
    TYPE copy(newElement);
    const INT_PTR nOldSize = m_nSize;
    if (nIndex >= nOldSize) {
      SetSize(nIndex + nCount);
    } else {
      SetSize(nOldSize + nCount);
      std::move_backward(m_pData + nIndex, m_pData + nOldSize, m_pData + nOldSize + nCount);
    }
    std::fill(m_pData + nIndex, m_pData + nIndex + nCount, copy);
  }
  void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray) {
    ASSERT(pNewArray != this);
    if (pNewArray->m_nSize == 0) return;
    InsertAt(nStartIndex, pNewArray->m_pData[0], pNewArray->m_nSize);
    std::copy(pNewArray->m_pData, pNewArray->m_pData + pNewArray->m_nSize, m_pData + nStartIndex);
  }
  void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1) {
    ASSERT(nIndex >= 0 && nCount >= 0 && nIndex + nCount <= m_nSize);
    std::move(m_pData + nIndex + nCount, m_pData + m_nSize, m_pData + nIndex);
    std::destroy(m_pData + m_nSize - nCount, m_pData + m_nSize);
    m_nSize -= nCount;
  }

  // The count in the archive's count form, then the elements (see
  // SerializeElements in archive.h). Loading replaces the contents and grows
  // with the data actually read, so a damaged count cannot claim memory that the
  // archive does not hold.
  void Serialize(CArchive& ar) override;

 protected:
  INT_PTR GetAllocatedSize() const { return m_nMaxSize; }

  // Makes the empty array, which holds no storage yet, use nCount
  // value-initialised elements in pStorage, which the caller keeps alive as
  // long as the array uses it (until it is destroyed or moves its elements
  // into storage of its own, which growing past nCount does). The array never
  // frees it.
  void UseOutsideStorage(TYPE* pStorage, INT_PTR nCount) {
    ASSERT(m_pData == nullptr && m_nSize == 0 && nCount >= 0);
    if (nCount == 0) return;
    m_pData = pStorage;
    m_nMaxSize = nCount;
    m_bOutsideStorage = true;
    ConstructRange(0, nCount);
  }
  INT_PTR GetGrowBy() const { return m_nGrowBy; }

 private:
  INT_PTR CheckIndex(INT_PTR nIndex) const {
    ASSERT(nIndex >= 0 && nIndex < m_nSize);
    return nIndex;
  }

  // New elements are value-initialised: zero for numbers and pointers.
  void ConstructRange(INT_PTR nFrom, INT_PTR nTo) {
    std::uninitialized_value_construct(m_pData + nFrom, m_pData + nTo);
    m_nSize = nTo;
  }

  // New storage for nNewMax elements keeping the first nKeep (the rest are destroyed).
  void Reallocate(INT_PTR nNewMax, INT_PTR nKeep) {
    TYPE* pNewData = nullptr;
    if (nNewMax > 0) {
      if (static_cast<size_t>(nNewMax) > SIZE_MAX / sizeof(TYPE)) AfxThrowMemoryException();
      pNewData = static_cast<TYPE*>(
          ::operator new(nNewMax * sizeof(TYPE), std::align_val_t(alignof(TYPE)), std::nothrow));
      if (pNewData == nullptr) AfxThrowMemoryException();
      std::uninitialized_move(m_pData, m_pData + nKeep, pNewData);
    }
    std::destroy(m_pData, m_pData + m_nSize);
    if (m_pData != nullptr && !m_bOutsideStorage) ::operator delete(m_pData, std::align_val_t(alignof(TYPE)));
    m_bOutsideStorage = false;
    m_pData = pNewData;
    m_nSize = nKeep;
    m_nMaxSize = nNewMax;
  }

  TYPE* m_pData = nullptr;
  INT_PTR m_nSize = 0;
  INT_PTR m_nMaxSize = 0;
  INT_PTR m_nGrowBy = 0;
  // Whether m_pData is the caller's (UseOutsideStorage).
  bool m_bOutsideStorage = false;
};

// Writes or reads nCount elements. Numbers and other plain structures are stored
// as their little-endian bytes; CString in the archive's string form; CObject
// pointers with their class records. Other types provide an overload.
template <class TYPE>
void SerializeElements(CArchive& ar, TYPE* pElements, INT_PTR nCount) {
  static_assert(std::is_trivially_copyable_v<TYPE>, "provide SerializeElements for this type");
  static_assert(!std::is_same_v<TYPE, long> && !std::is_same_v<TYPE, unsigned long>,
                "records hold fixed-width integers, never long");
  if (ar.IsStoring())
    ar.Write(pElements, static_cast<UINT>(nCount * sizeof(TYPE)));
  else
    ar.EnsureRead(pElements, static_cast<UINT>(nCount * sizeof(TYPE)));
}

inline void SerializeElements(CArchive& ar, CString* pElements, INT_PTR nCount) {
  for (INT_PTR i = 0; i < nCount; ++i) {
    if (ar.IsStoring())
      ar << pElements[i];
    else
      ar >> pElements[i];
  }
}

inline void SerializeElements(CArchive& ar, CObject** pElements, INT_PTR nCount) {
  for (INT_PTR i = 0; i < nCount; ++i) {
    if (ar.IsStoring())
      ar << pElements[i];
    else
      ar >> pElements[i];
  }
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD_PTR>(m_nSize));
    SerializeElements(ar, m_pData, m_nSize);
    return;
  }
  const INT_PTR nCount = static_cast<INT_PTR>(ar.ReadCount());
  SetSize(0);
  // Grow by at most the amount already read (at least 1024 elements), so that
  // a count larger than the data ends at the archive's end-of-file exception.
  for (INT_PTR nLoaded = 0; nLoaded < nCount;) {
    const INT_PTR nChunk = std::min(nCount - nLoaded, std::max<INT_PTR>(nLoaded, 1024));
    SetSize(nLoaded + nChunk);
    SerializeElements(ar, m_pData + nLoaded, nChunk);
    nLoaded += nChunk;
  }
}
