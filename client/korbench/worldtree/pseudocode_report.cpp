// The world's pseudo-code report (KcProjectDoc::GetPseudocode): the
// world's name and start scene, then eight sections (global parameters,
// viewer classes, colour maps, colour sequences, images, connections,
// queries, scenes), each under a heading between lines of dashes, and the
// end marker. The scenes' design objects are written by KcPseudocodeVisitor.
#include <memory>
#include <utility>

#include "axl/functions/value_map_res.h"
#include "axl/world/viewer_class.h"
#include "axl/world/viewpoint.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/workspace_doc.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/workbook/workbook_property_sheets.h"
#include "client/korbench/worldtree/pseudocode_visitor.h"
#include "client/korbench/worldtree/pseudocode_writer.h"
#include "common/dblink/conn_info.h"
#include "datapak/ui_utilities.h"
#include "gpk/objects/color.h"
#include "gpk/objects/dimension.h"
#include "gpk/objects/stock_data.h"
#include "gpk/props/field.h"
#include "gpk/props/multi_string.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/winext_services.h"
#include "sqlmodel/query_param.h"
#include "workbook/workbook.h"

namespace {

CString ReportText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// An index past the end gives an empty text, so a resource string with too few parts leaves a
// label blank. Negative indexes are not caught; the callers pass 0 or above.
CString Item(const KcMultiString& list, int index) {
  return index < list.GetSize() ? list.GetAt(index) : CString();
}

// The format has to match withIndex, as the arguments are not checked against it: with true it
// takes an int and then an unsigned, with false the unsigned alone. A COLORREF keeps red in its
// low byte, so red 255, green 128, blue 0 prints as h80ff, without leading zeros. A colour that
// FindColor knows gets its name in brackets.
CString ColorText(const char* format, int index, COLORREF value, bool withIndex) {
  CString text;
  if (withIndex)
    text.Format(format, index, static_cast<unsigned>(value));
  else
    text.Format(format, static_cast<unsigned>(value));
  if (const KcColor* named = KcColor::FindColor(value)) text += " (" + named->GetColorName() + ")";
  return text;
}

// Builds one report in one style. The section methods append to the shared writer m_w, so the
// order of their calls is the order of the text. Labels used by several methods or for each entry
// are loaded once in the constructor; the others are read where they are needed.
class KcPseudocodeReport {
 public:
  KcPseudocodeReport(KcProjectDoc* project, const KcPseudocodeStyle* style)
      : m_project(project),
        m_w(style),
        m_none(ReportText(IDS_CODE_NONE)),
        m_builtIn(ReportText(IDS_CODE_BUILT_IN)),
        m_header(IDS_CODE_WORLD_HEADER),
        m_parameterFields(IDS_CODE_PARAMETER_FIELDS),
        m_accessKinds(IDS_CODE_ACCESS_KINDS),
        m_queryParameterFields(IDS_CODE_QUERY_PARAMETER_FIELDS) {
    m_dashes = CString('-', 60);
  }

  bool Write(CString& text) {
    WriteHeader();
    WriteGlobalParameters();
    WriteViewerClasses();
    WriteColorMaps();
    WriteColorSequences();
    WriteImages();
    WriteConnections();
    WriteQueries();
    WriteScenes();
    m_w.WriteComment({"**Pseudo Code Ends Here**"});
    // The result is the writer's own; GetPseudocode turns false into a memory exception.
    return m_w.GetText(text);
  }

 private:
  KcPseudocodeMarkup NL() const { return m_w.GetNewline(); }
  KcPseudocodeMarkup TAB() const { return m_w.GetTab(); }
  KcPseudocodeMarkup I(int k) const { return m_w.GetIndent(k); }

  void WriteHeader() {
    m_w.WritePlain({Item(m_header, 0), TAB(), m_project->GetProjectName(), NL()});
    CString start;
    if (KcWorkspaceDoc* workspace = m_project->GetWorkspace()) start = workspace->GetStartScene();
    // Without a workspace, or with no start scene set in it, the first scene in the project's own
    // order is named, not the first by name. A project without scenes leaves the value empty.
    if (start.IsEmpty() && !m_project->GetDrawings().IsEmpty()) start = m_project->GetDrawings().GetHead()->GetName();
    m_w.WritePlain({Item(m_header, 1), TAB(), start, NL()});
  }

