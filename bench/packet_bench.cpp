// Result packets of 100,000 rows x 12 mixed columns (numbers, texts, dates and
// timestamps, 5% nulls, a 4 KB blob in 1% of the rows): written to a file and
// read back, with the rewriting of number and date texts in the regional
// format on and off, beside a memcpy of the packet's bytes in the same run;
// and the release of the rows read. Each reports rows/s (items) and packet
// MB/s (bytes). A second baseline makes the packet's 1,000 blob files with
// the system calls alone (create exclusively, write 4 KB, close): the part of
// a read that the file system decides; it reports files/s (items). The same
// rows without their blobs make a packet that is written, and read beside a
// memcpy of its own bytes: the writer's and the reader's speed with the file
// system left out. The reads count their instructions under callgrind
// (bench/count_instructions.sh).
//
// Figures, bench preset, one pinned core, load 17-35, the build before the
// column readers and this one alternated three times (medians of 3):
//   read without blobs  17.9-20.6 ms (0.85-0.98 GB/s) -> 12.5-13.8 ms (1.27-1.40 GB/s)
//   read with blobs     50.9-58.3 ms -> 43.3-55.2 ms; the 1,000 blob files alone
//                       21-29 ms, memcpy of the packet 2.1-2.6 ms
//   instructions a read 210.2 M -> 115.9 M without blobs, 217.4 M -> 124.0 M with
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/instruction_count.h"
#include "datapak/blob.h"
#include "datapak/data_packet.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "datapak/temp_file.h"
#include "platform/kernel/crt.h"
#include "platform/kernel/registry.h"

namespace {

constexpr int kRows = 100000;

struct ColumnSpec {
  const char* name;
  KcColumnInfo::KeType type;
};

const ColumnSpec kColumns[] = {
    {"ID", 4},      {"Name", 12},    {"City", 12},     {"Amount", 3},
    {"Price", 2},   {"Ratio", 8},    {"Quantity", 5},  {"Day", 9},
    {"Stamp", 11},  {"Note", -1},    {"Code", 1},      {"Picture", -4},
};
constexpr int kColumnCount = sizeof kColumns / sizeof kColumns[0];
constexpr int kPictureColumn = 11;

// The folder of the run: settings (German regional formats, so that the
// rewriting has work to do) and temporary files.
const std::string& RunFolder() {
  static const std::string folder = [] {
    std::string path = std::filesystem::temp_directory_path().string() + "/korvane-packet-bench." +
                       std::to_string(getpid());
    std::filesystem::create_directories(path + "/tmp");
    setenv("KORVANE_HOME", path.c_str(), 1);
    setenv("TMP", (path + "/tmp").c_str(), 1);
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0, KEY_ALL_ACCESS,
                    nullptr, &key, nullptr);
    RegSetValueExA(key, "Locale", 0, REG_SZ, reinterpret_cast<const BYTE*>("00000407"), 9);
    RegCloseKey(key);
    KcTempFile::GetInstance()->SetTempFilePath((path + "/tmp").c_str());
    return path;
  }();
  return folder;
}

std::string Text(korvane::CrtRandom& random, const char* prefix, int length) {
  std::string text(prefix);
  while (static_cast<int>(text.size()) < length) text += static_cast<char>('a' + random.Next() % 26);
  return text;
}

std::string Number(korvane::CrtRandom& random, int decimals) {
  std::string text = std::to_string(random.Next() * 7 % 100000);
  if (decimals > 0) text += "." + std::to_string(100 + random.Next() % 900).substr(0, decimals);
  return text;
}

// The rows of every run: a fixed pseudo-random sequence.
class Result {
 public:
  explicit Result(bool blobs) : m_layout(new KcRowInfo()) {
    RunFolder();
    m_layout->SetColumnCount(kColumnCount);
    for (int index = 0; index < kColumnCount; ++index) {
      m_layout->GetColumnInfo(index)->SetColumnName(kColumns[index].name);
      m_layout->GetColumnInfo(index)->SetColumnType(kColumns[index].type);
    }
    korvane::CrtRandom random(7);
    const CString picture(CString('\x5A', 4096));
    for (int r = 0; r < kRows; ++r) {
      KcRow* row = new KcRow();
      row->SetRowInfo(m_layout);
      for (int c = 0; c < kColumnCount; ++c) {
        KcColumnValue* value = row->GetColumnValue(c);
        if (c == kPictureColumn) {
          if (blobs && r % 100 == 0) {
            KcBlob* blob = KcBlob::CreateTempBlob(picture, false);
            value->SetBlob("picture", blob);
            blob->Release();
          }
          continue;
        }
        if (random.Next() % 20 == 0) continue;  // 5% nulls
        value->SetStringValue(Cell(random, c, r).c_str());
      }
      m_rows.AddTail(row);
      row->Release();
    }
  }
  ~Result() { m_layout->Release(); }

  KcRowDLP& Rows() { return m_rows; }

