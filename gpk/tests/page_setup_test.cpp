// Page setups: defaults, margins in units, the archive and XML forms, the
// list of a world's page setups, and the page setup and print dialogs
// answered by the scripted responder, down to the printed PDF page.
#include "gpk/canvas/page_setup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gpk/canvas/page_setup_dialogs.h"
#include "gpk/tests/archive_bytes.h"
#include "gpk/tests/drawing_surface.h"
#include "gpk/tests/rendered_pdf_page.h"
#include "gpk/tests/xml_body.h"
#include "platform/afx/window_library.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/printer_output.h"
#include "platform/user/user.h"
#include "resources/sharedres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Bytes;
using gpk_test::Cat;
using gpk_test::LE;
using gpk_test::NearColor;
using gpk_test::RenderedPage;
using gpk_test::RenderPdfPage;
using korvane::DialogAnswer;
using korvane::DialogControlValue;
using korvane::DialogQuery;

// ------------------------------------------------------------ the page setup

TEST(PageSetup, DefaultsFollowTheViewType) {
  // Of the five view types only GRAPHICS and DIAGRAM start in landscape. The paper size, the two
  // options and the margins start the same for all of them, so the loop checks those against fixed
  // values.
  const struct {
    KcPageSetup::KeViewType viewType;
    const char* name;
    bool landscape;
  } cases[] = {
      {KcPageSetup::DEFAULT, "DEFAULT", false},   {KcPageSetup::TEXT, "TEXT", false},
      {KcPageSetup::GRAPHICS, "GRAPHICS", true},  {KcPageSetup::DIAGRAM, "DIAGRAM", true},
      {KcPageSetup::DATASHEET, "DATASHEET", false},
  };
  for (const auto& c : cases) {
    KcPageSetup pageSetup(c.viewType);
    // getViewType gives the view type's name as text, while GetViewType, used further down, gives
    // the enum value. The two differ only in the case of the first letter.
    EXPECT_EQ(pageSetup.getViewType(), c.name);
    EXPECT_EQ(pageSetup.IsLandscape(), c.landscape) << c.name;
    EXPECT_EQ(pageSetup.GetPaperSize(), DMPAPER_LETTER) << c.name;
    EXPECT_TRUE(pageSetup.GetTableBreak()) << c.name;
    EXPECT_TRUE(pageSetup.GetObjectRelocation()) << c.name;
    // The default margin is half an inch on each side: 0.5 * 1440 twips = 720.
    EXPECT_EQ(pageSetup.GetMarginRect(KcDimension::twips), CRect(720, 720, 720, 720)) << c.name;
  }
  EXPECT_EQ(KcPageSetup().GetViewType(), KcPageSetup::DEFAULT);
  // A value outside the enum is accepted by the constructor, and the name lookup answers with an
  // error text instead of failing.
  EXPECT_EQ(KcPageSetup(static_cast<KcPageSetup::KeViewType>(9)).getViewType(), "!!!error!!! unknown KeViewType value");
}