  // Starts the count of entries afresh, so each BeginSection needs its EndSection before the next
  // section starts.
  void BeginSection(UINT title) {
    m_w.WriteComment({m_dashes, NL(), ReportText(title), NL(), m_dashes, NL()});
    m_entries = 0;
  }
  void EndSection() {
    // With no entry counted since BeginSection, a single line break stands in for the section's
    // content.
    if (m_entries == 0) m_w.Write({NL()});
    m_entries = 0;
  }

  // Two cases stay apart: a parameter without a default value shows the "none" text, while a
  // default whose expression can't be had shows nothing at all.
  CString DefaultText(const KcVariable* parameter) const {
    const KcField* value = parameter->GetDefaultValue();
    if (value == nullptr) return m_none;
    CString text;
    if (!value->GetExpression(text)) text.Empty();
    return text;
  }

  void WriteGlobalParameters() {
    BeginSection(IDS_CODE_GLOBAL_PARAMETERS);
    const KcVariableDLP* parameters = m_project->GetGlobalParameters();
    for (POSITION position = parameters->GetHeadPosition(); position != nullptr;) {
      const KcVariable* parameter = parameters->GetNext(position);
      m_w.WriteTyped(parameter->GetDataType(), {parameter->GetName()});
      if (parameter->IsBuiltIn()) m_w.WritePlain({" ", m_builtIn});
      m_w.Write({NL()});
      m_w.WritePlain({TAB(), Item(m_parameterFields, 0), TAB(), parameter->GetDescription(), NL()});
      m_w.WritePlain({TAB(), Item(m_parameterFields, 1), TAB()});
      m_w.WritePlain({DefaultText(parameter), NL(), TAB()});
      // The access kinds resource lists private first, so index 0 goes with IsPrivate and 1 with
      // the rest.
      m_w.WritePlain({Item(m_parameterFields, 2), TAB(), Item(m_accessKinds, parameter->IsPrivate() ? 0 : 1), NL(),
                      NL()});
      ++m_entries;
    }
    EndSection();
  }

  void WriteViewerClasses() {
    BeginSection(IDS_CODE_VIEWER_CLASSES);
    const CString baseLabel = ReportText(IDS_CODE_BASE_CLASSES);
    TRefPtrList<KcViewerClass> classes;
    // The project may have no class dictionary; the list then stays empty and the section is
    // written without entries.
    if (KcViewerClassHDP* dictionary = m_project->GetViewerClasses()) dictionary->GetClasses(classes);
    for (POSITION position = classes.GetHeadPosition(); position != nullptr;) {
      const KcViewerClass* viewerClass = classes.GetNext(position);
      m_w.WritePlain({viewerClass->GetName(), NL(), TAB(), baseLabel, NL()});
      const KcStringDLP& bases = viewerClass->GetParentNames();
      // Only direct parents are listed, by name; a class without any gets the "none" text at the
      // same indent.
      if (bases.IsEmpty()) m_w.WritePlain({I(2), m_none, NL()});
      for (POSITION at = bases.GetHeadPosition(); at != nullptr;) m_w.WritePlain({I(2), *bases.GetNext(at), NL()});
      m_w.WritePlain({NL()});
      ++m_entries;
    }
    EndSection();
  }

  // Writes one row per range or point. With breaks 10, 20, 30, a map that isn't continuous gives 4
  // rows: below 10, 10-20, 20-30, above 30. A continuous one gives 5: below 10, the points 10, 20
  // and 30, above 30. A row whose break or colour can't be read is left out and the others still
  // follow.
  void WriteColorMap(const KcResColorValueMap& map) {
    const int n = map.GetBreakPointCount();
    const bool blended = map.IsContinuous();
    m_w.WritePlain({map.GetName(), NL()});
    m_w.WritePlain({TAB(), ReportText(blended ? IDS_CODE_BLENDED_COLORS : IDS_CODE_COLOR_BREAKS), NL()});
    // n breaks part the values into n + 1 ranges; a blended map has a row for each of the n breaks
    // and one for either end.
    const int rows = n + (blended ? 2 : 1);
    for (int i = 0; i < rows; ++i) {
      CString range;
      double low = 0, high = 0;
      if (i == 0) {
        if (!map.GetBreakPoint(0, &low)) continue;
        range.Format(ReportText(IDS_CODE_BELOW), low);
      } else if (i == rows - 1) {
        // The last break bounds the top row in both kinds of map.
        if (!map.GetBreakPoint(n - 1, &low)) continue;
        range.Format(ReportText(IDS_CODE_ABOVE), low);
      } else if (blended) {
        if (!map.GetBreakPoint(i - 1, &low)) continue;
        range.Format("(%lg)", low);
      } else {
        if (!map.GetBreakPoint(i - 1, &low) || !map.GetBreakPoint(i, &high)) continue;
        range.Format("(%lg-%lg)", low, high);
      }
      COLORREF color = 0;
      // Colours are numbered from -1, the one below the first break. With three breaks the top row
      // asks for colour 2, or for 3 in a blended map.
      if (!map.GetColorValue(i - 1, &color)) continue;
      m_w.WritePlain({TAB(), map.GetName(), " ", range, ColorText(" = h%x", 0, color, false), NL()});
    }
    m_w.Write({NL()});
  }

