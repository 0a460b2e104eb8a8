/*
 * Checks reference-counted variables and the lists that hold them, from typed values through
 * copying to the bytes and XML they are stored as. A field accepted by a setter belongs to the
 * variable from then on, while the variable itself is given up through Release. The byte tests
 * compare what gpk_test::Store produces with a record built by hand, then feed such records back
 * through gpk_test::Load. kCountRecord serves the declaration, list and damage tests alike, so a
 * change to its layout also moves the flag offsets computed from it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "gpk/props/int_field.h"
#include "gpk/props/string_field.h"
#include "gpk/props/variable.h"
#include "gpk/tests/archive_bytes.h"
#include "gpk/tests/xml_body.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Bytes;
using gpk_test::Cat;
using gpk_test::LE;

// A variable held by the test; released at the end of the scope.
struct Held {
  // Takes over the reference that new or Clone hands out and does not add one, so the caller must
  // not release the variable as well.
  explicit Held(KcVariable* variable) : variable(variable) {}
  ~Held() {
    if (variable != nullptr) variable->Release();
  }
  // A copy would release the same single reference a second time.
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  KcVariable* operator->() const { return variable; }
  KcVariable* variable;
};

// The length goes into one byte, so this form suits texts shorter than 255 characters. "rows"
// becomes the byte 4 followed by its four letters, with no terminator.
Bytes Text(const std::string& text) {
  Bytes bytes{static_cast<BYTE>(text.size())};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

// The record of a variable named Count, described "rows", an integer, built-in
// and not private, whose default value is the integer 12.
const Bytes kCountRecord =
    Cat({LE(WORD{0x0100}), Text("Count"), Text("rows"), LE(6), Bytes{1, 0}, LE(short{6}), LE(12)});

// A refused field stays with the caller, which is why one integer can be offered to both setters
// and is then deleted here. Neither refusal may mark the variable as initialized.
TEST(Variable, RefusesValuesOfAnotherType) {
  Held text(new KcVariable("Name", false));
  EXPECT_EQ(text->GetDataType(), SFString);
  auto* number = new KcSFInt(3);
  EXPECT_FALSE(text->SetValue(number));
  EXPECT_FALSE(text->IsInitialized());
  EXPECT_EQ(text->GetValue(), nullptr);
  EXPECT_FALSE(text->SetDefaultValue(number));
  delete number;

  // Null is accepted as a value in its own right: the variable counts as initialized although
  // GetValue returns null. IsInitialized is therefore the way to tell "set to null" from "not
  // set".
  EXPECT_TRUE(text->SetValue(nullptr));
  EXPECT_TRUE(text->IsInitialized());
  EXPECT_EQ(text->GetValue(), nullptr);
  EXPECT_TRUE(text->SetValue(new KcSFString("Ada")));
  // After a reset the variable is uninitialized again, yet GetValue still returns a field. A null
  // check on GetValue cannot replace IsInitialized.
  text->ResetValue();
  EXPECT_FALSE(text->IsInitialized());
  EXPECT_NE(text->GetValue(), nullptr);
}

// A string default of "none" cannot stay in an integer variable. It is replaced by a field of the
// new type holding 0, not converted and not removed, whereas the value is dropped altogether.
TEST(Variable, ChangingTheTypeDropsTheValueAndRetypesTheDefault) {
  Held variable(new KcVariable("Label", false));
  ASSERT_TRUE(variable->SetDefaultValue(new KcSFString("none")));
  ASSERT_TRUE(variable->SetValue(new KcSFString("some")));
  EXPECT_TRUE(variable->SetDataType(SFInt));
  EXPECT_EQ(variable->GetValue(), nullptr);
  EXPECT_FALSE(variable->IsInitialized());
  ASSERT_NE(variable->GetDefaultValue(), nullptr);
  EXPECT_EQ(variable->GetDefaultValue()->GetFieldType(), SFInt);
  EXPECT_EQ(static_cast<KcSFInt*>(variable->GetDefaultValue())->GetValue(), 0);
}

TEST(Variable, CopiesAndClones) {
  Held source(new KcVariable("Count", true, SFInt));
  source->SetDescription("rows");
  source->SetPrivate(true);
  source->SetDefaultValue(new KcSFInt(12));
  source->SetValue(new KcSFInt(5));

  // Copying a variable onto itself reports false, and the checks below rely on the source still
  // holding its values afterwards.
  EXPECT_FALSE(source->Copy(*source.variable));
  Held copy(new KcVariable);
  EXPECT_TRUE(copy->Copy(*source.variable));
  Held clone(source->Clone());
  for (const KcVariable* v : {copy.variable, clone.variable}) {
    EXPECT_EQ(std::string(v->GetName()), "Count");
    EXPECT_EQ(std::string(v->GetDescription()), "rows");
    EXPECT_EQ(v->GetDataType(), SFInt);
    EXPECT_TRUE(v->IsBuiltIn());
    EXPECT_TRUE(v->IsPrivate());
    EXPECT_TRUE(v->IsInitialized());
    // The pointers must differ while the contents match: copy and source each own their value
    // field, so sharing one would have both of them free it.
    ASSERT_NE(v->GetValue(), source->GetValue());
    EXPECT_TRUE(v->GetValue()->Equals(source->GetValue()));
    EXPECT_TRUE(v->GetDefaultValue()->Equals(source->GetDefaultValue()));
  }
  EXPECT_TRUE(*copy.variable == *source.variable);

  // Equality ignores the case of the name. It also disregards the built-in flag and the current
  // value, since both differ between these two variables.
  Held renamed(new KcVariable("COUNT", false, SFInt));
  EXPECT_TRUE(*renamed.variable == *source.variable);
  *renamed.variable = *source.variable;  // values only
  EXPECT_EQ(std::string(renamed->GetName()), "COUNT");
  EXPECT_FALSE(renamed->IsBuiltIn());
  EXPECT_TRUE(renamed->GetValue()->Equals(source->GetValue()));
}

// The value 99 must not show up in the bytes; only the default of 12 does. Storing a variable and
// loading it again thus yields the declaration in its uninitialized state.
TEST(Variable, StoresItsDeclarationAndDefaultButNeverItsValue) {
  Held count(new KcVariable("Count", true, SFInt));
  count->SetDescription("rows");
  count->SetDefaultValue(new KcSFInt(12));
  count->SetValue(new KcSFInt(99));
  EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { count->Serialize(ar); }), kCountRecord);

  Held read(new KcVariable);
  // The old value is set first to show that loading clears what the variable held, even when the
  // record brings another data type.
  read->SetValue(new KcSFString("old"));
  gpk_test::Load(kCountRecord, [&](CArchive& ar) { read->Serialize(ar); });
  EXPECT_EQ(std::string(read->GetName()), "Count");
  EXPECT_EQ(std::string(read->GetDescription()), "rows");
  EXPECT_EQ(read->GetDataType(), SFInt);
  EXPECT_TRUE(read->IsBuiltIn());
  EXPECT_FALSE(read->IsPrivate());
  EXPECT_EQ(read->GetValue(), nullptr);
  EXPECT_FALSE(read->IsInitialized());
  ASSERT_NE(read->GetDefaultValue(), nullptr);
  EXPECT_EQ(static_cast<KcSFInt*>(read->GetDefaultValue())->GetValue(), 12);
  EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { read->Serialize(ar); }), kCountRecord);

  // Any non-zero flag byte reads as true.
  Bytes flags = kCountRecord;
  // The offset adds the version (2 bytes), "Count" with its length (6), "rows" with its length (5)
  // and the data type (4). That puts the built-in flag at byte 17 and the private flag at 18.
  flags[2 + 6 + 5 + 4] = 0x7F;
  flags[2 + 6 + 5 + 4 + 1] = 0x02;
  gpk_test::Load(flags, [&](CArchive& ar) { read->Serialize(ar); });
  EXPECT_TRUE(read->IsBuiltIn());
  EXPECT_TRUE(read->IsPrivate());
}

TEST(Variable, OptionalFormAndListRecord) {
  // A null pointer is stored as the 16-bit marker -1 alone, with no record after it. A variable
  // that is present gets the marker 0 and then its record, as the list below shows.
  EXPECT_EQ(gpk_test::Store([](CArchive& ar) { ar << static_cast<const KcVariable*>(nullptr); }),
            (Bytes{0xFF, 0xFF}));

  KcVariableDLP list;
  Held count(new KcVariable("Count", true, SFInt));
  count->SetDescription("rows");
  count->SetDefaultValue(new KcSFInt(12));
  list.AddTail(count.variable);
  // The list has its own version word and a 32-bit count ahead of the entries.
  const Bytes record = Cat({LE(WORD{0x0100}), LE(1), LE(short{0}), kCountRecord});
  EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { list.Serialize(ar); }), record);

  // A null entry in the list's record is skipped.
  const Bytes withNull = Cat({LE(WORD{0x0100}), LE(2), LE(short{-1}), LE(short{0}), kCountRecord});
  KcVariableDLP read;
  gpk_test::Load(withNull, [&](CArchive& ar) { read.Serialize(ar); });
  ASSERT_EQ(read.GetCount(), 1);
  KcVariable* first = read.GetHead();
  // AddRef returns the new count, so 2 proves that loading left no extra reference behind that
  // would keep the variable alive after the list is gone.
  EXPECT_EQ(first->AddRef(), 2);  // the list's reference is the only other one
  first->Release();
  EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { read.Serialize(ar); }), record);
  // Lookup ignores case but needs the whole name, so "Counts" does not find "Count".
  EXPECT_EQ(read.GetVariable("COUNT"), first);
  EXPECT_EQ(read.GetVariable("Counts"), nullptr);
}

TEST(Variable, DamagedRecordsAreRefused) {
  const auto readVariable = [](CArchive& ar) {
    Held variable(new KcVariable);
    variable->Serialize(ar);
  };
  Bytes badVersion = kCountRecord;
  // The version 0x0100 is stored low byte first, so this turns it into 0x0101.
  badVersion[0] = 0x01;
  gpk_test::ExpectUnknownFormat(badVersion, readVariable);
  // A default value of another type than the declared one.
  const Bytes mismatched =
      Cat({LE(WORD{0x0100}), Text("Count"), Text(""), LE(8), Bytes{0, 0}, LE(short{6}), LE(12)});
  gpk_test::ExpectUnknownFormat(mismatched, readVariable);
  // Each proper prefix, from no bytes up to one short of the whole record, has to end in the
  // end-of-file exception and not in a half-read variable.
  for (size_t cut = 0; cut < kCountRecord.size(); ++cut)
    gpk_test::ExpectArchiveException(Bytes(kCountRecord.begin(), kCountRecord.begin() + cut),
                                     CArchiveException::endOfFile, readVariable);

  const auto readList = [](CArchive& ar) {
    KcVariableDLP list;
    list.Serialize(ar);
  };
  gpk_test::ExpectUnknownFormat(Cat({LE(WORD{0x0200}), LE(0)}), readList);
  // The huge count is followed by a single null entry. The reader must run out of data, not fail
  // on memory set aside for the announced number of entries.
  gpk_test::ExpectArchiveException(Cat({LE(WORD{0x0100}), LE(0x7FFFFFFF), LE(short{-1})}),
                                   CArchiveException::endOfFile, readList);
  KcVariableDLP negative;
  // A negative count is not an error; it reads as an empty list.
  gpk_test::Load(Cat({LE(WORD{0x0100}), LE(-5)}), [&](CArchive& ar) { negative.Serialize(ar); });
  EXPECT_TRUE(negative.IsEmpty());
}

TEST(Variable, ListsCloneAndCopyTheirVariables) {
  KcVariableDLP list;
  for (const char* name : {"A", "B"}) {
    KcVariable* variable = new KcVariable(name, false, SFInt);
    variable->SetValue(new KcSFInt(1));
    list.AddTail(variable);
    // The list holds a reference of its own after AddTail, so the one from new is given back and
    // the list is left as the sole owner.
    variable->Release();
  }
  KcVariableDLP* clone = list.Clone();
  ASSERT_NE(clone, nullptr);
  ASSERT_EQ(clone->GetCount(), 2);
  EXPECT_NE(clone->GetHead(), list.GetHead());
  EXPECT_EQ(std::string(clone->GetTail()->GetName()), "B");
  EXPECT_TRUE(clone->GetHead()->GetValue()->Equals(list.GetHead()->GetValue()));
  delete clone;

  // Copying a list into itself must stop at the entries present at the start. Two variables become
  // four; a loop that followed the growing tail would not end.
  EXPECT_TRUE(list.CopyVariables(&list));
  EXPECT_EQ(list.GetCount(), 4);
  EXPECT_TRUE(list.CopyVariables(nullptr));

  // Share puts the same variables into a new list, where Clone makes new ones. The caller deletes
  // either list.
  KcVariableDLP* shared = KcVariableDLP::Share(&list);
  EXPECT_EQ(shared->GetHead(), list.GetHead());
  delete shared;
}

TEST(Variable, ReferenceCountsAreSafeAcrossThreads) {
  // A plain pointer is used instead of Held because the result of the last Release is what gets
  // checked. The count starts at 1 and 80,000 balanced pairs must leave it there; a lost update
  // would make the final result something other than 0.
  KcVariable* variable = new KcVariable("Shared", false);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([variable] {
      for (int i = 0; i < 20000; ++i) {
        variable->AddRef();
        variable->Release();
      }
    });
  }
  // The threads have to finish before the last reference goes, as they use the variable without
  // owning it between pairs.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(variable->Release(), 0);
}

// The data type is written by name here, not as the number used in the binary record. A variable
// without a default still gets an empty defaultValue element.
TEST(Variable, StoresDeclarationsAsXml) {
  KcVariableDLP list;
  Held name(new KcVariable("Name", false));
  name->SetDescription("who");
  list.AddTail(name.variable);
  EXPECT_EQ(gpk_test::XmlBody([&](KcXMLArchive& archive) { archive.Store("parameters", list); }),
            "<TSK:parameters><TSK:parameter>"
            "<TSK:name>Name</TSK:name><TSK:description>who</TSK:description>"
            "<TSK:dataType>SFString</TSK:dataType><TSK:builtIn>false</TSK:builtIn>"
            "<TSK:private>false</TSK:private><TSK:defaultValue/>"
            "</TSK:parameter></TSK:parameters>");
}

}  // namespace