TEST(PageSetup, MarginRectanglesRoundToWholeUnits) {
  // Values round to the nearest whole unit, and a half goes up: 0.1 inch is 7.2 points and gives
  // 7, 0.25 inch is 6.35 mm and gives 6, 1 inch is 2.54 cm and gives 3. In whole inches 0.5
  // becomes 1 and 0.49 becomes 0, so coarse units can lose a margin or double it.
  const struct {
    double inches;
    KcDimension::Units units;
    LONG expected;
  } cases[] = {
      {0.5, KcDimension::points, 36},      {0.1, KcDimension::points, 7},       {0.125, KcDimension::points, 9},
      {0.5, KcDimension::twips, 720},      {1.0, KcDimension::millimeters, 25}, {0.25, KcDimension::millimeters, 6},
      {1.0, KcDimension::centimeters, 3},  {0.5, KcDimension::inches, 1},       {0.49, KcDimension::inches, 0},
  };
  for (const auto& c : cases) {
    KcPageSetup pageSetup;
    // The margin accessors return something that can be assigned to, and a bare number counts as
    // inches.
    pageSetup.LeftMargin() = c.inches;
    pageSetup.BottomMargin() = c.inches;
    // The rectangle is only a carrier for four separate distances. Its right and bottom are the
    // margins from those edges of the paper, not coordinates, so its width and height mean
    // nothing.
    CRect rect = pageSetup.GetMarginRect(c.units);
    EXPECT_EQ(rect.left, c.expected) << c.inches << " in unit " << c.units;
    EXPECT_EQ(rect.bottom, c.expected) << c.inches << " in unit " << c.units;
  }
  KcPageSetup pageSetup;
  // The order is left, top, right, bottom, as in any CRect. At 72 points to the inch 72, 144, 36
  // and 18 become 1, 2, 0.5 and 0.25 inches; four different values show up any two sides that are
  // swapped.
  pageSetup.SetMarginRect(CRect(72, 144, 36, 18), KcDimension::points);
  EXPECT_DOUBLE_EQ(pageSetup.LeftMargin().Inches(), 1.0);
  EXPECT_DOUBLE_EQ(pageSetup.TopMargin().Inches(), 2.0);
  EXPECT_DOUBLE_EQ(pageSetup.RightMargin().Inches(), 0.5);
  EXPECT_DOUBLE_EQ(pageSetup.BottomMargin().Inches(), 0.25);
}

TEST(PageSetup, CopiesTakeEverythingButTheReferenceCount) {
  KcPageSetup original(KcPageSetup::GRAPHICS);
  original.SetPaperSize(DMPAPER_A4);
  original.SetTableBreak(false);
  original.TopMargin() = 1.5;
  // This raises the original's count to 2. A copy that took the count along would then answer 3 to
  // its own AddRef below, not 2.
  original.AddRef();
  KcPageSetup copy(original);
  EXPECT_EQ(copy.GetViewType(), KcPageSetup::GRAPHICS);
  EXPECT_EQ(copy.GetPaperSize(), DMPAPER_A4);
  EXPECT_FALSE(copy.GetTableBreak());
  EXPECT_EQ(copy.TopMargin().Inches(), 1.5);
  EXPECT_EQ(copy.AddRef(), 2u) << "the copy starts with its own count";
  KcPageSetup assigned(KcPageSetup::TEXT);
  // The target was built as TEXT, which is portrait, so landscape afterwards can only have come
  // from the original. Its reference count must stay its own, as with the copy constructor.
  assigned = original;
  EXPECT_TRUE(assigned.IsLandscape());
  EXPECT_EQ(assigned.AddRef(), 2u);
  // Both objects hold the same field values at this point and still compare unequal, so the
  // operator cannot be used to find out whether two page setups have the same content.
  EXPECT_FALSE(assigned == original) << "equality is identity";
  EXPECT_TRUE(original == original);

  // The created object starts with one reference that belongs to the caller, so a single Release
  // brings the count to 0. A class type other than PAGE_SETUP gives null, which the caller has to
  // check.
  KcPageSetup* created = KcPageSetup::CreateObject(KcPageSetup::PAGE_SETUP);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->GetViewType(), KcPageSetup::DEFAULT);
  EXPECT_EQ(created->Release(), 0u);
  EXPECT_EQ(KcPageSetup::CreateObject(1), nullptr);
}

// ------------------------------------------------------------ archive and XML

// The record of a GRAPHICS page setup in portrait on A4 with margins 1, 0.5,
// 0.25 and 2 inches, without object relocation.
Bytes RecordOfVersion(WORD version) {
  // After the version come two bytes and then the four margins as doubles in inches, in the order
  // left, right, top, bottom. That is not the order of a CRect, so the two are easily mixed up.
  // This part is 2 + 2 + 4 * 8 = 36 bytes long.
  Bytes record = Cat({LE<WORD>(version), {2, 0}, LE(1.0), LE(0.5), LE(0.25), LE(2.0)});
  // Each later version keeps the earlier layout and appends to it: 0x0101 adds the paper size, for
  // 38 bytes, and 0x0102 adds object relocation and then table break as four-byte integers, for
  // 46. A new field has to go at the end under a new version number, or older records no longer
  // line up.
  if (version >= 0x0101) record = Cat({record, LE<short>(DMPAPER_A4)});
  if (version >= 0x0102) record = Cat({record, LE<int>(0), LE<int>(1)});
  return record;
}

