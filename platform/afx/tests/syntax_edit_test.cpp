// The syntax-colouring editor kit: the text model's byte-exact edits and
// positions, the colouring of a language read from a language file (also a
// damaged one), and the viewport in a frame: typed text with its undo steps,
// keys and commands, and the keyword pixels it paints.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/afx/editor/syntax_edit_view.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/window_dcs.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/clipboard.h"
#include "platform/user/synthetic_input.h"
#include "platform/user/message_queue.h"
#include "platform/user/window_messages.h"

namespace KORVANE_FILE_NAMESPACE {

const char kSqlLanguage[] =
    "[Tiny]\n"
    "Keywords=SELECT FROM WHERE, AND\n"
    "Keywords=AS\n"
    "KeywordColor=0,0,255\n"
    "StringDelimiters='\n"
    "StringColor=128,0,0\n"
    "IdentifierDelimiters=\"\"[]\n"
    "LineComment=--\n"
    "BlockCommentStart=/*\n"
    "BlockCommentEnd=*/\n"
    "CommentColor=0,128,0\n";

std::string Text(const CSyntaxEdit& model) {
  CString text;
  model.GetText(text);
  return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

TEST(SyntaxEditModel, EditsKeepEveryByteAndLineEnd) {
  CSyntaxEdit model;
  const std::string original = "SELECT a\r\nFROM t\nWHERE x = 'Straße'\r\n";
  model.InsertText({0, 0}, CString(original));
  EXPECT_EQ(Text(model), original);
  ASSERT_EQ(model.GetLineCount(), 4);
  EXPECT_EQ(std::string(model.GetLine(0).GetString()), "SELECT a");  // without "\r"
  EXPECT_EQ(model.GetLineLength(2), 19);                             // ß is two bytes
  EXPECT_EQ(model.GetLineLength(3), 0);

  struct Case {
    CTextPos from, to;
    const char* insert;
    const char* expected;
  } cases[] = {
      // Joining lines takes the whole "\r\n".
      {{0, 8}, {1, 0}, "", "SELECT aFROM t\nWHERE x = 'Straße'\r\n"},
      {{0, 7}, {0, 8}, "b, c", "SELECT b, c\r\nFROM t\nWHERE x = 'Straße'\r\n"},
      // Positions past a line's end are clamped to it.
      {{1, 99}, {1, 99}, " u", "SELECT a\r\nFROM t u\nWHERE x = 'Straße'\r\n"},
      {{2, 0}, {3, 0}, "", "SELECT a\r\nFROM t\n"},
  };
  for (const Case& c : cases) {
    CSyntaxEdit edit;
    edit.InsertText({0, 0}, CString(original));
    edit.DeleteText(c.to, c.from);
    edit.InsertText(c.from, CString(c.insert));
    EXPECT_EQ(Text(edit), c.expected) << c.insert;
  }

  // A character is a whole UTF-8 sequence, a line end a whole "\r\n".
  const CTextPos afterSharpS{2, 17};
  EXPECT_EQ(model.PrevCharPos(afterSharpS), (CTextPos{2, 15}));
  EXPECT_EQ(model.NextCharPos({2, 15}), afterSharpS);
  EXPECT_EQ(model.NextCharPos({0, 8}), (CTextPos{1, 0}));
  EXPECT_EQ(model.PrevCharPos({1, 0}), (CTextPos{0, 8}));
  EXPECT_EQ(model.OffsetOf({1, 0}), 10);
  EXPECT_EQ(model.PosOf(9), (CTextPos{0, 8}));  // between "\r" and "\n": the line's end

  // Replacing and snapshots.
  model.SetSelection({1, 5}, {1, 6});
  EXPECT_TRUE(model.ReplaceSelection("big"));
  EXPECT_EQ(model.GetCaret(), (CTextPos{1, 8}));
  const CSyntaxEdit::Snapshot snapshot = model.TakeSnapshot();
  EXPECT_EQ(model.ReplaceAll("x", "n", true), 1);
  EXPECT_EQ(model.ReplaceAll("nothing", "n", true), 0);
  EXPECT_EQ(model.ReplaceAll("from", "FROM", true), 0);
  EXPECT_EQ(model.ReplaceAll("from", "FROM", false), 1);
  model.RestoreSnapshot(snapshot);
  EXPECT_EQ(Text(model), "SELECT a\r\nFROM big\nWHERE x = 'Straße'\r\n");
  EXPECT_EQ(model.GetCaret(), (CTextPos{1, 8}));
  EXPECT_FALSE(model.ReplaceSelection(""));  // nothing selected, nothing given
  model.Clear();
  EXPECT_EQ(Text(model), "");
  EXPECT_EQ(model.GetLineCount(), 1);
}

TEST(SyntaxLanguage, ColoursKeywordsLiteralsAndCommentsOfATrickyLine) {
  CSyntaxLanguage::RemoveAll();
  CSyntaxLanguage::LoadText(kSqlLanguage);
  const CSyntaxLanguage* language = CSyntaxLanguage::Find("tiny");
  ASSERT_NE(language, nullptr);
  EXPECT_EQ(language->GetKeywordCount(), 5u);
  EXPECT_EQ(language->GetColor(KeSyntaxKind::Keyword), RGB(0, 0, 255));
  using K = KeSyntaxKind;
  struct Case {
    const char* text;
    std::vector<CSyntaxSpan> spans;
  } cases[] = {
      {"select a", {{0, 6, K::Keyword}}},
      // A doubled quote stays in the literal; "--" inside it is no comment.
      {"SELECT 'it''s -- no' AS x", {{0, 6, K::Keyword}, {7, 20, K::String}, {21, 23, K::Keyword}}},
      // Quoted names, parameter markers, words that hold a keyword: plain.
      {"\"from\" [where] :select selected from_x", {}},
      {"a -- select 'b'\r\nFROM", {{2, 15, K::Comment}, {17, 21, K::Keyword}}},
      {"/* a\n*/where/*", {{0, 7, K::Comment}, {7, 12, K::Keyword}, {12, 14, K::Comment}}},
      // A literal left open runs to the end.
      {"AND 'open\nFROM", {{0, 3, K::Keyword}, {4, 14, K::String}}},
  };
  for (const Case& c : cases) EXPECT_EQ(language->Colour(c.text, static_cast<int>(strlen(c.text))), c.spans) << c.text;
}

TEST(SyntaxLanguage, ADamagedLanguageFileGivesWhatItStillHolds) {
  CSyntaxLanguage::RemoveAll();
  korvane::test::ScopedTestFolder folder;
  EXPECT_FALSE(CSyntaxLanguage::LoadFile((folder.Path() + "/missing.ini").c_str()));
  const std::string garbage("\x00\xff[\x01]=\n\x7f", 8);
  struct Case {
    std::string text;
    const char* name;
    bool found;
    COLORREF keyword;
    size_t keywords;
  } cases[] = {
      {"[A]\nKeywords=SELECT\nKeywordColor=0,0,256\n", "A", true, CSyntaxLanguage::kDefaultColor, 1},
      {"[B]\nKeywordColor=1,2\nKeywords\nKeywords=x y\n", "B", true, CSyntaxLanguage::kDefaultColor, 2},
      {"[C]\nKeywordColor=1,2,3,4\n", "C", true, CSyntaxLanguage::kDefaultColor, 0},
      {"[D\nKeywords=SELECT\n", "D", false, 0, 0},  // a cut header: its keys go nowhere
      {"Keywords=SELECT\n[E]\nKeywordColor= 9 , 8 , 7 \n", "E", true, RGB(9, 8, 7), 0},
      {garbage + "\n[F]\nKeywords=" + std::string(100000, 'x') + "\n", "F", true, CSyntaxLanguage::kDefaultColor, 1},
      {std::string("[G]\nKeywordColor=-1,0,0\n"), "G", true, CSyntaxLanguage::kDefaultColor, 0},
  };
  for (const Case& c : cases) {
    const std::string path = folder.Path() + "/lang.ini";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
    ASSERT_TRUE(CSyntaxLanguage::LoadFile(path.c_str()));
    const CSyntaxLanguage* language = CSyntaxLanguage::Find(c.name);
    ASSERT_EQ(language != nullptr, c.found) << c.name;
    if (language == nullptr) continue;
    EXPECT_EQ(language->GetColor(KeSyntaxKind::Keyword), c.keyword) << c.name;
    EXPECT_EQ(language->GetKeywordCount(), c.keywords) << c.name;
    // Colouring anything with it is safe.
    language->Colour(c.text.data(), static_cast<int>(c.text.size()));
  }
}

class EditView : public CSyntaxEditView {
  DECLARE_DYNCREATE(EditView)
};
IMPLEMENT_DYNCREATE(EditView, CSyntaxEditView)

class SyntaxEditViewport : public ::testing::Test {
 protected:
  void SetUp() override {
    CSyntaxLanguage::RemoveAll();
    CSyntaxLanguage::LoadText(kSqlLanguage);
    m_model.SetLanguage("Tiny");
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(EditView);
    ASSERT_TRUE(m_frame->Create(nullptr, "edit", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 420, 200), nullptr,
                                nullptr, 0, &context));
    m_view = static_cast<EditView*>(m_frame->GetDlgItem(AFX_IDW_PANE_FIRST));
    ASSERT_NE(m_view, nullptr);
    m_view->SetEditModel(&m_model);
    m_frame->SetActiveView(m_view);
    m_frame->InitialUpdateFrame(nullptr, TRUE);
  }
  void TearDown() override {
    if (m_frame->GetSafeHwnd() != nullptr) m_frame->DestroyWindow();
  }
  void Type(const std::string& text) {
    for (char c : text) m_view->SendMessage(WM_CHAR, static_cast<unsigned char>(c), 0);
  }
  void Command(UINT id) { m_view->SendMessage(WM_COMMAND, id, 0); }
  // How many pixels of the colour the band of the line shows between x0 and x1.
  int CountPixels(COLORREF color, int x0, int x1, int line) {
    m_view->UpdateWindow();
    CClientDC dc(m_view);
    const int height = m_view->GetLineHeight();
    int count = 0;
    for (int y = line * height; y < (line + 1) * height; ++y)
      for (int x = x0; x < x1; ++x) count += dc.GetPixel(x, y) == color ? 1 : 0;
    return count;
  }

  CWinApp m_app{"syntax edit"};
  CSyntaxEdit m_model;
  CFrameWnd* m_frame = new CFrameWnd;  // deletes itself with its window
  EditView* m_view = nullptr;
};

TEST_F(SyntaxEditViewport, TypedTextAndCommandsAreUndoneStepByStep) {
  Type("SELECT n\r");
  Type("FROM \xc3\x9f");  // a two-byte character typed a byte at a time
  EXPECT_EQ(Text(m_model), "SELECT n\nFROM \xc3\x9f");
  // Backspace takes the whole character.
  Command(ID_SYNTAX_EDIT_BACKSPACE);
  EXPECT_EQ(Text(m_model), "SELECT n\nFROM ");
  Command(ID_EDIT_SELECT_ALL);
  Command(ID_EDIT_CUT);
  EXPECT_EQ(Text(m_model), "");
  Command(ID_EDIT_PASTE);
  Command(ID_EDIT_PASTE);
  EXPECT_EQ(Text(m_model), "SELECT n\nFROM SELECT n\nFROM ");
  Command(ID_EDIT_UNDO);
  Command(ID_EDIT_UNDO);
  EXPECT_EQ(Text(m_model), "");
  Command(ID_EDIT_UNDO);
  EXPECT_EQ(Text(m_model), "SELECT n\nFROM ");
  Command(ID_EDIT_REDO);
  EXPECT_EQ(Text(m_model), "");
  // Keys move the caret; with shift they select.
  Command(ID_EDIT_UNDO);
  m_view->SendMessage(WM_KEYDOWN, VK_HOME, 0);
  m_model.SetCaret({0, 0});
  m_view->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
  m_view->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(m_model.GetCaret(), (CTextPos{1, 1}));
  m_view->SendMessage(WM_KEYDOWN, VK_END, 0);
  Command(ID_SYNTAX_EDIT_DELETE);  // the line end after the caret
  EXPECT_EQ(Text(m_model), "SELECT n\nFROM ");
  m_model.SetCaret({0, 8});
  Command(ID_SYNTAX_EDIT_DELETE);
  EXPECT_EQ(Text(m_model), "SELECT nFROM ");
  // A click puts the caret at the nearest character boundary.
  const CPoint at = m_view->PointOf({0, 3});
  m_view->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(at.x + 1, at.y + 2));
  m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x + 1, at.y + 2));
  EXPECT_EQ(m_model.GetCaret(), (CTextPos{0, 3}));
}

