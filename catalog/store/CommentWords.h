#pragma once
// The comments that mean something to the catalog, as the info files store them: a video kept
// for good ("保存版", "マスター") is never deleted, one marked "削除予定" is due for deletion.
// They are stored words, not texts: a translated interface shows and stores them as they are.
#include <QString>

namespace catalog::store {

inline const QString kCommentKeep = QStringLiteral("保存版");
inline const QString kCommentMaster = QStringLiteral("マスター");
inline const QString kCommentToDelete = QStringLiteral("削除予定");
// Added to the comment of a copy made by the catalog.
inline const QString kCommentCopy = QStringLiteral("コピー");

}  // namespace catalog::store
