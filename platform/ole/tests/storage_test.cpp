// Structured storage on lock bytes in memory and on files: the document's
// bytes, its elements and their modes, and damaged documents.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/codepage.h"
#include "platform/kernel/memory.h"
#include "platform/ole/storage.h"

namespace KORVANE_FILE_NAMESPACE {

using Bytes = std::vector<BYTE>;

const DWORD kWrite = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
const DWORD kRead = STGM_READ | STGM_SHARE_EXCLUSIVE;
// The bytes all differ, so a field stored in the wrong byte order shows in the comparison.
const CLSID kClass = {0x11223344, 0x5566, 0x7788, {0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x00}};

// The size comes from Stat and the content from one read at offset zero. The result is then cut to
// the count read, so a short read shows as missing bytes and not as zeros.
Bytes BytesOf(ILockBytes* lockBytes) {
  STATSTG stat{};
  EXPECT_EQ(lockBytes->Stat(&stat, STATFLAG_NONAME), S_OK);
  Bytes bytes(static_cast<size_t>(stat.cbSize.QuadPart));
  ULONG read = 0;
  EXPECT_EQ(lockBytes->ReadAt(ULARGE_INTEGER{}, bytes.data(), static_cast<ULONG>(bytes.size()), &read), S_OK);
  bytes.resize(read);
  return bytes;
}

// The caller owns the returned reference. The TRUE lets the memory go with the last release, so no
// handle has to be freed.
ILockBytes* LockBytesWith(const Bytes& bytes) {
  ILockBytes* lockBytes = nullptr;
  EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &lockBytes), S_OK);
  ULONG written = 0;
  EXPECT_EQ(lockBytes->WriteAt(ULARGE_INTEGER{}, bytes.data(), static_cast<ULONG>(bytes.size()), &written), S_OK);
  return lockBytes;
}

// A failed ASSERT here leaves only this helper; the calling test goes on.
void Write(IStream* stream, const std::string& text) {
  ULONG written = 0;
  ASSERT_EQ(stream->Write(text.data(), static_cast<ULONG>(text.size()), &written), S_OK);
  ASSERT_EQ(written, text.size());
}

// Gives at most 64 bytes from the stream's position. A shorter stream still answers S_OK, and the
// count read sets the length.
std::string Read(IStream* stream) {
  std::string text(64, '\0');
  ULONG read = 0;
  EXPECT_EQ(stream->Read(text.data(), static_cast<ULONG>(text.size()), &read), S_OK);
  text.resize(read);
  return text;
}

// Eight bytes of signature, then the version as two bytes, low byte first: 01 00 is 1.
const Bytes kHeader = {'K', 'O', 'R', 'D', 'O', 'C', 'F', 0, 0x01, 0x00};

Bytes With(Bytes bytes, const Bytes& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
  return bytes;
}

TEST(Storage, AnEmptyDocumentAndOneStreamAsBytes) {
  ILockBytes* lockBytes = nullptr;
  ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &lockBytes), S_OK);
  IStorage* root = nullptr;
  ASSERT_EQ(StgCreateDocfileOnILockBytes(lockBytes, kWrite | STGM_CREATE, 0, &root), S_OK);
  // An empty root is 20 zero bytes: a class id of 16 and an element count of 4.
  const Bytes emptyRoot(20, 0);
  EXPECT_EQ(BytesOf(lockBytes), With(kHeader, emptyRoot)) << "the document is written at once";

  ASSERT_EQ(root->SetClass(kClass), S_OK);
  IStream* stream = nullptr;
  ASSERT_EQ(root->CreateStream(u"Ab", kWrite, 0, 0, &stream), S_OK);
  Write(stream, "xyz");
  stream->Release();
  root->Release();
  // After the class id, whose first three fields are stored low byte first, come the count 1, the
  // kind 2 for a stream, the name length 2 with "Ab", the data length 3 in four bytes, and "xyz".
  EXPECT_EQ(BytesOf(lockBytes),
            With(kHeader, {0x44, 0x33, 0x22, 0x11, 0x66, 0x55, 0x88, 0x77, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF,
                           0x00, 1, 0, 0, 0, 2, 2, 'A', 'b', 3, 0, 0, 0, 'x', 'y', 'z'}))
      << "the last release of a root opened for writing writes the document";
  lockBytes->Release();
}