  void WriteColorMaps() {
    BeginSection(IDS_CODE_COLOR_MAPS);
    const KcExecResDLP* resources = m_project->GetExecResources();
    for (POSITION position = resources->GetHeadPosition(); position != nullptr;) {
      // The resource list mixes kinds; the cast picks the colour maps, and WriteColorSequences
      // walks the same list for its own kind.
      const auto* map = dynamic_cast<const KcResColorValueMap*>(resources->GetNext(position));
      if (map == nullptr) continue;
      WriteColorMap(*map);
      ++m_entries;
    }
    EndSection();
  }

  void WriteColorSequences() {
    BeginSection(IDS_CODE_COLOR_SEQUENCES);
    const KcExecResDLP* resources = m_project->GetExecResources();
    for (POSITION position = resources->GetHeadPosition(); position != nullptr;) {
      const auto* sequence = dynamic_cast<const KcResColorSequence*>(resources->GetNext(position));
      if (sequence == nullptr) continue;
      m_w.WritePlain({sequence->GetName(), NL()});
      for (int j = 0; j < sequence->GetItemCount(); ++j) {
        COLORREF color = 0;
        // An item that can't be read is passed over but keeps its number: if item 1 of three
        // fails, the rows show (0) and (2).
        if (!sequence->GetItem(j, &color)) continue;
        CString text = ColorText("(%d) = h%x", j, color, true);
        // A named colour ends the row with a bracket, which has no direction of its own and could
        // be drawn on the wrong side in right-to-left text. The mark after it holds it in place.
        if (KcColor::FindColor(color) != nullptr && KcUtils::IsAppBiDiEnabled()) text += KcUtils::GetLeftToRightMarker();
        m_w.WritePlain({TAB(), sequence->GetName(), " ", text, NL()});
      }
      m_w.Write({NL()});
    }
    EndSection();
  }

  void WriteImages() {
    BeginSection(IDS_CODE_IMAGES);
    const KcStockDataDLP* images = m_project->GetStockData();
    for (POSITION position = images->GetHeadPosition(); position != nullptr;) {
      m_w.WritePlain({I(1), images->GetNext(position)->GetName(), NL()});
      ++m_entries;
    }
    EndSection();
  }

  void WriteConnections() {
    BeginSection(IDS_CODE_CONNECTIONS);
    const KcMultiString fields(IDS_CODE_CONNECTION_FIELDS);
    const KcDbConnInfoDLP* connections = m_project->GetConnections();
    for (POSITION position = connections->GetHeadPosition(); position != nullptr;) {
      const KcDbConnInfo* connection = connections->GetNext(position);
      m_w.WritePlain({connection->GetName(), NL()});
      // Both the stored type and the class must agree before the data source fields are read; any
      // other connection starts at the DBMS label, index 2.
      const auto* odbc = connection->GetType() == DBCONNINFO_ODBC
                             ? dynamic_cast<const KcDbConnInfoDataSource*>(connection)
                             : nullptr;
      if (odbc != nullptr) {
        m_w.WritePlain({TAB(), Item(fields, 0), TAB(), odbc->GetDataSource(), NL()});
        m_w.WritePlain({TAB(), Item(fields, 1), TAB(), ReportText(odbc->GetSystem() != 0 ? IDS_CODE_YES : IDS_CODE_NO),
                        NL()});
      }
      m_w.WritePlain({TAB(), Item(fields, 2), TAB(), ReportText(DbmsTypeText(connection->GetDBMSType())), NL()});
      m_w.WritePlain({TAB(), Item(fields, 3), TAB(), connection->GetUserNameW(), NL()});
      ++m_entries;
    }
    EndSection();
  }

