// Bounds checked against what a loading archive still holds: the bytes it has
// read ahead plus what follows in its file, whatever the buffer size.
#include "datapak/archive_bounds.h"

#include <gtest/gtest.h>

#include "platform/afx/exceptions.h"
#include "platform/afx/mem_file.h"

namespace KORVANE_FILE_NAMESPACE {

struct BoundsCase {
  UINT nBufSize;       // the archive's buffer (at least 128)
  int nConsumed;       // bytes read before the check
  ULONGLONG nRequired;
  bool bHolds;
};

class ArchiveBoundsTest : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(ArchiveBoundsTest, RequireSeesReadAheadAndFile) {
  const BoundsCase& c = GetParam();
  std::vector<BYTE> bytes(1000, 0x5A);
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load, static_cast<int>(c.nBufSize));
  for (int i = 0; i < c.nConsumed; ++i) {
    BYTE by;
    ar >> by;
  }
  bool bHeld = true;
  try {
    korvane::RequireArchiveBytes(ar, c.nRequired);
  } catch (CArchiveException* e) {
    EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
    e->Delete();
    bHeld = false;
  }
  EXPECT_EQ(bHeld, c.bHolds);
  // A check never loses a byte: the next read is the byte after those consumed.
  BYTE rest[1000];
  EXPECT_EQ(ar.Read(rest, sizeof rest), static_cast<UINT>(1000 - c.nConsumed));
}

INSTANTIATE_TEST_SUITE_P(Cases, ArchiveBoundsTest,
                         ::testing::Values(BoundsCase{128, 1, 127, true},    // inside the read-ahead
                                           BoundsCase{128, 1, 999, true},    // the read-ahead and the file
                                           BoundsCase{128, 1, 1000, false},  // one past the end
                                           BoundsCase{4096, 10, 990, true},  // all read ahead
                                           BoundsCase{4096, 10, 991, false},
                                           BoundsCase{128, 0, 1000, true},   // nothing read yet
                                           BoundsCase{128, 1000, 0, true},
                                           BoundsCase{128, 1000, 1, false}));

}  // namespace