TEST(Storage, StreamsAndStoragesRoundTripAndKeepTheirModes) {
  ILockBytes* lockBytes = nullptr;
  ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &lockBytes), S_OK);
  IStorage* root = nullptr;
  ASSERT_EQ(StgCreateDocfileOnILockBytes(lockBytes, kWrite | STGM_CREATE, 0, &root), S_OK);
  IStorage* folder = nullptr;
  ASSERT_EQ(root->CreateStorage(u"Folder", kWrite, 0, 0, &folder), S_OK);
  IStream* inner = nullptr;
  ASSERT_EQ(folder->CreateStream(u"Inner", kWrite, 0, 0, &inner), S_OK);
  Write(inner, "deep");
  inner->Release();
  folder->Release();
  IStream* contents = nullptr;
  ASSERT_EQ(root->CreateStream(u"Contents", kWrite, 0, 0, &contents), S_OK);
  Write(contents, "top");

  // The stream in contents is still open here, which is what the first two refusals rest on; the
  // later ones turn on the name or the mode.
  IStream* again = nullptr;
  EXPECT_EQ(root->OpenStream(u"contents", nullptr, kWrite, 0, &again), STG_E_ACCESSDENIED)
      << "an element is open once at a time, found without regard to case";
  EXPECT_EQ(root->DestroyElement(u"Contents"), STG_E_ACCESSDENIED);
  EXPECT_EQ(root->CreateStream(u"CONTENTS", kWrite, 0, 0, &again), STG_E_FILEALREADYEXISTS);
  EXPECT_EQ(root->CreateStream(u"Other", STGM_READWRITE | STGM_SHARE_DENY_NONE, 0, 0, &again), STG_E_INVALIDFLAG);
  EXPECT_EQ(root->CreateStream(u"a/b", kWrite, 0, 0, &again), STG_E_INVALIDNAME);
  EXPECT_EQ(root->CreateStream(u"12345678901234567890123456789012", kWrite, 0, 0, &again), STG_E_INVALIDNAME)
      << "32 characters";
  contents->Release();
  ASSERT_EQ(root->Commit(0), S_OK);
  root->Release();

  // The lock bytes outlive the root, so the second root reads what the first one wrote.
  ASSERT_EQ(StgOpenStorageOnILockBytes(lockBytes, nullptr, kRead, nullptr, 0, &root), S_OK);
  ASSERT_EQ(root->OpenStream(u"Contents", nullptr, kRead, 0, &contents), S_OK);
  EXPECT_EQ(Read(contents), "top");
  ULONG written = 0;
  EXPECT_EQ(contents->Write("!", 1, &written), STG_E_ACCESSDENIED) << "opened to read";
  contents->Release();
  EXPECT_EQ(root->OpenStream(u"Contents", nullptr, kWrite, 0, &contents), STG_E_ACCESSDENIED)
      << "a read-only root gives no writable element";
  // The name exists but belongs to a storage, so opening it as a stream counts as not found.
  EXPECT_EQ(root->OpenStream(u"Folder", nullptr, kRead, 0, &contents), STG_E_FILENOTFOUND) << "a storage";
  ASSERT_EQ(root->OpenStorage(u"Folder", nullptr, kRead, nullptr, 0, &folder), S_OK);
  ASSERT_EQ(folder->OpenStream(u"Inner", nullptr, kRead, 0, &inner), S_OK);
  EXPECT_EQ(Read(inner), "deep");
  inner->Release();
  folder->Release();
  EXPECT_EQ(root->DestroyElement(u"Folder"), STG_E_ACCESSDENIED) << "a read-only root";
  root->Release();
  lockBytes->Release();
}

