// Axl's media component: in process, registered at first use under the
// ActiveMovie control's class id, so that dialog template 12317 makes it
// inside a media player host. It plays a movie through the media pipeline
// (media_pipeline.h, GStreamer): the current video frame fills the window
// above a play bar (play or pause, stop, the position) that ShowControls
// shows; the sound goes to the audio sink.
//
// A document is a local file (a path or a file: URI) or an http(s) address,
// read whole through the platform's HTTP client on a worker thread (the
// user's size and time limits) and then played from memory; a FileName of
// any other kind raises a dispatch exception. Which documents a world may
// play is its host's decision (the world path gate).
//
// Calls: Run (0x60020001), FileName (11, put and get: putting opens the
// movie paused), Duration (12, seconds), PlayCount (14: how many times Run
// plays the selection), SelectionStart (15) and SelectionEnd (16, seconds;
// an end at or below 0 is the end of the movie), AutoStart (21: play once
// open), ShowControls (22) and ShowPositionControls (23).
//
// Events (on the thread that made the component): Click, DblClick,
// KeyDown, KeyPress, KeyUp, MouseDown, MouseMove and MouseUp over the
// picture; ReadyStateChange (1 loading when a file is put, 4 complete when
// it is open); StateChange (0 stopped, 1 paused, 2 running); PositionChange
// when Run moves to the selection's start; Timer every second while
// running; OpenComplete (50) once per file, after the window took the
// movie's natural size (the picture, plus the play bar when shown); Error
// (999: code, description, source, cancel-display flag) when the movie
// cannot be read or played. DisplayModeChange (51) and ScriptCommand (52)
// are part of the interface; movies of this component raise neither.
//
// Its state (IPersistStreamInit) is 128 bytes: the format (1), AutoStart,
// ShowControls, ShowPositionControls, PlayCount, the extent in hundredths
// of a millimetre (32 bits each, little-endian), then 100 bytes of zeros.
#pragma once

#include <cstddef>

#include "platform/ole/com.h"
#include "platform/ole/dispatch.h"

inline constexpr CLSID CLSID_ActiveMovie = {
    0x05589FA1, 0xC356, 0x11CE, {0xBF, 0x01, 0x00, 0xAA, 0x00, 0x55, 0x59, 0x5A}};
// The component's event interface.
inline constexpr IID DIID_DActiveMovieEvents2 = {
    0xB6CD6554, 0xE9CB, 0x11D0, {0x82, 0x1F, 0x00, 0xA0, 0xC9, 0x1F, 0x9C, 0xA0}};

namespace korvane::media {

// Calls.
inline constexpr DISPID kDispRun = 0x60020001;
inline constexpr DISPID kDispFileName = 11;
inline constexpr DISPID kDispDuration = 12;
inline constexpr DISPID kDispPlayCount = 14;
inline constexpr DISPID kDispSelectionStart = 15;
inline constexpr DISPID kDispSelectionEnd = 16;
inline constexpr DISPID kDispAutoStart = 21;
inline constexpr DISPID kDispShowControls = 22;
inline constexpr DISPID kDispShowPositionControls = 23;

// Events.
inline constexpr DISPID kEventClick = -600;
inline constexpr DISPID kEventDblClick = -601;
inline constexpr DISPID kEventKeyDown = -602;
inline constexpr DISPID kEventKeyPress = -603;
inline constexpr DISPID kEventKeyUp = -604;
inline constexpr DISPID kEventMouseDown = -605;
inline constexpr DISPID kEventMouseMove = -606;
inline constexpr DISPID kEventMouseUp = -607;
inline constexpr DISPID kEventReadyStateChange = -609;
inline constexpr DISPID kEventStateChange = 1;
inline constexpr DISPID kEventPositionChange = 2;
inline constexpr DISPID kEventTimer = 3;
inline constexpr DISPID kEventOpenComplete = 50;
inline constexpr DISPID kEventDisplayModeChange = 51;
inline constexpr DISPID kEventScriptCommand = 52;
inline constexpr DISPID kEventError = 999;

inline constexpr size_t kStateBytes = 128;
// The play bar's height in pixels.
inline constexpr int kPlayBarHeight = 26;

// A new component, answering the interface asked for.
HRESULT CreateMediaPlayer(REFIID riid, void** ppv);
// Registers the class object in the process; a second call does nothing.
void RegisterMediaPlayerClass();

}  // namespace korvane::media
