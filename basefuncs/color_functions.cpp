// Colour functions (category 4). A colour is 0x00BBGGRR; hue, saturation and
// luminance are scaled to 0..255, and fractions are cut toward zero when they
// become bytes.
#include <algorithm>
#include <cmath>

#include "basefuncs/function_values.h"

namespace basefuncs {
namespace {

int Red(uint32_t color) { return color & 0xFF; }
int Green(uint32_t color) { return (color >> 8) & 0xFF; }
int Blue(uint32_t color) { return (color >> 16) & 0xFF; }
// Each part must already be 0 to 255. Nothing is masked, so a larger value would spill into the
// next channel and a negative one would set the high bits. Red 255, green 128, blue 0 gives
// 0x000080FF.
uint32_t MakeColor(int red, int green, int blue) {
  return static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue) << 16;
}
int ClampByte(int32_t value) { return std::clamp<int32_t>(value, 0, 255); }
// NaN needs its own test because std::clamp would pass it through, and converting it to int later
// is undefined. It counts as 0, which leaves the first colour's share whole.
double ClampAlpha(double alpha) { return std::isnan(alpha) ? 0.0 : std::clamp(alpha, 0.0, 1.0); }
// (1 - alpha) first + alpha second, cut to a whole number.
int Mix(int first, int second, double alpha) { return static_cast<int>((1.0 - alpha) * first + alpha * second); }

// The colour of hue, saturation and luminance, each 0..255.
uint32_t FromHsl(int32_t hueValue, int32_t saturationValue, int32_t luminanceValue) {
  const int hue = ClampByte(hueValue);
  const int saturation = ClampByte(saturationValue);
  const int luminance = ClampByte(luminanceValue);
  // Without saturation the hue has no effect, and returning the luminance directly keeps the grey
  // exact.
  if (saturation == 0) return MakeColor(luminance, luminance, luminance);
  const double l = luminance / 255.0;
  const double s = saturation / 255.0;
  // m2 is the highest channel value and m1 the lowest, with l midway between them. For l 0.2 and s
  // 1, m2 is 0.4 and m1 is 0, so hue 0 gives red 0.4 and no green or blue.
  const double m2 = l > 0.5 ? l + s - l * s : l * (1.0 + s);
  const double m1 = 2.0 * l - m2;
  // The factor is 360 / 256, so hue 255 lands at about 358.6 degrees, short of a full turn.
  const double h = hue * 1.40625;
  // One channel's value around the colour circle: it rises to 60 degrees, stays high to 180, falls
  // to 240 and then stays low. Red and blue read the same curve shifted by 120 degrees either way.
  // Those shifts leave the circle by less than one turn, so a single wrap is enough.
  auto value = [m1, m2](double angle) {
    if (angle < 0.0) angle += 360.0;
    if (angle > 360.0) angle -= 360.0;
    if (angle < 60.0) return m1 + (m2 - m1) * angle / 60.0;
    if (angle < 180.0) return m2;
    if (angle < 240.0) return m1 + (m2 - m1) * (240.0 - angle) / 60.0;
    return m1;
  };
  return MakeColor(static_cast<int>(value(h + 120.0) * 255.0), static_cast<int>(value(h) * 255.0),
                   static_cast<int>(value(h - 120.0) * 255.0));
}

// Channels as fractions of 1. Members are initialised in the order of declaration, so r, g and b
// must stay declared before max and min, which are computed from them.
struct KcChannels {
  double r, g, b, max, min;
  explicit KcChannels(uint32_t color)
      : r(Red(color) / 255.0), g(Green(color) / 255.0), b(Blue(color) / 255.0),
        max(std::max({r, g, b})), min(std::min({r, g, b})) {}
  bool IsGrey() const { return max == min; }
};

// The hue of a colour that is no grey.
int HueOf(const KcChannels& c) {
  // Not zero only because callers rule out greys first.
  const double delta = c.max - c.min;
  double h;
  if (c.r == c.max) {
    h = (c.g - c.b) / delta;
  } else if (c.g == c.max) {
    h = 2.0 + (c.b - c.r) / delta;
  } else {
    h = 4.0 + (c.r - c.g) / delta;
  }
  h *= 60.0;
  // Red largest with more blue than green gives a negative angle. For 255, 0, 128 it is about
  // -30.1, which becomes 329.9 degrees and a hue of 233.
  if (h < 0.0) h += 360.0;
  return static_cast<int>(std::floor(h / 360.0 * 255.0));
}

int SaturationOf(const KcChannels& c) {
  if (c.IsGrey()) return 0;
  const double sum = c.max + c.min;
  // The divisor depends on which half the lightness is in. Neither can be zero here, as a colour
  // that is no grey has max above 0 and min below 1. For 200, 100, 100 the second form gives 100 /
  // 210, which is cut to 121.
  const double s = sum / 2.0 <= 0.5 ? (c.max - c.min) / sum : (c.max - c.min) / (2.0 - sum);
  return static_cast<int>(s * 255.0);
}

int LuminanceOf(uint32_t color) {
  const int largest = std::max({Red(color), Green(color), Blue(color)});
  const int smallest = std::min({Red(color), Green(color), Blue(color)});
  // The added 1 rounds halves up, so pure red gives 128. A grey still gives its own level, as (2c
  // + 1) / 2 is cut to c.
  return (largest + smallest + 1) / 2;
}

int32_t Rgb(const KcArguments& args, KcFunctionResult& result) {
  result.color = MakeColor(ClampByte(args.Integer(0)), ClampByte(args.Integer(1)), ClampByte(args.Integer(2)));
  return KOR_ERROR_NONE;
}

// The channel reader is a template argument, so one body serves three table entries that each need
// a plain function.
template <int (*Channel)(uint32_t)>
int32_t ChannelValue(const KcArguments& args, KcFunctionResult& result) {
  result.integer = Channel(args.Color(0));
  return KOR_ERROR_NONE;
}

int32_t Blend(const KcArguments& args, KcFunctionResult& result) {
  const uint32_t first = args.Color(0);
  const uint32_t second = args.Color(1);
  const double alpha = ClampAlpha(args.Number(2));
  const KcChannels a(first);
  const KcChannels b(second);
  // A grey has no hue to mix, so one grey is enough to mix the channels directly. Otherwise hue,
  // saturation and luminance are mixed. The hue is mixed as a plain number, not along the shorter
  // arc: 10 and 245 at alpha 0.5 give 127.
  if (a.IsGrey() || b.IsGrey()) {
    result.color = MakeColor(Mix(Red(first), Red(second), alpha), Mix(Green(first), Green(second), alpha),
                             Mix(Blue(first), Blue(second), alpha));
  } else {
    result.color = FromHsl(Mix(HueOf(a), HueOf(b), alpha), Mix(SaturationOf(a), SaturationOf(b), alpha),
                           Mix(LuminanceOf(first), LuminanceOf(second), alpha));
  }
  return KOR_ERROR_NONE;
}

int32_t Darken(const KcArguments& args, KcFunctionResult& result) {
  const uint32_t color = args.Color(0);
  const double alpha = ClampAlpha(args.Number(1));
  // Scales toward black: 200 at alpha 0.25 becomes 150. With alpha held to 0..1 the value stays a
  // byte, as MakeColor requires.
  auto dark = [alpha](int c) { return static_cast<int>((1.0 - alpha) * c); };
  result.color = MakeColor(dark(Red(color)), dark(Green(color)), dark(Blue(color)));
  return KOR_ERROR_NONE;
}

int32_t Brighten(const KcArguments& args, KcFunctionResult& result) {
  const uint32_t color = args.Color(0);
  const double alpha = ClampAlpha(args.Number(1));
  // Mixes with white: 200 at alpha 0.25 gives 63.75 + 150, cut to 213.
  auto bright = [alpha](int c) { return static_cast<int>(alpha * 255.0 + (1.0 - alpha) * c); };
  result.color = MakeColor(bright(Red(color)), bright(Green(color)), bright(Blue(color)));
  return KOR_ERROR_NONE;
}

int32_t Hsl(const KcArguments& args, KcFunctionResult& result) {
  // The arguments go in raw because FromHsl clamps them itself.
  result.color = FromHsl(args.Integer(0), args.Integer(1), args.Integer(2));
  return KOR_ERROR_NONE;
}

int32_t Hue(const KcArguments& args, KcFunctionResult& result) {
  const KcChannels channels(args.Color(0));
  // HueOf would divide by zero for a grey, so the function reports a domain error, whereas
  // Saturation answers 0.
  if (channels.IsGrey()) return KOR_ERROR_DOMAIN;
  result.integer = HueOf(channels);
  return KOR_ERROR_NONE;
}

int32_t Saturation(const KcArguments& args, KcFunctionResult& result) {
  result.integer = SaturationOf(KcChannels(args.Color(0)));
  return KOR_ERROR_NONE;
}

int32_t Luminance(const KcArguments& args, KcFunctionResult& result) {
  result.integer = LuminanceOf(args.Color(0));
  return KOR_ERROR_NONE;
}

constexpr KcImplementation kColorFunctions[] = {
    {5000, Rgb},   {5001, ChannelValue<Red>}, {5002, ChannelValue<Green>}, {5003, ChannelValue<Blue>},
    {5004, Blend}, {5005, Darken},            {5006, Brighten},            {5007, Hsl},
    {5008, Hue},   {5009, Saturation},        {5010, Luminance},
};

}  // namespace

// The span refers to the static table, so it stays valid for as long as the program runs.
std::span<const KcImplementation> ColorImplementations() { return kColorFunctions; }

}  // namespace basefuncs
