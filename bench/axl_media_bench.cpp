// The animated picture and the media player:
// - a 500-frame GIF scanned and cut into single-image frames, each decoded,
//   beside DGifSlurp of the same bytes (giflib reading every image once);
// - a 640 by 480 movie (Theora, 25 frames a second, 4 seconds) played
//   through the media pipeline into the media component's frame store,
//   beside playbin into fakesink: frames delivered per second of playing.
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <gst/gst.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "axl/components/media/media_pipeline.h"
#include "axl/controls/animated_gif_obj.h"
#include "axl/tests/gif_bytes.h"

namespace {

constexpr int kGifFrames = 500;

// Built on the first call and then shared by both GIF benchmarks, which fetch it before their
// timing loops, so building the stream is not timed.
const std::vector<uint8_t>& GifBytes() {
  static const std::vector<uint8_t> bytes = [] {
    std::vector<axl_test::GifImage> images(kGifFrames);
    for (size_t i = 0; i < images.size(); ++i) {
      images[i].width = images[i].height = 32;
      // Colours cycle through 0 to 3, so neighbouring frames always differ: frame 4 is 0 again,
      // frame 5 is 1.
      images[i].colour = static_cast<int>(i % 4);
    }
    return axl_test::BuildGif(images, 32, 32);
  }();
  return bytes;
}

class BenchGif : public KcAnimatedGIFObj {
 public:
  BenchGif() : KcAnimatedGIFObj("Bench", nullptr) {}
  void Load(const std::vector<uint8_t>& bytes) { loadFromBuffer(bytes.data(), static_cast<UINT>(bytes.size())); }
};

// Creating and releasing the object are inside the timed loop, matching the open and close that
// the giflib baseline times.
void GifScanAndBuild(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = GifBytes();
  for (auto _ : state) {
    auto* gif = new BenchGif;
    gif->Load(bytes);
    // A load that dropped frames would look fast, so a wrong count fails the benchmark.
    // SkipWithError does not leave the body, so the release below still runs.
    if (gif->GetFrameCount() != kGifFrames) state.SkipWithError("frames lost");
    gif->Release();
  }
  state.SetItemsProcessed(state.iterations() * kGifFrames);
}
BENCHMARK(GifScanAndBuild)->Unit(benchmark::kMillisecond);

// A read position over bytes it does not own; at never passes the vector's size, which keeps the
// subtraction in ReadGif from wrapping.
struct Reader {
  const std::vector<uint8_t>* bytes;
  size_t at = 0;
};

int ReadGif(GifFileType* file, GifByteType* out, int count) {
  auto* reader = static_cast<Reader*>(file->UserData);
  // With 10 bytes left and 256 asked for, this copies 10, and the next call returns 0, which
  // giflib takes as the end of the input.
  const size_t n = std::min(static_cast<size_t>(count), reader->bytes->size() - reader->at);
  std::memcpy(out, reader->bytes->data() + reader->at, n);
  reader->at += n;
  return static_cast<int>(n);
}

void GifDGifSlurpBaseline(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = GifBytes();
  for (auto _ : state) {
    Reader reader{&bytes};
    int error = 0;
    // giflib keeps the reader's address as UserData and hands it back through ReadGif. The reader
    // is made afresh in each iteration so that every pass starts at byte 0.
    GifFileType* file = DGifOpen(&reader, ReadGif, &error);
    if (file == nullptr || DGifSlurp(file) != GIF_OK || file->ImageCount != kGifFrames)
      state.SkipWithError("giflib refused the stream");
    // Closing also frees the images that DGifSlurp allocated, so that cost is part of the
    // baseline.
    if (file != nullptr) DGifCloseFile(file, &error);
  }
  state.SetItemsProcessed(state.iterations() * kGifFrames);
}
BENCHMARK(GifDGifSlurpBaseline)->Unit(benchmark::kMillisecond);

// At 25 frames a second this is 4 seconds of film, so playing at the movie's own pace gives at
// most about 25 frames per second.
constexpr int kMovieFrames = 100;

// Encodes the movie on the first call only. It also initialises GStreamer, so a benchmark must
// call it before making any element.
const std::string& Movie() {
  static const std::string path = [] {
    const std::string file = "/tmp/korvane_media_bench.ogg";
    gst_init(nullptr, nullptr);
    GError* error = nullptr;
    // The frame limit makes the source send end-of-stream; without it the untimed wait below would
    // not finish.
    const std::string description = "videotestsrc num-buffers=" + std::to_string(kMovieFrames) +
                                    " ! video/x-raw,width=640,height=480,framerate=25/1 ! videoconvert ! theoraenc "
                                    "! oggmux ! filesink location=" +
                                    file;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    // End-of-stream is posted once the file sink has received it, so the muxer has written its
    // last pages by then.
    GstMessage* message =
        gst_bus_timed_pop_filtered(bus, GST_CLOCK_TIME_NONE, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    gst_message_unref(message);
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return file;
  }();
  return path;
}

// Frames the media pipeline stores per second while the movie plays.
void MoviePlayedIntoTheComponent(benchmark::State& state) {
  ::setenv("KORVANE_AUDIO_SINK", "fakesink", 1);
  const std::string& movie = Movie();
  for (auto _ : state) {
    // Both counters are atomic because this loop polls while the callback updates them, and they
    // are declared outside the callback so that they outlive the pipeline deleted below.
    std::atomic<bool> ended{false};
    std::atomic<int> frames{0};
    korvane::media::MediaPipeline* pipeline = nullptr;
    // The pointer is captured by reference because it gets its value only after the constructor
    // returns.
    pipeline = new korvane::media::MediaPipeline([&] {
      for (const korvane::media::MediaNotice& notice : pipeline->TakeNotices()) {
        if (notice.kind == korvane::media::MediaNotice::NewFrame) ++frames;
        if (notice.kind == korvane::media::MediaNotice::EndOfStream) ended = true;
      }
    });
    const auto start = std::chrono::steady_clock::now();
    pipeline->OpenFile(movie, nullptr);
    pipeline->Play(0, -1);
    while (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Taken before the pipeline is deleted, so teardown stays out of the rate; the 5 ms polling
    // adds little to a run of about 4 seconds.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    delete pipeline;
    state.counters["frames_per_second"] = frames.load() / seconds;
    state.counters["frames"] = frames.load();
  }
}
// Real time is used because this thread mostly sleeps, and its CPU time would say nothing about
// playing.
BENCHMARK(MoviePlayedIntoTheComponent)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The same movie through playbin into fakesink, at the movie's own pace.
void MoviePlayedIntoFakesinkBaseline(benchmark::State& state) {
  const std::string& movie = Movie();
  for (auto _ : state) {
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    GstElement* video = gst_element_factory_make("fakesink", nullptr);
    // fakesink by default neither waits for the clock nor emits handoff, so both are switched on.
    g_object_set(video, "sync", TRUE, "signal-handoffs", TRUE, nullptr);
    std::atomic<int> frames{0};
    // The unary plus turns the lambda into a plain function pointer, which G_CALLBACK can cast. It
    // runs on a streaming thread, hence the atomic count.
    g_signal_connect(video, "handoff",
                     G_CALLBACK(+[](GstElement*, GstBuffer*, GstPad*, gpointer data) { ++*static_cast<std::atomic<int>*>(data); }),
                     &frames);
    gchar* uri = gst_filename_to_uri(movie.c_str(), nullptr);
    // playbin takes over the floating references of both sinks, so they are not released here.
    g_object_set(playbin, "uri", uri, "video-sink", video, "audio-sink", gst_element_factory_make("fakesink", nullptr),
                 nullptr);
    g_free(uri);
    const auto start = std::chrono::steady_clock::now();
    gst_element_set_state(playbin, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(playbin);
    GstMessage* message =
        gst_bus_timed_pop_filtered(bus, GST_CLOCK_TIME_NONE, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gst_message_unref(message);
    gst_object_unref(bus);
    // Stops the streaming threads before the frame count they write to goes out of scope; an
    // element must also be in the NULL state before its last reference is dropped.
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(playbin);
    state.counters["frames_per_second"] = frames.load() / seconds;
    state.counters["frames"] = frames.load();
  }
}
BENCHMARK(MoviePlayedIntoFakesinkBaseline)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
