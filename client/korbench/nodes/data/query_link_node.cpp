/*
 * Binds a scene node to a project query by name, shows the query's parameters as properties of the
 * link, and turns both into run-time statements. The link keeps a counted reference to the query
 * beside a stored copy of its name; the name outlives the reference, so a link can be read from an
 * archive first and bound once it is given a document. Parameter values live in the link's
 * properties and are matched to the query's parameters by name, both when descriptions are rebuilt
 * and when compiling. CompileFor settles the binding first, then adds the statement that creates
 * the query, then one statement per parameter. The free functions at the top let a holder node own
 * a link, pass its document and owner on to it, and list its parameters.
 */
#include "client/korbench/nodes/data/query_link_node.h"

#include <memory>
#include <new>

#include "axl/functions/string_functions.h"
#include "axl/stmts/data_stmts.h"
#include "axl/stmts/property_stmts.h"
#include "client/korbench/formula/formula_parser.h"
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/param_dependency.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/query/column.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/output_sink.h"
#include "datapak/data_locale.h"
#include "gpk/props/field.h"
#include "gpk/props/property_type.h"
#include "gpk/props/variable.h"
#include "platform/afx/exceptions.h"
#include "resources/korbenchres/resource.h"

namespace {

// The reader accepts exactly these values, so raising one makes records written with the former
// value unreadable unless SerializeLinkVersion learns to take both.
constexpr WORD kDataLinkVersion = 0x0100;
constexpr WORD kQueryLinkVersion = 0x0100;
constexpr DWORD kQueryLinkClass = 49;

// A link record's version word; another is refused without a message.
void SerializeLinkVersion(CArchive& ar, WORD version) {
  if (ar.IsStoring()) {
    ar << version;
  } else if (korvane::ReadArchiveWord(ar) != version) {
    AfxThrowUserException();
  }
}

// The query errors name the query or the parameter through "%s".
void ReportQueryError(UINT id, const CString& name) {
  CString format;
  format.LoadString(id);
  CString text;
  text.Format(format, LPCTSTR(name));
  korvane::studio::AddOutputMessage(text, OutputError);
}

// The run parameters of the query, owned by the caller's list.
class KcOwnedParams : public KcQueryParamDLP {
 public:
  // Frees the parameters on every way out of the methods that keep such a list on the stack, early
  // returns included. Pointers taken from the list must not outlive it.
  ~KcOwnedParams() override {
    while (!IsEmpty()) delete RemoveHead();
  }
};

// True for text that can only be a column reference: letters, digits, underscores, dots, double
// quotes and square brackets. A space, a parenthesis or a cast makes it an expression, and empty
// text is not plain either.
bool IsPlainColumn(const CString& text) {
  if (text.IsEmpty()) return false;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    // The cast matters: isalnum is undefined for negative values, which a signed char gives for
    // bytes above 127.
    if (!(isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '"' || c == '[' || c == ']'))
      return false;
  }
  return true;
}

}  // namespace

// The id under which a column is known at run time: its name if it has one, else the part after
// the last dot of a plain reference, else the whole text. Without a name, "t.price" gives "price",
// "sum(t.price)" stays whole because of its parentheses, and "t." stays whole because nothing
// follows the dot.
CString GetColumnId(const KcColumn* column) {
  if (!column->GetName().IsEmpty()) return column->GetName();
  const CString& text = column->GetColumn();
  if (IsPlainColumn(text)) {
    const int dot = text.ReverseFind('.');
    const CString name = dot >= 0 ? text.Mid(dot + 1) : text;
    if (!name.IsEmpty()) return name;
  }
  return text;
}

// ------------------------------------------------------------------ data link

void BindToSceneParameters(KcQueryLinkNode* link, KcDrawingLevel* level) {
  // A missing link, level or scene, or a scene that yields no parameters, leaves the link as it
  // was, without a message.
  KcDrawing* scene = level != nullptr ? level->GetDrawing() : nullptr;
  KcVariableDLP parameters;
  if (link != nullptr && scene != nullptr && scene->GetVisibleParameters(&parameters, nullptr))
    link->BindToParameters(parameters, nullptr);
}

