// Stock data: the named images that a world carries, so that fills, pictures,
// buttons and animations can use them without naming a file.
//
// KcStockData is the reference-counted base of every kind of stock datum; its
// one kind is the image (KcStockImage, gpk/objects/stock_image.h). A datum's
// name is unique within a world, compared without regard to case.
//
// Archive record of a datum: a 16-bit kind (-1 for no datum), then the
// datum's record, which begins with the common part: the version word 0x0100
// and the name in the archive's string form. Record of a list: the version
// word 0x0100, a 32-bit count, then that many datums. XML: the name under
// "m_name"; a list stores each datum under "stockData".
#pragma once

#include <atomic>

#include "datapak/ptr_list.h"
#include "datapak/xml_archive.h"
#include "platform/afx/afx.h"

class KcStockData : public KcXMLizer {
 public:
  enum KeType : int { image = 0 };

  void StoreXML(KcXMLArchive& archive) const override;
  // Renames the datum; true.
  virtual bool SetName(const CString& name);
  virtual KeType GetType() const = 0;
  // Writes or reads the common part; each kind calls it before its own part.
  // Reading a version other than 0x0100 raises the user exception.
  virtual void Serialize(CArchive& ar) = 0;
  virtual KcStockData* Clone() const = 0;
  // A new datum of the same name that shares what the datum holds (a
  // picture is never changed once made), for a copy that only reads it.
  virtual KcStockData* CloneSharing() const { return Clone(); }
  virtual ~KcStockData() = default;
  // Runs just before the datum deletes itself.
  virtual void OnFinalRelease() {}

  // The count is changed atomically: registrations come from any thread.
  ULONG AddRef();
  // Deletes the datum when the count reaches zero.
  ULONG Release();

  const CString& GetName() const { return m_name; }
  // Copies the name; true.
  bool Copy(const KcStockData& other);

  // A new empty datum of the kind, or null for a kind this library does not
  // make.
  static KcStockData* CreateObject(KeType type);

 protected:
  KcStockData() = default;
  explicit KcStockData(const CString& name) : m_name(name) {}
  // The copy has its own count of 1.
  KcStockData(const KcStockData& other) : KcXMLizer(other), m_name(other.m_name) {}
  KcStockData& operator=(const KcStockData&) = delete;

 private:
  CString m_name;
  std::atomic<LONG> m_refCount{1};
};

// Writes the datum's kind and record, or -1 for none.
CArchive& operator<<(CArchive& ar, const KcStockData* data);
// Reads one datum into a new object with one reference for the caller, or
// null for -1. An unknown kind raises the format exception (unknown format);
// a damaged record ends in the archive's exceptions and leaves nothing
// behind. An image whose record holds no picture reads as null.
CArchive& operator>>(CArchive& ar, KcStockData*& data);

// Stock data in order, one reference held on each.
class KcStockDataDLP : public TRefPtrList<KcStockData>, public KcXMLizer {
 public:
  KcStockDataDLP() = default;
  KcStockDataDLP(const KcStockDataDLP&) = default;
  KcStockDataDLP& operator=(const KcStockDataDLP&) = default;

  // The first datum whose name equals the name without regard to case, or
  // null; no reference is added.
  KcStockData* GetStockData(const CString& name) const;
  // Reading appends the datums read and skips the absent ones.
  void Serialize(CArchive& ar) override;
  void StoreXML(KcXMLArchive& archive) const override;
  // A new list of clones of every datum; raises the memory exception when a
  // datum cannot be cloned.
  KcStockDataDLP* Clone() const;
  // The same with datums that share their pictures (CloneSharing): what a
  // compiled world takes, so that compiling neither copies nor decodes them.
  KcStockDataDLP* CloneSharing() const;
};

using KcStockDataDLPiter = TRefPtrListIterator<KcStockData>;
