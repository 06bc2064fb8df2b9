#pragma once
// Error codes of the media interface, numbered as the system numbers them.
#include <QString>

namespace platform::mci {

enum Error : unsigned {
  NoError = 0,
  ErrInvalidDeviceId = 257,
  ErrUnrecognizedKeyword = 259,
  ErrUnrecognizedCommand = 261,
  ErrHardware = 262,
  ErrInvalidDeviceName = 263,  // unknown alias
  ErrCannotLoadDriver = 266,   // unknown device type
  ErrMissingCommandString = 267,
  ErrBadInteger = 270,
  ErrMissingParameter = 273,
  ErrUnsupportedFunction = 274,
  ErrFileNotFound = 275,
  ErrDeviceNotReady = 276,
  ErrInternal = 277,
  ErrOutOfRange = 282,
  ErrDeviceLocked = 288,       // busy
  ErrDuplicateAlias = 289,
  ErrBadConstant = 290,
  ErrInvalidFile = 296,
  ErrNoWindow = 346,
};

QString errorText(unsigned code);

}  // namespace platform::mci
