// DIALOG and DIALOGEX statements: the template bytes they compile to, and the
// same templates read back by the window system's reader.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "platform/kernel/resource_format.h"
#include "platform/kernel/resource_table_reader.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/window.h"
#include "tools/krc/compile_error.h"
#include "tools/krc/compiler.h"
#include "tools/krc/tests/script_folder.h"

namespace krc {
namespace KORVANE_FILE_NAMESPACE {

using testing::ScriptFolder;
using Bytes = std::vector<uint8_t>;

// The bytes of dialog resource `id` in the compiled script.
Bytes CompiledDialog(const std::string& script, WORD id) {
  ScriptFolder folder;
  CompiledScript compiled = CompileScript(folder.Write("t.rc", script));
  auto reader = korvane::ResourceTableReader::Open(std::span<const BYTE>(compiled.table));
  if (!reader) return {};
  auto data = reader->Find(korvane::ResourceName::Id(korvane::resource_format::kDialogType),
                           korvane::ResourceName::Id(id), 0);
  return data ? Bytes(data->begin(), data->end()) : Bytes{};
}

korvane::user::DialogTemplate ReadBack(const std::string& script) {
  Bytes bytes = CompiledDialog(script, 1);
  std::optional<korvane::user::DialogTemplate> dialog = korvane::user::ReadDialogTemplate(bytes.data(), bytes.size());
  EXPECT_TRUE(dialog) << script;
  return dialog.value_or(korvane::user::DialogTemplate{});
}

TEST(KrcDialogs, ADialogIsWrittenByteForByte) {
  const Bytes expected = {
      0xC0, 0x00, 0xC0, 0x80,  // DS_MODALFRAME | WS_POPUP, with WS_CAPTION and DS_SETFONT
      0, 0, 0, 0,              // no extended style
      2, 0,                    // two controls
      10, 0, 20, 0, 100, 0, 50, 0,
      0, 0,                          // no menu
      0, 0,                          // the dialog class
      'H', 0, 'i', 0, '!', 0, 0, 0,  // caption
      8, 0, 'S', 0, 0xFC, 0, 0, 0,   // 8 points, "Sü"
      0, 0,                          // to a 4-byte boundary
      0x00, 0x00, 0x02, 0x50,        // WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT
      0, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0,
      0xFF, 0xFF,                    // IDC_STATIC in 16 bits
      0xFF, 0xFF, 0x82, 0x00,        // Static
      'A', 0, 0, 0,                  // text
      0, 0,                          // no creation data
      0x01, 0x00, 0x01, 0x50,        // WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON
      0, 0, 0, 0, 5, 0, 6, 0, 7, 0, 8, 0,
      1, 0,                          // IDOK
      0xFF, 0xFF, 0x80, 0x00,        // Button
      'O', 0, 'K', 0, 0, 0,
      0, 0,
  };
  EXPECT_EQ(CompiledDialog("#define IDD_T 7\n"
                           "IDD_T DIALOG DISCARDABLE 10, 20, 100, 50\n"
                           "STYLE DS_MODALFRAME | WS_POPUP\n"
                           "CAPTION \"Hi!\"\n"
                           "FONT 8, \"Sü\"\n"
                           "BEGIN\n"
                           "  LTEXT \"A\", IDC_STATIC, 1, 2, 3, 4\n"
                           "  DEFPUSHBUTTON \"OK\", IDOK, 5, 6, 7, 8\n"
                           "END\n",
                           7),
            expected);
}

TEST(KrcDialogs, AnExtendedDialogIsWrittenByteForByte) {
  const Bytes expected = {
      1, 0, 0xFF, 0xFF,              // the extended form
      99, 0, 0, 0,                   // help id
      0x80, 0, 0, 0,                 // WS_EX_TOOLWINDOW
      0x40, 0x00, 0x88, 0x80,        // WS_POPUP | WS_BORDER | WS_SYSMENU | DS_SETFONT
      1, 0,                          // one control
      0, 0, 0, 0, 60, 0, 30, 0,
      0xFF, 0xFF, 3, 0,              // menu 3
      'M', 0, 'Y', 0, 'D', 0, 'L', 0, 'G', 0, 0, 0,  // class MYDLG, named in upper case
      0, 0,                          // no caption
      9, 0, 0xBC, 0x02, 1, 0,        // 9 points, weight 700, italic, charset 0
      'S', 0, 'a', 0, 'n', 0, 's', 0, 0, 0,
      5, 0, 0, 0,                    // the control's help id
      0x00, 0x02, 0x00, 0x00,        // WS_EX_CLIENTEDGE
      0x04, 0x00, 0x00, 0x40,        // WS_CHILD and 4, WS_VISIBLE taken away
      1, 0, 2, 0, 3, 0, 4, 0,
      0x70, 0x11, 0x01, 0x00,        // id 70000
      'M', 0, 'y', 0, 'C', 0, 't', 0, 'l', 0, 0, 0,
      0xFF, 0xFF, 9, 0,              // text: ordinal 9
      0, 0,
  };
  EXPECT_EQ(CompiledDialog("2 DIALOGEX 0, 0, 60, 30, 99\n"
                           "EXSTYLE WS_EX_TOOLWINDOW\n"
                           "MENU 3\n"
                           "CLASS MyDlg\n"
                           "FONT 9, \"Sans\", 700, 1, 0\n"
                           "{\n"
                           "  CONTROL 9, 70000, \"MyCtl\", NOT WS_VISIBLE | 0x4, 1, 2, 3, 4, WS_EX_CLIENTEDGE, 5\n"
                           "}\n",
                           2),
            expected);
}

struct DialogStyleCase {
  const char* what;
  const char* statements;
  DWORD style;
};

void PrintTo(const DialogStyleCase& c, std::ostream* out) { *out << c.what; }

class KrcDialogStyles : public ::testing::TestWithParam<DialogStyleCase> {};

TEST_P(KrcDialogStyles, FollowTheStatements) {
  auto dialog = ReadBack(std::string("1 DIALOG 0, 0, 10, 10\n") + GetParam().statements + "BEGIN\nEND\n");
  EXPECT_EQ(dialog.style, GetParam().style);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KrcDialogStyles,
    ::testing::Values(
        DialogStyleCase{"the default", "", WS_POPUP | WS_BORDER | WS_SYSMENU},
        DialogStyleCase{"a caption adds the caption bar", "CAPTION \"c\"\n", WS_POPUP | WS_BORDER | WS_SYSMENU | WS_CAPTION},
        DialogStyleCase{"a font adds DS_SETFONT", "FONT 8, \"f\"\n", WS_POPUP | WS_BORDER | WS_SYSMENU | DS_SETFONT},
        DialogStyleCase{"STYLE replaces the default", "STYLE WS_CHILD | DS_CONTROL\n", WS_CHILD | DS_CONTROL},
        DialogStyleCase{"STYLE after CAPTION keeps the caption bar", "CAPTION \"c\"\nSTYLE WS_POPUP\n",
                        WS_POPUP | WS_CAPTION}));

struct ControlCase {
  const char* statement;
  WORD classOrdinal;  // 0: the class is the text below
  const char* className;
  DWORD style;
  DWORD exStyle;
  DWORD id;
  short x, y, cx, cy;
  const char* title;  // null: the title is the ordinal below
  WORD titleOrdinal = 0;
};

void PrintTo(const ControlCase& c, std::ostream* out) { *out << c.statement; }

class KrcControls : public ::testing::TestWithParam<ControlCase> {};

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

TEST_P(KrcControls, CompileToTheirItems) {
  const ControlCase& c = GetParam();
  auto dialog = ReadBack(std::string("1 DIALOGEX 0, 0, 200, 100\nBEGIN\n  ") + c.statement + "\nEND\n");
  ASSERT_EQ(dialog.items.size(), 1u);
  const korvane::user::DialogItem& item = dialog.items[0];
  if (c.classOrdinal != 0) {
    EXPECT_TRUE(item.className.isOrdinal);
    EXPECT_EQ(item.className.ordinal, c.classOrdinal);
  } else {
    EXPECT_EQ(item.className.text, c.className);
  }
  EXPECT_EQ(item.style, c.style);
  EXPECT_EQ(item.exStyle, c.exStyle);
  EXPECT_EQ(item.id, c.id);
  EXPECT_EQ(item.x, c.x);
  EXPECT_EQ(item.y, c.y);
  EXPECT_EQ(item.cx, c.cx);
  EXPECT_EQ(item.cy, c.cy);
  if (c.title != nullptr) {
    EXPECT_FALSE(item.title.isOrdinal);
    EXPECT_EQ(item.title.text, c.title);
  } else {
    EXPECT_TRUE(item.title.isOrdinal);
    EXPECT_EQ(item.title.ordinal, c.titleOrdinal);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KrcControls,
    ::testing::Values(
        ControlCase{"LTEXT \"&Name:\", -1, 1, 2, 30, 8", 0x82, "", kChild | SS_LEFT | WS_GROUP, 0, 0xFFFFFFFF, 1, 2, 30, 8, "&Name:"},
        ControlCase{"RTEXT \"r\", 5, 1, 2, 3, 4, NOT WS_GROUP", 0x82, "", kChild | SS_RIGHT, 0, 5, 1, 2, 3, 4, "r"},
        ControlCase{"CTEXT \"c\", 5, 1, 2, 3, 4, SS_NOPREFIX, WS_EX_STATICEDGE", 0x82, "",
                    kChild | SS_CENTER | WS_GROUP | SS_NOPREFIX, WS_EX_STATICEDGE, 5, 1, 2, 3, 4, "c"},
        ControlCase{"PUSHBUTTON \"P&rint\", 3, -5, 0, 50, 14", 0x80, "", kChild | BS_PUSHBUTTON | WS_TABSTOP, 0, 3, -5, 0, 50, 14, "P&rint"},
        ControlCase{"DEFPUSHBUTTON \"OK\", IDOK, 1, 2, 3, 4", 0x80, "", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 1, 1, 2, 3, 4, "OK"},
        ControlCase{"CHECKBOX \"c\", 7, 1, 2, 3, 4", 0x80, "", kChild | BS_CHECKBOX | WS_TABSTOP, 0, 7, 1, 2, 3, 4, "c"},
        ControlCase{"AUTOCHECKBOX \"Smart table breaks \", 2048, 1, 2, 3, 4", 0x80, "",
                    kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 0, 2048, 1, 2, 3, 4, "Smart table breaks "},
        ControlCase{"RADIOBUTTON \"r\", 7, 1, 2, 3, 4, WS_GROUP", 0x80, "", kChild | BS_RADIOBUTTON | WS_TABSTOP | WS_GROUP, 0, 7, 1, 2, 3, 4, "r"},
        ControlCase{"AUTORADIOBUTTON \"r\", 7, 1, 2, 3, 4, NOT WS_TABSTOP", 0x80, "", kChild | BS_AUTORADIOBUTTON, 0, 7, 1, 2, 3, 4, "r"},
        ControlCase{"GROUPBOX \"Multi-Page Options\", -1, 1, 2, 3, 4", 0x80, "", kChild | BS_GROUPBOX, 0, 0xFFFFFFFF, 1, 2, 3, 4, "Multi-Page Options"},
        ControlCase{"EDITTEXT 9, 1, 2, 3, 4, ES_AUTOHSCROLL", 0x81, "", kChild | ES_LEFT | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 9, 1, 2, 3, 4, "", 0},
        ControlCase{"COMBOBOX 9, 1, 2, 3, 4, CBS_DROPDOWNLIST | WS_VSCROLL", 0x85, "",
                    kChild | CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, 0, 9, 1, 2, 3, 4, "", 0},
        ControlCase{"LISTBOX 9, 1, 2, 3, 4", 0x83, "", kChild | LBS_NOTIFY | WS_BORDER, 0, 9, 1, 2, 3, 4, "", 0},
        ControlCase{"SCROLLBAR 9, 1, 2, 3, 4, SBS_VERT", 0x84, "", kChild | SBS_VERT, 0, 9, 1, 2, 3, 4, "", 0},
        ControlCase{"ICON 32, 9, 1, 2", 0x82, "", kChild | SS_ICON, 0, 9, 1, 2, 0, 0, nullptr, 32},
        ControlCase{"ICON \"app\", 9, 1, 2, 20, 20, SS_CENTERIMAGE, 0, 77", 0x82, "", kChild | SS_ICON | SS_CENTERIMAGE,
                    0, 9, 1, 2, 20, 20, "app"},
        ControlCase{"CONTROL \"b\", 9, \"button\", BS_AUTOCHECKBOX | WS_TABSTOP, 1, 2, 3, 4", 0x80, "",
                    kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 0, 9, 1, 2, 3, 4, "b"},
        ControlCase{"CONTROL \"\", 9, ComboBox, CBS_DROPDOWN, 1, 2, 3, 4", 0x85, "", kChild | CBS_DROPDOWN, 0, 9, 1, 2, 3, 4, ""},
        ControlCase{"CONTROL \"t\", 9, \"msctls_progress32\", 0, 1, 2, 3, 4, WS_EX_CLIENTEDGE", 0, "msctls_progress32",
                    kChild, WS_EX_CLIENTEDGE, 9, 1, 2, 3, 4, "t"},
        // Controls made by class id or ProgID keep the class text as written.
        ControlCase{"CONTROL \"\", 100, \"{6D1F2A12-4C3B-4E55-9A21-3B7C5210AE01}\", WS_TABSTOP, 10, 20, 100, 50", 0,
                    "{6D1F2A12-4C3B-4E55-9A21-3B7C5210AE01}", kChild | WS_TABSTOP, 0, 100, 10, 20, 100, 50, ""},
        ControlCase{"CONTROL \"\", 101, \"Korvane.TestControl.1\", 0, 1, 2, 3, 4", 0, "Korvane.TestControl.1", kChild,
                    0, 101, 1, 2, 3, 4, ""}));

TEST(KrcDialogs, ReadBackWithTheirHeaders) {
  auto dialog = ReadBack(
      "#define IDC_STATIC (-1)\n"  // a script's own definition of a standard symbol
      "1 DIALOGEX 3, 4, 5, 6\n"
      "CAPTION \"Größe – ok\"\n"
      "MENU 12\n"
      "FONT 8, \"MS Shell Dlg\", 400, 0, 1\n"
      "BEGIN\n"
      "  LTEXT \"x\", IDC_STATIC, 1, 2, 3, 4\n"
      "END\n");
  EXPECT_TRUE(dialog.extended);
  EXPECT_EQ(dialog.title, "Größe – ok");
  EXPECT_TRUE(dialog.menu.isOrdinal);
  EXPECT_EQ(dialog.menu.ordinal, 12);
  EXPECT_TRUE(dialog.className.Empty());
  EXPECT_EQ(dialog.faceName, "MS Shell Dlg");
  EXPECT_EQ(dialog.pointSize, 8);
  EXPECT_EQ(dialog.weight, 400);
  EXPECT_EQ(dialog.charset, 1);
  ASSERT_EQ(dialog.items.size(), 1u);
  EXPECT_EQ(dialog.items[0].id, 0xFFFFFFFFu);
}

struct DialogErrorCase {
  const char* script;
  int line;
  std::string message;
};

void PrintTo(const DialogErrorCase& c, std::ostream* out) { *out << c.message; }

class KrcDialogErrors : public ::testing::TestWithParam<DialogErrorCase> {};

TEST_P(KrcDialogErrors, NameTheLine) {
  ScriptFolder folder;
  auto script = folder.Write("t.rc", GetParam().script);
  try {
    CompileScript(script);
    FAIL() << "no error for: " << GetParam().script;
  } catch (const CompileError& error) {
    EXPECT_EQ(error.where().line, GetParam().line) << error.what();
    std::string message = error.message();
    std::string prefix = folder.path().string() + "/";
    for (size_t at; (at = message.find(prefix)) != std::string::npos;) message.erase(at, prefix.size());
    EXPECT_EQ(message, GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KrcDialogErrors,
    ::testing::Values(
        DialogErrorCase{"IDD_X DIALOG 0, 0, 1, 1\nBEGIN\nEND\n", 1, "undefined symbol 'IDD_X'"},
        DialogErrorCase{"70000 DIALOG 0, 0, 1, 1\nBEGIN\nEND\n", 1, "dialog id 70000 is out of range (0 to 65535)"},
        DialogErrorCase{"1 DIALOG 0, 0, 1, 1\nBEGIN\nEND\n1 DIALOGEX 0, 0, 1, 1\nBEGIN\nEND\n", 4,
                        "resource 1 of type 5 is defined twice (first at t.rc:1)"},
        DialogErrorCase{"1 DIALOG 0, 0 1, 1\nBEGIN\nEND\n", 1, "expected ',' but found '1'"},
        DialogErrorCase{"1 DIALOG 0, 0, 40000, 1\nBEGIN\nEND\n", 1, "coordinate 40000 is out of range (-32768 to 32767)"},
        DialogErrorCase{"1 DIALOG 0, 0, 1, 1, 5\nBEGIN\nEND\n", 1, "help ids need DIALOGEX"},
        DialogErrorCase{"1 DIALOG 0, 0, 1, 1\nLANGUAGE 9, 1\nBEGIN\nEND\n", 2, "unknown dialog statement 'LANGUAGE'"},
        DialogErrorCase{"1 DIALOG 0, 0, 1, 1\nCAPTION Hello\nBEGIN\nEND\n", 2, "expected the quoted caption but found 'Hello'"},
        DialogErrorCase{"1 DIALOG 0, 0, 1, 1\nCAPTION \"\xFF\"\nBEGIN\nEND\n", 2, "text is not UTF-8"},
        DialogErrorCase{"1 DIALOG 0, 0, 1, 1\nFONT 8, \"Sans\", 700\nBEGIN\nEND\n", 2,
                        "font weight, italic and character set need DIALOGEX"},
        DialogErrorCase{"1 DIALOG 0, 0, 1, 1\nFONT 8, \"\"\nBEGIN\nEND\n", 2, "the font needs a name"},
        DialogErrorCase{"1 DIALOGEX 0, 0, 1, 1\nFONT 8, \"f\", 400, 0, 256\nBEGIN\nEND\n", 2,
                        "character set 256 is out of range (0 to 255)"},
        DialogErrorCase{"1 DIALOG 0, 0, 1, 1\nBEGIN\n  LTEXT \"a\", 1, 1, 1, 1, 1\n", 3, "DIALOG has no END"},
        DialogErrorCase{"1 DIALOG 0, 0, 1, 1\nBEGIN\n  SLIDER 1, 1, 1, 1, 1\nEND\n", 3, "unknown control statement 'SLIDER'"},
        DialogErrorCase{"1 DIALOG 0, 0, 1, 1\nBEGIN\n  LTEXT \"a\", 70000, 1, 1, 1, 1\nEND\n", 3,
                        "control id 70000 does not fit in 16 bits (DIALOGEX takes 32-bit ids)"},
        DialogErrorCase{"1 DIALOG 0, 0, 1, 1\nBEGIN\n  EDITTEXT 1, 1, 1, 1, 1, 0, 0, 7\nEND\n", 3, "help ids need DIALOGEX"},
        DialogErrorCase{"1 DIALOG 0, 0, 1, 1\nBEGIN\n  CONTROL \"\", 1, Slider, 0, 1, 1, 1, 1\nEND\n", 3,
                        "unknown control class 'Slider'"},
        DialogErrorCase{"1 DIALOG 0, 0, 1, 1\nBEGIN\n  CONTROL \"\", 1, \"\", 0, 1, 1, 1, 1\nEND\n", 3,
                        "the control class needs a name"},
        DialogErrorCase{"1 DIALOG 0, 0, 1, 1\nBEGIN\n  PUSHBUTTON \"a\" 1, 1, 1, 1, 1\nEND\n", 3, "expected ',' but found '1'"},
        DialogErrorCase{"1 DIALOG 0, 0, 1, 1\nBEGIN\n  ICON 70000, 1, 1, 1\nEND\n", 3, "ordinal 70000 is out of range (0 to 65535)"},
        DialogErrorCase{"1 DIALOG 0, 0, 1, 1\n", 1, "expected BEGIN before the end of the input"}));

}  // namespace
}  // namespace krc
