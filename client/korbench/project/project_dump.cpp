/*
 * Walks an open world's lists in a fixed order and writes a line of plain text for each element to
 * the caller's stream. DumpProject does the walking; DumpParameters serves both the global
 * parameters and those of each scene, told apart by a prefix, and Str turns the library's strings
 * into stream text. A reader can rely on the order: the world, its scenes, parameters, viewer
 * classes, resources, queries, images, connections, component documents, then the workspace and
 * the modified flag.
 */
#include "client/korbench/project/project_dump.h"

#include <string>

#include "axl/functions/exec_res.h"
#include "axl/world/viewer_class.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/workspace_doc.h"
#include "client/korbench/query/query.h"
#include "client/korbench/shell/component_doc.h"
#include "datapak/query_utilities.h"
#include "gpk/objects/stock_data.h"
#include "sqlmodel/query_param.h"

namespace {

// Copies by length rather than up to the first zero character, so a string with an embedded zero
// comes out whole.
std::string Str(const CString& text) { return std::string(text.GetString(), static_cast<size_t>(text.GetLength())); }

// The prefix is empty for global parameters and the scene's name with a dot for the others, so P1
// of Scene1 is written as "Scene1.P1".
void DumpParameters(const std::string& prefix, KcVariableDLP* parameters, std::ostream& out) {
  // Held for the whole walk, because a change to the list from another thread would invalidate the
  // position.
  CSingleLock lock(&parameters->GetCriticalSection(), TRUE);
  for (POSITION position = parameters->GetHeadPosition(); position != nullptr;) {
    const KcVariable* parameter = parameters->GetNext(position);
    out << "parameter " << prefix << Str(parameter->GetName()) << " " << parameter->GetDataType() << " "
        << (parameter->IsBuiltIn() ? "builtin" : "user") << "\n";
  }
}

}  // namespace

void DumpProject(KcProjectDoc& document, std::ostream& out) {
  out << "world " << Str(document.GetProjectName()) << "\n";
  const KcDrawingDLP& drawings = document.GetDrawings();
  for (POSITION position = drawings.GetHeadPosition(); position != nullptr;) {
    KcDrawing* drawing = drawings.GetNext(position);
    std::string viewpoints;
    KcViewpointDLP* list = drawing->GetViewpoints();
    // The comma goes in front of a name once the text is no longer empty: V1 gives "V1", then V2
    // gives "V1,V2". A scene without viewpoints leaves the line ending in a blank.
    for (POSITION at = list->GetHeadPosition(); at != nullptr;)
      viewpoints += (viewpoints.empty() ? "" : ",") + Str(list->GetNext(at)->GetName());
    out << "scene " << Str(drawing->GetName()) << " levels " << drawing->GetLevelCount() << " viewpoints " << viewpoints
        << "\n";
  }
  DumpParameters(std::string(), document.GetGlobalParameters(), out);
  // A second walk over the scenes, so that the scene lines stay together and scene parameters
  // follow the global ones.
  for (POSITION position = drawings.GetHeadPosition(); position != nullptr;) {
    KcDrawing* drawing = drawings.GetNext(position);
    DumpParameters(Str(drawing->GetName()) + ".", drawing->GetParameters(), out);
  }
  // Taken in key order instead of the container's own order, which keeps the output steady between
  // dumps.
  TRefPtrList<KcViewerClass> classes;
  document.GetViewerClasses()->GetClassesInKeyOrder(classes);
  for (POSITION position = classes.GetHeadPosition(); position != nullptr;)
    out << "viewerclass " << Str(classes.GetNext(position)->GetName()) << "\n";
  const KcExecResDLP* resources = document.GetExecResources();
  for (POSITION position = resources->GetHeadPosition(); position != nullptr;)
    out << "resource " << Str(resources->GetNext(position)->GetName()) << "\n";
  KcQueryDLP* queries = document.GetQueries();
  for (POSITION position = queries->GetHeadPosition(); position != nullptr;) {
    KcQuery* query = queries->GetNext(position);
    out << "query " << Str(query->GetName()) << " " << Str(query->GetConnectionName()) << "\n";
    // Written only for a query that has a group; a query without one has no such line at all.
    if (!query->GetQueryGroup().IsEmpty())
      out << "querygroup " << Str(query->GetName()) << " " << Str(query->GetQueryGroup()) << "\n";
    // The SQL on one line: typed SQL in SQL mode, else the diagram's.
    CString sql;
    // When GetSql fails the query simply has no "querysql" line. Line breaks and tabs are taken
    // out first, since a break inside the SQL would split the entry over several lines.
    if (query->GetSql(sql)) {
      KcQueryUtilities::RemoveNewLineAndTabCharacters(sql);
      out << "querysql " << Str(query->GetName()) << " " << Str(sql) << "\n";
    }
    KcQueryParamDLP* parameters = query->GetParameters();
    for (POSITION at = parameters->GetHeadPosition(); at != nullptr;) {
      const KcQueryParam* parameter = parameters->GetNext(at);
      out << "queryparam " << Str(query->GetName()) << " " << Str(parameter->GetName()) << " "
          << Str(parameter->GetType()) << "\n";
    }
  }
  const KcStockDataDLP* images = document.GetStockData();
  for (POSITION position = images->GetHeadPosition(); position != nullptr;)
    out << "image " << Str(images->GetNext(position)->GetName()) << "\n";
  KcDbConnInfoDLP* connections = document.GetConnections();
  for (POSITION position = connections->GetHeadPosition(); position != nullptr;) {
    const KcDbConnInfo* connection = connections->GetNext(position);
    // The cast holds only for the ODBC type, so the type is tested first. Other connections get an
    // empty DSN, which shows as two blanks in a row between the name and the user.
    const CString dsn = connection->GetType() == DBCONNINFO_ODBC
                            ? static_cast<const KcDbConnInfoDataSource*>(connection)->GetDSN()
                            : CString();
    out << "connection " << Str(connection->GetName()) << " " << Str(dsn) << " " << Str(connection->GetUserNameW())
        << "\n";
  }
  const KcComponentDocDLP& components = document.GetComponentDocs();
  for (POSITION position = components.GetHeadPosition(); position != nullptr;) {
    const KcComponentDoc* component = components.GetNext(position);
    out << "component " << Str(component->GetComponentName()) << " " << Str(component->GetRelativePath()) << "\n";
  }
  const KcWorkspaceDoc* workspace = document.GetWorkspace();
  out << "workspace autocompile " << workspace->IsAutoCompile() << " rowlimit " << workspace->IsRowLimitOn() << " "
      << workspace->GetRowLimit() << " startscene " << Str(workspace->GetStartScene()) << " profiles "
      << workspace->GetPublishProfiles()->GetCount() << " states " << workspace->GetWindowStates()->GetCount() << "\n";
  // Read after everything else, so it gives the flag as it stands at the end of the dump.
  out << "modified " << (document.IsModified() ? 1 : 0) << "\n";
}
