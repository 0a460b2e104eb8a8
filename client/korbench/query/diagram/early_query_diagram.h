// The query diagram of the earlier designer: ingredients (ingredient.h)
// joined by connections whose ends are name references. Query
// records of versions 0x100 to 0x102 may carry one; the studio reads it only
// to recover the query's parameters from its parameter ingredients and then
// drops it (KcQuery::Serialize). Nothing writes these records any more; the
// writers exist for tests and the fuzz corpus.
//
// Records (the archive's encoding; another version or tag shows 15226 and
// raises the user exception):
//   marker          WORD 0xFFFF none, 0 a diagram follows
//   diagram         WORD 0x100, ingredient list, connection list, two
//                   ranges (KcWRange records)
//   connection list WORD 0x100, DWORD count, per connection WORD 0 and its
//                   record
//   connection      WORD 0x101, name, WORD kind, first end, second end
//                   (name references), text
#pragma once

#include "client/korbench/props/method_source.h"
#include "client/korbench/query/diagram/ingredient.h"
#include "gpk/canvas/world_range.h"
#include "platform/afx/cmd_target.h"

class KcQueryDiagram;
class KcQueryParamDLP;

class KcConnection : public CCmdTarget {
  DECLARE_DYNCREATE(KcConnection)
 public:
  static constexpr WORD kRecordVersion = 0x101;

  KcConnection();
  KcConnection(const KcConnection&) = delete;
  KcConnection& operator=(const KcConnection&) = delete;
  ~KcConnection() override;

  LONG AddRef() { return static_cast<LONG>(InternalAddRef()); }
  LONG Release() { return static_cast<LONG>(InternalRelease()); }

  // A new connection equal to this one (CopyFrom); null when that fails.
  virtual KcConnection* Clone() const;
  // The source's record read back into this one, and its unstored value;
  // false when the copy raised an exception.
  virtual bool CopyFrom(const KcConnection* source);
  void Serialize(CArchive& ar) override;

  const CString& GetName() const { return m_name; }
  void SetName(const CString& name) { m_name = name; }
  WORD GetKind() const { return m_kind; }
  const KcNameReference* GetSecondEnd() const { return m_secondEnd; }
  const CString& GetText() const { return m_text; }
  void SetOwner(KcQueryDiagram* owner) { m_owner = owner; }
  KcQueryDiagram* GetOwner() const { return m_owner; }

 private:
  CString m_name;
  WORD m_kind = 0;
  KcNameReference* m_firstEnd;
  KcNameReference* m_secondEnd;
  CString m_text;
  KcQueryDiagram* m_owner = nullptr;
  int32_t m_unstored[2] = {0, 0};
  int32_t m_copiedValue = 1;
};

// One reference on each connection.
class KcConnectionDLP : public TRefPtrList<KcConnection> {
 public:
  static constexpr WORD kListVersion = 0x100;

  // The first connection of that name (case kept), or null.
  KcConnection* FindByName(const CString& name) const;
  // Reading appends; each connection read is held by the list alone.
  void Serialize(CArchive& ar) override;
};

class KcQueryDiagram : public CObject {
  DECLARE_DYNCREATE(KcQueryDiagram)
 public:
  static constexpr WORD kRecordVersion = 0x100;

  KcQueryDiagram();
  KcQueryDiagram(const KcQueryDiagram&) = delete;
  KcQueryDiagram& operator=(const KcQueryDiagram&) = delete;

  LONG AddRef() { return ++m_refCount; }
  // Deletes the diagram at zero.
  LONG Release();
  // Every connection and ingredient loses its owner and the list's
  // reference; both ranges become 0 to 0.
  void RemoveAll();
  // One parameter per PARAMETER ingredient (any case), from its attributes
  // "variable", "type", "prompt", "hasDefault" and "defaultValue"; false
  // when one cannot be made (those made before stay in the list).
  bool GetParameters(KcQueryParamDLP* parameters) const;
  // Reading sets every ingredient's and connection's owner.
  void Serialize(CArchive& ar) override;

  KcConnectionDLP* GetConnections() const { return m_connections; }

 protected:
  ~KcQueryDiagram() override;

 private:
  LONG m_refCount = 1;
  KcIngredientDLP* m_ingredients;
  KcConnectionDLP* m_connections;
  KcWRange m_ranges[2];
  CObject* m_owner = nullptr;
};

// The optional earlier diagram of a query record: marker 0xFFFF gives null,
// 0 a diagram read from the record (one reference for the caller); any other
// marker shows 15226 and raises the user exception.
void ReadEarlyQueryDiagram(CArchive& ar, KcQueryDiagram** diagram);