  // Goes through the list twice: first for the signature, such as "(a,b)", then for a block of
  // details per parameter. The caller leaves out empty lists, which would otherwise still get
  // brackets and a heading.
  void WriteParameterList(const KcVariableDLP& parameters) {
    m_w.WritePlain({"("});
    for (POSITION position = parameters.GetHeadPosition(); position != nullptr;) {
      const KcVariable* parameter = parameters.GetNext(position);
      m_w.WriteTyped(parameter->GetDataType(), {parameter->GetName()});
      // GetNext has already moved on, so a position that isn't null means another parameter
      // follows. The last one gets no comma.
      if (position != nullptr) m_w.WritePlain({","});
    }
    m_w.WritePlain({")", NL(), TAB(), ReportText(IDS_CODE_LOCAL_PARAMETERS)});
    for (POSITION position = parameters.GetHeadPosition(); position != nullptr;) {
      const KcVariable* parameter = parameters.GetNext(position);
      WriteParameterBlock(parameter->GetName(), parameter->GetDescription(), DefaultText(parameter));
    }
  }

  // Shared by scene and query parameters, so both kinds show the same three labels: name,
  // description, default. It begins with a line break because the text before the first block ends
  // without one.
  void WriteParameterBlock(const CString& name, const CString& description, const CString& value) {
    m_w.Write({NL()});
    m_w.WritePlain({I(2), Item(m_queryParameterFields, 0), TAB(), name, NL()});
    m_w.WritePlain({I(2), Item(m_queryParameterFields, 1), TAB(), description, NL()});
    m_w.WritePlain({I(2), Item(m_queryParameterFields, 2), TAB()});
    m_w.WritePlain({value, NL()});
  }

  void WriteQuery(KcQuery* query) {
    m_w.WritePlain({query->GetName()});
    KcQueryParamDLP parameters;
    // Fills the list with parameter objects that this method has to delete.
    query->GetRunParameters(&parameters, false);
    if (!parameters.IsEmpty()) {
      m_w.WritePlain({"("});
      for (POSITION position = parameters.GetHeadPosition(); position != nullptr;) {
        const KcQueryParam* parameter = parameters.GetNext(position);
        m_w.Write({KcPseudocodeMarkup{m_w.GetStyle().m_keywordPrefix}, parameter->GetType(),
                   KcPseudocodeMarkup{m_w.GetStyle().m_plainPrefix}, " ", parameter->GetName()});
        if (position != nullptr) m_w.WritePlain({","});
      }
      m_w.WritePlain({")", NL(), TAB(), ReportText(IDS_CODE_QUERY_PARAMETERS)});
      for (POSITION position = parameters.GetHeadPosition(); position != nullptr;) {
        const KcQueryParam* parameter = parameters.GetNext(position);
        // Three outcomes: no default gives the "none" text, a default without a value gives the
        // null text, and otherwise the value itself is shown.
        CString value = m_none;
        if (parameter->HasDefault())
          value = parameter->GetDefaultValue() != nullptr ? *parameter->GetDefaultValue() : ReportText(IDS_CODE_NULL);
        WriteParameterBlock(parameter->GetName(), parameter->GetDescription(), value);
      }
      // Only now, as both loops above read the parameters.
      for (POSITION position = parameters.GetHeadPosition(); position != nullptr;) delete parameters.GetNext(position);
    }
    m_w.Write({NL()});
    CString sql;
    // When GetSql gives no statement, the text from GetSqlText takes its place in the same string.
    if (!query->GetSql(sql)) query->GetSqlText(sql);
    m_w.WritePlain({TAB(), ReportText(IDS_CODE_CONNECTION), TAB(), query->GetConnectionName(), NL()});
    m_w.WritePlain({TAB(), ReportText(IDS_CODE_SQL), TAB(), sql, NL()});
    m_w.WritePlain({TAB(), ReportText(IDS_CODE_QUERY_GROUP), TAB(), query->GetQueryGroup(), NL()});
    m_w.WritePlain({NL(), ReportText(IDS_CODE_WORKBOOK_DATA), NL()});
    const KcWorkbookQueryInfo& info = query->GetWorkbookInfo();
    // The first case that fits wins: a workbook stored in the database, then a saved one with a
    // name, then the workbook the query holds. If none fits, the heading stands without a name.
    if (info.IsStoredInDatabase()) {
      m_w.WritePlain({TAB(), ReportText(IDS_CODE_WORKBOOK_NAME), TAB(), info.GetWorkbookName(), NL()});
      m_w.WritePlain({TAB(), ReportText(IDS_CODE_WORKBOOK_SAVED_IN), TAB(), info.GetStorageDataSource(), NL()});
    } else if (info.GetState() == KcWorkbookQueryInfo::kSaved && !info.GetWorkbookName().IsEmpty()) {
      CString path = info.GetWorkbookName();
      // C:\data\a becomes C:/data/a in the report; the query's own workbook name is not changed,
      // as path is a copy.
      path.Replace("\\", "/");
      m_w.WritePlain({TAB(), ReportText(IDS_CODE_WORKBOOK_FILE), TAB(), path, NL()});
    } else if (const KcWorkbookBase* workbook = query->GetWorkbook()) {
      m_w.WritePlain({TAB(), ReportText(IDS_CODE_WORKBOOK_NAME), TAB(), workbook->GetDisplayName(), NL()});
    }
    if (!info.GetDataSource().IsEmpty())
      m_w.WritePlain({TAB(), ReportText(IDS_CODE_WORKBOOK_TARGET), TAB(), info.GetDataSource(), NL()});
  }

