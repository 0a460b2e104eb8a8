// The media pipeline behind Axl's media component: one GStreamer playbin
// that reads a movie, hands its video frames to the component as 32-bit
// pixels (blue, green, red, unused) and plays its sound on the audio sink
// named by KORVANE_AUDIO_SINK ("autoaudiosink" when it is not set; tests
// name "fakesink").
//
// A movie is a local file (a file: URI made from its path) or the bytes of
// a stream the caller has read, fed through an application source; no other
// scheme reaches playbin. Opening prerolls the movie paused: the first frame
// and the duration are known when Opened arrives. Positions are seconds.
//
// What GStreamer reports on its own threads (opened, end of stream, errors,
// state changes, new frames) is queued and announced through the wake-up
// callback, which may run on any thread; the owner takes the queue on its
// own thread. GStreamer's types stay in the source file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace korvane::media {

// One frame: width by height pixels, rows top down, 0x00RRGGBB each.
struct MediaFrame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

struct MediaNotice {
  enum Kind { Opened, EndOfStream, Error, StateChanged, NewFrame };
  Kind kind = Opened;
  std::string text;     // Error: what is wrong, the words after the movie's name
  int oldState = 0;     // StateChanged: 0 stopped, 1 paused, 2 running
  int newState = 0;
};

class MediaPipeline {
 public:
  // The callback runs on GStreamer's threads whenever a notice is queued.
  explicit MediaPipeline(std::function<void()> wake);
  MediaPipeline(const MediaPipeline&) = delete;
  MediaPipeline& operator=(const MediaPipeline&) = delete;
  ~MediaPipeline();

  // False with a reason when GStreamer or its elements are missing.
  static bool IsAvailable(std::string* reason);

  // Opens a local file and prerolls it; a failure to start is false with a
  // reason, a failure while reading arrives as an Error notice, once per
  // open: the first element's error ("is missing", "is not a media file",
  // "has no decoder here (...)", "is damaged: ...", "cannot be read: ...",
  // "cannot be played: ..."), written to follow the movie's name.
  bool OpenFile(const std::string& path, std::string* reason);
  // Opens bytes already read (a stream from the platform's HTTP client).
  bool OpenBytes(std::shared_ptr<const std::string> bytes, std::string* reason);
  void Close();
  bool IsOpen() const;

  // Plays from start to stop (a stop at or below 0 plays to the end).
  bool Play(double start, double stop);
  bool Pause();
  // Back to the start of the play range, paused.
  bool Stop();
  double GetDuration() const;
  double GetPosition() const;

  std::vector<MediaNotice> TakeNotices();
  // The latest frame; false before any.
  bool GetFrame(MediaFrame& frame) const;
  // The movie's picture size; (0, 0) without video.
  void GetVideoSize(int& width, int& height) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace korvane::media