// Builds the object that RecordOfVersion describes in bytes, so the two must be changed together.
// Table break is not set here: its default of true is the final 1 in the record.
KcPageSetup SamplePageSetup() {
  KcPageSetup pageSetup(KcPageSetup::GRAPHICS);
  // GRAPHICS starts in landscape, so portrait has to be asked for.
  pageSetup.SetLandscape(false);
  pageSetup.SetPaperSize(DMPAPER_A4);
  pageSetup.SetObjectRelocation(false);
  pageSetup.LeftMargin() = 1.0;
  pageSetup.RightMargin() = 0.5;
  pageSetup.TopMargin() = 0.25;
  pageSetup.BottomMargin() = 2.0;
  return pageSetup;
}

TEST(PageSetupArchive, IsWrittenByteForByte) {
  KcPageSetup pageSetup = SamplePageSetup();
  // Writing uses the newest layout, 0x0102; the older ones are only ever read.
  EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { pageSetup.Serialize(ar); }), RecordOfVersion(0x0102));
}

TEST(PageSetupArchive, OlderVersionsKeepTheDefaultsOfWhatTheyLack) {
  const struct {
    WORD version;
    short paperSize;
    bool objectRelocation;
  } cases[] = {
      {0x0100, DMPAPER_LETTER, true},
      {0x0101, DMPAPER_A4, true},
      {0x0102, DMPAPER_A4, false},
  };
  for (const auto& c : cases) {
    // A new object for each record matters here: a field that the record lacks keeps what the
    // constructor gave it, and a reused object would show the values of the record before.
    KcPageSetup pageSetup;
    gpk_test::Load(RecordOfVersion(c.version), [&](CArchive& ar) { pageSetup.Serialize(ar); });
    EXPECT_EQ(pageSetup.GetViewType(), KcPageSetup::GRAPHICS) << c.version;
    // The orientation is a field of its own. Reading the view type GRAPHICS does not bring back
    // the landscape default that goes with it.
    EXPECT_FALSE(pageSetup.IsLandscape()) << c.version;
    // The record's 1, 0.5, 0.25 and 2 inches are left, right, top and bottom; as a rectangle in
    // points they read 72, 18, 36, 144.
    EXPECT_EQ(pageSetup.GetMarginRect(KcDimension::points), CRect(72, 18, 36, 144)) << c.version;
    EXPECT_EQ(pageSetup.GetPaperSize(), c.paperSize) << c.version;
    EXPECT_EQ(pageSetup.GetObjectRelocation(), c.objectRelocation) << c.version;
    // True for two reasons: in the first two versions it is the default left in place, in 0x0102
    // it is the stored value.
    EXPECT_TRUE(pageSetup.GetTableBreak()) << c.version;
  }
}

TEST(PageSetupArchive, UnknownVersionsAndDamagedRecordsAreRefused) {
  KcPageSetup pageSetup;
  // One version above the newest, one below the first and one far above. The records for 0x0103
  // and 0x0200 carry the full 0x0102 layout, so nothing but the number can cause the refusal.
  for (WORD version : {0x0103, 0x00FF, 0x0200})
    gpk_test::ExpectUnknownFormat(RecordOfVersion(version), [&](CArchive& ar) { pageSetup.Serialize(ar); });
  const Bytes whole = RecordOfVersion(0x0102);
  // The cuts fall inside the version, between the two bytes after it, after the second of the four
  // margins (4 + 2 * 8 = 20), and one byte before the end, inside the last integer. Wherever the
  // data stops, the read has to end with the archive's end-of-file exception.
  for (size_t cut : {size_t{1}, size_t{3}, size_t{20}, whole.size() - 1}) {
    gpk_test::ExpectArchiveException(Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)),
                                     CArchiveException::endOfFile,
                                     [&](CArchive& ar) { pageSetup.Serialize(ar); });
  }
}

