// Statements: the type table, the archive forms of references and lists,
// the XML framing and the two passes of the conditional and the block.
#include <gtest/gtest.h>

#include <memory>

#include "axl/functions/boolean_functions.h"
#include "axl/stmts/block_stmts.h"
#include "axl/tests/test_context.h"
#include "gpk/props/file_format_exception.h"
#include "gpk/tests/archive_bytes.h"
#include "gpk/tests/xml_body.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Bytes;
using gpk_test::Load;
using gpk_test::Store;

// A statement that counts its passes, for the passes of the holders.
class CountingStmt : public KcAxlStmt {
 public:
  // Keeps only the two pointers, so the log and the name must outlive the statement and its
  // clones.
  explicit CountingStmt(std::vector<std::string>* log, const char* name) : m_log(log), m_name(name) {}
  KeAxlStmtType GetType() const override { return Align; }
  // The copy logs to the same vector as its source, which is how the passes of a cloned block can
  // be counted.
  KcAxlStmt* Clone() const override { return new CountingStmt(*this); }
  void Perform(KcAxlContext*) override { m_log->push_back(std::string("perform ") + m_name); }
  void Layout(KcAxlContext*) override { m_log->push_back(std::string("layout ") + m_name); }
  void Serialize(CArchive&) override {}

 private:
  std::vector<std::string>* m_log;
  const char* m_name;
};

// Serialize works in both directions and so is not const; the cast lets a const list be stored.
Bytes StoreList(const KcAxlStmtDLP& list) {
  return Store([&](CArchive& ar) { const_cast<KcAxlStmtDLP&>(list).Serialize(ar); });
}

// Reads a list and tells which exception the reading raised.
enum class Outcome { Read, UserException, FormatException, EndOfFile };

// Maps the exception type to an outcome, so a test can tell a rejected record from one that ran
// out of bytes. The cause is written for a format exception alone; with any other outcome the
// caller's value stays.
Outcome ReadList(Bytes bytes, int* cause = nullptr) {
  KcAxlStmtDLP list;
  Outcome outcome = Outcome::Read;
  try {
    Load(std::move(bytes), [&](CArchive& ar) { list.Serialize(ar); });
  } catch (KcFileFormatException* e) {
    if (cause != nullptr) *cause = e->GetCause();
    outcome = Outcome::FormatException;
  } catch (CUserException* e) {
    // MFC throws these by pointer, and whoever catches one has to delete it.
    e->Delete();
    outcome = Outcome::UserException;
  } catch (CArchiveException* e) {
    // The exception's own cause is not looked at: any archive exception counts as the end of the
    // bytes.
    e->Delete();
    outcome = Outcome::EndOfFile;
  }
  // A reading that broke off may leave statements in the list, so it is emptied whatever the
  // outcome.
  list.DeleteAll();
  return outcome;
}

