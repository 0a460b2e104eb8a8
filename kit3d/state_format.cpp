/*
 * Turns a ChartModel into the bytes of a saved state and back. The same layout templates run over
 * a Writer, which appends fields, or a Reader, which consumes them, so the order of calls in a
 * template is the byte order of the format. SaveChartState wraps the parts of the model in tagged
 * records, whose lengths and count are filled in once known. LoadChartState checks the header,
 * cuts each record out as a Reader of its own and passes it to ReadRecord, replacing the caller's
 * model after the last record has been accepted. A Reader's failure sticks, so layouts run on
 * without testing and the caller asks Ok at the end.
 */
#include "kit3d/state_format.h"

#include <cmath>
#include <cstring>

#include "platform/ole/control.h"

namespace korvane::kit3d {

namespace {

constexpr uint8_t kMagic[4] = {'K', '3', 'D', 'S'};
// Magic 4, version 2, kind 2 and record count 4.
constexpr size_t kHeaderBytes = 12;

// These numbers are stored in saved states, so an existing one must keep its value; a new record
// needs a number not used here.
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
  TagOptions = 12,
};

// The fewest bytes an item of a list can take in any version, so that a
// count can be checked against the bytes left before anything is made for it.
constexpr size_t kFillBytes = 16;
constexpr size_t kMaterialBytes = 20;
// An empty name still takes its 4-byte count; then come the 8-byte size, four flags and the 2-byte
// character set.
constexpr size_t kFontBytes = 4 + 8 + 4 + 2;
constexpr size_t kTextStyleBytes = 1 + 4 + kFillBytes + kMaterialBytes + kFontBytes + 1 + 16;
constexpr size_t kLightBytes = 12;
constexpr size_t kLegendItemBytes = 4 + kFillBytes;
// 40 bytes: an empty name's count, the fill and the material. The line that version 2 adds is left
// out, as counting it could refuse a valid version 1 list.
constexpr size_t kAppearanceBytes = 4 + kFillBytes + kMaterialBytes;
constexpr size_t kLevelBytes = 8 + 4;
// With five values this is 12 + 40 + 4 + 1 + 16 = 73 bytes. The date and material of version 3 are
// left out so that older points still pass the count check.
constexpr size_t kPointBytes = 12 + 8 * kPointValues + 4 + 1 + kFillBytes;

// The records' layouts are written once, as templates over the stream: a
// Writer puts each field of a const model, a Reader takes each field into
// the model. Both speak the same field forms.

// ------------------------------------------------------------- writing

class Writer {
 public:
  // A writer writes the current version, every field.
  static bool Since(uint16_t) { return true; }
  void Flag(bool v) { U8(v ? 1 : 0); }
  void Short(int16_t v) { Put(static_cast<uint16_t>(v), 2); }
  void Word(uint16_t v) { Put(v, 2); }
  void Int(int32_t v) { Put(static_cast<uint32_t>(v), 4); }
  void Colour(uint32_t v) { Put(v, 4); }
  void Long(int64_t v) { Put(static_cast<uint64_t>(v), 8); }
  void Float(float v) {
    uint32_t bits;
    // Copies the bit pattern, so a value comes back exactly as it was saved.
    std::memcpy(&bits, &v, 4);
    Put(bits, 4);
  }
  void Double(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    Put(bits, 8);
  }
  void Text(const std::string& text) {
    // The count is in bytes, not characters, and no terminator follows.
    Put(text.size(), 4);
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
  }
  // A count, then each item through f.
  template <class T, class F>
  void List(const std::vector<T>& items, size_t, F&& f) {
    // The unnamed size parameter matters to Reader's List alone; it is accepted here so that one
    // call in a layout fits both streams.
    Put(items.size(), 4);
    for (const T& item : items) f(item);
  }
  void U8(uint8_t v) { m_bytes.push_back(v); }

