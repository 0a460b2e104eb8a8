// A movie for the media tests, encoded at test time: two seconds of a
// 160 by 120 colour-bar picture at ten frames a second (Theora) with a tone
// (Vorbis), in an Ogg file.
#pragma once

#include <string>

namespace axl_test {

inline constexpr int kTestMovieWidth = 160;
inline constexpr int kTestMovieHeight = 120;
inline constexpr double kTestMovieSeconds = 2.0;

// Writes the movie to the path; false with the reason when GStreamer cannot.
bool WriteTestMovie(const std::string& path, std::string* reason);

}  // namespace axl_test
