/*
 * Parses words and options strictly, applies them to wizard records and projects, and moves scene
 * lists between memory and disk. The parsers report failure only by returning false, while
 * AddQueryOptions and the scene-list functions also print their own error line. Those lines go
 * straight to standard error and do not raise the count in KcStderrOutput. ParseQueryOption makes
 * the options that AddQueryOptions turns into queries. SplitWords and QuoteWord share one quoting
 * rule, so a change to either needs the same change in the other.
 */
#include "client/korbench/tools/common/tool_support.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include <unistd.h>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "platform/kernel/files.h"

namespace korvane::studio {

std::string Str(const CString& text) { return std::string(text.GetString(), static_cast<size_t>(text.GetLength())); }

bool ReadInteger(const std::string& word, long long low, long long high, long long& value) {
  // strtoll skips leading blanks by itself, so " 5" would pass without this test.
  if (word.empty() || word.find_first_of(" \t\n") != std::string::npos) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an older error would
  // otherwise refuse a good number.
  errno = 0;
  const long long read = std::strtoll(word.c_str(), &end, 10);
  if (errno != 0 || end == word.c_str() || *end != '\0' || read < low || read > high) return false;
  // Written only on success; after a false return the caller's value is unchanged.
  value = read;
  return true;
}

bool ReadReal(const std::string& word, double& value) {
  if (word.empty() || word.find_first_of(" \t\n") != std::string::npos) return false;
  char* end = nullptr;
  const double read = std::strtod(word.c_str(), &end);
  // strtod accepts "inf" and "nan" and turns "1e999" into infinity; the finite test refuses all
  // three. A stop before the end of the word, as in "1.5x", is refused too.
  if (end == word.c_str() || *end != '\0' || !std::isfinite(read)) return false;
  value = read;
  return true;
}

// For the line ab "c d" the words are ab and c d, with ends 2 and 8: the second end lies after the
// closing quote.
std::vector<std::string> SplitWords(const std::string& line, std::vector<size_t>* ends) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < line.size()) {
    if (line[at] == ' ' || line[at] == '\t' || line[at] == '\r') {
      ++at;
      continue;
    }
    std::string word;
    if (line[at] == '"') {
      // Quotes are looked at in pairs, so "a""b" gives a"b. Without a closing quote the word runs
      // to the end of the line.
      for (++at; at < line.size(); ++at) {
        if (line[at] != '"') {
          word += line[at];
        } else if (at + 1 < line.size() && line[at + 1] == '"') {
          word += '"';
          ++at;
        } else {
          ++at;
          break;
        }
      }
    } else {
      // A quote counts only at the start of a word; inside an unquoted one it is an ordinary
      // character.
      const size_t end = line.find_first_of(" \t\r", at);
      word = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
      at = end == std::string::npos ? line.size() : end;
    }
    words.push_back(word);
    if (ends != nullptr) ends->push_back(at);
  }
  return words;
}

std::string QuoteWord(const std::string& word) {
  // An empty word needs its quotes, since SplitWords would otherwise find no word there.
  if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos) return word;
  std::string quoted = "\"";
  for (const char ch : word) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return quoted + "\"";
}

void KcHintPrinter::OnUpdate(CView*, LPARAM hint, CObject* hintObject) {
  std::cout << "hint " << hint << " "
            << (hintObject != nullptr ? hintObject->GetRuntimeClass()->m_lpszClassName : "-") << "\n";
}

void KcStderrOutput::OnOutputMessage(const CString& text, int kind) {
  if (kind == OutputError) {
    ++m_errors;
    std::cerr << "error: " << Str(text) << "\n";
  } else if (kind == OutputWarning) {
    std::cerr << "warning: " << Str(text) << "\n";
  } else if (m_plainLines) {
    std::cerr << Str(text) << "\n";
  }
}

bool ParseQueryOption(const std::string& text, KsQueryOption& option) {
  // The first "=" ends the head, so the SQL may hold further ones, and "@" is looked for in the
  // head alone. "Q@C=SELECT 1" gives Q, C and SELECT 1.
  const size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return false;
  const std::string head = text.substr(0, equals);
  const size_t at = head.find('@');
  option.name = head.substr(0, at);
  option.connection = at == std::string::npos ? "Demo" : head.substr(at + 1);
  option.sql = text.substr(equals + 1);
  // "@C=SELECT 1" gets this far with an empty name; the option has then been filled although the
  // result is false.
  return !option.name.empty();
}