  // A record: its tag, then its length once its bytes are written.
  template <class F>
  void Record(uint16_t tag, F&& body) {
    Word(tag);
    // Holds the length's place until the body has been written.
    Put(0, 4);
    ++m_records;
    // An index rather than a pointer, because body grows the vector and may move its storage. A
    // frame record has four Ints and one Flag, 17 bytes, so the four bytes before start become 11
    // 00 00 00.
    const size_t start = m_bytes.size();
    body();
    const auto length = static_cast<uint32_t>(m_bytes.size() - start);
    for (int i = 0; i < 4; ++i) m_bytes[start - 4 + i] = static_cast<uint8_t>(length >> (8 * i));
  }
  // Has to be the first call on a Writer, since Finish patches the count at a fixed offset. An
  // older version suits a state without records only: the layouts write the current fields
  // whatever number stands here.
  void Header(StateKind kind, uint16_t version = kStateVersion) {
    for (const uint8_t byte : kMagic) U8(byte);
    Word(version);
    Word(kind);
    Put(0, 4);
  }
  // The bytes, with the record count in the header.
  std::vector<uint8_t> Finish() {
    // Offset 8 is where Header left four zeros, after the magic, version and kind. The buffer is
    // then moved out, so the writer is spent after this call.
    for (int i = 0; i < 4; ++i) m_bytes[8 + i] = static_cast<uint8_t>(m_records >> (8 * i));
    return std::move(m_bytes);
  }

