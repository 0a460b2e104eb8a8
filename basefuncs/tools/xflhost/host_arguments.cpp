/*
 * Turns words from the command line into argument records and result records back into text. Parse
 * checks a word against a type code and hands the value to the matching append method, which adds
 * one record to the list. Texts and points are stored beside the records, which hold bare pointers
 * to them, so the list has to outlive any use of its records. FormatValue goes the other way and
 * reads a record by its own type code.
 */
#include "basefuncs/tools/xflhost/host_arguments.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/kernel/codepage.h"

namespace xflhost {
namespace {

// Starts from an all-zero value, which Typed and an empty point list leave as it is.
KOR_FNC_VARIANT Record(uint16_t type) {
  KOR_FNC_VARIANT record{};
  record.wType = type;
  return record;
}

// The copy supplies the terminator that strtod needs and a string_view lacks. The whole text must
// be used up: "1.5x" stops at the x and fails, and so does a value out of range, through errno.
bool ParseDouble(std::string_view text, double& value) {
  const std::string copy(text);
  if (copy.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtod(copy.c_str(), &end);
  return *end == '\0' && errno == 0;
}

// Works like ParseDouble. Base 0 lets the prefix choose the base, so "0xFF" gives 255 and "010"
// gives 8.
bool ParseInteger(std::string_view text, long long& value, int base = 10) {
  const std::string copy(text);
  if (copy.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtoll(copy.c_str(), &end, base);
  return *end == '\0' && errno == 0;
}

// Splits at the first comma, so "1,2,3" fails: the second part, "2,3", is not a number as a whole.
bool ParsePoint(std::string_view text, KOR_FNC_POINT& point) {
  const size_t comma = text.find(',');
  return comma != std::string_view::npos && ParseDouble(text.substr(0, comma), point.x) &&
         ParseDouble(text.substr(comma + 1), point.y);
}

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3.
std::string Number(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

}  // namespace

KcArgumentList& KcArgumentList::operator=(const KcArgumentList& other) {
  if (this != &other) {
    // Copies first and then moves the copy in. Moving a deque hands over its storage, so the
    // elements keep their addresses and the pointers in the records stay good.
    KcArgumentList copy(other);
    *this = std::move(copy);
  }
  return *this;
}

// Records with a pointer go through Text or Points, so that this list gets storage of its own; a
// plain copy would point into the other list and dangle once that is gone. A text is copied up to
// its first null character. Null pointers and plain values are copied as they are.
void KcArgumentList::Append(const KcArgumentList& other) {
  for (const KOR_FNC_VARIANT& record : other.m_records) {
    if (record.wType == KOR_TYPE_STRING && record.value.pszValue != nullptr) {
      Text(record.value.pszValue);
    } else if (record.wType == KOR_TYPE_POINT_LIST && record.value.ptList.pPoints != nullptr) {
      const auto& list = record.value.ptList;
      Points(std::vector<KOR_FNC_POINT>(list.pPoints, list.pPoints + list.dwCount));
    } else {
      m_records.push_back(record);
    }
  }
}

KcArgumentList& KcArgumentList::Number(double value) {
  m_records.push_back(Record(KOR_TYPE_NUMBER));
  m_records.back().value.dblValue = value;
  return *this;
}

KcArgumentList& KcArgumentList::Integer(int32_t value) {
  m_records.push_back(Record(KOR_TYPE_INTEGER));
  m_records.back().value.lValue = value;
  return *this;
}

KcArgumentList& KcArgumentList::Boolean(bool value) {
  m_records.push_back(Record(KOR_TYPE_BOOLEAN));
  m_records.back().value.lValue = value ? 1 : 0;
  return *this;
}

KcArgumentList& KcArgumentList::Color(uint32_t value) {
  m_records.push_back(Record(KOR_TYPE_COLOR));
  m_records.back().value.dwColor = value;
  return *this;
}

KcArgumentList& KcArgumentList::Text(std::u16string_view text) {
  m_texts.emplace_back(text);
  m_records.push_back(Record(KOR_TYPE_STRING));
  // m_texts is a deque because adding at its end leaves the present elements in place. In a
  // vector, growth would move the strings, and a short text, kept inside the string object, would
  // change its address.
  m_records.back().value.pszValue = m_texts.back().data();
  return *this;
}

KcArgumentList& KcArgumentList::Point(double x, double y) {
  m_records.push_back(Record(KOR_TYPE_POINT));
  m_records.back().value.pt = {x, y};
  return *this;
}

KcArgumentList& KcArgumentList::Points(std::vector<KOR_FNC_POINT> points) {
  m_points.push_back(std::move(points));
  m_records.push_back(Record(KOR_TYPE_POINT_LIST));
  // An empty list keeps the null pointer and the count 0 from Record.
  if (!m_points.back().empty()) {
    m_records.back().value.ptList.pPoints = m_points.back().data();
    m_records.back().value.ptList.dwCount = static_cast<uint32_t>(m_points.back().size());
  }
  return *this;
}

KcArgumentList& KcArgumentList::Typed(uint16_t type) {
  m_records.push_back(Record(type));
  return *this;
}

// Checks the text before it appends, so a false return leaves the list as it was.
bool KcArgumentList::Parse(uint8_t type, std::string_view text) {
  double number = 0;
  long long integer = 0;
  switch (type) {
    case KOR_TYPE_NUMBER:
    case KOR_TYPE_DATETIME:
      if (!ParseDouble(text, number)) return false;
      Number(number);
      // A date and time is held as a double like a number; only the type code differs, so it is
      // set afterwards.
      m_records.back().wType = type;
      return true;
    case KOR_TYPE_INTEGER:
      // strtoll reads a wider range than the record holds, so 3000000000 parses but is refused
      // here.
      if (!ParseInteger(text, integer) || integer < INT32_MIN || integer > INT32_MAX) return false;
      Integer(static_cast<int32_t>(integer));
      return true;
    case KOR_TYPE_BOOLEAN:
      if (text == "true" || text == "1") return Boolean(true), true;
      if (text == "false" || text == "0") return Boolean(false), true;
      return false;
    case KOR_TYPE_COLOR:
      // The limit keeps a colour to its three bytes.
      if (!ParseInteger(text, integer, 0) || integer < 0 || integer > 0xFFFFFF) return false;
      Color(static_cast<uint32_t>(integer));
      return true;
    case KOR_TYPE_STRING:
      Text(korvane::Utf8ToUtf16(text));
      return true;
    case KOR_TYPE_POINT: {
      KOR_FNC_POINT point{};
      if (!ParsePoint(text, point)) return false;
      Point(point.x, point.y);
      return true;
    }
    case KOR_TYPE_POINT_LIST: {
      std::vector<KOR_FNC_POINT> points;
      while (!text.empty()) {
        const size_t semicolon = text.find(';');
        KOR_FNC_POINT point{};
        // Without a semicolon the length is npos, and substr takes the rest. "1,2;3,4" gives two
        // points; "1,2;" gives one, since nothing is left after the semicolon, while "1,2;;3,4"
        // fails at the empty part.
        if (!ParsePoint(text.substr(0, semicolon), point)) return false;
        points.push_back(point);
        text = semicolon == std::string_view::npos ? std::string_view() : text.substr(semicolon + 1);
      }
      Points(std::move(points));
      return true;
    }
    default:
      return false;
  }
}

const char* TypeName(uint8_t type) {
  static const char* const kNames[] = {"number", "integer",    "boolean",      "color",       "string", "datetime",
                                       "point",  "point list", "multipolygon", "string list", "binary"};
  // The type code is the index, so the names must stay in the order of the codes.
  return type < std::size(kNames) ? kNames[type] : "unknown";
}

std::string FormatValue(const KOR_FNC_VARIANT& value) {
  const auto& v = value.value;
  switch (value.wType) {
    case KOR_TYPE_NUMBER:
    case KOR_TYPE_DATETIME:
      return Number(v.dblValue);
    case KOR_TYPE_INTEGER:
      return std::to_string(v.lValue);
    case KOR_TYPE_BOOLEAN:
      return v.lValue != 0 ? "true" : "false";
    case KOR_TYPE_COLOR: {
      char buffer[64];
      // Red is the lowest byte: 0xFF8000 prints red 0, green 128, blue 255.
      std::snprintf(buffer, sizeof buffer, "0x%06X (red %u, green %u, blue %u)", v.dwColor, v.dwColor & 0xFF,
                    (v.dwColor >> 8) & 0xFF, (v.dwColor >> 16) & 0xFF);
      return buffer;
    }
    case KOR_TYPE_STRING:
      return v.pszValue == nullptr ? std::string() : korvane::Utf16ToUtf8(v.pszValue);
    case KOR_TYPE_POINT:
      return "(" + Number(v.pt.x) + ", " + Number(v.pt.y) + ")";
    case KOR_TYPE_POINT_LIST: {
      std::string text;
      for (uint32_t i = 0; v.ptList.pPoints != nullptr && i < v.ptList.dwCount; ++i) {
        if (i > 0) text += " ";
        text += "(" + Number(v.ptList.pPoints[i].x) + ", " + Number(v.ptList.pPoints[i].y) + ")";
      }
      return text;
    }
    default:
      return std::string("<") + TypeName(static_cast<uint8_t>(value.wType)) + ">";
  }
}

}  // namespace xflhost
