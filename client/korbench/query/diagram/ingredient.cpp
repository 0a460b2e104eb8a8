/*
 * Keeps one ingredient of a query diagram and reads or writes its record and that of the list. An
 * ingredient counts its references and owns its attribute list, which goes with it at the last
 * release. The kind text decides both the number GetKind gives and whether attributes survive a
 * read.
 */
#include "client/korbench/query/diagram/ingredient.h"

#include <iterator>

#include "client/korbench/query/diagram/tagged_ref_list.h"
#include "client/korbench/scene/scene_format_error.h"

namespace {

// The smallest ingredient entry: marker, version, empty name, two doubles,
// empty kind, the attribute list's version and count.
constexpr ULONGLONG kMinIngredientBytes = 2 + 2 + 1 + 16 + 1 + 6;

}  // namespace

KcIngredient::KcIngredient() : m_attributes(new KcAttributeDLP) {}

KcIngredient::KcIngredient(const CString& name, const CString& kind)
    : m_name(name), m_kind(kind), m_attributes(new KcAttributeDLP) {}

KcIngredient::~KcIngredient() {
  // The list holds plain pointers, so its attributes are deleted before the list object itself.
  m_attributes->DeleteAll();
  delete m_attributes;
}

LONG KcIngredient::Release() {
  const LONG count = --m_refCount;
  if (count == 0) delete this;
  return count;
}

int KcIngredient::GetKind() const {
  static const char* const kKinds[] = {"TABLE",     "FUNCTION", "JOIN", "QUERY",  "CONSTANT",
                                       "PARAMETER", "OR",       "ORDER", "FILTER", "OUTPUT"};
  // The index is the KeKind value, so the table must keep the enum's order: "filter" gives 8,
  // KindFilter.
  for (int kind = 0; kind < static_cast<int>(std::size(kKinds)); ++kind)
    if (m_kind.CompareNoCase(kKinds[kind]) == 0) return kind;
  return m_kind.CompareNoCase("GROUP") == 0 ? KindGroup : KindUnknown;
}

void KcIngredient::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kRecordVersion << m_name << m_position.x << m_position.y << m_kind;
    m_attributes->Serialize(ar);
    return;
  }
  SerializeSceneVersion(ar, kRecordVersion);
  korvane::ReadArchiveString(ar, m_name);
  ar >> m_position.x >> m_position.y;
  korvane::ReadArchiveString(ar, m_kind);
  m_attributes->Serialize(ar);
  // The attributes are read first even for this kind, so that the archive stands at the next
  // record.
  if (m_kind == "draw_graphic") m_attributes->DeleteAll();
}

void KcIngredientDLP::Serialize(CArchive& ar) {
  SerializeTaggedRefList<KcIngredient>(ar, *this, kListVersion, kMinIngredientBytes);
}
