// The sample world's scenes: each a title over a table whose header row is
// the scene's own and whose other rows come from a query, one table row per
// query row (a cell per column, its text the column's value).
#pragma once

#include <vector>

#include "platform/afx/afx.h"

class KcScene;

struct KsSampleColumn {
  const char* name;     // the query's column
  const char* heading;  // the header cell's text
  double width;         // inches
};

struct KsSampleTable {
  const char* sceneName;
  const char* title;
  const char* queryName;
  const char* connectionName;
  const char* select;
  std::vector<KsSampleColumn> columns;
};

// A new scene (one reference for the caller) that shows the query's rows in
// a table under the title.
KcScene* MakeSampleTableScene(const KsSampleTable& table);
