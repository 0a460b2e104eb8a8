/*
 * Turns an SQL formula into statement text with bound values, runs it and distributes the outcome.
 * Perform drives the path: SplitSql yields the text and the value list, the request manager
 * executes them, and the result then goes to the message box, to a parameter and finally to a
 * scene reload. The result text is not passed along but read back from the request manager, so the
 * box and the saving step must both follow ExecSql. A result may carry a returned value behind a
 * marker, which both of these steps extract in the same way.
 */
#include "axl/stmts/sql_stmt.h"

#include <memory>
#include <vector>

#include "axl/functions/boolean_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/stmts/action_helpers.h"
#include "axl/stmts/property_stmts.h"
#include "axl/world/axl_context.h"
#include "axl/world/axl_module.h"
#include "axl/world/data_request_mgr.h"
#include "axl/world/display_mgr.h"
#include "axl/world/viewer_state.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/enum_field.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/float_field.h"
#include "gpk/props/int_field.h"
#include "gpk/props/string_field.h"
#include "gpk/props/variable.h"
#include "platform/afx/module_state.h"
#include "platform/user/message_box.h"
#include "resources/sharedres/axl_actions.h"

using korvane::axl::CloneStatement;
using korvane::axl::CloneTree;
using korvane::axl::EvaluateFlag;
using korvane::axl::EvaluateText;
using korvane::axl::StoreExpression;
using korvane::axl::TraverseTrees;

namespace {

constexpr WORD kSqlVersion256 = 0x0100;
constexpr WORD kSqlVersion257 = 0x0101;
// These three are arrays, not pointers, because their lengths are taken as sizeof minus one for
// the closing zero: 6 - 1 = 5 for this marker, 3 for the separator and 4 for the insert.
const char kResultMarker[] = "[*#*]";
const char kPartSeparator[] = "$*$";
const char kOutcomeInsert[] = "$(1)";

// One operand of the SQL formula: constant SQL text or a value to bind.
struct SqlPiece {
  // True for a constant operand, whose text is scanned as SQL. False for a value, whose text is
  // never scanned, whatever quotes it holds.
  bool isText;
  CString text;
  // Points to a string literal, so nothing frees it. SplitSql uses it only for a value that stands
  // outside a quoted literal.
  const char* type;
};

// Flattens the concatenations; false when a value fails.
bool CollectPieces(KcAxlContext* ctx, const KcSftn* node, std::vector<SqlPiece>& pieces) {
  if (node == nullptr) return false;
  // A constant concatenation is not opened but taken below as one piece of text. Otherwise the
  // left side is collected before the right, so the pieces stand in the order of the final
  // statement.
  if (!node->IsConstant() && node->GetType() == KcSftn::Concatenate) {
    const auto* concatenation = static_cast<const KcSftnConcatenate*>(node);
    return CollectPieces(ctx, concatenation->GetString1(), pieces) &&
           CollectPieces(ctx, concatenation->GetString2(), pieces);
  }
  CString value;
  if (!node->ComputeValue(ctx, &value, SFString)) return false;
  // The value is always computed as a string; the kind of conversion at the node tells what it was
  // before. A number turned into text is thus still bound as "number".
  const char* type = node->GetType() == KcSftn::NumToStr    ? "number"
                     : node->GetType() == KcSftn::BoolToStr ? "boolean"
                                                            : "text";
  pieces.push_back({node->IsConstant(), value, type});
  return true;
}

void Bind(KcSqlParamValueList* values, const char* type, const CString& value) {
  auto* param = new KcSqlParamValue;
  // Names are the positions counted from 1, so the first value is "1" and the second "2", in the
  // order in which the "?" marks are written. This relies on the list being empty when the split
  // starts.
  param->name.Format("%d", static_cast<int>(values->GetCount()) + 1);
  param->type = type;
  param->value = value;
  values->AddTail(param);
}

// The first "$(1)" of the part replaced by the insert.
CString InsertOutcome(const CString& part, const CString& insert) {
  // With the part "Rows: $(1)" and the insert "3" this gives "Rows: 3". The insert is not searched
  // again, so a "$(1)" inside it stays as it is.
  const int at = part.Find(kOutcomeInsert);
  if (at < 0) return part;
  return part.Left(at) + insert + part.Mid(at + static_cast<int>(sizeof(kOutcomeInsert)) - 1);
}

// The text after the marker, or false without one.
bool ReturnedValue(const CString& result, CString* value) {
  // "done[*#*]42" gives "42". A marker at the very end gives an empty value and still true, which
  // differs from having no marker.
  const int at = result.Find(kResultMarker);
  if (at < 0) return false;
  *value = result.Mid(at + static_cast<int>(sizeof(kResultMarker)) - 1);
  return true;
}

template <class Family>
void ReadOptional(CArchive& ar, Family*& field) {
  ReadFamilyMember(ar, field);
}

}  // namespace

