// Fuzz entry point of the formula parser: the first byte picks the
// property's type, the second the parser's permissions; the rest is the
// typed text. The value made is evaluated when constant, written as text
// and stored.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "client/korbench/formula/calculation_context.h"
#include "client/korbench/formula/formula_parser.h"
#include "client/korbench/formula/formula_report.h"
#include "client/korbench/props/property_value.h"

namespace {

// Names are unresolved, except that "item" names an item (refused) and a
// name beginning with "#" is invalid.
class FuzzSite : public KcUnresolvedNamesSite {
 public:
  bool ResolveName(const CString& name, KcResolvedObject&, KeNameKind& kind) override {
    kind = name.CompareNoCase("item") == 0 ? NameItem : NameUnresolved;
    return !name.IsEmpty() && name[0] != '#';
  }
};

constexpr KeFieldType kFieldTypes[] = {SFFloat, SFInt,  SFColor,     SFPercentage, SFString, SFBool,
                                       SFVec2,  MFVec2, MFMultiPoly, MFString,     SFBlob};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const KeFieldType type = kFieldTypes[data[0] % (sizeof kFieldTypes / sizeof kFieldTypes[0])];
  const bool allowFormulas = (data[1] & 1) == 0;
  const bool allowQuery = (data[1] & 2) != 0;
  const CString text(std::string(reinterpret_cast<const char*>(data + 2), size - 2));
  FuzzSite site;
  KcFunctionParser parser;
  parser.SetSite(&site);
  parser.AddStandardConstants(KcDimension::inches);
  parser.AddColorConstants();
  std::unique_ptr<KcPropertyValue> value(parser.ParsePropertyValue("Value", text, type, allowFormulas, allowQuery));
  if (const KcFunction* root = value->GetFunction()) {
    CString written;
    root->Write(written);
    if (root->IsConstant()) {
      KcCalculationContext context;
      context.SetReportErrors(false);
      value->GetValueText(&context, written);
    }
  }
  CMemFile file;
  CArchive out(&file, CArchive::store);
  WritePropertyValue(out, value.get());
  out.Close();
  return 0;
}
