// Fuzz entry point of the animated picture's GIF scan and frame builder:
// the bytes are a GIF stream; the frames it keeps must be within the
// bounds and each frame's stream must end with the trailer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "axl/controls/animated_gif_obj.h"
#include "platform/afx/mem_file.h"

namespace {

class FuzzedGif : public KcAnimatedGIFObj {
 public:
  FuzzedGif() : KcAnimatedGIFObj("Fuzz", nullptr) {}
  void Load(const uint8_t* data, size_t size) { loadFromBuffer(data, static_cast<UINT>(size)); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto* gif = new FuzzedGif;
  gif->Load(data, size);
  if (gif->GetFrameCount() < 0 || gif->GetFrameCount() > KcAnimatedGIFObj::kMaxFrames) std::abort();
  for (int i = 0; i < gif->GetFrameCount(); ++i) {
    CMemFile* stream = gif->GetFrameStream(i);
    if (stream == nullptr || gif->GetFrameDetail(i) == nullptr || stream->GetLength() < 7) std::abort();
    BYTE last = 0;
    stream->Seek(-1, CFile::end);
    stream->Read(&last, 1);
    if (last != 0x3B) std::abort();
  }
  gif->Release();
  return 0;
}
