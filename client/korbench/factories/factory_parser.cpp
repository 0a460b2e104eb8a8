/*
 * Turns the texts that node-building factories write into property values, acting as the callback
 * site of the parser it owns. The constructor fills the name lists from the project and the bound
 * query; during a parse the parser comes back to ResolveName for names and to ReportError for
 * messages. The setters all go through SetValue, which finds the property's field type, parses the
 * text and stores the result. Columns and variables count only for texts parsed after they are
 * added, so add them before setting formulas. The free functions at the end read and compare
 * property texts without a parser.
 */
#include "client/korbench/factories/factory_parser.h"

#include "client/korbench/formula/formula_catalogue.h"
#include "client/korbench/formula/formula_name_resolver.h"
#include "client/korbench/props/property.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/query.h"
#include "client/korbench/nodes/shapes/control_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/module_state.h"
#include "platform/user/message_box.h"
#include "gpk/props/disp_id_array.h"
#include "gpk/props/field.h"
#include "gpk/props/property_info.h"
#include "gpk/props/property_path.h"
#include "resources/korbenchres/resource.h"

KcFactoryParser::KcFactoryParser(KcProjectDoc* document, KcDrawingNode* node)
    : m_document(document),
      m_columns(new KcColumnDLP),
      m_variables(new KcVariableDLP),
      m_parser(new KcFunctionParser) {
  // The parser calls back into this object, so it must not be used once the object is gone. The
  // name lists are already made when the site is handed over.
  m_parser->SetSite(this);
  m_parser->AddStandardConstants();
  m_parser->AddColorConstants();
  if (document != nullptr) AddVariables(*document->GetGlobalParameters());
  // A null node fails the cast just as a node of another kind does. The column list then stays
  // empty, which also turns off the unknown-column check in ResolveName.
  if (auto* link = dynamic_cast<KcQueryLinkNode*>(node)) {
    if (KcQuery* query = link->GetQuery()) {
      query->GetColumnNames(m_columns, false);
      m_columns->RemoveUnnamed();
    }
  }
}

KcFactoryParser::~KcFactoryParser() {
  // The lists and the parser are owned here; the document is only borrowed and must stay alive
  // while texts are parsed.
  delete m_columns;
  delete m_variables;
  delete m_parser;
}

bool KcFactoryParser::GetParseOptions(DWORD& options) {
  options = 1024;
  return true;
}

bool KcFactoryParser::ResolveName(const CString& name, KcResolvedObject& object, KeNameKind& kind) {
  KcFormulaNameResolver resolver(this, m_document, nullptr, m_columns, m_variables);
  // False is the resolver's own refusal. A name it merely does not know comes back as true with
  // NameUnresolved and goes on to the check below.
  if (!resolver.Resolve(name, object, kind)) return false;
  // A bound query's formulas name its columns: a plain name nothing knows
  // (neither a constant nor a function the parser may be about to call) is
  // a column the query does not return.
  if (kind == NameUnresolved && !m_columns->IsEmpty() && name.Find('.') < 0 && !m_parser->IsKnownName(name) &&
      KcFunctionLibraryMgr::GetInstance()->FindFunction(name, -1) == nullptr) {
    // With the columns Region and Sales, the plain name Slaes ends up here, while Orders.Slaes
    // passes as unresolved because of its dot.
    CString message;
    AfxFormatString1(message, IDS_FACTORY_UNKNOWN_COLUMN, name);
    ReportError(message);
    return false;
  }
  return true;
}

void KcFactoryParser::ReportError(const CString& text) {
  if (text.IsEmpty()) return;
  KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
}

void KcFactoryParser::AddColumns(const KcStringDLP& names) {
  for (POSITION position = names.GetHeadPosition(); position != nullptr;) {
    const CString* name = names.GetNext(position);
    if (name == nullptr) continue;
    auto* column = new KcColumn(*name, *name);
    m_columns->AddTail(column);
    // Gives up the reference from new; from here on the list is what keeps the column alive.
    column->Release();
  }
}

void KcFactoryParser::AddVariables(const KcVariableDLP& variables) {
  for (POSITION position = variables.GetHeadPosition(); position != nullptr;)
    m_variables->AddTail(variables.GetNext(position));
}

KcPropertyValue* KcFactoryParser::ParseText(const CString& text, KeFieldType fieldType, bool control) {
  return m_parser->ParsePropertyValue(CString(), text, fieldType, true, control);
}

