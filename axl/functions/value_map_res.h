// Value maps: the execution resources that turn a number into a colour, a
// number or a text through ascending break points b[0] .. b[n-1].
//
// Values v[0] .. v[m-1] sit beside the break points: v[0] is the bottom
// default (below b[0]), v[i+1] the value of break point i, and v[n+1] the
// top default of a continuous map (a stepped map gives v[n] at and above the
// last break point). A continuous colour or number map blends linearly
// between the values of neighbouring break points.
//
// Archive form (after the resource record): version 256, the break points
// as a number vector, one byte the continuous flag (any non-zero byte is
// true); then version 256 and the value vector of the concrete map.
#pragma once

#include "axl/functions/exec_res.h"

class KcValueMapRes : public KcExecRes {
 public:
  enum KeMapType : short { ColorMap = 0, ValueMap = 1, StringMap = 2 };

  // Then "mapType", "m_breakPoints" and "m_continuous".
  void StoreXML(KcXMLArchive& archive) const override;
  KcExecRes* Clone() const override { return CloneMap(); }
  KeResType GetResType() const override { return ValueMapRes; }
  // One number node; its value is mapped, 12022 when no value stands there.
  bool Evaluate(KcAxlContext* ctx, const KcFunctionDLP* args, KcFieldVariant* out) override;
  // The resource record, version 256, the break points and the flag;
  // concrete maps write their values after it.
  void Serialize(CArchive& ar) override;

  virtual KcValueMapRes* CloneMap() const = 0;
  virtual KeMapType GetMapType() const = 0;
  // The value for x into the variant (null only tests); false when the
  // active index holds no value.
  virtual bool MapValue(double x, KcFieldVariant* out) const = 0;
  // Spreads the break points evenly between the smaller and the larger end.
  virtual void DistributeBreakPoints(double a, double b);

  int GetBreakPointCount() const { return static_cast<int>(m_breakPoints.GetSize()); }
  bool GetBreakPoint(int i, double* out) const { return m_breakPoints.GetItem(i, out); }
  int FindBreakPoint(double x) const { return m_breakPoints.FindItem(x); }
  bool GetBreakPointRange(double* low, double* high) const;
  const KcFloatVectorRes& GetBreakPointVector() const { return m_breakPoints; }
  bool IsContinuous() const { return m_continuous; }
  // The first index whose break point is above x (n or n + 1 at the top).
  int GetActiveIndex(double x) const;
  static int GetValueIndex(int i) { return i + 1; }
  static int GetBottomValueIndex() { return 0; }
  int GetTopValueIndex() const { return GetBreakPointCount() + (m_continuous ? 1 : 0); }
  // Moves break point i; without push only between its neighbours, with
  // push the neighbours in the way move along.
  bool SetBreakPointValue(int i, double x, bool push);

  CString szGetKeMapType() const { return szGetKeMapType(GetMapType()); }
  static CString szGetKeMapType(int type);
  // A new empty map of the type; null for any other number.
  static KcValueMapRes* CreateValueMap(int type);

 protected:
  KcValueMapRes() = default;
  explicit KcValueMapRes(const CString& name) : KcExecRes(name) {}
  KcValueMapRes(const KcValueMapRes& other);
  // Inserts the break point in order; -1 for an equal one.
  int InsertBreakPoint(double x);
  void RemoveBreakPointAt(int i) { m_breakPoints.RemoveAt(i); }
  void Copy(const KcValueMapRes& other);
  void StoreFlag(bool continuous) { m_continuous = continuous; }
  // The concrete part: version 256 and the values.
  void SerializeValues(CArchive& ar, KcVectorRes& values);
  // The blend position of x for the active index a, or a negative number
  // when the value v[a] stands as it is.
  double BlendPosition(double x, int a) const;
  // The editing that the three kinds share over their value vectors (Ops
  // says how an item is made, stored and removed); defined beside them.
  template <class Ops, class Vector, class Item>
  int InsertValue(Vector& values, double x, Item value);
  template <class Ops, class Vector>
  bool RemoveValue(Vector& values, int i);
  template <class Ops, class Vector, class Item>
  bool SetValueAt(Vector& values, int index, Item value);
  template <class Ops, class Vector, class Item>
  bool MapItem(const Vector& values, double x, Item* out) const;

