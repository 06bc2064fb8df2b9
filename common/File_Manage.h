#pragma once
// Settings files, paths, drives and file operations shared by both programs.
// Every path taken or returned here is a Windows path (C:\CLIP\A.AVI); platform::paths maps it.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

namespace common {

// ---- settings files and path utilities ----

QString INI_Read(const QString& file, const QString& section, const QString& key, int16_t mode = 0);
// A section, key or value that would not stay one line (platform::profile::refusal) is not
// written; the reason is shown.
void INI_Write(const QString& file, const QString& section, const QString& key, const QString& value);
// The program settings file: <settings folder>\<base name>.ini, section <base name>; the
// settings folder is the program folder when writable (platform::settingsHostDir()).
// App_INI_File is its Windows path, empty-foldered when that folder lies on no drive of the
// drive table (a set-up on test drives); App_INI_Host is its host path, always there, and the
// one App_INI_Read and App_INI_Write use.
QString App_INI_File();
QString App_INI_Host();
QString App_INI_Read(const QString& key, int16_t mode = 0);
// A first start: when the settings file hostIni does not exist yet, writes it with "VideoTypes"
// naming every kind the media device plays (a file without the key keeps each program's
// older defaults). True when the file was there or was written; false when the write failed.
bool Seed_Video_Types(const QString& hostIni, const QString& section);
void App_INI_Write(const QString& key, const QString& value);
QString INI_Read_Text(const QString& file, const QString& section, const QString& key, int16_t warn);
// Rewrites the file with key=value in section, keeping the previous file as ".Bak".
// False when the backup or the new file could not be written, or when the three would not make
// one line (platform::profile::refusal); the file is then unchanged.
bool INI_Write_Text(const QString& file, const QString& section, const QString& key,
                    const QString& value);
QString Get_Path_Setting(const QString& name, const QString& defaultPath, const QString& prompt,
                         const QString& title, int16_t flags);
QString Get_Dir_or_Name(const QString& path, const QString& kind);
QString Get_Chg_Filename_Ext(const QString& path, const QString& ext);
QString Get_Ext(const QString& path);
QString Get_Base_Name(const QString& path);
QString Tail_Backslash(const QString& path, const QString& mode);
bool Check_Path_Name(const QString& text, const QString& kind);
QString Get_Short_Name(const QString& path);
QString Get_Long_Name(const QString& path);
QString Copy_As_Ext(const QString& path, const QString& ext);

// ---- drives and media ----

QString Get_Drive_Letters();
QString Get_Drive_Kind(const QString& drive);
bool Drive_Exists(const QString& drive);
bool Drive_Ready(const QString& drive);
int Media_Check(const QString& drive);
QString Get_Volume_Serial(const QString& drive);
QString Get_Volume_Info(const QString& drive, QString& label, int32_t& serial);
QString Serial_To_Drive(const QString& serial, int16_t fixedOnly);
QString Label_To_Drive(const QString& label, int16_t mode);
QString Resolve_Drive_Path(const QString& path, int16_t mode);
QString First_Removable_Drive();
int32_t Get_Disk_Byte(const QString& drive, const QString& what);
double Get_Disk_ByteEx(const QString& drive, const QString& what);
// Whether the drive's medium can be written: false for a CD, a drive without medium, a
// read-only mount, a root folder with the owner's write bit clear, or a drive the drive
// table marks ReadOnly=1. Creates nothing.
bool Is_Writable(const QString& drive);
QString Byte_Text(double bytes, const QString& format);

// The drive module keeps its state for the whole run (first drive list, last serial asked,
// label table, system code). Tests start a fresh run with this.
void ResetDriveState();

// ---- file operations ----

// The work list of the tree walks: any ordered list of texts. A list that sorts its items
// is refused by Make_Dir_List and Del_Dir.
class WorkList {
 public:
  virtual ~WorkList() = default;
  virtual void Clear() = 0;
  virtual void AddItem(const QString& text, int index = -1) = 0;  // -1 appends
  virtual int ListCount() const = 0;
  virtual QString List(int index) const = 0;
  virtual void RemoveItem(int index) = 0;
  virtual bool Sorted() const { return false; }
};

// A WorkList over a QStringList, in insertion order.
class TextWorkList : public WorkList {
 public:
  QStringList items;
  void Clear() override { items.clear(); }
  void AddItem(const QString& text, int index = -1) override;
  int ListCount() const override { return int(items.size()); }
  QString List(int index) const override { return items.value(index); }
  void RemoveItem(int index) override { items.removeAt(index); }
};

// The routines on one path take every name in it literally: "*", "?" and "[" are characters
// of a name (a Linux name may hold them), never a pattern. Only the listings below take a
// pattern, and what they find is then reached by its own name.
bool Path_Exists(const QString& path);
bool File_Exists(const QString& path);
bool Dir_Exists(const QString& path);
// Deletes the one file (or link) the path names; false when there is none or it stays.
bool Delete_File(const QString& path);
bool Kill_File(const QString& path);
void Make_Dir(const QString& path);
// Moves the files of the source folder that match the source's pattern into target, under
// their upper-case names. Two names that differ only in case give one target: the first is
// moved, the second is reported and stays.
void Move_Files(const QString& source, const QString& target);
// Operation "MOVE", "COPY", "DELETE" or "RENAME" of one path, with a progress dialog
// (none when no window can be shown). 0 success, 7 cancelled by the user, else a failure.
int File_Copy_Anim(QWidget* owner, const QString& operation, const QString& from, const QString& to);
void List_Files(WorkList& list, const QString& folder, const QString& pattern, int16_t options);
int List_Sub_Dirs(WorkList& list, const QString& searchPath);
bool Has_Sub_Dir(const QString& folder);
int Count_Dir_Entries(const QString& folder);
void Make_Dir_List(WorkList& list, const QString& folder);
int Make_File_List(WorkList& list, const QString& folder, const QString& extension, int16_t upper);
bool Del_Dir(WorkList& list, const QString& folder, int16_t showError);
// A date as the Japanese locale writes it ("2001/05/23 13:29:33", "01/5/23", "2001-05-23"; a
// date alone is 00:00:00); invalid when the text is none.
QDateTime Parse_Date_Text(const QString& dateText);
void Set_File_Time(const QString& path, const QString& dateText);

}  // namespace common
