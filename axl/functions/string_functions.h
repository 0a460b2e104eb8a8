// The expression family of texts: its base, its kind numbers and the
// kinds it shares with the other families (shared_kinds.h).
#pragma once

#include <memory>

#include "axl/functions/shared_kinds.h"
#include "gpk/props/num_fmt.h"

class KcFieldVariant;
class KcLftn;
class KcMftn;
class KcNftn;
class KcNumFmt;
class KcPftn;
class KcVftn;

class KcSftn : public TFtnFamily<KcSftn, CString> {
 public:
  enum KeSftnType : int {
    Constant = 2000,
    Lookup = 2001,
    NumToStr = 2002,
    BoolToStr = 2003,
    PntToStr = 2004,
    PntsToStr = 2005,
    Conditional = 2006,
    Concatenate = 2007,
    FormatNum = 2008,
    StockImage = 2009,
    VariantToStr = 2010,
    AddIn = 2011,
    PolySetToStr = 2012,
    StringListToStr = 2013,
  };
  using KeType = KeSftnType;
  static constexpr KeDataType kDataType = StringFunction;
  static constexpr KePropertyType kPropertyType = PropertyText;
  static constexpr KeFieldType kFieldType = SFString;
  static constexpr WORD kFamilyVersion = 0x0100;

  virtual KeType GetType() const = 0;

  // The kind's name, or the family's error text.
  static CString szGetType(int kind);
  using TFtnFamily::szGetType;

  // The family's rules for the shared kinds (shared_kinds.h); the rule
  // functions are TFtnFamily's, defined for this family in its source.
  static constexpr bool kLookupEvaluatesDirectly = true;
  static constexpr bool kReportsCastError = true;

  // A new default node of the kind, or null for a kind without a class.
  static KcSftn* CreateObject(int kind);

 protected:
  KcSftn() = default;
};

// A member of this family: the 16-bit kind (-1 for none) and the record.
// Reading an unknown kind raises the user exception; a node whose record
// fails is deleted and the pointer left null.
CArchive& operator<<(CArchive& ar, const KcSftn* node);
CArchive& operator>>(CArchive& ar, KcSftn*& node);

// A constant text, which can be read and replaced.
class KcSftnConstant : public TFtnConstant<KcSftn, KcSftn::Constant> {
 public:
  using TFtnConstant::TFtnConstant;
  const CString& GetConstantValue() const { return GetValue(); }
  void SetConstantValue(const CString& text) { SetValue(text); }
  // Appends in place, so folding a run of constants costs their length.
  void AppendConstantValue(const CString& text) { MutableValue() += text; }
  KcSftn* Clone() const override { return new KcSftnConstant(*this); }
};
using KcSftnLookup = TFtnLookup<KcSftn, KcSftn::Lookup>;
using KcSftnConditional = TFtnConditional<KcSftn, KcSftn::Conditional>;
using KcSftnAddIn = TFtnAddIn<KcSftn, KcSftn::AddIn>;
using KcSftnVariantToStr = TFtnFromVariant<KcSftn, KcSftn::VariantToStr>;

// A list of string nodes; the node that holds it deletes the elements.
class KcSftnDLP : public TOwnedList<KcSftnDLP, KcSftn, WORD> {
 public:
  void StoreXML(KcXMLArchive& archive) const override;
};

typedef TPtrListIterator<KcSftn> KcSftnDLPiter;

// Instantiated once, in the family's source.
extern template class TFtnOneOperand<KcSftn, KcSftn::NumToStr, KcNftn>;
extern template class TFtnOneOperand<KcSftn, KcSftn::BoolToStr, KcBftn>;
extern template class TFtnOneOperand<KcSftn, KcSftn::PntToStr, KcPftn>;
extern template class TFtnOneOperand<KcSftn, KcSftn::PntsToStr, KcVftn>;
extern template class TFtnOneOperand<KcSftn, KcSftn::PolySetToStr, KcMftn>;
extern template class TFtnOneOperand<KcSftn, KcSftn::StringListToStr, KcLftn>;
extern template class TFtnOneOperand<KcSftn, KcSftn::StockImage, KcSftn>;

// A number as text: a whole number of the 32-bit range in decimal, any
// other in fixed notation with 15 decimals, trailing zeros and a trailing
// "." removed. The text is the same under every regional setting.
class KcSftnNumToStr : public TFtnOneOperand<KcSftn, KcSftn::NumToStr, KcNftn> {
 public:
  bool ComputesFromOperandsAlone() const override { return true; }
  using TFtnOneOperand::TFtnOneOperand;
  KcSftn* Clone() const override { return new KcSftnNumToStr(*this); }
  bool ComputeValue(KcAxlContext* ctx, CString* out, KeFieldType wanted) const override;
  CString* write() const override { return WriteCall("numtostr"); }
  static CString NumberText(double value);
};