// Replaces the link in a holder's slot and moves the reference count with it; a null link just
// empties the slot. The new link takes the holder's document, which for a query link also looks
// its query up.
void HoldDataLink(KcDataLinkNode*& slot, KcDataLinkNode* link, const KcDrawingNode* holder) {
  if (link != nullptr) {
    link->AddRef();
    link->SetDocument(holder->GetDocument());
    link->SetOwner(holder->GetOwner());
  }
  // Released only after the new link was referenced: when both are the same object, the other
  // order could destroy it before it is stored.
  if (slot != nullptr) slot->Release();
  slot = link;
}

bool AddDataLinkInterfaces(KcDataLinkNode* link, const CString& prefix, const KcDrawingNode* holder,
                           KcPropertyInterfaceDLP* interfaces) {
  // Having no link is not a failure, there is just nothing to add.
  if (link == nullptr) return true;
  // The cached descriptions go: the query's parameters may have changed.
  link->FreePropertyInfos();
  const CString name = holder->GetObjectName();
  // With prefix "Scene1" and a holder named "Form1" the parameters appear under "Scene1.Form1",
  // without a prefix under "Form1".
  return link->AddPropertyInterface(interfaces, prefix.IsEmpty() ? name : prefix + "." + name);
}

void KcDataLinkNode::Serialize(CArchive& ar) {
  KcLogicNode::Serialize(ar);
  SerializeLinkVersion(ar, kDataLinkVersion);
}

// ----------------------------------------------------------------- query link

KcQueryLinkNode::KcQueryLinkNode() { SetNameFromStringId(IDS_QUERY_LINK_NODE_NAME); }

// The copy shares the query and takes its own reference, which its destructor gives back.
KcQueryLinkNode::KcQueryLinkNode(const KcQueryLinkNode& other)
    : KcDataLinkNode(other), m_queryName(other.m_queryName), m_query(other.m_query) {
  if (m_query != nullptr) m_query->AddRef();
}

KcQueryLinkNode::~KcQueryLinkNode() {
  if (m_query != nullptr) m_query->Release();
}

void KcQueryLinkNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = kQueryLinkClass; }

void KcQueryLinkNode::Serialize(CArchive& ar) {
  KcDataLinkNode::Serialize(ar);
  if (ar.IsStoring()) {
    // Called for its side effect: it refreshes the stored name from the bound query, so that a
    // query renamed since the binding is written under its current name.
    GetQuery();
    ar << kQueryLinkVersion << m_queryName << m_spatialIndexColumn;
    return;
  }
  SerializeLinkVersion(ar, kQueryLinkVersion);
  korvane::ReadArchiveString(ar, m_queryName);
  korvane::ReadArchiveString(ar, m_spatialIndexColumn);
}

// The bound query's live name wins over the stored one, which may lag behind after a rename until
// GetQuery copies it.
CString KcQueryLinkNode::GetQueryName() const { return m_query != nullptr ? m_query->GetName() : m_queryName; }

KcQuery* KcQueryLinkNode::GetQuery() {
  if (m_query != nullptr) m_queryName = m_query->GetName();
  return m_query;
}

// Takes the new reference before dropping the old, so passing the query already bound is harmless.
// Passing null unbinds but keeps the stored name, which later lookups rely on. Returns whether a
// query is bound afterwards.
bool KcQueryLinkNode::SetQuery(KcQuery* query) {
  if (query != nullptr) {
    query->AddRef();
    m_queryName = query->GetName();
  }
  if (m_query != nullptr) m_query->Release();
  m_query = query;
  return m_query != nullptr;
}

void KcQueryLinkNode::SetQueryByName(const CString& name) {
  if (GetDocument() != nullptr) {
    // A bound query whose name differs only in case is kept, without a new lookup.
    if (m_query != nullptr && m_query->GetName().CompareNoCase(name) != 0) SetQuery(nullptr);
    if (m_query == nullptr) SetQuery(GetDocument()->FindQuery(name));
  } else {
    SetQuery(nullptr);
  }
  // Stored even when no query was found, so that SetDocument or CompileFor can still bind it
  // later. It comes last because SetQuery writes the query's own name here.
  m_queryName = name;
}