 private:
  static std::string Cell(korvane::CrtRandom& random, int column, int row) {
    switch (column) {
      case 0: return std::to_string(row + 1);
      case 1: return Text(random, "Name ", 18);
      case 2: return Text(random, "", 9);
      case 3: return Number(random, 2);
      case 4: return Number(random, 1);
      case 5: return "0." + std::to_string(random.Next());
      case 6: return std::to_string(random.Next() % 1000);
      case 7: return "2005-" + std::to_string(10 + random.Next() % 3) + "-" + std::to_string(10 + random.Next() % 18);
      case 8: return "2005-05-" + std::to_string(10 + random.Next() % 18) + " 14:07:" + std::to_string(10 + random.Next() % 50);
      case 9: return Text(random, "Note: ", 40);
      default: return Text(random, "", 4);
    }
  }

  KcRowInfo* m_layout;
  KcRowDLP m_rows;
};

Result& TheResult(bool blobs = true) {
  static Result withBlobs(true);
  static Result withoutBlobs(false);
  return blobs ? withBlobs : withoutBlobs;
}

// The packet file of the result, with or without rewriting allowed, with or
// without the blobs.
const std::string& PacketFile(bool allowLocalFormatting, bool blobs = true) {
  static std::string files[2][2];
  std::string& file = files[allowLocalFormatting ? 1 : 0][blobs ? 1 : 0];
  if (file.empty()) {
    file = RunFolder() + (allowLocalFormatting ? "/local" : "/plain") + (blobs ? ".pkt" : "-noblobs.pkt");
    KcDataPacket packet(&TheResult(blobs).Rows());
    packet.AllowLocalFormatting(allowLocalFormatting);
    packet.WriteFile(file.c_str(), true, 0, -1, KcDataPacket::eBinaryFormat, nullptr);
  }
  return file;
}

int64_t PacketBytes(bool blobs = true) {
  return static_cast<int64_t>(std::filesystem::file_size(PacketFile(false, blobs)));
}

void Report(benchmark::State& state, bool blobs = true) {
  state.SetItemsProcessed(state.iterations() * kRows);
  state.SetBytesProcessed(state.iterations() * PacketBytes(blobs));
}

void BM_MemcpyOfThePacket(benchmark::State& state) {
  const bool blobs = state.range(0) != 0;
  std::ifstream in(PacketFile(false, blobs), std::ios::binary);
  const std::vector<char> source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<char> target(source.size());
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), source.size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  Report(state, blobs);
}

void BM_BlobFilesAlone(benchmark::State& state) {
  constexpr int kBlobs = kRows / 100;
  const std::string folder = RunFolder() + "/alone";
  std::filesystem::create_directories(folder);
  const std::string bytes(4096, '\x5A');
  int next = 0;
  for (auto _ : state) {
    const int first = next;
    for (int blob = 0; blob < kBlobs; ++blob) {
      const std::string name = folder + "/~kblob" + std::to_string(next++);
      const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
      if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        state.SkipWithError("blob file failed");
      if (fd >= 0) close(fd);
    }
    state.PauseTiming();
    for (int blob = first; blob < next; ++blob) unlink((folder + "/~kblob" + std::to_string(blob)).c_str());
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kBlobs);
}

void BM_WritePacket(benchmark::State& state) {
  const bool blobs = state.range(0) != 0;
  const std::string file = RunFolder() + "/written.pkt";
  KcDataPacket packet(&TheResult(blobs).Rows());
  for (auto _ : state) {
    if (!packet.WriteFile(file.c_str(), true, 0, -1, KcDataPacket::eBinaryFormat, nullptr))
      state.SkipWithError("write failed");
  }
  Report(state, blobs);
}

void BM_ReadPacket(benchmark::State& state) {
  const bool rewrite = state.range(0) != 0;
  const bool blobs = state.range(1) != 0;
  const std::string& file = PacketFile(rewrite, blobs);
  InstructionCount instructions("ReadPacket/rewrite:" + std::to_string(rewrite) + "/blobs:" + std::to_string(blobs));
  for (auto _ : state) {
    KcRowDLP rows;
    KcDataPacket packet(&rows);
    {
      InstructionCount::Region region(instructions);
      if (!packet.ReadFile(file.c_str(), nullptr, nullptr)) state.SkipWithError("read failed");
    }
    benchmark::DoNotOptimize(rows.GetCount());
    // Releasing the rows (and deleting their blob files) is the reader's
    // caller's work, measured apart.
    state.PauseTiming();
    rows.RemoveAll();
    state.ResumeTiming();
  }
  Report(state, blobs);
}

void BM_ReleaseReadRows(benchmark::State& state) {
  const bool blobs = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    KcRowDLP rows;
    KcDataPacket packet(&rows);
    if (!packet.ReadFile(PacketFile(false, blobs).c_str(), nullptr, nullptr))
      state.SkipWithError("read failed");
    state.ResumeTiming();
    rows.RemoveAll();
  }
  Report(state, blobs);
}

BENCHMARK(BM_MemcpyOfThePacket)->ArgName("blobs")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlobFilesAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePacket)->ArgName("blobs")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPacket)
    ->ArgNames({"rewrite", "blobs"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReleaseReadRows)->ArgName("blobs")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RunFolder();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(RunFolder(), ignored);
  return 0;
}