// "True" or "False".
class KcSftnBoolToStr : public TFtnOneOperand<KcSftn, KcSftn::BoolToStr, KcBftn> {
 public:
  bool ComputesFromOperandsAlone() const override { return true; }
  using TFtnOneOperand::TFtnOneOperand;
  KcSftn* Clone() const override { return new KcSftnBoolToStr(*this); }
  bool ComputeValue(KcAxlContext* ctx, CString* out, KeFieldType wanted) const override;
  CString* write() const override { return WriteCall("booltostr"); }
};

// "(x,y)" in the English data locale.
class KcSftnPntToStr : public TFtnOneOperand<KcSftn, KcSftn::PntToStr, KcPftn> {
 public:
  bool ComputesFromOperandsAlone() const override { return true; }
  using TFtnOneOperand::TFtnOneOperand;
  KcSftn* Clone() const override { return new KcSftnPntToStr(*this); }
  bool ComputeValue(KcAxlContext* ctx, CString* out, KeFieldType wanted) const override;
  CString* write() const override { return WriteCall("pnttostr"); }
};

class KcSftnPntsToStr : public TFtnOneOperand<KcSftn, KcSftn::PntsToStr, KcVftn> {
 public:
  using TFtnOneOperand::TFtnOneOperand;
  KcSftn* Clone() const override { return new KcSftnPntsToStr(*this); }
  bool ComputeValue(KcAxlContext* ctx, CString* out, KeFieldType wanted) const override;
  CString* write() const override { return WriteCall("pntstostr"); }
};

class KcSftnPolySetToStr : public TFtnOneOperand<KcSftn, KcSftn::PolySetToStr, KcMftn> {
 public:
  using TFtnOneOperand::TFtnOneOperand;
  KcSftn* Clone() const override { return new KcSftnPolySetToStr(*this); }
  bool ComputeValue(KcAxlContext* ctx, CString* out, KeFieldType wanted) const override;
  CString* write() const override { return WriteCall("polysettostr"); }
};

class KcSftnStringListToStr : public TFtnOneOperand<KcSftn, KcSftn::StringListToStr, KcLftn> {
 public:
  using TFtnOneOperand::TFtnOneOperand;
  KcSftn* Clone() const override { return new KcSftnStringListToStr(*this); }
  bool ComputeValue(KcAxlContext* ctx, CString* out, KeFieldType wanted) const override;
  CString* write() const override { return WriteCall("textsettostr"); }
};

// The stock-data path of a stock image named by the text.
class KcSftnStockImage : public TFtnOneOperand<KcSftn, KcSftn::StockImage, KcSftn> {
 public:
  using TFtnOneOperand::TFtnOneOperand;
  KcSftn* Clone() const override { return new KcSftnStockImage(*this); }
  bool ComputeValue(KcAxlContext* ctx, CString* out, KeFieldType wanted) const override;
  CString* write() const override { return WriteCall("stockimage"); }
};

// Two texts joined.
class KcSftnConcatenate : public KcSftn {
 public:
  bool ComputesFromOperandsAlone() const override { return true; }
  KcSftnConcatenate() = default;
  // Adopts both.
  KcSftnConcatenate(KcSftn* first, KcSftn* second) : m_first(first), m_second(second) {}
  KcSftnConcatenate(const KcSftnConcatenate& other);
  ~KcSftnConcatenate() override;

  const KcSftn* GetString1() const { return m_first; }
  const KcSftn* GetString2() const { return m_second; }
  void StoreXML(KcXMLArchive& archive) const override;
  KeType GetType() const override { return Concatenate; }
  KcSftn* Clone() const override { return new KcSftnConcatenate(*this); }
  bool ContainsLookupFunction() const override;
  bool IsConstant() const override;
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;
  bool ComputeValue(KcAxlContext* ctx, CString* out, KeFieldType wanted) const override;
  CString* write() const override;

 private:
  KcSftn* m_first = nullptr;
  KcSftn* m_second = nullptr;
};

// A number formatted by a number template. The parsed template is kept until
// the template text changes, so a template that does not parse is reported
// once; an unusable template gives "ERR".
class KcSftnFormatNum : public KcSftn {
 public:
  KcSftnFormatNum() = default;
  // Adopts both.
  KcSftnFormatNum(KcSftn* format, KcNftn* number) : m_format(format), m_number(number) {}
  // The cache starts empty.
  KcSftnFormatNum(const KcSftnFormatNum& other);
  ~KcSftnFormatNum() override;

  const KcSftn* GetFormat() const { return m_format; }
  const KcNftn* GetNumber() const { return m_number; }
  void StoreXML(KcXMLArchive& archive) const override;
  KeType GetType() const override { return FormatNum; }
  KcSftn* Clone() const override { return new KcSftnFormatNum(*this); }
  bool ContainsLookupFunction() const override;
  bool IsConstant() const override;
  // The number-format visit, the family's visit, then the operands.
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;
  bool ComputeValue(KcAxlContext* ctx, CString* out, KeFieldType wanted) const override;
  CString* write() const override;

 private:
  KcSftn* m_format = nullptr;
  KcNftn* m_number = nullptr;
  mutable bool m_parsed = false;
  mutable bool m_textCached = false;
  mutable CString m_cachedText;
  mutable std::unique_ptr<KcNumFmt> m_template;
};