TEST(PageSetupXml, StoresTheFieldsInOrder) {
  // The XML form has the same margin order as the archive but no version element. The view type is
  // written by name, the paper size as its number (DMPAPER_A4 is 9), and the margins in inches
  // with nine decimals, a three-digit exponent and two leading blanks. The comparison is on the
  // exact text, blanks included.
  KcPageSetup pageSetup = SamplePageSetup();
  EXPECT_EQ(gpk_test::XmlBody([&](KcXMLArchive& ar) { ar.Store("pageSetup", pageSetup); }),
            "<TSK:pageSetup>"
            "<TSK:viewType>GRAPHICS</TSK:viewType>"
            "<TSK:landscape>false</TSK:landscape>"
            "<TSK:leftMargin>  1.000000000e+000</TSK:leftMargin>"
            "<TSK:rightMargin>  5.000000000e-001</TSK:rightMargin>"
            "<TSK:topMargin>  2.500000000e-001</TSK:topMargin>"
            "<TSK:bottomMargin>  2.000000000e+000</TSK:bottomMargin>"
            "<TSK:dmPaperSize>9</TSK:dmPaperSize>"
            "<TSK:objectRelocation>false</TSK:objectRelocation>"
            "<TSK:tableBreak>true</TSK:tableBreak>"
            "</TSK:pageSetup>");
}

// ------------------------------------------------------------------ the list

TEST(PageSetupList, FindsAndCreatesByViewType) {
  KcPageSetupDLP list;
  // Looking up a view type does not create it; an absent one gives null.
  EXPECT_EQ(list.GetPageSetup(KcPageSetup::TEXT), nullptr);
  KcPageSetup* text = list.CreatePageSetup(KcPageSetup::TEXT);
  KcPageSetup* diagram = list.CreatePageSetup(KcPageSetup::DIAGRAM);
  EXPECT_EQ(list.GetPageSetup(KcPageSetup::TEXT), text);
  EXPECT_EQ(list.GetPageSetup(KcPageSetup::DIAGRAM), diagram);
  EXPECT_TRUE(diagram->IsLandscape());
  // AddRef answers the new count, so 2 means that one reference existed before: the list's.
  // CreatePageSetup therefore hands out a borrowed pointer that the caller must not release. The
  // Release that follows undoes the probe.
  EXPECT_EQ(text->AddRef(), 2u) << "the list holds the only reference";
  text->Release();
  // Copying a list shares its page setups instead of duplicating them. The count goes from 1 to 2,
  // which the probe reads as 3, and a change made through one list is seen in the other.
  KcPageSetupDLP copy(list);
  EXPECT_EQ(text->AddRef(), 3u) << "a copy holds a reference of its own";
  text->Release();
  // Each call of the iterator gives the next page setup in the order of creation, and null once
  // the list is used up.
  KcPageSetupDLPiter it(&list);
  EXPECT_EQ(it(), text);
  EXPECT_EQ(it(), diagram);
  EXPECT_EQ(it(), nullptr);
}

TEST(PageSetupList, RoundTripsThroughTheArchive) {
  KcPageSetupDLP list;
  // Legal paper is not the default, so finding it again after the round trip shows that the
  // element's own fields were read.
  list.CreatePageSetup(KcPageSetup::DATASHEET)->SetPaperSize(DMPAPER_LEGAL);
  list.CreatePageSetup(KcPageSetup::GRAPHICS);
  Bytes bytes = gpk_test::Store([&](CArchive& ar) { list.Serialize(ar); });
  // The list has its own header: a version, the number of elements, and then a class type in front
  // of each element's record. Class type 0 stands for a page setup.
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 6), Cat({LE<WORD>(0x0100), LE<short>(2), LE<short>(0)}));
  KcPageSetupDLP read;
  gpk_test::Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
  ASSERT_EQ(read.GetCount(), 2);
  KcPageSetupDLPiter it(&read);
  KcPageSetup* first = it();
  KcPageSetup* second = it();
  EXPECT_EQ(first->GetViewType(), KcPageSetup::DATASHEET);
  EXPECT_EQ(first->GetPaperSize(), DMPAPER_LEGAL);
  EXPECT_EQ(second->GetViewType(), KcPageSetup::GRAPHICS);
  // Reading must leave exactly one reference to each element, the list's own; an extra one would
  // keep the page setup alive after its list is gone.
  EXPECT_EQ(first->AddRef(), 2u) << "each held once";
  first->Release();
}