TEST_F(SyntaxEditViewport, ASelectedWordDraggedToTheEndMovesThere) {
  m_model.InsertText({0, 0}, "aa bb");
  m_model.SetSelection({0, 0}, {0, 2});
  const CPoint inside = m_view->PointOf({0, 1});
  const CPoint end = m_view->PointOf({0, 5});
  const int middle = m_view->GetLineHeight() / 2;
  korvane::synthetic::MoveMouse(korvane::synthetic::ScreenPoint(m_view->m_hWnd, inside.x, inside.y + middle));
  korvane::synthetic::PressButton(korvane::synthetic::MouseButton::Left);
  korvane::synthetic::MoveMouse(korvane::synthetic::ScreenPoint(m_view->m_hWnd, end.x + 30, end.y + middle));
  korvane::synthetic::ReleaseButton(korvane::synthetic::MouseButton::Left);
  korvane::DispatchPendingMessages();
  EXPECT_EQ(Text(m_model), " bbaa");
  // One undo step puts it back.
  Command(ID_EDIT_UNDO);
  EXPECT_EQ(Text(m_model), "aa bb");
}

TEST_F(SyntaxEditViewport, KeywordsArePaintedInTheLanguagesBlue) {
  m_model.InsertText({0, 0}, "SELECT n FROM big");
  const int keywordEnd = m_view->PointOf({0, 6}).x;
  const int plainStart = m_view->PointOf({0, 7}).x;
  const int plainEnd = m_view->PointOf({0, 8}).x;
  EXPECT_GT(CountPixels(RGB(0, 0, 255), 0, keywordEnd, 0), 10);
  EXPECT_EQ(CountPixels(RGB(0, 0, 255), plainStart, plainEnd, 0), 0);
  EXPECT_GT(CountPixels(::GetSysColor(COLOR_WINDOWTEXT), plainStart, plainEnd, 0), 3);
  m_model.Clear();
  m_model.InsertText({0, 0}, "xx yy");
  EXPECT_EQ(CountPixels(RGB(0, 0, 255), 0, 400, 0), 0);
}

}  // namespace KORVANE_FILE_NAMESPACE
