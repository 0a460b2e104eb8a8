#include "kit3d/state_format.h"

#include <cmath>
#include <cstring>

#include "platform/ole/control.h"

namespace korvane::kit3d {

namespace {

constexpr uint8_t kMagic[4] = {'K', '3', 'D', 'S'};
constexpr size_t kHeaderBytes = 12;

enum Tag : uint16_t {
  TagView = 1,
  TagFrame = 2,
  TagBackground = 3,
  TagLighting = 4,
  TagEvents = 5,
  TagLegend = 6,
  TagWall = 7,
  TagAxis = 8,
  TagLabels = 9,
  TagSeries = 10,
  TagPoints = 11,
};

// The fewest bytes an item of a list can take, so that a count can be
// checked against the bytes left before anything is made for it.
constexpr size_t kFillBytes = 16;
constexpr size_t kMaterialBytes = 20;
constexpr size_t kFontBytes = 4 + 8 + 4 + 2;
constexpr size_t kTextStyleBytes = 1 + 4 + kFillBytes + kMaterialBytes + kFontBytes + 1 + 16;
constexpr size_t kLightBytes = 12;
constexpr size_t kLegendItemBytes = 4 + kFillBytes;
constexpr size_t kAppearanceBytes = 4 + kFillBytes + kMaterialBytes;
constexpr size_t kPointBytes = 12 + 8 * kPointValues + 4 + 1 + kFillBytes;

// ------------------------------------------------------------- writing

class Writer {
 public:
  void U8(uint8_t v) { m_bytes.push_back(v); }
  void Bool(bool v) { U8(v ? 1 : 0); }
  void U16(uint16_t v) { Put(v, 2); }
  void U32(uint32_t v) { Put(v, 4); }
  void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void I64(int64_t v) { Put(static_cast<uint64_t>(v), 8); }
  void F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    U32(bits);
  }
  void F64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    Put(bits, 8);
  }
  void Text(const std::string& text) {
    U32(static_cast<uint32_t>(text.size()));
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
  }
  void Fill(const FillEffect& fill) {
    I32(fill.type);
    U32(fill.color);
    U32(fill.gradientColor);
    I32(fill.gradientStyle);
  }
  void MaterialOf(const Material& m) {
    U32(m.ambient);
    U32(m.diffuse);
    U32(m.specular);
    U32(m.emissive);
    F32(m.shininess);
  }
  void Font(const FontState& font) {
    Text(font.name);
    I64(font.size);
    Bool(font.bold);
    Bool(font.italic);
    Bool(font.underline);
    Bool(font.strikethrough);
    I16(font.charset);
  }
  void Style(const TextStyle& text) {
    Bool(text.use2DText);
    F32(text.extrusion);
    Fill(text.fill);
    MaterialOf(text.material);
    Font(text.font);
    Bool(text.hasBackPlane);
    F32(text.rotateX);
    F32(text.rotateY);
    F32(text.rotateZ);
    F32(text.originDistance);
  }

  // A record: its tag, then its length once its bytes are written.
  size_t Begin(uint16_t tag) {
    U16(tag);
    U32(0);
    ++m_records;
    return m_bytes.size();
  }
  void End(size_t start) {
    const auto length = static_cast<uint32_t>(m_bytes.size() - start);
    for (int i = 0; i < 4; ++i) m_bytes[start - 4 + i] = static_cast<uint8_t>(length >> (8 * i));
  }

  std::vector<uint8_t>& Bytes() { return m_bytes; }
  uint32_t Records() const { return m_records; }

 private:
  void Put(uint64_t v, int count) {
    for (int i = 0; i < count; ++i) m_bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  std::vector<uint8_t> m_bytes;
  uint32_t m_records = 0;
};

// ------------------------------------------------------------- reading

// Reads within its bytes; every read past them fails the reader, and a
// failed reader gives zeros from then on.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  bool Ok() const { return m_ok; }
  size_t Left() const { return m_size - m_at; }
  void Fail() { m_ok = false; }

