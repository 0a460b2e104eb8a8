// The tree view's right-button drag notification, beside TVN_BEGINDRAG: a
// press on an item that the mouse then drags away with the right button.
#pragma once

#include "platform/user/list_controls.h"

#define TVN_BEGINRDRAGA (TVN_FIRST - 8)
#define TVN_BEGINRDRAG TVN_BEGINRDRAGA