void KcQueryLinkNode::SetDocument(KcProjectDoc* document) {
  KcDataLinkNode::SetDocument(document);
  if (document != nullptr) {
    SetQuery(document->FindQuery(GetQueryName()));
  } else {
    // Saves the query's current name before the reference goes; without it a later document would
    // be searched for an outdated name.
    GetQuery();
    SetQuery(nullptr);
  }
}

bool KcQueryLinkNode::GetSpatialIndexColumn(CString& column) const {
  column = m_spatialIndexColumn;
  return !column.IsEmpty();
}

// An unbound link counts as valid; only a bound query that cannot give its SQL does not.
bool KcQueryLinkNode::IsQueryValid() {
  CString sql;
  return m_query == nullptr || m_query->GetSql(sql);
}

// Builds one description per run parameter, numbered from 1 in the query's order, so the number of
// a parameter changes when the query's parameters are reordered. Fails without a bound query or
// when its SQL or parameters cannot be had.
bool KcQueryLinkNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  CString sql;
  if (infos == nullptr || m_query == nullptr || !m_query->GetSql(sql)) return false;
  KcOwnedParams parameters;
  if (!m_query->GetRunParameters(&parameters, false)) return false;
  // Values of parameters the query no longer has go.
  CStringArray stale;
  // Names are gathered first and removed afterwards, since removing a property during the walk
  // would invalidate the position.
  for (POSITION position = GetProperties().GetHeadPosition(); position != nullptr;) {
    const CString name = GetProperties().GetNext(position)->GetName();
    if (parameters.GetParameter(name) == nullptr) stale.Add(name);
  }
  for (INT_PTR i = 0; i < stale.GetSize(); ++i) RemoveProperty(stale[i]);
  LONG dispId = 1;
  for (POSITION position = parameters.GetHeadPosition(); position != nullptr; ++dispId) {
    const KcQueryParam* parameter = parameters.GetNext(position);
    KcPropertyInfo* info = nullptr;
    KcField* field = parameter->HasDefault() ? KcField::CreateField(parameter->GetDataType()) : nullptr;
    if (field != nullptr) {
      CString text;
      parameter->GetFormattedDefaultValue(text);
      // The default is parsed with the English locale, independent of the user's settings. Text
      // that does not fit the data type only costs the description its default; the parameter is
      // still listed.
      if (field->SetValue(text, KcDataLocale::GetEnglishDataLocale()))
        info = new (std::nothrow) KcPropertyInfo(parameter->GetName(), dispId, *field, 65535);
      else
        info = new (std::nothrow) KcPropertyInfo(parameter->GetName(), dispId, parameter->GetDataType(), 65535);
      delete field;
    } else {
      info = new (std::nothrow) KcPropertyInfo(parameter->GetName(), dispId, parameter->GetDataType(), 65535);
    }
    if (info == nullptr) {
      ShowOutOfMemoryMessage();
      return false;
    }
    infos->AddTail(info);
    info->Release();
  }
  return true;
}

// Adds one entry per parameter, with a null function where the link has no property for it, and
// returns how many were added. The break skips the loop's increment: if the third allocation
// fails, the result is 2.
int KcQueryLinkNode::CollectParamDependencies(KcParamDependencyDLP* dependencies) {
  KcOwnedParams parameters;
  if (m_query == nullptr || !m_query->GetRunParameters(&parameters, false)) return 0;
  int count = 0;
  for (POSITION position = parameters.GetHeadPosition(); position != nullptr; ++count) {
    const KcQueryParam* parameter = parameters.GetNext(position);
    auto* dependency = new (std::nothrow) KcParamDependency(*parameter);
    if (dependency == nullptr) {
      ShowOutOfMemoryMessage();
      break;
    }
    const KcProperty* property = FindProperty(parameter->GetName());
    dependency->SetFunction(property != nullptr ? property->GetValue() : nullptr);
    dependencies->AddTail(dependency);
  }
  return count;
}