namespace korvane::axl {

// Walks the pieces once, with a state that survives from one piece to the next. For "a LIKE '%" +
// x + "%' AND k = " + NumToStr(n), with x as ab and n as 5, the text becomes "a LIKE ? AND k = ?"
// and the values are "1" = %ab% as text and "2" = 5 as number. The text is set only on success,
// but values may already hold entries when a later piece is refused, so use them only after true.
bool SplitSql(KcAxlContext* ctx, const KcSftn* sql, CString* text, KcSqlParamValueList* values,
              UINT* refusal) {
  *refusal = 0;
  std::vector<SqlPiece> pieces;
  if (!CollectPieces(ctx, sql, pieces)) return false;
  bool anyText = false;
  // A formula of values alone would come out as nothing but "?" marks, so it is turned down before
  // the walk.
  for (const SqlPiece& piece : pieces) anyText = anyText || piece.isText;
  if (!anyText) {
    *refusal = IDS_ERR_SQL_WITHOUT_TEXT;
    return false;
  }
  // Where the text stands: plain SQL, a quoted literal or name, or a
  // comment ("--" to the end of the line, "/*" to "*/"), in which quotes and
  // markers mean nothing.
  enum class Quote { None, Literal, Name, LineComment, BlockComment } state = Quote::None;
  CString out;
  CString literal;  // the text of an open literal, quotes undoubled
  bool literalHasValue = false;
  // A literal is written only when it closes, because a value may still turn up in it until then.
  // With a value the whole literal, quotes included, becomes one "?". Without one it is rebuilt
  // with its inner quotes doubled again: it's goes back out as 'it''s'.
  auto closeLiteral = [&] {
    if (literalHasValue) {
      out += "?";
      // Bound as text whatever the type of the value was, since it is now joined with the
      // characters around it.
      Bind(values, "text", literal);
    } else {
      CString quoted = literal;
      quoted.Replace("'", "''");
      out += "'" + quoted + "'";
    }
    state = Quote::None;
  };
  for (size_t p = 0; p < pieces.size(); ++p) {
    const SqlPiece& piece = pieces[p];
    if (!piece.isText) {
      if (state == Quote::Name) {
        *refusal = IDS_ERR_SQL_VALUE_IN_NAME;
        return false;
      }
      // A marker inside a comment is no marker: the value would never be
      // sent where it stands.
      if (state == Quote::LineComment || state == Quote::BlockComment) {
        *refusal = IDS_ERR_SQL_VALUE_IN_COMMENT;
        return false;
      }
      if (state == Quote::Literal) {
        // Appended without a look at its characters: an apostrophe in the value is data and cannot
        // close the literal.
        literal += piece.text;
        literalHasValue = true;
      } else {
        out += "?";
        Bind(values, piece.type, piece.text);
      }
      continue;
    }
    const CString& chunk = piece.text;
    for (int i = 0; i < chunk.GetLength(); ++i) {
      const char c = chunk[i];
      const char next = i + 1 < chunk.GetLength() ? chunk[i + 1] : '\0';
      switch (state) {
        case Quote::None:
          if (c == '\'') {
            // The opening quote is not written yet; closeLiteral writes it, or leaves it out when
            // the literal turns into a "?".
            state = Quote::Literal;
            literal.Empty();
            literalHasValue = false;
          } else if (c == '?') {
            // The driver would take it for a marker of a value never bound.
            *refusal = IDS_ERR_SQL_QUESTION_MARK;
            return false;
          } else if ((c == '-' && next == '-') || (c == '/' && next == '*')) {
            state = c == '-' ? Quote::LineComment : Quote::BlockComment;
            out += c;
            out += next;
            ++i;
          } else {
            if (c == '"') state = Quote::Name;
            out += c;
          }
          break;
        case Quote::LineComment:
          // The line break is still copied, so the comment ends at the same place in the text that
          // is sent.
          if (c == '\n' || c == '\r') state = Quote::None;
          out += c;
          break;
        case Quote::BlockComment:
          if (c == '*' && next == '/') {
            out += "*/";
            ++i;
            state = Quote::None;
          } else {
            out += c;
          }
          break;
        case Quote::Literal:
          if (c != '\'') {
            literal += c;
          } else if (i + 1 < chunk.GetLength() && chunk[i + 1] == '\'') {
            // Two quotes stand for one, and one is kept. A bound value must hold the plain
            // character, as no SQL parser will undouble it.
            literal += '\'';
            ++i;
          } else {
            closeLiteral();
          }
          break;
        case Quote::Name:
          // A doubled quote in a name needs no case of its own: the first ends the name, the
          // second opens it again, and both are copied.
          if (c == '"') state = Quote::None;
          out += c;
          break;
      }
    }
  }
  if (state == Quote::Literal) {
    // A literal left open: the statement is damaged; a value in it is
    // never sent as text.
    if (literalHasValue) {
      *refusal = IDS_ERR_SQL_VALUE_IN_NAME;
      return false;
    }
    out += "'" + literal;
  }
  *text = out;
  return true;
}

}  // namespace korvane::axl

