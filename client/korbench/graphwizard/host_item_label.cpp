/*
 * Puts the host's label on chart items. GetHostExtras finds the record that holds the label and
 * column names, and AddHostItemLabel builds the text node and passes it to SetHostLabel. That one
 * picks between a constant word and a formula, and SetHostFormula does the parsing for it with a
 * parser that shows no messages.
 */
#include "client/korbench/graphwizard/host_item_label.h"

#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/factories/graph_factory.h"
#include "client/korbench/factories/legend_factory.h"
#include "client/korbench/factories/shape_palette_factories.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/scene/drawing_level.h"
#include "resources/korbenchres/resource.h"

namespace {
namespace host_item_label {

// The host's label is parsed while a chart is imported, with nobody to
// answer a message: a label that does not parse stays as typed, invalid,
// for the designer to mend in the property sheet.
class KcQuietParser : public KcFactoryParser {
 public:
  using KcFactoryParser::KcFactoryParser;
  void ReportError(const CString&) override {}
};

}  // namespace host_item_label
}  // namespace

// The cast gives null when the last record is of another type, so callers must test the result
// even for a list that is not empty.
KcJovExtrasGraphOption* GetHostExtras(const KcGraphFactory& factory) {
  const KcGrWizOptionDLP& options = factory.GetOptions();
  return options.IsEmpty() ? nullptr : dynamic_cast<KcJovExtrasGraphOption*>(options.GetTail());
}

bool SetHostLabel(KcProjectDoc* document, KcTextNode* text, const KcJovExtrasGraphOption& extras,
                  const CString& labelText) {
  // The constant is set without "=" and never reaches the parser.
  if (labelText.IsEmpty()) {
    CString word;
    word.LoadString(IDS_LABEL_BAR_SLOT_LABEL);
    return text->SetTextValue(word);
  }
  // The text is set before parsing, so a formula that fails still shows as typed: "Name" shows as
  // "=Name", and "=Name" stays as it is.
  text->SetTextValue(labelText.Left(1) == "=" ? labelText : "=" + labelText);
  return SetHostFormula(document, text, 3, extras, labelText);
}

bool SetHostFormula(KcProjectDoc* document, KcPropertyBag* node, LONG id, const KcJovExtrasGraphOption& extras,
                    const CString& text) {
  // There is no query link to supply columns here, so the host's column names must be added before
  // the formula is parsed.
  host_item_label::KcQuietParser parser(document, nullptr);
  parser.AddColumns(extras.m_jovColumnNames);
  return parser.SetPropertyFormulaById(node, id, text.Left(1) == "=" ? text : "=" + text);
}

bool AddHostItemLabel(KcProjectDoc* document, KcDrawingLevel* items, const KcJovExtrasGraphOption& extras,
                      double height, double width) {
  // True means there was nothing to do, which keeps it apart from the false of a label that could
  // not be made.
  if (!extras.m_showLabel) return true;
  KcDrawingModel* model = GetDrawingModel();
  if (model == nullptr || items == nullptr) return false;
  // For a height of 4 the text is centred at 1 and is 2 high, so it covers 0 to 2, the upper half
  // of the item.
  TNodeRef<KcTextNode> text(
      KcBoundedTextNodeFactory::CreateTextNode(model->GetBoundedTextFactory(), 0, height * 0.25, {}));
  if (!text) return false;
  text->SetName(NumberedName(text->GetName(), 1));
  text->SetWidth(KcDimension(width));
  text->SetHeight(KcDimension(height * 0.5));
  // The result is dropped on purpose of the rule above: a label that does not parse is still added
  // to the items.
  SetHostLabel(document, text.Get(), extras, extras.m_labelText);
  text->SetFontSize(10);
  text->SetUnderline(false);
  text->SetHorzAlignment(2);
  return items->AddNode(text.Get());
}