TEST(PageSetupList, ReadsAbsentElementsAndRefusesDamage) {
  const Bytes element = RecordOfVersion(0x0102);
  // A negative count reads as an empty list. Class type -1 marks an absent element that has no
  // record after it and is skipped, so a stored count of 2 can give a list of 1.
  const struct {
    const char* what;
    Bytes bytes;
    int count;
  } readable[] = {
      {"no elements", Cat({LE<WORD>(0x0100), LE<short>(0)}), 0},
      {"a negative count", Cat({LE<WORD>(0x0100), LE<short>(-3)}), 0},
      {"an absent element", Cat({LE<WORD>(0x0100), LE<short>(2), LE<short>(-1), LE<short>(0), element}), 1},
  };
  for (const auto& c : readable) {
    KcPageSetupDLP list;
    gpk_test::Load(c.bytes, [&](CArchive& ar) { list.Serialize(ar); });
    EXPECT_EQ(list.GetCount(), c.count) << c.what;
  }

  KcPageSetupDLP list;
  // The list's version is separate from that of its elements: 0x0101 is valid for a page setup
  // record but not for the list around it.
  gpk_test::ExpectUnknownFormat(Cat({LE<WORD>(0x0101), LE<short>(0)}), [&](CArchive& ar) { list.Serialize(ar); });
  // Catches any message box raised while the damaged list is read. The error has to reach the
  // caller as an exception alone, without a box.
  korvane::MessageBoxRecorder recorder;
  bool raised = false;
  try {
    // Class type 1 is not known, so no object can be made for the record that follows. This ends
    // in a CUserException, not in the archive exception used for other damage.
    gpk_test::Load(Cat({LE<WORD>(0x0100), LE<short>(1), LE<short>(1), element}),
                   [&](CArchive& ar) { list.Serialize(ar); });
  } catch (CUserException* e) {
    raised = true;
    // MFC exceptions are thrown as pointers, and the handler that ends one has to delete it.
    e->Delete();
  }
  EXPECT_TRUE(raised) << "an unknown class type";
  EXPECT_TRUE(recorder.Boxes().empty());
  // A huge count ends with the data; an element cut short leaves nothing behind.
  gpk_test::ExpectArchiveException(Cat({LE<WORD>(0x0100), LE<short>(32767), LE<short>(0), element}),
                                    CArchiveException::endOfFile, [&](CArchive& ar) { list.Serialize(ar); });
  // The first element was read whole before the data ran out, and it stays in the list. A failed
  // load is not rolled back.
  EXPECT_EQ(list.GetCount(), 1);
  gpk_test::ExpectArchiveException(Cat({LE<WORD>(0x0100), LE<short>(1), LE<short>(0), LE<WORD>(0x0102)}),
                                   CArchiveException::endOfFile, [&](CArchive& ar) { list.Serialize(ar); });
  // The one element is still that of the load before: this load neither emptied the list nor added
  // its unfinished element.
  EXPECT_EQ(list.GetCount(), 1);
}

// ------------------------------------------------------------- the dialogs

// Answers dialogs through a function and message boxes with OK, and keeps
// what it was asked.
class Responder : public korvane::ModalResponder {
 public:
  // May be left empty; a dialog then gets no answer from this responder. A set function can also
  // decline a single dialog by returning nullopt.
  std::function<std::optional<DialogAnswer>(const DialogQuery&)> answer;
  // The tests use the number and order of these queries to prove which dialogs came up and how
  // often. Only their template ids are read after the dialogs have closed.
  std::vector<DialogQuery> dialogs;
  std::vector<std::string> boxes;

  std::optional<DialogAnswer> AnswerDialog(const DialogQuery& query) override {
    // Recorded before the function runs, so a dialog counts even when it gets no answer.
    dialogs.push_back(query);
    return answer ? answer(query) : std::nullopt;
  }
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    boxes.push_back(box.text);
    return IDOK;
  }
};

