// Test hooks of the 3D kit, off until a test turns them on. They watch and
// break the kit's members from outside, so that the chart objects' way of
// driving the control can be checked line by line and their handling of a
// failing control tried:
// - the transcript: one line per property put and method call of any kit
//   object, by the object's path and the member's name
//   ("Axis(4).LabelText.RotateAroundXAxis = 100",
//   "CategoryLabels.Add(\"Jan\", -1)"), and one per change that a text's
//   font object reports ("Axis(0).LabelText.Font.Size = 75000"); getters and
//   releases write nothing. Floats are written in the shortest form that
//   reads back as the same float (doubles as the same double), booleans
//   as -1 and 0, texts in double quotes;
// - failures: the n-th call (counted from when the hook is set) of a
//   member of that name, on any kit object, answers the result given;
// - refusals: no kit object answers an interface id.
// The hooks are process-wide and locked; Reset turns everything off.
#pragma once

#include <string>

#include "platform/ole/com_base.h"

namespace korvane::kit3d {

class TestHooks {
 public:
  static void StartTranscript();
  // The lines since StartTranscript, each ended by "\n"; recording stops.
  static std::string StopTranscript();
  static void FailCall(const std::string& member, int nth, HRESULT result = E_FAIL);
  static void RefuseInterface(const IID& iid);
  static void Reset();

  // For the kit's objects: the result a call of the member must answer
  // (S_OK: go on); whether the interface is refused; whether lines are
  // wanted, and one line.
  static HRESULT Enter(const char* member);
  static bool Refuses(const IID& iid);
  static bool Recording();
  static void Record(const std::string& line);
};

// The transcript's forms of values.
std::string DescribeValue(bool value);
std::string DescribeValue(short value);
std::string DescribeValue(int value);
std::string DescribeValue(unsigned value);
std::string DescribeValue(long long value);
std::string DescribeValue(float value);
std::string DescribeValue(double value);
std::string DescribeValue(const std::string& text);

}  // namespace korvane::kit3d