KcStmtExecSql::KcStmtExecSql(const CString& connName, KcSftn* sql, KcBftn* refreshOnCompletion,
                             KcBftn* displayResultMsgBox, KcSftn* sqlReturnParam, KcSftn* returnParamType,
                             KcBftn* saveReturnCode, KcSftn* messageText)
    : m_connName(connName),
      m_sql(sql),
      m_refreshOnCompletion(refreshOnCompletion),
      m_displayResultMsgBox(displayResultMsgBox),
      m_sqlReturnParam(sqlReturnParam),
      m_returnParamType(returnParamType),
      m_saveReturnCode(saveReturnCode),
      m_messageText(messageText) {}

KcStmtExecSql::KcStmtExecSql(const KcStmtExecSql& other) : KcAxlStmt(other), m_connName(other.m_connName) {
  try {
    m_sql = CloneTree(other.m_sql);
    m_refreshOnCompletion = CloneTree(other.m_refreshOnCompletion);
    m_displayResultMsgBox = CloneTree(other.m_displayResultMsgBox);
    m_sqlReturnParam = CloneTree(other.m_sqlReturnParam);
    m_returnParamType = CloneTree(other.m_returnParamType);
    m_saveReturnCode = CloneTree(other.m_saveReturnCode);
    m_messageText = CloneTree(other.m_messageText);
  } catch (CMemoryException*) {
    // No destructor will follow the rethrow, so the clones made so far must be deleted here.
    DeleteTrees();
    throw;
  }
}

KcStmtExecSql::~KcStmtExecSql() { DeleteTrees(); }

void KcStmtExecSql::DeleteTrees() {
  delete m_sql;
  delete m_refreshOnCompletion;
  delete m_displayResultMsgBox;
  delete m_sqlReturnParam;
  delete m_returnParamType;
  delete m_saveReturnCode;
  delete m_messageText;
  m_sql = m_sqlReturnParam = m_returnParamType = m_messageText = nullptr;
  m_refreshOnCompletion = m_displayResultMsgBox = m_saveReturnCode = nullptr;
}

void KcStmtExecSql::StoreXML(KcXMLArchive& archive) const {
  // The stored names differ from the members' names, as with "showMessageBox", and belong to the
  // XML form: renaming a member must not change them.
  archive.Store("connectionName", m_connName);
  StoreExpression(archive, "sqlQueryString", m_sql);
  StoreExpression(archive, "refreshOnCompletion", m_refreshOnCompletion);
  StoreExpression(archive, "showMessageBox", m_displayResultMsgBox);
  StoreExpression(archive, "setOnReturnVariableName", m_sqlReturnParam);
  StoreExpression(archive, "returnParamType", m_returnParamType);
  StoreExpression(archive, "setReturnCode", m_saveReturnCode);
  StoreExpression(archive, "messageFormatString", m_messageText);
}

KcAxlStmt* KcStmtExecSql::Clone() const { return CloneStatement(*this); }

