/*
 * Runs the command line parser in-process and checks its result, the options it stored and the
 * text it printed. Every test goes through parse(), which builds an argv, captures both output
 * streams and returns the ParseResult. The stored values are then read from options(), which is
 * shared state that the next parse overwrites, so they must be checked before parsing again.
 * Refused command lines are checked through tables that pair the arguments with a text the error
 * line must contain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace arbolux {
namespace {

// Runs the parser on the given arguments (the program name is added).
ParseResult parse(std::vector<std::string> args, std::string* err = nullptr,
                  std::string* out = nullptr) {
  // The name goes in before any pointer is taken, since inserting moves the strings and would
  // leave earlier pointers dangling.
  args.insert(args.begin(), "arbolux");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  // As for main, argv ends with a null pointer that the count leaves out. No arguments at all thus
  // give a count of 1 and two entries.
  argv.push_back(nullptr);
  // GoogleTest allows one capture per stream at a time, so both are collected below even when the
  // caller wants neither. Otherwise the next call of parse() would abort.
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  ParseResult result = parseCommandLine(static_cast<int>(args.size()), argv.data());
  std::string e = testing::internal::GetCapturedStderr();
  std::string o = testing::internal::GetCapturedStdout();
  if (err) *err = e;
  if (out) *out = o;
  return result;
}

TEST(CommandLine, NoArgumentsGiveDefaults) {
  // ASSERT is used because the options are worth reading only after a successful parse.
  ASSERT_EQ(parse({}), ParseResult::Run);
  const Options& o = options();
  EXPECT_FALSE(o.log);
  // The optional members tell "not given" from any value, so a caller can pick its own default.
  EXPECT_FALSE(o.windowed.has_value());
  EXPECT_FALSE(o.width.has_value());
  EXPECT_FALSE(o.frames.has_value());
  EXPECT_TRUE(o.snapshot.empty());
  EXPECT_TRUE(o.directory.empty());
  EXPECT_FALSE(o.mouse.has_value());
}

TEST(CommandLine, EverySwitchIsStored) {
  // Both spellings of a value are covered, "--width 800" and "--height=600". The "-3,40" after
  // --mouse shows that an argument with a leading dash is taken as the value when a switch expects
  // one.
  ASSERT_EQ(parse({"--log", "--windowed", "--width", "800", "--height=600", "--frames", "5",
                   "--load-frames", "3", "--snapshot", "/tmp/s.png", "--mouse", "-3,40", "--view",
                   "2d", "--ortho", "--fog", "--enter", "sub/deeper", "--fit", "/some/dir"}),
            ParseResult::Run);
  const Options& o = options();
  EXPECT_TRUE(o.log);
  EXPECT_EQ(o.windowed, true);
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_EQ(o.frames, 5);
  EXPECT_EQ(o.loadFrames, 3);
  EXPECT_TRUE(scriptedRun(o));
  EXPECT_EQ(runConfigOf(o).waitingFrames, 3);
  EXPECT_EQ(o.snapshot, "/tmp/s.png");
  EXPECT_EQ(o.mouse, (std::pair<int, int>{-3, 40}));
  EXPECT_TRUE(o.view2d);
  EXPECT_TRUE(o.ortho);
  EXPECT_TRUE(o.fog);
  EXPECT_EQ(o.enter, std::optional<std::string>("sub/deeper"));
  EXPECT_TRUE(o.fit);
  EXPECT_EQ(o.directory, "/some/dir");
}

TEST(CommandLine, MouseTakesAPointOrALineAndStatsAFlag) {
  // The text before the colon is the start point and the text after it the end point, and both may
  // be negative. Without a colon, as in "5,6" below, mouseTo stays unset, which also shows that
  // the earlier end point was dropped.
  ASSERT_EQ(parse({"--mouse", "100,300:900,-5", "--stats"}), ParseResult::Run);
  EXPECT_EQ(options().mouse, (std::pair<int, int>{100, 300}));
  EXPECT_EQ(options().mouseTo, (std::pair<int, int>{900, -5}));
  EXPECT_TRUE(options().stats);
  EXPECT_EQ(runConfigOf(options()).pointerTo, (std::pair<int, int>{900, -5}));
  EXPECT_TRUE(runConfigOf(options()).stats);
  ASSERT_EQ(parse({"--mouse", "5,6"}), ParseResult::Run);
  EXPECT_EQ(options().mouse, (std::pair<int, int>{5, 6}));
  EXPECT_FALSE(options().mouseTo.has_value());
  EXPECT_FALSE(options().stats);
}

TEST(CommandLine, TurnTakesDegreesAndFullDetailAFlag) {
  ASSERT_EQ(parse({"--turn", "1", "--full-detail"}), ParseResult::Run);
  EXPECT_EQ(options().turnDegrees, 1.0);
  EXPECT_TRUE(options().fullDetail);
  ASSERT_EQ(parse({"--turn=-2.5"}), ParseResult::Run);
  EXPECT_EQ(options().turnDegrees, -2.5);
  EXPECT_FALSE(options().fullDetail);
  // The text must be a number from start to end, so "1deg" fails. It must also be in range, which
  // 361 and -400 are not, and "nan" is refused although the standard number parsers accept it.
  for (const char* bad : {"", "x", "1deg", "361", "nan", "-400"}) {
    std::string err;
    EXPECT_EQ(parse({"--turn", bad}, &err), ParseResult::Usage) << bad;
    EXPECT_NE(err.find("--turn needs degrees"), std::string::npos) << err;
  }
}

// A flag given again is the same as once, the later of --windowed and
// --fullscreen wins, and --exclude adds a pattern each time; a switch with a
// value given again is refused (FaultsSayWhatIsWrongThenTheUsage).
TEST(CommandLine, FlagsMayRepeatAndParsingStartsAfresh) {
  ASSERT_EQ(parse({"--fullscreen", "--windowed", "--fog", "--fog", "--width", "10", "--exclude",
                   "a", "--exclude=b"}),
            ParseResult::Run);
  EXPECT_EQ(options().windowed, true);
  EXPECT_TRUE(options().fog);
  EXPECT_EQ(options().width, 10);
  EXPECT_EQ(options().scan.excludes, (std::vector<std::string>{"a", "b"}));
  // The width of 10 from the parse above must be gone: options are reset on each parse and do not
  // accumulate.
  ASSERT_EQ(parse({"--log"}), ParseResult::Run);
  EXPECT_FALSE(options().width.has_value());
}

TEST(CommandLine, SnapshotImpliesNinetyFramesUnlessGiven) {
  ASSERT_EQ(parse({"--snapshot", "a.png"}), ParseResult::Run);
  EXPECT_EQ(options().frames, 90);
  ASSERT_EQ(parse({"--snapshot", "a.png", "--frames", "60"}), ParseResult::Run);
  EXPECT_EQ(options().frames, 60);
  // With --frames first, the implied 90 must not overwrite the 7 already stored. The result may
  // not depend on the order of the two switches.
  ASSERT_EQ(parse({"--frames", "7", "--snapshot", "a.png"}), ParseResult::Run);
  EXPECT_EQ(options().frames, 7);
}

TEST(CommandLine, ExportTakesFileAndDirectory) {
  // --export takes two arguments, the file and the directory. The lone "-" counts as a file name
  // and not as a switch, and the directory goes to exportDirectory and leaves the ordinary one
  // empty.
  ASSERT_EQ(parse({"--export", "-", "/data"}), ParseResult::Run);
  EXPECT_EQ(options().exportFile, "-");
  EXPECT_EQ(options().exportDirectory, "/data");
  EXPECT_TRUE(options().directory.empty());
}

// Switches that cannot be honoured together are refused, not ignored.
TEST(CommandLine, SwitchesThatCannotGoTogetherAreRefused) {
  struct Case {
    std::vector<std::string> args;
    std::string mentions;
  };
  // Several pairs appear in both orders, because the refusal must not depend on which switch came
  // first. The text to look for is the argument that does not fit, so the user learns what to take
  // away.
  const Case cases[] = {
      {{"--export", "t.json", "/data", "/other"}, "/other"},
      {{"/other", "--export", "t.json", "/data"}, "/other"},
      {{"--export", "t.json", "/data", "--snapshot", "s.png"}, "--snapshot"},
      {{"--snapshot", "s.png", "--export", "-", "/data"}, "--snapshot"},
      {{"--export", "-", "/data", "--frames", "3"}, "--frames"},
      {{"--export", "-", "/data", "--load-frames", "3"}, "--load-frames"},
      {{"--load-frames", "3", "--snapshot", "s.png"}, "--load-frames needs a DIR"},
      {{"--export", "-", "/data", "--windowed"}, "--windowed"},
      {{"--export", "-", "/data", "--fullscreen"}, "--fullscreen"},
      {{"--export", "-", "/data", "--width", "640"}, "--width"},
      {{"--export", "-", "/data", "--height", "480"}, "--height"},
      {{"--export", "-", "/data", "--mouse", "1,2"}, "--mouse"},
      {{"--export", "-", "/data", "--view", "2d"}, "--view"},
      {{"--export", "-", "/data", "--ortho"}, "--ortho"},
      {{"--export", "-", "/data", "--fog"}, "--fog"},
      {{"--export", "-", "/data", "--stats"}, "--stats"},
      {{"--export", "-", "/data", "--turn", "1"}, "--turn"},
      {{"--export", "-", "/data", "--full-detail"}, "--full-detail"},
      {{"--snapshot", "s.png", "--fullscreen"}, "--fullscreen"},
      {{"--export-scan", "s.json", "/data", "/other"}, "/other"},
      {{"--export-scan", "s.json", "/data", "--snapshot", "s.png"}, "--snapshot"},
      {{"--export-scan", "s.json", "/data", "--export", "t.json", "/data"}, "--export-scan"},
      {{"--export", "-", "/data", "--fit"}, "--fit"},
      {{"--export-scan", "s.json", "/data", "--enter", "sub"}, "--enter"},
      {{"--enter", "sub"}, "--enter"},  // nothing to go into
      {{"--enter", "sub", "--fit"}, "--enter"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(parse(c.args, &err), ParseResult::Usage) << c.mentions;
    // The output is split at the first newline into the error line and the usage text. The name is
    // searched for in the first part alone, because the usage text may mention the same switch and
    // hide a wrong message.
    const size_t firstLineEnd = err.find('\n');
    ASSERT_NE(firstLineEnd, std::string::npos) << c.mentions;
    EXPECT_NE(err.substr(0, firstLineEnd).find(c.mentions), std::string::npos) << err;
    EXPECT_EQ(err.substr(firstLineEnd + 1), usageText()) << c.mentions;
  }
  // What can be honoured together still runs.
  EXPECT_EQ(parse({"--log", "--export", "-", "/data"}), ParseResult::Run);
  // The scan options shape what is read and so go with an export, unlike the switches for the
  // window and the view.
  EXPECT_EQ(parse({"--export", "-", "/data", "--one-file-system", "--exclude", "*.o"}),
            ParseResult::Run);
  EXPECT_EQ(parse({"--snapshot", "s.png", "--windowed", "--fog", "/data"}), ParseResult::Run);
  // --enter is allowed with --export but refused with --export-scan in the table above.
  EXPECT_EQ(parse({"--export", "-", "/data", "--enter", "sub"}), ParseResult::Run);
  EXPECT_EQ(parse({"--enter", "sub", "--fit", "/data"}), ParseResult::Run);
  // --export with --snapshot is refused in the table above, but --help wins and ends the run with
  // success.
  EXPECT_EQ(parse({"--export", "-", "/data", "--snapshot", "s.png", "--help"}), ParseResult::Exit0);
}

TEST(CommandLine, ScanFileAndScanOptions) {
  ASSERT_EQ(parse({"--export-scan", "out.json", "/data", "--one-file-system", "--exclude", "*.o",
                   "--exclude=.git"}),
            ParseResult::Run);
  EXPECT_EQ(options().exportScanFile, "out.json");
  EXPECT_EQ(options().exportScanDirectory, "/data");
  EXPECT_TRUE(options().scan.oneFileSystem);
  EXPECT_EQ(options().scan.excludes, (std::vector<std::string>{"*.o", ".git"}));
  // An empty parse must clear the patterns too. If the list were kept, a later parse would add to
  // the old ones.
  ASSERT_EQ(parse({}), ParseResult::Run);
  EXPECT_FALSE(options().scan.oneFileSystem);
  EXPECT_TRUE(options().scan.excludes.empty());
}

TEST(CommandLine, DoubleDashEndsSwitches) {
  // Without the "--" this folder name would be read as an unknown switch and refused, as "--bogus"
  // is below.
  ASSERT_EQ(parse({"--", "--odd-folder"}), ParseResult::Run);
  EXPECT_EQ(options().directory, "--odd-folder");
}

TEST(CommandLine, HelpAndVersionExitCleanly) {
  std::string out;
  EXPECT_EQ(parse({"--help"}, nullptr, &out), ParseResult::Exit0);
  EXPECT_EQ(out, usageText());
  EXPECT_EQ(parse({"--version"}, nullptr, &out), ParseResult::Exit0);
  // rfind with position 0 can match only at the very start, so this is a test for the prefix. The
  // rest of the line is left open.
  EXPECT_EQ(out.rfind("arbolux ", 0), 0u) << out;
}

TEST(CommandLine, FaultsSayWhatIsWrongThenTheUsage) {
  struct Case {
    std::vector<std::string> args;
    std::string mentions;
  };
  // The rows cover missing values, empty values, trailing text, numbers out of range and flags
  // given a value. For example, "12px" starts with a number but must be refused whole, and
  // 99999999999999 does not fit a 32-bit int, so it must be reported and not cut down. Repeating a
  // switch that takes one value is a fault even when both values agree, as the --search row shows.
  const Case cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"--width"}, "--width"},
      {{"--width", "abc"}, "abc"},
      {{"--width", "0"}, "--width"},
      {{"--width", "12px"}, "12px"},
      {{"--height", "-5"}, "--height"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "99999999999999"}, "--frames"},
      {{"--load-frames", "0"}, "--load-frames"},
      {{"--mouse", "10"}, "--mouse"},
      {{"--mouse", "1,b"}, "--mouse"},
      {{"--mouse", "1,2:3"}, "--mouse"},
      {{"--mouse", "1,2:"}, "--mouse"},
      {{"--mouse", "1,2:3,4:5,6"}, "--mouse"},
      {{"--stats=1"}, "--stats"},
      {{"--view", "3d"}, "3d"},
      {{"--export", "out.json"}, "--export"},
      {{"--export-scan", "out.json"}, "--export-scan"},
      {{"--export", "-", "a", "--export-scan", "b", "c"}, "--export-scan"},
      {{"--exclude"}, "--exclude"},
      {{"--exclude="}, "--exclude"},
      {{"--one-file-system=1"}, "--one-file-system"},
      {{"--snapshot"}, "--snapshot"},
      {{"--enter"}, "--enter"},
      {{"--enter=", "/data"}, "--enter"},
      {{"--fit=1"}, "--fit"},
      {{"--log=yes"}, "--log"},
      {{"a", "b"}, "b"},
      {{"-x"}, "-x"},
      // A switch with a value names one thing: given twice, one would be lost.
      {{"--export", "a.json", "/d1", "--export", "b.json", "/d2"}, "--export can be given only"},
      {{"--export-scan=a", "/d", "--export-scan", "b", "/d"}, "--export-scan can be given only"},
      {{"--snapshot", "a.png", "--snapshot=b.png"}, "--snapshot can be given only once"},
      {{"--width", "10", "--width", "20"}, "--width can be given only once"},
      {{"--enter", "a", "--enter", "b", "/d"}, "--enter can be given only once"},
      {{"--search", "a", "--search", "a", "/d"}, "--search can be given only once"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(parse(c.args, &err), ParseResult::Usage) << c.args[0];
    // For {"--width", "abc"} the first line must contain "abc", and everything after its newline
    // must equal the usage text exactly.
    const size_t firstLineEnd = err.find('\n');
    ASSERT_NE(firstLineEnd, std::string::npos) << c.args[0];
    EXPECT_NE(err.substr(0, firstLineEnd).find(c.mentions), std::string::npos) << err;
    EXPECT_EQ(err.substr(firstLineEnd + 1), usageText()) << c.args[0];
  }
}

}  // namespace
}  // namespace arbolux
