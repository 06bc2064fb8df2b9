// Runs a fuzz target's entry over saved inputs, for ctest: every file of each folder named on
// the command line (a missing folder has nothing to replay). A fault stops the run as it
// stopped the fuzzer; the input's name is printed first so the log tells which one.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  int replayed = 0;
  for (int i = 1; i < argc; ++i) {
    const QDir dir(QFile::decodeName(argv[i]));
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
      QFile f(dir.filePath(name));
      if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(f.fileName()));
        return 1;
      }
      const QByteArray bytes = f.readAll();
      std::fprintf(stderr, "replay %s\n", qPrintable(f.fileName()));
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
      ++replayed;
    }
  }
  std::fprintf(stderr, "replayed %d inputs\n", replayed);
  // A target without a single input replays nothing: its seed folder went missing.
  return replayed > 0 ? 0 : 1;
}
