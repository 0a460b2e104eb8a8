/*
 * Plays a movie from a file or from bytes in memory through a GStreamer playbin, and turns what
 * happens on GStreamer's threads into a queue of notices and one stored frame. Callbacks store the
 * newest frame and queue notices under a mutex, then call the wake function; the owner answers by
 * taking the notices and copying the frame. Opening first closes what was open and then brings the
 * pipeline to paused, which may finish later, so success or failure can still arrive as a notice.
 * The pipeline must be stopped before the shared state is cleared, and the mutex must not be held
 * while it stops.
 */
#include "axl/components/media/media_pipeline.h"

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace korvane::media {

namespace {

// Frames larger than this are not copied (no movie of the system needs them).
constexpr int kMaxFrameSide = 8192;
// Bytes an application source hands on per request.
constexpr size_t kFeedChunk = 64 * 1024;

// Starts GStreamer once per process. The outcome is kept in statics, so a failed start is not
// tried again and later calls report the same reason; threads that come in meanwhile wait in
// call_once.
bool InitGStreamer(std::string* reason) {
  static std::once_flag once;
  static bool ready = false;
  static std::string failure;
  std::call_once(once, [] {
    GError* error = nullptr;
    ready = gst_init_check(nullptr, nullptr, &error) != FALSE;
    if (!ready) failure = error != nullptr ? error->message : "GStreamer cannot start";
    if (error != nullptr) g_error_free(error);
  });
  if (!ready && reason != nullptr) *reason = failure;
  return ready;
}

// GStreamer started, else false with the reason as the words that follow
// a movie's name.
bool ReadyToPlay(std::string* reason) {
  // A failed InitGStreamer has filled the reason whenever the pointer is not null, so the prefix
  // can be put before it, as in "cannot be played: GStreamer cannot start".
  if (InitGStreamer(reason)) return true;
  if (reason != nullptr) *reason = "cannot be played: " + *reason;
  return false;
}

// Stopped, paused and running, as the component numbers them.
int StateNumber(GstState state) {
  // The null and ready states both fall into the default and count as stopped.
  switch (state) {
    case GST_STATE_PAUSED: return 1;
    case GST_STATE_PLAYING: return 2;
    default: return 0;
  }
}

// Fractions below a nanosecond are cut off: 1.5 seconds give 1500000000.
gint64 Nanoseconds(double seconds) { return static_cast<gint64>(seconds * static_cast<double>(GST_SECOND)); }

// What is wrong with the movie, from GStreamer's error, as the words that
// follow its name; `missing` names a plug-in GStreamer asked for.
std::string Explain(const GError* error, const std::string& missing) {
  const std::string what = error != nullptr && error->message != nullptr ? error->message : "unknown error";
  if (error == nullptr) return "cannot be played: " + what;
  // Error codes are numbered anew within each domain, so the domain has to match before a code
  // means anything.
  if (error->domain == GST_RESOURCE_ERROR) {
    if (error->code == GST_RESOURCE_ERROR_NOT_FOUND) return "is missing";
    return "cannot be read: " + what;
  }
  if (error->domain == GST_STREAM_ERROR) {
    switch (error->code) {
      case GST_STREAM_ERROR_TYPE_NOT_FOUND:
      case GST_STREAM_ERROR_WRONG_TYPE: return "is not a media file";
      case GST_STREAM_ERROR_CODEC_NOT_FOUND:
        return missing.empty() ? "has no decoder here" : "has no decoder here (" + missing + ")";
      case GST_STREAM_ERROR_DECODE:
      case GST_STREAM_ERROR_DEMUX:
      case GST_STREAM_ERROR_FORMAT: return "is damaged: " + what;
      // Stream errors without words of their own drop through to the general text at the end.
      default: break;
    }
  }
  if (error->domain == GST_CORE_ERROR && error->code == GST_CORE_ERROR_MISSING_PLUGIN)
    return missing.empty() ? "has no decoder here" : "has no decoder here (" + missing + ")";
  return "cannot be played: " + what;
}

}  // namespace

// State shared by the owner's thread and GStreamer's threads. The callbacks receive a plain
// pointer to it, so it has to outlive the running pipeline. The mutex guards the notices, the
// frame and the flags; playbin is set and cleared by Start and Stop without it.
struct MediaPipeline::Impl {
  explicit Impl(std::function<void()> wakeUp) : wake(std::move(wakeUp)) {}

  std::function<void()> wake;
  GstElement* playbin = nullptr;
  mutable std::mutex mutex;
  std::vector<MediaNotice> notices;
  MediaFrame frame;
  // Tells that the frame member holds a picture; until then GetFrame fails and the video size is 0
  // by 0.
  bool hasFrame = false;
  // A NewFrame notice is in the queue and has not been taken yet.
  bool framePending = false;
  bool opened = false;
  // The open has failed: its first error is the one told.
  bool failed = false;
  std::string firstError;
  // The first plug-in GStreamer found missing.
  std::string missingPlugin;
  // Shared ownership keeps the movie's bytes alive while the application source reads them; empty
  // when a file is played.
  std::shared_ptr<const std::string> bytes;
  // Position in the bytes of the next chunk to hand on, moved by feeding and by seeking.
  size_t feedOffset = 0;

  // Adds a notice and wakes the owner. New frames are merged: if thirty arrive before the owner
  // calls TakeNotices, one NewFrame is queued and one wake is made for them, and GetFrame then
  // gives the latest.
  void Queue(MediaNotice notice) {
    {
      std::lock_guard lock(mutex);
      if (notice.kind == MediaNotice::NewFrame) {
        if (framePending) return;
        framePending = true;
      }
      notices.push_back(std::move(notice));
    }
    // Called after the lock is gone, so a wake function that calls TakeNotices directly does not
    // block on the mutex. It runs on whichever thread queued the notice.
    if (wake) wake();
  }

  // Copies the sample's picture into the frame. Caps and buffer are borrowed from the sample, so
  // they are not released here, and the caller keeps the sample alive during the call.
  void StoreSample(GstSample* sample) {
    if (sample == nullptr) return;
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    int width = 0, height = 0;
    if (caps == nullptr || buffer == nullptr || gst_caps_get_size(caps) == 0) return;
    const GstStructure* structure = gst_caps_get_structure(caps, 0);
    if (!gst_structure_get_int(structure, "width", &width) || !gst_structure_get_int(structure, "height", &height))
      return;
    // The limits are checked before the sizes are multiplied; the largest frame let through, 8192
    // by 8192, takes 268435456 bytes.
    if (width <= 0 || height <= 0 || width > kMaxFrameSide || height > kMaxFrameSide) return;
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The copy reads four bytes per pixel, so the mapped buffer must hold that many: 640 by 480
    // needs 1228800.
    if (map.size >= pixels * 4) {
      std::lock_guard lock(mutex);
      frame.width = width;
      frame.height = height;
      frame.pixels.resize(pixels);
      std::memcpy(frame.pixels.data(), map.data, pixels * 4);
      // Blue, green, red, unused in memory: 0x..RRGGBB once the top byte
      // is cleared.
      for (uint32_t& pixel : frame.pixels) pixel &= 0x00FFFFFF;
      hasFrame = true;
    }
    gst_buffer_unmap(buffer, &map);
    // Queue locks the same mutex, which is not recursive, so this has to stay outside the block
    // above.
    Queue(MediaNotice{MediaNotice::NewFrame, {}, 0, 0});
  }

  // The first picture after opening or seeking arrives as a preroll while the pipeline is still
  // paused, so a movie shows an image before it plays.
  static GstFlowReturn OnPreroll(GstAppSink* sink, gpointer data) {
    GstSample* sample = gst_app_sink_pull_preroll(sink);
    static_cast<Impl*>(data)->StoreSample(sample);
    if (sample != nullptr) gst_sample_unref(sample);
    return GST_FLOW_OK;
  }

  static GstFlowReturn OnSample(GstAppSink* sink, gpointer data) {
    GstSample* sample = gst_app_sink_pull_sample(sink);
    // The pulled sample may be null, for example at the end of the stream; StoreSample accepts
    // that, and the release below tests for it.
    static_cast<Impl*>(data)->StoreSample(sample);
    if (sample != nullptr) gst_sample_unref(sample);
    return GST_FLOW_OK;
  }

  // Handles messages on the thread that posts them, with no main loop needed. The notices are
  // queued after the lock blocks have closed, because Queue takes the mutex itself.
  static GstBusSyncReply OnBusMessage(GstBus*, GstMessage* message, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    switch (GST_MESSAGE_TYPE(message)) {
      case GST_MESSAGE_ASYNC_DONE: {
        bool first = false;
        {
          std::lock_guard lock(self->mutex);
          // Seeks finish with this message too, so the flag lets just the first one after an open
          // count as Opened.
          first = !self->opened;
          self->opened = true;
        }
        if (first) self->Queue(MediaNotice{MediaNotice::Opened, {}, 0, 0});
        break;
      }
      case GST_MESSAGE_EOS: self->Queue(MediaNotice{MediaNotice::EndOfStream, {}, 0, 0}); break;
      case GST_MESSAGE_ELEMENT:
        if (gst_message_has_name(message, "missing-plugin")) {
          const gchar* name = gst_structure_get_string(gst_message_get_structure(message), "name");
          std::lock_guard lock(self->mutex);
          // Kept for Explain, which names the plug-in when an error about a missing decoder
          // follows this message.
          if (self->missingPlugin.empty() && name != nullptr) self->missingPlugin = name;
        }
        break;
      case GST_MESSAGE_ERROR: {
        // One failure is told once: the elements after the first that
        // failed only tell of its consequences.
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        std::string reason;
        {
          std::lock_guard lock(self->mutex);
          // Explain never gives an empty text, so an empty reason below means that an earlier
          // error was already told.
          if (!self->failed) reason = self->firstError = Explain(error, self->missingPlugin);
          self->failed = true;
        }
        if (error != nullptr) g_error_free(error);
        if (!reason.empty()) self->Queue(MediaNotice{MediaNotice::Error, reason, 0, 0});
        break;
      }
      case GST_MESSAGE_STATE_CHANGED: {
        // The elements inside playbin report their own state changes as well; those are passed
        // over.
        if (GST_MESSAGE_SRC(message) != GST_OBJECT(self->playbin)) break;
        GstState oldState, newState;
        gst_message_parse_state_changed(message, &oldState, &newState, nullptr);
        // Going from null to ready is 0 to 0 and gives no notice, while ready to paused is
        // reported as 0 to 1.
        if (StateNumber(oldState) != StateNumber(newState))
          self->Queue(MediaNotice{MediaNotice::StateChanged, {}, StateNumber(oldState), StateNumber(newState)});
        break;
      }
      default: break;
    }
    return GST_BUS_DROP;
  }

  // The application source of a stream read beforehand: random access over
  // the bytes.
  static void OnNeedData(GstAppSrc* source, guint length, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    GstBuffer* buffer = nullptr;
    {
      std::lock_guard lock(self->mutex);
      const std::string& bytes = *self->bytes;
      if (self->feedOffset < bytes.size()) {
        // The requested length is a hint, raised to at least 1 and held to the chunk size. With
        // large requests, 150000 bytes go out as 65536, 65536 and 18928, and the request after
        // that ends the stream.
        const size_t count = std::min({bytes.size() - self->feedOffset, static_cast<size_t>(std::max(length, 1u)),
                                       kFeedChunk});
        buffer = gst_buffer_new_allocate(nullptr, count, nullptr);
        gst_buffer_fill(buffer, 0, bytes.data() + self->feedOffset, count);
        GST_BUFFER_OFFSET(buffer) = self->feedOffset;
        self->feedOffset += count;
      }
    }
    // Done without the mutex, which OnSeekData also needs. Pushing passes the buffer's reference
    // to the source, so it is not released here.
    if (buffer != nullptr)
      gst_app_src_push_buffer(source, buffer);
    else
      gst_app_src_end_of_stream(source);
  }

  static gboolean OnSeekData(GstAppSrc*, guint64 offset, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    std::lock_guard lock(self->mutex);
    // An offset equal to the size is accepted; the next request for data then ends the stream.
    if (offset > self->bytes->size()) return FALSE;
    self->feedOffset = static_cast<size_t>(offset);
    return TRUE;
  }

  static void OnSourceSetup(GstElement*, GstElement* source, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    if (!GST_IS_APP_SRC(source) || !self->bytes) return;
    // Knowing the size and being able to seek lets a demuxer read an index at the end of the
    // movie. The cast matters because g_object_set takes variable arguments and reads 64 bits for
    // this property.
    g_object_set(source, "stream-type", GST_APP_STREAM_TYPE_RANDOM_ACCESS, "size",
                 static_cast<gint64>(self->bytes->size()), "format", GST_FORMAT_BYTES, nullptr);
    GstAppSrcCallbacks callbacks{};
    callbacks.need_data = &Impl::OnNeedData;
    callbacks.seek_data = &Impl::OnSeekData;
    gst_app_src_set_callbacks(GST_APP_SRC(source), &callbacks, self, nullptr);
  }

  // Builds the pipeline, connects the callbacks and asks for the paused state. True means that
  // opening has begun; a movie found unreadable later is told by an Error notice.
  bool Start(const char* uri, std::string* reason) {
    if (!ReadyToPlay(reason)) return false;
    playbin = gst_element_factory_make("playbin", nullptr);
    GstElement* video = gst_element_factory_make("appsink", nullptr);
    // The environment variable can name another audio sink element; unset or empty, the automatic
    // one is used.
    const char* audioName = std::getenv("KORVANE_AUDIO_SINK");
    GstElement* audio = gst_element_factory_make(audioName != nullptr && *audioName != '\0' ? audioName : "autoaudiosink",
                                                 nullptr);
    if (playbin == nullptr || video == nullptr || audio == nullptr) {
      if (reason != nullptr) *reason = "cannot be played: GStreamer lacks playbin, appsink or the audio sink";
      // Nothing has taken over the elements yet, so those that were made are released one by one.
      for (GstElement* element : {playbin, video, audio})
        if (element != nullptr) gst_object_unref(element);
      playbin = nullptr;
      return false;
    }
    // Asks for four bytes per pixel in the order StoreSample relies on when it copies.
    GstCaps* caps = gst_caps_from_string("video/x-raw,format=BGRx");
    // With one buffer and dropping on, the sink replaces an old frame instead of holding up the
    // stream.
    g_object_set(video, "caps", caps, "max-buffers", 1, "drop", TRUE, nullptr);
    gst_caps_unref(caps);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_preroll = &Impl::OnPreroll;
    callbacks.new_sample = &Impl::OnSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(video), &callbacks, this, nullptr);
    // From here playbin owns the two sinks, so Stop releases playbin alone.
    g_object_set(playbin, "uri", uri, "video-sink", video, "audio-sink", audio, nullptr);
    if (bytes) g_signal_connect(playbin, "source-setup", G_CALLBACK(&Impl::OnSourceSetup), this);
    GstBus* bus = gst_element_get_bus(playbin);
    // Installed before the state change, so errors raised during opening are caught.
    gst_bus_set_sync_handler(bus, &Impl::OnBusMessage, this, nullptr);
    gst_object_unref(bus);
    if (gst_element_set_state(playbin, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) {
      // Stops before locking: a streaming thread may be waiting for the mutex, and the stop waits
      // for that thread.
      Stop();
      // The error an element told on the way is the reason, told once.
      std::lock_guard lock(mutex);
      if (reason != nullptr) *reason = failed ? firstError : "cannot be opened";
      failed = true;
      // The reason already carries the error, so its notice is taken out of the queue.
      std::erase_if(notices, [](const MediaNotice& notice) { return notice.kind == MediaNotice::Error; });
      return false;
    }
    return true;
  }

  // Takes the pipeline down; calling it again does nothing. Going to the null state first ends the
  // streaming threads, so no frame or data callback is running when playbin is released. The
  // caller must not hold the mutex.
  void Stop() {
    if (playbin == nullptr) return;
    gst_element_set_state(playbin, GST_STATE_NULL);
    GstBus* bus = gst_element_get_bus(playbin);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    gst_object_unref(playbin);
    playbin = nullptr;
  }
};

MediaPipeline::MediaPipeline(std::function<void()> wake) : m_impl(std::make_unique<Impl>(std::move(wake))) {}

// Closes before m_impl is destroyed, because the callbacks point into it.
MediaPipeline::~MediaPipeline() { Close(); }

bool MediaPipeline::IsAvailable(std::string* reason) {
  if (!InitGStreamer(reason)) return false;
  // The audio sink is not tested here; Start finds out whether it can be made.
  for (const char* name : {"playbin", "appsink", "appsrc"}) {
    GstElementFactory* factory = gst_element_factory_find(name);
    if (factory == nullptr) {
      if (reason != nullptr) *reason = std::string("GStreamer lacks ") + name;
      return false;
    }
    gst_object_unref(factory);
  }
  return true;
}

bool MediaPipeline::OpenFile(const std::string& path, std::string* reason) {
  // The previous movie is closed first, so it is gone even when the new one fails to open.
  Close();
  if (!ReadyToPlay(reason)) return false;
  GError* error = nullptr;
  gchar* uri = gst_filename_to_uri(path.c_str(), &error);
  if (uri == nullptr) {
    if (reason != nullptr) *reason = "is no file name: " + std::string(error != nullptr ? error->message : path);
    if (error != nullptr) g_error_free(error);
    return false;
  }
  const bool started = m_impl->Start(uri, reason);
  g_free(uri);
  return started;
}

bool MediaPipeline::OpenBytes(std::shared_ptr<const std::string> bytes, std::string* reason) {
  Close();
  if (!bytes) return false;
  // No lock is needed, since Close has left no pipeline that could read these. They must be set
  // before Start, which connects the source callback only when there are bytes.
  m_impl->bytes = std::move(bytes);
  m_impl->feedOffset = 0;
  return m_impl->Start("appsrc://", reason);
}

void MediaPipeline::Close() {
  // Has to precede the lock and the clearing below: OnNeedData takes the mutex and reads the bytes
  // while the pipeline runs.
  m_impl->Stop();
  std::lock_guard lock(m_impl->mutex);
  m_impl->notices.clear();
  m_impl->hasFrame = false;
  m_impl->framePending = false;
  m_impl->opened = false;
  m_impl->failed = false;
  m_impl->firstError.clear();
  m_impl->missingPlugin.clear();
  m_impl->bytes.reset();
  m_impl->frame = MediaFrame{};
}

bool MediaPipeline::IsOpen() const { return m_impl->playbin != nullptr; }

bool MediaPipeline::Play(double start, double stop) {
  if (m_impl->playbin == nullptr) return false;
  const auto flags = static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
  // The flush throws away what is already queued, so the new range takes effect at once. A
  // negative start becomes 0, and a stop of 0 or less sets no new end position; Play(2.5, 4) seeks
  // from 2500000000 to 4000000000 nanoseconds.
  gst_element_seek(m_impl->playbin, 1.0, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET, Nanoseconds(std::max(start, 0.0)),
                   stop > 0 ? GST_SEEK_TYPE_SET : GST_SEEK_TYPE_NONE, stop > 0 ? Nanoseconds(stop) : 0);
  return gst_element_set_state(m_impl->playbin, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
}

bool MediaPipeline::Pause() {
  return m_impl->playbin != nullptr &&
         gst_element_set_state(m_impl->playbin, GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE;
}

// Pauses and goes back to the beginning with the pipeline still open, so the state is reported as
// 1 and not 0. Impl::Stop, by contrast, discards the pipeline.
bool MediaPipeline::Stop() {
  if (!Pause()) return false;
  return gst_element_seek_simple(m_impl->playbin, GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH, 0) != FALSE;
}

// Gives 0 when nothing is open or the length is not known yet, as may happen before the Opened
// notice.
double MediaPipeline::GetDuration() const {
  gint64 duration = 0;
  if (m_impl->playbin == nullptr || !gst_element_query_duration(m_impl->playbin, GST_FORMAT_TIME, &duration) ||
      duration < 0)
    return 0.0;
  return static_cast<double>(duration) / static_cast<double>(GST_SECOND);
}

double MediaPipeline::GetPosition() const {
  gint64 position = 0;
  if (m_impl->playbin == nullptr || !gst_element_query_position(m_impl->playbin, GST_FORMAT_TIME, &position) ||
      position < 0)
    return 0.0;
  return static_cast<double>(position) / static_cast<double>(GST_SECOND);
}

std::vector<MediaNotice> MediaPipeline::TakeNotices() {
  std::lock_guard lock(m_impl->mutex);
  // Cleared under the same lock that empties the queue, so a frame stored afterwards queues a
  // fresh notice and wakes the owner again.
  m_impl->framePending = false;
  return std::exchange(m_impl->notices, {});
}

bool MediaPipeline::GetFrame(MediaFrame& frame) const {
  std::lock_guard lock(m_impl->mutex);
  if (!m_impl->hasFrame) return false;
  // Copied under the lock, because a streaming thread may overwrite the stored frame at any
  // moment; without a frame the caller's object is left as it was.
  frame = m_impl->frame;
  return true;
}

void MediaPipeline::GetVideoSize(int& width, int& height) const {
  std::lock_guard lock(m_impl->mutex);
  width = m_impl->hasFrame ? m_impl->frame.width : 0;
  height = m_impl->hasFrame ? m_impl->frame.height : 0;
}

}  // namespace korvane::media