void KcStmtExecSql::Perform(KcAxlContext* ctx) {
  KcDisplayMgr* host = ctx != nullptr ? ctx->GetDisplayMgr() : nullptr;
  KcDataRequestMgr* requests = ctx != nullptr ? ctx->GetDataRequestMgr() : nullptr;
  if (host == nullptr || requests == nullptr) return;
  // An absent function (a record of the first version) counts as false or
  // empty; a present one that fails cancels the statement.
  auto text = [ctx](const KcSftn* ftn, CString* out) { return ftn == nullptr || EvaluateText(ctx, ftn, out); };
  auto flag = [ctx](const KcBftn* ftn, bool* out) { return ftn == nullptr || EvaluateFlag(ctx, ftn, out); };
  CString sql;
  KcSqlParamValueList values;
  bool refresh = false;
  bool showBox = false;
  bool save = false;
  CString returnName;
  CString returnType;
  CString format;
  UINT refusal = 0;
  if (!korvane::axl::SplitSql(ctx, m_sql, &sql, &values, &refusal)) {
    // A missing SQL function or a value that fails leaves the refusal at 0, and then no message is
    // made here. Otherwise it is the resource id of a text that takes the connection name.
    if (refusal != 0) {
      CString message;
      message.Format(LoadAxlString(refusal), static_cast<LPCTSTR>(m_connName));
      ctx->ReportError(message);
    }
    return;
  }
  // These are all evaluated before the statement runs, so that a failing one cannot stop the work
  // after the database has already been changed.
  if (!flag(m_refreshOnCompletion, &refresh) || !flag(m_displayResultMsgBox, &showBox) ||
      !text(m_sqlReturnParam, &returnName) || !text(m_returnParamType, &returnType) ||
      !text(m_messageText, &format) || !flag(m_saveReturnCode, &save))
    return;

  const bool success = requests->ExecSql(ctx, m_connName, sql, values);
  // Comes before the saving step, whose early returns would otherwise keep the box from appearing.
  if (showBox) displayMessageBox(requests, success, format);
  if (save) {
    // Accepts the wording of the resources and the fixed English one. Other text, an empty one
    // included, selects the parameters of the identifier sets.
    const bool global = returnType == LoadAxlString(IDS_GLOBAL_PARAMETERS) || returnType == "Global Parameters";
    KcVariable* variable = FindReturnVariable(ctx, returnName, global);
    if (variable == nullptr) return;
    const CString result = requests->GetExecSqlResult();
    CString returned;
    std::unique_ptr<KcField> value;
    // For an SFInt variable, a successful "done[*#*]42" stores 42, success without the marker
    // stores 1, and failure stores 0 even if its text holds a marker.
    if (success && ReturnedValue(result, &returned)) {
      value.reset(getFieldValue(variable->GetDataType(), returned));
      if (value == nullptr) {
        // A value that does not read as the parameter's type leaves it as
        // it was.
        ctx->ReportCastError(returned, variable->GetDataType());
        // This branch is reached only after a successful run, so the reload is still due although
        // nothing was saved.
        if (refresh) host->RefreshScene();
        return;
      }
    } else {
      value.reset(getFieldValue(variable->GetDataType(), success, result));
    }
    // A refused value still belongs to the unique_ptr, which deletes it on return. An accepted one
    // now belongs to the variable, so it must be released below or it would be deleted twice.
    if (!variable->SetValue(value.get())) return;
    value.release();
    KcVariableDLP changed;
    changed.AddTail(variable);
    KcViewerState* state = ctx->GetViewerState();
    // Only a global parameter is announced to the display manager; the viewer state, when there is
    // one, hears of both kinds.
    if (global) host->OnParametersChanged(state, &changed);
    if (state != nullptr) state->OnVariablesChanged(&changed);
  }
  // Last, so that a saved value is already in place when the scene reloads.
  if (success && refresh) host->RefreshScene();
}

KcVariable* KcStmtExecSql::FindReturnVariable(KcAxlContext* ctx, const CString& name, bool global) {
  if (global) {
    KcViewerState* state = ctx->GetViewerState();
    return state != nullptr ? state->GetVariable(name) : nullptr;
  }
  KcIdentifierSetDLP* sets = ctx->GetIdentifierSetStack();
  if (sets == nullptr) return nullptr;
  // Searches from the tail of the stack to its head and stops at the first match, so of two
  // parameters with the same name the one nearer the tail wins. Sets that are not parameter sets
  // are passed over.
  for (POSITION position = sets->GetTailPosition(); position != nullptr;) {
    auto* parameters = dynamic_cast<KcParameterSet*>(sets->GetPrev(position));
    if (parameters == nullptr) continue;
    if (KcVariable* variable = parameters->GetParameter(name)) return variable;
  }
  return nullptr;
}

