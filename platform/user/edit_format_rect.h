// The formatting rectangle of a multi-line edit or rich edit (client
// coordinates), in which its lines are laid out: EM_SETRECT with none goes
// back to the client area less the control's margin, EM_SETRECTNP sets it
// without a redraw, EM_GETRECT reads it.
#pragma once

#define EM_GETRECT 0x00B2
#define EM_SETRECT 0x00B3
#define EM_SETRECTNP 0x00B4
