/* The interface header compiles as plain C, with the same layout. */
#include "common/xfl/kor_extension.h"

size_t KorExtensionRecordSizesInC(void) {
  return sizeof(KOR_EXT_VERSION_INFO) + sizeof(KOR_FNC_CATEGORY_INFO) + sizeof(KOR_FNC_SIGNATURE_INFO) +
         sizeof(KOR_FNC_VARIANT);
}
