/*
 * Turns the state of a load into a header and a three-line body: the counts read, the current step
 * and the seconds. stepLine() picks the middle line; once the job has ended it counts entries
 * placed instead of the job's own progress.
 */
#include "app/load_progress_texts.h"

#include <cstdio>

#include "app/texts.h"

namespace arbolux {

namespace {

template <class... Args>
std::string formatted(const char* format, Args... args) {
  // Longer results are cut to 127 characters, so paths and folder names are joined as strings
  // instead.
  char text[128];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

// int64_t is long on some platforms and long long on others, while a printf format needs one exact
// type.
long long digits(int64_t value) { return static_cast<long long>(value); }

std::string stepLine(const LoadShown& load) {
  const LoadProgress& p = load.progress;
  switch (p.step) {
    case LoadStep::notStarted: return texts::kOpeningStep;
    case LoadStep::scan:
      return p.folder.empty() ? texts::kOpeningStep : texts::kReadingStep + p.folder;
    case LoadStep::sums: return texts::kSumsStep;
    case LoadStep::layout: return texts::kLayoutStep;
    case LoadStep::build:
      if (p.beamsToBuild == 0) return texts::kBuildStep;
      return formatted(texts::kBuildStepFormat, digits(p.beamsBuilt), digits(p.beamsToBuild));
    case LoadStep::ended: break;
  }
  return formatted(texts::kShowStepFormat, digits(load.placed), digits(load.toPlace));
}

}  // namespace

NodeInfoTexts loadProgressTexts(const LoadShown& load) {
  const LoadProgress& p = load.progress;
  NodeInfoTexts texts;
  // Before :: only namespaces and types are looked up, so the local variable texts does not hide
  // the namespace.
  texts.header = texts::kLoadingHeader + load.path;
  texts.body = formatted(texts::kReadSoFarFormat, digits(p.entries), digits(p.folders),
                         digits(p.kilobytes)) +
               "\n" + stepLine(load) + "\n" + formatted(texts::kSecondsFormat, load.seconds);
  return texts;
}

}  // namespace arbolux