// Gives each query parameter that has no value yet a lookup of the scene parameter with the same
// name. Names that received one are added to the optional list.
void KcQueryLinkNode::BindToParameters(const KcVariableDLP& parameters, CStringArray* bound) {
  // The descriptions of the query's parameters as they are now.
  FreePropertyInfos();
  KcPropertyInfoDLP* infos = m_query != nullptr ? GetPropertyInfos() : nullptr;
  if (infos == nullptr) return;
  for (POSITION position = infos->GetHeadPosition(); position != nullptr;) {
    const KcPropertyInfo* info = infos->GetNext(position);
    const KcVariable* parameter = parameters.GetVariable(info->GetName());
    if (parameter == nullptr) continue;
    const KcProperty* own = FindProperty(info->GetName());
    // Values already given are left alone, so repeated calls do not overwrite them.
    if (own != nullptr && own->GetValue() != nullptr) continue;
    std::unique_ptr<KcFunction> lookup(
        KcFunctionParser::CreateLookup(parameter->GetName(), FieldTypeToPropertyType(info->GetFieldType())));
    if (lookup == nullptr) continue;
    KcPropertyValue* value = CreatePropertyValueForFunction(lookup.get());
    if (value == nullptr) continue;
    // From here on the property value owns the function; until then the smart pointer frees it on
    // the early continue.
    lookup.release();
    KcProperty* property = GetOrCreateProperty(info->GetDispId());
    if (property == nullptr) {
      delete value;
      continue;
    }
    property->SetValue(value);
    if (bound != nullptr) bound->Add(info->GetName());
  }
}

// Looks for a value in this order: the property's own value, the property's default, the
// parameter's default. The caller owns the result; null means that an error line has already been
// written.
KcSftn* KcQueryLinkNode::CreateParameterFunction(const KcQueryParam* parameter, const KcDrawingNode* holder) const {
  const KcProperty* property = FindProperty(parameter->GetName());
  const KcPropertyValue* value = property != nullptr ? property->GetValue() : nullptr;
  if (value == nullptr && property != nullptr) value = property->GetDefaultValue();
  KcSftn* function = nullptr;
  if (value != nullptr) {
    function = value->CreateStringFunction();
  } else if (parameter->HasDefault()) {
    // A null default is the text NULL: the run time reads it so.
    const CString* text = parameter->GetDefaultValue();
    function = new KcSftnConstant(text != nullptr ? *text : CString("NULL"));
  } else if (holder != nullptr) {
    // Where the value is missing and where to give it: the scene, the
    // holder that reads the query, and the holder's property of the
    // parameter's name.
    KcDrawing* scene = nullptr;
    holder->GetLevel(&scene);
    if (scene == nullptr) scene = holder->GetDrawing();
    CString format;
    format.LoadString(IDS_QUERY_PARAM_NO_VALUE_IN_SCENE);
    CString text;
    // The temporary strings live until the end of this statement, so the pointers stay valid
    // during the call. FormatMessage uses numbered inserts, unlike the "%s" of ReportQueryError.
    text.FormatMessage(format,
                       LPCTSTR(scene != nullptr ? scene->GetQualifiedName() : CString()),
                       LPCTSTR(holder->GetObjectName()), LPCTSTR(GetQueryName()), LPCTSTR(parameter->GetName()));
    korvane::studio::AddOutputMessage(text, OutputError);
    return nullptr;
  } else {
    ReportQueryError(IDS_QUERY_PARAM_NO_VALUE, parameter->GetName());
    return nullptr;
  }
  if (function == nullptr) ReportQueryError(IDS_QUERY_PARAM_BAD_VALUE, parameter->GetName());
  return function;
}