std::string TextOf(HWND dialog, int id) {
  // The buffer starts zeroed, so a control that is missing reads as empty text. Text beyond 127
  // characters is cut.
  char text[128] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

TEST(PageSetupDialog, EditsMarginsPaperOrientationAndOptions) {
  KcPageSetup pageSetup(KcPageSetup::GRAPHICS);
  // Table break is switched off so that the two option boxes start in different states; boxes
  // wired to each other's field would show.
  pageSetup.SetTableBreak(false);
  Responder responder;
  responder.answer = [](const DialogQuery& query) -> std::optional<DialogAnswer> {
    EXPECT_EQ(query.templateId, IDD_PAGE_SETUP);
    // The round counts how often the same dialog has asked for an answer. Round 0 sees the values
    // taken from the page setup, and a later round means that OK was pressed but the dialog stayed
    // open.
    if (query.round == 0) {
      EXPECT_EQ(TextOf(query.window, IDC_PAGE_LEFT), "0.5");
      EXPECT_EQ(IsDlgButtonChecked(query.window, IDC_PAGE_LANDSCAPE), static_cast<UINT>(BST_CHECKED));
      EXPECT_EQ(IsDlgButtonChecked(query.window, IDC_SMART_OBJECT_RELOCATION), static_cast<UINT>(BST_CHECKED));
      EXPECT_EQ(IsDlgButtonChecked(query.window, IDC_SMART_TABLE_BREAKS), static_cast<UINT>(BST_UNCHECKED));
      korvane::SaveWindowAsPng(query.window, gpk_test::PicturePath("page_setup_dialog.png").c_str());
      // 6 + 5 inches across letter paper lying on its side (11 inches) overlap.
      return DialogAnswer{{DialogControlValue::Text(IDC_PAGE_LEFT, "6"), DialogControlValue::Text(IDC_PAGE_RIGHT, "5")},
                          IDOK};
    }
    // The second answer fits: 0.75 + 1 inches leave room across portrait A4. The top margin is not
    // touched and has to keep its 0.5 inch.
    return DialogAnswer{{DialogControlValue::Text(IDC_PAGE_LEFT, "0.75"), DialogControlValue::Text(IDC_PAGE_RIGHT, "1"),
                         DialogControlValue::Text(IDC_PAGE_BOTTOM, "0.125"),
                         DialogControlValue::Text(IDC_PAGE_PAPER_SIZE, "A4"),
                         DialogControlValue::Check(IDC_PAGE_PORTRAIT, BST_CHECKED),
                         DialogControlValue::Check(IDC_SMART_OBJECT_RELOCATION, BST_UNCHECKED),
                         DialogControlValue::Check(IDC_SMART_TABLE_BREAKS, BST_CHECKED)},
                        IDOK};
  };
  // Declared after the responder so that it is destroyed first and no dialog can reach a responder
  // that is gone.
  korvane::ScopedModalResponder installed(responder);
  ASSERT_TRUE(pageSetup.EditPageSetup(nullptr));
  EXPECT_EQ(responder.boxes, std::vector<std::string>{
                                 "The margins overlap or they are off the paper.\nEnter a different margin size."});
  ASSERT_EQ(responder.dialogs.size(), 2u) << "the overlapping margins kept the dialog open";
  // In points: 0.75 * 72 = 54, the untouched 0.5 * 72 = 36, 1 * 72 = 72 and 0.125 * 72 = 9.
  // Nothing of the refused 6 and 5 inches is left.
  EXPECT_EQ(pageSetup.GetMarginRect(KcDimension::points), CRect(54, 36, 72, 9));
  EXPECT_EQ(pageSetup.GetPaperSize(), DMPAPER_A4);
  EXPECT_FALSE(pageSetup.IsLandscape());
  EXPECT_FALSE(pageSetup.GetObjectRelocation());
  EXPECT_TRUE(pageSetup.GetTableBreak());
}

TEST(PageSetupDialog, OtherViewTypesOfferNoMultiPageOptionsAndOkClearsThem) {
  KcPageSetup pageSetup(KcPageSetup::TEXT);
  Responder responder;
  responder.answer = [](const DialogQuery& query) -> std::optional<DialogAnswer> {
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(query.window, IDC_SMART_OBJECT_RELOCATION)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(query.window, IDC_SMART_TABLE_BREAKS)));
    // The answer ticks a disabled box on purpose. Both options were true by default, and OK still
    // turns both off, so for this view type the state of the boxes is not what gets stored.
    return DialogAnswer{{DialogControlValue::Check(IDC_SMART_TABLE_BREAKS, BST_CHECKED)}, IDOK};
  };
  korvane::ScopedModalResponder installed(responder);
  ASSERT_TRUE(pageSetup.EditPageSetup(nullptr));
  EXPECT_FALSE(pageSetup.GetObjectRelocation());
  EXPECT_FALSE(pageSetup.GetTableBreak());
  EXPECT_EQ(pageSetup.GetMarginRect(KcDimension::twips), CRect(720, 720, 720, 720));
}