int KcFactoryParser::GetPropertyType(KcPropertyBag* node, const KcProperty* property) {
  if (node == nullptr || property == nullptr || property->GetPath() == nullptr) return -1;
  // A nested property is looked up by its whole chain of ids in path order: a path of 12 then 3 is
  // searched as {12, 3}, not as 3 alone.
  KcDispIDArray ids;
  for (const KcPropertyPath* part = property->GetPath(); part != nullptr; part = part->GetNext())
    ids.Add(part->GetDispId());
  const KcPropertyInfo* info = node->FindPropertyInfoByPath(ids);
  return info != nullptr ? static_cast<int>(info->GetFieldType()) : -1;
}

// False does not mean that nothing changed. Without a field type, with an empty text or with no
// value the property is left as it was, but a text that does not parse is still stored, as an
// invalid value.
bool KcFactoryParser::SetValue(KcPropertyBag* node, KcProperty* property, const CString& text, bool formula) {
  const int fieldType = GetPropertyType(node, property);
  if (fieldType < 0 || text.IsEmpty()) return false;
  CString source = text;
  // The empty check above is what allows reading the first character. Total becomes =Total, and
  // =Total is not given a second sign.
  if (formula && source[0] != '=') source = "=" + source;
  KcPropertyValue* value =
      ParseText(source, static_cast<KeFieldType>(fieldType), dynamic_cast<KcControlNode*>(node) != nullptr);
  if (value == nullptr) return false;
  const bool valid = value->GetType() != PropertyInvalid;
  property->SetValue(value);
  return valid;
}

bool KcFactoryParser::SetPropertyFormula(KcPropertyBag* node, KcProperty* property, const CString& text) {
  return SetValue(node, property, text, true);
}

bool KcFactoryParser::SetPropertyFormulaById(KcPropertyBag* node, LONG id, const CString& text) {
  // The property may be created before the text is looked at, so it can remain on the node even
  // when SetValue then returns false.
  KcProperty* property = node != nullptr ? node->GetOrCreateProperty(id) : nullptr;
  return property != nullptr && SetValue(node, property, text, true);
}

bool KcFactoryParser::SetPropertyText(KcPropertyBag* node, KcProperty* property, const CString& text) {
  return SetValue(node, property, text, false);
}

bool KcFactoryParser::SetPropertyTextById(KcPropertyBag* node, LONG id, const CString& text) {
  KcProperty* property = node != nullptr ? node->GetOrCreateProperty(id) : nullptr;
  return property != nullptr && SetValue(node, property, text, false);
}

// ------------------------------------------------------ property texts

namespace {

// The text of the value the path of the description leads to, else of the
// default; false when the node does not describe it.
bool CurrentText(KcPropertyBag* node, KcPropertyInfo* info, CString& text) {
  text.Empty();
  if (node == nullptr || info == nullptr) return false;
  KcPropertyInfo* held = nullptr;
  // The path may lead into another bag. When held is set it is the description to use there, and
  // it comes with a reference that is released below; otherwise the given description serves.
  KcPropertyBag* holder = node->ResolvePath(info, &held);
  KcPropertyInfo* described = held != nullptr ? held : info;
  bool answered = holder != nullptr;
  if (answered) {
    // A stored value wins over the default. With neither, the text stays empty and the answer is
    // still true, because the node does describe the property.
    if (const KcPropertyValue* value = holder->GetPropertyValue(described))
      text = value->GetText();
    else if (const KcField* field = described->GetDefaultValue())
      field->GetValue(text);
  }
  // Released last, since described may be this same object.
  if (held != nullptr) held->Release();
  return answered;
}

}  // namespace

bool GetPropertyTextByInfo(KcPropertyBag* node, KcPropertyInfo* info, CString& text) {
  return CurrentText(node, info, text);
}

bool GetPropertyText(KcPropertyBag* node, LONG id, CString& text) {
  // Emptied here as well, because a null node never reaches CurrentText.
  text.Empty();
  return node != nullptr && CurrentText(node, node->FindPropertyInfo(id), text);
}

bool ApplyPropertyTextByInfo(KiPropertyTextEditor* editor, KcPropertyBag* node, KcPropertyInfo* info,
                             const CString& text) {
  CString current;
  if (!CurrentText(node, info, current)) return false;
  // Typing red over Red counts as no change, so the editor is not called and no edit is made.
  if (current.CompareNoCase(text) == 0) return true;
  // The editor's own result is dropped: true tells that the property is described, not that the
  // text was accepted.
  if (editor != nullptr) editor->ApplyText(info, text);
  return true;
}

bool ApplyPropertyText(KiPropertyTextEditor* editor, KcPropertyBag* node, LONG id, const CString& text) {
  return node != nullptr && ApplyPropertyTextByInfo(editor, node, node->FindPropertyInfo(id), text);
}
