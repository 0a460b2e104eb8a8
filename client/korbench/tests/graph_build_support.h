// What the tests of the shape factories and the graph wizard's kinds share:
// a project with the query Q over a statement and its dialogs and boxes
// answered, the texts of a node's properties, and the parts of a built
// graph (its children, its data set, the shapes of its data-set template).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/property.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/tests/project_test_support.h"
#include "gpk/props/disp_id_array.h"
#include "platform/user/modal_responder.h"

namespace korbench_test {

// A project with the query Q (on the connection Demo, in SQL mode) over the
// statement, its dialogs and boxes answered by a Responder.
template <class Responder = ScriptedAnswers>
class QueryProject : public ::testing::Test {
 protected:
  explicit QueryProject(const char* sql) : m_scope(answers) {
    auto* query = new KcQuery("Q");
    query->SetConnectionName("Demo");
    query->SetSql(sql);
    query->SetSqlMode(true);
    query->GetDiagram()->SetValid(false);
    document.AddQuery(query);
    query->Release();
  }

  // A new link to Q (a reference for the caller).
  KcQueryLinkNode* LinkToQ() {
    auto* link = new KcQueryLinkNode;
    link->SetDocument(&document);
    link->SetQueryByName("Q");
    return link;
  }

  Responder answers;
  KcProjectDoc document;

 private:
  korvane::ScopedModalResponder m_scope;
};

inline std::string Text(KcPropertyBag* node, LONG id) {
  CString text;
  GetPropertyText(node, id, text);
  return std::string(text);
}

// The text of the property at the path of ids, made if missing.
inline std::string PathText(KcPropertyBag* node, std::initializer_list<LONG> path) {
  KcDispIDArray ids;
  for (LONG id : path) ids.Add(id);
  KcProperty* property = node->GetOrCreatePropertyByPath(ids);
  return property != nullptr && property->GetValue() != nullptr ? std::string(property->GetValue()->GetText())
                                                                 : std::string();
}
inline std::string PathText(KcPropertyBag* node, LONG group, LONG member) { return PathText(node, {group, member}); }

inline std::vector<KcDrawingNode*> Children(const KcDrawingNodeDLP& list) {
  std::vector<KcDrawingNode*> nodes;
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) nodes.push_back(list.GetNext(position));
  return nodes;
}

inline std::vector<KcDrawingNode*> Children(KcDrawingNode* node) {
  return Children(static_cast<KcGroupNode*>(node)->GetChildren());
}

// The graph's data set, or null.
inline KcDataSetNode* DataSetOf(KcDrawingNode* graph) {
  for (KcDrawingNode* child : Children(graph))
    if (auto* data = dynamic_cast<KcDataSetNode*>(child)) return data;
  return nullptr;
}

// The shapes of the first level of the graph's data-set template.
inline std::vector<KcDrawingNode*> ItemsOf(KcDrawingNode* graph) {
  KcDataSetNode* data = DataSetOf(graph);
  return data != nullptr ? Children(data->GetTemplate()->GetLevelAt(0)->GetChildren())
                         : std::vector<KcDrawingNode*>{};
}

}  // namespace korbench_test
