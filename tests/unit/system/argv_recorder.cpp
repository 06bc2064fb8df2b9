// Stands in for the programs the shell starts (editor, player, power-off): appends one line
// "run" + a tab before each argument to the file named by QO_RECORD.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* out = std::getenv("QO_RECORD");
  if (!out) return 2;
  std::string line = "run";
  for (int i = 1; i < argc; ++i) line += std::string("\t") + argv[i];
  line += "\n";
  FILE* f = std::fopen(out, "ab");
  if (!f) return 1;
  std::fwrite(line.data(), 1, line.size(), f);
  std::fclose(f);
  return 0;
}
