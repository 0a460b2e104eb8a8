// The frame of a kind with a fixed row of operands, each of its own family
// (a point of two numbers, a translation of vertices by two numbers ...):
// ownership, deep copies, constancy and lookups combined over the present
// operands, traversal (the family's visit, then each present operand in
// order), the record (kind version 256, then each operand as a member of its
// family, -1 for a missing one) and the XML form (each present operand as an
// element named by its function name). The kind computes itself and writes
// its text, usually with WriteCall.
#pragma once

#include <tuple>

#include "axl/functions/shared_kinds.h"

template <class Family, int Kind, class... Operands>
class TFtnOperands : public Family {
 public:
  using KeType = typename Family::KeType;

  TFtnOperands() = default;
  // Adopts every operand; any may be null.
  explicit TFtnOperands(Operands*... operands) : m_operands(operands...) {}
  TFtnOperands(const TFtnOperands& other);
  ~TFtnOperands() override;

  template <std::size_t I>
  const auto* GetOperand() const {
    return std::get<I>(m_operands);
  }
  template <std::size_t I>
  auto* GetOperand() {
    return std::get<I>(m_operands);
  }

  void StoreXML(KcXMLArchive& archive) const override;
  KeType GetType() const override { return static_cast<KeType>(Kind); }
  bool ContainsLookupFunction() const override;
  bool IsConstant() const override;
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;

 protected:
  // name "(" the operands' texts joined by ", " ")"; null when an operand is
  // missing or gives no text.
  CString* WriteCall(const char* name) const;

  std::tuple<Operands*...> m_operands{};
};

// The frame of a kind that holds an owned list of nodes of one family (the
// points of a polygon, the polygons of a set, the items of a text set):
// deep copies, constancy and lookups combined over the elements, traversal
// (the family's visit, then each element), the record (kind version 256,
// then the list's record) and the XML form (the element "args" holding one
// element per node).
template <class Family, int Kind, class List>
class TFtnNodeList : public Family {
 public:
  using KeType = typename Family::KeType;

  // An empty list.
  TFtnNodeList() : m_list(new List) {}
  // Adopts the list (null makes an empty one).
  explicit TFtnNodeList(List* list) : m_list(list != nullptr ? list : new List) {}
  // Copies the nodes; CMemoryException when memory runs out.
  TFtnNodeList(const TFtnNodeList& other);
  ~TFtnNodeList() override;

  const List* GetList() const { return m_list; }

  void StoreXML(KcXMLArchive& archive) const override;
  KeType GetType() const override { return static_cast<KeType>(Kind); }
  bool ContainsLookupFunction() const override;
  bool IsConstant() const override;
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;

 protected:
  // prefix, the elements' texts joined by the separator, suffix; null when an
  // element gives no text.
  CString* WriteJoined(const char* prefix, const char* separator, const char* suffix) const;

  List* m_list;
};