TEST(StatementRecords, ListsAndReferencesHaveTheirByteForms) {
  KcAxlStmtDLP empty;
  // Two version bytes, 00 01, then the count in four bytes, low byte first.
  EXPECT_EQ(StoreList(empty), (Bytes{0x00, 0x01, 0x00, 0x00, 0x00, 0x00}));

  KcAxlStmtDLP holding;
  holding.AddTail(new KcStmtBlock);
  // The outer list is 00 01 and the count 01 00 00 00; its one statement is type 04 00 (StmtBlock)
  // and version 00 01; the block's own list follows as 00 01 and a count of zero. That makes 6 + 4
  // + 6 = 16 bytes.
  const Bytes block{0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x04, 0x00,
                    0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(StoreList(holding), block);
  holding.DeleteAll();

  // A null reference is FF FF where the type would stand, with no version or body after it.
  EXPECT_EQ(Store([](CArchive& ar) { ar << static_cast<const KcAxlStmt*>(nullptr); }),
            (Bytes{0xFF, 0xFF}));

  KcAxlStmtDLP read;
  Load(block, [&](CArchive& ar) { read.Serialize(ar); });
  ASSERT_EQ(read.GetCount(), 1);
  EXPECT_EQ(read.GetHead()->GetType(), KcAxlStmt::StmtBlock);
  EXPECT_TRUE(static_cast<KcStmtBlock*>(read.GetHead())->GetStatements()->IsEmpty());
  read.DeleteAll();

  // Starts as a pointer that is not null and is never followed, so the null below can only come
  // from the reading.
  KcAxlStmt* null = reinterpret_cast<KcAxlStmt*>(1);
  Load(Bytes{0xFF, 0xFF}, [&](CArchive& ar) { ar >> null; });
  EXPECT_EQ(null, nullptr);
}

TEST(StatementRecords, ForeignAndDamagedRecordsRaiseTheirExceptions) {
  // Puts a list header with a count of one before the bytes of a single statement.
  auto listOf = [](Bytes statement) {
    Bytes bytes{0x00, 0x01, 0x01, 0x00, 0x00, 0x00};
    bytes.insert(bytes.end(), statement.begin(), statement.end());
    return bytes;
  };
  // Each record stops after its version. A reader that accepted the type and went on for a body
  // would run out of bytes and give EndOfFile, so UserException shows that the type itself was
  // refused.
  for (BYTE type : {2, 13, 107}) {
    EXPECT_EQ(ReadList(listOf({type, 0x00, 0x00, 0x01})), Outcome::UserException) << int(type);
  }
  int cause = 0;
  // Type 69 does have a name in the type table, yet reading it is refused as an old format and not
  // as an unknown type.
  EXPECT_EQ(ReadList(listOf({69, 0x00, 0x00, 0x01}), &cause), Outcome::FormatException);
  EXPECT_EQ(cause, KcFileFormatException::oldVersion);
  // An unknown version of a statement and of a list.
  EXPECT_EQ(ReadList(listOf({0x04, 0x00, 0x01, 0x01})), Outcome::UserException);
  // Differs from the stored form of an empty list in the first byte alone.
  EXPECT_EQ(ReadList({0x01, 0x01, 0x00, 0x00, 0x00, 0x00}), Outcome::UserException);
  // A count far beyond the bytes, a cut record, and a block nested past the
  // depth limit.
  EXPECT_EQ(ReadList({0x00, 0x01, 0xFF, 0xFF, 0xFF, 0x7F}), Outcome::EndOfFile);
  // The count is 128 (80 00 00 00) and no statement follows.
  EXPECT_EQ(ReadList({0x00, 0x01, 0x80, 0x00, 0x00, 0x00}), Outcome::EndOfFile);
  // The block's type and version are whole, but its list ends after the first of the two version
  // bytes.
  EXPECT_EQ(ReadList(listOf({0x04, 0x00, 0x00, 0x01, 0x00})), Outcome::EndOfFile);
  Bytes deep{0x00, 0x01, 0x01, 0x00, 0x00, 0x00};
  // Runs once more than the limit, so the blocks nest one level too deep. The innermost still
  // announces a statement that is not there: without the depth check the reading would end in
  // EndOfFile, not in UserException.
  for (int i = 0; i <= KcAxlStmt::kMaxStatementDepth; ++i) {
    const Bytes level{0x04, 0x00, 0x00, 0x01, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00};
    deep.insert(deep.end(), level.begin(), level.end());
  }
  EXPECT_EQ(ReadList(deep), Outcome::UserException);
}

TEST(StatementTypes, TextNamesFollowTheTable) {
  struct Case {
    int type;
    const char* name;
  };
  // Besides named types, the cases take a gap inside the table (2), the number just past its last
  // name (107) and a negative one.
  const Case cases[] = {{0, "Conditional"},
                        {4, "StmtBlock"},
                        {11, "FirstCreationStmt"},
                        {29, "CreateChartAxis_or_LastCreationStmt"},
                        {69, "SetImageProperty"},
                        {106, "ShellExc"},
                        {2, "ERROR !!! Unknown AXL statement type!!!"},
                        {107, "ERROR !!! Unknown AXL statement type!!!"},
                        {-1, "ERROR !!! Unknown AXL statement type!!!"}};
  for (const Case& c : cases) EXPECT_EQ(std::string(KcAxlStmt::sGetType(c.type)), c.name) << c.type;
  KcStmtBlock block;
  EXPECT_EQ(std::string(block.sGetType()), "StmtBlock");
  CString text("unchanged");
  // A block has no text form: Write returns false and must leave the caller's string alone.
  EXPECT_FALSE(block.Write("\t", text));
  EXPECT_EQ(std::string(text), "unchanged");
}

TEST(StatementXml, HoldersWriteTheirMembersAsElements) {
  auto* inner = new KcAxlStmtDLP;
  inner->AddTail(new KcStmtBlock);
  KcStmtBlock block(inner);
  // Store adds the enclosing statement element. The inner block, being empty, still writes an open
  // and a closed stmts element.
  EXPECT_EQ(gpk_test::XmlBody([&](KcXMLArchive& archive) { archive.Store("statement", &block); }),
            "<TSK:statement><TSK:stmts><TSK:statement><TSK:stmts></TSK:stmts></TSK:statement>"
            "</TSK:stmts></TSK:statement>");

  KcStmtConditionalExp conditional(new KcBftnConstant(true), new KcStmtBlock, nullptr);
  // StoreXML is called directly, so no element encloses the members. A missing clause becomes one
  // empty tag, while an empty block as a clause keeps its stmts pair.
  EXPECT_EQ(gpk_test::XmlBody([&](KcXMLArchive& archive) { conditional.StoreXML(archive); }),
            "<TSK:condition><TSK:arg>true</TSK:arg></TSK:condition>"
            "<TSK:then_clause><TSK:stmts></TSK:stmts></TSK:then_clause><TSK:else_clause/>");
}

TEST(StatementPasses, ConditionalsAndBlocksRunTheirStatementsInPlace) {
  std::vector<std::string> log;
  auto* innerList = new KcAxlStmtDLP;
  innerList->AddTail(new CountingStmt(&log, "b"));
  innerList->AddTail(new CountingStmt(&log, "c"));
  auto* outerList = new KcAxlStmtDLP;
  outerList->AddTail(new CountingStmt(&log, "a"));
  outerList->AddTail(new KcStmtBlock(innerList));
  outerList->AddTail(new KcStmtConditionalExp(new KcBftnConstant(false),
                                              new CountingStmt(&log, "then"),
                                              new CountingStmt(&log, "else")));
  // False with no else clause: neither pass may log anything for it.
  outerList->AddTail(new KcStmtConditionalExp(new KcBftnConstant(false),
                                              new CountingStmt(&log, "never"), nullptr));
  // A condition that cannot be computed performs neither clause.
  outerList->AddTail(new KcStmtConditionalExp(new KcBftnLookup("missing"),
                                              new CountingStmt(&log, "never"),
                                              new CountingStmt(&log, "never")));
  KcStmtBlock block(outerList);
  axl_test::TestContext ctx;
  block.Perform(&ctx);
  block.Layout(&ctx);
  // Nested statements run where their holder stands, so b and c come between a and the else
  // clause. The whole block finishes one pass before the next begins, and Layout takes the same
  // clause as Perform.
  EXPECT_EQ(log, (std::vector<std::string>{"perform a", "perform b", "perform c", "perform else",
                                           "layout a", "layout b", "layout c", "layout else"}));

  // Copies run the same way on their own statements.
  std::unique_ptr<KcAxlStmt> copy(block.Clone());
  // The copied statements write to this same log, so the entries of the original have to go first.
  // One pass then leaves four: a, b, c and else.
  log.clear();
  copy->Perform(&ctx);
  EXPECT_EQ(log.size(), 4u);
}

}  // namespace