 private:
  void Put(uint64_t v, int count) {
    // Lowest byte first, whatever the machine's own order: Put(0x0102, 2) appends 02 01.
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
  Reader(const uint8_t* data, size_t size, uint16_t version = kStateVersion)
      : m_data(data), m_size(size), m_version(version) {}

  // Whether the state read has the fields added in `version`.
  bool Since(uint16_t version) const { return m_version >= version; }
  void SetVersion(uint16_t version) { m_version = version; }

  bool Ok() const { return m_ok; }
  // Cannot wrap below zero: Get, Text and Sub compare with it before they move m_at.
  size_t Left() const { return m_size - m_at; }
  void Fail() { m_ok = false; }

  void Flag(bool& v) {
    // Only 0 and 1 are accepted, so a flag that loads is written again as the same byte.
    const uint64_t byte = Get(1);
    if (byte > 1) Fail();
    v = byte != 0;
  }
  void Short(int16_t& v) { v = static_cast<int16_t>(Get(2)); }
  void Word(uint16_t& v) { v = static_cast<uint16_t>(Get(2)); }
  void Int(int32_t& v) { v = static_cast<int32_t>(static_cast<uint32_t>(Get(4))); }
  void Colour(uint32_t& v) { v = static_cast<uint32_t>(Get(4)); }
  void Long(int64_t& v) { v = static_cast<int64_t>(Get(8)); }
  // Every float of the state must be a finite number.
  void Float(float& v) {
    const auto bits = static_cast<uint32_t>(Get(4));
    std::memcpy(&v, &bits, 4);
    if (!std::isfinite(v)) Fail();
  }
  void Double(double& v) {
    // Unlike Float, accepts any bit pattern, NaN and infinities included; RunningSums, for one,
    // counts a non-finite point value as 0.
    const uint64_t bits = Get(8);
    std::memcpy(&v, &bits, 8);
  }
  void Text(std::string& text) {
    const auto length = static_cast<uint32_t>(Get(4));
    // The length is compared with the bytes left before anything is allocated, and a refused text
    // is emptied rather than left with its old content.
    if (!m_ok || length > Left()) {
      Fail();
      text.clear();
      return;
    }
    text.assign(reinterpret_cast<const char*>(m_data + m_at), length);
    m_at += length;
  }
  // A count of items of at least `itemBytes` each, which the bytes left
  // must be able to hold; then each item through f.
  template <class T, class F>
  void List(std::vector<T>& items, size_t itemBytes, F&& f) {
    // A refused count comes back as 0, which empties the list and skips the loop. If an item fails
    // midway, the rest are still visited but read as zeros.
    const uint32_t count = Count(itemBytes);
    items.assign(count, T{});
    for (T& item : items) f(item);
  }
  uint32_t Count(size_t itemBytes) {
    const auto count = static_cast<uint32_t>(Get(4));
    // The product is taken in 64 bits so that a huge count cannot wrap to a small one. Two points
    // of at least 73 bytes, for example, need 146 bytes left.
    if (!m_ok || count > kMaxItems || static_cast<uint64_t>(count) * itemBytes > Left()) {
      Fail();
      return 0;
    }
    return count;
  }
  // The next `length` bytes as a reader of their own.
  Reader Sub(size_t length) {
    // On failure the parent is marked, while the empty reader returned still says Ok; the caller
    // must therefore test the parent before using the result.
    if (!m_ok || length > Left()) {
      Fail();
      return Reader(nullptr, 0, m_version);
    }
    // The sub-reader inherits the version, so Since answers alike inside a record, and it ends at
    // the record's last byte. The parent steps over the whole length at once, however much of it
    // is then read.
    Reader sub(m_data + m_at, length, m_version);
    m_at += length;
    return sub;
  }

 private:
  uint64_t Get(int count) {
    // A read that does not fit consumes nothing and yields 0, as does each one after it.
    if (!m_ok || static_cast<size_t>(count) > Left()) {
      Fail();
      return 0;
    }
    uint64_t v = 0;
    // Each byte is widened before the shift, because shifts of up to 56 bits would not fit an int.
    // The bytes 02 01 give 0x0102, or 258.
    for (int i = 0; i < count; ++i) v |= static_cast<uint64_t>(m_data[m_at + i]) << (8 * i);
    m_at += static_cast<size_t>(count);
    return v;
  }

  const uint8_t* m_data;
  size_t m_size;
  uint16_t m_version;
  size_t m_at = 0;
  bool m_ok = true;
};

// A field that only a reader checks.
void Check(Writer&, bool) {}
// Overloading on the stream lets a layout state its rule once. A failed check does not leave the
// layout; the fields after it read as zeros and the record is refused at its end.
void Check(Reader& r, bool valid) {
  if (!valid) r.Fail();
}

// -------------------------------------------------- the shared layouts
// S is Writer or Reader; F, M, ... the const or plain model types.

template <class S, class F>
void FillFields(S& s, F& fill) {
  // A Reader binds these fields by reference, so a model field must have exactly the type of the
  // call, here int32_t; a Writer alone would take anything convertible.
  s.Int(fill.type);
  s.Colour(fill.color);
  s.Colour(fill.gradientColor);
  s.Int(fill.gradientStyle);
  Check(s, fill.type == FillEffect::Solid || fill.type == FillEffect::Gradient);
}

template <class S, class M>
void MaterialFields(S& s, M& m) {
  s.Colour(m.ambient);
  s.Colour(m.diffuse);
  s.Colour(m.specular);
  s.Colour(m.emissive);
  s.Float(m.shininess);
}

template <class S, class F>
void FontFields(S& s, F& font) {
  s.Text(font.name);
  s.Long(font.size);
  s.Flag(font.bold);
  s.Flag(font.italic);
  s.Flag(font.underline);
  s.Flag(font.strikethrough);
  s.Short(font.charset);
  Check(s, font.size >= 0);
}

template <class S, class T>
void StyleFields(S& s, T& text) {
  s.Flag(text.use2DText);
  s.Float(text.extrusion);
  FillFields(s, text.fill);
  MaterialFields(s, text.material);
  FontFields(s, text.font);
  s.Flag(text.hasBackPlane);
  s.Float(text.rotateX);
  s.Float(text.rotateY);
  s.Float(text.rotateZ);
  s.Float(text.originDistance);
  // This layout is nested in the middle of the axis and series records, so the version has to
  // decide whether the field is there; the bytes left in the record could not tell.
  if (s.Since(2)) s.Int(text.horzAlign);
}

template <class S, class L>
void LineFields(S& s, L& line) {
  s.Flag(line.enableLines);
  s.Colour(line.lineColor);
  // A line therefore takes 5 bytes in version 1 and 9 from version 2 on.
  if (s.Since(2)) s.Float(line.lineWidth);
}

template <class S, class V>
void ViewFields(S& s, V& view) {
  s.Float(view.rotation);
  s.Float(view.elevation);
  s.Float(view.zoom);
  s.Int(view.projection);
  s.Float(view.offsetX);
  s.Float(view.offsetY);
  if (s.Since(2)) s.Int(view.predefined);
}

template <class S, class F>
void FrameFields(S& s, F& frame) {
  s.Int(frame.outerStyle);
  s.Int(frame.innerStyle);
  s.Int(frame.bevelWidth);
  s.Flag(frame.hasBorder);
  if (s.Since(2)) s.Int(frame.bevelDistance);
}

template <class S, class M>
void LightingFields(S& s, M& model) {
  s.Flag(model.lighting);
  s.Int(model.lightScheme);
  s.List(model.lights, kLightBytes, [&](auto& light) {
    s.Float(light.x);
    s.Float(light.y);
    s.Float(light.z);
  });
}

template <class S, class E>
void EventFields(S& s, E& events) {
  s.Int(events.mouseMode);
  // No count is stored, so the number of responses is itself part of the format; changing it would
  // shift what is read.
  for (auto& response : events.responses) s.Int(response);
}

template <class S, class L>
void LegendFields(S& s, L& legend) {
  s.Int(legend.mode);
  s.Int(legend.style);
  s.Int(legend.placement);
  s.List(legend.items, kLegendItemBytes, [&](auto& item) {
    s.Text(item.text);
    FillFields(s, item.fill);
  });
}

template <class S, class W>
void WallFields(S& s, W& wall) {
  s.Float(wall.width);
  s.Flag(wall.visible);
  FillFields(s, wall.fill);
}

template <class S, class A>
void AxisFields(S& s, A& axis) {
  s.Flag(axis.showLabels);
  s.Int(axis.mode);
  s.Int(axis.style);
  s.Text(axis.labelFormat);
  StyleFields(s, axis.labelText);
  if (!s.Since(2)) return;
  s.Int(axis.autoLabels);
  s.Int(axis.scaleMode);
  s.Flag(axis.scaleFlag);
  if (!s.Since(3)) return;
  s.Flag(axis.showGrid);
  s.Int(axis.labelPosition);
  s.Flag(axis.reverse);
  s.Flag(axis.labelSwitch);
  s.Flag(axis.axisSwitch);
  s.Text(axis.title);
  StyleFields(s, axis.titleText);
}

template <class S, class L>
void LabelFields(S& s, L& labels) {
  // An empty label still takes its 4-byte count. The labels "A" and "" take 5 + 4 = 9 bytes after
  // the list's count, above the minimum of 8.
  s.List(labels, 4, [&](auto& label) { s.Text(label); });
}

template <class S, class T>
void SeriesFields(S& s, T& series) {
  s.Int(series.type);
  s.Flag(series.switch1);
  s.Flag(series.switch2);
  s.Flag(series.switch3);
  s.List(series.appearances, kAppearanceBytes, [&](auto& appearance) {
    s.Text(appearance.name);
    FillFields(s, appearance.fill);
    MaterialFields(s, appearance.material);
    // Tested per appearance, inside the list, since the extra bytes follow each item and not the
    // list as a whole.
    if (s.Since(2)) LineFields(s, appearance.line);
  });
  s.Text(series.dataLabelFormat);
  StyleFields(s, series.dataLabelText);
  s.Flag(series.showDataLabels);
  LineFields(s, series.lines);
  s.Float(series.barSize);
  s.Int(series.legendType);
  // An early return works here because later fields were added at the end; a new one belongs after
  // the last, behind a Since of its own. What an older state lacks keeps the default of the fresh
  // Series made in ReadRecord.
  if (!s.Since(2)) return;
  s.Int(series.textParts);
  s.Flag(series.enabled);
  s.Float(series.barDepth);
  s.Float(series.barOffset);
  s.Float(series.pointSize);
  s.Int(series.pointStyle);
  s.Flag(series.showPoints);
  StyleFields(s, series.axisLabelText);
  s.Int(series.ribbonStyle);
  s.Float(series.ribbonWidth);
  s.List(series.colorLevels, kLevelBytes, [&](auto& level) {
    s.Double(level.value);
    s.Colour(level.color);
  });
  s.Flag(series.fillCells);
  s.Flag(series.gridLines);
  s.Int(series.settingC);
  s.Int(series.settingD);
  s.Int(series.gridWidth);
  s.Flag(series.colorByLevel);
  if (!s.Since(3)) return;
  s.Text(series.itemTextFormat);
  s.Flag(series.showItemText);
  s.Float(series.labelSpacing);
  s.Flag(series.useOpen);
  s.Flag(series.useClose);
  s.Flag(series.useVolume);
  s.Int(series.volumeAxis);
  s.Flag(series.defaultLook);
  s.Flag(series.hideAllFail);
  s.Flag(series.highlightFirstFail);
  s.Int(series.firstFailType);
  s.Int(series.pieStyle);
  s.Float(series.pieA);
  s.Float(series.pieB);
  s.Float(series.pieC);
}

template <class S, class M>
void OptionFields(S& s, M& model) {
  // Needs no version test: version 1 states have no such record, and a record that is absent
  // leaves the model's defaults.
  s.Int(model.optionFlags);
  s.Float(model.ratio);
  if (s.Since(3)) s.Float(model.proportion);
}

template <class S, class P>
void PointFields(S& s, P& point) {
  // As many doubles as the model's array holds, without a count, which is why kPointValues also
  // enters kPointBytes.
  for (auto& value : point.values) s.Double(value);
  s.Text(point.label);
  s.Flag(point.hasFill);
  // Stored even when hasFill is off, so the layout does not depend on the flag.
  FillFields(s, point.fill);
  if (!s.Since(3)) return;
  s.Double(point.dateValue);
  s.Flag(point.hasMaterial);
  MaterialFields(s, point.material);
}

// One record into the model; false refuses the state.
bool ReadRecord(uint16_t tag, Reader& r, ChartModel& model) {
  switch (tag) {
    case TagView: ViewFields(r, model.view); break;
    case TagFrame: FrameFields(r, model.frame); break;
    case TagBackground: FillFields(r, model.background); break;
    case TagLighting: LightingFields(r, model); break;
    case TagEvents: EventFields(r, model.events); break;
    case TagLegend: LegendFields(r, model.legend); break;
    case TagWall:
    case TagAxis:
    case TagLabels: {
      // If the index cannot be read it stays in range as 0, and the failure shows in r.Ok() at the
      // end. An index that was read is tested before it is used on the model's arrays.
      uint16_t index = 0;
      r.Word(index);
      if (tag == TagWall) {
        if (index >= kWallCount) return false;
        WallFields(r, model.walls[index]);
      } else if (tag == TagAxis) {
        if (index >= kAxisCount) return false;
        AxisFields(r, model.axes[index]);
      } else {
        if (index > SeriesLabels) return false;
        LabelFields(r, model.labels[index]);
      }
      break;
    }
    case TagSeries: {
      // Each series has its own record, so the limit that Count puts on lists is applied here by
      // hand.
      if (model.series.size() >= kMaxItems) return false;
      Series series;
      SeriesFields(r, series);
      model.series.push_back(std::move(series));
      break;
    }
    case TagPoints: {
      const uint32_t count = r.Count(kPointBytes);
      // A second points record replaces the first instead of adding to it, whereas series records
      // accumulate.
      model.points.clear();
      // Stops at the first failure, so a broken point does not go on filling the map with zeros. A
      // key that occurs twice ends up with the fields of the later point.
      for (uint32_t i = 0; i < count && r.Ok(); ++i) {
        PointKey key{};
        for (int32_t& index : key) r.Int(index);
        for (const int32_t index : key)
          if (index < 0 || index >= kMaxItems) return false;
        PointFields(r, model.points[key]);
      }
      break;
    }
    case TagOptions: OptionFields(r, model); break;
    default: break;  // a record of a later kit
  }
  // Bytes left over in the record are not looked at; only a failed read or check refuses it.
  return r.Ok();
}

}  // namespace

std::vector<uint8_t> EmptyState(StateKind kind) {
  // No records read alike in every version; the first is what dialog
  // templates carry as a control's initial state.
  Writer w;
  // For StateText the result is 12 bytes: the magic, 01 00, 02 00 and four zeros.
  w.Header(kind, kFirstStateVersion);
  return w.Finish();
}

std::vector<uint8_t> SaveChartState(const ChartModel& model) {
  Writer w;
  w.Header(StateChart);
  w.Record(TagView, [&] { ViewFields(w, model.view); });
  w.Record(TagFrame, [&] { FrameFields(w, model.frame); });
  w.Record(TagBackground, [&] { FillFields(w, model.background); });
  w.Record(TagLighting, [&] { LightingFields(w, model); });
  w.Record(TagEvents, [&] { EventFields(w, model.events); });
  w.Record(TagLegend, [&] { LegendFields(w, model.legend); });
  for (uint16_t index = 0; index < kWallCount; ++index)
    w.Record(TagWall, [&] {
      // The index precedes the shared layout, and ReadRecord takes it off in the same way before
      // it picks the wall; axes and labels do likewise.
      w.Word(index);
      WallFields(w, model.walls[index]);
    });
  for (uint16_t index = 0; index < kAxisCount; ++index)
    w.Record(TagAxis, [&] {
      w.Word(index);
      AxisFields(w, model.axes[index]);
    });
  for (uint16_t kind = 0; kind < model.labels.size(); ++kind)
    w.Record(TagLabels, [&] {
      w.Word(kind);
      LabelFields(w, model.labels[kind]);
    });
  // The file order is the series order, since ReadRecord appends them one by one and no index is
  // stored.
  for (const Series& series : model.series) w.Record(TagSeries, [&] { SeriesFields(w, series); });
  w.Record(TagPoints, [&] {
    // Used as a plain unsigned 32-bit write; it has to match the four bytes that Count reads.
    w.Colour(static_cast<uint32_t>(model.points.size()));
    for (const auto& [key, point] : model.points) {
      for (const int32_t index : key) w.Int(index);
      PointFields(w, point);
    }
  });
  w.Record(TagOptions, [&] { OptionFields(w, model); });
  return w.Finish();
}

HRESULT LoadChartState(const uint8_t* data, size_t size, ChartModel& model) {
  // The null and size tests come first so that memcmp has its four bytes to compare.
  if (data == nullptr || size < kHeaderBytes || size > kMaxStateBytes ||
      std::memcmp(data, kMagic, sizeof kMagic) != 0)
    return STG_E_READFAULT;
  // Starts past the magic. The header fields do not depend on the version, so the reader can take
  // them before it knows which one it has.
  Reader r(data + 4, size - 4);
  uint16_t version = 0, kind = 0;
  uint32_t records = 0;
  r.Word(version);
  r.Word(kind);
  r.Colour(records);
  if (version < kFirstStateVersion || version > kStateVersion || kind != StateChart) return STG_E_READFAULT;
  // Must precede the first Sub, which hands this version on to the record's reader.
  r.SetVersion(version);
  // Every record takes its six header bytes at least.
  if (static_cast<uint64_t>(records) * 6 > r.Left()) return STG_E_READFAULT;
  // Filled in place of the caller's model, so that each refusal below leaves that one untouched.
  // With no records it stays at its defaults, which is what a header alone loads as.
  ChartModel read;
  for (uint32_t i = 0; i < records; ++i) {
    uint16_t tag = 0;
    uint32_t length = 0;
    r.Word(tag);
    r.Colour(length);
    Reader record = r.Sub(length);
    // Tested before ReadRecord, because the empty reader of a failed Sub would pass as a good
    // record under an unknown tag.
    if (!r.Ok()) return STG_E_READFAULT;
    if (!ReadRecord(tag, record, read)) return STG_E_READFAULT;
  }
  // Bytes after the last counted record refuse the state, unlike spare bytes inside a record.
  if (r.Left() != 0) return STG_E_READFAULT;
  model = std::move(read);
  return S_OK;
}

}  // namespace korvane::kit3d