  void WriteQueries() {
    BeginSection(IDS_CODE_QUERIES);
    KcQueryDLP queries;
    // Sorted into a list of its own, so the project keeps its order.
    SortQueriesByName(*m_project->GetQueries(), queries);
    for (POSITION position = queries.GetHeadPosition(); position != nullptr;) {
      WriteQuery(queries.GetNext(position));
      // Dashes go between queries only, so the last one has none after it. Scenes differ: each of
      // them ends with dashes.
      if (position != nullptr) m_w.WriteComment({m_dashes, NL()});
      ++m_entries;
    }
    EndSection();
  }

  void WriteViewpoint(const KcViewpoint* viewpoint, const KcMultiString& fields) {
    m_w.Write({NL()});
    m_w.WritePlain({I(2), Item(fields, 0), TAB(), viewpoint->GetName()});
    if (viewpoint->IsBuiltIn()) m_w.WritePlain({" ", m_builtIn});
    m_w.Write({NL()});
    m_w.WritePlain({I(2), Item(fields, 1), TAB(), viewpoint->GetDescription(), NL()});
    // Coordinates are shown in the default units at the time of writing. A cached report keeps the
    // units it was written with.
    const KcDimension::Units units = KcDimension::GetDefaultUnits();
    CString location;
    location.Format("(%s, %s)", viewpoint->GetX().Format(units).GetString(), viewpoint->GetY().Format(units).GetString());
    m_w.WritePlain({I(2), Item(fields, 2), TAB(), location, NL()});
    m_w.WritePlain({I(2), Item(fields, 3), TAB()});
    CString zoom = ReportText(IDS_CODE_MAXIMUM);
    // An elevation of 0 stands for the maximum zoom and shows that text; any other shows the
    // percentage, such as 150%.
    if (viewpoint->GetElevation() != 0) zoom.Format("%lg%%", viewpoint->GetZoomPct());
    m_w.WritePlain({zoom, NL()});
  }

