#pragma once
// Codec and audio format of an AVI file, read from its RIFF header list.
#include <QString>

namespace player {

struct AviHeaderInfo {
  QString codec;      // four characters; empty when unknown
  int sampleRate = 0; // samples per second
  QString channels;   // "ﾓﾉﾗﾙ", "ｽﾃﾚｵ" or empty
  int bits = 0;       // bits per sample
};

// Reads the first video and first audio stream of hostPath's "hdrl" list. Every field starts
// empty for each file: a file that is no AVI, or lacks a stream, leaves its fields so.
AviHeaderInfo readAviHeader(const QString& hostPath);

// The routine as the player calls it; the outputs are always reset first.
void AVI_Header_Read(const QString& hostPath, QString& codec, int& sampleRate,
                     QString& channels, int& bits);

// The same outputs for a container with a header of its own (MP4, MOV, MKV, WebM,
// MPEG-TS, ...): the codec as users know it ("H.264", "HEVC"), the sound's rate, channels
// ("ﾓﾉﾗﾙ", "ｽﾃﾚｵ", "6ch") and stored bits. False, with the outputs untouched, for an AVI or
// MPEG program stream (AVI_Header_Read's files) and for a file that cannot be read.
bool Media_Header_Read(const QString& hostPath, QString& codec, int& sampleRate,
                       QString& channels, int& bits);

}  // namespace player
