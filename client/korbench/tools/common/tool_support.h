// What the studio's headless programs (korproj, kvscene, kvfactory,
// kbquery) share: text out of a CString, numbers read from words, the view
// that prints every update hint, the output listener that writes the
// studio's error and warning lines to standard error, the --query option
// that puts a studio query into the in-memory project, and scene-list files
// read and written whole.
#pragma once

#include <string>
#include <vector>

#include "client/korbench/graphwizard/grwiz_options.h"
#include "client/korbench/shell/output_sink.h"
#include "platform/afx/cstring.h"
#include "platform/afx/docview/view.h"

class KcDrawingDLP;
class KcProjectDoc;

namespace korvane::studio {

// The bytes of the text, embedded zeros included.
std::string Str(const CString& text);

// A whole decimal number (a leading sign allowed) from low to high; false
// for anything else, an empty word or one out of range.
bool ReadInteger(const std::string& word, long long low, long long high, long long& value);
// A finite decimal number ("." the decimal point, an exponent allowed).
bool ReadReal(const std::string& word, double& value);

// The words of a line, split at blanks and tabs; a word in double quotes
// keeps its blanks ("" in it is one quote; "" alone is the empty word).
// `ends` receives the offset in the line just after each word.
std::vector<std::string> SplitWords(const std::string& line, std::vector<size_t>* ends = nullptr);
// A word as SplitWords reads it back: in quotes when it is empty or holds
// a blank, a tab or a quote.
std::string QuoteWord(const std::string& word);

// Prints "hint N CLASS" for every hint the document broadcasts to its views
// (CLASS the hint object's run-time class, "-" for none).
class KcHintPrinter : public CView {
 public:
  void OnDraw(CDC*) override {}
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
};

// The studio's output lines on standard error: "error: TEXT" (counted) and
// "warning: TEXT"; the other kinds as plain lines when asked, else dropped.
class KcStderrOutput : public KiOutputListener {
 public:
  explicit KcStderrOutput(bool plainLines = false) : m_plainLines(plainLines) {}
  void OnOutputMessage(const CString& text, int kind) override;
  int GetErrorCount() const { return m_errors; }
  // Counts an error the program reports itself.
  void CountError() { ++m_errors; }

 private:
  bool m_plainLines;
  int m_errors = 0;
};

// --query NAME[@CONN]=SQL: a query in SQL mode on the connection CONN
// (Demo without it).
struct KsQueryOption {
  std::string name;
  std::string connection;
  std::string sql;
};

// What a headless build chooses in the graph wizard's records: a graph
// kind's records read `records` themselves (ApplyBuildOptions); the 3D
// controls' records take its values as a 3D chart's values column, a
// pie's values, a bubble's X, Y and size, a stock chart's date, open,
// high, low, close and volume, a floating bar's start, end and label, and
// its named "category" as a pie's label; a list control's record the
// display column and its values; a 3D chart's its rows and columns.
struct KsRecordChoices {
  KsGrWizBuildOptions records;
  std::string display;
  std::string rows;
  std::string columns;
};

// Fills the records the wizard shows for a factory from the choices.
void FillWizardRecords(const KsRecordChoices& choices, KcGrWizOptionDLP& records);

// False when the text has no "=" or no name before it.
bool ParseQueryOption(const std::string& text, KsQueryOption& option);

// Each option becomes a query of the document (its columns read from the
// text, not a diagram); one that cannot join prints "error: query NAME
// cannot join the project". The number that could not join.
int AddQueryOptions(KcProjectDoc& document, const std::vector<KsQueryOption>& options);

// A scene-list file read whole; "error: PATH cannot be read as a scene
// list" and false when it is not one.
bool ReadSceneList(const std::string& path, KcDrawingDLP& scenes);
// Written to a new file beside the path and moved over it when complete, so
// a failed write leaves no partial file and whatever was there before;
// "error: PATH cannot be written" and false on failure.
bool WriteSceneList(const std::string& path, KcDrawingDLP& scenes);

}  // namespace korvane::studio
