// KcKorbenchHelper: the studio's side of the calls the workbook library
// makes while it merges workbooks: unique names for the queries a merge
// makes (in the world it holds, when it holds one) and messages for the
// output bar. The application holds one without a world; its messages are
// posted, so any thread may report.
#pragma once

#include "datapak/studio_helpers.h"

class KcKorbenchApp;
class KcProjectDoc;

class KcKorbenchHelper : public KcStudioHelper {
 public:
  KcKorbenchHelper(KcKorbenchApp* app, KcProjectDoc* document) : m_app(app), m_document(document) {}

  // The world's unique query name from the base; without a world the name
  // stays as it is.
  void MakeUniqueQueryName(const CString& baseName, CString& name) override;
  // The same from the world's default query name.
  void MakeUniqueQueryName(CString& name) override;
  // Posted to the main frame's output bar; dropped without a main frame.
  void OutputMessage(const CString& text, int kind) override;

 private:
  KcKorbenchApp* m_app;       // not owned
  KcProjectDoc* m_document;   // not owned, may be null
};