  void WriteScenes() {
    BeginSection(IDS_CODE_SCENES);
    ShowStatus();
    const KcMultiString viewpointFields(IDS_CODE_VIEWPOINT_FIELDS);
    KcDrawingDLP scenes;
    SortByName(m_project->GetDrawings(), scenes);
    // Null when there is no status bar to draw on; the scenes are written all the same, so each
    // use below tests it.
    CProgressCtrl* progress = GetProgress();
    if (progress != nullptr) {
      // One unit per scene: with 12 scenes the bar runs from 0 to 12 and moves on after each is
      // written.
      progress->SetRange32(0, static_cast<int>(scenes.GetCount()));
      progress->SetPos(0);
      progress->ShowWindow(SW_SHOW);
    }
    for (POSITION position = scenes.GetHeadPosition(); position != nullptr;) {
      KcDrawing* scene = scenes.GetNext(position);
      m_w.WritePlain({scene->GetName()});
      // A scene without parameters shows its bare name, with neither brackets nor a parameter
      // heading.
      if (!scene->GetParameters()->IsEmpty()) WriteParameterList(*scene->GetParameters());
      m_w.WritePlain({NL(), TAB(), ReportText(IDS_CODE_VIEWPOINTS)});
      const KcViewpointDLP* viewpoints = scene->GetViewpoints();
      for (POSITION at = viewpoints->GetHeadPosition(); at != nullptr;) WriteViewpoint(viewpoints->GetNext(at), viewpointFields);
      m_w.WritePlain({NL(), TAB(), ReportText(IDS_CODE_ITEMS), NL()});
      // A new visitor for every scene, so nothing it gathers carries over to the next; its output
      // goes to the same writer.
      KcPseudocodeVisitor visitor(&m_w);
      scene->Accept(&visitor);
      m_w.WriteComment({m_dashes, NL()});
      if (progress != nullptr) progress->SetPos(progress->GetPos() + 1);
      ++m_entries;
    }
    if (progress != nullptr) progress->ShowWindow(SW_HIDE);
    EndSection();
  }

 public:
  void ShowStatus() const { SetStatusTextF(IDS_CODE_GENERATING, m_project->GetProjectName()); }

 private:
  static CProgressCtrl* GetProgress() {
    KcMainFrame* frame = GetStudioMainFrame();
    // The frame object can exist before its window is made or after it is destroyed, so the handle
    // is tested too, here and for the progress bar.
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr) return nullptr;
    CProgressCtrl* progress = frame->GetStatusProgress();
    return progress != nullptr && progress->GetSafeHwnd() != nullptr ? progress : nullptr;
  }

  KcProjectDoc* m_project;
  KcPseudocodeWriter m_w;
  CString m_none;
  CString m_builtIn;
  CString m_dashes;
  KcMultiString m_header;
  KcMultiString m_parameterFields;
  KcMultiString m_accessKinds;
  KcMultiString m_queryParameterFields;
  int m_entries = 0;
};

// Tells whether a cached rich text was written in the same style. A style field added later that
// changes the text must be joined in here, or the cache would answer with text in the old style.
CString StyleSignature(const KcPseudocodeStyle& style) {
  // Keeps neighbouring fields apart: without it, "ab" followed by an empty field and "a" followed
  // by "b" would give the same signature.
  const CString separator('\x1f');
  return style.m_newline + separator + style.m_tab + separator + style.m_plainPrefix + separator +
         style.m_keywordPrefix + separator + style.m_commentPrefix;
}

}  // namespace

// Empty texts mean "not written yet", so the next GetPseudocode makes the report again. Nothing in
// GetPseudocode notices a changed world: whatever alters what the report shows has to call this.
void KcProjectDoc::ForgetPseudocode() {
  m_pseudoCodeText.Empty();
  m_pseudoCodeRichText.Empty();
  m_pseudoCodeRichStyle.Empty();
}

// Gives the report from a cache or writes it. Plain text (no style) and styled text have a cache
// each, so asking for one does not push out the other; only the last style used is kept. On false,
// the text holds the out-of-memory message instead of a report.
bool KcProjectDoc::GetPseudocode(CString& text, const KcPseudocodeStyle* style) {
  const CString signature = style != nullptr ? StyleSignature(*style) : CString();
  CString& cache = style != nullptr ? m_pseudoCodeRichText : m_pseudoCodeText;
  if (!cache.IsEmpty() && (style == nullptr || signature == m_pseudoCodeRichStyle)) {
    text = cache;
    return true;
  }
  try {
    auto report = std::make_unique<KcPseudocodeReport>(this, style);
    report->ShowStatus();
    CString written;
    if (!report->Write(written)) AfxThrowMemoryException();
    // Frees the writer and its buffers before the text is kept.
    report.reset();
    cache = std::move(written);
    // Set only once the text is in the cache, so a report that fails never gets its signature
    // recorded.
    if (style != nullptr) m_pseudoCodeRichStyle = signature;
  } catch (CMemoryException* e) {
    // MFC exceptions caught by pointer must be deleted by the catcher.
    e->Delete();
    // Emptied so that a later call tries again; an old signature left behind does no harm, as an
    // empty cache is never used.
    cache.Empty();
    text.LoadString(IDS_INSUFFICIENT_MEMORY_CLOSE);
    ShowOutOfMemoryMessage();
    return false;
  }
  text = cache;
  return true;
}
