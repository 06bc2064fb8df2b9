/*
 * Supplies the wording of the main window as compile-time character arrays, plus one function that
 * turns an array into a QString. A constant goes through text() first, which looks it up under the
 * shared context, and the caller then fills %1 and %2 in the result. Filling comes after the
 * lookup because the lookup needs the unchanged source text, and because a translation may put the
 * placeholders in another order. The arrays are inline constexpr, so several source files can
 * include them without duplicate definitions.
 */
#pragma once
// What the catalog's main window shows and says, in one place: captions, names for assistive
// tools, messages, and the templates of messages that name something (%1, %2 filled with
// QString::arg). Every text is a UTF-8 literal with the context "Form1", as Qt's translation
// tools take them; text() turns one into the string shown (common/UiText.h). Stored words (the
// comments with a meaning, catalog/store/CommentWords.h) and settings keys are data and are not
// here.
#include "common/UiText.h"

#include <QString>

namespace catalog::form1 {

// Qt finds a translation by context and source text together, so changing this name detaches the
// translations stored under it.
inline constexpr char kContext[] = "Form1";
// Placeholders are still in the returned string. Untranslated, text(kMakeProgress).arg(3).arg(10)
// gives "ｻﾑﾈｲﾙ作成中 3 / 10". For two names, use arg(a, b): with chained calls, a "%2" inside the
// first name would be replaced by the second.
inline QString text(const char* source) { return common::uiText(kContext, source); }

// ---- controls ----
inline constexpr char kListName[] = "カタログ一覧";
inline constexpr char kUpdate[] = "更新";
// Half-width kana, so this is a different string from the full-width kCancel; a caption compared
// with one never equals the other.
inline constexpr char kUpdateCancel[] = "ｷｬﾝｾﾙ";
inline constexpr char kUpdateTip[] = "右ｸﾘｯｸでﾏﾆｭｱﾙﾀｲﾐﾝｸﾞ";
inline constexpr char kDiskBarName[] = "ディスクバー";
inline constexpr char kGridFrameName[] = "サムネイル表示枠";
inline constexpr char kGridName[] = "サムネイル";
inline constexpr char kScrollName[] = "スクロール";
inline constexpr char kMakeStatusName[] = "作成状況";
inline constexpr char kFreeSpaceTip[] = "空き容量 %1";

// ---- menus ----
inline constexpr char kMenuDisk[] = "ディスク";
inline constexpr char kDiskRegister[] = "ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸの登録";
inline constexpr char kDiskOrder[] = "ドライブリストの並べ替え";
inline constexpr char kDiskSpace[] = "ディスク残量一覧";
inline constexpr char kMenuFolder[] = "フォルダ";
inline constexpr char kFolderRename[] = "フォルダ名の変更";
inline constexpr char kFolderOpen[] = "フォルダを開く";
inline constexpr char kCatalogFolderOpen[] = "カタログフォルダを開く";
// Quoted word for word in kHomeMissing, as is kMenuFolder, so a new caption has to be carried over
// there.
inline constexpr char kFolderHome[] = "Homeｷｰでこのﾌｫﾙﾀﾞを表示";
inline constexpr char kMenuSearch[] = "検索";
inline constexpr char kMenuDisplay[] = "表示";
inline constexpr char kDisplaySmall[] = "小";
inline constexpr char kDisplayLarge[] = "大";
inline constexpr char kMenuSettings[] = "設定";
inline constexpr char kMenuHelp[] = "ヘルプ";
inline constexpr char kHelpMemo[] = "メモ";
inline constexpr char kHelpPicture[] = "Readme.JPG";
inline constexpr char kCancel[] = "キャンセル";
// The item menu.
inline constexpr char kItemEdit[] = "ビデオ編集";
inline constexpr char kItemRemake[] = "カタログ再作成";
inline constexpr char kItemCopyName[] = "ﾌｧｲﾙ名をｸﾘｯﾌﾟﾎﾞｰﾄﾞにｺﾋﾟｰ";
inline constexpr char kItemProperties[] = "プロパティ";
inline constexpr char kItemCopy[] = "コピー";
inline constexpr char kItemMove[] = "移動";
inline constexpr char kItemDelete[] = "削除";
// The update button's menu.
inline constexpr char kUpdateManual[] = "更新(ﾏﾆｭｱﾙ)";

// ---- start ----
inline constexpr char kCatalogFolderTitle[] = "Catalog Folder (FullPath)";
inline constexpr char kCatalogFolderPrompt[] = "カタログファイルの置き場所";
inline constexpr char kNoPlayer[] = "ﾌﾟﾚｰﾔ『%1』がありません。";
// The compiler joins the four literals into one string with three line breaks. That whole string
// is the lookup key, so editing one line changes the key for all of it.
inline constexpr char kNoVideosOnFixedDisks[] =
    "ﾊｰﾄﾞﾃﾞｨｽｸ上のAVIﾌｧｲﾙを検索しましたが\n"
    "ﾄﾞﾗｲﾌﾞﾙｰﾄとその直下のﾌｫﾙﾀﾞにはありませんでした。\n"
    "ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸを使用するには『ﾃﾞｨｽｸ』ﾒﾆｭｰから\n"
    "『ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸ』の登録を選択して下さい。";
inline constexpr char kSearchingDisks[] = "ディスク検索中";
inline constexpr char kDrivesUnreachable[] = "ﾄﾞﾗｲﾌﾞ %1 はアクセスできません。";

// ---- the list ----
inline constexpr char kSerialUnknown[] = "%1のｼﾘｱﾙNoが不明です";
inline constexpr char kSerialGone[] = "『%1』がなくなりました。";
inline constexpr char kHomeMissing[] =
    "『%1』がありません。\n『フォルダ』メニューの『Homeｷｰでこのﾌｫﾙﾀﾞを表示』で再指定して下さい。";

// ---- files and media ----
inline constexpr char kMissing[] = "『%1』がありません。";
inline constexpr char kCannotWrite[] = "『%1』が書き込めません。";
inline constexpr char kMediumAway[] = "このﾒﾃﾞｨｱは外されています";
inline constexpr char kVideoNotFound[] = "Not Found『%1』(ｶﾀﾛｸﾞ更新要)";
inline constexpr char kScheduledCount[] = "『%1』が%2件あります。";  // %1 the stored comment
inline constexpr char kDiskMemoPrompt[] = "ディスクのメモなど";
inline constexpr char kDiskMemoTitle[] = "Disk Comment";

// ---- folders ----
inline constexpr char kBadFolderName[] = "フォルダ名が不適切です。";
inline constexpr char kHasSubfolders[] = "ｻﾌﾞﾌｫﾙﾀﾞが存在するのでﾌｫﾙﾀﾞ名『%1』を変更できません";
inline constexpr char kFolderNameTitle[] = "Folder Name";
inline constexpr char kAlreadyThere[] = "『%1』は既に存在します。";
inline constexpr char kRenameFailed[] = "フォルダ名『%1』を変更できませんでした。";
// Says that the folder still has its old name, so it is true only while the folder's own rename is
// not done or has been undone.
inline constexpr char kCatalogDirKept[] = "『%1』の名前を変更できないので、フォルダ名は元のままです。";
inline constexpr char kGatherPrompt[] = "%1個のAVIﾌｧｲﾙを指定ﾌｫﾙﾀﾞに移動します";
// The colon belongs to the template, so a drive letter goes in without its own.
inline constexpr char kGatherTitle[] = "%1:  Folder Name";
inline constexpr char kAlreadyThereAsk[] = "%1 は既に存在します。よろしいですか？";
inline constexpr char kCannotMake[] = "『%1』が作れません。";
// %1 is the folder holding the same names, %2 the list of files left behind, which starts on a
// line of its own.
inline constexpr char kSameNamesLeft[] = "『%1』に同じ名前のﾌｧｲﾙがあるので、次のﾌｧｲﾙは移動しませんでした。\n%2";
inline constexpr char kNotMoved[] = "次のﾌｧｲﾙは移動できませんでした。\n%1";

// ---- items ----
inline constexpr char kMenuMismatch[] = "ﾌﾟﾛｸﾞﾗﾑｴﾗｰ：ﾒﾆｭｰ名称不一致=%1";
inline constexpr char kPlayerNotFound[] = "プレーヤーが見つかりません。";
inline constexpr char kPlayerTimeout[] = "『%1』起動ﾀｲﾑｱｯﾌﾟ";
inline constexpr char kCopyDestination[] = "コピー先のフォルダ＜%1";
inline constexpr char kMoveDestination[] = "移動先のフォルダ＜%1";
// The trailing line break puts anything appended below the two sizes.
inline constexpr char kCopySizes[] = "Push OK Button\n    File Size: %1\n    Disk Free: %2\n";
inline constexpr char kCopyNamePrompt[] = "コピー先のﾌｧｲﾙ名を指定して下さい";
inline constexpr char kCopying[] = "コピーしています";
inline constexpr char kCopyCancelled[] = "コピーキャンセル";
inline constexpr char kCopyFailed[] = "『%1』がコピーできませんでした。";
inline constexpr char kMoving[] = "移動しています";
inline constexpr char kMoveCancelled[] = "移動キャンセル";
inline constexpr char kMoveFailed[] = "『%1』が移動できませんでした。";
// Begins with a line break so that it can be appended to another message.
inline constexpr char kNotPutBack[] = "\n元に戻せなかったﾌｧｲﾙ:\n%1";
inline constexpr char kDeleteAsk[] = "『%1』を削除します";
// Asks the reverse of kDeleteAsk: agreeing here keeps the file.
inline constexpr char kDeleteCallOff[] = "『%1』の削除をやめる？";
inline constexpr char kDeleteFailed[] = "『%1』が削除できませんでした。";
inline constexpr char kFolderEmptied[] = "フォルダ『%1』は空になりました。フォルダを削除しますか？";
inline constexpr char kCannotRemove[] = "『%1』が消せませんでした。";

// ---- making ----
inline constexpr char kMakeProgress[] = "ｻﾑﾈｲﾙ作成中 %1 / %2";
inline constexpr char kMakeMenuMismatch[] = "ﾌﾟﾛｸﾞﾗﾑｴﾗｰ/Menu_Cmd_Mak_Click：%1";
inline constexpr char kThumbnailsFailed[] = "%1本のビデオのｻﾑﾈｲﾙが作れませんでした。";

}  // namespace catalog::form1
