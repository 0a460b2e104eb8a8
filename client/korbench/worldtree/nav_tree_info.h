// The layout of a project's navigation-structure view: one record
// (KcNavItemInfo) per element whose box the designer moved, identified by
// the path of named world objects from a scene down to the element, with
// the stored offset (inches) and the navigation items showing it now. The
// project's workspace keeps the list (KcNavTreeInfo) and stores it in the
// workspace file.
//
// Records: layout WORD 0x100, DWORD count, the records; record WORD 0x100,
// DWORD step count, the steps, the offset as a KcWPoint record; step WORD
// 0x100 and the step's current name (the bound object's, else the kept
// one), so a scene renamed while the project was open keeps its layout. A version other than 0x100 shows 15226 and ends the load;
// records read before stay.
#pragma once

#include <string>
#include <unordered_map>

#include "client/korbench/props/property_bag.h"
#include "datapak/ptr_list.h"
#include "gpk/canvas/world_geometry.h"

class KcNavItem;
class KcProjectDoc;

class KcNavItemInfo {
 public:
  static constexpr WORD kRecordVersion = 0x100;

  // One step of the path: a kept name and the object it is bound to.
  class KcNavPathItem {
   public:
    KcNavPathItem() = default;
    // Binds the object (a reference) and keeps its current name.
    explicit KcNavPathItem(KcPropertyBag* object);
    // Keeps the other's current name and binds its object.
    KcNavPathItem(const KcNavPathItem& other);
    KcNavPathItem& operator=(const KcNavPathItem&) = delete;
    virtual ~KcNavPathItem();

    // The bound object's current name, else the kept name.
    CString GetName() const;
    KcPropertyBag* GetObject() const { return m_object; }
    // The kept name stays.
    void SetObject(KcPropertyBag* object);
    void Serialize(CArchive& ar);

   private:
    CString m_name;
    KcPropertyBag* m_object = nullptr;
  };

  KcNavItemInfo();
  explicit KcNavItemInfo(const KcPropertyBagDLP& path);
  KcNavItemInfo(const KcNavItemInfo& other);
  KcNavItemInfo& operator=(const KcNavItemInfo&) = delete;

  ULONG AddRef() { return ++m_refCount; }
  ULONG Release();

  // One bound step per object, in order.
  void SetPath(const KcPropertyBagDLP* path);
  // The other's offset and copies of its steps.
  void CopyFrom(const KcNavItemInfo& other);
  // The steps' current names joined with ".".
  CString GetPathString() const;
  // Calls `visit` with each step's current name, in order.
  template <class Visit>
  void ForEachStepName(Visit visit) const {
    for (POSITION position = m_path.GetHeadPosition(); position != nullptr;) visit(m_path.GetNext(position)->GetName());
  }
  // Binds each step to the project's object of its name: the first to a
  // top-level scene, each later one to a child of the object before. False
  // at the first name not found (the steps before keep their new bindings).
  bool ResolvePath(KcProjectDoc* document);
  // True when every step is bound; the objects go into the list (a
  // reference each) when one is given.
  bool GetPathObjects(KcPropertyBagDLP* objects) const;
  void AddItem(KcNavItem* item) { m_items->AddTail(item); }
  void RemoveItem(KcNavItem* item) { m_items->Remove(item); }
  int GetStepCount() const { return static_cast<int>(m_path.GetCount()); }
  const KcWPoint& GetOffset() const { return m_offset; }
  void SetOffset(const KcWPoint& offset) { m_offset = offset; }
  // The record takes the item's offset; every other item showing the
  // record moves to it (without storing again).
  void StoreOffset(KcNavItem* item);
  const TPtrList<KcNavItem>& GetItems() const { return *m_items; }
  // Loading appends the steps unbound.
  void Serialize(CArchive& ar);

 protected:
  virtual ~KcNavItemInfo();

 private:
  void DeletePath();

  ULONG m_refCount = 1;
  TPtrList<KcNavPathItem> m_path;
  KcWPoint m_offset;
  TPtrList<KcNavItem>* m_items;
};

class KcNavTreeInfo {
 public:
  static constexpr WORD kLayoutVersion = 0x100;

  // While a batch lives, FindItemInfo answers from an index of the records'
  // path strings, made at its first lookup, instead of building every
  // record's path string for every lookup (a chart of n items made n
  // records and n² path strings). The index holds the records of at most
  // so many steps and grows when a lookup needs longer ones: a path string
  // of d dots can only be a record's of at most d + 1 steps, so a build
  // that looks up scenes alone reads only the scenes' records. The names a path string reads belong to
  // live objects that a rename changes without telling the records, so the
  // index lives only as long as the outermost batch: batches span the
  // chart's building, which renames nothing, and a lookup after a rename
  // reads the current names again. Batches nest.
  class KcLookupBatch {
   public:
    explicit KcLookupBatch(KcNavTreeInfo* layout);
    KcLookupBatch(const KcLookupBatch&) = delete;
    KcLookupBatch& operator=(const KcLookupBatch&) = delete;
    ~KcLookupBatch();

   private:
    KcNavTreeInfo* m_layout;
  };

  explicit KcNavTreeInfo(KcProjectDoc* document);
  KcNavTreeInfo(const KcNavTreeInfo&) = delete;
  KcNavTreeInfo& operator=(const KcNavTreeInfo&) = delete;
  virtual ~KcNavTreeInfo();

  void RemoveAll();
  // Loading appends the records read.
  void Serialize(CArchive& ar);
  // Removes every record whose path no longer resolves in the project.
  void DropUnresolved();
  // The first record whose path string is the objects' dotted path, case
  // ignored; no reference added. Null when none. In a batch, through the
  // index.
  KcNavItemInfo* FindItemInfo(const KcPropertyBagDLP& path) const;
  // A new record for the path, appended (the list's reference is the only
  // one); null after 12001 when memory runs out.
  KcNavItemInfo* CreateItemInfo(const KcPropertyBagDLP& path);
  const TRefPtrList<KcNavItemInfo>& GetRecords() const { return *m_records; }
  // The most steps of the records the batch's index has read so far (-1
  // without an index).
  int GetIndexedSteps() const { return m_indexedSteps; }
  KcProjectDoc* GetDocument() const { return m_document; }

 private:
  // The index's key of a path string: its lower-case form, equal for two
  // paths exactly when they compare equal with case ignored. Made from the
  // objects' names (the dotted path they make) or a record's steps, without
  // the joined string.
  static std::string IndexKey(const KcPropertyBagDLP& path);
  static std::string IndexKey(const KcNavItemInfo& record);
  // Appends the text's lower-case form.
  static void AppendIndexKey(std::string& key, const CString& text);
  void DropIndex();
  // Indexes the records of more than m_indexedSteps and at most `steps`
  // steps, keeping each key's first record in list order.
  void ExtendIndex(int steps) const;

  KcProjectDoc* m_document;
  TRefPtrList<KcNavItemInfo>* m_records;
  int m_batches = 0;
  // One record of the index: its place in the list and the record.
  struct IndexEntry {
    size_t place;
    KcNavItemInfo* record;
  };
  // In a batch, once a lookup made it: each key's first record among the
  // records of at most m_indexedSteps steps (-1: no index).
  mutable int m_indexedSteps = -1;
  mutable std::unordered_map<std::string, IndexEntry> m_index;
};
