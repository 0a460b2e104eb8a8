// The publish settings that project bodies before 0x113 carried (a single
// record below 0x112, a list in 0x112). The project reads them and uses
// nothing of them.
//
// KcOldPublishInfo: u16 version 0x100 to 0x103 (else the user exception);
// a string; a second string, scrambled by the stored-password scrambler
// from 0x103 on (unscrambled on reading, scrambled on writing); a byte
// flag; an i16; in 0x101 only a third string. Written as 0x103.
// KcOldPublishInfoList: u16 0x100 (else the user exception), u16 count,
// then the records.
#pragma once

#include <vector>

#include "platform/afx/archive.h"

class KcOldPublishInfo {
 public:
  static constexpr WORD kVersion = 0x103;
  void Serialize(CArchive& ar);

  CString m_first;
  CString m_second;
  BYTE m_flag = 0;
  short m_number = 0;
  CString m_third;
};

class KcOldPublishInfoList {
 public:
  static constexpr WORD kVersion = 0x100;
  void Serialize(CArchive& ar);

  std::vector<KcOldPublishInfo> m_entries;
};