bool KcQueryLinkNode::CompileFor(KcCompileSceneContext* context, const KcDrawingNode* holder) {
  if (!context->IsRunMode()) return true;
  // This name compiles without a project query: one statement with no SQL, columns or parameters.
  // A bound query of that name takes the normal path below.
  if (m_query == nullptr && m_queryName == KcQuery::kJovQueryName) {
    return context->AddStatement(new KcStmtCreateQuery(m_queryName, "Jov", nullptr, "Get data from Jov", nullptr,
                                                       nullptr, nullptr, CString(), CString(), CString()));
  }
  // A query of another document is dropped and looked up again by name in this link's document;
  // the stored name survives the unbinding.
  if (m_query != nullptr && m_query->GetDocument() != GetDocument()) SetQuery(nullptr);
  if (m_query == nullptr && GetDocument() != nullptr) SetQuery(GetDocument()->FindQuery(m_queryName));
  if (m_query == nullptr) {
    // Without a document the holder says so (it knows its name).
    if (GetDocument() == nullptr) return false;
    CString text;
    AfxFormatString2(text, IDS_UNKNOWN_QUERY_IN_SCENE, m_queryName, GetDocument()->GetProjectName());
    korvane::studio::AddOutputMessage(text, OutputError);
    return false;
  }
  const CString name = GetQueryName();
  CString sql;
  if (!m_query->GetSql(sql)) {
    ReportQueryError(IDS_QUERY_NOT_VALID, name);
    return false;
  }
  KcColumnDLP columns;
  if (!m_query->GetColumnNames(&columns, false)) {
    ReportQueryError(IDS_QUERY_COLUMNS_UNDETERMINED, name);
    return false;
  }
  columns.RemoveUnnamed();
  // Compiles never prompt: a parameter without a value is reported below.
  KcOwnedParams parameters;
  if (!m_query->GetRunParameters(&parameters, false)) {
    ReportQueryError(IDS_QUERY_PARAMETERS_UNDETERMINED, name);
    return false;
  }
  // These lists are on the heap because they are handed to the create statement below; nothing
  // here frees them.
  auto* before = new KcStringDLP;
  auto* after = new KcStringDLP;
  CString select;
  m_query->GetStatements(before, select, after);
  auto* columnIds = new KcStringDLP;
  CString spatialAlias;
  for (POSITION position = columns.GetHeadPosition(); position != nullptr;) {
    const KcColumn* column = columns.GetNext(position);
    const CString id = GetColumnId(column);
    columnIds->AddTail(new CString(id));
    // The first column whose id matches, ignoring case, supplies its text up to a cast. For the
    // index column "Shape", a column named "shape" over "t.shape::geometry" gives "t.shape".
    if (!m_spatialIndexColumn.IsEmpty() && spatialAlias.IsEmpty() && id.CompareNoCase(m_spatialIndexColumn) == 0) {
      spatialAlias = column->GetColumn();
      const int cast = spatialAlias.Find("::");
      if (cast >= 0) spatialAlias = spatialAlias.Left(cast);
    }
  }
  auto* parameterIds = new KcStringDLP;
  for (POSITION position = parameters.GetHeadPosition(); position != nullptr;)
    parameterIds->AddTail(new CString(parameters.GetNext(position)->GetName()));
  CString primaryKey;
  m_query->GetPrimaryKey(primaryKey);
  // Must precede the parameter statements, which refer to the query by this name.
  if (!context->AddStatement(new KcStmtCreateQuery(name, m_query->GetConnectionName(), before, select, after,
                                                   columnIds, parameterIds, primaryKey, spatialAlias,
                                                   m_query->GetQueryGroup())))
    return false;
  for (POSITION position = parameters.GetHeadPosition(); position != nullptr;) {
    const KcQueryParam* parameter = parameters.GetNext(position);
    KcSftn* function = CreateParameterFunction(parameter, holder);
    // The create statement is already in the context at this point, so a false result means the
    // statements added so far are incomplete.
    if (function == nullptr) return false;
    if (!context->AddStatement(new KcStmtSetQueryParam(name, parameter->GetName(), parameter->GetType(), function)))
      return false;
  }
  return true;
}
