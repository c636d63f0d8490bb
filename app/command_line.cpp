/*
 * Turns the argument vector into the one Options record that the rest of the program reads through
 * options(). parseCommandLine lets a Parser fill a local record and moves it into the shared one
 * only when the whole line was accepted, so a faulty line leaves options() as it was. The parser
 * goes through the arguments once, left to right, stops at the first fault, and checks
 * combinations of switches after the last argument. runConfigOf and scriptedRun then derive what
 * the main loop needs from the finished record.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <set>
#include <string_view>

#include "app/switch_conflicts.h"
#include "base/escape.h"

namespace arbolux {
namespace {

constexpr const char* kVersionNumber = "0.1.0";
constexpr int kMaxWindowSide = 16384;

// The single record behind options() and mutableOptions(). References to it stay valid through a
// later parse, which assigns to the same object.
Options& storage() {
  static Options options;
  return options;
}

// A whole-string decimal integer in [low, high].
std::optional<int> parseInt(std::string_view text, int low, int high) {
  int value = 0;
  const char* end = text.data() + text.size();
  // from_chars skips no blanks and takes no leading plus sign, and the test of ptr against end
  // refuses trailing text: "-5" is read, while "+5", " 5" and "5x" are not.
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// A whole-string decimal number of degrees in [-360, 360].
std::optional<double> parseDegrees(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The range test is written as a negation because from_chars also reads "nan": every comparison
  // with it is false, so it is refused here along with infinities.
  if (text.empty() || ec != std::errc() || ptr != end || !(value >= -360.0 && value <= 360.0))
    return std::nullopt;
  return value;
}

// Splits at the first comma; a second one lands in the y part and makes parseInt refuse it, so
// "10,20,30" is no point. Negative coordinates are accepted.
std::optional<std::pair<int, int>> parsePoint(std::string_view text) {
  size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  auto x = parseInt(text.substr(0, comma), -kMaxWindowSide, kMaxWindowSide);
  auto y = parseInt(text.substr(comma + 1), -kMaxWindowSide, kMaxWindowSide);
  if (!x || !y) return std::nullopt;
  return std::pair{*x, *y};
}

// Walks argv with index_ on the argument in hand. A switch that takes its value from the following
// arguments moves index_ onto them, so that run's loop steps past them.
class Parser {
 public:
  Parser(int argc, char** argv) : argc_(argc), argv_(argv) {}

  // Fills options; returns false with error() set on the first fault.
  bool run(Options* options, bool* help, bool* version);
  const std::string& error() const { return error_; }

 private:
  // Returns false so that a caller can record the message and give up in one statement.
  bool fail(std::string message) {
    error_ = std::move(message);
    return false;
  }
  // The value of the current switch: after '=' or the next argument.
  bool value(std::string_view name, std::string* out);
  // A value that may not be empty; need says what it must be.
  bool textValue(std::string_view name, std::string_view need, std::string* out);
  // On failure out keeps its former content, since it is assigned only after the number was
  // accepted.
  bool intValue(std::string_view name, int low, int high, std::optional<int>* out);
  bool fileAndDirectory(std::string_view name, std::string* file, std::string* directory);
  bool handleSwitch(std::string_view name, Options* options, bool* help, bool* version);
  bool valueSwitch(std::string_view name, Options* options);
  // A switch with a value names one thing: given again, it is refused.
  bool once(std::string_view name);
  bool handlePositional(std::string_view arg, Options* options);

  int argc_;
  char** argv_;
  int index_ = 1;
  // The text after '=' of the current switch. It is set by run and cleared by value(); if it is
  // still set after a switch without a value, that switch was given one wrongly.
  std::optional<std::string> inlineValue_;
  std::string error_;
  // Names of the value switches met so far, without any "=value" part.
  std::set<std::string, std::less<>> given_;
};

// The emplace fails for a name already in the set, so "--width 800 --width=900" is refused at the
// second one. Switches that may be repeated, such as --exclude, do not come through here.
bool Parser::once(std::string_view name) {
  if (given_.emplace(name).second) return true;
  return fail(std::string(name) + " can be given only once");
}

bool Parser::value(std::string_view name, std::string* out) {
  if (inlineValue_) {
    *out = *inlineValue_;
    // Must be cleared once used, or the next switch would take this value as its own.
    inlineValue_.reset();
    return true;
  }
  // The next argument is taken whatever it looks like, so "--turn -5" works and "--search --log"
  // searches for "--log". An empty value, as in "--snapshot=", also passes here; callers that
  // cannot use one refuse it.
  if (index_ + 1 >= argc_) return fail(std::string(name) + " needs a value");
  *out = argv_[++index_];
  return true;
}

bool Parser::textValue(std::string_view name, std::string_view need, std::string* out) {
  if (!value(name, out)) return false;
  if (out->empty()) return fail(std::string(name) + " needs " + std::string(need));
  return true;
}

bool Parser::intValue(std::string_view name, int low, int high, std::optional<int>* out) {
  std::string text;
  if (!value(name, &text)) return false;
  auto parsed = parseInt(text, low, high);
  if (!parsed) {
    return fail(std::string(name) + " needs a whole number from " + std::to_string(low) + " to " +
                std::to_string(high) + ", not '" + text + "'");
  }
  *out = parsed;
  return true;
}

// Only the file can follow '=': "--export=out.json DIR" and "--export out.json DIR" both work, and
// the directory is the argument after the file.
bool Parser::fileAndDirectory(std::string_view name, std::string* file, std::string* directory) {
  const std::string problem = std::string(name) + " needs a file and a directory";
  if (!value(name, file)) return false;
  if (index_ + 1 >= argc_) return fail(problem);
  *directory = argv_[++index_];
  if (file->empty() || directory->empty()) return fail(problem);
  return true;
}

bool Parser::handleSwitch(std::string_view name, Options* o, bool* help, bool* version) {
  std::string text;
  if (name == "--help" || name == "-h") {
    *help = true;
  } else if (name == "--version") {
    *version = true;
  } else if (name == "--log") {
    o->log = true;
  } else if (name == "--windowed" || name == "--fullscreen") {
    // Both switches write the same field, so the later one on the line wins.
    o->windowed = name == "--windowed";
  } else if (name == "--one-file-system") {
    o->scan.oneFileSystem = true;
  } else if (name == "--exclude") {
    if (!textValue(name, "a pattern", &text)) return false;
    // Patterns add up in the order given, which is why --exclude is handled here and not in
    // valueSwitch, where a second use is refused.
    o->scan.excludes.push_back(text);
  } else if (name == "--stats") {
    o->stats = true;
  } else if (name == "--ortho") {
    o->ortho = true;
  } else if (name == "--full-detail") {
    o->fullDetail = true;
  } else if (name == "--fog") {
    o->fog = true;
  } else if (name == "--fit") {
    o->fit = true;
  } else if (name == "--colour-by-type") {
    o->colourByType = true;
  } else {
    return valueSwitch(name, o);
  }
  // Catches "--log=yes". The flag is already set by then, but the failed parse throws the record
  // away. --exclude has used up its value before this point.
  if (inlineValue_) return fail(std::string(name) + " takes no value");
  return true;
}

// A new switch with a value needs both an entry in kNames and a branch below. With the entry alone
// it would be accepted without its value being read, and that value would then be parsed as an
// argument of its own.
bool Parser::valueSwitch(std::string_view name, Options* o) {
  static constexpr std::string_view kNames[] = {
      "--width", "--height", "--frames", "--load-frames", "--snapshot", "--export", "--export-scan",
      "--mouse", "--view",   "--turn",   "--enter",       "--select",   "--search"};
  if (std::find(std::begin(kNames), std::end(kNames), name) == std::end(kNames))
    return fail("unknown switch '" + std::string(name) + "'");
  // Comes after the lookup, so an unknown name is reported as unknown even when it is repeated.
  if (!once(name)) return false;
  std::string text;
  if (name == "--width") {
    return intValue(name, 1, kMaxWindowSide, &o->width);
  } else if (name == "--height") {
    return intValue(name, 1, kMaxWindowSide, &o->height);
  } else if (name == "--frames") {
    return intValue(name, 1, 1 << 30, &o->frames);
  } else if (name == "--load-frames") {
    return intValue(name, 1, 1 << 30, &o->loadFrames);
  } else if (name == "--snapshot") {
    if (!value(name, &o->snapshot)) return false;
    if (o->snapshot.empty()) return fail("--snapshot needs a file name");
  } else if (name == "--export") {
    return fileAndDirectory(name, &o->exportFile, &o->exportDirectory);
  } else if (name == "--export-scan") {
    return fileAndDirectory(name, &o->exportScanFile, &o->exportScanDirectory);
  } else if (name == "--mouse") {
    if (!value(name, &text)) return false;
    const size_t colon = text.find(':');
    // Without a colon, substr gets npos as its length and yields the whole text. "10,20:30,40"
    // gives mouse (10, 20) and mouseTo (30, 40).
    o->mouse = parsePoint(std::string_view(text).substr(0, colon));
    o->mouseTo.reset();
    if (o->mouse && colon != std::string::npos) {
      o->mouseTo = parsePoint(std::string_view(text).substr(colon + 1));
      // A bad end point also drops the good start point, so the single test below reports either
      // fault.
      if (!o->mouseTo) o->mouse.reset();
    }
    if (!o->mouse)
      return fail("--mouse needs X,Y or X1,Y1:X2,Y2 in whole pixels, not '" + text + "'");
  } else if (name == "--view") {
    if (!value(name, &text)) return false;
    if (text != "2d") return fail("--view knows only '2d', not '" + text + "'");
    o->view2d = true;
  } else if (name == "--turn") {
    if (!value(name, &text)) return false;
    o->turnDegrees = parseDegrees(text);
    if (!o->turnDegrees)
      return fail("--turn needs degrees from -360 to 360, not '" + text + "'");
  } else if (name == "--enter") {
    if (!textValue(name, "a folder's path below DIR", &text)) return false;
    o->enter = text;
  } else if (name == "--select") {
    if (!textValue(name, "a path below DIR", &text)) return false;
    o->select = text;
  } else if (name == "--search") {
    if (!textValue(name, "a text to search for", &text)) return false;
    o->search = text;
  }
  return true;
}

bool Parser::handlePositional(std::string_view arg, Options* options) {
  // An empty directory field means that none was given yet, which is why an empty argument has to
  // be refused below.
  if (!options->directory.empty()) {
    return fail("only one directory can be given, not also '" + std::string(arg) + "'");
  }
  if (arg.empty()) return fail("the directory must not be empty");
  options->directory = arg;
  return true;
}

bool Parser::run(Options* options, bool* help, bool* version) {
  bool switchesEnded = false;
  for (; index_ < argc_; ++index_) {
    std::string_view arg = argv_[index_];
    // A lone "-" and an empty argument are too short for a switch and count as positional, as does
    // everything after "--".
    if (switchesEnded || arg.size() < 2 || arg[0] != '-') {
      if (!handlePositional(arg, options)) return false;
      continue;
    }
    if (arg == "--") {
      switchesEnded = true;
      continue;
    }
    std::string_view name = arg;
    size_t equals = arg.find('=');
    // Only long switches are split at '='. "-h=1" keeps its whole text as the name and ends as an
    // unknown switch.
    if (arg.starts_with("--") && equals != std::string_view::npos) {
      name = arg.substr(0, equals);
      inlineValue_ = std::string(arg.substr(equals + 1));
    }
    if (!handleSwitch(name, options, help, version)) return false;
  }
  // Help and version skip the checks of combinations, but a fault in any single argument has
  // already ended the parse, even one that stands after --help.
  if (*help || *version) return true;
  if (std::optional<std::string> conflict = switchConflict(*options)) return fail(*conflict);
  // Set after switchConflict has looked at the options, so that it sees the frames the user gave
  // and not this default. The usage text names the same 90 frames.
  if (!options->snapshot.empty() && !options->frames) options->frames = 90;
  if (!options->exportFile.empty() && !options->exportScanFile.empty())
    return fail("--export and --export-scan cannot be given together");
  return true;
}

}  // namespace

const Options& options() { return storage(); }
const char* versionText() { return kVersionNumber; }
Options& mutableOptions() { return storage(); }

// Printed to stdout for --help and to stderr after a fault. It is written by hand, so a change to
// a switch or default in the parser has to be repeated here.
std::string usageText() {
  return "usage: arbolux [switches] [DIR]\n"
         "  DIR                  load DIR (a folder, or a scan file) on the first frame\n"
         "  --help               print this text and exit\n"
         "  --version            print the version and exit\n"
         "  --log                write every log message as one line to stderr\n"
         "  --windowed           open a window (overrides config.xml)\n"
         "  --fullscreen         open full screen (overrides config.xml)\n"
         "  --width N            window width in pixels (overrides config.xml)\n"
         "  --height N           window height in pixels (overrides config.xml)\n"
         "  --frames N           quit after N frames; every frame then lasts 1/60 s\n"
         "                       (with DIR, the frames after its load)\n"
         "  --load-frames K      quit at the K-th frame drawn while DIR is still loading\n"
         "  --snapshot FILE.png  write the last frame as PNG and quit; runs offscreen,\n"
         "                       90 frames unless --frames says otherwise\n"
         "  --export FILE DIR    write DIR's laid-out tree as JSON to FILE (- for stdout)\n"
         "  --export-scan FILE DIR  write DIR's scan as a scan file (the JSON of ncdu -o)\n"
         "                       to FILE (- for stdout)\n"
         "  --one-file-system    do not enter folders on other file systems\n"
         "  --exclude PATTERN    leave out entries whose names match PATTERN (a glob;\n"
         "                       repeatable)\n"
         "  --mouse X,Y          put the pointer at X,Y (client pixels) in every frame\n"
         "  --mouse X1,Y1:X2,Y2  move the pointer in a straight line from X1,Y1 to X2,Y2\n"
         "                       over the frames\n"
         "  --stats              print frame times and counts on stdout at the end\n"
         "  --view 2d            press \"2D View\" on the first frame\n"
         "  --ortho              check \"Ortho\" on the first frame\n"
         "  --fog                check \"Fog\" on the first frame\n"
         "  --turn DEG           turn the view by DEG degrees of yaw every frame, as a\n"
         "                       left drag would\n"
         "  --full-detail        draw every frame in full (nothing kept, no level of\n"
         "                       detail): the reference picture\n"
         "  --enter PATH         go into the folder PATH (relative to DIR) after the load,\n"
         "                       as a double-click on it would; --export exports it\n"
         "  --fit                press Home (fit the view to the tree) after the load\n"
         "  --select PATH        choose the file or folder PATH (relative to the folder\n"
         "                       shown) after the load, as a click on its entry would\n"
         "  --search TEXT        search the names for TEXT after the load\n"
         "  --colour-by-type     check \"Colour by type\" (--export writes those colours)\n";
}

RunConfig runConfigOf(const Options& options) {
  RunConfig config;
  // Naming a snapshot file is what makes a run offscreen; no separate switch exists for it.
  config.offscreen = !options.snapshot.empty();
  config.frames = options.frames;
  config.waitingFrames = options.loadFrames;
  config.snapshotPath = options.snapshot;
  config.pointer = options.mouse;
  config.pointerTo = options.mouseTo;
  config.stats = options.stats;
  return config;
}

// Switches that only shape a run, such as --stats or --mouse, do not make it scripted.
bool scriptedRun(const Options& options) {
  return !options.snapshot.empty() || !options.exportFile.empty() ||
         !options.exportScanFile.empty() || options.frames.has_value() ||
         options.loadFrames.has_value();
}

ParseResult parseCommandLine(int argc, char** argv) {
  Options parsed;
  bool help = false, version = false;
  Parser parser(argc, argv);
  if (!parser.run(&parsed, &help, &version)) {
    // The message can quote arguments as typed, so control characters are escaped before they
    // reach the terminal.
    std::fprintf(stderr, "arbolux: %s\n%s", escapeControls(parser.error()).c_str(),
                 usageText().c_str());
    return ParseResult::Usage;
  }
  // Stored before help and version are handled, so options() is filled in those cases too. When
  // both are given, help wins.
  storage() = std::move(parsed);
  if (help) {
    std::fputs(usageText().c_str(), stdout);
    return ParseResult::Exit0;
  }
  if (version) {
    std::printf("arbolux %s\n", kVersionNumber);
    return ParseResult::Exit0;
  }
  return ParseResult::Run;
}

}  // namespace arbolux
