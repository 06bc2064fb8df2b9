/*
 * Maps each numeric error code of the media interface to a fixed Japanese sentence, with a general
 * text for codes it doesn't know.
 */
#include "platform/mci/errors.h"

namespace platform::mci {

// The parameter is a plain unsigned, not Error, so a caller can pass whatever number it holds, but
// the compiler can't warn when an enumerator has no case. A code added to the enum needs its own
// line here, or it falls through to the default text.
QString errorText(unsigned code) {
  switch (code) {
    case NoError: return QStringLiteral("コマンドは正常に実行されました。");
    case ErrInvalidDeviceId: return QStringLiteral("デバイスIDが正しくありません。");
    case ErrUnrecognizedKeyword:
      return QStringLiteral("コマンドに使えないキーワードがあります。");
    case ErrUnrecognizedCommand: return QStringLiteral("不明なコマンドです。");
    case ErrHardware: return QStringLiteral("メディアデバイスが応答しません。");
    case ErrInvalidDeviceName:
      return QStringLiteral("その別名のデバイスは開かれていません。");
    case ErrCannotLoadDriver: return QStringLiteral("その種類のデバイスは使えません。");
    case ErrMissingCommandString: return QStringLiteral("コマンドが空です。");
    case ErrBadInteger: return QStringLiteral("数値の指定が正しくありません。");
    case ErrMissingParameter: return QStringLiteral("必要なパラメータがありません。");
    case ErrUnsupportedFunction:
      return QStringLiteral("このデバイスではその操作はできません。");
    case ErrFileNotFound: return QStringLiteral("ファイルが見つかりません。");
    case ErrDeviceNotReady: return QStringLiteral("デバイスの準備ができていません。");
    case ErrInternal: return QStringLiteral("メディアデバイスの内部エラーです。");
    case ErrOutOfRange: return QStringLiteral("指定した値が範囲外です。");
    case ErrDeviceLocked: return QStringLiteral("デバイスは使用中です。");
    case ErrDuplicateAlias: return QStringLiteral("その別名はすでに使われています。");
    case ErrBadConstant: return QStringLiteral("指定した値は使えません。");
    case ErrInvalidFile:
      return QStringLiteral("ファイルを再生できません。ビデオでないか、壊れています。");
    case ErrNoWindow: return QStringLiteral("表示するウィンドウがありません。");
    default: return QStringLiteral("不明なエラーです。");
  }
}

}  // namespace platform::mci