  uint8_t U8() { return static_cast<uint8_t>(Get(1)); }
  bool Bool() {
    const uint8_t v = U8();
    if (v > 1) Fail();
    return v != 0;
  }
  uint16_t U16() { return static_cast<uint16_t>(Get(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Get(4)); }
  int16_t I16() { return static_cast<int16_t>(U16()); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  int64_t I64() { return static_cast<int64_t>(Get(8)); }
  float F32() {
    const uint32_t bits = U32();
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
  }
  // A float that must be a finite number.
  float Finite() {
    const float v = F32();
    if (!std::isfinite(v)) Fail();
    return v;
  }
  double F64() {
    const uint64_t bits = Get(8);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
  }
  std::string Text() {
    const uint32_t length = U32();
    if (!m_ok || length > Left()) {
      Fail();
      return {};
    }
    std::string text(reinterpret_cast<const char*>(m_data + m_at), length);
    m_at += length;
    return text;
  }
  // A count of items of at least `itemBytes` each, which the bytes left
  // must be able to hold.
  uint32_t Count(size_t itemBytes) {
    const uint32_t count = U32();
    if (!m_ok || count > kMaxItems || static_cast<uint64_t>(count) * itemBytes > Left()) {
      Fail();
      return 0;
    }
    return count;
  }
  // The next `length` bytes as a reader of their own.
  Reader Sub(size_t length) {
    if (!m_ok || length > Left()) {
      Fail();
      return Reader(nullptr, 0);
    }
    Reader sub(m_data + m_at, length);
    m_at += length;
    return sub;
  }

  FillEffect Fill() {
    FillEffect fill;
    fill.type = I32();
    fill.color = U32();
    fill.gradientColor = U32();
    fill.gradientStyle = I32();
    if (fill.type != FillEffect::Solid && fill.type != FillEffect::Gradient) Fail();
    return fill;
  }
  Material MaterialOf() {
    Material m;
    m.ambient = U32();
    m.diffuse = U32();
    m.specular = U32();
    m.emissive = U32();
    m.shininess = Finite();
    return m;
  }
  FontState Font() {
    FontState font;
    font.name = Text();
    font.size = I64();
    font.bold = Bool();
    font.italic = Bool();
    font.underline = Bool();
    font.strikethrough = Bool();
    font.charset = I16();
    if (font.size < 0) Fail();
    return font;
  }
  TextStyle Style() {
    TextStyle text;
    text.use2DText = Bool();
    text.extrusion = Finite();
    text.fill = Fill();
    text.material = MaterialOf();
    text.font = Font();
    text.hasBackPlane = Bool();
    text.rotateX = Finite();
    text.rotateY = Finite();
    text.rotateZ = Finite();
    text.originDistance = Finite();
    return text;
  }

 private:
  uint64_t Get(int count) {
    if (!m_ok || static_cast<size_t>(count) > Left()) {
      Fail();
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < count; ++i) v |= static_cast<uint64_t>(m_data[m_at + i]) << (8 * i);
    m_at += static_cast<size_t>(count);
    return v;
  }

  const uint8_t* m_data;
  size_t m_size;
  size_t m_at = 0;
  bool m_ok = true;
};

// One record into the model; false refuses the state.
bool ReadRecord(uint16_t tag, Reader& r, ChartModel& model) {
  switch (tag) {
    case TagView:
      model.view.rotation = r.Finite();
      model.view.elevation = r.Finite();
      model.view.zoom = r.Finite();
      model.view.projection = r.I32();
      model.view.offsetX = r.Finite();
      model.view.offsetY = r.Finite();
      break;
    case TagFrame:
      model.frame.outerStyle = r.I32();
      model.frame.innerStyle = r.I32();
      model.frame.bevelWidth = r.I32();
      model.frame.hasBorder = r.Bool();
      break;
    case TagBackground: model.background = r.Fill(); break;
    case TagLighting: {
      model.lighting = r.Bool();
      model.lightScheme = r.I32();
      const uint32_t count = r.Count(kLightBytes);
      model.lights.assign(count, LightSource{});
      for (LightSource& light : model.lights) {
        light.x = r.Finite();
        light.y = r.Finite();
        light.z = r.Finite();
      }
      break;
    }
    case TagEvents:
      model.events.mouseMode = r.I32();
      for (int32_t& response : model.events.responses) response = r.I32();
      break;
    case TagLegend: {
      model.legend.mode = r.I32();
      model.legend.style = r.I32();
      model.legend.placement = r.I32();
      const uint32_t count = r.Count(kLegendItemBytes);
      model.legend.items.assign(count, LegendItem{});
      for (LegendItem& item : model.legend.items) {
        item.text = r.Text();
        item.fill = r.Fill();
      }
      break;
    }
    case TagWall: {
      const uint16_t index = r.U16();
      if (index >= kWallCount) return false;
      Wall& wall = model.walls[index];
      wall.width = r.Finite();
      wall.visible = r.Bool();
      wall.fill = r.Fill();
      break;
    }
    case TagAxis: {
      const uint16_t index = r.U16();
      if (index >= kAxisCount) return false;
      Axis& axis = model.axes[index];
      axis.showLabels = r.Bool();
      axis.mode = r.I32();
      axis.style = r.I32();
      axis.labelFormat = r.Text();
      axis.labelText = r.Style();
      break;
    }
    case TagLabels: {
      const uint16_t kind = r.U16();
      if (kind > SeriesLabels) return false;
      const uint32_t count = r.Count(4);
      std::vector<std::string>& labels = model.labels[kind];
      labels.assign(count, std::string());
      for (std::string& label : labels) label = r.Text();
      break;
    }
    case TagSeries: {
      if (model.series.size() >= kMaxItems) return false;
      Series series;
      series.type = r.I32();
      series.switch1 = r.Bool();
      series.switch2 = r.Bool();
      series.switch3 = r.Bool();
      const uint32_t count = r.Count(kAppearanceBytes);
      series.appearances.assign(count, Appearance{});
      for (Appearance& appearance : series.appearances) {
        appearance.name = r.Text();
        appearance.fill = r.Fill();
        appearance.material = r.MaterialOf();
      }
      series.dataLabelFormat = r.Text();
      series.dataLabelText = r.Style();
      series.showDataLabels = r.Bool();
      series.enableLines = r.Bool();
      series.lineColor = r.U32();
      series.barSize = r.Finite();
      series.legendType = r.I32();
      model.series.push_back(std::move(series));
      break;
    }
    case TagPoints: {
      const uint32_t count = r.Count(kPointBytes);
      model.points.clear();
      for (uint32_t i = 0; i < count && r.Ok(); ++i) {
        PointKey key{r.I32(), r.I32(), r.I32()};
        for (const int32_t index : key)
          if (index < 0 || index >= kMaxItems) return false;
        DataPoint point;
        for (double& value : point.values) value = r.F64();
        point.label = r.Text();
        point.hasFill = r.Bool();
        point.fill = r.Fill();
        model.points[key] = std::move(point);
      }
      break;
    }
    default: break;  // a record of a later kit
  }
  return r.Ok();
}

}  // namespace

std::vector<uint8_t> EmptyState(StateKind kind) {
  Writer w;
  for (const uint8_t byte : kMagic) w.U8(byte);
  w.U16(kStateVersion);
  w.U16(kind);
  w.U32(0);
  return std::move(w.Bytes());
}

std::vector<uint8_t> SaveChartState(const ChartModel& model) {
  Writer w;
  for (const uint8_t byte : kMagic) w.U8(byte);
  w.U16(kStateVersion);
  w.U16(StateChart);
  w.U32(0);

  size_t r = w.Begin(TagView);
  w.F32(model.view.rotation);
  w.F32(model.view.elevation);
  w.F32(model.view.zoom);
  w.I32(model.view.projection);
  w.F32(model.view.offsetX);
  w.F32(model.view.offsetY);
  w.End(r);

  r = w.Begin(TagFrame);
  w.I32(model.frame.outerStyle);
  w.I32(model.frame.innerStyle);
  w.I32(model.frame.bevelWidth);
  w.Bool(model.frame.hasBorder);
  w.End(r);

  r = w.Begin(TagBackground);
  w.Fill(model.background);
  w.End(r);

  r = w.Begin(TagLighting);
  w.Bool(model.lighting);
  w.I32(model.lightScheme);
  w.U32(static_cast<uint32_t>(model.lights.size()));
  for (const LightSource& light : model.lights) {
    w.F32(light.x);
    w.F32(light.y);
    w.F32(light.z);
  }
  w.End(r);

  r = w.Begin(TagEvents);
  w.I32(model.events.mouseMode);
  for (const int32_t response : model.events.responses) w.I32(response);
  w.End(r);

  r = w.Begin(TagLegend);
  w.I32(model.legend.mode);
  w.I32(model.legend.style);
  w.I32(model.legend.placement);
  w.U32(static_cast<uint32_t>(model.legend.items.size()));
  for (const LegendItem& item : model.legend.items) {
    w.Text(item.text);
    w.Fill(item.fill);
  }
  w.End(r);

  for (uint16_t index = 0; index < kWallCount; ++index) {
    const Wall& wall = model.walls[index];
    r = w.Begin(TagWall);
    w.U16(index);
    w.F32(wall.width);
    w.Bool(wall.visible);
    w.Fill(wall.fill);
    w.End(r);
  }

  for (uint16_t index = 0; index < kAxisCount; ++index) {
    const Axis& axis = model.axes[index];
    r = w.Begin(TagAxis);
    w.U16(index);
    w.Bool(axis.showLabels);
    w.I32(axis.mode);
    w.I32(axis.style);
    w.Text(axis.labelFormat);
    w.Style(axis.labelText);
    w.End(r);
  }

  for (uint16_t kind = 0; kind < model.labels.size(); ++kind) {
    r = w.Begin(TagLabels);
    w.U16(kind);
    w.U32(static_cast<uint32_t>(model.labels[kind].size()));
    for (const std::string& label : model.labels[kind]) w.Text(label);
    w.End(r);
  }

  for (const Series& series : model.series) {
    r = w.Begin(TagSeries);
    w.I32(series.type);
    w.Bool(series.switch1);
    w.Bool(series.switch2);
    w.Bool(series.switch3);
    w.U32(static_cast<uint32_t>(series.appearances.size()));
    for (const Appearance& appearance : series.appearances) {
      w.Text(appearance.name);
      w.Fill(appearance.fill);
      w.MaterialOf(appearance.material);
    }
    w.Text(series.dataLabelFormat);
    w.Style(series.dataLabelText);
    w.Bool(series.showDataLabels);
    w.Bool(series.enableLines);
    w.U32(series.lineColor);
    w.F32(series.barSize);
    w.I32(series.legendType);
    w.End(r);
  }

  r = w.Begin(TagPoints);
  w.U32(static_cast<uint32_t>(model.points.size()));
  for (const auto& [key, point] : model.points) {
    for (const int32_t index : key) w.I32(index);
    for (const double value : point.values) w.F64(value);
    w.Text(point.label);
    w.Bool(point.hasFill);
    w.Fill(point.fill);
  }
  w.End(r);

  std::vector<uint8_t>& bytes = w.Bytes();
  const uint32_t records = w.Records();
  for (int i = 0; i < 4; ++i) bytes[8 + i] = static_cast<uint8_t>(records >> (8 * i));
  return std::move(bytes);
}

HRESULT LoadChartState(const uint8_t* data, size_t size, ChartModel& model) {
  if (data == nullptr || size < kHeaderBytes || size > kMaxStateBytes ||
      std::memcmp(data, kMagic, sizeof kMagic) != 0)
    return STG_E_READFAULT;
  Reader r(data + 4, size - 4);
  const uint16_t version = r.U16();
  const uint16_t kind = r.U16();
  const uint32_t records = r.U32();
  if (version != kStateVersion || kind != StateChart) return STG_E_READFAULT;
  // Every record takes its six header bytes at least.
  if (static_cast<uint64_t>(records) * 6 > r.Left()) return STG_E_READFAULT;
  ChartModel read;
  for (uint32_t i = 0; i < records; ++i) {
    const uint16_t tag = r.U16();
    const uint32_t length = r.U32();
    Reader record = r.Sub(length);
    if (!r.Ok()) return STG_E_READFAULT;
    if (!ReadRecord(tag, record, read)) return STG_E_READFAULT;
  }
  if (r.Left() != 0) return STG_E_READFAULT;
  model = std::move(read);
  return S_OK;
}

}  // namespace korvane::kit3d
