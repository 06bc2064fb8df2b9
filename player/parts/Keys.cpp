/*
 * Maps a key press to a row naming a control and an action, and leaves carrying it out to the
 * caller. findKey walks a constant table from the top and returns the first row that fits. A row
 * with Ignore still counts as found, so the key is consumed, while nullptr lets it go on to the
 * focused control.
 */
#include "player/parts/Keys.h"

#include <array>

namespace player {

namespace {

// The size must equal the number of rows: with fewer rows the rest would be zeroed entries with
// key 0 and a null control. The keypad digits from 1 up set 90 + 10 × digit, so 5 gives 140; 0 is
// the exception with 50.
constexpr std::array<KeyRow, 29> kKeys{{
    {Qt::Key_Space, false, u"Chk_PLAY", KeyAction::TogglePlay, 0},
    {Qt::Key_PageUp, false, u"", KeyAction::Ignore, 0},
    {Qt::Key_PageDown, false, u"", KeyAction::Ignore, 0},
    {Qt::Key_Up, false, u"File1", KeyAction::PreviousFile, 0},
    {Qt::Key_Down, false, u"File1", KeyAction::NextFile, 0},
    {Qt::Key_Left, false, u"Pic_POSP", KeyAction::StepBack, 0},
    {Qt::Key_Right, false, u"Pic_POSP", KeyAction::StepForward, 0},
    {Qt::Key_Delete, false, u"Cmd_DEL", KeyAction::Press, 0},
    {Qt::Key_A, false, u"Cmd_AB(0)", KeyAction::Press, 0},
    {Qt::Key_B, false, u"Cmd_AB(1)", KeyAction::Press, 0},
    {Qt::Key_C, false, u"Cmd_AB_SAVE", KeyAction::Press, 0},
    {Qt::Key_D, false, u"", KeyAction::Ignore, 0},
    {Qt::Key_F, false, u"Cmd_FILE", KeyAction::Press, 0},
    {Qt::Key_P, false, u"Cmd_SAVE", KeyAction::Press, 0},
    {Qt::Key_R, false, u"Opt_NEXT(0)", KeyAction::ChooseOption, 0},
    {Qt::Key_S, false, u"Opt_NEXT(1)", KeyAction::ChooseOption, 0},
    {Qt::Key_T, false, u"Lab_POS", KeyAction::ToggleTimeUnit, 0},
    {Qt::Key_V, false, u"Cmd_SMALL(0)", KeyAction::Press, 0},
    // What desktop players do with F11.
    {Qt::Key_F11, false, u"Opt_WIN(2)", KeyAction::ToggleFull, 0},
    {Qt::Key_0, true, u"HScroll_SPD", KeyAction::Speed, 50},
    {Qt::Key_1, true, u"HScroll_SPD", KeyAction::Speed, 100},
    {Qt::Key_2, true, u"HScroll_SPD", KeyAction::Speed, 110},
    {Qt::Key_3, true, u"HScroll_SPD", KeyAction::Speed, 120},
    {Qt::Key_4, true, u"HScroll_SPD", KeyAction::Speed, 130},
    {Qt::Key_5, true, u"HScroll_SPD", KeyAction::Speed, 140},
    {Qt::Key_6, true, u"HScroll_SPD", KeyAction::Speed, 150},
    {Qt::Key_7, true, u"HScroll_SPD", KeyAction::Speed, 160},
    {Qt::Key_8, true, u"HScroll_SPD", KeyAction::Speed, 170},
    {Qt::Key_9, true, u"HScroll_SPD", KeyAction::Speed, 180},
}};

}  // namespace

std::span<const KeyRow> keyTable() { return kKeys; }

// Of the modifiers only the keypad flag is looked at: Ctrl+Left finds the same row as Left, and
// the caller tells them apart. The 5 of the main keyboard finds nothing, the keypad's 5 finds its
// speed row.
const KeyRow* findKey(int key, Qt::KeyboardModifiers modifiers, bool typingInField) {
  if (typingInField) return nullptr;
  const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
  for (const KeyRow& row : kKeys) {
    if (row.key != key) continue;
    // Keypad rows answer only the keypad; the other rows answer both (the keypad's arrows).
    if (row.keypad && !keypad) continue;
    // Points into the constant table, so it stays valid while the program runs and is not to be
    // deleted.
    return &row;
  }
  return nullptr;
}

}  // namespace player
