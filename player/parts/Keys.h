#pragma once
// The player window's keyboard: one table from a key to the control it concerns and what it
// does. The window looks a key up here and carries the action out; nothing else decides.
#include <Qt>
#include <QString>
#include <span>

namespace player {

enum class KeyAction {
  Ignore,         // consumed, nothing happens
  TogglePlay,     // Chk_PLAY toggled
  PreviousFile,   // File1: the entry before, from the first to the last
  NextFile,
  StepBack,       // arrows: a frame, a second (Ctrl), ten seconds (Shift)
  StepForward,
  Press,          // the row's button is pressed (only when enabled and shown)
  ChooseOption,   // the row's option is chosen (only when enabled and shown)
  ToggleTimeUnit, // frames <-> minutes, seconds and frames
  Speed,          // speed setting := value
  ToggleFull,     // window mode "Full", or back to "Fixed" from it (the row's option usable)
};

struct KeyRow {
  int key;                          // Qt::Key
  bool keypad;                      // only from the numeric keypad
  const char16_t* control;          // object name of the control concerned; empty when none
  KeyAction action;
  int value;                        // Speed: the setting
};

std::span<const KeyRow> keyTable();

// The row for a key press; nullptr when the key is not the window's (it goes on to the
// focused control). typingInField: a text box has the focus and keeps every key.
const KeyRow* findKey(int key, Qt::KeyboardModifiers modifiers, bool typingInField);

}  // namespace player