TEST(Storage, DamagedDocumentsAreRefused) {
  const Bytes emptyClass(16, 0);
  // Count 1, then kind 2, a name of one byte, "A", a data length of 2, and "hi".
  const Bytes oneStream = With(With(emptyClass, {1, 0, 0, 0}), {2, 1, 'A', 2, 0, 0, 0, 'h', 'i'});
  const Bytes whole = With(kHeader, oneStream);
  struct Case {
    const char* what;
    Bytes bytes;
    HRESULT expected;
  };
  // A wrong or short signature or another version gives STG_E_INVALIDHEADER, damage after the
  // header STG_E_DOCFILECORRUPT. The count case claims 0x7FFFFFFF elements with no byte behind
  // them, so the count must be held against the data that is there. The last case is refused
  // because "a" and "A" are one name here.
  const Case cases[] = {
      {"whole", whole, S_OK},
      {"not a document", {'K', 'O', 'R', 'D'}, STG_E_INVALIDHEADER},
      {"another version", With({'K', 'O', 'R', 'D', 'O', 'C', 'F', 0, 2, 0}, oneStream), STG_E_INVALIDHEADER},
      {"cut in the stream", Bytes(whole.begin(), whole.end() - 1), STG_E_DOCFILECORRUPT},
      {"bytes after the root", With(whole, {0}), STG_E_DOCFILECORRUPT},
      {"a count beyond the bytes", With(kHeader, With(emptyClass, {0xFF, 0xFF, 0xFF, 0x7F})), STG_E_DOCFILECORRUPT},
      {"an unknown kind", With(kHeader, With(emptyClass, {1, 0, 0, 0, 7, 1, 'A'})), STG_E_DOCFILECORRUPT},
      {"an empty name", With(kHeader, With(emptyClass, {1, 0, 0, 0, 2, 0, 0, 0, 0, 0})), STG_E_DOCFILECORRUPT},
      {"a name with a slash", With(kHeader, With(emptyClass, {1, 0, 0, 0, 2, 1, '/', 0, 0, 0, 0})),
       STG_E_DOCFILECORRUPT},
      {"the same name twice",
       With(kHeader, With(emptyClass, {2, 0, 0, 0, 2, 1, 'a', 0, 0, 0, 0, 2, 1, 'A', 0, 0, 0, 0})),
       STG_E_DOCFILECORRUPT},
  };
  for (const Case& c : cases) {
    ILockBytes* lockBytes = LockBytesWith(c.bytes);
    IStorage* root = nullptr;
    EXPECT_EQ(StgOpenStorageOnILockBytes(lockBytes, nullptr, kRead, nullptr, 0, &root), c.expected) << c.what;
    if (root != nullptr) root->Release();
    lockBytes->Release();
  }

  // Storages nested 33 deep: each a storage element named "s" holding the next.
  Bytes nested = With(emptyClass, {0, 0, 0, 0});
  // Built from the inside out: each pass puts a class id, a count of 1, kind 1 and the name "s" in
  // front of what is there, 23 bytes a level. Each level is well formed by itself, so only the
  // depth can be the reason for the refusal.
  for (int depth = 0; depth < 33; ++depth) nested = With(With(emptyClass, {1, 0, 0, 0, 1, 1, 's'}), nested);
  ILockBytes* lockBytes = LockBytesWith(With(kHeader, nested));
  IStorage* root = nullptr;
  EXPECT_EQ(StgOpenStorageOnILockBytes(lockBytes, nullptr, kRead, nullptr, 0, &root), STG_E_DOCFILECORRUPT);
  lockBytes->Release();
}

TEST(Storage, DocumentFilesAreCreatedOnceAndSharedAsTheModeSays) {
  const std::string path = std::string(getenv("TMP")) + "/storage_test.kdoc";
  // A file left by an earlier run would make the first create fail, as it is done without
  // STGM_CREATE.
  std::remove(path.c_str());
  const std::u16string name = korvane::Utf8ToUtf16(path);
  IStorage* root = nullptr;
  ASSERT_EQ(StgCreateDocfile(name.c_str(), kWrite, 0, &root), S_OK);
  IStream* stream = nullptr;
  ASSERT_EQ(root->CreateStream(u"Contents", kWrite, 0, 0, &stream), S_OK);
  Write(stream, "kept");
  stream->Release();

  IStorage* second = nullptr;
  EXPECT_EQ(StgOpenStorage(name.c_str(), nullptr, kRead, nullptr, 0, &second), STG_E_SHAREVIOLATION)
      << "opened exclusively";
  EXPECT_EQ(StgCreateDocfile(name.c_str(), kWrite, 0, &second), STG_E_FILEALREADYEXISTS);
  root->Release();

  // This works only once the writing root is gone, both for its exclusive hold and for the
  // content, which its last release writes.
  ASSERT_EQ(StgOpenStorage(name.c_str(), nullptr, kRead, nullptr, 0, &root), S_OK);
  ASSERT_EQ(root->OpenStream(u"Contents", nullptr, kRead, 0, &stream), S_OK);
  EXPECT_EQ(Read(stream), "kept");
  stream->Release();
  root->Release();

  // STGM_CREATE turns the refusal above into replacement: the new document starts empty, so the
  // old stream is not found.
  ASSERT_EQ(StgCreateDocfile(name.c_str(), kWrite | STGM_CREATE, 0, &root), S_OK);
  EXPECT_EQ(root->OpenStream(u"Contents", nullptr, kRead, 0, &stream), STG_E_FILENOTFOUND) << "replaced";
  root->Release();
  EXPECT_EQ(StgOpenStorage(u"/no/such/folder/file", nullptr, kRead, nullptr, 0, &root), STG_E_FILENOTFOUND);
  std::remove(path.c_str());
}

}  // namespace KORVANE_FILE_NAMESPACE