void FillWizardRecords(const KsRecordChoices& choices, KcGrWizOptionDLP& records) {
  const auto value = [&choices](size_t index) { return choices.records.Value(index); };
  for (POSITION position = records.GetHeadPosition(); position != nullptr;) {
    KcGrWizOption* record = records.GetNext(position);
    // The first matching type wins, so a record class derived from another one tested here has to
    // be tested before it.
    if (auto* list = dynamic_cast<KcComboBoxOption1*>(record)) {
      list->m_displayColumn = choices.display.c_str();
      list->m_severalValues = !choices.records.values.empty();
      for (size_t k = 0; k < 6; ++k) list->m_valueColumns[k] = value(k);
    } else if (auto* pie = dynamic_cast<KcPie3DOption1*>(record)) {
      pie->m_valuesColumn = value(0);
      pie->m_labelColumn = choices.records.Named("category");
      // The label is switched on only when a category was named.
      pie->m_label = choices.records.Has("category");
    } else if (auto* chart = dynamic_cast<KcChart3DOption1*>(record)) {
      chart->m_rowsColumn = choices.rows.c_str();
      chart->m_columnsColumn = choices.columns.c_str();
      chart->m_valuesColumn = value(0);
    } else if (auto* bubble = dynamic_cast<KcBubble3DOption1*>(record)) {
      bubble->m_xColumn = value(0);
      bubble->m_yColumn = value(1);
      bubble->m_sizeColumn = value(2);
    } else if (auto* stock = dynamic_cast<KcStock3DOption1*>(record)) {
      stock->m_dateColumn = value(0);
      stock->m_openColumn = value(1);
      stock->m_highColumn = value(2);
      stock->m_lowColumn = value(3);
      stock->m_closeColumn = value(4);
      stock->m_volumeColumn = value(5);
    } else if (auto* floatBar = dynamic_cast<KcFloatBar3DOption1*>(record)) {
      floatBar->m_startColumn = value(0);
      floatBar->m_endColumn = value(1);
      floatBar->m_labelColumn = value(2);
    } else if (auto* legend = dynamic_cast<KcLegend3DOption1*>(record)) {
      legend->m_valuesColumn = value(0);
    } else {
      record->ApplyBuildOptions(choices.records);
    }
  }
}

int AddQueryOptions(KcProjectDoc& document, const std::vector<KsQueryOption>& options) {
  int refused = 0;
  for (const KsQueryOption& option : options) {
    auto* query = new KcQuery(option.name.c_str());
    query->SetConnectionName(option.connection.c_str());
    query->SetSql(option.sql.c_str());
    query->SetSqlMode(true);
    query->GetDiagram()->SetValid(false);
    // A refused query is counted and the loop goes on, so one failure does not keep the later ones
    // out.
    if (!document.AddQuery(query)) {
      std::cerr << "error: query " << option.name << " cannot join the project\n";
      ++refused;
    }
    // Runs for joined and refused queries alike: a refused one has no further use here.
    query->Release();
  }
  return refused;
}

bool ReadSceneList(const std::string& path, KcDrawingDLP& scenes) {
  try {
    CFile file(path.c_str(), CFile::modeRead);
    // Declared after the file, so the archive is destroyed first, while the file is still open.
    CArchive ar(&file, CArchive::load);
    scenes.Serialize(ar);
    return true;
  } catch (CException* e) {
    // The exception arrives as a pointer and has to be freed here. The list is not emptied, so
    // after a false return it may hold part of the file.
    e->Delete();
    std::cerr << "error: " << path << " cannot be read as a scene list\n";
    return false;
  }
}

bool WriteSceneList(const std::string& path, KcDrawingDLP& scenes) {
  // Staying in the target's folder lets the move be a plain rename, and the process id keeps two
  // programs writing the same path from sharing one file.
  const std::string written = path + ".writing-" + std::to_string(getpid());
  try {
    {
      CFile file(written.c_str(), CFile::modeCreate | CFile::modeWrite);
      // With this flag the destructor does not flush, so unwinding after a failure writes nothing
      // more. In return the explicit Close is required.
      CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
      scenes.Serialize(ar);
      // Closing the archive writes its last buffered bytes, so it comes before the file's Close.
      // An error in either is thrown before the move and leaves the old file in place.
      ar.Close();
      file.Close();
    }
    // Throwing sends a failed move through the same cleanup as a failed write.
    if (!::MoveFileExA(written.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) AfxThrowUserException();
    return true;
  } catch (CException* e) {
    e->Delete();
    ::unlink(written.c_str());
    std::cerr << "error: " << path << " cannot be written\n";
    return false;
  }
}

}  // namespace korvane::studio
