#pragma once
// The decode core: one video stream of one file, pictures numbered exactly as the system's
// AVI and MPEG devices number frames (0-based). Frame n shows the picture the file's own
// timing puts on screen at n / rate (as a constant-rate decode gives it): in AVI, counted from
// the first picture, a chunk that gives out no picture (empty, not coded, an encoder's delay)
// repeats the one before. MPEG program streams: every picture is a frame of its own; one the
// file gives a time t falls on frame round((t - t0) x rate), t0 the file's first time, and
// the others follow the one before, as the fps filter counts a whole stream; after a seek
// the same numbers, never times guessed from where the seek landed.
// Every other container (MP4, MOV, MKV, WebM, MPEG-TS, ...): frame n is the picture on show
// at time t0 + n / nominal rate, t0 the time of the first picture shown (after an edit list,
// or the first decodable picture of a recording joined late), exactly as FFmpeg's fps filter
// gives it (setpts=PTS-STARTPTS,fps=rate): a picture at time t falls on frame
// round((t - t0) x rate), of pictures on one frame the last is shown, a frame none falls on
// repeats the picture before. The nominal rate is the stream's rate, or for a clip whose
// times are finer than any frame rate (milliseconds), the usual step between its pictures.
// length is the frame of the last picture + 1.
// Not thread-safe: one thread uses an instance.
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

namespace platform::mci {

enum class MediaKind { Avi, Mpeg };

class VideoDecoder {
 public:
  VideoDecoder();
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Opens the file's first video stream; returns an error code of errors.h (0 success).
  unsigned open(const QString& hostPath, MediaKind kind);

  // Frames. AVI: the index entries, empty ones included, as the system counted them (frames
  // past the last picture's time show the last picture). MPEG: the last picture's number + 1.
  int length() const;
  double frameRate() const;   // frames per second
  QSize size() const;         // pixels
  double startSeconds() const;  // file time of frame 0
  int bitsPerPel() const;
  MediaKind kind() const;

  // The picture of frame n (0 <= n < length): seeks when n is not just ahead of the last
  // picture. Past the last readable picture it gives the last one. *shown gets the number of
  // the picture actually decoded (< n where frames repeat the previous picture).
  bool pictureAt(int n, QImage* out, int* shown = nullptr);
  // The picture after the last one given, in presentation order; false at the end.
  // out may be null: the picture is then decoded but not converted.
  bool next(QImage* out, int* number);
  // The nearest key frame at or before n known from the file's index; -1 when unknown.
  int keyFrameAtOrBefore(int n) const;
  // Converts the picture that pictureAt or next decoded last.
  bool convertLast(QImage* out);
  // Like pictureAt/next without converting the picture (for skipping and measuring).
  bool positionAt(int n);

  struct Impl;  // the decode core; each container's numbering rule works on it

 private:
  std::unique_ptr<Impl> d;
};

}  // namespace platform::mci
