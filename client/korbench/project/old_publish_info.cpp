/*
 * Reads and writes the old publish records; the list stores its own version and count, and each
 * record then stores a version again, so one list can hold records of different versions.
 */
#include "client/korbench/project/old_publish_info.h"

#include "client/korbench/project/record_bounds.h"
#include "helpers/password_scrambler.h"

void KcOldPublishInfo::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // Scrambles a copy, so saving leaves the member itself readable.
    CString second = m_second;
    ScramblePassword(second);
    ar << kVersion << m_first << second << m_flag << m_number;
    return;
  }
  WORD version = 0;
  ar >> version;
  if (version < 0x100 || version > 0x103) AfxThrowUserException();
  ar >> m_first >> m_second >> m_flag >> m_number;
  if (version >= 0x103) UnscramblePassword(m_second);
  if (version == 0x101) ar >> m_third;
}

void KcOldPublishInfoList::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The count is stored as a WORD: 65536 entries would be written as 0, so the list refuses
    // before it writes anything.
    if (m_entries.size() > 0xFFFF) AfxThrowUserException();
    ar << kVersion << WORD(m_entries.size());
    for (KcOldPublishInfo& entry : m_entries) entry.Serialize(ar);
    return;
  }
  WORD version = 0;
  WORD count = 0;
  ar >> version;
  if (version != kVersion) AfxThrowUserException();
  ar >> count;
  // The smallest record: its version, two empty strings, flag and number.
  CheckCountFits(ar, count, 7);
  m_entries.clear();
  for (WORD index = 0; index < count; ++index) {
    KcOldPublishInfo entry;
    entry.Serialize(ar);
    m_entries.push_back(entry);
  }
}
