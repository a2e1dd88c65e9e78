/*
 * Turns a list of arguments into a CommandLine in one pass from left to right, stopping with an
 * Error at the first argument it can't accept. Flags that take a value read it after an equals
 * sign or from the next argument, and a repeated flag overwrites its earlier value. Flags that
 * exclude each other are compared after the loop, so their order doesn't matter. The list must not
 * start with the program's name, which would be refused as an unknown flag.
 */
#include "engine/app/CommandLine.h"

#include <cerrno>
#include <charconv>
#include <limits>
#include <string>

namespace engine {

namespace {

enum class NumberRead { Ok, NotANumber, OutOfRange };

// A number too long for its type is told apart from one that is not a number at all, so the
// message can give the range instead of calling a plain number malformed.
template <class T>
NumberRead ReadNumber(const std::string& text, T& out, T min, T max) {
  if (text.empty()) return NumberRead::NotANumber;
  T v{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Tested before the range: from_chars consumes all the digits even when they overflow, so a long
  // plain number gets past this line, while "12x" stops here.
  if (end != text.data() + text.size()) return NumberRead::NotANumber;
  if (ec == std::errc::result_out_of_range) return NumberRead::OutOfRange;
  if (ec != std::errc()) return NumberRead::NotANumber;
  if (v < min || v > max) return NumberRead::OutOfRange;
  // Written only on success, so a caller's default survives a failed read.
  out = v;
  return NumberRead::Ok;
}

// For callers whose message is the same whichever way the number fails.
template <class T>
bool ParseNumber(const std::string& text, T& out, T min, T max) {
  return ReadNumber(text, out, min, max) == NumberRead::Ok;
}

}  // namespace

Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string flag = a, inlineValue;
    bool hasInline = false;
    // Splits at the first '=' only, so "--report=a=b.txt" keeps "a=b.txt" as its value. Short
    // flags are not split: "-h=1" ends up as an unknown flag.
    if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      flag = a.substr(0, eq);
      inlineValue = a.substr(eq + 1);
      hasInline = true;
    }
    // Tests the flag rather than the text, so "--report=" yields an empty value instead of taking
    // the next argument. Advancing `i` keeps the loop from reading a consumed value as a flag.
    auto value = [&](std::string& out) -> bool {
      if (hasInline) {
        out = inlineValue;
        return true;
      }
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    auto noValue = [&]() -> std::optional<Error> {
      if (hasInline) return Error{"flag " + flag + " takes no value"};
      return std::nullopt;
    };
    std::string v;
    if (flag == "--help" || flag == "-h") {
      if (auto e = noValue()) return *e;
      // Parsing goes on, so a bad argument after --help is still an error.
      cl.help = true;
    } else if (flag == "--version") {
      if (auto e = noValue()) return *e;
      cl.version = true;
    } else if (flag == "--headless") {
      if (auto e = noValue()) return *e;
      cl.headless = true;
    } else if (flag == "--windowed") {
      if (auto e = noValue()) return *e;
      cl.windowed = true;
    } else if (flag == "--fullscreen") {
      if (auto e = noValue()) return *e;
      cl.fullscreen = true;
    } else if (flag == "--size") {
      if (!value(v)) return Error{"flag --size needs WIDTHxHEIGHT, e.g. 720x1280"};
      auto x = v.find('x');
      int w = 0, h = 0;
      // "720x1280" splits into 720 and 1280; in "720x12x80" the second part is "12x80", which
      // fails as a number. Nothing is stored unless both sides pass.
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), w, 64, 16384) ||
          !ParseNumber(v.substr(x + 1), h, 64, 16384))
        return Error{"flag --size: '" + v + "' is not WIDTHxHEIGHT with sides from 64 to 16384"};
      cl.width = w;
      cl.height = h;
    } else if (flag == "--screenshot") {
      if (!value(v) || v.empty()) return Error{"flag --screenshot needs a file name"};
      cl.screenshotPath = v;
    } else if (flag == "--dump-art") {
      if (!value(v) || v.empty()) return Error{"flag --dump-art needs a folder"};
      cl.dumpArtDir = v;
    } else if (flag == "--frames") {
      if (!value(v)) return Error{"flag --frames needs a number of frames"};
      if (!ParseNumber(v, cl.frames, 0, std::numeric_limits<int>::max()))
        return Error{"flag --frames: '" + v + "' is not a whole number of frames (0 or more)"};
    } else if (flag == "--seed") {
      if (!value(v)) return Error{"flag --seed needs a number"};
      std::uint64_t s = 0;
      constexpr std::uint64_t MAX_SEED = std::numeric_limits<std::uint64_t>::max();
      // The type is spelled out because the literal 0 would otherwise deduce int and clash with
      // the other arguments. "-1" is NotANumber here, as from_chars takes no minus sign for an
      // unsigned type.
      switch (ReadNumber<std::uint64_t>(v, s, 0, MAX_SEED)) {
        case NumberRead::Ok:
          break;
        case NumberRead::OutOfRange:
          return Error{"flag --seed: '" + v + "' is out of range (0 to " + std::to_string(MAX_SEED) + ")"};
        case NumberRead::NotANumber:
          return Error{"flag --seed: '" + v + "' is not a non-negative whole number"};
      }
      cl.seed = s;
    } else if (flag == "--data-dir") {
      if (!value(v) || v.empty()) return Error{"flag --data-dir needs a folder"};
      cl.dataDir = v;
    } else if (flag == "--report") {
      if (!value(v) || v.empty()) return Error{"flag --report needs a file name"};
      cl.reportPath = v;
    } else {
      // Words without dashes end here too; the message quotes the whole argument, inline value
      // included.
      return Error{"unknown flag '" + a + "'"};
    }
  }
  if (cl.headless && (cl.windowed || cl.fullscreen)) return Error{"flag --headless cannot go with --windowed or --fullscreen"};
  if (cl.windowed && cl.fullscreen) return Error{"flags --windowed and --fullscreen exclude each other"};
  return cl;
}


}  // namespace engine