// Values entered before Cancel must not reach the page setup. The false result tells the caller
// that there is nothing to take over.
TEST(PageSetupDialog, CancelLeavesThePageSetupAsItWas) {
  KcPageSetup pageSetup(KcPageSetup::GRAPHICS);
  Responder responder;
  responder.answer = [](const DialogQuery&) -> std::optional<DialogAnswer> {
    return DialogAnswer{{DialogControlValue::Text(IDC_PAGE_LEFT, "2"),
                         DialogControlValue::Check(IDC_SMART_TABLE_BREAKS, BST_UNCHECKED)},
                        IDCANCEL};
  };
  korvane::ScopedModalResponder installed(responder);
  EXPECT_FALSE(pageSetup.EditPageSetup(nullptr));
  EXPECT_EQ(pageSetup.LeftMargin().Inches(), 0.5);
  EXPECT_TRUE(pageSetup.GetTableBreak());
}

TEST(PrintDialog, PrintsThroughTheChosenPrinterAfterThePageSetup) {
  const std::filesystem::path folder = std::filesystem::path(std::getenv("TMP")) / "page-setup-print";
  // Output of an earlier run is removed, so the PDF examined at the end can only come from this
  // one.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // Set before the dialog opens, because the dialog shows this folder as the place the printer
  // writes to.
  korvane::SetPrinterOutputFolder(folder.string());
  // The print dialog takes its printer settings from the application object, so one has to exist
  // before the dialog is built.
  CWinApp app("Page setup test");
  KcPageSetup pageSetup(KcPageSetup::GRAPHICS);
  Responder responder;
  responder.answer = [&](const DialogQuery& query) -> std::optional<DialogAnswer> {
    // One function answers both dialogs and tells them apart by template. The page setup dialog
    // opens while the print dialog is still running.
    if (query.templateId == IDD_PAGE_SETUP)
      return DialogAnswer{{DialogControlValue::Text(IDC_PAGE_LEFT, "1"), DialogControlValue::Text(IDC_PAGE_TOP, "2")},
                          IDOK};
    EXPECT_EQ(query.templateId, IDD_PRINT);
    EXPECT_EQ(TextOf(query.window, IDC_PRINT_PRINTER_WHERE), folder.string());
    if (query.round == 0) {
      korvane::SaveWindowAsPng(query.window, gpk_test::PicturePath("print_dialog.png").c_str());
      // Presses the page setup button instead of OK. The print dialog stays open and asks again
      // with round 1.
      return DialogAnswer{{}, IDC_PRINT_PAGE_SETUP};
    }
    return DialogAnswer{{DialogControlValue::Text(IDC_PRINT_FROM, "1"), DialogControlValue::Text(IDC_PRINT_TO, "1")},
                        IDOK};
  };
  korvane::ScopedModalResponder installed(responder);
  KcPrintDlg dialog(&pageSetup, FALSE, PD_ALLPAGES | PD_NOSELECTION, nullptr);
  EXPECT_EQ(dialog.m_pd.hDevMode, app.m_hDevMode) << "the application's printer settings";
  ASSERT_EQ(dialog.DoModal(), IDOK);
  ASSERT_EQ(responder.dialogs.size(), 3u) << "print, page setup from its button, print again";
  EXPECT_EQ(responder.dialogs[1].templateId, IDD_PAGE_SETUP);
  // The right and bottom margins are still 0.5 inch and show as 1 because whole inches round a
  // half up.
  EXPECT_EQ(pageSetup.GetMarginRect(KcDimension::inches), CRect(1, 2, 1, 1)) << "the page setup changed";
  // The dialog was opened with PD_ALLPAGES; entering page numbers is what switches it to a range.
  EXPECT_TRUE(dialog.PrintRange());
  EXPECT_EQ(dialog.GetToPage(), 1);

  // A test drawing inside the page setup's margins: a blue page area and a
  // red disc in its middle, on letter paper in portrait at 600 per inch.
  HDC printer = dialog.GetPrinterDC();
  ASSERT_NE(printer, nullptr);
  // Twips keep the half-inch margins exact, which the inch rectangle above does not.
  const CRect margins = pageSetup.GetMarginRect(KcDimension::twips);
  const int dpi = GetDeviceCaps(printer, LOGPIXELSX);
  // Multiplying before dividing matters in whole numbers: 720 * 600 / 1440 = 300, but 720 / 1440
  // would already be 0. At 600 per inch, letter paper is 5100 by 6600 and the area runs from (600,
  // 1200) to (4800, 6300).
  const CRect area(margins.left * dpi / 1440, margins.top * dpi / 1440,
                   GetDeviceCaps(printer, PHYSICALWIDTH) - margins.right * dpi / 1440,
                   GetDeviceCaps(printer, PHYSICALHEIGHT) - margins.bottom * dpi / 1440);
  const std::string pdf = (folder / "drawing.pdf").string();
  DOCINFOA doc{sizeof(DOCINFOA), "Drawing", pdf.c_str(), nullptr, 0};
  ASSERT_GT(StartDocA(printer, &doc), 0);
  ASSERT_GT(StartPage(printer), 0);
  HBRUSH blue = CreateSolidBrush(RGB(40, 90, 220));
  HBRUSH red = CreateSolidBrush(RGB(220, 30, 30));
  FillRect(printer, &area, blue);
  HGDIOBJ oldBrush = SelectObject(printer, red);
  // Without a pen the disc gets no outline, which would otherwise be drawn in another colour
  // around its edge.
  HGDIOBJ oldPen = SelectObject(printer, GetStockObject(NULL_PEN));
  const CPoint center = area.CenterPoint();
  Ellipse(printer, center.x - 600, center.y - 600, center.x + 600, center.y + 600);
  // The old brush goes back before the new ones are deleted, as GDI objects must not be deleted
  // while selected into a device context.
  SelectObject(printer, oldBrush);
  SelectObject(printer, oldPen);
  DeleteObject(blue);
  DeleteObject(red);
  ASSERT_GT(EndPage(printer), 0);
  // Ends the document, so the PDF is complete before it is rendered below.
  ASSERT_GT(EndDoc(printer), 0);
  DeleteDC(printer);

  // At 50 pixels per inch the page is 425 by 550 pixels and the area inside
  // the margins runs from (50, 100) to (400, 525); the disc has a radius of
  // 50 pixels around (225, 312).
  RenderedPage page = RenderPdfPage(pdf, 1, 50, "print_dialog_page.png");
  ASSERT_EQ(page.width, 425);
  ASSERT_EQ(page.height, 550);
  // The corner samples lie 5 pixels inside the area, clear of blended edges. Below the disc's
  // middle, y = 350 is 38 pixels away and still red, while y = 370 is 58 away, past the radius of
  // 50, and blue.
  const struct {
    int x, y;
    COLORREF color;
    const char* what;
  } pixels[] = {
      {25, 300, RGB(255, 255, 255), "left margin"},     {412, 300, RGB(255, 255, 255), "right margin"},
      {200, 90, RGB(255, 255, 255), "top margin"},      {200, 535, RGB(255, 255, 255), "bottom margin"},
      {55, 105, RGB(40, 90, 220), "the area's corner"}, {395, 520, RGB(40, 90, 220), "the opposite corner"},
      {225, 312, RGB(220, 30, 30), "the disc's middle"}, {225, 350, RGB(220, 30, 30), "within its radius"},
      {225, 370, RGB(40, 90, 220), "beyond its radius"},
  };
  for (const auto& p : pixels) EXPECT_TRUE(NearColor(page.At(p.x, p.y), p.color)) << p.what;
}

}  // namespace
