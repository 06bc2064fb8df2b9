#pragma once
// What the player's main window shows and says, in one place (so far: its pop-up menus, the file
// list, the A-B range, the help menu and the comment line): captions, names for assistive tools,
// messages, and the templates of messages that name something (%1 filled with QString::arg).
// Every text is a UTF-8 literal with the context "Fm_MCI", as Qt's translation tools take them;
// text() turns one into the string shown (common/UiText.h). Settings keys and what the info
// file stores are data and are not here.
#include "common/UiText.h"

#include <QString>

namespace player::fm_mci {

inline constexpr char kContext[] = "Fm_MCI";
inline QString text(const char* source) { return common::uiText(kContext, source); }

inline constexpr char kCancel[] = "キャンセル";
inline constexpr char kMenuMismatch[] = "ﾌﾟﾛｸﾞﾗﾑｴﾗｰ：ﾒﾆｭｰ名=%1";
inline constexpr char kCannotCreate[] = "『%1』は作成できません";
inline constexpr char kMediumReadOnly[] = "ﾒﾃﾞｨｱ書き込み不可";

// ---- the video and the file list ----
inline constexpr char kVideoName[] = "ビデオ";
inline constexpr char kVideoScreenName[] = "ビデオ画面";
inline constexpr char kCaptureScreenName[] = "取込み画面";
inline constexpr char kCapturePictureName[] = "取込み画像";
inline constexpr char kFileName[] = "再生ファイル";
inline constexpr char kChooseFile[] = "選択(F)";
inline constexpr char kFileListName[] = "ファイル一覧";
inline constexpr char kShuffleList[] = "シャッフル対象";
inline constexpr char kRefreshList[] = "最新の表示";
inline constexpr char kChangeFolder[] = "フォルダの変更";
inline constexpr char kExplorer[] = "エクスプローラ";
inline constexpr char kTickAll[] = "全部選択";
inline constexpr char kUntickAll[] = "全部非選択";
inline constexpr char kSaveTicks[] = "設定を保存する";
inline constexpr char kDeleteName[] = "削除";
inline constexpr char kDeleteTip[] = "現在再生中のファイルを削除します(Delete)";
inline constexpr char kOpenFilter[] = "再生するファイル(AVI)";
inline constexpr char kOpenTitle[] = "再生ファイルの指定";

// ---- the A-B range ----
inline constexpr char kPointATip[] = "始点指定(A)";
inline constexpr char kPointBTip[] = "終点指定(B)";
inline constexpr char kPointAName[] = "始点";
inline constexpr char kPointBName[] = "終点";
inline constexpr char kRangeGoto[] = "ＧＯＴＯ";
inline constexpr char kRangeRestore[] = "A-B 元に戻す";
inline constexpr char kRangeClear[] = "A-B 消去";
inline constexpr char kSaveRange[] = "SAVE";
inline constexpr char kSaveRangeTip[] = "AとBの値を保存(C)";
inline constexpr char kEditMacro[] = "EDIT";
inline constexpr char kEditMacroTip[] = "マクロの編集";
inline constexpr char kNoRange[] = "A-Bが指定されていません";

// ---- the comment line ----
inline constexpr char kCommentLineName[] = "コメント行";
inline constexpr char kLineStatus[] = "ステータス";
inline constexpr char kLineComments[] = "コメント";
inline constexpr char kLineFileInfo[] = "ファイル情報";
inline constexpr char kLineCommentsAndInfo[] = "コメント/ファイル情報";
inline constexpr char kEditComments[] = "コメントの編集";

// ---- help and the screen saver ----
inline constexpr char kInstallSaver[] = "ｽｸﾘﾝｾｰﾊﾞｲﾝｽﾄｰﾙ";
inline constexpr char kHelpPicture[] = "ReadMe.jpg";
inline constexpr char kManualMissing[] = "『%1.txt』がありません。";
inline constexpr char kCannotOpen[] = "『%1』を開けません。";
inline constexpr char kSaverTitle[] = "このｽｸﾘｰﾝｾｰﾊﾞｰをｲﾝｽﾄｰﾙしますか？";
inline constexpr char kSaverAsk[] = "ビデオを再生するスクリーンセーバーです。";
inline constexpr char kNoXscreensaver[] =
    "xscreensaver がインストールされていません。\nインストール後、~/.xscreensaver の programs: に次の行を加えて下さい。\n\n%1";
inline constexpr char kNotWritten[] = "次のファイルを書き込めませんでした。\n%1";
inline constexpr char kSaverSettings[] = "ｽｸﾘｰﾝｾｰﾊﾞｰ『Quorvix』の設定をして下さい。";

}  // namespace player::fm_mci