 private:
  KcFloatVectorRes m_breakPoints;
  bool m_continuous = false;
};

class KcResColorValueMap : public KcValueMapRes {
 public:
  KcResColorValueMap() = default;
  // No break points and a black bottom default.
  explicit KcResColorValueMap(const CString& name);
  KcResColorValueMap(const KcResColorValueMap& other);

  // Everything inside "colorMap", with "m_colors" last.
  void StoreXML(KcXMLArchive& archive) const override;
  KeFieldType GetReturnType() const override { return SFColor; }
  void Serialize(CArchive& ar) override;
  KcValueMapRes* CloneMap() const override;
  KeMapType GetMapType() const override { return ColorMap; }
  bool MapValue(double x, KcFieldVariant* out) const override;

  bool MapValue(double x, COLORREF* out) const;
  int InsertBreakPoint(double x, COLORREF value);
  bool RemoveBreakPoint(int i);
  bool SetColorValue(int i, COLORREF value);
  bool GetColorValue(int i, COLORREF* out) const;
  void SetBottomDefaultColor(COLORREF value);
  bool GetBottomDefaultColor(COLORREF* out) const;
  void SetTopDefaultColor(COLORREF value);
  bool GetTopDefaultColor(COLORREF* out) const;
  int GetColorCount() const { return static_cast<int>(m_colors.GetSize()); }
  void SetContinuous(bool continuous);
  // Takes the other map's name, break points, mode and colours; false
  // when memory runs out.
  bool Copy(const KcResColorValueMap& other);
  // Each channel (1 - t) c0 + t c1, truncated.
  static COLORREF BlendColors(COLORREF c0, COLORREF c1, double t);

 private:
  KcColorVectorRes m_colors;
};

class KcResValueValueMap : public KcValueMapRes {
 public:
  KcResValueValueMap() = default;
  // No break points and a bottom default of 0.
  explicit KcResValueValueMap(const CString& name);
  KcResValueValueMap(const KcResValueValueMap& other);

  // Then "m_mapValues".
  void StoreXML(KcXMLArchive& archive) const override;
  KeFieldType GetReturnType() const override { return SFFloat; }
  void Serialize(CArchive& ar) override;
  KcValueMapRes* CloneMap() const override;
  KeMapType GetMapType() const override { return ValueMap; }
  bool MapValue(double x, KcFieldVariant* out) const override;

  bool MapValue(double x, double* out) const;
  int InsertBreakPoint(double x, double value);
  bool RemoveBreakPoint(int i);
  bool SetMapValue(int i, double value);
  bool GetMapValue(int i, double* out) const;
  void SetBottomDefaultValue(double value);
  bool GetBottomDefaultValue(double* out) const;
  void SetTopDefaultValue(double value);
  bool GetTopDefaultValue(double* out) const;
  int GetValueCount() const { return static_cast<int>(m_mapValues.GetSize()); }
  void SetContinuous(bool continuous);

 private:
  KcFloatVectorRes m_mapValues;
};

// Texts never blend; an entry may hold no text (a null pointer).
class KcResStringValueMap : public KcValueMapRes {
 public:
  KcResStringValueMap() = default;
  // No break points and a bottom default without text.
  explicit KcResStringValueMap(const CString& name);
  KcResStringValueMap(const KcResStringValueMap& other);

  // Then "m_strings".
  void StoreXML(KcXMLArchive& archive) const override;
  KeFieldType GetReturnType() const override { return SFString; }
  void Serialize(CArchive& ar) override;
  KcValueMapRes* CloneMap() const override;
  KeMapType GetMapType() const override { return StringMap; }
  bool MapValue(double x, KcFieldVariant* out) const override;

  bool MapValue(double x, const CString** out) const;
  int InsertBreakPoint(double x, const CString* value);
  bool RemoveBreakPoint(int i);
  bool SetMapValue(int i, const CString* value);
  bool GetMapValue(int i, const CString** out) const;
  void SetBottomDefaultString(const CString* value);
  bool GetBottomDefaultString(const CString** out) const;
  void SetTopDefaultString(const CString* value);
  bool GetTopDefaultString(const CString** out) const;
  int GetStringCount() const { return static_cast<int>(m_strings.GetSize()); }

 private:
  KcStringVectorRes m_strings;
};
