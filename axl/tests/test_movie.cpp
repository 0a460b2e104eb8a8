/*
 * Encodes the movie with one GStreamer pipeline, built from a text description in which a picture
 * and a tone branch meet in the Ogg muxer, and blocks until the bus reports the end or an error,
 * or the wait runs out.
 */
#include "axl/tests/test_movie.h"

#include <gst/gst.h>

namespace axl_test {

bool WriteTestMovie(const std::string& path, std::string* reason) {
  GError* error = nullptr;
  if (!gst_init_check(nullptr, nullptr, &error)) {
    if (reason != nullptr) *reason = error != nullptr ? error->message : "GStreamer cannot start";
    if (error != nullptr) g_error_free(error);
    return false;
  }
  // Both branches end by themselves after about two seconds: 20 frames at 10 a second, and 20
  // buffers of 1102 samples, 22040 in all, at 11025 a second.
  const std::string description =
      "videotestsrc num-buffers=20 pattern=smpte ! video/x-raw,width=160,height=120,framerate=10/1 ! videoconvert "
      "! theoraenc ! queue ! oggmux name=mux ! filesink location=\"" +
      path +
      "\" audiotestsrc num-buffers=20 samplesperbuffer=1102 ! audio/x-raw,rate=11025,channels=1 ! audioconvert "
      "! vorbisenc ! queue ! mux.";
  GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
  // The parser can hand back a pipeline together with an error, so either one may need releasing.
  if (pipeline == nullptr || error != nullptr) {
    if (reason != nullptr) *reason = error != nullptr ? error->message : "no pipeline";
    if (error != nullptr) g_error_free(error);
    if (pipeline != nullptr) gst_object_unref(pipeline);
    return false;
  }
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  GstBus* bus = gst_element_get_bus(pipeline);
  GstMessage* message = gst_bus_timed_pop_filtered(bus, 30 * GST_SECOND,
                                                   static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  // A null message means that 30 seconds passed with neither an end nor an error.
  bool ok = message != nullptr && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
  if (!ok && reason != nullptr) {
    *reason = "the encoding did not finish";
    if (message != nullptr && GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
      gst_message_parse_error(message, &error, nullptr);
      if (error != nullptr) *reason = error->message;
      if (error != nullptr) g_error_free(error);
    }
  }
  if (message != nullptr) gst_message_unref(message);
  gst_object_unref(bus);
  // The pipeline must be back in the NULL state before its last reference goes.
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  return ok;
}

}  // namespace axl_test
