// What the query wizard's tests share: a catalogue that knows nothing
// unless a test's subclass says otherwise, and a responder that hands each
// round of a modal dialog to the test and records message boxes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/user/modal_responder.h"
#include "sqlmodel/query_model.h"

namespace querywiz_test {

class EmptyCatalog : public KcQueryExprCatalogInfo {
 public:
  bool GetTableNames(KcStringDLP*) override { return true; }
  const KcStringDLP* GetTableNames() override { return &empty; }
  bool GetDataTypes(KcStringDLP*) override { return true; }
  const KcStringDLP* GetDataTypes() override { return &empty; }
  bool GetFunctionSignatures(KcStringDLP*) override { return true; }
  const KcStringDLP* GetFunctionSignatures() override { return &empty; }
  bool GetBooleanFunctionSignatures(KcStringDLP*) override { return true; }
  const KcStringDLP* GetBooleanFunctionSignatures() override { return &empty; }
  bool GetAggregateNames(KcStringDLP*) override { return true; }
  const KcStringDLP* GetAggregateNames() override { return &empty; }
  bool GetColumnNames(const CString&, KcStringDLP*) override { return false; }
  bool GetColumnNamesEx(const CString&, KcStringDLP*) override { return false; }
  bool GetTableType(const CString&, CString&) override { return false; }
  bool GetFunctionType(const CString&, CString&) override { return false; }
  bool GetColumnDataType(const CString&, const CString&, CString&, bool*) override { return false; }
  bool GetBooleanOperators(KcStringDLP*) override { return false; }
  void GetDefaultTextDataType(CString& type) override { type = "TEXT"; }

  KcStringDLP empty;
};

// Each round of a dialog goes to the test's function; message boxes are
// recorded and answered No when they ask, OK otherwise.
class Answers : public korvane::ModalResponder {
 public:
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& dialog) override {
    return onDialog ? onDialog(dialog) : std::nullopt;
  }
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    boxes.push_back(box.text);
    return (box.type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
  }
  std::function<std::optional<korvane::DialogAnswer>(const korvane::DialogQuery&)> onDialog;
  std::vector<std::string> boxes;
};

}  // namespace querywiz_test