// With "Saved $(1)$*$Failed: $(1)", a success whose result is "ok[*#*]7" shows "Saved 7". The
// split is at the first separator; a later one would stay in the failure part.
void KcStmtExecSql::displayMessageBox(KcDataRequestMgr* requests, bool success, const CString& format) {
  const int separator = format.Find(kPartSeparator);
  if (separator < 0) return;
  CString chosen = success ? format.Left(separator)
                           : format.Mid(separator + static_cast<int>(sizeof(kPartSeparator)) - 1);
  if (chosen.Find(kOutcomeInsert) >= 0) {
    const CString result = requests->GetExecSqlResult();
    CString insert = result;
    // A success without a returned value shows a fixed text from the resources instead of the raw
    // result. A failure keeps the whole result text.
    if (success && !ReturnedValue(result, &insert)) insert = LoadAxlString(IDS_EXECUTION_SUCCESSFUL);
    chosen = InsertOutcome(chosen, insert);
  }
  if (!chosen.IsEmpty()) KcUtils::KorMessageBox(chosen, AfxGetAppName(), MB_OK);
}

KcField* KcStmtExecSql::getFieldValue(KeFieldType type, bool success, const CString& result) {
  switch (type) {
    case SFBool: return new KcSFBool(success);
    case SFFloat: return new KcSFFloat(success ? 1.0 : 0.0);
    case SFInt: return new KcSFInt(success ? 1 : 0);
    // Types without a case of their own, SFEnum and SFTime among them, get the result text as a
    // string; the variable's SetValue then decides whether to take it. The caller owns the new
    // field.
    default: return new KcSFString(result);
  }
}

KcField* KcStmtExecSql::getFieldValue(KeFieldType type, const CString& text) {
  int number = 0;
  switch (type) {
    // Read as a number: "0" gives false and another number, such as "2", gives true. Text that
    // StringToInt turns down gives null, which Perform reports as a cast error.
    case SFBool: return KcSFInt::StringToInt(text, &number) ? new KcSFBool(number != 0) : nullptr;
    case SFEnum: return KcSFInt::StringToInt(text, &number) ? new KcSFEnum(number) : nullptr;
    case SFColor:
    case SFFloat:
    case SFInt:
    case SFTime:
    case SFPercentage: {
      std::unique_ptr<KcField> field(KcFieldVariant::CreateField(type));
      // The unique_ptr deletes the field when the text does not parse; release hands it to the
      // caller only once it holds a value.
      if (field == nullptr || !field->SetValue(text, nullptr)) return nullptr;
      return field.release();
    }
    default: return new KcSFString(text);
  }
}

bool KcStmtExecSql::Traverse(KcFunctionVisitor* visitor) const {
  return TraverseTrees(visitor, {m_sql, m_refreshOnCompletion, m_displayResultMsgBox, m_sqlReturnParam,
                                 m_returnParamType, m_saveReturnCode, m_messageText});
}

void KcStmtExecSql::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kSqlVersion257);
    ar << m_connName;
    // This order is the archive form and must match the reads below one for one.
    for (const KcFunction* ftn : std::initializer_list<const KcFunction*>{
             m_sql, m_refreshOnCompletion, m_displayResultMsgBox, m_sqlReturnParam, m_returnParamType,
             m_saveReturnCode, m_messageText})
      ar << ftn;
    return;
  }
  const WORD version = korvane::ReadArchiveWord(ar);
  // Thrown before the name is read, because the layout of another version is unknown.
  if (version != kSqlVersion256 && version != kSqlVersion257) AfxThrowUserException();
  korvane::ReadArchiveString(ar, m_connName);
  ReadOptional(ar, m_sql);
  ReadOptional(ar, m_refreshOnCompletion);
  // The five functions not read keep the null they have in a new statement, which the text and
  // flag helpers in Perform accept.
  if (version == kSqlVersion256) return;
  ReadOptional(ar, m_displayResultMsgBox);
  ReadOptional(ar, m_sqlReturnParam);
  ReadOptional(ar, m_returnParamType);
  ReadOptional(ar, m_saveReturnCode);
  ReadOptional(ar, m_messageText);
}

// A function that is absent or cannot be written gives false and leaves the text untouched, since
// the parts are gathered first. The message text is not part of the output.
bool KcStmtExecSql::Write(const CString& indent, CString& text) const {
  CString parts[6];
  const KcFunction* trees[6] = {m_sql, m_refreshOnCompletion, m_displayResultMsgBox, m_sqlReturnParam,
                                m_returnParamType, m_saveReturnCode};
  for (int i = 0; i < 6; ++i)
    if (trees[i] == nullptr || !trees[i]->Write(parts[i])) return false;
  text = indent + "ExecSql(" + m_connName + ", " + parts[0] + ", " + parts[1] + "," + parts[2] + " ," +
         parts[3] + " ," + parts[4] + " ," + parts[5] + ")";
  return true;
}
