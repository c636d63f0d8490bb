// The panel's texts while a load runs, step by step.
#include "app/load_progress_texts.h"

#include <gtest/gtest.h>

namespace arbolux {
namespace {

// Fills a progress record for each load step and compares the panel's header and three-line body
// with the expected texts. The counts and the time are the same in all cases, so the middle line
// alone shows what the step, the folder name and the beam total change.
TEST(LoadProgressTexts, SayWhatWasReadTheStepAndTheSeconds) {
  struct Case {
    LoadStep step;
    std::string folder;
    const char* stepLine;
    // Zero stands for a total not yet known, and the build line then leaves out its counts.
    int64_t beamsToBuild = 890123;
  };
  const Case cases[] = {
      {LoadStep::notStarted, "", "Opening the folder"},
      {LoadStep::scan, "", "Opening the folder"},
      {LoadStep::scan, "lib\xE4", "Reading lib\xE4"},  // the name's bytes, as node texts have them
      {LoadStep::sums, "", "Summing the sizes"},
      {LoadStep::layout, "", "Laying out the tree"},
      {LoadStep::build, "", "Building the beams", 0},  // not yet counted
      {LoadStep::build, "", "Building the beams: 4000 of 890123"},
      {LoadStep::ended, "", "Placing the beams in the view: 123456 of 1000001"},
  };
  for (const Case& c : cases) {
    LoadShown shown;
    shown.path = "/data/big tree";
    shown.progress.step = c.step;
    shown.progress.folder = c.folder;
    shown.progress.entries = 1000001;
    shown.progress.folders = 190614;
    shown.progress.kilobytes = 122837318;
    shown.progress.beamsBuilt = 4000;
    shown.progress.beamsToBuild = c.beamsToBuild;
    // Shown with one decimal, so 2.46 is rounded to 2.5.
    shown.seconds = 2.46;
    // These two counts appear in the text once the step is ended.
    shown.placed = 123456;
    shown.toPlace = 1000001;
    const NodeInfoTexts texts = loadProgressTexts(shown);
    EXPECT_EQ(texts.header, "Loading /data/big tree");
    EXPECT_EQ(texts.body, "1000001 entries, 190614 folders, 122837318 kB\n" +
                              std::string(c.stepLine) + "\n2.5 s");
  }
}

}  // namespace
}  // namespace arbolux
